#pragma once
// What the Edit dialog tests share: data sets made from text as File > Open
// makes them, the sheet opened through its Edit menu item, and a column of
// the data table read back by its heading.

#include <filesystem>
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

// A registered window of the data set that counts its update notices.
class CountingChild : public ChildWindow {
 public:
  void UpdateWindow() override { ++Updates; }
  Integer Updates = 0;
};

}  // namespace EditTest
