#include "numerics/distributions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/noncentralt.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/paintguard.h"

namespace Numerics {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLnSqrtTwoPi = 0.918938533204672741780329736406;
constexpr double kTwoPi = 6.283185307179586476925286766559;
constexpr double kTiny = 1e-300;
constexpr double kEpsilon = 1e-15;
// Beyond these degrees of freedom the arguments of the incomplete beta and
// gamma functions round away (df / (df + t^2) is 1 to the last bit), while
// the limiting distributions are exact to better than 1e-10 relative.
constexpr double kHugeBetaDf = 1e10;
constexpr double kHugeGammaDf = 1e12;

// The exact normal tails, for the limiting forms.
double NormalUpper(double z) { return 0.5 * std::erfc(z * 0.70710678118654752440); }

// The continued fractions and the series need steps in proportion to the
// square root of the larger shape; the cap only keeps absurd arguments from
// running for ever.
int IterationCap(double shape) {
  const double cap = 1000.0 + 100.0 * std::sqrt(std::max(shape, 0.0));
  return Platform::TruncToInt(std::min(cap, 1e8), 1000);
}

// The root x >= 0 of a monotone condition: below(x) holds for every x under
// the root and for none above it. The bracket doubles from 1 until below(hi)
// fails, then bisection runs to a relative width near the double precision,
// so quantiles of every size keep all their figures. Bounded for every input.
template <typename Below>
double PositiveRoot(Below below) {
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < 2100 && below(hi); ++i) {
    Platform::YieldNow();
    lo = hi;
    hi *= 2.0;
    if (std::isinf(hi)) return kInf;
  }
  for (int i = 0; i < 2200; ++i) {
    Platform::YieldNow();
    const double mid = lo + 0.5 * (hi - lo);
    if (mid <= lo || mid >= hi) break;
    if (below(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
    if (hi - lo <= 2e-15 * hi) break;
  }
  return lo + 0.5 * (hi - lo);
}

}  // namespace

namespace detail {

double StirlingError(double x) {
  if (x > 15.0) {
    const double r = 1.0 / x;
    const double r2 = r * r;
    return r * (1.0 / 12.0 -
                r2 * (1.0 / 360.0 - r2 * (1.0 / 1260.0 - r2 * (1.0 / 1680.0 - r2 / 1188.0))));
  }
  return std::lgamma(x + 1.0) - (x + 0.5) * std::log(x) + x - kLnSqrtTwoPi;
}

double DevianceTerm(double x, double m) {
  if (x == 0.0) return m;
  if (std::isinf(m)) return kInf;
  if (m == 0.0) return kInf;
  if (std::fabs(x - m) < 0.1 * (x + m)) {
    // x ln(x/m) + m - x = (x - m) v + 2x (v^3/3 + v^5/5 + ...), v = (x-m)/(x+m).
    const double v = (x - m) / (x + m);
    const double v2 = v * v;
    double sum = (x - m) * v;
    double power = 2.0 * x * v;
    for (int j = 1; j < 1000; ++j) {
      power *= v2;
      const double next = sum + power / (2 * j + 1);
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  return x * std::log(x / m) + m - x;
}

double PoissonPoint(double x, double m) {
  if (std::isnan(x) || std::isnan(m)) return kNaN;
  if (m == 0.0) return x == 0.0 ? 1.0 : 0.0;
  if (std::isinf(m) || std::isinf(x)) return 0.0;
  if (x == 0.0) return std::exp(-m);
  return std::exp(-StirlingError(x) - DevianceTerm(x, m)) / std::sqrt(kTwoPi * x);
}

double BinomialPoint(double x, double n, double p, double q) {
  if (x == 0.0) return q == 1.0 ? 1.0 : std::exp(n * std::log1p(-p));
  if (x == n) return std::exp(n * std::log(p));
  if (p == 0.0 || q == 0.0) return 0.0;
  const double y = n - x;
  const double exponent = StirlingError(n) - StirlingError(x) - StirlingError(y) -
                          DevianceTerm(x, n * p) - DevianceTerm(y, n * q);
  return std::exp(exponent) * std::sqrt(n / (kTwoPi * x * y));
}

// The front factor x^a y^b Gamma(a+b) / (Gamma(a) Gamma(b)) of I_x(a, b).
static double BetaFront(double a, double b, double x, double y) {
  if (x <= 0.0 || y <= 0.0) return 0.0;
  const double n = a + b;
  return a * b / n * BinomialPoint(a, n, x, y);
}

double BetaIncompleteXY(double a, double b, double x, double y) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x) || std::isnan(y)) return kNaN;
  if (!(a > 0.0) || !(b > 0.0)) return kNaN;
  if (x <= 0.0) return 0.0;
  if (y <= 0.0) return 1.0;
  const double front = BetaFront(a, b, x, y);
  if (x < (a + 1.0) / (a + b + 2.0)) return front * BetaContinuedFraction(a, b, x) / a;
  return 1.0 - front * BetaContinuedFraction(b, a, y) / b;
}

}  // namespace detail

