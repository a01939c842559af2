/*
 * Turns one variable, split by two levels of a grouping variable, into the numbers behind a set of
 * two-sample comparison plots. Compute extracts the two samples with their colours, sorts copies
 * for the quantile pairs and the rank path, and then has ComputeBars and ComputeDensity fill in
 * their parts from the stored samples, so r.Values must be set before either runs. ComputeInput
 * gathers the same input a part at a time, to be followed by Compute on the copy. The bubble
 * layout search stands apart and draws its positions from the caller's random source. Data vectors
 * count from 1, with slot 0 as filler.
 */
#include "plots/twosampleplots.h"

#include <algorithm>
#include <cmath>

#include "data/besidework.h"
#include "numerics/descriptive.h"
#include "numerics/exactks.h"
#include "numerics/extraction.h"
#include "numerics/kde.h"
#include "numerics/optiontext.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace TwoSamplePlots {

using Platform::At;
using Platform::UpperBound;

TwoSampleTab TabFromText(const String& caption) {
  using T = TwoSampleTab;
  static constexpr std::pair<const char*, TwoSampleTab> tabs[] = {
      {"Q-Q", T::QQ}, {"Histogram", T::Histogram}, {"Density", T::Density}, {"Rank", T::Rank}, {"Quennet", T::Quennet}};
  return Numerics::OptionFromText(caption, tabs, "tab");
}

// "None" gives an empty optional, which Compute reads as no band to work out.
std::optional<double> SmirnovFromText(const String& text) {
  static constexpr std::pair<const char*, std::optional<double>> levels[] = {
      {"None", std::nullopt}, {"0.10", 0.10}, {"0.05", 0.05}, {"0.01", 0.01}};
  return Numerics::OptionFromText(text, levels, "test level");
}

// True selects the overlap test by axis in Place, false the one by distance between centres.
bool SquaresFromText(const String& text) {
  static constexpr std::pair<const char*, bool> shapes[] = {{"Circle", false}, {"Square", true}};
  return Numerics::OptionFromText(text, shapes, "shape");
}

std::vector<std::pair<double, double>> QuantilePairs(const std::vector<double>& x, const std::vector<double>& y) {
  const Integer n = std::min(UpperBound(x), UpperBound(y));
  std::vector<std::pair<double, double>> pairs;
  // A negative n cast to size_t would ask for an enormous reservation.
  pairs.reserve(static_cast<std::size_t>(std::max<Integer>(n, 0)));
  for (Integer j = 1; j <= n; ++j) {
    const double p = 100.0 * (static_cast<double>(j) - 0.5) / static_cast<double>(n);
    pairs.emplace_back(Numerics::Percentile(x, p), Numerics::Percentile(y, p));
  }
  return pairs;
}

// Merges the two samples, which must be in ascending order, and records how many values of each
// have been passed after every step. For x = 1, 3 and y = 2, 3 the path is (0,0), (1,0), (1,1),
// (2,2). Once one sample is used up, the rest of the other follows in single steps, so the path
// ends at (nx, ny).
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
      // Equal values advance both counts in one step, so a tie is a diagonal and favours neither
      // sample.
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

// Gives NaN when either sample is empty, the exact quantile while nx·ny is at most kExactCells,
// and the large-sample formula beyond that. There the constants for 0.10 and 0.01 are picked by
// exact comparison, which works for the literals of SmirnovFromText; any other alpha gets the
// constant for 0.05.
double SmirnovHalfWidth(Integer nx, Integer ny, double alpha) {
  if (nx < 1 || ny < 1) return std::nan("");
  // Multiplied as doubles, so that two large sizes cannot overflow Integer.
  const double cells = static_cast<double>(nx) * static_cast<double>(ny);
  if (cells <= kExactCells) return Numerics::InverseKSTwo(nx, ny, 1 - alpha);
  // The limiting distribution's quantiles: sqrt(-log(alpha / 2) / 2).
  const double c = alpha == 0.10 ? 1.22385 : alpha == 0.01 ? 1.62762 : 1.35810;
  // For example, sizes of 10000 each at alpha 0.05 would give 1.35810 · sqrt(20000 / 1e8), about
  // 0.0192.
  return c * std::sqrt((static_cast<double>(nx) + static_cast<double>(ny)) / cells);
}

