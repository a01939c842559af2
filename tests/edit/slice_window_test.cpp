// The Slice window driven as a user does: Edit > Slice, a variable picked,
// levels ticked; the data set's slice read back observation by observation.

#include "edit/slicewindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "analysis/statswindow.h"
#include "data/besidework.h"
#include "data/datatablewindow.h"
#include "edit/editsheet.h"
#include "edit/splitwindow.h"
#include "plots/scatterwindow.h"
#include "edit/transformwindow.h"
#include "edit_support.h"
#include "platform/background.h"
#include "platform/textroom.h"
#include "support/textfit.h"

namespace slice_window_test {

using EditTest::Column;
using EditTest::OpenData;

class SliceWindowTest : public EditTest::EditTestBase {};

// sex holds "Male" above "male" and a missing value.
const char* const kPeople = "sex,grp,x\nMale,a,1\nFemale,b,2\nmale,a,3\n,b,4\nFemale,a,5\nOther,b,6\n";

CutWindow& OpenSlice(DataWindow& data) { return TestDriver::OpenWindow<CutWindow>("EditSlice", &data); }

std::vector<bool> Inside(const DataWindow& data) { return {data.Sliced.begin() + 1, data.Sliced.end()}; }

void Tick(CutWindow& w, const String& level) {
  for (Integer r = 0; r < w.ValuesBox->RowCount(); ++r)
    if (w.ValuesBox->CellText(r, 0) == level) return TestDriver::ClickListCell(*w.ValuesBox, r, 0, true);
  ADD_FAILURE() << "no level " << level;
}

TEST_F(SliceWindowTest, OpeningEmptiesTheSliceAndATickKeepsItsLevelInAnyLetters) {
  auto data = OpenData(kPeople);
  CutWindow& w = OpenSlice(*data);
  EXPECT_EQ(w.Title(), "Slice");
  EXPECT_EQ(w.Style().Kind, Platform::WindowKind::Floating);
  EXPECT_FALSE(w.PushButton1->Visible());
  EXPECT_EQ(w.GroupMenu->Text(), "sex");
  // Every level of the table, in table order; "male" is "Male".
  EXPECT_EQ(TestDriver::ListCells(*w.ValuesBox),
            (std::vector<std::vector<String>>{{"Male"}, {"Female"}, {"Other"}}));
  EXPECT_EQ(Inside(*data), std::vector<bool>(6, false));
  // R: tolower(sex) %in% tolower("Male"); a missing value is never kept.
  Tick(w, "Male");
  EXPECT_EQ(Inside(*data), (std::vector<bool>{true, false, true, false, false, false}));
  Tick(w, "Other");
  EXPECT_EQ(Inside(*data), (std::vector<bool>{true, false, true, false, false, true}));
  // The level lists count the slice only ("Male", "male", "Other").
  const auto v = static_cast<std::size_t>(data->CategoricalID("sex"));
  EXPECT_EQ(data->Groups[v], 3);
  // Another variable unticks everything.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "grp"));
  EXPECT_EQ(Inside(*data), std::vector<bool>(6, false));
  w.Close();
  EXPECT_EQ(Inside(*data), std::vector<bool>(6, true));
  EXPECT_EQ(data->Groups[v], 4);
}

TEST_F(SliceWindowTest, SeveralWindowsKeepWhatEveryOneKeeps) {
  auto data = OpenData(kPeople);
  CutWindow& bySex = OpenSlice(*data);
  Tick(bySex, "Female");
  Tick(bySex, "Male");
  CutWindow& byGroup = OpenSlice(*data);
  // The second list shows every level, those the first excludes too.
  ASSERT_TRUE(TestDriver::PickPopUpRow(byGroup, "GroupMenu", "grp"));
  EXPECT_EQ(byGroup.ValuesBox->RowCount(), 2);
  Tick(byGroup, "a");
  // R: tolower(sex) %in% c("female", "male") & grp %in% "a"
  EXPECT_EQ(Inside(*data), (std::vector<bool>{true, false, true, false, true, false}));
  // Placed side by side: 215 pixels in from the area's right edge, then 211
  // further left; both 15 below the data window's top.
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const auto right = static_cast<Integer>(area.Left + area.Width);
  EXPECT_EQ(bySex.Left(), right - 215);
  EXPECT_EQ(byGroup.Left(), right - 215 - 211);
  EXPECT_EQ(CutWindow::FindSpot(1000, 200, {{785, 200}, {574, 200}}), 363);
  byGroup.Close();
  EXPECT_EQ(Inside(*data), (std::vector<bool>{true, true, true, false, true, false}));
}

// The left edge side by side with the windows there (left edge, width),
// 11 pixels apart: also beside a narrower window that the new one would
// reach across wholly.
TEST_F(SliceWindowTest, ASpotSideBySideIsClearOfEveryWindowThere) {
  struct Case {
    Integer areaRight, width;
    std::vector<std::pair<Integer, Integer>> others;
    Integer left;
  };
  const Case cases[] = {
      {1000, 200, {}, 785},
      {1000, 200, {{785, 200}}, 574},
      {1000, 200, {{785, 200}, {574, 200}}, 363},
      // A legend 180 wide at the screen's edge, inside the span a slice
      // window 200 wide would take there.
      {1600, 200, {{1402, 180}}, 1191},
      {1280, 200, {{1082, 180}}, 871},
      {1600, 200, {{1406, 180}}, 1195},
      // Clear to the right of a window further left.
      {1000, 200, {{100, 200}}, 785},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CutWindow::FindSpot(c.areaRight, c.width, c.others), c.left) << c.areaRight << " " << c.others.size();
}

// The list grows to show every level whole, with no scroll bar, as far as
// the screen allows; past that it scrolls down, the window on the screen.
TEST_F(SliceWindowTest, TheListShowsEveryLevelAsFarAsTheScreenAllows) {
  auto data = OpenData("g,x\nAlpha,1\nBravo,2\nCharlie,3\nDelta,4\nEcho,5\nA level with a long name,6\n");
  CutWindow& w = OpenSlice(*data);
  ASSERT_EQ(w.ValuesBox->RowCount(), 6);
  TestDriver::Settle();
  EXPECT_GE(Platform::RowsShown(*w.ValuesBox), 6);
  EXPECT_EQ(TextFit::CutTexts(*w.ValuesBox), std::vector<String>{});
  EXPECT_GE(w.Width(), 200);
  w.Close();
  // On a data window, whose frame tells how much room a frame takes.
  auto onDataWindow = [](const String& text) -> CutWindow& {
    DataFiles::ReadResult read = DataFiles::ReadDataText(text);
    EXPECT_TRUE(read.Opened);
    const Integer columns = read.Table.ColumnCount();
    return OpenSlice(*OpenDataWindow(std::move(read.Table), columns, "Levels"));
  };
  // A level longer than the screen is wide: the window stays on the screen.
  CutWindow& across = onDataWindow("g\n" + String(300, 'W') + "\nshort\n");
  TestDriver::Settle();
  const Platform::PixelRect area = Platform::MainScreen().Available, f = across.Frame();
  EXPECT_GE(f.Left, area.Left);
  EXPECT_LE(f.Left + f.Width, area.Left + area.Width) << f.Left << " " << f.Width;
  String many = "g\n";
  for (int k = 1; k <= 200; ++k) many += "Level" + std::to_string(k) + "\n";
  CutWindow& tall = onDataWindow(many);
  TestDriver::Settle();
  const Platform::PixelRect r = tall.Frame();
  EXPECT_LE(r.Top + r.Height, area.Top + area.Height);
  ASSERT_EQ(tall.ValuesBox->RowCount(), 200);
  EXPECT_GT(Platform::RowsShown(*tall.ValuesBox), 20);
  EXPECT_LT(Platform::RowsShown(*tall.ValuesBox), 200);
  EXPECT_EQ(TextFit::CutTexts(*tall.ValuesBox), std::vector<String>{});
}

// Ctrl+W closes the Slice window in front, as every window, and its
// condition goes with it.
TEST_F(SliceWindowTest, CtrlWClosesTheSliceWindowInFront) {
  auto data = OpenData(kPeople);
  CutWindow& w = OpenSlice(*data);
  ASSERT_EQ(Platform::Windows::Front(), &w);
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
  EXPECT_TRUE(TestDriver::PressShortcut("Cmd+W"));
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(Inside(*data), std::vector<bool>(6, true));
}

TEST_F(SliceWindowTest, WindowsOfTheDataSetSurviveAnEmptySlice) {
  auto data = OpenData(kPeople);
  StatsWindow& stats = TestDriver::OpenWindow<StatsWindow>("SummariseStatistics", data.get());
  CutWindow& w = OpenSlice(*data);
  EXPECT_FALSE(stats.IsClosed());
  EXPECT_FALSE(TestDriver::ListCells(*stats.StatsBox).empty());
  // Split opens on the data set as it is: the slice stays, and holds nothing.
  SplitWindow& split = TestDriver::OpenWindow<SplitWindow>("EditSplit", data.get());
  EXPECT_FALSE(split.CreateButton->Enabled());
  EXPECT_FALSE(w.IsClosed());
  split.Close();
  // Transform opens on the whole data set: the slice window closes.
  TransformWindow& t = TestDriver::OpenWindow<TransformWindow>("EditTransform", data.get());
  EXPECT_TRUE(w.IsClosed());
  EXPECT_EQ(Inside(*data), std::vector<bool>(6, true));
  t.Close();
}

TEST_F(SliceWindowTest, AVariableWithALevelPerObservation) {
  String text = "name,x\n";
  for (Integer i = 1; i <= 2000; ++i) text += "S" + std::to_string(i) + "," + std::to_string(i) + "\n";
  auto data = OpenData(text);
  CutWindow& w = OpenSlice(*data);
  ASSERT_EQ(w.ValuesBox->RowCount(), 2000);
  TestDriver::ClickListCell(*w.ValuesBox, 1999, 0, true);
  TestDriver::ClickListCell(*w.ValuesBox, 6, 0, true);
  Integer inside = 0;
  for (Integer i = 1; i <= 2000; ++i) inside += data->Sliced[static_cast<std::size_t>(i)] ? 1 : 0;
  EXPECT_EQ(inside, 2);
  EXPECT_TRUE(data->Sliced[7]);
  EXPECT_TRUE(data->Sliced[2000]);
  w.Close();
}

TEST_F(SliceWindowTest, TheHiddenCreateCopiesTheKeptRows) {
  auto data = OpenData(kPeople);
  data->SetTitle("People");
  CutWindow& w = OpenSlice(*data);
  Tick(w, "Female");
  w.PushButton1_Action();
  DataWindow* copy = App().FrontDataWindow;
  ASSERT_NE(copy, data.get());
  EXPECT_EQ(copy->Title, "Slice from People");
  EXPECT_EQ(Column(*copy, "x"), (std::vector<String>{"2", "5"}));
  EXPECT_EQ(Column(*copy, "grp"), (std::vector<String>{"b", "a"}));
  w.Close();
}

// ---- A large data set: the new data set of the rows kept made beside ----

using AnalysisTest::HeldWork;
using AnalysisTest::kLargeData;

class SliceLargeTest : public SliceWindowTest {
 protected:
  void TearDown() override {
    CutWindow::CreateStepCells = BesideWork::PartCopy::kCopyStep;
    SliceWindowTest::TearDown();
  }
  // kLargeData rows (x numbers with "*", y, z numbers of 11 values, g "p",
  // "q" or "r"), and a derived column of texts with gaps after them.
  static std::unique_ptr<DataWindow> Data() {
    auto data = AnalysisTest::LargeData();
    std::vector<String> derived;
    for (Integer i = 1; i <= kLargeData; ++i) derived.push_back(i % 9 == 0 ? "" : "w" + std::to_string(i % 4));
    EXPECT_TRUE(EditSheets::AddColumn(*data, "derived", derived));
    EXPECT_LT(data->OriginalVariables, data->DataBox().ColumnCount());
    return data;
  }
  // The slice of g with p and r ticked, its hidden Create then pressed.
  static CutWindow& Created(DataWindow& data) {
    CutWindow& w = OpenSlice(data);
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "g"));
    Tick(w, "p");
    Tick(w, "r");
    w.PushButton1_Action();
    return w;
  }
  // The data windows open now.
  static Integer DataWindowsOpen() {
    Integer open = 0;
    for (Integer j = 0; j < Platform::Windows::Count(); ++j)
      if (auto* w = dynamic_cast<DataTableWindow*>(Platform::Windows::At(j)); w && !w->IsClosed()) ++open;
    return open;
  }
  static bool DoneOnceSettled(CutWindow& w) {
    for (int turn = 0; turn < 100 && w.Creating(); ++turn) {
      TestDriver::Settle();
      Platform::Background::WaitForAll();
    }
    return !w.Creating();
  }
};

