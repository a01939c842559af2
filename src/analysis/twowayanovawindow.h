#pragma once
// The Two-Way ANOVA window (Analyze > "Two-Way ANOVA"): a continuous
// response by a row factor and a column factor with their interaction, each
// factor fixed or random. The table follows every change of a menu and every
// data change notice; an activation recomputes only when the data changed
// since the window last looked, and then refills the response menu alone.
// The factor menus keep the variables they were given at opening. A large
// data set is worked on beside the main thread from a copy of the three
// variables: the table stays empty and the pointer shows the window at work
// until it comes, Copy and Residuals wait for it, and a new choice or
// closing the window stops it.

#include "analysis/twowayanova.h"
#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/types.h"

class TwoWayAnovaWindow : public DataSetWindow {
 public:
  explicit TwoWayAnovaWindow(DataWindow& data);

  // ---- Controls (made in MakeControls, owned by the window)
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText4 = nullptr;
  Platform::ChoiceMenu* RowsMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::ChoiceMenu* ColumnsMenu = nullptr;
  Platform::GridList* ANOVABox = nullptr;
  Platform::TextLabel* RowsText = nullptr;
  Platform::ChoiceMenu* RowTypeMenu = nullptr;
  Platform::TextLabel* ColumnsText = nullptr;
  Platform::ChoiceMenu* ColumnTypeMenu = nullptr;

  // The last computation, kept for the residuals of the cell-means model.
  TwoWayAnovaResult Last;

  void UpdateWindow() override;

  void RowTypeMenu_Change();
  void ColumnTypeMenu_Change();
  void VariableMenu_Change();
  void RowsMenu_Change();
  void ColumnsMenu_Change();

  // Reads the settings, computes the table and shows it.
  void TwoWayAnova();
  TwoWayAnovaSettings Settings() const;
  // Whether a table is being worked out beside the main thread.
  bool Computing() const { return work_.Running(); }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  void EditCopy() override;
  void EditResiduals() override;
  void OnLeaving() override { work_.Stop(); }

 private:
  void Show(const TwoWayAnovaResult& result);
  bool ready_ = false;
  BesideWork::Job work_{*this};
};