// Computes a half-width once for each triple of sizes and level. The sizes are keyed in order, so
// (5, 8) and (8, 5) are separate entries, and a NaN for an empty sample is kept like any other
// result.
double SmirnovCache::HalfWidth(Integer nx, Integer ny, double alpha) {
  const auto key = std::make_tuple(nx, ny, alpha);
  auto it = found_.find(key);
  if (it != found_.end()) return it->second;
  const double d = SmirnovHalfWidth(nx, ny, alpha);
  found_.emplace(key, d);
  return d;
}

// The base-2 logarithm of n rounded up: 100 values give 6.64, hence 7 bins. One value or none
// gives a single bin, which also keeps log away from zero.
Integer DefaultBins(Integer n) {
  if (n <= 1) return 1;
  return std::max<Integer>(1, static_cast<Integer>(std::ceil(std::log(static_cast<double>(n)) / std::log(2.0))));
}

// Bins are closed on the right, and the first also takes lo itself. With lo = 0 and w = 2, the
// value 2 falls in bin 1 and 2.1 in bin 2. Results are held within 1 and bins, so a caller can
// index with them directly.
Integer HistogramBin(double x, double lo, double w, Integer bins) {
  if (bins < 1) return 1;
  // A width of zero arises when all values are equal; they then share the first bin.
  if (!(w > 0) || !std::isfinite(w)) return 1;
  // The small subtraction keeps a value lying on a bin's upper edge in that bin when rounding in
  // the division lifts it slightly above the whole number.
  const double position = std::ceil((x - lo) / w - 1e-7);
  // Written as a negation so that NaN also ends here. Both limits are tested as doubles because
  // casting a double outside Integer's range is undefined.
  if (!(position >= 1)) return 1;
  if (position >= static_cast<double>(bins)) return bins;
  return static_cast<Integer>(position);
}

// Radii run linearly from 3 at low to 3 + multiplier at high. With range 0 to 10 and multiplier 8,
// the value 5 gets 3 + 5 · 8 / 10 = 7. An empty range would divide by zero, so it takes the middle
// radius instead, also 7 here.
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
  // The extra column and row take the remainder of the division and the far edge: a width of 100
  // with cells of 30 gives 4 columns. The cell size must be above zero; Place passes at least 2.
  BubbleGrid(const QuennetFrame& frame, double cell) : frame_(frame), cell_(cell) {
    columns_ = std::max<Integer>(1, static_cast<Integer>((frame.Right - frame.Left) / cell) + 1);
    rows_ = std::max<Integer>(1, static_cast<Integer>((frame.Bottom - frame.Top) / cell) + 1);
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
  }
  // Stores the bubble's index alone, so the position it had here must not change afterwards, or
  // AnyNear would look for it in the wrong cell.
  void Insert(Integer k, double x, double y) { cells_[Index(Column(x), Row(y))].push_back(k); }
  // Hands each bubble of the nine cells around the point to the test and stops at the first
  // conflict. Bubbles further off need no test as long as the cell is at least as wide as the
  // largest gap.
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
  // Clamping puts a centre outside the frame in an edge cell, so the index stays within cells_.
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
  // Slot 0 is filler, so that bubble k belongs to value k.
  bubbles.assign(static_cast<std::size_t>(std::max<Integer>(n, 0)) + 1, QuennetBubble{});
  Integer largest = 0;
  // All radii are set before any bubble is placed, because the grid's cell size depends on the
  // largest.
  for (Integer k = 1; k <= n; ++k) {
    At(bubbles, k).Radius = BubbleRadius(At(values, k), low, high, multiplier);
    largest = std::max(largest, At(bubbles, k).Radius);
  }
  // Two bubbles of the largest radius need a gap of twice that radius plus 2, which is the cell
  // width: 22 for a radius of 10.
  BubbleGrid grid(frame, 2.0 * static_cast<double>(largest) + 2.0);
  const double halfWidth = (frame.Right - frame.Left) / 2, height = frame.Bottom - frame.Top;
  Integer failures = 0;
  for (Integer k = 1; k <= n; ++k) {
    QuennetBubble& b = At(bubbles, k);
    const bool left = At(groups, k) == 1;
    const double r = static_cast<double>(b.Radius);
    bool fits = false;
    Integer tries = 0;
    // The number of draws is bounded so that a crowded frame cannot hold the loop for ever.
    while (!fits && tries <= 100) {
      ++tries;
      // u1 is drawn before u2, so a repeatable source gives a repeatable layout.
      const double u1 = uniform(), u2 = uniform();
      // Both halves are measured outwards from the middle. With a half-width of 100 and u1 = 0.25,
      // a left bubble lands 75 from the left edge and a right one 125.
      b.X = frame.Left + halfWidth * ((left ? -1.0 : 1.0) * u1 + 1);
      b.Y = frame.Bottom - height * u2;
      // Keeps the whole bubble 2 units clear of the frame's edges and of the centre line on its
      // own side.
      const bool room = b.X + r <= frame.Right - 2 && b.X - r >= frame.Left + 2 && b.Y + r <= frame.Bottom - 2 &&
                        b.Y - r >= frame.Top + 2 && (left ? b.X + r <= frame.Centre - 2 : b.X - r >= frame.Centre + 2);
      // A position without room still uses up one of the tries.
      if (!room) continue;
      fits = !grid.AnyNear(b.X, b.Y, [&](Integer l) {
        const QuennetBubble& o = At(bubbles, l);
        // Radii 5 and 7 need a gap of 14. At dx = 10 and dy = 12 squares conflict, being too close
        // on both axes, while circles do not, as their centres are about 15.6 apart.
        const double gap = r + static_cast<double>(o.Radius) + 2;
        const double dx = b.X - o.X, dy = b.Y - o.Y;
        if (squares) return std::fabs(dx) < gap && std::fabs(dy) < gap;
        return std::sqrt(dx * dx + dy * dy) < gap;
      });
    }
    if (tries > 100) {
      ++failures;
      // The bubbles after this one have no position yet, so a layout left here is incomplete and
      // must not be used.
      if (stopAtFailure) return failures;
    }
    // A bubble that found no room stays at its last drawn position and is entered too, so later
    // ones still keep clear of it.
    grid.Insert(k, b.X, b.Y);
    Platform::YieldNow();
  }
  return failures;
}

}  // namespace

