// Wide lines at the end of a drawing that the lines after them cover are
// left out, and the picture is the same to the last bit as with every line
// drawn: lines of every width, slant, length and opacity, at whole, half,
// quarter and any places, many running off the picture, on every kind of
// pixel, under a clip, moved, and in a window.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "draws.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace coveredlines_test {

using Platform::DotCanvas;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::VectorDrawing;

struct Mix {
  const char* What;
  int Lines;
  int Palette;    // colours the lines take in turn (0: each its own)
  double Spread;  // how far the lines' ends stray from the bundle, in pixels
};

// A bundle of lines across a w x h picture, as a thousand levels' fitted
// lines lie, with ends that stray and lines that run off the picture.
VectorDrawing Bundle(int w, int h, const Mix& mix, std::uint32_t seed) {
  platform_test::Draws r;
  r.state = seed;
  VectorDrawing d(w, h);
  const double widths[] = {1.5, 2, 2, 2, 2.5, 3, 4, 6};
  const double opacities[] = {80, 80, 100, 50, 30};
  const Rgb palette[] = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 160, 0), Rgb(255, 200, 0), Rgb(0, 0, 0),
                         Rgb(128, 0, 255)};
  for (int i = 0; i < mix.Lines; ++i) {
    SegmentShape line;
    line.BorderColour = mix.Palette > 0 ? palette[i % mix.Palette]
                                         : Rgb(r.Below(256), r.Below(256), r.Below(256));
    line.BorderOpacity = opacities[r.Below(5)];
    line.BorderWidth = widths[r.Below(8)];
    const auto stray = [&] { return (r.Below(2001) - 1000) / 1000.0 * mix.Spread; };
    double x1 = 4 + stray(), y1 = h - 6 + stray(), x2 = w - 4 + stray(), y2 = 6 + stray();
    switch (r.Below(6)) {
      case 0:  // whole pixels
        x1 = static_cast<int>(x1), y1 = static_cast<int>(y1), x2 = static_cast<int>(x2), y2 = static_cast<int>(y2);
        break;
      case 1:  // quarters
        x1 = static_cast<int>(4 * x1) / 4.0, y2 = static_cast<int>(4 * y2) / 4.0;
        break;
      case 2:  // across, down, or a point
        if (r.Below(3) == 0) y2 = y1; else if (r.Below(2) == 0) x2 = x1; else x2 = x1, y2 = y1;
        break;
      case 3:  // off the picture, up to 600 pixels long, or thousands
        x1 = -r.Quarter(200), x2 = w + r.Quarter(200), y1 = y1 + r.Quarter(100);
        if (r.Below(4) == 0) x1 = -r.Quarter(4000), y2 = -r.Quarter(3000);
        break;
      default: break;
    }
    line.X = x1, line.Y = y1, line.X2 = x2, line.Y2 = y2;
    d.Append(line);
  }
  return d;
}

// The picture drawn with lines left out against the one with every line
// drawn: how many pixels differ, and how many lines were left out (none
// may be, with every line drawn).
struct Compared {
  std::size_t Differ = 0, LeftOut = 0, LeftOutOfAll = 0;
};

Compared DrawnBothWays(const VectorDrawing& d, const DotCanvas& canvas) {
  Compared c;
  std::size_t before = Platform::LeftOutShapes();
  const std::vector<std::uint32_t> all =
      Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{.LeaveOutHidden = false}).Pixels;
  c.LeftOutOfAll = Platform::LeftOutShapes() - before;
  before = Platform::LeftOutShapes();
  const std::vector<std::uint32_t> left = Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{}).Pixels;
  c.LeftOut = Platform::LeftOutShapes() - before;
  c.Differ = left.size() == all.size() ? 0 : all.size() + 1;
  for (std::size_t i = 0; i < all.size() && i < left.size(); ++i) c.Differ += left[i] != all[i];
  return c;
}

DotCanvas White(int width, int height) {
  DotCanvas canvas = platform_test::GroundCanvas(width, height, true);
  canvas.Pixels.assign(canvas.Pixels.size(), 0xffffffffu);
  return canvas;
}

