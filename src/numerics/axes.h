#pragma once
// Round tick values for a plot axis, and the colour of a group number.

#include <vector>

#include "platform/types.h"

namespace Numerics {

// Fills ticks and labels (both 0-based: elements 0 to c, ascending) with round
// values between min and max: steps of 1, 2 or 5 times a power of ten, doubled
// until at most about `limit` intervals remain (a limit below 1 counts as 1).
// Labels carry one decimal per decade the step lies below 1. When max does not
// exceed min, or the range is not finite, the one tick is min. When no
// multiple of the step falls inside the range (possible with a limit of
// 1), both arrays come back empty.
void Axes(Double min, Double max, std::vector<Double>& ticks, std::vector<String>& labels,
          Integer limit);

// The hue of group 1 and the offset of every other group's hue, from 0 to 1.
// It starts at 0.77 with each run; the application changes it when the user
// asks for other colours, and every colour drawn afterwards follows it.
Double HueOffset();
void SetHueOffset(Double offset);

// The colour of a group: group 0 (and a negative number) is black; group 1 has
// the hue HueOffset(); every further group lands midway between two hues
// already taken (steps 0.5, 0.25, 0.75, 0.125, ... added to the offset).
Platform::Rgb GroupColour(Integer group);
// The same with an explicit offset.
Platform::Rgb GroupColour(Integer group, Double hueOffset);

}  // namespace Numerics
