// The Factor Plots window driven as a user drives it: menus, the bar kinds,
// the ordering box, colouring, jitter drags and the wheel, keys and clicks.
// What it draws is read back from the plot's recorded shapes and dots; the
// means and half-widths are R's (tapply, t.test, qt, qtukey), committed as
// numbers.
#include "plots/factorwindow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "../analysis/analysis_support.h"
#include "heldpicture.h"
#include "numerics/axes.h"
#include "platform/random.h"
#include "platform/vectorpicture.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "plots/plotshapes.h"
#include "support/useractions.h"
#include "support/fixture.h"

namespace factorwindow_test {

using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::SegmentShape;

const Platform::Rgb kBlack{0, 0, 0};

// A slice that keeps no observation.
class NothingSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "g"; }
  bool IncludeCase(const String&) const override { return false; }
};

// y by g (A, B, C) with h alternating p, q; h comes first among the factors.
String Standard() {
  const double y[] = {10, 12, 14, 16, 20, 23, 26, 29, 5, 6, 7, 8};
  const char* g[] = {"A", "A", "A", "A", "B", "B", "B", "B", "C", "C", "C", "C"};
  std::ostringstream s;
  s << "y\th\tg\n";
  for (int i = 0; i < 12; ++i) s << y[i] << "\t" << (i % 2 == 0 ? "p" : "q") << "\t" << g[i] << "\n";
  return s.str();
}

class FactorTest : public WindowTest<EffectsWindow> {
 protected:
  void Open(const String& text) {
    data = TestDriver::DataSetFromText(text);
    OpenOn();
  }
  void OpenOn() {
    window = &TestDriver::OpenWindow<EffectsWindow>("VisualiseEffectsPlot", data.get());
    window->JitterSlider = 0;
  }
  void TearDown() override {
    if (data) data->SetColourVariable(0);
    WindowTest::TearDown();
  }
  void ShowEffects(const String& main = "g") {
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
    Pick("GroupMenu", main);
    PaintEffects();
  }
  void PaintEffects() { TestDriver::CanvasPicture(*window->EffectsPlot); }
  void PaintFactors() { TestDriver::CanvasPicture(*window->FactorsCanvas); }
  const PlotClass& Plot() { return *window->Plot; }
  double ValueAt(double row) { return Plot().Ymin + (static_cast<double>(Plot().Bottom) - row) / Plot().Yscale(); }
  template <class T>
  std::vector<const T*> Shapes() {
    std::vector<const T*> out;
    for (const auto& s : *Plot().Vectors) {
      if (const T* t = s->template As<T>()) out.push_back(t);
    }
    return out;
  }
  // The column labels from left to right.
  std::vector<String> Labels() {
    std::vector<const LabelShape*> labels;
    for (const LabelShape* l : Shapes<LabelShape>()) {
      if (l->Text.find('(') != String::npos) labels.push_back(l);
    }
    std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->X < b->X; });
    std::vector<String> out;
    for (auto* l : labels) out.push_back(l->Text);
    return out;
  }
  // The opaque black discs (the mean marks), left to right, in data units.
  std::vector<std::pair<double, double>> Marks(const Platform::Rgb& colour = kBlack) {
    std::vector<std::pair<double, double>> out;
    for (const EllipseShape* e : Shapes<EllipseShape>()) {
      if (e->FillOpacity == 100 && e->FillColour == colour) out.emplace_back(e->X - 1, ValueAt(e->Y - 1));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // The vertical bars drawn, as half-widths in data units, left to right.
  std::vector<double> BarHalfWidths() {
    std::vector<std::pair<double, double>> bars;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->BorderColour == kBlack && s->X == s->X2 && s->Y != s->Y2 && s->X > Plot().Left) {
        bars.emplace_back(s->X, std::fabs(s->Y2 - s->Y) / Plot().Yscale() / 2);
      }
    }
    std::sort(bars.begin(), bars.end());
    std::vector<double> out;
    for (auto& b : bars) out.push_back(b.second);
    return out;
  }
  double GrandMeanLine() {
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->BorderColour == Platform::Rgb{153, 153, 153} && s->Y == s->Y2) return ValueAt(s->Y);
    }
    return -1;
  }
  bool AllFinite() {
    for (const auto& s : *Plot().Vectors) {
      if (!std::isfinite(s->X) || !std::isfinite(s->Y)) return false;
      if (const SegmentShape* t = s->template As<SegmentShape>()) {
        if (!std::isfinite(t->X2) || !std::isfinite(t->Y2)) return false;
      }
    }
    return true;
  }
};

