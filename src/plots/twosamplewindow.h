#pragma once
// The Two-Sample Plots window: one continuous variable compared between two
// levels, X and Y, of a grouping variable, on five tabs drawn through one
// plot object.
//
//   "Q-Q"        type-6 quantiles of Y against X at equal probabilities,
//                over the line y = x; both axes span the variable's range.
//   "Histogram"  back-to-back histograms on shared bins (X right, Y left),
//                coloured by the data set's colour variable; dragging up or
//                down changes the number of bins.
//   "Density"    back-to-back kernel densities weighted by group size,
//                layered by a categorical colour variable; dragging changes
//                the bandwidth.
//   "Rank"       the rank path of the merged samples over the Smirnov band
//                of the chosen level.
//   "Quennet"    each observation a bubble sized by its value, packed at
//                random (X left, Y right) as large as the room allows; a
//                click selects the observations under the pointer.
//
// The X and Y levels are looked up by their menu texts at every drawing, so
// a slice or a new level order that renumbers the levels keeps the groups
// chosen. Each tab's paint reads the settings once and draws from an empty
// picture; the computations live in plots/twosampleplots.h.

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/twosampleplots.h"

// What the controls ask of one drawing.
struct TwoSampleSettings {
  String Variable, Group;  // "Variable:", "Group:"
  String XLevel, YLevel;   // "X:", "Y:"
  String Smirnov = "0.05";
  String Kernel = "Gaussian";
  bool Squares = false;  // the Quennet "Shape:"
};

class QQWindow : public PlotWindow {
 public:
  explicit QQWindow(DataWindow& data);

  // --- Fields
  String EasterEgg;          // the last seven keys typed on the Quennet tab
  double BinSlider = -1;     // bins as a real value; -1 until the first histogram
  double OldBinSlider = 0;
  Integer SX = 0, SY = 0;    // where the last drag began
  double OldBandwidth = 0;
  double Bandwidth = 10;     // divisor of the kernel bandwidth, 4 to 150

  // --- Controls
  Platform::TabStrip* PlotPanel = nullptr;
  PlotCanvas* Matrix = nullptr;
  PlotCanvas* RankCanvas = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* SmirnovMenu = nullptr;
  PlotCanvas* HistogramCanvas = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  PlotCanvas* DensityCanvas = nullptr;
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* QuennetCanvas = nullptr;
  Platform::TextLabel* MultiplierText = nullptr;
  Platform::ChoiceMenu* ShapeMenu = nullptr;
  Platform::TextLabel* StaticText8 = nullptr;
  Platform::TextLabel* BandwidthText = nullptr;
  Platform::TextLabel* MsgText = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* YMenu = nullptr;
  Platform::ChoiceMenu* XMenu = nullptr;

  // Marks the five canvases for repainting.
  void UpdateWindow() override;
  // Refills the level menus from the grouping variable; with `keep` the
  // levels shown stay chosen when they are still there.
  void ShowValues(bool keep = false);

  // The tabs' paint handlers.
  void DrawQQ(Platform::Surface& g);
  void DrawHistogram(Platform::Surface& g);
  void DrawKernel(Platform::Surface& g);
  void DrawRanked(Platform::Surface& g);
  void DrawQuennet(Platform::Surface& g);

  TwoSampleSettings Settings() const;
  // The band half-widths found so far, one per sample sizes and level.
  TwoSamplePlots::SmirnovCache Smirnov;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override { ShowValues(true); }
  void EditSwapAxes() override;
  bool OnKey(const Platform::KeyPress& key) override;

 private:
  // The variable, the grouping variable and the two levels of the settings;
  // false when any of them is not there (every plot is then blank).
  struct Choice {
    Integer Variable = 0, Group = 0, X = 0, Y = 0;
  };
  bool Resolve(const TwoSampleSettings& s, Choice& c) const;
  // Starts a drawing: an empty picture, no current observation (the
  // Quennet plot leaves one), the axis frame on or off.
  void StartDrawing(bool frame);
  // The X and Y groups' values, each sorted; false when either has none.
  bool SortedSamples(const Choice& c, std::vector<double>& x, std::vector<double>& y);
  // Every usable value of the variable in the slice, whatever its group.
  std::vector<double> AllValues(const TwoSampleSettings& s) const;
  void LevelLabels(const TwoSampleSettings& s, bool xOnRight);
  void DragGesture(PlotCanvas& canvas, double& value, double& old, double divisor, double low, double high);
};
