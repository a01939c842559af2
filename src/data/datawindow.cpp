#include "data/datawindow.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "data/colours.h"
#include "data/numbercell.h"
#include "data/plotdatasource.h"
#include "data/workers.h"
#include "numerics/axes.h"
#include "numerics/sorting.h"
#include "platform/checked.h"
#include "platform/memory.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace {

// The vector index of a 1-based position.
constexpr auto* At = &Platform::Index;

// A name read in place: a NameList's entry would otherwise be a copy.
std::string_view NameAt(const NameList& names, std::size_t k) { return names.View(k); }
std::string_view NameAt(const std::vector<String>& names, std::size_t k) { return names[k]; }

template <typename Names>
Integer FindName(const Names& names, const String& name) {
  if (name.empty()) return 0;
  for (std::size_t k = 1; k < names.size(); ++k)
    if (Platform::SameText(NameAt(names, k), name)) return static_cast<Integer>(k);
  return 0;
}

// The least and greatest present finite values of observations first to
// last, as taking them one by one in row order finds them (+Inf and -Inf
// where there is none). A value that is absent or infinite stands as the
// bound no value passes, so that the walk neither branches nor stores per
// value.
constexpr Double kNoBound = std::numeric_limits<Double>::infinity();
struct ShadeBounds {
  Double lo = kNoBound, hi = -kNoBound;
};
ShadeBounds PartShadeBounds(const Double* values, const FlagGrid::RowView& present, Integer first, Integer last) {
  // Four runs side by side keep the walk from waiting on each comparison.
  constexpr int kRuns = 4;
  Double lo[kRuns], hi[kRuns];
  for (int k = 0; k < kRuns; ++k) lo[k] = kNoBound, hi[k] = -kNoBound;
  auto take = [&](int k, Integer i) {
    const Double x = values[i];
    const bool counted = present(i) != 0 && std::isfinite(x);
    const Double low = counted ? x : kNoBound, high = counted ? x : -kNoBound;
    lo[k] = low < lo[k] ? low : lo[k];
    hi[k] = high > hi[k] ? high : hi[k];
  };
  Integer i = first;
  for (; i + kRuns - 1 <= last; i += kRuns)
    for (int k = 0; k < kRuns; ++k) take(k, i + k);
  for (; i <= last; ++i) take(0, i);
  ShadeBounds b;
  for (int k = 0; k < kRuns; ++k) {
    b.lo = lo[k] < b.lo ? lo[k] : b.lo;
    b.hi = hi[k] > b.hi ? hi[k] : b.hi;
  }
  // Equal bounds are the same number, but for a zero: taken in order, the
  // first zero of either sign is kept, so a zero bound is that one.
  if (b.lo != 0 && b.hi != 0) return b;
  Integer z = first;
  while (values[z] != 0 || present(z) == 0) ++z;
  if (b.lo == 0) b.lo = values[z];
  if (b.hi == 0) b.hi = values[z];
  return b;
}

}  // namespace

namespace {

// The plots' way into the data set: its colours and its table's selection.
class DataWindowPlotSource : public PlotDataSource {
 public:
  explicit DataWindowPlotSource(DataWindow& data) : data_(data) {}
  Platform::Rgb ObservationColour(Integer observation) override { return data_.ObservationColour(observation); }
  Integer Observations() const override { return data_.Observations; }
  void DeselectTableRow(Integer row) override {
    if (data_.View) data_.View->SetRowSelected(row, false);
  }
  void SelectTableRow(Integer row) override {
    if (data_.View) data_.View->SetRowSelected(row, true);
  }
  void ScrollTableTo(Integer row) override {
    if (data_.View) data_.View->ScrollTableTo(row);
  }

 private:
  DataWindow& data_;
};

}  // namespace

namespace {
// The colour of a level, remembered: a plot asks for one per observation it
// draws, and working it out takes powers and a conversion from a hue. The
// room grows with the levels asked for, up to a hundred thousand and more
// (a million observations coloured by as many levels are coloured anew at
// every drawing).
Platform::Rgb LevelColour(Integer level) {
  constexpr Integer kRemembered = Integer{1} << 17;
  if (level < 0 || level >= kRemembered) return Numerics::GroupColour(level);
  thread_local std::vector<Platform::Rgb> colours;
  thread_local std::vector<char> known;
  thread_local Double hue = 0;
  const Double offset = Numerics::HueOffset();
  const auto k = static_cast<std::size_t>(level);
  if (known.empty() || hue != offset) {
    known.assign(std::max<std::size_t>(4096, k + 1), 0);
    colours.resize(known.size());
    hue = offset;
  } else if (k >= known.size()) {
    const std::size_t room = std::min(std::max(2 * known.size(), k + 1), static_cast<std::size_t>(kRemembered));
    known.resize(room, 0);
    colours.resize(room);
  }
  if (!known[k]) {
    colours[k] = Numerics::GroupColour(level, offset);
    known[k] = 1;
  }
  return colours[k];
}
}  // namespace

