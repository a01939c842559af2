#pragma once
// Summaries of a data window's variables by category level, the correlation
// of two variables over their complete pairs, and column texts found by
// heading.

#include <cstdint>
#include <unordered_map>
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

// The texts GetGroups gives, collected a part of the rows at each step, so
// that the caller answers between the parts. A change of the table between
// two steps starts the reading again from its first row.
class GroupCollector {
 public:
  explicit GroupCollector(String heading) : heading_(std::move(heading)) {}
  // Reads up to rows more rows of data's table (every text at once where
  // the table keeps them in order already); true once every row is read.
  bool Step(const DataWindow& data, Integer rows);
  // Elements 1 to k: the texts as GetGroups gives them (valid once Step
  // said true).
  std::vector<String>& Groups() { return groups_; }
  // The number of each text in Groups, by its lower-case form.
  std::unordered_map<String, Integer>& NumberOf() { return numberOf_; }

 private:
  void Start(const DataWindow& data);
  String heading_;
  bool started_ = false;
  Integer column_ = -1, next_ = 0, rows_ = 0;
  std::uint64_t version_ = 0;
  std::vector<String> groups_;
  std::unordered_map<String, Integer> numberOf_;
};

}  // namespace Numerics
