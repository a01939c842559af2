// Plot windows compute when a control or the data change, and a repaint only
// draws what was computed: painting again leaves the result as it was, a
// change of a control or of the data makes a new one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/datawindow.h"
#include "data/workers.h"
#include "plots/barwindow.h"
#include "plots/categoricalplots.h"
#include "plots/circularwindow.h"
#include "plots/factorwindow.h"
#include "plots/logisticplot.h"
#include "plots/scatterwindow.h"
#include "plots/twosamplewindow.h"
#include "plots/univariatewindow.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace computeonce_test {

class ComputeOnceTest : public GuiTest {};

const char* kData = "x\ty\tg\n1\t2\ta\n2\t4.5\ta\n3\t5\tb\n4\t8.5\tb\n5\t9\ta\n6\t13\tb\n7\t13.5\ta\n";

TEST_F(ComputeOnceTest, TheTwoSamplePlotsDrawTheirLastResult) {
  auto data = TestDriver::DataSetFromText(kData);
  auto& w = TestDriver::OpenWindow<QQWindow>("VisualiseQuantilePlot", data.get());
  ASSERT_TRUE(w.Result.Chosen);
  const double* samples = w.Result.X.data();
  for (const char* tab : {"Q-Q", "Histogram", "Density", "Rank"}) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "PlotPanel", tab));
    for (PlotCanvas* c : {w.Matrix, w.HistogramCanvas, w.DensityCanvas, w.RankCanvas}) TestDriver::CanvasPicture(*c);
  }
  EXPECT_EQ(w.Result.X.data(), samples) << "a repaint computed the result again";
  // A new variable is a new result.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "y"));
  ASSERT_TRUE(w.Result.Chosen);
  EXPECT_DOUBLE_EQ(w.Result.X[1], 2);
  // So is a change of the data.
  ASSERT_TRUE(data->EditCell(0, 1, "1"));
  data->UpdateChildren();
  EXPECT_DOUBLE_EQ(w.Result.X[1], 1);
}

TEST_F(ComputeOnceTest, TheScatterPlotComputesOnlyWhenSomethingChanged) {
  auto data = TestDriver::DataSetFromText(kData);
  auto& w = TestDriver::OpenWindow<ScatterWindow>("VisualiseScatterplot", data.get());
  TestDriver::CanvasPicture(*w.ScatterCanvas);
  ASSERT_GT(w.Computed->X.size(), 1u);
  const double* pairs = w.Computed->X.data();
  TestDriver::CanvasPicture(*w.ScatterCanvas);
  TestDriver::CanvasPicture(*w.ScatterCanvas);
  EXPECT_EQ(w.Computed->X.data(), pairs) << "a repaint computed the result again";
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "XTransformMenu", "Ln"));
  TestDriver::CanvasPicture(*w.ScatterCanvas);
  EXPECT_NEAR(w.Computed->Xmax, std::log(7.0), 1.0) << "the new transform was not computed";
  EXPECT_NE(w.ComputedFor.XTransform, AxisTransform::None);
}

// The windows whose paints lay a computed result on the canvas: painting
// again keeps the result; a control, and a change of the data, make a new one.
TEST_F(ComputeOnceTest, CircularAndLogisticPlotsDrawTheirLastResult) {
  auto data = TestDriver::DataSetFromText(kData);
  {
    auto& w = TestDriver::OpenWindow<CircularWindow>("VisualiseCircularPlot", data.get());
    TestDriver::TypeInto(w, "ModulusField", "24");
    ASSERT_TRUE(w.LastResult().Drawable);
    const double* angles = w.LastResult().Angle.data();
    for (const char* show : {"None", "Direction", "Density", "Histogram"}) {
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", show));
      angles = w.LastResult().Angle.data();
      TestDriver::CanvasPicture(*w.Canvas);
      TestDriver::CanvasPicture(*w.Canvas);
      EXPECT_EQ(w.LastResult().Angle.data(), angles) << show << ": a repaint computed the result again";
    }
    EXPECT_EQ(w.LastResult().RoseBins, 6);
    ASSERT_TRUE(data->EditCell(0, 0, "12"));
    data->UpdateChildren();
    EXPECT_NE(w.LastResult().Angle.data(), angles);
    EXPECT_DOUBLE_EQ(w.LastResult().Angle[1], std::acos(-1.0));  // 12 of 24: half a turn
    w.Close();
  }
  auto& w = TestDriver::OpenWindow<LogisticPlot>("VisualiseLogisticPlot", data.get());
  ASSERT_TRUE(w.LastResult().Drawable);
  ASSERT_EQ(w.LastResult().Lines.size(), 1u);
  const LogisticPlotResult::Line* lines = w.LastResult().Lines.data();
  const double b1 = lines->Fit.B1;
  TestDriver::CanvasPicture(*w.LogisticCanvas);
  TestDriver::CanvasPicture(*w.LogisticCanvas);
  EXPECT_EQ(w.LastResult().Lines.data(), lines) << "a repaint computed the result again";
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "XVariableMenu", "y"));
  ASSERT_EQ(w.LastResult().Lines.size(), 1u);
  EXPECT_NE(w.LastResult().Lines[0].Fit.B1, b1);
  TestDriver::PressButton(w, "CIBox");
  EXPECT_TRUE(w.LastResult().Bands);
}

