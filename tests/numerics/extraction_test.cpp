/*
 * Tests the functions that copy usable observations out of a data window into plain vectors. They
 * skip empty cells, observations outside the active slice and values that a transform cannot take,
 * and return the numbers of the observations they kept, so a caller can trace a value back to its
 * row. Vectors count from 1, so a result with nothing in it has size 1. Most tests read the six
 * rows of kSix through Fixture, then compare the values and the observation map of one extraction
 * after another.
 */
#include "numerics/extraction.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/datafile.h"
#include "support/datasets.h"

namespace extraction_test {

using namespace Numerics;

// Keeps the observations whose "keep" cell is not "out".
class KeepSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "keep"; }
  bool IncludeCase(const String& value) const override { return value != "out"; }
};

// A data window made from comma-separated text, as File > Open makes one.
struct Fixture {
  // The window is handed the address of the member slice, so a Fixture must stay where it was
  // built; a copy or a move would leave the window pointing at the old object.
  explicit Fixture(const String& text, bool sliced = false) {
    w = TestDriver::DataSetFromText(text);
    if (sliced) {
      w->AddSlice(&slice);
      w->UpdateSliced();
    }
  }
  ~Fixture() {
    // Slices are switched off while the slice object still exists.
    if (w) w->SlicesOff();
  }
  Integer V(const String& name) const { return w->ContinuousID(name); }
  Integer C(const String& name) const { return w->CategoricalID(name); }
  Integer Level(const String& category, const String& text) const { return w->GroupID(C(category), text); }
  // The observations of the latest extraction, from the first.
  std::vector<Integer> Map() const { return std::vector<Integer>(kept.begin() + 1, kept.end()); }

  // Declared before w on purpose: members are destroyed in reverse order, so the window goes first
  // and the slice it points to outlives it.
  KeepSlice slice;
  // Element 0 is a placeholder; Map drops it, so Map needs at least that one element.
  Observations kept;
  std::unique_ptr<DataWindow> w;
};

// Six observations; observations 2 and 5 lie outside the slice ("keep" is out).
const char* kSix =
    "x,y,z,g,keep,c\n"
    "2,1,5,B,in,Yes\n"
    "0,8,4,A,out,no\n"
    "-3,3,*,A,in,YES\n"
    "5,*,2,*,in,*\n"
    "7,5,1,A,out,Y\n"
    "1,6,3,B,in,yes \n";

// Drops the unused element 0. The vector must not be empty, which holds for extraction results
// because they keep that element even when nothing was selected.
std::vector<double> Tail(const std::vector<double>& v) { return std::vector<double>(v.begin() + 1, v.end()); }
std::vector<Integer> Tail(const std::vector<Integer>& v) { return std::vector<Integer>(v.begin() + 1, v.end()); }

// With the slice on, observations 1, 3, 4 and 6 remain, with x = 2, -3, 5 and 1. The logarithm
// then drops observation 3, so the map reads 1, 4, 6: it holds original observation numbers, not
// positions in the result.
TEST(NumericalData, KeepsPresentValuesInsideTheSlice) {
  Fixture f(kSix, true);
  std::vector<double> v = {9, 9, 9, 9, 9, 9, 9, 9, 9};  // old contents are dropped
  f.kept = NumericalData(*f.w, f.V("x"), v, "");
  EXPECT_EQ(Tail(v), (std::vector<double>{2, -3, 5, 1}));
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 3, 4, 6}));

  f.kept = NumericalData(*f.w, f.V("x"), v, "Ln");
  ASSERT_EQ(v.size(), 4u);
  EXPECT_DOUBLE_EQ(v[1], std::log(2.0));
  EXPECT_DOUBLE_EQ(v[2], std::log(5.0));
  EXPECT_DOUBLE_EQ(v[3], std::log(1.0));
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 4, 6}));  // only the second extraction

  f.kept = NumericalData(*f.w, f.V("y"), v, "None");
  EXPECT_EQ(Tail(v), (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 3, 6}));

  f.kept = NumericalData(*f.w, f.V("x"), v, "Rank");  // an unknown transform keeps every value as 0
  EXPECT_EQ(Tail(v), (std::vector<double>{0, 0, 0, 0}));
}

TEST(NumericalData, NothingToExtract) {
  // A heading without any rows: the variable exists but has no observations.
  Fixture empty("x\n");
  std::vector<double> v = {1, 2, 3};
  empty.kept = NumericalData(*empty.w, empty.V("x"), v, "");
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(empty.kept.size(), 1u);

  Fixture f(kSix);
  // Numbers that name no variable produce an empty result, and the vector is still cleared of its
  // previous contents.
  for (Integer variable : {Integer{0}, Integer{-1}, Integer{99}}) {
    f.kept = NumericalData(*f.w, variable, v, "");
    EXPECT_EQ(v.size(), 1u) << variable;
    EXPECT_EQ(f.kept.size(), 1u);
  }
}

