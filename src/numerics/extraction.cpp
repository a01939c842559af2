#include "numerics/extraction.h"

#include "platform/coop.h"

#include <algorithm>

#include "numerics/transforms.h"
#include "platform/text.h"

namespace Numerics {

namespace {

// Guarded reads of the data window's arrays: a variable or category outside
// them reads as absent (not present, code 0), never out of bounds.
class Reader {
 public:
  explicit Reader(const DataWindow& data) : data_(data) {}

  Integer Observations() const { return data_.Observations; }

  bool Present(Integer variable, Integer i) const {
    return variable >= 1 && variable <= data_.Present.Rows() && i <= data_.Present.Columns() &&
           data_.Present(variable, i) != 0;
  }
  double Value(Integer variable, Integer i) const { return data_.Continuous(variable, i); }
  bool Sliced(Integer i) const {
    return i < static_cast<Integer>(data_.Sliced.size()) && data_.Sliced[static_cast<std::size_t>(i)];
  }
  Integer Code(Integer category, Integer i) const {
    if (category < 0 || category > data_.Code.Rows() || i > data_.Code.Columns()) return 0;
    return data_.Code(category, i);
  }
  bool HasText(Integer category, Integer i) const { return !data_.CategoricalText(category, i).empty(); }
  Integer Groups(Integer category) const {
    if (category < 1 || category >= static_cast<Integer>(data_.Groups.size())) return 0;
    return data_.Groups[static_cast<std::size_t>(category)];
  }

 private:
  const DataWindow& data_;
};

void Empty(std::vector<double>& v) { v.assign(1, 0.0); }
void Empty(std::vector<Integer>& v) { v.assign(1, 0); }
void Empty(std::vector<bool>& v) { v.assign(1, false); }

// Counts of levels 1 to G, all 0; element 0 is kept as the caller had it.
void PrepareCounts(std::vector<double>& counts, Integer levels) {
  double first = counts.empty() ? 0.0 : counts[0];
  counts.assign(static_cast<std::size_t>(levels) + 1, 0.0);
  counts[0] = first;
}

}  // namespace

void NumericalData(DataWindow& data, Integer variable, std::vector<double>& values, const String& transform) {
  Reader r(data);
  const TransformRule transformRule(transform);
  Empty(values);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(variable, i) || !r.Sliced(i) || !transformRule.Okay(r.Value(variable, i))) continue;
    values.push_back(transformRule.Apply(r.Value(variable, i)));
    data.Map.push_back(i);
  }
}

void NumericalDataBi(DataWindow& data, Integer xVariable, Integer yVariable, std::vector<double>& x,
                     std::vector<double>& y, Integer category, Integer level, const String& xTransform,
                     const String& yTransform) {
  Reader r(data);
  const TransformRule xTransformRule(xTransform);
  const TransformRule yTransformRule(yTransform);
  Empty(x);
  Empty(y);
  Empty(data.Map);
  if (category < 0) return;
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (category > 0 && r.Code(category, i) != level) continue;
    if (!r.Present(xVariable, i) || !r.Present(yVariable, i) || !r.Sliced(i)) continue;
    if (!xTransformRule.Okay(r.Value(xVariable, i)) || !yTransformRule.Okay(r.Value(yVariable, i))) continue;
    x.push_back(xTransformRule.Apply(r.Value(xVariable, i)));
    y.push_back(yTransformRule.Apply(r.Value(yVariable, i)));
    data.Map.push_back(i);
  }
}

void NumericalDataTri(DataWindow& data, Integer xVariable, Integer yVariable, Integer zVariable, std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>& z, const String& xTransform,
                      const String& yTransform, const String& zTransform) {
  Reader r(data);
  const TransformRule xTransformRule(xTransform);
  const TransformRule yTransformRule(yTransform);
  const TransformRule zTransformRule(zTransform);
  Empty(x);
  Empty(y);
  Empty(z);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(xVariable, i) || !r.Present(yVariable, i) || !r.Present(zVariable, i) || !r.Sliced(i)) continue;
    if (!xTransformRule.Okay(r.Value(xVariable, i)) || !yTransformRule.Okay(r.Value(yVariable, i)) ||
        !zTransformRule.Okay(r.Value(zVariable, i)))
      continue;
    x.push_back(xTransformRule.Apply(r.Value(xVariable, i)));
    y.push_back(yTransformRule.Apply(r.Value(yVariable, i)));
    z.push_back(zTransformRule.Apply(r.Value(zVariable, i)));
    data.Map.push_back(i);
  }
}

void NumericalCut(DataWindow& data, Integer variable, Integer category, Integer level, std::vector<double>& values,
                  const String& transform) {
  Reader r(data);
  const TransformRule transformRule(transform);
  Empty(values);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(variable, i) || !r.Sliced(i) || r.Code(category, i) != level) continue;
    if (!transformRule.Okay(r.Value(variable, i))) continue;
    values.push_back(transformRule.Apply(r.Value(variable, i)));
    data.Map.push_back(i);
  }
}

