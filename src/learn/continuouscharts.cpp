#include "learn/continuouscharts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/distributions.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"

namespace {

const Platform::Rgb kAreaColour{255, 200, 200};
const Platform::Rgb kBlack{0, 0, 0};

using ContinuousCharts::Density;
using ContinuousCharts::Tail;

constexpr std::pair<const char*, Density> kDensities[] = {
    {"Normal", Density::Normal}, {"t", Density::T}, {"Chi-Square", Density::ChiSquare}, {"F", Density::F}};
constexpr std::pair<const char*, Tail> kTails[] = {
    {"Left", Tail::Left}, {"Interval", Tail::Interval}, {"Right", Tail::Right}};

// A pixel position as a whole column, truncated toward zero after the value
// is brought into [low, high]: a statistic of any size (or an infinity) lands
// just beyond the plot's edge, never outside the Integer range.
Integer Column(double x, double low, double high) {
  if (std::isnan(x)) return Platform::TruncToInteger(low);
  return Platform::TruncToInteger(std::clamp(x, low, high));
}

// The closed outline of an area under a curve from column `start` to `end`:
// the foot at start, the curve's row at every column, the foot at end.
template <typename Row>
std::vector<double> AreaPoints(const PlotClass& plot, Integer start, Integer end, Row row) {
  std::vector<double> points{0.0};
  points.reserve(static_cast<std::size_t>(2 * (end - start) + 7));
  const double bottom = static_cast<double>(plot.Bottom);
  points.push_back(static_cast<double>(start));
  points.push_back(bottom);
  for (Integer p = start; p <= end; ++p) {
    points.push_back(static_cast<double>(p));
    points.push_back(row(p));
  }
  points.push_back(static_cast<double>(end));
  points.push_back(bottom);
  return points;
}

void FillArea(PlotClass& plot, const std::vector<double>& points) {
  plot.SetColour(kAreaColour);
  plot.FillPolygon(points);
}

void Axis(PlotClass& plot, const std::vector<double>& ticks, const String& pattern,
          double (*column)(const PlotClass&, double)) {
  plot.SetColour(kBlack);
  plot.DrawLine(plot.Left, plot.Bottom, plot.Right, plot.Bottom);
  for (double v : ticks) {
    const Integer p = Platform::TruncToInteger(column(plot, v));
    plot.DrawLine(p, plot.Bottom, p, plot.Bottom + 5);
    plot.DrawStringCenter(Platform::FormatNumber(v, pattern), p, plot.Bottom + 3);
  }
}

// ---- Normal and t: symmetric about the centre column, rows truncated.

double CentreColumn(const PlotClass& plot) { return static_cast<double>((plot.Left + plot.Right) / 2); }
double SymmetricColumn(const PlotClass& plot, double v) { return CentreColumn(plot) + v * plot.Xscale(); }

// The scaled densities: the normal density times sqrt(2 pi), and the t
// density on the same scale.
struct SymmetricDensity {
  bool Student = false;
  double Nu = 1;
  double K = 1;
  double operator()(double x) const {
    if (!Student) return std::exp(-x * x / 2);
    return K / std::pow(1 + x * x / Nu, (Nu + 1) / 2);
  }
};

std::vector<double> SymmetricArea(const PlotClass& plot, const SymmetricDensity& d, double lower, double upper) {
  const double c = CentreColumn(plot);
  const double s = plot.Xscale();
  const double left = static_cast<double>(plot.Left), right = static_cast<double>(plot.Right);
  Integer start = Column(lower * s + c, left - 1, right + 1);
  Integer end = Column(upper * s + c, left - 1, right + 1);
  if (std::isnan(lower) || std::isnan(upper) || end < start) return {};
  start = std::max(start, plot.Left);
  end = std::min(end, plot.Right);
  if (end < start) return {};
  const double height = plot.Height();
  return AreaPoints(plot, start, end, [&](Integer p) {
    return plot.Bottom - height * d((static_cast<double>(p) - c) / s);
  });
}

void SymmetricCurve(PlotClass& plot, const SymmetricDensity& d) {
  const double c = CentreColumn(plot);
  const double s = plot.Xscale();
  auto row = [&](Integer p) {
    return static_cast<double>(Platform::TruncToInteger(plot.Bottom - plot.Height() * d((p - c) / s)));
  };
  plot.SetColour(kBlack);
  double previous = row(plot.Left);
  for (Integer j = 1; j <= plot.Width(); ++j) {
    const double next = row(plot.Left + j);
    plot.DrawLine(plot.Left + j - 1, previous, plot.Left + j, next);
    previous = next;
  }
}

// ---- Chi-square and F: from 0 at Left, rows unrounded.

double ZeroColumn(const PlotClass& plot, double v) { return plot.Left + v * plot.Xscale(); }

// Start column of an upper-tail area from the statistic: at least `first`;
// beyond Right means no area (returned as Right + 1).
Integer UpperStart(const PlotClass& plot, double statistic, Integer first) {
  if (std::isnan(statistic)) return plot.Right + 1;
  const Integer start = Column(ZeroColumn(plot, statistic), plot.Left - 1.0, plot.Right + 1.0);
  return std::max(start, first);
}

template <typename Density>
std::vector<double> UpperArea(const PlotClass& plot, double statistic, Integer first, double fullHeight,
                              Density f) {
  const Integer start = UpperStart(plot, statistic, first);
  if (start > plot.Right) return {};
  const double s = plot.Xscale();
  // Where the density rises above the plot the area is cut at its top,
  // as the curve is.
  const double top = static_cast<double>(plot.Top);
  return AreaPoints(plot, start, plot.Right, [&](Integer p) {
    return std::max(top, plot.Bottom - plot.Height() * f((static_cast<double>(p) - plot.Left) / s) / fullHeight);
  });
}

// The curve from column Left, whose first row is given; the first segment
// is left out when the density has no value at 0. The vertical scale is
// fixed, so that curves of different degrees of freedom compare, and a
// density higher than the plot is cut at its top rather than drawn over
// the canvas's edge.
template <typename Density>
void UpperCurve(PlotClass& plot, double firstRow, bool skipFirst, double fullHeight, Density f) {
  plot.SetColour(kBlack);
  const double s = plot.Xscale();
  double previous = firstRow;
  for (Integer j = 1; j <= plot.Width(); ++j) {
    const double next = plot.Bottom - plot.Height() * f(static_cast<double>(j) / s) / fullHeight;
    if (j > 1 || !skipFirst) plot.ClipLine(plot.Left + j - 1, previous, plot.Left + j, next);
    previous = next;
  }
}

std::unique_ptr<PlotClass> NewPlot(const PlotTarget& canvas, double xmin, double xmax) {
  auto plot = std::make_unique<PlotClass>(canvas);
  plot->Xmin = xmin;
  plot->Xmax = xmax;
  plot->Bottom = canvas.Height() - 25;
  return plot;
}

std::vector<double> Steps(double from, double to, double step) {
  std::vector<double> v;
  for (double x = from; x <= to + 1e-9; x += step) v.push_back(x);
  return v;
}

// A typed field: a decimal comma is taken where it can be nothing else.
Platform::TypedNumber ReadField(const String& text, double empty = 0) {
  return Platform::ReadTypedNumber(text, empty, Platform::DecimalComma::Taken);
}

}  // namespace

