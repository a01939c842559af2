#include "numerics/leastsquares.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/regression.h"

namespace Numerics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this condition of the scaled design even extended precision
// leaves too few digits; above kRefineAbove the estimates are refined from
// their residuals, and refused unless the refinement settles.
constexpr long double kConditionLimit = 1e13L;
constexpr long double kRefineAbove = 1e6L;
constexpr long double kSettled = 1e-9L;

using Outcome = LeastSquaresFit::Outcome;

// The cases in parts for a runner to share out. Their number follows from
// the design alone, so the sums (and the last digits of the fit) are the
// same on every machine: one part below 65,536 cases, and never so many that
// merging the parts' triangles (terms cubed each) outweighs the rotations.
constexpr Integer kCasesPerPart = 32768;
constexpr Integer kMostParts = 64;

struct Parts {
  Integer Count = 1, Cases = 0;
  Parts(Integer cases, Integer terms) : Cases(cases) {
    const Integer byTerms = cases / std::max<Integer>(1, 4 * terms * terms);
    Count = std::clamp<Integer>(std::min(cases / kCasesPerPart, byTerms), 1, kMostParts);
  }
  // Part t covers cases First(t) .. First(t + 1) - 1.
  Integer First(Integer t) const { return 1 + t * Cases / Count; }
  void Run(const PartRunner& run, const std::function<void(Integer)>& task) const {
    if (Count > 1 && run) return run(Count, task);
    for (Integer t = 0; t < Count; ++t) task(t);
  }
};

// Centre and scale of every column of the design (the constant column is
// left as it is), and the order in which the rotations take the columns.
// With the constant in the model a column is centred unless most of its
// values are 0: centring an indicator of a level would fill every row, and
// the rotations cost the number of nonzero values of a row times the terms.
// The mostly-zero columns come first, so that a row's rotations touch few
// rows of the triangle.
struct Columns {
  std::vector<long double> centre, scale;
  std::vector<long double> inverse;  // 1 / scale: z = (x - centre) * inverse
  Integer constant = 0;             // term of the constant (0: none)
  std::vector<std::size_t> order;   // position -> term (from 0)
  std::vector<std::int64_t> position;  // term (from 0) -> position
  std::vector<long double> base;    // by position: z of a 0 value
  // With the constant in the model, y is fitted less a value of its own,
  // which the constant's estimate takes back: the rotations and residuals
  // then work at the size of the response's spread, not of its distance
  // from zero.
  long double yShift = 0;
};

// The scaled row of case k in the positions of `order` (of the terms that
// `position` maps to a position; others are left out).
void ZRow(const CaseDesign& d, const Columns& c, const std::vector<long double>& base,
          const std::vector<std::int64_t>& position, Integer k, long double* z) {
  std::copy(base.begin(), base.end(), z);
  d.ForValues(k, [&](std::size_t j, Double x) {
    const std::int64_t at = position[j];
    if (at >= 0) z[at] = (x - c.centre[j]) * c.inverse[j];
  });
}

// Rotates every case into a triangle, the terms taken in `order`; with
// `fitted` (by position) the residuals of that fit instead of y.
// The parts' triangles are merged in the parts' order.
detail::LeastSquaresAccumulator Rotate(const CaseDesign& d, const Columns& c, const std::vector<std::size_t>& order,
                                       const PartRunner& run, const std::vector<long double>* fitted = nullptr) {
  const std::size_t m = order.size();
  std::vector<std::int64_t> position(c.centre.size(), -1);
  std::vector<long double> base(m);
  for (std::size_t i = 0; i < m; ++i) {
    position[order[i]] = static_cast<std::int64_t>(i);
    base[i] = -c.centre[order[i]] * c.inverse[order[i]];
  }
  const Parts parts(d.Cases, static_cast<Integer>(m));
  std::vector<detail::LeastSquaresAccumulator> each(static_cast<std::size_t>(parts.Count),
                                                    detail::LeastSquaresAccumulator(m));
  parts.Run(run, [&](Integer t) {
    detail::LeastSquaresAccumulator& a = each[static_cast<std::size_t>(t)];
    std::vector<long double> z(m);
    for (Integer k = parts.First(t); k < parts.First(t + 1); ++k) {
      ZRow(d, c, base, position, k, z.data());
      long double y = d.Y[static_cast<std::size_t>(k)] - c.yShift;
      if (fitted)
        for (std::size_t i = 0; i < m; ++i) y -= (*fitted)[i] * z[i];
      a.Add(z.data(), y);
    }
  });
  for (std::size_t t = 1; t < each.size(); ++t) each[0].Merge(each[t]);
  return std::move(each[0]);
}

