// The Categorical Variable window as a user drives it: opened from
// Analyze > "Categorical", a variable and a success level chosen, typed
// probabilities in the table, tabs switched and results copied. The numbers
// are those of chisq.test(x, p = ) and of the normal interval and z test of
// one proportion (prop.test(x, n, p0, correct = FALSE) for the hypothesis
// standard error), as in categorical_analysis_test.cpp.

#include "analysis/categoricalwindow.h"

#include <gtest/gtest.h>

#include "analysis_support.h"
#include "platform/reach.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/textfit.h"
#include "support/useractions.h"

namespace categorical_window_test {

using AnalysisTest::OpenData;
using Table = std::vector<std::vector<String>>;

using AnalysisTest::ColourData;

CategoricalWindow& Open(DataWindow* data) {
  return TestDriver::OpenWindow<CategoricalWindow>("AnalyseCategorical", data);
}

Table Cells(CategoricalWindow& w) { return TestDriver::ListCells(*w.StatsBox); }

std::vector<String> MenuRows(const Platform::ChoiceMenu& menu) {
  std::vector<String> rows;
  for (Integer i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
  return rows;
}

// A text with every line end (CR LF, CR or LF) written as LF.
String Normalised(const String& text) {
  String out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

// The text of ZText as lines, each line ended by a line end.
std::vector<String> ZLines(CategoricalWindow& w) {
  std::vector<String> lines;
  String line;
  for (char c : Normalised(TestDriver::LabelText(w, "ZText"))) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class CategoricalWindowTest : public GuiTest {};

TEST_F(CategoricalWindowTest, OpensOnTheChiSquareTabWithEqualProbabilities) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  EXPECT_EQ(w.Title(), "Categorical Variable");
  EXPECT_EQ(w.MethodPanel->ShownCaption(), "Chi-Square");
  EXPECT_EQ(MenuRows(*w.VariableMenu), (std::vector<String>{"Colour", "Answer", "Part"}));
  EXPECT_EQ(w.VariableMenu->Text(), "Colour");
  EXPECT_EQ(MenuRows(*w.ShowMenu), (std::vector<String>{"Red", "Green", "Blue"}));
  EXPECT_EQ(w.ShowMenu->Text(), "Red");
  EXPECT_EQ(w.SEMenu->Text(), "Sample");
  EXPECT_EQ(w.AlternativeMenu->Text(), "Not equal");
  EXPECT_EQ(w.TestField->Text(), "");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText2"), "Variable:");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText4"), "Success:");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText1"), "Standard Error Calculation:");
  EXPECT_EQ(TestDriver::LabelText(w, "AlternativeText"), "Alternative Hypothesis:");
  EXPECT_FALSE(w.StatsBox->HasHeading());
  EXPECT_EQ(w.StatsBox->ColumnCount(), 4);
  EXPECT_EQ(w.StatsBox->ColumnWidths(), "122,95,95,95");
  // chisq.test(c(30, 20, 10)): X-squared 10, df 2, P 0.006738.
  EXPECT_EQ(Cells(w), (Table{{"", "Observed", "Probability", "Expected"},
                             {"Red", "30", "0.3333", "20.00"},
                             {"Green", "20", "0.3333", "20.00"},
                             {"Blue", "10", "0.3333", "20.00"},
                             {"", "", "", ""},
                             {"Chi-square", "10.00", "", ""},
                             {"DF", "2", "", ""},
                             {"P", "0.0067", "", ""}}));
  EXPECT_TRUE(w.StatsBox->CellBold(1, 0));
  EXPECT_FALSE(w.StatsBox->CellBold(5, 0));
  // Only the Probability cells of the level rows are editable.
  EXPECT_EQ(w.StatsBox->KindOf(2, 2), Platform::CellKind::Editable);
  EXPECT_NE(w.StatsBox->KindOf(2, 1), Platform::CellKind::Editable);
  EXPECT_NE(w.StatsBox->KindOf(0, 2), Platform::CellKind::Editable);
  EXPECT_NE(w.StatsBox->KindOf(5, 2), Platform::CellKind::Editable);
  ASSERT_EQ(w.PR.size(), 3u);
  // The Proportion tab is not computed until it is shown.
  EXPECT_EQ(TestDriver::LabelText(w, "ZText"), "");
}

TEST_F(CategoricalWindowTest, TypedProbabilitiesAreStoredAsTypedAndRecompute) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  // chisq.test(c(30, 20, 10), p = c(0.5, 0.3, 0.2)): 0.5556, P 0.7575.
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "0.5"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 2, 2, "0.3"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 3, 2, "0.2"));
  Table t = Cells(w);
  EXPECT_EQ(t[1], (std::vector<String>{"Red", "30", "0.5000", "30.00"}));
  EXPECT_EQ(t[2], (std::vector<String>{"Green", "20", "0.3000", "18.00"}));
  EXPECT_EQ(t[3], (std::vector<String>{"Blue", "10", "0.2000", "12.00"}));
  EXPECT_EQ(t[5][1], "0.5556");
  EXPECT_EQ(t[7][1], "0.7575");

  // p = c(2, 1, 1), rescale.p = TRUE: 3.333, P 0.1889. The typed values are
  // kept, and the table shows the probabilities used, with a note.
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "2"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 2, 2, "1"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 3, 2, "1"));
  EXPECT_DOUBLE_EQ(CategoricalAnalysis::ProbabilityOf(w.PR, "Red"), 2.0);
  EXPECT_EQ(Cells(w), (Table{{"", "Observed", "Probability", "Expected"},
                             {"Red", "30", "0.5000", "30.00"},
                             {"Green", "20", "0.2500", "15.00"},
                             {"Blue", "10", "0.2500", "15.00"},
                             {"", "", "", ""},
                             {"Chi-square", "3.333", "", ""},
                             {"DF", "2", "", ""},
                             {"P", "0.1889", "", ""},
                             {"", "", "", ""},
                             {"The typed probabilities sum to 4.000; each is divided by it.", "", "", ""}}));

  // Text that is not a number in full is refused: the cell shows it, the
  // level keeps its value, and nothing is computed until a number is typed.
  struct Refusal {
    const char* typed;
    const char* message;
  };
  const Refusal refusals[] = {{"abc", "Blue: \"abc\" is not a number."},
                              {"0.25x", "Blue: \"0.25x\" is not a number."},
                              {"1,5", "Blue: \"1,5\" is not a number."}};
  for (const Refusal& r : refusals) {
    ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 3, 2, r.typed));
    EXPECT_DOUBLE_EQ(CategoricalAnalysis::ProbabilityOf(w.PR, "Blue"), 1.0) << r.typed;
    EXPECT_EQ(Cells(w), (Table{{"", "Observed", "Probability", "Expected"},
                               {"Red", "30", "2.000", ""},
                               {"Green", "20", "1.000", ""},
                               {"Blue", "10", r.typed, ""},
                               {"", "", "", ""},
                               {r.message, "", "", ""}}))
        << r.typed;
  }
  // A number again: p = c(2, 1, 0.25), rescaled by 3.25.
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 3, 2, " 0.25 "));
  t = Cells(w);
  EXPECT_EQ(t[3], (std::vector<String>{"Blue", "10", "0.07692", "4.615"}));
  EXPECT_EQ(t.back()[0], "The typed probabilities sum to 3.250; each is divided by it.");
  // A negative value is stored and shown as typed, with the message.
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 2, 2, "-0.2"));
  t = Cells(w);
  EXPECT_EQ(t[2][2], "-0.2000");
  EXPECT_EQ(t.back()[0], "Each probability must be a number of 0 or more.");
  EXPECT_FALSE(TestDriver::EditListCell(*w.StatsBox, 5, 1, "3")) << "the statistic is not editable";
}

