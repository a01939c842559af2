#include "analysis/statswindow.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "numerics/ranks.h"
#include "numerics/sorting.h"
#include "numerics/stringroutines.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace {

std::size_t At(Integer i) { return static_cast<std::size_t>(i); }

Integer UpperBound(const std::vector<Double>& v) { return v.empty() ? 0 : static_cast<Integer>(v.size()) - 1; }

bool IsNone(const String& text) { return Platform::SameText(text, "None"); }

// The level count of a categorical variable, 0 for a number that names none.
Integer LevelCount(const DataWindow& data, Integer v) {
  if (v < 1 || v >= static_cast<Integer>(data.Groups.size()) || v > data.Code.Rows()) return 0;
  return std::max<Integer>(data.Groups[At(v)], 0);
}

// The present values of a continuous variable inside the slice at each level
// of a categorical variable, in observation order (each as extracting the
// variable within that level gives them), gathered in one pass.
std::vector<std::vector<Double>> ValuesByLevel(const DataWindow& data, Integer variable, Integer category,
                                               Integer levels) {
  std::vector<std::vector<Double>> byLevel(At(levels) + 1, std::vector<Double>(1, 0.0));
  if (variable < 1 || variable > data.Present.Rows() || levels < 1) return byLevel;
  const Integer observations =
      std::min({data.Observations, data.Present.Columns(), data.Code.Columns(),
                static_cast<Integer>(data.Sliced.size()) - 1});
  for (Integer i = 1; i <= observations; ++i) {
    Platform::YieldNow();
    if (!data.Present(variable, i) || !data.Sliced[At(i)]) continue;
    const Integer level = data.Code(category, i);
    if (level < 1 || level > levels) continue;
    byLevel[At(level)].push_back(data.Continuous(variable, i));
  }
  return byLevel;
}

const char* const kStatisticLabels[] = {"",     "n",   "Mean", "St Dev", "St Error", "Median",
                                        "Q1",   "Q3",  "IQR",  "Min",    "Max",      "Range",
                                        "SSQ",  "Skewness", "Kurtosis", "2.5%", "97.5%", "GM"};

const char* const kCorrelationPattern = "+0.0000; -0.0000; 0.0000";

}  // namespace

StatsWindow::StatsWindow(DataWindow* data) : AnalysisWindow(data) {}

StatsWindow* OpenStatsWindow(DataWindow* front) {
  auto window = Platform::Open<StatsWindow>(front);
  // A window that closed in its open event is gone once this pointer goes.
  return window->IsClosed() ? nullptr : window.get();
}

// ---- Form ----------------------------------------------------------------------

void StatsWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Summary Statistics");
  SetSize(430, 440);
  SetMinimumSize(430, 320);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void StatsWindow::MakeControls() {
  using Platform::Anchors;
  const Anchors topLeft{true, true, false, false};
  const Anchors topRight{false, true, true, false};
  const Anchors bottomRight{false, false, true, true};
  const Anchors all{true, true, true, true};

  VariableMenu = &Add<Platform::ChoiceMenu>("VariableMenu", {83, 7, 140, 20});
  VariableMenu->SetAnchors(topLeft);
  StaticText1 = &Add<Platform::TextLabel>("StaticText1", {10, 7, 61, 20}, "Variable:");
  StaticText1->SetAlignment(Platform::TextAlign::Right);
  StaticText1->SetAnchors(topLeft);
  StaticText2 = &Add<Platform::TextLabel>("StaticText2", {239, 7, 61, 20}, "By:");
  StaticText2->SetAlignment(Platform::TextAlign::Right);
  StaticText2->SetAnchors(topRight);
  GroupMenu = &Add<Platform::ChoiceMenu>("GroupMenu", {312, 7, 108, 20});
  GroupMenu->SetAnchors(topRight);
  GroupMenu->AddRow("None");
  GroupMenu->SetSelectedIndex(0);

  StatsBox = &Add<Platform::GridList>("StatsBox", {10, 39, 410, 317});
  StatsBox->SetAnchors(all);
  StatsBox->SetHasHeading(false);
  StatsBox->SetColumnCount(2);
  StatsBox->SetSelectionMode(Platform::GridSelection::Single);
  StatsBox->SetHorizontalScrollBar(true);

  ProportionsMenu = &Add<Platform::ChoiceMenu>("ProportionsMenu", {312, 400, 108, 20});
  for (const char* row : {"Total", "Variable", "Group"}) ProportionsMenu->AddRow(row);
  ProportionsMenu->SetSelectedIndex(0);
  ProportionsText = &Add<Platform::TextLabel>("ProportionsText", {207, 400, 93, 20}, "Calculate Within:");
  ShowText = &Add<Platform::TextLabel>("ShowText", {207, 368, 93, 20}, "Show:");
  ShowMenu = &Add<Platform::ChoiceMenu>("ShowMenu", {312, 368, 108, 20});
  for (const char* row : {"Count", "Proportion", "Odds"}) ShowMenu->AddRow(row);
  ShowMenu->SetSelectedIndex(0);
  MethodMenu = &Add<Platform::ChoiceMenu>("MethodMenu", {20, 368, 108, 20});
  for (const char* row : {"Covariance", "Pearson", "Spearman", "Repeatability"}) MethodMenu->AddRow(row);
  MethodMenu->SetSelectedIndex(1);
  for (Platform::ControlBase* c : std::initializer_list<Platform::ControlBase*>{
           ProportionsMenu, ProportionsText, ShowText, ShowMenu, MethodMenu}) {
    c->SetAnchors(bottomRight);
    c->SetFont(Platform::FontRole::SmallSystem);
  }
  ProportionsText->SetAlignment(Platform::TextAlign::Right);
  ShowText->SetAlignment(Platform::TextAlign::Right);

  VariableMenu->OnChange = [this] { VariableMenu_Change(); };
  GroupMenu->OnChange = [this] { GroupMenu_Change(); };
  ProportionsMenu->OnChange = [this] { ProportionsMenu_Change(); };
  ShowMenu->OnChange = [this] { ShowMenu_Change(); };
  MethodMenu->OnChange = [this] { MethodMenu_Change(); };
}

// ---- Events ----------------------------------------------------------------------

void StatsWindow::OnOpened() {
  if (!DataSet) {
    Platform::ShowAlert("Could not get front data window.");
    Close();
    return;
  }
  Ready = false;
  AnalysisMenus::AddVariableMenu(*DataSet, *VariableMenu);
  AnalysisMenus::AddVariableMenu(*DataSet, *GroupMenu);
  UpdateMenus();
  Ready = true;
  ShowStatistics();
}

void StatsWindow::OnActivated() {
  if (!DataSet) return;
  // The Variable and By menus keep the variables they were given at opening;
  // a flagged change (edited cells, Edit > Types) may change the kind of table.
  if (ActivateDataSet()) UpdateMenus();
  ShowStatistics();
}

void StatsWindow::UpdateWindow() { ShowStatistics(); }

void StatsWindow::EditCopy() { AnalysisTables::CopyListBox(*StatsBox); }

void StatsWindow::VariableMenu_Change() {
  UpdateMenus();
  RebuildProportionsMenu();
  ShowStatistics();
}

void StatsWindow::GroupMenu_Change() {
  Ready = false;
  RebuildProportionsMenu();
  UpdateMenus();
  Ready = true;
  ShowStatistics();
}

void StatsWindow::ShowMenu_Change() {
  UpdateMenus();
  ShowStatistics();
}

void StatsWindow::ProportionsMenu_Change() { ShowStatistics(); }

void StatsWindow::MethodMenu_Change() { ShowStatistics(); }

