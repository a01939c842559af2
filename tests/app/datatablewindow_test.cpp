// The data window on screen, used as a user uses it: typing into cells,
// sorting by a heading, colouring through Edit > Colour, the legend, saving,
// reopening and copying.

#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "app_support.h"
#include "data/besidework.h"
#include "data/childwindow.h"
#include "data/columnwriter.h"
#include "data/datafile.h"
#include "data/labelwindow.h"
#include "edit/slicewindow.h"
#include "numerics/axes.h"
#include "plot/graphs.h"
#include "plot/plotclass.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "support/driver.h"
#include "support/textfit.h"
#include "support/useractions.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace datatablewindow_test {

const char* const kPets =
    "Pet,Weight,Colour\n"
    "cat,4.5,black\n"
    "dog,30,brown\n"
    "cat,3.9,white\n"
    "fish,0.1,gold\n"
    "dog,12,black\n";

std::vector<String> MenuEntries(const String& name) {
  std::vector<String> captions;
  Platform::MenuNode* menu = Platform::Menus().Find(name);
  for (Integer i = 0; menu && i < menu->ChildCount(); ++i) captions.push_back(menu->ChildAt(i).Caption());
  return captions;
}

String Ticked(const String& name) {
  Platform::MenuNode* menu = Platform::Menus().Find(name);
  for (Integer i = 0; menu && i < menu->ChildCount(); ++i)
    if (menu->ChildAt(i).Checked()) return menu->ChildAt(i).Caption();
  return "";
}


TEST_F(ShellTest, TypingIntoACellUpdatesItsColumnEverywhere) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  DataWindow& d = w.Data();
  ASSERT_TRUE(TestDriver::EditListCell(*w.DataList, 1, 1, "31.5"));
  EXPECT_EQ(w.DataList->CellText(1, 1), "31.5");
  EXPECT_DOUBLE_EQ(d.Continuous(1, 2), 31.5);
  // A text column's levels follow at once: "fish" gone, "bird" in.
  const Integer pet = d.CategoricalID("Pet");
  ASSERT_TRUE(TestDriver::EditListCell(*w.DataList, 3, 0, "bird"));
  EXPECT_EQ(d.Groups[pet], 3);
  EXPECT_EQ(d.GroupID(pet, "fish"), 0);
  EXPECT_GT(d.GroupID(pet, "bird"), 0);
  EXPECT_EQ(d.Categorical(pet, 4), "bird");
  // Text typed into a later cell of a numeric column is missing, not zero.
  ASSERT_TRUE(TestDriver::EditListCell(*w.DataList, 2, 1, "heavy"));
  ASSERT_EQ(d.ContinuousID("Weight"), 1);
  EXPECT_FALSE(d.Present(1, 3));
  EXPECT_EQ(d.Values[2], 4);
}

// Clicks and keys that pile up while the window is busy (a large table's
// edit takes a while) come all at once: each cell must get what was typed
// after the click on it, with or without Return before the next click.
TEST_F(ShellTest, CellsClickedAndTypedAheadEachHoldWhatWasTypedInThem) {
  struct Typing {
    Integer Row, Column;
    String Keys, Cell;
  };
  const std::vector<std::vector<Typing>> cases = {
      {{1, 1, "33.5\r", "33.5"}, {3, 1, "44.5\r", "44.5"}, {4, 0, "bird\r", "bird"}},
      {{1, 1, "33.5", "33.5"}, {3, 1, "44.5", "44.5"}, {0, 2, "grey\r", "grey"}},
      {{2, 2, "red\r", "red"}, {2, 1, "7\r", "7"}},
  };
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const std::vector<Typing>& typings = cases[k];
    DeliverFiles({WriteFile("pets" + std::to_string(k) + ".csv", kPets)});
    DataTableWindow& w = Front();
    std::vector<std::vector<String>> expected = ListCells(*w.DataList);
    for (const Typing& t : typings) {
      TypeAheadIntoListCell(*w.DataList, t.Row, t.Column, t.Keys);
      expected[t.Row][t.Column] = t.Cell;
    }
    Settle();
    Settle();
    EXPECT_EQ(ListCells(*w.DataList), expected) << "case " << k;
    for (const Typing& t : typings) {
      if (t.Column != 1) continue;
      EXPECT_DOUBLE_EQ(w.Data().Continuous(1, t.Row + 1), std::stod(t.Cell)) << "case " << k;
    }
  }
}

