#include "plots/twosamplewindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/kde.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/random.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/categoricalcolours.h"

namespace {

using Platform::At;
using Platform::TruncToInteger;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

using CategoricalColours::Colouring;

// Moves the numbers that part works out from one result into another of
// the same values.
void TakePart(void (*part)(TwoSampleResult&, const TwoSampleSettings&), TwoSampleResult& from, TwoSampleResult& into) {
  if (part == TwoSamplePlots::ComputeBars) {
    into.Bins = from.Bins;
    into.BinWidth = from.BinWidth;
    for (int side = 0; side < 2; ++side) into.Bars[side] = std::move(from.Bars[side]);
    into.MostInBar = from.MostInBar;
    return;
  }
  into.Spread = from.Spread;
  into.Bandwidth = from.Bandwidth;
  into.GridLow = from.GridLow;
  into.GridStep = from.GridStep;
  into.DensityLow = from.DensityLow;
  into.DensityHigh = from.DensityHigh;
  for (int side = 0; side < 2; ++side) into.Filled[side] = std::move(from.Filled[side]);
  into.MostDensity = from.MostDensity;
}

}  // namespace

QQWindow::QQWindow(DataWindow& data) : PlotWindow(data, SwapAxes) {}

void QQWindow::BuildForm() {
  SetTitle("Two-Sample Plots");
  SetSize(500, 600);
  SetMinimumSize(400, 500);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void QQWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  const Anchors all = kAllEdges;
  const PixelRect plot{30, 106, 440, 440};
  AddControls(*this, {
      {"PlotPanel", K::Tabs, "Q-Q|Histogram|Density|Rank|Quennet", {12, 69, 476, 515}, all, {}, false, {}, false,
       "Drag up/down to change number of bins"},
      {"Matrix", K::Canvas, "", plot, all, {}, false, "Q-Q", false, "Number keys to change point size", MakePlotCanvas},
      {"RankCanvas", K::Canvas, "", plot, all, {}, false, "Rank", false, "", MakePlotCanvas},
      {"StaticText4", K::Label, "Smirnov Test Level:", {218, 556, 131, 20}, kBottomRight, right, true, "Rank"},
      {"SmirnovMenu", K::Menu, "None|0.10|0.05|0.01", {362, 556, 108, 20}, kBottomRight, {}, true, "Rank", false,
       "Line outside of Smirnov range suggests evidence of a difference"},
      {"HistogramCanvas", K::Canvas, "", plot, all, {}, false, "Histogram", false, "Drag up/down to change bins",
       MakePlotCanvas},
      {"BinsText", K::Label, "0", {30, 556, 136, 20}, kBottomLeft, {}, false, "Histogram"},
      {"DensityCanvas", K::Canvas, "", plot, all, {}, false, "Density", false, "Drag up/down to change bandwidth",
       MakePlotCanvas},
      {"KernelText", K::Label, "Kernel:", {295, 556, 55, 20}, kBottomRight, right, true, "Density"},
      {"KernelMenu", K::Menu, "Uniform|Triangle|Epanechnikov|Biweight|Triweight|Gaussian|Cosine",
       {362, 556, 108, 20}, kBottomRight, {}, true, "Density"},
      {"QuennetCanvas", K::Canvas, "", plot, all, {}, false, "Quennet", false,
       "Resize window to regenerate this random plot", MakePlotCanvas},
      {"MultiplierText", K::Label, "Label:", {30, 556, 144, 20}, kBottomLeft, {}, true, "Quennet", true},
      {"ShapeMenu", K::Menu, "Circle|Square", {362, 556, 108, 20}, kBottomRight, {}, true, "Quennet"},
      {"StaticText8", K::Label, "Shape:", {250, 557, 100, 20}, kBottomRight, right, true, "Quennet"},
      {"BandwidthText", K::Label, "0", {30, 548, 160, 34}, kBottomLeft, {}, true, "Density"},
      {"MsgText", K::Label, "Untitled", {54, 551, 150, 29}, kBottomLeft, {}, true, "Density", true},
      {"VariableMenu", K::Menu, "", {75, 7, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Variable:", {7, 7, 61, 20}, kTopLeft, right},
      {"GroupMenu", K::Menu, "", {75, 37, 140, 20}, kTopLeft},
      {"StaticText5", K::Label, "Group:", {7, 37, 61, 20}, kTopLeft, right},
      {"StaticText2", K::Label, "X:", {327, 7, 47, 20}, kTopRight, right},
      {"StaticText3", K::Label, "Y:", {327, 37, 47, 20}, kTopRight, right},
      {"YMenu", K::Menu, "", {380, 37, 108, 20}, kTopRight},
      {"XMenu", K::Menu, "", {380, 7, 108, 20}, kTopRight},
  });
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  Matrix = Built<PlotCanvas>(*this, "Matrix");
  RankCanvas = Built<PlotCanvas>(*this, "RankCanvas");
  HistogramCanvas = Built<PlotCanvas>(*this, "HistogramCanvas");
  DensityCanvas = Built<PlotCanvas>(*this, "DensityCanvas");
  QuennetCanvas = Built<PlotCanvas>(*this, "QuennetCanvas");
  for (PlotCanvas* c : {Matrix, RankCanvas, HistogramCanvas, DensityCanvas, QuennetCanvas})
    c->Click = [](double, double) {};
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  SmirnovMenu = Built<ChoiceMenu>(*this, "SmirnovMenu");
  BinsText = Built<TextLabel>(*this, "BinsText");
  KernelText = Built<TextLabel>(*this, "KernelText");
  KernelMenu = Built<ChoiceMenu>(*this, "KernelMenu");
  MultiplierText = Built<TextLabel>(*this, "MultiplierText");
  ShapeMenu = Built<ChoiceMenu>(*this, "ShapeMenu");
  StaticText8 = Built<TextLabel>(*this, "StaticText8");
  BandwidthText = Built<TextLabel>(*this, "BandwidthText");
  MsgText = Built<TextLabel>(*this, "MsgText");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  GroupMenu = Built<ChoiceMenu>(*this, "GroupMenu");
  StaticText5 = Built<TextLabel>(*this, "StaticText5");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  StaticText3 = Built<TextLabel>(*this, "StaticText3");
  YMenu = Built<ChoiceMenu>(*this, "YMenu");
  XMenu = Built<ChoiceMenu>(*this, "XMenu");
  MsgText->SetFont(FontRole::SmallSystem, 0, true);
  SmirnovMenu->SetSelectedIndex(2);
  KernelMenu->SetSelectedIndex(5);

  // Each canvas shows its picture as last drawn (Redraw).
  Matrix->Draw = [this](Surface& g) { DrawQQ(g); };
  RankCanvas->Draw = [this](Surface& g) { DrawRanked(g); };
  HistogramCanvas->Draw = [this](Surface& g) { DrawHistogram(g); };
  DensityCanvas->Draw = [this](Surface& g) { DrawKernel(g); };
  QuennetCanvas->Draw = [this](Surface& g) { DrawQuennet(g); };
  PlotPanel->OnChange = [this](const String& caption) {
    if (TwoSamplePlots::TabFromText(caption) == TwoSampleTab::Histogram) HistogramShown();
    // A layout searched for a tab no longer shown is no more.
    if (quennet_.Running() && TwoSamplePlots::TabFromText(caption) != TwoSampleTab::Quennet) {
      quennet_.Stop();
      ShowAtWork();
    }
    Redraw();
  };
  SmirnovMenu->OnChange = [this] { UpdateWindow(); };
  KernelMenu->OnChange = [this] {
    RecomputePart(TwoSamplePlots::ComputeDensity);
    ShowTexts();
    DensityCanvas->Redraw();
  };
  ShapeMenu->OnChange = [this] {
    shown_ = Settings();
    QuennetCanvas->Redraw();
  };
  DragGesture(*HistogramCanvas, BinSlider, OldBinSlider, 10, 1, 30,
              [this] { RecomputePart(TwoSamplePlots::ComputeBars); });
  DragGesture(*DensityCanvas, Bandwidth, OldBandwidth, 5, 4, 150,
              [this] { RecomputePart(TwoSamplePlots::ComputeDensity); });
  // A press (not a contextual one, which pops up the colour menu) is
  // followed to its release, where the observations under the pointer are
  // selected.
  QuennetCanvas->MouseDown = [](const PointerEvent&) { return true; };
  QuennetCanvas->MouseUp = [this](double x, double y) { SelectNear(x, y, 6); };
  VariableMenu->OnChange = [this] { UpdateWindow(); };
  GroupMenu->OnChange = [this] {
    ShowValues();
    UpdateWindow();
  };
  XMenu->OnChange = [this] { UpdateWindow(); };
  YMenu->OnChange = [this] { UpdateWindow(); };
}

// A vertical drag changes the value by the pixels moved over the divisor
// (up adds), within low and high, always from its value at the press.
void QQWindow::DragGesture(PlotCanvas& canvas, double& value, double& old, double divisor, double low,
                           double high, std::function<void()> changed) {
  canvas.MouseDown = [this, &value, &old](const Platform::PointerEvent& e) {
    SX = TruncToInteger(e.X);
    SY = TruncToInteger(e.Y);
    old = value;
    return true;
  };
  auto follow = [this, &value, &old, &canvas, divisor, low, high, changed](double y) {
    value = std::clamp(old - (y - static_cast<double>(SY)) / divisor, low, high);
    changed();
    ShowTexts();
    canvas.Redraw();
  };
  canvas.MouseDrag = [this, follow](double x, double y) {
    if (x == static_cast<double>(SX) && y == static_cast<double>(SY)) return;
    follow(y);
  };
  canvas.MouseUp = [follow](double, double y) { follow(y); };
}

void QQWindow::OnOpened() {
  if (!MakePlot(*Matrix, "Insufficient memory for quantile-quantile plot.")) {
    Close();
    return;
  }
  BinSlider = -1;
  Bandwidth = 10;
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  for (const String& name : DataSet->NonIndexMenuItems()) GroupMenu->AddRow(name);
  GroupMenu->SetSelectedIndex(0);
  EasterEgg.clear();
  Redraw();
}

void QQWindow::Redraw() {
  for (PlotCanvas* c : {DensityCanvas, HistogramCanvas, Matrix, RankCanvas, QuennetCanvas}) {
    if (c) c->Redraw();
  }
}

void QQWindow::ShowValues(bool keep) {
  const String x = XMenu->Text(), y = YMenu->Text();
  XMenu->RemoveAllRows();
  YMenu->RemoveAllRows();
  const Integer v = DataSet->CategoricalID(GroupMenu->Text());
  std::vector<String> levels(1);
  if (v > 0) DataSet->Names(v, levels);
  for (Integer k = 1; k <= UpperBound(levels); ++k) {
    XMenu->AddRow(At(levels, k));
    YMenu->AddRow(At(levels, k));
  }
  auto rowOf = [&levels](const String& text, Integer fallback) {
    for (Integer k = 1; k <= UpperBound(levels); ++k) {
      if (At(levels, k) == text) return k - 1;
    }
    return fallback;
  };
  const Integer second = UpperBound(levels) > 1 ? 1 : 0;
  XMenu->SetSelectedIndex(keep ? rowOf(x, 0) : 0);
  YMenu->SetSelectedIndex(keep ? rowOf(y, second) : second);
}

void QQWindow::UpdateWindow() {
  if (DataSet && VariableMenu) Recompute();
  Redraw();
}

void QQWindow::Recompute() {
  shown_ = Settings();
  part_.Stop();
  quennet_.Stop();
  ++results_;
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    Result = TwoSamplePlots::Compute(*DataSet, shown_, Smirnov);
    if (ShownTab() == TwoSampleTab::Histogram) HistogramShown();
    ShowTexts();
    return;
  }
  // The two variables and the colours are copied a part at each turn of
  // the event loop, from the next one on, once for the changes made till
  // then, and worked on beside.
  // Till the result comes the tabs show no plot, rather than one of other
  // choices. The last result is given up beside.
  LetGoOfResult();
  ShowTexts();
  work_.Start(std::make_shared<TwoSamplePlots::ComputeInput>(*DataSet, shown_, Smirnov), false);
}

void QQWindow::LetGoOfResult() {
  const auto values = static_cast<Integer>(Result.Values ? Result.Values->All.size() : 0);
  BesideWork::LetGo(std::exchange(Result, TwoSampleResult()), values);
}

void QQWindow::LetGoOfResults() {
  PlotWindow::LetGoOfResults();
  LetGoOfResult();
}

void QQWindow::ShowResult(TwoSampleResult& result) {
  part_.Stop();
  quennet_.Stop();
  ++results_;
  ShowAtWork();
  Result = std::move(result);
  if (ShownTab() == TwoSampleTab::Histogram) HistogramShown();
  ShowTexts();
  Redraw();
}

void QQWindow::RecomputePart(void (*part)(TwoSampleResult&, const TwoSampleSettings&)) {
  if (work_.Running()) return Recompute();
  shown_ = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    part_.Stop();
    return part(Result, shown_);
  }
  // On a large data set the part is worked out beside, on a result that
  // shares the values of the one shown; the plot shows the numbers before
  // the drag till the new ones come.
  TwoSampleResult input;
  input.Chosen = Result.Chosen;
  input.Values = Result.Values;
  input.Colour = Result.Colour;
  part_.Start<TwoSampleResult>(
      [input = std::move(input), part, s = shown_](const std::atomic<bool>&) mutable {
        part(input, s);
        return std::move(input);
      },
      [this, part, values = Result.Values](TwoSampleResult& r) {
        ShowAtWork();
        // A new result stops the part's work: this is of the values shown.
        if (Result.Values != values) return;
        TakePart(part, r, Result);
        ShowTexts();
        (part == TwoSamplePlots::ComputeBars ? HistogramCanvas : DensityCanvas)->Redraw();
      });
}

