#include "data/celltable.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include <atomic>
#include <cstring>

#include "data/hashconstants.h"
#include "data/leveldictionary.h"
#include "data/workers.h"

namespace {

// Versions are drawn from one counter, so no two tables ever share one.
std::atomic<std::uint64_t> versions{0};

std::string_view Stored(std::string_view text) { return text == "*" ? std::string_view() : text; }

// What a coded column files a text under: a text of up to 7 bytes is itself
// (its bytes and, in the top byte, its length), so equal keys mean equal
// texts; a longer text its hash with the top bit set, which no short text has.
std::uint64_t TextKey(std::string_view text) {
  const std::size_t n = text.size();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  std::uint64_t k = 0;
  if (n >= 4 && n <= 7) {
    // Two overlapping loads of four bytes, the second moved so that its new
    // bytes follow the first four.
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    k = lo | ((static_cast<std::uint64_t>(hi) >> (8 * (8 - n))) << 32);
  } else if (n < 4) {
    if (n > 0) k = p[0];
    if (n > 1) k |= static_cast<std::uint64_t>(p[1]) << 8;
    if (n > 2) k |= static_cast<std::uint64_t>(p[2]) << 16;
  } else {
    return HashText(text) | (std::uint64_t{1} << 63);
  }
  return k | (static_cast<std::uint64_t>(n) << 56);
}

std::uint64_t Spread(std::uint64_t key) {
  std::uint64_t h = key ^ (key >> 31);
  h *= HashConstants::kFirstMix;
  h ^= h >> 29;
  h *= HashConstants::kSecondMix;
  return h ^ (h >> 32);
}

// A key's first slot among mask + 1: its spread's low bits.
std::size_t SlotOf(std::uint64_t spread, std::size_t mask) { return static_cast<std::size_t>(spread) & mask; }

// A coded column's slots (see CellTable::Column): n keys of four units,
// then their n codes.
using Slots = std::vector<std::uint16_t>;
std::size_t SlotCount(const Slots& s) { return s.size() / 5; }
std::uint64_t SlotKey(const std::uint16_t* s, std::size_t pos) {
  std::uint64_t key;
  std::memcpy(&key, s + 4 * pos, sizeof key);
  return key;
}
// Puts key and its code at the key's first free slot.
void InsertSlot(Slots& s, std::uint64_t key, std::uint16_t code) {
  const std::size_t n = SlotCount(s), mask = n - 1;
  std::size_t pos = SlotOf(Spread(key), mask);
  while (SlotKey(s.data(), pos) != 0) pos = (pos + 1) & mask;
  std::memcpy(s.data() + 4 * pos, &key, sizeof key);
  s[4 * n + pos] = code;
}

}  // namespace

void CellTable::SetColumnCount(Integer count) {
  Touch();
  if (count < 0) count = 0;
  // Cells are filed under a 24-bit column number.
  if (count >= (Integer{1} << 24)) count = (Integer{1} << 24) - 1;
  columns_ = count;
}

String CellTable::Heading(Integer column) const { return String(HeadingText(column)); }

std::string_view CellTable::HeadingText(Integer column) const {
  if (column < 0 || column >= static_cast<Integer>(headings_.size())) return {};
  return headings_[static_cast<std::size_t>(column)];
}

void CellTable::SetHeading(Integer column, const String& text) {
  Touch();
  if (column < 0 || column >= (Integer{1} << 24)) return;
  if (column >= static_cast<Integer>(headings_.size())) headings_.resize(static_cast<std::size_t>(column) + 1);
  headings_.Set(static_cast<std::size_t>(column), text);
}

std::string_view CellTable::BaseCell(Integer storedRow, Integer column) const {
  const Column* store = column < baseWidth_ ? StoreOf(column) : nullptr;
  if (!store) return {};
  const Column& c = *store;
  if (storedRow >= c.cells) return {};
  if (c.coded) return PoolText(c, CodeAt(c, storedRow));
  const std::uint64_t k = static_cast<std::uint64_t>(storedRow);
  const std::uint8_t len = c.plain().length[k];
  if (len == kLong) {
    auto it = extra_.find(KeyOf(storedRow, column) | (Key{1} << 63));
    return it == extra_.end() ? std::string_view() : std::string_view(it->second);
  }
  std::uint64_t offset = c.plain().blockStart[k / kBlock];
  for (std::uint64_t j = k - k % kBlock; j < k; ++j) {
    const std::uint8_t l = c.plain().length[j];
    offset += l == kLong ? 0 : l;
  }
  return std::string_view(c.plain().text.data() + offset, len);
}

Integer CellTable::ColumnCodeCount(Integer column) const {
  if (column < 0 || column >= columns_ || column >= baseWidth_) return -1;
  if (column < static_cast<Integer>(extraInColumn_.size()) && extraInColumn_[static_cast<std::size_t>(column)] > 0) return -1;
  const Column* c = StoreOf(column);
  if (!c) return 0;
  if (!c->coded) return -1;
  return static_cast<Integer>(CodeCount(*c)) - 1;
}