TEST_F(ShellTest, ANumberTypedWithADecimalCommaInADecimalCommaFileIsThatNumberAndSavedAsTheFileHasIt) {
  const String path = WriteFile("weights.csv", "height;weight\n170;65,5\n182;80,25\n175;70\n");
  DeliverFiles({path});
  AlertsShown();  // the note of how the file was read
  DataTableWindow& w = Front();
  DataWindow& d = w.Data();
  ASSERT_TRUE(TestDriver::EditListCell(*w.DataList, 0, 1, "56,75"));
  Settle();
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(w.DataList->CellText(0, 1), "56.75");
  const Integer weight = d.ContinuousID("weight");
  EXPECT_TRUE(d.Present(weight, 1));
  EXPECT_DOUBLE_EQ(d.Continuous(weight, 1), 56.75);
  EXPECT_EQ(d.Values[2], 3);
  ASSERT_TRUE(ChooseMenuItem("FileSave"));
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(AppTest::ReadAll(path), "height;weight\n170;56,75\n182;80,25\n175;70\n");
}

// Whatever makes a cell of a numeric column no number, or changes what the
// column is, the user is told when the editor closes; the text stays as typed.
TEST_F(ShellTest, ATypedCellThatIsNoNumberOfItsNumericColumnIsSaidToBeMissing) {
  struct Case {
    Integer row, column;
    const char* typed;
    const char* told;  // "" for nothing
  } const cases[] = {
      {1, 1, "31.5", ""},
      {1, 1, "*", ""},
      {1, 1, "heavy", "\"heavy\" in row 2 of \"Weight\" is not a number and is treated as a missing value."},
      {4, 1, "56,75",
       "\"56,75\" in row 5 of \"Weight\" is not a number and is treated as a missing value. Use a point: 56.75."},
      {0, 1, "n/a", "\"Weight\" is now a text column, as its first cell, \"n/a\" in row 1, is not a number."},
      {0, 0, "7",
       "\"Pet\" is now a numeric column, as its first cell is a number: 4 cells are not numbers and are treated as "
       "missing values."},
      {2, 0, "7", ""},
  };
  for (const Case& c : cases) {
    DeliverFiles({WriteFile("pets.csv", kPets)});
    DataTableWindow& w = Front();
    ASSERT_TRUE(TestDriver::EditListCell(*w.DataList, c.row, c.column, c.typed)) << c.typed;
    Settle();
    const std::vector<String> told = AlertsShown();
    EXPECT_EQ(told, String(c.told).empty() ? std::vector<String>{} : std::vector<String>{c.told}) << c.typed;
    EXPECT_EQ(w.DataList->CellText(c.row, c.column), String(c.typed) == "*" ? "" : c.typed);
  }
}

TEST_F(ShellTest, AHeadingClickSortsAndObservationIIsRowIAgain) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  DataWindow& d = w.Data();
  d.UpdateChild.push_back(false);  // a child slot that saw the data as it was
  TestDriver::ClickListHeading(*w.DataList, 1);
  EXPECT_EQ(ListCells(*w.DataList)[0], (std::vector<String>{"fish", "0.1", "gold"}));
  EXPECT_DOUBLE_EQ(d.Continuous(1, 1), 0.1);
  EXPECT_DOUBLE_EQ(d.Continuous(1, 5), 30);
  EXPECT_EQ(d.Categorical(d.CategoricalID("Pet"), 1), "fish");
  EXPECT_TRUE(d.UpdateChild[1]);
  // A second click on the same heading sorts the other way.
  TestDriver::ClickListHeading(*w.DataList, 1);
  EXPECT_EQ(w.DataList->CellText(0, 0), "dog");
  EXPECT_DOUBLE_EQ(d.Continuous(1, 1), 30);
}

// A child that notes, each time it hears of an edit, whether its data
// window's pointer shows that the window is at work.
class WorkWatcher : public ChildWindow {
 public:
  explicit WorkWatcher(const Platform::TopWindow& window) : window_(window) {}
  void DataEdited() override { seen.push_back(window_.ShowsWorking()); }
  std::vector<bool> seen;

 private:
  const Platform::TopWindow& window_;
};

