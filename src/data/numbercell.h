#pragma once
// The number test of a data cell and its value. A cell is a number when it is
// an optional sign ("+" or "-"), digits with at most one point among or
// around them (at least one digit in all), and optionally an exponent: "e" or
// "E", an optional sign and at least one digit ("1e12", "2.5E-3", "-4e+2").
// Nothing else is allowed, no blanks either; so a lone "-", "+" or "." is not
// a number (a numeric column holds it as a missing value), nor is "1.2.3".
// Its value is the text-to-number conversion of the cell
// (Platform::TextToNumber).

#include <cstdint>
#include <string_view>

#include "platform/types.h"

bool IsNumberCell(std::string_view cell);

// Platform::TextToNumber of a cell that passes IsNumberCell, without making a
// String of it.
Double NumberCellValue(std::string_view cell);

// IsNumberCell and NumberCellValue in one pass. key is a number that stands
// for the text exactly (two cells have the same key only when their texts are
// equal) when the cell is a sign, at most 15 digits and at most one point,
// without an exponent; otherwise 0.
bool ParseNumberCell(std::string_view cell, Double& value, std::uint64_t& key);

// A cell written with a decimal comma ("62,5", "-0,25", "1,5e3"): one comma
// and no point, and a number once the comma is a point. Then pointed holds
// that number's text and the result is true.
bool DecimalCommaNumber(std::string_view cell, String& pointed);
