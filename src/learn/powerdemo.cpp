/*
 * Computes the power curve at 101 evenly spaced effect sizes, and the power at the marked effect
 * only when that is not negative.
 */
#include "learn/powerdemo.h"

#include "numerics/distributions.h"
#include "platform/paintguard.h"

PowerResult PowerDemo::Compute(const PowerSettings& settings) {
  Platform::NotInPaint("PowerDemo::Compute");
  PowerResult r;
  r.Effect = settings.Effect;
  if (r.Effect >= 0) r.Power = Numerics::PowerOneSample(settings.N, settings.Alpha, r.Effect);
  // The steps are 0.02, from 0 / 50 = 0 to 100 / 50 = 2, so Curve ends with 203 elements: the
  // unused first one and 101 pairs.
  for (int i = 0; i <= 100; ++i) {
    const double x = i / 50.0;
    r.Curve.push_back(x);
    r.Curve.push_back(Numerics::PowerOneSample(settings.N, settings.Alpha, x));
  }
  return r;
}
