#include "plots/factorwindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "numerics/studentized.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/categoricaltally.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const Platform::Rgb kBlack{0, 0, 0};

using Platform::UpperBound;

template <class T>
T ElementOr(const std::vector<T>& v, Integer i, T fallback) {
  return i >= 0 && i < static_cast<Integer>(v.size()) ? v[static_cast<std::size_t>(i)] : fallback;
}

// The levels 1..k ordered by their keys, ascending; keys that are not
// numbers go last; ties keep their level order.
std::vector<Integer> OrderByKeys(const std::vector<double>& keys, Integer k) {
  std::vector<Integer> order(static_cast<std::size_t>(k + 1), 0);
  std::iota(order.begin() + 1, order.end(), Integer{1});
  std::stable_sort(order.begin() + 1, order.end(), [&keys](Integer a, Integer b) {
    const double ka = ElementOr(keys, a, kNaN), kb = ElementOr(keys, b, kNaN);
    if (std::isnan(ka)) return false;
    if (std::isnan(kb)) return true;
    return ka < kb;
  });
  return order;
}

}  // namespace

EffectsWindow::EffectsWindow(DataWindow& data) : PlotWindow(data) {}

// ---------------------------------------------------------------------------
// Frame

void EffectsWindow::BuildForm() {
  SetTitle("Factor Plots");
  SetSize(600, 600);
  SetMinimumSize(460, 400);
  Platform::WindowStyle style;
  style.Resizable = true;
  SetStyle(style);
}

void EffectsWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  const PixelRect plot{20, 74, 560, 475};
  AddControls(*this, {
      {"PlotPanel", K::Tabs, "Factors|Effects", {12, 39, 576, 545}, kAllEdges},
      {"BarMenu", K::Menu, "None|Individual|Pooled|HSD/2", {472, 557, 108, 20}, kBottomRight, {}, true, "Effects"},
      {"BarText", K::Label, "Bars:", {399, 557, 61, 20}, kBottomRight, right, true, "Effects"},
      {"EffectsPlot", K::Canvas, "", plot, kAllEdges, {}, false, "Effects", false,
       "Drag up/down to change jitter\rNumber keys to change point size", MakePlotCanvas},
      {"FactorsCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Factors", false, "", MakePlotCanvas},
      {"OrderBox", K::Tick, "Order by mean", {28, 557, 138, 20}, kBottomLeft, {}, true, "Effects", false,
       "Order main effect groups by mean variable value in group"},
      {"VariableMenu", K::Menu, "", {93, 6, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Response:", {4, 7, 77, 20}, kTopLeft, right},
      {"GroupMenu", K::Menu, "", {448, 7, 140, 20}, kTopRight, {}, false, {}, true},
      {"MainText", K::Label, "Main Effect:", {336, 7, 96, 20}, kTopRight, right, false, {}, true},
  });
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  BarMenu = Built<ChoiceMenu>(*this, "BarMenu");
  EffectsPlot = Built<PlotCanvas>(*this, "EffectsPlot");
  FactorsCanvas = Built<PlotCanvas>(*this, "FactorsCanvas");
  // The Factors canvas takes no presses: no selection, no colour menu.
  FactorsCanvas->ContextMenuName = "";
  FactorsCanvas->Click = [](double, double) {};
  OrderBox = Built<TickBox>(*this, "OrderBox");
  OrderBox->SetValue(true);
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  GroupMenu = Built<ChoiceMenu>(*this, "GroupMenu");
  MainText = Built<TextLabel>(*this, "MainText");

  EffectsPlot->Paint = [this](Platform::Surface& g) {
    if (Plot) DrawEffectsPlot(g);
  };
  FactorsCanvas->Paint = [this](Platform::Surface& g) {
    if (Plot) DrawFactorsPlot(g);
  };
  EffectsPlot->MouseDown = [this](const Platform::PointerEvent& e) {
    SX = e.X;
    SY = e.Y;
    OldJitterSlider = JitterSlider;
    return true;
  };
  EffectsPlot->MouseDrag = [this](double x, double y) {
    if (x == SX && y == SY) return;
    FollowJitter(y);
    EffectsPlot->Invalidate();
  };
  // A release where the press was is a click: the jitter of the press comes
  // back, and the click that follows selects the observations under it.
  EffectsPlot->MouseUp = [this](double x, double y) {
    if (x == SX && y == SY) {
      JitterSlider = OldJitterSlider;
      return;
    }
    FollowJitter(y);
  };
  EffectsPlot->Click = [this](double x, double y) { SelectNear(x, y, 4); };
  EffectsPlot->MouseWheel = [this](double, double, double, double dy) { return Wheel(dy); };

  PlotPanel->OnChange = [this](const String& caption) {
    const bool effects = Platform::SameText(caption, "Effects");
    MainText->SetVisible(effects);
    GroupMenu->SetVisible(effects);
  };
  BarMenu->OnChange = [this] { UpdateWindow(); };
  OrderBox->OnAction = [this] { UpdateWindow(); };
  VariableMenu->OnChange = [this] { UpdateWindow(); };
  GroupMenu->OnChange = [this] { UpdateWindow(); };
}

void EffectsWindow::OnOpened() {
  if (!MakePlot(*EffectsPlot, "Insufficient memory for effects plot.")) {
    Close();
    return;
  }
  Plot->Frame = false;
  JitterSlider = 25;
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  for (const String& name : DataSet->NonIndexMenuItems()) GroupMenu->AddRow(name);
  if (GroupMenu->RowCount() > 0) GroupMenu->SetSelectedIndex(0);
}

void EffectsWindow::RefillMenus() { VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu); }

