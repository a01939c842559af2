/*
 * Lets the user switch variables between grouping and numeric use by ticking a list. OnOpened
 * fills the list from the data set's flags, Settings copies the rows out, and ApplyButton_Action
 * writes the ticks back by name. The sheet leaves the type flags alone until Apply, so Cancel only
 * has to close it.
 */
#include "edit/typewindow.h"

#include "edit/editsheet.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"

void TypeWindow::BuildForm() { EditSheets::SetSheetStyle(*this, "Change Type", 240, 200, true); }

void TypeWindow::MakeControls() {
  using Platform::ControlKind;
  Platform::AddControls(*this, {
      {"StaticText1", ControlKind::Label, "Categorical variables:", {20, 14, 200, 20}},
      {"VariablesBox", ControlKind::List, "", {20, 46, 200, 102}, Platform::kAllEdges},
      {"ApplyButton", ControlKind::Button, "Apply", {150, 160, 70, 20}, Platform::kBottomRight},
      {"PushButton1", ControlKind::Button, "Cancel", {20, 160, 70, 20}, Platform::kBottomLeft},
  });
  StaticText1 = Platform::Built<Platform::TextLabel>(*this, "StaticText1");
  VariablesBox = Platform::Built<Platform::GridList>(*this, "VariablesBox");
  ApplyButton = Platform::Built<Platform::CommandButton>(*this, "ApplyButton");
  PushButton1 = Platform::Built<Platform::CommandButton>(*this, "PushButton1");
  VariablesBox->SetColumnCount(1);
  VariablesBox->SetHasHeading(false);
  VariablesBox->SetRowHeight(20);
  ApplyButton->SetRole(Platform::CommandButton::Role::Default);
  PushButton1->SetRole(Platform::CommandButton::Role::Cancel);
  ApplyButton->OnAction = [this] { ApplyButton_Action(); };
  PushButton1->OnAction = [this] { Close(); };
}

void TypeWindow::OnOpened() {
  DataSet->ColoursOff();
  VariablesBox->SetColumnKind(0, Platform::CellKind::CheckBox);
  // These arrays count from 1 and share one index, so i picks out the name, whether it may be
  // listed and its present tick.
  for (std::size_t i = 1; i < DataSet->CategoricalVariable.size(); ++i) {
    if (!DataSet->PossiblyContinuous[i]) continue;
    VariablesBox->AddTextRow(DataSet->CategoricalVariable[i]);
    VariablesBox->SetCellChecked(VariablesBox->LastAddedRow(), 0, DataSet->TreatAsCategorical[i]);
  }
  // Each name shows whole with its check box.
  EditSheets::FitTheOneColumn(*this, *VariablesBox);
}

TypeSettings TypeWindow::Settings() const {
  Platform::NotInPaint("TypeWindow::Settings");
  TypeSettings s;
  for (Integer r = 0; r < VariablesBox->RowCount(); ++r)
    s.Rows.push_back({VariablesBox->CellText(r, 0), VariablesBox->CellChecked(r, 0)});
  return s;
}

void TypeWindow::ApplyButton_Action() {
  if (!DataSet) return Close();  // the data window has gone
  DataWindow& data = *DataSet;
  // Names are looked up now: the variables may have changed since the
  // sheet opened, and a name that left is passed over.
  for (const TypeSettings::Row& row : Settings().Rows) {
    const String& name = row.Name;
    // A listed variable has two numbers, one among the numeric and one among the categorical
    // variables, and they may differ.
    const Integer c = data.ContinuousID(name);
    const Integer k = data.CategoricalID(name);
    if (c == 0 || k == 0 || !data.PossiblyContinuous[static_cast<std::size_t>(k)]) continue;
    const bool ticked = row.Categorical;
    // The two flags are kept opposite, each indexed by its own number: with k = 2 and c = 5, a
    // tick sets TreatAsCategorical[2] to true and TreatAsContinuous[5] to false.
    data.TreatAsCategorical[static_cast<std::size_t>(k)] = ticked;
    data.TreatAsContinuous[static_cast<std::size_t>(c)] = !ticked;
  }
  // Run once after the loop, so that both calls come when all the new flags are set.
  data.FlagChildren();
  data.UpdateVariableTally();
  Close();
}
