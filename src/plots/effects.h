#pragma once
// The Effects tab's numbers, apart from any window: the responses of one
// factor (the main effect) level by level, their means, the display order
// and the half-widths of the error bars.

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

// The error bars of the Effects plot ("Bars:"): none, each level's own t
// interval, the pooled one, or half of Tukey's honest significant difference.
enum class ErrorBars { None, Individual, Pooled, HalfHSD };

struct EffectsSettings {
  String Response, MainEffect;
  ErrorBars Bars = ErrorBars::None;  // "Bars:"
  bool OrderByMean = true;           // "Order by mean"
};

// The level statistics of the Effects plot, elements from 1 by level.
struct EffectsSummary {
  bool Drawable = false;  // a response value exists and both names name variables
  Integer Levels = 0;     // k
  std::vector<String> Names = std::vector<String>(1);
  std::vector<Integer> Counts = std::vector<Integer>(1, 0);
  std::vector<double> Means = std::vector<double>(1, 0.0);
  std::vector<double> Deviations = std::vector<double>(1, 0.0);
  // Order(p): the level shown in column p; a level without values goes last
  // when ordered by mean.
  std::vector<Integer> Order = std::vector<Integer>(1, 0);
  // The bar's half-width of each level in data units; NaN for no bar.
  std::vector<double> HalfWidth = std::vector<double>(1, 0.0);
  double GrandMean = 0, Ymin = 0, Ymax = 0;
};

namespace Effects {

// The bars a "Bars:" row names (in any letter case); std::invalid_argument
// for a text the menu does not have.
ErrorBars BarsFromText(const String& text);

// The level statistics of the Effects plot, from the data set and the
// settings alone.
EffectsSummary Compute(const DataWindow& data, const EffectsSettings& settings);

}  // namespace Effects
