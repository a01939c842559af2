#pragma once
// The shapes of one kind that a plot recorded, in drawing order, the lines
// it drew over its points, and the box a text shape covers on the canvas.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "platform/textmetrics.h"
#include "platform/vectorpicture.h"
#include "plot/plotclass.h"

// A picture's size and a digest of every pixel, which two pictures share
// when they are the same to the pixel.
inline std::string PictureDigest(const Platform::RasterImage& picture) {
  std::uint64_t digest = 1469598103934665603ull;
  for (Integer y = 0; y < picture.Height(); ++y)
    for (Integer x = 0; x < picture.Width(); ++x) {
      const Platform::Rgb p = picture.PixelAt(x, y);
      for (const int part : {p.Red, p.Green, p.Blue})
        digest = (digest ^ static_cast<std::uint64_t>(part)) * 1099511628211ull;
    }
  return std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) + " " + std::to_string(digest);
}

template <class T>
std::vector<const T*> ShapesOfKind(const PlotClass& plot) {
  std::vector<const T*> out;
  for (const auto& s : *plot.Vectors) {
    if (const T* t = s->template As<T>()) out.push_back(t);
  }
  return out;
}

// What a plot drew over its points: the colour of the last point (a disc
// the filter takes) and every line drawn after it that the filter takes.
struct LinesOverPoints {
  bool PointsDrawn = false;
  Platform::Rgb PointColour;
  std::vector<const Platform::SegmentShape*> Lines;
  // Lines the filter takes that were drawn before the last point.
  std::size_t LinesUnder = 0;
};

template <class IsPoint, class IsLine>
LinesOverPoints LinesDrawnOverPoints(const PlotClass& plot, IsPoint isPoint, IsLine isLine) {
  LinesOverPoints out;
  for (const auto& shape : *plot.Vectors) {
    if (const auto* dot = shape->template As<Platform::EllipseShape>(); dot && isPoint(*dot)) {
      out.PointsDrawn = true;
      out.PointColour = dot->FillColour;
      out.LinesUnder += out.Lines.size();
      out.Lines.clear();
    } else if (const auto* line = shape->template As<Platform::SegmentShape>(); line && isLine(*line)) {
      out.Lines.push_back(line);
    }
  }
  return out;
}

// An unturned text's box, measured in the text's own font and size: its
// width centred on the shape's X, from its ascent above the baseline Y down
// to the end of its line.
struct TextBounds {
  double Left, Top, Right, Bottom;
  bool Overlaps(const TextBounds& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
};

inline TextBounds BoundsOf(const Platform::LabelShape& l) {
  const double half = Platform::StringWidth(l.Text, l.FontName, l.TextSize) / 2;
  const double ascent = Platform::TextAscent(l.FontName, l.TextSize);
  const double top = l.Y - ascent;
  return {l.X - half, top, l.X + half, top + Platform::TextHeight(l.FontName, l.TextSize)};
}
