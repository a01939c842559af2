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
//
// On a large data set the values are copied a part at each turn of the
// event loop and their grid worked out beside the sheet, which answers
// meanwhile, shows no point nor counts and keeps Create disabled.

#include <memory>
#include <vector>

#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "edit/split.h"
#include "platform/controls.h"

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
  // Whether the values of a large data set are being read beside.
  bool Computing() const { return work_.Running(); }

  // The values and their grid, as read beside.
  struct Read {
    std::vector<Double> X = std::vector<Double>(1);
    SplitGrid Grid;
  };
  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnLeaving() override { work_.Stop(); }

 private:
  void Show(const SplitResult& result);
  // Reads the values of the variable chosen beside the sheet.
  void StartReading(const String& variable);
  void TakeRead(Read& read);
  Integer point_ = 0;  // the slider's place when the reading began
  using Work = BesideWork::CopiedWork<Read>;
  BesideWork::PartCopiedJob<Work, Read> work_{*this, CellsCopiedAtOnce,
                                              {[this] { return DataSet; }, [this] { VariableMenu_Change(); },
                                               [this](Read& r) { TakeRead(r); }, &BesideWork::Job::AtWorkStart}};
};
