// Fitting a lifetime model to a censored sample: the closed forms, the
// Weibull probability plot every search starts from, and the starting values,
// search settings and copy-out of each optimised model.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "lifetime/modelmath.h"
#include "lifetime/optimize.h"
#include "lifetime/reliability.h"
#include "numerics/censoredcut.h"
#include "numerics/descriptive.h"
#include "numerics/linefit.h"
#include "numerics/sorting.h"
#include "numerics/transforms.h"
#include "platform/coop.h"
#include "platform/text.h"
#include "platform/onebased.h"

namespace Reliability {
namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

using Platform::Index;
Integer Count(const std::vector<Double>& v) { return v.empty() ? 0 : static_cast<Integer>(v.size()) - 1; }

// The genetic-algorithm mixture searches the weight itself, bounded to 0..1,
// not its logit.
class ProportionMixingOptimize : public Optimize {
 public:
  using Optimize::Optimize;
  Double EvaluateFitness(Integer i) override {
    if (i < 0 || Index(i) >= Solution.size()) return std::numeric_limits<Double>::infinity();
    if (MaximumLikelihood) return EvaluateLogLikelihood(FunctionName, Solution[Index(i)], EX, Censored, false);
    return EvaluateSquaredError(FunctionName, Solution[Index(i)], Data, false);
  }
};

Double Logistic(Double m) { return std::exp(m) / (1 + std::exp(m)); }

// Every value of a failed fit is NaN, its length that of a fit.
FitReport NoFit(std::vector<Double>& params, Integer upper, FitReport report, const String& message) {
  params.assign(Index(upper + 1), kNaN);
  report.Fitted = false;
  report.Message = message;
  return report;
}

const char* const kNoFailures = "There are no failure times to fit.";
const char* const kTooFew = "There are too few distinct failure times to fit this model.";
// At most this many restarts beyond those a model asks for; a search that
// has not settled after them has failed.
constexpr Integer kExtraRestarts = 30;
// A restart that lowers the best value by no more than this (relative) has
// found no better point.
constexpr Double kSettledImprovement = 1e-9;

const char* const kNotSettled = "The search for the fit did not settle.";
const char* const kNoLikelihood = "This model has no likelihood fit.";

// The working state of one fit: the sorted sample, the plot and its line.
struct Fit {
  std::unique_ptr<Optimize> opt;
  std::vector<Double> failureLogTimes = std::vector<Double>(1, 0.0);
  std::vector<Double> failureOrdinates = std::vector<Double>(1, 0.0);
  Integer n = 0;      // lifetimes kept
  Integer m = 0;      // failures among them
  Integer distinct = 0;  // distinct failure times
  Double a = kNaN, b = kNaN;  // the plot line ln(-ln R) = a + b ln t
  Double tMin = kNaN, tMax = kNaN;  // smallest and largest failure time
  Double Scale() const { return std::exp(-a / b); }
  Boolean HasLine() const { return distinct >= 2 && std::isfinite(a) && std::isfinite(b) && b != 0; }
};

// The positive times, their logarithms sorted with their flags, the plot
// points of the failures and the least-squares line through them.
void Prepare(Fit& fit, const std::vector<Double>& times, const std::vector<bool>& censored, FitReport& report) {
  std::vector<Double> logs(times.begin(), times.end());
  if (logs.empty()) logs.push_back(0.0);
  Numerics::TransformOld(logs, "Log");
  Optimize& o = *fit.opt;
  o.X.assign(1, 0.0);
  o.EX.assign(1, 0.0);
  o.Censored.assign(1, false);
  for (std::size_t i = 1; i < logs.size(); ++i) {
    if (!std::isfinite(logs[i])) {
      ++report.LeftOut;
      continue;
    }
    o.X.push_back(logs[i]);
    o.EX.push_back(times[i]);
    o.Censored.push_back(i < censored.size() && censored[i]);
    Platform::YieldNow();
  }
  fit.n = Count(o.X);
  std::vector<Integer> index;
  SortingRoutines::DoQuickSort(o.X, index);
  Numerics::PermuteDouble(index, o.EX);
  Numerics::PermuteBoolean(index, o.Censored);

  std::vector<Double> ordinates;
  ReliabilityEstimates(o.X, o.Censored, ordinates);
  WPPEstimates(ordinates);
  Numerics::CensoredCut(o.X, o.Censored, fit.failureLogTimes);
  Numerics::CensoredCut(ordinates, o.Censored, fit.failureOrdinates);
  fit.m = Count(fit.failureLogTimes);
  for (Integer i = 1; i <= fit.m; ++i)
    if (i == 1 || fit.failureLogTimes[Index(i)] != fit.failureLogTimes[Index(i - 1)]) ++fit.distinct;

  std::vector<Double> line;
  Numerics::LeastSquaresLine(fit.failureLogTimes, fit.failureOrdinates, line);
  fit.a = line[0];
  fit.b = line[1];
  if (fit.m > 0) {
    fit.tMin = std::exp(fit.failureLogTimes[1]);
    fit.tMax = std::exp(fit.failureLogTimes[Index(fit.m)]);
  }
  o.Data = Matrix(fit.m, 2);
  for (Integer i = 1; i <= fit.m; ++i) {
    o.Data.Cell(i, 1) = std::exp(fit.failureLogTimes[Index(i)]);
    o.Data.Cell(i, 2) = fit.failureOrdinates[Index(i)];
    Platform::YieldNow();
  }
}

// Writes the starting vertex of a simplex search and runs it.
void Search(Optimize& o, const std::vector<Double>& start, Integer restarts, Integer iterations) {
  for (Integer j = 1; j <= o.D; ++j) o.Solution[Index(o.D + 1)].Element[Index(j)] = start[Index(j - 1)];
  o.NelderMead(restarts, iterations);
  // A simplex that has not collapsed when its passes run out goes on from its
  // best vertex. It has settled when its vertex values agree, or when a whole
  // restart from the best vertex lowers the value by no more than a part in
  // 10^9: a fresh simplex around that point finds nothing lower to speak of.
  for (Integer extra = 1; extra <= kExtraRestarts && !o.Converged; ++extra) {
    const Double before = o.Value[Index(o.Lowest)];
    o.RestartNelderMead();
    o.Amoeba(std::max<Integer>(iterations, 100 * o.D));
    const Double after = o.Value[Index(o.Lowest)];
    if (std::isfinite(before) && std::isfinite(after) &&
        before - after <= kSettledImprovement * (std::fabs(before) + std::fabs(after)))
      o.Converged = true;
  }
}

// The values of member or vertex k into params(1..upper), its objective
// value into params(0); absolute[j - 1] marks a value the objective reads by
// its absolute value.
void CopyOut(const Optimize& o, Integer k, Integer upper, std::vector<Double>& params,
             const std::vector<bool>& absolute = {}) {
  params.assign(Index(upper + 1), kNaN);
  for (Integer j = 1; j <= o.D; ++j) {
    const Double v = o.Solution[Index(k)].Element[Index(j)];
    params[Index(j)] = Index(j - 1) < absolute.size() && absolute[Index(j - 1)] ? std::fabs(v) : v;
    Platform::YieldNow();
  }
  params[0] = o.Value[Index(k)];
}

// A search's result stands when it settled at a finite value.
FitReport Settled(const Optimize& o, std::vector<Double>& params, FitReport report) {
  if (!o.Converged || !std::isfinite(o.Value[Index(o.Lowest)]))
    return NoFit(params, Count(params), report, kNotSettled);
  report.Fitted = true;
  return report;
}

Boolean HasLikelihood(Model model) {
  switch (model) {
    case Model::Phase2:
    case Model::Phase3:
    case Model::Weibull:
    case Model::DelayedWeibull:
    case Model::WeibullMixture:
    case Model::WeibullMixtureCommon:
    case Model::WeibullMixtureGA:
    case Model::WeibullCompetingRisk:
    case Model::WeibullMultiplicative:
    case Model::InverseWeibull:
      return true;
    default:
      return false;
  }
}

FitReport FitClosedForm(Model model, const std::vector<Double>& times, std::vector<Double>& params) {
  FitReport report;
  if (model == Model::Normal) {
    const Double mean = Numerics::Mean(times), sd = Numerics::StandardDeviation(times);
    if (!std::isfinite(mean) || !(std::isfinite(sd) && sd > 0)) return NoFit(params, 2, report, "There are too few times to fit.");
    params.assign(3, kNaN);
    params[1] = mean;
    params[2] = sd;
    report.Fitted = true;
    return report;
  }
  std::vector<Double> kept(1, 0.0);
  for (std::size_t i = 1; i < times.size(); ++i) {
    if (times[i] > 0 && std::isfinite(times[i]))
      kept.push_back(times[i]);
    else
      ++report.LeftOut;
  }
  const Double mean = Numerics::Mean(kept);
  if (!std::isfinite(mean)) return NoFit(params, 1, report, "There are no lifetimes to fit.");
  params.assign(2, kNaN);
  params[1] = mean;
  report.Fitted = true;
  return report;
}

// The genetic-algorithm branches: bounds per gene, G generations, the best
// member seen with its own value.
FitReport RunGeneticAlgorithm(Fit& fit, const std::vector<Double>& lower, const std::vector<Double>& upper,
                              Integer generations, std::vector<Double>& params, FitReport report,
                              const std::vector<bool>& absolute = {}) {
  Optimize& o = *fit.opt;
  o.SetMethod("GeneticAlgorithm");
  for (Integer j = 1; j <= o.Genes; ++j) {
    o.Lower[Index(j)] = lower[Index(j - 1)];
    o.Upper[Index(j)] = upper[Index(j - 1)];
  }
  o.Generations = generations;
  o.InitialGeneticAlgorithm();
  o.Iterate(generations);
  CopyOut(o, o.Best, o.D, params, absolute);
  params[0] = o.BestValue;
  if (!std::isfinite(params[0])) return NoFit(params, o.D, report, kNotSettled);
  report.Fitted = true;
  return report;
}

// The search of a model that has passed the checks of FitWeibull, from the
// plot line's starting values; d is the number of the searched model's
// parameters and upper that of params.
FitReport SearchModel(Fit& fit, Model kind, const String& model, Integer d, Integer upper, std::vector<Double>& params,
                      FitReport report) {
  Optimize& o = *fit.opt;
  const Double a = fit.a, b = fit.b, c = fit.Scale();
  switch (kind) {
    case Model::Phase2:
    case Model::Phase3: {
      const Double mu = Numerics::Mean(o.EX);
      if (!(std::isfinite(mu) && mu > 0)) return NoFit(params, upper, report, kNoFailures);
      if (kind == Model::Phase2)
        Search(o, {1 / mu, 0.5 / mu, 3 / mu}, 2, 100);
      else
        Search(o, {1 / mu, 0.5 / mu, 3 / mu, 0.7 / mu, 6 / mu}, 2, 100);
      CopyOut(o, o.Lowest, upper, params, std::vector<bool>(Index(d), true));
      return Settled(o, params, report);
    }
    case Model::Weibull: {
      if (!o.MaximumLikelihood) {
        params = {a, b};
        const Double s = Numerics::ResidualStandardDeviation(fit.failureLogTimes, fit.failureOrdinates, params);
        params = {s * s, b, c};
        report.Fitted = true;
        return report;
      }
      Search(o, {b, c}, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    }
    case Model::DelayedWeibull:
      Search(o, {b, c, fit.tMin / 2}, 3, 200);
      CopyOut(o, o.Lowest, upper, params, {true, true, true});
      return Settled(o, params, report);
    case Model::InverseWeibull:
      Search(o, {c, b}, 3, 100);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    case Model::WeibullMixture:
      Search(o, {0.1, b, b, c, c}, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      params[1] = Logistic(params[1]);
      return Settled(o, params, report);
    case Model::WeibullMixtureCommon: {
      // First the mixture with two shapes, then one shape from their mean.
      o.FunctionName = "Weibull Mixture";
      o.SetMethod("NelderMead");
      Search(o, {0.1, b, b, c, c}, 3, 200);
      const std::vector<Double>& first = o.Solution[Index(o.Lowest)].Element;
      const std::vector<Double> start = {first[1], (first[2] + first[3]) / 2, first[4], first[5]};
      o.FunctionName = model;
      o.SetMethod("NelderMead");
      Search(o, start, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      params[1] = Logistic(params[1]);
      return Settled(o, params, report);
    }
    case Model::WeibullMixtureGA:
      return RunGeneticAlgorithm(fit, {0, 0.2, 0.2, fit.tMin, fit.tMin}, {1, 10, 10, fit.tMax, fit.tMax}, 500,
                                 params, report);
    case Model::WeibullMultiplicative: {
      const Double s = 0.5 * fit.tMax + 0.5 * fit.tMin;
      Search(o, {2, 2, s, s}, 5, 100);
      CopyOut(o, o.Lowest, upper, params, {true, true});
      return Settled(o, params, report);
    }
    case Model::WeibullCompetingRisk:
      Search(o, {1, 15, c, c}, 3, 100);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    case Model::WeibullCompetingRisk3: {
      const Double s = (fit.tMax + fit.tMin) / 2;
      Search(o, {1, 6, 15, s, s, s}, 3, 100);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    }
    case Model::WeibullSectional: {
      Search(o, {1.2 * b, 0.8 * b, c, c}, 3, 150);
      CopyOut(o, o.Lowest, upper, params);
      const auto change = detail::SectionalChangeOf(params[1], params[2], params[3], params[4]);
      params[5] = change.t0;
      params[6] = change.delay;
      return Settled(o, params, report);
    }
    case Model::ExtendedWeibull:
    case Model::ExponentiatedWeibull:
      Search(o, {c, b, 1}, 3, 100);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    case Model::ModifiedWeibull:
      FitModifiedWeibull(fit.failureLogTimes, fit.failureOrdinates, params);
      if (!std::isfinite(params[1]) || !std::isfinite(params[2])) return NoFit(params, upper, report, kTooFew);
      report.Fitted = true;
      return report;
    case Model::WeibullMixture23:
      Search(o, {0.5, b, b, c, c, fit.tMin / 2}, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    case Model::WeibullMixture33:
      Search(o, {0.5, b, b, c, c, 0.75 * fit.tMin, 0.25 * fit.tMin}, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    case Model::WeibullMixture222:
      Search(o, {0.5, b, b, c, c, 0.3, b, c}, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    case Model::WeibullMixture223:
      Search(o, {0.3, 1.5 * b, b, c, c, 0.3, 2 * b, c, fit.tMin / 2}, 3, 200);
      CopyOut(o, o.Lowest, upper, params);
      return Settled(o, params, report);
    default:
      break;
  }
  // "Delayed Weibull GA": the delayed model by the genetic algorithm.
  return RunGeneticAlgorithm(fit, {0, 1, 0}, {15, fit.tMax, fit.tMin}, 5000, params, report, {true, true, true});
}

}  // namespace

FitReport FitWeibull(const String& model, Boolean maximumLikelihood, const std::vector<Double>& times,
                     const std::vector<bool>& censored, std::vector<Double>& params) {
  const Model kind = ModelOf(model);
  if (kind == Model::Normal || kind == Model::Exponential) return FitClosedForm(kind, times, params);

  // The genetic-algorithm names search the model they are named after.
  String searched = model;
  if (kind == Model::WeibullMixtureGA) searched = "Weibull Mixture";
  if (kind == Model::None && Platform::SameText(model, "Delayed Weibull GA")) searched = "Delayed Weibull";
  const Boolean delayedGA = searched != model && kind == Model::None;

  Fit fit;
  if (kind == Model::WeibullMixtureGA)
    fit.opt = std::make_unique<ProportionMixingOptimize>(searched);
  else
    fit.opt = std::make_unique<Optimize>(searched);
  Optimize& o = *fit.opt;
  o.SetMethod("NelderMead");
  FitReport report;
  Prepare(fit, times, censored, report);
  o.MaximumLikelihood = maximumLikelihood;

  const Integer d = std::max<Integer>(WeibullParameterCount(searched), 1);
  const Integer upper = kind == Model::WeibullSectional ? 6 : d;
  const Boolean phase = kind == Model::Phase2 || kind == Model::Phase3;
  if (phase) o.MaximumLikelihood = true;

  // Cubic and a name outside the catalogue: the plot line.
  if (kind == Model::Cubic || (kind == Model::None && !delayedGA)) {
    params = {fit.a, fit.b};
    if (fit.m == 0) return NoFit(params, 1, report, kNoFailures);
    if (!fit.HasLine()) return NoFit(params, 1, report, kTooFew);
    report.Fitted = true;
    return report;
  }

  if (fit.m == 0) return NoFit(params, upper, report, kNoFailures);
  if (o.MaximumLikelihood && !HasLikelihood(kind) && !delayedGA && kind != Model::ModifiedWeibull) return NoFit(params, upper, report, kNoLikelihood);
  // Every fit needs two distinct failure times, a squared-error search a
  // point per parameter; every start but the phases' comes from the plot line.
  const Integer needed = o.MaximumLikelihood ? 2 : std::max<Integer>(2, d);
  if (fit.distinct < needed || (!phase && !fit.HasLine())) return NoFit(params, upper, report, kTooFew);

  return SearchModel(fit, kind, model, d, upper, params, report);
}

}  // namespace Reliability
