#include "data/celltable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::vector<String>>;

// Every cell of the table against the cells it should show.
void ExpectCells(const CellTable& t, const Cells& want) {
  ASSERT_EQ(t.RowCount(), static_cast<Integer>(want.size()));
  for (Integer r = 0; r < t.RowCount(); ++r)
    for (Integer c = 0; c < t.ColumnCount(); ++c) {
      const std::vector<String>& row = want[static_cast<std::size_t>(r)];
      const String expected = c < static_cast<Integer>(row.size()) ? row[static_cast<std::size_t>(c)] : String();
      ASSERT_EQ(t.Cell(r, c), expected) << "row " << r << " column " << c;
    }
}

// Columns of every kind a store can take: few texts (with a long one and
// empties), a text per row (more than a coded column holds, so it turns
// plain part-way), a column empty until late, and rows longer than the heading.
Cells BuildMixed(CellTable& t, int rows) {
  Cells want;
  t.BeginBuild({"few", "many", "late"}, 0);
  const String longText(300, 'x');
  for (int r = 0; r < rows; ++r) {
    std::vector<String> row{r % 7 == 0 ? String() : r % 5 == 0 ? longText : "g" + std::to_string(r % 3),
                            std::to_string(r * 7919 % 100003), r > rows - 3 ? "v" + std::to_string(r) : String()};
    if (r % 1000 == 1) row.push_back("extra" + std::to_string(r));
    t.BeginRow();
    for (const String& f : row) t.AddField(f);
    t.EndRow();
    want.push_back(row);
  }
  t.EndBuild();
  return want;
}

TEST(CellStore, EveryKindOfColumnGivesBackItsCells) {
  CellTable t;
  const int rows = 70000;
  Cells want = BuildMixed(t, rows);
  EXPECT_EQ(t.ColumnCount(), 4);
  ExpectCells(t, want);

  // Edits, a new row, a sort: the cells follow.
  t.SetCell(3, 0, "edited");
  want[3][0] = "edited";
  t.SetCell(4, 1, "*");
  want[4][1] = "";
  t.AddRow("new");
  want.push_back({"new"});
  std::vector<Integer> order;
  for (Integer r = static_cast<Integer>(want.size()) - 1; r >= 0; --r) order.push_back(r);
  t.ReorderRows(order);
  Cells reversed(want.rbegin(), want.rend());
  ExpectCells(t, reversed);
}

TEST(CellStore, CodesOfAFewTextColumnMatchItsCells) {
  CellTable t;
  const Cells want = BuildMixed(t, 2000);
  // Few texts: coded. Below the limit, "many" is coded too; "late" is empty
  // until its last rows.
  for (Integer c = 0; c < 3; ++c) {
    const Integer count = t.ColumnCodeCount(c);
    ASSERT_GE(count, 0) << c;
    std::vector<char> seen(static_cast<std::size_t>(count) + 1, 0);
    for (Integer r = 0; r < t.RowCount(); ++r) {
      const std::uint32_t code = t.CellCode(r, c);
      ASSERT_LE(code, static_cast<std::uint32_t>(count));
      EXPECT_EQ(t.CodeText(c, code), t.CellView(r, c)) << r << " " << c;
      EXPECT_EQ(code == 0, t.CellView(r, c).empty());
      seen[code] = 1;
    }
    for (Integer k = 1; k <= count; ++k) EXPECT_TRUE(seen[static_cast<std::size_t>(k)]) << "text " << k << " is used";
  }
  EXPECT_EQ(t.ColumnCodeCount(0), 4);  // g0, g1, g2 and the long text
  EXPECT_EQ(t.ColumnCodeCount(3), -1);  // the extra fields are stored beside
  // A column with an edit is no longer described by its codes alone.
  t.SetCell(0, 0, "g1");
  EXPECT_EQ(t.ColumnCodeCount(0), -1);

  CellTable plain;
  BuildMixed(plain, 70000);
  EXPECT_EQ(plain.ColumnCodeCount(1), -1);  // too many texts: kept plain
  EXPECT_EQ(plain.ColumnCodeCount(0), 4);
}