// ---- Computations --------------------------------------------------------------

Density ContinuousCharts::DensityFromText(const String& caption) {
  return Numerics::OptionFromText(caption, kDensities, "distribution");
}

Tail ContinuousCharts::TailFromText(const String& text) {
  return Numerics::OptionFromText(text, kTails, "direction of the normal probability");
}

String ContinuousCharts::DensityText(Density density) { return Numerics::OptionName(density, kDensities); }

String ContinuousCharts::TailText(Tail tail) { return Numerics::OptionName(tail, kTails); }

double ContinuousCharts::StatisticValue(const String& sText) {
  const String t = Platform::TrimBlanks(sText);
  if (Platform::SameText(t, "Inf") || Platform::SameText(t, "+Inf")) return INFINITY;
  if (Platform::SameText(t, "-Inf")) return -INFINITY;
  const Platform::TypedNumber number = ReadField(t, NAN);
  return number.IsNumber() || std::isinf(number.Value) ? number.Value : NAN;
}

double ContinuousCharts::StatisticFieldWidth() {
  return std::max(60.0, std::ceil(Platform::FieldWidthFor("-0000000000.000")));
}

String ContinuousCharts::StatisticText(double x, Integer decimals, double room) {
  auto pattern = [](Integer d) {
    const String digits = d > 0 ? "0." + String(static_cast<std::size_t>(d), '0') : String("0");
    return "+" + digits + ";-" + digits + ";" + digits;
  };
  auto fits = [room](const String& text) { return Platform::FieldWidthFor(text) <= room; };
  String text = Platform::FormatNumber(x, pattern(decimals));
  if (!std::isfinite(x) || fits(text)) return text;
  for (Integer d = decimals - 1; d >= 0; --d) {
    text = Platform::FormatNumber(x, pattern(d));
    if (fits(text)) return text;
  }
  // Too many figures before the point: the leading figures and the power
  // of ten, the mantissa with as many of the decimals as the room takes.
  Integer power = Platform::FloorToInteger(std::log10(std::fabs(x)));
  for (Integer d = decimals; d >= 0; --d) {
    double mantissa = x / std::pow(10.0, static_cast<double>(power));
    String digits = Platform::FormatNumber(std::fabs(mantissa), pattern(d));
    if (digits.rfind("+10", 0) == 0) {  // rounded up to the next power
      ++power;
      mantissa = x / std::pow(10.0, static_cast<double>(power));
    }
    const String exponent = std::to_string(power < 0 ? -power : power);
    text = Platform::FormatNumber(mantissa, pattern(d)) + (power < 0 ? "e-" : "e+") +
           (exponent.size() < 2 ? "0" : "") + exponent;
    if (fits(text)) return text;
  }
  return text;
}

