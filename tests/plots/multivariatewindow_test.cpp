// The Multivariate Plots window driven as a user drives it: variables ticked
// in the check list, tabs and menus chosen, canvases painted and clicked.
// What it draws is read back from the plot's recorded shapes and points;
// correlations are R's (cor, cor(method = "spearman")) committed as numbers.
#include "plots/multivariatewindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "data/workers.h"
#include "platform/background.h"
#include "platform/files.h"
#include "platform/onebased.h"
#include "platform/vectorpicture.h"
#include "plots/faces.h"
#include "plots/glyphs.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"
#include "plots/multivariatefixture.h"
#include "plots/plotshapes.h"

namespace multivariatewindow_test {

using Platform::BoxShape;
using Platform::UpperBound;
using Platform::LabelShape;
using Platform::SegmentShape;

// U, V, W of six observations: cor(U, V) = 0.8445, cor(U, W) = -0.7418,
// cor(V, W) = -0.9494; Spearman 0.8286, -0.7143, -0.9429.
const char* kUVW =
    "U\tV\tW\n4.1\t1.2\t9.0\n5.0\t1.9\t7.5\n6.2\t2.2\t8.1\n5.5\t2.8\t6.0\n7.3\t3.1\t5.2\n6.8\t2.5\t6.6\n";

class KeepSlice : public SliceCondition {
 public:
  explicit KeepSlice(String out) : out_(std::move(out)) {}
  String SliceVariableName() const override { return "O"; }
  bool IncludeCase(const String& value) const override { return value != out_; }

 private:
  String out_;
};

// The data set of text with the observations whose O is the slice's out
// outside the slice.
auto SlicedDataSet(const String& text, KeepSlice& slice) {
  auto d = TestDriver::DataSetFromText(text);
  d->AddSlice(&slice);
  d->UpdateSliced();
  return d;
}

// Each variable's name shows whole in the Variables list: short names fill
// the list as they stand; a name too long for it widens the column, the list
// scrolling sideways to it, and each row still ticks its own variable.
TEST_F(MultivariateTest, TheVariablesListShowsEachNameWhole) {
  const String visits = "Number of hospital visits during the twelve months before enrolment";
  const struct {
    String text;
    bool across;
  } cases[] = {{kUVW, false},
               {"Systolic blood pressure (mmHg)\tWeight, kg\t" + visits + "\n120\t60\t1\n140\t80\t3\n131\t70\t2\n",
                true}};
  for (const auto& c : cases) {
    Open(c.text);
    // Only the column's reach past the list's edge, which the list scrolls to.
    const std::vector<String> past = {"column 0 past the edge"};
    EXPECT_EQ(TextFit::CutTexts(*window->SelectBox), c.across ? past : std::vector<String>{}) << c.text;
    EXPECT_EQ(window->SelectBox->ScrollsAcross(), c.across) << c.text;
    TestDriver::ClickListCell(*window->SelectBox, 2, 0, true);
    EXPECT_TRUE(window->SelectBox->CellChecked(2, 0)) << c.text;
    window->Close();
  }
}

TEST_F(MultivariateTest, OpensWithEveryVariableUntickedAndTheDefaults) {
  Open(kUVW);
  EXPECT_EQ(window->Title(), "Multivariate Plots");
  ASSERT_EQ(window->SelectBox->RowCount(), 3);
  for (Integer r = 0; r < 3; ++r) EXPECT_FALSE(window->SelectBox->CellChecked(r, 0));
  EXPECT_EQ(window->SelectBox->CellText(2, 0), "W");
  EXPECT_EQ(window->PlotPanel->ShownCaption(), "Matrix");
  EXPECT_EQ(window->CorrelationMenu->Text(), "None");
  EXPECT_FALSE(window->FastBox->Value());
  EXPECT_FALSE(window->PlotlessBox->Visible());
  EXPECT_EQ(window->ShapeMenu->Text(), "Star");
  EXPECT_EQ(window->CurveMenu->Text(), "Parallel");
  EXPECT_EQ(window->Zoom, 1);
  EXPECT_EQ(window->Rotate, 0);
  EXPECT_EQ(window->Rotation, (std::vector<double>{0, 0.625, 0.625, 0.625}));
  EXPECT_FALSE(window->ChernoffMapWindow);
}

// Every row of the window's menus and every tab names its option, and the
// settings carry the option shown; a text that names none is refused.
TEST_F(MultivariateTest, EveryMenuRowAndTabNamesItsOption) {
  using namespace MultivariatePlots;
  Open(kUVW);
  const std::vector<PlotTab> tabs{PlotTab::Matrix, PlotTab::Scatter, PlotTab::Star, PlotTab::Chi, PlotTab::Curve};
  ASSERT_EQ(window->PlotPanel->TabCount(), 5);
  for (Integer t = 0; t < 5; ++t) {
    Tab(window->PlotPanel->TabCaption(t));
    EXPECT_EQ(window->Settings().Tab, tabs[static_cast<std::size_t>(t)]) << t;
  }
  // Each menu's rows, from the last to the first, on the tab it lies on.
  const auto rows = [&](const char* tab, const Platform::ChoiceMenu& menu, const auto& options, auto setting) {
    Tab(tab);
    ASSERT_EQ(menu.RowCount(), static_cast<Integer>(options.size())) << menu.Name();
    for (Integer r = menu.RowCount() - 1; r >= 0; --r) {
      Pick(menu.Name(), menu.RowText(r));
      EXPECT_EQ(setting(window->Settings()), options[static_cast<std::size_t>(r)]) << menu.Name() << " " << r;
    }
  };
  rows("Matrix", *window->CorrelationMenu,
       std::vector<CorrelationKind>{CorrelationKind::None, CorrelationKind::Pearson, CorrelationKind::Spearman},
       [](const MultivariateSettings& s) { return s.Correlation; });
  rows("Star", *window->ShapeMenu, std::vector<GlyphShape>{GlyphShape::Star, GlyphShape::Profile, GlyphShape::Face},
       [](const MultivariateSettings& s) { return s.Shape; });
  rows("Curve", *window->CurveMenu,
       std::vector<CurveKind>{CurveKind::Parallel, CurveKind::Andrews, CurveKind::Repeated},
       [](const MultivariateSettings& s) { return s.Curve; });
  // Letter case does not matter; near misses and empty texts name nothing.
  EXPECT_EQ(ParseCorrelation("sPEARMAN"), CorrelationKind::Spearman);
  EXPECT_EQ(ParseTab("chi"), PlotTab::Chi);
  for (const char* text : {"", "Kendall", "Pearson ", "Matrixx", "Stars"}) {
    EXPECT_FALSE(ParseCorrelation(text)) << text;
    EXPECT_FALSE(ParseTab(text)) << text;
    EXPECT_FALSE(ParseShape(text)) << text;
    EXPECT_FALSE(ParseCurve(text)) << text;
  }
}

// The ranges as GetRanges gathers them, against complete.cases for P and
// range() over the values each variable was read in.
struct RangeCase {
  const char* Text;
  std::vector<Integer> Order;
  std::vector<Integer> P;
  std::vector<Integer> VariableID;
  std::vector<double> Mins, Maxs;
};

TEST(MultivariateRanges, GatheredInTheCompletenessPass) {
  const std::vector<RangeCase> cases = {
      // U ticked first reads U of observation 1, which lacks V.
      {"U\tV\n1\t\n5\t2\n3\t4\n", {1, 2}, {0, 2, 3}, {0, 1, 2}, {0, 1, 2}, {0, 5, 4}},
      // V first: observation 1 stops at V, so U ranges over 3 to 5 only.
      {"U\tV\n1\t\n5\t2\n3\t4\n", {2, 1}, {0, 2, 3}, {0, 2, 1}, {0, 2, 3}, {0, 4, 5}},
      // A constant K is dropped; V moves to position 2 of every array.
      {"U\tK\tV\n1\t7\t3\n2\t7\t1\n4\t7\t2\n", {1, 2, 3}, {0, 1, 2, 3}, {0, 1, 3}, {0, 1, 1}, {0, 4, 3}},
      // E, ticked last, is never read: P is empty and E is not usable.
      {"U\tV\tE\n1\t3\t\n2\t1\t\n\t4\t5\n", {1, 2, 3}, {0}, {0, 1, 2}, {0, 1, 1}, {0, 2, 3}},
  };
  for (const RangeCase& c : cases) {
    auto d = TestDriver::DataSetFromText(c.Text);
    Multivariate::Ranges r;
    std::vector<Integer> order{0};
    order.insert(order.end(), c.Order.begin(), c.Order.end());
    Multivariate::GetRanges(*d, order, r);
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(r.P, c.P);
    EXPECT_EQ(r.VariableID, c.VariableID);
    EXPECT_EQ(r.Include, c.VariableID);
    EXPECT_EQ(r.Cts, static_cast<Integer>(c.VariableID.size()) - 1);
    EXPECT_EQ(r.Mins, c.Mins);
    EXPECT_EQ(r.Maxs, c.Maxs);
  }
}

TEST(MultivariateRanges, AnObservationOutsideTheSliceCountsNowhere) {
  KeepSlice slice("b");
  auto d = SlicedDataSet("O\tU\tV\na\t1\t5\nb\t9\t6\nc\t2\t4\nd\t3\t3\n", slice);
  Multivariate::Ranges r;
  Multivariate::GetRanges(*d, {0, 1, 2}, r);
  EXPECT_EQ(r.P, (std::vector<Integer>{0, 1, 3, 4}));
  EXPECT_EQ(r.Maxs, (std::vector<double>{0, 3, 5}));
  d->SlicesOff();
}

// The values the tabs draw are those of the kept observations, by their
// place in P (not their observation number), in the usable variables'
// ticking order: b lies outside the slice, c lacks V, the constant K is
// dropped.
TEST(MultivariateCompute, ValuesOfTheKeptObservationsByPlace) {
  KeepSlice slice("b");
  auto d = SlicedDataSet("O\tU\tK\tV\na\t1\t7\t5\nb\t9\t7\t6\nc\t2\t7\t\nd\t4\t7\t3\ne\t3\t7\t2\n", slice);
  MultivariatePlots::MultivariateSettings settings;
  settings.Ticked = {"V", "K", "U"};
  settings.Tab = MultivariatePlots::PlotTab::Curve;
  settings.Curve = MultivariatePlots::CurveKind::Repeated;
  const MultivariatePlots::MultivariateResult r = MultivariatePlots::Compute(*d, settings);
  ASSERT_EQ(r.R.P, (std::vector<Integer>{0, 1, 4, 5}));
  ASSERT_EQ(r.R.Cts, 2);
  ASSERT_EQ(r.Values.Rows(), 3);
  ASSERT_EQ(r.Values.Columns(), 2);
  // V over 2 .. 5, U over 1 .. 4.
  const double values[3][2] = {{5, 1}, {3, 4}, {2, 3}};
  const double scaled[3][2] = {{1, 0}, {1.0 / 3, 1}, {0, 2.0 / 3}};
  for (Integer i = 1; i <= 3; ++i)
    for (Integer k = 1; k <= 2; ++k) {
      SCOPED_TRACE(testing::Message() << "row " << i << ", variable " << k);
      EXPECT_EQ(r.Values(i, k), values[i - 1][k - 1]);
      EXPECT_DOUBLE_EQ(r.Scaled(i, k), scaled[i - 1][k - 1]);
    }
  // The repeated profiles' range is that of these values alone (b's 9 and 6
  // lie outside the slice).
  EXPECT_EQ(r.RepeatedMin, 1);
  EXPECT_EQ(r.RepeatedMax, 5);
  d->SlicesOff();
}

// Both grids hold the same values, NaN where the other has NaN.
void ExpectSameGrid(const Grid<double>& a, const Grid<double>& b, const char* what) {
  ASSERT_EQ(a.Rows(), b.Rows()) << what;
  ASSERT_EQ(a.Columns(), b.Columns()) << what;
  for (Integer i = 0; i <= a.Rows(); ++i)
    for (Integer k = 0; k <= a.Columns(); ++k) {
      if (!(std::isnan(a(i, k)) && std::isnan(b(i, k)))) {
        EXPECT_EQ(a(i, k), b(i, k)) << what << " " << i << ", " << k;
      }
    }
}

// What a computation beside the window reads is a copy of the data set: it
// gives the result the data set gives, on every tab, with the ticks in
// another order than the columns, a constant and a repeated tick, a missing
// value, an observation outside the slice, colours by a variable and a
// features map set for the usable variables; copied whole or in parts of
// three observations.
TEST(MultivariateCompute, TheCopyGivesTheDataSetsResult) {
  using namespace MultivariatePlots;
  KeepSlice slice("b");
  auto d = SlicedDataSet(
      "O\tU\tK\tV\tW\na\t1\t7\t5\t2.5\nb\t9\t7\t6\t1\nc\t2\t7\t\t4\nd\t4\t7\t3\t3\ne\t3\t7\t2\t9\n"
      "f\t5\t7\t1\t2\ng\t8\t7\t4\t6\nh\t6\t7\t7\t5\n",
      slice);
  d->SetColourVariable(d->VariableID("W"));
  struct Case {
    PlotTab Tab;
    CorrelationKind Correlation;
    CurveKind Curve;
  };
  const std::vector<Case> cases{{PlotTab::Matrix, CorrelationKind::Pearson, CurveKind::Parallel},
                                {PlotTab::Matrix, CorrelationKind::Spearman, CurveKind::Parallel},
                                {PlotTab::Chi, CorrelationKind::None, CurveKind::Parallel},
                                {PlotTab::Curve, CorrelationKind::None, CurveKind::Andrews},
                                {PlotTab::Curve, CorrelationKind::None, CurveKind::Repeated},
                                {PlotTab::Star, CorrelationKind::None, CurveKind::Parallel}};
  for (const Integer step : {ComputeInput::kCopyStep, Integer{3}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "tab " << static_cast<int>(c.Tab) << ", " << step << " a step");
      MultivariateSettings settings;
      settings.Ticked = {"W", "V", "k", "U", "V"};
      settings.Tab = c.Tab;
      settings.Correlation = c.Correlation;
      settings.Curve = c.Curve;
      settings.Faces.Variables = Compute(*d, settings).R.VariableID;
      settings.Faces.Map.assign(21, 2);
      ComputeInput input(*d, settings);
      ComputeInput::Step copied = ComputeInput::Step::More;
      Integer steps = 0;
      while (copied == ComputeInput::Step::More) {
        copied = input.CopyStep(*d, step);
        ++steps;
      }
      ASSERT_EQ(copied, ComputeInput::Step::Done);
      EXPECT_EQ(steps, step == 3 ? 3 : 1);
      const MultivariateResult a = Compute(*d, settings), b = input.Compute();
      ASSERT_EQ(a.R.Cts, 4);
      EXPECT_EQ(b.R.VariableID, a.R.VariableID);
      EXPECT_EQ(b.R.Include, a.R.Include);
      EXPECT_EQ(b.R.VariableName, a.R.VariableName);
      EXPECT_EQ(b.R.Mins, a.R.Mins);
      EXPECT_EQ(b.R.Maxs, a.R.Maxs);
      EXPECT_EQ(b.R.P, a.R.P);
      EXPECT_EQ(b.R.Perm, a.R.Perm);
      EXPECT_EQ(b.R.ChernoffMap, settings.Faces.Map);
      EXPECT_EQ(a.R.ChernoffMap, settings.Faces.Map);
      EXPECT_EQ(b.Settings.Ticked, settings.Ticked);
      EXPECT_EQ(b.Colours, a.Colours);
      ExpectSameGrid(b.Values, a.Values, "values");
      ExpectSameGrid(b.Correlations, a.Correlations, "correlations");
      ASSERT_EQ(b.Columns.size(), a.Columns.size());
      for (std::size_t k = 1; k < a.Columns.size(); ++k) {
        EXPECT_EQ(b.Columns[k].Values, a.Columns[k].Values) << k;
        EXPECT_EQ(*b.Columns[k].Map, *a.Columns[k].Map) << k;
      }
      EXPECT_EQ(b.ChiSolved, a.ChiSolved);
      EXPECT_EQ(b.ChiDistances, a.ChiDistances);
      EXPECT_EQ(b.ChiOrder, a.ChiOrder);
      EXPECT_EQ(b.AndrewsLower, a.AndrewsLower);
      EXPECT_EQ(b.AndrewsUpper, a.AndrewsUpper);
      EXPECT_EQ(b.RepeatedTimes, a.RepeatedTimes);
      EXPECT_EQ(b.RepeatedMax, a.RepeatedMax);
    }
  }
  d->SlicesOff();
}