// Whether the first `terms` terms (in model order) are of full rank.
bool PrefixFullRank(const CaseDesign& d, const Columns& c, std::size_t terms, const PartRunner& run) {
  std::vector<std::size_t> order;
  for (std::size_t j : c.order)
    if (j < terms) order.push_back(j);
  return Rotate(d, c, order, run).FullRank();
}

// Centres (with the constant in the model, where most values are not 0)
// and scales each column; two passes over the cases, row by row. A column
// without spread (or of values too large) sets the outcome and its term.
Columns CentreAndScale(const CaseDesign& d, Integer constantTerm, LeastSquaresFit& fit, const PartRunner& run) {
  const Integer n = d.Cases;
  const auto up = static_cast<std::size_t>(d.Terms);
  Columns c;
  c.centre.assign(up, 0.0L);
  c.scale.assign(up, 1.0L);
  c.constant = constantTerm;
  // Each part sums its own cases; the parts' sums are added in their order.
  const Parts parts(n, d.Terms);
  const auto count = static_cast<std::size_t>(parts.Count);
  std::vector<std::vector<long double>> sums(count, std::vector<long double>(up, 0.0L));
  std::vector<std::vector<Integer>> counts(count, std::vector<Integer>(up, 0));
  parts.Run(run, [&](Integer t) {
    std::vector<long double>& sum = sums[static_cast<std::size_t>(t)];
    std::vector<Integer>& nonzero = counts[static_cast<std::size_t>(t)];
    for (Integer k = parts.First(t); k < parts.First(t + 1); ++k)
      d.ForValues(k, [&](std::size_t j, Double x) {
        sum[j] += x;
        ++nonzero[j];
      });
  });
  std::vector<long double> sum(up, 0.0L), ss(up, 0.0L), correction(up, 0.0L);
  std::vector<Integer> nonzero(up, 0);
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t j = 0; j < up; ++j) {
      sum[j] += sums[t][j];
      nonzero[j] += counts[t][j];
    }
  std::vector<bool> dense(up), centred(up);
  for (std::size_t j = 0; j < up; ++j) {
    dense[j] = 2 * nonzero[j] > n;
    centred[j] = c.constant != 0 && static_cast<Integer>(j) + 1 != c.constant && dense[j];
    if (centred[j]) c.centre[j] = sum[j] / n;
  }
  std::vector<std::vector<long double>> squares(count, std::vector<long double>(up, 0.0L)),
      corrections(count, std::vector<long double>(up, 0.0L));
  parts.Run(run, [&](Integer t) {
    std::vector<long double>& s2 = squares[static_cast<std::size_t>(t)];
    std::vector<long double>& s1 = corrections[static_cast<std::size_t>(t)];
    for (Integer k = parts.First(t); k < parts.First(t + 1); ++k)
      d.ForValues(k, [&](std::size_t j, Double x) {
        const long double v = x - c.centre[j];
        s2[j] += v * v;
        s1[j] += v;
      });
  });
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t j = 0; j < up; ++j) {
      ss[j] += squares[t][j];
      correction[j] += corrections[t][j];
    }
  for (std::size_t j = 0; j < up; ++j) {
    if (static_cast<Integer>(j) + 1 == c.constant) continue;
    // The zeros, and the second pass's correction of the mean.
    const long double zeros = static_cast<long double>(n - nonzero[j]);
    ss[j] += zeros * c.centre[j] * c.centre[j];
    correction[j] -= zeros * c.centre[j];
    if (centred[j]) {
      c.centre[j] += correction[j] / n;
      ss[j] -= correction[j] * correction[j] / n;
    }
    c.scale[j] = std::sqrt(ss[j]);
    if (!(c.scale[j] > 0) || !std::isfinite(c.scale[j])) {
      fit.Result = !std::isfinite(c.scale[j]) ? Outcome::ColumnTooLarge
                   : c.constant != 0          ? Outcome::ConstantColumn
                                              : Outcome::ZeroColumn;
      fit.Term = static_cast<Integer>(j) + 1;
      return c;
    }
  }
  if (c.constant != 0) c.yShift = d.Y[1];
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t j = 0; j < up; ++j)
      if (dense[j] == (pass == 1)) c.order.push_back(j);
  c.inverse.resize(up);
  for (std::size_t j = 0; j < up; ++j) c.inverse[j] = 1 / c.scale[j];
  c.base.resize(up);
  c.position.resize(up);
  for (std::size_t i = 0; i < up; ++i) {
    c.position[c.order[i]] = static_cast<std::int64_t>(i);
    c.base[i] = -c.centre[c.order[i]] * c.inverse[c.order[i]];
  }
  fit.Result = Outcome::Fitted;
  return c;
}