// A heading click on a table of many rows shows the window at work from
// the click until the sort is done; on a few rows the pointer stays as it is.
TEST_F(ShellTest, AHeadingClickOnManyRowsShowsTheWindowAtWorkWhileItSorts) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  WorkWatcher watcher(w);
  w.Data().RegisterChild(&watcher);
  TestDriver::ClickListHeading(*w.DataList, 1);
  BesideWork::From = 5;
  TestDriver::ClickListHeading(*w.DataList, 1);
  BesideWork::From = BesideWork::kFrom;
  EXPECT_EQ(watcher.seen, (std::vector<bool>{false, true}));
  EXPECT_FALSE(w.ShowsWorking());
  watcher.LeaveDataSet();
}

TEST_F(ShellTest, EditColourColoursTheTableAndShowsALegend) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  DataWindow& d = w.Data();
  EXPECT_EQ(MenuEntries("EditColour"), (std::vector<String>{"None", "Pet", "Weight", "Colour"}));
  EXPECT_EQ(Ticked("EditColour"), "None");
  EXPECT_FALSE(MenuItemEnabled("EditCopyLegend"));

  ASSERT_TRUE(ChooseMenuItem("EditColour1"));
  EXPECT_EQ(d.ColourVariable, 1);
  EXPECT_EQ(Ticked("EditColour"), "Pet");
  const Integer catCode = d.Code(d.CategoricalID("Pet"), 1);
  EXPECT_EQ(w.DataList->Source()->CellTextColour(0, 2), Numerics::GroupColour(catCode));
  ASSERT_NE(w.ColourLabels(), nullptr);
  EXPECT_EQ(w.ColourLabels()->LegendList->RowCount(), 3);
  EXPECT_TRUE(MenuItemEnabled("EditCopyLegend"));
  ASSERT_TRUE(ChooseMenuItem("EditCopyLegend"));
  EXPECT_TRUE(Platform::ClipboardImage().has_value());

  // A numeric colour variable shades, blue where the value is missing.
  ASSERT_TRUE(ChooseMenuItem("EditColour2"));
  EXPECT_EQ(w.DataList->Source()->CellTextColour(1, 0), Graphs::ShadeColour(1));
  EXPECT_EQ(w.DataList->Source()->CellTextColour(3, 0), Graphs::ShadeColour(0));

  // Closing the legend switches the colouring off.
  w.ColourLabels()->Close();
  EXPECT_EQ(d.ColourVariable, 0);
  EXPECT_EQ(w.ColourLabels(), nullptr);
  EXPECT_EQ(Ticked("EditColour"), "None");
  EXPECT_EQ(w.DataList->Source()->CellTextColour(0, 0), (Platform::Rgb{0, 0, 0}));
}

// Ctrl+W with the legend in front closes it, as its close button does
// (the colouring goes off), and leaves the data window open.
TEST_F(ShellTest, CtrlWClosesTheLegendInFront) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  ASSERT_TRUE(ChooseMenuItem("EditColour1"));
  LabelWindow* legend = w.ColourLabels();
  ASSERT_NE(legend, nullptr);
  legend->BringToFront();
  ASSERT_EQ(Platform::Windows::Front(), legend);
  EXPECT_TRUE(MenuItemEnabled("FileClose"));
  EXPECT_TRUE(PressShortcut("Cmd+W"));
  EXPECT_EQ(w.ColourLabels(), nullptr);
  EXPECT_EQ(w.Data().ColourVariable, 0);
  EXPECT_FALSE(w.IsClosed());
}

// Levels named as users name them, with blanks, fit the legend's width:
// each row shows whole, its text not cut to an ellipsis.
TEST_F(ShellTest, TheLegendShowsLevelsOfSeveralWordsWhole) {
  DeliverFiles({WriteFile("arms.csv", "Arm,w\ncontrol arm,1\ntreated arm,2\nplacebo group,3\n")});
  DataTableWindow& w = Front();
  ASSERT_TRUE(ChooseMenuItem("EditColour1"));
  ASSERT_NE(w.ColourLabels(), nullptr);
  const Platform::GridList& list = *w.ColourLabels()->LegendList;
  ASSERT_EQ(list.RowCount(), 3);
  EXPECT_EQ(TextFit::CutTexts(list), std::vector<String>{});
}

