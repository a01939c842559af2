// The Time Plot window driven as a user drives it, its views read back from
// the plot's recorded shapes and the labels under them. Reference values
// are R's: cor(y[1:(n-L)], y[(1+L):n]), acf(y, lag.max = floor(n/2)),
// lm(log10(v) ~ log10(1:J)) on block-mean variances, and the spectrum
// Mod(fft(c(y - mean(y), 0, ...)))/m^2 doubled inside, committed as numbers.
#include "plots/timewindow.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "../analysis/analysis_support.h"
#include "heldpicture.h"
#include "numerics/axes.h"
#include "platform/numtext.h"
#include "platform/qt/dotblend.h"
#include "platform/random.h"
#include "platform/vectorpicture.h"
#include "plot/graphs.h"
#include "plots/timeseries.h"
#include "plots/plotshapes.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace timewindow_test {

using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::SegmentShape;

// Response y, then time t, in rows: the window opens with Y against T.
String Series(const std::vector<double>& t, const std::vector<double>& y, const char* extra = nullptr,
              const std::vector<String>& extraValues = {}) {
  std::ostringstream s;
  s.precision(17);  // every value read back as it was
  s << "Y\tT" << (extra ? String("\t") + extra : String()) << "\n";
  for (std::size_t i = 0; i < t.size(); ++i) {
    s << y[i] << "\t" << t[i];
    if (extra) s << "\t" << extraValues[i];
    s << "\n";
  }
  return s.str();
}

std::vector<double> OneTo(Integer n) {
  std::vector<double> v;
  for (Integer i = 1; i <= n; ++i) v.push_back(static_cast<double>(i));
  return v;
}

const std::vector<double> kPi8 = {3, 1, 4, 1, 5, 9, 2, 6};

// R(1..maxLag) of v(1..m) summed directly, in long double from values
// taken from the first one (exact for values close together), as the
// reference for the sums by transform.
std::vector<double> DirectAutocorrelations(const std::vector<double>& v, Integer maxLag) {
  const std::size_t m = v.size() - 1;
  std::vector<long double> d(m + 1, 0);
  long double mean = 0;
  for (std::size_t i = 1; i <= m; ++i) mean += d[i] = static_cast<long double>(v[i] - v[1]);
  mean /= static_cast<long double>(m);
  long double squares = 0;
  for (std::size_t i = 1; i <= m; ++i) squares += (d[i] - mean) * (d[i] - mean);
  std::vector<double> r(static_cast<std::size_t>(maxLag) + 1, 0.0);
  for (std::size_t j = 1; j <= static_cast<std::size_t>(maxLag) && j < m; ++j) {
    long double s = 0;
    for (std::size_t i = 1; i + j <= m; ++i) s += (d[i] - mean) * (d[i + j] - mean);
    r[j] = static_cast<double>(s / squares);
  }
  return r;
}

class TimeTest : public WindowTest<TimeWindow> {
 protected:
  void Open(const String& text) { OpenWindowOn(text, "VisualiseTimePlot"); }
  void Tab(const String& caption) { ASSERT_TRUE(TestDriver::ClickTab(*window, "ShowPanel", caption)) << caption; }
  PlotCanvas& Shown() {
    const String tab = window->ShowPanel->ShownCaption();
    if (tab == "Lag") return *window->LagCanvas;
    if (tab == "Correlogram") return *window->Correlogram;
    if (tab == "Variance Plot") return *window->VariancePlot;
    if (tab == "Spectrum") return *window->SpectrumCanvas;
    return *window->TimePlot;
  }
  void Paint() { TestDriver::CanvasPicture(Shown()); }
  const PlotClass& Plot() { return *window->Plot; }
  String Label(const char* name) { return TestDriver::LabelText(*window, name); }
  template <class T>
  std::vector<const T*> Shapes() {
    return ShapesOfKind<T>(Plot());
  }
  // Lines in the given colour drawn after the axes (whose titles are the
  // last texts), as data coordinates.
  struct Line {
    double X1, Y1, X2, Y2;
  };
  std::vector<Line> Lines(const Platform::Rgb& colour) {
    std::vector<Line> out;
    const PlotClass& p = Plot();
    auto dx = [&](double px) { return p.Xmin + (px - p.Left) / p.Xscale(); };
    auto dy = [&](double py) { return p.Ymin + (p.Bottom - py) / p.Yscale(); };
    for (const auto& shape : *p.Vectors) {
      if (shape->As<LabelShape>()) out.clear();
      const SegmentShape* s = shape->As<SegmentShape>();
      if (s && s->BorderColour == colour) out.push_back({dx(s->X), dy(s->Y), dx(s->X2), dy(s->Y2)});
    }
    return out;
  }
  // The discs drawn, as data coordinates, in the given colour.
  std::vector<std::pair<double, double>> Discs(const Platform::Rgb& colour) {
    std::vector<std::pair<double, double>> out;
    const PlotClass& p = Plot();
    for (const EllipseShape* e : Shapes<EllipseShape>()) {
      if (e->FillColour != colour) continue;
      // DrawPoint's disc is centred one pixel right of and below the point.
      out.push_back({p.Xmin + (e->X - 1 - p.Left) / p.Xscale(), p.Ymin + (p.Bottom - (e->Y - 1)) / p.Yscale()});
    }
    return out;
  }
  bool AllFinite() {
    for (const auto& s : *Plot().Vectors) {
      if (!s->IsFinite()) return false;
    }
    return true;
  }
};

const Platform::Rgb kBlack{0, 0, 0};
const Platform::Rgb kGrey{102, 102, 102};

