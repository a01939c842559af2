#include "analysis/regressionwindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/residualswindow.h"
#include "analysis/resultrows.h"
#include "data/variablemenus.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/gridlist.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "platform/window.h"
#include "plot/graphs.h"

namespace {

void ShowTable(Platform::GridList& list, const std::vector<RegressionAnalysis::TableRow>& rows) {
  list.RemoveAllRows();
  for (const RegressionAnalysis::TableRow& row : rows) list.AddRow(row);
  for (Integer c = 1; c <= 5; ++c) list.SetColumnAlignment(c, Platform::kAlignRight);
}

// A list's columns share its width as the shares say, unless a cell would
// be cut (long headings, estimates with an exponent, their intervals): then
// each column takes the width its widest cell needs, what is left is shared
// as before, and the list scrolls across only when the cells together are
// wider than it. The answer is how much wider the list would have to be to
// show them all.
// How the fit list's columns share its width, and the analysis of variance's.
constexpr const char* kFitShares = "20%,12.5%,12.5%,12.5%,12.5%,30%";
constexpr const char* kAnovaShares = "1*";

double FitColumns(Platform::GridList& list, const std::vector<RegressionAnalysis::TableRow>& rows,
                  const String& shares) {
  const Integer columns = 6;
  const std::vector<double> shared =
      Platform::ResolveColumnWidths(Platform::ParseColumnWidths(shares), columns, list.Width());
  std::vector<double> need(static_cast<std::size_t>(columns), 0.0);
  bool cut = false;
  for (const RegressionAnalysis::TableRow& row : rows) {
    if (row.size() < 2) continue;  // a message runs across the columns
    for (std::size_t c = 0; c < row.size() && c < need.size(); ++c) {
      need[c] = std::max(need[c], std::ceil(Platform::CellWidthFor(row[c])));
      if (c < shared.size() && need[c] > shared[c]) cut = true;
    }
  }
  if (!cut) {
    list.SetHorizontalScrollBar(false);
    list.SetColumnWidths(shares);
    return 0;
  }
  // What the cells leave is shared out as the widths text shares the whole.
  double spare = static_cast<double>(list.Width()) - 4;
  for (const double n : need) spare -= n;
  const std::vector<double> part =
      Platform::ResolveColumnWidths(Platform::ParseColumnWidths(shares), columns, std::max(spare, 0.0));
  String widths;
  for (std::size_t c = 0; c < need.size(); ++c) {
    const double width = need[c] + (c < part.size() ? part[c] : 0.0);
    widths += (c ? "," : "") + std::to_string(static_cast<Integer>(std::floor(width)));
  }
  list.SetHorizontalScrollBar(spare < 0);
  list.SetColumnWidths(widths);
  return std::max(-spare, 0.0);
}

// Without a fit the analysis of variance says why, as the Fit tab does.
void ShowWhyNoFit(Platform::GridList& list, const RegressionAnalysis::Result& result) {
  if (!result.Fitted && !result.Message.empty()) ShowListMessage(list, result.Message);
}

String Lines(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) text += line + Platform::LineEnd();
  return text;
}

}  // namespace

RegressionWindow::RegressionWindow(DataWindow& data) : DataSetWindow(data, Copy | Residuals | SwapAxes) {
  RecomputeAtActivation = true;
}

void RegressionWindow::BuildForm() {
  SetTitle("Regression");
  SetSize(600, 400);
  SetMinimumSize(430, 340);
}

void RegressionWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  constexpr auto R = TextAlign::Right;
  const auto TLR = Platform::Anchors{true, true, true, false};
  Platform::AddControls(*this, {
      {"MethodPanel", ControlKind::Tabs, "Fit|Predict|ANOVA", {13, 63, 574, 325}, Platform::kAllEdges},
      {"ANOVABox", ControlKind::List, "", {20, 101, 558, 240}, Platform::kAllEdges, {}, false, "ANOVA"},
      {"RSText", ControlKind::Label, "R-squared:", {20, 354, 212, 20}, Platform::kBottomLeft, {}, true, "ANOVA"},
      {"PredictText", ControlKind::Label, "", {33, 103, 446, 20}, TLR, R, false, "Predict"},
      {"PredictField", ControlKind::Field, "", {491, 102, 80, 22}, Platform::kTopRight, {}, false, "Predict"},
      {"FitBox", ControlKind::List, "", {20, 135, 559, 206}, Platform::kAllEdges, {}, false, "Fit"},
      {"SText", ControlKind::Label, "s:", {20, 353, 235, 20}, Platform::kBottomLeft, {}, true, "Fit"},
      {"FitText", ControlKind::Label, "Label:", {20, 101, 558, 32}, TLR, {}, false, "Fit"},
      {"ResponseMenu", ControlKind::Menu, "", {86, 7, 140, 20}},
      {"StaticText1", ControlKind::Label, "Response:", {4, 7, 70, 20}, Platform::kTopLeft, R},
      {"PredictorMenu", ControlKind::Menu, "", {86, 34, 140, 20}},
      {"StaticText2", ControlKind::Label, "Predictor:", {4, 34, 70, 20}, Platform::kTopLeft, R},
      {"StaticText3", ControlKind::Label, "Fit:", {381, 7, 79, 20}, Platform::kTopRight, R},
      {"FitMenu", ControlKind::Menu, "Linear|Quadratic|Cubic|Quartic|Linear (0,0)", {470, 7, 108, 20},
       Platform::kTopRight},
      {"PredictionField", ControlKind::Panel, "", {20, 135, 560, 193}, Platform::kAllEdges, {}, false, "Predict"},
  });
  using Platform::Built;
  MethodPanel = Built<Platform::TabStrip>(*this, "MethodPanel");
  ANOVABox = Built<Platform::GridList>(*this, "ANOVABox");
  RSText = Built<Platform::TextLabel>(*this, "RSText");
  PredictText = Built<Platform::TextLabel>(*this, "PredictText");
  PredictField = Built<Platform::EntryField>(*this, "PredictField");
  FitBox = Built<Platform::GridList>(*this, "FitBox");
  SText = Built<Platform::TextLabel>(*this, "SText");
  FitText = Built<Platform::TextLabel>(*this, "FitText");
  // A message why no fit can be made takes two lines where it needs them.
  FitText->SetWrapping(true);
  ResponseMenu = Built<Platform::ChoiceMenu>(*this, "ResponseMenu");
  StaticText1 = Built<Platform::TextLabel>(*this, "StaticText1");
  PredictorMenu = Built<Platform::ChoiceMenu>(*this, "PredictorMenu");
  StaticText2 = Built<Platform::TextLabel>(*this, "StaticText2");
  StaticText3 = Built<Platform::TextLabel>(*this, "StaticText3");
  FitMenu = Built<Platform::ChoiceMenu>(*this, "FitMenu");
  PredictionField = Built<Platform::TextPanel>(*this, "PredictionField");

  for (Platform::GridList* list : {FitBox, ANOVABox}) {
    list->SetColumnCount(6);
    list->SetHasHeading(false);
  }
  FitBox->SetColumnWidths(kFitShares);
  // Six equal columns across the list.
  ANOVABox->SetColumnWidths(kAnovaShares);

  PredictField->OnTextChange = [this] { PredictField_TextChange(); };
  ResponseMenu->OnChange = [this] { ResponseMenu_Change(); };
  PredictorMenu->OnChange = [this] { PredictorMenu_Change(); };
  FitMenu->OnChange = [this] { FitMenu_Change(); };
}

void RegressionWindow::OnOpened() {
  VariableMenus::AddContinuousMenu(*DataSet, *ResponseMenu);
  VariableMenus::AddContinuousMenu(*DataSet, *PredictorMenu);
  PredictorMenu->SetSelectedIndex(Graphs::NextItem(*ResponseMenu));
  ready_ = true;
  SingleRegression();
}

void RegressionWindow::UpdateWindow() { SingleRegression(); }

void RegressionWindow::ResponseMenu_Change() { SingleRegression(); }

void RegressionWindow::PredictorMenu_Change() {
  // A typed value belongs to its predictor.
  PredictField->SetText("");
  SingleRegression();
}

void RegressionWindow::FitMenu_Change() { SingleRegression(); }

void RegressionWindow::PredictField_TextChange() { ShowPrediction(); }

RegressionWindow::WindowSettings RegressionWindow::Settings() const {
  Platform::NotInPaint("RegressionWindow::Settings");
  return {RegressionAnalysis::SettingsFrom(*DataSet, ResponseMenu->Text(), PredictorMenu->Text(), FitMenu->Text()),
          PredictField->Text()};
}

void RegressionWindow::SingleRegression() {
  if (!ready_ || !DataSet) return;
  // Residuals under way were asked of other choices or other data.
  residuals_.Stop();
  const WindowSettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    result_ = RegressionAnalysis::Compute(*DataSet, settings);
    Show(result_);
    ShowPrediction();
    return;
  }
  // Till the fit comes the tabs show none, rather than one of other choices.
  result_ = {};
  Show(result_);
  ShowPrediction();
  // The fit reads a copy of the pair, whose variables are numbered anew.
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{settings.Response, settings.Predictor},
                                     std::vector<String>{},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       RegressionAnalysis::Result r = RegressionAnalysis::Compute(copy.Copied(), settings);
                                       r.ResponseId = copy.DataNumber(false, r.ResponseId);
                                       r.PredictorId = copy.DataNumber(false, r.PredictorId);
                                       return r;
                                     }),
              true);
}