// A numeric colouring's legend shows the shade at five points of the range
// of the finite values (a missing value none of them), or the start alone.
TEST_F(ShellTest, TheShadeLegendRunsOverTheFiniteValues) {
  const std::vector<std::pair<String, std::vector<String>>> cases = {
      {"x\n2\n-0\n0\n7\n\n3\n", {"7", "5.25", "3.5", "1.75", "0", "Missing"}},
      {"x\n0\n-0\n-4\n", {"0", "-1", "-2", "-3", "-4", "Missing"}},
      {"x\n5\n\n5\n", {"5", "Missing"}},
  };
  int file = 0;
  for (const auto& [text, rows] : cases) {
    DeliverFiles({WriteFile("shade" + std::to_string(++file) + ".csv", text)});
    DataTableWindow& w = Front();
    ASSERT_TRUE(ChooseMenuItem("EditColour1"));
    ASSERT_NE(w.ColourLabels(), nullptr);
    std::vector<String> shown;
    for (Integer r = 0; r < w.ColourLabels()->LegendList->RowCount(); ++r)
      shown.push_back(w.ColourLabels()->LegendList->CellText(r, 0).substr(String("\u25CF ").size()));
    EXPECT_EQ(shown, rows) << text;
  }
}

// The legend lists the levels and colours the plots draw after every change
// of the slice, not those of the change before.
TEST_F(ShellTest, TheLegendFollowsEachSliceChangeAtOnce) {
  DeliverFiles({WriteFile("flowers.csv", "Species,Width\nsetosa,1\nversicolor,2\nvirginica,3\nsetosa,4\n")});
  DataTableWindow& w = Front();
  DataWindow& d = w.Data();
  ASSERT_TRUE(ChooseMenuItem("EditColour1"));
  ASSERT_TRUE(ChooseMenuItem("EditSlice"));
  CutWindow* slice = dynamic_cast<CutWindow*>(d.Slices.back());
  ASSERT_NE(slice, nullptr);
  auto tick = [&](const String& level) {
    for (Integer r = 0; r < slice->ValuesBox->RowCount(); ++r)
      if (slice->ValuesBox->CellText(r, 0) == level) return TestDriver::ClickListCell(*slice->ValuesBox, r, 0, true);
    ADD_FAILURE() << "no level " << level;
  };
  // Each legend row against the colour the data set gives that level's rows.
  auto legend = [&] {
    std::vector<std::pair<String, bool>> rows;
    LabelWindow* labels = w.ColourLabels();
    if (!labels) return rows;
    const Integer v = d.CategoricalID("Species");
    for (Integer r = 0; r < labels->LegendList->RowCount(); ++r) {
      const String name = labels->LegendList->CellText(r, 0).substr(String("\u25CF ").size());
      bool drawnSo = false;
      for (Integer i = 1; i <= d.Observations; ++i)
        if (d.Sliced[static_cast<std::size_t>(i)] && d.Categorical(v, i) == name)
          drawnSo = labels->LegendList->OnCellTextColour(r, 0) == d.ObservationColour(i);
      rows.emplace_back(name, drawnSo);
    }
    return rows;
  };
  using Rows = std::vector<std::pair<String, bool>>;
  tick("setosa");
  EXPECT_EQ(legend(), (Rows{{"setosa", true}}));
  tick("versicolor");
  EXPECT_EQ(legend(), (Rows{{"setosa", true}, {"versicolor", true}}));
  tick("setosa");
  EXPECT_EQ(legend(), (Rows{{"versicolor", true}}));
}

TEST_F(ShellTest, TheColourSubmenuFollowsTheFrontDataWindow) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& pets = Front();
  ASSERT_TRUE(ChooseMenuItem("EditColour3"));
  DeliverFiles({WriteFile("other.csv", "a,b\n1,2\n")});
  DataTableWindow& other = Front();
  EXPECT_EQ(MenuEntries("EditColour"), (std::vector<String>{"None", "a", "b"}));
  EXPECT_EQ(Ticked("EditColour"), "None");
  // The other data set's legend hides while it is not front.
  ASSERT_NE(pets.ColourLabels(), nullptr);
  EXPECT_FALSE(pets.ColourLabels()->IsVisible());

  pets.BringToFront();
  EXPECT_EQ(MenuEntries("EditColour"), (std::vector<String>{"None", "Pet", "Weight", "Colour"}));
  EXPECT_EQ(Ticked("EditColour"), "Colour");
  EXPECT_TRUE(pets.ColourLabels()->IsVisible());
  // The submenu's entries act on the front data set only.
  ASSERT_TRUE(ChooseMenuItem("EditColour0"));
  EXPECT_EQ(pets.Data().ColourVariable, 0);
  EXPECT_EQ(other.Data().ColourVariable, 0);
}

