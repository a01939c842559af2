#include "numerics/groups.h"

#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "data/datafile.h"
#include "numerics/extraction.h"
#include "platform/text.h"
#include "support/datasets.h"

namespace groups_test {

using namespace Numerics;

class KeepSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "keep"; }
  bool IncludeCase(const String& value) const override { return value != "out"; }
};

struct Fixture {
  explicit Fixture(const String& text) {
    w = TestDriver::DataSetFromText(text);
  }
  ~Fixture() {
    if (w) w->SlicesOff();
  }
  void Slice() {
    w->AddSlice(&slice);
    w->UpdateSliced();
  }
  Integer V(const String& name) const { return w->ContinuousID(name); }
  Integer C(const String& name) const { return w->CategoricalID(name); }

  KeepSlice slice;
  std::unique_ptr<DataWindow> w;
};

// B, A, A, (empty), A, B; weights 2, 0.5, (empty), 1, 4, 3.
const char* kSix =
    "g,w,v,keep\n"
    "B,2,10.2,in\n"
    "A,0.5,3,out\n"
    "A,*,11.7,in\n"
    "*,1,8,in\n"
    "A,4,9.9,in\n"
    "B,3,12.4,in\n";

TEST(GroupCounts, CountsOrWeighsEachLevel) {
  Fixture f(kSix);
  Integer g = f.C("g");
  ASSERT_EQ(f.w->Groups[static_cast<std::size_t>(g)], 2);
  ASSERT_EQ(f.w->GroupID(g, "A"), 1);  // the larger level comes first
  std::vector<double> counts(8, 5.0);
  GroupCounts(*f.w, g, 0, counts);
  EXPECT_EQ(counts, (std::vector<double>{0, 3, 2}));
  GroupCounts(*f.w, g, f.V("w"), counts);
  EXPECT_EQ(counts, (std::vector<double>{0, 4.5, 5}));

  f.Slice();
  GroupCounts(*f.w, g, 0, counts);
  EXPECT_EQ(counts, (std::vector<double>{0, 2, 2}));
}

TEST(GroupStats, MeansAndDeviationsByLevel) {
  Fixture f("g,v\nA,10.2\nB,4\nA,11.7\nC,*\nA,9.9\nC,*\nA,12.4\nC,*\n");
  Integer g = f.C("g");
  Integer a = f.w->GroupID(g, "A"), b = f.w->GroupID(g, "B"), c = f.w->GroupID(g, "C");
  std::vector<Integer> counts;
  std::vector<double> means, deviations = {1, 2, 3, 4, 5};
  GroupStats(*f.w, f.V("v"), g, counts, means, deviations);
  ASSERT_EQ(counts.size(), 4u);
  ASSERT_EQ(deviations.size(), 4u);
  std::size_t ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b), ic = static_cast<std::size_t>(c);
  EXPECT_EQ(counts[ia], 4);
  EXPECT_NEAR(means[ia], 11.050000000000001, 1e-14);  // mean and sd of 10.2, 11.7, 9.9, 12.4
  EXPECT_NEAR(deviations[ia], 1.1958260743101399, 1e-14);
  // One value: its mean, and no standard deviation (never a stale number).
  EXPECT_EQ(counts[ib], 1);
  EXPECT_EQ(means[ib], 4);
  EXPECT_TRUE(std::isnan(deviations[ib]));
  // No value: count 0, and neither mean nor deviation.
  EXPECT_EQ(counts[ic], 0);
  EXPECT_TRUE(std::isnan(means[ic]));
  EXPECT_TRUE(std::isnan(deviations[ic]));

  std::vector<double> groupMeans;
  GroupMeans(*f.w, f.V("v"), g, groupMeans);
  ASSERT_EQ(groupMeans.size(), 4u);
  for (std::size_t l = 1; l <= 3; ++l) {
    if (std::isnan(means[l])) {
      EXPECT_TRUE(std::isnan(groupMeans[l]));
    } else {
      EXPECT_EQ(groupMeans[l], means[l]);
    }
  }
}

// One pass over the observations must give what extracting each level in
// turn gives: the same values and the same means.
TEST(GroupStats, AgreesWithExtractingEachLevel) {
  Fixture f(kSix);
  f.Slice();
  Integer g = f.C("g"), v = f.V("v");
  std::vector<Integer> counts;
  std::vector<double> means, deviations;
  GroupStats(*f.w, v, g, counts, means, deviations);
  std::vector<double> groupMeans;
  GroupMeans(*f.w, v, g, groupMeans);

  Integer levels = f.w->Groups[static_cast<std::size_t>(g)];
  std::vector<double> values;
  for (Integer l = 1; l <= levels; ++l) {
    NumericalCut(*f.w, v, g, l, values, "");
    std::size_t i = static_cast<std::size_t>(l);
    EXPECT_EQ(counts[i], static_cast<Integer>(values.size()) - 1);
    double sum = 0;
    for (std::size_t k = 1; k < values.size(); ++k) sum += values[k];
    EXPECT_NEAR(means[i], sum / static_cast<double>(values.size() - 1), 1e-14);
    EXPECT_EQ(groupMeans[i], means[i]);
  }

  // A category without levels has no means.
  GroupMeans(*f.w, v, 0, groupMeans);
  EXPECT_EQ(groupMeans.size(), 1u);
}

