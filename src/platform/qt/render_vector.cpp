// The painter's entry points for vector pictures: a drawing drawn on any
// painter (in bands, on a thread of the pool, or right here), on an image,
// and on the chosen pixels or in the window a test gives it; and one pass of
// a drawing, each kind of run of shapes to its own way of being drawn.
#include "platform/qt/render_vector.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/qt/dotblend.h"
#include "platform/qt/render_bands.h"
#include "platform/qt/render_coveredlines.h"
#include "platform/qt/render_dots.h"
#include "platform/qt/render_hidden.h"
#include "platform/qt/render_lines.h"
#include "platform/qt/render_painted.h"
#include "platform/qt/render_pass.h"
#include "platform/qt/render_pixels.h"
#include "platform/qt/render_widelines.h"

namespace Platform {

using namespace Render;

namespace {

std::atomic<std::size_t> directlyBlendedDots{0};
std::atomic<std::size_t> leftOutShapes{0};

}  // namespace

namespace Render {

namespace {

// One pass of a drawing over a painter: what every kind of run of shapes
// draws with, and a function for each kind.
class OnePass {
 public:
  OnePass(QPainter& painter, Shortcuts ways, const RowBand* band)
      : painter_(painter),
        ways_(ways),
        band_(band),
        style_(painter),
        raster_(painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster &&
                painter.worldTransform().type() <= QTransform::TxTranslate),
        cropped_(raster_ && painter.worldTransform().dx() == std::floor(painter.worldTransform().dx()) &&
                 painter.worldTransform().dy() == std::floor(painter.worldTransform().dy())),
        direct_(cropped_ && (ways.DirectDots || ways.LeaveOutHidden || ways.OwnWideLines) ? BlendTargetOf(painter)
                                                                                               : std::nullopt),
        sprites_(direct_, cropped_, ways.DirectDots),
        segments_(painter, style_, band != nullptr) {}

  // Whether the shape may reach the band's rows (every shape, with no band).
  bool Keeps(const ShapeBase& s) const { return band_ == nullptr || band_->Touches(s); }

  // The runs at the drawing's end gone through for shapes that leave no
  // trace, where that is worth it; returns how many were found.
  std::size_t LookBack(const std::vector<Part>& parts, std::size_t shapes, const CoveredAhead* ahead) {
    std::size_t leftOut = 0;
    if (ways_.LeaveOutHidden && raster_ && direct_ && shapes >= kShapesWorthLookingBack) {
      lookedBack_ = HiddenShapes(parts, *direct_, sprites_, band_, leftOut);
    }
    if (ways_.LeaveOutHidden && raster_ && direct_ && band_ == nullptr) {
      if (ahead != nullptr) {
        covered_ = ahead->Lines;
        leftOut += ahead->Count;
      } else {
        covered_ = CoveredWideLines(painter_, parts, *direct_, leftOut, ways_.OwnWideLines);
      }
    }
    return leftOut;
  }
  // The flags of the part's wide lines that leave no trace, if it was gone
  // through for them.
  const std::vector<char>* Covered(std::size_t part) const { return covered_.Of(part); }
  // What going back found of the part, if it got this far.
  const LookedBack* Looked(std::size_t part) const {
    return part < lookedBack_.Pieces.size() ? &lookedBack_.Pieces[part] : nullptr;
  }

