// Rim-less observation dots blended straight into a painter's image must give
// exactly the pixels the painter gives when it draws each dot's image: on any
// ground, in both image formats the blend handles, under a translation,
// inside a clip rectangle, and where dots hang over the image's edges. Other
// clips and fractional placements are left to the painter.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace {

using Platform::DotCanvas;
using Platform::EllipseShape;
using Platform::Rgb;
using Platform::VectorDrawing;

struct Draws {
  std::uint32_t state = 12345;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

// A picture of many dots in many colours, sizes, opacities and quarter-pixel
// offsets, some wholly or partly outside the picture, a few with a rim, and
// a box among them (which the painter draws in its turn).
VectorDrawing ManyDots(int width, int height) {
  VectorDrawing d(width, height);
  Draws r;
  const double opacities[] = {100, 80, 50, 25, 3};
  for (int i = 0; i < 1500; ++i) {
    auto e = std::make_unique<EllipseShape>();
    e->X = r.Below((width + 24) * 4) / 4.0 - 12;
    e->Y = r.Below((height + 24) * 4) / 4.0 - 12;
    e->Width = e->Height = 2 + r.Below(10);
    if (i % 7 == 0) e->Height = 3 + r.Below(5);
    e->FillColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
    e->FillOpacity = opacities[r.Below(5)];
    if (i % 97 == 0) {
      e->BorderColour = Rgb(0, 0, 0);
      e->BorderOpacity = 100;
      e->BorderWidth = 1;
    }
    d.Append(std::move(e));
    if (i == 700) {
      auto b = std::make_unique<Platform::BoxShape>();
      b->X = width / 2.0;
      b->Y = height / 2.0;
      b->Width = 20;
      b->Height = 10;
      b->FillColour = Rgb(10, 200, 30);
      b->FillOpacity = 60;
      d.Append(std::move(b));
    }
  }
  return d;
}

// Premultiplied pixels of every kind: clear, opaque, and translucent.
std::vector<std::uint32_t> Ground(int width, int height) {
  Draws r;
  r.state = 99;
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < width * height; ++i) {
    const int kind = r.Below(4);
    const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<std::uint32_t>(r.Below(256));
    auto channel = [&] { return a == 0 ? 0u : static_cast<std::uint32_t>(r.Below(static_cast<int>(a) + 1)); };
    const std::uint32_t red = channel(), green = channel(), blue = channel();
    pixels.push_back(a << 24 | red << 16 | green << 8 | blue);
  }
  return pixels;
}

struct Case {
  const char* What;
  bool Opaque;
  double X, Y;
  bool Clipped, Ellipse;
  bool Direct;  // whether the dots may be blended straight in
};

TEST(RenderVectorDots, BlendedDotsAreThePixelsThePainterDraws) {
  const int w = 90, h = 70;
  const VectorDrawing picture = ManyDots(w, h);
  const Case cases[] = {
      {"premultiplied, unclipped", false, 0, 0, false, false, true},
      {"opaque ground, translated", true, 3, -2, false, false, true},
      {"clip rectangle", false, 0, 0, true, false, true},
      {"clip rectangle, translated", true, -4, 5, true, false, true},
      {"clip ellipse", false, 0, 0, true, true, false},
      {"half-pixel translation", false, 0.5, 0, false, false, false},
  };
  for (const Case& c : cases) {
    DotCanvas canvas;
    canvas.Width = w;
    canvas.Height = h;
    canvas.Opaque = c.Opaque;
    canvas.Pixels = Ground(w, h);
    canvas.X = c.X;
    canvas.Y = c.Y;
    if (c.Clipped) canvas.Clip = Platform::PixelRect{11, 7, 50, 40};
    canvas.ClipToEllipse = c.Ellipse;
    const Platform::DotCanvasResult painted = Platform::DrawOnDotCanvas(picture, canvas, false);
    const Platform::DotCanvasResult blended = Platform::DrawOnDotCanvas(picture, canvas, true);
    ASSERT_EQ(painted.Pixels.size(), static_cast<std::size_t>(w * h)) << c.What;
    EXPECT_EQ(painted.DirectDots, 0u) << c.What;
    if (c.Direct) {
      EXPECT_GT(blended.DirectDots, 200u) << c.What;
    } else {
      EXPECT_EQ(blended.DirectDots, 0u) << c.What;
    }
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < painted.Pixels.size(); ++i) {
      if (painted.Pixels[i] == blended.Pixels[i]) continue;
      if (differing++ == 0) first = i;
    }
    EXPECT_EQ(differing, 0u) << c.What << ": first at (" << first % w << ", " << first / w << "): painter "
                             << std::hex << painted.Pixels[first] << ", blended " << blended.Pixels[first];
    // The dots were drawn at all, and the clip kept them inside.
    std::size_t changed = 0, outside = 0;
    for (std::size_t i = 0; i < canvas.Pixels.size(); ++i) {
      if (blended.Pixels[i] == (c.Opaque ? canvas.Pixels[i] | 0xff000000u : canvas.Pixels[i])) continue;
      ++changed;
      const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
      if (c.Clipped && (x < 11 || x >= 61 || y < 7 || y >= 47)) ++outside;
    }
    EXPECT_GT(changed, 500u) << c.What;
    EXPECT_EQ(outside, 0u) << c.What;
  }
}

// A window's widget painting the dots, as on screen, and painting part of
// them again: the dots blended into the window's pixels, at the widget's
// place and only within the part repainted, are the painter's pixels.
TEST(RenderVectorDots, AWindowPaintedWithBlendedDotsLooksAsPaintedByThePainter) {
  const VectorDrawing picture = ManyDots(90, 70);
  const Platform::PixelRect again{20, 15, 30, 25};
  const Platform::DotCanvasResult painted = Platform::PaintInWindow(picture, again, false);
  const Platform::DotCanvasResult blended = Platform::PaintInWindow(picture, again, true);
  ASSERT_EQ(painted.Pixels.size(), 90u * 70u);
  EXPECT_EQ(painted.DirectDots, 0u);
  EXPECT_GT(blended.DirectDots, 200u);
  EXPECT_EQ(blended.Pixels, painted.Pixels);
}

}  // namespace
