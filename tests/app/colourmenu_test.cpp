// Edit > Colour opens only while it has entries: popped up empty (before any
// data set is open) it had no size, and on X11 its window then never showed
// the entries that came with the first data set. Its tick shows the
// colouring in force.

#include <gtest/gtest.h>

#include <vector>

#include "app_support.h"
#include "support/driver.h"
#include "support/useractions.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace colourmenu_test {

TEST_F(ShellTest, EditColourOpensOnlyWhileItHasEntries) {
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->ChildCount(), 0);
  EXPECT_FALSE(colour->Opens());
  EXPECT_TRUE(Platform::Menus().Find("EditMenu")->Opens());
  DeliverFiles({WriteFile("one.csv", "x,g\n1,a\n2,b\n")});
  EXPECT_EQ(colour->ChildCount(), 3);
  EXPECT_TRUE(colour->Opens());
  ASSERT_TRUE(ChooseMenuItem("EditColour2"));
  EXPECT_EQ(App().FrontDataWindow->ColourVariable, 2);
  CloseAllWindows();
  EXPECT_FALSE(colour->Opens());
}

// Choosing an entry from the open menu, as the user does, leaves the tick on
// the colouring in force, also when the entry chosen was ticked already.
TEST_F(ShellTest, EditColourTicksTheColouringInForce) {
  DeliverFiles({WriteFile("one.csv", "x,g\n1,a\n2,b\n")});
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->ChildCount(), 3);
  auto ticked = [&] {
    std::vector<Integer> shown;
    for (Integer i = 0; i < colour->ChildCount(); ++i) {
      if (colour->ChildAt(i).ShowsTick()) shown.push_back(colour->ChildAt(i).Tag());
    }
    return shown;
  };
  EXPECT_EQ(ticked(), std::vector<Integer>{0});
  for (const char* item : {"EditColour2", "EditColour2", "EditColour1", "EditColour0", "EditColour0"}) {
    ASSERT_TRUE(ChooseMenuItemWithKeys(item)) << item;
    EXPECT_EQ(ticked(), std::vector<Integer>{App().FrontDataWindow->ColourVariable}) << item;
  }
  EXPECT_EQ(App().FrontDataWindow->ColourVariable, 0);
}

// The entries of a wide table are made only when the menu opens or one is
// chosen by name; made after the data set came to the front again, they
// tick the colouring in force.
TEST_F(ShellTest, EditColourMakesTheEntriesOfAWideTableWhenNeededWithTheTickInForce) {
  String text = "v1", row = "1";
  for (int c = 2; c <= 2000; ++c) {
    text += ",v" + std::to_string(c);
    row += "," + std::to_string(c % 7);
  }
  text += "\n" + row + "\n" + row + "\n";
  DeliverFiles({WriteFile("wide.csv", text)});
  DataTableWindow& wide = Front();
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->ChildCount(), 2001);
  MenuItemEnabled("FileSave");
  EXPECT_FALSE(colour->ChildMade(0)) << "an enabling pass makes none";
  ASSERT_TRUE(ChooseMenuItem("EditColour1500"));
  EXPECT_EQ(wide.Data().ColourVariable, 1500);
  DeliverFiles({WriteFile("other.csv", "a,b\n1,2\n")});
  wide.BringToFront();
  EXPECT_FALSE(colour->ChildMade(0));
  std::vector<Integer> ticked;
  for (Integer i = 0; i < colour->ChildCount(); ++i)
    if (colour->ChildAt(i).ShowsTick()) ticked.push_back(colour->ChildAt(i).Tag());
  EXPECT_EQ(ticked, std::vector<Integer>{1500});
  EXPECT_EQ(colour->ChildAt(1500).Caption(), "v1500");
  ASSERT_TRUE(ChooseMenuItemWithKeys("EditColour0"));
  EXPECT_EQ(wide.Data().ColourVariable, 0);
}

// A column added to the front data set can be chosen from the menu at once,
// and a change that leaves the variables as they were keeps the entries.
TEST_F(ShellTest, EditColourOffersAColumnAddedToTheFrontDataSet) {
  DeliverFiles({WriteFile("v.csv", "v,g\n2,a\n3,b\n10,a\n")});
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->ChildCount(), 3);
  ASSERT_TRUE(TestDriver::EditListCell(*Front().DataList, 0, 0, "4"));
  EXPECT_FALSE(colour->ChildMade(0)) << "an edit that leaves the variables keeps the entries to be made";
  Platform::TopWindow& w = OpenWindow("EditTransform");
  ASSERT_TRUE(PickPopUpRow(w, "TMenu", "Square Root"));
  PressButton(w, "CreateButton");
  const std::vector<String>& variables = App().FrontDataWindow->Variable;
  ASSERT_EQ(variables.size(), 4U);
  ASSERT_EQ(colour->ChildCount(), 4);
  EXPECT_EQ(colour->ChildAt(3).Caption(), variables[3]);
  ASSERT_TRUE(ChooseMenuItem("EditColour3"));
  EXPECT_EQ(App().FrontDataWindow->ColourVariable, 3);
}

// The names of a wide data set, with spaces and units, are offered as the
// file has them by Edit > Colour, by both menus of Summary Statistics and by
// the menu of a second window on it; a column added then shows in the
// colour menu and in the menus of a window opened after it.
TEST_F(ShellTest, EveryMenuOfTheNamesOffersThemAsTheyStand) {
  std::vector<String> names;
  String text, row;
  for (int c = 1; c <= 150; ++c) {
    names.push_back(c % 3 == 0 ? "Height of plant " + std::to_string(c) + " (cm)" : "v" + std::to_string(c));
    text += (c > 1 ? "," : "") + names.back();
    row += (c > 1 ? "," : "") + std::to_string(c % 7) + ".5";
  }
  DeliverFiles({WriteFile("wide.csv", text + "\n" + row + "\n" + row + "\n")});
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  ASSERT_NE(colour, nullptr);
  ASSERT_EQ(colour->ChildCount(), 151);
  EXPECT_EQ(colour->ChildAt(0).Caption(), "None");
  Platform::TopWindow& stats = OpenWindow("SummariseStatistics");
  Platform::TopWindow& transform = OpenWindow("EditTransform");
  for (const Integer v : {1, 3, 99, 150}) {
    const String& name = names[static_cast<std::size_t>(v - 1)];
    EXPECT_EQ(colour->ChildAt(v).Caption(), name);
    EXPECT_TRUE(PickPopUpRow(stats, "VariableMenu", name)) << name;
    EXPECT_TRUE(PickPopUpRow(stats, "GroupMenu", name)) << name;
    EXPECT_TRUE(PickPopUpRow(transform, "XMenu", name)) << name;
  }
  ASSERT_TRUE(PickPopUpRow(transform, "TMenu", "Square Root"));
  PressButton(transform, "CreateButton");
  const std::vector<String>& variables = App().FrontDataWindow->Variable;
  ASSERT_EQ(variables.size(), 152U);
  const String added = variables[151];
  ASSERT_EQ(colour->ChildCount(), 152);
  EXPECT_EQ(colour->ChildAt(151).Caption(), added);
  EXPECT_EQ(colour->ChildAt(150).Caption(), names[149]);
  Platform::TopWindow& later = OpenWindow("SummariseStatistics");
  EXPECT_TRUE(PickPopUpRow(later, "VariableMenu", added));
  EXPECT_TRUE(PickPopUpRow(later, "GroupMenu", added));
  EXPECT_TRUE(PickPopUpRow(later, "GroupMenu", names[0]));
}

}  // namespace
