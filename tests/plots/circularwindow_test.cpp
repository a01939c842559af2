// The Circular Plot window driven as a user drives it, its drawing read back
// from the plot's recorded shapes and marks. The jitter setting stays 0, so
// the points lie exactly on the circle. Reference values are R's:
// angles 2*pi*(x %% M)/M, directions atan2(sum(sin(th)), sum(cos(th))), bin
// counts tabulate(floor(th*B/(2*pi)) + 1, B), committed as numbers.
#include "plots/circularwindow.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>

#include "../analysis/analysis_support.h"
#include "data/workers.h"
#include "heldpicture.h"
#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/random.h"
#include "platform/textmetrics.h"
#include "platform/vectorpicture.h"
#include "plot/graphs.h"
#include "plots/circularplot.h"
#include "plots/plotshapes.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"

namespace circularwindow_test {

using Platform::LabelShape;
using Platform::PathShape;
using Platform::SegmentShape;

constexpr double kPi = std::numbers::pi;

String Column(const char* name, const std::vector<double>& values) {
  std::ostringstream s;
  s << name << "\n";
  for (double v : values) s << v << "\n";
  return s.str();
}

class CircularTest : public WindowTest<CircularWindow> {
 protected:
  void Open(const String& text, const String& modulus = "24") {
    OpenWindowOn(text, "VisualiseCircularPlot");
    if (!modulus.empty()) TestDriver::TypeInto(*window, "ModulusField", modulus);
  }
  // The modulus typed over what the field holds.
  void SetModulus(const String& text) { TestDriver::TypeOver(*window, "ModulusField", text); }
  void Show(const String& row) { ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "ShowMenu", row)) << row; }
  void Paint() { TestDriver::CanvasPicture(*window->Canvas); }
  const PlotClass& Plot() { return *window->Plot; }
  double Cx() { return Plot().CenterH(); }
  double Cy() { return Plot().CenterV(); }
  double R() { return 0.45 * static_cast<double>(std::min(Plot().Width(), Plot().Height())); }
  template <class T>
  std::vector<const T*> Shapes() {
    return ShapesOfKind<T>(Plot());
  }
  std::vector<const PathShape*> Filled() {
    std::vector<const PathShape*> out;
    for (const PathShape* p : Shapes<PathShape>()) {
      if (p->FillOpacity > 0) out.push_back(p);
    }
    return out;
  }
  // The least and greatest distance of a figure's corners from the centre.
  std::pair<double, double> Radii(const PathShape& p) {
    double lo = 1e300, hi = 0;
    for (const PathShape::Piece& q : p.Pieces) {
      const double d = std::hypot(q.X1 - Cx(), q.Y1 - Cy());
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    return {lo, hi};
  }
  std::vector<String> LabelTexts() {
    std::vector<String> out;
    for (const LabelShape* l : Shapes<LabelShape>()) out.push_back(l->Text);
    return out;
  }
  // Marks drawn (observation, x, y), from the plot's recorded points.
  struct Mark {
    Integer Obs;
    Integer X, Y;
  };
  std::vector<Mark> Marks() {
    std::vector<Mark> out;
    for (std::size_t i = 1; i < Plot().SObs.size(); ++i) out.push_back({Plot().SObs[i], Plot().SX[i], Plot().SY[i]});
    return out;
  }
};

TEST_F(CircularTest, OpensWithItsDefaultsAndShowsTheKernelOnlyForTheDensity) {
  Open("X\n1\n2\n", "");
  EXPECT_EQ(window->Title(), "Circular Plot");
  EXPECT_EQ(window->ShowMenu->Text(), "None");
  EXPECT_EQ(window->KernelMenu->Text(), "Gaussian");
  EXPECT_FALSE(window->KernelMenu->Visible());
  EXPECT_FALSE(window->KernelText->Visible());
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.2);
  EXPECT_DOUBLE_EQ(window->Drag.YSlider, 0);
  EXPECT_EQ(window->VariableMenu->Text(), "X");
  for (const char* row : {"Density", "Histogram", "Density", "None", "Density", "Direction"}) {
    Show(row);
    const bool density = String(row) == "Density";
    EXPECT_EQ(window->KernelMenu->Visible(), density) << row;
    EXPECT_EQ(window->KernelText->Visible(), density) << row;
  }
  EXPECT_TRUE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileSave"));
}

// Each "Show:" row is read into the display it names, once; the result
// carries it, and a text the menu does not have is refused.
TEST_F(CircularTest, ReadsEveryShowRowAndRefusesOthers) {
  Open("X\n1\n2\n", "24");
  const CircularShow shows[] = {CircularShow::None, CircularShow::Direction, CircularShow::Density,
                                CircularShow::Histogram};
  ASSERT_EQ(window->ShowMenu->RowCount(), 4);
  for (Integer i = 0; i < 4; ++i) {
    const String row = window->ShowMenu->RowText(i);
    EXPECT_EQ(CircularPlot::ShowFromText(row), shows[i]) << row;
    Show(row);
    EXPECT_EQ(window->LastResult().Show, shows[i]) << row;
  }
  EXPECT_EQ(CircularPlot::ShowFromText("density"), CircularShow::Density);
  for (const char* text : {"", "Rose", "Histograms", "Gaussian"})
    EXPECT_THROW(CircularPlot::ShowFromText(text), std::invalid_argument) << text;
}

TEST_F(CircularTest, ValuesLieAtTheirAnglesClockwiseFromTheTop) {
  // 2*pi*(x %% 24)/24 for 6, 12, 18, 0, 24, -6, 30: right, bottom, left,
  // top, top, left, right; with the modulus -24 the sides swap.
  struct Case {
    const char* Modulus;
    std::vector<double> Sin, Cos;
  };
  const std::vector<Case> cases = {
      {"24", {1, 0, -1, 0, 0, -1, 1}, {0, -1, 0, 1, 1, 0, 0}},
      {"-24", {-1, 0, 1, 0, 0, 1, -1}, {0, -1, 0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    Open("X\n6\n12\n18\n0\n24\n-6\n30\n", c.Modulus);
    Paint();
    const std::vector<Mark> marks = Marks();
    ASSERT_EQ(marks.size(), 7u) << c.Modulus;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i].Obs, static_cast<Integer>(i + 1));
      EXPECT_EQ(marks[i].X, std::lround(Cx() + R() * c.Sin[i])) << c.Modulus << " value " << i + 1;
      EXPECT_EQ(marks[i].Y, std::lround(Cy() - R() * c.Cos[i])) << c.Modulus << " value " << i + 1;
    }
  }
}

// The steps of a drawing taken a part at a time, parts large and small one
// after another (some observations out of the track's reach, which take no
// step), are those taken one observation after the other from the same
// draws.
TEST(JitterTrackTest, StepsTakenInPartsOfEverySizeAreThoseTakenOneByOne) {
  const Integer covered = 40;
  const std::vector<Integer> parts = {12, 1, 30, 3, 0, 20};
  std::vector<Integer> observations;
  for (Integer i = 0; i < 66; ++i) observations.push_back(i % 45 + 1);  // 41 to 45 out of reach
  JitterTrack inParts, oneByOne;
  Platform::SeedUniformDraw(3);
  inParts.Cover(covered);
  Platform::SeedUniformDraw(3);
  oneByOne.Cover(covered);
  const Integer seed = 17;
  Platform::SeedUniformDraw(seed);
  std::vector<double> positions(observations.size(), -9);
  std::size_t from = 0;
  for (const Integer n : parts) {
    inParts.StepEach(observations.data() + from, n, covered, positions.data() + from);
    from += static_cast<std::size_t>(n);
  }
  ASSERT_EQ(from, observations.size());
  Platform::SeedUniformDraw(seed);
  for (std::size_t k = 0; k < observations.size(); ++k) {
    const Integer o = observations[k];
    EXPECT_EQ(positions[k], o <= covered ? oneByOne.Step(o) : 0) << "observation " << o << " at " << k;
  }
}

// The steps of observations shared out to four cores, a part of P each:
// which parts may step side by side is worked out part by part, and the
// positions and trajectories are those of the steps taken one by one from
// the same draws, whether the observations rise throughout, rise with
// some out of the track's reach (none of a part, or 0 and beyond 3P)
// among them, or meet one again in a part after its own. The parts are
// long enough that a part stepped beside the one before would meet its
// observation first.
TEST(JitterTrackTest, StepsSharedOutToTheCoresAreThoseTakenOneByOne) {
  constexpr Integer P = 5000, covered = 3 * P;
  auto run = [](Integer from, Integer to) {
    std::vector<Integer> r;
    for (Integer o = from; o <= to; ++o) r.push_back(o);
    return r;
  };
  auto joined = [](std::initializer_list<std::vector<Integer>> pieces) {
    std::vector<Integer> all;
    for (const std::vector<Integer>& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    return all;
  };
  const std::vector<Integer> beyond(P, covered + 1);
  const struct {
    const char* Name;
    std::vector<Integer> Observations;
  } cases[] = {
      {"rising", run(1, 4 * P)},
      {"rising among those out of reach",
       joined({{0, 1, 2, covered + 5, 3, 0}, run(4, P - 1), {P, 4 * P, P + 1}, run(P + 2, 4 * P - 4)})},
      {"a part out of reach", joined({run(1, P), beyond, run(P + 1, 3 * P)})},
      {"met again after a part out of reach", joined({run(1, P), beyond, run(P, 3 * P - 1)})},
      {"met again at the next part's start", joined({run(1, P), run(P, 2 * P - 1), run(2 * P, 3 * P - 1), run(1, P)})},
      {"met again within a later part",
       joined({run(1, 2 * P + 1), {P}, run(2 * P + 2, 3 * P - 1), beyond})},
  };
  Workers::SetThreadCount(4);
  JitterTrack::StepsPerPart = P;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(c.Observations.size(), static_cast<std::size_t>(4 * P));
    JitterTrack shared, oneByOne;
    Platform::SeedUniformDraw(3);
    shared.Cover(covered);
    Platform::SeedUniformDraw(3);
    oneByOne.Cover(covered);
    Platform::SeedUniformDraw(23);
    std::vector<double> positions(c.Observations.size(), -9);
    shared.StepEach(c.Observations.data(), 4 * P, covered, positions.data());
    Platform::SeedUniformDraw(23);
    for (std::size_t k = 0; k < c.Observations.size(); ++k) {
      const Integer o = c.Observations[k];
      ASSERT_EQ(positions[k], o <= covered ? oneByOne.Step(o) : 0) << "observation " << o << " at " << k;
    }
    // And each trajectory goes on alike.
    for (Integer o = 1; o <= covered; ++o) ASSERT_EQ(shared.Step(o), oneByOne.Step(o)) << "observation " << o;
  }
  JitterTrack::StepsPerPart = JitterTrack::kStepsPerPart;
  Workers::SetThreadCount(0);
}

