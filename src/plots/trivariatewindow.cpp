#include "plots/trivariatewindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/matrix.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/graphs.h"

namespace {

const Platform::Rgb kBlack{0, 0, 0};
constexpr double kPi = 3.14159265358979323846;

bool SameSettingsForData(const TrivariateSettings& a, const TrivariateSettings& b) {
  return a.XVariable == b.XVariable && a.YVariable == b.YVariable && a.ZVariable == b.ZVariable &&
         a.XTransform == b.XTransform && a.YTransform == b.YTransform && a.ZTransform == b.ZTransform;
}

}  // namespace

const std::vector<String>& Plot3DWindow::TransformItems() { return AxisTransforms::MenuItems(); }

Plot3DWindow::Plot3DWindow(DataWindow& data) : PlotWindow(data) {}

// ---------------------------------------------------------------------------
// Frame

void Plot3DWindow::BuildForm() {
  SetTitle("Trivariate Plots");
  SetSize(600, 600);
  SetMinimumSize(460, 480);
}

void Plot3DWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  AddControls(*this, {
      {"PlotPanel", K::Tabs, "Scatter|Bubble", {12, 97, 576, 482}, kAllEdges},
      {"StaticText10", K::Label, "Fit:", {405, 547, 55, 20}, kBottomRight, right, true, "Scatter"},
      {"ScatterFitMenu", K::Menu, "None|LS Linear|LS Quadratic", {472, 547, 108, 20}, kBottomRight, {}, true, "Scatter"},
      {"StaticText13", K::Label, "Shape:", {391, 547, 75, 20}, kBottomRight, right, true, "Bubble"},
      {"BubbleMenu", K::Menu, "Bubble|Direction", {472, 547, 108, 20}, kBottomRight, {}, true, "Bubble"},
      {"YVariableMenu", K::Menu, "", {85, 65, 140, 20}, kTopLeft},
      {"StaticText2", K::Label, "Y Variable:", {4, 65, 75, 20}, kTopLeft, right},
      {"StaticText1", K::Label, "X Variable:", {4, 35, 75, 20}, kTopLeft, right},
      {"XVariableMenu", K::Menu, "", {85, 35, 140, 20}, kTopLeft},
      {"ZVariableMenu", K::Menu, "", {85, 7, 140, 20}, kTopLeft},
      {"StaticText3", K::Label, "Z Variable:", {4, 7, 75, 20}, kTopLeft, right},
      {"YTransformMenu", K::Menu, "", {480, 65, 108, 20}, kTopRight},
      {"StaticText4", K::Label, "Y Transform:", {377, 65, 97, 20}, kTopRight, right},
      {"XTransformMenu", K::Menu, "", {480, 35, 108, 20}, kTopRight},
      {"StaticText5", K::Label, "X Transform:", {382, 35, 92, 20}, kTopRight, right},
      {"StaticText8", K::Label, "Z Transform:", {369, 7, 105, 20}, kTopRight, right},
      {"ZTransformMenu", K::Menu, "", {480, 7, 108, 20}, kTopRight},
  });
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  ScatterFitMenu = Built<ChoiceMenu>(*this, "ScatterFitMenu");
  BubbleMenu = Built<ChoiceMenu>(*this, "BubbleMenu");
  YVariableMenu = Built<ChoiceMenu>(*this, "YVariableMenu");
  XVariableMenu = Built<ChoiceMenu>(*this, "XVariableMenu");
  ZVariableMenu = Built<ChoiceMenu>(*this, "ZVariableMenu");
  YTransformMenu = Built<ChoiceMenu>(*this, "YTransformMenu");
  XTransformMenu = Built<ChoiceMenu>(*this, "XTransformMenu");
  ZTransformMenu = Built<ChoiceMenu>(*this, "ZTransformMenu");
  for (auto* m : {YTransformMenu, XTransformMenu, ZTransformMenu}) {
    for (const String& t : TransformItems()) m->AddRow(t);
    m->SetSelectedIndex(0);
  }

  const PixelRect plot{20, 133, 560, 402};
  AddControls(*this, {
      {"Plot3DCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Scatter", false, "Drag to rotate view",
       MakePlotCanvas},
      {"BubbleCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Bubble", false,
       "Drag left/right to change bubble size/direction length", MakePlotCanvas},
  });
  Plot3DCanvas = Built<PlotCanvas>(*this, "Plot3DCanvas");
  BubbleCanvas = Built<PlotCanvas>(*this, "BubbleCanvas");

  // Each canvas shows its picture as last drawn (DrawPlot).
  Plot3DCanvas->Draw = [this](Platform::Surface& g) { DrawCube(g); };
  BubbleCanvas->Draw = [this](Platform::Surface& g) { DrawBubbles(g); };
  // A contextual click never reaches these: the canvas pops up the colour menu.
  auto press = [this](const Platform::PointerEvent& e) {
    Drag.Press(e.X, e.Y);
    return true;
  };
  Plot3DCanvas->MouseDown = press;
  BubbleCanvas->MouseDown = press;
  // The picture shows the angles of the press plus the whole movement since
  // it, so that errors do not add up from one drag event to the next; the
  // angles are committed at the release.
  Plot3DCanvas->MouseDrag = [this](double x, double y) {
    if (x == Drag.SX && y == Drag.SY) return;
    Turning = true;
    View.ShowAngles(View.Theta + (x - Drag.SX) / kPixelsPerRadian, View.Phi + (y - Drag.SY) / kPixelsPerRadian);
    DrawTab(*Plot3DCanvas);
  };
  Plot3DCanvas->MouseUp = [this](double x, double y) {
    const bool turned = Turning;
    Turning = false;
    // A click leaves the angles: the canvas selects.
    if (x != Drag.SX || y != Drag.SY) {
      View.Theta += (x - Drag.SX) / kPixelsPerRadian;
      View.Phi += (y - Drag.SY) / kPixelsPerRadian;
    }
    if (turned) DrawTab(*Plot3DCanvas);  // every point again, at rest
  };
  BubbleCanvas->MouseDrag = [this](double x, double y) {
    Drag.Follow(x, y, 100);
    DrawTab(*BubbleCanvas);
  };
  BubbleCanvas->MouseUp = [this](double x, double y) {
    if (!Drag.ReleaseIsClick(x, y)) Drag.Follow(x, y, 100);
  };
  // Both canvases draw through the one plot, made on the scatter canvas.
  Plot3DCanvas->Click = [this](double x, double y) { SelectNear(x, y, 4); };
  BubbleCanvas->Click = [this](double x, double y) { SelectNear(x, y, 4); };

  PlotPanel->OnChange = [this](const String&) {
    Recompute();
    DrawPlot();
  };
  for (auto* m : {ScatterFitMenu, BubbleMenu, XVariableMenu, YVariableMenu, ZVariableMenu, XTransformMenu,
                  YTransformMenu, ZTransformMenu}) {
    m->OnChange = [this] {
      Recompute();
      DrawPlot();
    };
  }
}