namespace {

// P(F <= f) and P(X <= x), computed directly rather than as 1 minus the
// upper tail, for the quantile searches.
double ChiSquareLowerTail(double x, Integer df);

double FLowerTail(double f, Integer df1, Integer df2) {
  if (f <= 0.0) return 0.0;
  const double d1 = static_cast<double>(df1);
  const double d2 = static_cast<double>(df2);
  if (d1 > kHugeBetaDf && d2 > kHugeBetaDf) {
    // ln F is normal with variance 2/df1 + 2/df2 to within 1e-10.
    return NormalUpper(-std::log(f) / std::sqrt(2.0 / d1 + 2.0 / d2));
  }
  // A chi-square over its df that large varies by sqrt(2 / df) only, and
  // holding it at 1 moves the tail by O(1 / df): the other side alone.
  if (d2 > kHugeBetaDf) return ChiSquareLowerTail(f * d1, df1);
  if (d1 > kHugeBetaDf) return 1.0 - ChiSquareLowerTail(d2 / f, df2);
  const double ratio = static_cast<double>(df1) * f / static_cast<double>(df2);
  if (std::isinf(ratio)) return 1.0;
  return detail::BetaIncompleteXY(0.5 * static_cast<double>(df1), 0.5 * static_cast<double>(df2),
                                  ratio / (1.0 + ratio), 1.0 / (1.0 + ratio));
}

// Wilson and Hilferty's cube-root normal form, exact to O(1/df) in relative
// terms and so to better than 1e-10 at the degrees of freedom it serves.
double ChiSquareHugeUpper(double x, double df) {
  const double v = 2.0 / (9.0 * df);
  return NormalUpper((std::cbrt(x / df) - (1.0 - v)) / std::sqrt(v));
}

double ChiSquareLowerTail(double x, Integer df) {
  if (x <= 0.0) return 0.0;
  if (static_cast<double>(df) > kHugeGammaDf) return 1.0 - ChiSquareHugeUpper(x, static_cast<double>(df));
  const double a = 0.5 * static_cast<double>(df);
  if (0.5 * x < a + 1.0) return GammaSeries(a, 0.5 * x);
  return 1.0 - GammaContinuedFraction(a, 0.5 * x);
}

}  // namespace