TEST_F(CategoricalWindowTest, TheProbabilitiesShownAreThoseTheExpectedCountsUse) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  // 0.5 typed over 1/3, 1/3: chisq.test(c(30, 20, 10), p = c(0.5, 1/3, 1/3),
  // rescale.p = TRUE) uses 3/7, 2/7, 2/7: X-squared 25/6, P exp(-25/12).
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "0.5"));
  EXPECT_EQ(Cells(w), (Table{{"", "Observed", "Probability", "Expected"},
                             {"Red", "30", "0.4286", "25.71"},
                             {"Green", "20", "0.2857", "17.14"},
                             {"Blue", "10", "0.2857", "17.14"},
                             {"", "", "", ""},
                             {"Chi-square", "4.167", "", ""},
                             {"DF", "2", "", ""},
                             {"P", "0.1245", "", ""},
                             {"", "", "", ""},
                             {"The typed probabilities sum to 1.167; each is divided by it.", "", "", ""}}));
  // The note reads across the row, not cut at the first column; the rows of
  // figures keep their columns.
  EXPECT_TRUE(w.StatsBox->RowSpansColumns(9));
  EXPECT_FALSE(w.StatsBox->RowSpansColumns(5));
  EXPECT_FALSE(w.StatsBox->RowSpansColumns(1));
  // Typed to a sum of 1, they are used as they stand and no note is needed.
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 2, 2, "0.25"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 3, 2, "0.25"));
  const Table t = Cells(w);
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[1], (std::vector<String>{"Red", "30", "0.5000", "30.00"}));
  EXPECT_EQ(t[3], (std::vector<String>{"Blue", "10", "0.2500", "15.00"}));
}