void QQWindow::FinishWork() {
  work_.Finish();
  part_.Finish();
  quennet_.Finish();
  draw_.Finish();
}

void QQWindow::EditCopy() {
  FinishWork();
  PlotWindow::EditCopy();
}

void QQWindow::FileSave() {
  FinishWork();
  PlotWindow::FileSave();
}

// The first histogram shown fixes the bins a drag starts from.
void QQWindow::HistogramShown() {
  if (BinSlider < 0 && UpperBound(Result.Values->All) >= 1) BinSlider = static_cast<double>(Result.Bins);
}

void QQWindow::ShowTexts() {
  if (Result.Bins > 0) BinsText->SetText("Bins = " + Platform::NumberText(static_cast<double>(Result.Bins)));
  if (UpperBound(Result.Values->All) >= 1)
    BandwidthText->SetText(
        KernelDensityEstimation::SpreadText(DensityKernels::Name(shown_.Kernel), Result.Spread));
  MsgText->SetText(Result.Colour.Kind == Colouring::Continuous ? "Density shading is not available" : "");
}

void QQWindow::EditSwapAxes() {
  const Integer a = XMenu->SelectedIndex();
  XMenu->SetSelectedIndex(YMenu->SelectedIndex());
  YMenu->SetSelectedIndex(a);
}

