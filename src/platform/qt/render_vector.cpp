#include "platform/qt/render_vector.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QRgba64>

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>
#include <QScreen>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Dots are blended eight pixels at a time where the processor can, chosen
// when the program runs: the program itself is built for any x86-64.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PARVEX_WIDE_BLEND __attribute__((target("avx2")))
#endif

#include "platform/qt/dotblend.h"
#include "platform/qt/pixelblend.h"
#include "platform/qt/thinline.h"
#include "platform/textmetrics.h"

namespace Platform {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;

// OpacityToAlpha, the last opacity's alpha kept: the shapes of a run, by
// the hundred thousand, ask for one opacity several times each.
int AlphaOf(double percent) {
  thread_local double lastPercent = 100;
  thread_local int lastAlpha = 255;
  if (percent != lastPercent) {  // a NaN is never kept
    lastAlpha = OpacityToAlpha(percent);
    lastPercent = percent;
  }
  return lastAlpha;
}

QColor WithOpacity(const Rgb& c, double opacity) {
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

bool Fills(const ShapeBase& s) { return AlphaOf(s.FillOpacity) > 0; }

bool Outlines(const ShapeBase& s) {
  return s.BorderColour.has_value() && AlphaOf(s.BorderOpacity) > 0 && s.BorderWidth > 0;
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
  p.setOpacity(AlphaOf(s.FillOpacity) / 255.0);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRectF(s.X - s.Width / 2, s.Y - s.Height / 2, s.Width, s.Height), image);
  p.restore();
}

// The image the painter's engine draws on, where it is one the program's
// own blending may write to as the painter would: the painter's own image,
// a pixmap's, or the backing store a window's widgets are painted on, in
// one of the two formats that blending handles, drawn on plainly (source
// over, fully opaque); else nullptr.
QImage* PlainImageOf(QPainter& p) {
  QPaintEngine* engine = p.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) return nullptr;
  // Shared pixels would be copied on the first write, away from the painter.
  if (image->isNull() || !image->isDetached() || image->devicePixelRatio() != 1) return nullptr;
  if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0) return nullptr;
  return image;
}

// A colour premultiplied at 16 bits a channel and then rounded, as the
// painter makes a brush's.
QRgb PremultipliedAsPainted(QRgb rgba) { return qPremultiply(QRgba64::fromArgb32(rgba)).toArgb32(); }

// x·a / 255, rounded as the painter's blends round it.
constexpr unsigned TimesCoverage(unsigned x, unsigned a) {
  const unsigned t = x * a;
  return (t + (t >> 8) + 0x80) >> 8;
}

// Whether the premultiplied channel s of a colour whose premultiplied alpha
// is sAlpha, blended source over a pixel's channel p at every coverage a
// (the colour times a, then s' + p·(255 − α')/255), leaves p as it is. Not
// every value does, even for an opaque colour over itself: the rounding
// moves a few.
constexpr bool KeepsChannel(unsigned s, unsigned sAlpha, unsigned p) {
  for (unsigned a = 0; a <= 255; ++a) {
    if (TimesCoverage(s, a) + TimesCoverage(p, 255 - TimesCoverage(sAlpha, a)) != p) return false;
  }
  return true;
}

// The opaque pixel that a colour (unpremultiplied) blended over it at any
// coverage leaves exactly as it is, if there is one: the colour itself,
// made opaque. Opaque black over black keeps it, and so does a translucent
// black; many colours do not.
std::optional<QRgb> SettledPixelOf(QRgb rgba) {
  const QRgb s = PremultipliedAsPainted(rgba);
  const unsigned alpha = qAlpha(s);
  if (alpha == 0 || !KeepsChannel(alpha, alpha, 255) || !KeepsChannel(qRed(s), alpha, qRed(rgba)) ||
      !KeepsChannel(qGreen(s), alpha, qGreen(rgba)) || !KeepsChannel(qBlue(s), alpha, qBlue(rgba))) {
    return std::nullopt;
  }
  return rgba | 0xff000000u;
}

// The pixels of an image a painter draws on plainly (no clip but a
// rectangle, full opacity, source over, a mere whole-pixel translation, one
// image pixel to one device pixel), where the program blends rim-less dots
// and thin lines itself, with the painter's integer arithmetic: a thousand
// colours then cost no images, and no shape reaches beyond its own few
// pixels of memory.
struct BlendTarget {
  uchar* Bits = nullptr;
  qsizetype Stride = 0;
  int Dx = 0, Dy = 0;     // the painter's translation
  QRect Clip;             // in the image's pixels
  int Width = 0, Height = 0;  // the image's
};

std::optional<BlendTarget> BlendTargetOf(QPainter& p) {
  QImage* image = PlainImageOf(p);
  if (image == nullptr) return std::nullopt;
  QPaintEngine* engine = p.paintEngine();
  // From the picture to the image's pixels: the painter's translation and
  // any offset of a widget within its window, in whole pixels.
  const QTransform& world = p.worldTransform();
  const QTransform& toImage = p.deviceTransform();
  if (world.type() > QTransform::TxTranslate || toImage.type() > QTransform::TxTranslate) return std::nullopt;
  if (toImage.dx() != std::floor(toImage.dx()) || toImage.dy() != std::floor(toImage.dy())) return std::nullopt;
  if (std::abs(toImage.dx()) > 1e9 || std::abs(toImage.dy()) > 1e9) return std::nullopt;
  BlendTarget target;
  target.Dx = static_cast<int>(toImage.dx());
  target.Dy = static_cast<int>(toImage.dy());
  target.Clip = image->rect();
  // Only whole-pixel rectangles: any other clip blends through coverage.
  const QRegion system = engine->systemClip();  // in the image's pixels
  if (!system.isEmpty()) {
    if (system.rectCount() != 1) return std::nullopt;
    target.Clip &= system.boundingRect();
  }
  if (p.hasClipping()) {
    const QRegion region = p.clipRegion();  // in the picture's coordinates
    if (region.rectCount() != 1 || QRectF(region.boundingRect()) != p.clipBoundingRect()) return std::nullopt;
    target.Clip &= region.boundingRect().translated(target.Dx, target.Dy);
  }
  target.Bits = image->bits();
  target.Stride = image->bytesPerLine();
  target.Width = image->width();
  target.Height = image->height();
  return target;
}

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

// For leaving out shapes that leave no trace, going back from the last
// shape: what the shapes after the one at hand do to each pixel of the
// clip. A blend of one colour over a pixel, at any coverage, is a rising
// function of each of the pixel's channels, and so is any run of blends;
// a run that sends 0 and 255 to one value sends every value there. Some
// colours do so in a few blends at full coverage (black at 80 %: 255, 51,
// 10, 2, 0): a pixel that gets that many of them in a row, with nothing
// else drawn on it in between, ends the same whatever lay under them, and
// is hidden. A shape none of whose pixels can show (each hidden, or outside
// the clip) is left out, and the picture is the same to the last bit.
class PixelStates {
 public:
  // A pixel's state, a byte: hidden, or how many full blends in a row it
  // has had (going back) from the run of dots that last drew on it, that
  // run's mark in the high four bits. Marks are reused after kMarks runs,
  // when every count is first set back to 0 (a count of 0 is the same
  // whatever the mark).
  static constexpr std::uint8_t kHidden = 0xff;
  static constexpr std::uint32_t kMostHits = 15;
  static constexpr std::uint32_t kMarks = 15;
  // Room after the last row, so that a row of a dot may be read and
  // written sixteen pixels at a time.
  static constexpr std::size_t kSpare = 16;

  explicit PixelStates(const QRect& clip)
      : clip_(clip),
        states_(static_cast<std::size_t>(clip.width()) * static_cast<std::size_t>(clip.height()) + kSpare, 0),
        tilesAcross_((clip.width() + kTile - 1) / kTile),
        shownInTile_(static_cast<std::size_t>(tilesAcross_) * static_cast<std::size_t>((clip.height() + kTile - 1) / kTile)) {
    // Every pixel is shown at first: a tile holds kTile x kTile of them, less
    // at the clip's right and bottom edges.
    for (std::size_t i = 0; i < shownInTile_.size(); ++i) {
      const int x = static_cast<int>(i % static_cast<std::size_t>(tilesAcross_)) * kTile;
      const int y = static_cast<int>(i / static_cast<std::size_t>(tilesAcross_)) * kTile;
      shownInTile_[i] = static_cast<std::uint8_t>(std::min(kTile, clip.width() - x) * std::min(kTile, clip.height() - y));
    }
  }

  const QRect& Clip() const { return clip_; }
  // The states of a row of the clip, from its left edge.
  std::uint8_t* Row(int y) {
    return states_.data() + static_cast<std::size_t>(y - clip_.top()) * static_cast<std::size_t>(clip_.width());
  }
  // A new run of dots in one colour, which hides a pixel after `hits` full
  // blends in a row (more than kMostHits: never).
  void StartRun(std::uint32_t hits) {
    if (++run_ == kMarks) {
      run_ = 0;
      // Only the pixels touched since the counts were last set back can
      // hold a count: runs of a dot or two (a coloured plot's, by the
      // hundred thousand) then cost their few pixels, not the clip's.
      if (touchedArea_ < states_.size()) {
        for (const QRect& box : touched_) {
          const int width = box.width();
          for (int y = box.top(); y <= box.bottom(); ++y) {
            std::uint8_t* row = Row(y) + (box.left() - clip_.left());
            for (int x = 0; x < width; ++x) row[x] = row[x] == kHidden ? kHidden : 0;
          }
        }
      } else {
        for (std::uint8_t& state : states_) {
          if (state != kHidden) state = 0;
        }
      }
      touched_.clear();
      touchedArea_ = 0;
    }
    hits_ = hits;
  }

