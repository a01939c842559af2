#pragma once
// Lifetime (failure-time) models: the catalogue of model names and their
// parameter lists, the plotting positions of the Weibull probability plot,
// each model's distribution function, quantile and density, the linear fit of
// the Modified Weibull model, and the two objectives that the optimiser
// (lifetime/optimize.h) minimises: the squared error on the Weibull
// probability plot and the censored negative log-likelihood.
//
// Vocabulary shared by every function here:
// - A model is chosen by its name, compared ignoring letter case and nothing
//   else ("weibull" is "Weibull", "Weibull " is no model). ModelOf turns a
//   name into a Model once, for callers that evaluate one model many times.
// - A parameter array is 1-based: element k holds the k-th entry of the
//   model's WeibullParameters list; element 0 holds the "Error" that ends
//   every list (the objective's value at a fitted array) and is never read.
//   A parameter vector (DoubleVector) is the same array in its Element.
//   An array too short for its model reads the missing parameters as NaN.
// - Times are untransformed (never their logarithms). W(x; a, b) =
//   exp(-(x/b)^a) is the Weibull survival function; F = 1 - R.
// - A delayed component survives with certainty before its delay: F and f
//   are 0 there (not the NaN of a negative number raised to a shape).
// - Parameters are not validated. Invalid values (a negative scale, a weight
//   outside 0..1) give what the arithmetic gives: NaN, infinities or
//   probabilities outside 0..1. Nothing here throws, shows a message or
//   keeps state between calls; the caller owns every array.
//
// Failures travel as values:
// - FailureFunction and DensityFunction give 0 for a name they have no
//   formula for; FailureQuantile gives NaN when F never reaches p.
// - Both objectives give 0 for a name without a formula, and +Inf for a
//   parameter vector whose sum or log-likelihood is not a number, so that a
//   minimiser never prefers such a vector to any valid one. An infinite sum
//   (a survival of exactly 0 or 1 at some row) stays +Inf.
//
// Who calls what: the lifetime-model fitting computes the plotting positions
// (ReliabilityEstimates, WPPEstimates, Numerics::CensoredCut), fills an
// Optimize and runs it; Optimize::EvaluateFitness calls the objectives. The
// univariate-plot window draws fitted models with FailureFunction,
// FailureQuantile and DensityFunction.

#include <vector>

#include "numerics/matrix.h"
#include "numerics/vectors.h"
#include "platform/types.h"

