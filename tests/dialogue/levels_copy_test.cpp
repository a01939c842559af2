// The copy of a large data window that the dialogue reads is made a part at
// each turn, its level names and texts too: copied so, it gives the
// dialogue what the data window gives read at once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/besidework.h"
#include "data/datawindow.h"
#include "dialogue/collect.h"
#include "platform/text.h"
#include "support/datasets.h"

namespace levels_copy_test {

using BesideWork::PartCopy;
using TestDriver::DataSetFromText;

// Every name of a kind of variable, for the copy.
std::vector<String> All(const NameList& list) {
  std::vector<String> names;
  for (std::size_t k = 1; k < list.size(); ++k) names.emplace_back(list[k]);
  return names;
}

// Rows of users' headings (spaces, units, a comma, letter cases): row r's
// cells from cell(r, column), columns Name, Smoking status, Site, Code,
// "Weight, kg".
String Rows(int rows, const std::function<String(int row, int column)>& cell) {
  String text = "Name,Smoking status,Site,Code,\"Weight, kg\"\n";
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < 5; ++c) text += (c > 0 ? "," : "") + cell(r, c);
    text += "\n";
  }
  return text;
}

String Plain(int r, int c) {
  switch (c) {
    case 0: return "P" + std::to_string(r);
    case 1: return r % 3 == 0 ? "never" : r % 3 == 1 ? "Current smoker" : "current smoker";
    case 2: return "north";
    case 3: return "C" + std::to_string(r * 7 % 41);
    default: return std::to_string(50 + r % 13) + ".5";
  }
}

void ExpectSameSnapshot(const Dialogue::DataSnapshot& copied, const Dialogue::DataSnapshot& direct) {
  EXPECT_EQ(copied.NameVariable, direct.NameVariable);
  ASSERT_EQ(copied.Observations, direct.Observations);
  EXPECT_EQ(copied.Persons, direct.Persons);
  EXPECT_EQ(copied.Sliced, direct.Sliced);
  ASSERT_EQ(copied.Categorical.size(), direct.Categorical.size());
  for (std::size_t k = 0; k < direct.Categorical.size(); ++k) {
    const auto &a = copied.Categorical[k], &b = direct.Categorical[k];
    SCOPED_TRACE(b.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Names, b.Names);
    EXPECT_EQ(a.Levels, b.Levels);
    EXPECT_EQ(a.Cells, b.Cells);
    EXPECT_EQ(a.Codes, b.Codes);
  }
  ASSERT_EQ(copied.Continuous.size(), direct.Continuous.size());
  for (std::size_t k = 0; k < direct.Continuous.size(); ++k) {
    const auto &a = copied.Continuous[k], &b = direct.Continuous[k];
    SCOPED_TRACE(b.Name);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Present, b.Present);
    for (std::size_t r = 0; r < b.Present.size() && r < a.Values.size(); ++r)
      if (b.Present[r]) {
        EXPECT_EQ(a.Values[r], b.Values[r]) << r;
      }
  }
}

// What the dialogue reads of the copy is what it reads of the data set, and
// every categorical variable's level names are the data set's.
void ExpectReadsAsTheData(const DataWindow& copy, const DataWindow& data) {
  ExpectSameSnapshot(Dialogue::TakeSnapshot(copy, "t"), Dialogue::TakeSnapshot(data, "t"));
  for (Integer v = 1; v < static_cast<Integer>(data.CategoricalVariable.size()); ++v) {
    std::vector<String> copied, levels;
    copy.Names(v, copied);
    data.Names(v, levels);
    EXPECT_EQ(copied, levels) << data.CategoricalVariable[static_cast<std::size_t>(v)];
    EXPECT_EQ(copy.Group[static_cast<std::size_t>(v)].Name, data.Group[static_cast<std::size_t>(v)].Name);
  }
}

class LevelsCopyTest : public ::testing::Test {
 protected:
  void TearDown() override { PartCopy::FewestLevels = PartCopy::kFewestLevels; }
};