void RegressionWindow::ShowFit(RegressionAnalysis::Result& r) {
  result_ = std::move(r);
  Show(result_);
  ShowPrediction();
  ShowAtWork();
}

void RegressionWindow::DataEdited() {
  // Residuals of the data before the edit would land in rows that changed.
  residuals_.Stop();
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying())
    SingleRegression();
  else
    ShowAtWork();
}

void RegressionWindow::OnResizeDone() {
  if (FitBox) FitColumns(*FitBox, result_.FitRows, kFitShares);
  if (ANOVABox) {
    FitColumns(*ANOVABox, result_.AnovaRows, kAnovaShares);
    // The message's lines break again at the list's new width.
    ShowWhyNoFit(*ANOVABox, result_);
  }
}

void RegressionWindow::Show(const RegressionAnalysis::Result& result) {
  ShowTable(*FitBox, result.FitRows);
  ShowTable(*ANOVABox, result.AnovaRows);
  // A table wider than its list (long headings and their powers, estimates
  // with exponents) widens the window as far as the screen allows, so that
  // its last columns show rather than lie past the list's edge.
  const double wanting = std::max(FitColumns(*FitBox, result.FitRows, kFitShares),
                                  FitColumns(*ANOVABox, result.AnovaRows, kAnovaShares));
  if (wanting > 0) {
    const Platform::PixelRect area = Platform::MainScreen().Available, frame = Frame();
    const Integer wider = Platform::CeilToInteger(std::min(wanting, std::max(area.Width - frame.Width, 0.0)));
    if (wider > 0) {
      // A window grown past the screen's edge moves in to stay on it.
      SetSize(Width() + wider, Height());
      FitColumns(*FitBox, result.FitRows, kFitShares);
      FitColumns(*ANOVABox, result.AnovaRows, kAnovaShares);
    }
  }
  ShowWhyNoFit(*ANOVABox, result);
  FitText->SetText(result.Fitted ? result.Equation : result.Message);
  SText->SetText(result.ResidualLine);
  RSText->SetText(result.RSquaredLine);
  PredictText->SetText(result.Caption);
}

void RegressionWindow::ShowPrediction() {
  if (!ready_ || !DataSet) return;
  const RegressionAnalysis::Prediction p = RegressionAnalysis::Predict(result_, Settings().Predict);
  predictionLines_ = p.Lines;
  if (!p.Message.empty()) predictionLines_.push_back(p.Message);
  PredictionField->SetText(Lines(predictionLines_));
}

void RegressionWindow::EditCopy() {
  // What is copied is the fit of the choices shown.
  work_.Finish();
  String text;
  switch (RegressionAnalysis::TabFromText(MethodPanel->ShownCaption())) {
    case RegressionAnalysis::Tab::Fit:
      text = FitText->Text() + Platform::LineEnd() + Graphs::ListBoxString(*FitBox) + SText->Text() +
             Platform::LineEnd();
      break;
    case RegressionAnalysis::Tab::Predict:
      text = PredictText->Text() + " " + PredictField->Text() + Platform::LineEnd() + Lines(predictionLines_);
      break;
    case RegressionAnalysis::Tab::Anova: return Graphs::CopyListBox(*ANOVABox);
  }
  Platform::ClipboardSession().PutText(text);
}

void RegressionWindow::EditResiduals() {
  if (!DataSet) return;
  // A fit of the pair as the data stand now, so that every value lands in
  // its own row.
  const RegressionAnalysis::Settings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    const RegressionAnalysis::ResidualColumns columns = RegressionAnalysis::ResidualsNow(*DataSet, settings);
    if (!columns.Message.empty()) return Platform::ShowAlert(columns.Message);
    OpenResidualsDialog(*DataSet, RegressionAnalysis::SeriesOf(columns));
    return;
  }
  // The copy keeps every observation in its place, so its residuals are
  // the data set's by observation.
  residuals_.Start(std::make_shared<ResidualsWork>(
                       *DataSet, std::vector<String>{settings.Response, settings.Predictor}, std::vector<String>{},
                       [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                         const RegressionAnalysis::ResidualColumns columns =
                             RegressionAnalysis::ResidualsNow(copy.Copied(), settings);
                         ResidualsReady ready{columns.Message, {}};
                         if (ready.Message.empty()) ready.Series = RegressionAnalysis::SeriesOf(columns);
                         return ready;
                       }),
                   true);
}

void RegressionWindow::OpenResiduals(ResidualsReady& ready) {
  ShowAtWork();
  if (!ready.Message.empty()) return Platform::ShowAlert(ready.Message);
  OpenResidualsDialog(*DataSet, std::move(ready.Series));
}

void RegressionWindow::EditSwapAxes() {
  const Integer predictor = PredictorMenu->SelectedIndex();
  PredictorMenu->SetSelectedIndex(ResponseMenu->SelectedIndex());
  ResponseMenu->SetSelectedIndex(predictor);
}
