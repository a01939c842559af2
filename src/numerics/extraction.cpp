#include "numerics/extraction.h"

#include "platform/coop.h"

#include <algorithm>
#include <array>

#include "numerics/transforms.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace Numerics {

namespace {

void Empty(std::vector<double>& v) { v.assign(1, 0.0); }
void Empty(std::vector<Integer>& v) { v.assign(1, 0); }
void Empty(std::vector<bool>& v) { v.assign(1, false); }

// The one reader of the usable observations that every extractor below is
// written on. Its filters stack, and an observation is kept only when it
// passes every one:
//   slice      the observation lies inside the current slice (always);
//   presence   every variable read (Read) is present;
//   transform  each value read with a transform is valid for it;
//   cut        the code of each Cut category equals its level, as given (or
//              one of its two levels);
//   group      the Grouped variable's cell is not empty and its code lies
//              within its level list (1 to Groups), so a level list out of
//              date with the cells never yields a code beyond it;
// Visit walks the observations in increasing order and returns the kept
// ones: element k is the observation behind element k of whatever the
// visitor appends.
// Censoring flags are no filter: the visitor reads them (CensoringFlag).
class UsableObservations {
 public:
  explicit UsableObservations(const DataWindow& data) : data_(data) {}

  // Reads the variable (at most three); with a transform, the value must be
  // valid for it.
  UsableObservations& Read(Integer variable, const String* transform = nullptr) {
    // The identity is no transform: reading it needs no test and no call per value.
    TransformRule rule(transform ? *transform : String());
    const bool transformed = transform != nullptr && !rule.Identity();
    reads_[readCount_++] = {variable, rule, transformed};
    return *this;
  }
  // At most two cuts.
  UsableObservations& Cut(Integer category, Integer level, Integer orLevel = kNoLevel) {
    cuts_[cutCount_++] = {category, level, orLevel};
    return *this;
  }
  UsableObservations& Grouped(Integer grouping) {
    grouping_ = grouping;
    levels_ = data_.LevelCount(grouping);
    return *this;
  }

  // The values of the variables read for one kept observation, in the order
  // they were read, as they stand.
  using Values = std::array<double, 3>;
  // Value x of the k-th variable read (from 0), transformed by its transform.
  double Transformed(std::size_t k, double x) const { return reads_[k].transformed ? reads_[k].rule.Apply(x) : x; }
  Integer GroupCode(Integer i) const { return data_.CodeOf(grouping_, i); }
  Integer Code(Integer category, Integer i) const { return data_.CodeOf(category, i); }
  Integer Levels() const { return levels_; }

  template <class Keep>
  Observations Visit(Keep keep) {
    // The filters' counts are fixed for the walk: each combination gets its
    // own loop, with the per-read and per-cut loops unrolled.
    const bool grouped = grouping_ >= 0;
    switch (readCount_ * 6 + cutCount_ * 2 + (grouped ? 1 : 0)) {
#define PARVEX_VISIT(R, C, G) \
  case (R) * 6 + (C) * 2 + (G): \
    return VisitFixed<R, C, G>(keep);
      PARVEX_VISIT(0, 0, 0) PARVEX_VISIT(0, 0, 1) PARVEX_VISIT(0, 1, 0) PARVEX_VISIT(0, 1, 1)
      PARVEX_VISIT(0, 2, 0) PARVEX_VISIT(0, 2, 1) PARVEX_VISIT(1, 0, 0) PARVEX_VISIT(1, 0, 1) PARVEX_VISIT(1, 1, 0) PARVEX_VISIT(1, 1, 1)
      PARVEX_VISIT(1, 2, 0) PARVEX_VISIT(1, 2, 1) PARVEX_VISIT(2, 0, 0) PARVEX_VISIT(2, 0, 1)
      PARVEX_VISIT(2, 1, 0) PARVEX_VISIT(2, 1, 1) PARVEX_VISIT(2, 2, 0) PARVEX_VISIT(2, 2, 1)
      PARVEX_VISIT(3, 0, 0) PARVEX_VISIT(3, 0, 1) PARVEX_VISIT(3, 1, 0) PARVEX_VISIT(3, 1, 1)
      PARVEX_VISIT(3, 2, 0) PARVEX_VISIT(3, 2, 1)
#undef PARVEX_VISIT
      default:  // never: at most three reads and two cuts
        return Observations(1, 0);
    }
  }

 private:
  // Flattened: with two dozen instances in each extractor the compiler would
  // otherwise leave the visitor, the reads and the appends as calls, which
  // doubled the cost of a walk over the plain loops this replaced.
  template <std::size_t R, std::size_t C, bool G, class Keep>
  [[gnu::flatten]] Observations VisitFixed(Keep& keep) {
    Observations kept(1, 0);
    // Without a cut or a grouping most observations are kept: room for all
    // at once, as growing by doubling copied the list and faulted in fresh
    // pages several times over (given back below when few were kept).
    if (C == 0 && !G) kept.reserve(static_cast<std::size_t>(std::max<Integer>(data_.Observations, 0)) + 1);
    // A copy whose address never escapes, so that the filters stay in
    // registers while the outputs grow.
    const UsableObservations filters = *this;
    Values values{};
    for (Integer i = 1; i <= filters.data_.Observations; ++i) {
      Platform::YieldNow();
      if (!filters.Keeps<R, C, G>(i, values)) continue;
      kept.push_back(i);
      keep(i, values);
    }
    if (kept.size() < kept.capacity() / 2) kept.shrink_to_fit();
    return kept;
  }

