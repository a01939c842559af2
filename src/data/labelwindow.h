#pragma once
// The colour legend of one data set: a small floating window listing the
// colours of the observations under the current colour variable, a disc and
// a text per row. Closing it switches the colouring off.

#include "platform/gridlist.h"
#include "platform/window.h"

class DataWindow;

class LabelWindow : public Platform::TopWindow {
 public:
  explicit LabelWindow(DataWindow& data) : data_(data) {}

  Platform::GridList* LegendList = nullptr;
  // Refills the rows from the data window's colouring.
  void UpdateLegend();
  // Closes it without touching the colouring (the data window is closing,
  // or the colouring is already off).
  void CloseQuietly();

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnClosing() override;

 private:
  DataWindow& data_;
  bool quiet_ = false;
};
