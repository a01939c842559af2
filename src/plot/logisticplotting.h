#pragma once
// What the two plots of a fitted logistic probability share: the Logistic
// Regression window's "Plot" tab and the Logistic Plot window. Both show the
// probability of one level of a categorical response, chosen in a menu of
// its levels, as a curve with a pointwise band on the log-odds scale.

#include <functional>
#include <vector>

#include "data/datawindow.h"
#include "platform/controls.h"
#include "platform/types.h"

namespace LogisticPlotting {

// What a fit without a maximum (separation, a constant outcome, an aliased
// term, no convergence) shows in place of numbers.
inline constexpr const char* kNoEstimates = "Could not determine maximum likelihood estimates.";

// The y axis title for the level shown: a Yes/No response reads as the
// response itself or its negation (letter case ignored).
String ProbabilityTitle(const String& level, const String& response);

// The menu becomes the response's levels in level order, the first
// selected (which raises its change handler); empty for a name that is no
// categorical variable.
void FillLevelMenu(const DataWindow& data, const String& response, Platform::ChoiceMenu& menu);

// The curve 1 / (1 + exp(-eta)) and its band at eta -/+ z se, every fourth
// pixel of a plot `width` pixels wide from xmin to xmax; each list x1, y1,
// x2, y2, ... from element 1. `at` gives eta and se at x.
struct Curves {
  std::vector<Double> Curve = std::vector<Double>(1);
  std::vector<Double> Lower = std::vector<Double>(1);
  std::vector<Double> Upper = std::vector<Double>(1);
};
Curves Sample(const std::function<void(Double x, Double& eta, Double& se)>& at, Double xmin, Double xmax,
              Integer width, Double z);

}  // namespace LogisticPlotting
