#pragma once
// The least-squares fit of a response on the columns of a design, case by
// case, with the summaries an analysis of it shows: estimates, (X X')^-1,
// standard errors, t and P, fits, residuals, leverages, the sums of squares
// with their degrees of freedom, F and R-squared.
//
// The columns are centred (when the constant is in the model and most of a
// column's values are not 0) and scaled; the sums of their products with
// each other and with the response are taken in two doubles a value (see
// crossproducts.h), whose digits outlast the squared condition of the
// normal equations, and skip the zeros of a row; their Cholesky factor
// gives the estimates and (X X')^-1, carried back to the columns as given.
// A response far from zero is fitted less one of its own values, so the
// residuals keep the digits its spread needs.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/grid.h"
#include "platform/types.h"

namespace Numerics {

// The response and the values of the terms, case by case (1 .. Cases).
// Packed (a design of indicators of many levels, mostly zeros): zeros left
// out, the entries of case k are Start[k - 1] .. Start[k] - 1, each a term
// (from 0) and its value. Otherwise Value holds every term of every case,
// Terms per case.
struct CaseDesign {
  Integer Terms = 0, Cases = 0;
  std::vector<Double> Y = std::vector<Double>(1);  // 1 .. Cases
  bool Packed = false;
  std::vector<std::uint32_t> Column;
  std::vector<Double> Value;
  std::vector<std::size_t> Start = std::vector<std::size_t>(1, 0);
  // The value of term (from 1) in case k.
  Double At(Integer term, Integer k) const;
  // Calls f(term from 0, value) for the values of case k that are not 0.
  template <typename F>
  void ForValues(Integer k, F&& f) const {
    const auto at = static_cast<std::size_t>(k);
    if (Packed) {
      for (std::size_t e = Start[at - 1]; e < Start[at]; ++e) f(static_cast<std::size_t>(Column[e]), Value[e]);
      return;
    }
    const auto terms = static_cast<std::size_t>(Terms);
    const Double* x = Value.data() + (at - 1) * terms;
    for (std::size_t j = 0; j < terms; ++j)
      if (x[j] != 0) f(j, x[j]);
  }
};

// What a model window keeps of a fit to show it: the estimates and their
// errors, and the sums of squares. Only for a fitted model; arrays from 1,
// element 0 unused.
struct FitSummary {
  bool WithConstant = false;
  std::vector<Double> Estimate = std::vector<Double>(1);  // 1 .. Terms
  Grid<Double> Covariance;  // (X X')^-1, Terms × Terms
  // NaN without error degrees of freedom.
  std::vector<Double> StandardError = std::vector<Double>(1);
  Integer Dfe = 0, ModelDf = 0, TotalDf = 0;
  // SST about the mean with the constant in the model, about 0 without; 0
  // for a response with a single value. SSR = SST - SSE, never below 0.
  Double SSE = 0, SSR = 0, SST = 0;
  Double ResidualVariance = 0;  // SSE / Dfe; NaN for Dfe = 0
  // The residual error is the noise of the arithmetic, or the response has
  // a single value: SSE and the residual variance are then 0, and so is
  // every estimate whose part of the fit lies within the rounding of y.
  bool ExactFit = false;
  Double RSquared = 0;          // NaN for SST = 0
  Double AdjustedRSquared = 0;  // NaN without error df or total df
};

struct LeastSquaresFit : FitSummary {
  enum class Outcome {
    Fitted,
    NoTerms,         // only the sums of y are given
    TooFewCases,     // more terms than cases
    ConstantColumn,  // Term is constant over the cases, beside the constant
    ZeroColumn,      // Term is 0 in every case (no constant in the model)
    ColumnTooLarge,  // Term's values overflow their sum of squares
    Collinear,       // Term is a combination of the terms before it
    IllConditioned,  // the scaled design's Condition leaves too few digits
  };
  Outcome Result = Outcome::NoTerms;
  Integer Term = 0;         // the term (from 1) the outcome names
  Double Condition = 0;     // of the scaled design, for IllConditioned
  Double SumOfSquares = 0;  // of y about 0, whatever the outcome

  // Only for Fitted, beside the summary: all arrays from 1, element 0 unused.
  // NaN without error degrees of freedom or for an exact fit.
  std::vector<Double> T = std::vector<Double>(1);
  std::vector<Double> P = std::vector<Double>(1);
  std::vector<Double> Fits = std::vector<Double>(1);       // by case, 1 .. Cases
  std::vector<Double> Residuals = std::vector<Double>(1);  // by case
  std::vector<Double> Leverages = std::vector<Double>(1);  // by case
  Double F = 0, FP = 0;  // NaN without a model df, error df, or for an exact fit
};

// Runs task(0) .. task(parts - 1) and returns when all have: on threads of
// the caller's, each task on cases of its own. Without one the tasks run
// one after another on the calling thread.
using PartRunner = std::function<void(Integer parts, const std::function<void(Integer)>& task)>;

// The fit of d.Y on the terms of d; constantTerm (from 1) is the column of
// ones of the model, 0 for a model without one. A large design is worked in
// parts of its cases, as many as its size gives (never the machine), which
// `run` may share out: the digits are the same however it runs them.
LeastSquaresFit FitLeastSquares(const CaseDesign& d, Integer constantTerm, const PartRunner& run = {});

}  // namespace Numerics
