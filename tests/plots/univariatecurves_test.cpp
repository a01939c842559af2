// The Histogram, Density and Quantile tabs of the Univariate Plots window,
// read back from the plot's recorded shapes. Reference numbers as R
// computes them: hist(x, breaks = seq(min, max, length.out = k + 1)),
// density(x, bw =, kernel =) (the sums of the kernels, exact), qnorm,
// ppoints, cor and the Weibull probability-plot line.
#include "univariatefixture.h"

#include <cmath>
#include <sstream>

#include "numerics/axes.h"

#include "platform/vectorpicture.h"
#include "plot/graphs.h"

namespace univariatecurves_test {

using Platform::BoxShape;
using Platform::EllipseShape;
using Platform::PathShape;
using Platform::SegmentShape;

const char* kT = "T\n12\n25\n31\n44\n58\n70\n90\n115\n";

class CurvesTest : public UnivariateFixture {
 protected:
  void Paint(const String& tab) {
    TestDriver::ClickTab(*window, "PlotPanel", tab);
    PlotCanvas* c = tab == "Histogram" ? window->HistogramCanvas
                    : tab == "Density" ? window->DensityCanvas
                                       : window->NormalCanvas;
    TestDriver::CanvasPicture(*c);
  }
  const PlotClass& P() { return *window->Plot; }
  template <class T>
  std::vector<const T*> Shapes() {
    return ShapesOf<T>(P());
  }
  double XValue(double column) { return P().Xmin + (column - P().Left) / P().Xscale(); }
  double YValue(double row) { return P().Ymin + (P().Bottom - row) / P().Yscale(); }
  // The bar counts of the histogram, read on the "Count" axis.
  std::vector<long> Counts() {
    std::vector<long> out;
    for (const BoxShape* b : Shapes<BoxShape>()) {
      if (b->FillOpacity == 50) out.push_back(std::lround(std::abs(b->Height) / P().Yscale()));
    }
    return out;
  }
  // The points of the probability plot, in data units, in drawing order.
  std::vector<double> PointHeights() {
    std::vector<double> out;
    for (const EllipseShape* e : Shapes<EllipseShape>()) out.push_back(YValue(e->Y - 1));
    return out;
  }
};

TEST_F(CurvesTest, HistogramBins) {
  Open(kT);
  Pick("DisplayMenu", "Density");
  Paint("Histogram");
  EXPECT_EQ(window->BinsText->Text(), "Bins = 4");  // Sturges: 1 + ceil(log2 8)
  EXPECT_NEAR(P().Ymax, 0.0145631067961165, 1e-15);  // 3 / (8 × 25.75)
  Pick("DisplayMenu", "Count");
  Paint("Histogram");
  EXPECT_EQ(Counts(), (std::vector<long>{3, 2, 1, 2}));

  struct Case {
    const char* text;
    double bins;
    bool integer;
    std::vector<long> counts;
  };
  for (const Case& c : {Case{"V\n0\n0.1\n0.2\n0.3\n", 3, false, {2, 1, 1}},
                        Case{"V\n0.1\n0.2\n0.3\n0.4\n0.5\n", 4, false, {2, 1, 1, 1}},
                        Case{"V\n0\n2\n2.5\n10\n", 5, false, {2, 1, 0, 0, 1}},
                        Case{"V\n0.2\n0.6\n1.4\n2.7\n", 0, true, {1, 2, 0, 1}},
                        Case{"V\n1\n2\n3\n4\n5\n", 0, true, {1, 1, 1, 1, 1}}}) {
    Open(c.text);
    if (c.bins > 0) window->BinSlider = c.bins;
    Pick("DisplayMenu", "Count");
    if (c.integer) Tick("IntegerBox");
    Paint("Histogram");
    EXPECT_EQ(Counts(), c.counts) << c.text;
  }
  // One value: one bin over 0.9v .. 1.1v.
  Open("V\n5\n");
  Paint("Histogram");
  EXPECT_EQ(window->BinsText->Text(), "Bins = 1");
  EXPECT_NEAR(P().Xmin, 4.5, 1e-12);
}

// Coloured by a categorical variable the bars are stacks of level segments
// with one outline each; by a numeric one, one shaded bar each, with the
// share of observations without a colouring value at the bottom in blue.
TEST_F(CurvesTest, HistogramColouring) {
  Open("V\tG\tS\n1\ta\t0\n2\tb\t1\n2\ta\t\n3\tb\t2\n9\t\t3\n");
  window->BinSlider = 2;  // bins 1..5 (1, 2, 2, 3) and 5..9 (9)
  Pick("DisplayMenu", "Count");
  data->SetColourVariable(data->VariableID("G"));
  Paint("Histogram");
  std::vector<std::pair<double, long>> segments;
  std::vector<long> outlines;
  for (const BoxShape* b : Shapes<BoxShape>()) {
    if (b->FillOpacity == 90) segments.push_back({XValue(b->X), std::lround(std::abs(b->Height) / P().Yscale())});
    if (b->FillOpacity == 0 && b->Y < P().Bottom) outlines.push_back(std::lround(std::abs(b->Height) / P().Yscale()));
  }
  // Bin 1: a (1, 2) and b (2, 3); bin 2: 9 without a level, its own segment.
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].second + segments[1].second, 4);
  EXPECT_EQ(segments[2].second, 1);
  EXPECT_EQ(outlines, (std::vector<long>{4, 1}));
  data->SetColourVariable(data->VariableID("S"));
  Paint("Histogram");
  int blue = 0;
  for (const BoxShape* b : Shapes<BoxShape>()) {
    if (b->FillOpacity == 90 && b->FillColour == Platform::Rgb(0, 0, 255)) {
      ++blue;
      EXPECT_EQ(std::lround(std::abs(b->Height) / P().Yscale()), 1);  // the one missing S in bin 1
    }
  }
  EXPECT_EQ(blue, 1);
}

