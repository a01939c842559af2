// Area shapes, text shapes, points, observation colours and selection.
#include <cmath>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "numerics/axes.h"
#include "platform/textmetrics.h"
#include "plot/graphs.h"
#include "plot/plotclass.h"
#include "plot_support.h"

using namespace plot_test;
using Platform::BoxShape;
using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::PathShape;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::ShapeBase;

namespace plot_shapes_test {

// The three channels have different values, so a mix-up of channels or a fall back to black or to
// a default colour shows in the comparisons.
const Rgb kCC(20, 120, 220);
const Rgb kBlack(0, 0, 0);

class ShapesTest : public ::testing::Test {
 protected:
  // The body runs after both members below are constructed, so the plot can be used here. The
  // opacity of 40 is the source of the 40s expected further down, and a different number there
  // means that the operation sets its own opacity.
  ShapesTest() {
    plot.SetColour(kCC);
    plot.Opacity = 40;
  }
  FixedPlotTarget canvas{400, 300};
  PlotClass plot{canvas};
};

// One expected shape together with the call that draws it. The position is the centre of the shape
// and the size its full width and height, so an oval's radii appear doubled.
struct AreaCase {
  const char* name;
  std::function<void(PlotClass&)> draw;
  Platform::ShapeKind kind;
  double x, y, w, h;
  double fill;
  std::optional<Rgb> fillColour;  // unset: the shape's default
  double border;
  // Unset means that the shape must hold no border colour at all. This differs from the fill
  // colour above, where unset stands for a default value.
  std::optional<Rgb> borderColour;
  double borderWidth;
  // Tells whether the call leaves a mark for finding the observation again. The mark position
  // below counts just when this is true.
  bool records;
  double markX, markY;
};


// Boxes move from their top-left corner to their centre: FillRect at (10, 20) with size 6 by 8
// lies at (13, 24). Ovals and circles are given by centre and radius and are shifted by 0.85 when
// outlined by DrawOval, DrawOvalBorder or Circle, and by 1 when made by FillOval or FillCircle.
// Marks are whole pixels and leave out that shift: DrawOvalBorder at (100.4, 50.6) is drawn at
// (101.25, 51.45) but marked at (100, 51).
TEST_F(ShapesTest, AreaShapesRecordTheirPlacementAndProperties) {
  const AreaCase cases[] = {
      {"DrawRect", [](PlotClass& p) { p.DrawRect(10, 20, 30, 40); }, Platform::ShapeKind::Box,
       25, 40, 30, 40, 0, std::nullopt, 100, kCC, 1, false, 0, 0},
      {"FillRect", [](PlotClass& p) { p.FillRect(10, 20, 6, 8); }, Platform::ShapeKind::Box, 13,
       24, 6, 8, 40, kCC, 40, kCC, 1, true, 13, 24},
      {"FillRectBorder", [](PlotClass& p) { p.FillRectBorder(10, 20, 6, 8); },
       Platform::ShapeKind::Box, 13, 24, 6, 8, 40, kCC, 0, kCC, 1, false, 0, 0},
      {"DrawRectBorder", [](PlotClass& p) { p.DrawRectBorder(10.2, 20.7, 4, 4); },
       Platform::ShapeKind::Box, 12.2, 22.7, 4, 4, 40, kCC, 100, kBlack, 1, true, 12, 23},
      {"DrawOval", [](PlotClass& p) { p.DrawOval(100, 50, 3, 3); }, Platform::ShapeKind::Ellipse,
       100.85, 50.85, 6, 6, 40, kCC, 100, kCC, 1, false, 0, 0},
      {"FillOval", [](PlotClass& p) { p.FillOval(100, 50, 3, 4); }, Platform::ShapeKind::Ellipse,
       101, 51, 6, 8, 40, kCC, 0, kCC, 1, true, 100, 50},
      {"DrawOvalBorder", [](PlotClass& p) { p.DrawOvalBorder(100.4, 50.6, 2, 5); },
       Platform::ShapeKind::Ellipse, 101.25, 51.45, 4, 10, 40, kCC, 100, kBlack, 1, true, 100, 51},
      {"Circle", [](PlotClass& p) { p.Circle(100, 50, 4); }, Platform::ShapeKind::Ellipse, 100.85,
       50.85, 8, 8, 0, std::nullopt, 90, kCC, 1, false, 0, 0},
      {"FillCircle", [](PlotClass& p) { p.FillCircle(100, 50, 4); }, Platform::ShapeKind::Ellipse,
       101, 51, 8, 8, 40, kCC, 100, std::nullopt, 1, false, 0, 0},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    plot.Clear();
    // This has to be set anew for each case, because the second half of a recording case leaves it
    // at 0 and Clear does not change it.
    plot.CurrentObservation = 7;
    c.draw(plot);
    ASSERT_EQ(Count(plot), 2u);
    const ShapeBase& s = plot.Vectors->ShapeAt(1);
    ASSERT_EQ(s.Kind(), c.kind);
    EXPECT_DOUBLE_EQ(s.X, c.x);
    EXPECT_DOUBLE_EQ(s.Y, c.y);
    if (const auto* b = s.As<BoxShape>()) {
      EXPECT_EQ(b->Width, c.w);
      EXPECT_EQ(b->Height, c.h);
    }
    if (const auto* e = s.As<EllipseShape>()) {
      EXPECT_EQ(e->Width, c.w);
      EXPECT_EQ(e->Height, c.h);
      EXPECT_EQ(e->Segments, 0);
    }
    EXPECT_EQ(s.FillOpacity, c.fill);
    EXPECT_EQ(s.FillColour, c.fillColour.value_or(ShapeBase::kDefaultFill));
    EXPECT_EQ(s.BorderOpacity, c.border);
    // Both sides are optional, so a missing border colour matches just a missing one and not
    // black.
    EXPECT_EQ(s.BorderColour, c.borderColour);
    EXPECT_EQ(s.BorderWidth, c.borderWidth);
    if (c.records) {
      ASSERT_EQ(plot.SX.size(), 2u);
      EXPECT_EQ(plot.SX[1], c.markX);
      EXPECT_EQ(plot.SY[1], c.markY);
      EXPECT_EQ(plot.SObs[1], 7);
      // Without an observation nothing is recorded.
      plot.Clear();
      // Observation 0 means that there is none. The shape must still be drawn, and just the mark
      // is left out.
      plot.CurrentObservation = 0;
      c.draw(plot);
      EXPECT_EQ(Count(plot), 2u);
      EXPECT_EQ(plot.SX.size(), 1u);
    } else {
      EXPECT_EQ(plot.SX.size(), 1u);
    }
  }
}

TEST_F(ShapesTest, HexagonVerticesAreMovedToWholePixels) {
  plot.DrawHexagonBorder(100, 100, 10, 10);
  const auto& figure = Last<PathShape>(plot);
  ASSERT_EQ(figure.Pieces.size(), 6u);
  // The vertices start at the right and go on with growing y. They lie at half the width, 5, and
  // at 0.866 of the height, 8.66, so the rows 108.66 and 91.34 become 109 and 91.
  const float want[6][2] = {{110, 100}, {105, 109}, {95, 109}, {90, 100}, {95, 91}, {105, 91}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(figure.Pieces[i].X1, want[i][0]) << i;
    EXPECT_EQ(figure.Pieces[i].Y1, want[i][1]) << i;
    // The remainder makes the sixth piece end at the first vertex, so the outline is closed.
    EXPECT_EQ(figure.Pieces[i].X2, want[(i + 1) % 6][0]) << i;
    EXPECT_EQ(figure.Pieces[i].Y2, want[(i + 1) % 6][1]) << i;
  }
  EXPECT_EQ(figure.BorderColour, kBlack);
  EXPECT_EQ(figure.BorderOpacity, 100);
  EXPECT_EQ(figure.FillColour, kCC);
  EXPECT_EQ(figure.FillOpacity, 40);
  // The factor is 0.866: with h = 1000 the vertex lies at 866 exactly.
  plot.DrawHexagonBorder(0, 0, 1000, 1000);
  EXPECT_EQ(Last<PathShape>(plot).Pieces[0].Y2, 866);
}

TEST_F(ShapesTest, PolygonsAreFiguresOfStraightPieces) {
  plot.FillPolygon({0, 1, 2, 3, 4, 5, 6});
  const auto& open = Last<PathShape>(plot);
  ASSERT_EQ(open.Pieces.size(), 2u) << "no closing piece";
  EXPECT_EQ(open.FillColour, kCC);
  EXPECT_EQ(open.FillOpacity, 40);
  EXPECT_FALSE(open.BorderColour.has_value()) << "a filled area has no outline";
  // With no point or a single one, FillPolygon still records a figure, though one without pieces.
  // Code that counts shapes can rely on one per call here, unlike with DrawPolygonBorder below.
  for (const std::vector<double>& few : {std::vector<double>{}, std::vector<double>{0, 1, 2}}) {
    std::size_t before = Count(plot);
    plot.FillPolygon(few);
    ASSERT_EQ(Count(plot), before + 1);
    EXPECT_TRUE(Last<PathShape>(plot).Pieces.empty());
  }
  plot.DrawPolygonBorder({0, 4.4, 5.6});
  // A single point is closed onto itself as one piece of no length, and its coordinates are
  // rounded to whole pixels, 4.4 to 4 and 5.6 to 6.
  ASSERT_EQ(Last<PathShape>(plot).Pieces.size(), 1u);
  EXPECT_EQ(Last<PathShape>(plot).Pieces[0].X1, 4);
  EXPECT_EQ(Last<PathShape>(plot).Pieces[0].Y2, 6);
  std::size_t before = Count(plot);
  plot.DrawPolygonBorder({0, 7});
  plot.DrawPolygonBorder({});
  EXPECT_EQ(Count(plot), before) << "no complete point: nothing to draw";

  plot.Xmin = 0;
  plot.Xmax = 10;
  plot.Ymin = 0;
  plot.Ymax = 10;
  // The three points (0, 0), (0, 10) and (10, 0) are turned into pixels first. The first piece
  // then starts at (10, 255) and the second ends at (390, 255), again without a closing piece.
  plot.FillCurveTransform({0, 0, 0, 10, 10, 10, 0});
  const auto& mapped = Last<PathShape>(plot);
  ASSERT_EQ(mapped.Pieces.size(), 2u);
  EXPECT_EQ(mapped.Pieces[0].X1, 10);
  EXPECT_EQ(mapped.Pieces[0].Y1, 255);
  EXPECT_EQ(mapped.Pieces[1].X2, 390);
  EXPECT_EQ(mapped.Pieces[1].Y2, 255);
  // The arguments are left, top, width and height in data values. At 38 and 24.5 pixels per unit
  // the box is 76 by 73.5, with its corner at (48, 34.5). Adding half the size gives the centre.
  plot.DrawRectTransform(1, 9, 2, 3);
  const auto& box = Last<BoxShape>(plot);
  EXPECT_DOUBLE_EQ(box.Width, 76);
  EXPECT_DOUBLE_EQ(box.Height, 73.5);
  EXPECT_DOUBLE_EQ(box.X, 48 + 38);
  EXPECT_DOUBLE_EQ(box.Y, 34.5 + 36.75);
}

TEST_F(ShapesTest, OvalIsFilledOrOutlinedBySymbolMode) {
  plot.CurrentObservation = 5;
  plot.Oval(50, 60, 2, 3);
  ASSERT_EQ(Count(plot), 2u);
  // The shift of 1 tells that the oval went through FillOval, which also leaves a mark. In symbol
  // mode the shift is 0.85, as in DrawOval, and the number of marks stays at 2.
  EXPECT_DOUBLE_EQ(Last<EllipseShape>(plot).X, 51);
  EXPECT_EQ(plot.SX.size(), 2u);
  plot.Symbols = true;
  plot.Oval(50, 60, 2, 3);
  ASSERT_EQ(Count(plot), 3u);
  EXPECT_DOUBLE_EQ(Last<EllipseShape>(plot).X, 50.85);
  EXPECT_EQ(plot.SX.size(), 2u);
}

TEST_F(ShapesTest, TestShapesIsAFixedPattern) {
  plot.TestShapes();
  ASSERT_EQ(Count(plot), 4u);
  EXPECT_DOUBLE_EQ(ShapeAs<EllipseShape>(plot, 1).X, 50.85);
  EXPECT_EQ(ShapeAs<EllipseShape>(plot, 1).Width, 20);
  // The pattern sets its own opacity: it is 80 here although the fixture chose 40.
  EXPECT_EQ(ShapeAs<EllipseShape>(plot, 1).FillOpacity, 80);
  EXPECT_EQ(ShapeAs<SegmentShape>(plot, 2).X2, 100);
  EXPECT_EQ(ShapeAs<SegmentShape>(plot, 3).BorderColour, kBlack);
}

TEST_F(ShapesTest, TextShapesAreAnchoredFromMeasuredMetrics) {
  const String s = "Label 12";
  // The metrics are measured when the test runs, so the expected positions hold whatever widths
  // the font turns out to have.
  const double w = Platform::StringWidth(s, "System", 0);
  const double h = Platform::TextHeight("System", 0);
  const double a = Platform::TextAscent("System", 0);
  ASSERT_EQ(plot.StringWidth(s), w);
  // A label is placed by its centre, so text that starts at x has to be moved right by half its
  // width, and text that ends at x moved left by as much. Vertical positions use the measured
  // height and a quarter of the ascent, except for the centred text, which is moved down by a
  // fixed 14, and the two bottom variants, which keep the given y.
  struct Case {
    const char* name;
    std::function<void(PlotClass&)> draw;
    double x, y, size, rotation;
    bool coloured;
  } cases[] = {
      {"Center", [&](PlotClass& p) { p.DrawStringCenter(s, 100, 50); }, 100, 64, 12, 0, false},
      {"Left", [&](PlotClass& p) { p.DrawStringLeft(s, 100, 50); }, 100 + w / 2,
       50 + h / 2 - a / 4, 12, 0, true},
      {"Right", [&](PlotClass& p) { p.DrawStringRight(s, 100, 50); }, 100 - w / 2,
       50 + h / 2 - a / 4, 0, 0, true},
      {"LeftBottom", [&](PlotClass& p) { p.DrawStringLeftBottom(s, 100, 50); }, 100 + w / 2, 50,
       12, 0, true},
      {"LeftTop", [&](PlotClass& p) { p.DrawStringLeftTop(s, 100, 50); }, 100 + w / 2,
       50 + h - a / 4, 12, 0, true},
      {"RightBottom", [&](PlotClass& p) { p.DrawStringRightBottom(s, 100, 50); }, 100 - w / 2, 50,
       12, 0, true},
      {"Vertical", [&](PlotClass& p) { p.DrawVerticalText(s, 100, 50); }, 100 + h / 2 + a / 4, 50,
       12, -1.5707963267948966, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t before = Count(plot);
    c.draw(plot);
    ASSERT_EQ(Count(plot), before + 1);
    const auto& label = Last<LabelShape>(plot);
    EXPECT_DOUBLE_EQ(label.X, c.x);
    EXPECT_DOUBLE_EQ(label.Y, c.y);
    EXPECT_EQ(label.TextSize, c.size);
    EXPECT_EQ(label.Rotation, c.rotation);
    EXPECT_EQ(label.Scale, 1);
    EXPECT_EQ(label.Text, s);
    EXPECT_EQ(label.FontName, "System");
    EXPECT_EQ(label.FillColour, c.coloured ? kCC : kBlack);
  }
  // The centred and the vertical text come out black, and they must do so without changing the
  // drawing colour for whatever follows.
  EXPECT_EQ(plot.CurrentColour, kCC);
  EXPECT_EQ(plot.Text, "");
  plot.DrawStringLeft("", 10, 20);
  // An empty string has no width, so its centre is the anchor itself.
  EXPECT_DOUBLE_EQ(Last<LabelShape>(plot).X, 10);
}

TEST_F(ShapesTest, ColourLabelsSkipEmptyLabelsButNotTheirColours) {
  // Position 0 turns the labels off even though there are some to draw, so just the background
  // remains.
  plot.DrawColourLabels(0, {"", "a", "b"}, {}, "", true);
  EXPECT_EQ(Count(plot), 1u);
  plot.ShapeTextFont = "Other";
  // Element 0 is unused and labels 1 and 3 are empty. Labels 2 and 4 keep the colours of their own
  // numbers but take the first two rows, so empty labels leave no gap. The title adds no shape.
  plot.DrawColourLabels(1, {"", "", "second", "", "fourth"}, {}, "title", true);
  ASSERT_EQ(Count(plot), 3u);
  // The row height uses the whole part of the text height plus 2. The rows start at 0.75 and 1.75
  // times that, each less 2.
  const double h = std::trunc(Platform::TextHeight("System", 0));
  const double ascent = Platform::TextAscent("System", 0);
  const auto& first = ShapeAs<LabelShape>(plot, 1);
  const auto& second = ShapeAs<LabelShape>(plot, 2);
  EXPECT_EQ(first.Text, "second");
  EXPECT_EQ(first.FillColour, Numerics::GroupColour(2));
  EXPECT_EQ(first.FontName, "SmallSystem");
  EXPECT_DOUBLE_EQ(first.X, plot.Left + 2 + plot.StringWidth("second") / 2);
  EXPECT_DOUBLE_EQ(first.Y, (0.75 * (h + 2) - 2) + plot.TextHeight() / 2 - ascent / 4);
  EXPECT_EQ(second.Text, "fourth");
  EXPECT_EQ(second.FillColour, Numerics::GroupColour(4));
  EXPECT_DOUBLE_EQ(second.Y, (1.75 * (h + 2) - 2) + plot.TextHeight() / 2 - ascent / 4);
  // The labels use a smaller font for themselves. Afterwards the font is the standard one and not
  // the "Other" set before the call, so callers that want another font must set it again.
  EXPECT_EQ(plot.ShapeTextFont, "System");
  plot.DrawColourLabels(3, {"", "right"}, {}, "", false);
  // Position 3 puts the label against the right edge: its end lies 2 pixels inside, and its centre
  // half a width further left.
  EXPECT_DOUBLE_EQ(Last<LabelShape>(plot).X, plot.Right - 2 - plot.StringWidth("right") / 2);
}

TEST_F(ShapesTest, PointsTakeGroupOrValueColoursAndRecordTheirMark) {
  plot.Opacity = 100;
  plot.CurrentObservation = 12;
  // An opacity of 0.05 is too faint to draw, and the point leaves no mark either, so a click
  // cannot find something that is not visible. The table below shows that 0.06 is drawn. An
  // opacity that is not a number counts as too faint.
  plot.Point(50, 60, 2, -1, 0.05);
  EXPECT_EQ(Count(plot), 1u);
  EXPECT_EQ(plot.SX.size(), 1u);
  plot.Point(50, 60, 2, -1, std::nan(""));
  EXPECT_EQ(Count(plot), 1u);

  // A value of -1 means that there is none and the type picks the colour. Other values set the red
  // channel after being limited to 0 to 1: 0.5 gives 127.5, cut to 127, and -0.5 gives 0. Opacity
  // is applied by lightening the colour, so 0.06 lightens black by 0.94.
  struct Case {
    Integer type;
    double value, opacity;
    Rgb colour;
  } cases[] = {
      {0, -1, 1, kBlack},
      {3, -1, 1, Numerics::GroupColour(3)},
      {0, 0.5, 1, Rgb(127, 0, 0)},
      {0, 2, 1, Rgb(255, 0, 0)},     // clamped
      {0, -0.5, 1, Rgb(0, 0, 0)},    // clamped
      {0, -1, 0.06, Graphs::Lighter(kBlack, 0.94)},
      {1, -1, 0.5, Graphs::Lighter(Numerics::GroupColour(1), 0.5)},
  };
  for (const Case& c : cases) {
    plot.Point(10.4, 20.6, c.type, c.value, c.opacity);
    const auto& dot = Last<EllipseShape>(plot);
    EXPECT_EQ(dot.FillColour, c.colour) << c.type << " " << c.value;
    EXPECT_EQ(plot.CurrentColour, c.colour);
    EXPECT_EQ(dot.Width, 6);
    // The dot is shifted by 1 to 11.4, while its mark is the unshifted position rounded, (10, 21).
    EXPECT_DOUBLE_EQ(dot.X, 11.4);
    EXPECT_EQ(plot.SX.back(), 10);
    EXPECT_EQ(plot.SY.back(), 21);
    EXPECT_EQ(plot.SObs.back(), 12);
  }
  EXPECT_EQ(plot.SX.size(), 1 + std::size(cases));
  // A group drawn again after the hue offset moved takes the new hue.
  const double hue = Numerics::HueOffset();
  // Drawing the group once under the old offset matters: a colour remembered from this call would
  // show up in the second one.
  plot.Point(10, 20, 3, -1, 1);
  // The step goes towards the middle, so an offset between 0 and 1 stays in that range: 0.6
  // becomes 0.35 and 0.3 becomes 0.55.
  Numerics::SetHueOffset(hue > 0.5 ? hue - 0.25 : hue + 0.25);
  plot.Point(10, 20, 3, -1, 1);
  const Rgb moved = Last<EllipseShape>(plot).FillColour;
  // The offset is shared beyond this plot, so it is put back before the checks. The first check
  // below then compares with the colour under the old offset.
  Numerics::SetHueOffset(hue);
  EXPECT_NE(moved, Numerics::GroupColour(3));
  EXPECT_EQ(moved, Numerics::GroupColour(3, hue > 0.5 ? hue - 0.25 : hue + 0.25));
}

TEST_F(ShapesTest, SymbolModeDrawsTypeCodedOutlinesInBlack) {
  plot.Symbols = true;
  struct Case {
    Integer type;
    std::size_t shapes;
    Platform::ShapeKind kind;
  } cases[] = {{0, 1, Platform::ShapeKind::Ellipse}, {1, 1, Platform::ShapeKind::Ellipse},
               {2, 2, Platform::ShapeKind::Segment}, {3, 2, Platform::ShapeKind::Segment},
               {4, 1, Platform::ShapeKind::Box},     {5, 2, Platform::ShapeKind::Segment},
               {6, 2, Platform::ShapeKind::Segment}, {7, 1, Platform::ShapeKind::Ellipse},
               {-1, 1, Platform::ShapeKind::Ellipse}};
  for (const Case& c : cases) {
    // Some types need two strokes, so the number of shapes is measured per case, and the kind is
    // read from the last shape added.
    std::size_t before = Count(plot);
    plot.Point(100, 100, c.type, -1, 1);
    ASSERT_EQ(Count(plot) - before, c.shapes) << c.type;
    EXPECT_EQ(plot.Vectors->LastShape().Kind(), c.kind) << c.type;
    // The outline is black for types above 0 too, where points outside symbol mode take their
    // group's colour.
    EXPECT_EQ(plot.Vectors->LastShape().BorderColour, kBlack) << c.type;
  }
  plot.Clear();
  plot.Point(100, 100, 3, -1, 1);  // upright cross
  EXPECT_EQ(ShapeAs<SegmentShape>(plot, 1).X, 100);
  EXPECT_EQ(ShapeAs<SegmentShape>(plot, 1).Y, 98);
  EXPECT_EQ(ShapeAs<SegmentShape>(plot, 1).Y2, 102);
  plot.Point(100, 100, 4, -1, 1);  // a 2 by 2 square up and left of the point
  EXPECT_EQ(Last<BoxShape>(plot).X, 99);
  EXPECT_EQ(Last<BoxShape>(plot).Width, 2);
  plot.Point(100, 100, 9, -1, 1);
  // A type without a symbol of its own falls back to a circle, 4 pixels wide here against 6 for a
  // filled dot at the same point size.
  EXPECT_EQ(Last<EllipseShape>(plot).Width, 4);
}

TEST_F(ShapesTest, ObservationDotsTakeTheDataWindowsColour) {
  std::vector<String> log;
  // The log is set on the class and not on one plot, and the function refers to a local list. It
  // has to be removed before the test ends, or a later message would be written to a list that no
  // longer exists.
  PlotClass::SetLog([&](const String& m) { log.push_back(m); });
  plot.Opacity = 100;
  plot.CurrentObservation = 3;
  plot.ColourPoint(20, 30);
  // Without a data window the dot is drawn in black and the problem is reported once, so the
  // observation can still be found by a click.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "Data not specified for point");
  EXPECT_EQ(Last<EllipseShape>(plot).FillColour, kBlack);
  EXPECT_EQ(plot.SX.size(), 2u) << "still recorded";

  FakeData data(10);
  data.colour = Rgb(0, 200, 0);
  plot.DataSet = &data;
  plot.PointSize = 5;
  plot.Xmin = 0;
  plot.Xmax = 10;
  plot.Ymin = 0;
  plot.Ymax = 10;
  plot.DrawColourPoint(5, 5);
  EXPECT_EQ(log.size(), 1u);
  ASSERT_EQ(data.asked.size(), 1u);
  // The plot asks for the colour by observation number, here the current one, and not by position.
  EXPECT_EQ(data.asked[0], 3);
  const auto& dot = Last<EllipseShape>(plot);
  EXPECT_EQ(dot.FillColour, Rgb(0, 200, 0));
  EXPECT_EQ(dot.Width, 10);
  // x = 5 is at column 10 + 5 * 38 = 200, and the filled dot is shifted by 1. The mark below keeps
  // 200.
  EXPECT_DOUBLE_EQ(dot.X, 201);
  EXPECT_EQ(plot.SX.back(), 200);
  EXPECT_EQ(plot.SY.back(), Platform::RoundToInteger(plot.YTransform(5)));
  PlotClass::SetLog(nullptr);

  // A dot at a position that is not a number is neither drawn nor found.
  std::size_t marks = plot.SX.size();
  plot.ColourPoint(std::nan(""), 0);
  EXPECT_EQ(plot.SX.size(), marks);
}

TEST_F(ShapesTest, ClicksFindMarksWithinTheCityBlockTolerance) {
  plot.CurrentObservation = 1;
  plot.Point(100, 100, 0, -1, 1);
  std::vector<Integer> found;
  // The distance is the sum of the column and row differences. From (102, 102) it is 2 + 2 = 4,
  // just within the tolerance, and from (103, 102) it is 5 and too far.
  plot.CloseObservations(102, 102, found, 4);
  EXPECT_EQ(found, (std::vector<Integer>{0, 1}));
  plot.CloseObservations(103, 102, found, 4);
  // The result list is built anew on each call and begins with the placeholder 0, so an
  // unsuccessful search gives a list of size 1 and not an empty one.
  EXPECT_EQ(found, (std::vector<Integer>{0}));
  plot.Clear();
  plot.CloseObservations(100, 100, found, 4);
  EXPECT_EQ(found.size(), 1u);
}

TEST_F(ShapesTest, SelectionSelectsTheRowsOfTheFoundObservationsInDrawingOrder) {
  FakeData data(8);
  plot.CurrentObservation = 7;
  plot.Point(100, 100, 0, -1, 1);
  plot.CurrentObservation = 3;
  plot.Point(101, 100, 0, -1, 1);
  plot.CurrentObservation = 5;
  plot.Point(200, 200, 0, -1, 1);
  // From (100, 101) the first mark is 1 away and the second 1 + 1 = 2, while the third is far off.
  // Observations count from 1 and rows from 0, so 7 and 3 select rows 6 and 2, in the order they
  // were drawn and not sorted.
  plot.SelectObservations(&data, 100, 101, 4);
  // The old selection is removed from all 8 rows, so a click replaces the selection and does not
  // add to it.
  EXPECT_EQ(data.deselected, 8);
  EXPECT_EQ(data.selectedInOrder, (std::vector<Integer>{6, 2}));
  EXPECT_EQ(data.selected, 2);
  EXPECT_EQ(data.scrolledTo, 2);

  // Marks without an observation, and observations beyond the table (the
  // data changed since the drawing), select nothing.
  FakeData fewer(4);
  plot.Clear();
  plot.CurrentObservation = 0;
  plot.Point(50, 50, 0, -1, 1);
  plot.CurrentObservation = 7;
  plot.Point(50, 50, 0, -1, 1);
  plot.SelectObservations(&fewer, 50, 50, 4);
  EXPECT_TRUE(fewer.selectedInOrder.empty());
  // The -1 shows that the table was not scrolled, as there is no row to show. The old selection is
  // removed all the same, so a click that finds nothing usable clears it.
  EXPECT_EQ(fewer.scrolledTo, -1);
  EXPECT_EQ(fewer.deselected, 4);

  plot.SelectObservations(nullptr, 50, 50, 4);  // no data window: nothing happens
}

TEST_F(ShapesTest, ClickInPlotIncludesTheEdges) {
  EXPECT_TRUE(plot.ClickInPlot(plot.Left, plot.Top));
  // Both ends belong to the plot, so columns 10 to 390 and rows 10 to 255 count as inside. The two
  // checks below go one pixel past the left edge, to 9, and past the bottom, to 256.
  EXPECT_TRUE(plot.ClickInPlot(plot.Right, plot.Bottom));
  EXPECT_FALSE(plot.ClickInPlot(plot.Left - 1, plot.Top));
  EXPECT_FALSE(plot.ClickInPlot(plot.Left, plot.Bottom + 1));
}

}  // namespace
