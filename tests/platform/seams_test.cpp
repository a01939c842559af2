// The seams tests answer (message boxes, file dialogs), the clipboard, whole
// file text, and the cooperative yield.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/busyclock.h"
#include "platform/coop.h"
#include "support/disklimit.h"
#include "support/driver.h"
#include "support/fixture.h"

using namespace Platform;

namespace seams_test {

// Adds nothing to GuiTest beyond a suite name; the last test below is a plain TEST and runs
// without this fixture.
class Seams : public GuiTest {};

// The busy cursor's clock, which the test sets.
std::atomic<double> busyNow{0};
// Time counts in microseconds here, as the yield tests take 500000 as half a second.
double BusyNow() { return busyNow.load(); }
// Installs the test clock for one scope. Declare it before any BusyGuard, so that the guard is
// destroyed first and ends while this clock is still set.
struct BusyClockSet {
  BusyClockSet() {
    // Zeroed before the clock is installed, so a time left by an earlier test is never read.
    busyNow = 0;
    SetBusyClock(&BusyNow);
  }
  ~BusyClockSet() { SetBusyClock(nullptr); }
};

TEST_F(Seams, MessageBoxesAreRecordedInOrderInsteadOfBlocking) {
  ShowAlert("Could not create window.");
  ShowAlert("Possibly unbounded");
  EXPECT_EQ(TestDriver::AlertsShown(), (std::vector<String>{"Could not create window.", "Possibly unbounded"}));
  // Reading the alerts also empties the list, so a second read finds none.
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

// Open and save dialogs draw on one queue in order, and a queued cancel takes a place in it: the
// first open gets in.csv, the second is cancelled, the save gets out.csv.
TEST_F(Seams, FileDialogsTakeTheQueuedAnswersAndCancelWithoutOne) {
  const std::vector<FileFilter> data = {{"Data files", {"txt", "csv"}}};
  TestDriver::AnswerNextFileDialog("/tmp/in.csv");
  TestDriver::CancelNextFileDialog();
  TestDriver::AnswerNextFileDialog("/tmp/out.csv");
  auto first = AskOpenFile(data);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->Path, "/tmp/in.csv");
  EXPECT_EQ(first->Name(), "in.csv");
  EXPECT_EQ(first->Extension(), "csv");
  EXPECT_EQ(LastDialogFilters().at(0).Extensions, (std::vector<String>{"txt", "csv"}));
  EXPECT_FALSE(AskOpenFile(data).has_value());
  auto saved = AskSaveFile({{"CSV", {"csv"}}}, "Untitled.csv");
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->Path, "/tmp/out.csv");
  EXPECT_FALSE(AskSaveFile({{"CSV", {"csv"}}}).has_value()) << "no answer left: cancelled, not shown";
}

TEST_F(Seams, FilePathNamesAndExtensions) {
  // The extension comes back in lower case and without its dot.
  EXPECT_EQ((FilePath{"/a/b/Data.TXT"}).Extension(), "txt");
  EXPECT_EQ((FilePath{"/a/b/noext"}).Extension(), "");
  // A dot that starts the name does not begin an extension.
  EXPECT_EQ((FilePath{"/a/.hidden"}).Extension(), "");
  EXPECT_EQ((FilePath{"plain.csv"}).Name(), "plain.csv");
}

TEST_F(Seams, ClipboardTextRoundTripsUnchangedAndEachPutReplacesTheOther) {
  const String text = "x\ty\r1\t2\r\xCE\xBB \xE2\x89\xA0";  // CR line ends and non-ASCII stay as they are
  ClipboardSession clip;
  clip.PutText(text);
  EXPECT_EQ(TestDriver::ClipboardText(), text);
  EXPECT_FALSE(ClipboardImage().has_value());

  RasterImage image(3, 2);
  clip.PutImage(image);
  auto back = ClipboardImage();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Width(), 3);
  EXPECT_FALSE(ClipboardHasText()) << "a picture replaces the text";
  EXPECT_EQ(TestDriver::ClipboardText(), "");
}

TEST_F(Seams, WholeFileTextIsReadAndWrittenUnchanged) {
  const String path = testing::TempDir() + "parvex_text.txt";
  // CRLF, a lone CR and a lone LF are mixed on purpose: converting line ends in either direction
  // would break the comparison.
  const String text = "a,b\r\n1,2\r3,\xC3\x9F\n";
  ASSERT_TRUE(WriteWholeText(path, text));
  String back;
  ASSERT_TRUE(ReadWholeText(path, back));
  EXPECT_EQ(back, text);
  std::remove(path.c_str());
}

