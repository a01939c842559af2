#pragma once
// Parallel coordinates of many observations as one image: where a million
// polylines cross, drawing each at the plot's opacity over the ones before
// paints a solid block that shows nothing of where they run. The polylines
// are gathered by the pixel columns they pass on each pair of neighbouring
// axes (polylines that share them are drawn alike), and each pixel of the
// image shows the mean colour of the polylines through it, more opaque the
// more of them there are: the densest pixel at the plot's opacity, the others
// by the logarithm of their count, so that sparse paths stay visible beside
// dense ones.
//
// Image pixels count from 0: column 0 is the plot's left edge, row 0 its
// top.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/grid.h"
#include "platform/types.h"

namespace Multivariate {

class ParallelDensity {
 public:
  // An image of width x height pixels whose axes lie on the given rows
  // (one per axis, in the order the polylines pass them); at most 65,535
  // pixels wide. The rows need not ascend: between two axes the polylines
  // may run up as well as down, and where they turn back at an axis the
  // row of pixels of the turn is as dense as the rows beside it.
  ParallelDensity(Integer width, Integer height, std::vector<double> axisRows);

  // One polyline: its column on each axis (axisColumns[k] on axis k, from
  // 0) in its colour.
  void Add(const std::vector<double>& axisColumns, const Platform::Rgb& colour);

  // The image, rows 1 to height and columns 1 to width of the grid: a pixel
  // no polyline passes is transparent.
  ::Grid<Platform::Rgb> Image(double opacity) const;

 private:
  struct Bin {
    // The columns on the gap's first and second axis (for a turn, the
    // leftmost and rightmost column of its row).
    std::uint32_t From = 0, To = 0;
    std::uint64_t Count = 0, Red = 0, Green = 0, Blue = 0;
  };
  // The rows between two neighbouring axes, the upper (Top) and the lower
  // (Bottom); Upward when the polylines run from the lower to the upper.
  // Its pieces own the pixel rows First to End - 1 and draw those of them
  // that no turn takes, DrawFirst to DrawEnd - 1.
  struct Gap {
    double Top = 0, Bottom = 0;
    bool Upward = false;
    Integer First = 0, End = 0, DrawFirst = 0, DrawEnd = 0;
  };
  // A row where the polylines turn back at an axis (or at a run of axes
  // that turn within the same row): both pieces of a polyline pass it, so
  // the pieces of gaps FirstGap to LastGap in it are drawn together, each
  // pixel of their span once. Where the two pieces of a turn at one axis
  // run over the same pixels, those pixels are passed twice and inked
  // twice, as in the row Beside the turn (the next that both pieces pass,
  // or -1): the pixel where they meet only if they run together there too,
  // so that the turn is as dense as the pieces beside it.
  struct Turn {
    Integer Row = 0, Beside = -1;
    std::size_t FirstGap = 0, LastGap = 0;
  };
  struct Gathering {
    // One list for each gap; two for each turn (its spans, then the pixels
    // inked a second time).
    std::vector<std::vector<Bin>> Gaps, Turns;
  };
  Integer Column(double x) const;
  // Where a line from column `from` on a gap's first axis to column `to` on
  // its second runs at the gap's upper axis, and how far it moves a row.
  static std::pair<double, double> Line(const Gap& gap, std::uint32_t from, std::uint32_t to);
  // The first and last column that a line from column `from` on a gap's
  // first axis to column `to` on its second passes within pixel row r.
  std::pair<Integer, Integer> Across(const Gap& gap, std::uint32_t from, std::uint32_t to, Integer r) const;
  // The lines gathered by the columns they join across each gap, and by the
  // span they ink in each turn's row.
  Gathering Gathered() const;

  Integer width_, height_;
  std::vector<double> rows_;
  std::vector<Gap> gaps_;
  std::vector<Turn> turns_;
  // Each line's column on each axis, and its colour (red, green, blue).
  std::vector<std::uint16_t> columns_;
  std::vector<std::uint8_t> colours_;
};

}  // namespace Multivariate
