// The Categorical Plots window driven as a user drives it. What it draws is
// read back from the plot's recorded shapes; counts, shares and shade means
// are R's (table, prop.table, tapply), committed as numbers.
#include "plots/barwindow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "numerics/axes.h"
#include "platform/numtext.h"
#include "platform/vectorpicture.h"
#include "plot/graphs.h"
#include "plots/categoricaltally.h"
#include "plots/plotshapes.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"

namespace barwindow_test {

using Platform::BoxShape;
using Platform::LabelShape;

// Levels by decreasing count: sort(table(x), decreasing = TRUE) gives
// d 8, c 4, b 2, a 1; the rows are mixed so that row order is not level order.
String EightFourTwoOne() {
  std::ostringstream s;
  s << "X\n";
  const char* rows[] = {"a", "b", "d", "c", "d", "b", "d", "c", "d", "c", "d", "d", "c", "d", "d"};
  for (const char* r : rows) s << r << "\n";
  return s.str();
}

// A rectangle as drawn: left, top, width, height (sizes positive).
struct Rect {
  double Left, Top, Width, Height;
};
Rect RectOf(const BoxShape& b) {
  return {b.X - std::fabs(b.Width) / 2, b.Y - std::fabs(b.Height) / 2, std::fabs(b.Width), std::fabs(b.Height)};
}

class KeepSlice : public SliceCondition {
 public:
  explicit KeepSlice(String out) : out_(std::move(out)) {}
  String SliceVariableName() const override { return "X"; }
  bool IncludeCase(const String& value) const override { return value != out_ && out_ != "*"; }

 private:
  String out_;
};

class CategoricalTest : public WindowTest<BarWindow> {
 protected:
  void Open(const String& text) { OpenWindowOn(text, "VisualiseBarChart"); }
  void PaintBar() { TestDriver::CanvasPicture(*window->BarChart); }
  void PaintArea() { TestDriver::CanvasPicture(*window->AreaCanvas); }
  const PlotClass& Plot() { return *window->Plot; }
  // Filled rectangles (the fills) and outlines (no fill) in drawing order.
  std::vector<const BoxShape*> Boxes(bool filled) {
    std::vector<const BoxShape*> out;
    for (const auto& s : *Plot().Vectors) {
      const BoxShape* b = s->As<BoxShape>();
      // The first box is the white background.
      if (!b || (b->FillColour == Platform::Rgb(255, 255, 255) && b->Width >= Plot().SurfaceWidth())) continue;
      if ((b->FillOpacity > 0) == filled) out.push_back(b);
    }
    return out;
  }
  std::vector<const LabelShape*> Labels() {
    std::vector<const LabelShape*> out;
    for (const auto& s : *Plot().Vectors) {
      if (const LabelShape* l = s->As<LabelShape>()) out.push_back(l);
    }
    return out;
  }
  const LabelShape* Label(const String& text) {
    for (const LabelShape* l : Labels()) {
      if (l->Text == text) return l;
    }
    return nullptr;
  }
};

TEST_F(CategoricalTest, OpensOnTheBarTabWithItsDefaults) {
  Open("X\tY\tZ\na\tu\t1\nb\tv\t2\na\tu\t3\n");
  EXPECT_EQ(window->Title(), "Categorical Plots");
  EXPECT_EQ(window->PlotPanel->ShownCaption(), "Bar");
  EXPECT_EQ(window->PlotPanel->TabCaption(1), "Area");
  EXPECT_EQ(window->VariableMenu->Text(), "X");
  EXPECT_EQ(window->GroupMenu->Text(), "None");
  EXPECT_EQ(window->GroupMenu->RowCount(), window->VariableMenu->RowCount() + 1);
  EXPECT_EQ(window->AreaMenu->Text(), "Bar");
  EXPECT_FALSE(window->ProportionBox->Value());
  EXPECT_FALSE(window->StackBox->Value());
  EXPECT_FALSE(window->PlotHorizontal);
  EXPECT_EQ(window->VID, data->CategoricalID("X"));
  EXPECT_EQ(window->Groups, 2);
  EXPECT_EQ(window->Group[1], "a");
  EXPECT_EQ(window->BarChart->Width(), 560);
  EXPECT_EQ(window->BarChart->Height(), 445);
  // Without a categorical colour variable the Stack box hides.
  PaintBar();
  EXPECT_FALSE(window->StackBox->Visible());
  EXPECT_EQ(Plot().Bottom, 400);
  // Every menu item the window serves is enabled.
  for (const char* item : {"FileClose", "EditCopy", "FileSave", "EditSwapAxes"}) {
    EXPECT_TRUE(TestDriver::MenuItemEnabled(item)) << item;
  }
  // At the smallest size each canvas is 400 by 245.
  window->SetSize(440, 400);
  EXPECT_EQ(window->BarChart->Width(), 400);
  EXPECT_EQ(window->AreaCanvas->Height(), 245);
}

// Vertical bars of 8, 4, 2, 1 with the axis at Left 50 and Right 550:
// slot 125, bars 100 wide from 62, 187, 312, 437, heights from the counts.
TEST_F(CategoricalTest, VerticalBarsFollowTheLevelCounts) {
  Open(EightFourTwoOne());
  window->Plot->ForceLeft = 50;
  PaintBar();
  ASSERT_EQ(Plot().Left, 50);
  ASSERT_EQ(Plot().Right, 550);
  EXPECT_EQ(Plot().Ymax, 8);
  EXPECT_NE(Label("Count"), nullptr);
  const double lefts[] = {62, 187, 312, 437}, counts[] = {8, 4, 2, 1};
  const char* names[] = {"d", "c", "b", "a"};
  const auto fills = Boxes(true), outlines = Boxes(false);
  ASSERT_EQ(fills.size(), 4u);
  ASSERT_EQ(outlines.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const Rect r = RectOf(*fills[i]);
    EXPECT_DOUBLE_EQ(r.Left, lefts[i]);
    EXPECT_DOUBLE_EQ(r.Width, 100);
    EXPECT_DOUBLE_EQ(r.Top + r.Height, 400);
    EXPECT_DOUBLE_EQ(r.Height, 390 * counts[i] / 8);
    EXPECT_EQ(fills[i]->FillColour, Platform::Rgb(0, 0, 0));
    EXPECT_DOUBLE_EQ(RectOf(*outlines[i]).Left, lefts[i]);
    // Each level's name centred under its bar.
    const LabelShape* name = Label(names[i]);
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->X, lefts[i] + 50);
  }
  // Proportions: the axis ends at max(prop.table(table(x))) = 8/15 and the
  // bars keep their lengths.
  TestDriver::PressOnItsPage(*window, "ProportionBox");
  PaintBar();
  EXPECT_DOUBLE_EQ(Plot().Ymax, 8.0 / 15);
  EXPECT_NE(Label("Proportion"), nullptr);
  EXPECT_DOUBLE_EQ(RectOf(*Boxes(true)[1]).Height, 195);
}