void NumericalCutCut(DataWindow& data, Integer variable, Integer firstCategory, Integer firstLevel,
                     Integer secondCategory, Integer secondLevel, std::vector<double>& values) {
  Reader r(data);
  Empty(values);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(variable, i) || !r.Sliced(i)) continue;
    if (r.Code(firstCategory, i) != firstLevel || r.Code(secondCategory, i) != secondLevel) continue;
    values.push_back(r.Value(variable, i));
    data.Map.push_back(i);
  }
}

void NumericalCutTwoGroups(DataWindow& data, Integer variable, Integer category, Integer firstLevel,
                           Integer secondLevel, std::vector<double>& values, std::vector<Integer>& groups,
                           const String& transform) {
  Reader r(data);
  const TransformRule transformRule(transform);
  Empty(values);
  Empty(groups);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(variable, i) || !r.Sliced(i)) continue;
    Integer code = r.Code(category, i);
    if (code != firstLevel && code != secondLevel) continue;
    if (!transformRule.Okay(r.Value(variable, i))) continue;
    values.push_back(r.Value(variable, i));
    data.Map.push_back(i);
    groups.push_back(code == firstLevel ? 1 : 2);
  }
}

void NumericalCutBi(const std::vector<double>& x, const std::vector<double>& y, const std::vector<Integer>& codes,
                    Integer level, std::vector<double>& xOut, std::vector<double>& yOut) {
  Empty(xOut);
  Empty(yOut);
  // Shorter companions are a caller's error; only complete triples are read.
  std::size_t n = std::min({x.size(), y.size(), codes.size()});
  for (std::size_t i = 1; i < n; ++i) {
    if (codes[i] != level) continue;
    xOut.push_back(x[i]);
    yOut.push_back(y[i]);
  }
}

void NumericalDataGroup(DataWindow& data, Integer variable, Integer grouping, std::vector<double>& values,
                        std::vector<Integer>& groups, std::vector<double>& counts, const String& transform) {
  Reader r(data);
  const TransformRule transformRule(transform);
  Empty(values);
  Empty(groups);
  Empty(data.Map);
  Integer levels = r.Groups(grouping);
  PrepareCounts(counts, levels);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(variable, i) || !r.HasText(grouping, i) || !r.Sliced(i)) continue;
    if (!transformRule.Okay(r.Value(variable, i))) continue;
    Integer code = r.Code(grouping, i);
    if (code < 1 || code > levels) continue;  // a level list out of date with the cells
    values.push_back(transformRule.Apply(r.Value(variable, i)));
    groups.push_back(code);
    counts[static_cast<std::size_t>(code)] += 1;
    data.Map.push_back(i);
  }
}

void NumericalDataBiGroup(DataWindow& data, Integer xVariable, Integer yVariable, Integer grouping,
                          std::vector<double>& x, std::vector<double>& y, std::vector<Integer>& groups) {
  Reader r(data);
  Empty(x);
  Empty(y);
  Empty(groups);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(xVariable, i) || !r.Present(yVariable, i) || !r.HasText(grouping, i) || !r.Sliced(i)) continue;
    Integer code = r.Code(grouping, i);
    if (code < 1) continue;
    x.push_back(r.Value(xVariable, i));
    y.push_back(r.Value(yVariable, i));
    groups.push_back(code);
    data.Map.push_back(i);
  }
}

void NumericalCutGroup(DataWindow& data, Integer variable, Integer category, Integer level, Integer grouping,
                       std::vector<double>& values, std::vector<Integer>& groups, std::vector<double>& counts) {
  Reader r(data);
  Empty(values);
  Empty(groups);
  Empty(data.Map);
  Integer levels = r.Groups(grouping);
  PrepareCounts(counts, levels);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(variable, i) || !r.Sliced(i) || r.Code(category, i) != level || !r.HasText(grouping, i)) continue;
    Integer code = r.Code(grouping, i);
    if (code < 1 || code > levels) continue;
    values.push_back(r.Value(variable, i));
    groups.push_back(code);
    counts[static_cast<std::size_t>(code)] += 1;
    data.Map.push_back(i);
  }
}

namespace {

void Censored(DataWindow& data, Integer timeVariable, Integer censoringVariable, bool withinLevel, Integer category,
              Integer level, std::vector<double>& times, std::vector<bool>& censored) {
  Reader r(data);
  Empty(times);
  Empty(censored);
  Empty(data.Map);
  for (Integer i = 1; i <= r.Observations(); ++i) {
    Platform::YieldNow();
    if (!r.Present(timeVariable, i) || !r.Sliced(i)) continue;
    if (withinLevel && r.Code(category, i) != level) continue;
    times.push_back(r.Value(timeVariable, i));
    data.Map.push_back(i);
    censored.push_back(censoringVariable != 0 && Platform::SameText(data.Categorical(censoringVariable, i), "Yes"));
  }
}

}  // namespace

void NumericalDataCensored(DataWindow& data, Integer timeVariable, Integer censoringVariable,
                           std::vector<double>& times, std::vector<bool>& censored) {
  Censored(data, timeVariable, censoringVariable, false, 0, 0, times, censored);
}

void NumericalCutCensored(DataWindow& data, Integer timeVariable, Integer censoringVariable, Integer category,
                          Integer level, std::vector<double>& times, std::vector<bool>& censored) {
  Censored(data, timeVariable, censoringVariable, true, category, level, times, censored);
}

}  // namespace Numerics
