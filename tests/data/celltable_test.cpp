#include "data/celltable.h"
#include "data/workers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace celltable_test {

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

// The cells of a run of rows read at once, column by column, are those
// CellView gives, whether the rows show in their stored order or shuffled,
// with edits, a row added and columns beyond those stored.
TEST(CellStore, ARunOfRowsReadAtOnceGivesEachRowsCells) {
  for (const int rows : {40, 5000}) {
    CellTable t;
    BuildMixed(t, rows);
    t.SetCell(3, 1, "edited");
    t.SetColumnCount(6);
    t.SetCell(5, 5, "beyond");
    const auto expectRuns = [&t](const char* what) {
      const Integer n = t.RowCount(), columns = t.ColumnCount();
      for (const auto& [from, until] : {std::pair<Integer, Integer>{0, n}, {17, n / 2 + 3}, {n - 5, n}}) {
        std::vector<std::string_view> cells(static_cast<std::size_t>((until - from) * columns));
        t.RowsCells(from, until, cells.data());
        for (Integer c = 0; c < columns; ++c)
          for (Integer r = from; r < until; ++r)
            ASSERT_EQ(cells[static_cast<std::size_t>(c * (until - from) + r - from)], t.CellView(r, c))
                << what << ": row " << r << " column " << c << " of " << n;
      }
    };
    expectRuns("stored order");
    std::vector<Integer> order(static_cast<std::size_t>(t.RowCount()));
    for (Integer r = 0; r < t.RowCount(); ++r) order[static_cast<std::size_t>(r)] = r * 7 % t.RowCount();
    t.ReorderRows(order);
    t.AddRow("new");
    expectRuns("shuffled");
  }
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

// Two builds of the same rows store the same table: every cell, the
// column count, each column's codes and their texts in order, the counts of
// the cells of each code, and the bytes held.
void ExpectSameTable(const CellTable& a, const CellTable& b, const std::string& what) {
  ASSERT_EQ(a.RowCount(), b.RowCount()) << what;
  ASSERT_EQ(a.ColumnCount(), b.ColumnCount()) << what;
  EXPECT_EQ(a.MemoryBytes(), b.MemoryBytes()) << what;
  for (Integer c = 0; c < a.ColumnCount(); ++c) {
    const Integer codes = a.ColumnCodeCount(c);
    ASSERT_EQ(codes, b.ColumnCodeCount(c)) << what << " column " << c;
    for (Integer k = 1; k <= codes; ++k)
      ASSERT_EQ(a.CodeText(c, static_cast<std::uint32_t>(k)), b.CodeText(c, static_cast<std::uint32_t>(k))) << what << " column " << c;
    const std::uint32_t* cellsA = a.CodeCells(c);
    const std::uint32_t* cellsB = b.CodeCells(c);
    ASSERT_EQ(cellsA == nullptr, cellsB == nullptr) << what << " column " << c;
    for (Integer k = 1; cellsA && k <= codes; ++k) ASSERT_EQ(cellsA[k], cellsB[k]) << what << " column " << c;
    for (Integer r = 0; r < a.RowCount(); ++r) {
      ASSERT_EQ(a.CellView(r, c), b.CellView(r, c)) << what << " cell " << r << "," << c;
      if (codes >= 0) {
        ASSERT_EQ(a.CellCode(r, c), b.CellCode(r, c)) << what << " cell " << r << "," << c;
      }
    }
  }
}

// Rows added a block at a time store what the same rows added field by
// field store, on awkward rows: short, long and empty rows, "*", long cells,
// texts of more than seven bytes, a column that turns plain in the middle of
// a block, columns empty until late or throughout, a table too wide for a
// block of more than one row, and blocks added before they are full. Every
// third field is given from a buffer that the next field overwrites, to be
// copied.
TEST(CellStore, RowsAddedABlockAtATimeStoreWhatFieldByFieldStores) {
  struct Case {
    const char* what;
    int width, rows;
    std::function<std::vector<String>(int)> row;
    Integer expectedBytes;  // the hint the build begins with
  };
  const String longText(300, 'L');
  const Case cases[] = {
      {"ragged", 4, 3000,
       [&](int r) {
         std::vector<String> row;
         for (int c = 0; c < r % 7; ++c) {
           const int k = r * 7 + c;
           row.push_back(k % 5 == 0 ? "*" : k % 11 == 0 ? String() : k % 13 == 0 ? longText + std::to_string(k)
                         : k % 3 == 0 ? "a longer group " + std::to_string(k % 17) : "t" + std::to_string(k % 9));
         }
         return row;
       },
       0},
      {"turns plain mid-block", 2, 17000,
       [](int r) { return std::vector<String>{r < 100 ? String() : "v" + std::to_string(r), std::to_string(r % 4)}; }, 0},
      // Too varied to stay coded is judged by the cells up to the cell of
      // the new text that decides (row 20,490), not up to the first of its
      // block (in blocks of 37 rows, row 20,461): the column stays coded.
      {"judged at its cell", 1, 21000,
       [](int r) {
         return std::vector<String>{r < 100 ? String() : r < 4111 ? "r" + std::to_string(r % 4) : "n" + std::to_string(r)};
       },
       0},
      {"empty until late", 3, 6000,
       [](int r) {
         return std::vector<String>{r < 5037 ? String() : "x" + std::to_string(r % 3), r % 2 ? "*" : "",
                                    r % 2 ? "1.5" : "2"};
       },
       6000 * 12},
      {"wide", 3000, 4,
       [](int r) {
         std::vector<String> row;
         for (int c = 0; c < 3000 + r; ++c) row.push_back(c % 4 == r ? String() : std::to_string((c * 31 + r) % 50));
         return row;
       },
       0},
  };
  for (const Case& c : cases) {
    std::vector<String> headings;
    for (int k = 0; k < c.width; ++k) headings.push_back("h" + std::to_string(k));
    std::vector<std::vector<String>> rows, shown;
    for (int r = 0; r < c.rows; ++r) rows.push_back(c.row(r));
    for (auto row : rows) {
      for (String& f : row)
        if (f == "*") f.clear();
      shown.push_back(row);
    }

    CellTable byField;
    byField.BeginBuild(headings, c.expectedBytes);
    for (const auto& row : rows) {
      byField.BeginRow();
      for (const String& f : row) byField.AddField(f);
      byField.EndRow();
    }
    byField.EndBuild();

    for (const int every : {0, 37}) {  // 0: each block added when full
      const std::string what = std::string(c.what) + (every ? " in blocks of 37 rows" : "");
      CellTable byBlock;
      byBlock.BeginBuild(headings, c.expectedBytes);
      CellTable::RowBlock block(c.width);
      String scratch;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < rows[r].size(); ++f) {
          if ((r + f) % 3 == 0) {
            scratch = rows[r][f];
            block.AddField(scratch, true);
            scratch.assign(scratch.size() + 20, '#');
          } else {
            block.AddField(rows[r][f]);
          }
        }
        block.EndRow();
        if (block.Full() || (every > 0 && (r + 1) % static_cast<std::size_t>(every) == 0)) byBlock.AddRows(block);
      }
      byBlock.AddRows(block);
      byBlock.EndBuild();
      ExpectSameTable(byBlock, byField, what);
      ASSERT_NO_FATAL_FAILURE(ExpectCells(byBlock, shown)) << what;
    }
  }
}