// A colour variable none of whose values lies inside the slice (the rows
// that hold one are sliced out). Categorical: it has no level there, so
// every bar is one level-0 (black) segment under its outline, and the
// Density tab has no level to estimate and draws nothing. Numeric: every
// bar is wholly in the missing-value blue, and the Density strips take the
// colour level 0.5 that a grid point without coloured values gets.
TEST_F(CurvesTest, ColourVariableWithoutValuesInTheSlice) {
  // Inside the slice V = 1, 2, 3, 4; the two bins (1 .. 2.5, 2.5 .. 4) hold
  // 2 and 2.
  const char* text = "V\tC\tS\tKeep\n1\t\t\tin\n2\t\t\tin\n3\t\t\tin\n4\t\t\tin\n50\ta\t7\tout\n60\tb\t8\tout\n";
  struct Case {
    const char* colour;
    bool categorical;
  };
  for (const Case& c : {Case{"C", true}, Case{"S", false}}) {
    Open(text);
    data->AddSlice(&slice);
    data->UpdateSliced();
    ASSERT_EQ(data->IsCategorical(c.colour), c.categorical) << c.colour;
    data->SetColourVariable(data->VariableID(c.colour));
    window->BinSlider = 2;
    Pick("DisplayMenu", "Count");
    Paint("Histogram");
    std::vector<long> fills, blue, outlines;
    for (const BoxShape* b : Shapes<BoxShape>()) {
      const long count = std::lround(std::abs(b->Height) / P().Yscale());
      if (b->FillOpacity == 90) fills.push_back(count);
      if (b->FillOpacity == 90 && b->FillColour == Platform::Rgb(0, 0, 255)) blue.push_back(count);
      if (b->FillOpacity == 90 && c.categorical) {
        EXPECT_EQ(b->FillColour, Numerics::GroupColour(0)) << c.colour;
      }
      if (b->FillOpacity == 0 && b->Y < P().Bottom) outlines.push_back(count);
    }
    EXPECT_EQ(outlines, (std::vector<long>{2, 2})) << c.colour;
    // Categorical: one segment a bar; numeric: the shade, then blue over all of it.
    EXPECT_EQ(fills, c.categorical ? (std::vector<long>{2, 2}) : (std::vector<long>{2, 2, 2, 2})) << c.colour;
    EXPECT_EQ(blue, c.categorical ? (std::vector<long>{}) : (std::vector<long>{2, 2})) << c.colour;
    for (const auto& s : *P().Vectors) EXPECT_TRUE(s->IsFinite()) << c.colour;

    Paint("Density");
    EXPECT_EQ(window->StackBox->Visible(), c.categorical) << c.colour;
    const std::vector<const PathShape*> areas = Shapes<PathShape>();
    int axisTitles = 0;
    for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) axisTitles += l->Text == "Density Estimate";
    EXPECT_EQ(axisTitles, c.categorical ? 0 : 1) << c.colour;  // no axes without an estimate
    if (c.categorical) {
      EXPECT_TRUE(areas.empty());
    } else {
      ASSERT_FALSE(areas.empty());
      for (const PathShape* p : areas) EXPECT_EQ(p->FillColour, Graphs::ShadeColour(0.5));
    }
    for (const auto& s : *P().Vectors) EXPECT_TRUE(s->IsFinite()) << c.colour;
  }
}

