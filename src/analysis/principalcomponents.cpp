/*
 * Compute resolves the ticked names to variable numbers, fills a correlation matrix, takes its
 * eigenvalues and eigenvectors, and keeps them both as numbers and as table text. An early return
 * leaves Completed false, and Scores then gives no columns. Scores works from the numeric vectors
 * and the variable numbers kept in the Analysis, so the data window it is given must number its
 * variables as VID does.
 */
#include "analysis/principalcomponents.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/matrix.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

namespace PrincipalComponents {

namespace {

// The values of a variable at the observations of the slice, or nothing
// when one of them is missing.
bool CompleteValues(const DataWindow& data, Integer v, std::vector<Double>& values) {
  // Element 0 is a filler, so the slice's values start at 1. After a false return the vector is
  // only partly filled and must not be used.
  values.assign(1, 0.0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.InSlice(i)) continue;
    if (!data.IsPresent(v, i)) return false;
    values.push_back(data.Value(v, i));
  }
  return true;
}

// Fills the off-diagonal cells of r with the correlations of the pairs;
// false when no pair had two observations in common. A pair without spread
// in one variable counts as uncorrelated. When every variable is present
// throughout the slice the pairs share their observations, and each
// correlation is the mean product of the standardized values, each variable
// standardized once; otherwise every pair is drawn on its own.
bool Correlations(const DataWindow& data, const std::vector<Integer>& vid, Matrix& r) {
  const Integer d = static_cast<Integer>(vid.size()) - 1;
  std::vector<std::vector<Double>> z(static_cast<std::size_t>(d) + 1);
  bool complete = true;
  for (Integer k = 1; complete && k <= d; ++k)
    complete = CompleteValues(data, vid[static_cast<std::size_t>(k)], z[static_cast<std::size_t>(k)]);
  // z[1] exists because Compute returns before this call when d is below 1. All complete variables
  // have the same n, as each took one value per observation of the slice.
  const std::size_t n = complete ? z[1].size() - 1 : 0;
  if (complete && n >= 2) {
    std::vector<bool> spread(static_cast<std::size_t>(d) + 1, false);
    for (Integer k = 1; k <= d; ++k) {
      std::vector<Double>& x = z[static_cast<std::size_t>(k)];
      const Double mean = Numerics::Mean(x), sd = Numerics::StandardDeviation(x);
      spread[static_cast<std::size_t>(k)] = sd > 0 && std::isfinite(sd);
      // Without spread this division gives no usable numbers; the spread flags keep such a
      // variable out of the products below, and its correlations stay 0.
      for (std::size_t i = 1; i <= n; ++i) x[i] = (x[i] - mean) / sd;
    }
    for (Integer a = 1; a < d; ++a)
      for (Integer b = a + 1; b <= d; ++b) {
        Double c = 0;
        if (spread[static_cast<std::size_t>(a)] && spread[static_cast<std::size_t>(b)]) {
          const Double* x = z[static_cast<std::size_t>(a)].data();
          const Double* y = z[static_cast<std::size_t>(b)].data();
          for (std::size_t i = 1; i <= n; ++i) c += x[i] * y[i];
          // The divisor n - 1 matches that of the standard deviation: values 1, 2, 3 standardize
          // to -1, 0, 1, whose squares sum to 2, and 2 / 2 gives 1. The clamp removes rounding
          // that would carry a correlation just past 1 or -1.
          c = std::clamp(c / static_cast<Double>(n - 1), -1.0, 1.0);
        }
        r.Cell(a, b) = c;
        r.Cell(b, a) = c;
      }
    // With one variable there is no pair, so nothing counts as computed and the table stays blank.
    return d > 1;
  }
  // Complete variables with fewer than two observations in the slice cannot have a pair with two
  // in common, so drawing the pairs would find nothing.
  if (complete) return false;
  bool computed = false;
  for (Integer i = 1; i < d; ++i) {
    for (Integer j = i + 1; j <= d; ++j) {
      std::vector<Double> x, y;
      Numerics::NumericalDataBi(data, vid[static_cast<std::size_t>(i)], vid[static_cast<std::size_t>(j)], x, y, 0, 0,
                                "", "");
      // Element 0 is a filler here too, so a size of 3 means two common observations.
      if (x.size() < 3) continue;
      computed = true;
      Double c = Numerics::Correlation(x, y);
      if (!std::isfinite(c)) c = 0;
      r.Cell(i, j) = c;
      r.Cell(j, i) = c;
    }
  }
  return computed;
}

}  // namespace