// A text longer than the room a block keeps for copies at once is kept
// whole; a row begun and not ended when the block is added is left out.
TEST(CellStore, ARowBlockKeepsCopiesOfLongTexts) {
  CellTable t;
  t.BeginBuild({"a", "b"}, 0);
  CellTable::RowBlock block(2);
  std::vector<std::vector<String>> want;
  String scratch;
  for (int r = 0; r < 6; ++r) {
    std::vector<String> row{String(static_cast<std::size_t>(40000 * r), static_cast<char>('a' + r)), "s" + std::to_string(r)};
    for (const String& f : row) {
      scratch = f;
      block.AddField(scratch, true);
      scratch.assign(scratch.size(), '#');
    }
    block.EndRow();
    want.push_back(row);
  }
  // A row begun and not ended is left out.
  block.AddField("begun");
  block.AddField("and more");
  block.AddField("beyond");
  t.AddRows(block);
  t.EndBuild();
  ExpectCells(t, want);
  EXPECT_EQ(t.ColumnCount(), 2);
}

// A block added once the build has ended (and the table's rows reordered)
// gives the same table as the rows added field by field. One made for
// another width is refused.
TEST(CellStore, ARowBlockAfterTheBuildAddsWhatFieldByFieldAdds) {
  const std::vector<std::vector<String>> rows = {{"a", "1", "x"}, {"*", "", "y", "z"}, {"b"}, {}, {"a", "2"}};
  auto byField = [&](CellTable& t) {
    for (const auto& row : rows) {
      t.BeginRow();
      for (const String& f : row) t.AddField(f);
      t.EndRow();
    }
  };
  auto byBlock = [&](CellTable& t) {
    CellTable::RowBlock block(2);
    for (const auto& row : rows) {
      for (const String& f : row) block.AddField(f);
      block.EndRow();
    }
    t.AddRows(block);
  };
  CellTable a, b;
  a.BeginBuild({"p", "q"}, 0);
  b.BeginBuild({"p", "q"}, 0);
  byField(a);
  byBlock(b);
  a.EndBuild();
  b.EndBuild();
  ExpectSameTable(b, a, "in the build");
  a.ReorderRows({4, 3, 2, 1, 0});
  b.ReorderRows({4, 3, 2, 1, 0});
  byField(a);
  byBlock(b);
  ExpectSameTable(b, a, "after the build");
  CellTable::RowBlock wider(3);
  EXPECT_THROW(b.AddRows(wider), std::invalid_argument);
}

