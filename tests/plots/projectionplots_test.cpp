// The Scatter, Chi and Curve tabs of the Multivariate Plots window: the
// recorded shapes and points against R (mahalanobis, qchisq) and the
// geometry of each drawing, and the arithmetic behind them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>
#include <sstream>

#include "platform/checked.h"

#include "data/workers.h"
#include "plots/multivariatefixture.h"
#include "plots/projections.h"

namespace projectionplots_test {
const char* kUVW =
    "U\tV\tW\n4.1\t1.2\t9.0\n5.0\t1.9\t7.5\n6.2\t2.2\t8.1\n5.5\t2.8\t6.0\n7.3\t3.1\t5.2\n6.8\t2.5\t6.6\n";


using Platform::SegmentShape;
using Platform::UpperBound;

// Squared distances of A and B from their mean in the inverse covariance:
// mahalanobis(X, colMeans(X), cov(X)) for X = cbind(A, B), observations 1 to 6.
const double kDistances[] = {1.07566765578635, 0.9829376854599406, 0.03338278931750742,
                             3.271513353115727, 2.644658753709199,  1.991839762611276};

TEST(Projections, MahalanobisDistancesAreScaleFree) {
  for (double scale : {1.0, 1e-4}) {
    std::vector<std::vector<double>> columns = {{0}, {0, 2, 4, 4, 5, 7, 1}, {0, 3, 8, 6, 2, 9, 5}};
    for (Integer k = 1; k <= 2; ++k)
      for (double& v : columns[static_cast<std::size_t>(k)]) v *= scale;
    const Projections::Distances d = Projections::MahalanobisDistances(columns, 6);
    ASSERT_TRUE(d.Solved) << scale;
    double sum = 0;
    for (Integer j = 1; j <= 6; ++j) {
      EXPECT_NEAR(d.Values[static_cast<std::size_t>(j)], kDistances[j - 1], 1e-9) << scale;
      sum += d.Values[static_cast<std::size_t>(j)];
    }
    // (n - 1) p
    EXPECT_NEAR(sum, 10, 1e-9);
  }
}

// Shared out over threads, the distances are those of one thread, to the
// last bit, in parts that do not divide the count evenly; their sum is
// (n - 1) p.
TEST(Projections, MahalanobisDistancesOnThreadsAreThoseOfOneThread) {
  const Integer n = 30011;
  std::mt19937_64 g(3);
  std::normal_distribution<double> z;
  std::vector<std::vector<double>> columns(4, std::vector<double>(1, 0.0));
  for (Integer j = 1; j <= n; ++j) {
    const double common = z(g);
    for (Integer k = 1; k <= 3; ++k) columns[static_cast<std::size_t>(k)].push_back(common * static_cast<double>(k) + z(g));
  }
  const auto distances = [&](int threads) {
    Workers::SetThreadCount(threads);
    Projections::Distances d = Projections::MahalanobisDistances(columns, n);
    Workers::SetThreadCount(0);
    return d;
  };
  const Projections::Distances one = distances(1);
  ASSERT_TRUE(one.Solved);
  ASSERT_EQ(UpperBound(one.Values), n);
  double sum = 0;
  for (Integer j = 1; j <= n; ++j) sum += one.Values[static_cast<std::size_t>(j)];
  EXPECT_NEAR(sum, static_cast<double>((n - 1) * 3), 1e-6 * static_cast<double>(n));
  for (int threads : {3, 7}) {
    const Projections::Distances many = distances(threads);
    ASSERT_TRUE(many.Solved) << threads;
    EXPECT_TRUE(many.Values == one.Values) << threads;
  }
}

// The Chi tab of many observations, many of them alike: on any number of
// threads the distances and their order are those of one thread, equal
// distances in the order of their observations.
TEST(MultivariateCompute, ChiOrderOfManyTiesOnThreads) {
  std::ostringstream text;
  text << "A\tB\tC\n";
  std::mt19937_64 g(5);
  for (Integer j = 0; j < 20011; ++j) text << g() % 4 << "\t" << g() % 3 << "\t" << (g() % 2) * 2 + g() % 2 << "\n";
  auto data = TestDriver::DataSetFromText(text.str());
  MultivariatePlots::MultivariateSettings settings;
  settings.Ticked = {"A", "B", "C"};
  settings.Tab = MultivariatePlots::PlotTab::Chi;
  const auto compute = [&](int threads) {
    Workers::SetThreadCount(threads);
    MultivariatePlots::MultivariateResult r = MultivariatePlots::Compute(*data, settings);
    Workers::SetThreadCount(0);
    return r;
  };
  const MultivariatePlots::MultivariateResult one = compute(1);
  ASSERT_TRUE(one.ChiSolved);
  const Integer n = UpperBound(one.ChiOrder);
  ASSERT_EQ(n, 20011);
  // The order against the distances of the observations, by place.
  std::vector<std::vector<double>> columns(4, std::vector<double>(1, 0.0));
  for (Integer j = 1; j <= n; ++j)
    for (Integer k = 1; k <= 3; ++k) columns[static_cast<std::size_t>(k)].push_back(one.Values(j, k));
  const std::vector<double> d = Projections::MahalanobisDistances(columns, n).Values;
  std::vector<Integer> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
    return d[static_cast<std::size_t>(a)] < d[static_cast<std::size_t>(b)];
  });
  order.insert(order.begin(), 0);
  EXPECT_EQ(one.ChiOrder, order);
  for (int threads : {4, 6}) {
    const MultivariatePlots::MultivariateResult many = compute(threads);
    EXPECT_EQ(many.ChiOrder, one.ChiOrder) << threads;
    EXPECT_TRUE(many.ChiDistances == one.ChiDistances) << threads;
    EXPECT_TRUE(many.ChiQuantiles == one.ChiQuantiles) << threads;
  }
}

