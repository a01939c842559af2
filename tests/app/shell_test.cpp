// The application shell as a user meets it: the menu bar, opening, pasting,
// the front data window, the registry of child windows and the notices.

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/statswindow.h"
#include "app/infowindows.h"
#include "app/menutable.h"
#include "app_support.h"
#include "data/datatablewindow.h"
#include "numerics/axes.h"
#include "plots/scatterwindow.h"
#include "support/driver.h"
#include "support/useractions.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace shell_test {

// Bob's "*" puts a missing value in a column that is otherwise numeric, and Smoker meets Yes
// before No, so the order of its groups cannot simply be the order of appearance.
const char* const kSurvey =
    "Name,Age,Smoker,Height\n"
    "Ann,34,Yes,1.62\n"
    "Bob,*,No,1.80\n"
    "Cara,29,No,1.71\n"
    "Dan,41,Yes,1.75\n";

// A plain window registered with a data set, counting its notices.
class CountingChild : public Platform::TopWindow, public ChildWindow {
 public:
  // Registration alone does not raise this: after CreateWindow and one confidence choice the tests
  // expect exactly 1.
  int Notices = 0;
  void UpdateWindow() override { ++Notices; }
  // Leaving the data set on closing is what empties this child's slot in Children, so that later
  // notices pass it by.
  void OnClosing() override { LeaveDataSet(); }
  // A window is opened before CreateWindow ties it to a data set, so activation can come while
  // DataSet is still null; the check covers that time.
  void OnActivated() override {
    if (DataSet) App().CheckFrontDataWindow(DataSet);
  }
};

// Returns the names of the direct children in menu order. An unknown menu gives an empty vector,
// so a wrong name shows up as a failed comparison and not as a null dereference.
std::vector<String> ItemNames(const String& menuName) {
  std::vector<String> names;
  Platform::MenuNode* menu = Platform::Menus().Find(menuName);
  for (Integer i = 0; menu && i < menu->ChildCount(); ++i) names.push_back(menu->ChildAt(i).Name());
  return names;
}


// The titles are compared as a whole list, so an extra or misplaced menu fails. The items are
// checked from the table towards the menu bar: a row without a node fails, but a node without a
// row goes unnoticed here.
TEST_F(ShellTest, TheMenuBarCarriesEveryMenuAndItemOfTheTable) {
  Platform::MenuNode& root = Platform::Menus().Root();
  std::vector<String> titles;
  for (Integer i = 0; i < root.ChildCount(); ++i) titles.push_back(root.ChildAt(i).Caption());
  EXPECT_EQ(titles, (std::vector<String>{"File", "Edit", "Visualize", "Summarize", "Analyze", "Learn", "Help"}));
  for (const MenuTable::Item& item : MenuTable::Items()) {
    // A row with an empty name has no node that could be looked up by name.
    if (item.Name[0] == '\0') continue;
    Platform::MenuNode* node = Platform::Menus().Find(item.Name);
    // This has to be an ASSERT, because the next line dereferences the node.
    ASSERT_NE(node, nullptr) << item.Name;
    EXPECT_EQ(node->Caption(), item.Caption);
  }
  // ChildAt counts from zero, so this expects the item in second place under its parent.
  EXPECT_EQ(Platform::Menus().Find("AnalyseChiSquare")->Parent()->ChildAt(1).Name(), "AnalyseChiSquare");
  EXPECT_EQ(Platform::Menus().Find("FileQuit")->Shortcut(), "Cmd+Q");
  EXPECT_EQ(ItemNames("EditConfidence"), (std::vector<String>{"EditConfidence90", "EditConfidence95", "EditConfidence99"}));
  EXPECT_EQ(App().Version(), "5.0");
}

// The Learn menu appears in both lists: LearnCorrelation works without data while
// LearnSamplingVariability does not, so enabling goes by item and not by menu.
TEST_F(ShellTest, WithNoDataWindowOnlyTheDataFreeCommandsAreEnabled) {
  ASSERT_EQ(App().FrontDataWindow, nullptr);
  for (const char* name : {"FileOpen", "FileQuit", "EditPaste", "HelpAbout", "HelpLicence", "LearnCorrelation"})
    EXPECT_TRUE(MenuItemEnabled(name)) << name;
  for (const char* name : {"SummariseStatistics", "EditCopyLegend", "FileSave", "EditCopy", "FileClose",
                           "EditConfidence95", "LearnSamplingVariability", "AnalyseContinuous"})
    EXPECT_FALSE(MenuItemEnabled(name)) << name;
}

