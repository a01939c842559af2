#pragma once
// Many short texts held back to back in one block of characters, with
// where each ends: the names of a table of 10^6 columns, which as a vector
// of texts cost a 32-byte record each for a name of a few characters.
// Read by index and by iteration as that vector is, each text a view into
// the block (valid while the block is unchanged) or a copy.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/indexiterator.h"
#include "platform/types.h"

class PackedTexts {
 public:
  // Text k in place, valid while the texts are unchanged.
  std::string_view View(std::size_t k) const {
    const std::size_t from = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(chars_.data() + from, ends_[k] - from);
  }
  using const_iterator = IndexIterator<PackedTexts, std::string_view, &PackedTexts::View>;
  using iterator = const_iterator;
  using value_type = String;
  using size_type = std::size_t;

  PackedTexts() = default;
  explicit PackedTexts(const std::vector<String>& texts) {
    std::size_t chars = 0;
    for (const String& t : texts) chars += t.size();
    reserve(texts.size(), chars);
    for (const String& t : texts) push_back(t);
  }

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  String operator[](std::size_t k) const { return String(View(k)); }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Room for count texts of chars characters in all.
  void reserve(std::size_t count, std::size_t chars = 0) {
    ends_.reserve(count);
    chars_.reserve(chars);
  }
  void push_back(std::string_view text) {
    // Each end is held in 32 bits: texts of more characters than that in
    // all are refused rather than read wrongly.
    if (text.size() > std::numeric_limits<std::uint32_t>::max() - chars_.size())
      throw std::length_error("the texts hold too many characters");
    chars_.insert(chars_.end(), text.begin(), text.end());
    ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
  }

  friend bool operator==(const PackedTexts& a, const PackedTexts& b) { return a.ends_ == b.ends_ && a.chars_ == b.chars_; }
  friend bool operator==(const PackedTexts& a, const std::vector<String>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
      if (a.View(k) != b[k]) return false;
    return true;
  }

 private:
  std::vector<char> chars_;
  std::vector<std::uint32_t> ends_;
};
