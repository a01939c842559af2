#pragma once
// The arithmetic behind the Multivariate Plots window's projections and
// curves, apart from any drawing: anchor directions of the radial anchor
// plot, the fixed rotation of the projection inset, squared Mahalanobis
// distances, Andrews curve values and the times read from variable names.
// Arrays are 1-based.

#include <vector>

#include "numerics/matrix.h"
#include "platform/types.h"

namespace Projections {

// Anchor j of n at the angle 2 pi j / n - pi / n + rotate.
struct Anchors {
  std::vector<double> Cos, Sin;
};
Anchors AnchorDirections(Integer n, double rotate);
// The value-weighted mean of the unit anchors times zoom, for values
// v(1 .. n) in 0..1; the centre (0, 0) when every value is 0.
void AnchorPoint(const Anchors& a, const std::vector<double>& v, double zoom, double& x, double& y);

// The product of plane rotations of the inset for settings (fractions of a
// turn) s(1 .. n), n >= 2.
Matrix InsetRotation(const std::vector<double>& settings);
// p(1), p(2): the first two rows of the rotation applied to x.
void ProjectPoint(const std::vector<double>& x, const Matrix& rotation, std::vector<double>& p);

// Squared distances of the n observations of columns(1 .. p) (each holding
// values 1 .. n) from their mean, in the inverse sample covariance.
// Unsolved when the covariance is singular (scale-free test) or n < 2.
struct Distances {
  bool Solved = false;
  std::vector<double> Values = std::vector<double>(1, 0.0);
};
Distances MahalanobisDistances(const std::vector<std::vector<double>>& columns, Integer n);

// The 41 sample points t_m = -pi + m pi / 20, m = 0 .. 40.
constexpr Integer kAndrewsSteps = 40;
double AndrewsT(Integer m);
// w_a(t_m) for terms a = 1 .. n: 1/sqrt(2), then sin t, cos t, sin 2t, ...
class AndrewsWeights {
 public:
  explicit AndrewsWeights(Integer terms);
  // sum over a of w_a(t_m) x(a), accumulated in term order.
  double Value(const std::vector<double>& x, Integer m) const;

 private:
  Integer terms_;
  std::vector<std::vector<double>> w_;
};

// The time of a variable named "Weight 4": its last space-separated word as
// a number (0 when it is none); the title: the name less its last word.
double RepeatedTime(const String& name);
String RepeatedTitle(const String& name);

}  // namespace Projections
