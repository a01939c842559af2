#pragma once
// A small, fixed sequence of pseudo-random draws for the drawing tests'
// pictures and grounds: the same on every machine and run.
#include <cstdint>
#include <vector>

#include "platform/qt/dotblend.h"

namespace platform_test {

struct Draws {
  std::uint32_t state = 12345;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  // A multiple of a quarter from 0 up to n.
  double Quarter(int n) { return Below(n * 4) / 4.0; }
};

// Premultiplied pixels of every kind: clear, opaque, and translucent.
inline std::vector<std::uint32_t> Ground(int width, int height) {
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

// A canvas of Ground's pixels, drawn on at (x, y).
inline Platform::DotCanvas GroundCanvas(int width, int height, bool opaque = false, double x = 0, double y = 0) {
  Platform::DotCanvas canvas;
  canvas.Width = width;
  canvas.Height = height;
  canvas.Opaque = opaque;
  canvas.Pixels = Ground(width, height);
  canvas.X = x;
  canvas.Y = y;
  return canvas;
}

}  // namespace platform_test