  // A shape of its own (or of a run the painter draws shape by shape).
  void Shape(const ShapeBase& s) {
    if (!s.IsFinite()) return;
    const bool turned = s.Rotation != 0 || s.Scale != 1;
    if (raster_ && !turned && s.Kind() == ShapeKind::Segment && SegmentRun::Suits(*s.As<SegmentShape>())) {
      segments_.Add(*s.As<SegmentShape>());
      return;
    }
    segments_.Flush();
    if (turned) {
      painter_.save();
      painter_.translate(s.X, s.Y);
      painter_.rotate(s.Rotation * kRadiansToDegrees);
      painter_.scale(s.Scale, s.Scale);
      painter_.translate(-s.X, -s.Y);
      style_.Forget();
    }
    switch (s.Kind()) {
      case ShapeKind::Box: {
        const auto& b = *s.As<BoxShape>();
        DrawBoxOrEllipse(painter_, style_, s, b.Width, b.Height, false);
        break;
      }
      case ShapeKind::Ellipse: {
        const auto& e = *s.As<EllipseShape>();
        if (raster_ && !turned && DotSprites::Suits(e)) {
          sprites_.Draw(painter_, e);
        } else {
          DrawBoxOrEllipse(painter_, style_, s, e.Width, e.Height, true);
        }
        break;
      }
      case ShapeKind::Segment: {
        const auto& line = *s.As<SegmentShape>();
        if (ways_.OwnWideLines && direct_ && !turned && StrokesItself(line)) {
          StrokeWideLine(*direct_, line, nullptr, settled_ ? &*settled_ : nullptr);
        } else {
          DrawSegment(painter_, style_, line);
        }
        break;
      }
      case ShapeKind::Path: DrawPath(painter_, style_, *s.As<PathShape>()); break;
      case ShapeKind::Label: DrawLabel(painter_, style_, *s.As<LabelShape>()); break;
      case ShapeKind::Image:
        DrawImageShape(painter_, *s.As<ImageShape>());
        style_.Forget();
        break;
    }
    if (turned) {
      painter_.restore();
      style_.Forget();
    }
  }

  // A run of lines in one style, but those going back found to leave no
  // trace (flagged); thin ones join the run of thin lines, others are drawn
  // one by one, each only on the pixels that going back found the lines
  // after it leave to show.
  void Lines(const SegmentShape& style, const std::vector<double>& at, const std::vector<char>* hidden,
             std::size_t part) {
    SegmentShape line = style;
    const bool thin = Plain(style) && SegmentRun::Suits(line);
    for (std::size_t k = 0; 4 * k + 3 < at.size(); ++k) {
      if (hidden != nullptr && (*hidden)[k] != 0) continue;
      line.X = at[4 * k];
      line.Y = at[4 * k + 1];
      line.X2 = at[4 * k + 2];
      line.Y2 = at[4 * k + 3];
      if (!Keeps(line)) continue;
      if (thin) {
        segments_.Add(line);
      } else {
        if (direct_) settled_ = covered_.SettledFor(part, k, *direct_);
        Shape(line);
        settled_.reset();
      }
    }
  }

  // Whether the dots of a run in this style are blended straight in.
  bool BlendsStraight(const EllipseShape& style) const {
    return Plain(style) && DotSprites::Suits(style) && sprites_.Straight(style);
  }

  // A run of dots blended straight in, those one after another at one place
  // (and in one colour) together: placed here a batch at a time, or as going
  // back placed them. Fills: each dot's colour, or none (all the style's).
  // Dots of a part before the wide lines gone through for those that leave
  // no trace are left out where those lines settle all their pixels.
  void BlendedDots(const EllipseShape& style, const std::vector<double>& at, const std::vector<std::uint32_t>& fills,
                   const LookedBack* looked, std::size_t part) {
    segments_.Flush();
    EllipseShape dot = style;
    DotSprites::Placed open;
    const bool coloured = !fills.empty();
    const SettledUnder* under = part < covered_.First ? Under() : nullptr;
    const auto blend = [&](const DotSprites::Placed& group) {
      // Where few of the dots looked at lie on pixels settled whole (a
      // thousand levels' lines bundled tight, the dots spread wide), the
      // rest are drawn without a look.
      if (under != nullptr && (looked_ < kDotsToJudgeBy || kFewestSettledDots * settledLooks_ >= looked_)) {
        ++looked_;
        if (under->Settled(group.X0, group.Y0, group.X0 + group.C->Width - 1, group.Y0 + group.C->Height - 1)) {
          ++settledLooks_;
          settledDots_ += group.Times;
          return;
        }
      }
      if (coloured) dot.FillColour = UnpackedColour(group.Fill);
      sprites_.DrawPlaced(dot, group);
    };
    if (looked != nullptr && looked->Placed) {
      for (std::size_t j = looked->FirstDot + looked->Dots; j-- > looked->FirstDot;) {
        const DotSprites::Placed& p = lookedBack_.Dots[j];
        if (!p.Hidden) JoinOrOpen(open, p, blend);
      }
    } else {
      const std::size_t dots = at.size() / 2;
      for (std::size_t begin = 0; begin < dots; begin += DotSprites::kBatch) {
        const std::size_t n =
            batch_.Place(sprites_, dot, at, fills, begin, std::min(dots, begin + DotSprites::kBatch), band_);
        for (std::size_t j = 0; j < n; ++j) {
          if (batch_.Places[j].C != nullptr) JoinOrOpen(open, batch_.Places[j], blend);
        }
      }
    }
    if (open.C != nullptr) blend(open);
  }