// Work run alongside the draws of steps shared out to four cores runs each
// of its parts (one for each of the other three cores) once, and leaves the
// steps as they were: the positions, the draws taken and the trajectories
// are those of the steps taken with nothing alongside. With no step to take
// it runs all the same; on one core, not at all.
TEST(JitterTrackTest, WorkAlongsideTheDrawsLeavesTheStepsAsTheyWere) {
  constexpr Integer P = 5000, covered = 3 * P;
  std::vector<Integer> observations;
  for (Integer o = 1; o <= 4 * P; ++o) observations.push_back(o);  // the last P out of reach
  Workers::SetThreadCount(4);
  JitterTrack::StepsPerPart = P;
  for (const Integer count : {4 * P, Integer{0}}) {
    SCOPED_TRACE(count);
    JitterTrack alongside, alone;
    for (JitterTrack* track : {&alongside, &alone}) {
      Platform::SeedUniformDraw(3);
      track->Cover(covered);
    }
    std::vector<double> withWork(observations.size(), -9), without(observations.size(), -9);
    std::array<std::atomic<int>, 4> runs{};
    std::atomic<int> otherParts = 0;
    Platform::SeedUniformDraw(23);
    EXPECT_TRUE(alongside.StepEach(observations.data(), count, covered, withWork.data(),
                                   [&](Integer part, Integer parts) {
                                     if (parts != 3 || part < 0 || part >= 3) ++otherParts;
                                     if (part >= 0 && part < 4) ++runs[static_cast<std::size_t>(part)];
                                   }));
    const double nextAlongside = Platform::UniformDraw();
    Platform::SeedUniformDraw(23);
    EXPECT_FALSE(alone.StepEach(observations.data(), count, covered, without.data()));
    EXPECT_EQ(Platform::UniformDraw(), nextAlongside);
    EXPECT_EQ(withWork, without);
    EXPECT_EQ(otherParts.load(), 0);
    for (std::size_t part = 0; part < 3; ++part) EXPECT_EQ(runs[part].load(), 1) << "part " << part;
    std::vector<double> next;
    Platform::SeedUniformDraw(29);
    for (Integer o = 1; o <= covered; ++o) next.push_back(alongside.Step(o));
    Platform::SeedUniformDraw(29);
    for (Integer o = 1; o <= covered; ++o) ASSERT_EQ(alone.Step(o), next[static_cast<std::size_t>(o - 1)]) << o;
  }
  // On one core nothing runs alongside: it would only lengthen the turn.
  Workers::SetThreadCount(1);
  JitterTrack track;
  track.Cover(covered);
  std::vector<double> positions(observations.size());
  bool ran = false;
  EXPECT_FALSE(track.StepEach(observations.data(), 4 * P, covered, positions.data(),
                              [&](Integer, Integer) { ran = true; }));
  EXPECT_FALSE(ran);
  JitterTrack::StepsPerPart = JitterTrack::kStepsPerPart;
  Workers::SetThreadCount(0);
}

// A drawing's points stepped a part at a time, in parts of every size (none,
// one, more than are left), hold after each part the positions of the steps
// taken one observation after the other from the same draws, and 0 for a
// point not yet stepped, one beyond the track's reach, or one outside 1 to N.
TEST(CircularPointsTest, PointsSteppedInPartsHoldTheStepsTakenOneByOne) {
  constexpr Integer n = 30, covered = 25;
  auto result = std::make_shared<CircularResult>();
  result->Drawable = true;
  result->N = n;
  result->Jitter = 0.5;
  result->Observation.assign(n + 1, 0);
  // Not in order, and 26 to 30 out of the track's reach.
  for (Integer i = 1; i <= n; ++i) result->Observation[static_cast<std::size_t>(i)] = i * 7 % n + 1;
  const struct {
    const char* Name;
    std::vector<Integer> Parts;
  } cases[] = {
      {"all at once", {1000}},
      {"one at a time, then the rest", {1, 1, 1, 100}},
      {"none first, then two parts to the last point", {0, 13, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    JitterTrack inParts, oneByOne;
    for (JitterTrack* track : {&inParts, &oneByOne}) {
      Platform::SeedUniformDraw(3);
      track->Cover(covered);
    }
    Platform::SeedUniformDraw(17);
    std::vector<double> expected(n + 2, 0);
    for (Integer i = 1; i <= n; ++i) {
      const Integer o = result->Observation[static_cast<std::size_t>(i)];
      expected[static_cast<std::size_t>(i)] = o <= covered ? oneByOne.Step(o) : 0;
    }
    Platform::SeedUniformDraw(17);
    CircularPoints points(result, covered);
    Integer stepped = 0;
    for (const Integer part : c.Parts) {
      const bool done = points.Step(inParts, part);
      stepped = std::min(n, stepped + part);
      EXPECT_EQ(done, stepped == n) << "after " << stepped;
      for (Integer i = 0; i <= n + 1; ++i) {
        ASSERT_EQ(points.Position(i), i <= stepped ? expected[static_cast<std::size_t>(i)] : 0)
            << "point " << i << " after " << stepped;
      }
    }
  }
}

// A mark's pixel is the place rounded as Platform::RoundToInteger rounds
// it: halves away from zero, the doubles next to a half, places as large
// as a double holds whole, and beyond the whole numbers.
TEST(CircularMarksTest, AMarksPixelIsItsPlaceRoundedHalfAwayFromZero) {
  const double places[] = {0.0,
                           -0.0,
                           5e-324,
                           0.5,
                           -0.5,
                           1.5,
                           -1.5,
                           2.5,
                           240.5,
                           0.49999999999999994,
                           -0.49999999999999994,
                           239.49999999999997,
                           239.50000000000003,
                           -239.49999999999997,
                           0x1p52 - 0.5,
                           -0x1p52 + 0.5,
                           0x1p52,
                           0x1p52 + 1,
                           -0x1p53 - 2,
                           1e300,
                           -1e300};
  for (const double x : places) EXPECT_EQ(CircularWindow::MarkPixel(x), Platform::RoundToInteger(x)) << x;
}

// A jitter dragged in spreads the points about the circle, each by at most
// its share of the radius; back at 0 they lie on it again.
TEST_F(CircularTest, AJitterDraggedInSpreadsThePointsAboutTheCircle) {
  Open("X\n1\n3\n5\n7\n9\n11\n13\n15\n17\n19\n21\n23\n");
  Paint();
  auto distances = [&] {
    std::vector<double> out;
    for (const Mark& m : Marks()) out.push_back(std::hypot(m.X - Cx(), m.Y - Cy()));
    return out;
  };
  for (double d : distances()) EXPECT_NEAR(d, R(), 1);
  // 30 pixels down: a jitter of 0.3, points up to 0.3 / 8 of the radius off.
  TestDriver::DragInCanvas(*window->Canvas, 100, 100, 100, 130);
  ASSERT_NEAR(window->Drag.YSlider, 0.3, 1e-12);
  Paint();
  const std::vector<double> first = distances();
  ASSERT_EQ(first.size(), 12u);
  const double q = R() * 0.3 / 8;
  Integer off = 0;
  for (double d : first) {
    EXPECT_LE(std::abs(d - R()), q + 1);
    off += std::abs(d - R()) > 1;
  }
  EXPECT_GT(off, 0);
  TestDriver::DragInCanvas(*window->Canvas, 100, 130, 100, 100);
  ASSERT_NEAR(window->Drag.YSlider, 0, 1e-12);
  Paint();
  for (double d : distances()) EXPECT_NEAR(d, R(), 1);
}

TEST_F(CircularTest, TheScaleReadsAQuarterHalfAndThreeQuartersOfTheModulus) {
  // signif(c(.25, .5, .75) * M, 3)
  const std::vector<std::pair<const char*, std::vector<String>>> cases = {
      {"24", {"0", "6.00", "12.0", "18.0"}},
      {"360", {"0", "90.0", "180", "270"}},
      {"7", {"0", "1.75", "3.50", "5.25"}},
      {"1", {"0", "0.250", "0.500", "0.750"}},
      {"-24", {"0", "-6.00", "-12.0", "-18.0"}},
  };
  Open("X\n1\n");
  for (const auto& [modulus, labels] : cases) {
    SetModulus(modulus);
    Paint();
    EXPECT_EQ(LabelTexts(), labels) << modulus;
  }
  // Right of centre ends at 0.9 R, left starts there.
  Paint();
  const std::vector<const LabelShape*> l = Shapes<LabelShape>();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_LT(l[1]->X, Cx() + 0.9 * R());
  EXPECT_GT(l[3]->X, Cx() - 0.9 * R());
  EXPECT_LT(l[0]->Y, Cy());
  EXPECT_GT(l[2]->Y, Cy());
}

TEST_F(CircularTest, NothingToReduceDrawsABlankPlot) {
  Open("X\tY\n1\t*\n2\t*\n", "");
  for (const char* show : {"None", "Direction", "Density", "Histogram"}) {
    Show(show);
    for (const char* modulus : {"", "0", "abc", "1e999"}) {
      SetModulus(modulus);
      Paint();
      EXPECT_EQ(Marks().size(), 0u) << show << " " << modulus;
      EXPECT_TRUE(Shapes<LabelShape>().empty()) << show << " " << modulus;
      EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "");
    }
  }
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

// A modulus is a number in full or the plot says it is none: "24x" is not
// read as 24. An empty field stays blank without a word.
TEST_F(CircularTest, AModulusThatIsNoNumberDrawsNothingAndSaysSo) {
  Open("X\n6\n12\n18\n", "");
  const std::pair<const char*, const char*> cases[] = {
      {"24x", "Modulus: \"24x\" is not a number."},
      {"abc", "Modulus: \"abc\" is not a number."},
      {"1,5", "Modulus: \"1,5\" is not a number."},
      {"1e999", "Modulus: \"1e999\" is too large a number."},
      {"", ""},
      {" 24 ", ""}};
  for (const auto& [modulus, message] : cases) {
    SetModulus(modulus);
    Paint();
    EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), message) << modulus;
    EXPECT_EQ(Marks().size(), message[0] || !modulus[0] ? 0u : 3u) << modulus;
    EXPECT_EQ(window->ModulusField->Text(), modulus);
  }
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

// An empty modulus or 0 leaves the plot blank, whatever the display, with
// both lines under it empty, even while the variable has values; the field
// and the display keep what they hold, and a number, a negative one too,
// brings the plot back.
TEST_F(CircularTest, AMissingOrZeroModulusDrawsABlankPlotWithoutAWord) {
  Open("X\n6\n12\n18\n", "");
  Paint();
  EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "");
  EXPECT_TRUE(Marks().empty());
  for (const char* show : {"None", "Direction", "Density", "Histogram"}) {
    Show(show);
    for (const char* modulus : {"", "   ", "0", "-0.0", "0e5"}) {
      SetModulus(modulus);
      Paint();
      EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "") << show << " '" << modulus << "'";
      EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "") << show << " '" << modulus << "'";
      EXPECT_TRUE(Marks().empty()) << show << " '" << modulus << "'";
      EXPECT_TRUE(Shapes<LabelShape>().empty()) << show << " '" << modulus << "'";
      EXPECT_EQ(window->ModulusField->Text(), modulus);
      EXPECT_EQ(window->ShowMenu->Text(), show);
    }
    SetModulus("-24");
    Paint();
    EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "") << show;
    EXPECT_EQ(Marks().size(), 3u) << show;
    EXPECT_EQ(LabelTexts(), (std::vector<String>{"0", "-6.00", "-12.0", "-18.0"})) << show;
  }
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