const std::uint32_t* CellTable::CodeCells(Integer column) const {
  if (ColumnCodeCount(column) <= 0) return nullptr;
  const Column& c = *StoreOf(column);
  return c.cellsOfCode().size() == CodeCount(c) ? c.cellsOfCode().data() : nullptr;
}

std::string_view CellTable::CodeText(Integer column, std::uint32_t code) const {
  const Column* c = StoreOf(column);
  return c && code > 0 ? PoolText(*c, code) : std::string_view();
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
  FitCellsBeforeChange(column, column);
  Touch();
  if (row < 0 || row >= RowCount() || column < 0 || column >= (Integer{1} << 24)) return;
  PutExtra(StoredRow(row), column, Stored(text));
}

void CellTable::AddRow(const String& firstCell) {
  if (!firstCell.empty()) FitCellsBeforeChange(0, 0);
  Touch();
  if (rows_ >= 0xFFFFFFFFLL) throw std::length_error("too many rows");
  const Integer stored = storedRows_++;
  for (Integer c = 0; c < baseWidth_; ++c) AppendBaseCell(stored, c, {});
  if (!order_.empty()) order_.push_back(static_cast<std::uint32_t>(stored));
  ++rows_;
  if (!firstCell.empty()) PutExtra(stored, 0, Stored(firstCell));
}

void CellTable::ReorderRows(const std::vector<Integer>& newOrder) {
  // Which of a column's longest cells are measured follows the rows' order.
  FitCellsBeforeChange(0, columns_ - 1);
  Touch();
  if (static_cast<Integer>(newOrder.size()) != RowCount()) return;
  std::vector<std::uint32_t> next(newOrder.size());
  for (std::size_t r = 0; r < newOrder.size(); ++r) next[r] = static_cast<std::uint32_t>(StoredRow(newOrder[r]));
  order_.swap(next);
}

Integer CellTable::FileRow(Integer row) const {
  if (row < 0 || row >= rows_) return -1;
  const Integer stored = StoredRow(row);
  if (fileRowOf_.empty()) return stored < fileRows_ ? stored : -1;
  if (stored >= static_cast<Integer>(fileRowOf_.size())) return -1;
  const std::uint32_t line = fileRowOf_[static_cast<std::size_t>(stored)];
  return line == kNoFileRow ? -1 : static_cast<Integer>(line);
}

