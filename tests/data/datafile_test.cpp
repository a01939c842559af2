#include "data/datafile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <random>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "data/readinglayout.h"
#include "data/workers.h"

using DataFiles::ReadDataFile;
using DataFiles::ReadDataText;
using DataFiles::ReadResult;

namespace datafile_test {

String Fixture(const char* name) { return String(PARVEX_TEST_DATA) + "/fixtures/" + name; }

std::vector<String> Headings(const CellTable& t) {
  std::vector<String> h;
  for (Integer c = 0; c < t.ColumnCount(); ++c) h.push_back(t.Heading(c));
  return h;
}

std::vector<String> Row(const CellTable& t, Integer r) {
  std::vector<String> cells;
  for (Integer c = 0; c < t.ColumnCount(); ++c) cells.push_back(t.Cell(r, c));
  return cells;
}

using Cells = std::vector<String>;

// Reads on the given number of threads while it lives (and makes the reader
// split even a short text into that many parts).
class Threads {
 public:
  explicit Threads(int count) { Workers::SetThreadCount(count); }
  ~Threads() { Workers::SetThreadCount(0); }
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;
};

// Everything a reading gives, cell for cell.
void ExpectSameReading(const ReadResult& a, const ReadResult& b, const String& what) {
  ASSERT_EQ(a.Opened, b.Opened) << what;
  EXPECT_EQ(a.Message, b.Message) << what;
  ASSERT_EQ(a.Table.ColumnCount(), b.Table.ColumnCount()) << what;
  ASSERT_EQ(a.Table.RowCount(), b.Table.RowCount()) << what;
  for (Integer c = 0; c < a.Table.ColumnCount(); ++c) {
    ASSERT_EQ(a.Table.Heading(c), b.Table.Heading(c)) << what;
    for (Integer r = 0; r < a.Table.RowCount(); ++r)
      ASSERT_EQ(a.Table.Cell(r, c), b.Table.Cell(r, c)) << what << " cell " << r << "," << c;
  }
}

TEST(DataFileRead, CommaFileWithQuotedFieldsAndMissingMarkers) {
  ReadResult r = ReadDataFile(Fixture("survey.csv"));
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(r.Message, "");
  EXPECT_EQ(r.Title, "survey.csv");
  EXPECT_EQ(Headings(r.Table), (Cells{"Name", "Age", "Smoker", "Town"}));
  ASSERT_EQ(r.Table.RowCount(), 4);
  EXPECT_EQ(Row(r.Table, 0), (Cells{"Ann", "34", "Yes", "Leeds, West"}));
  EXPECT_EQ(Row(r.Table, 1), (Cells{"Bob", "", "No", "York"}));  // "*" is missing
  EXPECT_EQ(Row(r.Table, 2), (Cells{"Cara \"CJ\" Jones", "29", "No", ""}));
  EXPECT_EQ(Row(r.Table, 3), (Cells{"Dan", "41", "Yes", "Hull\nEast"}));  // a line end inside quotes
}

TEST(DataFileRead, TabFile) {
  ReadResult r = ReadDataFile(Fixture("heights.txt"));
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(Headings(r.Table), (Cells{"Height", "Weight", "Sex"}));
  ASSERT_EQ(r.Table.RowCount(), 3);
  EXPECT_EQ(Row(r.Table, 1), (Cells{"1.80", "", "M"}));
}

TEST(DataFileRead, SpaceAlignedFileSkipsPaddingAndBlankLines) {
  ReadResult r = ReadDataFile(Fixture("spaced.txt"));
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(Headings(r.Table), (Cells{"x", "y", "group"}));
  ASSERT_EQ(r.Table.RowCount(), 3);
  EXPECT_EQ(Row(r.Table, 0), (Cells{"1", "2.5", "a"}));
  EXPECT_EQ(Row(r.Table, 2), (Cells{"100", "200", "a"}));
  EXPECT_EQ(r.Message, "");
}

TEST(DataFileRead, BraceList) {
  ReadResult r = ReadDataFile(Fixture("braces.txt"));
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(Headings(r.Table), (Cells{"Item", "Count"}));
  ASSERT_EQ(r.Table.RowCount(), 2);
  EXPECT_EQ(Row(r.Table, 0), (Cells{"pen, blue", "3"}));
  EXPECT_EQ(Row(r.Table, 1), (Cells{"ink", ""}));
}

// Pasted text behind a UTF-8 mark that is no UTF-8 (a fuzz input): its
// characters are Windows-1252's, and written and read again they stay so.
TEST(DataFileRead, MarkedTextThatIsNotUtf8ReadsAsWindows1252AndBackAgain) {
  const ReadResult r = DataFiles::ReadPastedText("\xEF\xBB\xBF\xFF\xFF\xFF\xD3");
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(r.Table.Heading(0), "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\x93");
  const ReadResult back = ReadDataText(DataFiles::WriteDataText(r.Table));
  ASSERT_TRUE(back.Opened) << back.Message;
  EXPECT_EQ(Headings(back.Table), Headings(r.Table));
}

// UTF-16 text with bytes that are no whole character is read with a
// stand-in character for them, and saved so: the note says so, and where
// they stand.
TEST(DataFileRead, UTF16TextWithHalfACharacterSaysWhere) {
  const auto bytes = [](std::initializer_list<int> b) {
    String s;
    for (const int c : b) s.push_back(static_cast<char>(c));
    return s;
  };
  const struct {
    const char* what;
    String file;
    const char* message;  // empty: no note
  } cases[] = {
      {"whole", bytes({0xFF, 0xFE, 'a', 0, '\n', 0, '1', 0, '\n', 0}), ""},
      {"a pair", bytes({0xFE, 0xFF, 0, 'a', 0, '\n', 0xD8, 0x3D, 0xDE, 0x00, 0, '\n'}), ""},
      {"cut short", bytes({0xFF, 0xFE, 'a', 0, '\n', 0, '1', 0, 0xE9}), "its last byte is half a character"},
      {"the first of a pair alone", bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 0x3D, 0xD8, '1', 0}),
       "bytes 7 and 8 are half of a character"},
      {"the second of a pair alone", bytes({0xFE, 0xFF, 0, 'a', 0, '\n', 0xDE, 0x00}), "bytes 7 and 8 are half"},
      {"the first of a pair last", bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 0x3D, 0xD8}), "bytes 7 and 8 are half"},
  };
  for (const auto& c : cases) {
    const String path = (std::filesystem::temp_directory_path() / ("parvex_utf16_" + std::to_string(getpid()))).string();
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.file;
    }
    const ReadResult r = ReadDataFile(path);
    std::filesystem::remove(path);
    EXPECT_TRUE(r.Opened) << c.what << ": " << r.Message;
    EXPECT_EQ(r.Message.find("is UTF-16 text, but") != String::npos, !String(c.message).empty())
        << c.what << ": " << r.Message;
    EXPECT_NE(r.Message.find(c.message), String::npos) << c.what << ": " << r.Message;
  }
}

TEST(DataFileRead, Latin1FileIsReadAndSaysSo) {
  ReadResult r = ReadDataFile(Fixture("latin1.csv"));
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(r.Table.Heading(0), "Caf\xc3\xa9");
  EXPECT_EQ(r.Table.Cell(0, 0), "Latt\xc3\xa9");
  EXPECT_NE(r.Message.find("Latin-1"), String::npos);
}

