#pragma once
// The studentized range Q: the range of `groups` independent standard normal
// variables divided by an independent estimate of their standard deviation
// on df degrees of freedom (the pairwise intervals of the group comparisons).
//
// StudentizedRangeCumulative gives the upper tail P(Q > q) and
// StudentizedRangeInverse takes an upper-tail probability, like the t, F and
// chi-square routines; QTRNG alone works with a lower-tail probability.
//
// The distribution is computed by numerical integration, over the normal
// variable and over the chi variable, accurate to about 1e-10 for every df
// from 1 up; no df is treated as infinite. With two means Q is sqrt(2) times
// |t|, and both routines use that identity exactly.

#include "platform/types.h"

namespace Numerics {

// P(Q > q); 1 for q <= 0; NaN when df < 1, groups < 2 or q is NaN.
double StudentizedRangeCumulative(double q, Integer df, Integer groups);

// The q with P(Q > q) = p; +Inf for p <= 0, 0 for p >= 1.
double StudentizedRangeInverse(double p, Integer df, Integer groups);

// A starting approximation to the q with lower-tail probability
// P(Q <= q) = p, meant for p between 0.8 and 0.995.
double QTRNG(double p, Integer df, Integer groups);

}  // namespace Numerics
