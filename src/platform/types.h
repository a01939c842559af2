#pragma once
// The basic types every part of the program shares. Integer is 64-bit signed,
// Double an IEEE double, Boolean a truth value and String UTF-8 text.

#include <cstdint>
#include <string>

using Integer = std::int64_t;
using Double = double;
using Boolean = bool;
using String = std::string;

namespace Platform {

// A colour: red, green and blue from 0 to 255 and an opacity (255 opaque).
struct Rgb {
  int Red = 0;
  int Green = 0;
  int Blue = 0;
  int Alpha = 255;

  constexpr Rgb() = default;
  constexpr Rgb(int red, int green, int blue, int alpha = 255)
      : Red(Clamp(red)), Green(Clamp(green)), Blue(Clamp(blue)), Alpha(Clamp(alpha)) {}

  // Hue, saturation and value each from 0 to 1 (a hue of 1 is red again).
  static Rgb FromHsv(double hue, double saturation, double value, int alpha = 255);

  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;

 private:
  static constexpr int Clamp(int c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }
};

struct PixelPoint {
  double X = 0;
  double Y = 0;
};

struct PixelRect {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
};

}  // namespace Platform