bool QQWindow::OnKey(const Platform::KeyPress& key) {
  if (key.Text.empty()) return false;
  if (Plot && PointSizeKey(key)) {
    Matrix->Redraw();
    return true;
  }
  if (ShownTab() == TwoSampleTab::Quennet) {
    if (EasterEgg.size() >= 7) EasterEgg.erase(0, EasterEgg.size() - 6);
    EasterEgg += key.Text.substr(0, 1);
    if (Platform::SameText(EasterEgg, "blmecxw")) Platform::ShowAlert("Blmecxw really likes these plots.");
  }
  return false;
}

TwoSampleTab QQWindow::ShownTab() const { return TwoSamplePlots::TabFromText(PlotPanel->ShownCaption()); }

TwoSampleSettings QQWindow::Settings() const {
  Platform::NotInPaint("QQWindow::Settings");
  TwoSampleSettings s;
  s.Variable = VariableMenu->Text();
  s.Group = GroupMenu->Text();
  s.XLevel = XMenu->Text();
  s.YLevel = YMenu->Text();
  s.Smirnov = TwoSamplePlots::SmirnovFromText(SmirnovMenu->Text());
  s.Kernel = DensityKernels::FromText(KernelMenu->Text());
  s.Squares = TwoSamplePlots::SquaresFromText(ShapeMenu->Text());
  s.Bins = BinSlider;
  s.Bandwidth = Bandwidth;
  return s;
}


