// A window's controls built from a table of rows: kinds, captions, menu
// rows, anchors, named pages and hidden rows, in the table's order.

#include "platform/controlrows.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/gridlist.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace controlrows_test {

using Platform::ControlKind;

// One set of rows for the three tests below: a strip with two pages, rows placed on either page,
// and rows on none. With only one strip in the window, a row names its page by the tab's caption
// alone.
class TableWindow : public Platform::TopWindow {
 public:
  void BuildForm() override { SetSize(320, 290); }
  void MakeControls() override {
    // A bar in the caption column parts the entries: "Scatter|Density" makes two tabs,
    // "Count|Proportion|Odds" three menu rows.
    made = Platform::AddControls(*this, {
        {"Title", ControlKind::Label, "Variable:", {10, 7, 61, 20}, Platform::kTopLeft, Platform::TextAlign::Right},
        {"Pick", ControlKind::Menu, "Count|Proportion|Odds", {80, 7, 108, 20}, Platform::kTopRight},
        {"Panel", ControlKind::Tabs, "Scatter|Density", {10, 40, 300, 200}, Platform::kAllEdges},
        {"Table", ControlKind::List, "", {20, 70, 280, 100}, Platform::kAllEdges, {}, false, "Density"},
        {"Note", ControlKind::Label, "Bandwidth:", {20, 180, 100, 20}, Platform::kBottomLeft, {}, true, "Scatter",
         true},
        {"Entry", ControlKind::Field, "0.5", {20, 210, 100, 20}, Platform::kBottomRight, {}, false, "Scatter"},
        {"Line", ControlKind::Rule, "", {20, 235, 280, 4}, Platform::kBottomLeft, {}, false, "Scatter"},
        {"Go", ControlKind::Button, "Create", {120, 250, 80, 24}, Platform::kBottomRight, {}, false, "Scatter"},
    });
  }
  // What AddControls returned, one pointer per row in table order, so made[4] is the fifth row,
  // Note. They point at the window's own controls, the same objects FindControl gives.
  std::vector<Platform::ControlBase*> made;
};

class ControlRows : public GuiTest {};

TEST_F(ControlRows, TheTableBuildsEachRowInOrder) {
  auto w = Platform::Open<TableWindow>();
  // Stops the test here on a wrong count, since made[4] is read below.
  ASSERT_EQ(w->made.size(), 8u);
  EXPECT_EQ(w->made[0], w->FindControl("Title"));
  EXPECT_EQ(w->made[4], w->FindControl("Note"));
  EXPECT_EQ(TestDriver::LabelText(*w, "Title"), "Variable:");
  auto* pick = Platform::Built<Platform::ChoiceMenu>(*w, "Pick");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->RowCount(), 3);
  // The first row is selected without any code selecting it, unlike a menu that gets its rows
  // after being emptied, which stays without a selection.
  EXPECT_EQ(pick->Text(), "Count");
  EXPECT_TRUE(pick->GetAnchors().Right);
  EXPECT_FALSE(pick->GetAnchors().Left);
  EXPECT_EQ(Platform::Built<Platform::TabStrip>(*w, "Panel")->TabCount(), 2);
  EXPECT_EQ(Platform::Built<Platform::TextLabel>(*w, "Pick"), nullptr);  // a menu, not a label

  // Rows with a page sit on the tab of that caption.
  auto* table = Platform::Built<Platform::GridList>(*w, "Table");
  ASSERT_NE(table, nullptr);
  // Tabs count from 0: in "Scatter|Density" the caption Density is index 1. The strip starts on
  // tab 0, so the list does not show until its tab is clicked.
  EXPECT_EQ(table->PageIndex(), 1);
  EXPECT_FALSE(table->Showing());
  ASSERT_TRUE(TestDriver::ClickTab(*w, "Panel", "Density"));
  EXPECT_TRUE(table->Showing());
  // Visible reads the control's own flag, set hidden by its row. Showing would not tell this
  // apart, as Note's page is behind Density by now.
  EXPECT_FALSE(w->FindControl("Note")->Visible());
}

