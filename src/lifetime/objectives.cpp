// The two objectives of the lifetime-model fits: the squared error on the
// Weibull probability plot and the censored negative log-likelihood.

#include <algorithm>
#include <cmath>

#include "lifetime/modelmath.h"
#include "lifetime/reliability.h"
#include "platform/coop.h"

namespace Reliability {
namespace {

using detail::Hazard;
using detail::kInf;
using detail::Parameters;
using detail::Survival;

// The weight of the first component of a two-component mixture.
Double MixingWeight(Double mixing, Boolean logit) {
  return logit ? std::exp(mixing) / (1 + std::exp(mixing)) : mixing;
}

// ln(-ln R), the Weibull plot ordinate of a survival probability.
Double Ordinate(Double r) { return std::log(-std::log(r)); }

// The same ordinate from both R and F = 1 - R, each computed on its own:
// near t = 0 a survival rounds to 1 and ln R to 0 (an ordinate of -Inf) long
// before F loses a digit, and at late times F rounds to 1 while R keeps its
// digits. Whichever of the two is the smaller is the one that is exact.
Double Ordinate(Double r, Double f) { return f < 0.5 ? std::log(-std::log1p(-f)) : std::log(-std::log(r)); }

// 1 - W(x; a, b), to full relative precision however small.
Double Failure(Double x, Double a, Double b) { return -std::expm1(-Hazard(x, a, b)); }

// A phase-type chain with every rate by its absolute value.
struct Phases {
  int count;
  Double mu[4];
  Matrix generator;

