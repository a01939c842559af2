#include "data/datawindow.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "data/columnwriter.h"
#include "data/datafile.h"
#include "data/datagridsource.h"
#include "data/numbercell.h"
#include "data/workers.h"
#include "numerics/axes.h"
#include "platform/app.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/random.h"
#include "platform/text.h"

namespace datawindow_test {

// A data window made as File > Open makes one.
std::unique_ptr<DataWindow> Open(const String& text) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  EXPECT_TRUE(r.Opened) << r.Message;
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

// A column of the given cells under the heading "x", as text.
String Column(const std::vector<String>& cells) {
  String text = "x\n";
  for (const String& c : cells) text += (c.empty() ? String("*") : c) + "\n";
  return text;
}

std::vector<String> Levels(const DataWindow& w, Integer v) {
  std::vector<String> levels(1);
  w.Names(v, levels);
  return std::vector<String>(levels.begin() + 1, levels.end());
}

class CountingChild : public ChildWindow {
 public:
  void UpdateWindow() override { ++updates; }
  int updates = 0;
};

class TickSlice : public SliceCondition {
 public:
  TickSlice(String variable, std::vector<String> ticked) : variable_(std::move(variable)), ticked_(std::move(ticked)) {}
  String SliceVariableName() const override { return variable_; }
  bool IncludeCase(const String& value) const override {
    if (value.empty()) return false;
    for (const String& t : ticked_)
      if (Platform::SameText(t, value)) return true;
    return false;
  }

