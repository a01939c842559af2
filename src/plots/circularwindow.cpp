#include "plots/circularwindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/extraction.h"
#include "numerics/kde.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/categoricalcolours.h"
#include "plots/circularplot.h"

namespace {

using CategoricalColours::CodeOf;
using CategoricalColours::Colouring;
using Platform::At;
using Platform::Index;
using Platform::UpperBound;

constexpr double kTwoPi = 2 * std::numbers::pi;
const Platform::Rgb kBlack{0, 0, 0};

// What one paint has found before any display draws.
struct Circle {
  std::vector<double> Angle;  // from element 1
  std::vector<Integer> Observation;  // the observation of each angle
  Integer N = 0;
  double Cx = 0, Cy = 0, R = 0;
  Colouring Colour;
  // The colour group of each value (0: none, or no categorical colouring).
  std::vector<Integer> Group;
};

// The level of each value under a categorical colouring, 0 otherwise.
std::vector<Integer> GroupsOf(const DataWindow& d, const Circle& c) {
  std::vector<Integer> group(Index(c.N) + 1, 0);
  if (c.Colour.Kind != Colouring::Categorical) return group;
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer k = CodeOf(d, c.Colour.Index, At(c.Observation, i));
    At(group, i) = k >= 1 && k <= c.Colour.Levels ? k : 0;
  }
  return group;
}

void DrawRose(PlotClass& p, const DataWindow& d, const Circle& c, double xSlider, CircularLines& lines) {
  const Integer bins = CircularPlot::BinCount(xSlider);
  lines.Bins = "Bins = " + Platform::NumberText(static_cast<double>(bins));
  const bool categorical = c.Colour.Kind == Colouring::Categorical;
  const bool shaded = c.Colour.Kind == Colouring::Continuous;
  const Integer groups = categorical ? c.Colour.Levels : 0;
  std::vector<Integer> count(Index(bins) + 1, 0);
  // Groups' counts bin by bin, groups 0 to G (0: no colour value).
  std::vector<std::vector<Integer>> groupCount;
  if (categorical) groupCount.assign(Index(bins) + 1, std::vector<Integer>(Index(groups) + 1, 0));
  std::vector<double> shade(Index(bins) + 1, 0.0);
  std::vector<Integer> shadedCount(Index(bins) + 1, 0);
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer j = CircularPlot::BinOf(At(c.Angle, i), bins);
    ++At(count, j);
    if (categorical) ++At(At(groupCount, j), At(c.Group, i));
    if (shaded) {
      const Integer o = At(c.Observation, i);
      if (CategoricalColours::PresentOf(d, c.Colour.Index, o)) {
        ++At(shadedCount, j);
        At(shade, j) += CategoricalColours::LevelOf(d, o);
      }
    }
    Platform::YieldNow();
  }
  Integer largest = 0;
  for (Integer j = 1; j <= bins; ++j) largest = std::max(largest, At(count, j));
  if (largest < 1) return;

  std::vector<double> points;
  const double b = static_cast<double>(bins);
  p.Opacity = 90;
  if (!categorical && !shaded) p.SetColour(kBlack);
  for (Integer j = 1; j <= bins; ++j) {
    const double f = static_cast<double>(At(count, j)) / static_cast<double>(largest);
    const double start = static_cast<double>(j - 1) / b, end = static_cast<double>(j) / b;
    auto bar = [&](double inner, double outer) {
      CircularPlot::BarOutline(c.Cx, c.Cy, start, end, c.R, inner, outer, points);
    };
    if (categorical) {
      if (At(count, j) == 0) continue;
      p.Opacity = 90;
      const std::vector<Integer>& inBin = At(groupCount, j);
      const std::vector<double> factor = CircularPlot::BandFactors(inBin);
      const double whole = At(factor, groups);
      double r = 0;
      for (Integer k = 1; k <= groups; ++k) {
        if (At(inBin, k) <= 0) continue;
        p.SetColour(Numerics::GroupColour(k));
        bar(r / whole * f, At(factor, k) / whole * f);
        p.FillPolygon(points);
        r = At(factor, k);
        Platform::YieldNow();
      }
      p.SetColour(kBlack);
      bar(0, f);
      p.DrawCurve(points);
    } else if (shaded) {
      if (At(count, j) == 0) continue;
      bar(0, f);
      // A bin none of whose values has a colour value takes the shade of
      // the missing level, as its points do.
      const Integer m = At(shadedCount, j);
      p.SetColour(Graphs::ShadeColour(m > 0 ? At(shade, j) / static_cast<double>(m) : -1));
      p.FillPolygon(points);
      p.SetColour(kBlack);
      p.DrawCurve(points);
    } else {
      bar(0, f);
      p.Opacity = 90;
      p.FillPolygon(points);
      p.Opacity = 100;
      p.DrawCurve(points);
    }
    Platform::YieldNow();
  }
}

