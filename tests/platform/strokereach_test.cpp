// The painter's thin lines ink no pixel farther from the line than the look
// for shapes that leave no trace counts on: a line it leaves out would
// otherwise have shown there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "draws.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace strokereach_test {

// How far pixel (i, j) lies, across or down, from the nearest point of the
// line from (x1, y1) to (x2, y2): the least over the line of the larger of
// the two distances to the pixel's square, a convex function along it.
double Apart(double x1, double y1, double x2, double y2, int i, int j) {
  auto off = [](double v, int from) { return v < from ? from - v : v > from + 1 ? v - from - 1 : 0.0; };
  auto at = [&](double t) { return std::max(off(x1 + t * (x2 - x1), i), off(y1 + t * (y2 - y1), j)); };
  double low = 0, high = 1;
  for (int step = 0; step < 60; ++step) {
    const double a = low + (high - low) / 3, b = high - (high - low) / 3;
    if (at(a) <= at(b)) high = b;
    else low = a;
  }
  return std::min({at(0), at(1), at((low + high) / 2)});
}

// Lines of every slant, of lengths from none to twenty pixels, their ends
// at 64ths of a pixel, in pens of a quarter to one pixel.
TEST(StrokeReach, ThePaintersThinLinesInkNothingBeyondTheReachTheLookCountsOn) {
  platform_test::Draws r;
  constexpr int kSize = 48;
  double farthest = 0;
  int inked = 0;
  for (int n = 0; n < 1500; ++n) {
    Platform::SegmentShape line;
    line.BorderWidth = 0.25 * (1 + n % 4);
    line.X = 10 + r.Below(28 * 64) / 64.0;
    line.Y = 10 + r.Below(28 * 64) / 64.0;
    const int longest = n % 3 == 0 ? 1 : n % 3 == 1 ? 8 : 20;
    const double length = r.Below(longest * 64) / 64.0, angle = r.Below(3600) * 3.141592653589793 / 1800;
    line.X2 = std::clamp(line.X + length * std::cos(angle), 4.0, kSize - 5.0);
    line.Y2 = std::clamp(line.Y + length * std::sin(angle), 4.0, kSize - 5.0);
    Platform::VectorDrawing d(kSize, kSize);
    d.Append(line);
    Platform::DotCanvas canvas;
    canvas.Width = canvas.Height = kSize;
    canvas.Pixels.assign(kSize * kSize, 0u);
    const std::vector<std::uint32_t> pixels = Platform::DrawOnDotCanvas(d, canvas, Platform::Shortcuts{}).Pixels;
    // Outlines are stroked half a pixel down and right.
    for (int j = 0; j < kSize; ++j) {
      for (int i = 0; i < kSize; ++i) {
        if (pixels[static_cast<std::size_t>(j * kSize + i)] == 0) continue;
        ++inked;
        const double apart = Apart(line.X + 0.5, line.Y + 0.5, line.X2 + 0.5, line.Y2 + 0.5, i, j);
        EXPECT_LE(apart, Platform::kThinStrokeReach)
            << "pen " << line.BorderWidth << " from (" << line.X << ", " << line.Y << ") to (" << line.X2 << ", "
            << line.Y2 << ") at (" << i << ", " << j << ")";
        farthest = std::max(farthest, apart);
      }
    }
  }
  EXPECT_GT(inked, 1500);
  // The pixels looked at are those the painter may ink, not many more.
  EXPECT_GT(farthest, Platform::kThinStrokeReach - 0.5);
}

}  // namespace strokereach_test