bool EffectsWindow::OnKey(const Platform::KeyPress& key) {
  if (!PointSizeKey(key)) return false;
  if (EffectsPlot) EffectsPlot->Invalidate();
  if (FactorsCanvas) FactorsCanvas->Invalidate();
  return true;
}

void EffectsWindow::UpdateWindow() {
  Recompute();
  if (EffectsPlot) EffectsPlot->Invalidate();
  if (FactorsCanvas) FactorsCanvas->Invalidate();
}

void EffectsWindow::FollowJitter(double y) {
  JitterSlider = static_cast<Integer>(std::trunc(std::clamp(static_cast<double>(OldJitterSlider) + (y - SY) / 5, 0.0, 50.0)));
}

bool EffectsWindow::Wheel(double dy) {
  if ((JitterSlider < 50 || dy < 0) && (JitterSlider > 0 || dy > 0)) {
    JitterSlider = static_cast<Integer>(std::clamp(static_cast<double>(JitterSlider) + dy, 0.0, 50.0));
    EffectsPlot->Invalidate();
  }
  return true;
}

EffectsSettings EffectsWindow::Settings() const {
  Platform::NotInPaint("EffectsWindow::Settings");
  EffectsSettings s;
  s.Response = VariableMenu->Text();
  s.MainEffect = GroupMenu->Text();
  s.Bars = BarMenu->Text();
  s.OrderByMean = OrderBox->Value();
  return s;
}

double EffectsWindow::ColumnCentre(double left, double width, Integer p, Integer k) {
  return left + (static_cast<double>(p) - 0.5) * width / static_cast<double>(k);
}

// ---------------------------------------------------------------------------
// Computation