// Singular covariances give no distances.
TEST(Projections, SingularCovariances) {
  struct Case {
    const char* Why;
    std::vector<std::vector<double>> Columns;
    Integer N;
  };
  for (const Case& c : std::vector<Case>{
           {"n <= p", {{0}, {0, 1, 2}, {0, 5, 3}}, 2},
           {"constant", {{0}, {0, 1, 2, 4}, {0, 3, 3, 3}}, 3},
           {"collinear", {{0}, {0, 1, 2, 4, 7}, {0, 2, 4, 8, 14}}, 4},
           {"one observation", {{0}, {0, 1}}, 1},
       })
    EXPECT_FALSE(Projections::MahalanobisDistances(c.Columns, c.N).Solved) << c.Why;
}

// The row 1, 2, 3, 4, 5 against 1/sqrt(2) + 2 sin t + 3 cos t + 4 sin 2t +
// 5 cos 2t at t = -pi, -pi/2, 0, pi/2, pi.
TEST(Projections, AndrewsCurveValues) {
  const Projections::AndrewsWeights w(5);
  const std::vector<double> x{0, 1, 2, 3, 4, 5};
  const std::pair<Integer, double> cases[] = {
      {0, 2.7071067811865475}, {10, -6.2928932188134525}, {20, 8.7071067811865475},
      {30, -2.2928932188134525}, {40, 2.7071067811865475}};
  for (auto [m, value] : cases) EXPECT_NEAR(w.Value(x, m), value, 1e-12) << m;
  EXPECT_DOUBLE_EQ(Projections::AndrewsT(20), 0);
  EXPECT_DOUBLE_EQ(Projections::AndrewsT(40), 3.141592653589793);
}

// The projected axis ends under the fixed settings 0.625 (every angle
// pi/4), the products of plane rotations computed independently.
TEST(Projections, InsetAxisEnds) {
  struct Case {
    Integer N;
    std::vector<std::pair<double, double>> Ends;
  };
  for (const Case& c : std::vector<Case>{
           {2, {{0, 1}, {-1, 0}}},
           {3, {{0.5, 0.1464466}, {-0.5, 0.8535534}, {-0.7071068, -0.5}}},
           {4, {{0.7071068, -0.5}, {-0.5, 0}, {-0.5, -0.7071068}, {0, -0.5}}}}) {
    const Matrix r = Projections::InsetRotation(std::vector<double>(static_cast<std::size_t>(c.N) + 1, 0.625));
    for (Integer i = 1; i <= c.N; ++i) {
      std::vector<double> e(static_cast<std::size_t>(c.N) + 1, 0.0), p;
      e[static_cast<std::size_t>(i)] = 1;
      Projections::ProjectPoint(e, r, p);
      EXPECT_NEAR(p[1], c.Ends[static_cast<std::size_t>(i - 1)].first, 5e-8) << c.N << ": " << i;
      EXPECT_NEAR(p[2], c.Ends[static_cast<std::size_t>(i - 1)].second, 5e-8) << c.N << ": " << i;
    }
  }
}

TEST(Projections, RepeatedTitlesAndTimes) {
  struct Case {
    const char* Name;
    const char* Title;
    double Time;
  };
  for (const Case& c : std::vector<Case>{{"Weight 4", "Weight", 4},
                                         {"Weight at week 3", "Weight at week", 3},
                                         {"Weight", "Weight", 0},
                                         {"Weight  3", "Weight ", 3},
                                         {"Score 3 ", "Score 3", 0},
                                         {"A 1.5", "A", 1.5}}) {
    EXPECT_EQ(Projections::RepeatedTitle(c.Name), c.Title) << c.Name;
    EXPECT_EQ(Projections::RepeatedTime(c.Name), c.Time) << c.Name;
  }
}

