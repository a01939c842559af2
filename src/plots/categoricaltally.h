#pragma once
// Counts of level combinations (pairs or triples of level numbers) that
// only hold the combinations that occur. A cross-tabulation of an identifier
// column against another variable would need levels × levels cells as a
// dense table; this one needs memory in proportion to the observations
// tallied (a dense array while that is no larger, else one entry per
// observation, sorted once). The cells come back once, in the order of their
// keys: the first level number varies slowest.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/types.h"

class LevelTally {
 public:
  // Level numbers run from 1 to the given counts (up to three of them:
  // rows, columns and, for triples, layers). `expected` is the number of
  // observations that will be added, to choose the storage.
  LevelTally(std::vector<Integer> levels, Integer expected);

  // One observation at these level numbers (each from 1 to its count),
  // adding `value` to the combination's sum; numbers out of range are not
  // counted.
  void Add(Integer a, Integer b, Integer c = 1, double value = 0);

  struct Cell {
    Integer A = 0, B = 0, C = 0;  // the level numbers
    Integer Count = 0;
    double Sum = 0;
  };
  // The occurring combinations, in increasing (A, B, C) order.
  std::vector<Cell> Cells();

 private:
  std::uint64_t Key(Integer a, Integer b, Integer c) const;
  std::vector<Integer> levels_;
  bool dense_ = false;
  struct Entry {
    Integer Count = 0;
    double Sum = 0;
  };
  std::vector<Entry> denseCells_;
  // One entry per observation added, sorted and merged by Cells.
  std::vector<std::pair<std::uint64_t, double>> sparseCells_;
};