double ALNORM(double x, bool upper) {
  constexpr double kCutoff = 1.28;
  constexpr double kFar = 15.0;
  constexpr double P = 0.398942280444, Q = 0.39990348504, R = 0.398942280385;
  constexpr double A1 = 5.75885480458, A2 = 2.62433121679, A3 = 5.92885724438;
  constexpr double B1 = -29.8213557807, B2 = 48.6959930692;
  constexpr double C1 = -3.8052e-8, C2 = 3.98064794e-4, C3 = -0.151679116635;
  constexpr double C4 = 4.8385912808, C5 = 0.742380924027, C6 = 3.99019417011;
  constexpr double D1 = 1.00000615302, D2 = 1.98615381364, D3 = 5.29330324926;
  constexpr double D4 = -15.1508972451, D5 = 30.789933034;

  if (std::isnan(x)) return kNaN;
  bool up = upper;
  double z = x;
  if (z < 0.0) {
    up = !up;
    z = -z;
  }
  double tail = 0.0;
  if (z <= kFar) {
    const double y = 0.5 * z * z;
    if (z > kCutoff) {
      tail = R * std::exp(-y) /
             (z + C1 + D1 / (z + C2 + D2 / (z + C3 + D3 / (z + C4 + D4 / (z + C5 + D5 / (z + C6))))));
    } else {
      tail = 0.5 - z * (P - Q * y / (y + A1 + B1 / (y + A2 + B2 / (y + A3))));
    }
  }
  return up ? tail : 1.0 - tail;
}

// A paint draws what was computed before it: none of these runs in one.
double NormalCumulative(double z) {
  Platform::NotInPaint("Numerics::NormalCumulative");
  return ALNORM(z, true);
}

double InverseNormal(double p) {
  Platform::NotInPaint("Numerics::InverseNormal");
  // Wichura's algorithm AS 241 (PPND16), good to about 1e-16 relative over
  // the whole range of a Double. The tails are computed from the smaller of
  // p and 1 - p, so a caller that wants an upper quantile of a tiny p should
  // pass p and negate rather than form 1 - p.
  if (std::isnan(p)) return kNaN;
  if (p <= 0.0) return -kInf;
  if (p >= 1.0) return kInf;
  const double q = p - 0.5;
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    return q *
           (((((((2509.0809287301226727 * r + 33430.575583588128105) * r + 67265.770927008700853) * r +
                45921.953931549871457) * r + 13731.693765509461125) * r + 1971.5909503065514427) * r +
             133.14166789178437745) * r + 3.387132872796366608) /
           (((((((5226.495278852854561 * r + 28729.085735721942674) * r + 39307.89580009271061) * r +
                21213.794301586595867) * r + 5394.1960214247511077) * r + 687.1870074920579083) * r +
             42.313330701600911252) * r + 1.0);
  }
  double r = q < 0.0 ? p : 1.0 - p;
  r = std::sqrt(-std::log(r));
  double z;
  if (r <= 5.0) {
    r -= 1.6;
    z = (((((((7.7454501427834140764e-4 * r + 0.0227238449892691845833) * r + 0.24178072517745061177) * r +
             1.27045825245236838258) * r + 3.64784832476320460504) * r + 5.7694972214606914055) * r +
          4.6303378461565452959) * r + 1.42343711074968357734) /
        (((((((1.05075007164441684324e-9 * r + 5.475938084995344946e-4) * r + 0.0151986665636164571966) * r +
             0.14810397642748007459) * r + 0.68976733498510000455) * r + 1.6763848301838038494) * r +
          2.05319162663775882187) * r + 1.0);
  } else {
    r -= 5.0;
    z = (((((((2.01033439929228813265e-7 * r + 2.71155556874348757815e-5) * r + 0.0012426609473880784386) * r +
             0.026532189526576123093) * r + 0.29656057182850489123) * r + 1.7848265399172913358) * r +
          5.4637849111641143699) * r + 6.6579046435011037772) /
        (((((((2.04426310338993978564e-15 * r + 1.4215117583164458887e-7) * r + 1.8463183175100546818e-5) * r +
             7.868691311456132591e-4) * r + 0.0148753612908506148525) * r + 0.13692988092273580531) * r +
          0.59983220655588793769) * r + 1.0);
  }
  return q < 0.0 ? -z : z;
}

