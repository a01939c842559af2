// The Scatter, Chi and Curve drawings of the Multivariate Plots window: the
// radial anchor plot and its rotation inset, the chi-square plot of squared
// Mahalanobis distances, Andrews curves, parallel coordinates and profiles
// over the times that end the variables' names.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/matrix.h"
#include "numerics/sorting.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "platform/vectorpicture.h"
#include "plot/graphs.h"
#include "plots/multivariatedensity.h"
#include "plots/multivariatewindow.h"
#include "plots/projections.h"

namespace {

using Platform::At;
using Platform::UpperBound;

constexpr double kPi = std::numbers::pi;
const Platform::Rgb kBlack{0, 0, 0};
const Platform::Rgb kGrey{102, 102, 102};

// Parallel coordinates, Andrews curves or repeated profiles of more
// observations than this are drawn as the density of their lines.
constexpr Integer kParallelLinesAtMost = 10000;

// Curves of n observations over the plot, each a polyline through the same
// columns (on the screen, in the order the curves pass them: rightwards,
// or back and forth), as one image of their density: so many curves drawn
// one over another cover each other to a solid block, and a million of
// them take many seconds to draw. heightsOf(i, rows) sets the screen row of
// observation i's curve at each column and gives its colour. The curves
// run across their columns as parallel coordinates run down their axes, so
// the density is made on its side and turned. The columns sit on whole
// pixels: a pixel split between two pieces would take only part of each
// and show as a lighter stripe. False, drawing nothing, when two
// neighbouring columns share a pixel (the piece between them would run
// straight up or down the screen).
template <typename Heights>
bool DrawCurvesAsDensity(PlotClass& plot, const std::vector<double>& columns, Integer n, Heights&& heightsOf) {
  const Integer width = plot.Width(), height = plot.Height();
  std::vector<double> axes;
  for (const double c : columns) {
    axes.push_back(std::round(c) - static_cast<double>(plot.Left));
    if (axes.size() > 1 && !(std::fabs(axes.back() - axes[axes.size() - 2]) >= 1)) return false;
  }
  if (width < 1 || height < 1) return true;
  Multivariate::ParallelDensity density(height, width, axes);
  std::vector<double> rows(columns.size(), 0.0);
  const double top = static_cast<double>(plot.Top);
  for (Integer i = 1; i <= n; ++i) {
    Platform::YieldNow();
    const Platform::Rgb colour = heightsOf(i, rows);
    for (double& r : rows) r -= top;
    density.Add(rows, colour);
  }
  const Grid<Platform::Rgb> turned = density.Image(static_cast<double>(plot.Opacity));
  Grid<Platform::Rgb> image(height, width, Platform::Rgb(0, 0, 0, 0));
  for (Integer r = 1; r <= height; ++r)
    for (Integer c = 1; c <= width; ++c) image(r, c) = turned(c, r);
  const Integer opacity = plot.Opacity;
  plot.Opacity = 100;  // the image's pixels carry their own
  plot.DrawCellImage(static_cast<double>(plot.Left), top, static_cast<double>(width), static_cast<double>(height),
                     image);
  plot.Opacity = opacity;
  return true;
}

// Whether the segment from (x1, y1) to (x2, y2) passes through the box.
bool Crosses(const TextBox& b, double x1, double y1, double x2, double y2) {
  // The part of the segment's parameter range inside each pair of edges.
  double from = 0, to = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x1 - b.Left, b.Right - x1, y1 - b.Top, b.Bottom - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] <= 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) from = std::max(from, t);
    else to = std::min(to, t);
    if (from >= to) return false;
  }
  return true;
}

// The names at the ends of spokes from a centre, each beside its spoke's
// end: right of it by gap where the spoke points right, else left of it,
// centred on it up and down. A name that would reach past the canvas is
// broken at its spaces into lines one under another; where even so one
// would, or two would cover each other, or one would lie over another's
// spoke, the spokes are shortened until each name shows whole on the
// canvas, clear of the others and of their spokes. Where the canvas is too
// small for that, a name that cannot show whole is left out, as an axis
// leaves out a tick's label, rather than shown cut.
class SpokeNames {
 public:
  struct Spoke {
    double Dx = 0, Dy = 0;  // the end at radius 1, from the centre
    bool Named = true;
  };
  SpokeNames(const PlotClass& plot, double width, double height, double gap)
      : plot_(plot), width_(width), height_(height), gap_(gap) {}

