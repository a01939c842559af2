/*
 * Builds a small fixed floating window holding one progress bar, reachable through Gauge once
 * MakeControls has run.
 */
#include "data/progresswindow.h"

#include "platform/controlrows.h"

void ProgressWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Floating;
  style.CloseButton = false;
  style.Resizable = false;
  style.TakesFocus = false;
  SetStyle(style);
  SetTitle(title_);
  SetSize(300, 50);
}

void ProgressWindow::MakeControls() {
  // Leaves 15 on every side: 15 + 270 + 15 = 300 and 15 + 20 + 15 = 50, the size BuildForm sets.
  Platform::AddControls(*this, {{"Gauge", Platform::ControlKind::Gauge, "", {15, 15, 270, 20}}});
  Gauge = Platform::Built<Platform::ProgressGauge>(*this, "Gauge");
}
