#pragma once
// Kernel density estimates on an evenly spaced periodic grid, by linear
// binning and the real Fourier transform.
//
// Grid: N points spanning lo to hi, period W = hi − lo, spacing Δ = W/N;
// element j (1..N) belongs to x_j = lo + j·Δ, so element N lies at hi, which
// is the same point as lo. The smoothing wraps round from one end to the
// other.
//
// Kernels, named without regard to letter case: "Gaussian", "Uniform",
// "Triangle", "Epanechnikov" (the one of variance 1, support ±√5),
// "Biweight", "Triweight" and "Cosine". The bandwidth h is the kernel's scale
// in the units of the data: the standard deviation of "Gaussian" and
// "Epanechnikov", the half-width of the support of the others. A name outside
// the seven smooths as "Gaussian", whose factor it also shares.
//
// Values outside [lo, hi) are taken round the period into it (an angle of
// exactly 2π on the circle is the angle 0); values that are not finite numbers
// are left out, and the estimate is that of the others. A grid with hi ≤ lo
// (or an end that is not finite) has no extent: the estimate is all zeros.
// A bandwidth of 0 leaves the binned grid unsmoothed.

#include <cstddef>
#include <vector>

#include "platform/onebased.h"
#include "platform/types.h"

namespace KernelDensityEstimation {

// The factor a window multiplies its bandwidth by for this kernel, so that
// the kernels smooth about equally at one smoothing setting.
double KernelEquivalence(const String& kernel);

// The kernel's scale h at which its standard deviation is 1: a window that
// smooths with standard deviation sd uses h = KernelScale(kernel)·sd, so one
// chosen bandwidth means one spread for every kernel.
double KernelScale(const String& kernel);

// The label of a density's bandwidth h: "Bandwidth = " and h for the
// Gaussian; for the other kernels, whose scale is not their spread, the
// kernel's standard deviation marked "(sd)" and the half-width of its
// support on a second line, so the number a user reads means one thing
// for every kernel.
String BandwidthText(const String& kernel, double h);
// The same label for the kernel smoothing with standard deviation sd.
String SpreadText(const String& kernel, double sd);

// The kernel's Fourier transform K̂(u) = ∫ K(t)·cos(u·t) dt (1 at u = 0).
double KernelTransform(const String& kernel, double u);

// Smooths a grid of N values (N a power of two) given as its packed forward
// transform in spectrum(1..N): multiplies each frequency by the kernel's
// transform at bandwidth h on a grid of period W and transforms back into
// density(1..N) (resized to upper bound N). spectrum is not changed. A
// spectrum shorter than N, or an N that is not a power of two, gives zeros.
void KDE1D(const String& kernel, const std::vector<double>& spectrum, std::vector<double>& density,
           Integer N, double h, double W);

// The colour level averaged per cell of the 256-point grid and transformed,
// ready for KDE1D (same kernel, N = 256, same h, W = hi − lo). Value i counts
// when counted(i) is nonzero, with the colour level levels(i) of its
// observation; cells without a counted value take the middle level 0.5.
// levels and counted are read in elements 1..n, n the upper bound of values.
// average is resized to upper bound 256.
void KDE1Average(const std::vector<double>& levels, const std::vector<char>& counted,
                 const std::vector<double>& values, std::vector<double>& average, double lo, double hi);

// For values 1..count of an extraction from a data window, value i being
// observation observations(i): levels(i) is the colour level of that
// observation and counted(i) says whether it has a value of continuous
// variable `variable`. An observation number or variable outside the data
// window does not count. DataSet is the data window: Present (flags by
// variable and observation) and ObservationLevel(observation).
template <typename DataSet>
void CountedLevels(const DataSet& data, const std::vector<Integer>& observations, Integer variable, Integer count,
                   std::vector<double>& levels, std::vector<char>& counted) {
  const Integer size = count < 0 ? 0 : count;
  levels.assign(static_cast<std::size_t>(size) + 1, 0.0);
  counted.assign(static_cast<std::size_t>(size) + 1, 0);
  if (variable < 0 || variable > data.Present.Rows()) return;
  for (Integer i = 1; i <= size; ++i) {
    if (static_cast<std::size_t>(i) >= observations.size()) break;
    const Integer r = observations[static_cast<std::size_t>(i)];
    if (r < 1 || r > data.Present.Columns()) continue;
    if (data.Present(variable, r) == 0) continue;
    counted[static_cast<std::size_t>(i)] = 1;
    levels[static_cast<std::size_t>(i)] = data.ObservationLevel(r);
  }
}

// KDE1Average of the values of an extraction from a data window (value i
// being observation observations(i)), counting the observations that have a
// value of continuous variable `variable`.
template <typename DataSet>
void KDE1Average(const DataSet& data, const std::vector<Integer>& observations, Integer variable,
                 const std::vector<double>& values, std::vector<double>& average, double lo, double hi) {
  std::vector<double> levels;
  std::vector<char> counted;
  CountedLevels(data, observations, variable, Platform::UpperBound(values), levels, counted);
  KDE1Average(levels, counted, values, average, lo, hi);
}

}  // namespace KernelDensityEstimation

namespace Numerics {

// The density of values(1..n) estimated on 256 grid points from lo to hi:
// density (resized to upper bound 256) holds in element j the estimate at
// lo + j·(hi − lo)/256, per unit of x. No values give zeros.
void DensityEstimates(const String& kernel, const std::vector<double>& values, double h, double lo,
                      double hi, std::vector<double>& density);

// The same estimate on 128 points, binned in the output array itself; for
// circular data with lo = 0 and hi = 2π.
void DensityEstimatesOriginal(const String& kernel, const std::vector<double>& values, double h,
                              double lo, double hi, std::vector<double>& density);

}  // namespace Numerics