// Swap Axes draws three levels across with Top 10 and Bottom 400: slot 130,
// bars 104 thick with tops at 283, 153 and 23, at opacity 90.
TEST_F(CategoricalTest, SwapAxesDrawsHorizontalBarsAndBack) {
  Open("X\nq\np\nq\nr\nq\np\n");
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_TRUE(window->PlotHorizontal);
  PaintBar();
  const auto fills = Boxes(true);
  ASSERT_EQ(fills.size(), 3u);
  const double tops[] = {283, 153, 23}, counts[] = {3, 2, 1};
  for (int i = 0; i < 3; ++i) {
    const Rect r = RectOf(*fills[i]);
    EXPECT_DOUBLE_EQ(r.Top, tops[i]);
    EXPECT_DOUBLE_EQ(r.Height, 104);
    EXPECT_DOUBLE_EQ(r.Left, Plot().Left);
    EXPECT_DOUBLE_EQ(r.Width, Plot().Width() * counts[i] / 3);
    EXPECT_EQ(fills[i]->FillOpacity, 90);
  }
  EXPECT_EQ(Plot().Xmax, 3);
  // On the Area tab Swap Axes only redraws; back on Bar the orientation holds.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_TRUE(window->PlotHorizontal);
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Bar"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
  EXPECT_FALSE(window->PlotHorizontal);
  PaintBar();
  EXPECT_EQ(Plot().Ymax, 3);
}

// The program's level order for a yes/no variable puts "No" first.
TEST_F(CategoricalTest, YesNoLevelsPutNoFirst) {
  Open("X\nYes\nNo\nYes\nYes\nNo\n");
  window->Plot->ForceLeft = 50;
  PaintBar();
  const auto fills = Boxes(true);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_LT(Label("No")->X, Label("Yes")->X);
  EXPECT_DOUBLE_EQ(RectOf(*fills[0]).Height, 390 * 2.0 / 3);
  EXPECT_DOUBLE_EQ(RectOf(*fills[1]).Height, 390);
}

// Colour by a numeric Z: tapply((z - min(z))/(max(z) - min(z)), x, mean,
// na.rm = TRUE) is 0.25 for A and 0.625 for B; A's one observation without
// a value is a blue stretch at the base of its bar.
TEST_F(CategoricalTest, NumericColouringShadesEachBar) {
  Open("X\tZ\nA\t1\nA\t3\nA\t\nB\t5\nB\t2\n");
  data->SetColourVariable(data->VariableID("Z"));
  window->Plot->ForceLeft = 50;
  PaintBar();
  EXPECT_FALSE(window->StackBox->Visible());
  const auto fills = Boxes(true);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(fills[0]->FillColour, Graphs::ShadeColour(0.25));
  EXPECT_DOUBLE_EQ(RectOf(*fills[0]).Height, 390);
  EXPECT_EQ(fills[1]->FillColour, Platform::Rgb(0, 0, 255));
  EXPECT_DOUBLE_EQ(RectOf(*fills[1]).Height, 130);
  EXPECT_DOUBLE_EQ(RectOf(*fills[1]).Top + 130, 400);
  EXPECT_EQ(fills[2]->FillColour, Graphs::ShadeColour(0.625));
  EXPECT_DOUBLE_EQ(RectOf(*fills[2]).Height, 260);
  // The area plot takes the same shades, its bars 0.8 w long for A.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  PaintArea();
  const auto area = Boxes(true);
  ASSERT_EQ(area.size(), 3u);
  EXPECT_EQ(area[0]->FillColour, Graphs::ShadeColour(0.25));
  EXPECT_DOUBLE_EQ(RectOf(*area[1]).Width, 0.8 * (1.0 / 3) * 275);  // w = floor(550 / 2)
  EXPECT_EQ(area[2]->FillColour, Graphs::ShadeColour(0.625));
}