  // The pixels (in the image's, within the clip) from (left, top) to
  // (right, bottom) may be touched in this run.
  void MayTouch(int left, int top, int right, int bottom) {
    const QRect box = QRect(QPoint(left, top), QPoint(right, bottom)) & clip_;
    if (box.isEmpty() || touchedArea_ >= states_.size()) return;
    if (!touched_.empty() && touched_.back().contains(box)) return;
    touched_.push_back(box);
    touchedArea_ += static_cast<std::size_t>(box.width()) * static_cast<std::size_t>(box.height());
  }

  // Whether every pixel within `reach` of the line from (x1, y1) to
  // (x2, y2) (across or down, in the image's pixels) and within the clip is
  // hidden; if not, each is touched (touching a hidden pixel leaves it
  // hidden). Row by row: on each, the pixels from where the line lies
  // within `reach` above the row to where it lies within `reach` below it,
  // widened by `reach` either way; rows of tiles all of whose pixels are
  // hidden are passed over whole. The ends lie within a billion pixels.
  bool LineHiddenElseTouch(double x1, double y1, double x2, double y2, double reach) {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int top = std::max(static_cast<int>(std::floor(y1 - reach)), clip_.top());
    const int bottom = std::min(static_cast<int>(std::floor(y2 + reach)), clip_.bottom());
    const std::uint8_t touched = static_cast<std::uint8_t>(run_ << 4);
    bool shown = false;
    MayTouch(static_cast<int>(std::floor(std::min(x1, x2) - reach)), top,
             static_cast<int>(std::floor(std::max(x1, x2) + reach)), bottom);
#if defined(__SSE2__)
    // A line of at most a pixel either way (the piece of a curve between two
    // of a million points) looks at the rectangle around it, every row of it
    // sixteen pixels at a time, without the tiles: a few more pixels than
    // row by row, for much less arithmetic.
    if (y2 - y1 <= 1 && std::abs(x2 - x1) <= 1 && reach <= 4) {
      const int left = std::max(static_cast<int>(std::floor(std::min(x1, x2) - reach)), clip_.left()) - clip_.left();
      const int right = std::min(static_cast<int>(std::floor(std::max(x1, x2) + reach)), clip_.right()) - clip_.left();
      if (right < left) return true;
      const __m128i hiddenState = _mm_set1_epi8(-1), fresh = _mm_set1_epi8(static_cast<char>(touched));
      const __m128i lanes = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(right - left + 1)), Counting());
      for (int y = top; y <= bottom; ++y) {
        auto* at = reinterpret_cast<__m128i*>(Row(y) + left);
        const __m128i state = _mm_loadu_si128(at);
        const __m128i open = _mm_andnot_si128(_mm_cmpeq_epi8(state, hiddenState), lanes);
        if (_mm_movemask_epi8(open) == 0) continue;
        shown = true;
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(open, fresh), _mm_andnot_si128(open, state)));
      }
      return !shown;
    }
#endif
    const double slope = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0;
    // The pixels (from the left, within the clip) of rows first..last.
    auto span = [&](int first, int last, int& left, int& right) {
      double xa = x1, xb = x2;
      if (y2 > y1) {
        // The part of the line that lies within reach of the rows (its end
        // alone where they lie beyond it).
        const double from = std::max(y1, first - reach), to = std::min(y2, last + 1 + reach);
        xa = from >= to ? (from >= y2 ? x2 : x1) : x1 + (from - y1) * slope;
        xb = from >= to ? xa : x1 + (to - y1) * slope;
      }
      left = std::max(static_cast<int>(std::floor(std::min(xa, xb) - reach)), clip_.left()) - clip_.left();
      right = std::min(static_cast<int>(std::floor(std::max(xa, xb) + reach)), clip_.right()) - clip_.left();
    };
    for (int y = top; y <= bottom;) {
      const int tileRow = (y - clip_.top()) / kTile;
      const int last = std::min(bottom, clip_.top() + (tileRow + 1) * kTile - 1);
      int left = 0, right = -1;
      span(y, last, left, right);
      bool open = false;
      for (int t = left / kTile; t <= right / kTile && right >= left; ++t) {
        open |= shownInTile_[static_cast<std::size_t>(tileRow) * static_cast<std::size_t>(tilesAcross_) +
                             static_cast<std::size_t>(t)] != 0;
      }
      for (; open && y <= last; ++y) {
        span(y, y, left, right);
        std::uint8_t* row = Row(y);
        for (int x = left; x <= right; ++x) {
          if (row[x] == kHidden) continue;
          shown = true;
          row[x] = touched;
        }
      }
      y = last + 1;
    }
    return !shown;
  }

  // A row of n pixels of a dot of the run, drawn `times` over at one place,
  // from pixel (x0, y0) counted from the clip's top left, at these
  // coverages: full ones counted, others touched, clear ones left. Returns
  // whether all those covered were hidden already. Sixteen coverages may be
  // read (a dot's are followed by that many clear ones) and sixteen states
  // read and written back: past n (beyond the clip's right edge, the next
  // row's, or the room after the last) they are written back unchanged.
  bool Mark(const std::uint8_t* coverage, int x0, int y0, int n, std::uint32_t times) {
    // Past kMostHits + 1 more blends in a row, any count is enough.
    times = std::min(times, kMostHits + 1);
    std::uint8_t* states = states_.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(clip_.width()) +
                           static_cast<std::size_t>(x0);
    // A colour that never hides a pixel only breaks others' runs.
    const bool counts = hits_ <= kMostHits;
    const std::uint8_t touched = static_cast<std::uint8_t>(run_ << 4);
#if defined(__SSE2__)
    if (n <= 16) {
      const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
      const __m128i lanes = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n)), Counting());
      const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(coverage)), lanes);
      __m128i* at = reinterpret_cast<__m128i*>(states);
      const __m128i state = _mm_loadu_si128(at);
      // Covered and not yet hidden: these lanes change.
      const __m128i changes = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(state, all)), all);
      unsigned newly = 0;
      _mm_storeu_si128(at, Next(state, a, changes, times, newly));
      if (newly != 0) Hid(x0, y0, newly);
      return _mm_movemask_epi8(changes) == 0;
    }
#endif
    bool hidden = true;
    for (int x = 0; x < n; ++x) {
      std::uint8_t& state = states[x];
      if (coverage[x] == 0 || state == kHidden) continue;
      hidden = false;
      if (coverage[x] == 255 && counts) {
        const std::uint32_t count = std::min(kMostHits + 1, ((state & 0xf0) == touched ? state & 15u : 0) + times);
        state = count >= hits_ ? kHidden : static_cast<std::uint8_t>(touched | count);
        if (state == kHidden) Hid(x0 + x, y0, 1);
      } else {
        state = touched;
      }
    }
    return hidden;
  }

#if defined(__SSE2__)
  // Two rows of n (at most 8) pixels of a small dot, its coverages `stride`
  // apart, from (x0, y0) and the pixel below it (only the first row where
  // `two` is false), as Mark.
  bool MarkTwo(const std::uint8_t* coverage, int stride, int x0, int y0, int n, bool two, std::uint32_t times) {
    times = std::min(times, kMostHits + 1);
    std::uint8_t* first = states_.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(clip_.width()) +
                          static_cast<std::size_t>(x0);
    std::uint8_t* second = first + clip_.width();
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    __m128i lanes = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n)),
                                   _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7));
    __m128i state = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first));
    __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage));
    if (two) {
      state = _mm_unpacklo_epi64(state, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
      a = _mm_unpacklo_epi64(a, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + stride)));
    } else {
      lanes = _mm_unpacklo_epi64(lanes, zero);
    }
    a = _mm_and_si128(a, lanes);
    const __m128i changes = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(state, all)), all);
    if (_mm_movemask_epi8(changes) == 0) return true;
    unsigned newly = 0;
    const __m128i merged = Next(state, a, changes, times, newly);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(first), merged);
    if (two) _mm_storel_epi64(reinterpret_cast<__m128i*>(second), _mm_unpackhi_epi64(merged, merged));
    if ((newly & 0xffu) != 0) Hid(x0, y0, newly & 0xffu);
    if ((newly >> 8) != 0) Hid(x0, y0 + 1, newly >> 8);
    return false;
  }
#endif

 private:
#if defined(__SSE2__)
  // Sixteen states after a dot's blends at coverages `a`, `times` over, in
  // the lanes that `changes` (covered, not yet hidden): full coverage
  // counted, any other touched; `newly`, a bit for each lane hidden now.
  __m128i Next(__m128i state, __m128i a, __m128i changes, std::uint32_t times, unsigned& newly) const {
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    // A colour that never hides a pixel only breaks others' runs.
    const bool counts = hits_ <= kMostHits;
    const __m128i fresh = _mm_set1_epi8(static_cast<char>(run_ << 4));
    const __m128i same = _mm_cmpeq_epi8(_mm_and_si128(state, _mm_set1_epi8(static_cast<char>(0xf0))), fresh);
    const __m128i count = _mm_add_epi8(_mm_and_si128(same, _mm_and_si128(state, _mm_set1_epi8(15))),
                                       _mm_set1_epi8(static_cast<char>(times)));
    const __m128i enough = _mm_cmpgt_epi8(count, _mm_set1_epi8(static_cast<char>(std::min<std::uint32_t>(hits_, 16) - 1)));
    const __m128i counted = _mm_or_si128(enough, _mm_or_si128(fresh, count));
    const __m128i isFull = counts ? _mm_cmpeq_epi8(a, all) : zero;
    const __m128i next = _mm_or_si128(_mm_and_si128(isFull, counted), _mm_andnot_si128(isFull, fresh));
    newly = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(changes, _mm_cmpeq_epi8(next, all))));
    return _mm_or_si128(_mm_and_si128(changes, next), _mm_andnot_si128(changes, state));
  }

  // 0, 1, ..., 15 in the sixteen byte lanes.
  static __m128i Counting() { return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
#endif

  // Tiles of kTile x kTile pixels of the clip, each with the number of its
  // pixels not yet hidden: it only falls, as pixels are hidden.
  static constexpr int kTile = 8;
  std::size_t Tile(int x, int y) const {
    return static_cast<std::size_t>(y / kTile) * static_cast<std::size_t>(tilesAcross_) + static_cast<std::size_t>(x / kTile);
  }
  // Pixels from x (from the clip's left) on in row y hidden just now: the
  // bits of `newly`, pixel x first.
  void Hid(int x, int y, unsigned newly) {
    while (newly != 0) {
      const int within = x % kTile, take = kTile - within;
      const unsigned part = newly & ((1u << take) - 1);
      shownInTile_[Tile(x, y)] -= static_cast<std::uint8_t>(std::popcount(part));
      newly >>= take;
      x += take;
    }
  }

  QRect clip_;
  std::vector<std::uint8_t> states_;
  // Where pixels may have been touched since the counts were last set back
  // (once their area reaches the clip's, all of it).
  std::vector<QRect> touched_;
  std::size_t touchedArea_ = 0;
  int tilesAcross_;
  std::vector<std::uint8_t> shownInTile_;
  std::uint32_t run_ = 0;
  std::uint32_t hits_ = kMostHits + 1;
};

