// The Univariate Plots window driven as a user drives it: menus, tabs,
// drags, keys, clicks. What it draws is read back from the plots' recorded
// shapes; the reference numbers were computed as R computes them
// (quantile(type = 6), boxplot.stats, qt, qweibull, qnorm and the Weibull
// probability-plot line).
#include "univariatefixture.h"

#include "../analysis/analysis_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

#include "lifetime/reliability.h"
#include "numerics/axes.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/textroom.h"
#include "platform/vectorpicture.h"
#include "plots/heldpicture.h"
#include "plots/plotshapes.h"

namespace univariatewindow_test {

using Platform::BoxShape;
using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::SegmentShape;

const Platform::Rgb kGrey{102, 102, 102};

// T, the values the tests mostly draw; A a second variable (-3, -2, 0, 1);
// G three levels (c: 12, 44, 90; a: 25, 58, 115; b: 31, 70; b has no A);
// Keep the slice's column.
const char* kStandard =
    "T\tA\tG\tKeep\n"
    "12\t-3\tc\tin\n"
    "25\t-2\ta\tin\n"
    "31\t\tb\tin\n"
    "44\t0\tc\tin\n"
    "58\t1\ta\tin\n"
    "70\t\tb\tout\n"
    "90\t\tc\tout\n"
    "115\t\ta\tout\n";

class UnivariateTest : public UnivariateFixture {
 protected:
  PlotCanvas& CanvasOf(const String& tab) {
    if (tab == "Dot") return *window->DotCanvas;
    if (tab == "Histogram") return *window->HistogramCanvas;
    if (tab == "Density") return *window->DensityCanvas;
    if (tab == "Box") return *window->BoxCanvas;
    return *window->NormalCanvas;
  }
  // Shows the tab and paints its canvas as the framework would.
  void Paint(const String& tab) {
    TestDriver::ClickTab(*window, "PlotPanel", tab);
    TestDriver::CanvasPicture(CanvasOf(tab));
  }
  const PlotClass& Dot() { return *window->DotCanvas->Plot; }
  const PlotClass& Main() { return *window->Plot; }
  template <class T>
  static std::vector<const T*> Shapes(const PlotClass& plot) {
    return ShapesOf<T>(plot);
  }
  // The value of a pixel column of the plot.
  static double ValueAt(const PlotClass& p, double column) { return p.Xmin + (column - p.Left) / p.Xscale(); }
  // The texts of the labels among `texts`, from the top of the plot down.
  static std::vector<String> LabelsTopDown(const PlotClass& p, const std::vector<String>& texts) {
    std::vector<const LabelShape*> found;
    for (const LabelShape* l : Shapes<LabelShape>(p)) {
      if (std::find(texts.begin(), texts.end(), l->Text) != texts.end()) found.push_back(l);
    }
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->Y < b->Y; });
    std::vector<String> out;
    for (auto* l : found) out.push_back(l->Text);
    return out;
  }
  // The parameters of a fit as the drawing gets them.
  std::vector<double> Estimates(Integer group) {
    std::vector<double> params;
    EXPECT_TRUE(window->GetEstimates(group, params));
    return params;
  }
};

TEST_F(UnivariateTest, OpensWithItsControlsAndDefaults) {
  Open("Observation\tT\tG\n1\t12\ta\n2\t25\tb\n");
  EXPECT_EQ(window->Title(), "Univariate Plots");
  EXPECT_EQ(window->VariableMenu->Text(), "T");  // the row after "Observation"
  EXPECT_EQ(window->GroupMenu->RowText(0), "None");
  EXPECT_EQ(window->GroupMenu->Text(), "None");
  EXPECT_EQ(window->ModelMenu->RowCount(), 16);
  EXPECT_EQ(window->ModelMenu->RowText(15), "Weibull Mixture 2 2 2");
  EXPECT_EQ(window->TransformMenu->RowCount(), 10);
  EXPECT_EQ(window->PlotPanel->TabCount(), 5);
  EXPECT_EQ(window->PlotPanel->ShownCaption(), "Dot");
  EXPECT_EQ(window->ErrorMenu->Text(), "None");
  EXPECT_EQ(window->ClusterMenu->Text(), "None");
  EXPECT_EQ(window->DisplayMenu->Text(), "Proportion");
  EXPECT_EQ(window->KernelMenu->Text(), "Gaussian");
  EXPECT_EQ(window->QuantileMenu->Text(), "Empirical");
  EXPECT_TRUE(window->OrderBox->Value());
  EXPECT_FALSE(window->OrderBox->Visible());
  EXPECT_FALSE(window->LambdaText->Visible());
  EXPECT_EQ(window->JitterSlider, 25);
  EXPECT_EQ(window->BinSlider, -1);
  EXPECT_EQ(window->Bandwidth, 10);
  EXPECT_EQ(window->LambdaSlider, 43);
  EXPECT_TRUE(window->PlotHorizontal);
  EXPECT_EQ(window->DotCanvas->HelpTag(), "Drag up/down to change jitter\rNumber keys to change point size");
  Paint("Dot");
  EXPECT_EQ(Dot().SObs.size(), 3u);  // two dots recorded for selection
  // A split shows the split-only boxes at the next paint.
  Pick("GroupMenu", "G");
  Paint("Dot");
  EXPECT_TRUE(window->OrderBox->Visible());
  EXPECT_EQ(window->Computed.Values.Groups, 2);
}

// On a large data set (here one of three observations taken as large) the
// window is on the screen before its first computation, with the pointer
// showing the work; the next turn of the event loop computes and draws it.
TEST_F(UnivariateTest, ALargeDataSetShowsTheWindowBeforeItsWork) {
  struct Large {
    Integer before = PolygonWindow::ShownBeforeComputingFrom;
    ~Large() { PolygonWindow::ShownBeforeComputingFrom = before; }
  } large;
  PolygonWindow::ShownBeforeComputingFrom = 3;
  Open("T\n12\n25\n7\n");
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(window->FirstComputationPending());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Platform::UpperBound(window->Computed.Values.X), 0);
  TestDriver::Settle();
  EXPECT_FALSE(window->FirstComputationPending());
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(window->Computed.Values.X, (std::vector<double>{0, 12, 25, 7}));
  Paint("Dot");
  EXPECT_EQ(Dot().SObs.size(), 4u);
}

// The model menu shows its longest model's name whole, its label whole
// beside it, and neither runs into the split menu, at the first width and
// a wider one.
TEST_F(UnivariateTest, TheModelMenuShowsEveryModelWhole) {
  Open("Observation\tT\tG\n1\t12\ta\n2\t25\tb\n");
  auto& label = TestDriver::Control<Platform::TextLabel>(*window, "StaticText3");
  for (Integer width : {window->Width(), window->Width() + 200}) {
    window->SetSize(width, window->Height());
    EXPECT_TRUE(Platform::RowsFit(*window->ModelMenu)) << width;
    EXPECT_LE(Platform::LabelWidthFor(TestDriver::LabelText(*window, "StaticText3")), label.Width());
    const Platform::PixelRect split = window->GroupMenu->Rect(), text = label.Rect(), menu = window->ModelMenu->Rect();
    EXPECT_LE(split.Left + split.Width, text.Left) << width;
    EXPECT_LE(text.Left + text.Width, menu.Left) << width;
    EXPECT_LE(menu.Left + menu.Width, window->TransformMenu->Rect().Left + window->TransformMenu->Width()) << width;
  }
}