TEST_F(TimeTest, OpensWithItsTabsAndDefaultVariables) {
  struct Case {
    String Columns;
    String Response, Time;
  };
  const std::vector<Case> cases = {
      {"Sales\tPrice\tMonth\n1\t2\t3\n4\t5\t6\n", "Sales", "Price"},
      {"Day\tSales\tPrice\n1\t2\t3\n4\t5\t6\n", "Sales", "Day"},
      {"DAY\tsales\n1\t2\n4\t5\n", "sales", "DAY"},
  };
  for (const Case& c : cases) {
    Open(c.Columns);
    EXPECT_EQ(window->ResponseMenu->Text(), c.Response) << c.Columns;
    EXPECT_EQ(window->TimeMenu->Text(), c.Time) << c.Columns;
  }
  EXPECT_EQ(window->Title(), "Time Plot");
  EXPECT_EQ(window->ShowPanel->ShownCaption(), "Time Plot");
  EXPECT_EQ(window->TempoMenu->Text(), "Moderate");
  EXPECT_EQ(window->DurationMenu->Text(), "Constant");
  EXPECT_EQ(window->DurationMenu->RowCount(), 3);
  EXPECT_TRUE(window->ScaleBox->Value());
  EXPECT_EQ(window->LagSlider->Value(), 1);
  EXPECT_FALSE(window->CorrelationText->Visible());
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
}

TEST_F(TimeTest, EveryTabAndMenuRowIsReadAsItsOwnChoice) {
  Open(Series({1, 2, 3}, {1, 2, 3}, "D", {"4", "5", "6"}));
  const std::vector<std::pair<String, TimeView>> tabs = {{"Time Plot", TimeView::TimePlot},
                                                         {"Lag", TimeView::Lag},
                                                         {"Correlogram", TimeView::Correlogram},
                                                         {"Variance Plot", TimeView::VariancePlot},
                                                         {"Spectrum", TimeView::Spectrum}};
  for (const auto& [caption, view] : tabs) {
    Tab(caption);
    EXPECT_EQ(window->Settings().Tab, view) << caption;
  }
  const std::vector<std::pair<String, TimeSeries::Transform>> transforms = {
      {"None", TimeSeries::Transform::None},       {"Ln", TimeSeries::Transform::Ln},
      {"Log10", TimeSeries::Transform::Log10},     {"Exp", TimeSeries::Transform::Exp},
      {"Exp10", TimeSeries::Transform::Exp10},     {"Reciprocal", TimeSeries::Transform::Reciprocal},
      {"Square Root", TimeSeries::Transform::SquareRoot}, {"Square", TimeSeries::Transform::Square},
      {"Cube Root", TimeSeries::Transform::CubeRoot},     {"Cube", TimeSeries::Transform::Cube}};
  ASSERT_EQ(window->YTransformMenu->RowCount(), static_cast<Integer>(transforms.size()));
  for (const auto& [text, transform] : transforms) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "YTransformMenu", text));
    EXPECT_EQ(window->Settings().Transform, transform) << text;
    EXPECT_EQ(TimeSeries::TransformText(transform), text);
  }
  Tab("Time Plot");
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "D"));
  EXPECT_EQ(window->Settings().Duration, std::optional<String>("D"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "Constant"));
  EXPECT_EQ(window->Settings().Duration, std::nullopt);
  // Letter case is ignored; a text that names no choice is refused.
  EXPECT_EQ(TimePlots::ParseView("variance plot"), TimeView::VariancePlot);
  EXPECT_EQ(TimeSeries::ParseTransform("SQUARE ROOT"), TimeSeries::Transform::SquareRoot);
  EXPECT_EQ(TimePlots::ParseView("Spectra"), std::nullopt);
  EXPECT_EQ(TimeSeries::ParseTransform("Log"), std::nullopt);
  // The Duration menu's first row is no variable, whatever a variable is
  // called: one named "Constant" in a later row gives the lengths.
  EXPECT_EQ(TimePlots::ParseDuration(0, "Constant"), std::nullopt);
  EXPECT_EQ(TimePlots::ParseDuration(3, "Constant"), std::optional<String>("Constant"));
}

TEST_F(TimeTest, TheTimePlotJoinsThePairsInTimeOrder) {
  Open(Series({3, 1, 2}, {30, 10, 20}));
  Paint();
  const std::vector<Line> lines = Lines(kGrey);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].X1, 1, 1e-9);
  EXPECT_NEAR(lines[0].Y1, 10, 1e-9);
  EXPECT_NEAR(lines[0].X2, 2, 1e-9);
  EXPECT_NEAR(lines[1].X2, 3, 1e-9);
  EXPECT_NEAR(lines[1].Y2, 30, 1e-9);
  EXPECT_EQ(Discs(kBlack).size(), 3u);
  EXPECT_EQ(Plot().Opacity, 80);
  // The transform's name and the response in the title.
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "YTransformMenu", "Log10"));
  Paint();
  bool titled = false;
  for (const LabelShape* l : Shapes<LabelShape>()) titled |= l->Text == "Log10(Y)";
  EXPECT_TRUE(titled);
  EXPECT_NEAR(Lines(kGrey)[1].Y2, 1.477121254719662, 1e-9);  // log10(30)
}