void Plot3DWindow::LetGoOfResults() {
  PlotWindow::LetGoOfResults();
  BesideWork::LetGo(std::exchange(result_, std::make_shared<TrivariateResult>()), DataSet ? DataSet->Observations : 0);
}

void Plot3DWindow::OnOpened() {
  if (!MakePlot(*Plot3DCanvas, "Insufficient memory for 3D plot.")) {
    Close();
    return;
  }
  Plot->Frame = false;
  Drag.XSlider = 0.5;
  Drag.YSlider = 0.5;
  View = ViewThreeD();
  View.SetAngles(kPi + 0.7, -0.425 * kPi);
  VariableMenus::AddContinuousMenu(*DataSet, *XVariableMenu);
  VariableMenus::AddContinuousMenu(*DataSet, *YVariableMenu);
  VariableMenus::AddContinuousMenu(*DataSet, *ZVariableMenu);
  if (ZVariableMenu->RowCount() > 0) {
    XVariableMenu->SetSelectedIndex(Graphs::NextItem(*ZVariableMenu));
    YVariableMenu->SetSelectedIndex(Graphs::NextItem(*XVariableMenu));
  }
  AllowPlot = true;
  Recompute();
  DrawPlot();
}

bool Plot3DWindow::OnKey(const Platform::KeyPress& key) {
  if (TabShown() != TrivariateTab::Scatter) return false;
  if (PointSizeKey(key)) DrawPlot();
  return true;  // on the scatter every key counts as handled
}