void CellTable::TakeShownRowsAsFileRows() {
  fileRows_ = rows_;
  fileRowOf_.clear();
  if (order_.empty()) return;
  fileRowOf_.assign(static_cast<std::size_t>(storedRows_), kNoFileRow);
  for (Integer r = 0; r < rows_; ++r) fileRowOf_[order_[static_cast<std::size_t>(r)]] = static_cast<std::uint32_t>(r);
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

inline std::uint32_t CellTable::FindCode(const Column& c, std::string_view text, std::uint64_t h) {
  const Slots& slots = c.slots();
  if (slots.empty()) return kNoCode;
  return FindCodeIn(c, slots.data(), SlotCount(slots), text, h, Spread(h));
}

inline std::uint32_t CellTable::FindCodeIn(const Column& c, const std::uint16_t* slots, std::size_t n,
                                           std::string_view text, std::uint64_t h, std::uint64_t spread) {
  const bool exact = text.size() <= 7;
  const std::size_t mask = n - 1;
  const std::uint16_t* codes = slots + 4 * n;
  for (std::size_t pos = SlotOf(spread, mask);; pos = (pos + 1) & mask) {
    const std::uint64_t key = SlotKey(slots, pos);
    if (key == h && (exact || PoolText(c, codes[pos]) == text)) return codes[pos];
    if (key == 0) return kNoCode;
  }
}

bool CellTable::CodeOf(Column& c, std::string_view text, std::uint32_t& code) {
  if (text.empty()) {
    code = 0;
    return true;
  }
  const std::uint64_t h = TextKey(text);
  const std::uint32_t found = FindCode(c, text, h);
  if (found != kNoCode) {
    code = found;
    return true;
  }
  return AddCode(c, text, h, code);
}

void CellTable::DropSlots(Column& c) {
  if (c.isFull) Slots().swap(c.full->slots);
}

void CellTable::RestoreSlots(Column& c) {
  const std::uint32_t k = CodeCount(c);
  Slots& slots = c.MakeFull().slots;
  slots.assign(5 * std::bit_ceil(std::max<std::size_t>(4, (static_cast<std::size_t>(k) + 1) * 2)), 0);
  for (std::uint32_t j = 1; j < k; ++j) InsertSlot(slots, TextKey(PoolText(c, j)), static_cast<std::uint16_t>(j));
}

bool CellTable::AddCode(Column& c, std::string_view text, std::uint64_t h, std::uint32_t& code,
                        std::uint32_t packedCells) {
  const std::uint32_t k = CodeCount(c);
  // A column of a few cells and a few texts (as every column of a wide
  // table of few rows is) finds its texts among them, without slots: a
  // million columns would hold a million of them.
  if (!c.isFull) {
    for (std::uint32_t j = 1; j < k; ++j)
      if (PoolText(c, j) == text) {
        code = j;
        return true;
      }
    if (k <= kFewCodes && c.cells < kFewCells && text.size() <= kFewLongest) {
      AddFewText(c, text);
      WidenFor(c, k, packedCells);
      code = k;
      return true;
    }
    c.MakeFull();
  }
  const bool slotless = c.slots().empty() && k <= kFewCodes && c.cells < kFewCells;
  // A column whose build ended let go of its slots: the text may be one it
  // has already.
  if (c.slots().empty() && k > 1) {
    if (slotless) {
      for (std::uint32_t j = 1; j < k; ++j)
        if (PoolText(c, j) == text) {
          code = j;
          return true;
        }
    } else {
      RestoreSlots(c);
      const std::uint32_t found = FindCode(c, text, h);
      if (found != kNoCode) {
        code = found;
        return true;
      }
    }
  }
  // Too many texts, or a pool too large for its offsets: the column is
  // better kept as plain text.
  Full& f = *c.full;
  if (k > kMaxCodes || f.pool.size() + text.size() >= (std::size_t{1} << 31)) return false;
  // Nearly every cell a new text by the time there are kEarlyCodes of them
  // (an id, a measurement to many places): the column would only grow to
  // the limit and then be made plain, after numbering tens of thousands of
  // texts for nothing.
  if (k == kEarlyCodes && static_cast<double>(c.cells + cellsBeforePart) < 1.25 * kEarlyCodes) return false;
  // At most half full, which keeps the probes short.
  if (!slotless) {
    Slots& slots = f.slots;
    const std::size_t n = SlotCount(slots);
    if ((static_cast<std::size_t>(k) + 1) * 2 > n) {
      // Small at first: most columns of a wide table hold a few texts.
      Slots grown(5 * (n == 0 ? 4 : n * 2), 0);
      for (std::size_t j = 0; j < n; ++j)
        if (const std::uint64_t key = SlotKey(slots.data(), j); key != 0) InsertSlot(grown, key, slots[4 * n + j]);
      slots.swap(grown);
    }
    InsertSlot(slots, h, static_cast<std::uint16_t>(k));
  }
  f.pool.insert(f.pool.end(), text.begin(), text.end());
  f.poolEnd.push_back(static_cast<std::uint32_t>(f.pool.size()));
  if (!f.cellsOfCode.empty()) f.cellsOfCode.push_back(0);
  WidenFor(c, k, packedCells);
  code = k;
  return true;
}

void CellTable::WidenFor(Column& c, std::uint32_t k, std::uint32_t packedCells) {
  // Widen the numbers when the new one needs another bit (of a staged
  // column, only those packed so far are repacked).
  if (c.staged) {
    int bits = c.bits;
    while ((k >> bits) != 0) ++bits;
    if (bits != c.bits) RepackStaged(c, packedCells, bits);
  } else if ((k >> c.bits) != 0) {
    const int bits = c.bits + 1;
    if (!c.isFull) {
      RepackFew(c, c.cells, bits);
      return;
    }
    Words packed;
    packed.reserve(static_cast<std::size_t>(c.cells) * static_cast<std::size_t>(bits) / 64 + 1);
    for (Integer i = 0; i < c.cells; ++i) PutCode(packed, bits, i, CodeAt(c, i));
    c.full->packed.swap(packed);
    c.bits = static_cast<std::uint8_t>(bits);
  }
}

void CellTable::AppendPlain(Integer column, std::string_view text) {
  AppendPlain(base_[static_cast<std::size_t>(column)], column, text);
}

inline void CellTable::AppendPlain(Column& c, Integer column, std::string_view text) {
  const Integer k = c.cells++;
  if (k % kBlock == 0) c.plain().blockStart.push_back(c.plain().text.size());
  if (text.size() >= kLong) {
    c.plain().length.push_back(kLong);
    // Long cells are kept whole beside the buffer; the top bit tells them from
    // edits of the same cell.
    extra_[KeyOf(k, column) | (Key{1} << 63)] = String(text);
    return;
  }
  c.plain().length.push_back(static_cast<std::uint8_t>(text.size()));
  c.plain().text.insert(c.plain().text.end(), text.begin(), text.end());
}

void CellTable::MakePlain(Integer column) {
  const Column old = std::move(base_[static_cast<std::size_t>(column)]);
  Column& c = base_[static_cast<std::size_t>(column)];
  c = Column();
  c.MakePlainPart();
  const Integer rows = std::max<Integer>(expectedRows_, Integer{old.cells} * 2);
  c.plain().length.reserve(static_cast<std::size_t>(rows));
  c.plain().blockStart.reserve(static_cast<std::size_t>(rows / kBlock + 1));
  Staged& staged = StagedOf(column);
  const Integer packed = old.staged ? PackedCells(old, staged) : old.cells;
  for (Integer i = 0; i < old.cells; ++i)
    AppendPlain(column, PoolText(old, i >= packed ? staged[static_cast<std::size_t>(i - packed)] : CodeAt(old, i)));
  if (old.staged) staged.release();
  if (old.cells > 0)
    c.plain().text.reserve(static_cast<std::size_t>(static_cast<double>(c.plain().text.size()) / static_cast<double>(old.cells) *
                                            static_cast<double>(rows) * 1.05) + 64);
}

CellTable::Staged& CellTable::StagedOf(Integer column) {
  // Outside a build nothing is staged, and the store given is never written.
  static Staged none;
  return building_ ? staged_[static_cast<std::size_t>(column)] : none;
}

void CellTable::MakeColumn(Column& c, Staged& staged, Integer storedRow) const {
  c.made = true;
  c.cells = static_cast<std::uint32_t>(storedRow);  // all empty so far
  if (building_) {
    c.staged = true;
    // The empty cells before this one: whole chunks count as packed (their
    // words are zero), the rest are staged.
    const Integer chunk = static_cast<Integer>(kStageChunk);
    const Integer packed = storedRow / chunk * chunk;
    // A column of few rows keeps its numbers in its record.
    if (const Integer rows = std::max(expectedRows_, storedRow + 1); rows > kFewCells)
      c.MakeFull().packed.reserve(static_cast<std::size_t>(rows) / 64 + 1);
    // A chunk's room only where the rows to come fill one: a wide table
    // of few rows would hold a chunk for every column.
    // A few cells' room otherwise, made once rather than grown cell by cell.
    staged.reserve(expectedRows_ >= static_cast<Integer>(kStageChunk) ? kStageChunk : 8);
    staged.assign(static_cast<std::size_t>(storedRow - packed), 0);
  }
}

void CellTable::AppendBaseCell(Integer storedRow, Integer column, std::string_view text) {
  Column& c = base_[static_cast<std::size_t>(column)];
  if (!c.made) {
    if (text.empty()) return;
    MakeColumn(c, StagedOf(column), storedRow);
  }
  if (c.coded) {
    std::uint32_t code = 0;
    bool coded = true;
    if (!text.empty()) {
      // Nearly every cell repeats a text already seen: that look-up is the
      // whole work, so it is made here rather than in a call.
      const std::uint64_t h = TextKey(text);
      code = FindCode(c, text, h);
      if (code == kNoCode) coded = AddCode(c, text, h, code, c.staged ? PackedCells(c, StagedOf(column)) : 0);
    }
    if (coded) {
      if (c.staged) {
        Staged& staged = staged_[static_cast<std::size_t>(column)];
        staged.push_back(static_cast<std::uint16_t>(code));
        ++c.cells;
        if (staged.size() == kStageChunk) FlushStaged(c, staged, false);
      } else {
        PutCellCode(c, c.cells, code);
        if (!c.cellsOfCode().empty()) ++c.full->cellsOfCode[code];
        ++c.cells;
      }
      return;
    }
    MakePlain(column);
  }
  AppendPlain(column, text);
}

Integer CellTable::AppendStagedCodes(Column& c, Staged& staged, const std::string_view* cells, Integer count) {
  std::uint16_t codes[kMaxBlockRows];
  const Integer before = c.cells;
  const std::uint32_t packed = PackedCells(c, staged);
  const std::uint16_t* slots = c.slots().data();
  std::size_t n = SlotCount(c.slots());
  Integer done = count;
  for (Integer j = 0; j < count; ++j) {
    std::uint32_t code = 0;
    if (const std::string_view text = Stored(cells[j]); !text.empty()) {
      const std::uint64_t key = TextKey(text);
      code = n != 0 ? FindCodeIn(c, slots, n, text, key, Spread(key)) : kNoCode;
      if (code == kNoCode) {
        c.cells = static_cast<std::uint32_t>(before + j);  // which AddCode looks at
        if (!AddCode(c, text, key, code, packed)) {
          done = j;
          break;
        }
        slots = c.slots().data();
        n = SlotCount(c.slots());
      }
    }
    codes[j] = static_cast<std::uint16_t>(code);
  }
  // Staged a chunk at a time, as cell by cell would.
  c.cells = static_cast<std::uint32_t>(before);
  for (Integer j = 0; j < done;) {
    const Integer room = static_cast<Integer>(kStageChunk - staged.size());
    const Integer take = std::min(room, done - j);
    staged.insert(staged.end(), codes + j, codes + j + take);
    c.cells += static_cast<std::uint32_t>(take);
    j += take;
    if (staged.size() == kStageChunk) FlushStaged(c, staged, false);
  }
  return done;
}

void CellTable::AppendColumnCells(Integer column, const std::string_view* cells, Integer count, Integer firstRow) {
  Column& c = base_[static_cast<std::size_t>(column)];
  Integer i = 0;
  if (!c.made) {
    while (i < count && Stored(cells[i]).empty()) ++i;
    if (i == count) return;
    MakeColumn(c, StagedOf(column), firstRow + i);
  }
  if (c.coded && c.staged) {
    i += AppendStagedCodes(c, staged_[static_cast<std::size_t>(column)], cells + i, count - i);
    if (i == count) return;
    MakePlain(column);
  }
  if (c.coded) {
    for (; i < count; ++i) AppendBaseCell(firstRow + i, column, Stored(cells[i]));
    return;
  }
  for (; i < count; ++i) AppendPlain(c, column, Stored(cells[i]));
}

CellTable::RowBlock::RowBlock(Integer width)
    : width_(std::max<Integer>(width, 0)),
      capacity_(CapacityFor(width)),
      stride_(capacity_ >= 64 ? capacity_ + 5 : capacity_),
      cells_(static_cast<std::size_t>(width_ * stride_)) {
  StartRow();
}

Integer CellTable::RowBlock::CapacityFor(Integer width) {
  const Integer rows = std::clamp<Integer>(kBlockCells / std::max<Integer>(width, 1), 1, kMaxBlockRows);
  return static_cast<Integer>(std::bit_floor(static_cast<std::uint64_t>(rows)));
}

std::string_view CellTable::RowBlock::Keep(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > keptRoom_ - keptUsed_) {
    // A piece of its own for a text longer than a piece.
    keptRoom_ = std::max<std::size_t>(std::size_t{1} << 16, text.size());
    kept_.push_back(std::make_unique<char[]>(keptRoom_));
    if (kept_.size() == 1) firstRoom_ = keptRoom_;
    keptUsed_ = 0;
  }
  char* at = kept_.back().get() + keptUsed_;
  std::memcpy(at, text.data(), text.size());
  keptUsed_ += text.size();
  return std::string_view(at, text.size());
}

