#include "platform/qt/render_vector.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QRgba64>

#include <QPaintEngine>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/textmetrics.h"

namespace Platform {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

QColor WithOpacity(const Rgb& c, double opacity) {
  return QColor(c.Red, c.Green, c.Blue, OpacityToAlpha(opacity));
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

bool Fills(const ShapeBase& s) { return OpacityToAlpha(s.FillOpacity) > 0; }

bool Outlines(const ShapeBase& s) {
  return s.BorderColour.has_value() && OpacityToAlpha(s.BorderOpacity) > 0 && s.BorderWidth > 0;
}

// Outlines are drawn half a pixel down and right, so that a line of width 1
// at whole-pixel coordinates lights exactly the pixels it names, as on the
// raster surfaces; fills stay where they are.
constexpr double kStrokeShift = 0.5;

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

// Runs of thin segments in one pen (the many short pieces of a curve) are
// handed to the painter in one call. A pen of at most one pixel under a mere
// translation draws each line of such a call on its own, exactly as it draws
// a line passed alone, so the picture is the same; wider pens stroke a call's
// lines as one outline, so they go one at a time.
class SegmentRun {
 public:
  SegmentRun(QPainter& painter, StyleCache& style) : painter_(painter), style_(style) {}
  ~SegmentRun() { Flush(); }
  SegmentRun(const SegmentRun&) = delete;
  SegmentRun& operator=(const SegmentRun&) = delete;

  static bool Suits(const SegmentShape& s) { return s.BorderWidth <= 1; }

  void Add(const SegmentShape& s) {
    if (!Outlines(s)) return;
    const QColor colour = WithOpacity(*s.BorderColour, s.BorderOpacity);
    if (!lines_.empty() && (colour != colour_ || s.BorderWidth != width_)) Flush();
    colour_ = colour;
    width_ = s.BorderWidth;
    lines_.emplace_back(QPointF(s.X + kStrokeShift, s.Y + kStrokeShift),
                        QPointF(s.X2 + kStrokeShift, s.Y2 + kStrokeShift));
  }
  void Flush() {
    if (lines_.empty()) return;
    style_.Pen(colour_, width_);
    painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    lines_.clear();
  }

 private:
  QPainter& painter_;
  StyleCache& style_;
  std::vector<QLineF> lines_;
  QColor colour_;
  double width_ = 1;
};

void DrawPath(QPainter& p, StyleCache& style, const PathShape& s) {
  if (s.Pieces.empty()) return;
  QPainterPath path;
  bool first = true;
  float lastX = 0, lastY = 0;
  for (const PathShape::Piece& piece : s.Pieces) {
    if (first || piece.X1 != lastX || piece.Y1 != lastY) path.moveTo(piece.X1, piece.Y1);
    path.lineTo(piece.X2, piece.Y2);
    lastX = piece.X2;
    lastY = piece.Y2;
    first = false;
  }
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

void DrawLabel(QPainter& p, StyleCache& style, const LabelShape& s) {
  if (s.Text.empty() || !Fills(s)) return;
  QFont font = ShapeFont(s.FontName, s.TextSize);
  QString text = QString::fromStdString(s.Text);
  double width = QFontMetricsF(font).horizontalAdvance(text);
  p.setFont(font);
  style.NoBrush();
  style.Pen(WithOpacity(s.FillColour, s.FillOpacity), 1);
  p.drawText(QPointF(s.X - width / 2, s.Y), text);
}

void DrawImageShape(QPainter& p, const ImageShape& s) {
  if (s.Columns <= 0 || s.Rows <= 0 || !Fills(s) || s.Columns > 32767 || s.Rows > 32767) return;
  QImage image(static_cast<int>(s.Columns), static_cast<int>(s.Rows), QImage::Format_ARGB32);
  if (image.isNull()) return;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const Rgb& c = s.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.Columns) + static_cast<std::size_t>(x)];
      line[x] = qRgba(c.Red, c.Green, c.Blue, c.Alpha);
    }
  }
  p.save();
  p.setOpacity(OpacityToAlpha(s.FillOpacity) / 255.0);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRectF(s.X - s.Width / 2, s.Y - s.Height / 2, s.Width, s.Height), image);
  p.restore();
}

