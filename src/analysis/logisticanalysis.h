#pragma once
// What the Logistic Regression window (Analyze > "Logistic Regression")
// computes: the maximum-likelihood fit of one level of a categorical
// response (success, 1) against all its other levels (failure, 0) on the
// ticked rows of its model list (the list of the Multiple Regression
// window, modelbuilder.h; the constant is always in the model).
//
//   model list / cases                         what the tabs show
//   no rows, or no usable observation          nothing
//   a row naming an unknown variable or level  Likelihood: the reason
//   every response a success, or a failure     Likelihood: "Response is constant."
//   separation, a term constant over the       Likelihood: "Could not determine
//   cases or a combination of the others, no   maximum likelihood estimates." (and
//   convergence                                why, for an aliased term)
//   otherwise                                  estimates; Wald table; likelihood,
//                                              likelihood-ratio and score tests; the
//                                              CI tab's rows
//
// Usable observations: inside the slice, with a response and every variable
// the model's terms name (a variable of an unticked row does not count).
// Estimates, SEs, z, log-likelihoods and test statistics have four
// significant figures, P four decimals ("<0.0001", " < 0.0001").
//
// The test "from previous model" compares the fit with the one shown before
// only when that one is nested in it (its terms a subset of these), was of
// the same response and success level on the same observations, and this
// fit's log-likelihood is higher; its degrees of freedom are the number of
// terms added.

#include <vector>

#include "analysis/modelbuilder.h"
#include "data/datawindow.h"
#include "numerics/matrix.h"
#include "platform/types.h"
#include "plot/logisticplotting.h"

namespace LogisticAnalysis {

using ModelBuilder::ModelList;
using TableRow = std::vector<String>;

inline constexpr const char* kConstantResponse = "Response is constant.";
using LogisticPlotting::kNoEstimates;

// The default X value of a continuous variable's row: the mean of its
// values in the slice with 3 - ceil(log10(2 s / sqrt(n))) decimals (none
// when that standard error is 0 or undefined); "0" without values.
String DefaultValue(const std::vector<Double>& values);

// The candidate list for a response: the model builder's list with the
// continuous rows' default values as above. `refused`, when given, receives
// the model builder's sentences for the variables and levels left out.
// Without defaults the continuous rows' X values are left empty, for
// FillDefaultValues to give later.
ModelList MakeVariableList(const DataWindow& data, const String& response, std::vector<String>* refused = nullptr,
                           bool withDefaults = true);
// Whether a row of a continuous variable of data still waits for its
// default value (a product or square row has none of its own).
bool AwaitsDefault(const DataWindow& data, const ModelBuilder::ModelRow& row);
// Gives each row that awaits one its default value from data.
void FillDefaultValues(const DataWindow& data, ModelList& rows);

// What the likelihood-ratio test from the previous model needs of that fit.
struct FitRecord {
  bool Valid = false;
  Integer Response = 0;
  Integer Success = 0;
  std::vector<String> Keys;                            // one per term, its factors
  std::vector<Integer> Map = std::vector<Integer>(1);  // observation of each case
  Double LogLikelihood = 0;
};

// The same record with its variables numbered otherwise (a fit's on a copy
// of some variables, in the data set's numbers, and back).
FitRecord Renumbered(const FitRecord& record, const ModelBuilder::Renumbering& renumber);

struct Settings {
  String Response;          // YVariableMenu's text
  Integer SuccessRow = 0;   // ShowMenu's selected index: level SuccessRow + 1
  ModelList Rows;           // ModelBox: texts, ticks, X values
  Double Alpha = 0.05;      // DataWindow::ConfidenceAlpha()
  FitRecord Previous;       // the fit shown last
  // The Plot tab's choices, which the fit does not read.
  bool PlotShown = false;   // XVariableMenu is shown: the fit has a term to plot
  Integer PlotItem = -1;    // XVariableMenu's selected row
  String PlotVariable;      // its text
  String SuccessText;       // ShowMenu's text, for the axis title
};

// The response and the design over the usable observations.
struct Design {
  bool HasMatrix = false;  // false: nothing to fit (no rows or no case)
  Matrix X;                // terms × cases
  std::vector<Double> Y = std::vector<Double>(1);      // 1 .. cases, 1 for a success
  std::vector<Integer> Map = std::vector<Integer>(1);  // observation of case c
};
Design GetData(const DataWindow& data, const ModelClass& model, Integer response, Integer successRow);

struct Result {
  bool Fitted = false;
  String Message;  // the Likelihood text when nothing was fitted ("" for nothing at all)
  ModelBuilder::Terms Model;
  std::vector<Integer> TermRows;  // ModelBox row of term k, k from 0
  Design Data;
  Integer Successes = 0, Failures = 0;
  std::vector<Double> Estimate = std::vector<Double>(1);  // 1 .. p
  Matrix Covariance;                                       // inverse information, p × p
  Double LogLikelihood = 0;

  std::vector<String> ModelEstimates;  // ModelBox column "Estimate", by row
  std::vector<TableRow> WaldRows;      // "Variable", "Estimate", "SE", "Wald", "P"
  std::vector<TableRow> XRows;         // "Variable", "Estimate", "X"
  std::vector<bool> XEditable;         // the X cell of each XBox row
  std::vector<String> PlotItems;       // XVariableMenu
  std::vector<Integer> PlotVariable = std::vector<Integer>(1);  // term of item j - 1
  std::vector<String> Likelihood;      // the Likelihood tab's lines
  FitRecord Record;                    // the next fit's Previous
};

Result Compute(const DataWindow& data, const Settings& settings);

// The value of every term of the fit at the rows' X values, at full
// precision: the constant 1, a main term its row's value, a product or
// square the product of its factors' rows' values (NaN for a factor no row
// names or an X value that is not a number). When overrideRow is a row, that row's value is taken as
// overrideValue (the plotted predictor), so its squares and products follow.
std::vector<Double> TermValues(const Result& result, const ModelList& rows, Integer overrideRow = -1,
                               Double overrideValue = 0);

// The X texts of the product and square rows of the fit, derived from their
// factors (four significant figures, as the X column shows them).
void UpdateCurrentValues(const Result& result, ModelList& rows);

// The CI tab: "Ln(Odds)", "Odds" and "P" at the rows' X values.
struct Intervals {
  std::vector<TableRow> Rows;
  String Heading = "95% CI";
  Double Eta = 0, SE = 0, Lower = 0, Upper = 0;
  String Message;  // in place of the rows when an X value is not a number
};
Intervals ShowCI(const Result& result, const ModelList& rows, Double alpha);

// The Plot tab's curve and band against the term of the item chosen, every
// fourth pixel of a plot `width` pixels wide from xmin to xmax; each list
// x1, y1, x2, y2, ... from element 1. Empty lists for a term that is no
// continuous main term.
using LogisticPlotting::Curves;
Curves ProbabilityCurves(const Result& result, const ModelList& rows, Integer term, Double xmin, Double xmax,
                         Integer width, Double alpha);

}  // namespace LogisticAnalysis
