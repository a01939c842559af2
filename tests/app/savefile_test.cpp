// File > Save writes the file the data set came from and changes nothing in
// it but the cells: its other names, owner, group and permissions stay, a
// change another program made since it was read is replaced only when the
// user says so, and a save that fails anywhere keeps the old file and says
// why. Opening names the file it could not read, pasted data sets are told
// apart, and an opened table shows its headings and values whole.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include "app_support.h"
#include "data/earlyread.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "support/driver.h"
#include "support/killedsave.h"
#include "support/textfit.h"
#include "support/useractions.h"

using namespace TestDriver;
using AppTest::ReadAll;
using AppTest::ShellTest;

namespace savefile_test {

const char* const kData = "x,g\r\n1,a\r\n2,b\r\n3,a\r\n";

TEST_F(ShellTest, SaveChangesTheCellsOfTheFileAndNothingElse) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  const String path = WriteFile("r.csv", kData);
  const String other = (std::filesystem::path(path).parent_path() / "same file.csv").string();
  std::filesystem::remove(other);
  ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
  ASSERT_EQ(chown(path.c_str(), 1234, 8), 0);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  DeliverFiles({path});
  ASSERT_TRUE(EditListCell(*Front().DataList, 1, 0, "20"));
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_FALSE(Front().Unsaved());
  const String expected = "x,g\r\n1,a\r\n20,b\r\n3,a\r\n";
  EXPECT_EQ(ReadAll(path), expected);
  EXPECT_EQ(ReadAll(other), expected) << "the file's other name holds the saved cells too";
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_uid, 1234u);
  EXPECT_EQ(after.st_gid, 8u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// The UTF-16 bytes, little-endian behind the mark, of a text of ASCII with
// "\x80" standing for the euro sign.
String Utf16Little(const String& ascii) {
  String out = "\xFF\xFE";
  for (char ch : ascii) {
    out += ch == '\x80' ? String("\xAC\x20") : String(1, ch) + '\0';
  }
  return out;
}

// One cell edited and saved: of every file shape, the saved file differs
// from the one read in that field alone.
TEST_F(ShellTest, SavingAnEditedCellChangesThatFieldAlone) {
  struct Case {
    const char* name;
    String file;
    Integer row, column;
    String cell;
    String saved;
  } cases[] = {
      {"blanks.csv", "city,n\r\nNew York,1\r\na b,2\r\n\"quoted\",3\r\n", 0, 1, "10",
       "city,n\r\nNew York,10\r\na b,2\r\n\"quoted\",3\r\n"},
      {"marked.csv", "\xEF\xBB\xBFname,n\r\n\xC3\xA9,1\r\n\xC3\x9F,2\r\n\xE4\xB8\xAD\xE6\x96\x87,3\r\n", 1, 1, "20",
       "\xEF\xBB\xBFname,n\r\n\xC3\xA9,1\r\n\xC3\x9F,20\r\n\xE4\xB8\xAD\xE6\x96\x87,3\r\n"},
      {"unicode.csv", Utf16Little("name\tn\r\nAnn Lee\t1\r\nBo\t2\r\n"), 1, 1, "\xE2\x82\xAC",
       Utf16Little("name\tn\r\nAnn Lee\t1\r\nBo\t\x80\r\n")},
      {"tabs.csv", "a\tb\n1\t2\n3\t4\n", 0, 0, "10", "a\tb\n10\t2\n3\t4\n"},
      {"spaces.csv", "a b\n1   2\n3 4\n", 1, 0, "30", "a b\n1   2\n30 4\n"},
      {"points.csv", "Name;Weight;Code\r\nAnn;62,5;x\r\nBen;80.5;1.5\r\n", 0, 1, "63.5",
       "Name;Weight;Code\r\nAnn;63,5;x\r\nBen;80.5;1.5\r\n"},
      {"unended.csv", "x,y\n1,2\n3,4", 0, 1, "20", "x,y\n1,20\n3,4"},
      {"western.csv", "item,price\r\ncaf\xE9,\x80 4\r\n\x93quoted\x94,\xBD cup\r\n", 0, 0, "tea",
       "item,price\r\ntea,\x80 4\r\n\x93quoted\x94,\xBD cup\r\n"},
      {"column.csv", "Weight\r\n62,5\r\n80\r\n1,68\r\n", 1, 0, "81.25", "Weight\r\n62,5\r\n81,25\r\n1,68\r\n"},
  };
  for (const Case& c : cases) {
    const String path = WriteFile(c.name, c.file);
    DeliverFiles({path});
    AlertsShown();
    ASSERT_TRUE(EditListCell(*Front().DataList, c.row, c.column, c.cell)) << c.name;
    ASSERT_TRUE(ChooseMenuItem("FileSave")) << c.name;
    EXPECT_TRUE(AlertsShown().empty()) << c.name;
    EXPECT_FALSE(Front().Unsaved()) << c.name;
    EXPECT_EQ(ReadAll(path), c.saved) << c.name;
    // A copy of each saved file where one is asked for, to compare with
    // other tools.
    if (const char* keep = std::getenv("PARVEX_SAVED_FILES"); keep != nullptr && *keep != '\0')
      std::filesystem::copy_file(path, std::filesystem::path(keep) / c.name,
                                 std::filesystem::copy_options::overwrite_existing);
    CloseAllWindows();
  }
}

// Rows sorted by a click on a heading are saved as they were, in their new
// order; saved again after another edit, they stay where that save put them.
TEST_F(ShellTest, SortedRowsAreSavedAsTheyWereAndStayWhereTheSavePutThem) {
  const String path = WriteFile("sorted.csv", "n,name\r\n3, \"c\"\r\n1,a\r\n2,b b");
  DeliverFiles({path});
  ClickListHeading(*Front().DataList, 0);
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_EQ(ReadAll(path), "n,name\r\n1,a\r\n2,b b\r\n3, \"c\"");
  ASSERT_TRUE(EditListCell(*Front().DataList, 2, 0, "30"));
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(ReadAll(path), "n,name\r\n1,a\r\n2,b b\r\n30, \"c\"");
}

TEST_F(ShellTest, AFileChangedOnDiskIsReplacedOnlyWhenTheUserSaysSo) {
  const String path = WriteFile("r.csv", kData);
  const String appended = String(kData) + "4,b\r\n";
  const String question = "\"r.csv\" changed on disk since it was opened. Replace it?";
  DeliverFiles({path});
  ASSERT_TRUE(EditListCell(*Front().DataList, 0, 0, "10"));
  // Another program appends a row.
  std::ofstream(path, std::ios::binary | std::ios::app) << "4,b\r\n";
  // Cancel leaves the other program's row, and the edit unsaved.
  AnswerNextQuestion(1);
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_EQ(AlertsShown(), std::vector<String>{question});
  EXPECT_EQ(ReadAll(path), appended);
  EXPECT_TRUE(Front().Unsaved());
  // Closing asks to save; the save asks again, and Cancel there keeps the window.
  AnswerNextSaveQuestion("Save");
  AnswerNextQuestion(1);
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Do you want to save the changes to \"r.csv\" before closing?", question}));
  ASSERT_FALSE(Front().IsClosed());
  EXPECT_EQ(ReadAll(path), appended);
  // Replace writes the table.
  AnswerNextQuestion(0);
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_EQ(AlertsShown(), std::vector<String>{question});
  EXPECT_EQ(ReadAll(path), "x,g\r\n10,a\r\n2,b\r\n3,a\r\n");
  EXPECT_FALSE(Front().Unsaved());
  // The file as saved is the data set's again: the next save asks nothing...
  ASSERT_TRUE(EditListCell(*Front().DataList, 0, 0, "11"));
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_TRUE(AlertsShown().empty());
  // ...until another program writes it again.
  std::ofstream(path, std::ios::binary | std::ios::app) << "5,a\r\n";
  ASSERT_TRUE(EditListCell(*Front().DataList, 0, 0, "12"));
  AnswerNextQuestion(1);
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_EQ(AlertsShown(), std::vector<String>{"\"r.csv\" changed on disk since it was last saved. Replace it?"});
  EXPECT_EQ(ReadAll(path), "x,g\r\n11,a\r\n2,b\r\n3,a\r\n5,a\r\n");
}

