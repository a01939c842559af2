#pragma once
// Private to the platform layer (no Qt types): one premultiplied 32-bit
// colour blended source over a pixel at a coverage, with the integer
// arithmetic and rounding of the framework's raster blends, so that what
// the program blends itself looks exactly as what the painter blends.

#include <cstdint>

namespace Platform::PixelBlend {

inline constexpr std::uint64_t kLanes = 0x00ff00ff00ff00ffULL;

// A premultiplied pixel's four channels, 16 bits apart.
inline std::uint64_t Spread(std::uint32_t c) {
  return (static_cast<std::uint64_t>(c) | (static_cast<std::uint64_t>(c) << 24)) & kLanes;
}

// Each channel times a / 255, rounded as the painter rounds (four at once).
inline std::uint32_t Scaled(std::uint64_t lanes, std::uint64_t a) {
  std::uint64_t t = lanes * a;
  t = (t + ((t >> 8) & kLanes) + 0x0080008000800080ULL) >> 8;
  t &= kLanes;
  return static_cast<std::uint32_t>(t | (t >> 24));
}

// The colour (its lanes spread) at coverage a over the pixel:
// s + d·(255 − αs)/255, with the painter's two shortcuts (an opaque source
// replaces, a clear one leaves the pixel).
// The colour already scaled to its coverage, s, over the pixel.
inline void OverScaled(std::uint32_t& pixel, std::uint32_t s) {
  if (s >= 0xff000000u) {
    pixel = s;
  } else if (s != 0) {
    pixel = s + Scaled(Spread(pixel), 255 - (s >> 24));
  }
}
inline void Over(std::uint32_t& pixel, std::uint64_t lanes, unsigned a) { OverScaled(pixel, Scaled(lanes, a)); }

}  // namespace Platform::PixelBlend
