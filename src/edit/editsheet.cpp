#include "edit/editsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "data/columnwriter.h"
#include "data/datatablewindow.h"
#include "platform/alerts.h"
#include "platform/numtext.h"
#include "platform/textroom.h"

namespace EditSheets {

void CloseSliceWindows(DataWindow& data) {
  // A slice window leaves the data set's Slices as it closes.
  for (std::size_t k = 1; k < data.Slices.size(); ++k)
    if (auto* window = dynamic_cast<Platform::TopWindow*>(data.Slices[k]); window && !window->IsClosed())
      window->Close();
  data.SlicesOff();
}

void FitTheOneColumn(Platform::GridList& list) {
  double widest = 0;
  for (Integer r = 0; r < list.RowCount(); ++r) widest = std::max(widest, Platform::CellWidthNeeded(list, r, 0));
  list.SetHorizontalScrollBar(false);
  list.SetColumnWidths("1*");
  if (widest > list.ColumnWidthPixels(0)) {
    list.SetHorizontalScrollBar(true);
    list.SetColumnWidths(Platform::NumberText(std::ceil(widest)));
  }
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

namespace {

// The cells of one column of the new table, in its row order: their texts
// one after another and the length of each.
struct GatheredColumn {
  std::vector<char> Text;
  std::vector<std::uint32_t> Length;
};

// Reads one column of the source, in its own row order, into a text per row,
// then takes the texts of the rows wanted. A column kept as numbers for its
// few texts is read as its numbers. Rows outside the source give "".
//
// The rows come in any order (a sample's is random), and a row's entry and
// its text are each a wait on memory far from the last; fetching them some
// rows ahead, the entry first, lets the waits overlap.
GatheredColumn GatherColumn(const CellTable& source, Integer column, const std::vector<Integer>& rows,
                            std::vector<std::string_view>& views, std::vector<std::uint32_t>& codes) {
  const Integer sourceRows = source.RowCount();
  const Integer codeCount = source.ColumnCodeCount(column);
  std::vector<std::string_view> codeTexts;
  if (codeCount >= 0) {
    codeTexts.resize(static_cast<std::size_t>(codeCount) + 1);
    for (Integer code = 1; code <= codeCount; ++code)
      codeTexts[static_cast<std::size_t>(code)] = source.CodeText(column, static_cast<std::uint32_t>(code));
    codes.resize(static_cast<std::size_t>(sourceRows));
    for (Integer r = 0; r < sourceRows; ++r) codes[static_cast<std::size_t>(r)] = source.CellCode(r, column);
  } else {
    views.resize(static_cast<std::size_t>(sourceRows));
    source.VisitColumn(column, [&views](Integer r, std::string_view text) { views[static_cast<std::size_t>(r)] = text; });
  }
  const bool coded = codeCount >= 0;
  // A row outside the source reads as row 0 for the fetches ahead.
  auto entry = [&](std::size_t k) -> std::size_t {
    const Integer r = k < rows.size() ? rows[k] : 0;
    return r >= 0 && r < sourceRows ? static_cast<std::size_t>(r) : 0;
  };
  constexpr std::size_t kAhead = 8;
  GatheredColumn out;
  out.Length.resize(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Integer r = rows[k];
    std::string_view text;
    if (r >= 0 && r < sourceRows) {
      const auto i = static_cast<std::size_t>(r);
      if (coded) {
        __builtin_prefetch(&codes[entry(k + kAhead)]);
        text = codeTexts[codes[i]];
      } else {
        __builtin_prefetch(&views[entry(k + 2 * kAhead)]);
        __builtin_prefetch(views[entry(k + kAhead)].data());
        text = views[i];
      }
    }
    out.Length[k] = static_cast<std::uint32_t>(text.size());
    out.Text.insert(out.Text.end(), text.begin(), text.end());
  }
  return out;
}

}  // namespace

CellTable TableOfRows(const CellTable& source, const std::vector<Integer>& rows) {
  const Integer columns = source.ColumnCount();
  std::vector<String> headings;
  for (Integer c = 0; c < columns; ++c) headings.push_back(source.Heading(c));
  // A cell found by its row alone can cost a search (one written since the
  // table was read is looked up by key), and a sample's rows come in random
  // order. So the cells wanted are gathered column by column, each column's
  // store walked forwards once, and the new table is then built row by row,
  // each gathered column read forwards; the new table reserves its room once.
  std::vector<GatheredColumn> gathered;
  gathered.reserve(static_cast<std::size_t>(columns));
  {
    std::vector<std::string_view> views;
    std::vector<std::uint32_t> codes;
    for (Integer c = 0; c < columns; ++c) gathered.push_back(GatherColumn(source, c, rows, views, codes));
  }
  Integer bytes = 0;
  for (const GatheredColumn& g : gathered) bytes += static_cast<Integer>(g.Text.size() + g.Length.size());
  CellTable table;
  table.BeginBuild(headings, bytes);
  std::vector<std::size_t> at(gathered.size(), 0);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    table.BeginRow();
    for (std::size_t c = 0; c < gathered.size(); ++c) {
      const std::uint32_t length = gathered[c].Length[k];
      table.AddField(std::string_view(gathered[c].Text.data() + at[c], length));
      at[c] += length;
    }
    table.EndRow();
  }
  table.EndBuild();
  table.SetColumnWidths(source.ColumnWidths());
  return table;
}

}  // namespace EditSheets
