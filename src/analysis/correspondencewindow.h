#pragma once
// The Correspondence window (Summarize > "Correspondence"): a row and a
// column categorical variable, and the correspondence analysis of their
// two-way table (see correspondence.h) as two drawings, recomputed at every
// change of a menu and of the data; a paint draws the last analysis.
//
//   tab     shows
//   Plot    the kept row categories (red) and column categories (blue) on
//           dimensions 1 and 2, each labelled; an empty plot area when the
//           analysis failed
//   Scree   the eigenvalues, largest first, joined by a grey line; after a
//           failed analysis, those of the last successful one
//
// Edit > Copy copies the picture of the tab shown (its text form with Shift).
//
// A large data set is analysed beside the main thread from a copy of the
// pair, copied a part at each turn of the event loop: both plots stay empty
// and the pointer shows the window at work until the analysis comes, Copy
// waits for it, and a new choice, an edit of the data during the copy or
// closing the window starts it anew or stops it.

#include <memory>

#include "analysis/correspondence.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/types.h"
#include "plot/plotcanvas.h"

class CorrespondenceWindow : public DataSetWindow {
 public:
  explicit CorrespondenceWindow(DataWindow& data);

  Platform::TextLabel* RowText = nullptr;
  Platform::ChoiceMenu* RowMenu = nullptr;
  Platform::TextLabel* ColumnText = nullptr;
  Platform::ChoiceMenu* ColumnMenu = nullptr;
  Platform::TabStrip* PlotPanel = nullptr;
  ::PlotCanvas* PlotCanvas = nullptr;
  ::PlotCanvas* ScreeCanvas = nullptr;
  PlotClass* ScreePlot = nullptr;

  // The last analysis, and the eigenvalues of the last successful one.
  Correspondence::Analysis Last;
  std::vector<Double> eigen = std::vector<Double>(1);

  // A change of a menu or of the data: computes the analysis and repaints
  // both plots, which draw only Last.
  void UpdateWindow() override;
  void CorrespondenceAnalysis();
  Correspondence::Settings Settings() const;
  void DrawCorrespondence(Platform::Surface& g);
  void DrawScreePlot(Platform::Surface& g);
  // Whether an analysis is being worked out beside the main thread.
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
    if (work_.Copying()) UpdateWindow();
  }

 private:
  // Takes the analysis as the last one, and draws both plots.
  void ShowAnalysis(Correspondence::Analysis& analysis);
  // No analysis while the open event fills the menus.
  bool ready_ = false;
  // The analysis under way: the pair copied a part at each turn of the event
  // loop, then worked out beside.
  using Work = BesideWork::CopiedWork<Correspondence::Analysis>;
  BesideWork::PartCopiedJob<Work, Correspondence::Analysis> work_{
      *this,
      CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { UpdateWindow(); },
       [this](Correspondence::Analysis& a) { ShowAnalysis(a); }, &BesideWork::Job::AtWorkStart}};
};
