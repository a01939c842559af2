#pragma once
// A 1-based list of variable names (entry 0 the empty text) read as a
// vector of texts is: by index, size, iteration. A table of 10^6 columns
// names each column once: the list of every variable holds the names in
// one block that its continuous variables' list and the menus share, and
// that list holds only which of them it names. A list changed while the
// block is shared takes a block of its own, so a holder never sees its
// names change.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/types.h"

class NameList {
 public:
  // The names 1 .. n, in a block that may be shared.
  using Block = std::vector<String>;

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = String;
    using difference_type = std::ptrdiff_t;
    using pointer = const String*;
    using reference = const String&;
    const_iterator() = default;
    const_iterator(const NameList* list, std::size_t k) : list_(list), k_(k) {}
    reference operator*() const { return (*list_)[k_]; }
    pointer operator->() const { return &(*list_)[k_]; }
    reference operator[](difference_type d) const { return (*list_)[Moved(d)]; }
    const_iterator& operator++() { ++k_; return *this; }
    const_iterator operator++(int) { const_iterator was = *this; ++k_; return was; }
    const_iterator& operator--() { --k_; return *this; }
    const_iterator operator--(int) { const_iterator was = *this; --k_; return was; }
    const_iterator& operator+=(difference_type d) { k_ = Moved(d); return *this; }
    const_iterator& operator-=(difference_type d) { k_ = Moved(-d); return *this; }
    friend const_iterator operator+(const_iterator i, difference_type d) { return i += d; }
    friend const_iterator operator+(difference_type d, const_iterator i) { return i += d; }
    friend const_iterator operator-(const_iterator i, difference_type d) { return i -= d; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.k_) - static_cast<difference_type>(b.k_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.k_ == b.k_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.k_ <=> b.k_; }

   private:
    std::size_t Moved(difference_type d) const { return static_cast<std::size_t>(static_cast<difference_type>(k_) + d); }
    const NameList* list_ = nullptr;
    std::size_t k_ = 0;
  };
  using iterator = const_iterator;
  using value_type = String;
  using size_type = std::size_t;

  // Entry 0 alone.
  NameList() = default;
  // The entries of a 1-based vector (its entry 0 is dropped; none: entry 0 alone).
  NameList(std::vector<String> names) { Assign(std::move(names)); }  // NOLINT: read as the vector it replaces
  NameList& operator=(std::vector<String> names) {
    Assign(std::move(names));
    return *this;
  }

  std::size_t size() const { return picked_ ? pick_.size() : Names().size() + 1; }
  bool empty() const { return false; }
  const String& operator[](std::size_t k) const {
    const std::size_t n = picked_ ? static_cast<std::size_t>(pick_[k]) : k;
    return n == 0 ? Empty() : Names()[n - 1];
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Entry 0 alone, keeping the room reserved for count names.
  void Clear(std::size_t count = 0);
  void push_back(const String& name);

  // The entries of all at positions at(1) .. in order: a list that names them
  // and shares all's block.
  void ViewOf(const NameList& all, std::vector<std::int32_t> at);
  // A block of names 1 .. n, whoever else holds it. A list of every name
  // that the block holds, once each, gives its own block.
  std::shared_ptr<const Block> SharedBlock() const;

  friend bool operator==(const NameList& a, const NameList& b) { return Same(a, b); }
  friend bool operator==(const NameList& a, const std::vector<String>& b) { return Same(a, b); }

 private:
  template <typename A, typename B>
  static bool Same(const A& a, const B& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (a[k] != b[k]) return false;
    return true;
  }
  static const String& Empty();
  const Block& Names() const;
  void Assign(std::vector<String> names);
  // Makes the block this list's own, unshared, with its entries in order.
  Block& OwnBlock();

  std::shared_ptr<Block> block_;
  // Picked from the block: pick_[k] the place in it (1 ..) of entry k, 0 the
  // empty text; otherwise entry k is block name k.
  bool picked_ = false;
  std::vector<std::int32_t> pick_;
};

// Read as Platform::UpperBound and Platform::At read a vector.
namespace Platform {
inline Integer UpperBound(const NameList& names) { return static_cast<Integer>(names.size()) - 1; }
inline const String& At(const NameList& names, Integer k) { return names[static_cast<std::size_t>(k)]; }
}  // namespace Platform
