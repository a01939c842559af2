/*
 * Checks that the cut copies the values whose flag is false, in order, replaces what the output
 * held, and leaves a single 0 at the front even for empty input.
 */
#include <gtest/gtest.h>

#include <vector>

#include "numerics/censoredcut.h"

namespace censoredcut_test {

TEST(CensoredCut, KeepsTheUncensoredInOrder) {
  std::vector<double> out = {9, 9, 9, 9, 9};
  Numerics::CensoredCut({0, 5, 7, 9}, {false, false, true, false}, out);
  EXPECT_EQ(out, (std::vector<double>{0, 5, 9}));
  Numerics::CensoredCut({0, 5, 7}, {false, true, true}, out);
  EXPECT_EQ(out, (std::vector<double>{0}));
  Numerics::CensoredCut({}, {}, out);
  EXPECT_EQ(out, (std::vector<double>{0}));
  // A flag missing at the end counts as a failure.
  Numerics::CensoredCut({0, 5, 7}, {false, true}, out);
  EXPECT_EQ(out, (std::vector<double>{0, 7}));
}

}  // namespace
