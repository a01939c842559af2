/*
 * Turns many polylines into one density image. The constructor settles once which pixel rows each
 * gap between neighbouring axes owns and which rows are turns; Add then stores a line's columns
 * and colour without drawing. Image has Gathered merge the lines into bins with summed colours,
 * inks the bins into a buffer in bands of rows, and turns the sums into mean colours and
 * logarithmic opacities. The inking thus costs by distinct bins, not by lines. Image changes no
 * member, so more lines may be added after it.
 */
#include "plots/multivariatedensity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/workers.h"
#include "platform/checked.h"

namespace Multivariate {

namespace {

// The bin of each pair of columns (0: none yet; bin k is bins[k - 1]), kept
// emptied between uses.
class Binning {
 public:
  explicit Binning(Integer width)
      : width_(static_cast<std::size_t>(width)), binOf_(width_ * width_, 0) {}
  // The reference points into bins and holds only until another bin is added, which may move them.
  template <typename Bin>
  Bin& Of(std::vector<Bin>& bins, std::uint32_t from, std::uint32_t to) {
    std::uint32_t& k = binOf_[static_cast<std::size_t>(from) * width_ + to];
    if (k == 0) {
      bins.push_back(Bin{from, to});
      k = static_cast<std::uint32_t>(bins.size());
    }
    return bins[k - 1];
  }
  // Resets just the entries these bins set, so clearing costs by the bins and not by the table's
  // width x width entries. Skipped, the next list would find numbers of bins it does not have.
  template <typename Bin>
  void Empty(const std::vector<Bin>& bins) {
    for (const Bin& b : bins) binOf_[static_cast<std::size_t>(b.From) * width_ + b.To] = 0;
  }

