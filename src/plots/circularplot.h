#pragma once
// The computation of the Circular Plot, apart from any window: values turned
// into angles by a modulus, the scale texts, the rose histogram's bins and
// band radii, the outline of one rose bar, the density and its bandwidth,
// and the mean directions.
//
// Angles are radians clockwise from the top of the circle, in [0, 2π): the
// point at angle a and distance d from the centre (cx, cy) is
// (cx + d sin a, cy − d cos a).

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"
#include "plots/categoricalcolours.h"
#include "plots/densitykernels.h"

// What is drawn over the points ("Show:").
enum class CircularShow { None, Direction, Density, Histogram };

// What the controls ask of one drawing.
struct CircularSettings {
  String Variable;                                 // "Variable:"
  String Modulus;                                  // the text of "Modulus:"
  CircularShow Show = CircularShow::None;          // "Show:"
  DensityKernel Kernel = DensityKernel::Gaussian;  // "Kernel:"
  double XSlider = 0.2;
  double YSlider = 0;
};

// What the data give for the settings, before it is laid on the canvas.
// Arrays are 1-based.
struct CircularResult {
  bool Drawable = false;  // values and a modulus other than 0
  Integer N = 0;          // the values
  String Bins;            // "Bins = 6" or "Bandwidth = 0.262"
  String Msg;             // "Density shading is not available", or why the modulus is none
  std::vector<String> Scale;  // the right, bottom and left scale labels
  std::vector<double> Angle;  // each value's angle
  std::vector<Integer> Observation;  // and its observation
  CategoricalColours::Colouring Colour;
  std::vector<Integer> Group;  // each value's colour level (0: none, or no categorical colouring)
  CircularShow Show = CircularShow::None;  // what is drawn over the points
  double Jitter = 0;           // the radial jitter's scale, 0 to 1 (the vertical drag)
  // The rose: bins 1..RoseBins, each bin's count, its count by colour level
  // (0 to levels), and the sum and count of its colour values.
  Integer RoseBins = 0, MostInBin = 0;
  std::vector<Integer> Count;
  std::vector<std::vector<Integer>> GroupCount;
  std::vector<double> Shade;
  std::vector<Integer> ShadedCount;
  // The density: 128 points around the circle per column (colour level, or
  // 1 without categorical colouring), and the largest.
  std::vector<std::vector<double>> Density;
  double MostDensity = 0;
  // The sums of the sines and cosines of the angles, by colour level (0:
  // all values without categorical colouring).
  std::vector<double> SinSum, CosSum;
};

namespace CircularPlot {

// What a "Show:" row names (in any letter case); std::invalid_argument for a
// text the menu does not have.
CircularShow ShowFromText(const String& text);

// The angles of the settings' variable and what the display chosen needs.
CircularResult Compute(const DataWindow& d, const CircularSettings& s);
// Whether Compute reads the data for the settings: only a modulus that is a
// number other than 0 has values to reduce.
bool ReadsValues(const CircularSettings& s);
// The variables Compute reads: the settings' variable, and the colour
// variable under its kind (continuous or categorical).
void NamesRead(const DataWindow& d, const CircularSettings& s, std::vector<String>& continuous,
               std::vector<String>& categorical);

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
double Bandwidth(DensityKernel kernel, double xSlider);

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
