// The distribution windows: one keystroke in the probability field of the
// Continuous Distributions window (conversion, then the repaint of the
// shown tab) on each tab, and a paint of the two largest rank charts of the
// Discrete Distributions window; a keystroke of the Calculate Probabilities
// window at n = 10^9; and each of the seventeen printed tables.
#include <benchmark/benchmark.h>

#include "learn/calculatorwindow.h"
#include "learn/distributionchartswindow.h"
#include "learn/distributionwindow.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace {

const char* const kTabs[] = {"Normal", "t", "Chi-Square", "F"};
const char* const kCanvases[] = {"NormalCanvas", "tCanvas", "ChiCanvas", "FCanvas"};

// A keystroke that makes "0.05" from "0.0", then its repaint; the text is
// set back between keystrokes outside the timing.
void BM_ContinuousKeystroke(benchmark::State& state) {
  const auto tab = static_cast<std::size_t>(state.range(0));
  auto window = Platform::Open<ProbabilityWindow>();
  auto* panel = dynamic_cast<Platform::TabStrip*>(window->FindControl("ProbabilityPanel"));
  auto* field = dynamic_cast<Platform::EntryField*>(window->FindControl("PField"));
  auto* canvas = dynamic_cast<Platform::DrawArea*>(window->FindControl(kCanvases[tab]));
  panel->ClickTab(kTabs[tab]);
  for (auto _ : state) {
    state.PauseTiming();
    field->SetText("0.0");
    state.ResumeTiming();
    field->Type("5");
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.SetLabel(kTabs[tab]);
  window->Close();
}
BENCHMARK(BM_ContinuousKeystroke)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_RankChartPaint(benchmark::State& state) {
  auto window = Platform::Open<DiscreteProbWindow>();
  auto* panel = dynamic_cast<Platform::TabStrip*>(window->FindControl("ProbabilityPanel"));
  const bool rankSum = state.range(0) == 1;
  panel->ClickTab(rankSum ? "Wilcoxon" : "Signed-Rank");
  auto slider = [&](const char* name, Integer v) {
    dynamic_cast<Platform::SliderBar*>(window->FindControl(name))->SetValue(v);
  };
  if (rankSum) {
    slider("NaSlider", 15);
    slider("NbSlider", 15);
  } else {
    slider("SRNSlider", 20);
  }
  auto* canvas = dynamic_cast<Platform::DrawArea*>(window->FindControl(rankSum ? "RankSumCanvas" : "SRCanvas"));
  for (auto _ : state) {
    Platform::RasterImage picture = canvas->Picture();
    benchmark::DoNotOptimize(picture.Width());
  }
  state.SetLabel(rankSum ? "rank sum 15 and 15" : "signed rank 20");
  window->Close();
}
BENCHMARK(BM_RankChartPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The last keystroke of "1000000000" in the n field, x at n/2 and p 0.5.
void BM_CalculatorKeystrokeAtABillion(benchmark::State& state) {
  auto window = Platform::Open<DiscreteWindow>();
  auto* n = dynamic_cast<Platform::EntryField*>(window->FindControl("NField"));
  dynamic_cast<Platform::EntryField*>(window->FindControl("PField"))->SetText("0.5");
  dynamic_cast<Platform::EntryField*>(window->FindControl("XField"))->SetText("500000000");
  for (auto _ : state) {
    state.PauseTiming();
    n->SetText("100000000");
    state.ResumeTiming();
    n->Type("0");
  }
  window->Close();
}
BENCHMARK(BM_CalculatorKeystrokeAtABillion)->Unit(benchmark::kMillisecond);

const char* const kTables[] = {"T",   "F1", "Z",        "17-1",     "17-2",        "18-1", "Tdf",        "Fdf", "F",
                               "Q",   "Binomial",       "BinomialCumulative",      "Chidf", "Chi", "Rho", "SignedRank",
                               "Wilcoxon"};

void BM_Table(benchmark::State& state) {
  const char* key = kTables[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(ProbabilityWindow::TableText(key).size());
  state.SetLabel(key);
}
BENCHMARK(BM_Table)->DenseRange(0, 16)->Unit(benchmark::kMillisecond);

}  // namespace
