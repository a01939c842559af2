// Wide lines the program strokes itself give exactly the pixels the painter
// gives: lines of every slant, length (none to 800 pixels), place (whole,
// half and 64ths of a pixel and anywhere, ends far off the picture), width
// and opacity, on white, on every kind of pixel, over dots, under a clip,
// moved, and in bands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "draws.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace widelines_test {

using Platform::DotCanvas;
using Platform::Rgb;
using Platform::SegmentShape;
using Platform::VectorDrawing;

constexpr int kWidth = 160, kHeight = 120;

// A line of the pens the pictures use, somewhere about the picture.
SegmentShape RandomLine(platform_test::Draws& r) {
  const double widths[] = {1.25, 1.5, 2, 2, 2, 2.5, 3, 4, 6};
  const double opacities[] = {80, 80, 100, 50, 30, 1};
  SegmentShape line;
  line.BorderColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
  line.BorderWidth = widths[r.Below(9)];
  line.BorderOpacity = opacities[r.Below(6)];
  const auto anywhere = [&](int from, int to) { return from + r.Below((to - from) * 4096) / 4096.0; };
  double x1 = anywhere(-30, kWidth + 30), y1 = anywhere(-30, kHeight + 30);
  const int longest[] = {0, 1, 4, 40, 800};
  const double length = r.Below(longest[r.Below(5)] * 4096 + 1) / 4096.0;
  const double angle = r.Below(1 << 20) * (2 * 3.141592653589793 / (1 << 20));
  double x2 = x1 + length * std::cos(angle), y2 = y1 + length * std::sin(angle);
  switch (r.Below(8)) {
    case 0:  // whole pixels
      x1 = std::round(x1), y1 = std::round(y1), x2 = std::round(x2), y2 = std::round(y2);
      break;
    case 1:  // halves and 64ths
      x1 = std::round(2 * x1) / 2, y1 = std::round(64 * y1) / 64, x2 = std::round(64 * x2) / 64;
      break;
    case 2:  // level or upright, exactly or within a 64th
      if (r.Below(2) == 0) y2 = y1 + (r.Below(3) - 1) * r.Below(65) / 4096.0;
      else x2 = x1 + (r.Below(3) - 1) * r.Below(65) / 4096.0;
      break;
    case 3:  // a point, or all but one
      x2 = x1 + (r.Below(2) == 0 ? 0 : 1e-13), y2 = y1;
      break;
    case 4:  // from far off the picture
      x1 = -r.Quarter(3000), y1 = r.Quarter(4000) - 2000;
      break;
    default: break;
  }
  line.X = x1, line.Y = y1, line.X2 = x2, line.Y2 = y2;
  return line;
}

std::string Described(const SegmentShape& s) {
  std::ostringstream out;
  out.precision(17);
  out << "pen " << s.BorderWidth << " at " << s.BorderOpacity << "% from (" << s.X << ", " << s.Y << ") to (" << s.X2
      << ", " << s.Y2 << ")";
  return out.str();
}

std::vector<std::uint32_t> Drawn(const VectorDrawing& d, const DotCanvas& canvas, bool own) {
  return Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{.OwnWideLines = own}).Pixels;
}

// The first pixel where the two ways differ, described ("" where none does).
std::string FirstDifference(const VectorDrawing& d, const DotCanvas& canvas) {
  const std::vector<std::uint32_t> painted = Drawn(d, canvas, false), own = Drawn(d, canvas, true);
  if (painted.size() != own.size()) return "pictures of different sizes";
  for (std::size_t i = 0; i < painted.size(); ++i) {
    if (painted[i] == own[i]) continue;
    std::ostringstream out;
    out << std::hex << "at (" << std::dec << i % static_cast<std::size_t>(canvas.Width) << ", "
        << i / static_cast<std::size_t>(canvas.Width) << ") the painter gives " << std::hex << painted[i]
        << ", the program " << own[i];
    return out.str();
  }
  return "";
}