// How many blends at full coverage in a row of a premultiplied colour send
// every pixel to one value, channel by channel, as the painter blends (the
// colour times 255/255, then over); more than PixelStates::kMostHits where
// no such run is that short.
std::uint32_t HitsToHide(QRgb premultiplied) {
  const unsigned alpha = TimesCoverage(premultiplied >> 24, 255);
  const unsigned channels[4] = {premultiplied >> 24, (premultiplied >> 16) & 0xff, (premultiplied >> 8) & 0xff,
                                premultiplied & 0xff};
  std::uint32_t most = 0;
  for (unsigned channel : channels) {
    const unsigned s = TimesCoverage(channel, 255);
    unsigned low = 0, high = 255;
    std::uint32_t hits = 0;
    while (low != high && hits <= PixelStates::kMostHits) {
      low = s + TimesCoverage(low, 255 - alpha);
      high = s + TimesCoverage(high, 255 - alpha);
      ++hits;
    }
    most = std::max(most, hits);
  }
  return most;
}

// Small ellipses (observation dots, by the hundred thousand) on a raster
// device are drawn from images of one dot made once per style, size and
// quarter-pixel offset, which is many times faster than rasterising each
// ellipse. A dot without a rim on an image the painter blends plainly is
// not even drawn from an image: its coverage (one per size and offset) times
// its colour is blended straight into the pixels, exactly as the painter
// would draw its image, so its colour costs nothing. Where the processor
// can, eight pixels are blended at a time, every one of them. Elsewhere
// four are, and where a colour has a settled pixel (one it leaves as it is
// at any coverage), pixels already so are passed over, four at a time: in
// the thick of thousands of black dots over a few columns, about half of
// each dot's pixels are black already (the other half lies ahead, where the
// dots have not been yet); eight at a time, looking costs more than
// blending them. Vector devices (SVG, PDF, printers) always get real
// ellipses.
class DotSprites {
 public:
  static constexpr double kLargest = 48;
  static constexpr int kSteps = 4;  // offsets in quarter pixels
  static_assert(kSteps == 4, "a place in quarter pixels is split by its last two bits");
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
  // image (drawing a clear pixel changes nothing). Direct: rim-less dots may
  // be blended straight into the painter's image where that is exactly what
  // the painter would do. Settling: pixels settled in a dot's colour are
  // passed over there.
  // Wide: eight pixels at a time where the processor can, which costs less
  // than looking for settled pixels to pass over.
  DotSprites(const std::optional<BlendTarget>& target, bool cropped, bool direct, bool settling, bool wide)
      : cropped_(cropped), wide_(wide && CanBlendWide()), settling_(settling && !wide_) {
    if (cropped && direct) target_ = target;
  }

  // A dot's coverage without its clear rows and columns, each row padded
  // with clear pixels to Stride, a multiple of four: a pixel blended with
  // no coverage keeps its value exactly, so that a row's last pixels go four
  // at a time with the others wherever the image reaches that far.
  // After the last row, kCoverageSpare clear bytes, so that sixteen may be
  // read from any pixel.
  struct Coverage {
    std::vector<std::uint8_t> Alpha;
    int Left = 0, Top = 0, Width = 0, Height = 0, Stride = 0;
    // Each coverage byte times a premultiplied colour (TintedIn), as the
    // blend works it out, kept for the next dot of that colour.
    mutable std::vector<QRgb> Tinted;
    mutable QRgb TintedIn = 0;
  };
  static constexpr std::size_t kCoverageSpare = 16;

  // Where dots blended straight in land, one after another at one place
  // (`Times` of them): their coverage and the image pixel its first pixel
  // lands on; no coverage where they draw nothing in the clip. A run of a
  // million points at a plot's resolution has many such repeats.
  struct Placed {
    const Coverage* C = nullptr;
    int X0 = 0, Y0 = 0;
    std::uint32_t Times = 0;
    bool Hidden = false;  // found going back to leave no trace
    bool SamePlace(const Placed& p) const { return C == p.C && X0 == p.X0 && Y0 == p.Y0; }
  };

  // Where a dot blended straight in lands.
  Placed PlaceOf(const EllipseShape& e) {
    Placed p;
    if (!Fills(e)) return p;
    const double margin = 2;
    double ix = 0, iy = 0;
    int qx = 0, qy = 0;
    Offsets(e, margin, ix, iy, qx, qy);
    p.C = Place(e, margin, ix, iy, qx, qy, p.X0, p.Y0);
    p.Times = 1;
    return p;
  }

  // How many dots PlaceEach places at a time: their places stay in the
  // nearest cache until they are used.
  static constexpr std::size_t kBatch = 256;

  // The places of dots in a style at at[2·which[j]], at[2·which[j] + 1]
  // (j < n), each as PlaceOf gives it. A run of a million dots is placed a
  // batch at a time with no branch on where a dot lies, so that working out
  // one dot's place overlaps working out the next's: one at a time, each
  // place waited for the test of whether it is the last one's.
  void PlaceEach(const EllipseShape& style, const double* at, const std::uint32_t* which, std::size_t n, Placed* out) {
    if (!Fills(style)) {
      std::fill(out, out + n, Placed{});
      return;
    }
    const double margin = 2;
    const double halfWidth = style.Width / 2, halfHeight = style.Height / 2;
    UseSize(style);
    const BlendTarget& t = *target_;
    const std::int64_t clipLeft = t.Clip.left(), clipRight = t.Clip.right();
    const std::int64_t clipTop = t.Clip.top(), clipBottom = t.Clip.bottom();
    for (std::size_t j = 0; j < n; ++j) {
      const double x = at[2 * static_cast<std::size_t>(which[j])], y = at[2 * static_cast<std::size_t>(which[j]) + 1];
      // Where the dot's image starts, as Offsets works it out.
      const double left = x - halfWidth - margin, top = y - halfHeight - margin;
      if (!(std::abs(left) < kNear && std::abs(top) < kNear)) {
        EllipseShape dot = style;
        dot.X = x;
        dot.Y = y;
        out[j] = PlaceOf(dot);
        continue;
      }
      // In quarter pixels, rounded halves up: the whole pixel Offsets
      // takes times four plus its quarter-pixel offset. Four times a
      // double this small and a half more are exact.
      const std::int64_t qx = Floor(left * kSteps + 0.5), qy = Floor(top * kSteps + 0.5);
      const int offset = static_cast<int>(qx & (kSteps - 1)) * kSteps + static_cast<int>(qy & (kSteps - 1));
      const Coverage* c = recent_[static_cast<std::size_t>(offset)];
      if (c == nullptr) c = &CoverageOf(style, margin, offset / kSteps, offset % kSteps);
      const std::int64_t fx = (qx >> 2) + c->Left + t.Dx, fy = (qy >> 2) + c->Top + t.Dy;
      const bool shows = (c->Width != 0) & (fx + c->Width > clipLeft) & (fx <= clipRight) & (fy + c->Height > clipTop) &
                         (fy <= clipBottom);
      out[j].C = shows ? c : nullptr;
      out[j].X0 = static_cast<int>(fx);
      out[j].Y0 = static_cast<int>(fy);
      out[j].Times = 1;
    }
  }

  std::size_t DirectDots() const { return directDots_; }
  // The pixels of dots blended straight in that were passed over.
  std::size_t PassedOver() const { return passedOver_; }

  // Whether a dot is blended straight in here, its pixels known.
  bool Straight(const EllipseShape& e) const { return target_.has_value() && !Outlines(e); }

  // How many full blends in a row of a dot's colour hide a pixel.
  // Worked out once a colour: a coloured plot's runs, a dot or two each,
  // come in a few colours in turn.
  std::uint32_t HitsToHideOf(const EllipseShape& e) {
    const Rgb& fill = e.FillColour;
    auto [known, added] = hitsToHide_.try_emplace(qRgba(fill.Red, fill.Green, fill.Blue, AlphaOf(e.FillOpacity)));
    if (added) known->second = HitsToHide(FillColour(e));
    return known->second;
  }