TEST_F(ControlRows, FieldsAndRulesAreBuiltOnTheirPage) {
  auto w = Platform::Open<TableWindow>();
  auto* entry = Platform::Built<Platform::EntryField>(*w, "Entry");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Text(), "0.5");
  EXPECT_EQ(entry->PageIndex(), 0);
  EXPECT_TRUE(entry->GetAnchors().Bottom);
  auto* line = Platform::Built<Platform::RuleLine>(*w, "Line");
  ASSERT_NE(line, nullptr);
  // Scatter is the first tab, so its controls show with no click; the click below then has to hide
  // them.
  EXPECT_TRUE(line->Showing());
  ASSERT_TRUE(TestDriver::ClickTab(*w, "Panel", "Density"));
  EXPECT_FALSE(line->Showing());
  EXPECT_FALSE(entry->Showing());
}

TEST_F(ControlRows, AButtonTakesItsCaption) {
  auto w = Platform::Open<TableWindow>();
  auto* button = Platform::Built<Platform::CommandButton>(*w, "Go");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), "Create");
  EXPECT_TRUE(button->GetAnchors().Bottom);
}

// Rows added by a later call still go on their named pages: a page is never
// dropped because the strip was made elsewhere.
class LaterRowsWindow : public Platform::TopWindow {
 public:
  void BuildForm() override { SetSize(300, 200); }
  void MakeControls() override {
    using K = ControlKind;
    // The strip is made alone in a first call, so the rows of the second call can find their pages
    // only through the window, not in their own table.
    Platform::AddControls(*this, {{"Panel", K::Tabs, "Rank|Quennet", {0, 0, 300, 200}, Platform::kAllEdges}});
    // Level and Shape share one place, which works because they sit on different pages. Lag names
    // both strip and tab, the others just the tab. The last entry of Drawing is the function that
    // makes its control.
    Platform::AddControls(*this, {
        {"Level", K::Menu, "None|0.05", {10, 150, 80, 20}, Platform::kBottomLeft, {}, false, "Rank"},
        {"Shape", K::Menu, "Circle|Square", {10, 150, 80, 20}, Platform::kBottomLeft, {}, false, "Quennet"},
        {"Stack", K::Tick, "Stack", {100, 150, 80, 20}, Platform::kBottomLeft, {}, true, "Quennet", false,
         "Stack the bars"},
        {"Lag", K::Slider, "1|30|4", {190, 150, 100, 20}, Platform::kBottomRight, {}, false, {"Panel", "Rank"}},
        {"Play", K::Toggle, "Play", {10, 175, 60, 20}, Platform::kBottomLeft, {}, false, "Rank"},
        {"Notes", K::Panel, "line one", {10, 30, 280, 60}, Platform::kAllEdges, {}, false, "Quennet"},
        {"Bar", K::Gauge, "", {10, 100, 280, 12}},
        {"Drawing", K::Canvas, "", {10, 30, 280, 110}, Platform::kAllEdges, {}, false, "Rank", false, "", MakeCanvas},
    });
  }
  // Adds the control under the row's own name and place, so that a lookup by "Drawing" finds it.
  // The window keeps the control; the reference only hands it back to AddControls.
  static Platform::DrawArea& MakeCanvas(Platform::TopWindow& window, const Platform::ControlRow& row) {
    ++made;
    return window.Add<Platform::DrawArea>(row.Name, row.Place);
  }
  // Static because MakeCanvas is, and so shared by all windows of this class: a test that reads it
  // sets it to 0 before opening its window.
  static inline int made = 0;
};

TEST_F(ControlRows, RowsOfALaterCallSitOnTheirNamedPages) {
  LaterRowsWindow::made = 0;
  auto w = Platform::Open<LaterRowsWindow>();
  auto* level = Platform::Built<Platform::ChoiceMenu>(*w, "Level");
  auto* shape = Platform::Built<Platform::ChoiceMenu>(*w, "Shape");
  EXPECT_TRUE(level->Showing());
  EXPECT_FALSE(shape->Showing());
  ASSERT_TRUE(TestDriver::ClickTab(*w, "Panel", "Quennet"));
  EXPECT_FALSE(level->Showing());
  EXPECT_TRUE(shape->Showing());
  EXPECT_TRUE(w->FindControl("Notes")->Showing());
  EXPECT_FALSE(w->FindControl("Lag")->Showing());
  EXPECT_TRUE(w->FindControl("Bar")->Showing());  // on no page: on every page
}

