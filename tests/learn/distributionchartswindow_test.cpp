// The Discrete Distributions window: bars against R's dbinom, dpois,
// dsignrank and dwilcox, the totals of selected bars exact and by the normal
// approximation (pnorm differences), and bar selection by clicks as the user
// makes them. Reference values: distribution_reference.py.

#include "learn/distributionchartswindow.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/parvex.h"
#include "platform/checked.h"
#include "platform/reach.h"
#include "platform/vectorpicture.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"

namespace distributionchartswindow_test {

using Chart = DiscreteProbWindow::Chart;
using Settings = DiscreteProbWindow::ChartSettings;
using TestDriver::Control;

// The canvases at the window's minimum size: 410 by 200.
const FixedPlotTarget kCanvas(410, 200);

// Kind stays at its default, and the expected totals of the tests below hold only while that
// default is the binomial chart.
Settings Binomial(Integer n, double p, bool approx = false) {
  Settings s;
  s.N = n;
  s.P = p;
  s.Approximation = approx;
  return s;
}
Settings Poisson(double lambda, bool approx = false) {
  Settings s;
  s.Kind = Chart::Poisson;
  s.Lambda = lambda;
  s.Approximation = approx;
  return s;
}
// N serves this chart as well as the binomial one, so Kind alone tells the two apart. With N = n
// the statistic runs from 0 to n(n + 1) / 2, which makes n(n + 1) / 2 + 1 bars.
Settings SignedRank(Integer n, bool approx = false) {
  Settings s;
  s.Kind = Chart::SignedRank;
  s.N = n;
  s.Approximation = approx;
  return s;
}
// The bars are counted from 0 while the statistic W starts at its smallest rank sum, na(na + 1) /
// 2. For na = nb = 2 bar 0 is W = 3 and bar 2 is W = 5.
Settings RankSum(Integer na, Integer nb, bool approx = false) {
  Settings s;
  s.Kind = Chart::Wilcoxon;
  s.NA = na;
  s.NB = nb;
  s.Approximation = approx;
  return s;
}

// The flags are indexed by bar, not by the value of the statistic. An index must be below size,
// since operator[] does not check it; an empty list gives a selection with no bar in it.
std::vector<bool> Bars(std::initializer_list<Integer> on, std::size_t size = 501) {
  std::vector<bool> v(size, false);
  for (Integer j : on) v[static_cast<std::size_t>(j)] = true;
  return v;
}
// The last bar is included, so BarsUpTo(10) sets eleven flags. The vector has 501 of them, so last
// may be at most 500.
std::vector<bool> BarsUpTo(Integer last) {
  std::vector<bool> v(501, false);
  for (Integer j = 0; j <= last; ++j) v[static_cast<std::size_t>(j)] = true;
  return v;
}

TEST(DiscreteCharts, TotalsOfSelectedBars) {
  struct Case {
    Settings settings;
    std::vector<bool> selected;
    const char* total;
    bool curve;
  };
  // With the approximation each selected bar j counts as the normal area from j - 0.5 to j + 0.5.
  // For n = 10, p = 0.5 all bars together cover -0.5 to 10.5, that is 3.48 standard deviations to
  // each side of 5, so the total is 0.9995 and not 1. The exact total stands beside it in the same
  // text.
  const Case cases[] = {
      {Binomial(10, 0.5), Bars({5}), "0.2461", false},        // dbinom(5, 10, 0.5)
      {Binomial(10, 0.5, true), Bars({5}), "0.2482 (normal approximation; exact 0.2461)", true},   // pnorm(5.5, 5, sqrt(2.5)) - pnorm(4.5, ...)
      {Binomial(10, 0.5), BarsUpTo(10), "1.0000", false},
      {Binomial(10, 0.5, true), BarsUpTo(10), "0.9995 (normal approximation; exact 1.0000)", true},
      {Binomial(10, 0.5), Bars({}), "0.0000", false},
      {Binomial(10, 0.0, true), Bars({0}), "1.0000", false},  // sigma 0: no curve, exact total
      {Binomial(10, 1.0, true), Bars({10}), "1.0000", false},
      {Binomial(10, 1.0, true), Bars({9}), "0.0000", false},
      {Binomial(5, 0.5), Bars({8}), "0.0000", false},         // a flag beyond the bars is not counted
      {Poisson(5), Bars({5}), "0.1755", false},               // dpois(5, 5)
      {Poisson(5, true), Bars({5}), "0.1769 (normal approximation; exact 0.1755)", true},
      {Poisson(10), BarsUpTo(20), "0.9984", false},           // ppois(20, 10)
      {Poisson(0, true), Bars({0}), "1.0000", false},
      {SignedRank(10), BarsUpTo(8), "0.0244", false},         // psignrank(8, 10) = 25/1024
      {SignedRank(10, true), BarsUpTo(8), "0.0242 (normal approximation; exact 0.0244)", true},
      {RankSum(2, 2), Bars({2}), "0.3333", false},            // dwilcox(2, 2, 2): W = 5
      {RankSum(2, 2, true), Bars({2}), "0.3015 (normal approximation; exact 0.3333)", true},
      {RankSum(2, 2), BarsUpTo(4), "1.0000", false},
  };
  for (const auto& c : cases) {
    const auto r = DiscreteCharts::Compute(kCanvas, c.settings, c.selected);
    // The whole text is compared, so the wording and the rounding to four decimals are fixed here
    // along with the number.
    EXPECT_EQ(DiscreteProbWindow::TotalText(r), String("Probability Selected = ") + c.total)
        << static_cast<int>(c.settings.Kind) << " n " << c.settings.N << " p " << c.settings.P;
    // Asking for the approximation is not enough to get a curve: the rows with p = 0, p = 1 or
    // lambda = 0 ask for it, have no spread, and expect false.
    EXPECT_EQ(r.Curve, c.curve);
  }
}

TEST(DiscreteCharts, BarsAreThePointProbabilities) {
  struct Case {
    Settings settings;
    std::vector<double> p;
  };
  // A row may list just the first bars of its chart, as the Poisson rows do. The order is that of
  // the bars, so the rank sum row starts at W = 3.
  const Case cases[] = {
      // dbinom(0:7, 7, 0.3)
      {Binomial(7, 0.3), {0.0823543, 0.2470629, 0.3176523, 0.2268945, 0.0972405, 0.0250047, 0.0035721, 0.0002187}},
      // dpois(0:4, 2.5), the first five of 21 bars
      {Poisson(2.5), {0.0820849986239, 0.20521249656, 0.2565156207, 0.21376301725, 0.133601885781}},
      // dsignrank(0:10, 4)
      {SignedRank(4), {1 / 16., 1 / 16., 1 / 16., 2 / 16., 2 / 16., 2 / 16., 2 / 16., 2 / 16., 1 / 16., 1 / 16., 1 / 16.}},
      // dwilcox(0:6, 2, 3): W = 3 to 9
      {RankSum(2, 3), {0.1, 0.1, 0.2, 0.2, 0.2, 0.1, 0.1}},
      {Binomial(4, 0.0), {1, 0, 0, 0, 0}},
      {Poisson(0), {1, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto r = DiscreteCharts::Compute(kCanvas, c.settings, {});
    // Stops the test before the loop below could read past the end of a chart with too few bars.
    ASSERT_GE(r.Probabilities.size(), c.p.size());
    // The reference values must be good to 1e-12. The binomial ones are, although short: products
    // of seven factors 0.3 or 0.7 end at the seventh decimal.
    for (std::size_t j = 0; j < c.p.size(); ++j) EXPECT_NEAR(r.Probabilities[j], c.p[j], 1e-12) << j;
  }
  // The Poisson distribution has no largest value, so the chart has to stop somewhere: here at 20,
  // which makes 21 bars counting 0.
  EXPECT_EQ(DiscreteCharts::Compute(kCanvas, Poisson(2.5), {}).Probabilities.size(), 21u);
}

// Bar outlines, in drawing order: the rectangles whose fill is transparent.
std::vector<const Platform::BoxShape*> Outlines(const PlotClass& plot) {
  // The pointers lead into the shapes of the plot, so the plot must outlive the list. Where a test
  // passes the plot of a temporary result it takes just the size within the same statement.
  std::vector<const Platform::BoxShape*> out;
  for (std::size_t i = 1; i < plot.Vectors->ShapeCount(); ++i)
    if (const auto* b = plot.Vectors->ShapeAt(i).As<Platform::BoxShape>(); b && b->FillOpacity == 0) out.push_back(b);
  return out;
}

// The value labels under the bars, left to right (the probability scale's
// stand left of them).
std::vector<String> Labels(const PlotClass& plot) {
  // The texts are copied, so unlike the outlines they may be kept after the plot is gone.
  std::vector<String> out;
  for (std::size_t i = 0; i < plot.Vectors->ShapeCount(); ++i)
    if (const auto* s = plot.Vectors->ShapeAt(i).As<Platform::LabelShape>(); s && s->X >= plot.Left)
      out.push_back(s->Text);
  return out;
}

TEST(DiscreteCharts, GeometryOutlinesAndLabels) {
  // Defaults: 11 bars from the probability scale's margin to column 400;
  // the tallest spans the plot height (175 - 10).
  const auto binomial = DiscreteCharts::Compute(kCanvas, Binomial(10, 0.5), {});
  EXPECT_GT(binomial.Left, 10);
  // The bars share the width between Left and column 400 evenly, in fractions of a pixel. With
  // Left at 48, for example, each of the 11 bars would be 352 / 11 = 32 wide.
  EXPECT_DOUBLE_EQ(binomial.BarWidth, (400.0 - static_cast<double>(binomial.Left)) / 11);
  EXPECT_EQ(binomial.Right, Platform::TruncToInteger(static_cast<double>(binomial.Left) + 11 * binomial.BarWidth));
  // Eleven times the rounded width can come out just under 400, and truncation then gives 399, so
  // both columns are accepted.
  EXPECT_GE(binomial.Right, 399);
  const auto outlines = Outlines(*binomial.Plot);
  ASSERT_EQ(outlines.size(), 11u);
  // Rows grow downwards, so a bar drawn up from its foot has a negative height. Bar 5 is the
  // tallest with 252/1024 and takes all 165 rows; bar 3 with 120/1024 takes 165 * 120 / 252, about
  // 78.6.
  EXPECT_DOUBLE_EQ(outlines[5]->Height, -165);
  EXPECT_NEAR(outlines[3]->Height, -165 * 0.1171875 / 0.24609375, 1e-9);
  // Rank charts: rectangles up to 21 bars, a stepped outline beyond.
  EXPECT_EQ(Outlines(*DiscreteCharts::Compute(kCanvas, SignedRank(5), {}).Plot).size(), 16u);
  // These cases sit on both sides of the limit: n = 5 has 5 * 6 / 2 + 1 = 16 bars and n = 6 has
  // 22, while group sizes 4 and 5 give 4 * 5 + 1 = 21 and 3 and 7 give 22.
  EXPECT_EQ(Outlines(*DiscreteCharts::Compute(kCanvas, SignedRank(6), {}).Plot).size(), 0u);
  EXPECT_EQ(Outlines(*DiscreteCharts::Compute(kCanvas, RankSum(4, 5), {}).Plot).size(), 21u);
  EXPECT_EQ(Outlines(*DiscreteCharts::Compute(kCanvas, RankSum(3, 7), {}).Plot).size(), 0u);
  EXPECT_EQ(DiscreteCharts::Compute(kCanvas, SignedRank(20), {}).Probabilities.size(), 211u);
  EXPECT_EQ(DiscreteCharts::Compute(kCanvas, RankSum(15, 15), {}).Probabilities.size(), 226u);
  // Labels at the axis ticks of the statistic's values.
  EXPECT_EQ(Labels(*DiscreteCharts::Compute(kCanvas, SignedRank(10), {}).Plot),
            (std::vector<String>{"0", "10", "20", "30", "40", "50"}));
  // The labels carry W itself and not the bar index: two ranks out of four sum to at least 1 + 2 =
  // 3 and at most 3 + 4 = 7.
  EXPECT_EQ(Labels(*DiscreteCharts::Compute(kCanvas, RankSum(2, 2), {}).Plot),
            (std::vector<String>{"3", "4", "5", "6", "7"}));
  EXPECT_EQ(Labels(*DiscreteCharts::Compute(kCanvas, SignedRank(1), {}).Plot),
            (std::vector<String>{"0", "1"}));
  // Every i-th value on the binomial chart, from 0.
  const auto n50 = Labels(*DiscreteCharts::Compute(kCanvas, Binomial(50, 0.5), {}).Plot);
  ASSERT_GE(n50.size(), 2u);
  EXPECT_EQ(n50[0], "0");
  // With 51 bars some values must go without a label; how many is left open.
  EXPECT_LT(n50.size(), 51u);
}

TEST(DiscreteCharts, TheCurveSpansTheBars) {
  const auto r = DiscreteCharts::Compute(kCanvas, Binomial(10, 0.5, true), {});
  // The start values lie far outside the canvas, so a plot without a blue segment fails the checks
  // below instead of passing them.
  double first = 1e9, last = -1e9;
  for (std::size_t i = 0; i < r.Plot->Vectors->ShapeCount(); ++i)
    if (const auto* s = r.Plot->Vectors->ShapeAt(i).As<Platform::SegmentShape>();
        s && s->BorderColour == Platform::Rgb(0, 0, 255)) {
      first = std::min(first, s->X);
      last = std::max(last, s->X2);
    }
  // The curve has to begin exactly at the left edge of bar 0, but it may end up to three pixels
  // short of the right edge, though not beyond it.
  EXPECT_EQ(first, r.Left);
  EXPECT_GT(last, r.Right - 3);
  EXPECT_LE(last, r.Right);
}

// Where the normal density peaks above the tallest bar (few values, or a
// small spread) the curve keeps the bars' scale and is cut at the top of
// the plot, inside the canvas.
TEST(DiscreteCharts, TheCurveStaysInsideThePlot) {
  // In each case the normal density at its mean is higher than the tallest bar. For n = 1, p = 0.5
  // the standard deviation is 0.5 and the density peaks at 0.3989 / 0.5 = 0.80, against bars of
  // 0.5.
  const Settings cases[] = {Binomial(1, 0.5, true), Binomial(2, 0.5, true), Binomial(1, 0.01, true),
                            Poisson(0.01, true),    SignedRank(1, true),    RankSum(1, 1, true)};
  for (const Settings& c : cases) {
    const auto r = DiscreteCharts::Compute(kCanvas, c, {});
    ASSERT_TRUE(r.Curve);
    const double top = static_cast<double>(r.Plot->Top), bottom = static_cast<double>(r.Plot->Bottom);
    Integer segments = 0, onTop = 0;
    for (std::size_t i = 0; i < r.Plot->Vectors->ShapeCount(); ++i)
      if (const auto* s = r.Plot->Vectors->ShapeAt(i).As<Platform::SegmentShape>();
          s && s->BorderColour == Platform::Rgb(0, 0, 255)) {
        ++segments;
        for (double y : {s->Y, s->Y2}) {
          EXPECT_GE(y, top) << static_cast<int>(c.Kind) << " " << c.N << " " << c.P;
          EXPECT_LE(y, bottom);
          // The comparison is exact because a cut segment has to end on the top row itself. A
          // count above 0 shows that the curve was cut there and not scaled down to fit.
          if (y == top) ++onTop;
        }
      }
    // Without this a plot with few or no curve segments would satisfy the row checks above.
    EXPECT_GT(segments, 10);
    EXPECT_GT(onTop, 0);
  }
}

// ---- The window, as the user drives it --------------------------------------

class DiscreteWindowTest : public GuiTest {
 protected:
  DiscreteProbWindow& Open() {
    App();
    return TestDriver::OpenWindow<DiscreteProbWindow>("LearnDistributions");
  }
  static Platform::DrawArea& Canvas(DiscreteProbWindow& w, const char* name) {
    return Control<Platform::DrawArea>(w, name);
  }
  // Paints the canvas and answers the total it shows.
  static String Total(DiscreteProbWindow& w, const char* canvas) {
    // The label is read after the paint, so it belongs to the selection and settings as they stand
    // now.
    TestDriver::CanvasPicture(Canvas(w, canvas));
    return TestDriver::LabelText(w, "ProbText");
  }
  // Aims at the middle of bar j: for j = 5 that is five and a half bar widths right of the bars'
  // left edge. The canvas is painted first because BinomialLeft and BarWidth are used for
  // whichever chart is clicked, and so must be those of this canvas at its present size and
  // settings.
  static void ClickBar(DiscreteProbWindow& w, const char* canvas, Integer j, double y = 100) {
    TestDriver::CanvasPicture(Canvas(w, canvas));
    TestDriver::ClickCanvas(Canvas(w, canvas), w.BinomialLeft + (static_cast<double>(j) + 0.5) * w.BarWidth, y);
  }
  static void Slide(DiscreteProbWindow& w, const char* slider, Integer value) {
    TestDriver::DragOnItsPage(w, slider, value);
  }
};

TEST_F(DiscreteWindowTest, OpensWithTheDefaultLabels) {
  DiscreteProbWindow& w = Open();
  EXPECT_EQ(w.Title(), "Discrete Distributions");
  const std::pair<const char*, const char*> labels[] = {{"NText", "n = 10"},   {"PText", "p = 0.50"},
                                                        {"λText", "λ = 5.00"}, {"SRNText", "n = 10"},
                                                        {"NaText", "nA = 2"},  {"NbText", "nB = 2"}};
  for (const auto& [name, text] : labels) EXPECT_EQ(TestDriver::LabelText(w, name), text);
  EXPECT_FALSE(Control<Platform::TickBox>(w, "ApproxBox").Value());
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.0000");
}

TEST_F(DiscreteWindowTest, SliderLabels) {
  DiscreteProbWindow& w = Open();
  // The numbers are slider positions, not parameter values: p moves in hundredths and lambda in
  // steps of 0.05, so position 200 reads as 10.00. The rows run one after another in the same
  // window.
  const std::tuple<const char*, Integer, const char*, const char*> cases[] = {
      {"PSlider", 7, "PText", "p = 0.07"},         {"PSlider", 100, "PText", "p = 1.00"},
      {"LambdaSlider", 1, "λText", "λ = 0.05"},     {"LambdaSlider", 0, "λText", "λ = 0.00"},
      {"LambdaSlider", 200, "λText", "λ = 10.00"},  {"NSlider", 50, "NText", "n = 50"},
      {"SRNSlider", 20, "SRNText", "n = 20"},       {"NaSlider", 15, "NaText", "nA = 15"},
      {"NbSlider", 1, "NbText", "nB = 1"},
  };
  for (const auto& [slider, value, label, text] : cases) {
    Slide(w, slider, value);
    EXPECT_EQ(TestDriver::LabelText(w, label), text);
  }
}

TEST_F(DiscreteWindowTest, ClicksSelectAndClearBars) {
  DiscreteProbWindow& w = Open();
  ClickBar(w, "BinomialCanvas", 5);
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.2461");
  TestDriver::PressButton(w, "ApproxBox");
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.2482 (normal approximation; exact 0.2461)");
  // Checked while the label holds its longer wording, the one with the approximation and the exact
  // total, which is the one most likely to be cut.
  EXPECT_EQ(Platform::CutTexts(Control<Platform::TextLabel>(w, "ProbText")), std::vector<String>{});
  TestDriver::PressButton(w, "ApproxBox");
  // A second click on the bar clears it; a click in the margin above or the
  // label band below a bar selects that bar.
  ClickBar(w, "BinomialCanvas", 5);
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.0000");
  // The plot runs from row 10 to row 175, so row 2 lies above it and row 190 below. Both clicks
  // must still find their bar by the column.
  ClickBar(w, "BinomialCanvas", 5, 2);
  ClickBar(w, "BinomialCanvas", 0, 190);
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.2471");  // (252 + 1) / 1024
  // The selection stays by bar index across slider changes.
  Slide(w, "NSlider", 4);
  // With n = 4 there is no bar 5, so its flag is not counted and bar 0 gives 1/16. The flag is
  // kept all the same, which is why the old total returns with n = 10.
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.0625");  // dbinom(0, 4, 0.5)
  Slide(w, "NSlider", 10);
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.2471");
  // A release at the right edge of the last bar clears the chart.
  TestDriver::ClickCanvas(Canvas(w, "BinomialCanvas"), w.BinomialRight, 100);
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.0000");
}

TEST_F(DiscreteWindowTest, EachChartKeepsItsOwnSelection) {
  DiscreteProbWindow& w = Open();
  ClickBar(w, "BinomialCanvas", 5);
  // The tab is brought up before its canvas is painted or clicked. Bar 5 is selected on the
  // binomial chart at this point, and the Poisson total must still be 0.
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Poisson"));
  EXPECT_EQ(Total(w, "PoissonCanvas"), "Probability Selected = 0.0000");
  ClickBar(w, "PoissonCanvas", 5);
  EXPECT_EQ(Total(w, "PoissonCanvas"), "Probability Selected = 0.1755");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Wilcoxon"));
  Slide(w, "NaSlider", 15);
  Slide(w, "NbSlider", 15);
  ClickBar(w, "RankSumCanvas", 200);
  // With both groups at 15 there are 226 bars, so bar 200 exists. Its probability is below 0.00005
  // and the total would show 0.0000 either way, so the flag is read directly.
  EXPECT_TRUE(w.WilcoxonSelect[200]);
  TestDriver::ClickCanvas(Canvas(w, "RankSumCanvas"), 2, 100);  // left of bar 0
  EXPECT_FALSE(w.WilcoxonSelect[200]);
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Binomial"));
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.2461");
  EXPECT_TRUE(w.PoissonSelect[5]);
  // Copy takes the chart painted last.
  TestDriver::HoldModifiers(true);
  // The binomial canvas was painted last, by the total read above. The modifiers are held just for
  // this choice of Copy and released straight after it.
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  // rfind with position 0 is a test for how the text begins; what follows the opening is not
  // checked.
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Show[Graphics[{", 0), 0u);
}

// Each chart's bars stand against a probability scale: a tick and a number
// left of the bars at the height a bar of that probability reaches, every
// number whole inside the canvas and clear of the others, and the scale's
// title beside them.
TEST_F(DiscreteWindowTest, TheBarsStandOnAProbabilityScale) {
  DiscreteProbWindow& w = Open();
  const std::pair<const char*, const char*> tabs[] = {
      {"Binomial", "BinomialCanvas"}, {"Poisson", "PoissonCanvas"}, {"Signed-Rank", "SRCanvas"}, {"Wilcoxon", "RankSumCanvas"}};
  for (const auto& [tab, canvas] : tabs) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", tab));
    TestDriver::CanvasPicture(Canvas(w, canvas));
    ASSERT_TRUE(w.Plot);
    const PlotClass& plot = *w.Plot;
    // Just the probabilities are taken from this computation; the rows and columns compared below
    // come from the plot the window painted.
    const auto bars = DiscreteCharts::Compute(kCanvas, w.Settings(), {}).Probabilities;
    const double max = *std::max_element(bars.begin(), bars.end());
    const double left = static_cast<double>(w.BinomialLeft), bottom = static_cast<double>(plot.Bottom);
    std::vector<double> rows;
    std::vector<const Platform::LabelShape*> numbers;
    bool titled = false;
    for (std::size_t i = 0; i < plot.Vectors->ShapeCount(); ++i) {
      // A horizontal segment that ends at least 5 pixels left of the bars counts as a tick of the
      // scale. That leaves out whatever is drawn under or across the bars.
      const Platform::ShapeBase& shape = plot.Vectors->ShapeAt(i);
      if (const auto* s = shape.As<Platform::SegmentShape>(); s && s->Y == s->Y2 && s->X2 <= left - 5)
        rows.push_back(s->Y);
      // The title is picked out first, so it does not land among the numbers, where std::stod
      // would throw on it.
      if (const auto* s = shape.As<Platform::LabelShape>(); s && s->Text == "Probability") titled = true;
      else if (s && PlotClass::LabelBox(*s).Right <= left - 5) numbers.push_back(s);
    }
    EXPECT_TRUE(titled);
    ASSERT_GE(rows.size(), 3u);
    // Ticks and numbers are paired by index below, which needs equal counts and the same drawing
    // order for both.
    ASSERT_EQ(numbers.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const double value = std::stod(numbers[k]->Text);
      // The tallest bar fills the plot height, so a value v belongs v * height / max above the
      // foot. With 165 rows and a tallest bar of 0.2461, the number 0.1 stands about 67 rows up;
      // one pixel is allowed for rounding.
      EXPECT_NEAR(rows[k], bottom - value * static_cast<double>(plot.Height()) / max, 1) << numbers[k]->Text;
      const TextBox box = PlotClass::LabelBox(*numbers[k]);
      EXPECT_LE(box.Top, rows[k]);
      EXPECT_GE(box.Bottom, rows[k]);
      EXPECT_GE(box.Left, 0);
      if (k > 0) {
        EXPECT_FALSE(box.Overlaps(PlotClass::LabelBox(*numbers[k - 1]))) << numbers[k]->Text;
      }
    }
    // The number is parsed, so 0 passes with or without decimals.
    EXPECT_EQ(std::stod(numbers.front()->Text), 0) << numbers.front()->Text;
  }
}

TEST_F(DiscreteWindowTest, WideningTheWindowWidensTheBars) {
  DiscreteProbWindow& w = Open();
  ClickBar(w, "BinomialCanvas", 5);
  w.SetSize(650, 410);
  // This also repaints the canvas at its new size, which has to happen before BarWidth is read.
  // The selection of bar 5 survives the change of size.
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.2461");
  EXPECT_DOUBLE_EQ(w.BarWidth, (600.0 - static_cast<double>(w.BinomialLeft)) / 11);
  ClickBar(w, "BinomialCanvas", 6);
  EXPECT_EQ(Total(w, "BinomialCanvas"), "Probability Selected = 0.4512");  // (252 + 210) / 1024
}

TEST_F(DiscreteWindowTest, TheLastBarsOfTheLargestChartsAreClickable) {
  DiscreteProbWindow& w = Open();
  Slide(w, "NSlider", 50);
  ClickBar(w, "BinomialCanvas", 50);
  EXPECT_TRUE(w.BinomialSelect[50]);
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Signed-Rank"));
  Slide(w, "SRNSlider", 20);
  // The last bar is 20 * 21 / 2 = 210. The 211 bars share less than 390 pixels at the smallest
  // size, so each is under two pixels wide and a small error in turning a column into a bar would
  // miss it.
  ClickBar(w, "SRCanvas", 210);
  EXPECT_TRUE(w.SignedRankSelect[210]);
  // The probability is about 0.00000095 and rounds to 0.0000, so the total cannot show that the
  // bar is selected; the flag above does.
  EXPECT_EQ(Total(w, "SRCanvas"), "Probability Selected = 0.0000");  // 2^-20
}

}  // namespace
