// Sorting the data set's rows by a column. On a table of millions of rows
// the keys are read and sorted on every core, and the typed arrays are
// carried along a part of the observations on each: the window is held
// while it sorts, so each step must take as little of the clock as it can.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/datawindow.h"
#include "data/numbercell.h"
#include "data/workers.h"
#include "numerics/stablesort.h"
#include "platform/onebased.h"
#include "platform/text.h"

namespace {
// The vector index of a 1-based position.
constexpr auto* At = &Platform::Index;

// Rows of a table read or written a stretch on each thread.
constexpr Integer kRowsPerPart = 4096;

// A row with the number it sorts by: its cell's value, or its text's rank
// among the column's texts.
struct KeyedRow {
  Double key;
  std::uint32_t row;
};

// Runs work(from, until) over rows 0 to n - 1 in consecutive stretches, on
// several threads for many rows.
template <typename Work>
void OverRows(Integer n, Work&& work) {
  const Integer parts = Workers::PartsFor(n, kRowsPerPart);
  Workers::RunOver(n, parts, [&](Integer k) { work(n * k / parts, n * (k + 1) / parts); });
}

// Sorts items(0 .. n - 1) stably by less, in stretches on several threads
// for many of them.
template <typename T, typename Less>
void StableSortOnCores(std::unique_ptr<T[]>& items, Integer n, const Less& less) {
  Numerics::StableSortInParts(items, n, Workers::PartsFor(n, kRowsPerPart), less,
                              [n](Integer parts, const std::function<void(Integer)>& task) { Workers::RunOver(n, parts, task); });
}

// The rows that have a key in the order of their keys (ties in row order),
// then those without one in row order.
std::vector<Integer> KeyedOrder(const std::vector<Double>& key, const std::vector<char>& has, bool ascending) {
  const Integer n = static_cast<Integer>(has.size());
  const Integer keyed = static_cast<Integer>(std::count(has.begin(), has.end(), 1));
  auto rows = std::make_unique_for_overwrite<KeyedRow[]>(static_cast<std::size_t>(keyed));
  for (Integer r = 0, k = 0; r < n; ++r)
    if (has[At(r)]) rows[At(k++)] = {key[At(r)], static_cast<std::uint32_t>(r)};
  if (ascending)
    StableSortOnCores(rows, keyed, [](const KeyedRow& a, const KeyedRow& b) { return a.key < b.key; });
  else
    StableSortOnCores(rows, keyed, [](const KeyedRow& a, const KeyedRow& b) { return a.key > b.key; });
  std::vector<Integer> order;
  order.reserve(At(n));
  for (Integer k = 0; k < keyed; ++k) order.push_back(rows[At(k)].row);
  for (Integer r = 0; r < n; ++r)
    if (!has[At(r)]) order.push_back(r);
  return order;
}

}  // namespace

std::vector<Integer> DataWindow::SortedRows(Integer column, bool ascending) const {
  const Integer n = table_.RowCount();
  std::vector<Double> key(At(n));
  std::vector<char> has(At(n));
  const bool numeric = column < static_cast<Integer>(columnContinuous_.size()) && columnContinuous_[At(column)] > 0;
  if (numeric) {
    OverRows(n, [&](Integer from, Integer until) {
      for (Integer r = from; r < until; ++r) {
        const std::string_view cell = table_.CellView(r, column);
        has[At(r)] = IsNumberCell(cell) ? 1 : 0;
        key[At(r)] = has[At(r)] ? NumberCellValue(cell) : 0;
      }
    });
    return KeyedOrder(key, has, ascending);
  }
  // Texts compare in small letters, byte by byte; the empty text goes last.
  if (const Integer texts = table_.ColumnCodeCount(column); texts >= 0) {
    // A column kept as numbers for its few texts: each text is put in small
    // letters once, and a row sorts by its text's rank (texts equal in small
    // letters share one, so that their rows keep their order).
    std::vector<String> lower(At(texts) + 1);
    std::vector<std::uint32_t> byText(At(texts));
    for (Integer t = 1; t <= texts; ++t) {
      lower[At(t)] = Platform::ToLower(String(table_.CodeText(column, static_cast<std::uint32_t>(t))));
      byText[At(t) - 1] = static_cast<std::uint32_t>(t);
    }
    std::stable_sort(byText.begin(), byText.end(), [&](std::uint32_t a, std::uint32_t b) { return lower[a] < lower[b]; });
    std::vector<Double> rank(At(texts) + 1, 0);
    for (std::size_t k = 1; k < byText.size(); ++k)
      rank[byText[k]] = rank[byText[k - 1]] + (lower[byText[k - 1]] < lower[byText[k]] ? 1 : 0);
    OverRows(n, [&](Integer from, Integer until) {
      for (Integer r = from; r < until; ++r) {
        const std::uint32_t code = table_.CellCode(r, column);
        has[At(r)] = code != 0 && !lower[code].empty() ? 1 : 0;
        key[At(r)] = rank[code];
      }
    });
    return KeyedOrder(key, has, ascending);
  }
  std::vector<String> lower(At(n));
  OverRows(n, [&](Integer from, Integer until) {
    for (Integer r = from; r < until; ++r) lower[At(r)] = Platform::ToLower(table_.Cell(r, column));
  });
  const Integer keyed = n - static_cast<Integer>(std::count_if(lower.begin(), lower.end(), [](const String& t) { return t.empty(); }));
  auto rows = std::make_unique_for_overwrite<std::uint32_t[]>(At(keyed));
  for (Integer r = 0, k = 0; r < n; ++r)
    if (!lower[At(r)].empty()) rows[At(k++)] = static_cast<std::uint32_t>(r);
  if (ascending)
    StableSortOnCores(rows, keyed, [&](std::uint32_t a, std::uint32_t b) { return lower[a] < lower[b]; });
  else
    StableSortOnCores(rows, keyed, [&](std::uint32_t a, std::uint32_t b) { return lower[b] < lower[a]; });
  std::vector<Integer> order(rows.get(), rows.get() + keyed);
  for (Integer r = 0; r < n; ++r)
    if (lower[At(r)].empty()) order.push_back(r);
  return order;
}

