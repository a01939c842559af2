// A column added at the right end of a table, stored whole as a column read
// from a file is: on a long table a part of its rows on each core, the parts
// then joined as those of a file read in parts are.

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/celltable.h"
#include "data/workers.h"

namespace {

constexpr std::uint32_t kNotShown = 0xFFFFFFFFu;

}  // namespace

bool CellTable::StoreNewColumn(Integer column, const std::function<std::string_view(Integer row)>& cellOf) {
  // Only the first column beyond the stored ones, holding no cell yet, can
  // become a stored one of its own: any other keeps its cells one by one.
  if (building_ || column != baseWidth_ || column >= columns_ || static_cast<Integer>(base_.size()) != baseWidth_)
    return false;
  if (column < static_cast<Integer>(extraInColumn_.size()) && extraInColumn_[static_cast<std::size_t>(column)] > 0)
    return false;
  FitCellsBeforeChange(column, column);
  Touch();
  std::vector<std::uint32_t> shownOf;
  if (!order_.empty()) {
    shownOf.assign(static_cast<std::size_t>(storedRows_), kNotShown);
    for (Integer r = 0; r < rows_; ++r) shownOf[order_[static_cast<std::size_t>(r)]] = static_cast<std::uint32_t>(r);
  }
  if (StoreNewColumnInParts(cellOf, shownOf)) return true;
  base_.emplace_back();
  ++baseWidth_;
  // Stored as a build stores a column read from a file: staged a chunk at a
  // time, then packed.
  building_ = true;
  staged_.resize(base_.size());
  const Integer expectedBefore = expectedRows_;
  expectedRows_ = storedRows_;
  std::string_view cells[kMaxBlockRows];
  for (Integer first = 0; first < storedRows_; first += kMaxBlockRows) {
    const Integer count = std::min(kMaxBlockRows, storedRows_ - first);
    for (Integer j = 0; j < count; ++j) {
      const Integer stored = first + j;
      const Integer row = shownOf.empty() ? stored : shownOf[static_cast<std::size_t>(stored)];
      cells[j] = row == kNotShown || row >= rows_ ? std::string_view() : cellOf(row);
    }
    AppendColumnCells(column, cells, count, first);
  }
  Column& c = base_.back();
  if (c.made && c.staged) PackStaged(c, staged_.back());
  if (c.made && c.coded && KeepsNoSlots(c)) DropSlots(c);
  std::vector<Staged>().swap(staged_);
  building_ = false;
  expectedRows_ = expectedBefore;
  return true;
}

bool CellTable::StoreNewColumnInParts(const std::function<std::string_view(Integer row)>& cellOf,
                                      const std::vector<std::uint32_t>& shownOf) {
  // Each part holds at least the cells within which a column of nearly every
  // cell a new text is told (AddCode), so that the first part alone tells it
  // as one pass does; a part's numbers are counted when it holds a chunk of
  // cells, as one pass counts them.
  constexpr Integer kLeast = kEarlyCodes + kEarlyCodes / 4;
  static_assert(kLeast >= static_cast<Integer>(kStageChunk));
  const Integer perPart = Workers::ThreadCountSet() ? kLeast : 8 * kLeast;
  const Integer parts = std::min<Integer>(Workers::ThreadCount(), storedRows_ / perPart);
  if (parts < 2) return false;
  std::vector<CellTable> built(static_cast<std::size_t>(parts));
  auto firstOf = [&](Integer k) { return storedRows_ / parts * k; };
  // Begun here: a build counts as a change of the table, from one counter.
  for (Integer k = 0; k < parts; ++k) {
    CellTable& p = built[static_cast<std::size_t>(k)];
    p.BeginBuild({String()});
    p.expectedRows_ = (k + 1 == parts ? storedRows_ : firstOf(k + 1)) - firstOf(k);
  }
  Workers::RunOver(storedRows_, parts, [&](Integer k) {
    CellTable& p = built[static_cast<std::size_t>(k)];
    const Integer from = firstOf(k), until = k + 1 == parts ? storedRows_ : firstOf(k + 1);
    // A part after the first turns plain for too many texts alone, as one
    // pass past the first cells does.
    struct Before {
      explicit Before(Integer cells) { cellsBeforePart = cells; }
      ~Before() { cellsBeforePart = 0; }
    } before(from);
    std::string_view cells[kMaxBlockRows];
    for (Integer first = from; first < until; first += kMaxBlockRows) {
      const Integer count = std::min(kMaxBlockRows, until - first);
      for (Integer j = 0; j < count; ++j) {
        const Integer stored = first + j;
        const Integer row = shownOf.empty() ? stored : shownOf[static_cast<std::size_t>(stored)];
        cells[j] = row == kNotShown || row >= rows_ ? std::string_view() : cellOf(row);
      }
      p.AppendColumnCells(0, cells, count, first - from);
      p.storedRows_ += count;
    }
    Column& c = p.base_[0];
    if (c.made && c.staged) PackStaged(c, p.staged_[0]);
  });
  // Any part kept as plain text, or parts numbered but with too many texts
  // for the numbers once joined, make the column plain, as in one pass: the
  // numbered parts are then made plain each on its own thread, and the
  // parts' texts joined as they stand.
  bool plain = false;
  std::size_t codes = 0, poolBytes = 0;
  for (const CellTable& p : built) {
    const Column& c = p.base_[0];
    if (!c.made) continue;
    plain = plain || !c.coded;
    if (c.coded) codes += CodeCount(c) - 1, poolBytes += c.isFull ? c.full->pool.size() : c.FewTextBytes();
  }
  if (!plain && (codes > kMaxCodes || poolBytes >= (std::size_t{1} << 31))) plain = !JoinedTextsFit(built, storedRows_);
  if (plain)
    Workers::RunOver(storedRows_, parts, [&](Integer k) {
      CellTable& p = built[static_cast<std::size_t>(k)];
      if (p.base_[0].made && p.base_[0].coded) p.MakePlain(0);
    });
  std::vector<std::pair<Integer, String>> longCells;
  Column joined = plain ? JoinPlainParts(built, longCells) : JoinColumn(built, 0, longCells, storedRows_);
  const Integer column = baseWidth_;
  base_.push_back(std::move(joined));
  ++baseWidth_;
  for (auto& [row, text] : longCells) extra_[KeyOf(row, column) | (Key{1} << 63)] = std::move(text);
  return true;
}

