// The Bivariate Plots window driven as a user drives it: menus, drags, keys,
// clicks. What it draws is read back from the plot's recorded shapes; the
// fitted numbers were computed in R.
#include "plots/scatterwindow.h"

#include "plots/univariatewindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <sstream>

#include "../analysis/analysis_support.h"
#include "data/datafile.h"
#include "data/workers.h"
#include "support/fixture.h"
#include "platform/random.h"
#include "numerics/axes.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/onebased.h"
#include "platform/pictures.h"
#include "platform/reach.h"
#include "platform/qt/dotblend.h"
#include "platform/vectorpicture.h"
#include "plot/graphs.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "plots/heldpicture.h"
#include "plots/optionkinds.h"
#include "plots/plotshapes.h"

namespace scatterwindow_test {

using Platform::EllipseShape;
using Platform::SegmentShape;
using Platform::BoxShape;

const double kHeight[] = {1.2, 2.5, 3.1, 4.7, 5.0, 6.3, 7.7, 8.1, 9.4, 10.6, 11.2, 12.9};
const double kWeight[] = {2.9, 4.1, 5.6, 6.0, 8.3, 8.1, 9.9, 11.6, 11.2, 13.8, 13.1, 15.9};
const char* kGroup[] = {"a", "b", "a", "b", "a", "b", "a", "b", "a", "b", "a", "b"};

std::unique_ptr<DataWindow> MakeData(const String& text) {
  return TestDriver::DataSetFromText(text);
}

// Weight first, so that it is the Y variable and Height the X variable.
std::unique_ptr<DataWindow> StandardData() {
  std::ostringstream s;
  s << "Weight\tHeight\tG\n";
  for (int i = 0; i < 12; ++i) s << kWeight[i] << "\t" << kHeight[i] << "\t" << kGroup[i] << "\n";
  return MakeData(s.str());
}

class ScatterTest : public WindowTest<ScatterWindow> {
 protected:
  void Open(std::unique_ptr<DataWindow> d) { OpenWindowOn(std::move(d), "VisualiseScatterplot"); }
  // Paints the tab on show as the canvas would.
  void PaintScatter() { TestDriver::CanvasPicture(*window->ScatterCanvas); }
  String Alpha() { return TestDriver::LabelText(*window, "AlphaText"); }
  const PlotClass& Plot() { return *window->Plot; }
  // The y value of a pixel row of the plot.
  double ValueAt(double row) {
    return Plot().Ymin + (static_cast<double>(Plot().Bottom) - row) / Plot().Yscale();
  }
  template <class T>
  std::vector<const T*> Shapes() {
    std::vector<const T*> out;
    for (const auto& s : *Plot().Vectors) {
      if (const T* t = s->template As<T>()) out.push_back(t);
    }
    return out;
  }

  // The line pieces of the scatter painted with that many threads.
  std::vector<std::tuple<double, double, double, double>> Pieces(int threads) {
    Workers::SetThreadCount(threads);
    PaintScatter();
    Workers::SetThreadCount(0);
    std::vector<std::tuple<double, double, double, double>> out;
    for (const SegmentShape* s : Shapes<SegmentShape>()) out.emplace_back(s->X, s->Y, s->X2, s->Y2);
    return out;
  }

  // The bootstrap band of the uncoloured curve as last painted: at each
  // pixel column where both its limits lie inside the plot (a segment
  // wholly outside is not drawn), the lower and upper limit in data units.
  std::map<long, std::pair<double, double>> Band() {
    const Platform::Rgb colour = Graphs::VeryLight(Graphs::OverPoints(Platform::Rgb(0, 0, 0)));
    std::map<long, std::vector<double>> ends;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (!s->BorderColour || *s->BorderColour != colour || s->X == s->X2) continue;
      ends[std::lround(s->X2)].push_back(ValueAt(s->Y2));
    }
    std::map<long, std::pair<double, double>> band;
    for (const auto& [column, values] : ends) {
      if (values.size() == 2) band[column] = {*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end())};
    }
    return band;
  }
  // The data x of a pixel column.
  double XAt(double column) { return Plot().Xmin + (column - static_cast<double>(Plot().Left)) / Plot().Xscale(); }
};

TEST_F(ScatterTest, OpensWithItsMenusAndDefaults) {
  Open(StandardData());
  EXPECT_EQ(window->Title(), "Bivariate Plots");
  EXPECT_EQ(window->YVariableMenu->Text(), "Weight");
  EXPECT_EQ(window->XVariableMenu->Text(), "Height");
  EXPECT_EQ(window->Curve->RowCount(), 16);
  EXPECT_EQ(window->Curve->Text(), "None");
  EXPECT_EQ(window->XTransformMenu->RowCount(), 10);
  EXPECT_EQ(window->PlotPanel->TabCount(), 3);
  EXPECT_EQ(window->PlotPanel->TabCaption(2), "Joint CI");
  EXPECT_FALSE(window->IntervalsMenu->Visible());
  EXPECT_TRUE(window->UpdateDensity);
  EXPECT_EQ(window->ChildID, 1);
  PaintScatter();
  EXPECT_EQ(Alpha(), "");
  // Twelve dots recorded for selection, with their observations.
  ASSERT_EQ(Plot().SObs.size(), 13u);
  EXPECT_EQ(Plot().SObs[12], 12);
}

// The equation under the plot for each fitted curve: lm, lm on logarithms,
// nls, and the power law's own root (found with uniroot).
TEST_F(ScatterTest, EquationTextOfEachCurve) {
  Open(StandardData());
  struct Case {
    const char* curve;
    const char* text;
  };
  for (const Case& c : {Case{"LS Linear", "Weight = 1.76 + 1.08 Height"}, Case{"LS Linear (0,0)", "Weight = 1.28 Height"},
                        Case{"LS Power", "Weight = 2.33 Height^(0.724)"}, Case{"LS Exponential", "Weight = 3.27 e^(0.134 Height)"},
                        Case{"Exponential", "Weight = 3.98 e^(0.111 Height)"}, Case{"Power", "Weight = 2.20 Height^(0.757)"},
                        Case{"Loess", "α = 0.55"}, Case{"Mean", "Bins = 6"}, Case{"Median", "Bins = 6"},
                        Case{"Density", "Bins = 6"}, Case{"LS Quartic", ""}, Case{"Identity", ""},
                        Case{"Join Points", ""}}) {
    Pick("Curve", c.curve);
    PaintScatter();
    EXPECT_EQ(Alpha(), c.text) << c.curve;
  }
  // A transformed X keeps the transform in the equation.
  Pick("XTransformMenu", "Ln");
  Pick("Curve", "LS Linear");
  PaintScatter();
  EXPECT_EQ(Alpha().substr(Alpha().size() - 10), "Ln(Height)");
}

// Headings as spreadsheets write them: the equation names the response and
// shows whole under the plot (the pairs lie on y = 8.57 + 0.000996 x).
TEST_F(ScatterTest, AnEquationOfLongHeadingsShowsWholeWithItsResponse) {
  Open(MakeData("Savings ratio (%),Income per head (USD)\n9.566,1000\n10.562,2000\n11.558,3000\n12.554,4000\n"));
  Pick("Curve", "LS Linear");
  PaintScatter();
  EXPECT_EQ(Alpha(), "Savings ratio (%) = 8.57 + 0.000996 Income per head (USD)");
  EXPECT_EQ(Platform::CutTexts(*window->AlphaText), std::vector<String>{});
}

// A variable menu widens to show a long heading whole, into the room before
// the transform menus' captions, at the window's size and wider.
TEST_F(ScatterTest, TheVariableMenusShowLongHeadingsWhole) {
  Open(MakeData("Savings ratio (%),Income per head (USD),Pop under 15 (%)\n9.5,1000,30\n10.5,2000,41\n11.5,3000,25\n"));
  Pick("XVariableMenu", "Income per head (USD)");
  for (const int width : {600, 900}) {
    window->SetSize(width, 600);
    TestDriver::Settle();
    for (const char* menu : {"YVariableMenu", "XVariableMenu"}) {
      const auto& m = TestDriver::Control<Platform::ChoiceMenu>(*window, menu);
      EXPECT_EQ(Platform::CutTexts(m), std::vector<String>{}) << menu << " at " << width;
      const char* caption = String(menu) == "YVariableMenu" ? "StaticText3" : "StaticText4";
      const auto& label = TestDriver::Control<Platform::TextLabel>(*window, caption);
      EXPECT_LT(m.Rect().Left + m.Rect().Width, label.Rect().Left) << menu << " at " << width;
    }
  }
  EXPECT_EQ(window->XVariableMenu->Text(), "Income per head (USD)");
  // The small font's menus show their rows whole as well.
  EXPECT_EQ(Platform::CutTexts(TestDriver::Control<Platform::ChoiceMenu>(*window, "Curve")), std::vector<String>{});
}