// Bundles tight and loose, in a few colours and in colours of their own; on
// white, on a ground of every kind of pixel, under a clip and moved by a
// whole pixel and by a fraction (where nothing is left out).
TEST(CoveredLines, LinesLeftOutChangeNoPixel) {
  constexpr int w = 96, h = 64;
  const Mix mixes[] = {{"a tight bundle in six colours", 4200, 6, 3},
                       {"a loose bundle in colours of their own", 4200, 0, 25},
                       {"lines everywhere in two colours", 4200, 2, 60}};
  std::uint32_t seed = 7;
  for (const Mix& mix : mixes) {
    const VectorDrawing d = Bundle(w, h, mix, seed++);
    struct Canvas {
      std::string What;
      DotCanvas C;
      bool LeavesOut;
    };
    DotCanvas clipped = platform_test::GroundCanvas(w, h);
    clipped.Clip = Platform::PixelRect{9, 5, 70, 41};
    const Canvas canvases[] = {{"white", White(w, h), true},
                               {"a ground", platform_test::GroundCanvas(w, h), true},
                               {"an opaque ground, moved", platform_test::GroundCanvas(w, h, true, 3, -2), true},
                               {"a ground under a clip", clipped, true},
                               {"a ground, moved by a fraction", platform_test::GroundCanvas(w, h, false, 0.5, 0), false}};
    for (const Canvas& c : canvases) {
      if (!c.LeavesOut && seed != 8) continue;  // once is enough for a drawing drawn whole
      const std::string what = std::string(mix.What) + " on " + c.What;
      const Compared compared = DrawnBothWays(d, c.C);
      EXPECT_EQ(compared.LeftOutOfAll, 0u) << what;
      if (c.LeavesOut) {
        EXPECT_GT(compared.LeftOut, 1000u) << what;
      } else {
        EXPECT_EQ(compared.LeftOut, 0u) << what;
      }
      EXPECT_EQ(compared.Differ, 0u) << what;
    }
  }
}

// A picture more than 256 pixels wide, whose rows of tiles take more than
// one word of flags: lines are looked at across the words' edges, and the
// lines left out change no pixel there either.
TEST(CoveredLines, LinesLeftOutOfAWidePictureChangeNoPixel) {
  constexpr int w = 300, h = 40;
  std::uint32_t seed = 11;
  for (const Mix& mix : {Mix{"a tight bundle in six colours", 4200, 6, 3}, Mix{"a loose bundle", 4200, 0, 25}}) {
    const VectorDrawing d = Bundle(w, h, mix, seed++);
    DotCanvas clipped = platform_test::GroundCanvas(w, h);
    clipped.Clip = Platform::PixelRect{3, 2, 290, 35};
    for (const DotCanvas& canvas : {White(w, h), clipped}) {
      const Compared compared = DrawnBothWays(d, canvas);
      EXPECT_GT(compared.LeftOut, 1000u) << mix.What;
      EXPECT_EQ(compared.Differ, 0u) << mix.What;
    }
  }
}

// A window's widget painting the lines, and painting part of them again:
// at the widget's place in the window and within the part repainted, the
// lines left out change no pixel.
TEST(CoveredLines, AWindowPaintedWithLinesLeftOutLooksAsWithEveryLine) {
  const VectorDrawing d = Bundle(90, 70, {"a tight bundle", 4500, 6, 3}, 3);
  const Platform::PixelRect again{20, 15, 30, 25};
  const std::size_t before = Platform::LeftOutShapes();
  const Platform::DotCanvasResult all = Platform::PaintInWindow(d, again, {.LeaveOutHidden = false});
  EXPECT_EQ(Platform::LeftOutShapes(), before);
  const Platform::DotCanvasResult left = Platform::PaintInWindow(d, again, {});
  ASSERT_EQ(all.Pixels.size(), 90u * 70u);
  EXPECT_GT(Platform::LeftOutShapes() - before, 1000u);
  EXPECT_EQ(left.Pixels, all.Pixels);
}

