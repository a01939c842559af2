// The numbers of the Density and Joint CI tabs. Nothing here reads a
// control or draws.
#include "plots/scatterplots.h"

#include <algorithm>

#include "data/datawindow.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/kde2d.h"
#include "platform/onebased.h"

namespace ScatterPlots {

using Platform::UpperBound;

// Colouring reads the observations' colour levels.
ScatterDensity ComputeDensity(const DataWindow& data, const ScatterSettings& s, bool fresh, Grid<double>& pairs,
                              Grid<double>& colours) {
  // Pairs are gathered first, then binned and transformed, and last smoothed, so a new bandwidth
  // repeats only the last step.
  ScatterDensity r;
  Integer xVar = data.ContinuousID(s.XVariable);
  Integer yVar = data.ContinuousID(s.YVariable);
  std::vector<double> x, y;
  const std::vector<Integer> observations =
      Numerics::NumericalDataBi(data, xVar, yVar, x, y, 0, 0, AxisTransforms::Text(s.XTransform),
                                  AxisTransforms::Text(s.YTransform));
  // With no pairs the result goes back with Drawable false and Msg unset; TakeDensity checks the
  // first before it reads the second.
  if (UpperBound(x) < 1) return r;
  r.Drawable = true;
  r.Ymin = Numerics::Minimum(y);
  r.Ymax = Numerics::Maximum(y);
  r.Xmin = Numerics::Minimum(x);
  r.Xmax = Numerics::Maximum(x);
  constexpr Integer kCells = 64;
  // The slider setting 0.5 gives t = 0.005.
  const double t = s.XSlider / 100;
  // A grid of 64 rows does not tell which pairs it was made from, so the caller must pass fresh
  // after a change of variables, transforms or data.
  if (fresh || pairs.Rows() != kCells) {
    KernelDensityEstimation::KDEHistogram(x, y, kCells, pairs);
    KernelDensityEstimation::KDETransform(pairs);
  }
  Grid<double>& d = r.Density;
  KernelDensityEstimation::KDE2D(d, kCells, t, pairs);
  // Cells 12 to 53 lie wholly inside the plot rectangle. DrawDensityPlot also shades 11 and 54,
  // whose density can exceed this maximum.
  double m = 0;
  for (Integer i = 12; i <= 53; ++i) {
    for (Integer j = 12; j <= 53; ++j) m = std::max(m, d(i, j));
  }
  r.Most = m;
  Grid<double>& c = r.Colour;
  // Msg gets a value for any drawable result, since TakeDensity dereferences it.
  r.Msg = "";
  if (data.ColourVariable >= 1) {
    String name = data.Variable[static_cast<std::size_t>(data.ColourVariable)];
    if (data.IsCategorical(name)) {
      r.Msg = "Categorical shading is not available";
    } else {
      r.ColourShading = true;
      if (fresh || colours.Rows() != kCells) {
        KernelDensityEstimation::KDEAverage(data, observations, data.ContinuousID(name), x, y, kCells, colours);
        KernelDensityEstimation::KDETransform(colours);
      }
      KernelDensityEstimation::KDE2D(c, kCells, t, colours);
    }
  }
  return r;
}

ScatterFits::JointRegion ComputeJoint(const DataWindow& data, const ScatterSettings& s) {
  Integer xVar = data.ContinuousID(s.XVariable);
  Integer yVar = data.ContinuousID(s.YVariable);
  std::vector<double> x, y;
  Numerics::NumericalDataBi(data, xVar, yVar, x, y, 0, 0, "", "");
  return ScatterFits::JointConfidenceRegion(x, y);
}

}  // namespace ScatterPlots

