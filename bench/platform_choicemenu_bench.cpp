// Opening a pop-up menu of every column of a very wide table: the time from
// the click to the list showing, for range(0) rows.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {

class MenuWindow : public Platform::TopWindow {
 public:
  void BuildForm() override { SetSize(400, 300); }
  void MakeControls() override { menu = &Add<Platform::ChoiceMenu>("Variable", {100, 20, 150, 22}); }
  Platform::ChoiceMenu* menu = nullptr;
};

void BM_OpenPopUpMenuOfRows(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<String> rows;
  rows.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) rows.push_back("V" + std::to_string(i));
  auto window = Platform::Open<MenuWindow>();
  window->menu->AddRows(rows);
  window->menu->SetSelectedIndex(static_cast<Integer>(count / 2));
  Platform::AppShell::ProcessPendingEvents();
  for (auto _ : state) {
    window->menu->OpenRows();
    Platform::AppShell::ProcessPendingEvents();  // the list lays out and paints
    state.PauseTiming();
    if (!window->menu->RowsShown().Open) state.SkipWithError("the list did not open");
    window->menu->CloseRows();
    Platform::AppShell::ProcessPendingEvents();
    state.ResumeTiming();
  }
  window->Close();
  Platform::AppShell::ProcessPendingEvents();
}
BENCHMARK(BM_OpenPopUpMenuOfRows)->Arg(30)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
