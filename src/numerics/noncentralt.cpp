#include "numerics/noncentralt.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "numerics/distributions.h"

namespace Numerics {

namespace {

constexpr int kMaxTerms = 1000;
constexpr double kTolerance = 1e-12;

// P(Z > z) to full precision.
double NormalUpper(double z) { return 0.5 * std::erfc(z / std::numbers::sqrt2); }

// P(T' <= t) - P(Z <= -ncp) for t >= 0: the series part of the distribution.
double SeriesPart(double t, double df, double ncp) {
  const double tt = t * t;
  if (tt == 0) return 0;
  const double x = tt / (tt + df);
  const double y = df / (tt + df);  // 1 - x, kept exact for large t
  const double lambda = ncp * ncp;
  double p = 0.5 * std::exp(-0.5 * lambda);
  if (p == 0) return 0;  // underflow: the series adds nothing measurable
  double q = std::sqrt(2 / std::numbers::pi) * p * ncp;
  double s = 0.5 - p;
  if (s < 1e-7) s = -0.5 * std::expm1(-0.5 * lambda);
  double a = 0.5;
  const double b = 0.5 * df;
  const double rxb = std::pow(y, b);
  const double logBeta = 0.5 * std::log(std::numbers::pi) + GammaLog(b) - GammaLog(0.5 + b);
  double xodd = detail::BetaIncompleteXY(a, b, x, y);
  double godd = 2 * rxb * std::exp(a * std::log(x) - logBeta);
  double tnc = b * x;
  double xeven = tnc < DBL_EPSILON ? tnc : 1 - rxb;
  double geven = tnc * rxb;
  tnc = p * xodd + q * xeven;
  for (int it = 1; it <= kMaxTerms; ++it) {
    a += 1;
    xodd -= godd;
    xeven -= geven;
    godd *= x * (a + b - 1) / a;
    geven *= x * (a + b - 0.5) / (a + 0.5);
    p *= lambda / (2 * it);
    q *= lambda / (2 * it + 1);
    tnc += p * xodd + q * xeven;
    s -= p;
    // The Poisson weights are used up (to rounding), or the rest is negligible.
    if (s < -1e-10 || (s <= 0 && it > 1)) break;
    if (std::fabs(2 * s * (xodd - godd)) < kTolerance) break;
  }
  return tnc;
}

}  // namespace

double NoncentralTCumulative(double t, double df, double ncp) {
  if (std::isnan(t) || std::isnan(df) || std::isnan(ncp) || !(df > 0)) return NAN;
  if (std::isinf(t)) return t < 0 ? 0 : 1;
  // Below 0 the distribution is that of -T' with -ncp, read from the other end.
  const bool negative = t < 0;
  const double tt = negative ? -t : t;
  const double del = negative ? -ncp : ncp;
  double lower;
  if (df > 4e5 || del * del > 2 * std::numbers::ln2 * -(DBL_MIN_EXP)) {
    // Far out (e^(-ncp^2/2) underflows) or nearly normal: the normal
    // approximation of T'.
    const double s = 1 / (4 * df);
    lower = 1 - NormalUpper((tt * (1 - s) - del) / std::sqrt(1 + tt * tt * 2 * s));
  } else {
    lower = SeriesPart(tt, df, del) + NormalUpper(del);
  }
  lower = std::fmin(std::fmax(lower, 0.0), 1.0);
  return negative ? 1 - lower : lower;
}

double NoncentralTUpper(double t, double df, double ncp) { return 1 - NoncentralTCumulative(t, df, ncp); }

}  // namespace Numerics
