#pragma once
// The distinct texts of one categorical variable, numbered in order of first
// appearance over all observations, and each observation's number (0 for a
// missing cell). The data window builds one per categorical variable when it
// classifies, so that a slice change recounts the levels from these numbers
// without looking at the texts again. The numbers take one byte per
// observation while there are fewer than 256 texts, two below 65,536; for a
// column the table keeps coded, the table's own numbers of the cells serve,
// through a number for each of them, and nothing is kept per observation.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/celltable.h"
#include "platform/largememory.h"
#include "platform/types.h"

static_assert(std::endian::native == std::endian::little, "the wide numbers are read as little-endian words");

class LevelDictionary {
 public:
  // Every observation 1 to observations missing, no texts.
  void Reset(Integer observations);
  // Forgets everything (frees the memory).
  void Clear();

  // Room for this many texts in all, made at once: interning a count known
  // beforehand then never grows the tables on the way.
  void Reserve(Integer texts);
  // A numbering made elsewhere (see PartNumbering): number cells' texts,
  // each interned by its key, added in turn by AddKeyedText after
  // StartKeyedTexts made room for count of them, of chars characters in
  // all. The dictionary is then as
  // FinishNumbering leaves one.
  void StartKeyedTexts(Integer count, std::size_t chars);
  void AddKeyedText(std::string_view text);
  // The numbering is done: a dictionary of many texts lets go of what only
  // the look-ups of new texts need (a column of 100,000 distinct numbers
  // holds 7 MB of them). A later Intern makes them again first.
  void FinishNumbering();
  // The number of text (which is added when new); 0 for the empty text.
  std::uint32_t Intern(std::string_view text);
  // The same for a cell whose text a nonzero key stands for exactly (see
  // ParseNumberCell); quicker, since no text is compared.
  std::uint32_t InternKey(std::uint64_t key, std::string_view text);
  // From now on observation i has the number numberOfCode[table code of
  // row i - 1 of column] (table codes as CellTable::CellCode gives them),
  // read from the table each time; Set may no longer be called. The table
  // must keep those codes (no rebuild) while the dictionary is in use; its
  // rows may be reordered, and the observations move with them.
  void UseTableCodes(Integer column, std::vector<std::uint32_t> numberOfCode);
  bool UsesTableCodes() const { return column_ >= 0; }
  // A cell typed since the numbering: observation i now has the number of
  // text, added when new (kept while later cells still hold it or not, as
  // no pass over the others tells). For a dictionary whose table codes
  // serve, the number is laid over the table's code of the row, which still
  // stands for the text the cell held when it was read.
  void SetEdited(Integer i, std::string_view text);
  // Whether a cell was typed since the numbering, and how many texts may
  // have gone out of use since (at most one for each cell typed), so that
  // Count() - MaybeUnused() is never more than the texts in use.
  bool Edited() const { return maybeUnused_ > 0 || !edited_.empty(); }
  Integer MaybeUnused() const { return maybeUnused_; }
  // For a dictionary whose table codes serve, in the order the rows first
  // give them, over every row of the table: adds to counts (by number, as
  // large as Count() + 1) the observations of each non-empty number and
  // appends the numbers to firstSeen in the order the observations first
  // give them, as a pass over them all would, from the table's counts of
  // its cells alone. Only where CanCountEveryObservation.
  bool CanCountEveryObservation(const CellTable& table) const;
  void CountEveryObservation(const CellTable& table, std::vector<std::uint32_t>& counts,
                             std::vector<std::uint32_t>& firstSeen) const;

  // Calls visit(i, number of observation i) for i = 1 to n in turn (n at
  // most Observations()).
  template <typename Visit>
  void VisitNumbers(const CellTable& table, Integer n, Visit&& visit) const {
    VisitNumbers(table, 1, n, visit);
  }
  // The same for i = first to last alone (a part counted on a thread of its
  // own; last at most Observations()).
  template <typename Visit>
  void VisitNumbers(const CellTable& table, Integer first, Integer last, Visit&& visit) const {
    first = std::max<Integer>(first, 1);
    if (column_ >= 0) {
      const std::uint32_t* to = numberOfCode_.data();
      const std::size_t codes = numberOfCode_.size();
      if (edited_.empty()) {
        table.VisitCodes(column_, first - 1, last,
                         [&](Integer r, std::uint32_t code) { visit(r + 1, code < codes ? to[code] : 0u); });
        return;
      }
      // The typed cells' numbers in place of their codes, met in turn.
      auto next = std::lower_bound(edited_.begin(), edited_.end(), first,
                                   [](const Edit& e, Integer i) { return e.observation < i; });
      Integer at = next != edited_.end() ? next->observation : kNoObservation;
      table.VisitCodes(column_, first - 1, last, [&](Integer r, std::uint32_t code) {
        if (r + 1 != at) {
          visit(r + 1, code < codes ? to[code] : 0u);
          return;
        }
        visit(r + 1, next->number);
        ++next;
        at = next != edited_.end() ? next->observation : kNoObservation;
      });
      return;
    }
    auto each = [&](const auto* numbers) {
      for (Integer i = first; i <= last; ++i) visit(i, static_cast<std::uint32_t>(numbers[i]));
    };
    if (width_ == 1 && narrow_.empty()) {
      for (Integer i = first; i <= last; ++i) visit(i, 0u);  // nothing was set
    } else if (width_ == 1) each(narrow_.data());
    else if (width_ == 2) each(mid_.data());
    else
      for (Integer i = first; i <= last; ++i) visit(i, Wide(i));
  }

