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
  // Most discs of a crowded cell are passed over here, inline.
  void Add(double x, double y, const Platform::Rgb& colour) {
    // The disc's place in places within a pixel, to the nearest.
    const double qx = x * kSteps + 0.5, qy = y * kSteps + 0.5;
    // Far enough off the image that nothing of the disc shows (also a place
    // that is not a number, and every place when no disc shows at all).
    if (!(qx >= lowest_ && qy >= lowest_ && qx < beyondX_ && qy < beyondY_)) return;
    const Integer ix = Floor(qx), iy = Floor(qy);
    // The pixel (floored, as the shift of a negative number is), and the
    // place within it.
    const Integer px = ix >> kStepBits, py = iy >> kStepBits;
    const auto place = static_cast<unsigned>(((iy & (kSteps - 1)) << kStepBits) | (ix & (kSteps - 1)));
    if (settling_ == Settling::One && colour == settledColour_ && Inside(px, py) &&
        (settledPlaces_[static_cast<std::size_t>(py * width_ + px)] >> place & 1u))
      return;
    Stamp(px, py, place, colour);
  }

  // Every disc blended, even where that changes no pixel: the image the
  // passing over is checked against.
  void BlendEvery() { settling_ = Settling::Never; }

  // The image, placed with its top left corner at (left, top): pixels no
  // disc reaches are transparent.
  std::unique_ptr<Platform::ImageShape> Image(double left, double top) const;

 private:
  static constexpr int kStepBits = 2;
  static constexpr int kSteps = 1 << kStepBits;  // places within a pixel, each way
  static_assert(kSteps * kSteps <= 16, "a pixel's places are the bits of 16");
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
  static Paint Blend(const Paint& p, const Paint& paint, float opacity) { return p * (1 - opacity) + paint * opacity; }
  static bool Same(const Paint& a, const Paint& b) {
    const auto same = a == b;
    return same[0] && same[1] && same[2] && same[3];
  }
  // x rounded down, for x well within the range of Integer.
  static Integer Floor(double x) {
    const auto t = static_cast<Integer>(x);
    return static_cast<double>(t) > x ? t - 1 : t;
  }
  // Whether all of a disc on pixel (px, py) lies within the image.
  bool Inside(Integer px, Integer py) const {
    return px >= reach_ && py >= reach_ && px + reach_ < width_ && py + reach_ < height_;
  }
  // The disc on pixel (px, py) at place within it, blended in.
  void Stamp(Integer px, Integer py, unsigned place, const Platform::Rgb& colour);
  void DiscMasks();
  void SymbolMasks(double outline);
  // Whether a pixel of exactly this paint keeps it under every blend a
  // disc can make.
  bool Keeps(const Paint& paint) const;
  // Whether every pixel the mask reaches from centre is settled (and so
  // keeps the one colour the discs have had).
  bool Settled(const std::vector<Reach>& mask, std::size_t centre) const;
  Integer width_, height_;
  double radius_, alpha_;
  Integer reach_ = 0;  // no disc reaches farther than this many pixels
  // The places (in places within a pixel) from which a disc shows: from
  // lowest_ each way, below beyondX_ and beyondY_.
  double lowest_ = 0, beyondX_ = -1, beyondY_ = -1;
  // For each place within a pixel (row by row), the pixels a disc there
  // reaches, those it covers wholly (with an opaque disc) first.
  std::vector<std::vector<Reach>> masks_;
  std::vector<std::size_t> whole_;  // how many of each mask's pixels it covers wholly
  std::vector<Paint> paint_;
  // While every disc has had the one paint settledPaint_ (and it keeps),
  // settled_ marks the pixels that are exactly that paint.
  enum class Settling { First, One, Never };
  Settling settling_ = Settling::First;
  Platform::Rgb settledColour_;
  Paint settledPaint_{};
  std::vector<std::uint8_t> settled_;
  // For each pixel, the places within it (bit by bit) from which a disc
  // was found to reach only settled pixels.
  std::vector<std::uint16_t> settledPlaces_;
};

}  // namespace Multivariate
