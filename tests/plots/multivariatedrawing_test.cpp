// The images that stand in for many shapes in the Multivariate Plots
// window: a matrix cell's dots gathered by place and colour, and the density
// of parallel-coordinate lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pictures.h"
#include "platform/surface.h"
#include "platform/vectorpicture.h"
#include "plots/multivariatedensity.h"
#include "plots/multivariatedots.h"

namespace multivariatedrawing_test {

using Platform::Rgb;

const Rgb kColours[] = {{200, 30, 30}, {20, 120, 220}, {40, 160, 60}};

// A drawing over white as the window's canvas shows it.
Platform::RasterImage Rendered(const Platform::VectorDrawing& drawing) {
  Platform::RasterImage image(drawing.Width(), drawing.Height());
  Platform::Surface g = image.OpenSurface();
  g.SetColour({255, 255, 255});
  g.Clear();
  g.DrawVector(drawing, 0, 0);
  return image;
}

struct Difference {
  double Mean = 0;            // per channel, over every pixel
  double Wrong = 0;           // the share of pixels of another colour altogether
  double Ink = 0, InkOf = 0;  // how much darker than white in all
};

Difference Compare(const Platform::RasterImage& a, const Platform::RasterImage& b) {
  Difference d;
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x) {
      const Rgb p = a.PixelAt(x, y), q = b.PixelAt(x, y);
      d.Mean += std::abs(p.Red - q.Red) + std::abs(p.Green - q.Green) + std::abs(p.Blue - q.Blue);
      d.Wrong += std::max({std::abs(p.Red - q.Red), std::abs(p.Green - q.Green), std::abs(p.Blue - q.Blue)}) > 100 ? 1 : 0;
      d.Ink += 3 * 255 - p.Red - p.Green - p.Blue;
      d.InkOf += 3 * 255 - q.Red - q.Green - q.Blue;
    }
  d.Mean /= 3.0 * static_cast<double>(a.Width() * a.Height());
  d.Wrong /= static_cast<double>(a.Width() * a.Height());
  return d;
}

// Dots gathered into one image look as the same discs drawn one by one over
// one another: a few apart, or thousands crowded into a small cell, opaque
// or translucent, of one colour or several, anywhere or on quarter pixels,
// filled or as symbols with an outline.
// Only the shading of the discs' edges may differ a little; no pixel takes
// another colour.
TEST(CellDots, DotsLookAsTheirDiscsDrawnInTurn) {
  struct Case {
    Integer Dots;
    double Radius, Opacity;
    int Colours;
    bool OnQuarterPixels;
    double Outline = 0;  // the symbols' opaque outline, pixels wide
  };
  const Case cases[] = {
      {40, 3, 100, 1, false},     {40, 3, 100, 3, true},     {300, 2, 80, 3, false},     {6000, 3, 100, 1, false},
      {6000, 3, 100, 3, false},   {6000, 2, 100, 3, true},   {6000, 6, 100, 3, false},   {6000, 3, 80, 1, false},
      {6000, 3, 80, 3, false},    {6000, 1, 80, 2, true},    {40, 3, 80, 1, false, 1},   {300, 2, 80, 3, true, 1},
      {6000, 3, 80, 3, false, 1}, {6000, 1, 80, 2, true, 1}, {6000, 6, 80, 3, false, 1},
  };
  for (const Case& c : cases) {
    constexpr Integer kWidth = 70, kHeight = 50;
    Multivariate::CellDots dots(kWidth, kHeight, c.Radius, c.Opacity, c.Outline);
    Platform::VectorDrawing oneByOne(kWidth, kHeight), gathered(kWidth, kHeight);
    std::uint32_t seed = 12345;
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (Integer k = 0; k < c.Dots; ++k) {
      // Crowded towards the middle, with some dots off the image.
      double x = -8 + (kWidth + 16) * (next() + next()) / 2, y = -8 + (kHeight + 16) * (next() + next()) / 2;
      if (c.OnQuarterPixels) x = std::round(4 * x) / 4, y = std::round(4 * y) / 4;
      const Rgb colour = kColours[static_cast<std::size_t>(k % c.Colours)];
      dots.Add(x, y, colour);
      auto disc = std::make_unique<Platform::EllipseShape>();
      disc->X = x;
      disc->Y = y;
      disc->Width = disc->Height = 2 * c.Radius;
      disc->FillColour = colour;
      disc->FillOpacity = c.Opacity;
      if (c.Outline > 0) {
        disc->BorderColour = colour;
        disc->BorderOpacity = 100;
        disc->BorderWidth = c.Outline;
      }
      oneByOne.Append(std::move(disc));
    }
    gathered.Append(dots.Image(0, 0));
    const Difference d = Compare(Rendered(gathered), Rendered(oneByOne));
    const String label = std::to_string(c.Dots) + " of " + std::to_string(c.Radius) + " at " + std::to_string(c.Opacity) +
                         " outlined " + std::to_string(c.Outline);
    EXPECT_LE(d.Mean, 2.5) << label;
    EXPECT_EQ(d.Wrong, 0) << label;
    EXPECT_NEAR(d.Ink, d.InkOf, 0.02 * d.InkOf) << label;
  }
}

