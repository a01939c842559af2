#include "data/textchecks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/workers.h"

namespace DataFiles::Detail {

// ---- Encoding ------------------------------------------------------------

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Plain ASCII 32 bytes at a time (nearly every file is that all
    // through), then eight.
    while (i + 32 <= n) {
      std::uint64_t w[4];
      std::memcpy(w, s.data() + i, sizeof w);
      if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) != 0) break;
      i += 32;
    }
    if (i == n) break;
    if (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, s.data() + i, 8);
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    unsigned int cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

// Binary files (pictures, archives, programs, spreadsheets) hold NUL bytes;
// text never does.
bool LooksBinary(std::string_view s) { return s.find('\0') != std::string_view::npos; }

// Both tests of a whole file's text at once, in pieces on every core. Each
// piece starts at a byte that begins a character (or, in text that is not
// UTF-8, at most three bytes on), so the pieces are all valid exactly when
// the whole is.
TextCheck CheckText(std::string_view s) {
  const std::size_t n = s.size();
  const std::size_t pieces = std::min<std::size_t>(n / (std::size_t{1} << 20) + 1, 64);
  std::vector<std::size_t> starts(pieces + 1, n);
  starts[0] = 0;
  for (std::size_t k = 1; k < pieces; ++k) {
    std::size_t at = n / pieces * k;
    const std::size_t last = std::min(n, at + 3);
    while (at < last && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    starts[k] = std::max(at, starts[k - 1]);
  }
  std::vector<char> valid(pieces, 1);
  std::vector<std::size_t> nul(pieces, std::string_view::npos);
  Workers::RunOver(static_cast<Integer>(n), static_cast<Integer>(pieces), [&](Integer k) {
    const std::size_t k0 = static_cast<std::size_t>(k);
    const std::string_view piece = s.substr(starts[k0], starts[k0 + 1] - starts[k0]);
    valid[k0] = IsValidUtf8(piece) ? 1 : 0;
    nul[k0] = piece.find('\0');
  });
  TextCheck check;
  for (std::size_t k = 0; k < pieces; ++k) {
    check.utf8 = check.utf8 && valid[k];
    if (!check.binary && nul[k] != std::string_view::npos) {
      check.binary = true;
      check.firstNul = starts[k] + nul[k];
    }
  }
  return check;
}

// ---- Lines and separators -------------------------------------------------

bool IsBlankText(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v') return false;
  return true;
}

// Carriage returns end lines when the text holds one outside quotes; a text
// with both kinds of line end whose carriage returns all sit inside quoted
// fields ends its lines at line feeds.
bool LinesEndAtCarriageReturns(std::string_view s) {
  const bool hasCr = s.find('\r') != std::string_view::npos;
  if (!hasCr) return false;
  if (s.find('\n') == std::string_view::npos) return true;
  QuoteTrack quotes;
  QuotesAhead ahead(s);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (!quotes.Next(c, quotes.MayOpen(c) && ahead.After(i)) && c == '\r') return true;
  }
  return false;
}

namespace {

bool Mixed(Integer crLf, Integer loneReturns, Integer loneFeeds) {
  return loneFeeds > 0 && crLf + loneReturns > 0 && (crLf > 0 || loneFeeds >= loneReturns);
}

// Whether a line feed stands on its own (not after a carriage return)
// from offset from to offset to, eight bytes at a time.
bool LoneFeedIn(std::string_view s, std::size_t from, std::size_t to) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, low = ones * 0x7F;
  const auto zeroBytes = [](std::uint64_t w) { return ~(((w & low) + low) | w | low); };  // exact
  const char* const p = s.data();
  std::size_t i = from;
  for (; i + 8 <= to; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    // each byte's byte before it (the first's, before the word)
    const std::uint64_t before = (w << 8) | static_cast<unsigned char>(i > 0 ? p[i - 1] : 0);
    if ((zeroBytes(w ^ (ones * '\n')) & ~zeroBytes(before ^ (ones * '\r'))) != 0) return true;
  }
  for (; i < to; ++i)
    if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r')) return true;
  return false;
}

}  // namespace

