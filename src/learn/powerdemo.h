#pragma once
// The computation of the Power window: the power of the one-sided
// one-sample t test against the standardized effect size from 0 to 2 for a
// sample size and significance level, and the power at a marked effect size.

#include <vector>

#include "platform/types.h"

// What the plot shows, read from the sliders and the last click.
struct PowerSettings {
  Integer N = 10;       // nSlider: the sample size
  double Alpha = 0.05;  // AlphaSlider / 100: the significance level
  double Effect = -1;   // the marked effect size; -1 for none
};

struct PowerResult {
  std::vector<double> Curve = std::vector<double>(1);  // x, power pairs from element 1, effect 0 to 2
  double Effect = -1;  // the marked effect size (-1 none) and its power
  double Power = 0;
};

namespace PowerDemo {
PowerResult Compute(const PowerSettings& settings);
}  // namespace PowerDemo
