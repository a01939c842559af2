#include "plots/multivariatedensity.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/workers.h"
#include "platform/checked.h"

namespace Multivariate {

ParallelDensity::ParallelDensity(Integer width, Integer height, std::vector<double> axisRows)
    : width_(std::clamp<Integer>(width, 0, 65535)), height_(std::max<Integer>(height, 0)), rows_(std::move(axisRows)) {}

Integer ParallelDensity::Column(double x) const {
  if (!(x >= 0)) return 0;  // also a value that is not a number
  return std::min<Integer>(Platform::TruncToInteger(std::min(x, static_cast<double>(width_))), width_ - 1);
}

void ParallelDensity::Add(const std::vector<double>& axisColumns, const Platform::Rgb& colour) {
  if (width_ < 1) return;
  for (std::size_t k = 0; k < rows_.size(); ++k)
    columns_.push_back(static_cast<std::uint16_t>(k < axisColumns.size() ? Column(axisColumns[k]) : 0));
  for (int c : {colour.Red, colour.Green, colour.Blue}) colours_.push_back(static_cast<std::uint8_t>(std::clamp(c, 0, 255)));
}

std::vector<std::vector<ParallelDensity::Bin>> ParallelDensity::Gathered() const {
  const std::size_t axes = rows_.size(), gaps = axes > 1 ? axes - 1 : 0;
  const std::size_t lines = axes > 0 ? columns_.size() / axes : 0;
  std::vector<std::vector<Bin>> bins(gaps);
  // The bin of each pair of columns (0: none yet; bin k is bins[k - 1]),
  // one gap at a time and emptied again after it.
  std::vector<std::uint32_t> binOf(static_cast<std::size_t>(width_ * width_), 0);
  for (std::size_t g = 0; g < gaps; ++g) {
    for (std::size_t line = 0; line < lines; ++line) {
      const std::uint32_t from = columns_[line * axes + g], to = columns_[line * axes + g + 1];
      std::uint32_t& k = binOf[static_cast<std::size_t>(from) * static_cast<std::size_t>(width_) + to];
      if (k == 0) {
        bins[g].push_back(Bin{from, to});
        k = static_cast<std::uint32_t>(bins[g].size());
      }
      Bin& b = bins[g][k - 1];
      ++b.Count;
      b.Red += colours_[3 * line];
      b.Green += colours_[3 * line + 1];
      b.Blue += colours_[3 * line + 2];
    }
    for (const Bin& b : bins[g]) binOf[static_cast<std::size_t>(b.From) * static_cast<std::size_t>(width_) + b.To] = 0;
  }
  return bins;
}

::Grid<Platform::Rgb> ParallelDensity::Image(double opacity) const {
  ::Grid<Platform::Rgb> image(height_, width_, Platform::Rgb(0, 0, 0, 0));
  if (width_ < 1 || height_ < 1) return image;
  const std::size_t pixels = static_cast<std::size_t>(width_ * height_);
  const std::vector<std::vector<Bin>> bins = Gathered();
  // Each pixel's count of lines and the sums of their colours, together.
  struct Ink {
    double Count = 0, Red = 0, Green = 0, Blue = 0;
  };
  std::vector<Ink> ink(pixels);
  // The rows are shared out in bands, each band drawing every bin's part in
  // its own rows: no two threads write one pixel.
  const Integer bands = std::max<Integer>(1, std::min<Integer>(Workers::ThreadCount(), height_ / 16));
  Workers::RunOver(static_cast<Integer>(pixels) * 4, bands, [&](Integer band) {
    const Integer firstRow = height_ * band / bands, endRow = height_ * (band + 1) / bands;
    for (std::size_t g = 0; g < bins.size(); ++g) {
      const double top = rows_[g], bottom = rows_[g + 1];
      if (!(bottom > top)) continue;
      // The gap's rows: from its upper axis to the row before its lower
      // one, the last gap to the image's last row.
      const Integer from = std::max(firstRow, Platform::CeilToInteger(top));
      const Integer until = std::min(endRow, g + 2 == rows_.size() ? height_ : Platform::CeilToInteger(bottom));
      if (from >= until) continue;
      const double span = bottom - top;
      for (const Bin& b : bins[g]) {
        const double start = static_cast<double>(b.From) + 0.5;
        const double slope = (static_cast<double>(b.To) - static_cast<double>(b.From)) / span;
        const Ink add{static_cast<double>(b.Count), static_cast<double>(b.Red), static_cast<double>(b.Green),
                      static_cast<double>(b.Blue)};
        // The columns the line passes within each row, from where it enters
        // the row to where it leaves it (within the gap).
        double entry = start + slope * std::max(static_cast<double>(from) - top, 0.0);
        for (Integer r = from; r < until; ++r) {
          const double exit = start + slope * std::min(static_cast<double>(r) + 1 - top, span);
          const Integer left = Column(std::min(entry, exit)), right = Column(std::max(entry, exit));
          Ink* at = &ink[static_cast<std::size_t>(r * width_ + left)];
          for (Integer x = left; x <= right; ++x, ++at) {
            at->Count += add.Count;
            at->Red += add.Red;
            at->Green += add.Green;
            at->Blue += add.Blue;
          }
          entry = exit;
        }
      }
    }
  });
  double most = 0;
  for (const Ink& i : ink) most = std::max(most, i.Count);
  if (!(most > 0)) return image;
  const double scale = 2.55 * std::clamp(opacity, 0.0, 100.0) / std::log1p(most);
  for (Integer r = 0; r < height_; ++r) {
    for (Integer x = 0; x < width_; ++x) {
      const Ink& i = ink[static_cast<std::size_t>(r * width_ + x)];
      if (i.Count == 0) continue;
      image(r + 1, x + 1) =
          Platform::Rgb(Platform::RoundToInt(i.Red / i.Count), Platform::RoundToInt(i.Green / i.Count),
                        Platform::RoundToInt(i.Blue / i.Count), std::max(1, Platform::RoundToInt(scale * std::log1p(i.Count))));
    }
  }
  return image;
}

}  // namespace Multivariate
