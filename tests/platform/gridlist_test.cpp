// The list box: a million-row source read only where asked, its own storage
// for result tables, column widths from one text, selection, check boxes,
// editing, heading sort and row dragging.

#include <gtest/gtest.h>

#include "platform/textroom.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/useractions.h"

using namespace Platform;

namespace gridlist_test {

// A source that computes its cells and counts how many it was asked for.
class CountingSource : public GridSource {
 public:
  CountingSource(Integer rows, Integer columns) : rows_(rows), columns_(columns) {}
  Integer RowCount() const override { return rows_; }
  Integer ColumnCount() const override { return columns_; }
  String CellText(Integer row, Integer column) const override {
    ++reads;
    firstRead = std::min(firstRead, row);
    lastRead = std::max(lastRead, row);
    auto it = edits.find({row, column});
    if (it != edits.end()) return it->second;
    return std::to_string(row) + ":" + std::to_string(column);
  }
  String HeadingText(Integer column) const override { return "V" + std::to_string(column + 1); }
  bool SetCellText(Integer row, Integer column, const String& text) override {
    if (column != 0) return false;  // only the first column takes edits
    edits[{row, column}] = text;
    return true;
  }
  void Grow(Integer rows) { rows_ = rows; }
  mutable Integer reads = 0;
  mutable Integer firstRead = INT64_MAX, lastRead = -1;  // the rows asked for
  void ForgetReads() const {
    reads = 0;
    firstRead = INT64_MAX;
    lastRead = -1;
  }
  std::map<std::pair<Integer, Integer>, String> edits;

 private:
  Integer rows_, columns_;
};

class ListWindow : public TopWindow {
 public:
  void BuildForm() override { SetSize(600, 400); }
  void MakeControls() override { Add<GridList>("Box", {0, 0, 600, 400}); }
  GridList& Box() { return TestDriver::Control<GridList>(*this, "Box"); }
};

class Grid : public GuiTest {};

TEST_F(Grid, AMillionRowSourceFillsAndReportsCellsWithoutReadingThemAll) {
  auto w = Open<ListWindow>();
  CountingSource source(1000000, 20);
  GridList& box = w->Box();
  box.SetSource(&source);
  TestDriver::Settle();
  EXPECT_EQ(box.RowCount(), 1000000);
  EXPECT_EQ(box.ColumnCount(), 20);
  EXPECT_EQ(box.CellText(999999, 19), "999999:19");
  EXPECT_EQ(box.CellText(1000000, 0), "") << "beyond the last row";
  EXPECT_EQ(box.Heading(0), "V1");
  // Showing and scrolling reads only what is on screen.
  box.SetScrollPosition(500000);
  TestDriver::Settle();
  EXPECT_EQ(box.ScrollPosition(), 500000);
  (void)w->Snapshot();
  EXPECT_LT(source.reads, 20 * 200);
  // The source grew: the list follows when told.
  source.Grow(1000001);
  box.SourceChanged();
  EXPECT_EQ(box.RowCount(), 1000001);
  box.SetSource(nullptr);
}

// Text colours from the source, asked only for the cells on screen.
class ColouredSource : public CountingSource {
 public:
  using CountingSource::CountingSource;
  Rgb CellTextColour(Integer row, Integer) const override {
    ++colourAsks;
    return row == 0 ? Rgb(255, 0, 0) : Rgb(0, 0, 0);
  }
  mutable Integer colourAsks = 0;
};

TEST_F(Grid, CellTextColoursComeFromTheSourceForVisibleCellsOnly) {
  auto w = Open<ListWindow>();
  ColouredSource source(100000, 5);
  GridList& box = w->Box();
  box.SetSource(&source);
  RasterImage shown = w->Snapshot();
  Integer reddish = 0;
  for (Integer y = 0; y < shown.Height(); ++y)
    for (Integer x = 0; x < shown.Width(); ++x) {
      Rgb p = shown.PixelAt(x, y);
      if (p.Red > 150 && p.Green < 100 && p.Blue < 100) ++reddish;
    }
  EXPECT_GT(reddish, 10) << "row 0 is drawn in red";
  EXPECT_GT(source.colourAsks, 0);
  EXPECT_LT(source.colourAsks, 5 * 200);
  box.SetSource(nullptr);
}

TEST_F(Grid, PerRowSelectionCallsOnAMillionRowsAreCheapAndRaiseChangeOnlyOnChanges) {
  auto w = Open<ListWindow>();
  CountingSource source(1000000, 20);
  GridList& box = w->Box();
  box.SetSource(&source);
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  box.SetRowSelected(10, true);
  EXPECT_EQ(changes, 1);
  // Deselecting every row one at a time, as the plots do on every click.
  for (Integer r = 0; r < box.RowCount(); ++r) box.SetRowSelected(r, false);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(box.SelectedRow(), -1);
  // One selected row at a time: selecting another replaces it.
  box.SetRowSelected(5, true);
  box.SetRowSelected(7, true);
  EXPECT_FALSE(box.RowSelected(5));
  EXPECT_TRUE(box.RowSelected(7));
  EXPECT_EQ(box.SelectedCount(), 1);
  TestDriver::Settle();
  box.SetSource(nullptr);
}

TEST_F(Grid, OwnStorageKeepsCellsWrittenBeyondTheColumnCount) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(2);
  box.AddRow({"a", "b", "c"});
  box.AddTextRow("x");
  EXPECT_EQ(box.LastAddedRow(), 1);
  box.SetCellText(1, 3, "far");
  EXPECT_EQ(box.CellText(0, 2), "") << "not shown yet";
  box.SetColumnCount(4);
  EXPECT_EQ(TestDriver::ListCells(box),
            (std::vector<std::vector<String>>{{"a", "b", "c", ""}, {"x", "", "", "far"}}));
  box.RemoveAllRows();
  EXPECT_EQ(box.RowCount(), 0);
  EXPECT_EQ(box.LastAddedRow(), -1);
}