void DataWindow::CarryArraysAlong(const std::vector<Integer>& perm) {
  const Integer n = Observations;
  // Observation i is row i - 1 again: every per-observation array is
  // gathered into a copy and written back, a part of the observations on
  // each thread (the parts of the flags start at whole words).
  std::vector<Double> values(At(n) + 1);
  std::vector<char> flags(At(n) + 1);
  for (Integer c = 1; c < static_cast<Integer>(ContinuousVariable.size()); ++c) {
    ForEachPart(n, [&](Integer first, Integer last, Integer) {
      for (Integer i = first; i <= last; ++i) {
        values[At(i)] = Continuous(c, perm[At(i - 1)] + 1);
        flags[At(i)] = Present(c, perm[At(i - 1)] + 1);
      }
    });
    ForEachPart(n, [&](Integer first, Integer last, Integer) {
      for (Integer i = first; i <= last; ++i) {
        Continuous(c, i) = values[At(i)];
        Present.Set(c, i, flags[At(i)] != 0);
      }
    });
  }
  if (static_cast<Integer>(Observation.size()) == n + 1 && PartsOf(n) == 1) {
    // On one thread the records are gathered into a new array at once.
    ObservationRecords records;
    records.reserve(Observation.size());
    records.push_back(Observation[0]);
    for (Integer i = 1; i <= n; ++i) records.push_back(Observation[At(perm[At(i - 1)] + 1)]);
    Observation.swap(records);
  } else if (static_cast<Integer>(Observation.size()) == n + 1) {
    // A copy made at once (making records anew draws their jitter), then
    // gathered from in parts.
    const ObservationRecords records = Observation;
    ForEachPart(n, [&](Integer first, Integer last, Integer) {
      for (Integer i = first; i <= last; ++i) Observation[At(i)] = records[At(perm[At(i - 1)] + 1)];
    });
  }
  for (std::size_t v = 1; v < dictionary_.size(); ++v) dictionary_[v].Reorder(perm);
}

void DataWindow::SortByColumn(Integer column, bool ascending) {
  const Integer n = table_.RowCount();
  if (column < 0 || column >= table_.ColumnCount() || n < 2) return;
  FinishSliceWork();
  const std::vector<Integer> perm = SortedRows(column, ascending);
  // A sort that moves no row changes nothing: the data set stays as its file holds it.
  bool moves = false;
  for (Integer r = 0; r < n && !moves; ++r) moves = perm[At(r)] != r;
  if (!moves) return;
  table_.ReorderRows(perm);
  Changed = true;
  const bool carried = n == Observations && Continuous.Columns() == n;
  if (carried)
    CarryArraysAlong(perm);
  else
    BuildArrays();
  NoteBuilt();
  ComputeSliced();
  if (!carried || !GroupsOfReorderedRows(perm)) GetGroupsQuiet();
  ColourQuiet();
  RepaintTable();
  ChildrenSeeEdit();
}
