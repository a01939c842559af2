#include "analysis/resultrows.h"

#include "platform/text.h"

String JoinLines(const ResultLines& lines) {
  String text;
  for (const ResultLine& line : lines) text += line.Label + line.Value + Platform::LineEnd();
  return text;
}

String LineValue(const ResultLines& lines, const String& label) {
  for (const ResultLine& line : lines)
    if (line.Label == label) return line.Value;
  return String();
}
