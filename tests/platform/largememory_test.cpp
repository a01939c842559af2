#include "platform/largememory.h"

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

namespace largememory_test {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;
constexpr std::size_t kLargePage = 2 * kMegabyte;

// Only the whole large pages inside the range given read as zeros after it
// is given back; every byte around them keeps its value, and the bytes
// reported settled end where the last page given back ends.
TEST(LargeMemory, OnlyWholeLargePagesInsideARangeAreGivenBack) {
  const std::size_t size = 16 * kMegabyte;
  auto* block = static_cast<unsigned char*>(Platform::ZeroedBlock(size));
  ASSERT_NE(block, nullptr);
  const auto base = reinterpret_cast<std::uintptr_t>(block);
  // The first large page boundary inside the block, and the offsets of
  // ranges that start and end just before, on and after such boundaries.
  const std::size_t edge = ((base + kLargePage - 1) & ~(kLargePage - 1)) - base;
  struct Case {
    const char* what;
    std::size_t from, bytes;
  };
  const Case cases[] = {
      {"less than a page", edge + 1, kLargePage},
      {"one page from a boundary", edge, kLargePage},
      {"one page and a byte short", edge, kLargePage - 1},
      {"starting a byte past a boundary", edge + 1, 3 * kLargePage},
      {"ending a byte past a boundary", edge + kLargePage, 2 * kLargePage + 1},
  };
  for (const Case& c : cases) {
    std::memset(block, 0x5A, size);
    const std::size_t settled = Platform::ReleaseLargePages(block + c.from, c.bytes);
    // What must be gone: the pages wholly inside [from, from + bytes).
    const std::uintptr_t start = base + c.from;
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + c.bytes) & ~(kLargePage - 1);
    EXPECT_EQ(settled, end > first ? end - start : 0) << c.what;
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < size; ++i) {
      const std::uintptr_t at = base + i;
      const unsigned char expected = end > first && at >= first && at < end ? 0 : 0x5A;
      wrong += block[i] != expected ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u) << c.what;
  }
  Platform::FreeZeroedBlock(block, size);
}

}  // namespace
