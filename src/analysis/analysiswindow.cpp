/*
 * Gives analysis windows their shared behaviour: closing and copying, filling pop-up menus from
 * the data window, and turning a result list into text. Both Add functions hand the data window's
 * items to one helper that appends and then selects, and a refill empties the menu first and takes
 * the same path. Copying runs the other way, from the grid's cells through a table of texts to the
 * clipboard.
 */
#include "analysis/analysiswindow.h"

#include <cstddef>
#include <utility>

#include "plot/graphs.h"
#include "platform/clipboard.h"
#include "platform/input.h"
#include "platform/text.h"

namespace {

void AppendAndSelect(Platform::ChoiceMenu& menu, const std::vector<String>& rows, Integer variables) {
  for (const String& row : rows) menu.AddRow(row);
  // Row 0 is the first row of the whole menu, not of the rows just added. With "None" in front,
  // "Observation" sits in row 1 and "None" is selected.
  const bool skipObservation =
      menu.RowCount() > 1 && Platform::SameText(menu.RowText(0), "Observation") && variables >= 2;
  menu.SetSelectedIndex(skipObservation ? 1 : 0);
}

// Variable is 1-based with element 0 unused, so a size of 4 means three variables.
Integer VariableCount(const DataWindow& data) {
  return data.Variable.empty() ? 0 : static_cast<Integer>(data.Variable.size()) - 1;
}

}  // namespace

AnalysisWindow::AnalysisWindow(DataWindow* data) { DataSet = data; }

void AnalysisWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return true;
  });
  BindMenuHandler("EditCopy", [this] {
    EditCopy();
    return true;
  });
}

void AnalysisWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  menus.Enable("FileClose");
  menus.Enable("EditCopy");
}

void AnalysisWindow::OnClosing() { LeaveDataSet(); }

namespace AnalysisMenus {

void AddVariableMenu(const DataWindow& data, Platform::ChoiceMenu& menu) {
  AppendAndSelect(menu, data.VariableMenuItems(), VariableCount(data));
}

void AddContinuousMenu(const DataWindow& data, Platform::ChoiceMenu& menu) {
  AppendAndSelect(menu, data.ContinuousMenuItems(), VariableCount(data));
}

void UpdateContinuousMenu(const DataWindow& data, Platform::ChoiceMenu& menu) {
  // The text is read before the rows are removed, since it is what finds the choice again. If no
  // row equals it, the selection made by the refill stands.
  const String shown = menu.Text();
  const bool none = menu.RowCount() > 0 && Platform::SameText(menu.RowText(0), "None");
  menu.RemoveAllRows();
  if (none) menu.AddRow("None");
  AddContinuousMenu(data, menu);
  for (Integer k = 0; k < menu.RowCount(); ++k)
    if (menu.RowText(k) == shown) {
      menu.SetSelectedIndex(k);
      break;
    }
}

}  // namespace AnalysisMenus

namespace AnalysisTables {

String ListBoxString(const Platform::GridList& list, bool latex) {
  Graphs::TableTexts table;
  table.HasHeading = list.HasHeading();
  table.Columns = list.ColumnCount();
  if (table.HasHeading)
    for (Integer c = 0; c < table.Columns; ++c) table.Headings.push_back(list.Heading(c));
  table.Rows.reserve(static_cast<std::size_t>(list.RowCount()));
  for (Integer r = 0; r < list.RowCount(); ++r) {
    std::vector<String> row;
    row.reserve(static_cast<std::size_t>(table.Columns));
    for (Integer c = 0; c < table.Columns; ++c) row.push_back(list.CellText(r, c));
    table.Rows.push_back(std::move(row));
  }
  return Graphs::ListBoxString(table, latex);
}

void CopyListBox(const Platform::GridList& list) {
  Platform::ClipboardSession().PutText(ListBoxString(list, Platform::CurrentModifiers().Shift));
}

}  // namespace AnalysisTables