void StatsWindow::RebuildProportionsMenu() {
  ProportionsMenu->RemoveAllRows();
  ProportionsMenu->AddRow("Total");
  if (!IsNone(GroupMenu->Text())) {
    ProportionsMenu->AddRow(VariableMenu->Text());
    ProportionsMenu->AddRow(GroupMenu->Text());
  }
  ProportionsMenu->SetSelectedIndex(0);
}

void StatsWindow::UpdateMenus() {
  if (!DataSet) return;
  if (DataSet->IsCategorical(VariableMenu->Text())) {
    ShowText->SetVisible(true);
    ShowMenu->SetVisible(true);
    const bool proportions = !Platform::SameText(ShowMenu->Text(), "Count");
    ProportionsText->SetVisible(proportions);
    ProportionsMenu->SetVisible(proportions);
    MethodMenu->SetVisible(false);
    return;
  }
  ShowMenu->SetVisible(false);
  ProportionsText->SetVisible(false);
  ProportionsMenu->SetVisible(false);
  ProportionsMenu->SetSelectedIndex(0);
  ShowText->SetVisible(false);
  const String by = GroupMenu->Text();
  MethodMenu->SetVisible(!IsNone(by) && DataSet->IsContinuous(by));
}

// ---- The table -------------------------------------------------------------------

void StatsWindow::SetCell(Integer row, Integer column, const String& text) { StatsBox->SetCellText(row, column, text); }

void StatsWindow::ShowStatistics() {
  if (!Ready || !DataSet) return;
  StatsBox->RemoveAllRows();
  if (DataSet->IsCategorical(VariableMenu->Text()))
    ShowCategorical();
  else
    ShowContinuous();
}

// One continuous variable, alone or by the levels of a grouping variable.
void StatsWindow::ShowContinuous() {
  DataWindow& data = *DataSet;
  const Integer v = data.ContinuousID(VariableMenu->Text());
  const String by = GroupMenu->Text();
  if (!IsNone(by) && data.IsContinuous(by)) {
    ShowBivariate();
    return;
  }
  for (const char* label : kStatisticLabels) StatsBox->AddTextRow(label);
  std::vector<Double> values;
  if (IsNone(by)) {
    Numerics::NumericalData(data, v, values, "");
    Numerics::OneSort(values);
    NumericalStats(values, 1);
    StatsBox->SetColumnCount(2);
    StatsBox->SetColumnWidths("50%,50%");
    return;
  }

  const Integer g = data.CategoricalID(by);
  const Integer levels = LevelCount(data, g);
  std::vector<String> labels(1);
  data.Names(g, labels);
  labels.resize(At(levels) + 1);
  std::vector<std::vector<Double>> byLevel = ValuesByLevel(data, v, g, levels);
  // The columns run by decreasing key: the level's number when the grouping
  // variable is a numeric column, else the level's mean.
  std::vector<Double> keys(At(levels) + 1, 0.0);
  const bool numericLevels = data.ContinuousID(by) > 0;
  for (Integer k = 1; k <= levels; ++k)
    keys[At(k)] = numericLevels ? Platform::TextToNumber(labels[At(k)]) : Numerics::Mean(byLevel[At(k)]);
  std::vector<Integer> order;
  Numerics::PermutationAscending(keys, order);

  for (Integer i = 1; i <= levels; ++i) {
    const Integer level = order[At(i)];
    SetCell(0, i, labels[At(level)]);
    StatsBox->SetCellBold(0, i, true);
    std::vector<Double>& column = byLevel[At(level)];
    Numerics::OneSort(column);
    NumericalStats(column, i);
    std::vector<Double>().swap(column);
  }
  const Double width = std::max(20.0, 100.0 / static_cast<Double>(levels + 1));
  String widths;
  for (Integer i = 0; i <= levels; ++i) widths += (i > 0 ? "," : "") + Platform::NumberText(width) + "%";
  StatsBox->SetColumnCount(levels + 1);
  StatsBox->SetColumnWidths(widths);
}

