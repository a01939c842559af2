/*
 * Splits a plot rectangle into a grid of equal cells and draws small multivariate glyphs in them.
 * LayOut fixes the columns, rows and glyph half-size, and CellCentre and GlyphAt then map between
 * glyph numbers and pixels from that same Grid, so drawing and hit-testing agree only while both
 * get the grid and plot rectangle last laid out. The two drawing functions know nothing of the
 * grid: they take a centre and half-size, draw the rays or bars first and lay the outline over
 * them.
 */
#include "plots/glyphs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/checked.h"
#include "platform/onebased.h"
#include "plot/graphs.h"

namespace Glyphs {

using Platform::At;
using Platform::TruncToInteger;
using Platform::UpperBound;

Grid LayOut(double w, double h, Integer n, double factor) {
  Grid g;
  g.Count = n;
  // Scores a single column as cell width against cell height; the max keeps n = 0 from dividing by
  // zero. On 300 × 200 with n = 6, one column scores about 267, two 83, three 0 and four 25, so
  // three columns and two rows win, and a factor of 0.5 gives E = 50.
  double best = std::fabs(w - h / static_cast<double>(std::max<Integer>(n, 1)));
  for (Integer j = 2; j <= n; ++j) {
    const double rows = std::ceil(static_cast<double>(n) / static_cast<double>(j));
    const double score = std::fabs(w / static_cast<double>(j) - h / rows);
    if (score < best) {
      best = score;
      g.Columns = j;
    }
  }
  // Integer division rounded up; with no glyphs, Rows and E stay 0, which GlyphAt takes as no
  // grid.
  g.Rows = n == 0 ? 0 : (n + g.Columns - 1) / g.Columns;
  if (g.Rows > 0)
    g.E = TruncToInteger(factor * std::min(h / static_cast<double>(g.Rows), w / static_cast<double>(g.Columns)));
  return g;
}

Integer MostGlyphs(double w, double h, double factor) {
  // A half-size of a pixel needs cells of 1 / factor pixels at least each
  // way, so no more columns and rows than that fit; the layout's choice of
  // columns is not always those, and the counts below that bound are tried
  // from the top down.
  if (!(w > 0) || !(h > 0) || !(factor > 0)) return 0;
  const Integer columns = Platform::FloorToInteger(w * factor), rows = Platform::FloorToInteger(h * factor);
  // Counting down makes the first fit the largest; a 10 × 10 rectangle at factor 0.5 starts at 25
  // and returns it at once.
  for (Integer n = columns * rows; n >= 1; --n)
    if (LayOut(w, h, n, factor).E >= 1) return n;
  return 0;
}

void CellCentre(const PlotClass& plot, const Grid& grid, Integer k, Integer& cx, Integer& cy) {
  // Row i and column j count from 1, so with three columns glyph 5 is in row 2, column 2. The grid
  // needs at least one row, since the height is divided by Rows below.
  const Integer i = (k - 1) / grid.Columns + 1, j = (k - 1) % grid.Columns + 1;
  const double w = static_cast<double>(plot.Width()), h = static_cast<double>(plot.Height());
  cx = TruncToInteger(static_cast<double>(plot.Left) + w * (static_cast<double>(j) - 0.5) /
                                                          static_cast<double>(grid.Columns));
  cy = TruncToInteger(static_cast<double>(plot.Top) + h * (static_cast<double>(i) - 0.5) /
                                                         static_cast<double>(grid.Rows));
}

Integer GlyphAt(const PlotClass& plot, const Grid& grid, double x, double y) {
  if (x < static_cast<double>(plot.Left) || x > static_cast<double>(plot.Right) ||
      y < static_cast<double>(plot.Top) || y > static_cast<double>(plot.Bottom))
    return -1;
  if (grid.Count < 1 || grid.Rows < 1) return 0;
  const double w = static_cast<double>(plot.Width()), h = static_cast<double>(plot.Height());
  Integer column = TruncToInteger((x - static_cast<double>(plot.Left)) / (w / static_cast<double>(grid.Columns)));
  Integer row = TruncToInteger((y - static_cast<double>(plot.Top)) / (h / static_cast<double>(grid.Rows)));
  // A pointer exactly on the right or bottom edge divides out to one past the last index, so it is
  // pulled back in.
  column = std::clamp<Integer>(column, 0, grid.Columns - 1);
  row = std::clamp<Integer>(row, 0, grid.Rows - 1);
  const Integer k = row * grid.Columns + column + 1;
  // The last row may be partly filled: with five glyphs in three columns, its third cell gives 6
  // and so counts as empty.
  return k > grid.Count ? 0 : k;
}

namespace {

// Colour and thickness stay set on the plot, so both are set anew for every ray or bar.
void RayStyle(PlotClass& plot, bool emphasised, const Platform::Rgb& c) {
  plot.SetColour(emphasised ? c : Graphs::VeryLight(c));
  plot.CurrentThickness = emphasised ? 2 : 1;
}

void Outline(PlotClass& plot, const std::vector<double>& points, const Platform::Rgb& c) {
  plot.SetColour(c);
  plot.CurrentThickness = 1;
  plot.DrawPolygon(points);
}

}  // namespace

void DrawStar(PlotClass& plot, Integer cx, Integer cy, Integer e, const std::vector<double>& values,
              Integer emphasised, const Platform::Rgb& c) {
  const Integer n = UpperBound(values);
  // Element 0 is a filler, as the coordinate pairs start at index 1.
  std::vector<double> points(1, 0.0);
  const double x0 = static_cast<double>(cx), y0 = static_cast<double>(cy), ed = static_cast<double>(e);
  for (Integer v = 1; v <= n; ++v) {
    // Maps 0..1 to 0.1..1, so a value of 0 still shows a ray a tenth of the half-size long.
    const double r = 0.9 * At(values, v) + 0.1;
    const double t = 2 * std::numbers::pi * static_cast<double>(v - 1) / static_cast<double>(n);
    const double X = std::trunc(x0 + r * ed * std::cos(t)), Y = std::trunc(y0 + r * ed * std::sin(t));
    RayStyle(plot, v == emphasised, c);
    plot.DrawLine(x0, y0, X, Y);
    points.push_back(X);
    points.push_back(Y);
  }
  Outline(plot, points, c);
}

void DrawProfile(PlotClass& plot, Integer cx, Integer cy, Integer e, const std::vector<double>& values,
                 Integer emphasised, const Platform::Rgb& c) {
  const Integer n = UpperBound(values);
  const double left = static_cast<double>(cx - e), base = static_cast<double>(cy + e);
  std::vector<double> points = {0, left, base};
  for (Integer v = 1; v <= n; ++v) {
    const double r = 0.9 * At(values, v) + 0.1;
    // The first bar stands on the left edge and the last on the right, hence n - 1 gaps; a single
    // value would divide zero by zero.
    const double X = std::trunc(left + static_cast<double>(2 * e * (v - 1)) / static_cast<double>(n - 1));
    const double Y = std::trunc(base - 2 * static_cast<double>(e) * r);
    RayStyle(plot, v == emphasised, c);
    plot.DrawLine(X, base - 1, X, Y);
    points.push_back(X);
    points.push_back(Y);
  }
  // Ending at the bottom right corner, after starting at the bottom left, makes the polygon close
  // along the base.
  points.push_back(static_cast<double>(cx + e));
  points.push_back(base);
  Outline(plot, points, c);
}

}  // namespace Glyphs