TEST_F(CategoricalWindowTest, ProbabilitiesStayWithTheirLevelsAcrossSlicesAndVariables) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "0.5"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 2, 2, "0.3"));
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 3, 2, "0.2"));
  // Without Red, Green is level 1 and Blue level 2; each keeps its value and
  // the two are normalised over themselves: 30 * 0.6 and 30 * 0.4.
  AnalysisTest::TickSlice slice("Colour", {"Green", "Blue"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  Table t = Cells(w);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[1], (std::vector<String>{"Green", "20", "0.6000", "18.00"}));
  EXPECT_EQ(t[2], (std::vector<String>{"Blue", "10", "0.4000", "12.00"}));
  EXPECT_EQ(t[8][0], "The typed probabilities sum to 0.5000; each is divided by it.");
  // Editing the first row now sets Green, not Red.
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "0.2"));
  EXPECT_DOUBLE_EQ(CategoricalAnalysis::ProbabilityOf(w.PR, "Green"), 0.2);
  EXPECT_DOUBLE_EQ(CategoricalAnalysis::ProbabilityOf(w.PR, "Red"), 0.5);
  EXPECT_EQ(Cells(w)[1][3], "15.00");
  // An empty slice: the message alone.
  slice.SetTicked({});
  data->UpdateSliced();
  EXPECT_EQ(Cells(w), (Table{{"Colour has no observations in the current slice.", "", "", ""}}));
  data->RemoveSlice(slice.ChildID);
  // Red 0.5, Green 0.2 and Blue 0.2 again, used divided by 0.9.
  t = Cells(w);
  EXPECT_EQ(t[1][2], "0.5556");
  EXPECT_EQ(t[2][2], "0.2222");
  EXPECT_EQ(t[3][2], "0.2222");

  // Another variable: its levels start at equal probabilities; its "Success:"
  // levels in level order ("No" first: more observations).
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "Answer"));
  EXPECT_EQ(MenuRows(*w.ShowMenu), (std::vector<String>{"No", "Yes"}));
  t = Cells(w);
  EXPECT_EQ(t[1], (std::vector<String>{"No", "29", "0.5000", "25.00"}));
  // chisq.test(c(29, 21)): X-squared 1.28, P 0.2579.
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[4][1], "1.280");
  EXPECT_EQ(t[6][1], "0.2579");
}

TEST_F(CategoricalWindowTest, TheProportionTabFollowsItsControls) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "Answer"));
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  TestDriver::TypeInto(w, "TestField", "0.5");
  EXPECT_EQ(TestDriver::LabelText(w, "TestText"), "Test P(Yes):");
  // 21 / 50: se 0.069800, 0.42 -+ 1.959964 se, z -1.1461, 2 pnorm(-1.1461).
  EXPECT_EQ(ZLines(w), (std::vector<String>{"Proportion Yes = 0.420", "SE = 0.06980", "95% CI = (0.2832, 0.5568)",
                                            "Z = -1.146", "P = 0.2517", ""}));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "AlternativeMenu", "Greater than"));
  EXPECT_EQ(ZLines(w)[4], "P = 0.8741");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "AlternativeMenu", "Not equal"));
  // prop.test(21, 50, 0.5, correct = FALSE): sqrt(X-squared) 1.1314, P 0.2579.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SEMenu", "Hypothesis"));
  EXPECT_EQ(ZLines(w)[3], "Z = -1.131");
  EXPECT_EQ(ZLines(w)[4], "P = 0.2579");
  // The data window's confidence level reaches the interval at its notice.
  data->ConfidenceLevel = "99%";
  TestDriver::TypeOver(w, "TestField", "0.3");
  // 99%: 0.42 -+ 2.575829 se; prop.test(21, 50, 0.3, correct = FALSE): z 1.852, P 0.0641.
  EXPECT_EQ(ZLines(w)[2], "99% CI = (0.2402, 0.5998)");
  EXPECT_EQ(ZLines(w)[3], "Z = 1.852");
  EXPECT_EQ(ZLines(w)[4], "P = 0.0641");
  // The hypothesis standard error with no proportion between 0 and 1.
  TestDriver::TypeOver(w, "TestField", "1.5");
  EXPECT_EQ(ZLines(w)[3], "The hypothesised proportion must lie between 0 and 1.");

  // Choosing a variable on this tab refills "Success:" and recomputes here.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "Colour"));
  EXPECT_EQ(w.ShowMenu->Text(), "Red");
  EXPECT_EQ(TestDriver::LabelText(w, "TestText"), "Test P(Red):");
  EXPECT_EQ(ZLines(w)[0], "Proportion Red = 0.500");
}

