#pragma once
// The computation of the Discrete Distributions window: the bar chart of a
// binomial, Poisson, signed-rank or rank-sum distribution against a scale of
// probability, for a canvas of a size, with the selected bars shaded and
// their total probability, exact or from the approximating normal curve, as
// a function of the canvas size, the parameters and the selection, so that
// it is testable without a window.

#include <memory>
#include <vector>

#include "platform/types.h"
#include "plot/plotclass.h"

namespace DiscreteCharts {

enum class Chart { Binomial, Poisson, SignedRank, Wilcoxon };
struct ChartSettings {
  Chart Kind = Chart::Binomial;
  Integer N = 10;       // binomial trials, or the signed-rank sample size
  double P = 0.5;       // binomial success probability
  double Lambda = 5.0;  // Poisson mean
  Integer NA = 2;       // rank-sum sample sizes
  Integer NB = 2;
  bool Approximation = false;
};
struct ChartResult {
  std::unique_ptr<PlotClass> Plot;
  double BarWidth = 0;
  Integer Left = 0;                   // left edge of bar 0
  Integer Right = 0;                  // right edge of the last bar, truncated
  std::vector<double> Probabilities;  // bar j's probability, from 0
  double Total = 0;                   // of the selected bars drawn
  double Exact = 0;                   // of the same bars, from their own probabilities
  bool Curve = false;                 // the normal curve was drawn
};
// The chart for a canvas of that size; `selected` by bar index (flags
// beyond the bars are ignored, bars beyond the flags are unselected).
ChartResult Compute(const PlotTarget& canvas, const ChartSettings& settings, const std::vector<bool>& selected);
}  // namespace DiscreteCharts
