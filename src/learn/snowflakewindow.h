#pragma once
// The Snowflake window (opened by the application's LearnSnowflake command,
// which no menu item carries): a Koch snowflake to the depth 0 to 5 set on
// a slider. The slider (and the opening, and a resize) builds the picture of
// learn/snowflake.h for the canvas; the paint draws it.

#include <memory>

#include "learn/demowindow.h"
#include "platform/controls.h"
#include "platform/drawarea.h"
#include "platform/vectorpicture.h"

class KochWindow : public DemoWindow {
 public:
  Platform::DrawArea* KochCanvas = nullptr;
  Platform::SliderBar* KochSlider = nullptr;

  void DrawSnowflake(Platform::Surface& g);
  // The picture the paint draws.
  const Platform::VectorDrawing* LastPicture() const { return last_.get(); }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnResizeStep() override;
  void OnResizeDone() override;

 private:
  // The picture of the slider's depth for the canvas as it is now.
  void BuildPicture();
  std::unique_ptr<Platform::VectorDrawing> last_;
};
