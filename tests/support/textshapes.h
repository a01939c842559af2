// Readers of the shapes that tests expect of a text (a number written to so
// many places, a page size in a file), written out by hand: a regular
// expression's templates cost more to compile than the tests that use them.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace TextShapes {

// How many decimal digits stand in `s` from `at` on.
inline std::size_t DigitsFrom(std::string_view s, std::size_t at) {
  std::size_t n = 0;
  while (at + n < s.size() && std::isdigit(static_cast<unsigned char>(s[at + n]))) ++n;
  return n;
}

// An optional minus, at least one digit, a point and exactly `places` digits.
inline bool IsFixedDecimal(std::string_view s, std::size_t places) {
  std::size_t at = !s.empty() && s[0] == '-' ? 1 : 0;
  const std::size_t whole = DigitsFrom(s, at);
  if (whole == 0) return false;
  at += whole;
  if (at >= s.size() || s[at] != '.') return false;
  return DigitsFrom(s, at + 1) == places && at + 1 + places == s.size();
}

// "0", or "0." and at least `places` digits.
inline bool IsZeroOrFraction(std::string_view s, std::size_t places) {
  if (s == "0") return true;
  if (s.size() < 2 || s.substr(0, 2) != "0.") return false;
  const std::size_t n = DigitsFrom(s, 2);
  return n >= places && 2 + n == s.size();
}

// The first place where `opening`, two numbers of digits and points with a
// space between, and `closing` follow one another: the numbers go to w and h.
inline bool TwoNumbersBetween(const std::string& text, std::string_view opening, std::string_view closing,
                              double& w, double& h) {
  auto number = [&](std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) ++at;
    return at > from ? std::string(text, from, at - from) : std::string();
  };
  for (std::size_t found = text.find(opening); found != std::string::npos; found = text.find(opening, found + 1)) {
    std::size_t at = found + opening.size();
    const std::string first = number(at);
    if (first.empty() || at >= text.size() || text[at] != ' ') continue;
    ++at;
    const std::string second = number(at);
    if (second.empty() || text.compare(at, closing.size(), closing) != 0) continue;
    w = std::strtod(first.c_str(), nullptr);
    h = std::strtod(second.c_str(), nullptr);
    return true;
  }
  return false;
}

}  // namespace TextShapes
