// Which wide lines at the end of a drawing leave no trace: going back from
// the last line a block at a time, each line looked at against the pixels
// the lines after it settle, and the lines of the block that may show drawn
// by the painter on two images to learn which pixels they settle in turn.
#include "platform/qt/render_coveredlines.h"

#include <QImage>
#include <QRect>
#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/qt/render_painted.h"
#include "platform/qt/render_widelines.h"

namespace Platform::Render {

namespace {

// Below this many wide lines the look costs more than it may save; a
// thousand levels' lines, fitted to a hundred points each or more, lie so
// close that the look leaves out many.
constexpr std::size_t kFewestLines = 1000;
// The widest pen looked at: wider ones end the look.
constexpr double kWidestPen = 6;
// A line with an end farther from the picture's corner than this ends the
// look: how the painter cuts such lines down to the picture is not known
// here.
constexpr double kFarthest = 4096;
// The blocks of lines gone through in turn, from the last: the first of
// this many, each next one twice as large, up to the largest.
constexpr std::size_t kFirstBlock = 64;
constexpr std::size_t kLargestBlock = 4096;
// The lines that may be drawn on the two images before any is left out
// (at least this many, or an eighth of the lines), and two more for each
// line left out: where few lines are covered the look gives up early.
constexpr std::size_t kFewestTried = 256;
// Once a block of at least kFullBlock lines has fewer than one in
// kShowingFew of its lines that may show, the pixels they settle are
// about all there are to settle.
constexpr std::size_t kFullBlock = 1024;
constexpr std::size_t kShowingFew = 8;

// The pixels a line may touch: its outline widened by the reach, a
// rectangle turned with the line, in the image's pixels: its corners in
// turn around it, and its left and right sides from its top corner down to
// the opposite one, through the corner between.
struct Outline {
  std::array<double, 4> X{}, Y{};
  double Top = 0, Bottom = 0, Left = 0, Right = 0;
  struct Side {
    double X0, Y0, X1, Y1, X2, Y2;  // top, between, bottom
    double Slope01, Slope12;        // across per row down
    double At(double y) const { return y <= Y1 ? X0 + (y - Y0) * Slope01 : X1 + (y - Y1) * Slope12; }
  };
  Side LeftSide{}, RightSide{};

  void Sides() {
    const std::size_t t = static_cast<std::size_t>(std::min_element(Y.begin(), Y.end()) - Y.begin());
    const auto side = [this, t](std::size_t between) {
      const std::size_t b = (t + 2) % 4;
      Side s{X[t], Y[t], X[between], Y[between], X[b], Y[b], 0, 0};
      s.Slope01 = s.Y1 > s.Y0 ? (s.X1 - s.X0) / (s.Y1 - s.Y0) : 0;
      s.Slope12 = s.Y2 > s.Y1 ? (s.X2 - s.X1) / (s.Y2 - s.Y1) : 0;
      return s;
    };
    Side a = side((t + 1) % 4), b = side((t + 3) % 4);
    if (a.X1 > b.X1) std::swap(a, b);
    LeftSide = a;
    RightSide = b;
    Top = Y[t];
    Bottom = Y[(t + 2) % 4];
    Left = *std::min_element(X.begin(), X.end());
    Right = *std::max_element(X.begin(), X.end());
  }