  // The longest radius from radius down to radius * least at which the
  // names fit, and their lines there; at the least radius, the names that
  // fit there.
  double Fit(const std::vector<String>& names, const std::vector<Spoke>& spokes, double cx, double cy, double radius,
             double least) {
    double r = radius;
    while (!Place(names, spokes, cx, cy, r)) {
      const double next = Shorter(r);
      if (next < radius * least || !(next < r)) {
        Place(names, spokes, cx, cy, r, true);
        break;
      }
      r = next;
    }
    return r;
  }
  // The same for spokes that turn, spokes(turn) giving them at a turn in
  // radians: the longest radius at which the names fit at every turn, so
  // that turning them never changes the spokes' length; below 0 when none
  // down to radius * least does. The turns are tried some hundreds apart,
  // the boxes kept clear by as much again as a name moves between two.
  template <typename Spokes>
  double FitEveryTurn(const std::vector<String>& names, const Spokes& spokes, double cx, double cy, double radius,
                      double least) {
    constexpr int kTurns = 360;
    margin_ = 2;
    measured_.clear();
    double found = -1;
    for (double r = radius; r >= radius * least;) {
      bool all = true;
      for (int k = 0; k < kTurns && all; ++k) all = Place(names, spokes(2 * kPi * k / kTurns), cx, cy, r);
      if (all) {
        found = r;
        break;
      }
      const double next = Shorter(r);
      if (!(next < r)) break;
      r = next;
    }
    margin_ = 0;
    measured_.clear();
    return found;
  }
  // Whether every name fits with the spokes at radius r; the names placed
  // there, or only those that fit.
  bool Place(const std::vector<String>& names, const std::vector<Spoke>& spokes, double cx, double cy, double r,
             bool onlyFitting = false) {
    placed_.clear();
    std::vector<TextBox> boxes;
    bool all = true;
    for (std::size_t j = 1; j < spokes.size() && j < names.size(); ++j) {
      if (!spokes[j].Named) continue;
      Placed p;
      p.Right = spokes[j].Dx > 0;
      const double ex = cx + r * spokes[j].Dx, ey = cy + r * spokes[j].Dy;
      p.X = p.Right ? ex + gap_ : ex - gap_;
      // A line's reach from the end, as its box lies there.
      const double room = p.Right ? width_ - p.X : p.X;
      p.Lines = Multivariate::BrokenAtSpaces(names[j], room, [&](const String& line) {
        const TextBox b = Box(line, p.Right, p.X, ey);
        return p.Right ? b.Right - p.X : p.X - b.Left;
      });
      bool fit = !p.Lines.empty();
      if (!fit) p.Lines = {names[j]};
      const TextBox first = Box(p.Lines[0], p.Right, p.X, ey);
      const double lineHeight = first.Bottom - first.Top;
      const double lines = static_cast<double>(p.Lines.size());
      std::vector<TextBox> own;
      for (std::size_t i = 0; i < p.Lines.size(); ++i) {
        p.Y.push_back(ey + (static_cast<double>(i) - (lines - 1) / 2) * lineHeight);
        const TextBox b = Box(p.Lines[i], p.Right, p.X, p.Y.back());
        fit = fit && b.Left >= 0 && b.Top >= 0 && b.Right <= width_ && b.Bottom <= height_ &&
              std::none_of(boxes.begin(), boxes.end(), [&b](const TextBox& o) { return o.Overlaps(b); }) &&
              ClearOfSpokes(b, spokes, j, cx, cy, r);
        own.push_back(b);
      }
      // A trial at every turn needs no more once one name does not fit.
      if (!fit && margin_ > 0) return false;
      all = all && fit;
      if (onlyFitting && !fit) continue;
      boxes.insert(boxes.end(), own.begin(), own.end());
      placed_.push_back(std::move(p));
    }
    return all;
  }
  // Draws the names as last placed; over what was drawn before, each line
  // on a white ground of its own box and a pixel more, so that it reads
  // as on an empty plot.
  void Draw(PlotClass& plot, bool grounded = false) const {
    const Platform::Rgb colour = plot.CurrentColour;
    for (const Placed& p : placed_)
      for (std::size_t i = 0; i < p.Lines.size(); ++i) {
        if (grounded) {
          const TextBox b = p.Right ? plot.LeftStringBox(p.Lines[i], p.X, p.Y[i])
                                    : plot.RightStringBox(p.Lines[i], p.X, p.Y[i]);
          plot.SetColour(Platform::Rgb(255, 255, 255));
          // On whole pixels, so that no dot shows through a shaded edge.
          const double left = std::floor(b.Left) - 1, top = std::floor(b.Top) - 1;
          plot.FillRect(left, top, std::ceil(b.Right) + 1 - left, std::ceil(b.Bottom) + 1 - top);
          plot.SetColour(colour);
        }
        if (p.Right) plot.DrawStringLeft(p.Lines[i], p.X, p.Y[i]);
        else plot.DrawStringRight(p.Lines[i], p.X, p.Y[i]);
      }
  }