// ---------------------------------------------------------------------------
// Drawing: each tab draws the last result, from an empty picture.

// The level names under the two halves of a back-to-back plot.
void QQWindow::LevelLabels(bool xOnRight) {
  PlotClass& p = *Plot;
  p.SetColour(kBlack);
  const Integer right = TruncToInteger(p.Left + 3.0 * p.Width() / 4), left = TruncToInteger(p.Left + p.Width() / 4.0);
  p.DrawStringCenter(xOnRight ? shown_.XLevel : shown_.YLevel, right, p.Bottom + 13);
  p.DrawStringCenter(xOnRight ? shown_.YLevel : shown_.XLevel, left, p.Bottom + 13);
}

PlotClass* QQWindow::StartDrawing(Platform::Surface& g, bool frame, bool drawable) {
  if (!Plot || !DataSet) return nullptr;
  // A picture under way beside is of the plot's last shapes: no more.
  if (draw_.Running()) {
    draw_.Stop();
    ShowAtWork();
  }
  ++drawing_;
  rasterised_ = nullptr;
  Plot->Clear();
  Plot->CurrentObservation = 0;
  Plot->Frame = frame;
  // The tabs share the plot: a translucent fill of the last tab drawn
  // leaves the lines of this one opaque.
  Plot->Opacity = 100;
  if (drawable) return Plot.get();
  ShowPlot(g);
  return nullptr;
}

