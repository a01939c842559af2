// What every Edit sheet shares: the data set is put back whole before most
// of them open, Escape and Cancel close them, and a column is added once.

#include "edit/editsheet.h"

#include <gtest/gtest.h>

#include "edit/slicewindow.h"
#include "edit_support.h"

namespace edit_sheet_test {

using EditTest::OpenData;

class EditSheetTest : public EditTest::EditTestBase {};

// k has two values over ten rows: a possible grouping variable.
const char* const kData =
    "x,y,g,k\n1,2,a,1\n3,5,b,2\n4,4,a,1\n6,1,b,2\n7,3,a,1\n2,2,a,1\n5,5,b,2\n8,4,a,1\n9,1,b,2\n0,3,a,1\n";

TEST_F(EditSheetTest, MostSheetsOpenOnTheWholeDataSetAndSplitOnTheSlice) {
  struct Case {
    const char* item;
    const char* title;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"EditSample", "Sample", true},       {"EditTypes", "Change Type", true},
      {"EditOrder", "Change Order", true},  {"EditDifference", "Combine", true},
      {"EditTransform", "Transform", true}, {"EditSplit", "Split Variable", false},
  };
  for (const Case& c : cases) {
    auto data = OpenData(kData);
    data->SetColourVariable(data->VariableID("g"));
    CutWindow& slice = TestDriver::OpenWindow<CutWindow>("EditSlice", data.get());
    TestDriver::ClickListCell(*slice.ValuesBox, 0, 0, true);  // "a"
    ASSERT_FALSE(data->Sliced[2]);
    Platform::TopWindow& sheet = TestDriver::OpenWindow(c.item, data.get());
    EXPECT_EQ(sheet.Title(), c.title);
    EXPECT_EQ(sheet.Style().Kind, Platform::WindowKind::Sheet) << c.item;
    EXPECT_EQ(slice.IsClosed(), c.whole) << c.item;
    EXPECT_EQ(data->ColourVariable == 0, c.whole) << c.item;
    EXPECT_EQ(data->Sliced[2], c.whole) << c.item;
    // Escape is the Cancel button of every sheet but Split's.
    TestDriver::PressKey(sheet, "\x1b");
    EXPECT_EQ(sheet.IsClosed(), c.whole) << c.item;
    sheet.Close();
    slice.Close();
    EXPECT_EQ(data->DataBox().ColumnCount(), 4) << c.item;
  }
}

TEST_F(EditSheetTest, TheItemsFollowTheDataSet) {
  // One numeric variable: Combine needs two; no level list: no Slice or Order.
  auto data = OpenData("x\n1\n2\n3\n");
  TestDriver::SetFrontDataSet(data.get());
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditTransform"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditSplit"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditSample"));
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditDifference"));
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditSlice"));
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditOrder"));
  TestDriver::SetFrontDataSet(nullptr);
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditSample"));
}

TEST_F(EditSheetTest, AddedColumnsAreEightyPixelsWideAndReadOnly) {
  auto data = OpenData(kData);
  std::vector<String> cells = {"", "1", "2", "", "4", "5", "6", "7", "8", "9", "10"};
  ASSERT_TRUE(EditSheets::AddColumn(*data, "New", cells));
  const CellTable& table = data->DataBox();
  ASSERT_EQ(table.ColumnCount(), 5);
  EXPECT_EQ(table.Heading(4), "New");
  EXPECT_TRUE(table.ColumnRightAligned(4));
  EXPECT_FALSE(table.ColumnEditable(4));
  EXPECT_EQ(table.ColumnWidths().substr(table.ColumnWidths().rfind(',') + 1), "80");
  EXPECT_EQ(EditTest::Column(*data, "new"), (std::vector<String>{"1", "2", "", "4", "5", "6", "7", "8", "9", "10"}));
  EXPECT_GT(data->ContinuousID("New"), 0);
}

}  // namespace