// The four scale texts look alike: one colour (the circle's grey), one font
// and one size, whatever the display or its colours; the side texts end and
// start at 0.9 R.
TEST_F(CircularTest, TheScaleTextsShareOneColourFontAndSize) {
  Open("X\tG\n88\ta\n90\tb\n92\ta\n270\tb\n", "360");
  for (const bool coloured : {false, true}) {
    data->SetColourVariable(coloured ? data->VariableID("G") : 0);
    for (const char* show : {"None", "Direction", "Density", "Histogram"}) {
      Show(show);
      Paint();
      const std::vector<const LabelShape*> l = Shapes<LabelShape>();
      ASSERT_EQ(l.size(), 4u) << show;
      for (const LabelShape* t : l) {
        EXPECT_EQ(t->FillColour, Platform::Rgb(102, 102, 102)) << show << " " << t->Text;
        EXPECT_EQ(t->FontName, l[0]->FontName) << show << " " << t->Text;
        EXPECT_EQ(t->TextSize, 12) << show << " " << t->Text;
      }
      const double w1 = Platform::StringWidth(l[1]->Text, l[1]->FontName, 12);
      const double w3 = Platform::StringWidth(l[3]->Text, l[3]->FontName, 12);
      EXPECT_NEAR(l[1]->X + w1 / 2, Cx() + 0.9 * R(), 1) << show;
      EXPECT_NEAR(l[3]->X - w3 / 2, Cx() - 0.9 * R(), 1) << show;
    }
  }
}

// A bar or a peak that reaches the circle at a quarter of the modulus runs
// under the "90.0" at 0.9 R: every scale text is drawn after the rose's and
// the density's figures, on a light plate that covers the text's box.
TEST_F(CircularTest, NoFigureCoversTheScaleTexts) {
  Open("X\tG\n88\ta\n89\tb\n90\ta\n90\tb\n91\ta\n92\tb\n", "360");
  for (const bool coloured : {false, true}) {
    data->SetColourVariable(coloured ? data->VariableID("G") : 0);
    for (const char* show : {"Density", "Histogram"}) {
      Show(show);
      Paint();
      const Platform::VectorDrawing& shapes = *Plot().Vectors;
      std::size_t lastFigure = 0, labels = 0;
      for (std::size_t i = 0; i < shapes.ShapeCount(); ++i) {
        const PathShape* f = shapes.ShapeAt(i).As<PathShape>();
        if (f && f->FillOpacity > 0) lastFigure = i;
      }
      for (std::size_t i = 0; i < shapes.ShapeCount(); ++i) {
        const LabelShape* t = shapes.ShapeAt(i).As<LabelShape>();
        if (!t) continue;
        ++labels;
        EXPECT_GT(i, lastFigure) << show << " " << t->Text;
        // The text's box, from its centre column and baseline.
        const double w = Platform::StringWidth(t->Text, t->FontName, 12);
        const double a = Platform::TextAscent(t->FontName, 12);
        const double d = Platform::TextHeight(t->FontName, 12) - a;
        bool plated = false;
        for (std::size_t j = lastFigure + 1; j < i; ++j) {
          const Platform::BoxShape* b = shapes.ShapeAt(j).As<Platform::BoxShape>();
          if (!b || b->FillColour != Platform::Rgb(255, 255, 255) || b->FillOpacity < 50) continue;
          plated |= b->X - b->Width / 2 <= t->X - w / 2 && b->X + b->Width / 2 >= t->X + w / 2 &&
                    b->Y - b->Height / 2 <= t->Y - a && b->Y + b->Height / 2 >= t->Y + d;
        }
        EXPECT_TRUE(plated) << show << " " << t->Text;
      }
      EXPECT_EQ(labels, 4u) << show;
      // The "90.0" lies where the fullest bar or the peak is.
      EXPECT_EQ(LabelTexts()[1], "90.0");
    }
  }
}

// One value, and many (a million are timed in the benchmarks).
TEST_F(CircularTest, OneValueOrManyDrawEveryDisplay) {
  Open("X\n5\n");
  for (const char* show : {"None", "Direction", "Density", "Histogram"}) {
    Show(show);
    Paint();
    EXPECT_EQ(Marks().size(), 1u) << show;
    for (const auto& s : *Plot().Vectors) EXPECT_TRUE(s->IsFinite()) << show;
  }
  std::vector<double> many(20000);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i % 977) * 0.37 - 100;
  Open(Column("X", many), "24");
  Show("Histogram");
  window->Drag.XSlider = 1;
  window->UpdateWindow();  // what a drag does after setting it
  Paint();
  EXPECT_EQ(Marks().size(), many.size());
  EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "Bins = 30");
}

TEST_F(CircularTest, TheRoseCountsTheValuesOfEachSector) {
  // th = 2*pi*c(0, 1, 4, 4.5, 13)/24; tabulate(floor(th*6/(2*pi)) + 1, 6)
  // is 2 2 0 1 0 0: bars 1 and 2 reach 0.95 R, bar 4 0.05 R + 0.45 R.
  Open("X\n0\n1\n4\n4.5\n13\n");
  Show("Histogram");
  Paint();
  EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "Bins = 6");
  const std::vector<const PathShape*> bars = Filled();
  ASSERT_EQ(bars.size(), 6u);
  const std::vector<double> outer = {0.95, 0.95, 0.05, 0.5, 0.05, 0.05};
  for (std::size_t j = 0; j < bars.size(); ++j) {
    // 10 segments per arc: 2m + 4 corners, so 23 pieces.
    EXPECT_EQ(bars[j]->Pieces.size(), 23u) << j + 1;
    EXPECT_NEAR(Radii(*bars[j]).second, outer[j] * R(), 1e-3) << "bin " << j + 1;
    EXPECT_NEAR(Radii(*bars[j]).first, 0.05 * R(), 1e-3) << "bin " << j + 1;
    EXPECT_EQ(bars[j]->FillColour, Platform::Rgb(0, 0, 0));
    EXPECT_DOUBLE_EQ(bars[j]->FillOpacity, 90);
  }
  // Bin 1 spans 0 to 60 degrees clockwise from the top: its start corner
  // is straight above the centre, its far edge to the upper right.
  const PathShape::Piece first = bars[0]->Pieces.front();
  EXPECT_NEAR(first.X1, Cx(), 1e-3);
  EXPECT_LT(first.Y1, Cy());
  // One bin: a full ring with 40 segments per arc.
  window->Drag.XSlider = 0;
  window->UpdateWindow();  // what a drag does after setting it
  Paint();
  EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "Bins = 1");
  ASSERT_EQ(Filled().size(), 1u);
  EXPECT_EQ(Filled()[0]->Pieces.size(), 83u);
}