void StatsWindow::NumericalStats(const std::vector<Double>& values, Integer column) {
  const Integer n = UpperBound(values);
  if (n == 0) {
    SetCell(1, column, "0");
    return;
  }
  const Double lo = Numerics::Minimum(values), hi = Numerics::Maximum(values);
  // Equal values have no spread, whatever rounding leaves in their mean.
  const bool constant = n > 1 && lo == hi;
  const Double s = constant ? 0.0 : Numerics::StandardDeviation(values);
  // The decimals follow the standard error, so that the mean shows about
  // three significant figures of its own precision. Without a spread (one
  // value, all values equal) that says nothing: four significant figures.
  const bool spread = std::isfinite(s) && s > 0;
  String basePattern, spreadPattern;
  if (spread) {
    const Double t = Numerics::Log10(2 * s / std::sqrt(static_cast<Double>(n)));
    const Integer decimals = std::isfinite(t) ? 3 - Platform::CeilToInteger(t) : 0;
    basePattern = Numerics::FormatString(decimals);
    spreadPattern = basePattern + "0";
  }
  auto base = [&](Double x) { return spread ? Platform::FormatNumber(x, basePattern) : StringRoutines::EasySigFigs(x); };
  auto spreadText = [&](Double x) {
    return spread ? Platform::FormatNumber(x, spreadPattern) : StringRoutines::EasySigFigs(x);
  };

  SetCell(1, column, Platform::NumberText(static_cast<Double>(n)));
  SetCell(2, column, base(Numerics::Mean(values)));
  if (n > 1) {
    SetCell(3, column, spreadText(s));
    SetCell(4, column, spreadText(s / std::sqrt(static_cast<Double>(n))));
    SetCell(12, column, spreadText(static_cast<Double>(n - 1) * s * s));
  }
  // Skewness and kurtosis of equal values are 0 / 0: not a number ("*").
  const Double nan = std::numeric_limits<Double>::quiet_NaN();
  if (n > 2) SetCell(13, column, StringRoutines::EasySigFigs(constant ? nan : Numerics::Skewness(values)));
  if (n > 3) SetCell(14, column, StringRoutines::EasySigFigs(constant ? nan : Numerics::Kurtosis(values)));
  const Double q1 = Numerics::Percentile(values, 25), q3 = Numerics::Percentile(values, 75);
  SetCell(5, column, base(Numerics::Percentile(values, 50)));
  SetCell(6, column, base(q1));
  SetCell(7, column, base(q3));
  SetCell(8, column, base(q3 - q1));
  SetCell(9, column, base(lo));
  SetCell(10, column, base(hi));
  SetCell(11, column, base(hi - lo));
  SetCell(15, column, base(Numerics::Percentile(values, 2.5)));
  SetCell(16, column, base(Numerics::Percentile(values, 97.5)));
  const Double m = Numerics::GeometricMean(values);
  if (m >= 0) SetCell(17, column, StringRoutines::SigFigs(m, 4));
}

// Two continuous variables over their complete pairs.
void StatsWindow::ShowBivariate() {
  DataWindow& data = *DataSet;
  const Integer v = data.ContinuousID(VariableMenu->Text());
  const Integer w = data.ContinuousID(GroupMenu->Text());
  std::vector<Double> x, y;
  Numerics::NumericalDataBi(data, v, w, x, y, 0, 0, "", "");
  const Integer n = UpperBound(x);
  StatsBox->SetColumnCount(2);
  StatsBox->SetColumnWidths("10%,90%");
  StatsBox->AddTextRow("");
  StatsBox->AddRow({"n", Platform::NumberText(static_cast<Double>(n))});
  if (n < 2) return;
  const String method = MethodMenu->Text();
  if (Platform::SameText(method, "Covariance")) {
    StatsBox->AddRow({"s", StringRoutines::SigFigs(Numerics::Covariance(x, y), 4)});
  } else if (Platform::SameText(method, "Pearson")) {
    const Double r = Numerics::Correlation(x, y);
    StatsBox->AddRow({"r", Platform::FormatNumber(r, kCorrelationPattern)});
    for (const char* label : {"SE", "T", "P"}) StatsBox->AddTextRow(label);
    AddTest(n, r);
  } else if (Platform::SameText(method, "Spearman")) {
    // With ties, the Pearson correlation of the average ranks.
    const Double r = Numerics::CorrelationSpearman(x, y);
    StatsBox->AddRow({"r", Platform::FormatNumber(r, kCorrelationPattern)});
    for (const char* label : {"SD", "Z", "P"}) StatsBox->AddTextRow(label);
    AddTest(n, r);
  } else if (Platform::SameText(method, "Repeatability")) {
    StatsBox->AddRow({"CR", StringRoutines::SigFigs(Numerics::Repeatability(x, y), 4)});
  }
}