// The image stands where it is placed; a cell without dots, or with dots of
// no size, is all transparent.
TEST(CellDots, PlacedImagesAndEmptyOnes) {
  Multivariate::CellDots dots(20, 10, 2, 100);
  dots.Add(5, 5, kColours[0]);
  const auto image = dots.Image(100, 40);
  EXPECT_EQ(image->Columns, 20);
  EXPECT_EQ(image->Rows, 10);
  EXPECT_EQ(image->X, 110);
  EXPECT_EQ(image->Y, 45);
  EXPECT_EQ(image->Pixels[5 * 20 + 5], kColours[0]);
  EXPECT_EQ(image->Pixels[0].Alpha, 0);
  Multivariate::CellDots none(20, 10, 2, 100), small(20, 10, 0, 100);
  small.Add(5, 5, kColours[0]);
  for (Multivariate::CellDots* empty : {&none, &small}) {
    const auto blank = empty->Image(0, 0);
    ASSERT_EQ(blank->Pixels.size(), 200u);
    EXPECT_TRUE(std::all_of(blank->Pixels.begin(), blank->Pixels.end(), [](const Rgb& p) { return p.Alpha == 0; }));
  }
}

// A disc is passed over where earlier ones of its colour have made every
// pixel it reaches exactly that colour; the image comes out as blending
// every disc makes it, to the bit: crowded discs of one colour, opaque,
// translucent or outlined; of a colour a translucent blend moves by a
// rounding; of one colour for a long while before others come.
TEST(CellDots, DiscsPassedOverLeaveTheImageOfEveryDiscBlended) {
  const Rgb black{0, 0, 0}, shifting{1, 7, 13};
  struct Case {
    double Radius, Opacity, Outline;
    std::vector<Rgb> Colours;  // the first alone, then all in turn
    Integer OthersFrom;        // from this disc on
    Integer Dots = 30000;
  };
  const Case cases[] = {
      {3, 80, 0, {black}, 0},
      {3, 100, 0, {kColours[0]}, 0},
      {2, 80, 1, {black}, 0},
      {3, 80, 0, {shifting}, 0},
      {3, 80, 0, {black, kColours[1], kColours[2]}, 20000},
      {3, 80, 0, {black, kColours[1]}, 60000, 61000},
      {1, 80, 1, {kColours[1], kColours[0]}, 25000},
  };
  for (const Case& c : cases) {
    constexpr Integer kWidth = 40, kHeight = 30;
    Multivariate::CellDots passing(kWidth, kHeight, c.Radius, c.Opacity, c.Outline),
        every(kWidth, kHeight, c.Radius, c.Opacity, c.Outline);
    every.BlendEvery();
    std::uint32_t seed = 777;
    auto next = [&] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    for (Integer k = 0; k < c.Dots; ++k) {
      // Crowded in the middle, a few over the edges and off the image.
      const double x = -6 + (kWidth + 12) * (next() + next() + next()) / 3;
      const double y = -6 + (kHeight + 12) * (next() + next() + next()) / 3;
      const auto others = static_cast<std::size_t>(k < c.OthersFrom || c.OthersFrom == 0 ? 0 : k);
      const Rgb& colour = c.Colours[others % c.Colours.size()];
      passing.Add(x, y, colour);
      every.Add(x, y, colour);
    }
    const auto passed = passing.Image(0, 0), blended = every.Image(0, 0);
    ASSERT_EQ(passed->Pixels.size(), blended->Pixels.size());
    Integer differing = 0;
    for (std::size_t p = 0; p < passed->Pixels.size(); ++p) differing += passed->Pixels[p] == blended->Pixels[p] ? 0 : 1;
    EXPECT_EQ(differing, 0) << c.Radius << " at " << c.Opacity << " outlined " << c.Outline << ", colours "
                            << c.Colours.size();
  }
}

// Each pixel of the density shows the mean colour of the lines through it,
// the densest at the given opacity and the others by the logarithm of their
// count; pixels no line passes are transparent.
TEST(ParallelDensity, MeanColourAndLogarithmicOpacity) {
  struct Lines {
    double From, To;
    Rgb Colour;
    int Count;
  };
  struct Probe {
    Integer Row, Column;
    Rgb Expected;
  };
  struct Case {
    std::vector<Lines> Drawn;
    std::vector<Probe> Probes;
  };
  // Axes on rows 0 and 100 of a 100 x 101 image: a line from column a to b
  // passes column a + (b - a) r / 100 on row r.
  const Rgb red{255, 0, 0}, blue{0, 0, 255};
  const double densest = std::round(2.55 * 70);
  const Case cases[] = {
      {{{10, 10, red, 1000}, {50, 90, blue, 1}},
       {{50, 10, Rgb(255, 0, 0, static_cast<int>(densest))},
        {50, 70, Rgb(0, 0, 255, static_cast<int>(std::round(2.55 * 70 * std::log(2) / std::log(1001))))},
        {50, 30, Rgb(0, 0, 0, 0)},
        {0, 50, Rgb(0, 0, 255, static_cast<int>(std::round(2.55 * 70 * std::log(2) / std::log(1001))))}}},
      // Lines of two colours along one path: their mean colour.
      {{{20, 80, red, 3}, {20, 80, blue, 1}}, {{50, 50, Rgb(191, 0, 64, static_cast<int>(densest))}}},
      // Columns past the edges fall on the edge columns.
      {{{-5, -5, red, 2}, {150, 150, blue, 2}},
       {{30, 0, Rgb(255, 0, 0, static_cast<int>(densest))}, {30, 99, Rgb(0, 0, 255, static_cast<int>(densest))}}},
  };
  for (const Case& c : cases) {
    Multivariate::ParallelDensity density(100, 101, {0, 100});
    for (const Lines& l : c.Drawn)
      for (int k = 0; k < l.Count; ++k) density.Add({l.From, l.To}, l.Colour);
    const auto image = density.Image(70);
    for (const Probe& p : c.Probes)
      EXPECT_EQ(image(p.Row + 1, p.Column + 1), p.Expected) << p.Row << ", " << p.Column;
  }
}

}  // namespace
