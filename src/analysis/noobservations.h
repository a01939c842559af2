#pragma once
// Why an analysis of the current slice has nothing to work on, in the
// sentence every analysis window shows for it: the first of its variables
// with no observation in the slice ("y has no observations in the current
// slice."), or, when each has some, that no observation has all of them
// ("No observation in the current slice has both y and g.").

#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

namespace NoObservations {

// A variable as its menu names it, with its number among the continuous
// (ContinuousID) or the categorical (CategoricalID) variables.
struct Variable {
  String Name;
  bool Categorical = false;
  Integer Id = 0;
};

inline Variable Continuous(const String& name, Integer id) { return {name, false, id}; }
inline Variable Categorical(const String& name, Integer id) { return {name, true, id}; }

// The sentence for these variables; empty when some observation inside the
// slice has a value of every one (a categorical value is a non-empty level).
String Reason(const DataWindow& data, const std::vector<Variable>& variables);

}  // namespace NoObservations