  // Where the outline lies across from ya to yb (down): false where it
  // does not reach those rows. A side's corner between lies on its leftmost
  // or rightmost point, and between corners the sides are straight.
  bool Across(double ya, double yb, double& xa, double& xb) const {
    ya = std::max(ya, Top);
    yb = std::min(yb, Bottom);
    if (ya > yb) return false;
    xa = std::min(LeftSide.At(ya), LeftSide.At(yb));
    if (LeftSide.Y1 >= ya && LeftSide.Y1 <= yb) xa = std::min(xa, LeftSide.X1);
    xb = std::max(RightSide.At(ya), RightSide.At(yb));
    if (RightSide.Y1 >= ya && RightSide.Y1 <= yb) xb = std::max(xb, RightSide.X1);
    return xa <= xb;
  }
};

Outline OutlineOf(const SegmentShape& s, int dx, int dy) {
  const double x1 = s.X + kStrokeShift + dx, y1 = s.Y + kStrokeShift + dy;
  const double x2 = s.X2 + kStrokeShift + dx, y2 = s.Y2 + kStrokeShift + dy;
  const double half = s.BorderWidth / 2;
  const double length = std::hypot(x2 - x1, y2 - y1);
  Outline o;
  if (length == 0) {
    // No way along: the square that holds the pen's square turned any way.
    const double r = half * std::sqrt(2.0) + kWideStrokeReach;
    o.X = {x1 - r, x1 + r, x1 + r, x1 - r};
    o.Y = {y1 - r, y1 - r, y1 + r, y1 + r};
  } else {
    // Square ends reach half the pen's width beyond each end.
    const double reach = half + kWideStrokeReach;
    const double ax = (x2 - x1) / length * reach, ay = (y2 - y1) / length * reach;
    o.X = {x1 - ax - ay, x2 + ax - ay, x2 + ax + ay, x1 - ax + ay};
    o.Y = {y1 - ay + ax, y2 + ay + ax, y2 + ay - ax, y1 - ay - ax};
  }
  o.Sides();
  return o;
}

// Which pixels of the clip are settled by the lines gone through: a byte
// each, and, as of the last Count, how many are not in every rectangle from
// the clip's corner, so that the pixels a line may touch in a few rows at
// once, or in one row, are counted with four looks whatever their number.
class SettledPixels {
 public:
  explicit SettledPixels(const QRect& clip)
      : clip_(clip),
        across_(static_cast<std::size_t>(clip.width()) + 1),
        settled_(static_cast<std::size_t>(clip.width()) * static_cast<std::size_t>(clip.height()), 0),
        open_(across_ * (static_cast<std::size_t>(clip.height()) + 1), 0) {
    Count(clip.top());
  }

  // Whether every pixel the outline may touch within the clip is settled,
  // as of the last Count: a few rows at a time, then fewer and then each
  // row on its own where the columns their outline may touch, taken
  // together, hold any pixel not settled.
  bool Cover(const Outline& o) const {
    const int top = std::max(clip_.top(), Floor(o.Top));
    const int bottom = std::min(clip_.bottom(), Floor(o.Bottom));
    for (int y0 = top; y0 <= bottom;) {
      const int y1 = std::min(bottom, clip_.top() + ((y0 - clip_.top()) / kRows + 1) * kRows - 1);
      int left = 0, right = -1;
      if (Columns(o, y0, y1, left, right) && Open(left, y0, right, y1) > 0) {
        // Two rows' columns fit a slanted line's outline all but as closely
        // as one row's.
        for (int y = y0; y <= y1; y += kFewRows) {
          const int y2 = std::min(y + kFewRows - 1, y1);
          if (!Columns(o, y, y2, left, right) || Open(left, y, right, y2) == 0) continue;
          for (int row = y; row <= y2; ++row) {
            if (Columns(o, row, row, left, right) && Open(left, row, right, row) > 0) return false;
          }
        }
      }
      y0 = y1 + 1;
    }
    return true;
  }

  // The pixel (in the image's, within the clip) is settled; Cover sees it
  // from the next Count from its row or above on.
  void Settle(int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y - clip_.top()) * static_cast<std::size_t>(clip_.width()) +
                           static_cast<std::size_t>(x - clip_.left());
    if (settled_[at] != 0) return;
    settled_[at] = 1;
    from_[at] = counts_ + 1;
  }
  // How many times the pixels were counted: the look the lines looked at
  // now are judged at.
  std::uint32_t Look() const { return counts_; }
  // The pixels settled as of now, for the lines looked at now.
  SettledPixelsOf Now() const { return SettledPixelsOf{from_.data(), clip_, counts_}; }
  // For each pixel, row by row, the look from which on it is settled.
  std::vector<std::uint32_t> TakeSettledFrom() { return std::move(from_); }
  // The pixels not settled, as counted last (CoveredLines::OpenBefore).
  std::vector<std::int32_t> TakeOpen() { return std::move(open_); }