// The matrix's columns and the correlation chain are worked out a variable
// and a pair at a time on the threads: on any number of them they are
// those of one thread, the columns of the same observations sharing one
// array and the others each their own.
TEST(MultivariateCompute, MatrixColumnsAndChainOnThreadsAreThoseOfOneThread) {
  using namespace MultivariatePlots;
  std::ostringstream text;
  text << "A\tB\tC\tD\tE\n";
  for (Integer j = 0; j < 3001; ++j) {
    const Integer common = j * 37 % 101;
    text << common + j % 7 << "\t" << (j % 7 == 3 ? "" : std::to_string(3 * common - j % 5)) << "\t"
         << 2 * common + j % 11 << "\t" << (j % 11 == 5 ? "" : std::to_string(j % 13 - common)) << "\t" << j % 17 << "\n";
  }
  auto data = TestDriver::DataSetFromText(text.str());
  MultivariateSettings settings;
  settings.Ticked = {"A", "B", "C", "D", "E"};
  settings.Correlation = CorrelationKind::Pearson;
  const auto compute = [&](int threads) {
    Workers::SetThreadCount(threads);
    MultivariateResult r = Compute(*data, settings);
    Workers::SetThreadCount(0);
    return r;
  };
  const MultivariateResult one = compute(1);
  ASSERT_EQ(one.R.Cts, 5);
  ASSERT_EQ(one.Columns.size(), 6u);
  // A, C and E lack no value; B and D each miss their own.
  const auto sharing = [](const MultivariateResult& r) {
    std::vector<std::vector<bool>> same(6, std::vector<bool>(6));
    for (std::size_t j = 1; j <= 5; ++j)
      for (std::size_t k = 1; k <= 5; ++k) same[j][k] = r.Columns[j].Map == r.Columns[k].Map;
    return same;
  };
  const std::vector<std::vector<bool>> shared = sharing(one);
  EXPECT_TRUE(shared[1][3] && shared[1][5]);
  EXPECT_FALSE(shared[1][2] || shared[1][4] || shared[2][4]);
  EXPECT_EQ(UpperBound(*one.Columns[2].Map), 3001 - 429);
  for (int threads : {3, 5}) {
    const MultivariateResult many = compute(threads);
    EXPECT_EQ(many.R.Perm, one.R.Perm) << threads;
    EXPECT_EQ(sharing(many), shared) << threads;
    ASSERT_EQ(many.Columns.size(), one.Columns.size());
    for (std::size_t k = 1; k <= 5; ++k) {
      EXPECT_EQ(many.Columns[k].Values, one.Columns[k].Values) << threads << " " << k;
      EXPECT_EQ(*many.Columns[k].Map, *one.Columns[k].Map) << threads << " " << k;
      EXPECT_EQ(many.Columns[k].Min, one.Columns[k].Min) << threads << " " << k;
      EXPECT_EQ(many.Columns[k].Max, one.Columns[k].Max) << threads << " " << k;
    }
    ExpectSameGrid(many.Correlations, one.Correlations, "correlations");
  }
}

// The chain over tables of |r|: the case of the description, a tie at both
// ends going to the front, and no correlation at all (each step puts the
// lowest unplaced position at the front).
TEST(MultivariateRanges, CorrelationChain) {
  Grid<double> a(3, 3, 0.0);
  a(1, 2) = a(2, 1) = 0.2;
  a(1, 3) = a(3, 1) = 0.9;
  a(2, 3) = a(3, 2) = 0.5;
  EXPECT_EQ(Multivariate::CorrelationChain(a, 3), (std::vector<Integer>{0, 1, 3, 2}));
  Grid<double> zero(5, 5, 0.0);
  EXPECT_EQ(Multivariate::CorrelationChain(zero, 5), (std::vector<Integer>{0, 5, 4, 3, 1, 2}));
  EXPECT_EQ(Multivariate::CorrelationChain(zero, 2), (std::vector<Integer>{0, 1, 2}));
}

// abs(cor(X, use = "pairwise.complete.obs")) decides the chain: for U, V, W
// the pair (V, W) leads (0.949), and U is nearer V (0.845) than W (0.742).
TEST(MultivariateRanges, ChainAndFeatureMapFromTheData) {
  auto d = TestDriver::DataSetFromText(kUVW);
  Multivariate::Ranges r;
  Multivariate::GetRanges(*d, {0, 1, 2, 3}, r);
  EXPECT_EQ(r.Perm, (std::vector<Integer>{0, 1, 2, 3}));
  std::vector<Integer> map{0};
  for (Integer i = 1; i <= 20; ++i) map.push_back((i - 1) % 3 + 1);
  EXPECT_EQ(r.ChernoffMap, map);
  EXPECT_EQ(r.ChernoffMap[20], 2);

  std::ostringstream s;
  for (int v = 1; v <= 25; ++v) s << (v > 1 ? "\t" : "") << "X" << v;
  s << "\n";
  for (int o = 1; o <= 4; ++o) {
    for (int v = 1; v <= 25; ++v) s << (v > 1 ? "\t" : "") << (o * o + v);
    s << "\n";
  }
  auto wide = TestDriver::DataSetFromText(s.str());
  std::vector<Integer> order{0};
  for (Integer v = 1; v <= 25; ++v) order.push_back(v);
  Multivariate::GetRanges(*wide, order, r);
  ASSERT_EQ(r.Cts, 25);
  for (Integer i = 1; i <= 20; ++i) EXPECT_EQ(r.ChernoffMap[static_cast<std::size_t>(i)], i);
}