double StudentsCumulative(double t, Integer df) {
  Platform::NotInPaint("Numerics::StudentsCumulative");
  if (std::isnan(t) || df < 1) return kNaN;
  if (t == 0.0) return 0.5;
  const double d = static_cast<double>(df);
  if (d > kHugeBetaDf) return NormalUpper(t);
  const double at = std::fabs(t);
  double tail;
  if (df == 1) {
    // The Cauchy tail in closed form: it stays representable out to
    // t = 1e308, where t squared has long left the range of a Double.
    tail = std::atan(1.0 / at) / 3.14159265358979323846;
  } else if (std::isinf(at)) {
    tail = 0.0;
  } else if (at > 1e150) {
    // d / t^2 without forming t^2.
    const double r = d / at / at;
    tail = 0.5 * detail::BetaIncompleteXY(0.5 * d, 0.5, r / (1.0 + r), 1.0 / (1.0 + r));
  } else {
    const double t2 = t * t;
    const double x = d / (d + t2);
    const double y = t2 / (d + t2);
    tail = 0.5 * detail::BetaIncompleteXY(0.5 * d, 0.5, x, y);
  }
  return t > 0.0 ? tail : 1.0 - tail;
}

double StudentsInverse(double p, Integer df) {
  Platform::NotInPaint("Numerics::StudentsInverse");
  if (std::isnan(p) || df < 1) return kNaN;
  if (p == 0.5) return 0.0;
  if (p <= 0.0) return kInf;
  if (p >= 1.0) return -kInf;
  const double q = p < 0.5 ? p : 1.0 - p;
  const double sign = p < 0.5 ? 1.0 : -1.0;
  return sign * PositiveRoot([q, df](double t) { return StudentsCumulative(t, df) > q; });
}

double FCumulative(double f, Integer df1, Integer df2) {
  Platform::NotInPaint("Numerics::FCumulative");
  if (std::isnan(f) || df1 < 1 || df2 < 1) return kNaN;
  if (f <= 0.0) return 1.0;
  const double d1 = static_cast<double>(df1);
  const double d2 = static_cast<double>(df2);
  if (d1 > kHugeBetaDf || d2 > kHugeBetaDf) return 1.0 - FLowerTail(f, df1, df2);
  const double ratio = d1 * f / d2;
  if (std::isinf(ratio)) return 0.0;
  const double x = 1.0 / (1.0 + ratio);
  const double y = ratio / (1.0 + ratio);
  return detail::BetaIncompleteXY(0.5 * d2, 0.5 * d1, x, y);
}

double FInverse(double p, Integer df1, Integer df2) {
  Platform::NotInPaint("Numerics::FInverse");
  if (std::isnan(p) || df1 < 1 || df2 < 1) return kNaN;
  if (p <= 0.0) return kInf;
  if (p >= 1.0) return 0.0;
  // Above p = 0.5 the search compares lower tails, 1 - p being exact there,
  // so that small quantiles keep their figures.
  if (p > 0.5) {
    const double lower = 1.0 - p;
    return PositiveRoot([lower, df1, df2](double f) { return FLowerTail(f, df1, df2) < lower; });
  }
  return PositiveRoot([p, df1, df2](double f) { return FCumulative(f, df1, df2) > p; });
}

double ChiSquareCumulative(double x, Integer df) {
  Platform::NotInPaint("Numerics::ChiSquareCumulative");
  if (std::isnan(x) || df < 1) return kNaN;
  if (x <= 0.0) return 1.0;
  if (static_cast<double>(df) > kHugeGammaDf) return ChiSquareHugeUpper(x, static_cast<double>(df));
  return GammaIncomplete(0.5 * static_cast<double>(df), 0.5 * x);
}

namespace {

// The chi-square density at x > 0, half the gamma density of shape df / 2
// at x / 2, for the quantile search's steps: it sets only how fast the steps
// close in, not where they end. In closed form with ln Gamma(a) taken once
// for small shapes; through the Poisson point for large ones, where the
// closed form's terms cancel.
class ChiSquareDensity {
 public:
  explicit ChiSquareDensity(double df) : a_(0.5 * df), logGamma_(a_ <= 100.0 ? std::lgamma(a_) : 0.0) {}
  double operator()(double x) const {
    const double y = 0.5 * x;
    if (a_ <= 100.0) return 0.5 * std::exp((a_ - 1.0) * std::log(y) - y - logGamma_);
    return 0.5 * detail::PoissonPoint(a_ - 1.0, y);
  }

