#pragma once
// The Transform dialog (Edit > "Transform..."): a sheet that adds a column
// holding one transformation of one variable (edit/transforms.h).
//
//   "Variable:"        every variable of the data set
//   "Transformation:"  the numeric list, or "Code" and "Days" for a
//                      categorical variable
//   "Censored:"        shown for "Reliability" only
//   "Transform"        writes the column and closes; "Cancel" closes
//
// On a large data set the variable is copied a part at each turn of the
// event loop and the column worked out beside the sheet, which answers
// meanwhile and shows it is at work; the column is written once it is
// done. Cancel, closing the sheet or a new choice in a menu stops the work
// and writes nothing.

#include <memory>

#include "data/besidework.h"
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
  // Whether the column of a large data set is being worked out beside.
  bool Computing() const { return work_.Running(); }

  // Test seam: the cells copied at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnLeaving() override { work_.Stop(); }

 private:
  // Works the column out beside the sheet, then writes it.
  void StartComputing(const Transforms::TransformSettings& settings);
  // Writes the column and closes, unless the user would not write over a
  // column of the data.
  void Write(const Transforms::TransformSettings& settings, const Transforms::Column& column);
  using Work = BesideWork::CopiedWork<Transforms::Column>;
  BesideWork::PartCopiedJob<Work, Transforms::Column> work_{
      *this, CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { CreateButton_Action(); },
       [this](Transforms::Column& column) { Write(settings_, column); }, &BesideWork::Job::AtWorkStart}};
  Transforms::TransformSettings settings_;  // those of the work beside
};
