/*
 * Turns one variable of a data set into a column of cell texts, and holds the menu names of the
 * transformations. Compute starts from empty cells and takes one of three ways: codes or days for
 * a categorical variable, a function applied row by row, or ranks and standard scores, which need
 * all the slice's values at once. Results other than codes go through Put, so those that are not
 * finite are counted in one place. Written stays false when no way fits the variable.
 */
#include "edit/transforms.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "data/columnwriter.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/optiontext.h"
#include "numerics/ranks.h"
#include "platform/dates.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace Transforms {

using Platform::Index;

namespace {

using T = Transformation;

// Both menus take their rows from this table in its order, and kNumericDefault and
// kCategoricalDefault are positions in the filtered lists. Moving "Ln" below "Log10", say, would
// make row 1 "Ln" and so change the default.
constexpr std::pair<const char*, Transformation> kTransformations[] = {
    {"Ln", T::Ln},
    {"Log10", T::Log10},
    {"Log10+1", T::Log10Plus1},
    {"Exp", T::Exp},
    {"Exp10", T::Exp10},
    {"Square Root", T::SquareRoot},
    {"Square", T::Square},
    {"Cube Root", T::CubeRoot},
    {"Cube", T::Cube},
    {"Reciprocal", T::Reciprocal},
    {"Rank", T::Rank},
    {"Standard", T::Standard},
    {"Reliability", T::Reliability},
    {"Code", T::Code},
    {"Days", T::Days}};

bool ForCategorical(Transformation t) { return t == T::Code || t == T::Days; }

// The menu texts of the transformations for one kind of variable.
std::vector<String> NamesFor(bool categorical) {
  std::vector<String> names;
  for (const auto& [name, t] : kTransformations)
    if (ForCategorical(t) == categorical) names.emplace_back(name);
  return names;
}

}  // namespace

Transformation TransformationFromText(const String& text) {
  return Numerics::OptionFromText(text, kTransformations, "transformation");
}

String TransformationText(Transformation transform) { return Numerics::OptionName(transform, kTransformations); }

const std::vector<String>& NumericNames() {
  static const std::vector<String> names = NamesFor(false);
  return names;
}

const std::vector<String>& CategoricalNames() {
  static const std::vector<String> names = NamesFor(true);
  return names;
}

String Heading(Transformation transform, const String& variable) {
  return TransformationText(transform) + "(" + variable + ")";
}

