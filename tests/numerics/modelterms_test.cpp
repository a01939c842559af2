/*
 * Checks how factor texts such as "Sex:M" turn into the numeric terms of a model: variable
 * numbers, categorical flags and level codes. A small data window supplies the names, and
 * ModelClass reaches it through the plain pointer DataSet, so the window must be set before names
 * are looked up and must outlive the model. The Add calls append to parallel lists that are read
 * from element 1. A name that cannot be found keeps its place in the term as UnknownVariable and
 * is also recorded in Unknown.
 */
#include "numerics/modelterms.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/datafile.h"

namespace modelterms_test {

// Continuous Age and Height (1 and 2); categorical Sex (1) with levels F, M.
std::unique_ptr<DataWindow> Window() {
  DataFiles::ReadResult r =
      DataFiles::ReadDataText("Age,Height,Sex\n31,1.62,F\n45,1.80,M\n27,1.71,F\n52,1.58,F\n38,1.77,M\n");
  // EXPECT rather than ASSERT, because ASSERT macros return without a value and this function
  // returns a pointer.
  EXPECT_TRUE(r.Opened);
  // Read before the call that moves the table: arguments may be evaluated in either order, so
  // asking inside the call could meet a table already moved from.
  const Integer columns = r.Table.ColumnCount();
  std::unique_ptr<DataWindow> w = DataWindow::Create(std::move(r.Table), columns);
  EXPECT_EQ(w->ContinuousID("Age"), 1);
  EXPECT_EQ(w->ContinuousID("Height"), 2);
  EXPECT_EQ(w->CategoricalID("Sex"), 1);
  EXPECT_EQ(w->GroupID(1, "F"), 1);
  return w;
}

// Drops the unused element 0; Element must hold at least that one, or begin() + 1 would pass the
// end.
std::vector<Integer> Elements(const IntegerVector& v) { return std::vector<Integer>(v.Element.begin() + 1, v.Element.end()); }
std::vector<bool> Elements(const BooleanVector& v) { return std::vector<bool>(v.Element.begin() + 1, v.Element.end()); }

TEST(ModelClass, TranslatesFactorTexts) {
  auto w = Window();
  ModelClass m;
  m.DataSet = w.get();
  struct Case {
    const char* name;
    bool categorical;
    // GetID may leave code as it was. "Sex:X" keeps the 5 because no level was found, while "Sex"
    // without a level turns 7 into 0.
    Integer codeBefore;
    bool resolved;
    Integer id, code;
  } cases[] = {
      {"constant", true, 7, true, 0, 0},
      {"Height", false, 7, true, 2, 0},
      {"height", false, 7, true, 2, 0},
      {"Sex:M", true, 0, true, 1, 2},
      {"Sex:m", true, 0, true, 1, 2},
      {"Sex", true, 7, true, 1, 0},
      // Names that resolve to nothing are reported, never taken for the constant.
      {"Weight", false, 7, false, ModelClass::UnknownVariable, 0},
      {"Sex:X", true, 5, false, ModelClass::UnknownVariable, 5},
      {"Colour:red", true, 5, false, ModelClass::UnknownVariable, 5},
      {"Colour", true, 7, false, ModelClass::UnknownVariable, 0},
      {"Sex:M", false, 7, false, ModelClass::UnknownVariable, 0},  // looked up whole among the continuous
  };
  // Unknown starts with an empty entry in slot 0; failed names follow in the order of the lookups,
  // spelt as given.
  std::vector<String> unknown = {""};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 99 is no variable number in this window, so an id left unset would show.
    Integer id = 99, code = c.codeBefore;
    EXPECT_EQ(m.GetID(c.name, c.categorical, id, code), c.resolved);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(code, c.code);
    if (!c.resolved) unknown.push_back(c.name);
  }
  EXPECT_EQ(m.Unknown, unknown);
}

