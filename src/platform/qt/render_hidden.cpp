// Which shapes at the end of a large drawing leave no trace: going back
// from the last shape, the state of every pixel of the clip, and each dot's
// and thin line's pixels looked at against it.
#include "platform/qt/render_hidden.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/qt/render_lines.h"

namespace Platform::Render {

namespace {

// Squares of Side x Side pixels of the clip, each with the number of its
// pixels not yet hidden: it only falls, as pixels are hidden. Pixels are
// counted from the clip's top left.
struct ShownInSquares {
  int Side, Across;
  std::vector<std::uint16_t> Shown;

  ShownInSquares(int side, int width, int height)
      : Side(side),
        Across((width + side - 1) / side),
        Shown(static_cast<std::size_t>(Across) * static_cast<std::size_t>((height + side - 1) / side)) {
    // Every pixel is shown at first: a square holds Side x Side of them,
    // less at the clip's right and bottom edges.
    for (std::size_t i = 0; i < Shown.size(); ++i) {
      const int x = static_cast<int>(i % static_cast<std::size_t>(Across)) * side;
      const int y = static_cast<int>(i / static_cast<std::size_t>(Across)) * side;
      Shown[i] = static_cast<std::uint16_t>(std::min(side, width - x) * std::min(side, height - y));
    }
  }
  std::uint16_t& At(int x, int y) {
    return Shown[static_cast<std::size_t>(y / Side) * static_cast<std::size_t>(Across) + static_cast<std::size_t>(x / Side)];
  }
  // Whether a pixel is shown in the squares of row y's row of squares that
  // hold pixels left to right (at least one).
  bool AnyShown(int y, int left, int right) const {
    const std::size_t first = static_cast<std::size_t>(y / Side) * static_cast<std::size_t>(Across);
    for (int t = left / Side; t <= right / Side; ++t) {
      if (Shown[first + static_cast<std::size_t>(t)] != 0) return true;
    }
    return false;
  }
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
  // A line of at most a pixel across and at most this many down is looked
  // at through the rectangle around it; a taller one row by row.
  static constexpr double kTallestRectangle = 16;

  explicit PixelStates(const QRect& clip)
      : clip_(clip),
        states_(static_cast<std::size_t>(clip.width()) * static_cast<std::size_t>(clip.height()) + kSpare, 0),
        tiles_(kTile, clip.width(), clip.height()),
        blocks_(kBlock, clip.width(), clip.height()) {}

