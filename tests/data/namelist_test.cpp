// The names of a data set's variables, held once for every list and menu
// that reads them: each reader sees the names the table has, a rename or a
// new column shows in every list, and a holder of the names given before
// keeps them as they were.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "data/columnwriter.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "data/namelist.h"

namespace namelist_test {

using Platform::At;
using Platform::UpperBound;
using Names = std::vector<String>;

NameList Listed(const Names& oneBased) { return NameList(oneBased); }

std::unique_ptr<DataWindow> Open(const String& text) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  EXPECT_TRUE(r.Opened) << r.Message;
  const Integer columns = r.Table.ColumnCount();
  return DataWindow::Create(std::move(r.Table), columns);
}

// Every list of the names reads as the table's headings give them.
void ExpectTheNames(const DataWindow& w, const Names& all, const Names& continuous) {
  EXPECT_EQ(w.Variable, all);
  EXPECT_EQ(w.ContinuousVariable, continuous);
  EXPECT_EQ(*w.VariableNames(), Names(all.begin() + 1, all.end()));
  EXPECT_EQ(Names(w.Variable.begin() + 1, w.Variable.end()), Names(all.begin() + 1, all.end()));
  EXPECT_EQ(UpperBound(w.ContinuousVariable), static_cast<Integer>(continuous.size()) - 1);
  for (std::size_t c = 1; c < continuous.size(); ++c) {
    EXPECT_EQ(w.ContinuousID(continuous[c]), static_cast<Integer>(c)) << continuous[c];
    EXPECT_EQ(At(w.ContinuousVariable, static_cast<Integer>(c)), continuous[c]);
  }
}

TEST(NameList, APickedListReadsTheNamesOfTheListItPicksFrom) {
  NameList all = Listed({"", "a", "b b", "C (cm)"});
  NameList picked;
  picked.ViewOf(all, {0, 3, 1});
  EXPECT_EQ(picked, (Names{"", "C (cm)", "a"}));
  EXPECT_EQ(picked[0], "");
  EXPECT_EQ(Names(picked.begin(), picked.end()), (Names{"", "C (cm)", "a"}));
  EXPECT_EQ(*picked.SharedBlock(), (Names{"C (cm)", "a"}));
  // Picked from a picked list: the names of the first list still.
  NameList again;
  again.ViewOf(picked, {0, 2});
  EXPECT_EQ(again, (Names{"", "a"}));
  EXPECT_EQ(NameList(), (Names{""}));
  EXPECT_EQ(Listed({}), (Names{""}));
}

// A list changed while its names are shared takes names of its own: the
// holders of the block and the lists picked from it keep theirs.
TEST(NameList, AListChangedWhileSharedLeavesTheOthersTheirNames) {
  NameList all = Listed({"", "a", "b"});
  const std::shared_ptr<const NameList::Block> held = all.SharedBlock();
  EXPECT_EQ(all.SharedBlock(), held) << "one block while the names stand";
  NameList picked;
  picked.ViewOf(all, {0, 2});
  all.push_back("c");
  EXPECT_EQ(all, (Names{"", "a", "b", "c"}));
  EXPECT_EQ(*held, (Names{"a", "b"}));
  EXPECT_EQ(picked, (Names{"", "b"}));
  EXPECT_NE(all.SharedBlock(), held);
  picked.push_back("d");
  EXPECT_EQ(picked, (Names{"", "b", "d"}));
  EXPECT_EQ(all, (Names{"", "a", "b", "c"}));
  all.Clear();
  EXPECT_EQ(all, (Names{""}));
  EXPECT_EQ(picked, (Names{"", "b", "d"}));
}

// A heading renamed (to one of another letter case alone, to one with
// spaces and units) shows in every list of the names, the continuous
// variables' among them; the block given before keeps the old names.
TEST(VariableNames, ARenameShowsInEveryList) {
  struct Case {
    Integer column;
    String name;
  };
  for (const Case& c : {Case{1, "N"}, Case{0, "height (CM)"}, Case{2, "weight of the plant (kg)"}, Case{1, "g 2"}}) {
    auto w = Open("Height (cm),n,g,w\n1.5,1,p,2\n2.5,2,q,3\n");
    const auto before = w->VariableNames();
    ExpectTheNames(*w, {"", "Height (cm)", "n", "g", "w"}, {"", "Height (cm)", "n", "w"});
    w->DataBox().SetHeading(c.column, c.name);
    w->ClassifyVariables();
    Names all{"", "Height (cm)", "n", "g", "w"};
    all[static_cast<std::size_t>(c.column) + 1] = c.name;
    ExpectTheNames(*w, all, {"", all[1], all[2], all[4]});
    EXPECT_EQ(w->ContinuousMenuItems(), (Names{all[1], all[2], all[4]})) << c.name;
    EXPECT_EQ(w->VariableID(c.name), c.column + 1) << c.name;
    EXPECT_EQ(*before, (Names{"Height (cm)", "n", "g", "w"})) << c.name;
  }
}

