#include "plots/twosampleplots.h"

#include <algorithm>
#include <cmath>

#include "numerics/descriptive.h"
#include "numerics/exactks.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"

namespace TwoSamplePlots {

using Platform::At;
using Platform::UpperBound;

std::vector<std::pair<double, double>> QuantilePairs(const std::vector<double>& x, const std::vector<double>& y) {
  const Integer n = std::min(UpperBound(x), UpperBound(y));
  std::vector<std::pair<double, double>> pairs;
  pairs.reserve(static_cast<std::size_t>(std::max<Integer>(n, 0)));
  for (Integer j = 1; j <= n; ++j) {
    const double p = 100.0 * (static_cast<double>(j) - 0.5) / static_cast<double>(n);
    pairs.emplace_back(Numerics::Percentile(x, p), Numerics::Percentile(y, p));
  }
  return pairs;
}

std::vector<std::pair<Integer, Integer>> RankPath(const std::vector<double>& x, const std::vector<double>& y) {
  const Integer nx = UpperBound(x), ny = UpperBound(y);
  std::vector<std::pair<Integer, Integer>> path{{0, 0}};
  Integer i = 0, j = 0;
  while (i < nx || j < ny) {
    if (i == nx) {
      ++j;
    } else if (j == ny) {
      ++i;
    } else {
      const double a = At(x, i + 1), b = At(y, j + 1);
      if (a == b) {
        ++i;
        ++j;
      } else if (a < b) {
        ++i;
      } else {
        ++j;
      }
    }
    path.emplace_back(i, j);
  }
  return path;
}

double SmirnovHalfWidth(Integer nx, Integer ny, double alpha) {
  if (nx < 1 || ny < 1) return std::nan("");
  const double cells = static_cast<double>(nx) * static_cast<double>(ny);
  if (cells <= kExactCells) return Numerics::InverseKSTwo(nx, ny, 1 - alpha);
  // The limiting distribution's quantiles: sqrt(-log(alpha / 2) / 2).
  const double c = alpha == 0.10 ? 1.22385 : alpha == 0.01 ? 1.62762 : 1.35810;
  return c * std::sqrt((static_cast<double>(nx) + static_cast<double>(ny)) / cells);
}

double SmirnovCache::HalfWidth(Integer nx, Integer ny, double alpha) {
  const auto key = std::make_tuple(nx, ny, alpha);
  auto it = found_.find(key);
  if (it != found_.end()) return it->second;
  const double d = SmirnovHalfWidth(nx, ny, alpha);
  found_.emplace(key, d);
  return d;
}

Integer DefaultBins(Integer n) {
  if (n <= 1) return 1;
  return std::max<Integer>(1, static_cast<Integer>(std::ceil(std::log(static_cast<double>(n)) / std::log(2.0))));
}

Integer HistogramBin(double x, double lo, double w, Integer bins) {
  if (bins < 1) return 1;
  if (!(w > 0) || !std::isfinite(w)) return 1;
  const double position = std::ceil((x - lo) / w - 1e-7);
  if (!(position >= 1)) return 1;
  if (position >= static_cast<double>(bins)) return bins;
  return static_cast<Integer>(position);
}

Integer BubbleRadius(double value, double low, double high, double multiplier) {
  if (low == high) return Platform::RoundToInteger(3 + multiplier / 2);
  return Platform::RoundToInteger(3 + (value - low) * multiplier / (high - low));
}

namespace {

// The bubbles placed so far, by the grid cell of their centre. A cell is
// as wide as the largest conflict distance, so a bubble can only conflict
// with bubbles in its own cell and the eight around it.
class BubbleGrid {
 public:
  BubbleGrid(const QuennetFrame& frame, double cell) : frame_(frame), cell_(cell) {
    columns_ = std::max<Integer>(1, static_cast<Integer>((frame.Right - frame.Left) / cell) + 1);
    rows_ = std::max<Integer>(1, static_cast<Integer>((frame.Bottom - frame.Top) / cell) + 1);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
  }
  void Insert(Integer k, double x, double y) { cells_[Index(Column(x), Row(y))].push_back(k); }
  template <class F>
  bool AnyNear(double x, double y, F conflicts) const {
    const Integer c = Column(x), r = Row(y);
    for (Integer rr = std::max<Integer>(0, r - 1); rr <= std::min(rows_ - 1, r + 1); ++rr) {
      for (Integer cc = std::max<Integer>(0, c - 1); cc <= std::min(columns_ - 1, c + 1); ++cc) {
        for (Integer l : cells_[Index(cc, rr)]) {
          if (conflicts(l)) return true;
          Platform::YieldNow();
        }
      }
    }
    return false;
  }

