// The axes, a whole plot rendered to pixels, and the plot's text form.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "numerics/axes.h"
#include "platform/export.h"
#include "platform/text.h"
#include "plot/graphicsstrings.h"
#include "plot/graphs.h"
#include "plot/plotclass.h"
#include "plot_support.h"

using namespace plot_test;
using Platform::LabelShape;
using Platform::Rgb;
using Platform::SegmentShape;

namespace plot_axes_test {

const Rgb kBlack(0, 0, 0);

class AxesTest : public ::testing::Test {
 protected:
  AxesTest() {
    plot.Xmin = 0;
    plot.Xmax = 10;
    plot.Ymin = 0;
    plot.Ymax = 10;
  }
  std::vector<const SegmentShape*> Lines() const {
    std::vector<const SegmentShape*> out;
    for (const auto& s : *plot.Vectors) {
      if (const auto* line = s->As<SegmentShape>()) out.push_back(line);
    }
    return out;
  }
  std::vector<const LabelShape*> Labels() const {
    std::vector<const LabelShape*> out;
    for (const auto& s : *plot.Vectors) {
      if (const auto* label = s->As<LabelShape>()) out.push_back(label);
    }
    return out;
  }
  static double Length(const SegmentShape& l) { return std::hypot(l.X2 - l.X, l.Y2 - l.Y); }

  FixedPlotTarget canvas{400, 300};
  PlotClass plot{canvas};
};


TEST_F(AxesTest, TheWidestYLabelDecidesTheLeftMargin) {
  plot.VerticalAxis("y title");
  std::vector<double> ticks;
  std::vector<String> labels;
  Integer limit = Platform::FloorToInteger(245 / plot.TextHeight());
  Numerics::Axes(0, 10, ticks, labels, limit);
  Integer widest = 0;
  for (const String& l : labels) widest = std::max(widest, Platform::TruncToInteger(plot.StringWidth(l)));
  EXPECT_EQ(plot.Left, Platform::TruncToInteger(widest + 15 + plot.TextHeight()));
  EXPECT_EQ(plot.AutoLeft(), plot.Left);

  // One tick mark and one right-aligned label per tick, at the truncated row.
  std::size_t marks = 0;
  for (const auto* l : Lines()) {
    if (l->X == plot.Left - 10 && l->X2 == plot.Left - 5) {
      EXPECT_EQ(l->Y, std::trunc(l->Y));
      ++marks;
    }
  }
  EXPECT_EQ(marks, ticks.size());
  auto texts = Labels();
  ASSERT_EQ(texts.size(), ticks.size() + 1);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    double row = std::trunc(plot.Bottom - plot.Yscale() * ticks[i]);
    EXPECT_EQ(texts[i]->Text, labels[i]);
    EXPECT_DOUBLE_EQ(texts[i]->X, plot.Left - 12 - plot.StringWidth(labels[i]) / 2);
    EXPECT_DOUBLE_EQ(texts[i]->Y, row + plot.TextHeight() / 2 - plot.TextAscent() / 4);
  }
  const LabelShape& title = *texts.back();
  EXPECT_EQ(title.Text, "y title");
  EXPECT_EQ(title.Rotation, -1.5707963267948966);
  EXPECT_DOUBLE_EQ(title.Y, 10 + 245 / 2.0);

  // The text form holds one line per y label, in the order drawn.
  EXPECT_EQ(Platform::FieldCount(plot.Text, Platform::LineEnd()) - 1,
            static_cast<Integer>(ticks.size()));
  Integer firstRow = Platform::TruncToInteger(plot.Bottom - plot.Yscale() * ticks[0]);
  EXPECT_EQ(Platform::FieldAt(plot.Text, Platform::LineEnd(), 1),
            "Text[\"" + labels[0] + "\",{" + std::to_string(plot.Left - 12) + "," +
                std::to_string(-firstRow) + "}, {1,0}],");
  EXPECT_EQ(plot.CurrentColour, kBlack);
}

