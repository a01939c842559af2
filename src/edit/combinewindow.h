#pragma once
// The Combine dialog (Edit > "Combine..."): a sheet that adds a column
// computed row by row from two numeric variables X and Y (edit/combine.h).
//
// On a large data set the two variables are copied a part at each turn of
// the event loop and the column worked out beside the sheet, which answers
// meanwhile and shows it is at work; the column is written once it is
// done. Cancel, closing the sheet or a new choice in a menu stops the work
// and writes nothing.

#include <memory>
#include <vector>

#include "data/besidework.h"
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
  // Writes the column and closes, unless the user would not write over a
  // column of the data.
  void Write(const CombineResult& column);
  using Work = BesideWork::CopiedWork<CombineResult>;
  BesideWork::PartCopiedJob<Work, CombineResult> work_{
      *this, CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { CreateButton_Action(); }, [this](CombineResult& column) { Write(column); },
       &BesideWork::Job::AtWorkStart}};
};
