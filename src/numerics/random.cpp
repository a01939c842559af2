#include "numerics/random.h"

#include <cmath>
#include <cstdint>

#include "platform/checked.h"
#include "platform/random.h"

namespace {

constexpr int kN = 624;
constexpr int kM = 397;
constexpr Integer kMatrix = 0x9908B0DF;
constexpr Integer kUpper = 0x80000000;
constexpr Integer kLower = 0x7FFFFFFF;
constexpr Integer kWord = 0xFFFFFFFF;
constexpr Integer kMag01[2] = {0, kMatrix};

}  // namespace

MTRand::MTRand() = default;

void MTRand::MTSeed(Integer seed) {
  mt[0] = seed & kWord;
  for (int i = 1; i < kN; ++i) {
    // The product exceeds 64 bits; unsigned arithmetic keeps its low bits,
    // of which only the low 32 remain.
    auto prev = static_cast<std::uint64_t>(mt[i - 1]);
    std::uint64_t next = 1812433253ULL * (prev ^ (prev >> 30)) + static_cast<std::uint64_t>(i);
    mt[i] = static_cast<Integer>(next & 0xFFFFFFFFULL);
  }
  mti = kN;
}

void MTRand::Generate() {
  int kk = 0;
  for (; kk < kN - kM; ++kk) {
    Integer y = (mt[kk] & kUpper) | (mt[kk + 1] & kLower);
    mt[kk] = mt[kk + kM] ^ (y >> 1) ^ kMag01[y & 1];
  }
  for (; kk < kN - 1; ++kk) {
    Integer y = (mt[kk] & kUpper) | (mt[kk + 1] & kLower);
    mt[kk] = mt[kk + (kM - kN)] ^ (y >> 1) ^ kMag01[y & 1];
  }
  Integer y = (mt[kN - 1] & kUpper) | (mt[0] & kLower);
  mt[kN - 1] = mt[kM - 1] ^ (y >> 1) ^ kMag01[y & 1];
  mti = 0;
}

Integer MTRand::MTInteger() {
  if (mti >= kN + 1) MTSeed(5489);
  if (mti >= kN) Generate();
  Integer y = mt[static_cast<std::size_t>(mti)];
  ++mti;
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680;
  y ^= (y << 15) & 0xEFC60000;
  y ^= y >> 18;
  return y;
}

Double MTRand::MTReal() { return 0.5 + static_cast<double>(MTInteger()) / 4294967295.0; }

namespace Numerics {

Double RndNormal(Double mean, Double sd) {
  double u, v, s;
  do {
    u = 2 * Platform::UniformDraw() - 1;
    v = 2 * Platform::UniformDraw() - 1;
    s = u * u + v * v;
    // s = 0 would make the factor below 0/0; the polar method rejects it.
  } while (s > 1 || s == 0);
  return std::sqrt(-2 * std::log(s) / s) * sd * u + mean;
}

Integer DiceSum(Integer n) {
  Integer total = 0;
  for (Integer i = 1; i <= n; ++i) {
    // A draw of exactly 0 would show a face of 0; it counts as a 1.
    Integer face = Platform::CeilToInteger(6 * Platform::UniformDraw());
    total += face < 1 ? 1 : (face > 6 ? 6 : face);
  }
  return total;
}

}  // namespace Numerics
