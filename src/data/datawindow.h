#pragma once
// The data window of one data set: its table of text cells and everything
// derived from it (the typed arrays, the level lists, the slice, the colours)
// that the extraction routines, the analysis windows and the plots read, and
// the registry of the child windows that it notifies when the data change.
//
// Arrays of variables and observations are 1-based (element 0 holds nothing);
// the table itself counts rows and columns from 0: observation i is table row
// i - 1, variable k (position k in Variable) table column k - 1.

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/celltable.h"
#include "data/childwindow.h"
#include "data/columnarrays.h"
#include "data/leveldictionary.h"
#include "data/namelist.h"
#include "data/numbercell.h"
#include "data/observationclass.h"
#include "data/packedgrids.h"
#include "data/stringvector.h"
#include "platform/grid.h"
#include "platform/paintguard.h"
#include "platform/types.h"

// What the data window asks of a slice window: the variable it slices by
// (the text of its variable menu) and whether a value lies inside the slice.
class SliceCondition {
 public:
  virtual ~SliceCondition() = default;
  virtual String SliceVariableName() const = 0;
  virtual bool IncludeCase(const String& value) const = 0;
  // Its index in the data window's Slices.
  Integer ChildID = 0;
};

class PlotDataSource;

// What shows a data window on screen (the data window's own window, when it
// has one). The data window itself works without one: the numerical routines
// and their tests build data sets that are never shown.
class DataWindowView {
 public:
  virtual ~DataWindowView() = default;
  // The cells, their colours, the colouring or the variables changed.
  virtual void DataChanged() = 0;
  virtual void TitleChanged(const String& title) = 0;
  virtual Integer ScreenWidth() const = 0;
  virtual void SetWindowWidth(Integer width) = 0;
  // The data set stops or starts being the front one.
  virtual void HideMe() = 0;
  virtual void ShowMe() = 0;
  // Table selection by the plots (rows from 0).
  virtual void SetRowSelected(Integer row, bool selected) = 0;
  virtual void ScrollTableTo(Integer row) = 0;
};

// Level numbers: 1 to Groups(v), 0 for a missing cell or an observation
// outside the slice.
using LevelCode = std::int32_t;

class DataWindow {
 public:
  DataWindow();
  DataWindow(const DataWindow&) = delete;
  DataWindow& operator=(const DataWindow&) = delete;
  virtual ~DataWindow();

  // ---- The table ----
  CellTable& DataBox() { return table_; }
  const CellTable& DataBox() const { return table_; }
  // Takes over a table that was read or built elsewhere.
  void SetTable(CellTable table) {
    sliceWork_.reset();
    table_ = std::move(table);
    built_ = Built();
    whole_ = Whole();
    wholeLevels_ = WholeLevels();
  }

  // The number of observations, the table's row count when SetObservations ran.
  Integer Observations = 0;
  // The number of leading columns made by the window's creator; they stay editable.
  Integer OriginalVariables = 0;
  String Title = "Untitled";
  // Sets Title and the window's title.
  void SetTitle(const String& title);
  // The data set holds what no file has: a cell edited, the rows sorted, a
  // column written by a dialog (StoreColumn), or data that came from no file
  // at all (pasted, sampled, sliced, generated). Closing its window asks
  // about it; a data set read from a file or just saved has none.
  bool Changed = false;

  // ---- The window ----
  // The window showing this data set; null for a data set never shown.
  DataWindowView* View = nullptr;
  // The window's width from the column widths (WidthFor the screen).
  void UpdateWidth();
  // The data set stops being the front one: its slice windows and colour
  // legend hide and Edit > Colour empties. ShowMe undoes it.
  void HideMe();
  void ShowMe();
  // What the plots select observations through: colours, and the table's rows.
  PlotDataSource& PlotSource();

  // ---- Variables ----
  // Every variable's name, and the continuous variables' names: the second
  // list names those of the first, whose block it shares.
  NameList Variable;
  NameList ContinuousVariable;
  std::vector<String> CategoricalVariable = std::vector<String>(1);
  std::vector<bool> TreatAsContinuous = std::vector<bool>(1);   // by continuous variable
  std::vector<bool> TreatAsCategorical = std::vector<bool>(1);  // by categorical variable
  std::vector<bool> PossiblyContinuous = std::vector<bool>(1);  // by categorical variable
  // Non-empty cells of each column (by column number, as VariableID gives
  // it); in a numeric column, the cells that are numbers.
  CountArray Values = CountArray(1, 0);
  // Cells of each continuous variable that are not numbers and so count as
  // missing.
  CountArray NonNumberCells = CountArray(1, 0);
  Integer NonIndexVariables = 0;
  Integer BinaryVariables = 0;

