#pragma once
// The two typed arrays of a data set that hold small numbers: the level codes
// of the categorical variables and the flags of which cells are numbers. A
// million observations of ten variables would take 40 MB as 32-bit codes and
// 10 MB as bytes; packed, a variable of three levels takes 250 KB of codes
// and every variable 125 KB of flags. Both read like Grid (from 1 in both
// directions, row 0 and column 0 there but unused) and are written through
// Set.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/largememory.h"
#include "platform/types.h"

static_assert(std::endian::native == std::endian::little, "the packed arrays are read as little-endian words");

// (variable, observation) -> a code from 0 up, each variable's codes in as
// few bits as its largest code needs. The variables are held apart, so that
// threads may fill different variables at once.
class PackedCodes {
 public:
  PackedCodes() = default;
  // A copy's rows point into its own storage.
  PackedCodes(const PackedCodes& other) : rows_(other.rows_), columns_(other.columns_), store_(other.store_), row_(other.row_) {
    Repoint();
  }
  PackedCodes& operator=(const PackedCodes& other) {
    if (this != &other) {
      rows_ = other.rows_;
      columns_ = other.columns_;
      store_ = other.store_;
      row_ = other.row_;
      Repoint();
    }
    return *this;
  }
  PackedCodes(PackedCodes&&) noexcept = default;
  PackedCodes& operator=(PackedCodes&&) noexcept = default;

  // rows variables of columns observations, every code 0 (no storage yet).
  void Resize(Integer rows, Integer columns) {
    rows_ = rows < 0 ? 0 : rows;
    columns_ = columns < 0 ? 0 : columns;
    store_.clear();
    store_.resize(static_cast<std::size_t>(rows_) + 1);
    row_.assign(static_cast<std::size_t>(rows_) + 1, Packing{});
  }
  Integer Rows() const { return rows_; }
  Integer Columns() const { return columns_; }
  // One more variable, every code 0 (no storage yet); the others keep theirs.
  void AddRow() {
    ++rows_;
    store_.emplace_back();
    row_.push_back(Packing{});
  }
  // The largest code row holds as it is prepared (0 for a row never prepared).
  std::uint32_t Largest(Integer row) const {
    return static_cast<std::uint32_t>(row_[static_cast<std::size_t>(row)].mask);
  }

  // Makes room in row for codes up to largest, all 0; keeps the row's
  // memory when it is of that width already.
  void Prepare(Integer row, std::uint32_t largest) {
    const int bits = std::max(1, static_cast<int>(std::bit_width(largest)));
    Storage& s = store_[static_cast<std::size_t>(row)];
    const std::size_t bytes = BytesFor(bits);
    if (row_[static_cast<std::size_t>(row)].bits == static_cast<std::uint32_t>(bits) && s.size() == bytes) {
      std::memset(s.data(), 0, s.size());
      return;
    }
    Storage().swap(s);
    s.resize(bytes);
    row_[static_cast<std::size_t>(row)] = Packing{s.data(), static_cast<std::uint32_t>(bits), MaskOf(bits)};
  }

  std::int32_t operator()(Integer row, Integer column) const {
    const Packing& r = row_[static_cast<std::size_t>(row)];
    const std::uint64_t bit = static_cast<std::uint64_t>(column) * r.bits;
    std::uint64_t word;
    std::memcpy(&word, r.data + (bit >> 3), sizeof word);
    return static_cast<std::int32_t>((word >> (bit & 7)) & r.mask);
  }

  // Writes one code; a code wider than the row holds widens the row first.
  // Different rows may be written on different threads, one row on one.
  void Set(Integer row, Integer column, std::int32_t code) {
    const auto value = static_cast<std::uint32_t>(code < 0 ? 0 : code);
    if (value > row_[static_cast<std::size_t>(row)].mask) Widen(row, value);
    const Packing& r = row_[static_cast<std::size_t>(row)];
    const std::uint64_t bit = static_cast<std::uint64_t>(column) * r.bits;
    std::uint8_t* at = store_[static_cast<std::size_t>(row)].data() + (bit >> 3);
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const unsigned shift = static_cast<unsigned>(bit & 7);
    word = (word & ~(r.mask << shift)) | (static_cast<std::uint64_t>(value) << shift);
    std::memcpy(at, &word, sizeof word);
  }

  // One row's codes, for a loop over its columns that should not look the
  // row up again at each.
  class RowView {
   public:
    RowView() = default;
    std::int32_t operator()(Integer column) const {
      const std::uint64_t bit = static_cast<std::uint64_t>(column) * bits_;
      std::uint64_t word;
      std::memcpy(&word, data_ + (bit >> 3), sizeof word);
      return static_cast<std::int32_t>((word >> (bit & 7)) & mask_);
    }

   private:
    friend class PackedCodes;
    const std::uint8_t* data_ = kZeros;
    std::uint64_t bits_ = 0;
    std::uint64_t mask_ = 0;
  };
  RowView Row(Integer row) const {
    const Packing& r = row_[static_cast<std::size_t>(row)];
    RowView view;
    view.data_ = r.data;
    view.bits_ = r.bits;
    view.mask_ = r.mask;
    return view;
  }

