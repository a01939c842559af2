// Rim-less observation dots blended straight into a painter's image must give
// exactly the pixels the painter gives when it draws each dot's image: on any
// ground, in both image formats the blend handles, under a translation,
// inside a clip rectangle, and where dots hang over the image's edges. Other
// clips and fractional placements are left to the painter.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "draws.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace render_vector_dots_test {

using Platform::DotCanvas;
using Platform::EllipseShape;
using Platform::Rgb;
using Platform::VectorDrawing;

using platform_test::Draws;
using platform_test::Ground;
using platform_test::GroundCanvas;

// Every shortcut, and every dot drawn by the painter.
constexpr Platform::Shortcuts kEvery{};
constexpr Platform::Shortcuts kPainted{.DirectDots = false};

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
    DotCanvas canvas = GroundCanvas(w, h, c.Opaque, c.X, c.Y);
    if (c.Clipped) canvas.Clip = Platform::PixelRect{11, 7, 50, 40};
    canvas.ClipToEllipse = c.Ellipse;
    const Platform::DotCanvasResult painted = Platform::DrawOnDotCanvas(picture, canvas, kPainted);
    const Platform::DotCanvasResult blended = Platform::DrawOnDotCanvas(picture, canvas, kEvery);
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
  const Platform::DotCanvasResult painted = Platform::PaintInWindow(picture, again, kPainted);
  const Platform::DotCanvasResult blended = Platform::PaintInWindow(picture, again, kEvery);
  ASSERT_EQ(painted.Pixels.size(), 90u * 70u);
  EXPECT_EQ(painted.DirectDots, 0u);
  EXPECT_GT(blended.DirectDots, 200u);
  EXPECT_EQ(blended.Pixels, painted.Pixels);
}

// A canvas of one opaque pixel value, but for holes: every fifth pixel a
// channel or two off by one, every thirteenth any pixel at all.
DotCanvas SettledCanvas(int width, int height, std::uint32_t pixel) {
  DotCanvas canvas;
  canvas.Width = width;
  canvas.Height = height;
  const std::vector<std::uint32_t> other = Ground(width, height);
  Draws r;
  for (int i = 0; i < width * height; ++i) {
    std::uint32_t p = pixel;
    if (i % 13 == 0) {
      p = other[static_cast<std::size_t>(i)];
    } else if (i % 5 == 0) {
      const int shift = 8 * r.Below(3);
      const std::uint32_t channel = (pixel >> shift) & 0xffu;
      const std::uint32_t near = channel == 0 ? 1 : channel == 255 ? 254 : channel + (r.Below(2) == 0 ? 1u : -1u);
      p = (pixel & ~(0xffu << shift)) | near << shift;
    }
    canvas.Pixels.push_back(p);
  }
  return canvas;
}

// Dots of many sizes at every quarter-pixel offset, in runs of the given
// colours in turn, many of them over the edges of the picture.
VectorDrawing DotsInColours(int width, int height, const std::vector<std::pair<Rgb, double>>& colours, int each) {
  VectorDrawing d(width, height);
  Draws r;
  r.state = 777;
  for (const auto& [colour, opacity] : colours) {
    for (int i = 0; i < each; ++i) {
      EllipseShape dot;
      dot.X = r.Quarter(width + 8) - 4;
      dot.Y = r.Quarter(height + 8) - 4;
      dot.Width = dot.Height = 2 + r.Below(7);
      if (i % 9 == 0) dot.Height = 3;
      dot.FillColour = colour;
      dot.FillOpacity = opacity;
      d.Append(dot);
    }
  }
  return d;
}