// The upper limit of each band at its first vertex, the plot's left edge
// (x = 1.2): predict(fit, interval = ) in R.
TEST_F(ScatterTest, BandsAtTheirFirstVertex) {
  Open(StandardData());
  struct Case {
    const char* curve;
    const char* band;
    const char* level;
    double upper;
  };
  for (const Case& c : {Case{"LS Linear", "Confidence", "95%", 3.94078291539983},
                        Case{"LS Linear", "Prediction", "95%", 4.9045709164084},
                        Case{"LS Linear", "Confidence", "99%", 4.31435771045989},
                        Case{"LS Cubic", "Confidence", "95%", 4.47159383037537},
                        Case{"LS Linear (0,0)", "Prediction", "95%", 3.94414513077741},
                        Case{"LS Power", "Confidence", "95%", 3.1047747401777},
                        Case{"LS Exponential", "Prediction", "95%", 5.7500911935387}}) {
    data->SetConfidenceLevel(c.level);
    Pick("Curve", c.curve);
    EXPECT_TRUE(window->IntervalsMenu->Visible());
    Pick("IntervalsMenu", c.band);
    PaintScatter();
    ASSERT_DOUBLE_EQ(Plot().Xmin, 1.2);
    bool found = false;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (s->X == static_cast<double>(Plot().Left) && std::fabs(ValueAt(s->Y) - c.upper) < 1e-9) found = true;
    }
    EXPECT_TRUE(found) << c.curve << " " << c.band << " " << c.level;
  }
}

TEST_F(ScatterTest, BootstrapBandOnlyForTheLinesOnBothScales) {
  Open(StandardData());
  Platform::SeedUniformDraw(3);
  Pick("Curve", "LS Linear");
  Pick("IntervalsMenu", "None");
  PaintScatter();
  std::size_t plain = Shapes<SegmentShape>().size();
  Pick("IntervalsMenu", "Bootstrap");
  PaintScatter();
  std::size_t withBand = Shapes<SegmentShape>().size();
  EXPECT_GT(withBand, plain + 40);
  // The band's vertices lie on both sides of the fitted line
  // 1.75929061017639 + 1.08087681593571 x (lm), about as many above as below.
  int above = 0, below = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (!s->BorderColour || *s->BorderColour != Graphs::VeryLight(Graphs::OverPoints(Platform::Rgb(0, 0, 0)))) continue;
    if (s->X == s->X2) continue;  // bin edges, when drawn
    double x = Plot().Xmin + (s->X2 - static_cast<double>(Plot().Left)) / Plot().Xscale();
    double fit = 1.75929061017639 + 1.08087681593571 * x;
    (ValueAt(s->Y2) > fit ? above : below) += 1;
  }
  EXPECT_GT(above, 20);
  EXPECT_GT(below, 20);
  EXPECT_LT(std::abs(above - below), 8);
  // Quadratic and Exponential draw their curve only.
  for (const char* curve : {"LS Quadratic", "LS Exponential"}) {
    Pick("Curve", curve);
    PaintScatter();
    std::size_t bootstrap = Shapes<SegmentShape>().size();
    Pick("IntervalsMenu", "None");
    PaintScatter();
    EXPECT_EQ(Shapes<SegmentShape>().size(), bootstrap) << curve;
    Pick("IntervalsMenu", "Bootstrap");
  }
}

// A repaint (the canvas uncovered, or the window resized and back) draws
// the band it drew before: the paint draws the resampled lines of the
// result and takes no draw from the random stream.
TEST_F(ScatterTest, BootstrapBandIsTheSameAtEveryRepaint) {
  Open(StandardData());
  struct Case {
    const char* curve;
    Integer colour;  // 3 colours the pairs by G
  };
  for (const Case& c : {Case{"LS Linear", 0}, Case{"LS Power", 0}, Case{"LS Linear", 3}, Case{"LS Power", 3}}) {
    data->SetColourVariable(c.colour);
    Pick("Curve", c.curve);
    Pick("IntervalsMenu", "None");
    const std::size_t plain = Pieces(0).size();
    Pick("IntervalsMenu", "Bootstrap");
    const auto first = Pieces(0);
    EXPECT_GT(first.size(), plain + 40) << c.curve << " " << c.colour;
    Platform::SeedUniformDraw(5);
    window->ScatterCanvas->Invalidate();
    EXPECT_EQ(Pieces(0), first) << c.curve << " " << c.colour;
    const double next = Platform::UniformDraw();
    Platform::SeedUniformDraw(5);
    EXPECT_EQ(next, Platform::UniformDraw()) << "the paint drew from the random stream";
    const Integer width = window->Width(), height = window->Height();
    window->SetSize(width + 240, height + 120);
    TestDriver::Settle();
    EXPECT_NE(Pieces(0), first) << "the plot did not change its size";
    window->SetSize(width, height);
    TestDriver::Settle();
    EXPECT_EQ(Pieces(0), first) << c.curve << " " << c.colour;
  }
}

// The band is resampled when its settings or the data set's change, and each
// new band lies about the fitted line 1.75929061017639 + 1.08087681593571 x
// (lm) at every column; at 99% it is wider than at 95%.
TEST_F(ScatterTest, BootstrapBandIsResampledForNewSettingsAboutTheLine) {
  Open(StandardData());
  Pick("Curve", "LS Linear");
  auto meanWidth = [](const std::map<long, std::pair<double, double>>& band) {
    double sum = 0;
    for (const auto& [column, limits] : band) sum += limits.second - limits.first;
    return sum / static_cast<double>(band.size());
  };
  std::vector<std::map<long, std::pair<double, double>>> bands;
  const std::vector<std::function<void()>> changes = {
      [&] { Pick("IntervalsMenu", "Bootstrap"); },
      [&] {
        Pick("IntervalsMenu", "None");
        Pick("IntervalsMenu", "Bootstrap");
      },
      [&] { data->SetConfidenceLevel("99%"); },
  };
  for (std::size_t k = 0; k < changes.size(); ++k) {
    // Each band draws its resamples from a stream seeded alike, so that what
    // earlier tests drew from it does not decide how wide the bands come out.
    Platform::SeedUniformDraw(17 + k);
    changes[k]();
    PaintScatter();
    const auto band = Band();
    ASSERT_GT(band.size(), 20u) << k;
    for (const auto& [column, limits] : band) {
      const double fit = 1.75929061017639 + 1.08087681593571 * XAt(static_cast<double>(column));
      EXPECT_LT(limits.first, fit) << k << " column " << column;
      EXPECT_GT(limits.second, fit) << k << " column " << column;
    }
    for (const auto& earlier : bands) EXPECT_NE(band, earlier) << k;
    bands.push_back(band);
  }
  // For a normal spread the ratio is z(.995) / z(.975) = 1.31; resampling
  // 200 times moves each band's ends by a few per cent.
  EXPECT_GT(meanWidth(bands[2]), 1.2 * meanWidth(bands[1]));
}

TEST_F(ScatterTest, IterativeFitsThatFailSaySo) {
  // No positive x for the power law, no positive y for the exponential.
  Open(MakeData("Weight\tHeight\n-1\t-1\n-3\t-2\n-2\t-3\n-5\t-4\n"));
  for (const char* curve : {"Power", "Exponential"}) {
    Pick("Curve", curve);
    PaintScatter();
    EXPECT_EQ(Alpha(), "Failed to converge") << curve;
    for (const SegmentShape* s : Shapes<SegmentShape>()) EXPECT_NE(s->BorderOpacity, 80) << curve;
    EXPECT_EQ(Plot().SObs.size(), 5u);  // the dots are drawn all the same
  }
}

// A fit stands out of a cloud of points however dense: every line of it
// is drawn after the last point, wider than a pixel and in a colour other
// than the points'.
TEST_F(ScatterTest, FitsAreDrawnOverThePointsToStandOut) {
  Open(MakeData("Weight\tHeight\n1\t1.2\n2\t1.9\n3\t3.4\n4\t3.8\n5\t5.3\n6\t5.9\n"));
  for (const char* curve : {"LS Linear", "LS Quadratic", "Loess", "Join Points", "Identity", "Power"}) {
    Pick("Curve", curve);
    PaintScatter();
    const LinesOverPoints over = LinesDrawnOverPoints(
        Plot(), [](const EllipseShape&) { return true; }, [](const SegmentShape&) { return true; });
    ASSERT_TRUE(over.PointsDrawn) << curve;
    ASSERT_FALSE(over.Lines.empty()) << curve << ": no line after the points";
    for (const SegmentShape* line : over.Lines) {
      ASSERT_TRUE(line->BorderColour) << curve;
      EXPECT_NE(*line->BorderColour, over.PointColour) << curve;
      EXPECT_GT(line->BorderWidth, 1) << curve;
    }
  }
}

// Coloured by G, each level's straight line (with and without a band) lies
// on its own least-squares line (lm on each level's six pairs) across the
// plot.
TEST_F(ScatterTest, EachLevelsStraightLineLiesOnItsFit) {
  Open(StandardData());
  data->SetColourVariable(3);
  Pick("Curve", "LS Linear");
  // Intercept and slope, the intercepts in order.
  const std::vector<std::pair<double, double>> fits = {{0.948034964241117, 1.19316608014531},
                                                       {2.45014056407001, 0.96540310147819}};
  for (const char* band : {"None", "Confidence"}) {
    Pick("IntervalsMenu", band);
    PaintScatter();
    std::vector<std::pair<double, double>> drawn;
    for (const SegmentShape* s : Shapes<SegmentShape>()) {
      if (!(s->BorderWidth > 1)) continue;
      EXPECT_GT(std::fabs(s->X2 - s->X), 0.9 * static_cast<double>(Plot().Right - Plot().Left)) << band;
      const double slope = (ValueAt(s->Y2) - ValueAt(s->Y)) / (XAt(s->X2) - XAt(s->X));
      drawn.emplace_back(ValueAt(s->Y) - slope * XAt(s->X), slope);
    }
    std::sort(drawn.begin(), drawn.end());
    ASSERT_EQ(drawn.size(), fits.size()) << band;
    for (std::size_t i = 0; i < fits.size(); ++i) {
      EXPECT_NEAR(drawn[i].first, fits[i].first, 1e-9) << band;
      EXPECT_NEAR(drawn[i].second, fits[i].second, 1e-9) << band;
    }
  }
}

