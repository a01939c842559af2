#pragma once
// Private to the platform layer's drawing: runs of thin lines (the many
// short pieces of a curve), handed to the painter a batch at a time in one
// pen, or blended straight into an image the painter draws on plainly.
// Blending by hand takes the repaint of a time plot of a million points
// from about 0.45 s to 0.3 s on one core.

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/qt/render_painted.h"
#include "platform/qt/render_pixels.h"
#include "platform/qt/thinline.h"

namespace Platform::Render {

// Runs of thin segments in one pen (the many short pieces of a curve) are
// handed to the painter in one call. A pen of at most one pixel under a mere
// translation draws each line of such a call on its own, exactly as it draws
// a line passed alone, so the picture is the same; wider pens stroke a call's
// lines as one outline, so they go one at a time. Where several threads draw
// at once (in bands) the lines are handed over as one figure of separate
// pieces (each begun anew), which the pen strokes piece by piece just as
// alike: the engine's work after each line of a call (a look at its threads
// under a lock) would have the threads wait on each other. A line that
// starts where it ends is drawn alone there: as a figure it would be a
// closed one. On an image drawn on plainly, short lines on or near it are
// not handed over at all but blended straight in (ThinLines), in their
// turn.
class SegmentRun {
 public:
  SegmentRun(QPainter& painter, StyleCache& style, bool asFigure, const std::optional<BlendTarget>& direct)
      : painter_(painter), style_(style), asFigure_(asFigure) {
    if (!direct) return;
    const BlendTarget& t = *direct;
    LinePixels pixels;
    pixels.Bits = t.Bits;
    pixels.Stride = t.Stride;
    pixels.Width = t.Width;
    pixels.Height = t.Height;
    pixels.Left = t.Clip.left();
    pixels.Top = t.Clip.top();
    pixels.Right = t.Clip.right();
    pixels.Bottom = t.Clip.bottom();
    pixels_ = pixels;
    dx_ = kStrokeShift + t.Dx;
    dy_ = kStrokeShift + t.Dy;
  }
  ~SegmentRun() { Flush(); }
  SegmentRun(const SegmentRun&) = delete;
  SegmentRun& operator=(const SegmentRun&) = delete;

  static bool Suits(const SegmentShape& s) { return s.BorderWidth <= 1; }

  void Add(const SegmentShape& s) {
    if (!Outlines(s)) return;
    // Compared as plain numbers: a colour object for each of a hundred
    // thousand pieces costs more than the comparison.
    const Rgb& c = *s.BorderColour;
    const QRgb colour = qRgba(c.Red, c.Green, c.Blue, AlphaOf(s.BorderOpacity));
    if (pixels_) {
      const double x1 = s.X + dx_, y1 = s.Y + dy_, x2 = s.X2 + dx_, y2 = s.Y2 + dy_;
      if (ThinLines::Suits(pixels_->Width, pixels_->Height, x1, y1, x2, y2, s.BorderWidth)) {
        Flush();
        if (!hasDirect_ || colour != directColour_) {
          directColour_ = colour;
          directPremultiplied_ = PremultipliedAsPainted(colour);
          hasDirect_ = true;
        }
        lines_.Blend(*pixels_, x1, y1, x2, y2, s.BorderWidth, directPremultiplied_);
        return;
      }
    }
    if (count_ > 0 && (colour != colour_ || s.BorderWidth != width_)) Flush();
    colour_ = colour;
    width_ = s.BorderWidth;
    const QPointF from(s.X + kStrokeShift, s.Y + kStrokeShift), to(s.X2 + kStrokeShift, s.Y2 + kStrokeShift);
    if (!asFigure_) {
      batch_.emplace_back(from, to);
    } else if (from == to) {
      Flush();
      style_.Pen(QColor::fromRgba(colour_), width_);
      painter_.drawLine(from, to);
      return;
    } else {
      figure_.moveTo(from);
      figure_.lineTo(to);
      last_ = QLineF(from, to);
    }
    ++count_;
    // Handed over in batches that stay in the cache.
    if (count_ >= kBatch) Flush();
  }
  void Flush() {
    if (count_ == 0) return;
    style_.Pen(QColor::fromRgba(colour_), width_);
    if (!asFigure_) {
      painter_.drawLines(batch_.data(), static_cast<int>(batch_.size()));
    } else if (count_ == 1) {
      painter_.drawLine(last_);
    } else {
      style_.NoBrush();
      painter_.drawPath(figure_);
    }
    batch_.clear();
    figure_.clear();
    count_ = 0;
  }

 private:
  static constexpr std::size_t kBatch = 4096;

  QPainter& painter_;
  StyleCache& style_;
  bool asFigure_;
  // Where lines are blended straight in, and the shift to its pixels.
  std::optional<LinePixels> pixels_;
  double dx_ = 0, dy_ = 0;
  std::vector<QLineF> batch_;
  QPainterPath figure_;
  QLineF last_;  // the last line of the figure
  std::size_t count_ = 0;
  QRgb colour_ = 0;
  double width_ = 1;
  ThinLines lines_;
  bool hasDirect_ = false;
  QRgb directColour_ = 0, directPremultiplied_ = 0;
};

}  // namespace Platform::Render