EffectsSummary Effects::Compute(const DataWindow& data, const EffectsSettings& s) {
  Platform::NotInPaint("Effects::Compute");
  EffectsSummary e;
  const Integer response = data.ContinuousID(s.Response);
  const Integer main = data.CategoricalID(s.MainEffect);
  // A name that no longer names a variable (the types changed since the
  // window opened) draws the blank plot.
  if (response < 1 || main < 1) return e;
  std::vector<double> values;
  Numerics::NumericalData(data, response, values, "");
  const Integer n = UpperBound(values);
  if (n < 1) return e;
  e.Drawable = true;
  e.GrandMean = Numerics::Mean(values);
  e.Ymin = Numerics::Minimum(values);
  e.Ymax = Numerics::Maximum(values);
  const Integer k = data.LevelCount(main);
  e.Levels = k;
  data.Names(main, e.Names);
  e.Names.resize(static_cast<std::size_t>(k + 1));
  Numerics::GroupStats(data, response, main, e.Counts, e.Means, e.Deviations);
  e.Counts.resize(static_cast<std::size_t>(k + 1), 0);
  e.Means.resize(static_cast<std::size_t>(k + 1), kNaN);
  e.Deviations.resize(static_cast<std::size_t>(k + 1), kNaN);
  for (Integer g = 1; g <= k; ++g) {
    if (e.Counts[static_cast<std::size_t>(g)] < 1) e.Means[static_cast<std::size_t>(g)] = kNaN;
  }

  // Display order: a numeric factor by the numbers its levels name, else by
  // the means when asked, else level order.
  if (data.ContinuousID(s.MainEffect) > 0) {
    std::vector<double> keys(static_cast<std::size_t>(k + 1), kNaN);
    for (Integer g = 1; g <= k; ++g) keys[static_cast<std::size_t>(g)] = Platform::TextToNumber(e.Names[static_cast<std::size_t>(g)]);
    e.Order = OrderByKeys(keys, k);
  } else if (s.OrderByMean) {
    e.Order = OrderByKeys(e.Means, k);
  } else {
    e.Order = OrderByKeys(std::vector<double>(static_cast<std::size_t>(k + 1), 0.0), k);
  }

  // Pooled variance over the levels with two or more values.
  double ss = 0;
  Integer df = 0, withValues = 0;
  for (Integer g = 1; g <= k; ++g) {
    const Integer c = e.Counts[static_cast<std::size_t>(g)];
    if (c >= 1) ++withValues;
    if (c < 2) continue;
    const double sd = e.Deviations[static_cast<std::size_t>(g)];
    ss += static_cast<double>(c - 1) * sd * sd;
    df += c - 1;
  }
  e.HalfWidth.assign(static_cast<std::size_t>(k + 1), kNaN);
  const double alpha = data.ConfidenceAlpha();
  const double v = df > 0 ? ss / static_cast<double>(df) : kNaN;
  double factor = kNaN;  // the quantile that multiplies sqrt(v / n)
  if (Platform::SameText(s.Bars, "Pooled") && df > 0) {
    factor = Numerics::StudentsInverse(alpha / 2, df);
  } else if (Platform::SameText(s.Bars, "HSD/2") && df > 0 && withValues >= 2) {
    // Half the honest significant difference, so that two bars of levels
    // with equal counts part exactly when their means differ significantly.
    factor = Numerics::StudentizedRangeInverse(alpha, df, withValues) / 2;
  }
  for (Integer g = 1; g <= k; ++g) {
    const auto gg = static_cast<std::size_t>(g);
    const Integer c = e.Counts[gg];
    if (c < 2) continue;
    double h = kNaN;
    if (Platform::SameText(s.Bars, "Individual")) {
      h = e.Deviations[gg] * Numerics::StudentsInverse(alpha / 2, c - 1) / std::sqrt(static_cast<double>(c));
    } else {
      h = std::sqrt(v / static_cast<double>(c)) * factor;
    }
    if (std::isfinite(h)) e.HalfWidth[gg] = h;
  }
  return e;
}