// Ticking order is kept by name; clearing and re-ticking moves a variable
// to the end, and nothing ticked keeps Cts at 0.
TEST_F(MultivariateTest, TicksKeepTheirOrder) {
  Open("Height\tAge\tWeight\n1\t5\t2\n2\t3\t9\n4\t4\t1\n");
  Tick("Height");
  Tick("Age");
  Tick("Weight");
  EXPECT_EQ(window->Computed.R.VariableName, (std::vector<String>{"", "Height", "Age", "Weight"}));
  Tick("Age");
  Tick("Age");
  EXPECT_EQ(window->Computed.R.VariableName, (std::vector<String>{"", "Height", "Weight", "Age"}));
  EXPECT_EQ(window->Computed.R.VariableID, (std::vector<Integer>{0, 1, 3, 2}));
  for (const char* n : {"Height", "Weight", "Age"}) Tick(n);
  EXPECT_EQ(window->Computed.R.Cts, 0);
}

// Height made text: the list is rebuilt without it, Weight stays ticked and
// is found under its new continuous-variable number.
TEST_F(MultivariateTest, AReclassificationKeepsTheTickedNames) {
  Open("Height\tWeight\n1\t2\n2\t9\n4\t1\n");
  Tick("Height");
  Tick("Weight");
  ASSERT_EQ(window->Computed.R.Cts, 2);
  ASSERT_TRUE(data->EditCell(0, 0, "tall"));
  TestDriver::OpenWindow<Platform::TopWindow>("SummariseStatistics", data.get());
  window->BringToFront();
  ASSERT_EQ(window->SelectBox->RowCount(), 1);
  EXPECT_EQ(window->SelectBox->CellText(0, 0), "Weight");
  EXPECT_TRUE(window->SelectBox->CellChecked(0, 0));
  EXPECT_EQ(window->Computed.R.VariableName, (std::vector<String>{"", "Weight"}));
  EXPECT_EQ(window->Computed.R.VariableID, (std::vector<Integer>{0, data->ContinuousID("Weight")}));
  EXPECT_EQ(window->Computed.R.Cts, 1);
}

// A row dragged out of the list carries the variable's name as the row now
// shows it; the drag neither reorders the rows nor changes the ticks.
TEST_F(MultivariateTest, ARowDraggedOutCarriesTheVariableName) {
  Open("Height\tAge\tWeight\n1\t5\t2\n2\t3\t9\n4\t4\t1\n");
  Tick("Weight");
  Tick("Height");
  TestDriver::ClickListCell(*window->SelectBox, 1, 0);  // the press that starts the drag
  EXPECT_EQ(TestDriver::DragListRowOut(*window->SelectBox, 1), std::optional<String>("Age"));
  EXPECT_EQ(TestDriver::DragListRowOut(*window->SelectBox, 2), std::optional<String>("Weight"));
  EXPECT_EQ(TestDriver::ListCells(*window->SelectBox),
            (std::vector<std::vector<String>>{{"Height"}, {"Age"}, {"Weight"}}));
  EXPECT_EQ((std::vector<bool>{window->SelectBox->CellChecked(0, 0), window->SelectBox->CellChecked(1, 0),
                               window->SelectBox->CellChecked(2, 0)}),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(window->OrderNames, (std::vector<String>{"Weight", "Height"}));
  EXPECT_EQ(window->Computed.R.VariableName, (std::vector<String>{"", "Weight", "Height"}));
  // Height made text: the rows move up, and so do the names they carry.
  ASSERT_TRUE(data->EditCell(0, 0, "tall"));
  TestDriver::OpenWindow<Platform::TopWindow>("SummariseStatistics", data.get());
  window->BringToFront();
  EXPECT_EQ(TestDriver::DragListRowOut(*window->SelectBox, 0), std::optional<String>("Age"));
  EXPECT_EQ(TestDriver::DragListRowOut(*window->SelectBox, 1), std::optional<String>("Weight"));
  EXPECT_EQ(TestDriver::DragListRowOut(*window->SelectBox, 2), std::nullopt);
}

// An edit that empties a cell: activation recomputes, so the Star grid no
// longer draws that observation.
TEST_F(MultivariateTest, ActivationAfterAnEditRecomputes) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  ASSERT_EQ(UpperBound(window->Computed.R.P), 6);
  ASSERT_TRUE(data->EditCell(0, 1, ""));
  TestDriver::OpenWindow<Platform::TopWindow>("SummariseStatistics", data.get());
  window->BringToFront();
  EXPECT_EQ(window->Computed.R.P, (std::vector<Integer>{0, 2, 3, 4, 5, 6}));
  Tab("Star");
  Paint(window->StarCanvas);
  EXPECT_EQ(window->N[2], 5);
}

// On a large data set a tick shows at once and its result is computed
// beside the window: a second tick made meanwhile is kept as well, the first
// tick's computation gives way to it, and the matrix that follows is of
// both variables. A copy made before the result is in waits for it and
// copies the matrix of both.
TEST_F(MultivariateTest, ATickMadeWhileTheLastIsComputedIsKept) {
  const Integer n = MultivariatePlots::kComputedBesideFrom;
  OpenLarge();
  Tick("A");
  EXPECT_TRUE(window->SelectBox->CellChecked(RowOf("A"), 0));
  // The window is not held: the tick shows while the result is still the
  // one before it.
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(window->Computed.R.Cts, 0);
  Tick("B");
  EXPECT_TRUE(window->SelectBox->CellChecked(RowOf("A"), 0));
  EXPECT_TRUE(window->SelectBox->CellChecked(RowOf("B"), 0));
  EXPECT_EQ(window->Computed.R.Cts, 0);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(window->Computed.R.VariableName, (std::vector<String>{"", "A", "B"}));
  EXPECT_EQ(Texts(), (std::vector<String>{"A", "B"}));
  EXPECT_EQ(UpperBound(Plot().SObs), 2 * n);
  Platform::Background::WaitForAll();
  Paint(window->MatrixCanvas);
  EXPECT_EQ(Texts(), (std::vector<String>{"A", "B"}));
  EXPECT_EQ(UpperBound(Plot().SObs), 2 * n);
}

// On a large data set a click is answered before the data it asks for are
// copied: the copy is made a part at each turn of the event loop, with the
// pointer showing the window at work, and only then computed beside the
// window. A tab clicked meanwhile shows at once and is drawn from its own
// result when that comes, not from the last result drawn again on it. A
// cell edited between two parts of the copy is in the result.
TEST_F(MultivariateTest, ClicksAreAnsweredBeforeTheDataAreCopied) {
  const Integer n = MultivariatePlots::kComputedBesideFrom;
  OpenLarge();
  Tick("A");
  Tick("B");
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Platform::Background::Running(), 0);
  SettleBeside();
  EXPECT_FALSE(window->ShowsWorking());
  ASSERT_EQ(window->Computed.R.VariableName, (std::vector<String>{"", "A", "B"}));

  window->Plot->Clear();
  Tab("Star");
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Texts(), std::vector<String>{});
  EXPECT_EQ(Plot().SObs.size(), 1u);
  Tick("C");
  SettleBeside();
  EXPECT_EQ(window->Computed.Settings.Tab, MultivariatePlots::PlotTab::Star);
  EXPECT_EQ(window->N[2], n);
  EXPECT_EQ(Texts(), (std::vector<String>{"100000 observations: too many for a glyph each", "(at most 44100 here)"}));

  StarWindow::ObservationsCopiedAtOnce = 10000;
  Tick("C");
  Tick("C");
  TestDriver::Settle();
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(Platform::Background::Running(), 0);
  ASSERT_TRUE(data->EditCell(0, 2, "1000"));
  SettleBeside();
  StarWindow::ObservationsCopiedAtOnce = MultivariatePlots::ComputeInput::kCopyStep;
  EXPECT_EQ(window->Computed.R.Maxs, (std::vector<double>{0, 96, 88, 1000}));
}