// The rules read the front data set's counts; every data rule is false
// without a front data window.
struct RuleCase {
  MenuTable::EnableRule Rule;
  MenuTable::Counts Counts;
  bool Enabled;
};

// Needs no shell fixture, since the rule is worked out from the Counts passed in and no window has
// to be opened.
class EnablingRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(EnablingRules, FollowTheCounts) {
  EXPECT_EQ(MenuTable::Enabled(GetParam().Rule, GetParam().Counts), GetParam().Enabled);
}

// Builds the counts of an open data window. The last three arguments default to zero and false, so
// a case names them only when its rule depends on them.
MenuTable::Counts C(Integer obs, Integer tac, Integer nonIndex, Integer k = 0, Integer l = 0, bool legend = false) {
  MenuTable::Counts c;
  // This sets C(0, 0, 0), an open data window with no rows, apart from a default Counts{}, which
  // stands for no data window.
  c.HasFrontDataWindow = true;
  c.Observations = obs;
  // One argument feeds both fields, so the I2 cases are driven by the second argument: C(5, 1, 0)
  // is one short and C(5, 2, 0) just enough.
  c.Tac = c.I = tac;
  c.NonIndex = nonIndex;
  c.K = k;
  c.L = l;
  c.HasLegend = legend;
  return c;
}
using R = MenuTable::EnableRule;

// Most rules come as a pair on either side of their threshold, such as Tac2 with 1 and then 2.
// Tac1NonIndex1 gets three cases, (1, 0), (0, 1) and (1, 1), to show that one half alone is not
// enough. WindowServed and DataWindowOpen have only a false case here.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnablingRules,
    ::testing::Values(RuleCase{R::Always, MenuTable::Counts{}, true},
                      RuleCase{R::WindowServed, C(10, 3, 3), false},
                      RuleCase{R::Observations1, MenuTable::Counts{}, false},
                      RuleCase{R::Observations1, C(0, 0, 0), false}, RuleCase{R::Observations1, C(1, 0, 0), true},
                      RuleCase{R::Tac1, C(5, 0, 2), false}, RuleCase{R::Tac1, C(5, 1, 0), true},
                      RuleCase{R::Tac2, C(5, 1, 0), false}, RuleCase{R::Tac2, C(5, 2, 0), true},
                      RuleCase{R::Tac3, C(5, 2, 0), false}, RuleCase{R::Tac3, C(5, 3, 0), true},
                      RuleCase{R::NonIndex1, C(5, 3, 0), false}, RuleCase{R::NonIndex1, C(5, 0, 1), true},
                      RuleCase{R::NonIndex2, C(5, 0, 1), false}, RuleCase{R::NonIndex2, C(5, 0, 2), true},
                      RuleCase{R::Tac1NonIndex1, C(5, 1, 0), false}, RuleCase{R::Tac1NonIndex1, C(5, 0, 1), false},
                      RuleCase{R::Tac1NonIndex1, C(5, 1, 1), true}, RuleCase{R::Tac1NonIndex2, C(5, 1, 1), false},
                      RuleCase{R::Tac1NonIndex2, C(5, 1, 2), true}, RuleCase{R::K1, C(5, 1, 0, 0), false},
                      RuleCase{R::K1, C(5, 1, 0, 1), true}, RuleCase{R::L1, C(5, 1, 0, 1, 0), false},
                      RuleCase{R::L1, C(5, 1, 0, 1, 1), true}, RuleCase{R::I2, C(5, 1, 0), false},
                      RuleCase{R::I2, C(5, 2, 0), true}, RuleCase{R::Legend, C(5, 1, 1), false},
                      RuleCase{R::Legend, C(5, 1, 1, 0, 0, true), true},
                      RuleCase{R::DataWindowOpen, MenuTable::Counts{}, false}));