TEST_F(ScatterTest, JoinPointsFollowsTheRowOrder) {
  Open(MakeData("Weight\tHeight\n1\t1\n3\t3\n2\t2\n"));
  Pick("Curve", "Join Points");
  PaintScatter();
  std::vector<std::pair<double, double>> ends;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->BorderColour == Graphs::OverPoints(Platform::Rgb(0, 0, 0)) && s->BorderOpacity == 80) {
      ends.push_back({Plot().Xmin + (s->X - static_cast<double>(Plot().Left)) / Plot().Xscale(),
                      Plot().Xmin + (s->X2 - static_cast<double>(Plot().Left)) / Plot().Xscale()});
    }
  }
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].first, 1, 1e-9);
  EXPECT_NEAR(ends[0].second, 3, 1e-9);
  EXPECT_NEAR(ends[1].first, 3, 1e-9);
  EXPECT_NEAR(ends[1].second, 2, 1e-9);
}

TEST_F(ScatterTest, DensityCurveBandwidthAndBinsWithoutSpread) {
  Open(MakeData("Weight\tHeight\n1\t1\n2\t2\n4\t3\n"));
  Pick("Curve", "Density");
  // One bin over the whole range: its values 1, 2, 4 give h = 3 / 52.5.
  TestDriver::DragInCanvas(*window->ScatterCanvas, 100, 100, 0, 100);
  PaintScatter();
  EXPECT_EQ(TestDriver::LabelText(*window, "BandwidthText"), "Bandwidth = 0.0571");
  std::size_t withCurve = Shapes<SegmentShape>().size();
  EXPECT_GT(withCurve, 100u);

  // A bin whose values are all 0 has no spread to scale a bandwidth from:
  // no curve, and the label keeps its text.
  Open(MakeData("Weight\tHeight\n0\t1\n0\t2\n0\t3\n"));
  Pick("Curve", "Density");
  TestDriver::DragInCanvas(*window->ScatterCanvas, 100, 100, 0, 100);
  PaintScatter();
  EXPECT_EQ(TestDriver::LabelText(*window, "BandwidthText"), "Bandwidth:");
  for (const SegmentShape* s : Shapes<SegmentShape>()) EXPECT_NE(s->BorderOpacity, 80);
}

// Every row of each option menu, and every tab, is read into a kind of its
// own: a row the reading did not know would pass as the first row's kind.
// The reading ignores letter case and refuses a text that names no row.
TEST_F(ScatterTest, EachRowOfAnOptionReadsAsItsOwnKind) {
  Open(StandardData());
  using Read = int (*)(const ScatterSettings&);
  const std::pair<Platform::ChoiceMenu*, Read> menus[] = {
      {window->XTransformMenu, [](const ScatterSettings& s) { return static_cast<int>(s.XTransform); }},
      {window->YTransformMenu, [](const ScatterSettings& s) { return static_cast<int>(s.YTransform); }},
      {window->Curve, [](const ScatterSettings& s) { return static_cast<int>(s.Curve); }},
      {window->IntervalsMenu, [](const ScatterSettings& s) { return static_cast<int>(s.Intervals); }},
      {window->DensityMenu, [](const ScatterSettings& s) { return static_cast<int>(s.DensityShow); }},
  };
  for (const auto& [menu, read] : menus) {
    EXPECT_EQ(KindsOfRows(*window, *menu, read), static_cast<std::size_t>(menu->RowCount())) << menu->RowText(0);
  }
  EXPECT_EQ(KindsOfTabs(*window, "PlotPanel", *window->PlotPanel), 3u);

  EXPECT_EQ(Scatter::ParseBand("prediction"), ScatterBand::Prediction);
  EXPECT_EQ(Scatter::ParseTab("joint ci"), ScatterTab::JointCI);
  EXPECT_EQ(AxisTransforms::Parse("square root"), AxisTransform::SquareRoot);
  for (const char* unknown : {"", "Predictions", "Log", "Sqrt", "Contour"}) {
    EXPECT_FALSE(Scatter::ParseBand(unknown)) << unknown;
    EXPECT_FALSE(Scatter::ParseDensityShow(unknown)) << unknown;
    EXPECT_FALSE(AxisTransforms::Parse(unknown)) << unknown;
    EXPECT_FALSE(Scatter::ParseTab(unknown)) << unknown;
  }
}

TEST_F(ScatterTest, CurveChoiceShowsItsControls) {
  Open(StandardData());
  struct Case {
    const char* curve;
    bool intervals, bandwidth;
  };
  for (const Case& c : {Case{"LS Power", true, false}, Case{"LS Exponential", true, false},
                        Case{"Power", false, false}, Case{"Exponential", false, false},
                        Case{"Density", false, true}, Case{"Loess", false, false}, Case{"LS Linear", true, false}}) {
    Pick("Curve", c.curve);
    EXPECT_EQ(window->IntervalsMenu->Visible(), c.intervals) << c.curve;
    EXPECT_EQ(window->IntervalsText->Visible(), c.intervals) << c.curve;
    EXPECT_EQ(window->BandwidthText->Visible(), c.bandwidth) << c.curve;
  }
}

TEST_F(ScatterTest, BinMeansAreDrawnAtBinCentres) {
  Open(StandardData());
  // Bigger dots, so the bin discs (radius 3) stand apart from them.
  EXPECT_TRUE(TestDriver::PressKey(*window, "5"));
  Pick("Curve", "Mean");
  PaintScatter();
  // R: tapply(Weight, bin, mean) over six bins of 1.2 .. 12.9.
  const double means[] = {4.2, 7.15, 8.1, 10.75, 12.5, 14.5};
  std::vector<const EllipseShape*> discs;
  for (const EllipseShape* e : Shapes<EllipseShape>()) {
    if (e->Width == 6) discs.push_back(e);
  }
  ASSERT_EQ(discs.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    double centre = 1.2 + (12.9 - 1.2) * (i + 0.5) / 6;
    EXPECT_NEAR(discs[i]->X - 1, Plot().XTransform(centre), 1e-9);
    EXPECT_NEAR(ValueAt(discs[i]->Y - 1), means[i], 1e-9);
  }
  // Five inner bin edges, very light, from top to bottom of the plot.
  std::size_t edges = 0;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->X == s->X2 && s->Y == static_cast<double>(Plot().Top)) ++edges;
  }
  EXPECT_EQ(edges, 5u);
}

TEST_F(ScatterTest, DragsChangeTheSettingsAndAClickSelectsRows) {
  Open(StandardData());
  Pick("Curve", "Mean");
  auto& canvas = *window->ScatterCanvas;
  TestDriver::DragInCanvas(canvas, 100, 100, 150, 130);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 1.0);
  EXPECT_DOUBLE_EQ(window->Drag.YSlider, 0.8);
  PaintScatter();
  EXPECT_EQ(Alpha(), "Bins = 10");
  // Far past the edge: clamped; back again from the press point.
  TestDriver::DragInCanvas(canvas, 100, 100, -900, 100);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.0);
  TestDriver::DragInCanvas(canvas, 100, 100, 120, 100);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.2);
  // On the density canvas 150 pixels span the range.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Density"));
  TestDriver::DragInCanvas(*window->DensityCanvas, 100, 100, 175, 100);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.7);

  // A click on observation 5's dot selects its row (row 4) and leaves the settings.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Scatter"));
  PaintScatter();
  double px = Plot().XTransform(5.0), py = Plot().YTransform(8.3);
  TestDriver::ClickCanvas(canvas, px, py);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.7);
  EXPECT_EQ(window->Source().SelectedRows, std::vector<Integer>{4});
  // A click on the density canvas selects nothing new.
  window->Source().SelectedRows.clear();
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Density"));
  TestDriver::ClickCanvas(*window->DensityCanvas, px, py);
  EXPECT_TRUE(window->Source().SelectedRows.empty());
}

