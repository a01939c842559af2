// The Logistic Plot window as a user drives it: opened from Visualize >
// "Logistic Plot", its response, predictor and level menus, the band check
// box and the data set's colouring; the curve compared with glm(family =
// binomial) of the same data (reference values in
// tests/analysis/logistic_reference.py).

#include "plots/logisticplot.h"

#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "../analysis/analysis_support.h"
#include "../analysis/logistic_data.h"
#include "numerics/axes.h"
#include "platform/clipboard.h"
#include "platform/vectorpicture.h"
#include "plot/logisticplotting.h"
#include "plots/plotshapes.h"
#include "platform/reach.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace logisticplot_test {

using TestDriver::OpenWindow;

class LogisticPlotTest : public GuiTest {
 protected:
  LogisticPlot& Open(const char* text = LogisticTest::kPeople) {
    data = TestDriver::DataSetFromText(text);
    window = &OpenWindow<LogisticPlot>("VisualiseLogisticPlot", data.get());
    return *window;
  }
  void Paint() { TestDriver::CanvasPicture(*window->LogisticCanvas); }
  String Alpha() { return TestDriver::LabelText(*window, "AlphaText"); }
  // The line segments drawn in a colour (curves, bands; black takes in the axes).
  int Segments(const Platform::Rgb& colour) {
    int n = 0;
    for (const auto& s : *window->Plot->Vectors)
      if (const auto* line = s->As<Platform::SegmentShape>(); line && line->BorderColour == colour) ++n;
    return n;
  }
  const Platform::Rgb grey{102, 102, 102};
  bool HasLabel(const String& text) {
    for (const auto& s : *window->Plot->Vectors)
      if (const auto* l = s->As<Platform::LabelShape>(); l && l->Text == text) return true;
    return false;
  }

  std::unique_ptr<DataWindow> data;
  LogisticPlot* window = nullptr;
};

TEST(LogisticPlotting, AxisTitlesNameTheLevel) {
  EXPECT_EQ(LogisticPlotting::ProbabilityTitle("yes", "Survived"), "Probability of Survived");
  EXPECT_EQ(LogisticPlotting::ProbabilityTitle("No", "Survived"), "Probability of not Survived");
  EXPECT_EQ(LogisticPlotting::ProbabilityTitle("Dead", "Survived"), "Probability of Dead");
}

TEST(LogisticPlotCurve, MatchesGlm) {
  // glm(Y == "No" ~ Age, family = binomial): 2.2126594 - 0.051066892 Age,
  // SEs 1.1839016 and 0.027434976.
  auto data = TestDriver::DataSetFromText(LogisticTest::kPeople);
  std::vector<Double> x(1, 0.0);
  std::vector<Integer> codes(1, 0);
  for (Integer i = 1; i <= data->Observations; ++i) {
    x.push_back(data->Continuous(1, i));
    codes.push_back(data->Code(1, i));
  }
  LogisticPlot::Curve c = LogisticPlot::FitCurve(x, codes, 1, 20, 60, 160, 1.959963984540054);
  ASSERT_TRUE(c.Fitted);
  EXPECT_NEAR(c.B0, 2.2126594, 1e-6);
  EXPECT_NEAR(c.B1, -0.051066892, 1e-8);
  EXPECT_NEAR(std::sqrt(c.Var0), 1.1839016, 1e-6);
  EXPECT_NEAR(std::sqrt(c.Var1), 0.027434976, 1e-8);
  EXPECT_EQ(LogisticPlot::Equation(c, "Age"), "Ln(odds) = 2.21-0.0511 Age");
  ASSERT_EQ(c.Points.size(), 1u + 2 * 41);
  EXPECT_EQ(c.Points[81], 60);
  // plogis(predict(fit, data.frame(Age = 20)))
  EXPECT_NEAR(c.Points[2], 1 / (1 + std::exp(-(2.2126594 - 0.051066892 * 20))), 1e-6);
  for (std::size_t i = 2; i < c.Points.size(); i += 2) {
    EXPECT_LT(c.Lower[i], c.Points[i]);
    EXPECT_GT(c.Upper[i], c.Points[i]);
  }
  // Separated: no curve.
  LogisticPlot::Curve none = LogisticPlot::FitCurve({0, 1, 2, 3, 4}, {0, 1, 1, 2, 2}, 1, 1, 4, 100, 0);
  EXPECT_FALSE(none.Fitted);
}