// Gives every bubble a position, even where some overlap or cross a margin, and returns the count
// of failures.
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
      // Swapping hands over the finished layout without copying; Place refills the other vector at
      // the next attempt.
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
  // Here s is a multiplier that has succeeded, or the starting 1, which has not been tried yet.
  while (f - s > 0.5) {
    const double middle = (s + f) / 2;
    last = attempt(middle);
    if (last) {
      s = middle;
    } else {
      f = middle;
    }
  }
  // After a final failure the lower end is laid out afresh. For s = 1 these are its first
  // attempts, and without them a small multiplier could not be found.
  for (Integer retry = 0; !last && retry < kQuennetRetries; ++retry) last = attempt(s);
  // A multiplier that succeeded once may fail on later random layouts: its
  // first complete layout is kept for that case.
  if (!best.empty() && bestMultiplier == s) {
    // The equality test is exact because both numbers are copies of the same attempted value. If s
    // = 1 never succeeded, they differ and the result stays not found.
    result.Found = true;
    result.Multiplier = s;
    result.Bubbles = std::move(best);
  }
  return result;
}

// ---------------------------------------------------------------------------
// The window's computation

namespace {

using CategoricalColours::CodeOf;
using CategoricalColours::Colouring;
using CategoricalColours::LevelOf;
using CategoricalColours::PresentOf;

// Sorting starts after slot 0, whose filler would otherwise mix with the values.
void SortValues(std::vector<double>& v) {
  if (v.size() > 1) std::sort(v.begin() + 1, v.end());
}

// The variable, the grouping variable and the two levels of the settings;
// false when any of them is not there (every plot is then blank).
struct Choice {
  Integer Variable = 0, Group = 0, X = 0, Y = 0;
};

// An ID of 0 counts as not found, and an empty level text gives 0 without a lookup.
bool Resolve(const DataWindow& data, const TwoSampleSettings& s, Choice& c) {
  c.Variable = data.ContinuousID(s.Variable);
  c.Group = data.CategoricalID(s.Group);
  // By their texts: a slice or a new level order renumbers the levels.
  c.X = s.XLevel.empty() ? 0 : data.GroupID(c.Group, s.XLevel);
  c.Y = s.YLevel.empty() ? 0 : data.GroupID(c.Group, s.YLevel);
  return c.Variable > 0 && c.Group > 0 && c.X > 0 && c.Y > 0;
}

}  // namespace

