// A table saved over a file of many of the pieces a save writes at a time
// (made small here) comes out as it would have whole: in its encoding, with
// the file's own bytes, quoted where it would read otherwise, or not at all.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "data/datafile.h"
#include "platform/files.h"
#include "platform/text.h"

using DataFiles::ReadDataFile;
using DataFiles::ReadResult;

namespace largesave_test {

constexpr int kRows = 60;

class LargeSave : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("parvex_largesave_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    DataFiles::SetSavePieceSize(kPiece);
  }
  void TearDown() override {
    DataFiles::SetSavePieceSize(0);
    std::filesystem::remove_all(dir_);
  }
  static constexpr std::size_t kPiece = 97;
  String Path(const String& name) const { return (dir_ / name).string(); }
  static void WriteBytes(const String& path, const String& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static String ReadBytes(const String& path) {
    std::ifstream in(path, std::ios::binary);
    return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The file written with the bytes (and given a second name when linked),
  // and read.
  ReadResult Opened(const String& path, const String& second, const String& bytes, bool linked) {
    WriteBytes(path, bytes);
    if (linked) {
      EXPECT_EQ(link(path.c_str(), second.c_str()), 0);
    }
    ReadResult read = ReadDataFile(path);
    EXPECT_TRUE(read.Opened) << read.Message;
    return read;
  }
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  std::filesystem::path dir_;
};

// Rows of many pieces, each ending in the character given (and a line
// feed), so that a piece cut before a line's last two bytes cuts that
// character.
String Rows(const String& ending) {
  String text = "n,w,name\n";
  for (int i = 1; i <= kRows; ++i)
    text += std::to_string(i) + ",1.5," + String(static_cast<std::size_t>(60 + i % 13), 'a' + i % 26) + ending + "\n";
  return text;
}

enum class Coding { Utf8Marked, Windows1252, Utf16Little, Utf16Big };

String Encoded(Coding coding, const String& text) {
  switch (coding) {
    case Coding::Utf8Marked: return "\xEF\xBB\xBF" + text;
    case Coding::Windows1252: {
      String bytes, unwritable;
      EXPECT_TRUE(Platform::ToWindows1252(text, bytes, unwritable)) << unwritable;
      return bytes;
    }
    case Coding::Utf16Little: return Platform::EncodeMarkedUtf16(text, true);
    case Coding::Utf16Big: return Platform::EncodeMarkedUtf16(text, false);
  }
  return text;
}

// Saved over itself, the file changes only in the cell edited in its last
// row, and ends as it did; saved anew elsewhere, it is the table's text in
// the file's encoding.
TEST_F(LargeSave, EveryEncodingComesOutAsTheWholeTextWould) {
  struct Case {
    const char* what;
    Coding coding;
    String ending;
    bool lastLineEnd;
  } cases[] = {
      {"UTF-8 behind its mark", Coding::Utf8Marked, "\xC3\xA9", true},
      {"Windows-1252", Coding::Windows1252, "\xE2\x82\xAC", true},
      {"UTF-16, little-endian", Coding::Utf16Little, "\xF0\x9D\x84\x9E", true},
      {"UTF-16, big-endian, no last line end", Coding::Utf16Big, "\xE4\xB8\xAD\xF0\x9F\x98\x80", false},
  };
  for (const Case& c : cases) {
    String text = Rows(c.ending);
    if (!c.lastLineEnd) text.pop_back();
    ASSERT_GT(text.size(), 40 * kPiece);
    const String path = Path("large.csv"), other = Path("other.csv");
    WriteBytes(path, Encoded(c.coding, text));
    ReadResult read = ReadDataFile(path);
    ASSERT_TRUE(read.Opened) << c.what << ": " << read.Message;
    const Integer last = read.Table.RowCount() - 1;
    read.Table.SetCell(last, 1, "2.5");
    String message;
    ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, true)) << c.what << ": " << message;
    String edited = text;
    const std::size_t lastLine = edited.rfind('\n', edited.size() - 2) + 1;
    ASSERT_NE(edited.find(",1.5,", lastLine), String::npos);
    edited.replace(edited.find(",1.5,", lastLine), 5, ",2.5,");
    EXPECT_TRUE(ReadBytes(path) == Encoded(c.coding, edited)) << c.what << ": saved over itself";
    ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, other, message)) << c.what << ": " << message;
    EXPECT_TRUE(ReadBytes(other) == Encoded(c.coding, DataFiles::WriteDataText(read.Table))) << c.what << ": saved anew";
    std::filesystem::remove(path);
    std::filesystem::remove(other);
  }
}