// A long walk over a few hundred columns, thousands of black discs on each:
// the discs blended straight into the canvas show exactly the pixels the
// painter draws them with.
TEST_F(TimeTest, ALongWalkShowsThePixelsOfEveryDiscBlended) {
  std::vector<double> y;
  double at = 0;
  Platform::SeedUniformDraw(3);
  for (int i = 0; i < 40000; ++i) y.push_back(at += Platform::UniformDraw() - 0.5);
  Open(Series(OneTo(40000), y));
  const std::size_t before = Platform::DirectlyBlendedDots();
  const Platform::RasterImage blended = TestDriver::CanvasPicture(*window->TimePlot);
  const std::size_t between = Platform::DirectlyBlendedDots();
  Platform::SetCanvasShortcuts(*window->TimePlot, {.DirectDots = false});
  const Platform::RasterImage painted = TestDriver::CanvasPicture(*window->TimePlot);
  EXPECT_EQ(Platform::DirectlyBlendedDots(), between);
  ASSERT_EQ(blended.Width(), painted.Width());
  ASSERT_EQ(blended.Height(), painted.Height());
  Integer differing = 0, black = 0;
  for (Integer row = 0; row < painted.Height(); ++row) {
    for (Integer column = 0; column < painted.Width(); ++column) {
      differing += blended.PixelAt(column, row) != painted.PixelAt(column, row);
      black += painted.PixelAt(column, row) == kBlack;
    }
  }
  // Where the processor blends eight pixels at a time, the discs were.
  if (between > before) {
    EXPECT_GE(between - before, 30000u);
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(black, 1000);
}

TEST_F(TimeTest, ASplitSeriesHonoursTheTransformAndJoinsEachLevelAlone) {
  // Levels a (times 1, 3) and b (times 2, 4, 5); a Ln of a value <= 0 is dropped.
  Open(Series({1, 2, 3, 4, 5}, {1, 10, 100, -1, 1000}, "G", {"a", "b", "a", "b", "b"}));
  data->SetColourVariable(data->VariableID("G"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "YTransformMenu", "Ln"));
  Paint();
  const Integer g = data->CategoricalID("G");
  const Integer levelOfA = data->Code(g, 1);
  const std::vector<Line> a = Lines(Graphs::Lighten(Numerics::GroupColour(levelOfA)));
  const std::vector<Line> b = Lines(Graphs::Lighten(Numerics::GroupColour(3 - levelOfA)));
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(a[0].Y2, std::log(100.0), 1e-9);
  EXPECT_NEAR(b[0].X1, 2, 1e-9);
  EXPECT_NEAR(b[0].X2, 5, 1e-9);
  EXPECT_NEAR(b[0].Y2, std::log(1000.0), 1e-9);
}

TEST_F(TimeTest, TheLagPlotShowsThePairsAndTheirCorrelation) {
  // cor(y[1:(n-L)], y[(1+L):n]) for y = 3, 1, 4, 1, 5, 9, 2, 6.
  Open(Series(OneTo(8), kPi8));
  Tab("Lag");
  const std::vector<std::pair<Integer, const char*>> cases = {
      {1, "r = -0.1807"}, {2, "r = +0.0580"}, {3, "r = +0.5051"}};
  for (const auto& [lag, text] : cases) {
    TestDriver::DragSlider(*window, "LagSlider", lag);
    // Until the repaint, the bare number.
    if (lag > 1) {
      EXPECT_EQ(Label("LagText"), Platform::NumberText(static_cast<double>(lag)));
    }
    Paint();
    EXPECT_EQ(Label("LagText"), "Lag = " + Platform::NumberText(static_cast<double>(lag)));
    EXPECT_EQ(Label("CorrelationText"), text);
    EXPECT_TRUE(window->CorrelationText->Visible());
    const auto discs = Discs(kBlack);
    ASSERT_EQ(discs.size(), static_cast<std::size_t>(8 - lag));
    EXPECT_NEAR(discs[0].first, 3, 1e-9);
    EXPECT_NEAR(discs[0].second, kPi8[static_cast<std::size_t>(lag)], 1e-9);
  }
  // A lag past the series draws the axes only.
  TestDriver::DragSlider(*window, "LagSlider", 8);
  Paint();
  EXPECT_TRUE(Discs(kBlack).empty());
  EXPECT_TRUE(AllFinite());
  // Split: no correlation.
  Open(Series(OneTo(4), {1, 2, 3, 4}, "G", {"a", "a", "b", "b"}));
  data->SetColourVariable(data->VariableID("G"));
  Tab("Lag");
  Paint();
  EXPECT_FALSE(window->CorrelationText->Visible());
  EXPECT_EQ(Discs(Numerics::GroupColour(1)).size() + Discs(Numerics::GroupColour(2)).size(), 2u);
}

TEST_F(TimeTest, TheCorrelogramDrawsTheAutocorrelations) {
  // acf(c(3, 1, 4, 1, 5, 9, 2, 6), lag.max = 4)$acf[2:5]
  const std::vector<double> acf = {-0.175236406619385, 0.0443262411347518, 0.145685579196217, -0.41725768321513};
  Open(Series(OneTo(8), kPi8));
  Tab("Correlogram");
  Paint();
  const std::vector<Line> lines = Lines(kBlack);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t j = 0; j < lines.size(); ++j) {
    EXPECT_NEAR(lines[j].X1, static_cast<double>(j + 1), 1e-9);
    EXPECT_NEAR(lines[j].Y1, acf[j], 1e-9) << j + 1;
    EXPECT_NEAR(lines[j].Y2, acf[j + 1], 1e-9) << j + 2;
  }
  EXPECT_DOUBLE_EQ(Plot().Xmax, 5);
}

