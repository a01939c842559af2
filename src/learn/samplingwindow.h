#pragma once
// The Sampling Variability sheet (Learn > "Sampling Variability"): on the
// front data set, the user picks a response, optionally a predictor, and a
// sample size; Generate turns many samples drawn from the data set into a
// new data set (learn/sampling.h) in a new data window, which becomes the
// front one, and the sheet closes. Cancel closes it and makes nothing.

#include "data/datasetwindow.h"
#include "learn/sampling.h"
#include "platform/controls.h"

class SamplingVariability : public DataSetWindow {
 public:
  explicit SamplingVariability(DataWindow& data);

  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* SampleMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* GenerateButton = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* PredictorMenu = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;

  void GenerateButton_Action();
  void PushButton1_Action();

  // The choices the controls show.
  Learn::SamplingSettings Settings() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;

 private:
  // Long headings widen the sheet, as far as the screen allows, until the
  // Response and Predictor menus, one above the other, show every row whole.
  void WidenForMenus();
};
