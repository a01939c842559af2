#pragma once
// The noncentral t distribution: T' = (Z + ncp) / sqrt(V / df), Z standard
// normal and V chi-square on df degrees of freedom, independent. The
// distribution function is the twin series of Guenther and Lenth (AS 243):
// Poisson-weighted incomplete beta functions, summed until the bound on the
// remaining terms falls below 1e-12.

namespace Numerics {

// P(T' <= t).
double NoncentralTCumulative(double t, double df, double ncp);
// P(T' > t).
double NoncentralTUpper(double t, double df, double ncp);

}  // namespace Numerics