// A title too long for the canvas, as a window makes one of a long
// variable name and a group ("... (mmHg) - control arm"), keeps its start
// and its end, with an ellipsis between them, and lies whole on the canvas
// along either axis; a title that fits is drawn as it is.
TEST_F(AxesTest, ATitleTooLongForTheCanvasKeepsItsStartAndEnd) {
  const String name = "Mean arterial pressure measured at rest after five minutes seated quietly (mmHg)";
  for (const String& group : {String(" - control arm"), String(" - placebo group")}) {
    plot.Clear();
    plot.VerticalAxis(name + group);
    plot.HorizontalAxis(name + group);
    const auto texts = Labels();
    const LabelShape* titles[] = {nullptr, nullptr};  // vertical, horizontal
    for (const LabelShape* l : texts)
      if (l->Text.find("Mean") == 0) titles[l->Rotation != 0 ? 0 : 1] = l;
    ASSERT_TRUE(titles[0] && titles[1]) << group;
    const double room[] = {300, 400};  // the canvas's height and width
    for (int k = 0; k < 2; ++k) {
      const LabelShape& title = *titles[k];
      EXPECT_TRUE(title.Text.starts_with("Mean arterial")) << title.Text;
      EXPECT_TRUE(title.Text.ends_with(group)) << title.Text;
      EXPECT_NE(title.Text.find("\xE2\x80\xA6"), String::npos) << title.Text;
      const double centre = k == 0 ? title.Y : title.X, half = plot.StringWidth(title.Text) / 2;
      EXPECT_GE(centre - half, 0) << title.Text;
      EXPECT_LE(centre + half, room[k]) << title.Text;
    }
  }
  plot.Clear();
  plot.VerticalAxis("Weight, kg");
  plot.HorizontalAxis("H\xC3\xB6he \xC3\xBC" "ber NN [m]");
  const auto texts = Labels();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const LabelShape* l) { return l->Text == "Weight, kg"; }));
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const LabelShape* l) { return l->Text == "H\xC3\xB6he \xC3\xBC" "ber NN [m]"; }));
}

TEST_F(AxesTest, AFramedPlotGetsAClosedBoxFiveOutside) {
  plot.SetColour(Rgb(1, 2, 3));
  plot.VerticalAxis("");
  plot.HorizontalAxis("x");
  std::vector<const SegmentShape*> longLines;
  for (const auto* l : Lines()) {
    if (Length(*l) > 20) longLines.push_back(l);
  }
  ASSERT_EQ(longLines.size(), 4u);
  const double l = plot.Left - 5, r = plot.Right + 5, t = plot.Top - 5, b = plot.Bottom + 5;
  auto has = [&](double x1, double y1, double x2, double y2) {
    for (const auto* s : longLines)
      if (s->X == x1 && s->Y == y1 && s->X2 == x2 && s->Y2 == y2) return true;
    return false;
  };
  EXPECT_TRUE(has(l, t, l, b));
  EXPECT_TRUE(has(r, t, r, b));
  EXPECT_TRUE(has(l, b, r, b));
  EXPECT_TRUE(has(l, t, r, t));
  for (const auto* s : Lines()) EXPECT_EQ(s->BorderColour, kBlack);
  EXPECT_EQ(plot.CurrentColour, kBlack);
  // The x title hangs below the labels, centred on the plot.
  const LabelShape& title = *Labels().back();
  EXPECT_EQ(title.Text, "x");
  EXPECT_EQ(title.X, std::trunc(plot.Left + plot.Width() / 2.0));
  EXPECT_EQ(title.Y, std::trunc(plot.Bottom + 8 + plot.TextHeight()) + 14);
}

TEST_F(AxesTest, WithoutFrameTwoLinesMeetAtTheCornerAndGridLinesStopAtTheEdge) {
  plot.Frame = false;
  plot.Grid = true;
  plot.VerticalAxis("");
  plot.HorizontalAxis("");
  const double l = plot.Left - 5, b = plot.Bottom + 5;
  std::size_t black = 0, grey = 0;
  for (const auto* s : Lines()) {
    if (Length(*s) <= 20) continue;
    if (s->BorderColour == kBlack) {
      ++black;
      bool yLine = s->X == l && s->Y == plot.Top && s->X2 == l && s->Y2 == b;
      bool xLine = s->X == l && s->Y == b && s->X2 == plot.Right && s->Y2 == b;
      EXPECT_TRUE(yLine || xLine);
    } else {
      EXPECT_EQ(s->BorderColour, Rgb(230, 230, 230));
      ++grey;
      bool across = s->X == l && s->X2 == plot.Right;
      bool down = s->Y == b && s->Y2 == plot.Top;
      EXPECT_TRUE(across || down);
    }
  }
  EXPECT_EQ(black, 2u);
  EXPECT_GT(grey, 4u);
}

