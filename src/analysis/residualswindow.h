#pragma once
// The Residuals dialog (Edit > "Residuals..."): stores an analysis's fits or
// residuals of one type as a column of the data table, under the name typed.
//
//   "Create"   the column is written: a new column at the right end, or,
//              when a variable has that name, only after the user chose to
//              replace it (else under the free name offered, or not at all);
//              with no name typed, under the first free one of "Fits" (for
//              fits) or "Residuals" ("Residuals 2", ...), so that no column
//              has a blank heading
//   "Cancel"   nothing is written
//
// The dialog belongs to its data set: it closes with the data window, and
// holds nothing after it closes. Every analysis window opens it the same
// way, with OpenResidualsDialog.

#include <memory>

#include "analysis/residualvalues.h"
#include "data/datasetwindow.h"
#include "platform/controls.h"
#include "platform/types.h"

// What the dialog stores.
struct ResidualsSettings {
  String Name;                             // NameField: the column's name
  ResidualType Type = ResidualType::Fits;  // TypeMenu
};

class ResidualsWindow : public DataSetWindow {
 public:
  ResidualsWindow(DataWindow& data, ResidualSeries series);

  Platform::EntryField* NameField = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* TypeMenu = nullptr;
  Platform::CommandButton* CreateButton = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;

  void TypeMenu_Change();
  void CreateButton_Action();
  void PushButton1_Action();
  ResidualsSettings Settings() const;

  // What the dialog stores (its copy of what the opener handed over).
  const ResidualSeries& Series() const { return series_; }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;

 private:
  ResidualSeries series_;
};

// Opens the dialog on a data set with an analysis's series by observation
// (the "Studentized" type is offered when it has leverages). The dialog
// registers with the data set itself; the caller keeps nothing (a series
// handed over whole is moved in, not copied: tens of millions of values).
std::shared_ptr<ResidualsWindow> OpenResidualsDialog(DataWindow& data, ResidualSeries series);
// The same from what an analysis computed: the fit and residual of each
// observation it used; every other observation gets an empty cell.
std::shared_ptr<ResidualsWindow> OpenResidualsDialog(DataWindow& data, const ObservationFits& fits);
