#pragma once
// The Circular Plot window: one continuous variable as periodic data. Every
// value is reduced by the modulus typed in "Modulus:" and drawn as a point
// on a labelled circle (0 at the top, a quarter of the modulus at the
// right), optionally with the mean direction, a circular kernel density or
// a rose histogram ("Show:").
//
// A drag on the canvas changes two settings from 0 to 1, 100 pixels
// spanning each: left-right the bins of the rose and the bandwidth of the
// density, up-down the radial jitter of the points. A click selects the
// observations drawn under the pointer. Every paint reads the controls
// afresh and draws the whole plot from an empty picture.

#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"

// What the controls ask of one drawing.
struct CircularSettings {
  String Variable;          // "Variable:"
  String Modulus;           // the text of "Modulus:"
  String Show = "None";     // "None", "Direction", "Density" or "Histogram"
  String Kernel = "Gaussian";
  double XSlider = 0.2;
  double YSlider = 0;
};

// The result lines a drawing writes under the plot.
struct CircularLines {
  String Bins;  // "Bins = 6" or "Bandwidth = 0.262"
  String Msg;   // "Density shading is not available"
};

class CircularWindow : public PlotWindow {
 public:
  explicit CircularWindow(DataWindow& data);

  // --- Controls
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* Canvas = nullptr;  // "PlotCanvas"
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::EntryField* ModulusField = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  Platform::TextLabel* MsgText = nullptr;

  CircularSettings Settings() const;
  // The canvas's paint: the whole plot from the current controls.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  void UpdateWindow() override;

  // The drawing on a plot whose target has the canvas's size; advances the
  // jitter of every plotted observation by one step.
  static CircularLines Draw(PlotClass& plot, DataWindow& data, const CircularSettings& settings);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  bool OnKey(const Platform::KeyPress& key) override;
};