// Coloured by a categorical variable the Density tab draws one area per
// level; stacked, the top area holds the levels' shares of the sample, so
// it is the whole sample's density where every value has a level.
TEST_F(CurvesTest, DensityByLevel) {
  Open("V\tG\n0\ta\n2\tb\n4\ta\n6\tb\n8\ta\n10\tb\n");
  data->SetColourVariable(data->VariableID("G"));
  Paint("Density");
  EXPECT_TRUE(window->StackBox->Visible());
  EXPECT_EQ(Shapes<PathShape>().size(), 2u);
  Tick("StackBox");
  Paint("Density");
  const std::vector<const PathShape*> stacked = Shapes<PathShape>();
  ASSERT_EQ(stacked.size(), 2u);
  const PathShape* top = stacked.front();  // the last level is drawn first
  // The whole sample's Gaussian estimate at 3.25 (see KernelDensities).
  double best = 1e9, height = 0;
  for (const auto& piece : top->Pieces) {
    if (std::abs(XValue(piece.X1) - 3.25) < best) {
      best = std::abs(XValue(piece.X1) - 3.25);
      height = YValue(piece.Y1);
    }
  }
  EXPECT_NEAR(height, 0.08248569294, 0.01 * 0.08248569294);
  // With a model and the split equal to the colouring: one curve per level
  // when overlaid.
  Tick("StackBox");
  Pick("ModelMenu", "Normal");
  // "Split:" shows on the Dot, Box and Quantile tabs; the split holds on
  // the others.
  EXPECT_THROW(TestDriver::PickPopUpRow(*window, "GroupMenu", "G"), TestDriver::Unreachable);
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Dot"));
  Pick("GroupMenu", "G");
  Paint("Density");
  auto drawnIn = [&](const Platform::Rgb& colour) {
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->Y < P().Bottom && s->X >= P().Left && s->X != s->X2 && s->BorderColour == colour) return true;
    }
    return false;
  };
  EXPECT_TRUE(drawnIn(Numerics::GroupColour(1)));
  EXPECT_TRUE(drawnIn(Numerics::GroupColour(2)));
  EXPECT_FALSE(drawnIn(Platform::Rgb(0, 0, 0)));  // no whole-sample curve
}

// A drag along the Density canvas re-estimates at once: from the divisor 10
// (h = 1 on 0, 2, ..., 10) 50 pixels right make it 20, h = 0.5, and the
// next paint draws that estimate with no other change. Its top is the
// largest of the sums of dnorm(g - x, sd = 0.5) / 6 over the 256 grid
// points g = -1.5 + i·13/256 (computed in python3).
TEST_F(CurvesTest, DensityFollowsTheBandwidthDrag) {
  Open("V\n0\n2\n4\n6\n8\n10\n");
  Paint("Density");
  EXPECT_EQ(window->BandwidthText->Text(), "Bandwidth = 1.00");
  TestDriver::DragInCanvas(*window->DensityCanvas, 100, 100, 150, 100);
  EXPECT_EQ(window->Bandwidth, 20);
  EXPECT_EQ(window->BandwidthText->Text(), "Bandwidth = 0.500");
  Paint("Density");
  EXPECT_NEAR(P().Ymax, 0.1330660, 0.01 * 0.1330660);
}

