#pragma once
// An allocator for the program's largest arrays (a data set's typed grids):
// a block of several megabytes is asked to be backed by large pages, so that
// touching it for the first time costs a page fault per two megabytes rather
// than one per four kilobytes (where the system keeps large pages off, it
// gets small ones).

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

// Advises the system that [data, data + bytes) will be used whole; called on
// a fresh block from ZeroedBlock of a mapping of its own (every page it
// touches the block's) before it is first written.
void AdviseLargeBlock(void* data, std::size_t bytes);

// A zeroed block of bytes (a mapping of its own from a megabyte up, from the
// heap below), null when there is no memory; FreeZeroedBlock takes the same
// size back.
void* ZeroedBlock(std::size_t bytes);
void FreeZeroedBlock(void* data, std::size_t bytes);

// Grows a block of bytes from ZeroedBlock to more bytes: the bytes it held
// keep their values and the new ones read as zero. A block of its own
// mapping is grown by the system, which extends it or moves its pages to a
// larger range without copying them, so that the old block and the new are
// never both held and no byte is written; a small one is copied. Null when
// there is no memory, the block then as it was; more no larger than bytes
// gives the block back as it is.
void* GrowZeroedBlock(void* data, std::size_t bytes, std::size_t more);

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

// A run of elements of a type whose value is its bytes, in one block from
// ZeroedBlock, for a data set's grids: a run grown past its room keeps its
// elements where they are in memory, as the system moves the block's pages
// rather than a copy writing them into a second block, so that adding to a
// grid of gigabytes neither holds it twice for a moment nor writes it all
// on the thread that adds. Room not yet used costs address space, not
// memory: it is zero bytes as the block came until it is first written.
template <typename T>
class GrowingRun {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "a growing run moves its elements as bytes");

 public:
  // One element, T().
  GrowingRun() { Zeroed(1, 1); }
  GrowingRun(const GrowingRun& other) {
    Take(other.size_);
    if (other.size_ > 0) std::memcpy(static_cast<void*>(data_), other.data_, other.size_ * sizeof(T));
    size_ = other.size_;
    written_ = size_;
  }
  GrowingRun(GrowingRun&& other) noexcept { Swap(other); }
  GrowingRun& operator=(const GrowingRun& other) {
    if (this != &other) {
      GrowingRun copy(other);
      Swap(copy);
    }
    return *this;
  }
  GrowingRun& operator=(GrowingRun&& other) noexcept {
    if (this != &other) {
      Free();
      Swap(other);
    }
    return *this;
  }
  ~GrowingRun() { Free(); }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](std::size_t at) { return data_[at]; }
  const T& operator[](std::size_t at) const { return data_[at]; }

  // n elements, each T(), in a fresh block with room for room elements in
  // all (room the system will not give is done without). The old block goes
  // first, so that the two are never held at once.
  void Zeroed(std::size_t n, std::size_t room = 0) {
    Free();
    room = std::max(room, n);
    if (room > n && !Take(room, std::nothrow)) room = n;
    if (!data_) Take(room);
    size_ = n;
    // Its elements may be written through operator[] from here on: only the
    // room past them stays sure to be zero bytes.
    written_ = n;
    if (!DefaultIsZeroBytes()) FillDefault(0, n);
  }
  // n elements, each value; the block kept where it has room for them.
  void Assign(std::size_t n, const T& value) {
    if (n > capacity_) {
      GrowingRun fresh(n);
      Swap(fresh);
    }
    std::fill(data_, data_ + n, value);
    size_ = n;
    written_ = std::max(written_, n);
  }
  void Fill(const T& value) { Assign(size_, value); }

  // Room for n elements in all; room the system will not give is done
  // without, the run as it was.
  void Reserve(std::size_t n) { Grow(n, std::nothrow); }

  // n elements, those past the present ones T(). Past its room the run
  // grows by half again, so that adding one element at a time moves the
  // block only now and then.
  void Resize(std::size_t n) {
    if (n > capacity_ && !Grow(std::max(n, capacity_ + capacity_ / 2), std::nothrow)) Grow(n);
    if (n > size_) {
      // Past what was ever written the block is still zero bytes.
      FillDefault(size_, DefaultIsZeroBytes() ? std::min(n, written_) : n);
    }
    size_ = n;
    written_ = std::max(written_, n);
  }

 private:
  // Room for n elements, none of them yet made.
  explicit GrowingRun(std::size_t n) { Take(n); }
  static bool DefaultIsZeroBytes() {
    if constexpr (std::is_arithmetic_v<T>) {
      return true;
    } else {
      const T value{};
      const unsigned char zeros[sizeof(T)] = {};
      return std::memcmp(&value, zeros, sizeof(T)) == 0;
    }
  }
  void FillDefault(std::size_t from, std::size_t to) {
    if (from < to) std::fill(data_ + from, data_ + to, T());
  }
  static std::size_t BytesFor(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return (n == 0 ? 1 : n) * sizeof(T);
  }
  // A fresh block of room for n elements in place of none held.
  bool Take(std::size_t n, std::nothrow_t) {
    const std::size_t bytes = BytesFor(n);
    void* p = ZeroedBlock(bytes);
    if (!p) return false;
    if (bytes >= kLargeBlock) AdviseLargeBlock(p, bytes);
    data_ = static_cast<T*>(p);
    capacity_ = n == 0 ? 1 : n;
    return true;
  }
  void Take(std::size_t n) {
    if (!Take(n, std::nothrow)) throw std::bad_alloc();
  }
  bool Grow(std::size_t n, std::nothrow_t) {
    if (n <= capacity_) return true;
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) return false;
    void* p = GrowZeroedBlock(data_, capacity_ * sizeof(T), n * sizeof(T));
    if (!p) return false;
    if (n * sizeof(T) >= kLargeBlock) AdviseLargeBlock(p, n * sizeof(T));
    data_ = static_cast<T*>(p);
    capacity_ = n;
    return true;
  }
  void Grow(std::size_t n) {
    if (!Grow(n, std::nothrow)) throw std::bad_alloc();
  }
  void Free() {
    if (data_) FreeZeroedBlock(data_, capacity_ * sizeof(T));
    data_ = nullptr;
    size_ = capacity_ = written_ = 0;
  }
  void Swap(GrowingRun& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
    std::swap(written_, other.written_);
  }

  static constexpr std::size_t kLargeBlock = LargeBlockAllocator<T>::kLargeBlock;
  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // Elements from here on have not been written since the block came.
  std::size_t written_ = 0;
};

}  // namespace Platform
