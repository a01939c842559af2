#pragma once
// The texts in which every window writes its numbers (estimates to a fixed
// number of significant figures, test statistics with two decimals, p-values
// with four), and small word helpers over space-separated text.
//
// Every number text of a value that is not a number is "*", of an infinity
// "Inf" or "-Inf".

#include "platform/types.h"

namespace StringRoutines {

// x to `figures` significant figures, trailing zeros written out, rounded as
// the decimal x stands for (190.55 with four figures is "190.6"). The
// decimal exponent is floor(ln|x| / ln 10) without correction, so 1000 with
// four figures is "1000.0"; a carry shows one figure more (9.99996 gives
// "10.000"). A rounded magnitude of 10^15 or more, or below 10^-5, is
// written with an exponent ("5.345e+307", "2.750e-320").
String SigFigs(Double x, Integer figures);
// As SigFigs, with "+" before a positive value; zero is "0".
String SigFigsPM(Double x, Integer figures);
// SigFigs / SigFigsPM with four figures: the standard text of an estimate.
String EasySigFigs(Double x);
String EasySigFigsPM(Double x);
// A later term of a fitted equation, " + 0.2230 name" or " - 0.2230 name":
// b to that many figures, its sign set apart and a space before the name, so
// that a name of several words, or one that starts with a digit or an "e",
// never reads as part of the number.
String EquationTerm(Double b, Integer figures, const String& name);
// x with two decimals: the text of a test statistic.
String TValue(Double x);
// An interval from the texts of its two ends, as every window writes one:
// "(0.596, 2.484)", a comma and a blank between the ends.
String IntervalText(const String& lower, const String& upper);
// x written with `pattern`, a pattern of fixed decimals chosen from the
// data's spread whose decimals may stop short of the `decimals` the spread
// asked for (Numerics::FormatString stops at five). A finite nonzero value
// that the pattern would show as zero while more decimals were asked for is
// written with those decimals instead, so a value far below the pattern's
// rounding keeps its figures (5e-12 asked for with 14 decimals is
// "5.00e-12", the figures those decimals show, not "0.00000"); a value the
// pattern shows with a figure of its own keeps the pattern's five decimals
// at most. A value of 10^15 or more takes an exponent with the figures down
// to the decimal place asked for, but no zeros past the figures a double
// holds of it (5.345224838248488e307 to the place 10^304 is "5.345e+307",
// 6e25 to the place 10^9 "6e+25").
String DecimalsKeepingFigures(Double x, const String& pattern, Integer decimals);
// The digits of a number text from its first nonzero digit on: how many
// significant figures the text shows ("0.00120" shows 3, "0.000" none).
Integer SignificantFiguresShown(const String& text);

// Fields are separated by every single space: two spaces in a row enclose an
// empty field. The empty text has no fields.
Integer Words(const String& s);
// Field i (from 1); "" beyond the last field.
String Word(const String& s, Integer i);
String LastWord(const String& s);
// True when s is written exactly as the standard number text of its value
// (letter case ignored).
Boolean NumberQ(const String& s);
// "BodyMass" becomes "body mass"; a text of capitals only ("BMI") is kept.
String PrettyWords(const String& s);
// Every run of spaces cut to one space; tabs and other characters untouched.
String RemoveDoubleSpaces(const String& s);

}  // namespace StringRoutines

namespace Numerics {

// p with four decimals, no floor.
String PValue(Double p);
// " < 0.0001" or " = " and the PValue text: for running text after a label.
String PValueEquals(Double p);
// "<0.0001" or the PValue text: for a table cell.
String PValueTable(Double p);
// The number pattern for n decimals: "-0" for n <= 0, "-0.0" to "-0.00000"
// for n from 1 to 5, and "-0.00000" above.
String FormatString(Integer n);

}  // namespace Numerics