TEST(NumericalDataBi, KeepsCompletePairsByCategory) {
  Fixture f(kSix, true);
  std::vector<double> x, y;
  // Category 0 means no restriction here, and the level passed with it, 77, has no effect.
  f.kept = NumericalDataBi(*f.w, f.V("x"), f.V("y"), x, y, 0, 77, "", "");
  EXPECT_EQ(Tail(x), (std::vector<double>{2, -3, 1}));  // observation 4 has no y
  EXPECT_EQ(Tail(y), (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 3, 6}));

  f.kept = NumericalDataBi(*f.w, f.V("x"), f.V("y"), x, y, f.C("g"), f.Level("g", "B"), "", "");
  EXPECT_EQ(Tail(x), (std::vector<double>{2, 1}));
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 6}));

  // A negative category differs from 0: it selects nothing.
  f.kept = NumericalDataBi(*f.w, f.V("x"), f.V("y"), x, y, -1, 0, "", "");
  EXPECT_EQ(x.size(), 1u);
  EXPECT_EQ(y.size(), 1u);
  EXPECT_EQ(f.kept.size(), 1u);

  // x = -3 has no logarithm, and its partner y = 3 goes with it, so the two vectors stay aligned.
  f.kept = NumericalDataBi(*f.w, f.V("x"), f.V("y"), x, y, 0, 0, "Log10", "None");
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 6}));
  EXPECT_DOUBLE_EQ(x[1], std::log(2.0) / std::log(10.0));
  EXPECT_EQ(y[1], 1);

  // Level 0 of a category: its empty cells.
  f.kept = NumericalDataBi(*f.w, f.V("x"), f.V("z"), x, y, f.C("g"), 0, "", "");
  EXPECT_EQ(f.Map(), (std::vector<Integer>{4}));
}

TEST(NumericalDataTri, DropsAnObservationForAnyOneVariable) {
  Fixture f(kSix);
  std::vector<double> x, y, z;
  // No slice here. Observation 3 has no z and observation 4 no y, and either gap removes the whole
  // row.
  f.kept = NumericalDataTri(*f.w, f.V("x"), f.V("y"), f.V("z"), x, y, z, "", "", "");
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 2, 5, 6}));
  EXPECT_EQ(Tail(z), (std::vector<double>{5, 4, 1, 3}));
  // Observation 2 has x = 0, which has no reciprocal. The transforms apply per variable, so y
  // stays as it is.
  f.kept = NumericalDataTri(*f.w, f.V("x"), f.V("y"), f.V("z"), x, y, z, "Reciprocal", "", "Square Root");
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 5, 6}));
  EXPECT_EQ(Tail(x), (std::vector<double>{0.5, 1.0 / 7.0, 1}));
  EXPECT_EQ(x.size(), y.size());
  EXPECT_EQ(y.size(), z.size());
}

TEST(NumericalCut, OneLevelOfOneOrTwoCategories) {
  Fixture f(kSix, true);
  std::vector<double> v;
  f.kept = NumericalCut(*f.w, f.V("x"), f.C("g"), f.Level("g", "A"), v, "");
  EXPECT_EQ(Tail(v), (std::vector<double>{-3}));  // observations 2 and 5 are outside the slice
  EXPECT_EQ(f.Map(), (std::vector<Integer>{3}));
  // g has no level 9, so no observation matches.
  f.kept = NumericalCut(*f.w, f.V("x"), f.C("g"), 9, v, "");
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(f.kept.size(), 1u);
  // Category 0 has code 0 everywhere: level 0 is every usable value.
  f.kept = NumericalCut(*f.w, f.V("x"), 0, 0, v, "Sqrt");
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 4, 6}));

  Integer b = f.Level("g", "B");
  // Both conditions must hold. Observations 1 and 6 are B, but the cell of observation 6 reads
  // "yes " and is not the level "Yes", so only z = 5 remains.
  f.kept = NumericalCutCut(*f.w, f.V("z"), f.C("g"), b, f.C("c"), f.Level("c", "Yes"), v);
  EXPECT_EQ(Tail(v), (std::vector<double>{5}));
  f.kept = NumericalCutCut(*f.w, f.V("z"), f.C("g"), b, f.C("g"), b, v);
  EXPECT_EQ(Tail(v), (std::vector<double>{5, 3}));
  // One cell cannot be B and A at once, so the result is empty.
  f.kept = NumericalCutCut(*f.w, f.V("z"), f.C("g"), b, f.C("g"), f.Level("g", "A"), v);
  EXPECT_EQ(v.size(), 1u);
}