// The save tells how far it has come as it writes each piece: a share of
// the rows that rises to near the whole, kept to the file's bytes or not.
TEST_F(LargeSave, TheSaveTellsTheShareOfTheRowsWrittenAsItGoes) {
  for (const bool keep : {true, false}) {
    const String path = Path("large.csv");
    WriteBytes(path, Rows("z"));
    ReadResult read = ReadDataFile(path);
    ASSERT_TRUE(read.Opened) << read.Message;
    read.Table.SetCell(3, 1, "2.5");
    std::vector<double> told;
    String message;
    ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, keep, [&](double share) { told.push_back(share); }))
        << message;
    ASSERT_GT(told.size(), 20u) << keep;
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end())) << keep;
    EXPECT_GT(told.front(), 0) << keep;
    EXPECT_GT(told.back(), 0.9) << keep;
    EXPECT_LE(told.back(), 1) << keep;
  }
}

// A comma file whose lines all hold a semicolon but the last: an edit that
// gives the last one a semicolon too would make it read as a semicolon
// file, which only its end tells. The edit is quoted, in a new file and in
// place (the file has a second name).
TEST_F(LargeSave, AnEditThatMakesASemicolonFileAtItsEndIsQuoted) {
  String file = "a;b,c\n";
  for (int i = 1; i <= kRows; ++i) file += "x;" + String(70, 'y') + "," + std::to_string(i) + "\n";
  const String head = file;
  file += "z,0\n";
  for (bool linked : {false, true}) {
    const String path = Path("semicolons.csv"), second = Path("second.csv");
    ReadResult read = Opened(path, second, file, linked);
    ASSERT_EQ(read.Table.ColumnCount(), 2);
    ASSERT_EQ(read.Table.Heading(0), "a;b");
    read.Table.SetCell(read.Table.RowCount() - 1, 0, "z;w");
    String message;
    ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, true)) << message;
    EXPECT_TRUE(ReadBytes(path) == head + "\"z;w\",0\n") << (linked ? "in place" : "a new file");
    if (linked) {
      EXPECT_TRUE(ReadBytes(second) == head + "\"z;w\",0\n");
    }
    EXPECT_EQ(Entries(), linked ? 2u : 1u);
    const ReadResult back = ReadDataFile(path);
    EXPECT_EQ(back.Table.ColumnCount(), 2);
    EXPECT_EQ(back.Table.Cell(back.Table.RowCount() - 1, 0), "z;w");
    std::filesystem::remove(path);
    std::filesystem::remove(second);
  }
}

// A character Windows-1252 lacks, in the last row of a file of many
// pieces, refuses the save when much of it is written: the file is
// left as it was and nothing beside it, in a new file and in place.
TEST_F(LargeSave, ACharacterTheEncodingLacksAtTheEndLeavesTheFile) {
  const String file = Encoded(Coding::Windows1252, Rows("\xC3\xA9"));
  for (bool linked : {false, true}) {
    const String path = Path("lacking.csv"), second = Path("second.csv");
    ReadResult read = Opened(path, second, file, linked);
    ASSERT_TRUE(read.Opened);
    read.Table.SetCell(read.Table.RowCount() - 1, 2, "\xE4\xB8\xAD");
    String message;
    EXPECT_FALSE(DataFiles::WriteDataFile(read.Table, path, message, true));
    EXPECT_EQ(message, "Could not write \"lacking.csv\": its encoding, Windows-1252, has no \"\xE4\xB8\xAD\".");
    EXPECT_TRUE(ReadBytes(path) == file) << (linked ? "in place" : "a new file");
    if (linked) {
      EXPECT_TRUE(ReadBytes(second) == file);
    }
    EXPECT_EQ(Entries(), linked ? 2u : 1u);
    std::filesystem::remove(path);
    std::filesystem::remove(second);
  }
}

