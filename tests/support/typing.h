#pragma once
// Typing over what a field holds, as a user does: one backspace for each
// character, then the new text, key by key (each key raises its own text
// change, as it does on the screen).

#include "support/driver.h"

namespace TestDriver {

inline void TypeOver(Platform::TopWindow& window, const String& fieldName, const String& text) {
  const auto* field = dynamic_cast<const Platform::EntryField*>(window.FindControl(fieldName));
  if (!field) throw std::runtime_error("no text field named " + fieldName);
  String keys;
  for (unsigned char c : field->Text())
    if ((c & 0xC0) != 0x80) keys += '\b';  // one key per character, not per byte
  TypeInto(window, fieldName, keys + text);
}

}  // namespace TestDriver
