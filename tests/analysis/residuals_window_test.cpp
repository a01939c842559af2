// The Residuals dialog as a user drives it: a name typed, a type chosen,
// "Create" or "Cancel" pressed; the column read back from the data table and
// by another window of the same data set.

#include "analysis/residualswindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/statswindow.h"
#include "analysis_support.h"
#include "app/parvex.h"
#include "data/datafile.h"
#include "data/datatablewindow.h"
#include "edit/edit_support.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/useractions.h"

namespace residuals_window_test {

using AnalysisTest::OpenData;

// Fixture of the dialog's tests. It adds nothing but the order of setup, and ReplaceAnswer below
// inherits that order too.
class ResidualsWindowTest : public GuiTest {
 protected:
  void SetUp() override {
    // App() runs before the base SetUp, so the application object is there when the GUI fixture
    // prepares itself.
    App();
    GuiTest::SetUp();
  }
};

// Six observations; the "*" makes the last y missing, so every column stored from these fits
// should end in an empty cell.
const char* const kGroups = "y,g\n1,a\n2,a\n3,a\n4,b\n6,b\n*,b\n";

// The one-way fits of kGroups: group means 2 and 5, residual sd sqrt(4 / 3);
// observation 6 has no value.
ObservationFits GroupFits() {
  ObservationFits f;
  // Entry 0 of each vector is unused, as observations count from 1. Map gives the observation of
  // each fit; 6 is absent from it, which is how the missing value is expressed.
  f.Map = {0, 1, 2, 3, 4, 5};
  f.Fits = {0, 2, 2, 2, 5, 5};
  f.Residuals = {0, -1, 0, 1, -1, 1};
  f.ResidualStandardDeviation = std::sqrt(4.0 / 3.0);
  return f;
}

// Reads a column's cells as text, top to bottom. Variable numbers start at 1 and table columns at
// 0, hence the - 1. An unknown name gives an empty vector, while a missing value gives an empty
// string within it.
std::vector<String> Column(DataWindow& data, const String& name) {
  std::vector<String> out;
  const Integer c = data.VariableID(name) - 1;
  if (c < 0) return out;
  for (Integer row = 0; row < data.Observations; ++row) out.push_back(data.DataBox().Cell(row, c));
  return out;
}

// Makes the data set the front one, then opens the dialog on it. It throws because ASSERT_ macros
// need a function returning void. Callers still ask IsClosed() after Create or Cancel, so the
// window object has to outlive both this local handle and its own closing.
ResidualsWindow& OpenDialog(DataWindow& data, const ObservationFits& fits) {
  TestDriver::SetFrontDataSet(&data);
  auto dialog = OpenResidualsDialog(data, fits);
  if (!dialog) throw std::runtime_error("no dialog");
  return *dialog;
}

TEST_F(ResidualsWindowTest, TheFormOffersThreeTypesWithUnstandardizedChosen) {
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  EXPECT_EQ(w.Title(), "Residuals");
  EXPECT_EQ(w.Width(), 260);
  EXPECT_EQ(w.Height(), 151);
  EXPECT_EQ(w.Style().Kind, Platform::WindowKind::Sheet);
  EXPECT_FALSE(w.Style().Resizable);
  // Without leverages there is no "Studentized" row; the next test adds them and gets a fourth.
  ASSERT_EQ(w.TypeMenu->RowCount(), 3);
  EXPECT_EQ(w.TypeMenu->RowText(0), "Fits");
  EXPECT_EQ(w.TypeMenu->Text(), "Unstandardized");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText1"), "Name:");
  EXPECT_EQ(TestDriver::LabelText(w, "StaticText2"), "Type:");
  EXPECT_EQ(w.CreateButton->Caption(), "Create");
  EXPECT_EQ(w.CreateButton->GetRole(), Platform::CommandButton::Role::Default);
  EXPECT_EQ(w.PushButton1->Caption(), "Cancel");
  EXPECT_EQ(w.NameField->Text(), "");
  w.Close();
}

TEST_F(ResidualsWindowTest, LeveragesAddStudentized) {
  auto data = OpenData(kGroups);
  ResidualSeries s = SeriesFromFits(data->Observations, GroupFits());
  s.HasLeverage = true;
  // One leverage per entry of Present, the unused entry 0 included, so both vectors share the same
  // index. The flag above is needed as well as the values.
  s.Leverage.assign(s.Present.size(), 0.2);
  TestDriver::SetFrontDataSet(data.get());
  auto w = OpenResidualsDialog(*data, s);
  ASSERT_TRUE(w);
  ASSERT_EQ(w->TypeMenu->RowCount(), 4);
  EXPECT_EQ(w->TypeMenu->RowText(3), "Studentized");
  w->Close();
}

TEST_F(ResidualsWindowTest, CreateWritesANewColumnThatOtherWindowsRead) {
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  TestDriver::TypeInto(w, "NameField", "Res");
  const Integer columns = data->DataBox().ColumnCount();
  TestDriver::PressButton(w, "CreateButton");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(data->DataBox().ColumnCount(), columns + 1);
  // Positive residuals carry a plus sign, zero has none, and observation 6 is empty.
  EXPECT_EQ(Column(*data, "Res"), (std::vector<String>{"-1", "0", "+1", "-1", "+1", ""}));
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  // The new column is a variable of the data set: Summary Statistics shows
  // its five values and their mean 0 (mean(c(-1, 0, 1, -1, 1))).
  StatsWindow& stats = TestDriver::OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  // Finding "Res" in this menu shows that the data set knows the column as a variable, not just as
  // cells in the table.
  ASSERT_TRUE(TestDriver::PickPopUpRow(stats, "VariableMenu", "Res"));
  const auto cells = TestDriver::ListCells(*stats.StatsBox);
  ASSERT_GE(cells.size(), 3u);
  // Row 0 is the heading, row 1 the count and row 2 the mean.
  EXPECT_EQ(cells[1][1], "5");
  EXPECT_EQ(cells[2][1], "0.000");
}

TEST_F(ResidualsWindowTest, FitsNamesTheColumnAndWritesTheGroupMeans) {
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  TestDriver::TypeInto(w, "NameField", "anything");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TypeMenu", "Fits"));
  // Choosing Fits replaces whatever name was typed; choosing another type afterwards leaves "Fits"
  // standing.
  EXPECT_EQ(w.NameField->Text(), "Fits");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TypeMenu", "Standardized"));
  EXPECT_EQ(w.NameField->Text(), "Fits");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TypeMenu", "Fits"));
  // Return acts as Create, the default button. Fits are written without a plus sign, unlike
  // residuals.
  TestDriver::PressKey(w, "\r");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(Column(*data, "Fits"), (std::vector<String>{"2", "2", "2", "5", "5", ""}));
}

// Writing ten million cells holds the main thread for seconds: the pointer
// says the dialog is at work while its column is written.
TEST_F(ResidualsWindowTest, CreateWritesWithThePointerAtWork) {
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  // Checked before Create, so that a pointer already at work from the opening cannot satisfy the
  // next check.
  EXPECT_FALSE(w.ShowsWorking());
  EditTest::ExpectCreateWritesWithThePointerAtWork(w, *data);
  EXPECT_EQ(Column(*data, "Residuals"), (std::vector<String>{"-1", "0", "+1", "-1", "+1", ""}));
}

// With no name typed (or only blanks) the column takes the first free one
// of its default name, without a question, and never a blank heading.
TEST_F(ResidualsWindowTest, AnEmptyNameGivesTheColumnItsDefaultName) {
  auto data = OpenData(kGroups);
  const Integer columns = data->DataBox().ColumnCount();
  struct Case {
    const char* typed;
    const char* type;
    const char* name;
  };
  // The order matters, since all cases write to one data set: the first takes "Residuals", so the
  // second has to move on to "Residuals 2".
  const Case cases[] = {
      {"", "Unstandardized", "Residuals"},
      {"  ", "Standardized", "Residuals 2"},
      {"", "Fits", "Fits"},
  };
  for (const Case& c : cases) {
    ResidualsWindow& w = OpenDialog(*data, GroupFits());
    // The type is picked before the name is typed over, because picking Fits fills in the name;
    // the other way round, the third case would not create with an empty field.
    ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TypeMenu", c.type));
    TestDriver::TypeOver(w, "NameField", c.typed);
    TestDriver::PressButton(w, "CreateButton");
    EXPECT_TRUE(w.IsClosed()) << c.name;
    // A new column is added at the right end, so its heading is the last one.
    EXPECT_EQ(data->DataBox().Heading(data->DataBox().ColumnCount() - 1), c.name);
    EXPECT_FALSE(Column(*data, c.name).empty()) << c.name;
  }
  EXPECT_EQ(data->DataBox().ColumnCount(), columns + 3);
  EXPECT_EQ(Column(*data, "Residuals"), (std::vector<String>{"-1", "0", "+1", "-1", "+1", ""}));
  EXPECT_EQ(Column(*data, "Fits"), (std::vector<String>{"2", "2", "2", "5", "5", ""}));
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
}

TEST_F(ResidualsWindowTest, StandardizedDividesByTheResidualStandardDeviation) {
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  TestDriver::TypeInto(w, "NameField", "Std");
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "TypeMenu", "Standardized"));
  TestDriver::PressButton(w, "CreateButton");
  // A number above 0 means that the stored texts were taken as a numeric variable, despite the
  // empty cell.
  const Integer c = data->ContinuousID("Std");
  ASSERT_GT(c, 0);
  // 1 / sqrt(4 / 3) = sqrt(3) / 2 = 0.86602540378443865, to ten figures.
  EXPECT_EQ(Column(*data, "Std"),
            (std::vector<String>{"-0.8660254038", "0", "+0.8660254038", "-0.8660254038", "+0.8660254038", ""}));
  EXPECT_FALSE(data->Present(c, 6));
}