// Holds the drawing of the matrix beside the window at its start until
// released (or a minute has gone), counting the drawings held and those
// given up.
struct HeldMatrixDrawing {
  std::atomic<int> started{0}, cancelled{0};
  std::atomic<bool> released{false};
  HeldMatrixDrawing() {
    StarWindow::AtMatrixDrawingStart = [this](const std::atomic<bool>& stop) {
      ++started;
      const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (!released.load() && !stop.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (stop.load()) ++cancelled;
    };
  }
  ~HeldMatrixDrawing() {
    released = true;
    Platform::Background::WaitForAll();
    StarWindow::AtMatrixDrawingStart = nullptr;
  }
  // Until a drawing has started (at most a minute).
  void AwaitStart(int count) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (started.load() < count && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

// The matrix of window's result drawn afresh on a plot of its own, as a
// paint draws it: equal to what the window shows, pixel for pixel, and to
// the window's point records.
void ExpectTheMatrixAsDrawnDirectly(StarWindow& window) {
  const Integer W = window.MatrixCanvas->Target().Width(), H = window.MatrixCanvas->Target().Height();
  FixedPlotTarget target(window.Plot->TargetCanvas->Width(), window.Plot->TargetCanvas->Height());
  PlotClass plot(target);
  plot.PointSize = window.Plot->PointSize;
  Platform::RasterImage picture;
  StarWindow::DrawMatrix(plot, picture, window.Computed, W, H, nullptr);
  StarWindow::RenderShapes(plot);
  const Platform::RasterImage& expected = window.Computed.Settings.Faster ? picture : plot.Buffer;
  const Platform::RasterImage shown = TestDriver::CanvasPicture(*window.MatrixCanvas);
  ASSERT_EQ(shown.Width(), expected.Width());
  ASSERT_EQ(shown.Height(), expected.Height());
  Integer differ = 0;
  for (Integer y = 0; y < shown.Height(); ++y)
    for (Integer x = 0; x < shown.Width(); ++x) differ += shown.PixelAt(x, y) == expected.PixelAt(x, y) ? 0 : 1;
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(plot.SX == window.Plot->SX && plot.SY == window.Plot->SY && plot.SObs == window.Plot->SObs);
}

// On a large data set the matrix is drawn beside the window as well: the
// turn that brings the result does not draw it, the window answers and
// shows itself at work meanwhile, and the picture then shown is the one a
// paint would draw, with every point recorded for clicks. A change made
// while it is drawn gives the drawing up for the new result's, and a window
// closed meanwhile ends it unseen.
TEST_F(MultivariateTest, ALargeMatrixIsDrawnBesideTheWindow) {
  const Integer n = MultivariatePlots::kComputedBesideFrom;
  OpenLarge();
  HeldMatrixDrawing held;
  Tick("A");
  Tick("B");
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (window->Computed.R.Cts != 2 && std::chrono::steady_clock::now() < until) {
    TestDriver::Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  held.AwaitStart(1);
  EXPECT_EQ(held.started.load(), 1);
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(UpperBound(Plot().SObs), 0);

  // Another variable ticked meanwhile: the drawing of two is given up.
  Tick("C");
  EXPECT_EQ(held.cancelled.load(), 1);
  held.released = true;
  SettleBeside();
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(held.started.load(), 2);
  EXPECT_EQ(Texts(), (std::vector<String>{"A", "B", "C"}));
  EXPECT_EQ(UpperBound(Plot().SObs), 6 * n);
  ExpectTheMatrixAsDrawnDirectly(*window);
  // A paint of the same picture again draws nothing anew.
  Paint(window->MatrixCanvas);
  EXPECT_EQ(held.started.load(), 2);
  ExpectTheMatrixAsDrawnDirectly(*window);

  TestDriver::MakeTicked(*window, "FastBox", true);
  SettleBeside();
  EXPECT_EQ(held.started.load(), 3);
  ExpectTheMatrixAsDrawnDirectly(*window);

  held.released = false;
  TestDriver::MakeTicked(*window, "FastBox", false);
  TestDriver::Settle();
  while (window->Computing() && held.started.load() < 4) {
    TestDriver::Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(window->Computing());
  window->Close();
  window = nullptr;
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
}

// The coefficients and shades of the Matrix tab: texts of
// sprintf("%+.2f", cor(...)) and shades trunc(255 * (1 - abs(r))), cells
// column by column.
TEST_F(MultivariateTest, MatrixCoefficientsAndShades) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  Pick("CorrelationMenu", "Pearson");
  EXPECT_TRUE(window->PlotlessBox->Visible());
  TestDriver::MakeTicked(*window, "PlotlessBox", true);
  Paint(window->MatrixCanvas);
  EXPECT_EQ(Texts(), (std::vector<String>{"U", "V", "W", "+0.84", "-0.74", "+0.84", "-0.95", "-0.74", "-0.95"}));
  std::vector<int> shades;
  for (const BoxShape* b : Shades()) {
    shades.push_back(b->FillColour.Red);
    EXPECT_EQ(b->FillOpacity, 100);
  }
  EXPECT_EQ(shades, (std::vector<int>{39, 65, 39, 12, 65, 12}));
  EXPECT_EQ(UpperBound(Plot().SX), 0);
  // Every shade here is dark: the coefficients are written in white on
  // them, the names in black on white.
  for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>())
    EXPECT_EQ(l->FillColour, l->Text.size() == 1 ? Platform::Rgb(0, 0, 0) : Platform::Rgb(255, 255, 255)) << l->Text;

  Pick("CorrelationMenu", "Spearman");
  Paint(window->MatrixCanvas);
  EXPECT_EQ(Texts(), (std::vector<String>{"U", "V", "W", "+0.83", "-0.71", "+0.83", "-0.94", "-0.71", "-0.94"}));
  shades.clear();
  for (const BoxShape* b : Shades()) shades.push_back(b->FillColour.Red);
  EXPECT_EQ(shades, (std::vector<int>{43, 72, 43, 14, 72, 14}));

  // Hidden, the box stays ticked: only the names remain.
  Pick("CorrelationMenu", "None");
  EXPECT_FALSE(window->PlotlessBox->Visible());
  Paint(window->MatrixCanvas);
  EXPECT_EQ(Texts(), (std::vector<String>{"U", "V", "W"}));
  EXPECT_TRUE(Shades().empty());
}

// Points stay visible on the shade of a strong correlation: on every
// cell the contrast ratio of the points' colour to the shade, by relative
// luminance, is at least 3 to 1, the least a mark needs to be told from
// its ground. Here r = 0.999, which the coefficients alone still shade
// near black.
TEST_F(MultivariateTest, MatrixPointsContrastWithTheirShade) {
  Open("X\tY\n1\t1\n2\t2.1\n3\t2.9\n4\t4\n5\t5\n");
  Tick("X");
  Tick("Y");
  Pick("CorrelationMenu", "Pearson");
  Paint(window->MatrixCanvas);
  auto luminance = [](const Platform::Rgb& c) {
    auto linear = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.Red) + 0.7152 * linear(c.Green) + 0.0722 * linear(c.Blue);
  };
  auto ratio = [&](const Platform::Rgb& a, const Platform::Rgb& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  const std::vector<const Platform::BoxShape*> shades = Shades();
  ASSERT_EQ(shades.size(), 2u);
  const std::vector<const Platform::EllipseShape*> points = Shapes<Platform::EllipseShape>();
  ASSERT_EQ(points.size(), 10u);
  for (const Platform::BoxShape* shade : shades)
    for (const Platform::EllipseShape* p : points) EXPECT_GE(ratio(shade->FillColour, p->FillColour), 3.0);
  // The shade still says how strong the correlation is.
  EXPECT_LT(shades[0]->FillColour.Red, 160);

  // With the coefficients alone the shade runs to black as before.
  TestDriver::MakeTicked(*window, "PlotlessBox", true);
  Paint(window->MatrixCanvas);
  ASSERT_EQ(Shades().size(), 2u);
  EXPECT_EQ(Shades()[0]->FillColour.Red, 0);
}

// Spearman on tied values uses average ranks: cor(rank(x), 1:5) = 0.7071.
// A cell whose row variable is constant over its pairs has no coefficient:
// "*", no shade, and its points stand mid-cell.
TEST_F(MultivariateTest, MatrixTiesAndUndefinedCoefficients) {
  Open("X\tY\n1\t1\n1\t2\n1\t3\n1\t4\n2\t5\n");
  Tick("X");
  Tick("Y");
  Pick("CorrelationMenu", "Spearman");
  TestDriver::MakeTicked(*window, "PlotlessBox", true);
  Paint(window->MatrixCanvas);
  EXPECT_EQ(Texts(), (std::vector<String>{"X", "Y", "+0.71", "+0.71"}));
  ASSERT_EQ(Shades().size(), 2u);
  EXPECT_EQ(Shades()[0]->FillColour.Red, 74);

  // V is constant (5) over the pairs it has with U, though not over its range.
  Open("V\tW\tU\n5\t1\t1\n5\t2\t2\n5\t3\t3\n7\t4\t\n");
  Tick("V");
  Tick("W");
  Tick("U");
  ASSERT_EQ(window->Computed.R.Cts, 3);
  Pick("CorrelationMenu", "Pearson");
  TestDriver::MakeTicked(*window, "PlotlessBox", true);
  Paint(window->MatrixCanvas);
  EXPECT_EQ(Texts(), (std::vector<String>{"V", "W", "U", "+0.77", "*", "+0.77", "+1.00", "*", "+1.00"}));
  EXPECT_EQ(Shades().size(), 4u);
  TestDriver::MakeTicked(*window, "PlotlessBox", false);
  Paint(window->MatrixCanvas);
  // Column 3 (U), row 1 (V): every point at the row's centre, y = 4 + 0.5 * 144.
  std::vector<Integer> ys;
  for (Integer k = 1; k <= UpperBound(Plot().SObs); ++k) ys.push_back(Plot().SY[static_cast<std::size_t>(k)]);
  ASSERT_EQ(ys.size(), 20u);
  EXPECT_EQ(std::vector<Integer>(ys.begin() + 14, ys.begin() + 17), (std::vector<Integer>{76, 76, 76}));
}

// Four variables on 440 x 440: cells of 108 from x0 = 4; the frame of cell
// (1, 2) is at (9.4, 117.4), 97.2 across, and its points span 14.8 to 101.2
// and 122.8 to 209.2. Both modes record one point per pair drawn.
TEST_F(MultivariateTest, MatrixLayoutAndRecordedPoints) {
  Open("A\tB\tC\tD\n1\t4\t2\t9\n2\t3\t5\t1\n3\t1\t4\t7\n");
  for (const char* n : {"A", "B", "C", "D"}) Tick(n);
  Paint(window->MatrixCanvas);
  std::vector<const BoxShape*> frames;
  for (const BoxShape* b : Shapes<BoxShape>())
    if (b->FillOpacity == 0) frames.push_back(b);
  ASSERT_EQ(frames.size(), 12u);
  EXPECT_NEAR(frames[0]->X - frames[0]->Width / 2, 9.4, 1e-9);
  EXPECT_NEAR(frames[0]->Y - frames[0]->Height / 2, 117.4, 1e-9);
  EXPECT_NEAR(frames[0]->Width, 97.2, 1e-9);
  EXPECT_EQ(frames[0]->BorderColour, Platform::Rgb(200, 200, 200));
  ASSERT_EQ(UpperBound(Plot().SX), 36);
  // Cell (1, 2): A = 1, 2, 3 across and B = 4, 3, 1 up.
  EXPECT_EQ(Plot().SX[1], 15);
  EXPECT_EQ(Plot().SY[1], 123);
  EXPECT_EQ(Plot().SX[3], 101);
  EXPECT_EQ(Plot().SY[3], 209);

  TestDriver::MakeTicked(*window, "FastBox", true);
  Paint(window->MatrixCanvas);
  Paint(window->MatrixCanvas);
  EXPECT_EQ(UpperBound(Plot().SX), 36);
  EXPECT_EQ(window->MatrixPicture.Width(), 440);
  EXPECT_EQ(Plot().SX[1], 15);
  // Copy takes the raster picture even with Shift held.
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  std::optional<Platform::RasterImage> copied = Platform::ClipboardImage();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->Width(), 440);
  EXPECT_EQ(copied->PixelAt(15, 123), window->MatrixPicture.PixelAt(15, 123));
  // Save writes the same picture.
  const String path = ::testing::TempDir() + "multivariate_matrix_save.png";
  std::remove(path.c_str());
  TestDriver::AnswerNextFileDialog(path);
  window->RunMenuHandler("FileSave");
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  String bytes;
  EXPECT_TRUE(Platform::ReadWholeText(path, bytes));
  EXPECT_GT(bytes.size(), 100u);
  std::remove(path.c_str());
}

// "Faster" paints each point as an opaque disc of radius PointSize centred
// on the point, in its observation's colour, as a filled ellipse drawn there
// alone would be. Three variables of 0, 1, 2 on 440 x 440: cells of 144
// from 4, frames at 4 + (i - 0.95) 144, points at 4 + (i - 0.9) 144 + 57.6 v
// across and 4 + (k - 0.1) 144 - 57.6 v down.
TEST_F(MultivariateTest, RasterMatrixDiscs) {
  Open("A\tB\tC\tG\n0\t2\t1\tp\n1\t0\t2\tq\n2\t1\t0\tr\n");
  data->SetColourVariable(data->VariableID("G"));
  for (const char* n : {"A", "B", "C"}) Tick(n);
  TestDriver::MakeTicked(*window, "FastBox", true);
  const double values[3][3] = {{0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
  for (Integer size : {3, 6}) {
    window->Plot->PointSize = size;
    Paint(window->MatrixCanvas);
    ASSERT_EQ(UpperBound(Plot().SX), 18);
    const double s = static_cast<double>(size);
    Platform::RasterImage expected(440, 440);
    {
      Platform::Surface g = expected.OpenSurface();
      for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
          if (i == k) continue;
          g.SetColour({200, 200, 200});
          g.OutlineBox(4 + (i + 0.05) * 144, 4 + (k + 0.05) * 144, 0.9 * 144, 0.9 * 144);
          for (int obs = 0; obs < 3; ++obs) {
            const double x = 4 + (i + 0.1) * 144 + 57.6 * values[obs][i];
            const double y = 4 + (k + 0.9) * 144 - 57.6 * values[obs][k];
            g.SetColour(data->ObservationColour(obs + 1));
            g.FillEllipse(x - s, y - s, 2 * s, 2 * s);
          }
        }
    }
    for (Integer p = 1; p <= 18; ++p) {
      const Integer cx = Plot().SX[static_cast<std::size_t>(p)], cy = Plot().SY[static_cast<std::size_t>(p)];
      EXPECT_EQ(window->MatrixPicture.PixelAt(cx, cy), data->ObservationColour(Plot().SObs[static_cast<std::size_t>(p)]))
          << p;
      // Pixel by pixel the edges may differ by the shading of an eighth of a
      // pixel; the ink of the whole disc is the same.
      int worst = 0;
      double ink = 0, expectedInk = 0;
      for (Integer y = cy - size - 2; y <= cy + size + 2; ++y)
        for (Integer x = cx - size - 2; x <= cx + size + 2; ++x) {
          const Platform::Rgb a = window->MatrixPicture.PixelAt(x, y), b = expected.PixelAt(x, y);
          worst = std::max({worst, std::abs(a.Red - b.Red), std::abs(a.Green - b.Green), std::abs(a.Blue - b.Blue)});
          ink += 3 * 255 - a.Red - a.Green - a.Blue;
          expectedInk += 3 * 255 - b.Red - b.Green - b.Blue;
        }
      EXPECT_LE(worst, 64) << size << " " << p;
      EXPECT_NEAR(ink, expectedInk, 0.02 * expectedInk) << size << " " << p;
    }
  }
}

// The matrix paints the pairs its last computation gathered: an edit the
// window was not told of (the third observation's C from 4 to 9) changes no
// paint, the notice of it changes the next. B lacks the fourth observation,
// so its cells pair fewer observations than the others.
TEST_F(MultivariateTest, MatrixPaintsItsLastResultNotTheData) {
  struct Case {
    const char* correlation;
    bool faster, coefficients;
  };
  const Case cases[] = {{"None", false, false}, {"Pearson", false, false}, {"Spearman", true, false},
                        {"None", true, false}, {"Pearson", false, true}};
  auto same = [](const Platform::RasterImage& a, const Platform::RasterImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (Integer y = 0; y < a.Height(); ++y)
      for (Integer x = 0; x < a.Width(); ++x)
        if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) return false;
    return true;
  };
  Open("A\tB\tC\n1\t4\t2\n2\t3\t5\n3\t1\t4\n4\t\t6\n5\t2\t1\n");
  for (const char* n : {"A", "B", "C"}) Tick(n);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.correlation << (c.faster ? " faster" : "")
                                    << (c.coefficients ? " numbers" : ""));
    Pick("CorrelationMenu", c.correlation);
    TestDriver::MakeTicked(*window, "FastBox", c.faster);
    if (c.correlation != String("None")) TestDriver::MakeTicked(*window, "PlotlessBox", c.coefficients);
    const Platform::RasterImage drawn = TestDriver::CanvasPicture(*window->MatrixCanvas);
    const std::vector<Integer> sx = Plot().SX, sy = Plot().SY, obs = Plot().SObs;
    // Observation 4 pairs A with C only: 4 + 5 + 4 + 4 + 5 + 4 points.
    if (!c.coefficients) {
      EXPECT_EQ(UpperBound(sx), 26);
    }
    ASSERT_TRUE(data->EditCell(2, 2, "9"));
    EXPECT_TRUE(same(TestDriver::CanvasPicture(*window->MatrixCanvas), drawn)) << "a paint read the data set";
    EXPECT_EQ(Plot().SX, sx);
    EXPECT_EQ(Plot().SY, sy);
    EXPECT_EQ(Plot().SObs, obs);
    data->UpdateChildren();
    EXPECT_FALSE(same(TestDriver::CanvasPicture(*window->MatrixCanvas), drawn)) << "the notice changed nothing";
    ASSERT_TRUE(data->EditCell(2, 2, "4"));
    data->UpdateChildren();
  }
}