// "Test P(level):" has a label of its own width: a level too long for it
// shows the caption's start and end about an ellipsis, never clipped in
// mid-letter, and the whole caption in the label's tip.
TEST_F(CategoricalWindowTest, ALongSuccessLevelShowsItsCaptionCutWithAnEllipsisAndWholeInTheTip) {
  const String longLevel = "Placebo arm with a very long level name for testing cuts xyz";
  auto data = OpenData("Treatment group,Sex\nDrug A low,F\n" + longLevel + ",M\n" + longLevel + ",F\nDrug A low,M\n");
  CategoricalWindow& w = Open(data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  const Platform::TextLabel& label = TestDriver::Control<Platform::TextLabel>(w, "TestText");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", longLevel));
  const String whole = "Test P(" + longLevel + "):";
  EXPECT_EQ(label.Text(), whole);
  const String shown = label.ShownText();
  const std::size_t cut = shown.find("\xE2\x80\xA6");
  ASSERT_NE(cut, String::npos) << shown;
  EXPECT_TRUE(shown.starts_with("Test P(Placebo") && whole.starts_with(shown.substr(0, cut))) << shown;
  EXPECT_TRUE(shown.ends_with("xyz):") && whole.ends_with(shown.substr(cut + 3))) << shown;
  EXPECT_EQ(label.ShownTip(), whole);
  // A caption that fits shows whole, with no tip.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Drug A low"));
  EXPECT_EQ(label.ShownText(), "Test P(Drug A low):");
  EXPECT_EQ(label.ShownTip(), "");
}

// A level of 100 characters, as a survey answer may be: the result's first
// line names it and shows it whole, broken between words, at the window's
// first size; the text itself (and so what Copy takes) keeps one line.
TEST_F(CategoricalWindowTest, AHundredCharacterSuccessLevelShowsWholeInTheResult) {
  const String answer =
      "A very long answer category that a survey designer wrote out in full so that it runs to 100 chars.xx";
  ASSERT_EQ(answer.size(), 100u);
  auto data = OpenData("Answer,Sex\n" + answer + ",F\nShort,M\n" + answer + ",M\nShort,F\n" + answer + ",F\n");
  CategoricalWindow& w = Open(data.get());
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", answer));
  ASSERT_FALSE(ZLines(w).empty());
  EXPECT_EQ(ZLines(w)[0], "Proportion " + answer + " = 0.60");
  for (const String& cut : Platform::CutTexts(TestDriver::Control<Platform::TextLabel>(w, "ZText")))
    ADD_FAILURE() << "cut: " << cut;
}

// The Chi-Square tab's list shows a long level whole in its first column,
// its counts, probabilities and expected counts still whole and in view.
TEST_F(CategoricalWindowTest, ALongLevelShowsWholeInTheChiSquareList) {
  const String answer = "Placebo arm with a very long level name for testing cuts xyz";
  auto data = OpenData("Answer,Sex\n" + answer + ",F\nShort,M\n" + answer + ",M\nShort,F\n" + answer + ",F\n");
  CategoricalWindow& w = Open(data.get());
  const std::vector<std::vector<String>> rows = TestDriver::ListCells(*w.StatsBox);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], (std::vector<String>{answer, "3", "0.5000", "2.500"}));
  EXPECT_EQ(TextFit::CutTexts(*w.StatsBox), std::vector<String>{});
}