// A column of a few cells finds its texts among them, and one that grows
// past a few cells or a few texts by them: a text keeps its one code
// throughout, in the build and in rows added after it, for texts short
// enough to be their own keys and texts filed by a hash alike.
TEST(CellStore, AColumnGrowingFromAFewCellsKeepsOneCodeForEachText) {
  struct Case {
    const char* Prefix;
    int Texts;
    int BuiltRows, AddedRows;
  };
  const Case cases[] = {
      {"t", 3, 3, 200},                    // a wide table's column, then many rows
      {"a text of many bytes ", 3, 3, 200},
      {"t", 12, 40, 40},                  // more texts than are found without slots
      {"a text of many bytes ", 12, 200, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.Prefix) + " " + std::to_string(c.Texts) + " texts";
    auto text = [&](int r) { return String(c.Prefix) + std::to_string(r * 7 % c.Texts); };
    CellTable t;
    Cells want;
    t.BeginBuild({"x"}, 0);
    for (int r = 0; r < c.BuiltRows; ++r) {
      t.BeginRow();
      t.AddField(text(r));
      t.EndRow();
      want.push_back({text(r)});
    }
    t.EndBuild();
    CellTable::RowBlock block(1);
    for (int r = c.BuiltRows; r < c.BuiltRows + c.AddedRows; ++r) {
      block.AddField(text(r), true);
      block.EndRow();
      want.push_back({text(r)});
      if (block.Full()) t.AddRows(block);
    }
    t.AddRows(block);
    ExpectCells(t, want);
    ASSERT_EQ(t.ColumnCodeCount(0), c.Texts) << what;
    std::vector<String> textOf(static_cast<std::size_t>(c.Texts) + 1);
    for (Integer r = 0; r < t.RowCount(); ++r) {
      const std::uint32_t code = t.CellCode(r, 0);
      ASSERT_GE(code, 1u) << what;
      ASSERT_LE(code, static_cast<std::uint32_t>(c.Texts)) << what;
      String& seen = textOf[code];
      if (seen.empty()) seen = t.Cell(r, 0);
      EXPECT_EQ(seen, t.Cell(r, 0)) << what << " row " << r;
      EXPECT_EQ(t.CodeText(0, code), t.Cell(r, 0)) << what << " row " << r;
    }
  }
}

