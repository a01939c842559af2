// The Sample dialog: the sizes offered, the refusal of a sample larger than
// the data without replacement, the new data set it opens, and the table of
// the rows drawn.

#include "edit/samplewindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/besidework.h"
#include "data/celltable.h"
#include "data/workers.h"
#include "data/datatablewindow.h"
#include "edit/editsheet.h"
#include "edit/sample.h"
#include "edit/transformwindow.h"
#include "edit_support.h"
#include "platform/random.h"

namespace sample_window_test {

using EditTest::Cells;
using EditTest::Column;
using EditTest::ExpectSameArrays;
using EditTest::OpenData;

class SampleWindowTest : public EditTest::EditTestBase {};

// Rows id 1..n, with a text column that keeps the row's own label.
String Numbered(Integer n) {
  String text = "id,label\n";
  for (Integer i = 1; i <= n; ++i) text += std::to_string(i) + ",r" + std::to_string(i) + "\n";
  return text;
}

SampleWindow& OpenSample(DataWindow& data) { return TestDriver::OpenWindow<SampleWindow>("EditSample", &data); }

std::vector<String> MenuRows(const Platform::ChoiceMenu& menu) {
  std::vector<String> rows;
  for (Integer i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
  return rows;
}

TEST_F(SampleWindowTest, TheSizesStandInAscendingOrder) {
  auto twelve = OpenData(Numbered(12));
  SampleWindow& w = OpenSample(*twelve);
  EXPECT_EQ(w.Title(), "Sample");
  EXPECT_EQ(MenuRows(*w.SizeMenu),
            (std::vector<String>{"4", "9", "10", "12", "16", "20", "25", "30", "50", "100"}));
  EXPECT_EQ(w.SizeMenu->Text(), "4");
  EXPECT_FALSE(w.ReplacementBox->Value());
  w.Close();
  auto thirty = OpenData(Numbered(30));
  EXPECT_EQ(MenuRows(*OpenSample(*thirty).SizeMenu),
            (std::vector<String>{"4", "9", "10", "16", "20", "25", "30", "30", "50", "100"}));
}

TEST_F(SampleWindowTest, MoreRowsThanTheDataWithoutReplacementAreRefused) {
  auto data = OpenData(Numbered(30));
  SampleWindow& w = OpenSample(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SizeMenu", "50"));
  TestDriver::PressButton(w, "PushButton1");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(TestDriver::AlertsShown(), (std::vector<String>{"Cannot sample 50 without replacement from 30."}));
  EXPECT_EQ(App().FrontDataWindow, data.get());
}

TEST_F(SampleWindowTest, AllRowsWithoutReplacementArePermuted) {
  Platform::SeedUniformDraw(20261217);
  auto data = OpenData(Numbered(30));
  data->SetTitle("Class");
  SampleWindow& w = OpenSample(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SizeMenu", "30"));
  ASSERT_EQ(w.SizeMenu->SelectedIndex(), 6);
  TestDriver::PressButton(w, "PushButton1");
  DataWindow* sample = App().FrontDataWindow;
  ASSERT_NE(sample, data.get());
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->Title, "Sample from Class");
  ASSERT_EQ(sample->Observations, 30);
  std::vector<String> ids = Column(*sample, "id");
  const std::vector<String> labels = Column(*sample, "label");
  // Each row whole: its label goes with its id.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(labels[i], "r" + ids[i]);
  EXPECT_NE(ids, Column(*data, "id"));
  std::vector<String> sorted = ids;
  std::vector<String> source = Column(*data, "id");
  std::sort(sorted.begin(), sorted.end());
  std::sort(source.begin(), source.end());
  EXPECT_EQ(sorted, source);
  EXPECT_EQ(data->Observations, 30);
}

TEST_F(SampleWindowTest, WithReplacementRowsMayRepeatAndDerivedColumnsBecomeEditable) {
  Platform::SeedUniformDraw(7);
  auto data = OpenData(Numbered(4));
  TransformWindow& t = TestDriver::OpenWindow<TransformWindow>("EditTransform", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(t, "TMenu", "Square"));
  TestDriver::PressButton(t, "CreateButton");
  ASSERT_EQ(data->OriginalVariables, 2);
  SampleWindow& w = OpenSample(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SizeMenu", "100"));
  TestDriver::PressButton(w, "ReplacementBox");
  TestDriver::PressButton(w, "PushButton1");
  DataWindow* sample = App().FrontDataWindow;
  ASSERT_NE(sample, data.get());
  ASSERT_EQ(sample->Observations, 100);
  EXPECT_EQ(sample->OriginalVariables, 3);
  EXPECT_TRUE(sample->DataBox().ColumnEditable(2));
  const std::vector<String> ids = Column(*sample, "id");
  const std::vector<String> squares = Column(*sample, "Square(id)");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const Integer id = std::stoll(ids[i]);
    EXPECT_EQ(squares[i], std::to_string(id * id));
  }
}

TEST(SampleDraws, WithReplacementEveryRowIsEquallyLikely) {
  // The counts of 10000 draws from 10 rows pass chisq.test at the 0.1% level:
  // the statistic stays below qchisq(0.999, 9) = 27.877.
  Platform::SeedUniformDraw(12345);
  const std::vector<Integer> rows = SampleWindow::DrawRows(10, 10000, true);
  ASSERT_EQ(rows.size(), 10000u);
  std::vector<Double> counts(10, 0);
  for (const Integer r : rows) {
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 10);
    ++counts[static_cast<std::size_t>(r)];
  }
  Double statistic = 0;
  for (const Double c : counts) statistic += (c - 1000) * (c - 1000) / 1000;
  EXPECT_LT(statistic, 27.877);
  // Without replacement no row comes twice.
  std::vector<Integer> all = SampleWindow::DrawRows(1000, 1000, false);
  std::sort(all.begin(), all.end());
  for (Integer i = 0; i < 1000; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)], i);
}