// The rows kept are looked at and gathered a part at each turn and their
// data set made and classified beside, the window saying it is at work;
// it is the data set made at once, cell for cell and array for array, its
// own columns editable as the source's are.
TEST_F(SliceLargeTest, TheNewDataSetMadeBesideIsTheOneMadeDirectly) {
  HeldWork held;
  held.released = true;
  CutWindow::CreateStepCells = 500;
  auto data = Data();
  data->SetTitle("Large");
  CutWindow& w = Created(*data);
  EXPECT_TRUE(w.Creating());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(DataWindowsOpen(), 0);
  ASSERT_TRUE(DoneOnceSettled(w));
  EXPECT_FALSE(w.ShowsWorking());
  DataWindow* beside = App().FrontDataWindow;
  ASSERT_NE(beside, data.get());
  EXPECT_EQ(beside->Title, "Slice from Large");
  EXPECT_FALSE(DataTableWindow::Of(beside)->ShowsWorking());
  AnalysisTest::Directly([&] {
    w.PushButton1_Action();
    return 0;
  });
  DataWindow* direct = App().FrontDataWindow;
  ASSERT_NE(direct, beside);
  EXPECT_EQ(direct->Observations, 2 * kLargeData / 3);
  ASSERT_EQ(EditTest::Cells(*beside), EditTest::Cells(*direct));
  EditTest::ExpectSameArrays(*beside, *direct);
  EXPECT_TRUE(beside->ArraysCurrent());
  EXPECT_TRUE(beside->IsWhole());
  TestDriver::CloseAllWindows();
}