  // ---- Typed arrays ----
  Grid<Double> Continuous;  // (continuous variable, observation); meaningful where Present
  FlagGrid Present;         // the cell is a number; variable 0 is never present
  // The cell text of categorical variable v for observation i, whatever the
  // slice; "" for a missing cell (in a numeric column also for a cell that is
  // not a number).
  String Categorical(Integer v, Integer i) const { return String(CategoricalText(v, i)); }
  std::string_view CategoricalText(Integer v, Integer i) const;
  std::vector<StringVector> Group = std::vector<StringVector>(1);  // level texts by categorical variable
  std::vector<Integer> Groups = std::vector<Integer>(1);           // number of levels
  PackedCodes Code;                                                // (categorical variable, observation)
  std::vector<bool> Sliced = std::vector<bool>(1);                 // by observation

  // ---- Reading the typed arrays ----
  // The one door through which every computation reads values, flags, codes
  // and the slice. A variable, category or observation outside the arrays
  // reads as absent (not present, code 0, outside the slice, no levels),
  // never out of bounds. Inline: the extraction walks call them per cell.
  // None may be read inside a paint, which draws what was computed before.
  bool IsPresent(Integer v, Integer i) const {
    Platform::NotInPaint("DataWindow::IsPresent");
    return PresentCell(v, i);
  }
  // The value of continuous variable v for observation i, meaningful where
  // IsPresent; NaN outside the array.
  Double Value(Integer v, Integer i) const {
    Platform::NotInPaint("DataWindow::Value");
    return ValueCell(v, i);
  }
  bool InSlice(Integer i) const {
    Platform::NotInPaint("DataWindow::InSlice");
    return InSliceCell(i);
  }
  // The level code of categorical variable c for observation i (category 0
  // has code 0 everywhere).
  Integer CodeOf(Integer c, Integer i) const {
    Platform::NotInPaint("DataWindow::CodeOf");
    return CodeCell(c, i);
  }
  // The same four reads for a walk over every observation whose entry has
  // reported itself once (the extraction walks): a report at every cell
  // cost a fifth of such a walk's time.
  bool PresentCell(Integer v, Integer i) const {
    return v >= 1 && v <= Present.Rows() && i >= 1 && i <= Present.Columns() && Present(v, i) != 0;
  }
  Double ValueCell(Integer v, Integer i) const {
    return v >= 1 && v <= Continuous.Rows() && i >= 1 && i <= Continuous.Columns()
               ? Continuous(v, i)
               : std::numeric_limits<Double>::quiet_NaN();
  }
  bool InSliceCell(Integer i) const {
    return i >= 1 && i < static_cast<Integer>(Sliced.size()) && Sliced[static_cast<std::size_t>(i)];
  }
  Integer CodeCell(Integer c, Integer i) const {
    return c >= 0 && c <= Code.Rows() && i >= 1 && i <= Code.Columns() ? Code(c, i) : 0;
  }
  // The levels of categorical variable c, those met inside the slice (codes
  // 1 to LevelCount(c)); 0 for a number that names no categorical variable.
  Integer LevelCount(Integer c) const {
    Platform::NotInPaint("DataWindow::LevelCount");
    if (c < 1 || c >= static_cast<Integer>(Groups.size()) || c > Code.Rows()) return 0;
    return Groups[static_cast<std::size_t>(c)] > 0 ? Groups[static_cast<std::size_t>(c)] : 0;
  }

  // One record per observation (element 0 unused): its jitter. Empty until
  // Records makes it.
  ObservationRecords Observation;
  ObservationRecords& Records();
  // The colour level of observation i: under a numeric colour variable
  // (v - min) / (max - min) of its value, -1 where it is missing; under a
  // categorical one its level code; 0 while colouring is off.
  Double ObservationLevel(Integer i) const;
  // A copy's colour levels (element i observation i's), read as they stand
  // by ObservationLevel: a copy has no table to colour from.
  void HoldColourLevels(std::vector<Double> levels);

