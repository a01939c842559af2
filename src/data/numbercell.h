#pragma once
// The number test of a data cell and its value. A cell is a number when its
// first character is a digit, "+", "-" or "." and every further character is
// a digit or "." (no exponent, no blanks); its value is the text-to-number
// conversion of the cell (Platform::TextToNumber), so "1.2.3" is 1.2 and a
// lone "-" is 0.

#include <cstdint>
#include <string_view>

#include "platform/types.h"

bool IsNumberCell(std::string_view cell);

// Platform::TextToNumber of a cell that passes IsNumberCell, without making a
// String of it.
Double NumberCellValue(std::string_view cell);

// IsNumberCell and NumberCellValue in one pass. key is a number that stands
// for the text exactly (two cells have the same key only when their texts are
// equal) when the cell is a sign, at most 15 digits and at most one point;
// otherwise 0.
bool ParseNumberCell(std::string_view cell, Double& value, std::uint64_t& key);