  // A run of dots the painter draws, one by one.
  void PaintedDots(const EllipseShape& style, const std::vector<double>& at, const std::vector<std::uint32_t>& fills) {
    EllipseShape dot = style;
    for (std::size_t k = 0; 2 * k + 1 < at.size(); ++k) {
      dot.X = at[2 * k];
      dot.Y = at[2 * k + 1];
      if (!fills.empty()) dot.FillColour = UnpackedColour(fills[k]);
      if (Keeps(dot)) Shape(dot);
    }
  }

  // The last thin lines handed over; returns how many dots were blended
  // straight in.
  std::size_t Finish() {
    segments_.Flush();
    return sprites_.DirectDots();
  }
  // How many dots were left out under pixels the wide lines settle.
  std::size_t SettledDots() const { return settledDots_; }

 private:
  // The pixels the wide lines gone through settle, once asked for; none
  // where there are none.
  const SettledUnder* Under() {
    if (!under_ && direct_) under_.emplace(covered_, *direct_);
    return under_ && under_->Any() ? &*under_ : nullptr;
  }

  // A run's positions are finite (a drawing keeps no others), and what
  // decides how its shapes are drawn is its style's.
  bool Plain(const ShapeBase& style) const {
    return raster_ && style.Rotation == 0 && style.Scale == 1 && style.IsFinite();
  }

  QPainter& painter_;
  Shortcuts ways_;
  const RowBand* band_;
  StyleCache style_;
  bool raster_;
  bool cropped_;  // the painter's images land on whole pixels
  std::optional<BlendTarget> direct_;
  DotSprites sprites_;
  SegmentRun segments_;
  // Made once: a run of one dot or two (where a plot's shapes change style
  // often) must not pay for a batch's room each.
  DotBatch batch_;
  LookedBackAll lookedBack_;
  CoveredLines covered_;
  std::optional<SettledPixelsOf> settled_;  // of the wide line being drawn
  std::optional<SettledUnder> under_;
  std::size_t settledDots_ = 0;
  // The places of dots looked at under the wide lines, and those found
  // settled: after this many, the look goes on only while at least one in
  // so many is.
  static constexpr std::size_t kDotsToJudgeBy = 4096, kFewestSettledDots = 8;
  std::size_t looked_ = 0, settledLooks_ = 0;
};

}  // namespace

// Returns how many dots were blended straight into the painter's image.
// With a band, only the shapes that may reach its rows are drawn.
std::vector<Part> PartsOf(const VectorDrawing& drawing, PieceRange range) {
  std::vector<Part> parts;
  std::size_t piece = 0;
  const auto keep = [&] { return piece >= range.From && piece < range.To; };
  drawing.ForEachPiece(
      [&](const ShapeBase& s) {
        if (keep()) parts.push_back({&s, nullptr});
        ++piece;
      },
      [&](const ShapeBase& s, const std::vector<double>& at, std::size_t, const std::vector<std::uint32_t>& fills) {
        if (keep()) parts.push_back({&s, &at, &fills});
        ++piece;
      });
  return parts;
}

std::size_t DrawShapes(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways,
                       const RowBand* band, PieceRange range, const CoveredAhead* ahead) {
  painter.save();
  painter.translate(x, y);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  // A part of the drawing's pieces is drawn just as they are within the
  // whole: whether a shape leaves no trace is judged by those after it in
  // the part, which are drawn after it in the whole too.
  const std::vector<Part> parts = PartsOf(drawing, range);
  std::size_t direct = 0, leftOut = 0;
  {
    OnePass pass(painter, ways, band);
    leftOut = pass.LookBack(parts, drawing.ShapeCount(), ahead);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      FetchAhead(parts, i + kAhead, i + 2 * kAhead);
      const Part& part = parts[i];
      const std::vector<char>* covered = pass.Covered(i);
      if (part.At == nullptr) {
        if (pass.Keeps(*part.Shape) && (covered == nullptr || (*covered)[0] == 0)) pass.Shape(*part.Shape);
      } else if (const auto* line = part.Shape->As<SegmentShape>()) {
        const LookedBack* looked = pass.Looked(i);
        if (covered == nullptr && looked != nullptr && !looked->Hidden.empty()) covered = &looked->Hidden;
        pass.Lines(*line, *part.At, covered, i);
      } else if (const auto* dot = part.Shape->As<EllipseShape>()) {
        if (pass.BlendsStraight(*dot)) {
          pass.BlendedDots(*dot, *part.At, *part.Fills, pass.Looked(i), i);
        } else {
          pass.PaintedDots(*dot, *part.At, *part.Fills);
        }
      }
    }
    direct = pass.Finish();
    leftOut += pass.SettledDots();
  }
  painter.restore();
  directlyBlendedDots += direct;
  leftOutShapes += leftOut;
  return direct;
}

}  // namespace Render

