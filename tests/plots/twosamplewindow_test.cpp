// The Two-Sample Plots window driven as a user drives it. What it draws is
// read back from the plot's recorded shapes and mapped back to data
// coordinates; quantiles, ranks, critical values and densities are R's
// (quantile type 6, ks.test, density), committed as numbers.
#include "plots/twosamplewindow.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <thread>

#include "../analysis/analysis_support.h"
#include "plots/heldpicture.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/numtext.h"
#include "platform/random.h"
#include "platform/vectorpicture.h"
#include "numerics/axes.h"
#include "plot/graphs.h"
#include "plots/plotshapes.h"
#include "plots/twosampleplots.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace twosamplewindow_test {

using Platform::BoxShape;
using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::PathShape;
using Platform::SegmentShape;

// Values V of two groups: `a` under level "a", `b` under "b" (a first, so
// that it is level 1 when it has more values).
String TwoGroups(const std::vector<double>& a, const std::vector<double>& b) {
  std::ostringstream s;
  s << "V\tG\n";
  for (double v : a) s << v << "\ta\n";
  for (double v : b) s << v << "\tb\n";
  return s.str();
}

std::vector<double> Range(double from, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

class KeepSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "Keep"; }
  bool IncludeCase(const String& value) const override { return value != "out"; }
};

class TwoSampleTest : public WindowTest<QQWindow> {
 protected:
  void Open(const String& text) { OpenWindowOn(text, "VisualiseQuantilePlot"); }
  void Show(const String& tab) { ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", tab)); }
  void Paint(PlotCanvas* canvas) { TestDriver::CanvasPicture(*canvas); }
  const PlotClass& Plot() { return *window->Plot; }
  double DataX(double px) { return Plot().Xmin + (px - Plot().Left) / Plot().Xscale(); }
  double DataY(double py) { return Plot().Ymin + (Plot().Bottom - py) / Plot().Yscale(); }
  template <class T>
  std::vector<const T*> Shapes() {
    std::vector<const T*> out;
    for (const auto& s : *Plot().Vectors) {
      if (const T* t = s->template As<T>()) out.push_back(t);
    }
    return out;
  }
  // Whether a black line joins the two data points (either way round).
  bool HasLine(double x1, double y1, double x2, double y2, double tolerance = 1e-9) {
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (!s->BorderColour || *s->BorderColour != Platform::Rgb(0, 0, 0)) continue;
      const double a = DataX(s->X), b = DataY(s->Y), c = DataX(s->X2), d = DataY(s->Y2);
      auto near = [tolerance](double u, double v) { return std::fabs(u - v) < tolerance; };
      if (near(a, x1) && near(b, y1) && near(c, x2) && near(d, y2)) return true;
      if (near(a, x2) && near(b, y2) && near(c, x1) && near(d, y1)) return true;
    }
    return false;
  }
  std::vector<const BoxShape*> Bars() {
    std::vector<const BoxShape*> out;
    for (const BoxShape* b : Shapes<BoxShape>()) {
      if (b->FillOpacity == 80) out.push_back(b);
    }
    return out;
  }
};

TEST_F(TwoSampleTest, OpensWithItsMenusOnTheFirstTwoLevels) {
  Open("V\tG\tW\n1\ta\t2\n2\tb\t3\n3\ta\t4\n4\tc\t5\n5\ta\t6\n6\tb\t7\n");
  EXPECT_EQ(window->Title(), "Two-Sample Plots");
  EXPECT_EQ(window->PlotPanel->TabCount(), 5);
  EXPECT_EQ(window->PlotPanel->TabCaption(4), "Quennet");
  EXPECT_EQ(window->VariableMenu->Text(), "V");
  EXPECT_EQ(window->GroupMenu->Text(), "G");
  EXPECT_EQ(window->XMenu->Text(), "a");
  EXPECT_EQ(window->YMenu->Text(), "b");
  EXPECT_EQ(window->XMenu->RowCount(), 3);
  EXPECT_EQ(window->SmirnovMenu->Text(), "0.05");
  EXPECT_EQ(window->KernelMenu->Text(), "Gaussian");
  EXPECT_EQ(window->ShapeMenu->Text(), "Circle");
  EXPECT_EQ(window->BinSlider, -1);
  EXPECT_EQ(window->Bandwidth, 10);
  EXPECT_EQ(window->Matrix->Width(), 440);
  for (const char* item : {"FileClose", "EditCopy", "FileSave", "EditSwapAxes"}) {
    EXPECT_TRUE(TestDriver::MenuItemEnabled(item)) << item;
  }
  // Swap Axes exchanges the two levels.
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_EQ(window->XMenu->Text(), "b");
  EXPECT_EQ(window->YMenu->Text(), "a");
}

// Every row of the option menus and every tab's caption is read into what
// it names, once; a text the window's menus do not have is refused.
TEST_F(TwoSampleTest, ReadsEveryOptionRowAndRefusesOthers) {
  Open("V\tG\n1\ta\n2\tb\n");
  std::set<TwoSampleTab> tabs;
  for (Integer i = 0; i < window->PlotPanel->TabCount(); ++i)
    tabs.insert(TwoSamplePlots::TabFromText(window->PlotPanel->TabCaption(i)));
  EXPECT_EQ(tabs.size(), 5u);
  EXPECT_EQ(TwoSamplePlots::TabFromText("q-q"), TwoSampleTab::QQ);
  const Platform::ChoiceMenu& smirnov = *window->SmirnovMenu;
  ASSERT_EQ(smirnov.RowCount(), 4);
  EXPECT_EQ(TwoSamplePlots::SmirnovFromText(smirnov.RowText(0)), std::nullopt);
  for (Integer i = 1; i < smirnov.RowCount(); ++i)
    EXPECT_EQ(TwoSamplePlots::SmirnovFromText(smirnov.RowText(i)), Platform::TextToNumber(smirnov.RowText(i)));
  ASSERT_EQ(window->KernelMenu->RowCount(), 7);
  std::set<DensityKernel> kernels;
  for (Integer i = 0; i < window->KernelMenu->RowCount(); ++i) {
    const String row = window->KernelMenu->RowText(i);
    kernels.insert(DensityKernels::FromText(row));
    EXPECT_EQ(DensityKernels::Name(DensityKernels::FromText(row)), row);
  }
  EXPECT_EQ(kernels.size(), 7u);
  EXPECT_FALSE(TwoSamplePlots::SquaresFromText(window->ShapeMenu->RowText(0)));
  EXPECT_TRUE(TwoSamplePlots::SquaresFromText(window->ShapeMenu->RowText(1)));
  for (const char* text : {"", "0.5", "0.1", "Normal", "Circles", "QQ"}) {
    EXPECT_THROW(TwoSamplePlots::TabFromText(text), std::invalid_argument) << text;
    EXPECT_THROW(TwoSamplePlots::SmirnovFromText(text), std::invalid_argument) << text;
    EXPECT_THROW(DensityKernels::FromText(text), std::invalid_argument) << text;
    EXPECT_THROW(TwoSamplePlots::SquaresFromText(text), std::invalid_argument) << text;
  }
}

