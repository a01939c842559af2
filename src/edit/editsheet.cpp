#include "edit/editsheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <string_view>

#include "data/columnwriter.h"
#include "data/datatablewindow.h"
#include "data/workers.h"
#include "platform/alerts.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/textroom.h"
#include "platform/window.h"

namespace EditSheets {

void CloseSliceWindows(DataWindow& data) {
  // A slice window leaves the data set's Slices as it closes.
  for (std::size_t k = 1; k < data.Slices.size(); ++k)
    if (auto* window = dynamic_cast<Platform::TopWindow*>(data.Slices[k]); window && !window->IsClosed())
      window->Close();
  data.SlicesOff();
}

void FitTheOneColumn(Platform::TopWindow& sheet, Platform::GridList& list) {
  double widest = 0;
  for (Integer r = 0; r < list.RowCount(); ++r) widest = std::max(widest, Platform::CellWidthNeeded(list, r, 0));
  list.SetHorizontalScrollBar(false);
  list.SetColumnWidths("1*");
  if (widest <= list.ColumnWidthPixels(0)) return;
  // The sheet widens for its widest row, as far as the screen allows, room
  // kept for a scroll bar down; it never narrows, so a choice that fills
  // the list again leaves it standing where the user saw it.
  const Platform::PixelRect area = Platform::MainScreen().Available, frame = sheet.Frame();
  const auto across = static_cast<Integer>(frame.Width) - sheet.Width();
  const auto need = static_cast<Integer>(std::ceil(Platform::ListWidthFor(widest, true) - list.Width()));
  const Integer width = std::min(sheet.Width() + need, static_cast<Integer>(area.Width) - across);
  if (width > sheet.Width()) {
    sheet.SetSize(width, sheet.Height());
    const auto right = static_cast<Integer>(area.Left + area.Width);
    sheet.MoveTo(std::max(static_cast<Integer>(area.Left), std::min(sheet.Left(), right - width - across)), sheet.Top());
  }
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
  return AddColumnOf(data, name, Platform::UpperBound(cells),
                     [&](Integer i) -> std::string_view { return cells[static_cast<std::size_t>(i)]; });
}

bool AddColumnOf(DataWindow& data, const String& name, Integer count,
                 const std::function<std::string_view(Integer i)>& cellOf) {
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
  return StoreColumnOf(data, target, count, cellOf, true);
}

CellTable TableOfRows(const CellTable& source, const std::vector<Integer>& rows) {
  RowsGather gather(source, rows);
  gather.Step(source, std::numeric_limits<Integer>::max());
  return gather.Table(nullptr);
}

RowsGather::RowsGather(const CellTable& source, std::vector<Integer> rows)
    : rows_(std::move(rows)),
      widths_(source.ColumnWidths()),
      version_(source.Version()),
      sourceRows_(source.RowCount()),
      columns_(source.ColumnCount()) {
  for (Integer c = 0; c < columns_; ++c) headings_.push_back(source.Heading(c));
  gathered_.reserve(static_cast<std::size_t>(columns_));
}

bool RowsGather::Unchanged(const CellTable& source) const {
  return source.Version() == version_ && source.RowCount() == sourceRows_ && source.ColumnCount() == columns_;
}

// A cell found by its row alone can cost a search (one written since the
// table was read is looked up by key), and a sample's rows come in random
// order. So the cells wanted are gathered column by column, each column's
// store walked forwards once (Index), then taken in the order wanted (Pick);
// the new table is then built row by row, each gathered column read forwards.
bool RowsGather::Step(const CellTable& source, Integer cells) {
  const std::size_t wanted = rows_.size();
  while (column_ < columns_ && cells > 0) {
    if (!begun_) BeginColumn(source);
    if (!indexed_) {
      const Integer until = sourceRows_ - at_ <= cells ? sourceRows_ : at_ + cells;
      Index(source, at_, until);
      cells -= until - at_;
      at_ = until;
      if (at_ == sourceRows_) {
        indexed_ = true;
        at_ = 0;
      }
      continue;
    }
    const auto from = static_cast<std::size_t>(at_);
    const std::size_t until = wanted - from <= static_cast<std::size_t>(cells) ? wanted : from + static_cast<std::size_t>(cells);
    Pick(from, until);
    cells -= static_cast<Integer>(until - from);
    at_ = static_cast<Integer>(until);
    if (until == wanted) {
      ++column_;
      begun_ = indexed_ = false;
      at_ = 0;
    }
  }
  if (column_ < columns_) return false;
  // The views of the source's cells are not needed again.
  views_ = {};
  codes8_ = {};
  codes16_ = {};
  codes32_ = {};
  codeTexts_ = {};
  return true;
}

// A column kept as numbers for its few texts is read as its numbers.
void RowsGather::BeginColumn(const CellTable& source) {
  begun_ = true;
  const Integer codeCount = source.ColumnCodeCount(column_);
  codeBytes_ = codeCount < 0 ? 0 : codeCount <= 0xff ? 1 : codeCount <= 0xffff ? 2 : 4;
  codeTexts_.clear();
  if (codeBytes_ > 0) {
    codeTexts_.resize(static_cast<std::size_t>(codeCount) + 1);
    for (Integer code = 1; code <= codeCount; ++code)
      codeTexts_[static_cast<std::size_t>(code)] = source.CodeText(column_, static_cast<std::uint32_t>(code));
    const auto rows = static_cast<std::size_t>(sourceRows_);
    if (codeBytes_ == 1) codes8_.resize(rows);
    else if (codeBytes_ == 2) codes16_.resize(rows);
    else codes32_.resize(rows);
  } else if (views_.size() != static_cast<std::size_t>(sourceRows_)) {
    // Every row's view is written by the indexing before any is read: the
    // pages are first written there, a part at each step, not all at once
    // here.
    views_ = Platform::ZeroedRun<std::string_view>(static_cast<std::size_t>(sourceRows_));
  }
  Gathered& g = gathered_.emplace_back();
  g.Length.resize(rows_.size());
}

void RowsGather::Index(const CellTable& source, Integer from, Integer until) {
  if (codeBytes_ == 1) {
    source.VisitCodes(column_, from, until, [this](Integer r, std::uint32_t code) {
      codes8_[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(code);
    });
  } else if (codeBytes_ == 2) {
    source.VisitCodes(column_, from, until, [this](Integer r, std::uint32_t code) {
      codes16_[static_cast<std::size_t>(r)] = static_cast<std::uint16_t>(code);
    });
  } else if (codeBytes_ == 4) {
    source.VisitCodes(column_, from, until,
                      [this](Integer r, std::uint32_t code) { codes32_[static_cast<std::size_t>(r)] = code; });
  } else {
    source.VisitColumnRows(column_, from, until,
                           [this](Integer r, std::string_view text) { views_[static_cast<std::size_t>(r)] = text; });
  }
}

// Rows outside the source give "". The rows come in any order (a sample's
// is random), and a row's entry and its text are each a wait on memory far
// from the last; fetching them some rows ahead, the entry first, lets the
// waits overlap.
namespace {
constexpr std::size_t kAhead = 8;
}  // namespace

std::size_t RowsGather::Ahead(std::size_t k) const {
  // A row outside the source reads as row 0.
  const Integer r = k < rows_.size() ? rows_[k] : 0;
  return r >= 0 && r < sourceRows_ ? static_cast<std::size_t>(r) : 0;
}

void RowsGather::Pick(std::size_t from, std::size_t until) {
  auto coded = [this](const auto& codes) {
    return [this, &codes](std::size_t k, std::size_t r) {
      __builtin_prefetch(&codes[Ahead(k + kAhead)]);
      return codeTexts_[codes[r]];
    };
  };
  if (codeBytes_ == 1) return PickEach(from, until, coded(codes8_));
  if (codeBytes_ == 2) return PickEach(from, until, coded(codes16_));
  if (codeBytes_ == 4) return PickEach(from, until, coded(codes32_));
  PickEach(from, until, [this](std::size_t k, std::size_t r) {
    __builtin_prefetch(&views_[Ahead(k + 2 * kAhead)]);
    __builtin_prefetch(views_[Ahead(k + kAhead)].data());
    return views_[r];
  });
}

template <typename TextOf>
void RowsGather::PickEach(std::size_t from, std::size_t until, TextOf textOf) {
  Gathered& out = gathered_.back();
  for (std::size_t k = from; k < until; ++k) {
    const Integer r = rows_[k];
    const std::string_view text = r >= 0 && r < sourceRows_ ? textOf(k, static_cast<std::size_t>(r)) : std::string_view();
    out.Length[k] = static_cast<std::uint32_t>(text.size());
    out.Text.insert(out.Text.end(), text.begin(), text.end());
  }
}

// A large table is built in parts, a part of its rows on each core, and the
// parts then joined, as a file read in parts is: building is most of the
// work of a sample of ten million rows.
CellTable RowsGather::Table(const std::atomic<bool>* cancelled) const {
  constexpr Integer kRowsPerPart = 1 << 16;
  const std::size_t parts = static_cast<std::size_t>(Workers::PartsFor(static_cast<Integer>(rows_.size()), kRowsPerPart));
  std::vector<std::size_t> first(parts + 1);
  for (std::size_t k = 0; k < parts; ++k) first[k] = rows_.size() / parts * k;
  first[parts] = rows_.size();
  // Where each part's cells begin in each gathered column's text.
  std::vector<std::vector<std::size_t>> offset(parts + 1, std::vector<std::size_t>(gathered_.size(), 0));
  Workers::Run(static_cast<Integer>(parts), [&](Integer task) {
    const auto k = static_cast<std::size_t>(task);
    for (std::size_t c = 0; c < gathered_.size(); ++c) {
      const std::vector<std::uint32_t>& length = gathered_[c].Length;
      offset[k + 1][c] = std::accumulate(length.begin() + static_cast<std::ptrdiff_t>(first[k]),
                                         length.begin() + static_cast<std::ptrdiff_t>(first[k + 1]), std::size_t{0});
    }
  });
  for (std::size_t k = 1; k <= parts; ++k)
    for (std::size_t c = 0; c < gathered_.size(); ++c) offset[k][c] += offset[k - 1][c];
  std::vector<CellTable> built(parts);
  Workers::Run(static_cast<Integer>(parts), [&](Integer task) {
    const auto k = static_cast<std::size_t>(task);
    BuildPart(built[k], first[k], first[k + 1], offset[k], offset[k + 1], cancelled);
  });
  if (cancelled && cancelled->load()) return CellTable();
  CellTable table;
  if (parts == 1)
    table = std::move(built[0]);
  else
    table.JoinBuilt(built);
  table.SetColumnWidths(widths_);
  return table;
}

void RowsGather::BuildPart(CellTable& part, std::size_t from, std::size_t until, std::vector<std::size_t> at,
                           const std::vector<std::size_t>& end, const std::atomic<bool>* cancelled) const {
  Integer bytes = 0;
  for (std::size_t c = 0; c < gathered_.size(); ++c) bytes += static_cast<Integer>(end[c] - at[c] + until - from);
  // The part reserves its room once.
  part.BeginBuild(headings_, bytes);
  constexpr std::size_t kLook = 1 << 16;  // rows between looks at cancelled
  for (std::size_t k = from; k < until; ++k) {
    if (cancelled && (k - from) % kLook == 0 && cancelled->load()) return;
    part.BeginRow();
    for (std::size_t c = 0; c < gathered_.size(); ++c) {
      const std::uint32_t length = gathered_[c].Length[k];
      part.AddField(std::string_view(gathered_[c].Text.data() + at[c], length));
      at[c] += length;
    }
    part.EndRow();
  }
  part.EndBuild();
}

}  // namespace EditSheets
