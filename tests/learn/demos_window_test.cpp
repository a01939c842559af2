// The Correlation, Least-Squares and Least-Squares Outliers demonstrations:
// the printed r of the cloud drawn, the fit bar and the lines for points
// fixed by the test, and the line after a drag, against R.

#include <gtest/gtest.h>

#include <cmath>

#include "demo_support.h"
#include "learn/correlationwindow.h"
#include "learn/leastsquareswindow.h"
#include "learn/outlierswindow.h"
#include "learn_support.h"
#include "numerics/descriptive.h"
#include "platform/numtext.h"

namespace demos_window_test {

using LearnSupport::SegmentsOf;

class DemosTest : public LearnTest {};

// cor(a, b) of the centres of the discs drawn.
double CorrelationOfDiscs(const PlotClass& plot) {
  std::vector<double> a, b;
  for (const auto& shape : *plot.Vectors)
    if (const auto* e = shape->As<Platform::EllipseShape>()) {
      a.push_back(e->X);
      b.push_back(-e->Y);
    }
  EXPECT_EQ(a.size(), 80u);
  const double n = static_cast<double>(a.size());
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ma += a[i] / n;
    mb += b[i] / n;
  }
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    sab += (a[i] - ma) * (b[i] - mb);
    saa += (a[i] - ma) * (a[i] - ma);
    sbb += (b[i] - mb) * (b[i] - mb);
  }
  return sab / std::sqrt(saa * sbb);
}

TEST_F(DemosTest, CorrelationPrintsTheCoefficientOfTheCloudDrawn) {
  auto& w = TestDriver::OpenWindow<CorrelationWindow>("LearnCorrelation");
  EXPECT_EQ(w.Title(), "Correlation Demo");
  for (Integer value : {0, 20, 50, -70}) {
    TestDriver::DragSlider(w, "CorrelationSlider", value);
    TestDriver::CanvasPicture(*w.CorrelationCanvas);
    const double r = CorrelationOfDiscs(*w.CorrelationCanvas->Plot);
    const String text = w.CorrelationText->Text();
    ASSERT_EQ(text.substr(0, 4), "r = ");
    EXPECT_NEAR(Platform::TextToNumber(text.substr(4)), r, 0.005) << value << " " << text;
    EXPECT_EQ(text[4] == '-', r < 0) << text;
  }
  TestDriver::DragSlider(w, "CorrelationSlider", 100);
  TestDriver::CanvasPicture(*w.CorrelationCanvas);
  EXPECT_EQ(w.CorrelationText->Text(), "r = +1.00");
  TestDriver::DragSlider(w, "CorrelationSlider", -100);
  TestDriver::CanvasPicture(*w.CorrelationCanvas);
  EXPECT_EQ(w.CorrelationText->Text(), "r = -1.00");
}

// Every disc lies inside the axes (x from 10 to W - 5, y from 5 to H - 10),
// also where the construction would put it past them: a line on a canvas
// much wider than tall, and a far draw of the noise. The printed r is still
// that of the discs drawn.
TEST(CorrelationDemoCompute, EveryDiscLiesInsideTheAxes) {
  struct Case {
    const char* what;
    double strength, width, height, farNoise;
  };
  const Case cases[] = {{"a rising line on a wide canvas", 1, 900, 300, 0},
                        {"a falling line on a wide canvas", -1, 900, 300, 0},
                        {"a noise draw of five sd", 0, 440, 400, 0.9},
                        {"a noise draw below the axis", 0.2, 440, 400, -0.9},
                        {"the opening canvas", 0.5, 440, 400, 0}};
  for (const Case& c : cases) {
    std::vector<double> x(81), y(81);
    for (int i = 1; i <= 80; ++i) {
      x[static_cast<std::size_t>(i)] = (i - 0.5) / 80 - 0.5;
      y[static_cast<std::size_t>(i)] = 0.18 * std::sin(i * 1.7);
    }
    y[80] = c.farNoise != 0 ? c.farNoise : y[80];
    const CorrelationResult r = CorrelationDemo::Compute({c.strength, c.width, c.height}, x, y);
    ASSERT_EQ(r.PointX.size(), 81u) << c.what;
    std::vector<double> a(81), b(81);
    for (std::size_t i = 1; i <= 80; ++i) {
      EXPECT_GE(r.PointX[i] - 2, 10) << c.what << " " << i;
      EXPECT_LE(r.PointX[i] + 2, c.width - 5) << c.what << " " << i;
      EXPECT_GE(r.PointY[i] - 2, 5) << c.what << " " << i;
      EXPECT_LE(r.PointY[i] + 2, c.height - 10) << c.what << " " << i;
      a[i] = r.PointX[i];
      b[i] = c.height - r.PointY[i];
    }
    EXPECT_EQ(r.Text, "r = " + Platform::FormatNumber(Numerics::Correlation(a, b), "+0.00;-0.00;0.00")) << c.what;
  }
}