// Small ellipses (observation dots, by the hundred thousand) on a raster
// device are drawn from images of one dot made once per style, size and
// quarter-pixel offset, which is many times faster than rasterising each
// ellipse. Vector devices (SVG, PDF, printers) always get real ellipses.
class DotSprites {
 public:
  static constexpr double kLargest = 48;
  static constexpr int kSteps = 4;  // offsets in quarter pixels
  // Each colour needs up to kSteps² images, so the bound must hold a
  // thousand group colours (or the few hundred shades of a continuous
  // colour variable, and their lightened forms) at every offset: a smaller
  // one is cleared again and again and every dot is drawn afresh. A dot's
  // image is well under a kilobyte, and the cache lives for one render.
  static constexpr std::size_t kMostSprites = 32768;

  static bool Suits(const EllipseShape& e) {
    double border = Outlines(e) ? e.BorderWidth : 0;
    return e.Width > 0 && e.Height > 0 && e.Width <= kLargest && e.Height <= kLargest &&
           border <= 4;
  }

  // Cropped: the painter puts an image's pixels on whole device pixels, so
  // that the clear rows and columns around a dot may be left out of its
  // image (drawing a clear pixel changes nothing).
  explicit DotSprites(bool cropped) : cropped_(cropped) {}

  void Draw(QPainter& painter, const EllipseShape& e) {
    double border = Outlines(e) ? e.BorderWidth : 0;
    double margin = std::ceil(border) + 2;
    double left = e.X - e.Width / 2 - margin, top = e.Y - e.Height / 2 - margin;
    double ix = std::floor(left), iy = std::floor(top);
    int qx = static_cast<int>(std::lround((left - ix) * kSteps));
    int qy = static_cast<int>(std::lround((top - iy) * kSteps));
    if (qx == kSteps) { qx = 0; ix += 1; }
    if (qy == kSteps) { qy = 0; iy += 1; }
    Key key{Fills(e) ? WithOpacity(e.FillColour, e.FillOpacity).rgba() : 0u,
            border > 0 ? WithOpacity(*e.BorderColour, e.BorderOpacity).rgba() : 0u,
            border, e.Width, e.Height, qx, qy};
    auto found = sprites_.find(key);
    if (found == sprites_.end()) {
      if (sprites_.size() >= kMostSprites) sprites_.clear();
      found = sprites_.emplace(key, Sprite(border > 0 ? Make(e, margin, qx, qy) : Tint(e, margin, qx, qy), cropped_)).first;
    }
    const Sprite& sprite = found->second;
    if (!sprite.Image.isNull()) painter.drawImage(QPointF(ix + sprite.Left, iy + sprite.Top), sprite.Image);
  }

 private:
  using Key = std::tuple<QRgb, QRgb, double, double, double, int, int>;

  // A dot's image and where it starts within the margins it was drawn in.
  // With so many images (a thousand colours at sixteen offsets) and the dots
  // coming in any order, each pixel kept costs memory traffic at every dot.
  struct Sprite {
    Sprite(QImage image, bool crop) {
      if (!crop) {
        Image = std::move(image);
        return;
      }
      int top = image.height(), bottom = -1, left = image.width(), right = -1;
      for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          if (line[x] == 0) continue;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
      if (bottom < 0) return;  // nothing to draw
      Left = left;
      Top = top;
      Image = image.copy(left, top, right - left + 1, bottom - top + 1);
    }
    QImage Image;
    int Left = 0, Top = 0;
  };
  using ShapeKey = std::tuple<double, double, int, int>;
  // Every dot looks its image up: hashing beats a tree of thousands.
  struct KeyHash {
    static std::size_t Mix(std::size_t h, std::uint64_t v) {
      return (h ^ v) * 0x100000001B3ULL + (h >> 29);
    }
    static std::uint64_t Bits(double d) {
      return std::bit_cast<std::uint64_t>(d == 0 ? 0.0 : d);  // +0 and -0 are one key
    }
    std::size_t operator()(const Key& k) const {
      std::size_t h = 0xCBF29CE484222325ULL;
      h = Mix(h, std::get<0>(k));
      h = Mix(h, std::get<1>(k));
      h = Mix(h, Bits(std::get<2>(k)));
      h = Mix(h, Bits(std::get<3>(k)));
      h = Mix(h, Bits(std::get<4>(k)));
      h = Mix(h, static_cast<std::uint64_t>(std::get<5>(k) * 8 + std::get<6>(k)));
      return h ^ (h >> 32);
    }
  };

