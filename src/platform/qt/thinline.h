#pragma once
// Private to the platform layer and its tests (no Qt types): thin lines (a
// pen of at most one pixel with square ends) blended straight into
// premultiplied 32-bit pixels, each pixel at the area of it that the line's
// rectangle covers. A plot's million pieces of a curve cost the painter's
// stroker several times this, for a picture that looks the same.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// Pixels to draw on: the whole image's size, and a clip rectangle within
// it (both edges included). Pixel (i, j) is the square from (i, j) to
// (i + 1, j + 1).
struct LinePixels {
  std::uint8_t* Bits = nullptr;
  std::ptrdiff_t Stride = 0;
  int Width = 0, Height = 0;
  int Left = 0, Top = 0, Right = -1, Bottom = -1;
};

class ThinLines {
 public:
  // Whether the line from (x1, y1) to (x2, y2) of pen width w, in the
  // image's pixels, is drawn here: a short line (a few pixels), a width
  // above 0 and at most 1, the ends within a few pixels of an image of this
  // size. It depends on the line
  // and the image's size alone, never on a clip, so that bands of one image
  // drawn apart draw every line alike.
  static bool Suits(int width, int height, double x1, double y1, double x2, double y2, double w);

  // The line's rectangle (w across, reaching w/2 beyond each end; a line
  // that starts where it ends is a square of side w) blended source over
  // the pixels inside the clip, in a premultiplied colour: each pixel at its
  // covered area, rounded to 255ths. A pixel's value depends only on the
  // line and the pixel, not on the clip.
  void Blend(const LinePixels& target, double x1, double y1, double x2, double y2, double w,
             std::uint32_t premultiplied);

 private:
  // The sums of covered area of a long row, a cell a pixel.
  std::vector<double> many_;
};

}  // namespace Platform
