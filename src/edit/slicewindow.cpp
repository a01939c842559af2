#include "edit/slicewindow.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "data/datatablewindow.h"
#include "edit/editsheet.h"
#include "numerics/groups.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"

struct CutWindow::LevelFill {
  explicit LevelFill(const String& variable) : levels(variable) {}
  Numerics::GroupCollector levels;
  bool read = false;
  // The window is placed once its list is filled (it opened with it empty).
  bool place = false;
  // The levels measured so far (from 1), and the widest cell among them.
  std::size_t measured = 1;
  double widest = 0;
};

void CutWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Floating;
  style.MinimiseButton = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle("Slice");
  SetSize(kWidth, kHeight);
  SetMinimumSize(64, 64);
}

void CutWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  Platform::AddControls(*this, {
      {"StaticText2", ControlKind::Label, "Group:", {0, 8, 54, 20}, Platform::kTopLeft, TextAlign::Right, true},
      {"GroupMenu", ControlKind::Menu, "", {66, 8, 108, 20}, {true, true, true, false}, TextAlign::Default, true},
      {"StaticText1", ControlKind::Label, "Values:", {0, 40, 54, 20}, Platform::kTopLeft, TextAlign::Right, true},
      {"PushButton1", ControlKind::Button, "Create", {10, 84, 57, 20}, Platform::kTopLeft, TextAlign::Default, true,
       {}, true},
      {"ValuesBox", ControlKind::List, "", {66, 40, kListWidth, kListHeight}, Platform::kAllEdges, TextAlign::Default,
       true},
  });
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  GroupMenu = Platform::Built<Platform::ChoiceMenu>(*this, "GroupMenu");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  ValuesBox = Platform::Built<Platform::GridList>(*this, "ValuesBox");
  ValuesBox->SetColumnCount(1);
  ValuesBox->SetColumnWidths("100%");
  ValuesBox->SetHasHeading(false);
  ValuesBox->SetRowHeight(20);
  ValuesBox->SetColumnKind(0, Platform::CellKind::CheckBox);
  GroupMenu->OnChange = [this] { GroupMenu_Change(); };
  PushButton1->OnAction = [this] { PushButton1_Action(); };
  ValuesBox->OnCellAction = [this](Integer row, Integer) { Tick(row); };
}

Integer CutWindow::FindSpot(Integer areaRight, Integer width, const std::vector<std::pair<Integer, Integer>>& others) {
  Integer x = areaRight - width - 14;
  // Each side by side with 11 pixels between them: a window that would
  // reach over another, across it wholly too, is in conflict.
  auto conflict = [&](Integer at) {
    for (const auto& [left, w] : others)
      if (at <= left + w + 10 && left <= at + width + 10) return true;
    return false;
  };
  do {
    --x;
  } while (conflict(x));
  return x;
}

void CutWindow::OnOpened() {
  DataWindow& data = *DataSet;
  const DataTableWindow* table = DataTableWindow::Of(&data);
  // Level with the data window, so that the list may grow down from there.
  MoveTo(Left(), (table ? table->Top() : 0) + 15);

  data.AddSlice(this);
  // Index variables are offered too.
  for (std::size_t j = 1; j < data.CategoricalVariable.size(); ++j)
    if (data.TreatAsCategorical[j]) GroupMenu->AddRow(data.CategoricalVariable[j]);
  if (GroupMenu->RowCount() > 0) GroupMenu->SetSelectedIndex(0);  // shows the levels and slices
  else Slice();
  Place();
  // A list filled later widens the window: it is placed again then.
  if (fill_) fill_->place = true;
}