  const QRect& Clip() const { return clip_; }
  // Whether any pixel is hidden yet.
  bool AnyHidden() const { return hiddenPixels_ != 0; }
  // The states of a row of the clip, from its left edge.
  std::uint8_t* Row(int y) {
    return states_.data() + static_cast<std::size_t>(y - clip_.top()) * static_cast<std::size_t>(clip_.width());
  }
  // A new run of dots in one colour, which hides a pixel after `hits` full
  // blends in a row (more than kMostHits: never).
  void StartRun(std::uint32_t hits) {
    lastLine_.Known = false;
    if (++run_ == kMarks) {
      run_ = 0;
      // Only the pixels touched since the counts were last set back can
      // hold a count: runs of a dot or two (a coloured plot's dots, whose
      // colour changes at nearly every dot) then cost their few pixels, not
      // the clip's.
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
#if defined(__SSE2__)
    fresh_ = _mm_set1_epi8(static_cast<char>(run_ << 4));
    atLeast_ = _mm_set1_epi8(static_cast<char>(std::min<std::uint32_t>(hits_, 16) - 1));
#endif
  }

  // The pixels (in the image's, within the clip) from (left, top) to
  // (right, bottom) may be touched in this run.
  void MayTouch(int left, int top, int right, int bottom) {
    // In whole numbers here rather than through the rectangle's own calls:
    // this comes at every dot.
    left = std::max(left, clip_.left());
    top = std::max(top, clip_.top());
    right = std::min(right, clip_.right());
    bottom = std::min(bottom, clip_.bottom());
    if (right < left || bottom < top || touchedArea_ >= states_.size()) return;
    if (!touched_.empty()) {
      const QRect& last = touched_.back();
      if (last.left() <= left && last.top() <= top && last.right() >= right && last.bottom() >= bottom) return;
    }
    touched_.push_back(QRect(QPoint(left, top), QPoint(right, bottom)));
    touchedArea_ += static_cast<std::size_t>(right - left + 1) * static_cast<std::size_t>(bottom - top + 1);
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
    const int top = std::max(FloorOf(y1 - reach), clip_.top());
    const int bottom = std::min(FloorOf(y2 + reach), clip_.bottom());
    const std::uint8_t touched = static_cast<std::uint8_t>(run_ << 4);
    bool shown = false;
    const int from = FloorOf(std::min(x1, x2) - reach);
    const int to = FloorOf(std::max(x1, x2) + reach);
#if defined(__SSE2__)
    // A line of at most a pixel across (the piece of a curve between two of
    // a million points, or of a series of a thousand points across the plot)
    // and not too tall looks at the rectangle around it, every row of it
    // sixteen pixels at a time, without the tiles: a few more pixels than
    // row by row, for much less arithmetic.
    if (y2 - y1 <= kTallestRectangle && std::abs(x2 - x1) <= 1 && reach <= 4) {
      const int left = std::max(from, clip_.left()) - clip_.left();
      const int right = std::min(to, clip_.right()) - clip_.left();
      if (right < left) return true;
      // Lines touch no pixel hidden and hide none: until a dot is marked, a
      // rectangle looked at again (the next piece of a curve, mostly) is
      // hidden or not as it was, and its pixels are touched already.
      const Box box{left, top, right, bottom};
      if (lastLine_.Known && lastLine_.At == box) return lastLine_.Hidden;
      MayTouch(from, top, to, bottom);
      const __m128i hiddenState = _mm_set1_epi8(-1), fresh = fresh_;
      const __m128i lanes = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(right - left + 1)), Counting());
      for (int y = top; y <= bottom; ++y) {
        auto* at = reinterpret_cast<__m128i*>(Row(y) + left);
        const __m128i state = _mm_loadu_si128(at);
        const __m128i open = _mm_andnot_si128(_mm_cmpeq_epi8(state, hiddenState), lanes);
        if (_mm_movemask_epi8(open) == 0) continue;
        shown = true;
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(open, fresh), _mm_andnot_si128(open, state)));
      }
      lastLine_ = {box, !shown, true};
      return !shown;
    }
#endif
    MayTouch(from, top, to, bottom);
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
      left = std::max(FloorOf(std::min(xa, xb) - reach), clip_.left()) - clip_.left();
      right = std::min(FloorOf(std::max(xa, xb) + reach), clip_.right()) - clip_.left();
    };
    // Rows of blocks (then of tiles) in which every pixel the line may reach
    // is hidden are passed over whole; openTo, the last row of the row of
    // blocks last found open.
    int openTo = top - 1;
    for (int y = top; y <= bottom;) {
      const int row = y - clip_.top();
      int left = 0, right = -1;
      if (y > openTo) {
        const int blockLast = std::min(bottom, clip_.top() + (row / kBlock + 1) * kBlock - 1);
        span(y, blockLast, left, right);
        if (right < left || !blocks_.AnyShown(row, left, right)) {
          y = blockLast + 1;
          continue;
        }
        openTo = blockLast;
      }
      const int last = std::min(bottom, clip_.top() + (row / kTile + 1) * kTile - 1);
      span(y, last, left, right);
      const bool open = right >= left && tiles_.AnyShown(row, left, right);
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
    lastLine_.Known = false;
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
      _mm_storeu_si128(at, Next(state, a, changes, _mm_set1_epi8(static_cast<char>(times)), newly));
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
  // What MarkTwo takes of a small dot, the same for all its rows: which of
  // the sixteen lanes of two rows of eight it covers, and how many times
  // over it is drawn (at most kMostHits + 1), in every lane.
  struct SmallDot {
    __m128i Lanes, Times;
    SmallDot(int n, std::uint32_t times)
        : Lanes(_mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(n)),
                               _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7))),
          Times(_mm_set1_epi8(static_cast<char>(std::min(times, kMostHits + 1)))) {}
  };

  // Two rows of n (at most 8) pixels of a small dot, its coverages `stride`
  // apart, from (x0, y0) and the pixel below it (only the first row where
  // `two` is false), as Mark.
  bool MarkTwo(const std::uint8_t* coverage, int stride, int x0, int y0, const SmallDot& dot, bool two) {
    lastLine_.Known = false;
    std::uint8_t* first = states_.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(clip_.width()) +
                          static_cast<std::size_t>(x0);
    std::uint8_t* second = first + clip_.width();
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    __m128i lanes = dot.Lanes;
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
    const __m128i merged = Next(state, a, changes, dot.Times, newly);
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
  // `times`, in every lane, is at most kMostHits + 1.
  __m128i Next(__m128i state, __m128i a, __m128i changes, __m128i times, unsigned& newly) const {
    const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi8(-1);
    // A colour that never hides a pixel only breaks others' runs.
    const bool counts = hits_ <= kMostHits;
    const __m128i fresh = fresh_;
    const __m128i same = _mm_cmpeq_epi8(_mm_and_si128(state, _mm_set1_epi8(static_cast<char>(0xf0))), fresh);
    const __m128i count = _mm_add_epi8(_mm_and_si128(same, _mm_and_si128(state, _mm_set1_epi8(15))), times);
    const __m128i enough = _mm_cmpgt_epi8(count, atLeast_);
    const __m128i counted = _mm_or_si128(enough, _mm_or_si128(fresh, count));
    const __m128i isFull = counts ? _mm_cmpeq_epi8(a, all) : zero;
    const __m128i next = _mm_or_si128(_mm_and_si128(isFull, counted), _mm_andnot_si128(isFull, fresh));
    newly = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(changes, _mm_cmpeq_epi8(next, all))));
    return _mm_or_si128(_mm_and_si128(changes, next), _mm_andnot_si128(changes, state));
  }

  // 0, 1, ..., 15 in the sixteen byte lanes.
  static __m128i Counting() { return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
#endif

  // The largest whole number at most v (|v| well within an int's range):
  // a conversion and a comparison, where a floor without the processor's
  // own rounding costs many more steps, at every line.
  static int FloorOf(double v) {
    const int whole = static_cast<int>(v);
    return whole - static_cast<int>(static_cast<double>(whole) > v);
  }

  // Tiles of kTile x kTile pixels, in blocks of kBlock x kBlock, each with
  // the number of its pixels not yet hidden: a line across much of the plot
  // passes over the blocks hidden whole, then over the tiles.
  static constexpr int kTile = 8;
  static constexpr int kBlock = 64;
  static_assert(kBlock % kTile == 0, "a tile lies in one block");
  // Pixels from x (from the clip's left) on in row y hidden just now: the
  // bits of `newly`, pixel x first.
  void Hid(int x, int y, unsigned newly) {
    while (newly != 0) {
      const int within = x % kTile, take = kTile - within;
      const unsigned part = newly & ((1u << take) - 1);
      const auto hid = static_cast<std::uint16_t>(std::popcount(part));
      tiles_.At(x, y) -= hid;
      blocks_.At(x, y) -= hid;
      hiddenPixels_ += hid;
      newly >>= take;
      x += take;
    }
  }

  // A rectangle of pixels, from the clip's left and the image's top.
  struct Box {
    int Left, Top, Right, Bottom;
    bool operator==(const Box&) const = default;
  };
  // The last short line's rectangle and whether it was hidden, while no
  // dot has been marked since.
  struct LastLine {
    Box At{};
    bool Hidden = false;
    bool Known = false;
  };
  LastLine lastLine_;

  QRect clip_;
  std::vector<std::uint8_t> states_;
  // Where pixels may have been touched since the counts were last set back
  // (once their area reaches the clip's, all of it).
  std::vector<QRect> touched_;
  std::size_t touchedArea_ = 0;
  ShownInSquares tiles_, blocks_;
  std::uint32_t run_ = 0;
  std::uint32_t hits_ = kMostHits + 1;
#if defined(__SSE2__)
  // The run's mark in the high four bits of every lane, and one less than
  // the blends in a row that hide a pixel (at most 15): kept with the run.
  __m128i fresh_ = _mm_setzero_si128();
  __m128i atLeast_ = _mm_set1_epi8(15);
#endif
  std::size_t hiddenPixels_ = 0;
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

// Going back through a run of dots blended straight in, dots at one
// place (with a coverage): whether the last of them (going back) leaves
// no trace, its pixels hidden by those after it; if it may, its pixels'
// states are moved back past them all.
bool HiddenElseMark(const DotSprites::Placed& placed, PixelStates& states) {
  const DotSprites::Coverage* c = placed.C;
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
    const PixelStates::SmallDot dot(right - left + 1, times);
    for (int y = top; y <= bottom; y += 2) {
      hidden &= states.MarkTwo(rowOf(y), c->Stride, left - clip.left(), y - clip.top(), dot, y < bottom);
    }
    return hidden;
  }
#endif
  for (int y = top; y <= bottom; ++y) {
    hidden &= states.Mark(rowOf(y), left - clip.left(), y - clip.top(), right - left + 1, times);
  }
  return hidden;
}

