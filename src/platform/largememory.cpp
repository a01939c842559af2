#include "platform/largememory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Platform {

void AdviseLargeBlock(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // Advised over the whole of its mapping, to the end of its last page, not
  // only over its whole large pages: a mapping advised in part is split in
  // two or three, and one that is split cannot be grown by the system. The
  // system backs with large pages only the whole ones inside; a failure
  // (large pages off) leaves the block as it was, which is correct.
  static const auto kPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = start & ~(kPage - 1);
  const std::uintptr_t end = (start + bytes + kPage - 1) & ~(kPage - 1);
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

namespace {
// From here up a block is a mapping of its own: the heap would keep a freed
// block of tens of megabytes for reuse (and, once it has, hand out such
// blocks from memory it must clear first), so that opening a second large
// file would hold the memory of both.
constexpr std::size_t kMappedBlock = std::size_t{1} << 20;
}  // namespace

void* ZeroedBlock(std::size_t bytes) {
  if (bytes < kMappedBlock) return std::calloc(bytes, 1);
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

std::size_t ReleaseLargePages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + bytes) & ~(kLargePage - 1);
  if (end <= first) return 0;
  // A failure leaves the pages as they were, only not freed.
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
  return static_cast<std::size_t>(end - start);
}

void* GrowZeroedBlock(void* data, std::size_t bytes, std::size_t more) {
  if (more <= bytes) return data;
  if (!data) return ZeroedBlock(more);
  if (bytes >= kMappedBlock) {
    // The pages past the old end come zero, as a fresh mapping's do; the
    // block's last part page was never written past its bytes.
    void* p = ::mremap(data, bytes, more, MREMAP_MAYMOVE);
    return p == MAP_FAILED ? nullptr : p;
  }
  void* p = ZeroedBlock(more);
  if (!p) return nullptr;
  std::memcpy(p, data, bytes);
  FreeZeroedBlock(data, bytes);
  return p;
}

void FreeZeroedBlock(void* data, std::size_t bytes) {
  if (!data) return;
  if (bytes < kMappedBlock) std::free(data);
  else ::munmap(data, bytes);
}

}  // namespace Platform