TEST_F(FactorTest, OpensOnTheFactorsTab) {
  Open(Standard());
  EXPECT_EQ(window->Title(), "Factor Plots");
  EXPECT_EQ(window->PlotPanel->ShownCaption(), "Factors");
  EXPECT_EQ(window->VariableMenu->Text(), "y");
  EXPECT_EQ(window->GroupMenu->Text(), "h");
  EXPECT_FALSE(window->GroupMenu->Visible());
  EXPECT_TRUE(window->OrderBox->Value());
  EXPECT_EQ(window->BarMenu->Text(), "None");
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
  EXPECT_TRUE(window->GroupMenu->Visible());
  EXPECT_TRUE(window->MainText->Visible());
}

// Each "Bars:" row and each tab's caption is read into what it names, once;
// a text the window does not have is refused rather than drawn as no bars.
TEST_F(FactorTest, ReadsEveryBarsRowAndTabAndRefusesOthers) {
  Open(Standard());
  const ErrorBars bars[] = {ErrorBars::None, ErrorBars::Individual, ErrorBars::Pooled, ErrorBars::HalfHSD};
  ASSERT_EQ(window->BarMenu->RowCount(), 4);
  for (Integer i = 0; i < 4; ++i)
    EXPECT_EQ(Effects::BarsFromText(window->BarMenu->RowText(i)), bars[i]) << window->BarMenu->RowText(i);
  ASSERT_EQ(window->PlotPanel->TabCount(), 2);
  EXPECT_EQ(FactorPlots::TabFromText(window->PlotPanel->TabCaption(0)), FactorTab::Factors);
  EXPECT_EQ(FactorPlots::TabFromText(window->PlotPanel->TabCaption(1)), FactorTab::Effects);
  EXPECT_EQ(Effects::BarsFromText("hsd/2"), ErrorBars::HalfHSD);
  for (const char* text : {"", "HSD", "Pooled SD", "Effect"}) {
    EXPECT_THROW(Effects::BarsFromText(text), std::invalid_argument) << text;
    EXPECT_THROW(FactorPlots::TabFromText(text), std::invalid_argument) << text;
  }
}

// tapply(y, g, mean): A 13, B 24.5, C 6.5; mean(y) 14.667.
TEST_F(FactorTest, EffectsOrderedByMean) {
  Open(Standard());
  ShowEffects();
  EXPECT_EQ(Labels(), (std::vector<String>{"C (4)", "A (4)", "B (4)"}));
  auto marks = Marks();
  ASSERT_EQ(marks.size(), 3u);
  const double means[] = {6.5, 13, 24.5};
  // The plot runs 504 pixels from 46: three columns of 168, centred at 130,
  // 298 and 466.
  const double centres[] = {130, 298, 466};
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_NEAR(marks[p].second, means[p], 1e-9) << p;
    EXPECT_EQ(marks[p].first, centres[p]) << p;
  }
  EXPECT_NEAR(GrandMeanLine(), 14.666666666666667, 1e-9);
  // Jitter 0: every point of a level on its column's centre.
  ASSERT_EQ(Plot().SObs.size(), 16u);  // 12 points, 3 marks
  EXPECT_EQ(Plot().SX[1], static_cast<Integer>(marks[1].first));  // observation 1 is in A
  // Unticked: level order.
  TestDriver::PressOnItsPage(*window, "OrderBox");
  PaintEffects();
  EXPECT_EQ(Labels(), (std::vector<String>{"A (4)", "B (4)", "C (4)"}));
}