// The hits to hide of the last colours looked up, one slot for each of a
// few of them.
struct HitsAtHand {
  struct Slot {
    QRgb Rgba = 0;
    std::uint32_t Hits = 0;
    bool Known = false;
  };
  std::array<Slot, 64> Slots;
  Slot& For(QRgb rgba) { return Slots[(rgba ^ (rgba >> 7) ^ (rgba >> 15) ^ (rgba >> 23)) & 63u]; }
};

const std::vector<std::uint32_t> kNoFills;

// After this many lines gone through, the look goes on only while at least
// one in kFewestHiddenLines of them has been found to leave no trace.
constexpr std::size_t kLinesToJudgeBy = 50000;
constexpr std::size_t kFewestHiddenLines = 4;

// The coverage of a dot's image at its pixel (x, y) from its top left.
std::uint8_t CoverageAt(const DotSprites::Coverage& c, int x, int y) {
  return c.Alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.Stride) + static_cast<std::size_t>(x)];
}

// How far apart two dots in this style may lie, across and down, and both
// cover one pixel fully: from where their images' full pixels lie around
// their middles, at every quarter-pixel place (a place within a quarter
// pixel of those tried lands its image on the same pixels, up to a quarter
// pixel nearer or farther either way). Negative where the dots cover no
// pixel fully.
struct FullReach {
  double Across = -1, Down = -1;
};
FullReach FullReachOf(DotSprites& sprites, const EllipseShape& style, const BlendTarget& target) {
  constexpr double kNone = std::numeric_limits<double>::infinity();
  double left = kNone, right = -kNone, top = kNone, bottom = -kNone;
  EllipseShape dot = style;
  for (int qx = 0; qx < DotSprites::kSteps; ++qx) {
    for (int qy = 0; qy < DotSprites::kSteps; ++qy) {
      dot.X = target.Clip.left() + target.Clip.width() / 2 - target.Dx + (qx + 0.5) / DotSprites::kSteps;
      dot.Y = target.Clip.top() + target.Clip.height() / 2 - target.Dy + (qy + 0.5) / DotSprites::kSteps;
      const DotSprites::Placed placed = sprites.PlaceOf(dot);
      if (placed.C == nullptr) continue;
      const DotSprites::Coverage& c = *placed.C;
      for (int y = 0; y < c.Height; ++y) {
        for (int x = 0; x < c.Width; ++x) {
          if (CoverageAt(c, x, y) != 255) continue;
          const double across = placed.X0 + x - dot.X, down = placed.Y0 + y - dot.Y;
          left = std::min(left, across);
          right = std::max(right, across);
          top = std::min(top, down);
          bottom = std::max(bottom, down);
        }
      }
    }
  }
  if (left > right) return {};
  const double slack = 2.0 / DotSprites::kSteps;
  return {right - left + slack, bottom - top + slack};
}

