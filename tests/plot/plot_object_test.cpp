// The plot object's rectangle, scales and drawing cycle, its line operations
// with their clipping, and the swapped-axes family.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "plot/plotclass.h"
#include "plot_support.h"

using namespace plot_test;
using Platform::PathShape;
using Platform::Rgb;
using Platform::SegmentShape;

namespace plot_object_test {

// Each test gets its own canvas and plot, so changes to ranges, colours or marks do not carry over
// from one test to the next. The canvas is declared before the plot because the plot is built on
// it: members are constructed in order of declaration and destroyed in reverse, so the canvas
// outlives the plot.
class PlotTest : public ::testing::Test {
 protected:
  FixedPlotTarget canvas{400, 300};
  PlotClass plot{canvas};
};


TEST_F(PlotTest, StartsWithTheDefaultRectangleAndAWhiteBackground) {
  EXPECT_EQ(plot.Top, 10);
  EXPECT_EQ(plot.Left, 10);
  EXPECT_EQ(plot.Bottom, 255);
  EXPECT_EQ(plot.Right, 390);
  EXPECT_EQ(plot.Width(), 380);
  EXPECT_EQ(plot.Height(), 245);
  // A new plot already holds one shape, its background box. That is why tests here read their own
  // shapes from index 1 and add one to the counts they expect.
  ASSERT_EQ(Count(plot), 1u);
  const auto& bg = ShapeAs<Platform::BoxShape>(plot, 0);
  // A box shape is placed by its centre, so a background covering 400 by 300 lies at (200, 150).
  EXPECT_EQ(bg.X, 200);
  EXPECT_EQ(bg.Y, 150);
  EXPECT_EQ(bg.Width, 400);
  EXPECT_EQ(bg.Height, 300);
  EXPECT_EQ(bg.FillColour, Rgb(255, 255, 255));
  EXPECT_EQ(bg.FillOpacity, 100);
  // The mark lists start with one placeholder at index 0. Real marks begin at index 1, and a size
  // of 1 means that nothing has been marked.
  EXPECT_EQ(plot.SX.size(), 1u);
  EXPECT_EQ(plot.Text, "");
  EXPECT_EQ(plot.PointSize, 3);
  EXPECT_EQ(plot.ShapeTextFont, "System");
}

// The x range of 10 units covers 380 pixels, 38 to a unit, so x = 3 lands at 10 + 5 * 38 = 200.
// Rows count downwards: y = 11 gives 255 - 10 * 49 = -235. Values outside the range go on along
// the same straight line, which leaves clipping to the line operations.
TEST_F(PlotTest, TransformsMapTheRangesOntoTheRectangle) {
  plot.Xmin = -2;
  plot.Xmax = 8;
  plot.Ymin = 1;
  plot.Ymax = 6;
  EXPECT_DOUBLE_EQ(plot.XTransform(-2), 10);
  EXPECT_DOUBLE_EQ(plot.XTransform(8), 390);
  EXPECT_DOUBLE_EQ(plot.YTransform(1), 255);
  EXPECT_DOUBLE_EQ(plot.YTransform(6), 10);
  EXPECT_DOUBLE_EQ(plot.XTransform(3), 200);
  EXPECT_DOUBLE_EQ(plot.XTransform(18), 770) << "not clipped";
  EXPECT_DOUBLE_EQ(plot.YTransform(11), -235);
  EXPECT_DOUBLE_EQ(plot.Xscale(), 38);
  EXPECT_DOUBLE_EQ(plot.Yscale(), 49);
  EXPECT_DOUBLE_EQ(plot.Xrange(), 10);
  // An odd sum shows how halves are treated: (10 + 391) / 2 = 200.5 gives 200, and (10 + 255) / 2
  // = 132.5 gives 132.
  plot.Right = 391;
  EXPECT_EQ(plot.CenterH(), 200);
  EXPECT_EQ(plot.CenterV(), 132);
}

// A range of no width would make the scale divide by zero, so the checks widen it by a tenth of
// its value on each side: 5 becomes 4.5 to 5.5. A tenth of zero would still be nothing, so zero
// gets a fixed 0.1 each way. For -5 the lower end must stay the lower one. A reversed range such
// as 3 to 1 is not empty and is left as it is.
TEST_F(PlotTest, EmptyRangesAreWidened) {
  struct Case {
    double lo, hi, wantLo, wantHi;
  } cases[] = {{5, 5, 4.5, 5.5}, {-5, -5, -5.5, -4.5}, {0, 0, -0.1, 0.1}, {3, 1, 3, 1}};
  for (const Case& c : cases) {
    plot.Xmin = plot.Ymin = c.lo;
    plot.Xmax = plot.Ymax = c.hi;
    plot.XCheck();
    plot.YCheck();
    EXPECT_DOUBLE_EQ(plot.Xmin, c.wantLo);
    EXPECT_DOUBLE_EQ(plot.Xmax, c.wantHi);
    EXPECT_DOUBLE_EQ(plot.Ymin, c.wantLo);
    EXPECT_DOUBLE_EQ(plot.Ymax, c.wantHi);
  }
}

TEST_F(PlotTest, ClearStartsANewDrawingAndFollowsACanvasResize) {
  plot.Bottom = 200;
  plot.Top = 30;
  plot.Left = 60;
  // With an observation set, the filled rectangle below also leaves a mark, so the checks that the
  // lists are back to size 1 have something to prove. The observation itself must survive Clear.
  plot.CurrentObservation = 4;
  plot.FillRect(10, 10, 4, 4);
  plot.Text = "x";
  plot.Clear();
  EXPECT_EQ(plot.Bottom, 200) << "an unchanged canvas keeps a lowered bottom";
  EXPECT_EQ(Count(plot), 1u);
  EXPECT_EQ(plot.SX.size(), 1u);
  EXPECT_EQ(plot.SY.size(), 1u);
  EXPECT_EQ(plot.SObs.size(), 1u);
  EXPECT_EQ(plot.Text, "");
  EXPECT_EQ(plot.CurrentObservation, 4);

  // A changed canvas size makes Clear work out the bottom and right edges again, here 350 - 45 =
  // 305 and 500 - 10 = 490. That discards the lowered bottom of 200, while the top and left set by
  // the caller stay.
  canvas.Resize(500, 350);
  plot.Clear();
  EXPECT_EQ(plot.Bottom, 305);
  EXPECT_EQ(plot.Right, 490);
  EXPECT_EQ(plot.Top, 30);
  EXPECT_EQ(plot.Left, 60);
  EXPECT_EQ(plot.Vectors->Width(), 500);
  EXPECT_EQ(plot.Vectors->Height(), 350);
  EXPECT_EQ(ShapeAs<Platform::BoxShape>(plot, 0).Width, 500);
  EXPECT_EQ(plot.SurfaceWidth(), 500);
}

// The plot taking a drawing made beside leaves the drawing's plot holding
// what it gave up, so that those can be freed away from the main thread.
TEST_F(PlotTest, TakingADrawingLeavesTheCopyWhatThePlotGaveUp) {
  plot.FillRect(10, 10, 4, 4);
  // A mark is one entry in each of three parallel lists: observation, column and row. They have to
  // grow together, or an index would pair a position with the wrong observation.
  plot.SObs.push_back(7);
  plot.SX.push_back(11);
  plot.SY.push_back(12);
  plot.Text = "old";
  // The old drawing has a rectangle on top of its background while the new one is just cleared, so
  // the two shape counts differ and show which drawing ended up where.
  const std::size_t oldShapes = Count(plot);
  FixedPlotTarget target{400, 300};
  std::unique_ptr<PlotClass> drawn = plot.DrawingCopy(target, nullptr);
  drawn->Clear();
  // The lists are replaced whole, so the placeholder at index 0 has to be written out as well.
  drawn->SObs = {0, 2, 3};
  drawn->SX = {0, 21, 31};
  drawn->SY = {0, 22, 32};
  drawn->Text = "new";
  const std::size_t newShapes = Count(*drawn);
  plot.TakeDrawing(*drawn);
  EXPECT_EQ(plot.SObs, (std::vector<Integer>{0, 2, 3}));
  EXPECT_EQ(plot.SX, (std::vector<Integer>{0, 21, 31}));
  EXPECT_EQ(plot.SY, (std::vector<Integer>{0, 22, 32}));
  EXPECT_EQ(plot.Text, "new");
  EXPECT_EQ(Count(plot), newShapes);
  // The exchange goes both ways. The old list is {0, 7} with no entry for the rectangle, because
  // no observation was set when it was filled.
  EXPECT_EQ(drawn->SObs, (std::vector<Integer>{0, 7}));
  EXPECT_EQ(drawn->SX, (std::vector<Integer>{0, 11}));
  EXPECT_EQ(drawn->SY, (std::vector<Integer>{0, 12}));
  EXPECT_EQ(drawn->Text, "old");
  ASSERT_TRUE(drawn->Vectors);
  EXPECT_EQ(Count(*drawn), oldShapes);
}

// ClipLine works in pixels and cuts against rows 10 and 255, both of which still belong to the
// plot. A line that starts at (0, 300) and ends at (100, 200) meets row 255 after 45 of its 100
// rows, hence x = 45. A line that crosses both rows is recorded from the top one whatever its
// direction; the other cases keep the direction they were given.
TEST_F(PlotTest, ClipLineCutsAtTopAndBottomOnly) {
  struct Case {
    double x1, y1, x2, y2;
    bool recorded;
    double ax, ay, bx, by;
  } cases[] = {
      {0, 0, 100, 100, true, 10, 10, 100, 100},    // enters through the top
      {0, 300, 100, 200, true, 45, 255, 100, 200},  // enters through the bottom
      {50, 0, 50, 300, true, 50, 10, 50, 255},     // crosses both
      {50, 300, 50, 0, true, 50, 10, 50, 255},     // crosses both, upward: still top first
      {0, 0, 100, 5, false, 0, 0, 0, 0},           // wholly above
      {0, 256, 100, 400, false, 0, 0, 0, 0},       // wholly below
      {0, 10, 100, 10, true, 0, 10, 100, 10},      // on the top row
      {0, 255, 100, 255, true, 0, 255, 100, 255},  // on the bottom row
      {0, 9, 100, 9, false, 0, 0, 0, 0},           // a pixel above the top
      {-500, 50, -400, 60, true, -500, 50, -400, 60},  // far left: x is never limited
      {10, 100, 20, 300, true, 10, 100, 10 + 155.0 / 200 * 10, 255},  // leaves through the bottom
      {10, 100, 30, -100, true, 10, 100, 19, 10},  // leaves through the top
      {0, std::nan(""), 10, 20, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The plot is not cleared between cases, so each one is judged by how much the count grows. A
    // line that is wholly outside, or has an end that is not a number, must add nothing at all,
    // not even a line of length zero.
    std::size_t before = Count(plot);
    plot.ClipLine(c.x1, c.y1, c.x2, c.y2);
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    if (!c.recorded) {
      EXPECT_EQ(Count(plot), before);
      continue;
    }
    ASSERT_EQ(Count(plot), before + 1);
    const auto& line = Last<SegmentShape>(plot);
    EXPECT_DOUBLE_EQ(line.X, c.ax);
    EXPECT_DOUBLE_EQ(line.Y, c.ay);
    EXPECT_DOUBLE_EQ(line.X2, c.bx);
    EXPECT_DOUBLE_EQ(line.Y2, c.by);
  }
}

TEST_F(PlotTest, ClippedLinesFollowOpacityAndPlainLinesStayOpaque) {
  plot.Xmin = 0;
  plot.Xmax = 10;
  plot.Ymin = 0;
  plot.Ymax = 10;
  plot.Opacity = 30;
  plot.CurrentThickness = 2.5;
  plot.SetColour(Rgb(0, 128, 0));
  // DrawClipLine takes data values, unlike ClipLine: (0, 0) becomes the lower left corner (10,
  // 255) and (10, 10) the upper right corner (390, 10).
  plot.DrawClipLine(0, 0, 10, 10);
  const auto& clipped = Last<SegmentShape>(plot);
  EXPECT_DOUBLE_EQ(clipped.X, 10);
  EXPECT_DOUBLE_EQ(clipped.Y, 255);
  EXPECT_DOUBLE_EQ(clipped.X2, 390);
  EXPECT_DOUBLE_EQ(clipped.Y2, 10);
  EXPECT_EQ(clipped.BorderOpacity, 30);
  EXPECT_EQ(clipped.BorderColour, Rgb(0, 128, 0));
  EXPECT_EQ(clipped.BorderWidth, 2.5);
  plot.SetColour(Rgb(200, 0, 0));
  plot.DrawLine(1, 2, 3, 4);
  const auto& plain = Last<SegmentShape>(plot);
  // The opacity is still 30 here, but a plain line ignores it. Thickness and colour apply to both
  // kinds of line.
  EXPECT_EQ(plain.BorderOpacity, 100);
  EXPECT_EQ(plain.BorderColour, Rgb(200, 0, 0));
  EXPECT_EQ(plain.BorderWidth, 2.5);
  EXPECT_EQ(ShapeAs<SegmentShape>(plot, 1).BorderColour, Rgb(0, 128, 0)) << "earlier line keeps its colour";
}

// Point lists leave element 0 unused and then hold x, y pairs, so a list of size n has (n - 1) / 2
// points, rounded down. A curve through p points has p - 1 segments, and a polygon adds one that
// leads back to the start. With 7 elements there are 3 points, giving 2 and 3 segments.
TEST_F(PlotTest, CurvesAndPolygonsRecordOneSegmentPerEdge) {
  struct Case {
    std::vector<double> points;
    std::size_t curveSegments, polygonSegments;
  } cases[] = {
      {{}, 0, 0},
      {{0}, 0, 0},
      {{0, 20, 30}, 0, 1},          // one point: the polygon is a line of length zero
      {{0, 20, 30, 40}, 0, 1},      // one point and a lone value
      {{0, 20, 30, 40, 50, 60}, 1, 2},  // two points and a lone value, which is ignored
      {{0, 20, 30, 40, 50, 60, 70}, 2, 3},
  };
  for (const Case& c : cases) {
    std::size_t before = Count(plot);
    plot.DrawCurve(c.points);
    EXPECT_EQ(Count(plot) - before, c.curveSegments) << c.points.size();
    before = Count(plot);
    plot.DrawPolygon(c.points);
    EXPECT_EQ(Count(plot) - before, c.polygonSegments) << c.points.size();
  }
  plot.Clear();
  plot.DrawPolygon({0, 20, 30, 40, 50, 60, 70});
  // The count is the background plus three edges, and the last edge runs from the third point (60,
  // 70) back to the first (20, 30).
  ASSERT_EQ(Count(plot), 4u);
  const auto& closing = Last<SegmentShape>(plot);
  EXPECT_EQ(closing.X, 60);
  EXPECT_EQ(closing.Y, 70);
  EXPECT_EQ(closing.X2, 20);
  EXPECT_EQ(closing.Y2, 30);
  plot.Clear();
  plot.DrawPolygon({0, 20, 30, 40, 50, 60});  // a lone last value is not paired with the first point
  // The background plus two edges: out to (40, 50) and back. The closing edge must start at the
  // last complete point and not at the lone 60.
  ASSERT_EQ(Count(plot), 3u);
  EXPECT_EQ(Last<SegmentShape>(plot).X, 40);
  EXPECT_EQ(Last<SegmentShape>(plot).Y, 50);
}

TEST_F(PlotTest, DataCurvesKeepOnlyThePartsInsideTheYRange) {
  plot.Xmin = 0;
  plot.Xmax = 4;
  plot.Ymin = 0;
  plot.Ymax = 1;
  // Rises above Ymax after the first point and comes back at the last.
  plot.DrawCurveTransform({0, 0, 0.5, 1, 2, 2, 3, 3, 0.5});
  // The points are (0, 0.5), (1, 2), (2, 2) and (3, 0.5). The first segment reaches the top value
  // 1 after (1 - 0.5) / (2 - 0.5) = 1/3 of its way, so it is cut at x = 1/3. The last one comes
  // back into view on the top row and ends at its own last point.
  ASSERT_EQ(Count(plot), 3u);  // 3 segments, the middle one wholly above
  const auto& up = ShapeAs<SegmentShape>(plot, 1);
  EXPECT_DOUBLE_EQ(up.X, 10);
  EXPECT_DOUBLE_EQ(up.Y, plot.YTransform(0.5));
  EXPECT_DOUBLE_EQ(up.Y2, 10);
  // The cut is computed from pixel positions and the expected value from data values, so the two
  // may differ in the last digits.
  EXPECT_NEAR(up.X2, plot.XTransform(1.0 / 3), 1e-9);
  const auto& down = ShapeAs<SegmentShape>(plot, 2);
  EXPECT_DOUBLE_EQ(down.Y, 10);
  EXPECT_DOUBLE_EQ(down.X2, plot.XTransform(3));
  EXPECT_DOUBLE_EQ(down.Y2, plot.YTransform(0.5));
}

TEST_F(PlotTest, ACurveShapeIsOneOpenFigure) {
  plot.SetColour(Rgb(10, 20, 30));
  plot.CurrentThickness = 3;
  plot.DrawCurveShape({0, 1, 2, 3, 4, 5, 6});
  const auto& figure = Last<PathShape>(plot);
  // Three points make two pieces within a single shape, where DrawCurve would record two separate
  // segments. No piece leads back to (1, 2), which keeps the figure open.
  ASSERT_EQ(figure.Pieces.size(), 2u);
  EXPECT_EQ(figure.Pieces[1].X1, 3);
  EXPECT_EQ(figure.Pieces[1].Y2, 6);
  EXPECT_EQ(figure.BorderColour, Rgb(10, 20, 30));
  EXPECT_EQ(figure.BorderOpacity, 100);
  EXPECT_EQ(figure.BorderWidth, 3);
  EXPECT_EQ(figure.FillOpacity, 50);
}

TEST_F(PlotTest, SwappedOperationsExchangeTheCoordinates) {
  // These ranges give different scales, 380 / 38 = 10 pixels per x unit and 245 / 49 = 5 per y
  // unit, so a scale taken from the wrong axis shows.
  plot.Xmin = 0;
  plot.Xmax = 38;
  plot.Ymin = 0;
  plot.Ymax = 49;
  EXPECT_EQ(plot.LeftSwap(false), 10);
  EXPECT_EQ(plot.LeftSwap(true), plot.Top);
  EXPECT_EQ(plot.WidthSwap(true), 245);
  EXPECT_EQ(plot.WidthSwap(false), 380);
  EXPECT_EQ(plot.CenterHSwap(true), plot.CenterV());
  EXPECT_EQ(plot.CenterHSwap(false), plot.CenterH());
  EXPECT_DOUBLE_EQ(plot.YTransformSwap(0, true), 10);
  EXPECT_DOUBLE_EQ(plot.YTransformSwap(0, false), 255);
  EXPECT_DOUBLE_EQ(plot.YScaleSwap(true), plot.Xscale());
  EXPECT_DOUBLE_EQ(plot.YScaleSwap(false), plot.Yscale());

  plot.DrawRectSwap(10, 20, 30, 40, true);
  const auto& box = Last<Platform::BoxShape>(plot);
  EXPECT_EQ(box.X, 20 + 20);  // top-left (20, 10), 40 wide, 30 high
  EXPECT_EQ(box.Y, 10 + 15);
  EXPECT_EQ(box.Width, 40);
  EXPECT_EQ(box.Height, 30);
  plot.DrawLineSwap(1, 2, 3, 4, true);
  EXPECT_EQ(Last<SegmentShape>(plot).X, 2);
  EXPECT_EQ(Last<SegmentShape>(plot).Y2, 3);
  plot.CircleSwap(5, 6, 2, true);
  // The centre is exchanged to (6, 5) and then shifted by 0.85 for an outlined circle. The filled
  // circle below is shifted by 1 instead, so its y is 5 + 1 = 6.
  EXPECT_DOUBLE_EQ(Last<Platform::EllipseShape>(plot).X, 6.85);
  plot.FillCircleSwap(5, 6, 2, true);
  EXPECT_DOUBLE_EQ(Last<Platform::EllipseShape>(plot).Y, 6);

  // An observation must be set for the filled rectangle to leave a mark. The mark lies at the
  // centre of the swapped box, (20 + 40 / 2, 10 + 30 / 2) = (40, 25).
  plot.CurrentObservation = 9;
  plot.FillRectSwap(10, 20, 30, 40, true);
  EXPECT_EQ(plot.SX.back(), 40);
  EXPECT_EQ(plot.SY.back(), 25);

  // With swap false each one is its twin.
  PlotClass twin(canvas);
  // The twin needs the same ranges, since both plots turn data values into pixels before they
  // clip.
  twin.Xmin = plot.Xmin, twin.Xmax = plot.Xmax, twin.Ymin = plot.Ymin, twin.Ymax = plot.Ymax;
  // Clearing leaves just the background, as in the new twin, so shapes with the same index can be
  // compared.
  plot.Clear();
  plot.DrawClipLineSwap(1, -10, 30, 60, false);
  twin.DrawClipLine(1, -10, 30, 60);
  // Swapping exchanges x and y within each end of the line and keeps the order of the ends. Here
  // the swapped y values 1 and 30 lie inside the range, while the x values -10 and 60 run past
  // both sides and are not cut.
  plot.DrawClipLineSwap(1, -10, 30, 60, true);
  twin.DrawClipLine(-10, 1, 60, 30);
  ASSERT_EQ(Count(plot), 3u);
  ASSERT_EQ(Count(twin), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    const auto& a = ShapeAs<SegmentShape>(plot, i);
    const auto& b = ShapeAs<SegmentShape>(twin, i);
    EXPECT_DOUBLE_EQ(a.X, b.X);
    EXPECT_DOUBLE_EQ(a.Y, b.Y);
    EXPECT_DOUBLE_EQ(a.X2, b.X2);
    EXPECT_DOUBLE_EQ(a.Y2, b.Y2);
    EXPECT_TRUE(a.Y >= 10 && a.Y2 <= 255) << "cut at top and bottom";
  }

  FakeData data(20);
  plot.DataSet = &data;
  plot.DrawColourPointSwap(3, 7, true);
  EXPECT_EQ(plot.SX.back(), Platform::RoundToInteger(plot.XTransform(7)));
  EXPECT_EQ(plot.SY.back(), Platform::RoundToInteger(plot.YTransform(3)));
  // The observation is still the 9 set before the rectangle, because Clear does not reset it.
  EXPECT_EQ(plot.SObs.back(), 9);
}

// Shows the plot on a fresh image of the given size (as a canvas's paint
// hands its surface) and returns the image.
Platform::RasterImage Shown(PlotClass& plot, Integer w, Integer h) {
  Platform::RasterImage screen(w, h);
  {
    // The inner block ends the surface's life before the image is returned and its pixels are
    // read.
    Platform::Surface g = screen.OpenSurface();
    // The tests that use this helper draw nothing in green, so any spot the plot fails to cover
    // stands out.
    g.SetColour(Rgb(0, 255, 0));
    g.Clear();  // whatever the canvas held before
    plot.Display(g);
  }
  return screen;
}

TEST_F(PlotTest, DisplayShowsTheRecordedShapesThroughTheBufferAndKeepsThem) {
  plot.SetColour(Rgb(0, 0, 255));
  plot.FillRect(100, 100, 20, 10);
  std::size_t shapes = Count(plot);
  Platform::RasterImage first = Shown(plot, 400, 300);
  EXPECT_EQ(first.PixelAt(110, 105), Rgb(0, 0, 255));
  EXPECT_EQ(first.PixelAt(5, 5), Rgb(255, 255, 255)) << "the white background covers the canvas";
  EXPECT_EQ(Count(plot), shapes);
  // Showing the plot must not use up its shapes or add to them, since a canvas may have to be
  // repainted at any time. A second showing therefore has to give the same number of blue pixels.
  Platform::RasterImage second = Shown(plot, 400, 300);
  EXPECT_EQ(second.CountPixels(Rgb(0, 0, 255)), first.CountPixels(Rgb(0, 0, 255)));
  EXPECT_EQ(plot.Buffer.Width(), 400);

  // Clear paints the buffer white again; after a resize it is remade.
  plot.Clear();
  EXPECT_EQ(plot.Buffer.CountPixels(Rgb(255, 255, 255)), 400 * 300);
  canvas.Resize(200, 100);
  plot.Clear();
  EXPECT_EQ(plot.Buffer.Width(), 200);
  EXPECT_EQ(plot.Buffer.Height(), 100);
  // DisplayOnCanvas is Display.
  Platform::RasterImage screen(200, 100);
  {
    Platform::Surface g = screen.OpenSurface();
    plot.DisplayOnCanvas(g, canvas);
  }
  EXPECT_EQ(screen.CountPixels(Rgb(255, 255, 255)), 200 * 100);
}

TEST_F(PlotTest, RasterModeCirclesGoStraightIntoTheBufferWithoutOpacity) {
  plot.Bitmap = true;
  plot.Opacity = 10;
  plot.SetColour(Rgb(255, 0, 0));
  plot.FillCircle(50, 60, 5);
  // The one shape is the background; the circle exists just as pixels in the buffer.
  EXPECT_EQ(Count(plot), 1u) << "no shape is recorded";
  EXPECT_EQ(plot.Buffer.PixelAt(50, 60), Rgb(255, 0, 0)) << "full strength, not 10 %";
  // Row 68 is 8 pixels below the centre and so outside the radius of 5.
  EXPECT_EQ(plot.Buffer.PixelAt(50, 68), Rgb(255, 255, 255));
  // Display shows the buffer as painted; shapes recorded meanwhile stay out.
  plot.SetColour(Rgb(0, 0, 255));
  plot.FillRect(100, 100, 20, 10);
  Platform::RasterImage shown = Shown(plot, 400, 300);
  EXPECT_EQ(shown.PixelAt(50, 60), Rgb(255, 0, 0));
  EXPECT_EQ(shown.PixelAt(110, 105), Rgb(255, 255, 255));
  // A circle at a position that is not a number paints nothing.
  plot.FillCircle(std::numeric_limits<double>::quiet_NaN(), 5, 3);
  // The red count is compared with the image shown before this call, so a single stray red pixel
  // would be noticed.
  EXPECT_EQ(plot.Buffer.CountPixels(Rgb(255, 0, 0)), shown.CountPixels(Rgb(255, 0, 0)));
}

}  // namespace
