// A slider clicked with the mouse takes the keyboard focus, as a user finds
// it: the keys that move a slider (Home, End, the arrows) move it straight
// after the click, with no Tab first.

#include <gtest/gtest.h>

#include <functional>

#include "app_support.h"
#include "platform/controls.h"
#include "support/datasets.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace sliderkeys_test {

struct Case {
  const char* item;    // the menu item that opens the window
  const char* slider;
  std::function<void(Platform::TopWindow&)> prepare;
};

TEST_F(ShellTest, AClickedSliderTakesTheKeys) {
  auto data = DataSetFromText("x\n0\n10\n4\n");
  const Case cases[] = {
      {"EditSplit", "SplitSlider", [](Platform::TopWindow&) {}},
      {"LearnContinuousDistributions", "DFSlider",
       [](Platform::TopWindow& w) {
         ASSERT_TRUE(ClickTab(w, "ProbabilityPanel", "t"));
         TypeInto(w, "PField", "0.05");  // the focus is in the field first
       }},
      {"LearnDistributions", "NSlider", [](Platform::TopWindow&) {}},
  };
  for (const Case& c : cases) {
    Platform::TopWindow& w = OpenWindow(c.item, data.get());
    c.prepare(w);
    auto& slider = Control<Platform::SliderBar>(w, c.slider);
    ClickSlider(w, c.slider, slider.Width() * 0.75);
    EXPECT_TRUE(PressShortcut("Home")) << c.item;
    EXPECT_EQ(slider.Value(), slider.Minimum()) << c.item;
    EXPECT_TRUE(PressShortcut("Right")) << c.item;
    EXPECT_EQ(slider.Value(), slider.Minimum() + 1) << c.item;
    EXPECT_TRUE(PressShortcut("End")) << c.item;
    EXPECT_EQ(slider.Value(), slider.Maximum()) << c.item;
    w.Close();
  }
}

}  // namespace
