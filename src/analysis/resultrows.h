#pragma once
// The shape in which the analysis windows show their results: a text of
// several lines as a list of (label, value) pairs, and a list box as rows of
// cell texts. A window shows them as they stand; it never picks a value out
// by its row number. A test hands back its numbers (TestResult), and the
// printers here write them into lines and rows, each kind of number with the
// digits it always has.

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "numerics/grouptests.h"
#include "platform/gridlist.h"
#include "platform/types.h"

// One line of a result text: it reads Label followed by Value ("T = " and
// "3.65"). A line that is a message or a blank line has an empty Value.
struct ResultLine {
  String Label;
  String Value;
};
using ResultLines = std::vector<ResultLine>;

// Every line, the last one too, ended by the platform's line end; the empty
// text for no lines.
String JoinLines(const ResultLines& lines);

// The label of a confidence level, made from its alpha where a result is
// shown: the percentage and "%" ("95%" for 0.05, "99.9%" for 0.001).
String ConfidenceText(Double alpha);

// The text of the line whose label is label ("" when there is none).
String LineValue(const ResultLines& lines, const String& label);

// ---- Tests --------------------------------------------------------------------

// The tests whose results TestRows writes out, each as its window's tab
// shows it. Message is no test: the result is its message alone.
enum class TestMethod {
  Message,
  TwoSampleT,     // Compare Groups "t": the difference of two means
  RankSum,        // Compare Groups "Wilcoxon"
  KruskalWallis,  // Compare Groups "Kruskal-Wallis"
  OneSampleT,     // Continuous "t": the mean against the hypothesis
  Sign,           // Continuous "Sign"
  SignedRank,     // Continuous "Signed-Rank"
  Randomisation,  // Continuous "Fisher"
  OneProportion,  // Categorical "Proportion"
};

// What a test found, as numbers: nothing in it is text but the names it is
// about and a message. A number the test did not reach is NaN. The digits
// each is shown with are TestRows' alone.
struct TestResult {
  static constexpr Double kNone = std::numeric_limits<Double>::quiet_NaN();
  TestMethod Method = TestMethod::Message;
  // Message: the only line. Otherwise the line shown in place of what the
  // test could not give (after the standard error of a t test whose degrees
  // of freedom are undefined, after the counts of a sign test with every
  // value at the hypothesis, ...); empty when it gave everything.
  String Message;
  String Name;       // what is estimated: the variable, the level summed or counted
  String Second;     // TwoSampleT: the group subtracted (Name is the first)
  Integer N = 0;     // the values tested
  Double Estimate = kNone;       // the mean, the difference of means, the proportion
  Double StandardError = kNone;  // of the estimate
  bool Pooled = false;           // TwoSampleT on the pooled variance
  Double PooledSd = kNone;
  Double Df = kNone;             // NaN where undefined
  Double Level = kNone;          // the interval's confidence (0.95)
  Double Lower = kNone, Upper = kNone;
  Double Null = 0;               // the hypothesised value
  Numerics::Alternative Side = Numerics::Alternative::NotEqual;
  Double Statistic = kNone;      // T, W, H, t, S, or the count (sign test, proportion)
  Double Expected = kNone;       // of the statistic under the hypothesis
  Double Sd = kNone;             // of the statistic under the hypothesis
  Double Z = kNone;
  Double P = kNone;              // of the normal approximation where there is an exact one too
  Double ExactP = kNone;         // NaN where there is none
};

// A result that is only a message (an empty message gives no lines).
TestResult TestMessage(const String& message);

// The lines of a test's tab, every number written with the digits its kind
// of number always has.
ResultLines TestRows(const TestResult& test);

// The number pattern of a mean, its standard error and its interval: the
// decimals the standard error asks for (3 - ceil(log10 se)), none for a zero
// or missing one.
String StandardErrorPattern(Double standardError);
// Decimals of the proportion of n observations: ceil(ln n / ln 10) + 1.
Integer ProportionDecimals(Integer n);

// A message in place of a list's rows: its text reading across every column
// rather than cut at the first column's width, broken between words into as
// many rows as the columns' width together asks.
void ShowListMessage(Platform::GridList& list, const String& message);
// The list reads its rows from the source again, a message's own row and
// its reach across the columns gone.
void ShowListSource(Platform::GridList& list, Platform::GridSource* source);

// The rows of a list box from row 0 (the column titles are an ordinary first
// row); a row may hold fewer cells than the list has columns.
using ResultTable = std::vector<std::vector<String>>;

// A list box's rows made only when read: fixed rows first (the titles), then
// `made` rows from a function of their position, then fixed rows again. A
// list shows the rows on screen and no more, so a table of half a million
// rows (the pairs of a thousand groups, the expected counts of a large
// table) costs nothing until seen; a copy of the whole table reads them all.
class RowsOnDemand : public Platform::GridSource {
 public:
  using MakeRow = std::function<std::vector<String>(std::size_t)>;
  RowsOnDemand() = default;
  RowsOnDemand(ResultTable rows) : head_(std::move(rows)) {}  // NOLINT: a table of fixed rows
  RowsOnDemand(ResultTable head, std::size_t made, MakeRow make, ResultTable tail = {}, Integer columns = 0);

  std::size_t size() const { return head_.size() + made_ + tail_.size(); }
  bool empty() const { return size() == 0; }
  std::vector<String> operator[](std::size_t row) const;
  std::vector<String> back() const { return (*this)[size() - 1]; }
  // Every row, made (for a copy of the whole table, and for tests).
  ResultTable All() const;
  operator ResultTable() const { return All(); }  // NOLINT: reads as the table it stands for
  bool operator==(const ResultTable& rows) const { return All() == rows; }

  Integer RowCount() const override { return static_cast<Integer>(size()); }
  Integer ColumnCount() const override;
  String CellText(Integer row, Integer column) const override;
  String HeadingText(Integer) const override { return ""; }

 private:
  ResultTable head_, tail_;
  std::size_t made_ = 0;
  MakeRow make_;
  Integer columns_ = 0;
  // The row read last: a list reads a row's cells one after another.
  mutable Integer cachedRow_ = -1;
  mutable std::vector<String> cached_;
};

// ---- One-way analysis of variance ---------------------------------------------

// The analysis of variance of the groups of a variable named group: the
// table (6 columns, row 0 the titles) and the R-squared line.
ResultTable AnovaRows(const Numerics::OneWayAnova& anova, const String& group);
String RSquaredLine(const Numerics::OneWayAnova& anova);
// The title of the intervals' last column, whose "*" marks a pair whose
// interval lies wholly on one side of zero.
inline constexpr const char* kSignificantTitle = "Sig.";
// The intervals of the differences of the groups' means (4 columns, row 0
// the titles), the groups named by levels (1-based): each pair is worked
// out and its row written when a list (or a copy) reads it.
RowsOnDemand IntervalRows(const Numerics::PairwiseIntervals& pairs, const std::vector<String>& levels);
