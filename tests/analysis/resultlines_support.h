#pragma once
// A result text in one line for comparisons: each line's label and value,
// every line ended by "|".

#include "analysis/resultrows.h"

namespace AnalysisTest {

inline String Text(const ResultLines& lines) {
  String text;
  for (const ResultLine& l : lines) text += l.Label + l.Value + "|";
  return text;
}

}  // namespace AnalysisTest
