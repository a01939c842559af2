#pragma once
// The program's one shared uniform generator: a Double from 0 up to (never
// reaching) 1, seeded once per run from the clock. Main thread only. Streams
// that must repeat come from the program's own Mersenne Twister, not from here.

#include <cstddef>
#include <random>

namespace Platform {

double UniformDraw();
// The next count draws of the same stream, in order, into out.
void UniformDraws(double* out, std::size_t count);

// Tests may fix the stream; the program never calls this.
void SeedUniformDraw(unsigned long long seed);

// A stream of its own for work beside the main thread, seeded by one draw
// from the shared stream: the work draws from it while other windows go on
// drawing from the shared one, so no value is drawn twice and the shared
// stream never goes back.
class UniformStream {
 public:
  double Draw() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // Passes over the next count draws, as count calls of Draw would.
  void Skip(unsigned long long count) { engine_.discard(count); }

 private:
  friend UniformStream UniformStreamOfItsOwn();
  friend UniformStream CopyOfUniformDraws();
  friend void ResumeUniformDraws(const UniformStream& copy);
  std::mt19937_64 engine_;
};
UniformStream UniformStreamOfItsOwn();

// The shared stream as it stands, for work on the main thread that draws
// through a stream: the main thread resumes the shared stream where the copy
// stopped before anything else draws.
UniformStream CopyOfUniformDraws();
void ResumeUniformDraws(const UniformStream& copy);

}  // namespace Platform
