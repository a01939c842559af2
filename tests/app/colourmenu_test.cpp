// Edit > Colour opens only while it has entries: popped up empty (before any
// data set is open) it had no size, and on X11 its window then never showed
// the entries that came with the first data set. Its tick shows the
// colouring in force.

#include <gtest/gtest.h>

#include <vector>

#include "app_support.h"
#include "support/driver.h"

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

}  // namespace