TEST_F(CategoricalWindowTest, AHypothesisThatIsNoProportionIsRefusedWithEitherStandardError) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "Answer"));
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  struct Case {
    const char* typed;
    const char* standardError;
    std::vector<String> test;  // the lines after the interval
  };
  const String outside = "The hypothesised proportion must lie between 0 and 1.";
  // 21 of 50 with the sample standard error 0.069800: z = 0.42 / se = 6.017
  // against 0 (the empty field), (0.42 - 1) / se = -8.309 against 1.
  const std::vector<Case> cases = {
      {"1.5", "Sample", {outside}},
      {"1.5", "Hypothesis", {outside}},
      {"-0.1", "Sample", {outside}},
      {"0", "Hypothesis", {outside}},
      {"abc", "Sample", {"Test P(Yes): \"abc\" is not a number."}},
      {"abc", "Hypothesis", {"Test P(Yes): \"abc\" is not a number."}},
      {"0.5x", "Sample", {"Test P(Yes): \"0.5x\" is not a number."}},
      {"", "Sample", {"Z = 6.017", "P < 0.0001"}},
      {"1", "Sample", {"Z = -8.309", "P < 0.0001"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SEMenu", c.standardError));
    w.TestField->SetText(c.typed);
    std::vector<String> expected = {"Proportion Yes = 0.420", "SE = 0.06980", "95% CI = (0.2832, 0.5568)"};
    expected.insert(expected.end(), c.test.begin(), c.test.end());
    expected.push_back("");
    EXPECT_EQ(ZLines(w), expected) << '"' << c.typed << "\" with " << c.standardError;
  }
}

TEST_F(CategoricalWindowTest, EachKeystrokeRecomputesOnlyTheCurrentTab) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "0.5"));
  // On the Chi-Square tab a typed probability recomputes the table, and
  // ZText stays as it was (never computed); the proportion controls are out
  // of reach there.
  EXPECT_EQ(Cells(w)[1][2], "0.4286");  // 0.5 over 1/3 and 1/3, as used
  EXPECT_THROW(TestDriver::PickPopUpRow(w, "SEMenu", "Hypothesis"), TestDriver::Unreachable);
  EXPECT_EQ(w.SEMenu->Text(), "Sample");
  EXPECT_EQ(TestDriver::LabelText(w, "ZText"), "");
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SEMenu", "Sample"));
  w.ZText->SetText("");
  TestDriver::TypeInto(w, "TestField", "0.5");
  EXPECT_EQ(w.TestField->Text(), "0.5");
  // 30 of 60 red against 0.5: Z 0.
  EXPECT_EQ(ZLines(w)[3], "Z = 0");
}

TEST_F(CategoricalWindowTest, DegenerateDataShowTheMessages) {
  auto one = OpenData("L,M\nx,\nx,\nx,\n");
  CategoricalWindow& w = Open(one.get());
  EXPECT_EQ(Cells(w),
            (Table{{"", "Observed", "", ""}, {"x", "3", "", ""}, {"", "", "", ""}, {"One level: no test.", "", "", ""}}));
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  EXPECT_EQ(ZLines(w), (std::vector<String>{"Proportion x = 1.00", "SE = 0", "95% CI = (1.0000, 1.0000)",
                                            "Every observation is in level x: no test.", ""}));
  // A variable without a level (every cell empty), if offered, leaves "Success:" empty.
  if (TestDriver::PickPopUpRow(w, "VariableMenu", "M")) {
    EXPECT_EQ(w.ShowMenu->RowCount(), 0);
    EXPECT_FALSE(ZLines(w).empty());
  }
}

TEST_F(CategoricalWindowTest, CopyPutsTheShownTabsResultOnTheClipboard) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  const String tableText =
      "\tObserved\tProbability\tExpected\n"
      "Red\t30\t0.3333\t20.00\n"
      "Green\t20\t0.3333\t20.00\n"
      "Blue\t10\t0.3333\t20.00\n"
      "\t\t\t\n"
      "Chi-square\t10.00\t\t\n"
      "DF\t2\t\t\n"
      "P\t0.0067\t\t\n";
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(Normalised(TestDriver::ClipboardText()), tableText);
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  const String latex = TestDriver::ClipboardText();
  EXPECT_NE(latex.find("Red & 30 & 0.3333 & 20.00 \\\\"), String::npos) << latex;
  EXPECT_NE(latex.find(" & Observed & Probability & Expected \\\\"), String::npos) << latex;

  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  const String shown = TestDriver::LabelText(w, "ZText");
  ASSERT_FALSE(shown.empty());
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(TestDriver::ClipboardText(), shown);
}