// On a series of 10,000 pairs the last lag (5000) and the last time (10000)
// fall at the right end of their axes: every text of every view shows whole
// inside the canvas.
TEST_F(TimeTest, EveryTextOfALongSeriesLiesInsideTheCanvas) {
  std::vector<double> y;
  for (Integer i = 1; i <= 10000; ++i) y.push_back(std::sin(0.3 * static_cast<double>(i)));
  Open(Series(OneTo(10000), y));
  for (const char* tab : {"Time Plot", "Lag", "Correlogram", "Variance Plot", "Spectrum"}) {
    Tab(tab);
    Paint();
    Integer texts = 0;
    for (const LabelShape* l : Shapes<LabelShape>()) {
      if (l->Rotation != 0) continue;  // the vertical axis's title
      ++texts;
      const TextBounds b = BoundsOf(*l);
      EXPECT_GE(b.Left, 0) << tab << ": " << l->Text;
      EXPECT_LE(b.Right, Plot().SurfaceWidth()) << tab << ": " << l->Text;
      EXPECT_GE(b.Top, 0) << tab << ": " << l->Text;
      EXPECT_LE(b.Bottom, Plot().SurfaceHeight()) << tab << ": " << l->Text;
    }
    EXPECT_GT(texts, 4) << tab;
  }
}

// The sums by transform agree with the direct sums to 1e-12 of R(0) = 1 at
// every lag up to half the series, also for values far from zero, whose
// mean alone is off by more than their spread's last digits.
TEST_F(TimeTest, AutocorrelationsAgreeWithTheDirectSumsFarFromZeroToo) {
  for (const double offset : {0.0, 1e6, 1e12}) {
    for (const Integer m : {Integer{50}, Integer{2000}}) {
      std::vector<double> v(1);
      for (Integer i = 1; i <= m; ++i) {
        const double t = static_cast<double>(i);
        v.push_back(offset + std::sin(t * 0.7) + 0.0005 * t);
      }
      const std::vector<double> r = TimeSeries::Autocorrelations(v, m / 2);
      const std::vector<double> direct = DirectAutocorrelations(v, m / 2);
      ASSERT_EQ(r.size(), direct.size());
      for (std::size_t j = 1; j < r.size(); ++j) ASSERT_NEAR(r[j], direct[j], 1e-12) << offset << " " << m << " " << j;
    }
  }
}

// The autocorrelations are worked out once for a series and kept; an edit
// of the data or another transform is a new series, drawn at once.
TEST_F(TimeTest, TheCorrelogramFollowsAnEditAndATransform) {
  Open(Series(OneTo(8), kPi8));
  Tab("Correlogram");
  Paint();
  Paint();
  auto drawn = [this] {
    std::vector<double> y;
    for (const Line& l : Lines(kBlack)) y.push_back(l.Y1);
    if (!y.empty()) y.push_back(Lines(kBlack).back().Y2);
    return y;
  };
  auto expected = [](std::vector<double> v) {
    v.insert(v.begin(), 0);
    std::vector<double> r = DirectAutocorrelations(v, 4);
    return std::vector<double>(r.begin() + 1, r.end());
  };
  auto near = [](const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t j = 0; j < a.size(); ++j)
      if (std::fabs(a[j] - b[j]) > 1e-9) return false;
    return true;
  };
  EXPECT_TRUE(near(drawn(), expected(kPi8)));
  ASSERT_TRUE(data->EditCell(0, 0, "30"));
  Paint();
  std::vector<double> edited = kPi8;
  edited[0] = 30;
  EXPECT_TRUE(near(drawn(), expected(edited)));
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "YTransformMenu", "Ln"));
  Paint();
  for (double& y : edited) y = std::log(y);
  EXPECT_TRUE(near(drawn(), expected(edited)));
}

// On a large data set (here one of 40 observations taken as large) a new
// response is worked out once the menu has closed and shows it: the choice
// returns at once with the pointer showing the window at work, the plot
// shows the last series until the next turn of the event loop, and then
// the new one. Two choices made before that turn are worked out once, as
// the last.
TEST_F(TimeTest, ALargeSeriesIsWorkedOutAfterTheMenuHasClosed) {
  const Integer n = 40;
  struct Large {
    Integer before = TimeWindow::ComputedAfterPaintFrom;
    ~Large() { TimeWindow::ComputedAfterPaintFrom = before; }
  } large;
  TimeWindow::ComputedAfterPaintFrom = n;
  std::ostringstream text;
  text << "Y\tT\tZ\tW\n";
  for (Integer i = 1; i <= n; ++i) text << i % 7 << "\t" << i << "\t" << i % 11 << "\t" << i % 13 << "\n";
  Open(text.str());
  auto titles = [this] {
    Paint();
    std::vector<String> out;
    for (const LabelShape* l : Shapes<LabelShape>())
      if (l->Text == "Y" || l->Text == "Z" || l->Text == "W") out.push_back(l->Text);
    return out;
  };
  ASSERT_EQ(titles(), std::vector<String>{"Y"});
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "ResponseMenu", "Z"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "ResponseMenu", "W"));
  EXPECT_EQ(window->ResponseMenu->Text(), "W");
  EXPECT_TRUE(window->ChoicePending());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(titles(), std::vector<String>{"Y"});
  TestDriver::Settle();
  EXPECT_FALSE(window->ChoicePending());
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(titles(), std::vector<String>{"W"});
}

TEST_F(TimeTest, AConstantSeriesOrASingleValueDrawsNoNumbersThatAreNot) {
  for (const String& text : {Series(OneTo(6), {5, 5, 5, 5, 5, 5}), String("Y\tT\n7\t1\n*\t2\n")}) {
    Open(text);
    for (const char* tab : {"Time Plot", "Lag", "Correlogram", "Variance Plot", "Spectrum"}) {
      Tab(tab);
      Paint();
      EXPECT_TRUE(AllFinite()) << tab << " " << text;
    }
    Tab("Correlogram");
    Paint();
    EXPECT_TRUE(Lines(kBlack).empty());
    Tab("Variance Plot");
    Paint();
    EXPECT_EQ(Label("VarianceSlopeText"), "");
    EXPECT_EQ(Label("HurstText"), "");
  }
  // No series at all (a Ln of values <= 0): an empty plot.
  Open(Series(OneTo(2), {-1, 0}));
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "YTransformMenu", "Ln"));
  Paint();
  EXPECT_TRUE(Shapes<LabelShape>().empty());
}

