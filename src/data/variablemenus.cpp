/*
 * Fills menus by appending rows and then selecting a default row, which a refill replaces with the
 * row shown before when it is still there.
 */
#include "data/variablemenus.h"

#include <utility>
#include <vector>

#include "platform/text.h"

namespace {

template <typename Rows>
void AppendAndSelect(Platform::ChoiceMenu& menu, Rows rows, Integer variables) {
  menu.AddRows(std::move(rows));
  const bool skipObservation =
      menu.RowCount() > 1 && Platform::SameText(menu.RowText(0), "Observation") && variables >= 2;
  menu.SetSelectedIndex(skipObservation ? 1 : 0);
}

// One entry is left out of the count, so a size of 3 gives 2; an empty list gives 0, not -1.
Integer VariableCount(const DataWindow& data) {
  return data.Variable.empty() ? 0 : static_cast<Integer>(data.Variable.size()) - 1;
}

}  // namespace

namespace VariableMenus {

void AddVariableMenu(const DataWindow& data, Platform::ChoiceMenu& menu) {
  AppendAndSelect(menu, data.VariableNames(), VariableCount(data));
}

void AddContinuousMenu(const DataWindow& data, Platform::ChoiceMenu& menu) {
  AppendAndSelect(menu, data.ContinuousMenuItems(), VariableCount(data));
}

void UpdateContinuousMenu(const DataWindow& data, Platform::ChoiceMenu& menu) {
  // Both reads must come before the rows are removed.
  const String shown = menu.Text();
  const bool none = menu.RowCount() > 0 && Platform::SameText(menu.RowText(0), "None");
  menu.RemoveAllRows();
  if (none) menu.AddRow("None");
  AddContinuousMenu(data, menu);
  // The first exact match wins; without one, the default set by AddContinuousMenu stays.
  for (Integer k = 0; k < menu.RowCount(); ++k)
    if (menu.RowText(k) == shown) {
      menu.SetSelectedIndex(k);
      break;
    }
}

}  // namespace VariableMenus