// Half-widths in data units, by kind and confidence level.
//  Individual: half the width of t.test(y[g == L], conf.level = )$conf.int.
//  Pooled: sqrt(70 / 9 / 4) * qt(.975, 9) (anova(lm(y ~ g)) gives 70 on 9 df).
//  HSD/2: sqrt(70 / 9 / 4) * qtukey(.95, 3, 9) / 2, half of TukeyHSD's 5.5059
//  (qtukey to full precision: 3.94849220).
TEST_F(FactorTest, BarsByKindAndLevel) {
  Open(Standard());
  ShowEffects();
  struct Case {
    const char* bars;
    const char* level;
    double c, a, b;  // in column order C, A, B
  };
  for (const Case& k : {Case{"Individual", "95%", 2.0542603, 4.1085205, 6.1627808},
                        Case{"Individual", "90%", 1.5190896, 3.0381791, 4.5572687},
                        Case{"Individual", "99%", 3.7702907, 7.5405815, 11.310872},
                        Case{"Pooled", "95%", 3.1544275, 3.1544275, 3.1544275},
                        Case{"HSD/2", "95%", 2.7529546598, 2.7529546598, 2.7529546598}}) {
    data->SetConfidenceLevel(k.level);
    Pick("BarMenu", k.bars);
    PaintEffects();
    auto h = BarHalfWidths();
    ASSERT_EQ(h.size(), 3u) << k.bars << " " << k.level;
    // The bar ends are drawn at pixel rows, so read back to the pixel's precision.
    const double tolerance = 1e-6;
    EXPECT_NEAR(h[0], k.c, tolerance) << k.bars << " " << k.level;
    EXPECT_NEAR(h[1], k.a, tolerance) << k.bars << " " << k.level;
    EXPECT_NEAR(h[2], k.b, tolerance) << k.bars << " " << k.level;
  }
  // With equal counts the HSD/2 bars of C and A (6.5 apart, more than the
  // HSD) do not overlap.
  const double hsd2 = 2.7529546598;
  EXPECT_LT(6.5 + hsd2, 13 - hsd2);
  Pick("BarMenu", "None");
  PaintEffects();
  EXPECT_TRUE(BarHalfWidths().empty());
}

// tapply(y, list(g, h), mean): p 6, 12, 23 and q 7, 14, 26 in columns C, A, B.
TEST_F(FactorTest, ColourLevelsDrawChainsOfCellMeans) {
  Open(Standard());
  data->SetColourVariable(data->VariableID("h"));
  ShowEffects();
  Pick("BarMenu", "Pooled");
  PaintEffects();
  struct Chain {
    Integer level;
    double means[3];
  };
  for (const Chain& c : {Chain{1, {6, 12, 23}}, Chain{2, {7, 14, 26}}}) {
    auto marks = Marks(Numerics::GroupColour(c.level));
    ASSERT_EQ(marks.size(), 3u) << c.level;
    for (std::size_t p = 0; p < 3; ++p) EXPECT_NEAR(marks[p].second, c.means[p], 1e-9) << c.level << " " << p;
    Integer links = 0;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->BorderColour == Numerics::GroupColour(c.level) && s->X != s->X2) ++links;
    }
    EXPECT_EQ(links, 2) << c.level;
  }
  EXPECT_TRUE(BarHalfWidths().empty());
  EXPECT_EQ(Labels(), (std::vector<String>{"C (4)", "A (4)", "B (4)"}));
}

// A cell without values breaks its colour level's chain on both sides.
TEST_F(FactorTest, AnEmptyCellBreaksItsChain) {
  String text = Standard();
  // C's q rows (y = 6 and 8) lose their values.
  for (const char* row : {"\n6\tq\tC\n", "\n8\tq\tC\n"}) {
    const auto at = text.find(row);
    ASSERT_NE(at, String::npos);
    text.replace(at + 1, 1, "");
  }
  Open(text);
  data->SetColourVariable(data->VariableID("h"));
  ShowEffects();
  EXPECT_EQ(Labels(), (std::vector<String>{"C (2)", "A (4)", "B (4)"}));
  struct Chain {
    Integer level;
    std::size_t marks;
    Integer links;
  };
  for (const Chain& c : {Chain{1, 3, 2}, Chain{2, 2, 1}}) {
    EXPECT_EQ(Marks(Numerics::GroupColour(c.level)).size(), c.marks) << c.level;
    Integer links = 0;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->BorderColour == Numerics::GroupColour(c.level) && s->X != s->X2) ++links;
    }
    EXPECT_EQ(links, c.links) << c.level;
  }
  EXPECT_TRUE(AllFinite());
}

// sort(tapply(y, g, mean)) and sort(tapply(y, h, mean)) against mean(y), in
// columns: h (2 levels) then g (3 levels), each factor half the width.
TEST_F(FactorTest, FactorsPlotSortedMeansInColumns) {
  Open(Standard());
  PaintFactors();
  auto marks = Marks();
  ASSERT_EQ(marks.size(), 5u);
  const double means[] = {13.666666666666667, 15.666666666666667, 6.5, 13, 24.5};
  // In 400 pixels: 50, 150 and 233.3, 300, 366.7.
  const double at400[] = {50, 150, 233.33333333333334, 300, 366.66666666666669};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(marks[i].second, means[i], 1e-9) << i;
    EXPECT_NEAR(marks[i].first - Plot().Left, at400[i] / 400 * Plot().Width(), 1e-9) << i;
  }
  EXPECT_NEAR(GrandMeanLine(), 14.666666666666667, 1e-9);
  Integer chainLinks = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) chainLinks += s->BorderColour == Platform::Rgb{102, 102, 102};
  EXPECT_EQ(chainLinks, 1 + 2);
}

