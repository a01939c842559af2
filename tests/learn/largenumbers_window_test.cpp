// The Law of Large Numbers window on a data set: the run drawn when it
// opens, revealed by timer steps driven by hand, Stop and Run, the reference
// line, and data sets with one value or none.

#include "learn/largenumberswindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis_support.h"
#include "learn/draws.h"
#include "learn_support.h"
#include "numerics/extraction.h"
#include "platform/onebased.h"
#include "platform/random.h"
#include "platform/vectorpicture.h"

namespace largenumbers_window_test {

class LargeNumbersTest : public LearnTest {
 protected:
  LargeWindow& Open(DataWindow& data) { return TestDriver::OpenWindow<LargeWindow>("LearnLargeNumbers", &data); }
  // Segments of that colour in the picture of the next paint.
  static Integer Segments(LargeWindow& w, Platform::Rgb colour) {
    TestDriver::CanvasPicture(*w.LawPlot);
    Integer count = 0;
    for (const auto& shape : *w.Plot->Vectors)
      if (const auto* s = shape->As<Platform::SegmentShape>(); s && s->BorderColour == colour) ++count;
    return count;
  }
  static void Steps(LargeWindow& w, Integer n) {
    for (Integer i = 0; i < n; ++i) w.LargeTimer->Step();
  }
};

const Platform::Rgb kBlack(0, 0, 0);
const Platform::Rgb kGrey(102, 102, 102);

// Each k·X(k) - (k - 1)·X(k - 1) is the k-th draw, one of the values: the
// curve is cumsum(draws)/(1:150) of the draws made.
TEST_F(LargeNumbersTest, TheCurveIsTheRunningAverageOfTheDrawsRevealedOneStepATick) {
  auto data = TestDriver::DataSetFromText("x\n1\n10\n100\n1000\n");
  LargeWindow& w = Open(*data);
  EXPECT_EQ(w.Title(), "Law of Large Numbers");
  ASSERT_EQ(w.X.size(), 151u);
  double sum = 0;
  std::vector<int> drawn(4);
  for (Integer k = 1; k <= 150; ++k) {
    const double value = std::round(static_cast<double>(k) * w.X[k] - sum);
    ASSERT_TRUE(value == 1 || value == 10 || value == 100 || value == 1000) << k << " " << value;
    drawn[static_cast<std::size_t>(std::log10(value))] += 1;
    sum += value;
    EXPECT_DOUBLE_EQ(w.X[k], sum / static_cast<double>(k));
  }
  for (int d : drawn) EXPECT_GT(d, 15);  // every value is drawn
  EXPECT_DOUBLE_EQ(w.MeanValue, 277.75);

  EXPECT_EQ(w.CurrentK, 2);
  EXPECT_TRUE(w.Animate);
  EXPECT_EQ(w.PlayButton->Caption(), "Stop");
  const Integer start = Segments(w, kBlack);
  Steps(w, 148);
  EXPECT_EQ(w.CurrentK, 150);
  EXPECT_EQ(w.PlayButton->Caption(), "Stop");
  EXPECT_EQ(Segments(w, kBlack), start + 148);
  Steps(w, 1);
  EXPECT_FALSE(w.Animate);
  EXPECT_EQ(w.PlayButton->Caption(), "Run");
  EXPECT_EQ(w.CurrentK, 150);
}

TEST_F(LargeNumbersTest, StopFreezesTheCurveAndRunStartsANewOne) {
  auto data = TestDriver::DataSetFromText("x\n1\n2\n3\n4\n5\n");
  LargeWindow& w = Open(*data);
  Steps(w, 10);
  TestDriver::PressButton(w, "PlayButton");
  EXPECT_EQ(w.PlayButton->Caption(), "Run");
  Steps(w, 20);
  EXPECT_EQ(w.CurrentK, 12);
  const std::vector<double> first = w.X;
  TestDriver::PressButton(w, "PlayButton");
  EXPECT_EQ(w.PlayButton->Caption(), "Stop");
  EXPECT_EQ(w.CurrentK, 2);
  EXPECT_NE(w.X, first);
}

TEST_F(LargeNumbersTest, AnotherVariableRestartsTheRunAndAClosedWindowStopsTicking) {
  auto data = TestDriver::DataSetFromText("x,y\n1,100\n2,200\n");
  LargeWindow& w = Open(*data);
  Steps(w, 30);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "y"));
  EXPECT_EQ(w.CurrentK, 2);
  EXPECT_GE(w.X[150], 100);
  EXPECT_DOUBLE_EQ(w.MeanValue, 150);
  const auto keep = w.shared_from_this();  // the window object outlives its closing
  w.Close();
  Steps(w, 5);
  EXPECT_EQ(w.CurrentK, 2);
  EXPECT_FALSE(w.LargeTimer->Running());
}