// Half-lengths of the dot plot's error bars on T, in data units: sd(T),
// sd/sqrt(8) and qt(1 - alpha/2, 7) times them, at each confidence level.
TEST_F(UnivariateTest, ErrorBarsOfTheDotPlot) {
  Open(kStandard);
  struct Case {
    const char* item;
    const char* level;
    double half;
  };
  for (const Case& c : {Case{"Mean ± SD", "95%", 34.8504457852202}, Case{"Mean ± SE", "95%", 12.3214932710517},
                        Case{"Mean ± CI", "95%", 29.1357018045661}, Case{"Mean ± PI", "95%", 87.4071054136982},
                        Case{"Mean ± CI", "90%", 23.3440375340950}, Case{"Mean ± PI", "90%", 70.0321126022849},
                        Case{"Mean ± CI", "99%", 43.1188599004618}, Case{"Mean ± PI", "99%", 129.356579701385}}) {
    ASSERT_TRUE(data->SetConfidenceLevel(c.level));
    Pick("ErrorMenu", c.item);
    Paint("Dot");
    double longest = 0;
    const SegmentShape* bar = nullptr;
    for (const SegmentShape* s : Shapes<SegmentShape>(Dot())) {
      if (s->BorderColour == kGrey && s->Y == s->Y2 && std::abs(s->X2 - s->X) >= longest) {
        longest = std::abs(s->X2 - s->X);
        bar = s;
      }
    }
    ASSERT_NE(bar, nullptr) << c.item;
    EXPECT_NEAR(longest / 2 / Dot().Xscale(), c.half, 1e-9) << c.item << " " << c.level;
    // The bar is centred on the mean, 55.625.
    EXPECT_NEAR(ValueAt(Dot(), (bar->X + bar->X2) / 2), 55.625, 1e-9) << c.item;
  }
}

// The dot plot's small box plot of 1..9, 100: quantile(type = 6) quartiles
// 2.75, 5.5, 8.25 and whisker ends 1 and 9 (boxplot.stats).
TEST_F(UnivariateTest, BoxPlotBesideTheDots) {
  Open("V\n1\n2\n3\n4\n5\n6\n7\n8\n9\n100\n");
  Pick("ErrorMenu", "Box Plot");
  Paint("Dot");
  std::vector<double> ticks;
  const BoxShape* box = nullptr;
  for (const BoxShape* b : Shapes<BoxShape>(Dot())) {
    if (b->BorderColour == kGrey && b->FillOpacity == 0) box = b;
  }
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(ValueAt(Dot(), box->X - std::abs(box->Width) / 2), 2.75, 1e-9);
  EXPECT_NEAR(ValueAt(Dot(), box->X + std::abs(box->Width) / 2), 8.25, 1e-9);
  for (const SegmentShape* s : Shapes<SegmentShape>(Dot())) {
    if (s->BorderColour == kGrey && s->X == s->X2) ticks.push_back(ValueAt(Dot(), s->X));
  }
  ASSERT_EQ(ticks.size(), 3u);  // lower end, median, upper end
  EXPECT_NEAR(ticks[0], 1, 1e-9);
  EXPECT_NEAR(ticks[1], 5.5, 1e-9);
  EXPECT_NEAR(ticks[2], 9, 1e-9);
}

// Strips of a split: in order of the level means (c 48.67, b 50.5, a 66),
// reversed by "O"; in level order without "Order by mean".
TEST_F(UnivariateTest, StripOrder) {
  Open(kStandard);
  Pick("GroupMenu", "G");
  Paint("Dot");
  EXPECT_EQ(LabelsTopDown(Dot(), {"a", "b", "c"}), (std::vector<String>{"c", "b", "a"}));
  // Swapped: the same order from the left, the texts under the strips.
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  for (const char* tab : {"Dot", "Box"}) {
    Paint(tab);
    const PlotClass& p = String(tab) == "Dot" ? Dot() : Main();
    std::vector<const LabelShape*> found;
    for (const LabelShape* l : Shapes<LabelShape>(p)) {
      if (l->Text == "a" || l->Text == "b" || l->Text == "c") found.push_back(l);
    }
    std::sort(found.begin(), found.end(), [](auto* x, auto* y) { return x->X < y->X; });
    ASSERT_EQ(found.size(), 3u) << tab;
    EXPECT_EQ(found[0]->Text + found[1]->Text + found[2]->Text, "cba") << tab;
    for (auto* l : found) EXPECT_GT(l->Y, p.Bottom) << tab;
  }
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_TRUE(TestDriver::PressKey(*window, "o"));
  Paint("Dot");
  EXPECT_EQ(LabelsTopDown(Dot(), {"a", "b", "c"}), (std::vector<String>{"a", "b", "c"}));
  Tick("OrderBox");
  Paint("Dot");
  std::vector<String> names;
  data->Names(data->CategoricalID("G"), names);
  EXPECT_EQ(LabelsTopDown(Dot(), {"a", "b", "c"}), std::vector<String>(names.begin() + 1, names.end()));
  // The box plot orders by mean whatever the box says; "O" still reverses it.
  Paint("Box");
  EXPECT_EQ(LabelsTopDown(Main(), {"a", "b", "c"}), (std::vector<String>{"a", "b", "c"}));

}

// The Box tab's boxes follow an edit made while it shows: 1, 2, 3, 4, 5
// with 3 made 30 sorts to 1, 2, 4, 5, 30, median 4, quartiles at the
// positions 1.5 and 4.5 (1.5 and 17.5), and the axis reaches 30.
TEST_F(UnivariateTest, BoxesFollowAnEdit) {
  Open("V\n1\n2\n3\n4\n5\n");
  Paint("Box");
  ASSERT_EQ(window->Computed.Boxes.Boxes.size(), 1u);
  EXPECT_EQ(window->Computed.Boxes.Boxes[0].Box.Median, 3);
  ASSERT_TRUE(data->EditCell(2, 0, "30"));
  Paint("Box");
  ASSERT_EQ(window->Computed.Boxes.Boxes.size(), 1u);
  const UnivariateLayout::BoxSummary& box = window->Computed.Boxes.Boxes[0].Box;
  EXPECT_EQ(box.Median, 4);
  EXPECT_EQ(box.Q1, 1.5);
  EXPECT_EQ(box.Q3, 17.5);
  EXPECT_EQ(Main().Xmax, 30);
}

// So do the Dot tab's strips: the mean 3 becomes 8.4, and two clusters
// split the values into 1, 2, 4, 5 (mean 3) and 30.
TEST_F(UnivariateTest, StripsFollowAnEdit) {
  Open("V\n1\n2\n3\n4\n5\n");
  Pick("ClusterMenu", "2-means");
  Paint("Dot");
  ASSERT_EQ(window->Computed.Dots.Strips.size(), 1u);
  EXPECT_EQ(window->Computed.Dots.Strips[0].Mean, 3);
  ASSERT_TRUE(data->EditCell(2, 0, "30"));
  Paint("Dot");
  ASSERT_EQ(window->Computed.Dots.Strips.size(), 1u);
  const UnivariateStrip& strip = window->Computed.Dots.Strips[0];
  EXPECT_NEAR(strip.Mean, 8.4, 1e-12);
  ASSERT_EQ(strip.Clusters, 2);
  ASSERT_GE(strip.ClusterMeans.size(), 3u);
  EXPECT_NEAR(std::min(strip.ClusterMeans[1], strip.ClusterMeans[2]), 3, 1e-12);
  EXPECT_NEAR(std::max(strip.ClusterMeans[1], strip.ClusterMeans[2]), 30, 1e-12);
  EXPECT_EQ(Dot().Xmax, 30);
}

// A level without values keeps its strip and comes last by mean; a split
// name that is no categorical variable any more draws the unsplit plot.
TEST_F(UnivariateTest, EmptyLevelsAndVanishedSplits) {
  Open(kStandard);
  data->AddSlice(&slice);
  data->UpdateSliced();
  Pick("GroupMenu", "G");
  Pick("VariableMenu", "A");
  Paint("Dot");
  // A: c -3, 0 (mean -1.5); a -2, 1 (-0.5); b none.
  EXPECT_EQ(LabelsTopDown(Dot(), {"a", "b", "c"}), (std::vector<String>{"c", "a", "b"}));
  data->SlicesOff();
  Open("V\tG\n1\tx\n2\ty\n4\tx\n");
  window->GroupMenu->AddRow("Gone");
  Pick("GroupMenu", "Gone");
  for (const char* tab : {"Dot", "Box", "Histogram", "Density", "Quantile"}) {
    Paint(tab);
    EXPECT_EQ(window->Computed.Values.GID, 0) << tab;
    EXPECT_EQ(window->Computed.Values.Groups, 1) << tab;
  }
  EXPECT_FALSE(window->OrderBox->Visible());
}

