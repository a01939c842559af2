#pragma once
// The number test of a data cell and its value. A cell is a number when its
// first character is a digit, "+", "-" or "." and every further character is
// a digit or "." (no exponent, no blanks); its value is the text-to-number
// conversion of the cell (Platform::TextToNumber), so "1.2.3" is 1.2 and a
// lone "-" is 0.

#include <string_view>

#include "platform/types.h"

bool IsNumberCell(std::string_view cell);

// Platform::TextToNumber of a cell that passes IsNumberCell, without making a
// String of it.
Double NumberCellValue(std::string_view cell);
