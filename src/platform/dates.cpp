/*
 * Reads a written date from left to right with one cursor, checks it and counts its seconds.
 * DateSeconds chooses the form by whether the first character is a digit and by what follows the
 * first number. Each form then passes the same range check, time of day and day count. A failed
 * read may leave the cursor moved, so it ends the parse.
 */
#include "platform/dates.h"

#include <array>
#include <cctype>
#include <cstddef>

#include "platform/text.h"

namespace Platform {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, which puts the leap day last: January 1970 belongs to 1969.
  y -= m <= 2 ? 1 : 0;
  // Integer division truncates toward zero, so a negative year is shifted first: -1 gives era -1
  // and yoe 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: January has month index 10, so 1 January gives (153 * 10 + 2) / 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01 this is 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool LeapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(long long y, unsigned m) {
  static constexpr std::array<unsigned, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, as it indexes the table unchecked.
  return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

class Reader {
 public:
  explicit Reader(const String& s) : s_(s) {}
  bool AtEnd() const { return i_ >= s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  void SkipBlanks() {
    while (!AtEnd() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  // maxDigits digits at most, at least one.
  bool Number(std::size_t maxDigits, long long& value) {
    std::size_t n = 0;
    value = 0;
    while (n < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
      value = value * 10 + (Peek() - '0');
      ++i_;
      ++n;
    }
    // A further digit fails the read, so "123" with maxDigits 2 is refused rather than split after
    // 12.
    return n > 0 && !std::isdigit(static_cast<unsigned char>(Peek()));
  }
  // A month name: 1 to 12, 0 when none.
  unsigned Month() {
    std::size_t j = i_;
    while (j < s_.size() && std::isalpha(static_cast<unsigned char>(s_[j]))) ++j;
    const String word = ToLower(s_.substr(i_, j - i_));
    static constexpr std::array<const char*, 12> names = {"january", "february", "march",     "april",
                                                          "may",     "june",     "july",      "august",
                                                          "september", "october", "november", "december"};
    for (unsigned m = 0; m < names.size(); ++m) {
      const String full = names[m];
      // "sep" and "september" match, "sept" does not.
      if (word == full || (word.size() == 3 && full.compare(0, 3, word) == 0)) {
        i_ = j;
        return m + 1;
      }
    }
    return 0;
  }

 private:
  const String& s_;
  std::size_t i_ = 0;
};

// An optional time of day at the reader; false when one is begun but wrong.
bool TimeOfDay(Reader& r, double& seconds) {
  seconds = 0;
  r.SkipBlanks();
  if (r.AtEnd()) return true;
  long long h = 0, m = 0, s = 0;
  if (!r.Number(2, h) || !r.Take(':') || !r.Number(2, m)) return false;
  // Seconds may be left out, but a second colon demands them: "14:30:" is refused.
  if (r.Take(':') && !r.Number(2, s)) return false;
  r.SkipBlanks();
  if (!r.AtEnd() || h > 23 || m > 59 || s > 59) return false;
  seconds = static_cast<double>(h * 3600 + m * 60 + s);
  return true;
}

}  // namespace

std::optional<Double> DateSeconds(const String& text) {
  Reader r(text);
  r.SkipBlanks();
  long long year = 0, day = 0;
  unsigned month = 0;
  double time = 0;
  if (std::isdigit(static_cast<unsigned char>(r.Peek()))) {
    long long first = 0;
    if (!r.Number(4, first)) return std::nullopt;
    if (r.Peek() == '-' || r.Peek() == '/') {
      // Year, month and day, with one separator throughout.
      const char sep = r.Peek();
      long long m = 0;
      r.Take(sep);
      if (!r.Number(2, m) || !r.Take(sep) || !r.Number(2, day)) return std::nullopt;
      year = first;
      month = static_cast<unsigned>(m);
      r.Take('T');
    } else {
      // Day, month name, year.
      day = first;
      r.SkipBlanks();
      month = r.Month();
      r.SkipBlanks();
      if (month == 0 || !r.Number(4, year)) return std::nullopt;
    }
  } else {
    // Month name, day, year.
    month = r.Month();
    r.SkipBlanks();
    if (month == 0 || !r.Number(2, day)) return std::nullopt;
    r.Take(',');
    r.SkipBlanks();
    if (!r.Number(4, year)) return std::nullopt;
  }
  // The month is tested first because DaysInMonth relies on it.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (!TimeOfDay(r, time)) return std::nullopt;
  // Both counts start at 1970, which cancels out: 1904-01-01 is day -24107, so 1970-01-01 gives
  // 24107 days.
  const long long days = DaysFromCivil(year, month, static_cast<unsigned>(day)) - DaysFromCivil(1904, 1, 1);
  return static_cast<Double>(days) * 86400.0 + time;
}

}  // namespace Platform