void QQWindow::DiagonalAxes() {
  PlotClass& p = *Plot;
  p.VerticalAxis(shown_.Variable + " - " + shown_.YLevel);
  p.HorizontalAxis(shown_.Variable + " - " + shown_.XLevel);
  p.SetColour(Graphs::VeryLight(kBlack));
  p.DrawClipLine(p.Xmin, p.Ymin, p.Xmax, p.Ymax);
  p.SetColour(kBlack);
}

bool QQWindow::ShowRasterised(Platform::Surface& g, const PlotCanvas& canvas) {
  if (rasterised_ != &canvas || !Plot) return false;
  // Once: the next drawing of the canvas draws anew.
  rasterised_ = nullptr;
  g.DrawRaster(Plot->Buffer, 0, 0);
  return true;
}

void QQWindow::ShowLargePlot(Platform::Surface& g, PlotCanvas& canvas, std::function<void(PlotClass&)> shapes) {
  if (!BesideWork::WorkedBeside(*DataSet)) {
    shapes(*Plot);
    return ShowPlot(g);
  }
  // The plot, its axes drawn, is lent to the work, which adds the shapes
  // and makes their picture; meanwhile the window draws on a plot of the
  // same settings, whose empty picture the canvas shows, and the plot lent
  // takes its place when it comes back.
  auto lent = std::make_shared<PlotClass>(std::move(*Plot));
  *Plot = std::move(*PlotClass::Like(*lent, *lent->TargetCanvas));
  Plot->Clear();
  g.DrawRaster(Plot->Buffer, 0, 0);
  const Integer drawing = drawing_;
  draw_.Start<bool>(
      [lent, shapes = std::move(shapes)](const std::atomic<bool>&) {
        PlotClass& p = *lent;
        shapes(p);
        Platform::Surface surface = p.Buffer.OpenSurface();
        surface.DrawVector(*p.Vectors, 0, 0);
        return true;
      },
      [this, lent, drawing, &canvas](bool&) {
        ShowAtWork();
        if (drawing != drawing_ || !Plot) return;
        *Plot = std::move(*lent);
        rasterised_ = &canvas;
        canvas.Redraw();
      });
}