void DrawDensity(PlotClass& p, const Circle& c, const CircularSettings& s, CircularLines& lines) {
  const double h = CircularPlot::Bandwidth(s.Kernel, s.XSlider);
  lines.Bins = "Bandwidth = " + StringRoutines::SigFigs(h, 3);
  const bool categorical = c.Colour.Kind == Colouring::Categorical;
  if (c.Colour.Kind == Colouring::Continuous) lines.Msg = "Density shading is not available";
  // The angles of each group, gathered in one pass (group 0: all values
  // without categorical colouring, or those without a colour value).
  const Integer columns = categorical ? c.Colour.Levels : 1;
  std::vector<std::vector<double>> values(Index(columns) + 1, std::vector<double>(1));
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer k = categorical ? At(c.Group, i) : 1;
    if (k >= 1) At(values, k).push_back(At(c.Angle, i));
  }
  std::vector<std::vector<double>> density(Index(columns) + 1);
  double largest = 0;
  for (Integer k = 1; k <= columns; ++k) {
    Numerics::DensityEstimatesOriginal(s.Kernel, At(values, k), h, 0, kTwoPi, At(density, k));
    for (Integer j = 1; j <= 128; ++j) largest = std::max(largest, At(At(density, k), j));
    Platform::YieldNow();
  }
  // No value in any group: nothing to scale the shapes by.
  if (!(largest > 0)) return;
  p.Opacity = 90;
  std::vector<double> corners;
  for (Integer k = 1; k <= columns; ++k) {
    p.SetColour(categorical ? Numerics::GroupColour(k) : kBlack);
    corners.assign(1, 0.0);
    for (Integer j = 1; j <= 128; ++j) {
      const double r = 0.05 * c.R + 0.95 * c.R * At(At(density, k), j) / largest;
      const double a = kTwoPi * static_cast<double>(j) / 128;
      corners.push_back(c.Cx + r * std::sin(a));
      corners.push_back(c.Cy - r * std::cos(a));
    }
    corners.push_back(corners[1]);
    corners.push_back(corners[2]);
    p.FillPolygon(corners);
  }
}

void DrawDirection(PlotClass& p, const Circle& c, const std::vector<double>& sinSum,
                   const std::vector<double>& cosSum) {
  const double n = static_cast<double>(c.N);
  auto line = [&](Integer k) {
    p.DrawLine(c.Cx, c.Cy, c.Cx + c.R * At(sinSum, k) / n, c.Cy - c.R * At(cosSum, k) / n);
  };
  if (c.Colour.Kind == Colouring::Categorical) {
    for (Integer k = 1; k <= c.Colour.Levels; ++k) {
      p.SetColour(Numerics::GroupColour(k));
      line(k);
    }
    return;
  }
  p.SetColour(kBlack);
  line(0);
}

}  // namespace

CircularWindow::CircularWindow(DataWindow& data) : PlotWindow(data) {}

void CircularWindow::BuildForm() {
  SetTitle("Circular Plot");
  SetSize(495, 600);
  SetMinimumSize(415, 470);
}

void CircularWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign left = TextAlign::Left, right = TextAlign::Right;
  AddControls(*this, {
      {"KernelText", K::Label, "Kernel:", {312, 560, 55, 20}, kBottomRight, right, true, {}, true},
      {"KernelMenu", K::Menu, "Uniform|Triangle|Epanechnikov|Biweight|Triweight|Gaussian|Cosine",
       {379, 560, 108, 20}, kBottomRight, {}, true, {}, true},
      {"PlotCanvas", K::Canvas, "", {7, 39, 480, 480}, kAllEdges, {}, false, {}, false,
       "Drag left/right to change bins/bandwidth\rDrag up/down to change jitter\rNumber keys to change point "
       "size",
       MakePlotCanvas},
      {"VariableMenu", K::Menu, "", {80, 7, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Variable:", {7, 7, 61, 20}, kTopLeft, right},
      {"StaticText2", K::Label, "Modulus:", {292, 7, 89, 20}, kTopRight, right},
      {"ModulusField", K::Field, "", {393, 7, 80, 20}, kTopRight},
      {"ShowMenu", K::Menu, "None|Direction|Density|Histogram", {379, 532, 108, 20}, kBottomRight, {}, true},
      {"StaticText5", K::Label, "Show:", {306, 532, 61, 20}, kBottomRight, right, true},
      {"BinsText", K::Label, "Untitled", {7, 532, 154, 20}, kBottomLeft, left, true},
      {"MsgText", K::Label, "Untitled", {7, 560, 230, 20}, kBottomLeft, left, true},
  });
  Canvas = Built<PlotCanvas>(*this, "PlotCanvas");
  KernelText = Built<TextLabel>(*this, "KernelText");
  KernelMenu = Built<ChoiceMenu>(*this, "KernelMenu");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  ModulusField = Built<EntryField>(*this, "ModulusField");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");
  StaticText5 = Built<TextLabel>(*this, "StaticText5");
  BinsText = Built<TextLabel>(*this, "BinsText");
  MsgText = Built<TextLabel>(*this, "MsgText");
  MsgText->SetFont(FontRole::SmallSystem, 0, true);
  KernelMenu->SetSelectedIndex(5);  // Gaussian

  Canvas->Paint = [this](Platform::Surface& g) { DrawPlot(g); };
  // A contextual click never reaches this: the canvas pops up the colour menu.
  Canvas->MouseDown = [this](const Platform::PointerEvent& e) {
    DropFocus();
    Drag.Press(e.X, e.Y);
    return true;
  };
  Canvas->MouseDrag = [this](double x, double y) {
    Drag.Follow(x, y, 100);
    Canvas->Invalidate();
  };
  // A release where the press was restores the settings; the click that
  // follows selects the observations under the pointer.
  Canvas->MouseUp = [this](double x, double y) {
    if (!Drag.ReleaseIsClick(x, y)) Drag.Follow(x, y, 100);
  };
  VariableMenu->OnChange = [this] { Canvas->Invalidate(); };
  ModulusField->OnTextChange = [this] { Canvas->Invalidate(); };
  KernelMenu->OnChange = [this] { Canvas->Invalidate(); };
  ShowMenu->OnChange = [this] {
    const bool density = Platform::SameText(ShowMenu->Text(), "Density");
    KernelText->SetVisible(density);
    KernelMenu->SetVisible(density);
    Canvas->Invalidate();
  };
}

void CircularWindow::OnOpened() {
  if (!DataSet || !MakePlot(*Canvas, "Insufficient memory for circular plot.")) {
    Close();
    return;
  }
  Drag.XSlider = 0.2;
  Drag.YSlider = 0;
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
}

void CircularWindow::RefillMenus() {
  if (Plot && DataSet) VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu);
}

void CircularWindow::UpdateWindow() {
  if (Canvas) Canvas->Invalidate();
}

bool CircularWindow::OnKey(const Platform::KeyPress& key) {
  if (!PointSizeKey(key)) return false;
  Canvas->Invalidate();
  return true;
}

CircularSettings CircularWindow::Settings() const {
  CircularSettings s;
  s.Variable = VariableMenu->Text();
  s.Modulus = ModulusField->Text();
  s.Show = ShowMenu->Text();
  s.Kernel = KernelMenu->Text();
  s.XSlider = Drag.XSlider;
  s.YSlider = Drag.YSlider;
  return s;
}