TEST(CorrelationJK, CompletePairsWithCentredSums) {
  Fixture f("x,y,up,down,keep\n1,*,1,8,out\n2,4,2,6,in\n3,6,3,4,in\n4,8,4,2,in\n*,9,*,1,in\n");
  EXPECT_NEAR(CorrelationJK(*f.w, f.V("up"), f.V("down")), -1, 1e-15);
  f.Slice();
  EXPECT_NEAR(CorrelationJK(*f.w, f.V("x"), f.V("y")), 1, 1e-15);  // the pair outside the slice is used too
  EXPECT_NEAR(CorrelationJK(*f.w, f.V("up"), f.V("down")), -1, 1e-15);

  // Far from zero the raw-sum form loses every digit; reference from cor().
  Fixture far(
      "x,y\n1000000001.5,3.1\n1000000002.25,2.9\n1000000003.5,4.4\n1000000004,5.0\n1000000006.75,7.3\n");
  EXPECT_NEAR(CorrelationJK(*far.w, far.V("x"), far.V("y")), 0.98474454982256066, 1e-9);

  Fixture one("x,y\n1,2\n");
  EXPECT_FALSE(std::isfinite(CorrelationJK(*one.w, one.V("x"), one.V("y"))));
}

TEST(ColumnTexts, FindTheColumnByHeading) {
  Fixture f("Name,v\nb,1\n*,2\nA,3\na,4\nB,5\n1.0,6\n1,7\nb,8\n");
  EXPECT_EQ(Observation(*f.w, 3, "name"), "A");
  EXPECT_EQ(Observation(*f.w, 2, "Name"), "");
  EXPECT_EQ(Observation(*f.w, 1, "Name "), "");
  EXPECT_EQ(Observation(*f.w, 1, "missing"), "");
  std::vector<String> groups = {"old", "old", "old", "old", "old", "old"};
  GetGroups(*f.w, "NAME", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "b", "A", "1.0", "1"}));
  GetGroups(*f.w, "missing", groups);
  EXPECT_EQ(groups.size(), 1u);

  // Two columns with one heading: the leftmost is read.
  f.w->DataBox().SetHeading(1, "Name");
  EXPECT_EQ(Observation(*f.w, 1, "Name"), "b");
  GetGroups(*f.w, "Name", groups);
  EXPECT_EQ(groups.size(), 5u);
}

// Every row counts, also outside the slice, in the order of the rows.
TEST(ColumnTexts, ReadEveryRowInTableOrder) {
  Fixture f("keep,t\nout,x\nin,y\nin,x\n");
  f.Slice();
  std::vector<String> groups;
  GetGroups(*f.w, "t", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "x", "y"}));
  f.w->SortByColumn(1, false);
  EXPECT_EQ(Observation(*f.w, 1, "t"), "y");
  GetGroups(*f.w, "t", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "y", "x"}));
}

// A column of many rows that the table keeps as numbers for its few texts
// gives its texts as a pass over its rows would: in the order the rows
// first give them (after a sort too), a text in other letters once, an
// empty cell never, and a text written since counted.
TEST(ColumnTexts, ManyRowsOfFewTextsGiveThemInRowOrder) {
  const char* cells[] = {"*", "b", "B", "a", "b", "c", "A"};
  String text = "n,t\n";
  for (Integer i = 0; i < 7000; ++i) text += std::to_string(i) + "," + cells[i % 7] + "\n";
  Fixture f(text);
  const CellTable& table = f.w->DataBox();
  ASSERT_GE(table.ColumnCodeCount(1), 0);
  ASSERT_NE(table.CodeCells(1), nullptr);
  std::vector<String> groups;
  GetGroups(*f.w, "t", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "b", "a", "c"}));
  // Sorted by n downwards, row 1 holds the cell of n = 6999 (6999 % 7 = 6, "A").
  f.w->SortByColumn(0, false);
  GetGroups(*f.w, "t", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "A", "c", "b"}));
  f.w->SortByColumn(0, true);
  ASSERT_TRUE(f.w->EditCell(0, 1, "new"));
  GetGroups(*f.w, "t", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "new", "b", "a", "c"}));
}

// Letters outside ASCII in other case count once too, spelled as first met.
TEST(ColumnTexts, AccentedTextsInOtherLettersCountOnce) {
  Fixture f("t,n\n\u00c9lan,1\nCaf\u00e9,2\n\u00e9LAN,3\nCAF\u00c9,4\nelan,5\n");
  std::vector<String> groups;
  GetGroups(*f.w, "t", groups);
  EXPECT_EQ(groups, (std::vector<String>{"", "\u00c9lan", "Caf\u00e9", "elan"}));
}

