#pragma once
// A vector of plain values that keeps up to N of them inside itself and
// only more on the heap. The stores of a column of a wide table hold a few
// values each: a million columns would otherwise make millions of small
// blocks, each with the heap's own bytes about it. Values are copied as
// bytes, so only trivially copyable types are taken; room is counted in 32
// bits (no column store comes near 2^32 values).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <type_traits>

template <typename T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T> && N > 0 && N * sizeof(T) >= sizeof(T*));

 public:
  InlineVector() = default;
  InlineVector(std::size_t count, T value) { assign(count, value); }
  InlineVector(const InlineVector& other) { CopyFrom(other); }
  InlineVector(InlineVector&& other) noexcept { TakeFrom(other); }
  InlineVector& operator=(const InlineVector& other) {
    if (this != &other) {
      size_ = 0;
      CopyFrom(other);
    }
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) {
      Free();
      TakeFrom(other);
    }
    return *this;
  }
  ~InlineVector() { Free(); }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return OnHeap() ? heap_ : local_; }
  const T* data() const { return OnHeap() ? heap_ : local_; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](std::size_t i) { return data()[i]; }
  const T& operator[](std::size_t i) const { return data()[i]; }

  void reserve(std::size_t count) {
    if (count > capacity_) Grow(count);
  }
  void push_back(T value) {
    if (size_ == capacity_) Grow(static_cast<std::size_t>(capacity_) * 2);
    data()[size_++] = value;
  }
  // Appends [first, last) (only at the end).
  template <typename It>
  void insert(const T* at, It first, It last) {
    if (at != end()) throw std::logic_error("InlineVector inserts at its end only");
    const std::size_t count = static_cast<std::size_t>(last - first);
    if (size_ + count > capacity_) Grow(std::max(size_ + count, static_cast<std::size_t>(capacity_) * 2));
    std::copy(first, last, data() + size_);
    size_ = Counted(size_ + count);
  }
  void resize(std::size_t count, T value = T()) {
    reserve(count);
    if (count > size_) std::fill(data() + size_, data() + count, value);
    size_ = Counted(count);
  }
  void assign(std::size_t count, T value) {
    size_ = 0;
    resize(count, value);
  }
  void clear() { size_ = 0; }
  // Lets go of the heap's room, back to the room inside.
  void release() {
    Free();
    size_ = 0;
    capacity_ = N;
  }
  void swap(InlineVector& other) noexcept {
    InlineVector t(std::move(other));
    other = std::move(*this);
    *this = std::move(t);
  }

 private:
  bool OnHeap() const { return capacity_ > N; }
  static std::uint32_t Counted(std::size_t n) {
    if (n > 0xFFFFFFFFu) throw std::length_error("InlineVector too long");
    return static_cast<std::uint32_t>(n);
  }
  void Grow(std::size_t count) {
    count = std::max<std::size_t>(count, N + 1);
    T* room = new T[Counted(count)];
    std::memcpy(room, data(), size_ * sizeof(T));
    Free();
    heap_ = room;
    capacity_ = static_cast<std::uint32_t>(count);
  }
  void Free() {
    if (OnHeap()) delete[] heap_;
    capacity_ = N;
  }
  void CopyFrom(const InlineVector& other) {
    reserve(other.size_);
    std::memcpy(data(), other.data(), other.size_ * sizeof(T));
    size_ = other.size_;
  }
  void TakeFrom(InlineVector& other) {
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.OnHeap()) heap_ = other.heap_;
    else std::memcpy(local_, other.local_, sizeof local_);
    other.size_ = 0;
    other.capacity_ = N;
  }

  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = N;  // beyond N: the values are on the heap
  union {
    T* heap_;
    T local_[N];
  };
};
