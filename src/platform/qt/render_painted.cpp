// The shapes of a vector picture as the painter draws them, one at a time:
// boxes, ellipses, lines, figures, texts and images.
#include "platform/qt/render_painted.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPen>

#include <cstddef>

#include "platform/qt/render_vector.h"

namespace Platform::Render {

// X and Y are the centre: X = 10 with w = 4 spans 8 to 12. The fill goes first, so the inner half
// of the outline lies over it.
void DrawBoxOrEllipse(QPainter& p, StyleCache& style, const ShapeBase& s, double w, double h,
                      bool ellipse) {
  QRectF box(s.X - w / 2, s.Y - h / 2, w, h);
  if (Fills(s)) {
    style.NoPen();
    style.Brush(WithOpacity(s.FillColour, s.FillOpacity));
    if (ellipse) p.drawEllipse(box); else p.drawRect(box);
  }
  if (Outlines(s)) {
    style.NoBrush();
    style.Pen(WithOpacity(*s.BorderColour, s.BorderOpacity), s.BorderWidth);
    QRectF shifted = box.translated(kStrokeShift, kStrokeShift);
    if (ellipse) p.drawEllipse(shifted); else p.drawRect(shifted);
  }
}

void DrawSegment(QPainter& p, StyleCache& style, const SegmentShape& s) {
  if (!Outlines(s)) return;
  style.Pen(WithOpacity(*s.BorderColour, s.BorderOpacity), s.BorderWidth);
  p.drawLine(QPointF(s.X + kStrokeShift, s.Y + kStrokeShift),
             QPointF(s.X2 + kStrokeShift, s.Y2 + kStrokeShift));
}

void DrawPath(QPainter& p, StyleCache& style, const PathShape& s) {
  if (s.Pieces.empty()) return;
  QPainterPath path;
  bool first = true;
  float lastX = 0, lastY = 0;
  for (const PathShape::Piece& piece : s.Pieces) {
    // A piece that starts exactly where the last one ended continues the same figure, so
    // (0,0)-(4,0) and (4,0)-(4,3) get a joined corner; any gap begins a new figure.
    if (first || piece.X1 != lastX || piece.Y1 != lastY) path.moveTo(piece.X1, piece.Y1);
    path.lineTo(piece.X2, piece.Y2);
    lastX = piece.X2;
    lastY = piece.Y2;
    first = false;
  }
  // Filling closes each open figure implicitly, while the outline below gets no closing edge.
  if (Fills(s)) {
    style.NoPen();
    style.Brush(WithOpacity(s.FillColour, s.FillOpacity));
    p.drawPath(path);
  }
  if (Outlines(s)) {
    style.NoBrush();
    style.Pen(WithOpacity(*s.BorderColour, s.BorderOpacity), s.BorderWidth);
    p.drawPath(path.translated(kStrokeShift, kStrokeShift));
  }
}

// The text is centred on X by its measured advance, with its baseline at Y.
void DrawLabel(QPainter& p, StyleCache& style, const LabelShape& s) {
  if (s.Text.empty() || !Fills(s)) return;
  QFont font = ShapeFont(s.FontName, s.TextSize);
  const QString text = OneLine(s.Text);
  double width = QFontMetricsF(font).horizontalAdvance(text);
  p.setFont(font);
  style.NoBrush();
  // The painter draws text with the pen, so the fill colour goes there.
  style.Pen(WithOpacity(s.FillColour, s.FillOpacity), 1);
  p.drawText(QPointF(s.X - width / 2, s.Y), text);
}

void DrawImageShape(QPainter& p, const ImageShape& s) {
  // The upper bounds also keep the casts to int below in range.
  if (s.Columns <= 0 || s.Rows <= 0 || !Fills(s) || s.Columns > 32767 || s.Rows > 32767) return;
  QImage image(static_cast<int>(s.Columns), static_cast<int>(s.Rows), QImage::Format_ARGB32);
  if (image.isNull()) return;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Pixels holds the rows one after another: with 3 columns, x = 1 in row 2 is entry 7. The
      // alpha stays unpremultiplied, as Format_ARGB32 expects.
      const Rgb& c = s.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Columns) + static_cast<std::size_t>(x)];
      line[x] = qRgba(c.Red, c.Green, c.Blue, c.Alpha);
    }
  }
  // Keeps the opacity and hint from later shapes; the caller has its StyleCache forget afterwards.
  p.save();
  p.setOpacity(AlphaOf(s.FillOpacity) / 255.0);
  // Without smoothing, enlarged pixels stay sharp-edged blocks.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRectF(s.X - s.Width / 2, s.Y - s.Height / 2, s.Width, s.Height), image);
  p.restore();
}

}  // namespace Platform::Render
