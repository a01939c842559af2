// A data window never loses the user's data: a save that fails leaves the
// old file as it was, and a window whose cells changed asks before closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app_support.h"
#include "support/disklimit.h"
#include "support/driver.h"
#include "support/smalldisk.h"
#include "support/useractions.h"

using namespace TestDriver;
using AppTest::ReadAll;
using AppTest::ShellTest;

namespace keepdata_test {

std::vector<String> NamesBeside(const String& path) {
  std::vector<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
    if (entry.path().filename() != ".filler") names.push_back(entry.path().filename().string());
  return names;
}

String Rows(int n) {
  String text = "Id,Value\n";
  for (int i = 1; i <= n; ++i) text += std::to_string(i) + "," + std::to_string(i * 7 % 101) + ".25\n";
  return text;
}

TEST_F(ShellTest, ASaveThatFailsOnAFullDiskLeavesTheOldFileWhole) {
  const String path = WriteFile("big.csv", Rows(4000));
  DeliverFiles({path});
  AnswerNextFileDialog(path);
  ASSERT_TRUE(ChooseMenuItem("FileSaveAs"));
  const String saved = ReadAll(path);
  ASSERT_GT(saved.size(), 30000u);
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 0, 1, "99"));
  {
    DiskFullAfter full(8192);
    ASSERT_TRUE(ChooseMenuItem("FileSave"));
  }
  const std::vector<String> alerts = AlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].rfind("Could not write \"big.csv\"", 0), 0u) << alerts[0];
  EXPECT_EQ(ReadAll(path), saved) << "the old file is untouched";
  const auto dir = std::filesystem::path(path).parent_path();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "no half-written file is left beside it";
  EXPECT_TRUE(Front().Unsaved()) << "the edit is still unsaved";
}

TEST_F(ShellTest, SavingASmallFileOntoAFullDiskKeepsItAsItWasAndSaysWhy) {
  // A 7 KB data file on a 64 KiB file system filled to the last byte; where
  // none can be mounted, a limit on the size of a file stands for it.
  SmallDisk disk(64 * 1024);
  const String text = Rows(700);
  ASSERT_GT(text.size(), 6000u);
  const String path = disk.Mounted() ? disk.Path("data.csv") : WriteFile("data.csv", "");
  std::ofstream(path, std::ios::binary) << text;
  if (disk.Mounted()) disk.Fill();
  DeliverFiles({path});
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 0, 1, "99"));
  {
    std::optional<DiskFullAfter> full;
    if (!disk.Mounted()) full.emplace(4096);
    ASSERT_TRUE(ChooseMenuItem("FileSave"));
  }
  const String why = disk.Mounted() ? "no space left on device" : "file too large";
  EXPECT_EQ(AlertsShown(), std::vector<String>{"Could not write \"data.csv\": " + why + "."});
  EXPECT_TRUE(ReadAll(path) == text) << "the file holds " << ReadAll(path).size() << " bytes";
  EXPECT_EQ(NamesBeside(path), std::vector<String>{"data.csv"}) << "no part-written file is left";
  EXPECT_TRUE(Front().Unsaved());
  EXPECT_EQ(Front().Title(), "data.csv");
}

TEST_F(ShellTest, SaveWritesTheFileTheDataSetCameFromAndSaveAsAsksWhere) {
  const String path = WriteFile("a.csv", "x,y\n1,2\n3,4\n");
  DeliverFiles({path});
  EXPECT_FALSE(Front().Unsaved());
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 0, 0, "10"));
  // No dialog: had one been asked, no answer would have cancelled it.
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(ReadAll(path), "x,y\n10,2\n3,4\n");
  EXPECT_FALSE(Front().Unsaved());
  EXPECT_EQ(Front().Title(), "a.csv");
  // Save As asks where, offering the file's own folder; Save then writes
  // the new file.
  const String other = (std::filesystem::path(path).parent_path() / "b.csv").string();
  AnswerNextFileDialog(other);
  ASSERT_TRUE(ChooseMenuItem("FileSaveAs"));
  EXPECT_EQ(Platform::LastDialogSuggestedName(), path);
  EXPECT_EQ(Front().Title(), "b.csv");
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 1, 1, "40"));
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_EQ(ReadAll(other), "x,y\n10,2\n3,40\n");
  EXPECT_EQ(ReadAll(path), "x,y\n10,2\n3,4\n");
  // A data file of another kind is not made comma-separated unasked: Save
  // asks where, offering a .csv beside it, and Cancel leaves it as it was.
  const String tabbed = WriteFile("c.txt", "x\ty\n1\t2\n");
  DeliverFiles({tabbed});
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 0, 0, "5"));
  CancelNextFileDialog();
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_EQ(Platform::LastDialogSuggestedName(), (std::filesystem::path(path).parent_path() / "c.csv").string());
  EXPECT_EQ(ReadAll(tabbed), "x\ty\n1\t2\n");
  EXPECT_TRUE(Front().Unsaved());
}