// A new variable or tick while at work, or the window closed, stops the
// work and opens nothing.
TEST_F(SliceLargeTest, ANewChoiceOrClosingStopsTheWork) {
  for (const String act : {"a tick", "a new variable", "closed"}) {
    SCOPED_TRACE(act);
    HeldWork held;
    auto data = Data();
    CutWindow& w = Created(*data);
    ASSERT_TRUE(held.Started(1));
    EXPECT_TRUE(w.Creating());
    EXPECT_TRUE(w.ShowsWorking());
    if (act == "a tick") {
      Tick(w, "q");
    } else if (act == "a new variable") {
      EXPECT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "derived"));
    } else {
      w.Close();
    }
    EXPECT_FALSE(w.Creating());
    EXPECT_TRUE(held.Cancelled(1));
    held.released = true;
    Platform::Background::WaitForAll();
    TestDriver::Settle();
    EXPECT_EQ(DataWindowsOpen(), 0);
    EXPECT_EQ(App().FrontDataWindow, data.get());
    if (act != "closed") {
      EXPECT_FALSE(w.ShowsWorking());
    }
    TestDriver::CloseAllWindows();
  }
}

// What a coloured data set's windows show: its statistics, its scatter
// plot's picture, and the colour the plots ask of each observation.
struct Shown {
  std::vector<std::vector<String>> stats;
  std::vector<Platform::Rgb> pixels;
  std::vector<Platform::Rgb> colours;
  bool operator==(const Shown&) const = default;
};