TEST_F(TimeTest, TheVariancePlotFitsTheSlopeAndHurstParameter) {
  // y = 1..20, J = 2: var(1:20) = 35, var of the pair means = 36.667;
  // lm slope log10(36.667/35)/log10(2) = 0.0671, Hurst 1 + b/2 = 1.0336.
  Open(Series(OneTo(20), OneTo(20)));
  Tab("Variance Plot");
  Paint();
  EXPECT_EQ(Label("VarianceSlopeText"), "Slope = +0.07");
  EXPECT_EQ(Label("HurstText"), "Hurst parameter = 1.03");
  const auto points = Discs(kBlack);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].second, std::log10(35.0), 1e-9);
  EXPECT_NEAR(points[1].first, std::log10(2.0), 1e-9);
  EXPECT_NEAR(points[1].second, std::log10(110.0 / 3), 1e-9);
  // The vertical range spans at least log10 J about the points' midpoint.
  EXPECT_NEAR(Plot().Ymax - Plot().Ymin, std::log10(2.0), 1e-9);
  // 31 values: J = 3.
  Open(Series(OneTo(31), OneTo(31)));
  Tab("Variance Plot");
  Paint();
  EXPECT_EQ(Discs(kBlack).size(), 3u);
}

TEST_F(TimeTest, TheSpectrumPeaksAtThePeriodAndTheReadOutNamesIt) {
  // Mod(fft(c(1, 0, -1, 0, 1, 0, -1, 0)))/64, doubled inside: 0, 0, 0.125, 0, 0.
  Open(Series(OneTo(8), {1, 0, -1, 0, 1, 0, -1, 0}));
  Tab("Spectrum");
  Paint();
  const std::vector<Line> lines = Lines(kBlack);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[0].X1, 0.125, 1e-9);
  EXPECT_NEAR(lines[0].Y1, 0, 1e-9);
  EXPECT_NEAR(lines[1].X1, 0.25, 1e-9);
  EXPECT_NEAR(lines[1].Y1, 0.125, 1e-9);
  EXPECT_NEAR(lines[2].X2, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(Plot().Ymax, 0.125);
  // Halfway across the plot: frequency 0.25, period 4.
  const double half = (Plot().Left + Plot().Right) / 2.0;
  window->SpectrumCanvas->OnHover(half, 50);
  EXPECT_EQ(Label("FrequencyText"), "Frequency = 0.2500");
  EXPECT_EQ(Label("PeriodText"), "Period = 4.000");
  window->SpectrumCanvas->OnHover(Plot().Left - 1, 50);
  EXPECT_EQ(Label("FrequencyText"), "");
  EXPECT_EQ(Label("PeriodText"), "");
  // 5 values less their mean pad to 8: the spectrum of
  // c(-2, -1, 0, 1, 2, 0, 0, 0). Its transform, worked exactly with
  // w = exp(i pi / 4): F(0) = 0, |F(1)| = 4 + sqrt(2), |F(2)| = 2,
  // |F(3)| = 4 - sqrt(2), F(4) = 0; doubled inside, over 64.
  Integer m = 0;
  const std::vector<double> s = TimeSeries::Spectrum({0, 1, 2, 3, 4, 5}, m);
  EXPECT_EQ(m, 8);
  ASSERT_EQ(s.size(), 6u);
  const std::vector<double> expected = {0, 0, 2 * (4 + std::sqrt(2.0)) / 64, 2 * 2.0 / 64,
                                        2 * (4 - std::sqrt(2.0)) / 64, 0};
  for (std::size_t k = 1; k < s.size(); ++k) EXPECT_NEAR(s[k], expected[k], 1e-12) << k;
}