TEST_F(SampleWindowTest, CancelMakesNoDataSet) {
  auto data = OpenData(Numbered(5));
  SampleWindow& w = OpenSample(*data);
  TestDriver::PressKey(w, "\x1b");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(App().FrontDataWindow, data.get());
}

// The table of a sample's rows holds, cell for cell, what the source shows
// in those rows, whichever way the source keeps a column: as numbers for a
// few texts, as plain text (also a cell too long for its store), with cells
// written since it was read, a column past the heading, and rows shown in
// another order. Rows outside the source come out empty.
TEST(SampleTable, EveryCellIsTheSourceCellOfItsRow) {
  const Integer n = 70000;  // more texts than a column keeps as numbers
  CellTable source;
  source.BeginBuild({"id", "group", "label", "kind", "level"});
  for (Integer i = 0; i < n; ++i) {
    source.BeginRow();
    source.AddField(std::to_string(i));
    source.AddField(i % 3 == 0 ? "a" : (i % 3 == 1 ? "b" : ""));
    source.AddField(i % 50 == 0 ? "*" : (i % 1000 == 1 ? String(300, 'x') : "L" + std::to_string(i)));
    source.AddField(i % 2 == 0 ? "even" : "odd");
    source.AddField("v" + std::to_string(i * 7919 % 1000));
    source.EndRow();
  }
  source.EndBuild();
  source.SetCell(5, 0, "five");
  source.SetCell(7, 3, "seven");
  source.SetColumnCount(6);
  source.SetHeading(5, "note");
  source.SetCell(3, 5, "n3");
  source.SetCell(n - 1, 5, String(400, 'y'));
  source.SetColumnWidths("80,80,100,60,50,40");
  ASSERT_GE(source.ColumnCodeCount(1), 0);
  ASSERT_EQ(source.ColumnCodeCount(2), -1);
  ASSERT_EQ(source.ColumnCodeCount(3), -1);
  // Too many texts for a byte a row.
  ASSERT_GT(source.ColumnCodeCount(4), 255);

  std::vector<Integer> rows(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = i;
  std::uint64_t state = 20261217;
  for (std::size_t i = rows.size() - 1; i > 0; --i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    std::swap(rows[i], rows[static_cast<std::size_t>((state >> 33) % (i + 1))]);
  }
  rows.insert(rows.end(), {3, 3, n - 1, -1, n, 1001});

  auto expectSameCells = [](const CellTable& from, const std::vector<Integer>& rows) {
    const CellTable table = EditSheets::TableOfRows(from, rows);
    ASSERT_EQ(table.RowCount(), static_cast<Integer>(rows.size()));
    ASSERT_EQ(table.ColumnCount(), 6);
    for (Integer c = 0; c < 6; ++c) EXPECT_EQ(table.Heading(c), from.Heading(c));
    EXPECT_EQ(table.ColumnWidths(), "80,80,100,60,50,40");
    Integer wrong = 0;
    for (std::size_t k = 0; k < rows.size(); ++k)
      for (Integer c = 0; c < 6; ++c)
        if (table.CellView(static_cast<Integer>(k), c) != from.CellView(rows[k], c) && ++wrong <= 5)
          ADD_FAILURE() << "row " << k << " (source row " << rows[k] << "), column " << c;
    EXPECT_EQ(wrong, 0);
    for (const std::size_t outside : {rows.size() - 3, rows.size() - 2})
      for (Integer c = 0; c < 6; ++c) EXPECT_EQ(table.CellView(static_cast<Integer>(outside), c), "");
  };
  expectSameCells(source, rows);
  EXPECT_EQ(source.CellView(1001, 2), String(300, 'x'));
  // The source sorted: its rows are shown through an order.
  std::vector<Integer> reversed(static_cast<std::size_t>(n));
  for (Integer i = 0; i < n; ++i) reversed[static_cast<std::size_t>(i)] = n - 1 - i;
  source.ReorderRows(reversed);
  std::vector<Integer> some(rows.begin(), rows.begin() + 5000);
  some.insert(some.end(), rows.end() - 6, rows.end());
  expectSameCells(source, some);
}

// ---- A large data set: the sample drawn and made beside ------------------

using AnalysisTest::HeldWork;
using AnalysisTest::kLargeData;

// kLargeData rows: an id, a number with "*" and empty cells, a quoted text
// with spaces and a comma, and a grouping text with empty cells.
std::unique_ptr<DataWindow> LargeMixedData() {
  String text = "id,x,name,g\n";
  for (Integer i = 1; i <= kLargeData; ++i) {
    const String x = i % 7 == 3 ? "*" : i % 11 == 4 ? "" : std::to_string(i % 97) + "." + std::to_string(i % 10);
    const String g = i % 13 == 2 ? "" : i % 3 == 0 ? "p" : "q";
    text += std::to_string(i) + "," + x + ",\"n " + std::to_string(i % 500) + ", r" + std::to_string(i) + "\"," + g +
            "\n";
  }
  return OpenData(text);
}

// The data windows open now.
std::vector<DataWindow*> DataWindowsOpen() {
  std::vector<DataWindow*> open;
  for (Integer j = 0; j < Platform::Windows::Count(); ++j)
    if (auto* w = dynamic_cast<DataTableWindow*>(Platform::Windows::At(j)); w && !w->IsClosed())
      open.push_back(&w->Data());
  return open;
}

class SampleLargeTest : public SampleWindowTest {
 protected:
  void TearDown() override {
    SampleWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    SampleWindowTest::TearDown();
  }
  static SampleWindow& Pressed(DataWindow& data, const String& size, bool replacement) {
    SampleWindow& w = OpenSample(data);
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "SizeMenu", size));
    if (replacement) TestDriver::PressButton(w, "ReplacementBox");
    TestDriver::PressButton(w, "PushButton1");
    return w;
  }
  // At work beside and saying so, the new data set not open yet.
  static void ExpectHeld(SampleWindow& w, HeldWork& held, int works) {
    ASSERT_TRUE(held.Started(works));
    EXPECT_FALSE(w.IsClosed());
    EXPECT_TRUE(w.Computing());
    EXPECT_TRUE(w.ShowsWorking());
    EXPECT_TRUE(DataWindowsOpen().empty());
  }
};