// Degenerate samples draw without failing: nothing, one value, all equal.
TEST_F(UnivariateTest, DegenerateSamples) {
  struct Case {
    const char* text;
    double lo, hi;  // the widened value range; lo = hi = 0 for none
  };
  for (const Case& c : {Case{"V\n-1\n-2\n", 0, 0}, Case{"V\n5\n", 4.5, 5.5}, Case{"V\n-2\n-2\n", -2.2, -1.8},
                        Case{"V\n0\n0\n0\n", -0.1, 0.1}}) {
    Open(c.text);
    Pick("ErrorMenu", "Box Plot");
    Pick("ClusterMenu", "2-means");
    Pick("ModelMenu", "Weibull");
    if (c.lo == c.hi) Pick("TransformMenu", "Ln");  // no value has a logarithm
    for (const char* tab : {"Dot", "Histogram", "Density", "Box", "Quantile"}) Paint(tab);
    Paint("Dot");
    if (c.lo == c.hi) {
      EXPECT_EQ(Dot().SObs.size(), 1u) << c.text;
      continue;
    }
    EXPECT_NEAR(Dot().Xmin, c.lo, 1e-12) << c.text;
    EXPECT_NEAR(Dot().Xmax, c.hi, 1e-12) << c.text;
    Paint("Box");
    EXPECT_NEAR(Main().Xmin, c.lo, 1e-12) << c.text;
    for (const auto& s : *Main().Vectors) EXPECT_TRUE(s->IsFinite()) << c.text;
  }
  // Exp of 1000 is not finite: it is left out, so no axis runs to infinity.
  Open("V\n1\n2\n1000\n");
  Pick("TransformMenu", "Exp");
  Paint("Dot");
  EXPECT_EQ(window->Computed.Values.X.size(), 3u);
  EXPECT_NEAR(Dot().Xmax, std::exp(2.0), 1e-9);
}

// k-means bands: "2-means" of 1, 2, 3, 10, 11, 12 (kmeans, Lloyd) has the
// means 2 and 11, so one band from the plot's edge to 3 pixels short of
// 6.5; "3-means" leaves its middle cluster empty and still draws.
TEST_F(UnivariateTest, ClusterBands) {
  Open("V\n1\n2\n3\n10\n11\n12\n");
  Pick("ClusterMenu", "2-means");
  Paint("Dot");
  auto bands = [&] {
    std::vector<const BoxShape*> out;
    for (const BoxShape* b : Shapes<BoxShape>(Dot())) {
      if (b->FillColour == Platform::Rgb(229, 229, 229) && b->FillOpacity > 0) out.push_back(b);
    }
    return out;
  };
  ASSERT_EQ(bands().size(), 1u);
  const BoxShape* b = bands()[0];
  EXPECT_NEAR(b->X - std::abs(b->Width) / 2, Dot().Left, 1e-9);
  EXPECT_NEAR(b->X + std::abs(b->Width) / 2, Dot().XTransform(6.5) - 3, 1e-9);
  Pick("ClusterMenu", "3-means");
  Paint("Dot");
  ASSERT_EQ(bands().size(), 2u);
  for (const BoxShape* s : bands()) EXPECT_TRUE(s->IsFinite());
  EXPECT_EQ(Dot().SObs.size(), 7u);  // every dot drawn and selectable, no band
}

// The Box tab on 1..9, 100: box 2.75 to 8.25, whisker ends 1 and 9, one
// outside value at 100, notch 5.5 ± 1.58 × 5.5 / sqrt(10). "Notched" shows
// only while the data are split: it is ticked under a split, and stays
// ticked once the split is taken away.
TEST_F(UnivariateTest, BoxTab) {
  Open("V\tG\n1\ta\n2\tb\n3\ta\n4\tb\n5\ta\n6\tb\n7\ta\n8\tb\n9\ta\n100\tb\n");
  Paint("Box");
  EXPECT_THROW(TestDriver::PressButton(*window, "NotchBox"), TestDriver::Unreachable);
  Pick("GroupMenu", "G");
  Paint("Box");
  Tick("NotchBox");
  Pick("GroupMenu", "None");
  Paint("Box");
  EXPECT_FALSE(window->NotchBox->Visible());
  EXPECT_TRUE(window->NotchBox->Value());
  const PlotClass& p = Main();
  const BoxShape* outline = nullptr;
  const BoxShape* notch = nullptr;
  for (const BoxShape* b : Shapes<BoxShape>(p)) {
    if (b->FillOpacity == 0 && b->Y < p.Bottom) outline = b;
    if (b->FillOpacity == 50) notch = b;
  }
  ASSERT_NE(outline, nullptr);
  ASSERT_NE(notch, nullptr);
  EXPECT_NEAR(ValueAt(p, outline->X - std::abs(outline->Width) / 2), 2.75, 1e-9);
  EXPECT_NEAR(ValueAt(p, outline->X + std::abs(outline->Width) / 2), 8.25, 1e-9);
  EXPECT_NEAR(std::abs(outline->Height), 40, 1e-9);  // 4h with h = 50 × 0.8 / 4
  EXPECT_NEAR(ValueAt(p, notch->X - std::abs(notch->Width) / 2), 2.75198071331368, 1e-9);
  EXPECT_NEAR(ValueAt(p, notch->X + std::abs(notch->Width) / 2), 8.24801928668632, 1e-9);
  std::vector<double> caps;
  for (const SegmentShape* s : Shapes<SegmentShape>(p)) {
    if (s->X == s->X2 && s->Y < p.Bottom && std::abs(s->Y2 - s->Y) == 20) caps.push_back(ValueAt(p, s->X));
  }
  ASSERT_EQ(caps.size(), 2u);
  EXPECT_NEAR(caps[0], 9, 1e-9);
  EXPECT_NEAR(caps[1], 1, 1e-9);
  std::vector<const EllipseShape*> circles = Shapes<EllipseShape>(p);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(ValueAt(p, circles[0]->X - 0.85), 100, 1e-9);
  EXPECT_EQ(p.Opacity, 90);
}

// The model box: the fitted model's quartiles under the data box.
// qweibull(c(.25, .5, .75), 1.469852, 64.01999) for T (the probability-plot
// line), the same over T/10000, qnorm for -3..1 (mean -1, sd 1.581139).
TEST_F(UnivariateTest, ModelQuartileBox) {
  struct Case {
    const char* text;
    const char* model;
    double q1, median, q3;
  };
  std::ostringstream t, small;
  t << "V\n";
  small << "V\n";
  for (double v : {12, 25, 31, 44, 58, 70, 90, 115}) {
    t << v << "\n";
    small << v / 10000 << "\n";
  }
  const String tText = t.str(), smallText = small.str();
  for (const Case& c : {Case{tText.c_str(), "Weibull", 27.4278738002708, 49.8910617982019, 79.9513142765379},
                        Case{smallText.c_str(), "Weibull", 0.00274278738002708, 0.00498910617982019,
                             0.00799513142765379},
                        Case{"V\n-3\n-2\n-1\n0\n1\n", "Normal", -2.06646193452881, -1, 0.0664619345288100},
                        Case{tText.c_str(), "Normal", 32.1187315281047, 55.625, 79.1312684718953}}) {
    Open(c.text);
    Pick("ModelMenu", c.model);
    Paint("Box");
    const PlotClass& p = Main();
    const BoxShape* model = nullptr;
    for (const BoxShape* b : Shapes<BoxShape>(p)) {
      if (b->FillColour == kGrey && b->FillOpacity > 0) model = b;
    }
    ASSERT_NE(model, nullptr) << c.model;
    const double tol = 1e-9 * std::max(1.0, std::abs(c.q3));
    EXPECT_NEAR(ValueAt(p, model->X - std::abs(model->Width) / 2), c.q1, tol) << c.model;
    EXPECT_NEAR(ValueAt(p, model->X + std::abs(model->Width) / 2), c.q3, tol) << c.model;
    bool median = false;
    for (const SegmentShape* s : Shapes<SegmentShape>(p)) {
      if (s->X == s->X2 && std::abs(ValueAt(p, s->X) - c.median) < tol) median = true;
    }
    EXPECT_TRUE(median) << c.model;
  }
}