namespace {

// How the data set colours its observations, with room for their colours
// only reserved: the pages are first written as the colours are read, a
// part at a time, rather than ten million at once.
ObservationColours ColouringOf(const DataWindow& data) {
  ObservationColours out;
  out.Colour = CategoricalColours::Classify(data);
  const auto n = static_cast<std::size_t>(data.Observations) + 1;
  if (out.Colour.Kind == Colouring::Categorical) {
    out.Level.reserve(n);
    // Filler for slot 0, so that the colour of observation o is appended at index o.
    out.Level.push_back(0);
  } else if (out.Colour.Kind == Colouring::Continuous) {
    out.Shade.reserve(n);
    out.Shade.push_back(std::nan(""));
  }
  return out;
}

// The colours of observations first to last, those before them read.
void ReadColours(const DataWindow& data, Integer first, Integer last, ObservationColours& out) {
  // Colours are appended without checking their place, so ranges must follow one another from
  // observation 1; a repeated or skipped range would shift all later colours.
  if (out.Colour.Kind == Colouring::Categorical) {
    for (Integer o = first; o <= last; ++o) out.Level.push_back(CodeOf(data, out.Colour.Index, o));
  } else if (out.Colour.Kind == Colouring::Continuous) {
    // A missing value is stored as NaN to hold its place, and ComputeBars leaves it out of the
    // shades.
    for (Integer o = first; o <= last; ++o)
      out.Shade.push_back(PresentOf(data, out.Colour.Index, o) ? LevelOf(data, o) : std::nan(""));
  }
}

}  // namespace

ObservationColours ColoursOf(const DataWindow& data) {
  Platform::NotInPaint("TwoSamplePlots::ColoursOf");
  ObservationColours out = ColouringOf(data);
  ReadColours(data, 1, data.Observations, out);
  return out;
}

TwoSampleResult Compute(const DataWindow& data, const TwoSampleSettings& s, SmirnovCache& smirnov) {
  return Compute(data, s, smirnov, ColoursOf(data));
}

TwoSampleResult Compute(const DataWindow& data, const TwoSampleSettings& s, SmirnovCache& smirnov,
                        const ObservationColours& colours) {
  TwoSampleResult r;
  r.Colour = colours.Colour;
  auto values = std::make_shared<TwoSampleResult::Sample>();
  // All is read without regard to the two levels, so the range, bins and bandwidth taken from it
  // stay the same when other levels are chosen.
  Numerics::NumericalData(data, data.ContinuousID(s.Variable), values->All, "");
  if (UpperBound(values->All) >= 1) {
    values->Low = Numerics::Minimum(values->All);
    values->High = Numerics::Maximum(values->All);
  }
  Choice c;
  r.Chosen = Resolve(data, s, c);
  if (r.Chosen) {
    for (int side = 0; side < 2; ++side) {
      std::vector<double>& v = values->Side[side];
      // The map gives the observation behind each extracted value, which is what links a value to
      // its colour.
      const std::vector<Integer> map = Numerics::NumericalCut(data, c.Variable, c.Group, side == 0 ? c.X : c.Y, v, "");
      // Each value's colour, as the data set colours its observation now.
      values->ColourLevel[side].assign(v.size(), 0);
      values->Shade[side].assign(v.size(), std::nan(""));
      for (Integer k = 1; k <= UpperBound(v); ++k) {
        const Integer o = At(map, k);
        // Values whose observation lies outside the colours read keep the 0 or NaN set above.
        if (r.Colour.Kind == Colouring::Categorical && o >= 1 && o <= UpperBound(colours.Level))
          At(values->ColourLevel[side], k) = At(colours.Level, o);
        if (r.Colour.Kind == Colouring::Continuous && o >= 1 && o <= UpperBound(colours.Shade))
          At(values->Shade[side], k) = At(colours.Shade, o);
      }
    }
    // The sorted arrays are copies: Side must keep its extraction order, since ColourLevel and
    // Shade match it index by index.
    r.X = values->Side[0];
    r.Y = values->Side[1];
    SortValues(r.X);
    SortValues(r.Y);
    if (UpperBound(r.X) >= 1 && UpperBound(r.Y) >= 1) {
      r.Pairs = std::make_shared<const std::vector<std::pair<double, double>>>(TwoSamplePlots::QuantilePairs(r.X, r.Y));
      r.Path = std::make_shared<const std::vector<std::pair<Integer, Integer>>>(TwoSamplePlots::RankPath(r.X, r.Y));
      if (s.Smirnov) r.Band = smirnov.HalfWidth(UpperBound(r.X), UpperBound(r.Y), *s.Smirnov);
    }
    std::vector<double> roots;
    std::vector<Integer> groups;
    // Both levels go into one array, so a single low and high scale the two sides alike.
    r.RootObservations = Numerics::NumericalCutTwoGroups(data, c.Variable, c.Group, c.X, c.Y, roots, groups, "Sqrt");
    r.RootLow = Numerics::Minimum(roots);
    r.RootHigh = Numerics::Maximum(roots);
    r.Roots = std::make_shared<const std::vector<double>>(std::move(roots));
    r.RootGroups = std::make_shared<const std::vector<Integer>>(std::move(groups));
  }
  // Must come before the two calls below, which read r.Values. They run even when no levels were
  // resolved, and then still set the bins and axis ranges from All with both sides empty.
  r.Values = std::move(values);
  ComputeBars(r, s);
  ComputeDensity(r, s);
  return r;
}