  // Going back through a run of dots blended straight in, dots at one
  // place (with a coverage): whether the last of them (going back) leaves
  // no trace, its pixels hidden by those after it; if it may, its pixels'
  // states are moved back past them all.
  bool HiddenElseMark(const Placed& placed, PixelStates& states) {
    const Coverage* c = placed.C;
    const int x0 = placed.X0, y0 = placed.Y0;
    const std::uint32_t times = placed.Times;
    const QRect& clip = states.Clip();
    const int left = std::max(x0, clip.left()), right = std::min(x0 + c->Width - 1, clip.right());
    const int top = std::max(y0, clip.top()), bottom = std::min(y0 + c->Height - 1, clip.bottom());
    states.MayTouch(left, top, right, bottom);
    bool hidden = true;
    const auto rowOf = [&](int y) {
      return c->Alpha.data() + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(c->Stride) +
             static_cast<std::size_t>(left - x0);
    };
#if defined(__SSE2__)
    if (c->Stride <= 8) {
      // A small dot's rows two at a time.
      for (int y = top; y <= bottom; y += 2) {
        hidden &=
            states.MarkTwo(rowOf(y), c->Stride, left - clip.left(), y - clip.top(), right - left + 1, y < bottom, times);
      }
      return hidden;
    }
#endif
    for (int y = top; y <= bottom; ++y) {
      hidden &= states.Mark(rowOf(y), left - clip.left(), y - clip.top(), right - left + 1, times);
    }
    return hidden;
  }

  // Dots of a style blended straight in at their place (with a coverage).
  void DrawPlaced(const EllipseShape& e, const Placed& placed) { Blend(e, *placed.C, placed.X0, placed.Y0, placed.Times); }

  // A dot blended straight in (Straight).
  void DrawStraight(const EllipseShape& e) {
    const Placed placed = PlaceOf(e);
    if (placed.C != nullptr) DrawPlaced(e, placed);
  }

  void Draw(QPainter& painter, const EllipseShape& e) {
    double border = Outlines(e) ? e.BorderWidth : 0;
    if (target_ && border == 0) {
      DrawStraight(e);
      return;
    }
    double margin = std::ceil(border) + 2;
    double ix = 0, iy = 0;
    int qx = 0, qy = 0;
    Offsets(e, margin, ix, iy, qx, qy);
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

  // Within this of 0, a dot's place is worked out in whole numbers of
  // quarter pixels (PlaceEach); farther out, as PlaceOf does.
  static constexpr double kNear = 1 << 28;

  // The largest whole number at most v, for |v| well within an int64.
  static std::int64_t Floor(double v) {
    const auto whole = static_cast<std::int64_t>(v);
    return whole - static_cast<std::int64_t>(static_cast<double>(whole) > v);
  }

  // v (at least 0) rounded to the nearest whole number, halves up: as
  // std::lround does, without the call, made for every dot.
  static int Nearest(double v) {
    const int whole = static_cast<int>(v);
    return v - whole >= 0.5 ? whole + 1 : whole;
  }

  // The whole pixel (ix, iy) a dot's image starts at, within its margins,
  // and its offset from there in quarter pixels.
  static void Offsets(const EllipseShape& e, double margin, double& ix, double& iy, int& qx, int& qy) {
    const double left = e.X - e.Width / 2 - margin, top = e.Y - e.Height / 2 - margin;
    ix = std::floor(left);
    iy = std::floor(top);
    qx = Nearest((left - ix) * kSteps);
    qy = Nearest((top - iy) * kSteps);
    if (qx == kSteps) { qx = 0; ix += 1; }
    if (qy == kSteps) { qy = 0; iy += 1; }
  }

  // The smallest rectangle holding every pixel of an image that is not clear.
  static QRect Drawn(const QImage& image) {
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
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
  }

  // A dot's image and where it starts within the margins it was drawn in.
  // With so many images (a thousand colours at sixteen offsets) and the dots
  // coming in any order, each pixel kept costs memory traffic at every dot.
  struct Sprite {
    Sprite(QImage image, bool crop) {
      if (!crop) {
        Image = std::move(image);
        return;
      }
      const QRect drawn = Drawn(image);
      if (drawn.isEmpty()) return;  // nothing to draw
      Left = drawn.left();
      Top = drawn.top();
      Image = image.copy(drawn);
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
  const QImage& WhiteMask(const EllipseShape& e, double margin, int qx, int qy) {
    const ShapeKey shape{e.Width, e.Height, qx, qy};
    auto found = masks_.find(shape);
    if (found == masks_.end()) {
      EllipseShape white = e;
      white.FillColour = Rgb(255, 255, 255);
      white.FillOpacity = 100;
      found = masks_.emplace(shape, Make(white, margin, qx, qy)).first;
    }
    return found->second;
  }

  QImage Tint(const EllipseShape& e, double margin, int qx, int qy) {
    if (!Fills(e)) return Make(e, margin, qx, qy);
    const QImage& mask = WhiteMask(e, margin, qx, qy);
    QImage image(mask.size(), QImage::Format_ARGB32_Premultiplied);
    const std::uint64_t lanes = PixelBlend::Spread(FillColour(e));
    for (int y = 0; y < mask.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < mask.width(); ++x) {
        const std::uint64_t coverage = qAlpha(in[x]);
        out[x] = coverage == 0 ? 0 : PixelBlend::Scaled(lanes, coverage);
      }
    }
    return image;
  }

  // The coverage kept at hand is of this dot's size.
  void UseSize(const EllipseShape& e) {
    if (e.Width != lastWidth_ || e.Height != lastHeight_) {
      lastWidth_ = e.Width;
      lastHeight_ = e.Height;
      recent_.fill(nullptr);
    }
  }

  const Coverage& CoverageOf(const EllipseShape& e, double margin, int qx, int qy) {
    const int offset = qx * kSteps + qy;
    UseSize(e);
    if (recent_[static_cast<std::size_t>(offset)] != nullptr) return *recent_[static_cast<std::size_t>(offset)];
    const ShapeKey shape{e.Width, e.Height, qx, qy};
    auto found = coverage_.find(shape);
    if (found == coverage_.end()) {
      // Premultiplied, so a pixel is clear exactly where its coverage is 0.
      const QImage& mask = WhiteMask(e, margin, qx, qy);
      const QRect drawn = Drawn(mask);
      Coverage c;
      if (!drawn.isEmpty()) {
        c.Left = drawn.left();
        c.Top = drawn.top();
        c.Width = drawn.width();
        c.Height = drawn.height();
        c.Stride = (c.Width + 3) / 4 * 4;
        for (int y = drawn.top(); y <= drawn.bottom(); ++y) {
          const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
          for (int x = drawn.left(); x <= drawn.right(); ++x) c.Alpha.push_back(static_cast<std::uint8_t>(qAlpha(line[x])));
          c.Alpha.resize(c.Alpha.size() + static_cast<std::size_t>(c.Stride - c.Width), 0);
        }
        c.Alpha.resize(c.Alpha.size() + kCoverageSpare, 0);
      }
      found = coverage_.emplace(shape, std::move(c)).first;
    }
    recent_[static_cast<std::size_t>(offset)] = &found->second;
    return found->second;
  }

  // A dot's fill premultiplied as a brush is.
  static QRgb FillColour(const EllipseShape& e) {
    return PremultipliedAsPainted(qRgba(e.FillColour.Red, e.FillColour.Green, e.FillColour.Blue, AlphaOf(e.FillOpacity)));
  }

#if defined(__SSE2__)
  // x·a / 255 in each 16-bit lane, rounded as PixelBlend::Scaled: x·a is at most
  // 255·255, so the sum below cannot overflow a lane.
  static __m128i ScaledLanes(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
  }

  // Two pixels, a channel to a 16-bit lane: the colour times each pixel's
  // coverage, then source over the destination, s + d·(255 − αs)/255. Where
  // the colour is opaque this leaves s, where it is clear d: exactly the
  // painter's two shortcuts.
  static __m128i OverTwo(__m128i colour, __m128i coverage, __m128i destination) {
    const __m128i s = ScaledLanes(colour, coverage);
    __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i inverse = _mm_xor_si128(alpha, _mm_set1_epi16(0xff));
    return _mm_add_epi16(s, ScaledLanes(destination, inverse));
  }

  // Four pixels of a row: coverage bytes in, premultiplied pixels blended.
  static void BlendFour(__m128i colour, const std::uint8_t* in, QRgb* out) {
    std::uint32_t four;
    std::memcpy(&four, in, sizeof four);
    if (four == 0) return;
    const __m128i zero = _mm_setzero_si128();
    __m128i coverage = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);  // c0..c3 in words
    coverage = _mm_unpacklo_epi16(coverage, coverage);                                       // c0 c0 c1 c1 ...
    const __m128i low = _mm_unpacklo_epi32(coverage, coverage), high = _mm_unpackhi_epi32(coverage, coverage);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i blendedLow = OverTwo(colour, low, _mm_unpacklo_epi8(d, zero));
    const __m128i blendedHigh = OverTwo(colour, high, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(blendedLow, blendedHigh));
  }
#endif

  // A dot's coverage and the image pixel its first pixel lands on (x0, y0);
  // nullptr where it covers no pixel of the clip.
  const Coverage* Place(const EllipseShape& e, double margin, double ix, double iy, int qx, int qy, int& x0,
                        int& y0) {
    const Coverage& c = CoverageOf(e, margin, qx, qy);
    if (c.Width == 0) return nullptr;
    const BlendTarget& t = *target_;
    // Where the image's first pixel lands, tested in doubles before it is
    // made an int: a dot far off the image draws nothing.
    const double fx = ix + c.Left + t.Dx, fy = iy + c.Top + t.Dy;
    if (fx + c.Width <= t.Clip.left() || fx > t.Clip.right() || fy + c.Height <= t.Clip.top() ||
        fy > t.Clip.bottom()) {
      return nullptr;
    }
    x0 = static_cast<int>(fx);
    y0 = static_cast<int>(fy);
    return &c;
  }

  // A dot's coverage blended `times` over at one place.
  void Blend(const EllipseShape& e, const Coverage& c, int x0, int y0, std::uint32_t times = 1) {
    const BlendTarget& t = *target_;
    const int left = std::max(x0, t.Clip.left()), right = std::min(x0 + c.Width - 1, t.Clip.right());
    // The padding too, where the image has the pixels.
    [[maybe_unused]] const int padded = std::min(x0 + c.Stride - 1, t.Clip.right());
    const int top = std::max(y0, t.Clip.top()), bottom = std::min(y0 + c.Height - 1, t.Clip.bottom());
    const Rgb& fill = e.FillColour;
    const QRgb rgba = qRgba(fill.Red, fill.Green, fill.Blue, AlphaOf(e.FillOpacity));
    const bool sameColour = rgba == lastRgba_ && hasColour_;
    if (!sameColour) {
      lastRgba_ = rgba;
      lastPremultiplied_ = FillColour(e);
      lastLanes_ = PixelBlend::Spread(lastPremultiplied_);
      if (settling_) {
        // Worked out once a colour: dots of a few colours in turn (a
        // coloured plot's) change colour at nearly every dot, and each
        // working out tries every coverage.
        auto [known, added] = settledOf_.try_emplace(rgba);
        if (added) known->second = SettledPixelOf(rgba);
        lastSettled_ = known->second;
      } else {
        lastSettled_ = std::nullopt;
      }
      hasColour_ = true;
    }
    directDots_ += times;
#if defined(PARVEX_WIDE_BLEND)
    if (wide_) {
      // A colour kept from dot to dot (a plot's many dots of one group)
      // has its coverage times the colour worked out once.
      if (sameColour) {
        BlendRowsTinted(c, t, x0, y0, left, right, padded, top, bottom, times);
      } else {
        BlendRowsWide(c, t, x0, y0, left, right, padded, top, bottom, times);
      }
      return;
    }
#endif
    if (lastSettled_) {
      BlendRows<true>(c, t, x0, y0, left, right, padded, top, bottom, times);
    } else {
      BlendRows<false>(c, t, x0, y0, left, right, padded, top, bottom, times);
    }
  }

  // The rows of a dot's coverage from top to bottom (within the clip)
  // blended into the image, each pixel `times` over. Settling: pixels equal
  // to the colour's settled pixel are left as they are (and stay so).
  template <bool Settling>
  void BlendRows(const Coverage& c, const BlendTarget& t, int x0, int y0, int left, int right, [[maybe_unused]] int padded,
                 int top, int bottom, std::uint32_t times) {
    const RestColour colour = ColourForRest<Settling>();
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* in = c.Alpha.data() + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(c.Stride) +
                               static_cast<std::size_t>(left - x0);
      auto* out = reinterpret_cast<QRgb*>(t.Bits + static_cast<qsizetype>(y) * t.Stride) + left;
      BlendRest<Settling>(colour, in, out, left, right, padded, times);
    }
  }

