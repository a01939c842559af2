#pragma once
// Sorting in place that carries an index permutation: afterwards index(i) is
// the position, before sorting, of the value now at position i. Arrays are
// 1-based (element 0 unused; an empty vector holds nothing).
//
// The order in which equal keys come out shows in the program's output (the
// numbering of category levels, groups listed by count), so the quick sort
// below follows one fixed partition scheme; see DoQuickSort.

#include <functional>
#include <vector>

#include "numerics/stablesort.h"
#include "platform/types.h"

namespace SortingRoutines {

// Above this many values the quick sort gives way to a stable sort: the
// Lomuto scheme costs n^2/2 comparisons on long runs of equal keys (0/1 data,
// Likert scales) and on descending input, which on a large data set would
// stall the program for minutes. Below it, callers see the quick sort's
// exact tie order, which the data table's numbering of levels relies on.
constexpr Integer kStableSortAbove = 16384;

// Sorts values(1..n) ascending and sets index to the sort permutation. Input
// without a descent is left as it is. Up to 16,384 values this is the quick
// sort of QuickSort/Split, whose tie order callers see; above that, a stable
// sort (equal keys keep their input order). A value that is not a number is
// never moved by the quick sort's comparisons; the stable sort puts such
// values last.
void DoQuickSort(std::vector<Double>& values, std::vector<Integer>& index);
// Sorts positions first to last of both arrays together: Lomuto partitions
// with the first element as pivot.
void QuickSort(std::vector<Double>& values, std::vector<Integer>& index, Integer first,
               Integer last);
// Partitions positions first to last about values(first); returns where the
// pivot ends. Values below the pivot (strictly) end before it.
Integer Split(std::vector<Double>& values, std::vector<Integer>& index, Integer first,
              Integer last);

}  // namespace SortingRoutines

namespace Numerics {

// DoQuickSort on the caller's arrays.
void Permutation(std::vector<Double>& values, std::vector<Integer>& index);
// Permutation, values and index alike, ties in the same order: the stable
// sort of a long array is done as up to parts stable sorts of consecutive
// stretches, then merged pair by pair, each merge cut into pieces of its
// output; all of it in tasks given to run. A merge puts the earlier
// stretch's equal keys first, so the result is that of the one sort.
void PermutationInParts(std::vector<Double>& values, std::vector<Integer>& index, Integer parts,
                        const PartRunner& run);
// Descending, despite the name: the ascending sort, then both arrays reversed,
// so index(i) is the original position of the i-th largest value.
void PermutationAscending(std::vector<Double>& values, std::vector<Integer>& index);
// Ascending sort without an index.
void OneSort(std::vector<Double>& values);
// Descending selection sort (for short arrays); no index.
void OneSortDescending(std::vector<Double>& values);
// Sort x ascending and carry the other arrays along.
void SortXY(std::vector<Double>& x, std::vector<Double>& y);
void SortXB(std::vector<Double>& x, std::vector<bool>& flags);
void SortXG(std::vector<Double>& x, std::vector<Integer>& groups);
void SortXYZ(std::vector<Double>& x, std::vector<Double>& y, std::vector<Double>& z);
// values(j) = old values(index(j)) for j = 1 to n, n the upper bound of values.
// Positions where index does not name an element of values keep their value.
void PermuteDouble(const std::vector<Integer>& index, std::vector<Double>& values);
void PermuteInteger(const std::vector<Integer>& index, std::vector<Integer>& values);
void PermuteBoolean(const std::vector<Integer>& index, std::vector<bool>& values);
// perm replaced by its inverse: of a sort's index, the sorted place of each
// original position. Entries outside 1 to n are ignored.
void InvertPermutation(std::vector<Integer>& perm);
// index resized to upper bound n with index(i) = i.
void IdentityPermutation(Integer n, std::vector<Integer>& index);

}  // namespace Numerics
