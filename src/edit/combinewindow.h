#pragma once
// The Combine dialog (Edit > "Combine..."): a sheet that adds a column
// computed row by row from two numeric variables X and Y (edit/combine.h).

#include <vector>

#include "data/datasetwindow.h"
#include "edit/combine.h"
#include "platform/controls.h"

class CalculateWindow : public DataSetWindow {
 public:
  explicit CalculateWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* XMenu = nullptr;
  Platform::ChoiceMenu* YMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* CreateButton = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* CombineMenu = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;

  void CreateButton_Action();
  CombineSettings Settings() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
};