// Each window keeps the observations behind its own points: another window
// reading other variables of the same data set in between does not move the
// dots (and so what a click on them selects) onto other observations.
TEST_F(ScatterTest, DotsKeepTheirObservationsAfterAnotherWindowReadTheData) {
  // Observation 1 has no Weight, so the scatter's dots are observations 2 to
  // 12; the other window's variable is present in every row.
  std::ostringstream s;
  s << "Weight\tHeight\tG\n\t" << kHeight[0] << "\t" << kGroup[0] << "\n";
  for (int i = 1; i < 12; ++i) s << kWeight[i] << "\t" << kHeight[i] << "\t" << kGroup[i] << "\n";
  Open(MakeData(s.str()));
  PaintScatter();
  const std::vector<Integer> dots(Plot().SObs.begin() + 1, Plot().SObs.end());
  ASSERT_EQ(dots, (std::vector<Integer>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  auto& other = TestDriver::OpenWindow<PolygonWindow>("VisualisePolygonPlot", data.get());
  ASSERT_TRUE(TestDriver::PickPopUpRow(other, "VariableMenu", "Height"));
  TestDriver::CanvasPicture(*other.DotCanvas);
  PaintScatter();  // draws what it computed before
  EXPECT_EQ(std::vector<Integer>(Plot().SObs.begin() + 1, Plot().SObs.end()), dots);
}

TEST_F(ScatterTest, KeysSetThePointSizeAndTurnTabs) {
  Open(StandardData());
  struct Case {
    const char* key;
    Integer size;
  };
  for (const Case& c : {Case{"9", 9}, Case{"+", 10}, Case{"+", 11}, Case{"+", 12}, Case{"+", 12},
                        Case{"0", 0}, Case{"-", 0}, Case{"3", 3}}) {
    EXPECT_TRUE(TestDriver::PressKey(*window, c.key));
    EXPECT_EQ(window->Plot->PointSize, c.size) << c.key;
  }
  EXPECT_FALSE(TestDriver::PressKey(*window, "x"));
  TestDriver::HoldModifiers(false, false, false, true);
  Platform::KeyPress right{String(1, char(29)), Platform::CurrentModifiers()};
  EXPECT_FALSE(window->DeliverKey(right));  // not on the Scatter tab
  TestDriver::ClickTab(*window, "PlotPanel", "Density");
  EXPECT_TRUE(window->DeliverKey(right));
  EXPECT_EQ(window->PlotPanel->ShownCaption(), "Joint CI");
  Platform::KeyPress left{String(1, char(28)), Platform::CurrentModifiers()};
  EXPECT_TRUE(window->DeliverKey(left));
  EXPECT_TRUE(window->DeliverKey(left));
  EXPECT_EQ(window->PlotPanel->ShownCaption(), "Scatter");
}

TEST_F(ScatterTest, SwapAxesAndColourGroups) {
  Open(StandardData());
  ASSERT_TRUE(window->RunMenuHandler("EditSwapAxes").has_value());
  EXPECT_EQ(window->XVariableMenu->Text(), "Weight");
  EXPECT_EQ(window->YVariableMenu->Text(), "Height");
  window->RunMenuHandler("EditSwapAxes");

  // Colouring by G through the canvas's contextual menu: one line per level,
  // no equation, and the dots keep their places.
  Pick("Curve", "LS Linear");
  PaintScatter();
  std::vector<Integer> xs(Plot().SX);
  // Edit > Colour as the data window fills it: "None", then every variable,
  // enabled by the application while there is a front data set.
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  ASSERT_NE(colour, nullptr);
  colour->RemoveAllChildren();
  std::vector<String> items = data->ColourMenuItems();
  for (std::size_t k = 0; k < items.size(); ++k) {
    DataWindow* d = data.get();
    colour->AddItem("Colour" + items[k], items[k]).OwnAction = [d, k](Platform::MenuNode&) {
      d->SetColourVariable(static_cast<Integer>(k));
    };
  }
  TestDriver::ChooseInNextPopUp("ColourG");
  TestDriver::ClickCanvas(*window->ScatterCanvas, 50, 50, true);
  EXPECT_EQ(data->ColourVariable, 3);
  PaintScatter();
  EXPECT_EQ(Alpha(), "");
  EXPECT_EQ(Plot().SX, xs);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.5);  // the contextual click dragged nothing
  std::set<std::tuple<int, int, int>> colours;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->BorderColour && s->X != s->X2) {
      colours.insert({s->BorderColour->Red, s->BorderColour->Green, s->BorderColour->Blue});
    }
  }
  EXPECT_TRUE(colours.count({Numerics::GroupColour(1).Red, Numerics::GroupColour(1).Green, Numerics::GroupColour(1).Blue}));
  EXPECT_TRUE(colours.count({Numerics::GroupColour(2).Red, Numerics::GroupColour(2).Green, Numerics::GroupColour(2).Blue}));
}

// Each level's line is fitted to that level's pairs alone, whatever the
// order of the observations: level a lies on y = 1 + 2x, b on y = 10 − x,
// c on y = 5, their observations interleaved.
TEST_F(ScatterTest, ColouredPaintFitsEachLevelToItsOwnPairs) {
  std::ostringstream s;
  s << "Weight\tHeight\tG\n";
  const char* level[] = {"a", "b", "c", "b", "a", "a", "c", "b", "a", "b"};
  const double height[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int i = 0; i < 10; ++i) {
    double h = height[i];
    double w = level[i][0] == 'a' ? 1 + 2 * h : level[i][0] == 'b' ? 10 - h : 5;
    s << w << "\t" << h << "\t" << level[i] << "\n";
  }
  Open(MakeData(s.str()));
  Pick("Curve", "LS Linear");
  data->SetColourVariable(3);
  PaintScatter();
  const double slope[] = {2, -1, 0};
  const double pixels = Plot().Yscale() / Plot().Xscale();
  for (Integer g = 1; g <= 3; ++g) {
    Platform::Rgb colour = Numerics::GroupColour(g);
    int seen = 0;
    for (const SegmentShape* line : Shapes<SegmentShape>()) {
      if (!line->BorderColour || *line->BorderColour != colour || line->X == line->X2) continue;
      ++seen;
      EXPECT_NEAR((line->Y2 - line->Y) / (line->X2 - line->X), -slope[g - 1] * pixels, 1e-6) << "level " << g;
    }
    EXPECT_GT(seen, 0) << "level " << g;
  }
  // The dots keep the observations' own colours.
  std::size_t dots = 0;
  for (const EllipseShape* dot : Shapes<EllipseShape>()) {
    if (dot->FillColour == Numerics::GroupColour(1) || dot->FillColour == Numerics::GroupColour(2) ||
        dot->FillColour == Numerics::GroupColour(3))
      ++dots;
  }
  EXPECT_EQ(dots, 10u);
}

// Levels whose pairs all share one x have no line: those between levels
// that have one (the levels go by their counts) draw nothing, and each of
// the others draws its own line, in its own colour and on its own fit, in
// the order of the levels, whether the line keeps only its ends, has a
// band, or is drawn a piece per grid step.
TEST_F(ScatterTest, LevelsWithoutALineLeaveEachOtherLevelItsOwn) {
  std::ostringstream s;
  s << "Weight\tHeight\tG\n";
  // a, six pairs on y = 1 + 2x; b, five at x = 2; c, four on y = 10 - x;
  // d, three at x = 3; e, three on y = 5.
  for (int i = 1; i <= 6; ++i) {
    s << 1 + 2 * i << "\t" << i << "\ta\n";
    if (i <= 5) s << i << "\t2\tb\n";
    if (i <= 4) s << 10 - i << "\t" << i << "\tc\n";
    if (i <= 3) s << i << "\t3\td\n";
  }
  for (int i = 1; i <= 3; ++i) s << 5 << "\t" << i << "\te\n";
  Open(MakeData(s.str()));
  data->SetColourVariable(3);
  struct LineCase {
    const char* Curve;
    const char* Band;
  };
  const LineCase cases[] = {{"LS Linear", "None"}, {"LS Linear", "Confidence"}, {"LS Quadratic", "None"}};
  const double slope[] = {2, 0, -1, 0, 0};
  for (const LineCase& c : cases) {
    Pick("Curve", c.Curve);
    Pick("IntervalsMenu", c.Band);
    PaintScatter();
    const double pixels = Plot().Yscale() / Plot().Xscale();
    std::vector<Integer> order;
    for (const SegmentShape* line : Shapes<SegmentShape>()) {
      if (!line->BorderColour || line->X == line->X2 || line->BorderWidth != Graphs::kOverPointsWidth) continue;
      Integer level = 0;
      for (Integer g = 1; g <= 5; ++g) {
        if (*line->BorderColour == Graphs::OverPoints(Numerics::GroupColour(g))) level = g;
      }
      ASSERT_NE(level, 0) << c.Curve << ", " << c.Band;
      if (order.empty() || order.back() != level) order.push_back(level);
      EXPECT_NEAR((line->Y2 - line->Y) / (line->X2 - line->X), -slope[level - 1] * pixels, 1e-6)
          << c.Curve << ", " << c.Band << ", level " << level;
    }
    EXPECT_EQ(order, (std::vector<Integer>{1, 3, 5})) << c.Curve << ", " << c.Band;
  }
}

TEST_F(ScatterTest, ActivationAfterADataChangeRefillsTheMenus) {
  Open(StandardData());
  Pick("YVariableMenu", "Height");
  window->UpdateDensity = false;
  data->FlagChildren();
  window->OnActivated();
  EXPECT_FALSE(data->UpdateChild[1]);
  EXPECT_EQ(window->YVariableMenu->Text(), "Height");
  EXPECT_EQ(window->XVariableMenu->Text(), "Height");
  EXPECT_TRUE(window->UpdateDensity);
  // Without a new change, activation refills nothing.
  window->UpdateDensity = false;
  window->OnActivated();
  EXPECT_FALSE(window->UpdateDensity);
  window->Close();
  EXPECT_EQ(data->Children[1], nullptr);
}