// The series' mean comes off before the transform, so a cycle shows at its
// own frequency however large the mean: left in, the mean's leakage (about
// mean · 144/256 at frequency 1/256 here) towers over the cycle's 0.56.
TEST_F(TimeTest, TheSpectrumOfACyclePeaksAtItsFrequencyWhateverTheMean) {
  struct Case {
    double Mean, Period;
  };
  for (const Case& c : {Case{0, 12}, Case{1000, 12}, Case{1e12, 12}, Case{-50, 5}}) {
    std::vector<double> y;
    for (int t = 1; t <= 144; ++t) y.push_back(c.Mean + std::cos(2 * std::numbers::pi * t / c.Period));
    Open(Series(OneTo(144), y));
    Tab("Spectrum");
    Paint();
    const std::vector<Line> lines = Lines(kBlack);
    ASSERT_EQ(lines.size(), 127u) << c.Mean;
    std::size_t peak = 0;
    for (std::size_t k = 1; k < lines.size(); ++k)
      if (lines[k].Y1 > lines[peak].Y1) peak = k;
    // 144 values pad to 256: the bin nearest the cycle's frequency.
    EXPECT_NEAR(lines[peak].X1, std::round(256 / c.Period) / 256, 1e-9) << c.Mean << " " << c.Period;
  }
  // A constant series has no power at any frequency, 0 included.
  Integer m = 0;
  const std::vector<double> flat = TimeSeries::Spectrum({0, 1e12 + 0.1, 1e12 + 0.1, 1e12 + 0.1}, m);
  EXPECT_EQ(m, 4);
  EXPECT_EQ(flat, (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(TimeTest, PointSizeKeysRedrawEveryView) {
  Open(Series(OneTo(3), {1, 2, 3}));
  const std::vector<std::pair<const char*, Integer>> cases = {{"7", 7}, {"0", 0}, {"-", 0}, {"9", 9},
                                                              {"+", 10}, {"+", 11}, {"+", 12}, {"+", 12},
                                                              {"a", 12}};
  for (const auto& [key, size] : cases) {
    EXPECT_FALSE(TestDriver::PressKey(*window, key));
    EXPECT_EQ(Plot().PointSize, size) << key;
  }
}



TEST_F(TimeTest, SplitSeriesGetALineEachAlongZeroPastTheirLength) {
  // Level a: 1..6 (acf 0.5, 0.0571, -0.2714); level b: 10, 20 (acf -0.5,
  // then nothing: one segment along zero to M = floor(6/2) = 3).
  Open(Series(OneTo(8), {1, 10, 2, 3, 20, 4, 5, 6}, "G", {"a", "b", "a", "a", "b", "a", "a", "a"}));
  data->SetColourVariable(data->VariableID("G"));
  const Integer g = data->CategoricalID("G");
  const Integer a = data->Code(g, 1), b = data->Code(g, 2);
  Tab("Correlogram");
  Paint();
  const std::vector<Line> la = Lines(Numerics::GroupColour(a)), lb = Lines(Numerics::GroupColour(b));
  ASSERT_EQ(la.size(), 2u);
  EXPECT_NEAR(la[0].Y1, 0.5, 1e-9);
  EXPECT_NEAR(la[1].Y1, 1.0 / 17.5, 1e-9);
  EXPECT_NEAR(la[1].Y2, -4.75 / 17.5, 1e-9);
  ASSERT_EQ(lb.size(), 2u);
  EXPECT_NEAR(lb[0].Y1, -0.5, 1e-9);
  EXPECT_NEAR(lb[0].Y2, 0, 1e-9);
  EXPECT_NEAR(lb[1].X1, 2, 1e-9);
  EXPECT_NEAR(lb[1].X2, 3, 1e-9);
  EXPECT_NEAR(lb[1].Y2, 0, 1e-9);
  // The variance plot shows no slope for a split series; b has too few
  // values for two blocks of two, so one point and no line.
  Tab("Variance Plot");
  Paint();
  EXPECT_EQ(Label("VarianceSlopeText"), "");
  EXPECT_EQ(Label("HurstText"), "");
  EXPECT_EQ(Discs(Numerics::GroupColour(b)).size(), 1u);
  EXPECT_EQ(Discs(Numerics::GroupColour(a)).size(), 2u);
  EXPECT_EQ(Lines(Graphs::Lighten(Numerics::GroupColour(b))).size(), 0u);
  EXPECT_TRUE(AllFinite());
}

// ---- A large data set: the series is worked out beside the window ----------

using AnalysisTest::HeldWork;

// kLargeData observations out of time order: Y numbers with "*" cells, T
// the time with "*" cells, Z numbers (a numeric colouring), G "p", "q" or
// "r" with empty cells (a colouring by level), S "in" or "out" (a slice).
std::unique_ptr<DataWindow> LargeSeries() {
  std::ostringstream text;
  text << "Y\tT\tZ\tG\tS\n";
  for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i) {
    const Integer t = (i * 1237) % AnalysisTest::kLargeData;
    text << (i % 13 == 5 ? String("*") : std::to_string((t * 7) % 23 + t / 100)) << "\t"
         << (i % 17 == 6 ? String("*") : std::to_string(t)) << "\t" << i % 11 << "\t"
         << (i % 10 == 3 ? "" : i % 3 == 0 ? "p" : i % 3 == 1 ? "q" : "r") << "\t" << (i % 4 == 0 ? "out" : "in")
         << "\n";
  }
  return TestDriver::DataSetFromText(text.str());
}

// A picture's size and a digest of every pixel, which two pictures share
// when they are the same to the pixel.
String Pixels(const Platform::RasterImage& picture) {
  std::uint64_t digest = 1469598103934665603ull;
  for (Integer y = 0; y < picture.Height(); ++y)
    for (Integer x = 0; x < picture.Width(); ++x) {
      const Platform::Rgb c = picture.PixelAt(x, y);
      const auto rgb = static_cast<std::uint64_t>(c.Red) << 16 | static_cast<std::uint64_t>(c.Green) << 8 |
                       static_cast<std::uint64_t>(c.Blue);
      digest = (digest ^ rgb) * 1099511628211ull;
    }
  return std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) + " " + std::to_string(digest);
}

class TimeLargeTest : public TimeTest {
 protected:
  // A large data set is one of kLargeData observations, as for the work
  // beside, also for the choice worked out after the menu has closed.
  struct Large {
    Integer before = TimeWindow::ComputedAfterPaintFrom;
    Large() { TimeWindow::ComputedAfterPaintFrom = AnalysisTest::kLargeData; }
    ~Large() { TimeWindow::ComputedAfterPaintFrom = before; }
  } large;
  void OpenLarge() { OpenWindowOn(LargeSeries(), "VisualiseTimePlot"); }
  // What the window shows: the lines under the plot and its picture.
  std::vector<String> Showing() {
    return {Label("LagText"), Label("CorrelationText"), Label("VarianceSlopeText"), Label("HurstText"),
            Pixels(TestDriver::CanvasPicture(Shown()))};
  }
  bool Titled(const String& title) {
    Paint();
    for (const LabelShape* l : Shapes<LabelShape>())
      if (l->Text == title) return true;
    return false;
  }
};

TEST_F(TimeLargeTest, ALargeSeriesIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  OpenLarge();
  TestDriver::Settle();
  // At work: no plot of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_FALSE(Titled("Y"));
  EXPECT_TRUE(Shapes<EllipseShape>().empty());
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "ResponseMenu", "Z"));
  TestDriver::Settle();
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(*window, held);
  TestDriver::Settle();
  EXPECT_TRUE(Titled("Z"));
  EXPECT_FALSE(Shapes<EllipseShape>().empty());
  // The opening choice was worked out once, and the new one once.
  EXPECT_EQ(held.started.load(), 2);
}

