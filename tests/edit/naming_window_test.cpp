// The Naming dialog, opened by the data window's naming action: the names
// written for a prefix, and the column they go into.

#include "edit/namingwindow.h"

#include <gtest/gtest.h>

#include <string>

#include "data/datafile.h"
#include "data/datatablewindow.h"
#include "edit_support.h"

namespace naming_window_test {

using EditTest::Column;

// Drives the naming dialog from a table read out of text to the cells of the column it writes. The
// helpers chain: a table is opened in a data window, its naming action brings up the dialog, a
// prefix is typed and Create pressed, and the "Name" column is read back. The padding rule is
// checked apart from the dialog, by calling Names directly; the other tests cover how the new
// column is typed and when an existing one may be overwritten.
class NamingWindowTest : public EditTest::EditTestBase {};

DataWindow* OpenTable(const String& text) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(text);
  EXPECT_TRUE(r.Opened);
  // Counted before the call, because the table is moved from in the argument list.
  const Integer columns = r.Table.ColumnCount();
  return OpenDataWindow(std::move(r.Table), columns, "Named");
}

String Rows(Integer n) {
  String text = "x\n";
  for (Integer i = 1; i <= n; ++i) text += std::to_string(i * 3) + "\n";
  return text;
}

// Throws when the front window is of another type or there is none, since a reference has nothing
// to return then.
NamingWindow& OpenNaming(DataWindow& data) {
  EXPECT_TRUE(DataTableWindow::Of(&data)->RunMenuHandler("EditName").value_or(false));
  auto* w = dynamic_cast<NamingWindow*>(Platform::Windows::Front());
  if (!w) throw std::runtime_error("no Naming window");
  return *w;
}

// Expects Create to close the dialog, so it does not suit a case where a question is asked and
// cancelled.
std::vector<String> Named(DataWindow& data, const String& prefix) {
  NamingWindow& w = OpenNaming(data);
  TestDriver::TypeInto(w, "PrefixField", prefix);
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(w.IsClosed());
  return Column(data, "Name");
}

TEST_F(NamingWindowTest, NumbersArePaddedToTheDigitsOfTheLastButOne) {
  struct Case {
    Integer n;
    const char* first;
    const char* last;
  };
  // The width is that of n - 1: for 100 it is 99, two digits, so S01 runs to S99 and S100 is
  // simply longer; for 101 it is 100, three digits, hence S001.
  const std::vector<Case> cases = {{25, "S01", "S25"}, {100, "S01", "S100"}, {10, "S1", "S10"},
                                   {9, "S1", "S9"},    {1, "S1", "S1"},      {101, "S001", "S101"}};
  for (const Case& c : cases) {
    const std::vector<String> names = NamingWindow::Names("S", c.n);
    // Names are counted from 1, so slot 0 is extra and names[i] belongs to observation i.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(c.n) + 1);
    EXPECT_EQ(names[1], c.first) << c.n;
    EXPECT_EQ(names.back(), c.last) << c.n;
  }
  EXPECT_EQ(NamingWindow::Names("S", 100)[99], "S99");
}

TEST_F(NamingWindowTest, TheNamesBecomeALabelColumnReadFromTheLeft) {
  DataWindow* data = OpenTable(Rows(25));
  NamingWindow& w = OpenNaming(*data);
  EXPECT_EQ(w.Title(), "Naming");
  EXPECT_EQ(w.Style().Kind, Platform::WindowKind::Document);
  EXPECT_NE(w.CreateButton->GetRole(), Platform::CommandButton::Role::Default);
  w.Close();
  const std::vector<String> names = Named(*data, "S");
  ASSERT_EQ(names.size(), 25u);
  EXPECT_EQ(names[0], "S01");
  EXPECT_EQ(names[24], "S25");
  // VariableID counts from 1, table columns from 0.
  const Integer c = data->VariableID("Name") - 1;
  EXPECT_FALSE(data->DataBox().ColumnRightAligned(c));
  EXPECT_FALSE(data->DataBox().ColumnEditable(c));
  const Integer v = data->CategoricalID("Name");
  ASSERT_GT(v, 0);
  EXPECT_TRUE(data->IndexVariable(v));
  // Named again: the same column, no second one.
  Named(*data, "T");
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
  EXPECT_EQ(Column(*data, "Name")[0], "T01");
  // Replacing a column the dialog itself made asks nothing, unlike one that came with the data.
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

TEST_F(NamingWindowTest, AnEmptyPrefixGivesNumbers) {
  DataWindow* data = OpenTable(Rows(12));
  const std::vector<String> names = Named(*data, "");
  EXPECT_EQ(names[0], "01");
  EXPECT_EQ(names[11], "12");
  // Without a prefix "01" reads as the number 1, so the column is continuous despite its padding.
  const Integer v = data->ContinuousID("Name");
  ASSERT_GT(v, 0);
  EXPECT_EQ(data->Continuous(v, 1), 1);
}

TEST_F(NamingWindowTest, ANameColumnOfTheDataIsReplacedOnlyWhenTheUserSaysSo) {
  DataWindow* data = OpenTable("x,name\n1,ann\n2,bob\n");
  // Cancelled: the column stays, the dialog with it.
  NamingWindow& w = OpenNaming(*data);
  TestDriver::TypeInto(w, "PrefixField", "P");
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(Column(*data, "name"), (std::vector<String>{"ann", "bob"}));
  ASSERT_EQ(TestDriver::AlertsShown().size(), 1u);
  // Answer 0 agrees to the replacement; the first press had no answer set and counted as
  // cancelled.
  TestDriver::AnswerNextQuestion(0);
  // The dialog is still open with its prefix, so P need not be typed again.
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_EQ(Column(*data, "name"), (std::vector<String>{"P1", "P2"}));
  // The match ignores letter case, and the column keeps its own heading.
  EXPECT_EQ(data->DataBox().Heading(1), "name");
  EXPECT_EQ(data->DataBox().ColumnCount(), 2);
}

TEST_F(NamingWindowTest, ADataSetWithoutObservationsGetsAnEmptyColumn) {
  DataWindow* data = OpenTable("x\n");
  Named(*data, "S");
  // The column is added, as the second variable, even with no rows to name.
  EXPECT_EQ(data->VariableID("Name"), 2);
  EXPECT_EQ(data->Observations, 0);
}

}  // namespace