void QQWindow::DrawQQ(Platform::Surface& g) {
  if (ShowRasterised(g, *Matrix)) return;
  const TwoSampleResult& r = Result;
  PlotClass* plot = StartDrawing(g, true, r.Chosen && UpperBound(r.Values->All) >= 1);
  if (!plot) return;
  PlotClass& p = *plot;
  p.Xmin = p.Ymin = r.Values->Low;
  p.Xmax = p.Ymax = r.Values->High;
  if (r.Pairs->empty()) return ShowPlot(g);
  DiagonalAxes();
  // The pairs are split where the shapes are made (beside, for a large
  // plot), so the main thread does not go through millions of them.
  ShowLargePlot(g, *Matrix, [pairs = r.Pairs](PlotClass& q) {
    std::vector<double> x(1, 0.0), y(1, 0.0);
    x.reserve(pairs->size() + 1);
    y.reserve(pairs->size() + 1);
    for (const auto& [qx, qy] : *pairs) {
      x.push_back(qx);
      y.push_back(qy);
    }
    // In runs: a shape each, made one by one, held a large Q-Q plot for seconds.
    q.DrawClipLines(x, y);
    if (q.PointSize > 0) q.DrawPoints(x, y, 0);
  });
}

void QQWindow::DrawRanked(Platform::Surface& g) {
  if (ShowRasterised(g, *RankCanvas)) return;
  const TwoSampleResult& r = Result;
  PlotClass* plot = StartDrawing(g, true, r.Chosen && !r.Path->empty());
  if (!plot) return;
  PlotClass& p = *plot;
  const Integer nx = UpperBound(r.X), ny = UpperBound(r.Y);
  p.Xmin = 0;
  p.Xmax = static_cast<double>(nx);
  p.Ymin = 0;
  p.Ymax = static_cast<double>(ny);
  DiagonalAxes();
  if (r.Band >= 0) {
    const double d = r.Band;
    const double fx = static_cast<double>(nx), fy = static_cast<double>(ny);
    const double corners[][2] = {{0, d * fy}, {(1 - d) * fx, fy}, {fx, fy}, {fx, (1 - d) * fy}, {d * fx, 0}, {0, 0}};
    std::vector<double> outline(1, 0.0);
    for (const auto& corner : corners) {
      outline.push_back(p.XTransform(corner[0]));
      outline.push_back(p.YTransform(corner[1]));
    }
    p.SetColour(Graphs::VeryLight(kBlack));
    p.FillPolygon(outline);
  }
  p.SetColour(kBlack);
  ShowLargePlot(g, *RankCanvas, [path = r.Path](PlotClass& q) {
    std::vector<double> x(1, 0.0), y(1, 0.0);
    x.reserve(path->size() + 1);
    y.reserve(path->size() + 1);
    for (const auto& [i, j] : *path) {
      x.push_back(static_cast<double>(i));
      y.push_back(static_cast<double>(j));
    }
    q.DrawClipLines(x, y);
  });
}

void QQWindow::DrawHistogram(Platform::Surface& g) {
  const TwoSampleResult& r = Result;
  PlotClass* plot = StartDrawing(g, false, UpperBound(r.Values->All) >= 1);
  if (!plot) return;
  PlotClass& p = *plot;
  p.Ymin = r.Values->Low;
  p.Ymax = r.Values->High;
  p.VerticalAxis(shown_.Variable);
  if (r.MostInBar == 0) return ShowPlot(g);
  const double W = p.Width(), H = p.Height();
  const double centre = p.Left + W / 2, unit = (W / 2 - 5) / static_cast<double>(r.MostInBar);
  const double height = H / static_cast<double>(r.Bins);
  p.Opacity = 80;
  for (int side = 0; side < 2; ++side) {
    const double sign = side == 0 ? 1 : -1, x0 = centre + 2 * sign;
    for (Integer bin = 1; bin <= r.Bins; ++bin) {
      const TwoSampleResult::Bar& b = At(r.Bars[side], bin);
      if (b.Count < 1) continue;
      const double y0 = p.Bottom - static_cast<double>(bin - 1) * height;
      const double m = static_cast<double>(b.Count);
      if (r.Colour.Kind == Colouring::Continuous) {
        p.SetColour(Graphs::ShadeColour(b.Shade / m));
        p.FillRectBorder(x0, y0, sign * m * unit, -height);
        if (b.Present < b.Count) {
          p.SetColour(Graphs::ShadeColour(-1));
          p.FillRectBorder(x0, y0, sign * static_cast<double>(b.Count - b.Present) * unit, -height);
        }
      } else if (r.Colour.Kind == Colouring::Categorical) {
        // A stack from the centre line outward, by colour level; the
        // observations without one (level 0) first, in black.
        double stacked = 0;
        for (const TwoSampleResult::Run& run : b.Stack) {
          const double count = static_cast<double>(run.Count);
          p.SetColour(Numerics::GroupColour(run.Level));
          p.FillRectBorder(x0 + sign * stacked * unit, y0, sign * count * unit, -height);
          stacked += count;
        }
      } else {
        p.SetColour(kBlack);
        p.FillRect(x0, y0, sign * m * unit, -height);
        continue;
      }
      p.SetColour(kBlack);
      p.DrawRect(x0, y0, sign * m * unit, -height);
    }
  }
  LevelLabels(true);
  ShowPlot(g);
}

