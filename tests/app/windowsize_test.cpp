// Windows show what they hold: the About text wraps inside its window, and a
// window with a menu bar is wide enough to show every menu.

#include <gtest/gtest.h>

#include "app/infowindows.h"
#include "app_support.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace windowsize_test {

TEST_F(ShellTest, TheAboutTextWrapsAndShowsWhole) {
  ASSERT_TRUE(ChooseMenuItem("HelpAbout"));
  auto* about = dynamic_cast<TextWindow*>(App().AboutWindow());
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->Body->TextFits());
  EXPECT_GE(about->Width(), about->MenuBarWidth());
}

TEST_F(ShellTest, ADataWindowIsAtLeastAsWideAsItsMenuBar) {
  // One narrow column: the table alone would want a window of about 100
  // pixels, far narrower than the menus.
  DeliverFiles({WriteFile("n.csv", "x\n1\n2\n")});
  DataTableWindow& w = Front();
  ASSERT_GT(w.MenuBarWidth(), 300);
  EXPECT_GE(w.Width(), w.MenuBarWidth());
  // The table follows its anchors into the whole width.
  EXPECT_EQ(w.DataList->Rect().Width, static_cast<double>(w.Width()));
  // Asked for less later, it stays as wide.
  w.SetSize(150, 300);
  EXPECT_GE(w.Width(), w.MenuBarWidth());
  w.SetMinimumSize(100, 100);
  w.SetSize(150, 300);
  EXPECT_GE(w.Width(), w.MenuBarWidth());
  // A pasted data set's window too.
  Platform::ClipboardSession().PutText("a\tb\n1\t2\n");
  ASSERT_TRUE(ChooseMenuItem("EditPaste"));
  EXPECT_GE(Front().Width(), Front().MenuBarWidth());
}

}  // namespace
