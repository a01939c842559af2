#pragma once
// A 1-based list of variable names (entry 0 the empty text) read as a
// vector of texts is: by index, size, iteration, each entry a copy of its
// name. A table of 10^6 columns names each column once: the list of every
// variable holds the names packed in one block that its continuous
// variables' list and the menus share, and that list holds only which of
// them it names. A list changed while the block is shared takes a block of
// its own, so a holder never sees its names change.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/packedtexts.h"
#include "platform/types.h"

class NameList {
 public:
  // The names 1 .. n, in a block that may be shared.
  using Block = PackedTexts;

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
  String operator[](std::size_t k) const { return String(View(k)); }
  using const_iterator = IndexIterator<NameList, String, &NameList::operator[]>;
  // Entry k in place, valid while the list and its block stand.
  std::string_view View(std::size_t k) const {
    const std::size_t n = picked_ ? static_cast<std::size_t>(pick_[k]) : k;
    return n == 0 ? std::string_view() : Names().View(n - 1);
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  using iterator = const_iterator;

  // Entry 0 alone, keeping room for count names of chars characters in all.
  void Clear(std::size_t count = 0, std::size_t chars = 0);
  void push_back(std::string_view name);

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
      if (a.View(k) != std::string_view(b[k])) return false;
    return true;
  }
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
inline String At(const NameList& names, Integer k) { return names[static_cast<std::size_t>(k)]; }
}  // namespace Platform