  template <std::size_t R, std::size_t C, bool G>
  [[gnu::always_inline]] bool Keeps(Integer i, Values& values) const {
    for (std::size_t k = 0; k < R; ++k)
      if (!data_.PresentCell(reads_[k].variable, i)) return false;
    if (G && data_.CategoricalText(grouping_, i).empty()) return false;
    if (!data_.InSliceCell(i)) return false;
    for (std::size_t k = 0; k < R; ++k) {
      values[k] = data_.ValueCell(reads_[k].variable, i);
      // A value outside the transform's domain, or a finite one the transform
      // carries past the largest double (Exp10 of 400), is left out like a
      // missing one.
      if (reads_[k].transformed && (!reads_[k].rule.Okay(values[k]) || reads_[k].rule.Overflows(values[k])))
        return false;
    }
    for (std::size_t k = 0; k < C; ++k) {
      const Integer code = data_.CodeCell(cuts_[k].category, i);
      if (code != cuts_[k].level && code != cuts_[k].orLevel) return false;
    }
    if (G) {
      const Integer code = data_.CodeCell(grouping_, i);
      if (code < 1 || code > levels_) return false;
    }
    return true;
  }

  // No level code is negative, so this level is never met.
  static constexpr Integer kNoLevel = -1;
  struct Variable {
    Integer variable = 0;
    TransformRule rule{String()};
    bool transformed = false;
  };
  struct CutLevel {
    Integer category = 0;
    Integer level = 0;
    Integer orLevel = kNoLevel;
  };

  const DataWindow& data_;
  std::array<Variable, 3> reads_;
  std::size_t readCount_ = 0;
  std::array<CutLevel, 2> cuts_;
  std::size_t cutCount_ = 0;
  Integer grouping_ = -1;  // none
  Integer levels_ = 0;
};

using Values = UsableObservations::Values;

// Counts of levels 1 to G, all 0; element 0 is kept as the caller had it.
void PrepareCounts(std::vector<double>& counts, Integer levels) {
  double first = counts.empty() ? 0.0 : counts[0];
  counts.assign(static_cast<std::size_t>(levels) + 1, 0.0);
  counts[0] = first;
}

// The values of a grouped extraction: each kept observation's value, its
// group code, and the count of its group.
Observations VisitGrouped(UsableObservations& usable, std::vector<double>& values, std::vector<Integer>& groups,
                          std::vector<double>& counts, bool transformed) {
  PrepareCounts(counts, usable.Levels());
  return usable.Visit([&](Integer i, const Values& v) {
    const Integer code = usable.GroupCode(i);
    values.push_back(transformed ? usable.Transformed(0, v[0]) : v[0]);
    groups.push_back(code);
    counts[Platform::Index(code)] += 1;
  });
}

}  // namespace

Observations NumericalData(const DataWindow& data, Integer variable, std::vector<double>& values,
                           const String& transform) {
  Platform::NotInPaint("Numerics::NumericalData");
  Empty(values);
  values.reserve(static_cast<std::size_t>(std::max<Integer>(data.Observations, 0)) + 1);
  UsableObservations usable(data);
  usable.Read(variable, &transform);
  Observations kept =
      usable.Visit([&](Integer, const Values& v) { values.push_back(usable.Transformed(0, v[0])); });
  if (values.size() < values.capacity() / 2) values.shrink_to_fit();
  return kept;
}

Observations NumericalDataBi(const DataWindow& data, Integer xVariable, Integer yVariable, std::vector<double>& x,
                             std::vector<double>& y, Integer category, Integer level, const String& xTransform,
                             const String& yTransform) {
  Platform::NotInPaint("Numerics::NumericalDataBi");
  Empty(x);
  Empty(y);
  if (category < 0) return Observations(1, 0);
  UsableObservations usable(data);
  usable.Read(xVariable, &xTransform).Read(yVariable, &yTransform);
  if (category > 0) usable.Cut(category, level);
  return usable.Visit([&](Integer, const Values& v) {
    x.push_back(usable.Transformed(0, v[0]));
    y.push_back(usable.Transformed(1, v[1]));
  });
}