ContinuousCharts::Answer ContinuousCharts::StatisticFor(const String& pText, const ProbabilitySettings& s,
                                                        double room) {
  if (Platform::TrimBlanks(pText).empty()) return {};
  const Platform::TypedNumber typed = ReadField(pText);
  if (!typed.IsNumber()) return {"", false, "Probability: " + typed.Message};
  const double p = typed.Value;
  if (!(p > 0.0 && p <= 1.0)) return {"", false, "The probability must be above 0 and at most 1."};
  auto shown = [room](double statistic, Integer decimals) {
    return Answer{StatisticText(statistic, decimals, room), true, ""};
  };
  if (s.Tab == Density::Normal) {
    // The upper quantiles negate the lower quantile of the small tail
    // rather than form 1 - p, which loses every figure of a tiny p.
    double z;
    if (s.Direction == Tail::Left) {
      z = Numerics::InverseNormal(p);
    } else if (s.Direction == Tail::Right) {
      z = -Numerics::InverseNormal(p);
    } else {
      z = -Numerics::InverseNormal((1.0 - p) / 2.0);
    }
    return shown(z, 3);
  }
  if (s.Tab == Density::T) return shown(Numerics::StudentsInverse(p, s.Df), 3);
  if (s.Tab == Density::ChiSquare) return shown(Numerics::ChiSquareInverse(p, s.ChiDf), 2);
  if (s.Tab == Density::F) return shown(Numerics::FInverse(p, s.NumDf, s.DenDf), 2);
  return {};
}

ContinuousCharts::Answer ContinuousCharts::ProbabilityFor(const String& sText, const ProbabilitySettings& s) {
  if (Platform::TrimBlanks(sText).empty()) return {};
  const double x = StatisticValue(sText);
  // Repainted: the shade of the number the field held before goes.
  if (std::isnan(x)) return {"", true, "Statistic: " + ReadField(sText).Message};
  double p;
  if (s.Tab == Density::Normal) {
    if (s.Direction == Tail::Left) {
      p = Numerics::ALNORM(x, false);
    } else if (s.Direction == Tail::Right) {
      p = Numerics::NormalCumulative(x);
    } else {
      // The interval from -x to x is empty for a negative x.
      p = x < 0 ? 0.0 : 1.0 - 2.0 * Numerics::NormalCumulative(x);
    }
  } else if (s.Tab == Density::T) {
    p = Numerics::StudentsCumulative(x, s.Df);
  } else if (s.Tab == Density::ChiSquare) {
    p = Numerics::ChiSquareCumulative(x, s.ChiDf);
  } else if (s.Tab == Density::F) {
    p = Numerics::FCumulative(x, s.NumDf, s.DenDf);
  } else {
    return {};
  }
  return {Numerics::PValue(p), true, ""};
}