// A data set coloured by grp through Edit > Colour, with the Statistics and
// the Bivariate Plots open on it.
struct ColouredWindows {
  DataWindow* data = nullptr;
  StatsWindow* stats = nullptr;
  ScatterWindow* plot = nullptr;

  explicit ColouredWindows(const String& text) {
    DataFiles::ReadResult r = DataFiles::ReadDataText(text);
    EXPECT_TRUE(r.Opened);
    const Integer columns = r.Table.ColumnCount();
    data = OpenDataWindow(std::move(r.Table), columns, "Coloured");
    EXPECT_TRUE(TestDriver::ChooseMenuItem("EditColour2"));
    EXPECT_EQ(data->ColourVariable, 2);
    stats = &TestDriver::OpenWindow<StatsWindow>("SummariseStatistics", data);
    plot = &TestDriver::OpenWindow<ScatterWindow>("VisualiseScatterplot", data);
  }
  ColouredWindows(const ColouredWindows&) = delete;
  ColouredWindows& operator=(const ColouredWindows&) = delete;
  ~ColouredWindows() { DataTableWindow::Of(data)->Close(); }
  Shown Now() {
    TestDriver::Settle();
    Shown s{TestDriver::ListCells(*stats->StatsBox), {}, {}};
    const Platform::RasterImage picture = TestDriver::CanvasPicture(*plot->ScatterCanvas);
    for (Integer y = 0; y < picture.Height(); ++y)
      for (Integer x = 0; x < picture.Width(); ++x) s.pixels.push_back(picture.PixelAt(x, y));
    for (Integer i = 1; i <= data->Observations; ++i) s.colours.push_back(data->PlotSource().ObservationColour(i));
    return s;
  }
};

const char* const kColoured = "sex,grp,x,y\nMale,a,1,4\nFemale,b,2,1\nmale,a,3,6\n,b,4,2\nFemale,a,5,9\nOther,b,6,3\n"
                              "Female,b,7,5\nOther,a,8,8\n";

