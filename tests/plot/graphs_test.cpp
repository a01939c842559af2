// Colour helpers, the text-form builders, table texts and saving a plot.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/checked.h"
#include "platform/text.h"
#include "platform/textmetrics.h"
#include "plot/graphicsstrings.h"
#include "plot/graphs.h"
#include "plot/plotclass.h"

using Platform::Rgb;

// Lighter moves each channel the given fraction of its way to 255; the expected values put Lighten
// at 0.4 and VeryLight at 0.6. Fractions are cut off there, so 128 + 0.4 * 127 = 178.8 gives 178,
// while GreyLevel rounds 127.5 up to 128.
TEST(ColourHelpers, LightenFadeAndShade) {
  // ShadeColour falls from green at 0 to black at 0.5 and rises to red at 1, with blue for -1.
  // 0.25 gives 127.5, cut to 127; 0.7 expects 101 although exact arithmetic gives 102, so a change
  // in the order of the floating-point steps can break this case.
  struct Case {
    Rgb got, want;
  } cases[] = {
      {Graphs::Lighten(Rgb(0, 0, 0)), Rgb(102, 102, 102)},
      {Graphs::VeryLight(Rgb(0, 0, 0)), Rgb(153, 153, 153)},
      {Graphs::Lighten(Rgb(128, 0, 255)), Rgb(178, 102, 255)},
      {Graphs::VeryLight(Rgb(128, 128, 128)), Rgb(204, 204, 204)},
      {Graphs::Lighter(Rgb(255, 255, 255), 0.3), Rgb(255, 255, 255)},
      {Graphs::Lighter(Rgb(10, 20, 30, 7), 0), Rgb(10, 20, 30)},  // made opaque
      {Graphs::Lighter(Rgb(10, 20, 30), 1), Rgb(255, 255, 255)},
      {Graphs::GreyLevel(0), Rgb(0, 0, 0)},
      {Graphs::GreyLevel(1), Rgb(255, 255, 255)},
      {Graphs::GreyLevel(0.5), Rgb(128, 128, 128)},
      {Graphs::ShadeColour(0.25), Rgb(0, 127, 0)},
      {Graphs::ShadeColour(0.75), Rgb(127, 0, 0)},
      {Graphs::ShadeColour(0.3), Rgb(0, 102, 0)},
      {Graphs::ShadeColour(0.7), Rgb(101, 0, 0)},
      {Graphs::ShadeColour(0.5), Rgb(0, 0, 0)},
      {Graphs::ShadeColour(0), Rgb(0, 255, 0)},
      {Graphs::ShadeColour(1), Rgb(255, 0, 0)},
      {Graphs::ShadeColour(-1), Rgb(0, 0, 255)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.Red, c.want.Red);
    EXPECT_EQ(c.got.Green, c.want.Green);
    EXPECT_EQ(c.got.Blue, c.want.Blue);
    // Compared with 255 and not with the input's alpha: the case that starts from alpha 7 must
    // come out opaque too.
    EXPECT_EQ(c.got.Alpha, 255);
  }
}