// A few levels a step: the names and texts of every variable take many
// steps, each variable's ending within a step and the next beginning there.
TEST_F(LevelsCopyTest, LevelsCopiedAFewAtEachStepGiveWhatTheDataSetGives) {
  struct Case {
    const char* what;
    std::function<String(int, int)> cell;
  };
  const std::vector<Case> cases = {
      {"as read", Plain},
      {"names with blanks and accents",
       [](int r, int c) {
         const char* const names[] = {"J\xC3\xBCrgen M\xC3\xBCller ", "Ann  Lee ", "Zo\xC3\xAB ", "\xC3\x89mile d'Arc "};
         return c == 0 ? String(names[r % 4]) + std::to_string(r) : Plain(r, c);
       }},
      {"levels of one value and of as many as the rows",
       [](int r, int c) { return c == 3 ? "code " + std::to_string(r) : c == 1 ? String("never") : Plain(r, c); }},
      {"missing cells",
       [](int r, int c) {
         if (r % 5 == 0 && c != 2) return String(c == 3 ? "*" : "");
         if (r % 7 == 0 && c == 4) return String("x");
         return Plain(r, c);
       }},
  };
  for (const Case& c : cases) {
    auto data = DataSetFromText(Rows(60, c.cell));
    ASSERT_GT(data->CategoricalID("Name"), 0) << c.what;
    for (const Integer fewest : {1, 3, 64}) {
      SCOPED_TRACE(String(c.what) + ", " + std::to_string(fewest) + " a step");
      PartCopy::FewestLevels = fewest;
      PartCopy part(*data, All(data->ContinuousVariable), All(data->CategoricalVariable));
      Integer steps = 1;
      PartCopy::Step step;
      while ((step = part.CopyStep(*data, 1)) == PartCopy::Step::More) ++steps;
      ASSERT_EQ(step, PartCopy::Step::Done);
      if (fewest == 1) {
        EXPECT_GT(steps, 120) << "a level name or text a step";
      }
      ExpectReadsAsTheData(part.Copied(), *data);
      ExpectReadsAsTheData(*data->CopyOfVariables(All(data->ContinuousVariable), All(data->CategoricalVariable)),
                           *data);
    }
  }
}

// The first step copies no more levels than a step takes, and no codes:
// the codes of a part mean the levels copied before it.
TEST_F(LevelsCopyTest, TheFirstStepCopiesAFewLevelsAndNoCodes) {
  String text = "Name,x\n";
  for (int r = 1; r <= 60; ++r) text += Plain(r, 0) + "," + Plain(r, 4) + "\n";
  auto data = DataSetFromText(text);
  PartCopy::FewestLevels = 5;
  PartCopy part(*data, {"x"}, {"Name"});
  ASSERT_EQ(part.CopyStep(*data, 4), PartCopy::Step::More);
  const DataWindow& copy = part.Copied();
  EXPECT_EQ(copy.Group[1].Number(), 5) << "of " << data->LevelCount(data->CategoricalID("Name"));
  EXPECT_EQ(copy.CodeOf(1, 1), 0);
  // Each step after takes as few, names and then texts, till the codes.
  Integer steps = 1, before = copy.Group[1].Number();
  while (copy.CodeOf(1, 1) == 0) {
    ASSERT_EQ(part.CopyStep(*data, 4), PartCopy::Step::More);
    EXPECT_LE(copy.Group[1].Number() - before, 5);
    before = copy.Group[1].Number();
    ++steps;
  }
  EXPECT_EQ(steps, (60 + 60) / 5);
  EXPECT_EQ(part.CopyAll(*data), PartCopy::Step::Done);
  ExpectReadsAsTheData(part.Copied(), *data);
}

