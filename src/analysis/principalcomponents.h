#pragma once
// What the Principal Components window (Summarize > "Principal
// Components") computes: the eigen decomposition of the correlation matrix
// of the ticked continuous variables, and the component scores it stores.
//
//   ticked variables / pairs                     table
//   none or one, or no pair with two common      blank
//   observations in the slice
//   otherwise                                    PC1 .. PCd: "Variability" (100
//                                                lambda / d, "0.0%") and the
//                                                loadings (unit eigenvectors,
//                                                three significant figures)
//
// Each correlation uses the observations in the slice where its two
// variables are present (a pair with fewer than two, or one variable
// without spread there, counts as 0). The eigenvectors are orthonormal,
// tied eigenvalues included; a vector's last entry that is not negligible is
// positive.
//
// A score is the sum over the variables of (x - mean) / sd times the
// loading, the mean and sd (divisor n - 1) of each variable over its own
// values in the slice; every observation complete in the variables gets
// one, inside the slice or not.

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

// The ticked variables, read from the window's list once per computation.
struct PCASettings {
  std::vector<String> Ticked;  // their names, in table order
  std::vector<Integer> Rows;   // the list row of each, for its loadings
};

namespace PrincipalComponents {

struct Analysis {
  bool Completed = false;
  std::vector<Integer> VID = std::vector<Integer>(1);  // continuous variable of each ticked row, from 1
  Integer Components = 0;
  std::vector<Double> Eigenvalues = std::vector<Double>(1);  // 1 .. d, descending
  // Loadings: Component[i][j], component i, variable j, both from 1.
  std::vector<std::vector<Double>> Component;
  std::vector<String> Variability;            // column i - 1: "80.0%"
  std::vector<std::vector<String>> Loadings;  // [variable j - 1][component i - 1]
};

// The analysis of the ticked variables (in table order).
Analysis Compute(const DataWindow& data, const PCASettings& settings);

// The score columns PC1 .. PCd by observation (1-based), NaN where a
// variable is missing.
std::vector<std::vector<Double>> Scores(const DataWindow& data, const Analysis& analysis);

}  // namespace PrincipalComponents