void Plot3DWindow::UpdateWindow() {
  Invalidated();
  Recompute();
  DrawPlot();
}

void Plot3DWindow::Invalidated() { pointsValid_ = false; }

void Plot3DWindow::DrawPlot() {
  if (!PlotPanel) return;
  DrawTab(TabShown() == TrivariateTab::Scatter ? *Plot3DCanvas : *BubbleCanvas);
}

TrivariateDrawing Plot3DWindow::MakeDrawing() const {
  TrivariateDrawing d;
  d.Result = result_;
  d.Shown = result_->Shown;
  d.View = View;
  d.Turning = Turning;
  d.MarkSize = Drag.XSlider;
  return d;
}

void Plot3DWindow::DrawTab(PlotCanvas& canvas) {
  const bool scatter = &canvas == Plot3DCanvas;
  const Integer n = result_->Points.Count();
  // A turning cube of many points draws a sample of them, at once.
  const bool large = DataSet && AllowPlot && Plot && canvas.Showing() && BesideWork::WorkedBeside(*DataSet) && n > 0 &&
                     !(scatter && Turning && n > kPointsWhileTurning);
  if (!large) {
    picture_.Stop();
    canvas.Redraw();
    return;
  }
  TrivariateDrawing d = MakeDrawing();
  // The view the drawing fits to the plot's size, as a drawing here does.
  if (scatter && Plot->TargetCanvas)
    TrivariateDrawing::FitView(View, static_cast<double>(Plot->TargetCanvas->Width()),
                               static_cast<double>(Plot->TargetCanvas->Height()));
  picture_.Start(canvas, *Plot, *DataSet,
                 [d, scatter](PlotClass& plot, const std::atomic<bool>& cancelled) mutable {
                   d.Cancelled = &cancelled;
                   if (scatter) {
                     d.Cube(plot);
                   } else {
                     d.Bubbles(plot);
                   }
                 });
}

void Plot3DWindow::DrawCube(Platform::Surface& g) {
  if (!DataSet || !AllowPlot || !Plot) return;
  TrivariateDrawing d = MakeDrawing();
  d.Cube(*Plot);
  TrivariateDrawing::FitView(View, Plot->SurfaceWidth(), Plot->SurfaceHeight());
  ShowPlot(g);
}

void Plot3DWindow::DrawBubbles(Platform::Surface& g) {
  if (!DataSet || !AllowPlot || !Plot) return;
  MakeDrawing().Bubbles(*Plot);
  ShowPlot(g);
}

TrivariateTab Plot3DWindow::TabShown() const {
  // The tabs are made from their own captions: none is refused.
  return Trivariate::ParseTab(PlotPanel->ShownCaption()).value_or(TrivariateTab::Scatter);
}

// ---------------------------------------------------------------------------
// Computation

TrivariateSettings Plot3DWindow::Settings() const {
  Platform::NotInPaint("Plot3DWindow::Settings");
  TrivariateSettings s;
  s.XVariable = XVariableMenu->Text();
  s.YVariable = YVariableMenu->Text();
  s.ZVariable = ZVariableMenu->Text();
  s.XIsObservation = Platform::SameText(s.XVariable, "Observation");
  // Each option menu is filled from its kinds' own rows: only an empty
  // menu, which has no text, names none, and reads as the first row.
  s.XTransform = AxisTransforms::Parse(XTransformMenu->Text()).value_or(AxisTransform::None);
  s.YTransform = AxisTransforms::Parse(YTransformMenu->Text()).value_or(AxisTransform::None);
  s.ZTransform = AxisTransforms::Parse(ZTransformMenu->Text()).value_or(AxisTransform::None);
  s.Fit = Trivariate::ParseFit(ScatterFitMenu->Text()).value_or(SurfaceFit::None);
  s.Shape = Trivariate::ParseShape(BubbleMenu->Text()).value_or(BubbleShape::Bubble);
  s.Tab = TabShown();
  s.Ticks = TicksBox;
  s.Box = BoxBox;
  return s;
}