// At work the sheet stays open and says so. A new size picked, or With
// Replacement ticked, stops the work and opens nothing, and Sample then
// opens the sample chosen; Cancel, or the sheet closed (as its close box
// does), stops it too and opens nothing.
TEST_F(SampleLargeTest, ANewChoiceOrClosingStopsTheWork) {
  const struct {
    const char* Act;
    Integer Size;  // of the sample Sample then opens; 0: the sheet is closed
  } cases[] = {{"a new size", 100}, {"With Replacement ticked", kLargeData}, {"Cancel", 0}, {"closed", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Act);
    HeldWork held;
    auto data = LargeMixedData();
    SampleWindow& w = Pressed(*data, std::to_string(kLargeData), false);
    ExpectHeld(w, held, 1);
    const String act = c.Act;
    if (act == "a new size") {
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SizeMenu", "100"));
    } else if (act == "Cancel") {
      TestDriver::PressButton(w, "PushButton2");
    } else if (act == "closed") {
      w.Close();
    } else {
      TestDriver::PressButton(w, "ReplacementBox");
    }
    EXPECT_EQ(w.IsClosed(), c.Size == 0);
    EXPECT_FALSE(w.Computing());
    EXPECT_TRUE(held.Cancelled(1));
    held.released = true;
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    EXPECT_TRUE(DataWindowsOpen().empty());
    EXPECT_EQ(App().FrontDataWindow, data.get());
    if (c.Size > 0) {
      EXPECT_FALSE(w.ShowsWorking());
      TestDriver::PressButton(w, "PushButton1");
      EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
      ASSERT_NE(App().FrontDataWindow, data.get());
      EXPECT_EQ(App().FrontDataWindow->Observations, c.Size);
      EXPECT_EQ(App().FrontDataWindow->Title, "Sample from " + data->Title);
    }
    TestDriver::CloseAllWindows();
  }
}