Observations NumericalDataTri(const DataWindow& data, Integer xVariable, Integer yVariable, Integer zVariable,
                              std::vector<double>& x, std::vector<double>& y, std::vector<double>& z,
                              const String& xTransform, const String& yTransform, const String& zTransform) {
  Platform::NotInPaint("Numerics::NumericalDataTri");
  Empty(x);
  Empty(y);
  Empty(z);
  UsableObservations usable(data);
  usable.Read(xVariable, &xTransform).Read(yVariable, &yTransform).Read(zVariable, &zTransform);
  return usable.Visit([&](Integer, const Values& v) {
    x.push_back(usable.Transformed(0, v[0]));
    y.push_back(usable.Transformed(1, v[1]));
    z.push_back(usable.Transformed(2, v[2]));
  });
}

Observations NumericalCut(const DataWindow& data, Integer variable, Integer category, Integer level,
                          std::vector<double>& values, const String& transform) {
  Platform::NotInPaint("Numerics::NumericalCut");
  Empty(values);
  UsableObservations usable(data);
  usable.Read(variable, &transform).Cut(category, level);
  return usable.Visit([&](Integer, const Values& v) { values.push_back(usable.Transformed(0, v[0])); });
}

Observations NumericalCutCut(const DataWindow& data, Integer variable, Integer firstCategory, Integer firstLevel,
                             Integer secondCategory, Integer secondLevel, std::vector<double>& values) {
  Platform::NotInPaint("Numerics::NumericalCutCut");
  Empty(values);
  UsableObservations usable(data);
  usable.Read(variable).Cut(firstCategory, firstLevel).Cut(secondCategory, secondLevel);
  return usable.Visit([&](Integer, const Values& v) { values.push_back(v[0]); });
}

Observations NumericalCutTwoGroups(const DataWindow& data, Integer variable, Integer category, Integer firstLevel,
                                   Integer secondLevel, std::vector<double>& values, std::vector<Integer>& groups,
                                   const String& transform) {
  Platform::NotInPaint("Numerics::NumericalCutTwoGroups");
  Empty(values);
  Empty(groups);
  UsableObservations usable(data);
  usable.Read(variable, &transform).Cut(category, firstLevel, secondLevel);
  return usable.Visit([&](Integer i, const Values& v) {
    values.push_back(v[0]);
    groups.push_back(usable.Code(category, i) == firstLevel ? 1 : 2);
  });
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

Observations NumericalDataGroup(const DataWindow& data, Integer variable, Integer grouping, std::vector<double>& values,
                                std::vector<Integer>& groups, std::vector<double>& counts, const String& transform) {
  Platform::NotInPaint("Numerics::NumericalDataGroup");
  Empty(values);
  Empty(groups);
  UsableObservations usable(data);
  usable.Read(variable, &transform).Grouped(grouping);
  return VisitGrouped(usable, values, groups, counts, true);
}

Observations NumericalDataBiGroup(const DataWindow& data, Integer xVariable, Integer yVariable, Integer grouping,
                                  std::vector<double>& x, std::vector<double>& y, std::vector<Integer>& groups) {
  Platform::NotInPaint("Numerics::NumericalDataBiGroup");
  Empty(x);
  Empty(y);
  Empty(groups);
  UsableObservations usable(data);
  usable.Read(xVariable).Read(yVariable).Grouped(grouping);
  return usable.Visit([&](Integer i, const Values& v) {
    x.push_back(v[0]);
    y.push_back(v[1]);
    groups.push_back(usable.GroupCode(i));
  });
}

Observations NumericalCutGroup(const DataWindow& data, Integer variable, Integer category, Integer level,
                               Integer grouping, std::vector<double>& values, std::vector<Integer>& groups,
                               std::vector<double>& counts) {
  Platform::NotInPaint("Numerics::NumericalCutGroup");
  Empty(values);
  Empty(groups);
  UsableObservations usable(data);
  usable.Read(variable).Cut(category, level).Grouped(grouping);
  return VisitGrouped(usable, values, groups, counts, false);
}

namespace {

Observations Censored(const DataWindow& data, Integer timeVariable, Integer censoringVariable, bool withinLevel,
                      Integer category, Integer level, std::vector<double>& times, std::vector<bool>& censored) {
  Empty(times);
  Empty(censored);
  UsableObservations usable(data);
  usable.Read(timeVariable);
  if (withinLevel) usable.Cut(category, level);
  return usable.Visit([&](Integer i, const Values& v) {
    times.push_back(v[0]);
    censored.push_back(censoringVariable != 0 && Platform::SameText(data.Categorical(censoringVariable, i), "Yes"));
  });
}

}  // namespace

Observations NumericalDataCensored(const DataWindow& data, Integer timeVariable, Integer censoringVariable,
                                   std::vector<double>& times, std::vector<bool>& censored) {
  Platform::NotInPaint("Numerics::NumericalDataCensored");
  return Censored(data, timeVariable, censoringVariable, false, 0, 0, times, censored);
}

Observations NumericalCutCensored(const DataWindow& data, Integer timeVariable, Integer censoringVariable,
                                  Integer category, Integer level, std::vector<double>& times,
                                  std::vector<bool>& censored) {
  Platform::NotInPaint("Numerics::NumericalCutCensored");
  return Censored(data, timeVariable, censoringVariable, true, category, level, times, censored);
}

}  // namespace Numerics