DataWindow::DataWindow() : plotSource_(std::make_unique<DataWindowPlotSource>(*this)) { table_.SetColumnCount(1); }

void DataWindow::SetTitle(const String& title) {
  Title = title;
  if (View) View->TitleChanged(title);
}

void DataWindow::UpdateWidth() {
  if (View) View->SetWindowWidth(WidthFor(View->ScreenWidth()));
}

void DataWindow::HideMe() {
  if (View) View->HideMe();
}

void DataWindow::ShowMe() {
  if (View) View->ShowMe();
}

PlotDataSource& DataWindow::PlotSource() { return *plotSource_; }

namespace {
// The steps of a reclassification outside a Fill (Edit > Types) count for
// no opener.
thread_local bool filling = false;
thread_local double fillDone = 0;
// The step under way, whose work the tasks count as they end: the share
// moves from fillDone to stepTo as stepWork reaches stepTotal.
thread_local const std::atomic<Integer>* stepWork = nullptr;
thread_local Integer stepTotal = 0;
thread_local double stepTo = 0;
}  // namespace

std::function<void()> DataWindow::AfterFillTask;

double DataWindow::FillDone() {
  if (!stepWork || stepTotal <= 0) return fillDone;
  const double part = static_cast<double>(stepWork->load(std::memory_order_relaxed)) / static_cast<double>(stepTotal);
  return fillDone + (stepTo - fillDone) * std::clamp(part, 0.0, 1.0);
}

void DataWindow::FillReached(double share) {
  if (filling) fillDone = share;
  stepWork = nullptr;
}

void DataWindow::FillStepCounted(const std::atomic<Integer>* work, Integer total, double to) {
  stepWork = filling ? work : nullptr;
  stepTotal = total;
  stepTo = to;
}

void DataWindow::Fill(CellTable table, Integer editableColumns) {
  filling = true;
  FillReached(0);
  SetTable(std::move(table));
  OriginalVariables = editableColumns;
  SetObservations();
  UpdateWidth();
  FillReached(kFillShares.Counted);
  ClassifyVariables();
  FillReached(0);
  filling = false;
}

std::unique_ptr<DataWindow> DataWindow::Create(CellTable table, Integer editableColumns,
                                               const std::atomic<bool>* stop) {
  auto data = std::make_unique<DataWindow>();
  const Workers::StopWhen stopping(stop);
  data->Fill(std::move(table), editableColumns);
  if (stop && stop->load()) data.reset();
  return data;
}

void DataWindow::TakeFilled(DataWindow& filled) {
  sliceWork_.reset();
  table_ = std::move(filled.table_);
  OriginalVariables = filled.OriginalVariables;
  Observations = filled.Observations;
  Variable = std::move(filled.Variable);
  ContinuousVariable = std::move(filled.ContinuousVariable);
  CategoricalVariable = std::move(filled.CategoricalVariable);
  TreatAsContinuous = std::move(filled.TreatAsContinuous);
  TreatAsCategorical = std::move(filled.TreatAsCategorical);
  PossiblyContinuous = std::move(filled.PossiblyContinuous);
  Values = std::move(filled.Values);
  NonNumberCells = std::move(filled.NonNumberCells);
  NonIndexVariables = filled.NonIndexVariables;
  BinaryVariables = filled.BinaryVariables;
  Continuous = std::move(filled.Continuous);
  Present = std::move(filled.Present);
  Group = std::move(filled.Group);
  Groups = std::move(filled.Groups);
  Code = std::move(filled.Code);
  Sliced = std::move(filled.Sliced);
  Observation = std::move(filled.Observation);
  ColourVariable = filled.ColourVariable;
  continuousColumn_ = std::move(filled.continuousColumn_);
  categoricalColumn_ = std::move(filled.categoricalColumn_);
  categoricalNumeric_ = std::move(filled.categoricalNumeric_);
  columnContinuous_ = std::move(filled.columnContinuous_);
  columnCategorical_ = std::move(filled.columnCategorical_);
  dictionary_ = std::move(filled.dictionary_);
  colourCategorical_ = filled.colourCategorical_;
  levels_ = filled.levels_;
  heldLevels_ = std::move(filled.heldLevels_);
  shade_ = filled.shade_;
  whole_ = filled.whole_;
  wholeLevels_ = std::move(filled.wholeLevels_);
  // The arrays are those of this data set's table now.
  built_ = filled.built_;
  built_.table = &table_;
  filled.SetTable(CellTable());
  UpdateWidth();
  RepaintTable();
}

DataWindow::~DataWindow() {
  // Children that outlive their data window must not reach back into it.
  for (ChildWindow* child : Children)
    if (child && child->DataSet == this) child->DataSet = nullptr;
}