namespace FactorPlots {

namespace {

// The responses of each colour level and their cell means.
void ComputeColourLevels(const DataWindow& data, EffectsShown& r);

}  // namespace

FactorsSummary ComputeFactors(const DataWindow& data, const String& response) {
  FactorsSummary f;
  const Integer variable = data.ContinuousID(response);
  if (variable < 1) return f;
  std::vector<double> values;
  Numerics::NumericalData(data, variable, values, "");
  if (UpperBound(values) < 1) return f;
  f.Drawable = true;
  f.GrandMean = Numerics::Mean(values);
  f.Lowest = f.Highest = f.GrandMean;
  for (const String& name : data.NonIndexMenuItems()) {
    const Integer v = data.CategoricalID(name);
    if (v < 1) continue;
    FactorsSummary::Factor factor;
    factor.Name = name;
    factor.Levels = data.LevelCount(v);
    std::vector<double> means;
    Numerics::GroupMeans(data, variable, v, means);  // one pass over the observations
    for (Integer g = 1; g <= factor.Levels && g <= UpperBound(means); ++g) {
      const double m = means[static_cast<std::size_t>(g)];
      if (std::isnan(m)) continue;  // a level without values has no mean
      factor.SortedMeans.push_back(m);
      f.Highest = std::max(f.Highest, m);
      f.Lowest = std::min(f.Lowest, m);
    }
    std::sort(factor.SortedMeans.begin(), factor.SortedMeans.end());
    f.Factors.push_back(std::move(factor));
    Platform::YieldNow();
  }
  return f;
}

EffectsShown Compute(const DataWindow& data, const EffectsSettings& settings) {
  Platform::NotInPaint("FactorPlots::Compute");
  EffectsShown r;
  r.Settings = settings;
  const EffectsSettings& s = r.Settings;
  r.FactorsResponse = s.Response;
  r.Factors = ComputeFactors(data, s.Response);
  r.Effects = Effects::Compute(data, s);
  const EffectsSummary& e = r.Effects;
  const Integer k = e.Levels;
  if (e.Drawable && k >= 1) {
    r.Response = data.ContinuousID(s.Response);
    r.Main = data.CategoricalID(s.MainEffect);
    Integer colour = 0;
    const Integer cv = data.ColourVariable;
    if (cv > 0 && cv < static_cast<Integer>(data.Variable.size())) {
      const String& name = data.Variable[static_cast<std::size_t>(cv)];
      if (data.IsCategorical(name)) colour = data.CategoricalID(name);
    }
    r.Colour = colour;
    std::vector<Integer>& pos = r.Position;
    pos.assign(static_cast<std::size_t>(k + 1), 0);
    for (Integer p = 1; p <= k; ++p) pos[static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)])] = p;
    std::vector<double> counts;
    r.Observations = Numerics::NumericalDataGroup(data, r.Response, r.Main, r.Values, r.Groups, counts, "");
    if (colour > 0) ComputeColourLevels(data, r);
  }
  return r;
}

namespace {

void ComputeColourLevels(const DataWindow& data, EffectsShown& r) {
  const Integer k = r.Effects.Levels;
  const Integer colour = r.Colour;
  const std::vector<Integer>& pos = r.Position;
  const std::vector<double>& values = r.Values;
  const std::vector<Integer>& groups = r.Groups;
  const Integer levels = data.LevelCount(colour);
  r.ColourLevels = levels;
  // One pass gathers each colour level's points and tallies the cells.
  const Integer n = UpperBound(values);
  std::vector<std::vector<Integer>>& byColour = r.ByColour;
  byColour.assign(static_cast<std::size_t>(levels + 1), {});
  LevelTally tally({k, levels}, n);
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = ElementOr(r.Observations, i, Integer{0});
    const Integer j = data.CodeOf(colour, obs);
    const Integer level = ElementOr(groups, i, Integer{0});
    if (j < 1 || j > levels || level < 1 || level > k) continue;
    byColour[static_cast<std::size_t>(j)].push_back(i);
    tally.Add(level, j, 1, values[static_cast<std::size_t>(i)]);
  }
  // Cell means by colour level, in column order.
  using CellMean = EffectsShown::CellMean;
  std::vector<std::vector<CellMean>>& cells = r.Cells;
  cells.assign(static_cast<std::size_t>(levels + 1), {});
  for (const LevelTally::Cell& c : tally.Cells()) {
    if (c.Count < 1) continue;
    cells[static_cast<std::size_t>(c.B)].push_back(
        {pos[static_cast<std::size_t>(c.A)], c.Sum / static_cast<double>(c.Count)});
  }
  for (std::vector<CellMean>& chain : cells)
    std::sort(chain.begin(), chain.end(), [](const CellMean& a, const CellMean& b) { return a.Column < b.Column; });
}

}  // namespace

}  // namespace FactorPlots

// ---------------------------------------------------------------------------
// Effects tab

void EffectsWindow::Recompute() {
  if (!DataSet || !VariableMenu) return;
  result_ = FactorPlots::Compute(*DataSet, Settings());
  jitterCovers_ = DataSet->Observations;
  Jitter.Cover(jitterCovers_);
}