void StatsWindow::AddTest(Integer n, Double r) {
  const String method = MethodMenu->Text();
  // No test of a coefficient that is not a number (a constant variable).
  if (!std::isfinite(r)) return;
  if (Platform::SameText(method, "Pearson")) {
    // |r| = 1 has no standard error; two pairs leave no degrees of freedom.
    if (std::abs(r) >= 1 || n < 3) return;
    const Double se = std::sqrt((1 - r * r) / static_cast<Double>(n - 2));
    const Double t = r / se;
    SetCell(3, 1, Platform::FormatNumber(se, "0.0000"));
    SetCell(4, 1, StringRoutines::TValue(t));
    SetCell(5, 1, Numerics::PValueTable(2 * Numerics::StudentsCumulative(std::abs(t), n - 2)));
  } else if (Platform::SameText(method, "Spearman")) {
    const Double sd = std::sqrt(1 / static_cast<Double>(n - 1));
    const Double z = r / sd;
    SetCell(3, 1, Platform::FormatNumber(sd, "0.0000"));
    SetCell(4, 1, StringRoutines::TValue(z));
    SetCell(5, 1, Numerics::PValueTable(2 * Numerics::NormalCumulative(std::abs(z))));
  }
}

String StatsWindow::ShowProportion(Double p) const {
  const String show = ShowMenu->Text();
  if (Platform::SameText(show, "Proportion")) return Numerics::PValue(p);
  if (Platform::SameText(show, "Odds")) return p == 1 ? String() : StringRoutines::EasySigFigs(p / (1 - p));
  return String();
}