void QQWindow::DrawKernel(Platform::Surface& g) {
  const TwoSampleResult& r = Result;
  PlotClass* plot = StartDrawing(g, false, UpperBound(r.Values->All) >= 1);
  if (!plot) return;
  PlotClass& p = *plot;
  p.Ymin = r.DensityLow;
  p.Ymax = r.DensityHigh;
  p.VerticalAxis(shown_.Variable);
  const double W = p.Width(), centre = p.Left + W / 2;
  p.SetColour(kBlack);
  p.DrawLine(centre, p.Top, centre, p.Bottom);
  const double L = r.GridLow, step = r.GridStep;
  if (r.MostDensity > 0) {
    const double f = (W / 2 - 3) / r.MostDensity;
    // Grid point i estimates the density at L + i·step.
    const Integer a = std::max<Integer>(1, static_cast<Integer>(std::ceil((p.Ymin - L) / step)));
    const Integer b = std::min<Integer>(256, static_cast<Integer>(std::floor((p.Ymax - L) / step)));
    const bool layered = r.Colour.Kind == Colouring::Categorical;
    // From the highest layer down, so that each lower layer's band lies
    // over the totals above it; a layer with no values on a side adds no
    // band there.
    std::size_t left[2] = {r.Filled[0].size(), r.Filled[1].size()};
    while ((left[0] > 0 || left[1] > 0) && a <= b) {
      Integer k = 0;
      for (int side = 0; side < 2; ++side)
        if (left[side] > 0) k = std::max(k, r.Filled[side][left[side] - 1].Level);
      p.Opacity = 90;
      p.SetColour(layered ? Numerics::GroupColour(k) : kBlack);
      for (int side = 0; side < 2; ++side) {
        if (left[side] == 0 || r.Filled[side][left[side] - 1].Level != k) continue;
        const std::vector<double>& row = r.Filled[side][--left[side]].Totals;
        const double sign = side == 0 ? 1 : -1, x0 = centre + 2 * sign;
        std::vector<double> points{0.0, x0, p.YTransform(L + static_cast<double>(a) * step)};
        for (Integer i = a; i <= b; ++i) {
          points.push_back(x0 + sign * At(row, i) * f);
          points.push_back(p.YTransform(L + static_cast<double>(i) * step));
        }
        points.push_back(x0);
        points.push_back(p.YTransform(L + static_cast<double>(b) * step));
        p.FillPolygon(points);
      }
      Platform::YieldNow();
    }
  }
  LevelLabels(true);
  ShowPlot(g);
}

bool QQWindow::TakeLayout(const TwoSamplePlots::QuennetFrame& frame, bool squares,
                          TwoSamplePlots::QuennetResult& layout) {
  const LayoutKey key{results_, frame.Left, frame.Top, frame.Right, frame.Bottom, frame.Centre, squares};
  if (!layout_ || !(laidOut_ == key)) return false;
  // Once: the next drawing lays the bubbles out afresh.
  layout = std::move(*layout_);
  layout_.reset();
  return true;
}