// The chi-square plot of A and B: sort(mahalanobis(...)) against
// qchisq((1:6 - 0.5) / 6, 2); observation 3 nearest, observation 4 farthest.
TEST_F(MultivariateTest, ChiSquarePlot) {
  Open("A\tB\n2\t3\n4\t8\n4\t6\n5\t2\n7\t9\n1\t5\n");
  Tick("A");
  Tick("B");
  Tab("Chi");
  Paint(window->ChiSquareCanvas);
  ASSERT_EQ(UpperBound(Plot().SObs), 6);
  EXPECT_EQ(Plot().SObs, (std::vector<Integer>{0, 3, 2, 1, 6, 5, 4}));
  const double q[] = {0.17402275397925962, 0.5753641449035618, 1.0779930014653742,
                      1.7509374747078001,  2.772588722239781,  4.969813299576};
  const double d[] = {0.03338278931750742, 0.9829376854599406, 1.07566765578635,
                      1.991839762611276,   2.644658753709199,  3.271513353115727};
  for (Integer i = 1; i <= 6; ++i) {
    EXPECT_EQ(Plot().SX[static_cast<std::size_t>(i)], Platform::RoundToInteger(Plot().XTransform(d[i - 1])));
    EXPECT_EQ(Plot().SY[static_cast<std::size_t>(i)], Platform::RoundToInteger(Plot().YTransform(q[i - 1])));
  }
  EXPECT_NEAR(Plot().Ymax, 4.969813299576, 1e-6);
  const std::vector<String> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Distance Squared"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Chi-Square"), texts.end());
  const Integer x = Plot().SX[6], y = Plot().SY[6];
  TestDriver::ClickCanvas(*window->ChiSquareCanvas, static_cast<double>(x), static_cast<double>(y + 4));
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{3});
}

// A singular covariance writes the message and draws no point.
TEST_F(MultivariateTest, ChiSquareOfASingularCovariance) {
  for (const char* text : {"A\tB\n1\t5\n2\t3\n", "A\tB\tC\n1\t3\t\n2\t3\t1\n4\t3\t2\n5\t7\t\n",
                           "A\tB\n1\t2\n2\t4\n4\t8\n7\t14\n"}) {
    Open(text);
    for (Integer r = 0; r < window->SelectBox->RowCount(); ++r) Tick(window->SelectBox->CellText(r, 0));
    Tab("Chi");
    Paint(window->ChiSquareCanvas);
    SCOPED_TRACE(text);
    EXPECT_EQ(UpperBound(Plot().SObs), 0);
    EXPECT_EQ(Texts(), std::vector<String>{"Could not solve matrix equation."});
  }
}

// Three anchors on 440 x 440: tips at (314.5, 383.68), (31, 220),
// (314.5, 56.32); the rows' dots at the value-weighted means of the tips,
// the row at every minimum at the centre.
TEST_F(MultivariateTest, RadialAnchorPlot) {
  Open("A\tB\tC\n10\t0\t0\n5\t5\t5\n10\t10\t0\n2\t6\t10\n0\t10\t10\n0\t0\t0\n");
  for (const char* n : {"A", "B", "C"}) Tick(n);
  Tab("Scatter");
  Paint(window->VectorCanvas);
  std::vector<const SegmentShape*> spokes = Shapes<SegmentShape>();
  ASSERT_EQ(spokes.size(), 3u);
  const double tips[3][2] = {{314.5, 383.6788}, {31, 220}, {314.5, 56.3212}};
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(spokes[static_cast<std::size_t>(j)]->X, 220);
    EXPECT_NEAR(spokes[static_cast<std::size_t>(j)]->X2, tips[j][0], 1e-4);
    EXPECT_NEAR(spokes[static_cast<std::size_t>(j)]->Y2, tips[j][1], 1e-4);
  }
  EXPECT_EQ(Plot().SX, (std::vector<Integer>{0, 315, 220, 173, 220, 173, 220}));
  EXPECT_EQ(Plot().SY, (std::vector<Integer>{0, 384, 220, 302, 147, 138, 220}));
  EXPECT_EQ(Texts(), (std::vector<String>{"A", "B", "C"}));

  // A click at city-block distance 4 selects, at 5 it does not.
  TestDriver::ClickCanvas(*window->VectorCanvas, 173 + 2, 302 + 2);
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{2});
  TestDriver::ClickCanvas(*window->VectorCanvas, 173 + 3, 302 + 2);
  EXPECT_TRUE(window->Source().SelectedRows.empty());
  EXPECT_EQ(window->Rotate, 0);
  EXPECT_EQ(window->Zoom, 1);
}