bool HasLoneFeed(std::string_view s, char before) {
  if (s.empty()) return false;
  if (s[0] == '\n' && before != '\r') return true;
  return LoneFeedIn(s, 1, s.size());
}

void LineEndCount::Counts::Take(char c, bool another) {
  if (returnBefore) {
    returnBefore = false;
    if (c == '\n') {
      ++crLf;
      quotes.Next(c, another);
      return;
    }
    ++loneReturns;
  }
  if (quotes.Next(c, another)) return;
  if (c == '\r') returnBefore = true;  // the next character tells whether a line feed follows
  else if (c == '\n') ++loneFeeds;
}

void LineEndCount::Add(std::string_view s) {
  // Counted in locals, which the text's bytes cannot alias.
  Counts counts = counts_;
  std::optional<Counts> alone = alone_;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '"') {
      counts.Take(c, true);
      if (alone) alone->Take(c, true);
      continue;
    }
    // a quote after the one that may have opened nothing: it opened
    alone.reset();
    bool another = true;
    if (counts.quotes.MayOpen(c)) {
      if (known_) {
        another = lastQuote_ != std::string_view::npos && at_ + i < lastQuote_;
      } else {
        alone = counts;
        alone->Take(c, false);
      }
    }
    counts.Take(c, another);
  }
  counts_ = counts;
  alone_ = alone;
  at_ += s.size();
}

bool LineEndCount::Mixed() const {
  const Counts& now = Now();
  return DataFiles::Detail::Mixed(now.crLf, now.loneReturns + (now.returnBefore ? 1 : 0), now.loneFeeds);
}

bool MixedLineEnds(std::string_view s, bool onEveryCore) {
  // Nearly every text has no carriage return, or a CR LF at each line end:
  // a carriage return and a line feed on its own anywhere, quoted or not,
  // are looked for first (in a file of ten million lines a search for each
  // line feed took a fifth of a second).
  const std::size_t n = s.size();
  if (!onEveryCore) {
    if (s.find('\r') == std::string_view::npos || !LoneFeedIn(s, 0, n)) return false;
  } else {
    const std::size_t pieces = std::min<std::size_t>(n / (std::size_t{1} << 20) + 1, 64);
    std::vector<char> returns(pieces, 0), lone(pieces, 0);
    Workers::RunOver(static_cast<Integer>(n), static_cast<Integer>(pieces), [&](Integer k) {
      const std::size_t k0 = static_cast<std::size_t>(k);
      const std::size_t from = n / pieces * k0, to = k0 + 1 == pieces ? n : n / pieces * (k0 + 1);
      returns[k0] = std::memchr(s.data() + from, '\r', to - from) ? 1 : 0;
      lone[k0] = LoneFeedIn(s, from, to) ? 1 : 0;
    });
    if (std::find(returns.begin(), returns.end(), 1) == returns.end()) return false;
    if (std::find(lone.begin(), lone.end(), 1) == lone.end()) return false;
  }
  LineEndCount count;
  count.Add(s);
  return count.Mixed();
}

String WithReturnsForFeeds(std::string_view s) {
  // A line feed after one made a carriage return stands after a carriage
  // return too, and stays.
  String out(s);
  QuoteTrack quotes;
  QuotesAhead ahead(s);
  char last = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    if (!quotes.Next(c, quotes.MayOpen(c) && ahead.After(i)) && c == '\n' && last != '\r') out[i] = '\r';
    last = out[i];
  }
  return out;
}

void ReturnsForFeeds::Turn(String& text, std::size_t from) {
  QuoteTrack quotes = quotes_;
  char last = last_;
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    bool another = true;
    if (c == '"' && pending_ != std::string_view::npos) {
      // The quote taken to open nothing opened: the line feeds after it
      // stood inside quotes, and stay.
      for (const std::size_t at : turned_) text[at] = '\n';
      turned_.clear();
      quotes = quotesBefore_;
      for (std::size_t k = pending_; k < i; ++k) quotes.Next(text[k], true);
      last = text[i - 1];
      pending_ = std::string_view::npos;
    } else if (quotes.MayOpen(c)) {
      if (known_) {
        another = lastQuote_ != std::string_view::npos && at_ + (i - from) < lastQuote_;
      } else {
        pending_ = i;
        quotesBefore_ = quotes;
        another = false;
      }
    }
    if (!quotes.Next(c, another) && c == '\n' && last != '\r') {
      text[i] = '\r';
      if (pending_ != std::string_view::npos) turned_.push_back(i);
    }
    last = text[i];
  }
  quotes_ = quotes;
  last_ = last;
  at_ += text.size() - from;
}

