#include "data/inlinevector.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace inlinevector_test {

using Small = InlineVector<std::uint32_t, 4>;

std::vector<std::uint32_t> Values(const Small& v) { return std::vector<std::uint32_t>(v.begin(), v.end()); }

// Each step done to a vector kept inside and to a std::vector: the values
// are the same after each, as they cross from the room inside to the heap
// and back.
TEST(InlineVector, HoldsWhatAStdVectorHoldsThroughEveryChange) {
  struct Step {
    const char* what;
    std::function<void(Small&)> step;
    std::function<void(std::vector<std::uint32_t>&)> same;
  };
  const std::uint32_t more[] = {7, 8, 9, 10, 11, 12};
  const std::vector<Step> steps = {
      {"push inside", [](Small& v) { v.push_back(1); v.push_back(2); },
       [](std::vector<std::uint32_t>& v) { v.push_back(1); v.push_back(2); }},
      {"append onto the heap", [&](Small& v) { v.insert(v.end(), more, more + 6); },
       [&](std::vector<std::uint32_t>& v) { v.insert(v.end(), more, more + 6); }},
      {"push on the heap", [](Small& v) { for (std::uint32_t k = 0; k < 40; ++k) v.push_back(k); },
       [](std::vector<std::uint32_t>& v) { for (std::uint32_t k = 0; k < 40; ++k) v.push_back(k); }},
      {"shrink", [](Small& v) { v.resize(3); }, [](std::vector<std::uint32_t>& v) { v.resize(3); }},
      {"grow with a value", [](Small& v) { v.resize(9, 5); }, [](std::vector<std::uint32_t>& v) { v.resize(9, 5); }},
      {"assign", [](Small& v) { v.assign(2, 4); }, [](std::vector<std::uint32_t>& v) { v.assign(2, 4); }},
      {"let go of the heap", [](Small& v) { v.release(); v.push_back(3); },
       [](std::vector<std::uint32_t>& v) { v.clear(); v.push_back(3); }},
      {"clear", [](Small& v) { v.clear(); }, [](std::vector<std::uint32_t>& v) { v.clear(); }},
  };
  Small v;
  std::vector<std::uint32_t> expected;
  for (const Step& s : steps) {
    s.step(v);
    s.same(expected);
    EXPECT_EQ(Values(v), expected) << s.what;
    EXPECT_EQ(v.size(), expected.size()) << s.what;
    EXPECT_GE(v.capacity(), v.size()) << s.what;
  }
}

// Copies and moves, of a vector inside and of one on the heap, hold the
// values and leave the source as it should be.
TEST(InlineVector, CopiesMovesAndSwapsKeepTheValues) {
  for (const std::uint32_t count : {3u, 30u}) {
    Small v;
    for (std::uint32_t k = 0; k < count; ++k) v.push_back(k * 3);
    const std::vector<std::uint32_t> values = Values(v);
    Small copy(v);
    EXPECT_EQ(Values(copy), values) << count;
    copy.push_back(99);
    EXPECT_EQ(Values(v), values) << count;  // the copy owns its own values
    Small assigned;
    assigned.assign(50, 1);
    assigned = v;
    EXPECT_EQ(Values(assigned), values) << count;
    Small moved(std::move(assigned));
    EXPECT_EQ(Values(moved), values) << count;
    EXPECT_TRUE(assigned.empty()) << count;
    Small other(2, 8);
    other.swap(moved);
    EXPECT_EQ(Values(other), values) << count;
    EXPECT_EQ(Values(moved), (std::vector<std::uint32_t>{8, 8})) << count;
    moved = std::move(other);
    EXPECT_EQ(Values(moved), values) << count;
  }
}

TEST(InlineVector, AppendsOnlyAtItsEnd) {
  Small v(3, 1);
  const std::uint32_t one[] = {2};
  EXPECT_THROW(v.insert(v.begin(), one, one + 1), std::logic_error);
  EXPECT_EQ(Values(v), (std::vector<std::uint32_t>{1, 1, 1}));
}

}  // namespace inlinevector_test
