#pragma once
// The program's one shared uniform generator: a Double from 0 up to (never
// reaching) 1, seeded once per run from the clock. Main thread only. Streams
// that must repeat come from the program's own Mersenne Twister, not from here.

namespace Platform {

double UniformDraw();

// Tests may fix the stream; the program never calls this.
void SeedUniformDraw(unsigned long long seed);

}  // namespace Platform
