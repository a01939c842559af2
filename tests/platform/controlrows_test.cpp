// A window's controls built from a table of rows: kinds, captions, menu
// rows, anchors, pages and hidden rows, in the table's order.

#include "platform/controlrows.h"

#include <gtest/gtest.h>

#include "platform/gridlist.h"
#include "support/driver.h"
#include "support/fixture.h"

namespace {

using Platform::ControlKind;

class TableWindow : public Platform::TopWindow {
 public:
  void MakeControls() override {
    made = Platform::AddControls(*this, {
        {"Title", ControlKind::Label, "Variable:", {10, 7, 61, 20}, Platform::kTopLeft, Platform::TextAlign::Right},
        {"Pick", ControlKind::Menu, "Count|Proportion|Odds", {80, 7, 108, 20}, Platform::kTopRight},
        {"Panel", ControlKind::Tabs, "Scatter|Density", {10, 40, 300, 200}, Platform::kAllEdges},
        {"Table", ControlKind::List, "", {20, 70, 280, 100}, Platform::kAllEdges, {}, false, 1},
        {"Note", ControlKind::Label, "Bandwidth:", {20, 180, 100, 20}, Platform::kBottomLeft, {}, true, 0, true},
        {"Entry", ControlKind::Field, "0.5", {20, 210, 100, 20}, Platform::kBottomRight, {}, false, 0},
        {"Line", ControlKind::Rule, "", {20, 235, 280, 4}, Platform::kBottomLeft, {}, false, 0},
        {"Go", ControlKind::Button, "Create", {120, 250, 80, 24}, Platform::kBottomRight, {}, false, 0},
    });
  }
  std::vector<Platform::ControlBase*> made;
};

class ControlRows : public GuiTest {};

TEST_F(ControlRows, TheTableBuildsEachRowInOrder) {
  auto w = Platform::Open<TableWindow>();
  ASSERT_EQ(w->made.size(), 8u);
  EXPECT_EQ(w->made[0], w->FindControl("Title"));
  EXPECT_EQ(w->made[4], w->FindControl("Note"));
  EXPECT_EQ(TestDriver::LabelText(*w, "Title"), "Variable:");
  auto* pick = Platform::Built<Platform::ChoiceMenu>(*w, "Pick");
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->RowCount(), 3);
  EXPECT_EQ(pick->Text(), "Count");
  EXPECT_TRUE(pick->GetAnchors().Right);
  EXPECT_FALSE(pick->GetAnchors().Left);
  EXPECT_EQ(Platform::Built<Platform::TabStrip>(*w, "Panel")->TabCount(), 2);
  EXPECT_EQ(Platform::Built<Platform::TextLabel>(*w, "Pick"), nullptr);  // a menu, not a label

  // Rows with a page sit on that page of the tab strip built before them.
  auto* table = Platform::Built<Platform::GridList>(*w, "Table");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->PageIndex(), 1);
  EXPECT_FALSE(table->Showing());
  ASSERT_TRUE(TestDriver::ClickTab(*w, "Panel", "Density"));
  EXPECT_TRUE(table->Showing());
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

}  // namespace