  // The pixels not settled counted anew, for each rectangle from the
  // clip's corner, where pixels were settled from the image's row `top`
  // (within the clip) down: the rectangles that end above it stay as they
  // were.
  void Count(int top) {
    const std::size_t w = static_cast<std::size_t>(clip_.width());
    const std::size_t h = static_cast<std::size_t>(clip_.height());
    for (std::size_t y = static_cast<std::size_t>(top - clip_.top()); y < h; ++y) {
      const std::uint8_t* row = settled_.data() + y * w;
      const std::int32_t* above = open_.data() + y * across_;
      std::int32_t* at = open_.data() + (y + 1) * across_;
      std::int32_t inRow = 0;
      for (std::size_t x = 0; x < w; ++x) {
        inRow += row[x] == 0 ? 1 : 0;
        at[x + 1] = above[x + 1] + inRow;
      }
    }
    ++counts_;
  }

 private:
  // The rows taken together, from the clip's top, and then within those.
  static constexpr int kRows = 8;
  static constexpr int kFewRows = 2;

  // How many pixels in columns left..right of rows y0..y1 (all within the
  // clip) are not settled.
  std::int32_t Open(int left, int y0, int right, int y1) const {
    const std::size_t x0 = static_cast<std::size_t>(left - clip_.left());
    const std::size_t x1 = static_cast<std::size_t>(right - clip_.left()) + 1;
    const std::int32_t* top = open_.data() + static_cast<std::size_t>(y0 - clip_.top()) * across_;
    const std::int32_t* bottom = open_.data() + (static_cast<std::size_t>(y1 - clip_.top()) + 1) * across_;
    return bottom[x1] - bottom[x0] - top[x1] + top[x0];
  }
  // The clip's columns whose pixels in rows y0..y1 the outline may touch.
  bool Columns(const Outline& o, int y0, int y1, int& left, int& right) const {
    double xa = 0, xb = 0;
    if (!o.Across(y0, y1 + 1.0, xa, xb)) return false;
    left = std::max(clip_.left(), Floor(xa));
    right = std::min(clip_.right(), Floor(xb));
    return left <= right;
  }
  // The whole number at or below x, which lies within a few million of 0.
  static int Floor(double x) {
    const int i = static_cast<int>(x);
    return i - (x < i ? 1 : 0);
  }

  QRect clip_;
  std::size_t across_;  // the clip's width and one
  std::vector<std::uint8_t> settled_;
  // For (x, y) from (0, 0) to the clip's size: how many of the pixels in
  // its first y rows and x columns are not settled.
  std::vector<std::int32_t> open_;
  std::vector<std::uint32_t> from_ = std::vector<std::uint32_t>(settled_.size(), UINT32_MAX);
  std::uint32_t counts_ = 0;
};

// A line of the drawing's end: its part, and its place in the part's run.
struct TailLine {
  std::size_t Part = 0, Index = 0;
};

SegmentShape LineOf(const std::vector<Part>& parts, const TailLine& t) {
  const Part& part = parts[t.Part];
  SegmentShape line = *part.Shape->As<SegmentShape>();
  if (part.At != nullptr) {
    const double* p = part.At->data() + 4 * t.Index;
    line.X = p[0];
    line.Y = p[1];
    line.X2 = p[2];
    line.Y2 = p[3];
  }
  return line;
}

bool Near(const SegmentShape& s) {
  return std::abs(s.X) < kFarthest && std::abs(s.Y) < kFarthest && std::abs(s.X2) < kFarthest &&
         std::abs(s.Y2) < kFarthest;
}

// The wide lines at the drawing's end that draw anything, in drawing order;
// first: the first part among them.
std::vector<TailLine> WideLinesAtTheEnd(const std::vector<Part>& parts, std::size_t& first) {
  std::vector<TailLine> lines;
  first = parts.size();
  for (std::size_t i = parts.size(); i-- > 0;) {
    const Part& part = parts[i];
    const auto* style = part.Shape->As<SegmentShape>();
    if (style == nullptr || style->Rotation != 0 || style->Scale != 1 || !(style->BorderWidth > 1) ||
        style->BorderWidth > kWidestPen) {
      break;
    }
    const std::size_t n = part.At == nullptr ? 1 : part.At->size() / 4;
    bool near = true;
    for (std::size_t k = 0; k < n && near; ++k) {
      const SegmentShape line = LineOf(parts, {i, k});
      near = !line.IsFinite() || Near(line);
    }
    if (!near) break;
    first = i;
  }
  for (std::size_t i = first; i < parts.size(); ++i) {
    const Part& part = parts[i];
    if (!Outlines(*part.Shape)) continue;  // drawn nowhere
    const std::size_t n = part.At == nullptr ? 1 : part.At->size() / 4;
    for (std::size_t k = 0; k < n; ++k) {
      if (part.At != nullptr || part.Shape->IsFinite()) lines.push_back({i, k});
    }
  }
  return lines;
}

// One of the two images the lines of a block are drawn on, in the format
// and size of the painter's and with the same clip and translation, so
// that the painter covers exactly the pixels it covers there.
class Trial {
 public:
  Trial(const QImage& like, const BlendTarget& target, std::uint32_t ground, bool ownStroke)
      : image_(like.size(), like.format()), ground_(ground) {
    if (image_.isNull()) return;
    bits_ = image_.bits();
    if (ownStroke) {
      own_ = target;
      own_->Bits = bits_;
      own_->Stride = image_.bytesPerLine();
      own_->Width = image_.width();
      own_->Height = image_.height();
    }
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    if (target.Clip != like.rect()) painter_.setClipRect(target.Clip);
    painter_.translate(target.Dx, target.Dy);
  }
  bool Ready() const { return bits_ != nullptr && painter_.isActive(); }

