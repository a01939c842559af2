#pragma once
// The dots of one scatterplot-matrix cell of many observations as one
// image, filled discs or symbols (a disc with an opaque outline of its own
// colour). A million discs handed to the painter one by one take seconds; here
// each is stamped into the cell's own image, in turn over the ones before,
// from a mask of how much of each pixel near it a disc covers, worked out
// once for each place within a pixel (to a quarter pixel each way). The
// image is the picture of drawing the discs in turn, but for the shading of
// their edges.
//
// Image pixels count from 0 (column 0 the image's left edge, row 0 its top).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Multivariate {

class CellDots {
 public:
  // An image of width x height pixels of discs of the given radius, each at
  // opacity percent (100: opaque); with an outline of that width (in
  // pixels, centred on the disc's edge), each disc also has that outline,
  // opaque, as a symbol is drawn.
  CellDots(Integer width, Integer height, double radius, double opacity, double outline = 0);

  // A disc centred at (x, y), in image pixels, over the ones added before.
  void Add(double x, double y, const Platform::Rgb& colour);

  // The image, placed with its top left corner at (left, top): pixels no
  // disc reaches are transparent.
  std::unique_ptr<Platform::ImageShape> Image(double left, double top) const;

 private:
  static constexpr int kSteps = 4;    // places within a pixel, each way
  static constexpr int kSamples = 8;  // where a disc's cover of a pixel is sampled, each way
  // A pixel a disc reaches: where it lies from the disc's pixel (also as an
  // offset into the image's pixels) and how opaque the disc makes it.
  struct Reach {
    std::int32_t Offset = 0;
    std::int16_t Dx = 0, Dy = 0;
    float Opacity = 0;
  };
  // Each pixel's red, green and blue, premultiplied by its opacity, and the
  // opacity: blended all four at once.
  using Paint = float __attribute__((vector_size(16)));
  void DiscMasks();
  void SymbolMasks(double outline);
  Integer width_, height_;
  double radius_, alpha_;
  Integer reach_ = 0;  // no disc reaches farther than this many pixels
  // For each place within a pixel (row by row), the pixels a disc there
  // reaches, those it covers wholly (with an opaque disc) first.
  std::vector<std::vector<Reach>> masks_;
  std::vector<std::size_t> whole_;  // how many of each mask's pixels it covers wholly
  std::vector<Paint> paint_;
};

}  // namespace Multivariate