void CellTable::RowBlock::Clear() {
  rows_ = fields_ = beyondInRow_ = 0;
  StartRow();
  beyond_.clear();
  // The first piece serves the next rows: a block of quoted fields would
  // otherwise take a piece from the heap and give it back every few hundred
  // rows, on every thread at once.
  if (kept_.size() > 1) kept_.resize(1);
  keptUsed_ = 0;
  keptRoom_ = kept_.empty() ? 0 : firstRoom_;
}

void CellTable::AddRows(RowBlock& block) {
  FitCellsBeforeChange(0, columns_ - 1);
  if (block.width_ != baseWidth_) throw std::invalid_argument("a row block of another width");
  const Integer count = block.rows_;
  if (rows_ + count > 0xFFFFFFFFLL) throw std::length_error("too many rows");
  const Integer first = storedRows_;
  // The bytes read matter only for the reserving after the first rows.
  if (first < 4096) {
    builtBytes_ += block.fields_;
    for (Integer c = 0; c < baseWidth_; ++c)
      for (Integer r = 0; r < count; ++r) builtBytes_ += static_cast<Integer>(block.cells_[static_cast<std::size_t>(c * block.stride_ + r)].size());
    for (const RowBlock::Beyond& f : block.beyond_) builtBytes_ += static_cast<Integer>(f.Text.size());
  }
  for (Integer c = 0; c < baseWidth_; ++c)
    AppendColumnCells(c, block.cells_.data() + c * block.stride_, count, first);
  for (const RowBlock::Beyond& f : block.beyond_) {
    if (f.Row >= count) continue;  // of a row not ended
    if (f.Column >= columns_) SetColumnCount(f.Column + 1);
    if (const std::string_view text = Stored(f.Text); !text.empty()) PutExtra(first + f.Row, f.Column, text);
  }
  if (!order_.empty())
    for (Integer r = 0; r < count; ++r) order_.push_back(static_cast<std::uint32_t>(first + r));
  storedRows_ += count;
  rows_ += count;
  if (first < 4096 && storedRows_ >= 4096 && expectedBytes_ > 0) ReserveExpected();
  block.Clear();
}