// After the Star tab drew, a matrix click still selects only the observation
// under the pointer.
TEST_F(MultivariateTest, MatrixClickSelectsTheObservationClicked) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  Tab("Star");
  Paint(window->StarCanvas);
  Tab("Matrix");
  Paint(window->MatrixCanvas);
  const Integer x = Plot().SX[2], y = Plot().SY[2], obs = Plot().SObs[2];
  TestDriver::ClickCanvas(*window->MatrixCanvas, static_cast<double>(x + 2), static_cast<double>(y - 2));
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{obs - 1});
  TestDriver::ClickCanvas(*window->MatrixCanvas, static_cast<double>(x + 3), static_cast<double>(y + 3));
  EXPECT_TRUE(window->Source().SelectedRows.empty());
}

// The grid layouts of the description: ties keep fewer columns.
TEST(Glyphs, GridLayouts) {
  struct Case {
    double W, H;
    Integer n;
    Integer Columns, Rows, Star, Profile;
  };
  for (const Case& c : std::vector<Case>{{420, 420, 1, 1, 1, 210, 168},
                                         {420, 420, 2, 1, 2, 105, 84},
                                         {420, 420, 10, 3, 4, 52, 42},
                                         {600, 300, 12, 5, 3, 50, 40},
                                         {420, 420, 0, 1, 0, 0, 0}}) {
    const Glyphs::Grid star = Glyphs::LayOut(c.W, c.H, c.n, 0.5), profile = Glyphs::LayOut(c.W, c.H, c.n, 0.4);
    EXPECT_EQ(star.Columns, c.Columns) << c.n;
    EXPECT_EQ(star.Rows, c.Rows) << c.n;
    EXPECT_EQ(star.E, c.Star) << c.n;
    EXPECT_EQ(profile.E, c.Profile) << c.n;
  }
}

// The most glyphs a rectangle has room for, each at least a pixel in
// half-size, found by trying every count up to the one whose cells are
// 1 / factor pixels: on a long, low rectangle the layout picks other
// columns than those, and fewer fit.
TEST(Glyphs, MostGlyphsThatCoverAPixel) {
  struct Case {
    double W, H, Factor;
    Integer Most;
  };
  for (const Case& c : std::vector<Case>{{420, 420, 0.5, 44100},
                                         {420, 420, 0.4, 28224},
                                         {600, 300, 0.5, 45000},
                                         {581, 100, 0.5, 14259},
                                         {3, 3, 0.5, 1},
                                         {1, 420, 0.5, 0}}) {
    EXPECT_EQ(Glyphs::MostGlyphs(c.W, c.H, c.Factor), c.Most) << c.W << " x " << c.H << " at " << c.Factor;
  }
}

// Clicks on a 3 x 3 grid of the 420-pixel rectangle at (10, 10): edges belong
// to the first and last columns and rows; outside is not handled; the
// blank part of the last row hits nothing.
TEST(Glyphs, ClickMapping) {
  FixedPlotTarget target(440, 440);
  PlotClass plot(target);
  plot.Clear();
  plot.Left = 10;
  plot.Top = 10;
  plot.Right = 430;
  plot.Bottom = 430;
  Glyphs::Grid grid{3, 3, 8, 70};
  struct Case {
    double X, Y;
    Integer K;
  };
  for (const Case& c : std::vector<Case>{{10, 10, 1},
                                         {430, 10, 3},
                                         {149.9, 150, 4},
                                         {150, 150, 5},
                                         {10, 430, 7},
                                         {430, 430, 0},
                                         {9, 100, -1},
                                         {100, 431, -1}})
    EXPECT_EQ(Glyphs::GlyphAt(plot, grid, c.X, c.Y), c.K) << c.X << ", " << c.Y;
}

// Observation 1 of U, V, W (U and V at their minimum, W at its maximum) in a
// 2 x 3 grid: centre (115, 80), e = 70; rays to (122, 80), (111, 86) and
// (79, 19) in the chain order U, V, W. As profiles (e = 56) the bars stand at
// 59, 115 and 171 with tops 124, 124 and 24. A click on a box selects its
// row too: the unticked X, selected, leaves every ray in grey.
TEST_F(MultivariateTest, StarAndProfileGlyphs) {
  Open("U\tV\tW\tX\n4.1\t1.2\t9.0\t1\n5.0\t1.9\t7.5\t2\n6.2\t2.2\t8.1\t3\n5.5\t2.8\t6.0\t4\n"
       "7.3\t3.1\t5.2\t5\n6.8\t2.5\t6.6\t6\n");
  for (const char* n : {"U", "V", "W"}) Tick(n);
  TestDriver::ClickListCell(*window->SelectBox, RowOf("X"), 0);
  Tab("Star");
  Paint(window->StarCanvas);
  EXPECT_EQ(window->N, (std::array<Integer, 3>{2, 3, 6}));
  std::vector<const SegmentShape*> s = Shapes<SegmentShape>();
  ASSERT_GE(s.size(), 6u);
  const double ends[3][2] = {{122, 80}, {111, 86}, {79, 19}};
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->X, 115);
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->Y, 80);
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->X2, ends[v][0]);
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->Y2, ends[v][1]);
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->BorderColour, Platform::Rgb(153, 153, 153));
  }
  // The outline closes through the three ends, in black.
  EXPECT_EQ(s[3]->X, 122);
  EXPECT_EQ(s[5]->X2, 122);
  EXPECT_EQ(s[5]->BorderColour, Platform::Rgb(0, 0, 0));

  // With W selected in the list its ray is drawn in the observation colour, 2 wide.
  TestDriver::ClickListCell(*window->SelectBox, 2, 0);
  Paint(window->StarCanvas);
  s = Shapes<SegmentShape>();
  EXPECT_EQ(s[2]->BorderColour, Platform::Rgb(0, 0, 0));
  EXPECT_EQ(s[2]->BorderWidth, 2);
  EXPECT_EQ(s[0]->BorderWidth, 1);

  Pick("ShapeMenu", "Profile");
  Paint(window->StarCanvas);
  s = Shapes<SegmentShape>();
  const double bars[3][2] = {{59, 124}, {115, 124}, {171, 24}};
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->X, bars[v][0]);
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->Y, 135);
    EXPECT_EQ(s[static_cast<std::size_t>(v)]->Y2, bars[v][1]);
  }
  // Outline: bottom-left corner, the tops, bottom-right corner.
  EXPECT_EQ(s[3]->X, 59);
  EXPECT_EQ(s[3]->Y, 136);
  EXPECT_EQ(s[6]->X2, 171);
  EXPECT_EQ(s[6]->Y2, 136);
}