namespace Reliability {

enum class Model {
  None,  // a name outside the catalogue
  Normal,
  Exponential,
  Cubic,
  Phase2,
  Phase3,
  Weibull,
  DelayedWeibull,
  WeibullMixture,
  WeibullMixtureCommon,
  WeibullMixtureGA,
  WeibullMultiplicative,
  WeibullCompetingRisk,
  WeibullCompetingRisk3,
  WeibullSectional,
  InverseWeibull,
  ModifiedWeibull,
  ExtendedWeibull,
  ExponentiatedWeibull,
  WeibullMixture23,
  WeibullMixture33,
  WeibullMixture222,
  WeibullMixture223,
  StandardNormal,  // a density without a parameter list
};

// The model of a name ("Weibull Mixture 2 3", any letter case); None for any
// other text.
Model ModelOf(const String& name);

// ---- Catalogue ----------------------------------------------------------

// The parameter list of a model, entries separated by "," ending in "Error"
// ("Cubic" alone has no "Error"): "Shape,Scale,Error" for "Weibull". The
// empty text for a name outside the catalogue.
String WeibullParameters(const String& model);

// The number of parameters a search varies: the entries of the list less
// one, 4 for "Weibull Sectional" (whose t0 and Delay follow from the four).
// A name outside the catalogue gives -1 (its list has no entries).
Integer WeibullParameterCount(const String& model);

// ---- Plotting positions -------------------------------------------------

// Survival estimates of times sorted ascending (or their logarithms; only
// their number and order count) with right-censoring flags (True =
// censored): Johnson's adjusted ranks and Benard's median-rank
// approximation, R(i) = 1 - (rank - 0.3) / (n + 0.4). r is resized to
// elements 0..n; the entries of censored times are left 0. censored must
// hold at least as many flags as times; a missing flag counts as False.
void ReliabilityEstimates(const std::vector<Double>& times, const std::vector<bool>& censored,
                          std::vector<Double>& r);

// r(i) becomes the Weibull plot ordinate ln(-ln r(i)), for every i from 1.
void WPPEstimates(std::vector<Double>& r);

// ---- Distribution functions, quantiles, densities -----------------------

// F(t), the probability of failure by time t. Known for every catalogue
// model but "Cubic" and "Weibull Mixture GA"; 0 for other names.
Double FailureFunction(const String& model, Double t, const std::vector<Double>& params);
Double FailureFunction(Model model, Double t, const std::vector<Double>& params);

// The time by which the fraction p has failed: the smallest t >= 0 with
// F(t) >= p. Closed forms for "Normal" (any sign of t), "Exponential",
// "Weibull", "Delayed Weibull" and "Inverse Weibull"; the others by a capped
// bracket and bisection to a relative 1e-12. NaN when p is NaN or outside
// 0..1, or F never reaches p (a name without F); 0 when F(t) >= p for every
// t > 0 (p = 0 for most models). At p = 1 the closed forms give +Inf and
// the search the first time at which F rounds to 1.
Double FailureQuantile(const String& model, Double p, const std::vector<Double>& params);

// f(t) = F'(t), in the unit 1/t. Known for every model with an F and for
// "Standard Normal" (whose array is not read); 0 for other names. The
// two-mode models give 0 at t = 0 exactly, so a shape below 1 does not give
// infinity times zero there.
Double DensityFunction(const String& model, Double t, const std::vector<Double>& params);
Double DensityFunction(Model model, Double t, const std::vector<Double>& params);

// ---- Modified Weibull fit -----------------------------------------------

// Least squares of y = ln Lambda + Shape x + Nu e^x on the Weibull plot (x =
// ln t of the failures, y = ln(-ln R)), elements 1..n of x and y.
// coefficients becomes elements 0..3: the residual sum of squares, Lambda,
// Shape, Nu. When Nu comes out negative, or the three terms cannot be
// separated (fewer than three distinct times), the straight Weibull line is
// kept instead, with Nu = 0; with fewer than two distinct times every
// coefficient is NaN.
void FitModifiedWeibull(const std::vector<Double>& x, const std::vector<Double>& y,
                        std::vector<Double>& coefficients);

// ---- Objectives ---------------------------------------------------------

// The squared error of a model on the Weibull probability plot: the sum over
// the rows of data (column 1 a failure time t, column 2 its plot ordinate y)
// of (y - ln(-ln R(t)))^2. 19 models have a formula ("Exponential", "Cubic"
// and "Weibull Mixture GA" give 0, as do names outside the catalogue); no
// rows give 0; a sum that is not a number gives +Inf. logitMixing is read by
// "Weibull Mixture" and "Weibull Mixture Common" only: True means
// Element(1) is the logit of the first component's weight. The few
// parameters that enter by their absolute value: the delay of "Delayed
// Weibull", the shapes of "Weibull Multiplicative", the rates of the phases.
Double EvaluateSquaredError(const String& model, const DoubleVector& params, const Matrix& data,
                            Boolean logitMixing);

// Minus the log-likelihood of right-censored times (untransformed, elements
// 1..n, with flags parallel to them, True = censored): a failure adds the log
// density, a censored time the log survival. Nine models have a formula:
// "Phase 2", "Phase 3", "Weibull", "Delayed Weibull", "Weibull Mixture",
// "Weibull Mixture Common", "Weibull Competing Risk", "Weibull
// Multiplicative" and "Inverse Weibull"; other names give 0, and so do no
// times. A log-likelihood that is not a number gives +Inf; a failure at a
// zero density (or at or before the delay) gives +Inf. logitMixing as above.
Double EvaluateLogLikelihood(const String& model, const DoubleVector& params, const std::vector<Double>& times,
                             const std::vector<bool>& censored, Boolean logitMixing);

// ---- Fitting ------------------------------------------------------------

// What a fit says besides its parameters.
struct FitReport {
  // False when no fit exists for the sample (no failures, fewer than the
  // model needs, a probability-plot line that is not a number) or the search
  // stopped at its cap before it settled: every parameter is then NaN.
  Boolean Fitted = false;
  // Times of 0 or less (or not numbers) that are no lifetimes and were left
  // out; "Normal" uses every time and leaves none out.
  Integer LeftOut = 0;
  // Why there is no fit, to show the user; empty for a fit.
  String Message;
};

// Fits a model to lifetimes times(1..n) with right-censoring flags (True =
// censored; a missing flag counts as False) into params: element k the k-th
// entry of the model's list, element 0 its "Error", the objective's value at
// the returned parameters. "Normal" (mean, standard deviation) and
// "Exponential" (mean) are closed forms that count a censored time like a
// failure and leave params(0) NaN; "Weibull" by least squares is the line of
// the Weibull plot with its residual variance as the error; "Modified
// Weibull" the linear fit of FitModifiedWeibull; "Cubic" and names outside
// the catalogue give the plot line (params(0) intercept, params(1) slope).
// Every other model is searched by the optimiser from the plot line: on the
// squared error of the plot, or with maximumLikelihood on the censored
// log-likelihood (the phase models always use the likelihood; a model
// without a likelihood gives no fit then). "Weibull Sectional" returns six
// values, its t0 and Delay derived from the four searched. "Delayed Weibull
// GA" and "Weibull Mixture GA" search the "Delayed Weibull" and "Weibull
// Mixture" models by the genetic algorithm, the latter's Mixing a
// proportion in 0..1. Nothing throws; times and censored are not changed.
FitReport FitWeibull(const String& model, Boolean maximumLikelihood, const std::vector<Double>& times,
                     const std::vector<bool>& censored, std::vector<Double>& params);

}  // namespace Reliability