TEST_F(ShellTest, SaveAsWritesCommaSeparatedTextThatReopensCellForCell) {
  const String text =
      "Name,Note\n"
      "\"Smith, J\",\"said \"\"hi\"\"\"\n"
      "Zoë,\"two\nlines\"\n"
      "*,\n";
  DeliverFiles({WriteFile("quoted.csv", text)});
  const CellTable before = Front().Data().DataBox();
  const String out = TempPath("saved.csv");
  AnswerNextFileDialog(out);
  ASSERT_TRUE(ChooseMenuItem("FileSaveAs"));
  EXPECT_EQ(Front().Title(), "saved.csv");
  EXPECT_EQ(Platform::LastDialogFilters()[0].Extensions, (std::vector<String>{"csv"}));

  // Change a cell and save again to the same file, without a dialog.
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 2, 1, "filled"));
  ASSERT_TRUE(ChooseMenuItem("FileSave"));

  AnswerNextFileDialog(out);
  ASSERT_TRUE(ChooseMenuItem("FileOpen"));
  const CellTable& after = Front().Data().DataBox();
  ASSERT_EQ(after.RowCount(), before.RowCount());
  ASSERT_EQ(after.ColumnCount(), before.ColumnCount());
  for (Integer r = 0; r < after.RowCount(); ++r)
    for (Integer c = 0; c < after.ColumnCount(); ++c)
      EXPECT_EQ(after.Cell(r, c), r == 2 && c == 1 ? "filled" : before.Cell(r, c)) << r << "," << c;
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(ShellTest, RandomTablesSurviveSaveAndReopen) {
  std::mt19937 rng(20261216);
  const std::vector<String> fragments = {"a", "b c", ",", "\"", "\r\n", "\n", "*", "", "ü", "中", "1.5", " ", "\t"};
  for (int round = 0; round < 8; ++round) {
    const Integer columns = 1 + rng() % 4, rows = rng() % 6;
    CellTable table;
    table.SetColumnCount(columns);
    for (Integer c = 0; c < columns; ++c) table.SetHeading(c, "h" + std::to_string(c) + fragments[rng() % 3]);
    for (Integer r = 0; r < rows; ++r) {
      table.AddRow("");
      for (Integer c = 0; c < columns; ++c) {
        String cell;
        for (unsigned k = rng() % 4; k > 0; --k) cell += fragments[rng() % fragments.size()];
        table.SetCell(r, c, cell);
      }
    }
    DataFiles::ReadResult made;
    made.Opened = true;
    made.Table = table;
    ASSERT_NE(App().OpenTable(std::move(made)), nullptr);
    const CellTable before = Front().Data().DataBox();
    const String out = TempPath("round" + std::to_string(round) + ".csv");
    AnswerNextFileDialog(out);
    ASSERT_TRUE(ChooseMenuItem("FileSaveAs"));
    DeliverFiles({out});
    const CellTable& after = Front().Data().DataBox();
    ASSERT_EQ(after.ColumnCount(), before.ColumnCount()) << round;
    ASSERT_EQ(after.RowCount(), before.RowCount()) << round;
    for (Integer c = 0; c < after.ColumnCount(); ++c) EXPECT_EQ(after.Heading(c), before.Heading(c));
    for (Integer r = 0; r < after.RowCount(); ++r)
      for (Integer c = 0; c < after.ColumnCount(); ++c) EXPECT_EQ(after.Cell(r, c), before.Cell(r, c)) << round;
    AlertsShown();
    CloseAllWindows();
  }
}

TEST_F(ShellTest, CopyPutsTheTableOnTheClipboardInThreeForms) {
  DeliverFiles({WriteFile("pets.csv", "Pet,Weight\ncat,4.5\ndog,*\n")});
  const String& eol = Platform::LineEnd();
  ASSERT_TRUE(ChooseMenuItem("EditCopy"));
  EXPECT_EQ(ClipboardText(), "Pet\tWeight" + eol + "cat\t4.5" + eol + "dog\t" + eol);
  HoldModifiers(false, true);
  ASSERT_TRUE(ChooseMenuItem("EditCopy"));
  EXPECT_EQ(ClipboardText(), DataFiles::TableAsLatex(Front().Data().DataBox()));
  EXPECT_EQ(ClipboardText().rfind("Pet & Weight \\\\", 0), 0u);
  HoldModifiers(true);
  ASSERT_TRUE(ChooseMenuItem("EditCopy"));
  EXPECT_EQ(ClipboardText().rfind("{{\"Pet\", \"Weight\"}", 0), 0u) << ClipboardText();
  EXPECT_EQ(ClipboardText(), DataFiles::TableAsBraceList(Front().Data().DataBox()));
}