// Every cell of a coded column against its number's text, and its numbers
// against its count of texts.
void ExpectCodesOfCells(const CellTable& t, Integer column, const std::string& what) {
  const Integer codes = t.ColumnCodeCount(column);
  if (codes < 0) return;
  for (Integer r = 0; r < t.RowCount(); ++r) {
    const std::uint32_t code = t.CellCode(r, column);
    ASSERT_LE(code, static_cast<std::uint32_t>(codes)) << what << " row " << r;
    ASSERT_EQ(t.CodeText(column, code), t.CellView(r, column)) << what << " row " << r;
  }
}

// A column of a few cells keeps them in a few bytes of its own, within
// limits of room, of texts, of a text's length and of cells; rows added
// after the build take it past each limit or to the edge of it. Its cells
// and their numbers stay right through rows added, sorted and edited, in
// the table and in a copy, and its neighbour keeps its own.
TEST(CellStore, AColumnOfAFewCellsStaysRightOnEitherSideOfEachLimit) {
  auto texts = [](int count, int distinct, const String& prefix) {
    std::vector<String> cells;
    for (int r = 0; r < count; ++r) cells.push_back(prefix + std::to_string(r % distinct));
    return cells;
  };
  struct Case {
    const char* what;
    std::vector<String> built, added;  // the column's cells in the build and after it
  };
  const Case cases[] = {
      {"a wide table's column, then rows past 64 cells", {"12.34", "5.67", "0.05"}, texts(70, 3, "0.0")},
      {"texts that fill the record, then one more", {"1234567", "abcdefg", "xyz123"}, {"q", "", "1234567"}},
      {"texts a byte past the record", {"1234567", "abcdefg", "xyz1234"}, {"abcdefg", "r"}},
      {"8 texts, then a 9th", texts(8, 8, "t"), {"t3", "t8", "t0"}},
      {"texts of 255 bytes and of 256", {"s", String(255, 'a')}, {String(255, 'b'), String(256, 'c'), "s"}},
      {"63 cells, then new texts at 64 and 65", texts(63, 2, "k"), {"new", "newer", "k1"}},
      {"empty, then a text after 70 added rows", {"", "*", ""}, [] {
         std::vector<String> cells(70);
         cells.push_back("late");
         return cells;
       }()},
      {"UTF-8, quotes and spaces", {"caf\xC3\xA9", "\"q\"", " a b "}, {"\xE2\x82\xAC", " a b ", "caf\xC3\xA9"}},
  };
  for (const Case& c : cases) {
    const std::string what = c.what;
    CellTable t;
    Cells want;
    t.BeginBuild({"x", "n"}, 0);
    for (std::size_t r = 0; r < c.built.size(); ++r) {
      t.BeginRow();
      t.AddField(c.built[r]);
      t.AddField("n" + std::to_string(r % 2));
      t.EndRow();
      want.push_back({c.built[r] == "*" ? String() : c.built[r], "n" + std::to_string(r % 2)});
    }
    t.EndBuild();
    // Rows added a block at a time, and one by one (empty but for the first cell).
    CellTable::RowBlock block(2);
    for (std::size_t r = 0; r < c.added.size(); ++r) {
      block.AddField(c.added[r], true);
      block.EndRow();
      want.push_back({c.added[r], String()});
      if (block.Full() || r % 5 == 4) t.AddRows(block);
    }
    t.AddRows(block);
    t.AddRow();
    want.push_back({});
    ASSERT_NO_FATAL_FAILURE(ExpectCells(t, want)) << what;
    ASSERT_NO_FATAL_FAILURE(ExpectCodesOfCells(t, 0, what));

    std::vector<Integer> order;
    for (Integer r = t.RowCount() - 1; r >= 0; --r) order.push_back(r);
    t.ReorderRows(order);
    Cells shown(want.rbegin(), want.rend());
    t.SetCell(1, 0, "edited");
    shown[1][0] = "edited";
    t.AddRow("added");
    shown.push_back({"added"});
    const CellTable copy = t;
    ASSERT_NO_FATAL_FAILURE(ExpectCells(t, shown)) << what;
    ASSERT_NO_FATAL_FAILURE(ExpectCells(copy, shown)) << what << " copied";
  }
}

