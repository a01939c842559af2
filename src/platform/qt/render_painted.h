#pragma once
// Private to the platform layer's drawing: the shapes of a vector picture
// drawn one by one by the painter, in their colours and opacities, with the
// pen and brush set only when they change from shape to shape.

#include <QColor>
#include <QPainter>

#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Platform::Render {

constexpr double kRadiansToDegrees = 57.29577951308232;

// OpacityToAlpha, the last opacity's alpha kept: the shapes of a run, by
// the hundred thousand, ask for one opacity several times each.
inline int AlphaOf(double percent) {
  thread_local double lastPercent = 100;
  thread_local int lastAlpha = 255;
  if (percent != lastPercent) {  // a NaN is never kept
    lastAlpha = OpacityToAlpha(percent);
    lastPercent = percent;
  }
  return lastAlpha;
}

inline QColor WithOpacity(const Rgb& c, double opacity) {
  return QColor(c.Red, c.Green, c.Blue, AlphaOf(opacity));
}

// The pen and brush last handed to the painter, so that runs of shapes in
// one style (thousands of observation dots) set them only once.
class StyleCache {
 public:
  explicit StyleCache(QPainter& painter) : painter_(painter) {}

  void Brush(const QColor& colour) {
    if (hasBrush_ && brushOn_ && brush_ == colour) return;
    painter_.setBrush(colour);
    brush_ = colour;
    brushOn_ = true;
    hasBrush_ = true;
  }
  void NoBrush() {
    if (hasBrush_ && !brushOn_) return;
    painter_.setBrush(Qt::NoBrush);
    brushOn_ = false;
    hasBrush_ = true;
  }
  void Pen(const QColor& colour, double width) {
    if (hasPen_ && penOn_ && pen_ == colour && penWidth_ == width) return;
    QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter_.setPen(pen);
    pen_ = colour;
    penWidth_ = width;
    penOn_ = true;
    hasPen_ = true;
  }
  void NoPen() {
    if (hasPen_ && !penOn_) return;
    painter_.setPen(Qt::NoPen);
    penOn_ = false;
    hasPen_ = true;
  }
  // After the painter's state was saved and restored around a shape.
  void Forget() { hasBrush_ = hasPen_ = false; }

 private:
  QPainter& painter_;
  QColor brush_, pen_;
  double penWidth_ = 0;
  bool brushOn_ = false, penOn_ = false, hasBrush_ = false, hasPen_ = false;
};

inline bool Fills(const ShapeBase& s) { return AlphaOf(s.FillOpacity) > 0; }

inline bool Outlines(const ShapeBase& s) {
  return s.BorderColour.has_value() && AlphaOf(s.BorderOpacity) > 0 && s.BorderWidth > 0;
}

// Outlines are drawn half a pixel down and right, so that a line of width 1
// at whole-pixel coordinates lights exactly the pixels it names, as on the
// raster surfaces; fills stay where they are.
constexpr double kStrokeShift = 0.5;

void DrawBoxOrEllipse(QPainter& p, StyleCache& style, const ShapeBase& s, double w, double h, bool ellipse);
void DrawSegment(QPainter& p, StyleCache& style, const SegmentShape& s);
void DrawPath(QPainter& p, StyleCache& style, const PathShape& s);
void DrawLabel(QPainter& p, StyleCache& style, const LabelShape& s);
void DrawImageShape(QPainter& p, const ImageShape& s);

}  // namespace Platform::Render