// Drags: 1 radian per 30 pixels right, 1 unit of zoom per 50 down, zoom
// never below 0; the release applies the rule once more.
TEST_F(MultivariateTest, RadialAnchorDrags) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  Tab("Scatter");
  struct Case {
    double Rotate, Zoom, X1, Y1, WantRotate, WantZoom;
  };
  for (const Case& c : std::vector<Case>{{0.5, 1, 160, 75, 2.5, 0.5},
                                         {0, 1, 100, 20, 0, 0},
                                         {0, 1, 40, 200, -2, 3},
                                         {0.25, 2, 100, 100, 0.25, 2}}) {
    window->Rotate = c.Rotate;
    window->Zoom = c.Zoom;
    TestDriver::DragInCanvas(*window->VectorCanvas, 100, 100, c.X1, c.Y1);
    EXPECT_NEAR(window->Rotate, c.WantRotate, 1e-12) << c.X1 << ", " << c.Y1;
    EXPECT_NEAR(window->Zoom, c.WantZoom, 1e-12) << c.X1 << ", " << c.Y1;
  }
}

// Zoomed in, the dots reach past the spokes' ends: the names stay where
// they were at the ends, and show over the dots as on an empty plot, pixel
// for pixel within each name's box.
TEST_F(MultivariateTest, TheScatterTabsNamesShowOverTheDotsAtEveryZoom) {
  String text = "Alpha\tBeta\tGamma\tDelta\n";
  for (int i = 1; i <= 400; ++i)
    text += std::to_string((i * 37) % 101) + "\t" + std::to_string((i * 53) % 97) + "\t" +
            std::to_string((i * 29) % 89) + "\t" + std::to_string((i * 17) % 83) + "\n";
  Open(text);
  for (const char* n : {"Alpha", "Beta", "Gamma", "Delta"}) Tick(n);
  Tab("Scatter");
  // The names and their boxes, and the picture, at a zoom.
  struct Shown {
    std::vector<String> Texts;
    std::vector<TextBox> Boxes;
    Platform::RasterImage Picture;
  };
  const auto at = [this](double zoom) {
    window->Zoom = zoom;
    Paint(window->VectorCanvas);
    Shown s;
    for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) {
      s.Texts.push_back(l->Text);
      s.Boxes.push_back(PlotClass::LabelBox(*l));
    }
    s.Picture = TestDriver::CanvasPicture(*window->VectorCanvas);
    return s;
  };
  // At zoom 0 every dot lies at the centre, far from the names.
  const Shown alone = at(0);
  ASSERT_EQ(alone.Texts, (std::vector<String>{"Alpha", "Beta", "Gamma", "Delta"}));
  for (const double zoom : {1.0, 2.5, 4.0, 8.0}) {
    SCOPED_TRACE(zoom);
    const Shown zoomed = at(zoom);
    ASSERT_EQ(zoomed.Texts, alone.Texts);
    Integer differing = 0;
    for (std::size_t k = 0; k < alone.Boxes.size(); ++k) {
      const TextBox& b = alone.Boxes[k];
      EXPECT_EQ(zoomed.Boxes[k].Left, b.Left);
      EXPECT_EQ(zoomed.Boxes[k].Top, b.Top);
      for (Integer y = Platform::TruncToInteger(std::ceil(b.Top)); y < Platform::TruncToInteger(b.Bottom); ++y)
        for (Integer x = Platform::TruncToInteger(std::ceil(b.Left)); x < Platform::TruncToInteger(b.Right); ++x)
          differing += zoomed.Picture.PixelAt(x, y) == alone.Picture.PixelAt(x, y) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
  }
}

// Parallel coordinates: lines on rows 10, 220 and 430 from Left to 430;
// each observation a polyline through Left + v Width.
TEST_F(MultivariateTest, ParallelCoordinates) {
  Open("A\tB\tC\n0\t4\t1\n10\t0\t3\n5\t2\t2\n");
  for (const char* n : {"C", "A", "B"}) Tick(n);
  Tab("Curve");
  Paint(window->CurveCanvas);
  const double left = static_cast<double>(Plot().Left), width = 430 - left;
  std::vector<const SegmentShape*> s = Shapes<SegmentShape>();
  ASSERT_EQ(s.size(), 3u + 3 * 2);
  const double rows[] = {10, 220, 430};
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(s[static_cast<std::size_t>(j)]->Y, rows[j]);
    EXPECT_EQ(s[static_cast<std::size_t>(j)]->X, left);
    EXPECT_EQ(s[static_cast<std::size_t>(j)]->X2, 430);
  }
  // Observation 3: C = 2 (0.5), A = 5 (0.5), B = 2 (0.5): straight down the middle.
  EXPECT_EQ(s[7]->X, left + 0.5 * width);
  EXPECT_EQ(s[8]->X2, left + 0.5 * width);
  // Observation 1: C at its minimum, A at its minimum, B at its maximum.
  EXPECT_EQ(s[3]->X, left);
  EXPECT_EQ(s[4]->X2, 430);
  EXPECT_EQ(s[3]->BorderOpacity, 70);
  EXPECT_EQ(Plot().Opacity, 50);
  EXPECT_EQ(Texts(), (std::vector<String>{"C", "A", "B"}));
  EXPECT_EQ(UpperBound(Plot().SObs), 0);
}