TEST(ModelClass, BuildsTheTermsOfAModelList) {
  auto w = Window();
  ModelClass m;
  m.DataSet = w.get();
  // Rows Constant, Age, Sex:M, Age * Sex:M and Height^2, as the windows add them.
  m.AddIndex(0);
  // The constant resolves to 0 whatever its flag: the table above passes it as categorical, this
  // call does not.
  m.AddSingle("Constant", false);
  m.AddIndex(1);
  m.AddSingle("Age", false);
  m.AddIndex(2);
  m.AddSingle("Sex:M", true);
  m.AddIndex(3);
  m.AddInteraction("Age", "Sex:M", false, true);
  m.AddIndex(4);
  m.AddSquare("Height", false);

  EXPECT_EQ(m.Index, (std::vector<Integer>{0, 0, 1, 2, 3, 4}));
  EXPECT_EQ(m.Variables, 5);
  // The constant counts as a main term and the square as an interaction, so 3 + 2 gives the 5
  // variables.
  EXPECT_EQ(m.Mains, 3);
  EXPECT_EQ(m.Interactions, 2);
  ASSERT_EQ(m.Variable.size(), 6u);
  ASSERT_EQ(m.Categorical.size(), 6u);
  ASSERT_EQ(m.Code.size(), 6u);
  // A square is stored as a variable paired with itself, {2, 2} for Height. Age and Sex are both
  // number 1, and only the categorical flag tells them apart.
  const std::vector<std::vector<Integer>> variables = {{0}, {1}, {1}, {1, 1}, {2, 2}};
  const std::vector<std::vector<bool>> categorical = {{false}, {false}, {true}, {false, true}, {false, false}};
  const std::vector<std::vector<Integer>> codes = {{0}, {0}, {2}, {0, 2}, {0, 0}};
  for (std::size_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(Elements(m.Variable[k]), variables[k - 1]) << "term " << k;
    EXPECT_EQ(Elements(m.Categorical[k]), categorical[k - 1]) << "term " << k;
    EXPECT_EQ(Elements(m.Code[k]), codes[k - 1]) << "term " << k;
    EXPECT_EQ(m.Variable[k].Number(), m.Code[k].Number());
  }
  // Just the empty slot 0, so every name was resolved.
  EXPECT_EQ(m.Unknown.size(), 1u);
}

TEST(ModelClass, AnUnknownTermKeepsTheListWholeAndIsNamed) {
  auto w = Window();
  ModelClass m;
  m.DataSet = w.get();
  m.AddIndex(0);
  m.AddSingle("Constant", false);
  m.AddIndex(1);
  m.AddInteraction("Age", "Weight", false, false);
  EXPECT_EQ(m.Variables, 2);
  // Age keeps its number 1 and Weight still fills the second place, so the term has both its
  // factors.
  EXPECT_EQ(Elements(m.Variable[2]), (std::vector<Integer>{1, ModelClass::UnknownVariable}));
  EXPECT_EQ(m.Unknown, (std::vector<String>{"", "Weight"}));

  ModelClass without;  // no data window: every name but the constant is unknown
  without.AddSingle("Constant", false);
  without.AddSingle("Age", false);
  EXPECT_EQ(Elements(without.Variable[1]), (std::vector<Integer>{0}));
  EXPECT_EQ(Elements(without.Variable[2]), (std::vector<Integer>{ModelClass::UnknownVariable}));
  EXPECT_EQ(without.Unknown, (std::vector<String>{"", "Age"}));
}

TEST(ModelClass, LastEqualLevelWins) {
  DataFiles::ReadResult r = DataFiles::ReadDataText("g\na\nA\na\nA\nb\n");
  DataWindow w;
  w.SetTable(std::move(r.Table));
  w.SetObservations();
  w.ClassifyVariables();
  ModelClass m;
  m.DataSet = &w;
  Integer id = 0, code = 0;
  // Must stop on failure, since id is used as an index next.
  ASSERT_TRUE(m.GetID("g:A", true, id, code));
  Integer levels = w.Groups[static_cast<std::size_t>(id)];
  // The expected code is searched for in the window itself, so the test holds whether a and A form
  // one level or two, and wherever they stand.
  Integer last = 0;
  for (Integer i = 1; i <= levels; ++i)
    if (w.Group[static_cast<std::size_t>(id)].Name[static_cast<std::size_t>(i)] == "a" ||
        w.Group[static_cast<std::size_t>(id)].Name[static_cast<std::size_t>(i)] == "A")
      last = i;
  EXPECT_EQ(code, last);
}

}  // namespace