// A tab or the lag chosen while the series is worked out is the view shown
// when it comes, with its lines.
TEST_F(TimeLargeTest, AViewChosenDuringTheWorkIsTheOneShownWhenTheSeriesComes) {
  HeldWork held;
  OpenLarge();
  Tab("Variance Plot");
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(Label("HurstText"), "");
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(Label("HurstText").rfind("Hurst parameter = ", 0), 0u);
  const auto beside = Showing();
  EXPECT_EQ(beside, AnalysisTest::Directly([this] {
              window->UpdateWindow();
              return Showing();
            }));
}

// Every view uncoloured; those that split the series coloured by level;
// a numeric colouring; a slice.
TEST_F(TimeLargeTest, TheSeriesBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("S", {"in"});
  const struct {
    const char* Tab;
    const char* Colour;
    bool Sliced;
  } cases[] = {{"Time Plot", "", false},    {"Lag", "", false},           {"Correlogram", "", false},
               {"Variance Plot", "", false}, {"Spectrum", "", false},     {"Time Plot", "G", false},
               {"Correlogram", "G", false},  {"Variance Plot", "G", false}, {"Lag", "Z", false},
               {"Time Plot", "G", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Colour + (c.Sliced ? " sliced" : ""));
    if (c.Sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Tab(c.Tab);
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    AnalysisTest::ExpectBesideAsDirect(*window, [this] { window->UpdateWindow(); }, [this] { return Showing(); });
  }
  data->RemoveSlice(1);
}

// Colouring the data set while its series is worked out: the series that
// comes is the coloured one, as worked out directly.
TEST_F(TimeLargeTest, AColouringChosenDuringTheWorkIsInTheSeriesThatComes) {
  for (const char* tab : {"Time Plot", "Correlogram"}) {
    SCOPED_TRACE(tab);
    HeldWork held;
    OpenLarge();
    Tab(tab);
    TestDriver::Settle();
    ASSERT_TRUE(window->Computing());
    data->SetColourVariable(data->VariableID("G"));
    TestDriver::Settle();
    held.released = true;
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    ASSERT_FALSE(window->Computing());
    const auto beside = Showing();
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Showing();
              }));
    data->SetColourVariable(0);
    window->Close();
    TestDriver::Settle();
  }
}

// The time, the response and a colour variable by level are copied a part
// at each turn of the event loop: no work starts before the copy is whole,
// and a number edited in the data set meanwhile is in the series shown.
TEST_F(TimeLargeTest, TheVariablesAreCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  OpenLarge();
  // Observation 1's Y, copied by then.
  const struct {
    const char* Tab;
    const char* Colour;
    const char* Y;
  } cases[] = {{"Time Plot", "", "500"}, {"Correlogram", "G", "-90"}, {"Lag", "Z", "7000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Colour);
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Tab(c.Tab);
    HeldWork held;
    held.released = true;
    // A few observations at each turn.
    TimeWindow::CellsCopiedAtOnce = 3;
    window->UpdateWindow();
    AnalysisTest::EditWhileCopying(*window, held, [&] { ASSERT_TRUE(data->EditCell(0, 0, c.Y)); });
    TimeWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    const auto beside = Showing();
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Showing();
              }));
  }
  data->SetColourVariable(0);
}

TEST_F(TimeLargeTest, CopyDuringTheWorkTakesThePlotOfTheChoiceShown) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held);
  EXPECT_TRUE(Titled("Y"));
}

TEST_F(TimeLargeTest, ClosingTheWindowStopsTheWorkOfItsSeries) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// Closing the window gives up its series beside with its pictures' marks:
// the window is gone at once while they are held.
TEST_F(TimeLargeTest, AClosedWindowsSeriesIsGivenUpBeside) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  HeldPicture::Settled(*window);
  HeldPicture::ExpectClosingGivesUpBeside(window);
}

// Worked out on the main thread, the opening choice is worked out once:
// nothing is left waiting for a later turn.
TEST_F(TimeLargeTest, TheOpeningChoiceIsWorkedOutOnce) {
  OpenLarge();
  EXPECT_FALSE(window->ChoicePending());
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_TRUE(Titled("Y"));
}

// ---- A larger data set: the views' numbers and the picture beside too -------

