#pragma once
// What the Categorical Variable window (Analyze > "Categorical") computes
// and shows for one categorical variable: on "Chi-Square" the level counts
// against probabilities typed into the table (goodness of fit), on
// "Proportion" the proportion of the level chosen in "Success:" with its
// interval and a z test. Each tab is computed when it is the current one.
//
// "Chi-Square" (a table of four columns; row 0 the heading):
//   observations in the slice     rows
//   none (or no variable)         one row: the message
//   one level                     "Observed"; the level and its count; an empty
//                                 row; the message
//   two or more levels            "Observed", "Probability", "Expected"; per
//                                 level its name (bold), count, the probability
//                                 used (the editable cell) and expected count;
//                                 an empty row; "Chi-square", "DF", "P"
//     typed probabilities that    as above, then an empty row and the note
//     do not sum to 1             that each is divided by their sum: the
//                                 probabilities shown are those used
//     a typed text that is no     the level rows, that cell showing the text,
//     number                      without expected counts; an empty row, the
//                                 message ("Blue: \"abc\" is not a number.")
//     a probability negative      the level rows without expected counts (the
//     or all of them 0            probabilities as typed), an empty row, the
//                                 message
//     only one level above 0      the level rows, an empty row, the message
//   a level of probability 0 with observations makes the statistic Inf and P 0.
// Probabilities belong to level names: a level's probability follows it when
// the levels are renumbered; when some level of the variable has none, every
// level is given 1/k. The result hands back the list the window keeps.
//
// "Proportion" (lines of text, and the caption "Test P(level):"):
//   none in the slice / the success level is no level: the message alone
//   0 < x < n   proportion, SE, interval, Z, P, an empty line
//   x = 0 or n  proportion, SE 0, interval, the message, an empty line
//   TestField not a number, p0 outside [0, 1], or the "Hypothesis" standard
//               error with p0 of 0 or 1: the message in place of Z and P
// The proportion has ceil(log10 n) + 1 decimals (at most five), the standard
// error and Z four significant figures, the interval bounds four decimals
// (not clipped to 0 and 1), P four decimals ("< 0.0001").

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/onevariable.h"
#include "data/datawindow.h"
#include "numerics/counttests.h"
#include "platform/types.h"

namespace CategoricalAnalysis {

// The window's tabs, read from the shown tab's caption ("Chi-Square", "Proportion");
// a caption that names none is refused with std::invalid_argument.
enum class Tab { ChiSquare, Proportion };
Tab TabFromText(const String& caption);

using OneVariable::Alternative;
using OneVariable::ResultLine;
using Numerics::ProportionError;

struct LevelProbability {
  LevelProbability() = default;
  LevelProbability(String level, Double probability, std::optional<String> refused = std::nullopt)
      : Level(std::move(level)), Probability(probability), Refused(std::move(refused)) {}
  String Level;
  Double Probability = 0;         // as typed, the last number typed for the level
  std::optional<String> Refused;  // the text typed last when it is no number
};

// The value of a level (letter case ignored); NaN when it has none.
Double ProbabilityOf(const std::vector<LevelProbability>& list, const String& level);
// What an edit of a Probability cell does: a number typed becomes the
// probability of the level (added when it has none); any other text, an
// empty one too, is refused and kept to be shown, so that nothing is
// computed until a number is typed.
void SetProbability(std::vector<LevelProbability>& list, const String& level, const String& typed);

struct Settings {
  String Variable;                              // "Variable:" (VariableMenu)
  std::vector<LevelProbability> Probabilities;  // the window's, by level name; empty at first
  String Success;                               // "Success:" (ShowMenu), a level name
  Double Hypothesis = 0;                        // TestField, its number value (empty: 0)
  String HypothesisMessage;                     // why TestField holds no number; empty when it does
  ProportionError StandardError = ProportionError::Sample;  // "Standard Error Calculation:" (SEMenu)
  Alternative Side = Alternative::NotEqual;     // "Alternative Hypothesis:" (AlternativeMenu)
  Double Alpha = 0.05;                          // DataWindow::ConfidenceAlpha()
  Tab Shown = Tab::ChiSquare;                   // the tab shown (MethodPanel)
};

Settings SettingsFrom(const DataWindow& data, const String& variable, const String& success,
                      const String& hypothesisText, const String& standardErrorText,
                      const String& alternativeText, std::vector<LevelProbability> probabilities);

// ---- Goodness of fit ------------------------------------------------------------

using Numerics::ChiSquareGoodnessOfFit;
using Numerics::GoodnessOfFit;

struct TableRow {
  std::array<String, 4> Cells;
  bool Bold = false;  // the level name in column 0
  String Level;       // not empty: column 2 is this level's editable probability
};

// What the test found, as numbers (1-based by level); ChiSquareRows writes
// them out.
struct ChiSquareResult {
  std::vector<LevelProbability> Probabilities;  // to keep for the next run
  std::vector<String> Levels = std::vector<String>(1);
  std::vector<Integer> Counts = std::vector<Integer>(1);
  // Each level's probability as used (divided by the sum of those typed)
  // where there are expected counts, else as typed; and the text typed in
  // its place when that is no number. Empty with fewer than two levels.
  std::vector<Double> Probability;
  std::vector<std::optional<String>> Refused;
  Integer N = 0;
  GoodnessOfFit Fit;
  String Message;  // empty when the test is shown
};

ChiSquareResult ComputeChiSquare(const DataWindow& data, const Settings& settings);

// The table of "Chi-Square" as the window shows it, every number written
// with the digits it always has.
std::vector<TableRow> ChiSquareRows(const ChiSquareResult& result);

// ---- One proportion -------------------------------------------------------------

using Numerics::ProportionTest;

struct ProportionResult {
  TestResult Test;          // the message alone when there is no proportion
  bool HasCaption = false;  // the caption of TestField changes only when true
  String TestCaption;       // "Test P(level):"
  String Message;
};

ProportionResult ComputeProportion(const DataWindow& data, const Settings& settings);

// ---- The window's computation ----------------------------------------------------

// Only the shown tab is worked out: the other keeps its default.
struct Result {
  Tab Shown = Tab::ChiSquare;  // which of the two was computed
  ChiSquareResult ChiSquare;
  ProportionResult Proportion;
};

Result Compute(const DataWindow& data, const Settings& settings);

}  // namespace CategoricalAnalysis
