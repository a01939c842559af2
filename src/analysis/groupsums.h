#pragma once
// What the group comparisons share: guarded reads of a data set's typed
// arrays (a variable or observation outside them reads as absent, never out
// of bounds), a compensated sum, and group means refined by a second pass so
// that sums of squared deviations keep their digits for data far from zero.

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

// Per group k = 1..groups, the count and the mean of values(i) with codes(i)
// = k (NaN for a group without values), the mean refined by the mean
// residual of a second pass; and the sum of squared deviations about those
// means in `within`.
void GroupMeans(const std::vector<Double>& values, const std::vector<Integer>& codes, Integer groups,
                std::vector<Integer>& counts, std::vector<Double>& means, Double& within);

}  // namespace GroupSums