TEST_F(CircularTest, AValueAHairBelowAMultipleOfTheModulusCountsInTheFirstBin) {
  // 2*pi*(x - 24*floor(x/24))/24 == 2*pi for x = -1e-16: the top, bin 1.
  EXPECT_EQ(CircularPlot::Angle(-1e-16, 24), 0);
  EXPECT_EQ(CircularPlot::BinOf(CircularPlot::Angle(-1e-16, 24), 6), 1);
  Open("X\n-1e-16\n13\n");
  Show("Histogram");
  Paint();
  const std::vector<const PathShape*> bars = Filled();
  ASSERT_EQ(bars.size(), 6u);
  EXPECT_NEAR(Radii(*bars[0]).second, 0.95 * R(), 1e-3);
  Show("Density");
  Paint();
  for (const auto& s : *Plot().Vectors) EXPECT_TRUE(s->IsFinite());
}

TEST_F(CircularTest, GroupBandsSplitABarByTheSquareRootOfTheirShares) {
  // One value of one group and three of the other in bin 1: the boundary
  // at 0.05 R + 0.9 R * sqrt(n1/4), n1 the count of level 1, the second
  // band on to 0.95 R, then a black outline.
  Open("X\tG\n1\ta\n2\tb\n3\tb\n3.5\tb\n");
  data->SetColourVariable(data->VariableID("G"));
  Show("Histogram");
  Paint();
  const Integer g = data->CategoricalID("G");
  double n1 = 0;
  for (Integer o = 1; o <= 4; ++o) n1 += data->Code(g, o) == 1;
  const double boundary = 0.05 + 0.9 * std::sqrt(n1 / 4);
  const std::vector<const PathShape*> bands = Filled();
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0]->FillColour, Numerics::GroupColour(1));
  EXPECT_EQ(bands[1]->FillColour, Numerics::GroupColour(2));
  EXPECT_NEAR(Radii(*bands[0]).first, 0.05 * R(), 1e-3);
  EXPECT_NEAR(Radii(*bands[0]).second, boundary * R(), 1e-3);
  EXPECT_NEAR(Radii(*bands[1]).first, boundary * R(), 1e-3);
  EXPECT_NEAR(Radii(*bands[1]).second, 0.95 * R(), 1e-3);
  // Empty bins draw nothing under a colouring; the one outline is black.
  std::size_t outlines = 0;
  for (const auto* s : Shapes<SegmentShape>()) outlines += s->BorderColour == Platform::Rgb(0, 0, 0);
  EXPECT_EQ(outlines, 23u);
}

TEST_F(CircularTest, ShadedBarsTakeTheMeanColourLevelOfTheirValues) {
  // Levels (Z - 0) / 10: bin 1 holds levels 1 and 1 (red), bin 2 level 0
  // (green), bin 3 only a value without Z (the missing level's blue), bin 4
  // levels 0 and 1 (mean 0.5, black).
  Open("X\tZ\n1\t10\n2\t10\n5\t0\n9\t*\n13\t0\n14\t10\n");
  data->SetColourVariable(data->VariableID("Z"));
  Show("Histogram");
  Paint();
  const std::vector<const PathShape*> bars = Filled();
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(bars[0]->FillColour, Platform::Rgb(255, 0, 0));
  EXPECT_EQ(bars[1]->FillColour, Platform::Rgb(0, 255, 0));
  EXPECT_EQ(bars[2]->FillColour, Platform::Rgb(0, 0, 255));
  EXPECT_EQ(bars[3]->FillColour, Platform::Rgb(0, 0, 0));
  EXPECT_NEAR(Radii(*bars[2]).second, 0.5 * R(), 1e-3);
}

TEST_F(CircularTest, TheDirectionLineIsTheMeanResultantVector) {
  struct Case {
    String Values;
    double Angle, Length;  // atan2(mean(sin(th)), mean(cos(th))), its resultant length
  };
  const std::vector<Case> cases = {
      {"X\n6\n12\n", 3 * kPi / 4, std::sqrt(0.5)},
      {"X\n1\n2\n3\n22\n", 0.276410220375486, 0.884858949398974},
      {"X\n25\n1\n", 2 * kPi / 24, 1},
  };
  for (const Case& c : cases) {
    Open(c.Values);
    Show("Direction");
    Paint();
    const std::vector<const SegmentShape*> lines = Shapes<SegmentShape>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->X, Cx());
    EXPECT_DOUBLE_EQ(lines[0]->Y, Cy());
    EXPECT_NEAR(lines[0]->X2, Cx() + R() * c.Length * std::sin(c.Angle), 1e-9) << c.Values;
    EXPECT_NEAR(lines[0]->Y2, Cy() - R() * c.Length * std::cos(c.Angle), 1e-9) << c.Values;
    EXPECT_EQ(lines[0]->BorderColour, Platform::Rgb(0, 0, 0));
  }
  // 6 and 12 end at (cx + R/2, cy + R/2).
  Open("X\n6\n12\n");
  Show("Direction");
  Paint();
  EXPECT_NEAR(Shapes<SegmentShape>()[0]->X2, Cx() + R() / 2, 1e-9);
  EXPECT_NEAR(Shapes<SegmentShape>()[0]->Y2, Cy() + R() / 2, 1e-9);
}

TEST_F(CircularTest, EachGroupsDirectionIsDividedByAllTheValues) {
  // Group a: 6, 6 (right); b: 12 (bottom); c: 5; one value without a group
  // at 0, which counts in n = 5 but has no line.
  Open("X\tG\n6\ta\n6\ta\n12\tb\n0\t\n5\tc\n");
  data->SetColourVariable(data->VariableID("G"));
  Show("Direction");
  Paint();
  const std::vector<const SegmentShape*> lines = Shapes<SegmentShape>();
  ASSERT_EQ(lines.size(), 3u);
  const double n = 5;
  EXPECT_NEAR(lines[0]->X2, Cx() + R() * 2 / n, 1e-9);
  EXPECT_NEAR(lines[0]->Y2, Cy(), 1e-9);
  EXPECT_NEAR(lines[1]->X2, Cx(), 1e-9);
  EXPECT_NEAR(lines[1]->Y2, Cy() + R() / n, 1e-9);
  EXPECT_NEAR(lines[2]->X2, Cx() + R() * std::sin(2 * kPi * 5 / 24) / n, 1e-9);
  EXPECT_NEAR(lines[2]->Y2, Cy() - R() * std::cos(2 * kPi * 5 / 24) / n, 1e-9);
  for (Integer k = 1; k <= 3; ++k) EXPECT_EQ(lines[k - 1]->BorderColour, Numerics::GroupColour(k));
}

TEST_F(CircularTest, TheBandwidthFollowsTheKernelAndTheDrag) {
  // h = 2*pi*e/(5 + 95*s) with the kernel's factor e; a kernel other than
  // the Gaussian shows its standard deviation and the half-width of its support.
  struct Case {
    const char* Kernel;
    double XSlider;
    const char* Text;
  };
  const std::vector<Case> cases = {
      {"Gaussian", 0.2, "Bandwidth = 0.262"}, {"Gaussian", 0, "Bandwidth = 1.26"},
      {"Gaussian", 1, "Bandwidth = 0.0628"},
      {"Uniform", 0.2, "Bandwidth = 0.263 (sd);\nhalf-width 0.456"},
      {"Cosine", 0.2, "Bandwidth = 0.259 (sd);\nhalf-width 0.596"},
      {"Epanechnikov", 0.2, "Bandwidth = 0.580 (sd);\nhalf-width 1.30"},
  };
  Open("X\n1\n5\n");
  Show("Density");
  for (const Case& c : cases) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "KernelMenu", c.Kernel));
    window->Drag.XSlider = c.XSlider;
    window->UpdateWindow();  // what a drag does after setting it
    Paint();
    EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), c.Text) << c.Kernel << " " << c.XSlider;
    EXPECT_TRUE(window->BinsText->TextFits()) << c.Kernel;
  }
  // The kernel chosen stays while another display hides it.
  Show("None");
  Paint();
  EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "");
  Show("Density");
  EXPECT_EQ(window->KernelMenu->Text(), "Epanechnikov");
}

TEST_F(CircularTest, TheGaussianDensityWrapsAroundTheTop) {
  // density(c(th - 2*pi, th, th + 2*pi), bw = 2*pi/24, from = 0, to = 2*pi,
  // n = 129)$y / max, th = 2*pi*c(23.5, 0.5, 1, 6, 6.5)/24, at points 128
  // (the top), 8, 32, 64 and 120 of our grid (R's 129, 9, 33, 65, 121).
  Open("X\n23.5\n0.5\n1\n6\n6.5\n");
  Show("Density");
  Paint();
  const std::vector<const PathShape*> shapes = Filled();
  ASSERT_EQ(shapes.size(), 1u);
  const PathShape& s = *shapes[0];
  ASSERT_EQ(s.Pieces.size(), 128u);
  EXPECT_EQ(s.FillColour, Platform::Rgb(0, 0, 0));
  EXPECT_DOUBLE_EQ(s.FillOpacity, 90);
  auto level = [&](std::size_t j) {  // corner j from 1
    const PathShape::Piece& q = s.Pieces[j - 1];
    return (std::hypot(q.X1 - Cx(), q.Y1 - Cy()) / R() - 0.05) / 0.95;
  };
  const std::vector<std::pair<std::size_t, double>> expected = {
      {128, 0.949850}, {8, 0.650612}, {32, 0.753985}, {64, 0.0}, {120, 0.314732}};
  for (const auto& [j, value] : expected) EXPECT_NEAR(level(j), value, 0.01) << j;
  // One peak across the top: the estimate rises from 120 up to 128 and
  // falls from 1 on to 8 only after its maximum near 0.5 / 24 of a turn.
  EXPECT_LT(level(120), level(127));
  EXPECT_GT(level(128), level(16));
}