TEST_F(ShellTest, FileOpenReadsTheChosenFileIntoAClassifiedDataWindow) {
  const String path = WriteFile("survey.csv", kSurvey);
  // The answer must be queued before the menu choice, because the command asks for the file while
  // ChooseMenuItem is running.
  AnswerNextFileDialog(path);
  ASSERT_TRUE(ChooseMenuItem("FileOpen"));
  const std::vector<Platform::FileFilter> filters = Platform::LastDialogFilters();
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].Extensions, (std::vector<String>{"txt", "csv"}));

  DataTableWindow& w = Front();
  DataWindow& d = w.Data();
  EXPECT_EQ(w.Title(), "survey.csv");
  EXPECT_EQ(d.Observations, 4);
  EXPECT_EQ(d.OriginalVariables, 4);
  // The data set's arrays count from 1 and keep an empty slot 0, so Age is continuous variable 1
  // and Height is 2, whatever their columns in the file.
  EXPECT_EQ(d.ContinuousVariable, (std::vector<String>{"", "Age", "Height"}));
  EXPECT_EQ(d.CategoricalVariable, (std::vector<String>{"", "Name", "Smoker"}));
  // The variable comes first, then the observation, both from 1: Age of Bob.
  EXPECT_FALSE(d.Present(1, 2));  // "*" is missing
  // Height is continuous variable 2 and Cara is observation 3, hence 1.71.
  EXPECT_DOUBLE_EQ(d.Continuous(2, 3), 1.71);
  // Categorical variable 2 is Smoker, with the two groups No and Yes.
  EXPECT_EQ(d.Groups[2], 2);
  EXPECT_EQ(d.Group[2].Name[1], "No");  // the Yes/No rule
  // The list shows the table and lets the creator's columns be edited.
  EXPECT_EQ(ListCells(*w.DataList)[1], (std::vector<String>{"Bob", "", "No", "1.80"}));
  // The list counts from zero, unlike the data set: column 3 is the fourth, and row 1 above is
  // Bob, who is observation 2.
  EXPECT_EQ(w.DataList->Heading(3), "Height");
  EXPECT_EQ(w.DataList->ColumnKind(3), Platform::CellKind::Editable);
  // The columns' width, or the menu bar's where that is wider.
  EXPECT_EQ(w.Width(), std::max<Integer>(4 * 80 + 15, w.MenuBarWidth()));
  // The "*" passes silently as a missing value, whereas other text in a numeric column raises an
  // alert.
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_TRUE(MenuItemEnabled("SummariseStatistics"));
  EXPECT_TRUE(MenuItemEnabled("FileSave"));
  EXPECT_TRUE(MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(MenuItemEnabled("AnalyseContinuous"));
  // Windows not built yet stay disabled even when their rule holds: any
  // row of the window menus that names no window to open.
  for (const MenuTable::Item& item : MenuTable::Items()) {
    const String menu = item.Menu;
    // Passes over rows that name a window to open, rows without a name and rows of the other
    // menus.
    if (item.Opens || *item.Name == '\0' || (menu != "Visualize" && menu != "Summarize" && menu != "Analyze"))
      continue;
    EXPECT_FALSE(MenuItemEnabled(item.Name)) << item.Name;
    // One such row is enough, so the loop stops at the first. If the table has none left, nothing
    // is checked and the test still passes.
    break;
  }
}

TEST_F(ShellTest, FileOpenOpensEveryFilePickedInTheDialog) {
  // The dialog's answer carries several paths separated by newlines. They are opened in that
  // order, which leaves b.txt in front.
  AnswerNextFileDialog(WriteFile("a.csv", "x\n1\n") + "\n" + WriteFile("b.txt", "y\n2\n3\n"));
  ASSERT_TRUE(ChooseMenuItem("FileOpen"));
  EXPECT_EQ(Platform::Windows::Count(), 2);
  EXPECT_EQ(Front().Title(), "b.txt");
}

