#pragma once
// The Types dialog (Edit > "Types..."): a sheet listing the data set's
// possible grouping variables (numeric columns with few distinct values),
// each ticked while it is used as a grouping variable. "Apply" makes every
// ticked one a grouping variable and no longer a number, every unticked one
// a number and no grouping variable; the windows of the data set take the
// new kinds when they next come to the front. The next classification of
// the data set (after any column is added) returns them all to numbers.

#include <vector>

#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"

// The list as the user left it: each listed variable with its tick.
struct TypeSettings {
  struct Row {
    String Name;             // the variable's name
    bool Categorical = false;  // ticked: a grouping variable
  };
  std::vector<Row> Rows;  // in list order
};

class TypeWindow : public DataSetWindow {
 public:
  explicit TypeWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::TextLabel* StaticText1 = nullptr;
  Platform::GridList* VariablesBox = nullptr;
  Platform::CommandButton* ApplyButton = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;

  void ApplyButton_Action();
  TypeSettings Settings() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  // The sheet serves no menu item.
  void OnUpdateMenus(Platform::MenuModel&) override {}
};
