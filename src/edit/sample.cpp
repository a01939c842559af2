#include "edit/sample.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/onebased.h"
#include "platform/random.h"

namespace Sample {

RowDraw::RowDraw(Integer rows, Integer n, bool replacement)
    : rows_(rows), n_(rows > 0 ? std::max<Integer>(n, 0) : 0), replacement_(replacement) {
  drawn_.reserve(Platform::Index(n_));
  if (!replacement_) taken_.assign(Platform::Index(rows_ / 64 + 1), 0);
}

bool RowDraw::Step(Integer draws) {
  if (Done()) return true;
  // Drawn through a copy of the shared stream, which takes up where the
  // copy stopped: the same values as drawn one by one from it.
  Platform::UniformStream stream = Platform::CopyOfUniformDraws();
  const auto rows = static_cast<Double>(rows_);
  const Integer last = rows_ - 1;
  for (Integer made = 0; made < draws && !Done(); ++made, ++draws_) {
    // rows times a draw from [0, 1) is not negative: its whole part is its floor.
    const Integer r = std::min(static_cast<Integer>(rows * stream.Draw()), last);
    if (!replacement_) {
      std::uint64_t& word = taken_[static_cast<std::size_t>(r) / 64];
      const std::uint64_t bit = std::uint64_t{1} << (static_cast<std::size_t>(r) % 64);
      if (word & bit) continue;
      word |= bit;
    }
    drawn_.push_back(r);
  }
  Platform::ResumeUniformDraws(stream);
  if (Done()) taken_ = {};
  return Done();
}

Work::Work(const DataWindow& data, Integer n, bool replacement, bool filled)
    : rows_(data.DataBox().RowCount()), filled_(filled), draw_(rows_, n, replacement) {}

Work::Work(const DataWindow& data, Keep keep, Integer editableColumns)
    : rows_(data.DataBox().RowCount()),
      filled_(true),
      draw_(rows_, 0, true),
      keep_(std::move(keep)),
      version_(data.DataBox().Version()),
      editable_(editableColumns) {}

bool Work::KeepStep(const DataWindow& data, Integer& cells) {
  const Integer until = std::min(data.Observations, looked_ + std::max<Integer>(cells, 1));
  // Observation i is table row i - 1.
  for (Integer i = looked_ + 1; i <= until; ++i)
    if (keep_(data, i)) kept_.push_back(i - 1);
  cells -= until - looked_;
  looked_ = until;
  return looked_ >= data.Observations;
}

Work::Step Work::CopyStep(const DataWindow& data, Integer cells) {
  const CellTable& table = data.DataBox();
  if (table.RowCount() != rows_) return Step::Stale;
  // Rows kept before a change of the table may not be kept now: the rows
  // are looked at anew.
  if (keep_ && table.Version() != version_) return Step::Stale;
  if (!gather_ && keep_) {
    if (!KeepStep(data, cells)) return Step::More;
    gather_.emplace(table, std::move(kept_));
  }
  if (!gather_) {
    const Integer before = draw_.Draws();
    if (!draw_.Step(cells)) return Step::More;
    // The cells are gathered with what is left of the step.
    cells -= draw_.Draws() - before;
    gather_.emplace(table, draw_.TakeRows());
  }
  if (!gather_->Unchanged(table)) {
    std::vector<Integer> rows = gather_->Rows();
    gather_.emplace(table, std::move(rows));
  }
  return gather_->Step(table, cells) ? Step::Done : Step::More;
}

Work::Step Work::CopyAll(const DataWindow& data) {
  Step step = Step::More;
  while (step == Step::More) step = CopyStep(data, std::numeric_limits<Integer>::max());
  return step;
}

Table Work::Compute(const std::atomic<bool>* cancelled) const {
  Table table;
  table.Cells = gather_->Table(cancelled);
  table.Made = !(cancelled && cancelled->load());
  if (!filled_) return table;
  gather_.reset();
  // Classifying ten million rows holds a thread for a second: this one,
  // the main thread then only taking the arrays over.
  // A stop meanwhile (a new press, Cancel) ends it at its next part, and
  // what it made is freed here and now: kept in the result, it would stand
  // beside the next sample until the main thread let go of the stopped
  // work's end, and be freed there.
  if (table.Made) {
    const Integer columns = editable_ < 0 ? table.Cells.ColumnCount() : editable_;
    table.Filled = DataWindow::Create(std::move(table.Cells), columns, cancelled);
    table.Cells = CellTable();
    table.Made = table.Filled && !(cancelled && cancelled->load());
    if (!table.Made) table.Filled.reset();
  }
  return table;
}

}  // namespace Sample
