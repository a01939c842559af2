// The numbers of the Density and Joint CI tabs. Nothing here reads a
// control or draws.
#include "plots/scatterplots.h"

#include <algorithm>

#include "data/datawindow.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/kde2d.h"
#include "platform/onebased.h"

namespace {

using Platform::UpperBound;

// A copy's presence with the colour levels of the data set it was copied
// from, read as the density's colouring reads a data set's.
struct CopiedLevels {
  struct Record {
    double Level = 0;
  };
  CopiedLevels(const DataWindow& copy, const std::vector<double>& levels) : Present(copy.Present) {
    Observation.reserve(levels.size());
    for (const double level : levels) Observation.push_back({level});
  }
  const FlagGrid& Present;
  std::vector<Record> Observation;
};

// The Density tab's numbers; colouring reads the colour levels.
template <typename Coloured>
ScatterDensity Density(const DataWindow& data, const Coloured& coloured, const ScatterSettings& s, bool fresh,
                       Grid<double>& pairs, Grid<double>& colours) {
  ScatterDensity r;
  Integer xVar = data.ContinuousID(s.XVariable);
  Integer yVar = data.ContinuousID(s.YVariable);
  std::vector<double> x, y;
  const std::vector<Integer> observations =
      Numerics::NumericalDataBi(data, xVar, yVar, x, y, 0, 0, AxisTransforms::Text(s.XTransform),
                                  AxisTransforms::Text(s.YTransform));
  if (UpperBound(x) < 1) return r;
  r.Drawable = true;
  r.Ymin = Numerics::Minimum(y);
  r.Ymax = Numerics::Maximum(y);
  r.Xmin = Numerics::Minimum(x);
  r.Xmax = Numerics::Maximum(x);
  constexpr Integer kCells = 64;
  const double t = s.XSlider / 100;
  if (fresh || pairs.Rows() != kCells) {
    KernelDensityEstimation::KDEHistogram(x, y, kCells, pairs);
    KernelDensityEstimation::KDETransform(pairs);
  }
  Grid<double>& d = r.Density;
  KernelDensityEstimation::KDE2D(d, kCells, t, pairs);
  double m = 0;
  for (Integer i = 12; i <= 53; ++i) {
    for (Integer j = 12; j <= 53; ++j) m = std::max(m, d(i, j));
  }
  r.Most = m;
  Grid<double>& c = r.Colour;
  r.Msg = "";
  if (data.ColourVariable >= 1) {
    String name = data.Variable[static_cast<std::size_t>(data.ColourVariable)];
    if (data.IsCategorical(name)) {
      r.Msg = "Categorical shading is not available";
    } else {
      r.ColourShading = true;
      if (fresh || colours.Rows() != kCells) {
        KernelDensityEstimation::KDEAverage(coloured(), observations, data.ContinuousID(name), x, y, kCells,
                                            colours);
        KernelDensityEstimation::KDETransform(colours);
      }
      KernelDensityEstimation::KDE2D(c, kCells, t, colours);
    }
  }
  return r;
}

}  // namespace

namespace ScatterPlots {

ScatterDensity ComputeDensity(const DataWindow& data, const ScatterSettings& s, bool fresh, Grid<double>& pairs,
                              Grid<double>& colours) {
  return Density(data, [&]() -> const DataWindow& { return data; }, s, fresh, pairs, colours);
}

ScatterDensity ComputeDensity(const DataWindow& copy, const std::vector<double>& levels, const ScatterSettings& s,
                              bool fresh, Grid<double>& pairs, Grid<double>& colours) {
  return Density(copy, [&] { return CopiedLevels(copy, levels); }, s, fresh, pairs, colours);
}

std::vector<double> ColourLevels(const DataWindow& data) {
  std::vector<double> levels(data.Observation.size(), 0.0);
  for (std::size_t i = 1; i < levels.size(); ++i) levels[i] = data.Observation[i].Level;
  return levels;
}

ScatterFits::JointRegion ComputeJoint(const DataWindow& data, const ScatterSettings& s) {
  Integer xVar = data.ContinuousID(s.XVariable);
  Integer yVar = data.ContinuousID(s.YVariable);
  std::vector<double> x, y;
  Numerics::NumericalDataBi(data, xVar, yVar, x, y, 0, 0, "", "");
  return ScatterFits::JointConfidenceRegion(x, y);
}

}  // namespace ScatterPlots

