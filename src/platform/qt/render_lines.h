#pragma once
// Private to the platform layer's drawing: runs of thin lines (the many
// short pieces of a curve), handed to the painter a batch at a time in one
// pen. The painter draws them about as fast as blending them by hand did
// (a time plot's repaint of a million points: 0.26 against 0.24 s on one
// core), once the look for shapes that leave no trace knows how far its
// lines reach.

#include <QLineF>
#include <QPainter>
#include <QPainterPath>

#include <cstddef>
#include <vector>

#include "platform/qt/render_painted.h"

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
// closed one.
class SegmentRun {
 public:
  SegmentRun(QPainter& painter, StyleCache& style, bool asFigure)
      : painter_(painter), style_(style), asFigure_(asFigure) {}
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
  std::vector<QLineF> batch_;
  QPainterPath figure_;
  QLineF last_;  // the last line of the figure
  std::size_t count_ = 0;
  QRgb colour_ = 0;
  double width_ = 1;
};

}  // namespace Platform::Render
