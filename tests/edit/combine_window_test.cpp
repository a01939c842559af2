// The Combine dialog driven as a user does: two variables and an operation
// picked, "Combine" pressed, the new column read back cell by cell.

#include "edit/combinewindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "edit_support.h"

namespace combine_window_test {

using EditTest::Column;
using EditTest::OpenData;

class CombineWindowTest : public EditTest::EditTestBase {};

const char* const kPairs = "x,y\n1.5,0.5\n10,0\n-3,4\n,2\n7,\n0.1,0.2\n";

CalculateWindow& OpenCombine(DataWindow& data) {
  return TestDriver::OpenWindow<CalculateWindow>("EditDifference", &data);
}

TEST_F(CombineWindowTest, StartsOnNeighbouringVariablesWithDifference) {
  auto data = OpenData("a,b,c\n1,2,3\n4,5,6\n");
  CalculateWindow& w = OpenCombine(*data);
  EXPECT_EQ(w.Title(), "Combine");
  EXPECT_EQ(w.XMenu->Text(), "a");
  EXPECT_EQ(w.YMenu->Text(), "b");
  EXPECT_EQ(w.CombineMenu->Text(), "X-Y");
  EXPECT_EQ(w.CombineMenu->RowCount(), 4);
  w.Close();
  // After an "Observation" column X starts on the second variable; with it
  // the last, Y wraps to the first.
  auto observed = OpenData("Observation,z\n1,5\n2,7\n");
  CalculateWindow& o = OpenCombine(*observed);
  EXPECT_EQ(o.XMenu->Text(), "z");
  EXPECT_EQ(o.YMenu->Text(), "Observation");
}

// R: x - y, ifelse(y != 0, x / y, NA), x + y, x * y for
// x = c(1.5, 10, -3, NA, 7, 0.1), y = c(0.5, 0, 4, 2, NA, 0.2).
TEST_F(CombineWindowTest, EachOperationAgreesWithR) {
  struct Case {
    const char* operation;
    const char* name;
    std::vector<String> cells;
  };
  const std::vector<Case> cases = {
      {"X-Y", "x-y", {"1", "10", "-7", "", "", "-0.1"}},
      {"X/Y", "x/y", {"3", "", "-0.75", "", "", "0.5"}},
      {"X+Y", "x+y", {"2", "10", "1", "", "", "0.3"}},
      {"X*Y", "x*y", {"0.75", "0", "-12", "", "", "0.02"}},
  };
  for (const Case& c : cases) {
    auto data = OpenData(kPairs);
    CalculateWindow& w = OpenCombine(*data);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "CombineMenu", c.operation));
    TestDriver::PressButton(w, "CreateButton");
    EXPECT_TRUE(w.IsClosed());
    EXPECT_EQ(Column(*data, c.name), c.cells) << c.operation;
    // The column is a numeric variable of the data set.
    EXPECT_GT(data->ContinuousID(c.name), 0);
  }
}

// The settings hold the operation each menu row names; a text that names
// none is refused, never read as a difference.
TEST_F(CombineWindowTest, EachRowNamesItsOperationAndAnUnknownTextIsRefused) {
  using Combine::Operation;
  const std::pair<const char*, Operation> rows[] = {
      {"X-Y", Operation::Difference}, {"X/Y", Operation::Quotient}, {"X+Y", Operation::Sum}, {"X*Y", Operation::Product}};
  auto data = OpenData(kPairs);
  CalculateWindow& w = OpenCombine(*data);
  for (const auto& [text, operation] : rows) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "CombineMenu", text));
    EXPECT_EQ(w.Settings().Operation, operation) << text;
  }
  for (const char* unknown : {"", "X%Y", "X-", "X-Y "})
    EXPECT_THROW(Combine::OperationFromText(unknown), std::invalid_argument) << unknown;
}

// Sums and differences of ordinary decimals are written, and saved, as the
// decimals they are, not with the noise of the binary arithmetic in their
// last digits (0.2 - 0.8 is -0.6000000000000001 in doubles).
TEST_F(CombineWindowTest, CellsAndTheSavedFileHoldTheDecimalsNotTheBinaryNoise) {
  struct Case {
    const char* operation;
    const char* name;
    std::vector<String> cells;
  };
  const Case cases[] = {
      {"X-Y", "u-v", {"-0.6", "123.0773", "0.0499", "-3"}},
      {"X+Y", "u+v", {"1", "123.1227", "0.0501", "-3"}},
      {"X*Y", "u*v", {"0.16", "2.79437", "5e-06", "0"}},
      {"X/Y", "u/v", {"0.25", "5422.907489", "500", ""}},  // R: 123.1 / 0.0227 = 5422.9074889867841
  };
  for (const Case& c : cases) {
    auto data = OpenData("u,v\n0.2,0.8\n123.1,0.0227\n0.05,0.0001\n-3,0\n");
    CalculateWindow& w = OpenCombine(*data);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "CombineMenu", c.operation));
    TestDriver::PressButton(w, "CreateButton");
    ASSERT_EQ(Column(*data, c.name), c.cells) << c.operation;
    const DataFiles::ReadResult back = EditTest::SavedAndReadBack(data->DataBox(), "parvex_edit_combine_test.csv");
    ASSERT_TRUE(back.Opened) << back.Message;
    ASSERT_EQ(back.Table.ColumnCount(), 3);
    for (Integer r = 0; r < 4; ++r) EXPECT_EQ(back.Table.Cell(r, 2), c.cells[static_cast<std::size_t>(r)]) << c.operation;
  }
}

