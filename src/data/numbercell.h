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

// What the number cells of a column share, gathered cell by cell from their
// keys (see ParseNumberCell): whether the whole part of each is written
// plainly (a digit before any point and no zero before the first digit
// that counts, no "+", no decimal point without decimals, not "-0"); which
// numbers of decimals they have, and whether any ends in a zero decimal;
// the smallest and largest value. When the whole parts are plain and the
// cells have one number of decimals, or none ends in a zero decimal, two
// different texts are two different whole numbers once each value is
// multiplied by 10^Decimals (see Scaled).
struct NumberShape {
  bool PlainWhole = true;  // of every cell added so far
  bool Any = false;        // a cell was added
  bool ZeroEnding = false;
  unsigned DecimalCounts = 0;  // bit d: a cell has d decimals
  int Decimals = 0;            // the most
  Double Least = 0, Most = 0;
  // One more number cell: its key (0 leaves the whole part not plain) and value.
  void Add(std::uint64_t key, Double value);
  // The shape of two groups of cells together.
  void Join(const NumberShape& other);
  // Whether different texts are different whole numbers (see above).
  bool TellsTextsApart() const;
  // The whole number a cell's key stands for at decimals places (the value
  // times 10^decimals, exactly), for decimals at least the key's own; false
  // when the whole part is not plain or the number too large to be exact.
  static bool Scaled(std::uint64_t key, int decimals, std::int64_t& scaled);
};

// A cell written with a decimal comma ("62,5", "-0,25", "1,5e3"): one comma
// and no point, and a number once the comma is a point. Then pointed holds
// that number's text and the result is true.
bool DecimalCommaNumber(std::string_view cell, String& pointed);