// Twenty points x = i/21, y = 0.8 x + ((7 i) mod 11 - 5)/50: mean(y) = 0.406,
// sum((y - mean(y))^2) = 1.011483, coef(lm(y ~ x)) = (0.012315789, 0.787368421).
void FixLeastSquaresPoints(LeastSquaresDemoWindow& w) {
  std::vector<double> x(21), y(21);
  for (int i = 1; i <= 20; ++i) {
    x[static_cast<std::size_t>(i)] = i / 21.0;
    y[static_cast<std::size_t>(i)] = 0.8 * (i / 21.0) + ((i * 7) % 11 - 5) / 50.0;
  }
  w.SetPoints(x, y);
}

struct BarCase {
  Integer Slope, Intercept;
  Integer Residual;  // min(100, floor(25 * SSR))
  Integer RSquared;  // max(0, floor(100 * (1 - SSR / SSQ)))
};

TEST_F(DemosTest, LeastSquaresBarShowsTheResidualErrorOrRSquared) {
  auto& w = TestDriver::OpenWindow<LeastSquaresDemoWindow>("LearnLeastSquares");
  EXPECT_EQ(w.Title(), "Least-Squares Demo");
  FixLeastSquaresPoints(w);
  EXPECT_NEAR(w.YMean, 0.406, 1e-12);
  EXPECT_NEAR(w.SSQ, 1.0114831746031747, 1e-12);
  // SSR = sum((y - (m (x - mean(x)) + c))^2), m = (slope - 50)/40, c = (1 + (intercept - 50)/50) mean(y).
  const BarCase cases[] = {{50, 50, 25, 0}, {82, 50, 1, 92}, {0, 0, 100, 0}, {100, 100, 92, 0}, {60, 40, 16, 36}};
  for (const BarCase& c : cases) {
    TestDriver::DragSlider(w, "SlopeSlider", c.Slope);
    TestDriver::DragSlider(w, "InterceptSlider", c.Intercept);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ObjectiveMenu", "Residual Error"));
    TestDriver::CanvasPicture(*w.ScatterPlot);
    EXPECT_EQ(w.ResidualBar->Value(), c.Residual) << c.Slope << " " << c.Intercept;
    EXPECT_EQ(SegmentsOf(*w.ScatterPlot->Plot->Vectors, Platform::Rgb(200, 200, 200)).size() <= 20, true);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ObjectiveMenu", "R-Squared"));
    TestDriver::CanvasPicture(*w.ScatterPlot);
    EXPECT_EQ(w.ResidualBar->Value(), c.RSquared) << c.Slope << " " << c.Intercept;
  }
}

// The window as the window system paints it. The bar is set inside the
// canvas's paint; that must not start a second paint of the window under
// the first one (which crashed the program at the window's first paint).
TEST_F(DemosTest, LeastSquaresPaintsOnTheScreen) {
  auto& w = TestDriver::OpenWindow<LeastSquaresDemoWindow>("LearnLeastSquares");
  FixLeastSquaresPoints(w);
  const BarCase cases[] = {{50, 50, 25, 0}, {82, 50, 1, 92}, {60, 40, 16, 36}};
  for (const BarCase& c : cases) {
    w.SlopeSlider->DragTo(c.Slope);
    w.InterceptSlider->DragTo(c.Intercept);
    const Platform::RasterImage shot = w.ScreenPicture();
    ASSERT_EQ(shot.Width(), w.Width());
    ASSERT_EQ(shot.Height(), w.Height());
    EXPECT_EQ(w.ResidualBar->Value(), c.Residual) << c.Slope << " " << c.Intercept;
    // The user's line, drawn smooth: pixels far more blue than red or green.
    Integer blue = 0;
    for (Integer y = 0; y < shot.Height(); ++y)
      for (Integer x = 0; x < shot.Width(); ++x) {
        const Platform::Rgb p = shot.PixelAt(x, y);
        if (p.Blue > p.Red + 100 && p.Blue > p.Green + 100) ++blue;
      }
    EXPECT_GT(blue, 300) << "the user's line on the screen";
  }
}

