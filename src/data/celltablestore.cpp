// The stores of a column record: its few form and its stores in full, and
// the numbers and texts of a coded column read from either.

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/celltable.h"

namespace {

// A few form's block: its room, then the bytes.
std::uint32_t RoomOf(const char* block) {
  std::uint32_t room;
  std::memcpy(&room, block, sizeof room);
  return room;
}

// Returns the room plus four bytes for the number itself. The caller owns the block and frees it
// with delete[], and the bytes past the number are not yet set.
char* NewBlock(std::size_t room) {
  char* block = new char[4 + room];
  const std::uint32_t r = static_cast<std::uint32_t>(room);
  std::memcpy(block, &r, sizeof r);
  return block;
}

}  // namespace

// Counts by walking the texts, each a length byte and then its bytes: "ab" and "c" take 3 + 2 = 5.
// The walk starts after the code bytes, so fewCodeBytes and fewTexts must match what is stored.
std::size_t CellTable::Column::FewTextBytes() const {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(Few()) + fewCodeBytes;
  std::size_t bytes = 0;
  for (unsigned k = 0; k < fewTexts; ++k) bytes += 1 + text[bytes];
  return bytes;
}

// Gives a place for count bytes and keeps what is there. With a room of 40, asking for 41 moves to
// a block of 60. Any pointer got from Few() before the call may then be stale.
char* CellTable::Column::FewRoom(std::size_t count) {
  const std::size_t room = fewApart ? RoomOf(fewBlock) : kFewInside;
  if (count <= room) return Few();
  // Half as much again, so that a column growing a text at a time moves
  // its bytes a few times only.
  char* block = NewBlock(std::max(count, room + room / 2));
  // Copied before fewBlock is set, since the pointer shares its storage with the bytes kept inside
  // the record.
  std::memcpy(block + 4, Few(), fewCodeBytes + FewTextBytes());
  if (fewApart) delete[] fewBlock;
  fewBlock = block;
  fewApart = true;
  return block + 4;
}

// Turns the few form into the full one, once; later calls return the stores already there. The
// code bytes become the packed words as they stand, and each text's end in the pool replaces its
// length byte.
CellTable::Full& CellTable::Column::MakeFull() {
  if (isFull) return *full;
  Full* made = new Full;
  made->packed.resize((fewCodeBytes + 7u) / 8u, 0);
  if (fewCodeBytes > 0) std::memcpy(made->packed.data(), Few(), fewCodeBytes);
  const char* text = Few() + fewCodeBytes;
  for (unsigned k = 0; k < fewTexts; ++k) {
    const std::size_t length = static_cast<unsigned char>(*text);
    made->pool.insert(made->pool.end(), text + 1, text + 1 + length);
    made->poolEnd.push_back(static_cast<std::uint32_t>(made->pool.size()));
    text += 1 + length;
  }
  // full takes the same storage as fewBlock and the inside bytes, so the old block is freed, and
  // everything read from it, before the pointer is set.
  if (fewApart) delete[] fewBlock;
  fewApart = false;
  fewTexts = fewCodeBytes = 0;
  full = made;
  isFull = true;
  return *full;
}

// Releases the stores only. The counts, bits and cells stay as they were, so the caller sets them
// before the record is used again.
void CellTable::Column::Free() {
  if (isFull) delete full;
  else if (fewApart) delete[] fewBlock;
  isFull = fewApart = false;
  std::memset(fewInside, 0, sizeof fewInside);
}

// Copies the flags but not the storage they describe: until the caller has filled that too, isFull
// and fewApart may speak of a pointer this record does not hold.
void CellTable::Column::TakeFields(const Column& other) {
  cells = other.cells;
  bits = other.bits;
  coded = other.coded;
  staged = other.staged;
  made = other.made;
  isFull = other.isFull;
  fewApart = other.fewApart;
  fewTexts = other.fewTexts;
  fewCodeBytes = other.fewCodeBytes;
}

// The record must own nothing beforehand, as its old pointer is overwritten without being freed.
void CellTable::Column::CopyFrom(const Column& other) {
  TakeFields(other);
  if (isFull) {
    full = new Full(*other.full);
  } else if (fewApart) {
    const std::uint32_t room = RoomOf(other.fewBlock);
    fewBlock = NewBlock(room);
    std::memcpy(fewBlock + 4, other.fewBlock + 4, room);
  } else {
    std::memcpy(fewInside, other.fewInside, sizeof fewInside);
  }
}