// Whether at least `needed` of the dots at[2·k], at[2·k + 1] (k each of
// the `count` at `dots`, one run) lie within the reach of one another
// across and down: only so many dots can all cover one pixel fully. The
// dots are counted in cells of the reach across and down over the clip
// (those beyond it in the cells at its edges), each cell keeping the count
// of the run last counted in it: dots that crowd all lie in a block of two
// cells by two that holds the last of them, and only where one holds
// enough are their places looked at one by one.
class Crowds {
 public:
  Crowds(const BlendTarget& target, const FullReach& reach)
      : across_(reach.Across),
        down_(reach.Down),
        // A cell a little wider than the reach, whatever the rounding of
        // the steps to it.
        perColumn_(1 / (std::max(across_, 1.0) * 1.001)),
        perRow_(1 / (std::max(down_, 1.0) * 1.001)),
        left_(target.Clip.left() - target.Dx),
        top_(target.Clip.top() - target.Dy),
        columns_(static_cast<int>(target.Clip.width() * perColumn_) + 3),
        rows_(static_cast<int>(target.Clip.height() * perRow_) + 3),
        cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

  bool Crowd(const std::vector<double>& at, const std::uint32_t* dots, std::size_t count, std::size_t needed) {
    ++run_;
    for (std::size_t j = 0; j < count; ++j) {
      const std::size_t k = dots[j];
      const int column = CellOf((at[2 * k] - left_) * perColumn_, columns_);
      const int row = CellOf((at[2 * k + 1] - top_) * perRow_, rows_);
      Cell& cell = At(column, row);
      if (cell.Run != run_) cell = {run_, 0};
      ++cell.Count;
      if (j + 1 < needed) continue;
      // The four blocks of two cells by two that hold this one (the ring
      // of cells around those the dots fall in holds none).
      const std::uint32_t up = Of(column, row - 1), down = Of(column, row + 1);
      const std::uint32_t left = Of(column - 1, row), right = Of(column + 1, row);
      const std::uint32_t here = cell.Count;
      if (here + up + left + Of(column - 1, row - 1) >= needed || here + up + right + Of(column + 1, row - 1) >= needed ||
          here + down + left + Of(column - 1, row + 1) >= needed ||
          here + down + right + Of(column + 1, row + 1) >= needed) {
        // Enough dots lie near: whether they crowd is the run's places'.
        return Exactly(at, dots, count, needed);
      }
    }
    return false;
  }

