#pragma once
// The Categorical Variable window (Analyze > "Categorical"): one categorical
// variable of the front data set on two tabs. "Chi-Square" tests its level
// counts against the probabilities typed into the table's Probability cells;
// "Proportion" estimates and tests the proportion of the level chosen in
// "Success:". Only the current tab is computed: after every control change,
// at the data window's update notice and at an activation that follows a
// change the data window only flagged (see data/datasetwindow.h); the other
// tab is computed when the user switches to it.
//
// A large data set is worked on beside the main thread from a copy of the
// variable, copied a part at each turn of the event loop: the tab stays
// empty and the pointer shows the window at work until its results come,
// Copy waits for them, and a new choice, an edit of the data during the copy
// or closing the window starts the work anew or stops it.

#include <vector>

#include "analysis/categoricalanalysis.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class CategoricalWindow : public DataSetWindow {
 public:
  explicit CategoricalWindow(DataWindow& data);

  // ---- Controls (made in MakeControls, owned by the window)
  Platform::TabStrip* MethodPanel = nullptr;
  Platform::GridList* StatsBox = nullptr;
  Platform::ChoiceMenu* AlternativeMenu = nullptr;
  Platform::TextLabel* AlternativeText = nullptr;
  Platform::EntryField* TestField = nullptr;
  Platform::TextLabel* TestText = nullptr;
  Platform::ChoiceMenu* SEMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::TextLabel* ZText = nullptr;
  Platform::RuleLine* Separator1 = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;

  // The hypothesised probabilities, by level name: kept for the life of the
  // window, so a level keeps its typed value when the levels are renumbered
  // (a slice, a new level order) and when another variable is looked at.
  std::vector<CategoricalAnalysis::LevelProbability> PR;

  void MethodPanel_Change();
  // The user finished editing a Probability cell: stores the typed value for
  // that row's level and recomputes the table.
  void StatsBox_CellAction(Integer row, Integer column);
  void AlternativeMenu_Change();
  void TestField_TextChange();
  void SEMenu_Change();
  void ShowMenu_Change();
  // Refills "Success:" with the chosen variable's levels, selects the first.
  void VariableMenu_Change();

  // The data window's update notice: recomputes the current tab.
  void UpdateWindow() override;

  // Reads the settings, computes the current tab and shows it.
  void ShowAnalysis();

  CategoricalAnalysis::Settings Settings() const;
  // Whether a tab's results are being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditCopy() override;
  void OnLeaving() override { work_.Stop(); }
  void OnResizeDone() override { FitLevels(false); }
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) ShowAnalysis();
  }

 private:
  void Show(const CategoricalAnalysis::Result& computed);
  // The chi-square list's first column shows every level whole; with `widen`
  // the window first grows for a long one, as far as the screen allows.
  void FitLevels(bool widen);
  void ShowProportion(const CategoricalAnalysis::ProportionResult& result);
  // The level of each table row whose Probability cell is editable ("" for
  // the other rows), as the last chi-square run built them.
  std::vector<String> rowLevels_;
  // "Success:" is being refilled for a new variable.
  bool refillingShowMenu_ = false;
  // The results under way: the variable copied a part at each turn of the
  // event loop, then worked out beside.
  using Work = BesideWork::CopiedWork<CategoricalAnalysis::Result>;
  BesideWork::PartCopiedJob<Work, CategoricalAnalysis::Result> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { ShowAnalysis(); },
       [this](CategoricalAnalysis::Result& r) { Show(r); }, &BesideWork::Job::AtWorkStart}};
};
