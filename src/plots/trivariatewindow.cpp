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
// The box behind each axis title.
const Platform::Rgb kTitleBox{255, 255, 255};
constexpr double kPi = 3.14159265358979323846;

bool SameSettingsForData(const TrivariateSettings& a, const TrivariateSettings& b) {
  return a.XVariable == b.XVariable && a.YVariable == b.YVariable && a.ZVariable == b.ZVariable &&
         a.XTransform == b.XTransform && a.YTransform == b.YTransform && a.ZTransform == b.ZTransform;
}

// Widens [low, high] so that a mark reaching `below` pixels from its centre
// toward the low end, and `above` toward the high end, still lies inside a
// plot `pixels` long. A range of no width is left to the axis, which widens
// it about its one value; a plot too small to hold the margins is left as
// it is.
void PadRange(double& low, double& high, double below, double above, double pixels) {
  const double room = pixels - below - above;
  if (!(high > low) || !(room > pixels / 2)) return;
  const double perPixel = (high - low) / room;
  low -= below * perPixel;
  high += above * perPixel;
}

// The move, in whole pixels down (up when negative), that takes a title's
// box clear of the boxes of the titles placed before it: none where it is
// clear already, else the smallest move up or down that clears them all and
// keeps the box between rows 0 and `height`. Nothing when no move does.
std::optional<double> TitleShift(const TextBox& box, const std::vector<TextBox>& taken, double height) {
  auto moved = [&](double d) { return TextBox{box.Left, box.Top + d, box.Right, box.Bottom + d}; };
  auto clear = [&](const TextBox& b) {
    return std::none_of(taken.begin(), taken.end(), [&](const TextBox& o) { return o.Overlaps(b); });
  };
  if (clear(box)) return 0.0;
  std::optional<double> best;
  for (const TextBox& o : taken) {
    for (double d : {std::floor(o.Top - box.Bottom), std::ceil(o.Bottom - box.Top)}) {
      const TextBox b = moved(d);
      if (b.Top < 0 || b.Bottom > height || !clear(b)) continue;
      if (!best || std::fabs(d) < std::fabs(*best)) best = d;
    }
  }
  return best;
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
  Plot3DCanvas->Draw = [this](Platform::Surface& g) {
    if (Plot) DrawCube(g);
  };
  BubbleCanvas->Draw = [this](Platform::Surface& g) {
    if (Plot) DrawBubbles(g);
  };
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
    Plot3DCanvas->Redraw();
  };
  Plot3DCanvas->MouseUp = [this](double x, double y) {
    const bool turned = Turning;
    Turning = false;
    // A click leaves the angles: the canvas selects.
    if (x != Drag.SX || y != Drag.SY) {
      View.Theta += (x - Drag.SX) / kPixelsPerRadian;
      View.Phi += (y - Drag.SY) / kPixelsPerRadian;
    }
    if (turned) Plot3DCanvas->Redraw();  // every point again, at rest
  };
  BubbleCanvas->MouseDrag = [this](double x, double y) {
    Drag.Follow(x, y, 100);
    BubbleCanvas->Redraw();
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
  if (TabShown() == TrivariateTab::Scatter) {
    Plot3DCanvas->Redraw();
  } else {
    BubbleCanvas->Redraw();
  }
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
  const bool samePoints = !fresh && SameSettingsForData(s, result_.Shown);
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    if (!samePoints) {
      result_ = TrivariatePlots::Compute(*DataSet, s);
      pointsValid_ = true;
    } else if (result_.Shown.Fit != s.Fit) {
      result_ = TrivariatePlots::Refit(std::move(result_), s);
    } else {
      result_.Shown = s;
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
  } else if (stale || !SameSettingsForData(s, result_.Shown)) {
    StartWork(s, nullptr);
  } else if (result_.Shown.Fit != s.Fit) {
    StartWork(s, std::make_shared<TrivariateResult>(std::move(result_)));
  } else {
    result_.Shown = s;
  }
}

void Plot3DWindow::StartWork(const TrivariateSettings& s, std::shared_ptr<TrivariateResult> kept) {
  working_ = s;
  pointsValid_ = true;
  if (!kept) readVersion_ = DataSet->DataBox().Version();
  // Till the result comes the plot is empty, rather than that of other
  // choices.
  result_ = TrivariateResult();
  result_.Shown = s;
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
  result_ = std::move(r);
  result_.Shown = working_;
  TakeSurface();
  DrawPlot();
}