// A categorical colour variable C: table(x, col) has cells 3, 1 / 1, 2.
// Stacked, the count axis ends at max(rowSums(t)) = 4; side by side at
// max(t) = 3, and with proportions at max(prop.table(t, 1)) = 0.75.
TEST_F(CategoricalTest, ColourGroupsStackedAndSideBySide) {
  Open("X\tC\nA\tP\nA\tP\nA\tP\nA\tQ\nB\tP\nB\tQ\nB\tQ\n");
  data->SetColourVariable(data->VariableID("C"));
  window->Plot->ForceLeft = 50;
  TestDriver::PressOnItsPage(*window, "StackBox");
  PaintBar();
  EXPECT_TRUE(window->StackBox->Visible());
  EXPECT_EQ(Plot().Ymax, 4);
  auto fills = Boxes(true);
  ASSERT_EQ(fills.size(), 4u);
  // Level A: colour 1 over 3/4 of the height from the base, colour 2 above.
  EXPECT_EQ(fills[0]->FillColour, Numerics::GroupColour(1));
  EXPECT_DOUBLE_EQ(RectOf(*fills[0]).Height, 292.5);
  EXPECT_DOUBLE_EQ(RectOf(*fills[0]).Top, 107.5);
  EXPECT_EQ(fills[1]->FillColour, Numerics::GroupColour(2));
  EXPECT_DOUBLE_EQ(RectOf(*fills[1]).Top, 10);
  EXPECT_DOUBLE_EQ(RectOf(*fills[1]).Height, 97.5);
  // One outline per level, around the whole stack.
  ASSERT_EQ(Boxes(false).size(), 2u);
  EXPECT_DOUBLE_EQ(RectOf(*Boxes(false)[1]).Height, 292.5);

  TestDriver::PressOnItsPage(*window, "ProportionBox");
  PaintBar();
  EXPECT_EQ(Plot().Ymax, 1);
  for (const BoxShape* b : Boxes(false)) EXPECT_DOUBLE_EQ(RectOf(*b).Height, 390);

  TestDriver::PressOnItsPage(*window, "StackBox");
  PaintBar();
  EXPECT_DOUBLE_EQ(Plot().Ymax, 0.75);
  fills = Boxes(true);
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_DOUBLE_EQ(RectOf(*fills[0]).Height, 390);            // 3/4 of A, the largest share
  EXPECT_DOUBLE_EQ(RectOf(*fills[3]).Height, 390 * (2.0 / 3) / 0.75);  // 2/3 of B
  TestDriver::PressOnItsPage(*window, "ProportionBox");
  PaintBar();
  EXPECT_EQ(Plot().Ymax, 3);
}

// Two levels and three colour levels at Left 50 and width 500: sub-bars 66
// pixels wide from 75, 141, 207 and 325, 391, 457; an empty cell keeps its
// outline at the base and gets no fill.
TEST_F(CategoricalTest, SideBySideSubBarEdges) {
  Open("X\tC\nA\tP\nA\tP\nA\tQ\nA\tR\nB\tP\nB\tQ\nB\tP\n");
  data->SetColourVariable(data->VariableID("C"));
  window->Plot->ForceLeft = 50;
  PaintBar();
  const auto outlines = Boxes(false);
  ASSERT_EQ(outlines.size(), 6u);
  const double lefts[] = {75, 141, 207, 325, 391, 457};
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(RectOf(*outlines[k]).Left, lefts[k]);
    EXPECT_DOUBLE_EQ(RectOf(*outlines[k]).Width, 66);
  }
  EXPECT_DOUBLE_EQ(RectOf(*outlines[5]).Height, 0);  // B has no R
  EXPECT_EQ(Boxes(true).size(), 5u);
}

