#include "numerics/leastsquares.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/crossproducts.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"

namespace Numerics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this condition of the scaled design even the sums in two doubles
// leave too few digits; above kRefineAbove the estimates are refined from
// their residuals, and refused unless the refinement settles.
constexpr long double kConditionLimit = 1e13L;
constexpr long double kRefineAbove = 1e6L;
constexpr long double kSettled = 1e-9L;

using Outcome = LeastSquaresFit::Outcome;

// The cases in parts for a runner to share out. Their number follows from
// the design alone, so the sums (and the last digits of the fit) are the
// same on every machine: one part below 65,536 cases, and never so many that
// merging the parts' sums outweighs the sums themselves.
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
// left as it is), and the order in which the sums take the columns.
// With the constant in the model a column is centred unless most of its
// values are 0: centring an indicator of a level would fill every row, and
// a row's products cost the square of its values that are not 0. The
// mostly-zero columns come first.
struct Columns {
  std::vector<long double> centre, scale;
  std::vector<long double> inverse;  // 1 / scale: z = (x - centre) * inverse
  Integer constant = 0;             // term of the constant (0: none)
  std::vector<std::size_t> order;   // position -> term (from 0)
  std::vector<std::int64_t> position;  // term (from 0) -> position
  std::vector<long double> base;    // by position: z of a 0 value
  // With the constant in the model, y is fitted less a value of its own,
  // which the constant's estimate takes back: the sums and residuals
  // then work at the size of the response's spread, not of its distance
  // from zero.
  long double yShift = 0;
  // The powers of two (by term, and of the response less yShift) that
  // bring each column's values near 1 for their products, exactly.
  std::vector<int> exponent;
  int yExponent = 0;
};

// The power of two nearest above |v| (0 for 0), kept where its inverse is
// a double.
int Exponent(long double v) {
  if (!(v > 0) || !std::isfinite(v)) return 0;
  return std::clamp(std::ilogb(v) + 1, -1000, 1000);
}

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

