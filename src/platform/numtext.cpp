#include "platform/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace Platform {
namespace {

struct Section {
  String prefix;       // literal characters before the number
  char sign = 0;       // '+', '-' or 0
  bool intZero = false;  // the integer part has a "0": always a digit
  int decimals = 0;      // characters after "."
  int requiredDecimals = 0;  // leading "0" characters after "." (the rest are "#")
  bool point = false;
  String suffix;       // literal characters after the number
};

Section ParseSection(std::string_view s, bool signsAreLiteral) {
  Section sec;
  std::size_t i = 0;
  auto isNumberChar = [](char c) { return c == '0' || c == '#' || c == '.'; };
  while (i < s.size() && !isNumberChar(s[i])) {
    if (!signsAreLiteral && (s[i] == '+' || s[i] == '-') && sec.sign == 0 &&
        i + 1 <= s.size()) {
      sec.sign = s[i];
    } else {
      sec.prefix += s[i];
    }
    ++i;
  }
  while (i < s.size() && (s[i] == '0' || s[i] == '#')) {
    if (s[i] == '0') sec.intZero = true;
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    sec.point = true;
    ++i;
    bool optional = false;
    while (i < s.size() && (s[i] == '0' || s[i] == '#')) {
      if (s[i] == '#') optional = true;
      if (!optional) ++sec.requiredDecimals;
      ++sec.decimals;
      ++i;
    }
  }
  sec.suffix = String(s.substr(i));
  return sec;
}

// A finite magnitude rounded at the decimal place 10^Place: its digits from
// the one at 10^Exponent down to the one at 10^Place. Empty digits: it
// rounds to zero.
struct Rounded {
  String Digits;
  int Exponent = 0;
  bool Zero() const { return Digits.empty(); }
};

// The significant digits of m (finite, above 0) written with `precision`
// digits after the first, and the decimal exponent of the first.
String ScientificDigits(double m, int precision, int& exponent) {
  std::vector<char> buf(static_cast<std::size_t>(std::max(precision, 0)) + 32);
  const auto res = precision < 0 ? std::to_chars(buf.data(), buf.data() + buf.size(), m, std::chars_format::scientific)
                                 : std::to_chars(buf.data(), buf.data() + buf.size(), m,
                                                 std::chars_format::scientific, precision);
  const String sci(buf.data(), res.ptr);
  const std::size_t e = sci.find('e');
  exponent = std::atoi(sci.c_str() + e + 1);
  String digits;
  for (std::size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  return digits;
}

// A person reads a computed double as the decimal of 15 significant figures
// it lies nearest to: 190.55 formed as a sum lands a few units of its last
// binary place below the half (190.54999999999995) and still stands for
// 190.55. Below 15 figures shown, the digits are rounded from those 15; from
// 15 to 17 from the exact binary value; past the 17th, which a double does
// not hold, they are the shortest digits that read back as the value, then
// zeros (6e25 is stored as 60000000000000001140850688). Halves go away from
// zero.
constexpr int kReadFigures = 15;
constexpr int kDoubleFigures = 17;

Rounded RoundAt(double m, int place) {
  Rounded r;
  if (m == 0) return r;
  int exponent = 0;
  String digits = ScientificDigits(m, kReadFigures - 1, exponent);
  long keep = static_cast<long>(exponent) - place + 1;
  if (keep > kDoubleFigures) {
    digits = ScientificDigits(m, -1, exponent);
    r.Exponent = exponent;
    r.Digits = digits;
    r.Digits.append(static_cast<std::size_t>(static_cast<long>(exponent) - place + 1) - digits.size(), '0');
    return r;
  }
  // 767 significant digits hold the exact decimal value of every double.
  if (keep >= kReadFigures) {
    digits = ScientificDigits(m, 770, exponent);
    keep = static_cast<long>(exponent) - place + 1;
  }
  if (keep < 0 || (keep == 0 && digits[0] < '5')) return r;
  if (keep == 0) {
    r.Exponent = place;
    r.Digits = "1";
    return r;
  }
  const bool up = static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  r.Exponent = exponent;
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0) {
      ++digits[i - 1];
    } else {
      digits.insert(digits.begin(), '1');
      ++r.Exponent;
    }
  }
  r.Digits = digits;
  return r;
}

// The decimal exponent of m (finite, above 0) as a person reads it.
int ReadExponent(double m) {
  int exponent = 0;
  ScientificDigits(m, kReadFigures - 1, exponent);
  return exponent;
}

// Shown magnitudes from 10^-5 up to 10^15 are written in plain digits, all
// others with an exponent, so that no text runs to hundreds of characters.
bool TakesExponent(const Rounded& r) { return !r.Zero() && (r.Exponent >= 15 || r.Exponent < -5); }

// Plain digits of r down to the place 10^place, with -place decimals when
// place < 0.
String PlainText(const Rounded& r, int place) {
  String out;
  const int top = r.Zero() || r.Exponent < 0 ? 0 : r.Exponent;
  for (int at = top; at >= std::min(place, 0); --at) {
    if (at == -1) out += '.';
    const long j = static_cast<long>(r.Exponent) - at;
    out += !r.Zero() && j >= 0 && j < static_cast<long>(r.Digits.size()) ? r.Digits[static_cast<std::size_t>(j)] : '0';
  }
  return out;
}

