// The Continuous Variable window as a user drives it: opened from
// Analyze > "Continuous", a variable and an alternative picked, a hypothesis
// typed, tabs switched, every tab's text read back. The numbers are those of
// t.test, binom.test and wilcox.test (as in continuous_analysis_test.cpp) at
// the digits shown.

#include "analysis/continuouswindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/onevariable.h"
#include "analysis/residualswindow.h"
#include "analysis_support.h"
#include "platform/reach.h"
#include "platform/text.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace continuous_window_test {

using AnalysisTest::OpenData;
using TestDriver::LabelText;
using TestDriver::OpenWindow;

const char* const kData =
    "X,Y,Z,G\n"
    "1,4.1,5.1,a\n"
    "2,5.3,6.3,a\n"
    "3,6.0,4.2,b\n"
    "4,6.2,7.7,b\n"
    "5,7.9,5.9,b\n"
    "*,5.0,*,a\n";

// A label's text: every line followed by the line end.
String Lines(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) text += line + Platform::LineEnd();
  return text;
}

ContinuousWindow& Open(DataWindow& data) { return OpenWindow<ContinuousWindow>("AnalyseContinuous", &data); }

class ContinuousWindowTest : public GuiTest {};

TEST_F(ContinuousWindowTest, OpensOnTheFirstVariableAgainstZeroNotEqual) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  EXPECT_EQ(w.VariableMenu->Text(), "X");
  EXPECT_EQ(w.MethodPanel->ShownCaption(), "t");
  // t.test(1:5)
  EXPECT_EQ(LabelText(w, "ResultsText"), Lines({"X = 3.000", "St Error = 0.707", "df = 4", "95% CI  = (1.037, 4.963)",
                                                "", "Test X = 0 against X <> 0", "t = 4.24", "P = 0.0132"}));
  // binom.test(5, 5); wilcox.test(1:5) exact, then exact = FALSE, correct = FALSE
  EXPECT_EQ(LabelText(w, "SignText"), Lines({"n = 5", "X = 5", "Exact P = 0.0625"}));
  EXPECT_EQ(LabelText(w, "SRText"), Lines({"Positive S = 15", "Exact P = 0.0625", "", "E(S) = 7.50", "sd(S) = 3.71",
                                           "Z = 2.02", "", "P = 0.0431"}));
  EXPECT_DOUBLE_EQ(w.SingleMean, 3.0);
  EXPECT_NEAR(w.ResidualStandardDeviation, 1.5811388300841898, 1e-12);  // sd(1:5)
  EXPECT_NE(w.TimeText->Text().find(" / "), String::npos);  // transform size / seconds
}

struct PickCase {
  const char* variable;
  const char* alternative;
  const char* hypothesis;  // typed key by key: every keystroke reruns
  const char* label;
  std::vector<String> lines;
};

class Picks : public ContinuousWindowTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Picks, ShowTheTestOfTheChosenVariableAndHypothesis) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  const PickCase& c = GetParam();
  if (String(c.variable) != "X") {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", c.variable));
  }
  if (String(c.alternative) != "Not equal") {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "AlternativeMenu", c.alternative));
  }
  TestDriver::TypeInto(w, "NullField", c.hypothesis);
  EXPECT_EQ(LabelText(w, c.label), Lines(c.lines));
}

INSTANTIATE_TEST_SUITE_P(
    ContinuousWindow, Picks,
    ::testing::Values(
        // t.test(1:5, alternative = "greater") and "less"
        PickCase{"X", "Greater than", "", "ResultsText",
                 {"X = 3.000", "St Error = 0.707", "df = 4", "95% CI  = (1.037, 4.963)", "",
                  "Test X = 0 against X > 0", "t = 4.24", "P = 0.0066"}},
        PickCase{"X", "Less than", "", "ResultsText",
                 {"X = 3.000", "St Error = 0.707", "df = 4", "95% CI  = (1.037, 4.963)", "",
                  "Test X = 0 against X < 0", "t = 4.24", "P = 0.9934"}},
        // binom.test(4, 5); wilcox.test(y, mu = 5) exact, then normal without correction
        PickCase{"Y", "Not equal", "5", "SignText", {"n = 5", "X = 4", "Exact P = 0.3750"}},
        PickCase{"Y", "Not equal", "5", "SRText",
                 {"Positive S = 13", "Exact P = 0.1875", "", "E(S) = 7.50", "sd(S) = 3.71", "Z = 1.48", "",
                  "P = 0.1380"}},
        // 5.1, 6.3, 4.2, 7.7, 5.9 about 5: 3 of 32 sign patterns reach S = 5
        PickCase{"Z", "Not equal", "5", "FisherText", {"n = 5", "S = 5.000", "Exact P = 0.1875"}},
        // A hypothesis that is not a number in full is said so on every tab,
        // and nothing is tested against it.
        PickCase{"X", "Not equal", "abc", "ResultsText", {"Hypothesis: \"abc\" is not a number."}},
        PickCase{"Y", "Not equal", "5x", "SignText", {"Hypothesis: \"5x\" is not a number."}},
        PickCase{"Y", "Greater than", "-", "SRText", {"Hypothesis: \"-\" is not a number."}},
        PickCase{"Z", "Not equal", "1,5", "FisherText", {"Hypothesis: \"1,5\" is not a number."}},
        // Blanks around a number are no part of it.
        PickCase{"Y", "Not equal", " 5 ", "SignText", {"n = 5", "X = 4", "Exact P = 0.3750"}}));