// A click selects the observation of its cell and the redrawn grid frames
// it one pixel inside its square; the empty last cell does nothing.
TEST_F(MultivariateTest, StarClickSelectsAndFrames) {
  Open("A\tB\tC\n1\t2\t3\n2\t1\t5\n3\t3\t4\n4\t5\t1\n5\t4\t2\n");
  for (const char* n : {"A", "B", "C"}) Tick(n);
  Tab("Star");
  Paint(window->StarCanvas);
  ASSERT_EQ(window->N, (std::array<Integer, 3>{2, 3, 5}));
  TestDriver::ClickCanvas(*window->StarCanvas, 430, 150);
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{3});
  Paint(window->StarCanvas);
  std::vector<const BoxShape*> frames;
  for (const BoxShape* b : Shapes<BoxShape>())
    if (b->FillOpacity == 0) frames.push_back(b);
  ASSERT_EQ(frames.size(), 1u);
  // Glyph 4: centre (325, 220), e = 70.
  EXPECT_EQ(frames[0]->X - frames[0]->Width / 2, 256);
  EXPECT_EQ(frames[0]->Y - frames[0]->Height / 2, 151);
  EXPECT_EQ(frames[0]->Width, 138);
  EXPECT_EQ(frames[0]->BorderColour, Platform::Rgb(153, 153, 153));
  TestDriver::ClickCanvas(*window->StarCanvas, 400, 400);
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{3});
}

// Fewer than three usable variables draw no grid and record none: a click
// then reaches no element of the shorter P.
TEST_F(MultivariateTest, NoGridNoGlyphs) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  Tab("Star");
  Paint(window->StarCanvas);
  Tick("W");
  Paint(window->StarCanvas);
  EXPECT_EQ(window->N[2], 0);
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  TestDriver::ClickCanvas(*window->StarCanvas, 430, 430);
  EXPECT_TRUE(window->Source().SelectedRows.empty());
}

TEST(Faces, ShiftPoly) {
  std::vector<double> p{7, 1, 2, -3, 4};
  Faces::ShiftPoly(10, 20, p);
  EXPECT_EQ(p, (std::vector<double>{7, 11, 18, 7, 16}));
  std::vector<double> empty{5};
  Faces::ShiftPoly(10, 20, empty);
  EXPECT_EQ(empty, std::vector<double>{5});
}

class FaceDrawing : public ::testing::Test {
 protected:
  FaceDrawing() : target(440, 440), plot(target) {}
  void Draw(double v) {
    plot.Clear();
    plot.Top = 10;
    plot.Bottom = 430;
    std::vector<Integer> map{0};
    for (Integer i = 1; i <= 20; ++i) map.push_back((i - 1) % 3 + 1);
    Faces::DrawFace(plot, map, 220, 220, 100, {0, v, v, v});
  }
  template <class T>
  std::vector<const T*> Shapes() {
    std::vector<const T*> out;
    for (const auto& s : *plot.Vectors)
      if (const T* t = s->template As<T>()) out.push_back(t);
    return out;
  }
  // The mouth's one-pixel arc segments.
  std::vector<const SegmentShape*> Arc() {
    std::vector<const SegmentShape*> out;
    for (const SegmentShape* s : Shapes<SegmentShape>())
      if (s->X2 - s->X == 1 && s->Y > 220) out.push_back(s);
    return out;
  }
  FixedPlotTarget target;
  PlotClass plot;
};

// Every value 0.5 at size 100: W = 58, H = 70, ears of radius 10.85 at
// 68.85, 284 outline points, a straight mouth of half-length 31 at -34.475.
TEST_F(FaceDrawing, MiddleValues) {
  Draw(0.5);
  std::vector<const Platform::EllipseShape*> ovals = Shapes<Platform::EllipseShape>();
  ASSERT_EQ(ovals.size(), 4u);  // two ears, two pupils
  EXPECT_NEAR(ovals[0]->Width / 2, 10.85, 1e-12);
  EXPECT_NEAR(ovals[0]->X - 0.85 - 220, 68.85, 1e-12);
  EXPECT_NEAR(ovals[0]->Y - 0.85, 220, 1e-12);
  EXPECT_NEAR(ovals[1]->X - 0.85 - 220, -68.85, 1e-12);
  std::vector<const Platform::PathShape*> fill = Shapes<Platform::PathShape>();
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_EQ(fill[0]->Pieces.size(), 283u);
  EXPECT_EQ(fill[0]->FillColour, Platform::Rgb(255, 255, 255));
  EXPECT_FLOAT_EQ(fill[0]->Pieces[0].Y1, 150);  // the top, H = 70 above the centre
  EXPECT_FLOAT_EQ(fill[0]->Pieces[0].X1, 220);
  std::vector<const SegmentShape*> mouth;
  for (const SegmentShape* s : Shapes<SegmentShape>())
    if (s->Y == 220 + 34.475 && s->Y2 == s->Y) mouth.push_back(s);
  ASSERT_EQ(mouth.size(), 1u);
  EXPECT_EQ(mouth[0]->X, 189);
  EXPECT_EQ(mouth[0]->X2, 251);
  // The pupils (p = 0) sit on the eye centres, mirrored.
  EXPECT_NEAR((ovals[2]->X - 1 - 220) + (ovals[3]->X - 1 - 220), 0, 1e-9);
  EXPECT_EQ(plot.CurrentColour, Platform::Rgb(0, 0, 0));
}

// All 0: H = 60 and a frown (F8 = -4, L = 4: 8 segments, ends lower than
// the middle); all 1: H = 80 and a smile of L = 20.
TEST_F(FaceDrawing, FrownAndSmile) {
  Draw(0);
  EXPECT_FLOAT_EQ(Shapes<Platform::PathShape>()[0]->Pieces[0].Y1, 160);
  std::vector<const SegmentShape*> arc = Arc();
  ASSERT_EQ(arc.size(), 8u);
  EXPECT_EQ(arc.front()->X, 216);
  EXPECT_GT(arc.front()->Y, arc[3]->Y2);
  Draw(1);
  EXPECT_FLOAT_EQ(Shapes<Platform::PathShape>()[0]->Pieces[0].Y1, 140);
  arc = Arc();
  ASSERT_EQ(arc.size(), 40u);
  EXPECT_EQ(arc.front()->X, 200);
  EXPECT_LT(arc.front()->Y, arc[19]->Y2);
}

// The features window stands beside the plot window, not over its list and
// faces, wholly on the screen where there is room; its names show whole;
// and it shows only with the faces, on the Star tab.
TEST_F(MultivariateTest, FeaturesWindowStandsBesideThePlotUncutAndOnlyWithTheFaces) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  // At its smallest, at the left edge, the window leaves room on its right.
  window->SetSize(480, 410);
  window->MoveTo(0, 40);
  TestDriver::Settle();
  Tab("Star");
  Pick("ShapeMenu", "Face");
  ASSERT_TRUE(window->ChernoffMapWindow);
  ChernoffControlWindow& features = *window->ChernoffMapWindow;
  ASSERT_TRUE(features.IsVisible());
  TestDriver::Settle();
  const Platform::PixelRect own = features.Frame(), plot = window->Frame();
  const Platform::PixelRect screen = Platform::MainScreen().Available;
  const bool apart = own.Left >= plot.Left + plot.Width || own.Left + own.Width <= plot.Left ||
                     own.Top >= plot.Top + plot.Height || own.Top + own.Height <= plot.Top;
  EXPECT_TRUE(apart) << own.Left << "," << own.Top << " " << own.Width << "x" << own.Height << " over " << plot.Left
                     << "," << plot.Top << " " << plot.Width << "x" << plot.Height << " on " << screen.Left << ","
                     << screen.Top << " " << screen.Width << "x" << screen.Height;
  const bool room = plot.Left - screen.Left >= own.Width + 8 ||
                    screen.Left + screen.Width - (plot.Left + plot.Width) >= own.Width + 8;
  ASSERT_TRUE(room);
  EXPECT_GE(own.Left, screen.Left);
  EXPECT_LE(own.Left + own.Width, screen.Left + screen.Width);
  EXPECT_EQ(TextFit::CutTexts(*features.MapBox), std::vector<String>{});

  Tab("Matrix");
  EXPECT_FALSE(features.IsVisible());
  Tab("Star");
  EXPECT_TRUE(features.IsVisible());
  Pick("ShapeMenu", "Star");
  Tab("Scatter");
  Tab("Star");
  EXPECT_FALSE(features.IsVisible());
}

// "Face" shows the features window; a feature given another variable there
// shows after Update; another shape hides the window.
TEST_F(MultivariateTest, FacesAndTheFeaturesWindow) {
  ChernoffControlWindow* shown = ShowFaces(kUVW);
  ASSERT_NE(shown, nullptr);
  ChernoffControlWindow& features = *shown;
  EXPECT_TRUE(features.IsVisible());
  EXPECT_EQ(features.Title(), "Chernoff Features");
  ASSERT_EQ(features.MapBox->RowCount(), 20);
  EXPECT_EQ(features.MapBox->CellText(0, 0), "Face width");
  EXPECT_EQ(features.MapBox->CellText(19, 0), "Nose width");
  EXPECT_EQ(features.MapBox->CellText(0, 1), "U");
  EXPECT_EQ(features.MapBox->CellText(11, 1), "W");
  ASSERT_EQ(features.VariableMenu->RowCount(), 3);
  Paint(window->StarCanvas);
  // Observation 1 has U = V = 0: face width F1 = 0.2 puts the ear points
  // W = 0.5 * 1.2 * 0.8 * 70 from the centre, at the ear angle of F2 = 0.35.
  const double theta = (2 * 0.35 - 1) * 3.14159265358979 * 0.25;
  auto earDistance = [this, theta] {
    const Platform::EllipseShape* ear = Shapes<Platform::EllipseShape>()[0];
    return (ear->X - 0.85 - 115) / std::cos(theta) - ear->Width / 2;
  };
  EXPECT_NEAR(earDistance(), 0.5 * 1.2 * 0.8 * 70, 1e-9);
  TestDriver::ClickListCell(*features.MapBox, 0, 0);
  ASSERT_TRUE(TestDriver::PickPopUpRow(features, "VariableMenu", "W"));
  EXPECT_EQ(features.MapBox->CellText(0, 1), "W");
  EXPECT_EQ(window->Computed.R.ChernoffMap[1], 3);
  TestDriver::PressButton(features, "UpdateButton");
  Paint(window->StarCanvas);
  // W = 1 there: F1 = 0.7.
  EXPECT_NEAR(earDistance(), 0.5 * 1.7 * 0.8 * 70, 1e-9);
  Pick("ShapeMenu", "Star");
  EXPECT_FALSE(features.IsVisible());
  // It closes with its star window.
  std::shared_ptr<ChernoffControlWindow> kept = window->ChernoffMapWindow;
  window->Close();
  window = nullptr;
  TestDriver::Settle();
  EXPECT_TRUE(kept->IsClosed());
  EXPECT_EQ(kept->StarPlot, nullptr);
}

// The features window stays above its own plot window only: a window of
// another data set opened later comes in front of it, as the slice windows
// of the front data set do not.
TEST_F(MultivariateTest, TheFeaturesWindowStaysAboveOnlyItsPlotWindow) {
  ChernoffControlWindow* shown = ShowFaces(kUVW);
  ASSERT_NE(shown, nullptr);
  ChernoffControlWindow& features = *shown;
  auto other = TestDriver::DataSetFromText("t,y\n1,2\n2,4\n3,3\n");
  Platform::TopWindow& time = TestDriver::OpenWindow<Platform::TopWindow>("VisualiseTimePlot", other.get());
  EXPECT_EQ(Platform::Windows::Front(), &time);
  EXPECT_TRUE(features.IsVisible());
  EXPECT_FALSE(features.StaysAbove(time));
  EXPECT_TRUE(features.StaysAbove(*window));
  // Shown again after another shape, still only above its own window.
  Pick("ShapeMenu", "Star");
  Pick("ShapeMenu", "Face");
  EXPECT_FALSE(features.StaysAbove(time));
  EXPECT_TRUE(features.StaysAbove(*window));
  time.Close();
  // Its own data set is the front one again before the other goes.
  window->BringToFront();
}