// The area plot on the opening canvas (560 by 445): levels of 8, 4, 2, 1.
TEST_F(CategoricalTest, AreaPlotBarsAndSquares) {
  Open(EightFourTwoOne());
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  PaintArea();
  EXPECT_EQ(Plot().Left, 5);
  const double labels[] = {73, 210, 347, 484};
  const double lefts[] = {18.7, 155.7, 292.7, 429.7}, lengths[] = {109.6, 54.8, 27.4, 13.7};
  const char* names[] = {"d", "c", "b", "a"};
  auto outlines = Boxes(false);
  ASSERT_EQ(outlines.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const LabelShape* l = Label(names[i]);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->X, labels[i]);
    EXPECT_EQ(l->Y, 403 + 14);
    const Rect r = RectOf(*outlines[i]);
    EXPECT_NEAR(r.Left, lefts[i], 1e-9);
    EXPECT_NEAR(r.Width, lengths[i], 1e-9);
    EXPECT_NEAR(r.Top, 123.5, 1e-9);
    EXPECT_NEAR(r.Height, 158, 1e-9);
  }
  EXPECT_EQ(Label("X")->X, 280);
  Pick("AreaMenu", "Square");
  PaintArea();
  outlines = Boxes(false);
  ASSERT_EQ(outlines.size(), 4u);
  // Sides 0.8 * sqrt(count / 8) * 137.
  const double sides[] = {109.6, 77.49886, 54.8, 38.74943};
  for (int i = 0; i < 4; ++i) {
    const Rect r = RectOf(*outlines[i]);
    EXPECT_NEAR(r.Width, sides[i], 1e-4);
    EXPECT_NEAR(r.Height, sides[i], 1e-4);
    EXPECT_NEAR(r.Left + r.Width / 2, labels[i] + 0.5, 1e-9);  // centred in its cell
    EXPECT_NEAR(r.Top + r.Height / 2, 5 + 197.5, 1e-9);
  }
}

// The unsplit area plot coloured by a categorical variable: each level's
// segments follow its colour levels in order, each in that colour level's
// group colour as the bars are, also when a colour level is missing from it.
// Levels go by decreasing count (A 4, B 2; P 3, Q 2, R 1), and table(x, c)
// gives A: P 3, R 1 and B: Q 2; coloured by X itself each level is one
// segment in its own colour.
TEST_F(CategoricalTest, AreaSegmentsTakeTheColourOfTheirColourLevel) {
  struct Segment {
    Integer Level;  // colour level
    double Share;   // of its shape's width
    int Shape;      // which outline holds it
  };
  struct Case {
    const char* Colour;
    const char* Shape;
    std::vector<Segment> Segments;
  };
  const std::vector<Segment> byC = {{1, 0.75, 0}, {3, 0.25, 0}, {2, 1, 1}};
  const std::vector<Segment> byX = {{1, 1, 0}, {2, 1, 1}};
  const Case cases[] = {{"C", "Bar", byC}, {"C", "Square", byC}, {"X", "Bar", byX}, {"X", "Square", byX}};
  Open("X\tC\nB\tQ\nA\tR\nA\tP\nB\tQ\nA\tP\nA\tP\n");
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.Colour) + " " + c.Shape);
    data->SetColourVariable(data->VariableID(c.Colour));
    Pick("AreaMenu", c.Shape);
    PaintArea();
    const auto fills = Boxes(true), outlines = Boxes(false);
    ASSERT_EQ(outlines.size(), 2u);
    ASSERT_EQ(fills.size(), c.Segments.size());
    double left = 0;
    for (std::size_t k = 0; k < fills.size(); ++k) {
      const Segment& s = c.Segments[k];
      const Rect shape = RectOf(*outlines[static_cast<std::size_t>(s.Shape)]), r = RectOf(*fills[k]);
      if (k == 0 || s.Shape != c.Segments[k - 1].Shape) left = shape.Left;
      EXPECT_EQ(fills[k]->FillColour, Numerics::GroupColour(s.Level)) << k;
      EXPECT_NEAR(r.Left, left, 1e-9) << k;
      EXPECT_NEAR(r.Width, s.Share * shape.Width, 1e-9) << k;
      left += r.Width;
    }
  }
}

// Split by G: table(g, x) has u: a 4, b 1 and v: a 1, b 2; level c of X has
// no G and level w of G no X, so they get no column or row and the grid is
// packed from the top left on the scale of the fullest cell (4).
TEST_F(CategoricalTest, SplitGridPacksTheLevelPairsMet) {
  std::ostringstream s;
  s << "X\tG\n";
  auto rows = [&s](const char* x, const char* g, int n) {
    for (int i = 0; i < n; ++i) s << x << "\t" << g << "\n";
  };
  rows("a", "u", 4);
  rows("a", "v", 1);
  rows("b", "u", 1);
  rows("b", "v", 2);
  rows("c", "", 2);
  rows("", "w", 2);
  Open(s.str());
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  Pick("GroupMenu", "G");
  EXPECT_EQ(window->GID, data->CategoricalID("G"));
  PaintArea();
  const double left = Plot().Left;
  const double w = std::floor((555 - left) / 3), h = std::floor(395.0 / 3);
  EXPECT_EQ(Label("c"), nullptr);
  EXPECT_EQ(Label("w"), nullptr);
  EXPECT_EQ(Label("a")->X, std::trunc(left + 0.5 * w));
  EXPECT_EQ(Label("b")->X, std::trunc(left + 1.5 * w));
  EXPECT_NE(Label("u"), nullptr);
  EXPECT_NE(Label("v"), nullptr);
  const auto fills = Boxes(true);
  ASSERT_EQ(fills.size(), 4u);
  struct Cell {
    double row, column, count;
  };
  const Cell cells[] = {{1, 1, 4}, {1, 2, 1}, {2, 1, 1}, {2, 2, 2}};
  for (int k = 0; k < 4; ++k) {
    const Rect r = RectOf(*fills[k]);
    EXPECT_NEAR(r.Left, left + (cells[k].column - 0.9) * w, 1e-9) << k;
    EXPECT_NEAR(r.Top, 5 + (cells[k].row - 0.7) * h, 1e-9) << k;
    EXPECT_NEAR(r.Width, 0.8 * cells[k].count / 4 * w, 1e-9) << k;
    EXPECT_NEAR(r.Height, 0.4 * h, 1e-9) << k;
  }
  EXPECT_TRUE(Boxes(false).empty());  // no outlines in the grid
  // Squares: the fullest cell's side is 0.8 min(w, h), centred in its cell.
  Pick("AreaMenu", "Square");
  PaintArea();
  const Rect sq = RectOf(*Boxes(true)[0]);
  EXPECT_NEAR(sq.Width, 0.8 * std::min(w, h), 1e-9);
  EXPECT_NEAR(sq.Left + sq.Width / 2, left + 0.5 * w, 1e-9);
}