 private:
  struct Placed {
    std::vector<String> Lines;
    bool Right = true;
    double X = 0;
    std::vector<double> Y;  // each line's middle
  };
  static double Shorter(double r) { return std::floor(r * 0.95); }
  // A line's box where it is drawn, widened by the margin on every side.
  // While the margin is set the boxes are taken from one measure of each
  // line, moved to their place.
  TextBox Box(const String& line, bool right, double x, double y) {
    TextBox b;
    if (margin_ > 0) {
      const auto [at, added] = measured_.try_emplace(line + (right ? "\x01" : "\x02"));
      if (added) at->second = right ? plot_.LeftStringBox(line, 0, 0) : plot_.RightStringBox(line, 0, 0);
      b = at->second;
      b.Left += x - margin_;
      b.Right += x + margin_;
      b.Top += y - margin_;
      b.Bottom += y + margin_;
      return b;
    }
    return right ? plot_.LeftStringBox(line, x, y) : plot_.RightStringBox(line, x, y);
  }
  // Whether the box lies clear of every spoke at radius r but spoke own.
  static bool ClearOfSpokes(const TextBox& b, const std::vector<Spoke>& spokes, std::size_t own, double cx, double cy,
                            double r) {
    for (std::size_t i = 1; i < spokes.size(); ++i)
      if (i != own && Crosses(b, cx, cy, cx + r * spokes[i].Dx, cy + r * spokes[i].Dy)) return false;
    return true;
  }