// The bars' numbers come from the data set and the settings alone: level
// counts, and under a categorical colouring the (level, colour) cells met;
// an observation without a colour level counts in its bar but in no cell.
TEST(CategoricalCompute, CountsAndColourCellsWithoutAWindow) {
  auto data = TestDriver::DataSetFromText("X\tC\na\tp\nb\tp\na\tq\na\t\nb\tp\n");
  CategoricalSettings s;
  s.Variable = "X";
  CategoricalResult r = CategoricalPlots::Compute(*data, s);
  ASSERT_EQ(r.Levels, 2);
  EXPECT_EQ(r.Names[1], "a");
  EXPECT_EQ(r.Counts.Count, (std::vector<double>{0, 3, 2}));
  EXPECT_EQ(r.Counts.Total, 5);
  EXPECT_EQ(r.StackShown, std::optional<bool>(false));
  data->SetColourVariable(data->VariableID("C"));
  r = CategoricalPlots::Compute(*data, s);
  EXPECT_EQ(r.StackShown, std::optional<bool>(true));
  EXPECT_EQ(r.Table.Total, 4);
  ASSERT_EQ(r.Table.Rows[1].size(), 2u);  // a: with p once, with q once
  EXPECT_EQ(r.Table.Rows[1][0].Count + r.Table.Rows[1][1].Count, 2);
  ASSERT_EQ(r.Table.Rows[2].size(), 1u);  // b: with p twice
  EXPECT_EQ(r.Table.Rows[2][0].Count, 2);
  EXPECT_EQ(r.Table.RowTotal, (std::vector<double>{0, 2, 2}));
  // Split by C: the grid's cells, its totals and the fullest cell.
  s.Split = "C";
  r = CategoricalPlots::Compute(*data, s);
  EXPECT_EQ(r.SplitLevels, 2);
  EXPECT_EQ(r.MostInCell, 2);
  EXPECT_EQ(r.ColumnTotal, (std::vector<double>{0, 2, 2}));
}