// quantile(x, ((1:n) - .5)/n, type = 6) of both groups, joined in order.
TEST_F(TwoSampleTest, QQPairsAreTypeSixQuantiles) {
  struct Case {
    std::vector<double> x, y;
    std::vector<std::pair<double, double>> pairs;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, {10, 20, 30, 40, 50, 60}, {{1, 10}, {1.875, 26.25}, {3.125, 43.75}, {4, 60}}},
      {{3.1, 4.7, 2.2, 5.9, 4.0},
       {6.3, 2.8, 5.1, 7.7, 4.4, 6.0, 3.9, 8.2},
       {{2.2, 2.8}, {2.92, 4.25}, {4.0, 5.55}, {4.94, 6.72}, {5.9, 8.2}}},
  };
  for (const Case& c : cases) {
    Open(TwoGroups(c.y, c.x));  // the larger group first: it is level 1
    Pick("XMenu", "b");
    Pick("YMenu", "a");
    Paint(window->Matrix);
    EXPECT_TRUE(Plot().Frame);
    for (std::size_t i = 1; i < c.pairs.size(); ++i) {
      EXPECT_TRUE(HasLine(c.pairs[i - 1].first, c.pairs[i - 1].second, c.pairs[i].first, c.pairs[i].second, 1e-9))
          << i;
    }
    // Both axes span every value of the variable.
    std::vector<double> all = c.x;
    all.insert(all.end(), c.y.begin(), c.y.end());
    EXPECT_EQ(Plot().Xmin, *std::min_element(all.begin(), all.end()));
    EXPECT_EQ(Plot().Xmin, Plot().Ymin);
    EXPECT_EQ(Plot().Xmax, Plot().Ymax);
    TestDriver::CloseAllWindows();
  }
}

// The rank path through ties, D, and the Smirnov band's corners.
TEST_F(TwoSampleTest, RankPathAndSmirnovBand) {
  // X = 1, 2, 2 against Y = 2, 3: one X value tied with one Y value.
  EXPECT_EQ(TwoSamplePlots::RankPath({0, 1, 2, 2}, {0, 2, 3}),
            (std::vector<std::pair<Integer, Integer>>{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {3, 2}}));
  Open(TwoGroups({1, 2, 2}, {2, 3}));
  Show("Rank");
  Pick("SmirnovMenu", "None");
  Paint(window->RankCanvas);
  EXPECT_EQ(Plot().Xmax, 3);
  EXPECT_EQ(Plot().Ymax, 2);
  EXPECT_TRUE(HasLine(1, 0, 2, 1));
  EXPECT_TRUE(HasLine(3, 1, 3, 2));
  EXPECT_TRUE(Shapes<PathShape>().empty());

  // ks.test(1:10, 7.5:16.5, exact = TRUE)$statistic is 0.7: the path's
  // farthest corner from the diagonal.
  double D = 0;
  std::vector<double> x{0}, y{0};
  for (int i = 1; i <= 10; ++i) {
    x.push_back(i);
    y.push_back(6.5 + i);
  }
  for (const auto& [i, j] : TwoSamplePlots::RankPath(x, y)) D = std::max(D, std::fabs(i / 10.0 - j / 10.0));
  EXPECT_DOUBLE_EQ(D, 0.7);

  // Ten against ten: the band at "0.05" has d = 0.6, its corners (0, 6),
  // (4, 10), (10, 10), (10, 4), (6, 0) and (0, 0), in grey.
  Open(TwoGroups(Range(1, 10), Range(7.5, 10)));
  Show("Rank");
  Paint(window->RankCanvas);
  const auto bands = Shapes<PathShape>();
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0]->FillColour, Platform::Rgb(153, 153, 153));
  const double corners[][2] = {{0, 6}, {4, 10}, {10, 10}, {10, 4}, {6, 0}};
  ASSERT_EQ(bands[0]->Pieces.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(DataX(bands[0]->Pieces[static_cast<std::size_t>(k)].X1), corners[k][0], 1e-4) << k;
    EXPECT_NEAR(DataY(bands[0]->Pieces[static_cast<std::size_t>(k)].Y1), corners[k][1], 1e-4) << k;
  }
  // The path leaves the band at (7, 0): the largest gap, 0.7, exceeds 0.6.
  EXPECT_TRUE(HasLine(6, 0, 7, 0));
  // Repaints reuse the critical value found.
  Paint(window->RankCanvas);
  Pick("SmirnovMenu", "0.01");
  Paint(window->RankCanvas);
  EXPECT_EQ(window->Smirnov.Size(), 2u);
}

// The exact critical values (psmirnov in R) up to 10^6 cells, the
// asymptotic ones above: the largest D that the test at that level keeps.
TEST(SmirnovHalfWidthTest, ExactThenAsymptotic) {
  struct Case {
    Integer nx, ny;
    double alpha, d, tolerance;
  };
  for (const Case& c : {Case{10, 10, 0.10, 0.5, 1e-12}, Case{10, 10, 0.05, 0.6, 1e-12},
                        Case{10, 10, 0.01, 0.7, 1e-12}, Case{5, 7, 0.05, 5.0 / 7, 1e-12},
                        Case{1, 1, 0.05, 1, 1e-12}, Case{3, 4, 0.05, 1, 1e-12},
                        // 10^6 cells, still exact: psmirnov(q, sizes = c(1000, 1000),
                        // lower.tail = FALSE) is 0.0546266651 at q = 0.060 and
                        // 0.0483971508 at 0.061, the smallest D rejected at 0.05;
                        // the asymptotic value would be 0.0607361.
                        Case{1000, 1000, 0.05, 0.060, 1e-12},
                        // 1.35810 * sqrt(2001 / 1001000)
                        Case{1001, 1000, 0.05, 0.060720907659413466, 1e-12},
                        Case{2000, 1000, 0.01, 1.62762 * std::sqrt(3000.0 / 2e6), 1e-12}}) {
    EXPECT_NEAR(TwoSamplePlots::SmirnovHalfWidth(c.nx, c.ny, c.alpha), c.d, c.tolerance) << c.nx << " " << c.ny;
  }
}

// Back-to-back counts on shared bins; the edges are R's (right-closed,
// with a fuzz of 1e-7 of the width): hist(c(0, .1, .2, rep(.3, 5)),
// breaks = 3) has X counts 2, 1, 0 and Y's five values in the top bin.
TEST_F(TwoSampleTest, HistogramCountsOnSharedBins) {
  Open(TwoGroups({0.3, 0.3, 0.3, 0.3, 0.3}, {0, 0.1, 0.2}));
  Show("Histogram");
  Pick("XMenu", "b");
  Pick("YMenu", "a");
  Paint(window->HistogramCanvas);
  EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "Bins = 3");
  EXPECT_FALSE(Plot().Frame);
  const auto bars = Bars();
  ASSERT_EQ(bars.size(), 3u);
  const double W = Plot().Width(), centre = Plot().Left + W / 2, unit = (W / 2 - 5) / 5;
  const double height = Plot().Height() / 3.0;
  struct Bar {
    double count, bin, side;
  };
  const Bar expected[] = {{2, 1, 1}, {1, 2, 1}, {5, 3, -1}};
  for (int k = 0; k < 3; ++k) {
    const BoxShape& b = *bars[static_cast<std::size_t>(k)];
    EXPECT_NEAR(std::fabs(b.Width), expected[k].count * unit, 1e-9) << k;
    EXPECT_NEAR(b.X, centre + expected[k].side * (2 + expected[k].count * unit / 2), 1e-9) << k;
    EXPECT_NEAR(b.Y, Plot().Bottom - (expected[k].bin - 0.5) * height, 1e-9) << k;
  }
  // X's name under the right half, Y's under the left.
  const auto labels = Shapes<LabelShape>();
  const LabelShape* bLabel = nullptr;
  for (const LabelShape* l : labels) {
    if (l->Text == "b") bLabel = l;
  }
  ASSERT_NE(bLabel, nullptr);
  EXPECT_GT(bLabel->X, centre);
}

