// Edit > Colour opens only while it has entries: popped up empty (before any
// data set is open) it had no size, and on X11 its window then never showed
// the entries that came with the first data set.

#include <gtest/gtest.h>

#include "app_support.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace {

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

}  // namespace