TEST_F(LargeNumbersTest, ShowMeanDrawsTheGreyLineAtTheNextPaint) {
  auto data = TestDriver::DataSetFromText("x\n1\n2\n3\n4\n5\n");
  LargeWindow& w = Open(*data);
  EXPECT_EQ(Segments(w, kGrey), 0);
  TestDriver::PressButton(w, "MeanBox");
  const Integer before = w.CurrentK;
  Steps(w, 1);
  EXPECT_EQ(w.CurrentK, before + 1);
  ASSERT_EQ(Segments(w, kGrey), 1);
  for (const auto& shape : *w.Plot->Vectors)
    if (const auto* s = shape->As<Platform::SegmentShape>(); s && s->BorderColour == kGrey) {
      EXPECT_NEAR(s->Y, w.Plot->YTransform(3), 1e-9);
      EXPECT_EQ(s->Y2, s->Y);
    }
}

// b, a, a, a, a, a, a, a: the curve is the share of draws reading "b" and
// settles at 1/8, where the line is drawn, not at the share of level 1 ("a").
TEST_F(LargeNumbersTest, ACategoricalCurveCountsObservationOnesText) {
  auto data = TestDriver::DataSetFromText("f\nb\na\na\na\na\na\na\na\n");
  LargeWindow& w = Open(*data);
  EXPECT_DOUBLE_EQ(w.MeanValue, 0.125);
  EXPECT_EQ(w.Plot->Ymin, 0);
  EXPECT_EQ(w.Plot->Ymax, 1);
  for (Integer k = 1; k <= 150; ++k) {
    const double count = w.X[k] * static_cast<double>(k);
    ASSERT_NEAR(count, std::round(count), 1e-9);
  }
  EXPECT_NEAR(w.X[150], 0.125, 0.1);
  TestDriver::CanvasPicture(*w.LawPlot);
  bool titled = false;
  for (const auto& shape : *w.Plot->Vectors)
    if (const auto* label = shape->As<Platform::LabelShape>(); label && label->Text == "Proportion b") titled = true;
  EXPECT_TRUE(titled);
}

// Observation 1's empty cell is the text counted: the title ends after
// "Proportion ", and the draws landing on empty cells count. A single
// observation is drawn every time: the curve is flat at 1.
TEST_F(LargeNumbersTest, AnEmptyFirstCellAndASingleRowAreCountedAsText) {
  auto data = TestDriver::DataSetFromText("f,x\n,1\na,2\na,3\n");
  LargeWindow& w = Open(*data);
  ASSERT_EQ(w.VariableMenu->Text(), "f");
  EXPECT_DOUBLE_EQ(w.MeanValue, 1.0 / 3);
  EXPECT_GT(w.X[150], 0);
  EXPECT_LT(w.X[150], 1);
  TestDriver::CanvasPicture(*w.LawPlot);
  bool titled = false;
  for (const auto& shape : *w.Plot->Vectors)
    if (const auto* label = shape->As<Platform::LabelShape>(); label && label->Text == "Proportion ") titled = true;
  EXPECT_TRUE(titled);

  auto single = TestDriver::DataSetFromText("g\nyes\n");
  LargeWindow& one = Open(*single);
  for (Integer k = 1; k <= 150; ++k) ASSERT_EQ(one.X[k], 1);
  one.Close();
  w.Close();
}

