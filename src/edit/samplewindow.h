#pragma once
// The Sample dialog (Edit > "Sample..."): a sheet that draws a random sample
// of the data set's rows into a new data set, "Sample from " and the
// source's title, which becomes the front data set. The source is unchanged.
//
//   "Sample size:"      4, 9, 10, 16, 20, 25, 30, 50, 100 and the number of
//                       observations, in ascending order
//   "With Replacement"  each draw from every row; unticked, no row twice
//                       (a size above the rows is refused with a message)
//
// Every column of the sample, derived ones included, is editable there.

#include <vector>

#include "data/datasetwindow.h"
#include "platform/controls.h"

// What the sheet draws.
struct SampleSettings {
  String SizeText;           // "Sample size:" as shown
  Integer Size = 0;          // its number
  bool Replacement = false;  // "With Replacement"
};

class SampleWindow : public DataSetWindow {
 public:
  explicit SampleWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::ChoiceMenu* SizeMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;
  Platform::TickBox* ReplacementBox = nullptr;
  Platform::CommandButton* PushButton2 = nullptr;

  void PushButton1_Action();
  SampleSettings Settings() const;

  // The sizes offered for a number of observations.
  static std::vector<Integer> Sizes(Integer observations);
  // The rows drawn (table rows from 0, in the order drawn) from the
  // platform's uniform generator; n must not exceed rows without replacement.
  static std::vector<Integer> DrawRows(Integer rows, Integer n, bool replacement);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
};