namespace {

// The first quote, semicolon or line end from p on; end when there is none.
// Eight bytes at a time: the lowest byte ZeroBytes flags is sure.
const char* NextMark(const char* p, const char* end) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, high = ones << 7;
  const auto zeroBytes = [](std::uint64_t w) { return (w - ones) & ~w & high; };
  for (; end - p >= 8; p += 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t hits = zeroBytes(w ^ (ones * '"')) | zeroBytes(w ^ (ones * ';')) |
                               zeroBytes(w ^ (ones * '\n')) | zeroBytes(w ^ (ones * '\r'));
    if (hits != 0) return p + (std::countr_zero(hits) >> 3);
  }
  while (p < end && *p != '"' && *p != ';' && *p != '\n' && *p != '\r') ++p;
  return p;
}

}  // namespace

void SemicolonWatch::Add(std::string_view text) {
  // Quotes open and close wherever they stand for the semicolons and the
  // lines that hold them, as SemicolonReading counts them; the line end is
  // chosen as LinesEndAtCarriageReturns and MixedLineEnds choose it, with
  // quotes that open only where a field may start and another quote
  // follows (ends_).
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* q = NextMark(p, end);
    if (q > p) {
      now_.Pass(p, q);
      if (alone_) alone_->Pass(p, q);
    }
    if (q == end) break;
    p = q + 1;
    if (*q != '"') {
      now_.Take(*q, true);
      if (alone_) alone_->Take(*q, true);
      continue;
    }
    // a quote after the one that may have opened nothing: it opened
    alone_.reset();
    if (now_.ends_.MayOpen(*q)) {
      alone_ = now_;
      alone_->Take(*q, false);
    }
    now_.Take(*q, true);
  }
}

void SemicolonWatch::State::Pass(const char* p, const char* q) {
  // The bytes only make their line not blank, unless they are all spaces.
  afterReturn_ = returnOutsideBefore_ = false;
  ends_.Passed(q[-1]);
  if ((feeds_.Blank || returns_.Blank || any_.Blank) && std::find_if(p, q, [](char c) { return c != ' '; }) != q) {
    feeds_.Mark();
    returns_.Mark();
    any_.Mark();
  }
}

void SemicolonWatch::State::Take(char c, bool another) {
  const bool afterReturn = afterReturn_, returnOutsideBefore = returnOutsideBefore_;
  afterReturn_ = returnOutsideBefore_ = false;
  const bool outside = !ends_.Next(c, another);
  switch (c) {
    case '"':
      quoted_ = !quoted_;
      feeds_.Mark();
      returns_.Mark();
      any_.Mark();
      break;
    case ';':
      feeds_.Semicolon(quoted_);
      returns_.Semicolon(quoted_);
      any_.Semicolon(quoted_);
      break;
    case '\n': {
      hasFeed_ = true;
      if (returnOutsideBefore) ++crLf_;
      else if (outside) ++loneFeeds_;
      // A line feed on its own outside quotes is read as a carriage
      // return where the line ends are mixed.
      const bool turned = outside && !afterReturn;
      afterReturn_ = turned;
      if (!quoted_) {
        feeds_.End();
        if (turned) any_.End();
      }
      break;
    }
    case '\r':
      hasReturn_ = true;
      afterReturn_ = true;
      if (outside) {
        returnOutside_ = returnOutsideBefore_ = true;
        ++returnsOutside_;
      }
      if (!quoted_) {
        returns_.End();
        any_.End();
      }
      break;
  }
}

bool SemicolonWatch::MayRead() { return alone_ ? alone_->MayRead() : now_.MayRead(); }

