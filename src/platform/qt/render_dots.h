#pragma once
// Private to the platform layer's drawing: observation dots, by the hundred
// thousand, drawn from images of one dot made once per colour, size and
// quarter-pixel offset, or (without a rim, on an image the painter blends
// plainly) their coverage blended straight into the pixels with the
// painter's own arithmetic, eight pixels at a time where the processor
// can: then a thousand colours cost no images at all. The blending by hand
// is kept for its speed: a million dots of two colours in 78 ms against
// the painter's 143 ms from the images, a million points of a time plot
// repainted in half the time, and dots of a colour each at no cost of
// images (blending four pixels at a time was slower than the painter, so
// the painter draws them where the processor cannot blend eight).

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

#include "platform/qt/pixelblend.h"
#include "platform/qt/render_painted.h"
#include "platform/qt/render_pass.h"
#include "platform/qt/render_pixels.h"

namespace Platform::Render {

// Small ellipses (observation dots, by the hundred thousand) on a raster
// device are drawn from images of one dot made once per style, size and
// quarter-pixel offset, which is many times faster than rasterising each
// ellipse. A dot without a rim on an image the painter blends plainly is
// not even drawn from an image: its coverage (one per size and offset) times
// its colour is blended straight into the pixels, exactly as the painter
// would draw its image, so its colour costs nothing; eight pixels are
// blended at a time, where the processor can (elsewhere the images are
// drawn). Vector devices (SVG, PDF, printers) always get real ellipses.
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
  // the painter would do, eight pixels at a time; where the processor
  // cannot, the painter draws them from their images, which is faster than
  // blending fewer at a time.
  DotSprites(const std::optional<BlendTarget>& target, bool cropped, bool direct) : cropped_(cropped) {
    if (cropped && direct && CanBlendWide()) target_ = target;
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
  // Fill is their colour (PackedColour) where the dots of a run are each
  // in a colour of their own; dots of two colours are never one group.
  // A million of them are kept for a drawing's dots: the flag shares the
  // count's word.
  struct Placed {
    const Coverage* C = nullptr;
    int X0 = 0, Y0 = 0;
    std::uint32_t Times : 31 = 0;
    std::uint32_t Hidden : 1 = 0;  // found going back to leave no trace
    std::uint32_t Fill = 0;
    bool SamePlace(const Placed& p) const { return C == p.C && X0 == p.X0 && Y0 == p.Y0 && Fill == p.Fill; }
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

  // Whether a dot is blended straight in here, its pixels known.
  bool Straight(const EllipseShape& e) const { return target_.has_value() && !Outlines(e); }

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
      hasColour_ = true;
    }
    directDots_ += times;
#if defined(PARVEX_WIDE_BLEND)
    // A colour kept from dot to dot (a plot's many dots of one group) has
    // its coverage times the colour worked out once.
    if (sameColour) {
      BlendRowsTinted(c, t, x0, y0, left, right, padded, top, bottom, times);
    } else {
      BlendRowsWide(c, t, x0, y0, left, right, padded, top, bottom, times);
    }
#endif
  }

  // The dot's colour as BlendRest takes it, worked out once a dot.
  struct RestColour {
    std::uint64_t Lanes = 0;
#if defined(__SSE2__)
    __m128i Two;  // two pixels of the colour, a channel a 16-bit lane
#endif
  };
  RestColour ColourForRest() const {
    RestColour r;
    r.Lanes = lastLanes_;
#if defined(__SSE2__)
    r.Two = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(lastPremultiplied_)), _mm_setzero_si128());
