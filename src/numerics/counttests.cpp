/*
 * Turns counts into test statistics, P values and normal intervals, each function filling a result
 * struct and sharing no state with the others. Input that admits no test comes back early with
 * HasTest False, or with a refusal reason for the goodness of fit, so a caller looks at those
 * flags before the numbers. The three forms of the independence test differ only in how a cell is
 * read; one template does the arithmetic for them. The option readers hand a table of texts and
 * values to a common lookup.
 */
#include "numerics/counttests.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/groupmeans.h"
#include "numerics/optiontext.h"

namespace Numerics {

namespace {

// Marks figures that cannot be computed, and stands in for a probability missing from a short p,
// which the range check then refuses.
constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
constexpr Double kInf = std::numeric_limits<Double>::infinity();

}  // namespace

ProportionError ProportionErrorFromText(const String& text) {
  static constexpr std::pair<const char*, ProportionError> options[] = {
      {"Sample", ProportionError::Sample}, {"Hypothesis", ProportionError::Hypothesis}};
  return OptionFromText(text, options, "standard error of a proportion");
}

DifferenceError DifferenceErrorFromText(const String& text) {
  static constexpr std::pair<const char*, DifferenceError> options[] = {
      {"Separate", DifferenceError::Separate}, {"Pooled", DifferenceError::Pooled}};
  return OptionFromText(text, options, "standard error of a difference of proportions");
}

RatioMeasure RatioMeasureFromText(const String& text) {
  static constexpr std::pair<const char*, RatioMeasure> options[] = {
      {"Odds Ratio", RatioMeasure::OddsRatio}, {"Relative Risk", RatioMeasure::RelativeRisk}};
  return OptionFromText(text, options, "ratio");
}

// ---- Goodness of fit ------------------------------------------------------------

GoodnessOfFit ChiSquareGoodnessOfFit(const std::vector<Integer>& counts, const std::vector<Double>& p) {
  GoodnessOfFit fit;
  // Element 0 is no level. The test for an empty vector keeps the unsigned size() - 1 from
  // wrapping round.
  const std::size_t k = counts.empty() ? 0 : counts.size() - 1;
  Double n = 0, total = 0;
  for (std::size_t i = 1; i <= k; ++i) {
    const Double pi = i < p.size() ? p[i] : kNaN;
    // Written as a negated comparison so that NaN, which compares False with everything, is
    // refused along with negative values.
    if (!(pi >= 0.0) || std::isinf(pi)) {
      fit.Refusal = FitRefusal::NegativeProbability;
      return fit;
    }
    total += pi;
    n += static_cast<Double>(counts[i]);
  }
  if (!(total > 0.0)) {
    fit.Refusal = FitRefusal::NoPositiveProbability;
    return fit;
  }
  fit.Total = total;
  fit.Expected.assign(k + 1, 0.0);
  Integer used = 0;
  bool impossible = false;
  for (std::size_t i = 1; i <= k; ++i) {
    // Dividing by total lets the probabilities come as plain weights: 1, 1, 2 with 8 observations
    // give expected counts 2, 2, 4.
    const Double e = n * (p[i] / total);
    fit.Expected[i] = e;
    const Double o = static_cast<Double>(counts[i]);
    if (e > 0.0) {
      // An expected count that meets the observed one but for the rounding
      // of the probabilities (six of 1/6) adds nothing.
      const Double d = ZeroAtScale(o - e, n);
      fit.Statistic += d * d / e;
      ++used;
    } else if (o > 0.0) {
      impossible = true;  // observed where the hypothesis allows nothing
    }
  }
  fit.Df = used - 1;
  // Must come before the check on Df: counts 5, 2 against probabilities 1, 0 leave Df 0, yet the
  // hypothesis is plainly contradicted and the result is a test with P 0.
  if (impossible) {
    fit.Statistic = kInf;
    fit.P = 0.0;
    fit.HasTest = true;
    return fit;
  }
  if (fit.Df < 1) {
    fit.Refusal = FitRefusal::OnePositiveLevel;
    return fit;
  }
  fit.P = ChiSquareCumulative(fit.Statistic, fit.Df);
  fit.HasTest = true;
  return fit;
}

// ---- One proportion -------------------------------------------------------------

ProportionTest OneProportion(Integer x, Integer n, Double p0, ProportionError error, Alternative side,
                             Double alpha) {
  ProportionTest t;
  t.X = x;
  t.N = n;
  if (n < 1) {
    t.Proportion = t.StandardError = t.Lower = t.Upper = t.Z = t.P = kNaN;
    return t;
  }
  const bool hypothesisError = error == ProportionError::Hypothesis;
  const Double nd = static_cast<Double>(n);
  t.Proportion = static_cast<Double>(x) / nd;
  t.StandardError = std::sqrt(t.Proportion * (1.0 - t.Proportion) / nd);
  // The interval rests on the sample's standard error whichever error the test is asked to use, so
  // it is ready before any of the returns below.
  const Double m = InverseNormal(1.0 - alpha / 2.0) * t.StandardError;
  t.Lower = t.Proportion - m;
  t.Upper = t.Proportion + m;
  t.Z = t.P = kNaN;
  // With x = 0 or x = n the standard error is 0: the interval shrinks to the proportion itself,
  // and Z and P stay NaN.
  if (!(t.StandardError > 0.0)) return t;
  // No proportion lies outside [0, 1], whichever standard error tests it.
  if (!(p0 >= 0.0 && p0 <= 1.0)) return t;
  // A p0 of 0 or 1 would make the hypothesis standard error 0 and Z a division by it.
  if (hypothesisError && !(p0 > 0.0 && p0 < 1.0)) return t;
  // For 60 of 100 against 0.5 the hypothesis error is 0.05 and Z is 2; the sample error is about
  // 0.049 and Z about 2.04.
  const Double se = hypothesisError ? std::sqrt(p0 * (1.0 - p0) / nd) : t.StandardError;
  t.Z = (t.Proportion - p0) / se;
  t.P = NormalP(t.Z, side);
  t.HasTest = true;
  return t;
}

// ---- Chi-square of independence ---------------------------------------------------

namespace {

// The test of a rows x columns table whose cell (i, j) is cell(i, j).
template <typename Cell>
IndependenceTest Independence(Integer rows, Integer columns, Cell&& cell) {
  // Two passes over the cells, both row by row: the first gathers the margins, the second needs
  // them complete for the expected counts. cell is therefore called more than once for a cell and
  // must give the same count each time.
  IndependenceTest test;
  std::vector<Double> rowTotal(static_cast<std::size_t>(rows) + 1, 0.0);
  std::vector<Double> columnTotal(static_cast<std::size_t>(columns) + 1, 0.0);
  Double total = 0;
  for (Integer i = 1; i <= rows; ++i)
    for (Integer j = 1; j <= columns; ++j) {
      const Double count = cell(i, j);
      rowTotal[static_cast<std::size_t>(i)] += count;
      columnTotal[static_cast<std::size_t>(j)] += count;
      total += count;
    }
  for (Integer j = 1; j <= columns; ++j)
    if (columnTotal[static_cast<std::size_t>(j)] > 0) ++test.Columns;
  CompensatedSum statistic;
  for (Integer i = 1; i <= rows; ++i) {
    const Double row = rowTotal[static_cast<std::size_t>(i)];
    // An empty row would have expected counts of 0 and add 0 / 0, turning the whole statistic into
    // NaN; empty columns are passed over below for the same reason.
    if (!(row > 0)) continue;
    ++test.Rows;
    for (Integer j = 1; j <= columns; ++j) {
      const Double column = columnTotal[static_cast<std::size_t>(j)];
      if (!(column > 0)) continue;
      // In the table 10, 20 / 30, 40 the first cell expects 40 * 30 / 100 = 12 and adds 2 * 2 /
      // 12. The four cells together give about 0.79 on 1 df.
      const Double expected = IndependenceExpected(row, column, total);
      const Double d = expected - cell(i, j);
      statistic.Add(d * d / expected);
    }
  }
  test.Statistic = statistic.Value();
  // Without the test for 0 a table with no counts would get (0 - 1) * (0 - 1) = 1 df.
  test.Df = test.Rows == 0 || test.Columns == 0 ? 0 : (test.Rows - 1) * (test.Columns - 1);
  // No spread of the counts from their expectations (always so on 0 df) is
  // certain under independence; the tail routine gives no number for 0 df.
  test.P = test.Df < 1 || !(test.Statistic > 0) ? 1.0 : ChiSquareCumulative(test.Statistic, test.Df);
  return test;
}

}  // namespace

IndependenceTest ChiSquareIndependence(const Matrix& counts) {
  return Independence(counts.Rows, counts.Columns, [&](Integer i, Integer j) { return counts.Cell(i, j); });
}

IndependenceTest ChiSquareIndependence(const Matrix& counts, const std::vector<Integer>& rows,
                                       const std::vector<Integer>& columns) {
  return Independence(static_cast<Integer>(rows.size()), static_cast<Integer>(columns.size()), [&](Integer i, Integer j) {
    // Independence counts from 1 while the level lists are indexed from 0, hence the - 1; the
    // levels they hold are passed on as they are.
    return counts.Cell(rows[static_cast<std::size_t>(i - 1)], columns[static_cast<std::size_t>(j - 1)]);
  });
}

IndependenceTest ChiSquareIndependence(const SparseMatrix& counts, const std::vector<Integer>& rows,
                                       const std::vector<Integer>& columns) {
  // The test reads the table row by row: the row read is spread out in
  // full, so that its cells are found in the columns' order at once.
  std::vector<Double> spread(static_cast<std::size_t>(counts.Columns) + 1, 0.0);
  // Levels start at 1, so 0 matches no row and the first cell read loads its own.
  Integer spreadRow = 0;
  const auto cell = [&](Integer i, Integer j) {
    const Integer r = rows[static_cast<std::size_t>(i - 1)];
    if (r != spreadRow) {
      // Clears just the cells the previous row filled, which costs less than wiping the full
      // width. Left in place, they would be read as counts of the new row wherever it has no cell.
      for (Integer c : counts.RowColumns(spreadRow)) spread[static_cast<std::size_t>(c)] = 0;
      const std::span<const Integer> filled = counts.RowColumns(r);
      const std::span<const Double> values = counts.RowValues(r);
      for (std::size_t k = 0; k < filled.size(); ++k) spread[static_cast<std::size_t>(filled[k])] = values[k];
      spreadRow = r;
    }
    return spread[static_cast<std::size_t>(columns[static_cast<std::size_t>(j - 1)])];
  };
  return Independence(static_cast<Integer>(rows.size()), static_cast<Integer>(columns.size()), cell);
}

// ---- Two proportions ------------------------------------------------------------

TwoProportionTest TwoProportions(Double x1, Double n1, Double x2, Double n2, DifferenceError error,
                                 Alternative side, Double alpha) {
  TwoProportionTest t;
  if (n1 == 0 || n2 == 0) {
    t.Difference = t.SeparateSE = t.StandardError = t.Lower = t.Upper = t.Z = t.P = kNaN;
    return t;
  }
  t.Defined = true;
  const Double p1 = x1 / n1, p2 = x2 / n2;
  t.Difference = p1 - p2;
  t.SeparateSE = std::sqrt(p1 * (1 - p1) / n1 + p2 * (1 - p2) / n2);
  t.StandardError = t.SeparateSE;
  if (error == DifferenceError::Pooled) {
    const Double p = (x1 + x2) / (n1 + n2);
    // For 30 of 100 against 20 of 100 the pooled p is 0.25 and this error about 0.0612, where the
    // separate one is about 0.0608.
    t.StandardError = std::sqrt(p * (1 - p) * (1 / n1 + 1 / n2));
  }
  // Two groups with no successes, or with nothing but successes, have no spread under either
  // error. Lower, Upper, Z and P then keep their initial 0, not NaN as for an empty group.
  if (!(t.StandardError > 1e-8)) return t;
  t.HasTest = true;
  const Double zStar = InverseNormal(1 - alpha / 2);
  t.Lower = t.Difference - zStar * t.SeparateSE;
  t.Upper = t.Difference + zStar * t.SeparateSE;
  t.Z = t.Difference / t.StandardError;
  t.P = NormalP(t.Z, side);
  return t;
}

// ---- Odds ratio and relative risk -------------------------------------------------

RatioEstimate TwoByTwoRatio(Double a, Double b, Double c, Double d, RatioMeasure measure, Integer success,
                            Integer numerator, Double alpha) {
  RatioEstimate r;
  const Double n1 = a + b, n2 = c + d;
  const bool odds = measure == RatioMeasure::OddsRatio;
  Double ratio = 0, se = 0;
  if (odds) {
    // Changing the success level inverts the odds ratio: for 10, 20, 30, 40 it is 400 / 600 at
    // level 1 and 600 / 400 at level 2.
    ratio = success == 1 ? (a * d) / (c * b) : (b * c) / (d * a);
    se = a == 0 || b == 0 || c == 0 || d == 0
             ? std::sqrt(1 / (a + 0.5) + 1 / (c + 0.5) + 1 / (b + 0.5) + 1 / (d + 0.5))
             : std::sqrt(1 / a + 1 / c + 1 / b + 1 / d);
  } else if (success == 1) {
    ratio = (a / n1) / (c / n2);
    // b / (a * n1) equals 1 / a - 1 / n1, the variance term of a log risk, written without the
    // subtraction.
    se = std::sqrt(b / (a * n1) + d / (c * n2));
  } else {
    ratio = (b / n1) / (d / n2);
    se = std::sqrt(a / (b * n1) + c / (d * n2));
  }
  // Swapping the groups only changes the sign of the logarithm, so se holds for either numerator.
  if (numerator == 2) ratio = 1 / ratio;
  r.Ratio = ratio;
  // A count of 0 makes the ratio 0, infinite or 0 / 0: its logarithm has no
  // interval and no test can be claimed from it.
  if (!(ratio > 0) || !std::isfinite(ratio)) return r;
  r.HasInterval = true;
  const Double zStar = InverseNormal(1 - alpha / 2);
  r.LogRatio = std::log(ratio);
  r.LogSE = se;
  r.LogLower = r.LogRatio - zStar * se;
  r.LogUpper = r.LogRatio + zStar * se;
  // The limits are symmetric about the logarithm; taken back through exp they lie unevenly about
  // the ratio.
  r.Lower = std::exp(r.LogLower);
  r.Upper = std::exp(r.LogUpper);
  if (!odds) return r;
  r.HasTest = true;
  r.Z = r.LogRatio / se;
  r.P = NormalP(r.Z, Alternative::NotEqual);
  return r;
}

}  // namespace Numerics
