#pragma once
// The Snowflake window (opened by the application's LearnSnowflake command,
// which no menu item carries): a Koch snowflake to the depth 0 to 5 set on
// a slider. The slider (and the opening, and a resize) builds a vector
// picture, 300 by 340, of a white background the size of the canvas and the
// 3·4^depth segments of the three Koch curves that replace the sides of the
// triangle (150, 42), (25, 258), (275, 258), each new point outside the
// triangle; the paint draws it.

#include <memory>

#include "learn/demowindow.h"
#include "platform/controls.h"
#include "platform/drawarea.h"
#include "platform/vectorpicture.h"

namespace Learn {

// The picture for a canvas of the given size.
std::unique_ptr<Platform::VectorDrawing> SnowflakePicture(Integer depth, double canvasWidth, double canvasHeight);
// Appends the segments of one Koch curve from (x1, y1) to (x2, y2).
void SnowflakeEdge(Platform::VectorDrawing& picture, double x1, double y1, double x2, double y2, Integer depth);

}  // namespace Learn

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