void QQWindow::SearchLayoutBeside(const TwoSamplePlots::QuennetFrame& frame, bool squares, double low,
                                  double high) {
  const LayoutKey key{results_, frame.Left, frame.Top, frame.Right, frame.Bottom, frame.Centre, squares};
  layout_.reset();
  // The values are shared, never changed: the window may replace its
  // result meanwhile. The search draws from a generator of its own, seeded
  // from the program's.
  const std::shared_ptr<const std::vector<double>> values = Result.Roots;
  const std::shared_ptr<const std::vector<Integer>> groups = Result.RootGroups;
  const auto seed = static_cast<std::uint64_t>(Platform::UniformDraw() * 18446744073709551615.0);
  quennet_.Start<TwoSamplePlots::QuennetResult>(
      [values, groups, low, high, squares, frame, seed](const std::atomic<bool>&) {
        std::mt19937_64 generator(seed);
        return TwoSamplePlots::SearchQuennet(*values, *groups, low, high, squares, frame, [&generator] {
          return std::generate_canonical<double, 53>(generator);
        });
      },
      [this, key](TwoSamplePlots::QuennetResult& layout) {
        ShowAtWork();
        layout_ = std::move(layout);
        laidOut_ = key;
        QuennetCanvas->Redraw();
      });
}

// The bubbles are packed at random into the canvas as it is now: every
// paint (a resize among them) lays them out afresh from the last result;
// on a large data set the layout is searched beside the window, the canvas
// showing the empty frame till it comes.
void QQWindow::DrawQuennet(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  Plot->Left = 10;
  const TwoSampleResult& r = Result;
  const std::vector<double>& values = *r.Roots;
  const std::vector<Integer>& groups = *r.RootGroups;
  const Integer n = std::min(UpperBound(values), UpperBound(groups));
  PlotClass* plot = StartDrawing(g, false, n >= 1);
  if (!plot) return;
  PlotClass& p = *plot;
  double low = r.RootLow, high = r.RootHigh;
  if (low == high) {
    low *= 0.9;
    high *= 1.1;
  }
  p.Ymin = 0;
  p.Ymax = 1;
  p.Xmin = -1;
  p.Xmax = 1;
  TwoSamplePlots::QuennetFrame frame;
  frame.Left = p.Left;
  frame.Top = p.Top;
  frame.Right = p.Right;
  frame.Bottom = p.Bottom;
  frame.Centre = p.CenterH();
  const bool squares = shown_.Squares;
  p.Frame = false;
  p.SetColour(kBlack);
  p.DrawRect(p.Left, p.Top, p.Width(), p.Height());
  // The line between the sides, but not through the message that no layout
  // was found.
  auto centreLine = [&p] { p.DrawLine(p.CenterH(), p.Top, p.CenterH(), p.Bottom); };
  TwoSamplePlots::QuennetResult layout;
  if (!BesideWork::WorkedBeside(*DataSet)) {
    layout = TwoSamplePlots::SearchQuennet(values, groups, low, high, squares, frame,
                                           [] { return Platform::UniformDraw(); });
  } else if (!TakeLayout(frame, squares, layout)) {
    centreLine();
    SearchLayoutBeside(frame, squares, low, high);
    return ShowPlot(g);
  }
  if (!layout.Found) {
    p.DrawStringCenter("Too many values to place.", p.CenterH(), p.CenterV());
    return ShowPlot(g);
  }
  centreLine();
  p.Opacity = 80;
  for (Integer k = 1; k <= n && k <= UpperBound(layout.Bubbles); ++k) {
    const TwoSamplePlots::QuennetBubble& b = At(layout.Bubbles, k);
    const double radius = static_cast<double>(b.Radius);
    p.CurrentObservation = At(r.RootObservations, k);
    p.SetObservationColour();
    if (squares) {
      p.DrawRectBorder(b.X - radius, b.Y - radius, 2 * radius, 2 * radius);
    } else {
      p.DrawOvalBorder(b.X, b.Y, radius, radius);
    }
    Platform::YieldNow();
  }
  p.CurrentObservation = 0;
  p.Opacity = 100;
  MultiplierText->SetText(Platform::NumberText(layout.Multiplier / 0.9) + " / " +
                          Platform::NumberText(static_cast<double>(layout.Attempts)));
  LevelLabels(false);
  ShowPlot(g);
}
