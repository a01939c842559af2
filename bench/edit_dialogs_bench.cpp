// The Edit dialogs over 10^6 observations: each writes or draws in one pass
// over the observations (Rank adds a sort); a tick of a slice window on a
// variable with a level per observation and an Order change of 10^5 levels
// cost time in proportion to the observations, never levels times
// observations.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "edit/combinewindow.h"
#include "edit/editsheet.h"
#include "edit/orderwindow.h"
#include "edit/samplewindow.h"
#include "edit/slicewindow.h"
#include "edit/splitwindow.h"
#include "edit/transforms.h"
#include "platform/window.h"

namespace {

constexpr int kObservations = 1000000;
// With a million observations this makes about ten observations to a level on average.
constexpr int kLevels = 100000;

// x and y: numbers; name: a label per observation; g: 10^5 levels.
std::unique_ptr<DataWindow> MillionRows() {
  String text = "x,y,name,g\n";
  // A row takes at most 31 bytes, as in 1000.490000,996,N999999,L99999 and its line end, so 40 a
  // row keeps the text from being reallocated while it grows.
  text.reserve(static_cast<std::size_t>(kObservations) * 40);
  unsigned state = 12345;
  for (int i = 0; i < kObservations; ++i) {
    // Unsigned arithmetic wraps, which the sequence relies on. The shifts below drop the lowest
    // bits, which repeat soonest in such a sequence.
    state = state * 1103515245u + 12345u;
    // x runs from 0.50 to 1000.49, so its logarithm is defined in every row: a remainder of 45678
    // gives 456.78 + 0.5 = 457.28. y runs from 0 to 996, so the quotient x/y also meets zero
    // divisors.
    text += std::to_string((state >> 8) % 100000 / 100.0 + 0.5) + "," + std::to_string((state >> 4) % 997) + ",N" +
            std::to_string(i) + ",L" + std::to_string((state >> 3) % kLevels) + "\n";
  }
  DataFiles::ReadResult read = DataFiles::ReadDataText(std::move(text));
  // Read before the table is moved from in the next statement.
  const Integer columns = read.Table.ColumnCount();
  return DataWindow::Create(std::move(read.Table), columns);
}

// Built on the first call and kept until the program ends. The benchmarks call it ahead of their
// loops, so reading the million rows is not timed. They all share this one window: what one of
// them changes in it is there for those that run after it.
DataWindow& Data() {
  static std::unique_ptr<DataWindow> data = MillionRows();
  return *data;
}

// Times the computing of the cells together with their entry into the shared table;
// BM_EditTransformLog10CellsOnly times the first part alone, so the difference is the cost of the
// column.
void Transform(benchmark::State& state, Transforms::Transformation transform) {
  DataWindow& data = Data();
  for (auto _ : state) {
    const Transforms::Column column = Transforms::Compute(data, Transforms::TransformSettings{"x", transform});
    EditSheets::AddColumn(data, Transforms::Heading(transform, "x"), column.Cells);
  }
}

void BM_EditTransformLog10(benchmark::State& state) { Transform(state, Transforms::Transformation::Log10); }
BENCHMARK(BM_EditTransformLog10)->Unit(benchmark::kMillisecond);

void BM_EditTransformRank(benchmark::State& state) { Transform(state, Transforms::Transformation::Rank); }
BENCHMARK(BM_EditTransformRank)->Unit(benchmark::kMillisecond);

void BM_EditCombine(benchmark::State& state) {
  DataWindow& data = Data();
  for (auto _ : state)
    EditSheets::AddColumn(data, "x/y", Combine::Compute(data, {"x", Combine::Operation::Quotient, "y"}).Cells);
}
BENCHMARK(BM_EditCombine)->Unit(benchmark::kMillisecond);

void BM_EditSplit(benchmark::State& state) {
  DataWindow& data = Data();
  for (auto _ : state) {
    // Opened anew in each pass, so the time includes building the window as well as the drag and
    // the press.
    auto window = Platform::Open<SplitWindow>(data);
    window->SplitSlider->DragTo(window->SplitSlider->Maximum() / 2);
    window->CreateButton->Press();
  }
}
BENCHMARK(BM_EditSplit)->Unit(benchmark::kMillisecond);

void BM_EditSampleAllRows(benchmark::State& state) {
  DataWindow& data = Data();
  for (auto _ : state) {
    // The sample is as large as the data, the largest copy that TableOfRows makes here.
    // BM_EditSampleDrawOnly has the share of the draw.
    const CellTable table =
        EditSheets::TableOfRows(data.DataBox(), SampleWindow::DrawRows(data.Observations, data.Observations, false));
    benchmark::DoNotOptimize(table.RowCount());
  }
}
BENCHMARK(BM_EditSampleAllRows)->Unit(benchmark::kMillisecond);

void BM_EditSliceTickOnALabelPerObservation(benchmark::State& state) {
  DataWindow& data = Data();
  auto window = Platform::Open<CutWindow>(data);
  window->GroupMenu->PickRowByText("name");
  Integer row = 0;
  for (auto _ : state) {
    // Inverts the cell, so that each pass is a real change whether or not the row was ticked
    // before.
    window->ValuesBox->SetCellChecked(row, 0, !window->ValuesBox->CellChecked(row, 0));
    data.UpdateSliced();
    // 7919 shares no factor with 1000000, so every row is visited before one comes again. The
    // ticks spread over the list: 0, 7919, 15838, and after 127 steps 1005713 wraps to 5713.
    row = (row + 7919) % data.Observations;
  }
  // The data window outlives this benchmark, so the slice window is closed rather than left open
  // on it for the next.
  window->Close();
}
BENCHMARK(BM_EditSliceTickOnALabelPerObservation)->Unit(benchmark::kMillisecond);

void BM_EditOrderChangeOfAHundredThousandLevels(benchmark::State& state) {
  DataWindow& data = Data();
  const Integer v = data.CategoricalID("g");
  for (auto _ : state) {
    std::vector<String> reversed;
    // The names are counted from 1, hence the loop from the number of levels down to 1. The
    // present order is read again in each pass, so every pass asks for a real change: A B C
    // becomes C B A, then A B C again. Collecting the names is timed too.
    for (Integer j = data.Groups[static_cast<std::size_t>(v)]; j >= 1; --j)
      reversed.push_back(data.Group[static_cast<std::size_t>(v)].Name[static_cast<std::size_t>(j)]);
    OrderWindow::ApplyOrder(data, v, reversed);
  }
  // Reports the levels actually present, since a drawn sequence need not hit all of the 100000
  // possible ones.
  state.counters["levels"] = static_cast<double>(data.Groups[static_cast<std::size_t>(v)]);
}
BENCHMARK(BM_EditOrderChangeOfAHundredThousandLevels)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The parts of the costs above: the cells of a transformation alone, and
// the draw of a sample without the copy.
void BM_EditTransformLog10CellsOnly(benchmark::State& state) {
  DataWindow& data = Data();
  const Transforms::TransformSettings log10{"x", Transforms::Transformation::Log10};
  // The cells are dropped after their count is taken and no column is added, so the shared table
  // stays as it was.
  for (auto _ : state) benchmark::DoNotOptimize(Transforms::Compute(data, log10).Cells.size());
}
BENCHMARK(BM_EditTransformLog10CellsOnly)->Unit(benchmark::kMillisecond);

void BM_EditSampleDrawOnly(benchmark::State& state) {
  DataWindow& data = Data();
  for (auto _ : state)
    benchmark::DoNotOptimize(SampleWindow::DrawRows(data.Observations, data.Observations, false).size());
}
BENCHMARK(BM_EditSampleDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace
