// The Scatter tab's numbers: the pairs read through the chosen transforms and
// the curve fitted through them (one per level of a categorical colour
// variable). Nothing here reads a control or draws.
#include "plots/scatter.h"

#include <algorithm>
#include <cmath>

#include "data/datawindow.h"
#include "data/workers.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/axes.h"
#include "numerics/kde.h"
#include "numerics/regression.h"
#include "numerics/sorting.h"
#include "numerics/stringroutines.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/plotclass.h"
#include "plots/menurows.h"
#include "plots/scatterfits.h"

namespace {

using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

// Below these, fitting every level on the calling thread is quicker than
// handing the levels out.
constexpr Integer kLevelsWorthThreads = 16;
constexpr Integer kPairsWorthThreads = 20000;

// A least-squares curve (an "LS" row of the menu).
bool StartsWithLS(ScatterCurveKind kind) { return ScatterCurves::IsLeastSquares(kind); }

// The upper edge of bin i of k over [lo, hi]: lo + (hi - lo)·k/k can fall an
// ulp short of hi, which would leave the largest x out of the last bin.
double BinEdge(double lo, double hi, Integer i, Integer k) {
  if (i >= k) return hi;
  return lo + (hi - lo) * static_cast<double>(i) / static_cast<double>(k);
}

double BinStart(double lo, double hi, Integer i, Integer k) {
  return lo + (hi - lo) * static_cast<double>(i - 1) / static_cast<double>(k);
}

void FitLeastSquares(ScatterCurveKind kind, ScatterCurve& c, const String& response, const String& label) {
  using Scale = ScatterCurve::Scale;
  using K = ScatterCurveKind;
  const Integer n = std::min(UpperBound(c.X), UpperBound(c.Y));
  if (kind == K::LSPower) {
    c.FitScale = Scale::LogLog;
    for (Integer i = 1; i <= n; ++i) {
      auto k = static_cast<std::size_t>(i);
      if (c.X[k] > 0 && c.Y[k] > 0) {
        c.FX.push_back(std::log(c.X[k]));
        c.FY.push_back(std::log(c.Y[k]));
      }
    }
    c.Fit = Numerics::PolynomialRegression(1, c.FX, c.FY);
  } else if (kind == K::LSExponential) {
    c.FitScale = Scale::LogY;
    for (Integer i = 1; i <= n; ++i) {
      auto k = static_cast<std::size_t>(i);
      if (c.Y[k] > 0) {
        c.FX.push_back(c.X[k]);
        c.FY.push_back(std::log(c.Y[k]));
      }
    }
    c.Fit = Numerics::PolynomialRegression(1, c.FX, c.FY);
  } else if (kind == K::LSLinear) {
    c.Fit = Numerics::PolynomialRegression(1, c.X, c.Y);
  } else if (kind == K::LSLinearOrigin) {
    c.Fit = Numerics::OriginRegression(1, c.X, c.Y);
  } else if (kind == K::LSQuadratic) {
    c.Fit = Numerics::PolynomialRegression(2, c.X, c.Y);
  } else if (kind == K::LSCubic) {
    c.Fit = Numerics::PolynomialRegression(3, c.X, c.Y);
  } else if (kind == K::LSQuartic) {
    c.Fit = Numerics::PolynomialRegression(4, c.X, c.Y);
  }
  // A fit that could not be made (too few pairs or distinct x) holds NaN
  // throughout: it draws nothing and shows no equation.
  if (!c.Fit || !c.Fit->Estimate || c.Fit->Singular) {
    c.Fit.reset();
    return;
  }
  c.Drawn = true;
  const std::vector<double>& e = c.Fit->Estimate->Element;
  const double a = e.size() > 1 ? e[1] : std::nan("");
  const double b = e.size() > 2 ? e[2] : std::nan("");
  if (c.Colour != kBlack) return;  // the equation is shown for the uncoloured curve only
  using StringRoutines::SigFigs;
  // The equation names the response and sets each term apart, as the
  // Regression window writes its own.
  const String lhs = response + " = ";
  if (kind == K::LSLinear) {
    c.Text = lhs + SigFigs(a, 3) + (b == 0 ? String() : StringRoutines::EquationTerm(b, 3, label));
  } else if (kind == K::LSLinearOrigin) {
    c.Text = lhs + SigFigs(a, 3) + " " + label;
  } else if (c.FitScale == Scale::LogLog) {
    c.Text = lhs + SigFigs(std::exp(a), 3) + " " + label + "^(" + SigFigs(b, 3) + ")";
  } else if (c.FitScale == Scale::LogY) {
    c.Text = lhs + SigFigs(std::exp(a), 3) + " e^(" + SigFigs(b, 3) + " " + label + ")";
  }
}

void FitBins(const ScatterSettings& s, const ScatterResult& r, ScatterCurve& c) {
  const Integer k = ScatterFits::BinCount(s.XSlider);
  c.Text = "Bins = " + std::to_string(k);
  const bool mean = s.Curve == ScatterCurveKind::Mean;
  for (Integer i = 1; i <= k; ++i) {
    const double lo = BinStart(r.Xmin, r.Xmax, i, k), hi = BinEdge(r.Xmin, r.Xmax, i, k);
    double m = 0;
    if (ScatterFits::BinSummary(c.X, c.Y, lo, hi, i == k, mean, m)) {
      c.BinX.push_back((lo + hi) / 2);
      c.BinY.push_back(m);
    }
  }
  c.Drawn = true;
}

// A kernel density of the y in each bin, laid on its side across the bin.
void FitBinDensities(const ScatterSettings& s, const ScatterResult& r, ScatterCurve& c, String& bandwidth) {
  const Integer k = ScatterFits::BinCount(s.XSlider);
  c.Text = "Bins = " + std::to_string(k);
  // The band the plot shows: a y range without spread is widened as the axis is.
  double ylo = r.Ymin, yhi = r.Ymax;
  PlotClass::Widen(ylo, yhi);
  const Integer n = std::min(UpperBound(c.X), UpperBound(c.Y));
  for (Integer i = 1; i <= k; ++i) {
    const double lo = BinStart(r.Xmin, r.Xmax, i, k), hi = BinEdge(r.Xmin, r.Xmax, i, k);
    std::vector<double> values(1, 0.0);
    for (Integer j = 1; j <= n; ++j) {
      const double xv = c.X[static_cast<std::size_t>(j)];
      if (lo <= xv && (xv < hi || (i == k && xv <= hi))) values.push_back(c.Y[static_cast<std::size_t>(j)]);
    }
    if (UpperBound(values) < 3) continue;
    double a = Numerics::Minimum(values), b = Numerics::Maximum(values);
    if (a == b) {
      // A bin of equal values has no spread to scale a bandwidth from;
      // at 0 or below the widened range would be empty or reversed.
      if (!(a > 0)) continue;
      a *= 0.9;
      b *= 1.1;
    }
    const double h = KernelDensityEstimation::KernelEquivalence("Gaussian") * (b - a) / (100 - 95 * s.YSlider);
    if (!(h > 0) || !std::isfinite(h)) continue;
    bandwidth = "Bandwidth = " + StringRoutines::SigFigs(h, 3);
    const double L = a - 3 * h, U = b + 3 * h, step = (U - L) / 256;
    std::vector<double> density;
    Numerics::DensityEstimates("Gaussian", values, h, L, U, density);
    const double dmax = Numerics::Maximum(density);
    if (!(dmax > 0)) continue;
    const double w = hi - lo;
    std::vector<double> points(1, 0.0);
    for (Integer j = 1; j <= 256 && j < static_cast<Integer>(density.size()); ++j) {
      const double above = L + static_cast<double>(j) * step;
      if (ylo <= above && above <= yhi) {
        points.push_back(lo + 0.05 * w + 0.9 * w * density[static_cast<std::size_t>(j)] / dmax);
        points.push_back(L + static_cast<double>(j - 1) * step);
      }
    }
    c.Densities.push_back(std::move(points));
  }
  c.Drawn = true;
}

void FitCurve(const ScatterSettings& s, const ScatterResult& r, ScatterCurve& c, String& bandwidth) {
  using K = ScatterCurveKind;
  const K item = s.Curve;
  const Integer n = std::min(UpperBound(c.X), UpperBound(c.Y));
  if (StartsWithLS(item)) {
    FitLeastSquares(item, c, r.YLabel, r.XLabel);
  } else if (item == K::Loess) {
    const double span = ScatterFits::LoessSpan(s.XSlider);
    if (!(static_cast<double>(n) * span > 2)) return;
    Numerics::SortXY(c.X, c.Y);
    c.Text = "α = " + Platform::FormatNumber(span, "0.00");
    c.Drawn = true;
  } else if (item == K::Mean || item == K::Median) {
    FitBins(s, r, c);
  } else if (item == K::Density) {
    FitBinDensities(s, r, c, bandwidth);
  } else if (item == K::Power || item == K::Exponential) {
    const bool power = item == K::Power;
    std::vector<double> est(1, 0.0);
    if (power) {
      ScatterFits::DirectVariation(c.X, c.Y, est);
    } else {
      ScatterFits::FitExponential(c.X, c.Y, est);
    }
    if (est[0] == 0) {
      c.Text = "Failed to converge";
      return;
    }
    c.A = est[0];
    c.B = est[1];
    c.Drawn = true;
    if (c.Colour != kBlack) return;
    using StringRoutines::SigFigs;
    c.Text = r.YLabel + " = " +
             (power ? SigFigs(c.A, 3) + " " + r.XLabel + "^(" + SigFigs(c.B, 3) + ")"
                    : SigFigs(c.A, 3) + " e^(" + SigFigs(c.B, 3) + " " + r.XLabel + ")");
  } else {
    c.Drawn = true;  // "Join Points", "Identity": drawn from the pairs as they are
  }
}

// The lines of the bootstrap band, fitted to resamples of the pairs each
// least-squares line was fitted to (their logarithms for "LS Power"). They
// are drawn once per result, so that every repaint draws the same band, and
// here, level after level, from one stream of their own (draws, or one
// seeded here from the program's stream), so the draws fall to the levels in
// the same order however the fits were spread; a level's resamples may be
// shared out over threads, each made of the draws it would take in turn.
void ResampleLines(const ScatterSettings& s, ScatterResult& r, Platform::UniformStream* draws,
                   const std::atomic<bool>* cancelled) {
  if (!Scatter::Resamples(s)) return;
  Platform::UniformStream own;
  if (draws == nullptr) {
    own = Platform::UniformStreamOfItsOwn();
    draws = &own;
  }
  const bool power = s.Curve == ScatterCurveKind::LSPower;
  for (ScatterCurve& c : r.Curves) {
    if (!c.Drawn || !c.Fit) continue;
    const std::vector<double>& x = power ? c.FX : c.X;
    const std::vector<double>& y = power ? c.FY : c.Y;
    c.Resampled.BootstrapEstimates(x, y, *draws, cancelled);
  }
}

}  // namespace

