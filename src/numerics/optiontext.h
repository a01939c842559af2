#pragma once
// The option a menu's text names, for the numerics functions that take their
// choices as enums: one reading of every menu's texts, and a text that names
// no option refused rather than read as some option. The same table read the
// other way gives an option's text, so that a window shows the text its
// control showed.

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/text.h"
#include "platform/types.h"

namespace Numerics {

// The option of `options` (texts paired with options) that text names,
// letters compared without regard to case; a text that names none is
// refused with std::invalid_argument.
template <typename Option, std::size_t N>
Option OptionFromText(const String& text, const std::pair<const char*, Option> (&options)[N], const char* what) {
  for (const auto& [name, option] : options)
    if (Platform::SameText(text, name)) return option;
  throw std::invalid_argument(String("\"") + text + "\" names no " + what);
}

// The text paired with option in options; empty for an option the table
// does not hold.
template <typename Option, std::size_t N>
String OptionName(Option option, const std::pair<const char*, Option> (&options)[N]) {
  for (const auto& [text, o] : options)
    if (o == option) return text;
  return "";
}

}  // namespace Numerics