  // The dot's colour as BlendRest takes it, worked out once a dot.
  struct RestColour {
    std::uint64_t Lanes = 0;
    QRgb Settled = 0;
#if defined(__SSE2__)
    __m128i Two;          // two pixels of the colour, a channel a 16-bit lane
    __m128i SettledFour;  // four settled pixels
#endif
  };
  template <bool Settling>
  RestColour ColourForRest() const {
    RestColour r;
    r.Lanes = lastLanes_;
    r.Settled = Settling ? *lastSettled_ : 0;
#if defined(__SSE2__)
    r.Two = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(lastPremultiplied_)), _mm_setzero_si128());
    r.SettledFour = _mm_set1_epi32(static_cast<int>(r.Settled));
#endif
    return r;
  }

  // A row from pixel x (coverage in, image pixels out) on: four at a time
  // as far as the padding reaches, then one at a time.
  template <bool Settling>
  void BlendRest(const RestColour& colour, const std::uint8_t* in, QRgb* out, int x, int right,
                 [[maybe_unused]] int padded, std::uint32_t times) {
#if defined(__SSE2__)
    for (; x + 3 <= padded; x += 4, in += 4, out += 4) {
      if constexpr (Settling) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(d, colour.SettledFour)) == 0xffff) {
          passedOver_ += 4;
          continue;
        }
      }
      for (std::uint32_t k = 0; k < times; ++k) BlendFour(colour.Two, in, out);
    }
#endif
    for (; x <= right; ++x, ++in, ++out) {
      if (*in == 0) continue;
      if constexpr (Settling) {
        if (*out == colour.Settled) {
          ++passedOver_;
          continue;
        }
      }
      // Source over as the painter blends an image: s + d·(255 − αs)/255.
      for (std::uint32_t k = 0; k < times; ++k) PixelBlend::Over(*out, colour.Lanes, *in);
    }
  }

  // Whether this processor blends eight pixels at a time.
  static bool CanBlendWide() {
#if defined(PARVEX_WIDE_BLEND)
    static const bool wide = __builtin_cpu_supports("avx2") != 0;
    return wide;
#else
    return false;
#endif
  }

#if defined(PARVEX_WIDE_BLEND)
  // Eight pixels of a row as BlendFour blends four, with the same
  // arithmetic in each 16-bit lane: each half of a 256-bit register holds
  // four pixels, and unpacking and packing keep to their half.
  PARVEX_WIDE_BLEND static void BlendEight(__m256i colour, const std::uint8_t* in, QRgb* out) {
    std::uint64_t eight;
    std::memcpy(&eight, in, sizeof eight);
    if (eight == 0) return;
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(eight)), _mm_setzero_si128());
    // c0 c0 c1 c1 c2 c2 c3 c3 | c4 c4 c5 c5 c6 c6 c7 c7
    const __m256i coverage = _mm256_set_m128i(_mm_unpackhi_epi16(words, words), _mm_unpacklo_epi16(words, words));
    const __m256i low = _mm256_unpacklo_epi32(coverage, coverage), high = _mm256_unpackhi_epi32(coverage, coverage);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    const __m256i blendedLow = OverTwoWide(colour, low, _mm256_unpacklo_epi8(d, zero));
    const __m256i blendedHigh = OverTwoWide(colour, high, _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(blendedLow, blendedHigh));
  }

  PARVEX_WIDE_BLEND static __m256i ScaledLanesWide(__m256i x, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
  }

  // s + d·(255 − αs)/255, a channel a 16-bit lane.
  PARVEX_WIDE_BLEND static __m256i SourceOverWide(__m256i s, __m256i destination) {
    __m256i alpha = _mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm256_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    const __m256i inverse = _mm256_xor_si256(alpha, _mm256_set1_epi16(0xff));
    return _mm256_add_epi16(s, ScaledLanesWide(destination, inverse));
  }

  PARVEX_WIDE_BLEND static __m256i OverTwoWide(__m256i colour, __m256i coverage, __m256i destination) {
    return SourceOverWide(ScaledLanesWide(colour, coverage), destination);
  }

  // Eight pixels of a row as BlendEight blends them, their colour times
  // their coverage (a pixel each) worked out already.
  PARVEX_WIDE_BLEND static void BlendEightTinted(const QRgb* tinted, QRgb* out) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tinted));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    const __m256i low = SourceOverWide(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i high = SourceOverWide(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(low, high));
  }

  // BlendRowsWide with the coverage times the colour kept with the
  // coverage (made here for a colour it has not been blended in last).
  PARVEX_WIDE_BLEND void BlendRowsTinted(const Coverage& c, const BlendTarget& t, int x0, int y0, int left, int right,
                                         int padded, int top, int bottom, std::uint32_t times) {
    if (c.Tinted.empty() || c.TintedIn != lastPremultiplied_) {
      c.Tinted.resize(c.Alpha.size());
      for (std::size_t i = 0; i < c.Alpha.size(); ++i) {
        c.Tinted[i] = c.Alpha[i] == 0 ? 0 : PixelBlend::Scaled(lastLanes_, c.Alpha[i]);
      }
      c.TintedIn = lastPremultiplied_;
    }
    const RestColour rest = ColourForRest<false>();
    for (int y = top; y <= bottom; ++y) {
      const std::size_t from = static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(c.Stride) +
                               static_cast<std::size_t>(left - x0);
      const std::uint8_t* in = c.Alpha.data() + from;
      const QRgb* tinted = c.Tinted.data() + from;
      auto* out = reinterpret_cast<QRgb*>(t.Bits + static_cast<qsizetype>(y) * t.Stride) + left;
      int x = left;
      for (; x + 7 <= padded; x += 8, in += 8, tinted += 8, out += 8) {
        for (std::uint32_t k = 0; k < times; ++k) BlendEightTinted(tinted, out);
      }
      BlendRest<false>(rest, in, out, x, right, padded, times);
    }
  }

  // BlendRows eight pixels at a time, then as it goes on, every pixel
  // blended: testing for settled pixels costs more than blending them.
  PARVEX_WIDE_BLEND void BlendRowsWide(const Coverage& c, const BlendTarget& t, int x0, int y0, int left, int right,
                                       int padded, int top, int bottom, std::uint32_t times) {
    const RestColour rest = ColourForRest<false>();
    const __m256i colour = _mm256_broadcastsi128_si256(rest.Two);
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* in = c.Alpha.data() + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(c.Stride) +
                               static_cast<std::size_t>(left - x0);
      auto* out = reinterpret_cast<QRgb*>(t.Bits + static_cast<qsizetype>(y) * t.Stride) + left;
      int x = left;
      for (; x + 7 <= padded; x += 8, in += 8, out += 8) {
        for (std::uint32_t k = 0; k < times; ++k) BlendEight(colour, in, out);
      }
      BlendRest<false>(rest, in, out, x, right, padded, times);
    }
  }
#endif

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
  bool wide_;
  bool settling_;
  std::unordered_map<Key, Sprite, KeyHash> sprites_;
  std::map<ShapeKey, QImage> masks_;  // coverage in white, by size and offset
  std::optional<BlendTarget> target_;
  std::map<ShapeKey, Coverage> coverage_;
  // The coverage of the last size at each offset, and the last colour.
  double lastWidth_ = -1, lastHeight_ = -1;
  std::array<const Coverage*, kSteps * kSteps> recent_{};
  QRgb lastRgba_ = 0;
  QRgb lastPremultiplied_ = 0;
  std::uint64_t lastLanes_ = 0;
  std::optional<QRgb> lastSettled_;
  std::unordered_map<QRgb, std::optional<QRgb>> settledOf_;  // by colour (unpremultiplied)
  std::unordered_map<QRgb, std::uint32_t> hitsToHide_;        // likewise
  bool hasColour_ = false;
  std::size_t directDots_ = 0, passedOver_ = 0;
};

}  // namespace