// ---- Looking up names -------------------------------------------------------

Integer DataWindow::ContinuousID(const String& name) const {
  Platform::NotInPaint("DataWindow::ContinuousID");
  return FindName(ContinuousVariable, name);
}
Integer DataWindow::CategoricalID(const String& name) const {
  Platform::NotInPaint("DataWindow::CategoricalID");
  return FindName(CategoricalVariable, name);
}
Integer DataWindow::VariableID(const String& name) const {
  Platform::NotInPaint("DataWindow::VariableID");
  return FindName(Variable, name);
}

Integer DataWindow::GroupID(Integer v, const String& level) const {
  Platform::NotInPaint("DataWindow::GroupID");
  if (v < 1 || v >= static_cast<Integer>(Group.size())) return 0;
  const StringVector& g = Group[At(v)];
  for (Integer k = 1; k <= Groups[At(v)] && k <= g.Number(); ++k)
    if (Platform::SameText(g.Name[At(k)], level)) return k;
  return 0;
}

bool DataWindow::IsCategorical(const String& name) const {
  Platform::NotInPaint("DataWindow::IsCategorical");
  Integer id = CategoricalID(name);
  if (id > 0) return TreatAsCategorical[At(id)];
  if (VariableID(name) > 0) return false;
  const std::size_t colon = name.find(':');
  if (colon == String::npos) return false;
  id = CategoricalID(name.substr(0, colon));
  return id > 0 && TreatAsCategorical[At(id)];
}

bool DataWindow::IsContinuous(const String& name) const {
  Platform::NotInPaint("DataWindow::IsContinuous");
  const Integer id = ContinuousID(name);
  return id > 0 && TreatAsContinuous[At(id)];
}

bool DataWindow::IndexVariable(Integer v) const {
  if (v < 1 || v >= static_cast<Integer>(dictionary_.size())) return false;
  return Observations > 10 &&
         static_cast<Double>(dictionary_[At(v)].Count()) > 0.9 * static_cast<Double>(Observations);
}

void DataWindow::Names(Integer v, std::vector<String>& levels) const {
  Platform::NotInPaint("DataWindow::Names");
  if (v < 1 || v >= static_cast<Integer>(Groups.size())) return;
  const Integer n = Groups[At(v)];
  levels.resize(At(n) + 1);
  for (Integer k = 1; k <= n; ++k) levels[At(k)] = Group[At(v)].Name[At(k)];
}

std::string_view DataWindow::CategoricalText(Integer v, Integer i) const {
  Platform::NotInPaint("DataWindow::CategoricalText");
  if (!copiedTexts_.empty()) {
    if (v < 1 || v >= static_cast<Integer>(copiedTexts_.size()) || i < 1 || i > Observations) return {};
    const CopiedTexts& c = copiedTexts_[At(v)];
    return c.text[c.number[At(i)]];
  }
  if (v < 1 || v >= static_cast<Integer>(categoricalColumn_.size()) || i < 1 || i > Observations) return {};
  const Integer numeric = categoricalNumeric_[At(v)];
  if (numeric > 0 && !Present(numeric, i)) return {};
  return table_.CellView(i - 1, categoricalColumn_[At(v)]);
}

// ---- Confidence level ---------------------------------------------------------

bool DataWindow::SetConfidenceLevel(const String& level) {
  if (level != "90%" && level != "95%" && level != "99%") return false;
  ConfidenceLevel = level;
  UpdateChildren();
  return true;
}

Double DataWindow::ConfidenceAlpha() const {
  Platform::NotInPaint("DataWindow::ConfidenceAlpha");
  // The whole level is read as a percentage ("99.9%" is 0.001, not the 0.01
  // of its first digits); a text that is none, or a percentage not between
  // 0 and 100, is refused rather than read as some number. Blanks around
  // the text are no part of it.
  const String level = Platform::TrimBlanks(ConfidenceLevel);
  const bool percentage = level.size() > 1 && level.back() == '%';
  const Platform::TypedNumber percent =
      Platform::ReadTypedNumber(percentage ? level.substr(0, level.size() - 1) : String("?"));
  if (!percent.IsNumber() || !(percent.Value > 0 && percent.Value < 100))
    throw std::invalid_argument("\"" + ConfidenceLevel + "\" is no confidence level");
  return 1 - percent.Value / 100;
}

// ---- Building ------------------------------------------------------------------

void DataWindow::SetObservations() {
  Observations = table_.RowCount();
  // The records are made when a plot first wants them (Records): a data set
  // that is only looked at, or plotted without jitter, never holds them.
  ObservationRecords().swap(Observation);
  levels_ = LevelSource();
  std::vector<Double>().swap(heldLevels_);
}

