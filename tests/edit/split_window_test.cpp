// The Split dialog: the grid of split points, the counts it shows as the
// slider moves, and the "Yes"/"No" column it writes.

#include "edit/splitwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/workers.h"
#include "edit_support.h"

namespace split_window_test {

using EditTest::Column;
using EditTest::OpenData;

class SplitWindowTest : public EditTest::EditTestBase {};

std::vector<Double> Values(std::initializer_list<Double> v) {
  std::vector<Double> x(1);
  x.insert(x.end(), v);
  return x;
}

TEST(SplitGrid, StepsOfOneTwoOrFiveGiveAtLeastFiftyPoints) {
  struct Case {
    std::vector<Double> x;
    Double step;
    Integer left, right, decimals;
  };
  const std::vector<Case> cases = {
      {Values({0, 10, 3}), 0.2, 0, 50, 1},
      {Values({3.1, 4.7}), 0.02, 155, 235, 2},
      {Values({100, 0}), 2, 0, 50, 0},
      {Values({0, 2.2}), 0.025, 0, 88, 3},
      {Values({12, 35}), 0.25, 48, 140, 2},
  };
  for (const Case& c : cases) {
    const SplitGrid g = SplitGrid::Of(c.x);
    EXPECT_DOUBLE_EQ(g.Step, c.step) << c.x[2];
    EXPECT_EQ(g.Left, c.left) << c.x[2];
    EXPECT_EQ(g.Right, c.right) << c.x[2];
    EXPECT_EQ(g.Count, c.right - c.left);
    EXPECT_EQ(g.Decimals, c.decimals) << c.x[2];
  }
  // The point compared is the point shown: 3 steps of 0.2 is 0.6 itself.
  const SplitGrid g = SplitGrid::Of(Values({0, 10}));
  EXPECT_EQ(g.PointText(3), "0.6");
  EXPECT_EQ(g.Point(3), 0.6);
}

TEST(SplitGrid, AConstantVariableHasOnePointAtItsValue) {
  const SplitGrid g = SplitGrid::Of(Values({2.5, 2.5, 2.5}));
  EXPECT_TRUE(g.Constant);
  EXPECT_EQ(g.Count, 0);
  EXPECT_EQ(g.PointText(0), "2.5");
  EXPECT_EQ(g.Point(0), 2.5);
  EXPECT_TRUE(SplitGrid::Of(Values({})).Empty);
}

const char* const kSpread = "x\n12\n12.2\n12.25\n20\n35\n,\n30\n14\n";

SplitWindow& OpenSplit(DataWindow& data) { return TestDriver::OpenWindow<SplitWindow>("EditSplit", &data); }

TEST_F(SplitWindowTest, TheSliderMovesThePointAndTheCounts) {
  auto data = OpenData(kSpread);
  SplitWindow& w = OpenSplit(*data);
  EXPECT_EQ(w.Title(), "Split Variable");
  // At the lowest point every value is High.
  EXPECT_EQ(w.SplitSlider->Value(), 0);
  EXPECT_EQ(w.SplitSlider->Maximum(), 92);
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "12.00");
  EXPECT_EQ(TestDriver::LabelText(w, "HighCountText"), "7");
  EXPECT_EQ(TestDriver::LabelText(w, "LowCountText"), "0");
  EXPECT_EQ(TestDriver::LabelText(w, "HighText"), "100.0%");
  EXPECT_EQ(TestDriver::LabelText(w, "LowText"), "0.0%");
  TestDriver::DragSlider(w, "SplitSlider", 1);
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "12.25");
  // A value equal to the point is High: 12.25, 14, 20, 30, 35.
  EXPECT_EQ(TestDriver::LabelText(w, "HighCountText"), "5");
  EXPECT_EQ(TestDriver::LabelText(w, "LowCountText"), "2");
  // 500 / 7 = 71.4 and 28.6, each rounded by itself.
  EXPECT_EQ(TestDriver::LabelText(w, "HighText"), "71.0%");
  EXPECT_EQ(TestDriver::LabelText(w, "LowText"), "29.0%");
  // R: ifelse(x >= 12.25, "Yes", "No"), NA staying empty.
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(Column(*data, "x \u2265 12.25"), (std::vector<String>{"No", "No", "Yes", "Yes", "Yes", "", "Yes", "Yes"}));
  const Integer v = data->CategoricalID("x \u2265 12.25");
  ASSERT_GT(v, 0);
  EXPECT_EQ(data->Groups[static_cast<std::size_t>(v)], 2);
  EXPECT_EQ(data->Group[static_cast<std::size_t>(v)].Name[1], "No");
}

