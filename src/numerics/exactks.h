#pragma once
// The exact null distribution of the two-sample Kolmogorov-Smirnov statistic
// D = max |F_m - G_n| (no ties) and its lower-tail quantile; the distribution
// of Spearman's rank correlation through S = sum of (i - l(i))^2 and the
// lower critical value of rho as a text.
//
// KSTwoEqual is a lower tail with the bound included, P(m n D <= s), and
// InverseKSTwo takes a lower-tail probability. PRHO is the upper tail of S
// with the bound included, P(S >= s), the lower tail of rho since
// rho = 1 - 6 S / (n^3 - n).

#include "platform/types.h"

namespace Numerics {

// P(m n D <= s) by the lattice-path recursion, carrying probabilities. NaN
// for sizes below 1, and for m n above kKSTwoLimit, where the recursion would
// run for minutes.
Double KSTwoEqual(Integer m, Integer n, Integer s);
inline constexpr Double kKSTwoLimit = 2e8;

// s / (m n) for the smallest s from 1 to m n with P(m n D <= s) > p.
Double InverseKSTwo(Integer m, Integer n, Double p);

// P(S >= s) for n untied ranks: exact, by counting the permutations, up to 9
// ranks; the Edgeworth series of Best and Roberts above.
Double PRHO(Integer n, Integer s);

// The lower critical value of rho at level alpha in four significant
// figures: the rho nearest 0, on the grid of even S, whose lower tail is below
// alpha. Empty when even rho = -1 is too probable.
String SpearmanRhoCritical(Integer n, Double alpha);

}  // namespace Numerics
