#pragma once
// Numbering the distinct number texts of a plain column (one the table keeps
// as text) in parts of rows on threads, with the numbers one pass in row
// order would give: each text numbered in the order it first appears. A
// column of many numbers that may still be a grouping variable (up to a
// fifth as many distinct numbers as rows) otherwise keeps one core busy
// while the others wait.
//
// The parts first gather the distinct keys of their cells (see
// ParseNumberCell) into one shared table, each key with the first row it is
// found in; Merge then numbers the keys in the order of those rows, and the
// parts write each row's number. A cell without a key (an exponent, more
// than 15 digits) has no place in the table: the column is then numbered in
// one pass after all.
//
// A column whose numbers are all written plainly (see NumberShape) within
// a short span of whole numbers at its decimals needs no table of keys: the
// place of a text is its whole number less the least, in an array of the
// first rows that stays in the cache where a table of keys would not.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/celltable.h"
#include "data/leveldictionary.h"
#include "data/numbercell.h"
#include "data/packedgrids.h"
#include "platform/largememory.h"
#include "platform/types.h"

class PartNumbering {
 public:
  // Rows 0 to rows - 1 of column in parts parts; at least distinctAtLeast
  // distinct numbers are known to be among them (the table is sized by it).
  // shape, when given, is that of every number cell of the column.
  PartNumbering(const CellTable& table, Integer column, Integer rows, Integer parts, Integer distinctAtLeast,
                const NumberShape* shape = nullptr);
  // Whether the texts are placed by their whole numbers (see above).
  bool ByWholeNumber() const { return span_ > 0; }

  Integer Parts() const { return parts_; }

  // The column's numbers as parsed: the cell of row r is a number when
  // present(r + 1), values[r + 1] its value (both valid while this is in
  // use). Placed by their whole numbers, the texts are then told apart by
  // their values, with no cell read or parsed again.
  void UseValues(const Double* values, FlagGrid::RowView present);

  // Gathers the keys of part (0 to Parts() - 1). Parts may be gathered at
  // the same time on threads of their own.
  void Gather(Integer part);
  // The key of each number cell (present in UseValues) of row r at
  // keys[r], as ParseNumberCell gives it, valid while this is in use:
  // Gather then reads no cell. Null: the cells are read and parsed.
  void UseKeys(const std::uint64_t* keys) { keysOfRows_ = keys; }
  // From now on Gather keeps each row's slot (four bytes a row), so that
  // Write reads it rather than parsing and finding every cell again: for
  // one column numbered at a time, not for many at once.
  void KeepSlots();

  enum class Outcome {
    Few,    // levels holds the texts; Write then gives each row its number
    Many,   // more than limit distinct texts: levels is cleared
    Unsure  // a cell without a key, or more texts than the table holds:
            // number the column in one pass instead
  };
  // After every part was gathered: numbers the texts into levels (reset to
  // the rows beforehand, no texts yet) in order of first appearance.
  Outcome Merge(LevelDictionary& levels, Integer limit);

  // After Merge gave Few: sets the number of each number cell of part in
  // levels. Parts may be written at the same time on threads of their own.
  void Write(Integer part, LevelDictionary& levels) const;

 private:
  std::size_t Find(std::uint64_t key) const;
  // The slot of a key: by its whole number, or found in the table of keys
  // (while gathering, added there when new). False when the key has no
  // place (the column is then unsure).
  bool SlotOf(std::uint64_t key, std::size_t& pos);
  Integer Bound(Integer part) const { return rows_ * part / parts_; }

  const CellTable& table_;
  Integer column_, rows_, parts_;
  std::size_t mask_;
  std::size_t capacity_;  // the keys the table may hold at most
  // Open addressing: a slot's key (0: empty) and, while gathering, the first
  // row the key was found in; after Merge, the key's number.
  std::unique_ptr<std::atomic<std::uint64_t>[]> keys_, firsts_;
  std::atomic<std::size_t> count_{0};
  // By whole number: the slots are the span_ whole numbers from least_ on
  // at decimals_ places; no keys are kept.
  std::size_t span_ = 0;
  std::int64_t least_ = 0;
  int decimals_ = 0;
  std::atomic<bool> unsure_{false};
  const Double* values_ = nullptr;
  FlagGrid::RowView present_;
  // The slot of a value, placed by its whole number; false when outside the span.
  bool ValueSlot(Double value, std::size_t& pos) const;
  // The first row found for the key at slot pos lowered to row when that is earlier.
  void NoteRow(std::size_t pos, Integer row);
  const std::uint64_t* keysOfRows_ = nullptr;
  // With KeepSlots, by row, its slot, or kNoSlot for a cell that is no number.
  std::vector<std::uint32_t, Platform::LargeBlockAllocator<std::uint32_t>> slotOfRow_;
  static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
};