  // The region (within the image) set back to the ground.
  void Clear(const QRect& region) {
    for (int y = region.top(); y <= region.bottom(); ++y) {
      std::uint32_t* row = Row(y);
      std::fill(row + region.left(), row + region.right() + 1, ground_);
    }
  }
  // The line drawn; where the program strokes it, not on the pixels
  // already settled, which no look needs again.
  void Draw(const SegmentShape& line, const SettledPixelsOf& settled) {
    if (own_ && StrokesItself(line)) {
      StrokeWideLine(*own_, line, nullptr, &settled);
    } else {
      DrawSegment(painter_, style_, line);
    }
  }
  // The line on this image and on the other, stroked once where it is
  // stroked as the picture strokes it.
  void DrawAlso(Trial& other, const SegmentShape& line, const SettledPixelsOf& settled) {
    if (own_ && other.own_ && StrokesItself(line)) {
      StrokeWideLine(*own_, line, other.bits_, &settled);
    } else {
      Draw(line, settled);
      other.Draw(line, settled);
    }
  }
  const std::uint32_t* Pixels(int y) const {
    return reinterpret_cast<const std::uint32_t*>(bits_ + static_cast<qsizetype>(y) * image_.bytesPerLine());
  }

 private:
  std::uint32_t* Row(int y) {
    return reinterpret_cast<std::uint32_t*>(bits_ + static_cast<qsizetype>(y) * image_.bytesPerLine());
  }