void Plot3DWindow::TakeSurface() {
  const TrivariateResult& r = result_;
  if (r.Fitted && r.Surface.Solved) {
    Response = r.Surface.Response;
    ScatterDensity = r.Surface.Cells;
  }
}

void Plot3DWindow::FinishWork() {
  if (!work_.Running()) return;
  // Its end redraws the canvas shown at once: the picture copied or saved
  // is that of the result shown.
  work_.Finish();
}

void Plot3DWindow::EditCopy() {
  FinishWork();
  PlotWindow::EditCopy();
}

void Plot3DWindow::FileSave() {
  FinishWork();
  PlotWindow::FileSave();
}

// ---------------------------------------------------------------------------
// Scatter tab

void Plot3DWindow::Line3D(double x1, double y1, double z1, double x2, double y2, double z2) {
  ScreenPoint a = View.ScreenCoords(x1, y1, z1), b = View.ScreenCoords(x2, y2, z2);
  Plot->DrawLine(a.Column, a.Row, b.Column, b.Row);
}

void Plot3DWindow::DrawPoint(double x, double y, double z) {
  ScreenPoint c = View.ScreenCoords(x, y, z);
  Plot->ColourPoint(std::trunc(c.Column), std::trunc(c.Row));
}

void Plot3DWindow::DrawCube(Platform::Surface& g) {
  if (!DataSet || !AllowPlot || !Plot) return;
  const TrivariateResult& r = result_;
  const TrivariateSettings& s = r.Shown;
  Plot->Clear();
  const double w = Plot->SurfaceWidth(), hgt = Plot->SurfaceHeight();
  View.CX = w / 2;
  View.CY = hgt / 2;
  View.Magnification = 20 * std::min(w, hgt);
  Plot->SetColour(kBlack);
  const TrivariatePoints& p = r.Points;
  const Integer n = p.Count();
  if (n < 1) {
    ShowPlot(g);
    return;
  }
  if (s.Box) {
    Plot->SetColour({200, 200, 200});
    static const double edges[9][6] = {{1, 1, 1, -1, 1, 1},   {-1, 1, 1, -1, 1, -1}, {-1, 1, 1, -1, -1, 1},
                                       {1, 1, 1, 1, -1, 1},   {1, -1, 1, -1, -1, 1}, {1, -1, 1, 1, -1, -1},
                                       {1, 1, 1, 1, 1, -1},   {1, 1, -1, -1, 1, -1}, {1, 1, -1, 1, -1, -1}};
    for (const auto& e : edges) Line3D(e[0], e[1], e[2], e[3], e[4], e[5]);
    Plot->SetColour(kBlack);
  }
  DrawAxes(r, Plot->TextHeight());

  const double xmin = r.Xmin, xmax = r.Xmax, ymin = r.Ymin, ymax = r.Ymax;
  const double zmin = r.Zmin, zmax = r.Zmax;
  auto at = [&](Integer i) {
    const auto k = static_cast<std::size_t>(i);
    return std::array<double, 3>{CubeCoordinate(p.X[k], xmin, xmax), CubeCoordinate(p.Y[k], ymin, ymax),
                                 CubeCoordinate(p.Z[k], zmin, zmax)};
  };
  const Integer step = Turning && n > kPointsWhileTurning ? (n + kPointsWhileTurning - 1) / kPointsWhileTurning : 1;
  if (s.XIsObservation) {
    Plot->SetColour(Graphs::Lighten(kBlack));
    for (Integer i = 1; i <= n - 1; i += step) {
      auto a = at(i), b = at(std::min(i + step, n));
      Line3D(a[0], a[1], a[2], b[0], b[1], b[2]);
    }
  }
  Plot->Opacity = 80;
  for (Integer i = 1; i <= n; i += step) {
    Plot->CurrentObservation = p.Map[static_cast<std::size_t>(i)];
    auto a = at(i);
    DrawPoint(a[0], a[1], a[2]);
  }
  Plot->Opacity = 100;
  if (r.Fitted) {
    const SurfaceGrid& grid = r.Surface;
    Plot->SetColour(Graphs::Lighten(kBlack));
    if (grid.Solved) {
      DrawMesh(grid, zmin, zmax);
    } else {
      Plot->DrawStringCenter(Matrix::CouldNotSolveMessage, static_cast<Integer>(w / 2), 0);
    }
  }
  DrawTitles(r, Plot->TextHeight());
  ShowPlot(g);
}