// A shuffled table of many rows saved over its file: each row is the
// line the file holds for it, byte for byte (needless quotes, quoted
// separators and line ends, long and missing fields, its own line end),
// but for the cells edited, which are written anew, and the column added
// to every row. The expected text is put together from the lines alone.
// Saved again, it stays as it is.
TEST_F(LargeSave, AShuffledTableKeepsEachRowsOwnLine) {
  constexpr int kLines = 1200;
  struct Case {
    const char* what;
    bool mixedEnds, edits, column, added, lastLineEnd;
  } cases[] = {
      {"shuffled alone", false, false, false, false, true},
      {"shuffled alone, no last line end", false, false, false, false, false},
      {"with edits", false, true, false, false, true},
      {"mixed line ends, with edits", true, true, false, false, true},
      {"a column added", false, true, true, false, true},
      {"mixed line ends, a column and rows added", true, false, true, true, true},
  };
  for (const Case& c : cases) {
    const auto lineEnd = [&](int i) -> String { return !c.mixedEnds ? "\n" : i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r"; };
    // The fields of each line as the file holds them.
    std::vector<std::vector<String>> fields;
    for (int i = 0; i < kLines; ++i) {
      String text;
      switch (i % 5) {
        case 0: text = "\"q" + std::to_string(i) + "\""; break;
        case 1: text = "\"a,b\""; break;
        case 2: text = "\"x\ny" + std::to_string(i % 4) + "\""; break;
        case 3: text = ""; break;
        default: text = String(250 + i % 20, static_cast<char>('a' + i % 26)); break;
      }
      const String value = i % 11 == 0 ? "*" : std::to_string(i * 37 % 100 / 10) + "." + std::to_string(i % 10);
      fields.push_back({std::to_string(i), text, value});
    }
    String file = "n,t,v" + lineEnd(kLines);
    for (int i = 0; i < kLines; ++i) file += fields[i][0] + "," + fields[i][1] + "," + fields[i][2] + lineEnd(i);
    if (!c.lastLineEnd) file.pop_back();
    const String path = Path("shuffled.csv");
    WriteBytes(path, file);
    ReadResult read = ReadDataFile(path);
    ASSERT_TRUE(read.Opened) << c.what << ": " << read.Message;
    CellTable& t = read.Table;
    ASSERT_EQ(t.RowCount(), kLines) << c.what;
    std::vector<Integer> order(kLines);
    for (int i = 0; i < kLines; ++i) order[static_cast<std::size_t>(i)] = i;
    std::uint64_t state = 7;
    for (int i = kLines - 1; i > 0; --i) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      std::swap(order[static_cast<std::size_t>(i)], order[(state >> 33) % static_cast<std::uint64_t>(i + 1)]);
    }
    t.ReorderRows(order);
    String heading = "n,t,v";
    if (c.column) {
      t.SetColumnCount(4);
      t.SetHeading(3, "z");
      heading += ",z";
    }
    std::vector<std::vector<String>> shown;
    for (int r = 0; r < kLines; ++r) {
      std::vector<String> row = fields[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])];
      if (c.edits && r % 97 == 5) {
        t.SetCell(r, 2, "12.5");
        row[2] = "12.5";
      }
      if (c.edits && r % 89 == 3) {
        t.SetCell(r, 1, "e f");
        row[1] = "\"e f\"";
      }
      if (c.column) {
        const String added = r % 7 == 0 ? std::to_string(r) : "";
        if (!added.empty()) t.SetCell(r, 3, added);
        row.push_back(added);
      }
      shown.push_back(row);
    }
    String expected = heading + lineEnd(kLines);
    for (int r = 0; r < kLines; ++r) {
      const int line = static_cast<int>(order[static_cast<std::size_t>(r)]);
      const std::vector<String>& row = shown[static_cast<std::size_t>(r)];
      for (std::size_t k = 0; k < row.size(); ++k) expected += (k > 0 ? "," : "") + row[k];
      expected += !c.lastLineEnd && line == kLines - 1 ? t.Form().LineEnd : lineEnd(line);
    }
    if (c.added) {
      t.AddRow("new");
      t.SetCell(kLines, 2, "3");
      expected += "new,,3," + t.Form().LineEnd;
    }
    if (!c.lastLineEnd) expected.resize(expected.size() - t.Form().LineEnd.size());
    String message;
    ASSERT_TRUE(DataFiles::WriteDataFile(t, path, message, true)) << c.what << ": " << message;
    const String saved = ReadBytes(path);
    EXPECT_EQ(saved.size(), expected.size()) << c.what;
    std::size_t first = 0;
    while (first < std::min(saved.size(), expected.size()) && saved[first] == expected[first]) ++first;
    EXPECT_TRUE(saved == expected) << c.what << ": first differs at byte " << first << ": \""
                                   << saved.substr(first > 40 ? first - 40 : 0, 80) << "\" for \""
                                   << expected.substr(first > 40 ? first - 40 : 0, 80) << "\"";
    // Saved again, the rows are in the file's order but still shown in
    // another than the table stores them.
    t.TakeShownRowsAsFileRows();
    ASSERT_TRUE(DataFiles::WriteDataFile(t, path, message, true)) << c.what << ": " << message;
    EXPECT_TRUE(ReadBytes(path) == expected) << c.what << ": saved again";
    std::filesystem::remove(path);
  }
}

