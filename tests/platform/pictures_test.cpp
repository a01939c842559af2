// The vector picture: its shape defaults, what it keeps and drops, and what
// the renderer makes of the shapes, checked on rendered pixels.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "platform/export.h"
#include "platform/textmetrics.h"
#include "platform/vectorpicture.h"

using namespace Platform;

namespace pictures_test {

// The rendering tests build a VectorDrawing from shapes held by unique_ptr, hand them over with
// Append, turn the drawing into a PixelRaster with RenderPixels, and then probe single pixels or
// scan the raster for ink. Shapes are painted in the order they were appended, so the white box
// that serves as a background has to go in first. The other tests read shape defaults, the
// drawing's list of shapes and the font measures directly, without rendering. Box, Line and Dot
// build the shapes, and leave the fields they do not set at the defaults that the first test pins
// down.
const Rgb kWhite(255, 255, 255);
const Rgb kBlack(0, 0, 0);

// The comparison is exact, so a pixel tinted even slightly by a smoothed edge counts as not white.
bool IsWhite(const Rgb& c) { return c.Red == 255 && c.Green == 255 && c.Blue == 255; }

// X and Y are the centre of the box, not a corner: a background for a 100 by 80 picture is centred
// at 50, 40.
std::unique_ptr<BoxShape> Box(double x, double y, double w, double h, Rgb fill) {
  auto b = std::make_unique<BoxShape>();
  b->X = x;
  b->Y = y;
  b->Width = w;
  b->Height = h;
  b->FillColour = fill;
  return b;
}

// The colour and width stay at their defaults, black and 1, and the pixel tests rely on both.
std::unique_ptr<SegmentShape> Line(double x1, double y1, double x2, double y2) {
  auto s = std::make_unique<SegmentShape>();
  s->X = x1;
  s->Y = y1;
  s->X2 = x2;
  s->Y2 = y2;
  return s;
}

// The bounding box of the pixels that are not white.
struct Extent {
  // The start values are reversed so that the first inked pixel replaces all four. On a raster
  // without ink they stay that way, and Width() is -1 - 2^30 + 1, a negative number rather than 0.
  Integer left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  // Both edges are inclusive, hence the + 1: ink in columns 10 to 39 is 30 wide.
  Integer Width() const { return right - left + 1; }
  Integer Height() const { return bottom - top + 1; }
};

Extent InkExtent(const PixelRaster& r) {
  Extent e;
  for (Integer y = 0; y < r.Height; ++y) {
    for (Integer x = 0; x < r.Width; ++x) {
      if (IsWhite(r.At(x, y))) continue;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  }
  return e;
}


TEST(VectorShapes, NewShapesHaveTheDocumentedDefaults) {
  SegmentShape line;
  EXPECT_EQ(line.BorderColour, kBlack);
  EXPECT_EQ(line.BorderOpacity, 100);
  EXPECT_EQ(line.BorderWidth, 1);
  LabelShape text;
  EXPECT_EQ(text.FillColour, kBlack);
  EXPECT_EQ(text.FillOpacity, 100);
  EXPECT_EQ(text.TextSize, 0);
  BoxShape box;
  for (const ShapeBase* s : std::initializer_list<const ShapeBase*>{&line, &text, &box}) {
    EXPECT_EQ(s->Rotation, 0);
    EXPECT_EQ(s->Scale, 1);
  }
  EllipseShape dot;
  EXPECT_FALSE(dot.BorderColour.has_value()) << "a filled dot has no rim unless one is set";
  PathShape figure;
  EXPECT_FALSE(figure.BorderColour.has_value());
  EXPECT_EQ(figure.FillColour, kBlack);
}

TEST(VectorDrawingTest, KeepsShapesInOrderAndDropsNonFiniteOnes) {
  VectorDrawing d(100, 80);
  EXPECT_EQ(d.Width(), 100);
  EXPECT_EQ(d.Height(), 80);
  EXPECT_TRUE(d.Append(Box(50, 40, 100, 80, kWhite)));
  EXPECT_TRUE(d.Append(Line(0, 0, 10, 10)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // One coordinate that is not finite is enough for a refusal. Append reports it by returning
  // false, and the count of 2 below shows that nothing was stored.
  EXPECT_FALSE(d.Append(Line(0, nan, 10, 10)));
  EXPECT_FALSE(d.Append(Line(0, 0, inf, 10)));
  EXPECT_FALSE(d.Append(Box(1, 1, nan, 3, kBlack)));
  auto figure = std::make_unique<PathShape>();
  figure->AddLine(0, 0, 5, 5);
  // The first piece is finite and this one is not: a single bad piece drops the whole figure.
  figure->AddLine(5, 5, inf, 0);
  EXPECT_FALSE(d.Append(std::move(figure)));
  ASSERT_EQ(d.ShapeCount(), 2u);
  EXPECT_EQ(d.ShapeAt(0).Kind(), ShapeKind::Box);
  EXPECT_EQ(d.ShapeAt(1).Kind(), ShapeKind::Segment);
  // As gives null when the kind does not match, so its result has to be tested before use.
  EXPECT_EQ(d.ShapeAt(1).As<BoxShape>(), nullptr);
  EXPECT_NE(d.ShapeAt(1).As<SegmentShape>(), nullptr);
  d.ReplaceShapes();
  EXPECT_EQ(d.ShapeCount(), 0u);
}

TEST(VectorDrawingTest, FigurePiecesAreSinglePrecision) {
  PathShape figure;
  // In double, 1e-9 + 1 differs from 1, but floats near 1 lie about 1.2e-7 apart, so it is stored
  // as exactly 1.0f.
  figure.AddLine(0.1, 0.2, 1e-9 + 1, 3);
  EXPECT_EQ(figure.Pieces[0].X1, 0.1f);
  EXPECT_EQ(figure.Pieces[0].X2, 1.0f);
}

TEST(VectorRendering, BoxesAndLinesLightTheWholePixelsTheyName) {
  VectorDrawing d(100, 80);
  d.Append(Box(50, 40, 100, 80, kWhite));
  d.Append(Box(25, 40, 30, 40, Rgb(0, 0, 255)));  // x 10..39, y 20..59
  d.Append(Line(5, 70, 95, 70));                   // row 70, columns 5..95
  d.Append(Line(80, 5, 80, 30));                   // column 80, rows 5..30
  PixelRaster r = RenderPixels(d);
  ASSERT_EQ(r.Width, 100);
  ASSERT_EQ(r.Height, 80);
  EXPECT_EQ(r.At(10, 20), Rgb(0, 0, 255));
  EXPECT_EQ(r.At(39, 59), Rgb(0, 0, 255));
  // The pixels just outside each side must be pure white, so an edge that is off by one or smeared
  // over two pixels fails.
  EXPECT_TRUE(IsWhite(r.At(9, 30)));
  EXPECT_TRUE(IsWhite(r.At(40, 30)));
  EXPECT_TRUE(IsWhite(r.At(20, 19)));
  EXPECT_TRUE(IsWhite(r.At(20, 60)));
  for (Integer x : {5, 50, 95}) EXPECT_EQ(r.At(x, 70), kBlack) << x;
  EXPECT_TRUE(IsWhite(r.At(50, 69)));
  EXPECT_TRUE(IsWhite(r.At(50, 71)));
  EXPECT_TRUE(IsWhite(r.At(4, 70)));
  EXPECT_TRUE(IsWhite(r.At(96, 70)));
  EXPECT_EQ(r.At(80, 5), kBlack);
  EXPECT_EQ(r.At(80, 30), kBlack);
  EXPECT_TRUE(IsWhite(r.At(79, 20)));
  EXPECT_TRUE(IsWhite(r.At(81, 20)));
}

TEST(VectorRendering, OpacityBlendsWithWhatLiesBelow) {
  VectorDrawing d(20, 20);
  d.Append(Box(10, 10, 20, 20, kWhite));
  auto half = Box(10, 10, 20, 20, kBlack);
  half->FillOpacity = 50;
  d.Append(std::move(half));
  auto invisible = Box(10, 10, 4, 4, Rgb(255, 0, 0));
  invisible->FillOpacity = 0;
  d.Append(std::move(invisible));
  PixelRaster r = RenderPixels(d);
  Rgb c = r.At(3, 3);
  // Black at 50 percent over 255 gives 127.5; the tolerance leaves room for rounding either way.
  EXPECT_NEAR(c.Red, 127, 2);
  EXPECT_EQ(c.Red, c.Green);
  // The red box covers pixels 8 to 11, so this pixel lies under it and 3, 3 does not. Equal
  // colours show that opacity 0 leaves no trace.
  EXPECT_EQ(r.At(10, 10), c);
}

TEST(VectorRendering, ADotWithoutBorderColourHasNoRim) {
  // A red disc with and without a black outline: only the outlined one has
  // dark pixels around its edge.
  for (bool outlined : {false, true}) {
    VectorDrawing d(40, 40);
    d.Append(Box(20, 20, 40, 40, kWhite));
    auto dot = std::make_unique<EllipseShape>();
    dot->X = 20;
    dot->Y = 20;
    dot->Width = 12;
    dot->Height = 12;
    dot->FillColour = Rgb(255, 0, 0);
    if (outlined) dot->BorderColour = kBlack;
    d.Append(std::move(dot));
    PixelRaster r = RenderPixels(d);
    EXPECT_EQ(r.At(20, 20), Rgb(255, 0, 0));
    // The red channel alone tells the cases apart: red and white both hold 255 there, so a
    // smoothed edge between them stays bright, while a black rim pulls it down.
    int darkest = 255;
    for (Integer y = 0; y < 40; ++y)
      for (Integer x = 0; x < 40; ++x) darkest = std::min(darkest, r.At(x, y).Red);
    if (outlined) {
      EXPECT_LT(darkest, 100);
    } else {
      EXPECT_GT(darkest, 200) << "no pixel of a rim-less red dot is dark";
    }
  }
}

TEST(VectorRendering, TextIsBlackByDefaultAndRotationTurnsIt) {
  auto extentOf = [](double rotation) {
    VectorDrawing d(200, 200);
    d.Append(Box(100, 100, 200, 200, kWhite));
    auto text = std::make_unique<LabelShape>();
    text->X = 100;
    text->Y = 100;
    text->Text = "Wide text here";
    text->TextSize = 16;
    text->Rotation = rotation;
    d.Append(std::move(text));
    PixelRaster r = RenderPixels(d);
    int darkest = 255;
    for (const Rgb& c : r.Pixels) darkest = std::min(darkest, c.Red);
    EXPECT_LT(darkest, 60);
    return InkExtent(r);
  };
  Extent flat = extentOf(0);
  // A turn of minus a quarter circle makes the text read upwards.
  Extent upright = extentOf(-1.5707963267948966);
  double width = StringWidth("Wide text here", "System", 16);
  // Centred on X at the baseline Y.
  EXPECT_NEAR((flat.left + flat.right) / 2.0, 100, 3);
  // Ink may reach below the baseline by the descent at most, which is the height less the ascent,
  // plus a pixel for rounding.
  EXPECT_LE(flat.bottom, 100 + TextHeight("System", 16) - TextAscent("System", 16) + 1);
  EXPECT_GE(flat.bottom, 98);
  // StringWidth is compared with the inked columns, which need not fill the measured width
  // exactly, hence the tolerance.
  EXPECT_NEAR(flat.Width(), width, 4);
  EXPECT_GT(flat.Width(), 3 * flat.Height());
  EXPECT_GT(upright.Height(), 3 * upright.Width());
  EXPECT_NEAR((upright.top + upright.bottom) / 2.0, 100, 3);
  // Reading upwards, the glyphs stand to the left of the baseline column.
  EXPECT_LE(upright.right, 100 + 5);
}

TEST(VectorRendering, ShapesFarOutsideThePictureDrawOnlyTheirVisiblePart) {
  VectorDrawing d(50, 50);
  d.Append(Box(25, 25, 50, 50, kWhite));
  // These ends do not fit a 32-bit pixel index, yet the row must be lit from the first column to
  // the last.
  d.Append(Line(-1e12, 10, 1e12, 10));
  auto huge = Box(1e11, 1e11, 1e9, 1e9, Rgb(0, 255, 0));
  d.Append(std::move(huge));
  PixelRaster r = RenderPixels(d);
  EXPECT_EQ(r.At(0, 10), kBlack);
  EXPECT_EQ(r.At(49, 10), kBlack);
  EXPECT_TRUE(IsWhite(r.At(25, 30)));
}

TEST(VectorRendering, AShapeMadeNonFiniteAfterAppendIsSkipped) {
  VectorDrawing d(20, 20);
  d.Append(Box(10, 10, 20, 20, kWhite));
  d.Append(Box(10, 10, 10, 10, kBlack));
  // Append checks a shape only on entry, and ShapeAt allows changes afterwards, so the renderer
  // has to check again. Drawn, this box would blacken pixels 5 to 14.
  d.ShapeAt(1).X = std::numeric_limits<double>::quiet_NaN();
  PixelRaster r = RenderPixels(d);
  EXPECT_TRUE(IsWhite(r.At(10, 10)));
}

TEST(VectorRendering, AnEmptyPictureRendersToAnEmptyRaster) {
  VectorDrawing d(0, 30);
  PixelRaster r = RenderPixels(d);
  EXPECT_EQ(r.Width, 0);
  EXPECT_TRUE(r.Pixels.empty());
  // A negative size is held as 0.
  EXPECT_EQ(VectorDrawing(-5, -5).Width(), 0);
}

TEST(TextMeasures, ComeFromTheFontAndFollowItsSize) {
  // Size 0 stands for the default size of the named font.
  EXPECT_EQ(TextHeight("System", 0), TextHeight("System", kSystemTextPixels));
  EXPECT_EQ(TextHeight("SmallSystem", 0), TextHeight("System", kSmallSystemTextPixels));
  EXPECT_GT(TextHeight("System", 0), TextHeight("SmallSystem", 0));
  EXPECT_GT(TextHeight("System", 24), TextHeight("System", 12));
  double h = TextHeight("System", 16), a = TextAscent("System", 16);
  EXPECT_GT(h, 14);
  EXPECT_LT(h, 24);
  EXPECT_GT(a, h / 2);
  EXPECT_LT(a, h);
  EXPECT_EQ(StringWidth("", "System", 16), 0);
  double w = StringWidth("0", "System", 16);
  EXPECT_GT(w, 4);
  // The width of equal digits adds up, with no extra space or kerning between them.
  EXPECT_NEAR(StringWidth("000", "System", 16), 3 * w, 0.01);
  EXPECT_GT(StringWidth("Wm", "System", 16), StringWidth("il", "System", 16));
  // Font names ignore case; a size that is not a number is the default.
  EXPECT_EQ(TextHeight("system", std::nan("")), TextHeight("System", 0));
}

TEST(VectorRendering, SmallDotsLandWhereTheirCoordinatesPutThem) {
  // Many dots of one style are drawn from a cached image of one dot; they
  // must still sit at their own fractional positions.
  const double cx[] = {20.3, 40.5, 60.75, 80.0};
  VectorDrawing d(100, 40);
  d.Append(Box(50, 20, 100, 40, kWhite));
  for (double x : cx) {
    auto dot = std::make_unique<EllipseShape>();
    dot->X = x;
    dot->Y = 20.6;
    dot->Width = 10;
    dot->Height = 10;
    dot->FillColour = Rgb(0, 0, 255);
    d.Append(std::move(dot));
  }
  PixelRaster r = RenderPixels(d);
  for (double x : cx) {
    SCOPED_TRACE(x);
    // Rounding down picks the pixel that contains the point: 20.3 + 3.3 = 23.6 reads column 23.
    auto at = [&](double px, double py) { return r.At(static_cast<Integer>(std::floor(px)), static_cast<Integer>(std::floor(py))); };
    EXPECT_EQ(at(x, 20.6), Rgb(0, 0, 255));
    // The radius is 5, so probes 3.3 from the centre fall well inside and those at 6.2 fall
    // outside, clear of the smoothed edge.
    EXPECT_EQ(at(x + 3.3, 20.6), Rgb(0, 0, 255));
    EXPECT_EQ(at(x - 3.3, 20.6), Rgb(0, 0, 255));
    EXPECT_EQ(at(x, 20.6 - 3.3), Rgb(0, 0, 255));
    EXPECT_TRUE(IsWhite(at(x + 6.2, 20.6)));
    EXPECT_TRUE(IsWhite(at(x - 6.2, 20.6)));
    EXPECT_TRUE(IsWhite(at(x, 20.6 + 6.2)));
  }
}

TEST(VectorRendering, ExtremeSizesAndWidthsFinish) {
  VectorDrawing d(60, 60);
  d.Append(Box(30, 30, 60, 60, kWhite));
  auto wide = Line(10, 10, 50, 50);
  wide->BorderWidth = 1e12;
  d.Append(std::move(wide));
  auto big = std::make_unique<EllipseShape>();
  big->X = 30;
  big->Y = 30;
  big->Width = 1e15;
  big->Height = 1e-300;
  big->BorderColour = kBlack;
  big->BorderWidth = 1e6;
  d.Append(std::move(big));
  auto text = std::make_unique<LabelShape>();
  text->X = 30;
  text->Y = 30;
  text->Text = "x";
  text->TextSize = 1e9;
  text->Scale = 1e8;
  d.Append(std::move(text));
  auto figure = std::make_unique<PathShape>();
  // Both ends fit a float, whose largest value is about 3.4e38, but their distance of 6e38 does
  // not, so float arithmetic on the length would overflow to infinity.
  figure->AddLine(-3e38, 0, 3e38, 60);
  figure->BorderColour = kBlack;
  d.Append(std::move(figure));
  PixelRaster r = RenderPixels(d);
  // The pixels are left open; what counts is that RenderPixels returns with a raster of the right
  // size.
  EXPECT_EQ(r.Width, 60);
}


// A border of 0 leaves BorderColour unset, so the dot has no rim. Otherwise the rim takes the
// fill's channels in another order: a fill of 37, 91, 53 gets a rim of 53, 37, 91.
std::unique_ptr<EllipseShape> Dot(double x, double y, double size, Rgb fill, double border) {
  auto e = std::make_unique<EllipseShape>();
  e->X = x;
  e->Y = y;
  e->Width = size;
  e->Height = size;
  e->FillColour = fill;
  if (border > 0) {
    e->BorderColour = Rgb(fill.Blue, fill.Red, fill.Green);
    e->BorderWidth = border;
  }
  return e;
}


// Dot images are made one after another on a shared scratch image: a dot
// made after hundreds of others, larger and smaller, in other colours and
// at other quarter-pixel offsets, has the pixels it has when drawn alone.
TEST(VectorRendering, ManyDotColoursDrawAsEachDotAlone) {
  constexpr int kDots = 600;
  auto spot = [](int i) {
    struct Spot { double x, y, size, border; Rgb fill; };
    // Dots stand in rows of 20, about 50 apart, with sizes from 3 to 39 and borders from 0 to 2.
    // Dot 25 is in column 5 of row 1, at x 30 + 250 + 0.25 = 280.25 and y 30 + 50 + 0.25 = 80.25.
    return Spot{30.0 + (i % 20) * 50 + (i % 4) * 0.25, 30.0 + (i / 20) * 50 + (i % 3) * 0.25,
                3.0 + (i % 7) * 6, static_cast<double>(i % 3),
                Rgb((i * 37) % 256, (i * 91) % 256, (i * 53) % 256)};
  };
  VectorDrawing all(1060, 1560);
  for (int i = 0; i < kDots; ++i) {
    auto s = spot(i);
    all.Append(Dot(s.x, s.y, s.size, s.fill, s.border));
  }
  PixelRaster together = RenderPixels(all);
  for (int i = 0; i < kDots; i += 7) {
    auto s = spot(i);
    // The picture has the same size as the full one, so the dot keeps its coordinates and pixels
    // compare one to one. Neither picture has a white box, so both start from the same background.
    VectorDrawing one(1060, 1560);
    one.Append(Dot(s.x, s.y, s.size, s.fill, s.border));
    PixelRaster alone = RenderPixels(one);
    // The window of 25 pixels each way holds the largest dot, which reaches about 20.5 from its
    // centre, and stops short of its neighbours, which come no nearer than about 28. Larger dots
    // or closer spacing would let a neighbour in and break the comparison.
    for (int y = static_cast<int>(s.y) - 25; y <= static_cast<int>(s.y) + 25; ++y) {
      for (int x = static_cast<int>(s.x) - 25; x <= static_cast<int>(s.x) + 25; ++x) {
        Rgb a = together.At(x, y), b = alone.At(x, y);
        ASSERT_TRUE(a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue) << "dot " << i << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
