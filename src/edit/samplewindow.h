#pragma once
// The Sample dialog (Edit > "Sample..."): a sheet that draws a random sample
// of the data set's rows into a new data set, "Sample from " and the
// source's title, which becomes the front data set. The source is unchanged.
//
//   "Sample size:"      4, 9, 10, 16, 20, 25, 30, 50, 100 and the number of
//                       observations, in ascending order
//   "With Replacement"  each draw from every row; unticked, no row twice
//                       (a size above the rows is refused with a message)
//
// Every column of the sample, derived ones included, is editable there.
//
// On a large data set the rows are drawn and their cells gathered a part at
// each turn of the event loop and the new table made and its columns
// classified beside the sheet, which answers meanwhile and shows it is at
// work; the new data set opens once it is made. Cancel, closing the sheet or a new choice stops the work and
// opens nothing; Sample pressed again draws anew.

#include <vector>

#include "data/besidework.h"
#include "data/datasetwindow.h"
#include "edit/sample.h"
#include "platform/controls.h"

// What the sheet draws.
struct SampleSettings {
  String SizeText;           // "Sample size:" as shown
  Integer Size = 0;          // its number
  bool Replacement = false;  // "With Replacement"
};

class SampleWindow : public DataSetWindow {
 public:
  explicit SampleWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::ChoiceMenu* SizeMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;
  Platform::TickBox* ReplacementBox = nullptr;
  Platform::CommandButton* PushButton2 = nullptr;

  void PushButton1_Action();
  SampleSettings Settings() const;

  // The sizes offered for a number of observations.
  static std::vector<Integer> Sizes(Integer observations);
  // The rows drawn (table rows from 0, in the order drawn) from the
  // platform's uniform generator; n must not exceed rows without replacement.
  static std::vector<Integer> DrawRows(Integer rows, Integer n, bool replacement);
  // Whether the sample of a large data set is being drawn or made beside.
  bool Computing() const { return work_.Running(); }

  // Test seam: the draws or cells gathered at each turn of the event loop.
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnLeaving() override { work_.Stop(); }

 private:
  // Closes the sheet and opens the sample's data set, the front one: of
  // the table, or the data set filled beside.
  void Open(CellTable table);
  void Open(std::unique_ptr<DataWindow> filled);
  BesideWork::PartCopiedJob<Sample::Work, Sample::Table> work_{
      *this, CellsCopiedAtOnce,
      {[this] { return DataSet; }, [this] { PushButton1_Action(); },
       [this](Sample::Table& table) {
         if (table.Made) Open(std::move(table.Filled));
       },
       &BesideWork::Job::AtWorkStart}};
  String title_;  // the new data set's, as the press found it
};
