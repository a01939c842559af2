#pragma once
// Face glyphs: one observation as a face of twenty features, each set by one
// of its variables scaled to 0..1. Faces are built in face coordinates
// (origin at the face centre, y upwards) and drawn at pixel (cx + x, cy - y).

#include <vector>

#include "platform/types.h"
#include "plot/plotclass.h"

namespace Faces {

constexpr Integer kFeatures = 20;

struct Feature {
  const char* Name;
  double Low, High;
};
// Features 1 to 20 at positions 0 to 19.
const std::vector<Feature>& FeatureTable();

// Adds dx to every x (odd element) and turns every y (even element) into
// dy - y; element 0 is kept.
void ShiftPoly(double dx, double dy, std::vector<double>& poly);

// One face centred at pixel (cx, cy) of scale `size`, in the plot's current
// colour, which it leaves as it found it. values(1 .. n) are the usable
// variables scaled to 0..1; map(i) names the value that drives feature i
// (a position outside 1 .. n reads as 0.5).
void DrawFace(PlotClass& plot, const std::vector<Integer>& map, Integer cx, Integer cy, Integer size,
              const std::vector<double>& values);

}  // namespace Faces