// Rectangles take a corner, a width and a height, so 10, 20, 5, 6 reaches x 15 and y 26, and the
// outline repeats its first corner to close. Top and vertical texts also move y by 2 before the
// sign changes: 10 becomes -12 and -10 becomes 8. A y of 0 must print as 0, not -0.
TEST(GraphicsStringsTest, BuildersWriteYNegated) {
  // Each builder except PolygonString ends its piece this way, so that pieces can simply be
  // joined; PolygonString returns a bare point list for use inside another expression.
  const String e = "," + Platform::LineEnd();
  // The polygon arrays hold x, y pairs from index 1 on; element 0 is skipped. The first point is
  // added again at the end, so even a single point appears twice.
  struct Case {
    String got, want;
  } cases[] = {
      {GraphicsStrings::LineString(1, 2, 3, 4), "Line[{{1,-2},{3,-4}}]" + e},
      {GraphicsStrings::RectangleString(10, 20, 5, 6),
       "Line[{{10,-20},{15,-20},{15,-26},{10,-26},{10,-20}}]" + e},
      {GraphicsStrings::FillRectangleString(10, 20, 5, 6),
       "Polygon[{{10,-20},{15,-20},{15,-26},{10,-26},{10,-20}}]" + e},
      {GraphicsStrings::CircleString(1, 2, 3), "Circle[{1,-2},3]" + e},
      {GraphicsStrings::FillCircleString(1, 2, 3), "Disk[{1,-2},3]" + e},
      {GraphicsStrings::OvalString(1, 2, 3, 4), "Circle[{1,-2}, {3,4}]" + e},
      {GraphicsStrings::FillOvalString(1, 2, 3, 4), "Disk[{1,-2}, {3,4}]" + e},
      {GraphicsStrings::DrawPolygonString({0, 1, 2, 3, 4, 5, 6}),
       "Line[{{1,-2},{3,-4},{5,-6},{1,-2}}]" + e},
      {GraphicsStrings::FillPolygonString({0, 1, 2}), "Polygon[{{1,-2},{1,-2}}]" + e},
      {GraphicsStrings::PolygonString({0, 1, 2, 3, 4, 5}), "{{1,-2},{3,-4},{1,-2}}"},
      {GraphicsStrings::ColourString(Rgb(255, 0, 51)), "RGBColor[1,0,0.2]" + e},
      {GraphicsStrings::RightTextString("a\"b", 40, 130), "Text[\"a\"b\",{40,-130}, {1,0}]" + e},
      {GraphicsStrings::RightTextString("0", 40, 0), "Text[\"0\",{40,0}, {1,0}]" + e},
      {GraphicsStrings::TopTextString("t", 5, 10), "Text[\"t\",{5,-12}, {0,1}]" + e},
      {GraphicsStrings::VerticalTextString("v", 5, -10), "Text[\"v\",{5,8}, {0,0},{0,1}]" + e},
      {GraphicsStrings::LineString(0.5, -1.25, 0, 0), "Line[{{0.5,1.25},{0,0}}]" + e},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TableTexts, TabSeparatedAndLatexRows) {
  const String n = Platform::LineEnd();
  Graphs::TableTexts t;
  // A table without columns gives an empty text, not a blank line.
  EXPECT_EQ(Graphs::ListBoxString(t, false), "");
  t.HasHeading = true;
  t.Columns = 3;
  t.Headings = {"Term", "Estimate", "95% CI"};
  EXPECT_EQ(Graphs::ListBoxString(t, false), "Term\tEstimate\t95% CI" + n);
  // The second row is one cell short of Columns; it is filled up with an empty cell, so every row
  // keeps the same number of separators.
  t.Rows = {{"a", "", "c"}, {"x_1", "$5 & up"}};
  EXPECT_EQ(Graphs::ListBoxString(t, false),
            "Term\tEstimate\t95% CI" + n + "a\t\tc" + n + "x_1\t$5 & up\t" + n);
  // Cells are escaped before they are joined, otherwise the & in "$5 & up" would start a new
  // column in LaTeX.
  EXPECT_EQ(Graphs::ListBoxString(t, true),
            "Term & Estimate & 95\\% CI \\\\" + n + "a &  & c \\\\" + n +
                "x\\_1 & \\$5 \\& up &  \\\\" + n);
  Graphs::TableTexts oneColumn;
  oneColumn.Columns = 1;
  oneColumn.Rows = {{"p"}, {"q"}};
  EXPECT_EQ(Graphs::ListBoxString(oneColumn, false), "p" + n + "q" + n);
  // Zero columns wins over both the heading flag and the rows: nothing is written.
  Graphs::TableTexts noColumns;
  noColumns.HasHeading = true;
  noColumns.Rows = {{"ignored"}};
  EXPECT_EQ(Graphs::ListBoxString(noColumns, true), "");
}

// The braces of \textbackslash{} must not be escaped in their turn, so replacing one character
// after another over the whole text would fail here.
TEST(TableTexts, LatexSpecialCharactersAreEscaped) {
  EXPECT_EQ(Graphs::LatexEscaped("\\ & % $ # _ { } ~ ^ plain"),
            "\\textbackslash{} \\& \\% \\$ \\# \\_ \\{ \\} \\textasciitilde{} "
            "\\textasciicircum{} plain");
  // Characters outside ASCII pass through unchanged.
  EXPECT_EQ(Graphs::LatexEscaped("λ ≥ 2"), "λ ≥ 2");
}

// NextItem steps forward and wraps, so 2 of 3 goes to 0. A selection outside the list, such as 5
// or -7, also restarts at 0, and an empty list gives -1.
TEST(MenusAndWidths, NextItemAndMaximumWidth) {
  struct Case {
    Integer selected, count, next;
  } cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 0}, {-1, 3, 0}, {-1, 0, -1}, {5, 3, 0}, {-7, 3, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Graphs::NextItem(c.selected, c.count), c.next) << c.selected << "/" << c.count;
  }
  EXPECT_EQ(Graphs::MaximumWidth({}, "System", 0), 0);
  EXPECT_EQ(Graphs::MaximumWidth({"unused"}, "System", 0), 0);
  // Element 0 is the longest string on purpose: measuring starts at element 1, so "abcdef" decides
  // the width, cut to a whole number.
  std::vector<String> s = {"not measured at all, element 0", "ab", "abcdef", "abc"};
  EXPECT_EQ(Graphs::MaximumWidth(s, "System", 0),
            Platform::TruncToInteger(Platform::StringWidth("abcdef", "System", 0)));
}

TEST(SavingPlots, ThePictureAsLastDrawnGoesToTheFile) {
  FixedPlotTarget canvas(300, 200);
  PlotClass plot(canvas);
  // The limits are set before the axes are drawn, because the axis calls compute their ticks and
  // scales from them.
  plot.Xmin = 0;
  plot.Xmax = 1;
  plot.Ymin = 0;
  plot.Ymax = 1;
  plot.VerticalAxis("");
  plot.HorizontalAxis("");
  canvas.Resize(500, 500);  // not redrawn yet: the saved picture keeps the old size
  auto dir = std::filesystem::temp_directory_path() / "parvex_plot_save_test";
  // A directory that already exists is accepted here.
  std::filesystem::create_directories(dir);
  String message;
  // An assertion rather than an expectation, since the file read below exists only if saving
  // worked; the .svg ending selects the format.
  ASSERT_TRUE(Graphs::SavePlotPicture(plot, (dir / "p.svg").string(),
                                      Platform::PictureFormat::FromFileName, message))
      << message;
  std::ifstream in(dir / "p.svg");
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(svg.find("viewBox=\"0 0 300 200\""), std::string::npos);
  // Saving does not create the absent folders: it returns false and puts the path into the
  // message.
  EXPECT_FALSE(Graphs::SavePlotPicture(plot, (dir / "no/such/p.png").string(),
                                       Platform::PictureFormat::FromFileName, message));
  EXPECT_NE(message.find("no/such/p.png"), std::string::npos);
  std::filesystem::remove_all(dir);
}