// More lines than parallel coordinates draw one by one (which would pile up
// into a solid block): the axes, then one image of the lines' density over
// the plot, most of it lighter than the densest pixel.
TEST_F(MultivariateTest, ManyParallelLinesDrawAsTheirDensity) {
  constexpr Integer n = 12000;
  std::ostringstream text;
  text << "A\tB\tC\n";
  for (Integer i = 0; i < n; ++i) text << i % 97 << "\t" << i * 7 % 89 << "\t" << i * i % 83 << "\n";
  Open(text.str());
  for (const char* name : {"A", "B", "C"}) Tick(name);
  Tab("Curve");
  Paint(window->CurveCanvas);
  EXPECT_EQ(Shapes<SegmentShape>().size(), 3u);
  const Platform::ImageShape* density = DensityImage();
  ASSERT_NE(density, nullptr);
  const Platform::ImageShape& image = *density;
  int densest = 0;
  for (const Platform::Rgb& p : image.Pixels) densest = std::max(densest, p.Alpha);
  EXPECT_EQ(densest, 179);
  double covered = 0, darkest = 0;
  for (const Platform::Rgb& p : image.Pixels) {
    covered += p.Alpha > 0 ? 1 : 0;
    darkest += p.Alpha == densest ? 1 : 0;
  }
  EXPECT_GT(covered, 0.3 * static_cast<double>(image.Pixels.size()));
  EXPECT_LT(darkest, 0.05 * covered);
  // Observation 1 (A, B and C at their minimum) runs down the left edge.
  EXPECT_GT(image.Pixels[0].Alpha, 0);
  EXPECT_EQ(Plot().Opacity, 50);
}

// Andrews curves of one variable of 10 to 12: the curves lie between 7.0711
// and 8.4853, the y range runs from 7.0711 up to the smallest minimum, 10.
TEST_F(MultivariateTest, AndrewsCurvesRange) {
  Open("X\tY\n10\t1\n11\t2\n12\t3\n");
  Tick("X");
  Tab("Curve");
  Pick("CurveMenu", "Andrews");
  Paint(window->CurveCanvas);
  EXPECT_NEAR(Plot().Ymin, 10 / std::sqrt(2.0), 1e-12);
  EXPECT_EQ(Plot().Ymax, 10);
  EXPECT_EQ(UpperBound(Plot().SObs), 0);
  // The curves: one outline of 40 pieces each, at heights x / sqrt(2), in
  // the observation's colour.
  const std::vector<const Platform::PathShape*> curves = Shapes<Platform::PathShape>();
  ASSERT_EQ(curves.size(), 3u);
  const Platform::PathShape& middle = *curves[1];
  ASSERT_EQ(middle.Pieces.size(), 40u);
  for (const Platform::PathShape::Piece& p : middle.Pieces) {
    EXPECT_EQ(p.Y1, p.Y2);
    EXPECT_NEAR(p.Y1, Plot().YTransform(11 / std::sqrt(2.0)), 1e-4);
  }
  EXPECT_NEAR(middle.Pieces.front().X1, Plot().XTransform(-std::numbers::pi), 1e-4);
  EXPECT_NEAR(middle.Pieces.back().X2, Plot().XTransform(std::numbers::pi), 1e-4);
  EXPECT_EQ(middle.BorderColour, Platform::Rgb(0, 0, 0));
  EXPECT_EQ(middle.FillOpacity, 0);
}

// The drawn curve of the row 1, 2, 3, 4, 5 passes the series' values
// (R: x[1]/sqrt(2) + x[2]*sin(t) + x[3]*cos(t) + x[4]*sin(2*t) +
// x[5]*cos(2*t)) at t = -pi, -pi/2, 0, pi/2, pi, pieces 0, 10, 20, 30 and
// the end of 39.
TEST_F(MultivariateTest, AndrewsCurvesPassTheSeriesValues) {
  Open("U\tV\tW\tY\tZ\n1\t2\t3\t4\t5\n2\t3\t4\t5\t6\n");
  for (const char* n : {"U", "V", "W", "Y", "Z"}) Tick(n);
  Tab("Curve");
  Pick("CurveMenu", "Andrews");
  Paint(window->CurveCanvas);
  const std::vector<const Platform::PathShape*> curves = Shapes<Platform::PathShape>();
  ASSERT_EQ(curves.size(), 2u);
  const std::vector<Platform::PathShape::Piece>& pieces = curves[0]->Pieces;
  ASSERT_EQ(pieces.size(), 40u);
  const double values[] = {2.70710678118655, -6.29289321881345, 8.70710678118655, -2.29289321881345,
                           2.70710678118655};
  for (int q = 0; q < 4; ++q)
    EXPECT_NEAR(pieces[static_cast<std::size_t>(10 * q)].Y1, Plot().YTransform(values[q]), 1e-4) << q;
  EXPECT_NEAR(pieces[39].Y2, Plot().YTransform(values[4]), 1e-4);
  // Each piece starts where the one before ended.
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    EXPECT_EQ(pieces[k].X1, pieces[k - 1].X2);
    EXPECT_EQ(pieces[k].Y1, pieces[k - 1].Y2);
  }
  // The y range: the smallest and largest of both curves' 41 samples (R:
  // range over t <- -pi + (0:40)*pi/20).
  EXPECT_NEAR(Plot().Ymin, -8.17453766889705, 1e-12);
  EXPECT_NEAR(Plot().Ymax, 13.9385188383906, 1e-12);
}

