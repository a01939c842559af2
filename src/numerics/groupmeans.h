#pragma once
// A compensated sum, and group means taken from a value of the data so that
// sums of squared deviations keep their digits for data far from zero.

#include <cmath>
#include <vector>

#include "platform/types.h"

namespace Numerics {

// Neumaier's compensated sum: exact to the last bit or two for any number of
// terms.
class CompensatedSum {
 public:
  // In the header, as it is called once a cell of tables of millions.
  void Add(Double x) {
    const Double t = sum_ + x;
    if (std::fabs(sum_) >= std::fabs(x))
      carry_ += (sum_ - t) + x;
    else
      carry_ += (x - t) + sum_;
    sum_ = t;
  }
  Double Value() const { return sum_ + carry_; }

 private:
  Double sum_ = 0;
  Double carry_ = 0;
};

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

}  // namespace Numerics