#endif
    return r;
  }

  // The last pixels of a row, past the last eight, from pixel x (coverage
  // in, image pixels out) on: four at a time as far as the padding
  // reaches, then one at a time.
  void BlendRest(const RestColour& colour, const std::uint8_t* in, QRgb* out, int x, int right,
                 [[maybe_unused]] int padded, std::uint32_t times) {
#if defined(__SSE2__)
    for (; x + 3 <= padded; x += 4, in += 4, out += 4) {
      for (std::uint32_t k = 0; k < times; ++k) BlendFour(colour.Two, in, out);
    }
#endif
    for (; x <= right; ++x, ++in, ++out) {
      if (*in == 0) continue;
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
  PARVEX_WIDE_BLEND static void BlendEight(__m256i colour, const std::uint8_t* in, QRgb* out, std::uint32_t times) {
    std::uint64_t eight;
    std::memcpy(&eight, in, sizeof eight);
    if (eight == 0) return;
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(eight)), _mm_setzero_si128());
    // c0 c0 c1 c1 c2 c2 c3 c3 | c4 c4 c5 c5 c6 c6 c7 c7
    const __m256i coverage = _mm256_set_m128i(_mm_unpackhi_epi16(words, words), _mm_unpacklo_epi16(words, words));
    const __m256i low = _mm256_unpacklo_epi32(coverage, coverage), high = _mm256_unpackhi_epi32(coverage, coverage);
    OverEight(ScaledLanesWide(colour, low), ScaledLanesWide(colour, high), out, times);
  }

  // Eight premultiplied colours source over the eight pixels at `out`,
  // `times` over, held in the registers from blend to blend: a channel a
  // 16-bit lane, `low` the colours of the first two of each four pixels,
  // `high` those of the last two.
  PARVEX_WIDE_BLEND static void OverEight(__m256i low, __m256i high, QRgb* out, std::uint32_t times) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
    for (std::uint32_t k = 0; k < times; ++k) {
      d = _mm256_packus_epi16(SourceOverWide(low, _mm256_unpacklo_epi8(d, zero)),
                              SourceOverWide(high, _mm256_unpackhi_epi8(d, zero)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), d);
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

  // Eight pixels of a row as BlendEight blends them, their colour times
  // their coverage (a pixel each) worked out already.
  PARVEX_WIDE_BLEND static void BlendEightTinted(const QRgb* tinted, QRgb* out, std::uint32_t times) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tinted));
    const __m256i zero = _mm256_setzero_si256();
    OverEight(_mm256_unpacklo_epi8(s, zero), _mm256_unpackhi_epi8(s, zero), out, times);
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
    const RestColour rest = ColourForRest();
    for (int y = top; y <= bottom; ++y) {
      const std::size_t from = static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(c.Stride) +
                               static_cast<std::size_t>(left - x0);
      const std::uint8_t* in = c.Alpha.data() + from;
      const QRgb* tinted = c.Tinted.data() + from;
      auto* out = reinterpret_cast<QRgb*>(t.Bits + static_cast<qsizetype>(y) * t.Stride) + left;
      int x = left;
      for (; x + 7 <= padded; x += 8, in += 8, tinted += 8, out += 8) {
        BlendEightTinted(tinted, out, times);
      }
      BlendRest(rest, in, out, x, right, padded, times);
    }
  }

  // The rows of a dot's coverage from top to bottom (within the clip)
  // blended into the image eight pixels at a time, each pixel `times` over.
  PARVEX_WIDE_BLEND void BlendRowsWide(const Coverage& c, const BlendTarget& t, int x0, int y0, int left, int right,
                                       int padded, int top, int bottom, std::uint32_t times) {
    const RestColour rest = ColourForRest();
    const __m256i colour = _mm256_broadcastsi128_si256(rest.Two);
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* in = c.Alpha.data() + static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(c.Stride) +
                               static_cast<std::size_t>(left - x0);
      auto* out = reinterpret_cast<QRgb*>(t.Bits + static_cast<qsizetype>(y) * t.Stride) + left;
      int x = left;
      for (; x + 7 <= padded; x += 8, in += 8, out += 8) {
        BlendEight(colour, in, out, times);
      }
      BlendRest(rest, in, out, x, right, padded, times);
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
  bool hasColour_ = false;
  std::size_t directDots_ = 0;
};

// The dots of a run placed a batch at a time (DotSprites::PlaceEach).
struct DotBatch {
  std::array<std::uint32_t, DotSprites::kBatch> Which{};  // the dots kept
  std::array<DotSprites::Placed, DotSprites::kBatch> Places;  // theirs, in turn

  // Dots begin to end (at most kBatch) of the run at `at` that the band
  // keeps (RowBand::Touches; every one without a band), placed, each with
  // its colour where the run's dots have fills of their own; returns how
  // many. dot is left at the last one.
  std::size_t Place(DotSprites& sprites, EllipseShape& dot, const std::vector<double>& at,
                    const std::vector<std::uint32_t>& fills, std::size_t begin, std::size_t end, const RowBand* band) {
    std::size_t n = 0;
    if (band == nullptr || dot.Rotation != 0 || dot.Scale != 1) {
      for (std::size_t k = begin; k < end; ++k) Which[n++] = static_cast<std::uint32_t>(k);
    } else {
      // Kept or not without a branch: a run's dots lie in any order, and
      // a branch on each would guess wrong about as often as a band keeps.
      const double half = dot.Height / 2;
      for (std::size_t k = begin; k < end; ++k) {
        const double y = at[2 * k + 1];
        Which[n] = static_cast<std::uint32_t>(k);
        n += band->TouchesRows(y - half, y + half, dot.BorderWidth) ? 1 : 0;
      }
    }
    if (end > begin) {
      dot.X = at[2 * (end - 1)];
      dot.Y = at[2 * (end - 1) + 1];
    }
    sprites.PlaceEach(dot, at.data(), Which.data(), n, Places.data());
    if (fills.empty()) {
      for (std::size_t j = 0; j < n; ++j) Places[j].Fill = 0;
    } else {
      for (std::size_t j = 0; j < n; ++j) Places[j].Fill = fills[Which[j]];
    }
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

}  // namespace Platform::Render