// A table of numeric columns alone: its continuous variables are named as
// its variables are, and a rename or a list changed on its own shows where
// it would in a table of other columns too.
TEST(VariableNames, ANumericTablesListsShowARenameAndKeepEachItsOwnChange) {
  auto w = Open("Height (cm),n,w\n1.5,1,2\n2.5,2,3\n");
  const auto before = w->VariableNames();
  ExpectTheNames(*w, {"", "Height (cm)", "n", "w"}, {"", "Height (cm)", "n", "w"});
  w->DataBox().SetHeading(1, "N of the plants (kg)");
  w->ClassifyVariables();
  const Names renamed{"", "Height (cm)", "N of the plants (kg)", "w"};
  ExpectTheNames(*w, renamed, renamed);
  EXPECT_EQ(w->ContinuousMenuItems(), Names(renamed.begin() + 1, renamed.end()));
  EXPECT_EQ(*before, (Names{"Height (cm)", "n", "w"}));
  w->ContinuousVariable.push_back("fit");
  EXPECT_EQ(w->Variable, renamed);
  EXPECT_EQ(w->ContinuousVariable, (Names{"", "Height (cm)", "N of the plants (kg)", "w", "fit"}));
}

TEST(VariableNames, AColumnAddedShowsInEveryList) {
  auto w = Open("x,t\n1,a\n2,b\n3,c\n");
  const auto before = w->VariableNames();
  ASSERT_TRUE(StoreColumn(*w, "Residuals (y - fit)", {"", "0.5", "-1", "0.5"}, false));
  ExpectTheNames(*w, {"", "x", "t", "Residuals (y - fit)"}, {"", "x", "Residuals (y - fit)"});
  EXPECT_EQ(*before, (Names{"x", "t"}));
  EXPECT_EQ(w->Continuous(w->ContinuousID("residuals (Y - FIT)"), 2), -1.0);
}

// Each list finds a variable by its name in any letter case, short names
// and long ones (held past a text's own room), accented ones, a name that
// begins another, and none for a name that is no variable's.
TEST(VariableNames, EachListFindsANameInAnyLetterCase) {
  auto w = Open("x,Systolic blood pressure (mmHg),Höhe über NN [m],Group label,xy\n"
                "1,120,512,control arm,2\n2,135,340,treated arm,3\n");
  const struct {
    const char* name;
    Integer variable, continuous, categorical;
  } cases[] = {
      {"x", 1, 1, 0},
      {"X", 1, 1, 0},
      {"SYSTOLIC BLOOD PRESSURE (MMHG)", 2, 2, 0},
      {"höhe über nn [M]", 3, 3, 0},
      {"HÖHE ÜBER NN [M]", 3, 3, 0},
      {"group LABEL", 4, 0, 1},
      {"xy", 5, 4, 0},
      {"Systolic blood pressure", 0, 0, 0},
      {"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(w->VariableID(c.name), c.variable) << c.name;
    EXPECT_EQ(w->ContinuousID(c.name), c.continuous) << c.name;
    EXPECT_EQ(w->CategoricalID(c.name), c.categorical) << c.name;
  }
}

// A wide file of few rows opens with every heading its variable's name and
// is saved byte for byte as it was read.
TEST(VariableNames, AWideFileIsNamedByItsHeadingsAndSavedAsItWasRead) {
  constexpr int kColumns = 3000;
  std::ostringstream text;
  for (int c = 1; c <= kColumns; ++c) text << (c > 1 ? "," : "") << (c % 7 == 0 ? "t" : "v") << c;
  for (int r = 0; r < 3; ++r) {
    text << "\n";
    for (int c = 1; c <= kColumns; ++c)
      text << (c > 1 ? "," : "") << (c % 7 == 0 ? String(1, static_cast<char>('a' + r)) : std::to_string(c * 10 + r) + ".25");
  }
  text << "\n";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("parvex_namelist_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const String from = (dir / "wide.csv").string(), to = (dir / "saved.csv").string();
  std::ofstream(from, std::ios::binary) << text.str();
  DataFiles::ReadResult r = DataFiles::ReadDataFile(from);
  ASSERT_TRUE(r.Opened) << r.Message;
  auto w = DataWindow::Create(std::move(r.Table), kColumns);
  ASSERT_EQ(UpperBound(w->Variable), kColumns);
  Integer continuous = 0;
  for (int c = 1; c <= kColumns; ++c) {
    const String name = (c % 7 == 0 ? "t" : "v") + std::to_string(c);
    ASSERT_EQ(At(w->Variable, c), name);
    if (c % 7 != 0) {
      ASSERT_EQ(At(w->ContinuousVariable, ++continuous), name);
    }
  }
  EXPECT_EQ(UpperBound(w->ContinuousVariable), continuous);
  String message;
  ASSERT_TRUE(DataFiles::WriteDataFile(w->DataBox(), to, message, true)) << message;
  std::ifstream in(to, std::ios::binary);
  const String saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  // Compared whole, printed only by length: the texts are long.
  EXPECT_TRUE(saved == text.str()) << saved.size() << " bytes saved of " << text.str().size();
}

}  // namespace namelist_test
