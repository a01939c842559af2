#include "edit/slicewindow.h"

#include "data/datatablewindow.h"
#include "edit/editsheet.h"
#include "numerics/groups.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

void CutWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Floating;
  style.MinimiseButton = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle("Slice");
  SetSize(200, 143);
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
      {"ValuesBox", ControlKind::List, "", {66, 40, 108, 80}, Platform::kAllEdges, TextAlign::Default, true},
  });
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  GroupMenu = Platform::Built<Platform::ChoiceMenu>(*this, "GroupMenu");
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  ValuesBox = Platform::Built<Platform::GridList>(*this, "ValuesBox");
  ValuesBox->SetColumnCount(1);
  ValuesBox->SetHasHeading(false);
  ValuesBox->SetRowHeight(20);
  ValuesBox->SetColumnKind(0, Platform::CellKind::CheckBox);
  GroupMenu->OnChange = [this] { GroupMenu_Change(); };
  PushButton1->OnAction = [this] { PushButton1_Action(); };
  ValuesBox->OnCellAction = [this](Integer, Integer) { Slice(); };
}

Integer CutWindow::FindSpot(Integer areaRight, Integer width, const std::vector<std::pair<Integer, Integer>>& others) {
  Integer x = areaRight - width - 14;
  auto conflict = [&](Integer at) {
    for (const auto& [left, w] : others) {
      if (left <= at && at <= left + w + 10) return true;
      if (left <= at + width + 10 && at + width + 10 <= left + w + 10) return true;
    }
    return false;
  };
  do {
    --x;
  } while (conflict(x));
  return x;
}

void CutWindow::OnOpened() {
  DataWindow& data = *DataSet;
  // Clear of the other slice windows and the colour legend, side by side.
  std::vector<std::pair<Integer, Integer>> others;
  for (std::size_t k = 1; k < data.Slices.size(); ++k)
    if (auto* w = dynamic_cast<Platform::TopWindow*>(data.Slices[k]); w && !w->IsClosed())
      others.emplace_back(w->Left(), w->Width());
  DataTableWindow* table = DataTableWindow::Of(&data);
  if (table && table->ColourLabels()) others.emplace_back(table->ColourLabels()->Left(), table->ColourLabels()->Width());
  const Platform::PixelRect area = Platform::MainScreen().Available;
  const Integer top = (table ? table->Top() : 0) + 15;
  MoveTo(FindSpot(static_cast<Integer>(area.Left + area.Width), Width(), others), top);

  data.AddSlice(this);
  // Index variables are offered too.
  for (std::size_t j = 1; j < data.CategoricalVariable.size(); ++j)
    if (data.TreatAsCategorical[j]) GroupMenu->AddRow(data.CategoricalVariable[j]);
  if (GroupMenu->RowCount() > 0) GroupMenu->SetSelectedIndex(0);  // shows the levels and slices
  else Slice();
}

void CutWindow::OnLeaving() {
  const Integer id = SliceID();
  if (id > 0 && Platform::Index(id) < DataSet->Slices.size() && DataSet->Slices[Platform::Index(id)] == this)
    DataSet->RemoveSlice(id);
}

void CutWindow::GroupMenu_Change() {
  ShowValues();
  Slice();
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
  if (DataSet) DataSet->UpdateSliced();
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
}

String CutWindow::SliceVariableName() const { return settings_.Variable; }

bool CutWindow::IncludeCase(const String& value) const {
  return !value.empty() && settings_.Kept.count(Platform::ToLower(value)) > 0;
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