// The fitted Normal curve over values spread evenly stands above the
// estimate (its peak dnorm(0, sd) is 0.1262 with sd sqrt(10), 0.1203 with
// sqrt(11)), where the kernel estimate of 0, 1, ..., 10 at h = 1 peaks near
// 0.091: the vertical axis reaches the curve's peak, and no further.
TEST_F(CurvesTest, TheDensityAxisHoldsTheFittedCurve) {
  Open("V\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  Paint("Density");
  EXPECT_LT(P().Ymax, 0.1);
  Pick("ModelMenu", "Normal");
  Paint("Density");
  EXPECT_GE(P().Ymax, 0.1202);
  EXPECT_LE(P().Ymax, 0.1262);
}

// Coloured by a numeric variable the area is cut into strips, one per grid
// step: on 0, 2, ..., 10 with h = 1 the strips run over elements 49 to 209,
// the first from 0 to 0.0625 and the last from 10 to 10.0625.
TEST_F(CurvesTest, DensityShadedStrips) {
  // "Stack" shows only under a categorical colouring: ticked there, it
  // stays ticked under the numeric one and the strips ignore it.
  Open("V\tS\tG\n0\t1\ta\n2\t2\tb\n4\t3\ta\n6\t4\tb\n8\t5\ta\n10\t6\tb\n");
  data->SetColourVariable(data->VariableID("G"));
  Tick("StackBox");
  data->SetColourVariable(data->VariableID("S"));
  Paint("Density");
  EXPECT_FALSE(window->StackBox->Visible());
  EXPECT_TRUE(window->StackBox->Value());
  const std::vector<const PathShape*> strips = Shapes<PathShape>();
  ASSERT_EQ(strips.size(), 161u);
  auto span = [&](const PathShape* p) {
    double lo = 1e9, hi = -1e9;
    for (const auto& piece : p->Pieces) {
      lo = std::min(lo, XValue(piece.X1));
      hi = std::max(hi, XValue(piece.X1));
    }
    return std::pair{lo, hi};
  };
  EXPECT_NEAR(span(strips.front()).first, 0, 1e-4);
  EXPECT_NEAR(span(strips.front()).second, 0.0625, 1e-4);
  EXPECT_NEAR(span(strips.back()).first, 10, 1e-4);
  EXPECT_NEAR(span(strips.back()).second, 10.0625, 1e-4);
}

// The model over the bars: n × w × dweibull(x, 1.469852, 64.01999) counts,
// the first point at the left edge, x = 12.
TEST_F(CurvesTest, ModelCurveOverTheHistogram) {
  Open(kT);
  Pick("ModelMenu", "Weibull");
  Pick("DisplayMenu", "Count");
  Paint("Histogram");
  const SegmentShape* first = nullptr;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->X == P().Left && s->Y < P().Bottom) first = s;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(YValue(first->Y), 1.97747520752385, 1e-9);
  // The same height in pixels on every display.
  const double row = first->Y;
  Pick("DisplayMenu", "Proportion");
  Paint("Histogram");
  bool same = false;
  for (const SegmentShape* s : Shapes<SegmentShape>()) same = same || (s->X == P().Left && s->Y == row);
  EXPECT_TRUE(same);
}

// density(bw = 1, kernel = ...) of 0, 2, ..., 10 at grid points 100 and
// 150 for each kernel: the bandwidth the window shows is every kernel's
// standard deviation ("optcosine" for "Cosine"; the triweight by its
// formula, half-width 3), each grid element drawn at the point it
// estimates.
TEST_F(CurvesTest, KernelDensities) {
  Open("V\n0\n2\n4\n6\n8\n10\n");
  struct Case {
    const char* kernel;
    const char* text;
    double x1, d1, x2, d2;
  };
  for (const Case& c : {Case{"Gaussian", "Bandwidth = 1.00", 3.25, 0.08248569294, 6.375, 0.0837920265},
                        Case{"Epanechnikov", "Bandwidth = 1.00 (sd);\nhalf-width 2.24", 3.25, 0.08804517661, 6.375, 0.08070807856},
                        Case{"Uniform", "Bandwidth = 1.00 (sd);\nhalf-width 1.73", 2.769591658, 0.09622504486, 6.752463698, 0.09622504486},
                        Case{"Triangle", "Bandwidth = 1.00 (sd);\nhalf-width 2.45", 2.298772356, 0.084713802, 7.122393149, 0.08052720793},
                        Case{"Biweight", "Bandwidth = 1.00 (sd);\nhalf-width 2.65", 2.169975702, 0.08096328602, 7.22359052, 0.08581952734},
                        Case{"Triweight", "Bandwidth = 1.00 (sd);\nhalf-width 3.00", 1.9375, 0.08163026239, 7.40625, 0.08374350687},
                        Case{"Cosine", "Bandwidth = 1.00 (sd);\nhalf-width 2.30", 2.398447954, 0.08097106179, 7.044076607, 0.08829672671}}) {
    Pick("KernelMenu", c.kernel);
    Paint("Density");
    EXPECT_EQ(window->BandwidthText->Text(), c.text);
    const PathShape* area = nullptr;
    for (const PathShape* p : Shapes<PathShape>()) area = p;
    ASSERT_NE(area, nullptr) << c.kernel;
    for (auto [x, d] : {std::pair{c.x1, c.d1}, std::pair{c.x2, c.d2}}) {
      double best = 1e9, height = 0;
      for (const auto& piece : area->Pieces) {
        const double at = XValue(piece.X1);
        if (std::abs(at - x) < best) {
          best = std::abs(at - x);
          height = YValue(piece.Y1);
        }
      }
      EXPECT_LT(best, 1e-4) << c.kernel << " " << x;
      EXPECT_NEAR(height, d, 0.01 * d) << c.kernel << " " << x;
    }
  }
  // The area spans the values' range: its first and last points at 0 and 10.
  Pick("KernelMenu", "Gaussian");
  Paint("Density");
  const PathShape* area = Shapes<PathShape>().back();
  EXPECT_NEAR(XValue(area->Pieces.front().X1), 0, 1e-4);
  EXPECT_NEAR(XValue(area->Pieces.back().X2), 10, 1e-4);
  double right = 0;
  for (const auto& piece : area->Pieces) right = std::max(right, XValue(piece.X2));
  EXPECT_NEAR(right, 10, 1e-4);
}

