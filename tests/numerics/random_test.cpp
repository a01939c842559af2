#include "numerics/random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"

namespace random_test {

TEST(MTRandTest, DefaultSeedGivesTheReferenceStream) {
  MTRand seeded;
  seeded.MTSeed(5489);
  MTRand unseeded;
  EXPECT_EQ(unseeded.mti, 625);
  const Integer first[] = {3499211612, 581869302, 3890346734};
  for (Integer expected : first) {
    EXPECT_EQ(seeded.MTInteger(), expected);
    EXPECT_EQ(unseeded.MTInteger(), expected);
  }
  Integer last = 0;
  for (int i = 4; i <= 10000; ++i) last = seeded.MTInteger();
  EXPECT_EQ(last, 4123659995);
}

TEST(MTRandTest, MatchesTheStandardEngineForManySeeds) {
  // The standard library's mt19937 is specified as the same algorithm, so it
  // serves as the reference across block boundaries (outputs 624, 625, ...).
  for (std::uint32_t seed : {0u, 1u, 5489u, 19650218u, 4294967295u}) {
    MTRand ours;
    ours.MTSeed(seed);
    std::mt19937 reference(seed);
    for (int i = 1; i <= 2000; ++i) {
      Integer y = ours.MTInteger();
      ASSERT_EQ(y, static_cast<Integer>(reference())) << "seed " << seed << " output " << i;
      ASSERT_GE(y, 0);
      ASSERT_LE(y, 4294967295);
    }
  }
}

TEST(MTRandTest, SeedUsesOnlyItsLow32Bits) {
  MTRand a, b, c;
  a.MTSeed(5489);
  b.MTSeed((Integer{1} << 32) + 5489);
  c.MTSeed(-1);  // the low 32 bits of -1 are 4294967295
  std::mt19937 reference(4294967295u);
  for (int i = 0; i < 700; ++i) {
    ASSERT_EQ(a.MTInteger(), b.MTInteger());
    ASSERT_EQ(c.MTInteger(), static_cast<Integer>(reference()));
  }
  // Seeding again restarts the stream.
  a.MTSeed(5489);
  EXPECT_EQ(a.MTInteger(), 3499211612);
}

TEST(MTRandTest, RealRunsFromHalfToOneAndAHalf) {
  MTRand g;
  g.mt.fill(0);
  g.mti = 0;  // a zero word tempers to an output of 0
  EXPECT_EQ(g.MTReal(), 0.5);
  MTRand a, b;
  for (int i = 0; i < 100; ++i) {
    double r = a.MTReal();
    EXPECT_EQ(r, 0.5 + static_cast<double>(b.MTInteger()) / 4294967295.0);
    EXPECT_GE(r, 0.5);
    EXPECT_LE(r, 1.5);
  }
}

TEST(RndNormalTest, HasTheRequestedMeanAndSpread) {
  Platform::SeedUniformDraw(12345);
  EXPECT_EQ(Numerics::RndNormal(3.25, 0), 3.25);
  const int n = 40000;
  double sum = 0, sumSq = 0;
  for (int i = 0; i < n; ++i) {
    double z = Numerics::RndNormal(10, 2);
    ASSERT_TRUE(std::isfinite(z));
    sum += z;
    sumSq += (z - 10) * (z - 10);
  }
  double mean = sum / n;
  double sd = std::sqrt(sumSq / n);
  // Five standard errors either way.
  EXPECT_NEAR(mean, 10, 5 * 2 / std::sqrt(n));
  EXPECT_NEAR(sd, 2, 5 * 2 / std::sqrt(2.0 * n));
}

TEST(DiceSumTest, EachDieShowsOneToSix) {
  Platform::SeedUniformDraw(777);
  EXPECT_EQ(Numerics::DiceSum(0), 0);
  EXPECT_EQ(Numerics::DiceSum(-4), 0);
  std::vector<int> faces(7, 0);
  for (int i = 0; i < 6000; ++i) {
    Integer face = Numerics::DiceSum(1);
    ASSERT_GE(face, 1);
    ASSERT_LE(face, 6);
    ++faces[static_cast<std::size_t>(face)];
  }
  for (int f = 1; f <= 6; ++f) EXPECT_NEAR(faces[static_cast<std::size_t>(f)], 1000, 150) << f;
  Integer total = Numerics::DiceSum(1000);
  EXPECT_GE(total, 1000);
  EXPECT_LE(total, 6000);
}

// The 64-bit engine gives the standard's reference output: the 10000th
// output of the default seed.
TEST(SharedStreamTest, DefaultSeedGivesTheReferenceOutput) {
  Platform::MersenneTwister64 engine;
  for (int i = 1; i < 10000; ++i) engine();
  EXPECT_EQ(engine(), 9981545732273789042ULL);
}

// The shared stream, drawn one at a time and many at once in runs that
// start and end on either side of the engine's blocks of 312, is the
// standard 64-bit engine's from the same seed, each output's upper 53 bits
// over 2^53; and so is a stream of its own, seeded by its next output, and
// a copy that the shared stream then resumes.
TEST(SharedStreamTest, TheSharedStreamIsTheStandardEnginesInRunsOfEveryLength) {
  const std::uint64_t seeds[] = {0, 5, 19650218, 0x0123456789abcdefULL, ~0ULL};
  // 0: one draw; otherwise a run of that many.
  const std::size_t runs[] = {0, 311, 1, 0, 312, 313, 0, 0, 1000, 624, 2, 0, 5000};
  auto uniform = [](std::uint64_t z) { return static_cast<double>(z >> 11) * 0x1.0p-53; };
  for (const std::uint64_t seed : seeds) {
    SCOPED_TRACE(seed);
    Platform::SeedUniformDraw(seed);
    std::mt19937_64 reference(seed);
    std::size_t drawn = 0;
    for (const std::size_t run : runs) {
      std::vector<double> got(std::max<std::size_t>(run, 1));
      if (run == 0) {
        got[0] = Platform::UniformDraw();
      } else {
        Platform::UniformDraws(got.data(), run);
      }
      for (const double g : got) {
        ++drawn;
        ASSERT_EQ(g, uniform(reference())) << "draw " << drawn;
      }
    }
    std::mt19937_64 own(reference());
    Platform::UniformStream stream = Platform::UniformStreamOfItsOwn();
    for (int i = 1; i <= 700; ++i) ASSERT_EQ(stream.Draw(), uniform(own())) << "own draw " << i;
    Platform::UniformStream copy = Platform::CopyOfUniformDraws();
    for (int i = 1; i <= 400; ++i) ASSERT_EQ(copy.Draw(), uniform(reference())) << "copy's draw " << i;
    Platform::ResumeUniformDraws(copy);
    EXPECT_EQ(Platform::UniformDraw(), uniform(reference()));
  }
}

}  // namespace