  QImage image_;
  std::uint32_t ground_;
  uchar* bits_ = nullptr;
  QPainter painter_;
  StyleCache style_{painter_};
  std::optional<BlendTarget> own_;  // where the lines are stroked as the picture strokes them
};

// Draws on both images: the second on a thread of the framework's pool
// where one is free at once, the first here meanwhile; otherwise both here,
// together. No thread is waited for to come free, as the drawing may itself
// hold one of the pool's. Each image is drawn by one thread, its lines in
// their order, so what it shows is the same either way.
void DrawOnBoth(Trial& first, Trial& second, const std::function<void(Trial&)>& draw,
                const std::function<void()>& together) {
  QThreadPool* pool = QThreadPool::globalInstance();
  QSemaphore done;
  std::exception_ptr failed;
  const bool beside = pool != nullptr && pool->tryStart([&] {
    try {
      draw(second);
    } catch (...) {
      failed = std::current_exception();
    }
    done.release();
  });
  if (!beside) {
    together();
    return;
  }
  // The other thread uses this frame: it is waited for, whatever happens here.
  struct Join {
    QSemaphore& Done;
    ~Join() { Done.acquire(); }
  };
  {
    const Join join{done};
    draw(first);
  }
  if (failed) std::rethrow_exception(failed);
}

// Runs job over 0..count a part at a time, job(from, to) for each part:
// here, and on threads of the framework's pool that are free at once. No
// thread is waited for to come free, as the drawing may itself hold one of
// the pool's; those started are waited for. Each part is worked out alone,
// so what the parts find is the same however they are shared.
void ShareOut(std::size_t count, const std::function<void(std::size_t, std::size_t)>& job) {
  constexpr std::size_t kPart = 256;
  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failed;
  const auto work = [&] {
    try {
      for (std::size_t from = next.fetch_add(kPart); from < count; from = next.fetch_add(kPart)) {
        job(from, std::min(count, from + kPart));
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failing);
      if (!failed) failed = std::current_exception();
      next = count;
    }
  };
  QThreadPool* pool = QThreadPool::globalInstance();
  const std::size_t parts = (count + kPart - 1) / kPart;
  const int most = pool == nullptr || parts < 2
                       ? 0
                       : static_cast<int>(std::min<std::size_t>(parts - 1, static_cast<std::size_t>(std::max(0, pool->maxThreadCount() - 1))));
  QSemaphore done;
  // The other threads use this frame: they are waited for, whatever happens here.
  struct Join {
    QSemaphore& Done;
    int Started = 0;
    ~Join() { Done.acquire(Started); }
  } join{done};
  while (join.Started < most && pool->tryStart([&] {
    work();
    done.release();
  })) {
    ++join.Started;
  }
  work();
  done.acquire(join.Started);
  join.Started = 0;
  if (failed) std::rethrow_exception(failed);
}

QRect PixelsOf(const Outline& o) {
  return QRect(QPoint(static_cast<int>(std::floor(o.Left)), static_cast<int>(std::floor(o.Top))),
               QPoint(static_cast<int>(std::floor(o.Right)), static_cast<int>(std::floor(o.Bottom))));
}

}  // namespace

std::size_t WideLinesFrom(const std::vector<Part>& parts) {
  std::size_t first = parts.size();
  WideLinesAtTheEnd(parts, first);
  return first;
}

CoveredLines CoveredWideLines(QPainter& painter, const std::vector<Part>& parts, const BlendTarget& target,
                              std::size_t& count, bool ownStroke) {
  const QImage* image = PlainImageOf(painter);
  if (image == nullptr) {
    CoveredLines none;
    none.First = parts.size();
    return none;
  }
  return CoveredWideLines(*image, parts, target, count, ownStroke);
}

