#pragma once
// A pop-up menu's rows paired with the options they stand for: the window
// reads a row's text into its option once, through Parse, which refuses a
// text that names no row; the drawing and the computations then compare
// options, never texts.

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/types.h"

template <typename Kind, std::size_t N>
class MenuRows {
 public:
  using Table = std::array<std::pair<Kind, const char*>, N>;

  explicit MenuRows(const Table& rows) : rows_(rows) {
    texts_.reserve(N);
    for (const auto& row : rows_) texts_.emplace_back(row.second);
  }

  // The rows' texts, in the menu's order.
  const std::vector<String>& Texts() const { return texts_; }

  // The option a row's text names (in any letter case); nothing for a text
  // that names no row.
  std::optional<Kind> Parse(const String& text) const {
    for (const auto& [kind, name] : rows_) {
      if (Platform::SameText(text, name)) return kind;
    }
    return std::nullopt;
  }

  // The row text of an option (the first row's for an option without one).
  const String& Text(Kind kind) const {
    for (std::size_t i = 0; i < N; ++i) {
      if (rows_[i].first == kind) return texts_[i];
    }
    return texts_.front();
  }

 private:
  Table rows_;
  std::vector<String> texts_;
};