  // A data set holding the named continuous and categorical variables of
  // this one alone, for work that runs while this one may change: its
  // continuous variables 1, 2, ... and categorical variables 1, 2, ... in
  // the order named (a name that is no variable of that kind is left out),
  // with their names, values and presence, level lists, codes and cell
  // texts, so that every read of the copy gives what the same read of this
  // data set gives now (a cell missing here is missing there); with the
  // slice and the confidence level. It has no table and no window.
  std::unique_ptr<DataWindow> CopyOfVariables(const std::vector<String>& continuous,
                                              const std::vector<String>& categorical) const;
  // Copies observations first .. last of continuous variable v into the
  // copy's continuous variable k, whose arrays hold this one's observations;
  // what CopyOfVariables does for all of them (BesideWork::PartCopy copies a
  // part at a time).
  void CopyContinuous(Integer v, Integer k, Integer first, Integer last, DataWindow& copy) const;
  // The same for categorical variables: BeginCategoricalCopies gives the
  // copy, whose arrays hold this one's observations, the variables groups
  // (element 0 unused) as its categorical variables 1, 2, ...: their names,
  // their number of levels and room for their codes and cell texts;
  // CopyLevels then copies their level names and the texts their cells'
  // numbers stand for, and CopyCategorical copies observations first ..
  // last of the copy's variable k from this one's variable v, the parts in
  // order, once its levels are whole.
  void BeginCategoricalCopies(const std::vector<Integer>& groups, DataWindow& copy) const;
  // Copies at most `most` more of the level names and texts of variable v
  // into the copy's variable k, taking those it copied off most; returns how
  // many are left, or -1 when the texts copied so far are no longer those
  // this data set numbers its cells by (the copy must begin again). A
  // million persons' names take the main thread long to copy at once.
  Integer CopyLevels(Integer v, Integer k, Integer& most, DataWindow& copy) const;
  void CopyCategorical(Integer v, Integer k, Integer first, Integer last, DataWindow& copy) const;

  // ---- Looking up names (letter case ignored; 0 when absent) ----
  Integer ContinuousID(const String& name) const;
  Integer CategoricalID(const String& name) const;
  Integer VariableID(const String& name) const;
  Integer GroupID(Integer v, const String& level) const;
  // A categorical variable offered for grouping. The whole name is looked up
  // first; a name that is no variable is looked up by the text before its
  // first ":" (so a model term "name:level" is categorical when its variable is).
  bool IsCategorical(const String& name) const;
  bool IsContinuous(const String& name) const;
  // A row-label variable: more distinct values than 0.9 times the
  // observations (counted over all observations, whatever the slice), with
  // more than 10 observations.
  bool IndexVariable(Integer v) const;
  // The numbering of the texts of table column column, where it is a text
  // variable's own over every observation (observation i's cell is the
  // text of its number, 0 the empty one, as the cells stand now); null
  // where there is none such: a number or coded column, a copy.
  const LevelDictionary* CellTextsNumbered(Integer column) const;
  // levels(1 .. Groups(v)) = the level texts; element 0 is not written.
  void Names(Integer v, std::vector<String>& levels) const;

  // ---- Confidence level ----
  String ConfidenceLevel = "95%";
  // "90%", "95%" or "99%"; anything else is refused. Notifies the children.
  bool SetConfidenceLevel(const String& level);
  Double ConfidenceAlpha() const;
  String ConfidencePercentage() const { return ConfidenceLevel; }

  // ---- Colouring ----
  // Position in Variable of the variable that colours the observations; 0 off.
  Integer ColourVariable = 0;
  void SetColourVariable(Integer variable);
  // Colours the observations by the colour variable, then notifies.
  void ColourObservations();
  // Black while colouring is off; a group colour under a categorical colour
  // variable, a shade under a numeric one; very light outside the slice.
  Platform::Rgb ObservationColour(Integer i) const;
  bool ColouringIsCategorical() const { return colourCategorical_; }
  // The range of continuous variable c that the shade runs over, as the
  // colouring found it (any: some finite value at all); false where that
  // range is not c's as the data set now stands, and the caller finds it.
  bool ShadeRange(Integer c, Double& lo, Double& hi, bool& any) const;
  // Switches colouring off (before the Sample, Types, Order, Combine and
  // Transform sheets); the window closes its colour legend.
  // Nothing to take off tells no window: each would redraw or compute
  // again for nothing, on a large data set beside for seconds.
  void ColoursOff() {
    if (ColourVariable != 0) SetColourVariable(0);
  }

