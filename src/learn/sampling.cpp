/*
 * Builds a table of statistics from repeated random samples of a data set. Compute chooses one of
 * three routines from the kinds of the variables, and each fills the same SamplingResult with
 * rows, headings and a title. They share a scheme: extract the usable values once, then for every
 * sample draw random positions, compute the statistics and append a row. With nothing to draw
 * from, they still append the full number of empty rows. The loops yield regularly, as many draws
 * may be needed.
 */
#include "learn/sampling.h"

#include <cmath>
#include <vector>

#include "data/columnwriter.h"
#include "learn/draws.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/linefit.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace Learn {

namespace {

constexpr Integer kProportionSamples = 1000;
constexpr Integer kMeanSamples = 1000;
constexpr Integer kLineSamples = 100;

// The first column whose heading is the name (letter case ignored), -1 for none.
Integer ColumnOf(const DataWindow& data, const String& heading) {
  const CellTable& table = data.DataBox();
  for (Integer c = 0; c < table.ColumnCount(); ++c)
    if (Platform::SameText(table.Heading(c), heading)) return c;
  return -1;
}

void Proportions(const DataWindow& data, const SamplingSettings& s, SamplingResult& r) {
  const CellTable& source = data.DataBox();
  const Integer column = ColumnOf(data, s.Response);
  const Integer rows = source.RowCount();
  // RandomPosition counts rows from 1 while the table counts from 0, hence row - 1. An unknown
  // column reads as empty text rather than as an index of -1.
  auto cell = [&](Integer row) { return column < 0 ? String() : source.Cell(row - 1, column); };
  // The first row's text decides which level is counted, so sorting the data can change the
  // proportion reported.
  const String level = rows > 0 ? cell(1) : String();
  const Integer n = s.SampleSize;
  r.Table.SetColumnCount(1);
  r.Table.SetHeading(0, level);
  for (Integer j = 1; j <= kProportionSamples; ++j) {
    Integer count = 0;
    if (rows > 0) {
      for (Integer i = 1; i <= n; ++i) {
        // Letter case is ignored, so "Yes" and "yes" count as the same level. With a sample size
        // of 4 and 3 matches the row holds 0.75.
        if (Platform::SameText(cell(RandomPosition(rows)), level)) ++count;
        Platform::YieldNow();
      }
      r.Table.AddRow(StoredNumberText(static_cast<double>(count) / static_cast<double>(n)));
    } else {
      r.Table.AddRow();
    }
    Platform::YieldNow();
  }
  r.Title = "Sample Proportions of " + level;
  r.OriginalVariables = 1;
}

void Means(const DataWindow& data, const SamplingSettings& s, SamplingResult& r) {
  std::vector<double> values;
  Numerics::NumericalData(data, data.ContinuousID(s.Response), values, "");
  const Integer m = Platform::UpperBound(values);
  // The mean and deviation of all usable values serve as the population's. NaN stands in where
  // there are too few values, and it carries into the z and t that use it.
  const double mu = m > 0 ? Numerics::Mean(values) : NAN;
  const double sigma = m > 1 ? Numerics::StandardDeviation(values) : NAN;
  const Integer n = s.SampleSize;
  const double rootN = std::sqrt(static_cast<double>(n));
  r.Table.SetColumnCount(4);
  std::vector<double> sample(Platform::Index(n) + 1);
  for (Integer j = 1; j <= kMeanSamples; ++j) {
    // The index the next row will have, taken before AddRow so that the SetCell calls below reach
    // that row.
    const Integer row = r.Table.RowCount();
    if (m == 0) {
      r.Table.AddRow();
      continue;
    }
    double sum = 0;
    for (Integer i = 1; i <= n; ++i) {
      // The same position may come up more than once. The values are kept because the deviations
      // need a second pass, once the mean is known.
      Platform::At(sample, i) = Platform::At(values, RandomPosition(m));
      sum += Platform::At(sample, i);
      Platform::YieldNow();
    }
    // The deviations about the sample's own mean: sums of values and squares
    // lose every figure of a spread far below the values' size.
    const double mean = sum / static_cast<double>(n);
    double squares = 0;
    for (Integer i = 1; i <= n; ++i) squares += (Platform::At(sample, i) - mean) * (Platform::At(sample, i) - mean);
    // Divides by n - 1, as for a sample: 2, 4, 4, 6 have mean 4 and squares 8, giving sqrt(8 / 3),
    // about 1.63. A sample size of 1 gives 0 / 0, which is not finite.
    const double sd = std::sqrt(squares / static_cast<double>(n - 1));
    r.Table.AddRow(StoredNumberText(mean));
    r.Table.SetCell(row, 1, StoredNumberText(sd));
    // z uses the deviation of all the values, while t below uses that of the sample itself. With
    // mu 10, sigma 4, n 4 and a sample mean of 13, z = 3 / (4 / 2) = 1.5.
    r.Table.SetCell(row, 2, StoredNumberText((mean - mu) / (sigma / rootN)));
    r.Table.SetCell(row, 3, StoredNumberText((mean - mu) / (sd / rootN)));
    Platform::YieldNow();
  }
  r.Table.SetHeading(0, "Mean " + s.Response);
  r.Table.SetHeading(1, "sd " + s.Response);
  r.Table.SetHeading(2, "z");
  r.Table.SetHeading(3, "t");
  r.Title = "Sample Means from " + s.Response;
  r.OriginalVariables = 4;
}

void LeastSquares(const DataWindow& data, const SamplingSettings& s, SamplingResult& r) {
  std::vector<double> x, y;
  // Both variables are extracted in one call, so x and y match element by element; the length of x
  // serves for both.
  Numerics::NumericalDataBi(data, data.ContinuousID(s.Predictor), data.ContinuousID(s.Response), x, y, 0, 0, "", "");
  const Integer m = Platform::UpperBound(x);
  const Integer n = s.SampleSize;
  std::vector<double> xs(Platform::Index(n) + 1), ys(Platform::Index(n) + 1), b;
  r.Table.SetColumnCount(2);
  for (Integer j = 1; j <= kLineSamples; ++j) {
    const Integer row = r.Table.RowCount();
    if (m == 0) {
      r.Table.AddRow();
      continue;
    }
    for (Integer i = 1; i <= n; ++i) {
      // One position is used for both variables, which keeps each pair whole; separate draws would
      // destroy the relation being fitted.
      const Integer k = RandomPosition(m);
      Platform::At(xs, i) = Platform::At(x, k);
      Platform::At(ys, i) = Platform::At(y, k);
      Platform::YieldNow();
    }
    Numerics::LeastSquaresLine(xs, ys, b);
    r.Table.AddRow(StoredNumberText(b[0]));
    r.Table.SetCell(row, 1, StoredNumberText(b[1]));
    Platform::YieldNow();
  }
  r.Table.SetHeading(0, "b0");
  r.Table.SetHeading(1, "b1");
  r.Title = "Least-Squares Estimates";
  r.OriginalVariables = 2;
}

}  // namespace

SamplingResult Sampling::Compute(const DataWindow& data, const SamplingSettings& s) {
  Platform::NotInPaint("Sampling::Compute");
  SamplingResult r;
  // The response is tested first, so with a categorical response any chosen predictor is ignored.
  if (data.IsCategorical(s.Response)) {
    Proportions(data, s, r);
  } else if (!s.Predictor.empty()) {
    if (data.IsCategorical(s.Predictor)) {
      r.Message = "The predictor must be a continuous variable: " + s.Predictor + " is categorical.";
      // Leaves with Made still false and an empty table, so the caller has to check Made before
      // using the result.
      return r;
    }
    LeastSquares(data, s, r);
  } else {
    Means(data, s, r);
  }
  // The statistics keep their figures, so the columns are as wide as the
  // figures need.
  FitColumnWidths(r.Table);
  r.Made = true;
  return r;
}

}  // namespace Learn