// The split grid coloured by C: a cell's segments fill its shape, sized by
// its observations with a colour level against the fullest cell of all
// (u, a: 4, of which 3 coloured: P 2, Q 1); a cell none of whose
// observations has a colour level (u, b) stays blank.
TEST_F(CategoricalTest, SplitGridColouredByCategories) {
  std::ostringstream s;
  s << "X\tG\tC\n";
  auto rows = [&s](const char* x, const char* g, const char* c, int n) {
    for (int i = 0; i < n; ++i) s << x << "\t" << g << "\t" << c << "\n";
  };
  rows("a", "u", "P", 2);
  rows("a", "u", "Q", 1);
  rows("a", "u", "", 1);
  rows("b", "u", "", 2);
  rows("a", "v", "P", 2);
  rows("b", "v", "Q", 2);
  Open(s.str());
  data->SetColourVariable(data->VariableID("C"));
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  Pick("GroupMenu", "G");
  PaintArea();
  const double left = Plot().Left, w = std::floor((555 - left) / 2);
  const auto fills = Boxes(true);
  ASSERT_EQ(fills.size(), 4u);
  EXPECT_EQ(fills[0]->FillColour, Numerics::GroupColour(1));
  EXPECT_NEAR(RectOf(*fills[0]).Left, left + 0.1 * w, 1e-9);
  EXPECT_NEAR(RectOf(*fills[0]).Width, 0.8 * 0.75 * w * 2 / 3, 1e-9);
  EXPECT_EQ(fills[1]->FillColour, Numerics::GroupColour(2));
  EXPECT_NEAR(RectOf(*fills[1]).Left, left + 0.1 * w + 0.4 * w, 1e-9);
  // Row v: a's two P and b's two Q, each half the fullest cell.
  EXPECT_NEAR(RectOf(*fills[2]).Width, 0.4 * w, 1e-9);
  EXPECT_EQ(fills[3]->FillColour, Numerics::GroupColour(2));
  EXPECT_NEAR(RectOf(*fills[3]).Left, left + 1.1 * w, 1e-9);
  EXPECT_GT(RectOf(*fills[2]).Top, RectOf(*fills[0]).Top);
}

// Colour levels missing from a level: under "Proportions" and in the area
// plot the level gets its outline only, never 0/0 segments.
TEST_F(CategoricalTest, LevelWithoutColourValuesGetsItsOutlineOnly) {
  Open("X\tC\nA\tP\nA\tQ\nB\t\nB\t\nA\tP\n");
  data->SetColourVariable(data->VariableID("C"));
  TestDriver::PressOnItsPage(*window, "StackBox");
  TestDriver::PressOnItsPage(*window, "ProportionBox");
  PaintBar();
  EXPECT_EQ(Boxes(true).size(), 2u);  // A's two segments
  EXPECT_EQ(Boxes(false).size(), 2u);
  for (const BoxShape* b : Boxes(true)) EXPECT_EQ(b->FillColour == Numerics::GroupColour(1) || b->FillColour == Numerics::GroupColour(2), true);
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  PaintArea();
  EXPECT_EQ(Boxes(true).size(), 2u);
  ASSERT_EQ(Boxes(false).size(), 2u);
  // A's segments share its bar: prop.table gives 2/3 and 1/3.
  EXPECT_NEAR(RectOf(*Boxes(true)[0]).Width, 2 * RectOf(*Boxes(true)[1]).Width, 1e-9);
}