 private:
  Integer Column(double x) const {
    return std::clamp<Integer>(static_cast<Integer>((x - frame_.Left) / cell_), 0, columns_ - 1);
  }
  Integer Row(double y) const {
    return std::clamp<Integer>(static_cast<Integer>((y - frame_.Top) / cell_), 0, rows_ - 1);
  }
  std::size_t Index(Integer c, Integer r) const { return static_cast<std::size_t>(r * columns_ + c); }
  QuennetFrame frame_;
  double cell_;
  Integer columns_ = 1, rows_ = 1;
  std::vector<std::vector<Integer>> cells_;
};

// PlaceBubbles, stopping at the first bubble that finds no room when
// `stopAtFailure` (a search needs only to know whether a layout succeeds).
Integer Place(const std::vector<double>& values, const std::vector<Integer>& groups, double multiplier, double low,
              double high, bool squares, const QuennetFrame& frame, const std::function<double()>& uniform,
              std::vector<QuennetBubble>& bubbles, bool stopAtFailure) {
  const Integer n = std::min(UpperBound(values), UpperBound(groups));
  bubbles.assign(static_cast<std::size_t>(std::max<Integer>(n, 0)) + 1, QuennetBubble{});
  Integer largest = 0;
  for (Integer k = 1; k <= n; ++k) {
    At(bubbles, k).Radius = BubbleRadius(At(values, k), low, high, multiplier);
    largest = std::max(largest, At(bubbles, k).Radius);
  }
  BubbleGrid grid(frame, 2.0 * static_cast<double>(largest) + 2.0);
  const double halfWidth = (frame.Right - frame.Left) / 2, height = frame.Bottom - frame.Top;
  Integer failures = 0;
  for (Integer k = 1; k <= n; ++k) {
    QuennetBubble& b = At(bubbles, k);
    const bool left = At(groups, k) == 1;
    const double r = static_cast<double>(b.Radius);
    bool fits = false;
    Integer tries = 0;
    while (!fits && tries <= 100) {
      ++tries;
      const double u1 = uniform(), u2 = uniform();
      b.X = frame.Left + halfWidth * ((left ? -1.0 : 1.0) * u1 + 1);
      b.Y = frame.Bottom - height * u2;
      const bool room = b.X + r <= frame.Right - 2 && b.X - r >= frame.Left + 2 && b.Y + r <= frame.Bottom - 2 &&
                        b.Y - r >= frame.Top + 2 && (left ? b.X + r <= frame.Centre - 2 : b.X - r >= frame.Centre + 2);
      if (!room) continue;
      fits = !grid.AnyNear(b.X, b.Y, [&](Integer l) {
        const QuennetBubble& o = At(bubbles, l);
        const double gap = r + static_cast<double>(o.Radius) + 2;
        const double dx = b.X - o.X, dy = b.Y - o.Y;
        if (squares) return std::fabs(dx) < gap && std::fabs(dy) < gap;
        return std::sqrt(dx * dx + dy * dy) < gap;
      });
    }
    if (tries > 100) {
      ++failures;
      if (stopAtFailure) return failures;
    }
    grid.Insert(k, b.X, b.Y);
    Platform::YieldNow();
  }
  return failures;
}

}  // namespace

Integer PlaceBubbles(const std::vector<double>& values, const std::vector<Integer>& groups, double multiplier,
                     double low, double high, bool squares, const QuennetFrame& frame,
                     const std::function<double()>& uniform, std::vector<QuennetBubble>& bubbles) {
  return Place(values, groups, multiplier, low, high, squares, frame, uniform, bubbles, false);
}

QuennetResult SearchQuennet(const std::vector<double>& values, const std::vector<Integer>& groups, double low,
                            double high, bool squares, const QuennetFrame& frame,
                            const std::function<double()>& uniform) {
  QuennetResult result;
  std::vector<QuennetBubble> layout;
  // The last layout that placed every bubble, and its multiplier.
  std::vector<QuennetBubble> best;
  double bestMultiplier = 0;
  auto attempt = [&](double m) {
    ++result.Attempts;
    const bool ok = Place(values, groups, m, low, high, squares, frame, uniform, layout, true) == 0;
    if (ok) {
      best.swap(layout);
      bestMultiplier = m;
    }
    Platform::YieldNow();
    return ok;
  };
  double s = 0, f = 1;
  bool last = true;
  // A radius beyond the frame can never fit, so the doubling ends; the bound
  // only guards against a frame of no size.
  do {
    s = f;
    f *= 2;
    last = attempt(f);
  } while (last && f < 1e6);
  while (f - s > 0.5) {
    const double middle = (s + f) / 2;
    last = attempt(middle);
    if (last) {
      s = middle;
    } else {
      f = middle;
    }
  }
  for (Integer retry = 0; !last && retry < kQuennetRetries; ++retry) last = attempt(s);
  // A multiplier that succeeded once may fail on later random layouts: its
  // first complete layout is kept for that case.
  if (!best.empty() && bestMultiplier == s) {
    result.Found = true;
    result.Multiplier = s;
    result.Bubbles = std::move(best);
  }
  return result;
}

}  // namespace TwoSamplePlots