// Runs of dots in turn over a canvas of nearly one pixel value, the dots'
// colour or another: blended straight in they are the pixels the painter
// draws, in one pass and in bands, whatever the colour and whatever lies
// between (over itself, a grey of 152 comes out one off at some
// coverages).
TEST(RenderVectorDots, DotsOverAGroundOfTheirColourAreThePixelsThePainterDraws) {
  const int w = 64, h = 48;
  const Rgb black(0, 0, 0), white(255, 255, 255);
  struct GroundCase {
    const char* What;
    std::uint32_t Ground;                          // the pixel most of the canvas holds
    std::vector<std::pair<Rgb, double>> Colours;   // the runs of dots, in turn
  };
  const GroundCase cases[] = {
      {"opaque black over black", 0xff000000u, {{black, 100}}},
      {"translucent black over black", 0xff000000u, {{black, 80}}},
      {"opaque white over white", 0xffffffffu, {{white, 100}}},
      {"an opaque grey the rounding moves", 0xff989898u, {{Rgb(152, 152, 152), 100}}},
      {"a translucent colour over itself made opaque", 0xffc82828u, {{Rgb(200, 40, 40), 50}}},
      {"white between two runs of black", 0xff000000u, {{black, 80}, {white, 60}, {black, 80}}},
  };
  for (const GroundCase& c : cases) {
    const VectorDrawing picture = DotsInColours(w, h, c.Colours, 600);
    DotCanvas canvas = SettledCanvas(w, h, c.Ground);
    for (int bands : {0, 3, 7}) {
      canvas.Bands = bands;
      const Platform::DotCanvasResult blended = Platform::DrawOnDotCanvas(picture, canvas, kEvery);
      const Platform::DotCanvasResult painted = Platform::DrawOnDotCanvas(picture, canvas, kPainted);
      ASSERT_EQ(painted.Pixels.size(), static_cast<std::size_t>(w * h)) << c.What;
      EXPECT_GT(blended.DirectDots, 500u) << c.What;
      EXPECT_EQ(painted.DirectDots, 0u) << c.What;
      EXPECT_EQ(blended.Bands >= 2, bands > 0) << c.What << ", " << bands << " bands";
      // The dots changed the ground, so that a wrong blend would show.
      EXPECT_NE(painted.Pixels, canvas.Pixels) << c.What;
      std::size_t differing = 0, first = 0;
      for (std::size_t i = 0; i < painted.Pixels.size(); ++i) {
        if (painted.Pixels[i] == blended.Pixels[i]) continue;
        if (differing++ == 0) first = i;
      }
      EXPECT_EQ(differing, 0u) << c.What << ", " << bands << " bands: first at (" << first % w << ", " << first / w
                               << "): painted " << std::hex << painted.Pixels[first] << ", blended "
                               << blended.Pixels[first];
    }
  }
}

// Every grey, opaque and translucent, over a canvas of itself: blended
// straight in, the dots leave the pixels the painter leaves.
TEST(RenderVectorDots, EveryGreyOverItselfIsThePixelsThePainterDraws) {
  const int w = 16, h = 16;
  for (int level = 0; level < 256; ++level) {
    for (double opacity : {100.0, 80.0}) {
      const Rgb grey(level, level, level);
      const VectorDrawing picture = DotsInColours(w, h, {{grey, opacity}}, 80);
      const std::uint32_t pixel = 0xff000000u | static_cast<std::uint32_t>(level) * 0x010101u;
      DotCanvas canvas = SettledCanvas(w, h, pixel);
      const Platform::DotCanvasResult blended = Platform::DrawOnDotCanvas(picture, canvas, kEvery);
      const Platform::DotCanvasResult painted = Platform::DrawOnDotCanvas(picture, canvas, kPainted);
      ASSERT_GT(blended.DirectDots, 0u) << "grey " << level << " at " << opacity << "%";
      ASSERT_EQ(blended.Pixels, painted.Pixels) << "grey " << level << " at " << opacity << "%";
    }
  }
}


// Dots of a run that land one after another at one place (the same pixel
// and quarter-pixel offset) are blended together, each pixel as many times
// over as there are dots: the pixels are those of each dot drawn in its
// turn, and those the painter draws. Small dots and large ones, faint and
// strong, some a hair apart.
TEST(RenderVectorDots, DotsOneAfterAnotherAtOnePlaceDrawAsEachInItsTurn) {
  const int w = 60, h = 40;
  VectorDrawing packed(w, h), single(w, h);
  Draws r;
  for (int place = 0; place < 150; ++place) {
    EllipseShape dot;
    dot.X = r.Below(w * 4) / 4.0;
    dot.Y = r.Below(h * 4) / 4.0;
    dot.Width = dot.Height = place % 4 == 0 ? 12 : 6;
    dot.FillColour = Rgb(30, 60, 200);
    dot.FillOpacity = place % 3 == 0 ? 25 : 80;
    const int times = 1 + static_cast<int>(r.Below(6));
    for (int k = 0; k < times; ++k) {
      EllipseShape again = dot;
      again.X += r.Below(3) * 0.02;
      packed.Append(again);
      single.Append(std::make_unique<EllipseShape>(again));
    }
  }
  const DotCanvas canvas = GroundCanvas(w, h);
  const auto oneByOne = Platform::DrawOnDotCanvas(single, canvas, kEvery);
  EXPECT_GT(oneByOne.DirectDots, 300u);
  EXPECT_EQ(Platform::DrawOnDotCanvas(packed, canvas, kEvery).Pixels, oneByOne.Pixels);
  EXPECT_EQ(Platform::DrawOnDotCanvas(packed, canvas, kPainted).Pixels, oneByOne.Pixels);
}