void EffectsWindow::DrawPoints(const EffectsShown& r, const std::vector<Integer>& which, double w) {
  const Integer k = r.Effects.Levels;
  const double left = static_cast<double>(Plot->Left), width = static_cast<double>(Plot->Width());
  for (Integer i : which) {
    const auto ii = static_cast<std::size_t>(i);
    const Integer obs = ElementOr(r.Observations, i, Integer{0});
    const Integer level = ElementOr(r.Groups, i, Integer{0});
    if (level < 1 || level > k || obs < 1 || obs > jitterCovers_) continue;
    const double position = Jitter.Step(obs);
    Plot->CurrentObservation = obs;
    const double x =
        std::trunc(ColumnCentre(left, width, r.Position[static_cast<std::size_t>(level)], k) + position * w / 2);
    Plot->ColourPoint(x, Plot->YTransform(r.Values[ii]));
  }
}

void EffectsWindow::DrawEffectsPlot(Platform::Surface& g) {
  if (!DataSet || !Plot) return;
  Plot->Clear();
  const EffectsShown& r = result_;
  const EffectsSettings& s = r.Settings;
  const EffectsSummary& e = r.Effects;
  if (!e.Drawable) {
    ShowPlot(g);
    return;
  }
  const Integer k = e.Levels;
  Plot->Ymin = e.Ymin;
  Plot->Ymax = e.Ymax;
  // The jitter width follows the plot's width before this drawing's axis.
  double w = k > 0 ? 0.3 * static_cast<double>(Plot->Width()) / static_cast<double>(k) : 0;
  w = std::round(static_cast<double>(JitterSlider) / 50 * std::min(w, 50.0));
  Plot->VerticalAxis(s.Response);
  Plot->SetColour(Graphs::VeryLight(kBlack));
  Plot->DrawLine(static_cast<double>(Plot->Left) + 2, Plot->YTransform(e.GrandMean), static_cast<double>(Plot->Right),
                 Plot->YTransform(e.GrandMean));
  if (k < 1) {
    ShowPlot(g);
    return;
  }
  const double left = static_cast<double>(Plot->Left), width = static_cast<double>(Plot->Width());
  auto column = [&](Integer p) { return std::trunc(ColumnCentre(left, width, p, k)); };
  const Integer labelRow = EffectsPlot->Target().Height() - 38;
  for (Integer p = 1; p <= k; ++p) {
    const auto gg = static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)]);
    Plot->DrawStringCenter(e.Names[gg] + " (" + std::to_string(e.Counts[gg]) + ")", static_cast<Integer>(column(p)),
                           labelRow);
  }
  if (r.Colour > 0) {
    DrawColourLevels(r, w);
    Plot->Opacity = 100;
    ShowPlot(g);
    return;
  }
  if (Plot->PointSize > 0) {
    Plot->Opacity = 40;
    std::vector<Integer> all(static_cast<std::size_t>(std::max<Integer>(UpperBound(r.Values), 0)));
    std::iota(all.begin(), all.end(), Integer{1});
    DrawPoints(r, all, w);
  }
  Plot->Opacity = 100;
  Plot->SetColour(kBlack);
  auto meanRow = [&](Integer p) { return Plot->YTransform(e.Means[static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)])]); };
  auto hasValues = [&](Integer p) { return e.Counts[static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)])] > 0; };
  // The profile breaks at a level without values. It is drawn to stand
  // out of the columns of points, which many rows make solid.
  Plot->SetColour(Graphs::OverPoints(kBlack));
  Plot->CurrentThickness = Graphs::kOverPointsWidth;
  for (Integer p = 2; p <= k; ++p) {
    if (hasValues(p - 1) && hasValues(p)) Plot->ClipLine(column(p - 1), meanRow(p - 1), column(p), meanRow(p));
  }
  Plot->CurrentThickness = 1;
  Plot->SetColour(kBlack);
  for (Integer p = 1; p <= k; ++p) {
    const auto gg = static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)]);
    const double h = e.HalfWidth[gg];
    if (std::isnan(h)) continue;
    const double x = column(p), y1 = Plot->YTransform(e.Means[gg] - h), y2 = Plot->YTransform(e.Means[gg] + h);
    Plot->DrawLine(x, y1, x, y2);
    Plot->DrawLine(x - 2, y1, x + 2, y1);
    Plot->DrawLine(x - 2, y2, x + 2, y2);
  }
  for (Integer p = 1; p <= k; ++p) {
    if (hasValues(p)) Plot->Point(column(p), meanRow(p), 0, -1, 1);
  }
  ShowPlot(g);
}