 private:
  double a_, logGamma_;
};

// Where the quantile search starts: the Wilson-Hilferty cube, or near 0,
// where it fails, the leading term of the lower tail, (x/2)^a / Gamma(a+1).
double ChiSquareStart(double upper, double lower, double df) {
  const double v = 2.0 / (9.0 * df);
  const double z = upper < 0.5 ? -InverseNormal(upper) : InverseNormal(lower);
  const double cube = 1.0 - v + z * std::sqrt(v);
  const double x = df * cube * cube * cube;
  const double a = 0.5 * df;
  const double small = 2.0 * std::exp((std::log(lower) + std::lgamma(a + 1.0)) / a);
  if (!(x > 0.0) || (lower < 0.5 && small < x)) return std::isfinite(small) && small > 0.0 ? small : df;
  return std::isfinite(x) ? x : df;
}

}  // namespace

// Each quantile of a plot of a million ranks is a search of its own, so it
// takes Newton's steps on the logarithm of the smaller tail: four or five
// tail areas where a bisection needs about sixty. Every area narrows a
// bracket of the root, and a step that would leave the bracket halves it
// instead; the search ends when a step moves x by less than the double
// precision. Should the steps not settle, the bisection finishes from the
// bracket, so no argument can make it wander.
double ChiSquareInverse(double p, Integer df) {
  Platform::NotInPaint("Numerics::ChiSquareInverse");
  if (std::isnan(p) || df < 1) return kNaN;
  if (p <= 0.0) return kInf;
  if (p >= 1.0) return 0.0;
  const double d = static_cast<double>(df);
  // The tail compared is the smaller one, so that it is exact: the upper
  // for p <= 0.5, the lower (1 - p) above.
  const bool upper = p <= 0.5;
  const double target = upper ? p : 1.0 - p;
  auto tailAt = [upper, df](double x) { return upper ? ChiSquareCumulative(x, df) : ChiSquareLowerTail(x, df); };
  // x lies below the root.
  auto below = [upper, target](double tail) { return upper ? tail > target : tail < target; };
  double lo = 0.0, hi = kInf;
  double x = ChiSquareStart(p, 1.0 - p, d);
  const double logTarget = std::log(target);
  const ChiSquareDensity density(d);
  for (int i = 0; i < 60; ++i) {
    Platform::YieldNow();
    const double tail = tailAt(x);
    if (tail == target) return x;
    if (below(tail)) {
      lo = x;
    } else {
      hi = x;
    }
    // d(ln tail)/dx is -f/tail above and f/tail below.
    const double f = density(x);
    double next = kNaN;
    if (tail > 0.0 && f > 0.0) {
      const double step = (std::log(tail) - logTarget) * tail / f;
      next = upper ? x + step : x - step;
      // A step within the rounding of x: x is the root to the tail's own
      // figures, whichever side of the bracket the step points to. The
      // steps close in quadratically, so after a step of 1e-9 of x the
      // next would be within the rounding: it is taken without the tail
      // area that would confirm it.
      const double moved = std::fabs(next - x);
      if (moved <= 1e-15 * x || (moved <= 1e-9 * x && next > lo && next < hi)) return next;
    }
    if (!(next > lo && next < hi)) next = std::isinf(hi) ? 2.0 * std::max(x, lo) : lo + 0.5 * (hi - lo);
    if (std::isfinite(hi) && hi - lo <= 2e-15 * hi) return next;
    x = next;
  }
  return PositiveRoot([&](double t) { return t < lo || (t <= hi && below(tailAt(t))); });
}

