#include "numerics/kde.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/fft.h"
#include "platform/grid.h"

using KernelDensityEstimation::KDE1Average;
using KernelDensityEstimation::KDE1D;
using KernelDensityEstimation::KernelEquivalence;
using KernelDensityEstimation::KernelTransform;
using Numerics::DensityEstimates;
using Numerics::DensityEstimatesOriginal;

namespace kde_test {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const char* const kKernels[] = {"Gaussian", "Uniform", "Triangle", "Epanechnikov", "Biweight", "Triweight", "Cosine"};

std::vector<double> OneBased(const std::vector<double>& values) {
  std::vector<double> a{0.0};
  a.insert(a.end(), values.begin(), values.end());
  return a;
}

double Mass(const std::vector<double>& density, double lo, double hi) {
  double sum = 0;
  for (std::size_t j = 1; j < density.size(); ++j) sum += density[j];
  return sum * (hi - lo) / static_cast<double>(density.size() - 1);
}

TEST(KernelEquivalence, FactorsByNameInAnyCase) {
  struct Case {
    const char* name;
    double factor;
  };
  for (const Case& c : {Case{"Gaussian", 1}, Case{"Uniform", 1.74}, Case{"triangle", 2.432},
                        Case{"EPANECHNIKOV", 2.214}, Case{"Biweight", 2.623}, Case{"triWeight", 2.978},
                        Case{"cosine", 2.275}, Case{"Parzen", 1}, Case{"", 1}}) {
    EXPECT_EQ(KernelEquivalence(c.name), c.factor) << c.name;
  }
}

// K̂(u) = ∫ K(t)·cos(u·t) dt by R's integrate(), at u = 0, 1e-3, 0.3, 1.9,
// 2.1, 5 and 12.5: across the small arguments where the closed forms divide
// 0 by 0 or cancel, and well beyond them.
TEST(KernelTransform, MatchesTheIntegralOfTheKernel) {
  const double u[] = {0, 1e-3, 0.3, 1.9, 2.1, 5, 12.5};
  struct Case {
    const char* name;
    double value[7];
  };
  const Case cases[] = {
      {"Uniform", {1, 0.999999833333342, 0.985067355537799, 0.498052677730218, 0.411052079356607,
                   -0.191784854932628, -0.00530575178809605}},
      {"Triangle", {1, 0.99999991666667, 0.992522463875422, 0.733124413774794, 0.682469888707418,
                    0.057307025162942, 2.81820265141466e-05}},
      {"Epanechnikov", {1, 0.999999500000089, 0.955717218212376, 0.0393738652855259, -0.026705291385916,
                        -0.0065192753569767, 0.00368450376768084}},
      {"Biweight", {1, 0.99999992857143, 0.99358747810337, 0.766633812480426, 0.721115339215726,
                    0.0808387260510752, -0.00133956917822056}},
      {"Triweight", {1, 0.999999944444446, 0.995010215480874, 0.815159991448887, 0.778217064521395,
                     0.193049319258009, 0.00401408632046005}},
      {"Cosine", {1, 0.999999905284738, 0.991502150869203, 0.698132155715978, 0.641232646704642,
                  -0.0310620355704321, -0.0160094093188032}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 7; ++i) {
      EXPECT_NEAR(KernelTransform(c.name, u[i]), c.value[i], 1e-13) << c.name << " at " << u[i];
      EXPECT_NEAR(KernelTransform(c.name, -u[i]), c.value[i], 1e-13) << c.name << " at " << -u[i];
    }
  }
  for (const double v : {0.0, 0.4, 3.0}) EXPECT_NEAR(KernelTransform("Gaussian", v), std::exp(-v * v / 2), 1e-15);
}

TEST(KernelTransform, CosineTakesItsLimitAtTheRemovableSingularity) {
  const double half = kPi / 2;
  EXPECT_NEAR(KernelTransform("Cosine", half), kPi / 4, 1e-15);  // R: 0.785398163397448
  for (const double d : {1e-12, 1e-9, 1e-6, 1e-4, 2e-3}) {
    for (const double u : {half - d, half + d}) {
      const double expected = kPi * kPi * std::cos(u) / (kPi * kPi - 4 * u * u);
      if (d >= 1e-4) {
        EXPECT_NEAR(KernelTransform("Cosine", u), expected, 1e-11) << u;
      }
      EXPECT_NEAR(KernelTransform("Cosine", u), kPi / 4, 2 * d) << u;
    }
  }
}

// The estimate against the direct kernel sums (1/n)·Σ K_h(x_j − X_i) at grid
// points 32, 64, ..., 224, computed in R for forty values, with the bandwidth
// and grid the plot windows use at smoothing setting 10. The tolerances are
// the binning error plus, for the kernels with corners or jumps, the ripple
// of the cut-off frequencies (largest for the jumps of "Uniform").
TEST(DensityEstimates, MatchesTheDirectKernelSums) {
  const std::vector<double> values = OneBased(
      {10.330, 7.959, 7.417, 9.436, 10.039, 11.573, 11.770, 11.903, 9.602, 8.279, 7.604, 8.853, 10.176, 9.269,
       7.816,  9.427, 7.250, 7.778, 4.953,  10.563, 6.961,  11.946, 8.435, 7.661, 11.349, 10.145, 11.555,
       11.975, 6.713, 7.646, 11.098, 9.371, 8.954, 10.531, 9.527, 8.287, 9.931, 11.527, 12.771, 9.961});
  struct Case {
    const char* kernel;
    double tolerance;
    double direct[7];
  };
  const Case cases[] = {
      {"Gaussian", 4e-5, {0.0078346988, 0.0236748315, 0.1324889788, 0.1719338490, 0.1719091347, 0.1161595786, 0.0150719688}},
      {"Uniform", 4e-3, {0, 0.0091889333, 0.0918893329, 0.2021565324, 0.1745897325, 0.0735114663, 0}},
      {"Triangle", 2e-4, {0, 0.0069419619, 0.0646292166, 0.1773502915, 0.1464177242, 0.0105748284, 0}},
      {"Epanechnikov", 5e-5, {0.0020922039, 0.0202119267, 0.0855444208, 0.1491077706, 0.1269042922, 0.0510862122, 0.0030038040}},
      {"Biweight", 8e-5, {0, 0.0056148686, 0.0571314799, 0.1794422143, 0.1423827337, 0.0059468737, 0}},
      {"Triweight", 8e-5, {0, 0.0021039815, 0.0424559379, 0.1773471511, 0.1334802397, 0.0021039815, 0}},
      {"Cosine", 1.5e-4, {0, 0.0089199993, 0.0734320989, 0.1824324975, 0.1512990111, 0.0163830176, 0}},
  };
  const double smallest = *std::min_element(values.begin() + 1, values.end());
  const double largest = *std::max_element(values.begin() + 1, values.end());
  for (const Case& c : cases) {
    const double h = KernelEquivalence(c.kernel) * (largest - smallest) / 10;
    const double lo = smallest - 3 * h;
    const double hi = largest + 3 * h;
    std::vector<double> density;
    DensityEstimates(c.kernel, values, h, lo, hi, density);
    ASSERT_EQ(density.size(), 257u);
    for (int i = 0; i < 7; ++i) {
      EXPECT_NEAR(density[32 * (i + 1)], c.direct[i], c.tolerance) << c.kernel << " at element " << 32 * (i + 1);
    }
    EXPECT_NEAR(Mass(density, lo, hi), 1.0, 1e-12) << c.kernel;
  }
}

// KDE1D is exactly the inverse transform of the spectrum damped by K̂ at each
// frequency; checked against that sum written out, for every kernel.
TEST(KDE1D, IsTheDampedInverseTransform) {
  const Integer N = 64;
  const double h = 0.35;
  const double W = 7.5;
  std::vector<double> spectrum(N + 1, 0.0);
  for (Integer j = 1; j <= N; ++j) spectrum[j] = std::exp(-0.01 * (j - 20) * (j - 20)) + 0.3 * std::cos(0.9 * j);
  Numerics::RealFFT(spectrum, 1);
  const std::vector<double> kept = spectrum;
  for (const char* kernel : kKernels) {
    std::vector<double> density;
    KDE1D(kernel, spectrum, density, N, h, W);
    ASSERT_EQ(density.size(), static_cast<std::size_t>(N + 1));
    EXPECT_EQ(spectrum, kept);
    auto damp = [&](Integer m) { return KernelTransform(kernel, h * 2 * kPi * m / W); };
    for (Integer j = 0; j < N; ++j) {
      double sum = spectrum[1] + spectrum[2] * damp(N / 2) * ((j % 2 == 0) ? 1 : -1);
      for (Integer m = 1; m < N / 2; ++m) {
        const double angle = 2 * kPi * m * j / N;
        sum += 2 * damp(m) * (spectrum[2 * m + 1] * std::cos(angle) + spectrum[2 * m + 2] * std::sin(angle));
      }
      EXPECT_NEAR(density[j + 1], sum / N, 1e-13) << kernel << " element " << j + 1;
    }
  }
}

TEST(KDE1D, BadSizesGiveZerosWithoutReadingPastTheSpectrum) {
  std::vector<double> spectrum(17, 1.0);
  std::vector<double> density;
  KDE1D("Gaussian", spectrum, density, 32, 0.5, 3);  // spectrum too short
  EXPECT_EQ(density, std::vector<double>(33, 0.0));
  KDE1D("Gaussian", spectrum, density, 12, 0.5, 3);  // not a power of two
  EXPECT_EQ(density, std::vector<double>(13, 0.0));
}

// A bandwidth of 0 leaves the binned grid as it is, which shows the binning
// itself: the share of each value on the grid points either side of it, the
// share of lo going to element 256.
TEST(DensityEstimates, BinsLinearlyOnThePeriodicGrid) {
  const double lo = -1;
  const double hi = 3;
  const double delta = (hi - lo) / 256;
  std::vector<double> density;
  for (const char* kernel : kKernels) {
    DensityEstimates(kernel, OneBased({lo + 10 * delta, lo + 0.25 * delta}), 0.0, lo, hi, density);
    for (Integer j = 1; j <= 256; ++j) {
      double expected = 0;
      if (j == 10) expected = 0.5 / delta;
      if (j == 1) expected = 0.125 / delta;
      if (j == 256) expected = 0.375 / delta;
      EXPECT_NEAR(density[j], expected, 1e-9) << kernel << " element " << j;
    }
  }
}

// Values outside [lo, hi) go round the period, values that are not numbers
// are left out: nothing is written outside the grid, and the mass stays 1.
TEST(DensityEstimates, ValuesOutsideTheGridAndNotANumber) {
  const double lo = 0;
  const double hi = 4;
  std::vector<double> inside;
  DensityEstimates("Biweight", OneBased({1.5, 0.0, 2.25, 3.5}), 0.4, lo, hi, inside);
  std::vector<double> outside;
  DensityEstimates("Biweight", OneBased({1.5, kNaN, 4.0, 2.25, -0.5, std::numeric_limits<double>::infinity()}),
                   0.4, lo, hi, outside);
  ASSERT_EQ(outside.size(), 257u);
  for (Integer j = 1; j <= 256; ++j) EXPECT_NEAR(outside[j], inside[j], 1e-12) << j;
  EXPECT_NEAR(Mass(outside, lo, hi), 1.0, 1e-12);
}

TEST(DensityEstimates, NoValuesOrNoGridGiveZeros) {
  std::vector<double> density(5, 9.0);
  DensityEstimates("Gaussian", OneBased({}), 0.5, 0, 1, density);
  EXPECT_EQ(density, std::vector<double>(257, 0.0));
  // All values equal: the windows pass h = 0 and lo = hi.
  DensityEstimates("Triangle", OneBased({2, 2, 2}), 0.0, 2, 2, density);
  EXPECT_EQ(density, std::vector<double>(257, 0.0));
  DensityEstimates("Triangle", OneBased({2, 2, 2}), 0.5, kNaN, 3, density);
  EXPECT_EQ(density, std::vector<double>(257, 0.0));
}

// One value with the "Uniform" kernel: the curve is not clipped, so the
// ripple of the sharp edges shows on both sides of them.
TEST(DensityEstimates, RippleOfASharpKernelIsNotClipped) {
  std::vector<double> density;
  DensityEstimates("uniform", OneBased({2}), 0.5, 0.5, 3.5, density);
  const double top = *std::max_element(density.begin() + 1, density.end());
  const double bottom = *std::min_element(density.begin() + 1, density.end());
  EXPECT_NEAR(top, 1.024, 0.005);
  EXPECT_NEAR(bottom, -0.047, 0.005);
  EXPECT_NEAR(density[128], 1.0, 0.01);  // x = 2, the middle of the plateau
}

TEST(KDE1Average, AveragesTheCountedLevelsPerCell) {
  const double lo = 0;
  const double hi = 25.6;  // Δ = 0.1
  // Two counted values on grid point 30 with levels 0.2 and 0.6, one
  // uncounted value there with level 1, and a counted value at level 1 a
  // quarter of the way from point 100 to 101.
  const std::vector<double> values = OneBased({3.0, 3.0, 3.0, 10.025});
  const std::vector<double> levels = OneBased({0.2, 0.6, 1.0, 1.0});
  const std::vector<char> counted{0, 1, 1, 0, 1};
  std::vector<double> average;
  KDE1Average(levels, counted, values, average, lo, hi);
  ASSERT_EQ(average.size(), 257u);
  Numerics::RealFFT(average, -1);  // back to the cell averages
  for (Integer j = 1; j <= 256; ++j) {
    const double expected = j == 30 ? 0.4 : (j == 100 || j == 101) ? 1.0 : 0.5;
    EXPECT_NEAR(average[j], expected, 1e-12) << j;
  }
}

TEST(KDE1Average, NothingCountedSmoothsToTheMiddleLevel) {
  const std::vector<double> values = OneBased({1, 2, kNaN, 7.5});
  const std::vector<double> levels = OneBased({0.9, 0.1, 0.3, 0.4});
  const std::vector<char> none(5, 0);
  for (const double hi : {10.0, 1.0}) {  // hi = 1: no grid at all
    std::vector<double> average;
    KDE1Average(levels, none, values, average, 1.0, hi);
    std::vector<double> smoothed;
    KDE1D("Epanechnikov", average, smoothed, 256, 0.8, hi - 1.0);
    for (Integer j = 1; j <= 256; ++j) EXPECT_NEAR(smoothed[j], 0.5, 1e-12) << j;
  }
}

// A stand-in for the data window: the three members the averages read.
struct ObservationRecord {
  double Level = 0;
};
struct DataSet {
  Grid<char> Present;
  std::vector<ObservationRecord> Observation{{}};
  double ObservationLevel(Integer i) const {
    return static_cast<std::size_t>(i) < Observation.size() ? Observation[static_cast<std::size_t>(i)].Level : 0.0;
  }
};

// The values are those of observations map(i); only observations with a
// value of the variable count, and an observation number outside the data
// set does not count either.
TEST(KDE1Average, ReadsTheLevelsOfTheExtractedObservations) {
  DataSet data;
  data.Present.Resize(2, 5, 1);
  data.Present(2, 4) = 0;  // observation 4 has no value of variable 2
  data.Present(1, 3) = 0;  // another variable: irrelevant
  data.Observation = {{}, {0.1}, {0.3}, {0.8}, {0.6}, {0.2}};
  const std::vector<Integer> map = {0, 3, 4, 1, 9, 5};
  const std::vector<double> values = OneBased({2.0, 2.0, 5.0, 5.0, 7.5});
  std::vector<double> levels;
  std::vector<char> counted;
  KernelDensityEstimation::CountedLevels(data, map, 2, 5, levels, counted);
  EXPECT_EQ(counted, (std::vector<char>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(levels, (std::vector<double>{0, 0.8, 0, 0.1, 0, 0.2}));

  std::vector<double> average;
  KDE1Average(data, map, 2, values, average, 0.0, 10.0);
  std::vector<double> direct;
  KDE1Average(levels, counted, values, direct, 0.0, 10.0);
  EXPECT_EQ(average, direct);
  KernelDensityEstimation::CountedLevels(data, map, 3, 5, levels, counted);  // no such variable
  EXPECT_EQ(counted, std::vector<char>(6, 0));
}

// The circular estimate against the wrapped Gaussian sums of R, with the
// short way round between angles: the value at 0.01 raises both sides of 0.
TEST(DensityEstimatesOriginal, MatchesTheWrappedKernelSums) {
  std::vector<double> density(300, 5.0);  // a used array: nothing may carry over
  DensityEstimatesOriginal("Gaussian", OneBased({0.01, 3.0}), 0.3, 0, 2 * kPi, density);
  ASSERT_EQ(density.size(), 129u);
  struct Point {
    Integer j;
    double direct;
  };
  for (const Point& p : {Point{1, 0.6592840412}, Point{32, 0.0000087232}, Point{64, 0.5948218373},
                         Point{100, 0.0000157868}, Point{127, 0.6521314502}, Point{128, 0.6645345123}}) {
    EXPECT_NEAR(density[p.j], p.direct, 2e-3) << p.j;
  }
  EXPECT_NEAR(Mass(density, 0, 2 * kPi), 1.0, 1e-12);
}

TEST(DensityEstimatesOriginal, AngleOfAFullTurnIsTheAngleZero) {
  for (const char* kernel : kKernels) {
    std::vector<double> atZero;
    DensityEstimatesOriginal(kernel, OneBased({0.0, 1.0, 4.0}), 0.4, 0, 2 * kPi, atZero);
    std::vector<double> fullTurn;
    DensityEstimatesOriginal(kernel, OneBased({2 * kPi, 1.0, kNaN, 4.0}), 0.4, 0, 2 * kPi, fullTurn);
    ASSERT_EQ(fullTurn.size(), 129u);
    for (Integer j = 1; j <= 128; ++j) EXPECT_NEAR(fullTurn[j], atZero[j], 1e-12) << kernel << " " << j;
    std::vector<double> none;
    DensityEstimatesOriginal(kernel, OneBased({}), 0.4, 0, 2 * kPi, none);
    EXPECT_EQ(none, std::vector<double>(129, 0.0));
  }
}

}  // namespace
