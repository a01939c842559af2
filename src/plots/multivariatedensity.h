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
#include <vector>

#include "platform/grid.h"
#include "platform/types.h"

namespace Multivariate {

class ParallelDensity {
 public:
  // An image of width x height pixels whose axes lie on the given rows
  // (one per axis, top to bottom, ascending); at most 65,535 pixels wide.
  ParallelDensity(Integer width, Integer height, std::vector<double> axisRows);

  // One polyline: its column on each axis (axisColumns[k] on axis k, from
  // 0) in its colour.
  void Add(const std::vector<double>& axisColumns, const Platform::Rgb& colour);

  // The image, rows 1 to height and columns 1 to width of the grid: a pixel
  // no polyline passes is transparent.
  ::Grid<Platform::Rgb> Image(double opacity) const;

 private:
  struct Bin {
    std::uint32_t From = 0, To = 0;  // the columns on the upper and lower axis
    std::uint64_t Count = 0, Red = 0, Green = 0, Blue = 0;
  };
  Integer Column(double x) const;
  // For each pair of neighbouring axes, its lines gathered by the columns
  // they join.
  std::vector<std::vector<Bin>> Gathered() const;

  Integer width_, height_;
  std::vector<double> rows_;
  // Each line's column on each axis, and its colour (red, green, blue).
  std::vector<std::uint16_t> columns_;
  std::vector<std::uint8_t> colours_;
};

}  // namespace Multivariate