TEST(NumericalCutTwoGroups, CodesTheTwoLevels) {
  Fixture f("v,g\n-4,a\n9,b\n16,a\n3,c\n");
  std::vector<double> v;
  std::vector<Integer> groups;
  Integer a = f.Level("g", "a"), b = f.Level("g", "b");
  // The codes are 1 for the first level passed and 2 for the second, whatever their level numbers
  // are. The value -4 has no square root and is left out, and the row of c belongs to neither
  // level.
  f.kept = NumericalCutTwoGroups(*f.w, f.V("v"), f.C("g"), a, b, v, groups, "Sqrt");
  EXPECT_EQ(Tail(v), (std::vector<double>{9, 16}));  // selected by the transform, not transformed
  EXPECT_EQ(Tail(groups), (std::vector<Integer>{2, 1}));
  EXPECT_EQ(f.Map(), (std::vector<Integer>{2, 3}));
  // With the levels swapped, the same rows change codes: the a rows now get 2 and the b row 1.
  f.kept = NumericalCutTwoGroups(*f.w, f.V("v"), f.C("g"), b, a, v, groups, "");
  EXPECT_EQ(Tail(groups), (std::vector<Integer>{2, 1, 2}));
  // When both arguments name the same level, the first one wins and each row gets code 1.
  f.kept = NumericalCutTwoGroups(*f.w, f.V("v"), f.C("g"), a, a, v, groups, "");
  EXPECT_EQ(Tail(groups), (std::vector<Integer>{1, 1}));
}

TEST(NumericalCutBi, SplitsPairsByCode) {
  std::vector<double> xo = {5, 5}, yo;
  // Works on vectors that were already extracted, so there is no data window and no observation
  // map. Their leading 0 is the unused element, and the old contents of xo are replaced.
  NumericalCutBi({0, 1, 2, 3}, {0, 10, 20, 30}, {0, 1, 2, 1}, 1, xo, yo);
  EXPECT_EQ(Tail(xo), (std::vector<double>{1, 3}));
  EXPECT_EQ(Tail(yo), (std::vector<double>{10, 30}));
  NumericalCutBi({0, 1, 2, 3}, {0, 10, 20, 30}, {0, 1, 2, 1}, 3, xo, yo);
  EXPECT_EQ(xo.size(), 1u);
  EXPECT_EQ(yo.size(), 1u);
  NumericalCutBi({0, 1, 2, 3}, {0, 10}, {0, 1, 1, 1}, 1, xo, yo);  // a short y is not read past
  EXPECT_EQ(Tail(yo), (std::vector<double>{10}));
}

TEST(GroupedExtraction, CodesAndCountsEveryLevel) {
  Fixture f(kSix, true);
  Integer g = f.C("g");
  Integer a = f.Level("g", "A"), b = f.Level("g", "B");
  // Filled with odd values to show what is overwritten: element 0 keeps its 42, the elements of
  // the two levels are counted afresh and the surplus is cut off.
  std::vector<double> v, counts = {42, 9, 9, 9, 9, 9, 9, 9};  // longer than the levels
  std::vector<Integer> groups;
  f.kept = NumericalDataGroup(*f.w, f.V("x"), g, v, groups, counts, "");
  EXPECT_EQ(Tail(v), (std::vector<double>{2, -3, 1}));  // observation 4's grouping cell is empty
  std::vector<Integer> expectedGroups = {b, a, b};
  EXPECT_EQ(Tail(groups), expectedGroups);
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 3, 6}));
  ASSERT_EQ(counts.size(), 3u);  // ends at the number of levels
  EXPECT_EQ(counts[0], 42);
  EXPECT_EQ(counts[static_cast<std::size_t>(a)], 1);
  EXPECT_EQ(counts[static_cast<std::size_t>(b)], 2);

  // The only A inside the slice has x = -3 and drops out. Its count must remain as 0, so that
  // counts can still be indexed by level code.
  f.kept = NumericalDataGroup(*f.w, f.V("x"), g, v, groups, counts, "Log10");
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 6}));
  EXPECT_EQ(counts[static_cast<std::size_t>(a)], 0);  // kept, with 0

  std::vector<double> x, y;
  f.kept = NumericalDataBiGroup(*f.w, f.V("x"), f.V("y"), g, x, y, groups);
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 3, 6}));
  EXPECT_EQ(Tail(y), (std::vector<double>{1, 3, 6}));
  EXPECT_EQ(Tail(groups), expectedGroups);

  f.kept = NumericalCutGroup(*f.w, f.V("z"), f.C("c"), 0, g, v, groups, counts);  // level 0: empty category cells
  EXPECT_EQ(v.size(), 1u);  // observation 4 has an empty grouping cell too
  f.kept = NumericalCutGroup(*f.w, f.V("z"), f.C("c"), f.Level("c", "Yes"), g, v, groups, counts);
  EXPECT_EQ(Tail(v), (std::vector<double>{5}));
  EXPECT_EQ(counts[static_cast<std::size_t>(b)], 1);
  EXPECT_EQ(counts[static_cast<std::size_t>(a)], 0);

  // An invalid variable still leaves counts at its full size with zeros, so a caller can loop over
  // the levels without a special case.
  f.kept = NumericalDataGroup(*f.w, 0, g, v, groups, counts, "");
  EXPECT_EQ(v.size(), 1u);
  EXPECT_EQ(groups.size(), 1u);
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts[1] + counts[2], 0);
}

