#pragma once
// The cross-tabulation of two categorical variables of a data set over the
// observations of its current slice: per cell the number of observations and
// the sum, sum of squares and mean of an optional continuous variable, the
// row and column margins, and the level texts.
//
// A user makes a new table, fills it once with TwoWayTableData (or
// TwoWayTableDataByGroup) and reads the fields. Rows are the levels of the
// row variable and columns those of the column variable, numbered 1 to the
// variable's level count in the data window's level order; row 0, column 0
// and element 0 hold nothing. Without a continuous variable every counted
// observation weighs 1, so the sum fields and RowTotal, ColumnTotal and
// TotalSum hold counts.
//
// The matrices are sized to every level of the two variables but keep only
// their filled cells (two variables of ten thousand levels make a hundred
// million cells); Rows and Columns count only the levels that received an
// observation. A level that received none keeps its place and its label,
// with zeros in its row or column and margins.

#include <vector>

#include "data/datawindow.h"
#include "numerics/sparsematrix.h"
#include "platform/types.h"

class TwoWayTable {
 public:
  SparseMatrix Counts;                                // observations per cell
  std::vector<String> Row = std::vector<String>(1);     // level texts of the row variable
  std::vector<String> Column = std::vector<String>(1);  // level texts of the column variable
  Integer Total = 0;                                  // observations counted
  Integer MaxCount = 0;                               // largest cell of Counts
  std::vector<Double> ColumnTotal = std::vector<Double>(1, 0.0);  // column sums of Sums
  std::vector<Double> RowTotal = std::vector<Double>(1, 0.0);     // row sums of Sums
  Integer Columns = 0;  // column levels with at least one observation
  Integer Rows = 0;     // row levels with at least one observation
  SparseMatrix Sums;    // per cell, the sum of the continuous variable (else the count)
  Double MaxSum = 0;    // largest cell of Sums, never below 0
  std::vector<Integer> ColumnCount = std::vector<Integer>(1, 0);  // column sums of Counts
  std::vector<Integer> RowCount = std::vector<Integer>(1, 0);     // row sums of Counts
  Double TotalSum = 0;  // sum of the continuous variable (else Total)
  SparseMatrix SSQs;    // per cell, the sum of the raw squares (else the count)
  Double TotalSSQ = 0;  // sum of the raw squares (else Total)
  SparseMatrix Means;   // Sums / Counts for a cell with observations; 0 for an empty cell
  Double MaxMean = 0;   // largest mean of a cell with observations, never below 0

  // Counts the observations inside the slice whose texts in both categorical
  // variables are not empty (rowVar and columnVar as CategoricalID gives
  // them; they may be the same). contVar is a continuous variable as
  // ContinuousID gives it, 0 or below for none; an observation whose value
  // of it is missing is left out of every field. Every fill starts from the
  // state of a new table, so a table may be filled again. A variable number
  // that names no variable counts nothing (an unknown categorical variable
  // also gives no levels).
  void TwoWayTableData(const DataWindow& data, Integer rowVar, Integer columnVar, Integer contVar);

  // The same restricted to the observations whose level of groupVar is
  // groupCode (groupVar 0: no restriction; below 0: nothing is counted).
  // Fills Counts, Sums, Row, Column, Total (a count of observations, with or
  // without a continuous variable), MaxCount, MaxSum, the four margins, Rows
  // and Columns; SSQs and Means hold no matrix and TotalSum, TotalSSQ and
  // MaxMean stay 0.
  void TwoWayTableDataByGroup(const DataWindow& data, Integer rowVar, Integer columnVar, Integer contVar,
                              Integer groupVar, Integer groupCode);

 private:
  void Fill(const DataWindow& data, Integer rowVar, Integer columnVar, Integer contVar, Integer groupVar,
            Integer groupCode, bool byGroup);
};