TEST_F(DemosTest, LeastSquaresRedLineIsTheFittedLine) {
  auto& w = TestDriver::OpenWindow<LeastSquaresDemoWindow>("LearnLeastSquares");
  FixLeastSquaresPoints(w);
  const Platform::Rgb red(255, 0, 0);
  TestDriver::CanvasPicture(*w.ScatterPlot);
  EXPECT_TRUE(SegmentsOf(*w.ScatterPlot->Plot->Vectors, red).empty());
  TestDriver::PressButton(w, "LSCheck");
  TestDriver::CanvasPicture(*w.ScatterPlot);
  const PlotClass& plot = *w.ScatterPlot->Plot;
  const auto lines = SegmentsOf(*plot.Vectors, red);
  ASSERT_EQ(lines.size(), 1u);
  // coef(lm(y ~ x)), drawn from x = 0 to x = 1 and cut at the bottom of the
  // plot (the intercept lies below the lowest point): both ends on the line.
  auto onLine = [&](double px, double py) {
    const double x = plot.Xmin + (px - static_cast<double>(plot.Left)) / plot.Xscale();
    EXPECT_NEAR(py, plot.YTransform(0.012315789473684002 + 0.7873684210526317 * x), 1e-6);
  };
  onLine(lines[0]->X, lines[0]->Y);
  onLine(lines[0]->X2, lines[0]->Y2);
  EXPECT_EQ(lines[0]->Y, static_cast<double>(plot.Bottom));
  EXPECT_NEAR(lines[0]->X2, plot.XTransform(1), 1e-9);
}

// Points x = 0.2 + 0.03 i, y = 0.8 x + ((7 i) mod 11 - 5)/50, y from 0.168 to 0.7.
void FixOutlierPoints(OutlierWindow& w) {
  std::vector<double> x(21), y(21);
  for (int i = 1; i <= 20; ++i) {
    x[static_cast<std::size_t>(i)] = 0.2 + 0.03 * i;
    y[static_cast<std::size_t>(i)] = 0.8 * x[static_cast<std::size_t>(i)] + ((i * 7) % 11 - 5) / 50.0;
  }
  w.SetPoints(x, y);
}

// The blue line's pixel ends for intercept c0 and slope c1.
void ExpectBlueLine(const OutlierWindow& w, double c0, double c1) {
  const PlotClass& plot = *w.ScatterPlot->Plot;
  const auto lines = SegmentsOf(*plot.Vectors, Platform::Rgb(0, 0, 255));
  ASSERT_EQ(lines.size(), 1u);
  const double ys = static_cast<double>(plot.Height()) / (w.Ymax - w.YMin);
  EXPECT_EQ(lines[0]->X, static_cast<double>(plot.Left));
  EXPECT_EQ(lines[0]->X2, static_cast<double>(plot.Right));
  EXPECT_NEAR(lines[0]->Y, static_cast<double>(plot.Bottom) - (c0 - w.YMin) * ys, 1e-6);
  EXPECT_NEAR(lines[0]->Y2, static_cast<double>(plot.Bottom) - (c0 + c1 - w.YMin) * ys, 1e-6);
}

TEST_F(DemosTest, OutliersLineFollowsTheDraggedPoint) {
  auto& w = TestDriver::OpenWindow<OutlierWindow>("LearnLSOutliers");
  EXPECT_EQ(w.Title(), "Least-Squares Outliers");
  FixOutlierPoints(w);
  // Before any paint a drag has no plot rectangle to go through: nothing moves.
  w.ScatterPlot_MouseDrag(313, 100);
  EXPECT_DOUBLE_EQ(w.PX[20], 0.8);
  ASSERT_EQ(w.ScatterPlot->Width(), 626);
  ASSERT_EQ(w.ScatterPlot->Height(), 466);
  TestDriver::CanvasPicture(*w.ScatterPlot);
  ExpectBlueLine(w, 0.01632581453634091, 0.7799498746867168);  // coef(lm(PY ~ PX)) as made

  // Pressed anywhere, the red point goes to the pointer: PX(20) = 0.5 and
  // PY(20) = 0.592646 at (313, 100); coef(lm(PY ~ PX)) = (0.0401177, 0.7450292).
  TestDriver::DragInCanvas(*w.ScatterPlot, 50, 50, 313, 100);
  EXPECT_DOUBLE_EQ(w.PX[20], 0.5);
  EXPECT_NEAR(w.PY[20], 0.592645739910314, 1e-12);
  TestDriver::CanvasPicture(*w.ScatterPlot);
  ExpectBlueLine(w, 0.040117667112475, 0.7450292397660815);
  TestDriver::DragInCanvas(*w.ScatterPlot, 313, 100, 600, 400);
  TestDriver::CanvasPicture(*w.ScatterPlot);
  ExpectBlueLine(w, 0.17371355291311344, 0.42206388084095636);
  EXPECT_EQ(w.YMin, 0.168);  // the scale stays as made
}

}  // namespace
