#pragma once
// The Power window (Learn > "Power"): the power of the one-sided one-sample
// t test against the standardized effect size from 0 to 2, for the sample
// size and significance level set on two sliders. A click inside the plot
// marks an effect size and shows its power with grey guides and labels; a
// click outside removes the mark. Needs no data set.

#include <vector>

#include "learn/demowindow.h"
#include "learn/powerdemo.h"
#include "platform/controls.h"
#include "plot/plotcanvas.h"

class PowerWindow : public PlotDemoWindow {
 public:
  PowerWindow();

  PlotCanvas* PowerPlot = nullptr;
  Platform::SliderBar* nSlider = nullptr;
  Platform::TextLabel* nText = nullptr;
  Platform::SliderBar* AlphaSlider = nullptr;
  Platform::TextLabel* AlphaText = nullptr;

  // The marked effect size; -1 for none.
  double ShowX = -1;

  PlotClass& Plot() const { return *PowerPlot->Plot; }
  void PowerPlot_MouseDown(double x, double y);
  // Marks an effect size (-1 for none) as a click does.
  void MarkEffect(double effect);
  PowerSettings Settings() const;

 private:
  PowerResult result_;
};
