// Wide lines stroked as the painter strokes them: the line, its square ends
// added, cut down to the clip widened by the pen, then either a straight
// band across or down (a line within a 64th of a pixel of level or upright)
// or a turned rectangle, its corners moved down and left onto 64ths of a
// pixel, whose share of each pixel is worked out row by row in 16.16 fixed
// point; each run of pixels blended at its share.
#include "platform/qt/render_widelines.h"

#include <QLineF>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

// Long runs are blended eight pixels at a time where the processor can,
// chosen when the program runs: the program itself is built for any x86-64.
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PARVEX_WIDE_RUNS
#endif

#include "platform/qt/dotblend.h"
#include "platform/qt/pixelblend.h"
#include "platform/qt/render_painted.h"

namespace Platform {

namespace {

std::atomic<std::size_t> ownStrokedLines{0}, settledLeftAlone{0};

}  // namespace

std::size_t OwnStrokedLines() { return ownStrokedLines.load(); }
std::size_t SettledPixelsLeftAlone() { return settledLeftAlone.load(); }

namespace Render {

namespace {

// 16.16 fixed point, in 64 bits.
using Fixed = std::int64_t;
constexpr Fixed kOne = 65536;

constexpr Fixed FromInt(int i) { return static_cast<Fixed>(i) * kOne; }
constexpr int ToInt(Fixed f) { return static_cast<int>(f >> 16); }

// The product of two fixed-point numbers, wrapping as the processor's
// multiplication does where a slope is all but level.
constexpr Fixed Times(Fixed a, Fixed b) {
  return static_cast<Fixed>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b)) >> 16;
}

// A number in fixed point, cut toward 0, held within the range of a whole
// number of pixels.
Fixed ToFixed(double x) {
  const double t = x * static_cast<double>(kOne);
  if (t > static_cast<double>(INT_MAX) * static_cast<double>(kOne)) return static_cast<Fixed>(INT_MAX) * kOne;
  if (t < static_cast<double>(INT_MIN) * static_cast<double>(kOne)) return static_cast<Fixed>(INT_MIN) * kOne;
  return static_cast<Fixed>(t);
}

// A quotient, where dividing by 0 gives a number far beyond any pixel.
double Over(double x, double y) {
  if (y == 0) return x > 0 ? 1e20 : -1e20;
  return x / y;
}

// Whether two places lie within the same 64th of a pixel of each other.
bool Within64th(double a, double b) { return static_cast<int>((b - a) * 64.) == 0; }

// The place moved down and left onto the 64ths of a pixel.
QPointF On64ths(const QPointF& p) {
  return QPointF(std::floor(p.x() * 64) * (1 / 64.0), std::floor(p.y() * 64) * (1 / 64.0));
}

double Bound(double low, double x, double high) { return std::max(low, std::min(high, x)); }

// Cuts the line from (u1, v1) to (u2, v2) down to low <= u <= high, moving
// its ends along it; false where nothing of it is left.
bool CutBetween(double& u1, double& v1, double& u2, double& v2, double low, double high) {
  if (u1 < low) {
    if (u2 <= low) return false;
    v1 += (v2 - v1) / (u2 - u1) * (low - u1);
    u1 = low;
  } else if (u1 > high) {
    if (u2 >= high) return false;
    v1 += (v2 - v1) / (u2 - u1) * (high - u1);
    u1 = high;
  }
  if (u2 < low) {
    v2 += (v2 - v1) / (u2 - u1) * (low - u2);
    u2 = low;
  } else if (u2 > high) {
    v2 += (v2 - v1) / (u2 - u1) * (high - u2);
    u2 = high;
  }
  return true;
}

// Cuts the line down to the clip, across and then down; false where
// nothing of it is left.
bool CutToClip(QPointF& a, QPointF& b, const QRectF& clip) {
  double &x1 = a.rx(), &y1 = a.ry(), &x2 = b.rx(), &y2 = b.ry();
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  return CutBetween(x1, y1, x2, y2, clip.left(), clip.right()) &&
         CutBetween(y1, x1, y2, x2, clip.top(), clip.bottom());
}

// How much of pixel column x, between rows top and bottom (within one
// pixel row), lies left of an edge that crosses those rows from leftX to
// rightX (its leftmost and rightmost places there), of the given slope
// (across per row down) and its inverse.
Fixed LeftOfEdge(int x, Fixed top, Fixed bottom, Fixed leftX, Fixed rightX, Fixed slope, Fixed inverse) {
  const Fixed x0 = FromInt(x), x1 = FromInt(x) + kOne;
  const auto rowsAt = [&] {
    const Fixed y0 = top + Times(x0 - (slope > 0 ? leftX : rightX), inverse);
    return std::pair<Fixed, Fixed>(y0, y0 + inverse);
  };
  if (leftX >= x0 && rightX <= x1) return Times(bottom - top, leftX - x0 + ((rightX - leftX) >> 1));
  if (leftX >= x1) return bottom - top;
  if (leftX >= x0) {
    const auto [y0, y1] = rowsAt();
    return (bottom - top) - Times((x1 - leftX) >> 1, slope > 0 ? y1 - top : bottom - y1);
  }
  if (rightX <= x0) return 0;
  if (rightX <= x1) {
    const auto [y0, y1] = rowsAt();
    return Times((rightX - x0) >> 1, slope > 0 ? bottom - y0 : y0 - top);
  }
  const auto [y0, y1] = rowsAt();
  return slope > 0 ? (bottom - y1) + ((y1 - y0) >> 1) : (y1 - top) + ((y0 - y1) >> 1);
}

#if defined(PARVEX_WIDE_RUNS)
// Whether this processor blends eight pixels at a time.
bool CanBlendRunsWide() {
  static const bool wide = __builtin_cpu_supports("avx2") != 0;
  return wide;
}

// A channel a 16-bit lane: s + d·(255 − αs)/255, rounded as PixelBlend
// rounds it, `inverse` being 255 − αs in every lane.
__attribute__((target("avx2"))) __m256i OverLanes(__m256i colour, __m256i inverse, __m256i d) {
  const __m256i t = _mm256_mullo_epi16(d, inverse);
  const __m256i rounded = _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80));
  return _mm256_add_epi16(colour, _mm256_srli_epi16(rounded, 8));
}

