#pragma once
// The shapes of one kind that a plot recorded, in drawing order, and the
// box a text shape covers on the canvas.

#include <vector>

#include "platform/textmetrics.h"
#include "plot/plotclass.h"

template <class T>
std::vector<const T*> ShapesOfKind(const PlotClass& plot) {
  std::vector<const T*> out;
  for (const auto& s : *plot.Vectors) {
    if (const T* t = s->template As<T>()) out.push_back(t);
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
