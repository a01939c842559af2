#pragma once
// A random-access iterator over the entries of a list read by index, each
// read as a value (a copy, or a view into the list) rather than a reference:
// for lists that keep their entries in a form of their own.

#include <cstddef>
#include <iterator>

template <typename List, typename Value, Value (List::*Read)(std::size_t) const>
class IndexIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = Value;
  using difference_type = std::ptrdiff_t;
  using reference = Value;
  // What -> reads through: the entry, held while it is read.
  struct pointer {
    Value entry;
    const Value* operator->() const { return &entry; }
  };
  IndexIterator() = default;
  IndexIterator(const List* list, std::size_t k) : list_(list), k_(k) {}
  Value operator*() const { return (list_->*Read)(k_); }
  pointer operator->() const { return {**this}; }
  Value operator[](difference_type d) const { return (list_->*Read)(Moved(d)); }
  IndexIterator& operator++() { ++k_; return *this; }
  IndexIterator operator++(int) { IndexIterator was = *this; ++k_; return was; }
  IndexIterator& operator--() { --k_; return *this; }
  IndexIterator operator--(int) { IndexIterator was = *this; --k_; return was; }
  IndexIterator& operator+=(difference_type d) { k_ = Moved(d); return *this; }
  IndexIterator& operator-=(difference_type d) { k_ = Moved(-d); return *this; }
  friend IndexIterator operator+(IndexIterator i, difference_type d) { return i += d; }
  friend IndexIterator operator+(difference_type d, IndexIterator i) { return i += d; }
  friend IndexIterator operator-(IndexIterator i, difference_type d) { return i -= d; }
  friend difference_type operator-(const IndexIterator& a, const IndexIterator& b) {
    return static_cast<difference_type>(a.k_) - static_cast<difference_type>(b.k_);
  }
  friend bool operator==(const IndexIterator& a, const IndexIterator& b) { return a.k_ == b.k_; }
  friend auto operator<=>(const IndexIterator& a, const IndexIterator& b) { return a.k_ <=> b.k_; }

 private:
  std::size_t Moved(difference_type d) const { return static_cast<std::size_t>(static_cast<difference_type>(k_) + d); }
  const List* list_ = nullptr;
  std::size_t k_ = 0;
};