// Dark pixels (text) in a band of the window's picture.
Integer DarkPixels(const RasterImage& image, Integer left, Integer top, Integer right, Integer bottom) {
  Integer dark = 0;
  for (Integer y = top; y < bottom; ++y)
    for (Integer x = left; x < right; ++x) {
      const Rgb c = image.PixelAt(x, y);
      if (c.Red + c.Green + c.Blue < 300) ++dark;
    }
  return dark;
}

TEST_F(Grid, ARowSpanningTheColumnsShowsItsFirstCellWhole) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetHasHeading(false);
  box.SetColumnCount(4);
  box.SetColumnWidths("60,60,60,60");
  box.SetRowHeight(20);
  const String message = "A message far longer than the first column is wide";
  box.AddRow({"a", "b"});
  box.AddTextRow(message);
  box.AddTextRow(message);
  box.SetRowSpansColumns(2);
  TestDriver::Settle();
  const RasterImage shown = w->Snapshot();
  // Rows 20 pixels high: the second and third columns of row 1 are empty,
  // those of the spanning row 2 carry the message's text.
  EXPECT_GT(DarkPixels(shown, 0, 20, 60, 40), 20);
  EXPECT_EQ(DarkPixels(shown, 70, 20, 180, 40), 0);
  EXPECT_GT(DarkPixels(shown, 70, 40, 180, 60), 20);
  EXPECT_TRUE(box.RowSpansColumns(2));
  EXPECT_FALSE(box.RowSpansColumns(1));
  EXPECT_EQ(box.CellText(2, 0), message);
  // Removing every row ends the span.
  box.RemoveAllRows();
  EXPECT_FALSE(box.RowSpansColumns(2));
}

// A message row reads across every column: fitting the first column to its
// texts leaves it the width its own cells ask, and the message still fits
// across the columns together.
TEST_F(Grid, FittingTheFirstColumnLeavesARowSpanningTheColumnsOut) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetHasHeading(false);
  box.SetColumnCount(4);
  const String message = "A message far longer than the first column is wide";
  box.AddRow({"a", "1", "2", "3"});
  box.AddTextRow(message);
  box.SetRowSpansColumns(1);
  TestDriver::Settle();
  EXPECT_EQ(FitFirstColumn(box, "1*,150,150,150"), 0);
  EXPECT_FALSE(box.ScrollsAcross());
  EXPECT_LT(box.ColumnWidthPixels(0), CellWidthNeeded(box, 1, 0));
  EXPECT_TRUE(CellTextFits(box, 1, 0));
}