ObservationRecords& DataWindow::Records() {
  Platform::NotInPaint("DataWindow::Records");
  const auto wanted = static_cast<std::size_t>(At(Observations) + 1);
  if (Observation.empty()) Observation = ObservationClass::MakeRecords(wanted);
  else if (Observation.size() != wanted) Observation.resize(wanted);
  return Observation;
}

Double DataWindow::ObservationLevel(Integer i) const {
  Platform::NotInPaint("DataWindow::ObservationLevel");
  const LevelSource& l = levels_;
  if (i < 1 || i > l.observations) return 0;
  switch (l.kind) {
    case LevelSource::Kind::Codes:
      return l.variable <= Code.Rows() && i <= Code.Columns() ? Code(l.variable, i) : 0;
    case LevelSource::Kind::Shade: {
      if (l.variable > std::min(Continuous.Rows(), Present.Rows()) || i > std::min(Continuous.Columns(), Present.Columns()))
        return 0;
      const Double x = Continuous(l.variable, i);
      if (Present(l.variable, i) == 0 || !std::isfinite(x)) return -1;
      return l.hi > l.lo ? (x - l.lo) / l.span : 0;
    }
    case LevelSource::Kind::Held:
      return i < static_cast<Integer>(heldLevels_.size()) ? heldLevels_[At(i)] : 0;
    case LevelSource::Kind::None:
      break;
  }
  return 0;
}

void DataWindow::HoldColourLevels(std::vector<Double> levels) {
  heldLevels_ = std::move(levels);
  levels_ = {LevelSource::Kind::Held, 0, static_cast<Integer>(heldLevels_.size()) - 1};
}

void DataWindow::HoldLevelsAsTheyStand() {
  if (levels_.kind != LevelSource::Kind::Codes && levels_.kind != LevelSource::Kind::Shade) return;
  std::vector<Double> held(At(levels_.observations) + 1, 0.0);
  ForEachPart(levels_.observations, [&](Integer first, Integer last, Integer) {
    for (Integer i = first; i <= last; ++i) held[At(i)] = ObservationLevel(i);
  });
  HoldColourLevels(std::move(held));
}

bool DataWindow::FirstCellIsNumber(Integer column) const {
  // A column kept as numbers for its texts, in the order the rows first give
  // them, holds in its first non-empty row its text 1: a wide table's
  // column is decided with no row read.
  if (Observations == table_.RowCount() && table_.CodesInRowOrder(column)) {
    const Integer codes = table_.ColumnCodeCount(column);
    return codes >= 1 && IsNumberCell(table_.CodeText(column, 1));
  }
  Integer first = 0;
  while (first < Observations && table_.CellView(first, column).empty()) ++first;
  return first < Observations && IsNumberCell(table_.CellView(first, column));
}

void DataWindow::NoteBuilt() {
  // The arrays are built: no level is numbered again until they are rebuilt.
  for (LevelDictionary& d : dictionary_) d.FinishNumbering();
  built_.version = table_.Version();
  built_.table = &table_;
  built_.observations = Observations;
  built_.columns = table_.ColumnCount();
  // Levels put aside are those of a table that is no more.
  wholeLevels_ = WholeLevels();
}

void DataWindow::ClassifyVariables() {
  if (built_.version == table_.Version() && built_.table == &table_ && built_.observations == Observations &&
      built_.columns == table_.ColumnCount()) {
    // The arrays are those of this very table: only the types the user
    // changed (Edit > Types) go back to the inferred ones.
    std::fill(TreatAsContinuous.begin() + 1, TreatAsContinuous.end(), true);
    for (std::size_t v = 1; v < TreatAsCategorical.size(); ++v) TreatAsCategorical[v] = !PossiblyContinuous[v];
    for (Integer col = 0; col < table_.ColumnCount(); ++col) table_.SetColumnEditable(col, col < OriginalVariables);
    UpdateSliced();
    return;
  }
  BuildArrays();
  // Arrays given up midway are never taken for those of the table.
  if (Workers::Stopped()) return;
  NoteBuilt();
  if (Observations >= 65536) Platform::ReturnFreedMemory();
  FillReached(kFillShares.Built);
  if (Workers::Stopped()) return;
  UpdateSliced();
  // The columns were classified on the worker threads, whose heaps keep what
  // they freed (parts' tables, dictionaries given up) for their own reuse:
  // it goes back to the system, or a large table holds megabytes it never
  // uses again.
  if (Observations >= 65536) Platform::ReturnFreedMemory();
}