// The Factors tab's numbers come from the data set alone, without a window:
// h (p, q) before g (A, B, C), each factor's means ascending; a name that is
// no continuous variable gives nothing to draw.
TEST_F(FactorTest, FactorsComputedFromTheDataAlone) {
  auto d = TestDriver::DataSetFromText(Standard());
  const FactorsSummary f = FactorPlots::ComputeFactors(*d, "y");
  ASSERT_TRUE(f.Drawable);
  EXPECT_DOUBLE_EQ(f.GrandMean, 176.0 / 12);
  ASSERT_EQ(f.Factors.size(), 2u);
  EXPECT_EQ(f.Factors[0].Name, "h");
  EXPECT_EQ(f.Factors[0].Levels, 2);
  EXPECT_EQ(f.Factors[0].SortedMeans, (std::vector<double>{82.0 / 6, 94.0 / 6}));
  EXPECT_EQ(f.Factors[1].Name, "g");
  EXPECT_EQ(f.Factors[1].SortedMeans, (std::vector<double>{6.5, 13, 24.5}));
  EXPECT_DOUBLE_EQ(f.Lowest, 6.5);
  EXPECT_DOUBLE_EQ(f.Highest, 24.5);
  EXPECT_FALSE(FactorPlots::ComputeFactors(*d, "g").Drawable);
  EXPECT_FALSE(FactorPlots::ComputeFactors(*d, "nothing").Drawable);
}

// A numeric factor takes its levels in numeric order, ticked box or not.
TEST_F(FactorTest, NumericFactorInNumericOrder) {
  // Fifteen observations of three numbers: a possible grouping variable.
  String text = "y\tk\n";
  for (int i = 1; i <= 5; ++i) {
    text += std::to_string(i) + "\t2\n" + std::to_string(10 + i) + "\t10\n" + std::to_string(20 + i) + "\t1\n";
  }
  data = TestDriver::DataSetFromText(text);
  const Integer k = data->CategoricalID("k");
  ASSERT_GT(k, 0);
  data->TreatAsCategorical[static_cast<std::size_t>(k)] = true;  // as Edit > Types does
  data->UpdateVariableTally();
  OpenOn();
  ShowEffects("k");
  for (bool tick : {true, false}) {
    EXPECT_EQ(window->OrderBox->Value(), tick);
    EXPECT_EQ(Labels(), (std::vector<String>{"1 (5)", "2 (5)", "10 (5)"}));
    TestDriver::PressOnItsPage(*window, "OrderBox");
    PaintEffects();
  }
}

TEST_F(FactorTest, JitterFollowsDragsAndTheWheel) {
  Open(Standard());
  ShowEffects();
  struct Drag {
    double dy;
    Integer jitter;
  };
  for (const Drag& d : {Drag{4, 25}, Drag{5, 26}, Drag{-1, 24}, Drag{-200, 0}, Drag{200, 50}}) {
    window->JitterSlider = 25;
    TestDriver::DragInCanvas(*window->EffectsPlot, 100, 100, 130, 100 + d.dy);
    EXPECT_EQ(window->JitterSlider, d.jitter) << d.dy;
  }
  struct Wheel {
    Integer from;
    double delta;
    Integer to;
  };
  for (const Wheel& w : {Wheel{25, 3, 28}, Wheel{50, 2, 50}, Wheel{0, -1, 0}, Wheel{49, 5, 50}, Wheel{1, -4, 0}}) {
    window->JitterSlider = w.from;
    EXPECT_TRUE(window->EffectsPlot->OnWheel(100, 100, 0, w.delta));
    EXPECT_EQ(window->JitterSlider, w.to) << w.from << " " << w.delta;
  }
  // A drag that comes back to its start is a click: the jitter of the press.
  window->JitterSlider = 10;
  TestDriver::DragInCanvas(*window->EffectsPlot, 100, 100, 100, 100);
  EXPECT_EQ(window->JitterSlider, 10);
  // Jitter spreads the points of a level about its column (turned up to
  // its most with the wheel, which redraws the plot).
  window->JitterSlider = 49;
  EXPECT_TRUE(window->EffectsPlot->OnWheel(100, 100, 0, 1));
  ASSERT_EQ(window->JitterSlider, 50);
  PaintEffects();
  std::set<Integer> columns(Plot().SX.begin() + 1, Plot().SX.begin() + 13);
  EXPECT_GT(columns.size(), 3u);
}