// A constant variable: a flat curve at its value inside a range about it.
TEST_F(LargeNumbersTest, OneValueGivesAFlatCurveInsideTheRange) {
  for (const char* text : {"x\n5\n5\n5\n", "x\n0\n"}) {
    auto data = TestDriver::DataSetFromText(text);
    LargeWindow& w = Open(*data);
    const double v = w.X[1];
    EXPECT_LT(w.Plot->Ymin, v);
    EXPECT_GT(w.Plot->Ymax, v);
    for (Integer k = 1; k <= 150; ++k) ASSERT_EQ(w.X[k], v);
    Steps(w, 5);
    EXPECT_GT(Segments(w, kBlack), 5);
    for (const auto& shape : *w.Plot->Vectors) ASSERT_TRUE(shape->IsFinite());
    w.Close();
  }
}

// Every value outside the slice: nothing to draw from, no run, an empty plot.
TEST_F(LargeNumbersTest, NoUsableValueStartsNoRun) {
  auto data = TestDriver::DataSetFromText("x,g\n1,a\n2,a\n");
  AnalysisTest::TickSlice slice("g", {"b"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  LargeWindow& w = Open(*data);
  EXPECT_TRUE(w.X.empty());
  EXPECT_FALSE(w.Animate);
  EXPECT_EQ(w.PlayButton->Caption(), "Run");
  Steps(w, 3);
  EXPECT_EQ(Segments(w, kBlack), 0);
  data->RemoveSlice(slice.ChildID);
}

// ---- A large data set: the values are gathered beside the window ----------

using AnalysisTest::HeldWork;

class LargeNumbersLargeTest : public LargeNumbersTest {
 protected:
  // x (missing in one observation of seven), y, z and g, kLargeData of them.
  LargeWindow& OpenLarge() {
    data = AnalysisTest::LargeData();
    return Open(*data);
  }
  void TearDown() override {
    LargeNumbersTest::TearDown();
    LargeWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  }
  // The run drawn with the uniform stream started anew: its curve, level,
  // range and title.
  static std::vector<double> Run(LargeWindow& w) {
    std::vector<double> out = w.X;
    out.insert(out.end(), {w.MeanValue, w.Plot->Ymin, w.Plot->Ymax, static_cast<double>(w.CurrentK)});
    return out;
  }
  std::unique_ptr<DataWindow> data;
};

TEST_F(LargeNumbersLargeTest, TheValuesAreGatheredBesideWhileTheWindowAnswersAndANewRunReplacesThem) {
  HeldWork held;
  LargeWindow& w = OpenLarge();
  AnalysisTest::ExpectTheCopyAtTheNextTurn(w, held);
  // The plot stays empty meanwhile.
  EXPECT_TRUE(w.X.empty());
  EXPECT_FALSE(w.Animate);
  Steps(w, 3);
  EXPECT_EQ(Segments(w, kBlack), 0);
  // Run asks for a new run at once.
  TestDriver::PressButton(w, "PlayButton");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  ASSERT_EQ(w.X.size(), 151u);
  EXPECT_TRUE(w.Animate);
  EXPECT_EQ(w.PlayButton->Caption(), "Stop");
}

// A variable with missing cells, inside a slice and not: the run drawn from
// the values gathered beside is the one drawn from them directly, from the
// same uniform stream.
TEST_F(LargeNumbersLargeTest, TheRunFromTheValuesBesideIsTheOneDrawnDirectly) {
  HeldWork held;
  held.released = true;
  LargeWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  for (const bool sliced : {false, true}) {
    SCOPED_TRACE(sliced ? "sliced" : "whole");
    if (sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    // Stop, then Run from the stream started anew.
    const auto run = [&] {
      if (w.Animate) TestDriver::PressButton(w, "PlayButton");
      Platform::SeedUniformDraw(7);
      TestDriver::PressButton(w, "PlayButton");
    };
    const std::vector<double> beside = AnalysisTest::ExpectBesideAsDirect(w, run, [&] { return Run(w); });
    ASSERT_EQ(beside.size(), 155u);
  }
  data->RemoveSlice(slice.ChildID);
}

// The run drawn from the values gathered beside is the running average of
// the values at the positions the seeded stream gives, drawn as they are
// drawn by hand here, and it leaves the stream where 150 draws leave it.
TEST_F(LargeNumbersLargeTest, ARunBesideTakesItsDrawsFromTheStreamAndLeavesItWhereTheDrawsEnd) {
  HeldWork held;
  held.released = true;
  LargeWindow& w = OpenLarge();
  Platform::SeedUniformDraw(11);
  TestDriver::PressButton(w, "PlayButton");
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  ASSERT_FALSE(w.Computing());
  const double next = Platform::UniformDraw();

  std::vector<double> values(1);
  Numerics::NumericalData(*data, data->ContinuousID("x"), values, "");
  const Integer m = Platform::UpperBound(values);
  ASSERT_EQ(m, 2571);  // 429 of the 3000 cells are missing
  Platform::SeedUniformDraw(11);
  std::vector<double> expected(LargeWindow::kDraws + 1);
  double sum = 0;
  for (Integer k = 1; k <= LargeWindow::kDraws; ++k) {
    sum += Platform::At(values, Learn::RandomPosition(m));
    Platform::At(expected, k) = sum / static_cast<double>(k);
  }
  ASSERT_EQ(w.X.size(), expected.size());
  for (Integer k = 1; k <= LargeWindow::kDraws; ++k) EXPECT_EQ(Platform::At(w.X, k), Platform::At(expected, k)) << k;
  EXPECT_EQ(next, Platform::UniformDraw());
}

// The copy is made a part at each turn of the event loop: nothing is
// gathered before it is whole, and a value edited meanwhile is among the
// values drawn from.
TEST_F(LargeNumbersLargeTest, TheVariableIsCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  HeldWork held;
  held.released = true;
  LargeWindow::CellsCopiedAtOnce = 1;
  LargeWindow& w = OpenLarge();
  // Observation 1's x, copied by now, far above every other.
  AnalysisTest::EditWhileCopying(w, held, [&] { ASSERT_TRUE(data->EditCell(0, 0, "1000000")); });
  EXPECT_EQ(w.Plot->Ymax, 1000000);
}

TEST_F(LargeNumbersLargeTest, ClosingTheWindowStopsTheWorkOfItsValues) {
  HeldWork held;
  OpenLarge();
  TestDriver::Settle();
  ASSERT_TRUE(held.Started());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// ---- A categorical variable of a large data set: the rows reading
// observation 1's text are found beside the window ----------------------

// The vertical axis's title in the picture of the next paint.
String TitleShown(LargeWindow& w) {
  TestDriver::CanvasPicture(*w.LawPlot);
  for (const auto& shape : *w.Plot->Vectors)
    if (const auto* label = shape->As<Platform::LabelShape>(); label && label->Text.rfind("Proportion ", 0) == 0)
      return label->Text;
  return "";
}

TEST_F(LargeNumbersLargeTest, TheSharesOfACategoricalVariableAreFoundBesideAndANewRunReplacesTheWork) {
  HeldWork held;
  LargeWindow& w = OpenLarge();
  AnalysisTest::ExpectTheCopyAtTheNextTurn(w, held);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "g"));
  // The window answers at once, the plot empty and the pointer busy.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_TRUE(w.X.empty());
  EXPECT_FALSE(w.Animate);
  TestDriver::Settle();
  ASSERT_TRUE(held.Started(2));
  EXPECT_TRUE(held.Cancelled(1));  // the work of x
  EXPECT_EQ(held.cancelled.load(), 1);
  TestDriver::PressButton(w, "PlayButton");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  EXPECT_EQ(held.cancelled.load(), 2);
  TestDriver::Settle();
  ASSERT_EQ(w.X.size(), 151u);
  EXPECT_TRUE(w.Animate);
  // Observation 1 reads "q", as one observation in three does.
  EXPECT_DOUBLE_EQ(w.MeanValue, 1000.0 / 3000);
  EXPECT_EQ(TitleShown(w), "Proportion q");
}

// Variables whose first cell is a level, an empty cell, "*" (read as empty)
// in a column of numbers, "none", "*" and empty cells, and a missing number
// in a column of numbers made a grouping variable: the run drawn
// beside, its title and where it leaves the seeded stream are those of the
// run drawn directly.
TEST_F(LargeNumbersLargeTest, ACategoricalRunBesideIsTheOneDrawnDirectlyAndLeavesTheStreamAsIt) {
  HeldWork held;
  held.released = true;
  auto grouped = AnalysisTest::LargeGroupedData();
  // k: numbers missing ("*") in observation 1 and in every tenth, made a
  // grouping variable, as Edit > Types makes it.
  String text = "k\n";
  for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i)
    text += (i % 10 == 1 ? String("*") : std::to_string(i % 3 + 1)) + "\n";
  auto numbers = AnalysisTest::OpenData(text);
  numbers->TreatAsCategorical[static_cast<std::size_t>(numbers->CategoricalID("k"))] = true;
  numbers->TreatAsContinuous[static_cast<std::size_t>(numbers->ContinuousID("k"))] = false;
  numbers->FlagChildren();
  struct Case {
    DataWindow* data;
    const char* variable;
    const char* title;
  };
  for (const Case& c : {Case{nullptr, "g", "Proportion q"}, Case{grouped.get(), "b", "Proportion "},
                        Case{grouped.get(), "g", "Proportion "}, Case{grouped.get(), "h", "Proportion "},
                        Case{numbers.get(), "k", "Proportion "}}) {
    SCOPED_TRACE(c.variable);
    LargeWindow& w = c.data ? Open(*c.data) : OpenLarge();
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", c.variable));
    const auto run = [&] {
      if (w.Animate) TestDriver::PressButton(w, "PlayButton");
      Platform::SeedUniformDraw(7);
      TestDriver::PressButton(w, "PlayButton");
    };
    const auto shown = [&] {
      std::vector<double> out = Run(w);
      out.push_back(Platform::UniformDraw());
      EXPECT_EQ(TitleShown(w), c.title);
      return out;
    };
    const std::vector<double> beside = AnalysisTest::ExpectBesideAsDirect(w, run, shown);
    ASSERT_EQ(beside.size(), 156u);
    w.Close();
  }
}

// A level edited while the variable is copied is counted: the copy starts
// anew with the data as they are.
TEST_F(LargeNumbersLargeTest, ALevelEditedWhileACategoricalVariableIsCopiedIsCounted) {
  HeldWork held;
  held.released = true;
  LargeWindow::CellsCopiedAtOnce = 1;
  LargeWindow& w = OpenLarge();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "g"));
  AnalysisTest::EditWhileCopying(w, held, [&] { ASSERT_TRUE(data->EditCell(0, 3, "zz")); });
  EXPECT_DOUBLE_EQ(w.MeanValue, 1.0 / 3000);
  EXPECT_EQ(TitleShown(w), "Proportion zz");
}

