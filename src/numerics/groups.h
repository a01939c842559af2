#pragma once
// Summaries of a data window's variables by category level, the correlation
// of two variables over their complete pairs, and column texts found by
// heading.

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

}  // namespace Numerics
