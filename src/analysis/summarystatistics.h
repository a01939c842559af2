#pragma once
// The computation of the Summary Statistics window: one table of summary
// statistics of a variable, alone or by a second one.
//
//   Variable       By                   table
//   continuous     "None"               seventeen descriptive statistics
//   continuous     a grouping variable  the same, one column per level
//   continuous     continuous           covariance, Pearson or Spearman
//                                       correlation with a test, or repeatability
//   categorical    "None"               counts, proportions or odds of the levels
//   categorical    a grouping variable  the cross table of the two
//   categorical    continuous           the cross table by the By variable's
//                                       quartile groups
//
// A categorical table, or one by the levels of a grouping variable, with no
// observation in the slice says which variable has none.

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

// The options of the window's menus, each read from its menu once per table
// by one parser that refuses a text (or row) that names no option with
// std::invalid_argument.
//
// MethodMenu: the coefficient of two continuous variables.
enum class StatsMethod { Covariance, Pearson, Spearman, Repeatability };
StatsMethod StatsMethodFromText(const String& text);
// ShowMenu: what a categorical variable's table shows.
enum class StatsShow { Count, Proportion, Odds };
StatsShow StatsShowFromText(const String& text);
// ProportionsMenu ("Calculate Within:"), by its row: row 0 the total, row 1
// the Variable, row 2 the By variable. Its rows show variable names, which
// may read "Total" too, so the row and not the text says which it is.
enum class StatsWithin { Total, Variable, By };
StatsWithin StatsWithinFromRow(Integer row);

// What the window's menus ask for.
struct StatsSettings {
  String Variable;                            // "Variable:"
  String By;                                  // "By:"; empty for its "None" row
  StatsMethod Method = StatsMethod::Pearson;  // two continuous variables: the coefficient
  StatsShow Show = StatsShow::Count;          // a categorical variable: Count, Proportion, Odds
  StatsWithin Within = StatsWithin::Total;    // "Calculate Within:"
};

// The table to show: each row its label (cell 0) and its values.
struct StatsResult {
  struct Row {
    std::vector<String> Cells;
    bool BoldLabel = false;
    bool BoldValues = false;  // the heading row of level names
    bool Message = false;     // why there is no table: its text reads across the list
  };
  std::vector<Row> Rows;
  // Rows after those, made only when the list reads them, each with its
  // label bold: the levels of a cross table, which may be 100,000 by 1,000.
  std::size_t MadeRows = 0;
  std::function<std::vector<String>(std::size_t)> MakeRow;
  Integer Columns = 2;
  String Widths;  // empty: the list keeps the widths it has
};

namespace SummaryStatistics {

// Whether By names no second variable: the By menu's "None" row (a variable
// named "None", listed below that row, is a variable like any other).
bool IsNone(const String& by);

// The table, from the data set and the settings alone. A set cancel flag
// ends the work at its next step, with a result that is never shown.
StatsResult Compute(const DataWindow& data, const StatsSettings& settings,
                    const std::atomic<bool>* cancelled = nullptr);

// values(1..n) sorted ascending as Numerics::OneSort sorts them. With a
// cancel flag, a block at a time and then merged, so that cancelled work
// stops within a block's sort or merge; false when it stopped.
bool SortUnlessStopped(std::vector<Double>& values, const std::atomic<bool>* cancelled,
                       std::size_t block = std::size_t{1} << 20);

// From this many observations the window works the table out beside the
// main thread, which goes on answering.
constexpr Integer kComputedBesideFrom = 100000;

// What a table reads of the data set, copied on the main thread a part at
// a time, so that the table can be worked out on another while the data set
// changes or closes, and the main thread answers between the parts: the
// values of the continuous variables it names, the level codes and level
// names of the categorical ones (a table of levels counts codes, never cell
// texts), and the slice.
class ComputeInput {
 public:
  ComputeInput(const DataWindow& data, const StatsSettings& settings);
  ~ComputeInput();
  // The observations one step copies: a few hundredths of a second's work.
  static constexpr Integer kCopyStep = Integer{1} << 21;
  enum class Step { More, Done, Stale };
  // Copies the next observations of the data set it was made from; Stale
  // when the data set's variables or observations are no longer those the
  // copy began with, which then needs a new input.
  Step CopyStep(const DataWindow& data, Integer observations = kCopyStep);
  // Every step at once.
  Step CopyAll(const DataWindow& data);
  // What Compute gives for the data set and the settings as they were
  // (once the copy is done).
  StatsResult Compute(const std::atomic<bool>* cancelled = nullptr) const;

 private:
  StatsSettings settings_;
  std::unique_ptr<DataWindow> copy_;
  // The data set's continuous variable of each of the copy's, and its name (element 0 unused).
  std::vector<Integer> from_ = std::vector<Integer>(1, 0);
  std::vector<String> names_ = std::vector<String>(1);
  // The same for the categorical variables.
  std::vector<Integer> groups_ = std::vector<Integer>(1, 0);
  std::vector<String> groupNames_ = std::vector<String>(1);
  Integer copied_ = 0;  // observations copied so far
};
// The seventeen statistics of values(1..n) sorted ascending, indexed as
// the labels of the continuous table (element 0 unused).
std::array<String, 18> NumericalStats(const std::vector<Double>& values);
// The text of a proportion p as Show asks: four decimals, or the odds
// p / (1 - p) to four significant figures (empty for p = 1).
String ShowProportion(const StatsSettings& settings, Double p);
// The rows of the standard error (or SD), test statistic and two-sided
// p-value of the correlation r of n pairs, with the values that exist.
void AddTest(const StatsSettings& settings, Integer n, Double r, StatsResult& result);

}  // namespace SummaryStatistics