// One colour, scaled to its coverage and not opaque, source over `length`
// pixels (a multiple of eight), eight at a time.
__attribute__((target("avx2"))) void OverEights(std::uint32_t* row, int length, std::uint32_t s) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(s)), zero);
  const __m256i inverse = _mm256_set1_epi16(static_cast<short>(255 - (s >> 24)));
  for (int i = 0; i < length; i += 8) {
    auto* at = reinterpret_cast<__m256i*>(row + i);
    const __m256i d = _mm256_loadu_si256(at);
    _mm256_storeu_si256(at, _mm256_packus_epi16(OverLanes(colour, inverse, _mm256_unpacklo_epi8(d, zero)),
                                                OverLanes(colour, inverse, _mm256_unpackhi_epi8(d, zero))));
  }
}
#endif

// Runs of pixels at a share of full cover (out of 255), blended in one
// colour over the target's pixels, and over a second image's alike where
// there is one.
struct Blender {
  uchar* Bits;
  uchar* AlsoBits;
  qsizetype Stride;
  std::uint64_t Lanes;
  const SettledPixelsOf* Settled;
  mutable std::size_t LeftAlone = 0;

  // Whether the pixel is to be blended at all.
  [[gnu::always_inline]] bool Shows(int x, int y) const {
    if (Settled == nullptr || !Settled->Settled(x, y)) return true;
    ++LeftAlone;
    return false;
  }

