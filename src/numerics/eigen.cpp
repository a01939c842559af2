// Eigenvalues and eigenvectors of a symmetric matrix by cyclic Jacobi
// rotations.
//
// The rotations are accumulated into the eigenvector matrix, so the vectors
// are orthonormal also for a repeated eigenvalue and for nearly singular
// matrices; each rotation touches only its two rows and columns. Jacobi works
// out both halves at once and keeps them with a copy of the matrix it
// decomposed; Eigenvector and Eigenmatrix hand out those vectors, and decompose
// again only when Cell has changed since.

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "numerics/matrix.h"
#include "platform/onebased.h"

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();
constexpr Double kEpsilon = std::numeric_limits<Double>::epsilon();
// Jacobi converges quadratically; a well-behaved matrix needs well under 20
// sweeps. The cap only guards against rounding that never settles.
constexpr int kMaxSweeps = 100;
// An eigenvalue within this many n·eps of the largest magnitude is what the
// rotations' rounding leaves of a zero (their error is a few eps of the
// largest eigenvalue), and is reported as 0. A small eigenvalue above that
// is real: the Hilbert matrix of order 8 has 1.1e-10 next to 1.7.
constexpr Double kZeroEigenvalue = 4;
// Eigenvector takes the eigenvalues within this much of lambda, relative to
// the largest, as copies of it.
constexpr Double kSameEigenvalue = 1e-6;
// A component below this in a unit vector does not decide its sign.
constexpr Double kSignComponent = 1e-8;

bool SameValue(Double a, Double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Applies the rotation to the pair (x, y).
inline void Rotate(Double& x, Double& y, Double s, Double tau) {
  const Double g = x;
  const Double h = y;
  x = g - s * (h + g * tau);
  y = h + s * (g - h * tau);
}

}  // namespace

Boolean Matrix::DecompositionIsCurrent() const {
  const Decomposition& d = decomposition_;
  if (!d.valid || d.source.Rows() != Rows || d.source.Columns() != Columns) return false;
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Columns; ++j)
      if (!SameValue(d.source(i, j), Cell(i, j))) return false;
  return true;
}

void Matrix::Decompose() {
  if (DecompositionIsCurrent()) return;
  Decomposition& d = decomposition_;
  const Integer n = Rows;
  d.source.Resize(Rows, Columns);
  for (Integer i = 1; i <= Rows; ++i)
    for (Integer j = 1; j <= Columns; ++j) d.source(i, j) = Cell(i, j);
  d.values.assign(static_cast<std::size_t>(n + 1), 0.0);
  d.vectors.Resize(n, n);
  d.handedOut.assign(static_cast<std::size_t>(n + 1), 0);
  d.scale = 0;
  d.valid = true;

  // The symmetric matrix of the upper triangle.
  Grid<Double> a(n, n);
  bool finite = Rows == Columns;
  Double largest = 0;
  for (Integer i = 1; i <= n && finite; ++i)
    for (Integer j = i; j <= n; ++j) {
      const Double x = Cell(i, j);
      if (!std::isfinite(x)) {
        finite = false;
        break;
      }
      a(i, j) = x;
      a(j, i) = x;
      largest = std::max(largest, std::fabs(x));
    }
  if (!finite) {
    for (Integer i = 1; i <= n; ++i) {
      d.values[i] = kNaN;
      for (Integer j = 1; j <= n; ++j) d.vectors(i, j) = kNaN;
    }
    d.scale = kNaN;
    return;
  }

  Grid<Double>& v = d.vectors;
  for (Integer i = 1; i <= n; ++i) v(i, i) = 1;

  if (largest > 0) {
    // Norms are taken of the matrix divided by its largest entry, so squares
    // neither overflow nor underflow.
    Double norm = 0;
    for (Integer i = 1; i <= n; ++i)
      for (Integer j = 1; j <= n; ++j) norm += (a(i, j) / largest) * (a(i, j) / largest);
    norm = std::sqrt(norm);

    std::vector<Double> diagonal(static_cast<std::size_t>(n + 1));
    std::vector<Double> change(static_cast<std::size_t>(n + 1), 0.0);
    for (Integer i = 1; i <= n; ++i) diagonal[i] = a(i, i);
    const Double nn = static_cast<Double>(n) * static_cast<Double>(n);

    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
      Double off = 0;
      Double sum = 0;
      for (Integer p = 1; p < n; ++p)
        for (Integer q = p + 1; q <= n; ++q) {
          const Double x = a(p, q) / largest;
          off += 2 * x * x;
          sum += std::fabs(a(p, q));
        }
      // Relative stop: the off-diagonal part is at rounding level for the
      // size of the matrix.
      if (sum == 0 || std::sqrt(off) <= kEpsilon * norm) break;
      // In the first sweeps only the larger elements are worth a rotation.
      const Double threshold = sweep < 4 ? 0.2 * sum / nn : 0;
      for (Integer p = 1; p < n; ++p)
        for (Integer q = p + 1; q <= n; ++q) {
          const Double apq = a(p, q);
          const Double g = 100 * std::fabs(apq);
          if (sweep > 4 && std::fabs(diagonal[p]) + g == std::fabs(diagonal[p]) &&
              std::fabs(diagonal[q]) + g == std::fabs(diagonal[q])) {
            a(p, q) = 0;  // negligible next to both diagonal elements
            continue;
          }
          if (!(std::fabs(apq) > threshold)) continue;
          Double h = diagonal[q] - diagonal[p];
          Double t;
          if (std::fabs(h) + g == std::fabs(h)) {
            t = apq / h;
          } else {
            const Double theta = 0.5 * h / apq;
            t = 1 / (std::fabs(theta) + std::sqrt(1 + theta * theta));
            if (theta < 0) t = -t;
          }
          const Double c = 1 / std::sqrt(1 + t * t);
          const Double s = t * c;
          const Double tau = s / (1 + c);
          h = t * apq;
          change[p] -= h;
          change[q] += h;
          diagonal[p] -= h;
          diagonal[q] += h;
          a(p, q) = 0;
          // Only rows and columns p and q change; the upper triangle is kept.
          for (Integer j = 1; j < p; ++j) Rotate(a(j, p), a(j, q), s, tau);
          for (Integer j = p + 1; j < q; ++j) Rotate(a(p, j), a(j, q), s, tau);
          for (Integer j = q + 1; j <= n; ++j) Rotate(a(p, j), a(q, j), s, tau);
          for (Integer j = 1; j <= n; ++j) Rotate(v(j, p), v(j, q), s, tau);
        }
      // The diagonal is refreshed from the accumulated changes once a sweep,
      // which keeps the rounding of many small updates out of it.
      for (Integer i = 1; i <= n; ++i) {
        a(i, i) += change[i];
        diagonal[i] = a(i, i);
        change[i] = 0;
      }
    }
  }

  std::vector<Double> values(static_cast<std::size_t>(n + 1), 0.0);
  Double scale = 0;
  for (Integer i = 1; i <= n; ++i) {
    values[i] = a(i, i);
    scale = std::max(scale, std::fabs(values[i]));
  }
  const Double zero = kZeroEigenvalue * static_cast<Double>(n) * kEpsilon * scale;
  for (Integer i = 1; i <= n; ++i)
    if (std::fabs(values[i]) < zero) values[i] = 0;

  // Largest first; equal values keep their order.
  std::vector<Integer> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), Integer{1});
  std::stable_sort(order.begin(), order.end(),
                   [&](Integer x, Integer y) { return values[x] > values[y]; });
  Grid<Double> sorted(n, n);
  for (Integer k = 1; k <= n; ++k) {
    const Integer from = order[k - 1];
    d.values[k] = values[from];
    // Sign: the last component that is not negligible is positive.
    Double sign = 1;
    for (Integer i = n; i >= 1; --i)
      if (std::fabs(v(i, from)) > kSignComponent) {
        sign = v(i, from) < 0 ? -1 : 1;
        break;
      }
    for (Integer i = 1; i <= n; ++i) sorted(i, k) = sign * v(i, from);
  }
  d.vectors = std::move(sorted);
  d.scale = scale;
}