void CellTable::ReserveExpected() {
  if (storedRows_ <= 0 || builtBytes_ <= 0 || expectedBytes_ <= builtBytes_) return;
  const double scale = static_cast<double>(expectedBytes_) / static_cast<double>(builtBytes_) * 1.05;
  if (!(scale < 1e6)) return;
  expectedRows_ = static_cast<Integer>(static_cast<double>(storedRows_) * scale) + 16;
  for (Column& c : base_) {
    if (!c.made) continue;
    const std::size_t rows = static_cast<std::size_t>(expectedRows_);
    if (c.coded) {
      c.MakeFull().packed.reserve(rows * static_cast<std::size_t>(c.bits) / 64 + 2);
    } else {
      c.plain().length.reserve(rows);
      c.plain().blockStart.reserve(rows / kBlock + 1);
      c.plain().text.reserve(static_cast<std::size_t>(static_cast<double>(c.plain().text.size()) * scale) + 64);
    }
  }
}

void CellTable::BeginBuild(const std::vector<String>& headings, Integer expectedTextBytes) {
  CompactTexts kept;
  kept.reserve(headings.size());
  for (const String& h : headings) kept.push_back(h);
  BeginBuildOf(std::move(kept), expectedTextBytes);
}

void CellTable::BeginBuildOf(CompactTexts headings, Integer expectedTextBytes) {
  *this = CellTable();
  expectedBytes_ = expectedTextBytes;
  Touch();
  headings_ = std::move(headings);
  baseWidth_ = static_cast<Integer>(headings_.size());
  SetColumnCount(baseWidth_);
  base_.resize(static_cast<std::size_t>(baseWidth_));
  staged_.resize(static_cast<std::size_t>(baseWidth_));
  building_ = true;
}

