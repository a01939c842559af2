#pragma once
// Reproducible random streams (the MT19937 Mersenne Twister) and the two
// helpers that draw from the framework's shared uniform generator.

#include <array>

#include "platform/types.h"

// A Mersenne Twister generator: the same seed always gives the same stream of
// 32-bit whole numbers, exactly those of the published MT19937 algorithm.
// Owned by the one routine that makes it; never shared.
class MTRand {
 public:
  // Unseeded: the first draw seeds with 5489.
  MTRand();
  // Seeds from the low 32 bits of seed and restarts the stream.
  void MTSeed(Integer seed);
  // Regenerates all 624 state words.
  void Generate();
  // The next output, 0 to 4294967295.
  Integer MTInteger();
  // 0.5 + MTInteger() / 4294967295: from 0.5 to 1.5 inclusive.
  Double MTReal();

  // The state: words 0 to 623, each below 2^32 (element 624 unused), and the
  // place of the next word to deliver (624: regenerate first; 625: unseeded).
  std::array<Integer, 625> mt{};
  Integer mti = 625;
};

namespace Numerics {

// A normal deviate with the given mean and standard deviation, by the polar
// method on the framework's uniform generator.
Double RndNormal(Double mean, Double sd);
// The total of n six-sided dice; 0 for n below 1.
Integer DiceSum(Integer n);

}  // namespace Numerics