Analysis Compute(const DataWindow& data, const PCASettings& settings) {
  Platform::NotInPaint("PrincipalComponents::Compute");
  Analysis out;
  for (const String& name : settings.Ticked) out.VID.push_back(data.ContinuousID(name));
  const Integer d = static_cast<Integer>(out.VID.size()) - 1;
  if (d < 1) return out;
  Matrix r(d, d);
  // Correlations writes only off-diagonal cells, so the diagonal has to be set here.
  for (Integer i = 1; i <= d; ++i) r.Cell(i, i) = 1;
  const bool computed = Correlations(data, out.VID, r);
  if (!computed) return out;

  std::vector<Double> lambda;
  r.Jacobi(lambda);
  Matrix vectors = r.Eigenmatrix(lambda);
  out.Completed = true;
  out.Components = d;
  out.Eigenvalues = lambda;
  out.Component.assign(static_cast<std::size_t>(d) + 1, std::vector<Double>(static_cast<std::size_t>(d) + 1, 0.0));
  out.Loadings.assign(static_cast<std::size_t>(d), std::vector<String>(static_cast<std::size_t>(d)));
  for (Integer i = 1; i <= d; ++i) {
    // The diagonal of ones makes the eigenvalues sum to d, so lambda / d is a component's share.
    // Two variables correlated 0.6 give 1.6 and 0.4, shown as 80.0% and 20.0%.
    out.Variability.push_back(Platform::FormatNumber(100 * lambda[static_cast<std::size_t>(i)] / d, "0.0") + "%");
    for (Integer j = 1; j <= d; ++j) {
      // The eigenvectors are the columns of the matrix: row j is the variable, column i the
      // component. Component swaps the two indexes, while Loadings keeps the order but counts from
      // 0, as the table text is read.
      const Double v = vectors.Cell(j, i);
      out.Component[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = v;
      out.Loadings[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)] = StringRoutines::SigFigs(v, 3);
    }
  }
  return out;
}

std::vector<std::vector<Double>> Scores(const DataWindow& data, const Analysis& analysis) {
  const Integer d = analysis.Components;
  const std::size_t n = static_cast<std::size_t>(data.Observations);
  std::vector<std::vector<Double>> out;
  if (!analysis.Completed || d < 1) return out;
  std::vector<Double> mean(static_cast<std::size_t>(d) + 1), sd(static_cast<std::size_t>(d) + 1);
  for (Integer k = 1; k <= d; ++k) {
    std::vector<Double> x;
    Numerics::NumericalData(data, analysis.VID[static_cast<std::size_t>(k)], x, "");
    mean[static_cast<std::size_t>(k)] = Numerics::Mean(x);
    sd[static_cast<std::size_t>(k)] = Numerics::StandardDeviation(x);
  }
  const Double nan = std::numeric_limits<Double>::quiet_NaN();
  // Columns count from 0 but observations from 1, so element 0 of each column stays NaN, as does
  // every observation skipped below.
  out.assign(static_cast<std::size_t>(d), std::vector<Double>(n + 1, nan));
  for (std::size_t j = 1; j <= n; ++j) {
    bool complete = true;
    for (Integer k = 1; complete && k <= d; ++k)
      complete = data.IsPresent(analysis.VID[static_cast<std::size_t>(k)], static_cast<Integer>(j));
    if (!complete) continue;
    for (Integer i = 1; i <= d; ++i) {
      Double score = 0;
      for (Integer k = 1; k <= d; ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        const Double x = data.Value(analysis.VID[kk], static_cast<Integer>(j));
        // Standardizes with the slice's mean and sd even for an observation outside the slice,
        // which puts all scores on one scale.
        score += (x - mean[kk]) * analysis.Component[static_cast<std::size_t>(i)][kk] / sd[kk];
      }
      out[static_cast<std::size_t>(i - 1)][j] = score;
    }
  }
  return out;
}

}  // namespace PrincipalComponents
