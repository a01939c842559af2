#include "edit/slicewindow.h"

#include <algorithm>
#include <cmath>

#include "data/datatablewindow.h"
#include "edit/editsheet.h"
#include "numerics/groups.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"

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
  std::vector<const Platform::TopWindow*> slices;
  for (std::size_t k = 1; k < data.Slices.size(); ++k)
    if (auto* w = dynamic_cast<Platform::TopWindow*>(data.Slices[k]); w && !w->IsClosed()) slices.push_back(w);
  DataTableWindow* table = DataTableWindow::Of(&data);
  // Level with the data window, so that the list may grow down from there.
  MoveTo(Left(), (table ? table->Top() : 0) + 15);

  data.AddSlice(this);
  // Index variables are offered too.
  for (std::size_t j = 1; j < data.CategoricalVariable.size(); ++j)
    if (data.TreatAsCategorical[j]) GroupMenu->AddRow(data.CategoricalVariable[j]);
  if (GroupMenu->RowCount() > 0) GroupMenu->SetSelectedIndex(0);  // shows the levels and slices
  else Slice();
  Place(slices, table);
}

void CutWindow::Place(const std::vector<const Platform::TopWindow*>& slices, const DataTableWindow* table) {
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
    const std::vector<Platform::PixelRect> plots = table->DataSetWindowFrames();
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

void CutWindow::FitToLevels() {
  // Every level shows whole, as far as the screen allows: the list grows
  // from its design size to its rows and to its widest level.
  const Integer rows = ValuesBox->RowCount();
  const double widest = Platform::WidestCellWidthNeeded(*ValuesBox, 0);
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
  const auto at = rowOf_.find(level);
  if (at == rowOf_.end() || at->second != row) return Slice();
  if (ValuesBox->CellChecked(row, 0)) settings_.Kept.insert(level);
  else settings_.Kept.erase(level);
  Reslice();
}

SliceSettings CutWindow::Settings() const {
  Platform::NotInPaint("CutWindow::Settings");
  SliceSettings s;
  s.Variable = GroupMenu->Text();
  for (const auto& [level, row] : rowOf_)
    if (ValuesBox->CellChecked(row, 0)) s.Kept.insert(level);
  return s;
}

void CutWindow::Slice() {
  settings_ = Settings();
  Reslice();
}

void CutWindow::Reslice() {
  if (DataSet) DataSet->UpdateSliced();
  UpdateWindow();
}

void CutWindow::UpdateWindow() {
  // At work while the data set works the change out; its end tells every child.
  ShowWorking(DataSet && DataSet->SlicePending());
}

void CutWindow::ShowValues() {
  ValuesBox->RemoveAllRows();
  rowOf_.clear();
  if (!DataSet || GroupMenu->SelectedIndex() < 0) return;
  std::vector<String> levels;
  Numerics::GetGroups(*DataSet, GroupMenu->Text(), levels);
  rowOf_.reserve(levels.size());
  for (std::size_t k = 1; k < levels.size(); ++k) {
    ValuesBox->AddTextRow(levels[k]);
    rowOf_.emplace(Platform::ToLower(levels[k]), ValuesBox->LastAddedRow());
  }
  FitToLevels();
}

String CutWindow::SliceVariableName() const { return settings_.Variable; }

bool CutWindow::IncludeCase(const String& value) const {
  return !value.empty() && !settings_.Kept.empty() && settings_.Kept.count(Platform::ToLower(value)) > 0;
}

void CutWindow::PushButton1_Action() {
  if (!DataSet) return;
  const DataWindow& data = *DataSet;
  const Integer a = data.CategoricalID(settings_.Variable);
  if (a == 0) return;
  std::vector<Integer> rows;
  // Observation j is table row j - 1.
  for (Integer j = 1; j <= data.Observations; ++j)
    if (IncludeCase(data.Categorical(a, j))) rows.push_back(j - 1);
  OpenDataWindow(EditSheets::TableOfRows(data.DataBox(), rows), data.OriginalVariables, "Slice from " + data.Title);
}