TEST_F(ShellTest, CancellingTheOpenDialogOpensNothing) {
  CancelNextFileDialog();
  // The item is enabled and runs, so the choice itself succeeds; cancelling shows only in that no
  // window and no alert follow.
  ASSERT_TRUE(ChooseMenuItem("FileOpen"));
  EXPECT_EQ(App().FrontDataWindow, nullptr);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(ShellTest, FilesFromTheCommandLineAndDropsOpenOneWindowEach) {
  const String a = WriteFile("a.csv", "x,y\n1,2\n3,4\n");
  const String b = WriteFile("b.txt", "g\tv\np\t1\nq\t2\nq\t3\n");
  DeliverFiles({a, b});
  EXPECT_EQ(Platform::Windows::Count(), 2);
  EXPECT_EQ(Front().Title(), "b.txt");
  // b.txt is separated by tabs and has three rows under its heading, so 3 also shows that the
  // front data set is that of the file opened last.
  EXPECT_EQ(App().FrontDataWindow->Observations, 3);
  DropFilesOn(Front(), {a});
  EXPECT_EQ(Platform::Windows::Count(), 3);
  // The first a.csv is still open, so the second window on the same file gets a number after its
  // title.
  EXPECT_EQ(Front().Title(), "a.csv 2");
}

TEST_F(ShellTest, BadFilesSayWhatIsWrongAndOpenNothing) {
  const String empty = WriteFile("empty.csv", "");
  // Two files fail for different reasons, one empty and one in a folder that does not exist, and
  // each must give its own alert.
  DeliverFiles({empty, TempPath("missing-dir-name") + "/none.csv"});
  const std::vector<String> alerts = AlertsShown();
  ASSERT_EQ(alerts.size(), 2u);
  for (const String& a : alerts) EXPECT_FALSE(a.empty());
  EXPECT_EQ(App().FrontDataWindow, nullptr);
}

TEST_F(ShellTest, NonNumberCellsAreReportedOnceAndCountAsMissing) {
  // Column v holds 1, n/a, 3 and abc. It still counts as numeric, and its two bad cells are
  // gathered into one alert. Column w is text throughout and is not reported.
  DeliverFiles({WriteFile("junk.csv", "v,w\n1,a\nn/a,b\n3,c\nabc,d\n")});
  const std::vector<String> alerts = AlertsShown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("\"v\" 2 cells"), String::npos) << alerts[0];
  DataWindow& d = *App().FrontDataWindow;
  // Observation 2 is the n/a cell and is missing; observation 3 holds a real 3 and must stay
  // present.
  EXPECT_FALSE(d.Present(1, 2));
  EXPECT_TRUE(d.Present(1, 3));
}