  // Writes a prepared row's codes for columns 0, 1, 2, ... in turn, a word
  // at a time (many times quicker than Set); Finish writes the last one.
  // Codes wider than Prepare allowed for are cut to that width. A writer
  // may start at a later column that is a multiple of 64: its codes begin a
  // word, so writers of parts that end and start at such columns write
  // words of their own, on threads of their own.
  class RowWriter {
   public:
    RowWriter(PackedCodes& codes, Integer row, Integer firstColumn = 0)
        : out_(codes.store_[static_cast<std::size_t>(row)].data() +
               static_cast<std::size_t>(firstColumn / 64) * codes.row_[static_cast<std::size_t>(row)].bits * 8),
          bits_(static_cast<int>(codes.row_[static_cast<std::size_t>(row)].bits)),
          mask_(codes.row_[static_cast<std::size_t>(row)].mask) {}
    void Put(std::uint32_t code) {
      const std::uint64_t value = code & mask_;
      word_ |= value << used_;
      used_ += bits_;
      if (used_ >= 64) {
        std::memcpy(out_, &word_, sizeof word_);
        out_ += sizeof word_;
        used_ -= 64;
        word_ = used_ > 0 ? value >> (bits_ - used_) : 0;
      }
    }
    // The bits after the last code written stay zero, as Prepare left them.
    void Finish() {
      if (used_ > 0) std::memcpy(out_, &word_, sizeof word_);
      used_ = 0;
      word_ = 0;
    }

   private:
    std::uint8_t* out_;
    int bits_;
    std::uint64_t mask_;
    std::uint64_t word_ = 0;
    int used_ = 0;
  };

 private:
  using Storage = std::vector<std::uint8_t, Platform::LargeBlockAllocator<std::uint8_t>>;
  struct Packing {
    // A row never prepared reads its zero bits from here, whatever the column.
    const std::uint8_t* data = kZeros;
    std::uint32_t bits = 0;
    std::uint64_t mask = 0;
  };
  static constexpr std::uint8_t kZeros[8] = {};
  static std::uint64_t MaskOf(int bits) { return (std::uint64_t{1} << bits) - 1; }
  // Every code of the row, and a word's reach past the last.
  std::size_t BytesFor(int bits) const {
    return (static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(bits) + 7) / 8 + 8;
  }
  void Repoint() {
    for (std::size_t r = 0; r < row_.size(); ++r)
      if (row_[r].bits > 0) row_[r].data = store_[r].data();
  }
  void Widen(Integer row, std::uint32_t largest) {
    std::vector<std::int32_t> codes(static_cast<std::size_t>(columns_) + 1);
    for (Integer c = 0; c <= columns_; ++c) codes[static_cast<std::size_t>(c)] = (*this)(row, c);
    row_[static_cast<std::size_t>(row)].bits = 0;  // never the same width: a fresh row
    Prepare(row, largest);
    for (Integer c = 0; c <= columns_; ++c)
      if (codes[static_cast<std::size_t>(c)] != 0) Set(row, c, codes[static_cast<std::size_t>(c)]);
  }

  Integer rows_ = 0;
  Integer columns_ = 0;
  std::vector<Storage> store_ = std::vector<Storage>(1);
  std::vector<Packing> row_ = std::vector<Packing>(1);
};

// (variable, observation) -> 0 or 1, a bit each. Each variable's bits start
// a word of their own: threads may fill different variables at once, or one
// variable's observations in parts that begin at a multiple of 64.
class FlagGrid {
 public:
  FlagGrid() = default;
  FlagGrid(Integer rows, Integer columns, char fill = 0) { Resize(rows, columns, fill); }

  void Resize(Integer rows, Integer columns, char fill = 0) {
    rows_ = rows < 0 ? 0 : rows;
    columns_ = columns < 0 ? 0 : columns;
    stride_ = static_cast<std::size_t>(columns_) / 64 + 1;
    Storage().swap(words_);
    words_.resize(stride_ * (static_cast<std::size_t>(rows_) + 1));
    if (fill) std::memset(words_.data(), 0xFF, words_.size() * sizeof(std::uint64_t));
  }
  Integer Rows() const { return rows_; }
  Integer Columns() const { return columns_; }
  // One more variable, every flag 0; the others keep theirs.
  void AddRow() {
    const std::size_t start = words_.size();
    words_.resize(start + stride_);
    std::fill(words_.begin() + static_cast<std::ptrdiff_t>(start), words_.end(), std::uint64_t{0});
    ++rows_;
  }

  char operator()(Integer row, Integer column) const {
    const std::uint64_t word = words_[WordOf(row, column)];
    return static_cast<char>((word >> (static_cast<unsigned>(column) & 63)) & 1);
  }
  // One row's flags, for a loop over its columns.
  class RowView {
   public:
    RowView() = default;
    char operator()(Integer column) const {
      return static_cast<char>((words_[static_cast<std::size_t>(column) / 64] >> (static_cast<unsigned>(column) & 63)) & 1);
    }

   private:
    friend class FlagGrid;
    const std::uint64_t* words_ = nullptr;
  };
  RowView Row(Integer row) const {
    RowView view;
    view.words_ = words_.data() + static_cast<std::size_t>(row) * stride_;
    return view;
  }

  void Set(Integer row, Integer column, bool flag) {
    std::uint64_t& word = words_[WordOf(row, column)];
    const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(column) & 63);
    word = flag ? word | bit : word & ~bit;
  }

 private:
  std::size_t WordOf(Integer row, Integer column) const {
    return static_cast<std::size_t>(row) * stride_ + static_cast<std::size_t>(column) / 64;
  }
  using Storage = std::vector<std::uint64_t, Platform::LargeBlockAllocator<std::uint64_t>>;
  Integer rows_ = 0;
  Integer columns_ = 0;
  std::size_t stride_ = 1;
  Storage words_ = Storage(1);
};