// The fit follows what it is fitted to: the variable, the slice, the
// transform, the split; a repaint that changed none fits nothing.
TEST_F(UnivariateTest, ModelIsRefittedWhenItsSampleChanges) {
  Open(kStandard);
  Pick("VariableMenu", "A");
  Pick("ModelMenu", "Normal");
  Paint("Dot");
  // A: -3, -2, 0, 1.
  EXPECT_NEAR(Estimates(0)[1], -1, 1e-12);
  Pick("VariableMenu", "T");
  Paint("Box");
  EXPECT_NEAR(Estimates(0)[1], 55.625, 1e-12);
  EXPECT_NEAR(Estimates(0)[2], 34.8504457852202, 1e-9);
  const Integer runs = window->Estimates.Runs;
  Paint("Box");
  Paint("Dot");
  EXPECT_EQ(window->Estimates.Runs, runs);
  // T's five smallest: mean 34, sd 17.678.
  data->AddSlice(&slice);
  data->UpdateSliced();
  Paint("Box");
  EXPECT_NEAR(Estimates(0)[1], 34, 1e-12);
  EXPECT_NEAR(Estimates(0)[2], 17.6776695296637, 1e-9);
  data->SlicesOff();
  // Under Ln the Weibull is fitted to ln T: the plot line of ln T.
  Pick("ModelMenu", "Weibull");
  Pick("TransformMenu", "Ln");
  Paint("Box");
  EXPECT_NEAR(Estimates(0)[1], 5.14225986558280, 1e-9);
  EXPECT_NEAR(Estimates(0)[2], 4.13326580850216, 1e-9);
  Pick("TransformMenu", "None");
  Paint("Box");
  EXPECT_NEAR(Estimates(0)[1], 1.46985249631133, 1e-9);
  // A split fits each level; a level is found by its text.
  Pick("ModelMenu", "Normal");
  Pick("GroupMenu", "G");
  Paint("Box");
  const Integer c = data->GroupID(data->CategoricalID("G"), "c");
  EXPECT_NEAR(Estimates(c)[1], (12 + 44 + 90) / 3.0, 1e-12);
  // An edit of a value refits at the next paint: T's 12 becomes 20.
  Pick("GroupMenu", "None");
  ASSERT_TRUE(data->EditCell(0, 0, "20"));
  Paint("Box");
  EXPECT_NEAR(Estimates(0)[1], 56.625, 1e-12);
  // "Weibull Sectional" keeps its derived t0 and Delay (rows 5 and 6) as
  // the fit returns them.
  Pick("ModelMenu", "Weibull Sectional");
  Paint("Box");
  std::vector<double> times = {0, 20, 25, 31, 44, 58, 70, 90, 115}, expected;
  const Reliability::FitReport report =
      Reliability::FitWeibull("Weibull Sectional", false, times, std::vector<bool>(times.size(), false), expected);
  std::vector<double> params;
  ASSERT_EQ(window->GetEstimates(0, params), report.Fitted);
  if (report.Fitted) {
    ASSERT_EQ(params.size(), 7u);
    EXPECT_EQ(params[5], expected[5]);
    EXPECT_EQ(params[6], expected[6]);
    EXPECT_NE(params[6], 0);
  } else {
    EXPECT_EQ(window->Computed.FitMessage, report.Message);
  }
}

// A sample that cannot be fitted draws no model box and says why.
TEST_F(UnivariateTest, AFailedFitDrawsNoModel) {
  Open("V\tG\n5\tx\n-1\tx\n-2\ty\n");
  Pick("ModelMenu", "Weibull");
  Pick("GroupMenu", "G");
  Paint("Box");
  std::vector<double> params;
  EXPECT_FALSE(window->GetEstimates(data->GroupID(data->CategoricalID("G"), "y"), params));
  for (const BoxShape* b : Shapes<BoxShape>(Main())) EXPECT_FALSE(b->FillColour == kGrey && b->FillOpacity > 0);
  EXPECT_FALSE(window->Computed.FitMessage.empty());
  bool shown = false;
  for (const LabelShape* l : Shapes<LabelShape>(Main())) shown = shown || l->Text == window->Computed.FitMessage;
  EXPECT_TRUE(shown);
}

// A control, or a change of the data, extracts the values and fits before
// any paint; a paint draws what was computed and extracts nothing again.
TEST_F(UnivariateTest, ValuesAreComputedOnAChangeNotOnAPaint) {
  Open(kStandard);
  window->OnActivated();  // the window at the front takes the data's flag
  Pick("ModelMenu", "Normal");
  Pick("VariableMenu", "A");
  EXPECT_EQ(window->Computed.Values.X, (std::vector<double>{0, -3, -2, 0, 1}));
  std::vector<double> params;
  ASSERT_TRUE(window->GetEstimates(0, params));
  EXPECT_NEAR(params[1], -1, 1e-12);
  for (const char* tab : {"Dot", "Histogram", "Density", "Box", "Quantile"}) {
    Paint(tab);
    window->Computed.Values.Label = "kept";
    TestDriver::CanvasPicture(CanvasOf(tab));
    EXPECT_EQ(window->Computed.Values.Label, "kept") << tab << ": a paint extracted the values again";
  }
  // A's 1 becomes 5, announced: the values and the fit follow unpainted.
  ASSERT_TRUE(data->EditCell(4, 1, "5"));
  data->UpdateChildren();
  EXPECT_EQ(window->Computed.Values.Label, "A");
  EXPECT_EQ(window->Computed.Values.X.back(), 5);
  ASSERT_TRUE(window->GetEstimates(0, params));
  EXPECT_NEAR(params[1], 0, 1e-12);
}

// Drags from the press point: jitter (5 pixels a step, whole numbers,
// 0..50), bins (10, 1..width/3), bandwidth (5, 4..150), lambda (5, 1..80).
TEST_F(UnivariateTest, DragsSetTheirSettings) {
  Open(kStandard);
  Paint("Dot");
  struct Case {
    double dy;
    Integer jitter;
  };
  for (const Case& c : {Case{-7, 23}, Case{7, 26}, Case{130, 50}, Case{-130, 0}}) {
    window->JitterSlider = 25;
    TestDriver::DragInCanvas(*window->DotCanvas, 200, 200, 200, 200 + c.dy);
    EXPECT_EQ(window->JitterSlider, c.jitter) << c.dy;
  }
  Paint("Density");
  TestDriver::DragInCanvas(*window->DensityCanvas, 300, 100, 100, 100);
  EXPECT_EQ(window->Bandwidth, 4);
  TestDriver::DragInCanvas(*window->DensityCanvas, 0, 100, 1000, 100);
  EXPECT_EQ(window->Bandwidth, 150);
  Paint("Quantile");
  TestDriver::DragInCanvas(*window->NormalCanvas, 0, 100, 400, 100);
  EXPECT_EQ(window->LambdaSlider, 80);
  window->LambdaSlider = 43;
  TestDriver::DragInCanvas(*window->NormalCanvas, 300, 100, 50, 100);
  EXPECT_EQ(window->LambdaSlider, 1);
  Paint("Histogram");
  window->BinSlider = 8;
  TestDriver::DragInCanvas(*window->HistogramCanvas, 100, 100, 135, 100);
  EXPECT_DOUBLE_EQ(window->BinSlider, 11.5);
  TestDriver::DragInCanvas(*window->HistogramCanvas, 0, 100, 9000, 100);
  EXPECT_DOUBLE_EQ(window->BinSlider, std::round(window->Plot->Width() / 3.0));
  // A vertical drag still recomputes (to the value at the press).
  TestDriver::DragInCanvas(*window->HistogramCanvas, 100, 100, 100, 300);
  EXPECT_DOUBLE_EQ(window->BinSlider, std::round(window->Plot->Width() / 3.0));
}

