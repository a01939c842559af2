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

#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/categoricalcolours.h"
#include "plots/jitter.h"

// What the controls ask of one drawing.
struct CircularSettings {
  String Variable;          // "Variable:"
  String Modulus;           // the text of "Modulus:"
  String Show = "None";     // "None", "Direction", "Density" or "Histogram"
  String Kernel = "Gaussian";
  double XSlider = 0.2;
  double YSlider = 0;
};

// What the data give for the settings, before it is laid on the canvas.
// Arrays are 1-based.
struct CircularResult {
  bool Drawable = false;  // values and a modulus other than 0
  Integer N = 0;          // the values
  String Bins;            // "Bins = 6" or "Bandwidth = 0.262"
  String Msg;             // "Density shading is not available", or why the modulus is none
  std::vector<String> Scale;  // the right, bottom and left scale labels
  std::vector<double> Angle;  // each value's angle
  std::vector<Integer> Observation;  // and its observation
  CategoricalColours::Colouring Colour;
  std::vector<Integer> Group;  // each value's colour level (0: none, or no categorical colouring)
  String Show = "None";        // what is drawn over the points
  double Jitter = 0;           // the radial jitter's scale, 0 to 1 (the vertical drag)
  // The rose: bins 1..RoseBins, each bin's count, its count by colour level
  // (0 to levels), and the sum and count of its colour values.
  Integer RoseBins = 0, MostInBin = 0;
  std::vector<Integer> Count;
  std::vector<std::vector<Integer>> GroupCount;
  std::vector<double> Shade;
  std::vector<Integer> ShadedCount;
  // The density: 128 points around the circle per column (colour level, or
  // 1 without categorical colouring), and the largest.
  std::vector<std::vector<double>> Density;
  double MostDensity = 0;
  // The sums of the sines and cosines of the angles, by colour level (0:
  // all values without categorical colouring).
  std::vector<double> SinSum, CosSum;
};

namespace CircularPlot {

// The angles of the settings' variable and what the display chosen needs.
CircularResult Compute(const DataWindow& d, const CircularSettings& s);

}  // namespace CircularPlot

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
  // The result of the controls, and the lines under the plot.
  void Recompute();
  CircularResult result_;
  // The points' drift, and the observations it covered at the last result.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;
};