struct LineCase {
  const char* what;
  const char* text;
  std::vector<Cells> rows;  // heading first
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEnds, SplitAsTheConventionSays) {
  const LineCase& c = GetParam();
  ReadResult r = ReadDataText(c.text);
  ASSERT_TRUE(r.Opened) << c.what << ": " << r.Message;
  ASSERT_EQ(r.Table.RowCount() + 1, static_cast<Integer>(c.rows.size())) << c.what;
  EXPECT_EQ(Headings(r.Table), c.rows[0]) << c.what;
  for (Integer k = 1; k < static_cast<Integer>(c.rows.size()); ++k)
    EXPECT_EQ(Row(r.Table, k - 1), c.rows[static_cast<std::size_t>(k)]) << c.what << " row " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(
        LineCase{"line feeds", "a,b\n1,2\n3,4\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        LineCase{"carriage returns", "a,b\r1,2\r3,4", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        // CR LF is one line end, not a line feed at the start of every line
        LineCase{"CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        // with carriage returns as line ends, a lone line feed is text
        LineCase{"LF inside a CR file", "a,b\r1\n1,2\r", {{"a", "b"}, {"1\n1", "2"}}},
        // a file whose lines end in both ways: each ends a line
        LineCase{"CR LF with a lone LF and a lone CR", "a,b\r\n1,2\n3,4\r5,6\r\n",
                 {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", "6"}}},
        LineCase{"LF with one lone CR", "a,b\n1,2\n3,4\r5,6\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}, {"5", "6"}}},
        LineCase{"mixed line ends keep a quoted line feed", "a,b\r\n\"x\ny\",1\n2,3\r\n",
                 {{"a", "b"}, {"x\ny", "1"}, {"2", "3"}}},
        // carriage returns only inside quotes: the lines end at line feeds
        LineCase{"CR in quotes of an LF file", "a,b\n\"x\ry\",2\n", {{"a", "b"}, {"x\ry", "2"}}},
        LineCase{"no final line end", "a\tb\n1\t2", {{"a", "b"}, {"1", "2"}}},
        LineCase{"empty fields at the end", "a,b,c\n1,,\n", {{"a", "b", "c"}, {"1", "", ""}}},
        // a line of blanks alone is a blank line, not an observation
        LineCase{"lines of blanks in a comma file", "a,b\r\n1,2\r\n   \r\n3,4\r\n  \r\n ", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
        LineCase{"a line of blanks in a semicolon file", "a;b\n1,5;2\n \n3;4\n", {{"a", "b"}, {"1.5", "2"}, {"3", "4"}}},
        LineCase{"a line of blanks in a tab file", "a\tb\n  \n1\t2\n", {{"a", "b"}, {"1", "2"}}},
        LineCase{"blanks before a field are no blank line", "a,b\n  1,2\n", {{"a", "b"}, {" 1", "2"}}},
        LineCase{"double spaces collapse outside quotes",
                 "name,town\nNew  York,\"Two  spaces\"\n",
                 {{"name", "town"}, {"New York", "Two  spaces"}}},
        LineCase{"tab wins over comma", "a,1\tb\nx,y\tz\n", {{"a,1", "b"}, {"x,y", "z"}}},
        LineCase{"unclosed quote is a character", "a,b\n\"5 inch,2\n", {{"a", "b"}, {"\"5 inch", "2"}}},
        // the commas after a quote that is never closed separate fields
        LineCase{"unclosed quote opening the file", "\"x,y\n1,2\n", {{"\"x", "y"}, {"1", "2"}}},
        LineCase{"unclosed quote opening a tab file", "\"x\ty\r1\t2\r", {{"\"x", "y"}, {"1", "2"}}},
        LineCase{"text after a closing quote is kept", "a,b\n\"x\"y,2\n", {{"a", "b"}, {"xy", "2"}}},
        // a quote inside a field is a character, and hides no line end
        LineCase{"a quote inside a heading of a CR LF file", "a,Size (\")\r\n1,2\r\n3,4\r\n",
                 {{"a", "Size (\")"}, {"1", "2"}, {"3", "4"}}},
        LineCase{"a quote inside a field of mixed line ends", "a,b\n1,5\"\r\n2,3\n", {{"a", "b"}, {"1", "5\""}, {"2", "3"}}},
        LineCase{"a quote inside a heading before a quoted one", "a\"b,\"c d\"\n1,2\n", {{"a\"b", "c d"}, {"1", "2"}}},
        LineCase{"a doubled quote beside a CR in quotes of an LF file", "a,b\n\"x\"\"\ry\",2\n",
                 {{"a", "b"}, {"x\"\ry", "2"}}},
        // a quote with no quote after it opens nothing, and hides no line end
        LineCase{"an inch mark after a blank in a CR LF file", "a,Size \"\r\n1,2\r\n3,4\r\n",
                 {{"a", "Size \""}, {"1", "2"}, {"3", "4"}}},
        LineCase{"a quote never closed opening a field of a CR LF file", "a,\"open\r\n1,2\r\n3,4\r\n",
                 {{"a", "\"open"}, {"1", "2"}, {"3", "4"}}},
        LineCase{"an inch mark after a blank among mixed line ends", "a,Size \"\n1,2\r\n3,4\n",
                 {{"a", "Size \""}, {"1", "2"}, {"3", "4"}}},
        // one that a later quote closes still holds a carriage return
        LineCase{"a quote after a blank holding a CR of an LF file", "a,b \"x\ry\"\n1,2\n",
                 {{"a", "b \"x\ry\""}, {"1", "2"}}},
        LineCase{"byte order mark", "\xEF\xBB\xBFid,v\n1,2\n", {{"id", "v"}, {"1", "2"}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) {
      String n;
      for (char ch : String(info.param.what)) n.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      return n;
    });

struct BadCase {
  const char* what;
  String text;
  bool opens;
  const char* messagePart;  // "" when no message is expected
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, OpensWhatCanBeOpenedAndSaysWhatIsWrong) {
  const BadCase& c = GetParam();
  ReadResult r = ReadDataText(c.text);
  EXPECT_EQ(r.Opened, c.opens) << c.what << ": " << r.Message;
  if (*c.messagePart) {
    EXPECT_NE(r.Message.find(c.messagePart), String::npos) << c.what << ": " << r.Message;
  } else {
    EXPECT_EQ(r.Message, "") << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(BadCase{"empty", "", false, "empty"}, BadCase{"blank lines only", "\n \r\n\t\n", false, "empty"},
                      BadCase{"heading only", "a,b,c\n", true, "no observations"},
                      BadCase{"binary", String("PK\x03\x04\0\0\x14\0", 8) + "junk", false, "binary"},
                      BadCase{"short row", "a,b,c\n1,2\n4,5,6\n", true, "fewer fields"},
                      BadCase{"long row", "a,b\n1,2,3\n", true, "more fields"},
                      BadCase{"repeated heading", "x,X,\n1,2,3\n", true, "numbered name"},
                      BadCase{"unclosed quote opening the file", "\"x,y\n1,2\n", true,
                              "A quote (\") that opens a field in line 1 is never closed; it was read as an ordinary "
                              "character of that field."},
                      BadCase{"unclosed quote after blank lines", "a,b\n1,2\n\n3,\"4\n", true, "in line 4 is never closed"},
                      BadCase{"empty brace list", "{{     }}", false, "no data"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      String n;
      for (char ch : String(info.param.what)) n.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      return n;
    });

TEST(DataFileRead, RaggedRowsLoseNoField) {
  ReadResult r = ReadDataText("a,b\n1\n2,3,4,5\n");
  ASSERT_TRUE(r.Opened);
  EXPECT_EQ(r.Table.ColumnCount(), 4);
  EXPECT_EQ(Row(r.Table, 0), (Cells{"1", "", "", ""}));
  EXPECT_EQ(Row(r.Table, 1), (Cells{"2", "3", "4", "5"}));
  EXPECT_EQ(Headings(r.Table), (Cells{"a", "b", "Variable 3", "Variable 4"}));
}

TEST(DataFileRead, RenamedHeadingsAreUniqueIgnoringCase) {
  // "x 2" is taken by a later column, so the repeat of x becomes "x 3".
  ReadResult r = ReadDataText("x,X,,x 2,Variable 3\n1,2,3,4,5\n");
  ASSERT_TRUE(r.Opened);
  EXPECT_EQ(Headings(r.Table), (Cells{"x", "X 3", "Variable 3 2", "x 2", "Variable 3"}));
  // "X" beside "x" repeats it only in letter case: the note says that such
  // names count as the same, or the user would look for a repeat in vain.
  EXPECT_NE(r.Message.find("2 headings were empty or repeated (names that differ only in letter case count as the same)"),
            String::npos)
      << r.Message;
}

// Headings that differ only in letter case are repeats, of any length and
// in any script; those that differ otherwise are kept as they are.
TEST(DataFileRead, HeadingsAreRepeatsByTheirSmallLetterForms) {
  const String a127(127, 'a'), A127(127, 'A'), a128(128, 'a'), A128(128, 'A'), a200(200, 'a'), A200(200, 'A');
  struct Case {
    const char* what;
    Cells headings, expected;
  };
  for (const Case& k : std::vector<Case>{
           {"letter case", {"Weight", "WEIGHT", "weighT"}, {"Weight", "WEIGHT 2", "weighT 3"}},
           {"empty and repeated", {"", "x", "", "X"}, {"Variable 1", "x", "Variable 3", "X 2"}},
           {"accented capitals", {"\xC3\x84PFEL", "\xC3\xA4pfel"}, {"\xC3\x84PFEL", "\xC3\xA4pfel 2"}},
           {"accent after letters", {"abc\xC3\x84", "ABC\xC3\xA4"}, {"abc\xC3\x84", "ABC\xC3\xA4 2"}},
           {"accents differ", {"\xC3\x84pfel", "Apfel", "\xC3\xA4pfel x"}, {"\xC3\x84pfel", "Apfel", "\xC3\xA4pfel x"}},
           {"127 letters", {a127, A127}, {a127, A127 + " 2"}},
           {"128 letters", {a128, A128}, {a128, A128 + " 2"}},
           {"200 letters", {A200, a200, a200 + "b"}, {A200, a200 + " 2", a200 + "b"}},
           {"long and unique", {a128, a127, a200, A128 + "B"}, {a128, a127, a200, A128 + "B"}},
           {"lengths about eight", {"abcdefg", "abcdefgh", "abcdefghi", "ABCDEFGH"},
            {"abcdefg", "abcdefgh", "abcdefghi", "ABCDEFGH 2"}},
       }) {
    String heading, row;
    for (std::size_t c = 0; c < k.headings.size(); ++c) {
      heading += (c ? "," : "") + k.headings[c];
      row += (c ? "," : "") + std::to_string(c);
    }
    ReadResult r = ReadDataText(heading + "\n" + row + "\n");
    ASSERT_TRUE(r.Opened) << k.what;
    EXPECT_EQ(Headings(r.Table), k.expected) << k.what;
    std::vector<String> named = k.headings;
    DataFiles::Detail::MakeHeadingsUnique(named);
    EXPECT_EQ(named, k.expected) << k.what;
  }
}

TEST(DataFileRead, TenThousandColumns) {
  String heading, row;
  for (int c = 0; c < 10000; ++c) {
    heading += (c ? "," : "") + std::string("v") + std::to_string(c);
    row += (c ? "," : "") + std::to_string(c);
  }
  ReadResult r = ReadDataText(heading + "\n" + row + "\n" + row + "\n");
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(r.Table.ColumnCount(), 10000);
  EXPECT_EQ(r.Table.Heading(9999), "v9999");
  EXPECT_EQ(r.Table.Cell(1, 9999), "9999");
  EXPECT_EQ(r.Table.Cell(0, 5000), "5000");
}

// One repeat among thousands of headings, wherever the two fall, is found
// and renamed; without it nothing is.
TEST(DataFileRead, OneRepeatAmongManyHeadingsIsRenamedWhereverItFalls) {
  struct Case {
    int column, repeats;  // column (-1: none) is given the heading of column repeats
  };
  for (const Case& k : {Case{-1, 0}, Case{4999, 0}, Case{1, 0}, Case{2600, 2599}, Case{4999, 17}}) {
    String heading, row;
    for (int c = 0; c < 5000; ++c) {
      const String name = c == k.column ? "V" + std::to_string(k.repeats) : "v" + std::to_string(c);
      heading += (c ? "," : "") + name;
      row += (c ? "," : "") + std::to_string(c);
    }
    ReadResult r = ReadDataText(heading + "\n" + row + "\n");
    ASSERT_TRUE(r.Opened) << k.column;
    for (int c = 0; c < 5000; ++c) {
      const String expected = c == k.column ? "V" + std::to_string(k.repeats) + " 2" : "v" + std::to_string(c);
      ASSERT_EQ(r.Table.Heading(c), expected) << "repeat in column " << k.column;
    }
  }
}

TEST(DataFileRead, TenThousandRepeatsOfOneHeading) {
  String heading = "x", row = "0";
  for (int c = 1; c < 10000; ++c) {
    heading += ",x";
    row += "," + std::to_string(c);
  }
  ReadResult r = ReadDataText(heading + "\n" + row + "\n");
  ASSERT_TRUE(r.Opened);
  EXPECT_EQ(r.Table.Heading(0), "x");
  EXPECT_EQ(r.Table.Heading(1), "x 2");
  EXPECT_EQ(r.Table.Heading(9999), "x 10000");
}

TEST(DataFileRead, LongCellsAreKeptWhole) {
  const String longText(1000, 'q');
  ReadResult r = ReadDataText("a,b\n" + longText + ",x\ny," + longText + "\n");
  ASSERT_TRUE(r.Opened);
  EXPECT_EQ(r.Table.Cell(0, 0), longText);
  EXPECT_EQ(r.Table.Cell(0, 1), "x");
  EXPECT_EQ(r.Table.Cell(1, 1), longText);
}

// A file of several megabytes is read in pieces on many threads and judged
// (UTF-8 or not, text or binary) piece by piece: the pieces' seams fall
// inside two-byte characters, and one odd byte near the end decides for the
// whole file.
TEST(DataFileRead, LargeFileReadInPiecesIsJudgedWhole) {
  struct Case {
    const char* what;
    String tail;
    bool opened;
    const char* message;  // in the message, or "" for none
  };
  const Case cases[] = {
      {"all UTF-8", "", true, ""},
      {"a Latin-1 byte at the end", "\xff,2\n", true, "Latin-1"},
      {"a NUL byte at the end", String("x\0,2\n", 5), false, "binary"},
  };
  String body = "name,n\n";
  const String row = "\xc3\xa9t\xc3\xa9\xc3\xa9,1\n";  // "été" and a dot: 9 bytes
  const int rows = (9 << 20) / 9;  // about 9 MB
  for (int i = 0; i < rows; ++i) body += row;
  for (const Case& c : cases) {
    const auto path = std::filesystem::temp_directory_path() / ("parvex_large_read_test_" + std::to_string(getpid()) + ".csv");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << body << c.tail;
    }
    Threads use(8);
    ReadResult r = ReadDataFile(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(r.Opened, c.opened) << c.what << ": " << r.Message;
    if (*c.message) EXPECT_NE(r.Message.find(c.message), String::npos) << c.what << ": " << r.Message;
    else EXPECT_EQ(r.Message, "") << c.what;
    if (!r.Opened) continue;
    const bool latin1 = !c.tail.empty();
    ASSERT_EQ(r.Table.RowCount(), rows + (latin1 ? 1 : 0)) << c.what;
    // Read as Latin-1, each byte of a two-byte character is a character.
    const String first = latin1 ? "\xc3\x83\xc2\xa9t\xc3\x83\xc2\xa9\xc3\x83\xc2\xa9" : "\xc3\xa9t\xc3\xa9\xc3\xa9";
    for (Integer k : {Integer{0}, Integer{rows / 2}, Integer{rows - 1}}) {
      EXPECT_EQ(r.Table.Cell(k, 0), first) << c.what << " row " << k;
      EXPECT_EQ(r.Table.Cell(k, 1), "1") << c.what << " row " << k;
    }
  }
}

TEST(DataFileRead, TooLargeForMemoryIsRefusedBeforeReading) {
  DataFiles::ReadOptions options;
  options.MemoryLimit = 100;  // bytes
  ReadResult r = ReadDataFile(Fixture("survey.csv"), options);
  EXPECT_FALSE(r.Opened);
  EXPECT_NE(r.Message.find("too large"), String::npos) << r.Message;
}

TEST(DataFileRead, MissingFileSaysSo) {
  ReadResult r = ReadDataFile(Fixture("no-such-file.csv"));
  EXPECT_FALSE(r.Opened);
  EXPECT_NE(r.Message.find("no-such-file.csv"), String::npos);
}

TEST(DataFileRead, AFileThatCannotBeOpenedSaysWhichAndWhy) {
  const auto dir = std::filesystem::temp_directory_path() / ("parvex_open_refused_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "a folder");
  {
    std::ofstream out(dir / "big.csv", std::ios::binary);
    out << "x\n" << String((1 << 20) - 2, '1');  // 1 MB: about 5 MB to open
  }
  {
    std::ofstream out(dir / "bigger.csv", std::ios::binary);
    out << "x\n" << String((1 << 20) + 198, '1');  // 1,000 bytes more to open than 5 MB
  }
  // Opened as a file, a pipe that no program writes to would hold the open.
  ASSERT_EQ(mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
  struct Case {
    String path;
    Integer memoryLimit;
    const char* message;
  };
  const Case cases[] = {
      {Fixture("no-such-file.csv"), 0, "Could not open \"no-such-file.csv\": No such file or directory."},
      {(dir / "a folder").string(), 0, "Could not open \"a folder\": it is a folder, not a plain file."},
      {(dir / "pipe.csv").string(), 0, "Could not open \"pipe.csv\": it is a named pipe, not a plain file."},
      {(dir / "big.csv").string(), 2 << 20,
       "\"big.csv\" is too large to open: it needs about 5 MB of memory and 2 MB are free."},
      {(dir / "bigger.csv").string(), (5 << 20) + 500,
       "\"bigger.csv\" is too large to open: it needs about 6 MB of memory and 5 MB are free."},
  };
  for (const Case& c : cases) {
    DataFiles::ReadOptions options;
    options.MemoryLimit = c.memoryLimit;
    ReadResult r = ReadDataFile(c.path, options);
    EXPECT_FALSE(r.Opened) << c.path;
    EXPECT_EQ(r.Message, c.message);
  }
  std::filesystem::remove_all(dir);
}

// Memory that runs out while the file is read (here at the first report of
// progress, after a megabyte) is said of that file.
TEST(DataFileRead, MemoryThatRunsOutInTheReadingIsSaidOfTheFile) {
  const auto path = std::filesystem::temp_directory_path() / ("parvex_memory_" + std::to_string(getpid()) + ".csv");
  {
    std::ofstream out(path, std::ios::binary);
    out << "x\n";
    for (int i = 0; i < 1 << 20; ++i) out << "1\n";
  }
  Threads one(1);
  DataFiles::ReadOptions options;
  options.Progress = [](double) -> bool { throw std::bad_alloc(); };
  ReadResult r = ReadDataFile(path.string(), options);
  std::filesystem::remove(path);
  EXPECT_FALSE(r.Opened);
  EXPECT_EQ(r.Message, "There is not enough memory to open \"" + path.filename().string() + "\".");
}

// Another program may shorten or lengthen the file while it is read (here
// at the first report of progress, a megabyte in): what opens is the file
// as it then stands, cell for cell, on one thread and on several.
TEST(DataFileRead, AFileChangedWhileItIsReadOpensAsItThenStands) {
  const auto path = std::filesystem::temp_directory_path() / ("parvex_changed_" + std::to_string(getpid()) + ".csv");
  const auto rowsOf = [](int from, int to) {
    String text;
    for (int i = from; i < to; ++i) text += std::to_string(100000 + i) + ",a\n";  // 9 bytes
    return text;
  };
  const int rows = 1 << 17;  // 1.2 MB
  struct Case {
    const char* what;
    std::function<void()> change;
    int rows;
  };
  const Case cases[] = {
      {"left as it was", [] {}, rows},
      {"shortened", [&] { ASSERT_EQ(truncate(path.c_str(), 4 + 9 * (rows / 4)), 0); }, rows / 4},
      {"lengthened", [&] { std::ofstream(path, std::ios::binary | std::ios::app) << rowsOf(rows, rows + 1000); }, rows + 1000},
  };
  for (int threads : {1, 4}) {
    for (const Case& c : cases) {
      if (threads > 1 && c.rows != rows / 4) continue;  // the parts of a shortened file alone
      std::ofstream(path, std::ios::binary | std::ios::trunc) << "x,y\n" << rowsOf(0, rows);
      Threads use(threads);
      bool changed = false;
      DataFiles::ReadOptions options;
      options.Progress = [&](double) {
        if (!std::exchange(changed, true)) c.change();
        return true;
      };
      const ReadResult r = ReadDataFile(path.string(), options);
      const String what = String(c.what) + " on " + std::to_string(threads) + " threads";
      EXPECT_TRUE(changed) << what;
      ASSERT_TRUE(r.Opened) << what << ": " << r.Message;
      EXPECT_EQ(r.Message, "") << what;
      ASSERT_EQ(r.Table.RowCount(), c.rows) << what;
      ASSERT_EQ(r.Table.ColumnCount(), 2) << what;
      Integer wrong = -1;
      for (Integer k = 0; k < c.rows && wrong < 0; ++k)
        if (r.Table.CellView(k, 0) != std::to_string(100000 + k) || r.Table.CellView(k, 1) != "a") wrong = k;
      EXPECT_EQ(wrong, -1) << what << ": the first row not as in the file";
    }
  }
  std::filesystem::remove(path);
}

TEST(DataFileRead, ProgressCanStopTheReading) {
  // Read on one thread, the progress comes after every megabyte.
  Threads one(1);
  String text = "a,b\n";
  for (int i = 0; i < 300000; ++i) text += "12345,67890\n";
  int calls = 0;
  DataFiles::ReadOptions options;
  options.Progress = [&](double fraction) {
    EXPECT_GT(fraction, 0);
    EXPECT_LE(fraction, 1);
    return ++calls < 2;
  };
  ReadResult r = ReadDataText(text, options);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(r.Opened);
  EXPECT_NE(r.Message.find("stopped"), String::npos);
}

TEST(DataFileRead, ProgressCanStopAReadingOnManyThreads) {
  String text = "a,b\n";
  for (int i = 0; i < 600000; ++i) text += "12345,67890\n";
  for (int threads : {2, 5}) {
    Threads use(threads);
    int calls = 0;
    DataFiles::ReadOptions options;
    options.Progress = [&](double fraction) {
      EXPECT_GT(fraction, 0);
      EXPECT_LE(fraction, 1);
      ++calls;
      return false;
    };
    ReadResult r = ReadDataText(text, options);
    EXPECT_GE(calls, 1) << threads;
    EXPECT_FALSE(r.Opened) << threads;
    EXPECT_NE(r.Message.find("stopped"), String::npos) << threads;
  }
}

// ---- Writing and reading back -------------------------------------------------------

String RandomCell(std::mt19937& gen) {
  static const std::vector<String> pieces = {"a", "Z", "0", "1.5", "-2", ",", "\"", "\"\"", "\n", "\r", "\r\n", " ",
                                             "  ", "\t", "\f", "\x01", "*", "{", "}", "\xc3\xa9", "\xe2\x89\xa0", "\xce\xbb", "x y"};
  std::uniform_int_distribution<int> len(0, 5), pick(0, static_cast<int>(pieces.size()) - 1);
  String s;
  const int n = len(gen);
  for (int k = 0; k < n; ++k) s += pieces[static_cast<std::size_t>(pick(gen))];
  return s;
}

TEST(DataFileRoundTrip, RandomTablesSurviveSaveAndReopenCellForCell) {
  std::mt19937 gen(20261216);
  for (int trial = 0; trial < 300; ++trial) {
    std::uniform_int_distribution<int> cols(1, 6), rows(0, 8);
    const int nc = cols(gen), nr = rows(gen);
    CellTable t;
    std::vector<String> headings;
    for (int c = 0; c < nc; ++c) headings.push_back("h" + std::to_string(c) + RandomCell(gen));
    t.BeginBuild(headings);
    for (int r = 0; r < nr; ++r) {
      t.BeginRow();
      for (int c = 0; c < nc; ++c) t.AddField(RandomCell(gen));
      t.EndRow();
    }
    // Edits live beside the buffer and must be written too.
    if (nr > 0) t.SetCell(0, 0, RandomCell(gen));
    const String text = DataFiles::WriteDataText(t);
    Threads use(1 + trial % 4);
    ReadResult back = ReadDataText(text);
    ASSERT_TRUE(back.Opened) << "trial " << trial << ": " << back.Message << "\n" << text;
    ASSERT_EQ(back.Table.ColumnCount(), nc) << "trial " << trial << "\n" << text;
    ASSERT_EQ(back.Table.RowCount(), nr) << "trial " << trial << "\n" << text;
    for (int c = 0; c < nc; ++c) {
      ASSERT_EQ(back.Table.Heading(c), t.Heading(c)) << "trial " << trial;
      for (int r = 0; r < nr; ++r) ASSERT_EQ(back.Table.Cell(r, c), t.Cell(r, c)) << "trial " << trial << " cell " << r << "," << c << "\n" << text;
    }
  }
}

// Random texts of quoted fields holding line ends, stray quotes, blank lines,
// ragged rows and long cells: read in parts on several threads, they must give
// what one thread reading the whole gives.
TEST(DataFileRead, PartsReadOnThreadsGiveTheWholeReading) {
  static const std::vector<String> pieces = {"a", "7", "1.5", ",", "\"", "\"\"", "\n", "\r", "\r\n", " ", "  ", "\t",
                                             "*", "x y", "\n\n", "\"q\nr\"", String(300, 'L'), "\xc3\xa9"};
  std::mt19937 gen(4242);
  std::uniform_int_distribution<int> length(0, 400), pick(0, static_cast<int>(pieces.size()) - 1);
  for (int trial = 0; trial < 400; ++trial) {
    String text = trial % 3 == 0 ? "a b c\n" : trial % 3 == 1 ? "a,b,c\n" : "a\tb\tc\r\n";
    const int n = length(gen);
    for (int k = 0; k < n; ++k) text += pieces[static_cast<std::size_t>(pick(gen))];
    ReadResult whole;
    {
      Threads one(1);
      whole = ReadDataText(text);
    }
    for (int threads : {2, 3, 8}) {
      Threads use(threads);
      ExpectSameReading(whole, ReadDataText(text), "trial " + std::to_string(trial) + " on " + std::to_string(threads));
    }
  }
}

// Parts whose texts are few each but many together, a column of few texts in
// one part and many in another, fields beyond the heading's columns in every
// part.
TEST(DataFileRead, PartsJoinTheirColumnsWhateverEachKeeps) {
  String text = "many,mixed,few\n";
  for (int i = 0; i < 70000; ++i) {
    text += "t" + std::to_string(i) + "," + (i < 35000 ? std::to_string(i % 3) : std::to_string(i)) + "," +
            (i % 2 ? "yes" : "");
    if (i % 9999 == 0) text += ",extra" + std::to_string(i) + "," + String(260, 'w');
    text += "\n";
  }
  ReadResult whole;
  {
    Threads one(1);
    whole = ReadDataText(text);
  }
  ASSERT_TRUE(whole.Opened);
  ASSERT_EQ(whole.Table.RowCount(), 70000);
  ASSERT_EQ(whole.Table.ColumnCount(), 5);
  for (int threads : {2, 3, 8}) {
    Threads use(threads);
    ReadResult parts = ReadDataText(text);
    ExpectSameReading(whole, parts, std::to_string(threads) + " threads");
    EXPECT_EQ(parts.Table.ColumnCodeCount(2), 1);  // "yes" alone stays a few-text column
  }
}

// A column of tens of thousands of texts read in two parts keeps the kind,
// the numbers and the memory one pass over the whole gives it: numbered
// where its 16,384th text comes after the first 20,480 rows, however its
// texts fall between the parts, and plain where that text comes within them.
TEST(DataFileRead, ColumnsOfManyTextsReadInPartsAreNumberedAsInOnePass) {
  struct Case {
    const char* what;
    // The text of row i of rows.
    std::function<String(int)> cell;
    int rows;
    bool numbered;
  };
  const Case cases[] = {
      {"each part 10,000 texts, 20,000 together",
       [](int i) { return "t" + std::to_string(i < 30000 ? i % 10000 : 10000 + i % 10000); }, 60000, true},
      {"the later part 20,000 texts from its start",
       [](int i) { return "t" + std::to_string(i < 30000 ? i % 10000 : 10000 + (i - 30000) % 20000); }, 60000, true},
      {"empty in the first part, 20,000 texts after",
       [](int i) { return i < 60000 ? String() : "t" + std::to_string(i % 20000); }, 80000, true},
      {"the later part 70,000 texts, more than can be numbered",
       [](int i) { return "t" + std::to_string(i < 30000 ? i % 10000 : i); }, 100000, false},
      {"20,000 texts in the first 20,000 rows", [](int i) { return "t" + std::to_string(i % 20000); }, 40000, false},
      // 8,000 texts, then 9,000 more from row `from` on: the 16,384th at
      // row from + 8,383, each part fewer.
      {"the 16,384th text in row 20,479, each part fewer",
       [](int i) { return "t" + std::to_string(i < 12096 ? i % 8000 : 8000 + (i - 12096) % 9000); }, 24000, false},
      {"the 16,384th text in row 20,480, each part fewer",
       [](int i) { return "t" + std::to_string(i < 12097 ? i % 8000 : 8000 + (i - 12097) % 9000); }, 24000, true},
  };
  for (const Case& k : cases) {
    String text = "name,n\n";
    for (int i = 0; i < k.rows; ++i) text += k.cell(i) + "," + std::to_string(i % 7) + "\n";
    ReadResult whole;
    {
      Threads one(1);
      whole = ReadDataText(text);
    }
    ReadResult parts;
    {
      Threads two(2);
      parts = ReadDataText(text);
    }
    ASSERT_TRUE(whole.Opened && parts.Opened) << k.what;
    ExpectSameReading(whole, parts, k.what);
    const Integer codes = whole.Table.ColumnCodeCount(0);
    EXPECT_EQ(codes >= 0, k.numbered) << k.what << ": " << codes << " texts numbered in one pass";
    ASSERT_EQ(parts.Table.ColumnCodeCount(0), codes) << k.what << ": texts numbered read in parts";
    Integer wrong = 0;
    if (codes >= 0) {
      for (Integer code = 1; code <= codes; ++code)
        wrong += whole.Table.CodeText(0, static_cast<std::uint32_t>(code)) !=
                 parts.Table.CodeText(0, static_cast<std::uint32_t>(code));
      for (Integer r = 0; r < whole.Table.RowCount(); ++r) wrong += whole.Table.CellCode(r, 0) != parts.Table.CellCode(r, 0);
    }
    EXPECT_EQ(wrong, 0) << k.what << ": texts and cells numbered otherwise";
    EXPECT_EQ(parts.Table.MemoryBytes(), whole.Table.MemoryBytes()) << k.what;
  }
}

TEST(DataFileRoundTrip, FileOnDisk) {
  ReadResult r = ReadDataFile(Fixture("survey.csv"));
  ASSERT_TRUE(r.Opened);
  const auto path = std::filesystem::temp_directory_path() / ("parvex_roundtrip_test_" + std::to_string(getpid()) + ".csv");
  String message;
  ASSERT_TRUE(DataFiles::WriteDataFile(r.Table, path.string(), message)) << message;
  ReadResult back = ReadDataFile(path.string());
  std::filesystem::remove(path);
  ASSERT_TRUE(back.Opened);
  ASSERT_EQ(back.Table.RowCount(), r.Table.RowCount());
  for (Integer row = 0; row < r.Table.RowCount(); ++row) EXPECT_EQ(Row(back.Table, row), Row(r.Table, row));
}

// Texts whose first heading starts with what the start of a text means
// something by: written and read again, every cell is as it was.
TEST(DataFileRoundTrip, AFirstHeadingStartingLikeAMarkOrABraceListReadsBackAsItWas) {
  struct Case {
    const char* what;
    String text;
    String heading;
  } cases[] = {
      {"a second byte-order mark", "\xEF\xBB\xBF\xEF\xBB\xBFx,y\n1,2\n", "\xEF\xBB\xBFx"},
      {"a second UTF-16 mark", String("\xFE\xFF\xFE\xFF\0x\0,\0y\0\n\0" "1\0,\0" "2", 16), "\xEF\xBB\xBFx"},
      {"a brace", "\"{a\",b\n1,2\n", "{a"},
  };
  for (const Case& c : cases) {
    ReadResult r = ReadDataText(c.text);
    ASSERT_TRUE(r.Opened) << c.what << ": " << r.Message;
    ASSERT_EQ(r.Table.Heading(0), c.heading) << c.what;
    ExpectSameReading(r, ReadDataText(DataFiles::WriteDataText(r.Table)), c.what);
  }
}

// Written anew in its own form, a table reads back as the same columns: a
// comma in a space-separated field, or in the heading of one column of
// decimal commas, would otherwise make the text read as comma-separated.
TEST(DataFileRoundTrip, ACommaInASpaceFileOrInOneColumnsHeadingReadsBackAsItWas) {
  ReadResult spaced = ReadDataText("x y\n\"2,5\" a\n");
  ASSERT_TRUE(spaced.Opened) << spaced.Message;
  ASSERT_EQ(spaced.Table.Form().Separator, ' ');
  ExpectSameReading(spaced, ReadDataText(DataFiles::WriteDataText(spaced.Table)), "a space file");

  ReadResult column = ReadDataText("Weight\n62,5\n80\n");
  ASSERT_TRUE(column.Opened) << column.Message;
  ASSERT_TRUE(column.Table.Form().DecimalComma);
  column.Table.SetHeading(0, "Weight, kg");
  const ReadResult back = ReadDataText(DataFiles::WriteDataText(column.Table));
  ASSERT_TRUE(back.Opened) << back.Message;
  EXPECT_EQ(Headings(back.Table), std::vector<String>{"Weight, kg"});
  EXPECT_EQ(Row(back.Table, 0), Row(column.Table, 0));
}

TEST(DataFileWrite, QuotesOnlyWhatNeedsIt) {
  ReadResult r = ReadDataText("a,b\r\n1,x\r\n");
  r.Table.SetCell(0, 1, "say \"hi\", then go");
  EXPECT_EQ(DataFiles::WriteDataText(r.Table), "a,b\r\n1,\"say \"\"hi\"\", then go\"\r\n");
}

TEST(DataFileWrite, UnwritableFileSaysSo) {
  CellTable t;
  t.BeginBuild({"a"});
  String message;
  EXPECT_FALSE(DataFiles::WriteDataFile(t, "/nonexistent-folder/x.csv", message));
  EXPECT_NE(message.find("x.csv"), String::npos);
}

TEST(DataFileCopy, ThreeTextForms) {
  ReadResult r = ReadDataText("Name,Score\nA & B,1.5\n\"q\"\"t\",\n");
  ASSERT_TRUE(r.Opened);
  EXPECT_EQ(DataFiles::TableAsTabText(r.Table), "Name\tScore\nA & B\t1.5\nq\"t\t\n");
  EXPECT_EQ(DataFiles::TableAsLatex(r.Table), "Name & Score \\\\\n\\hline\nA \\& B & 1.5 \\\\\nq\"t &  \\\\\n");
  EXPECT_EQ(DataFiles::TableAsBraceList(r.Table), "{{\"Name\", \"Score\"}, {\"A & B\", 1.5}, {\"q\"\"t\", \"\"}}");
  // Each form that can be pasted back gives the same cells.
  for (const String& copy : {DataFiles::TableAsTabText(r.Table), DataFiles::TableAsBraceList(r.Table)}) {
    ReadResult back = DataFiles::ReadPastedText(copy);
    ASSERT_TRUE(back.Opened) << copy;
    for (Integer row = 0; row < r.Table.RowCount(); ++row) EXPECT_EQ(Row(back.Table, row), Row(r.Table, row)) << copy;
  }
}

// One column copied has no tab in its lines: pasted back, it is still one
// column, with its blanks, its commas and its empty cells where they were.
TEST(DataFileCopy, OneColumnPastesBackAsTheSameColumn) {
  const std::vector<Cells> cases = {
      {"my var", "New York", "", "1,5", "2"},
      {"v", "a b", "\"q\"", "{x}", ""},
  };
  for (const Cells& column : cases) {
    CellTable t;
    t.BeginBuild({column[0]});
    for (std::size_t k = 1; k < column.size(); ++k) {
      t.BeginRow();
      t.AddField(column[k]);
      t.EndRow();
    }
    t.EndBuild();
    const String copy = DataFiles::TableAsTabText(t);
    ReadResult back = DataFiles::ReadPastedText(copy);
    ASSERT_TRUE(back.Opened) << copy << ": " << back.Message;
    EXPECT_EQ(Headings(back.Table), Cells{column[0]}) << copy;
    Cells cells;
    for (Integer row = 0; row < back.Table.RowCount(); ++row) cells.push_back(back.Table.Cell(row, 0));
    EXPECT_EQ(cells, Cells(column.begin() + 1, column.end())) << copy;
  }
}

TEST(DataFileCopy, TheBraceListQuotesEveryHeadingAndEveryCellThatIsNoNumber) {
  ReadResult r = ReadDataText("\"say \"\"x\"\"\",12\n1e3,\"a \"\"b\"\"\"\n-2.5,\"\"\"\"\n");
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(DataFiles::TableAsBraceList(r.Table),
            "{{\"say \"\"x\"\"\", \"12\"}, {1e3, \"a \"\"b\"\"\"}, {-2.5, \"\"\"\"}}");
  ReadResult back = DataFiles::ReadPastedText(DataFiles::TableAsBraceList(r.Table));
  ASSERT_TRUE(back.Opened) << back.Message;
  EXPECT_EQ(Headings(back.Table), Headings(r.Table));
  for (Integer row = 0; row < r.Table.RowCount(); ++row) EXPECT_EQ(Row(back.Table, row), Row(r.Table, row));
}

// ---- Ringtones -------------------------------------------------------------------------

struct RingtoneCase {
  const char* text;
  bool ringtone;
};

class RingtoneTest : public ::testing::TestWithParam<RingtoneCase> {};

TEST_P(RingtoneTest, OnlyAListOfSettingsInTheMiddleMakesRingtoneText) {
  EXPECT_EQ(DataFiles::IsRingtoneText(GetParam().text), GetParam().ringtone) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, RingtoneTest,
                         ::testing::Values(RingtoneCase{"Tune:d=4,o=5,b=120:c,8e", true},
                                           RingtoneCase{"  Tune : D=8 , b=90 : p,c", true},
                                           RingtoneCase{"Time\n12:30:45\n", false},  // a time is data
                                           RingtoneCase{"a:b:c", false}, RingtoneCase{"Tune:d=4,x=2:c", false},
                                           RingtoneCase{"Tune::c", false}, RingtoneCase{"Tune:d=4:c:d", false},
                                           RingtoneCase{"Tune:d=four:c", false}));

TEST(Ringtone, NotesPitchesAndDurations) {
  // b=120: a quarter note lasts 0.5 s; c in octave 5 is note 72, a4 is 69.
  ReadResult r = DataFiles::ReadPastedText("Tune:d=4,o=5,b=120:c,8e,p,2a4.,c#6,zz");
  ASSERT_TRUE(r.Opened) << r.Message;
  EXPECT_EQ(r.Title, "Tune");
  EXPECT_EQ(Headings(r.Table), (Cells{"Note", "Pitch", "Duration"}));
  ASSERT_EQ(r.Table.RowCount(), 5);
  EXPECT_EQ(Row(r.Table, 0), (Cells{"1", "72", "0.5"}));
  EXPECT_EQ(Row(r.Table, 1), (Cells{"2", "76", "0.25"}));
  EXPECT_EQ(Row(r.Table, 2), (Cells{"3", "", "0.5"}));  // a pause has no pitch
  EXPECT_EQ(Row(r.Table, 3), (Cells{"4", "69", "1.5"}));  // dotted half note
  EXPECT_EQ(Row(r.Table, 4), (Cells{"5", "85", "0.5"}));
  EXPECT_NE(r.Message.find("1 note"), String::npos) << r.Message;
}

TEST(Ringtone, PastedTableWithTimesIsATable) {
  ReadResult r = DataFiles::ReadPastedText("Start\n12:30:45\n");
  ASSERT_TRUE(r.Opened);
  EXPECT_EQ(r.Table.Heading(0), "Start");
  EXPECT_EQ(r.Table.Cell(0, 0), "12:30:45");
}



String TempPath(const String& name) {
  return (std::filesystem::temp_directory_path() / ("parvex_form_" + std::to_string(getpid()) + "_" + name)).string();
}

void WriteBytes(const String& path, const String& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

String ReadBytes(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file read from disk and saved again.
struct Saved {
  ReadResult read;
  String bytes;
};
Saved OpenAndSave(const String& bytes, const std::function<void(CellTable&)>& edit = nullptr) {
  const String path = TempPath("in.csv"), out = TempPath("out.csv");
  WriteBytes(path, bytes);
  Saved s{ReadDataFile(path), String()};
  std::filesystem::remove(path);
  if (!s.read.Opened) return s;
  if (edit) edit(s.read.Table);
  String message;
  EXPECT_TRUE(DataFiles::WriteDataFile(s.read.Table, out, message)) << message;
  s.bytes = ReadBytes(out);
  std::filesystem::remove(out);
  return s;
}

// The UTF-16 bytes with each unit 80 00 (or 00 80) made the euro sign's, AC 20.
String ReplaceEuroUnit(const String& bytes, bool little) {
  String out = bytes;
  for (std::size_t i = 2; i + 1 < out.size(); i += 2) {
    const std::size_t low = little ? i : i + 1, high = little ? i + 1 : i;
    if (out[low] == '\x80' && out[high] == '\0') {
      out[low] = '\xAC';
      out[high] = '\x20';
    }
  }
  return out;
}

// A file read from disk, edited and saved over itself as the program saves
// the file a table was read from: the bytes it holds then.
String SaveOverItself(const String& bytes, const std::function<void(CellTable&)>& edit = nullptr) {
  const String path = TempPath("kept.csv");
  WriteBytes(path, bytes);
  ReadResult read = ReadDataFile(path);
  EXPECT_TRUE(read.Opened) << read.Message;
  if (edit) edit(read.Table);
  String message;
  EXPECT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, true)) << message;
  String saved = ReadBytes(path);
  std::filesystem::remove(path);
  return saved;
}

// One cell (with row -1, a heading) changed in a file saved over itself,
// and the bytes the file holds then.
struct EditCase {
  const char* what;
  String file;
  Integer row, column;
  String cell;
  String saved;
};
String SavedAfter(const EditCase& c) {
  return SaveOverItself(c.file, [&](CellTable& t) {
    if (c.row < 0) t.SetHeading(c.column, c.cell);
    else t.SetCell(c.row, c.column, c.cell);
  });
}


// Files as other programs write them: each is read into the cells it means
// and, saved unchanged over itself, is written back byte for byte; written
// anew elsewhere, it keeps its form (a space file's runs of spaces become
// one).
TEST(DataFileForm, FilesAreReadAsMeantAndSavedInTheirOwnForm) {
  const String note = "Read with ; between fields and , as the decimal point.";
  struct Case {
    const char* what;
    String file;
    std::vector<Cells> cells;  // the heading line first
    String message;
    String saved;  // empty: the file itself
  } cases[] = {
      {"semicolons and decimal commas, CR LF",
       "Name;Weight;Height\r\nAnna;62,5;1,68\r\nBen;80;1,82\r\n",
       {{"Name", "Weight", "Height"}, {"Anna", "62.5", "1.68"}, {"Ben", "80", "1.82"}},
       note, ""},
      {"semicolons and decimal commas, LF",
       "Name;Weight;Height\nAnna;62,5;1,68\nBen;-0,5;1,5e3\n",
       {{"Name", "Weight", "Height"}, {"Anna", "62.5", "1.68"}, {"Ben", "-0.5", "1.5e3"}},
       note, ""},
      {"quoted fields of a semicolon file stay text",
       "\"a;1\";b\n\"1,5\";2,5\nx y;\"3;4\"\n",
       {{"a;1", "b"}, {"1,5", "2.5"}, {"x y", "3;4"}},
       note, "\"a;1\";b\n\"1,5\";2,5\n\"x y\";\"3;4\"\n"},
      // Numbers with decimal points stay so when saved.
      {"semicolons and decimal points", "a;b\n1.5;2.5\n\"1,5\";3\n", {{"a", "b"}, {"1.5", "2.5"}, {"1,5", "3"}},
       "Read with ; between fields.", ""},
      {"a comma file, LF", "a,b\n1,2.5\nx,\"y,z\"\n", {{"a", "b"}, {"1", "2.5"}, {"x", "y,z"}}, "", ""},
      {"a comma file, CR LF", "a,b\r\n1,2.5\r\n", {{"a", "b"}, {"1", "2.5"}}, "", ""},
      {"a comma file, CR", "a,b\r1,2.5\r", {{"a", "b"}, {"1", "2.5"}}, "", ""},
      {"a semicolon only in a field", "name,note\nA,x;y\nB,z\n", {{"name", "note"}, {"A", "x;y"}, {"B", "z"}}, "", ""},
      {"semicolons on the heading line only", "a;b\n1\n2\n", {{"a;b"}, {"1"}, {"2"}}, "", ""},
      {"semicolons and a tab on the heading line", "a;b\tc\n1;2\t3\n", {{"a;b", "c"}, {"1;2", "3"}}, "", ""},
      {"a semicolon inside a quoted text that does not start its field",
       "\"a,b\",\"c;d\"\n\"1,2\",\"3;4\"\n", {{"a,b", "c;d"}, {"1,2", "3;4"}}, "", "\"a,b\",\"c;d\"\n\"1,2\",3;4\n"},
      {"a tab file", "a\tb\n1,5\t2\n", {{"a", "b"}, {"1,5", "2"}}, "", ""},
      {"a space file", "a b\n1  2.5\n", {{"a", "b"}, {"1", "2.5"}}, "", "a b\n1 2.5\n"},
  };
  for (const Case& c : cases) {
    const Saved s = OpenAndSave(c.file);
    ASSERT_TRUE(s.read.Opened) << c.what << ": " << s.read.Message;
    EXPECT_EQ(s.read.Message, c.message) << c.what;
    EXPECT_EQ(Headings(s.read.Table), c.cells[0]) << c.what;
    ASSERT_EQ(s.read.Table.RowCount() + 1, static_cast<Integer>(c.cells.size())) << c.what;
    for (std::size_t r = 1; r < c.cells.size(); ++r)
      EXPECT_EQ(Row(s.read.Table, static_cast<Integer>(r) - 1), c.cells[r]) << c.what << " row " << r;
    EXPECT_EQ(s.bytes, c.saved.empty() ? c.file : c.saved) << c.what;
    // What was saved opens again into the same cells.
    const ReadResult back = ReadDataText(s.bytes);
    EXPECT_EQ(Headings(back.Table), c.cells[0]) << c.what << " read back";
    ASSERT_EQ(back.Table.RowCount(), s.read.Table.RowCount()) << c.what << " read back";
    for (std::size_t r = 1; r < c.cells.size(); ++r)
      EXPECT_EQ(Row(back.Table, static_cast<Integer>(r) - 1), c.cells[r]) << c.what << " read back, row " << r;
    EXPECT_EQ(SaveOverItself(c.file), c.file) << c.what << ", saved over itself";
  }
}

// What the program writes into a semicolon file keeps its form: a number is
// written with a decimal comma, and a text that would read as one is quoted.
TEST(DataFileForm, ChangedCellsOfASemicolonFileAreWrittenInItsForm) {
  const Saved s = OpenAndSave("Name;Weight\nAnna;62,5\nBen;80\n", [](CellTable& t) {
    t.SetCell(0, 1, "63.25");
    t.SetCell(1, 1, "7,5");
    t.SetCell(1, 0, "Ben; Jr.");
  });
  EXPECT_EQ(s.bytes, "Name;Weight\nAnna;63,25\n\"Ben; Jr.\";\"7,5\"\n");
  const ReadResult back = ReadDataText(s.bytes);
  EXPECT_EQ(Row(back.Table, 0), (Cells{"Anna", "63.25"}));
  EXPECT_EQ(Row(back.Table, 1), (Cells{"Ben; Jr.", "7,5"}));
}

// A table that comes from no file is written as the program writes a new
// file: commas, decimal points, CR LF.
TEST(DataFileForm, ATableFromNoFileIsWrittenWithCommasAndCrLf) {
  EXPECT_EQ(DataFiles::WriteDataText(DataFiles::ReadPastedText("a;b\n1,5;2\n").Table), "a,b\r\n1.5,2\r\n");
  EXPECT_EQ(DataFiles::WriteDataText(DataFiles::ReadPastedText("a\tb\n1\t2\n").Table), "a,b\r\n1,2\r\n");
  CellTable built;
  built.BeginBuild({"x", "y"});
  built.BeginRow();
  built.AddField("1.5");
  built.AddField("a");
  built.EndRow();
  built.EndBuild();
  EXPECT_EQ(DataFiles::WriteDataText(built), "x,y\r\n1.5,a\r\n");
}

// Fields the reading makes anew (a quoted field without its quotes, a
// field with its double spaces taken out, a number with its decimal comma
// made a point) are kept as made, in files of many rows, beside fields read
// as they stand.
TEST(DataFileRead, FieldsMadeAnewKeepTheirTextsInALongFile) {
  struct Case {
    const char* what;
    char sep;
    std::function<Cells(int)> row;  // the cells as read
    std::function<String(int)> line;
  };
  const Case cases[] = {
      {"quotes and double spaces", ',',
       [](int i) { return Cells{"q" + std::to_string(i) + ",\"x\"", "a b" + std::to_string(i % 7), std::to_string(i)}; },
       [](int i) { return "\"q" + std::to_string(i) + ",\"\"x\"\"\",a  b" + std::to_string(i % 7) + "," + std::to_string(i); }},
      {"decimal commas", ';',
       [](int i) { return Cells{std::to_string(i) + ".5", "n;" + std::to_string(i), std::to_string(i % 3) + "." + std::to_string(i % 10)}; },
       [](int i) { return std::to_string(i) + ",5;\"n;" + std::to_string(i) + "\";" + std::to_string(i % 3) + "," + std::to_string(i % 10); }},
  };
  for (const Case& c : cases) {
    String text = String("a") + c.sep + "b" + c.sep + "c\n";
    const int rows = 5000;
    for (int i = 0; i < rows; ++i) text += c.line(i) + "\n";
    for (int threads : {1, 3}) {
      Threads use(threads);
      const ReadResult r = ReadDataText(text);
      ASSERT_TRUE(r.Opened) << c.what;
      ASSERT_EQ(r.Table.RowCount(), rows) << c.what;
      ASSERT_EQ(r.Table.ColumnCount(), 3) << c.what;
      for (int i = 0; i < rows; ++i) ASSERT_EQ(Row(r.Table, i), c.row(i)) << c.what << " row " << i << " on " << threads;
    }
  }
}

// A file read from disk hands back the memory of its text as the parts read
// it, unless a quote stands anywhere in it: then a part may be read again,
// or a line counted for the note of an unclosed quote. Whichever, the cells
// and the note are those of reading the same text held whole.
TEST(DataFileRead, ALargeFileReadsAsItsTextHeldWhole) {
  // Long rows, so that a few cells make up the eight megabytes in which
  // each of two parts holds a whole large page.
  const auto row = [](int i) {
    return std::to_string(i) + "," + String(80, static_cast<char>('a' + i % 26)) + std::to_string(i % 7) + "\n";
  };
  const int rows = 96000;
  String first = "id,word\n", second;
  for (int i = 0; i < rows / 2; ++i) first += row(i);
  for (int i = rows / 2; i < rows; ++i) second += row(i);
  // A quoted field of many line ends across the middle, where the second
  // part would start.
  String across = std::to_string(rows / 2) + ",\"";
  for (int k = 0; k < 20000; ++k) across += "x\n";
  across += "\"\n";
  struct Case {
    const char* what;
    String text;
  };
  const Case cases[] = {
      {"no quote", first + second},
      {"a quoted field across a part's start", first + across + second},
      {"an unclosed quote near the end", first + second + "1,\"open\n" + row(7)},
  };
  const auto path = std::filesystem::temp_directory_path() / ("parvex_release_test_" + std::to_string(getpid()) + ".csv");
  for (const Case& c : cases) {
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.text;
    }
    ReadResult whole;
    {
      Threads one(1);
      whole = ReadDataText(c.text);
    }
    ASSERT_TRUE(whole.Opened) << c.what;
    ASSERT_GE(c.text.size(), std::size_t{8} << 20) << c.what;
    for (int threads : {1, 2}) {
      if (threads == 1 && &c != cases) continue;  // one part is never read again
      Threads use(threads);
      ExpectSameReading(whole, ReadDataFile(path.string()), String(c.what) + " on " + std::to_string(threads));
    }
  }
  std::filesystem::remove(path);
}

// The semicolon file read in parts on threads reads as it does whole.
TEST(DataFileForm, ASemicolonFileReadOnThreadsIsReadAsWhole) {
  String text = "id;w;name\n";
  for (int i = 0; i < 3000; ++i) text += std::to_string(i) + ";" + std::to_string(i % 97) + "," + std::to_string(i % 10) + ";\"n;" + std::to_string(i) + "\"\n";
  const ReadResult whole = ReadDataText(text);
  ASSERT_EQ(whole.Table.Cell(2999, 1), "89.9");
  ASSERT_EQ(whole.Table.Cell(2999, 2), "n;2999");
  for (int threads : {2, 7}) {
    Threads t(threads);
    ExpectSameReading(whole, ReadDataText(text), std::to_string(threads) + " threads");
  }
}

// Saved over the file it was read from, a table changes the bytes of the
// fields the user changed and nothing else: the fields left as they were
// keep their quotes, blanks and decimal marks, each line its separators and
// line end, the text its byte-order mark, blank lines and a last line
// without a line end. A field changed is written in the file's own form.
TEST(DataFileKept, OnlyTheChangedFieldsChange) {
  const EditCase cases[] = {
      {"unquoted blanks and needless quotes", "city,n,note\r\nNew York,1,a b\r\n\"quoted\",2, x \r\n", 1, 1, "20",
       "city,n,note\r\nNew York,1,a b\r\n\"quoted\",20, x \r\n"},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBFname,n\r\nJos\xC3\xA9,1\r\n\xE4\xB8\xAD,2\r\n", 0, 1, "3",
       "\xEF\xBB\xBFname,n\r\nJos\xC3\xA9,3\r\n\xE4\xB8\xAD,2\r\n"},
      {"a tab file", "a\tb\n\"1\"\t2\n3\t4\n", 1, 0, "30", "a\tb\n\"1\"\t2\n30\t4\n"},
      {"a space file", "a b\n 1  2\n3   4\n", 1, 1, "40", "a b\n 1  2\n3   40\n"},
      {"points in a semicolon file of decimal commas", "name;w;code\nAnn;62,5;a\nBen;80.5;1.5\n", 0, 0, "Anna",
       "name;w;code\nAnna;62,5;a\nBen;80.5;1.5\n"},
      {"a number changed in a semicolon file", "name;w\r\nAnn;62,5\r\nBen;80\r\n", 1, 1, "80.25",
       "name;w\r\nAnn;62,5\r\nBen;80,25\r\n"},
      {"a last line without a line end", "x,y\r\n1,2\r\n3,4", 0, 0, "10", "x,y\r\n10,2\r\n3,4"},
      {"the last line, without a line end, changed", "x,y\n1,2\n3,4", 1, 1, "5", "x,y\n1,2\n3,5"},
      {"blank lines", "\nx,y\n\n1,2\n\n3,4\n\n", 1, 0, "7", "\nx,y\n\n1,2\n\n7,4\n\n"},
      {"lines of blanks", "x,y\r\n1,2\r\n  \r\n3,4\r\n \r\n", 1, 0, "7", "x,y\r\n1,2\r\n  \r\n7,4\r\n \r\n"},
      {"a changed text that needs quotes", "x,y\n1,2\n", 0, 1, "a,b", "x,y\n1,\"a,b\"\n"},
      {"a short row filled", "a,b,c\n1,2\n3,4,5\n", 0, 2, "9", "a,b,c\n1,2,9\n3,4,5\n"},
      {"a short row left short", "a,b,c\n1,2\n3,4,5\n", 1, 0, "6", "a,b,c\n1,2\n6,4,5\n"},
      // The column the longer row gave is not the user's: the other rows,
      // as wide as the heading line, keep their bytes.
      {"a row longer than the heading line", "a,b\n1,2,3\n4,5\n", 1, 0, "6", "a,b\n1,2,3\n6,5\n"},
      {"a row longer than the heading line, CR LF", "a,b\r\n1,2\r\n3,4,5\r\n", 0, 1, "7",
       "a,b\r\n1,7\r\n3,4,5\r\n"},
      {"an empty heading", "a,,c\n1,2,3\n", 0, 0, "7", "a,,c\n7,2,3\n"},
      {"a heading changed", "a, b\n1,2\n", -1, 1, "c d", "a,\"c d\"\n1,2\n"},
      {"a missing value", "a,b\n*,2\n3,*\n", 1, 0, "4", "a,b\n*,2\n4,*\n"},
      // Unquoted, the edit would give every line one semicolon, and the
      // file would read back as a semicolon file.
      {"an edit that would make a semicolon file", "a;b,c\n1,2\n", 0, 0, "1;5", "a;b,c\n\"1;5\",2\n"},
      {"a quoted field over two lines", "a,b\r\n\"x\ny\",1\r\n2,3\r\n", 1, 1, "4", "a,b\r\n\"x\ny\",1\r\n2,4\r\n"},
      {"mixed line ends", "a,b\r\n1,2\n3,4\r5,6\r\n", 1, 1, "40", "a,b\r\n1,2\n3,40\r5,6\r\n"},
      {"the last line of mixed line ends", "a,b\n1,2\r\n3,4", 1, 0, "\"", "a,b\n1,2\r\n\"\"\"\",4"},
      {"a quote inside a heading of a CR LF file", "a,Size (\")\r\n1,2\r\n", 0, 1, "3", "a,Size (\")\r\n1,3\r\n"},
      {"an inch mark after a blank in a CR LF file", "a,Size \"\r\n1,2\r\n3,4\r\n", 1, 1, "5",
       "a,Size \"\r\n1,2\r\n3,5\r\n"},
      {"an inch mark after a blank among mixed line ends", "a,Size \"\n1,2\r\n3,4\n", 0, 1, "20",
       "a,Size \"\n1,20\r\n3,4\n"},
  };
  for (const EditCase& c : cases) {
    const String saved = SavedAfter(c);
    EXPECT_EQ(saved, c.saved) << c.what;
    const ReadResult back = ReadDataText(saved);
    EXPECT_EQ(back.Table.Cell(c.row < 0 ? 0 : c.row, c.column), c.row < 0 ? "2" : c.cell) << c.what << " read back";
  }
}

// A field that opens a quote never closed reads with the quote as an
// ordinary character only while no lone quote follows it. Saved unchanged,
// the file keeps it; once an edit writes a quote after it or a sort moves
// it before one, it is written quoted, so that the file reads back as the
// table and no rows run together.
TEST(DataFileKept, AQuoteNeverClosedStaysAnOrdinaryCharacter) {
  const struct {
    const char* what;
    String file;
    std::function<void(CellTable&)> edit;
    String saved;
  } cases[] = {
      {"saved unchanged", "a,b\n1,\"open\n2,3\n", nullptr, "a,b\n1,\"open\n2,3\n"},
      {"a cell after it edited to a quoted text", "a,b\n1,\"open\n2,3\n",
       [](CellTable& t) { t.SetCell(1, 0, "x, y"); }, "a,b\n1,\"\"\"open\"\n\"x, y\",3\n"},
      {"a cell before it edited", "a,b\r\n1,2\r\n3,\"open\r\n", [](CellTable& t) { t.SetCell(0, 0, "5"); },
       "a,b\r\n5,2\r\n3,\"\"\"open\"\r\n"},
      {"its row sorted before a quoted field", "a,b\n\"q\",1\n2,\"open\n",
       [](CellTable& t) { t.ReorderRows({1, 0}); }, "a,b\n2,\"\"\"open\"\n\"q\",1\n"},
      {"in the heading line", "\"a,b\n1,2\n", [](CellTable& t) { t.SetCell(0, 1, "\""); },
       "\"\"\"a\",b\n1,\"\"\"\"\n"},
      {"opening a heading of a CR LF file", "a,\"open\r\n1,2\r\n3,4\r\n", [](CellTable& t) { t.SetCell(0, 0, "7"); },
       "a,\"\"\"open\"\r\n7,2\r\n3,4\r\n"},
  };
  for (const auto& c : cases) {
    CellTable edited = ReadDataText(c.file).Table;
    if (c.edit) c.edit(edited);
    const String saved = SaveOverItself(c.file, c.edit);
    EXPECT_EQ(saved, c.saved) << c.what;
    const ReadResult back = ReadDataText(saved);
    EXPECT_EQ(Headings(back.Table), Headings(edited)) << c.what;
    ASSERT_EQ(back.Table.RowCount(), edited.RowCount()) << c.what;
    for (Integer r = 0; r < edited.RowCount(); ++r) EXPECT_EQ(Row(back.Table, r), Row(edited, r)) << c.what << " row " << r;
  }
  // A file of two names is written in place, its text made twice: both
  // times alike.
  const String path = TempPath("unclosed.csv"), other = TempPath("unclosed-link.csv");
  WriteBytes(path, "a,b\n1,\"open\n2,3\n");
  std::filesystem::remove(other);
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  ReadResult read = ReadDataFile(path);
  read.Table.SetCell(1, 0, "x, y");
  String message;
  ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, true)) << message;
  EXPECT_EQ(ReadBytes(path), "a,b\n1,\"\"\"open\"\n\"x, y\",3\n");
  EXPECT_EQ(ReadBytes(other), ReadBytes(path));
  std::filesystem::remove(path);
  std::filesystem::remove(other);
}

// A row moved moves as it was, and the file's last line, which had no line
// end, gets one where it now stands before others; rows and columns added
// are added in the file's form. Saved again, the rows are where the last
// save put them.
TEST(DataFileKept, RowsMovedAndAddedKeepTheirBytes) {
  const String path = TempPath("moved.csv");
  WriteBytes(path, "x y\n3  \"c\"\n1 a\n2   b");
  ReadResult read = ReadDataFile(path);
  ASSERT_TRUE(read.Opened) << read.Message;
  CellTable& t = read.Table;
  t.ReorderRows({1, 2, 0});
  t.AddRow("4");
  t.SetColumnCount(3);
  t.SetHeading(2, "z");
  t.SetCell(3, 2, "new row");
  String message;
  ASSERT_TRUE(DataFiles::WriteDataFile(t, path, message, true)) << message;
  EXPECT_EQ(ReadBytes(path), "x y z\n1 a \"\"\n2   b \"\"\n3  \"c\" \"\"\n4 \"\" \"new row\"");
  t.TakeShownRowsAsFileRows();
  t.ReorderRows({3, 0, 1, 2});
  t.SetCell(2, 1, "B");
  ASSERT_TRUE(DataFiles::WriteDataFile(t, path, message, true)) << message;
  EXPECT_EQ(ReadBytes(path), "x y z\n4 \"\" \"new row\"\n1 a \"\"\n2   B \"\"\n3  \"c\" \"\"");
  std::filesystem::remove(path);
}

// Many rows moved, some of lines hundreds of bytes long, each come from
// where the file holds it.
TEST(DataFileKept, ManyRowsMovedEachComeFromTheirOwnLine) {
  std::vector<String> lines;
  for (int i = 0; i < 300; ++i)
    lines.push_back(std::to_string(i) + ", " + (i % 7 == 0 ? String(250 + i, 'w') : "\"t" + std::to_string(i) + "\"") + "\r\n");
  String file = "n,text\r\n";
  for (const String& l : lines) file += l;
  std::vector<Integer> reversed;
  for (Integer r = 299; r >= 0; --r) reversed.push_back(r);
  String expected = "n,text\r\n";
  for (int i = 299; i >= 0; --i) expected += i == 150 ? "150,x\r\n" : lines[static_cast<std::size_t>(i)];
  EXPECT_EQ(SaveOverItself(file, [&](CellTable& t) {
              t.ReorderRows(reversed);
              t.SetCell(149, 1, "x");
            }),
            expected);
}

// A column added to a file and saved over it: every row that was as wide
// as the heading line gets the new field, empty or not, so the file reads
// back without a note of short rows; a row the file already held short
// stays as it was.
TEST(DataFileKept, AColumnAddedGivesEveryFullRowItsField) {
  const struct {
    const char* what;
    String file;
    String saved;
    bool shortRow = false;  // the file held one row short
  } cases[] = {
      {"commas, CR LF, a byte-order mark and quotes",
       "\xEF\xBB\xBFw,\"a, b\"\r\n1,\"x\ny\"\r\n,2\r\n3\r\n",
       "\xEF\xBB\xBFw,\"a, b\",\"log w\"\r\n1,\"x\ny\",0\r\n,2,\r\n3\r\n", true},
      {"tabs", "w\tn\n1\t2\n\t3\n", "w\tn\t\"log w\"\n1\t2\t0\n\t3\t\n"},
      {"semicolons", "w;n\n1,5;2\n;3\n", "w;n;\"log w\"\n1,5;2;0\n;3;\n"},
      {"spaces", "w n\n1 2\n* 3\n", "w n \"log w\"\n1 2 0\n* 3 \"\"\n"},
      {"a row longer than the heading line", "w,n\n1,2,9\n3,4\n", "w,n,\"Variable 3\",\"log w\"\n1,2,9,0\n3,4,,\n"},
  };
  for (const auto& c : cases) {
    const String saved = SaveOverItself(c.file, [](CellTable& t) {
      t.SetColumnCount(t.ColumnCount() + 1);
      t.SetHeading(t.ColumnCount() - 1, "log w");
      t.SetCell(0, t.ColumnCount() - 1, "0");
    });
    EXPECT_EQ(saved, c.saved) << c.what;
    const ReadResult back = ReadDataText(saved);
    EXPECT_EQ(back.Message.starts_with("1 row has fewer fields"), c.shortRow) << c.what << ": " << back.Message;
  }
}

// A file of many columns and a few rows, its fields of every kind (numbers,
// quoted texts, empty and missing cells, long texts, a column of a text per
// row), saved over itself after an edit and a heading changed, keeps every
// other byte, and reads back with the edit where it was made.
TEST(DataFileKept, AWideFileKeepsItsBytesButForItsEdits) {
  const int columns = 3000;
  auto field = [](int r, int c) -> String {
    switch (c % 6) {
      case 0: return std::to_string(c % 97) + "." + std::to_string(r);
      case 1: return "\"t " + std::to_string(c % 5) + "\"";
      case 2: return r == 1 ? "" : "*";
      case 3: return c % 600 == 3 ? String(300, static_cast<char>('a' + r)) : "x";
      case 4: return "id" + std::to_string(c * 3 + r);
      default: return std::to_string(r % 2);
    }
  };
  auto file = [&](int editedRow, int editedColumn, const String& edit, const String& heading7) {
    String text;
    for (int c = 0; c < columns; ++c) text += (c ? "," : "") + (c == 7 ? heading7 : "h" + std::to_string(c));
    text += "\r\n";
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < columns; ++c) text += (c ? "," : "") + (r == editedRow && c == editedColumn ? edit : field(r, c));
      text += "\r\n";
    }
    return text;
  };
  const String original = file(-1, -1, "", "h7");
  EXPECT_EQ(SaveOverItself(original), original);
  const String saved = SaveOverItself(original, [](CellTable& t) {
    EXPECT_EQ(t.Cell(2, 603), String(300, 'c'));
    t.SetCell(1, 2004, "edited");
    t.SetHeading(7, "renamed");
  });
  EXPECT_EQ(saved, file(1, 2004, "edited", "renamed"));
  const ReadResult back = ReadDataText(saved);
  EXPECT_EQ(back.Table.Cell(1, 2004), "edited");
  EXPECT_EQ(back.Table.Heading(7), "renamed");
}

// A wide file's headings of every length (short ones and long ones, with
// spaces and units) are saved over the file
// byte for byte, and a short heading renamed long and a long one renamed
// short are the only fields that change.
TEST(DataFileKept, AWideFileKeepsHeadingsOfEveryLength) {
  const int columns = 2000;
  auto heading = [](int c) -> String {
    switch (c % 4) {
      case 0: return "v" + std::to_string(c);
      case 1: return "Height of plant " + std::to_string(c) + " (cm)";
      case 2: return "w" + String(static_cast<std::size_t>(c % 20), 'k') + std::to_string(c);
      default: return "\"mass " + std::to_string(c) + " kg\"";
    }
  };
  auto file = [&](const std::map<int, String>& renamed) {
    String text;
    for (int c = 0; c < columns; ++c) {
      const auto r = renamed.find(c);
      text += (c ? "," : "") + (r == renamed.end() ? heading(c) : r->second);
    }
    text += "\r\n";
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < columns; ++c) text += (c ? "," : "") + std::to_string((c * 7 + r) % 100) + ".5";
      text += "\r\n";
    }
    return text;
  };
  const String original = file({});
  EXPECT_EQ(SaveOverItself(original), original);
  const String longName = "Length of the leaf in mm";
  const String saved = SaveOverItself(original, [&](CellTable& t) {
    EXPECT_EQ(t.Heading(1), "Height of plant 1 (cm)");
    EXPECT_EQ(t.Heading(3), "mass 3 kg");
    t.SetHeading(4, longName);
    t.SetHeading(5, "h5");
  });
  // A new heading with spaces is written quoted.
  EXPECT_EQ(saved, file({{4, "\"" + longName + "\""}, {5, "h5"}}));
}

// A column of a few cells keeps them in a few bytes of its own, within
// limits of room, of texts, of a text's length and of cells. Files whose
// columns fall on either side of each limit, narrow and wide alike, read
// back every cell as the file has it; saved over themselves after an edit,
// a heading renamed long and one renamed by the case of a letter alone,
// they keep every other byte, and read back with the edits.
TEST(DataFileKept, ColumnsOfAFewCellsKeepTheirBytesOnEitherSideOfEachLimit) {
  struct Field {
    String raw, cell;  // as the file has it, and as it reads
  };
  auto plain = [](const std::vector<String>& cells) {
    std::vector<Field> fields;
    for (const String& c : cells) fields.push_back({c, c == "*" ? String() : c});
    return fields;
  };
  auto rows = [&](int count, int texts, const String& prefix, int emptyUntil = 0) {
    std::vector<String> cells;
    for (int r = 0; r < count; ++r) cells.push_back(r < emptyUntil ? (r % 2 ? "*" : "") : prefix + std::to_string(r % texts));
    return plain(cells);
  };
  struct Case {
    const char* what;
    std::vector<Field> fields;  // of each column, row by row
  };
  const Case cases[] = {
      {"texts that fill the record", plain({"1234567", "abcdefg", "xyz123"})},
      {"a byte more", plain({"1234567", "abcdefg", "xyz1234"})},
      {"quotes, spaces, UTF-8, empty and missing cells",
       {{"\"a, \"\"b\"\"\"", "a, \"b\""}, {"\"  pad  \"", "  pad  "}, {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xE2\x82\xAC" "5", "\xE2\x82\xAC" "5"}, {"", ""}, {"*", ""}, {"\"\"", ""}}},
      {"8 texts", rows(8, 8, "t")},
      {"9 texts", rows(9, 9, "t")},
      {"a text of 255 bytes", plain({"s", String(255, 'a'), "t"})},
      {"a text of 256 bytes", plain({"s", String(256, 'a'), "t"})},
      {"64 cells", rows(64, 3, "g")},
      {"65 cells", rows(65, 3, "g")},
      {"64 cells, a new text in the last", rows(64, 63, "n", 60)},
      {"65 cells, empty until late", rows(65, 5, "late", 61)},
  };
  const String longHeading(130, 'L');
  for (const Case& c : cases) {
    for (const int width : {2, 300}) {
      const std::string what = std::string(c.what) + ", " + std::to_string(width) + " columns";
      const Integer last = static_cast<Integer>(c.fields.size()) - 1;
      auto file = [&](bool edited) {
        String text;
        for (int k = 0; k < width; ++k)
          text += (k ? "," : "") + (edited && k == 0 ? longHeading : edited && k == 1 ? "H1" : "h" + std::to_string(k));
        text += "\r\n";
        for (Integer r = 0; r <= last; ++r) {
          for (int k = 0; k < width; ++k)
            text += (k ? "," : "") + (edited && r == last && k == width - 1 ? "edited" : c.fields[static_cast<std::size_t>(r)].raw);
          text += "\r\n";
        }
        return text;
      };
      const String original = file(false);
      const ReadResult read = ReadDataText(original);
      ASSERT_TRUE(read.Opened) << what << ": " << read.Message;
      ASSERT_EQ(read.Table.RowCount(), last + 1) << what;
      for (Integer r = 0; r <= last; ++r)
        for (Integer k = 0; k < width; ++k)
          ASSERT_EQ(read.Table.Cell(r, k), c.fields[static_cast<std::size_t>(r)].cell) << what << " row " << r << " column " << k;
      EXPECT_EQ(SaveOverItself(original), original) << what;
      const String saved = SaveOverItself(original, [&](CellTable& t) {
        t.SetCell(last, width - 1, "edited");
        t.SetHeading(0, longHeading);
        t.SetHeading(1, "H1");
      });
      EXPECT_EQ(saved, file(true)) << what;
      const ReadResult back = ReadDataText(saved);
      EXPECT_EQ(back.Table.Cell(last, width - 1), "edited") << what;
      EXPECT_EQ(back.Table.Cell(last, 0), c.fields.back().cell) << what;
      EXPECT_EQ(back.Table.Heading(0), longHeading) << what;
      EXPECT_EQ(back.Table.Heading(1), "H1") << what;
    }
  }
}

// Text that is not UTF-8 is Windows-1252 (its quotes and euro sign among the
// bytes 80 to 9F), and UTF-16 is read behind its mark; saved, each is
// written in its own encoding again, its unchanged fields byte for byte.
TEST(DataFileKept, FilesAreSavedInTheEncodingTheyWereReadIn) {
  const auto utf16 = [](const String& ascii, bool little) {
    String out = little ? String("\xFF\xFE") : String("\xFE\xFF");
    for (char ch : ascii) {
      out.push_back(little ? ch : '\0');
      out.push_back(little ? '\0' : ch);
    }
    return out;
  };
  struct Case {
    const char* what;
    String file;
    Cells first;  // the first row read
    String saved;
  } cases[] = {
      {"Windows-1252", "item,price\r\ncaf\xE9,\x80 4\r\n\x93quoted\x94,\xBD cup\r\n",
       {"caf\xC3\xA9", "\xE2\x82\xAC 4"}, "item,price\r\ncaf\xE9,\x80 4\r\n\x93quoted\x94,\"\x80 5\"\r\n"},
      {"Windows-1252 behind a UTF-8 mark", "\xEF\xBB\xBFitem,price\r\ncaf\xE9,\x80 4\r\n\x93quoted\x94,\xBD cup\r\n",
       {"caf\xC3\xA9", "\xE2\x82\xAC 4"}, "\xEF\xBB\xBFitem,price\r\ncaf\xE9,\x80 4\r\n\x93quoted\x94,\"\x80 5\"\r\n"},
      {"UTF-16, little-endian, tab-separated", utf16("a\tb\r\n1\tx y\r\n2\tz\r\n", true), {"1", "x y"},
       utf16("a\tb\r\n1\tx y\r\n2\t\"\x80 5\"\r\n", true)},
      {"UTF-16, big-endian", utf16("a,b\n1,x\n2,z\n", false), {"1", "x"}, utf16("a,b\n1,x\n2,\"\x80 5\"\n", false)},
  };
  for (const Case& c : cases) {
    String euro = c.saved;
    // "\x80" in the expected UTF-16 bytes stands for the euro sign's unit.
    if (c.saved.starts_with("\xFF\xFE")) euro = ReplaceEuroUnit(c.saved, true);
    if (c.saved.starts_with("\xFE\xFF")) euro = ReplaceEuroUnit(c.saved, false);
    const String path = TempPath("coded.csv");
    WriteBytes(path, c.file);
    ReadResult read = ReadDataFile(path);
    ASSERT_TRUE(read.Opened) << c.what;
    EXPECT_EQ(Row(read.Table, 0), c.first) << c.what;
    read.Table.SetCell(1, 1, "\xE2\x82\xAC 5");
    String message;
    ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, true)) << c.what << ": " << message;
    EXPECT_EQ(ReadBytes(path), euro) << c.what;
    // Written anew (the file is not the one read), the encoding is kept too.
    const String other = TempPath("coded-new.csv");
    ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, other, message)) << c.what << ": " << message;
    const ReadResult back = ReadDataFile(other);
    EXPECT_EQ(back.Table.Form().Encoding, read.Table.Form().Encoding) << c.what;
    EXPECT_EQ(Row(back.Table, 1), Row(read.Table, 1)) << c.what;
    std::filesystem::remove(path);
    std::filesystem::remove(other);
  }
}