TEST_F(Seams, AFileInAnOldSingleByteEncodingIsReadAsLatin1) {
  const String path = testing::TempDir() + "parvex_latin1.txt";
  {
    // Binary mode keeps the bytes as given, and the block closes the file before it is read back.
    std::ofstream out(path, std::ios::binary);
    // A lone E9 followed by CR is not valid UTF-8, so the reader must take it as Latin-1 and
    // return the two bytes C3 A9.
    out << "caf\xE9\r";
  }
  String back;
  ASSERT_TRUE(ReadWholeText(path, back));
  EXPECT_EQ(back, "caf\xC3\xA9\r");
  std::remove(path.c_str());
}

TEST_F(Seams, FileFailuresAreReportedAndLeaveNoText) {
  // Starts non-empty so that the check below proves a failed read clears it.
  String back = "old";
  EXPECT_FALSE(ReadWholeText("/nonexistent-folder/none.txt", back));
  EXPECT_EQ(back, "");
  EXPECT_FALSE(ReadWholeText(testing::TempDir(), back)) << "a folder is not a file";
  EXPECT_FALSE(WriteWholeText("/nonexistent-folder/none.txt", "x"));
}

TEST_F(Seams, AFailedReplaceLeavesTheOldFileAsItWasAndNoNewFile) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "parvex_replace";
  // Leftovers of an interrupted run would upset the count of directory entries below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const String path = (dir / "table.csv").string();
  const String old(5000, 'a');
  ASSERT_TRUE(WriteWholeText(path, old));
  // Group may read and others may not, a mode a newly created file would not usually get, so
  // keeping it is visible later.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  String reason;
  {
    // The limit lasts only for this block; the replace further down has to succeed.
    DiskFullAfter full(4096);
    EXPECT_FALSE(ReplaceFile(path, String(20000, 'b'), reason));
    // A plain write must also keep the old content when it fails, so it cannot truncate the file
    // in place.
    EXPECT_FALSE(WriteWholeText(path, String(20000, 'b')));
  }
  EXPECT_FALSE(reason.empty());
  String back;
  ASSERT_TRUE(ReadWholeText(path, back));
  EXPECT_EQ(back, old);
  // One entry means only table.csv is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "the new file is removed";
  // A replace that succeeds keeps the old file's permissions.
  ASSERT_TRUE(ReplaceFile(path, "new", reason)) << reason;
  ASSERT_TRUE(ReadWholeText(path, back));
  EXPECT_EQ(back, "new");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  // Something that is not a plain file is never replaced.
  EXPECT_FALSE(ReplaceFile(dir.string(), "x", reason));
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(dir);
}

TEST_F(Seams, TheYieldWithNothingWaitingReturnsAtOnceAndTheBusyCursorNeedsHalfASecond) {
  BusyClockSet clock;
  for (int i = 0; i < 100000; ++i) YieldNow();
  EXPECT_FALSE(BusyCursorShowing());
  {
    BusyGuard guard;
    busyNow = 499999;
    for (int i = 0; i < 10000; ++i) YieldNow();
    EXPECT_FALSE(BusyCursorShowing()) << "a computation short of half a second shows no busy cursor";
  }
  {
    // The time is set before the guard is made, so the guard starts at 1000000 and is due at
    // 1500000. Counted from zero, the cursor would already show in the first check.
    busyNow = 1000000;
    BusyGuard guard;
    for (int i = 0; i < 10000; ++i) YieldNow();
    EXPECT_FALSE(BusyCursorShowing()) << "the half second counts from the guard's start";
    busyNow = 1500000;
    for (int i = 0; i < 10000; ++i) YieldNow();
    EXPECT_TRUE(BusyCursorShowing());
    {
      BusyGuard inner;  // nested guards end with the outermost
    }
    EXPECT_TRUE(BusyCursorShowing());
  }
  // Leaving the outermost guard takes the cursor down with no further yield.
  EXPECT_FALSE(BusyCursorShowing());
}



TEST(Yield, AnotherThreadsYieldsLeaveTheBusyCursorAlone) {
  BusyClockSet clock;
  Platform::BusyGuard guard;
  // The main thread's watch is armed and its half second is past; a long
  // run of yields on another thread must not act on it (nor touch the
  // cursor from there).
  busyNow = 600000;
  std::thread other([] {
    Platform::BusyGuard inner;  // ignored off the main thread
    for (int i = 0; i < 10000; ++i) Platform::YieldNow();
  });
  // Joining first means all the other thread's yields are done before the check. This thread makes
  // none itself, so a showing cursor could only come from the other one.
  other.join();
  EXPECT_FALSE(Platform::BusyCursorShowing());
}


}  // namespace