// A copy holds cells of its own, of plain columns as of coded ones: it
// shows them still when the table it was copied from is gone.
TEST(CellStore, ACopyKeepsItsCellsWhenTheTableCopiedIsGone) {
  auto original = std::make_unique<CellTable>();
  const Cells want = BuildMixed(*original, 20000);
  ASSERT_EQ(original->ColumnCodeCount(1), -1);  // "many" is plain
  CellTable copy = *original;
  ExpectSameTable(copy, *original, "copied");
  original.reset();
  ExpectCells(copy, want);
  CellTable assigned;
  assigned = copy;
  copy = CellTable();
  ExpectCells(assigned, want);
}

// The columns of a table lie side by side: a column that grows a lot after
// a few rows (turning plain, taking many texts, becoming non-empty late)
// leaves its neighbours as they were, in the table and in a copy, and an
// edit of the copy stays in the copy.
TEST(CellStore, ColumnsOfFewRowsGrowApartFromTheirNeighbours) {
  const int width = 10, rows = 17000;
  const String longText(300, 'y');
  auto field = [&](int r, int c) -> String {
    switch (c) {
      case 0: return "id" + std::to_string(r);                           // a text per row: turns plain
      case 1: return String();                                           // empty throughout
      case 2: return r >= rows - 2 ? "late" + std::to_string(r) : "";    // empty until late
      case 3: return std::to_string(r * 7 % 300);                        // many texts
      case 4: return r % 4 == 0 ? longText + std::to_string(r % 3) : ""; // long texts
      default: return "c" + std::to_string(c) + "-" + std::to_string(r % 3);
    }
  };
  std::vector<String> headings;
  for (int c = 0; c < width; ++c) headings.push_back("v" + std::to_string(c));
  CellTable t;
  Cells want;
  t.BeginBuild(headings, 0);
  for (int r = 0; r < 3; ++r) {
    t.BeginRow();
    want.emplace_back();
    for (int c = 0; c < width; ++c) {
      t.AddField(field(r, c));
      want.back().push_back(field(r, c));
    }
    t.EndRow();
  }
  t.EndBuild();
  CellTable::RowBlock block(width);
  for (int r = 3; r < rows; ++r) {
    want.emplace_back();
    for (int c = 0; c < width; ++c) {
      block.AddField(field(r, c), true);
      want.back().push_back(field(r, c));
    }
    block.EndRow();
    if (block.Full()) t.AddRows(block);
  }
  t.AddRows(block);
  ExpectCells(t, want);
  EXPECT_EQ(t.ColumnCodeCount(0), -1);
  EXPECT_EQ(t.ColumnCodeCount(1), 0);
  EXPECT_EQ(t.ColumnCodeCount(3), 300);
  EXPECT_EQ(t.ColumnCodeCount(width - 1), 3);
  CellTable copy = t;
  copy.SetCell(5, 3, "edited");
  copy.SetCell(0, 1, "filled");
  ExpectCells(t, want);
  want[5][3] = "edited";
  want[0][1] = "filled";
  ExpectCells(copy, want);
}

// A table's headings lie in one block, each behind its length: headings on
// either side of each step of that length's size read back whole, and the
// headings of a wide table renamed again and again each show their latest
// text while the table holds about the room of those alone.
TEST(CellStore, HeadingsRenamedAgainAndAgainShowTheirLatestTextsInBoundedRoom) {
  std::vector<String> headings;
  for (const std::size_t length : {0, 1, 127, 128, 129, 16383, 16384})
    headings.push_back(String(length, static_cast<char>('a' + length % 26)));
  CellTable t;
  t.BeginBuild(headings, 0);
  t.EndBuild();
  for (std::size_t c = 0; c < headings.size(); ++c) EXPECT_EQ(t.Heading(static_cast<Integer>(c)), headings[c]) << c;

  const int width = 3000;
  auto named = [](int round, int c) {
    return "r" + std::to_string(round) + "-" + std::to_string(c) + (c % 7 == 0 ? String(130, 'x') : String());
  };
  std::vector<String> first;
  for (int c = 0; c < width; ++c) first.push_back(named(0, c));
  CellTable wide;
  wide.BeginBuild(first, 0);
  wide.EndBuild();
  const int rounds = 12;
  for (int round = 1; round <= rounds; ++round) {
    for (int c = 0; c < width; ++c) wide.SetHeading(c, named(round, c));
    for (int c = 0; c < width; ++c) ASSERT_EQ(wide.Heading(c), named(round, c)) << "round " << round << " column " << c;
  }
  std::vector<String> latest;
  for (int c = 0; c < width; ++c) latest.push_back(named(rounds, c));
  CellTable fresh;
  fresh.BeginBuild(latest, 0);
  fresh.EndBuild();
  EXPECT_LE(wide.MemoryBytes(), 3 * fresh.MemoryBytes());
}

