#pragma once
// The Correlation Demo window (Learn > "Correlation"): a cloud of 80 points
// drawn once when the window opens, reshaped by a slider from a falling line
// (-100) through a patternless cloud (0) to a rising line (100), with the
// sample correlation of the cloud as drawn. Needs no data set.

#include <vector>

#include "learn/demowindow.h"
#include "platform/controls.h"
#include "plot/plotcanvas.h"

// What the cloud is drawn for.
struct CorrelationSettings {
  double Strength = 0;  // CorrelationSlider / 100: -1 a falling line, 0 no pattern, 1 a rising line
  double Width = 0;     // the canvas, in pixels
  double Height = 0;
};

// The cloud as drawn: the axes' extent, the points' centres and r.
struct CorrelationResult {
  double Width = 0, Height = 0;
  std::vector<double> PointX = std::vector<double>(1), PointY = std::vector<double>(1);  // from 1
  String Text = "r = ";  // CorrelationText
};

namespace CorrelationDemo {
// The cloud of base values x(1..n) and noise y(1..n) reshaped as the settings say.
CorrelationResult Compute(const CorrelationSettings& settings, const std::vector<double>& x,
                          const std::vector<double>& y);
}  // namespace CorrelationDemo

class CorrelationWindow : public DemoWindow {
 public:
  static constexpr Integer kPoints = 80;

  Platform::SliderBar* CorrelationSlider = nullptr;
  PlotCanvas* CorrelationCanvas = nullptr;
  Platform::TextLabel* CorrelationText = nullptr;

  // Base values uniform on [-0.5, 0.5) and noise normal with sd 0.18, 1 to 80.
  std::vector<double> X, Y;

  CorrelationSettings Settings() const;
  // A change of the slider or of the canvas's size: reshapes the cloud and
  // shows its r; the paint draws the cloud worked out last.
  void Recompute();
  void DrawCloud(Platform::Surface& g);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnResizeStep() override { Recompute(); }
  void OnResizeDone() override { Recompute(); }

 private:
  CorrelationResult result_;
};