// Sample pressed again while at work draws anew: the first work is
// stopped and only the second opens a data set.
TEST_F(SampleLargeTest, ANewPressReplacesTheWorkUnderWay) {
  HeldWork held;
  auto data = LargeMixedData();
  SampleWindow& w = Pressed(*data, "50", true);
  ExpectHeld(w, held, 1);
  TestDriver::PressButton(w, "PushButton1");
  EXPECT_TRUE(held.Cancelled(1));
  ExpectHeld(w, held, 2);
  held.released = true;
  EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(held.cancelled.load(), 1);
  EXPECT_EQ(DataWindowsOpen().size(), 1u);
  EXPECT_EQ(App().FrontDataWindow->Observations, 50);
}

// Drawn and gathered a part at a time and made beside, the sample is the one
// made at once from the same seed, cell for cell, and the shared stream
// goes on from the same draw.
TEST_F(SampleLargeTest, TheSampleBesideIsTheOneMadeDirectly) {
  HeldWork held;
  held.released = true;
  SampleWindow::CellsCopiedAtOnce = 500;
  auto data = LargeMixedData();
  const struct {
    String Size;
    bool Replacement;
  } cases[] = {{std::to_string(kLargeData), false}, {std::to_string(kLargeData), true}, {"100", false}, {"25", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size + (c.Replacement ? " with replacement" : ""));
    Platform::SeedUniformDraw(20261228);
    SampleWindow& w = Pressed(*data, c.Size, c.Replacement);
    EXPECT_TRUE(w.Computing());
    EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
    const Double nextBeside = Platform::UniformDraw();
    DataWindow* beside = App().FrontDataWindow;
    ASSERT_NE(beside, data.get());
    Platform::SeedUniformDraw(20261228);
    AnalysisTest::Directly([&] { return EditTest::Closed(Pressed(*data, c.Size, c.Replacement).weak_from_this()); });
    EXPECT_EQ(Platform::UniformDraw(), nextBeside);
    DataWindow* direct = App().FrontDataWindow;
    ASSERT_NE(direct, beside);
    EXPECT_EQ(beside->Title, direct->Title);
    EXPECT_EQ(EditTest::Headings(*beside), EditTest::Headings(*data));
    EXPECT_EQ(beside->Observations, std::stoll(c.Size));
    EXPECT_EQ(Cells(*beside), Cells(*direct));
    EXPECT_EQ(beside->DataBox().ColumnWidths(), direct->DataBox().ColumnWidths());
  }
}

