#pragma once
// The computation of the Correlation Demo window: the cloud of 80 points
// reshaped from a falling line (strength -1) through a patternless cloud (0)
// to a rising line (1), fitted inside the canvas, with its sample
// correlation as drawn.

#include <vector>

#include "platform/types.h"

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