TEST_F(CombineWindowTest, AVariableWithItselfAndAnOverflow) {
  auto data = OpenData("x,y\n3,1e200\n0,1e200\n,1\n");
  CalculateWindow& w = OpenCombine(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YMenu", "x"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "CombineMenu", "X/Y"));
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_EQ(Column(*data, "x/x"), (std::vector<String>{"1", "", ""}));
  // 1e200 * 1e200 is no finite number: an empty cell, never "Inf".
  CalculateWindow& p = OpenCombine(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(p, "XMenu", "y"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(p, "YMenu", "y"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(p, "CombineMenu", "X*Y"));
  TestDriver::PressButton(p, "CreateButton");
  EXPECT_EQ(Column(*data, "y*y"), (std::vector<String>{"", "", "1"}));
}

TEST_F(CombineWindowTest, TheSameCombinationTwiceRewritesItsColumn) {
  auto data = OpenData(kPairs);
  TestDriver::PressButton(OpenCombine(*data), "CreateButton");
  const Integer columns = data->DataBox().ColumnCount();
  ASSERT_TRUE(data->EditCell(0, 0, "2.5"));
  TestDriver::PressButton(OpenCombine(*data), "CreateButton");
  EXPECT_EQ(data->DataBox().ColumnCount(), columns);
  EXPECT_EQ(Column(*data, "x-y")[0], "2");
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

TEST_F(CombineWindowTest, CancelAndFileCloseChangeNothing) {
  auto data = OpenData(kPairs);
  CalculateWindow& w = OpenCombine(*data);
  TestDriver::PressButton(w, "PushButton1");
  EXPECT_TRUE(w.IsClosed());
  CalculateWindow& c = OpenCombine(*data);
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  EXPECT_TRUE(c.IsClosed());
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
}

// ---- A large data set: the column worked out beside ----------------------

using AnalysisTest::HeldWork;

class CombineLargeTest : public CombineWindowTest {
 protected:
  void TearDown() override {
    CalculateWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    CombineWindowTest::TearDown();
  }
  static CalculateWindow& Pressed(DataWindow& data, const String& x, const String& operation, const String& y) {
    CalculateWindow& w = OpenCombine(data);
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "XMenu", x));
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "CombineMenu", operation));
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "YMenu", y));
    TestDriver::PressButton(w, "CreateButton");
    return w;
  }
};

// At work the sheet stays open, says so and has written nothing; a new
// variable picked stops the work, and Combine then writes the one picked.
TEST_F(CombineLargeTest, TheSheetAnswersWhileTheColumnIsWorkedOut) {
  HeldWork held;
  auto data = AnalysisTest::LargeData();
  CalculateWindow& w = Pressed(*data, "x", "X/Y", "y");
  EditTest::ExpectHeldWithNothingWritten(w, held, *data, 4);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YMenu", "z"));
  EditTest::ExpectTheWorkStopped(w, held, *data, 4);
  // The pointer says so while the column is written too.
  EditTest::ExpectCreateWritesWithThePointerAtWork(w, *data);
  EXPECT_EQ(EditTest::Headings(*data), (std::vector<String>{"x", "y", "z", "g", "x/z"}));
}

TEST_F(CombineLargeTest, CancelStopsTheWorkAndWritesNothing) {
  HeldWork held;
  auto data = AnalysisTest::LargeData();
  CalculateWindow& w = Pressed(*data, "x", "X-Y", "y");
  EditTest::ExpectCancelStopsTheWork(w, held, *data, 4);
}

// Copied a part at a time and worked out beside, the column of each
// operation is the one worked out at once, cell for cell: missing values,
// a division by 0 and a variable combined with itself.
TEST_F(CombineLargeTest, TheColumnBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  CalculateWindow::CellsCopiedAtOnce = 500;
  auto beside = AnalysisTest::LargeData();
  auto direct = AnalysisTest::LargeData();
  const struct {
    const char *X, *Operation, *Y, *Heading;
  } cases[] = {{"x", "X/Y", "z", "x/z"}, {"y", "X-Y", "x", "y-x"}, {"z", "X*Y", "z", "z*z"}, {"x", "X+Y", "y", "x+y"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Heading);
    CalculateWindow& w = Pressed(*beside, c.X, c.Operation, c.Y);
    EXPECT_TRUE(w.Computing());
    EXPECT_TRUE(EditTest::ClosedOnceDone(w.weak_from_this()));
    AnalysisTest::Directly([&] { return EditTest::Closed(Pressed(*direct, c.X, c.Operation, c.Y).weak_from_this()); });
    const std::vector<String> cells = Column(*beside, c.Heading);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(AnalysisTest::kLargeData));
    EXPECT_EQ(cells, Column(*direct, c.Heading));
  }
}

}  // namespace