TEST_F(AxesTest, CrowdedXLabelsAreThinnedOnce) {
  auto xTicks = [&](Integer right) {
    plot.Clear();
    plot.Xmin = 0;
    plot.Xmax = 9.9;
    plot.Left = 10;
    plot.Right = right;
    plot.HorizontalAxis("");
    std::size_t n = 0;
    for (const auto* s : Lines())
      if (s->Y == plot.Bottom + 5 && s->Y2 == plot.Bottom + 10) ++n;
    return n;
  };
  // 0 to 9.9 gets steps of 1, 9 intervals; the label "9" fits into the 30
  // pixels of a step at width 297 but not into the 6 of width 59.4.
  plot.Xmax = 9.9;
  ASSERT_LT(plot.StringWidth("9"), 29);
  ASSERT_GT(plot.StringWidth("9"), 7);
  EXPECT_EQ(xTicks(307), 10u);
  EXPECT_EQ(xTicks(69), 5u);  // asked again with 5 as the limit: steps of 2
}

// An x label that would reach past the canvas moves in to end at its edge,
// still over its tick; one whose tick lies too far out for that is left
// out, its tick mark kept. The labels inside stay centred on their ticks.
TEST_F(AxesTest, XLabelsAtTheCanvasEdgesShowWholeOrNotAtAll) {
  struct Case {
    Integer left, right;
    std::size_t labels;  // of the six ticks 0, 2000, ..., 10000
  };
  for (const Case& c : {Case{0, 390, 6}, Case{40, 430, 5}}) {
    plot.Clear();
    plot.Xmin = 0;
    plot.Xmax = 10000;
    plot.Left = c.left;
    plot.Right = c.right;
    plot.HorizontalAxis("");
    std::vector<double> ticks;
    for (const auto* s : Lines())
      if (s->Y == plot.Bottom + 5 && s->Y2 == plot.Bottom + 10) ticks.push_back(s->X);
    ASSERT_EQ(ticks.size(), 6u) << c.right;
    std::vector<const LabelShape*> labels = Labels();
    labels.pop_back();  // the (empty) title
    ASSERT_EQ(labels.size(), c.labels) << c.right;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const TextBox box = PlotClass::LabelBox(*labels[i]);
      EXPECT_GE(box.Left, -1e-9) << labels[i]->Text;
      EXPECT_LE(box.Right, 400 + 1e-9) << labels[i]->Text;
      EXPECT_LE(box.Left, ticks[i] + 1e-9) << labels[i]->Text;
      EXPECT_GE(box.Right, ticks[i] - 1e-9) << labels[i]->Text;
      if (i > 0 && i + 1 < 6) {
        EXPECT_DOUBLE_EQ(labels[i]->X, ticks[i]) << labels[i]->Text;
      }
    }
    // The end labels that had to move end at the canvas's edges.
    if (c.labels == 6) {
      EXPECT_NEAR(PlotClass::LabelBox(*labels.front()).Left, 0, 1e-9);
      EXPECT_NEAR(PlotClass::LabelBox(*labels.back()).Right, 400, 1e-9);
    }
  }
}

TEST_F(AxesTest, EmptyRangesAreWidenedAndAFlatPlotDoesNotHang) {
  plot.Ymin = plot.Ymax = 5;
  plot.Xmin = plot.Xmax = 0;
  plot.VerticalAxis("");
  plot.HorizontalAxis("");
  EXPECT_DOUBLE_EQ(plot.Ymin, 4.5);
  EXPECT_DOUBLE_EQ(plot.Ymax, 5.5);
  EXPECT_DOUBLE_EQ(plot.Xmin, -0.1);
  EXPECT_FALSE(plot.Text.empty());

  // Shorter than one line of text: still at least one tick interval allowed.
  plot.Clear();
  plot.Ymin = 0;
  plot.Ymax = 10;
  plot.Bottom = plot.Top + 3;
  plot.VerticalAxis("");
  EXPECT_GT(Count(plot), 1u);
  plot.Bottom = plot.Top - 20;  // upside down
  plot.VerticalAxis("");
  EXPECT_GT(plot.Left, 0);
}