  static void Run(std::uint32_t* row, int length, std::uint32_t s) {
    if (s >= 0xff000000u) {
      std::fill(row, row + length, s);
      return;
    }
#if defined(PARVEX_WIDE_RUNS)
    if (length >= 8 && CanBlendRunsWide()) {
      const int eights = length & ~7;
      OverEights(row, eights, s);
      row += eights;
      length -= eights;
    }
#endif
    for (int i = 0; i < length; ++i) PixelBlend::OverScaled(row[i], s);
  }
  // One pixel, known to show.
  [[gnu::always_inline]] void Pixel(int x, int y, int cover) const {
    if (cover == 0) return;
    const std::uint32_t s = PixelBlend::Scaled(Lanes, static_cast<unsigned>(cover) & 0xffu);
    const qsizetype at = static_cast<qsizetype>(y) * Stride;
    PixelBlend::OverScaled(reinterpret_cast<std::uint32_t*>(Bits + at)[x], s);
    if (AlsoBits != nullptr) PixelBlend::OverScaled(reinterpret_cast<std::uint32_t*>(AlsoBits + at)[x], s);
  }
  void operator()(int x, int length, int y, int cover) const {
    if (cover == 0 || length == 0) return;
    const std::uint32_t s = PixelBlend::Scaled(Lanes, static_cast<unsigned>(cover) & 0xffu);
    if (Settled == nullptr) {
      Blend(x, length, y, s);
      return;
    }
    // Only the stretches of pixels not settled.
    for (int from = x, end = x + length; from < end;) {
      while (from < end && !Shows(from, y)) ++from;
      int to = from;
      while (to < end && Shows(to, y)) ++to;
      if (to > from) Blend(from, to - from, y, s);
      from = to;
    }
  }
  void Blend(int x, int length, int y, std::uint32_t s) const {
    const qsizetype at = static_cast<qsizetype>(y) * Stride;
    Run(reinterpret_cast<std::uint32_t*>(Bits + at) + x, length, s);
    if (AlsoBits != nullptr) Run(reinterpret_cast<std::uint32_t*>(AlsoBits + at) + x, length, s);
  }
};

// The band of a line within a 64th of a pixel of upright, from pa down to
// pb, `width` times its length across.
template <class Runs>
void StrokeUpright(QPointF pa, QPointF pb, double width, const QRect& clip, Runs& runs) {
  if (pa.y() > pb.y()) std::swap(pa, pb);
  const double dy = pb.y() - pa.y();
  const double halfWidth = 0.5f * width * dy;
  const double left = Bound(clip.left(), pa.x() - halfWidth, clip.right() + 1);
  const double right = Bound(clip.left(), pa.x() + halfWidth, clip.right() + 1);
  pa.ry() = Bound(clip.top(), pa.y(), clip.bottom() + 1);
  pb.ry() = Bound(clip.top(), pb.y(), clip.bottom() + 1);
  if (Within64th(left, right) || Within64th(pa.y(), pb.y())) return;

  const int iLeft = static_cast<int>(left), iRight = static_cast<int>(right);
  const Fixed leftWidth = FromInt(iLeft + 1) - ToFixed(left);
  const Fixed rightWidth = ToFixed(right) - FromInt(iRight);
  // Up to three runs across: the left pixel, those between, the right one.
  Fixed cover[3];
  int x[3], length[3];
  int n = 1;
  x[0] = iLeft;
  length[0] = 1;
  if (iLeft == iRight) {
    cover[0] = (leftWidth == kOne ? rightWidth : rightWidth + leftWidth - kOne) * 255;
  } else {
    cover[0] = leftWidth * 255;
    if (leftWidth == kOne) {
      length[0] = iRight - iLeft;
    } else if (iRight - iLeft > 1) {
      cover[1] = FromInt(255);
      x[1] = iLeft + 1;
      length[1] = iRight - iLeft - 1;
      ++n;
    }
    if (rightWidth != 0) {
      cover[n] = rightWidth * 255;
      x[n] = iRight;
      length[n] = 1;
      ++n;
    }
  }
  const Fixed firstRow = FromInt(static_cast<int>(pa.y())), lastRow = FromInt(static_cast<int>(pb.y()));
  const Fixed yTop = ToFixed(pa.y()), yBottom = ToFixed(pb.y());
  for (Fixed yFP = firstRow; yFP <= lastRow; yFP += kOne) {
    const Fixed height = std::min(yFP + kOne, yBottom) - std::max(yFP, yTop);
    const int y = ToInt(yFP);
    if (y > clip.bottom()) break;
    for (int i = 0; i < n; ++i) runs(x[i], length[i], y, ToInt(Times(height, cover[i])));
  }
}

