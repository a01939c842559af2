#pragma once
// The shape in which the analysis computations hand their results to their
// windows: a text of several lines as a list of (label, value) pairs, and a
// list box as rows of cell texts. A window shows them as they stand; it never
// picks a value out by its row number.

#include <vector>

#include "platform/types.h"

// One line of a result text: it reads Label followed by Value ("T = " and
// "3.65"). A line that is a message or a blank line has an empty Value.
struct ResultLine {
  String Label;
  String Value;
};
using ResultLines = std::vector<ResultLine>;

// Every line, the last one too, ended by the platform's line end; the empty
// text for no lines.
String JoinLines(const ResultLines& lines);

// The text of the line whose label is label ("" when there is none).
String LineValue(const ResultLines& lines, const String& label);

// The rows of a list box from row 0 (the column titles are an ordinary first
// row); a row may hold fewer cells than the list has columns.
using ResultTable = std::vector<std::vector<String>>;