TEST_F(ScatterTest, CopyPutsThePlotOnTheClipboard) {
  Open(StandardData());
  PaintScatter();
  window->RunMenuHandler("EditCopy");
  EXPECT_TRUE(Platform::ClipboardImage().has_value());
  TestDriver::HoldModifiers(true);
  window->RunMenuHandler("EditCopy");
  EXPECT_EQ(TestDriver::ClipboardText().rfind("Show[Graphics[{", 0), 0u);
  TestDriver::ReleaseModifiers();

  // Save hands the same plot to the picture dialog; the file is written.
  String path = ::testing::TempDir() + "scatter_save_test.png";
  std::remove(path.c_str());
  TestDriver::AnswerNextFileDialog(path);
  window->RunMenuHandler("FileSave");
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  String bytes;
  EXPECT_TRUE(Platform::ReadWholeText(path, bytes));
  EXPECT_GT(bytes.size(), 100u);
  std::remove(path.c_str());
}

// The joint region's extremes: coef ± sqrt(2 qf(.95, 2, n − 2)) SE in R.
TEST_F(ScatterTest, JointRegionTab) {
  Open(StandardData());
  Pick("XTransformMenu", "Ln");  // not applied to the region
  TestDriver::ClickTab(*window, "PlotPanel", "Joint CI");
  TestDriver::CanvasPicture(*window->JointCanvas);
  const Platform::PathShape* outline = nullptr;
  for (const Platform::PathShape* p : Shapes<Platform::PathShape>()) {
    if (p->FillColour == Platform::Rgb(240, 240, 240)) outline = p;
  }
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->Pieces.size(), 128u);
  double lo = 1e300, hi = -1e300, slo = 1e300, shi = -1e300;
  for (const auto& piece : outline->Pieces) {
    double u = Plot().Xmin + (piece.X1 - static_cast<double>(Plot().Left)) / Plot().Xscale();
    double v = ValueAt(piece.Y1);
    lo = std::min(lo, u), hi = std::max(hi, u), slo = std::min(slo, v), shi = std::max(shi, v);
  }
  EXPECT_NEAR(lo, 0.445342824145756, 1e-3);
  EXPECT_NEAR(hi, 3.07323839620702, 1e-3);
  EXPECT_NEAR(slo, 0.911429179662618, 1e-2);
  EXPECT_NEAR(shi, 1.25032445220881, 1e-2);
}

