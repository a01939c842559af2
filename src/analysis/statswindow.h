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
// A categorical table, or one by the levels of a grouping variable, with no
// observation in the slice says which variable has none.
//
// Every choice recomputes the whole table; the window keeps no results.
// A table of a large data set is copied a part at a time and worked out
// beside the main thread: the list stays empty and the pointer shows the
// window at work until it comes, the program answers meanwhile, and a new
// choice or closing the window stops it.

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/resultrows.h"
#include "analysis/summarystatistics.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

namespace Platform {
class BackgroundJob;
}

class StatsWindow : public DataSetWindow {
 public:
  explicit StatsWindow(DataWindow& data);
  ~StatsWindow() override;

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

  // Reads the settings, computes the table and shows it in StatsBox (a large
  // one once its work beside the main thread is done).
  void ShowStatistics();
  // Whether a table is being copied or worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Test seam: runs at the start of each table's work beside the main thread,
  // on its thread, with the work's cancel flag.
  static inline std::function<void(const std::atomic<bool>& cancelled)> AtWorkStart;
  // Test seam: the observations copied at each turn of the event loop.
  static inline Integer ObservationsCopiedAtOnce = SummaryStatistics::ComputeInput::kCopyStep;
  // Shows and hides the controls below the table for the current choices.
  void UpdateMenus();

  // ---- The table, from the data set and the settings alone
  StatsSettings Settings() const;
  // The seventeen statistics of values(1..n) sorted ascending, indexed as
  // the labels of the continuous table (element 0 unused).
  static std::array<String, 18> NumericalStats(const std::vector<Double>& values) {
    return SummaryStatistics::NumericalStats(values);
  }
  // The text of a proportion p as Show asks: four decimals, or the odds
  // p / (1 - p) to four significant figures (empty for p = 1).
  static String ShowProportion(const StatsSettings& settings, Double p) {
    return SummaryStatistics::ShowProportion(settings, p);
  }
  // The rows of the standard error (or SD), test statistic and two-sided
  // p-value of the correlation r of n pairs, with the values that exist.
  static void AddTest(const StatsSettings& settings, Integer n, Double r, StatsResult& result) {
    SummaryStatistics::AddTest(settings, n, r, result);
  }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditCopy() override;
  void OnLeaving() override;
  void DataEdited() override;

 private:
  void Show(const StatsResult& result);
  // The table under way: its data copied a part at each turn of the event
  // loop, then worked out beside. StopComputing drops it; FinishComputing
  // waits for it and shows it.
  void StopComputing() { work_.Stop(); }
  void FinishComputing() { work_.Finish(); }
  BesideWork::PartCopiedJob<SummaryStatistics::ComputeInput, StatsResult> work_{
      *this, ObservationsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { ShowStatistics(); }, [this](StatsResult& r) { Show(r); }, &AtWorkStart}};
  void RebuildProportionsMenu();
  void WidenForMenus();
  // The rows StatsBox reads when the table has made rows.
  std::unique_ptr<RowsOnDemand> shownRows_;
};
