#pragma once
// The Split dialog (Edit > "Split..."): a sheet that turns a numeric
// variable into a "Yes"/"No" column at a split point chosen with a slider.
//
// The slider runs over a grid of points, whole multiples of a step of 1, 2
// or 5 times a power of ten chosen so that at least 50 points cover the
// values in the slice; a constant variable has the one point at its value.
// The dialog shows the point (with the decimals the step needs) and how many
// values lie below it ("Low") and at or above it ("High"). "Create" adds the
// column "x ≥ point": "Yes" at or above the point, "No" below, empty where
// the value is missing, for every row, inside the slice or not. Create is
// disabled while the slice holds no value of the variable.

#include <vector>

#include "data/datasetwindow.h"
#include "platform/controls.h"

// The grid of split points of a set of values.
struct SplitGrid {
  Integer Left = 0;    // the lowest point is Left * Step
  Integer Right = 0;
  Integer Count = 0;   // Right - Left: the slider's maximum
  Double Step = 0;
  Integer Decimals = 0;  // that the step needs (0.25: 2)
  bool Constant = false;
  Double Value = 0;      // the one point of a constant variable
  bool Empty = true;     // no values: no grid

  static SplitGrid Of(const std::vector<Double>& x);
  // The point at slider position p, as shown, and its text.
  Double Point(Integer p) const;
  String PointText(Integer p) const;
};

// What the sheet splits.
struct SplitSettings {
  String Variable;    // VariableMenu
  Integer Point = 0;  // SplitSlider: the grid point values at or above which are "Yes"
};

// The values split at the chosen point.
struct SplitResult {
  bool Made = false;           // there are values and a grid to split them on
  String PointText;            // SplitText: the point as shown
  Integer High = 0, Low = 0;   // how many values lie at or above it, below it
  String HighShare, LowShare;  // their shares, "62.0%"
};

namespace Split {
// The split of the values x(1..n) on their grid at the settings' point.
SplitResult Compute(const std::vector<Double>& x, const SplitGrid& grid, const SplitSettings& settings);
}  // namespace Split

class SplitWindow : public DataSetWindow {
 public:
  explicit SplitWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::SliderBar* SplitSlider = nullptr;
  Platform::TextLabel* SplitText = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::TextLabel* HighCountText = nullptr;
  Platform::TextLabel* LowCountText = nullptr;
  Platform::CommandButton* CreateButton = nullptr;
  Platform::TextLabel* LowText = nullptr;
  Platform::TextLabel* HighText = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;

  // The values in the slice and their grid.
  std::vector<Double> X = std::vector<Double>(1);
  SplitGrid Grid;

  void UpdateWindow() override;
  void VariableMenu_Change();
  void CreateButton_Action();
  SplitSettings Settings() const;
  void GetData();
  void SplitPoints();
  void ShowSplit();

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;

 private:
  void Show(const SplitResult& result);
};
