#include "data/celltable.h"

#include <algorithm>
#include <stdexcept>

#include <atomic>

namespace {

// Versions are drawn from one counter, so no two tables ever share one.
std::atomic<std::uint64_t> versions{0};

std::string_view Stored(std::string_view text) { return text == "*" ? std::string_view() : text; }

}  // namespace

void CellTable::SetColumnCount(Integer count) {
  Touch();
  if (count < 0) count = 0;
  // Cells are filed under a 24-bit column number.
  if (count >= (Integer{1} << 24)) count = (Integer{1} << 24) - 1;
  columns_ = count;
}

String CellTable::Heading(Integer column) const {
  if (column < 0 || column >= static_cast<Integer>(headings_.size())) return String();
  return headings_[static_cast<std::size_t>(column)];
}

void CellTable::SetHeading(Integer column, const String& text) {
  Touch();
  if (column < 0 || column >= (Integer{1} << 24)) return;
  if (column >= static_cast<Integer>(headings_.size())) headings_.resize(static_cast<std::size_t>(column) + 1);
  headings_[static_cast<std::size_t>(column)] = text;
}

std::string_view CellTable::BaseCell(Integer storedRow, Integer column) const {
  if (column >= baseWidth_) return {};
  const std::uint64_t k = static_cast<std::uint64_t>(storedRow * baseWidth_ + column);
  const std::uint8_t len = length_[k];
  if (len == kLong) {
    auto it = extra_.find(KeyOf(storedRow, column) | (Key{1} << 63));
    return it == extra_.end() ? std::string_view() : std::string_view(it->second);
  }
  std::uint64_t offset = blockStart_[k / kBlock];
  for (std::uint64_t j = k - k % kBlock; j < k; ++j) {
    const std::uint8_t l = length_[j];
    offset += l == kLong ? 0 : l;
  }
  return std::string_view(text_.data() + offset, len);
}

std::string_view CellTable::CellView(Integer row, Integer column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= columns_) return {};
  const Integer stored = StoredRow(row);
  if (column < static_cast<Integer>(extraInColumn_.size()) && extraInColumn_[static_cast<std::size_t>(column)] > 0) {
    auto it = extra_.find(KeyOf(stored, column));
    if (it != extra_.end()) return it->second;
  }
  return BaseCell(stored, column);
}

void CellTable::PutExtra(Integer storedRow, Integer column, std::string_view text) {
  auto [it, added] = extra_.try_emplace(KeyOf(storedRow, column));
  it->second.assign(text.data(), text.size());
  if (added) {
    if (column >= static_cast<Integer>(extraInColumn_.size())) extraInColumn_.resize(static_cast<std::size_t>(column) + 1, 0);
    ++extraInColumn_[static_cast<std::size_t>(column)];
  }
}

void CellTable::SetCell(Integer row, Integer column, const String& text) {
  Touch();
  if (row < 0 || row >= RowCount() || column < 0 || column >= (Integer{1} << 24)) return;
  PutExtra(StoredRow(row), column, Stored(text));
}

void CellTable::AddRow(const String& firstCell) {
  Touch();
  if (rows_ >= 0xFFFFFFFFLL) throw std::length_error("too many rows");
  const Integer stored = storedRows_++;
  for (Integer c = 0; c < baseWidth_; ++c) AppendBaseCell({});
  if (!order_.empty()) order_.push_back(static_cast<std::uint32_t>(stored));
  ++rows_;
  if (!firstCell.empty()) PutExtra(stored, 0, Stored(firstCell));
}

void CellTable::ReorderRows(const std::vector<Integer>& newOrder) {
  Touch();
  if (static_cast<Integer>(newOrder.size()) != RowCount()) return;
  std::vector<std::uint32_t> next(newOrder.size());
  for (std::size_t r = 0; r < newOrder.size(); ++r) next[r] = static_cast<std::uint32_t>(StoredRow(newOrder[r]));
  order_.swap(next);
}

bool CellTable::ColumnEditable(Integer column) const {
  return column >= 0 && column < static_cast<Integer>(editable_.size()) && editable_[static_cast<std::size_t>(column)];
}

void CellTable::SetColumnEditable(Integer column, bool editable) {
  if (column < 0 || column >= (Integer{1} << 24)) return;
  if (column >= static_cast<Integer>(editable_.size())) editable_.resize(static_cast<std::size_t>(column) + 1, 0);
  editable_[static_cast<std::size_t>(column)] = editable ? 1 : 0;
}

bool CellTable::ColumnRightAligned(Integer column) const {
  return column >= 0 && column < static_cast<Integer>(rightAligned_.size()) &&
         rightAligned_[static_cast<std::size_t>(column)];
}

void CellTable::SetColumnRightAligned(Integer column, bool right) {
  if (column < 0 || column >= (Integer{1} << 24)) return;
  if (column >= static_cast<Integer>(rightAligned_.size())) rightAligned_.resize(static_cast<std::size_t>(column) + 1, 0);
  rightAligned_[static_cast<std::size_t>(column)] = right ? 1 : 0;
}

void CellTable::AppendBaseCell(std::string_view text) {
  const std::uint64_t k = length_.size();
  if (k % kBlock == 0) blockStart_.push_back(textEnd_);
  if (text.size() >= kLong) {
    length_.push_back(kLong);
    // Long cells are kept whole beside the buffer; the top bit tells them from
    // edits of the same cell.
    const Integer row = static_cast<Integer>(k / static_cast<std::uint64_t>(baseWidth_));
    const Integer column = static_cast<Integer>(k % static_cast<std::uint64_t>(baseWidth_));
    extra_[KeyOf(row, column) | (Key{1} << 63)] = String(text);
    return;
  }
  length_.push_back(static_cast<std::uint8_t>(text.size()));
  text_.insert(text_.end(), text.begin(), text.end());
  textEnd_ += text.size();
}

void CellTable::BeginBuild(const std::vector<String>& headings, Integer expectedTextBytes) {
  *this = CellTable();
  Touch();
  headings_ = headings;
  baseWidth_ = static_cast<Integer>(headings.size());
  SetColumnCount(baseWidth_);
  // Reserving more than is used costs address space only: untouched pages are
  // never made resident.
  if (expectedTextBytes > 0) text_.reserve(static_cast<std::size_t>(expectedTextBytes));
}

void CellTable::BeginRow() { fieldInRow_ = 0; }

void CellTable::AddField(std::string_view text) {
  text = Stored(text);
  if (fieldInRow_ < baseWidth_) {
    AppendBaseCell(text);
  } else {
    if (fieldInRow_ >= columns_) SetColumnCount(fieldInRow_ + 1);
    if (!text.empty()) PutExtra(storedRows_, fieldInRow_, text);
  }
  ++fieldInRow_;
}

void CellTable::EndRow() {
  Touch();
  if (rows_ >= 0xFFFFFFFFLL) throw std::length_error("too many rows");
  for (; fieldInRow_ < baseWidth_; ++fieldInRow_) AppendBaseCell({});
  if (!order_.empty()) order_.push_back(static_cast<std::uint32_t>(storedRows_));
  ++storedRows_;
  ++rows_;
}

void CellTable::EndBuild() {}

Integer CellTable::MemoryBytes() const {
  Integer bytes = static_cast<Integer>(text_.size() + length_.size() + blockStart_.size() * 8 + order_.size() * 4);
  for (const auto& [key, text] : extra_) bytes += static_cast<Integer>(text.capacity() + 48);
  return bytes;
}

void CellTable::Touch() { version_ = ++versions; }