// A table saved over the file it was read from reads that file a part at
// a time: whatever falls across the edge of a part (a line, a quoted field
// with line ends, a CR LF pair, a character's bytes, a pair of UTF-16
// units) comes out as it does when the file is read in one part.
class SavedInParts : public LargeSave {
 protected:
  void TearDown() override {
    DataFiles::SetSaveReadPartSize(0);
    Platform::WatchSaveSteps(nullptr);
    LargeSave::TearDown();
  }
  // The file's bytes after it is read, edited and saved over itself, read
  // a part of partSize bytes at a time; linked: the file has a second
  // name, so that it is written in place; keep: the file's own bytes are
  // kept (else the table is written anew).
  String SavedAfter(const String& file, const std::function<void(CellTable&)>& edit, std::size_t partSize,
                    bool linked = false, bool keep = true) {
    const String path = Path("kept.csv"), second = Path("second.csv");
    std::filesystem::remove(path);
    std::filesystem::remove(second);
    ReadResult read = Opened(path, second, file, linked);
    edit(read.Table);
    DataFiles::SetSaveReadPartSize(partSize);
    String message;
    EXPECT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, keep)) << message;
    DataFiles::SetSaveReadPartSize(0);
    return ReadBytes(path);
  }
};

// Read in parts of every size from a byte up, each file is saved with the
// bytes it is saved with when it is read in one part; so it is when it is
// written in place, and when its rows were moved.
TEST_F(SavedInParts, EveryEdgeOfAPartComesOutAsTheWholeFileDoes) {
  struct Case {
    const char* what;
    String file;
    Integer row, column;
    const char* cell;
  } cases[] = {
      {"a quoted field holding line ends", "a,b\r\n\"x\r\ny\nz\",\"1\"\r\n\"p\"\"q\",2\r\n3,4\r\n", 1, 1, "40"},
      {"CR LF pairs, a longer edit", "a,b\r\n1,2\r\n\"3\",4\r\n5,6\r\n", 0, 0, "1000"},
      {"lone carriage returns", "a,b\r1,2\r\"3\",4\r", 0, 1, "20"},
      {"mixed line ends", "a,b\r\n1,2\n3,4\r\"5\",6\r\n\"q\nr\",7\n8,9\r\n", 2, 1, "60"},
      {"a CR LF among lone carriage returns", "a,b\r1,2\r\"3\",4\n5,6\r\n7,8\r", 0, 1, "20"},
      {"mixed line ends, a line feed after one made a return", "a,b\n\n\"1\",2\r\n3,4\n", 1, 1, "40"},
      {"UTF-8 behind its mark", "\xEF\xBB\xBFname,n\r\n\"Jos\xC3\xA9\",1\r\n\xE4\xB8\xAD,2\r\n\xF0\x9F\x98\x80,3\r\n",
       1, 1, "22"},
      {"Windows-1252", "item,price\r\n\"caf\xE9\",\x80 4\r\n\x93q\x94,\xBD cup\r\n", 1, 0, "tea"},
      {"UTF-16, little-endian, a pair of units",
       Platform::EncodeMarkedUtf16("a,b\n\"\xF0\x9F\x98\x80\",1\n2,3\n", true), 1, 1, "30"},
      {"UTF-16, big-endian", Platform::EncodeMarkedUtf16("a\tb\r\n\"1\"\tx y\r\n2\tz\r\n", false), 1, 1, "w"},
      {"semicolons and decimal commas", "name;w\r\n\"Ann\";62,5\r\nBen;80\r\n\"C;d\";1,5\r\n", 1, 1, "80.25"},
      {"a quote never closed", "a,b\n\"x,1\n\"2\",3\n4,5\n", 2, 1, "6"},
      {"an inch mark after a blank, CR LF", "a,Size \"\r\n1,2\r\n3,4\r\n", 1, 1, "5"},
      {"a quote never closed, CR LF", "a,\"open\r\n1,2\r\n3, 4 \r\n", 0, 0, "7"},
      {"an inch mark after a blank, mixed line ends", "a,Size \"\n1,2\r\n3,4\n", 0, 1, "20"},
      {"a quote never closed after a quoted field, mixed line ends", "a,b\n\"1\",2\r\n3,4\n5,\"6\n", 0, 1, "20"},
      {"one column of decimal commas", "\"value\"\n1,5\n2,25\n3\n", 2, 0, "4.5"},
      {"runs of spaces", "a b\n 1  2\n3   4\n", 1, 1, "40"},
      {"blank lines at the end", "\nx,y\n\n1,2\n\n3,4\n\n  \n", 0, 0, "7"},
      {"no last line end", "x,y\r\n1,2\r\n3,4", 1, 1, "5"},
  };
  const auto edit = [](const Case& c, bool move) {
    return [&c, move](CellTable& t) {
      t.SetCell(c.row, c.column, c.cell);
      if (!move) return;
      std::vector<Integer> order;
      for (Integer r = t.RowCount() - 1; r >= 0; --r) order.push_back(r);
      t.ReorderRows(order);
    };
  };
  for (const Case& c : cases) {
    for (const bool move : {false, true}) {
      const String whole = SavedAfter(c.file, edit(c, move), c.file.size() + 1);
      ASSERT_NE(whole, SavedAfter(c.file, edit(c, move), c.file.size() + 1, false, false)) << c.what << " kept nothing";
      for (const std::size_t part : {1, 2, 3, 4, 5}) {
        EXPECT_EQ(SavedAfter(c.file, edit(c, move), part), whole)
            << c.what << (move ? ", rows moved," : "") << " in parts of " << part;
      }
      EXPECT_EQ(SavedAfter(c.file, edit(c, move), 3, true), whole) << c.what << (move ? ", rows moved," : "")
                                                                   << " written in place";
    }
  }
}