// One edge of the turned rectangle: its slope (across per row down) and its
// inverse, in fixed point.
struct Edge {
  double Slope;
  Fixed SlopeFP, InverseFP;
  Edge(const QPointF& from, const QPointF& to)
      : Slope(Over(to.x() - from.x(), to.y() - from.y())),
        SlopeFP(ToFixed(Slope)),
        InverseFP(ToFixed(Over(1, Slope))) {}
};

// The turned rectangle of a line neither level nor upright, from pa to pb,
// `width` times its length across: row by row, the pixels its left edges
// cross, those wholly within, and those its right edges cross.
template <class Runs>
void StrokeTurned(QPointF pa, QPointF pb, double width, const QRect& clip, Runs& runs) {
  if (pa.y() > pb.y()) std::swap(pa, pb);
  QPointF delta = pb - pa;
  delta *= 0.5f * width;
  const QPointF perp(delta.y(), -delta.x());
  QPointF top, left, right, bottom;
  if (pa.x() < pb.x()) {
    top = pa + perp;
    left = pa - perp;
    right = pb + perp;
    bottom = pb - perp;
  } else {
    top = pa - perp;
    left = pb - perp;
    right = pa + perp;
    bottom = pb + perp;
  }
  top = On64ths(top);
  bottom = On64ths(bottom);
  left = On64ths(left);
  right = On64ths(right);

  const double topBound = Bound(clip.top(), top.y(), clip.bottom());
  const double bottomBound = Bound(clip.top(), bottom.y(), clip.bottom());
  // Top to left and right, and from those to the bottom.
  const Edge topLeft(top, left), topRight(top, right), bottomLeft(left, bottom), bottomRight(right, bottom);

  const int firstRow = static_cast<int>(topBound);
  const Fixed iTop = FromInt(firstRow);
  const Fixed iLeft = FromInt(static_cast<int>(left.y()));
  const Fixed iRight = FromInt(static_cast<int>(right.y()));
  const Fixed iBottom = FromInt(static_cast<int>(bottomBound));

  // Where each edge crosses the top of the row (A: the top edges, B: the
  // bottom ones).
  Fixed leftA = ToFixed(top.x() + (firstRow - top.y()) * topLeft.Slope);
  Fixed rightA = ToFixed(top.x() + (firstRow - top.y()) * topRight.Slope);
  Fixed leftB = 0, rightB = 0;
  if (iLeft < iTop) leftB = ToFixed(left.x() + (firstRow - left.y()) * bottomLeft.Slope);
  if (iRight < iTop) rightB = ToFixed(right.x() + (firstRow - right.y()) * bottomRight.Slope);

  const Fixed yTop = ToFixed(top.y()), yLeft = ToFixed(left.y()), yRight = ToFixed(right.y());
  const Fixed yBottom = ToFixed(bottom.y());

  Fixed rowTop = std::max(iTop, yTop);
  Fixed topLeftA = leftA + Times(topLeft.SlopeFP, rowTop - iTop);
  Fixed topRightA = rightA + Times(topRight.SlopeFP, rowTop - iTop);

  for (Fixed yFP = iTop; yFP <= iBottom; yFP += kOne, rowTop = yFP) {
    const Fixed rowBottomLeft = std::min(yFP + kOne, yLeft);
    const Fixed rowBottomRight = std::min(yFP + kOne, yRight);
    const Fixed rowTopLeft = std::max(yFP, yLeft);
    const Fixed rowTopRight = std::max(yFP, yRight);
    const Fixed rowBottom = std::min(yFP + kOne, yBottom);
    const int y = ToInt(yFP);

    Fixed topLeftB = 0, bottomLeftA = 0, topRightB = 0, bottomRightA = 0;
    if (yFP == iLeft) {
      leftB = ToFixed(left.x() + (y - left.y()) * bottomLeft.Slope);
      topLeftB = leftB + Times(bottomLeft.SlopeFP, rowTopLeft - yFP);
      bottomLeftA = leftA + Times(topLeft.SlopeFP, rowBottomLeft - yFP);
    } else {
      topLeftB = leftB;
      bottomLeftA = leftA + topLeft.SlopeFP;
    }
    if (yFP == iRight) {
      rightB = ToFixed(right.x() + (y - right.y()) * bottomRight.Slope);
      topRightB = rightB + Times(bottomRight.SlopeFP, rowTopRight - yFP);
      bottomRightA = rightA + Times(topRight.SlopeFP, rowBottomRight - yFP);
    } else {
      topRightB = rightB;
      bottomRightA = rightA + topRight.SlopeFP;
    }
    const bool lastRow = yFP == iBottom;
    const Fixed bottomLeftB = leftB + (lastRow ? Times(bottomLeft.SlopeFP, rowBottom - yFP) : bottomLeft.SlopeFP);
    const Fixed bottomRightB =
        rightB + (lastRow ? Times(bottomRight.SlopeFP, rowBottom - yFP) : bottomRight.SlopeFP);

    int leftMin = 0, leftMax = 0, rightMin = 0, rightMax = 0;
    if (yFP < iLeft) {
      leftMin = ToInt(bottomLeftA);
      leftMax = ToInt(topLeftA);
    } else if (yFP == iLeft) {
      leftMin = ToInt(std::max(bottomLeftA, topLeftB));
      leftMax = ToInt(std::max(topLeftA, bottomLeftB));
    } else {
      leftMin = ToInt(topLeftB);
      leftMax = ToInt(bottomLeftB);
    }
    leftMin = std::clamp(leftMin, clip.left(), clip.right());
    leftMax = std::clamp(leftMax, clip.left(), clip.right());
    if (yFP < iRight) {
      rightMin = ToInt(topRightA);
      rightMax = ToInt(bottomRightA);
    } else if (yFP == iRight) {
      rightMin = ToInt(std::min(topRightA, bottomRightB));
      rightMax = ToInt(std::min(bottomRightA, topRightB));
    } else {
      rightMin = ToInt(bottomRightB);
      rightMax = ToInt(topRightB);
    }
    rightMin = std::clamp(rightMin, clip.left(), clip.right());
    rightMax = std::clamp(rightMax, clip.left(), clip.right());
    leftMax = std::min(leftMax, rightMax);
    rightMin = std::max(rightMin, leftMin);

    const Fixed height = rowBottom - rowTop;
    // What of the pixel lies outside the right edges.
    const auto rightOut = [&](int x) {
      Fixed out = 0;
      if (yFP <= iRight && rowBottomRight > rowTop) {
        out += (rowBottomRight - rowTop) - LeftOfEdge(x, rowTop, rowBottomRight, topRightA, bottomRightA,
                                                      topRight.SlopeFP, topRight.InverseFP);
      }
      if (yFP >= iRight && rowBottom > rowTopRight) {
        out += (rowBottom - rowTopRight) - LeftOfEdge(x, rowTopRight, rowBottom, bottomRightB, topRightB,
                                                      bottomRight.SlopeFP, bottomRight.InverseFP);
      }
      return out;
    };
    int x = leftMin;
    for (; x <= leftMax; ++x) {
      if (!runs.Shows(x, y)) continue;
      Fixed out = 0;
      if (yFP <= iLeft && rowBottomLeft > rowTop) {
        out += LeftOfEdge(x, rowTop, rowBottomLeft, bottomLeftA, topLeftA, topLeft.SlopeFP, topLeft.InverseFP);
      }
      if (yFP >= iLeft && rowBottom > rowTopLeft) {
        out += LeftOfEdge(x, rowTopLeft, rowBottom, topLeftB, bottomLeftB, bottomLeft.SlopeFP,
                          bottomLeft.InverseFP);
      }
      if (x >= rightMin) out += rightOut(x);
      runs.Pixel(x, y, ToInt(255 * (height - out)));
    }
    if (x < rightMin) {
      runs(x, rightMin - x, y, ToInt(255 * height));
      x = rightMin;
    }
    for (; x <= rightMax; ++x) {
      if (runs.Shows(x, y)) runs.Pixel(x, y, ToInt(255 * (height - rightOut(x))));
    }

    leftA += topLeft.SlopeFP;
    leftB += bottomLeft.SlopeFP;
    rightA += topRight.SlopeFP;
    rightB += bottomRight.SlopeFP;
    topLeftA = leftA;
    topRightA = rightA;
  }
}