TEST_F(ShellTest, PastedTableAndRingtoneBecomeDataWindows) {
  Platform::ClipboardSession().PutText("a\tb\n1\t2\n3\t4\n");
  ASSERT_TRUE(ChooseMenuItem("EditPaste"));
  EXPECT_EQ(App().FrontDataWindow->Observations, 2);
  EXPECT_EQ(App().FrontDataWindow->Variable, (std::vector<String>{"", "a", "b"}));

  // A time of day is not a ringtone.
  Platform::ClipboardSession().PutText("t\n12:30:45\n");
  ASSERT_TRUE(ChooseMenuItem("EditPaste"));
  // The time has two colons, as the ringtone below does, so colons alone must not decide; the text
  // is read as a table with the single column t.
  EXPECT_EQ(App().FrontDataWindow->Variable, (std::vector<String>{"", "t"}));

  // The ringtone's parts are split by colons: name, defaults, notes. The name becomes the window
  // title, and the four notes c, 8e, p and g become four observations.
  Platform::ClipboardSession().PutText("Tune:d=4,o=5,b=120:c,8e,p,g");
  ASSERT_TRUE(ChooseMenuItem("EditPaste"));
  DataWindow& d = *App().FrontDataWindow;
  EXPECT_EQ(d.Variable, (std::vector<String>{"", "Note", "Pitch", "Duration"}));
  EXPECT_EQ(d.Observations, 4);
  EXPECT_EQ(Front().Title(), "Tune");
  // DataBox counts from zero: row 2 is the third note, p, and column 1 is Pitch.
  EXPECT_EQ(d.DataBox().Cell(2, 1), "");  // the pause has no pitch
  // Each paste opens a window of its own and leaves the earlier ones standing.
  EXPECT_EQ(Platform::Windows::Count(), 3);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(ShellTest, PastingNothingSaysSo) {
  Platform::ClipboardSession().PutText("");
  ASSERT_TRUE(ChooseMenuItem("EditPaste"));
  EXPECT_EQ(AlertsShown().size(), 1u);
  EXPECT_EQ(App().FrontDataWindow, nullptr);
}

TEST_F(ShellTest, TheFrontDataWindowFollowsActivationOfDataWindowsAndChildren) {
  DeliverFiles({WriteFile("one.csv", "x,g\n1,a\n2,b\n"), WriteFile("two.csv", "y\n5\n6\n7\n")});
  DataWindow* two = App().FrontDataWindow;
  // The file opened last is in front, so At(1) is the window behind it, that of one.csv.
  auto* oneWindow = dynamic_cast<DataTableWindow*>(Platform::Windows::At(1));
  ASSERT_NE(oneWindow, nullptr);
  DataWindow* one = &oneWindow->Data();
  ASSERT_NE(one, two);

  oneWindow->BringToFront();
  EXPECT_EQ(App().FrontDataWindow, one);
  // The statistics must open on one, which was brought to the front, and not on two, which was
  // opened last.
  ASSERT_TRUE(ChooseMenuItem("SummariseStatistics"));
  auto* stats = dynamic_cast<StatsWindow*>(Platform::Windows::Front());
  ASSERT_NE(stats, nullptr);
  EXPECT_EQ(stats->DataSet, one);
  EXPECT_EQ(stats->ChildID, 1);
  // ChildID is the child's index in Children; numbering starts at 1.
  EXPECT_EQ(one->Children[1], stats);

  DataTableWindow::Of(two)->BringToFront();
  EXPECT_EQ(App().FrontDataWindow, two);
  stats->BringToFront();  // the child's data set comes front with it
  EXPECT_EQ(App().FrontDataWindow, one);

  // Closing the front data window closes its child and hands over.
  oneWindow->Close();
  // The closed window is still read through its raw pointer, so keep this ahead of any
  // ProcessPendingEvents, after which a closed window may be gone.
  EXPECT_TRUE(stats->IsClosed());
  EXPECT_EQ(App().FrontDataWindow, two);
  DataTableWindow::Of(two)->Close();
  EXPECT_EQ(App().FrontDataWindow, nullptr);
  // The Colour items are made from the front data set's variables, so none remain once the last
  // data window has closed.
  EXPECT_EQ(Platform::Menus().Find("EditColour")->ChildCount(), 0);
}

TEST_F(ShellTest, BivariatePlotsOpenOnTheFrontDataSetWhenItHasTwoNumericVariables) {
  DeliverFiles({WriteFile("one.csv", "x,g\n1,a\n2,b\n")});
  DataWindow* one = App().FrontDataWindow;
  // In one.csv only x is numeric, one variable short of a scatterplot; two.csv has both x and y.
  EXPECT_FALSE(MenuItemEnabled("VisualiseScatterplot"));
  DeliverFiles({WriteFile("two.csv", "x,y\n1,2\n2,5\n3,4\n")});
  DataWindow* two = App().FrontDataWindow;
  ASSERT_TRUE(ChooseMenuItem("VisualiseScatterplot"));
  auto* plot = dynamic_cast<ScatterWindow*>(Platform::Windows::Front());
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->DataSet, two);
  EXPECT_EQ(plot->ChildID, 1);
  EXPECT_EQ(two->Children[1], plot);
  // Activating the plot brings its data set to the front again.
  DataTableWindow::Of(one)->BringToFront();
  ASSERT_EQ(App().FrontDataWindow, one);
  plot->BringToFront();
  EXPECT_EQ(App().FrontDataWindow, two);
}

TEST_F(ShellTest, ClickingAPointOfTheBivariatePlotSelectsItsRowInTheDataTable) {
  // Observation 3 lies at (3, 3), whichever variable is on which axis.
  DeliverFiles({WriteFile("two.csv", "x,y\n1,2\n2,5\n3,3\n4,9\n")});
  DataWindow* data = App().FrontDataWindow;
  ASSERT_TRUE(ChooseMenuItem("VisualiseScatterplot"));
  auto* plot = dynamic_cast<ScatterWindow*>(Platform::Windows::Front());
  ASSERT_NE(plot, nullptr);
  // The picture itself is not used. The call has the canvas drawn before the plot's transforms are
  // read for the click.
  TestDriver::CanvasPicture(*plot->ScatterCanvas);
  // Turns the data point (3, 3) into canvas coordinates, which is what ClickCanvas takes.
  double px = plot->Plot->XTransform(3.0), py = plot->Plot->YTransform(3.0);
  TestDriver::ClickCanvas(*plot->ScatterCanvas, px, py);
  DataTableWindow* table = DataTableWindow::Of(data);
  ASSERT_NE(table, nullptr);
  // Rows are counted from zero here and in the list, so observation 3 is row 2 in both.
  EXPECT_EQ(plot->Source().SelectedRows, std::vector<Integer>{2});
  EXPECT_EQ(table->DataList->SelectedRow(), 2);
}

