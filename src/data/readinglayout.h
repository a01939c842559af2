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
// The layout of a text, from its line end, whether semicolons separate its
// fields, and (when they do not) the separators DetectSeparator and (unless
// that is a tab) HeadingSeparator find in it.
TextLayout LayoutFrom(char eol, bool semicolons, char detected, char heading);

// Whether semicolons separate a text's fields, found a line and a piece at a
// time. First the text is split at semicolons (with the line end eol): each
// field is given, then each line's end, which is false once the text
// surely is not; BeginLine starts a line again, its fields to be given once
// more. Then, if Widths, every piece of the text in order is looked at
// again, false once it surely is not, and at the end Result tells.
class SemicolonReading {
 public:
  explicit SemicolonReading(char eol) : eol_(eol) {}
  void BeginLine() {
    fields_ = 0;
    if (width_ < 0) tab_ = false;
  }
  void Field(std::string_view f, bool quoted);
  bool LineEnd();
  bool Widths() const { return same_ && width_ >= 2; }
  bool Look(std::string_view piece);
  bool Result() const;

 private:
  char eol_;
  Integer width_ = -1, fields_ = 0, outside_ = 0;
  bool tab_ = false, same_ = true, quoted_ = false, blank_ = true;
};

// Turns data text's bytes into the UTF-8 text the reader splits: a UTF-8
// byte-order mark is dropped, UTF-16 (behind its mark) decoded, and text
// that is not UTF-8 (nor binary) read as Windows-1252. The form's Encoding
// and ByteOrderMark say which it was.
void SettleEncoding(String& text, TextForm& form);

// Makes every heading non-empty and unique (letter case ignored). Returns how
// many were renamed.
Integer MakeHeadingsUnique(std::vector<String>& headings);

}  // namespace DataFiles::Detail
