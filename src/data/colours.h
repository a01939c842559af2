#pragma once
// The colours of observations: the shades of a numeric colour variable and
// the lighter forms of a colour. The data table colours its cells and its
// legend with them, and the plots draw with the same ones, so they live
// here, below the plots. They keep the Graphs namespace the plots call
// them by.

#include "platform/types.h"

namespace Graphs {

// --- Colours (every result is opaque) -----------------------------------
// Each channel v becomes Truncate(v + f·(255 − v)): f = 0 keeps the colour,
// f = 1 gives white.
Platform::Rgb Lighter(const Platform::Rgb& c, double f);
Platform::Rgb Lighten(const Platform::Rgb& c);
Platform::Rgb VeryLight(const Platform::Rgb& c);
// Grey with every channel Round(255·x).
Platform::Rgb GreyLevel(double x);
// Blue for a missing level (x < 0); green fading to black from 0 to 0.5;
// black to red from 0.5 to 1.
Platform::Rgb ShadeColour(double x);

// A fitted line or a line of means is drawn after the points it sums up,
// kOverPointsWidth pixels wide and, over points drawn black, in a red with
// a contrast of about 4 to 1 to black and 5 to 1 to white, so that it shows
// over a cloud however dense and on the bare plot alike. Any other colour
// is kept: it names a level, as the level's points do.
inline constexpr double kOverPointsWidth = 2;
Platform::Rgb OverPoints(const Platform::Rgb& points);

}  // namespace Graphs
