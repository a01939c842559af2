#pragma once
// What a data text is before it is split into fields: its encoding, whether
// it is text at all, its line end and its separator.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace DataFiles::Detail {

bool IsValidUtf8(std::string_view s);
// True when the bytes hold a NUL, which text never does.
bool LooksBinary(std::string_view s);

struct TextCheck {
  bool utf8 = true;
  bool binary = false;
  std::size_t firstNul = std::string_view::npos;  // where the first NUL byte stands
};
// IsValidUtf8 of a whole file's text, and whether it holds a NUL byte,
// which text never does, at once, on every core.
TextCheck CheckText(std::string_view s);

// Only blanks and line ends.
bool IsBlankText(std::string_view s);

// Whether a text stands inside quotes, followed a character at a time as
// the reading splits fields: a quote opens a quoted text only where a field
// may start (at a line's start, or after a tab, a comma, a semicolon or a
// blank) and another quote follows it somewhere in the whole text; one
// inside a field ("5\"", "a\"b"), or the text's last, is an ordinary
// character. Inside the quotes a doubled quote stays inside and a lone one
// closes them.
class QuoteTrack {
 public:
  // Whether c, taken next, is a quote that opens a quoted text if another
  // quote follows it.
  bool MayOpen(char c) const { return c == '"' && !quoted_ && (closed_ || StartsField(last_)); }
  // Takes the next character, another telling whether a quote follows it
  // in the whole text (it matters only where MayOpen); whether the text is
  // inside quotes after it.
  bool Next(char c, bool another) {
    if (c == '"') {
      const bool opens = another && MayOpen(c);
      closed_ = quoted_;
      quoted_ = opens;
    } else {
      closed_ = false;
    }
    last_ = c;
    return quoted_;
  }
  // Characters that are no quote were passed, the last of them c.
  void Passed(char c) {
    closed_ = false;
    last_ = c;
  }
  // Whether a field may start after c (0: at the text's start).
  static bool StartsField(char c) {
    return c == 0 || c == '\n' || c == '\r' || c == ',' || c == '\t' || c == ';' || c == ' ';
  }

 private:
  bool quoted_ = false, closed_ = false;  // closed_: the character before closed the quotes
  char last_ = 0;
};

// Whether a quote follows the one at offset at of a whole text: each look
// goes on from where the one before stopped, so that all of them together
// pass over the text once at most, and a text with no quote is never
// looked through.
class QuotesAhead {
 public:
  explicit QuotesAhead(std::string_view s) : s_(s) {}
  bool After(std::size_t at) {
    if (next_ == std::string_view::npos) return false;
    if (next_ > at) return true;
    next_ = s_.find('"', at + 1);
    return next_ != std::string_view::npos;
  }

 private:
  std::string_view s_;
  std::size_t next_ = 0;  // a quote's offset (npos: none after the last look)
};

// Carriage returns end the lines (else line feeds do).
bool LinesEndAtCarriageReturns(std::string_view s);
// Whether the lines of a text end in both ways: line feeds on their own
// stand outside quotes beside carriage returns, and the text is not one of
// carriage returns whose fields hold line feeds (more lone carriage returns
// than lone line feeds, and no CR LF). Then every CR LF, carriage return
// and line feed outside quotes ends a line. onEveryCore: a long text is
// looked through on every core.
bool MixedLineEnds(std::string_view s, bool onEveryCore = false);
// The text with each lone line feed outside quotes made a carriage return:
// the same bytes where they stand, so split at carriage returns it gives
// the lines of a text of mixed line ends.
String WithReturnsForFeeds(std::string_view s);
// A lone line feed in s (one not after a carriage return), before being
// the character before s.
bool HasLoneFeed(std::string_view s, char before);

// The line ends of a text outside quotes, counted a piece at a time as
// MixedLineEnds counts them in the whole. Given where the whole text's last
// quote stands (npos for none), each quote is known to open or not as it
// passes; else a quote that may open is followed both ways until the next
// quote tells (it opened) or the text ends (it did not).
class LineEndCount {
 public:
  LineEndCount() = default;
  explicit LineEndCount(std::size_t lastQuote) : known_(true), lastQuote_(lastQuote) {}
  void Add(std::string_view piece);
  // Whether the lines end in both ways, once the last piece is added.
  bool Mixed() const;
  // A carriage return outside quotes, so far (were the text to end here).
  bool ReturnOutside() const { return Now().ReturnOutside(); }