// Ticks, unticks and closing the Slice window show in the windows of a
// coloured data set what a data set sliced so at once shows; closed, what
// they showed before it opened.
TEST_F(SliceWindowTest, TheWindowsOfAColouredDataSetShowTheSliceAsIfMadeAtOnce) {
  ColouredWindows shown(kColoured);
  const Shown before = shown.Now();
  ASSERT_FALSE(before.stats.empty());
  CutWindow& w = OpenSlice(*shown.data);
  ASSERT_NE(shown.data->ColourVariable, 0);
  struct Step {
    const char* what;
    std::vector<String> ticks;  // clicked in turn
    std::vector<String> kept;   // the levels then ticked
  };
  const Step steps[] = {
      {"Male ticked", {"Male"}, {"Male"}},
      {"Other ticked too", {"Other"}, {"Male", "Other"}},
      {"Male unticked", {"Male"}, {"Other"}},
      {"nothing ticked", {"Other"}, {}},
      {"Female and Other ticked", {"Female", "Other"}, {"Female", "Other"}},
  };
  for (const Step& step : steps) {
    for (const String& level : step.ticks) Tick(w, level);
    const Shown now = shown.Now();
    ColouredWindows atOnce(kColoured);
    CutWindow& direct = OpenSlice(*atOnce.data);
    for (const String& level : step.kept) Tick(direct, level);
    EXPECT_EQ(now, atOnce.Now()) << step.what;
  }
  w.Close();
  EXPECT_EQ(shown.Now(), before);
}

// A coloured data set of 300 rows, sex and grp each in a pattern of its own.
String ColouredRows() {
  const char* const sexes[] = {"male", "Male", "Female", "", "Other", "Female", "Other"};
  String text = "sex,grp,x,y\n";
  for (Integer i = 1; i <= 300; ++i)
    text += String(sexes[i % 7]) + "," + (i % 3 == 0 ? "b" : i % 5 == 1 ? "c" : "a") + "," + std::to_string(i % 17) +
            "," + std::to_string((i * 7) % 23) + "\n";
  return text;
}

// A slice change on a data set this large is worked out a part at each turn
// of the event loop, a part of 64 observations; the windows' own work runs
// beside, as on a large data set.
struct SteppedSlices {
  SteppedSlices() {
    BesideWork::From = 100;
    DataWindow::SteppedSliceFrom = 100;
    DataWindow::SliceStepCells = 64;
  }
  ~SteppedSlices() {
    Platform::Background::WaitForAll();
    BesideWork::From = BesideWork::kFrom;
    DataWindow::SteppedSliceFrom = DataWindow::kSteppedSliceFrom;
    DataWindow::SliceStepCells = DataWindow::kSliceStepCells;
  }
};

// Turns of the event loop until the slice change has landed and every
// window's work shown.
void Landed(const ColouredWindows& shown) {
  auto atWork = [&] {
    return shown.data->SlicePending() || Platform::Background::Running() > 0 || shown.stats->ShowsWorking() ||
           shown.plot->ShowsWorking();
  };
  for (int turn = 0; turn < 100000 && (turn == 0 || atWork()); ++turn) {
    Platform::Background::WaitForAll();
    TestDriver::Settle();
  }
  EXPECT_FALSE(atWork());
}

// What shown shows, its slice, level lists and codes too, is what a data
// set of text that slice makes at once shows (its windows' work beside as
// well).
template <typename SliceAtOnce>
void ExpectAsAtOnce(ColouredWindows& shown, const String& text, const String& what, SliceAtOnce slice,
                    bool windowsToo = true) {
  const Shown now = shown.Now();
  DataWindow::SteppedSliceFrom = DataWindow::kSteppedSliceFrom;
  {
    ColouredWindows atOnce(text);
    slice(atOnce);
    Landed(atOnce);
    const Shown direct = atOnce.Now();
    if (windowsToo) {
      EXPECT_EQ(now, direct) << what;
    }
    EXPECT_EQ(now.colours, direct.colours) << what;
    EXPECT_EQ(Inside(*shown.data), Inside(*atOnce.data)) << what;
    for (const char* name : {"sex", "grp"}) {
      const Integer v = shown.data->CategoricalID(name);
      std::vector<String> levels, atOnceLevels;
      shown.data->Names(v, levels);
      atOnce.data->Names(v, atOnceLevels);
      EXPECT_EQ(levels, atOnceLevels) << what << ", " << name;
      for (Integer i = 1; i <= shown.data->Observations; ++i)
        ASSERT_EQ(shown.data->CodeOf(v, i), atOnce.data->CodeOf(v, i)) << what << ", " << name << " of " << i;
    }
  }
  DataWindow::SteppedSliceFrom = 100;
}

