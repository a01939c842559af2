// The exponential of a square matrix, exp(t·A).
//
// Diagonalisation fails as soon as two rates are equal (the eigenvector matrix
// is then singular) and loses digits when they are merely close, and the
// lifetime models' optimiser reaches such rates. The exponential is therefore
// computed by scaling and squaring with a diagonal Pade approximant, degree
// chosen by the norm of t·A (Higham, "The scaling and squaring method for the
// matrix exponential revisited", 2005), which is valid for every A.

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "numerics/matrix.h"
#include "platform/checked.h"

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
constexpr Double kEpsilon = std::numeric_limits<Double>::epsilon();

// Dense n × n matrices, 0-based, row by row.
using Dense = std::vector<Double>;

Dense Identity(std::size_t n) {
  Dense m(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) m[i * n + i] = 1;
  return m;
}

Dense Multiply(const Dense& x, const Dense& y, std::size_t n) {
  Dense r(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) {
      const Double xik = x[i * n + k];
      if (xik == 0) continue;
      for (std::size_t j = 0; j < n; ++j) r[i * n + j] += xik * y[k * n + j];
    }
  return r;
}

// Σ c_k · terms_k.
Dense Combine(const std::vector<std::pair<Double, const Dense*>>& terms, std::size_t n) {
  Dense r(n * n, 0.0);
  for (const auto& [c, m] : terms)
    for (std::size_t i = 0; i < n * n; ++i) r[i] += c * (*m)[i];
  return r;
}

Double OneNorm(const Dense& m, std::size_t n) {
  Double best = 0;
  for (std::size_t j = 0; j < n; ++j) {
    Double s = 0;
    for (std::size_t i = 0; i < n; ++i) s += std::fabs(m[i * n + j]);
    if (!(s <= best)) best = s;  // a NaN column wins, so it is seen
  }
  return best;
}

// Solves p · X = q by elimination with partial pivoting; q becomes X.
void SolveInPlace(Dense p, Dense& q, std::size_t n) {
  for (std::size_t j = 0; j < n; ++j) {
    std::size_t pivot = j;
    for (std::size_t i = j + 1; i < n; ++i)
      if (std::fabs(p[i * n + j]) > std::fabs(p[pivot * n + j])) pivot = i;
    if (pivot != j)
      for (std::size_t c = 0; c < n; ++c) {
        std::swap(p[pivot * n + c], p[j * n + c]);
        std::swap(q[pivot * n + c], q[j * n + c]);
      }
    const Double d = p[j * n + j];
    for (std::size_t i = j + 1; i < n; ++i) {
      const Double f = p[i * n + j] / d;
      if (f == 0) continue;
      for (std::size_t c = j; c < n; ++c) p[i * n + c] -= f * p[j * n + c];
      for (std::size_t c = 0; c < n; ++c) q[i * n + c] -= f * q[j * n + c];
    }
  }
  for (std::size_t jj = n; jj-- > 0;) {
    const Double d = p[jj * n + jj];
    for (std::size_t c = 0; c < n; ++c) {
      Double s = q[jj * n + c];
      for (std::size_t k = jj + 1; k < n; ++k) s -= p[jj * n + k] * q[k * n + c];
      q[jj * n + c] = s / d;
    }
  }
}

