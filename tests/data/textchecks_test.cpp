#include "data/textchecks.h"

#include <random>

#include <gtest/gtest.h>

#include "data/datafile.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace textchecks_test {

struct SeparatorCase {
  const char* name;
  std::string text;
  char separator;
};

// A quoted tab or comma is no separator; a quote with no other after it in
// the whole text opens nothing, so what follows it counts, however far the
// next quote would have been looked for.
TEST(DetectSeparator, QuotedSeparatorsDoNotCountAndALoneQuoteOpensNothing) {
  const std::string far(100000, 'x');
  const SeparatorCase cases[] = {
      {"commas", "a,b\n1,2\n", ','},
      {"a tab wins over commas", "a,b\tc\n", '\t'},
      {"a quoted tab", "\"a\tb\",c\n1,2\n", ','},
      {"a quoted comma", "\"a,b\" c\n1 2\n", ' '},
      {"a lone quote opens nothing", "\"a\tb\n1\t2\n", '\t'},
      {"the closing quote far down the file", "\"a\tb,c\n" + far + "\"\n", ' '},
      {"a blank first line", "\n\na;b\n1,2\n", ','},
  };
  for (const SeparatorCase& c : cases)
    EXPECT_EQ(DataFiles::Detail::DetectSeparator(c.text, '\n'), c.separator) << c.name;
}