TEST_F(Grid, ColumnWidthTextsResolveToPixels) {
  struct Case {
    const char* text;
    Integer columns;
    double width;
    std::vector<double> pixels;
  };
  const std::vector<Case> cases = {
      {"50%,50%", 2, 400, {200, 200}},
      {"120,80", 3, 400, {120, 80, 200}},  // a column without an entry shares the rest
      {"2*,1*,2*,20", 4, 520, {200, 100, 200, 20}},
      {"20%,12.5%,12.5%,12.5%,12.5%,30%", 6, 800, {160, 100, 100, 100, 100, 240}},
      {"25%,25%,25%,25%,25%", 5, 400, {100, 100, 100, 100, 100}},  // wider than the list
      {"80,1*,1*,1*", 4, 380, {80, 100, 100, 100}},
      {"300,300", 3, 400, {300, 300, 0}},  // nothing left to share
      {"abc,100", 2, 300, {200, 100}},     // an unreadable entry counts as 1*
  };
  for (const Case& c : cases) {
    std::vector<double> got = ResolveColumnWidths(ParseColumnWidths(c.text), c.columns, c.width);
    ASSERT_EQ(got.size(), c.pixels.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.pixels[i], 1e-9) << c.text << " column " << i;
  }
}

// Each entry of a width text, whole numbers of pixels (nearly every entry of
// a wide table's) as any other, is read for what it says.
TEST_F(Grid, EveryEntryOfAWidthTextIsReadForWhatItSays) {
  using Unit = ColumnWidthEntry::Unit;
  struct Case {
    const char* field;
    Unit kind;
    double amount;
  };
  const std::vector<Case> cases = {
      {"80", Unit::Pixels, 80},
      {"0", Unit::Pixels, 0},
      {"007", Unit::Pixels, 7},
      {"1000000", Unit::Pixels, 1000000},
      {"1000001", Unit::Share, 1},  // too wide: read as unreadable
      {"999999999", Unit::Share, 1},
      {"1234567890", Unit::Share, 1},
      {"12345678901234567890", Unit::Share, 1},
      {" 80", Unit::Pixels, 80},
      {"80\t", Unit::Pixels, 80},
      {"8 0", Unit::Pixels, 8},
      {"80.5", Unit::Pixels, 80.5},
      {"1e2", Unit::Pixels, 100},
      {"50%", Unit::Percent, 50},
      {"2*", Unit::Share, 2},
      {"*", Unit::Share, 1},
      {"", Unit::Share, 1},
      {"-5", Unit::Share, 1},
      {"x80", Unit::Share, 1},
      {"80x", Unit::Pixels, 80},
  };
  String text;
  for (std::size_t k = 0; k < cases.size(); ++k) text += (k > 0 ? "," : "") + String(cases[k].field);
  // Each entry alone, and all of them in one text, first or last.
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const String field = cases[k].field;
    for (const auto& [whole, at] : {std::pair<String, std::size_t>{field + ",1", 0}, {"1," + field, 1}}) {
      const std::vector<ColumnWidthEntry> got = ParseColumnWidths(whole);
      ASSERT_EQ(got.size(), 2u) << whole;
      const ColumnWidthEntry& e = got[at];
      EXPECT_EQ(e.Kind, cases[k].kind) << whole;
      EXPECT_EQ(e.Amount, cases[k].amount) << whole;
    }
  }
  const std::vector<ColumnWidthEntry> all = ParseColumnWidths(text);
  ASSERT_EQ(all.size(), cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(all[k].Kind, cases[k].kind) << cases[k].field;
    EXPECT_EQ(all[k].Amount, cases[k].amount) << cases[k].field;
  }
  EXPECT_TRUE(ParseColumnWidths(" \t\r\n").empty());
  // The first entries alone, read as in the whole text.
  for (const std::size_t most : {std::size_t{0}, std::size_t{1}, std::size_t{7}, cases.size(), cases.size() + 3}) {
    const std::vector<ColumnWidthEntry> first = ParseColumnWidths(text, static_cast<Integer>(most));
    ASSERT_EQ(first.size(), std::min(most, cases.size())) << most;
    for (std::size_t k = 0; k < first.size(); ++k) {
      EXPECT_EQ(first[k].Kind, all[k].Kind) << most << " " << cases[k].field;
      EXPECT_EQ(first[k].Amount, all[k].Amount) << most << " " << cases[k].field;
    }
  }
}

