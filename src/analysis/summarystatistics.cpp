#include "analysis/summarystatistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "analysis/noobservations.h"
#include "analysis/twowaytable.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "numerics/optiontext.h"
#include "numerics/ranks.h"
#include "numerics/sorting.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace {

using Platform::Index;

using Platform::UpperBound;

using SummaryStatistics::IsNone;

// The present values of a continuous variable inside the slice at each level
// of a categorical variable, in observation order (each as extracting the
// variable within that level gives them), gathered in one pass.
std::vector<std::vector<Double>> ValuesByLevel(const DataWindow& data, Integer variable, Integer category,
                                               Integer levels) {
  std::vector<std::vector<Double>> byLevel(Index(levels) + 1, std::vector<Double>(1, 0.0));
  if (levels < 1) return byLevel;
  for (Integer i = 1; i <= data.Observations; ++i) {
    Platform::YieldNow();
    if (!data.IsPresent(variable, i) || !data.InSlice(i)) continue;
    const Integer level = data.CodeOf(category, i);
    if (level < 1 || level > levels) continue;
    byLevel[Index(level)].push_back(data.Value(variable, i));
  }
  return byLevel;
}

// The continuous table's rows: a statistic's label and its value share its index.
enum Statistic { kN = 1, kMean, kStDev, kStError, kMedian, kQ1, kQ3, kIQR, kMin, kMax, kRange, kSSQ,
                 kSkewness, kKurtosis, kLower, kUpper, kGM, kStatistics = kGM };
const char* const kStatisticLabels[kStatistics + 1] = {
    "", "n", "Mean", "St Dev", "St Error", "Median", "Q1", "Q3", "IQR", "Min", "Max", "Range",
    "SSQ", "Skewness", "Kurtosis", "2.5%", "97.5%", "GM"};

const char* const kCorrelationPattern = "+0.0000; -0.0000; 0.0000";

using Row = StatsResult::Row;

Row LabelRow(const String& label, bool bold = false) { return Row{{label}, bold, false}; }

// Cell `column` of a row, the row widened as far as it needs.
void SetCell(Row& row, Integer column, const String& text) {
  if (row.Cells.size() <= Index(column)) row.Cells.resize(Index(column) + 1);
  row.Cells[Index(column)] = text;
}

// The seventeen statistics of one column (values sorted ascending) into
// rows 1 to 17 of the continuous table.
void StatisticsColumn(StatsResult& result, const std::vector<Double>& values, Integer column) {
  const std::array<String, 18> stats = SummaryStatistics::NumericalStats(values);
  for (Integer s = 1; s <= kStatistics; ++s)
    if (!stats[Index(s)].empty()) SetCell(result.Rows[Index(s)], column, stats[Index(s)]);
}

// Whether the work was cancelled: its result will not be shown.
bool Stopped(const std::atomic<bool>* cancelled) { return cancelled && cancelled->load(std::memory_order_relaxed); }

}  // namespace