// Headings of every length, empty, short and long: each shows as given, a
// rename from a short one to a long one and back shows the new text alone,
// and a copy keeps its headings when the table it was copied from is
// renamed or gone.
TEST(CellStore, HeadingsOfEveryLengthShowAsGivenAndAsRenamed) {
  const std::vector<String> headings{"",
                                     "x",
                                     "Height (cm)",
                                     "weight kg/m^2 x",  // 15 bytes
                                     "weight kg/m^2 xy",  // 16 bytes
                                     "Temperature in \xC2\xB0" "C at noon",
                                     String(300, 'h'),
                                     "name",
                                     "Name"};
  auto original = std::make_unique<CellTable>();
  original->BeginBuild(headings, 0);
  original->BeginRow();
  for (std::size_t c = 0; c < headings.size(); ++c) original->AddField(std::to_string(c));
  original->EndRow();
  original->EndBuild();
  for (std::size_t c = 0; c < headings.size(); ++c) {
    const Integer col = static_cast<Integer>(c);
    EXPECT_EQ(original->Heading(col), headings[c]) << c;
    EXPECT_EQ(original->HeadingText(col), headings[c]) << c;
  }
  EXPECT_EQ(original->Heading(-1), "");
  EXPECT_EQ(original->HeadingText(static_cast<Integer>(headings.size())), "");

  const CellTable copy = *original;
  // Each heading renamed to the next one's text (the last to the first's),
  // so that short ones become long and long ones short.
  for (std::size_t c = 0; c < headings.size(); ++c)
    original->SetHeading(static_cast<Integer>(c), headings[(c + 1) % headings.size()]);
  for (std::size_t c = 0; c < headings.size(); ++c)
    EXPECT_EQ(original->Heading(static_cast<Integer>(c)), headings[(c + 1) % headings.size()]) << c;
  // Renamed to its own text, and beyond the headings.
  original->SetHeading(6, original->Heading(6));
  EXPECT_EQ(original->Heading(6), headings[7]);
  original->SetHeading(12, String(40, 'z'));
  EXPECT_EQ(original->Heading(12), String(40, 'z'));
  EXPECT_EQ(original->Heading(11), "");

  CellTable assigned;
  assigned = *original;
  original.reset();
  for (std::size_t c = 0; c < headings.size(); ++c) {
    EXPECT_EQ(copy.Heading(static_cast<Integer>(c)), headings[c]) << c;
    EXPECT_EQ(assigned.Heading(static_cast<Integer>(c)), headings[(c + 1) % headings.size()]) << c;
  }
  EXPECT_EQ(assigned.Heading(12), String(40, 'z'));
}