TEST_F(Grid, TheWidthTextIsReadBackAsSetAndAppliedToTheColumns) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  EXPECT_EQ(box.ColumnWidths(), "");
  box.SetColumnCount(2);
  box.SetColumnWidths("120,80");
  EXPECT_EQ(box.ColumnWidths(), "120,80");
  EXPECT_EQ(box.ColumnWidthPixels(0), 120);
  EXPECT_EQ(box.ColumnWidthPixels(1), 80);
  // Shares that fill the list add up to its width exactly, whatever the
  // rounding of each column (else a scroll bar appears for nothing).
  box.SetColumnCount(3);
  box.SetColumnWidths("100%,0,0");
  double full = box.ColumnWidthPixels(0);
  for (const char* text : {"50%,25%,25%", "1*,1*,1*", "33%,1*,2*"}) {
    box.SetColumnWidths(text);
    EXPECT_EQ(box.ColumnWidthPixels(0) + box.ColumnWidthPixels(1) + box.ColumnWidthPixels(2), full) << text;
  }
}

TEST_F(Grid, ACellClickConsumedByTheProgramChangesNothing) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(2);
  box.AddRow({"x1", "y"});
  box.AddRow({"x2", "y"});
  box.SetColumnKind(0, CellKind::CheckBox);
  bool consume = true;
  int actions = 0, changes = 0;
  box.OnCellClick = [&](Integer, Integer, double, double) { return consume; };
  box.OnCellAction = [&](Integer, Integer) { ++actions; };
  box.OnChange = [&] { ++changes; };
  TestDriver::ClickListCell(box, 1, 0, true);
  EXPECT_FALSE(box.CellChecked(1, 0));
  EXPECT_FALSE(box.RowSelected(1));
  EXPECT_EQ(actions + changes, 0);

  consume = false;
  TestDriver::ClickListCell(box, 1, 0, true);
  EXPECT_TRUE(box.CellChecked(1, 0));
  EXPECT_TRUE(box.RowSelected(1));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(changes, 1);
  // A click beside the box selects but does not toggle.
  TestDriver::ClickListCell(box, 1, 0, false);
  EXPECT_TRUE(box.CellChecked(1, 0));
  EXPECT_EQ(actions, 1);
  // A plain cell in a check-box column has no box.
  box.SetCellKind(0, 0, CellKind::Plain);
  EXPECT_EQ(box.KindOf(0, 0), CellKind::Default);
  TestDriver::ClickListCell(box, 0, 0, true);
  EXPECT_FALSE(box.CellChecked(0, 0));
}

TEST_F(Grid, UserEditsRaiseTextChangeThenCellActionAndCodeWritesRaiseNeither) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(2);
  box.AddRow({"1", "2"});
  box.SetCellKind(0, 1, CellKind::Editable);
  std::vector<String> events;
  box.OnCellTextChange = [&](Integer r, Integer c, const String& text) {
    events.push_back("change " + std::to_string(r) + "," + std::to_string(c) + " " + text);
  };
  box.OnCellAction = [&](Integer r, Integer c) { events.push_back("action " + std::to_string(r) + "," + std::to_string(c)); };
  box.SetCellText(0, 1, "code");
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(box.EditCell(0, 0, "no")) << "the cell is not editable";
  ASSERT_TRUE(box.EditCell(0, 1, "42"));
  EXPECT_EQ(events, (std::vector<String>{"change 0,1 4", "change 0,1 42", "action 0,1"}));
  EXPECT_EQ(box.CellText(0, 1), "42");
}

TEST_F(Grid, EditsOfASourceCellGoThroughTheSource) {
  auto w = Open<ListWindow>();
  CountingSource source(10, 3);
  GridList& box = w->Box();
  box.SetSource(&source);
  box.SetColumnKind(0, CellKind::Editable);
  box.SetColumnKind(1, CellKind::Editable);
  int actions = 0;
  box.OnCellAction = [&](Integer, Integer) { ++actions; };
  ASSERT_TRUE(box.EditCell(3, 0, "new"));
  EXPECT_EQ(box.CellText(3, 0), "new");
  ASSERT_TRUE(box.EditCell(3, 1, "refused"));
  EXPECT_EQ(box.CellText(3, 1), "3:1") << "the source refused the edit";
  EXPECT_EQ(actions, 1);
  box.SetSource(nullptr);
}

