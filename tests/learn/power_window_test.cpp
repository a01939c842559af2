// The Power window: the curve and the mark's labels for sliders set as a
// user sets them, against R's power of the one-sided one-sample t test,
// and where the labels go near the plot's edges.

#include "learn/powerwindow.h"

#include <gtest/gtest.h>

#include "demo_support.h"
#include "numerics/distributions.h"
#include "platform/numtext.h"
#include "learn_support.h"
#include "platform/text.h"

namespace power_window_test {

using LearnSupport::LabelsOf;
using LearnSupport::SegmentsOf;

const Platform::Rgb kGrey(102, 102, 102);

class PowerTest : public LearnTest {
 protected:
  PowerWindow& Open() { return TestDriver::OpenWindow<PowerWindow>("LearnPower"); }
  static void Paint(PowerWindow& w) { TestDriver::CanvasPicture(*w.PowerPlot); }
  // The grey labels of the mark: the effect's and the power's.
  static std::vector<const Platform::LabelShape*> MarkLabels(PowerWindow& w) {
    std::vector<const Platform::LabelShape*> grey;
    for (const auto* l : LabelsOf(*w.Plot().Vectors))
      if (l->FillColour == kGrey) grey.push_back(l);
    return grey;
  }
};

TEST_F(PowerTest, OpensOnTenAndFivePercentWithTheCurveFromAlphaAndNoMark) {
  PowerWindow& w = Open();
  EXPECT_EQ(w.Title(), "Power");
  Paint(w);
  EXPECT_EQ(w.nText->Text(), "n = 10");
  EXPECT_EQ(w.AlphaText->Text(), "α = 0.05");
  EXPECT_EQ(w.ShowX, -1);
  EXPECT_TRUE(MarkLabels(w).empty());
  bool power = false, phi = false;
  for (const auto* l : LabelsOf(*w.Plot().Vectors)) {
    power = power || l->Text == "Power";
    phi = phi || l->Text == "ϕ";
  }
  EXPECT_TRUE(power && phi);
  // The curve starts at power alpha: its lowest point is the first.
  const auto curve = SegmentsOf(*w.Plot().Vectors, Platform::Rgb(0, 0, 0));
  ASSERT_FALSE(curve.empty());
  bool startsAtAlpha = false;
  for (const auto* s : curve)
    startsAtAlpha = startsAtAlpha || (std::abs(s->X - w.Plot().XTransform(0)) < 1e-9 &&
                                      std::abs(s->Y - w.Plot().YTransform(0.05)) < 1e-6);
  EXPECT_TRUE(startsAtAlpha);
}

// The curve as the window opens (n = 10, alpha = .05) at effect sizes 0,
// 0.2, ..., 2: pt(qt(.95, 9), 9, ncp = phi * sqrt(10), lower.tail = FALSE).
TEST_F(PowerTest, TheCurveIsTheNoncentralTPower) {
  const double power[] = {0.05,
                          0.14481806784552675,
                          0.3174914438098589,
                          0.5428976996220638,
                          0.7544247592493482,
                          0.8975169943396827,
                          0.9674752485648208,
                          0.9922543624112923,
                          0.9986272353954789,
                          0.9998198352996931,
                          0.9999825409092655};
  PowerWindow& w = Open();
  Paint(w);
  const PlotClass& plot = w.Plot();
  const auto curve = SegmentsOf(*plot.Vectors, Platform::Rgb(0, 0, 0));
  for (int k = 0; k <= 10; ++k) {
    const double x = plot.XTransform(k / 5.0);
    bool found = false;
    for (const auto* s : curve) {
      if (std::abs(s->X2 - s->X - 0.02 * plot.Xscale()) > 1e-6) continue;  // an axis line or tick
      const bool start = std::abs(s->X - x) < 1e-9, end = std::abs(s->X2 - x) < 1e-9;
      if (!start && !end) continue;
      const double y = start ? s->Y : s->Y2;
      EXPECT_NEAR((static_cast<double>(plot.Bottom) - y) / plot.Yscale(), power[k], 1e-9) << k;
      found = true;
    }
    EXPECT_TRUE(found) << k;
  }
}

TEST_F(PowerTest, CopyPutsThePictureOrWithShiftItsTextForm) {
  PowerWindow& w = Open();
  Paint(w);
  ASSERT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  ASSERT_TRUE(TestDriver::MenuItemEnabled("FileSave"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_TRUE(Platform::ClipboardImage().has_value());
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Show[Graphics[{", 0), 0u);
  const auto keep = w.shared_from_this();
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  EXPECT_TRUE(keep->IsClosed());
}

struct PowerCase {
  Integer N;
  Integer Alpha;  // percent
  double Effect;
  const char* Label;
};

// power.t.test(n = n, delta = phi, sd = 1, sig.level = alpha,
// type = "one.sample", alternative = "one.sided")$power at two decimals
// (0.341933, 0.427290, ...).
TEST_F(PowerTest, TheMarksPowerIsTheOneSidedTTestsPower) {
  const PowerCase cases[] = {
      {2, 5, 2, "0.34"},    {10, 5, 0.5, "0.43"}, {50, 1, 2, "1.00"},    {50, 10, 0, "0.10"},
      {2, 1, 0, "0.01"},    {2, 10, 1, "0.35"},   {25, 5, 0.5, "0.78"},  {50, 1, 0.3, "0.40"},
      {5, 10, 1.5, "0.95"}, {2, 1, 2, "0.07"},    {50, 10, 0.1, "0.28"}, {10, 5, 2, "1.00"},
  };
  PowerWindow& w = Open();
  for (const PowerCase& c : cases) {
    TestDriver::DragSlider(w, "nSlider", c.N);
    TestDriver::DragSlider(w, "AlphaSlider", c.Alpha);
    w.MarkEffect(c.Effect);
    Paint(w);
    const auto labels = MarkLabels(w);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Text, Platform::FormatNumber(c.Effect, "0.00"));
    EXPECT_EQ(labels[1]->Text, c.Label) << c.N << " " << c.Alpha << " " << c.Effect;
    EXPECT_EQ(w.nText->Text(), "n = " + std::to_string(c.N));
  }
  EXPECT_EQ(w.AlphaText->Text(), "α = 0.05");
  TestDriver::DragSlider(w, "AlphaSlider", 10);
  Paint(w);
  EXPECT_EQ(w.AlphaText->Text(), "α = 0.10");
}

TEST_F(PowerTest, AClickInsideMarksTheEffectAndOneOutsideRemovesIt) {
  PowerWindow& w = Open();
  Paint(w);
  const PlotClass& plot = w.Plot();
  TestDriver::ClickCanvas(*w.PowerPlot, static_cast<double>(plot.Left), 100);
  EXPECT_EQ(w.ShowX, 0);
  TestDriver::ClickCanvas(*w.PowerPlot, static_cast<double>(plot.Right), 100);
  EXPECT_EQ(w.ShowX, 2);
  TestDriver::ClickCanvas(*w.PowerPlot, static_cast<double>(plot.Left + plot.Width() / 2), 100);
  EXPECT_NEAR(w.ShowX, 1, 2.0 / static_cast<double>(plot.Width()));
  TestDriver::ClickCanvas(*w.PowerPlot, static_cast<double>(plot.Left - 3), 100);
  EXPECT_EQ(w.ShowX, -1);
  Paint(w);
  EXPECT_TRUE(MarkLabels(w).empty());
}

// The effect label goes right of its guide unless it would pass the plot's
// right edge; the power label stands above its guide unless it would pass
// the top edge. Label shapes are placed by the middle of their baseline.
TEST_F(PowerTest, LabelsKeepInsideThePlot) {
  PowerWindow& w = Open();
  TestDriver::DragSlider(w, "nSlider", 50);
  TestDriver::DragSlider(w, "AlphaSlider", 10);
  const PlotClass& plot = w.Plot();

  w.MarkEffect(0.2);  // power 0.52 at n = 50, alpha .10: room on both sides
  Paint(w);
  auto labels = MarkLabels(w);
  ASSERT_EQ(labels.size(), 2u);
  double px = plot.XTransform(0.2), width = plot.StringWidth(labels[0]->Text);
  EXPECT_NEAR(labels[0]->X - width / 2, px + 2, 1e-6);
  EXPECT_NEAR(labels[0]->Y, plot.YTransform(0), 1e-6);
  const double py = plot.YTransform(Numerics::PowerOneSample(50, 0.10, 0.2));
  EXPECT_NEAR(labels[1]->Y, py - 2, 1e-6);
  EXPECT_NEAR(labels[1]->X - plot.StringWidth(labels[1]->Text) / 2, plot.XTransform(0), 1e-6);

  w.MarkEffect(2);  // at the right edge, power 1: the label left of the guide, the power below
  Paint(w);
  labels = MarkLabels(w);
  ASSERT_EQ(labels.size(), 2u);
  px = plot.XTransform(2);
  width = plot.StringWidth(labels[0]->Text);
  EXPECT_NEAR(labels[0]->X + width / 2, px - 2, 1e-6);
  EXPECT_EQ(labels[1]->Text, "1.00");
  EXPECT_NEAR(labels[1]->Y, plot.YTransform(1) + 2 + plot.TextHeight() - plot.TextAscent() / 4, 1e-6);
  // The guides: up from power 0 at the effect, across from the power axis.
  const auto guides = SegmentsOf(*plot.Vectors, kGrey);
  ASSERT_EQ(guides.size(), 2u);
}

}  // namespace
