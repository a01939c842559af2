#include "numerics/kde.h"

#include <cmath>
#include <cstddef>

#include "numerics/fft.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/onebased.h"
#include "platform/text.h"

namespace KernelDensityEstimation {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr Integer kLineGrid = 256;
constexpr Integer kCircleGrid = 128;

enum class Kernel { Gaussian, Uniform, Triangle, Epanechnikov, Biweight, Triweight, Cosine };

Kernel KernelByName(const String& name) {
  if (Platform::SameText(name, "Uniform")) return Kernel::Uniform;
  if (Platform::SameText(name, "Triangle")) return Kernel::Triangle;
  if (Platform::SameText(name, "Epanechnikov")) return Kernel::Epanechnikov;
  if (Platform::SameText(name, "Biweight")) return Kernel::Biweight;
  if (Platform::SameText(name, "Triweight")) return Kernel::Triweight;
  if (Platform::SameText(name, "Cosine")) return Kernel::Cosine;
  return Kernel::Gaussian;
}

// The even moment ∫ t^(2k)·K(t) dt of a polynomial kernel, in the units in
// which its support is ±1 (the Epanechnikov kernel's support ±√5 is taken
// out as a scale on u).
double EvenMoment(Kernel kernel, int k) {
  const double a = 2.0 * k + 1.0;
  switch (kernel) {
    case Kernel::Uniform: return 1.0 / a;
    case Kernel::Triangle: return 2.0 / (a * (a + 1.0));
    case Kernel::Epanechnikov: return 3.0 / (a * (a + 2.0));
    case Kernel::Biweight: return 15.0 / (a * (a + 2.0) * (a + 4.0));
    case Kernel::Triweight: return 105.0 / (a * (a + 2.0) * (a + 4.0) * (a + 6.0));
    default: return 0.0;
  }
}

// Σ (−1)^k·μ(2k)·v^(2k)/(2k)!: the transform near 0, where the closed forms
// lose their digits to cancellation (they divide by up to the seventh power
// of u) or divide 0 by 0.
double TransformSeries(Kernel kernel, double v) {
  const double minusSquare = -v * v;
  double power = 1.0;  // (−v²)^k / (2k)!
  double sum = EvenMoment(kernel, 0);
  for (int k = 1; k < 80; ++k) {
    power *= minusSquare / ((2.0 * k - 1.0) * (2.0 * k));
    const double term = power * EvenMoment(kernel, k);
    sum += term;
    if (std::fabs(term) < 1e-18 * std::fabs(sum)) break;
  }
  return sum;
}

double Transform(Kernel kernel, double u) {
  if (std::isnan(u)) return u;
  u = std::fabs(u);
  if (kernel == Kernel::Gaussian) return std::exp(-0.5 * u * u);
  // Every kernel's transform falls to 0 as u grows.
  if (std::isinf(u)) return 0.0;
  constexpr double kSeriesBelow = 2.0;
  switch (kernel) {
    case Kernel::Uniform:
      if (u < kSeriesBelow) return TransformSeries(kernel, u);
      return std::sin(u) / u;
    case Kernel::Triangle:
      if (u < kSeriesBelow) return TransformSeries(kernel, u);
      return (2.0 - 2.0 * std::cos(u)) / (u * u);
    case Kernel::Epanechnikov: {
      const double root5 = std::sqrt(5.0);
      if (root5 * u < kSeriesBelow) return TransformSeries(kernel, root5 * u);
      return 3.0 * (root5 * std::sin(root5 * u) - 5.0 * u * std::cos(root5 * u)) / (25.0 * u * u * u);
    }
    case Kernel::Biweight:
      if (u < kSeriesBelow) return TransformSeries(kernel, u);
      return -15.0 * (3.0 * u * std::cos(u) + (u * u - 3.0) * std::sin(u)) / std::pow(u, 5);
    case Kernel::Triweight:
      if (u < kSeriesBelow) return TransformSeries(kernel, u);
      return 105.0 * (u * (u * u - 15.0) * std::cos(u) + 3.0 * (5.0 - 2.0 * u * u) * std::sin(u)) /
             std::pow(u, 7);
    case Kernel::Cosine: {
      // π²·cos(u)/(π² − 4u²) is 0/0 at u = π/2; with d = π/2 − u it equals
      // π²/(2·(π + 2u))·sin(d)/d, whose limit there is π/4.
      const double d = 0.5 * kPi - u;
      if (std::fabs(d) < 1e-3) {
        const double sinc = d == 0.0 ? 1.0 : std::sin(d) / d;
        return kPi * kPi / (2.0 * (kPi + 2.0 * u)) * sinc;
      }
      return kPi * kPi * std::cos(u) / (kPi * kPi - 4.0 * u * u);
    }
    case Kernel::Gaussian: break;
  }
  return std::exp(-0.5 * u * u);
}

// The kernel's standard deviation at scale h = 1. A polynomial kernel's
// variance is its second moment in the units of its support ±1; the
// Gaussian and Epanechnikov kernels are scaled by their standard deviation.
double SpreadPerScale(Kernel kernel) {
  switch (kernel) {
    case Kernel::Gaussian:
    case Kernel::Epanechnikov: return 1.0;
    case Kernel::Cosine: return std::sqrt(1.0 - 8.0 / (kPi * kPi));
    default: return std::sqrt(EvenMoment(kernel, 1));
  }
}

bool IsPowerOfTwo(Integer n) { return n >= 1 && (n & (n - 1)) == 0; }

bool HasExtent(double lo, double hi) { return std::isfinite(lo) && std::isfinite(hi) && hi > lo; }

// Multiplies the packed spectrum in grid(1..N) by the kernel's transform at
// each frequency (N a power of two, grid holding N values).
void MultiplyByKernel(Kernel kernel, std::vector<double>& grid, Integer N, double h, double W) {
  // A grid without extent cannot be smoothed: leave every frequency as it is.
  const bool smooth = std::isfinite(W) && W > 0.0;
  auto factor = [&](Integer m) {
    if (!smooth) return 1.0;
    return Transform(kernel, h * kTwoPi * static_cast<double>(m) / W);
  };
  for (Integer k = 3; k <= N; k += 2) {
    const double f = factor((k - 1) / 2);
    grid[static_cast<std::size_t>(k)] *= f;
    if (k + 1 <= N) grid[static_cast<std::size_t>(k + 1)] *= f;
  }
  if (N >= 2) grid[2] *= factor(N / 2);
}

// The grid cell at or below x on the periodic grid: j in 0..N − 1 and the
// distances w0 = x_(j+1) − x and w1 = x − x_j. A value outside [lo, hi) is
// first taken round the period into it. False for a value that is not finite.
bool Locate(double x, double lo, double hi, Integer N, double delta, Integer& j, double& w0, double& w1) {
  if (!std::isfinite(x)) return false;
  if (x < lo || x >= hi) {
    const double W = hi - lo;
    x = lo + std::fmod(x - lo, W);
    if (x < lo) x += W;
    if (x >= hi) x = lo;
  }
  j = Platform::FloorToInteger((x - lo) / delta);
  if (j < 0) j = 0;
  if (j > N - 1) j = N - 1;
  w0 = lo + static_cast<double>(j + 1) * delta - x;
  w1 = x - (lo + static_cast<double>(j) * delta);
  return true;
}

// Linear binning of the finite values into cells(0..N) (zeroed here), each
// value carrying total weight 1/(n·Δ) over the n finite values; the share of
// lo is then added to element N.
void BinDensity(const std::vector<double>& values, double lo, double hi, Integer N, std::vector<double>& cells) {
  cells.assign(static_cast<std::size_t>(N) + 1, 0.0);
  const Integer last = Platform::UpperBound(values);
  Integer n = 0;
  for (Integer i = 1; i <= last; ++i) {
    if (std::isfinite(values[static_cast<std::size_t>(i)])) ++n;
  }
  if (n == 0) return;
  const double delta = (hi - lo) / static_cast<double>(N);
  const double scale = static_cast<double>(n) * delta * delta;
  for (Integer i = 1; i <= last; ++i) {
    Integer j = 0;
    double w0 = 0.0;
    double w1 = 0.0;
    if (!Locate(values[static_cast<std::size_t>(i)], lo, hi, N, delta, j, w0, w1)) continue;
    cells[static_cast<std::size_t>(j)] += w0 / scale;
    cells[static_cast<std::size_t>(j + 1)] += w1 / scale;
  }
  cells[static_cast<std::size_t>(N)] += cells[0];
  cells[0] = 0.0;
}

}  // namespace