  // A dot without a rim in a colour: its shape's coverage, drawn once per
  // size and offset in opaque white, times the colour. Onto a clear image a
  // painter writes exactly the premultiplied colour scaled by each pixel's
  // coverage, rounded as below, so a thousand colours cost one shape each.
  QImage Tint(const EllipseShape& e, double margin, int qx, int qy) {
    if (!Fills(e)) return Make(e, margin, qx, qy);
    const ShapeKey shape{e.Width, e.Height, qx, qy};
    auto found = masks_.find(shape);
    if (found == masks_.end()) {
      EllipseShape white = e;
      white.FillColour = Rgb(255, 255, 255);
      white.FillOpacity = 100;
      found = masks_.emplace(shape, Make(white, margin, qx, qy)).first;
    }
    const QImage& mask = found->second;
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    // Premultiplied at 16 bits a channel and then rounded, as a brush is.
    const QRgb colour = qPremultiply(WithOpacity(e.FillColour, e.FillOpacity).rgba64()).toArgb32();
    const std::uint64_t lanes = (static_cast<std::uint64_t>(colour) | (static_cast<std::uint64_t>(colour) << 24)) &
                                0x00ff00ff00ff00ffULL;
    for (int y = 0; y < mask.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < mask.width(); ++x) {
        const std::uint64_t coverage = qAlpha(in[x]);
        if (coverage == 0) {
          out[x] = 0;
          continue;
        }
        // Each channel times coverage / 255, rounded as the painter rounds.
        std::uint64_t t = lanes * coverage;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
        t &= 0x00ff00ff00ff00ffULL;
        out[x] = static_cast<QRgb>(t | (t >> 24));
      }
    }
    return image;
  }

  // Each image is drawn on one scratch image by one painter kept open for
  // the whole render: opening a painter costs more than drawing a dot, and
  // a thousand colours at sixteen offsets need thousands of images. The
  // dot lies within its margins, so what is copied out is what a painter
  // on an image of just that size would draw.
  QImage Make(const EllipseShape& e, double margin, int qx, int qy) {
    double border = Outlines(e) ? e.BorderWidth : 0;
    int w = static_cast<int>(std::ceil(e.Width + 2 * margin + 1 + border));
    int h = static_cast<int>(std::ceil(e.Height + 2 * margin + 1 + border));
    if (!painter_) {
      scratch_ = QImage(kScratch, kScratch, QImage::Format_ARGB32_Premultiplied);
      scratch_.fill(Qt::transparent);
      painter_ = std::make_unique<QPainter>(&scratch_);
      painter_->setRenderHint(QPainter::Antialiasing, true);
      style_ = std::make_unique<StyleCache>(*painter_);
    }
    QPainter& p = *painter_;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 0, w, h), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    EllipseShape local = e;
    local.X = margin + static_cast<double>(qx) / kSteps + e.Width / 2;
    local.Y = margin + static_cast<double>(qy) / kSteps + e.Height / 2;
    DrawBoxOrEllipse(p, *style_, local, e.Width, e.Height, true);
    return scratch_.copy(0, 0, w, h);
  }

  // Larger than the largest dot image: 48 + 2·(4 + 2) + 1 + 4 pixels.
  static constexpr int kScratch = 72;
  QImage scratch_;  // before the painter on it, which is destroyed first
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<StyleCache> style_;
  bool cropped_;
  std::unordered_map<Key, Sprite, KeyHash> sprites_;
  std::map<ShapeKey, QImage> masks_;  // coverage in white, by size and offset
};

}  // namespace

