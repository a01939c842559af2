#pragma once
// The numbers of the Bivariate Plots window's Density and Joint CI tabs,
// from the data set and the window's settings alone.

#include <optional>
#include <vector>

#include "platform/grid.h"
#include "plots/scatter.h"
#include "plots/scatterfits.h"

class DataWindow;

// What the Density tab shows: the pairs' range, the smoothed grid of their
// density (and of the colour values under a numeric colouring), and its
// largest value over the inner cells.
struct ScatterDensity {
  bool Drawable = false;  // there are pairs
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
  Grid<double> Density;
  bool ColourShading = false;
  Grid<double> Colour;
  double Most = 0;
  std::optional<String> Msg;  // what the tab says of the colouring (nothing: no pairs)
};

namespace ScatterPlots {

// The Density tab's numbers. The binned and transformed pairs (and colour
// values, under a numeric colouring) are made again when `fresh` or not yet
// made, and kept in `pairs` and `colours` for the next change of bandwidth.
ScatterDensity ComputeDensity(const DataWindow& data, const ScatterSettings& settings, bool fresh, Grid<double>& pairs,
                              Grid<double>& colours);
// The Joint CI tab's region, from the untransformed pairs.
ScatterFits::JointRegion ComputeJoint(const DataWindow& data, const ScatterSettings& settings);

}  // namespace ScatterPlots

