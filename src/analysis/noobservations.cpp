/*
 * Scans the observations in order, noting for each variable whether some observation has it, and
 * stops with an empty text at the first observation that has them all. If the scan runs out, the
 * notes decide the sentence: the first variable never found is named, and failing that all are
 * listed together.
 */
#include "analysis/noobservations.h"

#include <cstddef>

#include "analysis/groupsums.h"
#include "platform/coop.h"

namespace NoObservations {

namespace {

bool Has(const DataWindow& data, const Variable& v, Integer i) {
  if (v.Categorical) return GroupSums::CodeOf(data, v.Id, i) >= 1;
  Double x = 0;
  return data.InSlice(i) && GroupSums::ValueOf(data, v.Id, i, x);
}

// "y and g", "y, g and h".
String Listed(const std::vector<Variable>& variables) {
  String text;
  for (std::size_t k = 0; k < variables.size(); ++k) {
    if (k > 0) text += k + 1 == variables.size() ? " and " : ", ";
    text += variables[k].Name;
  }
  return text;
}

}  // namespace

String Reason(const DataWindow& data, const std::vector<Variable>& variables) {
  if (variables.empty()) return "";
  std::vector<bool> seen(variables.size(), false);
  for (Integer i = 1; i <= data.Observations; ++i) {
    Platform::YieldNow();
    bool all = true;
    for (std::size_t k = 0; k < variables.size(); ++k) {
      const bool has = Has(data, variables[k], i);
      if (has) seen[k] = true;
      all = all && has;
    }
    if (all) return "";
  }
  // A single variable that was seen has already ended the scan, so the last sentence is reached
  // only with two or more.
  for (std::size_t k = 0; k < variables.size(); ++k)
    if (!seen[k]) return variables[k].Name + " has no observations in the current slice.";
  return "No observation in the current slice has " + String(variables.size() == 2 ? "both " : "") +
         Listed(variables) + ".";
}

}  // namespace NoObservations