// Texts numbered in the order given, each found by its number as the table
// grows from empty; a text given again keeps its number.
TEST(TextNumbers, EachTextKeepsItsNumberAsTheTableGrows) {
  TextNumbers numbers;
  EXPECT_EQ(numbers.Find("a"), 0);
  for (int k = 1; k <= 5000; ++k) EXPECT_TRUE(numbers.Add("t" + std::to_string(k * 7919 % 100003)));
  EXPECT_FALSE(numbers.Add("t7919"));
  ASSERT_EQ(numbers.Count(), 5000);
  for (int k = 1; k <= 5000; ++k) {
    const String text = "t" + std::to_string(k * 7919 % 100003);
    ASSERT_EQ(numbers.Find(text), k) << text;
    ASSERT_EQ(numbers.Text(k), text);
  }
  EXPECT_EQ(numbers.Find("t"), 0);
  EXPECT_EQ(numbers.Find(""), 0);
  numbers.Clear();
  EXPECT_EQ(numbers.Count(), 0);
  EXPECT_EQ(numbers.Find("t7919"), 0);
}

// The texts of a column as one pass over its cells finds them: each in
// small letters once, spelled as first met, empty cells never.
std::vector<String> TextsOfCells(const DataWindow& data, Integer column) {
  std::vector<String> texts(1);
  std::unordered_set<String> seen;
  for (Integer r = 0; r < data.Observations; ++r) {
    const String cell = data.DataBox().Cell(r, column);
    if (!cell.empty() && seen.insert(Platform::ToLower(cell)).second) texts.push_back(cell);
  }
  return texts;
}

// A text column the data set numbered gives, read by its numbers, the
// texts a pass over its cells gives, in their order, with the number of
// each in NumberOf: as read, after sorts (the numbers then stand in
// another order than the rows first give them), after cells typed (a text
// new to the column, one in other letters before its first meeting, a
// cell emptied), read at once or a few rows at a step, and with the table
// changed between two steps; each change on top of the ones before.
TEST(GroupCollector, NumberedTextsGiveTheTextsOfTheCells) {
  // More distinct texts than the table keeps as numbers of its own.
  constexpr int kRows = 20000;
  String text = "t,n,u\n";
  for (int i = 0; i < kRows; ++i) {
    const String t = i % 97 == 0 ? "*"
                     : i % 101 == 0 ? String(i % 2 ? "Caf\u00e9" : "CAF\u00c9")
                                    : String(i % 5 == 0 ? "X" : "x") + std::to_string(i * 7919 % 18000);
    text += t + "," + std::to_string(i * 7919 % kRows) + ",u" + std::to_string(i % 3) + "\n";
  }
  struct Case {
    const char* what;
    void (*change)(DataWindow&);
    Integer rowsPerStep;
  };
  const std::vector<Case> cases = {
      {"as read", [](DataWindow&) {}, kRows},
      {"as read, in steps", [](DataWindow&) {}, 7},
      {"sorted by n", [](DataWindow& w) { w.SortByColumn(1, true); }, kRows},
      {"sorted by t downwards", [](DataWindow& w) { w.SortByColumn(0, false); }, 5},
      {"typed", [](DataWindow& w) {
         ASSERT_TRUE(w.EditCell(0, 0, "NEW"));
         ASSERT_TRUE(w.EditCell(4, 0, "x2"));
         ASSERT_TRUE(w.EditCell(1, 0, ""));
       }, kRows},
      {"sorted, then typed", [](DataWindow& w) {
         w.SortByColumn(1, false);
         ASSERT_TRUE(w.EditCell(kRows - 1, 0, "last"));
       }, 11},
  };
  Fixture f(text);
  for (const Case& c : cases) {
    c.change(*f.w);
    ASSERT_NE(f.w->CellTextsNumbered(0), nullptr) << c.what;
    GroupCollector collector("T");
    Integer steps = 0;
    while (!collector.Step(*f.w, c.rowsPerStep)) ASSERT_LT(++steps, kRows) << c.what;
    const std::vector<String> cells = TextsOfCells(*f.w, 0);
    ASSERT_GT(cells.size(), 17000u) << c.what;
    EXPECT_EQ(collector.Groups(), cells) << c.what;
    for (std::size_t k = 1; k < cells.size(); k += 97)
      ASSERT_EQ(collector.NumberOf().Find(Platform::ToLower(cells[k])), static_cast<Integer>(k)) << c.what;
    EXPECT_EQ(collector.NumberOf().Count(), static_cast<Integer>(cells.size()) - 1) << c.what;
  }

  // A cell typed between two steps: the reading starts again.
  GroupCollector collector("t");
  EXPECT_FALSE(collector.Step(*f.w, 10));
  ASSERT_TRUE(f.w->EditCell(kRows - 10, 0, "Late"));
  ASSERT_TRUE(f.w->EditCell(3, 0, "lATE"));
  while (!collector.Step(*f.w, 10)) {
  }
  EXPECT_EQ(collector.Groups(), TextsOfCells(*f.w, 0));
  // A coded column has no numbering of its own to be read by.
  EXPECT_EQ(f.w->CellTextsNumbered(2), nullptr);
  EXPECT_EQ(f.w->CellTextsNumbered(1), nullptr);
  GroupCollector coded("u");
  while (!coded.Step(*f.w, kRows)) {
  }
  EXPECT_EQ(coded.Groups(), TextsOfCells(*f.w, 2));
}

}  // namespace