  Phases(Model model, const Parameters& p)
      : count(model == Model::Phase2 ? 2 : 3),
        mu{0, std::fabs(p[1]), std::fabs(p[3]), count == 3 ? std::fabs(p[5]) : 0} {
    const Double lambda[3] = {0, std::fabs(p[2]), count == 3 ? std::fabs(p[4]) : 0};
    generator = detail::PhaseGenerator(count, mu, lambda);
  }
  detail::PhaseValues At(Double t) { return detail::PhaseAt(generator, count, mu, t); }
};

// Sums the squared residuals of the ordinates that predict(t) gives.
template <typename Predict>
Double SumSquares(const Matrix& data, Predict predict) {
  const Integer rows = std::min(data.Rows, data.Cell.Rows());
  if (rows > 0 && data.Cell.Columns() < 2) return detail::kNaN;  // no ordinates to compare with
  Double sum = 0;
  for (Integer i = 1; i <= rows; ++i) {
    const Double r = data.Cell(i, 2) - predict(data.Cell(i, 1));
    sum += r * r;
    Platform::YieldNow();
  }
  return sum;
}

Double SquaredError(Model model, const Parameters& p, const Matrix& data, Boolean logit) {
  switch (model) {
    case Model::Phase2:
    case Model::Phase3: {
      Phases chain(model, p);
      return SumSquares(data, [&](Double t) { return Ordinate(chain.At(t).survival); });
    }
    case Model::Normal:
      return SumSquares(data, [&](Double t) {
        return Ordinate(0.5 * std::erfc((t - p[1]) / p[2] * 0.70710678118654752440));
      });
    case Model::Weibull:
      return SumSquares(data, [&](Double t) { return p[1] * std::log(t / p[2]); });
    case Model::DelayedWeibull: {
      const Double delay = std::fabs(p[3]);
      return SumSquares(data, [&](Double t) { return p[1] * std::log((t - delay) / p[2]); });
    }
    case Model::WeibullMixture: {
      const Double w = MixingWeight(p[1], logit);
      return SumSquares(data, [&](Double t) {
        return Ordinate(w * Survival(t, p[2], p[4]) + (1 - w) * Survival(t, p[3], p[5]),
                        w * Failure(t, p[2], p[4]) + (1 - w) * Failure(t, p[3], p[5]));
      });
    }
    case Model::WeibullMixtureCommon: {
      const Double w = MixingWeight(p[1], logit);
      return SumSquares(data, [&](Double t) {
        return Ordinate(w * Survival(t, p[2], p[3]) + (1 - w) * Survival(t, p[2], p[4]),
                        w * Failure(t, p[2], p[3]) + (1 - w) * Failure(t, p[2], p[4]));
      });
    }
    case Model::WeibullCompetingRisk:
      // The log of the summed cumulative hazards, finite where R underflows.
      return SumSquares(data, [&](Double t) { return std::log(Hazard(t, p[1], p[3]) + Hazard(t, p[2], p[4])); });
    case Model::WeibullCompetingRisk3:
      return SumSquares(data, [&](Double t) {
        return std::log((Hazard(t, p[1], p[4]) + Hazard(t, p[2], p[5])) + Hazard(t, p[3], p[6]));
      });
    case Model::WeibullMultiplicative: {
      const Double a1 = std::fabs(p[1]), a2 = std::fabs(p[2]);
      return SumSquares(data, [&](Double t) {
        // R = r1 + r2 - r1 r2, so F is the product of the two failure probabilities.
        const Double r1 = Survival(t, a1, p[3]), r2 = Survival(t, a2, p[4]);
        return Ordinate((r1 + r2) - r1 * r2, Failure(t, a1, p[3]) * Failure(t, a2, p[4]));
      });
    }
    case Model::WeibullSectional: {
      // The change-over time t0 and the second section's delay make the two
      // sections meet with the same cumulative hazard and hazard rate.
      const detail::SectionalChange change = detail::SectionalChangeOf(p[1], p[2], p[3], p[4]);
      const Double c1 = p[1] * std::log(p[3]), c2 = p[2] * std::log(p[4]);
      return SumSquares(data, [&](Double t) {
        return change.t0 >= t ? p[1] * std::log(t) - c1 : p[2] * std::log(t - change.delay) - c2;
      });
    }
    case Model::WeibullMixture23:
      return SumSquares(data, [&](Double t) {
        return Ordinate(p[1] * Survival(t, p[2], p[4]) + (1 - p[1]) * Survival(t - p[6], p[3], p[5]),
                        p[1] * Failure(t, p[2], p[4]) + (1 - p[1]) * Failure(t - p[6], p[3], p[5]));
      });
    case Model::WeibullMixture33:
      return SumSquares(data, [&](Double t) {
        return Ordinate(p[1] * Survival(t - p[6], p[2], p[4]) + (1 - p[1]) * Survival(t - p[7], p[3], p[5]),
                        p[1] * Failure(t - p[6], p[2], p[4]) + (1 - p[1]) * Failure(t - p[7], p[3], p[5]));
      });
    case Model::WeibullMixture222:
      return SumSquares(data, [&](Double t) {
        return Ordinate((p[1] * Survival(t, p[2], p[4]) + p[6] * Survival(t, p[3], p[5])) +
                            ((1 - p[1]) - p[6]) * Survival(t, p[7], p[8]),
                        (p[1] * Failure(t, p[2], p[4]) + p[6] * Failure(t, p[3], p[5])) +
                            ((1 - p[1]) - p[6]) * Failure(t, p[7], p[8]));
      });
    case Model::WeibullMixture223:
      return SumSquares(data, [&](Double t) {
        return Ordinate((p[1] * Survival(t, p[2], p[4]) + p[6] * Survival(t, p[3], p[5])) +
                            ((1 - p[1]) - p[6]) * Survival(t - p[9], p[7], p[8]),
                        (p[1] * Failure(t, p[2], p[4]) + p[6] * Failure(t, p[3], p[5])) +
                            ((1 - p[1]) - p[6]) * Failure(t - p[9], p[7], p[8]));
      });
    case Model::ModifiedWeibull:
      return SumSquares(data, [&](Double t) { return p[3] * t + (p[2] * std::log(t) + std::log(p[1])); });
    case Model::InverseWeibull:
      return SumSquares(data, [&](Double t) {
        // F = e^-z. Past z = 40, ln(-ln(1 - e^-z)) is -z to within e^-z / 2,
        // and e^-z itself underflows past 745.
        const Double z = Hazard(p[1], p[2], t);
        const Double f = std::exp(-z);
        if (f >= 0.5) return Ordinate(-std::expm1(-z), f);
        return z > 40 ? -z : Ordinate(-std::expm1(-z), f);
      });
    case Model::ExtendedWeibull:
      return SumSquares(data, [&](Double t) {
        const Double u = Hazard(t, p[2], p[1]);
        return std::log(std::log(1 - (1 - p[3]) * std::exp(-u)) + (-std::log(p[3]) + u));
      });
    case Model::ExponentiatedWeibull:
      return SumSquares(data, [&](Double t) {
        const Double h = Hazard(t, p[2], p[1]);
        // ln F1 = ln(1 - e^-h), exact at both ends.
        const Double logF1 = h > 1 ? std::log1p(-std::exp(-h)) : std::log(-std::expm1(-h));
        return Ordinate(-std::expm1(p[3] * logF1), std::exp(p[3] * logF1));
      });
    default:
      return 0;
  }
}

// Sums contribution(t, censored) over the times.
template <typename Contribution>
Double SumOver(const std::vector<Double>& times, const std::vector<bool>& censored, Contribution contribution) {
  Double ll = 0;
  for (std::size_t j = 1; j < times.size(); ++j) {
    ll += contribution(times[j], j < censored.size() && censored[j]);
    Platform::YieldNow();
  }
  return ll;
}

Double LogLikelihood(Model model, const Parameters& p, const std::vector<Double>& times,
                     const std::vector<bool>& censored, Boolean logit) {
  switch (model) {
    case Model::Phase2:
    case Model::Phase3: {
      Phases chain(model, p);
      return SumOver(times, censored, [&](Double t, bool c) {
        const detail::PhaseValues v = chain.At(t);
        return std::log(c ? v.survival : v.density);
      });
    }
    case Model::Weibull:
    case Model::DelayedWeibull: {
      const Double beta = p[1], eta = p[2];
      // A failure-free time before the Weibull starts: a failure at or before
      // it is impossible, a unit censored before it has certainly survived.
      const Double delay = model == Model::DelayedWeibull ? std::fabs(p[3]) : 0.0;
      Integer count = 0;
      const Double ll = SumOver(times, censored, [&](Double t, bool c) {
        const Double x = t - delay;
        if (model == Model::DelayedWeibull && !(x > 0)) return c ? 0.0 : -kInf;
        Double term = -Hazard(x, beta, eta);
        if (!c) {
          term += (beta - 1) * std::log(x);
          ++count;
        }
        return term;
      });
      return ll + static_cast<Double>(count) * (std::log(beta) - beta * std::log(eta));
    }
    case Model::InverseWeibull: {
      const Double s = p[1], k = p[2];
      Integer count = 0;
      const Double ll = SumOver(times, censored, [&](Double t, bool c) {
        const Double z = Hazard(s, k, t);
        if (c) return std::log(-std::expm1(-z));
        ++count;
        return -z - (1 + k) * std::log(t);
      });
      return ll + static_cast<Double>(count) * (k * std::log(s) + std::log(k));
    }
    case Model::WeibullMixture:
    case Model::WeibullMixtureCommon: {
      const Double w = MixingWeight(p[1], logit);
      const bool common = model == Model::WeibullMixtureCommon;
      const Double a1 = p[2], a2 = common ? p[2] : p[3];
      const Double b1 = common ? p[3] : p[4], b2 = common ? p[4] : p[5];
      return SumOver(times, censored, [&](Double t, bool c) {
        const Double a = Hazard(t, a1, b1), b = Hazard(t, a2, b2);
        if (c) return std::log(w * std::exp(-a) + (1 - w) * std::exp(-b));
        return std::log(w * a1 * a * std::exp(-a) + (1 - w) * a2 * b * std::exp(-b)) - std::log(t);
      });
    }
    case Model::WeibullCompetingRisk:
      return SumOver(times, censored, [&](Double t, bool c) {
        const Double a = Hazard(t, p[1], p[3]), b = Hazard(t, p[2], p[4]);
        if (c) return -(a + b);
        return std::log(p[1] * a + p[2] * b) - a - b - std::log(t);
      });
    case Model::WeibullMultiplicative:
      return SumOver(times, censored, [&](Double t, bool c) {
        const Double a = Hazard(t, p[1], p[3]), b = Hazard(t, p[2], p[4]);
        if (c) return std::log(std::exp(-a) + std::exp(-b) - std::exp(-(a + b)));
        return std::log(p[1] * a * std::exp(-a) + p[2] * b * std::exp(-b) - (p[1] * a + p[2] * b) * std::exp(-(a + b))) -
               std::log(t);
      });
    default:
      return 0;
  }
}

}  // namespace

Double EvaluateSquaredError(const String& model, const DoubleVector& params, const Matrix& data,
                            Boolean logitMixing) {
  const Double sum = SquaredError(ModelOf(model), Parameters(params.Element), data, logitMixing);
  return std::isnan(sum) ? kInf : sum;
}

Double EvaluateLogLikelihood(const String& model, const DoubleVector& params, const std::vector<Double>& times,
                             const std::vector<bool>& censored, Boolean logitMixing) {
  if (times.size() < 2) return 0;
  const Double ll = LogLikelihood(ModelOf(model), Parameters(params.Element), times, censored, logitMixing);
  return std::isnan(ll) ? kInf : -ll;
}

}  // namespace Reliability
