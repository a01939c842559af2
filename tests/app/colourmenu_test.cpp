// Edit > Colour opens only while it has entries: popped up empty (before any
// data set is open) it had no size, and on X11 its window then never showed
// the entries that came with the first data set. Its tick shows the
// colouring in force.

#include <gtest/gtest.h>

#include <vector>

#include "analysis/statswindow.h"
#include "app_support.h"
#include "platform/pictures.h"
#include "platform/random.h"
#include "plots/univariatewindow.h"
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
  const NameList& variables = App().FrontDataWindow->Variable;
  ASSERT_EQ(variables.size(), 4U);
  ASSERT_EQ(colour->ChildCount(), 4);
  EXPECT_EQ(colour->ChildAt(3).Caption(), variables[3]);
  ASSERT_TRUE(ChooseMenuItem("EditColour3"));
  EXPECT_EQ(App().FrontDataWindow->ColourVariable, 3);
}

// What one colouring shows: each observation's level and colour, every pixel
// of a plot's Histogram and Dot tabs, and the cells of Summary Statistics.
struct ColouringShown {
  std::vector<Double> levels;
  std::vector<Platform::Rgb> colours, pixels;
  std::vector<std::vector<String>> stats;
};

void AddPixels(std::vector<Platform::Rgb>& pixels, const Platform::RasterImage& picture) {
  for (Integer y = 0; y < picture.Height(); ++y)
    for (Integer x = 0; x < picture.Width(); ++x) pixels.push_back(picture.PixelAt(x, y));
}

// A data set's first colouring, by a level, then by a number, then off, with
// a plot and Summary Statistics open, shows what a data set whose records
// were all made before it shows: colouring makes no record, and the levels
// must not depend on whether the records are there.
TEST_F(ShellTest, AFirstColouringShowsWhatOneOverWrittenRecordsShows) {
  String text = "x,g\n";
  const char* groups[] = {"a", "b", "", "c"};
  for (int i = 1; i <= 90; ++i)
    text += (i % 9 == 0 ? String() : std::to_string((i * 37) % 41) + "." + std::to_string(i % 10)) + "," +
            groups[i % 4] + "\n";
  const char* steps[] = {"EditColour2", "EditColour1", "EditColour0"};
  auto shown = [&](bool writtenFirst) {
    DeliverFiles({WriteFile(writtenFirst ? "written.csv" : "fresh.csv", text)});
    DataWindow& data = *App().FrontDataWindow;
    if (writtenFirst) data.Records();
    Platform::SeedUniformDraw(5);
    auto& plot = OpenWindow<PolygonWindow>("VisualisePolygonPlot", &data);
    auto& stats = OpenWindow<StatsWindow>("SummariseStatistics", &data);
    std::vector<ColouringShown> all;
    for (const char* step : steps) {
      EXPECT_TRUE(ChooseMenuItem(step)) << step;
      Settle();
      ColouringShown s;
      for (Integer i = 0; i <= data.Observations; ++i) {
        s.levels.push_back(data.ObservationLevel(i));
        s.colours.push_back(data.ObservationColour(i));
      }
      for (const char* tab : {"Histogram", "Dot"}) {
        EXPECT_TRUE(ClickTab(plot, "PlotPanel", tab)) << tab;
        AddPixels(s.pixels, CanvasPicture(String(tab) == "Dot" ? *plot.DotCanvas : *plot.HistogramCanvas));
      }
      s.stats = ListCells(*stats.StatsBox);
      all.push_back(std::move(s));
    }
    CloseAllWindows();
    return all;
  };
  const std::vector<ColouringShown> fresh = shown(false), written = shown(true);
  ASSERT_EQ(fresh.size(), written.size());
  for (std::size_t k = 0; k < fresh.size(); ++k) {
    EXPECT_EQ(fresh[k].levels, written[k].levels) << steps[k];
    EXPECT_EQ(fresh[k].colours, written[k].colours) << steps[k];
    EXPECT_FALSE(fresh[k].pixels.empty()) << steps[k];
    EXPECT_TRUE(fresh[k].pixels == written[k].pixels) << steps[k];
    EXPECT_EQ(fresh[k].stats, written[k].stats) << steps[k];
  }
  // The colourings differ from one another, so the pictures show them.
  EXPECT_NE(fresh[0].colours, fresh[1].colours);
  EXPECT_FALSE(fresh[0].pixels == fresh[2].pixels);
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
  const NameList& variables = App().FrontDataWindow->Variable;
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
