// Drawing many observation dots and many short line pieces on a raster: what
// is drawn must not depend on what else the picture holds (the dots' images
// are remembered by colour, size and offset, and runs of thin pieces go to
// the painter together).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/export.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace dots_and_runs_test {

using Platform::EllipseShape;
using Platform::PixelRaster;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::VectorDrawing;

struct Dot {
  double X, Y, Size, Opacity;
  Rgb Colour;
};

std::unique_ptr<EllipseShape> DotShape(const Dot& d) {
  auto e = std::make_unique<EllipseShape>();
  e->X = d.X;
  e->Y = d.Y;
  e->Width = d.Size;
  e->Height = d.Size;
  e->FillColour = d.Colour;
  e->FillOpacity = d.Opacity;
  return e;
}

// The pixels of a square around (x, y).
std::vector<Rgb> Around(const PixelRaster& r, double x, double y, int half) {
  std::vector<Rgb> pixels;
  for (int dy = -half; dy <= half; ++dy)
    for (int dx = -half; dx <= half; ++dx) pixels.push_back(r.At(static_cast<Integer>(x) + dx, static_cast<Integer>(y) + dy));
  return pixels;
}

// Each dot drawn alone, and again after thousands of dots of other colours,
// sizes and offsets elsewhere in the picture, some of them of the same size
// and offset: its pixels are the same both times.
TEST(DotsAndRuns, ADotLooksTheSameAloneAndAmongThousandsOfOthers) {
  const std::vector<Dot> cases = {
      {40.0, 40.0, 6, 100, Rgb(200, 30, 90)},    // whole pixels, opaque
      {40.25, 40.5, 6, 80, Rgb(200, 30, 90)},    // quarter offsets, translucent
      {40.75, 40.25, 3, 60, Rgb(10, 250, 120)},  // small
      {40.5, 40.75, 11, 25, Rgb(0, 0, 255)},     // large, faint
  };
  for (const Dot& dot : cases) {
    VectorDrawing alone(200, 100);
    alone.Append(DotShape(dot));
    const PixelRaster expected = Platform::RenderPixels(alone);

    VectorDrawing crowded(200, 100);
    for (int i = 0; i < 3000; ++i) {
      // Right of x = 100, clear of the dot under test.
      const Dot other{110 + (i % 80) + 0.25 * (i % 4), 5 + (i / 80) % 90 + 0.25 * ((i / 4) % 4),
                      static_cast<double>(3 + i % 9), i % 2 ? 80.0 : 100.0,
                      Rgb(i % 256, (i * 7) % 256, (i * 13) % 256)};
      crowded.Append(DotShape(other));
    }
    crowded.Append(DotShape(dot));
    const PixelRaster got = Platform::RenderPixels(crowded);
    EXPECT_EQ(Around(got, dot.X, dot.Y, 9), Around(expected, dot.X, dot.Y, 9)) << dot.X << ", " << dot.Y;
  }
}

// Where a dot covers a pixel wholly, the pixel is its colour at its opacity
// over the white ground, whichever way its image was made.
TEST(DotsAndRuns, AWhollyCoveredPixelIsTheColourOverWhite) {
  VectorDrawing d(60, 60);
  d.Append(DotShape({30.0, 30.0, 12, 100, Rgb(200, 30, 90)}));
  d.Append(DotShape({15.0, 15.0, 12, 50, Rgb(0, 100, 200)}));
  const PixelRaster r = Platform::RenderPixels(d);
  EXPECT_EQ(r.At(30, 30), Rgb(200, 30, 90));
  const Rgb half = r.At(15, 15);
  // Alpha 128 of 255: 255 - 128 = 127 of white plus 128/255 of the colour.
  EXPECT_NEAR(half.Red, 127, 1);
  EXPECT_NEAR(half.Green, 177, 1);
  EXPECT_NEAR(half.Blue, 227, 1);
}

std::unique_ptr<SegmentShape> Piece(double x1, double y1, double x2, double y2, double width, double opacity,
                                    Rgb colour = Rgb(30, 60, 200)) {
  auto s = std::make_unique<SegmentShape>();
  s->X = x1;
  s->Y = y1;
  s->X2 = x2;
  s->Y2 = y2;
  s->BorderColour = colour;
  s->BorderOpacity = opacity;
  s->BorderWidth = width;
  return s;
}

std::unique_ptr<Platform::BoxShape> Box(double x, double y, double w, double h, Rgb colour, double opacity) {
  auto b = std::make_unique<Platform::BoxShape>();
  b->X = x;
  b->Y = y;
  b->Width = w;
  b->Height = h;
  b->FillColour = colour;
  b->FillOpacity = opacity;
  return b;
}

// A translucent zigzag of short pieces that overlap at their ends, changing
// colour and width every few pieces, is the same drawn as runs and drawn
// piece by piece (an invisible shape between pieces ends each run): overlaps
// darken in both, and each piece keeps its own colour and width.
TEST(DotsAndRuns, PiecesOfACurveDrawTheSameInARunAsOneByOne) {
  for (double width : {1.0, 0.5, 2.0}) {
    VectorDrawing run(120, 80), apart(120, 80);
    for (int i = 0; i < 40; ++i) {
      const double x = 5 + 2.5 * i, y = 40 + 20 * ((i % 8) - 4) / 4.0;
      const double x2 = x + 5, y2 = 40 + 20 * (((i + 1) % 8) - 4) / 4.0;
      const Rgb colour = (i / 5) % 2 ? Rgb(200, 40, 0) : Rgb(30, 60, 200);
      const double w = (i / 7) % 2 ? width : 1.0;
      run.Append(Piece(x, y, x2, y2, w, 80, colour));
      apart.Append(Piece(x, y, x2, y2, w, 80, colour));
      apart.Append(Box(1, 1, 0, 0, Rgb(0, 0, 0), 0));
    }
    const PixelRaster a = Platform::RenderPixels(run), b = Platform::RenderPixels(apart);
    EXPECT_EQ(a.Pixels, b.Pixels) << "width " << width;
    Integer inked = 0;
    for (const Rgb& p : a.Pixels) inked += p.Green < 250 ? 1 : 0;
    EXPECT_GT(inked, 100) << "width " << width;
  }
}

// A shape drawn between the pieces of a run lies over the pieces before it
// and under those after it.
TEST(DotsAndRuns, AShapeAmongPiecesKeepsItsPlaceInTheOrder) {
  VectorDrawing d(100, 60);
  d.Append(Piece(10, 20, 90, 20, 1, 100));  // under the box
  d.Append(Piece(10, 22, 90, 22, 1, 100));
  d.Append(Box(50, 30, 40, 30, Rgb(255, 0, 0), 100));  // x 30..69, y 15..44
  d.Append(Piece(10, 40, 90, 40, 1, 100));  // over the box
  const PixelRaster r = Platform::RenderPixels(d);
  EXPECT_EQ(r.At(50, 20), Rgb(255, 0, 0)) << "covered by the box";
  EXPECT_EQ(r.At(50, 22), Rgb(255, 0, 0)) << "covered by the box";
  EXPECT_EQ(r.At(50, 40), Rgb(30, 60, 200)) << "drawn over the box";
  EXPECT_EQ(r.At(20, 20), Rgb(30, 60, 200)) << "beside the box";
}

}  // namespace