TEST_F(ShellTest, PlotsSelectRowsThroughTheDataSet) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  PlotDataSource& source = w.Data().PlotSource();
  EXPECT_EQ(source.Observations(), 5);
  source.SelectTableRow(3);
  EXPECT_EQ(w.DataList->SelectedRow(), 3);
  source.DeselectTableRow(3);
  EXPECT_EQ(w.DataList->SelectedRow(), -1);
  source.SelectTableRow(99);  // beyond the table: nothing happens
  EXPECT_EQ(w.DataList->SelectedRow(), -1);
  EXPECT_EQ(source.ObservationColour(1), (Platform::Rgb{0, 0, 0}));
}

TEST_F(ShellTest, ALargeTableOpensIntoAScrollableWindow) {
  String text = "id\n";
  text.reserve(8000000);
  for (Integer r = 1; r <= 300000; ++r) text += std::to_string(r) + "\n";
  ASSERT_NE(App().OpenTable(DataFiles::ReadDataText(std::move(text))), nullptr);
  DataTableWindow& w = Front();
  EXPECT_EQ(w.DataList->RowCount(), 300000);
  w.DataList->SetScrollPosition(299990);
  Settle();
  EXPECT_EQ(w.DataList->CellText(299999, 0), "300000");
}

// A file of 400 columns: long headings at the left and far out to the
// right, a column of wide cells between. Each column shows as wide as
// measured with every heading at once, whenever it first comes into view.
TEST_F(ShellTest, AColumnOfAWideFileShowsAsWideAsMeasuredAtOnceWhenItFirstComesIntoView) {
  const Integer columns = 400;
  String text;
  for (Integer c = 0; c < columns; ++c)
    text += (c ? "," : "") + (c % 130 == 1 ? "a rather long heading of column " + std::to_string(c) : "v" + std::to_string(c));
  for (int r = 0; r < 3; ++r) {
    text += "\n";
    for (Integer c = 0; c < columns; ++c) text += (c ? "," : "") + String(c == 200 ? "WWWWWWWWWWWWWWWWWWWWWWWW" : "1.25");
  }
  DeliverFiles({WriteFile("wide.csv", text)});
  DataTableWindow& w = Front();
  Platform::GridList& list = *w.DataList;
  ASSERT_EQ(list.ColumnCount(), columns);
  const String atOnce = FittedColumnWidths(w.Data().DataBox());
  std::vector<double> expected;
  for (std::size_t start = 0; start <= atOnce.size();) {
    std::size_t end = atOnce.find(',', start);
    if (end == String::npos) end = atOnce.size();
    expected.push_back(std::stod(atOnce.substr(start, end - start)));
    start = end + 1;
  }
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(columns));
  ASSERT_GT(expected[1], 80) << "a long heading needs more than the narrowest column";
  Settle();
  EXPECT_EQ(list.ColumnWidthPixels(1), expected[1]);
  EXPECT_TRUE(Platform::HeadingFits(list, 1));
  for (const Integer c : {Integer{131}, Integer{200}, Integer{261}, Integer{391}}) {
    ScrollListAcross(list, c);
    Settle();
    EXPECT_EQ(list.ColumnWidthPixels(c), expected[static_cast<std::size_t>(c)]) << "column " << c;
    EXPECT_TRUE(Platform::HeadingFits(list, c)) << "column " << c;
  }
  // Every column shown from the left to the right end.
  for (Integer c = 0; c < columns; c += 5) ScrollListAcross(list, c);
  for (Integer c = 0; c < columns; ++c)
    EXPECT_EQ(list.ColumnWidthPixels(c), expected[static_cast<std::size_t>(c)]) << "column " << c;
}

