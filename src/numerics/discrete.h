#pragma once
// Binomial and Poisson probabilities, one tail of each, and exact confidence
// bounds for a binomial proportion.
//
// The tails differ: BinomialCumulative is the lower tail P(X <= k) (the one
// routine named Cumulative that gives a lower tail) and PoissonCumulative the
// upper tail P(X >= k) with k included. Callers form the other tail from the
// point probability.
//
// Everything is computed in logarithms (Stirling's series with a
// cancellation-free deviance term), so the probabilities keep their figures
// for counts in the millions, where (1 - p)^n and k! leave the range of a
// Double.

#include "platform/types.h"

namespace Numerics {

// P(X = k) for X binomial with n trials and success probability p.
double Binomial(Integer k, Integer n, double p);

// P(X <= k).
double BinomialCumulative(Integer k, Integer n, double p);

// Sets lower and upper to the exact (Clopper-Pearson) bounds for k successes
// in n trials with 0.05 in each tail: lower = 0 when k = 0 and upper = 1 when
// k = n. Both are NaN when k or n is out of range.
void ExactConfidenceInterval(Integer k, Integer n, double& lower, double& upper);

// P(X = k) for X Poisson with that mean; 0 when k is negative or not whole.
double PoissonExact(double mean, double k);

// P(X >= k); 0 when k is negative or not whole, 1 for k = 0.
double PoissonCumulative(double mean, double k);

}  // namespace Numerics
