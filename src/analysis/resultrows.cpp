/*
 * Turns computed test results and analysis of variance tables into text for labels and lists.
 * TestRows picks the layout by the result's method, and JoinLines can run the resulting label and
 * value pairs together into one text. Tables that may be long are held as RowsOnDemand, which
 * makes a middle row only when it is read and serves a list cell by cell. A result's Message takes
 * the place of the rows that could not be computed, and the two ShowList functions switch a list
 * between a wrapped message and a row source.
 */
#include "analysis/resultrows.h"

#include <algorithm>
#include <cmath>

#include "analysis/onevariable.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "platform/textroom.h"

namespace {

using Numerics::PValueEquals;
using Numerics::PValueTable;
using Platform::FormatNumber;
using Platform::NumberText;
using StringRoutines::EasySigFigs;
using StringRoutines::IntervalText;
using StringRoutines::TValue;

const ResultLine kBlank{"", ""};

// One format serves both ends, so the limits are always written in the same style.
String IntervalOf(const TestResult& t, String (*format)(Double)) {
  return IntervalText(format(t.Lower), format(t.Upper));
}

// ConfidenceText expects alpha, while Level holds the confidence itself: 0.95 goes in as 0.05 and
// comes out as "95%".
String LevelOf(const TestResult& t) { return ConfidenceText(1 - t.Level); }

ResultLines TwoSampleTRows(const TestResult& t) {
  ResultLines lines{{"Mean (" + t.Name + " - " + t.Second + ") = ", EasySigFigs(t.Estimate)}};
  if (t.Pooled) lines.push_back({"Pooled St Dev = ", EasySigFigs(t.PooledSd)});
  lines.push_back({"St Error = ", EasySigFigs(t.StandardError)});
  // The estimate and its standard error are already in the rows at this point; the message
  // replaces the degrees of freedom and everything after them.
  if (!t.Message.empty()) {
    lines.push_back({t.Message, ""});
    return lines;
  }
  lines.push_back({"df = ", NumberText(t.Df)});
  lines.push_back({LevelOf(t) + " CI  = ", IntervalOf(t, EasySigFigs)});
  lines.push_back(kBlank);
  lines.push_back({"T = ", TValue(t.Statistic)});
  lines.push_back({"P", PValueEquals(t.P)});
  return lines;
}

ResultLines OneSampleTRows(const TestResult& t) {
  // The mean, its standard error and both limits share this pattern, so their decimals line up.
  const String f = StandardErrorPattern(t.StandardError);
  // Without a standard error to set the decimals, the mean keeps four
  // significant figures rather than being rounded to a whole number.
  const bool spread = t.StandardError > 0 && std::isfinite(t.StandardError);
  ResultLines lines{{t.Name, spread ? FormatNumber(t.Estimate, f) : EasySigFigs(t.Estimate)}};
  // Fewer than two values give no standard error, so the message follows the mean directly. With
  // two or more, a message comes only after the standard error and df, and replaces the interval
  // and the test.
  if (t.N < 2) {
    lines.push_back({t.Message, ""});
    return lines;
  }
  lines.push_back({"St Error", FormatNumber(t.StandardError, f)});
  lines.push_back({"df", NumberText(t.Df)});
  if (!t.Message.empty()) {
    lines.push_back({t.Message, ""});
    return lines;
  }
  lines.push_back({LevelOf(t) + " CI ", IntervalText(FormatNumber(t.Lower, f), FormatNumber(t.Upper, f))});
  lines.push_back(kBlank);
  const String x0 = NumberText(t.Null);
  lines.push_back(
      {"Test " + t.Name + " = " + x0 + " against " + t.Name + " " + OneVariable::AlternativeSymbol(t.Side) + " " + x0,
       ""});
  lines.push_back({"t", TValue(t.Statistic)});
  lines.push_back({"P", PValueTable(t.P)});
  return lines;
}

ResultLines SignedRankRows(const TestResult& t) {
  ResultLines lines{{"Positive S", NumberText(t.Statistic)}};
  // NaN marks an exact P that was not worked out; its row and the blank after it are then dropped,
  // while the P that goes with Z is shown either way.
  if (!std::isnan(t.ExactP)) {
    lines.push_back({"Exact P", PValueTable(t.ExactP)});
    lines.push_back(kBlank);
  }
  lines.push_back({"E(S)", FormatNumber(t.Expected, "0.00")});
  lines.push_back({"sd(S)", FormatNumber(t.Sd, "0.00")});
  lines.push_back({"Z", FormatNumber(t.Z, "-0.00")});
  lines.push_back(kBlank);
  lines.push_back({"P", PValueTable(t.P)});
  return lines;
}

ResultLines OneProportionRows(const TestResult& t) {
  ResultLines lines{
      {"Proportion " + t.Name, FormatNumber(t.Estimate, Numerics::FormatString(ProportionDecimals(t.N)))},
      {"SE", EasySigFigs(t.StandardError)},
      {LevelOf(t) + " CI", IntervalOf(t, Numerics::PValue)}};
  // A message replaces only Z and P; the proportion, its standard error and the interval stay.
  if (t.Message.empty()) {
    lines.push_back({"Z", EasySigFigs(t.Z)});
    lines.push_back({"P", PValueTable(t.P)});
  } else {
    lines.push_back({t.Message, ""});
  }
  lines.push_back(kBlank);
  return lines;
}

// The count of a sign or randomisation test, then its statistic and exact P
// or the message in their place.
ResultLines CountedRows(const TestResult& t, const String& statistic, String (*format)(Double)) {
  ResultLines lines{{"n", NumberText(static_cast<Double>(t.N))}};
  // An empty statistic label drops the row altogether, which is how the randomisation test hides
  // its sum.
  if (!statistic.empty()) lines.push_back({statistic, format(t.Statistic)});
  if (t.Message.empty()) lines.push_back({"Exact P", PValueTable(t.ExactP)});
  else lines.push_back({t.Message, ""});
  return lines;
}

}  // namespace

