/*
 * Lets the user drag the levels of a categorical variable into a new order and renumbers the data
 * set's codes to match. Choosing a variable in the menu runs ShowValues, which refills the list;
 * the Change button reads menu and list back through Settings and passes them to ApplyOrder. That
 * matches levels by text, rewrites codes and level names together, and then notifies the data
 * set's windows.
 */
#include "edit/orderwindow.h"

#include <algorithm>
#include <unordered_map>

#include "edit/editsheet.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

using Platform::Index;

void OrderWindow::BuildForm() { EditSheets::SetSheetStyle(*this, "Change Order", 260, 300, true); }

void OrderWindow::MakeControls() {
  using Platform::ControlKind;
  using Platform::TextAlign;
  Platform::AddControls(*this, {
      {"ValuesBox", ControlKind::List, "", {20, 51, 220, 186}, Platform::kAllEdges},
      {"StaticText2", ControlKind::Label, "Variable:", {20, 14, 95, 20}, Platform::kTopLeft, TextAlign::Right},
      {"VariableMenu", ControlKind::Menu, "", {127, 14, 108, 20}},
      {"ChangeButton", ControlKind::Button, "Change", {135, 260, 100, 20}, Platform::kBottomRight},
      {"CancelButton", ControlKind::Button, "Cancel", {20, 260, 100, 20}, Platform::kBottomLeft},
  });
  ValuesBox = Platform::Built<Platform::GridList>(*this, "ValuesBox");
  StaticText2 = Platform::Built<Platform::TextLabel>(*this, "StaticText2");
  VariableMenu = Platform::Built<Platform::ChoiceMenu>(*this, "VariableMenu");
  ChangeButton = Platform::Built<Platform::CommandButton>(*this, "ChangeButton");
  CancelButton = Platform::Built<Platform::CommandButton>(*this, "CancelButton");
  ValuesBox->SetColumnCount(1);
  ValuesBox->SetHasHeading(false);
  ValuesBox->SetSelectionMode(Platform::GridSelection::Single);
  ValuesBox->SetRowDragging(Platform::RowDragging::Reorder);
  ChangeButton->SetRole(Platform::CommandButton::Role::Default);
  CancelButton->SetRole(Platform::CommandButton::Role::Cancel);
  VariableMenu->OnChange = [this] { ShowValues(); };
  ChangeButton->OnAction = [this] { ChangeButton_Action(); };
  CancelButton->OnAction = [this] { Close(); };
}

void OrderWindow::OnOpened() {
  // Index variables are offered too: their levels can be ordered like any.
  for (std::size_t i = 1; i < DataSet->CategoricalVariable.size(); ++i)
    if (DataSet->TreatAsCategorical[i]) VariableMenu->AddRow(DataSet->CategoricalVariable[i]);
  VariableMenu->SetSelectedIndex(0);
}

void OrderWindow::ShowValues() {
  if (!DataSet) return Close();  // the data window has gone
  ValuesBox->RemoveAllRows();
  if (VariableMenu->SelectedIndex() < 0) return;
  const Integer v = DataSet->CategoricalID(VariableMenu->Text());
  // With no categorical variable found for the name, the list stays empty.
  if (v == 0) return;
  const StringVector& levels = DataSet->Group[Index(v)];
  for (Integer j = 1; j <= DataSet->LevelCount(v) && j <= levels.Number(); ++j)
    ValuesBox->AddTextRow(levels.Name[Index(j)]);
  // A long level shows whole: the sheet widens to it, or the list scrolls
  // sideways to it.
  EditSheets::FitTheOneColumn(*this, *ValuesBox);
}

void OrderWindow::ApplyOrder(DataWindow& data, Integer v, const std::vector<String>& texts) {
  if (v < 1 || Index(v) >= data.Group.size()) return;
  StringVector& group = data.Group[Index(v)];
  const Integer count = std::min(data.LevelCount(v), group.Number());
  std::unordered_map<String, Integer> oldLevel;
  oldLevel.reserve(Index(count));
  // Of levels that differ only in letter case, emplace keeps the first; the others are placed by
  // the later loop over levels still without a new code.
  for (Integer j = 1; j <= count; ++j) oldLevel.emplace(Platform::ToLower(group.Name[Index(j)]), j);
  // newCode[old level] = its new place.
  std::vector<LevelCode> newCode(Index(count) + 1, 0);
  // Entry 0 is a placeholder, so that names.size() - 1 is the code of the name just added.
  std::vector<String> names(1);
  for (const String& text : texts) {
    const auto found = oldLevel.find(Platform::ToLower(text));
    // A nonzero new code marks a level as placed, so a text listed twice counts once.
    if (found == oldLevel.end() || newCode[Index(found->second)] != 0) continue;
    names.push_back(group.Name[Index(found->second)]);
    newCode[Index(found->second)] = static_cast<LevelCode>(names.size() - 1);
  }
  // After this loop each old level has a new code, so no observation loses its level. With levels
  // a, b, c and texts c, a, the loop above gives c 1 and a 2, and b gets 3 here.
  for (Integer j = 1; j <= count; ++j)
    if (newCode[Index(j)] == 0) {
      names.push_back(group.Name[Index(j)]);
      newCode[Index(j)] = static_cast<LevelCode>(names.size() - 1);
    }
  for (Integer i = 1; i <= data.Observations; ++i) {
    const Integer code = data.CodeOf(v, i);
    // Code 0, an empty cell, and codes above count are left as they are.
    if (code > 0 && code <= count) data.Code.Set(v, i, newCode[Index(code)]);
  }
  // Replaced only now, as the loops above read the old names; the windows are told last, when
  // codes and names agree again.
  group.Name = std::move(names);
  data.UpdateChildren();
}

OrderSettings OrderWindow::Settings() const {
  Platform::NotInPaint("OrderWindow::Settings");
  OrderSettings s;
  s.Variable = VariableMenu->Text();
  for (Integer r = 0; r < ValuesBox->RowCount(); ++r) s.Levels.push_back(ValuesBox->CellText(r, 0));
  return s;
}

void OrderWindow::ChangeButton_Action() {
  if (!DataSet) return Close();  // the data window has gone
  const OrderSettings settings = Settings();
  // An id below 1 makes ApplyOrder return with nothing changed, and the sheet closes all the same.
  ApplyOrder(*DataSet, DataSet->CategoricalID(settings.Variable), settings.Levels);
  Close();
}