// Bars coloured by the data set's colour variable. A bin of five X values
// of which two have no Z: the shade of (0 + 1/3 + 2/3) / 5 with a blue
// inner stretch two observations wide; by C, a stack from the centre line:
// the one without a colour cell (black), then p (3) and q (1).
TEST_F(TwoSampleTest, HistogramBarsTakeTheColours) {
  Open("V\tG\tZ\tC\n1\ta\t10\tp\n1\ta\t20\tp\n1\ta\t30\tq\n1\ta\t\t\n1\ta\t\tp\n2\tb\t40\tq\n");
  Show("Histogram");
  data->SetColourVariable(data->VariableID("Z"));
  Paint(window->HistogramCanvas);
  const double W = Plot().Width(), x0 = Plot().Left + W / 2 + 2, unit = (W / 2 - 5) / 5;
  auto left = [](const BoxShape* b) { return b->X - std::fabs(b->Width) / 2; };
  auto bars = Bars();
  ASSERT_EQ(bars.size(), 3u);  // X's fill and blue stretch, Y's fill
  EXPECT_EQ(bars[0]->FillColour, Graphs::ShadeColour(0.2));
  EXPECT_NEAR(bars[0]->Width, 5 * unit, 1e-9);
  EXPECT_EQ(bars[1]->FillColour, Platform::Rgb(0, 0, 255));
  EXPECT_NEAR(bars[1]->Width, 2 * unit, 1e-9);
  EXPECT_NEAR(left(bars[1]), x0, 1e-9);
  data->SetColourVariable(data->VariableID("C"));
  Paint(window->HistogramCanvas);
  bars = Bars();
  ASSERT_EQ(bars.size(), 4u);
  const Platform::Rgb colours[] = {Platform::Rgb(0, 0, 0), Numerics::GroupColour(1), Numerics::GroupColour(2)};
  const double counts[] = {1, 3, 1}, starts[] = {0, 1, 4};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(bars[static_cast<std::size_t>(k)]->FillColour, colours[k]) << k;
    EXPECT_NEAR(bars[static_cast<std::size_t>(k)]->Width, counts[k] * unit, 1e-9) << k;
    EXPECT_NEAR(left(bars[static_cast<std::size_t>(k)]), x0 + starts[k] * unit, 1e-9) << k;
  }
}

// A bar's stack: each colour level once, in increasing order with its
// count, whether the levels are counted (fewer levels than observations)
// or sorted (more, or a level outside the colouring's).
TEST(HistogramStackTest, EachLevelOnceInIncreasingOrder) {
  using Run = TwoSampleResult::Run;
  const struct {
    std::vector<Integer> levels;
    Integer most;
    std::vector<Run> stack;
  } cases[] = {
      {{2, 0, 2, 1, 2, 0}, 2, {{0, 2}, {1, 1}, {2, 3}}},
      {{3, 3, 3}, 1000, {{3, 3}}},
      {{9, 1, 9, 4}, 1000, {{1, 1}, {4, 1}, {9, 2}}},
      {{1, 7, 1, 0}, 2, {{0, 1}, {1, 2}, {7, 1}}},
      {{}, 3, {}},
  };
  for (const auto& c : cases) {
    std::vector<Integer> levels = c.levels;
    EXPECT_EQ(TwoSamplePlots::StackOf(levels, c.most), c.stack) << ::testing::PrintToString(c.levels);
  }
}

// The default bin count is ⌈log2 n⌉ and at least 1; dragging changes it.
TEST_F(TwoSampleTest, BinCountsAndTheDrags) {
  struct Case {
    int n;
    const char* text;
  };
  for (const Case& c : {Case{100, "Bins = 7"}, Case{8, "Bins = 3"}, Case{1, "Bins = 1"}, Case{2, "Bins = 1"}}) {
    std::vector<double> a = Range(1, c.n);
    Open(TwoGroups(a, {}));
    Show("Histogram");
    Paint(window->HistogramCanvas);
    EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), c.text) << c.n;
    TestDriver::CloseAllWindows();
  }
  // A zero width (every value 0) puts them all in one bar.
  Open(TwoGroups({0, 0, 0, 0}, {0, 0}));
  Show("Histogram");
  Paint(window->HistogramCanvas);
  EXPECT_EQ(Bars().size(), 2u);
  // From 5 bins: 25 pixels up gives 7.5, 100 down 1, 400 up 30.
  struct Drag {
    double from, dy, to;
  };
  for (const Drag& d : {Drag{5, -25, 7.5}, Drag{5, 100, 1}, Drag{5, -400, 30}}) {
    window->BinSlider = d.from;
    TestDriver::DragInCanvas(*window->HistogramCanvas, 100, 200, 100, 200 + d.dy);
    EXPECT_DOUBLE_EQ(window->BinSlider, d.to) << d.dy;
  }
  // From a bandwidth divisor of 10: 20 down gives 6, 40 down 4.
  Show("Density");
  for (const Drag& d : {Drag{10, 20, 6}, Drag{10, 40, 4}}) {
    window->Bandwidth = d.from;
    TestDriver::DragInCanvas(*window->DensityCanvas, 100, 200, 100, 200 + d.dy);
    EXPECT_DOUBLE_EQ(window->Bandwidth, d.to) << d.dy;
  }
}

// A wide kernel's tails stay inside the axis: at both ends of the value
// axis every side's outline has come back to within a pixel or two of the
// centre line, where the range alone would cut it off at its full width.
TEST_F(TwoSampleTest, TheValueAxisHoldsTheWholeOfEachDensity) {
  Open(TwoGroups({1, 2, 3, 4, 7}, {2, 3, 3, 5}));
  Show("Density");
  TestDriver::DragInCanvas(*window->DensityCanvas, 100, 200, 100, 240);  // divisor 10 to 4
  ASSERT_DOUBLE_EQ(window->Bandwidth, 4);
  Paint(window->DensityCanvas);
  const auto shapes = Shapes<PathShape>();
  ASSERT_EQ(shapes.size(), 2u);
  const double centre = Plot().Left + Plot().Width() / 2.0;
  for (const PathShape* path : shapes) {
    double widest = 0, top = 1e300, bottom = -1e300, atTop = 0, atBottom = 0;
    for (const auto& piece : path->Pieces) {
      const double width = std::fabs(piece.X1 - centre) - 2;
      widest = std::max(widest, width);
      if (piece.Y1 < top) top = piece.Y1, atTop = width;
      if (piece.Y1 > bottom) bottom = piece.Y1, atBottom = width;
    }
    ASSERT_GT(widest, 50);
    EXPECT_LT(atTop, 0.01 * widest);
    EXPECT_LT(atBottom, 0.01 * widest);
    EXPECT_GE(top, Plot().Top - 1e-9);
    EXPECT_LE(bottom, Plot().Bottom + 1e-9);
  }
}