// Until a change lands, every window shows the slice as it was, whole;
// a tick while one is under way replaces it; what lands is what a data set
// sliced so at once shows, the slice and level lists too.
TEST_F(SliceWindowTest, ALargeDataSetShowsTheOldSliceUntilTheNewOneLandsWhole) {
  const String text = ColouredRows();
  SteppedSlices stepped;
  ColouredWindows shown(text);
  Landed(shown);
  CutWindow& w = OpenSlice(*shown.data);
  Landed(shown);
  struct Step {
    const char* what;
    std::vector<String> ticks;  // clicked in turn, a turn of the event loop after each
    std::vector<String> kept;   // the levels then ticked
  };
  const Step steps[] = {
      {"Male ticked", {"Male"}, {"Male"}},
      {"Other ticked, then Female before it landed", {"Other", "Female"}, {"Male", "Other", "Female"}},
      {"Male unticked", {"Male"}, {"Other", "Female"}},
      {"nothing ticked", {"Other", "Female"}, {}},
      {"Female ticked, unticked and ticked again", {"Female", "Female", "Female"}, {"Female"}},
  };
  for (const Step& step : steps) {
    const Shown before = shown.Now();
    const std::vector<bool> inside = Inside(*shown.data);
    for (const String& level : step.ticks) {
      Tick(w, level);
      EXPECT_TRUE(shown.data->SlicePending()) << step.what;
      EXPECT_TRUE(w.ShowsWorking()) << step.what;
      TestDriver::Settle();
      EXPECT_TRUE(shown.data->SlicePending()) << step.what;
      EXPECT_EQ(Inside(*shown.data), inside) << step.what;
      EXPECT_EQ(shown.Now(), before) << step.what;
    }
    Landed(shown);
    EXPECT_FALSE(w.ShowsWorking()) << step.what;
    ExpectAsAtOnce(shown, text, step.what, [&](ColouredWindows& windows) {
      CutWindow& direct = OpenSlice(*windows.data);
      for (const String& level : step.kept) Tick(direct, level);
    });
  }
  // Closing the window while a change is under way puts the data set back
  // whole at once.
  Tick(w, "Male");
  ASSERT_TRUE(shown.data->SlicePending());
  w.Close();
  EXPECT_FALSE(shown.data->SlicePending());
  EXPECT_EQ(Inside(*shown.data), std::vector<bool>(300, true));
}

// A second slice window ticked, and a cell typed into the table, while a
// change is under way.
TEST_F(SliceWindowTest, ALargeDataSetSlicedAgainOrEditedWhileItsSliceChanges) {
  const String text = ColouredRows();
  SteppedSlices stepped;
  ColouredWindows shown(text);
  Landed(shown);
  auto sliceBoth = [](DataWindow& data, bool settle) {
    CutWindow& bySex = OpenSlice(data);
    Tick(bySex, "Female");
    Tick(bySex, "Other");
    if (settle) TestDriver::Settle();
    CutWindow& byGroup = OpenSlice(data);
    ASSERT_TRUE(TestDriver::PickPopUpRow(byGroup, "GroupMenu", "grp"));
    Tick(byGroup, "a");
    if (settle) TestDriver::Settle();
  };
  sliceBoth(*shown.data, true);
  ASSERT_TRUE(shown.data->SlicePending());
  Landed(shown);
  ExpectAsAtOnce(shown, text, "two slice windows", [&](ColouredWindows& windows) { sliceBoth(*windows.data, false); });
  // b ticked, and while that is under way observation 2 (Female, a) typed
  // Male, which leaves the slice.
  CutWindow* byGroup = dynamic_cast<CutWindow*>(shown.data->Slices.back());
  ASSERT_NE(byGroup, nullptr);
  Tick(*byGroup, "b");
  TestDriver::Settle();
  ASSERT_TRUE(shown.data->SlicePending());
  // The change lands before the edit, and its notice goes out, as the tick's
  // does before the user can type; the windows hear of the edit when they
  // are next looked at.
  struct Notices : ChildWindow {
    int told = 0;
    void UpdateWindow() override { ++told; }
  } notices;
  shown.data->RegisterChild(&notices);
  auto edit = [](ColouredWindows& windows) {
    ASSERT_TRUE(DataTableWindow::Of(windows.data)->DataList->EditCell(1, 0, "Male"));
  };
  edit(shown);
  EXPECT_FALSE(shown.data->SlicePending());
  EXPECT_EQ(notices.told, 1);
  notices.LeaveDataSet();
  ExpectAsAtOnce(
      shown, text, "a cell typed",
      [&](ColouredWindows& windows) {
        sliceBoth(*windows.data, false);
        Tick(*dynamic_cast<CutWindow*>(windows.data->Slices.back()), "b");
        edit(windows);
      },
      false);
}

