#include "learn/largenumberswindow.h"

#include <cmath>

#include "data/colours.h"
#include "data/variablemenus.h"
#include "learn/draws.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

LargeWindow::LargeWindow(DataWindow& data) : PlotWindow(data) {}

LargeWindow::~LargeWindow() = default;

void LargeWindow::BuildForm() {
  SetTitle("Law of Large Numbers");
  SetSize(600, 400);
  SetMinimumSize(400, 340);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void LargeWindow::MakeControls() {
  using Platform::Built;
  using Platform::ControlKind;
  Platform::AddControls(*this, {
      {"LawPlot", ControlKind::Canvas, "", {10, 54, 580, 294}, Platform::kAllEdges, {}, false, {}, false, "",
       MakePlotCanvas},
      {"VariableMenu", ControlKind::Menu, "", {89, 14, 108, 20}},
      {"StaticText2", ControlKind::Label, "Variable:", {2, 14, 75, 20}, Platform::kTopLeft,
       Platform::TextAlign::Right},
      {"PlayButton", ControlKind::Button, "Run", {10, 360, 60, 20}, Platform::kBottomLeft},
      {"MeanBox", ControlKind::Tick, "Show Mean", {500, 360, 90, 20}, Platform::kBottomRight, {}, true},
  });
  LawPlot = Built<PlotCanvas>(*this, "LawPlot");
  // The curve selects no observations and offers no colour menu.
  LawPlot->Click = [](double, double) {};
  LawPlot->ContextMenuName = "";
  MeanBox = Built<Platform::TickBox>(*this, "MeanBox");
  VariableMenu = Built<Platform::ChoiceMenu>(*this, "VariableMenu");
  StaticText2 = Built<Platform::TextLabel>(*this, "StaticText2");
  PlayButton = Built<Platform::CommandButton>(*this, "PlayButton");
  LargeTimer = std::make_unique<Platform::Ticker>(*this, kPeriod, [this] { LargeTimer_Action(); });
  LawPlot->Paint = [this](Platform::Surface& g) { DrawPlot(g); };
  VariableMenu->OnChange = [this] { ResetPlot(); };
  PlayButton->OnAction = [this] { PlayButton_Action(); };
  MeanBox->OnAction = [this] {
    run_.ShowMean = Settings().ShowMean;
    LawPlot->Invalidate();
  };
}

LargeNumbersSettings LargeWindow::Settings() const {
  Platform::NotInPaint("LargeWindow::Settings");
  return {VariableMenu->Text(), MeanBox->Value()};
}

void LargeWindow::OnOpened() {
  if (!MakePlot(*LawPlot, "Insufficient memory for plot.")) return Close();
  if (!DataSet) return;
  VariableMenus::AddVariableMenu(*DataSet, *VariableMenu);
  // A first selection already started a run through the menu's handler.
  if (CurrentK == 0 && !work_.Running()) ResetPlot();
  opened_ = true;
}

void LargeWindow::ShowValues(LargeNumbersValues& values) {
  // The run shows the tick box as it is now. The values are the work's own,
  // taken as they are: a copy of every value would hold the main thread.
  values.ShowMean = Settings().ShowMean;
  StartRun(LargeNumbers::Draw(values));
}

void LargeWindow::DataEdited() {
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying()) ResetPlot();
}

void LargeWindow::OnResizeStep() { LawPlot->Invalidate(); }
void LargeWindow::OnResizeDone() { LawPlot->Invalidate(); }

void LargeWindow::ResetPlot() {
  X.clear();
  CurrentK = 0;
  SetRunning(false);
  work_.Stop();
  if (!DataSet || !Plot || VariableMenu->SelectedIndex() < 0) return;
  const LargeNumbersSettings settings = Settings();
  const bool categorical = DataSet->IsCategorical(settings.Variable);
  if (!BesideWork::WorkedBeside(*DataSet) || (categorical && !LargeNumbers::SharesCopied(*DataSet, settings.Variable)))
    return StartRun(LargeNumbers::Compute(*DataSet, settings));
  // The variable is copied a part at each turn of the event loop and its
  // values gathered beside; the draws are made from them when they come,
  // from the program's shared generator, which the main thread alone draws
  // from.
  const std::vector<String> name{settings.Variable}, none;
  work_.Start(std::make_shared<Work>(*DataSet, categorical ? none : name, categorical ? name : none,
                                     [settings, categorical](const BesideWork::PartCopy& part,
                                                             const std::atomic<bool>* cancelled) {
                                       return categorical
                                                  ? LargeNumbers::SharesOfCopy(part.Copied(), settings, cancelled)
                                                  : LargeNumbers::ValuesOf(part.Copied(), settings);
                                     }),
              opened_);
}

void LargeWindow::StartRun(LargeNumbersRun run) {
  if (run.X.empty()) return;  // nothing to draw from: the plot stays empty
  MeanValue = run.Mean;
  Plot->Ymin = run.Ymin;
  Plot->Ymax = run.Ymax;
  X = run.X;
  run_ = std::move(run);
  SetRunning(true);
  CurrentK = 2;
}

void LargeWindow::SetRunning(bool running) {
  Animate = running;
  PlayButton->SetCaption(running ? "Stop" : "Run");
}

void LargeWindow::PlayButton_Action() {
  if (Animate) SetRunning(false);
  else ResetPlot();
}

void LargeWindow::LargeTimer_Action() {
  if (!Animate) return;
  if (CurrentK >= kDraws) {
    SetRunning(false);
  } else {
    ++CurrentK;
  }
  LawPlot->Invalidate();
}

void LargeWindow::DrawPlot(Platform::Surface& g) {
  if (!Plot) return;
  Plot->Clear();
  if (!DataSet || X.empty()) return Plot->Display(g);
  Plot->VerticalAxis(run_.Title);
  Plot->Xmin = 0;
  Plot->Xmax = static_cast<double>(kDraws);
  Plot->HorizontalAxis("n");
  if (run_.ShowMean) {
    Plot->SetColour(Graphs::Lighten(Platform::Rgb(0, 0, 0)));
    Plot->DrawClipLine(1, MeanValue, static_cast<double>(kDraws), MeanValue);
  }
  Plot->SetColour(Platform::Rgb(0, 0, 0));
  for (Integer i = 1; i < CurrentK; ++i) {
    Plot->DrawClipLine(static_cast<double>(i), Platform::At(X, i), static_cast<double>(i + 1), Platform::At(X, i + 1));
    Platform::YieldNow();
  }
  Plot->Display(g);
}