  const PlotClass& plot_;
  double width_, height_, gap_;
  double margin_ = 0;
  std::unordered_map<String, TextBox> measured_;
  std::vector<Placed> placed_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Radial anchor plot

void StarWindow::DrawVectorPlot(Platform::Surface& g) {
  StartDrawing();
  PlotClass& plot = *Plot;
  const Multivariate::Ranges& R = Computed.R;
  plot.Left = 10;
  plot.Top = 10;
  plot.Right = VectorCanvas->Target().Width() - 10;
  plot.Bottom = VectorCanvas->Target().Height() - 10;
  const Integer cts = R.Cts, n = UpperBound(R.P);
  if (cts <= 1 || n < 1) return plot.Display(g);
  const double cx = static_cast<double>(plot.CenterH()), cy = static_cast<double>(plot.CenterV());
  const Projections::Anchors anchors = Projections::AnchorDirections(cts, Rotate);
  plot.Opacity = 100;
  plot.SetColour(kGrey);
  plot.ShapeTextFont = "System";
  auto spokesAt = [cts](double turn) {
    const Projections::Anchors a = Projections::AnchorDirections(cts, turn);
    std::vector<SpokeNames::Spoke> spokes(1);
    for (Integer j = 1; j <= cts; ++j) spokes.push_back({At(a.Cos, j), At(a.Sin, j)});
    return spokes;
  };
  const std::vector<SpokeNames::Spoke> spokes = spokesAt(Rotate);
  const double W = static_cast<double>(VectorCanvas->Target().Width());
  const double H = static_cast<double>(VectorCanvas->Target().Height());
  SpokeNames names(plot, W, H, 2);
  const double radius = 0.45 * static_cast<double>(std::min(plot.Width(), plot.Height()));
  std::vector<String> shown(R.VariableName.begin(), R.VariableName.begin() + std::min<std::ptrdiff_t>(
                                                        cts + 1, static_cast<std::ptrdiff_t>(R.VariableName.size())));
  // The names' measure follows the plot's text settings, which the other
  // tabs' drawings share.
  const TextBox probe = plot.LeftStringBox("Wg", 0, 0);
  const std::vector<double> measure{W, H, probe.Left, probe.Top, probe.Right, probe.Bottom};
  if (spokeLength_.Names != shown || spokeLength_.Measure != measure)
    spokeLength_ = {shown, measure, names.FitEveryTurn(shown, spokesAt, cx, cy, radius, 0.2)};
  double r = spokeLength_.Radius;
  // A canvas too small for the names at every turn: the longest spokes at
  // which they fit at this one, leaving out those that have no room.
  if (r < 0) r = names.Fit(shown, spokes, cx, cy, radius, 0.2);
  else names.Place(shown, spokes, cx, cy, r);
  for (Integer j = 1; j <= cts; ++j)
    plot.DrawLine(cx, cy, cx + r * At(anchors.Cos, j), cy + r * At(anchors.Sin, j));
  plot.Opacity = 80;
  std::vector<double> v(static_cast<std::size_t>(cts) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = At(R.P, i);
    for (Integer k = 1; k <= cts; ++k) At(v, k) = Computed.Scaled(i, k);
    double px = 0, py = 0;
    Projections::AnchorPoint(anchors, v, Zoom, px, py);
    plot.CurrentObservation = obs;
    plot.ColourPoint(cx + r * px, cy + r * py);
  }
  plot.CurrentObservation = 0;
  plot.Opacity = 100;
  // Zoomed in, the dots reach past the spokes' ends: the names go over them.
  plot.SetColour(kGrey);
  names.Draw(plot, true);
  plot.Display(g);
}

void StarWindow::DrawGridPlot(Platform::Surface&) {}

void StarWindow::SaveGridMovie() {}

// ---------------------------------------------------------------------------
// Rotation projection inset

void StarWindow::Normalize(std::vector<double>& v) {
  const Integer n = UpperBound(v);
  double sum = 0;
  for (Integer k = 1; k <= n; ++k) sum += std::pow(At(v, k), 2);
  double length = std::sqrt(sum);
  if (!(sum >= std::numeric_limits<double>::min()) || std::isinf(sum)) {
    // Squares too small (0, or without their full precision) or too large
    // for a double: the same length from the values scaled by the largest.
    double largest = 0;
    for (Integer k = 1; k <= n; ++k) largest = std::max(largest, std::fabs(At(v, k)));
    if (largest == 0) return;
    if (std::isfinite(largest)) {
      double scaled = 0;
      for (Integer k = 1; k <= n; ++k) scaled += std::pow(At(v, k) / largest, 2);
      length = largest * std::sqrt(scaled);
    }
  }
  for (Integer k = 1; k <= n; ++k) At(v, k) /= length;
}

void StarWindow::DrawScatterPlot(Platform::Surface& g) {
  StartDrawing();
  PlotClass& plot = *Plot;
  const Multivariate::Ranges& R = Computed.R;
  plot.MeasureTextSize = 10;
  const double W = static_cast<double>(ScatterCanvas->Target().Width());
  const double H = static_cast<double>(ScatterCanvas->Target().Height());
  const double cx = W / 2, cy = H / 2;
  const Integer cts = R.Cts;
  if (cts < 2) return plot.Display(g);
  std::vector<double> settings(1, 0.0);
  for (Integer i = 1; i <= cts; ++i) settings.push_back(Platform::CheckedElement(Rotation, At(R.VariableID, i), 0.625));
  const Matrix rotation = Projections::InsetRotation(settings);
  std::vector<double> origin(static_cast<std::size_t>(cts) + 1, 0.0), p;
  std::vector<SpokeNames::Spoke> spokes(1);
  for (Integer i = 1; i <= cts; ++i) {
    std::vector<double> e(origin);
    At(e, i) = 1;
    Projections::ProjectPoint(e, rotation, p);
    spokes.push_back({At(p, 1), At(p, 2), std::fabs(At(p, 1)) > 0.01 || std::fabs(At(p, 2)) > 0.01});
  }
  SpokeNames names(plot, W, H, 4);
  const double s = names.Fit(R.VariableName, spokes, cx, cy, std::min(W, H) / 3, 0.6);
  for (std::size_t i = 1; i < spokes.size(); ++i) plot.DrawLine(cx, cy, cx + spokes[i].Dx * s, cy + spokes[i].Dy * s);
  names.Draw(plot);
  plot.Opacity = 80;
  std::vector<double> x(origin);
  for (Integer k = 1; k <= UpperBound(R.P); ++k) {
    const Integer obs = At(R.P, k);
    for (Integer j = 1; j <= cts; ++j) At(x, j) = Computed.Scaled(k, j);
    Projections::ProjectPoint(x, rotation, p);
    plot.CurrentObservation = obs;
    plot.ColourPoint(At(p, 1) * s + cx, At(p, 2) * s + cy);
  }
  plot.CurrentObservation = 0;
  plot.Display(g);
}

// ---------------------------------------------------------------------------
// Chi-square plot

void StarWindow::DrawChiSquarePlot(Platform::Surface& g) {
  StartDrawing();
  PlotClass& plot = *Plot;
  const MultivariatePlots::MultivariateResult& r = Computed;
  plot.Bottom = ChiSquareCanvas->Target().Height() - 45;
  const Integer p = r.R.Cts, n = UpperBound(r.R.P);
  if (p < 1 || n < 1) return plot.Display(g);
  if (!r.ChiSolved) {
    plot.SetColour(kBlack);
    plot.DrawStringCenter(Matrix::CouldNotSolveMessage, plot.CenterH(), plot.CenterV());
    return plot.Display(g);
  }
  plot.Xmin = At(r.ChiDistances, 1);
  plot.Xmax = At(r.ChiDistances, n);
  plot.Ymin = 0;
  plot.Ymax = Numerics::Maximum(r.ChiQuantiles);
  plot.VerticalAxis("Chi-Square");
  plot.HorizontalAxis("Distance Squared");
  plot.Opacity = 80;
  for (Integer i = 1; i <= n; ++i) {
    plot.CurrentObservation = At(r.R.P, At(r.ChiOrder, i));
    plot.DrawColourPoint(At(r.ChiDistances, i), At(r.ChiQuantiles, i));
  }
  plot.CurrentObservation = 0;
  plot.Opacity = 100;
  plot.Display(g);
}

// ---------------------------------------------------------------------------
// Andrews curves

PlotClass& StarWindow::StartCurves(Integer& cts, Integer& n) {
  StartDrawing();
  Plot->Bottom = CurveCanvas->Target().Height() - 45;
  cts = Computed.R.Cts;
  n = UpperBound(Computed.R.P);
  return *Plot;
}

void StarWindow::DrawCurvePlot(Platform::Surface& g) {
  Integer cts = 0, n = 0;
  PlotClass& plot = StartCurves(cts, n);
  const Multivariate::Ranges& R = Computed.R;
  if (cts < 1 || n < 1) return plot.Display(g);
  const Projections::AndrewsWeights weights(cts);
  std::vector<double> x(static_cast<std::size_t>(cts) + 1, 0.0);
  plot.Xmin = -kPi;
  plot.Xmax = kPi;
  plot.Ymin = Computed.AndrewsLower;
  plot.Ymax = Computed.AndrewsUpper;
  plot.VerticalAxis("Function");
  plot.HorizontalAxis("t");
  plot.SetColour(Graphs::VeryLight(kBlack));
  plot.DrawClipLine(-kPi, 0, kPi, 0);
  std::vector<double> columns(Projections::kAndrewsSteps + 1, 0.0);
  for (Integer m = 0; m <= Projections::kAndrewsSteps; ++m)
    columns[static_cast<std::size_t>(m)] = plot.XTransform(Projections::AndrewsT(m));
  if (n > kParallelLinesAtMost && DrawCurvesAsDensity(plot, columns, n, [&](Integer i, std::vector<double>& rows) {
        for (Integer a = 1; a <= cts; ++a) At(x, a) = Computed.Values(i, a);
        for (Integer m = 0; m <= Projections::kAndrewsSteps; ++m)
          rows[static_cast<std::size_t>(m)] = plot.YTransform(weights.Value(x, m));
        return Computed.Colour(At(R.P, i));
      }))
    return plot.Display(g);
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = At(R.P, i);
    for (Integer a = 1; a <= cts; ++a) At(x, a) = Computed.Values(i, a);
    plot.CurrentObservation = obs;
    plot.SetColour(Computed.Colour(obs));
    // Each curve is one outline of forty pieces, not forty shapes: a
    // million observations would otherwise hold forty million. The y range
    // holds every value, so no piece needs cutting at the plot's edges.
    auto curve = std::make_unique<Platform::PathShape>();
    curve->Pieces.reserve(static_cast<std::size_t>(Projections::kAndrewsSteps));
    double row = plot.YTransform(weights.Value(x, 0));
    for (Integer m = 1; m <= Projections::kAndrewsSteps; ++m) {
      const double next = plot.YTransform(weights.Value(x, m));
      curve->AddLine(columns[static_cast<std::size_t>(m - 1)], row, columns[static_cast<std::size_t>(m)], next);
      row = next;
    }
    curve->FillOpacity = 0;
    curve->BorderColour = plot.CurrentColour;
    curve->BorderOpacity = static_cast<double>(plot.Opacity);
    curve->BorderWidth = plot.CurrentThickness;
    plot.Vectors->Append(std::move(curve));
  }
  // The curves are not recorded for selection.
  plot.CurrentObservation = 0;
  plot.Display(g);
}