// A large sample's data set, classified beside, reads as the one
// classified on the main thread: the same kinds, numbers, levels in the
// same order, codes and texts. It is its table's own, so that a cell typed
// into it retypes its column there.
TEST_F(SampleLargeTest, TheSampleClassifiedBesideIsTheOneClassifiedDirectly) {
  HeldWork held;
  held.released = true;
  auto data = LargeMixedData();
  const struct {
    String Size;
    bool Replacement;
  } cases[] = {{std::to_string(kLargeData), false}, {std::to_string(kLargeData), true}, {"100", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Size + (c.Replacement ? " with replacement" : ""));
    Platform::SeedUniformDraw(7);
    SampleWindow& w = Pressed(*data, c.Size, c.Replacement);
    EXPECT_TRUE(w.Computing());
    EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
    DataWindow* beside = App().FrontDataWindow;
    ASSERT_NE(beside, data.get());
    Platform::SeedUniformDraw(7);
    AnalysisTest::Directly([&] { return EditTest::Closed(Pressed(*data, c.Size, c.Replacement).weak_from_this()); });
    DataWindow* direct = App().FrontDataWindow;
    ASSERT_NE(direct, beside);
    ASSERT_EQ(Cells(*beside), Cells(*direct));
    ExpectSameArrays(*beside, *direct);
    EXPECT_TRUE(beside->ArraysCurrent());
    EXPECT_TRUE(beside->IsWhole());
    EXPECT_FALSE(DataTableWindow::Of(beside)->ShowsWorking());
    // x, numbers with "*" and gaps, made text by a cell typed in each.
    for (DataWindow* typed : {beside, direct}) ASSERT_TRUE(typed->EditCell(0, 1, "many words"));
    ExpectSameArrays(*beside, *direct);
    TestDriver::CloseAllWindows();
  }
}

// A cell of the source written while the sample's cells are being gathered
// is in the sample as written: the gathering starts again from the same rows.
TEST(SampleWork, AnEditWhileGatheringIsGatheredAgain) {
  auto data = LargeMixedData();
  Platform::SeedUniformDraw(5);
  Sample::Work work(*data, kLargeData, true);
  // Every row drawn, then the first thousand cells of the ids indexed.
  ASSERT_EQ(work.CopyStep(*data, kLargeData + 1000), Sample::Work::Step::More);
  ASSERT_TRUE(data->EditCell(5, 0, "edited"));
  ASSERT_EQ(work.CopyAll(*data), Sample::Work::Step::Done);
  const Sample::Table table = work.Compute(nullptr);
  ASSERT_TRUE(table.Made);
  ASSERT_EQ(table.Cells.RowCount(), kLargeData);
  Integer seen = 0;
  for (Integer r = 0; r < kLargeData; ++r) {
    const String name(table.Cells.CellView(r, 2));
    // Row 5 of the source is the one whose name ends in r6.
    if (name.ends_with(", r6")) {
      ++seen;
      EXPECT_EQ(table.Cells.CellView(r, 0), "edited");
    } else {
      EXPECT_NE(table.Cells.CellView(r, 0), "edited");
    }
  }
  EXPECT_GT(seen, 0) << "row 5 was not drawn: pick another seed";
}