TEST_F(ControlRows, EveryKindOfControlHasARow) {
  // Without this, a window opened by an earlier test in the same run would leave its count behind,
  // and the check for 1 at the end would see 2.
  LaterRowsWindow::made = 0;
  auto w = Platform::Open<LaterRowsWindow>();
  auto* stack = Platform::Built<Platform::TickBox>(*w, "Stack");
  ASSERT_NE(stack, nullptr);
  EXPECT_EQ(stack->Caption(), "Stack");
  EXPECT_EQ(stack->HelpTag(), "Stack the bars");
  auto* lag = Platform::Built<Platform::SliderBar>(*w, "Lag");
  ASSERT_NE(lag, nullptr);
  // The caption "1|30|4" reads as minimum, maximum and starting value, in that order.
  EXPECT_EQ(lag->Minimum(), 1);
  EXPECT_EQ(lag->Maximum(), 30);
  EXPECT_EQ(lag->Value(), 4);
  EXPECT_TRUE(lag->GetAnchors().Right);
  auto* play = Platform::Built<Platform::CommandButton>(*w, "Play");
  ASSERT_NE(play, nullptr);
  play->SetValue(true);
  EXPECT_TRUE(play->Value());  // a toggle keeps a value
  auto* notes = Platform::Built<Platform::TextPanel>(*w, "Notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(notes->Text(), "line one");
  EXPECT_NE(Platform::Built<Platform::ProgressGauge>(*w, "Bar"), nullptr);
  EXPECT_NE(Platform::Built<Platform::DrawArea>(*w, "Drawing"), nullptr);
  EXPECT_EQ(LaterRowsWindow::made, 1);  // the row's own maker made the canvas
}

// A row whose page no strip has is refused, with the row's name, whether the
// window has no strip, no tab of that caption, or two strips and no name.
struct BadPageWindow : public Platform::TopWindow {
  // The rows are kept in the window because MakeControls takes no arguments and needs them when it
  // runs.
  explicit BadPageWindow(std::vector<Platform::ControlRow> rows) : rows_(std::move(rows)) {}
  void MakeControls() override { Platform::AddControls(*this, rows_); }
  std::vector<Platform::ControlRow> rows_;
};

TEST_F(ControlRows, ARowWhosePageNoStripHasIsRefusedLoudly) {
  using K = ControlKind;
  // Both strips carry the same captions, so with the two in one window "Area" alone does not
  // settle which is meant.
  const Platform::ControlRow strip{"Panel", K::Tabs, "Bar|Area", {0, 0, 300, 200}};
  const Platform::ControlRow other{"Other", K::Tabs, "Bar|Area", {0, 210, 300, 200}};
  const Platform::ControlRow onArea{"Shape", K::Menu, "Bar", {10, 150, 80, 20}, Platform::kTopLeft, {}, false, "Area"};
  const Platform::ControlRow onPie{"Shape", K::Menu, "Bar", {10, 150, 80, 20}, Platform::kTopLeft, {}, false, "Pie"};
  const Platform::ControlRow onNamed{"Shape", K::Menu, "Bar", {10, 150, 80, 20}, Platform::kTopLeft, {}, false,
                                     {"Nowhere", "Area"}};
  // In turn: no strip at all, a strip without a Pie tab, two strips that both have Area, and a
  // strip name that does not exist although Panel has an Area tab. The last shows that a wrong
  // strip name is not passed over in favour of a matching caption.
  const std::vector<std::vector<Platform::ControlRow>> cases = {
      {onArea}, {strip, onPie}, {strip, other, onArea}, {strip, onNamed}};
  for (const auto& rows : cases) {
    try {
      // The exception has to come out through Open. If none comes, the window is closed and the
      // failure recorded, and the loop goes on to the next case.
      Platform::Open<BadPageWindow>(rows)->Close();
      ADD_FAILURE() << "a row on a page no strip has was built";
    } catch (const std::logic_error& e) {
      EXPECT_NE(String(e.what()).find("Shape"), String::npos) << e.what();
    }
  }
  // A refused table throws before Close is reached, so windows still open are closed here before
  // the next one is built.
  TestDriver::CloseAllWindows();
  // Two strips, the strip named: built.
  auto named = onArea;
  // The same row as in the refused third case, now with the strip's name before the caption.
  named.Page = {"Other", "Area"};
  auto w = Platform::Open<BadPageWindow>(std::vector<Platform::ControlRow>{strip, other, named});
  // Other comes second in the table, so this fails if the first strip with an Area tab is taken
  // instead of the named one.
  EXPECT_EQ(w->FindControl("Shape")->Page(), w->FindControl("Other"));
}

}  // namespace
