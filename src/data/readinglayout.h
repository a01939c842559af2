#pragma once
// What the reader makes of a data text before and after it splits it: the
// line end, separator and decimal comma it reads with, and the names it
// gives the headings. Saving reads a file's own lines again by them, to
// write every field the user did not change with the bytes it was read with.

#include <string_view>
#include <vector>

#include "data/celltable.h"
#include "platform/types.h"

namespace DataFiles::Detail {

struct TextLayout {
  char Eol = '\n';
  // A tab, comma, space or semicolon; 0 when the lines are not split (one
  // column: the heading line holds no separator and the data lines commas).
  char Separator = ',';
  bool Semicolons = false;
  // Whether an unquoted field that is a number written with a decimal comma
  // is read as that number.
  bool DecimalComma = false;
};
TextLayout LayoutOf(std::string_view text);

// Turns data text's bytes into the UTF-8 text the reader splits: a UTF-8
// byte-order mark is dropped, UTF-16 (behind its mark) decoded, and text
// that is not UTF-8 (nor binary) read as Windows-1252. The form's Encoding
// and ByteOrderMark say which it was.
void SettleEncoding(String& text, TextForm& form);

// Makes every heading non-empty and unique (letter case ignored). Returns how
// many were renamed.
Integer MakeHeadingsUnique(std::vector<String>& headings);

}  // namespace DataFiles::Detail
