/*
 * Transforms complex and real data in place, in arrays whose element 0 is not used. Fourier1 puts
 * the complex points into bit-reversed order and then merges ever longer sub-transforms. RealFFT
 * treats n real values as n/2 complex points: going forward it calls Fourier1 and then separates
 * the spectrum, going back it undoes the separation, calls Fourier1 and scales. The shift helpers
 * supply lengths and strides.
 */
#include "numerics/fft.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/onebased.h"

namespace Numerics {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

bool IsPowerOfTwo(Integer n) { return n >= 1 && (n & (n - 1)) == 0; }

}  // namespace

Integer BitwiseShiftRight(Integer a, Integer count) {
  if (count <= 0) return a;
  if (count >= 63) return 0;
  // Integer division truncates toward zero, and repeated truncated halving
  // equals one truncated division by 2^count.
  return a / (Integer{1} << count);
}

Integer BitwiseShiftLeft(Integer a, Integer count) {
  // Negating after the cast to unsigned also gives the magnitude of the most negative value, where
  // a signed negation would overflow.
  std::uint64_t magnitude = a < 0 ? 0 - static_cast<std::uint64_t>(a) : static_cast<std::uint64_t>(a);
  if (count <= 0) return static_cast<Integer>(magnitude);
  if (count >= 64) return 0;
  return static_cast<Integer>(magnitude << count);
}

void Fourier1(std::vector<double>& data, Integer nn, Integer isign) {
  if (!IsPowerOfTwo(nn)) return;
  const Integer n = BitwiseShiftLeft(nn, 1);
  if (static_cast<Integer>(data.size()) < n + 1) return;
  double* d = data.data();

  // Bit reversal of the point order.
  Integer j = 1;
  for (Integer i = 1; i < n; i += 2) {
    if (j > i) {
      std::swap(d[j], d[i]);
      std::swap(d[j + 1], d[i + 1]);
    }
    // Adds one to the reversed counter: set bits are cleared from the top down, then the next one
    // is set. With nn = 8, j runs through 1, 9, 5, 13, 3, 11, 7, 15.
    Integer m = nn;
    while (m >= 2 && j > m) {
      j -= m;
      m = BitwiseShiftRight(m, 1);
    }
    j += m;
  }

  // Danielson-Lanczos butterflies, twiddle factors by recurrence.
  Integer mmax = 2;
  while (mmax < n) {
    const Integer istep = BitwiseShiftLeft(mmax, 1);
    const double theta = static_cast<double>(isign) * (kTwoPi / static_cast<double>(mmax));
    double wtemp = std::sin(0.5 * theta);
    // This is cos(theta) - 1 by the half-angle formula, which keeps its digits for small angles.
    const double wpr = -2.0 * wtemp * wtemp;
    const double wpi = std::sin(theta);
    double wr = 1.0;
    double wi = 0.0;
    for (Integer m = 1; m < mmax; m += 2) {
      for (Integer i = m; i <= n; i += istep) {
        const Integer k = i + mmax;
        const double tempr = d[k] * wr - d[k + 1] * wi;
        const double tempi = d[k + 1] * wr + d[k] * wi;
        d[k] = d[i] - tempr;
        d[k + 1] = d[i + 1] - tempi;
        d[i] += tempr;
        d[i + 1] += tempi;
      }
      wtemp = wr;
      wr = wr * wpr - wi * wpi + wr;
      wi = wi * wpr + wtemp * wpi + wi;
    }
    mmax = istep;
  }
}

void RealFFT(std::vector<double>& data, Integer isign) {
  const Integer last = Platform::UpperBound(data);
  // One value is its own transform in both directions (F(0) = x(1)); there is
  // no highest-frequency element to fill.
  if (last < 2) return;
  if (!IsPowerOfTwo(last)) {
    Integer length = 1;
    while (length < last) length <<= 1;
    data.resize(static_cast<std::size_t>(length) + 1, 0.0);
  }

  const Integer n = static_cast<Integer>(data.size()) - 1;
  const Integer half = BitwiseShiftRight(n, 1);
  double theta = kPi / static_cast<double>(half);
  double c2;
  const double c1 = 0.5;
  if (isign == 1) {
    Fourier1(data, half, 1);
    c2 = -0.5;
  } else {
    theta = -theta;
    c2 = 0.5;
  }
  double* d = data.data();

  double wtemp = std::sin(0.5 * theta);
  const double wpr = -2.0 * wtemp * wtemp;
  const double wpi = std::sin(theta);
  double wr = 1.0 + wpr;
  double wi = wpi;
  const Integer quarter = BitwiseShiftRight(n, 2);
  // Pairs a frequency with its mirror: for n = 8, elements 3 and 4 go with 7 and 8, while 5 and 6
  // are their own mirror and stay as they are.
  for (Integer i = 2; i <= quarter; ++i) {
    const Integer i1 = 2 * i - 1;
    const Integer i2 = i1 + 1;
    const Integer i3 = n + 3 - 2 * i;
    const Integer i4 = i3 + 1;
    const double h1r = c1 * (d[i1] + d[i3]);
    const double h1i = c1 * (d[i2] - d[i4]);
    const double h2r = -c2 * (d[i2] + d[i4]);
    const double h2i = c2 * (d[i1] - d[i3]);
    d[i1] = h1r + wr * h2r - wi * h2i;
    d[i2] = h1i + wr * h2i + wi * h2r;
    d[i3] = h1r - wr * h2r + wi * h2i;
    d[i4] = -h1i + wr * h2i + wi * h2r;
    wtemp = wr;
    wr = wr * wpr - wi * wpi + wr;
    wi = wi * wpr + wtemp * wpi + wi;
  }

  // The first complex point packs two real results. For the values 3 and 1 the forward step gives
  // 4 and 2, and the backward one gives 3 and 1 again.
  const double h1r = d[1];
  if (isign == 1) {
    d[1] = h1r + d[2];
    d[2] = h1r - d[2];
    return;
  }
  d[1] = 0.5 * (h1r + d[2]);
  d[2] = 0.5 * (h1r - d[2]);
  Fourier1(data, half, -1);
  // Transforming n/2 points there and back without scaling multiplies them by n/2.
  const double scale = 2.0 / static_cast<double>(n);
  for (Integer i = 1; i <= n; ++i) data[static_cast<std::size_t>(i)] *= scale;
}

}  // namespace Numerics