TEST_F(ShellTest, FileCloseClosesTheFrontDataWindow) {
  DeliverFiles({WriteFile("one.csv", "x\n1\n")});
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_EQ(Platform::Windows::Count(), 0);
  EXPECT_EQ(App().FrontDataWindow, nullptr);
}

TEST_F(ShellTest, APoppedUpCopyOfEditColourColoursAsTheMenuDoes) {
  DeliverFiles({WriteFile("one.csv", "x,g\n1,a\n2,b\n")});
  // The choice is queued first, because the pop-up takes its answer while PopUpCopyAtPointer is
  // running.
  ChooseInNextPopUp("EditColour2");
  Platform::PopUpCopyAtPointer(*Platform::Menus().Find("EditColour"));
  // There is one item per variable plus item 0, so x and g give three. The number at the end is
  // the variable's number, and choosing EditColour2 sets ColourVariable to 2.
  EXPECT_EQ(Platform::LastPopUpItems(), (std::vector<String>{"EditColour0", "EditColour1", "EditColour2"}));
  EXPECT_EQ(App().FrontDataWindow->ColourVariable, 2);
}

// A right press on a plot pops up Edit > Colour; while it is open another
// data set comes to the front (a click on its window in the taskbar), which
// makes the Colour items again. The pop-up closes on the new items.
TEST_F(ShellTest, AnotherDataSetBroughtToTheFrontWhileThePlotsColourPopUpIsOpenLeavesTheNewColourItems) {
  DeliverFiles({WriteFile("one.csv", "x,y,g\n1,2,a\n2,5,b\n3,3,a\n"), WriteFile("two.csv", "u\n5\n6\n7\n")});
  DataWindow* two = App().FrontDataWindow;
  auto* oneWindow = dynamic_cast<DataTableWindow*>(Platform::Windows::At(1));
  ASSERT_NE(oneWindow, nullptr);
  DataWindow* one = &oneWindow->Data();
  oneWindow->BringToFront();
  ASSERT_EQ(App().FrontDataWindow, one);
  ASSERT_TRUE(ChooseMenuItem("VisualiseScatterplot"));
  auto* plot = dynamic_cast<ScatterWindow*>(Platform::Windows::Front());
  ASSERT_NE(plot, nullptr);
  // Three variables and item 0 make four items. Once two.csv is in front, its single variable u
  // leaves two, which is how the test tells the new items from the old.
  ASSERT_EQ(ItemNames("EditColour"), (std::vector<String>{"EditColour0", "EditColour1", "EditColour2", "EditColour3"}));
  // The callback must be in place before the click, since it runs while that click's pop-up is
  // open.
  Platform::WhileNextPopUpIsOpen([two] { DataTableWindow::Of(two)->BringToFront(); });
  TestDriver::ClickCanvas(*plot->ScatterCanvas, 20, 20, true);
  EXPECT_EQ(App().FrontDataWindow, two);
  EXPECT_EQ(ItemNames("EditColour"), (std::vector<String>{"EditColour0", "EditColour1"}));
  // No item was chosen, so the change of front window must not count as a choice of colour for the
  // first data set.
  EXPECT_EQ(one->ColourVariable, 0);
}

// The plot closes (a window-manager key) while its own pop-up is open: the
// press that opened the pop-up ends on a window that still stands, which
// goes once the pop-up has closed.
TEST_F(ShellTest, APlotClosedWhileItsColourPopUpIsOpenGoesOnceThePopUpHasClosed) {
  DeliverFiles({WriteFile("one.csv", "x,y,g\n1,2,a\n2,5,b\n3,3,a\n")});
  ASSERT_TRUE(ChooseMenuItem("VisualiseScatterplot"));
  auto* plot = dynamic_cast<ScatterWindow*>(Platform::Windows::Front());
  ASSERT_NE(plot, nullptr);
  // A weak pointer does not keep the window alive, so expired() tells when its last owner has let
  // go.
  std::weak_ptr<Platform::TopWindow> watched = plot->weak_from_this();
  Platform::WhileNextPopUpIsOpen([plot] { plot->Close(); });
  TestDriver::ClickCanvas(*plot->ScatterCanvas, 20, 20, true);
  EXPECT_FALSE(watched.expired());
  EXPECT_TRUE(plot->IsClosed());
  // The closed plot is released here, so the raw pointer must not be used after this line.
  Platform::AppShell::ProcessPendingEvents();
  EXPECT_TRUE(watched.expired());
}

