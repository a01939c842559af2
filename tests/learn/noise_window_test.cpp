// The Noise window as a user drives it: notes, colour, method and dice
// chosen, Generate pressed, the melody read back from the new data window.

#include "learn/noisewindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "learn/noise.h"
#include "learn_support.h"
#include "support/textshapes.h"

namespace noise_window_test {

using LearnSupport::Column;
using LearnSupport::Numbers;

// Drives the Noise window by its controls and judges it only by the data window that Generate
// brings to the front, column 0 holding the note number, 1 the pitch and 2 the duration. LearnTest
// seeds the uniform stream before each test, so the random melodies, and the statistics drawn from
// them, repeat from run to run.
class NoiseTest : public LearnTest {
 protected:
  NoiseWindow& Open() { return TestDriver::OpenWindow<NoiseWindow>("LearnNoise"); }
  // Returns the data window in front after the press, so the result of an earlier call has to be
  // kept by the caller if it is still needed.
  DataWindow& Generate(NoiseWindow& w) {
    TestDriver::PressButton(w, "GenerateButton");
    EXPECT_NE(App().FrontDataWindow, nullptr);
    return *App().FrontDataWindow;
  }
};

TEST_F(NoiseTest, DefaultsGiveThirtyTwoWhiteNotesOfUniformValues) {
  NoiseWindow& w = Open();
  EXPECT_EQ(w.MethodMenu->RowCount(), 2);
  EXPECT_EQ(w.MethodMenu->Text(), "Uniform");
  EXPECT_TRUE(w.DiceCheck->Enabled());
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.Title, "White Noise");
  ASSERT_EQ(made.DataBox().ColumnCount(), 3);
  EXPECT_EQ(made.DataBox().Heading(0), "Note");
  EXPECT_EQ(made.DataBox().Heading(1), "Pitch");
  EXPECT_EQ(made.DataBox().Heading(2), "Duration");
  EXPECT_EQ(made.DataBox().ColumnWidths(), "80,80,80");
  EXPECT_EQ(made.OriginalVariables, 3);
  const std::vector<String> notes = Column(made, 0);
  ASSERT_EQ(notes.size(), 32u);
  EXPECT_EQ(notes.front(), "1");
  EXPECT_EQ(notes.back(), "32");
  for (Integer c : {1, 2})
    for (const String& v : Column(made, c)) ASSERT_TRUE(TextShapes::IsZeroOrFraction(v, 4)) << v;
  EXPECT_NE(Column(made, 1), Column(made, 2));  // two independent runs
}

TEST_F(NoiseTest, UniformWithDiceIsWrittenInWholeNumbers) {
  NoiseWindow& w = Open();
  TestDriver::PressButton(w, "DiceCheck");
  // Generate runs once in each pass, so the pitches come from one melody and the durations from
  // the next.
  for (Integer c : {1, 2})
    for (const String& v : Column(Generate(w), c)) ASSERT_TRUE(v == "0" || v == "1") << v;
}

// The steps of the discrete brown walk: -2, -1, 0, 1, 2 with 0 twice as
// likely; chisq.test(table(factor(diff(x), levels = -2:2)), p = c(1, 1, 2, 1, 1)/6)
// keeps it: Pearson's statistic below qchisq(.999, 4) = 18.4668.
TEST_F(NoiseTest, BrownDiscreteStepsFollowTheDice) {
  NoiseWindow& w = Open();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "1024"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColourMenu", "Brown"));
  EXPECT_EQ(w.MethodMenu->Text(), "Discrete");
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.Title, "Brown Noise");
  // One slot for each step from -2 to 2, found as step + 2: a step of -2 goes to slot 0 and a step
  // of 0 to slot 2. Both columns are pooled, 2 * 1023 = 2046 steps, so 341 are expected in each
  // outer slot and 682 in the middle one.
  std::vector<double> counts(5);
  for (Integer c : {1, 2}) {
    const std::vector<String> cells = Column(made, c);
    ASSERT_EQ(cells.size(), 1024u);
    const std::vector<double> x = Numbers(cells);
    // 1024 notes are 2 to the 10th, hence ten rows with one die each.
    EXPECT_GE(x[0], 10);  // the total of 10 dice
    EXPECT_LE(x[0], 60);
    for (std::size_t i = 1; i < x.size(); ++i) {
      ASSERT_EQ(Platform::NumberText(x[i]), cells[i]);
      const double step = x[i] - x[i - 1];
      // Has to stand before the count below, since a step outside this range would index past the
      // five slots.
      ASSERT_TRUE(step >= -2 && step <= 2) << step;
      counts[static_cast<std::size_t>(step + 2)] += 1;
    }
  }
  EXPECT_LT(LearnSupport::ChiSquare(counts, {1 / 6.0, 1 / 6.0, 2 / 6.0, 1 / 6.0, 1 / 6.0}), 18.4668);
}