// The heading line's separator and the text's, for lines with quotes and
// without, short and of a hundred thousand fields, a tab or a comma
// anywhere in them, ended by a line feed or a carriage return.
TEST(DetectSeparator, EveryLineGivesItsSeparatorWithQuotesOrWithout) {
  std::string names;
  for (int c = 1; c <= 100000; ++c) names += (c > 1 ? "," : "") + ("v" + std::to_string(c));
  const std::string spaced(200000, ' ');
  struct Case {
    const char* name;
    std::string text;
    char eol, separator, heading;
  };
  const Case cases[] = {
      {"commas", "a,b\n1,2\n", '\n', ',', ','},
      {"many names", names + "\n1,2\n", '\n', ',', ','},
      {"many names, a tab at the end", names + "\tz\n1,2\n", '\n', '\t', '\t'},
      {"many names, the last line", names, '\n', ',', ','},
      {"a tab, then a comma", "a\tb,c\n", '\n', '\t', '\t'},
      {"blanks", "a b c\n1 2 3\n", '\n', ' ', ' '},
      {"blanks at both ends only", "  a  \n1\n", '\n', ' ', '\0'},
      {"blanks between and after", " a b \n", '\n', ' ', ' '},
      {"one name, commas below", "abc\n1,2\n", '\n', ',', '\0'},
      {"one name", "abc\n", '\n', ' ', '\0'},
      {"semicolons, a tab below", "a;b\n1\t2\n", '\n', '\t', '\0'},
      {"a quote only below", "a,b\n\"x\ty\"\n", '\n', ',', ','},
      {"a quoted comma, a tab outside", "\"a,b\"\tc\n", '\n', '\t', '\t'},
      {"a quoted comma, a blank outside", "\"a,b\" c\n1 2\n", '\n', ' ', ' '},
      {"a quoted tab among many names", "\"a\tb\"," + names + "\n", '\n', ',', ','},
      {"a quoted line end", "\"a\nb\",c\n", '\n', ',', ','},
      {"a lone quote", "a\"b,c\n", '\n', ',', ','},
      {"a lone quote before a tab", "\"a\tb,c\n", '\n', '\t', '\t'},
      {"carriage returns, a feed inside", "a\nb,c\r1,2\r", '\r', ',', ','},
      {"carriage returns, a tab", "a\tb\r1\t2\r", '\r', '\t', '\t'},
      {"feeds read inside a carriage-return line", "a\nb\r1\r", '\r', ' ', '\0'},
      {"blank lines first", "\n \n" + spaced + "a,b\n", '\n', ',', ','},
      {"empty", "", '\n', ' ', '\0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataFiles::Detail::DetectSeparator(c.text, c.eol), c.separator) << c.name;
    EXPECT_EQ(DataFiles::Detail::HeadingSeparator(c.text, c.eol), c.heading) << c.name;
  }
}

// A text of plain ASCII is UTF-8 wherever a valid character stands in it,
// and is not wherever one byte that cannot begin or end a character does
// (beginning, middle or end of a long run of plain bytes).
TEST(Utf8Check, OneBadByteAnywhereInALongTextIsFound) {
  const std::string plain(100, 'a');
  const std::string good[] = {"\xc3\xa9", "\xe2\x89\xa0", "\xf0\x9f\x98\x80"};
  const std::string bad[] = {"\xff", "\x80", "\xc3", "\xe2\x89", "\xed\xa0\x80"};
  for (std::size_t at = 0; at <= plain.size(); ++at) {
    for (const std::string& g : good)
      EXPECT_TRUE(DataFiles::Detail::IsValidUtf8(plain.substr(0, at) + g + plain.substr(at))) << at;
    for (const std::string& b : bad)
      EXPECT_FALSE(DataFiles::Detail::IsValidUtf8(plain.substr(0, at) + b + plain.substr(at))) << at;
  }
  EXPECT_TRUE(DataFiles::Detail::IsValidUtf8(plain));
}

// The check reads its own bytes only: what stands after a text of plain
// bytes, of any length (32 and 64 end a step of the plain run), is not part
// of it. In a large file the check runs on pieces, and a piece is followed
// by the next one's first character.
TEST(Utf8Check, NothingAfterTheTextIsRead) {
  for (const char* after : {"\xc3\xa9", "\xc3", "\xff"})
    for (std::size_t n = 0; n <= 100; ++n) {
      const std::string text = std::string(n, 'a') + after;
      EXPECT_TRUE(DataFiles::Detail::IsValidUtf8(std::string_view(text).substr(0, n))) << n;
    }
  // Four pieces of 786,432 bytes, 32 to a step: the second starts with a
  // character of two bytes.
  std::string file(std::size_t{3} << 20, 'a');
  file.replace(786432, 2, "\xc3\xa9");
  const DataFiles::Detail::TextCheck check = DataFiles::Detail::CheckText(file);
  EXPECT_TRUE(check.utf8) << "a UTF-8 file would be read as Latin-1";
  EXPECT_FALSE(check.binary);
}

// One line feed on its own among CR LF line ends, wherever it stands in
// the eight-byte words the text is looked through in, makes the line ends
// mixed; one inside quotes, or none, does not.
TEST(LineEndChecks, ALoneLineFeedAnywhereAmongCrLfIsFound) {
  std::string text;
  for (int line = 0; line < 12; ++line) text += std::string(static_cast<std::size_t>(line % 5), 'a') + "1,2\r\n";
  EXPECT_FALSE(DataFiles::Detail::MixedLineEnds(text));
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 2)) {
    std::string lone = text;
    lone[at] = 'x';
    EXPECT_TRUE(DataFiles::Detail::MixedLineEnds(lone)) << testing::PrintToString(lone);
    EXPECT_TRUE(DataFiles::Detail::MixedLineEnds(lone, true)) << testing::PrintToString(lone);
  }
  // in a long text looked through on every core, at and about the places
  // where it is shared out
  std::string longText;
  while (longText.size() < (std::size_t{3} << 20)) longText += "12.5,abc\r\n";
  EXPECT_FALSE(DataFiles::Detail::MixedLineEnds(longText, true));
  for (const std::size_t part : {std::size_t{1}, std::size_t{2}, std::size_t{3}})
    for (const std::size_t at : {longText.size() / 4 * part - 1, longText.size() / 4 * part, longText.size() / 4 * part + 1}) {
      std::string lone = longText;
      lone[at - 1] = 'x';
      lone[at] = '\n';
      EXPECT_TRUE(DataFiles::Detail::MixedLineEnds(lone, true)) << "a line feed on its own at " << at;
    }
  EXPECT_TRUE(DataFiles::Detail::MixedLineEnds("\na\r\n"));
  EXPECT_FALSE(DataFiles::Detail::MixedLineEnds("a,\"x\ny\"\r\n1,2\r\n"));
  // a file of carriage returns whose fields hold line feeds
  EXPECT_FALSE(DataFiles::Detail::MixedLineEnds("a,b\r1\n1,2\r3,4\r"));
}