double KernelEquivalence(const String& kernel) {
  switch (KernelByName(kernel)) {
    case Kernel::Uniform: return 1.74;
    case Kernel::Triangle: return 2.432;
    case Kernel::Epanechnikov: return 2.214;
    case Kernel::Biweight: return 2.623;
    case Kernel::Triweight: return 2.978;
    case Kernel::Cosine: return 2.275;
    case Kernel::Gaussian: break;
  }
  return 1.0;
}

double KernelScale(const String& kernel) { return 1.0 / SpreadPerScale(KernelByName(kernel)); }

String BandwidthText(const String& kernel, double h) {
  return SpreadText(kernel, h * SpreadPerScale(KernelByName(kernel)));
}

String SpreadText(const String& kernel, double sd) {
  const Kernel k = KernelByName(kernel);
  if (k == Kernel::Gaussian) return "Bandwidth = " + StringRoutines::SigFigs(sd, 3);
  // The Epanechnikov kernel's support is ±√5·sd.
  const double halfWidth = k == Kernel::Epanechnikov ? sd * std::sqrt(5.0) : sd / SpreadPerScale(k);
  return "Bandwidth = " + StringRoutines::SigFigs(sd, 3) + " (sd);\nhalf-width " +
         StringRoutines::SigFigs(halfWidth, 3);
}