// The table's count of the cells of each code of a coded column against a
// count of its rows.
void ExpectCodeCounts(const CellTable& t, Integer column) {
  const Integer codes = t.ColumnCodeCount(column);
  ASSERT_GT(codes, 0) << column;
  std::vector<std::uint32_t> counted(static_cast<std::size_t>(codes) + 1, 0);
  for (Integer r = 0; r < t.RowCount(); ++r) ++counted[t.CellCode(r, column)];
  const std::uint32_t* cells = t.CodeCells(column);
  ASSERT_NE(cells, nullptr) << column;
  for (Integer k = 1; k <= codes; ++k) EXPECT_EQ(cells[k], counted[static_cast<std::size_t>(k)]) << "column " << column << " text " << t.CodeText(column, static_cast<std::uint32_t>(k));
}

// The counts hold for a table built in one piece (many chunks of staged
// numbers, the last a part one), for one joined from parts (each numbering
// the texts its own way, a column empty in the first part), and after a row
// is added; a column kept plain or edited has none.
TEST(CellStore, CountsTheCellsOfEachCode) {
  CellTable whole;
  BuildMixed(whole, 10000);
  for (Integer c = 0; c < 3; ++c) ExpectCodeCounts(whole, c);
  whole.AddRow();
  ExpectCodeCounts(whole, 0);

  std::vector<CellTable> parts(3);
  for (int k = 0; k < 3; ++k) {
    CellTable& p = parts[static_cast<std::size_t>(k)];
    p.BeginBuild({"a", "b"}, 0);
    for (int r = 0; r < 5000; ++r) {
      p.BeginRow();
      p.AddField("t" + std::to_string((r * (k + 2)) % (7 + k)));
      p.AddField(k == 0 ? String() : std::to_string(r % 11));
      p.EndRow();
    }
    p.EndBuild();
  }
  CellTable joined;
  joined.JoinBuilt(parts);
  ASSERT_EQ(joined.RowCount(), 15000);
  ExpectCodeCounts(joined, 0);
  ExpectCodeCounts(joined, 1);

  CellTable plain;
  BuildMixed(plain, 70000);
  EXPECT_EQ(plain.CodeCells(1), nullptr);
  plain.SetCell(0, 0, "g1");
  EXPECT_EQ(plain.CodeCells(0), nullptr);
}

// A column whose texts come nearly all new is kept plain as soon as that
// shows, well before it holds as many texts as a coded column may; one whose
// texts repeat early stays coded. Either way it gives back its cells.
TEST(CellStore, AColumnOfNearlyAllNewTextsTurnsPlainEarly) {
  struct Case {
    int Rows;
    int Distinct;
    bool Drawn;  // texts drawn at random from Distinct, else each in turn
    bool Plain;
  };
  const Case cases[] = {
      {20000, 20000, false, true},   // every text new
      {60000, 20000, true, false},   // repeats from early on
      {20000, 15000, false, false},  // too few texts to tell
      {2000, 2000, false, false},
  };
  for (const Case& c : cases) {
    CellTable t;
    Cells want;
    std::set<String> texts;
    std::uint64_t state = 99;
    t.BeginBuild({"x"}, 0);
    for (int r = 0; r < c.Rows; ++r) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      const String text = "v" + std::to_string(c.Drawn ? (state >> 33) % static_cast<unsigned>(c.Distinct) : r % c.Distinct);
      t.BeginRow();
      t.AddField(text);
      t.EndRow();
      want.push_back({text});
      texts.insert(text);
    }
    t.EndBuild();
    EXPECT_EQ(t.ColumnCodeCount(0), c.Plain ? -1 : static_cast<Integer>(texts.size())) << c.Rows << " of " << c.Distinct;
    ExpectCells(t, want);
  }
}

}  // namespace