// A level list out of date with the cells names fewer levels than the codes
// do: every grouped extractor leaves out the codes beyond it (and so never
// counts past the end of its counts).
TEST(GroupedExtraction, LeavesOutCodesBeyondTheLevelList) {
  Fixture f(kSix, true);
  const Integer g = f.C("g");
  ASSERT_EQ(f.Level("g", "B"), 1);  // B is the larger level inside the slice
  ASSERT_EQ(f.w->Groups[static_cast<std::size_t>(g)], 2);
  // Changes only the number of levels and leaves the codes in the cells alone, which creates the
  // mismatch under test.
  f.w->Groups[static_cast<std::size_t>(g)] = 1;  // A (code 2) is beyond the list

  // Wraps extractors with different parameter lists in one signature. The lambdas write to the x,
  // y and counts declared below by reference, so each run overwrites the results of the one
  // before.
  struct Case {
    const char* extractor;
    std::function<Observations(std::vector<Integer>&)> extract;
  };
  std::vector<double> x, y, counts;
  const std::vector<Case> cases = {
      {"NumericalDataGroup",
       [&](std::vector<Integer>& groups) { return NumericalDataGroup(*f.w, f.V("x"), g, x, groups, counts, ""); }},
      {"NumericalDataBiGroup",
       [&](std::vector<Integer>& groups) { return NumericalDataBiGroup(*f.w, f.V("x"), f.V("y"), g, x, y, groups); }},
      {"NumericalCutGroup",
       [&](std::vector<Integer>& groups) { return NumericalCutGroup(*f.w, f.V("x"), 0, 0, g, x, groups, counts); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extractor);
    std::vector<Integer> groups;
    f.kept = c.extract(groups);
    // Observation 3 is the A with code 2 and drops out along with observation 4, whose grouping
    // cell is empty. The codes that remain are both 1.
    EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 6}));
    EXPECT_EQ(Tail(groups), (std::vector<Integer>{1, 1}));
    EXPECT_EQ(Tail(x), (std::vector<double>{2, 1}));
  }
}

TEST(CensoredExtraction, FlagsYesInAnyLetterCase) {
  Fixture f(kSix, true);
  std::vector<double> times = {7, 7, 7};
  std::vector<bool> censored;
  f.kept = NumericalDataCensored(*f.w, f.V("x"), f.C("c"), times, censored);
  EXPECT_EQ(Tail(times), (std::vector<double>{2, -3, 5, 1}));  // 0 and negative times as they stand
  EXPECT_EQ(f.Map(), (std::vector<Integer>{1, 3, 4, 6}));
  // "Yes", "YES", an empty cell, "yes " with a trailing blank.
  EXPECT_EQ(censored, (std::vector<bool>{false, true, true, false, false}));

  // Category 0 means there is no censoring variable, so each flag is false, including the unused
  // first one.
  f.kept = NumericalDataCensored(*f.w, f.V("x"), 0, times, censored);
  EXPECT_EQ(censored, (std::vector<bool>{false, false, false, false, false}));

  // The censoring category comes before the one that selects the group. Observation 3 is the only
  // A inside the slice, and its "YES" sets the flag.
  f.kept = NumericalCutCensored(*f.w, f.V("x"), f.C("c"), f.C("g"), f.Level("g", "A"), times, censored);
  EXPECT_EQ(Tail(times), (std::vector<double>{-3}));
  EXPECT_EQ(censored, (std::vector<bool>{false, true}));
  // Level 0 selects the empty cells of g, which inside the slice is observation 4 alone.
  f.kept = NumericalCutCensored(*f.w, f.V("x"), f.C("c"), f.C("g"), 0, times, censored);
  EXPECT_EQ(f.Map(), (std::vector<Integer>{4}));
}

}  // namespace
