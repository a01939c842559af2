#pragma once
// The number texts every window uses: a Double written with a pattern, the
// standard number text, and the text-to-number conversion. None of them
// follows a locale: the decimal point is always ".".
//
// A value that is not a number is written "*", infinities "Inf" and "-Inf",
// by every function here.

#include "platform/types.h"

namespace Platform {

// Writes x with a pattern.
//  - "0" in the integer part: the integer part in full, at least one digit, no
//    grouping, never an exponent. "#" there (or no integer part, as in ".000")
//    writes nothing for an integer part of 0.
//  - "." and k characters "0" or "#": the value rounded to k decimals; each "0"
//    always written, trailing "#" digits dropped when they are zero.
//  - A leading "-" writes a minus only before a negative value; "+" writes "+"
//    before a positive value or zero and "-" before a negative one; a pattern
//    with neither writes the magnitude.
//  - Up to three sections separated by ";": positive, negative, zero. In the
//    second and third the signs are plain characters and the magnitude is
//    written; every other character of a section (the blank after a ";") is
//    written as it stands.
// Rounding is of the exact decimal value of the double (2.675 is stored as
// 2.67499... and gives 2.67), exact halves away from zero; a negative value
// that rounds to zero is written without its minus. No text shows more
// significant digits than a double holds: past the 17th, the shortest digits
// that read back as the value, then zeros (6e25 with "0" is
// "60000000000000000000000000").
String FormatNumber(Double x, const String& pattern);

// The standard number text: whole numbers below 10^15 in magnitude as plain
// digits ("17", "-3"); other values with at most 7 significant digits, trailing
// zeros cut, in plain decimal notation from 10^-5 up to 10^15 and with an
// exponent ("1.5e-07", "1.234568e+20") outside that range.
String NumberText(Double x);

// The number at the start of a text: optional blanks, an optional sign,
// digits with an optional "." and digits, and an optional exponent ("e" or "E",
// an optional sign and at least one digit). The rest of the text is ignored;
// a text that does not begin with a number gives 0.
Double TextToNumber(const String& text);

// A number typed into a field, which the window computes with only when the
// whole text is a number: blanks around it aside, an optional sign, digits
// with at most one "." (at least one digit) and an optional exponent. A text
// that only begins with a number ("0.25x", "1,5") is not one. An empty or
// blank text stands for `empty`.
struct TypedNumber {
  Double Value = 0;  // Inf or -Inf with the message for a number too large
  String Message;    // empty for a number; else what the window says instead
                     // ("\"abc\" is not a number.", "\"1e999\" is too large a number.")
  bool IsNumber() const { return Message.empty(); }
};
TypedNumber ReadTypedNumber(const String& text, Double empty = 0);

}  // namespace Platform
