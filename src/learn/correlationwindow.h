#pragma once
// The Correlation Demo window (Learn > "Correlation"): a cloud of 80 points
// drawn once when the window opens, reshaped by a slider from a falling line
// (-100) through a patternless cloud (0) to a rising line (100), with the
// sample correlation of the cloud as drawn. Needs no data set.

#include <vector>

#include "learn/correlationdemo.h"
#include "learn/demowindow.h"
#include "platform/controls.h"
#include "plot/plotcanvas.h"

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
  void GeneratePoints(Platform::Surface& g);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnResizeStep() override { Recompute(); }
  void OnResizeDone() override { Recompute(); }

 private:
  CorrelationResult result_;
};
