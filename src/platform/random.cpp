#include "platform/random.h"

#include <algorithm>
#include <chrono>

namespace Platform {

void Twister64::Seed(std::uint64_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kN; ++i) {
    const std::uint64_t before = state_[i - 1];
    state_[i] = 6364136223846793005ULL * (before ^ (before >> 62)) + static_cast<std::uint64_t>(i);
  }
  at_ = kN;
}

void Twister64::Twist() {
  // Each word from the upper bit of one and the lower 31 of the next, the
  // word kM on xored in: written as plain loops over the array, which the
  // compiler works out several words at a time.
  auto next = [](std::uint64_t word, std::uint64_t following, std::uint64_t on) {
    const std::uint64_t y = (word & 0xFFFFFFFF80000000ULL) | (following & 0x7FFFFFFFULL);
    return on ^ (y >> 1) ^ ((0 - (y & 1)) & 0xB5026F5AA96619E9ULL);
  };
  int k = 0;
  for (; k < kN - kM; ++k) state_[k] = next(state_[k], state_[k + 1], state_[k + kM]);
  for (; k < kN - 1; ++k) state_[k] = next(state_[k], state_[k + 1], state_[k + kM - kN]);
  state_[kN - 1] = next(state_[kN - 1], state_[0], state_[kM - 1]);
  at_ = 0;
}

void Twister64::Uniforms(double* out, std::size_t count) {
  while (count > 0) {
    if (at_ >= kN) Twist();
    const auto n = std::min(static_cast<std::size_t>(kN - at_), count);
    const std::uint64_t* words = state_ + at_;
    for (std::size_t k = 0; k < n; ++k) out[k] = Uniform(Temper(words[k]));
    out += n;
    count -= n;
    at_ += static_cast<int>(n);
  }
}

namespace {

Twister64& Engine() {
  static Twister64 engine(static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return engine;
}

}  // namespace

double UniformDraw() { return Engine().Uniform(); }

void UniformDraws(double* out, std::size_t count) { Engine().Uniforms(out, count); }

void SeedUniformDraw(unsigned long long seed) { Engine().Seed(seed); }

UniformStream UniformStreamOfItsOwn() {
  UniformStream own;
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