 private:
  std::size_t width_;
  std::vector<std::uint32_t> binOf_;
};

}  // namespace

ParallelDensity::ParallelDensity(Integer width, Integer height, std::vector<double> axisRows)
    : width_(std::clamp<Integer>(width, 0, 65535)), height_(std::max<Integer>(height, 0)), rows_(std::move(axisRows)) {
  double lowest = -std::numeric_limits<double>::infinity();
  for (const double r : rows_) lowest = std::max(lowest, r);
  for (std::size_t g = 0; g + 1 < rows_.size(); ++g) {
    Gap gap;
    gap.Upward = rows_[g + 1] < rows_[g];
    gap.Top = gap.Upward ? rows_[g + 1] : rows_[g];
    gap.Bottom = gap.Upward ? rows_[g] : rows_[g + 1];
    // Two axes on the same row leave First and End at 0: the gap owns no row, so Line never
    // divides by its zero height.
    if (gap.Bottom > gap.Top) {
      // From the upper axis to the row before the lower one; the last gap,
      // down to the lowest axis, to the image's last row.
      const bool last = g + 2 == rows_.size() && !gap.Upward && gap.Bottom >= lowest;
      // A row r belongs to the gap when Top <= r < Bottom, so gaps following one another downwards
      // share none: axes at 10.3 and 20 give rows 11 to 19, and the next gap starts at 20.
      gap.First = std::clamp<Integer>(Platform::CeilToInteger(gap.Top), 0, height_);
      gap.End = std::clamp<Integer>(last ? height_ : Platform::CeilToInteger(gap.Bottom), gap.First, height_);
    }
    gap.DrawFirst = gap.First;
    gap.DrawEnd = gap.End;
    gaps_.push_back(gap);
  }
  // The polylines turn back at an axis whose neighbours both lie above it
  // (in the row before it, where both pieces end) or both below it (in its
  // own row, where both start).
  for (std::size_t k = 1; k + 1 < rows_.size(); ++k) {
    // Axes at 10, 50 and 20 turn in row 49, the last of both gaps, with 48 beside it; axes at 50,
    // 10 and 30 turn in row 10, with 11 beside it.
    const double before = rows_[k - 1], at = rows_[k], after = rows_[k + 1];
    Integer row = 0, beside = 0;
    if (before < at && after < at) {
      row = Platform::CeilToInteger(at) - 1;
      beside = row - 1;
    } else if (before > at && after > at) {
      row = Platform::CeilToInteger(at);
      beside = row + 1;
    } else {
      continue;
    }
    const auto owns = [&](Integer r) {
      return r >= gaps_[k - 1].First && r < gaps_[k - 1].End && r >= gaps_[k].First && r < gaps_[k].End;
    };
    if (!owns(row)) continue;
    // Axes at 10, 50, 48.6 and 60 turn twice in row 49, which becomes one turn over gaps 0 to 2;
    // two turns would ink the middle piece twice.
    if (!turns_.empty() && turns_.back().Row == row && turns_.back().LastGap == k - 1) {
      turns_.back().LastGap = k;
      turns_.back().Beside = -1;
    } else {
      turns_.push_back(Turn{row, owns(beside) ? beside : -1, k - 1, k});
    }
  }
  // A turn's row is the first or last of each of its gaps, so trimming that end hands it over. A
  // gap of one row is trimmed at both ends, which leaves DrawFirst above DrawEnd, and Image skips
  // it.
  for (const Turn& t : turns_) {
    for (std::size_t g = t.FirstGap; g <= t.LastGap; ++g) {
      Gap& gap = gaps_[g];
      if (t.Row == gap.First) gap.DrawFirst = gap.First + 1;
      if (t.Row == gap.End - 1) gap.DrawEnd = gap.End - 1;
    }
  }
}

// Cutting x to the width before the conversion keeps a huge value from overflowing. Of 100
// columns, 99.9 and 100 both give 99. The width must be at least 1, which Add and Image check
// first.
Integer ParallelDensity::Column(double x) const {
  if (!(x >= 0)) return 0;  // also a value that is not a number
  return std::min<Integer>(Platform::TruncToInteger(std::min(x, static_cast<double>(width_))), width_ - 1);
}

// The half puts the line in the middle of its column. From 10 to 30 over ten rows, a downward gap
// gives 10.5 and 2, an upward one 30.5 and -2.
std::pair<double, double> ParallelDensity::Line(const Gap& gap, std::uint32_t from, std::uint32_t to) {
  // The line runs from its column on the upper axis to that on the lower.
  const double upper = static_cast<double>(gap.Upward ? to : from), lower = static_cast<double>(gap.Upward ? from : to);
  return {upper + 0.5, (lower - upper) / (gap.Bottom - gap.Top)};
}

// With Top 0, start 10.5 and slope 2, row 3 runs from 16.5 to 18.5, columns 16 to 18, and row 4
// begins in column 18 again, so the line has no breaks. Rows below Bottom, which the last gap may
// own, stay in the lower axis's column.
std::pair<Integer, Integer> ParallelDensity::Across(const Gap& gap, std::uint32_t from, std::uint32_t to,
                                                    Integer r) const {
  const auto [start, slope] = Line(gap, from, to);
  const double span = gap.Bottom - gap.Top;
  const double entry = start + slope * std::clamp(static_cast<double>(r) - gap.Top, 0.0, span);
  const double exit = start + slope * std::min(static_cast<double>(r) + 1 - gap.Top, span);
  return {Column(std::min(entry, exit)), Column(std::max(entry, exit))};
}

// Stores one column per axis and three colour bytes per line; Gathered finds a line by these
// strides, so both lists must grow together. A missing column becomes 0, surplus ones are dropped.
void ParallelDensity::Add(const std::vector<double>& axisColumns, const Platform::Rgb& colour) {
  if (width_ < 1) return;
  for (std::size_t k = 0; k < rows_.size(); ++k)
    columns_.push_back(static_cast<std::uint16_t>(k < axisColumns.size() ? Column(axisColumns[k]) : 0));
  for (int c : {colour.Red, colour.Green, colour.Blue}) colours_.push_back(static_cast<std::uint8_t>(std::clamp(c, 0, 255)));
}

ParallelDensity::Gathering ParallelDensity::Gathered() const {
  const std::size_t axes = rows_.size();
  const std::size_t lines = axes > 0 ? columns_.size() / axes : 0;
  Gathering gathered{std::vector<std::vector<Bin>>(gaps_.size()), std::vector<std::vector<Bin>>(2 * turns_.size())};
  Binning binning(width_);
  const auto add = [&](Bin& b, std::size_t line) {
    ++b.Count;
    b.Red += colours_[3 * line];
    b.Green += colours_[3 * line + 1];
    b.Blue += colours_[3 * line + 2];
  };
  for (std::size_t g = 0; g < gaps_.size(); ++g) {
    std::vector<Bin>& bins = gathered.Gaps[g];
    for (std::size_t line = 0; line < lines; ++line)
      add(binning.Of(bins, columns_[line * axes + g], columns_[line * axes + g + 1]), line);
    binning.Empty(bins);
  }
  // Both lists of a turn grow in the same loop, so each needs its own table.
  Binning twice(width_);
  for (std::size_t t = 0; t < turns_.size(); ++t) {
    const Turn& turn = turns_[t];
    std::vector<Bin>& bins = gathered.Turns[2 * t];
    std::vector<Bin>& again = gathered.Turns[2 * t + 1];
    for (std::size_t line = 0; line < lines; ++line) {
      const std::uint16_t* columns = &columns_[line * axes];
      const auto across = [&](std::size_t g, Integer r) { return Across(gaps_[g], columns[g], columns[g + 1], r); };
      Integer left = width_, right = 0;
      // The spans of the turn's first two pieces in its row.
      std::pair<Integer, Integer> spans[2];
      for (std::size_t g = turn.FirstGap; g <= turn.LastGap; ++g) {
        const auto span = across(g, turn.Row);
        if (g - turn.FirstGap < 2) spans[g - turn.FirstGap] = span;
        left = std::min(left, span.first);
        right = std::max(right, span.second);
      }
      add(binning.Of(bins, static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right)), line);
      if (turn.LastGap != turn.FirstGap + 1) continue;
      // The pixels both pieces pass: each piece's span ends at the column
      // where they meet.
      const std::size_t g = turn.FirstGap;
      const auto [l1, r1] = spans[0];
      const auto [l2, r2] = spans[1];
      Integer from = std::max(l1, l2), to = std::min(r1, r2);
      bool together = false;
      if (turn.Beside >= 0) {
        const auto [b1, e1] = across(g, turn.Beside);
        const auto [b2, e2] = across(g + 1, turn.Beside);
        together = std::max(b1, b2) <= std::min(e1, e2);
      }
      if (!together) {
        // Pieces over 8 to 14 and 11 to 14 that meet at 14 overlap in 11 to 14, and 11 to 13 are
        // inked again. Over 10 to 14 and 14 to 20 they share just the meeting pixel, and nothing
        // is left.
        const Integer meet = columns[g + 1];
        if (from == meet) ++from;
        if (to == meet) --to;
      }
      // Tested before the casts, as to can be -1 when the pieces meet at column 0.
      if (from <= to) add(twice.Of(again, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to)), line);
    }
    binning.Empty(bins);
    twice.Empty(again);
  }
  return gathered;
}

