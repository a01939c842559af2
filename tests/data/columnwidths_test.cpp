// A table opened from a file gets its columns sized as a column added to it
// is: wide enough for its heading and its widest cells, wherever in the
// column they stand, also where the column is read in parts on several
// threads.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "data/celltable.h"
#include "data/columnwriter.h"
#include "data/datawindow.h"
#include "data/workers.h"
#include "platform/gridlist.h"
#include "platform/textroom.h"
#include "support/fixture.h"

namespace columnwidths_test {

class FittedColumnWidthsTest : public GuiTest {};

TEST_F(FittedColumnWidthsTest, EveryColumnIsAsWideAsItsWidestCellWhereverItStands) {
  // Long enough to be read in two parts: the widest cell, the one of the
  // most characters, in the first part or in the second (a part that took
  // the other's place would lose it), among many of one fewer character.
  const int rows = 300000;
  const String wide = "WWWWWWWWWWWWWWWWWWWW", wideNumber = "-12345678901234567.5";  // 20 characters
  for (int at : {7, rows / 2 + 3, rows - 1}) {
    CellTable t;
    t.BeginBuild({"few", "many", "a rather long heading of a column"}, 0);
    for (int r = 0; r < rows; ++r) {
      t.BeginRow();
      t.AddField(r == at ? wide : r % 2 ? "ab" : "iiiiiiiiiiiiiiiiiii");
      t.AddField(r == at ? wideNumber : std::to_string(r));
      t.AddField("1");
      t.EndRow();
    }
    t.EndBuild();
    ASSERT_GE(t.ColumnCodeCount(0), 0) << "the first column is kept as numbers for its few texts";
    ASSERT_LT(t.ColumnCodeCount(1), 0) << "the second as plain text";
    Workers::SetThreadCount(4);
    const String widths = FittedColumnWidths(t);
    Workers::SetThreadCount(0);
    auto ceiling = [](double w) { return std::to_string(static_cast<Integer>(std::ceil(w))); };
    EXPECT_EQ(widths, ceiling(std::max(80.0, Platform::CellWidthFor(wide))) + "," +
                          ceiling(std::max(80.0, Platform::CellWidthFor(wideNumber))) + "," +
                          ceiling(Platform::HeadingWidthFor("a rather long heading of a column")))
        << "the widest cells at row " << at;
  }
}

// Headings measured one after another in one font (every column of a wide
// table) are as wide as each measured alone, in either font.
TEST_F(FittedColumnWidthsTest, HeadingsMeasuredInTurnAreAsWideAsEachAlone) {
  const std::vector<String> texts = {"a rather long heading of a column", "v1", "", "WWWW WWWW WWWW WWWW WWWW",
                                     "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC", "v1"};
  for (const Platform::FontRole role : {Platform::FontRole::System, Platform::FontRole::SmallSystem}) {
    Platform::HeadingWidths inTurn(role);
    for (const String& text : texts) EXPECT_EQ(inTurn.Of(text), Platform::HeadingWidthFor(text, role)) << text;
  }
  EXPECT_NE(Platform::HeadingWidthFor(texts[0], Platform::FontRole::System),
            Platform::HeadingWidthFor(texts[0], Platform::FontRole::SmallSystem));
}

// A table of short headings, long ones and wide cells, of 3 rows.
CellTable MixedHeadings() {
  CellTable t;
  t.BeginBuild({"v1", "a rather long heading of a column", "w", "", "another long heading, of a column", "v6"}, 0);
  for (int r = 0; r < 3; ++r) {
    t.BeginRow();
    for (const char* cell : {"1.5", "2", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "x", "3", "-12345678901234567.5"})
      t.AddField(cell);
    t.EndRow();
  }
  t.EndBuild();
  return t;
}

// Widths whose headings are measured as their columns show end as wide
// as those measured at once, in whatever order the columns show.
TEST_F(FittedColumnWidthsTest, HeadingsMeasuredAsTheirColumnsShowGiveTheWidthsMeasuredAtOnce) {
  const CellTable reference = MixedHeadings();
  const String atOnce = FittedColumnWidths(reference);
  const std::vector<std::vector<std::pair<Integer, Integer>>> orders = {
      {},                                          // the whole text read
      {{5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}},  // right to left
      {{2, 4}, {0, 1}, {5, 9}},                    // a middle part first, past the end
      {{-3, 1}, {1, 3}, {0, 5}},                   // overlapping, before the start
  };
  for (const auto& order : orders) {
    CellTable t = MixedHeadings();
    FitColumnWidthsAsShown(t);
    EXPECT_TRUE(t.HeadingsPending());
    EXPECT_NE(t.WidthsSoFar(), atOnce) << "the long headings are not measured yet";
    for (const auto& [first, last] : order) t.FitHeadings(first, last);
    EXPECT_EQ(t.ColumnWidths(), atOnce) << order.size();
    EXPECT_FALSE(t.HeadingsPending());
    EXPECT_FALSE(t.FitHeadings(0, 5));
  }
}

// A data set's window width reads every heading when the columns leave room
// on the screen, and none when the widths measured already fill it.
TEST_F(FittedColumnWidthsTest, AWindowIsAsWideAsItsColumnsWithTheirHeadingsMeasuredOrFillsTheScreen) {
  CellTable t = MixedHeadings();
  const String atOnce = FittedColumnWidths(t);
  FitColumnWidthsAsShown(t);
  auto data = DataWindow::Create(std::move(t), 6);
  Integer sum = 15;
  for (std::size_t start = 0; start <= atOnce.size();) {
    std::size_t end = atOnce.find(',', start);
    if (end == String::npos) end = atOnce.size();
    sum += std::stoll(atOnce.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(data->WidthFor(600), 550);
  EXPECT_TRUE(data->DataBox().HeadingsPending()) << "the cells' widths alone fill the screen";
  EXPECT_EQ(data->WidthFor(5000), sum);
  EXPECT_FALSE(data->DataBox().HeadingsPending());
}

// Columns whose widest cells are texts that many columns share, or only
// one, short and long, narrow and wide and of the same length, each as wide
// as its widest cell measured alone: a text measured once stands for that
// text only, however many texts come after it.
TEST_F(FittedColumnWidthsTest, CellsMeasuredOnceForManyColumnsGiveEachColumnItsOwnWidth) {
  std::vector<String> texts;
  for (int w = 0; w <= 7; ++w) texts.push_back(String(7 - w, 'W') + String(w, 'i'));
  for (const char* text : {"WWWWWWWW", "iiiiiiii", "WWWWWWWWWWWWWWW", "W", "i", "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89W",
                           "-1.5e+300", "MMMMMMM", "\xC3\x89\xC3\x89\xC3\x89W"})
    texts.emplace_back(text);
  for (int k = 0; k < 120; ++k) texts.push_back(std::to_string(k * 37 % 1000) + "." + std::to_string(k % 10) + "5");
  // Past the columns fitted at a time, twice.
  const int columns = 2 * 8192 + 7;
  std::vector<String> headings;
  for (int c = 0; c < columns; ++c) headings.push_back("v" + std::to_string(c + 1));
  CellTable t;
  t.BeginBuild(headings, 0);
  auto cellOf = [&](int r, int c) -> const String& {
    return texts[static_cast<std::size_t>((c * 7 + r * (c % 5 + 1)) % static_cast<int>(texts.size()))];
  };
  for (int r = 0; r < 3; ++r) {
    t.BeginRow();
    for (int c = 0; c < columns; ++c) t.AddField(cellOf(r, c));
    t.EndRow();
  }
  t.EndBuild();
  String expected;
  int wider = 0;
  std::map<String, double> alone;
  for (int c = 0; c < columns; ++c) {
    std::size_t longest = 0;
    for (int r = 0; r < 3; ++r) longest = std::max(longest, cellOf(r, c).size());
    double width = 80;
    for (int r = 0; r < 3; ++r) {
      if (cellOf(r, c).size() != longest) continue;
      auto found = alone.find(cellOf(r, c));
      if (found == alone.end()) found = alone.emplace(cellOf(r, c), Platform::CellWidthFor(cellOf(r, c))).first;
      width = std::max(width, found->second);
    }
    wider += width > 80 ? 1 : 0;
    expected += (c > 0 ? "," : "") + std::to_string(static_cast<Integer>(std::ceil(width)));
  }
  ASSERT_GT(wider, 20) << "enough columns wider than the least width to tell the texts apart";
  String fitted;
  t.FitCells(0, columns, false, [&](Integer c, Integer width) { fitted += (c > 0 ? "," : "") + std::to_string(width); });
  EXPECT_EQ(fitted, expected);
}

// A wide table of 3 rows: here and there a long heading, and a column whose
// second cell is wide.
CellTable WideMixed(Integer columns) {
  std::vector<String> headings;
  for (Integer c = 0; c < columns; ++c)
    headings.push_back(c % 97 == 5 ? "a rather long heading of column " + std::to_string(c) : "v" + std::to_string(c));
  CellTable t;
  t.BeginBuild(headings, 0);
  for (int r = 0; r < 3; ++r) {
    t.BeginRow();
    for (Integer c = 0; c < columns; ++c) t.AddField(c % 89 == 7 && r == 1 ? "WWWWWWWWWWWWWWWWWWWW" : "1.25");
    t.EndRow();
  }
  t.EndBuild();
  return t;
}

// The widths a widths text gives, by column.
std::vector<double> WidthsOf(const String& text) {
  std::vector<double> widths;
  for (const Platform::ColumnWidthEntry& e : Platform::ParseColumnWidths(text)) widths.push_back(e.Amount);
  return widths;
}

// The later columns of a wide table, fitted to their cells only as they
// show, end as wide as all fitted at once when the table was opened: shown
// in any order, with their cells changed or the rows reordered before they
// show.
TEST_F(FittedColumnWidthsTest, TheLaterColumnsOfAWideTableEndAsWideAsFittedAtOnce) {
  const Integer columns = 700;
  const String atOnce = FittedColumnWidths(WideMixed(columns));
  const Integer far = 7 + 89 * 6;  // a wide cell, past the columns fitted at once
  struct Case {
    const char* what;
    std::function<void(CellTable&)> before;
    std::vector<std::pair<Integer, Integer>> shown;
  };
  std::vector<std::pair<Integer, Integer>> rightToLeft;
  for (Integer c = columns - 1; c >= 0; c -= 10) rightToLeft.emplace_back(std::max<Integer>(c - 9, 0), c);
  const std::vector<Case> cases = {
      {"the whole text read", [](CellTable&) {}, {}},
      {"shown right to left", [](CellTable&) {}, rightToLeft},
      {"a far part first", [](CellTable&) {}, {{far - 3, far + 3}, {600, 650}, {0, columns}}},
      {"cells changed",
       [far](CellTable& t) {
         t.SetCell(1, far, "1");
         t.SetCell(0, far + 1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
       },
       {{far - 3, far + 3}}},
      {"rows reordered", [](CellTable& t) { t.ReorderRows({2, 0, 1}); }, {{far - 3, far + 3}}},
      {"a row added", [](CellTable& t) { t.AddRow("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"); }, {{far, far}}},
  };
  for (const Case& c : cases) {
    CellTable t = WideMixed(columns);
    FitColumnWidthsAsShown(t);
    ASSERT_LT(WidthsOf(t.WidthsSoFar())[static_cast<std::size_t>(far)], WidthsOf(atOnce)[static_cast<std::size_t>(far)])
        << "the far column's cells are not measured yet";
    c.before(t);
    for (const auto& [first, last] : c.shown) t.FitHeadings(first, last);
    EXPECT_EQ(t.ColumnWidths(), atOnce) << c.what;
    EXPECT_FALSE(t.HeadingsPending()) << c.what;
  }
}

// A long table is fitted whole as it opens: a column past those fitted at
// once, whose widest cell is its last, is as wide at once as fitted with the
// rest, so that no scroll to it waits for a pass over its rows.
TEST_F(FittedColumnWidthsTest, ALongTablesLaterColumnsAreFittedAsItOpens) {
  const Integer columns = 257, rows = 10001;
  std::vector<String> headings;
  for (Integer c = 0; c < columns; ++c) headings.push_back("v" + std::to_string(c));
  CellTable t;
  t.BeginBuild(headings, 0);
  for (Integer r = 0; r < rows; ++r) {
    t.BeginRow();
    for (Integer c = 0; c < columns; ++c) t.AddField(c == columns - 1 && r == rows - 1 ? "WWWWWWWWWWWWWWWWWWWW" : "1");
    t.EndRow();
  }
  t.EndBuild();
  FitColumnWidthsAsShown(t);
  const double far = WidthsOf(t.WidthsSoFar())[static_cast<std::size_t>(columns - 1)];
  EXPECT_GT(far, 80.0);
  EXPECT_EQ(far, WidthsOf(FittedColumnWidths(t))[static_cast<std::size_t>(columns - 1)]);
}

}  // namespace