 private:
  String variable_;
  std::vector<String> ticked_;
};

// ---- Typing, grouping and index variables --------------------------------------

struct TypingCase {
  const char* what;
  std::vector<String> cells;
  bool numeric;
  bool grouping;  // also a (possible) grouping entry
  Integer nonNumbers;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, ColumnKindFollowsTheFirstNonEmptyCell) {
  const TypingCase& c = GetParam();
  auto w = Open(Column(c.cells));
  EXPECT_EQ(w->ContinuousID("x") > 0, c.numeric) << c.what;
  const Integer v = w->CategoricalID("x");
  EXPECT_EQ(v > 0, !c.numeric || c.grouping) << c.what;
  if (v > 0) {
    EXPECT_EQ(w->PossiblyContinuous[static_cast<std::size_t>(v)], c.numeric) << c.what;
    EXPECT_EQ(w->TreatAsCategorical[static_cast<std::size_t>(v)], !c.numeric) << c.what;
  }
  EXPECT_EQ(w->IsCategorical("x"), !c.numeric) << c.what;
  EXPECT_EQ(w->IsContinuous("x"), c.numeric) << c.what;
  if (c.numeric) {
    EXPECT_EQ(w->NonNumberCells[1], c.nonNumbers) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        // 10 observations: a possible grouping variable has at most 2 distinct values
        TypingCase{"numbers", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, true, false, 0},
        TypingCase{"two values of ten", {"1", "2", "1", "2", "1", "2", "1", "2", "1", "2"}, true, true, 0},
        TypingCase{"three values of ten", {"1", "2", "3", "1", "2", "3", "1", "2", "3", "1"}, true, false, 0},
        TypingCase{"missing first, then numbers", {"", "5", "6", "7", "8", "9", "10", "11", "12", "13"}, true, false, 0},
        TypingCase{"text first", {"a", "1", "2", "3"}, false, false, 0},
        TypingCase{"all missing", {"", "", ""}, false, false, 0},
        TypingCase{"later junk counts as missing", {"1", "2", "n/a", "4", "0.25x", "6"}, true, false, 2},
        TypingCase{"exponent forms are numbers", {"1e5", "2", "3"}, true, false, 0},
        TypingCase{"lone sign or point is missing", {"1", "-", "3", "+", "5", ".", "7", "1.2.3"}, true, false, 4},
        TypingCase{"lone minus first is text", {"-", "2", "3", "4", "5", "6"}, false, false, 0}),
    [](const ::testing::TestParamInfo<TypingCase>& info) {
      String n;
      for (char ch : String(info.param.what)) n.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      return n;
    });

// Two data sets of the same table have the same variables, arrays, levels and codes.
void ExpectTheSameArrays(const DataWindow& many, const DataWindow& one, const String& what) {
  ASSERT_EQ(many.ContinuousVariable, one.ContinuousVariable) << what;
  ASSERT_EQ(many.CategoricalVariable, one.CategoricalVariable) << what;
  EXPECT_EQ(many.PossiblyContinuous, one.PossiblyContinuous) << what;
  EXPECT_EQ(many.Values, one.Values) << what;
  EXPECT_EQ(many.NonNumberCells, one.NonNumberCells) << what;
  EXPECT_EQ(many.Groups, one.Groups) << what;
  for (std::size_t v = 1; v < one.CategoricalVariable.size(); ++v) {
    EXPECT_EQ(Levels(many, static_cast<Integer>(v)), Levels(one, static_cast<Integer>(v))) << what;
    for (Integer i = 1; i <= one.Observations; ++i)
      ASSERT_EQ(many.Code(static_cast<Integer>(v), i), one.Code(static_cast<Integer>(v), i)) << what << " " << v;
  }
  for (std::size_t c = 1; c < one.ContinuousVariable.size(); ++c)
    for (Integer i = 1; i <= one.Observations; ++i) {
      ASSERT_EQ(many.Present(static_cast<Integer>(c), i), one.Present(static_cast<Integer>(c), i)) << what;
      ASSERT_EQ(many.Continuous(static_cast<Integer>(c), i), one.Continuous(static_cast<Integer>(c), i)) << what;
    }
}

// A table of too few rows for a numeric column to group (the shape of a
// wide table), of numeric columns alone or with a text column, has the
// numbers and levels its cells hold, the same when its texts decide as when
// its rows are read one by one.
TEST(Classify, AFewRowsTableHasItsCellsWhetherItsRowsOrItsTextsDecide) {
  struct Case {
    String text;
    std::vector<String> categorical;
  };
  const std::vector<Case> cases = {
      {"a,b,c\n1,2.5,-3\n4,n/a,6\n7,8,9e1\n", {""}},
      {"a,b,c,w\n1,2.5,-3,x\n4,n/a,6,*\n7,8,9e1,x\n", {"", "w"}},
      {"w,a,b,c\nx,1,2.5,-3\n*,4,n/a,6\nx,7,8,9e1\n", {"", "w"}},
  };
  for (const Case& c : cases) {
    auto byTexts = Open(c.text);
    EXPECT_EQ(byTexts->ContinuousVariable, (std::vector<String>{"", "a", "b", "c"})) << c.text;
    EXPECT_EQ(byTexts->CategoricalVariable, c.categorical) << c.text;
    const Integer a = byTexts->ContinuousID("a"), b = byTexts->ContinuousID("b"), cc = byTexts->ContinuousID("c");
    ASSERT_GT(a * b * cc, 0) << c.text;
    EXPECT_EQ(byTexts->Values[static_cast<std::size_t>(byTexts->VariableID("b"))], 2) << c.text;
    EXPECT_EQ(byTexts->NonNumberCells[static_cast<std::size_t>(b)], 1) << c.text;
    EXPECT_EQ(byTexts->NonNumberCells[static_cast<std::size_t>(cc)], 0) << c.text;
    EXPECT_FALSE(byTexts->Present(b, 2)) << c.text;
    EXPECT_EQ(byTexts->Continuous(a, 3), 7.0) << c.text;
    EXPECT_EQ(byTexts->Continuous(b, 1), 2.5) << c.text;
    EXPECT_EQ(byTexts->Continuous(cc, 3), 90.0) << c.text;
    if (const Integer w = byTexts->CategoricalID("w"); w > 0) {
      EXPECT_EQ(Levels(*byTexts, w), (std::vector<String>{"x"})) << c.text;
      EXPECT_EQ(byTexts->CategoricalText(w, 2), "") << c.text;
      EXPECT_EQ(byTexts->Values[static_cast<std::size_t>(byTexts->VariableID("w"))], 2) << c.text;
    }
    DataFiles::ReadResult r = DataFiles::ReadDataText(c.text);
    ASSERT_TRUE(r.Opened);
    r.Table.ReorderRows({0, 1, 2});
    ASSERT_TRUE(r.Table.Reordered());
    const Integer columns = r.Table.ColumnCount();
    auto byRows = DataWindow::Create(std::move(r.Table), columns);
    ExpectTheSameArrays(*byRows, *byTexts, c.text);
  }
}

// Every column of a table, each of the typing cases above and columns that
// hold no number or one only late, is of the same kind when its rows are
// read one by one (rows shown in an order of their own, here their own) as
// when the table's numbering of its texts decides.
TEST(Classify, AColumnIsOfTheSameKindWhetherItsRowsOrItsTextsDecide) {
  const std::vector<std::vector<String>> columns = {
      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, {"", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
      {"a", "1", "2", "3"}, {"", "", ""}, {"1", "2", "n/a", "4", "0.25x", "6"}, {"-", "2", "3", "4", "5", "6"},
      {"", "", "", "", "", "", "", "", "", "x"}, {"", "", "", "", "", "", "", "", "", "7"}, {"1e5", "2", "3"},
      {"", "b", "", "3", "3", "3"}};
  String text;
  for (std::size_t c = 0; c < columns.size(); ++c) text += (c ? "," : "") + String("v") + std::to_string(c + 1);
  for (std::size_t r = 0; r < 10; ++r) {
    text += "\n";
    for (std::size_t c = 0; c < columns.size(); ++c)
      text += (c ? "," : "") + (r < columns[c].size() && !columns[c][r].empty() ? columns[c][r] : String("*"));
  }
  auto byTexts = Open(text);
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  ASSERT_TRUE(r.Opened);
  std::vector<Integer> same(static_cast<std::size_t>(r.Table.RowCount()));
  for (std::size_t k = 0; k < same.size(); ++k) same[k] = static_cast<Integer>(k);
  r.Table.ReorderRows(same);
  ASSERT_TRUE(r.Table.Reordered());
  auto byRows = DataWindow::Create(std::move(r.Table), static_cast<Integer>(columns.size()));
  EXPECT_EQ(byTexts->ContinuousVariable, byRows->ContinuousVariable);
  EXPECT_EQ(byTexts->CategoricalVariable, byRows->CategoricalVariable);
  EXPECT_EQ(byTexts->ContinuousVariable.size(), 6u) << "five columns whose first cell is a number, after entry 0";
}

// An opener's progress through the classifying of a table moves with its
// steps: what a Watch reads while the steps' work is waited for rises
// through the steps, never back, and stands at none outside a Fill.
TEST(Classify, ProgressMovesWithTheSteps) {
  Workers::SetThreadCount(3);
  String text = "n\tword\tx\n";
  for (int i = 0; i < 3000; ++i)
    text += std::to_string(i) + "\t" + String(1, static_cast<char>('a' + i % 5)) + "\t" + std::to_string(i % 7) + "\n";
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  ASSERT_TRUE(r.Opened);
  const Integer columns = r.Table.ColumnCount();
  std::vector<double> seen;
  std::unique_ptr<DataWindow> data;
  {
    Workers::Watch watch([&] { seen.push_back(DataWindow::FillDone()); });
    data = DataWindow::Create(std::move(r.Table), columns);
  }
  Workers::SetThreadCount(0);
  EXPECT_EQ(DataWindow::FillDone(), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Seen at more than one step, each part of the way.
  EXPECT_GT(std::set<double>(seen.begin(), seen.end()).size(), 1u);
  for (const double f : seen) {
    EXPECT_GT(f, 0);
    EXPECT_LT(f, 1);
  }
  EXPECT_EQ(data->Observations, 3000);
}

// The filling of the columns, the longest step on a large table, moves the
// progress while it runs: as its columns are done, the share stands between
// where the step began (0.02) and where it ends (0.4).
TEST(Classify, ProgressMovesWhileTheColumnsAreFilled) {
  Workers::SetThreadCount(3);
  String text = "a\tb\tc\td\te\tf\n";
  for (int i = 0; i < 20000; ++i) {
    const String word = "w" + std::to_string(i % 997);
    for (int c = 0; c < 6; ++c) text += word + (c < 5 ? "\t" : "\n");
  }
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  ASSERT_TRUE(r.Opened);
  const Integer columns = r.Table.ColumnCount();
  std::vector<double> seen;
  // Each task waits till the opener has looked again, as a loaded machine
  // may not let it look between tasks that end close together.
  std::atomic<std::size_t> looks{0};
  DataWindow::AfterFillTask = [&] {
    const std::size_t before = looks.load();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (looks.load() == before && std::chrono::steady_clock::now() < until) {
      Workers::Nudge();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  {
    Workers::Watch watch([&] {
      seen.push_back(DataWindow::FillDone());
      ++looks;
    });
    DataWindow::Create(std::move(r.Table), columns);
  }
  DataWindow::AfterFillTask = nullptr;
  Workers::SetThreadCount(0);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double f) { return f > 0.021 && f < 0.399; }))
      << ::testing::PrintToString(seen);
}

TEST(Classify, NonNumbersAreMissingNotZero) {
  auto w = Open("a,b\n1,x\nn/a,y\n3,z\n");
  const Integer c = w->ContinuousID("a");
  ASSERT_EQ(c, 1);
  EXPECT_TRUE(w->Present(c, 1));
  EXPECT_FALSE(w->Present(c, 2));
  EXPECT_TRUE(w->Present(c, 3));
  EXPECT_EQ(w->Continuous(c, 3), 3.0);
  EXPECT_EQ(w->Values[1], 2);  // cells that are numbers
  EXPECT_EQ(w->Values[2], 3);
  EXPECT_EQ(w->NonNumberMessage(),
            "Some cells of numeric columns are not numbers and are treated as missing values: \"a\" 1 cell.");
  EXPECT_EQ(Open("a\n1\n2\n")->NonNumberMessage(), "");
}

TEST(Classify, ExponentFormsAreContinuousWithTheirValues) {
  auto w = Open(Column({"1e12", "2.5E-3", "-4e+2", "7", "", "1E3", "-2.5e-1"}));
  const Integer c = w->ContinuousID("x");
  ASSERT_EQ(c, 1);
  EXPECT_TRUE(w->IsContinuous("x"));
  EXPECT_EQ(w->NonNumberCells[1], 0);
  const double expected[] = {1e12, 2.5e-3, -400, 7, 0, 1000, -0.25};
  for (Integer i = 1; i <= 7; ++i) {
    EXPECT_EQ(w->Present(c, i) != 0, i != 5) << i;
    if (i != 5) {
      EXPECT_EQ(w->Continuous(c, i), expected[i - 1]) << i;
    }
  }
  // Few values: a possible grouping variable whose levels are the texts.
  auto g = Open(Column({"1e3", "2E3", "1e3", "2E3", "1e3", "2E3", "1e3", "2E3", "1e3", "2E3", "1e3"}));
  const Integer v = g->CategoricalID("x");
  ASSERT_GT(v, 0);
  EXPECT_TRUE(g->PossiblyContinuous[static_cast<std::size_t>(v)]);
  EXPECT_EQ(Levels(*g, v), (std::vector<String>{"1e3", "2E3"}));
  EXPECT_EQ(g->Continuous(g->ContinuousID("x"), 2), 2000.0);
}

// Classifies text on one thread into one, and checks that two, three and
// eight threads give the same arrays, levels and codes.
void ExpectTheSameOnAnyNumberOfThreads(const String& text, std::unique_ptr<DataWindow>& one) {
  Workers::SetThreadCount(1);
  one = Open(text);
  for (int threads : {2, 3, 8}) {
    Workers::SetThreadCount(threads);
    auto many = Open(text);
    ExpectTheSameArrays(*many, *one, std::to_string(threads) + " threads");
  }
  Workers::SetThreadCount(0);
}

// The table's cells as comma-separated text (the tables here hold no comma
// or quote), as its file would hold them.
String TableText(const DataWindow& w) {
  const CellTable& t = w.DataBox();
  String text;
  for (Integer c = 0; c < t.ColumnCount(); ++c) text += (c ? "," : "") + t.Heading(c);
  text += "\n";
  for (Integer r = 0; r < t.RowCount(); ++r) {
    for (Integer c = 0; c < t.ColumnCount(); ++c) text += (c ? "," : "") + t.Cell(r, c);
    text += "\n";
  }
  return text;
}

// A typed cell leaves every array, level, code and the slice as reading the
// edited table afresh gives them: enough rows to be counted in parts, coded
// and plain columns, a column that groups and one that does not.
TEST(EditCell, LeavesEveryArrayAsReadingTheEditedTableAfresh) {
  String text = "id,few,tag,note\n";
  for (int i = 0; i < 20000; ++i)
    text += std::to_string(i) + "," + std::to_string(i % 7) + ".5,t" + std::to_string(i % 11) + "," + (i % 3 ? "" : "late") + "\n";
  struct Edit {
    const char* what;
    bool sorted, sliced;
    Integer row, column;
    String text;
  };
  const std::vector<Edit> edits = {
      {"a number to another of its column", false, false, 5, 1, "3.5"},
      {"a number to a new one", false, false, 5, 1, "9.25"},
      {"a number far down to a new one", false, false, 19000, 1, "8.75"},
      {"a number to a text", false, false, 7, 1, "heavy"},
      {"a number to empty", false, false, 8, 1, ""},
      {"the first number to a text", false, false, 0, 1, "none"},
      {"a number in a column of distinct numbers", false, false, 3, 0, "123456"},
      {"a text to a new text", false, false, 2, 2, "t99"},
      {"a text to a number", false, false, 9, 2, "12"},
      {"a text to empty", false, false, 0, 3, ""},
      {"a number in a sorted table", true, false, 2, 1, "0.5"},
      {"a text in a sorted table", true, false, 40, 2, "t4"},
      {"a number beside a slice", false, true, 6, 1, "1.5"},
      {"a text of the slice's column", false, true, 1, 2, "t5"},
      {"a slice's text to one it keeps", false, true, 4, 2, "t2"},
  };
  for (const Edit& e : edits) {
    TickSlice slice("tag", {"t1", "t2", "t3"});
    auto w = Open(text);
    if (e.sliced) {
      w->AddSlice(&slice);
      w->UpdateSliced();
    }
    if (e.sorted) w->SortByColumn(1, false);
    ASSERT_TRUE(w->EditCell(e.row, e.column, e.text)) << e.what;
    auto afresh = Open(TableText(*w));
    if (e.sliced) {
      afresh->AddSlice(&slice);
      afresh->UpdateSliced();
    }
    ExpectTheSameArrays(*w, *afresh, e.what);
    EXPECT_EQ(w->Sliced, afresh->Sliced) << e.what;
    EXPECT_EQ(w->NonIndexVariables, afresh->NonIndexVariables) << e.what;
    EXPECT_EQ(w->BinaryVariables, afresh->BinaryVariables) << e.what;
  }
}

// Classified on one thread or many, a data set has the same arrays.
TEST(Classify, TheSameOnAnyNumberOfThreads) {
  // Enough distinct texts for the id and tagged columns to be kept as plain
  // text, so parsed in parts of rows.
  String text = "id,few,text,junk,exp,blank,tagged\n";
  for (int i = 0; i < 70000; ++i) {
    text += std::to_string(i) + "," + std::to_string(i % 7) + ".5,t" + std::to_string(i % 11) + "," +
            (i % 13 != 1 ? std::to_string(i % 5) : String("n/a")) + "," + std::to_string(i % 4) + "e" + std::to_string(i % 3) +
            "," + (i % 2 ? "" : "-") + "," + (i % 97 == 5 ? String("x") : std::to_string(3 * i)) + "\n";
  }
  std::unique_ptr<DataWindow> one;
  ASSERT_NO_FATAL_FAILURE(ExpectTheSameOnAnyNumberOfThreads(text, one));
  // The few-valued columns group, the id does not.
  EXPECT_GT(one->CategoricalID("few"), 0);
  EXPECT_GT(one->CategoricalID("exp"), 0);
  EXPECT_EQ(one->CategoricalID("id"), 0);
  EXPECT_EQ(one->NonNumberCells[static_cast<std::size_t>(one->ContinuousID("junk"))], 5385);
  const Integer tagged = one->ContinuousID("tagged");
  EXPECT_EQ(one->NonNumberCells[static_cast<std::size_t>(tagged)], 722);
  for (Integer i = 1; i <= one->Observations; ++i) ASSERT_EQ(one->Present(tagged, i) != 0, (i - 1) % 97 != 5) << i;
}

// A numeric column of many distinct numbers that may still group is kept
// as plain text and its texts numbered in parts of rows: the levels and
// codes are those of one pass, with texts repeated across the parts, a
// number written two ways ("7.50", "7.5"), texts that are not numbers and
// empty cells. A cell with an exponent has no key, and its column is
// numbered in one pass; a column of as many numbers written two ways each
// has too many texts to group by.
TEST(Classify, ManyNumbersNumberedInPartsAsInOnePass) {
  const int rows = 90000;  // a fifth of it is 18,000, the most levels
  String text = "g,exp,twoways\n";
  for (int i = 0; i < rows; ++i) {
    // 17,000 numbers, the first 16,384 rows all new: the table keeps the
    // texts plain. Counts of 5 and 6, so that most levels are ordered by
    // where they first appear.
    const int m = (i * 7) % 17000;
    String g = std::to_string(m / 100) + "." + std::to_string(m % 100 / 10) + std::to_string(m % 10);
    const String two = i / 17000 % 2 ? g : g + "0";
    if (m < 400 && i % 3 == 1) g += "0";
    if (i % 101 == 7) g = "n/a";
    if (i % 89 == 3) g = "*";
    text += g + "," + (i == 50000 ? String("1e3") : g) + "," + two + "\n";
  }
  std::unique_ptr<DataWindow> one;
  ASSERT_NO_FATAL_FAILURE(ExpectTheSameOnAnyNumberOfThreads(text, one));
  for (const char* name : {"g", "exp"}) {
    const Integer v = one->CategoricalID(name);
    ASSERT_GT(v, 0) << name;
    EXPECT_GT(one->Groups[static_cast<std::size_t>(v)], 17000) << name;
  }
  EXPECT_EQ(one->CategoricalID("twoways"), 0);
}

// A column of many numbers all written with three decimals, kept as plain
// text, whose texts are told apart by their whole numbers at that many
// places (most of them no exact binary fraction): each distinct text is a
// level of its own, ordered by decreasing count and then by where it first
// appears, and every row's code names its own text.
TEST(Classify, ManyNumbersOfOneShapeEachTheirOwnLevel) {
  const int rows = 100000, distinct = 18000;  // the first 16,384 rows all new: kept plain
  String text = "r\n";
  std::vector<String> cells;
  for (int i = 0; i < rows; ++i) {
    const int v = (i * 7) % distinct;
    String cell = std::to_string(v / 1000) + "." + std::to_string(v / 100 % 10) + std::to_string(v / 10 % 10) +
                  std::to_string(v % 10);
    if (i % 997 == 5) cell = "n/a";
    text += cell + "\n";
    cells.push_back(cell);
  }
  // The levels expected: the distinct number texts by decreasing count,
  // equal counts in order of first appearance.
  std::map<String, int> count, first;
  for (int i = 0; i < rows; ++i) {
    if (cells[static_cast<std::size_t>(i)] == "n/a") continue;
    if (count[cells[static_cast<std::size_t>(i)]]++ == 0) first[cells[static_cast<std::size_t>(i)]] = i;
  }
  std::vector<String> expected;
  for (const auto& [cell, n] : count) expected.push_back(cell);
  std::sort(expected.begin(), expected.end(), [&](const String& a, const String& b) {
    return count[a] != count[b] ? count[a] > count[b] : first[a] < first[b];
  });
  for (int threads : {1, 3}) {
    Workers::SetThreadCount(threads);
    auto w = Open(text);
    const Integer v = w->CategoricalID("r");
    ASSERT_GT(v, 0) << threads;
    ASSERT_EQ(w->DataBox().ColumnCodeCount(0), -1);
    const std::vector<String> levels = Levels(*w, v);
    EXPECT_EQ(levels, expected) << threads;
    std::map<String, Integer> code;
    for (std::size_t k = 0; k < levels.size(); ++k) code[levels[k]] = static_cast<Integer>(k) + 1;
    for (Integer i = 1; i <= rows; ++i) {
      const String& cell = cells[static_cast<std::size_t>(i - 1)];
      ASSERT_EQ(w->Code(v, i), cell == "n/a" ? 0 : code[cell]) << threads << " row " << i;
    }
  }
  Workers::SetThreadCount(0);
}

TEST(Classify, AgainUndoesTypesAndSeesTableChanges) {
  auto w = Open(Column({"1", "2", "1", "2", "1", "2", "1", "2", "1", "2"}));
  ASSERT_EQ(w->CategoricalID("x"), 1);
  // Edit > Types ticks the possible grouping variable.
  w->TreatAsCategorical[1] = true;
  w->TreatAsContinuous[1] = false;
  w->UpdateVariableTally();
  EXPECT_TRUE(w->IsCategorical("x"));
  w->ClassifyVariables();
  EXPECT_FALSE(w->IsCategorical("x"));
  EXPECT_TRUE(w->IsContinuous("x"));
  // A dialog writes into the table, then classifies.
  w->DataBox().SetCell(0, 0, "3");
  w->DataBox().SetCell(1, 0, "4");
  w->ClassifyVariables();
  EXPECT_EQ(w->Continuous(1, 1), 3.0);
  EXPECT_EQ(w->CategoricalID("x"), 0);  // four values of ten: no longer a grouping candidate
  // A new table of the same shape is never taken for the old one.
  DataFiles::ReadResult r = DataFiles::ReadDataText(Column({"7", "2", "1", "2", "1", "2", "1", "2", "1", "2"}));
  w->DataBox() = std::move(r.Table);
  w->ClassifyVariables();
  EXPECT_EQ(w->Continuous(1, 1), 7.0);
}

// Every holder of the names is given one block while the names stand; a
// rename (also one of letter case alone) gives a block with the new name,
// and a holder of the old block keeps the names it was given.
TEST(Classify, TheNamesAreOneBlockWhileTheyStand) {
  auto w = Open("Height (cm),n,g\n1.5,1,p\n2.5,2,q\n");
  const auto first = w->VariableNames();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, (std::vector<String>{"Height (cm)", "n", "g"}));
  EXPECT_EQ(w->VariableNames(), first);
  w->DataBox().SetCell(0, 1, "4");  // an edit that leaves the names
  w->ClassifyVariables();
  EXPECT_EQ(w->VariableNames(), first);
  for (const String& renamed : {String("N"), String("number of plants")}) {
    w->DataBox().SetHeading(1, renamed);
    w->ClassifyVariables();
    const auto now = w->VariableNames();
    EXPECT_EQ(*now, (std::vector<String>{"Height (cm)", renamed, "g"})) << renamed;
    EXPECT_EQ(*first, (std::vector<String>{"Height (cm)", "n", "g"})) << renamed;
  }
}

TEST(Classify, ListsInColumnOrder) {
  auto w = Open("t,n,g,s\nx,1.5,1,p\ny,2.5,1,q\nx,3.5,2,p\nz,4.5,1,q\nx,5.5,1,p\nx,6.5,2,p\nx,7.5,1,p\nx,8.5,1,p\nx,9.5,1,p\nx,10.5,2,p\n");
  EXPECT_EQ(w->Variable, (std::vector<String>{"", "t", "n", "g", "s"}));
  EXPECT_EQ(w->ContinuousVariable, (std::vector<String>{"", "n", "g"}));
  // The numeric grouping candidate g stands between the text columns, in column order.
  EXPECT_EQ(w->CategoricalVariable, (std::vector<String>{"", "t", "g", "s"}));
  EXPECT_EQ(w->NonIndexVariables, 2);  // g is not offered until Edit > Types ticks it
  EXPECT_EQ(w->BinaryVariables, 1);    // s
  EXPECT_EQ(w->ContinuousMenuItems(), (std::vector<String>{"n", "g"}));
  EXPECT_EQ(w->NonIndexMenuItems(), (std::vector<String>{"t", "s"}));
  EXPECT_EQ(w->BinaryMenuItems(), (std::vector<String>{"s"}));
  EXPECT_EQ(w->ColourMenuItems(), (std::vector<String>{"None", "t", "n", "g", "s"}));
}

struct IndexCase {
  Integer observations;
  Integer levels;
  bool index;
};

class IndexRule : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexRule, MoreLevelsThanNineTenthsOfMoreThanTenObservations) {
  const IndexCase& c = GetParam();
  String text = "label\n";
  for (Integer i = 0; i < c.observations; ++i) text += "L" + std::to_string(i % c.levels) + "\n";
  auto w = Open(text);
  EXPECT_EQ(w->IndexVariable(1), c.index) << c.observations << " observations, " << c.levels << " levels";
  EXPECT_EQ(w->NonIndexVariables, c.index ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, IndexRule,
                         ::testing::Values(IndexCase{10, 10, false},  // not more than 10 observations
                                           IndexCase{11, 10, true},   // 10 > 9.9
                                           IndexCase{11, 9, false}, IndexCase{20, 19, true},
                                           IndexCase{20, 18, false}));  // 18 = 0.9 * 20, not more

TEST(Classify, IndexStatusDoesNotMoveWithTheSlice) {
  String text = "label,side\n";
  for (int i = 0; i < 20; ++i) text += "L" + std::to_string(i) + "," + (i < 2 ? "a" : "b") + "\n";
  auto w = Open(text);
  ASSERT_TRUE(w->IndexVariable(1));
  TickSlice slice("side", {"a"});
  w->AddSlice(&slice);
  w->UpdateSliced();
  EXPECT_EQ(w->Groups[1], 2);
  EXPECT_TRUE(w->IndexVariable(1));
  EXPECT_EQ(w->NonIndexMenuItems(), (std::vector<String>{"side"}));
}

// ---- Levels ----------------------------------------------------------------------------

TEST(Levels, DecreasingCountWithTiesInTheSortsOrder) {
  // First seen w, x, y, z with counts 1, 2, 1, 2: the quick sort of the
  // negated counts gives z, x, w, y.
  auto w = Open(Column({"w", "x", "y", "z", "x", "z"}));
  EXPECT_EQ(Levels(*w, 1), (std::vector<String>{"z", "x", "w", "y"}));
  EXPECT_EQ(w->Groups[1], 4);
  const std::vector<LevelCode> codes = {3, 2, 4, 1, 2, 1};
  for (Integer i = 1; i <= 6; ++i) EXPECT_EQ(w->Code(1, i), codes[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(w->GroupID(1, "X"), 2);
  EXPECT_EQ(w->GroupID(1, "v"), 0);
}

TEST(Levels, NoBeforeYes) {
  auto w = Open(Column({"Yes", "Yes", "No", "Yes"}));
  EXPECT_EQ(Levels(*w, 1), (std::vector<String>{"No", "Yes"}));
  EXPECT_EQ(w->Code(1, 1), 2);
  EXPECT_EQ(w->Code(1, 3), 1);
  // Only a variable whose two levels are Yes and No.
  EXPECT_EQ(Levels(*Open(Column({"Yes", "Yes", "Maybe", "No"})), 1), (std::vector<String>{"Yes", "Maybe", "No"}));
  EXPECT_EQ(Levels(*Open(Column({"a", "b", "b"})), 1), (std::vector<String>{"b", "a"}));
}

// A table of many rows: "y" the most common level though "x" fills all the
// first rows, and a numeric grouping column alike with a cell that is no
// number. The counts over every row order the levels, with no slice, with
// one that ticks every level, and with one that leaves rows out.
TEST(Levels, CountedOverEveryRowOfALargeTable) {
  String text = "g,n\n";
  const Integer rows = 60000;
  for (Integer r = 0; r < rows; ++r) {
    const int level = r < 20000 ? 0 : r < 45000 ? 1 : 2;
    text += String(level == 0 ? "x" : level == 1 ? "y" : "z") + "," +
            (r == 30000 ? String("?") : level == 0 ? String("5") : level == 1 ? String("7") : String("9")) + "\n";
  }
  auto w = Open(text);
  const Integer g = w->CategoricalID("g"), n = w->CategoricalID("n");
  ASSERT_GT(g, 0);
  ASSERT_GT(n, 0);
  auto expectOrder = [&](const std::vector<String>& levels, const std::vector<String>& numbers) {
    EXPECT_EQ(Levels(*w, g), levels);
    EXPECT_EQ(Levels(*w, n), numbers);
  };
  expectOrder({"y", "x", "z"}, {"7", "5", "9"});
  EXPECT_EQ(w->Code(g, 1), 2);
  EXPECT_EQ(w->Code(g, 30001), 1);
  EXPECT_EQ(w->Code(n, 30001), 0);
  EXPECT_EQ(w->Code(n, rows), 3);
  TickSlice every("g", {"x", "y", "z"});
  w->AddSlice(&every);
  w->UpdateSliced();
  expectOrder({"y", "x", "z"}, {"7", "5", "9"});
  TickSlice some("g", {"x", "z"});
  w->AddSlice(&some);
  w->UpdateSliced();
  expectOrder({"x", "z"}, {"5", "9"});
  w->RemoveSlice(some.ChildID);
  w->RemoveSlice(every.ChildID);
  w->UpdateSliced();
  expectOrder({"y", "x", "z"}, {"7", "5", "9"});
}

TEST(Levels, MissingCellsHaveCodeZero) {
  auto w = Open(Column({"a", "", "a"}));
  EXPECT_EQ(w->Code(1, 2), 0);
  EXPECT_EQ(w->Groups[1], 1);
  EXPECT_EQ(w->Categorical(1, 2), "");
}

// ---- Slices ------------------------------------------------------------------------------

// A large data set has its levels counted and its codes written in parts of
// its observations: inside a slice, the levels come in the order, and the
// codes are those, of one pass. Levels of equal count go by where they
// first appear, and many appear first in a later part; a level met only
// outside the slice is none.
TEST(Slices, LevelsInPartsAsInOnePass) {
  String text = "side,g,few\n";
  for (int i = 0; i < 70000; ++i) {
    const int late = i < 30000 ? i % 50 : 50 + (i * 7) % 300;
    text += String(i % 3 ? "a" : "b") + "," + (i % 17 == 4 ? String() : "t" + std::to_string(late)) + "," +
            (i == 69000 ? String("only b") : "f" + std::to_string(i % 5)) + "\n";
  }
  std::vector<std::unique_ptr<DataWindow>> sliced;
  TickSlice side("side", {"a"});
  for (int threads : {1, 3, 8}) {
    Workers::SetThreadCount(threads);
    sliced.push_back(Open(text));
    sliced.back()->AddSlice(&side);
    sliced.back()->UpdateSliced();
  }
  Workers::SetThreadCount(0);
  const DataWindow& one = *sliced[0];
  const Integer g = one.CategoricalID("g"), few = one.CategoricalID("few");
  ASSERT_GT(g, 0);
  ASSERT_GT(few, 0);
  // 50 early texts and 300 late ones, of which a third come on side b alone.
  EXPECT_EQ(one.Groups[static_cast<std::size_t>(g)], 250);
  EXPECT_EQ(one.Groups[static_cast<std::size_t>(few)], 5);  // "only b" is outside
  for (std::size_t k = 1; k < sliced.size(); ++k) {
    const DataWindow& many = *sliced[k];
    EXPECT_EQ(many.Groups, one.Groups) << k;
    for (const Integer v : {g, few}) {
      EXPECT_EQ(Levels(many, v), Levels(one, v)) << k;
      for (Integer i = 1; i <= one.Observations; ++i) ASSERT_EQ(many.Code(v, i), one.Code(v, i)) << k << " " << v << " " << i;
    }
  }
}

// The slice and the colour levels worked out in parts on threads: each
// observation's as one pass over them gives it, under a colouring by a
// grouping variable and by a number, on one thread and on five alike.
constexpr auto* At = &Platform::Index;

TEST(Slices, SliceAndColourLevelsInPartsAsInOnePass) {
  constexpr int kRows = 70001;
  String text = "side,x\n";
  std::vector<String> side(1);
  std::vector<Double> x(1);
  for (int i = 1; i <= kRows; ++i) {
    side.push_back(i % 5 == 0 ? String() : "s" + std::to_string(i % 4));
    x.push_back(i % 11 == 0 ? std::nan("") : (i * 37) % 1001 - 500.0);
    text += side.back() + "," + (std::isnan(x.back()) ? String() : Platform::NumberText(x.back())) + "\n";
  }
  TickSlice kept("side", {"s1", "s2"});
  for (int threads : {1, 5}) {
    Workers::SetThreadCount(threads);
    auto w = Open(text);
    w->AddSlice(&kept);
    w->UpdateSliced();
    w->SetColourVariable(1);
    const Integer v = w->CategoricalID("side");
    ASSERT_GT(v, 0);
    std::vector<String> levels(1);
    w->Names(v, levels);
    for (Integer i = 1; i <= kRows; ++i) {
      const bool inside = side[At(i)] == "s1" || side[At(i)] == "s2";
      ASSERT_EQ(w->Sliced[At(i)], inside) << threads << " threads, " << i;
      const auto level = static_cast<std::size_t>(w->ObservationLevel(i));
      ASSERT_EQ(level == 0 ? String() : levels.at(level), inside ? side[At(i)] : String()) << threads << ", " << i;
    }
    // The shade runs over the range of every observation, whatever the slice.
    Double lo = 1e9, hi = -1e9;
    for (Integer i = 1; i <= kRows; ++i)
      if (!std::isnan(x[At(i)])) lo = std::min(lo, x[At(i)]), hi = std::max(hi, x[At(i)]);
    ASSERT_LT(lo, hi);
    w->SetColourVariable(2);
    for (Integer i = 1; i <= kRows; ++i)
      ASSERT_EQ(w->ObservationLevel(i), std::isnan(x[At(i)]) ? -1 : (x[At(i)] - lo) / (hi - lo)) << threads << ", " << i;
    w->ColoursOff();
    for (Integer i = 0; i <= kRows; ++i) ASSERT_EQ(w->ObservationLevel(i), 0) << threads << ", " << i;
  }
  Workers::SetThreadCount(0);
}

// A column of more distinct numbers than the table keeps coded, numbered in
// parts on threads and ordered by count: its levels by decreasing count,
// equal counts in the order the rows first give them, each code naming its
// row's text, on one thread and on eight alike.
TEST(Slices, ManyNumberLevelsByCountThenFirstRow) {
  constexpr int kRows = 340000, kValues = 68000;
  std::vector<String> cells;
  String text = "x\n";
  for (int i = 0; i < kRows; ++i) {
    // Every value four times in a scrambled order, then values 0 to 16,999
    // four times more.
    const int v = i < 4 * kValues ? static_cast<int>((static_cast<long long>(i) * 7919) % kValues) : i % 17000;
    cells.push_back(std::to_string(v) + ".5");
    text += cells.back() + "\n";
  }
  std::vector<String> firstSeen;
  std::map<String, int> count;
  for (const String& c : cells)
    if (count[c]++ == 0) firstSeen.push_back(c);
  std::vector<String> want = firstSeen;
  std::stable_sort(want.begin(), want.end(), [&](const String& a, const String& b) { return count[a] > count[b]; });
  for (int threads : {1, 8}) {
    Workers::SetThreadCount(threads);
    auto w = Open(text);
    Workers::SetThreadCount(0);
    const Integer x = w->CategoricalID("x");
    ASSERT_GT(x, 0) << threads;
    ASSERT_EQ(w->Groups[static_cast<std::size_t>(x)], kValues) << threads;
    const std::vector<String> levels = Levels(*w, x);
    EXPECT_EQ(levels, want) << threads;
    for (Integer i = 1; i <= kRows; i += 997)
      ASSERT_EQ(levels[static_cast<std::size_t>(w->Code(x, i) - 1)], cells[static_cast<std::size_t>(i - 1)]) << i;
  }
}

// A column of many distinct numbers among which some texts write one
// number in two ways, or a number no plain writer gives: each text is a
// level of its own, however its column is numbered, and every code names
// its row's text exactly, on one thread and on four.
TEST(Slices, NumberLevelsKeepEveryWayOfWritingANumber) {
  struct Case {
    const char* what;
    int decimals;                  // of the many numbers around the texts below
    std::vector<const char*> odd;  // texts each put in every 1000th row
  };
  const std::vector<Case> cases = {
      {"decimals ending in zeros", 2, {"12.30", "0.50", "100.00"}},
      {"such decimals and fewer", 2, {"12.30", "12.3", "0.50"}},
      {"decimals of every length", 3, {"2.5", "2.25", "2.125", "2"}},
      {"one number, two decimals", 1, {"1.5", "1.50"}},
      {"zero and minus zero", 1, {"0.0", "-0.0", "0", "-0"}},
      {"leading zeros", 0, {"007", "7", "0", "00"}},
      {"signs", 3, {"+2", "2", "-2.125", "+2.125"}},
      {"a point without decimals", 0, {"5.", "5", ".5", "0.5"}},
  };
  constexpr int kRows = 110000, kValues = 21000;
  for (const Case& c : cases) {
    std::vector<String> cells;
    String text = "x\n";
    for (int i = 0; i < kRows; ++i) {
      const int v = static_cast<int>((static_cast<long long>(i) * 7919) % kValues);
      String cell = std::to_string(v);
      if (c.decimals > 0) {
        cell = std::to_string(v / 100) + "." + std::to_string(v % 100 + 100).substr(1);
        if (c.decimals == 3) cell += "5";
        if (c.decimals == 1) cell = std::to_string(v) + ".5";
      }
      if (i % 1000 == 999) cell = c.odd[static_cast<std::size_t>(i / 1000) % c.odd.size()];
      cells.push_back(cell);
      text += cell + "\n";
    }
    for (int threads : {1, 4}) {
      Workers::SetThreadCount(threads);
      auto w = Open(text);
      Workers::SetThreadCount(0);
      const Integer x = w->CategoricalID("x");
      ASSERT_GT(x, 0) << c.what;
      const std::vector<String> levels = Levels(*w, x);
      for (const char* odd : c.odd)
        EXPECT_EQ(std::count(levels.begin(), levels.end(), String(odd)), 1) << c.what << ": " << odd << ", " << threads;
      for (Integer i = 1; i <= kRows; ++i) {
        const Integer code = w->Code(x, i);
        ASSERT_GT(code, 0) << c.what << " " << i;
        ASSERT_EQ(levels[static_cast<std::size_t>(code - 1)], cells[static_cast<std::size_t>(i - 1)])
            << c.what << ", row " << i << ", " << threads << " threads";
      }
    }
  }
}

TEST(Slices, IntersectionRebuildsLevelsAndNotifies) {
  auto w = Open("sex,town,v\nF,York,1\nM,York,2\nF,Hull,3\nF,York,4\n,York,5\n");
  CountingChild child;
  w->RegisterChild(&child);
  TickSlice bySex("sex", {"f"});  // ticks ignore letter case
  w->AddSlice(&bySex);
  w->UpdateSliced();
  EXPECT_EQ(w->Sliced, (std::vector<bool>{true, true, false, true, true, false}));  // an empty cell is outside
  EXPECT_EQ(child.updates, 1);
  TickSlice byTown("town", {"York"});
  w->AddSlice(&byTown);
  w->UpdateSliced();
  EXPECT_EQ(w->Sliced, (std::vector<bool>{true, true, false, false, true, false}));
  // Levels and codes over the slice only.
  const Integer town = w->CategoricalID("town");
  EXPECT_EQ(w->Groups[static_cast<std::size_t>(town)], 1);
  EXPECT_EQ(w->Code(town, 3), 0);
  EXPECT_EQ(w->Code(town, 4), 1);
  // Closing the sex slice leaves the town slice.
  w->RemoveSlice(bySex.ChildID);
  EXPECT_EQ(w->Sliced, (std::vector<bool>{true, true, true, false, true, true}));
  w->SlicesOff();
  EXPECT_EQ(w->Sliced, std::vector<bool>(6, true));
  EXPECT_EQ(w->Groups[static_cast<std::size_t>(town)], 2);
  EXPECT_EQ(child.updates, 4);
}

TEST(Slices, SliceByAnUnknownVariableEmptiesTheSlice) {
  auto w = Open("a\nx\ny\n");
  TickSlice slice("nothing", {"x"});
  w->AddSlice(&slice);
  w->UpdateSliced();
  EXPECT_EQ(w->Sliced, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(w->Groups[1], 0);
}

// A slice that keeps nothing (a slice window before its first tick): every
// level list empty and every code 0; a tick then counts afresh.
TEST(Slices, NothingKeptEmptiesEveryLevelList) {
  auto w = Open("g,h,v\nb,p,1\na,q,2\nb,q,3\n,p,4\n");
  const Integer g = w->CategoricalID("g"), h = w->CategoricalID("h");
  TickSlice slice("g", {});
  w->AddSlice(&slice);
  w->UpdateSliced();
  EXPECT_EQ(w->Sliced, (std::vector<bool>{true, false, false, false, false}));
  for (Integer v = 1; v < static_cast<Integer>(w->CategoricalVariable.size()); ++v) {
    EXPECT_EQ(w->Groups[static_cast<std::size_t>(v)], 0) << v;
    EXPECT_EQ(Levels(*w, v), std::vector<String>()) << v;
    for (Integer i = 1; i <= 4; ++i) EXPECT_EQ(w->Code(v, i), 0) << v << " " << i;
  }
  TickSlice some("h", {"q"});
  w->AddSlice(&some);
  w->RemoveSlice(slice.ChildID);
  EXPECT_EQ(Levels(*w, g), (std::vector<String>{"a", "b"}));
  EXPECT_EQ(w->Code(g, 2), 1);
  EXPECT_EQ(w->Code(g, 3), 2);
  EXPECT_EQ(w->Code(h, 3), 1);
  EXPECT_EQ(w->Code(h, 1), 0);
  w->SlicesOff();
}

// Whole: as SlicesOff leaves it, with colouring off, until the table, the
// slice, the colouring or the levels change.
TEST(Slices, WholeUntilSomethingChanges) {
  auto w = Open("g,v\nb,1\na,2\nb,3\n");
  EXPECT_TRUE(w->IsWhole());
  TickSlice slice("g", {"a"});
  w->AddSlice(&slice);
  EXPECT_FALSE(w->IsWhole());
  w->UpdateSliced();
  EXPECT_FALSE(w->IsWhole());
  w->SlicesOff();
  EXPECT_TRUE(w->IsWhole());
  w->SetColourVariable(1);
  EXPECT_FALSE(w->IsWhole());
  w->ColoursOff();
  EXPECT_TRUE(w->IsWhole());
  // A window that reorders the levels tells the others.
  w->UpdateChildren();
  EXPECT_FALSE(w->IsWhole());
  w->SlicesOff();
  ASSERT_TRUE(w->IsWhole());
  ASSERT_TRUE(w->EditCell(0, 0, "a"));
  // Whole or not, the levels are those of the table as it now is.
  EXPECT_EQ(Levels(*w, w->CategoricalID("g")), (std::vector<String>{"a", "b"}));
  w->SetTable(CellTable());
  EXPECT_FALSE(w->IsWhole());
}

// Every level list, every code and every colour level, as read now.
struct LevelsRead {
  std::vector<std::vector<String>> levels;
  std::vector<std::vector<Integer>> codes;
  std::vector<Double> colours;
  bool operator==(const LevelsRead&) const = default;
  friend void PrintTo(const LevelsRead& r, std::ostream* os) {
    for (std::size_t v = 0; v < r.levels.size(); ++v) {
      *os << "levels";
      for (const String& l : r.levels[v]) *os << " " << l;
      *os << ", codes";
      for (const Integer c : r.codes[v]) *os << " " << c;
      *os << "; ";
    }
    *os << "colours";
    for (const Double c : r.colours) *os << " " << c;
  }
};

LevelsRead ReadLevels(const DataWindow& w) {
  LevelsRead r;
  for (Integer v = 1; v < static_cast<Integer>(w.CategoricalVariable.size()); ++v) {
    r.levels.push_back(Levels(w, v));
    r.codes.emplace_back();
    for (Integer i = 1; i <= w.Observations; ++i) r.codes.back().push_back(w.CodeOf(v, i));
  }
  for (Integer i = 1; i <= w.Observations; ++i) r.colours.push_back(w.ObservationLevel(i));
  return r;
}

// The levels of g and h order by count inside the slice: those of h are q,
// p over every observation and p, q where g is a or b.
const char* const kSliced = "g,h,v\nb,p,1\na,q,2\nb,p,3\na,q,4\nb,p,5\nc,q,6\na,q,7\n";

// Swaps the first two levels of categorical variable v, codes and all, as
// Edit > Order does.
void SwapFirstLevels(DataWindow& w, Integer v) {
  auto& names = w.Group[static_cast<std::size_t>(v)].Name;
  std::swap(names[1], names[2]);
  for (Integer i = 1; i <= w.Observations; ++i)
    if (const Integer code = w.CodeOf(v, i); code == 1 || code == 2) w.Code.Set(v, i, 3 - static_cast<std::int32_t>(code));
  w.UpdateChildren();
}

// A window that shows a data set, as far as the data set asks of one.
class StandInView : public DataWindowView {
 public:
  void DataChanged() override {}
  void TitleChanged(const String&) override {}
  Integer ScreenWidth() const override { return 1600; }
  void SetWindowWidth(Integer) override {}
  void HideMe() override {}
  void ShowMe() override {}
  void SetRowSelected(Integer, bool) override {}
  void ScrollTableTo(Integer) override {}
};

// A shown data set works a slice change out a part at each turn of the event
// loop, parts of 20,544 observations here split between threads: what lands,
// the slice, the level lists in their order, every code and colour level,
// is what the same change made at once gives. Levels tie in count and first
// appear in later parts; a level Yes goes before No; a slice by a variable
// there is not keeps nothing.
TEST(Slices, WorkedOutAPartAtEachTurnAsAtOnce) {
  constexpr int kRows = 50000;
  String text = "side,g,answer,x\n";
  for (int i = 1; i <= kRows; ++i)
    text += (i % 9 == 0 ? String() : "s" + std::to_string(i % 4)) + "," + "t" + std::to_string(i < 30000 ? i % 7 : i % 40) +
            "," + (i % 5 < 2 ? "No" : i % 5 == 2 ? "Yes" : "") + "," + std::to_string(i % 13) + "\n";
  TickSlice oneSide("side", {"s1"}), twoSides("side", {"s1", "s3"}), early("g", {"t1", "t2", "t30"}),
      none("side", {}), unknown("nosuch", {"s1"});
  const std::vector<std::vector<TickSlice*>> cases = {
      {&oneSide}, {&twoSides}, {&twoSides, &early}, {&none}, {&unknown}};
  StandInView view;
  DataWindow::SteppedSliceFrom = 100;
  DataWindow::SliceStepCells = 4 * 20544;
  Workers::SetThreadCount(3);
  for (std::size_t c = 0; c < cases.size(); ++c) {
    auto atOnce = Open(text), stepped = Open(text);
    stepped->View = &view;
    for (DataWindow* w : {atOnce.get(), stepped.get()}) {
      w->SetColourVariable(w->VariableID("g"));
      for (TickSlice* slice : cases[c]) w->AddSlice(slice);
      w->UpdateSliced();
    }
    EXPECT_FALSE(atOnce->SlicePending());
    EXPECT_TRUE(stepped->SlicePending()) << c;
    for (int turn = 0; turn < 1000 && stepped->SlicePending(); ++turn) Platform::AppShell::ProcessPendingEvents();
    ASSERT_FALSE(stepped->SlicePending()) << c;
    EXPECT_EQ(stepped->Sliced, atOnce->Sliced) << c;
    EXPECT_EQ(stepped->Groups, atOnce->Groups) << c;
    EXPECT_EQ(stepped->BinaryVariables, atOnce->BinaryVariables) << c;
    for (Integer v = 1; v < static_cast<Integer>(atOnce->CategoricalVariable.size()); ++v) {
      EXPECT_EQ(Levels(*stepped, v), Levels(*atOnce, v)) << c << " " << v;
      for (Integer i = 0; i <= kRows; ++i) ASSERT_EQ(stepped->Code(v, i), atOnce->Code(v, i)) << c << " " << v << " " << i;
    }
    for (Integer i = 1; i <= kRows; ++i)
      ASSERT_EQ(stepped->ObservationLevel(i), atOnce->ObservationLevel(i)) << c << " " << i;
    stepped->View = nullptr;
  }
  Workers::SetThreadCount(0);
  DataWindow::SteppedSliceFrom = DataWindow::kSteppedSliceFrom;
  DataWindow::SliceStepCells = DataWindow::kSliceStepCells;
}

// Variables of more levels inside the slice than the quick sort orders
// have them put in order a part at each turn too: the level lists and codes
// that land are those of the change made at once, by one thread or three,
// in parts that end inside long runs of levels of equal count. id is a text
// of 30,011 values met out of their order, num a number of 17,500, mixed
// numbers and texts, big one level of most rows among 17,000 others; each
// has missing cells.
TEST(Slices, ManyLevelsPutInOrderAPartAtEachTurnAsAtOnce) {
  constexpr int kRows = 90000;
  String text = "side,id,num,mixed,big\n";
  for (int i = 1; i <= kRows; ++i) {
    const String side = i % 97 == 0 ? String() : "s" + std::to_string(i % 4);
    const String id = i % 11 == 0 ? String() : "c" + std::to_string(Integer{i} * 7919 % 30011);
    const String num = i % 13 == 0 ? String() : std::to_string(i * 31 % 17500);
    const String mixed = i % 17 == 0 ? String() : (i % 2 ? "" : "m") + std::to_string(i % 20000);
    const String big = i % 90 < 17 ? "u" + std::to_string(i) : i % 89 == 0 ? String() : "big";
    text += side + "," + id + "," + num + "," + mixed + "," + big + "\n";
  }
  TickSlice everySide("side", {"s0", "s1", "s2", "s3"}), twoSides("side", {"s1", "s3"});
  struct Case {
    const char* what;
    TickSlice* slice;
    Integer threads, stepCells;
  };
  const Case cases[] = {
      {"every side, one thread", &everySide, 1, 4 * 20544},
      {"every side, three threads, parts of 1,000 levels each", &everySide, 3, 64000},
      {"two sides, three threads", &twoSides, 3, 4 * 20544},
      {"two sides, one thread, parts of 4,000 levels", &twoSides, 1, 64000},
  };
  StandInView view;
  DataWindow::SteppedSliceFrom = 100;
  auto atOnce = Open(text), stepped = Open(text);
  ASSERT_EQ(atOnce->CategoricalVariable.size(), 6u) << "every column groups";
  stepped->View = &view;
  for (const Case& c : cases) {
    DataWindow::SliceStepCells = c.stepCells;
    Workers::SetThreadCount(c.threads);
    for (DataWindow* w : {atOnce.get(), stepped.get()}) {
      w->SlicesOff();
      w->AddSlice(c.slice);
      w->UpdateSliced();
    }
    ASSERT_TRUE(stepped->SlicePending()) << c.what;
    for (int turn = 0; turn < 100000 && stepped->SlicePending(); ++turn) Platform::AppShell::ProcessPendingEvents();
    ASSERT_FALSE(stepped->SlicePending()) << c.what;
    EXPECT_EQ(stepped->Groups, atOnce->Groups) << c.what;
    for (Integer v = 1; v < static_cast<Integer>(atOnce->CategoricalVariable.size()); ++v) {
      EXPECT_EQ(Levels(*stepped, v), Levels(*atOnce, v)) << c.what << " " << v;
      for (Integer i = 0; i <= kRows; ++i)
        ASSERT_EQ(stepped->Code(v, i), atOnce->Code(v, i)) << c.what << " " << v << " " << i;
    }
  }
  stepped->View = nullptr;
  Workers::SetThreadCount(0);
  DataWindow::SteppedSliceFrom = DataWindow::kSteppedSliceFrom;
  DataWindow::SliceStepCells = DataWindow::kSliceStepCells;
}

// When the last slice goes, the level lists, codes and colour levels are
// those that counting every observation again gives, whatever changed
// before the slice came or while it was on.
TEST(Slices, TheLastSliceGoneLeavesTheLevelsOfEveryObservation) {
  struct Case {
    const char* what;
    std::function<void(DataWindow&)> before, during;
  };
  auto none = [](DataWindow&) {};
  TickSlice other("h", {"q"});
  const Case cases[] = {
      {"nothing else", none, none},
      {"a cell edited", none, [](DataWindow& w) { ASSERT_TRUE(w.EditCell(1, 0, "b")); }},
      {"a cell edited to a new level", none, [](DataWindow& w) { ASSERT_TRUE(w.EditCell(0, 1, "r")); }},
      {"the rows sorted", none, [](DataWindow& w) { w.SortByColumn(2, false); }},
      {"levels reordered before", [](DataWindow& w) { SwapFirstLevels(w, w.CategoricalID("h")); }, none},
      {"levels reordered during", none, [](DataWindow& w) { SwapFirstLevels(w, w.CategoricalID("h")); }},
      {"coloured by a number", none, [](DataWindow& w) { w.SetColourVariable(3); }},
      {"colouring off", none, [](DataWindow& w) { w.ColoursOff(); }},
      {"a second slice came and went", none,
       [&other](DataWindow& w) {
         w.AddSlice(&other);
         w.UpdateSliced();
         w.RemoveSlice(other.ChildID);
       }},
  };
  for (const Case& c : cases) {
    auto w = Open(kSliced);
    w->SetColourVariable(2);
    c.before(*w);
    TickSlice slice("g", {"a", "b"});
    w->AddSlice(&slice);
    w->UpdateSliced();
    ASSERT_EQ(Levels(*w, w->CategoricalID("h")), (std::vector<String>{"p", "q"})) << c.what;
    c.during(*w);
    w->RemoveSlice(slice.ChildID);
    const LevelsRead got = ReadLevels(*w);
    w->GetGroups();
    w->SetColourVariable(w->ColourVariable);
    EXPECT_EQ(got, ReadLevels(*w)) << c.what;
    EXPECT_EQ(w->Sliced, std::vector<bool>(8, true)) << c.what;
  }
}

// ---- Colours ------------------------------------------------------------------------------

// The shade levels of colouring by continuous variable c as taken one value
// at a time in row order: the range of the present finite values, each
// value's place in it, -1 for the others.
struct ShadeByHand {
  Double lo = 0, hi = 0;
  bool any = false;
  std::vector<Double> levels;
};
ShadeByHand ShadeOneByOne(const DataWindow& w, Integer c) {
  ShadeByHand s;
  for (Integer i = 1; i <= w.Observations; ++i) {
    const Double x = w.Value(c, i);
    if (!w.IsPresent(c, i) || !std::isfinite(x)) continue;
    s.lo = s.any ? std::min(s.lo, x) : x;
    s.hi = s.any ? std::max(s.hi, x) : x;
    s.any = true;
  }
  s.levels.assign(1, 0);
  for (Integer i = 1; i <= w.Observations; ++i) {
    const Double x = w.Value(c, i);
    const bool counted = w.IsPresent(c, i) && std::isfinite(x);
    s.levels.push_back(!counted ? -1 : s.hi > s.lo ? (x - s.lo) / (s.hi - s.lo) : 0);
  }
  return s;
}

// Over rows enough for several parts, on one thread and on five, every level
// and the range the legend reads are those of taking the values one by one,
// to the bit (a zero's sign included).
TEST(Colours, ShadeLevelsAreThoseOfTheValuesTakenOneByOne) {
  constexpr int kRows = 50001;
  struct Case {
    const char* what;
    std::function<String(int)> cell;
  };
  const std::vector<Case> cases = {
      {"infinities and missing values left out, extremes in the last rows",
       [](int i) {
         if (i % 7 == 0) return String("1e999");
         if (i % 7 == 3) return String("-1e999");
         if (i % 13 == 0) return String("*");
         if (i == kRows) return String("-800.5");
         if (i == kRows - 1) return String("900.25");
         return Platform::NumberText((i * 37) % 1001 - 500.0);
       }},
      {"no finite value", [](int i) { return String(i % 2 ? "1e999" : "*"); }},
      {"one value, as zero of either sign", [](int i) { return String(i % 3 ? "0" : "-0"); }},
      {"negative zero the low end", [](int i) { return String(i % 5 == 1 ? "-0" : i % 5 == 2 ? "0" : "7.5"); }},
      {"zeros of both signs the low end, -0 first", [](int i) { return String(i % 5 == 2 ? "-0" : i % 5 == 0 ? "0" : "7"); }},
      {"zeros of both signs the high end, +0 first", [](int i) { return String(i % 5 == 2 ? "0" : i % 5 == 0 ? "-0" : "-3"); }},
  };
  for (const Case& c : cases) {
    std::vector<String> cells;
    for (int i = 1; i <= kRows; ++i) cells.push_back(c.cell(i));
    for (int threads : {1, 5}) {
      Workers::SetThreadCount(threads);
      auto w = Open(Column(cells));
      ASSERT_EQ(w->Observations, kRows) << c.what;
      const Integer v = w->ContinuousID("x");
      ASSERT_GT(v, 0) << c.what;
      const ShadeByHand expected = ShadeOneByOne(*w, v);
      w->SetColourVariable(1);
      Double lo = 0, hi = 0;
      bool any = false;
      ASSERT_TRUE(w->ShadeRange(v, lo, hi, any)) << c.what;
      EXPECT_EQ(any, expected.any) << c.what;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(lo), std::bit_cast<std::uint64_t>(expected.lo)) << c.what;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(hi), std::bit_cast<std::uint64_t>(expected.hi)) << c.what;
      for (Integer i = 1; i <= kRows; ++i)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(w->ObservationLevel(i)),
                  std::bit_cast<std::uint64_t>(expected.levels[At(i)]))
            << c.what << ", " << threads << " threads, row " << i;
    }
  }
  Workers::SetThreadCount(0);
}

TEST(Colours, GroupColoursShadesAndVeryLightOutsideTheSlice) {
  auto w = Open("g,v,k\na,10,5\nb,20,5\na,,5\nb,15,5\n");
  EXPECT_EQ(w->ObservationColour(1), Platform::Rgb(0, 0, 0));  // colouring off
  w->SetColourVariable(1);
  EXPECT_TRUE(w->ColouringIsCategorical());
  EXPECT_EQ(w->ObservationLevel(1), 1);
  EXPECT_EQ(w->ObservationColour(1), Numerics::GroupColour(1));
  EXPECT_EQ(w->ObservationColour(2), Numerics::GroupColour(2));
  w->SetColourVariable(2);
  EXPECT_FALSE(w->ColouringIsCategorical());
  EXPECT_EQ(w->ObservationLevel(1), 0);
  EXPECT_EQ(w->ObservationLevel(2), 1);
  EXPECT_EQ(w->ObservationLevel(4), 0.5);
  EXPECT_EQ(w->ObservationLevel(3), -1);
  EXPECT_EQ(w->ObservationColour(1), Platform::Rgb(0, 255, 0));
  EXPECT_EQ(w->ObservationColour(2), Platform::Rgb(255, 0, 0));
  EXPECT_EQ(w->ObservationColour(3), Platform::Rgb(0, 0, 255));  // missing
  // A variable with one value has a defined level.
  w->SetColourVariable(3);
  EXPECT_EQ(w->ObservationLevel(1), 0);
  TickSlice slice("g", {"a"});
  w->AddSlice(&slice);
  w->UpdateSliced();
  w->ColoursOff();
  EXPECT_EQ(w->ColourVariable, 0);
  EXPECT_EQ(w->ObservationColour(2), Platform::Rgb(153, 153, 153));  // black made very light
  EXPECT_EQ(w->ObservationColour(1), Platform::Rgb(0, 0, 0));
  EXPECT_EQ(w->ObservationColour(99), Platform::Rgb(0, 0, 0));
}

// Colours of levels by the thousand are remembered as they are asked for,
// the highest first, and worked out anew once the hues turn.
// Every observation's colour level (its bits) and colour, from 0 to one
// past the last.
struct ColoursRead {
  std::vector<std::uint64_t> levels;
  std::vector<Platform::Rgb> colours;
  bool operator==(const ColoursRead&) const = default;
  friend void PrintTo(const ColoursRead& r, std::ostream* os) {
    *os << r.levels.size() << " observations:";
    for (std::size_t i = 0; i < std::min<std::size_t>(r.levels.size(), 40); ++i)
      *os << " " << i << ":" << std::bit_cast<Double>(r.levels[i]) << "/" << r.colours[i].Red << "," << r.colours[i].Green
          << "," << r.colours[i].Blue;
  }
};

// The turns of a slice worked out a part at each.
void Land(DataWindow& w) {
  for (int turn = 0; turn < 1000 && w.SlicePending(); ++turn) Platform::AppShell::ProcessPendingEvents();
  ASSERT_FALSE(w.SlicePending());
}

ColoursRead ColoursShown(const DataWindow& w) {
  ColoursRead r;
  for (Integer i = 0; i <= w.Observations + 1; ++i) {
    r.levels.push_back(std::bit_cast<std::uint64_t>(w.ObservationLevel(i)));
    r.colours.push_back(w.ObservationColour(i));
  }
  return r;
}

// A data set opened from w's table as it stands, under slice (if any),
// coloured by the variable named.
std::unique_ptr<DataWindow> ColouredAtOnce(const DataWindow& w, TickSlice* slice, const String& colour) {
  const CellTable& t = w.DataBox();
  String now;
  for (Integer r = -1; r < t.RowCount(); ++r)
    for (Integer col = 0; col < t.ColumnCount(); ++col)
      now += (r < 0 ? t.Heading(col) : t.Cell(r, col)) + (col + 1 < t.ColumnCount() ? "," : "\n");
  auto atOnce = Open(now);
  if (slice) {
    atOnce->AddSlice(slice);
    atOnce->UpdateSliced();
  }
  atOnce->SetColourVariable(atOnce->VariableID(colour));
  return atOnce;
}

// A change made while the data set is coloured leaves every observation
// with the level and colour of a data set made from the table as it then
// stands, sliced alike and coloured at once; and colouring makes no record.
TEST(Colours, AChangeWhileColouredColoursAsAColouringAtOnce) {
  String text = "g,x,h\n";
  const char* groups[] = {"b", "a", "c", "b", "a"};
  for (int i = 1; i <= 40; ++i)
    text += String(groups[i % 5]) + "," +
            (i % 7 == 0 ? String() : std::to_string((i * 37) % 23 - 9) + "." + std::to_string(i % 4)) + "," +
            (i % 3 ? "p" : "q") + "\n";
  TickSlice ps("h", {"p"});
  auto slice = [&](DataWindow& w) {
    w.AddSlice(&ps);
    w.UpdateSliced();
  };
  struct Case {
    const char* what;
    const char* first;  // the colour variable before the change
    const char* last;   // and after it
    bool sliced;        // after it
    std::function<void(DataWindow&)> change;
  };
  const std::vector<Case> cases = {
      {"a slice ticked", "g", "g", true, slice},
      {"a slice ticked, by a number", "x", "x", true, slice},
      {"the slice taken away", "g", "g", false, [&](DataWindow& w) {
         slice(w);
         w.SlicesOff();
       }},
      {"off, then by a number", "g", "x", false,
       [](DataWindow& w) {
         w.ColoursOff();
         w.SetColourVariable(w.VariableID("x"));
       }},
      {"off, then by a level, sliced", "x", "g", true,
       [&](DataWindow& w) {
         slice(w);
         w.ColoursOff();
         w.SetColourVariable(w.VariableID("g"));
       }},
      // a becomes less common than b: every a and b changes its code
      {"a level edited", "g", "g", false, [](DataWindow& w) { ASSERT_TRUE(w.EditCell(0, 0, "c")); }},
      {"a value edited past the range", "x", "x", false, [](DataWindow& w) { ASSERT_TRUE(w.EditCell(4, 1, "100")); }},
      {"a value edited away", "x", "x", true, [&](DataWindow& w) {
         slice(w);
         ASSERT_TRUE(w.EditCell(5, 1, ""));
       }},
      {"sorted by a number", "g", "g", false, [](DataWindow& w) { w.SortByColumn(1, true); }},
      {"sorted by a level, sliced", "x", "x", true, [&](DataWindow& w) {
         slice(w);
         w.SortByColumn(0, false);
       }},
      {"a row added", "g", "g", false, [](DataWindow& w) {
         CellTable& t = w.DataBox();
         t.AddRow("c");
         t.SetCell(40, 1, "55");
         t.SetCell(40, 2, "p");
         w.SetObservations();
         w.ClassifyVariables();
       }},
  };
  for (const Case& c : cases) {
    auto w = Open(text);
    w->SetColourVariable(w->VariableID(c.first));
    c.change(*w);
    EXPECT_TRUE(w->Observation.empty()) << c.what;
    TickSlice again("h", {"p"});
    auto atOnce = ColouredAtOnce(*w, c.sliced ? &again : nullptr, c.last);
    ASSERT_EQ(w->ColouringIsCategorical(), String(c.last) == "g") << c.what;
    EXPECT_EQ(ColoursShown(*w), ColoursShown(*atOnce)) << c.what;
  }
}

// Storing a column builds a data set's arrays again; on a large one, sliced
// and shown, the slice is then worked out a part at each turn. Until it
// lands every observation keeps the level and colour it had, and then has
// those of a data set coloured at once.
TEST(Colours, AColumnStoredUnderASteppedSliceKeepsTheColoursUntilTheSliceLands) {
  constexpr int kRows = 3000;
  String text = "g,x,h\n";
  std::vector<String> stored;
  for (int i = 1; i <= kRows; ++i) {
    text += "g" + std::to_string(i % 4) + "," + (i % 11 ? std::to_string(i % 97) : String()) + "," +
            (i % 3 ? "p" : "q") + "\n";
    stored.push_back(std::to_string(i % 5));
  }
  StandInView view;
  DataWindow::SteppedSliceFrom = 100;
  DataWindow::SliceStepCells = 4 * 640;
  for (const char* colour : {"g", "x"}) {
    auto w = Open(text);
    w->View = &view;
    TickSlice ps("h", {"p"}), again("h", {"p"});
    w->AddSlice(&ps);
    w->UpdateSliced();
    Land(*w);
    w->SetColourVariable(w->VariableID(colour));
    const ColoursRead before = ColoursShown(*w);
    ASSERT_TRUE(StoreColumn(*w, "r", stored, false));
    ASSERT_TRUE(w->SlicePending()) << colour;
    EXPECT_EQ(ColoursShown(*w), before) << colour;
    Land(*w);
    EXPECT_EQ(ColoursShown(*w), ColoursShown(*ColouredAtOnce(*w, &again, colour))) << colour;
    w->View = nullptr;
  }
  DataWindow::SteppedSliceFrom = DataWindow::kSteppedSliceFrom;
  DataWindow::SliceStepCells = DataWindow::kSliceStepCells;
}

// The column written into the table cell by cell, each cell filed one by one,
// and the whole table classified again: what a stored column must equal.
void StoreCellByCell(DataWindow& w, const String& name, const std::vector<String>& cells) {
  CellTable& table = w.DataBox();
  const Integer c = table.ColumnCount();
  table.SetColumnCount(c + 1);
  table.SetHeading(c, name);
  table.SetColumnRightAligned(c, true);
  for (Integer i = 1; i <= w.Observations; ++i)
    table.SetCell(i - 1, c, static_cast<std::size_t>(i) < cells.size() ? cells[static_cast<std::size_t>(i)] : String());
  w.Changed = true;
  w.UpdateWidth();
  w.ClassifyVariables();
}

void WriteWhole(const String& path, const String& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

String ReadWhole(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A data window of a file, as File > Open makes one.
std::unique_ptr<DataWindow> OpenFile(const String& path) {
  DataFiles::ReadResult r = DataFiles::ReadDataFile(path);
  EXPECT_TRUE(r.Opened) << r.Message;
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

// The bytes a save of table over the file it was read from (of text)
// writes, keeping the file's own fields.
String SavedKeepingFileFields(const CellTable& table, const String& text) {
  const String path = ::testing::TempDir() + "stored_column_saved.csv";
  WriteWhole(path, text);
  String message;
  EXPECT_TRUE(DataFiles::WriteDataFile(table, path, message, true)) << message;
  return ReadWhole(path);
}

struct StoredCase {
  const char* what;
  std::function<String(int i)> cell;  // of observation i, 1-based
  std::function<void(DataWindow&)> before = nullptr;
  int cells = 0;  // the cells given beyond the slot 0, all of the rows when 0
};

// A column stored whole leaves the table, every cell, every variable's
// type, levels, codes and numbers, the slice, the colours and the text saved
// exactly as the same column written cell by cell.
TEST(Stored, AWholeColumnIsStoredAsCellByCell) {
  constexpr int kRows = 700;
  String text = "g,x,h\n";
  for (int i = 1; i <= kRows; ++i)
    text += "g" + std::to_string(i % 4) + "," + (i % 11 ? std::to_string(i % 97) + "." + std::to_string(i % 7) : String("*")) +
            "," + (i % 3 ? "p" : "q") + "\n";
  const String file = ::testing::TempDir() + "stored_column.csv";
  WriteWhole(file, text);
  const String longText(300, 'w');
  auto slicedAndColoured = [](const char* colour) {
    return [colour](DataWindow& w) {
      static TickSlice ps("h", {"p"});
      w.AddSlice(&ps);
      w.UpdateSliced();
      w.SetColourVariable(w.VariableID(colour));
    };
  };
  const std::vector<StoredCase> cases = {
      {"numbers, each its own", [](int i) { return std::to_string(i * 0.25 - 3); }},
      {"words", [](int i) { return String(i % 5 ? "yes" : "no"); }},
      {"missing cells", [](int i) { return i % 4 == 0 ? String() : i % 9 == 0 ? String("*") : std::to_string(i % 13); }},
      {"a few numbers, coded", [](int i) { return std::to_string(i % 3); }},
      {"empty first, then text", [](int i) { return i < 20 ? String() : "t" + std::to_string(i % 6); }},
      {"numbers among texts", [](int i) { return i % 50 ? std::to_string(i) : String("n/a"); }},
      {"many texts, some long", [&](int i) { return i % 17 ? "id" + std::to_string(i) : longText + std::to_string(i); }},
      {"every cell empty", [](int) { return String(); }},
      {"fewer cells than rows", [](int i) { return std::to_string(i % 7); }, nullptr, 300},
      {"sliced, coloured by a text", [](int i) { return std::to_string(i % 6); }, slicedAndColoured("g")},
      {"sliced, coloured by numbers", [](int i) { return "c" + std::to_string(i % 6); }, slicedAndColoured("x")},
      {"the rows sorted", [](int i) { return std::to_string(i % 8) + "." + std::to_string(i); },
       [](DataWindow& w) { w.SortByColumn(1, false); }},
      {"sorted and sliced", [](int i) { return "s" + std::to_string(i % 3); },
       [](DataWindow& w) {
         w.SortByColumn(0, true);
         static TickSlice qs("h", {"q"});
         w.AddSlice(&qs);
         w.UpdateSliced();
         w.SetColourVariable(2);
       }},
  };
  for (const StoredCase& c : cases) {
    const int given = c.cells > 0 ? c.cells : kRows;
    std::vector<String> cells(1);
    for (int i = 1; i <= given; ++i) cells.push_back(c.cell(i));
    auto whole = OpenFile(file), byCell = OpenFile(file);
    if (c.before) {
      c.before(*whole);
      c.before(*byCell);
    }
    ASSERT_TRUE(StoreColumn(*whole, "r", cells, false)) << c.what;
    StoreCellByCell(*byCell, "r", cells);
    const CellTable &a = whole->DataBox(), &b = byCell->DataBox();
    ASSERT_EQ(a.ColumnCount(), b.ColumnCount()) << c.what;
    ASSERT_EQ(a.RowCount(), b.RowCount()) << c.what;
    for (Integer col = 0; col < a.ColumnCount(); ++col) {
      EXPECT_EQ(a.Heading(col), b.Heading(col)) << c.what;
      for (Integer r = 0; r < a.RowCount(); ++r) ASSERT_EQ(a.CellView(r, col), b.CellView(r, col)) << c.what << " row " << r;
    }
    ExpectTheSameArrays(*whole, *byCell, c.what);
    EXPECT_EQ(whole->Variable, byCell->Variable) << c.what;
    EXPECT_EQ(whole->TreatAsContinuous, byCell->TreatAsContinuous) << c.what;
    EXPECT_EQ(whole->TreatAsCategorical, byCell->TreatAsCategorical) << c.what;
    EXPECT_EQ(whole->Sliced, byCell->Sliced) << c.what;
    EXPECT_EQ(whole->NonNumberMessage(), byCell->NonNumberMessage()) << c.what;
    EXPECT_EQ(ColoursShown(*whole), ColoursShown(*byCell)) << c.what;
    EXPECT_EQ(whole->Changed, byCell->Changed) << c.what;
    EXPECT_EQ(DataFiles::WriteDataText(a), DataFiles::WriteDataText(b)) << c.what;
    EXPECT_EQ(SavedKeepingFileFields(a, text), SavedKeepingFileFields(b, text)) << c.what;
    // A cell typed afterwards lands in the stored column as in the other.
    for (DataWindow* w : {whole.get(), byCell.get()}) {
      w->DataBox().SetCell(5, 3, "77");
      w->ClassifyVariables();
    }
    EXPECT_EQ(DataFiles::WriteDataText(a), DataFiles::WriteDataText(b)) << c.what;
    ExpectTheSameArrays(*whole, *byCell, String(c.what) + ", typed into");
  }
}

TEST(Colours, ThousandsOfLevelsTakeTheirGroupsColours) {
  String text = "g\n";
  for (int i = 1; i <= 9000; ++i) text += "v" + std::to_string(i) + "\n";
  auto w = Open(text);
  w->SetColourVariable(1);
  ASSERT_TRUE(w->ColouringIsCategorical());
  const Double offset = Numerics::HueOffset();
  for (const Double hue : {offset, offset + 0.25}) {
    Numerics::SetHueOffset(hue);
    for (const Integer i : {Integer{9000}, Integer{1}, Integer{4097}, Integer{8191}, Integer{6000}, Integer{2}}) {
      const Integer level = Platform::RoundToInteger(w->ObservationLevel(i));
      EXPECT_EQ(w->ObservationColour(i), Numerics::GroupColour(level, hue)) << "observation " << i << ", hue " << hue;
    }
  }
  Numerics::SetHueOffset(offset);
}

// ---- Edits and sorting ----------------------------------------------------------------------

TEST(Edits, UpdateTheColumnAndFlagTheChildren) {
  auto w = Open("n,t\n1,a\n2,b\n3,a\n");
  CountingChild child;
  w->RegisterChild(&child);
  w->UpdateChild[1] = false;
  ASSERT_TRUE(w->EditCell(1, 0, "20"));
  EXPECT_EQ(w->Continuous(1, 2), 20.0);
  EXPECT_TRUE(w->UpdateChild[1]);
  EXPECT_EQ(child.updates, 0);  // flagged, not notified
  ASSERT_TRUE(w->EditCell(2, 0, "oops"));
  EXPECT_FALSE(w->Present(1, 3));
  EXPECT_EQ(w->NonNumberCells[1], 1);
  EXPECT_EQ(w->Values[1], 2);
  ASSERT_TRUE(w->EditCell(0, 1, "b"));
  EXPECT_EQ(Levels(*w, w->CategoricalID("t")), (std::vector<String>{"b", "a"}));
  // Text in the first cell retypes the column.
  ASSERT_TRUE(w->EditCell(0, 0, "none"));
  EXPECT_EQ(w->ContinuousID("n"), 0);
  EXPECT_TRUE(w->IsCategorical("n"));
  // "*" is a missing value.
  ASSERT_TRUE(w->EditCell(0, 1, "*"));
  EXPECT_EQ(w->DataBox().Cell(0, 1), "");
}

TEST(Edits, OnlyTheCreatorsColumnsAreEditable) {
  auto w = Open("a,b\n1,2\n");
  w->DataBox().SetColumnCount(3);
  w->DataBox().SetHeading(2, "derived");
  w->ClassifyVariables();
  EXPECT_TRUE(w->DataBox().ColumnEditable(1));
  EXPECT_FALSE(w->DataBox().ColumnEditable(2));
  EXPECT_FALSE(w->EditCell(0, 2, "5"));
  EXPECT_FALSE(w->EditCell(5, 0, "5"));
}

TEST(Sorting, ObservationIIsRowIAgain) {
  auto w = Open("v,g\n3,c\n1,a\n,b\n2,a\n");
  CountingChild child;
  w->RegisterChild(&child);
  w->UpdateChild[1] = false;
  const double jitterOfThree = w->Records()[1].PositionY;
  w->SortByColumn(0, true);
  EXPECT_EQ(w->DataBox().Cell(0, 0), "1");
  EXPECT_EQ(w->DataBox().Cell(3, 0), "");  // missing last
  for (Integer i = 1; i <= 3; ++i) EXPECT_EQ(w->Continuous(1, i), static_cast<double>(i));
  EXPECT_FALSE(w->Present(1, 4));
  EXPECT_EQ(w->Records()[3].PositionY, jitterOfThree);  // the record moved with its row
  EXPECT_EQ(w->Categorical(1, 1), "a");
  EXPECT_EQ(w->Code(1, 1), 1);
  EXPECT_EQ(w->Code(1, 3), 2);  // c
  EXPECT_TRUE(w->UpdateChild[1]);
  EXPECT_EQ(child.updates, 0);
  // An edit after the sort lands on the row shown.
  ASSERT_TRUE(w->EditCell(0, 0, "7"));
  EXPECT_EQ(w->Continuous(1, 1), 7.0);
  w->SortByColumn(1, false);
  EXPECT_EQ(w->DataBox().Cell(0, 1), "c");
  EXPECT_EQ(w->Continuous(1, 1), 3.0);
}

// The levels of a column kept coded by its table come from the table's own
// numbers: after a sort they still follow the rows, a slice by them picks the
// rows shown, and a cell that is not a number has no level.
TEST(Sorting, SlicesAndLevelsFollowTheRowsOfCodedColumns) {
  String text = "g,n\n";
  static const char* kG[] = {"b", "a", "b", "a", "c"};
  for (int i = 0; i < 20; ++i) text += String(kG[i % 5]) + "," + (i == 2 ? "x" : i % 3 == 0 ? "2" : "1") + "\n";
  auto w = Open(text);
  const Integer g = w->CategoricalID("g"), n = w->CategoricalID("n");
  ASSERT_GT(n, 0);  // few numbers: a possible grouping variable
  w->SortByColumn(0, true);
  ASSERT_EQ(w->DataBox().Cell(0, 0), "a");
  TickSlice ones("n", {"1"});
  w->AddSlice(&ones);
  w->UpdateSliced();
  const CellTable& t = w->DataBox();
  for (Integer i = 1; i <= 20; ++i) {
    const bool inside = t.Cell(i - 1, 1) == "1";
    EXPECT_EQ(w->Sliced[static_cast<std::size_t>(i)], inside) << i;
    EXPECT_EQ(w->Code(g, i), inside ? w->GroupID(g, t.Cell(i - 1, 0)) : 0) << i;
  }
  w->SlicesOff();
  EXPECT_EQ(w->Groups[static_cast<std::size_t>(n)], 2);  // "x" is no level
  for (Integer i = 1; i <= 20; ++i)
    EXPECT_EQ(w->Code(n, i), t.Cell(i - 1, 1) == "x" ? 0 : w->GroupID(n, t.Cell(i - 1, 1))) << i;
}

// ---- Look-ups -------------------------------------------------------------------------------

TEST(LookUps, WholeNameFirstThenTheTextBeforeTheColon) {
  auto w = Open("sex,time:h,a:b,a\nF,1,x,1\nM,2,y,2\n");
  EXPECT_TRUE(w->IsCategorical("sex:F"));      // a model term of a categorical variable
  EXPECT_TRUE(w->IsCategorical("A:B"));        // a variable whose name holds a colon
  EXPECT_FALSE(w->IsCategorical("time:h"));    // numeric, though "time" is no variable
  EXPECT_FALSE(w->IsCategorical("a"));
  EXPECT_FALSE(w->IsCategorical("None"));
  EXPECT_FALSE(w->IsCategorical(""));
  EXPECT_EQ(w->ContinuousID("TIME:H"), 1);
  EXPECT_EQ(w->ContinuousID(""), 0);
  EXPECT_EQ(w->VariableID("a"), 4);
  EXPECT_EQ(w->CategoricalID("a:b"), 2);
}

TEST(LookUps, FillerSelectionNeverPicksAMissingRow) {
  EXPECT_EQ(DataWindow::FillerSelection({"Observation", "y"}), 1);
  EXPECT_EQ(DataWindow::FillerSelection({"observation"}), 0);
  EXPECT_EQ(DataWindow::FillerSelection({"x", "y"}), 0);
  EXPECT_EQ(DataWindow::FillerSelection({}), -1);
}

// ---- Confidence, children, width --------------------------------------------------------------

TEST(Confidence, LevelsAlphaAndNotice) {
  DataWindow w;
  CountingChild child;
  w.RegisterChild(&child);
  EXPECT_EQ(w.ConfidencePercentage(), "95%");
  EXPECT_NEAR(w.ConfidenceAlpha(), 0.05, 1e-15);
  EXPECT_TRUE(w.SetConfidenceLevel("99%"));
  EXPECT_NEAR(w.ConfidenceAlpha(), 0.01, 1e-15);
  EXPECT_TRUE(w.SetConfidenceLevel("90%"));
  EXPECT_NEAR(w.ConfidenceAlpha(), 0.10, 1e-15);
  EXPECT_FALSE(w.SetConfidenceLevel("80%"));
  EXPECT_EQ(w.ConfidenceLevel, "90%");
  EXPECT_EQ(child.updates, 2);
}

// The level is read whole, as a percentage: the menu's levels, one with
// decimals set on the data window, and texts that are no percentage between
// 0 and 100 refused rather than read as the number they begin with.
TEST(Confidence, TheWholeLevelIsReadAsAPercentage) {
  DataWindow w;
  const std::pair<const char*, Double> levels[] = {{"90%", 0.10}, {"95%", 0.05}, {"99%", 0.01}};
  for (const auto& [level, alpha] : levels) {
    ASSERT_TRUE(w.SetConfidenceLevel(level));
    EXPECT_NEAR(w.ConfidenceAlpha(), alpha, 1e-15) << level;
  }
  w.ConfidenceLevel = "99.9%";
  EXPECT_NEAR(w.ConfidenceAlpha(), 0.001, 1e-15);
  for (const char* level : {"", "%", "95", "abc%", "9x5%", "95%%", "0%", "100%", "150%", "-5%"}) {
    w.ConfidenceLevel = level;
    EXPECT_THROW(w.ConfidenceAlpha(), std::invalid_argument) << level;
  }
}

class ClosingChild : public ChildWindow {
 public:
  void UpdateWindow() override {
    ++updates;
    LeaveDataSet();  // closes during the notice
    if (sibling) sibling->LeaveDataSet();
  }
  ChildWindow* sibling = nullptr;
  int updates = 0;
};

TEST(Children, RegistryAndNoticesSurviveClosing) {
  auto w = Open("a\n1\n");
  EXPECT_EQ(w->Children.size(), 1u);  // element 0 is never used
  ClosingChild first;
  CountingChild second;
  EXPECT_EQ(w->RegisterChild(&first), 1);
  EXPECT_EQ(w->RegisterChild(&second), 2);
  EXPECT_EQ(second.DataSet, w.get());
  first.sibling = &second;
  w->UpdateChildren();
  EXPECT_EQ(first.updates, 1);
  EXPECT_EQ(second.updates, 0);  // closed before its turn
  EXPECT_EQ(w->Children[1], nullptr);
  EXPECT_EQ(w->UpdateChild.size(), 3u);  // flags stay
  {
    CountingChild third;
    EXPECT_EQ(w->RegisterChild(&third), 3);  // IDs are never reused
  }
  EXPECT_EQ(w->Children[3], nullptr);  // a destroyed child leaves its slot
  // Children that outlive the data window do not reach back into it.
  CountingChild late;
  w->RegisterChild(&late);
  w.reset();
  EXPECT_EQ(late.DataSet, nullptr);
}

TEST(Width, FromTheColumnWidths) {
  DataWindow w;
  w.DataBox().SetColumnWidths("80,80,100");
  EXPECT_EQ(w.WidthFor(1920), 275);
  EXPECT_EQ(w.WidthFor(300), 250);
  w.DataBox().SetColumnWidths("");
  EXPECT_EQ(w.WidthFor(1920), 100);
}

TEST(NewWindow, OneEmptyColumnAndNoRows) {
  DataWindow w;
  EXPECT_EQ(w.Title, "Untitled");
  EXPECT_EQ(w.DataBox().ColumnCount(), 1);
  EXPECT_EQ(w.DataBox().RowCount(), 0);
  w.SetObservations();
  w.ClassifyVariables();
  EXPECT_EQ(w.Observations, 0);
  EXPECT_EQ(w.Variable.size(), 2u);
  EXPECT_EQ(w.CategoricalVariable.size(), 2u);  // an all-empty column is categorical
}

TEST(Generator, RowsAddedCellByCellAndColumnsBeyondTheCount) {
  DataWindow w;
  CellTable& t = w.DataBox();
  t.SetHeading(0, "x");
  t.SetHeading(1, "y");
  for (int i = 1; i <= 3; ++i) {
    t.AddRow(std::to_string(i));
    t.SetCell(i - 1, 1, std::to_string(i * i));  // column 1 is beyond the count of 1
  }
  w.OriginalVariables = 1;
  w.SetObservations();
  w.ClassifyVariables();
  EXPECT_EQ(w.ContinuousVariable, (std::vector<String>{"", "x"}));
  t.SetColumnCount(2);
  w.ClassifyVariables();
  EXPECT_EQ(w.ContinuousVariable, (std::vector<String>{"", "x", "y"}));
  EXPECT_EQ(w.Continuous(2, 3), 9.0);
}

// ---- The record types ---------------------------------------------------------------------------

TEST(StringVectorTest, Operations) {
  StringVector s;
  EXPECT_EQ(s.Number(), 0);
  EXPECT_EQ(s.ToString(), "");
  for (const char* t : {"b", "", "B", "a", "b"}) s.Append(t);
  EXPECT_EQ(s.Number(), 5);
  EXPECT_TRUE(s.Member("A"));
  EXPECT_FALSE(s.Member("c"));
  EXPECT_EQ(s.NonEmptyCount(), 4);
  EXPECT_EQ(s.Elements().Name, (std::vector<String>{"", "b", "", "a"}));
  EXPECT_EQ(s.ToString(), "b\n\nB\na\nb\n");
}

TEST(ObservationRecord, MadeWhenAPlotOrColouringFirstWantsThem) {
  auto w = Open("g,v\na,3\nb,1\na,2\n");
  EXPECT_TRUE(w->Observation.empty());  // only looked at: no records
  w->ColoursOff();
  EXPECT_TRUE(w->Observation.empty());
  EXPECT_EQ(w->ObservationLevel(2), 0);
  w->SortByColumn(1, true);  // nothing to carry along
  ASSERT_EQ(w->Records().size(), 4u);
  const double jitter = w->Records()[2].PositionY;
  EXPECT_EQ(w->Records()[2].PositionY, jitter);  // made once, then kept
  w->SetColourVariable(1);
  EXPECT_EQ(w->ObservationLevel(1), 2);  // b, sorted first; a is the larger level
  EXPECT_EQ(w->Records()[2].PositionY, jitter);
}

// Colouring draws nothing on the program's random stream: the jitter a data
// set gives when first asked is the one colouring would have drawn then,
// over more records than one batch of draws, and the levels stay.
TEST(ObservationRecord, ColouringLeavesTheJitterToBeDrawnWhenFirstAsked) {
  String text = "g,v\n";
  for (int i = 0; i < 2500; ++i) text += String(i % 3 ? "a," : "b,") + std::to_string(i % 7) + "\n";
  auto w = Open(text);
  Platform::SeedUniformDraw(29);
  const double first = Platform::UniformDraw();
  for (Integer colour : {Integer{2}, Integer{1}}) {
    Platform::SeedUniformDraw(29);
    w->SetColourVariable(colour);
    EXPECT_EQ(Platform::UniformDraw(), first) << colour;
  }
  Platform::SeedUniformDraw(29);
  const ObservationRecords& records = w->Records();
  const double after = Platform::UniformDraw();
  Platform::SeedUniformDraw(29);
  const ObservationRecords made = ObservationClass::MakeRecords(records.size());
  EXPECT_EQ(Platform::UniformDraw(), after);
  ASSERT_EQ(records.size(), made.size());
  for (std::size_t i = 1; i < made.size(); ++i) {
    ASSERT_EQ(records[i].PositionX, made[i].PositionX) << i;
    ASSERT_EQ(records[i].PositionY, made[i].PositionY) << i;
    ASSERT_EQ(records[i].VelocityX, made[i].VelocityX) << i;
    ASSERT_EQ(records[i].VelocityY, made[i].VelocityY) << i;
    ASSERT_EQ(w->ObservationLevel(static_cast<Integer>(i)), (i - 1) % 3 ? 1 : 2) << i;
  }
  const double jitter = records[2].PositionY;
  w->SetColourVariable(2);
  EXPECT_EQ(w->Records()[2].PositionY, jitter);  // drawn once, then kept
}

TEST(ObservationRecord, JitterStaysInsideWhateverTheVelocity) {
  ObservationClass o;
  EXPECT_GE(o.PositionY, -1);
  EXPECT_LE(o.PositionY, 1);
  o.PositionX = 0.9;
  o.VelocityX = 1;
  o.UpdateTrajectory(0.2);  // one bounce: 1.1 -> 0.9, moving back
  EXPECT_NEAR(o.PositionX, 0.9, 1e-12);
  EXPECT_LT(o.VelocityX, 0);
  for (double v : {50.0, -1e6, 1e300}) {
    o.VelocityX = v;
    o.VelocityY = -v;
    for (int k = 0; k < 5; ++k) {
      o.UpdateTrajectory(0.08);
      EXPECT_GE(o.PositionX, -1) << v;
      EXPECT_LE(o.PositionX, 1) << v;
      EXPECT_GE(o.PositionY, -1) << v;
      EXPECT_LE(o.PositionY, 1) << v;
    }
  }
}



TEST(GridSourceTest, ShowsTheTableAndPassesEditsBack) {
  auto w = Open("g,v\na,1\nb,2\n");
  w->SetColourVariable(1);
  DataGridSource source(*w);
  EXPECT_EQ(source.RowCount(), 2);
  EXPECT_EQ(source.ColumnCount(), 2);
  EXPECT_EQ(source.HeadingText(1), "v");
  EXPECT_EQ(source.CellText(1, 0), "b");
  EXPECT_EQ(source.CellTextColour(1, 1), Numerics::GroupColour(2));
  EXPECT_TRUE(source.SetCellText(0, 1, "5"));
  EXPECT_EQ(w->Continuous(1, 1), 5.0);
  EXPECT_EQ(source.CellTextColour(7, 0), Platform::Rgb(0, 0, 0));  // no such row
}



// The note shown after a text is opened.
String OpenNote(const String& text) {
  DataFiles::ReadResult r = DataFiles::ReadPastedText(text);
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns)->NonNumberMessage();
}


// A column of numbers made text by a few cells is named with the first of
// them, wherever it stands; a column of words, or of numbers whose bad cell
// comes later (a numeric column), is not.
TEST(Classify, TheNoteNamesAColumnOfNumbersReadAsTextBecauseOfAFewCells) {
  struct Case {
    const char* what;
    String text;
    String note;
  } cases[] = {
      {"a decimal comma first", "height\tweight\n170\t65,0\n182\t80.5\n175\t70.25\n",
       "weight was read as text: \"65,0\" in row 1 is not a number."},
      {"after empty cells, with another later", "h\tw\n1\t\n2\t\n3\tn/a\n4\t5\n5\t6\n6\tx\n7\t8\n",
       "w was read as text: \"n/a\" in row 3 and 1 other cell are not numbers."},
      {"many rows, coded", [] {
         String t = "w\n?\n";
         for (int i = 0; i < 20000; ++i) t += std::to_string(i % 7) + "\n";
         t += "?\n?\n";
         return t;
       }(),
       "w was read as text: \"?\" in row 1 and 2 other cells are not numbers."},
      {"many rows, plain", [] {
         String t = "w\n-\n";
         for (int i = 0; i < 20000; ++i) t += std::to_string(i) + ".5\n";
         return t;
       }(),
       "w was read as text: \"-\" in row 1 is not a number."},
      {"words", "name\tw\nAnna\t1\nBen\t2\n", ""},
      {"half numbers", "w\nx\n1\ny\n2\n", ""},
      {"the bad cell later", "h\tw\n1\t1\n2\t65,0\n3\t3\n",
       "Some cells of numeric columns are not numbers and are treated as missing values: \"w\" 1 cell."},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenNote(c.text), c.note) << c.what;
}


// The rows of t in the order of a sort by column, comparing the cells'
// keys two at a time: numbers by value, cells that are no number after them;
// texts in small letters byte by byte, empty cells after them; equal keys
// in the rows' order.
std::vector<Integer> RowsSortedCellByCell(const CellTable& t, Integer column, bool numeric, bool ascending) {
  const std::size_t n = static_cast<std::size_t>(t.RowCount());
  std::vector<char> has(n);
  std::vector<double> value(n);
  std::vector<String> lower(n);
  for (std::size_t r = 0; r < n; ++r) {
    const std::string_view cell = t.CellView(static_cast<Integer>(r), column);
    has[r] = numeric ? IsNumberCell(cell) : !cell.empty();
    if (numeric && has[r]) value[r] = NumberCellValue(cell);
    if (!numeric) lower[r] = Platform::ToLower(String(cell));
  }
  std::vector<Integer> rows(n);
  std::iota(rows.begin(), rows.end(), Integer{0});
  std::stable_sort(rows.begin(), rows.end(), [&](Integer a, Integer b) {
    const std::size_t x = static_cast<std::size_t>(a), y = static_cast<std::size_t>(b);
    if (has[x] != has[y]) return has[x] > has[y];
    if (!has[x]) return false;
    if (numeric) return ascending ? value[x] < value[y] : value[x] > value[y];
    return ascending ? lower[x] < lower[y] : lower[y] < lower[x];
  });
  return rows;
}

// A sort by each kind of column, then the same heading again (downwards),
// on a table of enough rows to be sorted in parts on several threads,
// sliced and coloured: the rows come in the order that comparing their
// cells one pair at a time gives, and every array, level, code, the slice
// and the colours are those of the sorted table read afresh.
TEST(SortByColumn, OrdersAsCellByCellAndLeavesEveryArrayAsReadingTheSortedTable) {
  const char* few[] = {"b", "B", "a", "\u00c9lan", "\u00e9lan", "", "Elan", "z", "A"};
  String text = "id,num,few,plain\n";
  constexpr int kRows = 9000;
  for (int i = 0; i < kRows; ++i) {
    // Ties, a negative zero beside zeros, missing cells and a text.
    const String num = i % 9 == 0 ? "*" : i % 17 == 0 ? "n/a" : i % 23 == 0 ? "-0" : std::to_string(i * 7 % 13 - 6) + ".5";
    // A text now and then again in other letters.
    const String plain = i % 11 == 0 ? "" : i % 50 == 1 ? "N" + std::to_string(i - 1) : "n" + std::to_string(i);
    text += std::to_string(i * 7919 % kRows) + "," + num + "," + few[i % 9] + "," + plain + "\n";
  }
  struct Case {
    Integer column;
    bool numeric;
  };
  const std::vector<Case> cases = {{0, true}, {1, true}, {2, false}, {3, false}};
  // Three parts: a merge of two of them, then of those with the third.
  Workers::SetThreadCount(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    auto w = Open(text);
    // A cell written since the table was read: the column is kept as plain
    // text, not as numbers for its texts.
    ASSERT_TRUE(w->EditCell(4, 3, "N3"));
    ASSERT_EQ(w->ContinuousID(w->DataBox().Heading(c.column)) > 0, c.numeric);
    ASSERT_GE(w->DataBox().ColumnCodeCount(2), 0);
    ASSERT_LT(w->DataBox().ColumnCodeCount(3), 0);
    TickSlice slice("few", {"a", "b", "\u00e9lan"});
    w->AddSlice(&slice);
    w->UpdateSliced();
    w->SetColourVariable(w->VariableID("few"));
    for (bool ascending : {true, false}) {
      SCOPED_TRACE(ascending);
      const std::vector<Integer> rows = RowsSortedCellByCell(w->DataBox(), c.column, c.numeric, ascending);
      std::vector<String> expected;
      for (Integer r : rows) expected.push_back(w->DataBox().Cell(r, 0) + "," + w->DataBox().Cell(r, 3));
      w->SortByColumn(c.column, ascending);
      std::vector<String> sorted;
      for (Integer r = 0; r < w->DataBox().RowCount(); ++r)
        sorted.push_back(w->DataBox().Cell(r, 0) + "," + w->DataBox().Cell(r, 3));
      ASSERT_EQ(sorted, expected);
      auto afresh = ColouredAtOnce(*w, &slice, "few");
      ExpectTheSameArrays(*w, *afresh, "sorted");
      EXPECT_EQ(w->Sliced, afresh->Sliced);
      EXPECT_EQ(ColoursShown(*w), ColoursShown(*afresh));
      // The slice taken off and put on again counts the levels afresh from
      // each observation's text as the sort left it.
      w->RemoveSlice(slice.ChildID);
      w->AddSlice(&slice);
      w->UpdateSliced();
      ExpectTheSameArrays(*w, *afresh, "sliced again");
      EXPECT_EQ(w->Sliced, afresh->Sliced);
    }
    w->RemoveSlice(slice.ChildID);
  }
  Workers::SetThreadCount(0);
}

// Columns whose cells stand in order already, or in the reverse order, or
// nearly so, sorted up, down and up again on one thread and on three: the
// rows come in the order comparing their cells gives (equal cells keep
// their rows' order, in a column in order downwards too), and each
// observation keeps its jitter record.
TEST(SortByColumn, ColumnsInOrderOrReversedSortAsCellByCell) {
  constexpr int kRows = 9000;
  String text = "id,up,upTies,down,downTies,almost,words,wordsDown\n";
  char word[16], down[16];
  for (int i = 0; i < kRows; ++i) {
    std::snprintf(word, sizeof word, "%ck%05d", i % 2 ? 'K' : 'k', i / 2);
    std::snprintf(down, sizeof down, "w%05d", kRows - i);
    text += std::to_string(i) + "," + (i % 500 == 7 ? String("*") : std::to_string(i)) + "," +
            std::to_string(i / 3) + "," + std::to_string(kRows - i) + ".5," + std::to_string((kRows - i) / 3) + "," +
            std::to_string(i == kRows - 1 ? -1 : i) + "," + word + "," + down + "\n";
  }
  for (Integer column = 1; column <= 7; ++column) {
    auto w = Open(text);
    const bool numeric = column <= 5;
    ASSERT_EQ(w->ContinuousID(w->DataBox().Heading(column)) > 0, numeric);
    std::vector<double> jitter(kRows);
    for (Integer r = 0; r < kRows; ++r) jitter[static_cast<std::size_t>(r)] = w->Records()[static_cast<std::size_t>(r) + 1].PositionX;
    // Up on one thread leaves the column in order for the three.
    for (int threads : {1, 3}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, column " << column);
      Workers::SetThreadCount(threads);
      for (bool ascending : {true, false, true}) {
        const std::vector<Integer> rows = RowsSortedCellByCell(w->DataBox(), column, numeric, ascending);
        std::vector<String> expected;
        for (Integer r : rows) expected.push_back(w->DataBox().Cell(r, 0));
        w->SortByColumn(column, ascending);
        std::vector<String> sorted;
        for (Integer r = 0; r < kRows; ++r) sorted.push_back(w->DataBox().Cell(r, 0));
        ASSERT_EQ(sorted, expected) << ascending;
        for (Integer r = 0; r < kRows; ++r)
          ASSERT_EQ(w->Records()[static_cast<std::size_t>(r) + 1].PositionX,
                    jitter[static_cast<std::size_t>(std::stoi(sorted[static_cast<std::size_t>(r)]))])
              << ascending << " row " << r;
      }
    }
  }
  Workers::SetThreadCount(0);
}

}  // namespace
