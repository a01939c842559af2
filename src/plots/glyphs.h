#pragma once
// The grid of glyphs of the Multivariate Plots window's Star tab: one cell per
// observation drawn, laid out in as many columns as make the cells closest to
// square, and the star and profile glyphs drawn in a cell.

#include <vector>

#include "platform/types.h"
#include "plot/plotclass.h"

namespace Glyphs {

struct Grid {
  Integer Columns = 1;
  Integer Rows = 0;
  Integer Count = 0;  // glyphs drawn; 0 when no grid was drawn
  Integer E = 0;      // half-size of a glyph in pixels
};

// The layout of n glyphs on a rectangle of w × h pixels; factor is the
// share of the smaller cell side that a glyph's half-size takes (0.4 for
// profiles, 0.5 for stars and faces). Ties in the squareness score keep the
// smaller number of columns.
Grid LayOut(double w, double h, Integer n, double factor);

// The most glyphs that LayOut gives a half-size of at least one pixel on a
// rectangle of w × h pixels (0 when not even one has).
Integer MostGlyphs(double w, double h, double factor);

// The centre of glyph k (from 1, left to right, then top to bottom).
void CellCentre(const PlotClass& plot, const Grid& grid, Integer k, Integer& cx, Integer& cy);

// The glyph under the pointer: -1 outside the plot rectangle (edges
// included inside), 0 in an empty cell, else its number. A click on the
// right or bottom edge belongs to the last column or row.
Integer GlyphAt(const PlotClass& plot, const Grid& grid, double x, double y);

// A star (one ray per value, the first to the right, then clockwise) or a
// profile (one bar per value from the left edge to the right edge of the
// glyph's square) of values(1 .. n) in 0..1, n >= 3, in colour c; the ray or
// bar at `emphasised` (0 for none) in c at thickness 2, the others very
// light at thickness 1, the outline in c.
void DrawStar(PlotClass& plot, Integer cx, Integer cy, Integer e, const std::vector<double>& values,
              Integer emphasised, const Platform::Rgb& c);
void DrawProfile(PlotClass& plot, Integer cx, Integer cy, Integer e, const std::vector<double>& values,
                 Integer emphasised, const Platform::Rgb& c);

}  // namespace Glyphs
