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
//    grouping, and an exponent only far from 1 (below). "#" there (or no integer part, as in ".000")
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
// Rounding is of the decimal a value stands for, as a person rounds it by
// hand: the double is first read as its nearest decimal of 15 significant
// figures, so a value within a few units of its last binary place of a
// half-way point is that half (2.675, stored as 2.67499..., gives 2.68; a sum
// that lands on 190.54999999999995 gives 190.6 at one decimal), and halves
// go away from zero; a value just off a half rounds as it lies (2.67499999
// gives 2.67). From 15 shown figures on the exact binary value is rounded,
// and past the 17th, which a double does not hold, the shortest digits that
// read back as the value are followed by zeros. A negative value that rounds
// to zero is written without its minus.
// A rounded magnitude of 10^15 or more is written with an exponent and the
// figures of it a double holds, trailing zeros cut ("1e+20", "-6e+25",
// "1.2345678901234568e+17"), and a nonzero one below 10^-5 with an exponent
// and the figures the pattern shows ("0.00000000" for 0.0000012 is
// "1.20e-06"): no text runs to hundreds of digits.
String FormatNumber(Double x, const String& pattern);

// x rounded at the decimal place 10^place (place -2: hundredths, 2: hundreds),
// as FormatNumber rounds, and written in plain digits: -place decimals when
// place < 0, trailing zeros included, and zeros below 10^place otherwise
// (123456 at place 2 is "123500"). When that rounded magnitude is 10^15 or
// more, or below 10^-5 and not zero, x is written instead to `figures`
// significant figures (1 to 17) with an exponent, trailing zeros included
// ("5.345e+307", "2.750e-320"). `sign` is a pattern's: '-' writes a minus
// before a negative value, '+' also a "+" before any other; a value that
// rounds to zero has no minus.
String FormatSignificant(Double x, Integer place, Integer figures, char sign);

// The significant figures of the shortest decimal that reads back as x (1 to
// 17; 6e25 holds 1, 0.1 + 0.2 holds 17), and the decimal exponent of its
// first figure (2 for 190.55). 0 and 0 for zero, an infinity or not a number.
struct HeldDigits {
  Integer Figures = 0;
  Integer Exponent = 0;
};
HeldDigits DigitsHeld(Double x);

// The standard number text: whole numbers below 10^15 in magnitude as plain
// digits ("17", "-3"); other values with at most 7 significant digits, trailing
// zeros cut, rounded as FormatNumber rounds, in plain decimal notation from
// 10^-5 up to 10^15 and with an exponent ("1.5e-07", "1.234568e+20") outside
// that range.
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
// With DecimalComma::Taken a comma where a point would make the text a
// number is a decimal comma ("0,3" is 0.3, "-1,5e3" is -1500) when it can
// be nothing else: one comma, no point, and not one to three digits (the
// first not 0) before it and three after, as between thousands ("1,500"),
// which is said not to be a number with what to type instead.
enum class DecimalComma { NotANumber, Taken };
TypedNumber ReadTypedNumber(const String& text, Double empty = 0, DecimalComma comma = DecimalComma::NotANumber);

}  // namespace Platform