TEST_F(LogisticPlotTest, OpensOnTheFirstResponseAndDrawsItsCurve) {
  LogisticPlot& w = Open();
  EXPECT_EQ(w.Title(), "Logistic Plot");
  EXPECT_EQ(w.YVariableMenu->Text(), "Y");
  EXPECT_EQ(w.XVariableMenu->Text(), "Age");
  EXPECT_EQ(w.ShowMenu->Text(), "No");
  EXPECT_FALSE(w.CIBox->Value());
  Paint();
  EXPECT_EQ(Alpha(), "Ln(odds) = 2.21-0.0511 Age");
  EXPECT_TRUE(HasLabel("Probability of not Y"));
  const int black = Segments({0, 0, 0});
  EXPECT_GT(black, w.Plot->Width() / 4 - 2);
  EXPECT_EQ(Segments(grey), 0);
  // The band adds two grey lines; the other level turns the curve over.
  TestDriver::PressButton(w, "CIBox");
  Paint();
  EXPECT_EQ(Segments({0, 0, 0}), black);
  EXPECT_GT(Segments(grey), 2 * (w.Plot->Width() / 4) - 4);
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "Yes"));
  Paint();
  EXPECT_EQ(Alpha(), "Ln(odds) = -2.21+0.0511 Age");
  EXPECT_TRUE(HasLabel("Probability of Y"));
  ASSERT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  ASSERT_TRUE(TestDriver::MenuItemEnabled("FileSave"));
}

TEST_F(LogisticPlotTest, ColouringDrawsACurvePerGroupWithBothOutcomes) {
  // In group q every response is "a": no curve there. Nor in s, whose one
  // response that is not "a" is empty: missing, not a failure.
  LogisticPlot& w = Open(
      "y,x,g\na,1,p\nb,2,p\n,3,p\na,4,p\nb,5,p\na,6,p\nb,7,p\nb,8,p\n"
      "a,1,q\na,2,q\na,3,q\n"
      "a,1,r\nb,2,r\nb,3,r\na,4,r\nb,5,r\na,6,r\n"
      "a,1,s\na,2,s\n,3,s\na,4,s\n"
      "b,9,\nb,0,\n");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "y"));
  ASSERT_EQ(w.ShowMenu->Text(), "a");
  data->SetColourVariable(data->VariableID("g"));
  Paint();
  EXPECT_EQ(Alpha(), "");
  const Integer g = data->CategoricalID("g");
  EXPECT_GT(Segments(Numerics::GroupColour(data->GroupID(g, "p"))), 10);
  EXPECT_GT(Segments(Numerics::GroupColour(data->GroupID(g, "r"))), 10);
  EXPECT_EQ(Segments(Numerics::GroupColour(data->GroupID(g, "q"))), 0);
  EXPECT_EQ(Segments(Numerics::GroupColour(data->GroupID(g, "s"))), 0);
  // Each curve is the fit of its group's cases alone, glm(y == "a" ~ x);
  // the two cases without a colour are in no group.
  const std::vector<LogisticPlotResult::Line>& lines = w.LastResult().Lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Colour, data->GroupID(g, "p"));
  EXPECT_NEAR(lines[0].Fit.B0, 1.339505789484406, 1e-7);
  EXPECT_NEAR(lines[0].Fit.B1, -0.353308782657398, 1e-7);
  EXPECT_EQ(lines[1].Colour, data->GroupID(g, "r"));
  EXPECT_NEAR(lines[1].Fit.B0, -0.402218489178490, 1e-7);
  EXPECT_NEAR(lines[1].Fit.B1, 0.114919568336711, 1e-7);
  // Colouring by a numeric variable: one black curve and its equation.
  data->SetColourVariable(data->VariableID("x"));
  Paint();
  EXPECT_EQ(Alpha().rfind("Ln(odds) = ", 0), 0u);
}