// A run of thousands of dots (more than are placed at a time, and not a
// whole number of such batches) on eighths and sixteenths of a pixel, where
// a place is half-way between two quarter-pixel offsets, in whole, odd and
// fractional sizes, hanging over every edge and far beyond it: each dot is
// drawn where the painter draws it, and where it is drawn alone. Under a
// translation and a clip, and in bands; and a run far out under a
// translation that brings it back onto the image.
TEST(RenderVectorDots, DotsOfARunLandWhereEachLandsAlone) {
  const int w = 70, h = 50;
  const double sizes[] = {6, 5, 4.3, 2.5, 11};
  const auto build = [&](double offset, bool far, VectorDrawing& packed, VectorDrawing& single) {
    Draws r;
    for (const double size : sizes) {
      for (int i = 0; i < 700; ++i) {
        EllipseShape dot;
        const int parts = i % 3 == 0 ? 16 : 8;
        dot.X = offset + (r.Below((w + 30) * parts) - 15 * parts) / static_cast<double>(parts);
        dot.Y = offset + (r.Below((h + 30) * parts) - 15 * parts) / static_cast<double>(parts);
        if (far && i % 50 == 0) dot.X = i % 100 == 0 ? 1e12 : -3e8;
        dot.Width = size;
        dot.Height = i % 2 == 0 ? size : 3;
        dot.FillColour = Rgb(40, 90, 160);
        dot.FillOpacity = 70;
        packed.Append(dot);
        single.Append(std::make_unique<EllipseShape>(dot));
      }
    }
  };
  VectorDrawing packed(w, h), single(w, h);
  build(0, true, packed, single);
  ASSERT_EQ(packed.ShapeCount(), 3500u);
  struct Placing {
    const char* What;
    double X, Y;
    bool Clipped;
    int Bands;
  };
  const Placing placings[] = {
      {"as it stands", 0, 0, false, 0},
      {"translated, clipped", 3, -2, true, 0},
      {"in bands", 0, 0, false, 3},
  };
  for (const Placing& c : placings) {
    DotCanvas canvas = GroundCanvas(w, h, false, c.X, c.Y);
    if (c.Clipped) canvas.Clip = Platform::PixelRect{9, 6, 45, 33};
    canvas.Bands = c.Bands;
    const auto painted = Platform::DrawOnDotCanvas(packed, canvas, kPainted);
    const auto blended = Platform::DrawOnDotCanvas(packed, canvas, kEvery);
    EXPECT_GT(blended.DirectDots, 600u) << c.What;
    EXPECT_EQ(blended.Pixels, painted.Pixels) << c.What;
    EXPECT_EQ(Platform::DrawOnDotCanvas(single, canvas, kEvery).Pixels, painted.Pixels) << c.What;
  }
  // 3·10^8 out, and brought back by the painter's translation.
  VectorDrawing farPacked(w, h), farSingle(w, h);
  build(3e8, false, farPacked, farSingle);
  const DotCanvas back = GroundCanvas(w, h, false, -3e8, -3e8);
  const auto alone = Platform::DrawOnDotCanvas(farSingle, back, kEvery);
  EXPECT_GT(alone.DirectDots, 1500u);
  EXPECT_EQ(Platform::DrawOnDotCanvas(farPacked, back, kEvery).Pixels, alone.Pixels);
}

