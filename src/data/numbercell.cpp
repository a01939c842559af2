/*
 * Tests and converts the text of number cells, and judges whether a column's texts can be replaced
 * by whole numbers. ParseNumberCell does the short, exponent-free cells in one scan and packs
 * their exact spelling into a key; other cells go through IsNumberCell and NumberCellValue and get
 * key 0. NumberShape unpacks those keys through KeyParts: Add and Join gather what the cells
 * share, TellsTextsApart gives the verdict, and Scaled turns one key into its whole number.
 */
#include "data/numbercell.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/numtext.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponent(char c) { return c == 'e' || c == 'E'; }

}  // namespace

bool IsNumberCell(std::string_view cell) {
  const std::size_t n = cell.size();
  std::size_t i = 0;
  if (i < n && (cell[i] == '+' || cell[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(cell[i])) ++i, ++digits;
  if (i < n && cell[i] == '.') {
    ++i;
    while (i < n && IsDigit(cell[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
  // "+" fail here.
  if (digits == 0) return false;
  if (i < n && IsExponent(cell[i])) {
    ++i;
    if (i < n && (cell[i] == '+' || cell[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < n && IsDigit(cell[i])) ++i;
    // An exponent mark needs a digit of its own: "1e" and "1e+" stop here.
    if (i == start) return false;
  }
  // Anything left over makes the cell no number, such as the second point of "1.2.3".
  return i == n;
}

Double NumberCellValue(std::string_view cell) {
  // An exponent is rare in a data cell: the general conversion takes it.
  for (char c : cell)
    if (IsExponent(c)) return Platform::TextToNumber(String(cell));
  // Otherwise the cell is a sign, digits and at most one point.
  std::size_t i = 0;
  const std::size_t n = cell.size();
  bool negative = false;
  if (i < n && (cell[i] == '+' || cell[i] == '-')) {
    negative = cell[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  while (i < n && IsDigit(cell[i])) ++i;
  std::size_t digits = i - start;
  if (i < n && cell[i] == '.') {
    std::size_t j = i + 1;
    while (j < n && IsDigit(cell[j])) ++j;
    digits += j - i - 1;
    // The point is taken in only when a digit stands beside it, so i ends just past the number's
    // text.
    if (digits > 0) i = j;
  }
  if (digits == 0) return 0;
  // Up to 15 digits the digits make an exact integer below 2^53 and the
  // power of ten is exact too, so one division rounds correctly, as the
  // general conversion below does.
  if (digits <= 15) {
    std::uint64_t mantissa = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (std::size_t k = start; k < i; ++k) {
      if (cell[k] == '.') {
        afterPoint = true;
        continue;
      }
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(cell[k] - '0');
      decimals += afterPoint ? 1 : 0;
    }
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // For "-12.50" the mantissa is 1250 with 2 decimals, giving 12.5, negated on return.
    const double value = static_cast<double>(mantissa) / kPowers[decimals];
    return negative ? -value : value;
  }
  double value = 0;
  // The range starts after the sign, because from_chars does not accept a "+"; the sign is put
  // back at the end.
  auto res = std::from_chars(cell.data() + start, cell.data() + i, value);
  if (res.ec == std::errc::result_out_of_range) {
    // Without an exponent only a long run of digits overflows; a long run of
    // zeros after the point underflows to zero.
    bool wholePartZero = true;
    for (std::size_t k = start; k < i && cell[k] != '.'; ++k) wholePartZero = wholePartZero && cell[k] == '0';
    // from_chars leaves value untouched when out of range, so the result is chosen here.
    value = wholePartZero ? 0.0 : HUGE_VAL;
  }
  return negative ? -value : value;
}

bool ParseNumberCell(std::string_view cell, Double& value, std::uint64_t& key) {
  key = 0;
  const std::size_t n = cell.size();
  if (n == 0) return false;
  std::size_t i = 0;
  unsigned sign = 0;
  if (cell[0] == '+' || cell[0] == '-') {
    sign = cell[0] == '+' ? 1 : 2;
    i = 1;
  }
  std::uint64_t mantissa = 0;
  unsigned digits = 0, decimals = 0, points = 0, pointAt = 0;
  for (; i < n; ++i) {
    const char c = cell[i];
    if (IsDigit(c)) {
      if (points <= 1) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        ++digits;
        decimals += points;
      }
      // Stopping before the loop's ++i leaves i below n even when the 16th digit is the last
      // character, and that is what sends the cell the general way below. Leading zeros count as
      // digits too.
      if (digits > 15) break;
    } else if (c == '.') {
      if (++points == 1) pointAt = digits;
      else return false;
    } else if (IsExponent(c)) {
      break;
    } else {
      return false;
    }
  }
  if (i < n) {
    // More than 15 digits or an exponent: the general way.
    if (!IsNumberCell(cell)) return false;
    value = NumberCellValue(cell);
    return true;
  }
  if (digits == 0) return false;
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const double magnitude = static_cast<double>(mantissa) / kPowers[decimals];
  value = sign == 2 ? -magnitude : magnitude;
  // From the lowest bit: a 1 that keeps the key from being 0, two bits of sign, one for the point,
  // five for the digits before it, four for the digit count, then the mantissa. Fifteen digits
  // stay below 2^50, so the mantissa fits in the 51 bits left. "-1.5" gives 1 + 4 + 8 + 16 + 1024
  // + 15 * 8192 = 123933. The digit count keeps "05" apart from "5". KeyParts reads this same
  // layout, so the two must change together.
  key = 1 | (static_cast<std::uint64_t>(sign) << 1) | (static_cast<std::uint64_t>(points) << 3) |
        (static_cast<std::uint64_t>(pointAt) << 4) | (static_cast<std::uint64_t>(digits) << 9) | (mantissa << 13);
  return true;
}

bool DecimalCommaNumber(std::string_view cell, String& pointed) {
  // A cell that also holds a point is refused, so "1.234,5" is not read; "1,234" is, as 1.234.
  const std::size_t comma = cell.find(',');
  if (comma == std::string_view::npos || cell.find(',', comma + 1) != std::string_view::npos ||
      cell.find('.') != std::string_view::npos)
    return false;
  // pointed is overwritten before the test, so it may hold text that is no number when the result
  // is false.
  pointed.assign(cell);
  pointed[comma] = '.';
  return IsNumberCell(pointed);
}

namespace {

constexpr std::int64_t kPowersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000};

// The parts of a key ParseNumberCell made: sign (0 none, 1 "+", 2 "-"),
// whether a point, the digits before it, all digits, the digits as one number.
struct KeyParts {
  unsigned sign, points, pointAt, digits;
  std::uint64_t mantissa;
  explicit KeyParts(std::uint64_t key)
      : sign(static_cast<unsigned>(key >> 1) & 3),
        points(static_cast<unsigned>(key >> 3) & 1),
        pointAt(static_cast<unsigned>(key >> 4) & 31),
        digits(static_cast<unsigned>(key >> 9) & 15),
        mantissa(key >> 13) {}
  int Decimals() const { return points ? static_cast<int>(digits - pointAt) : 0; }
  // See NumberShape.
  bool PlainWhole() const {
    // A mantissa of 0 after "-" covers "-0.00" as well as "-0"; "-0.5" has mantissa 5 and goes on.
    if (sign == 1 || (sign == 2 && mantissa == 0)) return false;
    const int decimals = Decimals();
    if (points && decimals == 0) return false;
    // The whole part is compared with the smallest number of its length. "10.5" gives 105 / 10 =
    // 10, at least 10, so it is plain; "007" gives 7, below 100, so it is not.
    const unsigned whole = points ? pointAt : digits;
    if (whole == 0) return false;
    // No zero before the first digit of the whole part, but a lone one.
    return whole == 1 || mantissa / static_cast<std::uint64_t>(kPowersOfTen[decimals]) >=
                             static_cast<std::uint64_t>(kPowersOfTen[whole - 1]);
  }
};

}  // namespace

void NumberShape::Add(std::uint64_t key, Double value) {
  // One cell that is not plain settles the matter for good; the other fields then stop being kept
  // up.
  if (!PlainWhole) return;
  const KeyParts parts(key);
  if (key == 0 || !parts.PlainWhole()) {
    PlainWhole = false;
    return;
  }
  const int decimals = parts.Decimals();
  DecimalCounts |= 1u << decimals;
  // "2.50" has mantissa 250 and counts, while the whole number "10" has no decimals and does not.
  if (decimals > 0 && parts.mantissa % 10 == 0) ZeroEnding = true;
  Decimals = std::max(Decimals, decimals);
  // Least and Most start at 0, which is no cell's value, so the first cell replaces them whatever
  // it is.
  if (!Any || value < Least) Least = value;
  if (!Any || value > Most) Most = value;
  Any = true;
}

void NumberShape::Join(const NumberShape& other) {
  if (!other.PlainWhole) PlainWhole = false;
  // An empty group adds nothing; its Least and Most of 0 must not enter the range.
  if (!PlainWhole || !other.Any) return;
  DecimalCounts |= other.DecimalCounts;
  ZeroEnding = ZeroEnding || other.ZeroEnding;
  Decimals = std::max(Decimals, other.Decimals);
  Least = Any ? std::min(Least, other.Least) : other.Least;
  Most = Any ? std::max(Most, other.Most) : other.Most;
  Any = true;
}

bool NumberShape::TellsTextsApart() const {
  // "1.5" and "1.50" both become 150 at two decimals, so mixed counts are allowed only when no
  // cell ends in a zero decimal. "1.5" and "1.25" become 150 and 125 and stay apart.
  return PlainWhole && Any && (std::has_single_bit(DecimalCounts) || !ZeroEnding);
}

bool NumberShape::Scaled(std::uint64_t key, int decimals, std::int64_t& scaled) {
  const KeyParts parts(key);
  // These checks also keep the index into kPowersOfTen between 0 and 15.
  if (key == 0 || !parts.PlainWhole() || decimals < parts.Decimals() || decimals > 15) return false;
  // Below 2^50 the whole number, and the value times the power, are exact
  // enough to agree.
  constexpr std::uint64_t kExact = std::uint64_t{1} << 50;
  const std::uint64_t power = static_cast<std::uint64_t>(kPowersOfTen[decimals - parts.Decimals()]);
  // Dividing the limit instead of multiplying the mantissa keeps the test itself from overflowing.
  if (parts.mantissa != 0 && parts.mantissa > kExact / power) return false;
  // "2.5" at three decimals is 25 * 100 = 2500.
  const std::int64_t magnitude = static_cast<std::int64_t>(parts.mantissa * power);
  scaled = parts.sign == 2 ? -magnitude : magnitude;
  return true;
}
