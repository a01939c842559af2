/*
 * Maps a transform's name to a kind, then tests or computes values by that kind. The single-value
 * functions look the name up on each call, while a TransformRule does so once, when built, and
 * reuses the result for every value. The domain test and the computation are separate steps:
 * except in TransformOld, which writes NaN for values outside the domain, callers must test first.
 */
#include "numerics/transforms.h"

#include <cmath>
#include <limits>

#include "platform/text.h"

namespace Numerics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sqrt and SquareRoot compute the same root but stay apart because TransformOld acts on the second
// and ignores the first.
enum class Kind { None, Log10, Ln, Exp, Exp10, Reciprocal, Sqrt, SquareRoot, CubeRoot, Square, Cube, Unknown };

Kind KindOf(const String& name) {
  using Platform::SameText;
  if (name.empty() || SameText(name, "None")) return Kind::None;
  if (SameText(name, "Log10")) return Kind::Log10;
  if (SameText(name, "Log") || SameText(name, "Ln")) return Kind::Ln;
  if (SameText(name, "Exp")) return Kind::Exp;
  if (SameText(name, "Exp10")) return Kind::Exp10;
  if (SameText(name, "Reciprocal")) return Kind::Reciprocal;
  if (SameText(name, "Sqrt")) return Kind::Sqrt;
  if (SameText(name, "Square Root")) return Kind::SquareRoot;
  if (SameText(name, "Cube Root")) return Kind::CubeRoot;
  if (SameText(name, "Square")) return Kind::Square;
  if (SameText(name, "Cube")) return Kind::Cube;
  return Kind::Unknown;
}

// NaN fails every comparison here, so the logarithms, the reciprocal and the roots refuse it; the
// other kinds accept it.
bool InDomain(Kind kind, double x) {
  switch (kind) {
    case Kind::Log10:
    case Kind::Ln:
      return x > 0;
    case Kind::Reciprocal:
      return x < 0 || x > 0;  // refuses NaN as well as 0
    case Kind::Sqrt:
    case Kind::SquareRoot:
      return x >= 0;
    default:
      return true;
  }
}

double ApplyKind(Kind kind, double x) {
  switch (kind) {
    case Kind::None:
      return x;
    // Kept as a quotient of natural logarithms: the values the program has
    // always shown (ln 1000 / ln 10 is 2.9999999999999996).
    case Kind::Log10:
      return std::log(x) / std::log(10.0);
    case Kind::Ln:
      return std::log(x);
    case Kind::Exp:
      return std::exp(x);
    case Kind::Exp10:
      return std::pow(10.0, x);
    case Kind::Reciprocal:
      return 1 / x;
    case Kind::Sqrt:
    case Kind::SquareRoot:
      return std::sqrt(x);
    // The real cube root, also of a negative value (a fractional power of a
    // negative base would be NaN).
    case Kind::CubeRoot:
      return std::cbrt(x);
    case Kind::Square:
      return x * x;
    case Kind::Cube:
      return std::pow(x, 3.0);
    case Kind::Unknown:
      break;
  }
  // Reached for an unknown name, which therefore gives 0 whatever x is.
  return 0;
}

}  // namespace

// Makes no domain check: Ln of 0 gives minus infinity, and of -1 NaN.
double TransformSingle(const String& transform, double x) { return ApplyKind(KindOf(transform), x); }

bool TransformOkay(const String& transform, double x) { return InDomain(KindOf(transform), x); }

String TransformLabel(const String& variable, const String& transform) {
  if (Platform::SameText(transform, "None")) return variable;
  return transform + "(" + variable + ")";
}

void TransformOld(std::vector<double>& values, const String& transform) {
  Kind kind = KindOf(transform);
  // This routine has never known "Sqrt", and treats the empty text like any
  // unknown name.
  if (kind == Kind::None || kind == Kind::Sqrt || kind == Kind::Unknown) return;
  // Values are numbered from 1; element 0 is left untouched.
  for (std::size_t i = 1; i < values.size(); ++i) {
    double x = values[i];
    if (kind == Kind::Square) {
      values[i] = std::pow(x, 2.0);
    } else {
      values[i] = InDomain(kind, x) ? ApplyKind(kind, x) : kNaN;
    }
  }
}

// The kind is held as an int since the enum is local to this source file.
TransformRule::TransformRule(const String& transform) : kind_(static_cast<int>(KindOf(transform))) {
  const auto kind = static_cast<Kind>(kind_);
  // The kinds that can turn a finite value in their domain infinite: squaring 1e200 or taking the
  // reciprocal of 1e-310 exceeds the largest double, about 1.8e308.
  mayOverflow_ = kind == Kind::Exp || kind == Kind::Exp10 || kind == Kind::Reciprocal || kind == Kind::Square ||
                 kind == Kind::Cube;
}

bool TransformRule::Okay(double x) const { return InDomain(static_cast<Kind>(kind_), x); }

double TransformRule::Apply(double x) const { return ApplyKind(static_cast<Kind>(kind_), x); }

}  // namespace Numerics
