/*
 * Turns a fitted log-odds function and its standard error into probability curves ready to plot,
 * and supplies the axis title and level menu that go with them.
 */
#include "plot/logisticplotting.h"

#include <cmath>

#include "platform/text.h"

namespace LogisticPlotting {

String ProbabilityTitle(const String& level, const String& response) {
  if (Platform::SameText(level, "Yes")) return "Probability of " + response;
  if (Platform::SameText(level, "No")) return "Probability of not " + response;
  return "Probability of " + level;
}

void FillLevelMenu(const DataWindow& data, const String& response, Platform::ChoiceMenu& menu) {
  menu.RemoveAllRows();
  const Integer g = data.CategoricalID(response);
  if (g > 0) {
    std::vector<String> levels;
    data.Names(g, levels);
    for (Integer i = 1; i <= data.LevelCount(g); ++i)
      menu.AddRow(levels[static_cast<std::size_t>(i)]);
  }
  menu.SetSelectedIndex(0);
}

Curves Sample(const std::function<void(Double x, Double& eta, Double& se)>& at, Double xmin, Double xmax,
              Integer width, Double z) {
  Curves out;
  if (width <= 0) return out;
  // The last sample reaches xmax when width is a multiple of 4; width 10 gives k = 0, 4 and 8,
  // ending at 80% of the range.
  for (Integer k = 0; k <= width; k += 4) {
    const Double x = xmin + (static_cast<Double>(k) / width) * (xmax - xmin);
    Double eta = 0, se = 0;
    at(x, eta, se);
    auto add = [x](std::vector<Double>& list, Double y) {
      list.push_back(x);
      list.push_back(y);
    };
    add(out.Curve, 1 / (1 + std::exp(-eta)));
    // The band is formed on the log-odds and transformed afterwards, so both limits stay within 0
    // to 1.
    add(out.Lower, 1 / (1 + std::exp(-(eta - z * se))));
    add(out.Upper, 1 / (1 + std::exp(-(eta + z * se))));
  }
  return out;
}

}  // namespace LogisticPlotting