// Normal scores qnorm(((1:n) - .5)/n) and the Weibull plot's ordinates
// log(-log(1 - ppoints(n, a = .3))) of four values.
TEST_F(CurvesTest, ProbabilityPlotPositions) {
  Open("V\n3\n1\n4\n2\n");
  Pick("QuantileMenu", "Normal");
  Paint("Quantile");
  std::vector<double> z = PointHeights();
  std::sort(z.begin(), z.end());
  const double scores[] = {-1.15034938037601, -0.318639363964375, 0.318639363964375, 1.15034938037601};
  // The normal quantile is an approximation good to 1e-7, far below a pixel.
  ASSERT_EQ(z.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(z[static_cast<std::size_t>(i)], scores[i], 1e-6);
  EXPECT_NEAR(P().Ymax, 1.15034938037601, 1e-6);
  Pick("QuantileMenu", "Weibull");
  Paint("Quantile");
  std::vector<double> w = PointHeights();
  std::sort(w.begin(), w.end());
  const double ordinates[] = {-1.75289427345184, -0.716717249215019, -0.0502661485435059, 0.608830071602688};
  ASSERT_EQ(w.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(w[static_cast<std::size_t>(i)], ordinates[i], 1e-9);
  EXPECT_EQ(window->LambdaText->Text(), "");
  // With a model too, and after a Tukey view: no λ beside the Weibull plot.
  Pick("ModelMenu", "Weibull");
  Pick("QuantileMenu", "Tukey's λ");
  Paint("Quantile");
  EXPECT_EQ(window->LambdaText->Text(), "λ = 0.15");
  Pick("QuantileMenu", "Weibull");
  Paint("Quantile");
  EXPECT_EQ(window->LambdaText->Text(), "");
  Pick("ModelMenu", "None");
  Pick("QuantileMenu", "Empirical");
  Paint("Quantile");
  std::vector<double> q = PointHeights();
  std::sort(q.begin(), q.end());
  ASSERT_EQ(q.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(q[static_cast<std::size_t>(i)], (i + 0.5) / 4, 1e-9);
}

// The "Weibull" line on the Weibull plot of T: shape·(ln t − ln scale)
// with the plot line's 1.469852 and ln 64.01999 = 4.159195.
TEST_F(CurvesTest, WeibullModelLine) {
  Open(kT);
  Pick("ModelMenu", "Weibull");
  Pick("TransformMenu", "Ln");  // the view plots the untransformed values
  Pick("QuantileMenu", "Weibull");
  Paint("Quantile");
  int checked = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->Y >= P().Bottom || s->X < P().Left || s->BorderColour != Platform::Rgb(0, 0, 0)) continue;
    if (s->Y == s->Y2 || s->X == s->X2) continue;  // axis marks
    EXPECT_NEAR(YValue(s->Y2), 1.46985249631133 * (XValue(s->X2) - 4.15919540262878), 1e-9);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

// Where the model gives F = 0 (below 0 for a Weibull) no piece is drawn;
// the Weibull plot leaves out values of 0 or less and the rows outside
// the slice.
TEST_F(CurvesTest, ModelPiecesWithoutAHeightAndValuesWithoutALogarithm) {
  Open("V\tKeep\n-2\tin\n-1\tin\n0\tin\n1\tin\n2\tin\n3\tin\n4\tin\n50\tout\n");
  data->AddSlice(&slice);
  data->UpdateSliced();
  Pick("ModelMenu", "Weibull");
  Pick("QuantileMenu", "Normal");
  Paint("Quantile");
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->Y >= P().Bottom || s->BorderColour != Platform::Rgb(0, 0, 0) || s->Y == s->Y2 || s->X == s->X2) continue;
    EXPECT_GT(XValue(s->X), -1e-9);
  }
  Pick("QuantileMenu", "Weibull");
  Paint("Quantile");
  EXPECT_EQ(PointHeights().size(), 4u);
  EXPECT_NEAR(P().Xmax, std::log(4.0), 1e-12);
  for (const auto& s : *P().Vectors) EXPECT_TRUE(s->IsFinite());
}

// The fitted Normal (mean 55.625, sd 34.85045) on the Normal plot is the
// line (x − mean)/sd; on the Empirical plot the curve pnorm(x, mean, sd).
TEST_F(CurvesTest, ModelCurvesOfTheProbabilityPlots) {
  Open(kT);
  Pick("ModelMenu", "Normal");
  const double mean = 55.625, sd = 34.8504457852202;
  struct Case {
    const char* show;
    bool normalScale;
  };
  for (const Case& c : {Case{"Normal", true}, Case{"Empirical", false}}) {
    Pick("QuantileMenu", c.show);
    Paint("Quantile");
    int checked = 0;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->Y >= P().Bottom || s->X < P().Left || s->BorderColour != Platform::Rgb(0, 0, 0)) continue;
      if (s->Y == s->Y2 || s->X == s->X2) continue;
      const double z = (XValue(s->X2) - mean) / sd;
      const double expected = c.normalScale ? z : 0.5 * std::erfc(-z / std::sqrt(2.0));
      EXPECT_NEAR(YValue(s->Y2), expected, 1e-6) << c.show;
      ++checked;
    }
    EXPECT_GT(checked, 10) << c.show;
  }
  // Point size 0: the empirical staircase in grey, nothing to select.
  TestDriver::PressKey(*window, "0");
  Paint("Quantile");
  int grey = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) grey += s->BorderColour == Platform::Rgb(102, 102, 102);
  EXPECT_EQ(grey, 2 * 7);
  EXPECT_EQ(P().SObs.size(), 1u);
}