// A file that another program writes to while the save reads it is not
// mixed into the saved text: the table is written anew, as it is over a
// file that changed since it was read.
TEST_F(SavedInParts, AFileWrittenToWhileItIsReadIsWrittenAnew) {
  const String path = Path("changing.csv");
  String file = "id,name\n";
  for (int i = 0; i < 40; ++i) file += "\"" + std::to_string(i) + "\",n" + std::to_string(i) + "\n";
  WriteBytes(path, file);
  ReadResult read = ReadDataFile(path);
  ASSERT_TRUE(read.Opened) << read.Message;
  read.Table.SetCell(0, 1, "first");
  DataFiles::SetSaveReadPartSize(16);
  DataFiles::SetSavePieceSize(32);
  int writes = 0;
  Platform::WatchSaveSteps([&](Platform::SaveStep step) {
    if (step == Platform::SaveStep::Write && ++writes == 3) WriteBytes(path, "id,name\n7,seven\n" + file.substr(8));
  });
  String message;
  ASSERT_TRUE(DataFiles::WriteDataFile(read.Table, path, message, true)) << message;
  Platform::WatchSaveSteps(nullptr);
  ASSERT_GE(writes, 3);
  EXPECT_EQ(ReadBytes(path), DataFiles::WriteDataText(read.Table));
}

}  // namespace largesave_test
