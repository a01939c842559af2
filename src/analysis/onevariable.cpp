/*
 * Turns results into label text and reads one variable of a data window over the current slice.
 * The readers hand back vectors counted from 1 with a filler in element 0, so an empty result
 * still has size 1 and the number of values is size() - 1. The text side builds each line from a
 * label and a value, and ResultText joins them.
 */
#include "analysis/onevariable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numerics/distributions.h"
#include "numerics/stringroutines.h"
#include "platform/coop.h"
#include "platform/text.h"
#include "platform/onebased.h"

namespace OneVariable {

namespace {

using Platform::Index;

}  // namespace

String AlternativeSymbol(Alternative alternative) {
  switch (alternative) {
    case Alternative::NotEqual: return "<>";
    case Alternative::Greater: return ">";
    case Alternative::Less: return "<";
  }
  // Reached only by a value outside the three enumerators; it reads as Less.
  return "<";
}

String LineText(const ResultLine& line) {
  if (line.Value.empty()) return line.Label;
  if (line.Value[0] == '<') return line.Label + " < " + line.Value.substr(1);
  return line.Label + " = " + line.Value;
}

String ResultText(const std::vector<ResultLine>& lines) {
  String text;
  for (const ResultLine& line : lines) text += LineText(line) + Platform::LineEnd();
  return text;
}

ResultLine PLine(const String& label, Double p) { return {label, Numerics::PValueTable(p)}; }

void ValuesInSlice(const DataWindow& data, Integer variable, std::vector<Double>& values,
                   std::vector<Integer>& map) {
  if (AtValuesInSlice) AtValuesInSlice(variable);
  values.assign(1, 0.0);
  map.assign(1, 0);
  for (Integer i = 1; i <= data.Observations; ++i) {
    Platform::YieldNow();
    // values and map grow together past this test, so map[k] stays the observation of values[k].
    // With observation 2 of 3 missing, map holds 0, 1, 3.
    if (!data.IsPresent(variable, i) || !data.InSlice(i)) continue;
    values.push_back(data.Value(variable, i));
    map.push_back(i);
  }
}

std::vector<Integer> LevelCountsInSlice(const DataWindow& data, Integer category) {
  const Integer levels = data.LevelCount(category);
  std::vector<Integer> counts(Index(levels) + 1, 0);
  if (levels == 0) return counts;
  for (Integer i = 1; i <= data.Observations; ++i) {
    Platform::YieldNow();
    if (!data.InSlice(i)) continue;
    const Integer level = data.CodeOf(category, i);
    // The range check keeps codes below 1 or above the level count from indexing outside counts.
    if (level >= 1 && level <= levels) ++counts[Index(level)];
  }
  return counts;
}

std::vector<String> LevelNames(const DataWindow& data, Integer category) {
  std::vector<String> names(1);
  const Integer levels = data.LevelCount(category);
  if (levels == 0 || category >= static_cast<Integer>(data.Group.size())) return names;
  const StringVector& group = data.Group[Index(category)];
  // A level beyond the stored names gets an empty one, so the result still has levels + 1
  // elements.
  for (Integer k = 1; k <= levels; ++k) names.push_back(k <= group.Number() ? group.Name[Index(k)] : String());
  return names;
}

}  // namespace OneVariable