// Every byte of Windows-1252 text, the five it leaves unassigned too, is
// saved as it was read; a character beyond the first 65,536 is read from
// UTF-16 and written to it as its two units.
TEST(DataFileKept, EveryByteAndCharacterComesBackAsItWas) {
  String high;
  for (int b = 0x80; b <= 0xFF; ++b) high.push_back(static_cast<char>(b));
  const String grin = "\xF0\x9F\x98\x80";           // U+1F600 in UTF-8
  const String grinUnits = String("\x3D\xD8\x00\xDE", 4);  // and in UTF-16, little-endian
  const auto utf16 = [](const String& ascii) {
    String out = "\xFF\xFE";
    for (char ch : ascii) out += String(1, ch) + '\0';
    return out;
  };
  const EditCase cases[] = {
      {"every high byte of Windows-1252", "x,y\r\n" + high + ",1\r\n", 0, 1, "2", "x,y\r\n" + high + ",2\r\n"},
      {"a pair of UTF-16 units kept", utf16("a,b\n") + grinUnits + utf16(",1\n").substr(2), 0, 1, "2",
       utf16("a,b\n") + grinUnits + utf16(",2\n").substr(2)},
      {"a pair of UTF-16 units written", utf16("a,b\n1,2\n"), 0, 1, grin,
       utf16("a,b\n1,") + grinUnits + utf16("\n").substr(2)},
  };
  for (const EditCase& c : cases) EXPECT_EQ(SavedAfter(c), c.saved) << c.what;
  EXPECT_EQ(ReadDataText(utf16("a,b\n") + grinUnits + utf16(",1\n").substr(2)).Table.Cell(0, 0), grin);
}

