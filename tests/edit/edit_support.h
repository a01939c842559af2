#pragma once
// What the Edit dialog tests share: data sets made from text as File > Open
// makes them, the sheet opened through its Edit menu item, and a column of
// the data table read back by its heading.

#include <filesystem>
#include <memory>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/analysis_support.h"
#include "app/parvex.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/text.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace EditTest {

inline std::unique_ptr<DataWindow> OpenData(const String& text) { return TestDriver::DataSetFromText(text); }

// The cells of the column headed name (letter case ignored), row by row;
// empty when there is no such column.
inline std::vector<String> Column(const DataWindow& data, const String& name) {
  std::vector<String> out;
  const Integer c = data.VariableID(name) - 1;
  if (c < 0) return out;
  for (Integer row = 0; row < data.Observations; ++row) out.push_back(data.DataBox().Cell(row, c));
  return out;
}

// The table as it is saved to a file of that name (in the temporary
// folder) and read back from it; the file is gone afterwards.
inline DataFiles::ReadResult SavedAndReadBack(const CellTable& table, const String& fileName) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / fileName;
  String message;
  if (!DataFiles::WriteDataFile(table, path.string(), message)) {
    DataFiles::ReadResult failed;
    failed.Message = message;
    return failed;
  }
  DataFiles::ReadResult back = DataFiles::ReadDataFile(path.string());
  std::filesystem::remove(path);
  return back;
}

// Every heading of the table, in column order.
inline std::vector<String> Headings(const DataWindow& data) {
  std::vector<String> out;
  for (Integer c = 0; c < data.DataBox().ColumnCount(); ++c) out.push_back(data.DataBox().Heading(c));
  return out;
}

class EditTestBase : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
  }
};

}  // namespace EditTest