class TimeBesideTest : public TimeLargeTest {
 protected:
  struct Beside {
    Integer before = TimeWindow::DrawnBesideFrom;
    Beside() { TimeWindow::DrawnBesideFrom = AnalysisTest::kLargeData; }
    ~Beside() { TimeWindow::DrawnBesideFrom = before; }
  } beside;
  // The picture of the tab shown once every work beside is in: a paint
  // starts the picture's work, and a paint after its end shows it.
  Platform::RasterImage SettledPicture() {
    do {
      Platform::Background::WaitForAll();
      TestDriver::Settle();
      TestDriver::CanvasPicture(Shown());
    } while (window->Computing() || window->Drawing());
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    return TestDriver::CanvasPicture(Shown());
  }
  std::vector<String> SettledShowing() {
    const String pixels = Pixels(SettledPicture());
    return {Label("LagText"), Label("CorrelationText"), Label("VarianceSlopeText"), Label("HurstText"), pixels};
  }
  // The same with every work of the window on the main thread.
  std::vector<String> DirectShowing() {
    const Integer from = TimeWindow::DrawnBesideFrom;
    TimeWindow::DrawnBesideFrom = BesideWork::kFrom;
    std::vector<String> shown = AnalysisTest::Directly([this] {
      window->UpdateWindow();
      return Showing();
    });
    TimeWindow::DrawnBesideFrom = from;
    window->UpdateWindow();
    return shown;
  }
  static bool AllWhite(const Platform::RasterImage& picture) {
    return picture.CountPixels({255, 255, 255}) == picture.Width() * picture.Height();
  }
};

// Every tab, a lag further on, and the views that split a series coloured
// by level: numbers, lines and every pixel as worked out on the main thread.
TEST_F(TimeBesideTest, EveryViewAndPictureBesideIsTheOneDrawnDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  const struct {
    const char* Tab;
    const char* Colour;
    Integer Lag;
  } cases[] = {{"Time Plot", "", 1},    {"Lag", "", 1},           {"Lag", "", 7},
               {"Correlogram", "", 1},  {"Variance Plot", "", 1}, {"Spectrum", "", 1},
               {"Time Plot", "G", 1},   {"Correlogram", "G", 1},  {"Variance Plot", "G", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Colour + " lag " + std::to_string(c.Lag));
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Tab(c.Tab);
    if (c.Lag > 1) TestDriver::DragSlider(*window, "LagSlider", c.Lag);
    const std::vector<String> beside = SettledShowing();
    EXPECT_FALSE(AllWhite(SettledPicture()));
    EXPECT_EQ(beside, DirectShowing());
  }
}

// A tab chosen on a series shown has its numbers worked out beside: the
// window answers meanwhile with an empty plot and no lines of another view,
// the pointer shows the work, and another tab replaces it.
TEST_F(TimeBesideTest, AViewIsWorkedOutBesideWhileTheWindowAnswersAndAnotherTabReplacesIt) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  Tab("Variance Plot");
  SettledPicture();
  ASSERT_EQ(Label("HurstText").rfind("Hurst parameter = ", 0), 0u);
  held.released = false;
  const int before = held.started.load();
  Tab("Correlogram");
  EXPECT_TRUE(held.Started(before + 1));
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_TRUE(AllWhite(TestDriver::CanvasPicture(Shown())));
  Tab("Variance Plot");
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(Label("HurstText"), "");
  EXPECT_TRUE(AllWhite(TestDriver::CanvasPicture(Shown())));
  held.released = true;
  const std::vector<String> beside = SettledShowing();
  EXPECT_GE(held.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(Label("HurstText").rfind("Hurst parameter = ", 0), 0u);
  EXPECT_EQ(beside, DirectShowing());
}

// The picture of the plot's shapes is made beside: the canvas shows the
// empty plot till it comes, later paints show it without drawing it again,
// and a point size drawn anew replaces the picture under way.
TEST_F(TimeBesideTest, ThePictureIsMadeBesideOnceAndShownByEveryPaintAfter) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  const Platform::RasterImage first = SettledPicture();
  held.released = false;
  int before = held.started.load();
  EXPECT_EQ(Pixels(TestDriver::CanvasPicture(Shown())), Pixels(first));
  EXPECT_EQ(Pixels(TestDriver::CanvasPicture(Shown())), Pixels(first));
  EXPECT_EQ(held.started.load(), before);
  EXPECT_FALSE(window->Drawing());
  EXPECT_FALSE(TestDriver::PressKey(*window, "7"));
  EXPECT_TRUE(AllWhite(TestDriver::CanvasPicture(Shown())));
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_TRUE(held.Started(before + 1));
  EXPECT_FALSE(TestDriver::PressKey(*window, "2"));
  TestDriver::CanvasPicture(Shown());
  EXPECT_TRUE(held.Started(before + 2));
  held.released = true;
  const Platform::RasterImage drawn = SettledPicture();
  EXPECT_GE(held.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_NE(Pixels(drawn), Pixels(first));
  EXPECT_EQ(Plot().PointSize, 2);
  EXPECT_EQ(SettledShowing(), DirectShowing());
}

TEST_F(TimeBesideTest, CopyDuringAViewsWorkTakesThePlotOfTheViewShown) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  SettledPicture();
  held.released = false;
  Tab("Correlogram");
  const Platform::RasterImage copied = AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held);
  EXPECT_FALSE(AllWhite(copied));
  EXPECT_TRUE(Titled("Correlation"));
}

TEST_F(TimeBesideTest, ClosingTheWindowStopsTheWorkOfAViewAndOfAPicture) {
  for (const char* tab : {"Spectrum", "Time Plot"}) {
    SCOPED_TRACE(tab);
    HeldWork held;
    held.released = true;
    OpenLarge();
    Tab("Lag");
    SettledPicture();
    held.released = false;
    const int before = held.started.load(), cancelledBefore = held.cancelled.load();
    Tab(tab);
    // The time plot's numbers are its series': its picture is the work.
    TestDriver::CanvasPicture(Shown());
    EXPECT_TRUE(held.Started(before + 1));
    ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
    Platform::Background::WaitForAll();
    EXPECT_EQ(held.cancelled.load() - cancelledBefore, held.started.load() - before);
    TestDriver::CloseAllWindows();
  }
}

}  // namespace
