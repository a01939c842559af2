// Thin lines blended straight into an image: each pixel at the area of it
// that the line's rectangle (as wide as the pen, reaching half of it beyond
// each end) covers, worked out here by cutting the rectangle to the pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/qt/thinline.h"

namespace thinline_test {

using Platform::LinePixels;
using Platform::ThinLines;

struct Point {
  double X, Y;
};

// The part of a convex polygon on the side of x·a + y·b <= c.
std::vector<Point> Cut(const std::vector<Point>& in, double a, double b, double c) {
  std::vector<Point> out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const Point p = in[i], q = in[(i + 1) % in.size()];
    const double fp = a * p.X + b * p.Y - c, fq = a * q.X + b * q.Y - c;
    if (fp <= 0) out.push_back(p);
    if ((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) {
      const double t = fp / (fp - fq);
      out.push_back({p.X + t * (q.X - p.X), p.Y + t * (q.Y - p.Y)});
    }
  }
  return out;
}

double Area(const std::vector<Point>& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point a = p[i], b = p[(i + 1) % p.size()];
    twice += a.X * b.Y - b.X * a.Y;
  }
  return std::abs(twice) / 2;
}

// The area of pixel (i, j) that the line's rectangle covers.
double Covered(double x1, double y1, double x2, double y2, double w, int i, int j) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  const double ux = length > 0 ? (x2 - x1) / length : 1, uy = length > 0 ? (y2 - y1) / length : 0;
  const double h = w / 2;
  std::vector<Point> rectangle = {{x1 - ux * h - uy * h, y1 - uy * h + ux * h},
                                  {x2 + ux * h - uy * h, y2 + uy * h + ux * h},
                                  {x2 + ux * h + uy * h, y2 + uy * h - ux * h},
                                  {x1 - ux * h + uy * h, y1 - uy * h - ux * h}};
  rectangle = Cut(rectangle, -1, 0, -i);
  rectangle = Cut(rectangle, 1, 0, i + 1);
  rectangle = Cut(rectangle, 0, -1, -j);
  rectangle = Cut(rectangle, 0, 1, j + 1);
  return rectangle.size() < 3 ? 0 : Area(rectangle);
}

constexpr int kSize = 24;

// White pixels with the line drawn on them in opaque black, inside the clip.
std::vector<std::uint32_t> Drawn(double x1, double y1, double x2, double y2, double w, int left = 0, int top = 0,
                                 int right = kSize - 1, int bottom = kSize - 1) {
  std::vector<std::uint32_t> pixels(kSize * kSize, 0xffffffffu);
  LinePixels target;
  target.Bits = reinterpret_cast<std::uint8_t*>(pixels.data());
  target.Stride = kSize * 4;
  target.Width = target.Height = kSize;
  target.Left = left;
  target.Top = top;
  target.Right = right;
  target.Bottom = bottom;
  ThinLines lines;
  lines.Blend(target, x1, y1, x2, y2, w, 0xff000000u);
  return pixels;
}

struct LineCase {
  const char* What;
  double X1, Y1, X2, Y2, W;
};

const LineCase kLines[] = {
    {"level on whole pixels", 3.5, 5.5, 15.5, 5.5, 1},
    {"level between pixels", 3.2, 7.3, 12.7, 7.3, 1},
    {"upright", 10.5, 2.25, 10.5, 15.75, 1},
    {"across at 45 degrees", 2.5, 2.5, 18.5, 18.5, 1},
    {"shallow", 1.3, 4.6, 20.1, 9.2, 1},
    {"steep", 5.1, 1.2, 7.3, 8.8, 1},
    {"a fifth of a pixel long", 8.4, 8.7, 8.45, 8.9, 1},
    {"starting where it ends", 12.3, 12.6, 12.3, 12.6, 1},
    {"half a pixel wide", 4.2, 16.1, 11.9, 19.4, 0.5},
    {"over the image's edge", -2.5, 3.3, 3.7, -1.4, 1},
};

// Each pixel is white less its covered area (in 255ths, to within the
// rounding of the area's last bit).
TEST(ThinLines, EachPixelIsWhiteLessTheAreaTheLineCoversOfIt) {
  for (const LineCase& c : kLines) {
    const std::vector<std::uint32_t> pixels = Drawn(c.X1, c.Y1, c.X2, c.Y2, c.W);
    double inked = 0;
    for (int j = 0; j < kSize; ++j) {
      for (int i = 0; i < kSize; ++i) {
        const double area = Covered(c.X1, c.Y1, c.X2, c.Y2, c.W, i, j);
        const int expected = 255 - static_cast<int>(std::lround(area * 255));
        const std::uint32_t p = pixels[static_cast<std::size_t>(j * kSize + i)];
        const int red = static_cast<int>((p >> 16) & 0xff);
        EXPECT_NEAR(red, expected, 1) << c.What << " at (" << i << ", " << j << "), area " << area;
        EXPECT_EQ(p >> 24, 0xffu) << c.What;
        EXPECT_EQ(red, static_cast<int>(p & 0xff)) << c.What << ": grey";
        inked += 255 - red;
      }
    }
    EXPECT_GT(inked, 0) << c.What;
  }
}

// A line of one pixel on whole pixels lights exactly the pixels it names,
// ends included, in the pen's own colour.
TEST(ThinLines, ALineOnWholePixelsLightsExactlyItsPixels) {
  const std::vector<std::uint32_t> pixels = Drawn(3.5, 5.5, 15.5, 5.5, 1);
  for (int j = 0; j < kSize; ++j) {
    for (int i = 0; i < kSize; ++i) {
      const bool on = j == 5 && i >= 3 && i <= 15;
      EXPECT_EQ(pixels[static_cast<std::size_t>(j * kSize + i)], on ? 0xff000000u : 0xffffffffu) << i << ", " << j;
    }
  }
}

// Inside a clip a line draws the pixels it draws without one, and nothing
// outside it: bands of one image drawn apart make one picture.
TEST(ThinLines, AClipChangesNoPixelInsideIt) {
  const int left = 4, top = 6, right = 17, bottom = 13;
  for (const LineCase& c : kLines) {
    const std::vector<std::uint32_t> whole = Drawn(c.X1, c.Y1, c.X2, c.Y2, c.W);
    const std::vector<std::uint32_t> clipped = Drawn(c.X1, c.Y1, c.X2, c.Y2, c.W, left, top, right, bottom);
    for (int j = 0; j < kSize; ++j) {
      for (int i = 0; i < kSize; ++i) {
        const bool inside = i >= left && i <= right && j >= top && j <= bottom;
        const std::size_t at = static_cast<std::size_t>(j * kSize + i);
        EXPECT_EQ(clipped[at], inside ? whole[at] : 0xffffffffu) << c.What << " at (" << i << ", " << j << ")";
      }
    }
  }
}

}  // namespace
