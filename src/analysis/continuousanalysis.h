#pragma once
// What the Continuous Variable window (Analyze > "Continuous") computes and
// shows: the centre of one continuous variable against the value typed in
// "Hypothesis:", one tab per test, all four computed on every run.
//
//   values in the slice           tab "t"                 "Sign"          "Signed-Rank"     "Fisher"
//   none (or no variable)         the message on every tab; Residuals disabled
//   a hypothesis that is not a    the message on every tab ("\"abc\" is not a
//   number                        number."); nothing computed
//   one                           mean, then a message    n, X, Exact P   as below          as below
//   two or more, all equal        mean, St Error 0, df,   n, X, Exact P   as below          as below
//                                 then a message
//   two or more, with spread      mean, St Error, df,     n, X, Exact P   Positive S,       n, S, Exact P
//                                 interval, test, t, P                    Exact P (n <= 10),
//                                                                         E(S), sd(S), Z, P
//   every value at the hypothesis (as above)              n, X, message   message           n, message
//   exact scores over the limit   (as above)              (as above)      (as above)        the size message
//
// The t tab writes the mean, its standard error and the interval with the
// decimals its standard error asks for (StandardErrorPattern), t and Z with
// two decimals, P with four ("<0.0001"); TestRows writes every tab.
// Residuals need the mean of the analysed values: the result carries it with
// the variable it belongs to, and ResidualsFor measures every present
// observation of that variable from it.

#include <vector>

#include "analysis/onevariable.h"
#include "analysis/residualvalues.h"
#include "data/datawindow.h"
#include "numerics/onesampletests.h"
#include "platform/types.h"

namespace ContinuousAnalysis {

using OneVariable::Alternative;
using OneVariable::ResultLine;

// The window's tabs, each a test, read from the shown tab's caption ("t",
// "Sign", "Signed-Rank", "Fisher"); a caption that names none is refused
// with std::invalid_argument.
enum class Tab { T, Sign, SignedRank, Fisher };
Tab TabFromText(const String& caption);

// What one run reads of the window's controls and its data window.
struct Settings {
  String Variable;                               // "Variable:" (VariableMenu), the row text
  Double Hypothesis = 0;                         // "Hypothesis:" (NullField), its number value (empty: 0)
  String HypothesisMessage;                      // why NullField holds no number; empty when it does
  Alternative Side = Alternative::NotEqual;      // "Alternative:" (AlternativeMenu)
  Double Alpha = 0.05;                           // DataWindow::ConfidenceAlpha()
};

// Settings from the control texts and the data window's confidence level.
Settings SettingsFrom(const DataWindow& data, const String& variable, const String& hypothesisText,
                      const String& alternativeText);

struct Result {
  // The analysed values' variable, its values and the observation of each.
  String VariableName;
  Integer VariableId = 0;
  std::vector<Double> Values = std::vector<Double>(1);
  std::vector<Integer> Map = std::vector<Integer>(1);
  bool HasValues = false;  // at least one value: Residuals may be offered
  // Empty unless nothing could be analysed (then every tab shows it).
  String Message;

  Double Mean = 0;               // of the values (SingleMean)
  Double StandardDeviation = 0;  // divisor N - 1, NaN for one value (ResidualStandardDeviation)

  // The four tabs' tests; each the message alone when nothing was analysed.
  TestResult T;
  TestResult Sign;
  TestResult SignedRank;
  TestResult Fisher;
  // The hidden timing note: the transform size and the seconds taken.
  Double FisherSize = 0;
  Double FisherSeconds = 0;
};

Result Compute(const DataWindow& data, const Settings& settings);

// What Edit > Residuals... hands the Residuals dialog: by observation
// (1 .. Observations), whether the analysed variable is present there and
// its fit (the mean) and residual. Observations outside the slice are
// measured from the same mean. Empty arrays when the result has no values
// or its variable is no longer the one the data window has under its name,
// so that no column is ever filled from another variable's mean.
ResidualSeries ResidualsFor(const DataWindow& data, const Result& result);

}  // namespace ContinuousAnalysis