bool SummaryStatistics::SortUnlessStopped(std::vector<Double>& values, const std::atomic<bool>* cancelled,
                                          std::size_t block) {
  const std::size_t step = std::max<std::size_t>(block, 1);
  if (!cancelled || values.size() <= step + 1) {
    Numerics::OneSort(values);
    return !Stopped(cancelled);
  }
  // OneSort's order: whatever is not a number goes last.
  const auto before = [](Double a, Double b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
  const auto first = values.begin() + 1;
  const std::size_t n = values.size() - 1;
  for (std::size_t at = 0; at < n; at += step) {
    if (Stopped(cancelled)) return false;
    std::sort(first + static_cast<std::ptrdiff_t>(at), first + static_cast<std::ptrdiff_t>(std::min(at + step, n)),
              before);
  }
  for (std::size_t width = step; width < n; width *= 2)
    for (std::size_t at = 0; at + width < n; at += 2 * width) {
      if (Stopped(cancelled)) return false;
      std::inplace_merge(first + static_cast<std::ptrdiff_t>(at), first + static_cast<std::ptrdiff_t>(at + width),
                         first + static_cast<std::ptrdiff_t>(std::min(at + 2 * width, n)), before);
    }
  return true;
}

namespace {

using SummaryStatistics::SortUnlessStopped;

// One continuous variable, alone or by the levels of a grouping variable.
void ContinuousTable(const DataWindow& data, const StatsSettings& settings, StatsResult& result,
                     const std::atomic<bool>* cancelled) {
  const Integer v = data.ContinuousID(settings.Variable);
  for (const char* label : kStatisticLabels) result.Rows.push_back(LabelRow(label));
  std::vector<Double> values;
  if (IsNone(settings.By)) {
    Numerics::NumericalData(data, v, values, "");
    if (Stopped(cancelled) || !SortUnlessStopped(values, cancelled)) return;
    StatisticsColumn(result, values, 1);
    result.Columns = 2;
    result.Widths = "50%,50%";
    return;
  }

  const Integer g = data.CategoricalID(settings.By);
  const Integer levels = data.LevelCount(g);
  std::vector<String> labels(1);
  data.Names(g, labels);
  labels.resize(Index(levels) + 1);
  std::vector<std::vector<Double>> byLevel = ValuesByLevel(data, v, g, levels);
  if (Stopped(cancelled)) return;
  // The columns run by decreasing key: the level's number when the grouping
  // variable is a numeric column, else the level's mean.
  std::vector<Double> keys(Index(levels) + 1, 0.0);
  const bool numericLevels = data.ContinuousID(settings.By) > 0;
  for (Integer k = 1; k <= levels; ++k)
    keys[Index(k)] = numericLevels ? Platform::TextToNumber(labels[Index(k)]) : Numerics::Mean(byLevel[Index(k)]);
  std::vector<Integer> order;
  Numerics::PermutationAscending(keys, order);

  result.Rows[0].BoldValues = true;
  for (Integer i = 1; i <= levels; ++i) {
    const Integer level = order[Index(i)];
    SetCell(result.Rows[0], i, labels[Index(level)]);
    std::vector<Double>& column = byLevel[Index(level)];
    if (!SortUnlessStopped(column, cancelled)) return;
    StatisticsColumn(result, column, i);
    std::vector<Double>().swap(column);
  }
  const Double width = std::max(20.0, 100.0 / static_cast<Double>(levels + 1));
  String widths;
  for (Integer i = 0; i <= levels; ++i) widths += (i > 0 ? "," : "") + Platform::NumberText(width) + "%";
  result.Columns = levels + 1;
  result.Widths = widths;
}

// Two continuous variables over their complete pairs.
void BivariateTable(const DataWindow& data, const StatsSettings& settings, StatsResult& result,
                    const std::atomic<bool>* cancelled) {
  const Integer v = data.ContinuousID(settings.Variable);
  const Integer w = data.ContinuousID(settings.By);
  std::vector<Double> x, y;
  Numerics::NumericalDataBi(data, v, w, x, y, 0, 0, "", "");
  if (Stopped(cancelled)) return;
  const Integer n = UpperBound(x);
  result.Columns = 2;
  result.Widths = "10%,90%";
  result.Rows.push_back(LabelRow(""));
  result.Rows.push_back(Row{{"n", Platform::NumberText(static_cast<Double>(n))}});
  if (n < 2) return;
  switch (settings.Method) {
    case StatsMethod::Covariance:
      result.Rows.push_back(Row{{"s", StringRoutines::SigFigs(Numerics::Covariance(x, y), 4)}});
      break;
    case StatsMethod::Pearson: {
      const Double r = Numerics::Correlation(x, y);
      result.Rows.push_back(Row{{"r", Platform::FormatNumber(r, kCorrelationPattern)}});
      SummaryStatistics::AddTest(settings, n, r, result);
      break;
    }
    case StatsMethod::Spearman: {
      // With ties, the Pearson correlation of the average ranks; named rho,
      // so that it is not read as Pearson's r.
      const Double r = Numerics::CorrelationSpearman(x, y);
      result.Rows.push_back(Row{{"rho", Platform::FormatNumber(r, kCorrelationPattern)}});
      SummaryStatistics::AddTest(settings, n, r, result);
      break;
    }
    case StatsMethod::Repeatability:
      result.Rows.push_back(Row{{"CR", StringRoutines::SigFigs(Numerics::Repeatability(x, y), 4)}});
      break;
  }
}

String CrossCellText(const StatsSettings& settings, const TwoWayTable& table, Integer r, Integer c) {
  const Double x = table.Counts.Cell(r, c);
  if (settings.Show == StatsShow::Count) return Platform::NumberText(x);
  switch (settings.Within) {
    case StatsWithin::Total:
      return SummaryStatistics::ShowProportion(settings, x / static_cast<Double>(table.Total));
    case StatsWithin::Variable:
      return SummaryStatistics::ShowProportion(settings, x / static_cast<Double>(table.RowCount[Index(r)]));
    case StatsWithin::By:
      return SummaryStatistics::ShowProportion(settings, x / static_cast<Double>(table.ColumnCount[Index(c)]));
  }
  return String();
}

void CrossTable(const StatsSettings& settings, TwoWayTable&& counted, const std::vector<Integer>& rowOrder,
                const std::vector<Integer>& columnOrder, StatsResult& result) {
  // What the made rows read, kept with them.
  struct Cross {
    StatsSettings settings;
    TwoWayTable table;
    std::vector<Integer> rows, columns;  // the shown levels in the order shown
  };
  auto cross = std::make_shared<Cross>(Cross{settings, std::move(counted), {}, {}});
  const TwoWayTable& table = cross->table;
  const Integer rows = std::min(table.Counts.Rows, static_cast<Integer>(rowOrder.size()) - 1);
  const Integer columns = std::min(table.Counts.Columns, static_cast<Integer>(columnOrder.size()) - 1);
  // The shown columns: By levels (or quartile groups) with observations.
  for (Integer j = 1; j <= columns; ++j) {
    const Integer c = columnOrder[Index(j)];
    if (table.ColumnCount[Index(c)] > 0) cross->columns.push_back(c);
  }
  Row heading = LabelRow("");
  heading.BoldValues = true;
  String widths = "120";
  for (Integer c : cross->columns) {
    heading.Cells.push_back(table.Column[Index(c)]);
    widths += ",80";
  }
  result.Rows.push_back(std::move(heading));
  result.Columns = static_cast<Integer>(cross->columns.size()) + 1;
  result.Widths = widths;
  for (Integer i = 1; i <= rows; ++i) {
    const Integer r = rowOrder[Index(i)];
    if (table.RowCount[Index(r)] > 0) cross->rows.push_back(r);
  }
  // A row's texts are made when the list shows it.
  result.MadeRows = cross->rows.size();
  result.MakeRow = [cross](std::size_t k) {
    const Integer r = cross->rows[k];
    std::vector<String> cells{cross->table.Row[Index(r)]};
    cells.reserve(cross->columns.size() + 1);
    for (Integer c : cross->columns) cells.push_back(CrossCellText(cross->settings, cross->table, r, c));
    return cells;
  };
}

// The observations inside the slice at each level of categorical variable v
// (counts(1 .. levels), element 0 unused), counted by their codes alone: an
// observation with a level has a cell that is no missing value, so that the
// count is that of its cells, and a copy of the codes counts as the data set.
// False when the work was cancelled.
bool LevelCounts(const DataWindow& data, Integer v, std::vector<Double>& counts, const std::atomic<bool>* cancelled) {
  const Integer levels = data.LevelCount(v);
  counts.assign(Index(levels) + 1, 0.0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    if ((i & 0xFFFF) == 0 && Stopped(cancelled)) return false;
    const Integer level = data.CodeCell(v, i);
    if (level < 1 || level > levels || !data.InSliceCell(i)) continue;
    counts[Index(level)] += 1;
  }
  return !Stopped(cancelled);
}

// A categorical variable: its levels by decreasing count, alone or crossed
// with the By variable.
void CategoricalTable(const DataWindow& data, const StatsSettings& settings, StatsResult& result,
                      const std::atomic<bool>* cancelled) {
  const Integer v = data.CategoricalID(settings.Variable);
  const Integer levels = data.LevelCount(v);
  std::vector<Double> counts;
  std::vector<Integer> order;
  if (!LevelCounts(data, v, counts, cancelled)) return;
  Numerics::PermutationAscending(counts, order);
  const String& by = settings.By;

  if (IsNone(by)) {
    const Double total = Numerics::Sum(counts);
    const bool showCounts = settings.Show == StatsShow::Count;
    result.Rows.push_back(LabelRow(""));
    for (Integer i = 1; i <= levels; ++i)
      result.Rows.push_back(Row{{data.Group[Index(v)].Name[Index(order[Index(i)])],
                                 showCounts ? Platform::NumberText(counts[Index(i)])
                                            : SummaryStatistics::ShowProportion(settings, counts[Index(i)] / total)},
                                true});
    result.Columns = 2;
    return;
  }

  TwoWayTable table;
  std::vector<Integer> columnOrder;
  if (data.IsContinuous(by)) {
    // Quartile groups of the By variable: the cut points come from all its
    // values in the slice, the counts from the observations that also have
    // the Variable. A value on a cut point goes to the upper group.
    const Integer c = data.ContinuousID(by);
    Numerics::IdentityPermutation(4, columnOrder);
    table.Columns = 4;
    table.Rows = levels;
    table.Column.assign(5, String());
    table.ColumnCount.assign(5, 0);
    table.Row.assign(Index(levels) + 1, String());
    table.RowCount.assign(Index(levels) + 1, 0);
    Matrix counts(levels, 4);
    std::vector<Double> values;
    Numerics::NumericalData(data, c, values, "");
    if (Stopped(cancelled) || !SortUnlessStopped(values, cancelled)) return;
    const Double q1 = Numerics::Percentile(values, 25), q2 = Numerics::Percentile(values, 50),
                 q3 = Numerics::Percentile(values, 75);
    for (Integer i = 1; i <= data.Observations && levels > 0; ++i) {
      Platform::YieldNow();
      if ((i & 0xFFFF) == 0 && Stopped(cancelled)) return;
      const Integer r = data.CodeOf(v, i);
      if (r < 1 || r > levels || !data.IsPresent(c, i)) continue;
      const Double x = data.Value(c, i);
      const Integer j = x < q1 ? 1 : x < q2 ? 2 : x < q3 ? 3 : 4;
      counts.Cell(r, j) += 1;
      table.ColumnCount[Index(j)] += 1;
      table.RowCount[Index(r)] += 1;
      table.Total += 1;
    }
    table.Counts = SparseMatrix::FromDense(counts);
    for (Integer j = 1; j <= 4; ++j) table.Column[Index(j)] = "Qtr" + std::to_string(j);
    for (Integer r = 1; r <= levels; ++r) table.Row[Index(r)] = data.Group[Index(v)].Name[Index(r)];
  } else {
    const Integer g = data.CategoricalID(by);
    std::vector<Double> columnCounts;
    if (!LevelCounts(data, g, columnCounts, cancelled)) return;
    Numerics::PermutationAscending(columnCounts, columnOrder);
    table.TwoWayTableData(data, v, g, 0);
    if (Stopped(cancelled)) return;
  }
  CrossTable(settings, std::move(table), order, columnOrder, result);
}

}  // namespace

namespace {

// Why a table of levels has nothing to count: empty when it has something.
// A continuous variable alone, or against another, shows its count instead.
String NoObservationsReason(const DataWindow& data, const StatsSettings& settings) {
  using NoObservations::Categorical;
  using NoObservations::Continuous;
  const bool categorical = data.IsCategorical(settings.Variable);
  std::vector<NoObservations::Variable> used;
  if (categorical) used.push_back(Categorical(settings.Variable, data.CategoricalID(settings.Variable)));
  if (!IsNone(settings.By)) {
    if (data.IsContinuous(settings.By)) {
      if (!categorical) return "";
      used.push_back(Continuous(settings.By, data.ContinuousID(settings.By)));
    } else {
      if (!categorical) used.push_back(Continuous(settings.Variable, data.ContinuousID(settings.Variable)));
      used.push_back(Categorical(settings.By, data.CategoricalID(settings.By)));
    }
  }
  return used.empty() ? String() : NoObservations::Reason(data, used);
}

}  // namespace

StatsMethod StatsMethodFromText(const String& text) {
  static constexpr std::pair<const char*, StatsMethod> options[] = {{"Covariance", StatsMethod::Covariance},
                                                                    {"Pearson", StatsMethod::Pearson},
                                                                    {"Spearman", StatsMethod::Spearman},
                                                                    {"Repeatability", StatsMethod::Repeatability}};
  return Numerics::OptionFromText(text, options, "measure of association");
}

StatsShow StatsShowFromText(const String& text) {
  static constexpr std::pair<const char*, StatsShow> options[] = {
      {"Count", StatsShow::Count}, {"Proportion", StatsShow::Proportion}, {"Odds", StatsShow::Odds}};
  return Numerics::OptionFromText(text, options, "way of showing a table of levels");
}

StatsWithin StatsWithinFromRow(Integer row) {
  switch (row) {
    case 0: return StatsWithin::Total;
    case 1: return StatsWithin::Variable;
    case 2: return StatsWithin::By;
    default: throw std::invalid_argument("row " + std::to_string(row) + " of \"Calculate Within:\" names no total");
  }
}

bool SummaryStatistics::IsNone(const String& by) { return by.empty(); }

StatsResult SummaryStatistics::Compute(const DataWindow& data, const StatsSettings& settings,
                                       const std::atomic<bool>* cancelled) {
  Platform::NotInPaint("SummaryStatistics::Compute");
  StatsResult result;
  if (const String why = NoObservationsReason(data, settings); !why.empty()) {
    result.Rows = {LabelRow(""), Row{{why}, false, false, true}};
    result.Columns = 1;
    result.Widths = "100%";
    return result;
  }
  if (data.IsCategorical(settings.Variable))
    CategoricalTable(data, settings, result, cancelled);
  else if (!IsNone(settings.By) && data.IsContinuous(settings.By))
    BivariateTable(data, settings, result, cancelled);
  else
    ContinuousTable(data, settings, result, cancelled);
  return result;
}

SummaryStatistics::ComputeInput::ComputeInput(const DataWindow& data, const StatsSettings& settings)
    : settings_(settings) {
  // The copy's variables: the Variable and the By variable, each once, under
  // their names, each with its continuous entry and its categorical one as
  // the data set has them (with their types), so that the table looks them
  // up by name and finds them of the kinds it finds there.
  std::vector<String> names{settings.Variable};
  if (!IsNone(settings.By) && !Platform::SameText(settings.By, settings.Variable)) names.push_back(settings.By);
  copy_ = std::make_unique<DataWindow>();
  DataWindow& copy = *copy_;
  const Integer n = data.Observations;
  copy.Observations = n;
  for (const String& name : names) {
    copy.Variable.push_back(name);
    if (const Integer v = data.ContinuousID(name); v > 0) {
      copy.ContinuousVariable.push_back(name);
      copy.TreatAsContinuous.push_back(data.TreatAsContinuous[Index(v)]);
      from_.push_back(v);
      names_.push_back(name);
    }
    if (const Integer g = data.CategoricalID(name); g > 0 && g < static_cast<Integer>(data.Groups.size())) {
      copy.CategoricalVariable.push_back(name);
      copy.TreatAsCategorical.push_back(data.TreatAsCategorical[Index(g)]);
      copy.PossiblyContinuous.push_back(data.PossiblyContinuous[Index(g)]);
      copy.Group.push_back(data.Group[Index(g)]);
      copy.Groups.push_back(data.Groups[Index(g)]);
      groups_.push_back(g);
      groupNames_.push_back(name);
    }
  }
  copy.Continuous.Resize(UpperBound(from_), n);
  copy.Present.Resize(UpperBound(from_), n);
  copy.Code.Resize(UpperBound(groups_), n);
  for (Integer k = 1; k <= UpperBound(groups_); ++k)
    copy.Code.Prepare(k, static_cast<std::uint32_t>(std::max<Integer>(copy.Groups[Index(k)], 1)));
}

SummaryStatistics::ComputeInput::~ComputeInput() = default;

SummaryStatistics::ComputeInput::Step SummaryStatistics::ComputeInput::CopyStep(const DataWindow& data,
                                                                               Integer observations) {
  if (!copy_) return Step::Done;
  DataWindow& copy = *copy_;
  const Integer n = copy.Observations;
  if (data.Observations != n) return Step::Stale;
  for (Integer k = 1; k <= UpperBound(from_); ++k)
    if (data.ContinuousID(names_[Index(k)]) != from_[Index(k)]) return Step::Stale;
  for (Integer k = 1; k <= UpperBound(groups_); ++k) {
    const Integer g = groups_[Index(k)];
    if (data.CategoricalID(groupNames_[Index(k)]) != g || data.LevelCount(g) != copy.LevelCount(k) ||
        data.Code.Columns() != n)
      return Step::Stale;
  }
  const Integer first = copied_ + 1, last = std::min(n, copied_ + std::max<Integer>(observations, 1));
  for (Integer k = 1; k <= UpperBound(from_); ++k) {
    const Integer v = from_[Index(k)];
    if (v <= data.Continuous.Rows() && data.Continuous.Columns() == n && v <= data.Present.Rows() &&
        data.Present.Columns() == n) {
      // A run at a time: the copy of a large data set must not keep the
      // window from answering.
      if (last >= first) std::copy_n(&data.Continuous(v, first), Index(last - first + 1), &copy.Continuous(k, first));
      for (Integer i = first; i <= last; ++i)
        if (data.Present(v, i)) copy.Present.Set(k, i, true);
      continue;
    }
    for (Integer i = first; i <= last; ++i) {
      if (!data.IsPresent(v, i)) continue;
      copy.Present.Set(k, i, true);
      copy.Continuous(k, i) = data.Value(v, i);
    }
  }
  for (Integer k = 1; k <= UpperBound(groups_); ++k) {
    const Integer g = groups_[Index(k)];
    for (Integer i = first; i <= last; ++i)
      if (const Integer code = data.CodeOf(g, i); code != 0) copy.Code.Set(k, i, static_cast<std::int32_t>(code));
  }
  copied_ = last;
  if (copied_ < n) return Step::More;
  copy.Sliced = data.Sliced;
  return Step::Done;
}

SummaryStatistics::ComputeInput::Step SummaryStatistics::ComputeInput::CopyAll(const DataWindow& data) {
  Step step = Step::More;
  while (step == Step::More) step = CopyStep(data);
  return step;
}

StatsResult SummaryStatistics::ComputeInput::Compute(const std::atomic<bool>* cancelled) const {
  return copy_ ? SummaryStatistics::Compute(*copy_, settings_, cancelled) : StatsResult{};
}

namespace {

// The significant figures of a number's text, its exponent left out.
Integer FiguresBeforeExponent(const String& text) {
  const std::size_t e = text.find_first_of("eE");
  return StringRoutines::SignificantFiguresShown(e == String::npos ? text : text.substr(0, e));
}

// The sum of squares is (n - 1) s squared, so it holds no more figures than
// the standard deviation shows. Past 10^15, where it takes an exponent, the
// spread's decimal place would ask for more figures than that, and the last
// of them would be the binary noise of the product (8.333333333325002e+16):
// there it shows the standard deviation's figures, less any zeros at the end.
template <typename SpreadText>
String SsqText(Double ssq, const String& stDev, SpreadText spreadText) {
  const String asSpread = spreadText(ssq);
  const Platform::HeldDigits held = Platform::DigitsHeld(ssq);
  const Integer figures = std::clamp<Integer>(FiguresBeforeExponent(stDev), 1, 15);
  if (!std::isfinite(ssq) || ssq == 0 || held.Exponent < 15 || FiguresBeforeExponent(asSpread) <= figures)
    return asSpread;
  const Double rounded = Platform::TextToNumber(Platform::FormatSignificant(ssq, held.Exponent - figures + 1, figures, '-'));
  const Platform::HeldDigits kept = Platform::DigitsHeld(rounded);
  const Integer shown = std::clamp<Integer>(kept.Figures, 1, figures);
  return Platform::FormatSignificant(rounded, kept.Exponent - shown + 1, shown, '-');
}

}  // namespace

std::array<String, 18> SummaryStatistics::NumericalStats(const std::vector<Double>& values) {
  std::array<String, 18> out;
  const Integer n = UpperBound(values);
  if (n == 0) {
    out[kN] = "0";
    return out;
  }
  const Double lo = Numerics::Minimum(values), hi = Numerics::Maximum(values);
  // Equal values have no spread, whatever rounding leaves in their mean.
  const bool constant = n > 1 && lo == hi;
  const Double s = constant ? 0.0 : Numerics::StandardDeviation(values);
  // The decimals follow the standard error, so that the mean shows about
  // three significant figures of its own precision. Without a spread (one
  // value, all values equal) that says nothing: four significant figures.
  const bool spread = std::isfinite(s) && s > 0;
  // A value far below that rounding (1e-12 beside a spread of the same
  // size) keeps its own significant figures rather than showing 0.00000.
  String basePattern, spreadPattern;
  Integer decimals = 0;
  if (spread) {
    const Double t = Numerics::Log10(2 * s / std::sqrt(static_cast<Double>(n)));
    decimals = std::isfinite(t) ? 3 - Platform::CeilToInteger(t) : 0;
    basePattern = Numerics::FormatString(decimals);
    spreadPattern = basePattern + "0";
  }
  auto base = [&](Double x) {
    return spread ? StringRoutines::DecimalsKeepingFigures(x, basePattern, decimals) : StringRoutines::EasySigFigs(x);
  };
  auto spreadText = [&](Double x) {
    return spread ? StringRoutines::DecimalsKeepingFigures(x, spreadPattern, decimals + 1)
                  : StringRoutines::EasySigFigs(x);
  };

  out[kN] = Platform::NumberText(static_cast<Double>(n));
  out[kMean] = base(Numerics::Mean(values));
  if (n > 1) {
    out[kStDev] = spreadText(s);
    out[kStError] = spreadText(s / std::sqrt(static_cast<Double>(n)));
    out[kSSQ] = SsqText(static_cast<Double>(n - 1) * s * s, out[kStDev], spreadText);
  }
  // Skewness and kurtosis of equal values are 0 / 0: not a number ("*").
  const Double nan = std::numeric_limits<Double>::quiet_NaN();
  if (n > 2) out[kSkewness] = StringRoutines::EasySigFigs(constant ? nan : Numerics::Skewness(values));
  if (n > 3) out[kKurtosis] = StringRoutines::EasySigFigs(constant ? nan : Numerics::Kurtosis(values));
  const Double q1 = Numerics::Percentile(values, 25), q3 = Numerics::Percentile(values, 75);
  out[kMedian] = base(Numerics::Percentile(values, 50));
  out[kQ1] = base(q1);
  out[kQ3] = base(q3);
  out[kIQR] = base(q3 - q1);
  out[kMin] = base(lo);
  out[kMax] = base(hi);
  out[kRange] = base(hi - lo);
  out[kLower] = base(Numerics::Percentile(values, 2.5));
  out[kUpper] = base(Numerics::Percentile(values, 97.5));
  const Double m = Numerics::GeometricMean(values);
  // Four significant figures, or the mean's decimals where they show more:
  // four figures would show the geometric mean of 99999991 .. 99999999 as
  // 100000000, above every value.
  if (m >= 0) {
    const String fourFigures = StringRoutines::SigFigs(m, 4), asTheMean = base(m);
    out[kGM] = StringRoutines::SignificantFiguresShown(asTheMean) > StringRoutines::SignificantFiguresShown(fourFigures)
                  ? asTheMean
                  : fourFigures;
  }
  return out;
}

void SummaryStatistics::AddTest(const StatsSettings& settings, Integer n, Double r, StatsResult& result) {
  const bool pearson = settings.Method == StatsMethod::Pearson;
  const char* const labels[3] = {pearson ? "SE" : "SD", pearson ? "T" : "Z", "P"};
  String values[3];
  // No test of a coefficient that is not a number (a constant variable);
  // for Pearson's, none at |r| = 1 (no standard error) or with two pairs
  // (no degrees of freedom).
  if (std::isfinite(r) && pearson && std::abs(r) < 1 && n >= 3) {
    const Double se = std::sqrt((1 - r * r) / static_cast<Double>(n - 2));
    const Double t = r / se;
    values[0] = Platform::FormatNumber(se, "0.0000");
    values[1] = StringRoutines::TValue(t);
    values[2] = Numerics::PValueTable(2 * Numerics::StudentsCumulative(std::abs(t), n - 2));
  } else if (std::isfinite(r) && settings.Method == StatsMethod::Spearman) {
    const Double sd = std::sqrt(1 / static_cast<Double>(n - 1));
    const Double z = r / sd;
    values[0] = Platform::FormatNumber(sd, "0.0000");
    values[1] = StringRoutines::TValue(z);
    // The P is the normal approximation of rho's distribution, not the
    // exact or Edgeworth one other programs give for small n: it says so.
    values[2] = Numerics::PValueTable(2 * Numerics::NormalCumulative(std::abs(z))) + " (normal approximation)";
  }
  for (int k = 0; k < 3; ++k) {
    Row row = LabelRow(labels[k]);
    if (!values[k].empty()) row.Cells.push_back(values[k]);
    result.Rows.push_back(std::move(row));
  }
}

String SummaryStatistics::ShowProportion(const StatsSettings& settings, Double p) {
  switch (settings.Show) {
    case StatsShow::Proportion: return Numerics::PValue(p);
    case StatsShow::Odds: return p == 1 ? String() : StringRoutines::EasySigFigs(p / (1 - p));
    case StatsShow::Count: break;
  }
  return String();
}