// An existing column is written over only when the user says so.
struct ReplaceCase {
  // The first case types "Y" for the column y: a name in use is recognised whatever its capitals.
  const char* typed;
  Integer answer;  // 0 replace, 1 the free name, 2 cancel
  std::vector<String> y;
  const char* newColumn;  // "" for none
  // Whether the dialog has closed afterwards; cancelling the question keeps it open for another
  // name.
  bool closed;
};

class ReplaceAnswer : public ResidualsWindowTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceAnswer, TheQuestionDecides) {
  const ReplaceCase& c = GetParam();
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  TestDriver::TypeInto(w, "NameField", c.typed);
  const Integer columns = data->DataBox().ColumnCount();
  // The answer is set before the press, as the question comes up while Create is being handled.
  TestDriver::AnswerNextQuestion(c.answer);
  TestDriver::PressButton(w, "CreateButton");
  // Exactly one question, quoting the name as typed rather than the column's heading.
  EXPECT_EQ(TestDriver::AlertsShown(), (std::vector<String>{ReplaceQuestion(c.typed)}));
  EXPECT_EQ(Column(*data, "y"), c.y);
  EXPECT_EQ(data->DataBox().ColumnCount(), columns + (String(c.newColumn).empty() ? 0 : 1));
  if (!String(c.newColumn).empty()) {
    EXPECT_EQ(Column(*data, c.newColumn), (std::vector<String>{"-1", "0", "+1", "-1", "+1", ""}));
  }
  EXPECT_EQ(w.IsClosed(), c.closed);
  if (!w.IsClosed()) w.Close();
}