Dense ExpOf(Dense a, std::size_t n) {
  const Double norm = OneNorm(a, n);
  if (!std::isfinite(norm)) return Dense(n * n, kNaN);

  // The largest norm for which each degree reaches double precision.
  static constexpr Double kTheta3 = 1.495585217958292e-2;
  static constexpr Double kTheta5 = 2.539398330063230e-1;
  static constexpr Double kTheta7 = 9.504178996162932e-1;
  static constexpr Double kTheta9 = 2.097847961257068e0;
  static constexpr Double kTheta13 = 5.371920351148152e0;
  const Dense identity = Identity(n);

  auto pade = [&](const std::vector<Double>& b, const Dense& x) {
    // U = x · Σ b_odd x^(k-1), V = Σ b_even x^k, for degree 3, 5, 7 or 9.
    const Dense x2 = Multiply(x, x, n);
    std::vector<Dense> powers{identity, x2};
    for (std::size_t k = 4; k < b.size(); k += 2) powers.push_back(Multiply(powers.back(), x2, n));
    std::vector<std::pair<Double, const Dense*>> odd, even;
    for (std::size_t k = 0; k < powers.size(); ++k) {
      even.emplace_back(b[2 * k], &powers[k]);
      odd.emplace_back(b[2 * k + 1], &powers[k]);
    }
    return std::pair{Multiply(x, Combine(odd, n), n), Combine(even, n)};
  };

  Dense u, v;
  int squarings = 0;
  if (norm <= kTheta9) {
    static const std::vector<Double> b3{120, 60, 12, 1};
    static const std::vector<Double> b5{30240, 15120, 3360, 420, 30, 1};
    static const std::vector<Double> b7{17297280, 8648640, 1995840, 277200, 25200, 1512, 56, 1};
    static const std::vector<Double> b9{17643225600., 8821612800., 2075673600., 302702400.,
                                        30270240.,    2162160.,    110880.,     3960.,
                                        90.,          1.};
    const std::vector<Double>& b = norm <= kTheta3   ? b3
                                   : norm <= kTheta5 ? b5
                                   : norm <= kTheta7 ? b7
                                                     : b9;
    std::tie(u, v) = pade(b, a);
  } else {
    squarings = Platform::TruncToInt(std::max(0.0, std::ceil(std::log2(norm / kTheta13))));
    const Double factor = std::ldexp(1.0, -squarings);
    for (Double& x : a) x *= factor;
    static constexpr Double b[] = {64764752532480000.,
                                   32382376266240000.,
                                   7771770303897600.,
                                   1187353796428800.,
                                   129060195264000.,
                                   10559470521600.,
                                   670442572800.,
                                   33522128640.,
                                   1323241920.,
                                   40840800.,
                                   960960.,
                                   16380.,
                                   182.,
                                   1.};
    const Dense a2 = Multiply(a, a, n);
    const Dense a4 = Multiply(a2, a2, n);
    const Dense a6 = Multiply(a4, a2, n);
    const Dense inner_u = Combine({{b[13], &a6}, {b[11], &a4}, {b[9], &a2}}, n);
    const Dense outer_u = Combine({{b[7], &a6}, {b[5], &a4}, {b[3], &a2}, {b[1], &identity}}, n);
    Dense sum_u = Multiply(a6, inner_u, n);
    for (std::size_t i = 0; i < n * n; ++i) sum_u[i] += outer_u[i];
    u = Multiply(a, sum_u, n);
    const Dense inner_v = Combine({{b[12], &a6}, {b[10], &a4}, {b[8], &a2}}, n);
    const Dense outer_v = Combine({{b[6], &a6}, {b[4], &a4}, {b[2], &a2}, {b[0], &identity}}, n);
    v = Multiply(a6, inner_v, n);
    for (std::size_t i = 0; i < n * n; ++i) v[i] += outer_v[i];
  }

  // exp(a) ≈ (V − U)⁻¹ (V + U).
  Dense p(n * n), q(n * n);
  for (std::size_t i = 0; i < n * n; ++i) {
    p[i] = v[i] - u[i];
    q[i] = v[i] + u[i];
  }
  SolveInPlace(std::move(p), q, n);
  for (int s = 0; s < squarings; ++s) q = Multiply(q, q, n);
  return q;
}

}  // namespace

void Matrix::EigenvectorsUpperTriangular() {
  const Integer n = Rows;
  generator_ = Cell;
  prepared_ = true;
  Eigen.Resize(n, n);
  Eigenvalue.resize(static_cast<std::size_t>(n + 1), 0.0);
  if (Rows != Columns) {
    Eigen.Fill(kNaN);
    for (Integer i = 1; i <= n; ++i) Eigenvalue[i] = kNaN;
    Invert();  // not square: NaN
    return;
  }
  const Grid<Double>& a = generator_;
  std::vector<Double> v(static_cast<std::size_t>(n + 1));
  for (Integer i = 1; i <= n; ++i) {
    const Double lambda = a(i, i);
    Eigenvalue[i] = lambda;
    // Back substitution in (A − λI)·v = 0 with v(i) = 1 and v(j) = 0 below i.
    std::fill(v.begin(), v.end(), 0.0);
    v[i] = 1;
    Integer sameAs = 0;
    for (Integer k = i - 1; k >= 1; --k) {
      Double sum = 0;
      Double size = 0;
      for (Integer j = k + 1; j <= i; ++j) {
        sum += a(k, j) * v[j];
        size += std::fabs(a(k, j) * v[j]);
      }
      const Double gap = a(k, k) - lambda;
      if (std::fabs(gap) > 64 * kEpsilon * std::max(std::fabs(a(k, k)), std::fabs(lambda))) {
        v[k] = -sum / gap;
      } else if (std::fabs(sum) <= 64 * kEpsilon * size) {
        v[k] = 0;  // an equal rate without coupling: a vector of its own
      } else {
        sameAs = k;  // defective: only the vector of the earlier equal rate
        break;
      }
    }
    if (sameAs != 0) {
      for (Integer j = 1; j <= n; ++j) Eigen(j, i) = Eigen(j, sameAs);
      continue;
    }
    Double length = 0;
    for (Integer j = 1; j <= n; ++j) length += v[j] * v[j];
    length = std::sqrt(length);
    for (Integer j = 1; j <= n; ++j) Eigen(j, i) = v[j] / length;
  }
  for (Integer i = 1; i <= n; ++i)
    for (Integer j = 1; j <= n; ++j) Cell(i, j) = Eigen(i, j);
  Invert();
}

Matrix Matrix::Exponential(Double t) {
  Matrix result(Rows, Columns);
  const Grid<Double>& a = prepared_ ? generator_ : Cell;
  if (Rows != Columns || a.Rows() < Rows || a.Columns() < Columns) {
    for (Integer i = 1; i <= Rows; ++i)
      for (Integer j = 1; j <= Columns; ++j) result.Cell(i, j) = kNaN;
    return result;
  }
  const std::size_t n = static_cast<std::size_t>(Rows);
  Dense ta(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      ta[i * n + j] = t * a(static_cast<Integer>(i + 1), static_cast<Integer>(j + 1));
  const Dense e = ExpOf(std::move(ta), n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      result.Cell(static_cast<Integer>(i + 1), static_cast<Integer>(j + 1)) = e[i * n + j];
  return result;
}