void CellTable::BeginRow() { fieldInRow_ = 0; }

void CellTable::AddField(std::string_view text) {
  builtBytes_ += static_cast<Integer>(text.size()) + 1;
  text = Stored(text);
  if (fieldInRow_ < baseWidth_) {
    AppendBaseCell(storedRows_, fieldInRow_, text);
  } else {
    if (fieldInRow_ >= columns_) SetColumnCount(fieldInRow_ + 1);
    if (!text.empty()) PutExtra(storedRows_, fieldInRow_, text);
  }
  ++fieldInRow_;
}

void CellTable::EndRow() {
  // The version moved when the build began and moves again when it ends:
  // readers building parts of one table on several threads share no counter.
  if (rows_ >= 0xFFFFFFFFLL) throw std::length_error("too many rows");
  for (; fieldInRow_ < baseWidth_; ++fieldInRow_) AppendBaseCell(storedRows_, fieldInRow_, {});
  if (!order_.empty()) order_.push_back(static_cast<std::uint32_t>(storedRows_));
  ++storedRows_;
  ++rows_;
  if (storedRows_ == 4096 && expectedBytes_ > 0) ReserveExpected();
}

void CellTable::EndBuild() {
  // The slots serve only to number new texts, which come while a table is
  // built: those of a column of many texts would be held for nothing (a
  // later new text makes them again); a few slots are not worth freeing,
  // but those of a column of a few texts are, which finds a new one among
  // them without slots while it holds a few cells.
  for (std::size_t k = 0; k < base_.size(); ++k) {
    Column& c = base_[k];
    if (c.made && c.staged) PackStaged(c, staged_[k]);
    if (c.made && c.coded && KeepsNoSlots(c)) DropSlots(c);
  }
  std::vector<Staged>().swap(staged_);
  building_ = false;
  fileRows_ = storedRows_;
  Touch();
}

namespace {

// Numbers of bits bits each, one after another, as PutCode lays them out.
class CodeWriter {
 public:
  CodeWriter(CellTable::Words& out, int bits) : out_(out), bits_(bits) {}
  void Put(std::uint32_t code) {
    word_ |= static_cast<std::uint64_t>(code) << used_;
    used_ += bits_;
    if (used_ >= 64) {
      out_.push_back(word_);
      used_ -= 64;
      word_ = used_ > 0 ? static_cast<std::uint64_t>(code) >> (bits_ - used_) : 0;
    }
  }
  // The last word, where numbers are in it.
  void Finish() {
    if (used_ > 0) out_.push_back(word_);
  }

 private:
  CellTable::Words& out_;
  int bits_;
  std::uint64_t word_ = 0;
  int used_ = 0;
};

// The numbers of cells 0, 1, 2, ... of packed numbers, in turn.
class CodeReader {
 public:
  // The numbers of a column's store, of either form.
  template <typename Column>
  CodeReader(const Column& c, int bits)
      : packed_(c.CodeWords(local_, words_)), bits_(bits), mask_((std::uint64_t{1} << bits) - 1) {}
  std::uint32_t Next() {
    const std::size_t word = static_cast<std::size_t>(bit_ >> 6);
    const unsigned offset = static_cast<unsigned>(bit_ & 63);
    bit_ += static_cast<std::uint64_t>(bits_);
    if (word >= words_) return 0;
    std::uint64_t v = packed_[word] >> offset;
    if (offset + static_cast<unsigned>(bits_) > 64 && word + 1 < words_) v |= packed_[word + 1] << (64 - offset);
    return static_cast<std::uint32_t>(v & mask_);
  }

 private:
  std::uint64_t local_[4];
  std::size_t words_ = 0;
  const std::uint64_t* packed_;
  int bits_;
  std::uint64_t mask_;
  std::uint64_t bit_ = 0;
};

}  // namespace

void CellTable::FlushStaged(Column& c, Staged& staged, bool last) {
  if (!c.isFull && last && c.cells <= kFewCells) {
    Integer cell = PackedCells(c, staged);
    for (const std::uint16_t code : staged)
      if (const Integer at = cell++; code != 0) PutCellCode(c, at, code);
    staged.clear();
    return;
  }
  Full& f = c.MakeFull();
  // Before the flush the packed numbers end at a word's end, or (for a
  // column's first chunks of empty cells) are zero words not yet there.
  f.packed.resize(static_cast<std::size_t>(PackedCells(c, staged)) * static_cast<std::size_t>(c.bits) / 64, 0);
  CodeWriter writer(f.packed, c.bits);
  // Counted here, a chunk at a time, rather than cell by cell beside the
  // look-ups of the texts.
  if (!last || !f.cellsOfCode.empty() || c.cells >= static_cast<Integer>(kStageChunk)) {
    std::vector<std::uint32_t>& counts = f.cellsOfCode;
    counts.resize(CodeCount(c), 0);
    std::uint32_t* cells = counts.data();
    for (const std::uint16_t code : staged) {
      writer.Put(code);
      ++cells[code];
    }
  } else {
    for (const std::uint16_t code : staged) writer.Put(code);
  }
  if (last) writer.Finish();
  staged.clear();
}