// A drawing on the pool's only thread, with no other free to draw on the
// second of the two images: the lines tried are drawn on both at once.
TEST(CoveredLines, LinesLeftOutWithNoThreadFreeChangeNoPixel) {
  constexpr int w = 96, h = 64;
  const VectorDrawing d = Bundle(w, h, {"a tight bundle in six colours", 4200, 6, 3}, 21);
  DotCanvas canvas = platform_test::GroundCanvas(w, h);
  canvas.Bands = 1;  // on a thread of the pool
  const int most = Platform::SetDrawingThreads(1);
  const Compared compared = DrawnBothWays(d, canvas);
  Platform::SetDrawingThreads(most);
  EXPECT_GT(compared.LeftOut, 1000u);
  EXPECT_EQ(compared.Differ, 0u);
}

// Lines of one slant and pen in a bundle whose ends stray: the lines that
// still show are blended only on the pixels the lines after them leave to
// show, and the picture is the one with every line drawn, for slants near
// level, near one and steep, thin and wide pens, ends off the picture, a
// clip and bands.
TEST(CoveredLines, LinesDrawnOnlyWhereTheyShowChangeNoPixel) {
  constexpr int w = 72, h = 48;
  struct Slant {
    const char* What;
    double X1, Y1, X2, Y2;  // the bundle's line, in the picture's pixels
    double Width;
    bool Clipped;
  };
  const Slant slants[] = {{"all but level, pen 1.5", 2, 20, 70, 21.5, 1.5, false},
                          {"all but level, pen 3", 2, 30, 70, 28.2, 3, false},
                          {"of slope one, pen 1.25", 4, 44, 48, 2, 1.25, false},
                          {"of slope one, pen 1.5", 10, 3, 55, 46, 1.5, true},
                          {"of slope one, pen 3", 4, 44, 48, 2, 3, false},
                          {"steep, pen 1.5", 30, 1, 36.5, 47, 1.5, false},
                          {"steep, pen 3, under a clip", 40, 47, 34, 1, 3, true},
                          {"running off the picture, pen 1.5", -40, 60, 110, -20, 1.5, false},
                          {"running off the picture, pen 3, in bands", -25, -10, 95, 70, 3, false}};
  const Rgb palette[] = {Rgb(255, 0, 0), Rgb(0, 0, 255), Rgb(0, 160, 0), Rgb(0, 0, 0)};
  const double opacities[] = {80, 50, 100, 80};
  std::uint32_t seed = 31;
  for (const Slant& slant : slants) {
    platform_test::Draws r;
    r.state = seed++;
    VectorDrawing d(w, h);
    for (int i = 0; i < 4200; ++i) {
      SegmentShape line;
      line.BorderColour = palette[i % 4];
      line.BorderOpacity = opacities[r.Below(4)];
      line.BorderWidth = slant.Width;
      // Most ends near the bundle's, a few far from it.
      const double spread = r.Below(8) == 0 ? 12 : 1.5;
      const auto stray = [&] { return (r.Below(2001) - 1000) / 1000.0 * spread; };
      line.X = slant.X1 + stray(), line.Y = slant.Y1 + stray();
      line.X2 = slant.X2 + stray(), line.Y2 = slant.Y2 + stray();
      d.Append(line);
    }
    DotCanvas canvas = platform_test::GroundCanvas(w, h);
    if (slant.Clipped) canvas.Clip = Platform::PixelRect{7, 5, 50, 33};
    if (std::string(slant.What).ends_with("in bands")) canvas.Bands = 3;
    const std::size_t before = Platform::SettledPixelsLeftAlone();
    const Compared compared = DrawnBothWays(d, canvas);
    EXPECT_GT(compared.LeftOut, 100u) << slant.What;
    EXPECT_GT(Platform::SettledPixelsLeftAlone() - before, 1000u) << slant.What;
    EXPECT_EQ(compared.Differ, 0u) << slant.What;
  }
}