namespace EditTest {

// A slice that keeps the ticked texts of one variable.
using TickSlice = AnalysisTest::TickSlice;

// Whether the sheet is closed (and perhaps gone) by now.
inline bool Closed(const std::weak_ptr<Platform::TopWindow>& sheet) {
  const std::shared_ptr<Platform::TopWindow> alive = sheet.lock();
  return !alive || alive->IsClosed();
}

// A sheet whose work beside is held at its start: open, at work, saying
// so, and the data set still of its columns.
template <typename Sheet>
void ExpectHeldWithNothingWritten(Sheet& w, AnalysisTest::HeldWork& held, const DataWindow& data, Integer columns) {
  ASSERT_TRUE(held.Started());
  EXPECT_FALSE(w.IsClosed());
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(data.DataBox().ColumnCount(), columns);
}

// The same after a new choice in a menu: its work stopped, and nothing
// written once the hold is released.
template <typename Sheet>
void ExpectTheWorkStopped(Sheet& w, AnalysisTest::HeldWork& held, const DataWindow& data, Integer columns) {
  EXPECT_FALSE(w.Computing());
  EXPECT_FALSE(w.ShowsWorking());
  EXPECT_TRUE(held.Cancelled(1));
  held.released = true;
  TestDriver::Settle();
  EXPECT_EQ(data.DataBox().ColumnCount(), columns);
}

// Cancel pressed on a sheet whose work is held: the sheet closes, the work
// stops and nothing is written.
inline void ExpectCancelStopsTheWork(Platform::TopWindow& w, AnalysisTest::HeldWork& held, const DataWindow& data,
                                     Integer columns) {
  ASSERT_TRUE(held.Started());
  TestDriver::PressButton(w, "PushButton1");
  EXPECT_TRUE(w.IsClosed());
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(held.cancelled.load(), held.started.load());
  EXPECT_EQ(data.DataBox().ColumnCount(), columns);
}

// Turns the event loop until the sheet, at work beside, has closed (at
// most a hundred turns); whether it has.
inline bool ClosedOnceDone(const std::weak_ptr<Platform::TopWindow>& sheet) {
  for (int turn = 0; turn < 100 && !Closed(sheet); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  return Closed(sheet);
}

// A registered window of the data set that counts its update notices.
class CountingChild : public ChildWindow {
 public:
  void UpdateWindow() override { ++Updates; }
  Integer Updates = 0;
};

// A registered window of the data set that notes, at each update notice
// (a column written sends one while it is written), whether the sheet
// shows it is at work.
class WatchingChild : public ChildWindow {
 public:
  void UpdateWindow() override {
    if (const std::shared_ptr<Platform::TopWindow> sheet = Sheet.lock()) Seen.push_back(sheet->ShowsWorking());
  }
  std::weak_ptr<Platform::TopWindow> Sheet;
  std::vector<bool> Seen;
};

// The sheet's Create pressed once its work is done: it closes, and the
// pointer says it is at work while its column is written.
inline void ExpectCreateWritesWithThePointerAtWork(Platform::TopWindow& w, DataWindow& data) {
  const std::weak_ptr<Platform::TopWindow> sheet = w.weak_from_this();
  WatchingChild watching;
  watching.Sheet = sheet;
  data.RegisterChild(&watching);
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(ClosedOnceDone(sheet));
  EXPECT_EQ(watching.Seen, std::vector<bool>{true});
  data.Children[static_cast<std::size_t>(watching.ChildID)] = nullptr;
}

// The whole table of a data set, row by row.
inline std::vector<std::vector<String>> Cells(const DataWindow& data) {
  std::vector<std::vector<String>> rows;
  const CellTable& table = data.DataBox();
  for (Integer r = 0; r < table.RowCount(); ++r) {
    std::vector<String>& row = rows.emplace_back();
    for (Integer c = 0; c < table.ColumnCount(); ++c) row.push_back(table.Cell(r, c));
  }
  return rows;
}

// The typed arrays of two data sets, read as every computation reads them.
inline void ExpectSameArrays(const DataWindow& beside, const DataWindow& direct) {
  EXPECT_EQ(beside.OriginalVariables, direct.OriginalVariables);
  EXPECT_EQ(beside.VariableMenuItems(), direct.VariableMenuItems());
  ASSERT_EQ(beside.ContinuousVariable, direct.ContinuousVariable);
  ASSERT_EQ(beside.CategoricalVariable, direct.CategoricalVariable);
  EXPECT_EQ(beside.TreatAsContinuous, direct.TreatAsContinuous);
  EXPECT_EQ(beside.TreatAsCategorical, direct.TreatAsCategorical);
  EXPECT_EQ(beside.PossiblyContinuous, direct.PossiblyContinuous);
  EXPECT_EQ(beside.Values, direct.Values);
  EXPECT_EQ(beside.NonNumberCells, direct.NonNumberCells);
  EXPECT_EQ(beside.NonIndexVariables, direct.NonIndexVariables);
  EXPECT_EQ(beside.BinaryVariables, direct.BinaryVariables);
  EXPECT_EQ(beside.Groups, direct.Groups);
  EXPECT_EQ(beside.NonNumberMessage(), direct.NonNumberMessage());
  for (Integer v = 1; v < static_cast<Integer>(direct.CategoricalVariable.size()); ++v) {
    std::vector<String> a, b;
    beside.Names(v, a);
    direct.Names(v, b);
    EXPECT_EQ(a, b) << v;
    for (Integer i = 1; i <= direct.Observations; ++i) {
      ASSERT_EQ(beside.CodeOf(v, i), direct.CodeOf(v, i)) << v << " " << i;
      ASSERT_EQ(beside.CategoricalText(v, i), direct.CategoricalText(v, i)) << v << " " << i;
    }
  }
  for (Integer c = 1; c < static_cast<Integer>(direct.ContinuousVariable.size()); ++c)
    for (Integer i = 1; i <= direct.Observations; ++i) {
      ASSERT_EQ(beside.IsPresent(c, i), direct.IsPresent(c, i)) << c << " " << i;
      if (direct.IsPresent(c, i)) {
        ASSERT_EQ(beside.Value(c, i), direct.Value(c, i)) << c << " " << i;
      }
    }
  for (Integer i = 1; i <= direct.Observations; ++i) ASSERT_EQ(beside.InSlice(i), direct.InSlice(i)) << i;
}

}  // namespace EditTest