// Keys set the point size and recompute.
TEST_F(MultivariateTest, PointSizeKeys) {
  Open(kUVW);
  EXPECT_TRUE(TestDriver::PressKey(*window, "7"));
  EXPECT_EQ(Plot().PointSize, 7);
  window->Plot->PointSize = 12;
  EXPECT_TRUE(TestDriver::PressKey(*window, "+"));
  EXPECT_EQ(Plot().PointSize, 12);
  window->Plot->PointSize = 0;
  EXPECT_TRUE(TestDriver::PressKey(*window, "-"));
  EXPECT_EQ(Plot().PointSize, 0);
  EXPECT_FALSE(TestDriver::PressKey(*window, "q"));
}

// Nothing ticked, one variable, no complete observation: every tab paints
// an empty plot.
TEST_F(MultivariateTest, DegenerateDataDrawEmptyPlots) {
  Open("U\tV\tE\n1\t2\t\n2\t1\t\n\t\t5\n");
  auto paintAll = [this] {
    for (const char* tab : {"Matrix", "Scatter", "Star", "Chi", "Curve"}) {
      Tab(tab);
      for (PlotCanvas* c : {window->MatrixCanvas, window->VectorCanvas, window->StarCanvas, window->ChiSquareCanvas,
                            window->CurveCanvas})
        Paint(c);
      EXPECT_TRUE(Shades().empty());
      EXPECT_TRUE(Shapes<SegmentShape>().empty());
      EXPECT_EQ(UpperBound(Plot().SX), 0);
    }
  };
  paintAll();
  Tick("U");
  paintAll();
  Tick("E");
  Tick("V");
  EXPECT_EQ(UpperBound(window->Computed.R.P), 0);
  paintAll();
  EXPECT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
}

// Observations written as the window's three columns A, B, C.
String ThreeColumns(int n) {
  std::ostringstream s;
  s << "A\tB\tC\n";
  for (int i = 0; i < n; ++i) s << (i % 97) << "\t" << (i % 89) << "\t" << (i % 83) << "\n";
  return s.str();
}

// Every drawing takes every observation (how fast at 10^6 is measured in
// the benchmarks).
TEST_F(MultivariateTest, EveryDrawingTakesEachObservation) {
  constexpr Integer n = 3000;
  Open(ThreeColumns(n));
  TestDriver::MakeTicked(*window, "FastBox", true);
  for (const char* name : {"A", "B", "C"}) Tick(name);
  EXPECT_EQ(UpperBound(window->Computed.R.P), n);
  EXPECT_EQ(window->Computed.R.Maxs, (std::vector<double>{0, 96, 88, 82}));
  // The raster matrix records the points of its six cells.
  Paint(window->MatrixCanvas);
  EXPECT_EQ(UpperBound(Plot().SObs), 6 * n);
  Tab("Scatter");
  Paint(window->VectorCanvas);
  EXPECT_EQ(UpperBound(Plot().SObs), n);
  Tab("Star");
  Paint(window->StarCanvas);
  EXPECT_EQ(window->N[2], n);
  // The chi-square plot records a point for each.
  Tab("Chi");
  Paint(window->ChiSquareCanvas);
  EXPECT_EQ(UpperBound(Plot().SObs), n);
  // Parallel coordinates: the three axes, then two pieces a line.
  Tab("Curve");
  Paint(window->CurveCanvas);
  EXPECT_EQ(Shapes<SegmentShape>().size(), static_cast<std::size_t>(2 * n + 3));
  Pick("CurveMenu", "Andrews");
  Paint(window->CurveCanvas);
  EXPECT_EQ(Shapes<Platform::PathShape>().size(), static_cast<std::size_t>(n));
}

// Parallel coordinates on a long heading keep room for their lines: the
// names take at most half the plot's width, a longer one cut about an
// ellipsis to it, and every name lies on the canvas clear of the lines.
TEST_F(MultivariateTest, ParallelCoordinatesKeepRoomBesideALongName) {
  const String visits = "Number of hospital visits during the twelve months before enrolment and after it";
  const String shortNames = "Systolic blood pressure (mmHg)";
  Open(shortNames + "\t" + visits + "\tW\n120\t1\t60\n140\t3\t80\n131\t2\t70\n");
  for (const String& name : {shortNames, visits, String("W")}) Tick(name);
  Tab("Curve");
  Paint(window->CurveCanvas);
  const double width = Plot().SurfaceWidth();
  ASSERT_GT(width, 0);
  EXPECT_GE(Plot().Width(), (width - 20) / 2 - 10);
  std::vector<String> names;
  for (const LabelShape* label : Shapes<LabelShape>()) {
    const TextBounds b = BoundsOf(*label);
    names.push_back(label->Text);
    EXPECT_GE(b.Left, 0) << label->Text;
    EXPECT_LE(b.Right, Plot().Left) << label->Text;
  }
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], shortNames);
  EXPECT_TRUE(names[1].starts_with("Number of") && names[1].find("\xE2\x80\xA6") != String::npos) << names[1];
  EXPECT_EQ(names[2], "W");
  // The lines run across the plot, right of the names.
  for (const SegmentShape* line : Shapes<SegmentShape>()) EXPECT_GE(std::min(line->X, line->X2), Plot().Left - 1);
}

// So many observations that the Star grid's cells shrink below two pixels:
// the grid holds them all and no glyph is drawn; the plot says why, and how
// many glyphs it has room for (a 420-pixel square: 210 x 210 stars, 168 x
// 168 profiles).
TEST_F(MultivariateTest, StarCellsTooSmallForAGlyphDrawNone) {
  Open(ThreeColumns(50000));
  for (const char* name : {"A", "B", "C"}) Tick(name);
  Tab("Star");
  Paint(window->StarCanvas);
  ASSERT_EQ(Plot().Width(), 420);
  ASSERT_EQ(Plot().Height(), 420);
  EXPECT_EQ(window->N[2], 50000);
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  EXPECT_EQ(Texts(), (std::vector<String>{"50000 observations: too many for a glyph each", "(at most 44100 here)"}));
  // Both lines are read whole inside the plot, one under the other.
  const std::vector<const LabelShape*> lines = Shapes<LabelShape>();
  ASSERT_EQ(lines.size(), 2u);
  for (const LabelShape* l : lines) {
    const TextBounds b = BoundsOf(*l);
    EXPECT_GE(b.Left, Plot().Left) << l->Text;
    EXPECT_LE(b.Right, Plot().Right) << l->Text;
    EXPECT_GE(b.Top, Plot().Top) << l->Text;
  }
  EXPECT_GE(BoundsOf(*lines[1]).Top, BoundsOf(*lines[0]).Bottom);
  Pick("ShapeMenu", "Profile");
  Paint(window->StarCanvas);
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  EXPECT_EQ(Texts(), (std::vector<String>{"50000 observations: too many for a glyph each", "(at most 28224 here)"}));
}

// More points than the matrix draws disc by disc: each cell's dots become one
// image, which looks as the discs drawn in turn would, filled or as the
// plot's outlined symbols, and every point is still recorded where it is
// drawn.
TEST_F(MultivariateTest, ManyPointsDrawEachCellAsOneImageOfItsDiscs) {
  constexpr Integer n = 21000;
  std::ostringstream text;
  text << "A\tB\tC\tG\n";
  for (Integer i = 0; i < n; ++i) text << i % 97 << "\t" << i * 7 % 89 << "\t" << i * 13 % 83 << "\t" << "pqr"[i % 3] << "\n";
  Open(text.str());
  data->SetColourVariable(data->VariableID("G"));
  for (const char* name : {"A", "B", "C"}) Tick(name);
  auto value = [](Integer variable, Integer i) {
    return static_cast<double>(variable == 1 ? i % 97 : variable == 2 ? i * 7 % 89 : i * 13 % 83) /
           (variable == 1 ? 96 : variable == 2 ? 88 : 82);
  };
  // Cells of 144 from 4 on 440 x 440, column by column.
  const std::pair<Integer, Integer> cells[] = {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}};
  const double s = static_cast<double>(window->Plot->PointSize);
  // Through the plot the discs are translucent and a pixel right of and
  // below their points (symbols 0.85 of a pixel, with an opaque outline);
  // in the raster picture opaque and on them.
  for (const auto& [faster, symbols] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
    TestDriver::MakeTicked(*window, "FastBox", faster);
    window->Plot->Symbols = symbols;
    window->MatrixCanvas->Redraw();  // the symbols are no setting: the test sets them
    const Platform::RasterImage picture = TestDriver::CanvasPicture(*window->MatrixCanvas);
    if (!faster) {
      EXPECT_EQ(Shapes<Platform::ImageShape>().size(), 6u);
      EXPECT_TRUE(Shapes<Platform::EllipseShape>().empty());
    }
    ASSERT_EQ(UpperBound(Plot().SObs), 6 * n);
    Platform::VectorDrawing discs(440, 440);
    for (std::size_t c = 0; c < 6; ++c) {
      const auto [i, k] = cells[c];
      for (Integer l = 1; l <= n; ++l) {
        const double x = 4 + (static_cast<double>(i) - 0.9) * 144 + 115.2 * value(i, l - 1);
        const double y = 4 + (static_cast<double>(k) - 0.1) * 144 - 115.2 * value(k, l - 1);
        const std::size_t record = c * static_cast<std::size_t>(n) + static_cast<std::size_t>(l);
        ASSERT_EQ(Plot().SObs[record], l) << c;
        ASSERT_EQ(Plot().SX[record], std::llround(x)) << c << " " << l;
        ASSERT_EQ(Plot().SY[record], std::llround(y)) << c << " " << l;
        auto disc = std::make_unique<Platform::EllipseShape>();
        const double shift = faster ? 0 : symbols ? 0.85 : 1;
        disc->X = x + shift;
        disc->Y = y + shift;
        disc->Width = disc->Height = 2 * s;
        disc->FillColour = data->ObservationColour(l);
        disc->FillOpacity = faster ? 100 : 80;
        if (symbols) disc->BorderColour = disc->FillColour;
        discs.Append(std::move(disc));
      }
    }
    Platform::RasterImage expected(440, 440);
    {
      Platform::Surface g = expected.OpenSurface();
      g.SetColour({255, 255, 255});
      g.Clear();
      g.DrawVector(discs, 0, 0);
    }
    // Inside each cell's frame.
    double differ = 0, ink = 0, expectedInk = 0, pixels = 0;
    for (const auto& [i, k] : cells)
      for (Integer y = 4 + (k - 1) * 144 + 10; y < 4 + k * 144 - 10; ++y)
        for (Integer x = 4 + (i - 1) * 144 + 10; x < 4 + i * 144 - 10; ++x) {
          const Platform::Rgb a = picture.PixelAt(x, y), b = expected.PixelAt(x, y);
          differ += std::abs(a.Red - b.Red) + std::abs(a.Green - b.Green) + std::abs(a.Blue - b.Blue);
          ink += 3 * 255 - a.Red - a.Green - a.Blue;
          expectedInk += 3 * 255 - b.Red - b.Green - b.Blue;
          ++pixels;
        }
    EXPECT_LE(differ / (3 * pixels), 2.0) << faster << symbols;
    EXPECT_NEAR(ink, expectedInk, 0.02 * expectedInk) << faster << symbols;
  }
}

