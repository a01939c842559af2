// The Univariate Plots window's computation, run without a window, and the
// window computing its Histogram and Quantile tabs when something changes
// rather than when it paints.
#include "univariatefixture.h"

#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

#include "data/datatablewindow.h"
#include "numerics/descriptive.h"
#include "plots/univariateplots.h"

namespace univariatecompute_test {

// V in rows 1..5 is 3, 1, 9, 2, 2.5: sorted 1 (row 2), 2 (row 4), 2.5
// (row 5), 3 (row 1), 9 (row 3).
const char* kV = "V\n3\n1\n9\n2\n2.5\n";

UnivariateSettings On(UnivariateOptions::Tab tab) {
  UnivariateSettings s;
  s.Variable = "V";
  s.Tab = tab;
  return s;
}

// Bins closed on the right over 1 .. 9 (integer bins over 0.5 .. 9.5),
// counted by hand; the slider starts at Sturges' 1 + ceil(log2 5) = 4.
TEST(UnivariateCompute, HistogramBinsWithoutAWindow) {
  auto data = TestDriver::DataSetFromText(kV);
  struct Case {
    double slider;
    bool integer;
    Integer plotWidth;
    Integer bins;
    double lo, hi, slider_after;
    std::vector<Integer> counts;  // from bin 1
  };
  for (const Case& c : {Case{-1, false, 0, 4, 1, 9, 4, {4, 0, 0, 1}},
                        Case{2, false, 0, 2, 1, 9, 2, {4, 1}},
                        Case{2.6, false, 0, 3, 1, 9, 2.6, {4, 0, 1}},
                        Case{-1, true, 300, 9, 0.5, 9.5, -1, {1, 2, 1, 0, 0, 0, 0, 0, 1}},
                        // A plot 15 pixels wide takes 5 bins at most (1.8 wide).
                        Case{-1, true, 15, 5, 0.5, 9.5, -1, {2, 2, 0, 0, 1}}}) {
    UnivariateSettings s = On(UnivariateOptions::Tab::Histogram);
    s.Bins = c.slider;
    s.IntegerBins = c.integer;
    s.PlotWidth = c.plotWidth;
    s.Display = UnivariateOptions::Display::Count;
    const UnivariateResult r = UnivariatePlots::Compute(*data, s);
    const UnivariateHistogram& h = r.Histogram;
    ASSERT_TRUE(h.Values) << c.slider;
    EXPECT_EQ(h.Count, c.bins) << c.slider;
    EXPECT_EQ(h.Lo, c.lo) << c.slider;
    EXPECT_EQ(h.Hi, c.hi) << c.slider;
    EXPECT_EQ(h.Slider, c.slider_after) << c.slider;
    EXPECT_EQ(std::vector<Integer>(h.Counts.begin() + 1, h.Counts.end()), c.counts) << c.slider;
    EXPECT_EQ(h.Divisor, 1);
    // Only the tab shown is worked out.
    EXPECT_FALSE(r.Quantile.Values);
    EXPECT_TRUE(r.Density.Curves.empty());
  }
  // "Proportion" divides by n, "Density" by n times the bin width.
  UnivariateSettings s = On(UnivariateOptions::Tab::Histogram);
  s.Bins = 2;
  s.Display = UnivariateOptions::Display::Density;
  EXPECT_EQ(UnivariatePlots::Compute(*data, s).Histogram.Divisor, 20);
  s.Display = UnivariateOptions::Display::Proportion;
  EXPECT_EQ(UnivariatePlots::Compute(*data, s).Histogram.Divisor, 5);
}

// The Normal view: scores qnorm(ppoints(5)) = qnorm(0.1, 0.3, 0.5, 0.7,
// 0.9) from R, each with its observation; Tukey's λ at the slider 60
// (λ = 1) puts the quantiles at 2p − 1, and cor(sort(V), 2p − 1) is 0.85
// exactly (6.8 / sqrt(40 · 1.6)).
// The histogram's binning by the width's reciprocal puts every value in the
// bin BinOf gives: on the edges (where the product and the quotient round
// apart), just beside them, outside the range, and values that are no number.
TEST(UnivariateCompute, TheBinningByReciprocalAgreesWithBinOfOnEveryEdge) {
  struct Layout {
    double lo, w;
    Integer bins;
  };
  for (const Layout& l : {Layout{0.5, 1, 9}, Layout{-3.7, 0.1, 74}, Layout{1e12, 0.3, 20}, Layout{0, 1.0 / 3, 30},
                          Layout{-1e-300, 7e-301, 5}}) {
    const UnivariateLayout::Binning binOf(l.lo, l.w, l.bins);
    std::vector<double> xs = {l.lo - l.w, l.lo + l.w * static_cast<double>(l.bins + 2), std::nan(""),
                              INFINITY, -INFINITY};
    for (Integer j = 0; j <= l.bins; ++j) {
      const double edge = l.lo + static_cast<double>(j) * l.w;
      for (const double x : {edge, std::nextafter(edge, -INFINITY), std::nextafter(edge, INFINITY),
                             edge + 1e-7 * l.w, edge + 2e-7 * l.w, edge + 0.5 * l.w})
        xs.push_back(x);
    }
    for (const double x : xs) EXPECT_EQ(binOf(x), UnivariateLayout::BinOf(x, l.lo, l.w, l.bins)) << x;
    // Counted all at once (four tallies in turn), the values fill the same bins.
    std::vector<Integer> counted(static_cast<std::size_t>(l.bins) + 1, 0), expected = counted;
    xs.insert(xs.begin(), 0.0);
    binOf.Count(xs, counted);
    for (std::size_t i = 1; i < xs.size(); ++i)
      ++expected[static_cast<std::size_t>(UnivariateLayout::BinOf(xs[i], l.lo, l.w, l.bins))];
    EXPECT_EQ(counted, expected) << l.lo;
  }
}

TEST(UnivariateCompute, QuantileViewsWithoutAWindow) {
  auto data = TestDriver::DataSetFromText(kV);
  UnivariateSettings s = On(UnivariateOptions::Tab::Quantile);
  s.Quantile = UnivariateOptions::QuantileView::Normal;
  UnivariateQuantile q = UnivariatePlots::Compute(*data, s).Quantile;
  ASSERT_TRUE(q.Values);
  EXPECT_EQ(q.Shows, UnivariateQuantile::View::Normal);
  EXPECT_NEAR(q.ProbHi, 1.28155156554460081, 1e-9);
  EXPECT_NEAR(q.ProbLo, -1.28155156554460081, 1e-9);
  EXPECT_EQ(q.DataLo, 1);
  EXPECT_EQ(q.DataHi, 9);
  ASSERT_EQ(q.Series.size(), 1u);
  const UnivariateSeries& n = q.Series[0];
  EXPECT_EQ(std::vector<double>(n.Along.begin() + 1, n.Along.end()), (std::vector<double>{1, 2, 2.5, 3, 9}));
  EXPECT_EQ(std::vector<Integer>(n.Obs.begin() + 1, n.Obs.end()), (std::vector<Integer>{2, 4, 5, 1, 3}));
  const std::vector<double> scores = {-1.28155156554460081, -0.52440051270804067, 0, 0.52440051270804067,
                                      1.28155156554460081};
  ASSERT_EQ(n.Up.size(), 6u);
  for (std::size_t i = 0; i < scores.size(); ++i) EXPECT_NEAR(n.Up[i + 1], scores[i], 1e-9) << i;

  s.Quantile = UnivariateOptions::QuantileView::Tukey;
  s.Lambda = 60;
  q = UnivariatePlots::Compute(*data, s).Quantile;
  ASSERT_TRUE(q.Values);
  EXPECT_EQ(q.Lambda, 1);
  EXPECT_NEAR(q.ProbLo, -0.8, 1e-15);
  EXPECT_NEAR(q.ProbHi, 0.8, 1e-15);
  ASSERT_EQ(q.Series.size(), 1u);
  const std::vector<double> twoP = {-0.8, -0.4, 0, 0.4, 0.8};
  for (std::size_t i = 0; i < twoP.size(); ++i) EXPECT_NEAR(q.Series[0].Up[i + 1], twoP[i], 1e-15) << i;
  EXPECT_NEAR(q.R, 0.85, 1e-15);
}

class UnivariateChangeTest : public UnivariateFixture {
 protected:
  const PlotClass& P() { return *window->Plot; }
  std::vector<long> Counts() {
    std::vector<long> out;
    for (const Platform::BoxShape* b : ShapesOf<Platform::BoxShape>(P())) {
      if (b->FillOpacity == 50) out.push_back(std::lround(std::abs(b->Height) / P().Yscale()));
    }
    return out;
  }
};

// The histogram follows a cell the user edits in the data window: 9 made 5
// moves the top value into the first of two bins over 1 .. 5 (1, 2, 2.5, 3
// in 1 .. 3; 5 in 3 .. 5).
TEST_F(UnivariateChangeTest, TheHistogramFollowsAnEditOfTheData) {
  DataFiles::ReadResult read = DataFiles::ReadDataText(kV);
  ASSERT_TRUE(read.Opened);
  const Integer columns = read.Table.ColumnCount();
  DataWindow* shown = OpenDataWindow(std::move(read.Table), columns, "V");
  ASSERT_NE(shown, nullptr);
  window = &TestDriver::OpenWindow<PolygonWindow>("VisualisePolygonPlot", shown);
  window->BinSlider = 2;
  Pick("DisplayMenu", "Count");
  TestDriver::CanvasPicture(*window->HistogramCanvas);
  EXPECT_EQ(Counts(), (std::vector<long>{4, 1}));
  EXPECT_EQ(P().Xmax, 9);
  DataTableWindow* table = DataTableWindow::Of(shown);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(TestDriver::EditListCell(*table->DataList, 2, 0, "5"));
  TestDriver::CanvasPicture(*window->HistogramCanvas);
  EXPECT_EQ(Counts(), (std::vector<long>{4, 1}));
  EXPECT_EQ(P().Xmax, 5);
  EXPECT_EQ(window->Computed.Histogram.Hi, 5);
  shown->Changed = false;
}

// Showing the Histogram tab counts its bins and sets the slider and the
// bins text before any paint; a drag of the bins, and a resize when the
// bins are integers, count them again, also before a paint.
TEST_F(UnivariateChangeTest, TheBinsAreCountedOnAChangeNotOnAPaint) {
  Open(kV);
  ASSERT_EQ(window->BinSlider, -1);
  TestDriver::ClickTab(*window, "PlotPanel", "Histogram");
  EXPECT_EQ(window->BinSlider, 4);
  EXPECT_EQ(window->BinsText->Text(), "Bins = 4");
  EXPECT_EQ(window->Computed.Histogram.Count, 4);
  // Forty pixels right is four bins more.
  TestDriver::DragInCanvas(*window->HistogramCanvas, 100, 100, 140, 100);
  EXPECT_EQ(window->BinSlider, 8);
  EXPECT_EQ(window->BinsText->Text(), "Bins = 8");
  EXPECT_EQ(window->Computed.Histogram.Count, 8);

  // 0 .. 2000 in integer bins is 2001 of them: as many as a third of the
  // plot's width allows, fewer in a narrower window.
  Open("V\n0\n2000\n");
  Tick("IntegerBox");
  // The plot's left edge is where its last paint put it.
  TestDriver::CanvasPicture(*window->HistogramCanvas);
  Tick("IntegerBox");
  Tick("IntegerBox");
  const Integer wide = window->Computed.Histogram.Count;
  EXPECT_EQ(wide, std::lround(P().Width() / 3.0));
  window->SetSize(window->Width() - 120, window->Height());
  const Integer narrow = window->Computed.Histogram.Count;
  EXPECT_EQ(narrow, wide - 40);
  EXPECT_EQ(window->BinsText->Text(), "Bins = " + std::to_string(narrow));
}

// The λ drag, and the view picked, show their λ and r before any paint.
TEST_F(UnivariateChangeTest, TheQuantileViewIsComputedOnAChangeNotOnAPaint) {
  Open(kV);
  Pick("QuantileMenu", "Tukey's λ");
  EXPECT_EQ(window->LambdaText->Text(), "λ = 0.15");  // the slider 43
  ASSERT_EQ(window->Computed.Quantile.Shows, UnivariateQuantile::View::Tukey);
  // Eighty-five pixels right is the slider 60: λ = 1, r = 0.85.
  TestDriver::DragInCanvas(*window->NormalCanvas, 100, 100, 185, 100);
  EXPECT_EQ(window->LambdaSlider, 60);
  EXPECT_EQ(window->LambdaText->Text(), "λ = 1.00");
  EXPECT_EQ(window->TukeyRText->Text(), "r = 0.8500");
  EXPECT_EQ(window->Computed.Quantile.Lambda, 1);
  Pick("QuantileMenu", "Normal");
  EXPECT_EQ(window->Computed.Quantile.Shows, UnivariateQuantile::View::Normal);
  EXPECT_NEAR(window->Computed.Quantile.ProbHi, 1.28155156554460081, 1e-9);
}

// A value exactly on a fence, Q3 + 1.5 IQR or Q1 - 1.5 IQR, lies inside
// the whiskers; a value just past one is drawn outside. Quartiles at the
// positions (n + 1) / 4 and 3 (n + 1) / 4: for 1, 2, 3, 4, 5, 6, 12 they are 2
// and 6, so the upper fence is 6 + 1.5 * 4 = 12; the mirror image puts the
// lower fence on -12.
TEST(UnivariateCompute, AValueOnAFenceIsInsideTheWhiskers) {
  struct Case {
    std::vector<double> sorted;  // from element 1
    double lower, upper;
    std::vector<double> outside;
  };
  for (const Case& c : {Case{{0, 1, 2, 3, 4, 5, 6, 12}, 1, 12, {}},
                        Case{{0, -12, -6, -5, -4, -3, -2, -1}, -12, -1, {}},
                        Case{{0, 1, 2, 3, 4, 5, 6, 12.5}, 1, 6, {12.5}},
                        Case{{0, -12.5, -6, -5, -4, -3, -2, -1}, -6, -1, {-12.5}}}) {
    const UnivariateLayout::BoxSummary box = UnivariateLayout::Summarise(c.sorted);
    EXPECT_EQ(box.Lower, c.lower) << c.sorted[1] << " .. " << c.sorted.back();
    EXPECT_EQ(box.Upper, c.upper) << c.sorted[1] << " .. " << c.sorted.back();
    EXPECT_EQ(box.Outside, c.outside) << c.sorted[1] << " .. " << c.sorted.back();
  }
}

// Every row a menu offers reads, in any letter case, as an option of its
// own; a text no row holds is refused rather than read as some option. The
// model rows read as the fitting reads their names, and a row's option
// gives back the row's text for the extraction, the kernels and the axis.
TEST(UnivariateOptionTexts, EveryRowReadsAsItsOwnOption) {
  namespace O = UnivariateOptions;
  auto upper = [](String text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  auto check = [&](const char* menu, const std::vector<String>& rows, auto parse) {
    std::set<long> seen;
    for (const String& row : rows) {
      const auto option = parse(row);
      EXPECT_EQ(parse(upper(row)), option) << menu << ": " << row;
      seen.insert(static_cast<long>(option));
      EXPECT_THROW(parse(row + " "), std::invalid_argument) << menu << ": " << row;
    }
    EXPECT_EQ(seen.size(), rows.size()) << menu;
    EXPECT_THROW(parse("Nonesuch"), std::invalid_argument) << menu;
    EXPECT_THROW(parse(""), std::invalid_argument) << menu;
  };
  check("Tab", {"Dot", "Histogram", "Density", "Box", "Quantile"}, O::TabFromText);
  check("Transform", O::TransformItems(), O::TransformFromText);
  check("Kernel", O::KernelItems(), O::KernelFromText);
  check("Display", O::DisplayItems(), O::DisplayFromText);
  check("Error", O::ErrorBarItems(), O::ErrorBarFromText);
  check("Quantile", O::QuantileViewItems(), O::QuantileViewFromText);
  check("Model", O::ModelItems(), O::ModelFromText);
  check("Cluster", O::ClusterItems(), O::ClustersFromText);
  for (const String& row : O::TransformItems()) EXPECT_EQ(O::Text(O::TransformFromText(row)), row);
  for (const String& row : O::KernelItems()) EXPECT_EQ(O::Text(O::KernelFromText(row)), row);
  for (const String& row : O::DisplayItems()) EXPECT_EQ(O::Text(O::DisplayFromText(row)), row);
  for (const String& row : O::ModelItems()) {
    EXPECT_EQ(O::ModelFromText(row), Reliability::ModelOf(row)) << row;
    EXPECT_EQ(O::Text(O::ModelFromText(row)), row);
  }
  EXPECT_EQ(O::ClustersFromText("None"), 0);
  EXPECT_EQ(O::ClustersFromText("4-means"), 4);
  EXPECT_TRUE(O::IsMeanBar(O::ErrorBarFromText("Mean ± PI")));
  EXPECT_FALSE(O::IsMeanBar(O::ErrorBarFromText("Box Plot")));
}

// Each tab, clicked, is the tab the window computes for.
TEST_F(UnivariateChangeTest, EachTabIsComputedAsItself) {
  using Tab = UnivariateOptions::Tab;
  Open(kV);
  const std::pair<const char*, Tab> tabs[] = {{"Histogram", Tab::Histogram}, {"Density", Tab::Density},
                                              {"Box", Tab::Box}, {"Quantile", Tab::Quantile}, {"Dot", Tab::Dot}};
  for (const auto& [caption, tab] : tabs) {
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", caption));
    EXPECT_EQ(window->Computed.Shown.Tab, tab) << caption;
  }
}

// Values extracted into the storage of earlier ones are the values extracted
// afresh, whatever the earlier ones were: split or not, more levels or
// fewer, more values or fewer.
TEST(UnivariateCompute, ValuesInRecycledStorageAreTheValuesAfresh) {
  namespace O = UnivariateOptions;
  auto data = TestDriver::DataSetFromText(
      "V\tG\tH\n100\ta\tx\n0\tb\ty\n10\ta\tz\n1000\tb\tx\n-5\ta\ty\n1\tc\tz\n7\tc\tw\n");
  auto settings = [](const char* split, O::Transform transform) {
    UnivariateSettings s;
    s.Variable = "V";
    s.Split = split;
    s.Transform = transform;
    return s;
  };
  const UnivariateSettings cases[] = {settings("", O::Transform::None), settings("G", O::Transform::None),
                                      settings("H", O::Transform::Log10), settings("", O::Transform::Ln),
                                      settings("G", O::Transform::Square)};
  for (const UnivariateSettings& earlier : cases) {
    for (const UnivariateSettings& now : cases) {
      const UnivariateValues fresh = UnivariatePlots::Extract(*data, now);
      const UnivariateValues v = UnivariatePlots::Extract(*data, now, UnivariatePlots::Extract(*data, earlier));
      const String pair = earlier.Split + "/" + O::Text(earlier.Transform) + " then " + now.Split + "/" +
                          O::Text(now.Transform);
      EXPECT_EQ(v.GID, fresh.GID) << pair;
      EXPECT_EQ(v.X, fresh.X) << pair;
      EXPECT_EQ(v.XObs, fresh.XObs) << pair;
      EXPECT_EQ(v.Group, fresh.Group) << pair;
      EXPECT_EQ(v.GCounts, fresh.GCounts) << pair;
      EXPECT_EQ(v.Groups, fresh.Groups) << pair;
      EXPECT_EQ(v.LevelValues, fresh.LevelValues) << pair;
      EXPECT_EQ(v.LevelObs, fresh.LevelObs) << pair;
      EXPECT_EQ(v.LevelNames, fresh.LevelNames) << pair;
      EXPECT_EQ(v.Label, fresh.Label) << pair;
    }
  }
}

// The range is the smallest and the largest value as Minimum and Maximum
// find them, to the sign of a zero (the first of equal values) and past
// values that are no number; widened only when it is one point.
TEST(UnivariateCompute, TheValueRangeIsMinimumToMaximum) {
  const double nan = std::nan("");
  const std::vector<std::vector<double>> cases = {
      {0, 1, 5, 5, 0.0, 5, -0.0},      // the first zero is +0, the later -0 in the first running pair
      {0, -1, -5, -5, -0.0, -5, 0.0},  // and the mirror image for the largest
      {0, 3, nan, -2, 7, nan, 1, 4, 4, -2, 9, 0.5},
      {0, nan, 1, 2},
      {0, -0.0, 0.0, -0.0, 0.0, 0.0, 2},
  };
  for (const std::vector<double>& values : cases) {
    double lo = 0, hi = 0;
    UnivariateLayout::ValueRange(values, lo, hi);
    const double min = Numerics::Minimum(values), max = Numerics::Maximum(values);
    if (std::isnan(min) || std::isnan(max)) {
      EXPECT_TRUE(std::isnan(lo) && std::isnan(hi)) << values.size();
      continue;
    }
    EXPECT_EQ(lo, min) << values.size();
    EXPECT_EQ(hi, max) << values.size();
    EXPECT_EQ(std::signbit(lo), std::signbit(min)) << values[1];
    EXPECT_EQ(std::signbit(hi), std::signbit(max)) << values[1];
  }
  // Many values of a known smallest and largest, every position a running pair may take.
  std::vector<double> many(1, 0.0);
  for (int i = 1; i <= 10007; ++i) many.push_back(std::sin(static_cast<double>(i)) * 100);
  double lo = 0, hi = 0;
  UnivariateLayout::ValueRange(many, lo, hi);
  EXPECT_EQ(lo, Numerics::Minimum(many));
  EXPECT_EQ(hi, Numerics::Maximum(many));
}

}  // namespace