// Drops the observations whose slicing variable reads "d".
class DropSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "s"; }
  bool IncludeCase(const String& value) const override { return value != "d"; }
};

TEST_F(LogisticPlotTest, TheLevelShownIsTheLevelFittedAfterItsCodesChange) {
  // Over all observations "a" is the more frequent level (code 1); inside
  // the slice "b" is, so slicing renumbers the levels while "Show:" still
  // reads "a".
  LogisticPlot& w = Open(
      "r,x,s\na,1,k\nb,2,k\nb,3,k\na,4,k\nb,5,k\nb,6,k\n"
      "a,1,d\na,2,d\na,3,d\na,4,d\n");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "YVariableMenu", "r"));
  ASSERT_EQ(w.ShowMenu->Text(), "a");
  DropSlice slice;
  data->AddSlice(&slice);
  data->UpdateSliced();
  ASSERT_EQ(data->GroupID(data->CategoricalID("r"), "a"), 2);
  Paint();
  EXPECT_TRUE(HasLabel("Probability of a"));
  // glm(r == "a" ~ x, family = binomial) inside the slice.
  EXPECT_EQ(Alpha(), "Ln(odds) = 1.21-0.589 x");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "b"));
  Paint();
  EXPECT_TRUE(HasLabel("Probability of b"));
  EXPECT_EQ(Alpha(), "Ln(odds) = -1.21+0.589 x");
  data->SlicesOff();
}

TEST_F(LogisticPlotTest, SeparatedDataGiveTheMessageAndNoCurve) {
  Open("y,x\na,1\na,2\na,3\nb,4\nb,5\nb,6\n");
  TestDriver::PressButton(*window, "CIBox");
  Paint();
  EXPECT_EQ(Alpha(), "Could not determine maximum likelihood estimates.");
  EXPECT_EQ(Segments(grey), 0);
  // The message shows whole, also in the narrowest window the window keeps
  // (asked for none at all), and clear of the tick box beside it.
  for (Integer asked : {window->Width(), Integer{0}}) {
    window->SetSize(asked, window->Height());
    TestDriver::Settle();
    const Integer width = window->Width();
    EXPECT_EQ(Platform::CutTexts(*window->AlphaText), std::vector<String>()) << width;
    const Platform::PixelRect text = window->AlphaText->Rect(), box = window->CIBox->Rect();
    EXPECT_LE(text.Left + text.Width, box.Left) << width;
  }
  EXPECT_LT(window->Width(), 600);
}

}  // namespace

// ---- A large data set: the fits are worked out beside the window -----------------

