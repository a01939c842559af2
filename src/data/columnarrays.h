#pragma once
// Arrays the data window keeps an entry of for every column. A table of
// 10^6 columns of a few rows would spend more on them than on its cells:
// a count of cells held in 64 bits where a few rows need 8, and maps
// between columns and variables that, where every column is numeric, only
// say that column k is variable k + 1.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/types.h"

// Counts (of a column's cells, so from 0 to the observations), each in as
// few bytes as the largest count that assign allows for needs. Writes to
// different entries may run on different threads as long as none passes
// that largest count; one that does widens every entry.
class CountArray {
 public:
  // What an entry of a CountArray that can be written reads as.
  class Entry {
   public:
    Entry(CountArray& array, std::size_t k) : array_(array), k_(k) {}
    Entry& operator=(Integer value) {
      array_.Set(k_, value);
      return *this;
    }
    Entry& operator+=(Integer value) { return *this = Integer(*this) + value; }
    operator Integer() const { return static_cast<const CountArray&>(array_)[k_]; }  // NOLINT: read as the count

   private:
    CountArray& array_;
    std::size_t k_;
  };

  CountArray() = default;
  CountArray(std::size_t n, Integer value) { assign(n, value); }

  std::size_t size() const { return size_; }
  // n entries of value, each in room enough for counts up to most.
  void assign(std::size_t n, Integer value, Integer most = 0) {
    size_ = n;
    width_ = WidthFor(most > value ? most : value);
    bytes_.assign(n * width_, 0);
    if (value != 0)
      for (std::size_t k = 0; k < n; ++k) Write(k, value);
  }
  Integer operator[](std::size_t k) const {
    switch (width_) {
      case 1: return bytes_[k];
      case 2: return Read<std::uint16_t>(k);
      case 4: return Read<std::uint32_t>(k);
      default: return Read<Integer>(k);
    }
  }
  Entry operator[](std::size_t k) { return Entry(*this, k); }
  void push_back(Integer value) {
    bytes_.resize((size_ + 1) * width_, 0);
    ++size_;
    Set(size_ - 1, value);
  }
  void Set(std::size_t k, Integer value) {
    if (WidthFor(value) > width_) Widen(WidthFor(value));
    Write(k, value);
  }

  friend bool operator==(const CountArray& a, const CountArray& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (a[k] != b[k]) return false;
    return true;
  }

 private:
  // Bytes for a count of at most most; a negative one takes the full width.
  static std::size_t WidthFor(Integer most) {
    if (most < 0) return sizeof(Integer);
    if (most <= 0xFF) return 1;
    if (most <= 0xFFFF) return 2;
    if (most <= 0xFFFFFFFF) return 4;
    return sizeof(Integer);
  }
  template <typename T>
  Integer Read(std::size_t k) const {
    T v;
    std::memcpy(&v, bytes_.data() + k * sizeof(T), sizeof(T));
    return static_cast<Integer>(v);
  }
  template <typename T>
  void Put(std::size_t k, Integer value) {
    const T v = static_cast<T>(value);
    std::memcpy(bytes_.data() + k * sizeof(T), &v, sizeof(T));
  }
  void Write(std::size_t k, Integer value) {
    switch (width_) {
      case 1: bytes_[k] = static_cast<std::uint8_t>(value); break;
      case 2: Put<std::uint16_t>(k, value); break;
      case 4: Put<std::uint32_t>(k, value); break;
      default: Put<Integer>(k, value); break;
    }
  }
  void Widen(std::size_t width) {
    CountArray wider;
    wider.size_ = size_;
    wider.width_ = width;
    wider.bytes_.assign(size_ * width, 0);
    for (std::size_t k = 0; k < size_; ++k) wider.Write(k, (*this)[k]);
    *this = std::move(wider);
  }

  std::size_t size_ = 0, width_ = 1;
  std::vector<std::uint8_t> bytes_;
};

// A 32-bit index by position (a column's variable, a variable's column)
// that holds no entries while they are 0 but for one run of consecutive
// positions whose entries go up by one from position to position (k + a
// shift): what the maps of a table of numeric columns are. An entry set
// otherwise makes it hold every entry.
class FoldedIndex {
 public:
  // n entries of 0.
  explicit FoldedIndex(std::size_t n = 0) { assign(n); }
  std::size_t size() const { return size_; }
  // n entries of 0.
  void assign(std::size_t n) {
    size_ = n;
    from_ = until_ = 0;
    shift_ = 0;
    std::vector<std::int32_t>().swap(held_);
    holds_ = false;
  }
  std::int32_t operator[](std::size_t k) const {
    if (holds_) return held_[k];
    return k >= from_ && k < until_ ? static_cast<std::int32_t>(static_cast<std::int64_t>(k) + shift_) : 0;
  }
  void Set(std::size_t k, std::int32_t value) {
    if (!holds_) {
      if (value == (*this)[k]) return;
      if (from_ == until_ && value != 0) {
        // The run starts here.
        from_ = k;
        until_ = k + 1;
        shift_ = static_cast<std::int64_t>(value) - static_cast<std::int64_t>(k);
        return;
      }
      if (k == until_ && static_cast<std::int64_t>(value) == static_cast<std::int64_t>(k) + shift_) {
        ++until_;
        return;
      }
      Hold();
    }
    held_[k] = value;
  }
  void push_back(std::int32_t value) {
    if (holds_) held_.push_back(value);
    ++size_;
    Set(size_ - 1, value);
  }
  // Whether it holds its entries one by one (a test's seam).
  bool HoldsEntries() const { return holds_; }

 private:
  void Hold() {
    std::vector<std::int32_t> held(size_);
    for (std::size_t k = 0; k < size_; ++k) held[k] = (*this)[k];
    held_ = std::move(held);
    holds_ = true;
  }

  std::size_t size_ = 0, from_ = 0, until_ = 0;
  std::int64_t shift_ = 0;
  bool holds_ = false;
  std::vector<std::int32_t> held_;
};

// Read as Platform::CheckedElement reads a vector.
namespace Platform {
inline Integer CheckedElement(const CountArray& counts, Integer i, Integer fallback = 0) {
  return i >= 1 && i < static_cast<Integer>(counts.size()) ? counts[static_cast<std::size_t>(i)] : fallback;
}
}  // namespace Platform