void CircularWindow::DrawPlot(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  BinsText->SetText("");
  MsgText->SetText("");
  const CircularLines lines = Draw(*Plot, *DataSet, Settings());
  BinsText->SetText(lines.Bins);
  MsgText->SetText(lines.Msg);
  ShowPlot(g);
}

CircularLines CircularWindow::Draw(PlotClass& p, DataWindow& d, const CircularSettings& s) {
  CircularLines lines;
  p.Clear();
  if (p.TargetCanvas) p.Bottom = p.TargetCanvas->Height() - 10;
  Circle c;
  c.Observation = Numerics::NumericalData(d, d.ContinuousID(s.Variable), c.Angle, "");
  // An empty modulus draws nothing without a word; a text that is not a
  // number in full ("24x") is said to be none, never read as its start.
  const Platform::TypedNumber typed = Platform::ReadTypedNumber(s.Modulus);
  if (!typed.IsNumber()) {
    lines.Msg = "Modulus: " + typed.Message;
    return lines;
  }
  const double m = typed.Value;
  c.N = UpperBound(c.Angle);
  if (c.N < 1 || m == 0) return lines;

  c.Cx = p.CenterH();
  c.Cy = p.CenterV();
  c.R = 0.45 * static_cast<double>(std::min(p.Width(), p.Height()));
  p.SetColour(Graphs::Lighten(kBlack));
  p.Opacity = 0;
  p.DrawOval(c.Cx, c.Cy, c.R, c.R);
  p.DrawOval(c.Cx, c.Cy, 0.05 * c.R, 0.05 * c.R);
  p.Opacity = 80;
  const std::vector<String> scale = CircularPlot::ScaleLabels(m);
  p.DrawStringCenter("0", Platform::TruncToInteger(c.Cx), Platform::TruncToInteger(c.Cy - 0.9 * c.R));
  p.DrawStringRight(scale[0], c.Cx + 0.9 * c.R, c.Cy);
  p.DrawStringCenter(scale[1], Platform::TruncToInteger(c.Cx),
                     Platform::TruncToInteger(c.Cy + 0.9 * c.R - p.TextHeight()));
  p.DrawStringLeft(scale[2], c.Cx - 0.9 * c.R, c.Cy);

  for (Integer i = 1; i <= c.N; ++i) {
    At(c.Angle, i) = CircularPlot::Angle(At(c.Angle, i), m);
    Platform::YieldNow();
  }
  c.Colour = CategoricalColours::Classify(d);
  c.Group = GroupsOf(d, c);

  if (Platform::SameText(s.Show, "Density")) {
    DrawDensity(p, c, s, lines);
  } else if (Platform::SameText(s.Show, "Histogram")) {
    DrawRose(p, d, c, s.XSlider, lines);
  }

  const Integer sums = c.Colour.Kind == Colouring::Categorical ? c.Colour.Levels : 0;
  std::vector<double> sinSum(Index(sums) + 1, 0.0), cosSum(Index(sums) + 1, 0.0);
  const double q = c.R * s.YSlider / 8;
  p.Opacity = 80;
  ObservationRecords& records = d.Records();
  const Integer observations = static_cast<Integer>(records.size()) - 1;
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer o = At(c.Observation, i);
    double jitter = 0;
    if (o >= 1 && o <= observations) {
      ObservationClass& record = records[static_cast<std::size_t>(o)];
      record.UpdateTrajectory(0.08);
      jitter = record.PositionY;
    }
    const double a = At(c.Angle, i);
    const double sa = std::sin(a), ca = std::cos(a);
    p.CurrentObservation = o;
    const double r = c.R + q * jitter;
    p.ColourPoint(c.Cx + r * sa, c.Cy - r * ca);
    const Integer k = At(c.Group, i);
    At(sinSum, k) += sa;
    At(cosSum, k) += ca;
    Platform::YieldNow();
  }
  p.Opacity = 100;
  if (Platform::SameText(s.Show, "Direction")) DrawDirection(p, c, sinSum, cosSum);
  return lines;
}