// The weighted densities ng/N * density(x, bw = h) of X = 1, 2, 3, 4, 7 (to
// the right) and Y = 2, 3, 3, 5 (to the left), h = (7 - 1) / 10, each grid
// value drawn at the point it estimates.
TEST_F(TwoSampleTest, DensitiesWeightedByGroupSize) {
  Open(TwoGroups({1, 2, 3, 4, 7}, {2, 3, 3, 5}));
  Show("Density");
  Paint(window->DensityCanvas);
  EXPECT_EQ(TestDriver::LabelText(*window, "BandwidthText"), "Bandwidth = 0.600");
  const auto shapes = Shapes<PathShape>();
  ASSERT_EQ(shapes.size(), 2u);
  const double centre = Plot().Left + Plot().Width() / 2.0;
  // The offset of each side's outline at the row of a value.
  auto offset = [&](const PathShape& path, double value) {
    const double row = Plot().YTransform(value);
    for (const auto& piece : path.Pieces) {
      if (std::fabs(piece.Y1 - row) < 1e-3) return std::fabs(piece.X1 - centre) - 2;
    }
    return std::nan("");
  };
  struct Point {
    double value, x, y;
  };
  // sum(dnorm(v, data, h)) / (n h) times n / 5, at grid values v.
  const Point points[] = {{0.7, 0.1301583761077934, 0.012888921406449308},
                          {1.6, 0.19592481645365664, 0.12396394205955288},
                          {2.8, 0.1999387057677492, 0.30641893357120026},
                          {4.0, 0.16665489054316732, 0.09999123179151238},
                          {5.2, 0.019634450405357485, 0.12611467820880856}};
  // Pixels per unit of density, from the left side's peak at 2.8.
  const double scale = offset(*shapes[1], 2.8) / 0.30641893357120026;
  for (const Point& p : points) {
    EXPECT_NEAR(offset(*shapes[0], p.value) / scale, p.x, 0.01 * 0.31) << p.value;
    EXPECT_NEAR(offset(*shapes[1], p.value) / scale, p.y, 0.01 * 0.31) << p.value;
  }
  // A Uniform kernel smooths with the same spread, over ±0.6·√3.
  Pick("KernelMenu", "Uniform");
  Paint(window->DensityCanvas);
  EXPECT_EQ(TestDriver::LabelText(*window, "BandwidthText"), "Bandwidth = 0.600 (sd);\nhalf-width 1.04");
}

// One chosen bandwidth is the standard deviation of every kernel: the range
// 60 over the divisor 10 gives sd 6, so the kernel's scale is 6·√3 for
// "Uniform", 6·√6 "Triangle", 6 "Epanechnikov" (its variance is 1), 6·√7
// "Biweight", 18 "Triweight" and 6/√(1 − 8/π²) "Cosine". The weighted
// densities (1/N)·Σ K_h(x − v) at grid points 64, 112 and 160 are the exact
// kernel sums at those points (as R's density(bw = 6, kernel = ...) gives
// them, "optcosine" for "Cosine"); the tolerance takes in the binning and,
// for the kernels with jumps or corners, the ripple of the cut-off
// frequencies.
TEST_F(TwoSampleTest, EveryKernelHasTheChosenStandardDeviation) {
  Open(TwoGroups({0, 9, 17, 24, 38, 60}, {14, 30, 45}));
  Show("Density");
  struct Case {
    const char* kernel;
    const char* text;
    double tolerance;
    double x[3], y[3];
  };
  const Case cases[] = {
      {"Gaussian", "Bandwidth = 6.00", 2e-5, {0.0186883147, 0.0179118053, 0.0091216548}, {0.0045595529, 0.0095089041, 0.0112795483}},
      {"Uniform", "Bandwidth = 6.00 (sd);\nhalf-width 10.4", 6e-4, {0.0160375075, 0.0160375075, 0.0080187537}, {0, 0.0160375075, 0.0080187537}},
      {"Triangle", "Bandwidth = 6.00 (sd);\nhalf-width 14.7", 4e-5, {0.0059039589, 0.0195618575, 0.0057051519}, {0, 0.0103347816, 0.0086220946}},
      {"Epanechnikov", "Bandwidth = 6.00 (sd);\nhalf-width 13.4", 4e-5, {0.0193585515, 0.0160976190, 0.0084887766}, {0.0060042566, 0.0115944265, 0.0107144924}},
      {"Biweight", "Bandwidth = 6.00 (sd);\nhalf-width 15.9", 2e-5, {0.0047116909, 0.0202104900, 0.0053310959}, {0, 0.0108510415, 0.0083848265}},
      {"Triweight", "Bandwidth = 6.00 (sd);\nhalf-width 18.0", 2e-5, {0.0017365080, 0.0208050142, 0.0053812639}, {0, 0.0104552103, 0.0071127369}},
      {"Cosine", "Bandwidth = 6.00 (sd);\nhalf-width 13.8", 4e-5, {0.0075761750, 0.0192955883, 0.0058753101}, {0, 0.0115683468, 0.0090028027}},
  };
  for (const Case& c : cases) {
    Pick("KernelMenu", c.kernel);
    Paint(window->DensityCanvas);
    EXPECT_EQ(TestDriver::LabelText(*window, "BandwidthText"), c.text);
    const TwoSampleResult& r = window->Result;
    ASSERT_FALSE(r.Filled[0].empty()) << c.kernel;
    ASSERT_FALSE(r.Filled[1].empty()) << c.kernel;
    const int points[] = {64, 112, 160};
    for (int k = 0; k < 3; ++k) {
      const auto at = static_cast<std::size_t>(points[k]);
      EXPECT_NEAR(r.Filled[0].back().Totals[at], c.x[k], c.tolerance) << c.kernel << " X at " << points[k];
      EXPECT_NEAR(r.Filled[1].back().Totals[at], c.y[k], c.tolerance) << c.kernel << " Y at " << points[k];
    }
  }
}

