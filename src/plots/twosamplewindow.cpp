#include "plots/twosamplewindow.h"

#include <algorithm>
#include <cmath>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/kde.h"
#include "numerics/stringroutines.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/random.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/categoricalcolours.h"

namespace {

using Platform::At;
using Platform::TruncToInteger;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

void SortValues(std::vector<double>& v) {
  if (v.size() > 1) std::sort(v.begin() + 1, v.end());
}

using CategoricalColours::CodeOf;
using CategoricalColours::Colouring;
using CategoricalColours::LevelOf;
using CategoricalColours::PresentOf;

// The observations of the latest extraction, copied before the next one.
std::vector<Integer> MapOf(const DataWindow& d, Integer n) {
  std::vector<Integer> map(static_cast<std::size_t>(n) + 1, 0);
  for (Integer k = 1; k <= n && k <= UpperBound(d.Map); ++k) At(map, k) = At(d.Map, k);
  return map;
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
      {"BandwidthText", K::Label, "0", {30, 556, 143, 20}, kBottomLeft, {}, true, "Density"},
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

  Matrix->Paint = [this](Surface& g) { DrawQQ(g); };
  RankCanvas->Paint = [this](Surface& g) { DrawRanked(g); };
  HistogramCanvas->Paint = [this](Surface& g) { DrawHistogram(g); };
  DensityCanvas->Paint = [this](Surface& g) { DrawKernel(g); };
  QuennetCanvas->Paint = [this](Surface& g) { DrawQuennet(g); };
  SmirnovMenu->OnChange = [this] { RankCanvas->Invalidate(); };
  KernelMenu->OnChange = [this] { DensityCanvas->Invalidate(); };
  ShapeMenu->OnChange = [this] { QuennetCanvas->Invalidate(); };
  DragGesture(*HistogramCanvas, BinSlider, OldBinSlider, 10, 1, 30);
  DragGesture(*DensityCanvas, Bandwidth, OldBandwidth, 5, 4, 150);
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
                           double high) {
  canvas.MouseDown = [this, &value, &old](const Platform::PointerEvent& e) {
    SX = TruncToInteger(e.X);
    SY = TruncToInteger(e.Y);
    old = value;
    return true;
  };
  auto follow = [this, &value, &old, divisor, low, high](double y) {
    value = std::clamp(old - (y - static_cast<double>(SY)) / divisor, low, high);
  };
  canvas.MouseDrag = [this, &canvas, follow](double x, double y) {
    if (x == static_cast<double>(SX) && y == static_cast<double>(SY)) return;
    follow(y);
    canvas.Invalidate();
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
  for (PlotCanvas* c : {DensityCanvas, HistogramCanvas, Matrix, RankCanvas, QuennetCanvas}) {
    if (c) c->Invalidate();
  }
}

void QQWindow::EditSwapAxes() {
  const Integer a = XMenu->SelectedIndex();
  XMenu->SetSelectedIndex(YMenu->SelectedIndex());
  YMenu->SetSelectedIndex(a);
}

bool QQWindow::OnKey(const Platform::KeyPress& key) {
  if (key.Text.empty()) return false;
  if (Plot && PointSizeKey(key)) {
    Matrix->Invalidate();
    return true;
  }
  if (Platform::SameText(PlotPanel->ShownCaption(), "Quennet")) {
    if (EasterEgg.size() >= 7) EasterEgg.erase(0, EasterEgg.size() - 6);
    EasterEgg += key.Text.substr(0, 1);
    if (Platform::SameText(EasterEgg, "blmecxw")) Platform::ShowAlert("Blmecxw really likes these plots.");
  }
  return false;
}

TwoSampleSettings QQWindow::Settings() const {
  TwoSampleSettings s;
  s.Variable = VariableMenu->Text();
  s.Group = GroupMenu->Text();
  s.XLevel = XMenu->Text();
  s.YLevel = YMenu->Text();
  s.Smirnov = SmirnovMenu->Text();
  s.Kernel = KernelMenu->Text();
  s.Squares = ShapeMenu->SelectedIndex() == 1;
  return s;
}

bool QQWindow::Resolve(const TwoSampleSettings& s, Choice& c) const {
  c.Variable = DataSet->ContinuousID(s.Variable);
  c.Group = DataSet->CategoricalID(s.Group);
  // By their texts: a slice or a new level order renumbers the levels.
  c.X = s.XLevel.empty() ? 0 : DataSet->GroupID(c.Group, s.XLevel);
  c.Y = s.YLevel.empty() ? 0 : DataSet->GroupID(c.Group, s.YLevel);
  return c.Variable > 0 && c.Group > 0 && c.X > 0 && c.Y > 0;
}

// The level names under the two halves of a back-to-back plot.
void QQWindow::LevelLabels(const TwoSampleSettings& s, bool xOnRight) {
  PlotClass& p = *Plot;
  p.SetColour(kBlack);
  const Integer right = TruncToInteger(p.Left + 3.0 * p.Width() / 4), left = TruncToInteger(p.Left + p.Width() / 4.0);
  p.DrawStringCenter(xOnRight ? s.XLevel : s.YLevel, right, p.Bottom + 13);
  p.DrawStringCenter(xOnRight ? s.YLevel : s.XLevel, left, p.Bottom + 13);
}

void QQWindow::StartDrawing(bool frame) {
  Plot->Clear();
  Plot->CurrentObservation = 0;
  Plot->Frame = frame;
}

bool QQWindow::SortedSamples(const Choice& c, std::vector<double>& x, std::vector<double>& y) {
  Numerics::NumericalCut(*DataSet, c.Variable, c.Group, c.X, x, "");
  Numerics::NumericalCut(*DataSet, c.Variable, c.Group, c.Y, y, "");
  if (UpperBound(x) < 1 || UpperBound(y) < 1) return false;
  SortValues(x);
  SortValues(y);
  return true;
}

std::vector<double> QQWindow::AllValues(const TwoSampleSettings& s) const {
  std::vector<double> values;
  Numerics::NumericalData(*DataSet, DataSet->ContinuousID(s.Variable), values, "");
  return values;
}

// ---------------------------------------------------------------------------
// Q-Q

void QQWindow::DrawQQ(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  PlotClass& p = *Plot;
  StartDrawing(true);
  const TwoSampleSettings s = Settings();
  Choice c;
  std::vector<double> x, y;
  const std::vector<double> all = AllValues(s);
  if (!Resolve(s, c) || UpperBound(all) < 1) return ShowPlot(g);
  p.Xmin = p.Ymin = Numerics::Minimum(all);
  p.Xmax = p.Ymax = Numerics::Maximum(all);
  if (!SortedSamples(c, x, y)) return ShowPlot(g);
  p.VerticalAxis(s.Variable + " - " + s.YLevel);
  p.HorizontalAxis(s.Variable + " - " + s.XLevel);
  p.SetColour(Graphs::VeryLight(kBlack));
  p.DrawClipLine(p.Xmin, p.Ymin, p.Xmax, p.Ymax);
  p.SetColour(kBlack);
  const auto pairs = TwoSamplePlots::QuantilePairs(x, y);
  for (std::size_t i = 1; i < pairs.size(); ++i) {
    p.DrawClipLine(pairs[i - 1].first, pairs[i - 1].second, pairs[i].first, pairs[i].second);
    Platform::YieldNow();
  }
  if (p.PointSize > 0) {
    for (const auto& [qx, qy] : pairs) p.DrawPoint(qx, qy, 0);
  }
  ShowPlot(g);
}

// ---------------------------------------------------------------------------
// Rank

void QQWindow::DrawRanked(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  PlotClass& p = *Plot;
  StartDrawing(true);
  const TwoSampleSettings s = Settings();
  Choice c;
  std::vector<double> x, y;
  if (!Resolve(s, c) || !SortedSamples(c, x, y)) return ShowPlot(g);
  const Integer nx = UpperBound(x), ny = UpperBound(y);
  p.Xmin = 0;
  p.Xmax = static_cast<double>(nx);
  p.Ymin = 0;
  p.Ymax = static_cast<double>(ny);
  p.VerticalAxis(s.Variable + " - " + s.YLevel);
  p.HorizontalAxis(s.Variable + " - " + s.XLevel);
  p.SetColour(Graphs::VeryLight(kBlack));
  p.DrawClipLine(p.Xmin, p.Ymin, p.Xmax, p.Ymax);
  p.SetColour(kBlack);
  if (!Platform::SameText(s.Smirnov, "None")) {
    const double d = Smirnov.HalfWidth(nx, ny, Platform::TextToNumber(s.Smirnov));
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
  const auto path = TwoSamplePlots::RankPath(x, y);
  for (std::size_t k = 1; k < path.size(); ++k) {
    p.DrawClipLine(static_cast<double>(path[k - 1].first), static_cast<double>(path[k - 1].second),
                   static_cast<double>(path[k].first), static_cast<double>(path[k].second));
    Platform::YieldNow();
  }
  ShowPlot(g);
}

// ---------------------------------------------------------------------------
// Histogram

void QQWindow::DrawHistogram(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  PlotClass& p = *Plot;
  StartDrawing(false);
  const TwoSampleSettings s = Settings();
  Choice c;
  const bool chosen = Resolve(s, c);
  const std::vector<double> values = AllValues(s);
  const Integer n = UpperBound(values);
  if (n < 1) return ShowPlot(g);
  p.Ymin = Numerics::Minimum(values);
  p.Ymax = Numerics::Maximum(values);
  p.VerticalAxis(s.Variable);
  if (BinsText->Text() == "0") BinSlider = static_cast<double>(TwoSamplePlots::DefaultBins(n));
  const Integer bins = std::max<Integer>(1, Platform::RoundToInteger(BinSlider));
  BinsText->SetText("Bins = " + Platform::NumberText(static_cast<double>(bins)));
  const double w = p.Yrange() / static_cast<double>(bins);
  const Colouring colour = CategoricalColours::Classify(*DataSet);
  // Per side and bin: the count, the colour values present and their sum,
  // and (categorical colouring) the colour level of each observation.
  struct Bin {
    Integer Count = 0, Present = 0;
    double Shade = 0;
    std::vector<Integer> Levels;
  };
  std::vector<std::vector<Bin>> side(2, std::vector<Bin>(static_cast<std::size_t>(bins) + 1));
  Integer most = 0;
  for (int gr = 0; gr < 2 && chosen; ++gr) {
    std::vector<double> v;
    Numerics::NumericalCut(*DataSet, c.Variable, c.Group, gr == 0 ? c.X : c.Y, v, "");
    const std::vector<Integer> map = MapOf(*DataSet, UpperBound(v));
    for (Integer k = 1; k <= UpperBound(v); ++k) {
      Bin& b = At(side[gr], TwoSamplePlots::HistogramBin(At(v, k), p.Ymin, w, bins));
      const Integer r = At(map, k);
      ++b.Count;
      if ((colour.Kind == Colouring::Categorical)) b.Levels.push_back(CodeOf(*DataSet, colour.Index, r));
      if ((colour.Kind == Colouring::Continuous) && PresentOf(*DataSet, colour.Index, r)) {
        ++b.Present;
        b.Shade += LevelOf(*DataSet, r);
      }
      most = std::max(most, b.Count);
    }
  }
  if (most == 0) return ShowPlot(g);
  const double W = p.Width(), H = p.Height();
  const double centre = p.Left + W / 2, unit = (W / 2 - 5) / static_cast<double>(most);
  const double height = H / static_cast<double>(bins);
  p.Opacity = 80;
  for (int gr = 0; gr < 2; ++gr) {
    const double sign = gr == 0 ? 1 : -1, x0 = centre + 2 * sign;
    for (Integer bin = 1; bin <= bins; ++bin) {
      Bin& b = At(side[gr], bin);
      if (b.Count < 1) continue;
      const double y0 = p.Bottom - static_cast<double>(bin - 1) * height;
      const double m = static_cast<double>(b.Count);
      if ((colour.Kind == Colouring::Continuous)) {
        p.SetColour(Graphs::ShadeColour(b.Shade / m));
        p.FillRectBorder(x0, y0, sign * m * unit, -height);
        if (b.Present < b.Count) {
          p.SetColour(Graphs::ShadeColour(-1));
          p.FillRectBorder(x0, y0, sign * static_cast<double>(b.Count - b.Present) * unit, -height);
        }
      } else if ((colour.Kind == Colouring::Categorical)) {
        // A stack from the centre line outward, by colour level; the
        // observations without one (level 0) first, in black.
        std::sort(b.Levels.begin(), b.Levels.end());
        double stacked = 0;
        for (std::size_t i = 0; i < b.Levels.size();) {
          std::size_t j = i;
          while (j < b.Levels.size() && b.Levels[j] == b.Levels[i]) ++j;
          const double count = static_cast<double>(j - i);
          p.SetColour(Numerics::GroupColour(b.Levels[i]));
          p.FillRectBorder(x0 + sign * stacked * unit, y0, sign * count * unit, -height);
          stacked += count;
          i = j;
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
  LevelLabels(s, true);
  ShowPlot(g);
}

// ---------------------------------------------------------------------------
// Density

void QQWindow::DrawKernel(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  PlotClass& p = *Plot;
  StartDrawing(false);
  const TwoSampleSettings s = Settings();
  Choice c;
  const bool chosen = Resolve(s, c);
  const std::vector<double> values = AllValues(s);
  if (UpperBound(values) < 1) return ShowPlot(g);
  double m = Numerics::Minimum(values), M = Numerics::Maximum(values);
  if (m == M) {
    const double a = m;
    m = a > 0 ? 0.9 * a : a < 0 ? 1.1 * a : -0.1;
    M = a > 0 ? 1.1 * a : a < 0 ? 0.9 * a : 0.1;
  }
  const Colouring colour = CategoricalColours::Classify(*DataSet);
  MsgText->SetText((colour.Kind == Colouring::Continuous) ? "Density shading is not available" : "");
  const double h = KernelDensityEstimation::KernelEquivalence(s.Kernel) * (M - m) / Bandwidth;
  BandwidthText->SetText("Bandwidth = " + StringRoutines::SigFigs(h, 3));
  const double L = m - 3 * h, U = M + 3 * h, step = (U - L) / 256;
  p.Ymin = m - 0.1 * (M - m);
  p.Ymax = M + 0.1 * (M - m);
  p.VerticalAxis(s.Variable);
  // Each side's values by colour layer, from one extraction per side.
  const Integer layers = (colour.Kind == Colouring::Categorical) ? std::max<Integer>(colour.Levels, 0) : 1;
  std::vector<std::vector<std::vector<double>>> byLayer(
      2, std::vector<std::vector<double>>(static_cast<std::size_t>(layers) + 1, std::vector<double>(1, 0.0)));
  Integer counts[2] = {0, 0};
  for (int side = 0; side < 2 && chosen; ++side) {
    std::vector<double> v;
    Numerics::NumericalCut(*DataSet, c.Variable, c.Group, side == 0 ? c.X : c.Y, v, "");
    counts[side] = UpperBound(v);
    const std::vector<Integer> map = MapOf(*DataSet, counts[side]);
    for (Integer k = 1; k <= counts[side]; ++k) {
      const Integer layer = (colour.Kind == Colouring::Categorical) ? CodeOf(*DataSet, colour.Index, At(map, k)) : 1;
      if (layer >= 1 && layer <= layers) At(byLayer[side], layer).push_back(At(v, k));
    }
  }
  const double N = static_cast<double>(std::max(counts[0], counts[1]));
  // Running totals over the layers, by side, layer and grid point 1..256.
  std::vector<std::vector<std::vector<double>>> total(
      2, std::vector<std::vector<double>>(static_cast<std::size_t>(layers) + 1, std::vector<double>(257, 0.0)));
  double most = 0;
  std::vector<double> estimate;
  for (int side = 0; side < 2 && N > 0; ++side) {
    for (Integer k = 1; k <= layers; ++k) {
      const std::vector<double>& v = At(byLayer[side], k);
      std::vector<double>& row = At(total[side], k);
      row = At(total[side], k - 1);
      if (UpperBound(v) < 1) continue;
      Numerics::DensityEstimates(s.Kernel, v, h, L, U, estimate);
      const double weight = static_cast<double>(UpperBound(v)) / N;
      for (Integer i = 1; i <= 256 && i <= UpperBound(estimate); ++i) {
        At(row, i) += weight * At(estimate, i);
        most = std::max(most, At(row, i));
      }
      Platform::YieldNow();
    }
  }
  const double W = p.Width(), centre = p.Left + W / 2;
  p.SetColour(kBlack);
  p.DrawLine(centre, p.Top, centre, p.Bottom);
  if (most > 0) {
    const double f = (W / 2 - 3) / most;
    // Grid point i estimates the density at L + i·step.
    const Integer a = std::max<Integer>(1, static_cast<Integer>(std::ceil((p.Ymin - L) / step)));
    const Integer b = std::min<Integer>(256, static_cast<Integer>(std::floor((p.Ymax - L) / step)));
    for (Integer k = layers; k >= 1 && a <= b; --k) {
      p.Opacity = 90;
      p.SetColour((colour.Kind == Colouring::Categorical) ? Numerics::GroupColour(k) : kBlack);
      for (int side = 0; side < 2; ++side) {
        // A layer with no values on its side adds no band there.
        if (UpperBound(At(byLayer[side], k)) < 1) continue;
        const double sign = side == 0 ? 1 : -1, x0 = centre + 2 * sign;
        const std::vector<double>& row = At(total[side], k);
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
  LevelLabels(s, true);
  ShowPlot(g);
}

// ---------------------------------------------------------------------------
// Quennet

void QQWindow::DrawQuennet(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  PlotClass& p = *Plot;
  p.Left = 10;
  StartDrawing(false);
  const TwoSampleSettings s = Settings();
  Choice c;
  std::vector<double> values;
  std::vector<Integer> groups;
  if (Resolve(s, c)) {
    Numerics::NumericalCutTwoGroups(*DataSet, c.Variable, c.Group, c.X, c.Y, values, groups, "Sqrt");
  }
  const Integer n = std::min(UpperBound(values), UpperBound(groups));
  if (n < 1) return ShowPlot(g);
  const std::vector<Integer> map = MapOf(*DataSet, n);
  double low = Numerics::Minimum(values), high = Numerics::Maximum(values);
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
  const TwoSamplePlots::QuennetResult layout = TwoSamplePlots::SearchQuennet(
      values, groups, low, high, s.Squares, frame, [] { return Platform::UniformDraw(); });
  p.Frame = false;
  p.SetColour(kBlack);
  p.DrawRect(p.Left, p.Top, p.Width(), p.Height());
  p.DrawLine(p.CenterH(), p.Top, p.CenterH(), p.Bottom);
  if (!layout.Found) {
    p.DrawStringCenter("Too many values to place.", p.CenterH(), p.CenterV());
    return ShowPlot(g);
  }
  p.Opacity = 80;
  for (Integer k = 1; k <= n && k <= UpperBound(layout.Bubbles); ++k) {
    const TwoSamplePlots::QuennetBubble& b = At(layout.Bubbles, k);
    const double r = static_cast<double>(b.Radius);
    p.CurrentObservation = At(map, k);
    p.SetObservationColour();
    if (s.Squares) {
      p.DrawRectBorder(b.X - r, b.Y - r, 2 * r, 2 * r);
    } else {
      p.DrawOvalBorder(b.X, b.Y, r, r);
    }
    Platform::YieldNow();
  }
  p.CurrentObservation = 0;
  p.Opacity = 100;
  MultiplierText->SetText(Platform::NumberText(layout.Multiplier / 0.9) + " / " +
                          Platform::NumberText(static_cast<double>(layout.Attempts)));
  LevelLabels(s, false);
  ShowPlot(g);
}
