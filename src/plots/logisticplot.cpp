#include "plots/logisticplot.h"

#include "data/colours.h"
#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"
#include "plot/logisticplotting.h"

LogisticPlot::LogisticPlot(DataWindow& data) : PlotWindow(data) {}

// ---- Form ----------------------------------------------------------------------

void LogisticPlot::BuildForm() {
  Platform::WindowStyle style;
  style.Resizable = true;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Logistic Plot");
  SetSize(600, 600);
  // Wide enough for the failure's message beside the tick box.
  SetMinimumSize(490, 380);
}

void LogisticPlot::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign left = TextAlign::Left, right = TextAlign::Right;
  AddControls(*this, {
      {"StaticText1", K::Label, "Response:", {0, 7, 69, 20}, kTopLeft, right},
      {"YVariableMenu", K::Menu, "", {75, 7, 140, 20}, kTopLeft},
      {"StaticText2", K::Label, "Predictor:", {4, 36, 65, 20}, kTopLeft, right},
      {"XVariableMenu", K::Menu, "", {75, 36, 140, 20}, kTopLeft},
      {"StaticText4", K::Label, "Show:", {433, 7, 49, 20}, kTopRight, right},
      {"ShowMenu", K::Menu, "", {488, 7, 108, 20}, kTopRight},
      // The equation or the failure's message: as wide as the window leaves
      // beside the tick box, so that the message shows whole.
      {"AlphaText", K::Label, "Untitled", {4, 566, 456, 20}, Anchors{true, false, true, true}, left, true},
      {"LogisticCanvas", K::Canvas, "", {4, 66, 592, 486}, kAllEdges, {}, false, {}, false, "", MakePlotCanvas},
      {"CIBox", K::Tick, "Confidence Bands", {464, 566, 132, 20}, kBottomRight, {}, true},
  });
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  YVariableMenu = Built<ChoiceMenu>(*this, "YVariableMenu");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  XVariableMenu = Built<ChoiceMenu>(*this, "XVariableMenu");
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");
  AlphaText = Built<TextLabel>(*this, "AlphaText");
  LogisticCanvas = Built<PlotCanvas>(*this, "LogisticCanvas");
  // A click selects nothing: no observation is drawn.
  LogisticCanvas->Click = [](double, double) {};
  CIBox = Built<TickBox>(*this, "CIBox");

  YVariableMenu->OnChange = [this] { YVariableMenu_Change(); };
  XVariableMenu->OnChange = [this] { UpdateWindow(); };
  ShowMenu->OnChange = [this] { UpdateWindow(); };
  CIBox->OnAction = [this] { UpdateWindow(); };
  LogisticCanvas->Paint = [this](Platform::Surface& g) { DrawPlot(g); };
}

// ---- Events ----------------------------------------------------------------------

void LogisticPlot::OnOpened() {
  if (!DataSet || !MakePlot(*LogisticCanvas, "Insufficient memory for logistic plot.")) {
    Close();
    return;
  }
  ready_ = true;
  VariableMenus::AddContinuousMenu(*DataSet, *XVariableMenu);
  for (const String& name : DataSet->NonIndexMenuItems()) YVariableMenu->AddRow(name);
  YVariableMenu->SetSelectedIndex(0);
  opened_ = true;
}

void LogisticPlot::UpdateWindow() {
  if (!ready_ || fillingLevels_ || !LogisticCanvas) return;
  const LogisticPlotSettings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    return Show(LogisticCurves::Compute(*DataSet, settings));
  }
  // The fits read a copy, made a part at each turn of the event loop; the
  // colouring is the data set's.
  std::vector<String> continuous, categorical;
  LogisticCurves::NamesRead(*DataSet, settings, continuous, categorical);
  const String colour = LogisticCurves::LevelColour(*DataSet);
  // Till the fits come the plot is empty, rather than one of other choices.
  Show(LogisticPlotResult());
  auto input = std::make_shared<Work>(
      *DataSet, continuous, categorical,
      [settings, colour](const BesideWork::PartCopy& part, const std::atomic<bool>*) {
        return LogisticCurves::Compute(part.Copied(), settings, colour);
      });
  // The choices made while the window opens are copied once, at the next
  // turn; a later choice starts its copy at once.
  work_.Start(std::move(input), opened_);
}