TEST_F(ShellTest, ClosingADataWindowThatIsNotFrontLeavesTheFrontOneAlone) {
  DeliverFiles({WriteFile("one.csv", "x,g\n1,a\n2,b\n"), WriteFile("two.csv", "y\n5\n6\n7\n")});
  DataWindow* two = App().FrontDataWindow;
  auto* oneWindow = dynamic_cast<DataTableWindow*>(Platform::Windows::At(1));
  ASSERT_NE(oneWindow, nullptr);
  oneWindow->Close();
  EXPECT_EQ(App().FrontDataWindow, two);
  // The two items belong to two.csv with its single variable y; closing the other window must not
  // clear or remake them for the wrong data set.
  EXPECT_EQ(ItemNames("EditColour"), (std::vector<String>{"EditColour0", "EditColour1"}));
}

TEST_F(ShellTest, CreateWindowRegistersWithTheFrontDataSetAndNoticesReachTheChild) {
  DeliverFiles({WriteFile("d.csv", "x,g\n1,a\n2,b\n3,a\n")});
  DataWindow& d = *App().FrontDataWindow;
  // Keeping hold of the window lets its count be read after it has been closed.
  auto first = Platform::Open<CountingChild>();
  auto second = Platform::Open<CountingChild>();
  // Zero means not registered; opening a window does not register it, CreateWindow does.
  EXPECT_EQ(first->ChildID, 0);
  App().CreateWindow(first.get());
  App().CreateWindow(second.get());
  EXPECT_EQ(first->ChildID, 1);
  EXPECT_EQ(second->ChildID, 2);
  EXPECT_EQ(first->DataSet, &d);
  // UpdateChild runs alongside Children by ChildID, with slot 0 unused, and a newly registered
  // child starts out flagged.
  EXPECT_EQ(d.UpdateChild, (std::vector<bool>{false, true, true}));

  // CountingChild only counts its notices and does not clear its flag, so the flags are cleared by
  // hand; one found set later was set after this line.
  d.UpdateChild[1] = d.UpdateChild[2] = false;
  ASSERT_TRUE(ChooseMenuItem("EditConfidence99"));
  EXPECT_EQ(d.ConfidenceLevel, "99%");
  EXPECT_EQ(first->Notices, 1);
  EXPECT_EQ(second->Notices, 1);
  Platform::UpdateMenus();  // the menu shows its ticks as it opens
  EXPECT_TRUE(Platform::Menus().Find("EditConfidence99")->Checked());
  EXPECT_FALSE(Platform::Menus().Find("EditConfidence95")->Checked());

  // A closed child leaves its slot empty and hears nothing more.
  first->Close();
  // The slot is emptied and not removed, so the second child's ChildID of 2 still finds it.
  EXPECT_EQ(d.Children[1], nullptr);
  ASSERT_TRUE(ChooseMenuItem("EditConfidence90"));
  EXPECT_EQ(first->Notices, 1);
  EXPECT_EQ(second->Notices, 2);
  // Alpha is what the confidence level leaves over: 90% gives 1 - 0.90 = 0.10.
  EXPECT_DOUBLE_EQ(d.ConfidenceAlpha(), 0.10);

  // A cell edit flags without a notice.
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 0, 0, "7"));
  EXPECT_EQ(second->Notices, 2);
  EXPECT_TRUE(d.UpdateChild[2]);
}

TEST_F(ShellTest, CreateWindowWithNoWindowSaysSoAndAClosedOneIsNotRegistered) {
  DeliverFiles({WriteFile("d.csv", "x\n1\n2\n")});
  App().CreateWindow(nullptr);
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Could not create window."}));
  auto closed = Platform::Open<CountingChild>();
  closed->Close();
  App().CreateWindow(closed.get());
  EXPECT_EQ(closed->ChildID, 0);
  // A size of 1 is just the unused slot 0, so neither the null nor the closed window took a place.
  EXPECT_EQ(App().FrontDataWindow->Children.size(), 1u);
}

TEST_F(ShellTest, TheHueOffsetStartsAt077AndIsSharedWithTheGroupColours) {
  EXPECT_DOUBLE_EQ(App().HueOffset(), 0.77);
  App().SetHueOffset(0.82);
  // The value is set through the shell and read back through Numerics, which shows that both use
  // the same one.
  EXPECT_DOUBLE_EQ(Numerics::HueOffset(), 0.82);
  // Puts the starting value back, so that a later test in the same process does not meet 0.82.
  App().SetHueOffset(0.77);
}