TEST_F(ShellTest, AnUnchangedDataWindowClosesWithoutAsking) {
  DeliverFiles({WriteFile("one.csv", "x\n1\n2\n")});
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(Platform::Windows::Count(), 0);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(ShellTest, ClosingAnEditedDataWindowAsksToSaveDiscardOrCancel) {
  const String path = WriteFile("one.csv", "x\n1\n2\n");
  const String question = "Do you want to save the changes to \"one.csv\" before closing?";
  DeliverFiles({path});
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 1, 0, "5"));
  // Cancel keeps the window and its edit.
  AnswerNextSaveQuestion("Cancel");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(AlertsShown(), std::vector<String>{question});
  ASSERT_EQ(Platform::Windows::Count(), 1);
  EXPECT_EQ(Front().DataList->CellText(1, 0), "5");
  // The close box asks as File > Close does; no answer given counts as Cancel.
  Platform::Windows::At(0)->RequestClose();
  EXPECT_EQ(AlertsShown(), std::vector<String>{question});
  ASSERT_EQ(Platform::Windows::Count(), 1);
  // Save writes the file the data set came from, then the window closes.
  AnswerNextSaveQuestion("Save");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(Platform::Windows::Count(), 0);
  EXPECT_EQ(ReadAll(path), "x\n1\n5\n");
  // Don't Save closes and leaves the file alone; a sort counts as a change
  // (the second click sorts downwards, which moves the rows).
  DeliverFiles({path});
  Front().DataList->OnHeadingClick(0);
  Front().DataList->OnHeadingClick(0);
  ASSERT_TRUE(Front().Unsaved());
  AnswerNextSaveQuestion("Don't Save");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(Platform::Windows::Count(), 0);
  EXPECT_EQ(ReadAll(path), "x\n1\n5\n");
}

TEST_F(ShellTest, ASaveThatIsCancelledKeepsTheWindowOpen) {
  // A text file is not written over as comma-separated text: Save asks where.
  DeliverFiles({WriteFile("one.txt", "x\n1\n2\n")});
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 1, 0, "5"));
  AnswerNextSaveQuestion("Save");
  CancelNextFileDialog();
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(Platform::Windows::Count(), 1);
  AnswerNextSaveQuestion("Don't Save");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(Platform::Windows::Count(), 0);
}

TEST_F(ShellTest, QuitAsksForEachEditedWindowAndCancelStopsTheQuit) {
  DeliverFiles({WriteFile("a.csv", "x\n1\n"), WriteFile("b.csv", "y\n2\n"), WriteFile("c.csv", "z\n3\n")});
  ASSERT_EQ(Platform::Windows::Count(), 3);
  auto& c = *dynamic_cast<DataTableWindow*>(Platform::Windows::At(0));
  auto& a = *dynamic_cast<DataTableWindow*>(Platform::Windows::At(2));
  ASSERT_TRUE(TestDriver::EditListCell(*c.DataList, 0, 0, "30"));
  ASSERT_TRUE(TestDriver::EditListCell(*a.DataList, 0, 0, "10"));
  Platform::TopWindow* const b = Platform::Windows::At(1);
  // c is discarded, b is not asked about, a's Cancel stops the quit with
  // all three open as they were.
  AnswerNextSaveQuestion("Don't Save");
  AnswerNextSaveQuestion("Cancel");
  ASSERT_TRUE(ChooseMenuItem("FileQuit"));
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Do you want to save the changes to \"c.csv\" before closing?",
                                                "Do you want to save the changes to \"a.csv\" before closing?"}));
  EXPECT_FALSE(App().QuitRequested());
  ASSERT_EQ(Platform::Windows::Count(), 3);
  EXPECT_EQ(Platform::Windows::At(0), &c);
  EXPECT_EQ(Platform::Windows::At(1), b);
  EXPECT_EQ(Platform::Windows::At(2), &a);
  EXPECT_EQ(App().FrontDataWindow, &c.Data());
}

}  // namespace
