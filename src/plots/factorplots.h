#pragma once
// The computation behind the Factor Plots window, apart from the window:
// the Factors tab's level means of every factor, and the Effects tab's
// level statistics with every response placed in its column and, under a
// categorical colouring, the cell means of each colour level.

#include <memory>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"
#include "plots/effects.h"

// The window's two tabs.
enum class FactorTab { Factors, Effects };

// The Factors plot: every factor's level means, sorted, levels without values
// left out.
struct FactorsSummary {
  bool Drawable = false;
  double GrandMean = 0, Lowest = 0, Highest = 0;
  struct Factor {
    String Name;
    Integer Levels = 0;
    std::vector<double> SortedMeans;  // from 0
  };
  std::vector<Factor> Factors;
};

// What the two tabs draw, computed on a change of a control or of the data.
struct EffectsShown {
  EffectsSettings Settings;  // the settings of the result
  EffectsSummary Effects;
  Integer Response = 0, Main = 0;  // the variables' numbers
  Integer Colour = 0;              // the categorical colour variable's, 0 for none
  // Every response with its level and observation (elements from 1), and
  // the column (from 1) of each level.
  std::vector<double> Values;
  std::vector<Integer> Groups, Observations;
  std::vector<Integer> Position;
  // Under a categorical colouring: each colour level's responses (indices
  // into Values) and its cell means in column order.
  struct CellMean {
    Integer Column;
    double Mean;
  };
  Integer ColourLevels = 0;
  std::vector<std::vector<Integer>> ByColour;
  std::vector<std::vector<CellMean>> Cells;
  FactorsSummary Factors;
  String FactorsResponse;
};

namespace FactorPlots {

// The tab a tab's caption names (in any letter case); std::invalid_argument
// for a caption the window does not have.
FactorTab TabFromText(const String& caption);

// Both tabs' numbers for the settings.
EffectsShown Compute(const DataWindow& data, const EffectsSettings& settings);
// The same with the Factors tab's factors and the categorical colour
// variable named ("" for none): those of data, which a copy of data,
// whose variables have no cells to judge by and no colouring, cannot tell
// itself.
EffectsShown Compute(const DataWindow& data, const EffectsSettings& settings, const std::vector<String>& factors,
                     const String& levelColour);

// The name of the variable data colours by when it colours by level; ""
// for none.
String LevelColour(const DataWindow& data);
// The variables Compute reads of data for the settings: the response and
// the main effect (a numeric one is ordered by its values) as continuous
// ones; every factor (data's NonIndexMenuItems), the main effect and the
// level colour as categorical ones, each once.
void NamesRead(const DataWindow& data, const EffectsSettings& settings, std::vector<String>& continuous,
               std::vector<String>& categorical);

// The Factors tab's numbers: the response's grand mean and every factor's
// level means, sorted.
FactorsSummary ComputeFactors(const DataWindow& data, const String& response);
FactorsSummary ComputeFactors(const DataWindow& data, const String& response, const std::vector<String>& factors);

}  // namespace FactorPlots