ComputeInput::ComputeInput(const DataWindow& data, const TwoSampleSettings& settings, const SmirnovCache& smirnov)
    : settings_(settings), smirnov_(smirnov), copy_(data, {settings.Variable}, {settings.Group}) {}

// Reads the colours first and the variables after them, one part per call. With 2500 observations
// and 1000 cells, the calls read colours 1 to 1000, 1001 to 2000 and 2001 to 2500, and the next
// call starts on the variables. A negative coloured_ marks that nothing has begun.
ComputeInput::Step ComputeInput::CopyStep(const DataWindow& data, Integer cells) {
  Platform::NotInPaint("TwoSamplePlots::ComputeInput::CopyStep");
  if (coloured_ < 0) {
    colours_ = ColouringOf(data);
    // A target of 0 skips the colour stage when the data set has no colouring.
    colouring_ = colours_.Colour.Kind == Colouring::None ? 0 : data.Observations;
    coloured_ = 0;
  }
  if (coloured_ < colouring_) {
    // A change of the observations' number makes the colours read stale.
    if (data.Observations != colouring_) return Step::Stale;
    // At least one observation is read per call, so CopyAll's loop moves on even if cells is zero
    // or less.
    const Integer last = std::min(colouring_, coloured_ + std::max<Integer>(cells, 1));
    ReadColours(data, coloured_ + 1, last, colours_);
    coloured_ = last;
    return Step::More;
  }
  switch (copy_.CopyStep(data, cells)) {
    case BesideWork::PartCopy::Step::More: return Step::More;
    case BesideWork::PartCopy::Step::Stale: return Step::Stale;
    case BesideWork::PartCopy::Step::Done: break;
  }
  return Step::Done;
}

// Runs the steps without a pause and returns Done, or Stale if the data changed.
ComputeInput::Step ComputeInput::CopyAll(const DataWindow& data) {
  Step step = Step::More;
  while (step == Step::More) step = CopyStep(data, BesideWork::PartCopy::kCopyStep);
  return step;
}

ComputeInput::Output ComputeInput::Compute(const std::atomic<bool>*) const {
  Output out;
  // New half-widths go into the output's cache and return with the result, which lets this method
  // stay const.
  out.Smirnov = smirnov_;
  out.Result = TwoSamplePlots::Compute(copy_.Copied(), settings_, out.Smirnov, colours_);
  return out;
}

