// The program's Mersenne Twister gives the C++ library's mt19937_64 values,
// and passing over draws lands where drawing them would.
#include <random>

#include <gtest/gtest.h>

#include "platform/random.h"

namespace uniformstream_test {

TEST(MersenneTwister64, GivesTheLibrarysValuesForAnySeed) {
  for (unsigned long long seed : {0ULL, 1ULL, 5489ULL, 0x8000000000000000ULL + 12345, ~0ULL}) {
    SCOPED_TRACE(seed);
    Platform::MersenneTwister64 ours(seed);
    std::mt19937_64 library(seed);
    // Several renewals of the state.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours(), library()) << "value " << i;
  }
}

TEST(MersenneTwister64, DiscardLandsWhereDrawingLands) {
  // From the start of a state, inside it and at its end; over none, one
  // state's worth and many.
  for (int before : {0, 1, 311, 312, 500}) {
    for (unsigned long long count : {0ULL, 1ULL, 311ULL, 312ULL, 313ULL, 624ULL, 100003ULL}) {
      SCOPED_TRACE(testing::Message() << before << " then " << count);
      Platform::MersenneTwister64 ours(77);
      std::mt19937_64 library(77);
      for (int i = 0; i < before; ++i) {
        ours();
        library();
      }
      ours.Discard(count);
      library.discard(count);
      for (int i = 0; i < 400; ++i) ASSERT_EQ(ours(), library()) << "value " << i;
    }
  }
}

}  // namespace uniformstream_test