// Degenerate data: titles or an empty plot on both tabs, no crash.
TEST_F(CategoricalTest, DegenerateDataDrawsTitlesOrNothing) {
  struct Case {
    const char* what;
    const char* text;
    const char* variable;
    const char* colour;  // "" for none
    bool sliceAll;
    std::size_t barFills, areaFills;
  };
  const Case cases[] = {
      {"all-empty column", "X\tE\na\t\nb\t\n", "E", "", false, 0, 0},
      {"all outside the slice", "X\na\nb\na\n", "X", "", true, 0, 0},
      // An empty column is a categorical colouring without levels: every
      // observation is left out of the colour groups.
      {"colour without values", "X\tC\na\t\nb\t\n", "X", "C", false, 0, 0},
      {"menu text naming nothing", "X\na\nb\n", "Gone", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    Open(c.text);
    KeepSlice slice("*");
    if (c.sliceAll) {
      data->AddSlice(&slice);
      data->UpdateSliced();
    }
    if (*c.colour) data->SetColourVariable(data->VariableID(c.colour));
    if (!TestDriver::PickPopUpRow(*window, "VariableMenu", c.variable)) {
      window->VariableMenu->AddRow(c.variable);
      Pick("VariableMenu", c.variable);
    }
    PaintBar();
    EXPECT_EQ(Boxes(true).size(), c.barFills) << c.what;
    ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
    PaintArea();
    EXPECT_EQ(Boxes(true).size(), c.areaFills) << c.what;
    EXPECT_NE(Label(c.variable), nullptr) << c.what;  // the title
    Pick("GroupMenu", "X");
    PaintArea();
    for (const char* shape : {"Square", "Bar"}) {
      Pick("AreaMenu", shape);
      PaintArea();
    }
    if (c.sliceAll) data->SlicesOff();
    TestDriver::CloseAllWindows();
  }
}

// A split menu naming a variable no longer listed, or an unknown shape: the
// titles and labels only.
TEST_F(CategoricalTest, SplitByANameNoLongerListedAndByNone) {
  Open("X\tG\na\tu\nb\tv\na\tv\n");
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  window->GroupMenu->AddRow("Gone");
  Pick("GroupMenu", "Gone");
  EXPECT_EQ(window->GID, 0);
  PaintArea();
  EXPECT_TRUE(Boxes(true).empty());
  EXPECT_NE(Label("Gone"), nullptr);
  Pick("GroupMenu", "None");
  PaintArea();
  EXPECT_EQ(Boxes(true).size(), 2u);  // one bar for a, one for b
  EXPECT_NE(Label("a"), nullptr);
  EXPECT_EQ(Label("Gone"), nullptr);
}

// The "None" row of "Split:" means no split, whatever the variables are
// called: a variable named "None", listed below that row, splits the plot.
TEST_F(CategoricalTest, AVariableNamedNoneSplitsTheAreaPlot) {
  Open("X\tNone\na\tu\nb\tv\na\tv\n");
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  ASSERT_EQ(window->GroupMenu->RowText(2), "None");  // after "None" and X
  // The driver picks the first row of a text; the user clicks the last.
  window->GroupMenu->SetSelectedIndex(2);
  EXPECT_EQ(window->GID, 2);
  PaintArea();
  EXPECT_EQ(Boxes(true).size(), 3u);  // the cells (a, u), (a, v) and (b, v)
  EXPECT_NE(Label("u"), nullptr);
  window->GroupMenu->SetSelectedIndex(0);
  EXPECT_EQ(window->GID, 0);
  PaintArea();
  EXPECT_EQ(Boxes(true).size(), 2u);
  EXPECT_EQ(Label("u"), nullptr);
}

// The tab captions and the "Shape:" rows are read once, in any letter case;
// a text the menus do not have is refused rather than drawn as some shape.
TEST(CategoricalOptions, ReadsTheMenuTextsAndRefusesOthers) {
  EXPECT_EQ(CategoricalPlots::TabFromText("Bar"), CategoricalTab::Bar);
  EXPECT_EQ(CategoricalPlots::TabFromText("area"), CategoricalTab::Area);
  EXPECT_EQ(CategoricalPlots::ShapeFromText("Bar"), AreaShape::Bar);
  EXPECT_EQ(CategoricalPlots::ShapeFromText("SQUARE"), AreaShape::Square);
  for (const char* text : {"", "Circle", "None", "Squares"}) {
    EXPECT_THROW(CategoricalPlots::ShapeFromText(text), std::invalid_argument) << text;
    EXPECT_THROW(CategoricalPlots::TabFromText(text), std::invalid_argument) << text;
  }
}

// A numeric column made a grouping variable with Edit > Types, chosen in a
// menu, then made a number again: the menu keeps its name, but it names no
// categorical variable any more, so the split grid and the bar chart of it
// draw their titles only, as for a name no longer listed.
TEST_F(CategoricalTest, VariableThatEditTypesMadeNumericAgain) {
  // K holds two numbers over ten rows: a possible grouping variable.
  Open("X\tK\na\t1\nb\t2\na\t1\nb\t2\na\t1\nb\t1\na\t2\nb\t1\na\t1\nb\t1\n");
  auto toggleK = [this] {
    auto& types = TestDriver::OpenWindow<Platform::TopWindow>("EditTypes", data.get());
    auto& list = TestDriver::Control<Platform::GridList>(types, "VariablesBox");
    ASSERT_EQ(TestDriver::ListCells(list), (std::vector<std::vector<String>>{{"K"}}));
    TestDriver::ClickListCell(list, 0, 0, true);
    TestDriver::PressButton(types, "ApplyButton");
  };
  toggleK();
  ASSERT_TRUE(data->IsCategorical("K"));
  TestDriver::CloseAllWindows();
  window = &TestDriver::OpenWindow<BarWindow>("VisualiseBarChart", data.get());
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  Pick("GroupMenu", "K");
  EXPECT_EQ(window->GID, data->CategoricalID("K"));
  PaintArea();
  EXPECT_EQ(Boxes(true).size(), 4u);  // table(K, X): 1 a 4, 1 b 3, 2 a 1, 2 b 2
  EXPECT_NE(Label("1"), nullptr);

  toggleK();
  ASSERT_FALSE(data->IsCategorical("K"));
  EXPECT_EQ(window->GroupMenu->Text(), "K");
  // A paint the platform raises, then a redraw of the window's own.
  for (bool redraw : {false, true}) {
    if (redraw) {
      Pick("GroupMenu", "None");
      Pick("GroupMenu", "K");
      EXPECT_EQ(window->GID, 0);
    }
    PaintArea();
    EXPECT_TRUE(Boxes(true).empty()) << redraw;
    EXPECT_EQ(Label("1"), nullptr) << redraw;
    EXPECT_NE(Label("K"), nullptr) << redraw;
    EXPECT_NE(Label("X"), nullptr) << redraw;
  }
  // Plotted, it has no levels either: the bar chart and the area row show
  // the variable's name only.
  Pick("GroupMenu", "None");
  Pick("VariableMenu", "K");
  EXPECT_EQ(window->VID, 0);
  EXPECT_EQ(window->Groups, 0);
  PaintArea();
  EXPECT_TRUE(Boxes(true).empty());
  EXPECT_NE(Label("K"), nullptr);
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Bar"));
  PaintBar();
  EXPECT_TRUE(Boxes(true).empty());
  EXPECT_TRUE(Boxes(false).empty());
  EXPECT_NE(Label("K"), nullptr);
}

// A paint the platform raises by itself starts from an empty picture.
TEST_F(CategoricalTest, RepaintDoesNotLayASecondCopy) {
  Open(EightFourTwoOne());
  PaintBar();
  const std::size_t shapes = Plot().Vectors->ShapeCount();
  PaintBar();
  PaintBar();
  EXPECT_EQ(Plot().Vectors->ShapeCount(), shapes);
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  PaintArea();
  const std::size_t area = Plot().Vectors->ShapeCount();
  PaintArea();
  EXPECT_EQ(Plot().Vectors->ShapeCount(), area);
}

// The data set's notice redraws the window while another window is in
// front: a slice that drops a level changes the levels looked up.
TEST_F(CategoricalTest, DataNoticeRedrawsWhileAnotherWindowIsInFront) {
  Open("X\na\nb\nc\na\nb\na\n");
  EXPECT_EQ(window->Groups, 3);
  auto& other = TestDriver::OpenWindow<Platform::TopWindow>("SummariseStatistics", data.get());
  ASSERT_NE(&other, static_cast<Platform::TopWindow*>(window));
  KeepSlice slice("c");
  data->AddSlice(&slice);
  data->UpdateSliced();
  EXPECT_EQ(window->Groups, 2);
  PaintBar();
  EXPECT_EQ(Boxes(true).size(), 2u);
  data->SlicesOff();
  EXPECT_EQ(window->Groups, 3);
}

// An identifier-like colour variable (one level per observation) against
// 20 levels: side by side every sub-bar would be thinner than a pixel, so
// only the axis and the names are drawn; stacked, one segment per
// observation, each in its own colour.
TEST_F(CategoricalTest, ManyColourLevelsDrawOnlyWhatShows) {
  std::ostringstream s;
  s << "X\tID\n";
  for (int i = 0; i < 400; ++i) s << "L" << (i % 20) << "\tid" << i << "\n";
  Open(s.str());
  data->SetColourVariable(data->VariableID("ID"));
  PaintBar();
  EXPECT_TRUE(Boxes(true).empty());
  EXPECT_TRUE(Boxes(false).empty());
  EXPECT_EQ(Plot().Ymax, 1);
  TestDriver::PressOnItsPage(*window, "StackBox");
  PaintBar();
  EXPECT_EQ(Boxes(true).size(), 400u);  // each 19.5 pixels
  EXPECT_EQ(Boxes(false).size(), 20u);
}

// The tally against a plain count of every combination, in both storages.
// More levels than the plot has pixels: each pixel column shows the tallest
// bar of the levels that fall in it, one pixel wide, a line above the plot
// says so, and no two level names print over each other; the picture holds
// a shape or two a column, not three a level. Level k (in level order) of
// 6,000 has 1 + (k mod 7) observations, and the levels run by decreasing
// count, so the tallest of each column is the first level it holds.
TEST_F(CategoricalTest, MoreLevelsThanPixelsDrawTheTallestBarOfEachColumn) {
  std::ostringstream text;
  text << "X\n";
  for (int k = 0; k < 6000; ++k)
    for (int c = 0; c <= k % 7; ++c) text << "v" << k << "\n";
  Open(text.str());
  for (bool horizontal : {false, true}) {
    if (horizontal) {
      ASSERT_TRUE(TestDriver::ChooseMenuItem("EditSwapAxes"));
    }
    PaintBar();
    const PlotClass& p = Plot();
    const std::vector<const BoxShape*> fills = Boxes(true);
    const double across = horizontal ? p.Height() : p.Width();
    EXPECT_LE(static_cast<double>(fills.size()), across) << horizontal;
    EXPECT_GT(static_cast<double>(fills.size()), across / 2) << horizontal;
    // The levels in the window's order: counts 7 down to 1, 857 levels of 7 first.
    std::vector<double> counts(1);
    for (Integer k = 1; k <= window->Groups; ++k) {
      const String& name = window->Group[static_cast<std::size_t>(k)];
      counts.push_back(1 + std::stoi(name.substr(1)) % 7);
    }
    const double full = horizontal ? p.Width() : p.Height();
    const auto columns = static_cast<Integer>(across);
    for (const BoxShape* b : fills) {
      const Rect r = RectOf(*b);
      EXPECT_DOUBLE_EQ(horizontal ? r.Height : r.Width, 1);
      const Integer c = horizontal ? static_cast<Integer>(p.Bottom - r.Top - 1) : static_cast<Integer>(r.Left - p.Left);
      ASSERT_GE(c, 0);
      ASSERT_LT(c, columns);
      double tallest = 0;
      for (Integer k = c * 6000 / columns + 1; k <= (c + 1) * 6000 / columns; ++k)
        tallest = std::max(tallest, counts[static_cast<std::size_t>(k)]);
      EXPECT_NEAR(horizontal ? r.Width : r.Height, full * tallest / 7, 1e-9) << c;
    }
    // The note over the plot reads whole, also in the smallest window.
    for (bool smallest : {false, true}) {
      if (smallest) {
        window->SetSize(440, 400);
        PaintBar();
      }
      const LabelShape* note =
          Label(String("6000 levels: each ") + (horizontal ? "row" : "column") + " of pixels shows the tallest of its bars");
      ASSERT_NE(note, nullptr) << horizontal << smallest;
      const TextBounds b = BoundsOf(*note);
      EXPECT_GE(b.Left, 0) << horizontal << smallest;
      EXPECT_LE(b.Right, Plot().Right) << horizontal << smallest;
      EXPECT_GE(b.Top, 0) << horizontal << smallest;
      EXPECT_LE(b.Bottom, Plot().Top) << horizontal << smallest;
    }
    // The level names drawn do not overlap.
    std::vector<std::pair<double, double>> spans;
    for (const LabelShape* l : Labels()) {
      if (l->Text.size() < 2 || l->Text[0] != 'v' || !std::isdigit(static_cast<unsigned char>(l->Text[1]))) continue;
      const double half = horizontal ? p.TextHeight() / 2 : p.StringWidth(l->Text) / 2;
      const double at = horizontal ? l->Y : l->X;
      spans.emplace_back(at - half, at + half);
    }
    EXPECT_GT(spans.size(), 3u);
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first + 0.5) << i;
  }
  // The area plot has no room for a cell each: it says so and draws none,
  // the note read whole inside the plot, also in the smallest window.
  ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", "Area"));
  for (bool smallest : {false, true}) {
    if (smallest) window->SetSize(440, 400);
    PaintArea();
    EXPECT_TRUE(Boxes(true).empty());
    EXPECT_TRUE(Boxes(false).empty());
    const LabelShape* note =
        Label("6000 levels: too many for a cell each (at most " + Platform::NumberText(Plot().Width()) + " here)");
    ASSERT_NE(note, nullptr) << smallest;
    EXPECT_LE(Labels().size(), 2u);
    const TextBounds b = BoundsOf(*note);
    EXPECT_GE(b.Left, Plot().Left) << smallest;
    EXPECT_LE(b.Right, Plot().Right) << smallest;
    EXPECT_GE(b.Top, Plot().Top) << smallest;
    EXPECT_LE(b.Bottom, Plot().Bottom) << smallest;
  }
}

TEST(LevelTallyTest, CountsTheCombinationsMetInKeyOrder) {
  std::mt19937 random(7);
  for (Integer levels : {5, 3000}) {
    LevelTally tally({levels, 7, levels}, 500);
    std::map<std::tuple<Integer, Integer, Integer>, Integer> expected;
    for (int i = 0; i < 500; ++i) {
      const Integer a = 1 + static_cast<Integer>(random() % levels), b = 1 + static_cast<Integer>(random() % 7),
                    c = 1 + static_cast<Integer>(random() % levels);
      tally.Add(a, b, c, 0.5);
      ++expected[{a, b, c}];
    }
    tally.Add(0, 1, 1);           // out of range: not counted
    tally.Add(levels + 1, 1, 1);
    const auto cells = tally.Cells();
    ASSERT_EQ(cells.size(), expected.size()) << levels;
    auto it = expected.begin();
    for (const LevelTally::Cell& cell : cells) {
      EXPECT_EQ(std::make_tuple(cell.A, cell.B, cell.C), it->first);
      EXPECT_EQ(cell.Count, it->second);
      EXPECT_DOUBLE_EQ(cell.Sum, 0.5 * static_cast<double>(it->second));
      ++it;
    }
  }
}

}  // namespace