String DataWindow::TextColumnNote(Integer column) const {
  // Numbers and other texts are counted until the other texts are as many
  // as the numbers can still be: a column of words stops at once.
  const Integer cells = Values[At(column) + 1];  // its non-empty cells
  Integer others = 0, firstRow = -1;
  const Integer codes = table_.ColumnCodeCount(column);
  std::vector<char> isNumber;
  if (codes >= 0) {
    isNumber.assign(static_cast<std::size_t>(codes) + 1, 0);
    for (Integer k = 1; k <= codes; ++k)
      isNumber[static_cast<std::size_t>(k)] = IsNumberCell(table_.CodeText(column, static_cast<std::uint32_t>(k))) ? 1 : 0;
  }
  auto count = [&](Integer r, bool empty, bool number) {
    if (empty || number) return;
    ++others;
    if (firstRow < 0) firstRow = r;
  };
  constexpr Integer kStep = 4096;
  for (Integer from = 0; from < Observations && others * 2 < cells; from += kStep) {
    const Integer until = std::min(Observations, from + kStep);
    if (codes >= 0)
      table_.VisitCodes(column, from, until, [&](Integer r, std::uint32_t code) { count(r, code == 0, isNumber[code] != 0); });
    else
      table_.VisitColumnRows(column, from, until,
                             [&](Integer r, std::string_view cell) { count(r, cell.empty(), IsNumberCell(cell)); });
  }
  if (firstRow < 0 || others * 2 >= cells) return String();
  const String head = table_.Heading(column) + " was read as text: \"" + table_.Cell(firstRow, column) + "\" in row " +
                      std::to_string(firstRow + 1);
  if (others == 1) return head + " is not a number.";
  return head + " and " + std::to_string(others - 1) + (others == 2 ? " other cell are" : " other cells are") +
         " not numbers.";
}

String DataWindow::NonNumberMessage() const {
  String notes;
  Integer texts = 0;
  for (Integer col = 0; col < table_.ColumnCount() && col < static_cast<Integer>(columnContinuous_.size()); ++col) {
    if (columnContinuous_[At(col)] != 0) continue;
    const String note = TextColumnNote(col);
    if (note.empty()) continue;
    if (++texts > 10) continue;
    notes += (notes.empty() ? "" : "\n") + note;
  }
  if (texts > 10) notes += "\nAnd " + std::to_string(texts - 10) + " more columns were read as text because of a few cells.";
  String list;
  Integer columns = 0;
  for (std::size_t c = 1; c < NonNumberCells.size(); ++c) {
    const Integer k = NonNumberCells[c];
    if (k == 0) continue;
    ++columns;
    if (columns > 10) continue;
    if (!list.empty()) list += ", ";
    list += "\"" + ContinuousVariable[c] + "\" " + std::to_string(k) + (k == 1 ? " cell" : " cells");
  }
  if (columns > 10) list += " and " + std::to_string(columns - 10) + " more columns";
  if (columns > 0)
    notes += (notes.empty() ? "" : "\n") +
             ("Some cells of numeric columns are not numbers and are treated as missing values: " + list + ".");
  return notes;
}

Integer DataWindow::WidthFor(Integer screenWidth) const {
  // A heading still to be measured can only widen its column: when the
  // widths so far already reach the screen, the rest cannot change the width.
  Integer width = Platform::RoundToInteger(WidthsSum(table_.WidthsSoFar()));
  if (width <= screenWidth - 50 && table_.HeadingsPending())
    width = Platform::RoundToInteger(WidthsSum(table_.ColumnWidths()));
  if (width > screenWidth - 50) width = screenWidth - 50;
  if (width < 100) width = 100;
  return width;
}

Double DataWindow::WidthsSum(const String& widths) {
  Double sum = 15;
  if (!widths.empty()) {
    std::size_t start = 0;
    while (start <= widths.size()) {
      std::size_t end = widths.find(',', start);
      if (end == String::npos) end = widths.size();
      sum += Platform::TextToNumber(widths.substr(start, end - start));
      start = end + 1;
    }
  }
  return sum;
}

// ---- Slices ----------------------------------------------------------------------------

Integer DataWindow::AddSlice(SliceCondition* slice) {
  if (!slice) return 0;
  Slices.push_back(slice);
  slice->ChildID = static_cast<Integer>(Slices.size()) - 1;
  return slice->ChildID;
}

void DataWindow::RemoveSlice(Integer id) {
  if (id < 1 || id >= static_cast<Integer>(Slices.size())) return;
  Slices[At(id)] = nullptr;
  UpdateSliced();
}

void DataWindow::SlicesOff() {
  for (std::size_t k = 1; k < Slices.size(); ++k) Slices[k] = nullptr;
  UpdateSliced();
}