namespace Scatter {

namespace {

const MenuRows<ScatterTab, 3>& Tabs() {
  static const MenuRows<ScatterTab, 3> rows(
      {{{ScatterTab::Scatter, "Scatter"}, {ScatterTab::Density, "Density"}, {ScatterTab::JointCI, "Joint CI"}}});
  return rows;
}

const MenuRows<ScatterBand, 4>& Bands() {
  static const MenuRows<ScatterBand, 4> rows({{{ScatterBand::None, "None"},
                                               {ScatterBand::Confidence, "Confidence"},
                                               {ScatterBand::Prediction, "Prediction"},
                                               {ScatterBand::Bootstrap, "Bootstrap"}}});
  return rows;
}

const MenuRows<ScatterDensityShow, 3>& Shows() {
  static const MenuRows<ScatterDensityShow, 3> rows({{{ScatterDensityShow::Density, "Density"},
                                                      {ScatterDensityShow::Contours, "Contours"},
                                                      {ScatterDensityShow::Both, "Both"}}});
  return rows;
}

}  // namespace

std::optional<ScatterTab> ParseTab(const String& caption) { return Tabs().Parse(caption); }
std::optional<ScatterBand> ParseBand(const String& text) { return Bands().Parse(text); }
std::optional<ScatterDensityShow> ParseDensityShow(const String& text) { return Shows().Parse(text); }

}  // namespace Scatter

