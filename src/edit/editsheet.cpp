#include "edit/editsheet.h"

#include <algorithm>

#include "data/columnwriter.h"
#include "data/datatablewindow.h"
#include "platform/alerts.h"

namespace EditSheets {

void CloseSliceWindows(DataWindow& data) {
  // A slice window leaves the data set's Slices as it closes.
  for (std::size_t k = 1; k < data.Slices.size(); ++k)
    if (auto* window = dynamic_cast<Platform::TopWindow*>(data.Slices[k]); window && !window->IsClosed())
      window->Close();
  data.SlicesOff();
}

void SetSheetStyle(DataSetWindow& window, const String& title, Integer width, Integer height, bool resizable) {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Sheet;
  style.Resizable = resizable;
  style.MaximiseButton = resizable;
  window.SetStyle(style);
  if (window.DataSet) window.SetSheetParent(DataTableWindow::Of(window.DataSet));
  window.SetTitle(title);
  window.SetSize(width, height);
  window.SetMinimumSize(64, 64);
}

bool AddColumn(DataWindow& data, const String& name, const std::vector<String>& cells) {
  String target = name;
  const Integer existing = data.VariableID(name);
  if (existing > 0 && existing <= data.OriginalVariables) {
    const String proposed = ProposeColumnName(data, name);
    const Integer answer =
        Platform::AskChoice(ReplaceQuestion(data.Variable[static_cast<std::size_t>(existing)]),
                            {"Replace", "Use \"" + proposed + "\"", "Cancel"});
    if (answer == 1) {
      target = proposed;
    } else if (answer != 0) {
      return false;
    }
  }
  return StoreColumn(data, target, cells, true);
}

CellTable TableOfRows(const CellTable& source, const std::vector<Integer>& rows) {
  const Integer columns = source.ColumnCount();
  std::vector<String> headings;
  for (Integer c = 0; c < columns; ++c) headings.push_back(source.Heading(c));
  // The text to come, from the rows at the start, so that the new table
  // reserves its room once.
  const std::size_t prefix = std::min<std::size_t>(rows.size(), 4096);
  Integer prefixBytes = 0;
  for (std::size_t k = 0; k < prefix; ++k)
    for (Integer c = 0; c < columns; ++c) prefixBytes += static_cast<Integer>(source.CellView(rows[k], c).size()) + 1;
  const Integer expected =
      prefix == 0 ? 0 : static_cast<Integer>(static_cast<double>(prefixBytes) * static_cast<double>(rows.size()) / static_cast<double>(prefix));
  CellTable table;
  table.BeginBuild(headings, expected);
  for (const Integer r : rows) {
    table.BeginRow();
    for (Integer c = 0; c < columns; ++c) table.AddField(source.CellView(r, c));
    table.EndRow();
  }
  table.EndBuild();
  table.SetColumnWidths(source.ColumnWidths());
  return table;
}

}  // namespace EditSheets