// Runs at the end of each task of every classifying while it lives.
struct AfterEachFillTask {
  explicit AfterEachFillTask(std::function<void()> seam) { DataWindow::AfterFillTask = std::move(seam); }
  ~AfterEachFillTask() { DataWindow::AfterFillTask = nullptr; }
};

// A stop while the sample's data set is being classified ends the
// classifying before its next part, and the work keeps nothing of it.
TEST(SampleWork, AStopWhileClassifyingEndsItAtItsNextPartAndKeepsNothing) {
  auto data = LargeMixedData();
  Sample::Work work(*data, kLargeData, true, true);
  ASSERT_EQ(work.CopyAll(*data), Sample::Work::Step::Done);
  std::atomic<bool> stop{false};
  // Too few rows to share out: the parts run one after another here.
  int partsAfterTheStop = 0;
  const AfterEachFillTask seam([&] {
    if (stop.load()) ++partsAfterTheStop;
    stop = true;
  });
  const Sample::Table table = work.Compute(&stop);
  EXPECT_EQ(partsAfterTheStop, 0);
  EXPECT_FALSE(table.Made);
  EXPECT_TRUE(table.Filled == nullptr);
  EXPECT_EQ(table.Cells.RowCount(), 0);
}

// Sample pressed again while the first sample's data set is classified
// beside stops that classifying where it stands; the second opens.
TEST_F(SampleLargeTest, APressWhileTheSampleIsClassifiedStopsItsClassifying) {
  HeldWork held;
  held.released = true;
  auto data = LargeMixedData();
  std::mutex lock;
  std::thread::id first;  // the thread of the first classifying
  std::atomic<bool> reached{false}, resume{false};
  std::atomic<int> partsAfterTheStop{0};
  const AfterEachFillTask seam([&] {
    std::unique_lock<std::mutex> hold(lock);
    if (first == std::thread::id()) {
      first = std::this_thread::get_id();
      hold.unlock();
      reached = true;
      const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (!resume.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (std::this_thread::get_id() == first) {
      ++partsAfterTheStop;
    }
  });
  SampleWindow& w = Pressed(*data, std::to_string(kLargeData), true);
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!reached.load() && std::chrono::steady_clock::now() < until) {
    TestDriver::Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(reached.load());
  TestDriver::PressButton(w, "PushButton1");
  resume = true;
  EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(partsAfterTheStop.load(), 0);
  ASSERT_EQ(DataWindowsOpen().size(), 1u);
  EXPECT_EQ(App().FrontDataWindow->Observations, kLargeData);
}

// The data window of a large sample says it is at work while its columns
// are classified.
TEST_F(SampleWindowTest, TheNewDataWindowShowsItIsAtWorkWhileItClassifies) {
  auto data = OpenData(Numbered(70000));
  const std::vector<DataWindow*> before = DataWindowsOpen();
  std::vector<bool> seen;
  Workers::Watch watch([&] {
    for (DataWindow* open : DataWindowsOpen())
      if (std::find(before.begin(), before.end(), open) == before.end())
        seen.push_back(DataTableWindow::Of(open)->ShowsWorking());
  });
  SampleWindow& w = OpenSample(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SizeMenu", "70000"));
  TestDriver::PressButton(w, "PushButton1");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0);
  ASSERT_NE(App().FrontDataWindow, data.get());
  EXPECT_FALSE(DataTableWindow::Of(App().FrontDataWindow)->ShowsWorking());
}

}  // namespace