// The estimates of the scaled columns (by position) and their (Z Z')^-1;
// an outcome other than Fitted when the design is singular or too
// ill-conditioned for its estimates to settle.
bool SolveScaled(const CaseDesign& d, const Columns& c, std::vector<long double>& g, std::vector<long double>& cz,
                 LeastSquaresFit& fit, const PartRunner& run) {
  const auto up = static_cast<std::size_t>(d.Terms);
  detail::LeastSquaresAccumulator rotated = Rotate(d, c, c.order, run);
  if (!rotated.FullRank()) {
    // The first term (in model order) that loses rank is found by halving
    // over the leading terms.
    std::size_t good = 0, bad = up;  // prefix of `good` terms full rank; of `bad` not
    while (bad - good > 1) {
      std::size_t mid = (good + bad) / 2;
      if (PrefixFullRank(d, c, mid, run)) good = mid;
      else bad = mid;
    }
    fit.Result = Outcome::Collinear;
    fit.Term = static_cast<Integer>(bad);
    return false;
  }
  g = rotated.Coefficients();
  cz = rotated.InverseNormal();
  long double condition = 0;
  {
    std::vector<long double> normal = rotated.Normal();
    long double a = 0, b = 0;
    for (std::size_t i = 0; i < up * up; ++i) {
      a += normal[i] * normal[i];
      b += cz[i] * cz[i];
    }
    condition = std::sqrt(std::sqrt(a) * std::sqrt(b));
  }
  fit.Condition = static_cast<double>(condition);
  if (!(condition < kConditionLimit)) {
    fit.Result = Outcome::IllConditioned;
    return false;
  }
  if (condition > kRefineAbove) {
    // Two rounds of refinement: solve for the correction from the residuals
    // of the current estimates; the second correction must be negligible.
    long double largest = 0;
    for (long double v : g) largest = std::max(largest, std::fabs(v));
    for (int round = 0; round < 2; ++round) {
      std::vector<long double> delta = Rotate(d, c, c.order, run, &g).Coefficients();
      long double change = 0;
      for (std::size_t j = 0; j < up; ++j) {
        change = std::max(change, std::fabs(delta[j]) / std::max(std::fabs(g[j]), 1e-6L * largest));
        g[j] += delta[j];
      }
      if (round == 1 && !(change <= kSettled)) {
        fit.Result = Outcome::IllConditioned;
        return false;
      }
    }
  }
  return true;
}

// Back to the columns as given, in model order: b_j = g_j / s_j, and the
// constant takes up the centres (b_c = g_c - sum of u_j g_j with
// u_j = centre_j / s_j); (X X')^-1 = T Cz T' for that map T, which is the
// scaling plus one row, so each cell costs O(1) after w = Cz u. Returns
// the diagonal of (X X')^-1 in extended precision, for the standard
// errors: on columns of a large scale its cells are below the smallest
// double.
std::vector<long double> BackToColumns(const Columns& c, const std::vector<long double>& g,
                                       const std::vector<long double>& cz, LeastSquaresFit& fit) {
  const std::size_t up = c.order.size();
  const auto p = static_cast<Integer>(up);
  std::vector<long double> gm(up), czm(up * up), u(up, 0.0L), w(up, 0.0L);
  for (std::size_t i = 0; i < up; ++i) {
    gm[c.order[i]] = g[i];
    for (std::size_t j = 0; j < up; ++j) czm[c.order[i] * up + c.order[j]] = cz[i * up + j];
  }
  const std::size_t k0 = c.constant != 0 ? static_cast<std::size_t>(c.constant - 1) : up;
  if (k0 < up)
    for (std::size_t j = 0; j < up; ++j)
      if (j != k0) u[j] = -c.centre[j] * c.inverse[j];
  long double uw = 0;
  for (std::size_t i = 0; i < up; ++i) {
    for (std::size_t j = 0; j < up; ++j) w[i] += czm[i * up + j] * u[j];
    uw += u[i] * w[i];
  }
  fit.Estimate.assign(up + 1, 0.0);
  for (std::size_t j = 0; j < up; ++j) {
    long double b = gm[j] * c.inverse[j];
    if (j == k0) {
      for (std::size_t k = 0; k < up; ++k) b += u[k] * gm[k];
      b += c.yShift;
    }
    fit.Estimate[j + 1] = static_cast<double>(b);
  }
  fit.Covariance.Resize(p, p);
  std::vector<long double> diagonal(up);
  for (std::size_t i = 0; i < up; ++i)
    for (std::size_t j = 0; j < up; ++j) {
      long double v = czm[i * up + j] * c.inverse[i] * c.inverse[j];
      if (i == k0) v += w[j] * c.inverse[j];
      if (j == k0) v += w[i] * c.inverse[i];
      if (i == k0 && j == k0) v += uw;
      fit.Covariance(static_cast<Integer>(i) + 1, static_cast<Integer>(j) + 1) = static_cast<double>(v);
      if (i == j) diagonal[i] = v;
    }
  return diagonal;
}