// The opacity of an image over the whole plot at the plot's point (x, y).
int AlphaAt(const Platform::ImageShape& image, const PlotClass& plot, double x, double y) {
  const Integer c = std::min(Platform::TruncToInteger(plot.XTransform(x)) - plot.Left, image.Columns - 1);
  const Integer r = std::min(Platform::TruncToInteger(plot.YTransform(y)) - plot.Top, image.Rows - 1);
  return image.Pixels[static_cast<std::size_t>(r * image.Columns + c)].Alpha;
}

// The largest opacity of an image over the whole plot within a row of the
// plot's point (x, y): the density runs each line through the centres of
// the pixels of its ends, up to half a pixel from where the line itself
// runs.
int AlphaNear(const Platform::ImageShape& image, const PlotClass& plot, double x, double y) {
  const Integer c = std::min(Platform::TruncToInteger(plot.XTransform(x)) - plot.Left, image.Columns - 1);
  const Integer r = std::min(Platform::TruncToInteger(plot.YTransform(y)) - plot.Top, image.Rows - 1);
  int alpha = 0;
  for (Integer k = std::max<Integer>(r - 1, 0); k <= std::min(r + 1, image.Rows - 1); ++k)
    alpha = std::max(alpha, image.Pixels[static_cast<std::size_t>(k * image.Columns + c)].Alpha);
  return alpha;
}

// More Andrews curves than are drawn one by one: one image of their
// density over the plot, in place of a curve each. Half the rows are (0, 0),
// whose curve is the line f = 0; the others (10, 4), whose curve
// 10/sqrt(2) + 4 sin(t) is 10/sqrt(2) - 4 at t = -pi/2 and 10/sqrt(2) + 4 at
// t = pi/2.
TEST_F(MultivariateTest, ManyAndrewsCurvesDrawAsTheirDensity) {
  constexpr Integer n = 12000;
  std::ostringstream text;
  text << "U\tV\n";
  for (Integer i = 0; i < n; ++i) text << (i % 2 ? "10\t4\n" : "0\t0\n");
  Open(text.str());
  for (const char* name : {"U", "V"}) Tick(name);
  Tab("Curve");
  Pick("CurveMenu", "Andrews");
  Paint(window->CurveCanvas);
  EXPECT_TRUE(Shapes<Platform::PathShape>().empty());
  const Platform::ImageShape* density = DensityImage();
  ASSERT_NE(density, nullptr);
  const Platform::ImageShape& image = *density;
  const auto alpha = [&](double t, double f) { return AlphaAt(image, Plot(), t, f); };
  const double half = 10 / std::sqrt(2.0), pi = std::numbers::pi;
  // The line f = 0 across the whole plot, as dense as the curve of the others.
  for (const double t : {-pi, -2.0, 0.0, 1.0, pi}) EXPECT_GT(alpha(t, 0), 0) << t;
  EXPECT_EQ(alpha(-pi / 2, half - 4), alpha(0, 0));
  EXPECT_EQ(alpha(pi / 2, half + 4), alpha(0, 0));
  // No curve passes these.
  EXPECT_EQ(alpha(pi / 2, half - 4), 0);
  EXPECT_EQ(alpha(-pi / 2, half + 4), 0);
  EXPECT_EQ(alpha(0, half / 2), 0);
  // The curves are not recorded for selection.
  EXPECT_EQ(UpperBound(Plot().SObs), 0);
}

// Normalize: each element over the length taken before any changes, so
// (3, 4) gives (0.6, 0.8); a zero vector has no direction and stays. Element
// 0 is not part of the vector. Squares below or beyond the range of a
// double still give the unit vector.
TEST(Projections, NormalizeToUnitLength) {
  struct Case {
    std::vector<double> In, Out;
  };
  for (const Case& c : std::vector<Case>{
           {{9, 3, 4}, {9, 0.6, 0.8}},
           {{9, 0, 0}, {9, 0, 0}},
           {{9, -5}, {9, -1}},
           {{9}, {9}},
           {{9, 3e-160, 4e-160}, {9, 0.6, 0.8}},
           {{9, 1e200, -1e200}, {9, 0.7071067811865476, -0.7071067811865476}},
       }) {
    std::vector<double> v = c.In;
    StarWindow::Normalize(v);
    ASSERT_EQ(v.size(), c.Out.size());
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_DOUBLE_EQ(v[k], c.Out[k]) << c.In[1] << " " << k;
  }
}