// Too few wide lines, or lines followed by another shape, are all drawn;
// a thousand levels' lines in a tight bundle are looked through.
TEST(CoveredLines, FewLinesOrLinesUnderAnotherShapeAreAllDrawn) {
  constexpr int w = 96, h = 64;
  const DotCanvas canvas = platform_test::GroundCanvas(w, h);
  const VectorDrawing few = Bundle(w, h, {"few", 900, 6, 3}, 5);
  const Compared fewDrawn = DrawnBothWays(few, canvas);
  EXPECT_EQ(fewDrawn.LeftOut, 0u);
  EXPECT_EQ(fewDrawn.Differ, 0u);
  const VectorDrawing thousand = Bundle(w, h, {"a thousand", 1000, 6, 3}, 5);
  const Compared thousandDrawn = DrawnBothWays(thousand, canvas);
  EXPECT_GT(thousandDrawn.LeftOut, 100u);
  EXPECT_EQ(thousandDrawn.Differ, 0u);
  VectorDrawing under = Bundle(w, h, {"under", 4500, 6, 3}, 5);
  SegmentShape thin;
  thin.X = 1, thin.Y = 1, thin.X2 = 2, thin.Y2 = 1;
  thin.BorderWidth = 1;
  under.Append(thin);
  const Compared underDrawn = DrawnBothWays(under, canvas);
  EXPECT_EQ(underDrawn.LeftOut, 0u);
  EXPECT_EQ(underDrawn.Differ, 0u);
}

// Dots under a bundle of wide lines, in a colour each or all in one, large
// and small, some over the picture's edges: in one pass, those all of whose
// pixels the lines settle are left out (beyond the lines left out of the
// bundle alone), and the picture is the same to the last bit as with every
// shape drawn, in one pass and in bands, on white, on a ground, moved and
// under a clip.
TEST(CoveredLines, DotsUnderLinesThatSettleThemAreLeftOutAndChangeNoPixel) {
  constexpr int w = 96, h = 64;
  struct DotCase {
    const char* What;
    bool Coloured;
    double Size;
    double Spread;  // of the lines
  };
  const DotCase cases[] = {{"dots of a colour each under a tight bundle", true, 6, 3},
                           {"dots of one colour under a loose bundle", false, 4, 25},
                           {"small dots under a tight bundle", true, 2, 3}};
  std::uint32_t seed = 11;
  for (const DotCase& c : cases) {
    const VectorDrawing lines = Bundle(w, h, {c.What, 4200, 6, c.Spread}, seed);
    VectorDrawing d(w, h);
    platform_test::Draws r;
    r.state = seed++;
    Platform::EllipseShape dot;
    dot.Width = dot.Height = c.Size;
    dot.FillOpacity = 80;
    for (int i = 0; i < 3000; ++i) {
      // Along the bundle's middle, from a little beyond the picture's edge
      // to a little beyond the other.
      const double along = r.Below(1101) / 1000.0 - 0.05;
      dot.X = 4 + along * (w - 8);
      dot.Y = h - 6 - along * (h - 12) + (r.Below(2001) - 1000) / 1000.0 * 3;
      if (c.Coloured) dot.FillColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
      d.Append(dot);
    }
    lines.ForEachShape([&](const Platform::ShapeBase& s) { d.Append(*s.As<SegmentShape>()); });
    DotCanvas clipped = platform_test::GroundCanvas(w, h);
    clipped.Clip = Platform::PixelRect{9, 5, 70, 41};
    DotCanvas banded = platform_test::GroundCanvas(w, h);
    banded.Bands = 4;
    const std::pair<const char*, DotCanvas> canvases[] = {{"a ground in bands", banded},
                                                          {"white", White(w, h)},
                                                          {"an opaque ground, moved",
                                                           platform_test::GroundCanvas(w, h, true, 3, -2)},
                                                          {"a ground under a clip", clipped}};
    // The first kind of dots on every canvas, the others on two.
    for (std::size_t k = 0; k < (seed == 12 ? std::size(canvases) : 2); ++k) {
      const auto& [on, canvas] = canvases[k];
      const std::string what = std::string(c.What) + " on " + on;
      const Compared compared = DrawnBothWays(d, canvas);
      EXPECT_EQ(compared.LeftOutOfAll, 0u) << what;
      EXPECT_EQ(compared.Differ, 0u) << what;
      if (canvas.Bands == 0) {
        const std::size_t linesLeftOut = DrawnBothWays(lines, canvas).LeftOut;
        EXPECT_GT(compared.LeftOut, linesLeftOut + 100) << what;
      }
    }
  }
}

}  // namespace coveredlines_test
