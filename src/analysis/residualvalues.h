#pragma once
// What the Residuals dialog (Edit > "Residuals...") stores, without the
// dialog: an analysis's series of fits and residuals by observation, the
// values of each type, their cell texts, the name of the column and the
// writing of the column into the data table.
//
//   type ("Type:")     value of a present observation       missing (empty cell)
//   "Fits"             the fit                               no fits handed over
//   "Unstandardized"   the residual                          -
//   "Standardized"     residual / s                          s = 0 or not a number
//   "Studentized"      residual / (s sqrt(1 - leverage))     also leverage >= 1
//
// Values are written as every stored number is (StoredNumberText: at most 10
// significant figures), a residual with its sign always shown. An
// existing column is never written over unless the caller says so (the
// dialog asks first, offering ProposeColumnName's new name).

#include <vector>

#include "data/columnwriter.h"
#include "data/datawindow.h"
#include "platform/types.h"

enum class ResidualType { Fits, Unstandardized, Standardized, Studentized };

// TypeMenu: "Fits", "Unstandardized", "Standardized", "Studentized" (letter
// case ignored); any other text is refused with std::invalid_argument.
ResidualType ResidualTypeFromText(const String& text);

// One element per observation (1-based, element 0 unused).
struct ResidualSeries {
  std::vector<bool> Present = std::vector<bool>(1, false);
  std::vector<Double> Fits = std::vector<Double>(1, 0.0);
  std::vector<Double> Residuals = std::vector<Double>(1, 0.0);
  std::vector<Double> Leverage = std::vector<Double>(1, 0.0);
  bool HasFits = false;
  bool HasLeverage = false;  // only then is "Studentized" offered
  Double ResidualStandardDeviation = 0;
};

// What an analysis hands to the dialog: the observation behind each value it
// used (1-based), that value's fit and residual, and the residual standard
// deviation of the analysis (NaN when it has none).
struct ObservationFits {
  std::vector<Integer> Map = std::vector<Integer>(1, 0);
  std::vector<Double> Fits = std::vector<Double>(1, 0.0);
  std::vector<Double> Residuals = std::vector<Double>(1, 0.0);
  Double ResidualStandardDeviation = 0;
};

// The series by observation: every observation the analysis did not use is
// absent.
ResidualSeries SeriesFromFits(Integer observations, const ObservationFits& fits);

// The value stored for each observation (1-based); NaN where the cell stays
// empty.
std::vector<Double> StoredValues(const ResidualSeries& series, ResidualType type);

// The cell texts of rows 1..observations (1-based; "" for a missing value):
// fits without a sign, residuals with theirs.
std::vector<String> StoredTexts(const ResidualSeries& series, ResidualType type);