void Matrix::Jacobi(std::vector<Double>& eigenvalues) {
  Decompose();
  std::fill(decomposition_.handedOut.begin(), decomposition_.handedOut.end(), 0);
  eigenvalues.resize(static_cast<std::size_t>(Rows + 1), 0.0);
  for (Integer i = 1; i <= Rows; ++i) eigenvalues[i] = decomposition_.values[i];
}

void Matrix::Eigenvector(Double lambda, std::vector<Double>& v) {
  Decompose();
  Decomposition& d = decomposition_;
  const Integer n = Rows;
  v.resize(static_cast<std::size_t>(n + 1), 0.0);

  // The eigenvalues within the tolerance of lambda; among them the nearest one
  // whose vector has not been handed out yet, so that the copies of a repeated
  // eigenvalue get their own orthonormal vectors in turn.
  const Double tolerance = kSameEigenvalue * d.scale;
  Integer best = 0;
  Integer bestUsed = 0;
  for (Integer k = 1; k <= n; ++k) {
    const Double distance = std::fabs(d.values[k] - lambda);
    if (!(distance <= tolerance)) continue;
    Integer& slot = d.handedOut[k] ? bestUsed : best;
    if (slot == 0 || distance < std::fabs(d.values[slot] - lambda)) slot = k;
  }
  if (best == 0 && bestUsed != 0) {
    // Every vector of this eigenvalue has been given: start over.
    for (Integer k = 1; k <= n; ++k)
      if (std::fabs(d.values[k] - lambda) <= tolerance) d.handedOut[k] = 0;
    best = bestUsed;
  }
  if (best == 0) {
    for (Integer i = 1; i <= n; ++i) v[i] = kNaN;  // lambda is no eigenvalue
    return;
  }
  d.handedOut[best] = 1;
  for (Integer i = 1; i <= n; ++i) v[i] = d.vectors(i, best);
}

Matrix Matrix::Eigenmatrix(const std::vector<Double>& eigenvalues) {
  Decompose();
  std::fill(decomposition_.handedOut.begin(), decomposition_.handedOut.end(), 0);
  const Integer m = Platform::UpperBound(eigenvalues);
  Matrix result(Rows, m);
  std::vector<Double> v;
  for (Integer i = 1; i <= m; ++i) {
    Eigenvector(eigenvalues[i], v);
    for (Integer j = 1; j <= Rows; ++j) result.Cell(j, i) = v[j];
  }
  return result;
}