  // ---- Slices ----
  std::vector<SliceCondition*> Slices = std::vector<SliceCondition*>(1);
  // Appends a slice window and sets its ChildID; the window then calls
  // UpdateSliced (when it opens and whenever its condition changes).
  Integer AddSlice(SliceCondition* slice);
  // A closing slice window: clears its element and updates the slice.
  void RemoveSlice(Integer id);
  // Clears every slice and updates the slice once.
  void SlicesOff();
  // Recomputes Sliced (the intersection of all slice conditions), then the
  // levels, the colours, and notifies the children. On a shown data set of
  // SteppedSliceFrom observations or more under a slice, the new slice and
  // levels are worked out a part at each turn of the event loop into
  // arrays of their own, and come in whole at one turn, the colours with
  // them, before the children are told: until then every read gives the
  // slice, levels and colours as they were (see SlicePending). A newer
  // change replaces the one under way.
  void UpdateSliced();
  // A slice change is still being worked out.
  bool SlicePending() const { return sliceWork_ != nullptr; }
  // The observations from which a slice change is worked out so (those
  // from which the windows work beside); a test's seam.
  static constexpr Integer kSteppedSliceFrom = 100000;
  static inline Integer SteppedSliceFrom = kSteppedSliceFrom;
  // Test seam: the cells (observations times categorical variables) that
  // one turn's part of a pending slice change works on.
  static constexpr Integer kSliceStepCells = Integer{1} << 22;
  static inline Integer SliceStepCells = kSliceStepCells;
  // Whether the data set is already as SlicesOff leaves it, with colouring
  // off: no slice window, every observation in the slice and every level
  // list in its own order, the table unchanged and no notice sent to the
  // children since (a window that reorders levels sends one). Putting such
  // a data set back whole has nothing to do.
  bool IsWhole() const;

  // ---- Building and classifying ----
  // What every creator of a data set does, in this order: takes the table,
  // keeps its first editableColumns columns editable (OriginalVariables),
  // SetObservations, UpdateWidth, ClassifyVariables. Making the window the
  // front one is left to the window's creator (OpenDataWindow).
  void Fill(CellTable table, Integer editableColumns);
  // A data set never shown (computations, tests, benchmarks), filled.
  // Null when stop is set before it is classified: the classifying then
  // ends at its next part, and what it made goes on this thread.
  static std::unique_ptr<DataWindow> Create(CellTable table, Integer editableColumns,
                                            const std::atomic<bool>* stop = nullptr);
  // Takes over the table and every typed array of a data set that Create
  // filled on another thread (one never shown, without slices or children),
  // leaving it empty: the data set then stands as a Fill of that table
  // leaves it, classified at no cost to this thread. Title, Changed, the
  // window and the children stay this data set's own.
  void TakeFilled(DataWindow& filled);
  // How far the Fill under way on the calling thread has come, 0 to 1, by
  // its steps done: an opener's progress, read while the steps' work is
  // waited for (Workers::Watch), moves with them. 0 outside a Fill.
  static double FillDone();
  // Called after each task of a Fill has counted its rows, on the thread
  // that ran it: a test's seam, to see the progress between the tasks.
  static std::function<void()> AfterFillTask;
  void SetObservations();
  void ClassifyVariables();
  // Whether the typed arrays are those of the table as it stands.
  bool ArraysCurrent() const;
  // What ClassifyVariables does after one column was appended to a table
  // whose arrays were current, its other columns left as they were: the
  // other variables' arrays stay and the new one's are added. whole: the
  // data set was whole (IsWhole, colouring aside) before the column came,
  // so that no other variable's levels need counting again.
  void ClassifyAddedColumn(bool whole);
  // Whether the data set stands as a slice change with no slice leaves it
  // (every level list counted over every observation in its own order).
  bool LevelsWhole() const;
  void GetGroups();
  void GetGroup(Integer v);
  void UpdateVariableTally();
  // The note after opening: each text column whose cells are mostly numbers
  // (fewer other texts than numbers) named with the first cell that made it
  // text, then how many cells of each numeric column are not numbers (and
  // so count as missing); empty when there is nothing to say.
  String NonNumberMessage() const;
  // The window width for the column widths (15 more than their sum, from 100
  // to the screen width less 50).
  Integer WidthFor(Integer screenWidth) const;