// ---------------------------------------------------------------------------
// Parallel coordinates

void StarWindow::DrawParallelPlot(Platform::Surface& g) {
  StartDrawing();
  PlotClass& plot = *Plot;
  const Multivariate::Ranges& R = Computed.R;
  // The names take at most half the plot's width, so that a long heading
  // leaves the lines their room: a longer name is cut about an ellipsis.
  const double edge = CurveCanvas->Target().Width() - 10;
  const double room = std::max(0.0, std::floor((edge - 10) / 2));
  std::vector<String> names(1);
  Integer widest = 0;
  for (Integer k = 1; k <= R.Cts; ++k) {
    names.push_back(plot.FittedText(At(R.VariableName, k), room));
    widest = std::max(widest, Platform::TruncToInteger(plot.StringWidth(names.back())));
  }
  plot.Left = widest + 10;
  plot.Top = 10;
  plot.Right = Platform::TruncToInteger(edge);
  plot.Bottom = CurveCanvas->Target().Height() - 10;
  const Integer cts = R.Cts, n = UpperBound(R.P);
  if (cts <= 1 || n < 1) return plot.Display(g);
  plot.ShapeTextFont = "SmallSystem";
  std::vector<double> points(static_cast<std::size_t>(2 * cts) + 1, 0.0);
  const double left = static_cast<double>(plot.Left), right = static_cast<double>(plot.Right);
  for (Integer j = 1; j <= cts; ++j) {
    const double y = static_cast<double>(plot.Top) +
                     static_cast<double>(plot.Height() * (j - 1)) / static_cast<double>(cts - 1);
    plot.SetColour(kGrey);
    plot.DrawLine(left, y, right, y);
    plot.SetColour(kBlack);
    plot.DrawStringRight(At(names, j), left - 5, y);
    At(points, 2 * j) = y;
  }
  plot.ShapeTextFont = "System";
  plot.Opacity = 70;
  const double width = static_cast<double>(plot.Width());
  if (n > kParallelLinesAtMost) {
    // So many lines would cover one another to a solid block (and take
    // seconds to draw): one image of their density instead.
    std::vector<double> rows, columns(static_cast<std::size_t>(cts));
    for (Integer k = 1; k <= cts; ++k) rows.push_back(At(points, 2 * k) - static_cast<double>(plot.Top));
    Multivariate::ParallelDensity density(plot.Width(), plot.Height(), rows);
    for (Integer i = 1; i <= n; ++i) {
      Platform::YieldNow();
      const Integer obs = At(R.P, i);
      for (Integer k = 1; k <= cts; ++k)
        columns[static_cast<std::size_t>(k - 1)] = Computed.Scaled(i, k) * width;
      density.Add(columns, Computed.Colour(obs));
    }
    const double opacity = static_cast<double>(plot.Opacity);
    plot.Opacity = 100;  // the image's pixels carry their own
    plot.DrawCellImage(left, static_cast<double>(plot.Top), width, static_cast<double>(plot.Height()),
                       density.Image(opacity));
    plot.Opacity = 50;
    plot.Display(g);
    return;
  }
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = At(R.P, i);
    for (Integer k = 1; k <= cts; ++k)
      At(points, 2 * k - 1) = Computed.Scaled(i, k) * width + left;
    plot.SetColour(Computed.Colour(obs));
    plot.DrawCurve(points);
  }
  plot.Opacity = 50;
  plot.Display(g);
}