// The line from a to b (in the image's pixels), `width` times its length
// across, square ends added where asked, clipped to the clip.
template <class Runs>
void StrokeLine(const QPointF& a, const QPointF& b, double width, bool squareEnds, const QRect& clip,
                Runs& runs) {
  if (a == b || !(width > 0.0) || clip.isEmpty()) return;
  QPointF pa = a, pb = b;
  if (squareEnds) {
    const QPointF delta = pb - pa;
    pa -= (0.5f * width) * delta;
    pb += (0.5f * width) * delta;
  }
  // The clip widened by how far the pen reaches across the line.
  const QPointF reach = QPointF(std::abs(b.y() - a.y()), std::abs(b.x() - a.x())) * width * 0.5;
  const QRectF widened(QPointF(clip.topLeft()) - reach, QPointF(clip.bottomRight() + QPoint(1, 1)) + reach);
  if (!CutToClip(pa, pb, widened)) return;
  {
    // The width stays that of the whole line, given per length.
    const QPointF d0 = a - b, d = pa - pb;
    const double w0 = d0.x() * d0.x() + d0.y() * d0.y(), w = d.x() * d.x() + d.y() * d.y();
    if (w == 0) return;
    width *= std::sqrt(w0 / w);
  }
  if (Within64th(pa.y(), pb.y())) {
    // A level line is taken as an upright one across it.
    const double x = (pa.x() + pb.x()) * 0.5f, dx = std::abs(pb.x() - pa.x()) * 0.5f;
    const double y = pa.y(), dy = width * dx;
    pa = QPointF(x, y - dy);
    pb = QPointF(x, y + dy);
    width = 1 / width;
  }
  if (Within64th(pa.x(), pb.x())) {
    StrokeUpright(pa, pb, width, clip, runs);
  } else {
    StrokeTurned(pa, pb, width, clip, runs);
  }
}