// "d.ddde+XX": the first `figures` digits of r (at least one) and its
// exponent with a sign and at least two digits.
String ExponentText(const Rounded& r, std::size_t figures) {
  String out(1, r.Digits[0]);
  figures = std::max<std::size_t>(figures, 1);
  if (figures > 1) {
    out += '.';
    for (std::size_t i = 1; i < figures; ++i) out += i < r.Digits.size() ? r.Digits[i] : '0';
  }
  std::array<char, 16> e{};
  const int absExp = r.Exponent < 0 ? -r.Exponent : r.Exponent;
  std::snprintf(e.data(), e.size(), "e%c%02d", r.Exponent < 0 ? '-' : '+', absExp);
  return out + e.data();
}

// The standard number text's seven significant figures, trailing zeros cut,
// in plain digits or with an exponent.
String SevenFigures(double m) {
  Rounded r = RoundAt(m, ReadExponent(m) - 6);
  while (r.Digits.size() > 1 && r.Digits.back() == '0') r.Digits.pop_back();
  if (TakesExponent(r)) return ExponentText(r, r.Digits.size());
  return PlainText(r, std::min(0, r.Exponent - static_cast<int>(r.Digits.size()) + 1));
}

// The magnitude of a value rounded at a section's decimals, as the section
// writes it; `zero` tells that it rounds to zero.
String SectionDigits(const Section& sec, double magnitude, bool& zero) {
  const Rounded r = RoundAt(magnitude, -sec.decimals);
  zero = r.Zero();
  if (TakesExponent(r)) {
    // A large value keeps every figure a double holds of it, without the
    // zeros that only stand for places; a small one the figures its
    // decimals show, without optional trailing zeros.
    std::size_t figures = r.Digits.size();
    const std::size_t optional = r.Exponent >= 15 ? figures : static_cast<std::size_t>(sec.decimals - sec.requiredDecimals);
    while (figures > 1 && figures + optional > r.Digits.size() && r.Digits[figures - 1] == '0') --figures;
    return ExponentText(r, figures);
  }
  String digits = PlainText(r, -sec.decimals);
  const std::size_t point = digits.find('.');
  String intPart = digits.substr(0, point);
  String fracPart = point == String::npos ? String() : digits.substr(point + 1);
  String out;
  if (!(intPart == "0" && !sec.intZero)) out += intPart;
  // Optional decimals ("#") drop their trailing zeros.
  while (static_cast<int>(fracPart.size()) > sec.requiredDecimals && !fracPart.empty() && fracPart.back() == '0')
    fracPart.pop_back();
  if (!fracPart.empty()) {
    out += '.';
    out += fracPart;
  } else if (sec.point && sec.requiredDecimals > 0) {
    out += '.';
  }
  return out;
}

String WriteSection(const Section& sec, bool negative, const String& digits) {
  String out = sec.prefix;
  if (sec.sign == '-' && negative) out += '-';
  if (sec.sign == '+') out += negative ? '-' : '+';
  return out + digits + sec.suffix;
}

}  // namespace

String FormatNumber(Double x, const String& pattern) {
  if (std::isnan(x)) return "*";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";

  std::vector<std::string_view> parts;
  std::string_view rest(pattern);
  for (;;) {
    std::size_t semi = rest.find(';');
    parts.push_back(rest.substr(0, semi));
    if (semi == std::string_view::npos || parts.size() == 3) break;
    rest = rest.substr(semi + 1);
  }

  bool negative = std::signbit(x) && x != 0;
  const double magnitude = std::fabs(x);
  Section sec = ParseSection(parts[0], false);
  bool literalSigns = false;
  if (negative && parts.size() >= 2) {
    sec = ParseSection(parts[1], true);
    literalSigns = true;
  }
  bool zero = false;
  String digits = SectionDigits(sec, magnitude, zero);
  if (zero) {
    // Rounds to zero: the zero section where there is one, and never a minus.
    negative = false;
    if (parts.size() >= 3) {
      const Section zeroSection = ParseSection(parts[2], true);
      return WriteSection(zeroSection, false, SectionDigits(zeroSection, 0, zero));
    }
    if (literalSigns) {
      sec = ParseSection(parts[0], false);
      digits = SectionDigits(sec, 0, zero);
    }
  }
  return WriteSection(sec, negative && !literalSigns, digits);
}

String FormatSignificant(Double x, Integer place, Integer figures, char sign) {
  if (std::isnan(x)) return "*";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  // Far below the smallest double or above the largest every digit is zero.
  const int at = static_cast<int>(std::clamp<Integer>(place, -1200, 400));
  const double magnitude = std::fabs(x);
  const Rounded r = RoundAt(magnitude, at);
  const bool negative = std::signbit(x) && !r.Zero();
  String out;
  if (sign == '-' && negative) out += '-';
  if (sign == '+') out += negative ? '-' : '+';
  if (!TakesExponent(r)) return out + PlainText(r, at);
  const auto shown = static_cast<int>(std::clamp<Integer>(figures, 1, kDoubleFigures));
  return out + ExponentText(RoundAt(magnitude, ReadExponent(magnitude) - shown + 1), static_cast<std::size_t>(shown));
}

