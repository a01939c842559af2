#pragma once
// An allocator for the program's largest arrays (a data set's typed grids):
// a block of several megabytes is asked to be backed by large pages, so that
// touching it for the first time costs a page fault per two megabytes rather
// than one per four kilobytes (where the system keeps large pages off, it
// gets small ones).

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// Advises the system that [data, data + bytes) will be used whole; called on
// a fresh block before it is first written.
void AdviseLargeBlock(void* data, std::size_t bytes);

// A zeroed block of bytes (a mapping of its own from a megabyte up, from the
// heap below), null when there is no memory; FreeZeroedBlock takes the same
// size back.
void* ZeroedBlock(std::size_t bytes);
void FreeZeroedBlock(void* data, std::size_t bytes);

// Hands the memory of the whole large pages (two megabytes each, where they
// start) inside [data, data + bytes) back to the system; they read as zeros
// afterwards. Whole large pages only: the system would keep all of one that
// was given back in part. Returns how many bytes from data on are settled,
// up to the end of the last page given back (0 when none lay inside), so
// that the next call can start there.
std::size_t ReleaseLargePages(void* data, std::size_t bytes);

// The value of each element of a run that ZeroedRun hands out: its zero bytes
// as the block came, which no one writes. Only for a fresh block: an element
// made from it in memory used before keeps what that memory held.
struct ZeroBytes {};

// Its blocks come zeroed (a block of a megabyte or more straight from the
// system, whose fresh pages read as zero without being written, and which
// goes straight back when freed, whatever the heap did before), so
// value-initialising an element of arithmetic type writes nothing: a
// vector<T, LargeBlockAllocator<T>> of n zeros costs no pass over its memory
// until each page is first used, on whichever thread uses it. An element
// exposed again by growing a vector within its capacity, after shrinking it,
// keeps its old value: a vector that shrinks and grows again must assign.
template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <typename U>
  explicit LargeBlockAllocator(const LargeBlockAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = ZeroedBlock((n == 0 ? 1 : n) * sizeof(T));
    if (!p) throw std::bad_alloc();
    if (n * sizeof(T) >= kLargeBlock) AdviseLargeBlock(p, n * sizeof(T));
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) { FreeZeroedBlock(p, (n == 0 ? 1 : n) * sizeof(T)); }

  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0 && std::is_arithmetic_v<U>) {
      (void)p;  // already zero
    } else if constexpr ((std::is_same_v<std::remove_cvref_t<Args>, ZeroBytes> && ...) && sizeof...(Args) == 1) {
      static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>,
                    "only a type whose value is its bytes may be left as zero bytes");
      (void)p;  // already zero
    } else {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  }

  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const { return true; }

  static constexpr std::size_t kLargeBlock = std::size_t{8} << 20;
};

// Counts copies of ZeroBytes, for ZeroedRun: the vector learns its size at
// once, takes one fresh block of n elements, and constructs each from
// ZeroBytes, which writes nothing.
struct ZeroBytesIterator {
  using iterator_category = std::random_access_iterator_tag;
  using value_type = ZeroBytes;
  using difference_type = std::ptrdiff_t;
  using pointer = const ZeroBytes*;
  using reference = ZeroBytes;
  std::ptrdiff_t at = 0;
  ZeroBytes operator*() const { return {}; }
  ZeroBytesIterator& operator++() { ++at; return *this; }
  ZeroBytesIterator operator++(int) { ZeroBytesIterator was = *this; ++at; return was; }
  ZeroBytesIterator& operator--() { --at; return *this; }
  ZeroBytesIterator& operator+=(std::ptrdiff_t k) { at += k; return *this; }
  ZeroBytesIterator& operator-=(std::ptrdiff_t k) { at -= k; return *this; }
  ZeroBytesIterator operator+(std::ptrdiff_t k) const { return {at + k}; }
  ZeroBytesIterator operator-(std::ptrdiff_t k) const { return {at - k}; }
  std::ptrdiff_t operator-(const ZeroBytesIterator& o) const { return at - o.at; }
  ZeroBytes operator[](std::ptrdiff_t) const { return {}; }
  bool operator==(const ZeroBytesIterator& o) const { return at == o.at; }
  auto operator<=>(const ZeroBytesIterator& o) const { return at <=> o.at; }
};

// A vector of n elements of a type whose value is its bytes, each element
// all zero bytes, made without writing one: its pages are first touched by
// whoever first writes them, so that a run of hundreds of megabytes can be
// filled in parts on every core rather than written once over on the
// calling thread first. Whoever keeps it must see that zero bytes are a
// value the element may hold (for a record of numbers: all of them +0).
template <typename T>
std::vector<T, LargeBlockAllocator<T>> ZeroedRun(std::size_t n) {
  const ZeroBytesIterator first{0}, last{static_cast<std::ptrdiff_t>(n)};
  return std::vector<T, LargeBlockAllocator<T>>(first, last);
}

}  // namespace Platform