bool Scatter::Resamples(const ScatterSettings& s) {
  return s.Intervals == ScatterBand::Bootstrap &&
         (s.Curve == ScatterCurveKind::LSLinear || s.Curve == ScatterCurveKind::LSPower);
}

namespace {

// The result, the resamples drawn from draws or, with none, from the shared
// stream itself.
ScatterResult ComputeDrawing(const DataWindow& data, const ScatterSettings& s, Platform::UniformStream* draws,
                             const std::atomic<bool>* cancelled) {
  Platform::NotInPaint("Scatter::Compute");
  ScatterResult r;
  r.Alpha = data.ConfidenceAlpha();
  const Integer xVar = data.ContinuousID(s.XVariable);
  const Integer yVar = data.ContinuousID(s.YVariable);
  r.Map = Numerics::NumericalDataBi(data, xVar, yVar, r.X, r.Y, 0, 0, AxisTransforms::Text(s.XTransform),
                                    AxisTransforms::Text(s.YTransform));
  if (UpperBound(r.X) < 1) return r;
  r.XLabel = AxisTransforms::Label(s.XVariable, s.XTransform);
  r.YLabel = AxisTransforms::Label(s.YVariable, s.YTransform);
  r.Xmin = Numerics::Minimum(r.X);
  r.Xmax = Numerics::Maximum(r.X);
  r.Ymin = Numerics::Minimum(r.Y);
  r.Ymax = Numerics::Maximum(r.Y);
  r.ZeroXVariability = r.Xmin == r.Xmax;
  if (s.Curve == ScatterCurveKind::None || r.ZeroXVariability) return r;

  Integer a = 0;
  if (data.ColourVariable > 0 && data.ColourVariable < static_cast<Integer>(data.Variable.size())) {
    const String& name = data.Variable[static_cast<std::size_t>(data.ColourVariable)];
    if (data.IsCategorical(name)) a = data.CategoricalID(name);
  }
  if (a > 0) {
    // One pass over the pairs already read sorts them into their levels:
    // reading all observations afresh for each level costs levels × n.
    const Integer levels = data.LevelCount(a);
    r.Curves.resize(static_cast<std::size_t>(std::max<Integer>(levels, 0)));
    for (Integer g = 1; g <= levels; ++g) r.Curves[static_cast<std::size_t>(g - 1)].Colour = Numerics::GroupColour(g);
    // The level of each pair is looked up once, the levels counted, and
    // each level's pairs then filled in at their full size.
    const Integer n = std::min(UpperBound(r.X), UpperBound(r.Y));
    std::vector<Integer> codes(static_cast<std::size_t>(std::max<Integer>(n, 0)) + 1, 0);
    std::vector<std::size_t> counts(r.Curves.size(), 0);
    for (Integer k = 1; k <= n && k < static_cast<Integer>(r.Map.size()); ++k) {
      const Integer i = r.Map[static_cast<std::size_t>(k)];
      const Integer code = data.CodeOf(a, i);
      if (code < 1 || code > levels) continue;
      codes[static_cast<std::size_t>(k)] = code;
      ++counts[static_cast<std::size_t>(code - 1)];
    }
    for (std::size_t g = 0; g < r.Curves.size(); ++g) {
      r.Curves[g].X.reserve(counts[g] + 1);
      r.Curves[g].Y.reserve(counts[g] + 1);
    }
    for (Integer k = 1; k <= n; ++k) {
      const Integer code = codes[static_cast<std::size_t>(k)];
      if (code == 0) continue;
      ScatterCurve& c = r.Curves[static_cast<std::size_t>(code - 1)];
      c.X.push_back(r.X[static_cast<std::size_t>(k)]);
      c.Y.push_back(r.Y[static_cast<std::size_t>(k)]);
    }
  } else {
    ScatterCurve all;
    all.X = r.X;
    all.Y = r.Y;
    r.Curves.push_back(std::move(all));
  }
  // Least-squares fits of many levels are independent and touch nothing
  // but their own curve: over many pairs they are spread over threads. The
  // numbers are the same whichever thread fits a level.
  const Integer pairs = std::min(UpperBound(r.X), UpperBound(r.Y));
  const auto curves = static_cast<Integer>(r.Curves.size());
  if (StartsWithLS(s.Curve) && curves >= kLevelsWorthThreads && pairs >= kPairsWorthThreads &&
      Workers::ThreadCount() > 1) {
    const Integer tasks = std::min<Integer>(curves, 4 * static_cast<Integer>(Workers::ThreadCount()));
    Workers::Run(
        tasks,
        [&](Integer t) {
          for (Integer g = t; g < curves; g += tasks) {
            String bandwidth;
            FitCurve(s, r, r.Curves[static_cast<std::size_t>(g)], bandwidth);
          }
        },
        [] { Platform::YieldNow(); });
    for (const ScatterCurve& c : r.Curves) {
      if (!c.Text.empty()) r.Equation = c.Text;
    }
  } else {
    for (ScatterCurve& c : r.Curves) {
      FitCurve(s, r, c, r.Bandwidth);
      if (!c.Text.empty()) r.Equation = c.Text;
      Platform::YieldNow();
    }
  }
  ResampleLines(s, r, draws, cancelled);
  Scatter::AlongColumns(r, s);
  return r;
}

}  // namespace

