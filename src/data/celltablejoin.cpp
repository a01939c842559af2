// The numbering of a column whose rows were read in parts, each part
// numbering its own texts: the join gives them the numbers, and the kind,
// that one pass over every row would.

#include <string_view>
#include <vector>

#include "data/celltable.h"

std::vector<std::uint32_t> CellTable::FirstCellOfCodes(const Column& c) {
  const std::uint32_t codes = CodeCount(c);
  std::vector<std::uint32_t> first(codes, kNoCode);
  std::uint32_t found = 1;  // the empty text's needs none
  for (std::uint32_t i = 0; i < c.cells && found < codes; ++i)
    if (const std::uint32_t code = CodeAt(c, i); code != 0 && first[code] == kNoCode) first[code] = i, ++found;
  return first;
}

bool CellTable::CodeOfAt(Column& joined, std::string_view text, Integer row, std::uint32_t& code) {
  // One pass over every row judges at its kEarlyCodes-th number whether the
  // column is one of nearly every cell a new text, from the cells before it
  // (AddCode): the join judges from the same cells.
  if (CodeCount(joined) != kEarlyCodes) return CodeOf(joined, text, code);
  joined.cells = static_cast<std::uint32_t>(row);
  joined.staged = true;
  const bool fits = CodeOf(joined, text, code);
  joined.cells = 0;
  joined.staged = false;
  return fits;
}

bool CellTable::NumberPlainCells(const CellTable& p, std::size_t column, Column& joined, Integer rowsBefore,
                                 std::vector<std::uint32_t>& codes) {
  const Column& c = p.base_[column];
  const Plain& plain = c.plain();
  codes.assign(c.cells, 0);
  std::size_t offset = 0;
  for (std::uint32_t i = 0; i < c.cells; ++i) {
    const std::uint8_t length = plain.length[i];
    std::string_view text;
    if (length == kLong) {
      const auto it = p.extra_.find(KeyOf(i, static_cast<Integer>(column)) | (Key{1} << 63));
      if (it != p.extra_.end()) text = it->second;
    } else {
      text = std::string_view(plain.text.data() + offset, length);
      offset += length;
    }
    if (!text.empty() && !CodeOfAt(joined, text, rowsBefore + i, codes[i])) return false;
  }
  return true;
}

bool CellTable::NumberParts(const std::vector<CellTable>& parts, std::size_t column, Column& joined,
                            std::vector<std::vector<std::uint32_t>>& renumber,
                            std::vector<std::vector<std::uint32_t>>& cellCodes) {
  Integer rowsBefore = 0;
  for (std::size_t k = 0; k < parts.size(); rowsBefore += parts[k++].storedRows_) {
    if (column >= parts[k].base_.size() || !parts[k].base_[column].made) continue;
    const Column& c = parts[k].base_[column];
    if (!c.coded) {
      if (!NumberPlainCells(parts[k], column, joined, rowsBefore, cellCodes[k])) return false;
      continue;
    }
    renumber[k].assign(CodeCount(c), 0);
    // Where the join's kEarlyCodes-th number may come from this part, the
    // first cell of each of its texts tells where one pass gave it (found
    // only then: most columns never number so many).
    std::vector<std::uint32_t> firstCell;
    for (std::uint32_t code = 1; code < CodeCount(c); ++code) {
      Integer row = 0;
      if (CodeCount(joined) == kEarlyCodes) {
        if (firstCell.empty()) firstCell = FirstCellOfCodes(c);
        row = rowsBefore + firstCell[code];
      }
      if (!CodeOfAt(joined, PoolText(c, code), row, renumber[k][code])) return false;
    }
  }
  return true;
}
