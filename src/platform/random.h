#pragma once
// The program's one shared uniform generator: a Double from 0 up to (never
// reaching) 1, seeded once per run from the clock. Main thread only. Streams
// that must repeat come from the program's own Mersenne Twister, not from here.

#include <cstddef>
#include <cstdint>

namespace Platform {

// The 64-bit Mersenne Twister of the shared stream and of the streams of
// their own: its outputs from a seed are those of std::mt19937_64 from that
// seed. Its state is worked out 312 outputs at a time, and many draws at
// once take it a block at a time (Uniforms), a few times quicker than one
// by one: the jitter of ten million points takes twenty million draws at
// every picture, on the main thread.
class Twister64 {
 public:
  explicit Twister64(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t operator()() {
    if (at_ >= kN) Twist();
    return Temper(state_[at_++]);
  }
  // A draw from 0 up to (never reaching) 1: 53 random bits over 2^53.
  double Uniform() { return Uniform((*this)()); }
  // The next count draws, in order, into out.
  void Uniforms(double* out, std::size_t count);

 private:
  static constexpr std::uint64_t kDefaultSeed = 5489;
  static constexpr int kN = 312, kM = 156;
  static std::uint64_t Temper(std::uint64_t z) {
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
    z ^= (z << 37) & 0xFFF7EEE000000000ULL;
    return z ^ (z >> 43);
  }
  static double Uniform(std::uint64_t z) { return static_cast<double>(z >> 11) * 0x1.0p-53; }
  void Twist();
  std::uint64_t state_[kN];
  int at_ = kN;
};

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
  double Draw() { return engine_.Uniform(); }

 private:
  friend UniformStream UniformStreamOfItsOwn();
  friend UniformStream CopyOfUniformDraws();
  friend void ResumeUniformDraws(const UniformStream& copy);
  Twister64 engine_;
};
UniformStream UniformStreamOfItsOwn();

// The shared stream as it stands, for work on the main thread that draws
// through a stream: the main thread resumes the shared stream where the copy
// stopped before anything else draws.
UniformStream CopyOfUniformDraws();
void ResumeUniformDraws(const UniformStream& copy);

}  // namespace Platform