void DataWindow::UpdateSliced() {
  // A newer change replaces the one under way.
  sliceWork_.reset();
  const bool sliced = std::any_of(Slices.begin() + 1, Slices.end(), [](const SliceCondition* s) { return s; });
  // On a shown data set this large the change is worked out a part at each
  // turn, so that the user's tick shows at once (from the numbered texts of
  // every categorical variable).
  if (sliced && View && Observations >= SteppedSliceFrom && dictionary_.size() == CategoricalVariable.size())
    return StartSliceWork();
  // The table as the levels are counted from it (a window told below might
  // still change it).
  const std::uint64_t version = table_.Version();
  const Integer observations = Observations;
  // The codes are those of every observation, counted since the table last changed.
  const bool codesWhole = whole_.valid && whole_.version == version && whole_.observations == observations;
  ComputeSliced();
  // The level lists and colours follow the slice before the table and its
  // legend are shown again, so the legend lists what the plots then draw.
  if (sliced) {
    if (codesWhole && CanSetAsideCodes()) SetAsideWholeLevels();
    GetGroupsQuiet();
  } else if (!RestoreWholeLevels() && !codesWhole) {
    GetGroupsQuiet();
  }
  ColourQuiet();
  RepaintTable();
  whole_ = {!sliced, version, observations};
  NotifyChildren();
}

bool DataWindow::CanSetAsideCodes() const {
  // The slice's codes come on top of those kept: they must leave room.
  Integer bits = 0;
  for (Integer v = 1; v <= Code.Rows(); ++v) bits += std::max(1, static_cast<int>(std::bit_width(Code.Largest(v))));
  const Integer bytes = bits * (Observations / 8 + 1);
  const Integer available = Platform::AvailableMemory();
  return available == 0 || bytes <= available / 4;
}

void DataWindow::SetAsideWholeLevels() {
  wholeLevels_.valid = true;
  wholeLevels_.version = table_.Version();
  wholeLevels_.observations = Observations;
  wholeLevels_.code = std::move(Code);
  wholeLevels_.group = std::move(Group);
  wholeLevels_.groups = Groups;
  // The slice's codes and level lists are written afresh; a variable that
  // has no levels to count keeps what it held.
  Code.Resize(wholeLevels_.code.Rows(), wholeLevels_.code.Columns());
  Group.resize(wholeLevels_.group.size());
  for (std::size_t v = dictionary_.size(); v < Group.size(); ++v) Group[v] = wholeLevels_.group[v];
}

bool DataWindow::RestoreWholeLevels() {
  WholeLevels& w = wholeLevels_;
  const Integer categorical = static_cast<Integer>(CategoricalVariable.size()) - 1;
  const bool usable = w.valid && w.version == table_.Version() && w.observations == Observations &&
                      w.code.Rows() == categorical && w.code.Columns() == Observations &&
                      static_cast<Integer>(w.groups.size()) == categorical + 1;
  if (usable) {
    Code = std::move(w.code);
    Group = std::move(w.group);
    Groups = std::move(w.groups);
    UpdateVariableTally();
  }
  wholeLevels_ = WholeLevels();
  return usable;
}

bool DataWindow::LevelsWhole() const {
  const bool sliced = std::any_of(Slices.begin() + 1, Slices.end(), [](const SliceCondition* s) { return s; });
  return whole_.valid && !sliced && whole_.version == table_.Version() && whole_.observations == Observations;
}

bool DataWindow::IsWhole() const { return LevelsWhole() && ColourVariable == 0; }

// ---- Colouring -------------------------------------------------------------------------

void DataWindow::SetColourVariable(Integer variable) {
  const Integer variables = static_cast<Integer>(Variable.size()) - 1;
  ColourVariable = variable > 0 && variable <= variables ? variable : 0;
  ColourObservations();
}

void DataWindow::ColourQuiet() {
  shade_.valid = false;
  levels_ = LevelSource();
  std::vector<Double>().swap(heldLevels_);  // those held while the arrays were built again
  const Integer variables = static_cast<Integer>(Variable.size()) - 1;
  if (ColourVariable <= 0 || ColourVariable > variables) {
    ColourVariable = 0;
    colourCategorical_ = false;
    return;
  }
  const String& name = Variable[At(ColourVariable)];
  colourCategorical_ = IsCategorical(name);
  if (colourCategorical_) {
    const Integer v = CategoricalID(name);
    if (v > 0) levels_ = {LevelSource::Kind::Codes, v, Observations};
    return;
  }
  const Integer c = ContinuousID(name);
  if (c == 0) return;
  // The shade runs over the range of all observations, so it does not move
  // with the slice; a variable with a single value gets the start of the ramp.
  const Double* values = &Continuous(c, 0);
  const FlagGrid::RowView present = Present.Row(c);
  std::vector<ShadeBounds> ranges(static_cast<std::size_t>(PartsOf(Observations)));
  ForEachPart(Observations, [&](Integer first, Integer last, Integer part) {
    ranges[At(part)] = PartShadeBounds(values, present, first, last);
  });
  ShadeBounds all;
  for (const ShadeBounds& r : ranges) {
    all.lo = r.lo < all.lo ? r.lo : all.lo;
    all.hi = r.hi > all.hi ? r.hi : all.hi;
  }
  const bool any = all.lo <= all.hi;
  const Double lo = any ? all.lo : 0, hi = any ? all.hi : 0;
  shade_ = {true, c, Observations, table_.Version(), lo, hi, any};
  levels_ = {LevelSource::Kind::Shade, c, Observations, lo, hi, hi - lo};
}