// A click on a dot selects its row and keeps the jitter; away from the dots
// it selects nothing; a contextual click starts no drag; a click on the Box
// tab does nothing.
TEST_F(UnivariateTest, ClicksSelectObservations) {
  Open(kStandard);
  Paint("Dot");
  const PlotClass& p = Dot();
  ASSERT_EQ(p.SObs.size(), 9u);
  Integer k = 0;
  for (Integer i = 1; i < 9; ++i) {
    if (p.SObs[static_cast<std::size_t>(i)] == 4) k = i;
  }
  ASSERT_GT(k, 0);
  const double x = p.SX[static_cast<std::size_t>(k)], y = p.SY[static_cast<std::size_t>(k)];
  TestDriver::ClickCanvas(*window->DotCanvas, x, y);
  EXPECT_EQ(window->JitterSlider, 25);
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{3});
  window->Source().SelectedRows.clear();
  TestDriver::ChooseInNextPopUp("");
  TestDriver::ClickCanvas(*window->DotCanvas, x, y + 40, true);
  EXPECT_TRUE(window->Source().SelectedRows.empty());
  Paint("Box");
  TestDriver::ClickCanvas(*window->BoxCanvas, x, y);
  EXPECT_TRUE(window->Source().SelectedRows.empty());
}

// Keys: point size of both plots, the order, the hue of the group colours.
TEST_F(UnivariateTest, Keys) {
  Open(kStandard);
  struct Case {
    const char* key;
    Integer size;
  };
  for (const Case& c : {Case{"+", 4}, Case{"+", 5}, Case{"7", 7}, Case{"-", 6}, Case{"0", 0}, Case{"-", 0}}) {
    EXPECT_TRUE(TestDriver::PressKey(*window, c.key));
    EXPECT_EQ(window->Plot->PointSize, c.size) << c.key;
    EXPECT_EQ(Dot().PointSize, c.size) << c.key;
  }
  EXPECT_TRUE(TestDriver::PressKey(*window, "O"));
  EXPECT_TRUE(window->ReverseOrder);
  EXPECT_TRUE(TestDriver::PressKey(*window, "o"));
  EXPECT_FALSE(window->ReverseOrder);
  const double hue = Numerics::HueOffset();
  Numerics::SetHueOffset(0.77);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(TestDriver::PressKey(*window, "`"));
  EXPECT_NEAR(Numerics::HueOffset(), 0.02, 1e-12);
  Numerics::SetHueOffset(hue);
  EXPECT_FALSE(TestDriver::PressKey(*window, "x"));
}

