#pragma once
// Noise series of three colours, as melodies of n = 2^R notes (R from 3 to 10):
//   White  "Uniform": one uniform number a note; "Sum": R draws added.
//   Pink   a bank of R rows whose total is the note. "Voss" draws again the
//          rows whose bit of a step counter changes; "Voss-McCartney" one row
//          a step (the lowest set bit of the counter), carrying the total by
//          the difference; "Voss-McCartney White" adds one more draw a note.
//   Brown  "Discrete": a walk of die-driven steps -2, -1, 0, 0, +1, +2 from
//          the total of R dice; "Continuous": standard normal steps from R.
// A draw is one die with dice, else a uniform number in [0, 1).

#include <vector>

#include "platform/types.h"

namespace Learn {

// The colours and the methods, by their menu texts: "White", "Pink",
// "Brown"; "Uniform", "Sum", "Voss", "Voss-McCartney",
// "Voss-McCartney White", "Discrete", "Continuous".
enum class NoiseColour { White, Pink, Brown };
enum class NoiseMethod { Uniform, Sum, Voss, VossMcCartney, VossMcCartneyWhite, Discrete, Continuous };
// Each read once from its menu text by one parser, which refuses a text
// that names none with std::invalid_argument, and written back as that text.
NoiseColour NoiseColourFromText(const String& text);
NoiseMethod NoiseMethodFromText(const String& text);
String NoiseColourText(NoiseColour colour);
String NoiseMethodText(NoiseMethod method);

// The methods offered for a colour, in menu order.
std::vector<NoiseMethod> NoiseMethods(NoiseColour colour);

// The position of the lowest set bit of a (from 1): 1 for odd a, 3 for 12.
// a >= 1.
Integer LeadingZeros(Integer a);

// The rows Voss's scheme draws again at step i >= 2: those whose bit changes
// when the step counter goes from i - 2 to i - 1 (rows 1 to LeadingZeros(i - 1)).
std::vector<Integer> VossRowsDrawn(Integer step, Integer rows);

// x(1 .. 2^rows), element 0 unused.
std::vector<double> NoiseSeries(NoiseColour colour, NoiseMethod method, bool dice, Integer rows);

}  // namespace Learn