TEST_F(FactorTest, KeysAndClicks) {
  Open(Standard());
  EXPECT_TRUE(TestDriver::PressKey(*window, "7"));
  EXPECT_EQ(Plot().PointSize, 7);
  PaintFactors();
  EXPECT_DOUBLE_EQ(Shapes<EllipseShape>()[0]->Width, 14);  // the Factors plot redraws at the new size
  for (int i = 0; i < 7; ++i) TestDriver::PressKey(*window, "+");
  EXPECT_EQ(Plot().PointSize, 12);
  EXPECT_TRUE(TestDriver::PressKey(*window, "0"));
  EXPECT_TRUE(TestDriver::PressKey(*window, "-"));
  EXPECT_EQ(Plot().PointSize, 0);
  EXPECT_FALSE(TestDriver::PressKey(*window, "x"));
  TestDriver::PressKey(*window, "3");
  ShowEffects();
  // Observation 9 (C, y = 5) alone at the foot of column C.
  const double x = Plot().SX[9], y = Plot().SY[9];
  ASSERT_EQ(Plot().SObs[9], 9);
  struct Click {
    double dx, dy;
    bool selects;
  };
  for (const Click& c : {Click{0, 0, true}, Click{2, 2, true}, Click{-4, 0, true}, Click{3, 2, false}}) {
    TestDriver::ClickCanvas(*window->EffectsPlot, x + c.dx, y + c.dy);
    const auto& rows = window->Source().SelectedRows;
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 8), c.selects ? 1 : 0) << c.dx << ", " << c.dy;
  }
}

// Degenerate data draw without NaN and never crash.
TEST_F(FactorTest, DegenerateData) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<String> labels;
  };
  const std::vector<Case> cases = {
      {"one level", "y\tg\n1\ta\n2\ta\n4\ta\n", {"a (3)"}},
      {"one value per level", "y\tg\n1\ta\n2\tb\n4\tc\n", {"a (1)", "b (1)", "c (1)"}},
      {"all values equal", "y\tg\n3\ta\n3\ta\n3\tb\n3\tb\n", {"a (2)", "b (2)"}},
      {"an empty level", "y\tg\n1\ta\n2\ta\n\tb\n5\tc\n6\tc\n", {"a (2)", "c (2)", "b (0)"}},
  };
  for (const Case& c : cases) {
    Open(c.text);
    PaintFactors();
    EXPECT_TRUE(AllFinite()) << c.name;
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
    for (const char* bars : {"None", "Individual", "Pooled", "HSD/2"}) {
      Pick("BarMenu", bars);
      PaintEffects();
      EXPECT_TRUE(AllFinite()) << c.name << " " << bars;
      EXPECT_EQ(Labels(), c.labels) << c.name << " " << bars;
    }
    window->Close();
  }
  // The empty level has no mark, and the profile does not reach it.
  Open(cases[3].text);
  ShowEffects();
  EXPECT_EQ(Marks().size(), 2u);
  PaintFactors();
  EXPECT_EQ(Marks().size(), 2u);  // the means of a and c, nothing for b
}

// A response without values inside the slice: both plots blank.
TEST_F(FactorTest, NoResponseValuesDrawBlankPlots) {
  Open(Standard());
  NothingSlice slice;
  data->AddSlice(&slice);
  data->UpdateSliced();
  PaintFactors();
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  EXPECT_TRUE(Shapes<LabelShape>().empty());
  ShowEffects();
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  EXPECT_EQ(Plot().SObs.size(), 1u);
  data->SlicesOff();
}

// A response or main effect whose name no longer names a variable draws the
// blank plot, as a response without values does.
TEST_F(FactorTest, StaleNamesDrawTheBlankPlot) {
  Open(Standard());
  window->VariableMenu->AddRow("Gone");
  Pick("VariableMenu", "Gone");
  PaintFactors();
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  EXPECT_TRUE(Shapes<LabelShape>().empty());
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
  PaintEffects();
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  Pick("VariableMenu", "y");
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
  window->GroupMenu->AddRow("Gone");
  Pick("GroupMenu", "Gone");
  PaintEffects();
  EXPECT_TRUE(Shapes<SegmentShape>().empty());
  EXPECT_EQ(Plot().SObs.size(), 1u);
}