TEST_F(ShellTest, TheDebugLogAddsTheSecondsBetweenEntries) {
  App().ShowLog("first");
  App().ShowLog("second");
  LogWindow* log = App().DebugLog();
  ASSERT_NE(log, nullptr);
  const std::vector<String> lines = log->Lines();
  ASSERT_EQ(lines.size(), 2u);
  // The first entry has no earlier one to measure from, so it stands without a time.
  EXPECT_EQ(lines[0], "first");
  // A result of 0 from rfind with start 0 means the line begins with this text. The seconds vary
  // from run to run, so only the text around them is checked.
  EXPECT_EQ(lines[1].rfind("second (", 0), 0u) << lines[1];
  EXPECT_EQ(lines[1].back(), ')');
}

TEST_F(ShellTest, AboutAndLicenceShowTheirTexts) {
  ASSERT_TRUE(ChooseMenuItem("HelpAbout"));
  auto* about = dynamic_cast<TextWindow*>(App().AboutWindow());
  ASSERT_NE(about, nullptr);
  EXPECT_NE(about->Body->Text().find("Version 5.0"), String::npos);
  ASSERT_TRUE(ChooseMenuItem("HelpLicence"));
  auto* licence = dynamic_cast<TextWindow*>(App().LicenceWindow());
  ASSERT_NE(licence, nullptr);
  EXPECT_EQ(licence->Body->Text(), LicenceText());
}

// Awkward files either open what can be opened or say what is wrong; none
// crashes, and a file that opens keeps every cell it had.
struct AwkwardFile {
  const char* Name;
  // A String and not a plain character pointer, because one case holds zero bytes within its text.
  String Text;
  bool Opens;
  // Read only when Opens is true; the cases that fail give 0.
  Integer Columns;
};

// ShellTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class AwkwardFiles : public ShellTest, public ::testing::WithParamInterface<AwkwardFile> {};

TEST_P(AwkwardFiles, OpenOrSaySo) {
  const AwkwardFile& f = GetParam();
  DeliverFiles({WriteFile(f.Name, f.Text)});
  const std::vector<String> alerts = AlertsShown();
  if (!f.Opens) {
    EXPECT_EQ(App().FrontDataWindow, nullptr);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0].empty());
    // There is no front window in this case, and the checks below dereference it.
    return;
  }
  ASSERT_NE(App().FrontDataWindow, nullptr);
  // The column count is checked in the data and in the list on screen, so a column lost between
  // the two is noticed. Alerts are not checked for files that open.
  EXPECT_EQ(App().FrontDataWindow->DataBox().ColumnCount(), f.Columns);
  EXPECT_EQ(Front().DataList->ColumnCount(), f.Columns);
}

// Gives a heading of v1 to v10000 on one line with no rows below it, so the file tests the number
// of columns alone.
String WideHeading() {
  String text;
  for (int c = 1; c <= 10000; ++c) text += (c > 1 ? "," : "") + std::string("v") + std::to_string(c);
  return text + "\n";
}

// In ragged.csv the heading has two names but one row has three cells, so three columns are kept.
// A heading without rows still opens. The binary text is given its length of 8, since without it
// the string would end at the leading zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, AwkwardFiles,
    ::testing::Values(AwkwardFile{"empty.csv", "", false, 0},
                      AwkwardFile{"blank.txt", "\n\n  \n", false, 0},
                      AwkwardFile{"binary.csv", String("\x00\x01\x02\xff\xfe\x00zz", 8), false, 0},
                      AwkwardFile{"heading.csv", "a,b,c\n", true, 3},
                      AwkwardFile{"ragged.csv", "a,b\n1\n2,3,4\n", true, 3},
                      AwkwardFile{"latin1.csv", "name\nJos\xe9\n", true, 1},
                      AwkwardFile{"wide.csv", WideHeading(), true, 10000}),
    [](const auto& info) {
      // Test names may not contain a dot, so the part before it is used: "ragged.csv" becomes
      // "ragged". The file names must therefore differ before the dot as well.
      String n = info.param.Name;
      return n.substr(0, n.find('.'));
    });

}  // namespace
