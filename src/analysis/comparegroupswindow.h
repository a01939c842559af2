#pragma once
// The Compare Groups window (Analyze > "Compare Groups"): one continuous
// variable across the levels of a grouping variable, on five tabs.
//
//   levels of the group    "t", "Wilcoxon"                 "ANOVA", "CI", "Kruskal-Wallis"
//   exactly 2              filled, their options enabled   filled
//   any other number       emptied, options disabled;      filled
//                          a shown "t" gives way to "ANOVA"
//
// Every choice, every data change and the activation that follows a change
// the data set only flagged (data/datasetwindow.h) recompute all tabs from
// the controls (the computation is in analysis/comparegroups.h). Edit > Copy copies the
// shown tab; Edit > Residuals... (not on "Wilcoxon") opens the Residuals
// dialog with each value's group mean as its fit. A large data set is
// compared beside the main thread from a copy of the pair, copied a part at
// each turn of the event loop: the tabs stay empty and the pointer shows the
// window at work until the comparison comes, the program answers meanwhile,
// and a new choice, an edit of the data during the copy or closing the
// window starts it anew or stops it.

#include "analysis/comparegroups.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class CompareGroupsWindow : public DataSetWindow {
 public:
  explicit CompareGroupsWindow(DataWindow& data);

  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::TabStrip* MethodPanel = nullptr;
  Platform::GridList* ANOVABox = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* DFMenu = nullptr;
  Platform::ChoiceMenu* AlternativeMenu = nullptr;
  Platform::TextLabel* AlternativeText = nullptr;
  Platform::ChoiceMenu* SumMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::ChoiceMenu* TiesMenu = nullptr;
  Platform::TextLabel* StaticText6 = nullptr;
  Platform::TextLabel* RSText = nullptr;
  Platform::GridList* CIBox = nullptr;
  Platform::ChoiceMenu* MultipleMenu = nullptr;
  Platform::ChoiceMenu* WAlternativeMenu = nullptr;
  Platform::TextLabel* StaticText8 = nullptr;
  Platform::TextLabel* ResultsText = nullptr;
  Platform::TextLabel* WilcoxonText = nullptr;
  Platform::RuleLine* Separator1 = nullptr;
  Platform::TextLabel* KWText = nullptr;
  Platform::RuleLine* Separator2 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  // The confidence level and the method of the intervals, above CIBox.
  Platform::TextLabel* LevelText = nullptr;

  void UpdateWindow() override;
  void GroupMenu_Change();
  // Reads the controls, computes every tab and shows them.
  void CompareGroups();

  CompareGroupsSettings Settings() const;
  // Whether a comparison is being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditCopy() override;
  void EditResiduals() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnLeaving() override { work_.Stop(); }
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) CompareGroups();
  }

 private:
  void Show(const CompareGroupsSettings& settings, const CompareGroupsResult& result);
  // No computing while the open event fills the menus.
  bool ready_ = false;
  // The rows CIBox shows, formatted as the list reads them.
  RowsOnDemand intervals_;
  // The comparison under way, of these settings: the pair copied a part at
  // each turn of the event loop, then compared beside.
  CompareGroupsSettings working_;
  using Work = BesideWork::CopiedWork<CompareGroupsResult>;
  BesideWork::PartCopiedJob<Work, CompareGroupsResult> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { CompareGroups(); },
       [this](CompareGroupsResult& r) { Show(working_, r); }, &BesideWork::Job::AtWorkStart}};
};