  // ---- Changes from the table ----
  // The user edited a cell: stores it (a column beyond the editable ones
  // refuses), updates every array of its column, retypes the column when its
  // kind changed, and flags every child. False when the edit was refused.
  // A cell given a new text marks the data set Changed; the same text again
  // (an edit left as it was) does not. In a data set read with decimal
  // commas a number typed with one ("56,75") is stored with a point, as the
  // file's reader stores it. With note given, it receives what the user is
  // to be told of the edit: a text in a numeric column, which counts as a
  // missing value, or a column that the edit made text or numeric with
  // cells that are not numbers; empty when there is nothing to say.
  bool EditCell(Integer row, Integer column, const String& text, String* note = nullptr);
  // Sorts the rows by a column (numbers by value in a numeric column, texts
  // ignoring letter case otherwise; missing cells last; ties keep their
  // order), rebuilds the typed arrays, slice, levels and colours so that
  // observation i is again row i - 1, flags every child and marks the data
  // set Changed. A sort that moves no row does none of this.
  void SortByColumn(Integer column, bool ascending);

  // ---- Child windows ----
  std::vector<ChildWindow*> Children = std::vector<ChildWindow*>(1);
  std::vector<bool> UpdateChild = std::vector<bool>(1);
  // Appends a child, flags it and sets its ChildID and DataSet; returns the ID.
  Integer RegisterChild(ChildWindow* child);
  // Calls UpdateWindow of every registered child still open, in ID order.
  void UpdateChildren();
  // Sets every UpdateChild flag (changes announced without a notice).
  void FlagChildren();
  // How many times FlagChildren has flagged the children: unlike a flag,
  // which registration sets too, it moves only with a change of the data.
  std::uint64_t Flaggings() const { return flaggings_; }

  // ---- Menu texts ----
  // The rows the menu fillers append: every variable; the continuous ones
  // offered as numbers; the grouping ones that are no index; those with two levels.
  std::vector<String> VariableMenuItems() const;
  std::vector<String> ContinuousMenuItems() const;
  std::vector<String> NonIndexMenuItems() const;
  std::vector<String> BinaryMenuItems() const;
  // Edit > Colour: "None", then every variable (row k is variable k).
  std::vector<String> ColourMenuItems() const;
  // Every variable's name in column order (VariableMenuItems), as one block
  // that every menu and window holding the names shares with Variable: a
  // table of 10^6 columns would hold a copy in each. The same block while
  // the names stay as they are; a renamed variable makes a new one.
  std::shared_ptr<const PackedTexts> VariableNames() const;
  // The row a filler selects in a menu holding rows: 1 when row 0 reads
  // "Observation" and there is a row 1, else 0; -1 for an empty menu.
  static Integer FillerSelection(const std::vector<String>& rows);

