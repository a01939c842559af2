#pragma once
// What the Multivariate Plots window draws from: the ticked variables that
// vary, in ticking order, their ranges, the observations to draw, an order of
// the variables that chains the most correlated ones together, and the
// default assignment of variables to the twenty face features.
//
// All arrays are 1-based (element 0 unused). Positions 1 to Cts of
// VariableID, VariableName, Mins, Maxs and Include describe the same usable
// variable; Perm and ChernoffMap hold such positions.

#include <cstddef>
#include <memory>
#include <vector>

#include "data/datawindow.h"
#include "platform/grid.h"
#include "platform/types.h"

namespace Multivariate {

constexpr Integer kFeatures = 20;

// What shades the scatterplot matrix's cells.
enum class CorrelationKind { None, Pearson, Spearman };

struct Ranges {
  std::vector<Integer> VariableID = std::vector<Integer>(1);
  std::vector<String> VariableName = std::vector<String>(1);
  std::vector<Double> Mins = std::vector<Double>(1);
  std::vector<Double> Maxs = std::vector<Double>(1);
  std::vector<Integer> Include = std::vector<Integer>(1);
  Integer Cts = 0;
  std::vector<Integer> P = std::vector<Integer>(1);
  std::vector<Integer> Perm = std::vector<Integer>(1);
  std::vector<Integer> ChernoffMap = std::vector<Integer>(kFeatures + 1, 0);
};

// Recomputes r from the ticked variables (continuous-variable numbers in
// ticking order). With nothing ticked only VariableID, VariableName and Cts
// change; with nothing usable P, Mins and Maxs change too; otherwise every
// field. The ranges are gathered in the pass that decides which observations
// are complete, so an observation in the slice that lacks a later-ticked
// variable still widens the ranges of those ticked before it.
void GetRanges(const DataWindow& data, const std::vector<Integer>& order, Ranges& r);

// The correlation chain over a table of absolute correlations a(j, k),
// j, k = 1 .. n (n >= 2): it starts at the most correlated pair and grows at
// either end by the unplaced position most correlated with that end.
std::vector<Integer> CorrelationChain(const Grid<double>& a, Integer n);

// A usable variable's values over the observations of the slice that have
// it (both arrays count from 1), and their range: the scatterplot matrix
// pairs two of them over the observations they share.
struct Column {
  std::vector<double> Values = std::vector<double>(1, 0.0);
  // The observations behind Values. Columns of the same observations share
  // one array, so two columns have the same observations exactly when their
  // Map pointers are equal.
  std::shared_ptr<const std::vector<Integer>> Map;
  double Min = 0, Max = 0;
};

// The columns of the usable variables 1 .. r.Cts (element 0 unused).
std::vector<Column> MatrixColumns(const DataWindow& data, const Ranges& r);

// The matrix's coefficients c(i, k), i != k = 1 .. r.Cts, over the pairs of
// usable variables i and k of the columns; an empty grid for None.
// Undefined coefficients are NaN.
Grid<double> MatrixCorrelations(const std::vector<Column>& columns, const Ranges& r, CorrelationKind method);

}  // namespace Multivariate