ScatterResult Scatter::Compute(const DataWindow& data, const ScatterSettings& s) {
  return ComputeDrawing(data, s, nullptr, nullptr);
}

ScatterResult Scatter::Compute(const DataWindow& data, const ScatterSettings& s, Platform::UniformStream& draws,
                               const std::atomic<bool>* cancelled) {
  return ComputeDrawing(data, s, &draws, cancelled);
}

namespace {

// Below these, the levels' curves are worked out along the columns one
// after the other.
constexpr std::size_t kCurvesWorthThreads = 100;

// A least-squares curve's value at x, on the scale it was fitted on and back.
double LeastSquaresValue(const ScatterCurve& curve, double at) {
  using Scale = ScatterCurve::Scale;
  const Scale scale = curve.FitScale;
  const double v = Numerics::Predicted(scale == Scale::LogLog ? std::log(at) : at, *curve.Fit);
  return scale == Scale::Linear ? v : std::exp(v);
}

// The "Confidence" or "Prediction" band's limits of a least-squares curve
// at the result's columns.
void BandAlong(const ScatterSettings& s, const ScatterResult& r, ScatterCurve& c) {
  using Scale = ScatterCurve::Scale;
  const RegressionSolution& fit = *c.Fit;
  const Scale scale = c.FitScale;
  const bool prediction = s.Intervals == ScatterBand::Prediction;
  const double t = Numerics::StudentsInverse(r.Alpha / 2, fit.DegreesOfFreedom);
  const double e = fit.ResidualError;
  auto back = [scale](double v) { return scale == Scale::Linear ? v : std::exp(v); };
  c.Upper.reserve(r.GridX.size());
  c.Lower.reserve(r.GridX.size());
  for (double at : r.GridX) {
    const double v = scale == Scale::LogLog ? std::log(at) : at;
    const double m = Numerics::Predicted(v, fit);
    const double h = e * t * std::sqrt((prediction ? 1 : 0) + Numerics::PredictedError(v, fit));
    c.Upper.push_back(back(m + h));
    c.Lower.push_back(back(m - h));
  }
}

// One curve's values along the result's columns, and its band's limits.
void CurveAlong(const ScatterSettings& s, const ScatterResult& r, ScatterCurve& c) {
  using K = ScatterCurveKind;
  c.Along.clear();
  c.Upper.clear();
  c.Lower.clear();
  if (!c.Drawn) return;
  const K item = s.Curve;
  if (ScatterCurves::IsLeastSquares(item)) {
    if (!c.Fit) return;
    c.Along.reserve(r.GridX.size());
    for (double at : r.GridX) c.Along.push_back(LeastSquaresValue(c, at));
  } else if (item == K::Loess) {
    const double span = ScatterFits::LoessSpan(s.XSlider);
    c.Along.reserve(r.GridX.size());
    for (double at : r.GridX) c.Along.push_back(ScatterFits::LoessFit(c.X, c.Y, at, span));
  } else if (item == K::Power || item == K::Exponential) {
    c.Along.reserve(r.GridX.size());
    for (double at : r.GridX) c.Along.push_back(item == K::Power ? c.A * std::pow(at, c.B) : c.A * std::exp(c.B * at));
  }
}

// The bootstrap band's limits of one curve at the result's bootstrap columns.
void BootstrapAlong(const ScatterSettings& s, const ScatterResult& r, ScatterCurve& c) {
  const bool power = s.Curve == ScatterCurveKind::LSPower;
  c.Upper.reserve(r.BootstrapX.size());
  c.Lower.reserve(r.BootstrapX.size());
  for (double at : r.BootstrapX) {
    double lo = 0, hi = 0;
    c.Resampled.BootstrapLimits(at, power, r.Alpha, lo, hi);
    c.Lower.push_back(lo);
    c.Upper.push_back(hi);
  }
}

}  // namespace

