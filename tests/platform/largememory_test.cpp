#include "platform/largememory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// A record of numbers, as a data set keeps one per observation.
struct Record {
  double a, b, c;
  float d, e;
};

template <typename T>
bool AllZeroBytes(const std::vector<T, Platform::LargeBlockAllocator<T>>& run) {
  static const std::vector<unsigned char> zeros(1 << 16);
  const auto* bytes = reinterpret_cast<const unsigned char*>(run.data());
  for (std::size_t at = 0, end = run.size() * sizeof(T); at < end; at += zeros.size())
    if (std::memcmp(bytes + at, zeros.data(), std::min(zeros.size(), end - at)) != 0) return false;
  return true;
}

// Runs of every size about the edges where a block comes from the heap or
// from a mapping of its own, and where it is advised to use large pages,
// read as zero bytes throughout, also where the memory of runs written over
// and freed is handed out again; each holds as many elements as asked.
TEST(LargeMemory, ZeroedRunsReadAsZeroBytesWhereverTheirMemoryCameFrom) {
  using Run = std::vector<Record, Platform::LargeBlockAllocator<Record>>;
  constexpr std::size_t kMapped = kMegabyte / sizeof(Record);
  constexpr std::size_t kAdvised = Platform::LargeBlockAllocator<Record>::kLargeBlock / sizeof(Record);
  const std::size_t sizes[] = {0, 1, 3, 1000, kMapped - 1, kMapped, kMapped + 1, kAdvised - 1, kAdvised, kAdvised + 1};
  for (int round = 0; round < 3; ++round) {
    std::vector<Run> kept;
    for (std::size_t n : sizes) {
      for (int copy = 0; copy < 2; ++copy) {
        Run run = Platform::ZeroedRun<Record>(n);
        ASSERT_EQ(run.size(), n) << round;
        ASSERT_TRUE(AllZeroBytes(run)) << n << " elements, round " << round;
        // Written over, so that memory handed out again shows if it is not cleared.
        if (n > 0) std::memset(static_cast<void*>(run.data()), 0xA5, n * sizeof(Record));
        if (copy % 2) kept.push_back(std::move(run));
      }
    }
    // Small runs freed in between bigger ones, then asked for again.
    for (std::size_t k = 0; k < kept.size(); k += 2) Run().swap(kept[k]);
    for (std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{1000}}) {
      Run again = Platform::ZeroedRun<Record>(n);
      ASSERT_TRUE(AllZeroBytes(again)) << n << " elements again, round " << round;
    }
  }
}

}  // namespace
