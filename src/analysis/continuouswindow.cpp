#include "analysis/continuouswindow.h"

#include "analysis/onevariable.h"
#include "analysis/resultrows.h"
#include "analysis/residualswindow.h"
#include "data/variablemenus.h"
#include "platform/alerts.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

ContinuousWindow::ContinuousWindow(DataWindow& data) : DataSetWindow(data, Copy | Residuals) { RecomputeAtActivation = true; }

// ---- Form ----------------------------------------------------------------------

void ContinuousWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Continuous Variable");
  SetSize(600, 400);
  SetMinimumSize(430, 320);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void ContinuousWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  const PixelRect result{20, 75, 560, 241};
  AddControls(*this, {
      {"MethodPanel", K::Tabs, "t|Sign|Signed-Rank|Fisher", {13, 39, 574, 284}, kAllEdges},
      {"SignText", K::Label, "Label:", result, kAllEdges, {}, false, "Sign"},
      {"ResultsText", K::Label, "Label:", result, kAllEdges, {}, false, "t"},
      {"SRText", K::Label, "Label:", result, kAllEdges, {}, false, "Signed-Rank"},
      {"FisherText", K::Label, "Label:", result, kAllEdges, {}, false, "Fisher"},
      {"VariableMenu", K::Menu, "", {89, 14, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Variable:", {20, 14, 64, 20}, kTopLeft, right},
      {"StaticText5", K::Label, "Alternative:", {377, 367, 90, 20}, kBottomRight, right, true},
      {"AlternativeMenu", K::Menu, "Not equal|Greater than|Less than", {479, 367, 108, 20}, kBottomRight, {}, true},
      {"StaticText6", K::Label, "Hypothesis:", {387, 335, 80, 20}, kBottomRight, right, true},
      {"NullField", K::Field, "", {479, 335, 108, 21}, kBottomRight, {}, true},
      {"TimeText", K::Label, "Untitled", {13, 225, 80, 20}, kTopLeft, {}, true, {}, true},
  });
  MethodPanel = Built<TabStrip>(*this, "MethodPanel");
  SignText = Built<TextLabel>(*this, "SignText");
  ResultsText = Built<TextLabel>(*this, "ResultsText");
  SRText = Built<TextLabel>(*this, "SRText");
  FisherText = Built<TextLabel>(*this, "FisherText");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  StaticText5 = Built<TextLabel>(*this, "StaticText5");
  AlternativeMenu = Built<ChoiceMenu>(*this, "AlternativeMenu");
  StaticText6 = Built<TextLabel>(*this, "StaticText6");
  NullField = Built<EntryField>(*this, "NullField");
  TimeText = Built<TextLabel>(*this, "TimeText");

  // A line names the variable twice ("Test X = 0 against X <> 0"): with a
  // long name it breaks between words rather than running off the label.
  for (TextLabel* result : {SignText, ResultsText, SRText, FisherText}) result->SetWrapping(true);
  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
  AlternativeMenu->OnChange = [this] { AlternativeMenu_Change(); };
  NullField->OnTextChange = [this] { NullField_TextChange(); };
}

// ---- Events ----------------------------------------------------------------------

// The menu gets its variables here; the first run is the activation that
// follows as the window is shown.
void ContinuousWindow::OnOpened() {
  if (!DataSet) return;
  AllowPlot = false;
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  AllowPlot = true;
}

// A flagged change (new columns, Edit > Types) may add or take away variables:
// the shown one stays chosen while it is still continuous.
void ContinuousWindow::RefillMenus() {
  if (!DataSet) return;
  AllowPlot = false;
  VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu);
  AllowPlot = true;
}

void ContinuousWindow::UpdateWindow() { ShowAnalysis(); }

void ContinuousWindow::VariableMenu_Change() { ShowAnalysis(); }

void ContinuousWindow::AlternativeMenu_Change() { ShowAnalysis(); }

void ContinuousWindow::NullField_TextChange() { ShowAnalysis(); }

Platform::TextLabel* ContinuousWindow::ShownText() const {
  switch (ContinuousAnalysis::TabFromText(MethodPanel->ShownCaption())) {
    case ContinuousAnalysis::Tab::T: return ResultsText;
    case ContinuousAnalysis::Tab::Sign: return SignText;
    case ContinuousAnalysis::Tab::SignedRank: return SRText;
    case ContinuousAnalysis::Tab::Fisher: return FisherText;
  }
  return nullptr;
}

void ContinuousWindow::EditCopy() {
  // What is copied is the run of the choices shown.
  work_.Finish();
  if (const Platform::TextLabel* label = ShownText()) Platform::ClipboardSession().PutText(label->Text());
}

// Residuals belong to the t analysis: the mean is the fit of every present
// value of the variable the controls name now.
void ContinuousWindow::EditResiduals() {
  if (!DataSet || ContinuousAnalysis::TabFromText(MethodPanel->ShownCaption()) != ContinuousAnalysis::Tab::T) return;
  const ContinuousAnalysis::Result result = ContinuousAnalysis::Compute(*DataSet, Settings());
  const ResidualSeries series = ContinuousAnalysis::ResidualsFor(*DataSet, result);
  if (series.Present.size() <= 1) {
    const ResultLines t = TestRows(result.T);
    Platform::ShowAlert(t.empty() ? "There are no values to measure residuals from." : OneVariable::LineText(t.front()));
    return;
  }
  OpenResidualsDialog(*DataSet, series);
}

void ContinuousWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  DataSetWindow::OnUpdateMenus(menus);
  menus.Enable("EditResiduals",
               ContinuousAnalysis::TabFromText(MethodPanel->ShownCaption()) == ContinuousAnalysis::Tab::T);
}

// ---- The analysis ----------------------------------------------------------------

ContinuousAnalysis::Settings ContinuousWindow::Settings() const {
  Platform::NotInPaint("ContinuousWindow::Settings");
  return ContinuousAnalysis::SettingsFrom(*DataSet, VariableMenu->Text(), NullField->Text(), AlternativeMenu->Text());
}

void ContinuousWindow::ShowAnalysis() {
  if (!AllowPlot || !DataSet) return;
  const ContinuousAnalysis::Settings settings = Settings();
  if (BesideWork::WorkedBeside(*DataSet)) {
    // Till the run comes the tabs show none, rather than one of other choices.
    Show(ContinuousAnalysis::Result{});
    // The run reads a copy of the variable, made a part at each turn.
    work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{settings.Variable}, std::vector<String>{},
                                       [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                         return ContinuousAnalysis::Compute(copy.Copied(), settings);
                                       }),
                true);
    return;
  }
  work_.Stop();
  Shown(ContinuousAnalysis::Compute(*DataSet, settings));
}

void ContinuousWindow::Shown(const ContinuousAnalysis::Result& result) {
  Show(result);
  if (result.HasValues) {
    SingleMean = result.Mean;
    ResidualStandardDeviation = result.StandardDeviation;
  }
}

void ContinuousWindow::Show(const ContinuousAnalysis::Result& result) {
  using OneVariable::ResultText;
  ResultsText->SetText(ResultText(TestRows(result.T)));
  SignText->SetText(ResultText(TestRows(result.Sign)));
  SRText->SetText(ResultText(TestRows(result.SignedRank)));
  FisherText->SetText(ResultText(TestRows(result.Fisher)));
  // The timing note, the transform size and the seconds taken, keeps the
  // last one when no exact test was sized.
  if (result.FisherSize > 0)
    TimeText->SetText(Platform::NumberText(result.FisherSize) + " / " + Platform::FormatNumber(result.FisherSeconds, "0.000"));
}