TEST_F(SplitWindowTest, PercentagesRoundEachByItself) {
  auto data = OpenData("x\n1\n2\n3\n4\n5\n6\n7\n8\n");
  SplitWindow& w = OpenSplit(*data);
  // Step 0.1 from 1: position 70 is the point 8.
  TestDriver::DragSlider(w, "SplitSlider", 70);
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "8.0");
  EXPECT_EQ(TestDriver::LabelText(w, "HighCountText"), "1");
  EXPECT_EQ(TestDriver::LabelText(w, "HighText"), "13.0%");
  EXPECT_EQ(TestDriver::LabelText(w, "LowText"), "88.0%");
}

TEST_F(SplitWindowTest, AConstantVariableSplitsAtItsValue) {
  auto data = OpenData("x,y\n4,1\n4,2\n4,3\n");
  SplitWindow& w = OpenSplit(*data);
  EXPECT_EQ(w.SplitSlider->Maximum(), 0);
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "4");
  EXPECT_EQ(TestDriver::LabelText(w, "HighCountText"), "3");
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_EQ(Column(*data, "x \u2265 4"), (std::vector<String>{"Yes", "Yes", "Yes"}));
}

// A constant that carries the noise of a binary sum in its last digits (a
// column combined and saved before) is shown, and names its column, as a
// stored number is written; every row is compared with the value itself.
TEST_F(SplitWindowTest, AConstantIsShownAsAStoredNumber) {
  auto data = OpenData("x\n0.30000000000000004\n0.30000000000000004\n");
  SplitWindow& w = OpenSplit(*data);
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "0.3");
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_EQ(Column(*data, "x \u2265 0.3"), (std::vector<String>{"Yes", "Yes"}));
}

