#pragma once
// The Slice window (Edit > "Slice"): a small floating window that keeps, in
// every analysis of its data set, only the observations whose level of one
// categorical variable is ticked. It starts with the first variable and
// nothing ticked, so the slice is empty until a level is ticked; a change of
// variable unticks everything again. Several may be open on one data set:
// an observation stays in the slice when every one of them keeps it, and a
// missing value is kept by none. Closing the window drops its condition.
//
// The list shows every level found in the whole table, in table order, a
// level written in other letters counting as the same. Levels are looked up
// by their text in a table, so a tick costs time in proportion to the
// observations, also on a variable with a level per observation. On a large
// data set the levels are read, and their widths measured, a part at each
// turn of the event loop, the window showing itself at work, and the list
// is filled in one block when all are known.
//
// The hidden Create, on a large data set, looks at the observations and
// gathers the rows kept a part at each turn, and makes the new data set and
// classifies it beside the window, which shows it is at work meanwhile; the
// new data set opens once it is made. A new choice of variable or of ticks,
// or closing the window, stops the work and opens nothing.

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "data/besidework.h"
#include "data/celltable.h"
#include "data/datasetwindow.h"
#include "data/datatablewindow.h"
#include "edit/sample.h"
#include "numerics/groups.h"
#include "platform/controls.h"
#include "platform/gridlist.h"

// The condition the window keeps.
struct SliceSettings {
  String Variable;                  // GroupMenu: the categorical variable
  std::unordered_set<String> Kept;  // its ticked levels, by their lower-case text
};

class CutWindow : public DataSetWindow, public SliceCondition {
 public:
  explicit CutWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* GroupMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* PushButton1 = nullptr;  // "Create", never shown
  Platform::GridList* ValuesBox = nullptr;

  // The observations from which the list is filled a part at each turn, and
  // the rows read and the levels measured at one turn (a few hundredths of
  // a second each); a test's seam.
  static constexpr Integer kLevelsInPartsFrom = 100000, kLevelStepRows = Integer{1} << 14,
                           kLevelStepTexts = Integer{1} << 13;
  static inline Integer LevelsInPartsFrom = kLevelsInPartsFrom, LevelStepRows = kLevelStepRows,
                        LevelStepTexts = kLevelStepTexts;
  // The list is still being filled.
  bool FillingLevels() const { return fill_ != nullptr; }

  // Its place in the data set's slice windows.
  Integer SliceID() const { return SliceCondition::ChildID; }

  String SliceVariableName() const override;
  bool IncludeCase(const String& value) const override;

  void GroupMenu_Change();
  void ShowValues();
  SliceSettings Settings() const;
  // Shows the window at work while a change of its data set's slice is
  // still being worked out.
  void UpdateWindow() override;
  // The hidden "Create": a new data set of the rows this window keeps.
  void PushButton1_Action();
  // Whether that data set is being made beside.
  bool Creating() const { return create_.Running(); }
  // Test seam: the observations looked at, or cells gathered, at each turn.
  static inline Integer CreateStepCells = BesideWork::PartCopy::kCopyStep;
  // The left edge that keeps this window clear of the others, side by side:
  // from the right edge of the screen's area leftwards, one pixel at a time.
  static Integer FindSpot(Integer areaRight, Integer width, const std::vector<std::pair<Integer, Integer>>& others);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void OnLeaving() override;

 private:
  // The window's and its list's design sizes.
  static constexpr Integer kWidth = 200, kHeight = 143, kListWidth = 108, kListHeight = 80;
  // Beside the data set's other slice windows.
  void Place();
  // Sizes the window so that its list shows every level whole, from the
  // widest cell when it is known already.
  void FitToLevels(std::optional<double> widest = std::nullopt);
  // The list's levels being read and measured, a part at each turn.
  struct LevelFill;
  std::shared_ptr<LevelFill> fill_;
  void FillLater();
  void FillStep();
  // Fills the list with the levels read, and fits the window to them.
  void ShowLevels(LevelFill& fill);
  // Reads the condition once after a change of the menu or of a tick, and
  // slices the data set by it.
  void Slice();
  // The user ticked or unticked a row: the condition changes by its level.
  void Tick(Integer row);
  // Slices the data set by the condition as it stands.
  void Reslice();
  // Row of each level plus 1, by its lower-case text.
  Numerics::TextNumbers numberOf_;
  // The condition as last read: the data set asks for it at every slicing.
  SliceSettings settings_;
  // The new data set of the kept rows, made beside, and its title as the
  // press found it.
  String createTitle_;
  BesideWork::PartCopiedJob<Sample::Work, Sample::Table> create_{
      *this, CreateStepCells,
      {[this] { return DataSet; }, [this] { PushButton1_Action(); },
       [this](Sample::Table& table) {
         if (table.Made) OpenDataWindow(std::move(table.Filled), createTitle_);
         UpdateWindow();
       },
       &BesideWork::Job::AtWorkStart}};
};
