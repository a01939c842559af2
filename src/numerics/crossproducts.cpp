#include "numerics/crossproducts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The error-free steps below are exact only as written: a multiply and an
// add fused into one rounding would break them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("fp-contract=off")
#endif
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

// The products run on the widest vectors the processor has; the
// operations, and so the digits, are the same on every path.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define PARVEX_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PARVEX_VECTOR_CLONES
#endif

namespace Numerics {

namespace {

// 2^27 + 1: splits a double into two halves whose products are exact.
constexpr double kSplitter = 134217729.0;

struct Split {
  double high, low;
};

Split Halves(double a) {
  const double t = kSplitter * a;
  const double high = t - (t - a);
  return {high, a - high};
}

// s + e = a + b exactly.
DoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// s + e = a + b exactly, for |a| >= |b|.
DoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// p + e = a * b exactly.
DoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  const Split x = Halves(a), y = Halves(b);
  return {p, x.low * y.low - (((p - x.high * y.high) - x.low * y.high) - x.high * y.low)};
}

// A row of values hi + lo with the halves of hi, for the products.
struct Row {
  const double *hi, *lo, *high, *low;
};

typedef double Lanes __attribute__((vector_size(4 * sizeof(double))));
constexpr std::size_t kLanes = 4;

// S + L (by rows of `stride`) += a_i b_j for first <= i < last and j from i
// (rounded down to the lanes) to the stride, over `rows` rows of a and b
// (each of `stride` values). Each product's error and each addition's
// error go to L exactly; L takes the products of the lo parts rounded,
// which are smaller by the digits of a double.
PARVEX_VECTOR_CLONES
void AddProducts(double* sums, double* errors, std::size_t stride, std::size_t first, std::size_t last, const Row& a,
                 const Row& b, std::size_t rows) {
  for (std::size_t i = first; i < last; ++i) {
    double* s = sums + i * stride;
    double* l = errors + i * stride;
    for (std::size_t r = 0; r < rows; ++r) {
      const std::size_t at = r * stride;
      const double ah = a.hi[at + i], al = a.lo[at + i];
      if (ah == 0 && al == 0) continue;
      const double a1 = a.high[at + i], a2 = a.low[at + i];
      for (std::size_t j = i - i % kLanes; j < stride; j += kLanes) {
        Lanes bh, bl, b1, b2, sv, lv;
        std::memcpy(&bh, b.hi + at + j, sizeof bh);
        std::memcpy(&bl, b.lo + at + j, sizeof bl);
        std::memcpy(&b1, b.high + at + j, sizeof b1);
        std::memcpy(&b2, b.low + at + j, sizeof b2);
        std::memcpy(&sv, s + j, sizeof sv);
        std::memcpy(&lv, l + j, sizeof lv);
        const Lanes p = ah * bh;
        const Lanes e = a2 * b2 - (((p - a1 * b1) - a2 * b1) - a1 * b2);
        const Lanes sum = sv + p;
        const Lanes back = sum - sv;
        const Lanes lost = (sv - (sum - back)) + (p - back);
        lv += (lost + e) + (ah * bl + al * bh);
        std::memcpy(s + j, &sum, sizeof sum);
        std::memcpy(l + j, &lv, sizeof lv);
      }
    }
  }
}

// The halves of every value of n.
void SplitAll(const double* values, std::size_t n, double* high, double* low) {
  for (std::size_t k = 0; k < n; ++k) {
    const Split h = Halves(values[k]);
    high[k] = h.high;
    low[k] = h.low;
  }
}

}  // namespace

DoubleDouble Exact(long double v) {
  const double hi = static_cast<double>(v);
  return {hi, static_cast<double>(v - hi)};
}

long double Rounded(DoubleDouble v) { return static_cast<long double>(v.hi) + v.lo; }

DoubleDouble Add(DoubleDouble a, DoubleDouble b) {
  DoubleDouble s = TwoSum(a.hi, b.hi);
  const DoubleDouble t = TwoSum(a.lo, b.lo);
  s = FastTwoSum(s.hi, s.lo + t.hi);
  return FastTwoSum(s.hi, s.lo + t.lo);
}