void Scatter::AlongColumns(ScatterResult& r, const ScatterSettings& s) {
  Platform::NotInPaint("Scatter::AlongColumns");
  r.GridX.clear();
  r.BootstrapX.clear();
  if (s.Columns <= 0 || UpperBound(r.X) < 1 || r.ZeroXVariability || r.Curves.empty()) return;
  // The plot's range as its axis widens it, and x at every 5th pixel
  // column from its left end, as the plot maps pixels back to data.
  double xmin = r.Xmin, xmax = r.Xmax;
  PlotClass::Widen(xmin, xmax);
  const double scale = static_cast<double>(s.Columns) / (xmax - xmin);
  r.GridX.push_back(xmin);
  for (Integer c = 5; c <= s.Columns; c += 5) r.GridX.push_back(xmin + static_cast<double>(c) / scale);
  r.BootstrapX.push_back(xmin);
  for (Integer c = 10; c <= s.Columns; c += 10) r.BootstrapX.push_back(xmin + static_cast<double>(c) / scale);
  const auto count = static_cast<Integer>(r.Curves.size());
  if (ScatterCurves::IsLeastSquares(s.Curve) && r.Curves.size() >= kCurvesWorthThreads &&
      Workers::ThreadCount() >= 2) {
    // Each level's curve touches nothing but its own values.
    const Integer tasks = std::min<Integer>(count, 4 * static_cast<Integer>(Workers::ThreadCount()));
    Workers::Run(
        tasks,
        [&](Integer t) {
          for (Integer g = t; g < count; g += tasks) CurveAlong(s, r, r.Curves[static_cast<std::size_t>(g)]);
        },
        [] { Platform::YieldNow(); });
  } else {
    for (ScatterCurve& c : r.Curves) {
      CurveAlong(s, r, c);
      Platform::YieldNow();
    }
  }
  if (!ScatterCurves::IsLeastSquares(s.Curve)) return;
  const bool resampled = s.Curve == ScatterCurveKind::LSLinear || s.Curve == ScatterCurveKind::LSPower;
  for (ScatterCurve& c : r.Curves) {
    if (!c.Drawn || !c.Fit) continue;
    if (s.Intervals == ScatterBand::Confidence || s.Intervals == ScatterBand::Prediction) {
      BandAlong(s, r, c);
    } else if (s.Intervals == ScatterBand::Bootstrap && resampled) {
      BootstrapAlong(s, r, c);
    }
    Platform::YieldNow();
  }
}
