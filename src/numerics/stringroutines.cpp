#include "numerics/stringroutines.h"

#include <algorithm>
#include <cmath>

#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace StringRoutines {
namespace {

// Every double has at most 1074 decimals, so decimals beyond this many could
// only ever be zeros; the cap keeps an absurd figure count from building a
// text of millions of characters.
constexpr Integer kMaxDecimals = 1100;

String Significant(Double x, Integer figures, char sign) {
  if (!std::isfinite(x)) return Platform::FormatNumber(x, "-0");
  if (x == 0) return "0";
  figures = std::clamp<Integer>(figures, -400, kMaxDecimals);
  // The quotient of the two logarithms is deliberately not corrected: exact
  // powers of ten such as 1000 come out one decade low and show one more
  // decimal, as the program has always written them.
  Integer e = Platform::FloorToInteger(std::log(std::fabs(x)) / std::log(10.0));
  // x is rounded at its last significant figure as the decimal it stands
  // for, not through a quotient by a power of ten, which would round the
  // binary value (190.55 would give 190.5).
  return Platform::FormatSignificant(x, e - figures + 1, figures, sign);
}

}  // namespace

String SigFigs(Double x, Integer figures) { return Significant(x, figures, '-'); }

String SigFigsPM(Double x, Integer figures) { return Significant(x, figures, '+'); }

String EasySigFigs(Double x) { return SigFigs(x, 4); }

String EasySigFigsPM(Double x) { return SigFigsPM(x, 4); }

String EquationTerm(Double b, Integer figures, const String& name) {
  String text = SigFigsPM(b, figures);
  char sign = '+';
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0];
    text.erase(0, 1);
  }
  return String(" ") + sign + " " + text + " " + name;
}

String TValue(Double x) { return Platform::FormatNumber(x, "-0.00"); }

String IntervalText(const String& lower, const String& upper) { return "(" + lower + ", " + upper + ")"; }

Integer SignificantFiguresShown(const String& text) {
  Integer figures = 0;
  bool started = false;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    started = started || c != '0';
    if (started) ++figures;
  }
  return figures;
}

namespace {

Integer PatternDecimals(const String& pattern) {
  const std::size_t point = pattern.find('.');
  if (point == String::npos) return 0;
  Integer n = 0;
  for (std::size_t i = point + 1; i < pattern.size() && (pattern[i] == '0' || pattern[i] == '#'); ++i) ++n;
  return n;
}

}  // namespace

String DecimalsKeepingFigures(Double x, const String& pattern, Integer decimals) {
  String text = Platform::FormatNumber(x, pattern);
  const Platform::HeldDigits held = Platform::DigitsHeld(x);
  if (held.Exponent >= 15) {
    // So large a value takes an exponent: the figures down to the decimal
    // place asked for, but no zeros past those a double holds of it.
    const Integer figures = std::clamp<Integer>(std::min(held.Exponent + decimals + 1, held.Figures), 1, 17);
    return Platform::FormatSignificant(x, held.Exponent - figures + 1, figures, '-');
  }
  if (!std::isfinite(x) || x == 0 || decimals <= PatternDecimals(pattern) || SignificantFiguresShown(text) >= 1)
    return text;
  const Integer wanted = std::min(decimals, kMaxDecimals);
  return Platform::FormatNumber(x, "-0." + String(static_cast<std::size_t>(wanted), '0'));
}

Integer Words(const String& s) { return Platform::FieldCount(s, " "); }

String Word(const String& s, Integer i) { return Platform::FieldAt(s, " ", i); }

String LastWord(const String& s) { return Word(s, Words(s)); }

Boolean NumberQ(const String& s) {
  return Platform::SameText(Platform::NumberText(Platform::TextToNumber(s)), s);
}

String PrettyWords(const String& s) {
  auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (s.empty() || std::all_of(s.begin(), s.end(), isCapital)) return s;
  // Bytes of a multi-byte UTF-8 character are never in A to Z, so working on
  // bytes copies every character outside A to Z unchanged.
  String out;
  out.reserve(s.size() + s.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (isCapital(c)) {
      if (i > 0 && s[i - 1] != ' ') out += ' ';
      out += static_cast<char>(c + 32);
    } else {
      out += c;
    }
  }
  return out;
}

String RemoveDoubleSpaces(const String& s) {
  String out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

}  // namespace StringRoutines

namespace Numerics {

String PValue(Double p) { return Platform::FormatNumber(p, "-0.0000"); }

String PValueEquals(Double p) {
  if (p < 0.0001) return " < 0.0001";
  return " = " + PValue(p);
}

String PValueTable(Double p) {
  if (p < 0.0001) return "<0.0001";
  return PValue(p);
}

String FormatString(Integer n) {
  if (n <= 0) return "-0";
  return "-0." + String(static_cast<std::size_t>(std::min<Integer>(n, 5)), '0');
}

}  // namespace Numerics