bool DataWindow::ShadeRange(Integer c, Double& lo, Double& hi, bool& any) const {
  const ShadeSpan& s = shade_;
  if (!s.valid || s.variable != c || s.observations != Observations || s.version != table_.Version()) return false;
  lo = s.lo;
  hi = s.hi;
  any = s.any;
  return true;
}

void DataWindow::ColourObservations() {
  ColourQuiet();
  RepaintTable();
  // The colours leave the slice and the levels as they were.
  NotifyChildren();
}

Platform::Rgb DataWindow::ObservationColour(Integer i) const {
  Platform::NotInPaint("DataWindow::ObservationColour");
  if (i < 1 || i > Observations) return {0, 0, 0};
  Platform::Rgb colour{0, 0, 0};
  if (ColourVariable > 0) {
    const Double level = ObservationLevel(i);
    if (colourCategorical_) {
      const Integer k = Platform::RoundToInteger(level);
      colour = LevelColour(k);
    } else {
      colour = Graphs::ShadeColour(level);
    }
  }
  if (i < static_cast<Integer>(Sliced.size()) && !Sliced[At(i)]) colour = Graphs::VeryLight(colour);
  return colour;
}

// ---- Changes from the table -------------------------------------------------------------

bool DataWindow::EditCell(Integer row, Integer column, const String& typed, String* note) {
  if (note) note->clear();
  if (row < 0 || row >= table_.RowCount() || column < 0 || column >= table_.ColumnCount()) return false;
  if (!table_.ColumnEditable(column)) return false;
  // A slice change under way lands first, its notice sent, as it would
  // have before the user could type.
  FinishSliceWork();
  String pointed;
  const String& text = table_.Form().DecimalComma && DecimalCommaNumber(typed, pointed) ? pointed : typed;
  // An editor closed on the text it opened with (a click on a cell opens
  // one, and any other window taking the focus closes it) changed nothing.
  if (table_.CellView(row, column) != text) Changed = true;
  const bool current = ArraysCurrent();
  const bool wasFilled = !table_.CellView(row, column).empty();
  table_.SetCell(row, column, text);
  if (row >= Observations || column >= static_cast<Integer>(columnContinuous_.size())) {
    RepaintTable();
    ChildrenSeeEdit();
    return true;
  }
  const Integer c = columnContinuous_[At(column)];
  const Integer v = columnCategorical_[At(column)];
  bool sameKind = FirstCellIsNumber(column) == (c > 0);
  if (sameKind && c > 0) {
    LevelDictionary levels;
    const bool grouping = FillNumericColumn(c, &levels, true);
    sameKind = grouping == (v > 0);
    if (sameKind && v > 0) dictionary_[At(v)] = std::move(levels);
  } else if (sameKind && !(current && NumberTypedText(v, row, wasFilled))) {
    BuildTextDictionary(v);
  }
  // A column that changed its kind changes the variable lists: classify
  // everything again (without a notice; the children are flagged).
  if (!sameKind) BuildArrays();
  NoteBuilt();
  // A slice by this column, its levels and the colours may all move.
  std::vector<bool> slicedBefore;
  if (sameKind) slicedBefore = Sliced;
  ComputeSliced();
  // With the slice as it was, no other variable's levels or codes can have
  // moved: only those of the edited column are counted again (a large
  // table's every grouping variable would hold the window much longer).
  if (sameKind && Sliced == slicedBefore && std::find(Sliced.begin() + 1, Sliced.end(), true) != Sliced.end()) {
    if (v > 0) GetGroupsQuiet(v);
    else UpdateVariableTally();
  } else {
    GetGroupsQuiet();
  }
  ColourQuiet();
  // The window shows the new colours and legend; the children hear of it
  // when they next look.
  RepaintTable();
  ChildrenSeeEdit();
  if (note) *note = EditNote(row, column, c > 0);
  return true;
}

bool DataWindow::NumberTypedText(Integer v, Integer row, bool wasFilled) {
  LevelDictionary& d = dictionary_[At(v)];
  const Integer column = categoricalColumn_[At(v)];
  if (d.Observations() != Observations || column < 0 || column >= table_.ColumnCount()) return false;
  const std::string_view cell = table_.CellView(row, column);
  d.SetEdited(row + 1, cell);
  // Whether the variable is an index is told by its count of texts: where
  // the texts that may have gone out of use could tip it, they are counted
  // afresh.
  const Double index = 0.9 * static_cast<Double>(Observations);
  if (static_cast<Double>(d.Count()) > index && static_cast<Double>(d.Count() - d.MaybeUnused()) <= index) return false;
  Values[At(column) + 1] += (cell.empty() ? 0 : 1) - (wasFilled ? 1 : 0);
  return true;
}

