#pragma once
// The Random Numbers window (Learn > "Random Numbers"): each press of
// Generate reads the controls afresh, draws a sample (learn/randomnumbers.h)
// and opens it as a new one-column data set, titled with the tab's caption,
// which becomes the front data window. The fields of the shown tab are read
// as numbers, an empty one as 0; a field holding text that is not a number
// draws nothing and is said so in a message box. The values themselves are
// not checked: zero, negative or reversed parameters go into the formulas.

#include <vector>

#include "learn/randomnumbers.h"
#include "platform/controls.h"
#include "learn/demowindow.h"

class RandomWindow : public DemoWindow {
 public:
  Platform::EntryField* VariableField = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* GenerateButton = nullptr;
  Platform::TabStrip* DistributionPanel = nullptr;
  Platform::EntryField* ExponentialMeanField = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::EntryField* NormalMean = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::EntryField* NormalStandardDeviation = nullptr;
  Platform::EntryField* LowerField = nullptr;
  Platform::EntryField* UpperField = nullptr;
  Platform::TextLabel* StaticText6 = nullptr;
  Platform::TextLabel* StaticText7 = nullptr;
  Platform::TickBox* IntegerBox = nullptr;
  Platform::TextLabel* StaticText8 = nullptr;
  Platform::ChoiceMenu* SumMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* SampleMenu = nullptr;

  void GenerateButton_Action();
  // The new data window of the sample values(1 ..); it becomes the front one.
  void CreateDataWindow(const Learn::RandomSettings& settings, const std::vector<double>& values);
  // The random digit table (Learn::RandomDigitTable) on the clipboard.
  static void MakeTable();

  // The settings, with the message why the fields of the shown tab give
  // none (empty when they do).
  Learn::RandomSettings Settings() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
};