HeldDigits DigitsHeld(Double x) {
  HeldDigits held;
  if (!std::isfinite(x) || x == 0) return held;
  int exponent = 0;
  held.Figures = static_cast<Integer>(ScientificDigits(std::fabs(x), -1, exponent).size());
  held.Exponent = exponent;
  return held;
}

String NumberText(Double x) {
  if (std::isnan(x)) return "*";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  if (x == 0) return "0";
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    std::array<char, 64> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, 0);
    return String(buf.data(), res.ptr);
  }
  return (x < 0 ? "-" : "") + SevenFigures(std::fabs(x));
}

namespace {

// The number that starts at text[i] (no blanks skipped): an optional sign,
// digits with an optional "." and digits (at least one digit in all), and an
// optional exponent. Its value, and in `end` the position after it; end is
// i when no number starts there.
Double ScanNumber(const String& text, std::size_t i, std::size_t& end) {
  const std::size_t n = text.size();
  const std::size_t start = i;
  end = start;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digitsStart = i;
  while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
  std::size_t intDigits = i - digitsStart;
  std::size_t fracDigits = 0;
  if (i < n && text[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
    fracDigits = j - i - 1;
    if (intDigits + fracDigits > 0) i = j;
  }
  if (intDigits + fracDigits == 0) return 0;
  end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t expStart = j;
    while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > expStart) end = j;
  }
  // from_chars takes no leading "+" and no locale.
  std::size_t parseStart = start;
  bool negative = false;
  if (text[parseStart] == '+' || text[parseStart] == '-') {
    negative = text[parseStart] == '-';
    ++parseStart;
  }
  double value = 0;
  auto res = std::from_chars(text.data() + parseStart, text.data() + end, value);
  if (res.ec == std::errc::result_out_of_range) {
    // Out of range: an infinity when the number is too large, zero when it is
    // too small. Which it is follows from the decimal exponent of the first
    // significant digit.
    long exponent10 = 0;
    std::size_t e = text.find_first_of("eE", parseStart);
    if (e != String::npos && e < end) exponent10 = std::strtol(text.c_str() + e + 1, nullptr, 10);
    std::size_t digitsEnd = (e != String::npos && e < end) ? e : end;
    long position = 0;  // decimal exponent of the leading significant digit
    bool found = false;
    std::size_t point = text.find('.', parseStart);
    if (point == String::npos || point > digitsEnd) point = digitsEnd;
    for (std::size_t k = parseStart; k < digitsEnd; ++k) {
      if (text[k] == '.' || text[k] == '0') continue;
      position = k < point ? static_cast<long>(point - k) - 1 : -static_cast<long>(k - point);
      found = true;
      break;
    }
    // The exponent may be as large as a long holds: it is compared, never
    // added to, and position is no larger than the text is long.
    value = (!found || exponent10 < -position) ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Double TextToNumber(const String& text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::size_t end = i;
  return ScanNumber(text, i, end);
}

TypedNumber ReadTypedNumber(const String& text, Double empty, DecimalComma comma) {
  TypedNumber t;
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  if (first == last) {
    t.Value = empty;
    return t;
  }
  const String trimmed = text.substr(first, last - first);
  std::size_t end = 0;
  Double value = ScanNumber(trimmed, 0, end);
  const std::size_t at = trimmed.find(',');
  if (end != trimmed.size() && comma == DecimalComma::Taken && at != String::npos &&
      trimmed.find(',', at + 1) == String::npos && trimmed.find('.') == String::npos) {
    String pointed = trimmed;
    pointed[at] = '.';
    std::size_t pointedEnd = 0;
    const Double pointedValue = ScanNumber(pointed, 0, pointedEnd);
    if (pointedEnd == pointed.size()) {
      const std::size_t digits = at - (trimmed[0] == '+' || trimmed[0] == '-' ? 1 : 0);
      const bool thousands = digits >= 1 && digits <= 3 && trimmed[at - digits] != '0' && trimmed.size() == at + 4 &&
                             std::all_of(trimmed.begin() + static_cast<std::ptrdiff_t>(at + 1), trimmed.end(),
                                         [](char c) { return c >= '0' && c <= '9'; });
      if (thousands) {
        String whole = trimmed;
        whole.erase(at, 1);
        t.Message = "\"" + trimmed + "\" is not a number: use a point for a decimal (" + pointed +
                    ") and no comma between thousands (" + whole + ").";
        return t;
      }
      value = pointedValue;
      end = trimmed.size();
    }
  }
  if (end != trimmed.size()) {
    t.Message = "\"" + trimmed + "\" is not a number.";
  } else if (!std::isfinite(value)) {
    t.Value = value;
    t.Message = "\"" + trimmed + "\" is too large a number.";
  } else {
    t.Value = value;
  }
  return t;
}

}  // namespace Platform
