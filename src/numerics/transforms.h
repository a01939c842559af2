#pragma once
// Re-expressions of a continuous variable chosen by name: the texts of the
// transform pop-up menus ("None", "Ln", "Log10", "Exp", "Exp10", "Reciprocal",
// "Square Root", "Square", "Cube Root", "Cube"), plus "Log" and "Sqrt".
// Names are compared without regard to letter case; the empty text means no
// transform.

#include <cmath>
#include <vector>

#include "platform/types.h"

namespace Numerics {

// The transformed value; a name that is not known gives 0.
double TransformSingle(const String& transform, double x);

// True when x lies in the domain of the transform (x > 0 for the logarithms,
// x >= 0 for the square roots, x != 0 for the reciprocal). Unknown names
// accept every value.
bool TransformOkay(const String& transform, double x);

// The axis label of a transformed variable: the name itself for "None",
// otherwise transform(name).
String TransformLabel(const String& variable, const String& transform);

// Transforms elements 1 to the upper bound in place (element 0 untouched).
// The array keeps its length: an element outside the transform's domain
// becomes NaN, so a time of 0 or less under "Log" can never pass on as if it
// had been transformed. The empty text, "None", "Sqrt" and unknown names
// leave the array unchanged.
void TransformOld(std::vector<double>& values, const String& transform);

// A transform name looked up once, for loops over many values: Okay and
// Apply give what TransformOkay and TransformSingle give for that name.
class TransformRule {
 public:
  explicit TransformRule(const String& transform);
  bool Okay(double x) const;
  double Apply(double x) const;
  // True when the transform carries a finite x past the largest double
  // (Exp10 of 400, the square of 1e200, the reciprocal of 1e-310).
  bool Overflows(double x) const { return mayOverflow_ && std::isfinite(x) && !std::isfinite(Apply(x)); }
  // "None" (or the empty text): every value is okay and stays as it is.
  bool Identity() const { return kind_ == 0; }  // the first kind, None

 private:
  int kind_;
  bool mayOverflow_;
};

}  // namespace Numerics
