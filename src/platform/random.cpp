/*
 * Draws uniform random numbers from one shared 64-bit Mersenne Twister, seeded from the clock at
 * first use unless reseeded. Renew refills a block of words, and next_ walks through it until it
 * is used up. A UniformStream holds its own engine, apart from the shared one.
 */
#include "platform/random.h"

#include <algorithm>
#include <chrono>

namespace Platform {
namespace {

MersenneTwister64& Engine() {
  static MersenneTwister64 engine(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return engine;
}

}  // namespace

void MersenneTwister64::Seed(std::uint64_t seed) {
  words_[0] = seed;
  for (std::size_t i = 1; i < kWords; ++i)
    words_[i] = 6364136223846793005ULL * (words_[i - 1] ^ (words_[i - 1] >> 62)) + i;
  // Marks the block as used up, so that Uniforms renews it before handing out a word.
  next_ = kWords;
}

void MersenneTwister64::Renew() {
  constexpr std::uint64_t upper = ~std::uint64_t{0} << 31, lower = ~upper, twist = 0xb5026f5aa96619e9ULL;
  // The upper bits of one word and the lower of the next, turned; the twist
  // is mixed in by a mask made of the low bit rather than by a branch.
  auto turned = [&](std::uint64_t a, std::uint64_t b) {
    const std::uint64_t y = (a & upper) | (b & lower);
    // An odd y gives a mask of all ones and keeps the twist; an even y gives 0.
    return (y >> 1) ^ ((std::uint64_t{0} - (y & 1)) & twist);
  };
  std::size_t k = 0;
  for (; k < kWords - kShift; ++k) words_[k] = words_[k + kShift] ^ turned(words_[k], words_[k + 1]);
  // The shifted index now wraps to words already renewed in this pass, so k must ascend.
  for (; k < kWords - 1; ++k) words_[k] = words_[k + kShift - kWords] ^ turned(words_[k], words_[k + 1]);
  words_[kWords - 1] = words_[kShift - 1] ^ turned(words_[kWords - 1], words_[0]);
  next_ = 0;
}

void MersenneTwister64::Discard(unsigned long long count) {
  // With 5 words left, discarding 12 renews once and ends with next_ at 7; discarding 5 renews
  // nothing yet.
  while (count > kWords - next_) {
    count -= kWords - next_;
    Renew();
  }
  next_ += static_cast<std::size_t>(count);
}

void MersenneTwister64::Uniforms(double* out, std::size_t count) {
  while (count > 0) {
    if (next_ >= kWords) Renew();
    const std::size_t n = std::min(kWords - next_, count);
    const std::uint64_t* words = words_.data() + next_;
    for (std::size_t k = 0; k < n; ++k) out[k] = Uniform(Tempered(words[k]));
    out += n;
    count -= n;
    next_ += n;
  }
}

double UniformDraw() { return Engine().Uniform(); }

void UniformDraws(double* out, std::size_t count) { Engine().Uniforms(out, count); }

void SeedUniformDraw(unsigned long long seed) { Engine().Seed(seed); }

UniformStream UniformStreamOfItsOwn() {
  UniformStream own;
  // Uses up one shared draw, so reseeding the shared engine also repeats this stream.
  own.engine_.Seed(Engine()());
  return own;
}

UniformStream CopyOfUniformDraws() {
  UniformStream copy;
  copy.engine_ = Engine();
  return copy;
}

void ResumeUniformDraws(const UniformStream& copy) { Engine() = copy.engine_; }

}  // namespace Platform
