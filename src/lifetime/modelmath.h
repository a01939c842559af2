#pragma once
// Pieces the lifetime-model functions and objectives share: parameters read
// safely from an array of any length, the Weibull component functions and
// the phase-type generator. Internal to lifetime/.

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/matrix.h"
#include "platform/types.h"

namespace Reliability::detail {

inline constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
inline constexpr Double kInf = std::numeric_limits<Double>::infinity();

// Up to ten parameters, 1-based; those the array does not hold read as NaN.
class Parameters {
 public:
  explicit Parameters(const std::vector<Double>& values) {
    p_.fill(kNaN);
    for (std::size_t k = 1; k < values.size() && k < p_.size(); ++k) p_[k] = values[k];
  }
  Double operator[](std::size_t k) const { return p_[k]; }

 private:
  std::array<Double, 11> p_{};
};

// (x/b)^a, the cumulative hazard of a Weibull component.
inline Double Hazard(Double x, Double a, Double b) { return std::pow(x / b, a); }
// W(x; a, b) = exp(-(x/b)^a).
inline Double Survival(Double x, Double a, Double b) { return std::exp(-Hazard(x, a, b)); }
// The hazard rate (a/b)(x/b)^(a-1).
inline Double HazardRate(Double x, Double a, Double b) { return a / b * std::pow(x / b, a - 1); }
// The density g = hazard rate × survival.
inline Double Density(Double x, Double a, Double b) { return HazardRate(x, a, b) * Survival(x, a, b); }

// The same for a component delayed by d, which survives with certainty up to
// its delay.
inline Double DelayedSurvival(Double t, Double d, Double a, Double b) {
  const Double x = t - d;
  return x < 0 ? 1.0 : Survival(x, a, b);
}
inline Double DelayedDensity(Double t, Double d, Double a, Double b) {
  const Double x = t - d;
  return x < 0 ? 0.0 : Density(x, a, b);
}

// The change-over time t0 of the sectional model (shapes b1, b2, scales e1,
// e2) and the delay of its second section: there the two sections have the
// same cumulative hazard and the same hazard rate, so the Weibull plot has no
// corner.
struct SectionalChange {
  Double t0;
  Double delay;
};
inline SectionalChange SectionalChangeOf(Double b1, Double b2, Double e1, Double e2) {
  const Double t0 = std::pow(std::pow(b2 / b1 / e2, b2) * std::pow(e1, b1), 1 / (b1 - b2));
  return {t0, (1 - b2 / b1) * t0};
}

// The generator of a phase-type lifetime among its transient phases: a chain
// that starts in phase 1 leaves phase i for failure at rate mu[i] and, but
// for the last phase, moves on to phase i + 1 at rate lambda[i]. phases is 2
// or 3; mu and lambda are 1-based.
inline Matrix PhaseGenerator(int phases, const Double* mu, const Double* lambda) {
  Matrix q(phases, phases);
  for (int i = 1; i <= phases; ++i) {
    const Double move = i < phases ? lambda[i] : 0.0;
    q.Cell(i, i) = -(mu[i] + move);
    if (i < phases) q.Cell(i, i + 1) = move;
  }
  return q;
}

// Survival and density at t of the chain of generator q with failure rates
// mu: row 1 of exp(tq) summed, and weighted by the failure rates.
struct PhaseValues {
  Double survival;
  Double density;
};
inline PhaseValues PhaseAt(Matrix& q, int phases, const Double* mu, Double t) {
  const Matrix e = q.Exponential(t);
  PhaseValues v{0.0, 0.0};
  for (int j = 1; j <= phases; ++j) {
    v.survival += e.Cell(1, j);
    v.density += e.Cell(1, j) * mu[j];
  }
  return v;
}

}  // namespace Reliability::detail
