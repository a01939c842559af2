#pragma once
// The Summary Statistics window (Summarize > "Statistics"): one list of
// summary statistics of the variable chosen in "Variable:", alone or by the
// variable chosen in "By:".
//
//   Variable       By                   table
//   continuous     "None"               seventeen descriptive statistics
//   continuous     a grouping variable  the same, one column per level
//   continuous     continuous           covariance, Pearson or Spearman
//                                       correlation with a test, or repeatability
//   categorical    "None"               counts, proportions or odds of the levels
//   categorical    a grouping variable  the cross table of the two
//   categorical    continuous           the cross table by the By variable's
//                                       quartile groups
//
// Every choice recomputes the whole table; the window keeps no results.

#include <vector>

#include "analysis/analysiswindow.h"
#include "analysis/twowaytable.h"
#include "platform/types.h"

class StatsWindow : public AnalysisWindow {
 public:
  // data is the front data window (null when there is none: the window then
  // says so and closes in its open event).
  explicit StatsWindow(DataWindow* data);

  // ---- Controls (made in MakeControls, owned by the window)
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::GridList* StatsBox = nullptr;
  Platform::ChoiceMenu* ProportionsMenu = nullptr;
  Platform::TextLabel* ProportionsText = nullptr;
  Platform::TextLabel* ShowText = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;
  Platform::ChoiceMenu* MethodMenu = nullptr;

  // ShowStatistics computes only while this is set: not while the open event
  // fills the Variable and By menus, nor while a change of By rebuilds
  // "Calculate Within:".
  bool Ready = false;

  // The data window's update notice: recomputes the table.
  void UpdateWindow() override;

  void VariableMenu_Change();
  void GroupMenu_Change();
  void ProportionsMenu_Change();
  void ShowMenu_Change();
  void MethodMenu_Change();

  // Empties StatsBox and fills it with the table the current choices ask for.
  void ShowStatistics();
  // Fills rows 1 to 17 of a value column from values(1..n) sorted ascending.
  void NumericalStats(const std::vector<Double>& values, Integer column);
  // Shows and hides the controls below the table for the current choices.
  void UpdateMenus();
  // The text of a proportion p as Show asks: four decimals, or the odds
  // p / (1 - p) to four significant figures (empty for p = 1).
  String ShowProportion(Double p) const;
  // The standard error, test statistic and two-sided p-value of the
  // correlation r of n pairs, in rows 3 to 5.
  void AddTest(Integer n, Double r);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnActivated() override;
  void EditCopy() override;

 private:
  void RebuildProportionsMenu();
  void ShowContinuous();
  void ShowBivariate();
  void ShowCategorical();
  void ShowCrossTable(const TwoWayTable& table, const std::vector<Integer>& rowOrder,
                      const std::vector<Integer>& columnOrder);
  String CrossCellText(const TwoWayTable& table, Integer r, Integer c) const;
  void SetCell(Integer row, Integer column, const String& text);
};

// Opens a Summary Statistics window on the front data window (null: the
// message "Could not get front data window." and no window). The caller
// registers the window it returns with the data window.
StatsWindow* OpenStatsWindow(DataWindow* front);