// Fits, residuals and leverages by case, and the residual sum of squares;
// a case's leverage takes only the products of its values that are not 0.
long double FitsAndLeverages(const CaseDesign& d, const Columns& c, const std::vector<long double>& g,
                             const std::vector<long double>& cz, LeastSquaresFit& fit, const PartRunner& run) {
  const std::size_t up = c.order.size();
  const auto cases = static_cast<std::size_t>(d.Cases) + 1;
  fit.Fits.assign(cases, 0.0);
  fit.Residuals.assign(cases, 0.0);
  fit.Leverages.assign(cases, 0.0);
  const std::vector<double> czd(cz.begin(), cz.end());
  const Parts parts(d.Cases, static_cast<Integer>(up));
  // Each part writes its own cases and its own sum; the sums are added in
  // the parts' order.
  std::vector<long double> partSse(static_cast<std::size_t>(parts.Count), 0.0L);
  parts.Run(run, [&](Integer t) {
    std::vector<long double> z(up);
    std::vector<std::size_t> nz;
    std::vector<double> zd, dz(up);
    nz.reserve(up);
    zd.reserve(up);
    long double sse = 0;
    for (Integer k = parts.First(t); k < parts.First(t + 1); ++k) {
      ZRow(d, c, c.base, c.position, k, z.data());
      long double f = 0;
      nz.clear();
      zd.clear();
      for (std::size_t j = 0; j < up; ++j) {
        if (z[j] == 0) continue;
        f += g[j] * z[j];
        nz.push_back(j);
        zd.push_back(static_cast<double>(z[j]));
      }
      double h = 0;
      if (2 * nz.size() > up) {
        for (std::size_t j = 0; j < up; ++j) dz[j] = static_cast<double>(z[j]);
        for (std::size_t a = 0; a < up; ++a) {
          double s = 0;
          const double* row = &czd[a * up];
          for (std::size_t b = 0; b < up; ++b) s += row[b] * dz[b];
          h += dz[a] * s;
        }
      } else {
        for (std::size_t a = 0; a < nz.size(); ++a) {
          double s = 0;
          const double* row = &czd[nz[a] * up];
          for (std::size_t b = 0; b < nz.size(); ++b) s += row[nz[b]] * zd[b];
          h += zd[a] * s;
        }
      }
      long double e = (d.Y[static_cast<std::size_t>(k)] - c.yShift) - f;
      sse += e * e;
      const auto at = static_cast<std::size_t>(k);
      fit.Fits[at] = static_cast<double>(c.yShift + f);
      fit.Residuals[at] = static_cast<double>(e);
      fit.Leverages[at] = h;
    }
    partSse[static_cast<std::size_t>(t)] = sse;
  });
  long double sse = 0;
  for (long double s : partSse) sse += s;
  return sse;
}

// An exact fit: its residual sum and variance are 0, and so is each
// estimate whose largest part of the fit over the cases lies within the
// rounding of the largest response value.
void ZeroTheNoise(const CaseDesign& d, LeastSquaresFit& fit) {
  fit.SSE = 0;
  fit.ResidualVariance = 0;
  double largestY = 0;
  for (std::size_t k = 1; k < d.Y.size(); ++k) largestY = std::max(largestY, std::fabs(d.Y[k]));
  std::vector<double> largest(static_cast<std::size_t>(d.Terms), 0.0);
  for (Integer k = 1; k <= d.Cases; ++k)
    d.ForValues(k, [&](std::size_t j, Double x) { largest[j] = std::max(largest[j], std::fabs(x)); });
  for (std::size_t j = 0; j < largest.size(); ++j)
    if (ZeroAtScale(fit.Estimate[j + 1] * largest[j], largestY) == 0) fit.Estimate[j + 1] = 0;
}

