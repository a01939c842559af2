// The copy of some variables of a data set that work beside the main thread
// reads: every read of the copy gives what the same read of the data set
// gives, whatever made a cell missing, and the copy keeps its values when the
// data set changes after it was made.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/besidework.h"
#include "data/datawindow.h"
#include "support/datasets.h"

namespace variablecopy_test {

using TestDriver::DataSetFromText;

class OddSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "k"; }
  bool IncludeCase(const String& value) const override { return value != "2"; }
};

// t: texts with an empty field, a "*" and letter cases of one level; g: a
// numeric grouping column (few distinct numbers) with "*", a text that is no
// number and an empty field; x: numbers with both kinds of missing; k: a
// slice key. The eight rows three times over.
String Cells() {
  const String rows =
      "a,1,1.5,1\n"
      "B,2,*,2\n"
      "b,*,2.5,1\n"
      ",3,x,1\n"
      "*,none,3,2\n"
      "c,,4,1\n"
      "A,1,,1\n"
      "c,2,7,2\n";
  return "t,g,x,k\n" + rows + rows + rows;
}

void ExpectSameReads(const DataWindow& data, const DataWindow& copy, const std::vector<String>& continuous,
                     const std::vector<String>& categorical) {
  ASSERT_EQ(copy.Observations, data.Observations);
  for (Integer i = 0; i <= data.Observations + 1; ++i) EXPECT_EQ(copy.InSlice(i), data.InSlice(i)) << i;
  EXPECT_EQ(copy.ConfidenceLevel, data.ConfidenceLevel);
  for (std::size_t k = 0; k < continuous.size(); ++k) {
    const String& name = continuous[k];
    const Integer v = data.ContinuousID(name), c = copy.ContinuousID(name);
    ASSERT_GT(v, 0) << name;
    EXPECT_EQ(c, static_cast<Integer>(k) + 1) << name;
    EXPECT_EQ(copy.IsContinuous(name), data.IsContinuous(name)) << name;
    for (Integer i = 0; i <= data.Observations + 1; ++i) {
      ASSERT_EQ(copy.IsPresent(c, i), data.IsPresent(v, i)) << name << " " << i;
      if (data.IsPresent(v, i)) {
        EXPECT_EQ(copy.Value(c, i), data.Value(v, i)) << name << " " << i;
      }
    }
  }
  for (std::size_t k = 0; k < categorical.size(); ++k) {
    const String& name = categorical[k];
    const Integer v = data.CategoricalID(name), c = copy.CategoricalID(name);
    ASSERT_GT(v, 0) << name;
    EXPECT_EQ(c, static_cast<Integer>(k) + 1) << name;
    EXPECT_EQ(copy.IsCategorical(name), data.IsCategorical(name)) << name;
    EXPECT_EQ(copy.LevelCount(c), data.LevelCount(v)) << name;
    std::vector<String> copied, levels;
    copy.Names(c, copied);
    data.Names(v, levels);
    EXPECT_EQ(copied, levels) << name;
    for (Integer i = 0; i <= data.Observations + 1; ++i) {
      EXPECT_EQ(copy.CategoricalText(c, i), data.CategoricalText(v, i)) << name << " " << i;
      EXPECT_EQ(copy.CodeOf(c, i), data.CodeOf(v, i)) << name << " " << i;
    }
  }
}

