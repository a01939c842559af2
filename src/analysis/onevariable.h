#pragma once
// What the Continuous Variable and Categorical Variable windows share: the
// alternative hypothesis read from its pop-up text, the result lines that a
// result label is built from, and the two reads of a data window they make
// (the values of one continuous variable and the level counts of one
// categorical variable, both over the current slice).
//
// The reads take the data window as const: they leave its Map alone and hand
// back their own observation map instead, so a result can be computed and
// tested without a window and without disturbing another window's
// extraction.

#include <functional>
#include <vector>

#include "analysis/resultrows.h"
#include "data/datawindow.h"
#include "numerics/grouptests.h"
#include "platform/types.h"

namespace OneVariable {

// The alternative hypothesis and its reading from the pop-up's text.
using Numerics::Alternative;
using Numerics::AlternativeFromText;

using Numerics::NormalP;

// The symbol of the alternative in "Test X = 0 against X <> 0".
String AlternativeSymbol(Alternative alternative);

// One line of a result text, a label paired with its value. It reads
//   Label + " = " + Value        ("St Error = 0.707")
//   Label + " < " + the rest     when Value begins with "<" ("P < 0.0001")
//   Label alone                  when Value is empty (a heading or a message)
// and two empty texts make an empty line.
using ResultLine = ::ResultLine;

String LineText(const ResultLine& line);
// Every line followed by the platform's line end, as a result label holds it.
String ResultText(const std::vector<ResultLine>& lines);

// The P line: label ("P", "Exact P") and the p-value as a table cell writes
// it (four decimals, "<0.0001"), so that it reads "P = 0.0132" or
// "P < 0.0001".
ResultLine PLine(const String& label, Double p);

// The present values of a continuous variable inside the current slice, in
// observation order: values(1..N) and map(k), the observation of values(k).
// A variable number outside the data window's gives none.
void ValuesInSlice(const DataWindow& data, Integer variable, std::vector<Double>& values,
                   std::vector<Integer>& map);
// Test seam: runs at the start of each ValuesInSlice, with its variable.
inline std::function<void(Integer variable)> AtValuesInSlice;

// counts(L), L = 1 .. Groups(category): the observations inside the slice at
// each level of a categorical variable (empty cells count nowhere).
std::vector<Integer> LevelCountsInSlice(const DataWindow& data, Integer category);

// Level names 1 .. Groups(category) (element 0 empty); only element 0 for a
// category number the data window does not have.
std::vector<String> LevelNames(const DataWindow& data, Integer category);

}  // namespace OneVariable