// ---- Drawings ------------------------------------------------------------------

ContinuousCharts::Drawing ContinuousCharts::Compute(const PlotTarget& canvas, const ProbabilitySettings& s,
                                                    const String& sText) {
  Platform::NotInPaint("ContinuousCharts::Compute");
  Drawing d;
  const double statistic = StatisticValue(sText);
  const bool shaded = !std::isnan(statistic);
  if (s.Tab == Density::Normal || s.Tab == Density::T) {
    d.Plot = NewPlot(canvas, -3.2, 3.2);
    PlotClass& plot = *d.Plot;
    SymmetricDensity density;
    if (s.Tab == Density::T) {
      const Integer nu = std::max<Integer>(s.Df, 1);
      density.Student = true;
      density.Nu = static_cast<double>(nu);
      density.K = std::sqrt(2.0) * Numerics::Gamma2(nu + 1) / (std::sqrt(density.Nu) * Numerics::Gamma2(nu));
    }
    if (shaded) {
      double lower = statistic, upper = 3.2;
      if (!density.Student && s.Direction == Tail::Left) {
        lower = -3.2;
        upper = statistic;
      } else if (!density.Student && s.Direction != Tail::Right) {
        lower = -statistic;
        upper = statistic;
      }
      d.Area = SymmetricArea(plot, density, lower, upper);
      if (!d.Area.empty()) FillArea(plot, d.Area);
    }
    Axis(plot, Steps(-3, 3, 1), "+0;-0;0", SymmetricColumn);
    SymmetricCurve(plot, density);
    return d;
  }
  if (s.Tab == Density::ChiSquare) {
    d.Plot = NewPlot(canvas, 0, 30);
    PlotClass& plot = *d.Plot;
    const Integer k = std::max<Integer>(s.ChiDf, 1);
    const double half = static_cast<double>(k) / 2.0;
    const double a = 1.0 / (std::pow(2.0, half) * Numerics::Gamma2(k));
    auto f = [a, half](double x) { return a * std::pow(x, half - 1.0) * std::exp(-x / 2.0); };
    // With one degree of freedom the density is infinite at 0: the area
    // and the curve start one column right of Left.
    const Integer first = k == 1 ? plot.Left + 1 : plot.Left;
    if (shaded) {
      d.Area = UpperArea(plot, statistic, first, 0.2, f);
      if (!d.Area.empty()) FillArea(plot, d.Area);
    }
    Axis(plot, Steps(0, 30, 2), "0", ZeroColumn);
    const double firstRow = k == 2 ? plot.Bottom - plot.Height() * 0.5 / 0.2 : plot.Bottom;
    UpperCurve(plot, firstRow, k == 1, 0.2, f);
    return d;
  }
  if (s.Tab == Density::F) {
    d.Plot = NewPlot(canvas, 0, 10);
    PlotClass& plot = *d.Plot;
    const Integer m = std::max<Integer>(s.NumDf, 1), n = std::max<Integer>(s.DenDf, 1);
    const double dm = static_cast<double>(m), dn = static_cast<double>(n);
    const double k = Numerics::Gamma2(m + n) * std::pow(dm / dn, dm / 2) / (Numerics::Gamma2(m) * Numerics::Gamma2(n));
    auto f = [k, dm, dn](double x) { return k * std::pow(x, dm / 2 - 1) / std::pow(1 + x * dm / dn, (dm + dn) / 2); };
    if (shaded) {
      d.Area = UpperArea(plot, statistic, plot.Left + 1, 1.0, f);
      if (!d.Area.empty()) FillArea(plot, d.Area);
    }
    Axis(plot, Steps(0, 10, 1), "0", ZeroColumn);
    // With two numerator degrees of freedom the density at 0 is K, not 0:
    // the curve starts there rather than rising from the axis.
    const double firstRow = m == 2 ? plot.Bottom - plot.Height() * k : plot.Bottom;
    UpperCurve(plot, firstRow, m == 1, 1.0, f);
    return d;
  }
  return d;
}