double GammaLog(double x) {
  static constexpr double kCoefficients[6] = {76.18009173,    -86.50532033,   24.01409822,
                                              -1.231739516,   0.120858003e-2, -0.536382e-5};
  const double xm = x - 1.0;
  double s = xm + 5.5;
  s -= (xm + 0.5) * std::log(s);
  double series = 1.0;
  double denominator = xm;
  for (double c : kCoefficients) {
    denominator += 1.0;
    series += c / denominator;
  }
  return -s + std::log(2.50662827465 * series);
}

double BetaIncomplete(double a, double b, double x) {
  return detail::BetaIncompleteXY(a, b, x, 1.0 - x);
}

double BetaContinuedFraction(double a, double b, double x) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return kNaN;
  // Modified Lentz evaluation of the even and odd steps.
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double c = 1.0;
  double d = 1.0 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1.0 / d;
  double h = d;
  const int cap = IterationCap(std::max(a, b));
  for (int m = 1; m <= cap; ++m) {
    Platform::YieldNow();
    const double m2 = 2.0 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (!(std::fabs(step - 1.0) >= kEpsilon)) break;
  }
  return h;
}

double GammaIncomplete(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || !(a > 0.0)) return kNaN;
  if (x <= 0.0) return 1.0;
  if (x < a + 1.0) return 1.0 - GammaSeries(a, x);
  return GammaContinuedFraction(a, x);
}

double GammaSeries(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || !(a > 0.0)) return kNaN;
  if (x <= 0.0) return 0.0;
  if (std::isinf(x)) return 1.0;
  if (std::isinf(a)) return 0.0;
  double shape = a;
  double term = 1.0 / a;
  double sum = term;
  const int cap = IterationCap(std::max(a, x));
  for (int i = 0; i < cap; ++i) {
    Platform::YieldNow();
    shape += 1.0;
    term *= x / shape;
    sum += term;
    if (term < kEpsilon * 0.1 * sum) break;
  }
  // e^-x x^a / Gamma(a) = a * e^-x x^a / Gamma(a + 1), the latter without
  // the cancellation of ln Gamma against a ln x for large shapes.
  return std::min(1.0, sum * a * detail::PoissonPoint(a, x));
}

double GammaContinuedFraction(double a, double x) {
  if (std::isnan(a) || std::isnan(x) || !(a > 0.0)) return kNaN;
  if (x <= 0.0) return 1.0;
  if (std::isinf(x)) return 0.0;
  // Modified Lentz evaluation.
  double b = x + 1.0 - a;
  double c = 1.0 / kTiny;
  double d = 1.0 / b;
  double h = d;
  const int cap = IterationCap(std::max(a, x));
  for (int i = 1; i <= cap; ++i) {
    Platform::YieldNow();
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (!(std::fabs(step - 1.0) >= kEpsilon)) break;
  }
  return std::min(1.0, a * detail::PoissonPoint(a, x) * h);
}

double PowerOneSample(Integer n, double alpha, double effect) {
  Platform::NotInPaint("Numerics::PowerOneSample");
  // Under the effect the statistic is noncentral t, centred near effect·√n.
  const Integer df = n - 1;
  return NoncentralTUpper(StudentsInverse(alpha, df), static_cast<double>(df),
                          std::fabs(effect) * std::sqrt(static_cast<double>(n)));
}

double Factorial(Integer n) {
  if (n <= 0) return 1.0;
  if (n > 170) return kInf;
  double product = 1.0;
  for (Integer i = 2; i <= n; ++i) product *= static_cast<double>(i);
  return product;
}

double Gamma2(Integer n) {
  // Gamma(172) = 171! is the first value beyond the range of a Double; the
  // product below never overflows before the value itself does.
  if (n >= 344) return kInf;
  if (n % 2 == 0) return Factorial(n / 2 - 1);
  double product = std::sqrt(3.14159265358979323846);
  for (Integer i = 1; i <= (n - 1) / 2; ++i) product *= static_cast<double>(i) - 0.5;
  return product;
}

}  // namespace Numerics