TEST_F(CircularTest, DensityPerGroupAndUnderANumericColouring) {
  // Groups of 2 and 6 values at the same spread: every estimate has the
  // same total, so both peaks touch the circle.
  Open("X\tG\tZ\n1\ta\t1\n2\ta\t2\n13\tb\t3\n14\tb\t4\n13\tb\t5\n14\tb\t6\n13\tb\t7\n14\tb\t8\n");
  data->SetColourVariable(data->VariableID("G"));
  Show("Density");
  Paint();
  std::vector<const PathShape*> shapes = Filled();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->FillColour, Numerics::GroupColour(1));
  EXPECT_EQ(shapes[1]->FillColour, Numerics::GroupColour(2));
  EXPECT_NEAR(Radii(*shapes[0]).second, R(), 0.02 * R());
  EXPECT_NEAR(Radii(*shapes[1]).second, R(), 0.02 * R());
  EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "");
  data->SetColourVariable(data->VariableID("Z"));
  Paint();
  shapes = Filled();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0]->FillColour, Platform::Rgb(0, 0, 0));
  EXPECT_EQ(TestDriver::LabelText(*window, "MsgText"), "Density shading is not available");
  EXPECT_EQ(TestDriver::LabelText(*window, "BinsText"), "Bandwidth = 0.262");
}

class DropLevel : public SliceCondition {
 public:
  String SliceVariableName() const override { return "G"; }
  bool IncludeCase(const String& value) const override { return value != "a"; }
};

TEST_F(CircularTest, NoGroupedValueDrawsNoDensityShape) {
  // The slice leaves only the values without a group: no estimate to scale by.
  Open("X\tG\n1\t\n2\t\n3\ta\n");
  data->SetColourVariable(data->VariableID("G"));
  DropLevel slice;
  data->AddSlice(&slice);
  data->UpdateSliced();
  Show("Density");
  Paint();
  ASSERT_EQ(Marks().size(), 2u);
  EXPECT_TRUE(Filled().empty());
  for (const auto& s : *Plot().Vectors) EXPECT_TRUE(s->IsFinite());
  data->SlicesOff();
}

TEST_F(CircularTest, DragsFollowTheWholeDisplacementAndAClickSelects) {
  Open("X\n6\n12\n");
  Paint();
  const double x0 = 100, y0 = 100;
  struct Case {
    double Dx, Dy, XSlider, YSlider;
  };
  // From 0.2 and 0: 50 right gives 0.7, 80 or more 1; up stays 0, 30 down 0.3.
  const std::vector<Case> cases = {{50, 0, 0.7, 0}, {80, -10, 1, 0}, {200, 30, 1, 0.3}, {-30, 0, 0, 0}};
  for (const Case& c : cases) {
    window->Drag.XSlider = 0.2;
    window->Drag.YSlider = 0;
    TestDriver::DragInCanvas(*window->Canvas, x0, y0, x0 + c.Dx, y0 + c.Dy);
    EXPECT_NEAR(window->Drag.XSlider, c.XSlider, 1e-12) << c.Dx;
    EXPECT_NEAR(window->Drag.YSlider, c.YSlider, 1e-12) << c.Dy;
  }
  // A click near the value 6 (at the right) selects its row, and keeps the settings.
  window->Drag.XSlider = 0.2;
  window->Drag.YSlider = 0;
  Paint();
  const Mark six = Marks()[0];
  TestDriver::ClickCanvas(*window->Canvas, six.X + 2, six.Y - 2);
  EXPECT_EQ(window->Source().SelectedRows, (std::vector<Integer>{0}));
  TestDriver::ClickCanvas(*window->Canvas, six.X + 3, six.Y - 2);
  EXPECT_TRUE(window->Source().SelectedRows.empty());
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.2);
  // A contextual click neither drags nor selects.
  TestDriver::ClickCanvas(*window->Canvas, six.X, six.Y, true);
  EXPECT_DOUBLE_EQ(window->Drag.XSlider, 0.2);
}

TEST_F(CircularTest, DigitsAndPlusMinusSetThePointSize) {
  Open("X\n1\n");
  struct Case {
    const char* Key;
    Integer Size;
    bool Handled;
  };
  const std::vector<Case> cases = {{"7", 7, true}, {"0", 0, true}, {"-", 0, true}, {"9", 9, true},
                                   {"+", 10, true}, {"+", 11, true}, {"+", 12, true}, {"+", 12, true},
                                   {"a", 12, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(TestDriver::PressKey(*window, c.Key), c.Handled) << c.Key;
    EXPECT_EQ(window->Plot->PointSize, c.Size) << c.Key;
  }
}

// ---- A large picture is drawn beside the window ----------------------------

using AnalysisTest::HeldWork;

class CircularPictureTest : public CircularTest {
 protected:
  // x (missing in one observation of seven) by the modulus 1000.
  void OpenLarge() {
    OpenWindowOn(AnalysisTest::LargeData(), "VisualiseCircularPlot");
    TestDriver::TypeInto(*window, "ModulusField", "1000");
  }
  void TearDown() override {
    CircularTest::TearDown();
    CircularWindow::JitterStepsAtOnce = CircularWindow::kJitterSteps;
  }
  void Settled() { HeldPicture::Settled(*window); }
  void OpenAndHoldTheNextPicture(HeldWork& drawing) {
    HeldPicture::OpenAndHoldTheNextPicture(drawing, [this] { OpenLarge(); }, window);
  }
  String Seen() { return HeldPicture::Seen(*window->Canvas, Plot()); }
  // A case of the tables below: the slice put on when the case first asks
  // for it (and kept for the cases after), the colouring and the display.
  void Choose(const char* show, const char* colour, bool inSlice, AnalysisTest::TickSlice& slice, bool& sliced) {
    if (inSlice && !sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
      sliced = true;
    }
    data->SetColourVariable(*colour ? data->VariableID(colour) : 0);
    Show(show);
  }
  String Direct() { return HeldPicture::SeenDirectly(*window, *window->Canvas); }
  // The window open on the large data set with its rose in; the works
  // after it are held.
  void OpenTheRoseAndHold(HeldWork& held) {
    held.released = true;
    OpenLarge();
    Show("Histogram");
    Settled();
    held.released = false;
  }
};

TEST_F(CircularPictureTest, TheWindowAnswersWhileALargePictureIsDrawnAndANewChoiceDrawsAnew) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  const String points = Seen();
  EXPECT_GT(Plot().SObs.size(), 1000u);
  // The rose is drawn beside: meanwhile the canvas shows its last picture
  // and the pointer the work.
  Show("Histogram");
  EXPECT_TRUE(drawing.Started());
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(window->BinsText->Text(), "Bins = 6");
  EXPECT_EQ(Seen(), points);
  // The next choice is taken at once, and its picture replaces the one held.
  Show("Density");
  EXPECT_TRUE(drawing.Started(2));
  drawing.released = true;
  Settled();
  EXPECT_GE(drawing.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  const String beside = Seen();
  EXPECT_NE(beside, points);
  EXPECT_EQ(beside, Direct());
}

TEST_F(CircularPictureTest, AResizeDuringTheDrawingGivesThePictureOfTheNewSize) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  Show("Direction");
  EXPECT_TRUE(drawing.Started());
  window->SetSize(window->Width() + 60, window->Height() + 40);
  drawing.released = true;
  Settled();
  const String beside = Seen();
  HeldPicture::ExpectThePictureOfItsCanvas(*window->Canvas, Plot());
  EXPECT_EQ(beside, Direct());
}

TEST_F(CircularPictureTest, ClosingTheWindowStopsItsDrawing) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  OpenAndHoldTheNextPicture(drawing);
  TestDriver::PressKey(*window, "4");
  HeldPicture::ExpectClosingStopsTheSecondPicture(drawing);
}

// Each display, by a level and by a number, inside a slice.
TEST_F(CircularPictureTest, ThePictureBesideIsTheOneDrawnDirectly) {
  HeldWork held(BesidePicture::AtDrawingStart);
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  bool sliced = false;
  const struct {
    const char* Show;
    const char* Colour;
    bool Sliced;
  } cases[] = {{"None", "", false},      {"Direction", "g", false}, {"Density", "g", false},
               {"Histogram", "g", false}, {"Histogram", "z", false}, {"Density", "", false},
               {"Direction", "z", true},  {"Histogram", "g", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Show) + " " + c.Colour + (c.Sliced ? " sliced" : ""));
    Choose(c.Show, c.Colour, c.Sliced, slice, sliced);
    window->UpdateWindow();
    EXPECT_TRUE(window->Drawing());
    Settled();
    const String beside = Seen();
    EXPECT_GT(Plot().SObs.size(), 1000u);
    EXPECT_EQ(beside, Direct());
  }
  data->RemoveSlice(1);
}

