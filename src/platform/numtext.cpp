#include "platform/numtext.h"

#include <array>
#include <charconv>
#include <cmath>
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

// A double holds at most 17 significant decimal digits; the digits of its
// exact binary value past those say nothing about the number (6e25 is stored
// as 60000000000000001140850688). Fixed digits with more significant digits
// than that become the shortest digits that read back as the same double,
// padded with zeros to the same places.
String CapToDoubleDigits(const String& fixed, double magnitude, int k) {
  int significant = 0;
  bool started = false;
  for (char c : fixed) {
    if (c == '.') continue;
    started = started || c != '0';
    if (started) ++significant;
  }
  if (significant <= 17) return fixed;
  std::array<char, 64> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, std::chars_format::scientific);
  const String sci(buf.data(), res.ptr);
  const std::size_t e = sci.find('e');
  const int exponent = std::atoi(sci.c_str() + e + 1);
  String mantissa;
  for (std::size_t i = 0; i < e; ++i)
    if (sci[i] != '.') mantissa += sci[i];
  String out;
  for (int place = exponent > 0 ? exponent : 0; place >= -k; --place) {
    if (place == -1) out += '.';
    const int j = exponent - place;
    out += j >= 0 && j < static_cast<int>(mantissa.size()) ? mantissa[static_cast<std::size_t>(j)] : '0';
  }
  return out;
}

// The magnitude |x| (x finite) rounded to k decimals, as plain digits with a
// point when k > 0. Exact halves go away from zero.
String RoundedDigits(double magnitude, int k) {
  // A double m·2^e (m odd) has exactly max(0, -e) decimals, and when that count
  // is k + 1 its last digit is a 5: an exact tie at k decimals.
  if (magnitude != 0) {
    int exp2 = 0;
    double frac = std::frexp(magnitude, &exp2);  // magnitude = frac · 2^exp2
    // Express as integer mantissa · 2^e.
    double mant = std::ldexp(frac, 53);
    int e = exp2 - 53;
    auto m = static_cast<unsigned long long>(mant);
    while (m != 0 && (m & 1ULL) == 0) {
      m >>= 1;
      ++e;
    }
    if (-e == k + 1) magnitude = std::nextafter(magnitude, HUGE_VAL);
  }
  std::vector<char> buf(static_cast<std::size_t>(330 + k + 2));
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude,
                           std::chars_format::fixed, k);
  return CapToDoubleDigits(String(buf.data(), res.ptr), magnitude, k);
}

bool AllZeroDigits(const String& digits) {
  for (char c : digits)
    if (c != '0' && c != '.') return false;
  return true;
}

String WriteSection(const Section& sec, double x, bool negative, const String& digits) {
  String out = sec.prefix;
  if (sec.sign == '-' && negative) out += '-';
  if (sec.sign == '+') out += negative ? '-' : '+';
  std::size_t point = digits.find('.');
  String intPart = digits.substr(0, point);
  String fracPart = point == String::npos ? String() : digits.substr(point + 1);
  if (!(intPart == "0" && !sec.intZero)) out += intPart;
  // Optional decimals ("#") drop their trailing zeros.
  while (static_cast<int>(fracPart.size()) > sec.requiredDecimals && !fracPart.empty() &&
         fracPart.back() == '0')
    fracPart.pop_back();
  if (!fracPart.empty()) {
    out += '.';
    out += fracPart;
  } else if (sec.point && sec.requiredDecimals > 0) {
    out += '.';
  }
  (void)x;
  out += sec.suffix;
  return out;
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
  double magnitude = std::fabs(x);
  Section sec = ParseSection(parts[0], false);
  bool literalSigns = false;
  if (negative && parts.size() >= 2) {
    sec = ParseSection(parts[1], true);
    literalSigns = true;
  }
  String digits = RoundedDigits(magnitude, sec.decimals);
  if (AllZeroDigits(digits)) {
    // Rounds to zero: the zero section where there is one, and never a minus.
    negative = false;
    if (parts.size() >= 3) {
      Section zero = ParseSection(parts[2], true);
      return WriteSection(zero, 0, false, RoundedDigits(0, zero.decimals));
    }
    if (literalSigns) {
      sec = ParseSection(parts[0], false);
      digits = RoundedDigits(0, sec.decimals);
    }
  }
  return WriteSection(sec, x, negative && !literalSigns, digits);
}

String NumberText(Double x) {
  if (std::isnan(x)) return "*";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  if (x == 0) return "0";
  std::array<char, 64> buf{};
  if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, 0);
    return String(buf.data(), res.ptr);
  }
  // Seven significant digits: d.dddddde±XX, then laid out.
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, 6);
  String sci(buf.data(), res.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  std::size_t epos = sci.find('e');
  int exponent = std::atoi(sci.c_str() + epos + 1);
  String mantissa;
  for (std::size_t i = 0; i < epos; ++i)
    if (sci[i] != '.') mantissa += sci[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  String out = negative ? "-" : "";
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += mantissa;
    } else {
      auto intDigits = static_cast<std::size_t>(exponent + 1);
      if (mantissa.size() <= intDigits) {
        out += mantissa;
        out.append(intDigits - mantissa.size(), '0');
      } else {
        out += mantissa.substr(0, intDigits);
        out += '.';
        out += mantissa.substr(intDigits);
      }
    }
    return out;
  }
  out += mantissa.substr(0, 1);
  if (mantissa.size() > 1) {
    out += '.';
    out += mantissa.substr(1);
  }
  char ebuf[16];
  int absExp = exponent < 0 ? -exponent : exponent;
  std::snprintf(ebuf, sizeof ebuf, "e%c%02d", exponent < 0 ? '-' : '+', absExp);
  out += ebuf;
  return out;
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
    value = (!found || position + exponent10 < 0) ? 0.0 : HUGE_VAL;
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

TypedNumber ReadTypedNumber(const String& text, Double empty) {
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
  const Double value = ScanNumber(trimmed, 0, end);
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