TEST_F(Grid, AHeadingClickSortsOwnRowsUnlessTheProgramTakesIt) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(2);
  for (auto [name, n] : std::vector<std::pair<String, String>>{{"b", "1"}, {"A", "2"}, {"c", "3"}, {"a", "4"}})
    box.AddRow({name, n});
  box.SetCellBold(2, 1, true);  // travels with its row
  box.SetRowSelected(2, true);
  bool taken = true;
  std::vector<Integer> clicked;
  box.OnHeadingClick = [&](Integer c) {
    clicked.push_back(c);
    return taken;
  };
  box.ClickHeading(0);
  EXPECT_EQ(box.CellText(0, 0), "b");
  taken = false;
  box.ClickHeading(0);
  // Case-ignoring and stable: "A" before "a".
  EXPECT_EQ(TestDriver::ListCells(box),
            (std::vector<std::vector<String>>{{"A", "2"}, {"a", "4"}, {"b", "1"}, {"c", "3"}}));
  EXPECT_TRUE(box.CellBold(3, 1));
  EXPECT_TRUE(box.RowSelected(3));
  box.ClickHeading(0);  // a second click reverses the order
  EXPECT_EQ(box.CellText(0, 0), "c");
  EXPECT_EQ(clicked, (std::vector<Integer>{0, 0, 0}));
}

TEST_F(Grid, MovingARowCarriesItsCellsAndAttributes) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(1);
  for (const char* t : {"r0", "r1", "r2", "r3"}) box.AddTextRow(t);
  box.SetCellChecked(0, 0, true);
  std::pair<Integer, Integer> moved{-1, -1};
  box.OnRowMoved = [&](Integer from, Integer to) { moved = {from, to}; };
  box.MoveRow(0, 2);
  EXPECT_EQ(TestDriver::ListCells(box), (std::vector<std::vector<String>>{{"r1"}, {"r2"}, {"r0"}, {"r3"}}));
  EXPECT_TRUE(box.CellChecked(2, 0));
  EXPECT_FALSE(box.CellChecked(0, 0));
  EXPECT_EQ(moved, (std::pair<Integer, Integer>{0, 2}));
  box.MoveRow(3, 0);
  EXPECT_EQ(box.CellText(0, 0), "r3");
  box.MoveRow(0, 9);  // out of range: nothing
  EXPECT_EQ(box.CellText(0, 0), "r3");
}

// A row dragged out carries what the program's handler put in the drag
// item; a refusal, a list without a handler, a list that reorders its rows
// and a row past the end carry nothing, and no drag changes the rows.
TEST_F(Grid, ARowDraggedOutCarriesTheTextTheHandlerGives) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(1);
  for (const char* t : {"r0", "r1", "r2"}) box.AddTextRow(t);
  EXPECT_EQ(TestDriver::DragListRowOut(box, 0), std::nullopt) << "no handler";
  std::vector<Integer> asked;
  box.OnDragRow = [&](RowDrag& drag, Integer row) {
    asked.push_back(row);
    drag.Text = "name of " + box.CellText(row, 0);
    return row != 1;
  };
  EXPECT_EQ(TestDriver::DragListRowOut(box, 2), std::optional<String>("name of r2"));
  EXPECT_EQ(TestDriver::DragListRowOut(box, 1), std::nullopt) << "refused";
  EXPECT_EQ(TestDriver::DragListRowOut(box, 3), std::nullopt) << "past the last row";
  EXPECT_EQ(TestDriver::DragListRowOut(box, -1), std::nullopt);
  EXPECT_EQ(asked, (std::vector<Integer>{2, 1})) << "the handler hears only of real rows";
  box.SetRowDragging(RowDragging::Reorder);
  EXPECT_EQ(TestDriver::DragListRowOut(box, 0), std::nullopt) << "a reordering drag stays in the list";
  box.SetRowDragging(RowDragging::None);
  box.SetEnabled(false);
  EXPECT_THROW(TestDriver::DragListRowOut(box, 0), TestDriver::Unreachable) << "disabled";
  EXPECT_EQ(box.DragRowOut(0), std::nullopt) << "a disabled list gives no row away";
  EXPECT_EQ(asked, (std::vector<Integer>{2, 1}));
  EXPECT_EQ(TestDriver::ListCells(box), (std::vector<std::vector<String>>{{"r0"}, {"r1"}, {"r2"}}));
}