void CellTable::RepackStaged(Column& c, std::uint32_t packedCells, int bits) {
  if (packedCells == 0) {
    // Nothing packed yet (a column of few rows): only the width changes.
    c.bits = static_cast<std::uint8_t>(bits);
    return;
  }
  Words& was = c.MakeFull().packed;
  Words packed;
  packed.reserve(was.capacity() / static_cast<std::size_t>(c.bits) * static_cast<std::size_t>(bits) + 2);
  CodeReader reader(c, c.bits);
  CodeWriter writer(packed, bits);
  for (Integer i = 0; i < packedCells; ++i) writer.Put(reader.Next());
  was.swap(packed);
  c.bits = static_cast<std::uint8_t>(bits);
}

void CellTable::PackStaged(Column& c, Staged& staged) {
  FlushStaged(c, staged, true);
  c.staged = false;
  staged.release();
}

CellTable::Column CellTable::JoinColumn(std::vector<CellTable>& parts, std::size_t column,
                                                        std::vector<std::pair<Integer, String>>& longCells, Integer numberedAfter) {
  Integer total = 0;
  bool any = false, allCoded = true;
  auto part = [&](std::size_t k) -> const Column* {
    return column < parts[k].base_.size() ? parts[k].StoreOf(static_cast<Integer>(column)) : nullptr;
  };
  for (std::size_t k = 0; k < parts.size(); ++k) {
    total += parts[k].storedRows_;
    if (const Column* c = part(k)) {
      any = true;
      allCoded = allCoded && c->coded;
    }
  }
  Column joined;
  if (!any) return joined;
  joined.made = true;
  // The parts of a file after its first judged from their own first cells
  // whether the column is one of nearly every cell a new text, as if they
  // began the file: one made plain so may be numbered still, its texts
  // then numbered here. The first part judged as one pass does.
  const bool judgedAgain = numberedAfter == 0 && (!part(0) || part(0)->coded);
  if (allCoded || judgedAgain) {
    // The texts of the parts in turn, so that they keep the order they first
    // appear in; each part's numbers are then renumbered into the joined ones
    // (a plain part's cells numbered one by one).
    std::vector<std::vector<std::uint32_t>> renumber(parts.size()), cellCodes(parts.size());
    bool fits = true;
    // Numbered as after numberedAfter cells, whose numbers are not packed yet.
    if (numberedAfter > 0) {
      joined.cells = static_cast<std::uint32_t>(numberedAfter);
      joined.staged = true;
      for (std::size_t k = 0; k < parts.size() && fits; ++k) {
        const Column* c = part(k);
        if (!c) continue;
        renumber[k].assign(CodeCount(*c), 0);
        for (std::uint32_t code = 1; code < CodeCount(*c) && fits; ++code)
          fits = CodeOf(joined, PoolText(*c, code), renumber[k][code]);
      }
    } else {
      fits = NumberParts(parts, column, joined, renumber, cellCodes);
    }
    joined.staged = false;
    if (fits) {
      Column& m = joined;
      Full& f = m.MakeFull();
      // Counted when every numbered part counted (a plain part's cells are
      // counted as they are written).
      bool counted = true;
      for (std::size_t k = 0; k < parts.size(); ++k)
        if (const Column* c = part(k); c && c->coded) counted = counted && c->cellsOfCode().size() == CodeCount(*c);
      if (counted) f.cellsOfCode.assign(CodeCount(m), 0);
      f.packed.reserve(static_cast<std::size_t>(total * m.bits / 64 + 2));
      CodeWriter writer(f.packed, m.bits);
      for (std::size_t k = 0; k < parts.size(); ++k) {
        Integer i = 0;
        if (const Column* c = part(k); c && !c->coded) {
          for (const std::uint32_t code : cellCodes[k]) {
            writer.Put(code);
            if (counted && code != 0) ++f.cellsOfCode[code];
          }
          i = c->cells;
        } else if (c) {
          CodeReader reader(*c, c->bits);
          const std::vector<std::uint32_t>& to = renumber[k];
          for (; i < c->cells; ++i) writer.Put(to[reader.Next()]);
          if (counted)
            for (std::uint32_t code = 1; code < CodeCount(*c); ++code) f.cellsOfCode[to[code]] += c->cellsOfCode()[code];
        }
        for (; i < parts[k].storedRows_; ++i) writer.Put(0);
        if (column < parts[k].base_.size()) parts[k].base_[column] = Column();
      }
      writer.Finish();
      m.cells = static_cast<std::uint32_t>(total);
      if (KeepsNoSlots(m)) DropSlots(m);
      return joined;
    }
    joined = Column();
  }
  // Plain text: the parts' texts one after the other.
  Column& m = joined;
  m.MakePlainPart();
  m.plain().length.reserve(static_cast<std::size_t>(total));
  m.plain().blockStart.reserve(static_cast<std::size_t>(total / kBlock + 1));
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < parts.size(); ++k)
    if (const Column* c = part(k)) bytes += !c->coded ? c->plain().text.size() : c->isFull ? c->full->pool.size() * 2 : c->FewTextBytes() * 2;
  m.plain().text.reserve(bytes);
  Integer cell = 0;
  auto append = [&](std::string_view text) {
    if (cell % kBlock == 0) m.plain().blockStart.push_back(m.plain().text.size());
    if (text.size() >= kLong) {
      m.plain().length.push_back(kLong);
      longCells.emplace_back(cell, String(text));
    } else {
      m.plain().length.push_back(static_cast<std::uint8_t>(text.size()));
      m.plain().text.insert(m.plain().text.end(), text.begin(), text.end());
    }
    ++cell;
  };
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const CellTable& p = parts[k];
    const Column* c = part(k);
    Integer done = 0;
    if (c && c->coded) {
      for (; done < c->cells; ++done) append(PoolText(*c, CodeAt(*c, done)));
    } else if (c) {
      std::size_t offset = m.plain().text.size();
      m.plain().text.insert(m.plain().text.end(), c->plain().text.begin(), c->plain().text.end());
      for (; done < c->cells; ++done) {
        if (cell % kBlock == 0) m.plain().blockStart.push_back(offset);
        const std::uint8_t len = c->plain().length[static_cast<std::size_t>(done)];
        m.plain().length.push_back(len);
        if (len == kLong) {
          auto it = p.extra_.find(KeyOf(done, static_cast<Integer>(column)) | (Key{1} << 63));
          longCells.emplace_back(cell, it == p.extra_.end() ? String() : it->second);
        } else {
          offset += len;
        }
        ++cell;
      }
    }
    for (; done < p.storedRows_; ++done) append({});
    if (c) parts[k].base_[column] = Column();
  }
  m.cells = static_cast<std::uint32_t>(total);
  return joined;
}