 private:
  struct Cell {
    std::uint32_t Run = 0;
    std::uint32_t Count = 0;
  };
  // The cell of a place so many cells from the clip's edge, those beyond it
  // in the cells at its edges: cells that count more dots than lie within
  // them only make the count look closer.
  static int CellOf(double cells, int count) {
    if (!(cells >= 0)) return 1;
    return cells >= count - 3 ? count - 2 : static_cast<int>(cells) + 1;
  }
  Cell& At(int column, int row) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
  }
  std::uint32_t Of(int column, int row) {
    const Cell& cell = At(column, row);
    return cell.Run == run_ ? cell.Count : 0;
  }
  // Whether they crowd, worked out from the run's places: by x, then,
  // among the dots of each stretch of x that holds enough of them, by y.
  bool Exactly(const std::vector<double>& at, const std::uint32_t* dots, std::size_t count, std::size_t needed) {
    xs_.clear();
    for (std::size_t j = 0; j < count; ++j) xs_.push_back(at[2 * std::size_t{dots[j]}]);
    std::sort(xs_.begin(), xs_.end());
    // A stretch that ends where the one looked at before it ended holds no
    // dot that one did not: it is passed over.
    std::size_t looked = 0;
    for (std::size_t i = 0, j = 0; i + needed <= xs_.size(); ++i) {
      j = std::max(j, i);
      while (j < xs_.size() && xs_[j] - xs_[i] <= across_) ++j;
      if (j - i < needed || j <= looked) continue;
      looked = j;
      ys_.clear();
      for (std::size_t d = 0; d < count; ++d) {
        const double x = at[2 * std::size_t{dots[d]}];
        if (x >= xs_[i] && x <= xs_[i] + across_) ys_.push_back(at[2 * std::size_t{dots[d]} + 1]);
      }
      std::sort(ys_.begin(), ys_.end());
      for (std::size_t y = 0; y + needed <= ys_.size(); ++y) {
        if (ys_[y + needed - 1] - ys_[y] <= down_) return true;
      }
    }
    return false;
  }

  double across_, down_;
  double perColumn_, perRow_;
  double left_, top_;
  int columns_, rows_;
  std::vector<Cell> cells_;
  std::uint32_t run_ = 0;
  std::vector<double> xs_, ys_;
};

// A pixel of the image as one number, its row in the high half.
std::int64_t PixelKey(int x, int y) {
  return static_cast<std::int64_t>(y) * (std::int64_t{1} << 32) + static_cast<std::int64_t>(static_cast<std::uint32_t>(x));
}

// The pixels some `needed` of the dots (as Crowd takes them) all cover
// fully, added to `hideable`.
void CrowdedPixels(const std::vector<double>& at, const std::uint32_t* dots, std::size_t count, std::size_t needed,
                   DotSprites& sprites, EllipseShape dot, std::vector<std::int64_t>& full,
                   std::vector<std::int64_t>& hideable) {
  full.clear();
  for (std::size_t j = 0; j < count; ++j) {
    dot.X = at[2 * std::size_t{dots[j]}];
    dot.Y = at[2 * std::size_t{dots[j]} + 1];
    const DotSprites::Placed placed = sprites.PlaceOf(dot);
    if (placed.C == nullptr) continue;
    const DotSprites::Coverage& c = *placed.C;
    for (int y = 0; y < c.Height; ++y) {
      for (int x = 0; x < c.Width; ++x) {
        if (CoverageAt(c, x, y) == 255) full.push_back(PixelKey(placed.X0 + x, placed.Y0 + y));
      }
    }
  }
  std::sort(full.begin(), full.end());
  for (std::size_t i = 0, j = 0; i < full.size(); i = j) {
    while (j < full.size() && full[j] == full[i]) ++j;
    if (j - i >= needed) hideable.push_back(full[i]);
  }
}