// Shared out over cores in parts, the bars count every observation once:
// each level's count, each (level, colour) cell and each cell of the area
// grid split by S, all and by colour, are those counted here from the rows,
// whatever the parts; an empty cell counts in no bar or no cell, and an
// observation with no colour level in its bar and its grid cell but in no
// coloured cell.
TEST(CategoricalCompute, CountedInPartsEveryObservationCountsOnce) {
  const char* levels[] = {"a", "b", "c", ""};
  const char* colours[] = {"p", "q", ""};
  const char* splits[] = {"u", "v", ""};
  using Key = std::array<Integer, 3>;
  String text = "X\tC\tS\n";
  std::map<Key, Integer> colourCells, gridCells, colouredGridCells;
  std::vector<double> bars(4, 0.0);
  for (int i = 0; i < 97; ++i) {
    // Levels, colours and splits first met in the order of their codes.
    const int x = i % 4, c = (i + i / 4) % 3, g = (i / 2 + i / 5) % 3;
    text += String(levels[x]) + "\t" + colours[c] + "\t" + splits[g] + "\n";
    if (x == 3) continue;
    bars[static_cast<std::size_t>(x + 1)] += 1;
    if (c < 2) ++colourCells[{x + 1, c + 1, 1}];
    if (g < 2) ++gridCells[{g + 1, x + 1, 1}];
    if (g < 2 && c < 2) ++colouredGridCells[{g + 1, x + 1, c + 1}];
  }
  auto data = TestDriver::DataSetFromText(text);
  data->SetColourVariable(data->VariableID("C"));
  auto counted = [](const std::vector<LevelTally::Cell>& cells) {
    std::map<Key, Integer> got;
    for (const LevelTally::Cell& cell : cells) got[{cell.A, cell.B, cell.C}] += cell.Count;
    return got;
  };
  struct Case {
    Integer perPart;
    int threads;
  };
  for (const Case& k : {Case{CategoricalPlots::kObservationsPerPart, 0}, Case{5, 4}, Case{1, 7}}) {
    SCOPED_TRACE("observations per part " + std::to_string(k.perPart));
    CategoricalPlots::ObservationsPerPart = k.perPart;
    Workers::SetThreadCount(k.threads);
    CategoricalSettings s;
    s.Variable = "X";
    const CategoricalResult bar = CategoricalPlots::Compute(*data, s);
    s.Split = "S";
    const CategoricalResult grid = CategoricalPlots::Compute(*data, s);
    data->SetColourVariable(0);
    const CategoricalResult plain = CategoricalPlots::Compute(*data, s);
    data->SetColourVariable(data->VariableID("C"));
    CategoricalPlots::ObservationsPerPart = CategoricalPlots::kObservationsPerPart;
    Workers::SetThreadCount(0);
    ASSERT_EQ(bar.Levels, 3);
    EXPECT_EQ(bar.Counts.Count, bars);
    EXPECT_EQ(bar.Counts.Coloured, (std::vector<Integer>{0, Integer(bars[1]), Integer(bars[2]), Integer(bars[3])}));
    std::vector<LevelTally::Cell> table;
    for (Integer a = 1; a <= 3; ++a)
      for (const LevelTally::Cell& cell : bar.Table.Rows[static_cast<std::size_t>(a)]) {
        EXPECT_EQ(cell.A, a);
        table.push_back(cell);
      }
    EXPECT_EQ(counted(table), colourCells);
    ASSERT_EQ(grid.SplitLevels, 2);
    EXPECT_EQ(counted(grid.Cells), gridCells);
    EXPECT_EQ(counted(grid.ColouredCells), colouredGridCells);
    EXPECT_EQ(counted(plain.Cells), gridCells);
    EXPECT_TRUE(plain.ColouredCells.empty());
    // In increasing (A, B, C) order, as the area plot lays them out.
    auto ordered = [](const LevelTally::Cell& p, const LevelTally::Cell& q) {
      return Key{p.A, p.B, p.C} < Key{q.A, q.B, q.C};
    };
    EXPECT_TRUE(std::is_sorted(grid.ColouredCells.begin(), grid.ColouredCells.end(), ordered));
    EXPECT_TRUE(std::is_sorted(grid.Cells.begin(), grid.Cells.end(), ordered));
  }
}

// The jittered points drift from one repaint to the next, but the drift is
// the window's own: painting the dots of the Univariate, Factor and Circular
// plots, twice each, writes no record into the data set.
TEST_F(ComputeOnceTest, JitteredPointsDriftWithoutWritingTheDataSet) {
  auto data = TestDriver::DataSetFromText(kData);
  {
    auto& w = TestDriver::OpenWindow<PolygonWindow>("VisualisePolygonPlot", data.get());
    ASSERT_TRUE(TestDriver::ClickTab(w, "PlotPanel", "Dot"));
    TestDriver::CanvasPicture(*w.DotCanvas);
    TestDriver::CanvasPicture(*w.DotCanvas);
    EXPECT_GT(w.DotCanvas->Plot->Vectors->ShapeCount(), 0u);
    w.Close();
  }
  {
    auto& w = TestDriver::OpenWindow<EffectsWindow>("VisualiseEffectsPlot", data.get());
    ASSERT_TRUE(TestDriver::ClickTab(w, "PlotPanel", "Effects"));
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "g"));
    TestDriver::CanvasPicture(*w.EffectsPlot);
    TestDriver::CanvasPicture(*w.EffectsPlot);
    w.Close();
  }
  auto& w = TestDriver::OpenWindow<CircularWindow>("VisualiseCircularPlot", data.get());
  TestDriver::TypeInto(w, "ModulusField", "24");
  ASSERT_TRUE(w.LastResult().Drawable);
  TestDriver::CanvasPicture(*w.Canvas);
  TestDriver::CanvasPicture(*w.Canvas);
  EXPECT_TRUE(data->Observation.empty()) << "a paint made the data set's records";
}

}  // namespace
