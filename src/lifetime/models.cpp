// Distribution functions, densities and quantiles of the lifetime models.

#include <cmath>

#include "lifetime/modelmath.h"
#include "lifetime/reliability.h"
#include "numerics/distributions.h"

namespace Reliability {
namespace {

using detail::DelayedDensity;
using detail::DelayedSurvival;
using detail::Density;
using detail::Hazard;
using detail::HazardRate;
using detail::kInf;
using detail::kNaN;
using detail::Parameters;
using detail::Survival;

// Computes the failure probability, density and quantile of a lifetime model at one point, from a
// 1-based parameter array. The public functions turn a model name into its enum value, wrap the
// array so that a missing parameter reads as NaN, and hand over to a switch on the model. Failure
// works from cumulative hazards where a closed form allows it, from a matrix exponential for the
// phase models, and from 1 - SurvivalOf for mixtures and the sectional and extended forms.
// Quantiles are inverted in closed form where a case exists; otherwise SearchQuantile brackets and
// bisects Failure. Nothing is kept between calls.
constexpr Double kTwoPi = 6.283185307179586;

// The standard normal lower tail and density to full precision.
Double NormalLower(Double z) { return 0.5 * std::erfc(-z * 0.70710678118654752440); }
Double NormalDensity(Double z) { return std::exp(-z * z / 2) / std::sqrt(kTwoPi); }

// The change-over time and delay of "Weibull Sectional" are its elements 5
// and 6 in a fitted array.
struct Sectional {
  Double t0, delay;
};

// Survival and density of the phase models, with the rates as they stand.
detail::PhaseValues PhaseValuesAt(Model model, Double t, const Parameters& p) {
  // The rates alternate in the array: p[1] and p[2] leave phase 1 for failure and for phase 2,
  // p[3] and p[4] do the same for phase 2, and p[5] is the failure rate of phase 3. Any model
  // other than Phase2 is taken to have three phases.
  const int phases = model == Model::Phase2 ? 2 : 3;
  const Double mu[4] = {0, p[1], p[3], phases == 3 ? p[5] : 0};
  const Double lambda[3] = {0, p[2], phases == 3 ? p[4] : 0};
  Matrix q = detail::PhaseGenerator(phases, mu, lambda);
  return detail::PhaseAt(q, phases, mu, t);
}

// The survival function R(t) of the models whose F is 1 - R.
Double SurvivalOf(Model model, Double t, const Parameters& p) {
  // Shapes come before scales in most cases, but ExtendedWeibull holds its scale in p[1] and its
  // shape in p[2]. DensityOf reads the same layout, so a change to one switch must be made in the
  // other.
  switch (model) {
    case Model::Weibull:
      return Survival(t, p[1], p[2]);
    case Model::DelayedWeibull:
      return DelayedSurvival(t, p[3], p[1], p[2]);
    case Model::WeibullMixture:
      return p[1] * Survival(t, p[2], p[4]) + (1 - p[1]) * Survival(t, p[3], p[5]);
    case Model::WeibullMixtureCommon:
      return p[1] * Survival(t, p[2], p[3]) + (1 - p[1]) * Survival(t, p[2], p[4]);
    case Model::WeibullCompetingRisk:
      return Survival(t, p[1], p[3]) * Survival(t, p[2], p[4]);
    case Model::WeibullCompetingRisk3:
      return Survival(t, p[1], p[4]) * Survival(t, p[2], p[5]) * Survival(t, p[3], p[6]);
    case Model::WeibullSectional:
      // The change-over time and delay are read from elements 5 and 6, not derived here. If they
      // are absent, p[5] is NaN, the comparison is false and the NaN delay makes the result NaN.
      return p[5] >= t ? Survival(t, p[1], p[3]) : DelayedSurvival(t, p[6], p[2], p[4]);
    case Model::ExtendedWeibull: {
      const Double w = Survival(t, p[2], p[1]);
      // With p[3] = 1 this is the plain Weibull w. For p[3] = 2 and w = 0.5 it gives 1 / 1.5 =
      // 0.667.
      return p[3] * w / (1 - (1 - p[3]) * w);
    }
    case Model::WeibullMixture23:
      return p[1] * Survival(t, p[2], p[4]) + (1 - p[1]) * DelayedSurvival(t, p[6], p[3], p[5]);
    case Model::WeibullMixture33:
      return p[1] * DelayedSurvival(t, p[6], p[2], p[4]) + (1 - p[1]) * DelayedSurvival(t, p[7], p[3], p[5]);
    case Model::WeibullMixture222:
      // The third weight is what the first two leave: p[1] = 0.5 and p[6] = 0.3 give it 0.2, so
      // R(0) is 1.
      return (p[1] * Survival(t, p[2], p[4]) + p[6] * Survival(t, p[3], p[5])) +
             ((1 - p[1]) - p[6]) * Survival(t, p[7], p[8]);
    case Model::WeibullMixture223:
      return (p[1] * Survival(t, p[2], p[4]) + p[6] * Survival(t, p[3], p[5])) +
             ((1 - p[1]) - p[6]) * DelayedSurvival(t, p[9], p[7], p[8]);
    default:
      return 1;
  }
}

Double Failure(Model model, Double t, const Parameters& p) {
  switch (model) {
    case Model::Phase2:
    case Model::Phase3:
      return 1 - PhaseValuesAt(model, t, p).survival;
    case Model::Normal:
      return NormalLower((t - p[1]) / p[2]);
    case Model::Exponential:
      // expm1 keeps the digits of a small probability: at t / p[1] = 1e-20 it yields 1e-20, where
      // 1 - exp would round to 0.
      return -std::expm1(-t / p[1]);
    case Model::Weibull:
      return -std::expm1(-Hazard(t, p[1], p[2]));
    case Model::DelayedWeibull: {
      const Double x = t - p[3];
      // Before the delay the base of the power would be negative, which gives NaN for a fractional
      // shape.
      return x < 0 ? 0.0 : -std::expm1(-Hazard(x, p[1], p[2]));
    }
    case Model::WeibullMultiplicative:
      return -std::expm1(-Hazard(t, p[1], p[3])) * -std::expm1(-Hazard(t, p[2], p[4]));
    case Model::WeibullCompetingRisk:
      // Multiplying survivals adds cumulative hazards, so a single expm1 of the sum keeps small
      // probabilities exact.
      return -std::expm1(-(Hazard(t, p[1], p[3]) + Hazard(t, p[2], p[4])));
    case Model::WeibullCompetingRisk3:
      return -std::expm1(-(Hazard(t, p[1], p[4]) + Hazard(t, p[2], p[5]) + Hazard(t, p[3], p[6])));
    case Model::InverseWeibull:
      // Time and scale trade places in the call, giving exp(-(p[1]/t)^p[2]).
      return std::exp(-Hazard(p[1], p[2], t));
    case Model::ModifiedWeibull:
      return -std::expm1(-p[1] * std::pow(t, p[2]) * std::exp(p[3] * t));
    case Model::ExponentiatedWeibull:
      return std::pow(-std::expm1(-Hazard(t, p[2], p[1])), p[3]);
    case Model::WeibullMixture:
    case Model::WeibullMixtureCommon:
    case Model::WeibullSectional:
    case Model::ExtendedWeibull:
    case Model::WeibullMixture23:
    case Model::WeibullMixture33:
    case Model::WeibullMixture222:
    case Model::WeibullMixture223:
      return 1 - SurvivalOf(model, t, p);
    default:
      return 0;
  }
}

Double DensityOf(Model model, Double t, const Parameters& p) {
  switch (model) {
    case Model::Phase2:
    case Model::Phase3:
      return PhaseValuesAt(model, t, p).density;
    case Model::Normal:
      return NormalDensity((t - p[1]) / p[2]) / p[2];
    case Model::StandardNormal:
      return NormalDensity(t);
    case Model::Exponential:
      return std::exp(-t / p[1]) / p[1];
    case Model::Weibull:
      return Density(t, p[1], p[2]);
    case Model::DelayedWeibull:
      return DelayedDensity(t, p[3], p[1], p[2]);
    case Model::WeibullMixture:
      return p[1] * Density(t, p[2], p[4]) + (1 - p[1]) * Density(t, p[3], p[5]);
    case Model::WeibullMixtureCommon:
      return p[1] * Density(t, p[2], p[3]) + (1 - p[1]) * Density(t, p[2], p[4]);
    case Model::WeibullSectional:
      return p[5] >= t ? Density(t, p[1], p[3]) : DelayedDensity(t, p[6], p[2], p[4]);
    case Model::WeibullMultiplicative:
      // With a shape below 1 a component density is infinite at 0 while the other component's
      // failure probability is 0, and their product would be NaN.
      if (t == 0) return 0;
      return Density(t, p[1], p[3]) * -std::expm1(-Hazard(t, p[2], p[4])) +
             -std::expm1(-Hazard(t, p[1], p[3])) * Density(t, p[2], p[4]);
    case Model::WeibullCompetingRisk:
      if (t == 0) return 0;
      return (HazardRate(t, p[1], p[3]) + HazardRate(t, p[2], p[4])) *
             std::exp(-(Hazard(t, p[1], p[3]) + Hazard(t, p[2], p[4])));
    case Model::WeibullCompetingRisk3:
      if (t == 0) return 0;
      return (HazardRate(t, p[1], p[4]) + HazardRate(t, p[2], p[5]) + HazardRate(t, p[3], p[6])) *
             std::exp(-(Hazard(t, p[1], p[4]) + Hazard(t, p[2], p[5]) + Hazard(t, p[3], p[6])));
    case Model::InverseWeibull:
      return p[2] * p[1] * std::pow(p[1] / t, p[2] - 1) * std::exp(-Hazard(p[1], p[2], t)) / (t * t);
    case Model::ModifiedWeibull: {
      // Cumulative hazard H = Lambda t^Shape e^(Nu t), hazard H (Shape/t + Nu).
      const Double growth = p[1] * std::exp(p[3] * t);
      // Taking t^(Shape-1) out as a factor avoids dividing by t: at t = 0 with Shape = 1 this is
      // Lambda, where H times Shape/t would be 0 times infinity.
      const Double h = growth * std::pow(t, p[2] - 1) * (p[2] + p[3] * t);
      return h * std::exp(-growth * std::pow(t, p[2]));
    }
    case Model::ExtendedWeibull: {
      const Double w = Survival(t, p[2], p[1]);
      const Double d = 1 - (1 - p[3]) * w;
      // The derivative of p[3] w / d with respect to w is p[3] / d^2, and the Weibull density is
      // -dw/dt.
      return p[3] * Density(t, p[2], p[1]) / (d * d);
    }
    case Model::ExponentiatedWeibull:
      return p[3] * std::pow(-std::expm1(-Hazard(t, p[2], p[1])), p[3] - 1) * Density(t, p[2], p[1]);
    case Model::WeibullMixture23:
      return p[1] * Density(t, p[2], p[4]) + (1 - p[1]) * DelayedDensity(t, p[6], p[3], p[5]);
    case Model::WeibullMixture33:
      return p[1] * DelayedDensity(t, p[6], p[2], p[4]) + (1 - p[1]) * DelayedDensity(t, p[7], p[3], p[5]);
    case Model::WeibullMixture222:
      return (p[1] * Density(t, p[2], p[4]) + p[6] * Density(t, p[3], p[5])) +
             ((1 - p[1]) - p[6]) * Density(t, p[7], p[8]);
    case Model::WeibullMixture223:
      return (p[1] * Density(t, p[2], p[4]) + p[6] * Density(t, p[3], p[5])) +
             ((1 - p[1]) - p[6]) * DelayedDensity(t, p[9], p[7], p[8]);
    default:
      return 0;
  }
}

// Doublings and halvings of the bracket: enough to run from 1 past the
// largest and below the smallest positive double.
constexpr int kBracketSteps = 1100;
// Bisection steps: a bracket [h/2, h] reaches a relative 1e-12 in about 40.
constexpr int kBisectionSteps = 200;
constexpr Double kRelativeWidth = 1e-12;

// Needs an F that does not fall with t, and looks at positive times only. The bracket keeps F(hi)
// >= p and, once halving stops above 0, F(lo) < p. A quantile at 5 doubles hi to 8 and brackets it
// in [4, 8]; one at 0.3 halves down to [0.25, 0.5].
Double SearchQuantile(Model model, Double p, const Parameters& params) {
  auto f = [&](Double t) { return Failure(model, t, params); };
  Double hi = 1;
  // The negated comparison treats a NaN from F as not yet reached, so missing parameters end in
  // NaN rather than in a false bracket.
  for (int k = 0; k < kBracketSteps && !(f(hi) >= p); ++k) hi *= 2;
  if (!(f(hi) >= p)) return kNaN;  // F never reaches p
  Double lo = hi / 2;
  for (int k = 0; k < kBracketSteps && lo > 0 && f(lo) >= p; ++k) {
    hi = lo;
    lo /= 2;
  }
  if (!(lo > 0)) return 0;  // F(t) >= p all the way down to t = 0
  for (int k = 0; k < kBisectionSteps && hi - lo > kRelativeWidth * hi; ++k) {
    const Double mid = (hi + lo) / 2;
    if (p > f(mid))
      lo = mid;
    else
      hi = mid;
  }
  return (hi + lo) / 2;
}

}  // namespace

Double FailureFunction(Model model, Double t, const std::vector<Double>& params) {
  return Failure(model, t, Parameters(params));
}

Double FailureFunction(const String& model, Double t, const std::vector<Double>& params) {
  return FailureFunction(ModelOf(model), t, params);
}

Double DensityFunction(Model model, Double t, const std::vector<Double>& params) {
  return DensityOf(model, t, Parameters(params));
}

Double DensityFunction(const String& model, Double t, const std::vector<Double>& params) {
  return DensityFunction(ModelOf(model), t, params);
}

Double FailureQuantile(const String& name, Double p, const std::vector<Double>& params) {
  // Written as a negation so that a NaN probability is turned away too.
  if (!(p >= 0 && p <= 1)) return kNaN;
  const Model model = ModelOf(name);
  const Parameters q(params);
  switch (model) {
    case Model::Normal: {
      if (p == 0) return -kInf;
      if (p == 1) return kInf;
      // The seven-figure inverse, polished by Newton steps on the exact tail.
      Double z = Numerics::InverseNormal(p);
      // Each step divides the error in probability by the density: for p = 0.975 a start of 1.96
      // moves by 0.0000021 / 0.0584 to 1.959964. The loop stops where the density has underflowed
      // to 0, as the division would fail.
      for (int k = 0; k < 3 && std::isfinite(z); ++k) {
        const Double d = NormalDensity(z);
        if (!(d > 0)) break;
        z -= (NormalLower(z) - p) / d;
      }
      return q[1] + q[2] * z;
    }
    case Model::Exponential:
      return -q[1] * std::log1p(-p);
    case Model::Weibull:
      // Solves (t / q[2])^q[1] = -ln(1 - p). At p = 0.632 the right side is 1 and the quantile is
      // the scale q[2]; log1p keeps a tiny p from being lost in 1 - p.
      return q[2] * std::pow(-std::log1p(-p), 1 / q[1]);
    case Model::DelayedWeibull:
      return q[3] + q[2] * std::pow(-std::log1p(-p), 1 / q[1]);
    case Model::InverseWeibull:
      // This F is itself an exponential, so the logarithm is of p and not of 1 - p: p = 0.368
      // gives q[1], and p = 0 gives 0.
      return q[1] / std::pow(-std::log(p), 1 / q[2]);
    default:
      return SearchQuantile(model, p, q);
  }
}

}  // namespace Reliability