// Closing the data window while a slice change is under way drops it.
TEST_F(SliceWindowTest, ALargeDataSetClosedWhileItsSliceChanges) {
  SteppedSlices stepped;
  auto* windows = new ColouredWindows(ColouredRows());
  Landed(*windows);
  CutWindow& w = OpenSlice(*windows->data);
  Landed(*windows);
  Tick(w, "Female");
  ASSERT_TRUE(windows->data->SlicePending());
  TestDriver::Settle();
  const std::weak_ptr<Platform::TopWindow> table = DataTableWindow::Of(windows->data)->weak_from_this();
  delete windows;
  EXPECT_TRUE(w.IsClosed());
  // Turns of the event loop after the data set is gone, for the steps that were due.
  for (int turn = 0; turn < 1000 && !table.expired(); ++turn) TestDriver::Settle();
  ASSERT_TRUE(table.expired());
  for (int turn = 0; turn < 20; ++turn) TestDriver::Settle();
}

TEST_F(SliceWindowTest, SliceWindowsAndSheetsCloseWithTheirDataWindow) {
  DataFiles::ReadResult r = DataFiles::ReadDataText(kPeople);
  ASSERT_TRUE(r.Opened);
  const Integer columns = r.Table.ColumnCount();
  DataWindow* data = OpenDataWindow(std::move(r.Table), columns, "People");
  CutWindow& slice = OpenSlice(*data);
  SplitWindow& split = TestDriver::OpenWindow<SplitWindow>("EditSplit", data);
  DataTableWindow::Of(data)->Close();
  EXPECT_TRUE(slice.IsClosed());
  EXPECT_TRUE(split.IsClosed());
}

// A variable of 1,501 levels over 3,000 rows, in other letters and missing
// at times, some wider, one widest of all at row 1,000; and one of two.
String ManyLevelRows() {
  String text = "name,grp\n";
  for (Integer i = 1; i <= 3000; ++i) {
    const Integer k = (i * 7) % 1500;
    String name = i % 11 == 0 ? "" : (i % 2 ? "Lv" : "lV") + std::to_string(k) + (k > 1400 ? " and more" : "");
    if (i == 1000) name = "The widest level of them all";
    text += name + "," + (i % 3 ? "a" : "b") + "\n";
  }
  return text;
}

// The list of so many levels filled a part at each turn: 97 rows read and
// 256 levels measured at a turn.
struct LevelsInParts {
  LevelsInParts() {
    CutWindow::LevelsInPartsFrom = 100;
    CutWindow::LevelStepRows = 97;
    CutWindow::LevelStepTexts = 256;
  }
  ~LevelsInParts() { AtOnce(); }
  static void AtOnce() {
    CutWindow::LevelsInPartsFrom = CutWindow::kLevelsInPartsFrom;
    CutWindow::LevelStepRows = CutWindow::kLevelStepRows;
    CutWindow::LevelStepTexts = CutWindow::kLevelStepTexts;
  }
};

DataWindow* OpenLevels(const String& text) {
  DataFiles::ReadResult read = DataFiles::ReadDataText(text);
  EXPECT_TRUE(read.Opened);
  const Integer columns = read.Table.ColumnCount();
  return OpenDataWindow(std::move(read.Table), columns, "Levels");
}

// Turns of the event loop until the list is filled; how many it took.
int Filled(CutWindow& w) {
  int turns = 0;
  for (; turns < 10000 && w.FillingLevels(); ++turns) TestDriver::Settle();
  EXPECT_FALSE(w.FillingLevels());
  EXPECT_FALSE(w.ShowsWorking());
  return turns;
}

// What the window shows of its levels: the list's rows, the window's size
// and place.
struct Levels {
  std::vector<std::vector<String>> rows;
  Integer width = 0, height = 0, left = 0;
};

Levels LevelsOf(CutWindow& w) {
  TestDriver::Settle();
  return {TestDriver::ListCells(*w.ValuesBox, 100000), w.Width(), w.Height(), w.Left()};
}