// The dots drawn in blocks, each block placed in parts on several threads,
// the jitter's steps and the colours taken in parts (the blocks and parts
// made small enough to reach on this data set).
class CircularPartsTest : public CircularPictureTest {
 protected:
  void TearDown() override {
    CircularPictureTest::TearDown();
    InParts(false);
  }
  static void InParts(bool parts) {
    CircularWindow::PlacedAtOnce = parts ? 700 : CircularWindow::kPlacedAtOnce;
    CircularWindow::PlacedPerPart = parts ? 50 : CircularWindow::kPlacedPerPart;
    JitterTrack::StepsPerPart = parts ? 50 : JitterTrack::kStepsPerPart;
    PartColours::ColoursPerPart = parts ? 50 : PartColours::kColoursPerPart;
    Workers::SetThreadCount(parts ? 4 : 0);
  }
  // The window's result drawn through a plot of its canvas's size in the
  // colours given, its jitter's steps taken from a fixed stream, and
  // rasterised: the picture with its shape count, and every mark; the
  // drawing stops once `cancelled` is set.
  struct Made {
    String Picture;
    std::size_t Shapes = 0;
    std::vector<Integer> Marks;  // observation, x and y of each in turn
  };
  Made Drawn(bool parts, PlotDataSource* colours, const std::atomic<bool>* cancelled = nullptr) {
    InParts(parts);
    const auto result = std::make_shared<const CircularResult>(window->LastResult());
    Platform::SeedUniformDraw(7);
    JitterTrack jitter;
    CircularPoints points(result, data->Observations);
    points.Step(jitter, std::numeric_limits<Integer>::max());
    FixedPlotTarget target(window->Canvas->Width(), window->Canvas->Height());
    std::unique_ptr<PlotClass> plot = Plot().DrawingCopy(target, colours);
    CircularWindow::Draw(*plot, points, cancelled);
    {
      Platform::Surface b = plot->Buffer.OpenSurface();
      b.DrawVector(*plot->Vectors, 0, 0);
    }
    Made made;
    made.Shapes = plot->Vectors->ShapeCount();
    made.Picture = PictureDigest(plot->Buffer) + " " + std::to_string(made.Shapes);
    for (std::size_t i = 1; i < plot->SObs.size(); ++i)
      made.Marks.insert(made.Marks.end(), {plot->SObs[i], plot->SX[i], plot->SY[i]});
    return made;
  }
  static void ExpectTheSame(const Made& a, const Made& b) {
    EXPECT_EQ(a.Picture, b.Picture);
    ASSERT_EQ(a.Marks.size(), b.Marks.size());
    const auto differ = std::mismatch(a.Marks.begin(), a.Marks.end(), b.Marks.begin());
    EXPECT_TRUE(differ.first == a.Marks.end()) << "mark " << (differ.first - a.Marks.begin()) / 3 + 1 << " differs";
  }
};

// Each display, uncoloured, by a level and by a number, with and without a
// jitter, inside a slice: the picture made in parts (its jitter's steps
// too), in the colours of a drawing beside or of the data set itself, is
// the one made in one pass.
TEST_F(CircularPartsTest, ThePictureMadeInPartsIsTheOneMadeInOnePass) {
  HeldWork held(BesidePicture::AtDrawingStart);
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  bool sliced = false;
  const struct {
    const char* Show;
    const char* Colour;
    double Jitter;
    bool Sliced;
  } cases[] = {{"None", "", 0, false},        {"Direction", "g", 0.3, false}, {"Density", "g", 0, false},
               {"Histogram", "z", 0.3, false}, {"None", "z", 0, true},         {"Histogram", "g", 0.6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Show) + " " + c.Colour + " " + std::to_string(c.Jitter) + (c.Sliced ? " sliced" : ""));
    Choose(c.Show, c.Colour, c.Sliced, slice, sliced);
    window->Drag.YSlider = c.Jitter;
    window->UpdateWindow();
    Settled();
    ASSERT_EQ(window->LastResult().Jitter, c.Jitter);
    const std::shared_ptr<PlotDataSource> beside = BesidePicture::Colours(*data);
    const Made once = Drawn(false, beside.get());
    ASSERT_GT(once.Marks.size(), 3000u);
    ExpectTheSame(Drawn(true, beside.get()), once);
    ExpectTheSame(Drawn(true, Plot().DataSet), once);
  }
  data->RemoveSlice(1);
}

// The observations' colours for a drawing beside, taken a part at a time,
// each part on several cores: after each part those taken are the data
// set's, by a level and by a number, inside a slice, and the rest black.
TEST_F(CircularPartsTest, TheColoursTakenOnSeveralCoresAreTheDataSetsOwn) {
  InParts(true);
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  for (const char* colour : {"g", "z"}) {
    SCOPED_TRACE(colour);
    data->SetColourVariable(data->VariableID(colour));
    PartColours colours(*data);
    ASSERT_TRUE(colours.Coloured());
    Integer taken = 0;
    for (bool whole = false; !whole;) {
      whole = colours.Take(*data, 700);
      taken = std::min(taken + 700, data->Observations);
      for (Integer i = 1; i <= data->Observations; ++i) {
        const Platform::Rgb wanted = i <= taken ? data->ObservationColour(i) : Platform::Rgb(0, 0, 0);
        ASSERT_EQ(colours.ObservationColour(i), wanted) << "observation " << i << " of " << taken << " taken";
      }
    }
    EXPECT_EQ(taken, data->Observations);
  }
  data->SetColourVariable(0);
  data->RemoveSlice(1);
}

// Colours that stop the drawing once the colour of `stopAt` is asked for.
class StoppingColours : public PlotDataSource {
 public:
  StoppingColours(PlotDataSource& colours, Integer stopAt) : colours_(colours), stopAt_(stopAt) {}
  Platform::Rgb ObservationColour(Integer observation) override {
    if (observation == stopAt_) Stop = true;
    return colours_.ObservationColour(observation);
  }
  Integer Observations() const override { return colours_.Observations(); }
  void DeselectTableRow(Integer) override {}
  void SelectTableRow(Integer) override {}
  void ScrollTableTo(Integer) override {}
  std::atomic<bool> Stop{false};

 private:
  PlotDataSource& colours_;
  Integer stopAt_;
};

// A drawing stopped while its first block's dots are recorded (the next
// block worked out beside them, and the memory of its dots and marks
// touched) holds that block's dots and marks alone, those of one pass.
TEST_F(CircularPartsTest, APictureStoppedInItsDotsHoldsTheDotsAndMarksOfWholeBlocks) {
  OpenLarge();
  Settled();
  const std::shared_ptr<PlotDataSource> beside = BesidePicture::Colours(*data);
  const Made once = Drawn(false, beside.get());
  const CircularResult& c = window->LastResult();
  const std::size_t first = 700, toCome = static_cast<std::size_t>(c.N) - first;
  ASSERT_GT(c.N, 2000);
  // The colour of the second block's first point.
  StoppingColours stopping(*beside, Platform::At(c.Observation, static_cast<Integer>(first) + 1));
  const Made stopped = Drawn(true, &stopping, &stopping.Stop);
  ASSERT_TRUE(stopping.Stop.load());
  EXPECT_EQ(stopped.Shapes, once.Shapes - toCome);
  const std::vector<Integer> marks(once.Marks.begin(), once.Marks.begin() + static_cast<std::ptrdiff_t>(3 * first));
  EXPECT_EQ(stopped.Marks, marks);
}

// Every dot, drawn in parts, coloured or not, is the shape ColourPoint
// records at its point in its observation's colour: in place, size, fill,
// opacity and rim.
TEST_F(CircularPartsTest, EachDotIsTheOneColourPointRecordsAtItsPoint) {
  InParts(true);
  CircularWindow::PlacedAtOnce = 2;
  CircularWindow::PlacedPerPart = 1;
  Open("X,G\n1,a\n5,b\n9,a\n13,c\n17,b\n");
  TestDriver::PressKey(*window, "4");
  for (const char* colour : {"G", ""}) {
    SCOPED_TRACE(colour);
    data->SetColourVariable(*colour ? data->VariableID(colour) : 0);
    Paint();
    std::vector<const Platform::EllipseShape*> dots;
    for (const Platform::EllipseShape* e : Shapes<Platform::EllipseShape>())
      if (!e->BorderColour) dots.push_back(e);
    ASSERT_EQ(dots.size(), 5u);
    FixedPlotTarget target(window->Canvas->Width(), window->Canvas->Height());
    for (std::size_t i = 0; i < dots.size(); ++i) {
      SCOPED_TRACE(i + 1);
      const double a = 2 * kPi * (1 + 4 * static_cast<double>(i)) / 24;
      std::unique_ptr<PlotClass> one = Plot().DrawingCopy(target, Plot().DataSet);
      one->Opacity = 80;
      one->CurrentObservation = static_cast<Integer>(i + 1);
      one->ColourPoint(Cx() + R() * std::sin(a), Cy() - R() * std::cos(a));
      const auto& e = dynamic_cast<const Platform::EllipseShape&>(one->Vectors->LastShape());
      const Platform::EllipseShape& d = *dots[i];
      EXPECT_EQ(d.X, e.X);
      EXPECT_EQ(d.Y, e.Y);
      EXPECT_EQ(d.Width, e.Width);
      EXPECT_EQ(d.Height, e.Height);
      EXPECT_EQ(d.Segments, e.Segments);
      EXPECT_EQ(d.FillColour, e.FillColour);
      EXPECT_EQ(d.FillOpacity, e.FillOpacity);
      EXPECT_EQ(d.BorderColour, e.BorderColour);
      EXPECT_EQ(d.BorderOpacity, e.BorderOpacity);
      EXPECT_EQ(d.BorderWidth, e.BorderWidth);
      EXPECT_EQ(d.Rotation, e.Rotation);
      EXPECT_EQ(d.Scale, e.Scale);
    }
    EXPECT_EQ(Plot().CurrentObservation, 5);
  }
}

