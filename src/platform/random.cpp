#include "platform/random.h"

#include <chrono>
#include <random>

namespace Platform {
namespace {

std::mt19937_64& Engine() {
  static std::mt19937_64 engine(static_cast<unsigned long long>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return engine;
}

}  // namespace

double UniformDraw() {
  // 53 random bits over 2^53: every value lies in [0, 1).
  return static_cast<double>(Engine()() >> 11) * 0x1.0p-53;
}

void UniformDraws(double* out, std::size_t count) {
  std::mt19937_64& engine = Engine();
  for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

void SeedUniformDraw(unsigned long long seed) { Engine().seed(seed); }

UniformStream UniformStreamOfItsOwn() {
  UniformStream own;
  own.engine_.seed(Engine()());
  return own;
}

UniformStream CopyOfUniformDraws() {
  UniformStream copy;
  copy.engine_ = Engine();
  return copy;
}

void ResumeUniformDraws(const UniformStream& copy) { Engine() = copy.engine_; }

}  // namespace Platform