namespace {

// The value of a pointwise transformation, nothing outside its domain.
using Pointwise = std::function<std::optional<Double>(Double)>;

// Two kinds of nothing are told apart: an empty outer optional means the transformation is not
// pointwise and Compute must go another way, while an empty result from the function means x lies
// outside the domain.
std::optional<Pointwise> PointwiseOf(Transformation t) {
  using O = std::optional<Double>;
  switch (t) {
    case T::Ln: return Pointwise([](Double x) { return x > 0 ? O(std::log(x)) : O(); });
    case T::Log10: return Pointwise([](Double x) { return x > 0 ? O(std::log10(x)) : O(); });
    case T::Log10Plus1: return Pointwise([](Double x) { return 1 + x > 0 ? O(std::log10(1 + x)) : O(); });
    case T::Exp: return Pointwise([](Double x) { return O(std::exp(x)); });
    case T::Exp10: return Pointwise([](Double x) { return O(std::pow(10.0, x)); });
    case T::SquareRoot: return Pointwise([](Double x) { return x >= 0 ? O(std::sqrt(x)) : O(); });
    case T::Square: return Pointwise([](Double x) { return O(x * x); });
    case T::Cube: return Pointwise([](Double x) { return O(std::pow(x, 3.0)); });
    // The real cube root, the sign put back after the root of the magnitude.
    case T::CubeRoot:
      // std::pow gives NaN for a negative base with a fractional exponent, so it sees only the
      // magnitude: -27 goes in as 27, comes out as about 3 and gets its minus sign back.
      return Pointwise([](Double x) { return O(std::copysign(std::pow(std::fabs(x), 1.0 / 3.0), x)); });
    case T::Reciprocal: return Pointwise([](Double x) { return x != 0 ? O(1 / x) : O(); });
    default: return std::nullopt;
  }
}

void Put(Column& c, Integer i, Double value) {
  if (!std::isfinite(value)) {
    ++c.NotFinite;
    return;
  }
  c.Cells[Index(i)] = StoredNumberText(value);
}

void Categorical(const DataWindow& data, Integer v, Transformation transform, Column& c) {
  const Integer n = data.Observations;
  if (transform == T::Code) {
    c.Written = true;
    // Codes count from 1, and a row whose code is not above 0 keeps its empty cell; code 1 is
    // written as "0" and code 2 as "1".
    for (Integer i = 1; i <= n; ++i)
      if (data.CodeOf(v, i) > 0) c.Cells[Index(i)] = std::to_string(data.CodeOf(v, i) - 1);
    return;
  }
  if (transform != T::Days) return;
  c.Written = true;
  // Every date the parser reads counts, one at or before the origin too.
  std::vector<std::optional<Double>> days(Index(n) + 1);
  std::optional<Double> earliest;
  for (Integer i = 1; i <= n; ++i) {
    const String text = data.Categorical(v, i);
    if (text.empty()) continue;
    const std::optional<Double> seconds = Platform::DateSeconds(text);
    if (!seconds) continue;
    const Double d = *seconds / 86400.0;
    days[Index(i)] = d;
    // Rounding down to a whole day keeps the time of day in the results: days 10.25 and 12.5 give
    // an earliest of 10 and cells of 0.25 and 2.5. Floor also holds before the origin, where -0.25
    // belongs to day -1.
    const Double day = std::floor(d);
    if (!earliest || day < *earliest) earliest = day;
  }
  // A second pass is needed because the earliest day is known only after the first; wherever a day
  // is set, earliest is set too.
  for (Integer i = 1; i <= n; ++i)
    if (days[Index(i)]) Put(c, i, *days[Index(i)] - *earliest);
}

}  // namespace

Column Compute(const DataWindow& data, const TransformSettings& settings) {
  Platform::NotInPaint("Transforms::Compute");
  const String& variable = settings.Variable;
  const Transformation transform = settings.Transform;
  Column c;
  c.Cells.assign(Index(data.Observations) + 1, String());
  if (data.IsCategorical(variable)) {
    const Integer v = data.CategoricalID(variable);
    if (v > 0) Categorical(data, v, transform, c);
    return c;
  }
  const Integer v = data.ContinuousID(variable);
  if (v == 0) return c;
  if (std::optional<Pointwise> f = PointwiseOf(transform)) {
    c.Written = true;
    for (Integer i = 1; i <= data.Observations; ++i) {
      if (!data.IsPresent(v, i)) continue;
      if (const std::optional<Double> y = (*f)(data.Value(v, i))) Put(c, i, *y);
    }
    return c;
  }
  const bool rank = transform == T::Rank;
  const bool standard = transform == T::Standard;
  if (!rank && !standard) return c;
  c.Written = true;
  std::vector<Double> x;
  // x[k] is the value of observation map[k], both counted from 1; rows that get no entry here keep
  // their empty cells.
  const std::vector<Integer> map = Numerics::NumericalData(data, v, x, "");
  if (standard) {
    const Double mean = Numerics::Mean(x);
    const Double sd = Numerics::StandardDeviation(x);
    for (std::size_t k = 1; k < x.size() && k < map.size(); ++k) Put(c, map[k], (x[k] - mean) / sd);
    return c;
  }
  std::vector<Double> ranks;
  std::vector<Integer> index;
  Numerics::RanksAverage(x, ranks, index);
  // Every row is written: a row without a value gets an empty cell, so a
  // rank from an earlier run never stays behind.
  for (std::size_t k = 1; k < ranks.size() && k < index.size(); ++k) {
    const Integer position = index[k];
    // Two steps lead back to the row: ranks[k] belongs to x[index[k]], which came from observation
    // map[index[k]]. With index[1] = 3 and map[3] = 7, ranks[1] goes to cell 7.
    if (position >= 1 && Index(position) < map.size()) Put(c, map[Index(position)], ranks[k]);
  }
  return c;
}

}  // namespace Transforms