TEST(VariableCopy, ReadsAsTheDataSetDoesWithEveryKindOfMissingCell) {
  struct Case {
    const char* what;
    void (*change)(DataWindow&);
  };
  const std::vector<Case> cases = {
      {"as read", [](DataWindow&) {}},
      // An edited column is kept as plain text rather than numbers for its texts.
      {"edited", [](DataWindow& d) { ASSERT_TRUE(d.EditCell(0, 0, "")); ASSERT_TRUE(d.EditCell(5, 1, "?")); }},
      {"sorted", [](DataWindow& d) { d.SortByColumn(2, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = DataSetFromText(Cells());
    OddSlice slice;
    data->AddSlice(&slice);
    data->UpdateSliced();
    ASSERT_TRUE(data->SetConfidenceLevel("99%"));
    c.change(*data);
    ASSERT_GT(data->CategoricalID("g"), 0);
    // Names the copy leaves out (no such variable, one of the other kind)
    // and one named twice.
    auto copy = data->CopyOfVariables({"x", "t", "Z"}, {"g", "t", "Z", "g"});
    ExpectSameReads(*data, *copy, {"x"}, {"g", "t"});
    EXPECT_EQ(copy->ContinuousID("t"), 0);
    data->RemoveSlice(1);
  }
}

TEST(VariableCopy, KeepsItsCellsWhenTheDataSetChangesAfterwards) {
  auto data = DataSetFromText(Cells());
  auto copy = data->CopyOfVariables({"x"}, {"t"});
  const Integer levels = data->LevelCount(1);
  ASSERT_TRUE(data->EditCell(0, 0, "zz"));
  ASSERT_TRUE(data->EditCell(0, 2, "100"));
  data->SortByColumn(2, true);
  EXPECT_EQ(copy->CategoricalText(1, 1), "a");
  EXPECT_EQ(copy->CategoricalText(1, 4), "");
  EXPECT_EQ(copy->Value(1, 1), 1.5);
  EXPECT_EQ(copy->LevelCount(1), levels);
  EXPECT_NE(data->LevelCount(1), levels);
}

// Copied a few cells at a step, the copy reads as the one made at once:
// its variables, their numbers in the data set, every cell and the slice.
TEST(VariableCopy, CopiedAPartAtEachStepReadsAsTheDataSetDoes) {
  auto data = DataSetFromText(Cells());
  OddSlice slice;
  data->AddSlice(&slice);
  data->UpdateSliced();
  const std::vector<String> continuous{"x", "k", "t", "x"}, categorical{"g", "t"};
  for (const Integer cells : {1, 7, 8, 1000}) {
    SCOPED_TRACE(cells);
    BesideWork::PartCopy part(*data, continuous, categorical);
    Integer steps = 1;
    BesideWork::PartCopy::Step step;
    while ((step = part.CopyStep(*data, cells)) == BesideWork::PartCopy::Step::More) ++steps;
    ASSERT_EQ(step, BesideWork::PartCopy::Step::Done);
    // Two continuous and two categorical variables of 24 observations.
    EXPECT_EQ(steps, cells < 8 ? 24 : cells == 8 ? 12 : 1);
    ExpectSameReads(*data, part.Copied(), {"x", "k"}, {"g", "t"});
    EXPECT_EQ(part.Copied().Variable, data->CopyOfVariables(continuous, categorical)->Variable);
    EXPECT_EQ(part.ContinuousFrom(), (std::vector<Integer>{0, data->ContinuousID("x"), data->ContinuousID("k")}));
    EXPECT_EQ(part.CategoricalFrom(), (std::vector<Integer>{0, data->CategoricalID("g"), data->CategoricalID("t")}));
  }
  data->RemoveSlice(1);
}

// Over many observations the categorical variables' codes are copied a
// word at a time where a part begins a word and one at a time elsewhere,
// and their texts from the table's codes, from a dictionary or cell by cell:
// copied in parts of any size, as read, edited and sorted, the copy reads as
// the data set does.
TEST(VariableCopy, ManyObservationsCopiedInPartsOfAnySizeReadAsTheDataSetDoes) {
  String text = "t,g,x,k\n";
  const String cells = Cells();
  const String rows = cells.substr(cells.find('\n') + 1);
  for (int r = 0; r < 12; ++r) text += rows;
  const std::vector<std::pair<const char*, void (*)(DataWindow&)>> changes = {
      {"as read", [](DataWindow&) {}},
      {"edited", [](DataWindow& d) { ASSERT_TRUE(d.EditCell(3, 0, "Q")); ASSERT_TRUE(d.EditCell(200, 1, "?")); }},
      {"sorted", [](DataWindow& d) { d.SortByColumn(2, false); }},
  };
  for (const auto& [what, change] : changes) {
    auto data = DataSetFromText(text);
    change(*data);
    for (const Integer step : {1, 7, 261, 1000000}) {
      SCOPED_TRACE(String(what) + " " + std::to_string(step));
      BesideWork::PartCopy inParts(*data, {"x"}, {"t", "g"});
      BesideWork::PartCopy::Step at;
      while ((at = inParts.CopyStep(*data, step)) == BesideWork::PartCopy::Step::More) {
      }
      ASSERT_EQ(at, BesideWork::PartCopy::Step::Done);
      ExpectSameReads(*data, inParts.Copied(), {"x"}, {"t", "g"});
    }
  }
}

// A data set that changes under the copy in what the copy numbers or
// counts makes it stale; a cell of a number edited does not.
TEST(VariableCopy, ACopyMadeInPartsIsStaleWhenItsVariablesOrLevelsChange) {
  struct Case {
    const char* what;
    void (*change)(DataWindow&);
    bool stale;
  };
  const std::vector<Case> cases = {
      {"a number edited", [](DataWindow& d) { ASSERT_TRUE(d.EditCell(0, 2, "9")); }, false},
      {"a new level", [](DataWindow& d) { ASSERT_TRUE(d.EditCell(0, 0, "new")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = DataSetFromText(Cells());
    BesideWork::PartCopy part(*data, {"x"}, {"t"});
    ASSERT_EQ(part.CopyStep(*data, 5), BesideWork::PartCopy::Step::More);
    c.change(*data);
    EXPECT_EQ(part.CopyAll(*data) == BesideWork::PartCopy::Step::Stale, c.stale);
  }
}

// Codes copied before and after a level is renamed would mean other
// levels: "c" in place of the one "b" leaves as many levels, one of another
// name, and the copy is stale.
TEST(VariableCopy, ACopyMadeInPartsIsStaleWhenALevelIsRenamed) {
  auto data = DataSetFromText("t,x\nb,1\na,2\na,3\na,4\n");
  const Integer t = data->CategoricalID("t"), levels = data->LevelCount(t);
  BesideWork::PartCopy part(*data, {"x"}, {"t"});
  ASSERT_EQ(part.CopyStep(*data, 2), BesideWork::PartCopy::Step::More);
  ASSERT_TRUE(data->EditCell(0, 0, "c"));
  ASSERT_EQ(data->LevelCount(t), levels);
  EXPECT_EQ(part.CopyAll(*data), BesideWork::PartCopy::Step::Stale);
}

// Carried, the data set's colour variable is the copy's, and under a
// numeric colouring every observation's colour level reads as there,
// copied a part at each step; a new colour variable under the copy makes
// it stale.
TEST(VariableCopy, ACopyMadeInPartsCarriesTheColourVariableAndItsLevels) {
  for (const char* colour : {"x", "t"}) {
    for (const Integer cells : {1, 7, 1000}) {
      SCOPED_TRACE(String(colour) + " " + std::to_string(cells));
      auto data = DataSetFromText(Cells());
      data->SetColourVariable(data->VariableID(colour));
      BesideWork::PartCopy part(*data, {"x", "k"}, {"t"});
      part.CarryColour(*data);
      while (part.CopyStep(*data, cells) == BesideWork::PartCopy::Step::More) {
      }
      const DataWindow& copy = part.Copied();
      ASSERT_GT(copy.ColourVariable, 0);
      EXPECT_EQ(copy.Variable[static_cast<std::size_t>(copy.ColourVariable)], colour);
      if (String(colour) == "x") {
        for (Integer i = 0; i <= data->Observations + 1; ++i)
          EXPECT_EQ(copy.ObservationLevel(i), data->ObservationLevel(i)) << i;
        EXPECT_NE(data->ObservationLevel(2), data->ObservationLevel(1));
      }
    }
  }
  auto data = DataSetFromText(Cells());
  data->SetColourVariable(data->VariableID("x"));
  BesideWork::PartCopy part(*data, {"x", "k"}, {"t"});
  part.CarryColour(*data);
  ASSERT_EQ(part.CopyStep(*data, 5), BesideWork::PartCopy::Step::More);
  data->SetColourVariable(data->VariableID("k"));
  EXPECT_EQ(part.CopyAll(*data), BesideWork::PartCopy::Step::Stale);
}

}  // namespace