// The sums of products of the centred columns, x - centre (exact in two
// doubles: the centres are doubles), in the positions of c.order, and of
// the response less yShift as the last column; with `fitted` (by
// position, of the scaled columns) the residuals of that fit instead of
// the response. Each column is first brought near 1 by its power of two,
// so that no product overflows, and its sums are then scaled: the sums of
// the scaled columns, the response's still in units of 2^yExponent. Each
// part sums its own cases; the parts are merged in their order.
CrossProducts Accumulate(const CaseDesign& d, const Columns& c, const PartRunner& run,
                         const std::vector<long double>* fitted = nullptr) {
  const std::size_t m = c.order.size();
  std::vector<double> centre(m), shrink(m);
  for (std::size_t i = 0; i < m; ++i) {
    shrink[i] = std::ldexp(1.0, -c.exponent[c.order[i]]);
    centre[i] = static_cast<double>(c.centre[c.order[i]]) * shrink[i];
  }
  const double yShrink = std::ldexp(1.0, -c.yExponent);
  const double yShift = static_cast<double>(c.yShift) * yShrink;
  // The response of case k, less the fit when there is one.
  auto response = [&](Integer k, std::vector<long double>& z) {
    const Double y = d.Y[static_cast<std::size_t>(k)];
    if (!fitted) {
      return Difference(y * yShrink, yShift);
    }
    ZRow(d, c, c.base, c.position, k, z.data());
    long double e = y - c.yShift;
    for (std::size_t i = 0; i < m; ++i) e -= (*fitted)[i] * z[i];
    return Exact(e * yShrink);
  };
  const Parts parts(d.Cases, static_cast<Integer>(m));
  std::vector<CrossProducts> each(static_cast<std::size_t>(parts.Count), CrossProducts(m + 1));
  parts.Run(run, [&](Integer t) {
    CrossProducts& sums = each[static_cast<std::size_t>(t)];
    const std::size_t stride = sums.Stride();
    std::vector<long double> z(m);
    if (!d.Packed) {
      // Blocks of rows, each row its values in the positions' order.
      constexpr Integer kBlock = 64;
      std::vector<double> hi(kBlock * stride, 0.0), lo(kBlock * stride, 0.0);
      const auto terms = static_cast<std::size_t>(d.Terms);
      for (Integer k0 = parts.First(t); k0 < parts.First(t + 1); k0 += kBlock) {
        const Integer rows = std::min(kBlock, parts.First(t + 1) - k0);
        for (Integer r = 0; r < rows; ++r) {
          const Double* x = d.Value.data() + static_cast<std::size_t>(k0 + r - 1) * terms;
          double* h = hi.data() + static_cast<std::size_t>(r) * stride;
          double* l = lo.data() + static_cast<std::size_t>(r) * stride;
          for (std::size_t i = 0; i < m; ++i) {
            const DoubleDouble v = Difference(x[c.order[i]] * shrink[i], centre[i]);
            h[i] = v.hi;
            l[i] = v.lo;
          }
          const DoubleDouble y = response(k0 + r, z);
          h[m] = y.hi;
          l[m] = y.lo;
        }
        sums.AddRows(hi.data(), lo.data(), static_cast<std::size_t>(rows));
      }
      return;
    }
    // A packed row: its values that are not 0 and every centred column
    // (whose zeros are not 0 once centred), in increasing positions.
    std::vector<double> rowHi(m + 1), rowLo(m + 1), hi, lo;
    std::vector<std::size_t> at, centred;
    for (std::size_t i = 0; i < m; ++i)
      if (centre[i] != 0) centred.push_back(i);
    for (Integer k = parts.First(t); k < parts.First(t + 1); ++k) {
      at.clear();
      for (std::size_t i : centred) {
        rowHi[i] = -centre[i];
        rowLo[i] = 0;
      }
      d.ForValues(k, [&](std::size_t j, Double x) {
        const auto i = static_cast<std::size_t>(c.position[j]);
        const DoubleDouble v = Difference(x * shrink[i], centre[i]);
        rowHi[i] = v.hi;
        rowLo[i] = v.lo;
        if (centre[i] == 0) at.push_back(i);
      });
      at.insert(at.end(), centred.begin(), centred.end());
      std::sort(at.begin(), at.end());
      const DoubleDouble y = response(k, z);
      rowHi[m] = y.hi;
      rowLo[m] = y.lo;
      at.push_back(m);
      hi.clear();
      lo.clear();
      for (std::size_t i : at) {
        hi.push_back(rowHi[i]);
        lo.push_back(rowLo[i]);
      }
      sums.AddSparseRow(at.data(), hi.data(), lo.data(), at.size());
    }
  });
  for (std::size_t t = 1; t < each.size(); ++t) each[0].Merge(each[t]);
  CrossProducts& sums = each[0];
  std::vector<DoubleDouble> inverse(m + 1, DoubleDouble{1, 0});
  for (std::size_t i = 0; i < m; ++i) inverse[i] = Exact(std::ldexp(c.inverse[c.order[i]], c.exponent[c.order[i]]));
  for (std::size_t i = 0; i <= m; ++i)
    for (std::size_t j = i; j <= m; ++j) sums.Set(i, j, Multiply(Multiply(sums.At(i, j), inverse[i]), inverse[j]));
  return std::move(sums);
}

// The factor of the sums of the scaled columns (the last the response's, in
// units of 2^yExponent): R'R = Z'Z, and R's last column Q'y.
struct Triangle {
  CholeskyFactor factor;
  std::size_t terms;
  int yExponent;
  Triangle(const CrossProducts& sums, int yExponent)
      : factor(sums), terms(sums.Columns() - 1), yExponent(yExponent) {}
  // False when some column is (numerically) a combination of the ones
  // before it: its part independent of them is at most 1e-12 of its length.
  bool FullRank(const CrossProducts& sums) const {
    if (factor.Rank < terms) return false;
    for (std::size_t k = 0; k < terms; ++k)
      if (!(Rounded(factor.At(k, k)) > 1e-12L * std::sqrt(Rounded(sums.At(k, k))))) return false;
    return true;
  }
  // The estimates of the scaled columns: R g = Q'y.
  std::vector<long double> Coefficients() const {
    std::vector<DoubleDouble> g(terms);
    for (std::size_t k = terms; k-- > 0;) {
      DoubleDouble s = factor.At(k, terms);
      for (std::size_t j = k + 1; j < terms; ++j) s = Add(s, Negate(Multiply(factor.At(k, j), g[j])));
      g[k] = Divide(s, factor.At(k, k));
    }
    std::vector<long double> out(terms);
    for (std::size_t k = 0; k < terms; ++k) out[k] = std::ldexp(Rounded(g[k]), yExponent);
    return out;
  }
  // R^-1 (upper triangular), row major.
  std::vector<long double> InverseFactor() const {
    const std::size_t p = terms;
    std::vector<long double> inverse(p * p, 0.0L);
    for (std::size_t j = 0; j < p; ++j) {
      inverse[j * p + j] = 1 / Rounded(factor.At(j, j));
      for (std::size_t i = j; i-- > 0;) {
        long double s = 0;
        for (std::size_t k = i + 1; k <= j; ++k) s += Rounded(factor.At(i, k)) * inverse[k * p + j];
        inverse[i * p + j] = -s / Rounded(factor.At(i, i));
      }
    }
    return inverse;
  }
  // (Z'Z)^-1 = R^-1 R^-T, row major, from R^-1: the sums of products of
  // its columns over its rows.
  static std::vector<long double> InverseNormal(const std::vector<long double>& inverse, std::size_t p) {
    CrossProducts products(p);
    const std::size_t stride = products.Stride();
    std::vector<double> hi(p * stride, 0.0), lo(p * stride, 0.0);
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t k = i; k < p; ++k) {
        const DoubleDouble v = Exact(inverse[i * p + k]);
        hi[k * stride + i] = v.hi;
        lo[k * stride + i] = v.lo;
      }
    products.AddRows(hi.data(), lo.data(), p);
    std::vector<long double> c(p * p);
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t j = 0; j < p; ++j) c[i * p + j] = Rounded(products.At(i, j));
    return c;
  }
};