// Copy: the plot of the tab shown, its text form with Shift; Swap Axes by
// tab; the Split menu hidden on the Histogram and Density tabs.
TEST_F(UnivariateTest, MenusAndTabs) {
  Open(kStandard);
  Paint("Dot");
  window->RunMenuHandler("EditCopy");
  EXPECT_TRUE(Platform::ClipboardImage().has_value());
  TestDriver::HoldModifiers(true);
  window->RunMenuHandler("EditCopy");
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Show[Graphics[{", 0), 0u);
  // Save writes the Dot tab's plot through the picture dialog.
  const String path = ::testing::TempDir() + "univariate_save_test.png";
  std::remove(path.c_str());
  TestDriver::AnswerNextFileDialog(path);
  window->RunMenuHandler("FileSave");
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  String bytes;
  EXPECT_TRUE(Platform::ReadWholeText(path, bytes));
  EXPECT_GT(bytes.size(), 100u);
  std::remove(path.c_str());
  // With Control the whole window, controls included.
  TestDriver::HoldModifiers(false, false, true);
  window->RunMenuHandler("EditCopy");
  std::optional<Platform::RasterImage> whole = Platform::ClipboardImage();
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->Width(), window->Snapshot().Width());
  EXPECT_GT(whole->Width(), window->DotCanvas->Width());
  TestDriver::ReleaseModifiers();
  struct Case {
    const char* tab;
    bool swap;
  };
  for (const Case& c : {Case{"Dot", true}, Case{"Histogram", false}, Case{"Density", false}, Case{"Box", true},
                        Case{"Quantile", true}}) {
    TestDriver::ClickTab(*window, "PlotPanel", c.tab);
    EXPECT_EQ(TestDriver::MenuItemEnabled("EditSwapAxes"), c.swap) << c.tab;
    EXPECT_EQ(window->GroupMenu->Visible(), c.swap) << c.tab;
    EXPECT_EQ(window->SplitText->Visible(), c.swap) << c.tab;
  }
  TestDriver::ClickTab(*window, "PlotPanel", "Box");
  EXPECT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_FALSE(window->PlotHorizontal);
  Paint("Box");
  EXPECT_LT(Main().Ymin, Main().Ymax);
  EXPECT_NEAR(Main().Ymin, 12, 1e-12);
  // Swapped, the dot plot's summary marks stand right of the strip: the
  // bar runs along the vertical value axis.
  Pick("ErrorMenu", "Mean ± SD");
  Paint("Dot");
  bool vertical = false;
  for (const SegmentShape* s : Shapes<SegmentShape>(Dot())) {
    if (s->BorderColour == kGrey && s->X == s->X2 && s->X > Dot().CenterH()) {
      vertical = vertical || std::abs(std::abs(s->Y2 - s->Y) / 2 / Dot().Yscale() - 34.8504457852202) < 1e-9;
    }
  }
  EXPECT_TRUE(vertical);
  Pick("QuantileMenu", "Weibull");
  EXPECT_TRUE(window->LambdaText->Visible());
  EXPECT_FALSE(window->TukeyRText->Visible());
  Pick("QuantileMenu", "Tukey's λ");
  EXPECT_TRUE(window->TukeyRText->Visible());
  Pick("QuantileMenu", "Normal");
  EXPECT_FALSE(window->LambdaText->Visible());
}

// The values are extracted from the data and the settings alone: inside the
// slice, in the transform, finite only, sorted into the split's levels.
TEST_F(UnivariateTest, ExtractionNeedsNoWindow) {
  data = TestDriver::DataSetFromText("V\tG\tKeep\n100\ta\tin\n0\tb\tin\n10\ta\tin\n1000\tb\tout\n-5\ta\tin\n1\tb\tin\n");
  data->AddSlice(&slice);
  data->UpdateSliced();
  UnivariateSettings s;
  s.Variable = "V";
  s.Transform = UnivariateOptions::Transform::Log10;
  s.Split = "G";
  const UnivariateValues v = UnivariatePlots::Extract(*data, s);
  // log10 of 0 and of -5 is no finite number; 1000 lies outside the slice.
  EXPECT_EQ(v.X, (std::vector<double>{0, 2, 1, 0}));
  EXPECT_EQ(v.XObs, (std::vector<Integer>{0, 1, 3, 6}));
  ASSERT_EQ(v.Groups, 2);
  EXPECT_EQ(v.LevelNames, (std::vector<String>{"", "a", "b"}));
  EXPECT_EQ(v.LevelValues[1], (std::vector<double>{0, 2, 1}));
  EXPECT_EQ(v.LevelValues[2], (std::vector<double>{0, 0}));
  EXPECT_EQ(v.LevelObs[2], (std::vector<Integer>{0, 6}));
  EXPECT_EQ(v.GCounts, (std::vector<double>{0, 2, 1}));
  EXPECT_EQ(v.Label, "Log10(V)");
  s.Split = "";  // "Split:" at "None"
  const UnivariateValues whole = UnivariatePlots::Extract(*data, s);
  EXPECT_EQ(whole.Groups, 1);
  EXPECT_EQ(whole.LevelValues[1], (std::vector<double>{0, 2, 1, 0}));
}

// ---- A large data set: the values are computed beside the window ----------

using AnalysisTest::HeldWork;

class UnivariateLargeTest : public UnivariateTest {
 protected:
  // y by b, g and h, whose cells are missing in every way the data set
  // knows, with s for a slice.
  void OpenLarge() {
    OpenWindowOn(AnalysisTest::LargeGroupedData(), "VisualisePolygonPlot");
    // Unjittered, the dots lie where their values put them.
    window->JitterSlider = 0;
  }
  void TearDown() override {
    if (data) data->SetColourVariable(0);
    UnivariateTest::TearDown();
    PolygonWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    PolygonWindow::JitterStepsAtOnce = PolygonWindow::kJitterSteps;
    BesidePicture::ColoursAtOnce = BesidePicture::kColoursAtOnce;
    BesideWork::LetGoFrom = BesideWork::kLetGoFrom;
  }
  // Every shape the tab's plot drew, with its colours, and the texts the
  // window shows beside it.
  std::vector<String> Showing(const String& tab) {
    Paint(tab);
    std::ostringstream out;
    out.precision(12);
    for (const auto& shape : *(tab == "Dot" ? Dot() : Main()).Vectors) {
      const Platform::Rgb fill = shape->FillColour, border = shape->BorderColour.value_or(Platform::Rgb());
      out << static_cast<int>(shape->Kind()) << " " << shape->X << " " << shape->Y << " " << fill.Red << " "
          << fill.Green << " " << fill.Blue << " " << border.Red << " " << border.Green << " " << border.Blue;
      if (const auto* b = shape->As<BoxShape>()) out << " " << b->Width << " " << b->Height;
      if (const auto* e = shape->As<EllipseShape>()) out << " " << e->Width << " " << e->Height;
      if (const auto* l = shape->As<SegmentShape>()) out << " " << l->X2 << " " << l->Y2;
      if (const auto* p = shape->As<Platform::PathShape>()) out << " " << p->Pieces.size();
      if (const auto* t = shape->As<LabelShape>()) out << " " << t->Text;
      out << ";";
    }
    return {out.str(), window->BinsText->Text(), window->BandwidthText->Text(), window->LambdaText->Text(),
            window->TukeyRText->Text()};
  }
};

TEST_F(UnivariateLargeTest, LargeValuesAreComputedBesideWhileTheWindowAnswersAndANewChoiceReplacesThem) {
  HeldWork held;
  OpenLarge();
  // At work: the window shows, with no plot of other choices, the pointer
  // says so, and the window takes the next choice at once.
  EXPECT_TRUE(window->IsVisible());
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  Paint("Dot");
  EXPECT_TRUE(Shapes<EllipseShape>(Dot()).empty());
  Pick("GroupMenu", "g");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(*window, held);
  TestDriver::Settle();
  EXPECT_EQ(window->Computed.Values.GID, data->CategoricalID("g"));
  EXPECT_EQ(window->Computed.Values.VID, data->ContinuousID("y"));
  EXPECT_EQ(LabelsTopDown(Dot(), {"u", "v", "w"}).size(), 3u);
}

// Every tab, split and not, coloured by a level and by a number, under a
// transform, a model and a slice.
TEST_F(UnivariateLargeTest, TheValuesBesideAreTheOnesComputedDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice sliceS("s", {"in"});
  const struct {
    const char* Tab;
    const char* Split;
    const char* Colour;
    const char* Transform;
    const char* Model;
    bool Sliced;
  } cases[] = {{"Dot", "None", "", "None", "None", false},       {"Dot", "g", "b", "None", "Normal", false},
               {"Histogram", "None", "b", "None", "Normal", false}, {"Histogram", "None", "y", "None", "None", false},
               {"Density", "None", "g", "None", "Normal", false},  {"Density", "None", "y", "Log10", "None", false},
               {"Box", "h", "", "None", "Normal", false},          {"Box", "b", "", "Log10", "Weibull", true},
               {"Quantile", "None", "", "None", "Weibull", true},  {"Quantile", "g", "b", "None", "Normal", true}};
  bool sliced = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Split + " " + c.Colour + " " + c.Transform + " " + c.Model +
                 (c.Sliced ? " sliced" : ""));
    if (c.Sliced && !sliced) {
      data->AddSlice(&sliceS);
      data->UpdateSliced();
      sliced = true;
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", c.Tab));
    if (String(c.Tab) != "Histogram" && String(c.Tab) != "Density") Pick("GroupMenu", c.Split);
    Pick("TransformMenu", c.Transform);
    Pick("ModelMenu", c.Model);
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    const std::vector<String> shown = AnalysisTest::ExpectBesideAsDirect(
        *window, [this] { window->UpdateWindow(); }, [this, &c] { return Showing(c.Tab); });
    EXPECT_NE(shown.front().find(";"), String::npos);
  }
  data->RemoveSlice(1);
}

// A drag while the values are computed changes a setting the computation
// under way did not read: the tab follows it when the values come.
TEST_F(UnivariateLargeTest, ADragDuringTheWorkShowsWhenTheValuesCome) {
  HeldWork held;
  OpenLarge();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Density"));
  EXPECT_TRUE(window->Computing());
  TestDriver::DragInCanvas(*window->DensityCanvas, 300, 100, 100, 100);
  EXPECT_EQ(window->Bandwidth, 4);
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(window->Computed.Shown.Bandwidth, 4);
  const std::vector<String> shown = Showing("Density");
  EXPECT_EQ(shown, AnalysisTest::Directly([this] {
              window->UpdateWindow();
              return Showing("Density");
            }));
}

// A drag of the bins or the bandwidth on large values: its numbers are
// worked out beside while the window answers, the plot and its label
// showing those before it; the next drag replaces the work, and what comes
// is what the values worked out directly show, uncoloured, coloured by a
// level and by a number.
TEST_F(UnivariateLargeTest, ADragsNumbersAreWorkedOutBesideAndTheNextDragReplacesThem) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  const struct {
    const char* Tab;
    const char* Colour;
    double Dx;
  } cases[] = {{"Histogram", "", 60},  {"Histogram", "b", -30}, {"Histogram", "y", 40},
               {"Density", "", 40},    {"Density", "g", -20},   {"Density", "y", 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Colour);
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Paint(c.Tab);
    HeldPicture::Settled(*window);
    PlotCanvas& canvas = CanvasOf(c.Tab);
    Platform::TextLabel& label = String(c.Tab) == "Histogram" ? *window->BinsText : *window->BandwidthText;
    const String text = label.Text();
    const std::string picture = PictureDigest(TestDriver::CanvasPicture(canvas));
    held.released = false;
    const int before = held.started.load();
    TestDriver::DragInCanvas(canvas, 300, 100, 300 + c.Dx / 2, 100);
    EXPECT_TRUE(held.Started(before + 1));
    EXPECT_TRUE(window->Computing());
    EXPECT_TRUE(window->ShowsWorking());
    EXPECT_EQ(label.Text(), text);
    EXPECT_EQ(PictureDigest(TestDriver::CanvasPicture(canvas)), picture);
    TestDriver::DragInCanvas(canvas, 300, 100, 300 + c.Dx, 100);
    held.released = true;
    HeldPicture::Settled(*window);
    EXPECT_GE(held.cancelled.load(), 1);
    EXPECT_FALSE(window->ShowsWorking());
    EXPECT_NE(label.Text(), text);
    // Every shape and text, and the picture to the pixel.
    auto seen = [&] {
      std::vector<String> shown = Showing(c.Tab);
      shown.push_back(PictureDigest(TestDriver::CanvasPicture(canvas)));
      return shown;
    };
    const std::vector<String> beside = seen();
    EXPECT_EQ(beside, AnalysisTest::Directly([&] {
                window->UpdateWindow();
                return seen();
              }));
  }
}

