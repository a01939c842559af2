// The points' ranges and the least-squares surface of z on x and y. Nothing
// here reads a control or draws.
#include "plots/trivariateplots.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "numerics/descriptive.h"
#include "numerics/matrix.h"
#include "platform/paintguard.h"

namespace {

double MinOf(const std::vector<double>& v) { return Numerics::Minimum(v); }
double MaxOf(const std::vector<double>& v) { return Numerics::Maximum(v); }

// The terms of the surface at (x, y), from element 1.
void Terms(double x, double y, Integer k, double* t) {
  t[1] = 1;
  t[2] = x;
  t[3] = y;
  if (k == 6) {
    t[4] = x * x;
    t[5] = y * y;
    t[6] = y * x;
  }
}

// Whether at least `k` distinct (x, y) points exist: fewer cannot determine
// a surface of k terms.
bool HasDistinctPoints(const TrivariatePoints& p, Integer k) {
  std::vector<std::pair<double, double>> xy;
  xy.reserve(static_cast<std::size_t>(p.Count()));
  for (Integer j = 1; j <= p.Count(); ++j) xy.emplace_back(p.X[static_cast<std::size_t>(j)], p.Y[static_cast<std::size_t>(j)]);
  std::sort(xy.begin(), xy.end());
  const auto distinct = std::unique(xy.begin(), xy.end()) - xy.begin();
  return distinct >= k;
}

}  // namespace

namespace TrivariatePlots {

SurfaceGrid DensityMatrix(const TrivariatePoints& p, SurfaceFit fit, Integer xSteps, Integer ySteps) {
  SurfaceGrid grid;
  const Integer k = fit == SurfaceFit::LSLinear ? 3 : fit == SurfaceFit::LSQuadratic ? 6 : 0;
  const Integer n = p.Count();
  if (k == 0 || n < 1 || xSteps < 1 || ySteps < 1) return grid;
  grid.Xmin = MinOf(p.X);
  grid.Xmax = MaxOf(p.X);
  grid.Ymin = MinOf(p.Y);
  grid.Ymax = MaxOf(p.Y);
  // Fewer observations than terms, or too few distinct points, cannot
  // determine the surface; Solve refuses the other singular designs (points
  // on one line, a constant x or y) at a pivot relative to the scale.
  if (n < k || !HasDistinctPoints(p, k)) return grid;
  // The normal equations X Xᵀ b = X z, summed in one pass.
  Matrix a(k, k);
  DoubleVector c;
  c.Element.assign(static_cast<std::size_t>(k + 1), 0.0);
  double t[7] = {0, 0, 0, 0, 0, 0, 0};
  for (Integer j = 1; j <= n; ++j) {
    const auto jj = static_cast<std::size_t>(j);
    Terms(p.X[jj], p.Y[jj], k, t);
    for (Integer r = 1; r <= k; ++r) {
      for (Integer s = 1; s <= k; ++s) a.Cell(r, s) += t[r] * t[s];
      c.Element[static_cast<std::size_t>(r)] += t[r] * p.Z[jj];
    }
  }
  std::optional<DoubleVector> b = a.Solve(c);
  if (!b || a.Singular) return grid;
  for (Integer r = 1; r <= k; ++r) {
    if (!std::isfinite(b->Element[static_cast<std::size_t>(r)])) return grid;
  }
  grid.Solved = true;
  grid.Response = b->Element;
  grid.Cells = Grid<double>(ySteps, xSteps);
  const double xRange = grid.Xmax - grid.Xmin, yRange = grid.Ymax - grid.Ymin;
  for (Integer i = 0; i <= ySteps; ++i) {
    const double y = grid.Ymin + yRange * static_cast<double>(i) / static_cast<double>(ySteps);
    for (Integer j = 0; j <= xSteps; ++j) {
      const double x = grid.Xmin + xRange * static_cast<double>(j) / static_cast<double>(xSteps);
      Terms(x, y, k, t);
      double v = 0;
      for (Integer r = 1; r <= k; ++r) v += grid.Response[static_cast<std::size_t>(r)] * t[r];
      grid.Cells(i, j) = v;
    }
  }
  return grid;
}

TrivariateResult Compute(const DataWindow& data, const TrivariateSettings& s) {
  Platform::NotInPaint("TrivariatePlots::Compute");
  TrivariateResult r;
  r.Points = Trivariate::Compute(data, s);
  const TrivariatePoints& p = r.Points;
  r.Xmin = MinOf(p.X);
  r.Xmax = MaxOf(p.X);
  r.Ymin = MinOf(p.Y);
  r.Ymax = MaxOf(p.Y);
  r.Zmin = MinOf(p.Z);
  r.Zmax = MaxOf(p.Z);
  return Refit(std::move(r), s);
}

TrivariateResult Refit(TrivariateResult r, const TrivariateSettings& s) {
  r.Fitted = s.Fit != SurfaceFit::None;
  r.Surface = r.Fitted ? DensityMatrix(r.Points, s.Fit, 10, 10) : SurfaceGrid();
  r.Shown = s;
  return r;
}

}  // namespace TrivariatePlots

