// Where a drawing's rows may be split into bands, and the bands drawn, each
// by a painter of its own on a thread of the pool.
#include "platform/qt/render_bands.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QRegion>
#include <QSemaphore>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/qt/render_coveredlines.h"
#include "platform/qt/render_hidden.h"
#include "platform/qt/render_painted.h"
#include "platform/qt/render_pixels.h"

namespace Platform::Render {

namespace {

// From this many shapes on, a drawing on an image is split into bands of
// rows, each drawn on its own thread of the pool; below it the hand-offs
// cost more than they save.
constexpr std::size_t kShapesWorthBands = 20000;
// No band is made thinner than this many rows.
constexpr int kThinnestBand = 8;

}  // namespace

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
// shapes (of the drawing's first `pieces` pieces) have their middle on it,
// and whether a band may begin at it (no shape that a cut would change
// reaches over its top edge).
struct RowCensus {
  std::vector<std::size_t> Middles;
  std::vector<char> Uncut;
  std::size_t Counted = 0;
  bool OnePass = false;  // a shape would change under any clip

  RowCensus(const VectorDrawing& drawing, const QRect& clip, double dy, std::size_t pieces)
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
    std::size_t piece = 0;
    const auto alone = [&](const ShapeBase& s) {
      if (piece++ < pieces) each(s);
    };
    drawing.ForEachPiece(alone, [&](const ShapeBase& style, const std::vector<double>& at, std::size_t stride,
                                    const std::vector<std::uint32_t>& fills) {
      if (piece++ >= pieces) return;
      if (ChangesUnderAClip(style) || !CutsExactly(style)) {
        VectorDrawing::ForEachInRun(style, at, fills, each);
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
  // The wide lines at the drawing's end (a fitted line for each of many
  // levels, over the dots) are drawn after the bands, in one pass over the
  // whole clip: bands could not be cut across them (a cut moves a wide
  // line's edges), so that the dots under a bundle of them would be drawn
  // in one band, and where there are thousands the pass leaves out those
  // the later ones cover, which bands cannot judge. Everything before them
  // is drawn in bands, and the pixels are those of one pass, the pieces
  // being drawn in their order.
  const std::vector<Part> parts = PartsOf(drawing);
  const std::size_t pieces = parts.size();
  const std::size_t banded = WideLinesFrom(parts);
  if (banded == 0) return 0;
  const RowCensus census(drawing, target->Clip, dy, banded);
  if (census.OnePass) return 0;
  const std::vector<int> starts = forced > 0 ? EvenBandStarts(census, target->Clip, bands)
                                             : BandStarts(census, target->Clip, bands);
  if (starts.size() < 3) return 0;
  const BandTarget& t = *target;
  const QPainter::RenderHints hints = painter.renderHints();
  const Qt::LayoutDirection direction = painter.layoutDirection();
  const QFont font = painter.font();
  // The look for the tail's covered wide lines runs beside the bands, on a
  // thread of the pool as the tail itself would run it: it reads only the
  // drawing and the image's size and format, never the pixels the bands
  // draw, and it takes the target the tail's pass takes.
  std::optional<CoveredAhead> ahead;
  std::optional<BlendTarget> tailTarget;
  std::vector<Part> tailParts;
  const QImage* image = PlainImageOf(painter);
  if (banded < pieces && ways.LeaveOutHidden && image != nullptr) {
    painter.save();
    painter.translate(x, y);
    const QTransform& world = painter.worldTransform();
    if (world.type() <= QTransform::TxTranslate && world.dx() == std::floor(world.dx()) &&
        world.dy() == std::floor(world.dy())) {
      tailTarget = BlendTargetOf(painter);
    }
    painter.restore();
    if (tailTarget) {
      ahead.emplace();
      tailParts = PartsOf(drawing, {banded, pieces});
    }
  }
  const std::size_t first = ahead ? 1 : 0;
  RunOnPool(pool, starts.size() - 1 + first, [&](std::size_t task) {
    if (task < first) {
      ahead->Lines = CoveredWideLines(*image, tailParts, *tailTarget, ahead->Count, ways.OwnWideLines);
      return;
    }
    const std::size_t i = task - first;
    QImage rows(t.Bits, t.Width, t.Height, t.Stride, t.Format);
    QPainter band(&rows);
    band.setRenderHints(hints);
    band.setLayoutDirection(direction);
    band.setFont(font);
    const QRect clip(t.Clip.left(), starts[i], t.Clip.width(), starts[i + 1] - starts[i]);
    band.setClipRect(clip);
    const RowBand picked{clip.top() - dy, clip.bottom() - dy};
    DrawShapes(band, drawing, dx, dy, ways, &picked, {0, banded});
  });
  if (banded < pieces) {
    // On a thread of the pool, as a one-pass drawing is drawn.
    RunOnPool(pool, 1, [&](std::size_t) {
      DrawShapes(painter, drawing, x, y, ways, nullptr, {banded, pieces}, ahead ? &*ahead : nullptr);
    });
  }
  return static_cast<int>(starts.size()) - 1;
}

}  // namespace Platform::Render
