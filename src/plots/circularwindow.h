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
// observations drawn under the pointer. A change of a control, a drag or
// the data computes the result once; every paint draws it from an empty
// picture and advances the jitter of every plotted observation by one step.
// The computation is CircularPlot::Compute, in plots/circularplot.h.

#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/circularplot.h"
#include "plots/jitter.h"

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
  // The result the paint draws.
  const CircularResult& LastResult() const { return result_; }
  // The canvas's paint: the whole plot from the last result.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  // Computes the result of the controls, shows its lines and asks for a repaint.
  void UpdateWindow() override;
  // The picture is made again at the canvas's new size; the paint shows it.
  void OnResizeStep() override {
    if (Canvas) Canvas->Redraw();
  }
  void OnResizeDone() override { OnResizeStep(); }

  // The drawing of a result on a plot whose target has the canvas's size;
  // advances the jitter of every plotted observation (up to covers) by one step.
  static void Draw(PlotClass& plot, JitterTrack& jitter, Integer covers, const CircularResult& result);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  bool OnKey(const Platform::KeyPress& key) override;

 private:
  // What "Show:" names.
  CircularShow Shown() const;
  // The result of the controls, and the lines under the plot.
  void Recompute();
  CircularResult result_;
  // The points' drift, and the observations it covered at the last result.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;
};