void CellTable::JoinBuilt(std::vector<CellTable>& parts) {
  *this = CellTable();
  Touch();
  if (parts.empty()) return;
  headings_ = parts[0].headings_;
  baseWidth_ = parts[0].baseWidth_;
  Integer total = 0, columns = baseWidth_;
  for (const CellTable& p : parts) {
    total += p.storedRows_;
    columns = std::max(columns, p.columns_);
  }
  if (total >= 0xFFFFFFFFLL) throw std::length_error("too many rows");
  SetColumnCount(columns);
  base_.resize(static_cast<std::size_t>(baseWidth_));
  std::vector<std::vector<std::pair<Integer, String>>> longCells(static_cast<std::size_t>(baseWidth_));
  Workers::RunOver(total, baseWidth_, [&](Integer c) {
    const std::size_t k = static_cast<std::size_t>(c);
    base_[k] = JoinColumn(parts, k, longCells[k]);
  });
  for (Integer c = 0; c < baseWidth_; ++c)
    for (auto& [row, text] : longCells[static_cast<std::size_t>(c)]) extra_[KeyOf(row, c) | (Key{1} << 63)] = std::move(text);
  // The fields of rows longer than the heading, moved down by the rows before.
  Integer before = 0;
  for (CellTable& p : parts) {
    for (const auto& [key, text] : p.extra_) {
      if (key >> 63) continue;  // a long cell, joined with its column
      PutExtra(static_cast<Integer>(key >> 24) + before, static_cast<Integer>(key & 0xFFFFFF), text);
    }
    before += p.storedRows_;
    p = CellTable();
  }
  rows_ = storedRows_ = fileRows_ = total;
  Touch();
}

Integer CellTable::MemoryBytes() const {
  Integer bytes = static_cast<Integer>(order_.size() * 4);
  bytes += static_cast<Integer>(base_.size() * sizeof(Column) + headings_.HeapBytes());
  for (const Column& c : base_) {
    if (!c.made) continue;
    if (!c.isFull) {
      if (c.fewApart) bytes += static_cast<Integer>(4 + c.fewCodeBytes + c.FewTextBytes());
      continue;
    }
    const Full& f = *c.full;
    bytes += static_cast<Integer>(sizeof(Full) + f.packed.size() * 8 + f.pool.size() + f.poolEnd.size() * 4 + f.slots.size() * 2);
    if (!c.coded) bytes += static_cast<Integer>(c.plain().text.size() + c.plain().length.size() + c.plain().blockStart.size() * 8);
  }
  for (const auto& [key, text] : extra_) bytes += static_cast<Integer>(text.capacity() + 48);
  return bytes;
}

void CellTable::Touch() { version_ = ++versions; }

thread_local Integer CellTable::cellsBeforePart = 0;