// Whether one of the dots (as Crowd takes them) draws only on pixels in
// `hideable` (sorted) within the clip.
bool SomeDotWithin(const std::vector<double>& at, const std::vector<std::uint32_t>& dots, DotSprites& sprites,
                   EllipseShape dot, const BlendTarget& target, const std::vector<std::int64_t>& hideable) {
  // The rows and columns that hold the pixels hideable, counted up to each
  // from the clip's edge: a dot whose image reaches none of them draws on
  // some pixel that cannot be hidden, and is passed over without being
  // placed.
  const QRect& clip = target.Clip;
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(clip.height()) + 1, 0);
  std::vector<std::uint32_t> columns(static_cast<std::size_t>(clip.width()) + 1, 0);
  for (std::int64_t key : hideable) {
    const int x = static_cast<int>(static_cast<std::uint32_t>(key & 0xffffffff)), y = static_cast<int>(key >> 32);
    if (!clip.contains(x, y)) continue;
    rows[static_cast<std::size_t>(y - clip.top()) + 1] = 1;
    columns[static_cast<std::size_t>(x - clip.left()) + 1] = 1;
  }
  for (std::size_t i = 1; i < rows.size(); ++i) rows[i] += rows[i - 1];
  for (std::size_t i = 1; i < columns.size(); ++i) columns[i] += columns[i - 1];
  // Whether any of the lines from `from` to `to` (from the clip's edge) holds
  // one.
  const auto any = [](const std::vector<std::uint32_t>& counted, double from, double to) {
    const double last = static_cast<double>(counted.size() - 1);
    if (!(to >= 0 && from < last)) return false;
    const auto low = static_cast<std::size_t>(std::max(from, 0.0)), high = static_cast<std::size_t>(std::min(to, last - 1));
    return counted[high + 1] != counted[low];
  };
  // How far from its middle a dot's image may reach, its margin and a
  // pixel's rounding included.
  const double reachX = dot.Width / 2 + 4, reachY = dot.Height / 2 + 4;
  const double left = clip.left() - target.Dx, top = clip.top() - target.Dy;
  for (std::uint32_t k : dots) {
    const double x = at[2 * std::size_t{k}], y = at[2 * std::size_t{k} + 1];
    if (!any(rows, y - top - reachY, y - top + reachY) || !any(columns, x - left - reachX, x - left + reachX)) continue;
    dot.X = x;
    dot.Y = y;
    const DotSprites::Placed placed = sprites.PlaceOf(dot);
    if (placed.C == nullptr) continue;
    const DotSprites::Coverage& c = *placed.C;
    bool within = true;
    for (int r = 0; r < c.Height && within; ++r) {
      for (int q = 0; q < c.Width && within; ++q) {
        const int px = placed.X0 + q, py = placed.Y0 + r;
        if (CoverageAt(c, q, r) == 0 || !clip.contains(px, py)) continue;
        within = std::binary_search(hideable.begin(), hideable.end(), PixelKey(px, py));
      }
    }
    if (within) return true;
  }
  return false;
}

