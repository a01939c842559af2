// The Continuous Distributions window: the probability-statistic conversion
// in both directions on every tab, the field protocol as the user drives it,
// and the density plots' columns, areas and curve rows. Reference values are
// R's q/p/d functions (distribution_reference.py recomputes them).

#include "learn/distributionwindow.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

#include "app/parvex.h"
#include "platform/numtext.h"
#include "platform/textroom.h"
#include "platform/vectorpicture.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"

namespace distributionwindow_test {

using Settings = ProbabilityWindow::ProbabilitySettings;
using TestDriver::Control;

Settings Tab(const char* tab, Integer a = 0, Integer b = 0) {
  Settings s;
  s.Tab = ContinuousCharts::DensityFromText(tab);
  if (String(tab) == "t" && a) s.Df = a;
  if (String(tab) == "Chi-Square" && a) s.ChiDf = a;
  if (String(tab) == "F" && a) {
    s.NumDf = a;
    s.DenDf = b;
  }
  return s;
}

Settings Normal(const char* direction) {
  Settings s;
  s.Direction = ContinuousCharts::TailFromText(direction);
  return s;
}

struct TextCase {
  Settings settings;
  const char* input;
  const char* shown;
};

TEST(ProbabilityToStatistic, MatchesTheUpperQuantilesAtTheDecimalsShown) {
  const TextCase cases[] = {
      {Normal("Right"), "0.05", "+1.645"},       // qnorm(0.05, lower.tail = FALSE)
      {Normal("Left"), "0.05", "-1.645"},        // qnorm(0.05)
      {Normal("Interval"), "0.95", "+1.960"},    // qnorm(0.975)
      {Normal("Interval"), "0.5", "+0.674"},     // qnorm(0.75)
      {Normal("Right"), "0.5", "0.000"},
      {Normal("Left"), "0.5", "0.000"},
      {Normal("Right"), "1e-12", "+7.034"},      // qnorm(1e-12, lower.tail = FALSE)
      {Normal("Right"), "1e-20", "+9.262"},      // qnorm(1e-20, lower.tail = FALSE)
      {Normal("Right"), "1e-300", "+37.047"},    // qnorm(1e-300, lower.tail = FALSE)
      {Normal("Left"), "1e-300", "-37.047"},
      {Normal("Right"), "1", "-Inf"},
      {Normal("Left"), "1", "Inf"},
      {Normal("Interval"), "1", "Inf"},
      {Normal("Right"), " 0.05 ", "+1.645"},     // blanks around the number
      {Tab("t"), "0.05", "+1.812"},              // qt(0.05, 10, lower.tail = FALSE)
      {Tab("t"), "0.95", "-1.812"},
      {Tab("t"), "0.5", "0.000"},
      {Tab("t"), "1", "-Inf"},
      {Tab("t", 25), "0.01", "+2.485"},          // qt(0.01, 25, lower.tail = FALSE) = 2.485107
      {Tab("Chi-Square"), "0.05", "+5.99"},      // qchisq(0.05, 2, lower.tail = FALSE)
      {Tab("Chi-Square", 15), "0.01", "+30.58"}, // qchisq(0.01, 15, lower.tail = FALSE) = 30.57791
      {Tab("Chi-Square"), "1", "0.00"},
      {Tab("Chi-Square"), "1e-300", "+1381.55"},   // qchisq(1e-300, 2, lower.tail = FALSE) = -2 log(1e-300)
      {Tab("F"), "0.05", "+19.00"},              // qf(0.05, 2, 2, lower.tail = FALSE)
      {Tab("F", 5, 30), "0.01", "+3.70"},        // qf(0.01, 5, 30, lower.tail = FALSE) = 3.699019
      {Tab("F"), "1", "0.00"},
  };
  for (const auto& c : cases) {
    const auto a = ContinuousCharts::StatisticFor(c.input, c.settings);
    EXPECT_EQ(a.Text, c.shown) << ContinuousCharts::DensityText(c.settings.Tab) << " "
                               << ContinuousCharts::TailText(c.settings.Direction) << " p = " << c.input;
    EXPECT_TRUE(a.Repaint);
  }
}

TEST(ProbabilityToStatistic, ProbabilitiesOutsideTheRangeEmptyTheStatisticAndSaySo) {
  const String range = "The probability must be above 0 and at most 1.";
  const std::pair<const char*, String> cases[] = {{"", ""},
                                                  {"abc", "Probability: \"abc\" is not a number."},
                                                  {"0.05abc", "Probability: \"0.05abc\" is not a number."},
                                                  {"1e999", "Probability: \"1e999\" is too large a number."},
                                                  {"0", range},
                                                  {"-0.2", range},
                                                  {"1.5", range},
                                                  {"1.0000001", range}};
  for (const auto& [p, message] : cases) {
    for (const Settings& s : {Normal("Right"), Tab("t"), Tab("Chi-Square"), Tab("F")}) {
      const auto a = ContinuousCharts::StatisticFor(p, s);
      EXPECT_EQ(a.Text, "") << p;
      EXPECT_FALSE(a.Repaint) << p;
      EXPECT_EQ(a.Message, message) << p;
    }
  }
}

// Room for every figure of a statistic, however far out: a field wider
// than any window.
constexpr double kRoomForAll = 1e6;

// Tiny probabilities on the t tab answer at once and keep their size:
// qt(1e-300, 1, lower.tail = FALSE) = 1 / (pi 1e-300).
TEST(ProbabilityToStatistic, TinyProbabilitiesOnTheTTabGiveTheFarQuantile) {
  const auto a = ContinuousCharts::StatisticFor("1e-300", Tab("t", 1), kRoomForAll);
  const double t = ContinuousCharts::StatisticValue(a.Text);
  EXPECT_NEAR(t / 3.183098861837907e299, 1.0, 1e-9) << a.Text;
}

// Closed forms for two degrees of freedom: qt(p, 2, lower.tail = FALSE) =
// (1 - 2p) / sqrt(2 p (1 - p)) and qf(p, 2, 2, lower.tail = FALSE) = (1 - p) / p.
TEST(ProbabilityToStatistic, TinyProbabilitiesOnEveryTab) {
  const std::pair<Settings, double> cases[] = {
      {Tab("t", 2), 7.0710678118654752e149},
      {Tab("F", 2, 2), 1e300},
  };
  for (const auto& [settings, value] : cases) {
    const auto a = ContinuousCharts::StatisticFor("1e-300", settings, kRoomForAll);
    EXPECT_NEAR(ContinuousCharts::StatisticValue(a.Text) / value, 1.0, 1e-9)
        << ContinuousCharts::DensityText(settings.Tab) << " " << a.Text;
  }
}

TEST(StatisticToProbability, MatchesTheUpperTailsAtFourDecimals) {
  const TextCase cases[] = {
      {Normal("Right"), "1.96", "0.0250"},     // pnorm(1.96, lower.tail = FALSE)
      {Normal("Left"), "1.96", "0.9750"},
      {Normal("Interval"), "1.96", "0.9500"},
      {Normal("Right"), "0", "0.5000"},
      {Normal("Left"), "0", "0.5000"},
      {Normal("Interval"), "0", "0.0000"},
      {Normal("Right"), "15.5", "0.0000"},
      {Normal("Left"), "15.5", "1.0000"},
      {Normal("Interval"), "-1.96", "0.0000"},  // the empty interval
      {Normal("Right"), "1e400", "0.0000"},
      {Normal("Left"), "-Inf", "0.0000"},
      {Tab("t"), "0", "0.5000"},
      {Tab("t"), "2.228", "0.0250"},           // pt(2.228, 10, lower.tail = FALSE) = 0.025006
      {Tab("t"), "-2.228", "0.9750"},
      {Tab("t", 3), "1.5", "0.1153"},          // pt(1.5, 3, lower.tail = FALSE) = 0.115292
      {Tab("Chi-Square"), "5.991", "0.0500"},  // pchisq(5.991, 2, lower.tail = FALSE) = 0.050012
      {Tab("Chi-Square", 7), "10", "0.1886"},  // pchisq(10, 7, lower.tail = FALSE) = 0.188573
      {Tab("Chi-Square"), "-1", "1.0000"},
      {Tab("Chi-Square"), "1e300", "0.0000"},
      {Tab("F"), "19", "0.0500"},              // pf(19, 2, 2, lower.tail = FALSE)
      {Tab("F", 4, 17), "3.1", "0.0436"},      // pf(3.1, 4, 17, lower.tail = FALSE) = 0.043572
      {Tab("F"), "0", "1.0000"},
      {Tab("F"), "-3", "1.0000"},
  };
  for (const auto& c : cases) {
    const auto a = ContinuousCharts::ProbabilityFor(c.input, c.settings);
    EXPECT_EQ(a.Text, c.shown) << ContinuousCharts::DensityText(c.settings.Tab) << " "
                               << ContinuousCharts::TailText(c.settings.Direction) << " s = " << c.input;
    EXPECT_TRUE(a.Repaint);
  }
  const auto empty = ContinuousCharts::ProbabilityFor("", Normal("Right"));
  EXPECT_EQ(empty.Text, "");
  EXPECT_FALSE(empty.Repaint);
  EXPECT_EQ(empty.Message, "");
  // A text that is not a number in full answers nothing and says so.
  for (const char* s : {"abc", "1.9x", "-", "1,9,6"}) {
    const auto a = ContinuousCharts::ProbabilityFor(s, Tab("F"));
    EXPECT_EQ(a.Text, "") << s;
    EXPECT_TRUE(a.Repaint) << s;  // without the shade of a number
    EXPECT_EQ(a.Message, "Statistic: \"" + String(s) + "\" is not a number.");
  }
}

// ---- Plots at the default canvas size (600 by 341) and at sizes where the
// columns fall on round values of the statistic.

struct AreaCase {
  Settings settings;
  const char* statistic;
  Integer first;  // first column of the area, 0 for no area
  Integer last;
};

TEST(DensityPlots, AreasRunBetweenTheColumnsOfTheStatistic) {
  const AreaCase cases[] = {
      {Normal("Right"), "1.645", 449, 590},
      {Normal("Right"), "3.5", 0, 0},
      {Normal("Right"), "-3.5", 10, 590},
      {Normal("Right"), "-1e300", 10, 590},
      {Normal("Right"), "1e400", 0, 0},
      {Normal("Right"), "-Inf", 10, 590},
      {Normal("Left"), "-3.5", 0, 0},
      {Normal("Left"), "3.5", 10, 590},
      {Normal("Left"), "1e300", 10, 590},
      {Normal("Interval"), "-1", 0, 0},
      {Normal("Interval"), "0", 300, 300},
      {Normal("Interval"), "3.2", 10, 590},
      {Normal("Interval"), "Inf", 10, 590},
      {Tab("t"), "3.5", 0, 0},
      {Tab("t"), "-3.5", 10, 590},
      {Tab("Chi-Square"), "5.991", 125, 590},
      {Tab("Chi-Square"), "31", 0, 0},
      {Tab("Chi-Square"), "0", 10, 590},
      {Tab("Chi-Square"), "-5", 10, 590},
      {Tab("Chi-Square"), "-1e400", 10, 590},
      {Tab("Chi-Square", 1), "0", 11, 590},
      {Tab("F"), "0", 11, 590},
      {Tab("F"), "-2", 11, 590},
      {Tab("F"), "11", 0, 0},
      {Tab("F"), "1e300", 0, 0},
  };
  const FixedPlotTarget canvas(600, 341);
  for (const auto& c : cases) {
    const auto d = ContinuousCharts::Compute(canvas, c.settings, c.statistic);
    const String what = ContinuousCharts::DensityText(c.settings.Tab) + " " +
                        ContinuousCharts::TailText(c.settings.Direction) + " " + c.statistic;
    if (c.first == 0) {
      EXPECT_TRUE(d.Area.empty()) << what;
      continue;
    }
    // The point list's upper index is 2 (last - first) + 6: the two feet and
    // one point per column.
    ASSERT_EQ(static_cast<Integer>(d.Area.size()) - 1, 2 * (c.last - c.first) + 6) << what;
    EXPECT_EQ(d.Area[1], c.first) << what;
    EXPECT_EQ(d.Area[2], 316) << what;
    EXPECT_EQ(d.Area[d.Area.size() - 2], c.last) << what;
    for (double v : d.Area) EXPECT_TRUE(std::isfinite(v)) << what;
  }
}

TEST(DensityPlots, NoAreaForAnEmptyStatistic) {
  const FixedPlotTarget canvas(600, 341);
  for (const Settings& s : {Normal("Right"), Tab("t"), Tab("Chi-Square"), Tab("F")}) {
    const auto d = ContinuousCharts::Compute(canvas, s, "");
    EXPECT_TRUE(d.Area.empty());
    ASSERT_TRUE(d.Plot);
    for (std::size_t i = 0; i < d.Plot->Vectors->ShapeCount(); ++i)
      EXPECT_NE(d.Plot->Vectors->ShapeAt(i).Kind(), Platform::ShapeKind::Path);
  }
}

// The row of the curve at a column: the end of the one-pixel segment that
// reaches it.
std::optional<double> CurveRow(const PlotClass& plot, double column) {
  for (std::size_t i = 0; i < plot.Vectors->ShapeCount(); ++i) {
    const auto* s = plot.Vectors->ShapeAt(i).As<Platform::SegmentShape>();
    if (s && s->X2 == column && s->X == column - 1) return s->Y2;
  }
  return std::nullopt;
}

std::vector<double> LabelColumns(const PlotClass& plot, std::vector<String>* texts = nullptr) {
  std::vector<double> columns;
  for (std::size_t i = 0; i < plot.Vectors->ShapeCount(); ++i)
    if (const auto* s = plot.Vectors->ShapeAt(i).As<Platform::LabelShape>()) {
      columns.push_back(s->X);
      if (texts) texts->push_back(s->Text);
    }
  return columns;
}

TEST(DensityPlots, TicksFallOnTheirColumns) {
  const FixedPlotTarget canvas(600, 341);
  std::vector<String> texts;
  auto normal = ContinuousCharts::Compute(canvas, Normal("Right"), "");
  EXPECT_EQ(LabelColumns(*normal.Plot, &texts), (std::vector<double>{28, 118, 209, 300, 390, 481, 571}));
  EXPECT_EQ(texts, (std::vector<String>{"-3", "-2", "-1", "0", "+1", "+2", "+3"}));
  auto chi = ContinuousCharts::Compute(canvas, Tab("Chi-Square"), "");
  EXPECT_EQ(LabelColumns(*chi.Plot),
            (std::vector<double>{10, 48, 87, 126, 164, 203, 242, 280, 319, 358, 396, 435, 474, 512, 551, 590}));
  auto f = ContinuousCharts::Compute(canvas, Tab("F"), "");
  EXPECT_EQ(LabelColumns(*f.Plot), (std::vector<double>{10, 68, 126, 184, 242, 300, 358, 416, 474, 532, 590}));
}

TEST(DensityPlots, CurvesFollowTheScaledDensities) {
  // Default size: Bottom 316, Height 306. t peaks at 0 (column 300):
  // trunc(316 - 306 sqrt(2 pi) dt(0, nu)).
  const FixedPlotTarget canvas(600, 341);
  const std::pair<Integer, double> peaks[] = {{1, 71}, {10, 17}, {100, 10}};
  for (const auto& [nu, row] : peaks) {
    auto d = ContinuousCharts::Compute(canvas, Tab("t", nu), "");
    EXPECT_EQ(CurveRow(*d.Plot, 300), row) << "df " << nu;
  }
  // 620 wide: 20 pixels per unit of chi-square and 60 of F.
  const FixedPlotTarget wide(620, 341);
  auto chi3 = ContinuousCharts::Compute(wide, Tab("Chi-Square", 3), "");
  EXPECT_NEAR(*CurveRow(*chi3.Plot, 110), 316 - 306 * 0.0732249128096 / 0.2, 1e-9);  // dchisq(5, 3)
  // The curve is the one of the slider's degrees of freedom.
  auto chi2 = ContinuousCharts::Compute(wide, Tab("Chi-Square", 2), "");
  EXPECT_NEAR(*CurveRow(*chi2.Plot, 50), 316 - 306 * 0.183939720586 / 0.2, 1e-9);   // dchisq(2, 2)
  auto f417 = ContinuousCharts::Compute(wide, Tab("F", 4, 17), "");
  EXPECT_NEAR(*CurveRow(*f417.Plot, 70), 316 - 306 * 0.486156112622, 1e-9);          // df(1, 4, 17)
  auto f22 = ContinuousCharts::Compute(wide, Tab("F"), "");
  EXPECT_NEAR(*CurveRow(*f22.Plot, 610), 316 - 306 * 0.00826446280992, 1e-9);        // df(10, 2, 2)
  // 660 wide: 100 pixels per unit of the normal and t, centre column 330.
  const FixedPlotTarget t(660, 341);
  auto normal = ContinuousCharts::Compute(t, Normal("Right"), "");
  EXPECT_EQ(*CurveRow(*normal.Plot, 430), std::trunc(316 - 306 * std::sqrt(2 * M_PI) * 0.24197072451914337));  // dnorm(1)
  auto t4 = ContinuousCharts::Compute(t, Tab("t", 4), "");
  EXPECT_EQ(*CurveRow(*t4.Plot, 380), std::trunc(316 - 306 * std::sqrt(2 * M_PI) * 0.32226186856));  // dt(0.5, 4)
}

// The one-pixel segments of the curve (ticks are upright, the axis longer),
// in drawing order; a segment cut at the top of the plot starts part way.
std::vector<const Platform::SegmentShape*> CurveSegments(const PlotClass& plot) {
  std::vector<const Platform::SegmentShape*> out;
  for (std::size_t i = 0; i < plot.Vectors->ShapeCount(); ++i) {
    const auto* s = plot.Vectors->ShapeAt(i).As<Platform::SegmentShape>();
    if (s && s->X2 - s->X > 0 && s->X2 - s->X <= 1) out.push_back(s);
  }
  return out;
}

TEST(DensityPlots, CurvesStartWhereTheDensityHasAValue) {
  const FixedPlotTarget canvas(600, 341);
  // One degree of freedom: no segment from column Left; the density, far
  // above the plot there, comes into it through its top.
  auto chi1 = ContinuousCharts::Compute(canvas, Tab("Chi-Square", 1), "");
  EXPECT_FALSE(CurveRow(*chi1.Plot, 11));
  auto f1 = ContinuousCharts::Compute(canvas, Tab("F", 1, 2), "");
  EXPECT_FALSE(CurveRow(*f1.Plot, 11));
  for (const PlotClass* plot : {chi1.Plot.get(), f1.Plot.get()}) {
    const auto curve = CurveSegments(*plot);
    ASSERT_FALSE(curve.empty());
    EXPECT_GT(curve.front()->X, 11);
    EXPECT_EQ(curve.front()->Y, 10);
  }
  // Two degrees of freedom: the chi-square curve falls from the density 0.5
  // at 0, two and a half plot heights up, so it starts at the plot's top;
  // the F curve starts at its density 1 at 0, the top, not on the axis.
  auto chi2 = ContinuousCharts::Compute(canvas, Tab("Chi-Square", 2), "");
  const auto chi2Curve = CurveSegments(*chi2.Plot);
  ASSERT_FALSE(chi2Curve.empty());
  EXPECT_EQ(chi2Curve.front()->Y, 10);
  auto f2 = ContinuousCharts::Compute(canvas, Tab("F"), "");
  EXPECT_LT(*CurveRow(*f2.Plot, 11), 25);
  const auto f2Curve = CurveSegments(*f2.Plot);
  ASSERT_FALSE(f2Curve.empty());
  EXPECT_EQ(f2Curve.front()->X, 10);
  EXPECT_EQ(f2Curve.front()->Y, 10);
}

// Every curve and every area stays inside the plot rectangle (columns 10 to
// 590, rows 10 to 316), also where the density is higher than the plot or
// has no value at 0.
TEST(DensityPlots, CurvesAndAreasStayInsideThePlot) {
  const Settings cases[] = {Normal("Right"),  Tab("t", 1),       Tab("Chi-Square", 1), Tab("Chi-Square", 2),
                            Tab("Chi-Square", 3), Tab("Chi-Square", 20), Tab("F", 1, 2),  Tab("F", 2, 2),
                            Tab("F", 20, 50), Tab("F", 1, 50),   Tab("F", 3, 2)};
  const FixedPlotTarget canvas(600, 341);
  for (const Settings& s : cases) {
    const String what = ContinuousCharts::DensityText(s.Tab) + " " + std::to_string(s.ChiDf) + " " +
                        std::to_string(s.NumDf) + "," + std::to_string(s.DenDf) + " t " + std::to_string(s.Df);
    const auto d = ContinuousCharts::Compute(canvas, s, "-1");
    const auto curve = CurveSegments(*d.Plot);
    EXPECT_GT(curve.size(), 500u) << what;
    for (const auto* c : curve) {
      for (double y : {c->Y, c->Y2}) {
        EXPECT_GE(y, 10) << what;
        EXPECT_LE(y, 316) << what;
      }
      EXPECT_GE(c->X, 10) << what;
      EXPECT_LE(c->X2, 590) << what;
    }
    ASSERT_FALSE(d.Area.empty()) << what;
    for (std::size_t i = 1; i + 1 < d.Area.size(); i += 2) {
      EXPECT_GE(d.Area[i], 10) << what;
      EXPECT_LE(d.Area[i], 590) << what;
      EXPECT_GE(d.Area[i + 1], 10) << what;
      EXPECT_LE(d.Area[i + 1], 316) << what;
    }
  }
}

// ---- The window, as the user drives it --------------------------------------

class ContinuousWindowTest : public GuiTest {
 protected:
  ProbabilityWindow& Open() {
    App();
    return TestDriver::OpenWindow<ProbabilityWindow>("LearnContinuousDistributions");
  }
  static String Text(ProbabilityWindow& w, const char* field) {
    return Control<Platform::EntryField>(w, field).Text();
  }
  // The field emptied with backspaces.
  static void Clear(ProbabilityWindow& w, const char* field) { TestDriver::TypeOver(w, field, ""); }
  static void PaintShown(ProbabilityWindow& w) {
    static const char* canvases[] = {"NormalCanvas", "tCanvas", "ChiCanvas", "FCanvas"};
    const Integer tab = Control<Platform::TabStrip>(w, "ProbabilityPanel").Value();
    TestDriver::CanvasPicture(Control<Platform::DrawArea>(w, canvases[tab]));
  }
};

TEST_F(ContinuousWindowTest, OpensEmptyOnTheNormalTab) {
  ProbabilityWindow& w = Open();
  EXPECT_EQ(w.Title(), "Continuous Distributions");
  EXPECT_EQ(Text(w, "PField"), "");
  EXPECT_EQ(Text(w, "StatField"), "");
  EXPECT_EQ(Control<Platform::TabStrip>(w, "ProbabilityPanel").ShownCaption(), "Normal");
  EXPECT_EQ(Control<Platform::ChoiceMenu>(w, "DirectionMenu").Text(), "Right");
  EXPECT_EQ(TestDriver::LabelText(w, "DFText"), "10");
  EXPECT_EQ(TestDriver::LabelText(w, "ChiDFText"), "2");
  EXPECT_EQ(TestDriver::LabelText(w, "NumDFText"), "2");
  EXPECT_EQ(TestDriver::LabelText(w, "DenDFText"), "2");
  PaintShown(w);
  ASSERT_TRUE(w.Plot);
  EXPECT_TRUE(w.LastArea.empty());
  // A second choice of the item opens a second window.
  ProbabilityWindow& other = Open();
  EXPECT_NE(&other, &w);
}

TEST_F(ContinuousWindowTest, TypingAProbabilityKeyByKey) {
  ProbabilityWindow& w = Open();
  auto& field = Control<Platform::EntryField>(w, "PField");
  const std::pair<const char*, const char*> steps[] = {{"0", ""}, {".", ""}, {"0", ""}, {"5", "+1.645"}};
  for (const auto& [key, shown] : steps) {
    TestDriver::TypeInto(w, "PField", key);
    EXPECT_EQ(Text(w, "StatField"), shown) << field.Text();
    EXPECT_FALSE(w.IgnoreChange);
    EXPECT_FALSE(w.StatChange);
  }
  PaintShown(w);
  ASSERT_FALSE(w.LastArea.empty());
  EXPECT_EQ(w.LastArea[1], 449);
}

TEST_F(ContinuousWindowTest, ChangesRecomputeTheStatisticFromATypedProbability) {
  ProbabilityWindow& w = Open();
  TestDriver::TypeInto(w, "PField", "0.05");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "DirectionMenu", "Left"));
  EXPECT_EQ(Text(w, "StatField"), "-1.645");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "t"));
  EXPECT_EQ(Text(w, "StatField"), "+1.812");
  Clear(w, "PField");
  EXPECT_EQ(Text(w, "StatField"), "");
  TestDriver::TypeInto(w, "PField", "0.01");
  TestDriver::DragOnItsPage(w, "DFSlider", 25);
  EXPECT_EQ(Text(w, "StatField"), "+2.485");
  PaintShown(w);
  EXPECT_EQ(TestDriver::LabelText(w, "DFText"), "25");  // written by the t plot's paint
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Chi-Square"));
  TestDriver::DragOnItsPage(w, "ChiDFSlider", 15);
  EXPECT_EQ(TestDriver::LabelText(w, "ChiDFText"), "15");
  EXPECT_EQ(Text(w, "StatField"), "+30.58");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "F"));
  TestDriver::DragOnItsPage(w, "NumDFSlider", 5);
  TestDriver::DragOnItsPage(w, "DenDFSlider", 30);
  EXPECT_EQ(Text(w, "StatField"), "+3.70");
  EXPECT_EQ(TestDriver::LabelText(w, "NumDFText"), "5");
  EXPECT_EQ(TestDriver::LabelText(w, "DenDFText"), "30");
  EXPECT_EQ(Text(w, "PField"), "0.01");
  // The direction applies again on the normal tab.
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Normal"));
  EXPECT_EQ(Text(w, "StatField"), "-2.326");  // qnorm(0.01)
}