// Lines and ovals appended many at a time are those appended one by one:
// each whole line (four numbers) or oval (two) whose numbers are all
// finite, in order, and no more, whatever lies among them or is left over.
TEST(RenderVectorDots, ShapesAppendedManyAtATimeAreThoseAppendedOneByOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Bulk {
    const char* What;
    std::vector<double> At;
  };
  const Bulk cases[] = {
      {"none", {}},
      {"all finite", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"a number left over", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"not a number among them", {1, 2, 3, 4, 5, nan, 7, 8, 9, 10, 11, 12}},
      {"infinity last", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -inf}},
      {"infinity left over", {1, 2, 3, 4, 5, 6, 7, 8, inf}},
  };
  for (const Bulk& c : cases) {
    Platform::SegmentShape line;
    line.BorderColour = Rgb(10, 20, 30);
    EllipseShape oval;
    oval.Width = oval.Height = 5;
    VectorDrawing bulk(50, 50), single(50, 50);
    const std::size_t lines = bulk.AppendLines(line, c.At), ovals = bulk.AppendOvals(oval, c.At);
    std::size_t oneByOne = 0;
    for (std::size_t i = 0; i + 3 < c.At.size(); i += 4) {
      line.X = c.At[i];
      line.Y = c.At[i + 1];
      line.X2 = c.At[i + 2];
      line.Y2 = c.At[i + 3];
      oneByOne += single.Append(line) ? 1 : 0;
    }
    EXPECT_EQ(lines, oneByOne) << c.What;
    oneByOne = 0;
    for (std::size_t i = 0; i + 1 < c.At.size(); i += 2) {
      oval.X = c.At[i];
      oval.Y = c.At[i + 1];
      oneByOne += single.Append(oval) ? 1 : 0;
    }
    EXPECT_EQ(ovals, oneByOne) << c.What;
    ASSERT_EQ(bulk.ShapeCount(), single.ShapeCount()) << c.What;
    for (std::size_t i = 0; i < bulk.ShapeCount(); ++i) {
      const Platform::ShapeBase& a = bulk.ShapeAt(i);
      const Platform::ShapeBase& b = single.ShapeAt(i);
      ASSERT_EQ(a.Kind(), b.Kind()) << c.What << ", shape " << i;
      EXPECT_TRUE(a.X == b.X && a.Y == b.Y) << c.What << ", shape " << i;
      if (const auto* l = a.As<Platform::SegmentShape>()) {
        EXPECT_TRUE(l->X2 == b.As<Platform::SegmentShape>()->X2 && l->Y2 == b.As<Platform::SegmentShape>()->Y2)
            << c.What << ", shape " << i;
      }
    }
  }
}

// The pieces of a picture as the renderers plan on them: a shape of its
// own, or a run with its count and whether its ovals keep a fill each.
std::string PiecesOf(const VectorDrawing& d) {
  std::string pieces;
  d.ForEachPiece([&](const Platform::ShapeBase&) { pieces += "single "; },
                 [&](const Platform::ShapeBase&, const std::vector<double>& at, std::size_t stride,
                     const std::vector<std::uint32_t>& fills) {
                   pieces += "run of " + std::to_string(at.size() / stride) + (fills.empty() ? " " : " filled ");
                 });
  return pieces;
}

