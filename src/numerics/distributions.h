#pragma once
// Tail areas and quantiles of the normal, Student t, F and chi-square
// distributions, and the special functions under them.
//
// Tail conventions every window relies on: the routines named ...Cumulative
// return the upper tail P(X > x); StudentsInverse, FInverse and
// ChiSquareInverse take an upper-tail probability; InverseNormal alone takes a
// lower-tail probability.
//
// Degrees of freedom are Integers and are halved as Doubles, so odd degrees of
// freedom give half-integer shapes. The iterative routines run to full double
// precision (each within a bounded number of steps, so no argument can make
// them hang): a fixed cap of 100 steps is far too few for shapes in the
// thousands, where the series and continued fractions need steps in
// proportion to the square root of the shape.

#include "platform/types.h"

namespace Numerics {

// Standard normal tail area by Hill's rational approximation: P(Z > x) when
// upper is true, P(Z < x) otherwise. Beyond |x| = 15 the far tail is exactly 0.
double ALNORM(double x, bool upper);

// P(Z > z).
double NormalCumulative(double z);

// The z with P(Z < z) = p: -Inf for p <= 0, +Inf for p >= 1, NaN for NaN.
double InverseNormal(double p);

// P(T > t) for Student's t with df degrees of freedom.
double StudentsCumulative(double t, Integer df);

// The t with P(T > t) = p; 0 at p = 0.5, +Inf for p <= 0, -Inf for p >= 1.
double StudentsInverse(double p, Integer df);

// P(F > f) with df1 numerator and df2 denominator degrees of freedom.
double FCumulative(double f, Integer df1, Integer df2);

// The f with P(F > f) = p; +Inf for p <= 0, 0 for p >= 1.
double FInverse(double p, Integer df1, Integer df2);

// P(X > x) for chi-square with df degrees of freedom (1 for x <= 0).
double ChiSquareCumulative(double x, Integer df);

// The x with P(X > x) = p; +Inf for p <= 0, 0 for p >= 1.
double ChiSquareInverse(double p, Integer df);

// ln Gamma(x) by a six-term Lanczos series (relative error about 2e-10 in
// Gamma); x must be positive.
double GammaLog(double x);

// The regularised incomplete beta function I_x(a, b), x in [0, 1].
double BetaIncomplete(double a, double b, double x);

// The continued fraction of I_x(a, b) (I_x = front factor * fraction / a).
double BetaContinuedFraction(double a, double b, double x);

// Q(a, x) = Gamma(a, x) / Gamma(a), the regularised upper incomplete gamma.
double GammaIncomplete(double a, double x);

// P(a, x) = 1 - Q(a, x) by its power series (0 for x <= 0).
double GammaSeries(double a, double x);

// Q(a, x) by its continued fraction.
double GammaContinuedFraction(double a, double x);

// Power of the one-sided one-sample t test with n observations at upper-tail
// level alpha for an effect in standard deviations: the chance that the
// statistic, noncentral t on n - 1 degrees of freedom with noncentrality
// |effect|·√n, exceeds the test's upper-alpha point. alpha at effect 0.
double PowerOneSample(Integer n, double alpha, double effect);

// n! as a Double: 1 for n <= 0, +Inf above 170.
double Factorial(Integer n);

// Gamma(n / 2) as a Double: 1 for n = 0 (and even n < 0), sqrt(pi) for n = 1
// (and odd n < 0), +Inf from n = 344 on, where the value leaves the range of
// a Double.
double Gamma2(Integer n);

// Building blocks shared by the distribution routines: point probabilities of
// the Poisson and binomial families computed from Stirling's series and a
// cancellation-free deviance term, so that they keep full relative precision
// for counts and shapes in the millions.
namespace detail {

// ln Gamma(x + 1) - (x + 1/2) ln x + x - ln sqrt(2 pi), for x > 0.
double StirlingError(double x);

// x ln(x / m) + m - x, without cancellation when x is near m (x, m >= 0).
double DevianceTerm(double x, double m);

// e^-m m^x / Gamma(x + 1) for real x >= 0 and m >= 0.
double PoissonPoint(double x, double m);

// Gamma(n + 1) / (Gamma(x + 1) Gamma(n - x + 1)) p^x q^(n - x) for real
// 0 <= x <= n, with q = 1 - p passed separately to keep its precision.
double BinomialPoint(double x, double n, double p, double q);

// I_x(a, b) with y = 1 - x passed separately to keep its precision.
double BetaIncompleteXY(double a, double b, double x, double y);

}  // namespace detail

}  // namespace Numerics