void LogisticPlot::DataEdited() {
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying()) UpdateWindow();
}

void LogisticPlot::Show(const LogisticPlotResult& result) {
  result_ = result;
  AlphaText->SetText(result_.Text);
  LogisticCanvas->Invalidate();
}

void LogisticPlot::FinishWork() {
  if (!work_.Running()) return;
  work_.Finish();
  // The plot is drawn by the canvas's paint, which has not come yet: the
  // picture copied or saved is that of the fits shown, drawn now.
  LogisticCanvas->Picture();
}

void LogisticPlot::EditCopy() {
  FinishWork();
  PlotWindow::EditCopy();
}

void LogisticPlot::FileSave() {
  FinishWork();
  PlotWindow::FileSave();
}

void LogisticPlot::YVariableMenu_Change() {
  if (!ready_) return;
  fillingLevels_ = true;
  LogisticPlotting::FillLevelMenu(*DataSet, YVariableMenu->Text(), *ShowMenu);
  fillingLevels_ = false;
  UpdateWindow();
}

LogisticPlotSettings LogisticPlot::Settings() const {
  Platform::NotInPaint("LogisticPlot::Settings");
  LogisticPlotSettings s;
  s.Response = YVariableMenu->Text();
  s.Predictor = XVariableMenu->Text();
  s.Level = ShowMenu->Text();
  // The level is looked up by the text "Show:" reads: the menu keeps the
  // texts of the response as it was chosen, while a change of the slice or
  // of the data renumbers its levels. A level that has gone (code 0) is
  // no observation's, so no curve is fitted for it.
  s.Event = DataSet ? DataSet->GroupID(DataSet->CategoricalID(s.Response), s.Level) : 0;
  s.Bands = CIBox->Value();
  return s;
}

LogisticPlot::Curve LogisticPlot::FitCurve(const std::vector<Double>& x, const std::vector<Integer>& codes,
                                           Integer event, Double xmin, Double xmax, Integer width, Double z) {
  Curve out = LogisticCurves::Fit(x, codes, event);
  if (out.Fitted) LogisticCurves::Sample(out, xmin, xmax, width, z);
  return out;
}

String LogisticPlot::Equation(const Curve& curve, const String& predictor) {
  return LogisticCurves::Equation(curve, predictor);
}

// ---- Drawing ---------------------------------------------------------------------

// Each curve is sampled at the plot's width as it is now.
void LogisticPlot::DrawPlot(Platform::Surface& g) {
  if (!Plot) return;
  Plot->Clear();
  const LogisticPlotResult& r = result_;
  if (!r.Drawable) {
    Plot->Display(g);
    return;
  }
  Plot->Ymin = 0;
  Plot->Ymax = 1;
  Plot->VerticalAxis(r.YTitle);
  Plot->Xmin = r.Xmin;
  Plot->Xmax = r.Xmax;
  Plot->HorizontalAxis(r.XTitle);
  for (const LogisticPlotResult::Line& line : r.Lines) {
    LogisticCurve curve = line.Fit;
    LogisticCurves::Sample(curve, Plot->Xmin, Plot->Xmax, Plot->Width(), r.Z);
    const Platform::Rgb shade = Numerics::GroupColour(line.Colour);
    Plot->SetColour(shade);
    Plot->DrawCurveTransform(curve.Points);
    if (r.Bands) {
      Plot->SetColour(Graphs::Lighten(shade));
      Plot->DrawCurveTransform(curve.Upper);
      Plot->DrawCurveTransform(curve.Lower);
    }
  }
  Plot->Display(g);
}