String JoinLines(const ResultLines& lines) {
  String text;
  // The last line gets a line end too, so joined texts can follow one another directly.
  for (const ResultLine& line : lines) text += line.Label + line.Value + Platform::LineEnd();
  return text;
}

String ConfidenceText(Double alpha) { return Platform::NumberText(100 * (1 - alpha)) + "%"; }

TestResult TestMessage(const String& message) {
  TestResult t;
  t.Message = message;
  return t;
}

ResultLines TestRows(const TestResult& t) {
  switch (t.Method) {
    // Leaves the switch for the shared ending below, where a message becomes a single row and an
    // empty message gives no rows.
    case TestMethod::Message: break;
    case TestMethod::TwoSampleT: return TwoSampleTRows(t);
    case TestMethod::RankSum:
      return {{t.Name + " W = ", NumberText(t.Statistic)},
              {"E(W) = ", EasySigFigs(t.Expected)},
              {"sd(W) = ", EasySigFigs(t.Sd)},
              kBlank,
              {"P", PValueEquals(t.P)}};
    case TestMethod::KruskalWallis: return {{"H = ", EasySigFigs(t.Statistic)}, kBlank, {"P", PValueEquals(t.P)}};
    case TestMethod::OneSampleT: return OneSampleTRows(t);
    // The count X is shown even when a message stands in place of the exact P.
    case TestMethod::Sign: return CountedRows(t, "X", NumberText);
    case TestMethod::SignedRank: return SignedRankRows(t);
    // The sum is shown only when the test was made.
    case TestMethod::Randomisation: return CountedRows(t, t.Message.empty() ? "S" : "", EasySigFigs);
    case TestMethod::OneProportion: return OneProportionRows(t);
  }
  if (t.Message.empty()) return {};
  return {{t.Message, ""}};
}

// The degrees of freedom add up: 3 groups of 20 values in all give 2, 17 and 19. Empty texts fill
// the cells without a value, so each row has six.
ResultTable AnovaRows(const Numerics::OneWayAnova& a, const String& group) {
  const auto whole = [](Integer n) { return NumberText(static_cast<Double>(n)); };
  return {{"Source", "df", "SS", "MS", "F", "P"},
          {group, whole(a.Groups - 1), EasySigFigs(a.SSB), EasySigFigs(a.MSB), EasySigFigs(a.F), PValueTable(a.P)},
          {"Error", whole(a.N - a.Groups), EasySigFigs(a.SSE), EasySigFigs(a.MSE), "", ""},
          {"Total", whole(a.N - 1), EasySigFigs(a.SST), "", "", ""}};
}

String RSquaredLine(const Numerics::OneWayAnova& a) { return "R-Squared = " + FormatNumber(a.RSquared, "0.0000"); }

RowsOnDemand IntervalRows(const Numerics::PairwiseIntervals& intervals, const std::vector<String>& levels) {
  // The row maker keeps shared copies of the intervals and names, because it runs long after this
  // call, when the arguments may be gone. Copies of the maker share them rather than duplicating
  // the data.
  auto pairs = std::make_shared<const Numerics::PairwiseIntervals>(intervals);
  auto names = std::make_shared<const std::vector<String>>(levels);
  const auto row = [pairs, names](std::size_t k) {
    const Numerics::PairInterval p = (*pairs)[k];
    // Decimals belong to the pair, so rows of one table may differ in precision, but the estimate
    // and limits within a row agree.
    const String pattern = Numerics::FormatString(p.Decimals);
    return std::vector<String>{(*names)[Platform::Index(p.First)] + " - " + (*names)[Platform::Index(p.Second)],
                               FormatNumber(p.Estimate, pattern),
                               IntervalText(FormatNumber(p.Lower, pattern), FormatNumber(p.Upper, pattern)),
                               p.Significant ? "*" : ""};
  };
  // The column count is given outright, since the rows made on demand are not looked at to find
  // it.
  return RowsOnDemand({{"Comparison", "Estimate", "CI", kSignificantTitle}}, pairs->size(), row, {}, 4);
}