void CutWindow::Place() {
  const DataTableWindow* table = DataTableWindow::Of(DataSet);
  std::vector<const Platform::TopWindow*> slices;
  for (std::size_t k = 1; k < DataSet->Slices.size(); ++k)
    if (auto* w = dynamic_cast<Platform::TopWindow*>(DataSet->Slices[k]); w && w != this && !w->IsClosed())
      slices.push_back(w);
  // Side by side with the data set's other slice windows and its colour
  // legend, from the screen's right edge leftwards; where that spot would
  // still cover the legend or one of the data set's plots, the nearest spot
  // that covers none of them nor another slice window.
  const Platform::PixelRect own = Frame();
  const auto width = static_cast<Integer>(own.Width), height = static_cast<Integer>(own.Height);
  const Integer top = Top();
  const LabelWindow* legend = table ? table->ColourLabels() : nullptr;
  std::vector<std::pair<Integer, Integer>> sideBySide;
  for (const Platform::TopWindow* w : slices) sideBySide.emplace_back(w->Left(), w->Width());
  if (legend) sideBySide.emplace_back(legend->Left(), legend->Width());
  std::vector<Platform::PixelRect> covered;
  if (legend && !legend->IsClosed() && legend->IsVisible()) covered.push_back(legend->Frame());
  if (table) {
    const std::vector<Platform::PixelRect> plots = table->DataSetWindowFrames(this);
    covered.insert(covered.end(), plots.begin(), plots.end());
  }
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const auto areaRight = static_cast<Integer>(area.Left + area.Width);
  const Integer x = FindSpot(areaRight, Width(), sideBySide);
  const Platform::PixelRect at{static_cast<double>(x), static_cast<double>(top), own.Width, own.Height};
  const bool covers = std::any_of(covered.begin(), covered.end(), [&](const Platform::PixelRect& r) {
    return at.Left < r.Left + r.Width && r.Left < at.Left + at.Width && at.Top < r.Top + r.Height &&
           r.Top < at.Top + at.Height;
  });
  if (covers) {
    for (const Platform::TopWindow* w : slices) covered.push_back(w->Frame());
    if (const auto spot = DataTableWindow::ClearSpot(covered, width, height, areaRight - width - 15, top))
      return MoveTo(spot->first, spot->second);
  }
  MoveTo(x, top);
}

void CutWindow::FitToLevels(std::optional<double> widestCell) {
  // Every level shows whole, as far as the screen allows: the list grows
  // from its design size to its rows and to its widest level.
  const Integer rows = ValuesBox->RowCount();
  const double widest = widestCell ? *widestCell : Platform::WidestCellWidthNeeded(*ValuesBox, 0);
  const Platform::PixelRect area = Platform::MainScreen().Available, frame = Frame();
  const Integer across = static_cast<Integer>(frame.Width) - Width(), down = static_cast<Integer>(frame.Height) - Height();
  const Integer room = static_cast<Integer>(area.Top + area.Height) - Top() - down - (kHeight - kListHeight);
  const auto need = static_cast<Integer>(std::ceil(Platform::ListHeightFor(rows, false)));
  const Integer listHeight = std::max(kListHeight, std::min(need, room));
  const auto listWidth =
      std::max(kListWidth, static_cast<Integer>(std::ceil(Platform::ListWidthFor(widest, need > listHeight))));
  const Integer width = std::min(kWidth - kListWidth + listWidth, static_cast<Integer>(area.Width) - across);
  SetSize(std::max(kWidth, width), kHeight - kListHeight + listHeight);
}

void CutWindow::OnLeaving() {
  fill_.reset();
  create_.Stop();
  const Integer id = SliceID();
  if (id > 0 && Platform::Index(id) < DataSet->Slices.size() && DataSet->Slices[Platform::Index(id)] == this)
    DataSet->RemoveSlice(id);
}

void CutWindow::GroupMenu_Change() {
  ShowValues();
  // A new list has nothing ticked: no need to read a million ticks.
  settings_ = {GroupMenu->Text(), {}};
  Reslice();
}

void CutWindow::Tick(Integer row) {
  // Only that row's tick changed: the condition follows it alone, not by a
  // read of every row of a list of a million levels.
  if (row < 0 || row >= ValuesBox->RowCount()) return Slice();
  const String level = Platform::ToLower(ValuesBox->CellText(row, 0));
  if (numberOf_.Find(level) != row + 1) return Slice();
  if (ValuesBox->CellChecked(row, 0)) settings_.Kept.insert(level);
  else settings_.Kept.erase(level);
  Reslice();
}

SliceSettings CutWindow::Settings() const {
  Platform::NotInPaint("CutWindow::Settings");
  SliceSettings s;
  s.Variable = GroupMenu->Text();
  for (Integer number = 1; number <= numberOf_.Count(); ++number)
    if (ValuesBox->CellChecked(number - 1, 0)) s.Kept.insert(numberOf_.Text(number));
  return s;
}

