/*
 * Walks the one-based list from 1 to Number(), passing over element 0; Elements builds its result
 * through Member and Append.
 */
#include "data/stringvector.h"

#include "platform/text.h"

String StringVector::ToString() const {
  String out;
  for (Integer k = 1; k <= Number(); ++k) out += Name[static_cast<std::size_t>(k)] + Platform::LineEnd();
  return out;
}

bool StringVector::Member(const String& text) const {
  for (Integer k = 1; k <= Number(); ++k)
    if (Platform::SameText(Name[static_cast<std::size_t>(k)], text)) return true;
  return false;
}

// Compares each text with all those kept so far, so the time grows with the square of the distinct
// texts.
StringVector StringVector::Elements() const {
  StringVector out;
  for (Integer k = 1; k <= Number(); ++k) {
    const String& t = Name[static_cast<std::size_t>(k)];
    if (!out.Member(t)) out.Append(t);
  }
  return out;
}

Integer StringVector::NonEmptyCount() const {
  Integer n = 0;
  for (Integer k = 1; k <= Number(); ++k) n += Name[static_cast<std::size_t>(k)].empty() ? 0 : 1;
  return n;
}

void StringVector::Append(const String& text) {
  // A caller may have emptied Name; without element 0 the first text would land there, where the
  // loops never look.
  if (Name.empty()) Name.resize(1);
  Name.push_back(text);
}
