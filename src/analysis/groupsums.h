#pragma once
// What the group comparisons share: guarded reads of a data set's typed
// arrays (a variable or observation outside them reads as absent, never out
// of bounds), a compensated sum, and group means taken from a value of the
// data so that sums of squared deviations keep their digits for data far
// from zero.

#include <vector>

#include "data/datawindow.h"
#include "numerics/groupmeans.h"
#include "platform/types.h"

namespace GroupSums {

// The compensated sum of numerics/groupmeans.h.
using Accumulator = Numerics::CompensatedSum;

// The number of levels of categorical variable v (0 for no such variable).
Integer LevelCount(const DataWindow& data, Integer v);
// The level code of observation i in categorical variable v: 1 to its level
// count inside the slice with a non-empty cell, else 0.
Integer CodeInSlice(const DataWindow& data, Integer v, Integer i);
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

using Numerics::GroupMeans;
using Numerics::GroupMeansResult;

}  // namespace GroupSums