// The pieces of text given one after the other to count and to turn find
// the line ends the whole text finds: whether they are mixed, whether a
// carriage return stands outside quotes, and which line feeds a text of
// mixed line ends reads as carriage returns.
void ExpectPiecesFindWhatTheWholeFinds(const std::string& text, const std::vector<std::string_view>& pieces,
                                       DataFiles::Detail::LineEndCount count, DataFiles::Detail::ReturnsForFeeds turn,
                                       const std::string& what) {
  std::string turned;
  for (const std::string_view piece : pieces) {
    count.Add(piece);
    const std::size_t from = turned.size();
    turned += piece;
    turn.Turn(turned, from);
  }
  EXPECT_EQ(count.Mixed(), DataFiles::Detail::MixedLineEnds(text)) << what;
  if (text.find('\n') != std::string::npos && text.find('\r') != std::string::npos) {
    EXPECT_EQ(count.ReturnOutside(), DataFiles::Detail::LinesEndAtCarriageReturns(text)) << what;
  }
  EXPECT_EQ(turned, DataFiles::Detail::WithReturnsForFeeds(text)) << what;
}

// The line ends of a text of quotes (opening fields, inside them, doubled),
// separators, blanks and line ends of each kind, followed a piece at a time
// with the text cut anywhere, are found as in the text whole: whether they
// are mixed, whether a carriage return stands outside quotes, and which
// line feeds a text of mixed line ends reads as carriage returns.
TEST(LineEndChecks, PiecesOfATextFindWhatTheWholeFinds) {
  std::mt19937 draws(20261228);
  const auto draw = [&draws](std::size_t n) { return static_cast<std::size_t>(draws() % n); };
  const std::string bytes = "a\"\"\r\n, ;\t";
  for (int k = 0; k < 20000; ++k) {
    std::string text;
    for (std::size_t n = draw(24); n > 0; --n) text += bytes[draw(bytes.size())];
    const std::size_t cut = draw(text.size() + 1);
    const std::string_view whole(text);
    ExpectPiecesFindWhatTheWholeFinds(text, {whole.substr(0, cut), whole.substr(cut)}, {}, {},
                                      testing::PrintToString(text) + " cut at " + std::to_string(cut));
  }
}

// A quote with no quote after it in the whole text opens nothing, wherever
// it stands (after a blank, opening a field): the line ends after it are
// seen. One that a later quote follows still holds those before that.
TEST(LineEndChecks, AQuoteWithNoQuoteAfterItHidesNoLineEnd) {
  const struct {
    std::string text;
    bool returnOutside, mixed;
    std::string turned;
  } cases[] = {
      {"a,Size \"\r\n1,2\r\n", true, false, "a,Size \"\r\n1,2\r\n"},
      {"a,\"open\r\n1,2\r\n", true, false, "a,\"open\r\n1,2\r\n"},
      {"a,Size \"\n1,2\r\n3,4\n", true, true, "a,Size \"\r1,2\r\n3,4\r"},
      {"a,\"x\"\n1,2\r\n3,\"4\n", true, true, "a,\"x\"\r1,2\r\n3,\"4\r"},
      {"a,b \"x\ry\"\n1,2\n", false, false, "a,b \"x\ry\"\n1,2\n"},
  };
  for (const auto& c : cases) {
    const std::string what = testing::PrintToString(c.text);
    EXPECT_EQ(DataFiles::Detail::LinesEndAtCarriageReturns(c.text), c.returnOutside) << what;
    EXPECT_EQ(DataFiles::Detail::MixedLineEnds(c.text), c.mixed) << what;
    EXPECT_EQ(DataFiles::Detail::MixedLineEnds(c.text, true), c.mixed) << what;
    if (c.mixed) {
      EXPECT_EQ(DataFiles::Detail::WithReturnsForFeeds(c.text), c.turned) << what;
    }
  }
}