// A categorical variable: its levels by decreasing count, alone or crossed
// with the By variable.
void StatsWindow::ShowCategorical() {
  DataWindow& data = *DataSet;
  const Integer v = data.CategoricalID(VariableMenu->Text());
  const Integer levels = LevelCount(data, v);
  std::vector<Double> counts;
  std::vector<Integer> order;
  Numerics::GroupCounts(data, v, 0, counts);
  counts.resize(At(levels) + 1, 0.0);
  Numerics::PermutationAscending(counts, order);
  const String by = GroupMenu->Text();

  if (IsNone(by)) {
    const Double total = Numerics::Sum(counts);
    const bool showCounts = Platform::SameText(ShowMenu->Text(), "Count");
    StatsBox->AddTextRow("");
    for (Integer i = 1; i <= levels; ++i) {
      StatsBox->AddTextRow(data.Group[At(v)].Name[At(order[At(i)])]);
      SetCell(i, 1, showCounts ? Platform::NumberText(counts[At(i)]) : ShowProportion(counts[At(i)] / total));
      StatsBox->SetCellBold(i, 0, true);
    }
    StatsBox->SetColumnCount(2);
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
    table.Row.assign(At(levels) + 1, String());
    table.RowCount.assign(At(levels) + 1, 0);
    table.Counts = Matrix(levels, 4);
    std::vector<Double> values;
    Numerics::NumericalData(data, c, values, "");
    Numerics::OneSort(values);
    const Double q1 = Numerics::Percentile(values, 25), q2 = Numerics::Percentile(values, 50),
                 q3 = Numerics::Percentile(values, 75);
    const Integer observations = std::min({data.Observations, data.Present.Columns(), data.Code.Columns()});
    for (Integer i = 1; i <= observations && levels > 0; ++i) {
      Platform::YieldNow();
      const Integer r = data.Code(v, i);
      if (r < 1 || r > levels || !data.Present(c, i)) continue;
      const Double x = data.Continuous(c, i);
      const Integer j = x < q1 ? 1 : x < q2 ? 2 : x < q3 ? 3 : 4;
      table.Counts.Cell(r, j) += 1;
      table.ColumnCount[At(j)] += 1;
      table.RowCount[At(r)] += 1;
      table.Total += 1;
    }
    for (Integer j = 1; j <= 4; ++j) table.Column[At(j)] = "Qtr" + std::to_string(j);
    for (Integer r = 1; r <= levels; ++r) table.Row[At(r)] = data.Group[At(v)].Name[At(r)];
  } else {
    const Integer g = data.CategoricalID(by);
    std::vector<Double> columnCounts;
    Numerics::GroupCounts(data, g, 0, columnCounts);
    columnCounts.resize(At(LevelCount(data, g)) + 1, 0.0);
    Numerics::PermutationAscending(columnCounts, columnOrder);
    table.TwoWayTableData(data, v, g, 0);
  }
  ShowCrossTable(table, order, columnOrder);
}

String StatsWindow::CrossCellText(const TwoWayTable& table, Integer r, Integer c) const {
  const Double x = table.Counts.Cell(r, c);
  if (Platform::SameText(ShowMenu->Text(), "Count")) return Platform::NumberText(x);
  if (Platform::SameText(ProportionsMenu->Text(), "Total"))
    return ShowProportion(x / static_cast<Double>(table.Total));
  switch (ProportionsMenu->SelectedIndex()) {
    case 1: return ShowProportion(x / static_cast<Double>(table.RowCount[At(r)]));
    case 2: return ShowProportion(x / static_cast<Double>(table.ColumnCount[At(c)]));
    default: return String();
  }
}

void StatsWindow::ShowCrossTable(const TwoWayTable& table, const std::vector<Integer>& rowOrder,
                                 const std::vector<Integer>& columnOrder) {
  const Integer rows = std::min(table.Counts.Rows, static_cast<Integer>(rowOrder.size()) - 1);
  const Integer columns = std::min(table.Counts.Columns, static_cast<Integer>(columnOrder.size()) - 1);
  // The shown columns: By levels (or quartile groups) with observations.
  std::vector<Integer> shown;
  for (Integer j = 1; j <= columns; ++j) {
    const Integer c = columnOrder[At(j)];
    if (table.ColumnCount[At(c)] > 0) shown.push_back(c);
  }
  StatsBox->AddTextRow("");
  String widths = "120";
  for (std::size_t k = 0; k < shown.size(); ++k) {
    SetCell(0, static_cast<Integer>(k) + 1, table.Column[At(shown[k])]);
    StatsBox->SetCellBold(0, static_cast<Integer>(k) + 1, true);
    widths += ",80";
  }
  StatsBox->SetColumnCount(static_cast<Integer>(shown.size()) + 1);
  StatsBox->SetColumnWidths(widths);
  Integer line = 1;
  for (Integer i = 1; i <= rows; ++i) {
    const Integer r = rowOrder[At(i)];
    if (table.RowCount[At(r)] <= 0) continue;
    StatsBox->AddTextRow(table.Row[At(r)]);
    StatsBox->SetCellBold(line, 0, true);
    for (std::size_t k = 0; k < shown.size(); ++k)
      SetCell(line, static_cast<Integer>(k) + 1, CrossCellText(table, r, shown[k]));
    ++line;
  }
}