// A thousand levels (a million observations of them are timed in the
// benchmarks).
// The line joining the level means stands out of the columns of points,
// which many rows make solid: drawn after the points, wider than a pixel,
// in a colour other than theirs.
TEST_F(FactorTest, TheLineOfMeansIsDrawnOverThePointsToStandOut) {
  Open(Standard());
  ShowEffects();
  // The points are translucent, the mean marks opaque; the profile's
  // segments are the only sloping lines.
  const LinesOverPoints over = LinesDrawnOverPoints(
      Plot(), [](const EllipseShape& e) { return e.FillOpacity < 100; },
      [](const SegmentShape& s) { return s.X != s.X2 && s.Y != s.Y2; });
  ASSERT_TRUE(over.PointsDrawn);
  EXPECT_EQ(over.LinesUnder, 0u);
  ASSERT_EQ(over.Lines.size(), 2u);
  for (const SegmentShape* line : over.Lines) {
    ASSERT_TRUE(line->BorderColour);
    EXPECT_NE(*line->BorderColour, over.PointColour);
    EXPECT_GT(line->BorderWidth, 1);
  }
}

// Long level names with their counts print over one another no longer: at
// the opening width and narrower, each label keeps inside its own column
// (a name cut with an ellipsis keeps its start, and its count stays whole),
// and short names stay whole.
TEST_F(FactorTest, LongLevelNamesKeepToTheirColumns) {
  const std::vector<String> names = {"North East of the county", "South West coast and moor", "far out", "Central Area"};
  std::ostringstream s;
  s << "y\tg\n";
  for (int i = 0; i < 40; ++i) s << i % 9 << "\t" << names[static_cast<std::size_t>(i % 4)] << "\n";
  Open(s.str());
  ShowEffects("g");
  for (const Integer narrower : {0, 200}) {
    SCOPED_TRACE(narrower);
    if (narrower > 0) window->SetSize(window->Width() - narrower, window->Height());
    PaintEffects();
    std::vector<const LabelShape*> labels;
    for (const LabelShape* l : Shapes<LabelShape>())
      if (l->Text.find('(') != String::npos) labels.push_back(l);
    std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->X < b->X; });
    ASSERT_EQ(labels.size(), 4u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const TextBox box = PlotClass::LabelBox(*labels[i]);
      EXPECT_TRUE(labels[i]->Text.ends_with("(10)")) << labels[i]->Text;
      if (i > 0) {
        EXPECT_LE(PlotClass::LabelBox(*labels[i - 1]).Right, box.Left) << labels[i - 1]->Text << " | " << labels[i]->Text;
      }
    }
    EXPECT_EQ(std::count_if(labels.begin(), labels.end(), [](auto* l) { return l->Text == "far out (10)"; }), 1);
  }
}

TEST_F(FactorTest, AThousandLevels) {
  std::ostringstream s;
  s << "y\tg\n";
  for (int i = 0; i < 20000; ++i) s << (i % 89) * 0.5 + (i % 7) << "\tL" << (i % 1000) << "\n";
  Open(s.str());
  ShowEffects("g");
  Pick("BarMenu", "HSD/2");
  PaintEffects();
  EXPECT_EQ(Labels().size(), 1000u);
  // Two caps for every level's bar (the columns are narrower than a pixel).
  Integer caps = 0;
  for (const SegmentShape* c : Shapes<SegmentShape>()) caps += c->Y == c->Y2 && c->X2 - c->X == 4 && c->X > Plot().Left - 3;
  EXPECT_EQ(caps, 2000);
  EXPECT_TRUE(AllFinite());
}

// ---- A large data set: the numbers are worked out beside the window --------

using AnalysisTest::HeldWork;

class FactorLargeTest : public FactorTest {
 protected:
  // y by b, g and h, whose cells are missing in every way the data set
  // knows, with s for a slice.
  void OpenLarge() {
    data = AnalysisTest::LargeGroupedData();
    OpenOn();
  }
  void TearDown() override {
    FactorTest::TearDown();
    EffectsWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  }
  // What the two tabs show: the Factors tab's marks, and the Effects tab's
  // column labels, marks, bars, grand mean and the count of its discs.
  std::vector<String> Showing() {
    std::ostringstream out;
    out.precision(12);
    PaintFactors();
    for (const auto& [x, y] : Marks()) out << x << " " << y << ";";
    out << "|";
    PaintEffects();
    for (const String& label : Labels()) out << label << ";";
    for (const auto& [x, y] : Marks()) out << x << " " << y << ";";
    for (const double h : BarHalfWidths()) out << h << ";";
    out << GrandMeanLine() << " " << Shapes<EllipseShape>().size();
    return {out.str()};
  }
};