namespace {

// From this many shapes on, a raster drawing is made on a thread of the
// framework's pool. The raster engine splits every blend of more than about
// a hundred spans (one translucent line across a plot) over that pool and
// waits for it, unless the caller is one of the pool's own threads: for
// hundreds of thousands of lines the hand-offs cost several times the
// drawing itself. On one of its threads every blend runs at once, with the
// same arithmetic, so the pixels are the same. The calling thread waits, as
// it would for the pool anyway; nothing else touches the painter meanwhile.
constexpr std::size_t kShapesWorthAPoolThread = 2000;

// The most threads that draw. Each thread brings a heap arena and glyph
// caches of its own, kept while it lives.
constexpr int kDrawingThreads = 8;

// The framework's pool, as the drawing uses it: at most kDrawingThreads
// threads, kept until windows close (EndIdleDrawingThreads), never ended
// by the pool itself on a timer. Threads that end when idle and are made
// anew later, and more of them as paints overlap, let resident memory creep
// up over a day of windows opened and closed.
QThreadPool* DrawingPool() {
  static QThreadPool* const pool = [] {
    QThreadPool* p = QThreadPool::globalInstance();
    if (p != nullptr) {
      p->setExpiryTimeout(-1);  // for the threads made from now on
      p->setMaxThreadCount(std::min(p->maxThreadCount(), kDrawingThreads));
    }
    return p;
  }();
  return pool;
}

// forced: 0 lets the drawing's size choose how it is drawn; 1 draws it in
// one pass; more in that many bands of even height wherever bands may be.
// Returns the number of bands drawn, 1 for one pass.
int DrawVector(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways, int forced) {
  QThreadPool* pool = DrawingPool();
  const bool raster = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
  const bool onPool = pool != nullptr && pool->contains(QThread::currentThread());
  if (raster && pool != nullptr && !onPool && forced != 1) {
    const int bands = DrawInBands(painter, drawing, x, y, ways, *pool, forced);
    if (bands > 0) return bands;
  }
  if (!raster || (drawing.ShapeCount() < kShapesWorthAPoolThread && forced == 0) || pool == nullptr || onPool) {
    DrawShapes(painter, drawing, x, y, ways);
    return 1;
  }
  RunOnPool(*pool, 1, [&](std::size_t) { DrawShapes(painter, drawing, x, y, ways); });
  return 1;
}

}  // namespace

// Each thread keeps blocks it frees (blocks of the other threads' heaps
// among them) in a cache of its own for its next requests, up to a few
// hundred kilobytes a thread. To the heap they are still in use: trimming
// never hands them or the pages they lie on back, and as a day of windows
// frees blocks of ever more sizes on the drawing's threads, their caches
// and the pages they pin grow by a megabyte and more. A thread's end gives
// its cache back to the heap.
bool EndIdleDrawingThreads() {
  QThreadPool* pool = DrawingPool();
  // A drawing waits for its tasks, not for the threads that ran them: a
  // thread may still be counted busy for a moment after the drawing is done.
  constexpr int kBusyTailMilliseconds = 50;
  return pool == nullptr || pool->waitForDone(kBusyTailMilliseconds);
}

int SetDrawingThreads(int most) {
  QThreadPool* pool = DrawingPool();
  if (pool == nullptr) return 0;
  const int before = pool->maxThreadCount();
  pool->setMaxThreadCount(most);
  return before;
}

void DrawVectorDrawing(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways) {
  DrawVector(painter, drawing, x, y, ways, 0);
}

std::size_t LeftOutShapes() { return leftOutShapes; }

