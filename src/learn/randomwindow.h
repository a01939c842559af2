#pragma once
// The Random Numbers window (Learn > "Random Numbers"): each press of
// Generate reads the controls afresh, draws a sample (learn/randomnumbers.h)
// and opens it as a new one-column data set, titled with the tab's caption,
// which becomes the front data window. Typed fields are read as numbers (an
// empty or non-numeric text is 0) and are not checked.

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
  void CreateDataWindow(const std::vector<double>& values);
  // The random digit table (Learn::RandomDigitTable) on the clipboard.
  static void MakeTable();

  Learn::RandomSettings Settings() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
};
