/*
 * Derives colours channel by channel from a fraction or a level, keeping no state and leaving its
 * arguments unclamped.
 */
#include "data/colours.h"

#include "platform/checked.h"

using Platform::Rgb;
using Platform::TruncToInt;

namespace Graphs {

Rgb Lighter(const Rgb& c, double f) {
  auto channel = [f](int v) { return TruncToInt(v + f * (255 - v)); };
  return Rgb(channel(c.Red), channel(c.Green), channel(c.Blue));
}

Rgb Lighten(const Rgb& c) { return Lighter(c, 0.4); }
Rgb VeryLight(const Rgb& c) { return Lighter(c, 0.6); }

Rgb OverPoints(const Rgb& points) { return points == Rgb(0, 0, 0) ? Rgb(215, 0, 0) : points; }

Rgb GreyLevel(double x) {
  int v = Platform::RoundToInt(255 * x);
  return Rgb(v, v, v);
}

Rgb ShadeColour(double x) {
  if (x < 0) return Rgb(0, 0, 255);
  // At x = 0.75 red is 255 · 0.25 / 0.5 = 127.5, cut to 127; exactly 0.5 falls through to black.
  if (x > 0.5) return Rgb(TruncToInt(255 * (x - 0.5) / 0.5), 0, 0);
  return Rgb(0, TruncToInt(255 * (0.5 - x) / 0.5), 0);
}

}  // namespace Graphs
