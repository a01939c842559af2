#pragma once
// Samples the lifetime tests share.

#include <cmath>
#include <vector>

#include "lifetime/reliability.h"
#include "numerics/censoredcut.h"
#include "numerics/matrix.h"
#include "numerics/vectors.h"

namespace lifetime_test {

// D16: ten lifetimes, the sixth (46) and the ninth (77) censored.
inline const std::vector<double> kD16Times = {0, 12, 19, 27, 33, 41, 46, 58, 64, 77, 95};
inline const std::vector<bool> kD16Censored = {false, false, false, false, false, false,
                                               true,  false, false, true,  false};

// A parameter vector from its values (element 0 holds none).
inline DoubleVector Vector(std::vector<double> values) {
  DoubleVector v;
  values.insert(values.begin(), 0.0);
  v.Element = values;
  return v;
}

// The probability-plot data of sorted times: one row (t, ln(-ln R)) per
// failure, as the lifetime-model fitting builds it.
inline Matrix PlotData(const std::vector<double>& times, const std::vector<bool>& censored) {
  std::vector<double> r, t, y;
  Reliability::ReliabilityEstimates(times, censored, r);
  Reliability::WPPEstimates(r);
  Numerics::CensoredCut(times, censored, t);
  Numerics::CensoredCut(r, censored, y);
  Matrix data(static_cast<Integer>(t.size()) - 1, 2);
  for (std::size_t i = 1; i < t.size(); ++i) {
    data.Cell(static_cast<Integer>(i), 1) = t[i];
    data.Cell(static_cast<Integer>(i), 2) = y[i];
  }
  return data;
}

inline Matrix D16PlotData() { return PlotData(kD16Times, kD16Censored); }

// Data of single rows.
inline Matrix Rows(const std::vector<std::pair<double, double>>& rows) {
  Matrix data(static_cast<Integer>(rows.size()), 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    data.Cell(static_cast<Integer>(i + 1), 1) = rows[i].first;
    data.Cell(static_cast<Integer>(i + 1), 2) = rows[i].second;
  }
  return data;
}

}  // namespace lifetime_test
