#include "analysis/resultrows.h"

#include <algorithm>

#include "platform/numtext.h"
#include "platform/text.h"

String JoinLines(const ResultLines& lines) {
  String text;
  for (const ResultLine& line : lines) text += line.Label + line.Value + Platform::LineEnd();
  return text;
}

String ConfidenceText(Double alpha) { return Platform::NumberText(100 * (1 - alpha)) + "%"; }

String LineValue(const ResultLines& lines, const String& label) {
  for (const ResultLine& line : lines)
    if (line.Label == label) return line.Value;
  return String();
}

void ShowListMessage(Platform::GridList& list, const String& message) {
  list.SetSource(nullptr);
  list.RemoveAllRows();
  list.AddRow({message});
  list.SetRowSpansColumns(0);
}

void ShowListSource(Platform::GridList& list, Platform::GridSource* source) {
  list.SetSource(nullptr);
  list.RemoveAllRows();
  list.SetSource(source);
}

RowsOnDemand::RowsOnDemand(ResultTable head, std::size_t made, MakeRow make, ResultTable tail, Integer columns)
    : head_(std::move(head)), tail_(std::move(tail)), made_(make ? made : 0), make_(std::move(make)),
      columns_(columns) {}

std::vector<String> RowsOnDemand::operator[](std::size_t row) const {
  if (row < head_.size()) return head_[row];
  row -= head_.size();
  if (row < made_) return make_(row);
  row -= made_;
  return row < tail_.size() ? tail_[row] : std::vector<String>{};
}

ResultTable RowsOnDemand::All() const {
  ResultTable rows;
  rows.reserve(size());
  for (std::size_t r = 0; r < size(); ++r) rows.push_back((*this)[r]);
  return rows;
}

Integer RowsOnDemand::ColumnCount() const {
  if (columns_ > 0) return columns_;
  std::size_t widest = 0;
  for (const ResultTable* part : {&head_, &tail_})
    for (const auto& row : *part) widest = std::max(widest, row.size());
  return static_cast<Integer>(widest);
}

String RowsOnDemand::CellText(Integer row, Integer column) const {
  if (row < 0 || column < 0 || row >= RowCount()) return "";
  if (row != cachedRow_) {
    cached_ = (*this)[static_cast<std::size_t>(row)];
    cachedRow_ = row;
  }
  return static_cast<std::size_t>(column) < cached_.size() ? cached_[static_cast<std::size_t>(column)] : String();
}