// A file of more columns than are fitted to their cells as it opens: the
// columns far to the right, wide cells or a long heading among them, show
// as wide as fitted at once when scrolled to, the last one too.
TEST_F(ShellTest, AColumnFarToTheRightOfAWideFileShowsAsWideAsFittedAtOnce) {
  const Integer columns = 1200;
  const std::vector<Integer> wideCells = {700, 1100, 1199}, longHeadings = {900, 1198};
  auto among = [](const std::vector<Integer>& list, Integer c) { return std::find(list.begin(), list.end(), c) != list.end(); };
  String text;
  for (Integer c = 0; c < columns; ++c)
    text += (c ? "," : "") + (among(longHeadings, c) ? "a rather long heading of column " + std::to_string(c) : "v" + std::to_string(c));
  for (int r = 0; r < 3; ++r) {
    text += "\n";
    for (Integer c = 0; c < columns; ++c) text += (c ? "," : "") + String(among(wideCells, c) && r == 2 ? "WWWWWWWWWWWWWWWWWWWWWWWW" : "12.5");
  }
  DeliverFiles({WriteFile("wider.csv", text)});
  DataTableWindow& w = Front();
  Platform::GridList& list = *w.DataList;
  ASSERT_EQ(list.ColumnCount(), columns);
  const String atOnce = FittedColumnWidths(w.Data().DataBox());
  std::vector<double> expected;
  for (const Platform::ColumnWidthEntry& e : Platform::ParseColumnWidths(atOnce)) expected.push_back(e.Amount);
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(columns));
  Settle();
  for (const Integer c : {Integer{700}, Integer{900}, Integer{1100}, Integer{1198}, Integer{1199}}) {
    ASSERT_GT(expected[static_cast<std::size_t>(c)], 80) << "column " << c << " needs more than the narrowest width";
    ScrollListAcross(list, c);
    Settle();
    EXPECT_EQ(list.ColumnWidthPixels(c), expected[static_cast<std::size_t>(c)]) << "column " << c;
    EXPECT_TRUE(Platform::HeadingFits(list, c)) << "column " << c;
    EXPECT_EQ(list.CellText(2, c), among(wideCells, c) ? "WWWWWWWWWWWWWWWWWWWWWWWW" : "12.5") << "column " << c;
  }
}

// A slice window as the data window sees one: a window that is a slice condition.
class SliceStandIn : public Platform::TopWindow, public SliceCondition {
 public:
  String SliceVariableName() const override { return "Pet"; }
  bool IncludeCase(const String& value) const override { return value == "cat"; }
  DataWindow* Data = nullptr;
  void OnClosing() override {
    if (Data) Data->RemoveSlice(ChildID);
  }
};

TEST_F(ShellTest, SliceWindowsHideWithTheirDataSetAndCloseWithIt) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& pets = Front();
  auto slice = Platform::Open<SliceStandIn>();
  slice->Data = &pets.Data();
  pets.Data().AddSlice(slice.get());
  pets.Data().UpdateSliced();
  EXPECT_EQ(pets.Data().Sliced, (std::vector<bool>{true, true, false, true, false, false}));
  // Rows outside the slice are drawn very light.
  EXPECT_EQ(pets.DataList->Source()->CellTextColour(1, 0), Graphs::VeryLight({0, 0, 0}));

  DeliverFiles({WriteFile("other.csv", "a\n1\n")});
  EXPECT_FALSE(slice->IsVisible());
  EXPECT_FALSE(pets.Data().Sliced[2]);  // the condition stays in force
  pets.BringToFront();
  EXPECT_TRUE(slice->IsVisible());
  pets.Close();
  EXPECT_TRUE(slice->IsClosed());
}

// A cell typed into a data set large enough to be worked on beside holds
// the window while its column is read again: the pointer shows the window
// at work for that time, and no longer once the edit is in.
class PointerDuringEdit : public ChildWindow {
 public:
  explicit PointerDuringEdit(const DataTableWindow& w) : window_(w) {}
  void DataEdited() override { working.push_back(window_.ShowsWorking()); }
  std::vector<bool> working;

 private:
  const DataTableWindow& window_;
};

TEST_F(ShellTest, ACellTypedIntoALargeDataSetShowsThePointerAtWork) {
  DeliverFiles({WriteFile("pets.csv", kPets)});
  DataTableWindow& w = Front();
  PointerDuringEdit child(w);
  w.Data().RegisterChild(&child);
  for (const Integer from : {Integer{100000}, Integer{5}}) {
    BesideWork::From = from;
    ASSERT_TRUE(TestDriver::EditListCell(*w.DataList, 1, 1, from == 5 ? "31.5" : "32"));
    EXPECT_FALSE(w.ShowsWorking());
  }
  BesideWork::From = BesideWork::kFrom;
  EXPECT_EQ(child.working, (std::vector<bool>{false, true}));
}

}  // namespace
