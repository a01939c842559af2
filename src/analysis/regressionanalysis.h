#pragma once
// What the Regression window (Analyze > "Regression") computes and shows: one
// continuous response on one continuous predictor, by a polynomial of degree
// 1 to 4 or a line through the origin.
//
//   complete pairs in the slice        Fit tab / ANOVA tab                 Predict tab
//   none, or a menu without a choice   empty tables, Message               empty
//   predictor with a single value      empty tables, Message               empty
//   a response that varies by under    empty tables, Message               empty
//   about 1e-144 (squares underflow)
//   fewer distinct x than terms, or    empty tables, Message (the fit       empty
//   too ill-conditioned to solve       could not be made)
//   as many pairs as coefficients      estimates only; SE, T, P, CI, MS,    the fitted mean and
//                                      F empty; Note says no error df       the Note, no intervals
//   an exact fit (s negligible         estimates and SEs; T, P, CI, F, P    mean, SEs, intervals
//   against the spread of y)           empty; R-squared written
//   otherwise                          every cell                          five lines, or a
//                                                                          message for a text
//                                                                          that is no number
//
// Estimates, standard errors, sums and mean squares and F have four
// significant figures, T two decimals, P four ("<0.0001"), R-squared the
// pattern "0.0000". Whether a fit is exact is judged against the spread of
// the response, so rescaling y changes no cell that is shown or hidden.

#include <memory>
#include <vector>

#include "analysis/residualvalues.h"
#include "data/datawindow.h"
#include "numerics/regression.h"
#include "platform/types.h"

namespace RegressionAnalysis {

// The window's tabs, read from the shown tab's caption ("Fit", "Predict", "ANOVA");
// a caption that names none is refused with std::invalid_argument.
enum class Tab { Fit, Predict, Anova };
Tab TabFromText(const String& caption);

using TableRow = std::vector<String>;

// What a regression window hands the Residuals dialog, by observation
// 1 .. Observations. Message is non-empty (and the arrays empty) when there
// is no fit of the window's current variables to take them from.
struct ResidualColumns {
  std::vector<Double> Fits = std::vector<Double>(1);
  std::vector<Double> Residuals = std::vector<Double>(1);
  std::vector<Double> Leverage = std::vector<Double>(1);  // multiple regression only
  std::vector<bool> Present = std::vector<bool>(1);
  Double StandardDeviation = 0;
  String Message;
};

// The items of "Fit:" (FitMenu), in menu order.
enum class FitKind { Linear, Quadratic, Cubic, Quartic, Origin };
// "Linear", "Quadratic", "Cubic", "Quartic", "Linear (0,0)" (letter case
// ignored); any other text is refused with std::invalid_argument.
FitKind FitFromText(const String& text);
String FitText(FitKind fit);

struct Settings {
  String Response;   // "Response:" (ResponseMenu) text; empty: no selection
  String Predictor;  // "Predictor:" (PredictorMenu) text; empty: no selection
  FitKind Fit = FitKind::Linear;
  Double Alpha = 0.05;  // DataWindow::ConfidenceAlpha()
};

Settings SettingsFrom(const DataWindow& data, const String& response, const String& predictor, const String& fit);

struct Result {
  String Response, Predictor;
  Integer ResponseId = 0, PredictorId = 0;  // continuous variable numbers
  FitKind Fit = FitKind::Linear;
  Double Alpha = 0.05;
  // "Predict " + response + " for " + predictor + ":" (PredictText); empty
  // when a menu has no choice.
  String Caption;
  bool Fitted = false;
  String Message;  // why there is no fit
  String Note;     // about a fit without error degrees of freedom
  // The fit of the response on the predictor divided by 2^PredictorScale
  // (0 for a predictor of ordinary size, so the fit of the values as they
  // are).
  std::shared_ptr<RegressionSolution> Solution;
  Integer PredictorScale = 0;
  // Coefficient k (from 1) of the predictor as given, and a value in the
  // units of the fit's coefficient k brought back to them.
  Double Coefficient(Integer k) const;
  Double Unscaled(Double value, Integer k) const;
  Integer N = 0;
  Integer ModelDf = 0, ErrorDf = 0, TotalDf = 0;
  Double SSM = 0, SSE = 0, SST = 0, MSE = 0, F = 0, P = 0, RSquared = 0;
  bool ExactFit = false;  // residual error negligible: no T, P, CI, F

  std::vector<TableRow> FitRows;    // FitBox, row 0 the titles
  std::vector<TableRow> AnovaRows;  // ANOVABox, row 0 the titles
  String Equation;                  // FitText
  String ResidualLine;              // SText
  String RSquaredLine;              // RSText
};

Result Compute(const DataWindow& data, const Settings& settings);

// The name of coefficient k (from 1): "Constant", x, x^2, ... or, through
// the origin, x, x^2, ...
String TermName(const String& predictor, Integer k, bool origin);

struct Prediction {
  std::vector<String> Lines;  // PredictionField, one element per line
  String Message;             // why there is nothing (or only the mean) to show
  Double Mean = 0, SEMean = 0, SEPrediction = 0, T = 0;
};

// The series the Residuals dialog stores ("Studentized" offered when the
// columns carry leverages).
ResidualSeries SeriesOf(const ResidualColumns& columns);

// The prediction at the typed text: nothing for an empty text; a message and
// nothing for a text that is not a number or a result without a fit.
Prediction Predict(const Result& result, const String& text);

// Fits and residuals of every observation with both values (inside the
// slice or not), from the result's fit. A result without a fit, or one whose
// variables are no longer the data window's continuous variables of those
// names, gives a message and no columns.
ResidualColumns ResidualsFor(const DataWindow& data, const Result& result);
// The same from a fit of the data as they are now (Edit > Residuals...).
ResidualColumns ResidualsNow(const DataWindow& data, const Settings& settings);

// True when the whole trimmed text is a finite number.
bool ParseNumber(const String& text, Double& value);

}  // namespace RegressionAnalysis
