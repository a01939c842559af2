/*
 * Converts hue, saturation and value, each on a 0 to 1 scale, to red, green and blue from 0 to
 * 255.
 */
#include <cmath>

#include "platform/checked.h"
#include "platform/types.h"

namespace Platform {

Rgb Rgb::FromHsv(double hue, double saturation, double value, int alpha) {
  if (!std::isfinite(hue)) hue = 0;
  // Wraps a finite hue into one turn: -0.25 becomes 0.75.
  hue -= std::floor(hue);
  saturation = std::isfinite(saturation) ? std::fmin(1.0, std::fmax(0.0, saturation)) : 0;
  value = std::isfinite(value) ? std::fmin(1.0, std::fmax(0.0, value)) : 0;
  double h6 = hue * 6;
  // A tiny negative hue such as -1e-20 wraps to exactly 1.0, making h6 6; the remainder returns it
  // to sector 0.
  int sector = TruncToInt(h6) % 6;
  double f = h6 - std::floor(h6);
  double p = value * (1 - saturation);
  double q = value * (1 - saturation * f);
  double t = value * (1 - saturation * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (sector) {
    case 0: r = value; g = t; b = p; break;
    case 1: r = q; g = value; b = p; break;
    case 2: r = p; g = value; b = t; break;
    case 3: r = p; g = q; b = value; break;
    case 4: r = t; g = p; b = value; break;
    default: r = value; g = p; b = q; break;
  }
  return Rgb(RoundToInt(r * 255), RoundToInt(g * 255), RoundToInt(b * 255), alpha);
}

}  // namespace Platform