// Colouring: the density layers from a categorical colour variable, and
// the notice for a numeric one.
TEST_F(TwoSampleTest, DensityLayersByColour) {
  Open("V\tG\tC\tZ\n1\ta\tp\t1\n2\ta\tq\t2\n3\ta\tp\t3\n2\tb\tq\t4\n4\tb\tq\t5\n");
  Show("Density");
  data->SetColourVariable(data->VariableID("C"));
  Paint(window->DensityCanvas);
  // Levels p and q on X's side, only q on Y's. The bands go from the
  // highest level down: q, the more frequent, is level 1, so X's p band
  // (the running total of q and p) comes first, then X's and Y's q bands.
  const auto bands = Shapes<PathShape>();
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "");
  const Integer c = data->CategoricalID("C");
  ASSERT_EQ(data->GroupID(c, "q"), 1);
  const Platform::Rgb p = Numerics::GroupColour(data->GroupID(c, "p")), q = Numerics::GroupColour(1);
  EXPECT_EQ(bands[0]->FillColour, p);
  EXPECT_EQ(bands[1]->FillColour, q);
  EXPECT_EQ(bands[2]->FillColour, q);
  // Each band's reach from the centre line at its widest.
  const auto reach = [this](const PathShape& band) {
    double most = 0;
    for (const PathShape::Piece& piece : band.Pieces)
      for (const double x : {double(piece.X1), double(piece.X2)})
        most = std::max(most, std::fabs(x - Plot().CenterH()));
    return most;
  };
  EXPECT_GT(reach(*bands[0]), reach(*bands[1]) + 1);
  data->SetColourVariable(data->VariableID("Z"));
  Paint(window->DensityCanvas);
  EXPECT_EQ(Shapes<PathShape>().size(), 2u);
  EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "Density shading is not available");
}

// The Quennet layout with a fixed seed: each group in its half, at least 2
// pixels from every other bubble, the frame and the divider, every radius
// from one multiplier, and the centres recorded for selection.
TEST_F(TwoSampleTest, QuennetLayoutKeepsItsInvariants) {
  std::vector<double> a, b;
  for (int i = 0; i < 40; ++i) a.push_back(i % 7);
  for (int i = 0; i < 25; ++i) b.push_back(2 + i % 5);
  Open(TwoGroups(a, b));
  Show("Quennet");
  Platform::SeedUniformDraw(11);
  Paint(window->QuennetCanvas);
  const String note = window->MultiplierText->Text();
  // The note shows s / 0.9 to 7 digits; the multipliers searched are
  // multiples of a power of two.
  const double multiplier = std::round(0.9 * Platform::TextToNumber(note) * 1024) / 1024;
  ASSERT_GT(multiplier, 1);
  const auto bubbles = Shapes<EllipseShape>();
  ASSERT_EQ(bubbles.size(), 65u);
  ASSERT_EQ(Plot().SObs.size(), 66u);
  const double left = Plot().Left, right = Plot().Right, top = Plot().Top, bottom = Plot().Bottom;
  const double divider = Plot().CenterH();
  for (std::size_t k = 0; k < bubbles.size(); ++k) {
    const double x = bubbles[k]->X - 0.85, y = bubbles[k]->Y - 0.85, r = bubbles[k]->Width / 2;
    const Integer obs = Plot().SObs[k + 1];
    const bool inA = obs <= 40;
    const double value = inA ? a[static_cast<std::size_t>(obs - 1)] : b[static_cast<std::size_t>(obs - 41)];
    EXPECT_EQ(r, TwoSamplePlots::BubbleRadius(value, 0, 6, multiplier)) << k;
    EXPECT_EQ(Plot().SX[k + 1], Platform::RoundToInteger(x));
    EXPECT_GE(x - r, left + 2);
    EXPECT_LE(x + r, right - 2);
    EXPECT_GE(y - r, top + 2);
    EXPECT_LE(y + r, bottom - 2);
    if (inA) {
      EXPECT_LE(x + r, divider - 2) << k;
    } else {
      EXPECT_GE(x - r, divider + 2) << k;
    }
    for (std::size_t l = 0; l < k; ++l) {
      const double dx = x - (bubbles[l]->X - 0.85), dy = y - (bubbles[l]->Y - 0.85);
      EXPECT_GE(std::sqrt(dx * dx + dy * dy), r + bubbles[l]->Width / 2 + 2) << k << " " << l;
    }
  }
  // A click on a bubble selects its observation.
  const Integer obs = Plot().SObs[1];
  TestDriver::ClickCanvas(*window->QuennetCanvas, Plot().SX[1], Plot().SY[1]);
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{obs - 1});
}

// Too many values for the room even at multiplier 1: the frame and a note.
TEST_F(TwoSampleTest, QuennetWithTooManyValues) {
  Open(TwoGroups(std::vector<double>(2500, 1.0), {1, 2}));
  Show("Quennet");
  Platform::SeedUniformDraw(3);
  Paint(window->QuennetCanvas);
  EXPECT_TRUE(Shapes<EllipseShape>().empty());
  const LabelShape* note = nullptr;
  for (const LabelShape* l : Shapes<LabelShape>())
    if (l->Text == "Too many values to place.") note = l;
  ASSERT_TRUE(note);
  // No line runs through the note: the line between the sides is left out.
  for (const SegmentShape* line : Shapes<SegmentShape>())
    EXPECT_FALSE(std::min(line->X, line->X2) <= note->X && note->X <= std::max(line->X, line->X2) &&
                 std::min(line->Y, line->Y2) <= note->Y && note->Y <= std::max(line->Y, line->Y2))
        << line->X << "," << line->Y << " to " << line->X2 << "," << line->Y2;
}

// Two circles of radius 3 may stand 8 pixels apart, not 7.9; squares
// conflict only when both distances are short.
TEST(QuennetPlacementTest, GapsOfTwoPixels) {
  // Sizes in powers of two, so that the scripted positions are exact.
  const TwoSamplePlots::QuennetFrame frame{0, 0, 256, 128, 128};
  struct Case {
    bool squares;
    double dx, dy;
    Integer failures;
  };
  for (const Case& c : {Case{false, 8, 0, 0}, Case{false, 7.9, 0, 1}, Case{true, 7, 8, 0}, Case{true, 7, 7.9, 1}}) {
    // Both in the left half: x = 128 (1 - u1), y = 128 (1 - u2).
    std::vector<double> draws{1 - 40.0 / 128, 1 - 50.0 / 128, 1 - (40 + c.dx) / 128, 1 - (50 + c.dy) / 128};
    std::size_t next = 0;
    auto uniform = [&] { return next < draws.size() ? draws[next++] : draws[2 + (next++ % 2)]; };
    std::vector<TwoSamplePlots::QuennetBubble> bubbles;
    EXPECT_EQ(TwoSamplePlots::PlaceBubbles({0, 1, 1}, {0, 1, 1}, 0, 1, 1, c.squares, frame, uniform, bubbles),
              c.failures)
        << c.dx << " " << c.dy;
  }
}

// A tab's picture is the same whichever tab was drawn before it: the
// histogram's and the density's translucent fills leave no trace on the
// lines drawn next.
TEST_F(TwoSampleTest, ATabsPictureDoesNotDependOnTheTabBefore) {
  Open(TwoGroups({1, 2.5, 3, 4, 7, 8}, {2, 3.5, 5, 6, 6.5, 9, 11}));
  const std::pair<const char*, PlotCanvas*> tabs[] = {{"Q-Q", window->Matrix}, {"Rank", window->RankCanvas}};
  for (const auto& [tab, canvas] : tabs) {
    Show(tab);
    const std::string first = PictureDigest(TestDriver::CanvasPicture(*canvas));
    for (const char* before : {"Histogram", "Density"}) {
      Show(before);
      Show(tab);
      EXPECT_EQ(PictureDigest(TestDriver::CanvasPicture(*canvas)), first) << tab << " after " << before;
    }
  }
}

