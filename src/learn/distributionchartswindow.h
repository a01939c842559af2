#pragma once
// The Discrete Distributions window: the binomial, Poisson, signed-rank and
// rank-sum distributions as bar charts, one per tab, with sliders for their
// parameters. A click on a bar selects it (a second click clears it), a
// click beside the bars clears the chart's selection, and the label below
// the tabs shows the total probability of the selected bars; ticking
// "Normal Approximation" draws the approximating normal curve and takes the
// total from it.
//
// Selections are kept by bar index, one array per chart, and survive slider
// and tab changes: a bar beyond the bars drawn stays selected, unseen and not
// counted, until the chart grows over it again.
//
// The shown chart is drawn from the sliders at every change of a control,
// of the selection or of the window's size, and its canvas's paint shows
// that drawing (DiscreteCharts::Compute, a function of the canvas size, the
// parameters and the selection, so it is testable without a window).

#include <memory>
#include <vector>

#include "learn/discretecharts.h"
#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/surface.h"
#include "platform/types.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"
#include "plot/plotclass.h"

class DiscreteProbWindow : public Platform::TopWindow {
 public:
  using Chart = DiscreteCharts::Chart;
  using ChartSettings = DiscreteCharts::ChartSettings;
  using ChartResult = DiscreteCharts::ChartResult;

  // "Probability Selected = " and the total with four decimals.
  static String TotalText(const DiscreteCharts::ChartResult& result);

  DiscreteProbWindow();
  ~DiscreteProbWindow() override;

  // Of the chart painted last: the bar geometry clicks are mapped with, and
  // the plot Copy and Save take.
  double BarWidth = 0;
  Integer BinomialLeft = 0;
  Integer BinomialRight = 0;
  std::unique_ptr<PlotClass> Plot;
  std::vector<bool> BinomialSelect = std::vector<bool>(51, false);
  std::vector<bool> WilcoxonSelect = std::vector<bool>(501, false);
  std::vector<bool> PoissonSelect = std::vector<bool>(21, false);
  std::vector<bool> SignedRankSelect = std::vector<bool>(211, false);

  // The shown tab's chart as the sliders and tick box stand.
  ChartSettings Settings() const;

  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnResizeStep() override { DrawDistribution(); }
  void OnResizeDone() override { DrawDistribution(); }
  void OnOpened() override { DrawDistribution(); }

  // Draws the shown tab's chart for its canvas, at every change of a
  // control, of the selection and of the window's size, and repaints it:
  // the paint only shows the chart drawn last.
  void DrawDistribution();

 private:
  struct Tab {
    Chart Kind;
    PlotCanvas* Canvas;
    std::vector<bool>* Select;
  };
  const Tab* ShownTab() const;
  void Paint(const Tab& tab, Platform::Surface& g);
  void Release(const Tab& tab, double x);
  const PlotCanvas* drawnFor_ = nullptr;  // the canvas Plot was drawn for

  std::vector<Tab> tabs_;
  Platform::TabStrip* panel_ = nullptr;
  Platform::SliderBar* n_ = nullptr;
  Platform::SliderBar* p_ = nullptr;
  Platform::SliderBar* lambda_ = nullptr;
  Platform::SliderBar* srn_ = nullptr;
  Platform::SliderBar* na_ = nullptr;
  Platform::SliderBar* nb_ = nullptr;
  Platform::TickBox* approx_ = nullptr;
  Platform::TextLabel* probText_ = nullptr;
};
