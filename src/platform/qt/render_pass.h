#pragma once
// Private to the platform layer's drawing: one pass of a vector picture over
// a painter, the program's own shortcuts around the painter's work that it
// may take, and the rows of a band it may keep to.

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"

namespace Platform::Render {


// The rows of the image one band of a drawing is drawn on, from Top to
// Bottom (both included), in the picture's coordinates: a shape none of
// whose pixels can fall on them is left out of the band.
struct RowBand {
  double Top = 0, Bottom = 0;

  // Whether the shape may draw on the band's rows: outlines lie half a
  // pixel down, square caps and antialiasing reach a little beyond the
  // shape, so two pixels and the outline's width more are allowed. Turned
  // shapes, figures, labels and images (a few in a picture) are drawn in
  // every band.
  bool Touches(const ShapeBase& s) const {
    if (s.Rotation != 0 || s.Scale != 1) return true;
    double low = 0, high = 0;
    switch (s.Kind()) {
      case ShapeKind::Segment: {
        const auto& line = *s.As<SegmentShape>();
        low = std::min(line.Y, line.Y2);
        high = std::max(line.Y, line.Y2);
        break;
      }
      case ShapeKind::Ellipse: {
        const double half = s.As<EllipseShape>()->Height / 2;
        low = s.Y - half;
        high = s.Y + half;
        break;
      }
      case ShapeKind::Box: {
        const double half = s.As<BoxShape>()->Height / 2;
        low = s.Y - half;
        high = s.Y + half;
        break;
      }
      default: return true;
    }
    return TouchesRows(low, high, s.BorderWidth);
  }
  // The same for an upright shape from rows low to high, outlined
  // borderWidth wide; with no branch, for a run of dots in any order.
  bool TouchesRows(double low, double high, double borderWidth) const {
    const double reach = 2 + std::abs(borderWidth);
    return (high + reach >= Top) & (low - reach <= Bottom + 1);
  }
};

// The pieces of a drawing (shapes of their own and runs, in their order),
// from the one numbered From (0 the first) to before the one numbered To.
struct PieceRange {
  std::size_t From = 0, To = static_cast<std::size_t>(-1);
};

struct CoveredAhead;

// Draws every shape of the picture (with a band, only those that may reach
// its rows; with a range, only its pieces) with its (0, 0) at (x, y) of the
// painter, whose state is restored afterwards. Returns how many dots were
// blended straight into the painter's image. With `ahead`, the covered wide
// lines of the pieces are those found beforehand for this painter.
std::size_t DrawShapes(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways,
                       const RowBand* band = nullptr, PieceRange range = {}, const CoveredAhead* ahead = nullptr);

}  // namespace Platform::Render