bool CellTable::JoinedTextsFit(const std::vector<CellTable>& parts, Integer numberedAfter) {
  Column joined;
  joined.cells = static_cast<std::uint32_t>(numberedAfter);
  joined.staged = true;
  for (const CellTable& p : parts) {
    const Column& c = p.base_[0];
    if (!c.made || !c.coded) continue;
    std::uint32_t code = 0;
    for (std::uint32_t k = 1; k < CodeCount(c); ++k)
      if (!CodeOf(joined, PoolText(c, k), code)) return false;
  }
  return true;
}

CellTable::Column CellTable::JoinPlainParts(std::vector<CellTable>& parts,
                                            std::vector<std::pair<Integer, String>>& longCells) {
  const std::size_t count = parts.size();
  auto storeOf = [&](std::size_t k) { return parts[k].base_.empty() ? nullptr : parts[k].StoreOf(0); };
  // Where each part's cells and bytes start in the joined column.
  std::vector<Integer> firstCell(count + 1, 0);
  std::vector<std::size_t> firstByte(count + 1, 0);
  for (std::size_t k = 0; k < count; ++k) {
    const Column* c = storeOf(k);
    firstCell[k + 1] = firstCell[k] + parts[k].storedRows_;
    firstByte[k + 1] = firstByte[k] + (c ? c->plain().text.size() : 0);
  }
  const Integer total = firstCell[count];
  Column joined;
  joined.MakePlainPart();
  Plain& m = joined.plain();
  m.text.resize(firstByte[count]);
  m.length.resize(static_cast<std::size_t>(total));
  m.blockStart.resize(static_cast<std::size_t>((total + kBlock - 1) / kBlock));
  std::vector<std::vector<std::pair<Integer, String>>> longOf(count);
  Workers::RunOver(total, static_cast<Integer>(count), [&](Integer t) {
    const auto k = static_cast<std::size_t>(t);
    CellTable& p = parts[k];
    const Column* c = storeOf(k);
    const Integer cells = c ? Integer{c->cells} : 0;
    std::size_t offset = firstByte[k];
    if (c && !c->plain().text.empty()) std::memcpy(m.text.data() + offset, c->plain().text.data(), c->plain().text.size());
    for (Integer i = 0; i < p.storedRows_; ++i) {
      const Integer cell = firstCell[k] + i;
      const std::uint8_t len = i < cells ? c->plain().length[static_cast<std::size_t>(i)] : 0;
      if (cell % kBlock == 0) m.blockStart[static_cast<std::size_t>(cell / kBlock)] = offset;
      m.length[static_cast<std::size_t>(cell)] = len;
      if (len != kLong) {
        offset += len;
        continue;
      }
      const auto it = p.extra_.find(KeyOf(i, 0) | (Key{1} << 63));
      longOf[k].emplace_back(cell, it == p.extra_.end() ? String() : it->second);
    }
    if (c) p.base_[0] = Column();
  });
  for (auto& cellsOfPart : longOf)
    for (auto& cell : cellsOfPart) longCells.push_back(std::move(cell));
  joined.cells = static_cast<std::uint32_t>(total);
  return joined;
}