// Clears the old bars first, so it can be run again on the same result when only the bin setting
// changes. Both sides use the same bins, taken from the range of All, so their bars can be
// compared one to one.
void ComputeBars(TwoSampleResult& r, const TwoSampleSettings& s) {
  const TwoSampleResult::Sample& values = *r.Values;
  const Integer n = UpperBound(values.All);
  r.Bins = 0;
  r.MostInBar = 0;
  for (auto& side : r.Bars) side.clear();
  if (n < 1) return;
  const double low = values.Low, high = values.High;
  // A negative setting asks for the default number; any other is rounded and raised to at least 1.
  r.Bins = s.Bins < 0 ? TwoSamplePlots::DefaultBins(n) : std::max<Integer>(1, Platform::RoundToInteger(s.Bins));
  r.BinWidth = (high - low) / static_cast<double>(r.Bins);
  const bool stacked = r.Colour.Kind == Colouring::Categorical;
  for (int side = 0; side < 2; ++side) {
    r.Bars[side].assign(static_cast<std::size_t>(r.Bins) + 1, TwoSampleResult::Bar{});
    const std::vector<double>& v = values.Side[side];
    // The colour levels of each bar's observations, made into its stack.
    std::vector<std::vector<Integer>> levels(stacked ? r.Bars[side].size() : 0);
    for (Integer k = 1; k <= UpperBound(v); ++k) {
      const Integer bin = TwoSamplePlots::HistogramBin(At(v, k), low, r.BinWidth, r.Bins);
      TwoSampleResult::Bar& b = At(r.Bars[side], bin);
      ++b.Count;
      if (stacked) At(levels, bin).push_back(At(values.ColourLevel[side], k));
      const double shade = At(values.Shade[side], k);
      // Shade collects a sum and Present the number of values in it, so a mean must divide by
      // Present and not by Count.
      if (r.Colour.Kind == Colouring::Continuous && !std::isnan(shade)) {
        ++b.Present;
        b.Shade += shade;
      }
      r.MostInBar = std::max(r.MostInBar, b.Count);
    }
    // Without categorical colours levels is empty and this loop does not run.
    for (Integer bin = 1; bin < static_cast<Integer>(levels.size()); ++bin)
      At(r.Bars[side], bin).Stack = StackOf(At(levels, bin), r.Colour.Levels);
  }
}

// Turns a bar's colour levels into runs of level and count in ascending order, whichever branch is
// taken: 2, 0, 2, 1 gives one 0, one 1 and two 2s. The sorting branch reorders the caller's
// vector.
std::vector<TwoSampleResult::Run> StackOf(std::vector<Integer>& levels, Integer most) {
  std::vector<TwoSampleResult::Run> stack;
  const bool inRange = std::all_of(levels.begin(), levels.end(), [most](Integer l) { return l >= 0 && l <= most; });
  // Levels outside 0 to most would index beyond counts, so they go to the sort, as do short lists
  // for which a full table of counts would be larger than the data.
  if (inRange && most < static_cast<Integer>(levels.size())) {
    // Fewer levels than observations: counted, in one pass.
    std::vector<Integer> counts(static_cast<std::size_t>(most) + 1, 0);
    for (Integer l : levels) ++counts[static_cast<std::size_t>(l)];
    for (Integer l = 0; l <= most; ++l)
      if (counts[static_cast<std::size_t>(l)] > 0) stack.push_back({l, counts[static_cast<std::size_t>(l)]});
    return stack;
  }
  std::sort(levels.begin(), levels.end());
  for (std::size_t i = 0; i < levels.size();) {
    std::size_t j = i;
    while (j < levels.size() && levels[j] == levels[i]) ++j;
    stack.push_back({levels[i], static_cast<Integer>(j - i)});
    i = j;
  }
  return stack;
}