  // Room for numbers up to largest before any is set, made at that width
  // at once: parts that set numbers at the same time then never widen the
  // array under one another, and its fresh pages are first written by
  // whichever part uses them.
  void PrepareFor(std::uint32_t largest);
  void Set(Integer i, std::uint32_t number) {
    // Called for every observation of every column: widening, and the first
    // number, are the rare cases.
    if (width_ == 1 && narrow_.empty()) narrow_.resize(static_cast<std::size_t>(observations_) + 1);
    if (number > MostFor(width_)) Widen(WidthFor(number));
    const std::size_t k = static_cast<std::size_t>(i);
    if (width_ == 1) narrow_[k] = static_cast<std::uint8_t>(number);
    else if (width_ == 2) mid_[k] = static_cast<std::uint16_t>(number);
    // Only the number's own bytes: parts may set neighbouring numbers at once.
    else std::memcpy(wide_.data() + k * static_cast<std::size_t>(width_), &number, static_cast<std::size_t>(width_));
  }
  // Distinct non-empty texts.
  Integer Count() const { return static_cast<Integer>(Texts()) - 1; }
  // Valid until a text is added.
  std::string_view Text(std::uint32_t number) const {
    return std::string_view(chars_.data() + start_[number], start_[number + 1] - start_[number]);
  }
  Integer Observations() const { return observations_; }
  // Afterwards observation i has the number observation order[i - 1] + 1 had
  // (which the table's own numbers do by themselves once its rows moved).
  void Reorder(const std::vector<Integer>& order);

 private:
  void Widen(int width);
  void GrowSlots();
  // The hash and head of each text again, and the slots, after
  // FinishNumbering let go of them.
  void RestoreLookups();

  Integer observations_ = 0;
  // The texts one after another, number 0 the empty one: text k is
  // chars_[start_[k]] up to chars_[start_[k + 1]]. A String each would take
  // 32 bytes for a text of six.
  std::vector<char> chars_;
  std::vector<std::uint64_t> start_ = std::vector<std::uint64_t>(2, 0);
  // The texts with number 0.
  std::size_t Texts() const { return start_.size() - 1; }
  std::vector<std::uint64_t> hashes_ = std::vector<std::uint64_t>(1);
  // The first 16 bytes of each text, zero-padded, for quick comparisons.
  struct Head {
    std::uint64_t a = 0, b = 0, size = 0;
  };
  std::vector<Head> heads_ = std::vector<Head>(1);
  // Open addressing, at most half full (number 0: empty). Each slot holds
  // its text's hash beside the number, and whether the text was interned by
  // its key (the hash of a key stands for it alone): a look-up by key reads
  // one place in memory.
  static constexpr std::uint32_t kByKey = 0x80000000u;
  static constexpr std::uint64_t kKeySize = ~std::uint64_t{0};  // the size in a key's head: never a text's
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t number = 0;  // with kByKey
  };
  std::vector<Slot> slots_;
  // After FinishNumbering: hashes_, heads_ and slots_ are empty, and which
  // texts were interned by their key is kept here alone.
  bool finished_ = false;
  std::vector<bool> byKey_;
  // Adds text, new, as the next number: its hash h and head in the arrays,
  // the number in the empty slot pos (with byKey, kByKey or 0).
  std::uint32_t AddText(std::string_view text, std::uint64_t h, const Head& head, std::size_t pos,
                        std::uint32_t byKey);
  // A text's head (its first 16 bytes, for quick comparisons) and its hash.
  static std::uint64_t TextHead(std::string_view text, Head& head);
  std::uint32_t At(Integer i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return width_ == 1 ? narrow_[k] : width_ == 2 ? mid_[k] : Wide(i);
  }
  // Numbers of three bytes (below 2^24) or four, little-endian, read as four
  // (the array has a byte to spare at its end).
  std::uint32_t Wide(Integer i) const {
    std::uint32_t v;
    std::memcpy(&v, wide_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width_), sizeof v);
    return width_ == 3 ? v & 0xFFFFFFu : v;
  }
  static int WidthFor(std::uint32_t number) { return number > 0xFFFFFF ? 4 : number > 0xFFFF ? 3 : number > 0xFF ? 2 : 1; }
  static std::uint32_t MostFor(int width) {
    return width == 1 ? 0xFFu : width == 2 ? 0xFFFFu : width == 3 ? 0xFFFFFFu : 0xFFFFFFFFu;
  }

  int width_ = 1;
  // Zeroed blocks: a dictionary that goes over to the table's numbers, or is
  // given up, never writes most of its pages.
  std::vector<std::uint8_t, Platform::LargeBlockAllocator<std::uint8_t>> narrow_;
  std::vector<std::uint16_t, Platform::LargeBlockAllocator<std::uint16_t>> mid_;
  // Width 3 or 4: the numbers' bytes, width_ to an observation.
  std::vector<std::uint8_t, Platform::LargeBlockAllocator<std::uint8_t>> wide_;
  Integer column_ = -1;  // the table column whose codes serve, or -1
  std::vector<std::uint32_t> numberOfCode_;
  // Of a dictionary whose table codes serve, the cells typed since, by
  // observation in order (see SetEdited).
  struct Edit {
    Integer observation;
    std::uint32_t number;
  };
  std::vector<Edit> edited_;
  static constexpr Integer kNoObservation = -1;
  Integer maybeUnused_ = 0;
  // The number of text, which must not be empty, added when new; a
  // dictionary whose look-ups were let go of (FinishNumbering) finds it
  // among its texts rather than making them all again.
  std::uint32_t NumberForEdit(std::string_view text);
};

// A fast hash of a short text.
std::uint64_t HashText(std::string_view text);
