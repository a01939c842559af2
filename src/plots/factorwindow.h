#pragma once
// The Factor Plots window: a continuous response against the data set's
// grouping variables. The "Factors" tab puts every factor side by side, each
// as the rising chain of its sorted level means against the grand mean; the
// "Effects" tab shows the responses of one factor (the main effect) level by
// level, jittered, with the level means joined, the grand mean, and on request
// error bars: the level's own t interval, the pooled one, or half of Tukey's
// honest significant difference. Coloured by a categorical variable, the
// Effects tab draws one chain of cell means per colour level instead.

#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/jitter.h"

struct EffectsSettings {
  String Response, MainEffect;
  String Bars = "None";    // "None", "Individual", "Pooled", "HSD/2"
  bool OrderByMean = true;  // "Order by mean"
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

namespace Effects {

// The level statistics of the Effects plot, from the data set and the
// settings alone.
EffectsSummary Compute(const DataWindow& data, const EffectsSettings& settings);

}  // namespace Effects
namespace FactorPlots {

// Both tabs' numbers for the settings.
EffectsShown Compute(const DataWindow& data, const EffectsSettings& settings);

// The Factors tab's numbers: the response's grand mean and every factor's
// level means, sorted.
FactorsSummary ComputeFactors(const DataWindow& data, const String& response);

}  // namespace FactorPlots

class EffectsWindow : public PlotWindow {
 public:
  explicit EffectsWindow(DataWindow& data);

  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  bool OnKey(const Platform::KeyPress& key) override;
  // Computes the result of the controls; both canvases repaint, only the
  // one shown paints.
  void UpdateWindow() override;

  // --- Computation, testable without a window
  // The centre of column p (from 1) of k across the plot from left over width.
  static double ColumnCentre(double left, double width, Integer p, Integer k);

  // --- Drawing
  void DrawEffectsPlot(Platform::Surface& g);
  void DrawFactorsPlot(Platform::Surface& g);

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* EffectsPlot = nullptr;
  Platform::ChoiceMenu* BarMenu = nullptr;
  PlotCanvas* FactorsCanvas = nullptr;
  Platform::TickBox* OrderBox = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* MainText = nullptr;

  // --- State
  Integer JitterSlider = 25;
  Integer OldJitterSlider = 0;
  double SX = 0, SY = 0;

 private:
  EffectsSettings Settings() const;
  void Recompute();
  void FollowJitter(double y);
  bool Wheel(double dy);
  void DrawColourLevels(const EffectsShown& r, double w);
  void DrawPoints(const EffectsShown& r, const std::vector<Integer>& which, double w);
  EffectsShown result_;
  // The points' drift, and the observations it covered at the last result.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;
};