CoveredLines CoveredWideLines(const QImage& image, const std::vector<Part>& parts, const BlendTarget& target,
                              std::size_t& count, bool ownStroke) {
  CoveredLines found;
  std::size_t first = parts.size();
  const std::vector<TailLine> lines = WideLinesAtTheEnd(parts, first);
  found.First = parts.size();
  if (lines.size() < kFewestLines || target.Clip.isEmpty()) return found;
  Trial low(image, target, 0, ownStroke), high(image, target, 0xffffffffu, ownStroke);
  if (!low.Ready() || !high.Ready()) return found;
  found.First = first;
  found.Hidden.resize(parts.size() - first);
  found.Look.resize(parts.size() - first);
  for (std::size_t i = first; i < parts.size(); ++i) {
    found.Hidden[i - first].assign(parts[i].At == nullptr ? 1 : parts[i].At->size() / 4, 0);
    found.Look[i - first].assign(found.Hidden[i - first].size(), 0);
  }
  SettledPixels settled(target.Clip);
  const std::size_t canTry = std::max(kFewestTried, lines.size() / 8);
  std::size_t tried = 0, hidden = 0;
  bool trying = true;
  std::vector<SegmentShape> shown;
  std::vector<char> covered;
  for (std::size_t end = lines.size(), block = kFirstBlock; end > 0; block = std::min(2 * block, kLargestBlock)) {
    const std::size_t begin = end > block ? end - block : 0;
    shown.clear();
    QRect region;
    const std::size_t looked = end - begin;
    covered.assign(looked, 0);
    ShareOut(looked, [&](std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        covered[k] = settled.Cover(OutlineOf(LineOf(parts, lines[begin + k]), target.Dx, target.Dy)) ? 1 : 0;
      }
    });
    for (std::size_t k = 0; k < looked; ++k) {
      const TailLine& t = lines[begin + k];
      if (covered[k] != 0) {
        found.Hidden[t.Part - first][t.Index] = 1;
        ++hidden;
      } else {
        found.Look[t.Part - first][t.Index] = settled.Look();
        const SegmentShape line = LineOf(parts, t);
        shown.push_back(line);
        region |= PixelsOf(OutlineOf(line, target.Dx, target.Dy));
      }
    }
    end = begin;
    region &= target.Clip;
    if (end == 0) break;
    // Lines are drawn on the two images while that pays: while many of a
    // block's lines show, and no more than the lines left out allow. Then
    // the lines before are only looked at against the pixels settled.
    trying = trying && tried + shown.size() <= canTry + 2 * hidden &&
             (looked < kFullBlock || kShowingFew * shown.size() >= looked);
    if (!trying) {
      if (hidden == 0) break;
      continue;
    }
    tried += shown.size();
    if (region.isEmpty()) continue;
    // Where the lines of the block that may show send 0 and 255 alike,
    // they settle the pixel for every line before them.
    const SettledPixelsOf now = settled.Now();
    DrawOnBoth(
        low, high,
        [&](Trial& trial) {
          trial.Clear(region);
          for (const SegmentShape& line : shown) trial.Draw(line, now);
        },
        [&] {
          low.Clear(region);
          high.Clear(region);
          for (const SegmentShape& line : shown) low.DrawAlso(high, line, now);
        });
    for (int y = region.top(); y <= region.bottom(); ++y) {
      const std::uint32_t* a = low.Pixels(y);
      const std::uint32_t* b = high.Pixels(y);
      for (int x = region.left(); x <= region.right(); ++x) {
        if (a[x] == b[x]) settled.Settle(x, y);
      }
    }
    settled.Count(region.top());
  }
  count += hidden;
  found.SettledFrom = std::make_shared<const std::vector<std::uint32_t>>(settled.TakeSettledFrom());
  found.OpenBefore = std::make_shared<const std::vector<std::int32_t>>(settled.TakeOpen());
  found.Clip = target.Clip;
  found.Dx = target.Dx;
  found.Dy = target.Dy;
  return found;
}

SettledUnder::SettledUnder(const CoveredLines& lines, const BlendTarget& target) : clip_(target.Clip) {
  if (lines.OpenBefore == nullptr || lines.Clip != target.Clip || lines.Dx != target.Dx || lines.Dy != target.Dy ||
      clip_.isEmpty()) {
    return;
  }
  const auto w = static_cast<std::size_t>(clip_.width()), h = static_cast<std::size_t>(clip_.height());
  if (lines.OpenBefore->size() != (w + 1) * (h + 1)) return;
  // Some pixel is settled where fewer than all are open.
  if (lines.OpenBefore->back() == static_cast<std::int32_t>(w * h)) return;
  open_ = lines.OpenBefore;
}

bool SettledUnder::Settled(int left, int top, int right, int bottom) const {
  if (open_ == nullptr) return false;
  left = std::max(left, clip_.left()) - clip_.left();
  top = std::max(top, clip_.top()) - clip_.top();
  right = std::min(right, clip_.right()) - clip_.left();
  bottom = std::min(bottom, clip_.bottom()) - clip_.top();
  if (right < left || bottom < top) return true;
  const auto w = static_cast<std::size_t>(clip_.width()) + 1;
  const std::vector<std::int32_t>& open = *open_;
  const auto at = [&](int x, int y) { return open[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)]; };
  return at(right + 1, bottom + 1) + at(left, top) == at(left, bottom + 1) + at(right + 1, top);
}

}  // namespace Platform::Render