// The density of the twelve pairs at the opening smoothing (t = 0.005),
// written out as the sum of damped cosines over the binned points.
TEST_F(ScatterTest, DensityShadingAndContours) {
  Open(StandardData());
  TestDriver::ClickTab(*window, "PlotPanel", "Density");
  TestDriver::CanvasPicture(*window->DensityCanvas);
  EXPECT_FALSE(window->UpdateDensity);
  constexpr Integer n = 64;
  const double t = 0.005, pi = std::acos(-1.0);
  auto cellOf = [](double v, double lo, double hi) {
    double r = hi - lo;
    return static_cast<Integer>(std::ceil(n * (v - (lo - r / 4)) / (1.5 * r)));
  };
  auto kernel = [&](Integer from, Integer to) {
    double sum = 0;
    for (Integer k = 0; k < n; ++k) {
      double wave = pi * static_cast<double>(k);
      sum += (k == 0 ? 1 : 2) * std::exp(-wave * wave * t / 2) *
             std::cos(wave * (2 * static_cast<double>(from - 1) + 1) / (2.0 * n)) *
             std::cos(wave * (2 * static_cast<double>(to - 1) + 1) / (2.0 * n));
    }
    return sum / static_cast<double>(n);
  };
  auto density = [&](Integer row, Integer column) {
    double d = 0;
    for (int p = 0; p < 12; ++p) {
      d += kernel(cellOf(kHeight[p], 1.2, 12.9), column) * kernel(cellOf(kWeight[p], 2.9, 15.9), row) / 12;
    }
    return d;
  };
  double m = 0;
  Integer bi = 0, bj = 0;
  for (Integer i = 12; i <= 53; ++i) {
    for (Integer j = 12; j <= 53; ++j) {
      double d = density(i, j);
      if (d > m) m = d, bi = i, bj = j;
    }
  }
  // The shading is one image; its black pixels are those of the darkest
  // cell, in that cell's place in the plot rectangle.
  const auto images = Shapes<Platform::ImageShape>();
  ASSERT_EQ(images.size(), 1u);
  const Platform::ImageShape& image = *images[0];
  const double W = static_cast<double>(Plot().Width()), H = static_cast<double>(Plot().Height());
  const double cellLeft = static_cast<double>(Plot().Left) + W * static_cast<double>(bj - 1) / 42.6667 - W / 4;
  const double cellBottom = static_cast<double>(Plot().Top) + H - H * static_cast<double>(bi - 1) / 42.6667 + H / 4;
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (Integer r = 0; r < image.Rows; ++r) {
    for (Integer c = 0; c < image.Columns; ++c) {
      if (image.Pixels[static_cast<std::size_t>(r * image.Columns + c)] != Platform::Rgb(0, 0, 0)) continue;
      const double x = image.X - image.Width / 2 + static_cast<double>(c) + 0.5;
      const double y = image.Y - image.Height / 2 + static_cast<double>(r) + 0.5;
      xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
  }
  ASSERT_LE(xmin, xmax) << "no black pixel";
  EXPECT_NEAR(xmin, cellLeft, 1.0);
  EXPECT_NEAR(xmax, cellLeft + W / 42.6667, 1.0);
  EXPECT_NEAR(ymax, cellBottom, 1.0);
  EXPECT_NEAR(ymin, cellBottom - H / 42.6667, 1.0);
  // Contours: six levels, light to dark greys; with "Both" all black.
  Pick("DensityMenu", "Contours");
  TestDriver::CanvasPicture(*window->DensityCanvas);
  std::set<int> greys;
  for (const SegmentShape* s : Shapes<SegmentShape>()) {
    if (s->BorderColour && s->BorderWidth == 1 && s->X != s->X2 && s->Y != s->Y2) greys.insert(s->BorderColour->Red);
  }
  std::set<int> expected;
  for (int l = 1; l <= 6; ++l) expected.insert(Graphs::GreyLevel(1 - l / 7.0).Red);
  for (int g : expected) EXPECT_TRUE(greys.count(g)) << g;
  EXPECT_TRUE(Shapes<BoxShape>().size() < 5);  // no shading
  EXPECT_TRUE(Shapes<Platform::ImageShape>().empty());
}

String ColumnsText(const std::vector<std::pair<String, String>>& rows) {
  String text = "Weight\tHeight\n";
  for (const auto& r : rows) text += r.first + "\t" + r.second + "\n";
  return text;
}

// Nothing crashes or hangs on degenerate data, on every curve and band.
TEST_F(ScatterTest, DegenerateDataDrawsWithoutFailing) {
  struct Case {
    const char* name;
    String text;
  };
  const Case cases[] = {
      {"no pairs", ColumnsText({{"*", "1"}, {"2", "*"}, {"*", "*"}})},
      {"one pair", ColumnsText({{"2", "3"}})},
      {"all x equal", ColumnsText({{"1", "4"}, {"2", "4"}, {"5", "4"}, {"3", "4"}})},
      {"all y equal", ColumnsText({{"4", "1"}, {"4", "2"}, {"4", "5"}, {"4", "3"}, {"4", "7"}})},
      {"two pairs", ColumnsText({{"1", "1"}, {"2", "3"}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(MakeData(c.text));
    // Set in code: with all x equal the window disables both menus.
    for (Integer k = 0; k < window->Curve->RowCount(); ++k) {
      window->Curve->SetSelectedIndex(k);
      String curve = window->Curve->Text();
      for (Integer b = 0; b < window->IntervalsMenu->RowCount(); ++b) {
        window->IntervalsMenu->SetSelectedIndex(b);
        String band = window->IntervalsMenu->Text();
        PaintScatter();
        for (const auto& s : *Plot().Vectors) EXPECT_TRUE(s->IsFinite()) << curve << " " << band;
      }
    }
    TestDriver::ClickTab(*window, "PlotPanel", "Density");
    for (const char* show : {"Density", "Contours", "Both"}) {
      Pick("DensityMenu", show);
      TestDriver::CanvasPicture(*window->DensityCanvas);
    }
    TestDriver::ClickTab(*window, "PlotPanel", "Joint CI");
    TestDriver::CanvasPicture(*window->JointCanvas);
    window->Close();
  }
}

// The numbers behind the Scatter tab come from the data set and the settings
// alone: no window is open here.
TEST(ScatterCompute, FitsFromTheDataAndTheSettings) {
  std::ostringstream s;
  s << "Weight\tHeight\tG\n";
  for (int i = 0; i < 12; ++i) s << kWeight[i] << "\t" << kHeight[i] << "\t" << kGroup[i] << "\n";
  auto data = TestDriver::DataSetFromText(s.str());
  ScatterSettings settings;
  settings.XVariable = "Height";
  settings.YVariable = "Weight";
  settings.Curve = ScatterCurveKind::LSLinear;
  ScatterResult r = Scatter::Compute(*data, settings);
  ASSERT_EQ(r.Curves.size(), 1u);
  EXPECT_EQ(r.Equation, "Weight = 1.76 + 1.08 Height");
  // coef(lm(Weight ~ Height))
  ASSERT_TRUE(r.Curves[0].Fit);
  EXPECT_NEAR(r.Curves[0].Fit->Estimate->Element[2], 1.0808768159357118, 1e-12);
  EXPECT_DOUBLE_EQ(r.Xmin, 1.2);
  EXPECT_DOUBLE_EQ(r.Xmax, 12.9);

  settings.Curve = ScatterCurveKind::Mean;
  settings.XSlider = 0;  // the fewest bins
  r = Scatter::Compute(*data, settings);
  EXPECT_EQ(r.Equation, "Bins = " + std::to_string(ScatterFits::BinCount(0)));

  data->SetColourVariable(3);
  settings.Curve = ScatterCurveKind::LSLinear;
  r = Scatter::Compute(*data, settings);
  ASSERT_EQ(r.Curves.size(), 2u);
  EXPECT_EQ(Platform::UpperBound(r.Curves[0].X) + Platform::UpperBound(r.Curves[1].X), 12);
  EXPECT_EQ(r.Equation, "");  // coloured lines show no equation
}

// Weight, Height and Group: n pairs about a curve, in `levels` groups taken in turn.
std::unique_ptr<DataWindow> GroupedPairs(int n, int levels) {
  std::ostringstream s;
  s << "Weight\tHeight\tGroup\n";
  Platform::SeedUniformDraw(11);
  for (int i = 0; i < n; ++i) {
    const double x = 10 * Platform::UniformDraw();
    s << 2 + 0.3 * x * x + Platform::UniformDraw() << "\t" << x << "\tg" << i % levels << "\n";
  }
  return TestDriver::DataSetFromText(s.str());
}

// The canvas of a plot coloured by many levels, its dots blended straight
// into the picture, shows exactly the pixels the painter draws them with.
TEST_F(ScatterTest, DotsBlendedIntoTheCanvasAreThePixelsThePainterDraws) {
  Open(GroupedPairs(3000, 40));
  data->SetColourVariable(3);
  Pick("Curve", "LS Linear");
  const std::size_t before = Platform::DirectlyBlendedDots();
  const Platform::RasterImage blended = TestDriver::CanvasPicture(*window->ScatterCanvas);
  EXPECT_GE(Platform::DirectlyBlendedDots() - before, 3000u);
  const std::size_t between = Platform::DirectlyBlendedDots();
  Platform::SetCanvasShortcuts(*window->ScatterCanvas, {.DirectDots = false});
  const Platform::RasterImage painted = TestDriver::CanvasPicture(*window->ScatterCanvas);
  EXPECT_EQ(Platform::DirectlyBlendedDots(), between);
  ASSERT_EQ(blended.Width(), painted.Width());
  ASSERT_EQ(blended.Height(), painted.Height());
  Integer differing = 0;
  for (Integer y = 0; y < blended.Height(); ++y)
    for (Integer x = 0; x < blended.Width(); ++x) differing += blended.PixelAt(x, y) != painted.PixelAt(x, y);
  EXPECT_EQ(differing, 0);
}

// A plot of twelve hundred levels, each level's wide fitted line over the
// dots, drawn in one pass (no other thread free to draw bands): with the
// lines the later ones cover left out, and the dots under pixels the lines
// settle, the canvas shows exactly the pixels the painter draws with every
// shape.
TEST_F(ScatterTest, ManyLevelsLinesAndDotsLeftOutAreThePixelsThePainterDraws) {
  Open(GroupedPairs(24000, 1200));
  data->SetColourVariable(3);
  Pick("Curve", "LS Linear");
  const int most = Platform::SetDrawingThreads(1);
  const std::size_t before = Platform::LeftOutShapes();
  const Platform::RasterImage some = TestDriver::CanvasPicture(*window->ScatterCanvas);
  EXPECT_GT(Platform::LeftOutShapes() - before, 100u);
  Platform::SetCanvasShortcuts(*window->ScatterCanvas, {false, false, false});
  const Platform::RasterImage painted = TestDriver::CanvasPicture(*window->ScatterCanvas);
  Platform::SetDrawingThreads(most);
  ASSERT_EQ(some.Width(), painted.Width());
  ASSERT_EQ(some.Height(), painted.Height());
  Integer differing = 0;
  for (Integer y = 0; y < some.Height(); ++y)
    for (Integer x = 0; x < some.Width(); ++x) differing += some.PixelAt(x, y) != painted.PixelAt(x, y);
  EXPECT_EQ(differing, 0);
}

// The lines of many levels, their values found on several threads, are the
// lines found one level after another, piece by piece.
TEST_F(ScatterTest, ManyLevelsDrawTheSameLinesOnThreadsAsInTurn) {
  Open(GroupedPairs(24000, 150));
  data->SetColourVariable(3);
  // A straight line is one line a level; a power curve a piece per grid step.
  for (const auto& [curve, least] : {std::pair{"LS Linear", std::size_t{150}}, std::pair{"LS Power", std::size_t{150 * 50}}}) {
    Pick("Curve", curve);
    const auto inTurn = Pieces(1);
    const auto threaded = Pieces(4);
    EXPECT_GE(inTurn.size(), least) << curve;
    if (least == 150) {
      EXPECT_LT(inTurn.size(), 300u) << curve;
    }
    ASSERT_EQ(threaded.size(), inTurn.size()) << curve;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < inTurn.size(); ++i) differing += threaded[i] != inTurn[i];
    EXPECT_EQ(differing, 0u) << curve;
  }
}

// After a resize the many levels' curves are found again for the plot as it
// is now: a power curve drawn on threads is the one computed afresh and drawn
// level by level at the new size, not the pieces of the size it was first
// drawn at.
TEST_F(ScatterTest, ManyLevelsDrawTheirCurvesForThePlotAsItIsAfterAResize) {
  Open(GroupedPairs(24000, 150));
  data->SetColourVariable(3);
  Pick("Curve", "LS Power");
  const auto before = Pieces(4);
  window->SetSize(window->Width() + 240, window->Height() + 120);
  TestDriver::Settle();
  const auto threaded = Pieces(4);
  // Computed afresh at this size and drawn level by level.
  window->UpdateWindow();
  const auto inTurn = Pieces(1);
  ASSERT_NE(threaded, before) << "the plot did not change its size";
  ASSERT_EQ(threaded.size(), inTurn.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < inTurn.size(); ++i) differing += threaded[i] != inTurn[i];
  EXPECT_EQ(differing, 0u);
}

// Many levels over many pairs are fitted on several threads: each level's
// fit is the one a single thread makes, in every number.
TEST(ScatterCompute, LevelsFittedOnThreadsAreTheLevelsFittedInTurn) {
  auto data = GroupedPairs(24000, 60);
  data->SetColourVariable(3);
  ScatterSettings settings;
  settings.XVariable = "Height";
  settings.YVariable = "Weight";
  for (const char* curve : {"LS Linear", "LS Quadratic", "LS Power"}) {
    settings.Curve = ScatterCurves::Parse(curve).value();
    Workers::SetThreadCount(1);
    const ScatterResult inTurn = Scatter::Compute(*data, settings);
    Workers::SetThreadCount(4);
    const ScatterResult threaded = Scatter::Compute(*data, settings);
    Workers::SetThreadCount(0);
    ASSERT_EQ(inTurn.Curves.size(), 60u) << curve;
    ASSERT_EQ(threaded.Curves.size(), 60u) << curve;
    for (std::size_t g = 0; g < 60; ++g) {
      const ScatterCurve& a = inTurn.Curves[g];
      const ScatterCurve& b = threaded.Curves[g];
      EXPECT_EQ(a.X, b.X) << curve << " " << g;
      ASSERT_TRUE(a.Fit && b.Fit) << curve << " " << g;
      EXPECT_EQ(a.Fit->Estimate->Element, b.Fit->Estimate->Element) << curve << " " << g;
      EXPECT_EQ(a.Fit->ResidualError, b.Fit->ResidualError) << curve << " " << g;
      EXPECT_EQ(a.Colour, b.Colour) << curve << " " << g;
    }
    EXPECT_EQ(inTurn.Equation, threaded.Equation) << curve;
  }
}

// Exp10 of 400 and 500 is past the largest double: those pairs are left out
// and the plot and its line are drawn from the other four.
TEST_F(ScatterTest, ValuesATransformOverflowsAreLeftOut) {
  Open(MakeData("Y\tX\n1\t1\n2\t2\n3\t3\n4\t400\n5\t500\n6\t2.5\n"));
  Pick("XTransformMenu", "Exp10");
  Pick("Curve", "LS Linear");
  PaintScatter();
  EXPECT_TRUE(std::isfinite(Plot().Xmax));
  EXPECT_LE(Plot().Xmax, 2000.0);
  EXPECT_GE(Plot().Xmax, 1000.0);
  EXPECT_EQ(Shapes<EllipseShape>().size(), 4u);
  EXPECT_FALSE(Alpha().empty());
  for (const auto& shape : *Plot().Vectors) EXPECT_TRUE(shape->IsFinite());
}

// Pairs exactly on a line far from the origin (the quiz's X = 1..9 against
// LITTLE = 0.99999991..0.99999999, HUGE = 1e12..9e12 against BIG =
// 99999991..99999999): the line and its equation are drawn.
TEST_F(ScatterTest, ExactLinesFarFromTheOriginAreDrawn) {
  struct Case {
    const char* name;
    double y0, dy, x0, dx;
  } cases[] = {{"LITTLE on X", 0.99999991, 1e-8, 1, 1},
               {"BIG on HUGE", 99999991, 1, 1e12, 1e12},
               {"LITTLE on TINY", 0.99999991, 1e-8, 1e-12, 1e-12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream text;
    text.precision(17);
    text << "Y\tX\n";
    for (int i = 0; i < 9; ++i) text << c.y0 + c.dy * i << "\t" << c.x0 + c.dx * i << "\n";
    Open(MakeData(text.str()));
    Pick("Curve", "LS Linear");
    PaintScatter();
    EXPECT_FALSE(Alpha().empty());
    std::size_t lines = 0;
    for (const SegmentShape* line : Shapes<SegmentShape>())
      if (line->X != line->X2 && line->Y != line->Y2) ++lines;
    EXPECT_GT(lines, 0u);
    window->Close();
  }
}

TEST_F(ScatterTest, AMillionPoints) {
  std::ostringstream s;
  s << "Weight\tHeight\n";
  for (int i = 0; i < 1000000; ++i) s << (i % 977) * 0.5 + (i % 13) << "\t" << (i % 977) << "\n";
  Open(MakeData(s.str()));
  // So many observations are copied a part at each turn and worked out
  // beside the window.
  auto settle = [this] { HeldPicture::Settled(*window); };
  Pick("Curve", "LS Cubic");
  Pick("IntervalsMenu", "Confidence");
  settle();
  PaintScatter();
  EXPECT_EQ(Plot().SObs.size(), 1000001u);
  TestDriver::ClickTab(*window, "PlotPanel", "Density");
  settle();
  TestDriver::CanvasPicture(*window->DensityCanvas);
  TestDriver::ClickTab(*window, "PlotPanel", "Joint CI");
  settle();
  TestDriver::CanvasPicture(*window->JointCanvas);
  EXPECT_EQ(Shapes<Platform::PathShape>().size(), 1u);  // the filled region
}

// ---- A large data set: the numbers are worked out beside the window --------

using AnalysisTest::HeldWork;

class ScatterLargeTest : public ScatterTest {
 protected:
  // y against x, x missing in some observations, with z a number and g a
  // category to colour by.
  void OpenLarge() {
    Open(AnalysisTest::LargeData());
    Pick("YVariableMenu", "y");
    Pick("XVariableMenu", "x");
  }
  // The same with the straight line drawn, its work done.
  void OpenLargeWithTheLine() {
    OpenLarge();
    Pick("Curve", "LS Linear");
    Platform::Background::WaitForAll();
    TestDriver::Settle();
  }
  void TearDown() override {
    if (data) data->SetColourVariable(0);
    ScatterTest::TearDown();
    ScatterWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    BesidePicture::ColoursAtOnce = BesidePicture::kColoursAtOnce;
  }
  PlotCanvas& ShownCanvas() {
    switch (window->TabShown()) {
      case ScatterTab::Density: return *window->DensityCanvas;
      case ScatterTab::JointCI: return *window->JointCanvas;
      case ScatterTab::Scatter: break;
    }
    return *window->ScatterCanvas;
  }
  // What the tab shown shows: the texts under the plot, its ranges, the
  // observations it marks and a digest of its picture's every pixel.
  std::vector<String> Showing() {
    const Platform::RasterImage picture = TestDriver::CanvasPicture(ShownCanvas());
    String pixels;
    for (Integer y = 0; y < picture.Height(); ++y)
      for (Integer x = 0; x < picture.Width(); ++x) {
        const Platform::Rgb c = picture.PixelAt(x, y);
        pixels += {static_cast<char>(c.Red), static_cast<char>(c.Green), static_cast<char>(c.Blue)};
      }
    std::ostringstream out;
    out.precision(17);
    out << Plot().Xmin << " " << Plot().Xmax << " " << Plot().Ymin << " " << Plot().Ymax << " " << Plot().SObs.size()
        << " " << picture.Width() << "x" << picture.Height() << " " << std::hash<String>()(pixels);
    return {Alpha(), TestDriver::LabelText(*window, "MsgText"), TestDriver::LabelText(*window, "BandwidthText"),
            out.str()};
  }
};

TEST_F(ScatterLargeTest, LargeNumbersAreWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesThem) {
  HeldWork held;
  OpenLarge();
  // At work: no plot of other choices, the pointer says so, and the window
  // takes the next choice at once.
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  PaintScatter();
  EXPECT_EQ(Plot().SObs.size(), 1u);
  EXPECT_EQ(Alpha(), "");
  Pick("Curve", "LS Linear");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(*window, held);
  TestDriver::Settle();
  PaintScatter();
  EXPECT_GT(Plot().SObs.size(), 2000u);
  EXPECT_NE(Alpha(), "");
}

// Each tab, with curves that fit, smooth and bin, by a level and by a
// number, under a transform and a slice.
TEST_F(ScatterLargeTest, TheNumbersBesideAreTheOnesWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  const struct {
    const char* Tab;
    const char* Curve;
    const char* Option;  // the Scatter tab's "Intervals:", the Density tab's "Show:"
    const char* Colour;
    const char* XTransform;
    bool Sliced;
  } cases[] = {{"Scatter", "None", "", "", "None", false},
               {"Scatter", "LS Linear", "Confidence", "", "None", false},
               {"Scatter", "LS Quadratic", "Prediction", "z", "None", false},
               {"Scatter", "Loess", "", "g", "None", false},
               {"Scatter", "Mean", "", "", "Ln", false},
               {"Scatter", "Density", "", "g", "None", false},
               {"Density", "None", "Both", "", "None", false},
               {"Density", "None", "Density", "z", "Ln", false},
               {"Density", "None", "Contours", "g", "None", false},
               {"Joint CI", "None", "", "", "None", false},
               {"Scatter", "LS Linear", "None", "g", "None", true},
               {"Joint CI", "None", "", "", "None", true}};
  bool sliced = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Curve + " " + c.Option + " " + c.Colour + " " + c.XTransform +
                 (c.Sliced ? " sliced" : ""));
    if (c.Sliced && !sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
      sliced = true;
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", c.Tab));
    if (String(c.Tab) == "Scatter") {
      Pick("Curve", c.Curve);
      if (*c.Option) Pick("IntervalsMenu", c.Option);
    } else if (String(c.Tab) == "Density") {
      Pick("DensityMenu", c.Option);
    }
    Pick("XTransformMenu", c.XTransform);
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    AnalysisTest::ExpectBesideAsDirect(*window, [this] { window->UpdateWindow(); }, [this] { return Showing(); });
  }
  data->RemoveSlice(1);
}

// The pair and the colour variable (with its colour levels under a numeric
// colouring) are copied a part at each turn of the event loop: no work
// starts before the copy is whole, and a number edited in the data set
// meanwhile is in the numbers shown.
TEST_F(ScatterLargeTest, TheVariablesAreCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  OpenLarge();
  Pick("Curve", "LS Linear");
  // Observation 1's y, copied by then.
  const struct {
    const char* Tab;
    const char* Colour;
    const char* Y;
  } cases[] = {{"Scatter", "", "50000"},
               {"Scatter", "g", "-700"},
               {"Density", "z", "9000"},
               // Coloured by a variable of the pair.
               {"Density", "y", "120"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Tab) + " " + c.Colour);
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", c.Tab));
    HeldWork held;
    held.released = true;
    // A few observations of the pair at each turn.
    ScatterWindow::CellsCopiedAtOnce = 3;
    window->UpdateWindow();
    AnalysisTest::EditWhileCopying(*window, held, [&] { ASSERT_TRUE(data->EditCell(0, 1, c.Y)); });
    ScatterWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
    const std::vector<String> beside = Showing();
    EXPECT_EQ(beside, AnalysisTest::Directly([this] {
                window->UpdateWindow();
                return Showing();
              }));
  }
}

TEST_F(ScatterLargeTest, CopyDuringTheWorkTakesThePlotOfTheChoicesShown) {
  HeldWork held;
  OpenLarge();
  Pick("Curve", "LS Linear");
  EXPECT_GT(AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held).CountPixels(Platform::Rgb(0, 0, 0)), 0);
}

TEST_F(ScatterLargeTest, ClosingTheWindowStopsTheWorkOfItsNumbers) {
  HeldWork held;
  OpenLarge();
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The bootstrap band's resamples are drawn beside from a copy of the
// program's random stream: for a stream seeded alike the band is the one
// drawn on the main thread, level after level, and the stream then goes on
// as it does after that band.
TEST_F(ScatterLargeTest, TheBootstrapBandBesideIsTheOneDrawnDirectlyAndTheStreamGoesOnAfterIt) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  const struct {
    const char* Curve;
    const char* Colour;
  } cases[] = {{"LS Linear", ""}, {"LS Power", "g"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Curve) + " " + c.Colour);
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    Pick("Curve", c.Curve);
    Pick("IntervalsMenu", "None");
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    const std::vector<String> plain = Showing();
    Pick("IntervalsMenu", "Bootstrap");
    EXPECT_TRUE(window->Computing());
    const auto recompute = [this] {
      Platform::SeedUniformDraw(23);
      window->UpdateWindow();
    };
    const auto shown = [this] {
      std::vector<String> showing = Showing();
      std::ostringstream next;
      next.precision(17);
      next << Platform::UniformDraw();
      showing.push_back(next.str());
      return showing;
    };
    // The band is drawn.
    EXPECT_NE(AnalysisTest::ExpectBesideAsDirect(*window, recompute, shown)[3], plain[3]);
  }
}