// The levels are found by their texts: a slice that drops two of three a's
// makes b level 1, and a's values still show under "a".
TEST_F(TwoSampleTest, LevelsFollowTheirTextsThroughASlice) {
  Open("V\tG\tKeep\n1\ta\tout\n2\ta\tout\n3\ta\tin\n10\tb\tin\n20\tb\tin\n");
  ASSERT_EQ(window->XMenu->Text(), "a");
  KeepSlice slice;
  data->AddSlice(&slice);
  data->UpdateSliced();
  ASSERT_EQ(data->GroupID(data->CategoricalID("G"), "a"), 2);
  Show("Rank");
  Paint(window->RankCanvas);
  EXPECT_EQ(Plot().Xmax, 1);
  EXPECT_EQ(Plot().Ymax, 2);
  data->SlicesOff();
}

// After an edit, activation refills the level menus keeping their texts.
TEST_F(TwoSampleTest, ActivationAfterAnEditRefillsTheLevels) {
  Open("V\tG\n1\ta\n2\ta\n3\ta\n4\tb\n5\tb\n");
  ASSERT_TRUE(data->EditCell(0, 1, "c"));
  TestDriver::OpenWindow<Platform::TopWindow>("SummariseStatistics", data.get());
  window->BringToFront();
  EXPECT_FALSE(data->UpdateChild[static_cast<std::size_t>(window->ChildID)]);
  EXPECT_EQ(window->XMenu->RowCount(), 3);
  EXPECT_EQ(window->XMenu->Text(), "a");
  EXPECT_EQ(window->YMenu->Text(), "b");
}

// Keys: digits and "+"/"-" set the point size on every tab; on the
// Quennet tab the other keys make up a word.
TEST_F(TwoSampleTest, PointSizeKeysAndTheTypedWord) {
  Open(TwoGroups({1, 2}, {3, 4}));
  EXPECT_TRUE(TestDriver::PressKey(*window, "7"));
  EXPECT_EQ(Plot().PointSize, 7);
  window->Plot->PointSize = 12;
  EXPECT_TRUE(TestDriver::PressKey(*window, "+"));
  EXPECT_EQ(Plot().PointSize, 12);
  TestDriver::AlertsShown();
  // On another tab the letters are not kept.
  for (char ch : String("blmecxw")) EXPECT_FALSE(TestDriver::PressKey(*window, String(1, ch)));
  EXPECT_EQ(window->EasterEgg, "");
  Show("Quennet");
  for (char ch : String("xBlm5eCxW")) TestDriver::PressKey(*window, String(1, ch));
  EXPECT_EQ(Plot().PointSize, 5);
  EXPECT_EQ(TestDriver::AlertsShown(), std::vector<String>{"Blmecxw really likes these plots."});
  TestDriver::PressKey(*window, "q");
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  EXPECT_EQ(window->EasterEgg.size(), 7u);
}

// An empty level menu, one value, a grouping variable with one level: blank
// or partial plots on every tab, no crash.
TEST_F(TwoSampleTest, DegenerateDataOnEveryTab) {
  struct Case {
    const char* what;
    const char* text;
    const char* group;
  };
  const Case cases[] = {
      {"one level", "V\tG\n1\ta\n2\ta\n3\ta\n", "G"},
      {"one value", "V\tG\n1\ta\n\tb\n", "G"},
      {"all zero", "V\tG\n0\ta\n0\tb\n0\ta\n", "G"},
      {"a group without levels", "V\tG\tE\n1\ta\t\n2\tb\t\n", "E"},
  };
  for (const Case& c : cases) {
    Open(c.text);
    if (window->GroupMenu->Text() != c.group) {
      if (!TestDriver::PickPopUpRow(*window, "GroupMenu", c.group)) {
        window->GroupMenu->AddRow(c.group);
        Pick("GroupMenu", c.group);
      }
    }
    for (const char* tab : {"Q-Q", "Histogram", "Density", "Rank", "Quennet"}) {
      Show(tab);
      Platform::SeedUniformDraw(1);
      for (PlotCanvas* canvas : {window->Matrix, window->HistogramCanvas, window->DensityCanvas,
                                 window->RankCanvas, window->QuennetCanvas}) {
        Paint(canvas);
      }
    }
    TestDriver::CloseAllWindows();
  }
  // With no level to compare every tab is blank.
  Open("V\tG\tE\n1\ta\t\n2\tb\t\n");
  window->GroupMenu->AddRow("E");
  Pick("GroupMenu", "E");
  EXPECT_EQ(window->XMenu->RowCount(), 0);
  Paint(window->Matrix);
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  Paint(window->QuennetCanvas);
  EXPECT_TRUE(Shapes<EllipseShape>().empty());
}

}  // namespace

// ---- A large data set: the result is worked out beside the window -----------------

namespace twosamplewindow_test {

using AnalysisTest::HeldWork;

// kLargeData observations: V numbers with "*" and empty cells, G "a", "b"
// or "c" with empty cells, C a colour of three levels with empty cells, S
// a numeric colour with empty cells, K "in" or "out" for a slice.
std::unique_ptr<DataWindow> LargeGroups() {
  std::ostringstream s;
  s << "V\tG\tC\tS\tK\n";
  for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i) {
    const String v = i % 13 == 5 ? "*" : i % 17 == 6 ? "" : std::to_string((i * 37) % 101 + (i % 3) * 50);
    const char* g = i % 11 == 1 ? "" : i % 3 == 0 ? "a" : i % 3 == 1 ? "b" : "c";
    const char* c = i % 7 == 2 ? "" : i % 5 < 2 ? "r" : i % 5 < 4 ? "s" : "t";
    const String shade = i % 9 == 4 ? "" : std::to_string(i % 23);
    s << v << "\t" << g << "\t" << c << "\t" << shade << "\t" << (i % 4 == 0 ? "out" : "in") << "\n";
  }
  return TestDriver::DataSetFromText(s.str());
}

// Every tab but the random Quennet one as it shows: the tab, and a digest of
// each canvas's picture with the texts beside it.
std::vector<String> Tabs(QQWindow& w) {
  std::vector<String> out;
  const std::pair<const char*, PlotCanvas*> tabs[] = {
      {"Q-Q", w.Matrix}, {"Histogram", w.HistogramCanvas}, {"Density", w.DensityCanvas}, {"Rank", w.RankCanvas}};
  for (const auto& [tab, canvas] : tabs) {
    EXPECT_TRUE(TestDriver::ClickTab(w, "PlotPanel", tab));
    // A large plot's picture is drawn beside the window.
    while (w.Drawing()) {
      Platform::Background::WaitForAll();
      TestDriver::Settle();
    }
    out.push_back(String(tab) + " " + PictureDigest(TestDriver::CanvasPicture(*canvas)));
  }
  for (const char* label : {"BinsText", "BandwidthText", "MsgText"}) out.push_back(TestDriver::LabelText(w, label));
  return out;
}

