// Reading a data window's typed arrays through its members: a variable,
// category or observation outside the arrays reads as absent, never out of
// bounds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/datawindow.h"
#include "support/datasets.h"

namespace datadoor_test {

// Keeps the observations whose "keep" cell is "in".
class KeepIn : public SliceCondition {
 public:
  String SliceVariableName() const override { return "keep"; }
  bool IncludeCase(const String& value) const override { return value == "in"; }
};

// x is missing at observation 2; observation 3 lies outside the slice.
const char* kData = "x,g,keep\n1.5,a,in\n*,b,in\n3,a,out\n4,a,in\n";

TEST(DataDoor, EveryReadOutsideTheArraysIsAbsent) {
  auto w = TestDriver::DataSetFromText(kData);
  KeepIn slice;
  w->AddSlice(&slice);
  w->UpdateSliced();
  const DataWindow& d = *w;
  const Integer x = d.ContinuousID("x"), g = d.CategoricalID("g");
  const Integer a = d.GroupID(g, "a");
  ASSERT_GT(x, 0);
  ASSERT_GT(a, 0);

  struct Case {
    const char* read;
    Integer got, expected;
  };
  const Case cases[] = {
      {"present", d.IsPresent(x, 1), 1},
      {"missing", d.IsPresent(x, 2), 0},
      {"variable 0", d.IsPresent(0, 1), 0},
      {"variable past the last", d.IsPresent(x + 99, 1), 0},
      {"observation 0", d.IsPresent(x, 0), 0},
      {"observation past the last", d.IsPresent(x, 5), 0},
      {"inside the slice", d.InSlice(1), 1},
      {"outside the slice", d.InSlice(3), 0},
      {"slice at observation 0", d.InSlice(0), 0},
      {"slice past the last", d.InSlice(5), 0},
      {"slice before the first", d.InSlice(-1), 0},
      {"code of a level", d.CodeOf(g, 4), a},
      {"code outside the slice", d.CodeOf(g, 3), 0},
      {"category 0", d.CodeOf(0, 1), 0},
      {"category past the last", d.CodeOf(g + 99, 1), 0},
      {"negative category", d.CodeOf(-1, 1), 0},
      {"code past the last observation", d.CodeOf(g, 5), 0},
      {"levels inside the slice", d.LevelCount(g), 2},
      {"levels of category 0", d.LevelCount(0), 0},
      {"levels past the last category", d.LevelCount(g + 99), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.read;

  EXPECT_EQ(d.Value(x, 1), 1.5);
  EXPECT_EQ(d.Value(x, 4), 4);
  EXPECT_TRUE(std::isnan(d.Value(x + 99, 1)));
  EXPECT_TRUE(std::isnan(d.Value(x, 5)));
  w->SlicesOff();
}

// A level count whose category has no codes (the level lists ran ahead of
// the codes) counts no levels, so no code is ever looked up beyond them.
TEST(DataDoor, ALevelListWithoutCodesHasNoLevels) {
  auto w = TestDriver::DataSetFromText(kData);
  const Integer past = static_cast<Integer>(w->Groups.size());
  ASSERT_GT(past, w->Code.Rows());
  w->Groups.push_back(3);
  EXPECT_EQ(w->LevelCount(past), 0);
  EXPECT_EQ(w->CodeOf(past, 1), 0);
}

}  // namespace