// The band worked out beside with its resamples shared out over threads is
// the band drawn on the main thread one resample after another.
TEST_F(ScatterLargeTest, ABandWhoseResamplesAreSharedOverThreadsIsTheBandDrawnInTurn) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  Pick("Curve", "LS Linear");
  Pick("IntervalsMenu", "Bootstrap");
  const auto band = [this](int threads) {
    Workers::SetThreadCount(threads);
    Platform::SeedUniformDraw(31);
    window->UpdateWindow();
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    Workers::SetThreadCount(0);
    return Showing();
  };
  const std::vector<String> shared = band(4);
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(shared, AnalysisTest::Directly([&] { return band(1); }));
}

// A new choice made while the band's resamples are half made stops them:
// the plot shows the new choice, with no band of the resamples made so far.
TEST_F(ScatterLargeTest, ANewChoiceWhileTheResamplesAreHalfMadeShowsNoPartOfTheBand) {
  HeldWork held;
  held.released = true;
  OpenLargeWithTheLine();
  const std::vector<String> plain = Showing();
  // Waits, at most a minute, until done says so.
  const auto waitUntil = [](const auto& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
  };
  std::atomic<bool> halfWay{false}, stopped{false};
  ScatterFits::AtResampleTaken = [&](Integer i, const std::atomic<bool>* cancelled) {
    if (i != ScatterFits::kResamples / 2) return;
    halfWay = true;
    stopped = waitUntil([cancelled] { return cancelled && cancelled->load(); });
  };
  Workers::SetThreadCount(3);
  Pick("IntervalsMenu", "Bootstrap");
  ASSERT_TRUE(waitUntil([&] { return halfWay.load(); }));
  EXPECT_TRUE(window->Computing());
  Pick("IntervalsMenu", "None");
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  Workers::SetThreadCount(0);
  ScatterFits::AtResampleTaken = nullptr;
  EXPECT_TRUE(stopped.load());
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(Showing(), plain);
}