namespace logisticplot_test {

using AnalysisTest::HeldWork;

// kLargeData observations: y "a" or "b" (more often "a" as x grows) with
// empty cells, x numbers with "*" cells, g a colour of three levels with
// empty cells, in one of which y is always "a", s "in" or "out".
std::unique_ptr<DataWindow> LargeResponses() {
  String text = "y,x,g,s\n";
  for (Integer i = 1; i <= AnalysisTest::kLargeData; ++i) {
    const Integer x = i % 97;
    const char* g = i % 10 == 3 ? "" : i % 3 == 0 ? "p" : i % 3 == 1 ? "q" : "r";
    const bool a = *g == 'r' || (i * 7919) % 100 < 20 + x / 2;
    const char* y = i % 23 == 4 ? "" : a ? "a" : "b";
    text += String(y) + "," + (i % 19 == 2 ? String("*") : std::to_string(x)) + "," + g + "," +
            (i % 4 == 0 ? "out" : "in") + "\n";
  }
  return TestDriver::DataSetFromText(text);
}

// What the window shows: its text, each curve's colour and fit, and the picture.
std::vector<String> Shown(LogisticPlot& w) {
  std::vector<String> out{TestDriver::LabelText(w, "AlphaText")};
  for (const LogisticPlotResult::Line& line : w.LastResult().Lines)
  {
    std::ostringstream fit;
    fit.precision(12);
    fit << line.Colour << " " << line.Fit.B0 << " " << line.Fit.B1;
    out.push_back(fit.str());
  }
  out.push_back(PictureDigest(TestDriver::CanvasPicture(*w.LogisticCanvas)));
  return out;
}

class LogisticPlotLargeTest : public LogisticPlotTest {
 protected:
  LogisticPlot& OpenLarge() {
    data = LargeResponses();
    window = &OpenWindow<LogisticPlot>("VisualiseLogisticPlot", data.get());
    return *window;
  }
  void TearDown() override {
    LogisticPlotTest::TearDown();
    LogisticPlot::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  }
  void ExpectTheDirectFits() {
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    AnalysisTest::ExpectBesideAsDirect(*window, [this] { window->UpdateWindow(); }, [this] { return Shown(*window); });
  }
};

TEST_F(LogisticPlotLargeTest, LargeFitsAreWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesThem) {
  HeldWork held;
  LogisticPlot& w = OpenLarge();
  AnalysisTest::ExpectTheCopyAtTheNextTurn(w, held);
  // At work: no curve of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_FALSE(w.LastResult().Drawable);
  EXPECT_EQ(Alpha(), "");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ShowMenu", "b"));
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(w, held);
  TestDriver::Settle();
  EXPECT_EQ(Alpha().rfind("Ln(odds) = ", 0), 0u);
  EXPECT_TRUE(HasLabel("Probability of b"));
  ExpectTheDirectFits();
}

// Uncoloured, coloured by level (one group without a fit) inside a slice,
// and coloured by a number, with bands.
TEST_F(LogisticPlotLargeTest, TheFitsBesideAreTheOnesWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  LogisticPlot& w = OpenLarge();
  TestDriver::PressButton(w, "CIBox");
  AnalysisTest::TickSlice slice("s", {"in"});
  const std::pair<const char*, bool> cases[] = {{"", false}, {"g", true}, {"x", false}};
  for (const auto& [colour, sliced] : cases) {
    SCOPED_TRACE(String(colour) + (sliced ? " sliced" : ""));
    if (sliced) data->AddSlice(&slice);
    data->UpdateSliced();
    data->SetColourVariable(*colour ? data->VariableID(colour) : 0);
    ExpectTheDirectFits();
    if (*colour == 'g') {
      EXPECT_EQ(w.LastResult().Lines.size(), 2u);
    }
    data->SlicesOff();
  }
}

TEST_F(LogisticPlotLargeTest, CopyDuringLargeFitsTakesThePlotOfTheChoicesShown) {
  HeldWork held;
  LogisticPlot& w = OpenLarge();
  ASSERT_TRUE(w.Computing());
  held.released = true;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  EXPECT_TRUE(w.LastResult().Drawable);
  const std::optional<Platform::RasterImage> copied = Platform::ClipboardImage();
  ASSERT_TRUE(copied);
  // The curve and the axes, not an empty plot.
  const Platform::Rgb black{0, 0, 0};
  EXPECT_GT(copied->CountPixels(black), 500);
  // The same as a copy made once the fits are in.
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const std::optional<Platform::RasterImage> after = Platform::ClipboardImage();
  ASSERT_TRUE(after);
  EXPECT_EQ(PictureDigest(*copied), PictureDigest(*after));
}

// The copy is made a part at each turn of the event loop: no fit starts
// before it is whole, and a predictor value edited meanwhile is in the fit.
TEST_F(LogisticPlotLargeTest, TheVariablesAreCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  HeldWork held;
  held.released = true;
  // One observation of the predictor at each turn.
  LogisticPlot::CellsCopiedAtOnce = 1;
  LogisticPlot& w = OpenLarge();
  // Observation 1's predictor, copied by now.
  AnalysisTest::EditWhileCopying(w, held, [&] { ASSERT_TRUE(data->EditCell(0, 1, "500")); });
  const std::vector<String> beside = Shown(w);
  EXPECT_EQ(beside, AnalysisTest::Directly([&] {
              w.UpdateWindow();
              return Shown(w);
            }));
}

TEST_F(LogisticPlotLargeTest, ClosingTheWindowStopsTheWorkOfItsFits) {
  HeldWork held;
  OpenLarge();
  TestDriver::Settle();
  ASSERT_TRUE(held.Started());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

}  // namespace logisticplot_test