double Plot3DWindow::CubeCoordinate(double v, double min, double max) {
  if (!(max > min)) return 0;
  return 2 * (v - min) / (max - min) - 1;
}

SurfaceGrid Plot3DWindow::DensityMatrix(const TrivariatePoints& points, SurfaceFit fit, Integer xSteps,
                                        Integer ySteps) {
  return TrivariatePlots::DensityMatrix(points, fit, xSteps, ySteps);
}

void Plot3DWindow::Recompute() {
  if (!DataSet || !AllowPlot || !XVariableMenu) return;
  const TrivariateSettings s = Settings();
  // A data change not yet announced (the window's update flag) reads afresh too.
  const bool fresh = !pointsValid_ || EditPending();
  const bool samePoints = !fresh && SameSettingsForData(s, result_->Shown);
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    if (!samePoints) {
      result_ = std::make_shared<TrivariateResult>(TrivariatePlots::Compute(*DataSet, s));
      pointsValid_ = true;
    } else if (result_->Shown.Fit != s.Fit) {
      result_ = std::make_shared<TrivariateResult>(TrivariatePlots::Refit(TakeResult(), s));
    } else {
      result_->Shown = s;
    }
    TakeSurface();
    return;
  }
  // The update flag stays up until the window is next brought to the front;
  // here it asks for a new read only when the table has moved since the
  // points were read, as a read costs a copy of the variables.
  const bool stale = !pointsValid_ || (EditPending() && DataSet->DataBox().Version() != readVersion_);
  if (work_.Running()) {
    // The work under way is the one asked: its end shows the tab then shown.
    if (!stale && SameSettingsForData(s, working_) && s.Fit == working_.Fit) {
      working_ = s;
      return;
    }
    StartWork(s, nullptr);
  } else if (stale || !SameSettingsForData(s, result_->Shown)) {
    StartWork(s, nullptr);
  } else if (result_->Shown.Fit != s.Fit) {
    StartWork(s, std::make_shared<TrivariateResult>(TakeResult()));
  } else {
    result_->Shown = s;
  }
}

TrivariateResult Plot3DWindow::TakeResult() {
  if (result_.use_count() == 1) return std::move(*result_);
  return *result_;
}

void Plot3DWindow::StartWork(const TrivariateSettings& s, std::shared_ptr<TrivariateResult> kept) {
  working_ = s;
  pointsValid_ = true;
  if (!kept) readVersion_ = DataSet->DataBox().Version();
  // Till the result comes the plot is empty, rather than that of other
  // choices.
  result_ = std::make_shared<TrivariateResult>();
  result_->Shown = s;
  // A refit reads the points kept, and nothing of the data set.
  const std::vector<String> names =
      kept ? std::vector<String>{} : std::vector<String>{s.XVariable, s.YVariable, s.ZVariable};
  work_.Start(std::make_shared<Work>(*DataSet, names, std::vector<String>{},
                                     [kept, s](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       return kept ? TrivariatePlots::Refit(std::move(*kept), s)
                                                   : TrivariatePlots::Compute(copy.Copied(), s);
                                     }),
              true);
}

void Plot3DWindow::ShowResult(TrivariateResult& r) {
  result_ = std::make_shared<TrivariateResult>(std::move(r));
  result_->Shown = working_;
  TakeSurface();
  DrawPlot();
}

void Plot3DWindow::TakeSurface() {
  const TrivariateResult& r = *result_;
  if (r.Fitted && r.Surface.Solved) {
    Response = r.Surface.Response;
    ScatterDensity = r.Surface.Cells;
  }
}

void Plot3DWindow::FinishWork() {
  // Its end draws the canvas shown: the picture copied or saved is that of
  // the result shown.
  if (work_.Running()) work_.Finish();
  picture_.Finish();
}

void Plot3DWindow::EditCopy() {
  FinishWork();
  PlotWindow::EditCopy();
}

void Plot3DWindow::FileSave() {
  FinishWork();
  PlotWindow::FileSave();
}