TEST_F(NoiseTest, BrownContinuousStartsAtTheNumberOfRows) {
  NoiseWindow& w = Open();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColourMenu", "Brown"));
  // The method is picked after the colour because picking a colour puts the method back to its
  // first choice.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "MethodMenu", "Continuous"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "1024"));
  DataWindow& made = Generate(w);
  EXPECT_EQ(made.DataBox().Cell(0, 1), "10.00");
  EXPECT_EQ(made.DataBox().Cell(0, 2), "10.00");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "8"));
  // 8 is 2 to the 3rd, so the walk starts at 3, again written with four figures.
  EXPECT_EQ(Generate(w).DataBox().Cell(0, 1), "3.000");
}

// Pink noise of R rows lies between 0 and R, or R + 1 with the extra white
// draw; with dice every cell is a whole total of dice.
TEST_F(NoiseTest, PinkTotalsStayWithinTheirRows) {
  NoiseWindow& w = Open();
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColourMenu", "Pink"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "SampleMenu", "64"));  // 6 rows
  const std::pair<const char*, double> limits[] = {{"Voss", 6}, {"Voss-McCartney", 6}, {"Voss-McCartney White", 7}};
  for (const auto& [method, high] : limits) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "MethodMenu", method));
    for (double v : Numbers(Column(Generate(w), 1))) ASSERT_TRUE(v >= 0 && v <= high) << method << " " << v;
  }
  // The method is still Voss-McCartney White from the last pass of the loop, so a cell totals
  // seven dice: 7 at the least and 42 at the most.
  TestDriver::PressButton(w, "DiceCheck");
  for (const String& v : Column(Generate(w), 2)) {
    const double x = Platform::TextToNumber(v);
    ASSERT_EQ(Platform::NumberText(x), v);
    ASSERT_TRUE(x >= 7 && x <= 42) << v;  // 6 dice and one more
  }
}

TEST_F(NoiseTest, BrownTakesAwayTheDiceAndEveryColourResetsTheMethod) {
  NoiseWindow& w = Open();
  TestDriver::PressButton(w, "DiceCheck");
  // Sum is not the first method of White, so the reset by the next colour can be seen.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "MethodMenu", "Sum"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColourMenu", "Pink"));
  EXPECT_EQ(w.MethodMenu->Text(), "Voss");
  EXPECT_EQ(w.MethodMenu->RowCount(), 3);
  EXPECT_TRUE(w.DiceCheck->Value());  // kept between White and Pink
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColourMenu", "Brown"));
  EXPECT_FALSE(w.DiceCheck->Value());
  EXPECT_FALSE(w.DiceCheck->Enabled());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "ColourMenu", "White"));
  EXPECT_TRUE(w.DiceCheck->Enabled());
  // Brown cleared the tick, and going back to White enables the box without restoring it.
  EXPECT_FALSE(w.DiceCheck->Value());
}

TEST(NoiseRows, LeadingZerosIsThePositionOfTheLowestSetBit) {
  // Positions count from 1 at the lowest bit: 12 is 1100 in binary, its lowest set bit is the
  // third, so the answer is 3.
  const std::pair<Integer, Integer> cases[] = {{1, 1}, {2, 2}, {6, 2}, {10, 2}, {4, 3},
                                               {12, 3}, {8, 4}, {512, 10}, {1023, 1}};
  for (const auto& [a, position] : cases) EXPECT_EQ(Learn::LeadingZeros(a), position) << a;
}

// Steps 2 to 8 of eight notes (three rows).
TEST(NoiseRows, VossDrawsAgainTheRowsWhoseCounterBitChanges) {
  // The counter is one behind the step. Step 5 takes it from 3 to 4, binary 011 to 100, which
  // changes all three bits and so draws rows 1, 2 and 3; step 4 takes it from 2 to 3 and changes
  // only the lowest.
  const std::vector<std::vector<Integer>> rows = {{1}, {1, 2}, {1}, {1, 2, 3}, {1}, {1, 2}, {1}};
  for (Integer step = 2; step <= 8; ++step)
    EXPECT_EQ(Learn::VossRowsDrawn(step, 3), rows[static_cast<std::size_t>(step - 2)]) << step;
}

}  // namespace