// The statistic comes from the settings read once, the typed probability
// among them, as every computation of the window does.
TEST_F(ContinuousWindowTest, TheStatisticComesFromTheProbabilityTheSettingsRead) {
  ProbabilityWindow& w = Open();
  TestDriver::TypeInto(w, "PField", "0.025");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "t"));
  const Settings s = w.Settings();
  EXPECT_EQ(s.Probability, "0.025");
  const double room = Control<Platform::EntryField>(w, "StatField").Width();
  EXPECT_EQ(ContinuousCharts::StatisticFor(s.Probability, s, room).Text, Text(w, "StatField"));
  EXPECT_EQ(Text(w, "StatField"), "+2.228");  // qt(0.025, 10, lower.tail = FALSE)
}

TEST_F(ContinuousWindowTest, ChangesRecomputeTheProbabilityFromATypedStatistic) {
  ProbabilityWindow& w = Open();
  TestDriver::TypeInto(w, "StatField", "1.96");
  EXPECT_TRUE(w.StatChange);
  EXPECT_EQ(Text(w, "PField"), "0.0250");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "DirectionMenu", "Interval"));
  EXPECT_EQ(Text(w, "PField"), "0.9500");
  Clear(w, "StatField");
  EXPECT_EQ(Text(w, "PField"), "");
  TestDriver::TypeInto(w, "StatField", "1.5");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "t"));
  TestDriver::DragOnItsPage(w, "DFSlider", 3);
  EXPECT_EQ(Text(w, "PField"), "0.1153");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Chi-Square"));
  EXPECT_EQ(Text(w, "PField"), "0.4724");  // pchisq(1.5, 2, lower.tail = FALSE) = exp(-0.75)
  EXPECT_EQ(Text(w, "StatField"), "1.5");
  // Typing a probability turns the direction round again.
  Clear(w, "PField");
  TestDriver::TypeInto(w, "PField", "0.05");
  EXPECT_FALSE(w.StatChange);
  EXPECT_EQ(Text(w, "StatField"), "+5.99");
}