// The sums of squares, their degrees of freedom and the tests, from the
// residual sum sse and the response's sum of squares about its mean.
void Summarise(const CaseDesign& d, long double sse, long double ssm, const std::vector<long double>& diagonal,
               LeastSquaresFit& fit) {
  const Integer n = d.Cases, p = d.Terms;
  fit.Dfe = n - p;
  fit.SSE = static_cast<double>(sse);
  // A response with a single value has no spread at all, whatever the
  // rounding of its mean.
  const bool constantResponse =
      fit.WithConstant && std::all_of(d.Y.begin() + 1, d.Y.end(), [&](Double v) { return v == d.Y[1]; });
  fit.SST = constantResponse ? 0.0 : fit.WithConstant ? static_cast<double>(ssm) : fit.SumOfSquares;
  fit.ModelDf = fit.WithConstant ? p - 1 : p;
  fit.TotalDf = fit.WithConstant ? n - 1 : n;
  const bool errorDf = fit.Dfe > 0;
  fit.ResidualVariance = errorDf ? fit.SSE / fit.Dfe : kNaN;
  const double yScale = fit.TotalDf > 0 ? std::sqrt(fit.SST / fit.TotalDf) : 0;
  fit.ExactFit = errorDf && (constantResponse ||
                             ZeroAtScale(std::sqrt(fit.ResidualVariance), yScale, kFitNoise) == 0);
  if (fit.ExactFit) ZeroTheNoise(d, fit);
  // Never below 0: the model's sum is what the fit takes from the total.
  fit.SSR = std::max(0.0, ZeroAtScale(fit.SST - fit.SSE, fit.SST));

  const auto up = static_cast<std::size_t>(p);
  fit.StandardError.assign(up + 1, kNaN);
  fit.T.assign(up + 1, kNaN);
  fit.P.assign(up + 1, kNaN);
  for (std::size_t j = 1; j <= up && errorDf; ++j) {
    fit.StandardError[j] = static_cast<double>(std::sqrt(diagonal[j - 1] * fit.ResidualVariance));
    if (fit.ExactFit) continue;
    fit.T[j] = fit.Estimate[j] / fit.StandardError[j];
    fit.P[j] = 2 * StudentsCumulative(std::fabs(fit.T[j]), fit.Dfe);
  }
  fit.F = fit.FP = kNaN;
  if (fit.ModelDf >= 1 && errorDf && !fit.ExactFit) {
    fit.F = fit.SSR / fit.ModelDf / fit.ResidualVariance;
    fit.FP = FCumulative(fit.F, fit.ModelDf, fit.Dfe);
  }
  fit.RSquared = fit.SST > 0 ? fit.SSR / fit.SST : kNaN;
  fit.AdjustedRSquared = errorDf && fit.TotalDf > 0 ? 1 - (1 - fit.RSquared) * fit.TotalDf / fit.Dfe : kNaN;
}

}  // namespace

Double CaseDesign::At(Integer term, Integer k) const {
  Double value = 0;
  ForValues(k, [&](std::size_t j, Double x) {
    if (static_cast<Integer>(j) == term - 1) value = x;
  });
  return value;
}

LeastSquaresFit FitLeastSquares(const CaseDesign& d, Integer constantTerm, const PartRunner& run) {
  LeastSquaresFit fit;
  const Integer n = d.Cases;
  long double ss0 = 0, mean = 0;
  for (Integer k = 1; k <= n; ++k) mean += d.Y[static_cast<std::size_t>(k)];
  mean /= n;
  long double ssm = 0;
  for (Integer k = 1; k <= n; ++k) {
    long double y = d.Y[static_cast<std::size_t>(k)];
    ss0 += y * y;
    ssm += (y - mean) * (y - mean);
  }
  fit.SumOfSquares = static_cast<double>(ss0);
  if (d.Terms == 0) return fit;
  if (d.Terms > n) {
    fit.Result = Outcome::TooFewCases;
    return fit;
  }
  const Columns c = CentreAndScale(d, constantTerm, fit, run);
  if (fit.Result != Outcome::Fitted) return fit;
  // From here on the terms are in the rotations' order (positions).
  std::vector<long double> g, cz;
  if (!SolveScaled(d, c, g, cz, fit, run)) return fit;
  const std::vector<long double> diagonal = BackToColumns(c, g, cz, fit);
  fit.WithConstant = c.constant != 0;
  Summarise(d, FitsAndLeverages(d, c, g, cz, fit, run), ssm, diagonal, fit);
  return fit;
}

}  // namespace Numerics