TEST_F(ShellTest, ASaveWhoseWritesCannotBeSyncedKeepsTheFileAndSaysWhy) {
  const String path = WriteFile("r.csv", kData);
  DeliverFiles({path});
  ASSERT_TRUE(EditListCell(*Front().DataList, 0, 0, "10"));
  for (Platform::SaveStep step : {Platform::SaveStep::Write, Platform::SaveStep::Sync, Platform::SaveStep::Rename}) {
    Platform::FailNextSaveAt(step, EIO);
    ASSERT_TRUE(ChooseMenuItem("FileSave"));
    EXPECT_EQ(AlertsShown(), std::vector<String>{"Could not write \"r.csv\": input/output error."});
    EXPECT_EQ(ReadAll(path), kData);
    EXPECT_TRUE(Front().Unsaved());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no new file is left beside it";
  }
}

// A heading line and 10^6 rows "1,2" with one NUL byte in row 600001 (after
// "1,") and another far after it.
String StrayNuls() {
  String text = "x,y\n";
  for (int i = 1; i <= 1000000; ++i) text += i == 600001 ? String("1,\0\n", 4) : i == 900000 ? String("\0,2\n", 4) : "1,2\n";
  return text;
}

TEST_F(ShellTest, SaveThroughASymbolicLinkWritesTheFileItNamesAndTheLinkStaysALink) {
  const String path = WriteFile("r.csv", kData);
  const std::filesystem::path dir = std::filesystem::path(path).parent_path();
  const String link = (dir / "link.csv").string();
  std::filesystem::remove(link);
  std::filesystem::create_symlink("r.csv", link);
  DeliverFiles({link});
  ASSERT_TRUE(EditListCell(*Front().DataList, 1, 0, "20"));
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_TRUE(AlertsShown().empty());
  const String expected = "x,g\r\n1,a\r\n20,b\r\n3,a\r\n";
  ASSERT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
  EXPECT_EQ(std::filesystem::read_symlink(link), "r.csv");
  EXPECT_EQ(ReadAll(path), expected) << "the file it names holds the saved cells";
  EXPECT_EQ(ReadAll(link), expected);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

TEST_F(ShellTest, AFileThatAKilledSaveCutOffIsPutBackWhenItIsOpenedAndTheUserIsTold) {
  // The save in place (the file has a second name) is killed before its
  // sync; the file is then left as a kill in mid-write leaves it: the new
  // contents' first bytes, the old ones' rest.
  const String newer = "x,g\r\n10,a\r\n2,b\r\n3,a\r\n4,b\r\n";
  const String cut = newer.substr(0, 8) + String(kData).substr(8);
  for (bool namedAtLaunch : {false, true}) {
    const String path = WriteFile("r.csv", kData);
    const String second = (std::filesystem::path(path).parent_path() / "same file.csv").string();
    std::filesystem::remove(second);
    ASSERT_EQ(link(path.c_str(), second.c_str()), 0);
    ASSERT_TRUE(WIFSIGNALED(KilledSave::SaveInterrupted(path, newer, Platform::SaveStep::Sync, SIGKILL)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << cut;
    if (namedAtLaunch) DataFiles::StartEarlyRead({path});
    DeliverFiles({path});
    EXPECT_EQ(AlertsShown(),
              std::vector<String>{"A save of \"r.csv\" was cut off; the file was put back as it was before that save."})
        << namedAtLaunch;
    EXPECT_EQ(ReadAll(path), kData) << namedAtLaunch;
    EXPECT_EQ(ReadAll(second), kData) << namedAtLaunch;
    EXPECT_EQ(ListCells(*Front().DataList, 3), (std::vector<std::vector<String>>{{"1", "a"}, {"2", "b"}, {"3", "a"}}))
        << namedAtLaunch;
    // The file put back is the one the data set came from: Save asks nothing.
    ASSERT_TRUE(EditListCell(*Front().DataList, 0, 0, "5"));
    ASSERT_TRUE(ChooseMenuItem("FileSave"));
    EXPECT_TRUE(AlertsShown().empty()) << namedAtLaunch;
    EXPECT_EQ(ReadAll(second), "x,g\r\n5,a\r\n2,b\r\n3,a\r\n") << namedAtLaunch;
    ASSERT_TRUE(ChooseMenuItem("FileClose"));
    // Opened again, there is nothing to put back.
    DeliverFiles({path});
    EXPECT_TRUE(AlertsShown().empty()) << namedAtLaunch;
    ASSERT_TRUE(ChooseMenuItem("FileClose"));
    std::filesystem::remove(path);
  }
}

TEST_F(ShellTest, AFileThatCannotBeReadIsNamedInTheMessage) {
  struct Case {
    const char* name;
    String bytes;
    String message;
  } cases[] = {
      {"empty.csv", "", "\"empty.csv\" holds no data: it is empty."},
      {"blank.csv", " \r\n\r\n", "\"blank.csv\" holds no data: it is empty."},
      {"picture.csv", String("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
       "\"picture.csv\" holds binary data, not text, so it cannot be read as a data table: its first NUL byte is in "
       "line 3, byte 9 of the file."},
      // Far into a file of several megabytes, which is checked in pieces.
      {"stray.csv", StrayNuls(),
       "\"stray.csv\" holds binary data, not text, so it cannot be read as a data table: its first NUL byte is in "
       "line 600002, byte 2400007 of the file."},
  };
  for (const Case& c : cases) {
    DeliverFiles({WriteFile(c.name, c.bytes)});
    EXPECT_EQ(AlertsShown(), std::vector<String>{c.message}) << c.name;
    EXPECT_EQ(App().FrontDataWindow, nullptr) << c.name;
  }
}

TEST_F(ShellTest, TheNotesOfAFileThatOpensNameIt) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* note;
  } const cases[] = {
      {"headings.csv", "x,y\n", "\"headings.csv\" has a heading line but no observations."},
      {"latin.csv", "caf\xe9\n1\n", "\"latin.csv\" is not UTF-8 text; its characters were read as Windows-1252 (Latin-1)."},
  };
  for (const Case& c : cases) {
    DeliverFiles({WriteFile(c.name, c.bytes)});
    EXPECT_EQ(AlertsShown(), std::vector<String>{c.note}) << c.name;
    EXPECT_EQ(Front().Title(), c.name);
  }
}

TEST_F(ShellTest, PastedDataSetsAreNumberedSoThatTheQuitQuestionsTellThemApart) {
  for (int k = 0; k < 3; ++k) {
    Platform::ClipboardSession().PutText("a\tb\n1\t2\n");
    ASSERT_TRUE(ChooseMenuItem("EditPaste"));
  }
  AlertsShown();
  // The last one asked cancels the quit, so that the program runs on.
  AnswerNextSaveQuestion("Don't Save");
  AnswerNextSaveQuestion("Don't Save");
  AnswerNextSaveQuestion("Cancel");
  ASSERT_TRUE(ChooseMenuItem("FileQuit"));
  ASSERT_FALSE(App().QuitRequested());
  std::vector<String> asked = AlertsShown();
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(asked, (std::vector<String>{"Do you want to save the changes to \"Pasted Data 2\" before closing?",
                                        "Do you want to save the changes to \"Pasted Data 3\" before closing?",
                                        "Do you want to save the changes to \"Pasted Data\" before closing?"}));
}

TEST_F(ShellTest, APastedDataSetsTitleSuggestsAFileNameAloneToSaveAs) {
  const struct {
    const char* pasted;
    const char* title;
    const char* suggested;
  } cases[] = {
      {"../../../../tmp/x/evil:d=4,o=5,b=120:c,8e,g", "../../../../tmp/x/evil", "evil.csv"},
      {"/etc/..:d=4,o=5,b=120:c", "/etc/..", "Untitled.csv"},
      {"tunes/:d=4,o=5,b=120:c", "tunes/", "Untitled.csv"},
      {"Tune.v2:d=4,o=5,b=120:c", "Tune.v2", "Tune.csv"},
      {"a\tb\n1\t2\n", "Pasted Data", "Pasted Data.csv"},
  };
  for (const auto& c : cases) {
    CloseAllWindows();
    Platform::ClipboardSession().PutText(c.pasted);
    ASSERT_TRUE(ChooseMenuItem("EditPaste")) << c.pasted;
    ASSERT_EQ(Front().Data().Title, c.title) << c.pasted;
    CancelNextFileDialog();
    ASSERT_TRUE(PressShortcut("Cmd+S")) << c.pasted;
    EXPECT_EQ(Platform::LastDialogSuggestedName(), c.suggested) << c.pasted;
  }
}

TEST_F(ShellTest, AReopenedFileShowsItsColumnsAsWideAsWhenTheyWereAdded) {
  const String path = WriteFile("v.csv", "v\r\n2\r\n3\r\n10\r\n");
  DeliverFiles({path});
  Platform::TopWindow& w = OpenWindow("EditTransform");
  ASSERT_TRUE(PickPopUpRow(w, "TMenu", "Square Root"));
  PressButton(w, "CreateButton");
  ASSERT_EQ(Front().DataList->ColumnCount(), 2);
  const String live = Front().DataList->ColumnWidths();
  ASSERT_TRUE(TextFit::CutTexts(*Front().DataList).empty()) << "a column added shows whole";
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  CloseAllWindows();
  DeliverFiles({path});
  EXPECT_EQ(Front().DataList->ColumnWidths(), live);
  const std::vector<String> cut = TextFit::CutTexts(*Front().DataList);
  EXPECT_TRUE(cut.empty()) << cut.front();
}

}  // namespace
