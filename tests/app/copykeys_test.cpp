// Cmd+C with the keyboard in a number field, as a user presses it: the
// window's Edit > Copy copies its result unless the field holds a selection,
// which the field then copies.

#include <gtest/gtest.h>

#include <functional>

#include "app_support.h"
#include "platform/clipboard.h"
#include "support/datasets.h"
#include "support/driver.h"

using namespace TestDriver;
using AppTest::ShellTest;

namespace copykeys_test {

struct Case {
  const char* item;   // the menu item that opens the window
  const char* field;  // the number field typed into
  const char* typed;
  std::function<void(Platform::TopWindow&)> prepare;
};

TEST_F(ShellTest, CmdCInANumberFieldCopiesTheResultUnlessTheFieldHoldsASelection) {
  auto data = DataSetFromText("x,y,g\n1,2.3,a\n2,4.1,b\n3,6.2,a\n4,7.9,b\n5,10.4,a\n");
  const Case cases[] = {
      {"AnalyseContinuous", "NullField", "2", [](Platform::TopWindow&) {}},
      {"AnalyseCategorical", "TestField", "0.5",
       [](Platform::TopWindow& w) { ASSERT_TRUE(ClickTab(w, "MethodPanel", "Proportion")); }},
      {"AnalyseRegression", "PredictField", "3",
       [](Platform::TopWindow& w) {
         ASSERT_TRUE(PickPopUpRow(w, "ResponseMenu", "y"));
         ASSERT_TRUE(PickPopUpRow(w, "PredictorMenu", "x"));
         ASSERT_TRUE(ClickTab(w, "MethodPanel", "Predict"));
       }},
  };
  for (const Case& c : cases) {
    Platform::TopWindow& w = OpenWindow(c.item, data.get());
    c.prepare(w);
    TypeInto(w, c.field, c.typed);
    ASSERT_TRUE(ChooseMenuItem("EditCopy")) << c.item;
    const String result = ClipboardText();
    ASSERT_FALSE(result.empty()) << c.item;

    Platform::ClipboardSession().PutText("before");
    ClickIntoField(w, c.field);
    EXPECT_TRUE(PressShortcut("Cmd+C")) << c.item;
    EXPECT_EQ(ClipboardText(), result) << c.item;

    // Selected, the field's text is what Cmd+C takes.
    EXPECT_TRUE(PressShortcut("Cmd+A")) << c.item;
    EXPECT_TRUE(PressShortcut("Cmd+C")) << c.item;
    EXPECT_EQ(ClipboardText(), c.typed) << c.item;
    w.Close();
  }
}

}  // namespace
