#pragma once
// The Continuous Variable window (Analyze > "Continuous"): the centre of one
// continuous variable against the value typed in "Hypothesis:", on four tabs
// ("t", "Sign", "Signed-Rank", "Fisher"), all four computed on every run
// (see analysis/continuousanalysis.h for what each tab shows).
//
// A run follows every change of the variable, of the alternative, of the
// hypothesis text (each keystroke), every update notice of the data set and
// an activation that follows a change it only flagged (data/datasetwindow.h). Switching tabs computes nothing: it only decides what is
// seen and what Edit > Copy takes, the shown tab's text unchanged. A large
// data set is worked out beside the main thread from a copy of the variable,
// made a part at each turn of the event loop; the pointer shows the window
// at work until the run comes.

#include "data/besidework.h"
#include "analysis/continuousanalysis.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/types.h"

class ContinuousWindow : public DataSetWindow {
 public:
  explicit ContinuousWindow(DataWindow& data);

  // ---- Controls (made in MakeControls, owned by the window)
  Platform::TabStrip* MethodPanel = nullptr;
  Platform::TextLabel* SignText = nullptr;
  Platform::TextLabel* ResultsText = nullptr;
  Platform::TextLabel* SRText = nullptr;
  Platform::TextLabel* FisherText = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::ChoiceMenu* AlternativeMenu = nullptr;
  Platform::TextLabel* StaticText6 = nullptr;
  Platform::EntryField* NullField = nullptr;
  Platform::TextLabel* TimeText = nullptr;

  // The mean and standard deviation of the values of the latest run that
  // found any (0 until then): what residuals are measured with.
  Double SingleMean = 0;
  Double ResidualStandardDeviation = 0;

  // The data window's update notice: runs the analysis (the variable menu
  // keeps its rows until the next activation).
  void UpdateWindow() override;
  // A copy under way would hold the data from before the edit in part.
  void DataEdited() override {
    if (work_.Copying()) UpdateWindow();
  }

  void VariableMenu_Change();
  void AlternativeMenu_Change();
  void NullField_TextChange();

  // Reads the controls, computes all four tabs and shows them; nothing
  // while AllowPlot is off (the variable menu being refilled).
  void ShowAnalysis();

  // ---- The analysis, from the data set and the settings alone
  ContinuousAnalysis::Settings Settings() const;
  // Whether a run is being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }
  // The cells of the copy of the variable taken at each turn (test seam).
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

 private:
  void Show(const ContinuousAnalysis::Result& result);
  // Shows the run and keeps its mean and standard deviation.
  void Shown(const ContinuousAnalysis::Result& result);
  // The result label of the shown tab (null for a caption that names none).
  Platform::TextLabel* ShownText() const;
  using Work = BesideWork::CopiedWork<ContinuousAnalysis::Result>;
  BesideWork::PartCopiedJob<Work, ContinuousAnalysis::Result> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { UpdateWindow(); },
       [this](ContinuousAnalysis::Result& r) { Shown(r); }, &BesideWork::Job::AtWorkStart}};
};