String DataWindow::EditNote(Integer row, Integer column, bool wasNumeric) const {
  const String heading = "\"" + table_.Heading(column) + "\"";
  const Integer c = columnContinuous_[At(column)];
  const std::string_view cell = table_.CellView(row, column);
  if (c > 0 && !cell.empty() && !IsNumberCell(cell)) {
    String note = "\"" + String(cell) + "\" in row " + std::to_string(row + 1) + " of " + heading +
                  " is not a number and is treated as a missing value.";
    // Where the data set's numbers have points, a decimal comma is no number.
    if (String pointed; DecimalCommaNumber(cell, pointed)) note += " Use a point: " + pointed + ".";
    return note;
  }
  if (c > 0 && !wasNumeric && NonNumberCells[At(c)] > 0) {
    const Integer others = NonNumberCells[At(c)];
    return heading + " is now a numeric column, as its first cell is a number: " + std::to_string(others) +
           (others == 1 ? " cell is not a number and is" : " cells are not numbers and are") +
           " treated as missing values.";
  }
  if (c == 0 && wasNumeric) {
    Integer first = 0;
    while (first < Observations && table_.CellView(first, column).empty()) ++first;
    if (first == Observations) return String();
    return heading + " is now a text column, as its first cell, \"" + table_.Cell(first, column) + "\" in row " +
           std::to_string(first + 1) + ", is not a number.";
  }
  return String();
}

// ---- Child windows --------------------------------------------------------------------------

Integer DataWindow::RegisterChild(ChildWindow* child) {
  if (!child) return 0;
  Children.push_back(child);
  UpdateChild.push_back(true);
  child->ChildID = static_cast<Integer>(Children.size()) - 1;
  child->DataSet = this;
  return child->ChildID;
}

void DataWindow::UpdateChildren() {
  whole_.valid = false;
  NotifyChildren();
}

void DataWindow::NotifyChildren() {
  // A child may close (or another register) while the notices go out: walk
  // the slots there were at the start and look at each one afresh.
  const std::size_t count = Children.size();
  for (std::size_t k = 1; k < count && k < Children.size(); ++k)
    if (ChildWindow* child = Children[k]) child->UpdateWindow();
}

void DataWindow::FlagChildren() {
  RaiseFlags();
  TellChildrenFlagged();
}

void DataWindow::RaiseFlags() {
  ++flaggings_;
  std::fill(UpdateChild.begin(), UpdateChild.end(), true);
}

void DataWindow::TellChildrenFlagged() {
  // As in UpdateChildren, a child may close (or another register) meanwhile.
  const std::size_t count = Children.size();
  for (std::size_t k = 1; k < count && k < Children.size(); ++k)
    if (ChildWindow* child = Children[k]) child->ChangeFlagged();
}

void DataWindow::ChildrenSeeEdit() {
  RaiseFlags();
  const std::size_t count = Children.size();
  for (std::size_t k = 1; k < count && k < Children.size(); ++k)
    if (ChildWindow* child = Children[k]) child->DataEdited();
  TellChildrenFlagged();
}

// ---- Menu texts ------------------------------------------------------------------------------

std::vector<String> DataWindow::VariableMenuItems() const {
  return std::vector<String>(Variable.begin() + 1, Variable.end());
}

std::vector<String> DataWindow::ContinuousMenuItems() const {
  std::vector<String> rows;
  for (std::size_t c = 1; c < ContinuousVariable.size(); ++c)
    if (TreatAsContinuous[c]) rows.push_back(ContinuousVariable[c]);
  return rows;
}

std::vector<String> DataWindow::NonIndexMenuItems() const {
  std::vector<String> rows;
  for (std::size_t v = 1; v < CategoricalVariable.size(); ++v)
    if (TreatAsCategorical[v] && !IndexVariable(static_cast<Integer>(v))) rows.push_back(CategoricalVariable[v]);
  return rows;
}

std::vector<String> DataWindow::BinaryMenuItems() const {
  std::vector<String> rows;
  for (std::size_t v = 1; v < CategoricalVariable.size(); ++v)
    if (TreatAsCategorical[v] && Groups[v] == 2) rows.push_back(CategoricalVariable[v]);
  return rows;
}

std::shared_ptr<const PackedTexts> DataWindow::VariableNames() const { return Variable.SharedBlock(); }

std::vector<String> DataWindow::ColourMenuItems() const {
  std::vector<String> rows{"None"};
  rows.insert(rows.end(), Variable.begin() + 1, Variable.end());
  return rows;
}

Integer DataWindow::FillerSelection(const std::vector<String>& rows) {
  if (rows.empty()) return -1;
  return Platform::SameText(rows[0], "Observation") && rows.size() >= 2 ? 1 : 0;
}
