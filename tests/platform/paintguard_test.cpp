// Paint only draws: a control read inside a canvas's paint is reported with
// the window's title, the canvas and the call; the same read outside a paint,
// or a paint that reads nothing, reports nothing.

#include "platform/paintguard.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/controls.h"
#include "support/driver.h"
#include "support/fixture.h"

using namespace Platform;

namespace paintguard_test {

class SliderWindow : public TopWindow {
 public:
  void BuildForm() override {
    SetTitle("Guarded");
    SetSize(240, 160);
  }
  void MakeControls() override {
    Add<DrawArea>("Canvas", {0, 0, 120, 100});
    Add<SliderBar>("Depth", {0, 110, 120, 20}, 0, 5, 3);
  }
  DrawArea& Canvas() { return TestDriver::Control<DrawArea>(*this, "Canvas"); }
  SliderBar& Depth() { return TestDriver::Control<SliderBar>(*this, "Depth"); }
};

class PaintGuardTest : public GuiTest {
 protected:
  using Report = std::tuple<String, String, String>;
  // The reports go here while the test runs, not to the failing handler.
  void SetUp() override {
    GuiTest::SetUp();
    outer_ = SetPaintReadHandler([this](const String& window, const String& canvas, const String& call) {
      reports.emplace_back(window, canvas, call);
    });
  }
  void TearDown() override {
    SetPaintReadHandler(std::move(outer_));
    GuiTest::TearDown();
  }
  std::vector<Report> reports;

 private:
  PaintReadHandler outer_;
};

TEST_F(PaintGuardTest, AReadInsideAPaintIsReportedWithTheWindowAndTheCall) {
  auto w = Open<SliderWindow>();
  Integer seen = -1;
  w->Canvas().Paint = [&](Surface&) { seen = w->Depth().Value(); };
  TestDriver::CanvasPicture(w->Canvas());
  EXPECT_EQ(seen, 3);  // the read still answers
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], Report("Guarded", "Canvas", "SliderBar::Value (Depth)"));
}

TEST_F(PaintGuardTest, TheSameReadOutsideAPaintOrAPaintThatOnlyDrawsReportsNothing) {
  auto w = Open<SliderWindow>();
  Integer depth = w->Depth().Value();
  w->Canvas().Paint = [&](Surface& g) {
    EXPECT_TRUE(InPaint());
    g.SetColour(Rgb(0, 0, 0));
    g.FillBox(0, 0, static_cast<double>(depth), 10);
  };
  TestDriver::CanvasPicture(w->Canvas());
  EXPECT_FALSE(InPaint());
  EXPECT_EQ(depth, 3);
  EXPECT_TRUE(reports.empty());
}

class TabsWindow : public TopWindow {
 public:
  void BuildForm() override {
    SetTitle("Tabbed");
    SetSize(240, 200);
  }
  void MakeControls() override {
    auto& tabs = Add<TabStrip>("Tabs", {0, 0, 240, 200}, std::vector<String>{"One", "Two"});
    Add<DrawArea>("Canvas", {10, 30, 120, 100}).PlaceOnPage(tabs, 0);
  }
  TabStrip& Tabs() { return TestDriver::Control<TabStrip>(*this, "Tabs"); }
  DrawArea& Canvas() { return TestDriver::Control<DrawArea>(*this, "Canvas"); }
};

// The page a strip shows is read before a paint, not in it; whether a
// control shows, which the layer itself asks, is no read.
TEST_F(PaintGuardTest, AStripsShownPageReadInAPaintIsReportedAndAControlsShowingIsNot) {
  auto w = Open<TabsWindow>();
  Integer page = -1;
  bool showing = false;
  w->Canvas().Paint = [&](Surface&) { showing = w->Canvas().Showing(); };
  TestDriver::CanvasPicture(w->Canvas());
  EXPECT_TRUE(showing);
  EXPECT_TRUE(reports.empty());
  w->Canvas().Paint = [&](Surface&) { page = w->Tabs().ShownPage(); };
  TestDriver::CanvasPicture(w->Canvas());
  EXPECT_EQ(page, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], Report("Tabbed", "Canvas", "PageHost::ShownPage (Tabs)"));
}

}  // namespace