TEST_F(ContinuousWindowTest, DegenerateValuesShowTheirMessages) {
  auto data = OpenData("B,C,D\n2.5,4,7\n*,4,7\n*,4,7\n");
  ContinuousWindow& w = Open(*data);
  EXPECT_EQ(LabelText(w, "ResultsText"), Lines({"B = 2.500", "One value: no standard error and no t test."}));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "C"));
  EXPECT_EQ(LabelText(w, "ResultsText"),
            Lines({"C = 4.000", "St Error = 0", "df = 2", "All values are equal: no t test."}));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "D"));
  TestDriver::TypeInto(w, "NullField", "7");
  const String noTest = "Every value equals the hypothesised value: no test.";
  EXPECT_EQ(LabelText(w, "SignText"), Lines({"n = 0", "X = 0", noTest}));
  EXPECT_EQ(LabelText(w, "SRText"), Lines({noTest}));
  EXPECT_EQ(LabelText(w, "FisherText"), Lines({"n = 3", noTest}));
}

TEST_F(ContinuousWindowTest, ASliceChangeRerunsAndAnEmptySliceSaysSoOnEveryTab) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  AnalysisTest::TickSlice slice("G", {"b"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  // t.test(3:5): the data window's notice reruns at once.
  EXPECT_EQ(LabelText(w, "ResultsText").substr(0, 9), "X = 4.000");
  EXPECT_DOUBLE_EQ(w.SingleMean, 4.0);
  EXPECT_DOUBLE_EQ(w.ResidualStandardDeviation, 1.0);

  slice.SetTicked({});
  data->UpdateSliced();
  const String none = Lines({"X has no values in the current slice."});
  for (const char* label : {"ResultsText", "SignText", "SRText", "FisherText"}) EXPECT_EQ(LabelText(w, label), none);
  // A run without values keeps the mean and deviation of the last one with values.
  EXPECT_DOUBLE_EQ(w.SingleMean, 4.0);
  EXPECT_DOUBLE_EQ(w.ResidualStandardDeviation, 1.0);
  data->RemoveSlice(slice.ChildID);
}

TEST_F(ContinuousWindowTest, AnEditedCellShowsAtTheNextActivation) {
  auto data = OpenData(kData);
  ContinuousWindow& first = Open(*data);
  Open(*data);
  ASSERT_TRUE(data->EditCell(0, 0, "6"));
  first.BringToFront();
  // t.test(c(6, 2, 3, 4, 5)): 4, se 0.7071, (2.037, 5.963), t 5.66, P 0.0048
  EXPECT_EQ(LabelText(first, "ResultsText"),
            Lines({"X = 4.000", "St Error = 0.707", "df = 4", "95% CI  = (2.037, 5.963)", "",
                   "Test X = 0 against X <> 0", "t = 5.66", "P = 0.0048"}));
  EXPECT_FALSE(data->UpdateChild[static_cast<std::size_t>(first.ChildID)]);
}

TEST_F(ContinuousWindowTest, ATypeChangeRefillsTheVariablesAtActivation) {
  auto data = OpenData(kData);
  ContinuousWindow& first = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(first, "VariableMenu", "Z"));
  Open(*data);
  // Y stops being continuous: Z stays chosen.
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("Y"))] = false;
  data->FlagChildren();
  first.BringToFront();
  EXPECT_EQ(first.VariableMenu->RowCount(), 2);
  EXPECT_EQ(first.VariableMenu->Text(), "Z");
  EXPECT_EQ(LabelText(first, "ResultsText").substr(0, 9), "Z = 5.840");
  // Then Z goes too: the first row left is chosen and analysed.
  Open(*data);
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("Z"))] = false;
  data->FlagChildren();
  first.BringToFront();
  EXPECT_EQ(first.VariableMenu->Text(), "X");
  EXPECT_EQ(LabelText(first, "ResultsText").substr(0, 9), "X = 3.000");
  // And with none left, every tab says so.
  Open(*data);
  data->TreatAsContinuous[static_cast<std::size_t>(data->ContinuousID("X"))] = false;
  data->FlagChildren();
  first.BringToFront();
  EXPECT_EQ(first.VariableMenu->RowCount(), 0);
  EXPECT_EQ(LabelText(first, "FisherText"), Lines({"No continuous variable is chosen."}));
}

