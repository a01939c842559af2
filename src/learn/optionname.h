#pragma once
// The text of an option, for the options read from their menu texts or tab
// captions by Numerics::OptionFromText: the same table of texts and options
// read the other way, so that a window shows the text its control showed.

#include <cstddef>
#include <utility>

#include "platform/types.h"

namespace Learn {

// The text paired with option in options; empty for an option the table
// does not hold.
template <typename Option, std::size_t N>
String OptionName(Option option, const std::pair<const char*, Option> (&options)[N]) {
  for (const auto& [text, o] : options)
    if (o == option) return text;
  return "";
}

}  // namespace Learn