TEST_F(LargeNumbersLargeTest, ClosingTheWindowStopsTheWorkOfACategoricalVariable) {
  HeldWork held;
  LargeWindow& w = OpenLarge();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "g"));
  TestDriver::Settle();
  ASSERT_TRUE(held.Started());
  EXPECT_TRUE(w.Computing());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The rows of a copy are counted until the work is stopped: a stopped work
// gives no values, which no run is drawn from.
TEST_F(LargeNumbersLargeTest, TheCountingOfACategoricalCopyEndsWhenItsWorkIsStopped) {
  data = AnalysisTest::LargeData();
  const std::unique_ptr<const DataWindow> copy = BesideWork::Copy(*data, {}, {"g"});
  const LargeNumbersSettings settings{"g", false};
  std::atomic<bool> stop{false};
  const LargeNumbersValues whole = LargeNumbers::SharesOfCopy(*copy, settings, &stop);
  EXPECT_EQ(Platform::UpperBound(whole.Values), AnalysisTest::kLargeData);
  EXPECT_DOUBLE_EQ(whole.Mean, 1.0 / 3);
  stop = true;
  EXPECT_EQ(Platform::UpperBound(LargeNumbers::SharesOfCopy(*copy, settings, &stop).Values), 0);
}

}  // namespace
