// File > Save of a large table, written beside the main thread: the window
// shows at once that it is at work and a bar shows the save's progress; the
// edits that reach the table meanwhile wait until it is written, so that
// the file holds the table as it stood at the Save, and they then make it
// unsaved again. A save asked for on Close is waited for before the window
// goes.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "app_support.h"
#include "data/besidework.h"
#include "data/datafile.h"
#include "platform/files.h"
#include "support/driver.h"
#include "support/useractions.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace savebeside_test {

constexpr int kRows = 40;

// A file as users have them: a byte-order mark, CR LF line ends, a quoted
// text with a comma, numbers of mixed decimals and missing cells.
String UsersFile() {
  String text = "\xEF\xBB\xBFid,town,weight,note\r\n";
  for (int i = 1; i <= kRows; ++i)
    text += std::to_string(i) + "," + (i % 3 ? "York" : "\"Hull, East\"") + "," +
            (i % 7 ? std::to_string(50 + i) + (i % 2 ? ".5" : ".125") : "") + "," + (i % 5 ? "" : "late") + "\r\n";
  return text;
}

// The file's text with the first occurrence of a line replaced.
String WithLine(String text, const String& line, const String& replacement) {
  text.replace(text.find(line), line.size(), replacement);
  return text;
}

class SaveBeside : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    BesideWork::From = 10;
    DataTableWindow::SaveBarAfter = 0;
    DataFiles::SetSavePieceSize(64);
  }
  void TearDown() override {
    Platform::WatchSaveSteps({});
    DataFiles::SetSavePieceSize(0);
    DataTableWindow::SaveBarAfter = 500000;
    BesideWork::From = BesideWork::kFrom;
    ShellTest::TearDown();
  }
  // The next save stops at its second piece until during() has run, on
  // the main thread, in the save's turns of the event loop; then it goes
  // on, and after() runs in the same turn.
  void HoldNextSave(std::function<void()> during, std::function<void()> after = [] {}) {
    reached_ = false;
    released_ = false;
    pieces_ = 0;
    // A save on the main thread is not held: nothing could release it.
    Platform::WatchSaveSteps([this, main = std::this_thread::get_id()](Platform::SaveStep step) {
      if (std::this_thread::get_id() == main || step != Platform::SaveStep::Write || ++pieces_ != 2) return;
      reached_ = true;
      reached_.notify_all();
      released_.wait(false);
    });
    during_ = std::move(during);
    after_ = std::move(after);
    Platform::AppShell::PostTask([this] { WhenHeld(); });
  }
  bool ran_ = false;

 private:
  void WhenHeld() {
    if (!reached_) return Platform::AppShell::PostTask([this] { WhenHeld(); });
    during_();
    ran_ = true;
    released_ = true;
    released_.notify_all();
    after_();
  }
  std::atomic<bool> reached_{false}, released_{false};
  std::atomic<int> pieces_{0};
  std::function<void()> during_, after_;
};

// The window of that title, or null.
Platform::TopWindow* WindowTitled(const String& title) {
  for (Integer i = 0; i < Platform::Windows::Count(); ++i)
    if (Platform::Windows::At(i)->Title() == title) return Platform::Windows::At(i);
  return nullptr;
}

TEST_F(SaveBeside, TheWindowShowsItsWorkAndTheEditsMadeMeanwhileWaitForTheSave) {
  const String original = UsersFile();
  const String path = WriteFile("towns.csv", original);
  DeliverFiles({path});
  DataTableWindow& w = Front();
  ASSERT_TRUE(EditListCell(*w.DataList, 1, 2, "9.75"));
  bool working = false, bar = false;
  String fileMeanwhile;
  HoldNextSave([&] {
    working = w.ShowsWorking();
    bar = WindowTitled("Saving towns.csv") != nullptr;
    // What the user types meanwhile goes to the data window, not the bar.
    EXPECT_TRUE(w.IsFront());
    // An edit and a sort (the second click on a heading sorts downwards)
    // reach the table while it is written.
    EXPECT_TRUE(w.DataList->EditCell(0, 2, "1.5"));
    ClickListHeading(*w.DataList, 0);
    ClickListHeading(*w.DataList, 0);
    fileMeanwhile = AppTest::ReadAll(path);
  }, [&] {
    // Neither a second save nor closing the window starts before the
    // save's end is seen.
    EXPECT_FALSE(w.Save());
    ChooseMenuItem("FileClose");
    EXPECT_FALSE(w.IsClosed());
    EXPECT_TRUE(AlertsShown().empty());
  });
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  ASSERT_TRUE(ran_);
  EXPECT_TRUE(working);
  EXPECT_TRUE(bar);
  EXPECT_EQ(fileMeanwhile, original);
  // The file holds the table as it stood at the Save: the one field changed.
  const String saved = WithLine(original, "2,York,52.125,\r\n", "2,York,9.75,\r\n");
  EXPECT_EQ(AppTest::ReadAll(path), saved);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_FALSE(w.ShowsWorking());
  EXPECT_EQ(WindowTitled("Saving towns.csv"), nullptr);
  // Then the edit and the sort were made, and are unsaved.
  EXPECT_EQ(w.DataList->CellText(0, 0), "40");
  EXPECT_EQ(w.DataList->CellText(kRows - 1, 2), "1.5");
  EXPECT_TRUE(w.Unsaved());
  Platform::WatchSaveSteps({});
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_FALSE(w.Unsaved());
  const DataFiles::ReadResult reread = DataFiles::ReadDataFile(path);
  ASSERT_TRUE(reread.Opened);
  EXPECT_EQ(reread.Table.Cell(0, 0), "40");
  EXPECT_EQ(reread.Table.Cell(kRows - 1, 2), "1.5");
}

TEST_F(SaveBeside, ASaveAnsweredOnCloseIsWrittenWholeBeforeTheWindowGoes) {
  const String original = UsersFile();
  const String path = WriteFile("towns.csv", original);
  DeliverFiles({path});
  DataTableWindow& w = Front();
  ASSERT_TRUE(EditListCell(*w.DataList, 1, 2, "9.75"));
  bool openMeanwhile = false;
  HoldNextSave([&] { openMeanwhile = !w.IsClosed(); });
  AnswerNextSaveQuestion("Save");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_TRUE(ran_);
  EXPECT_TRUE(openMeanwhile);
  EXPECT_EQ(AppTest::ReadAll(path), WithLine(original, "2,York,52.125,\r\n", "2,York,9.75,\r\n"));
  EXPECT_TRUE(w.IsClosed());
}

}  // namespace savebeside_test
