#pragma once
// The arithmetic of the Circular Plot, apart from any window: values turned
// into angles by a modulus, the scale texts, the rose histogram's bins and
// band radii, the outline of one rose bar and the density's bandwidth.
//
// Angles are radians clockwise from the top of the circle, in [0, 2π): the
// point at angle a and distance d from the centre (cx, cy) is
// (cx + d sin a, cy − d cos a).

#include <vector>

#include "platform/types.h"

namespace CircularPlot {

// The angle of x under modulus m (m ≠ 0, negative allowed): 2π (x mod m) / m,
// x mod m = x − m·floor(x/m). A result that rounds to 2π is the direction
// of 0 and comes back as 0.
double Angle(double x, double m);

// The texts of the right, bottom and left scale labels for modulus m
// (0.25 m, 0.5 m and 0.75 m to three significant figures).
std::vector<String> ScaleLabels(double m);

// Bins of the rose histogram for the horizontal drag setting (0 to 1): 1 to 30.
Integer BinCount(double xSlider);
// The bin, 1 to bins, of an angle in [0, 2π).
Integer BinOf(double angle, Integer bins);

// The density's bandwidth in radians for a kernel and the horizontal drag setting.
double Bandwidth(const String& kernel, double xSlider);

// The relative outer edges of the group bands of one rose bar, groups 1 to
// G from element 1 (counts from element 1, element 0 ignored): groups
// before the first with values keep 1; after it, edge(k) / edge(G) is the
// square root of the share of groups 1 to k among the bar's grouped values.
std::vector<double> BandFactors(const std::vector<Integer>& counts);

// The outline of one bar (a ring piece between two radii and two angles) as
// x1, y1, x2, y2, ... from element 1: the start corner on the inner radius,
// the outer arc, the inner arc back, the start corner again. Fractions of
// the turn from `start` to `end`; radial fractions 0 (the centre dot, 0.05
// of the radius) to 1 (0.95 of the radius).
void BarOutline(double cx, double cy, double start, double end, double radius, double inner, double outer,
                std::vector<double>& points);

}  // namespace CircularPlot