 private:
  struct Counts {
    Integer crLf = 0, loneReturns = 0, loneFeeds = 0;
    QuoteTrack quotes;
    bool returnBefore = false;  // the character before is a carriage return outside quotes
    void Take(char c, bool another);
    bool ReturnOutside() const { return crLf + loneReturns > 0 || returnBefore; }
  };
  const Counts& Now() const { return alone_ ? *alone_ : counts_; }
  // counts_: every quote that may open opened; alone_: the last one that
  // may have opened nothing, no quote being seen after it.
  Counts counts_;
  std::optional<Counts> alone_;
  bool known_ = false;
  std::size_t lastQuote_ = std::string_view::npos, at_ = 0;
};

// WithReturnsForFeeds a piece at a time: Turn changes the text from offset
// from on, the text before it being the pieces turned before. Given where
// the whole text's last quote stands (npos for none), each quote is known to
// open or not as it passes; else a quote that may open is taken to open
// nothing until a later quote shows that it did, and the line feeds turned
// after it are turned back: the text from that quote on must then still be
// there.
class ReturnsForFeeds {
 public:
  ReturnsForFeeds() = default;
  explicit ReturnsForFeeds(std::size_t lastQuote) : known_(true), lastQuote_(lastQuote) {}
  void Turn(String& text, std::size_t from);

 private:
  QuoteTrack quotes_;
  char last_ = 0;
  bool known_ = false;
  std::size_t lastQuote_ = std::string_view::npos, at_ = 0;
  // A quote taken to open nothing: where it stands in the text (npos for
  // none), quotes_ before it, and the line feeds turned since.
  std::size_t pending_ = std::string_view::npos;
  QuoteTrack quotesBefore_;
  std::vector<std::size_t> turned_;
};

// The separator of the heading line: a tab, a comma or a space.
char DetectSeparator(std::string_view s, char eol);
// The separator the heading line holds outside quotes, in that order of
// preference (a space only between fields); 0 when it holds none.
char HeadingSeparator(std::string_view s, char eol);
// Both of those from the start of a text, given where the whole text's
// last quote stands (npos for none); false when the start ends before the
// lines they look at do, unless it is the whole text.
bool SeparatorsOfStart(std::string_view start, bool whole, char eol, std::size_t lastQuote, char& detected,
                       char& heading);

// Whether a text may read as a semicolon file (as ReadsWithSemicolons
// reads it), told from its pieces as they pass. False is sure: a line of
// the text (as its reading would split it) holds no semicolon outside
// quotes, or two hold different numbers of them. True only says that the
// whole text must be looked at.
class SemicolonWatch {
 public:
  void Add(std::string_view text);
  // Once the last piece is added.
  bool MayRead();

 private:
  // The semicolons outside quotes of each line that is not blank, for one
  // line end.
  struct Lines {
    Integer First = -1, Now = 0;
    bool Blank = true, Same = true;
    void Mark() { Blank = false; }
    void Semicolon(bool quoted) {
      if (!quoted) ++Now;
      Blank = false;
    }
    void End() {
      if (!Blank) {
        if (First < 0) First = Now;
        else if (Now != First) Same = false;
      }
      Now = 0;
      Blank = true;
    }
  };
  struct State {
    // any_: the lines of the text read as one of mixed line ends, for which
    // the line ends outside quotes are counted.
    Lines feeds_, returns_, any_;
    QuoteTrack ends_;
    // afterReturn_: the character before is a carriage return, or a line
    // feed read as one; returnOutsideBefore_: it is a carriage return outside quotes.
    bool quoted_ = false, hasFeed_ = false, hasReturn_ = false, returnOutside_ = false, afterReturn_ = false,
         returnOutsideBefore_ = false;
    Integer returnsOutside_ = 0, crLf_ = 0, loneFeeds_ = 0;
    // The bytes from p to q, none a quote, semicolon or line end.
    void Pass(const char* p, const char* q);
    // A quote, semicolon or line end; another: a quote follows it.
    void Take(char c, bool another);
    bool MayRead();
  };
  // now_: every quote that may open a quoted text for the line ends opened;
  // alone_: the last one that may have opened nothing, no quote being seen
  // after it.
  State now_;
  std::optional<State> alone_;
};

bool StartsWithUtf8Mark(std::string_view text);
bool StartsWithUtf16Mark(std::string_view text);

}  // namespace DataFiles::Detail