TEST_F(ContinuousWindowTest, BothFieldsTakeADecimalComma) {
  ProbabilityWindow& w = Open();
  TestDriver::TypeInto(w, "PField", "0,05");
  EXPECT_EQ(Text(w, "StatField"), "+1.645");  // qnorm(0.95)
  Clear(w, "PField");
  TestDriver::TypeInto(w, "StatField", "1,96");
  EXPECT_EQ(Text(w, "PField"), "0.0250");  // pnorm(1.96, lower.tail = FALSE)
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
}

TEST_F(ContinuousWindowTest, TextThatIsNoNumberIsSaidSoAndShadesNothing) {
  ProbabilityWindow& w = Open();
  TestDriver::TypeInto(w, "StatField", "1.9");
  EXPECT_EQ(Text(w, "PField"), "0.0287");  // pnorm(1.9, lower.tail = FALSE)
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
  TestDriver::TypeInto(w, "StatField", "x");
  EXPECT_EQ(Text(w, "PField"), "");
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "Statistic: \"1.9x\" is not a number.");
  PaintShown(w);
  EXPECT_TRUE(w.LastArea.empty());
  // A probability outside its range is said so too, and a good one clears it.
  TestDriver::TypeInto(w, "PField", "1.5");
  EXPECT_EQ(Text(w, "StatField"), "");
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "The probability must be above 0 and at most 1.");
  Clear(w, "PField");
  TestDriver::TypeInto(w, "PField", "0.05");
  EXPECT_EQ(Text(w, "StatField"), "+1.645");
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
}