void ExpectSame(const Levels& shown, const Levels& direct) {
  EXPECT_EQ(shown.rows, direct.rows);
  EXPECT_EQ(shown.width, direct.width);
  EXPECT_EQ(shown.height, direct.height);
  EXPECT_EQ(shown.left, direct.left);
}

// The levels of variable as a window filled at once shows them.
Levels AtOnce(const String& text, const String& variable) {
  LevelsInParts::AtOnce();
  DataWindow* data = OpenLevels(text);
  CutWindow& w = OpenSlice(*data);
  if (variable != w.GroupMenu->Text()) {
    EXPECT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", variable));
  }
  EXPECT_FALSE(w.FillingLevels());
  const Levels levels = LevelsOf(w);
  DataTableWindow::Of(data)->Close();
  return levels;
}

// The window opens at once, at work and its list empty; the list filled a
// part at each turn is the one filled at once: its levels in their order,
// and the window as wide and as placed. A tick then keeps its level.
TEST_F(SliceWindowTest, ALongListFilledAPartAtEachTurnIsTheOneFilledAtOnce) {
  const String text = ManyLevelRows();
  const Levels direct = AtOnce(text, "name");
  ASSERT_EQ(direct.rows.size(), 1501u);
  LevelsInParts parts;
  DataWindow* data = OpenLevels(text);
  CutWindow& w = OpenSlice(*data);
  EXPECT_TRUE(w.FillingLevels());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(w.ValuesBox->RowCount(), 0);
  // 3,000 rows 97 at a time, then 1,501 levels 256 at a time.
  EXPECT_GE(Filled(w), 2);
  ExpectSame(LevelsOf(w), direct);
  Tick(w, "Lv1401 and more");
  // R: sum(tolower(name) == "lv1401 and more")
  EXPECT_EQ(std::count(data->Sliced.begin() + 1, data->Sliced.end(), 1), 1);
  EXPECT_TRUE(data->Sliced[843]);
  DataTableWindow::Of(data)->Close();
}

// A new choice while the list fills replaces the filling; a cell typed
// meanwhile is read; closing the window stops it.
TEST_F(SliceWindowTest, ANewChoiceAnEditOrClosingWhileTheListFills) {
  String text = ManyLevelRows();
  const Levels direct = AtOnce(text, "grp");
  LevelsInParts parts;
  DataWindow* data = OpenLevels(text);
  CutWindow& w = OpenSlice(*data);
  for (int turn = 0; turn < 5; ++turn) TestDriver::Settle();
  ASSERT_TRUE(w.FillingLevels());
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "grp"));
  Filled(w);
  EXPECT_EQ(LevelsOf(w).rows, direct.rows);
  // Back to name, and row 2's level typed anew before the rows after it are read.
  ASSERT_TRUE(TestDriver::PickPopUpRow(w, "GroupMenu", "name"));
  for (int turn = 0; turn < 5; ++turn) TestDriver::Settle();
  ASSERT_TRUE(w.FillingLevels());
  ASSERT_TRUE(DataTableWindow::Of(data)->DataList->EditCell(1, 0, "Typed"));
  Filled(w);
  const std::size_t second = text.find('\n', text.find('\n') + 1) + 1;
  text.replace(second, text.find(',', second) - second, "Typed");
  const Levels typed = LevelsOf(w);
  const Levels typedAtOnce = AtOnce(text, "name");
  EXPECT_EQ(typed.rows, typedAtOnce.rows);
  EXPECT_EQ(typed.rows[1], std::vector<String>{"Typed"});
  // As wide as a window filled at once on the data set as typed.
  CutWindow& atOnce = OpenSlice(*data);
  EXPECT_EQ(typed.width, atOnce.Width());
  atOnce.Close();
  // Closed while it fills: the slice goes with it, and the turns after
  // touch nothing of it.
  CutWindow::LevelsInPartsFrom = 100;
  CutWindow& closed = OpenSlice(*data);
  ASSERT_TRUE(closed.FillingLevels());
  const std::weak_ptr<Platform::TopWindow> gone = closed.weak_from_this();
  closed.Close();
  for (int turn = 0; turn < 100; ++turn) TestDriver::Settle();
  if (const std::shared_ptr<Platform::TopWindow> kept = gone.lock()) {
    EXPECT_TRUE(kept->IsClosed());
    EXPECT_FALSE(closed.FillingLevels());
    EXPECT_EQ(closed.ValuesBox->RowCount(), 0);
  }
  EXPECT_EQ(data->Slices.size(), 4u);
  EXPECT_EQ(data->Slices[3], nullptr);
  DataTableWindow::Of(data)->Close();
}

}  // namespace
