#pragma once
// A sample of a data set's rows as Edit > "Sample..." draws it, in steps:
// the rows drawn and their cells gathered a part at each step on the main
// thread, which answers between them, and the table of the sample then
// made beside it (BesideWork::PartCopiedJob takes it as its input). The
// rows a slice keeps are made into a data set the same way.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/besidework.h"
#include "data/celltable.h"
#include "data/datawindow.h"
#include "edit/editsheet.h"
#include "platform/types.h"

namespace Sample {

// n rows of rows (table rows from 0, in the order drawn), drawn from the
// platform's shared uniform stream a part at a time: the rows and the
// stream after them are those of the draws made at once, whatever the parts.
// Without replacement a row already drawn is drawn again, so n must not
// exceed rows.
class RowDraw {
 public:
  RowDraw(Integer rows, Integer n, bool replacement);
  // Makes at most draws more draws; true once n rows are drawn.
  bool Step(Integer draws);
  // The draws made so far.
  Integer Draws() const { return draws_; }
  bool Done() const { return static_cast<Integer>(drawn_.size()) >= n_; }
  std::vector<Integer> TakeRows() { return std::move(drawn_); }

 private:
  Integer rows_, n_;
  bool replacement_;
  Integer draws_ = 0;
  std::vector<Integer> drawn_;
  std::vector<std::uint64_t> taken_;  // a bit per row
};

// The table of a sample, made beside; Made is false when the work was
// stopped first. Filled, where asked for, holds the sample's data set
// classified beside too (its columns all editable), and Cells then nothing.
struct Table {
  CellTable Cells;
  bool Made = false;
  std::unique_ptr<DataWindow> Filled;
};

// The sample of n rows of a data set: drawn, gathered from its table, then
// made into a table. A step is Stale when the data set's row count is no
// longer the one drawn from; a change of its table while the cells are
// gathered gathers them again, from the same rows. filled: the table made
// is classified beside as well (Table::Filled).
class Work {
 public:
  using Step = BesideWork::PartCopy::Step;
  // Whether observation i of the data set is one of the rows wanted.
  using Keep = std::function<bool(const DataWindow& data, Integer i)>;
  Work(const DataWindow& data, Integer n, bool replacement, bool filled = false);
  // The observations that keep keeps, in their order, looked at a part at
  // each step (a step is Stale, too, whenever the table has changed since
  // the first), then gathered and made as a sample is, and classified
  // beside with its first editableColumns columns editable.
  Work(const DataWindow& data, Keep keep, Integer editableColumns);
  // About cells draws or cells gathered more.
  Step CopyStep(const DataWindow& data, Integer cells);
  Step CopyAll(const DataWindow& data);
  Table Compute(const std::atomic<bool>* cancelled) const;

 private:
  Integer rows_;
  bool filled_;
  RowDraw draw_;
  // The rows kept so far, the observations looked at, and the table's
  // version as the looking began; editable_ -1 for every column.
  Keep keep_;
  std::vector<Integer> kept_;
  Integer looked_ = 0;
  std::uint64_t version_ = 0;
  Integer editable_ = -1;
  // Looks at about cells more observations; true once all are looked at.
  bool KeepStep(const DataWindow& data, Integer& cells);
  // Let go by a Compute that fills the data set, once the table is made:
  // the cells gathered would stand beside the table and its arrays.
  mutable std::optional<EditSheets::RowsGather> gather_;
};

}  // namespace Sample
