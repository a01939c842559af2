#pragma once
// The program's one shared uniform generator: a Double from 0 up to (never
// reaching) 1, seeded once per run from the clock. Main thread only. Streams
// that must repeat come from the program's own Mersenne Twister
// (numerics/random.h), not from here.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

// The 64-bit Mersenne Twister, value for value the one the C++ library calls
// mt19937_64 (the same seeding, state and tempering). Its state is renewed
// without a branch on each word's low bit, which the processor would guess
// wrong half the time, and Discard renews the state without tempering the
// words passed over: both take a fraction of the library's time, which
// matters where billions of draws are made or passed over.
class MersenneTwister64 {
 public:
  explicit MersenneTwister64(std::uint64_t seed = 5489u) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t operator()() {
    if (next_ >= kWords) Renew();
    return Tempered(words_[next_++]);
  }
  // A draw from 0 up to (never reaching) 1: 53 random bits over 2^53.
  double Uniform() { return Uniform((*this)()); }
  // The next count draws, in order, into out, a block of the state at a
  // time: a few times quicker than one by one (the jitter of ten million
  // points takes twenty million draws at every picture, on the main thread).
  void Uniforms(double* out, std::size_t count);
  // As count calls would.
  void Discard(unsigned long long count);

 private:
  static constexpr std::size_t kWords = 312, kShift = 156;
  static std::uint64_t Tempered(std::uint64_t z) {
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71d67fffeda60000ULL;
    z ^= (z << 37) & 0xfff7eee000000000ULL;
    return z ^ (z >> 43);
  }
  static double Uniform(std::uint64_t z) { return static_cast<double>(z >> 11) * 0x1.0p-53; }
  void Renew();
  std::array<std::uint64_t, kWords> words_{};
  std::size_t next_ = kWords;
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
  // Passes over the next count draws, as count calls of Draw would.
  void Skip(unsigned long long count) { engine_.Discard(count); }

 private:
  friend UniformStream UniformStreamOfItsOwn();
  friend UniformStream CopyOfUniformDraws();
  friend void ResumeUniformDraws(const UniformStream& copy);
  MersenneTwister64 engine_;
};
UniformStream UniformStreamOfItsOwn();

// The shared stream as it stands, for work on the main thread that draws
// through a stream: the main thread resumes the shared stream where the copy
// stopped before anything else draws.
UniformStream CopyOfUniformDraws();
void ResumeUniformDraws(const UniformStream& copy);

}  // namespace Platform