// Cut in three anywhere, and told where the whole text's last quote stands
// or not, a text's pieces find the line ends the whole finds.
TEST(LineEndChecks, PiecesToldOfTheLastQuoteOrNotFindWhatTheWholeFinds) {
  std::mt19937 draws(20261229);
  const auto draw = [&draws](std::size_t n) { return static_cast<std::size_t>(draws() % n); };
  const std::string bytes = "a\"\r\n, ;";
  for (int k = 0; k < 20000; ++k) {
    std::string text;
    for (std::size_t n = draw(24); n > 0; --n) text += bytes[draw(bytes.size())];
    std::size_t cuts[] = {draw(text.size() + 1), draw(text.size() + 1)};
    if (cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
    const std::string_view whole(text);
    const std::vector<std::string_view> pieces = {whole.substr(0, cuts[0]), whole.substr(cuts[0], cuts[1] - cuts[0]),
                                                  whole.substr(cuts[1])};
    for (const bool told : {false, true}) {
      const std::size_t last = text.rfind('"');
      ExpectPiecesFindWhatTheWholeFinds(
          text, pieces, told ? DataFiles::Detail::LineEndCount(last) : DataFiles::Detail::LineEndCount(),
          told ? DataFiles::Detail::ReturnsForFeeds(last) : DataFiles::Detail::ReturnsForFeeds(),
          testing::PrintToString(text) + " cut at " + std::to_string(cuts[0]) + " and " + std::to_string(cuts[1]) +
              (told ? ", told" : ""));
    }
  }
}

// A text made of lines with the same number of semicolons, in fields with
// quotes, blanks and tabs, under each line end, now and then with a byte
// changed, and now and then with line ends of each kind mixed: whatever it
// is and wherever it is cut, a text that reads as a semicolon file is never
// ruled out, and most that do not are.
TEST(SemicolonWatch, NeverRulesOutATextThatReadsWithSemicolons) {
  std::mt19937 draws(20261227);
  const auto draw = [&draws](std::size_t n) { return static_cast<std::size_t>(draws() % n); };
  const std::string fieldBytes = "aa b,\"\t", anyBytes = "a;\"\r\n ,";
  const char* const ends[] = {"\n", "\r\n", "\r", "\n\n"};
  int reading = 0, others = 0, ruledOut = 0;
  for (int k = 0; k < 20000; ++k) {
    const std::size_t lines = 1 + draw(4), width = 1 + draw(3);
    const char* end = ends[draw(4)];
    const bool mixed = draw(4) == 0;
    std::string text;
    for (std::size_t l = 0; l < lines; ++l) {
      for (std::size_t f = 0; f < width; ++f) {
        if (f > 0) text += ';';
        for (std::size_t b = draw(4); b > 0; --b) text += fieldBytes[draw(fieldBytes.size())];
      }
      if (l + 1 < lines || draw(2) == 0) text += mixed ? ends[draw(4)] : end;
    }
    if (draw(3) == 0 && !text.empty()) text[draw(text.size())] = anyBytes[draw(anyBytes.size())];
    const std::size_t cut = draw(text.size() + 1);
    DataFiles::Detail::SemicolonWatch watch;
    watch.Add(std::string_view(text).substr(0, cut));
    watch.Add(std::string_view(text).substr(cut));
    const bool may = watch.MayRead();
    if (DataFiles::ReadsWithSemicolons(text)) {
      ++reading;
      EXPECT_TRUE(may) << testing::PrintToString(text) << " cut at " << cut;
    } else {
      ++others;
      if (!may) ++ruledOut;
    }
  }
  std::cout << "texts that read with semicolons: " << reading << "; of the " << others << " others, " << ruledOut
            << " ruled out" << std::endl;
  EXPECT_GT(reading, 2000);
  EXPECT_GT(ruledOut, others / 2);
}

}  // namespace