void ComputeDensity(TwoSampleResult& r, const TwoSampleSettings& s) {
  r.MostDensity = 0;
  r.Filled[0].clear();
  r.Filled[1].clear();
  const TwoSampleResult::Sample& values = *r.Values;
  if (UpperBound(values.All) < 1) return;
  double m = values.Low, M = values.High;
  if (m == M) {
    const double a = m;
    // A constant variable has no range to derive a bandwidth from, so one is made around it: 50
    // becomes 45 to 55, -50 becomes -55 to -45, and 0 becomes -0.1 to 0.1. The factors swap for
    // negatives to keep m below M.
    m = a > 0 ? 0.9 * a : a < 0 ? 1.1 * a : -0.1;
    M = a > 0 ? 1.1 * a : a < 0 ? 0.9 * a : 0.1;
  }
  // (M - m)/Bandwidth is the kernel's standard deviation, whichever the
  // kernel; h is the kernel's scale at that spread.
  r.Spread = (M - m) / s.Bandwidth;
  const double h = KernelDensityEstimation::KernelScale(DensityKernels::Name(s.Kernel)) * r.Spread;
  r.Bandwidth = h;
  // The grid reaches three kernel scales past the data on both sides. With data from 0 to 10 and h
  // = 1 it runs from -3 to 13 in steps of 0.0625.
  r.GridLow = m - 3 * h;
  r.GridStep = (M + 3 * h - r.GridLow) / 256;
  r.DensityLow = m - 0.1 * (M - m);
  r.DensityHigh = M + 0.1 * (M - m);
  const bool layered = r.Colour.Kind == Colouring::Categorical;
  const Integer layers = layered ? std::max<Integer>(r.Colour.Levels, 0) : 1;
  // Both sides are divided by the larger sample's size, so the smaller one's curve is lower in
  // proportion: with 40 and 100 values, all in layers, the weights add up to 0.4 and 1. Values
  // without a layer still count here and leave the total short.
  const double N = static_cast<double>(std::max(UpperBound(values.Side[0]), UpperBound(values.Side[1])));
  std::vector<double> estimate;
  for (int side = 0; side < 2; ++side) {
    // The side's values by colour layer, in their order within each layer;
    // values without a layer are in none.
    const std::vector<double>& v = values.Side[side];
    std::vector<std::pair<Integer, double>> byLayer;
    for (Integer k = 1; k <= UpperBound(v); ++k) {
      const Integer layer = layered ? At(values.ColourLevel[side], k) : 1;
      if (layer >= 1 && layer <= layers) byLayer.emplace_back(layer, At(v, k));
    }
    std::stable_sort(byLayer.begin(), byLayer.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Running totals over the layers, at grid points 1..256.
    std::vector<double> running(257, 0.0), values;
    for (std::size_t j = 0; j < byLayer.size() && N > 0;) {
      const Integer layer = byLayer[j].first;
      // From here values is the layer's own list, hiding the sample of the same name, and slot 0
      // is filled again.
      values.assign(1, 0.0);
      for (; j < byLayer.size() && byLayer[j].first == layer; ++j) values.push_back(byLayer[j].second);
      Numerics::DensityEstimates(DensityKernels::Name(s.Kernel), values, h, r.GridLow, r.GridLow + 256 * r.GridStep, estimate);
      const double weight = static_cast<double>(UpperBound(values)) / N;
      for (Integer i = 1; i <= 256 && i <= UpperBound(estimate); ++i) {
        At(running, i) += weight * At(estimate, i);
        r.MostDensity = std::max(r.MostDensity, At(running, i));
      }
      // Each entry stores the sum of all layers so far, so the last one is the side's whole curve,
      // which the axis search below relies on.
      r.Filled[side].push_back({layer, running});
      Platform::YieldNow();
    }
  }
  // The axis reaches as far as either side's curve stands above a
  // thousandth of the tallest, so a wide kernel's tails are not cut off.
  const double visible = 1e-3 * r.MostDensity;
  for (int side = 0; side < 2; ++side) {
    // Skips a side without layers, for which back() would be undefined, and the case where no
    // density rose above zero.
    if (r.Filled[side].empty() || !(visible > 0)) continue;
    const std::vector<double>& total = r.Filled[side].back().Totals;
    for (Integer i = 1; i <= 256; ++i) {
      if (!(At(total, i) > visible)) continue;
      const double y = r.GridLow + static_cast<double>(i) * r.GridStep;
      // One extra grid step on either side leaves room for the curve to fall below the threshold;
      // the limits only ever widen from the tenth set earlier.
      r.DensityLow = std::min(r.DensityLow, y - r.GridStep);
      r.DensityHigh = std::max(r.DensityHigh, y + r.GridStep);
    }
  }
}


}  // namespace TwoSamplePlots