// Repeated profiles, chosen as "Repeated": times from the names, the first
// name less its last word as the vertical title; no observation, no plot.
TEST_F(MultivariateTest, RepeatedProfiles) {
  Open("Weight 1\tWeight 2\tWeight 4\n3\t4\t6\n2\t5\t7\n");
  for (const char* n : {"Weight 1", "Weight 2", "Weight 4"}) Tick(n);
  Tab("Curve");
  Pick("CurveMenu", "Repeated");
  Paint(window->CurveCanvas);
  const std::vector<String> texts = Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Weight"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Time"), texts.end());
  EXPECT_EQ(Plot().Xmin, 1);
  EXPECT_EQ(Plot().Xmax, 4);
  std::vector<const SegmentShape*> lines;
  for (const SegmentShape* s : Shapes<SegmentShape>())
    if (std::fabs(s->X - Plot().XTransform(2)) < 1e-9 && std::fabs(s->X2 - Plot().XTransform(4)) < 1e-9)
      lines.push_back(s);
  EXPECT_EQ(lines.size(), 2u);

  Open("A 1\tA 2\tE\n1\t2\t\n2\t1\t\n\t\t5\n");
  for (const char* n : {"A 1", "A 2", "E"}) Tick(n);
  ASSERT_EQ(window->Computed.R.Cts, 2);
  ASSERT_EQ(UpperBound(window->Computed.R.P), 0);
  Tab("Curve");
  Pick("CurveMenu", "Repeated");
  Paint(window->CurveCanvas);
  EXPECT_TRUE(Texts().empty());
}

