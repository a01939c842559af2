// A series drawn as a whole (DrawClipLines, DrawPoints) must record exactly
// the shapes and the marks of its lines and points drawn one by one
// (DrawClipLine, DrawPoint): a click selects observations by those marks.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/axes.h"
#include "plot/plotclass.h"
#include "plot_support.h"

using namespace plot_test;
using Platform::EllipseShape;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::ShapeBase;

namespace plot_runs_test {

void ExpectSameShape(const ShapeBase& a, const ShapeBase& b, std::size_t i, const char* what) {
  ASSERT_EQ(a.Kind(), b.Kind()) << what << ", shape " << i;
  EXPECT_EQ(a.X, b.X) << what << ", shape " << i;
  EXPECT_EQ(a.Y, b.Y) << what << ", shape " << i;
  EXPECT_EQ(a.FillColour, b.FillColour) << what << ", shape " << i;
  EXPECT_EQ(a.FillOpacity, b.FillOpacity) << what << ", shape " << i;
  EXPECT_EQ(a.BorderColour, b.BorderColour) << what << ", shape " << i;
  EXPECT_EQ(a.BorderOpacity, b.BorderOpacity) << what << ", shape " << i;
  EXPECT_EQ(a.BorderWidth, b.BorderWidth) << what << ", shape " << i;
  EXPECT_EQ(a.Rotation, b.Rotation) << what << ", shape " << i;
  EXPECT_EQ(a.Scale, b.Scale) << what << ", shape " << i;
  if (const auto* line = a.As<SegmentShape>()) {
    EXPECT_EQ(line->X2, b.As<SegmentShape>()->X2) << what << ", shape " << i;
    EXPECT_EQ(line->Y2, b.As<SegmentShape>()->Y2) << what << ", shape " << i;
  }
  if (const auto* oval = a.As<EllipseShape>()) {
    EXPECT_EQ(oval->Width, b.As<EllipseShape>()->Width) << what << ", shape " << i;
    EXPECT_EQ(oval->Height, b.As<EllipseShape>()->Height) << what << ", shape " << i;
  }
}

struct Case {
  const char* What;
  Integer Group;
  bool Symbols;
  Integer Opacity;
  double Thickness;
};

TEST(PlotRuns, ASeriesDrawnWholeRecordsTheShapesAndMarksOfItsPointsOneByOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // From element 1: points inside the plot, past its top and its bottom,
  // jumps across the whole of it both ways, runs wholly outside, a level
  // line, and numbers that are not finite.
  const std::vector<double> x = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19.5, 20};
  const std::vector<double> y = {0,  3.5, 4,   12,  5, -4, 6,  14, -6, -7, 2,
                                 2,  nan, 3,   inf, 4, 1e300, 5, -1e300, 9.99, 0.01};
  const Case cases[] = {
      {"single series", 0, false, 80, 1},
      {"a group's colour", 3, false, 80, 1},
      {"opaque, thick", 2, false, 100, 2.5},
      {"symbols", 4, true, 80, 1},
  };
  for (const Case& c : cases) {
    FixedPlotTarget canvas{300, 200};
    PlotClass one(canvas), whole(canvas);
    for (PlotClass* p : {&one, &whole}) {
      p->Xmin = 0;
      p->Xmax = 20;
      p->Ymin = 0;
      p->Ymax = 10;
      p->Opacity = c.Opacity;
      p->CurrentThickness = c.Thickness;
      p->Symbols = c.Symbols;
      p->CurrentObservation = 7;
      p->SetColour(Rgb(40, 90, 200));
      // A line before, in the style of the series' lines.
      p->DrawClipLine(0, 0, 20, 10);
    }
    const Integer n = static_cast<Integer>(x.size()) - 1;
    for (Integer i = 1; i < n; ++i) one.DrawClipLine(x[i], y[i], x[i + 1], y[i + 1]);
    for (Integer i = 1; i <= n; ++i) one.DrawPoint(x[i], y[i], c.Group);
    whole.DrawClipLines(x, y);
    whole.DrawPoints(x, y, c.Group);

    ASSERT_EQ(Count(whole), Count(one)) << c.What;
    EXPECT_GT(Count(one), static_cast<std::size_t>(n)) << c.What;
    for (std::size_t i = 0; i < Count(one); ++i) {
      ExpectSameShape(one.Vectors->ShapeAt(i), whole.Vectors->ShapeAt(i), i, c.What);
    }
    EXPECT_EQ(whole.SX, one.SX) << c.What;
    EXPECT_EQ(whole.SY, one.SY) << c.What;
    EXPECT_EQ(whole.SObs, one.SObs) << c.What;
    EXPECT_EQ(whole.CurrentColour, one.CurrentColour) << c.What;
  }
}

// ClipLine keeps the part of a line within the plot's rows, its cut ends on
// the top and bottom rows where the line meets them.
TEST(PlotRuns, ClippedLinesEndWhereTheyMeetThePlotsTopAndBottom) {
  FixedPlotTarget canvas{300, 200};
  PlotClass plot(canvas);
  const double t = static_cast<double>(plot.Top), b = static_cast<double>(plot.Bottom);
  // The line through (x1, y1) and (x2, y2), at row y.
  auto along = [](double x1, double y1, double x2, double y2, double y) { return x1 + (y - y1) * (x2 - x1) / (y2 - y1); };
  struct Cut {
    double X1, Y1, X2, Y2;
    double FromY, ToY;  // the kept ends' rows
  } cuts[] = {
      {20, t - 30, 80, b + 50, t, b},   // down across both
      {20, b + 50, 80, t - 30, t, b},   // up across both (drawn from the top)
      {20, t - 30, 80, (t + b) / 2, t, (t + b) / 2},
      {20, b + 30, 80, (t + b) / 2, b, (t + b) / 2},
      {20, (t + b) / 2, 80, t - 40, (t + b) / 2, t},
      {20, (t + b) / 2, 80, b + 40, (t + b) / 2, b},
  };
  for (const Cut& c : cuts) {
    const std::size_t before = Count(plot);
    plot.ClipLine(c.X1, c.Y1, c.X2, c.Y2);
    ASSERT_EQ(Count(plot), before + 1) << c.Y1 << " to " << c.Y2;
    const auto& line = Last<SegmentShape>(plot);
    EXPECT_EQ(line.Y, c.FromY);
    EXPECT_EQ(line.Y2, c.ToY);
    EXPECT_NEAR(line.X, along(c.X1, c.Y1, c.X2, c.Y2, c.FromY), 1e-9) << c.Y1 << " to " << c.Y2;
    EXPECT_NEAR(line.X2, along(c.X1, c.Y1, c.X2, c.Y2, c.ToY), 1e-9) << c.Y1 << " to " << c.Y2;
  }
  // Wholly above or below: nothing.
  const std::size_t before = Count(plot);
  plot.ClipLine(0, t - 5, 50, t - 1);
  plot.ClipLine(0, b + 5, 50, b + 1);
  EXPECT_EQ(Count(plot), before);
}

}  // namespace
