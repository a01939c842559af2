#pragma once
// Average ranks and Spearman's rank correlation.

#include <vector>

#include "platform/types.h"

namespace Numerics {

// Sorts values(1..n) ascending in place (the sort of DoQuickSort, so index
// holds the sort permutation), fills ranks(1..n) with the rank of each sorted
// value, tied values sharing the average of their places, and returns the tie
// correction: the sum over groups of t equal values of (t^3 - t) / 12.
Double RanksAverage(std::vector<Double>& values, std::vector<Double>& ranks,
                    std::vector<Integer>& index);

// Spearman's rank correlation of paired x and y (n from x): the Pearson
// correlation of their average ranks, which without ties equals
// 1 - 6 D / (n (n^2 - 1)). Not a number for fewer than two pairs or when
// either variable is constant. Neither argument is changed.
Double CorrelationSpearman(const std::vector<Double>& x, const std::vector<Double>& y);

}  // namespace Numerics