// Four headings with units, a few observations of each.
String LongHeadings() {
  String text = "Income per head (USD)\tSavings ratio (%)\tPop under 15 (%)\tIncome growth (%)\n";
  for (int i = 1; i <= 12; ++i)
    text += std::to_string(150 + (i * 433) % 2900) + "\t" + std::to_string(3 + (i * 7) % 13) + "\t" +
            std::to_string(20 + (i * 5) % 27) + "\t" + std::to_string(1 + (i * 3) % 6) + ".5\n";
  return text;
}
const std::vector<String> kLongNames{"Income per head (USD)", "Savings ratio (%)", "Pop under 15 (%)",
                                     "Income growth (%)"};

// The window's sizes the long headings are drawn at: as it opens, at its
// smallest, and wide and low.
const std::pair<Integer, Integer> kSizes[] = {{0, 0}, {532, 410}, {1100, 420}};

// The texts of the labels read in turn, each joined to the last by a space.
String Joined(const std::vector<String>& texts) {
  String all;
  for (const String& t : texts) all += (all.empty() ? "" : " ") + t;
  return all;
}

// Whether the lines read in turn are the names in turn, each whole or left
// out.
bool WholeOrLeftOut(const std::vector<String>& lines, const std::vector<String>& names) {
  const String all = Joined(lines);
  std::size_t at = 0;
  for (const String& name : names) {
    if (all.compare(at, name.size(), name) != 0) continue;
    at += name.size();
    if (at < all.size() && all[at] == ' ') ++at;
  }
  return at == all.size();
}

// Whether box lies within the rectangle from (left, top), width by height.
bool Within(const TextBox& box, double left, double top, double width, double height) {
  return box.Left >= left && box.Top >= top && box.Right <= left + width && box.Bottom <= top + height;
}

// The names on the matrix's diagonal show whole, each within its cell's
// rectangle (0.9 of the cell each way, where the other cells frame their
// points), drawn through the plot or painted straight into the picture.
TEST_F(MultivariateTest, LongNamesOnTheMatrixDiagonalShowWholeInTheirCells) {
  Open(LongHeadings());
  for (const String& n : kLongNames) Tick(n);
  for (const auto& [width, height] : kSizes) {
    if (width > 0) window->SetSize(width, height);
    TestDriver::Settle();
    for (const bool faster : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (faster ? " faster" : ""));
      TestDriver::MakeTicked(*window, "FastBox", faster);
      Paint(window->MatrixCanvas);
      const Integer W = window->MatrixCanvas->Target().Width(), H = window->MatrixCanvas->Target().Height();
      const double cw = std::floor(static_cast<double>(W - 6) / 4), ch = std::floor(static_cast<double>(H - 6) / 4);
      const double x0 = std::trunc((static_cast<double>(W) - 4 * cw) / 2);
      const double y0 = std::trunc((static_cast<double>(H) - 4 * ch) / 2);
      const auto left = [&](Integer k) { return x0 + (static_cast<double>(k) - 0.95) * cw; };
      const auto top = [&](Integer k) { return y0 + (static_cast<double>(k) - 0.95) * ch; };
      if (!faster) {
        std::vector<String> lines;
        Integer cell = 1;
        for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) {
          const TextBox box = PlotClass::LabelBox(*l);
          while (cell <= 4 && !Within(box, left(cell), top(cell), 0.9 * cw, 0.9 * ch)) ++cell;
          EXPECT_LE(cell, 4) << l->Text << " outside its cell";
          lines.push_back(l->Text);
        }
        EXPECT_EQ(Joined(lines), Joined(kLongNames));
        continue;
      }
      // Painted: nothing but white between the cells' rectangles.
      const Platform::RasterImage picture = TestDriver::CanvasPicture(*window->MatrixCanvas);
      Integer inked = 0;
      for (Integer y = 0; y < picture.Height(); ++y)
        for (Integer x = 0; x < picture.Width(); ++x) {
          bool inCell = false;
          for (Integer i = 1; i <= 4 && !inCell; ++i)
            for (Integer k = 1; k <= 4 && !inCell; ++k)
              inCell = static_cast<double>(x) >= left(i) - 1 && static_cast<double>(x) <= left(i) + 0.9 * cw + 1 &&
                       static_cast<double>(y) >= top(k) - 1 && static_cast<double>(y) <= top(k) + 0.9 * ch + 1;
          if (!inCell && picture.PixelAt(x, y) != Platform::Rgb(255, 255, 255)) ++inked;
        }
      EXPECT_EQ(inked, 0);
    }
  }
}

// The names at the ends of the Scatter tab's spokes show whole on its
// canvas and cover one another nowhere, at every turn of the spokes; so do
// those of its inset, which leaves out a name that has no room to show
// whole there.
TEST_F(MultivariateTest, LongNamesOnTheScatterTabShowWholeAndApart) {
  Open(LongHeadings());
  for (const String& n : kLongNames) Tick(n);
  Tab("Scatter");
  for (const auto& [width, height] : kSizes) {
    if (width > 0) window->SetSize(width, height);
    TestDriver::Settle();
    for (const double turn : {0.0, 0.4, 1.3}) {
      window->Rotate = turn;
      for (PlotCanvas* canvas : {window->VectorCanvas, window->ScatterCanvas}) {
        SCOPED_TRACE(std::to_string(width) + " " + std::to_string(turn) +
                     (canvas == window->VectorCanvas ? "" : " inset"));
        Paint(canvas);
        const double W = canvas->Width(), H = canvas->Height();
        std::vector<TextBox> boxes;
        std::vector<String> lines;
        for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) {
          const TextBox box = PlotClass::LabelBox(*l);
          EXPECT_TRUE(Within(box, 0, 0, W, H)) << l->Text << " " << box.Left << ".." << box.Right << " of " << W;
          for (const TextBox& other : boxes) EXPECT_FALSE(box.Overlaps(other)) << l->Text;
          boxes.push_back(box);
          lines.push_back(l->Text);
        }
        if (canvas == window->VectorCanvas) EXPECT_EQ(Joined(lines), Joined(kLongNames));
        else EXPECT_TRUE(WholeOrLeftOut(lines, kLongNames)) << Joined(lines);
      }
    }
  }
}

// Six long headings, a few observations of each.
String LongerHeadings() {
  String text =
      "Gross national income per head (USD)\tHousehold savings ratio (%)\tPopulation under 15 (%)\t"
      "Income growth per year (%)\tLife expectancy at birth (years)\tUrban population share (%)\n";
  for (int i = 1; i <= 12; ++i)
    text += std::to_string(150 + (i * 433) % 2900) + "\t" + std::to_string(3 + (i * 7) % 13) + "\t" +
            std::to_string(20 + (i * 5) % 27) + "\t" + std::to_string(1 + (i * 3) % 6) + ".5\t" +
            std::to_string(50 + (i * 11) % 31) + "\t" + std::to_string(10 + (i * 13) % 80) + "\n";
  return text;
}

// Whether the segment passes through the box: any of many points along it
// inside.
bool SegmentThrough(const Platform::SegmentShape& s, const TextBox& b) {
  constexpr int kSteps = 2000;
  for (int k = 0; k <= kSteps; ++k) {
    const double t = static_cast<double>(k) / kSteps;
    const double x = s.X + t * (s.X2 - s.X), y = s.Y + t * (s.Y2 - s.Y);
    if (x > b.Left && x < b.Right && y > b.Top && y < b.Bottom) return true;
  }
  return false;
}

// Long names at the ends of the Scatter tab's spokes lie over no spoke, at
// every turn, and the spokes are as long at every turn; every name shows.
// Only six such names on the smallest window have no room at every turn:
// there too none lies over a spoke.
TEST_F(MultivariateTest, LongNamesOnTheScatterTabLieOverNoSpokeAtAnyTurn) {
  const std::vector<String> longer{"Gross national income per head (USD)", "Household savings ratio (%)",
                                   "Population under 15 (%)",           "Income growth per year (%)",
                                   "Life expectancy at birth (years)",  "Urban population share (%)"};
  for (const auto& [text, names] : {std::pair{LongHeadings(), kLongNames}, {LongerHeadings(), longer}}) {
    const std::size_t count = names.size();
    Open(text);
    for (const String& n : names) Tick(n);
    Tab("Scatter");
    for (const auto& [width, height] : kSizes) {
      if (width > 0) window->SetSize(width, height);
      TestDriver::Settle();
      double length = -1;
      for (const double turn : {0.0, 0.3, 0.8, 1.3, 1.9, 2.6, 3.3, 4.1, 4.9, 5.7}) {
        SCOPED_TRACE(std::to_string(count) + " names, " + std::to_string(width) + " wide, turn " +
                     std::to_string(turn));
        window->Rotate = turn;
        Paint(window->VectorCanvas);
        const std::vector<const Platform::SegmentShape*> spokes = Shapes<Platform::SegmentShape>();
        ASSERT_EQ(spokes.size(), count);
        const bool everyTurn = count < 6 || width != 532;
        for (const Platform::SegmentShape* s : spokes) {
          const double l = std::hypot(s->X2 - s->X, s->Y2 - s->Y);
          if (length < 0) length = l;
          if (everyTurn) {
            EXPECT_NEAR(l, length, 1e-9);
          }
        }
        Integer lines = 0;
        for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) {
          ++lines;
          const TextBox box = PlotClass::LabelBox(*l);
          for (const Platform::SegmentShape* s : spokes)
            EXPECT_FALSE(SegmentThrough(*s, box)) << l->Text << " over the spoke to " << s->X2 << ", " << s->Y2;
        }
        if (everyTurn) {
          EXPECT_GE(lines, static_cast<Integer>(count));
        }
      }
    }
    window->Close();
    TestDriver::Settle();
  }
}

// The names beside the parallel axes show whole on the canvas, whichever
// tab was drawn before.
TEST_F(MultivariateTest, LongNamesBesideTheParallelAxesShowWhole) {
  Open(LongHeadings());
  for (const String& n : kLongNames) Tick(n);
  Paint(window->MatrixCanvas);
  Tab("Curve");
  Paint(window->CurveCanvas);
  std::vector<String> names;
  for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) {
    const TextBox box = PlotClass::LabelBox(*l);
    EXPECT_TRUE(Within(box, 0, 0, window->CurveCanvas->Width(), window->CurveCanvas->Height()))
        << l->Text << " " << box.Left << ".." << box.Right;
    names.push_back(l->Text);
  }
  EXPECT_EQ(names, kLongNames);
}

}  // namespace