void Plot3DWindow::DrawMesh(const SurfaceGrid& grid, double zmin, double zmax) {
  const Integer rows = grid.Cells.Rows(), columns = grid.Cells.Columns();
  auto c = [&](Integer i, Integer j) { return CubeCoordinate(grid.Cells(i, j), zmin, zmax); };
  auto inside = [](double v) { return std::fabs(v) <= 1; };  // false for NaN
  auto place = [](Integer step, Integer steps) { return 2 * static_cast<double>(step) / static_cast<double>(steps) - 1; };
  for (Integer i = 0; i <= rows; ++i) {
    const double y = place(i, rows);
    for (Integer j = 0; j < columns; ++j) {
      if (inside(c(i, j)) && inside(c(i, j + 1))) Line3D(place(j, columns), y, c(i, j), place(j + 1, columns), y, c(i, j + 1));
    }
  }
  for (Integer j = 0; j <= columns; ++j) {
    const double x = place(j, columns);
    for (Integer i = 0; i < rows; ++i) {
      if (inside(c(i, j)) && inside(c(i + 1, j))) Line3D(x, place(i, rows), c(i, j), x, place(i + 1, rows), c(i + 1, j));
    }
  }
}

void Plot3DWindow::DrawAxes(const TrivariateResult& r, double h) {
  const TrivariateSettings& s = r.Shown;
  // Each axis's range is the result's, worked out once with the points.
  struct Axis {
    double min, max;
    double end[3];
  };
  const Axis axes[3] = {{r.Xmin, r.Xmax, {1, -1, -1}}, {r.Ymin, r.Ymax, {-1, 1, -1}}, {r.Zmin, r.Zmax, {-1, -1, 1}}};
  for (int a = 0; a < 3; ++a) {
    const Axis& axis = axes[a];
    Plot->SetColour(kBlack);
    ScreenPoint o = View.ScreenCoords(-1, -1, -1), e = View.ScreenCoords(axis.end[0], axis.end[1], axis.end[2]);
    Plot->DrawLine(o.Column, o.Row, e.Column, e.Row);
    const double min = axis.min, max = axis.max;
    // No tick marks over an empty range: the variable stands at the middle.
    if (!s.Ticks || !(max > min)) continue;
    std::vector<double> ticks;
    std::vector<String> labels;
    Numerics::Axes(min, max, ticks, labels, 100);
    for (std::size_t i = 0; i < ticks.size() && i < labels.size(); ++i) {
      const double u = CubeCoordinate(ticks[i], min, max);
      ScreenPoint foot, tip;
      if (a == 0) {
        foot = View.ScreenCoords(u, -1, -1);
        tip = View.ScreenCoords(u, -1.05, -1);
      } else if (a == 1) {
        foot = View.ScreenCoords(-1, u, -1);
        tip = View.ScreenCoords(-1.05, u, -1);
      } else {
        foot = View.ScreenCoords(-1, -1, u);
        tip = View.ScreenCoords(-1.05, -1.05, u);
      }
      Plot->DrawLine(foot.Column, foot.Row, tip.Column, tip.Row);
      if (a == 1) {
        Plot->DrawStringRightBottom(labels[i], tip.Column - 2, tip.Row + h / 2);
      } else {
        Plot->DrawStringLeftBottom(labels[i], tip.Column + 2, tip.Row + h / 2);
      }
    }
  }
}