// The jitter's trajectories and steps are taken a part at each turn before
// the picture is drawn beside; from the same random draws the picture is
// the one a window drawing directly shows, picture after picture.
TEST_F(CircularPictureTest, AJitteredPictureBesideTakesItsStepsInPartsAndIsTheOneDrawnDirectly) {
  HeldWork held(BesidePicture::AtDrawingStart);
  held.released = true;
  int drawn = 0;
  auto pictures = [&](bool beside) {
    Platform::SeedUniformDraw(11);
    OpenLarge();
    Settled();
    window->Drag.YSlider = 0.3;
    const int before = held.started.load();
    std::vector<String> seen;
    for (const char* key : {"", "4", "7"}) {
      if (*key) {
        TestDriver::PressKey(*window, key);
      } else {
        window->UpdateWindow();
      }
      if (beside) {
        // A thousand of each at a turn: none drawn yet.
        EXPECT_TRUE(window->Drawing());
        EXPECT_TRUE(window->ShowsWorking());
        EXPECT_EQ(Platform::Background::Running(), 0);
      }
      Settled();
      seen.push_back(Seen());
    }
    drawn = held.started.load() - before;
    window->Close();
    TestDriver::Settle();
    return seen;
  };
  CircularWindow::JitterStepsAtOnce = 1000;
  const std::vector<String> beside = pictures(true);
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(beside, AnalysisTest::Directly([&] { return pictures(false); }));
  EXPECT_EQ(drawn, 0);
  EXPECT_NE(beside[0], beside[1]);
}

// A jittered picture in the observations' colours (by a level, by a
// number, inside a slice, or none at all), its steps and colours taken a
// part at each turn of the event loop, the steps done before the colours or
// with them, in parts of a thousand or of three hundred: the picture beside
// is the one drawn directly.
TEST_F(CircularPictureTest, AJitteredPictureInColoursTakenInPartsIsTheOneDrawnDirectly) {
  HeldWork held(BesidePicture::AtDrawingStart);
  held.released = true;
  const struct {
    const char* Colour;
    bool Sliced;
    double Jitter;
    Integer AtOnce;
  } cases[] = {{"g", false, 0.3, 1000}, {"z", true, 0.3, 1000}, {"g", true, 0.6, 300},
               {"", true, 0.3, 1000},   {"", false, 0.3, 1000}, {"z", false, 0, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Colour) + (c.Sliced ? " sliced " : " ") + std::to_string(c.Jitter) + " " +
                 std::to_string(c.AtOnce));
    AnalysisTest::TickSlice slice("g", {"p", "q"});
    auto picture = [&](bool beside) {
      Platform::SeedUniformDraw(11);
      OpenLarge();
      if (c.Sliced) {
        data->AddSlice(&slice);
        data->UpdateSliced();
      }
      data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
      Settled();
      window->Drag.YSlider = c.Jitter;
      window->UpdateWindow();
      if (beside) {
        EXPECT_TRUE(window->Drawing());
        EXPECT_EQ(Platform::Background::Running(), 0);
      }
      Settled();
      const String seen = Seen();
      data->SetColourVariable(0);
      if (c.Sliced) data->RemoveSlice(1);
      window->Close();
      TestDriver::Settle();
      return seen;
    };
    CircularWindow::JitterStepsAtOnce = c.AtOnce;
    const String beside = picture(true);
    EXPECT_EQ(beside, AnalysisTest::Directly([&] { return picture(false); }));
  }
}

// The observations' colours, by a number and inside a slice, are taken once
// the steps are, a part at each turn of the event loop too: no drawing has
// begun when the window answers, and the picture is the one drawn directly.
TEST_F(CircularPictureTest, TheColoursOfALargePictureAreTakenAPartAtEachTurnBeforeItIsDrawn) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  drawing.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "q"});
  data->AddSlice(&slice);
  data->UpdateSliced();
  data->SetColourVariable(data->VariableID("z"));
  Settled();
  drawing.released = false;
  CircularWindow::JitterStepsAtOnce = 1000;
  Show("Histogram");
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Platform::Background::Running(), 0);
  drawing.released = true;
  Settled();
  const String beside = Seen();
  EXPECT_EQ(beside, Direct());
  data->SetColourVariable(0);
  data->RemoveSlice(1);
}

// A drag on the rose with its pictures held: the window open on the large
// data set, the rose shown, the pointer pressed at (100, 100) and dragged
// to 120, whose picture is held at its start.
class CircularHeldDragTest : public CircularPictureTest {
 protected:
  void PressAndHoldTheFirstPicture(HeldWork& drawing) {
    OpenTheRoseAndHold(drawing);
    before_ = Seen();
    started_ = drawing.started.load();
    cancelled_ = drawing.cancelled.load();
    TestDriver::PressInCanvas(*window->Canvas, 100, 100);
    TestDriver::DragHeldInCanvas(*window->Canvas, 120, 100);
    ASSERT_TRUE(drawing.Started(started_ + 1));
  }
  void DragTo(double x) { TestDriver::DragHeldInCanvas(*window->Canvas, x, 100); }
  // The drawings begun and stopped since the first picture was held.
  int Begun(const HeldWork& drawing) const { return drawing.started.load() - started_; }
  int Stopped(const HeldWork& drawing) const { return drawing.cancelled.load() - cancelled_; }
  String before_;
  int started_ = 0, cancelled_ = 0;
};

// The steps after the first leave its picture to land; then the newest
// settings are drawn, and those between never are.
TEST_F(CircularHeldDragTest, ADragStepLeavesThePictureUnderWayAndTheNewestFollowsWhenItLands) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  PressAndHoldTheFirstPicture(drawing);
  DragTo(140);
  DragTo(160);
  TestDriver::Settle();
  EXPECT_EQ(Stopped(drawing), 0);
  EXPECT_EQ(Begun(drawing), 1);
  EXPECT_TRUE(window->Drawing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(window->BinsText->Text(), "Bins = " + std::to_string(CircularPlot::BinCount(0.8)));
  EXPECT_EQ(Seen(), before_);
  drawing.released = true;
  Settled();
  EXPECT_EQ(Stopped(drawing), 0);
  EXPECT_EQ(Begun(drawing), 2);
  EXPECT_FALSE(window->ShowsWorking());
  const String followed = Seen();
  EXPECT_NE(followed, before_);
  EXPECT_EQ(followed, Direct());
  TestDriver::ReleaseInCanvas(*window->Canvas, 160, 100);
  Settled();
  EXPECT_EQ(Seen(), followed);
}

// The release draws the settings it ends on at once: the picture under way
// of older settings is stopped, and the one that comes is, to the pixel,
// the one drawn directly.
TEST_F(CircularHeldDragTest, TheReleaseStopsAnOlderPictureAndDrawsTheLastSettings) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  PressAndHoldTheFirstPicture(drawing);
  DragTo(140);
  TestDriver::ReleaseInCanvas(*window->Canvas, 170, 100);
  ASSERT_TRUE(drawing.Started(started_ + 2));
  drawing.released = true;
  Settled();
  EXPECT_EQ(Stopped(drawing), 1);
  EXPECT_EQ(Begun(drawing), 2);
  EXPECT_NEAR(window->Drag.XSlider, 0.9, 1e-12);
  EXPECT_EQ(window->BinsText->Text(), "Bins = " + std::to_string(CircularPlot::BinCount(0.9)));
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(Seen(), Direct());
}

// Closing the window in mid-drag stops the picture under way, and the one
// asked for after it never begins.
TEST_F(CircularHeldDragTest, ClosingTheWindowInMidDragStopsEverything) {
  HeldWork drawing(BesidePicture::AtDrawingStart);
  PressAndHoldTheFirstPicture(drawing);
  DragTo(140);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(Begun(drawing), 1);
  EXPECT_EQ(Stopped(drawing), 1);
  EXPECT_EQ(Platform::Background::Running(), 0);
}

// ---- A large result is worked out beside the window -------------------------

class CircularLargeTest : public CircularPictureTest {
 protected:
  void SetUp() override {
    CircularPictureTest::SetUp();
    CircularWindow::ComputedBesideFrom = AnalysisTest::kLargeData;
  }
  void TearDown() override {
    CircularPictureTest::TearDown();
    CircularWindow::ComputedBesideFrom = BesideWork::kFrom;
    CircularWindow::CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  }
  // The numbers of a result, every one of them.
  static String Numbers(const CircularResult& r) {
    std::ostringstream out;
    out.precision(17);
    out << r.Drawable << " " << r.N << " " << r.Bins << "|" << r.Msg << "|" << static_cast<int>(r.Show) << " "
        << r.Jitter << " " << static_cast<int>(r.Colour.Kind) << " " << r.Colour.Index << " " << r.Colour.Levels
        << " " << r.RoseBins << " " << r.MostInBin << " " << r.MostDensity << ";";
    auto all = [&out](const auto& values) {
      for (const auto& v : values) out << v << " ";
      out << ";";
    };
    all(r.Scale);
    all(r.Angle);
    all(r.Observation);
    all(r.Group);
    all(r.Count);
    all(r.Shade);
    all(r.ShadedCount);
    all(r.SinSum);
    all(r.CosSum);
    for (const auto& g : r.GroupCount) all(g);
    for (const auto& d : r.Density) all(d);
    return out.str();
  }
  // What the window shows: the canvas to the pixel, the lines under it and
  // a digest of the numbers of the result drawn.
  std::vector<String> Showing() {
    return {Seen(), window->BinsText->Text(), window->MsgText->Text(),
            std::to_string(std::hash<String>{}(Numbers(window->LastResult())))};
  }
  std::vector<String> ShowingDirectly() {
    return AnalysisTest::Directly([this] {
      window->UpdateWindow();
      return Showing();
    });
  }
  // The window open on the large data set with its first result in; the
  // works after it are held.
  void OpenSettledAndHold(HeldWork& held) {
    held.released = true;
    OpenLarge();
    Settled();
    held.released = false;
  }
};

TEST_F(CircularLargeTest, ALargeResultIsWorkedOutBesideWhileTheWindowAnswersAndANewChoiceReplacesIt) {
  HeldWork held;
  OpenSettledAndHold(held);
  const std::vector<String> before = Showing();
  // At work: the canvas and its lines show the last result, the pointer
  // the work.
  Show("Histogram");
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Showing(), before);
  // A keystroke in the modulus is taken at once and replaces the work.
  SetModulus("500");
  AnalysisTest::ReleaseAndExpectTheWorkReplaced(*window, held);
  Settled();
  EXPECT_EQ(window->BinsText->Text(), "Bins = 6");
  EXPECT_EQ(LabelTexts(), (std::vector<String>{"0", "125", "250", "375"}));
  const std::vector<String> beside = Showing();
  EXPECT_NE(beside, before);
  EXPECT_EQ(beside, ShowingDirectly());
}