// A character that Windows-1252 has no byte for is not written as another:
// the save is refused with the character named, and the file is left.
TEST(DataFileKept, ACharacterTheEncodingLacksRefusesTheSave) {
  const String path = TempPath("lacking.csv");
  const String file = "name\r\ncaf\xE9\r\n";
  WriteBytes(path, file);
  ReadResult read = ReadDataFile(path);
  read.Table.SetCell(0, 0, "\xE4\xB8\xAD");
  String message;
  EXPECT_FALSE(DataFiles::WriteDataFile(read.Table, path, message, true));
  EXPECT_EQ(message, "Could not write \"parvex_form_" + std::to_string(getpid()) +
                         "_lacking.csv\": its encoding, Windows-1252, has no \"\xE4\xB8\xAD\".");
  EXPECT_EQ(ReadBytes(path), file);
  std::filesystem::remove(path);
}

// A one-column file as a spreadsheet writes it where the comma is the
// decimal mark: the heading line holds no separator, so the commas of its
// data lines are decimal commas, not separators; the reader says so. Saved,
// it keeps them.
TEST(DataFileKept, AOneColumnFileReadsItsCommasAsDecimalCommas) {
  struct Case {
    const char* what;
    String file;
    Cells heading, cells;
    String message;
  } cases[] = {
      {"a comma in the first data line", "Weight\r\n62,5\r\n80\r\n1,68\r\n", {"Weight"}, {"62.5", "80", "1.68"},
       "Read as one column, with , as the decimal point: the heading line has no separator."},
      {"a comma only later", "Weight\n80\n62,5\n", {"Weight"}, {"80", "62.5"},
       "Read with , as the decimal point: the heading line has no separator."},
      {"a heading of two words", "Body weight\n62,5\n80\n", {"Body weight"}, {"62.5", "80"},
       "Read as one column, with , as the decimal point: the heading line has no separator."},
      {"a text with a comma", "Name\nSmith, John\n\"1,5\"\n", {"Name"}, {"Smith, John", "1,5"},
       "Read as one column: the heading line has no separator."},
  };
  for (const Case& c : cases) {
    const String path = TempPath("column.csv");
    WriteBytes(path, c.file);
    ReadResult read = ReadDataFile(path);
    ASSERT_TRUE(read.Opened) << c.what;
    EXPECT_EQ(read.Message, c.message) << c.what;
    EXPECT_EQ(Headings(read.Table), c.heading) << c.what;
    Cells cells;
    for (Integer r = 0; r < read.Table.RowCount(); ++r) cells.push_back(read.Table.Cell(r, 0));
    EXPECT_EQ(cells, c.cells) << c.what;
    std::filesystem::remove(path);
  }
  // A number changed is written with a decimal comma, a text that would
  // read as one quoted.
  EXPECT_EQ(SaveOverItself("Weight\r\n62,5\r\n80\r\n1,68\r\n",
                           [](CellTable& t) {
                             t.SetCell(1, 0, "81.5");
                             t.SetCell(2, 0, "2,5");
                           }),
            "Weight\r\n62,5\r\n81,5\r\n\"2,5\"\r\n");
  // A tab on the first data line still makes a tab file.
  EXPECT_EQ(ReadDataText("x\n1\t2\n").Table.ColumnCount(), 2);
}

}  // namespace