// Whether going back through dots each in a colour of their own may leave
// one out. Going back, the dots the band keeps are marked from the last,
// those of a colour in a row (the others skipped) a run of that colour:
// only as many of one run as hide a pixel in that colour, each covering it
// fully, hide it, and a dot is left out only where every pixel it draws on
// within the clip is hidden. Where the colour changes at nearly every dot,
// or the dots of a colour in a row lie apart (a hundred thousand levels,
// whose colours come close enough to be the same for dozens of levels in
// turn, each level a dot somewhere on the plot), none is. The look ends
// where the dots gone through cover the clip `enough` over with none
// hidden: only those dots are looked at here for a pixel they may hide.
template <class Hits>
bool MayHide(const std::vector<std::uint32_t>& fills, const std::vector<double>& at, const EllipseShape& dot,
             DotSprites& sprites, const BlendTarget& target, const RowBand* band, double enough, Hits&& hitsToHide) {
  // Beyond this many of a colour in a row, or this many dots of colours in
  // a row that crowd, they are taken to hide dots rather than sorted: the
  // look itself goes through them faster.
  constexpr std::size_t kMostSorted = 256, kMostCrowded = 20000;
  // Every colour at an opacity needs at least the blends that its alpha
  // channel needs, which are white's (premultiplied, each of its channels
  // is the alpha): fewer dots in a row are passed over without a look.
  const std::size_t fewest = hitsToHide(Rgb(255, 255, 255), dot.FillOpacity);
  const std::size_t dots = std::min(fills.size(), at.size() / 2);
  // Where the colour changes at nearly every dot (ten levels in turn),
  // no run is that long, and nothing more is looked at.
  bool anyLong = false;
  for (std::size_t k = 0, inARow = 0; k < dots && !anyLong; ++k) {
    inARow = k > 0 && fills[k] == fills[k - 1] ? inARow + 1 : 1;
    anyLong = inARow >= fewest;
  }
  if (!anyLong) return false;
  std::vector<std::uint32_t> kept;
  const double half = dot.Height / 2;
  std::size_t k = dots;
  // The dots the band keeps, from the last back, till `most` of them.
  const auto keep = [&](double most) {
    for (; k > 0 && static_cast<double>(kept.size()) < most; --k) {
      const double y = at[2 * (k - 1) + 1];
      if (band == nullptr || band->TouchesRows(y - half, y + half, dot.BorderWidth)) {
        kept.push_back(static_cast<std::uint32_t>(k - 1));
      }
    }
  };
  std::optional<FullReach> reach;
  std::optional<Crowds> crowding;
  std::vector<std::int64_t> full, hideable;
  std::size_t crowded = 0;
  // The pixels the runs of the dots kept from `from` on may hide, added to
  // `hideable`; false where they are taken to hide dots without a look.
  // `from` is left at the last run's first dot.
  const auto crowds = [&](std::size_t& from) {
    for (std::size_t first = from, last = from; first < kept.size(); first = last) {
      from = first;
      const std::uint32_t fill = fills[kept[first]];
      while (last < kept.size() && fills[kept[last]] == fill) ++last;
      const std::size_t inARow = last - first;
      if (inARow < fewest) continue;
      const std::size_t needed = hitsToHide(UnpackedColour(fill), dot.FillOpacity);
      if (inARow < needed) continue;
      if (inARow > kMostSorted) return false;
      if (!reach) reach = FullReachOf(sprites, dot, target);
      if (reach->Across < 0) return true;
      if (!crowding) crowding.emplace(target, *reach);
      if (!crowding->Crowd(at, kept.data() + first, inARow, needed)) continue;
      crowded += inARow;
      if (crowded > kMostCrowded) return false;
      CrowdedPixels(at, kept.data() + first, inARow, needed, sprites, dot, full, hideable);
    }
    return true;
  };
  // Those the look may mark before it ends are looked at first (a batch
  // more, as it judges a batch at a time).
  keep(std::ceil(enough / (dot.Width * dot.Height)) + DotSprites::kBatch);
  std::size_t from = 0;
  if (!crowds(from)) return true;
  if (hideable.empty()) return false;
  // A pixel hidden there lets the look go on past those dots, through all
  // the others: where they are fewer than those looked at, they are looked
  // at too (the last run, which may go on among them, anew); where they are
  // more (a band's share of a million dots), the look is left to end
  // early by itself.
  if (k > 0) {
    if (k > dots - k) return true;
    keep(std::numeric_limits<double>::infinity());
    if (!crowds(from)) return true;
  }
  std::sort(hideable.begin(), hideable.end());
  hideable.erase(std::unique(hideable.begin(), hideable.end()), hideable.end());
  return SomeDotWithin(at, kept, sprites, dot, target, hideable);
}

}  // namespace