// Copying fewInside moves the full or fewBlock pointer as well, as they share storage. Clearing
// the other's flags then leaves this record the one owner.
void CellTable::Column::TakeFrom(Column& other) {
  TakeFields(other);
  std::memcpy(fewInside, other.fewInside, sizeof fewInside);
  // Left as a new record is, holding nothing.
  other.cells = 0;
  other.bits = 1;
  other.coded = true;
  other.staged = other.made = other.isFull = other.fewApart = false;
  other.fewTexts = other.fewCodeBytes = 0;
  std::memset(other.fewInside, 0, sizeof other.fewInside);
}

std::uint32_t CellTable::CodeAt(const Column& c, Integer cell) {
  const std::uint64_t bit = static_cast<std::uint64_t>(cell) * static_cast<std::uint64_t>(c.bits);
  if (!c.isFull) {
    // A few form's number lies within two bytes (at most 4 bits).
    const std::size_t at = static_cast<std::size_t>(bit >> 3);
    // Bytes are added only as far as the last cell with a number, so a cell beyond them has the
    // empty text, number 0.
    if (at >= c.fewCodeBytes) return 0;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(c.Few());
    unsigned v = b[at];
    if (at + 1 < c.fewCodeBytes) v |= static_cast<unsigned>(b[at + 1]) << 8;
    return (v >> (bit & 7)) & ((1u << c.bits) - 1);
  }
  const Words& packed = c.full->packed;
  const std::size_t word = static_cast<std::size_t>(bit >> 6);
  const unsigned offset = static_cast<unsigned>(bit & 63);
  // Cells before a column's first non-empty one were never written.
  if (word >= packed.size()) return 0;
  std::uint64_t v = packed[word] >> offset;
  // With 5 bits, cell 12 starts at bit 60: four bits come from this word and one from the next. A
  // spill means offset is above 0, so the shift stays below 64.
  if (offset + static_cast<unsigned>(c.bits) > 64 && word + 1 < packed.size()) v |= packed[word + 1] << (64 - offset);
  return static_cast<std::uint32_t>(v & ((std::uint64_t{1} << c.bits) - 1));
}

void CellTable::PutCode(Words& packed, int bits, Integer cell, std::uint32_t code) {
  const std::uint64_t bit = static_cast<std::uint64_t>(cell) * static_cast<std::uint64_t>(bits);
  const std::size_t word = static_cast<std::size_t>(bit >> 6);
  const unsigned offset = static_cast<unsigned>(bit & 63);
  // The word after it too where the code spills into it (every reader
  // reads that word only where it is there).
  const std::size_t words = word + (offset + static_cast<unsigned>(bits) > 64 ? 2 : 1);
  if (packed.size() < words) packed.resize(words, 0);
  // The bits are or-ed in, so the cell must still hold 0; a second number would mix with the
  // first.
  packed[word] |= static_cast<std::uint64_t>(code) << offset;
  if (offset + static_cast<unsigned>(bits) > 64) packed[word + 1] |= static_cast<std::uint64_t>(code) >> (64 - offset);
}

void CellTable::SetFewCodeBytes(Column& c, std::size_t count) {
  const std::size_t texts = c.FewTextBytes();
  char* few = c.FewRoom(count + texts);
  // The texts follow the code bytes directly, so they shift first; clearing the new code bytes
  // earlier would wipe them. The zeros matter, as PutCellCode only ors bits in.
  std::memmove(few + count, few + c.fewCodeBytes, texts);
  if (count > c.fewCodeBytes) std::memset(few + c.fewCodeBytes, 0, count - c.fewCodeBytes);
  c.fewCodeBytes = static_cast<std::uint8_t>(count);
}

