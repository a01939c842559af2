#pragma once
// The program's one shared uniform generator: a Double from 0 up to (never
// reaching) 1, seeded once per run from the clock. Main thread only. Streams
// that must repeat come from the program's own Mersenne Twister, not from here.

#include <cstddef>

namespace Platform {

double UniformDraw();
// The next count draws of the same stream, in order, into out.
void UniformDraws(double* out, std::size_t count);

// Tests may fix the stream; the program never calls this.
void SeedUniformDraw(unsigned long long seed);

}  // namespace Platform
