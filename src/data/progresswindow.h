#pragma once

#include <utility>
// Progress of a file that takes a while to open or to save: a small window
// with a bar, titled with what is being done ("Opening data.csv"). It takes
// no keyboard focus: what the user types meanwhile waits for the window
// they work in.

#include "platform/controls.h"
#include "platform/window.h"

class ProgressWindow : public Platform::TopWindow {
 public:
  explicit ProgressWindow(String title) : title_(std::move(title)) {}
  Platform::ProgressGauge* Gauge = nullptr;

 protected:
  void BuildForm() override;
  void MakeControls() override;

 private:
  String title_;
};