namespace {

std::atomic<bool> directDotBlending{true};
std::atomic<std::size_t> directlyBlendedDots{0};
std::atomic<bool> passingOverSettled{true};
std::atomic<bool> wideDotBlending{true};
std::atomic<bool> thinLinesDirect{true};
std::atomic<bool> leavingOutHidden{true};
std::atomic<std::size_t> leftOutShapes{0};
std::atomic<std::size_t> passedOverPixels{0};

// The program's own ways around the painter's work, each of which a test
// may turn off to compare the pixels with those it would give otherwise.
struct Shortcuts {
  bool DirectDots = true;  // rim-less dots blended straight into the image
  bool PassOver = true;    // pixels settled in a dot's colour passed over
  bool ThinLines = true;   // thin lines blended straight into the image
  bool LeaveOutHidden = true;  // shapes that leave no trace left out
  bool Wide = true;            // dots blended eight pixels at a time where the processor can
};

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
    const double reach = 2 + std::abs(s.BorderWidth);
    return high + reach >= Top && low - reach <= Bottom + 1;
  }
};

// The pieces of a drawing in order: shapes of their own (At null) and runs
// (their style and positions).
struct Part {
  const ShapeBase* Shape = nullptr;
  const std::vector<double>* At = nullptr;
};

// Runs of a dot or two (a coloured plot's, by the million) each lie in
// memory of their own: going through them waits on memory at every run
// unless what a run holds is asked for some runs ahead. Two steps: the
// style and the list of positions first, then the positions the list
// names (read from the list fetched in the first step).
constexpr std::size_t kAhead = 16;
void FetchAhead(const std::vector<Part>& parts, std::size_t near, std::size_t far) {
#if defined(__GNUC__) || defined(__clang__)
  if (far < parts.size()) {
    __builtin_prefetch(parts[far].Shape);
    __builtin_prefetch(parts[far].At);
  }
  if (near < parts.size() && parts[near].At != nullptr) __builtin_prefetch(parts[near].At->data());
#else
  (void)parts;
  (void)near;
  (void)far;
#endif
}

// From this many shapes on, the shapes at the end of a drawing are looked
// through for those that leave no trace; below it the look costs more than
// it may save.
constexpr std::size_t kShapesWorthLookingBack = 2000;
// How far a line the painter strokes (a pen of at most a pixel, square
// ends, smoothed) may reach beyond its ends, in pixels: well over what it
// does.
constexpr int kStrokeReach = 3;

// The dots of a run placed a batch at a time (DotSprites::PlaceEach).
struct DotBatch {
  std::array<std::uint32_t, DotSprites::kBatch> Which{};  // the dots kept
  std::array<DotSprites::Placed, DotSprites::kBatch> Places;  // theirs, in turn

  // Dots begin to end (at most kBatch) of the run at `at` that the band
  // keeps, placed; returns how many.
  template <class Keep>
  std::size_t Place(DotSprites& sprites, EllipseShape& dot, const std::vector<double>& at, std::size_t begin,
                    std::size_t end, Keep&& keep) {
    std::size_t n = 0;
    for (std::size_t k = begin; k < end; ++k) {
      dot.X = at[2 * k];
      dot.Y = at[2 * k + 1];
      if (keep(dot)) Which[n++] = static_cast<std::uint32_t>(k);
    }
    sprites.PlaceEach(dot, at.data(), Which.data(), n, Places.data());
    return n;
  }
};

// Dots at a place (with a coverage) join the open group where they land
// where it does; otherwise the open group, if any, is done with and they
// open the next.
template <class Done>
void JoinOrOpen(DotSprites::Placed& open, const DotSprites::Placed& p, Done&& done) {
  if (open.C != nullptr && open.SamePlace(p)) {
    open.Times += p.Times;
    return;
  }
  if (open.C != nullptr) done(open);
  open = p;
}

// What going back found of a piece of a drawing.
struct LookedBack {
  // A run of lines: a flag for each, set where it leaves no trace.
  std::vector<char> Hidden;
  // A run of dots: whether it was gone through, and if so the dots that
  // draw in the clip, those one after another at one place together, from
  // the last back (each Hidden where it leaves no trace): all the drawing
  // needs of it.
  bool Placed = false;
  std::size_t FirstDot = 0, Dots = 0;  // in LookedBackAll::Dots
};

// What going back found of every piece, the dots of all the runs kept
// together: a run of one dot costs no list of its own.
struct LookedBackAll {
  std::vector<LookedBack> Pieces;
  std::vector<DotSprites::Placed> Dots;
};

// Going back from the last piece, through the runs of dots blended straight
// in and of thin lines at the drawing's end, which of their shapes leave no
// trace (PixelStates), for each piece (nothing where it was not gone
// through). The look stops at the first piece whose pixels are not known
// here.
// Every: every shape is kept (no band), so that room for each dot's place
// is made at once.
template <class Keep>
LookedBackAll HiddenShapes(const std::vector<Part>& parts, const BlendTarget& target, bool straightLines,
                           DotSprites& sprites, Keep&& keep, bool every, std::size_t& count) {
  LookedBackAll all;
  all.Pieces.resize(parts.size());
  std::vector<LookedBack>& hidden = all.Pieces;
  PixelStates states(target.Clip);
  // Made once: a run of one dot (a coloured plot's dots change colour at
  // nearly every dot) must not pay for a batch's room each.
  DotBatch batch;
  const double dx = kStrokeShift + target.Dx, dy = kStrokeShift + target.Dy;
  for (std::size_t i = parts.size(); i-- > 0;) {
    // (Beyond the first part, the indices wrap past the end: no fetch.)
    FetchAhead(parts, i - kAhead, i - 2 * kAhead);
    const Part& part = parts[i];
    const ShapeBase& style = *part.Shape;
    if (part.At == nullptr || style.Rotation != 0 || style.Scale != 1) break;
    const std::vector<double>& at = *part.At;
    if (const auto* first = style.As<SegmentShape>()) {
      std::vector<char>& flags = hidden[i].Hidden;
      if (!SegmentRun::Suits(*first)) break;
      flags.assign(at.size() / 4, 0);
      SegmentShape line = *first;
      const bool outlined = Outlines(line);
      const double w = line.BorderWidth;
      for (std::size_t k = flags.size(); k-- > 0;) {
        const double* p = at.data() + 4 * k;
        line.X = p[0];
        line.Y = p[1];
        line.X2 = p[2];
        line.Y2 = p[3];
        if (!outlined || !keep(line)) continue;  // drawn nowhere here
        const double x1 = p[0] + dx, y1 = p[1] + dy, x2 = p[2] + dx, y2 = p[3] + dy;
        // A rectangle w across and w beyond each end, or the stroker's reach.
        const double reach =
            straightLines && ThinLines::Suits(target.Width, target.Height, x1, y1, x2, y2, w) ? w : kStrokeReach;
        // A line too far out to be followed ends the look: the shapes before
        // it are drawn.
        if (!(std::abs(x1) < 1e9 && std::abs(y1) < 1e9 && std::abs(x2) < 1e9 && std::abs(y2) < 1e9)) return all;
        if (states.LineHiddenElseTouch(x1, y1, x2, y2, reach)) {
          flags[k] = 1;
          ++count;
        }
      }
    } else if (const auto* oval = style.As<EllipseShape>()) {
      if (!DotSprites::Suits(*oval) || !sprites.Straight(*oval)) break;
      const std::size_t dots = at.size() / 2;
      EllipseShape dot = *oval;
      states.StartRun(sprites.HitsToHideOf(dot));
      std::vector<DotSprites::Placed>& placed = all.Dots;
      hidden[i].FirstDot = placed.size();
      if (every && placed.capacity() < placed.size() + dots) {
        placed.reserve(std::max(placed.size() + dots, 2 * placed.capacity()));
      }
      // Dots one after another at one place are marked together: `open`.
      DotSprites::Placed open;
      const auto close = [&](DotSprites::Placed& group) {
        group.Hidden = sprites.HiddenElseMark(group, states);
        if (group.Hidden) count += group.Times;
        placed.push_back(group);
      };
      // A batch at a time, from its end.
      for (std::size_t end = dots; end > 0;) {
        const std::size_t begin = end > DotSprites::kBatch ? end - DotSprites::kBatch : 0;
        for (std::size_t j = batch.Place(sprites, dot, at, begin, end, keep); j-- > 0;) {
          const DotSprites::Placed& p = batch.Places[j];
          if (p.C == nullptr) {
            ++count;  // nothing to draw in the clip
          } else {
            JoinOrOpen(open, p, close);
          }
        }
        end = begin;
      }
      if (open.C != nullptr) close(open);
      hidden[i].Dots = placed.size() - hidden[i].FirstDot;
      hidden[i].Placed = true;
    } else {
      break;
    }
  }
  return all;
}