// A statistic far out in a tail shows whole in its field, however many
// figures it has before the point: with the tab's decimals where they fit,
// with fewer where they do not, and as a number and a power of ten where
// even the whole number would not fit; right to the last figure shown.
// qt(p, 1, lower.tail = FALSE) = 1 / tan(pi p) (for 0.9999999999, of its
// double's 1 - p, 1.000000082740371e-10), qf(p, 2, 2, lower.tail = FALSE) =
// (1 - p) / p, and qf(p, 1, 2, lower.tail = FALSE) = qt(p / 2, 2,
// lower.tail = FALSE)^2; mpmath at 40 digits.
TEST_F(ContinuousWindowTest, TailStatisticsShowWhole) {
  struct Case {
    const char* tab;
    const char* slider;
    Integer df;
    const char* p;
    double reference;
    const char* stat;  // where the text is sure at any font
  };
  const Case cases[] = {
      {"t", "DFSlider", 1, "0.0001", 3183.0987571181509, "+3183.099"},
      {"F", "NumDFSlider", 1, "0.00001", 99998.500002500013, "+99998.50"},
      {"t", "DFSlider", 1, "0.00001", 31830.988607907092, "+31830.989"},
      {"t", "DFSlider", 1, "1e-10", 3183098861.8379067, "+3183098861.84"},
      {"t", "DFSlider", 1, "0.9999999999", -3183098598.4671478, "-3183098598.467"},
      {"t", "DFSlider", 1, "1e-12", 318309886183.79067, nullptr},
      {"t", "DFSlider", 1, "1e-15", 318309886183790.67, nullptr},
      {"t", "DFSlider", 1, "1e-300", 3.1830988618379067e299, "+3.183e+299"},
      {"F", "NumDFSlider", 2, "1e-14", 99999999999999.0, nullptr},
      {"F", "NumDFSlider", 2, "1e-200", 1e200, "+1.00e+200"},
  };
  for (const Case& c : cases) {
    ProbabilityWindow& w = Open();
    ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", c.tab));
    TestDriver::DragSlider(w, c.slider, c.df);
    TestDriver::TypeInto(w, "PField", c.p);
    auto& field = Control<Platform::EntryField>(w, "StatField");
    const String text = field.Text();
    if (c.stat) {
      EXPECT_EQ(text, c.stat) << c.p;
    }
    EXPECT_LE(Platform::FieldWidthFor(text), field.Width()) << text;
    EXPECT_TRUE(Platform::ShowsStart(field)) << text;
    // Right to half a unit of its last figure, and never more decimals
    // than the tab's.
    const std::size_t point = text.find('.'), e = text.find('e');
    const Integer decimals =
        point == String::npos ? 0 : static_cast<Integer>((e == String::npos ? text.size() : e) - point - 1);
    EXPECT_LE(decimals, String(c.tab) == "t" ? 3 : 2) << text;
    const double power = e == String::npos ? 0 : std::stod(text.substr(e + 1));
    const double unit = std::pow(10.0, power - static_cast<double>(decimals));
    EXPECT_LE(std::fabs(ContinuousCharts::StatisticValue(text) - c.reference), 0.5 * unit * (1 + 1e-9)) << text;
    // A power of ten only where the whole number itself would not fit.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%+.0f", c.reference);
    EXPECT_EQ(e == String::npos, Platform::FieldWidthFor(whole) <= field.Width()) << text;
  }
}

