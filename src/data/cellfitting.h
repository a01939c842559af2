#pragma once
// Fitting a column's width to its cells: which cells are measured, and the
// widths of the texts measured kept for the next columns.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/hashconstants.h"
#include "data/inlinevector.h"
#include "platform/textroom.h"
#include "platform/types.h"

namespace CellFitting {

// The width a column needs: 80 pixels, or what its heading or its widest
// cells need where that is more. Of the cells only those of the most
// characters are measured, at most a few hundred of them: numbers of as
// many characters differ little in width, and a column of a million cells
// costs no more than a short one.
constexpr std::size_t kMeasured = 256;

// The cells of the most characters so far: how many, and the first
// kMeasured of them (by row).
struct Longest {
  std::size_t length = 0;
  // A column of a wide table has a few rows, held with no block of their own.
  InlineVector<Integer, 4> rows;
  void Take(std::size_t cellLength, Integer row) {
    if (cellLength == 0 || cellLength < length) return;
    if (cellLength > length) {
      length = cellLength;
      rows.clear();
    }
    if (rows.size() < kMeasured) rows.push_back(row);
  }
  // The longest cells of this part and of a later one.
  void Join(const Longest& later) {
    if (later.length > length) {
      *this = later;
      return;
    }
    if (later.length == length)
      for (Integer row : later.rows) Take(length, row);
  }
};

// The widths of cell texts measured, by text: the columns of a wide table
// hold the same few numbers again and again, and measuring a text is the
// main work of fitting a column. A text of up to 7 bytes (a number of a
// wide table) is found by its bytes and length packed in one word, in a
// table of open places, with no string made or hashed; a longer one by its
// text.
class MeasuredCells {
 public:
  template <typename Measure>
  double Of(std::string_view text, Measure&& measure) {
    if (text.size() > kPacked) {
      String key(text);
      auto found = longer_.find(key);
      if (found == longer_.end()) found = longer_.emplace(std::move(key), measure(text)).first;
      return found->second;
    }
    const std::uint64_t key = Packed(text);
    std::size_t at = PlaceOf(key);
    if (keys_[at] == key) return widths_[at];
    const double width = measure(text);
    if (2 * (used_ + 1) > keys_.size()) {
      Grow();
      at = PlaceOf(key);
    }
    keys_[at] = key;
    widths_[at] = width;
    ++used_;
    return width;
  }

 private:
  static constexpr std::size_t kPacked = 7;
  // The length in the top byte, never zero: no packed text is the empty place 0.
  static std::uint64_t Packed(std::string_view text) {
    std::uint64_t key = static_cast<std::uint64_t>(text.size() + 1) << 56;
    for (std::size_t k = 0; k < text.size(); ++k)
      key |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[k])) << (8 * k);
    return key;
  }
  // The place holding key, or the empty one where it would go.
  std::size_t PlaceOf(std::uint64_t key) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t at = static_cast<std::size_t>((key * HashConstants::kGoldenRatio) >> (64 - std::countr_zero(keys_.size())));
    while (keys_[at] != 0 && keys_[at] != key) at = (at + 1) & mask;
    return at;
  }
  void Grow() {
    std::vector<std::uint64_t> keys(keys_.size() * 2, 0);
    std::vector<double> widths(keys.size(), 0.0);
    keys.swap(keys_);
    widths.swap(widths_);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == 0) continue;
      const std::size_t at = PlaceOf(keys[k]);
      keys_[at] = keys[k];
      widths_[at] = widths[k];
    }
  }

  std::vector<std::uint64_t> keys_ = std::vector<std::uint64_t>(64, 0);
  std::vector<double> widths_ = std::vector<double>(64, 0.0);
  std::size_t used_ = 0;
  std::unordered_map<String, double> longer_;
};

// Without headings given, the width of the cells alone (at least 80).
template <typename CellAt>
Integer FittedWidth(const String& heading, const Longest& longest, CellAt&& cellAt, MeasuredCells& measured,
                    Platform::HeadingWidths* headings) {
  double width = std::max(80.0, headings ? headings->Of(heading) : 0.0);
  for (Integer row : longest.rows)
    width = std::max(width, measured.Of(cellAt(row), [](std::string_view text) {
      return Platform::CellWidthFor(String(text));
    }));
  return static_cast<Integer>(std::ceil(width));
}

}  // namespace CellFitting