void Plot3DWindow::DrawTitles(const TrivariateResult& r, double h) {
  const TrivariateSettings& s = r.Shown;
  // Each title's anchor by its axis's end: the x and z titles centred on a
  // whole pixel, the y title ending at its point. A turn can bring two ends
  // together on the screen; a title that would then cover one placed before
  // it moves up or down until it is clear (TitleShift), or is left out.
  struct Title {
    String text;
    double x = 0, y = 0;
    bool centred = true;
    std::optional<double> shift;  // none: left out
    TextBox box;                  // where it is drawn
  };
  Title titles[3];
  {
    ScreenPoint e = View.ScreenCoords(1, -1, -1);
    titles[0] = {AxisTransforms::Label(s.XVariable, s.XTransform), std::trunc(e.Column), std::trunc(e.Row), true, {}, {}};
    ScreenPoint y = View.ScreenCoords(-1, 1.1, -1.1);
    titles[1] = {AxisTransforms::Label(s.YVariable, s.YTransform), y.Column, y.Row, false, {}, {}};
    ScreenPoint z = View.ScreenCoords(-1, -1, 1.1);
    titles[2] = {AxisTransforms::Label(s.ZVariable, s.ZTransform), std::trunc(z.Column), std::trunc(z.Row - h), true, {}, {}};
  }
  std::vector<TextBox> taken;
  for (Title& t : titles) {
    const TextBox box = t.centred ? Plot->CenterStringBox(t.text, Platform::TruncToInteger(t.x), Platform::TruncToInteger(t.y))
                                  : Plot->RightStringBox(t.text, t.x, t.y);
    t.shift = TitleShift(box, taken, Plot->SurfaceHeight());
    if (!t.shift) continue;
    t.box = {box.Left, box.Top + *t.shift, box.Right, box.Bottom + *t.shift};
    taken.push_back(t.box);
  }
  // The titles and their boxes are no observation's marks.
  Plot->CurrentObservation = 0;
  for (const Title& t : titles) {
    if (!t.shift) continue;
    // Over black dots a bare title is hard to read: each stands on a light
    // box a little larger than its text.
    Plot->Opacity = 100;
    Plot->SetColour(kTitleBox);
    Plot->FillRect(t.box.Left - 2, t.box.Top - 1, t.box.Right - t.box.Left + 4, t.box.Bottom - t.box.Top + 2);
    Plot->SetColour(kBlack);
    if (t.centred) {
      Plot->DrawStringCenter(t.text, Platform::TruncToInteger(t.x), Platform::TruncToInteger(t.y + *t.shift));
    } else {
      Plot->DrawStringRight(t.text, t.x, t.y + *t.shift);
    }
  }
}

// ---------------------------------------------------------------------------
// Bubble tab

void Plot3DWindow::DrawBubbles(Platform::Surface& g) {
  if (!DataSet || !AllowPlot || !Plot) return;
  const TrivariateResult& result = result_;
  const TrivariateSettings& s = result.Shown;
  const TrivariatePoints& p = result.Points;
  Plot->Clear();
  const Integer n = p.Count();
  if (n < 1) {
    Plot->Opacity = 100;
    ShowPlot(g);
    return;
  }
  const double r = 2 + 20 * Drag.XSlider;
  const bool bubble = s.Shape == BubbleShape::Bubble;
  // The ranges leave room for the largest mark at the scale drawn (the
  // bubble of the largest z; or a needle, which points left, up or right,
  // and below it only the dot), so that no mark at the edge of the data is
  // cut by the canvas or lies over an axis. One pixel more holds the
  // outline and the whole-pixel centre.
  const double margin = std::ceil(bubble ? 2 + r : std::max(2.0, 1.5 * r)) + 1;
  const double belowMargin = bubble ? margin : 3;
  Plot->Xmin = result.Xmin;
  Plot->Xmax = result.Xmax;
  Plot->Ymin = result.Ymin;
  Plot->Ymax = result.Ymax;
  PadRange(Plot->Ymin, Plot->Ymax, belowMargin, margin, static_cast<double>(Plot->Height()));
  Plot->VerticalAxis(AxisTransforms::Label(s.YVariable, s.YTransform));
  // The vertical axis has set Left for its labels: the width is known now.
  PadRange(Plot->Xmin, Plot->Xmax, margin, margin, static_cast<double>(Plot->Width()));
  Plot->HorizontalAxis(AxisTransforms::Label(s.XVariable, s.XTransform));
  const double zmin = result.Zmin, zmax = result.Zmax;
  for (Integer i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const double px = std::trunc(Plot->XTransform(p.X[k]));
    const double py = std::trunc(Plot->YTransform(p.Y[k]));
    // A constant z gives every mark the middle of the scale.
    const double sz = zmax > zmin ? (p.Z[k] - zmin) / (zmax - zmin) : 0.5;
    Plot->CurrentObservation = p.Map[k];
    Plot->SetObservationColour();
    if (bubble) {
      Plot->Opacity = 20;
      // The radius to an eighth of a pixel, finer than a screen shows: the
      // canvas draws each size of disc once and copies it, and a hundred
      // thousand distinct sizes would each be drawn afresh.
      const double radius = 2 + std::round(8 * r * std::sqrt(sz)) / 8;
      Plot->DrawOval(px, py, radius, radius);
    } else {
      Plot->FillCircle(px, py, 2);
      Plot->DrawLine(px, py, px + 1.5 * r * std::cos(kPi * (1 - sz)), py - 1.5 * r * std::sin(kPi * sz));
    }
    Plot->SX.push_back(static_cast<Integer>(px));
    Plot->SY.push_back(static_cast<Integer>(py));
    Plot->SObs.push_back(p.Map[k]);
  }
  Plot->Opacity = 100;
  ShowPlot(g);
}
