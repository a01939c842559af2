// A column added to a data set (Transform, Combine, Split) keeps the other
// variables' arrays and adds its own: every type, level, code, number, the
// slice, the colours and the children's notices must be those of the data
// set classified whole again.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/childwindow.h"
#include "data/columnwriter.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "data/leveldictionary.h"
#include "data/workers.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "support/tickslice.h"

namespace addedcolumn_test {

using Platform::Index;

std::unique_ptr<DataWindow> Open(const String& text) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  EXPECT_TRUE(r.Opened) << r.Message;
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

class CountingChild : public ChildWindow {
 public:
  void UpdateWindow() override { ++updates; }
  void DataEdited() override { ++edits; }
  int updates = 0, edits = 0;
};

using TestSlices::TickSlice;

// Twelve rows: a numeric column groups with at most two distinct numbers.
const char* const kMixed =
    "id\tg\tx\tb\tw\n"
    "1\ta\t1.5\t0\tp\n"
    "2\tb\t2.5\t1\tq\n"
    "3\ta\t*\t0\tr\n"
    "4\tc\t4.25\t1\ts\n"
    "5\ta\t5\t0\tt\n"
    "6\tb\tn/a\t1\tu\n"
    "7\t*\t7\t1\tv\n"
    "8\ta\t8\t0\tw\n"
    "9\tc\t9\t1\tx\n"
    "10\tb\t10\t0\ty\n"
    "11\ta\t11\t*\tz\n"
    "12\tb\t12\t1\tzz\n";
const char* const kNumbers =
    "u\tv\n1\t2\n2\t4\n3\t6\n4\t8\n5\t10\n6\t12\n7\t14\n8\t16\n9\t18\n10\t20\n11\t22\n12\t24\n";

struct Case {
  const char* what;
  const char* table;
  // Added in turn, each twelve cells.
  std::vector<std::vector<String>> columns;
  const char* sliceBy = "";  // a slice by this variable keeping sliceKeeps
  std::vector<String> sliceKeeps;
  const char* colourBy = "";
  bool typesChanged = false;  // Edit > Types made the first variables the other kind
  bool levelsReordered = false;
};

std::vector<String> Cells(std::vector<String> cells) {
  cells.insert(cells.begin(), String());
  return cells;
}

const std::vector<String> kSpread = Cells({"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "1.1", "1.2"});
const std::vector<String> kTwoNumbers = Cells({"1", "2", "", "1", "2", "1", "x", "2", "1", "", "2", "1"});
const std::vector<String> kTexts = Cells({"lo", "hi", "lo", "", "mid", "hi", "lo", "lo", "", "hi", "mid", "lo"});
const std::vector<String> kDistinct = Cells({"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9", "k10", "k11", "k12"});
const std::vector<String> kEmpty = Cells({"", "", "", "", "", "", "", "", "", "", "", ""});
const std::vector<String> kMostlyJunk = Cells({"3", "n/a", "n/a", "4", "", "-", "5", ".", "6", "7", "8", "9"});

const std::vector<Case> kCases = {
    {"numbers of many values", kMixed, {kSpread}, "", {}, "", false, false},
    {"numbers of two values, missing and junk cells", kMixed, {kTwoNumbers}, "", {}, "", false, false},
    {"texts with missing cells", kMixed, {kTexts}, "", {}, "", false, false},
    {"an index text", kMixed, {kDistinct}, "", {}, "", false, false},
    {"an empty column", kMixed, {kEmpty}, "", {}, "", false, false},
    {"numbers with junk", kMixed, {kMostlyJunk}, "", {}, "", false, false},
    {"two columns in turn", kMixed, {kTwoNumbers, kTexts}, "", {}, "", false, false},
    {"a number column on numbers alone", kNumbers, {kSpread}, "", {}, "", false, false},
    {"a text column on numbers alone", kNumbers, {kTexts}, "", {}, "", false, false},
    {"two numbers and a text on numbers alone", kNumbers, {kSpread, kTexts, kTwoNumbers}, "", {}, "", false, false},
    {"a slice on", kMixed, {kTexts, kTwoNumbers}, "g", {"a", "c"}, "", false, false},
    {"a slice by the numbers that group", kMixed, {kSpread}, "b", {"1"}, "", false, false},
    {"an empty slice", kMixed, {kTexts}, "g", {"none"}, "", false, false},
    {"coloured by a text", kMixed, {kTwoNumbers}, "", {}, "g", false, false},
    {"coloured by numbers under a slice", kMixed, {kTexts}, "w", {"p", "q", "r", "zz"}, "x", false, false},
    {"types changed", kMixed, {kSpread}, "", {}, "", true, false},
    {"levels reordered", kMixed, {kTexts}, "", {}, "", false, true},
};

// Sets a data set up as a case has it before its columns come.
void Prepare(DataWindow& w, const Case& c, TickSlice& slice, CountingChild& child) {
  w.RegisterChild(&child);
  if (*c.sliceBy) {
    w.AddSlice(&slice);
    w.UpdateSliced();
  }
  if (*c.colourBy) w.SetColourVariable(w.VariableID(c.colourBy));
  if (c.typesChanged) {
    w.TreatAsContinuous[1] = false;
    w.TreatAsCategorical[1] = !w.TreatAsCategorical[1];
  }
  if (c.levelsReordered) {
    // As Edit > Order leaves a variable: its levels the other way round.
    const Integer v = w.CategoricalID("g");
    StringVector& group = w.Group[Index(v)];
    std::swap(group.Name[1], group.Name[2]);
    for (Integer i = 1; i <= w.Observations; ++i) {
      const Integer code = w.Code(v, i);
      if (code == 1 || code == 2) w.Code.Set(v, i, static_cast<std::int32_t>(3 - code));
    }
    w.UpdateChildren();
  }
  child.updates = child.edits = 0;
}

// edited: kept had a cell edited, whole was then classified whole, which
// alone leaves the data set whole.
void ExpectTheSame(const DataWindow& kept, const DataWindow& whole, const String& what, bool edited = false) {
  ASSERT_EQ(kept.Variable, whole.Variable) << what;
  ASSERT_EQ(kept.ContinuousVariable, whole.ContinuousVariable) << what;
  ASSERT_EQ(kept.CategoricalVariable, whole.CategoricalVariable) << what;
  EXPECT_EQ(kept.TreatAsContinuous, whole.TreatAsContinuous) << what;
  EXPECT_EQ(kept.TreatAsCategorical, whole.TreatAsCategorical) << what;
  EXPECT_EQ(kept.PossiblyContinuous, whole.PossiblyContinuous) << what;
  EXPECT_EQ(kept.Values, whole.Values) << what;
  EXPECT_EQ(kept.NonNumberCells, whole.NonNumberCells) << what;
  EXPECT_EQ(kept.Groups, whole.Groups) << what;
  EXPECT_EQ(kept.NonIndexVariables, whole.NonIndexVariables) << what;
  EXPECT_EQ(kept.BinaryVariables, whole.BinaryVariables) << what;
  EXPECT_EQ(kept.Sliced, whole.Sliced) << what;
  EXPECT_EQ(kept.ColouringIsCategorical(), whole.ColouringIsCategorical()) << what;
  EXPECT_EQ(kept.NonIndexMenuItems(), whole.NonIndexMenuItems()) << what;
  EXPECT_EQ(kept.ContinuousMenuItems(), whole.ContinuousMenuItems()) << what;
  // The first observation whose reads differ (0: none), read without a
  // check at every one: the long tables have hundreds of thousands.
  auto firstDifference = [&](auto&& same) {
    for (Integer i = 1; i <= whole.Observations; ++i)
      if (!same(i)) return i;
    return Integer{0};
  };
  for (Integer v = 1; v < static_cast<Integer>(whole.CategoricalVariable.size()); ++v) {
    std::vector<String> a(1), b(1);
    kept.Names(v, a);
    whole.Names(v, b);
    EXPECT_EQ(a, b) << what << ", levels of " << whole.CategoricalVariable[Index(v)];
    EXPECT_EQ(kept.IndexVariable(v), whole.IndexVariable(v)) << what;
    EXPECT_EQ(kept.LevelCount(v), whole.LevelCount(v)) << what;
    EXPECT_EQ(firstDifference([&](Integer i) {
                return kept.CodeOf(v, i) == whole.CodeOf(v, i) && kept.CategoricalText(v, i) == whole.CategoricalText(v, i);
              }),
              0)
        << what << ", codes or texts of " << whole.CategoricalVariable[Index(v)];
  }
  for (Integer c = 1; c < static_cast<Integer>(whole.ContinuousVariable.size()); ++c)
    EXPECT_EQ(firstDifference([&](Integer i) {
                return kept.IsPresent(c, i) == whole.IsPresent(c, i) &&
                       (!whole.IsPresent(c, i) || kept.Value(c, i) == whole.Value(c, i));
              }),
              0)
        << what << ", values of " << whole.ContinuousVariable[Index(c)];
  EXPECT_EQ(firstDifference([&](Integer i) {
              const Platform::Rgb a = kept.ObservationColour(i), b = whole.ObservationColour(i);
              return kept.ObservationLevel(i) == whole.ObservationLevel(i) && a.Red == b.Red && a.Green == b.Green &&
                     a.Blue == b.Blue;
            }),
            0)
      << what << ", colours";
  if (edited) return;
  EXPECT_EQ(kept.IsWhole(), whole.IsWhole()) << what;
  EXPECT_EQ(kept.LevelsWhole(), whole.LevelsWhole()) << what;
}

TEST(AddedColumn, KeepsTheOtherArraysAndGivesWhatAWholeClassificationGives) {
  for (const Case& c : kCases) {
    auto kept = Open(c.table), whole = Open(c.table);
    TickSlice keptSlice(c.sliceBy, c.sliceKeeps), wholeSlice(c.sliceBy, c.sliceKeeps);
    CountingChild keptChild, wholeChild;
    Prepare(*kept, c, keptSlice, keptChild);
    Prepare(*whole, c, wholeSlice, wholeChild);
    for (std::size_t k = 0; k < c.columns.size(); ++k) {
      const String name = "new" + std::to_string(k + 1), what = String(c.what) + ", " + name;
      // A heading set again leaves the arrays no longer those of the table:
      // the column that follows has the table classified whole.
      whole->DataBox().SetHeading(0, whole->DataBox().Heading(0));
      ASSERT_FALSE(whole->ArraysCurrent()) << what;
      ASSERT_TRUE(kept->ArraysCurrent()) << what;
      ASSERT_TRUE(StoreColumn(*kept, name, c.columns[k], false)) << what;
      ASSERT_TRUE(StoreColumn(*whole, name, c.columns[k], false)) << what;
      ExpectTheSame(*kept, *whole, what);
      EXPECT_EQ(keptChild.updates, wholeChild.updates) << what;
      EXPECT_EQ(keptChild.edits, wholeChild.edits) << what;
      EXPECT_TRUE(kept->ArraysCurrent()) << what;
    }
    // What follows the added columns sees the same data set: a cell of the
    // last one edited, then a slice taken off.
    const Integer last = kept->DataBox().ColumnCount() - 1;
    for (DataWindow* w : {kept.get(), whole.get()}) {
      w->DataBox().SetColumnEditable(last, true);
      ASSERT_TRUE(w->EditCell(2, last, "lo"));
      w->SlicesOff();
    }
    ExpectTheSame(*kept, *whole, String(c.what) + ", after an edit");
  }
}

// The arrays of a data set as a whole classification of its table gives
// them, with the slice and colouring it had.
void ClassifyWhole(DataWindow& w) {
  w.DataBox().SetHeading(0, w.DataBox().Heading(0));
  w.ClassifyVariables();
}

// A cell edited keeps every variable as a whole classification of the
// edited table gives it: a new level typed, the last cell of a level
// changed, a number made junk, under a slice and a colouring.
TEST(AddedColumn, AnEditedCellGivesWhatAWholeClassificationGives) {
  struct Edit {
    const char* what;
    Integer row, column;
    const char* text;
    const char* sliceBy;
    std::vector<String> sliceKeeps;
    const char* colourBy;
  };
  const std::vector<Edit> edits = {
      {"a new level typed in a text", 2, 1, "d", "", {}, ""},
      {"the last cell of a level changed", 3, 1, "a", "", {}, ""},
      {"a third number in numbers that group", 0, 3, "2", "", {}, ""},
      {"a number typed over junk", 5, 2, "6", "", {}, ""},
      {"junk typed over a number", 4, 2, "five", "", {}, ""},
      {"a cell emptied under a slice", 0, 1, "", "b", {"0"}, "g"},
      {"the sliced variable edited", 0, 3, "1", "b", {"0"}, "x"},
  };
  for (const Edit& e : edits) {
    auto kept = Open(kMixed), whole = Open(kMixed);
    TickSlice keptSlice(e.sliceBy, e.sliceKeeps), wholeSlice(e.sliceBy, e.sliceKeeps);
    for (auto [w, slice] : {std::pair{kept.get(), &keptSlice}, std::pair{whole.get(), &wholeSlice}}) {
      if (*e.sliceBy) {
        w->AddSlice(slice);
        w->UpdateSliced();
      }
      if (*e.colourBy) w->SetColourVariable(w->VariableID(e.colourBy));
      ASSERT_TRUE(w->EditCell(e.row, e.column, e.text)) << e.what;
    }
    ClassifyWhole(*whole);
    ExpectTheSame(*kept, *whole, e.what, true);
  }
}

// On a long table a column is parsed in parts on every core: columns
// added, then cells of them edited, as a whole classification gives them.
// A table keeps a column of more than 65,535 texts as plain text.
TEST(AddedColumn, ALongColumnInPartsGivesWhatAWholeClassificationGives) {
  constexpr Integer kRows = 70000;
  String text = "id\tg\n";
  for (Integer i = 1; i <= kRows; ++i) text += std::to_string(i) + (i % 3 ? "\tp\n" : "\tq\n");
  // 9,000 numbers, some missing (a grouping column), and a number on
  // nearly every row (a plain one that cannot group).
  // The same 9,000 numbers spread too far apart to be placed by their whole
  // numbers, with junk among them, numbered by their keys.
  std::vector<String> few(1), many(1), spread(1);
  for (Integer i = 1; i <= kRows; ++i) {
    few.push_back(i % 97 == 0 ? String() : std::to_string((i * 7919) % 9000));
    many.push_back(i % 101 == 0 ? String("n/a") : std::to_string(i) + "." + std::to_string(i % 7));
    spread.push_back(i % 89 == 0 ? String("n/a") : i % 97 == 0 ? String() : std::to_string((i * 7919) % 9000) + "000000.5");
  }
  Workers::SetThreadCount(4);
  auto kept = Open(text), whole = Open(text);
  for (const auto& [name, cells] : {std::pair{String("few"), few}, std::pair{String("many"), many}, std::pair{String("spread"), spread}}) {
    whole->DataBox().SetHeading(0, whole->DataBox().Heading(0));
    ASSERT_TRUE(StoreColumn(*kept, name, cells, false));
    ASSERT_TRUE(StoreColumn(*whole, name, cells, false));
    ExpectTheSame(*kept, *whole, name);
  }
  EXPECT_GT(kept->CategoricalID("few"), 0);
  EXPECT_GT(kept->CategoricalID("spread"), 0);
  EXPECT_LT(kept->DataBox().ColumnCodeCount(3), 0) << "the test wants a column kept as plain text";
  const struct {
    Integer row, column;
    const char* text;
  } edits[] = {{0, 2, "123456"}, {3, 2, ""}, {5, 3, "x"}, {100, 3, "7"}};
  for (const auto& e : edits) {
    for (DataWindow* w : {kept.get(), whole.get()}) {
      w->DataBox().SetColumnEditable(e.column, true);
      ASSERT_TRUE(w->EditCell(e.row, e.column, e.text));
    }
    ClassifyWhole(*whole);
    ExpectTheSame(*kept, *whole, String("edit ") + e.text, true);
  }
  Workers::SetThreadCount(0);
}

// A column of a number text on each of its first rows is kept as plain
// text, yet its 17,000 numbers may group: numbered in parts on four
// threads, from the keys its parsing found, its levels and codes are those
// a whole classification gives.
TEST(AddedColumn, APlainColumnThatGroupsIsNumberedInPartsAsAWholeClassificationNumbersIt) {
  constexpr Integer kRows = 90000;
  String text = "id\n";
  std::vector<String> cells(1);
  for (Integer i = 1; i <= kRows; ++i) {
    text += std::to_string(i) + "\n";
    cells.push_back(i % 101 == 0 ? String("n/a") : i % 97 == 0 ? String() : std::to_string(i % 17000) + ".5");
  }
  Workers::SetThreadCount(4);
  auto kept = Open(text), whole = Open(text);
  whole->DataBox().SetHeading(0, whole->DataBox().Heading(0));
  ASSERT_TRUE(StoreColumn(*kept, "x", cells, false));
  ASSERT_TRUE(StoreColumn(*whole, "x", cells, false));
  EXPECT_LT(kept->DataBox().ColumnCodeCount(1), 0) << "the test wants a column kept as plain text";
  EXPECT_GT(kept->CategoricalID("x"), 0);
  ExpectTheSame(*kept, *whole, "x");
  Workers::SetThreadCount(0);
}

// Every observation's number in the text numbering the data set offers
// for a column stands for the text of its cell.
void ExpectNumberedAsTheCells(const DataWindow& w, Integer column, const String& what) {
  const LevelDictionary* levels = w.CellTextsNumbered(column);
  if (!levels) return;
  Integer wrong = 0;
  levels->VisitNumbers(w.DataBox(), w.Observations, [&](Integer i, std::uint32_t number) {
    if (wrong == 0 && levels->Text(number) != w.DataBox().CellView(i - 1, column)) wrong = i;
  });
  EXPECT_EQ(wrong, 0) << what << ", the numbered texts of column " << column;
}

struct TypedCell {
  const char* what;
  Integer row, column;
  const char* text;
  bool sliceOn = false, sortFirst = false;  // a slice by g keeping a and e put on, the rows sorted by x
};

// Types the cells in turn into the data set of text, each time checking it
// against its table saved, read and classified whole: levels, their order,
// codes, the count of filled cells, whether a variable is an index, the
// numbers of the texts, and the saved text itself.
void TypeInTurn(const String& text, const std::vector<TypedCell>& edits) {
  auto kept = Open(text);
  TickSlice keptSlice("g", {"a", "e"}), wholeSlice("g", {"a", "e"});
  bool sliced = false;
  for (const TypedCell& e : edits) {
    if (e.sliceOn) {
      kept->AddSlice(&keptSlice);
      kept->UpdateSliced();
      sliced = true;
    }
    if (e.sortFirst) kept->SortByColumn(kept->VariableID("x") - 1, true);
    kept->DataBox().SetColumnEditable(e.column, true);
    ASSERT_TRUE(kept->EditCell(e.row, e.column, e.text)) << e.what;
    const String saved = DataFiles::WriteDataText(kept->DataBox());
    auto whole = Open(saved);
    if (sliced) {
      whole->AddSlice(&wholeSlice);
      whole->UpdateSliced();
    }
    ExpectTheSame(*kept, *whole, e.what, true);
    for (Integer column = 0; column < kept->DataBox().ColumnCount(); ++column)
      ExpectNumberedAsTheCells(*kept, column, e.what);
    EXPECT_EQ(DataFiles::WriteDataText(whole->DataBox()), saved) << e.what;
  }
}

// Cells typed one after another into the text column of a table that keeps
// it coded, long enough to be counted in two parts.
TEST(AddedColumn, TextsTypedInTurnGiveWhatTheSavedTableReadWholeGives) {
  String text = "g,x\n";
  for (Integer i = 0; i < 17000; ++i)
    text += String(i == 7 ? "d" : i % 3 == 0 ? "a" : i % 3 == 1 ? "b" : "c") + "," + std::to_string(i % 5) + "\n";
  ASSERT_GE(Open(text)->DataBox().ColumnCodeCount(0), 0) << "the test wants a coded column";
  Workers::SetThreadCount(4);
  // Each follows those before it, in the one data set.
  TypeInTurn(text, {
                       {"a new text", 3, 0, "e"},
                       {"a text another row holds", 4, 0, "a"},
                       {"the last cell of a level changed", 7, 0, "c"},
                       {"a cell emptied", 10, 0, ""},
                       {"a star", 11, 0, "*"},
                       {"a text with spaces and a comma", 12, 0, "new york, ny"},
                       {"a number into a text column", 13, 0, "42"},
                       {"a typed cell typed again", 3, 0, "b"},
                       {"a cell of the second part", 16990, 0, "e"},
                       {"under a slice, to a text it keeps", 20, 0, "e", true},
                       {"under a slice, to one it leaves out", 21, 0, "b"},
                       {"after a sort", 2, 0, "zz", false, true},
                       {"the slice's own level typed after the sort", 30, 0, "e"},
                       {"a cell typed before the sort typed again", 1, 0, "c"},
                   });
  Workers::SetThreadCount(0);
}

// The same in a column of a text on every row, which the table keeps as
// plain text, numbered by the data set.
TEST(AddedColumn, TextsTypedInTurnIntoAPlainColumnGiveWhatTheSavedTableReadWholeGives) {
  String text = "g,many,x\n";
  for (Integer i = 0; i < 17000; ++i)
    text += String(i % 2 ? "a" : "b") + ",k" + std::to_string(i) + "," + std::to_string(i % 5) + "\n";
  ASSERT_LT(Open(text)->DataBox().ColumnCodeCount(1), 0) << "the test wants a column kept as plain text";
  TypeInTurn(text, {
                       {"a text another row holds", 5, 1, "k9"},
                       {"a new text", 6, 1, "fresh, new"},
                       {"a cell emptied", 9, 1, ""},
                       {"under a slice", 11, 1, "k6", true},
                       {"after a sort", 2, 1, "k1", false, true},
                   });
}

// Whether a variable is an index follows its count of texts in use: cells
// typed to texts other rows hold take it below the bound.
TEST(AddedColumn, TextsTypedToOthersTakeAnIndexVariableBelowItsBound) {
  String text = "t\n";
  for (int i = 1; i <= 20; ++i) text += "t" + std::to_string(i) + "\n";
  auto kept = Open(text);
  const Integer v = kept->CategoricalID("t");
  ASSERT_TRUE(kept->IndexVariable(v));
  kept->DataBox().SetColumnEditable(0, true);
  for (const auto& [row, typed] : {std::pair{0, "t2"}, std::pair{2, "t2"}, std::pair{3, "t21"}}) {
    ASSERT_TRUE(kept->EditCell(row, 0, typed));
    auto whole = Open(DataFiles::WriteDataText(kept->DataBox()));
    EXPECT_EQ(kept->IndexVariable(v), whole->IndexVariable(v)) << typed;
    ExpectTheSame(*kept, *whole, typed, true);
  }
  EXPECT_FALSE(kept->IndexVariable(v)) << "the test wants the bound crossed";
}

}  // namespace addedcolumn_test