TEST_F(FactorLargeTest, LargeNumbersAreWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesThem) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectTheCopyAtTheNextTurn(*window, held);
  // At work: no plot of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  PaintFactors();
  EXPECT_TRUE(Shapes<LabelShape>().empty());
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
  Pick("GroupMenu", "g");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(*window, held);
  TestDriver::Settle();
  PaintEffects();
  EXPECT_EQ(Labels().size(), 3u);
  EXPECT_FALSE(Marks().empty());
}

// A case of the Effects tab: the main effect, the colour variable ("" for
// none), the error bars, and whether inside a slice.
struct EffectsCase {
  const char* Main;
  const char* Colour;
  const char* Bars;
  bool Sliced;
};

// Each factor as the main effect (h numeric), a colouring by level and by a
// number, error bars, a slice.
TEST_F(FactorLargeTest, TheNumbersBesideAreTheOnesWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
  AnalysisTest::TickSlice slice("s", {"in"});
  const EffectsCase cases[] = {{"b", "", "None", false},       {"g", "", "Individual", false}, {"h", "", "HSD/2", false},
               {"g", "b", "None", false},      {"b", "y", "Pooled", false},    {"g", "", "Pooled", true},
               {"h", "b", "Individual", true}};
  bool sliced = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Main) + " " + c.Colour + " " + c.Bars + (c.Sliced ? " sliced" : ""));
    if (c.Sliced && !sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
      sliced = true;
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Pick("GroupMenu", c.Main);
    Pick("BarMenu", c.Bars);
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    AnalysisTest::ExpectBesideAsDirect(*window, [this] { window->UpdateWindow(); }, [this] { return Showing(); });
  }
  data->RemoveSlice(1);
}

// The copy is made a part at each turn of the event loop: no work starts
// before it is whole, and a number edited in the data set meanwhile is in
// the numbers shown.
TEST_F(FactorLargeTest, TheVariablesAreCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  HeldWork held;
  held.released = true;
  // One observation of the response and the main effect at each turn.
  EffectsWindow::CellsCopiedAtOnce = 2;
  OpenLarge();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
  // Observation 1's response, copied by now.
  AnalysisTest::EditWhileCopying(*window, held, [&] { ASSERT_TRUE(data->EditCell(0, 0, "400")); });
  const std::vector<String> beside = Showing();
  EXPECT_EQ(beside, AnalysisTest::Directly([this] {
              window->UpdateWindow();
              return Showing();
            }));
}

TEST_F(FactorLargeTest, CopyDuringTheWorkTakesThePlotOfTheChoicesShown) {
  HeldWork held;
  OpenLarge();
  EXPECT_GT(AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held).CountPixels(kBlack), 0);
}

TEST_F(FactorLargeTest, ClosingTheWindowStopsTheWorkOfItsNumbers) {
  HeldWork held;
  OpenLarge();
  TestDriver::Settle();
  ASSERT_TRUE(held.Started());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// ---- A large Effects picture is drawn beside the window -------------------

class FactorPictureTest : public FactorLargeTest {
 protected:
  void TearDown() override {
    FactorLargeTest::TearDown();
    EffectsWindow::JitterStepsAtOnce = EffectsWindow::kJitterSteps;
  }
  // The Effects tab of y by b open, its picture in.
  void OpenEffects() {
    OpenLarge();
    HeldPicture::Settled(*window);
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Effects"));
    Pick("GroupMenu", "b");
    HeldPicture::Settled(*window);
  }
  void OpenAndHoldTheNextPicture(HeldWork& drawing) {
    HeldPicture::OpenAndHoldTheNextPicture(drawing, [this] { OpenEffects(); }, window);
  }
  String Seen() { return HeldPicture::Seen(*window->EffectsPlot, Plot()); }
  String Direct() { return HeldPicture::SeenDirectly(*window, *window->EffectsPlot); }
};

TEST_F(FactorPictureTest, TheWindowAnswersWhileALargeEffectsPictureIsDrawnAndANewChoiceDrawsAnew) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  const String points = Seen();
  EXPECT_GT(Plot().SObs.size(), 1000u);
  // A point size draws the points again, beside: meanwhile the canvas
  // shows its last picture and the pointer the work.
  TestDriver::PressKey(*window, "5");
  EXPECT_TRUE(drawing.Started());
  EXPECT_TRUE(window->Drawing());
  EXPECT_FALSE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Seen(), points);
  // The next choice is taken at once, and its picture replaces the one held.
  Pick("GroupMenu", "g");
  ASSERT_TRUE(HeldPicture::AnswerTillStarted(*window, drawing, 2));
  drawing.released = true;
  HeldPicture::Settled(*window);
  EXPECT_GE(drawing.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  const String beside = Seen();
  EXPECT_NE(beside, points);
  EXPECT_EQ(beside, Direct());
}

