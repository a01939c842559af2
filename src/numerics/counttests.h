#pragma once
// Tests on counts, as functions of plain arrays (1-based, element 0 unused)
// and tables (rows x columns): the chi-square goodness of fit of level
// counts, the one-proportion z test, Pearson's chi-square of independence,
// the two-proportion z test, and the odds ratio and relative risk of a
// two-by-two table; and the options they take, read from the texts of the
// menus that offer them.

#include <vector>

#include "numerics/grouptests.h"
#include "numerics/matrix.h"
#include "numerics/sparsematrix.h"
#include "platform/types.h"

namespace Numerics {

// ---- The options, as the menus name them ------------------------------------

// "Sample", "Hypothesis": the standard error the one-proportion z divides by,
// that of the sample proportion or that of the hypothesised one.
enum class ProportionError { Sample, Hypothesis };
// "Separate", "Pooled": the standard error of the difference of two
// proportions that the two-proportion z divides by.
enum class DifferenceError { Separate, Pooled };
// "Odds Ratio", "Relative Risk".
enum class RatioMeasure { OddsRatio, RelativeRisk };

// A menu's text read as its option, letters compared without regard to case;
// a text that names no option is refused with std::invalid_argument.
ProportionError ProportionErrorFromText(const String& text);
DifferenceError DifferenceErrorFromText(const String& text);
RatioMeasure RatioMeasureFromText(const String& text);

// ---- Goodness of fit ------------------------------------------------------------

// Why probabilities admit no test.
enum class FitRefusal {
  None,
  NegativeProbability,    // one is negative, infinite or not a number
  NoPositiveProbability,  // all of them are 0
  OnePositiveLevel,       // only one level has a probability above 0
};

struct GoodnessOfFit {
  bool HasTest = false;
  FitRefusal Refusal = FitRefusal::None;
  std::vector<Double> Expected = std::vector<Double>(1);  // by level; empty when the probabilities are unusable
  Double Statistic = 0;
  Integer Df = 0;
  Double P = 0;
  Double Total = 0;  // the sum of the probabilities given, which divides each
};

// counts(1..k) against probabilities p(1..k), normalised to sum 1. A level of
// probability 0 takes no part when it has no observations and makes the
// statistic infinite (P 0) when it has some; df is the number of levels of
// positive probability less one.
GoodnessOfFit ChiSquareGoodnessOfFit(const std::vector<Integer>& counts, const std::vector<Double>& p);

// ---- One proportion -------------------------------------------------------------

struct ProportionTest {
  Integer X = 0;
  Integer N = 0;
  Double Proportion = 0;
  Double StandardError = 0;  // of the sample, for the interval
  Double Lower = 0;          // the normal interval, not clipped to [0, 1]
  Double Upper = 0;
  bool HasTest = false;  // 0 < x < n, p0 in [0, 1], and inside (0, 1) for the hypothesis standard error
  Double Z = 0;
  Double P = 0;
};

// x successes of n against the proportion p0, with the two-sided normal
// interval of level 1 - alpha. n below 1 gives no number at all.
ProportionTest OneProportion(Integer x, Integer n, Double p0, ProportionError error, Alternative side,
                             Double alpha);

// ---- Chi-square of independence ---------------------------------------------------

// The count expected in a cell of a table under independence.
inline Double IndependenceExpected(Double rowTotal, Double columnTotal, Double total) {
  return columnTotal * rowTotal / total;
}

struct IndependenceTest {
  Integer Rows = 0, Columns = 0;  // rows and columns with at least one count
  Double Statistic = 0;
  Integer Df = 0;
  Double P = 1;
};

// Pearson's chi-square of the table of counts, without a continuity
// correction, summed row by row in the table's order. A row or column
// without counts takes no part. No spread of the counts from their
// expectations (always so on 0 df, a single row or column) gives P 1.
IndependenceTest ChiSquareIndependence(const Matrix& counts);
// The same of the table whose row a is counts' row rows[a - 1] and whose
// column b is counts' column columns[b - 1] (1-based levels), read in place:
// a table of levels shown in another order than their codes.
IndependenceTest ChiSquareIndependence(const Matrix& counts, const std::vector<Integer>& rows,
                                       const std::vector<Integer>& columns);
// The same of a table that keeps only its filled cells: every cell still
// takes part, an empty one as 0.
IndependenceTest ChiSquareIndependence(const SparseMatrix& counts, const std::vector<Integer>& rows,
                                       const std::vector<Integer>& columns);

// ---- Two proportions ------------------------------------------------------------

struct TwoProportionTest {
  bool Defined = false;  // both groups have observations
  Double Difference = 0;     // x1 / n1 - x2 / n2
  Double SeparateSE = 0;     // the unpooled standard error, for the interval
  Double StandardError = 0;  // the one the test divides by
  // HasTest: the test's standard error is above 1e-8; only then are the
  // interval, Z and P computed.
  bool HasTest = false;
  Double Lower = 0, Upper = 0;
  Double Z = 0, P = 0;
};

// x1 successes of n1 against x2 of n2, with the two-sided normal interval of
// level 1 - alpha for the difference.
TwoProportionTest TwoProportions(Double x1, Double n1, Double x2, Double n2, DifferenceError error,
                                 Alternative side, Double alpha);

// ---- Odds ratio and relative risk -------------------------------------------------

struct RatioEstimate {
  Double Ratio = 0;
  // HasInterval: the ratio is above 0 and finite (no count of 0 makes it 0,
  // infinite or 0 / 0); only then are the logarithm, its standard error and
  // the intervals computed.
  bool HasInterval = false;
  Double LogRatio = 0, LogSE = 0;
  Double LogLower = 0, LogUpper = 0;  // the interval of the logarithm
  Double Lower = 0, Upper = 0;        // and of the ratio
  // The Wald test of a ratio of 1, for the odds ratio alone.
  bool HasTest = false;
  Double Z = 0, P = 0;
};

// The ratio of the two-by-two table whose first group counts a and b at the
// first and second response level and whose second group counts c and d.
// success (1 or 2) is the response level whose odds or risk is compared,
// numerator (1 or 2) the group on top. A zero count gives the odds ratio's
// logarithm the standard error with 0.5 added to every count.
RatioEstimate TwoByTwoRatio(Double a, Double b, Double c, Double d, RatioMeasure measure, Integer success,
                            Integer numerator, Double alpha);

}  // namespace Numerics
