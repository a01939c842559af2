#pragma once
// An allocator for the program's largest arrays (a data set's typed grids):
// a block of several megabytes is asked to be backed by large pages, so that
// touching it for the first time costs a page fault per two megabytes rather
// than one per four kilobytes. Below that size, or where the system keeps
// large pages off, it is the standard allocator.

#include <cstddef>
#include <memory>

namespace Platform {

// Advises the system that [data, data + bytes) will be used whole; called on
// a fresh block before it is first written.
void AdviseLargeBlock(void* data, std::size_t bytes);

template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <typename U>
  explicit LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

  T* allocate(std::size_t n) {
    T* p = std::allocator<T>().allocate(n);
    if (n * sizeof(T) >= kLargeBlock) AdviseLargeBlock(p, n * sizeof(T));
    return p;
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }

  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const { return true; }

  static constexpr std::size_t kLargeBlock = std::size_t{8} << 20;
};

}  // namespace Platform