// ---------------------------------------------------------------------------
// Repeated profiles

void StarWindow::DrawRepeatedPlot(Platform::Surface& g) {
  Integer cts = 0, n = 0;
  PlotClass& plot = StartCurves(cts, n);
  const Multivariate::Ranges& R = Computed.R;
  // Without an observation there is no value to start the range from.
  if (cts < 2 || n < 1) return plot.Display(g);
  plot.Ymin = Computed.RepeatedMin;
  plot.Ymax = Computed.RepeatedMax;
  plot.VerticalAxis(Projections::RepeatedTitle(At(R.VariableName, 1)));
  std::vector<double> points(static_cast<std::size_t>(2 * cts) + 1, 0.0);
  for (Integer k = 1; k <= cts; ++k) At(points, 2 * k - 1) = At(Computed.RepeatedTimes, k);
  plot.Xmin = plot.Xmax = At(points, 1);
  for (Integer k = 2; k <= cts; ++k) {
    const double t = At(points, 2 * k - 1);
    if (t < plot.Xmin) plot.Xmin = t;
    else if (t > plot.Xmax) plot.Xmax = t;
  }
  plot.HorizontalAxis("Time");
  // Times out of order (the variables ticked out of order) make profiles
  // that go back and forth; a density draws them as well. Two neighbouring
  // times on one pixel are drawn curve by curve.
  std::vector<double> columns;
  for (Integer k = 1; k <= cts; ++k) columns.push_back(plot.XTransform(At(points, 2 * k - 1)));
  if (n > kParallelLinesAtMost && DrawCurvesAsDensity(plot, columns, n, [&](Integer i, std::vector<double>& rows) {
        for (Integer k = 1; k <= cts; ++k) rows[static_cast<std::size_t>(k - 1)] = plot.YTransform(Computed.Values(i, k));
        return Computed.Colour(At(R.P, i));
      }))
    return plot.Display(g);
  for (Integer i = 1; i <= n; ++i) {
    const Integer obs = At(R.P, i);
    for (Integer k = 1; k <= cts; ++k) At(points, 2 * k) = Computed.Values(i, k);
    plot.SetColour(Computed.Colour(obs));
    plot.DrawCurveTransform(points);
  }
  plot.Display(g);
}