 private:
  // The share of a Fill's work done at the end of each of its steps, as the
  // steps take their time on tables of ten million rows (the slice and the
  // levels after the arrays are built take the rest).
  static constexpr struct {
    double Counted, Planned, Filled, Numbered, Built;
  } kFillShares{0.01, 0.02, 0.4, 0.7, 0.71};
  static void FillReached(double share);
  // Till the next FillReached, FillDone moves on from the share reached
  // towards to as work (which the step's tasks add to as they end, and which
  // outlives the step) reaches total.
  static void FillStepCounted(const std::atomic<Integer>* work, Integer total, double to);
  bool FirstCellIsNumber(Integer column) const;
  // 15 more than the sum of the widths in a widths text.
  static Double WidthsSum(const String& widths);
  // What EditCell tells of the edited cell (see there); wasNumeric: the
  // column was numeric before the edit.
  String EditNote(Integer row, Integer column, bool wasNumeric) const;
  // After a cell of text variable v's column was typed (wasFilled: it held
  // a text before), its arrays current before: the cell's text numbered
  // into the levels as they stand, the other cells read no more, and the
  // count of filled cells kept; false, with the levels to be numbered
  // afresh, where that cannot give what numbering every cell gives.
  bool NumberTypedText(Integer v, Integer row, bool wasFilled);
  // Why a text column of mostly numbers is text; empty for any other column.
  String TextColumnNote(Integer column) const;
  // inParts: a column the table keeps as plain text is parsed in parts on
  // every core (never from a task of the workers).
  bool FillNumericColumn(Integer c, LevelDictionary* levels, bool inParts = false);
  // The two steps of FillNumericColumn for a column the table keeps as plain
  // text, so that the parsing can be spread over threads by rows.
  // A coded column's texts parsed once each, by code (code 0, the empty
  // text, is no number): its place in arrays shared by every coded column,
  // so that a wide table makes two arrays rather than two for each column.
  struct CodedNumbers {
    char* number = nullptr;
    Double* value = nullptr;
  };
  // Parses the texts of coded table column into parsed; with levels given,
  // numbers its number texts there as FillNumericColumn does (the table's
  // codes must be in row order) and returns whether there are at most limit.
  bool ParseCodes(Integer column, LevelDictionary* levels, Integer limit, CodedNumbers& parsed);
  // Fills rows from to until - 1 of continuous variable c, a coded column,
  // from its parsed codes; counts its numbers and other texts.
  void FillCodedRows(Integer c, const CodedNumbers& parsed, Integer from, Integer until, Integer& present,
                     Integer& junk);
  // shape, when given, gathers the shape of the rows' number cells; keys,
  // when given, takes the key of each number cell (see ParseNumberCell),
  // row r's at keys[r].
  void ParseNumericRows(Integer c, Integer from, Integer until, Integer& present, Integer& junk,
                        NumberShape* shape = nullptr, std::uint64_t* keys = nullptr);
  bool FinishPlainNumericColumn(Integer c, LevelDictionary* levels, Integer present, Integer junk);
  // The number texts of plain continuous variable c, parsed in parts with
  // the shape given, numbered in levels where they may group (as
  // FinishPlainNumericColumn numbers them, but in parts on every core);
  // whether they may.
  // keys: those ParseNumericRows took, or null.
  bool NumberPlainInParts(Integer c, LevelDictionary* levels, Integer parts, const NumberShape& shape,
                          const std::uint64_t* keys);
  void BuildTextDictionary(Integer v);
  void GetGroupInside(Integer v, const std::vector<char>& inside);
  // The levels of a variable in three steps, so that a large one is counted
  // and written in parts of its observations on threads of their own: each
  // part counts its texts inside the slice, the counts of the parts order
  // the levels (the levels and their count are set, the codes' row made
  // ready; the level of each text number is returned), and each part writes
  // its observations' codes.
  struct GroupCount {
    std::vector<std::uint32_t> counts;     // by text number; slot 0 starts at 1
    std::vector<std::uint32_t> firstSeen;  // the numbers in the order the part first met them
  };
  // The observations whose codes the levels of variable v give (-1: no such variable).
  Integer GroupObservations(Integer v, const std::vector<char>& inside) const;
  void CountGroupPart(Integer v, const std::vector<char>& inside, Integer part, Integer parts, GroupCount& counted) const;
  std::vector<LevelCode> OrderGroup(Integer v, std::span<GroupCount> counted);
  void WriteGroupPart(Integer v, const std::vector<char>& inside, const std::vector<LevelCode>& levelOf, Integer part,
                      Integer parts);
  // The same three steps over observations first .. last alone, into
  // arrays given: a count adds to what counted holds (parts in order give
  // the order of one pass), and a write starts at a multiple of 64.
  void CountGroupRange(Integer v, const std::vector<char>& inside, Integer first, Integer last,
                       GroupCount& counted) const;
  std::vector<LevelCode> OrderGroupInto(Integer v, std::span<GroupCount> counted, PackedCodes& code,
                                        StringVector& group, Integer& groups) const;
  void WriteGroupRange(Integer v, const std::vector<char>& inside, const std::vector<LevelCode>& levelOf,
                       Integer first, Integer last, PackedCodes& code) const;
  // Builds the typed arrays from the table in steps: the continuous
  // variables set up, the numeric columns to fill in parts of rows chosen,
  // every column filled (text columns numbered, numeric ones parsed), the
  // plain numeric columns' texts numbered where they may group, and the
  // categorical variables set up.
  void BuildArrays();
  struct ArrayBuild;
  void SetUpContinuousVariables(ArrayBuild& b);
  void PlanPartedColumns(ArrayBuild& b);
  void FillColumns(ArrayBuild& b);
  // Task t of FillColumns' second round: a whole column, or a part's rows.
  void FillTask(ArrayBuild& b, Integer t);
  // A column filled by one task: a text column, or a numeric one neither
  // plain nor coded in row order.
  void FillWholeColumn(ArrayBuild& b, Integer col);
  // A coded table column's texts parsed and its rows filled in one task.
  void FillCodedColumn(ArrayBuild& b, Integer col);
  void NumberPlainColumns(ArrayBuild& b);
  void SetUpCategoricalVariables(ArrayBuild& b);
  void ComputeSliced();
  // The rows in the order a sort by column gives them (SortByColumn): the
  // row shown first, and so on.
  std::vector<Integer> SortedRows(Integer column, bool ascending) const;
  // The typed arrays, records and text numbers of the observations carried
  // along a reorder of the rows to perm.
  void CarryArraysAlong(const std::vector<Integer>& perm);
  // Each slice window's variable (0: none such, every value the empty
  // text) and which of its text numbers it keeps, asked once per text.
  struct SliceRule {
    Integer variable = 0;
    std::vector<char> keeps;
    bool any = false;  // some text is kept
  };
  std::vector<SliceRule> SliceRules() const;
  // Calls out(i) for each observation first .. last (at most the
  // observations) that the rule leaves out.
  template <typename Out>
  void LeftOut(const SliceRule& rule, Integer first, Integer last, Out&& out) const;
  // A slice change under way (UpdateSliced): its steps, one at a turn of
  // the event loop, and what lands when they are done.
  struct SliceWork;
  std::shared_ptr<SliceWork> sliceWork_;
  void StartSliceWork();
  void PostSliceStep();
  void SliceStep(SliceWork& work);
  // The next part of putting the levels in order; true once every variable's are.
  bool OrderSliceLevels(SliceWork& work);
  void LandSliceWork(SliceWork& work);
  // Takes the change under way to its landing at once (before an edit).
  void FinishSliceWork();
  // Observations 1 to n in parts on threads of their own (Workers::RunOver):
  // work(first, last, part) for part 0 to PartsOf(n) - 1. Each part but the
  // first starts at a multiple of 64, so that no two parts write one word of
  // Sliced or of the packed codes.
  static Integer PartsOf(Integer n);
  static void ForEachPart(Integer n, const std::function<void(Integer first, Integer last, Integer part)>& work);
  // The levels and codes of every categorical variable, or of variable only
  // alone (the others' stand as they are), from the dictionaries and slice.
  void GetGroupsQuiet(Integer only = 0);
  // The levels and codes after the rows were reordered to perm, from the
  // codes as they stood: the same levels inside the same slice with the same
  // counts, so only the codes move, and the order of levels of equal count,
  // which follows the order first met. As GetGroupsQuiet would leave them;
  // false, with nothing changed, where the codes do not stand for the
  // dictionaries' numbers over every observation (GetGroupsQuiet must count).
  bool GroupsOfReorderedRows(const std::vector<Integer>& perm);
  void ColourQuiet();
  void RepaintTable() {
    if (View) View->DataChanged();
  }
  // Flags every child and tells each of the edit (ChildWindow::DataEdited).
  void ChildrenSeeEdit();
  // FlagChildren's flags and count; then each child told (ChangeFlagged).
  void RaiseFlags();
  void TellChildrenFlagged();