class TwoSampleLargeTest : public TwoSampleTest {
 protected:
  void OpenLarge() { OpenWindowOn(LargeGroups(), "VisualiseQuantilePlot"); }
  // What the window shows once its work beside is in, which is what the
  // same choices worked out directly show.
  void ExpectTheDirectResult() {
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    // The data are copied at the next turn of the event loop.
    const auto recompute = [this] {
      window->UpdateWindow();
      TestDriver::Settle();
    };
    AnalysisTest::ExpectBesideAsDirect(*window, recompute, [this] { return Tabs(*window); });
  }
  // Till the result and its picture are in.
  void Settled() {
    do {
      Platform::Background::WaitForAll();
      TestDriver::Settle();
    } while (window->Computing() || window->Drawing());
  }
  // The window open with the tab in front, the work of the opening let
  // through and what follows held: the works started till then.
  int OpenedThenHeld(HeldWork& held, const char* tab) {
    held.released = true;
    OpenLarge();
    Settled();
    Show(tab);
    Settled();
    held.released = false;
    return held.started.load();
  }
};

TEST_F(TwoSampleLargeTest, ALargeResultIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  OpenLarge();
  // The window answers before the data are copied, at the next turn of the
  // event loop; then the work runs beside it.
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Platform::Background::Running(), 0);
  TestDriver::Settle();
  EXPECT_TRUE(held.Started());
  EXPECT_EQ(held.started.load(), 1);
  // At work: no plot of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_FALSE(window->Result.Chosen);
  Pick("YMenu", "c");
  EXPECT_TRUE(window->Computing());
  held.released = true;
  Settled();
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_GE(held.cancelled.load(), 1);
  ASSERT_TRUE(window->Result.Chosen);
  EXPECT_EQ(window->Result.Pairs->size(), std::min(window->Result.X.size(), window->Result.Y.size()) - 1);
  ExpectTheDirectResult();
}

// Every tab, uncoloured, coloured by level inside a slice and coloured by a
// number, then after a drag of the bins and with another kernel.
TEST_F(TwoSampleLargeTest, EveryTabBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  KeepSlice slice;
  const std::pair<const char*, bool> cases[] = {{"", false}, {"C", true}, {"S", false}};
  for (const auto& [colour, sliced] : cases) {
    SCOPED_TRACE(String(colour) + (sliced ? " sliced" : ""));
    if (sliced) data->AddSlice(&slice);
    data->UpdateSliced();
    data->SetColourVariable(*colour ? data->VariableID(colour) : 0);
    ExpectTheDirectResult();
    data->SlicesOff();
  }
  window->BinSlider = 7;
  Show("Density");
  Pick("KernelMenu", "Cosine");
  ExpectTheDirectResult();
}

// The observations' colours and the two variables are read a part at each
// turn of the event loop: no work starts before they are whole, and a cell
// edited in the data set meanwhile (a value, a colour level, a shade) is in
// the plots shown.
TEST_F(TwoSampleLargeTest, TheDataAreCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  OpenLarge();
  // Observation 1's cells.
  const struct {
    const char* Colour;
    Integer Column;
    const char* Cell;
  } cases[] = {{"", 0, "900"}, {"C", 2, "t"}, {"S", 3, "40"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Colour) + " " + c.Cell);
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    HeldWork held;
    held.released = true;
    // A few cells at each turn.
    QQWindow::CellsCopiedAtOnce = 3;
    window->UpdateWindow();
    AnalysisTest::EditWhileCopying(*window, held, [&] { ASSERT_TRUE(data->EditCell(0, c.Column, c.Cell)); });
    QQWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    const std::vector<String> beside = Tabs(*window);
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                TestDriver::Settle();
                return Tabs(*window);
              }));
  }
  data->SetColourVariable(0);
}

// Copy and Save made while the result is worked out wait for it and take
// the Q-Q plot of the choices shown, not an empty one.
TEST_F(TwoSampleLargeTest, CopyAndSaveDuringALargeResultTakeThePlotOfTheChoicesShown) {
  const Platform::Rgb black{0, 0, 0};
  {
    HeldWork held;
    OpenLarge();
    ASSERT_TRUE(window->Computing());
    held.released = true;
    ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
    EXPECT_FALSE(window->Computing());
    const std::optional<Platform::RasterImage> copied = Platform::ClipboardImage();
    ASSERT_TRUE(copied);
    const Integer drawn = TestDriver::CanvasPicture(*window->Matrix).CountPixels(black);
    EXPECT_GT(drawn, 1000);
    EXPECT_EQ(copied->CountPixels(black), drawn);
    TestDriver::CloseAllWindows();
  }
  HeldWork held;
  OpenLarge();
  ASSERT_TRUE(window->Computing());
  held.released = true;
  const String path = ::testing::TempDir() + "twosample_large_save.png";
  std::remove(path.c_str());
  TestDriver::AnswerNextFileDialog(path);
  window->RunMenuHandler("FileSave");
  EXPECT_FALSE(window->Computing());
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  EXPECT_TRUE(window->Result.Chosen);
  String bytes;
  EXPECT_TRUE(Platform::ReadWholeText(path, bytes));
  EXPECT_GT(bytes.size(), 100u);
  std::remove(path.c_str());
}

// The result in, a large Q-Q picture is made beside the window from the
// plot's shapes: meanwhile the canvas shows the empty plot, the pointer
// shows the work, another tab stops it and is drawn at once, and closing
// the window stops it.
TEST_F(TwoSampleLargeTest, ALargePictureIsDrawnBesideWhileTheWindowAnswers) {
  HeldWork held;
  // The result's work goes through; the pictures' are held.
  auto first = std::make_shared<std::atomic<bool>>(true);
  BesideWork::Job::AtWorkStart = [hold = BesideWork::Job::AtWorkStart, first](const std::atomic<bool>& stop) {
    if (!first->exchange(false)) hold(stop);
  };
  OpenLarge();
  for (int turns = 0; window->Computing() && turns < 60000; ++turns) {
    TestDriver::Settle();
    Platform::Background::DeliverEnds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(window->Computing());
  ASSERT_TRUE(window->Result.Chosen);
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  const Platform::Rgb white{255, 255, 255};
  const Platform::RasterImage meanwhile = TestDriver::CanvasPicture(*window->Matrix);
  EXPECT_EQ(meanwhile.CountPixels(white), meanwhile.Width() * meanwhile.Height());
  Show("Histogram");
  EXPECT_FALSE(window->Drawing());
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_LT(TestDriver::CanvasPicture(*window->HistogramCanvas).CountPixels(white), meanwhile.CountPixels(white));
  Show("Q-Q");
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(held.Started(2));
  AnalysisTest::ExpectClosingStopsTheWork(held);
  EXPECT_EQ(held.started.load(), 2);
}

// A new choice gives up the large result shown beside the window: while
// that is held the result lives on, and the window has taken the choice.
TEST_F(TwoSampleLargeTest, TheResultANewChoiceReplacesIsGivenUpBeside) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  Settled();
  ASSERT_TRUE(window->Result.Chosen);
  const std::weak_ptr<const TwoSampleResult::Sample> shown = window->Result.Values;
  HeldPicture::HeldLetGo letGo;
  Pick("YMenu", "c");
  EXPECT_FALSE(shown.expired());
  EXPECT_TRUE(letGo.Started());
  EXPECT_FALSE(shown.expired());
  EXPECT_TRUE(window->Computing());
  EXPECT_FALSE(window->Result.Chosen);
  letGo.released = true;
  Settled();
  EXPECT_TRUE(shown.expired());
  EXPECT_EQ(window->Result.Values->Side[1].size(), window->Result.Y.size());
  ExpectTheDirectResult();
}