TEST_F(UnivariateLargeTest, ClosingTheWindowStopsTheWorkOfADrag) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  Paint("Density");
  HeldPicture::Settled(*window);
  held.released = false;
  // Works replaced while the window settled were stopped too: only those
  // begun by the drag are counted.
  const int before = held.started.load(), cancelledBefore = held.cancelled.load();
  TestDriver::DragInCanvas(*window->DensityCanvas, 300, 100, 340, 100);
  EXPECT_TRUE(held.Started(before + 1));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  Platform::Background::WaitForAll();
  EXPECT_EQ(held.cancelled.load() - cancelledBefore, held.started.load() - before);
  EXPECT_EQ(Platform::Background::Running(), 0);
}

TEST_F(UnivariateLargeTest, CopyDuringTheWorkTakesThePlotOfTheChoicesShown) {
  HeldWork held;
  OpenLarge();
  EXPECT_GT(AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held).CountPixels(Platform::Rgb{0, 0, 0}), 0);
}

TEST_F(UnivariateLargeTest, ClosingTheWindowStopsTheWorkOfItsValues) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The variable, the split and a numeric colour variable with its colour
// levels are copied a part at each turn of the event loop; a choice
// meanwhile is taken, and the values come as the ones computed directly.
TEST_F(UnivariateLargeTest, TheVariablesAndTheColourLevelsAreCopiedAPartAtATime) {
  HeldWork held;
  held.released = true;
  PolygonWindow::CellsCopiedAtOnce = 1000;
  OpenLarge();
  data->SetColourVariable(data->VariableID("y"));
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Histogram"));
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(held.started.load(), 0);
  Pick("DisplayMenu", "Count");
  for (int turn = 0; turn < 100 && window->Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  TestDriver::Settle();
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(held.started.load(), 1);
  const std::vector<String> beside = Showing("Histogram");
  EXPECT_EQ(beside, AnalysisTest::Directly([this] {
              window->UpdateWindow();
              return Showing("Histogram");
            }));
}

// ---- The Dot tab's large picture is drawn beside the window ---------------

class UnivariatePictureTest : public UnivariateLargeTest {
 protected:
  void OpenAndHoldTheNextPicture(HeldWork& drawing) {
    HeldPicture::OpenAndHoldTheNextPicture(drawing, [this] { OpenLarge(); }, window);
  }
  // The Dot tab as a user sees it: its picture to the pixel, with every
  // shape and text.
  std::vector<String> Seen() {
    std::vector<String> seen = Showing("Dot");
    seen.push_back(PictureDigest(TestDriver::CanvasPicture(*window->DotCanvas)));
    return seen;
  }
  std::vector<String> Direct() {
    return AnalysisTest::Directly([this] {
      window->UpdateWindow();
      return Seen();
    });
  }
};

TEST_F(UnivariatePictureTest, TheWindowAnswersWhileALargePictureIsDrawnAndANewChoiceDrawsAnew) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  const std::string before = PictureDigest(TestDriver::CanvasPicture(*window->DotCanvas));
  // A point size draws the dots again, beside: meanwhile the canvas shows
  // its last picture and the pointer the work.
  TestDriver::PressKey(*window, "5");
  EXPECT_TRUE(drawing.Started(2));
  EXPECT_TRUE(window->Drawing());
  EXPECT_FALSE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(PictureDigest(TestDriver::CanvasPicture(*window->DotCanvas)), before);
  // A new choice is taken at once: its values are worked out, then their
  // picture drawn in place of the one held.
  Pick("ErrorMenu", "Box Plot");
  EXPECT_TRUE(HeldPicture::AnswerTillStarted(*window, drawing, 3));
  drawing.released = true;
  HeldPicture::Settled(*window);
  EXPECT_EQ(drawing.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  const std::vector<String> beside = Seen();
  EXPECT_NE(beside.back(), before);
  EXPECT_EQ(beside, Direct());
}

TEST_F(UnivariatePictureTest, AResizeDuringTheDrawingGivesThePictureOfTheNewSize) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  ASSERT_TRUE(drawing.Started(2));
  window->SetSize(window->Width() + 80, window->Height() + 20);
  drawing.released = true;
  HeldPicture::Settled(*window);
  HeldPicture::ExpectThePictureOfItsCanvas(*window->DotCanvas, Dot());
  const std::vector<String> beside = Seen();
  EXPECT_EQ(beside, Direct());
}

TEST_F(UnivariatePictureTest, ClosingTheWindowStopsItsDrawing) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  HeldPicture::ExpectClosingStopsTheSecondPicture(drawing);
}

// Split and not, vertical, coloured by a level and by a number, with each
// display and clusters, inside a slice.
TEST_F(UnivariatePictureTest, ThePictureBesideIsTheOneDrawnDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice sliceS("s", {"in"});
  const struct {
    const char* Split;
    const char* Colour;
    const char* Display;
    const char* Cluster;
    bool Swapped, Sliced;
  } cases[] = {{"None", "", "None", "None", false, false},     {"g", "b", "Mean ± CI", "None", false, false},
               {"None", "y", "Box Plot", "3-means", false, false}, {"h", "", "Mean ± SD", "2-means", true, false},
               {"b", "g", "None", "None", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Split) + " " + c.Colour + " " + c.Display + " " + c.Cluster + (c.Swapped ? " swapped" : "") +
                 (c.Sliced ? " sliced" : ""));
    if (c.Sliced) {
      data->AddSlice(&sliceS);
      data->UpdateSliced();
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Pick("GroupMenu", c.Split);
    Pick("ErrorMenu", c.Display);
    Pick("ClusterMenu", c.Cluster);
    if (c.Swapped != !window->PlotHorizontal) {
      ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
    }
    window->UpdateWindow();
    HeldPicture::Settled(*window);
    const std::vector<String> beside = Seen();
    EXPECT_GT(Dot().SObs.size(), 1000u);
    EXPECT_EQ(beside, Direct());
  }
  data->RemoveSlice(1);
}

// The dots drift by steps drawn from the program's random stream, on the
// main thread, in the order they are drawn, a part at each turn of the event
// loop: from the same stream and the same start a drawing beside puts every
// dot where a drawing here does.
TEST_F(UnivariatePictureTest, JitteredDotsBesideLieWhereTheyLieDrawnDirectly) {
  HeldWork held;
  held.released = true;
  PolygonWindow::JitterStepsAtOnce = 700;
  OpenLarge();
  window->JitterSlider = 40;
  Pick("GroupMenu", "g");
  auto fromTheStart = [this] {
    window->Jitter = JitterTrack();
    Platform::SeedUniformDraw(29);
    window->UpdateWindow();
    HeldPicture::Settled(*window);
    return Seen();
  };
  const std::vector<String> beside = fromTheStart();
  EXPECT_EQ(beside, AnalysisTest::Directly(fromTheStart));
}

// Every view of the Quantile tab, with a model and split, coloured by a
// level: its picture beside is the one drawn directly, to the pixel.
TEST_F(UnivariatePictureTest, TheQuantilePictureBesideIsTheOneDrawnDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Quantile"));
  const struct {
    const char* View;
    const char* Split;
    const char* Model;
    const char* Colour;
  } cases[] = {{"Empirical", "None", "Normal", ""},
               {"Normal", "g", "Normal", "g"},
               {"Tukey's λ", "None", "None", "b"},
               {"Weibull", "b", "Weibull", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.View) + " " + c.Split + " " + c.Model + " " + c.Colour);
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Pick("QuantileMenu", c.View);
    Pick("GroupMenu", c.Split);
    Pick("ModelMenu", c.Model);
    // Drawn again: a view's first lines take the opacity the plot was
    // left at by the view drawn before it.
    auto seen = [this] {
      window->UpdateWindow();
      HeldPicture::Settled(*window);
      std::vector<String> shown = Showing("Quantile");
      shown.push_back(PictureDigest(TestDriver::CanvasPicture(*window->NormalCanvas)));
      return shown;
    };
    seen();
    const std::vector<String> beside = seen();
    EXPECT_GT(Main().SObs.size(), 1000u);
    EXPECT_EQ(beside, AnalysisTest::Directly(seen));
  }
}