// Ovals put block by block, each block's parts on threads of their own in
// room made for them at once, are the ovals appended one by one in their
// fill colours: the same runs (a fill each only where a colour differs from
// the run's first), the same shapes in the same order, whatever came
// before them; also with the next block's room touched ahead on a thread of
// its own while the parts are put.
TEST(RenderVectorDots, OvalsPutInPartsAreThoseAppendedOneByOne) {
  const Rgb black(0, 0, 0), red(200, 0, 0), blue(0, 0, 200);
  struct Case {
    const char* What;
    std::vector<std::vector<Rgb>> Blocks;  // each oval's fill, block by block
    bool After = false;                    // after an oval of another size
    bool ReadBefore = false;               // after the picture was read shape by shape
    double Width = 4;
  };
  const Case cases[] = {
      {"one colour, in two blocks", {{black, black, black, black, black}, {black, black, black}}},
      {"colour runs across the parts", {{black, black, red, red, red, blue, blue}, {blue, red}}},
      {"a block all in another colour", {{black, black, black}, {red, red, red, red}, {red}}},
      {"an empty block among them", {{red, red}, {}, {red, black}}},
      {"after an oval of another size", {{black, red, red}}, true},
      {"after the picture was read", {{black, red}, {red, red, black}}, true, true},
      {"a style that is not finite", {{black, red}}, false, false, std::numeric_limits<double>::quiet_NaN()},
  };
  for (const bool ahead : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.What) + (ahead ? ", the next room touched ahead" : ""));
    VectorDrawing put(60, 60), single(60, 60);
    EllipseShape oval;
    oval.Width = oval.Height = c.Width;
    oval.FillOpacity = 80;
    if (c.After) {
      EllipseShape other = oval;
      other.Width = 9;
      put.Append(other);
      single.Append(other);
    }
    if (c.ReadBefore) {
      (void)put.ShapeAt(0);
      (void)single.ShapeAt(0);
    }
    std::size_t total = 0, done = 0, b = 0;
    for (const auto& block : c.Blocks) total += block.size();
    for (const auto& block : c.Blocks) {
      const std::size_t next = ++b < c.Blocks.size() ? c.Blocks[b].size() : 0;
      const auto position = [&](std::size_t i) { return std::pair(3.25 + double(done + i), 40.5 - double(done + i)); };
      bool oneColour = true;
      for (const Rgb& fill : block) oneColour = oneColour && fill == block.front();
      EllipseShape style = oval;
      if (!block.empty()) style.FillColour = block.front();
      VectorDrawing::OvalRoom room = put.OpenOvals(style, block.size(), !oneColour, total - done - block.size());
      // Three parts, on threads of their own, in no order.
      std::vector<std::thread> parts;
      if (ahead) parts.emplace_back([&] { room.Ahead(next); });
      for (std::size_t part = 0; part < 3; ++part) {
        parts.emplace_back([&, part] {
          for (std::size_t i = block.size() * part / 3; i < block.size() * (part + 1) / 3; ++i) {
            const auto [x, y] = position(i);
            room.Put(i, x, y, block[i]);
          }
        });
      }
      for (std::thread& t : parts) t.join();
      put.CloseOvals(room);
      for (std::size_t i = 0; i < block.size(); ++i) {
        std::tie(oval.X, oval.Y) = position(i);
        oval.FillColour = block[i];
        single.Append(oval);
      }
      done += block.size();
    }
    EXPECT_EQ(PiecesOf(put), PiecesOf(single));
    ASSERT_EQ(put.ShapeCount(), single.ShapeCount());
    for (std::size_t i = 0; i < put.ShapeCount(); ++i) {
      const auto* a = put.ShapeAt(i).As<EllipseShape>();
      const auto* b = single.ShapeAt(i).As<EllipseShape>();
      ASSERT_TRUE(a && b) << "shape " << i;
      EXPECT_TRUE(a->X == b->X && a->Y == b->Y && a->FillColour == b->FillColour && a->Width == b->Width &&
                  a->FillOpacity == b->FillOpacity)
          << "shape " << i;
    }
  }
}