// The picture: a few dots in the first place, then the lines.
VectorDrawing Picture(const std::vector<SegmentShape>& lines, bool dots) {
  VectorDrawing d(kWidth, kHeight);
  if (dots) {
    platform_test::Draws r;
    for (int i = 0; i < 300; ++i) {
      Platform::EllipseShape dot;
      dot.X = r.Quarter(kWidth), dot.Y = r.Quarter(kHeight);
      dot.Width = dot.Height = 3 + r.Below(4);
      dot.FillColour = Rgb(r.Below(256), r.Below(256), r.Below(256));
      dot.FillOpacity = 80;
      d.Append(dot);
    }
  }
  for (const SegmentShape& line : lines) d.Append(line);
  return d;
}

DotCanvas White() {
  DotCanvas canvas = platform_test::GroundCanvas(kWidth, kHeight, true);
  canvas.Pixels.assign(canvas.Pixels.size(), 0xffffffffu);
  return canvas;
}

struct Case {
  const char* What;
  DotCanvas Canvas;
  bool Dots;
};

std::vector<Case> Cases() {
  DotCanvas clipped = platform_test::GroundCanvas(kWidth, kHeight);
  clipped.Clip = Platform::PixelRect{13, 7, 101, 77};
  DotCanvas banded = White();
  banded.Bands = 3;
  return {{"white", White(), false},
          {"white, over dots", White(), true},
          {"a ground of every kind of pixel", platform_test::GroundCanvas(kWidth, kHeight), false},
          {"an opaque ground, moved", platform_test::GroundCanvas(kWidth, kHeight, true, 3, -2), true},
          {"a ground under a clip", clipped, false},
          {"white, in bands, over dots", banded, true}};
}

// Lines drawn a few at a time; where a picture differs, each of its lines
// alone names the one at fault.
TEST(OwnWideLines, GiveThePaintersPixels) {
  platform_test::Draws r;
  r.state = 2024;
  constexpr int kPictures = 60, kLinesEach = 8;
  std::size_t lines = 0;
  const std::size_t before = Platform::OwnStrokedLines();
  for (const Case& c : Cases()) {
    for (int p = 0; p < kPictures; ++p) {
      std::vector<SegmentShape> drawn;
      for (int k = 0; k < kLinesEach; ++k) drawn.push_back(RandomLine(r));
      lines += drawn.size();
      const std::string differs = FirstDifference(Picture(drawn, c.Dots), c.Canvas);
      if (differs.empty()) continue;
      ADD_FAILURE() << "on " << c.What << ": " << differs;
      for (const SegmentShape& line : drawn) {
        const std::string alone = FirstDifference(Picture({line}, c.Dots), c.Canvas);
        if (!alone.empty()) ADD_FAILURE() << Described(line) << ": " << alone;
      }
    }
  }
  EXPECT_EQ(lines, Cases().size() * kPictures * kLinesEach);
  // Most lines were the program's to stroke (the others showed nothing).
  EXPECT_GT(Platform::OwnStrokedLines() - before, lines / 2);
}

// A window's widget painting lines, and painting part of them again: the
// window's pixels are the painter's, at the widget's place in the window and
// within the part repainted.
TEST(OwnWideLines, GiveThePaintersPixelsInAWindow) {
  platform_test::Draws r;
  r.state = 77;
  std::vector<SegmentShape> lines;
  for (int k = 0; k < 200; ++k) lines.push_back(RandomLine(r));
  const VectorDrawing d = Picture(lines, true);
  const Platform::PixelRect again{20, 15, 60, 45};
  const std::size_t before = Platform::OwnStrokedLines();
  const Platform::DotCanvasResult painted = Platform::PaintInWindow(d, again, {.OwnWideLines = false});
  EXPECT_EQ(Platform::OwnStrokedLines(), before);
  const Platform::DotCanvasResult own = Platform::PaintInWindow(d, again, {});
  EXPECT_GT(Platform::OwnStrokedLines() - before, lines.size() / 2);
  ASSERT_EQ(painted.Pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
  EXPECT_EQ(own.Pixels, painted.Pixels);
}

}  // namespace widelines_test
