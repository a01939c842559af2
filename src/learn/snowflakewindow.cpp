/*
 * Keeps a ready-made vector picture that painting only replays, so the recursion runs when the
 * depth or the canvas size changes and not at each repaint. Opening, slider moves and resize
 * events all go through BuildPicture, which reads both controls and so needs MakeControls to have
 * run.
 */
#include "learn/snowflakewindow.h"

#include "learn/snowflake.h"
#include "platform/controlrows.h"

void KochWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Resizable = false;
  style.MaximiseButton = false;
  style.LiveResize = false;
  SetStyle(style);
  SetTitle("Snowflake");
  SetSize(400, 470);
  SetMinimumSize(64, 64);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void KochWindow::MakeControls() {
  using K = Platform::ControlKind;
  Platform::AddControls(*this, {
      {"KochCanvas", K::Canvas, "", {0, 0, 400, 400}, Platform::kAllEdges},
      {"KochSlider", K::Slider, "0|5|0", {20, 434, 260, 16}, Platform::kNoEdges},
  });
  KochCanvas = Platform::Built<Platform::DrawArea>(*this, "KochCanvas");
  KochSlider = Platform::Built<Platform::SliderBar>(*this, "KochSlider");
  KochCanvas->Paint = [this](Platform::Surface& g) { DrawSnowflake(g); };
  KochSlider->OnValueChange = [this] {
    BuildPicture();
    KochCanvas->Invalidate();
  };
}

void KochWindow::OnOpened() { BuildPicture(); }

void KochWindow::OnResizeStep() {
  DemoWindow::OnResizeStep();
  BuildPicture();
}

void KochWindow::OnResizeDone() {
  DemoWindow::OnResizeDone();
  BuildPicture();
  KochCanvas->Invalidate();
}

// Replaces the picture and destroys the previous one, so a pointer obtained earlier from
// LastPicture is no longer valid after this call.
void KochWindow::BuildPicture() {
  last_ = Learn::SnowflakePicture(KochSlider->Value(), static_cast<double>(KochCanvas->Width()),
                                  static_cast<double>(KochCanvas->Height()));
}

void KochWindow::DrawSnowflake(Platform::Surface& g) {
  // A paint that arrives before the first picture is built draws nothing.
  if (last_) g.DrawVector(*last_, 0, 0);
}