// Closing the window gives up its large result beside: the window is gone
// at once while the result's values are held, and then they are freed.
TEST_F(TwoSampleLargeTest, AClosedWindowsResultIsGivenUpBeside) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  Settled();
  const std::weak_ptr<const TwoSampleResult::Sample> shown = window->Result.Values;
  ASSERT_GT(window->Result.Values->All.size(), 1000u);
  HeldPicture::ExpectClosingGivesUpBeside(window, shown);
}

TEST_F(TwoSampleLargeTest, ClosingTheWindowStopsTheWorkOfItsResult) {
  HeldWork held;
  OpenLarge();
  TestDriver::Settle();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// A drag of the bins or the bandwidth, or another kernel, on a large
// result: its numbers are worked out beside while the window answers, the
// plot showing those before it; the next drag replaces the work, and the
// numbers that come are those of the whole result worked out directly.
TEST_F(TwoSampleLargeTest, ADragsNumbersAreWorkedOutBesideAndTheNextDragReplacesThem) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  data->SetColourVariable(data->VariableID("C"));
  Settled();
  const struct {
    const char* Tab;
    const char* Label;
    double Dy;
  } cases[] = {{"Histogram", "BinsText", -40}, {"Density", "BandwidthText", 60}, {"Density", "BandwidthText", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + std::to_string(c.Dy));
    Show(c.Tab);
    Settled();
    PlotCanvas& canvas = String(c.Tab) == "Histogram" ? *window->HistogramCanvas : *window->DensityCanvas;
    const String text = TestDriver::LabelText(*window, c.Label);
    const Integer drawn = TestDriver::CanvasPicture(canvas).CountPixels({255, 255, 255});
    held.released = false;
    const int before = held.started.load();
    auto change = [&](double dy) {
      if (c.Dy == 0)
        Pick("KernelMenu", dy < 0 ? "Uniform" : "Cosine");
      else
        TestDriver::DragInCanvas(canvas, 100, 200, 100, 200 + dy);
    };
    change(c.Dy / 2);
    EXPECT_TRUE(held.Started(before + 1));
    EXPECT_TRUE(window->Computing());
    EXPECT_TRUE(window->ShowsWorking());
    // A kernel's name shows at once; a drag's numbers come with the work.
    if (c.Dy != 0) {
      EXPECT_EQ(TestDriver::LabelText(*window, c.Label), text);
    }
    EXPECT_EQ(TestDriver::CanvasPicture(canvas).CountPixels({255, 255, 255}), drawn);
    change(c.Dy == 0 ? -1 : c.Dy);
    held.released = true;
    Settled();
    EXPECT_GE(held.cancelled.load(), 1);
    EXPECT_FALSE(window->ShowsWorking());
    EXPECT_NE(TestDriver::LabelText(*window, c.Label), text);
    const std::vector<String> beside = Tabs(*window);
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Tabs(*window);
              }));
  }
}

// The Quennet layout of a large result is searched beside: the canvas shows
// the empty frame meanwhile and the pointer the work, another tab stops it,
// and the bubbles or the message come with the layout, laid out afresh at
// every drawing.
TEST_F(TwoSampleLargeTest, TheQuennetLayoutIsSearchedBesideWhileTheWindowAnswers) {
  HeldWork held;
  const int before = OpenedThenHeld(held, "Q-Q");
  Show("Quennet");
  EXPECT_TRUE(held.Started(before + 1));
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  const Platform::Rgb white{255, 255, 255}, black{0, 0, 0};
  const Platform::RasterImage frame = TestDriver::CanvasPicture(*window->QuennetCanvas);
  EXPECT_GT(frame.CountPixels(black), 0);
  Show("Histogram");
  EXPECT_FALSE(window->Drawing());
  EXPECT_FALSE(window->ShowsWorking());
  Show("Quennet");
  EXPECT_TRUE(held.Started(before + 2));
  held.released = true;
  Settled();
  EXPECT_GE(held.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  const Platform::RasterImage laidOut = TestDriver::CanvasPicture(*window->QuennetCanvas);
  EXPECT_LT(laidOut.CountPixels(white), frame.CountPixels(white));
  // A new shape is searched for anew.
  const int searched = held.started.load();
  Pick("ShapeMenu", "Square");
  EXPECT_TRUE(held.Started(searched + 1));
  Settled();
  EXPECT_LT(TestDriver::CanvasPicture(*window->QuennetCanvas).CountPixels(white), frame.CountPixels(white));
}

TEST_F(TwoSampleLargeTest, ClosingTheWindowStopsTheWorkOfADragOrOfAQuennetLayout) {
  for (const char* tab : {"Histogram", "Quennet"}) {
    SCOPED_TRACE(tab);
    HeldWork held;
    const int before = OpenedThenHeld(held, tab == String("Histogram") ? tab : "Q-Q");
    const int cancelledBefore = held.cancelled.load();
    if (tab == String("Histogram"))
      TestDriver::DragInCanvas(*window->HistogramCanvas, 100, 200, 100, 150);
    else
      Show(tab);
    EXPECT_TRUE(held.Started(before + 1));
    ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
    Platform::Background::WaitForAll();
    EXPECT_EQ(held.cancelled.load() - cancelledBefore, held.started.load() - before);
    TestDriver::CloseAllWindows();
  }
}

// The many shapes of a large Q-Q or Rank plot are made beside the window
// with their picture: meanwhile the plot holds none of them and the window
// takes another tab at once; back, the plot holds the shapes and marks that
// the same drawing made directly holds.
TEST_F(TwoSampleLargeTest, TheShapesOfALargePlotAreMadeBesideWithItsPicture) {
  for (const char* tab : {"Q-Q", "Rank"}) {
    SCOPED_TRACE(tab);
    HeldWork held;
    const int before = OpenedThenHeld(held, "Histogram");
    Show(tab);
    EXPECT_TRUE(held.Started(before + 1));
    EXPECT_TRUE(window->Drawing());
    EXPECT_LT(window->Plot->Vectors->ShapeCount(), 5u);
    // Not even the points' marks, which a drawing on the main thread leaves.
    EXPECT_LE(window->Plot->SX.size(), 1u);
    held.released = true;
    Settled();
    auto shapes = [this] {
      const PlotClass& p = *window->Plot;
      return std::vector<std::size_t>{static_cast<std::size_t>(p.Vectors->ShapeCount()), p.SX.size(), p.SObs.size()};
    };
    const std::vector<std::size_t> beside = shapes();
    EXPECT_GT(beside[0], 100u);
    EXPECT_EQ(beside, AnalysisTest::Directly([&] {
                Show("Histogram");
                Show(tab);
                return shapes();
              }));
    TestDriver::CloseAllWindows();
  }
}

}  // namespace twosamplewindow_test