// Tukey's λ on T: cor(sort(T), (p^l - (1 - p)^l)/l), p = ppoints(8, 1/2).
TEST_F(CurvesTest, TukeyLambda) {
  Open(kT);
  Pick("QuantileMenu", "Tukey's λ");
  struct Case {
    double slider;
    const char* lambda;
    const char* r;
  };
  for (const Case& c : {Case{43, "λ = 0.15", "r = 0.9849"}, Case{60, "λ = 1.00", "r = 0.9848"},
                        Case{31, "λ = -0.50", "r = 0.9623"}}) {
    window->LambdaSlider = c.slider;
    window->UpdateWindow();
    Paint("Quantile");
    EXPECT_EQ(window->LambdaText->Text(), c.lambda);
    EXPECT_EQ(window->TukeyRText->Text(), c.r);
  }
  // λ = 1 puts the quantiles at 2p − 1: -0.875 to 0.875 for eight values.
  window->LambdaSlider = 60;
  window->UpdateWindow();
  Paint("Quantile");
  EXPECT_NEAR(P().Ymin, -0.875, 1e-12);
  EXPECT_NEAR(P().Ymax, 0.875, 1e-12);
}

// Degenerate samples draw nothing at NaN on any display.
TEST_F(CurvesTest, DegenerateSamples) {
  for (const char* text : {"V\n-1\n-2\n", "V\n5\n", "V\n0\n0\n0\n", "V\n7\n7\n7\n"}) {
    Open(text);
    Pick("ModelMenu", "Normal");
    if (String(text) == "V\n-1\n-2\n") Pick("TransformMenu", "Ln");
    for (const char* show : {"Empirical", "Normal", "Weibull", "Tukey's λ"}) {
      Pick("QuantileMenu", show);
      Paint("Quantile");
      for (const auto& s : *P().Vectors) EXPECT_TRUE(s->IsFinite()) << text << show;
    }
    for (const char* tab : {"Histogram", "Density"}) {
      Paint(tab);
      for (const auto& s : *P().Vectors) EXPECT_TRUE(s->IsFinite()) << text << tab;
    }
    window->PlotHorizontal = false;
    Pick("QuantileMenu", "Empirical");
    Paint("Quantile");
    for (const auto& s : *P().Vectors) EXPECT_TRUE(s->IsFinite()) << text;
  }
}

}  // namespace
