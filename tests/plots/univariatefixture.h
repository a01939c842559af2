#pragma once
// What the Univariate Plots tests share: a window opened on a data set made
// from text, menu picks by row text, the shapes a plot recorded, and a
// slice that keeps the rows whose "Keep" cell is not "out".

#include <memory>
#include <vector>

#include "plots/univariatewindow.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/useractions.h"

class KeepSlice : public SliceCondition {
 public:
  String SliceVariableName() const override { return "Keep"; }
  bool IncludeCase(const String& value) const override { return value != "out"; }
};

class UnivariateFixture : public WindowTest<PolygonWindow> {
 protected:
  void Open(const String& text) {
    if (data) data->SlicesOff();
    OpenWindowOn(text, "VisualisePolygonPlot");
  }
  // Picks the row as a user does: on the tab the menu lies on.
  void Pick(const String& menu, const String& row) {
    ASSERT_TRUE(TestDriver::PickOnItsPage(*window, menu, row)) << menu << ": " << row;
  }
  // Ticks or clears the box with a click, on the tab it lies on.
  void Tick(const String& box) { TestDriver::PressOnItsPage(*window, box); }
  template <class T>
  static std::vector<const T*> ShapesOf(const PlotClass& plot) {
    std::vector<const T*> out;
    for (const auto& s : *plot.Vectors) {
      if (const T* t = s->template As<T>()) out.push_back(t);
    }
    return out;
  }

  KeepSlice slice;
};