double KernelTransform(const String& kernel, double u) { return Transform(KernelByName(kernel), u); }

void KDE1D(const String& kernel, const std::vector<double>& spectrum, std::vector<double>& density,
           Integer N, double h, double W) {
  const Integer size = N < 0 ? 0 : N;
  density.assign(static_cast<std::size_t>(size) + 1, 0.0);
  if (!IsPowerOfTwo(N) || static_cast<Integer>(spectrum.size()) < N + 1) return;
  for (Integer k = 1; k <= N; ++k) density[static_cast<std::size_t>(k)] = spectrum[static_cast<std::size_t>(k)];
  MultiplyByKernel(KernelByName(kernel), density, N, h, W);
  Numerics::RealFFT(density, -1);
}

void KDE1Average(const std::vector<double>& levels, const std::vector<char>& counted,
                 const std::vector<double>& values, std::vector<double>& average, double lo, double hi) {
  const Integer N = kLineGrid;
  average.assign(static_cast<std::size_t>(N) + 1, 0.5);
  average[0] = 0.0;
  if (HasExtent(lo, hi)) {
    std::vector<double> weight(static_cast<std::size_t>(N) + 1, 0.0);
    std::vector<double> sum(static_cast<std::size_t>(N) + 1, 0.0);
    const double delta = (hi - lo) / static_cast<double>(N);
    const Integer last = Platform::UpperBound(values);
    for (Integer i = 1; i <= last; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      if (at >= counted.size() || at >= levels.size() || counted[at] == 0) continue;
      Integer j = 0;
      double w0 = 0.0;
      double w1 = 0.0;
      if (!Locate(values[at], lo, hi, N, delta, j, w0, w1)) continue;
      const double level = levels[at];
      weight[static_cast<std::size_t>(j)] += w0;
      weight[static_cast<std::size_t>(j + 1)] += w1;
      sum[static_cast<std::size_t>(j)] += level * w0;
      sum[static_cast<std::size_t>(j + 1)] += level * w1;
    }
    sum[static_cast<std::size_t>(N)] += sum[0];
    weight[static_cast<std::size_t>(N)] += weight[0];
    for (Integer j = 1; j <= N; ++j) {
      const std::size_t at = static_cast<std::size_t>(j);
      if (weight[at] > 0.0) average[at] = sum[at] / weight[at];
    }
  }
  Numerics::RealFFT(average, 1);
}

}  // namespace KernelDensityEstimation

namespace Numerics {

void DensityEstimates(const String& kernel, const std::vector<double>& values, double h, double lo,
                      double hi, std::vector<double>& density) {
  constexpr Integer N = KernelDensityEstimation::kLineGrid;
  if (!KernelDensityEstimation::HasExtent(lo, hi)) {
    density.assign(static_cast<std::size_t>(N) + 1, 0.0);
    return;
  }
  std::vector<double> binned;
  KernelDensityEstimation::BinDensity(values, lo, hi, N, binned);
  RealFFT(binned, 1);
  KernelDensityEstimation::KDE1D(kernel, binned, density, N, h, hi - lo);
}

void DensityEstimatesOriginal(const String& kernel, const std::vector<double>& values, double h,
                              double lo, double hi, std::vector<double>& density) {
  constexpr Integer N = KernelDensityEstimation::kCircleGrid;
  if (!KernelDensityEstimation::HasExtent(lo, hi)) {
    density.assign(static_cast<std::size_t>(N) + 1, 0.0);
    return;
  }
  KernelDensityEstimation::BinDensity(values, lo, hi, N, density);
  RealFFT(density, 1);
  KernelDensityEstimation::MultiplyByKernel(KernelDensityEstimation::KernelByName(kernel), density, N, h,
                                            hi - lo);
  RealFFT(density, -1);
}

}  // namespace Numerics
