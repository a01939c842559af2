#pragma once
// Splits data text into fields and lines, quickly: the reader's inner loop.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "numerics/stringroutines.h"
#include "platform/types.h"

namespace DataFiles::Detail {

class FieldSplitter {
 public:
  FieldSplitter(std::string_view text, char separator, char eol)
      : text_(text),
        sep_(separator),
        eol_(eol),
        sepBytes_(kOnes * static_cast<unsigned char>(separator)),
        eolBytes_(kOnes * static_cast<unsigned char>(eol)) {}

  // Calls onField(view) for each field and onRowEnd(end of the line) after
  // each non-blank line, from offset from on; stops early when onRowEnd
  // returns false, and before any line (blank or not) that starts at or
  // after offset until. Returns the offset where it stopped. Where a line
  // starts depends only on where the line before it started, so parts of the
  // text read apart agree with a reading of the whole where their starts do.
  // An onField that takes two pointers more is also given where the field's
  // bytes begin and end in the text, its quotes included.
  // A separator of 0 makes each line one field.
  template <typename OnField, typename OnRowEnd>
  std::size_t Run(std::size_t from, std::size_t until, OnField&& onField, OnRowEnd&& onRowEnd) {
    const char* p = text_.data() + from;
    const char* const end = text_.data() + text_.size();
    const char* const stop = text_.data() + std::min(until, text_.size());
    const bool spaces = sep_ == ' ';
    while (p < stop) {
      // A line of blanks alone is blank whatever the separator, as it is
      // to the rest of the reading: it is no observation of empty cells.
      if (spaces || (*p == ' ' && OnlyBlanks(p, end))) p = SkipSpaces(p, end);
      if (p < end && *p == eol_) {
        p = AfterLineEnd(p, end);
        continue;
      }
      if (p >= end) break;
      for (;;) {
        p = Field(p, end, onField);
        if (p >= end) break;
        if (spaces && *p == ' ') {
          p = SkipSpaces(p, end);
          if (p >= end) break;
          if (*p == eol_) {
            p = AfterLineEnd(p, end);
            break;
          }
          continue;
        }
        if (*p == sep_) {
          ++p;
          if (p >= end) {
            Give(onField, std::string_view(), p, p);
            break;
          }
          continue;
        }
        // a line end
        p = AfterLineEnd(p, end);
        break;
      }
      if (!onRowEnd(static_cast<std::size_t>(p - text_.data()))) break;
    }
    return static_cast<std::size_t>(p - text_.data());
  }

  // Whether the field given last stood between quotes.
  bool LastFieldQuoted() const { return lastQuoted_; }
  // Whether the field given last is a view of the text itself, rather than
  // of a copy made of it (its quotes or double spaces taken out), which the
  // next field may overwrite.
  bool LastFieldInText() const { return inText_; }

  // Where the first quote opening a field that is never closed stands (it
  // was read as an ordinary character); npos when there was none.
  std::size_t UnclosedQuote() const { return unclosedQuote_; }

  // The offset after the first line end at or after offset at; the end of
  // the text when there is none.
  std::size_t NextLineStart(std::size_t at) const {
    if (at >= text_.size()) return text_.size();
    const void* hit = std::memchr(text_.data() + at, eol_, text_.size() - at);
    if (!hit) return text_.size();
    const char* p = static_cast<const char*>(hit);
    return static_cast<std::size_t>(AfterLineEnd(p, text_.data() + text_.size()) - text_.data());
  }

 private:
  static const char* SkipSpaces(const char* p, const char* end) {
    while (p < end && *p == ' ') ++p;
    return p;
  }
  // Whether the line from p on holds blanks alone up to its end.
  bool OnlyBlanks(const char* p, const char* end) const {
    p = SkipSpaces(p, end);
    return p >= end || *p == eol_;
  }
  const char* AfterLineEnd(const char* p, const char* end) const {
    ++p;
    if (eol_ == '\r' && p < end && *p == '\n') ++p;
    return p;
  }
  bool Stops(char c) const { return c == sep_ || c == eol_; }
  template <typename OnField>
  static void Give(OnField& onField, std::string_view field, const char* begin, const char* end) {
    if constexpr (std::is_invocable_v<OnField&, std::string_view, const char*, const char*>) onField(field, begin, end);
    else onField(field);
  }
  static constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  static constexpr std::uint64_t kSpaceBytes = kOnes * static_cast<unsigned char>(' ');
  // The high bit of each zero byte of w (and perhaps of bytes above the
  // lowest zero one, which borrowing can flag).
  static std::uint64_t ZeroBytes(std::uint64_t w) { return (w - kOnes) & ~w & (kOnes << 7); }

  template <typename OnField>
  const char* Field(const char* p, const char* end, OnField& onField) {
    lastQuoted_ = false;
    inText_ = true;
    if (*p == '"') {
      const char* q = p + 1;
      scratch_.clear();
      bool closed = false;
      while (q < end) {
        const char* quote = static_cast<const char*>(std::memchr(q, '"', static_cast<std::size_t>(end - q)));
        if (!quote) break;
        scratch_.append(q, quote);
        if (quote + 1 < end && quote[1] == '"') {
          scratch_.push_back('"');
          q = quote + 2;
          continue;
        }
        q = quote + 1;
        closed = true;
        break;
      }
      if (closed) {
        // Text between the closing quote and the next separator is kept.
        while (q < end && !Stops(*q)) scratch_.push_back(*q++);
        lastQuoted_ = true;
        inText_ = false;
        Give(onField, std::string_view(scratch_), p, q);
        return q;
      }
      // An opening quote that is never closed is an ordinary character.
      unclosedQuote_ = std::min(unclosedQuote_, static_cast<std::size_t>(p - text_.data()));
    }
    const char* r = p;
    bool doubleSpace = false;
    // Eight bytes at a time up to the field's end while they hold no space
    // (a space may begin a double one, which the byte loop below looks at).
    while (end - r >= 8) {
      std::uint64_t w;
      std::memcpy(&w, r, 8);
      const std::uint64_t stops = ZeroBytes(w ^ sepBytes_) | ZeroBytes(w ^ eolBytes_);
      // Only the lowest flag of ZeroBytes is sure: the spaces before the
      // first stop are all there are.
      std::uint64_t spaces = ZeroBytes(w ^ kSpaceBytes);
      if (stops != 0) spaces &= (stops & (~stops + 1)) - 1;
      if (spaces != 0) break;
      if (stops != 0) {
        // The field ends at the first stop, with no space before it: it is
        // as it stands, and the byte loop has nothing to look at.
        r += std::countr_zero(stops) >> 3;
        Give(onField, std::string_view(p, static_cast<std::size_t>(r - p)), p, r);
        return r;
      }
      r += 8;
    }
    char previous = r > p ? r[-1] : 0;
    while (r < end && !Stops(*r)) {
      if (*r == ' ' && previous == ' ') doubleSpace = true;
      previous = *r++;
    }
    std::string_view field(p, static_cast<std::size_t>(r - p));
    if (doubleSpace) {
      scratch_ = StringRoutines::RemoveDoubleSpaces(String(field));
      field = scratch_;
      inText_ = false;
    }
    Give(onField, field, p, r);
    return r;
  }

  std::string_view text_;
  char sep_;
  char eol_;
  std::uint64_t sepBytes_;
  std::uint64_t eolBytes_;
  String scratch_;
  std::size_t unclosedQuote_ = std::string_view::npos;
  bool lastQuoted_ = false;
  bool inText_ = true;
};

}  // namespace DataFiles::Detail