void EffectsWindow::DrawColourLevels(const EffectsShown& r, double w) {
  const Integer k = r.Effects.Levels;
  const double left = static_cast<double>(Plot->Left), width = static_cast<double>(Plot->Width());
  auto column = [&](Integer p) { return std::trunc(ColumnCentre(left, width, p, k)); };
  for (Integer j = 1; j <= r.ColourLevels; ++j) {
    const auto jj = static_cast<std::size_t>(j);
    if (Plot->PointSize > 0) {
      Plot->Opacity = 40;
      DrawPoints(r, r.ByColour[jj], w);
    }
    Plot->Opacity = 100;
    Plot->SetColour(Numerics::GroupColour(j));
    const std::vector<EffectsShown::CellMean>& chain = r.Cells[jj];
    // Neighbouring columns only: an empty cell breaks the chain on both sides.
    for (std::size_t t = 1; t < chain.size(); ++t) {
      if (chain[t].Column != chain[t - 1].Column + 1) continue;
      Plot->SetColour(Numerics::GroupColour(j));
      Plot->ClipLine(column(chain[t - 1].Column), Plot->YTransform(chain[t - 1].Mean), column(chain[t].Column),
                     Plot->YTransform(chain[t].Mean));
    }
    for (const EffectsShown::CellMean& c : chain) Plot->Point(column(c.Column), Plot->YTransform(c.Mean), j, -1, 1);
    Platform::YieldNow();
  }
}

// ---------------------------------------------------------------------------
// Factors tab

void EffectsWindow::DrawFactorsPlot(Platform::Surface& g) {
  if (!DataSet || !Plot) return;
  Plot->Clear();
  const String& response = result_.FactorsResponse;
  const FactorsSummary& f = result_.Factors;
  if (!f.Drawable) {
    ShowPlot(g);
    return;
  }
  Plot->Ymin = f.Lowest;
  Plot->Ymax = f.Highest;
  Plot->VerticalAxis(response);
  Plot->SetColour(Graphs::VeryLight(kBlack));
  Plot->DrawLine(static_cast<double>(Plot->Left) + 2, Plot->YTransform(f.GrandMean), static_cast<double>(Plot->Right),
                 Plot->YTransform(f.GrandMean));
  const auto factors = static_cast<Integer>(f.Factors.size());
  if (factors < 1) {
    ShowPlot(g);
    return;
  }
  const double left = static_cast<double>(Plot->Left);
  const double c = static_cast<double>(Plot->Width()) / static_cast<double>(factors);
  for (Integer i = 1; i <= factors; ++i) {
    const FactorsSummary::Factor& factor = f.Factors[static_cast<std::size_t>(i - 1)];
    // The pitch is that of all the factor's levels; levels without values
    // are left out of the chain.
    const double pitch = factor.Levels > 0 ? c / static_cast<double>(factor.Levels) : c;
    const auto& means = factor.SortedMeans;
    auto x = [&](std::size_t k) { return left + static_cast<double>(i - 1) * c + (static_cast<double>(k) + 0.5) * pitch; };
    Plot->SetColour(Graphs::Lighten(kBlack));
    for (std::size_t k = 1; k < means.size(); ++k) {
      Plot->DrawLine(x(k - 1), Plot->YTransform(means[k - 1]), x(k), Plot->YTransform(means[k]));
    }
    Plot->SetColour(kBlack);
    for (std::size_t k = 0; k < means.size(); ++k) Plot->Point(x(k), Plot->YTransform(means[k]), 0, -1, 1);
    Plot->DrawStringCenter(factor.Name, static_cast<Integer>(std::trunc(left + (static_cast<double>(i) - 0.5) * c)),
                           Plot->Bottom + 8);
    Platform::YieldNow();
  }
  ShowPlot(g);
}