// The tests are named after their answers, so each case needs a different answer: GoogleTest
// requires unique names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAnswer,
    ::testing::Values(
        ReplaceCase{"Y", 0, {"-1", "0", "+1", "-1", "+1", ""}, "", true},
        ReplaceCase{"y", 1, {"1", "2", "3", "4", "6", ""}, "y 2", true},
        ReplaceCase{"y", 2, {"1", "2", "3", "4", "6", ""}, "", false}),
    [](const auto& info) { return std::to_string(info.param.answer); });

TEST_F(ResidualsWindowTest, CancelLeavesTheTableAsItWas) {
  auto data = OpenData(kGroups);
  ResidualsWindow& w = OpenDialog(*data, GroupFits());
  TestDriver::TypeInto(w, "NameField", "Res");
  const Integer columns = data->DataBox().ColumnCount();
  // Escape acts as Cancel, and the typed name is dropped.
  TestDriver::PressKey(w, "\x1b");
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(data->DataBox().ColumnCount(), columns);
}

TEST_F(ResidualsWindowTest, ClosingTheDataWindowClosesTheDialog) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(kGroups);
  ASSERT_TRUE(r.Opened);
  // Counted before the table is moved from in the next statement.
  const Integer columns = r.Table.ColumnCount();
  DataWindow* data = OpenDataWindow(std::move(r.Table), columns, "groups");
  ASSERT_NE(data, nullptr);
  auto dialog = OpenResidualsDialog(*data, GroupFits());
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->IsClosed());
  // The data pointer is not used after this close; only the dialog's own handle is read.
  DataTableWindow::Of(data)->Close();
  EXPECT_TRUE(dialog->IsClosed());
}

}  // namespace