void CellTable::PutCellCode(Column& c, Integer cell, std::uint32_t code) {
  if (c.isFull || cell >= kFewCells) {
    PutCode(c.MakeFull().packed, c.bits, cell, code);
    return;
  }
  const std::uint64_t bit = static_cast<std::uint64_t>(cell) * static_cast<std::uint64_t>(c.bits);
  const std::size_t at = static_cast<std::size_t>(bit >> 3);
  const std::size_t need = static_cast<std::size_t>((bit + static_cast<std::uint64_t>(c.bits) + 7) >> 3);
  if (need > c.fewCodeBytes) SetFewCodeBytes(c, need);
  unsigned char* b = reinterpret_cast<unsigned char*>(c.Few());
  // With 3 bits, cell 2 starts at bit 6: code 5 becomes 0x140, so 0x40 goes into byte 0 and 1 into
  // byte 1, which need already counted.
  const unsigned shifted = code << (bit & 7);
  b[at] = static_cast<unsigned char>(b[at] | (shifted & 0xFF));
  if ((shifted >> 8) != 0) b[at + 1] = static_cast<unsigned char>(b[at + 1] | (shifted >> 8));
}

void CellTable::RepackFew(Column& c, Integer cells, int bits) {
  // All numbers are read out at the old width before the bytes are dropped, since a new width
  // moves nearly every cell. There may be at most kFewCells of them.
  std::uint32_t codes[kFewCells];
  for (Integer i = 0; i < cells; ++i) codes[i] = CodeAt(c, i);
  SetFewCodeBytes(c, 0);
  c.bits = static_cast<std::uint8_t>(bits);
  for (Integer i = 0; i < cells; ++i)
    if (codes[i] != 0) PutCellCode(c, i, codes[i]);
}

// The length takes one byte, so a text may have at most 255. It must not lie in this column's own
// bytes, which FewRoom may move and free.
void CellTable::AddFewText(Column& c, std::string_view text) {
  const std::size_t used = c.fewCodeBytes + c.FewTextBytes();
  char* at = c.FewRoom(used + 1 + text.size()) + used;
  *at = static_cast<char>(static_cast<unsigned char>(text.size()));
  if (!text.empty()) std::memcpy(at + 1, text.data(), text.size());
  ++c.fewTexts;
}

std::string_view CellTable::PoolText(const Column& c, std::uint32_t code) {
  if (code == 0) return {};
  if (!c.isFull) {
    const char* text = c.Few() + c.fewCodeBytes;
    for (std::uint32_t k = 1; k < code; ++k) text += 1 + static_cast<unsigned char>(*text);
    return std::string_view(text + 1, static_cast<unsigned char>(*text));
  }
  const Full& f = *c.full;
  // poolEnd holds ends only, so a text starts where the one before it ends: with ends 2 and 5,
  // code 2 is the three bytes from 2.
  const std::uint32_t from = code == 1 ? 0 : f.poolEnd[code - 2];
  return std::string_view(f.pool.data() + from, f.poolEnd[code - 1] - from);
}

// Fills out column by column, n cells each, where n counts the rows left after clamping to the
// table, not those asked for.
void CellTable::RowsCells(Integer from, Integer until, std::string_view* out) const {
  from = std::max<Integer>(from, 0);
  until = std::min(until, rows_);
  const Integer n = until - from;
  if (n <= 0) return;
  if (order_.empty()) {
    for (Integer c = 0; c < columns_; ++c)
      VisitColumnRows(c, from, until, [cells = out + c * n, from](Integer r, std::string_view cell) { cells[r - from] = cell; });
    return;
  }
  // Each row's stored row, and below it the row's place among the rows.
  std::vector<std::uint64_t> byStored(static_cast<std::size_t>(n));
  for (Integer k = 0; k < n; ++k)
    byStored[static_cast<std::size_t>(k)] = (static_cast<std::uint64_t>(StoredRow(from + k)) << 32) | static_cast<std::uint64_t>(k);
  // Sorting makes each column read in stored order: places 0, 1, 2 at stored rows 7, 3, 5 are
  // visited as 1, 2, 0, and the low half still says where each cell goes.
  std::sort(byStored.begin(), byStored.end());
  for (Integer c = 0; c < columns_; ++c) {
    std::string_view* cells = out + c * n;
    // A column with cells kept in extra_ goes through CellView, which takes the shown row; the
    // others read the stored row directly.
    const bool edited = c < static_cast<Integer>(extraInColumn_.size()) && extraInColumn_[static_cast<std::size_t>(c)] > 0;
    const bool stored = c < baseWidth_ && StoreOf(c);
    for (const std::uint64_t key : byStored) {
      const Integer k = static_cast<Integer>(key & 0xFFFFFFFFu);
      cells[k] = edited ? CellView(from + k, c) : stored ? BaseCell(static_cast<Integer>(key >> 32), c) : std::string_view();
    }
  }
}