::Grid<Platform::Rgb> ParallelDensity::Image(double opacity) const {
  ::Grid<Platform::Rgb> image(height_, width_, Platform::Rgb(0, 0, 0, 0));
  if (width_ < 1 || height_ < 1) return image;
  const std::size_t pixels = static_cast<std::size_t>(width_ * height_);
  const Gathering gathered = Gathered();
  // Each pixel's count of lines and the sums of their colours, together.
  struct Ink {
    double Count = 0, Red = 0, Green = 0, Blue = 0;
  };
  std::vector<Ink> ink(pixels);
  const auto inkRow = [&](Integer r, Integer left, Integer right, const Bin& b) {
    const Ink add{static_cast<double>(b.Count), static_cast<double>(b.Red), static_cast<double>(b.Green),
                  static_cast<double>(b.Blue)};
    Ink* at = &ink[static_cast<std::size_t>(r * width_ + left)];
    for (Integer x = left; x <= right; ++x, ++at) {
      at->Count += add.Count;
      at->Red += add.Red;
      at->Green += add.Green;
      at->Blue += add.Blue;
    }
  };
  // The rows are shared out in bands, each band drawing every bin's part in
  // its own rows: no two threads write one pixel.
  const Integer bands = std::max<Integer>(1, std::min<Integer>(Workers::ThreadCount(), height_ / 16));
  Workers::RunOver(static_cast<Integer>(pixels) * 4, bands, [&](Integer band) {
    // A band ends where the next begins: 100 rows in 6 bands start with 0 to 15, 16 to 32 and 33
    // to 49.
    const Integer firstRow = height_ * band / bands, endRow = height_ * (band + 1) / bands;
    for (std::size_t g = 0; g < gaps_.size(); ++g) {
      const Gap& gap = gaps_[g];
      const Integer from = std::max(firstRow, gap.DrawFirst), until = std::min(endRow, gap.DrawEnd);
      if (from >= until) continue;
      const double span = gap.Bottom - gap.Top;
      for (const Bin& b : gathered.Gaps[g]) {
        // Row by row as Across, each row entered where the one before was
        // left.
        const auto [start, slope] = Line(gap, b.From, b.To);
        // Measured from the gap's top, not the band's, so a line's columns do not depend on how
        // the rows are shared out.
        double entry = start + slope * std::clamp(static_cast<double>(from) - gap.Top, 0.0, span);
        for (Integer r = from; r < until; ++r) {
          const double exit = start + slope * std::min(static_cast<double>(r) + 1 - gap.Top, span);
          inkRow(r, Column(std::min(entry, exit)), Column(std::max(entry, exit)), b);
          entry = exit;
        }
      }
    }
    for (std::size_t t = 0; t < turns_.size(); ++t) {
      const Integer r = turns_[t].Row;
      if (r < firstRow || r >= endRow) continue;
      for (const std::size_t list : {2 * t, 2 * t + 1})
        for (const Bin& b : gathered.Turns[list]) inkRow(r, b.From, b.To, b);
    }
  });
  double most = 0;
  for (const Ink& i : ink) most = std::max(most, i.Count);
  // With no line inked, the scale below would divide by log1p(0), which is 0.
  if (!(most > 0)) return image;
  // At opacity 100 the densest pixel gets alpha 255. If it has 999 lines, a pixel of 99 gets 170
  // and one of 9 gets 85.
  const double scale = 2.55 * std::clamp(opacity, 0.0, 100.0) / std::log1p(most);
  for (Integer r = 0; r < height_; ++r) {
    for (Integer x = 0; x < width_; ++x) {
      const Ink& i = ink[static_cast<std::size_t>(r * width_ + x)];
      if (i.Count == 0) continue;
      // The grid counts from 1. The least alpha of 1 keeps a passed pixel apart from an empty one,
      // even at opacity 0.
      image(r + 1, x + 1) =
          Platform::Rgb(Platform::RoundToInt(i.Red / i.Count), Platform::RoundToInt(i.Green / i.Count),
                        Platform::RoundToInt(i.Blue / i.Count), std::max(1, Platform::RoundToInt(scale * std::log1p(i.Count))));
    }
  }
  return image;
}

}  // namespace Multivariate