TEST_F(CategoricalWindowTest, AClosedWindowHearsNoMoreNotices) {
  auto data = OpenData(ColourData());
  CategoricalWindow& w = Open(data.get());
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Proportion"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  TestDriver::Settle();
  data->ConfidenceLevel = "90%";
  data->UpdateChildren();  // must not reach the closed window
  SUCCEED();
}

// ---- A large data set: the tab is worked out beside the main thread ----

using AnalysisTest::HeldWork;

class CategoricalLargeTest : public CategoricalWindowTest {
 protected:
  CategoricalWindow& OpenLarge() {
    data = AnalysisTest::LargeGroupedData();
    return Open(data.get());
  }
  std::unique_ptr<DataWindow> data;
};

// Everything the tabs show.
std::vector<String> Tabs(CategoricalWindow& w) {
  std::vector<String> out = {w.MethodPanel->ShownCaption(), TestDriver::LabelText(w, "ZText"),
                             TestDriver::LabelText(w, "TestText")};
  for (const auto& row : Cells(w))
    for (const String& cell : row) out.push_back(cell);
  return out;
}

// The tab the work beside fills (its hold released) is the one worked out on
// the main thread.
void ExpectTheDirectResults(CategoricalWindow& w) {
  AnalysisTest::ExpectBesideAsDirect(w, [&] { w.ShowAnalysis(); }, [&] { return Tabs(w); });
}

TEST_F(CategoricalLargeTest, ALargeTableIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  CategoricalWindow& w = OpenLarge();
  // At work: no table of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.StatsBox->RowCount(), 0);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "g"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  EXPECT_EQ(Cells(w)[1][0], "u");
  ExpectTheDirectResults(w);
}

// Variables with empty and "*" cells and a numeric one with cells that are
// no numbers, on both tabs, with a probability typed, inside a slice and
// without.
TEST_F(CategoricalLargeTest, EveryTabBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  CategoricalWindow& w = OpenLarge();
  AnalysisTest::TickSlice slice("s", {"in"});
  for (const bool sliced : {false, true}) {
    if (sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    for (const char* variable : {"b", "g", "h"}) {
      ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", variable));
      for (const char* tab : {"Chi-Square", "Proportion"}) {
        SCOPED_TRACE(String(variable) + " " + tab + (sliced ? " sliced" : ""));
        ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", tab));
        ExpectTheDirectResults(w);
      }
    }
  }
  ASSERT_TRUE(TestDriver::ClickTab(w, "MethodPanel", "Chi-Square"));
  ExpectTheDirectResults(w);
  ASSERT_TRUE(TestDriver::EditListCell(*w.StatsBox, 1, 2, "0.5"));
  ExpectTheDirectResults(w);
  data->RemoveSlice(1);
}

// Each choice of a variable begins the work of one table: the refill of
// "Success:" that goes with it begins none of its own.
TEST_F(CategoricalLargeTest, EachNewVariableBeginsOneWork) {
  HeldWork held;
  held.released = true;
  CategoricalWindow& w = OpenLarge();
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  int begun = held.started.load();
  const int dropped = held.cancelled.load();
  for (const char* variable : {"g", "h", "b"}) {
    SCOPED_TRACE(variable);
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", variable));
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    EXPECT_EQ(held.started.load(), ++begun);
    EXPECT_EQ(held.cancelled.load(), dropped);
  }
  EXPECT_EQ(w.ShowMenu->Text(), "p");
  ExpectTheDirectResults(w);
}

TEST_F(CategoricalLargeTest, CopyDuringALargeTableTakesTheTableOfTheChoicesShown) {
  HeldWork held;
  OpenLarge();
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_EQ(TestDriver::ClipboardText().rfind("\tObserved", 0), 0u) << TestDriver::ClipboardText();
}

TEST_F(CategoricalLargeTest, ClosingTheWindowStopsTheWorkOfItsTable) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The copy of a large data set is made a part at each turn of the event
// loop; a cell edited in between (its levels unchanged) is in the table.
TEST_F(CategoricalLargeTest, ACellEditedWhileTheDataAreCopiedIsInTheTable) {
  AnalysisTest::SmallCopySteps steps(CategoricalWindow::CellsCopiedAtOnce, 50);
  HeldWork held;
  CategoricalWindow& w = OpenLarge();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "VariableMenu", "b"));
  AnalysisTest::ExpectACellEditedDuringTheCopyInTheResult(
      w, held, [&] { ASSERT_TRUE(data->EditCell(0, data->VariableID("b") - 1, "p")); },
      [&] { w.ShowAnalysis(); }, [&] { return Tabs(w); });
}

}  // namespace