// Whether the first `terms` terms (in model order) are of full rank: the
// factor of their part of the sums.
bool PrefixFullRank(const Columns& c, const CrossProducts& sums, std::size_t terms) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < c.order.size(); ++i)
    if (c.order[i] < terms) kept.push_back(i);
  CrossProducts part(kept.size() + 1);
  kept.push_back(c.order.size());
  for (std::size_t i = 0; i < kept.size(); ++i)
    for (std::size_t j = i; j < kept.size(); ++j) part.Set(i, j, sums.At(kept[i], kept[j]));
  return Triangle(part, 0).FullRank(part);
}

// Adds into `total` the sums over cases first .. last - 1 that add(j, x,
// partial) makes of the values x of each case that are not 0: in doubles
// over 64 cases at a time, each block's sums then added in extended
// precision. The centres and scales need no more digits than that.
template <typename F>
void SumInBlocks(const CaseDesign& d, Integer first, Integer last, std::vector<long double>& total, F&& add) {
  constexpr Integer kBlock = 64;
  std::vector<double> partial(total.size(), 0.0);
  for (Integer k0 = first; k0 < last; k0 += kBlock) {
    for (Integer k = k0; k < std::min(last, k0 + kBlock); ++k)
      d.ForValues(k, [&](std::size_t j, Double x) { add(j, x, partial.data()); });
    for (std::size_t i = 0; i < total.size(); ++i) {
      total[i] += partial[i];
      partial[i] = 0;
    }
  }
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
  std::vector<std::vector<long double>> sizes(count, std::vector<long double>(up, 0.0L));
  parts.Run(run, [&](Integer t) {
    // The sum, the count and the sum of |x| of each term.
    std::vector<long double> three(3 * up, 0.0L);
    SumInBlocks(d, parts.First(t), parts.First(t + 1), three, [&](std::size_t j, Double x, double* partial) {
      partial[j] += x;
      partial[up + j] += 1;
      partial[2 * up + j] += std::fabs(x);
    });
    for (std::size_t j = 0; j < up; ++j) {
      sums[static_cast<std::size_t>(t)][j] = three[j];
      counts[static_cast<std::size_t>(t)][j] = static_cast<Integer>(three[up + j]);
      sizes[static_cast<std::size_t>(t)][j] = three[2 * up + j];
    }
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
  // The values about the centre are taken in units of a power of two near
  // the column's mean size, so that their squares keep to doubles.
  std::vector<double> centre(c.centre.begin(), c.centre.end()), shrink(up);
  std::vector<int> unit(up);
  for (std::size_t j = 0; j < up; ++j) {
    long double size = 0;
    for (std::size_t t = 0; t < count; ++t) size += sizes[t][j];
    unit[j] = Exponent(size / n);
    shrink[j] = std::ldexp(1.0, -unit[j]);
    centre[j] *= shrink[j];
  }
  parts.Run(run, [&](Integer t) {
    std::vector<long double> both(2 * up, 0.0L);  // the sums of squares and of values about the centre
    SumInBlocks(d, parts.First(t), parts.First(t + 1), both, [&](std::size_t j, Double x, double* partial) {
      const double v = x * shrink[j] - centre[j];
      partial[j] += v * v;
      partial[up + j] += v;
    });
    for (std::size_t j = 0; j < up; ++j) {
      squares[static_cast<std::size_t>(t)][j] = std::ldexp(both[j], 2 * unit[j]);
      corrections[static_cast<std::size_t>(t)][j] = std::ldexp(both[up + j], unit[j]);
    }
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
      // A double, so that every x - centre is two doubles exactly; the
      // rounding moves the column's mean off 0 by a part in 10^16 of it.
      c.centre[j] = static_cast<double>(c.centre[j]);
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
  c.exponent.resize(up);
  for (std::size_t j = 0; j < up; ++j) c.exponent[j] = Exponent(c.scale[j]);
  long double largest = 0;
  for (Integer k = 1; k <= n; ++k) largest = std::max(largest, std::fabs(d.Y[static_cast<std::size_t>(k)] - c.yShift));
  c.yExponent = Exponent(largest);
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
                 std::vector<long double>& rInverse,
                 LeastSquaresFit& fit, const PartRunner& run) {
  const auto up = static_cast<std::size_t>(d.Terms);
  const CrossProducts sums = Accumulate(d, c, run);
  const Triangle factor(sums, c.yExponent);
  if (!factor.FullRank(sums)) {
    // The first term (in model order) that loses rank is found by halving
    // over the leading terms.
    std::size_t good = 0, bad = up;  // prefix of `good` terms full rank; of `bad` not
    while (bad - good > 1) {
      std::size_t mid = (good + bad) / 2;
      if (PrefixFullRank(c, sums, mid)) good = mid;
      else bad = mid;
    }
    fit.Result = Outcome::Collinear;
    fit.Term = static_cast<Integer>(bad);
    return false;
  }
  g = factor.Coefficients();
  rInverse = factor.InverseFactor();
  cz = Triangle::InverseNormal(rInverse, up);
  long double condition = 0;
  {
    long double a = 0, b = 0;
    for (std::size_t i = 0; i < up; ++i)
      for (std::size_t j = 0; j < up; ++j) {
        const long double v = Rounded(sums.At(i, j));
        a += v * v;
        b += cz[i * up + j] * cz[i * up + j];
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
      std::vector<long double> delta = Triangle(Accumulate(d, c, run, &g), c.yExponent).Coefficients();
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
                             const std::vector<long double>& cz, const std::vector<long double>& rInverse,
                             LeastSquaresFit& fit, const PartRunner& run) {
  const std::size_t up = c.order.size();
  const auto cases = static_cast<std::size_t>(d.Cases) + 1;
  fit.Fits.assign(cases, 0.0);
  fit.Residuals.assign(cases, 0.0);
  fit.Leverages.assign(cases, 0.0);
  const std::vector<double> czd(cz.begin(), cz.end()), wd(rInverse.begin(), rInverse.end());
  std::vector<long double> centre(up), inverse(up);
  for (std::size_t i = 0; i < up; ++i) {
    centre[i] = c.centre[c.order[i]];
    inverse[i] = c.inverse[c.order[i]];
  }
  const auto terms = static_cast<std::size_t>(d.Terms);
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
    std::vector<double> u(up);
    // Case at's fit is yShift + f and its leverage h.
    auto record = [&](std::size_t at, long double f, double h) {
      const long double e = (d.Y[at] - c.yShift) - f;
      sse += e * e;
      fit.Fits[at] = static_cast<double>(c.yShift + f);
      fit.Residuals[at] = static_cast<double>(e);
      fit.Leverages[at] = h;
    };
    for (Integer k = parts.First(t); k < parts.First(t + 1); ++k) {
      const auto at = static_cast<std::size_t>(k);
      if (!d.Packed) {
        // Every value of the row: the leverage is |R^-T z|^2, R^-T z
        // summed a column of R^-1 at a time.
        const Double* x = d.Value.data() + (at - 1) * terms;
        long double f = 0;
        for (std::size_t i = 0; i < up; ++i) {
          const long double v = (x[c.order[i]] - centre[i]) * inverse[i];
          f += g[i] * v;
          dz[i] = static_cast<double>(v);
        }
        record(at, f, TriangularSquare(wd.data(), dz.data(), up, u.data()));
        continue;
      }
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
      record(at, f, h);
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
  // From here on the terms are in the sums' order (positions).
  std::vector<long double> g, cz, rInverse;
  if (!SolveScaled(d, c, g, cz, rInverse, fit, run)) return fit;
  const std::vector<long double> diagonal = BackToColumns(c, g, cz, fit);
  fit.WithConstant = c.constant != 0;
  Summarise(d, FitsAndLeverages(d, c, g, cz, rInverse, fit, run), ssm, diagonal, fit);
  return fit;
}

}  // namespace Numerics