bool Near(double v) { return std::abs(v) < kFarthestOwnEnd; }

}  // namespace

bool StrokesItself(const SegmentShape& s) {
  return s.Rotation == 0 && s.Scale == 1 && s.BorderWidth > 1 && s.BorderWidth <= kWidestOwnPen && Near(s.X) &&
         Near(s.Y) && Near(s.X2) && Near(s.Y2);
}

void StrokeWideLine(const BlendTarget& target, const SegmentShape& s, uchar* alsoBits,
                    const SettledPixelsOf* settled) {
  if (!Outlines(s) || !StrokesItself(s) || target.Bits == nullptr) return;
  ownStrokedLines.fetch_add(1, std::memory_order_relaxed);
  const Rgb& c = *s.BorderColour;
  const Blender blend{target.Bits, alsoBits, target.Stride,
                      PixelBlend::Spread(PremultipliedAsPainted(qRgba(c.Red, c.Green, c.Blue, AlphaOf(s.BorderOpacity)))),
                      settled};
  const QRect clip = target.Clip & QRect(0, 0, target.Width, target.Height);
  const double width = s.BorderWidth;
  const QPointF p1(s.X + kStrokeShift, s.Y + kStrokeShift), p2(s.X2 + kStrokeShift, s.Y2 + kStrokeShift);
  const double dx = target.Dx, dy = target.Dy;
  if (p1 == p2) {
    // A line of no length is the pen's square, level.
    const QLineF square(p1.x() - width * 0.5 + dx, p1.y() + dy, p1.x() + width * 0.5 + dx, p1.y() + dy);
    StrokeLine(square.p1(), square.p2(), 1, false, clip, blend);
  } else {
    const QLineF line(p1.x() + dx, p1.y() + dy, p2.x() + dx, p2.y() + dy);
    StrokeLine(line.p1(), line.p2(), width / line.length(), true, clip, blend);
  }
  if (blend.LeftAlone > 0) settledLeftAlone.fetch_add(blend.LeftAlone, std::memory_order_relaxed);
}

}  // namespace Render

}  // namespace Platform
