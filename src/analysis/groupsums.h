#pragma once
// What the group comparisons share: guarded reads of a data set's typed
// arrays (a variable or observation outside them reads as absent, never out
// of bounds), a compensated sum, and group means taken from a value of the
// data so that sums of squared deviations keep their digits for data far
// from zero.

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

namespace GroupSums {

// Neumaier's compensated sum: exact to the last bit or two for any number of
// terms.
class Accumulator {
 public:
  void Add(Double x);
  Double Value() const { return sum_ + carry_; }

 private:
  Double sum_ = 0;
  Double carry_ = 0;
};

// The number of levels of categorical variable v (0 for no such variable).
Integer LevelCount(const DataWindow& data, Integer v);
// The level code of observation i in categorical variable v: 1 to its level
// count inside the slice with a non-empty cell, else 0.
Integer CodeOf(const DataWindow& data, Integer v, Integer i);
// True, with the value, when continuous variable v is present at observation i.
bool ValueOf(const DataWindow& data, Integer v, Integer i, Double& x);

// The values of continuous variable v at the observations inside the slice
// whose code in categorical variable g is at least 1, in observation order,
// each with its code and its observation (all 1-based).
struct GroupedValues {
  std::vector<Double> Values = std::vector<Double>(1, 0.0);
  std::vector<Integer> Codes = std::vector<Integer>(1, 0);
  std::vector<Integer> Map = std::vector<Integer>(1, 0);
};
GroupedValues ReadGrouped(const DataWindow& data, Integer v, Integer g);

// Per group k = 1..groups of the values(i) with codes(i) = k: the count, the
// mean and, over all groups, the sum of squared deviations about the means.
// Everything is worked out from the deviations of the values from Shift, a
// value of the data (the first finite value of a group), and each group's
// mean offset is refined by the mean residual of a second pass; so a
// difference of two means, or of a value and its mean, is best taken from
// the offsets, which keep the digits the spread of data far from zero needs.
struct GroupMeansResult {
  Double Shift = 0;
  std::vector<Integer> Count;  // by group (1..groups)
  std::vector<Double> Offset;  // mean - Shift; NaN for a group without values
  std::vector<Double> Mean;    // Shift + Offset
  Double Within = 0;
};
GroupMeansResult GroupMeans(const std::vector<Double>& values, const std::vector<Integer>& codes, Integer groups);

}  // namespace GroupSums
