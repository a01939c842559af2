#include "plots/circularplot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numerics/kde.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/onebased.h"

namespace CircularPlot {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

double Angle(double x, double m) {
  const double a = kTwoPi * (x - m * std::floor(x / m)) / m;
  // x a hair below a multiple of m rounds up to a full turn, the direction
  // of 0; -0 is 0 too, and so is a modulus so small that x/m overflows.
  if (!(a > 0 && a < kTwoPi)) return 0;
  return a;
}

std::vector<String> ScaleLabels(double m) {
  return {StringRoutines::SigFigs(0.25 * m, 3), StringRoutines::SigFigs(0.5 * m, 3),
          StringRoutines::SigFigs(0.75 * m, 3)};
}

Integer BinCount(double xSlider) {
  return std::clamp<Integer>(Platform::TruncToInteger(1 + 29 * xSlider), 1, 30);
}

Integer BinOf(double angle, Integer bins) {
  const Integer j = Platform::TruncToInteger(std::floor(angle * static_cast<double>(bins) / kTwoPi)) + 1;
  return std::clamp<Integer>(j, 1, bins);
}

double Bandwidth(const String& kernel, double xSlider) {
  return kTwoPi * KernelDensityEstimation::KernelEquivalence(kernel) / (5 + 95 * xSlider);
}

std::vector<double> BandFactors(const std::vector<Integer>& counts) {
  const Integer groups = Platform::UpperBound(counts);
  std::vector<double> factor(Platform::Index(groups) + 1, 1.0);
  double sum = 0;
  for (Integer k = 1; k <= groups; ++k) {
    const double c = static_cast<double>(Platform::At(counts, k));
    if (sum != 0) {
      const double before = Platform::At(factor, k - 1);
      Platform::At(factor, k) = before + (std::sqrt(1 + c / sum) - 1) * before;
    }
    sum += c;
  }
  return factor;
}

void BarOutline(double cx, double cy, double start, double end, double radius, double inner, double outer,
                std::vector<double>& points) {
  points.assign(1, 0.0);
  const double ri = (0.05 + 0.9 * inner) * radius;
  const double ro = (0.05 + 0.9 * outer) * radius;
  auto add = [&points, cx, cy](double r, double a) {
    points.push_back(cx + r * std::sin(a));
    points.push_back(cy - r * std::cos(a));
  };
  const Integer m = std::max<Integer>(10, Platform::RoundToInteger(40 * (end - start)));
  const double md = static_cast<double>(m);
  add(ri, kTwoPi * start);
  points.reserve(Platform::Index(4 * m + 9));
  for (Integer t = 0; t <= m; ++t) add(ro, kTwoPi * (start + (end - start) * static_cast<double>(t) / md));
  for (Integer t = m; t >= 0; --t) add(ri, kTwoPi * (start + (end - start) * static_cast<double>(t) / md));
  points.push_back(points[1]);
  points.push_back(points[2]);
}

}  // namespace CircularPlot
