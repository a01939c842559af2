#pragma once
// The Order dialog (Edit > "Order..."): a sheet showing the levels of a
// categorical variable in their current order; the user drags them into a
// new one and "Change" makes the data set number them so, in every window
// of the data set, until its levels are next rebuilt (a change of slice, a
// classification, an edit of the column).

#include <vector>

#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"

// The order the user dragged the levels into.
struct OrderSettings {
  String Variable;                // VariableMenu
  std::vector<String> Levels;     // ValuesBox, top to bottom
};

class OrderWindow : public DataSetWindow {
 public:
  explicit OrderWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::GridList* ValuesBox = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::CommandButton* ChangeButton = nullptr;
  Platform::CommandButton* CancelButton = nullptr;

  void ShowValues();
  void ChangeButton_Action();
  OrderSettings Settings() const;

  // Puts the levels of categorical variable v in the order of the texts
  // (letter case ignored), then notifies the windows. The levels are found
  // by their text now: a text that is no longer a level is passed over, and
  // a level not among the texts follows the listed ones in its current
  // order. Codes follow their levels; empty cells keep code 0.
  static void ApplyOrder(DataWindow& data, Integer v, const std::vector<String>& texts);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  // The sheet serves no menu item.
  void OnUpdateMenus(Platform::MenuModel&) override {}
};