namespace {

void DrawShapes(QPainter& painter, const VectorDrawing& drawing, double x, double y) {
  painter.save();
  painter.translate(x, y);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  StyleCache style(painter);
  const bool raster = painter.paintEngine() != nullptr &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.worldTransform().type() <= QTransform::TxTranslate;
  const QTransform& placed = painter.worldTransform();
  DotSprites sprites(raster && placed.dx() == std::floor(placed.dx()) && placed.dy() == std::floor(placed.dy()));
  SegmentRun segments(painter, style);
  for (const auto& owned : drawing) {
    const ShapeBase& s = *owned;
    if (!s.IsFinite()) continue;
    bool turned = s.Rotation != 0 || s.Scale != 1;
    if (raster && !turned && s.Kind() == ShapeKind::Segment && SegmentRun::Suits(*s.As<SegmentShape>())) {
      segments.Add(*s.As<SegmentShape>());
      continue;
    }
    segments.Flush();
    if (turned) {
      painter.save();
      painter.translate(s.X, s.Y);
      painter.rotate(s.Rotation * kRadiansToDegrees);
      painter.scale(s.Scale, s.Scale);
      painter.translate(-s.X, -s.Y);
      style.Forget();
    }
    switch (s.Kind()) {
      case ShapeKind::Box: {
        const auto& b = *s.As<BoxShape>();
        DrawBoxOrEllipse(painter, style, s, b.Width, b.Height, false);
        break;
      }
      case ShapeKind::Ellipse: {
        const auto& e = *s.As<EllipseShape>();
        if (raster && !turned && DotSprites::Suits(e)) {
          sprites.Draw(painter, e);
        } else {
          DrawBoxOrEllipse(painter, style, s, e.Width, e.Height, true);
        }
        break;
      }
      case ShapeKind::Segment: DrawSegment(painter, style, *s.As<SegmentShape>()); break;
      case ShapeKind::Path: DrawPath(painter, style, *s.As<PathShape>()); break;
      case ShapeKind::Label: DrawLabel(painter, style, *s.As<LabelShape>()); break;
      case ShapeKind::Image:
        DrawImageShape(painter, *s.As<ImageShape>());
        style.Forget();
        break;
    }
    if (turned) {
      painter.restore();
      style.Forget();
    }
  }
  segments.Flush();
  painter.restore();
}

// From this many shapes on, a raster drawing is made on a thread of the
// framework's pool. The raster engine splits every blend of more than about
// a hundred spans (one translucent line across a plot) over that pool and
// waits for it, unless the caller is one of the pool's own threads: for
// hundreds of thousands of lines the hand-offs cost several times the
// drawing itself. On one of its threads every blend runs at once, with the
// same arithmetic, so the pixels are the same. The calling thread waits, as
// it would for the pool anyway; nothing else touches the painter meanwhile.
constexpr std::size_t kShapesWorthAPoolThread = 2000;

}  // namespace

void DrawVectorDrawing(QPainter& painter, const VectorDrawing& drawing, double x, double y) {
  QThreadPool* pool = QThreadPool::globalInstance();
  const bool raster = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
  if (!raster || drawing.ShapeCount() < kShapesWorthAPoolThread || pool == nullptr ||
      pool->contains(QThread::currentThread())) {
    DrawShapes(painter, drawing, x, y);
    return;
  }
  QSemaphore done;
  std::exception_ptr failed;
  pool->start([&] {
    try {
      DrawShapes(painter, drawing, x, y);
    } catch (...) {
      failed = std::current_exception();
    }
    done.release();
  });
  done.acquire();
  if (failed) std::rethrow_exception(failed);
}

QImage RenderToImage(const VectorDrawing& drawing) {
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
  DrawVectorDrawing(painter, drawing, 0, 0);
  painter.end();
  return image;
}

}  // namespace Platform