// More profiles than are drawn one by one: one image of their density over
// the plot, whether the times come in order or not (the variables ticked
// out of order, so that the profiles go back and forth). Half the rows are
// one profile, the others another: the pixels on each are inked, those
// between them are not. Where a profile turns back it inks the pixel
// column of its turn as densely as the pieces beside it: once where they
// part, twice where it goes back over itself. A turn to the left is in the
// column before its time's (where both pieces end), a turn to the right in
// its time's own (where both start).
TEST_F(MultivariateTest, ManyRepeatedProfilesDrawAsTheirDensity) {
  constexpr Integer n = 12000;
  using Points = std::vector<std::pair<double, double>>;
  struct Turn {
    double T, F;
    bool Left;
    double LikeT, LikeF;  // a point beside the turn, as dense as it
  };
  struct Case {
    const char *Names, *First, *Second;
    std::vector<const char*> Ticked;
    Points On, Near, Off;  // inked, inked within a pixel, not inked
    std::vector<Turn> Turns;
  };
  for (const Case& c : std::vector<Case>{
           // In order: both profiles at every time, and halfway between.
           {"W 1\tW 2\tW 4\n", "3\t4\t6\n", "2\t5\t7\n",
            {"W 1", "W 2", "W 4"},
            {{1, 3}, {1, 2}, {2, 4}, {2, 5}, {4, 6}, {4, 7}, {1.5, 3.5}, {3, 6}},
            {},
            {{1, 4.5}, {2, 6}, {4, 4}, {3, 3}},
            {}},
           // (2, 4) back to (1, 3) and on to (4, 6); (2, 5) back to (1, 2)
           // and on to (4, 7): they turn at the plot's left edge.
           {"W 1\tW 2\tW 4\n", "3\t4\t6\n", "2\t5\t7\n",
            {"W 2", "W 1", "W 4"},
            {{1, 3}, {1, 2}, {2, 4}, {2, 5}, {4, 6}, {4, 7}},
            {{1.25, 3.25}, {1.25, 2.75}, {3, 5}, {3, 2 + 10 / 3.0}},
            {{1, 4.5}, {2, 6}, {4, 4}, {3, 3}, {3, 6}},
            {}},
           // Turning inside the plot, over times 1, 3, 2 and 4: (1, 2) to
           // (3, 5), back to (2, 8) and on to (4, 11), and the same 1
           // higher, the pieces parting where they turn.
           {"W 1\tW 3\tW 2\tW 4\n", "2\t5\t8\t11\n", "3\t6\t9\t12\n",
            {"W 1", "W 3", "W 2", "W 4"},
            {},
            {{1.5, 2.75}, {2.5, 4.25}, {2.5, 6.5}, {2.5, 8.75}, {3.5, 10.25},
             {1.5, 3.75}, {2.5, 5.25}, {2.5, 7.5}, {2.5, 9.75}, {3.5, 11.25}},
            {{1, 2.5}, {1.5, 6}, {4, 11.5}, {3.5, 6}, {2.5, 2}},
            {{3, 5, true, 1.5, 2.75}, {2, 8, false, 1.5, 2.75}, {3, 6, true, 1.5, 3.75}, {2, 9, false, 1.5, 3.75}}},
           // 5 at every time, forth to time 3 and back over itself to 2,
           // and (1, 2) to (3, 9) and back to (2, 3).
           {"W 1\tW 2\tW 3\n", "5\t5\t5\n", "2\t3\t9\n",
            {"W 1", "W 3", "W 2"},
            {{1, 5}, {2, 5}, {2.5, 5}, {1, 2}, {2, 3}},
            {{1.5, 3.75}, {2.5, 6}, {2.5, 7.25}},
            {{1.5, 7}, {2.5, 8.5}, {2.5, 4}, {1.5, 5.5}},
            {{3, 5, true, 2.5, 5}}},
       }) {
    SCOPED_TRACE(String(c.Ticked[0]) + " " + c.Ticked[1]);
    std::ostringstream text;
    text << c.Names;
    for (Integer i = 0; i < n; ++i) text << (i % 2 ? c.First : c.Second);
    Open(text.str());
    for (const char* name : c.Ticked) Tick(name);
    Tab("Curve");
    Pick("CurveMenu", "Repeated");
    Paint(window->CurveCanvas);
    const Platform::ImageShape* density = DensityImage();
    ASSERT_NE(density, nullptr);
    const Platform::ImageShape& image = *density;
    EXPECT_LT(Shapes<SegmentShape>().size(), 100u);
    for (const auto& [t, f] : c.On) EXPECT_GT(AlphaAt(image, Plot(), t, f), 0) << t << " " << f;
    for (const auto& [t, f] : c.Near) EXPECT_GT(AlphaNear(image, Plot(), t, f), 0) << t << " " << f;
    for (const auto& [t, f] : c.Off) EXPECT_EQ(AlphaAt(image, Plot(), t, f), 0) << t << " " << f;
    for (const Turn& turn : c.Turns) {
      const Integer column = Platform::RoundToInteger(Plot().XTransform(turn.T)) - Plot().Left - (turn.Left ? 1 : 0);
      const Integer row = Platform::TruncToInteger(Plot().YTransform(turn.F)) - Plot().Top;
      const int like = AlphaNear(image, Plot(), turn.LikeT, turn.LikeF);
      EXPECT_GT(like, 0);
      EXPECT_EQ(image.Pixels[static_cast<std::size_t>(row * image.Columns + column)].Alpha, like)
          << turn.T << " " << turn.F;
    }
  }
}

// The hidden inset, painted directly: three axes from the centre of the
// 190 x 121 canvas to the projected ends, each named.
TEST_F(MultivariateTest, RotationInset) {
  Open(kUVW);
  for (const char* n : {"U", "V", "W"}) Tick(n);
  EXPECT_FALSE(window->ScatterCanvas->Visible());
  Paint(window->ScatterCanvas);
  std::vector<const SegmentShape*> axes = Shapes<SegmentShape>();
  ASSERT_EQ(axes.size(), 3u);
  const double s = 121.0 / 3;
  EXPECT_NEAR(axes[2]->X2, 95 - 0.7071068 * s, 1e-5);
  EXPECT_NEAR(axes[2]->Y2, 60.5 - 0.5 * s, 1e-5);
  EXPECT_EQ(Texts(), (std::vector<String>{"U", "V", "W"}));
  EXPECT_EQ(UpperBound(Plot().SObs), 6);
}

// Nothing ticked, one variable, no complete observation: no crash, and no
// points but the chi-square plot's of one variable.
TEST_F(MultivariateTest, ProjectionsOfDegenerateData) {
  Open("U\tV\tE\n1\t2\t\n2\t1\t\n\t\t5\n");
  for (const char* ticks : {"", "U", "E"}) {
    if (*ticks) Tick(ticks);
    for (const char* curve : {"Parallel", "Andrews", "Repeated"}) {
      Pick("CurveMenu", curve);
      // Each canvas as its tab shows it.
      for (PlotCanvas* c : {window->VectorCanvas, window->ScatterCanvas, window->ChiSquareCanvas, window->CurveCanvas}) {
        Tab(c == window->ChiSquareCanvas ? "Chi" : c == window->CurveCanvas ? "Curve" : "Scatter");
        Paint(c);
        const bool chiOfU = c == window->ChiSquareCanvas && String(ticks) == "U";
        EXPECT_EQ(UpperBound(Plot().SObs), chiOfU ? 2 : 0) << ticks;
      }
    }
  }
}


}  // namespace