TEST_F(Grid, MultipleSelectionAddsWithCommandAndEmptyingClearsIt) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetSelectionMode(GridSelection::Multiple);
  box.SetColumnCount(1);
  for (const char* t : {"a", "b", "c"}) box.AddTextRow(t);
  int changes = 0;
  box.OnChange = [&] { ++changes; };
  TestDriver::ClickListCell(box, 0, 0);
  TestDriver::HoldModifiers(false, false, false, true);
  TestDriver::ClickListCell(box, 2, 0);
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(box.SelectedCount(), 2);
  EXPECT_TRUE(box.RowSelected(0));
  EXPECT_TRUE(box.RowSelected(2));
  box.RemoveAllRows();
  EXPECT_EQ(box.SelectedCount(), 0);
  EXPECT_EQ(changes, 3) << "removing the rows also clears the selection, a change";
}

// A list of more rows than a view can count: every row is reached, shown
// where it is scrolled to and selected, with nothing kept for each row.
TEST_F(Grid, ThreeBillionRowsAreEachShownWhereTheyAreScrolledTo) {
  auto w = Open<ListWindow>();
  const Integer n = 3000000000;
  CountingSource source(n, 4);
  GridList& box = w->Box();
  box.SetSource(&source);
  TestDriver::Settle();
  ASSERT_EQ(box.RowCount(), n);
  const Integer shown = RowsShown(box);
  ASSERT_GT(shown, 5);
  const double rowHeight = ListHeightFor(2, false) - ListHeightFor(1, false);

  struct Case {
    Integer asked, top;
  } cases[] = {{0, 0}, {-7, 0}, {2000000123, 2000000123}, {n - shown, n - shown}, {n + 5, n - shown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    box.SetScrollPosition(c.asked);
    TestDriver::Settle();
    EXPECT_EQ(box.ScrollPosition(), c.top);
    EXPECT_EQ(box.RowShownAt(rowHeight / 2), c.top);
    EXPECT_EQ(box.RowShownAt(rowHeight * 2.5), c.top + 2);
    source.ForgetReads();
    (void)w->Snapshot();
    EXPECT_EQ(source.firstRead, c.top) << "the painted rows are the ones scrolled to";
    EXPECT_LE(source.lastRead, c.top + shown);
    EXPECT_LT(source.reads, 4 * 200);
  }
  EXPECT_EQ(box.RowShownAt(rowHeight * (static_cast<double>(shown) - 0.5)), n - 1) << "the last row at the bottom";

  // The last row is clicked and selected; so is a run of rows by Shift.
  box.SetSelectionMode(GridSelection::Multiple);
  TestDriver::ClickListCell(box, n - 1, 0);
  EXPECT_EQ(box.SelectedRow(), n - 1);
  EXPECT_EQ(box.SelectedCount(), 1);
  box.SetScrollPosition(5);
  TestDriver::HoldModifiers(true, false, false, false);
  TestDriver::ClickListCell(box, 7, 0);
  TestDriver::ReleaseModifiers();
  EXPECT_EQ(box.SelectedCount(), n - 7);
  EXPECT_TRUE(box.RowSelected(7));
  EXPECT_TRUE(box.RowSelected(2000000000));
  EXPECT_FALSE(box.RowSelected(6));
  TestDriver::Settle();
  box.SetSource(nullptr);
}

TEST_F(Grid, AnEditFarDownAManyRowListGoesToItsRowEvenWhenTheListScrolls) {
  auto w = Open<ListWindow>();
  const Integer n = 3000000000;
  CountingSource source(n, 2);
  GridList& box = w->Box();
  box.SetSource(&source);
  box.SetColumnKind(0, CellKind::Editable);
  TestDriver::Settle();
  // The row is brought into view to be edited.
  const Integer row = 2500000000;
  ASSERT_TRUE(TestDriver::EditListCell(box, row, 0, "typed"));
  EXPECT_EQ(source.edits[std::make_pair(row, Integer{0})], "typed");
  EXPECT_LE(box.ScrollPosition(), row);
  EXPECT_GT(box.ScrollPosition() + RowsShown(box), row);
  // An editor left open as the list scrolls away commits to its own row.
  TestDriver::ClickListCell(box, row + 1, 0);
  box.SetScrollPosition(row + 1000);
  TestDriver::Settle();
  EXPECT_EQ(source.edits.count({row + 1, Integer{0}}), 1u) << "committed as the row left the window";
  EXPECT_EQ(source.edits.count({row + 1001, Integer{0}}), 0u);
  EXPECT_EQ(source.edits.size(), 2u);
  box.SetSource(nullptr);
}

// A list that grows past a view's rows and shrinks back keeps showing the
// rows asked for.
TEST_F(Grid, AListGrowingPastTheViewsRowsAndBackShowsItsRows) {
  auto w = Open<ListWindow>();
  CountingSource source(1000, 2);
  GridList& box = w->Box();
  box.SetSource(&source);
  box.SetScrollPosition(400);
  TestDriver::Settle();
  EXPECT_EQ(box.RowShownAt(1), 400);
  source.Grow(5000000);
  box.SourceChanged();
  box.SetScrollPosition(4000000);
  TestDriver::Settle();
  EXPECT_EQ(box.ScrollPosition(), 4000000);
  EXPECT_EQ(box.RowShownAt(1), 4000000);
  source.Grow(3000);
  box.SourceChanged();
  TestDriver::Settle();
  EXPECT_EQ(box.RowShownAt(1), box.ScrollPosition());
  EXPECT_LE(box.ScrollPosition(), 3000 - RowsShown(box));
  box.SetScrollPosition(2000);
  TestDriver::Settle();
  EXPECT_EQ(box.RowShownAt(1), 2000);
  box.SetSource(nullptr);
}

// Rows of its own storage past a view's rows: the list goes on showing
// them, with a spanning row's text across the columns where it lies.
TEST_F(Grid, OwnRowsPastTheViewsRowsKeepTheirSpansAndPlaces) {
  auto w = Open<ListWindow>();
  GridList& box = w->Box();
  box.SetColumnCount(2);
  const Integer n = (Integer{1} << 20) + 100;
  for (Integer r = 0; r < n; ++r) box.AddTextRow("r");
  const Integer spanned = n - 50;
  box.SetCellText(spanned, 0, "a message across both columns of the list");
  box.SetRowSpansColumns(spanned);
  TestDriver::Settle();
  box.SetScrollPosition(spanned - 1);
  TestDriver::Settle();
  EXPECT_EQ(box.ScrollPosition(), spanned - 1);
  const double rowHeight = ListHeightFor(2, false) - ListHeightFor(1, false);
  EXPECT_EQ(box.RowShownAt(rowHeight * 1.5), spanned);
  // The spanning row's text runs past its first column's width.
  box.SetColumnWidths("60,300");
  TestDriver::Settle();
  const RasterImage shown = w->Snapshot();
  Integer dark = 0;
  const Integer y = static_cast<Integer>(ListHeightFor(0, true) + rowHeight * 1.5);
  for (Integer x = 70; x < 300; ++x)
    for (Integer dy = -4; dy <= 4; ++dy)
      if (shown.PixelAt(x, y + dy).Red < 100) ++dark;
  EXPECT_GT(dark, 20) << "the message is drawn past the first column";
}

// The widest cell of a column, on a list short enough to be measured row
// by row and on one that is not: at least what any row needs and at most
// a pixel more, its bold row and a check box column included.
TEST_F(Grid, TheWidestCellOfALongListIsFoundWithoutMeasuringEveryRow) {
  struct Case {
    const char* what;
    Integer rows;
    bool checkBoxes;
    Integer boldRow;  // -1: none
  };
  const Case cases[] = {
      {"short", 300, false, -1},
      {"long", 5000, false, -1},
      {"long, check boxes", 5000, true, -1},
      {"long, a bold row", 5000, true, 4321},
  };
  for (const Case& c : cases) {
    auto w = Open<ListWindow>();
    GridList& box = w->Box();
    box.SetColumnCount(1);
    if (c.checkBoxes) box.SetColumnKind(0, CellKind::CheckBox);
    for (Integer r = 0; r < c.rows; ++r)
      box.AddTextRow((r % 7 == 0 ? "Wm" : "li") + std::to_string(r * 7919 % 100003) + (r == 4321 ? " \u00c9lan" : ""));
    if (c.boldRow >= 0) box.SetCellBold(c.boldRow, 0, true);
    box.SetCellChecked(3, 0, c.checkBoxes);
    double exact = 0;
    for (Integer r = 0; r < c.rows; ++r) exact = std::max(exact, CellWidthNeeded(box, r, 0));
    const double widest = WidestCellWidthNeeded(box, 0);
    EXPECT_GE(widest, exact) << c.what;
    EXPECT_LT(widest, exact + 1) << c.what;
    w->Close();
  }
}

}  // namespace