TEST_F(ContinuousWindowTest, SwitchingTabsComputesNothing) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  const String before = LabelText(w, "ResultsText");
  // A value changed behind the window's back (no notice): only a run shows it.
  data->Continuous(data->ContinuousID("X"), 1) = 6;
  for (const char* tab : {"Sign", "Signed-Rank", "Fisher", "t"}) ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
  EXPECT_EQ(LabelText(w, "ResultsText"), before);
  w.UpdateWindow();
  EXPECT_EQ(LabelText(w, "ResultsText").substr(0, 9), "X = 4.000");
}

TEST_F(ContinuousWindowTest, EditCopyTakesTheShownTabsTextUnchanged) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  const std::vector<std::pair<const char*, const char*>> tabs = {
      {"Sign", "SignText"}, {"Signed-Rank", "SRText"}, {"Fisher", "FisherText"}, {"t", "ResultsText"}};
  for (const auto& [tab, label] : tabs) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
    ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
    EXPECT_EQ(TestDriver::ClipboardText(), LabelText(w, label)) << tab;
  }
  EXPECT_EQ(TestDriver::ClipboardText().substr(0, 9), "X = 3.000");
}

TEST_F(ContinuousWindowTest, TheWindowsFormAndMenus) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  EXPECT_EQ(w.Title(), "Continuous Variable");
  EXPECT_EQ(w.Width(), 600);
  EXPECT_EQ(w.Height(), 400);
  ASSERT_EQ(w.MethodPanel->TabCount(), 4);
  EXPECT_EQ(w.MethodPanel->TabCaption(2), "Signed-Rank");
  EXPECT_EQ(LabelText(w, "StaticText1"), "Variable:");
  EXPECT_EQ(LabelText(w, "StaticText5"), "Alternative:");
  EXPECT_EQ(LabelText(w, "StaticText6"), "Hypothesis:");
  EXPECT_EQ(w.AlternativeMenu->RowCount(), 3);
  EXPECT_EQ(w.AlternativeMenu->Text(), "Not equal");
  EXPECT_EQ(w.NullField->Text(), "");
  EXPECT_FALSE(w.TimeText->Visible());
  EXPECT_EQ(w.SRText->PageIndex(), 2);
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditResiduals"));  // the t tab is shown
  for (const char* tab : {"Sign", "Signed-Rank", "Fisher"}) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
    EXPECT_FALSE(TestDriver::MenuItemEnabled("EditResiduals")) << tab;
  }
}

TEST_F(ContinuousWindowTest, ResidualsFromTheMeanGoIntoTheTable) {
  auto data = OpenData(kData);
  Open(*data);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  auto* dialog = dynamic_cast<ResidualsWindow*>(Platform::Windows::Front());
  ASSERT_NE(dialog, nullptr);
  TestDriver::TypeInto(*dialog, "NameField", "R");
  TestDriver::PressButton(*dialog, "CreateButton");
  EXPECT_TRUE(dialog->IsClosed());
  // X = 1..5 and a missing value: the mean 3 is every fit; the missing row stays empty.
  const Integer c = data->VariableID("R") - 1;
  ASSERT_GE(c, 0);
  std::vector<String> cells;
  for (Integer row = 0; row < 6; ++row) cells.push_back(data->DataBox().Cell(row, c));
  EXPECT_EQ(cells, (std::vector<String>{"-2", "-1", "0", "+1", "+2", ""}));
}

TEST_F(ContinuousWindowTest, ResidualsWithoutValuesSaySoAndWriteNothing) {
  auto data = OpenData(kData);
  AnalysisTest::TickSlice slice("G", {});
  data->AddSlice(&slice);
  data->UpdateSliced();
  Open(*data);
  const std::size_t columns = data->Variable.size();
  TestDriver::AlertsShown();
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditResiduals"));
  EXPECT_EQ(TestDriver::AlertsShown(), (std::vector<String>{"X has no values in the current slice."}));
  EXPECT_EQ(dynamic_cast<ResidualsWindow*>(Platform::Windows::Front()), nullptr);
  EXPECT_EQ(data->Variable.size(), columns);
  data->RemoveSlice(slice.ChildID);
}

TEST_F(ContinuousWindowTest, ClosingLeavesTheDataWindowsRegistry) {
  auto data = OpenData(kData);
  ContinuousWindow& w = Open(*data);
  const Integer id = w.ChildID;
  ASSERT_GT(id, 0);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  TestDriver::Settle();
  EXPECT_EQ(data->Children[static_cast<std::size_t>(id)], nullptr);
  data->UpdateChildren();  // no notice reaches the closed window
}

}  // namespace

// ---- A large data set: the run is worked out beside the main thread ------------------