TEST(PlotPicture, AWholePlotRendersWhereTheScalesPutIt) {
  FixedPlotTarget canvas(400, 300);
  PlotClass plot(canvas);
  FakeData data(5);
  data.colour = Rgb(255, 0, 0);
  plot.DataSet = &data;
  plot.Clear();
  plot.Xmin = 0;
  plot.Xmax = 10;
  plot.Ymin = 0;
  plot.Ymax = 10;
  plot.VerticalAxis("y");
  plot.HorizontalAxis("x");
  plot.CurrentObservation = 1;
  plot.DrawColourPoint(5, 5);
  Platform::PixelRaster r = Graphs::PlotPicture(plot);
  ASSERT_EQ(r.Width, 400);
  ASSERT_EQ(r.Height, 300);
  const Integer l = plot.Left, b = plot.Bottom;
  // The bottom frame line lies 5 below the plot, between two tick columns.
  EXPECT_EQ(r.At(l + 3, b + 5), kBlack);
  EXPECT_EQ(r.At(l + 3, b + 4), Rgb(255, 255, 255));
  EXPECT_EQ(r.At(l + 3, b + 6), Rgb(255, 255, 255));
  // The left frame line, and the tick mark of 0 on the x axis at column Left.
  EXPECT_EQ(r.At(l - 5, plot.CenterV() + 2), kBlack);
  EXPECT_EQ(r.At(l, b + 8), kBlack);
  EXPECT_EQ(r.At(l - 7, b), kBlack);  // y tick of 0
  // The observation's dot, in the data window's colour.
  Integer px = Platform::RoundToInteger(plot.XTransform(5));
  Integer py = Platform::RoundToInteger(plot.YTransform(5));
  EXPECT_EQ(r.At(px + 1, py + 1), Rgb(255, 0, 0));
  EXPECT_EQ(r.At(px + 6, py + 1), Rgb(255, 255, 255));
}

// A level that holds a line break (a quoted field over two lines) is drawn
// on one line with a blank for the break, as wide as it is measured: its
// words are not run together.
TEST(PlotLabels, ALineBreakInALabelShowsAsABlank) {
  auto picture = [](const String& text) {
    FixedPlotTarget canvas(200, 60);
    PlotClass plot(canvas);
    plot.Clear();
    plot.DrawStringCenter(text, 100, 30);
    return std::make_pair(Graphs::PlotPicture(plot), plot.StringWidth(text));
  };
  const auto [blank, blankWidth] = picture("line one line two");
  for (const String& broken : {String("line one\nline two"), String("line one\r\nline two"), String("line one\tline two")}) {
    const auto [shown, width] = picture(broken);
    EXPECT_DOUBLE_EQ(width, blankWidth);
    ASSERT_EQ(shown.Pixels.size(), blank.Pixels.size());
    EXPECT_TRUE(shown.Pixels == blank.Pixels) << "drawn otherwise than with a blank";
  }
}

TEST(PlotTextForm, WrapsTheYLabelsInAGraphicsExpression) {
  FixedPlotTarget canvas(400, 300);
  PlotClass plot(canvas);
  EXPECT_EQ(Graphs::PlotTextForm(plot),
            "Show[Graphics[{}], AspectRatio -> Automatic, PlotRange -> {{-5,400},{-300,0}},"
            "ImageSize->405]");
  plot.Text = GraphicsStrings::RightTextString("1", 40, 130) +
              GraphicsStrings::RightTextString("0", 40, 0);
  EXPECT_EQ(Graphs::PlotTextForm(plot),
            "Show[Graphics[{Text[\"1\",{40,-130}, {1,0}]," + Platform::LineEnd() +
                "Text[\"0\",{40,0}, {1,0}]}], AspectRatio -> Automatic, PlotRange -> "
                "{{-5,400},{-300,0}},ImageSize->405]");
}

}  // namespace