TEST_F(FactorPictureTest, AResizeDuringTheDrawingGivesThePictureOfTheNewSize) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  EXPECT_TRUE(drawing.Started());
  window->SetSize(window->Width() + 60, window->Height() + 40);
  drawing.released = true;
  HeldPicture::Settled(*window);
  const String beside = Seen();
  HeldPicture::ExpectThePictureOfItsCanvas(*window->EffectsPlot, Plot());
  EXPECT_EQ(beside, Direct());
}

TEST_F(FactorPictureTest, ClosingTheWindowStopsItsDrawing) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  HeldPicture::ExpectClosingStopsTheSecondPicture(drawing);
}

// Closing the window gives up its numbers and its points' drift beside with
// its pictures' marks: the window is gone at once while they are held.
TEST_F(FactorPictureTest, AClosedWindowsNumbersAndDriftAreGivenUpBeside) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenEffects();
  HeldPicture::ExpectClosingGivesUpBeside(window, {}, 2);
}

// The jitter's trajectories and steps are taken a part at each turn before
// the picture is drawn beside; from the same random draws the picture is
// the one a window drawing directly shows, picture after picture: each
// factor, error bars, a colouring by level (its points in turn) and by a
// number, a slice.
TEST_F(FactorPictureTest, AJitteredPictureBesideTakesItsStepsInPartsAndIsTheOneDrawnDirectly) {
  HeldWork held(BesidePicture::AtDrawingStart);
  held.released = true;
  AnalysisTest::TickSlice slice("s", {"in"});
  const EffectsCase cases[] = {{"b", "", "None", false}, {"g", "b", "Individual", false}, {"h", "y", "HSD/2", false},
               {"g", "b", "Pooled", true}};
  auto pictures = [&](bool beside) {
    Platform::SeedUniformDraw(11);
    OpenEffects();
    window->JitterSlider = 25;
    std::vector<String> seen;
    bool sliced = false;
    for (const auto& c : cases) {
      SCOPED_TRACE(String(c.Main) + " " + c.Colour + " " + c.Bars + (c.Sliced ? " sliced" : ""));
      // Each change drawn before the next, so that both windows draw as
      // many pictures.
      auto settled = [&](auto change) {
        change();
        HeldPicture::Settled(*window);
      };
      if (c.Sliced && !sliced) {
        settled([&] {
          data->AddSlice(&slice);
          data->UpdateSliced();
        });
        sliced = true;
      }
      settled([&] { data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0); });
      settled([&] { Pick("GroupMenu", c.Main); });
      settled([&] { Pick("BarMenu", c.Bars); });
      seen.push_back(Seen());
      // The same numbers drawn again: a thousand steps at a turn, none
      // drawn yet.
      const int before = held.started.load();
      TestDriver::PressKey(*window, "3");
      if (beside) {
        EXPECT_TRUE(window->Drawing());
        EXPECT_TRUE(window->ShowsWorking());
        EXPECT_EQ(Platform::Background::Running(), 0);
      }
      HeldPicture::Settled(*window);
      EXPECT_EQ(held.started.load() - before, beside ? 1 : 0);
      seen.push_back(Seen());
    }
    if (sliced) data->RemoveSlice(1);
    data->SetColourVariable(0);
    window->Close();
    TestDriver::Settle();
    return seen;
  };
  EffectsWindow::JitterStepsAtOnce = 1000;
  const std::vector<String> beside = pictures(true);
  EXPECT_EQ(beside, AnalysisTest::Directly([&] { return pictures(false); }));
  EXPECT_NE(beside[2], beside[3]);
}

}  // namespace