DoubleDouble Multiply(DoubleDouble a, DoubleDouble b) {
  const DoubleDouble p = TwoProduct(a.hi, b.hi);
  return FastTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DoubleDouble Divide(DoubleDouble a, DoubleDouble b) {
  const double q1 = a.hi / b.hi;
  DoubleDouble r = Add(a, Negate(Multiply({q1, 0}, b)));
  const double q2 = r.hi / b.hi;
  r = Add(r, Negate(Multiply({q2, 0}, b)));
  const double q3 = r.hi / b.hi;
  return Add(FastTwoSum(q1, q2), {q3, 0});
}

DoubleDouble SquareRoot(DoubleDouble a) {
  if (!(a.hi > 0)) return {0, 0};
  const double x = std::sqrt(a.hi);
  const DoubleDouble square = TwoProduct(x, x);
  return FastTwoSum(x, ((a.hi - square.hi) - square.lo + a.lo) / (2 * x));
}

PARVEX_VECTOR_CLONES
double TriangularSquare(const double* w, const double* z, std::size_t n, double* work) {
  std::fill(work, work + n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double v = z[i];
    const double* row = w + i * n;
    for (std::size_t j = i; j < n; ++j) work[j] += v * row[j];
  }
  double h = 0;
  for (std::size_t j = 0; j < n; ++j) h += work[j] * work[j];
  return h;
}

CrossProducts::CrossProducts(std::size_t columns)
    : columns_(columns),
      stride_((columns + kLanes - 1) / kLanes * kLanes),
      hi_(columns_ * stride_, 0.0),
      lo_(columns_ * stride_, 0.0) {}

void CrossProducts::AddRows(const double* hi, const double* lo, std::size_t rows) {
  // A block of rows at a time, their halves split once.
  constexpr std::size_t kBlock = 16;
  std::vector<double> high(kBlock * stride_), low(kBlock * stride_);
  for (std::size_t r = 0; r < rows; r += kBlock) {
    const std::size_t count = std::min(kBlock, rows - r);
    const double* h = hi + r * stride_;
    SplitAll(h, count * stride_, high.data(), low.data());
    const Row row{h, lo + r * stride_, high.data(), low.data()};
    AddProducts(hi_.data(), lo_.data(), stride_, 0, columns_, row, row, count);
  }
}

void CrossProducts::AddSparseRow(const std::size_t* at, const double* hi, const double* lo, std::size_t count) {
  for (std::size_t p = 0; p < count; ++p) {
    if (hi[p] == 0 && lo[p] == 0) continue;
    for (std::size_t q = p; q < count; ++q) {
      const std::size_t cell = at[p] * stride_ + at[q];
      const DoubleDouble product = TwoProduct(hi[p], hi[q]);
      const DoubleDouble sum = TwoSum(hi_[cell], product.hi);
      hi_[cell] = sum.hi;
      lo_[cell] += (sum.lo + product.lo) + (hi[p] * lo[q] + lo[p] * hi[q]);
    }
  }
}

void CrossProducts::Merge(const CrossProducts& other) {
  for (std::size_t i = 0; i < columns_; ++i)
    for (std::size_t j = i; j < columns_; ++j) {
      const std::size_t cell = i * stride_ + j;
      const DoubleDouble sum = TwoSum(hi_[cell], other.hi_[cell]);
      hi_[cell] = sum.hi;
      lo_[cell] += sum.lo + other.lo_[cell];
    }
}

DoubleDouble CrossProducts::At(std::size_t i, std::size_t j) const {
  const std::size_t cell = i <= j ? i * stride_ + j : j * stride_ + i;
  return TwoSum(hi_[cell], lo_[cell]);
}

void CrossProducts::Set(std::size_t i, std::size_t j, DoubleDouble v) {
  hi_[i * stride_ + j] = v.hi;
  lo_[i * stride_ + j] = v.lo;
}

CholeskyFactor::CholeskyFactor(CrossProducts a) : Size(a.columns_), R(Size * Size) {
  const std::size_t stride = a.stride_;
  // Row k of R and its negative, with their halves, for the update of the
  // rows below it: A_ij -= r_ki r_kj.
  std::vector<double> hi(stride), lo(stride), high(stride), low(stride);
  std::vector<double> minusHi(stride), minusLo(stride), minusHigh(stride), minusLow(stride);
  for (std::size_t k = 0; k < Size; ++k) {
    const DoubleDouble pivot = a.At(k, k);
    if (!(pivot.hi > 0) || !std::isfinite(pivot.hi)) break;
    const DoubleDouble diagonal = SquareRoot(pivot);
    R[k * Size + k] = diagonal;
    std::fill(hi.begin(), hi.end(), 0.0);
    std::fill(lo.begin(), lo.end(), 0.0);
    for (std::size_t j = k + 1; j < Size; ++j) {
      const DoubleDouble v = Divide(a.At(k, j), diagonal);
      R[k * Size + j] = v;
      hi[j] = v.hi;
      lo[j] = v.lo;
    }
    SplitAll(hi.data(), stride, high.data(), low.data());
    for (std::size_t j = 0; j < stride; ++j) {
      minusHi[j] = -hi[j];
      minusLo[j] = -lo[j];
      minusHigh[j] = -high[j];
      minusLow[j] = -low[j];
    }
    const Row row{hi.data(), lo.data(), high.data(), low.data()};
    const Row minus{minusHi.data(), minusLo.data(), minusHigh.data(), minusLow.data()};
    AddProducts(a.hi_.data(), a.lo_.data(), stride, k + 1, Size, row, minus, 1);
    Rank = k + 1;
  }
}

}  // namespace Numerics