// A level renamed while the levels are copied, among those copied or those
// left, makes the copy stale or leaves it reading as the data set now
// reads; a number edited meanwhile leaves it whole.
TEST_F(LevelsCopyTest, ALevelRenamedWhileTheLevelsAreCopiedNeverMixesTwoLevelLists) {
  struct Case {
    const char* what;
    Integer steps;  // before the change
    Integer row, column;
    const char* cell;
    bool mayBeStale;
  };
  const Case cases[] = {
      {"a copied name renamed", 2, 0, 0, "P1 renamed", true},
      {"a name to come renamed", 2, 58, 0, "P59 renamed", true},
      {"a name renamed while the texts are copied", 14, 0, 0, "P1 renamed", true},
      {"a number edited", 2, 3, 4, "99", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = DataSetFromText(Rows(60, Plain));
    PartCopy::FewestLevels = 5;
    PartCopy part(*data, All(data->ContinuousVariable), All(data->CategoricalVariable));
    for (Integer s = 1; s <= c.steps; ++s) ASSERT_EQ(part.CopyStep(*data, 4), PartCopy::Step::More);
    ASSERT_TRUE(data->EditCell(c.row, c.column, c.cell));
    const PartCopy::Step step = part.CopyAll(*data);
    if (!c.mayBeStale) {
      EXPECT_EQ(step, PartCopy::Step::Done);
    }
    if (step != PartCopy::Step::Stale) ExpectReadsAsTheData(part.Copied(), *data);
  }
}

// The rows of women alone.
class Women : public SliceCondition {
 public:
  String SliceVariableName() const override { return "sex"; }
  bool IncludeCase(const String& value) const override { return value == "F"; }
};

// An edit between the parts that numbers a column's texts anew but leaves
// its levels as they were: the levels are those of the rows inside the
// slice, the texts of a column of more names than the table keeps coded
// are numbered over every row in the order the rows give them, and the
// first row, outside, is given a name that came later. Every observation
// of the copy keeps the text of the level its code means, whether the copy
// goes on or begins again.
TEST_F(LevelsCopyTest, TextsNumberedAnewBetweenThePartsStillMeanTheLevelsOfTheCodes) {
  const int rows = 66000;
  String text = "Name,sex\n";
  for (int r = 1; r <= rows; ++r) text += "P" + std::to_string(r) + (r % 2 == 1 ? ",M\n" : ",F\n");
  auto data = DataSetFromText(text);
  Women slice;
  data->AddSlice(&slice);
  data->UpdateSliced();
  const Integer v = data->CategoricalID("Name");
  ASSERT_GT(v, 0);
  std::vector<String> levels;
  data->Names(v, levels);
  PartCopy part(*data, All(data->ContinuousVariable), All(data->CategoricalVariable));
  // Past the levels and texts, into the observations.
  const Integer cells = Integer{1} << 15;
  do {
    ASSERT_EQ(part.CopyStep(*data, cells), PartCopy::Step::More);
  } while (part.Copied().CodeOf(1, 2) == 0);
  ASSERT_TRUE(data->EditCell(0, 0, "P3"));
  std::vector<String> now;
  data->Names(v, now);
  ASSERT_EQ(now, levels) << "the edit leaves the levels as they were";
  const PartCopy::Step step = part.CopyAll(*data);
  std::unique_ptr<PartCopy> again;
  if (step == PartCopy::Step::Stale) {
    again = std::make_unique<PartCopy>(*data, All(data->ContinuousVariable), All(data->CategoricalVariable));
    ASSERT_EQ(again->CopyAll(*data), PartCopy::Step::Done);
  } else {
    ASSERT_EQ(step, PartCopy::Step::Done);
  }
  const DataWindow& copy = (again ? *again : part).Copied();
  for (Integer k = 1; k < static_cast<Integer>(copy.CategoricalVariable.size()); ++k) {
    SCOPED_TRACE(copy.CategoricalVariable[static_cast<std::size_t>(k)]);
    const std::vector<String>& named = copy.Group[static_cast<std::size_t>(k)].Name;
    Integer wrong = 0;
    for (Integer i = 1; i <= copy.Observations; ++i) {
      const auto code = static_cast<std::size_t>(copy.CodeOf(k, i));
      if (code == 0) continue;
      ASSERT_LT(code, named.size());
      if (copy.CategoricalText(k, i) != named[code] && ++wrong <= 3)
        ADD_FAILURE() << "observation " << i << " reads " << copy.CategoricalText(k, i) << " under the level "
                      << named[code];
    }
    EXPECT_EQ(wrong, 0);
  }
  data->RemoveSlice(slice.ChildID);
}

}  // namespace levels_copy_test
