#pragma once
// The Principal Components window (Summarize > "Principal Components"):
// every continuous variable of the data set with a check box; each tick or
// data change notice recomputes the components of the ticked variables (see
// principalcomponents.h).
//
//   PCABox row   column 0            columns 1 .. d
//   0            "Component"         PC1 .. PCd
//   1            "Variability"       each component's share
//   2            (empty)
//   3 onwards    a variable, ticked  its loadings, when ticked
//
// Edit > Copy copies the whole table (LaTeX rows with Shift). "Store" writes
// the scores of the components of the variables ticked now as columns PC1,
// PC2, ... (asking before it replaces columns of those names) and closes
// the window; a score is written with its sign, "+" before a positive one,
// as every stored number is (StoredNumberText). On a large data set the
// components are worked out beside the main thread from a copy of the ticked
// variables: the loadings stay empty and the pointer shows the window at work
// until they come, and a new tick or closing the window stops the work.

#include <vector>

#include "analysis/principalcomponents.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class PCAWindow : public DataSetWindow {
 public:
  explicit PCAWindow(DataWindow& data);

  Platform::GridList* PCABox = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;

  // The last analysis (VID, Components, Component).
  PrincipalComponents::Analysis Last;

  void UpdateWindow() override;
  void PCABox_CellAction();
  void PushButton1_Action();
  // Reads the ticks, computes the components and shows them.
  void ShowPCA();
  PCASettings Settings() const;
  // Whether components are being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditCopy() override;
  void OnLeaving() override { work_.Stop(); }

 private:
  void Show(const PrincipalComponents::Analysis& analysis, const PCASettings& settings);
  // The width of the first column, as a column-width entry.
  String FirstColumnWidth() const;
  BesideWork::Job work_{*this};
};
