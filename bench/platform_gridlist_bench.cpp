// Filling and scrolling the list box with 1,000,000 × 20 cells through a
// source, as the data table will: time per fill and per scroll step, and the
// memory the process gained (the list must hold no object per cell).

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_support.h"
#include "platform/app.h"
#include "platform/gridlist.h"
#include "platform/window.h"

namespace {

class MillionSource : public Platform::GridSource {
 public:
  Integer RowCount() const override { return 1000000; }
  Integer ColumnCount() const override { return 20; }
  String CellText(Integer row, Integer column) const override {
    return std::to_string(row * 20 + column);
  }
  String HeadingText(Integer column) const override {
    String heading(1, 'V');
    heading += std::to_string(column + 1);
    return heading;
  }
};

class ListWindow : public Platform::TopWindow {
 public:
  void BuildForm() override { SetSize(1000, 700); }
  void MakeControls() override { list = &Add<Platform::GridList>("Table", {0, 0, 1000, 700}); }
  Platform::GridList* list = nullptr;
};

double ResidentKb() { return BenchSupport::StatusKb("VmRSS:"); }

void BM_GridListFillMillionRows(benchmark::State& state) {
  MillionSource source;
  auto window = Platform::Open<ListWindow>();
  double before = ResidentKb();
  for (auto _ : state) {
    window->list->SetSource(&source);
    (void)window->Snapshot();  // lays out and paints the visible rows
    benchmark::DoNotOptimize(window->list->CellText(999999, 19));
    window->list->SetSource(nullptr);
  }
  window->list->SetSource(&source);
  (void)window->Snapshot();
  state.counters["rss_gain_kb"] = ResidentKb() - before;
  window->list->SetSource(nullptr);
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_GridListFillMillionRows)->Unit(benchmark::kMillisecond);

void BM_GridListScrollMillionRows(benchmark::State& state) {
  MillionSource source;
  auto window = Platform::Open<ListWindow>();
  window->list->SetSource(&source);
  (void)window->Snapshot();
  Integer row = 0;
  for (auto _ : state) {
    row = (row + 37337) % 1000000;
    window->list->SetScrollPosition(row);
    (void)window->Snapshot();  // one repaint of the rows now on screen
  }
  state.counters["rss_kb"] = ResidentKb();
  window->list->SetSource(nullptr);
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_GridListScrollMillionRows)->Unit(benchmark::kMillisecond);

void BM_GridListDeselectEveryRow(benchmark::State& state) {
  MillionSource source;
  auto window = Platform::Open<ListWindow>();
  window->list->SetSource(&source);
  for (auto _ : state) {
    window->list->SetRowSelected(12345, true);
    for (Integer r = 0; r < 1000000; ++r) window->list->SetRowSelected(r, false);
  }
  window->list->SetSource(nullptr);
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_GridListDeselectEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace
