#pragma once
// A list of texts in elements 1 to Number() of Name (element 0 holds none).
// Callers append, resize and set elements of Name directly; new elements hold
// the empty text. The data window keeps one per categorical variable as its
// level list.

#include <vector>

#include "platform/onebased.h"
#include "platform/types.h"

class StringVector {
 public:
  std::vector<String> Name = std::vector<String>(1);

  // The number of texts: the upper bound of Name.
  Integer Number() const { return Platform::UpperBound(Name); }
  // Texts 1 to Number, each followed by the platform's line end.
  String ToString() const;
  // True when one of the texts equals text, letter case ignored.
  bool Member(const String& text) const;
  // The distinct texts in first-seen order (of texts that differ only in
  // letter case, the first met stays).
  StringVector Elements() const;
  // How many of the texts are not empty.
  Integer NonEmptyCount() const;
  // Appends a text at Number() + 1.
  void Append(const String& text);
};