String StandardErrorPattern(Double standardError) {
  // Written as a negation so that NaN is caught together with zero and negative values; none of
  // these, nor infinity, has a usable logarithm.
  if (!(standardError > 0) || std::isinf(standardError)) return Numerics::FormatString(0);
  // Two natural logarithms divided, as the decimals have always been found:
  // 0.1 gives -0.9999999999999998 and so three decimals.
  const Double r = std::log(standardError) / std::log(10.0);
  // A smaller error gives more decimals: 2.5 has logarithm 0.398, rounded up to 1, hence 2
  // decimals; 0.025 has -1.602, rounded up to -1, hence 4.
  return Numerics::FormatString(3 - Platform::CeilToInteger(r));
}

Integer ProportionDecimals(Integer n) {
  if (n < 1) return 0;
  // The decimals grow with the sample: n = 50 has logarithm 1.699, rounded up to 2, hence 3
  // decimals, and n = 1 gives 1.
  return Platform::CeilToInteger(std::log(static_cast<Double>(n)) / std::log(10.0)) + 1;
}

// The label must match exactly, including any " = " it ends with, and the first match wins. An
// empty result means either no such label or a row with an empty value.
String LineValue(const ResultLines& lines, const String& label) {
  for (const ResultLine& line : lines)
    if (line.Label == label) return line.Value;
  return String();
}

void ShowListMessage(Platform::GridList& list, const String& message) {
  list.SetSource(nullptr);
  list.RemoveAllRows();
  // A message naming long headings would run past the list's edge in one
  // row: it breaks between words into rows that each fit across the columns
  // (a word wider than that alone keeps a row of its own).
  // The columns of a list on a tab not shown keep their widths from before a
  // resize until it shows: no more than the list's own width less its frame.
  double room = 0;
  for (Integer c = 0; c < list.ColumnCount(); ++c) room += list.ColumnWidthPixels(c);
  // If this leaves no room at all, the test in the loop below never breaks a line and the message
  // stays in one row.
  room = std::min(room, list.Width() - 4);
  std::vector<String> lines;
  String line;
  std::size_t at = 0;
  while (at < message.size()) {
    const std::size_t space = message.find(' ', at);
    const std::size_t end = space == String::npos ? message.size() : space;
    const String word = message.substr(at, end - at);
    const String longer = line.empty() ? word : line + " " + word;
    // The check for an empty line lets a word wider than the room start its own row without an
    // empty row before it.
    if (!line.empty() && room > 0 && Platform::CellWidthFor(longer) > room) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    // Steps over the space; after the last word this lies beyond the end of the message and ends
    // the loop.
    at = end + 1;
  }
  // The loop stores a line only when the next word does not fit, so the last one is still pending
  // here. An empty message therefore gives one empty row.
  lines.push_back(line);
  for (std::size_t r = 0; r < lines.size(); ++r) {
    list.AddRow({lines[r]});
    list.SetRowSpansColumns(static_cast<Integer>(r));
  }
}

// The list's own rows and the old source are cleared first, so nothing of an earlier message or
// table remains; a null source leaves the list empty.
void ShowListSource(Platform::GridList& list, Platform::GridSource* source) {
  list.SetSource(nullptr);
  list.RemoveAllRows();
  list.SetSource(source);
}

// An empty maker counts as no made rows, so it is never called. Members are initialised in the
// order of their declaration: made_ must stay declared before make_, or the test would look at a
// maker already moved from.
RowsOnDemand::RowsOnDemand(ResultTable head, std::size_t made, MakeRow make, ResultTable tail, Integer columns)
    : head_(std::move(head)), tail_(std::move(tail)), made_(make ? made : 0), make_(std::move(make)),
      columns_(columns) {}

// Each part's size is taken off in turn. With 1 head row, 3 made and 2 in the tail, row 4 becomes
// 3, then 0, the first tail row. A row past the end is an empty vector.
std::vector<String> RowsOnDemand::operator[](std::size_t row) const {
  if (row < head_.size()) return head_[row];
  row -= head_.size();
  if (row < made_) return make_(row);
  row -= made_;
  return row < tail_.size() ? tail_[row] : std::vector<String>{};
}

// Every middle row is made and held at once here, which gives up the saving in memory.
ResultTable RowsOnDemand::All() const {
  ResultTable rows;
  rows.reserve(size());
  for (std::size_t r = 0; r < size(); ++r) rows.push_back((*this)[r]);
  return rows;
}

Integer RowsOnDemand::ColumnCount() const {
  // Without a stated count only the head and tail are measured, so a table whose made rows are
  // wider must state its columns.
  if (columns_ > 0) return columns_;
  std::size_t widest = 0;
  for (const ResultTable* part : {&head_, &tail_})
    for (const auto& row : *part) widest = std::max(widest, row.size());
  return static_cast<Integer>(widest);
}

String RowsOnDemand::CellText(Integer row, Integer column) const {
  if (row < 0 || column < 0 || row >= RowCount()) return "";
  // The last row read is kept, so reading across its columns makes it only once. This const method
  // thus changes the object, and two threads must not call it on the same one at once.
  if (row != cachedRow_) {
    cached_ = (*this)[static_cast<std::size_t>(row)];
    cachedRow_ = row;
  }
  return static_cast<std::size_t>(column) < cached_.size() ? cached_[static_cast<std::size_t>(column)] : String();
}