// The F tab's labels show whole, and no two of its controls overlap.
TEST_F(ContinuousWindowTest, TheFTabRowShowsItsLabelsWholeAndApart) {
  ProbabilityWindow& w = Open();
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "F"));
  for (const char* label : {"StaticText15", "StaticText4"}) {
    auto& text = Control<Platform::TextLabel>(w, label);
    EXPECT_LE(Platform::LabelWidthFor(TestDriver::LabelText(w, label)), text.Width()) << label;
  }
  const char* row[] = {"StaticText15", "NumDFText", "NumDFSlider", "StaticText4", "DenDFText", "DenDFSlider"};
  for (std::size_t k = 1; k < std::size(row); ++k) {
    const Platform::PixelRect before = w.FindControl(row[k - 1])->Rect(), after = w.FindControl(row[k])->Rect();
    EXPECT_LE(before.Left + before.Width, after.Left) << row[k - 1] << " runs into " << row[k];
  }
}

TEST_F(ContinuousWindowTest, SliderLabelsFollowWithEmptyFields) {
  ProbabilityWindow& w = Open();
  TestDriver::DragOnItsPage(w, "ChiDFSlider", 7);
  EXPECT_EQ(TestDriver::LabelText(w, "ChiDFText"), "7");
  EXPECT_EQ(Text(w, "StatField"), "");
  TestDriver::DragOnItsPage(w, "DFSlider", 40);
  EXPECT_EQ(TestDriver::LabelText(w, "DFText"), "10");  // until the t plot paints
}

TEST_F(ContinuousWindowTest, CopyTakesThePlotOfTheTabPaintedLast) {
  ProbabilityWindow& w = Open();
  TestDriver::TypeInto(w, "StatField", "5.991");
  ASSERT_TRUE(TestDriver::ClickTab(w, "ProbabilityPanel", "Chi-Square"));
  PaintShown(w);
  EXPECT_EQ(Text(w, "PField"), "0.0500");
  ASSERT_EQ(w.LastArea.size(), 937u);  // columns 125 to 590 under dchisq(x, 2)
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileSave"));
  TestDriver::HoldModifiers(true);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Show[Graphics[{", 0), 0u);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  EXPECT_TRUE(w.IsClosed());
}

}  // namespace
