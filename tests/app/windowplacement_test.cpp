// Where windows open: wholly on the screen, a new window cascaded from the
// front one, the colour legend at the screen's edge clear of the slice
// windows and of the menus of the windows that open on its data set.

#include <gtest/gtest.h>

#include "app_support.h"
#include "data/labelwindow.h"
#include "plots/univariatewindow.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace windowplacement_test {

bool Inside(const Platform::PixelRect& r, const Platform::PixelRect& area) {
  return r.Left >= area.Left && r.Top >= area.Top && r.Left + r.Width <= area.Left + area.Width &&
         r.Top + r.Height <= area.Top + area.Height;
}

bool Overlap(const Platform::PixelRect& a, const Platform::PixelRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

// A control's place on the screen: below the window's menu bar.
Platform::PixelRect OnScreen(const Platform::TopWindow& w, const Platform::ControlBase& c) {
  const Platform::PixelRect frame = w.Frame(), r = c.Rect();
  const double contentTop = frame.Top + frame.Height - static_cast<double>(w.Height());
  return {frame.Left + r.Left, contentTop + r.Top, r.Width, r.Height};
}

const char* const kMixed = "x,y,g,h\n1,2,a,u\n2,3,b,v\n3,5,a,u\n4,4,b,v\n";

// The placement sees a screen of that size while it lives.
struct PretendedScreen {
  PretendedScreen(double width, double height) { Platform::PretendScreen(Platform::PixelRect{0, 0, width, height}); }
  ~PretendedScreen() { Platform::PretendScreen(std::nullopt); }
};

// Windows open one step right of and below the front one; one that would
// reach past the screen's bottom starts again at its top, so every one lies
// wholly on the screen.
TEST_F(ShellTest, CascadedWindowsOpenWhollyOnTheScreen) {
  DeliverFiles({WriteFile("m.csv", kMixed)});
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const char* items[] = {"AnalyseContinuous", "AnalyseRegression", "AnalyseMultipleRegression",
                         "SummarisePCA",      "AnalyseContinuous", "AnalyseRegression",
                         "AnalyseContinuous", "AnalyseRegression", "AnalyseContinuous",
                         "AnalyseRegression", "AnalyseContinuous", "AnalyseRegression"};
  Platform::PixelRect previous = Front().Frame();
  EXPECT_TRUE(Inside(previous, area));
  bool wrapped = false;
  for (const char* item : items) {
    Platform::TopWindow* w = OpenWindowFront(item, App().FrontDataWindow);
    ASSERT_NE(w, nullptr) << item;
    const Platform::PixelRect r = w->Frame();
    EXPECT_TRUE(Inside(r, area)) << item << " at " << r.Left << ", " << r.Top << " size " << r.Width << " x "
                                 << r.Height;
    // A step on, or back at the top or left edge where a step would not fit.
    const bool belowFits = previous.Top + 24 + r.Height <= area.Top + area.Height;
    const bool rightFits = previous.Left + 24 + r.Width <= area.Left + area.Width;
    EXPECT_EQ(r.Top, belowFits ? previous.Top + 24 : area.Top) << item;
    EXPECT_EQ(r.Left, rightFits ? previous.Left + 24 : area.Left) << item;
    wrapped = wrapped || !belowFits;
    previous = r;
  }
  EXPECT_TRUE(wrapped) << "the cascade reached the bottom of the screen";
}

// Plot windows opened one after another from their data window, brought to
// the front each time, step on past the spots already taken: none opens
// exactly on another.
TEST_F(ShellTest, PlotWindowsOpenedFromTheDataWindowNeverOpenOnOneAnother) {
  DeliverFiles({WriteFile("m.csv", kMixed)});
  const Platform::PixelRect area = Platform::MainScreen().Available;
  DataTableWindow& data = Front();
  std::vector<Platform::PixelRect> frames{data.Frame()};
  for (int k = 0; k < 4; ++k) {
    data.BringToFront();
    auto& plot = OpenWindow<PolygonWindow>("VisualisePolygonPlot", App().FrontDataWindow);
    const Platform::PixelRect r = plot.Frame();
    EXPECT_TRUE(Inside(r, area)) << k << ": " << r.Left << ", " << r.Top;
    for (const Platform::PixelRect& before : frames)
      EXPECT_FALSE(r.Left == before.Left && r.Top == before.Top) << k << " opens on another at " << r.Left << ", " << r.Top;
    frames.push_back(r);
  }
}

// The legend of a data window as wide as the screen opens on the screen, at
// its right edge beside a slice window already there, and clear of the
// Variable and Split menus of a plot window opened afterwards.
TEST_F(ShellTest, TheLegendOpensOnTheScreenClearOfSlicesAndMenus) {
  DeliverFiles({WriteFile("m.csv", kMixed)});
  const Platform::PixelRect area = Platform::MainScreen().Available;
  DataTableWindow& data = Front();
  data.SetSize(static_cast<Integer>(area.Width) - 20, 300);
  data.MoveTo(0, 0);
  ASSERT_TRUE(ChooseMenuItem("EditSlice"));
  Platform::TopWindow* slice = Platform::Windows::Front();
  ASSERT_NE(slice, nullptr);
  EXPECT_TRUE(Inside(slice->Frame(), area));
  data.BringToFront();
  ASSERT_TRUE(ChooseMenuItem("EditColour3"));
  LabelWindow* legend = data.ColourLabels();
  ASSERT_NE(legend, nullptr);
  EXPECT_TRUE(Inside(legend->Frame(), area)) << legend->Left() << ", " << legend->Top();
  EXPECT_FALSE(Overlap(legend->Frame(), slice->Frame()));
  auto& plot = OpenWindow<PolygonWindow>("VisualisePolygonPlot", App().FrontDataWindow);
  EXPECT_TRUE(Inside(plot.Frame(), area));
  for (const char* name : {"VariableMenu", "GroupMenu"}) {
    const Platform::ControlBase* menu = plot.FindControl(name);
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_FALSE(Overlap(OnScreen(plot, *menu), legend->Frame())) << name;
  }
}

// With a plot and a slice window of the data set open, the legend opens
// where it covers neither, on the screen.
TEST_F(ShellTest, TheLegendOpensClearOfTheDataSetsPlotsAndSlices) {
  DeliverFiles({WriteFile("m.csv", kMixed)});
  const Platform::PixelRect area = Platform::MainScreen().Available;
  auto& plot = OpenWindow<PolygonWindow>("VisualisePolygonPlot", App().FrontDataWindow);
  // A plot standing at the screen's right edge, where the legend would go.
  plot.MoveTo(static_cast<Integer>(area.Left + area.Width - plot.Frame().Width), static_cast<Integer>(area.Top));
  DataTableWindow& data = Front();
  data.BringToFront();
  ASSERT_TRUE(ChooseMenuItem("EditSlice"));
  Platform::TopWindow* slice = Platform::Windows::Front();
  data.BringToFront();
  ASSERT_TRUE(ChooseMenuItem("EditColour3"));
  LabelWindow* legend = data.ColourLabels();
  ASSERT_NE(legend, nullptr);
  const Platform::PixelRect r = legend->Frame();
  EXPECT_TRUE(Inside(r, area)) << r.Left << ", " << r.Top;
  EXPECT_FALSE(Overlap(r, plot.Frame())) << r.Left << ", " << r.Top;
  EXPECT_FALSE(Overlap(r, slice->Frame())) << r.Left << ", " << r.Top;
}

// Whichever of the Slice window and the legend opens first, on a screen of
// either size, neither covers the other nor the data set's plot, and both
// lie wholly on the screen. Six levels make both windows tall.
TEST_F(ShellTest, TheSliceWindowAndTheLegendCoverNeitherTheOtherNorThePlot) {
  const char* const sixLevels = "x,y,g\n1,2,Alpha\n2,3,Bravo\n3,5,Charlie\n4,4,Delta\n5,1,Echo\n6,2,Foxtrot\n";
  struct Case {
    double width, height;
    bool legendFirst;
  };
  for (const Case c :
       {Case{1600, 1000, true}, Case{1600, 1000, false}, Case{1280, 800, true}, Case{1280, 800, false}}) {
    SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)) +
                 (c.legendFirst ? ", legend first" : ", slice first"));
    PretendedScreen screen(c.width, c.height);
    const Platform::PixelRect area = Platform::MainScreen().Available;
    DeliverFiles({WriteFile(c.legendFirst ? "legend.csv" : "slice.csv", sixLevels)});
    DataTableWindow& data = Front();
    auto& plot = OpenWindow<PolygonWindow>("VisualisePolygonPlot", App().FrontDataWindow);
    CutWindow* slice = nullptr;
    for (int step = 0; step < 2; ++step) {
      data.BringToFront();
      if ((step == 0) == c.legendFirst) {
        ASSERT_TRUE(ChooseMenuItem("EditColour3"));
      } else {
        slice = &OpenWindow<CutWindow>("EditSlice", App().FrontDataWindow);
      }
    }
    LabelWindow* legend = data.ColourLabels();
    ASSERT_NE(legend, nullptr);
    ASSERT_NE(slice, nullptr);
    const Platform::PixelRect s = slice->Frame(), l = legend->Frame();
    const String where = "slice at " + std::to_string(s.Left) + ", " + std::to_string(s.Top) + " size " +
                         std::to_string(s.Width) + " x " + std::to_string(s.Height) + "; legend at " +
                         std::to_string(l.Left) + ", " + std::to_string(l.Top);
    EXPECT_TRUE(Inside(s, area)) << where;
    EXPECT_TRUE(Inside(l, area)) << where;
    EXPECT_FALSE(Overlap(s, l)) << where;
    EXPECT_FALSE(Overlap(s, plot.Frame())) << where;
    EXPECT_FALSE(Overlap(l, plot.Frame())) << where;
    data.Close();
    ASSERT_TRUE(slice->IsClosed());
  }
}

// A data set of many columns widens its window to the screen's width once
// its columns are read: the window moves in to stay wholly on the screen.
TEST_F(ShellTest, ADataWindowWidenedForItsColumnsStaysOnTheScreen) {
  String text;
  for (int c = 0; c < 60; ++c) text += (c ? ",v" : "v") + std::to_string(c);
  text += "\n";
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 60; ++c) text += (c ? "," : "") + std::to_string(r * 100 + c);
    text += "\n";
  }
  DeliverFiles({WriteFile("wide.csv", text)});
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const Platform::PixelRect r = Front().Frame();
  EXPECT_GT(r.Width, area.Width / 2) << "widened for its columns";
  EXPECT_TRUE(Inside(r, area)) << r.Left << ", " << r.Top << " size " << r.Width << " x " << r.Height;
}

}  // namespace