// The band draws from a stream of its own, seeded by one value of the
// program's: what another window draws meanwhile is never one of the band's
// values, and the program's stream never goes back to where the band began.
TEST_F(ScatterLargeTest, ABandWorkedOutBesideTakesOneValueOfTheProgramsStreamAndNoneTwice) {
  HeldWork held;
  held.released = true;
  OpenLargeWithTheLine();
  const int before = held.started.load();
  held.released = false;
  Platform::SeedUniformDraw(23);
  std::vector<double> stream(3);
  for (double& v : stream) v = Platform::UniformDraw();
  Platform::SeedUniformDraw(23);
  Pick("IntervalsMenu", "Bootstrap");
  ASSERT_TRUE(held.Started(before + 1));
  const double meanwhile = Platform::UniformDraw();
  held.released = true;
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_FALSE(window->Computing());
  EXPECT_EQ(meanwhile, stream[1]);
  EXPECT_EQ(Platform::UniformDraw(), stream[2]);
}

// ---- The Scatter tab's large picture is drawn beside the window ------------

class ScatterPictureTest : public ScatterLargeTest {
 protected:
  void OpenAndHoldTheNextPicture(HeldWork& drawing) {
    HeldPicture::OpenAndHoldTheNextPicture(drawing, [this] { OpenLarge(); }, window);
  }
  std::vector<String> Direct() {
    return AnalysisTest::Directly([this] {
      window->UpdateWindow();
      return Showing();
    });
  }
};

TEST_F(ScatterPictureTest, TheWindowAnswersWhileALargePictureIsDrawnAndANewChoiceDrawsAnew) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  // A point size draws the pairs again, beside: meanwhile the canvas shows
  // the plot's axes and the pointer the work.
  TestDriver::PressKey(*window, "5");
  EXPECT_TRUE(drawing.Started(2));
  EXPECT_TRUE(window->Drawing());
  EXPECT_FALSE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  const Platform::RasterImage meanwhile = TestDriver::CanvasPicture(*window->ScatterCanvas);
  EXPECT_EQ(Plot().SObs.size(), 1u);
  EXPECT_GT(meanwhile.CountPixels(Platform::Rgb(0, 0, 0)), 0);
  // A new choice is taken at once: its numbers are worked out, then its
  // picture drawn in place of the one held.
  Pick("Curve", "LS Linear");
  EXPECT_TRUE(HeldPicture::AnswerTillStarted(*window, drawing, 3));
  drawing.released = true;
  HeldPicture::Settled(*window);
  EXPECT_EQ(drawing.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_GT(Plot().SObs.size(), 2000u);
  const std::vector<String> beside = Showing();
  EXPECT_EQ(beside, Direct());
}

// The marks and shapes a new picture replaces are given up beside the
// window: the new picture shows while they are held.
TEST_F(ScatterPictureTest, TheMarksANewPictureReplacesAreGivenUpBeside) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  HeldPicture::HeldLetGo letGo;
  drawing.released = true;
  TestDriver::PressKey(*window, "5");
  for (long turn = 0; turn < 100000000 && window->Drawing(); ++turn) {
    TestDriver::Settle();
    std::this_thread::yield();
  }
  ASSERT_FALSE(window->Drawing());
  EXPECT_TRUE(letGo.Started());
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_GT(Plot().SObs.size(), 2000u);
  const std::vector<String> beside = Showing();
  letGo.released = true;
  HeldPicture::Settled(*window);
  EXPECT_EQ(beside, Showing());
  EXPECT_EQ(beside, Direct());
}

// Closing the window gives up its pictures' marks and shapes and its pairs
// beside: the window is gone at once while they are held.
TEST_F(ScatterPictureTest, AClosedWindowsMarksAndPairsAreGivenUpBeside) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  HeldPicture::Settled(*window);
  ASSERT_GT(Plot().SObs.size(), 2000u);
  HeldPicture::ExpectClosingGivesUpBeside(window, window->Computed);
}

TEST_F(ScatterPictureTest, AResizeDuringTheDrawingGivesThePictureOfTheNewSize) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  Pick("Curve", "Loess");
  ASSERT_TRUE(HeldPicture::AnswerTillStarted(*window, drawing, 2));
  window->SetSize(window->Width() + 70, window->Height() + 30);
  drawing.released = true;
  HeldPicture::Settled(*window);
  HeldPicture::ExpectThePictureOfItsCanvas(*window->ScatterCanvas, Plot());
  const std::vector<String> beside = Showing();
  EXPECT_EQ(beside, Direct());
}

// A large picture coloured by a level, shaded by a number or sliced takes
// its observations' colours a part at each turn of the event loop before it
// is drawn beside: meanwhile no drawing has begun and the pointer shows the
// work; the picture is the one drawn directly.
TEST_F(ScatterPictureTest, AColouredPictureTakesItsColoursInPartsAndIsTheOneDrawnDirectly) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  HeldPicture::Settled(*window);
  AnalysisTest::TickSlice slice("g", {"p", "r"});
  const struct {
    const char* Colour;
    bool Sliced;
  } cases[] = {{"g", false}, {"z", false}, {"", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Colour) + (c.Sliced ? " sliced" : ""));
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    if (c.Sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    window->UpdateWindow();
    HeldPicture::Settled(*window);
    HeldPicture::ExpectTheColoursTakenInParts(*window, drawing, "5", [] {});
    EXPECT_FALSE(window->ShowsWorking());
    const std::vector<String> beside = Showing();
    EXPECT_EQ(beside, Direct());
  }
  data->RemoveSlice(1);
}

// Closed while the colours are taken, the window draws nothing more; a
// copy made meanwhile takes the rest of them and waits for the picture.
TEST_F(ScatterPictureTest, ACopyWhileTheColoursAreTakenWaitsForThePictureAndClosingStopsThem) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  data->SetColourVariable(data->VariableID("g"));
  window->UpdateWindow();
  HeldPicture::Settled(*window);
  BesidePicture::ColoursAtOnce = 100;
  TestDriver::PressKey(*window, "5");
  ASSERT_TRUE(window->Drawing());
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(window->Drawing());
  const std::optional<Platform::RasterImage> copied = Platform::ClipboardImage();
  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(PictureDigest(*copied), PictureDigest(TestDriver::CanvasPicture(*window->ScatterCanvas)));
  TestDriver::PressKey(*window, "4");
  ASSERT_TRUE(window->Drawing());
  const int before = drawing.started.load();
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  TestDriver::Settle();
  Platform::Background::WaitForAll();
  BesidePicture::ColoursAtOnce = BesidePicture::kColoursAtOnce;
  EXPECT_EQ(drawing.started.load(), before);
  EXPECT_EQ(Platform::Background::Running(), 0);
}

TEST_F(ScatterPictureTest, ClosingTheWindowStopsItsDrawing) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  HeldPicture::ExpectClosingStopsTheSecondPicture(drawing);
}

}  // namespace