bool SemicolonWatch::State::MayRead() {
  // The line end its reading takes, as LinesEndAtCarriageReturns and
  // MixedLineEnds find it.
  const bool mixed = Mixed(crLf_, returnsOutside_ - crLf_, loneFeeds_);
  Lines& lines = mixed ? any_ : hasReturn_ && (!hasFeed_ || returnOutside_) ? returns_ : feeds_;
  if (!quoted_) lines.End();  // the last line, with no line end of its own
  return lines.Same && lines.First != 0;
}

namespace {

// The separator the line from offset i on holds outside quotes, in this
// order of preference: a tab, a comma, a blank between fields (not at
// either end); 0 when it holds none. i ends after the line.
template <typename Opens>
char LineSeparator(std::string_view s, char eol, std::size_t& i, Opens&& opens) {
  // skip blank lines
  while (i < s.size() && (s[i] == eol || s[i] == ' ' || s[i] == '\r' || s[i] == '\n')) ++i;
  // A line with no quote holds nothing quoted: a search for each byte tells
  // a tab or a comma at once, where a heading line of a million names took
  // longer to look through a character at a time than to split.
  const std::size_t end = std::min(s.find(eol, i), s.size());
  if (const std::string_view line = s.substr(i, end - i); line.find('"') == std::string_view::npos) {
    for (const char separator : {'\t', ','}) {
      if (line.find(separator) == std::string_view::npos) continue;
      i = end;
      return separator;
    }
  }
  // A quote with no other after it opens nothing (the splitter reads it as
  // an ordinary character), so the separators after it count. Looking
  // forward from the quote stops at the next one; looking for the last quote
  // of the file would walk all of a large file that has none.
  // A quote inside a field opens nothing either.
  bool quoted = false, space = false, closed = false;
  Integer tabs = 0, commas = 0, spaces = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    const bool starts = closed || QuoteTrack::StartsField(i > 0 ? s[i - 1] : '\0');
    closed = c == '"' && quoted;
    if (c == '"' && (quoted || (starts && opens(i)))) quoted = !quoted;
    else if (!quoted && c == eol) break;
    else if (!quoted && c == '\t') ++tabs;
    else if (!quoted && c == ',') ++commas;
    if (!quoted && c == ' ') {
      space = true;
    } else if (c != '\r' && c != '\n') {
      if (space) ++spaces;
      space = false;
    }
  }
  return tabs > 0 ? '\t' : commas > 0 ? ',' : spaces > 0 ? ' ' : '\0';
}

// Whether a quote after offset at opens a field: another follows it.
auto QuoteAfter(std::string_view s) {
  return [s](std::size_t at) { return s.find('"', at + 1) != std::string_view::npos; };
}

template <typename Opens>
char DetectSeparatorWith(std::string_view s, char eol, std::size_t& i, Opens&& opens) {
  for (int line = 0; line < 2 && i < s.size(); ++line)
    if (const char found = LineSeparator(s, eol, i, opens); found == '\t' || found == ',') return found;
  return ' ';
}

}  // namespace

char DetectSeparator(std::string_view s, char eol) {
  std::size_t i = 0;
  return DetectSeparatorWith(s, eol, i, QuoteAfter(s));
}

char HeadingSeparator(std::string_view s, char eol) {
  std::size_t i = 0;
  return LineSeparator(s, eol, i, QuoteAfter(s));
}

bool SeparatorsOfStart(std::string_view start, bool whole, char eol, std::size_t lastQuote, char& detected,
                       char& heading) {
  const auto opens = [lastQuote](std::size_t at) { return lastQuote != std::string_view::npos && lastQuote > at; };
  // Each line looked at ends at a line end of the start, or the start is
  // the whole text: else its end may lie beyond. The heading line is the
  // first of them.
  std::size_t i = 0;
  detected = DetectSeparatorWith(start, eol, i, opens);
  if (!whole && i >= start.size()) return false;
  i = 0;
  heading = LineSeparator(start, eol, i, opens);
  return true;
}

// ---- Byte-order marks ------------------------------------------------------

bool StartsWithUtf8Mark(std::string_view text) {
  return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
         static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

bool StartsWithUtf16Mark(std::string_view text) {
  if (text.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
  return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
}

}  // namespace DataFiles::Detail