std::size_t DirectlyBlendedDots() { return directlyBlendedDots; }

DotCanvasResult DrawOnDotCanvas(const VectorDrawing& drawing, const DotCanvas& canvas, Shortcuts ways) {
  EnsureGuiApplication();
  DotCanvasResult result;
  if (canvas.Width <= 0 || canvas.Height <= 0 ||
      canvas.Pixels.size() != static_cast<std::size_t>(canvas.Width) * static_cast<std::size_t>(canvas.Height)) {
    return result;
  }
  QImage image(canvas.Width, canvas.Height,
               canvas.Opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return result;
  for (int y = 0; y < canvas.Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < canvas.Width; ++x) {
      const std::uint32_t c = canvas.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.Width) +
                                            static_cast<std::size_t>(x)];
      line[x] = canvas.Opaque ? (c | 0xff000000u) : c;
    }
  }
  {
    QPainter painter(&image);
    if (canvas.Clip) {
      const QRectF box(canvas.Clip->Left, canvas.Clip->Top, canvas.Clip->Width, canvas.Clip->Height);
      if (canvas.ClipToEllipse) {
        QPainterPath path;
        path.addEllipse(box);
        painter.setClipPath(path);
      } else {
        painter.setClipRect(box.toRect());
      }
    }
    if (canvas.Bands > 0) {
      const std::size_t before = directlyBlendedDots;
      result.Bands = DrawVector(painter, drawing, canvas.X, canvas.Y, ways, canvas.Bands);
      result.DirectDots = directlyBlendedDots - before;
    } else {
      result.DirectDots = DrawShapes(painter, drawing, canvas.X, canvas.Y, ways);
    }
  }
  result.Pixels.reserve(canvas.Pixels.size());
  for (int y = 0; y < canvas.Height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    result.Pixels.insert(result.Pixels.end(), line, line + canvas.Width);
  }
  return result;
}

DotCanvasResult PaintInWindow(const VectorDrawing& drawing, PixelRect again, Shortcuts ways) {
  EnsureGuiApplication();
  DotCanvasResult result;
  const int w = static_cast<int>(drawing.Width()), h = static_cast<int>(drawing.Height());
  if (w <= 0 || h <= 0 || w > 4000 || h > 4000) return result;
  class Painted : public QWidget {
   public:
    Painted(QWidget* parent, const VectorDrawing& d, Shortcuts ways, std::size_t& count)
        : QWidget(parent), drawing_(d), ways_(ways), count_(count) {}

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.fillRect(rect(), Qt::white);
      count_ += DrawShapes(painter, drawing_, 0, 0, ways_);
    }

   private:
    const VectorDrawing& drawing_;
    Shortcuts ways_;
    std::size_t& count_;
  };
  constexpr int kLeft = 7, kTop = 5;
  QWidget window;
  window.resize(w + 2 * kLeft, h + 2 * kTop);
  Painted* widget = new Painted(&window, drawing, ways, result.DirectDots);
  widget->setGeometry(kLeft, kTop, w, h);
  window.show();
  // Shown (exposed) before it is painted, so that the paints reach the
  // window's backing store and are flushed from it.
  QCoreApplication::processEvents();
  window.repaint();
  widget->repaint(QRectF(again.Left, again.Top, again.Width, again.Height).toRect());
  QCoreApplication::processEvents();
  QScreen* screen = window.screen();
  if (screen == nullptr) return result;
  const QImage shot = screen->grabWindow(window.winId(), kLeft, kTop, w, h).toImage().convertToFormat(
      QImage::Format_ARGB32_Premultiplied);
  if (shot.width() != w || shot.height() != h) return result;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    result.Pixels.insert(result.Pixels.end(), line, line + w);
  }
  return result;
}

QImage RenderToImage(const VectorDrawing& drawing, Shortcuts ways) {
  EnsureGuiApplication();
  // Beyond this an image is not worth trying (and not addressable by int).
  constexpr Integer kLargest = 32767;
  if (drawing.Width() <= 0 || drawing.Height() <= 0) return QImage();
  if (drawing.Width() > kLargest || drawing.Height() > kLargest) return QImage();
  QImage image(static_cast<int>(drawing.Width()), static_cast<int>(drawing.Height()),
               QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawVectorDrawing(painter, drawing, 0, 0, ways);
  painter.end();
  return image;
}

}  // namespace Platform