// The Box tab's picture, its outside values among them, is drawn beside:
// meanwhile the window answers and the pointer shows the work, a new
// drawing (a point size) takes the place of the one under way, and closing
// the window stops it.
TEST_F(UnivariatePictureTest, TheWindowAnswersWhileALargeBoxPictureIsDrawn) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  const int before = drawing.started.load();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Box"));
  ASSERT_TRUE(HeldPicture::AnswerTillStarted(*window, drawing, before + 1));
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_LT(Main().Vectors->ShapeCount(), 5u);
  TestDriver::PressKey(*window, "4");
  EXPECT_TRUE(drawing.Started(before + 2));
  // The first drawing counts its stop when its thread sees it.
  EXPECT_TRUE(drawing.Cancelled(HeldPicture::gCancelledBeforeTheHold + 1));
  EXPECT_EQ(drawing.cancelled.load() - HeldPicture::gCancelledBeforeTheHold, 1);
  HeldPicture::ExpectClosingStopsTheSecondPicture(drawing);
}

// Split and not, swapped, notched, with a model and coloured by the split,
// some values far outside the whiskers: the Box picture beside is the one
// drawn directly, to the pixel.
TEST_F(UnivariatePictureTest, TheBoxPictureBesideIsTheOneDrawnDirectly) {
  HeldWork held;
  held.released = true;
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  for (Integer row = 0; row < 40; ++row)
    ASSERT_TRUE(data->EditCell(row * 3, 0, std::to_string(row % 2 ? 90 + row : -60 - row)));
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Box"));
  const struct {
    const char* Split;
    const char* Model;
    const char* Colour;
    bool Swapped, Notched;
  } cases[] = {{"None", "None", "", false, false},
               {"g", "Normal", "g", false, false},
               {"b", "Weibull", "", true, true},
               {"h", "None", "b", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Split) + " " + c.Model + " " + c.Colour + (c.Swapped ? " swapped" : "") +
                 (c.Notched ? " notched" : ""));
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Pick("GroupMenu", c.Split);
    Pick("ModelMenu", c.Model);
    // Ticked once, it stays.
    if (c.Notched && !window->NotchBox->Value()) Tick("NotchBox");
    if (c.Swapped != !window->PlotHorizontal) {
      ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
    }
    auto seen = [this] {
      window->UpdateWindow();
      HeldPicture::Settled(*window);
      std::vector<String> shown = Showing("Box");
      shown.push_back(PictureDigest(TestDriver::CanvasPicture(*window->BoxCanvas)));
      return shown;
    };
    // Drawn again: the boxes' lines take the opacity the plot was left at
    // by the notch drawn before them.
    seen();
    const int drawings = drawing.started.load();
    const std::vector<String> beside = seen();
    EXPECT_GT(drawing.started.load(), drawings);
    EXPECT_GT(Main().Vectors->ShapeCount(), 40u);
    EXPECT_EQ(beside, AnalysisTest::Directly(seen));
  }
}

// The Dot and the Quantile tabs' colours are taken from the data set a part
// at each turn, no drawing begun meanwhile; an edit or a recolouring between
// the parts stops them, and the picture drawn is that of the data set as it
// then stands.
TEST_F(UnivariatePictureTest, ColoursTakenInPartsGiveWayToAnEditOrARecolouring) {
  HeldWork held;
  held.released = true;
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  const struct {
    const char* Tab;
    bool Edit;
  } cases[] = {{"Dot", false}, {"Dot", true}, {"Quantile", false}, {"Quantile", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + (c.Edit ? " edit" : " recolouring"));
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", c.Tab));
    data->SetColourVariable(data->VariableID("g"));
    HeldPicture::Settled(*window);
    const auto seen = [&] {
      std::vector<String> shown = Showing(c.Tab);
      shown.push_back(PictureDigest(TestDriver::CanvasPicture(CanvasOf(c.Tab))));
      return shown;
    };
    const std::vector<String> before = seen();
    // Held, a drawing begun at once would still run.
    drawing.released = false;
    HeldPicture::ExpectTheColoursTakenInParts(*window, drawing, "5", [&] {
      drawing.released = true;
      if (c.Edit) {
        ASSERT_TRUE(data->EditCell(3, 0, String(c.Tab) == "Dot" ? "400" : "500"));
      } else {
        data->SetColourVariable(data->VariableID("b"));
      }
      EXPECT_TRUE(window->Computing());
    });
    const std::vector<String> beside = seen();
    EXPECT_NE(beside, before);
    EXPECT_EQ(beside, AnalysisTest::Directly([&] {
                window->UpdateWindow();
                return seen();
              }));
  }
}

// The values and dots that a new choice replaces, and then the marks of the
// picture that its picture replaces, are let go of beside the window: while
// that is held the window answers, the new values come and their picture is
// the one drawn directly.
TEST_F(UnivariatePictureTest, TheValuesReplacedAreLetGoOfBesideTheWindow) {
  HeldWork held;
  held.released = true;
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  HeldPicture::HeldLetGo lettingGo;
  OpenLarge();
  lettingGo.released = true;
  HeldPicture::Settled(*window);
  lettingGo.released = false;
  const int before = lettingGo.started.load();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Quantile"));
  ASSERT_TRUE(lettingGo.Started(before + 1));
  for (long turn = 0; turn < 100000000 && (window->Computing() || window->Drawing()); ++turn) {
    TestDriver::Settle();
    std::this_thread::yield();
  }
  EXPECT_FALSE(window->Computing() || window->Drawing());
  // The last values, the last result and the last picture's marks.
  EXPECT_TRUE(lettingGo.Handed(3));
  const auto seen = [this] {
    std::vector<String> shown = Showing("Quantile");
    shown.push_back(PictureDigest(TestDriver::CanvasPicture(*window->NormalCanvas)));
    return shown;
  };
  const std::vector<String> beside = seen();
  lettingGo.released = true;
  EXPECT_EQ(beside, AnalysisTest::Directly([&] {
              window->UpdateWindow();
              return seen();
            }));
}

// Closing the window gives up its values and their colours, and its dots'
// drift, beside: the window is gone at once while they are held, and then
// they are freed.
TEST_F(UnivariatePictureTest, AClosedWindowsValuesAreLetGoOfBeside) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Histogram"));
  HeldPicture::Settled(*window);
  const std::weak_ptr<const UnivariateValueColours> colours = window->Computed.Colours;
  ASSERT_FALSE(colours.expired());
  HeldPicture::ExpectClosingGivesUpBeside(window, colours, 2);
}

// A drag of λ while the Tukey view's picture is drawn gives the picture of
// the new λ, the samples the held one reads kept for it.
TEST_F(UnivariatePictureTest, ALambdaDragDuringTheQuantileDrawingGivesItsPicture) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  drawing.released = true;
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Quantile"));
  Pick("QuantileMenu", "Tukey's λ");
  HeldPicture::Settled(*window);
  drawing.released = false;
  const int before = drawing.started.load();
  TestDriver::PressKey(*window, "4");
  ASSERT_TRUE(drawing.Started(before + 1));
  TestDriver::DragInCanvas(*window->NormalCanvas, 200, 100, 260, 100);
  EXPECT_TRUE(drawing.Started(before + 2));
  drawing.released = true;
  HeldPicture::Settled(*window);
  EXPECT_GE(drawing.cancelled.load(), 1);
  const auto picture = [this] {
    std::vector<String> shown = Showing("Quantile");
    shown.push_back(PictureDigest(TestDriver::CanvasPicture(*window->NormalCanvas)));
    return shown;
  };
  const std::vector<String> beside = picture();
  EXPECT_EQ(beside, AnalysisTest::Directly([&] {
              window->UpdateWindow();
              return picture();
            }));
}

}  // namespace univariatewindow_test
