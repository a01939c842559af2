#pragma once
// What a data text is before it is split into fields: its encoding, whether
// it is text at all, its line end and its separator.

#include <string_view>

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
// blank); one inside a field ("5\"", "a\"b") is an ordinary character.
// Inside the quotes a doubled quote stays inside and a lone one closes them.
class QuoteTrack {
 public:
  // Takes the next character; whether the text is inside quotes after it.
  bool Next(char c) {
    if (c == '"') {
      const bool opens = !quoted_ && (closed_ || StartsField(last_));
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
// MixedLineEnds counts them in the whole.
class LineEndCount {
 public:
  void Add(std::string_view piece);
  // Whether the lines end in both ways, once the last piece is added.
  bool Mixed() const;
  // A carriage return outside quotes, so far.
  bool ReturnOutside() const { return crLf_ + loneReturns_ > 0 || returnBefore_; }

 private:
  Integer crLf_ = 0, loneReturns_ = 0, loneFeeds_ = 0;
  QuoteTrack quotes_;
  bool returnBefore_ = false;  // the piece before ended in one outside quotes
};

// WithReturnsForFeeds a piece at a time: Turn changes the text from offset
// from on, the text before it being the pieces turned before.
class ReturnsForFeeds {
 public:
  void Turn(String& text, std::size_t from);

 private:
  QuoteTrack quotes_;
  char last_ = 0;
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
  // any_: the lines of the text read as one of mixed line ends, for which
  // the line ends outside quotes are counted.
  Lines feeds_, returns_, any_;
  QuoteTrack ends_;
  // afterReturn_: the character before is a carriage return, or a line
  // feed read as one; returnOutsideBefore_: it is a carriage return outside quotes.
  bool quoted_ = false, hasFeed_ = false, hasReturn_ = false, returnOutside_ = false, afterReturn_ = false,
       returnOutsideBefore_ = false;
  Integer returnsOutside_ = 0, crLf_ = 0, loneFeeds_ = 0;
};

bool StartsWithUtf8Mark(std::string_view text);
bool StartsWithUtf16Mark(std::string_view text);

}  // namespace DataFiles::Detail
