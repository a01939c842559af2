#pragma once
// The Continuous Distributions window: a probability field and a statistic
// field above four tabs (normal, t, chi-square, F), each with the density of
// its distribution and the area whose probability the window shows.
//
// Typing a probability shows the statistic and typing a statistic the
// probability. A change of tab, of the normal direction or of a slider
// recomputes in the direction of the field the user edited last
// (StatChange). The window writes the other field itself; IgnoreChange makes
// the one text-change of that write do nothing.
//
// The computations are functions of the texts and the settings, and every
// drawing (ContinuousCharts::Compute) is a function of the canvas size, the
// settings and the statistic's text, so both are testable without a
// window. The shown tab is drawn at every change and resize; a paint shows
// the drawing.
//
// The window belongs to no data set; every choice of its menu item opens a
// new one. It also carries a generator of printed statistical tables
// (distributiontables.cpp), which no menu item or control reaches.

#include <memory>
#include <vector>

#include "learn/continuouscharts.h"
#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/surface.h"
#include "platform/types.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"
#include "plot/plotclass.h"

class ProbabilityWindow : public Platform::TopWindow {
 public:
  using ProbabilitySettings = ContinuousCharts::ProbabilitySettings;
  using Answer = ContinuousCharts::Answer;
  using Drawing = ContinuousCharts::Drawing;

  // One of seventeen printed statistical tables, selected by its key
  // (ignoring case): the rows of a LaTeX tabular, every line ended by a
  // carriage return; "" for a key that names none.
  static String TableText(const String& key);
  // Puts that table's text on the clipboard (the empty text for an unknown
  // key). No control calls it.
  static void MakeTable(const String& key = "18-1");

  ProbabilityWindow();
  ~ProbabilityWindow() override;

  bool IgnoreChange = false;
  bool StatChange = false;
  // The plot of the shown tab drawn last (the paint shows it, Copy and Save
  // use it) and its area's point list.
  std::unique_ptr<PlotClass> Plot;
  std::vector<double> LastArea;

  // The current control values.
  ProbabilitySettings Settings() const;
  void CalculateStatistic();
  void CalculateProbability();

  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnOpened() override { Redraw(); }
  void OnResizeStep() override { Redraw(); }
  void OnResizeDone() override { Redraw(); }

 private:
  void Recompute();
  // Draws the shown tab's plot for its canvas as the controls stand and
  // repaints it: every change of a control, and of the window's size.
  void Redraw();
  void Paint(PlotCanvas& canvas, Platform::Surface& g);
  PlotCanvas* ShownCanvas() const;

  Platform::EntryField* pField_ = nullptr;
  Platform::EntryField* statField_ = nullptr;
  Platform::TabStrip* panel_ = nullptr;
  Platform::ChoiceMenu* direction_ = nullptr;
  Platform::SliderBar* df_ = nullptr;
  Platform::SliderBar* chiDf_ = nullptr;
  Platform::SliderBar* numDf_ = nullptr;
  Platform::SliderBar* denDf_ = nullptr;
  Platform::TextLabel* dfText_ = nullptr;
  Platform::TextLabel* chiDfText_ = nullptr;
  Platform::TextLabel* numDfText_ = nullptr;
  Platform::TextLabel* denDfText_ = nullptr;
  Platform::TextLabel* message_ = nullptr;
  std::vector<PlotCanvas*> canvases_;  // in tab order
  const PlotCanvas* drawnFor_ = nullptr;  // the canvas Plot was drawn for
};
