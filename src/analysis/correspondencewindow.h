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

#include <memory>

#include "analysis/correspondence.h"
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

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void EditCopy() override;
};
