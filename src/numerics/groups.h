#pragma once
// Summaries of a data window's variables by category level, the correlation
// of two variables over their complete pairs, and column texts found by
// heading.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

namespace Numerics {

// counts(L), L = 1 .. Groups(category): the observations inside the slice
// whose category cell is not empty, by level; with a weight variable (weight
// of 1 or more) the sum of its present values instead.
void GroupCounts(const DataWindow& data, Integer category, Integer weight, std::vector<double>& counts);

// means(L): the mean of the variable's present values inside the slice at
// level L (NaN for a level without values), as extracting the variable
// within each level in turn gives them.
void GroupMeans(const DataWindow& data, Integer variable, Integer category, std::vector<double>& means);

// The same with the number of values and the standard deviation (divisor
// n - 1) of each level; a level with 0 or 1 values has no standard
// deviation: NaN.
void GroupStats(const DataWindow& data, Integer variable, Integer category, std::vector<Integer>& counts,
                std::vector<double>& means, std::vector<double>& deviations);

// The Pearson correlation of the observations where both variables are
// present, inside or outside the slice. Fewer than two pairs or a constant
// variable give NaN or an infinity.
double CorrelationJK(const DataWindow& data, Integer xVariable, Integer yVariable);

// The text of the cell of an observation (from 1) in the leftmost column whose
// heading equals heading (letter case ignored); "" when there is none.
String Observation(const DataWindow& data, Integer observation, const String& heading);

// The distinct non-empty texts of that column, over every row, in order of
// first occurrence; texts differing only in letter case count once, spelled
// as first met. groups is resized to hold them in elements 1 to k.
void GetGroups(const DataWindow& data, const String& heading, std::vector<String>& groups);

// Numbers 1, 2, ... of texts in the order they were added, looked up by the
// text: one look-up in a flat table (a text's slot holds its number and a
// part of its hash), so that the rows of a column of a million distinct
// texts are read in a fraction of the time a table of linked entries takes.
class TextNumbers {
 public:
  // The number of text, 0 when it was never added.
  Integer Find(std::string_view text) const;
  // Adds text as the next number unless it is there; whether it was added.
  bool Add(std::string_view text);
  // The same with the text's Hash worked out already.
  bool Add(std::string_view text, std::uint64_t hash);
  static std::uint64_t Hash(std::string_view text);
  // Asks for the table's place of a text of that hash from memory, ahead of
  // its look-up.
  void Prefetch(std::uint64_t hash) const;
  // Text number k, 1 <= k <= Count().
  const String& Text(Integer k) const { return texts_[static_cast<std::size_t>(k)]; }
  Integer Count() const { return static_cast<Integer>(texts_.size()) - 1; }
  // Room in the look-up table for this many texts, made at once.
  void Reserve(std::size_t texts);
  void Clear();

 private:
  struct Slot {
    std::uint32_t number = 0;  // 0: empty
    std::uint32_t hash = 0;    // the hash's high half
  };
  // The slot of text, or of the empty one where it would go.
  std::size_t SlotOf(std::string_view text, std::uint64_t hash) const;
  void Grow(std::size_t slots);
  std::vector<String> texts_ = std::vector<String>(1);
  std::vector<std::uint64_t> hashes_ = std::vector<std::uint64_t>(1);
  std::vector<Slot> slots_;  // a power of two of them, at most half full
};

// The texts GetGroups gives, collected a part of the rows at each step, so
// that the caller answers between the parts. A change of the table between
// two steps starts the reading again from its first row.
class GroupCollector {
 public:
  explicit GroupCollector(String heading) : heading_(std::move(heading)) {}
  // Reads up to rows more rows of data's table (every text at once where
  // the table keeps them in order already; up to kNumbersPerRow times as
  // many where the data set numbered the texts, whose numbers are read
  // instead); true once every row is read.
  bool Step(const DataWindow& data, Integer rows);
  static constexpr Integer kNumbersPerRow = 16;
  // Elements 1 to k: the texts as GetGroups gives them (valid once Step
  // said true).
  std::vector<String>& Groups() { return groups_; }
  // The number of each text in Groups, by its lower-case form.
  TextNumbers& NumberOf() { return numberOf_; }

 private:
  void Start(const DataWindow& data);
  // Rows from to until - 1 read cell by cell, or by the numbers of their
  // texts in levels (giving how many numbers were new).
  void ReadCells(const CellTable& table, Integer from, Integer until);
  Integer ReadNumbers(const CellTable& table, const LevelDictionary& levels, Integer from, Integer until);
  String heading_;
  bool numbered_ = false;
  // By the number of a text of the data set: whether a row gave it yet.
  std::vector<char> met_;
  bool started_ = false;
  Integer column_ = -1, next_ = 0, rows_ = 0;
  std::uint64_t version_ = 0;
  std::vector<String> groups_;
  TextNumbers numberOf_;
};

}  // namespace Numerics
