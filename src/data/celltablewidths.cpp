// The table's column widths: the columns fitted to their cells, and the
// headings (and the cells of a wide table's later columns) measured only as
// their columns come to be shown.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "data/cellfitting.h"
#include "data/celltable.h"
#include "data/workers.h"
#include "platform/textroom.h"

namespace {

// Columns are fitted this many at a time: a wide table's longest cells are
// held for one block of its columns, not for every column at once.
constexpr Integer kFittedBlock = 8192;

}  // namespace

void CellTable::FitCells(Integer first, Integer until, bool withHeadings,
                         const std::function<void(Integer column, Integer width)>& take) const {
  using CellFitting::Longest;
  // The longest cells are found on every core, a part of a column a task,
  // and the parts joined in order, so that the cells measured are those a
  // single pass would take.
  const Integer rows = RowCount();
  const Integer parts = std::max<Integer>(1, Workers::PartsFor(rows, 1 << 18));
  CellFitting::MeasuredCells measured;
  std::optional<Platform::HeadingWidths> headings;
  if (withHeadings) headings.emplace();
  std::vector<Longest> found;
  for (Integer start = std::max<Integer>(first, 0); start < until; start += kFittedBlock) {
    const Integer block = std::min(kFittedBlock, until - start);
    found.assign(static_cast<std::size_t>(block * parts), Longest{});
    Workers::RunOver(rows * block, block * parts, [&](Integer task) {
      const Integer c = start + task / parts, part = task % parts;
      const Integer from = rows / parts * part, to = part + 1 == parts ? rows : rows / parts * (part + 1);
      Longest& into = found[static_cast<std::size_t>(task)];
      // A column kept as numbers for its few texts is read by its numbers.
      if (const Integer codes = ColumnCodeCount(c); codes >= 0) {
        InlineVector<std::size_t, 8> length(static_cast<std::size_t>(codes) + 1, 0);
        for (Integer code = 1; code <= codes; ++code)
          length[static_cast<std::size_t>(code)] = CodeText(c, static_cast<std::uint32_t>(code)).size();
        VisitCodes(c, from, to, [&](Integer row, std::uint32_t code) { into.Take(length[code], row); });
        return;
      }
      VisitColumnRows(c, from, to, [&](Integer row, std::string_view cell) { into.Take(cell.size(), row); });
    });
    for (Integer k = 0; k < block; ++k) {
      const Integer c = start + k;
      // A column of one part is measured as found, with no copy of its rows.
      Longest joined;
      const Longest* longest = &found[static_cast<std::size_t>(k * parts)];
      if (parts > 1) {
        for (Integer part = 0; part < parts; ++part) joined.Join(found[static_cast<std::size_t>(k * parts + part)]);
        longest = &joined;
      }
      take(c, CellFitting::FittedWidth(String(HeadingText(c)), *longest, [&](Integer row) { return CellView(row, c); },
                                       measured, headings ? &*headings : nullptr));
    }
  }
}

const String& CellTable::ColumnWidths() const {
  if (headingsPending_ > 0) FitHeadings(0, static_cast<Integer>(headingPending_.size()) - 1);
  return columnWidths_;
}

void CellTable::SetCellFittedWidths(const String& widths, Integer cellsFitted) {
  if (cellsFitted < 0 || cellsFitted > columns_) cellsFitted = columns_;
  columnWidths_ = widths;
  headingPending_.assign(static_cast<std::size_t>(columns_), kHeadingPending);
  std::fill(headingPending_.begin() + cellsFitted, headingPending_.end(), kHeadingPending | kCellsPending);
  headingsPending_ = columns_;
  cellsPending_ = columns_ - cellsFitted;
}

bool CellTable::FitHeadings(Integer first, Integer last) const {
  return FitPending(first, last, kHeadingPending | kCellsPending);
}

bool CellTable::FitPending(Integer first, Integer last, char what) const {
  if (headingsPending_ == 0) return false;
  first = std::max<Integer>(first, 0);
  last = std::min<Integer>(last, static_cast<Integer>(headingPending_.size()) - 1);
  // The columns with something to measure, by column in order, and the
  // width each needs.
  std::vector<std::pair<Integer, Integer>> measured;
  for (Integer c = first; c <= last; ++c)
    if (headingPending_[static_cast<std::size_t>(c)] & what) measured.emplace_back(c, 0);
  if (measured.empty()) return false;
  auto pending = [&](std::size_t k) { return headingPending_[static_cast<std::size_t>(measured[k].first)] & what; };
  // The cells, a run of next columns at a time.
  for (std::size_t k = 0; k < measured.size();) {
    if (!(pending(k) & kCellsPending)) {
      ++k;
      continue;
    }
    std::size_t end = k + 1;
    while (end < measured.size() && measured[end].first == measured[end - 1].first + 1 && pending(end) & kCellsPending)
      ++end;
    const Integer from = measured[k].first;
    FitCells(from, measured[end - 1].first + 1, false,
             [&](Integer c, Integer width) { measured[k + static_cast<std::size_t>(c - from)].second = width; });
    k = end;
  }
  // Then the headings, in one font.
  std::optional<Platform::HeadingWidths> headings;
  for (std::size_t k = 0; k < measured.size(); ++k) {
    const auto [c, cells] = measured[k];
    char& flags = headingPending_[static_cast<std::size_t>(c)];
    if (flags & what & kHeadingPending) {
      if (!headings) headings.emplace();
      measured[k].second = std::max(cells, static_cast<Integer>(std::ceil(headings->Of(String(HeadingText(c))))));
    }
    if (flags & what & kCellsPending) --cellsPending_;
    flags = static_cast<char>(flags & ~what);
    if (flags == 0) --headingsPending_;
  }
  if (headingsPending_ == 0) headingPending_.clear();
  // Each measured column's entry, replaced where it needs more; the text
  // between is copied as it stands.
  String widened;
  std::size_t start = 0, copied = 0, next = 0;
  bool wider = false;
  for (Integer column = 0; start <= columnWidths_.size() && next < measured.size(); ++column) {
    std::size_t end = columnWidths_.find(',', start);
    if (end == String::npos) end = columnWidths_.size();
    if (column == measured[next].first) {
      const Integer need = measured[next++].second;
      Integer width = 0;
      const char* until = columnWidths_.data() + end;
      const auto [at, error] = std::from_chars(columnWidths_.data() + start, until, width);
      if (error == std::errc() && at == until && width < need) {
        widened.append(columnWidths_, copied, start - copied);
        widened += std::to_string(need);
        copied = end;
        wider = true;
      }
    }
    start = end + 1;
  }
  if (!wider) return false;
  widened.append(columnWidths_, copied, String::npos);
  columnWidths_ = std::move(widened);
  return true;
}
