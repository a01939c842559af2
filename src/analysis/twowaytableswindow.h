#pragma once
// The Two-Way Tables window (Analyze > "Two-Way Tables"): a response and a
// group variable cross-tabulated, analysed on three tabs: "Chi-Square" (the
// expected counts and Pearson's test), "Proportion" (two proportions) and
// "Ratio" (odds ratio or relative risk). The selected tab is recomputed
// after every change of a menu or of the tab, at every data change notice
// and at an activation that follows a change the data set only flagged
// (data/datasetwindow.h). A large data set is worked on beside the main
// thread from a copy of the pair, copied a part at each turn of the event
// loop: the tab stays empty and the pointer shows the window at work until
// its results come, Copy waits for them, and a new choice, an edit of the
// data during the copy or closing the window starts the work anew or stops
// it.
//
// "Success:" and "Numerator:" hold the two level texts of the response and
// of the group variable, refilled (level 1 selected) only when that
// variable's menu changes; the computations find the levels by their text,
// so a later change of the level order keeps the chosen level.

#include "analysis/twowaytables.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class TwoWayTablesWindow : public DataSetWindow {
 public:
  explicit TwoWayTablesWindow(DataWindow& data);

  // ---- Controls (made in MakeControls, owned by the window)
  Platform::TabStrip* MethodPanel = nullptr;
  Platform::GridList* StatsBox = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* SEMenu = nullptr;
  Platform::ChoiceMenu* AlternativeMenu = nullptr;
  Platform::TextLabel* AlternativeText = nullptr;
  Platform::ChoiceMenu* NumeratorMenu = nullptr;
  Platform::TextLabel* StaticText6 = nullptr;
  Platform::RuleLine* Separator1 = nullptr;
  Platform::TextLabel* ORText = nullptr;
  Platform::TextLabel* ZText = nullptr;
  Platform::RuleLine* Separator2 = nullptr;
  Platform::ChoiceMenu* RatioMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* RowMenu = nullptr;
  Platform::ChoiceMenu* ColumnMenu = nullptr;
  Platform::TextLabel* RowText = nullptr;
  Platform::TextLabel* ColumnText = nullptr;
  Platform::TextLabel* ShowText = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;

  void UpdateWindow() override;

  void MethodPanel_Change();
  void RowMenu_Change();
  void ColumnMenu_Change();
  void OptionMenu_Change();  // ShowMenu, SEMenu, AlternativeMenu, RatioMenu, NumeratorMenu

  // Reads the settings, computes and shows the selected tab.
  void ShowResults();

  TwoWayTablesSettings Settings() const;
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
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) ShowResults();
  }

 private:
  void Show(const TwoWayTablesResult& result);
  void ShowChiSquare(const TwoWayTablesResult& result);
  // Fills a level menu with the two levels of the categorical variable
  // named, level 1 selected; leaves it empty for any other number of levels.
  void RefillLevels(Platform::ChoiceMenu& menu, const String& variable);
  bool ready_ = false;
  // The rows StatsBox shows, formatted as the list reads them.
  RowsOnDemand chiRows_;
  // The results under way: the pair copied a part at each turn of the event
  // loop, then worked out beside.
  using Work = BesideWork::CopiedWork<TwoWayTablesResult>;
  BesideWork::PartCopiedJob<Work, TwoWayTablesResult> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { ShowResults(); }, [this](TwoWayTablesResult& r) { Show(r); },
       &BesideWork::Job::AtWorkStart}};
};