// Lines and ovals appended by value are kept packed where they differ only
// in position: the picture must draw exactly as the same shapes appended one
// object each (also after an earlier group of shapes was dropped), and read
// back shape by shape as they were appended (those that are not finite
// dropped), with a change to a shape read back drawn.
TEST(RenderVectorDots, APackedPictureDrawsAndReadsAsItsShapesOneByOne) {
  const int w = 80, h = 60;
  VectorDrawing packed(w, h), single(w, h);
  DotCanvas canvas = GroundCanvas(w, h);
  // A first group, drawn and dropped: the next group reuses its memory.
  Draws r;
  for (int i = 0; i < 500; ++i) {
    EllipseShape dot;
    dot.X = r.Below(w);
    dot.Y = r.Below(h);
    dot.Width = dot.Height = 6;
    packed.Append(dot);
  }
  Platform::DrawOnDotCanvas(packed, canvas, kEvery);
  packed.ReplaceShapes();
  std::size_t kept = 0;
  for (int i = 0; i < 3000; ++i) {
    // Runs of lines and of ovals; within them every seventh shape turns
    // from the plain style to one that differs in one field alone, or back.
    const int step = i / 7;
    const int field = step % 2 == 0 ? 0 : 1 + (step / 2) % 5;
    if ((i / 20) % 2 == 0) {
      Platform::SegmentShape line;
      line.X = r.Below(w * 4) / 4.0;
      line.Y = r.Below(h * 4) / 4.0;
      line.X2 = line.X + r.Below(9) - 4;
      line.Y2 = line.Y + r.Below(9) - 4;
      line.BorderColour = field == 1 ? Rgb(200, 10, 10) : Rgb(90, 90, 90);
      line.BorderOpacity = field == 2 ? 40 : 80;
      line.BorderWidth = field == 3 ? 2 : 1;
      if (field == 4) line.Rotation = 0.5;
      if (field == 5) line.Scale = 2;
      if (i % 501 == 0) line.Y2 = std::numeric_limits<double>::infinity();
      kept += packed.Append(line) ? 1 : 0;
      single.Append(std::make_unique<Platform::SegmentShape>(line));
    } else {
      EllipseShape dot;
      dot.X = r.Below(w * 4) / 4.0;
      dot.Y = r.Below(h * 4) / 4.0;
      dot.Width = dot.Height = field == 1 ? 4 : 6;
      if (field == 2) dot.Height = 3;
      dot.FillColour = field == 3 ? Rgb(0, 120, 0) : Rgb(0, 0, 0);
      dot.FillOpacity = field == 4 ? 30 : 80;
      if (field == 5) dot.BorderColour = Rgb(0, 0, 255);
      if (i % 703 == 0) dot.X = std::numeric_limits<double>::quiet_NaN();
      kept += packed.Append(dot) ? 1 : 0;
      single.Append(std::make_unique<EllipseShape>(dot));
    }
  }
  ASSERT_EQ(kept, 2995u);
  EXPECT_EQ(packed.ShapeCount(), single.ShapeCount());
  const auto drawnSingly = Platform::DrawOnDotCanvas(single, canvas, kEvery).Pixels;
  EXPECT_EQ(Platform::DrawOnDotCanvas(packed, canvas, kEvery).Pixels, drawnSingly);
  ASSERT_EQ(packed.ShapeCount(), single.ShapeCount());
  for (std::size_t i = 0; i < packed.ShapeCount(); ++i) {
    const Platform::ShapeBase& a = packed.ShapeAt(i);
    const Platform::ShapeBase& b = single.ShapeAt(i);
    ASSERT_EQ(a.Kind(), b.Kind()) << i;
    EXPECT_TRUE(a.X == b.X && a.Y == b.Y && a.FillColour == b.FillColour && a.FillOpacity == b.FillOpacity &&
                a.BorderColour == b.BorderColour && a.BorderOpacity == b.BorderOpacity &&
                a.BorderWidth == b.BorderWidth && a.Rotation == b.Rotation)
        << i;
    if (const auto* line = a.As<Platform::SegmentShape>()) {
      EXPECT_TRUE(line->X2 == b.As<Platform::SegmentShape>()->X2 && line->Y2 == b.As<Platform::SegmentShape>()->Y2) << i;
    } else {
      EXPECT_TRUE(a.As<EllipseShape>()->Width == b.As<EllipseShape>()->Width &&
                  a.As<EllipseShape>()->Height == b.As<EllipseShape>()->Height)
          << i;
    }
  }
  EXPECT_EQ(Platform::DrawOnDotCanvas(packed, canvas, kEvery).Pixels, drawnSingly);
  // Read back, the shapes stay in place; appended after, they go last.
  packed.ShapeAt(1).X = std::numeric_limits<double>::quiet_NaN();
  single.ShapeAt(1).X = std::numeric_limits<double>::quiet_NaN();
  EllipseShape last;
  last.X = last.Y = 30;
  last.Width = last.Height = 20;
  packed.Append(last);
  single.Append(std::make_unique<EllipseShape>(last));
  const auto changed = Platform::DrawOnDotCanvas(single, canvas, kEvery).Pixels;
  EXPECT_NE(changed, drawnSingly);
  EXPECT_EQ(Platform::DrawOnDotCanvas(packed, canvas, kEvery).Pixels, changed);
  EXPECT_EQ(&packed.LastShape(), &packed.ShapeAt(packed.ShapeCount() - 1));
  EXPECT_EQ(packed.LastShape().Kind(), Platform::ShapeKind::Ellipse);
}

}  // namespace
