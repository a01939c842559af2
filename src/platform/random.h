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

// The shared stream as it stands, for work beside the main thread that must
// draw what the main thread would have drawn: the work draws from its copy,
// and the main thread, when it takes the work's result, resumes the shared
// stream where the copy stopped. A draw the main thread takes meanwhile is
// the one the copy began at.
class UniformStream {
 public:
  double Draw() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  friend UniformStream CopyOfUniformDraws();
  friend void ResumeUniformDraws(const UniformStream& copy);
  std::mt19937_64 engine_;
};
UniformStream CopyOfUniformDraws();
void ResumeUniformDraws(const UniformStream& copy);

}  // namespace Platform
