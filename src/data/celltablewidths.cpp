// The table's column widths, and the headings measured only as their
// columns come to be shown.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "data/celltable.h"
#include "platform/textroom.h"

const String& CellTable::ColumnWidths() const {
  if (headingsPending_ > 0) FitHeadings(0, static_cast<Integer>(headingPending_.size()) - 1);
  return columnWidths_;
}

void CellTable::SetCellFittedWidths(const String& widths) {
  columnWidths_ = widths;
  headingPending_.assign(static_cast<std::size_t>(columns_), 1);
  headingsPending_ = columns_;
}

bool CellTable::FitHeadings(Integer first, Integer last) const {
  if (headingsPending_ == 0) return false;
  first = std::max<Integer>(first, 0);
  last = std::min<Integer>(last, static_cast<Integer>(headingPending_.size()) - 1);
  // The headings' widths, by column in order.
  std::vector<std::pair<Integer, Integer>> measured;
  Platform::HeadingWidths headings;
  for (Integer c = first; c <= last; ++c) {
    char& pending = headingPending_[static_cast<std::size_t>(c)];
    if (!pending) continue;
    pending = 0;
    --headingsPending_;
    measured.emplace_back(c, static_cast<Integer>(std::ceil(headings.Of(String(HeadingText(c))))));
  }
  if (headingsPending_ == 0) headingPending_.clear();
  if (measured.empty()) return false;
  // Each measured column's entry, replaced where its heading needs more;
  // the text between is copied as it stands.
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
