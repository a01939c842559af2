#include "learn/correlationdemo.h"

#include <algorithm>

#include "numerics/descriptive.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

CorrelationResult CorrelationDemo::Compute(const CorrelationSettings& settings, const std::vector<double>& x,
                                           const std::vector<double>& y) {
  Platform::NotInPaint("CorrelationDemo::Compute");
  CorrelationResult r;
  const double w = settings.Width, h = settings.Height, s = settings.Strength;
  r.Width = w;
  r.Height = h;
  const double d = w - 50, f = (1 - s * s) * (h - 50);
  const Integer n = std::min(Platform::UpperBound(x), Platform::UpperBound(y));
  std::vector<double> a(Platform::Index(n) + 1), b(Platform::Index(n) + 1);
  for (Integer i = 1; i <= n; ++i) {
    const double xi = Platform::At(x, i), yi = Platform::At(y, i);
    const double px = w / 2 + d * xi;
    r.PointX.push_back(px);
    r.PointY.push_back(h / 2 - d * s * xi - f * yi);
    Platform::At(a, i) = px;
    Platform::At(b, i) = h / 2 + d * s * xi + f * yi;
    Platform::YieldNow();
  }
  r.Text = "r = " + Platform::FormatNumber(Numerics::Correlation(a, b), "+0.00;-0.00;0.00");
  // A cloud that reaches past the axes (a wide canvas near -100 or 100, or a
  // far draw of the noise) is drawn closer in about the canvas's centre, by
  // one factor for both directions, so that every disc lies inside the axes
  // and r, which no such scaling changes, is still the cloud's as drawn.
  constexpr double kRadius = 2;
  const double left = 10 + kRadius, right = w - 5 - kRadius, top = 5 + kRadius, bottom = h - 10 - kRadius;
  double k = 1;
  auto fit = [&k](double offset, double room) {
    if (offset > room) k = std::min(k, std::max(room, 0.0) / offset);
  };
  for (Integer i = 1; i <= n; ++i) {
    const double dx = r.PointX[Platform::Index(i)] - w / 2, dy = r.PointY[Platform::Index(i)] - h / 2;
    dx < 0 ? fit(-dx, w / 2 - left) : fit(dx, right - w / 2);
    dy < 0 ? fit(-dy, h / 2 - top) : fit(dy, bottom - h / 2);
  }
  if (k < 1)
    for (Integer i = 1; i <= n; ++i) {
      double& px = r.PointX[Platform::Index(i)];
      double& py = r.PointY[Platform::Index(i)];
      px = w / 2 + k * (px - w / 2);
      py = h / 2 + k * (py - h / 2);
    }
  return r;
}