  // The cell texts of a copy's categorical variables (CopyOfVariables),
  // which have no table: observation i's text is text[number[i]], text 0
  // the empty one. Empty in a data set that is no copy.
  struct CopiedTexts {
    std::vector<std::uint32_t> number;
    std::vector<String> text = std::vector<String>(1);
    // While the copy is made a part at a time: where the texts are read
    // from, and the number of each text met so far when they are read cell
    // by cell.
    enum class From { TableCodes, Dictionary, Cells } from = From::Cells;
    struct TextHash {
      using is_transparent = void;
      std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<String, std::uint32_t, TextHash, std::equal_to<>> seen;
  };
  std::vector<CopiedTexts> copiedTexts_;
  // The cell texts of observations first .. last of variable v, read cell
  // by cell into out, a copy's texts of that variable.
  void CopyCellTexts(Integer v, Integer first, Integer last, CopiedTexts& out) const;
  // How many texts the table's numbers of categorical variable v stand for,
  // and its dictionary's, when a copy may read them so; else -1.
  Integer TableCodeTexts(Integer v) const;
  Integer DictionaryTexts(Integer v) const;

  CellTable table_;
  // Where each variable comes from. Those kept for every column hold 32
  // bits (a table has fewer than 2^24 columns): a wide table has millions,
  // and where they are numeric the maps hold no entries at all.
  FoldedIndex continuousColumn_ = FoldedIndex(1);  // by continuous variable: table column
  std::vector<Integer> categoricalColumn_ = std::vector<Integer>(1);  // by categorical variable
  std::vector<Integer> categoricalNumeric_ = std::vector<Integer>(1); // continuous variable of a grouping entry, or 0
  FoldedIndex columnContinuous_;   // by table column: continuous variable or 0
  FoldedIndex columnCategorical_;  // by table column: categorical variable or 0
  std::vector<LevelDictionary> dictionary_ = std::vector<LevelDictionary>(1);
  bool colourCategorical_ = false;
  // Where each observation's colour level is read from, as the last
  // colouring left it. A colouring follows every change of the codes, the
  // values or the slice, so the levels are those of the codes and values as
  // they stand: ten million of them need not be written (a first colouring
  // would wait on the pages of a new array), nor a slice's levels copied.
  struct LevelSource {
    enum class Kind { None, Codes, Shade, Held } kind = Kind::None;
    Integer variable = 0;  // the categorical (Codes) or continuous (Shade) variable
    Integer observations = 0;
    Double lo = 0, hi = 0, span = 0;  // Shade: (x - lo) / span, 0 unless hi > lo
  } levels_;
  std::vector<Double> heldLevels_;  // Held: by observation
  // The levels as they stand made Held, for arrays about to be built
  // again: until the colouring that follows (it may wait for a slice worked
  // out a part at each turn) they stay those of the arrays they came from.
  void HoldLevelsAsTheyStand();
  struct ShadeSpan {
    bool valid = false;
    Integer variable = 0, observations = 0;
    std::uint64_t version = 0;
    Double lo = 0, hi = 0;
    bool any = false;
  } shade_;
  // The table the typed arrays were last built from: classifying the same
  // table again only restores the inferred types.
  struct Built {
    std::uint64_t version = ~std::uint64_t{0};
    const CellTable* table = nullptr;
    Integer observations = -1;
    Integer columns = -1;
  } built_;
  void NoteBuilt();
  // UpdateChildren without ending the data set's being whole.
  void NotifyChildren();
  std::uint64_t flaggings_ = 0;
  // The table as UpdateSliced last left the data set whole (see IsWhole).
  struct Whole {
    bool valid = false;
    std::uint64_t version = 0;
    Integer observations = -1;
  } whole_;
  // The level lists and codes of the whole data set, put aside while a
  // slice is on: when the last slice goes they come back as they were,
  // where counting them again would take a pass over every observation of
  // every categorical variable. Only the codes of a data set left whole and
  // unchanged since are put aside, for the table as it then was.
  struct WholeLevels {
    bool valid = false;
    std::uint64_t version = 0;
    Integer observations = -1;
    PackedCodes code;
    std::vector<StringVector> group;
    std::vector<Integer> groups;
  } wholeLevels_;
  // Whether the memory free leaves room to keep the codes aside as well as
  // the slice's.
  bool CanSetAsideCodes() const;
  // Puts the levels and codes aside (the data set is whole and a slice comes).
  void SetAsideWholeLevels();
  // Brings back those put aside for the table as it is; false when there are none.
  bool RestoreWholeLevels();
  std::unique_ptr<PlotDataSource> plotSource_;
};