// Returns how many dots were blended straight into the painter's image.
// With a band, only the shapes that may reach its rows are drawn.
std::size_t DrawShapes(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways,
                       const RowBand* band = nullptr) {
  painter.save();
  painter.translate(x, y);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  StyleCache style(painter);
  const bool raster = painter.paintEngine() != nullptr &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.worldTransform().type() <= QTransform::TxTranslate;
  const QTransform& placed = painter.worldTransform();
  const bool cropped = raster && placed.dx() == std::floor(placed.dx()) && placed.dy() == std::floor(placed.dy());
  const std::optional<BlendTarget> direct =
      cropped && (ways.DirectDots || ways.ThinLines || ways.LeaveOutHidden) ? BlendTargetOf(painter) : std::nullopt;
  DotSprites sprites(direct, cropped, ways.DirectDots, ways.PassOver, ways.Wide);
  SegmentRun segments(painter, style, band != nullptr, ways.ThinLines ? direct : std::nullopt);
  const auto keep = [band](const ShapeBase& s) { return band == nullptr || band->Touches(s); };
  const auto draw = [&](const ShapeBase& s) {
    if (!s.IsFinite()) return;
    bool turned = s.Rotation != 0 || s.Scale != 1;
    if (raster && !turned && s.Kind() == ShapeKind::Segment && SegmentRun::Suits(*s.As<SegmentShape>())) {
      segments.Add(*s.As<SegmentShape>());
      return;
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
  };
  std::vector<Part> parts;
  drawing.ForEachPiece([&](const ShapeBase& s) { parts.push_back({&s, nullptr}); },
                       [&](const ShapeBase& s, const std::vector<double>& at, std::size_t) {
                         parts.push_back({&s, &at});
                       });
  std::size_t leftOut = 0;
  // Made once, as in HiddenShapes.
  DotBatch batch;
  LookedBackAll lookedBack;
  const std::vector<LookedBack>& hidden = lookedBack.Pieces;
  if (ways.LeaveOutHidden && raster && direct && drawing.ShapeCount() >= kShapesWorthLookingBack) {
    lookedBack = HiddenShapes(parts, *direct, ways.ThinLines, sprites, keep, band == nullptr, leftOut);
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    FetchAhead(parts, i + kAhead, i + 2 * kAhead);
    const Part& part = parts[i];
    if (part.At == nullptr) {
      if (keep(*part.Shape)) draw(*part.Shape);
      continue;
    }
    // What going back found of the run, if it got this far.
    const LookedBack* looked = i < hidden.size() ? &hidden[i] : nullptr;
    const std::vector<char>* flags = looked != nullptr && !looked->Hidden.empty() ? &looked->Hidden : nullptr;
    // Each shape of the run in turn, as one object moved from place to place.
    const std::vector<double>& at = *part.At;
    // A run's positions are finite (a drawing keeps no others), and what
    // decides how its shapes are drawn is its style's: thin lines and dots
    // blended straight in go to their drawing at once.
    const ShapeBase& runStyle = *part.Shape;
    const bool plain = raster && runStyle.Rotation == 0 && runStyle.Scale == 1 && runStyle.IsFinite();
    if (const auto* first = runStyle.As<SegmentShape>()) {
      SegmentShape line = *first;
      const bool thin = plain && SegmentRun::Suits(line);
      for (std::size_t k = 0; 4 * k + 3 < at.size(); ++k) {
        if (flags != nullptr && (*flags)[k] != 0) continue;
        line.X = at[4 * k];
        line.Y = at[4 * k + 1];
        line.X2 = at[4 * k + 2];
        line.Y2 = at[4 * k + 3];
        if (!keep(line)) continue;
        if (thin) {
          segments.Add(line);
        } else {
          draw(line);
        }
      }
    } else if (const auto* oval = runStyle.As<EllipseShape>()) {
      EllipseShape dot = *oval;
      const bool straight = plain && DotSprites::Suits(dot) && sprites.Straight(dot);
      if (straight) {
        segments.Flush();
        // Dots one after another at one place are blended together.
        DotSprites::Placed open;
        const auto blend = [&](const DotSprites::Placed& group) { sprites.DrawPlaced(dot, group); };
        if (looked != nullptr && looked->Placed) {
          // Gone through going back: its dots are placed already.
          for (std::size_t j = looked->FirstDot + looked->Dots; j-- > looked->FirstDot;) {
            const DotSprites::Placed& p = lookedBack.Dots[j];
            if (!p.Hidden) JoinOrOpen(open, p, blend);
          }
        } else {
          const std::size_t dots = at.size() / 2;
          for (std::size_t begin = 0; begin < dots; begin += DotSprites::kBatch) {
            const std::size_t n = batch.Place(sprites, dot, at, begin, std::min(dots, begin + DotSprites::kBatch), keep);
            for (std::size_t j = 0; j < n; ++j) {
              if (batch.Places[j].C != nullptr) JoinOrOpen(open, batch.Places[j], blend);
            }
          }
        }
        if (open.C != nullptr) blend(open);
        continue;
      }
      for (std::size_t k = 0; 2 * k + 1 < at.size(); ++k) {
        dot.X = at[2 * k];
        dot.Y = at[2 * k + 1];
        if (keep(dot)) draw(dot);
      }
    }
  }
  segments.Flush();
  painter.restore();
  directlyBlendedDots += sprites.DirectDots();
  passedOverPixels += sprites.PassedOver();
  leftOutShapes += leftOut;
  return sprites.DirectDots();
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

// From this many shapes on, a drawing on an image is split into bands of
// rows, each drawn on its own thread of the pool; below it the hand-offs
// cost more than they save.
constexpr std::size_t kShapesWorthBands = 20000;
// No band is made thinner than this many rows.
constexpr int kThinnestBand = 8;

// Runs each job on a thread of the pool and waits for them all; the first
// failure is thrown again here.
void RunOnPool(QThreadPool& pool, std::size_t count, const std::function<void(std::size_t)>& job) {
  QSemaphore done;
  std::vector<std::exception_ptr> failed(count + 1);
  std::size_t started = 0;
  try {
    for (; started < count; ++started) {
      pool.start([&, i = started] {
        try {
          job(i);
        } catch (...) {
          failed[i] = std::current_exception();
        }
        done.release();
      });
    }
  } catch (...) {
    // Those started are waited for before the failure to start one is
    // thrown: they use this frame.
    failed[count] = std::current_exception();
  }
  done.acquire(static_cast<int>(started));
  for (const std::exception_ptr& e : failed) {
    if (e) std::rethrow_exception(e);
  }
}

// The image a painter draws straight on, where it may be drawn in bands: a
// plain image of the program's formats, no clip but a whole-pixel rectangle,
// blending plainly under a mere translation. Every band then draws with its
// own painter on its own image object over the same pixels (one image
// object takes one painter), clipped to its rows, its coordinates those of
// the whole image: a thin line's pixels depend only on the image's size and
// the line, not on the clip, and every other shape's on each pixel alone,
// so the bands together are the picture drawn in one pass. Within a band
// the shapes keep their order, so translucent shapes blend as before.
struct BandTarget {
  uchar* Bits = nullptr;
  int Width = 0, Height = 0;
  qsizetype Stride = 0;
  QImage::Format Format = QImage::Format_Invalid;
  QRect Clip;  // in the image's pixels
};

std::optional<BandTarget> BandsOn(QPainter& p) {
  QImage* image = PlainImageOf(p);
  if (image == nullptr || !p.paintEngine()->systemClip().isEmpty()) return std::nullopt;
  const QImage::Format format = image->format();
  const QTransform& world = p.worldTransform();
  if (world.type() > QTransform::TxTranslate || p.deviceTransform() != world) return std::nullopt;
  BandTarget target;
  target.Clip = image->rect();
  if (p.hasClipping()) {
    // Taken as it stands only when it is one rectangle of whole pixels.
    const QRegion region = p.clipRegion();
    if (region.rectCount() != 1 || QRectF(region.boundingRect()) != p.clipBoundingRect()) return std::nullopt;
    if (world.dx() != std::floor(world.dx()) || world.dy() != std::floor(world.dy())) return std::nullopt;
    target.Clip &= p.transform().mapRect(region.boundingRect());
  }
  target.Bits = image->bits();
  target.Width = image->width();
  target.Height = image->height();
  target.Stride = image->bytesPerLine();
  target.Format = format;
  return target;
}

// Whether the shape's pixels change at all under a clip: an outline finer
// than a pixel is blended another way (with other rounding) wherever the
// painter has a clip, so a drawing with one is drawn in one pass.
bool ChangesUnderAClip(const ShapeBase& s) {
  return s.BorderWidth < 1 && s.Kind() != ShapeKind::Label && Outlines(s);
}

// Whether the shape's pixels inside a clip rectangle that cuts through it
// are those it has drawn whole. So are those of lines of one pixel, dots,
// boxes, figures, texts and images; but the engine cuts a line of any
// other width, and a turned shape, at the clip's edge before it covers
// pixels, which moves its edges by a trace.
bool CutsExactly(const ShapeBase& s) {
  if (s.Kind() == ShapeKind::Label) return true;
  if (s.Rotation != 0 || s.Scale != 1) return false;
  if (s.Kind() == ShapeKind::Segment) return s.BorderWidth == 1 || !Outlines(s);
  return true;
}

// The rows (in the picture's coordinates) a shape may draw on, widened by
// its outline, half a pixel and antialiasing; a turned shape, within the
// circle its box turns in.
std::pair<double, double> RowsOf(const ShapeBase& s) {
  const double reach = 2 + std::abs(s.BorderWidth);
  double low = s.Y, high = s.Y, radius = 0;
  switch (s.Kind()) {
    case ShapeKind::Segment: {
      const auto& line = *s.As<SegmentShape>();
      low = std::min(line.Y, line.Y2);
      high = std::max(line.Y, line.Y2);
      radius = std::max({std::abs(line.X2 - line.X), std::abs(line.Y2 - line.Y)});
      break;
    }
    case ShapeKind::Box: radius = std::hypot(s.As<BoxShape>()->Width, s.As<BoxShape>()->Height) / 2; break;
    case ShapeKind::Ellipse:
      radius = std::hypot(s.As<EllipseShape>()->Width, s.As<EllipseShape>()->Height) / 2;
      break;
    case ShapeKind::Image: radius = std::hypot(s.As<ImageShape>()->Width, s.As<ImageShape>()->Height) / 2; break;
    case ShapeKind::Path:
      for (const PathShape::Piece& piece : s.As<PathShape>()->Pieces) {
        radius = std::max({radius, std::hypot(piece.X1 - s.X, piece.Y1 - s.Y), std::hypot(piece.X2 - s.X, piece.Y2 - s.Y)});
      }
      break;
    case ShapeKind::Label: return {-1e300, 1e300};
  }
  if (s.Rotation != 0 || s.Scale != 1) {
    const double turned = (radius + reach) * std::max(1.0, std::abs(s.Scale)) + 1;
    return {s.Y - turned, s.Y + turned};
  }
  if (s.Kind() != ShapeKind::Segment) {
    low = s.Y - radius;
    high = s.Y + radius;
  }
  return {low - reach, high + reach + 1};
}

// Where the clip's rows may be split into bands: for each row, how many
// shapes have their middle on it, and whether a band may begin at it (no
// shape that a cut would change reaches over its top edge).
struct RowCensus {
  std::vector<std::size_t> Middles;
  std::vector<char> Uncut;
  std::size_t Counted = 0;
  bool OnePass = false;  // a shape would change under any clip

  RowCensus(const VectorDrawing& drawing, const QRect& clip, double dy)
      : Middles(static_cast<std::size_t>(clip.height()), 0), Uncut(static_cast<std::size_t>(clip.height()) + 1, 1) {
    const double top = clip.top() - dy, rows = clip.height();
    // Counted `weight` times on the row of its middle.
    auto count = [&](double middle, std::size_t weight) {
      middle -= top;
      if (!(middle >= 0 && middle < rows)) return;
      Middles[static_cast<std::size_t>(middle)] += weight;
      Counted += weight;
    };
    auto each = [&](const ShapeBase& s) {
      if (ChangesUnderAClip(s)) OnePass = true;
      if (!CutsExactly(s)) {
        // Rows first..last (from the clip's top) must stay in one band.
        const auto [low, high] = RowsOf(s);
        const double first = std::max(0.0, std::floor(low - top)), last = std::min(rows - 1, std::floor(high - top));
        for (double r = first + 1; r <= last; ++r) Uncut[static_cast<std::size_t>(r)] = 0;
      }
      const auto* line = s.As<SegmentShape>();
      count(line != nullptr ? (s.Y + line->Y2) / 2 : s.Y, 1);
    };
    drawing.ForEachPiece(each, [&](const ShapeBase& style, const std::vector<double>& at, std::size_t stride) {
      if (ChangesUnderAClip(style) || !CutsExactly(style)) {
        VectorDrawing::ForEachInRun(style, at, each);
        return;
      }
      // Whether a shape of a run may be cut is the run's style's alone, so
      // its positions are only sampled, for the bands' balance.
      constexpr std::size_t kSample = 8;
      const std::size_t n = at.size() / stride;
      for (std::size_t i = 0; i < n; i += kSample) {
        const double* p = at.data() + i * stride;
        count(stride == 4 ? (p[1] + p[3]) / 2 : p[1], std::min(kSample, n - i));
      }
    });
  }
  bool MayStart(int row) const { return Uncut[static_cast<std::size_t>(row)] != 0; }
};

// Rows of the clip split into bands with about as many shapes each (by
// each shape's middle row): the first row of each band, and one past the
// clip's last row at the end.
std::vector<int> BandStarts(const RowCensus& census, const QRect& clip, int bands) {
  std::vector<int> starts{clip.top()};
  std::size_t sum = 0;
  int lastStart = 0;
  for (int row = 0; row + 1 < clip.height() && static_cast<int>(starts.size()) < bands; ++row) {
    sum += census.Middles[static_cast<std::size_t>(row)];
    const std::size_t share = census.Counted * starts.size() / static_cast<std::size_t>(bands);
    const int next = row + 1;
    if (sum >= share && next - lastStart >= kThinnestBand && clip.height() - next >= kThinnestBand &&
        census.MayStart(next)) {
      starts.push_back(clip.top() + next);
      lastStart = next;
    }
  }
  starts.push_back(clip.bottom() + 1);
  return starts;
}

// Rows of the clip in bands of (nearly) even height, each band's start
// moved to the nearest row where a band may start.
std::vector<int> EvenBandStarts(const RowCensus& census, const QRect& clip, int bands) {
  std::vector<int> starts{clip.top()};
  for (int i = 1; i < bands; ++i) {
    const int even = static_cast<int>(static_cast<long long>(clip.height()) * i / bands);
    for (int away = 0; away < clip.height(); ++away) {
      const int row = away % 2 == 0 ? even + away / 2 : even - (away + 1) / 2;
      if (row <= starts.back() - clip.top() || row >= clip.height() || !census.MayStart(row)) continue;
      starts.push_back(clip.top() + row);
      break;
    }
  }
  starts.push_back(clip.bottom() + 1);
  return starts;
}

// Draws the drawing in bands, each on a thread of the pool, and returns how
// many; 0 (having drawn nothing) where the painter's image cannot be drawn
// so or the drawing is not worth it.
int DrawInBands(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways,
                 QThreadPool& pool, int forced) {
  const std::optional<BandTarget> target = BandsOn(painter);
  if (!target || target->Clip.isEmpty()) return 0;
  int bands = forced;
  if (bands == 0) {
    if (drawing.ShapeCount() < kShapesWorthBands) return 0;
    bands = std::min(pool.maxThreadCount(), target->Clip.height() / kThinnestBand);
    if (bands < 2) return 0;
  }
  const double dx = painter.worldTransform().dx() + x, dy = painter.worldTransform().dy() + y;
  const RowCensus census(drawing, target->Clip, dy);
  if (census.OnePass) return 0;
  const std::vector<int> starts = forced > 0 ? EvenBandStarts(census, target->Clip, bands)
                                             : BandStarts(census, target->Clip, bands);
  if (starts.size() < 3) return 0;
  const BandTarget& t = *target;
  const QPainter::RenderHints hints = painter.renderHints();
  const Qt::LayoutDirection direction = painter.layoutDirection();
  const QFont font = painter.font();
  RunOnPool(pool, starts.size() - 1, [&](std::size_t i) {
    QImage rows(t.Bits, t.Width, t.Height, t.Stride, t.Format);
    QPainter band(&rows);
    band.setRenderHints(hints);
    band.setLayoutDirection(direction);
    band.setFont(font);
    const QRect clip(t.Clip.left(), starts[i], t.Clip.width(), starts[i + 1] - starts[i]);
    band.setClipRect(clip);
    const RowBand picked{clip.top() - dy, clip.bottom() - dy};
    DrawShapes(band, drawing, dx, dy, ways, &picked);
  });
  return static_cast<int>(starts.size()) - 1;
}

// forced: 0 lets the drawing's size choose how it is drawn; 1 draws it in
// one pass; more in that many bands of even height wherever bands may be.
// Returns the number of bands drawn, 1 for one pass.
int DrawVector(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways, int forced) {
  QThreadPool* pool = QThreadPool::globalInstance();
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

void DrawVectorDrawing(QPainter& painter, const VectorDrawing& drawing, double x, double y) {
  DrawVector(painter, drawing, x, y,
             Shortcuts{directDotBlending, passingOverSettled, thinLinesDirect, leavingOutHidden, wideDotBlending}, 0);
}

void SetThinLinesDrawnDirectly(bool on) { thinLinesDirect = on; }

void SetLeavingOutHiddenShapes(bool on) { leavingOutHidden = on; }

std::size_t LeftOutShapes() { return leftOutShapes; }

void SetDirectDotBlending(bool on) { directDotBlending = on; }

void SetPassingOverSettledPixels(bool on) { passingOverSettled = on; }

void SetWideDotBlending(bool on) { wideDotBlending = on; }

std::size_t PassedOverPixels() { return passedOverPixels; }

std::size_t DirectlyBlendedDots() { return directlyBlendedDots; }

DotCanvasResult DrawOnDotCanvas(const VectorDrawing& drawing, const DotCanvas& canvas, bool direct) {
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
    const Shortcuts ways{direct, canvas.PassOver, thinLinesDirect, leavingOutHidden, wideDotBlending};
    const std::size_t passedBefore = passedOverPixels;
    if (canvas.Bands > 0) {
      const std::size_t before = directlyBlendedDots;
      result.Bands = DrawVector(painter, drawing, canvas.X, canvas.Y, ways, canvas.Bands);
      result.DirectDots = directlyBlendedDots - before;
    } else {
      result.DirectDots = DrawShapes(painter, drawing, canvas.X, canvas.Y, ways);
    }
    result.PassedOver = passedOverPixels - passedBefore;
  }
  result.Pixels.reserve(canvas.Pixels.size());
  for (int y = 0; y < canvas.Height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    result.Pixels.insert(result.Pixels.end(), line, line + canvas.Width);
  }
  return result;
}

DotCanvasResult PaintInWindow(const VectorDrawing& drawing, PixelRect again, bool direct) {
  EnsureGuiApplication();
  DotCanvasResult result;
  const int w = static_cast<int>(drawing.Width()), h = static_cast<int>(drawing.Height());
  if (w <= 0 || h <= 0 || w > 4000 || h > 4000) return result;
  class Painted : public QWidget {
   public:
    Painted(QWidget* parent, const VectorDrawing& d, bool blend, std::size_t& count)
        : QWidget(parent), drawing_(d), direct_(blend), count_(count) {}

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter painter(this);
      painter.fillRect(rect(), Qt::white);
      count_ += DrawShapes(painter, drawing_, 0, 0,
                           Shortcuts{direct_, passingOverSettled, thinLinesDirect, leavingOutHidden, wideDotBlending});
    }

   private:
    const VectorDrawing& drawing_;
    bool direct_;
    std::size_t& count_;
  };
  constexpr int kLeft = 7, kTop = 5;
  QWidget window;
  window.resize(w + 2 * kLeft, h + 2 * kTop);
  Painted* widget = new Painted(&window, drawing, direct, result.DirectDots);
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