TEST_F(SplitWindowTest, TheSliceDecidesTheCountsButEveryRowIsWritten) {
  auto data = OpenData("x,g\n1,a\n2,a\n3,b\n4,b\n,b\n");
  EditTest::TickSlice slice("g", {"b"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  SplitWindow& w = OpenSplit(*data);
  // The slice holds 3 and 4: the grid runs from 3 to 4 in steps of 0.02.
  TestDriver::DragSlider(w, "SplitSlider", 25);
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "3.50");
  EXPECT_EQ(TestDriver::LabelText(w, "HighCountText"), "1");
  EXPECT_EQ(TestDriver::LabelText(w, "LowCountText"), "1");
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_EQ(Column(*data, "x \u2265 3.50"), (std::vector<String>{"No", "No", "No", "Yes", ""}));
  data->RemoveSlice(slice.ChildID);
}

TEST_F(SplitWindowTest, NoValueInTheSliceDisablesCreate) {
  auto data = OpenData("x,g\n1,a\n,b\n");
  EditTest::TickSlice slice("g", {"b"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  SplitWindow& w = OpenSplit(*data);
  EXPECT_FALSE(w.CreateButton->Enabled());
  EXPECT_EQ(TestDriver::LabelText(w, "HighCountText"), "");
  EXPECT_EQ(TestDriver::LabelText(w, "SplitText"), "");
  // Escape does not press the ordinary Cancel button of this sheet.
  TestDriver::PressKey(w, "\x1b");
  EXPECT_FALSE(w.IsClosed());
  TestDriver::PressButton(w, "PushButton1");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
  data->RemoveSlice(slice.ChildID);
}

// ---- A large data set: the values read beside ----------------------------

using AnalysisTest::HeldWork;

class SplitLargeTest : public SplitWindowTest {
 protected:
  void TearDown() override {
    SplitWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    SplitWindowTest::TearDown();
  }
  // The point, the counts, their shares, the slider and Create, as shown.
  static String Showing(SplitWindow& w) {
    String out;
    for (const char* label : {"SplitText", "HighCountText", "LowCountText", "HighText", "LowText"})
      out += TestDriver::LabelText(w, label) + "|";
    return out + std::to_string(w.SplitSlider->Maximum()) + "|" + std::to_string(w.SplitSlider->Value()) + "|" +
           (w.CreateButton->Enabled() ? "Create" : "-");
  }
};

// At work: no point nor counts, Create disabled, the pointer says so, and
// a new variable is taken at once, the work under way dropped.
TEST_F(SplitLargeTest, TheSheetAnswersWhileTheValuesAreRead) {
  HeldWork held;
  auto data = AnalysisTest::LargeData();
  SplitWindow& w = OpenSplit(*data);
  ASSERT_TRUE(held.Started());
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(Showing(w), "|||||0|0|-");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "z"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  // z = i % 11 over 3,000 rows: 0 to 10 in steps of 0.2.
  EXPECT_EQ(Showing(w), "0.0|3000|0|100.0%|0.0%|50|0|Create");
}

// Once the values are read, Create writes the column with the pointer
// saying the sheet is at work while it is written.
TEST_F(SplitLargeTest, ThePointerSaysTheSheetIsAtWorkWhileTheColumnIsWritten) {
  HeldWork held;
  held.released = true;
  auto data = AnalysisTest::LargeData();
  // Told of the write before the sheet is, which reads the values afresh.
  EditTest::WatchingChild watching;
  data->RegisterChild(&watching);
  SplitWindow& w = OpenSplit(*data);
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  ASSERT_FALSE(w.Computing());
  watching.Sheet = w.weak_from_this();
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(EditTest::Closed(watching.Sheet));
  EXPECT_EQ(watching.Seen, std::vector<bool>{true});
  EXPECT_EQ(data->DataBox().ColumnCount(), 5);
  data->Children[static_cast<std::size_t>(watching.ChildID)] = nullptr;
}

TEST_F(SplitLargeTest, CancelStopsTheWork) {
  HeldWork held;
  auto data = AnalysisTest::LargeData();
  SplitWindow& w = OpenSplit(*data);
  ASSERT_TRUE(held.Started());
  TestDriver::PressButton(w, "PushButton1");
  EXPECT_TRUE(w.IsClosed());
  Platform::Background::WaitForAll();
  EXPECT_EQ(held.cancelled.load(), held.started.load());
  EXPECT_EQ(data->DataBox().ColumnCount(), 4);
}

// Read beside a part at a time, in a slice, for each variable and slider
// place in turn: what the sheet shows, and the column Create writes, are
// those of the values read at once.
TEST_F(SplitLargeTest, TheSplitBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  SplitWindow::CellsCopiedAtOnce = 500;
  auto data = AnalysisTest::LargeData();
  EditTest::TickSlice slice("g", {"p", "r"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  SplitWindow& w = OpenSplit(*data);
  const struct {
    const char* Variable;
    Integer Place;
  } cases[] = {{"x", 0}, {"x", 37}, {"y", 37}, {"z", 12}, {"y", 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Variable) + " " + std::to_string(c.Place));
    const Integer place = w.SplitSlider->Value();
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", c.Variable));
    // Read afresh, as a notice of the data set has it, whether or not the
    // menu moved.
    w.UpdateWindow();
    EXPECT_TRUE(w.Computing());
    for (int turn = 0; turn < 100 && w.Computing(); ++turn) {
      TestDriver::Settle();
      Platform::Background::WaitForAll();
    }
    TestDriver::Settle();
    ASSERT_FALSE(w.Computing());
    auto direct = [&] {
      return AnalysisTest::Directly([&] {
        w.UpdateWindow();
        EXPECT_FALSE(w.Computing());
        return Showing(w);
      });
    };
    // The slider keeps its place on the values read, then moves.
    EXPECT_EQ(w.SplitSlider->Value(), std::min(place, w.SplitSlider->Maximum()));
    EXPECT_EQ(Showing(w), direct());
    TestDriver::DragSlider(w, "SplitSlider", c.Place);
    const String beside = Showing(w);
    EXPECT_NE(beside.find("Create"), String::npos);
    EXPECT_EQ(beside, direct());
  }
  data->RemoveSlice(slice.ChildID);
}

// A long column is written a part of its rows on each thread, each cell
// told from its value there: every row as its value says, a missing value
// an empty cell, and the new variable's two levels counted over them all.
TEST_F(SplitWindowTest, ALongColumnIsWrittenInPartsAsItsValuesSay) {
  constexpr int kRows = 45000;
  String text = "x,id\n";
  std::vector<String> expected;
  for (int i = 0; i < kRows; ++i) {
    const bool missing = i % 13 == 5;
    text += (missing ? String() : std::to_string(i % 100)) + ",r" + std::to_string(i) + "\n";
    expected.push_back(missing ? String() : i % 100 >= 50 ? "Yes" : "No");
  }
  Workers::SetThreadCount(4);
  auto data = OpenData(text);
  SplitWindow& w = OpenSplit(*data);
  // Steps of 2 from 0: position 25 is the point 50.
  TestDriver::DragSlider(w, "SplitSlider", 25);
  ASSERT_EQ(TestDriver::LabelText(w, "SplitText"), "50");
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_EQ(Column(*data, "x \u2265 50"), expected);
  const Integer v = data->CategoricalID("x \u2265 50");
  ASSERT_GT(v, 0);
  EXPECT_EQ(data->Groups[static_cast<std::size_t>(v)], 2);
  Workers::SetThreadCount(0);
}

}  // namespace