namespace continuous_window_test {

using AnalysisTest::HeldWork;

TEST_F(ContinuousWindowTest, ALargeRunIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  auto data = AnalysisTest::LargeData();
  AnalysisTest::TickSlice slice("g", {"p", "r"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  HeldWork held;
  ContinuousWindow& w = Open(*data);
  // At work: no run of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(LabelText(w, "ResultsText"), "");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "z"));
  TestDriver::TypeInto(w, "NullField", "5");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  const ContinuousAnalysis::Result expected = ContinuousAnalysis::Compute(*data, w.Settings());
  ASSERT_TRUE(expected.HasValues);
  using OneVariable::ResultText;
  EXPECT_EQ(LabelText(w, "ResultsText"), ResultText(TestRows(expected.T)));
  EXPECT_EQ(LabelText(w, "SignText"), ResultText(TestRows(expected.Sign)));
  EXPECT_EQ(LabelText(w, "SRText"), ResultText(TestRows(expected.SignedRank)));
  EXPECT_EQ(LabelText(w, "FisherText"), ResultText(TestRows(expected.Fisher)));
  EXPECT_DOUBLE_EQ(w.SingleMean, expected.Mean);
  EXPECT_DOUBLE_EQ(w.ResidualStandardDeviation, expected.StandardDeviation);
  data->RemoveSlice(1);
}

// The variable is copied a part at each turn of the event loop: no work
// starts before the copy is whole, and a value edited in the data set
// meanwhile is in the run shown, inside a slice too.
TEST_F(ContinuousWindowTest, TheVariableIsCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  auto data = AnalysisTest::LargeData();
  ContinuousWindow& w = Open(*data);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "y"));
  AnalysisTest::TickSlice slice("g", {"p", "r"});
  // Observation 3's y (in the slice when there is one), copied by then.
  for (const char* y : {"50000", "-300"}) {
    SCOPED_TRACE(y);
    HeldWork held;
    held.released = true;
    ContinuousWindow::CellsCopiedAtOnce = 2;
    w.UpdateWindow();
    AnalysisTest::EditWhileCopying(w, held, [&] { ASSERT_TRUE(data->EditCell(2, 1, y)); });
    ContinuousWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    const ContinuousAnalysis::Result expected = ContinuousAnalysis::Compute(*data, w.Settings());
    using OneVariable::ResultText;
    EXPECT_EQ(LabelText(w, "ResultsText"), ResultText(TestRows(expected.T)));
    EXPECT_EQ(LabelText(w, "SRText"), ResultText(TestRows(expected.SignedRank)));
    EXPECT_EQ(LabelText(w, "FisherText"), ResultText(TestRows(expected.Fisher)));
    EXPECT_DOUBLE_EQ(w.SingleMean, expected.Mean);
    data->AddSlice(&slice);
    data->UpdateSliced();
  }
  data->RemoveSlice(1);
}

TEST_F(ContinuousWindowTest, CopyDuringALargeRunTakesTheRunOfTheChoicesShown) {
  auto data = AnalysisTest::LargeData();
  HeldWork held;
  ContinuousWindow& w = Open(*data);
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  const ContinuousAnalysis::Result expected = ContinuousAnalysis::Compute(*data, w.Settings());
  EXPECT_EQ(TestDriver::ClipboardText(), OneVariable::ResultText(TestRows(expected.T)));
}

TEST_F(ContinuousWindowTest, ClosingTheWindowStopsTheWorkOfItsRun) {
  auto data = AnalysisTest::LargeData();
  HeldWork held;
  Open(*data);
  AnalysisTest::ExpectClosingStopsTheWork(held);
}


// A variable named with its unit, long as users name them: every tab's
// text shows whole at the window's first size, the lines that name the
// variable twice broken between words.
TEST_F(ContinuousWindowTest, ALongVariableNameShowsWholeOnEveryTab) {
  auto data = OpenData(
      "Mean arterial pressure measured at rest after five minutes seated quietly (mmHg),Arm\n"
      "88.1,a\n91.4,b\n79.9,a\n95.2,b\n85,a\n");
  ContinuousWindow& w = Open(*data);
  TestDriver::TypeInto(w, "NullField", "90");
  const std::pair<const char*, const char*> tabs[] = {
      {"t", "ResultsText"}, {"Sign", "SignText"}, {"Signed-Rank", "SRText"}, {"Fisher", "FisherText"}};
  for (const auto& [tab, label] : tabs) {
    ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
    for (const String& cut : Platform::CutTexts(TestDriver::Control<Platform::TextLabel>(w, label)))
      ADD_FAILURE() << tab << ": " << cut;
  }
  EXPECT_NE(LabelText(w, "ResultsText").find("against Mean arterial pressure"), String::npos) << LabelText(w, "ResultsText");
}

}  // namespace
