#pragma once
// The Transform dialog (Edit > "Transform..."): a sheet that adds a column
// holding one transformation of one variable (edit/transforms.h).
//
//   "Variable:"        every variable of the data set
//   "Transformation:"  the numeric list, or "Code" and "Days" for a
//                      categorical variable
//   "Censored:"        shown for "Reliability" only
//   "Transform"        writes the column and closes; "Cancel" closes

#include "data/datasetwindow.h"
#include "edit/transforms.h"
#include "platform/controls.h"

class TransformWindow : public DataSetWindow {
 public:
  explicit TransformWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* XMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* TMenu = nullptr;
  Platform::TextLabel* CensoringText = nullptr;
  Platform::ChoiceMenu* CensoringMenu = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;
  Platform::CommandButton* CreateButton = nullptr;

  void XMenu_Change();
  void TMenu_Change();
  void CreateButton_Action();
  // The variable and the transformation the menus name; the TMenu holds a
  // row (a data set with a variable).
  Transforms::TransformSettings Settings() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
};