// A column added to a long table is stored a part of its rows on each core:
// cells, numbers, texts and counts as one pass stores them, whatever each
// part holds. Each part holds the 20,480 cells by which a column of nearly
// every cell a new text turns plain.
TEST(CellStore, AColumnAddedInPartsIsStoredAsOnePassStoresIt) {
  constexpr Integer kParts = 5, kPart = 20480, kRows = kParts * kPart + 77;
  const String longText(300, 'y');
  struct Case {
    const char* what;
    std::function<String(Integer row)> cell;
    bool reordered = false;
  };
  const std::vector<Case> cases = {
      {"few texts, missing cells and a long text",
       [&](Integer r) { return r % 11 == 0 ? String() : r % 13 == 0 ? String("*") : r % 997 == 0 ? longText : "g" + std::to_string(r % 4); }},
      {"the same, shown in another order",
       [&](Integer r) { return r % 11 == 0 ? String() : r % 997 == 0 ? longText : "g" + std::to_string(r % 4); }, true},
      {"empty until the last part", [](Integer r) { return r < 4 * kPart + 9 ? String() : "late" + std::to_string(r % 3); }},
      {"17,000 texts, each on six rows spread over every part", [](Integer r) { return "s" + std::to_string(r * 7919 % kRows / 6); }},
      {"a new text on every row from the start", [&](Integer r) { return r % 500 == 0 ? longText + "a" : "id" + std::to_string(r); }},
      {"a run of new texts in a later part", [](Integer r) { return r < 2 * kPart ? "k" + std::to_string(r % 5) : "n" + std::to_string(r); }},
      {"more texts than numbers hold, each part numbered",
       [&](Integer r) { return r % kPart < 5000 ? (r % 1000 == 7 ? longText : String("rep")) : "t" + std::to_string(r); }},
      {"plain at first, a few texts later", [](Integer r) { return r < kPart ? "u" + std::to_string(r) : String("w"); }},
  };
  CellTable base;
  base.BeginBuild({"id"}, 0);
  for (Integer r = 0; r < kRows; ++r) {
    base.BeginRow();
    base.AddField(r % 3 ? "a" : "b");
    base.EndRow();
  }
  base.EndBuild();
  std::vector<String> cells(static_cast<std::size_t>(kRows));
  for (const Case& c : cases) {
    for (Integer r = 0; r < kRows; ++r) cells[static_cast<std::size_t>(r)] = c.cell(r);
    CellTable tables[2] = {base, base};
    for (int k = 0; k < 2; ++k) {
      CellTable& t = tables[k];
      if (c.reordered) {
        std::vector<Integer> order(static_cast<std::size_t>(kRows));
        for (Integer r = 0; r < kRows; ++r) order[static_cast<std::size_t>(r)] = (r * 31337) % kRows;
        t.ReorderRows(order);
      }
      // One thread stores it in one pass, five in parts.
      Workers::SetThreadCount(k == 0 ? 1 : static_cast<int>(kParts));
      t.SetColumnCount(2);
      ASSERT_TRUE(t.StoreNewColumn(1, [&](Integer r) { return std::string_view(cells[static_cast<std::size_t>(r)]); })) << c.what;
      Workers::SetThreadCount(0);
    }
    const CellTable &one = tables[0], &parts = tables[1];
    ASSERT_EQ(parts.ColumnCodeCount(1), one.ColumnCodeCount(1)) << c.what;
    const Integer codes = one.ColumnCodeCount(1);
    for (Integer code = 1; code <= codes; ++code)
      ASSERT_EQ(parts.CodeText(1, static_cast<std::uint32_t>(code)), one.CodeText(1, static_cast<std::uint32_t>(code))) << c.what;
    const std::uint32_t *counted = one.CodeCells(1), *countedInParts = parts.CodeCells(1);
    ASSERT_EQ(countedInParts != nullptr, counted != nullptr) << c.what;
    if (counted) {
      EXPECT_EQ(std::vector<std::uint32_t>(countedInParts + 1, countedInParts + codes + 1),
                std::vector<std::uint32_t>(counted + 1, counted + codes + 1))
          << c.what;
    }
    Integer firstDifference = -1;
    for (Integer r = 0; r < kRows && firstDifference < 0; ++r)
      if (parts.CellView(r, 1) != one.CellView(r, 1) || (codes >= 0 && parts.CellCode(r, 1) != one.CellCode(r, 1))) firstDifference = r;
    EXPECT_EQ(firstDifference, -1) << c.what;
    EXPECT_EQ(parts.CellView(kRows - 1, 1), std::string_view(cells.back()) == "*" ? "" : cells.back()) << c.what;
  }
}

}  // namespace