// Each variable and display, by a level and by a number (the variable
// plotted too), inside a slice.
TEST_F(CircularLargeTest, TheResultBesideIsTheOneWorkedOutDirectly) {
  HeldWork held;
  held.released = true;
  OpenLarge();
  AnalysisTest::TickSlice slice("g", {"p", "r"});
  bool sliced = false;
  const struct {
    const char* Variable;
    const char* Show;
    const char* Colour;
    bool Sliced;
  } cases[] = {{"x", "None", "", false},          {"y", "Direction", "g", false}, {"z", "Density", "g", false},
               {"x", "Histogram", "z", false},    {"y", "Density", "z", false},   {"z", "Histogram", "z", false},
               {"x", "Histogram", "g", true},     {"z", "Direction", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(String(c.Variable) + " " + c.Show + " " + c.Colour + (c.Sliced ? " sliced" : ""));
    if (c.Sliced && !sliced) {
      data->AddSlice(&slice);
      data->UpdateSliced();
      sliced = true;
    }
    data->SetColourVariable(*c.Colour ? data->VariableID(c.Colour) : 0);
    ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "VariableMenu", c.Variable));
    Show(c.Show);
    window->UpdateWindow();
    EXPECT_TRUE(window->Computing());
    Settled();
    const std::vector<String> beside = Showing();
    EXPECT_GT(window->LastResult().N, 1000);
    EXPECT_EQ(beside, ShowingDirectly());
  }
  data->SetColourVariable(0);
  data->RemoveSlice(1);
}

// A drag of the bins changes the settings twice in one turn: the window
// answers at once, showing its last picture, and a second drag replaces
// the work; the numbers that come are those of the settings dragged to,
// worked out directly.
TEST_F(CircularLargeTest, ABinsDragAnswersAtOnceAndANewDragReplacesItsWork) {
  HeldWork held;
  OpenTheRoseAndHold(held);
  const String before = Seen();
  TestDriver::DragInCanvas(*window->Canvas, 100, 100, 120, 100);
  EXPECT_TRUE(window->Computing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_EQ(Seen(), before);
  EXPECT_NEAR(window->Drag.XSlider, 0.4, 1e-12);
  TestDriver::DragInCanvas(*window->Canvas, 100, 100, 150, 100);
  ASSERT_TRUE(held.Started());
  held.released = true;
  Settled();
  EXPECT_GE(held.cancelled.load(), 1);
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_NEAR(window->Drag.XSlider, 0.9, 1e-12);
  EXPECT_EQ(window->BinsText->Text(), "Bins = " + std::to_string(CircularPlot::BinCount(0.9)));
  EXPECT_NE(Seen(), before);
  EXPECT_EQ(Numbers(window->LastResult()), Numbers(CircularPlot::Compute(*data, window->Settings())));
}

// A drag of the jitter changes nothing else of the result: the result shown
// takes the new jitter with nothing copied or worked out, and its picture,
// drag after drag, is the one a window working every step out afresh
// directly shows from the same random draws.
TEST_F(CircularLargeTest, AJitterDragRedrawsTheResultShownWithNothingWorkedOut) {
  HeldWork held;
  auto pictures = [&](bool beside) {
    Platform::SeedUniformDraw(11);
    OpenSettledAndHold(held);
    const int before = held.started.load();
    std::vector<String> seen;
    for (const double dy : {20.0, 50.0, 30.0}) {
      TestDriver::DragInCanvas(*window->Canvas, 100, 100, 100, 100 + dy);
      if (beside) {
        EXPECT_TRUE(window->Drawing());
        // Work started is let go at once rather than waited for.
        if (window->Computing()) {
          ADD_FAILURE() << "a jitter drag worked the result out";
          held.released = true;
        }
      }
      Settled();
      EXPECT_NEAR(window->LastResult().Jitter, window->Drag.YSlider, 1e-12);
      const String numbers = Numbers(window->LastResult());
      EXPECT_TRUE(numbers == Numbers(CircularPlot::Compute(*data, window->Settings())));
      seen.push_back(Seen());
      seen.push_back(std::to_string(std::hash<String>{}(numbers)));
    }
    EXPECT_EQ(held.started.load(), before);
    held.released = true;
    window->Close();
    TestDriver::Settle();
    return seen;
  };
  const std::vector<String> beside = pictures(true);
  EXPECT_EQ(beside, AnalysisTest::Directly([&] { return pictures(false); }));
  EXPECT_NE(beside[0], beside[2]);
}

// A change of a control or a drag works out its result from the copy the
// last work made, at once; an edit of a cell or a data set's notice of a
// change (here a new colour variable) makes a new copy, a part at each
// turn. Every result is the one worked out directly.
TEST_F(CircularLargeTest, AChangeWorksFromTheLastCopyUntilTheDataChange) {
  HeldWork held;
  OpenSettledAndHold(held);
  CircularWindow::CellsCopiedAtOnce = 64;
  const struct {
    const char* What;
    std::function<void()> Act;
    bool Copied;
  } cases[] = {
      {"show", [&] { Show("Histogram"); }, false},
      {"bins drag", [&] { TestDriver::DragInCanvas(*window->Canvas, 100, 100, 140, 100); }, false},
      {"modulus", [&] { SetModulus("500"); }, false},
      {"edit", [&] { ASSERT_TRUE(data->EditCell(0, 0, "250")); Show("Direction"); }, true},
      {"after the edit", [&] { Show("Density"); }, false},
      {"colour", [&] { data->SetColourVariable(data->VariableID("g")); }, true},
      {"by colour", [&] { Show("Histogram"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    held.released = false;
    c.Act();
    EXPECT_TRUE(window->Computing());
    // Worked out at once from the copy, or copying first.
    EXPECT_EQ(Platform::Background::Running() == 0, c.Copied);
    held.released = true;
    Settled();
    EXPECT_EQ(Numbers(window->LastResult()), Numbers(CircularPlot::Compute(*data, window->Settings())));
  }
  ASSERT_GE(window->LastResult().N, 1);
  EXPECT_EQ(window->LastResult().Observation[1], 1);
  EXPECT_DOUBLE_EQ(window->LastResult().Angle[1], kPi);
  data->SetColourVariable(0);
}

TEST_F(CircularLargeTest, CopyDuringTheWorkTakesThePlotOfTheChoicesShown) {
  HeldWork held;
  OpenLarge();
  EXPECT_GT(AnalysisTest::ExpectACopyDuringTheWorkWaitsForIt(*window, held).CountPixels(Platform::Rgb{0, 0, 0}), 0);
}

TEST_F(CircularLargeTest, ClosingTheWindowStopsTheWorkOfItsResult) {
  HeldWork held;
  OpenLarge();
  ASSERT_TRUE(held.Started());
  AnalysisTest::ExpectClosingStopsTheWork(held);
}

// The variable and a categorical colour variable are copied a part at each
// turn of the event loop: no work starts before the copy is whole, and a
// value edited meanwhile is in the result shown.
TEST_F(CircularLargeTest, TheVariablesAreCopiedAPartAtATimeAndAnEditMeanwhileIsTaken) {
  OpenLarge();
  HeldWork held;
  held.released = true;
  CircularWindow::CellsCopiedAtOnce = 4;
  data->SetColourVariable(data->VariableID("g"));
  Show("Histogram");
  // Observation 1's x, copied by now, moves from 1 to 250: a quarter turn.
  AnalysisTest::EditWhileCopying(*window, held, [&] { ASSERT_TRUE(data->EditCell(0, 0, "250")); });
  Settled();
  EXPECT_EQ(held.started.load(), 1);
  ASSERT_GE(window->LastResult().N, 1);
  EXPECT_EQ(window->LastResult().Observation[1], 1);
  EXPECT_DOUBLE_EQ(window->LastResult().Angle[1], kPi / 2);
  const std::vector<String> beside = Showing();
  EXPECT_EQ(beside, ShowingDirectly());
  data->SetColourVariable(0);
}

// A drag of the bins whose result is worked out beside: a step leaves the
// result under way to come, and the newest settings are then worked out,
// those between never; the result that shows is the one worked out directly.
TEST_F(CircularLargeTest, ABinsDragStepLeavesTheResultUnderWayAndTheNewestSettingsFollow) {
  HeldWork held;
  OpenTheRoseAndHold(held);
  const int started = held.started.load(), cancelled = held.cancelled.load();
  TestDriver::PressInCanvas(*window->Canvas, 100, 100);
  TestDriver::DragHeldInCanvas(*window->Canvas, 120, 100);
  ASSERT_TRUE(held.Started(started + 1));
  TestDriver::DragHeldInCanvas(*window->Canvas, 140, 100);
  TestDriver::DragHeldInCanvas(*window->Canvas, 160, 100);
  TestDriver::Settle();
  EXPECT_TRUE(window->Computing());
  EXPECT_EQ(held.cancelled.load(), cancelled);
  held.released = true;
  Settled();
  EXPECT_EQ(held.started.load() - started, 2);
  EXPECT_EQ(held.cancelled.load(), cancelled);
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(window->BinsText->Text(), "Bins = " + std::to_string(CircularPlot::BinCount(0.8)));
  EXPECT_EQ(Numbers(window->LastResult()), Numbers(CircularPlot::Compute(*data, window->Settings())));
  TestDriver::ReleaseInCanvas(*window->Canvas, 160, 100);
  Settled();
}

}  // namespace
