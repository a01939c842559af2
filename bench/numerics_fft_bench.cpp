/*
 * Times a real Fourier transform of 2^20 values and a kernel density estimate of a million values.
 * Both inputs are computed sine series, so each run sees the same data, and both start at index 1
 * after a placeholder.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numerics/fft.h"
#include "numerics/kde.h"

namespace {

void BM_RealFFT(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<double> values(n + 1, 0.0);
  // The remainder is taken before the conversion, which keeps the sine's argument between 0 and
  // about 100 while i * i grows to 2^40.
  for (std::size_t i = 1; i <= n; ++i) values[i] = std::sin(0.001 * static_cast<double>(i * i % 100003));
  std::vector<double> data;
  for (auto _ : state) {
    state.PauseTiming();
    // The transform overwrites its input, so the data are restored before each pass with the clock
    // stopped.
    data = values;
    state.ResumeTiming();
    Numerics::RealFFT(data, 1);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_RealFFT)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The whole one-dimensional estimate of a million values: binning, the
// forward transform and the kernel smoothing on 256 points.
void BM_KDE1D_MillionValues(benchmark::State& state) {
  const std::size_t n = 1000000;
  std::vector<double> values(n + 1, 0.0);
  for (std::size_t i = 1; i <= n; ++i) values[i] = std::sin(0.37 * static_cast<double>(i)) * 3.0 + 10.0;
  // The values lie between 7 and 13, hence the width 6 here; the estimate below runs three
  // bandwidths past each end.
  const double h = KernelDensityEstimation::KernelEquivalence("Epanechnikov") * 6.0 / 20.0;
  std::vector<double> density;
  for (auto _ : state) {
    Numerics::DensityEstimates("Epanechnikov", values, h, 7.0 - 3 * h, 13.0 + 3 * h, density);
    benchmark::DoNotOptimize(density.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_KDE1D_MillionValues)->Unit(benchmark::kMillisecond);

}  // namespace