void CutWindow::Slice() {
  settings_ = Settings();
  Reslice();
}

void CutWindow::Reslice() {
  // The rows the new data set was to keep are no longer those kept.
  create_.Stop();
  if (DataSet) DataSet->UpdateSliced();
  UpdateWindow();
}

void CutWindow::UpdateWindow() {
  // At work while the list fills, and while the data set works the change
  // out; its end tells every child.
  ShowWorking(fill_ != nullptr || (DataSet && DataSet->SlicePending()) || create_.Running());
}

void CutWindow::ShowValues() {
  fill_.reset();
  ValuesBox->RemoveAllRows();
  numberOf_.Clear();
  if (!DataSet || GroupMenu->SelectedIndex() < 0) return UpdateWindow();
  auto fill = std::make_shared<LevelFill>(GroupMenu->Text());
  if (DataSet->Observations < LevelsInPartsFrom) {
    fill->levels.Step(*DataSet, DataSet->Observations);
    ShowLevels(*fill);
    return UpdateWindow();
  }
  // The window shows at once, at work, and the list fills when all is known:
  // no tick can be given a level before.
  fill_ = std::move(fill);
  UpdateWindow();
  FillLater();
}

void CutWindow::FillLater() {
  std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
  Platform::AppShell::PostTask([this, weak, fill = fill_] {
    const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
    if (alive && !IsClosed() && fill_ == fill) FillStep();
  });
}

void CutWindow::FillStep() {
  LevelFill& fill = *fill_;
  if (!DataSet) {
    fill_.reset();
    return UpdateWindow();
  }
  if (!fill.read) {
    fill.read = fill.levels.Step(*DataSet, LevelStepRows);
    return FillLater();
  }
  // The widest cell, from the levels' texts a part at each turn; a few
  // levels are measured in the list itself.
  const std::vector<String>& levels = fill.levels.Groups();
  if (levels.size() > static_cast<std::size_t>(LevelStepTexts) && fill.measured < levels.size()) {
    const std::size_t part = std::min(levels.size() - fill.measured, static_cast<std::size_t>(LevelStepTexts));
    const std::size_t from = fill.measured;
    fill.widest = std::max(fill.widest, Platform::WidestPlainCellWidthNeeded(*ValuesBox, 0, part, [&](std::size_t i) {
      return std::string_view(levels[from + i]);
    }));
    fill.measured += part;
    return FillLater();
  }
  const std::shared_ptr<LevelFill> done = std::move(fill_);
  ShowLevels(*done);
  UpdateWindow();
}

void CutWindow::ShowLevels(LevelFill& fill) {
  std::vector<String>& levels = fill.levels.Groups();
  numberOf_ = std::move(fill.levels.NumberOf());
  const bool measured = fill.measured > 1;
  ValuesBox->AddTextRows(std::span<String>(levels).subspan(1));
  FitToLevels(measured ? std::optional<double>(fill.widest) : std::nullopt);
  if (fill.place) Place();
}

String CutWindow::SliceVariableName() const { return settings_.Variable; }

bool CutWindow::IncludeCase(const String& value) const {
  return !value.empty() && !settings_.Kept.empty() && settings_.Kept.count(Platform::ToLower(value)) > 0;
}

void CutWindow::PushButton1_Action() {
  // A press (or the restart of work whose copy went stale) ends the work
  // under way, also where it starts none: no stale work is left standing.
  create_.Stop();
  UpdateWindow();
  if (!DataSet) return;
  const DataWindow& data = *DataSet;
  const Integer a = data.CategoricalID(settings_.Variable);
  if (a == 0) return;
  createTitle_ = "Slice from " + data.Title;
  const Sample::Work::Keep keep = [this, a](const DataWindow& d, Integer i) { return IncludeCase(d.Categorical(a, i)); };
  if (BesideWork::WorkedBeside(data))
    return create_.Start(std::make_shared<Sample::Work>(data, keep, data.OriginalVariables), true);
  std::vector<Integer> rows;
  // Observation j is table row j - 1.
  for (Integer j = 1; j <= data.Observations; ++j)
    if (keep(data, j)) rows.push_back(j - 1);
  OpenDataWindow(EditSheets::TableOfRows(data.DataBox(), rows), data.OriginalVariables, createTitle_);
}