LookedBackAll HiddenShapes(const std::vector<Part>& parts, const BlendTarget& target, DotSprites& sprites,
                           const RowBand* band, std::size_t& count) {
  const auto keep = [band](const ShapeBase& s) { return band == nullptr || band->Touches(s); };
  const bool every = band == nullptr;
  // Worked out once a colour: a coloured plot's dots come in a few colours
  // in turn, each dot in another, and the last few are kept at hand.
  std::unordered_map<QRgb, std::uint32_t> hitsOf;
  HitsAtHand atHand;
  const auto hitsToHide = [&hitsOf, &atHand](const Rgb& fill, double opacity) {
    const QRgb rgba = qRgba(fill.Red, fill.Green, fill.Blue, AlphaOf(opacity));
    HitsAtHand::Slot& slot = atHand.For(rgba);
    if (slot.Known && slot.Rgba == rgba) return slot.Hits;
    auto [known, added] = hitsOf.try_emplace(rgba);
    if (added) known->second = HitsToHide(PremultipliedAsPainted(rgba));
    slot = {rgba, known->second, true};
    return known->second;
  };
  LookedBackAll all;
  all.Pieces.resize(parts.size());
  std::vector<LookedBack>& hidden = all.Pieces;
  PixelStates states(target.Clip);
  // Made once: a run of one dot or two (where a plot's shapes change style
  // often) must not pay for a batch's room each.
  DotBatch batch;
  const double dx = kStrokeShift + target.Dx, dy = kStrokeShift + target.Dy;
  // The area the dots gone through cover, and the area past which, with no
  // pixel hidden yet, the look ends: dots that cover the clip more times
  // over than any colour needs blends to hide a pixel, and hide none, come
  // in colours that change too often to hide any (the shapes that remain
  // are drawn, the run at hand whole).
  double covered = 0;
  const double enough = (PixelStates::kMostHits + 1.0) * target.Clip.width() * target.Clip.height();
  // The lines gone through, and those of them found to leave no trace.
  std::size_t linesLooked = 0, linesHidden = 0;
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
      for (std::size_t k = flags.size(); k-- > 0;) {
        const double* p = at.data() + 4 * k;
        line.X = p[0];
        line.Y = p[1];
        line.X2 = p[2];
        line.Y2 = p[3];
        if (!outlined || !keep(line)) continue;  // drawn nowhere here
        const double x1 = p[0] + dx, y1 = p[1] + dy, x2 = p[2] + dx, y2 = p[3] + dy;
        // A line too far out to be followed ends the look: the shapes before
        // it are drawn.
        if (!(std::abs(x1) < 1e9 && std::abs(y1) < 1e9 && std::abs(x2) < 1e9 && std::abs(y2) < 1e9)) return all;
        ++linesLooked;
        if (states.LineHiddenElseTouch(x1, y1, x2, y2, kThinStrokeReach)) {
          flags[k] = 1;
          ++count;
          ++linesHidden;
        }
      }
      // Looking at a line costs about what drawing it does: where few of
      // many are found to leave no trace (a plot in many colours, each over
      // the others in turn), the look ends, the shapes before drawn.
      if (linesLooked >= kLinesToJudgeBy && linesHidden * kFewestHiddenLines < linesLooked) return all;
    } else if (const auto* oval = style.As<EllipseShape>()) {
      if (!DotSprites::Suits(*oval) || !sprites.Straight(*oval)) break;
      const std::size_t dots = at.size() / 2;
      EllipseShape dot = *oval;
      const std::vector<std::uint32_t>& fills = part.Fills != nullptr ? *part.Fills : kNoFills;
      // Dots that can hide no pixel, with none hidden after them, are all
      // drawn: the look ends here (the shapes before them are drawn too)
      // rather than go through a million dots that hide nothing.
      if (!fills.empty() && !states.AnyHidden() && !MayHide(fills, at, dot, sprites, target, band, enough, hitsToHide)) {
        break;
      }
      // Dots each in a colour of their own are, going back, a run for each
      // colour in turn, as if each colour's dots were a run of their own.
      std::uint32_t fill = fills.empty() ? 0 : fills.back();
      states.StartRun(hitsToHide(fills.empty() ? dot.FillColour : UnpackedColour(fill), dot.FillOpacity));
      std::vector<DotSprites::Placed>& placed = all.Dots;
      hidden[i].FirstDot = placed.size();
      if (every && placed.capacity() < placed.size() + dots) {
        placed.reserve(std::max(placed.size() + dots, 2 * placed.capacity()));
      }
      const std::size_t countBefore = count;
      // Dots one after another at one place are marked together: `open`.
      DotSprites::Placed open;
      const auto close = [&](DotSprites::Placed& group) {
        group.Hidden = HiddenElseMark(group, states);
        if (group.Hidden) count += group.Times;
        placed.push_back(group);
      };
      // A batch at a time, from its end.
      for (std::size_t end = dots; end > 0;) {
        const std::size_t begin = end > DotSprites::kBatch ? end - DotSprites::kBatch : 0;
        const std::size_t n = batch.Place(sprites, dot, at, fills, begin, end, band);
        covered += dot.Width * dot.Height * static_cast<double>(n);
        if (covered >= enough && !states.AnyHidden()) {
          placed.resize(hidden[i].FirstDot);
          count = countBefore;
          return all;
        }
        for (std::size_t j = n; j-- > 0;) {
          const DotSprites::Placed& p = batch.Places[j];
          if (p.C == nullptr) {
            ++count;  // nothing to draw in the clip
            continue;
          }
          if (p.Fill != fill) {
            if (open.C != nullptr) close(open);
            open = DotSprites::Placed{};
            fill = p.Fill;
            states.StartRun(hitsToHide(UnpackedColour(fill), dot.FillOpacity));
          }
          JoinOrOpen(open, p, close);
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

}  // namespace Platform::Render
