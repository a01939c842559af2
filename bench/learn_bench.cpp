// The Learn demonstrations: Sampling Variability at sample size 100 on a
// million rows, a Random Numbers press of 1000 values each the sum of 10
// draws, a Noise press of 1024 notes, a Power paint (101 noncentral t
// tails), an Outliers drag event (a fit and a paint) and a Snowflake paint
// at depth 5 (3072 segments).
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "bench_support.h"
#include "data/datawindowshell.h"
#include "learn/noisewindow.h"
#include "learn/outlierswindow.h"
#include "learn/powerwindow.h"
#include "learn/randomwindow.h"
#include "learn/sampling.h"
#include "learn/snowflakewindow.h"
#include "platform/random.h"

namespace {

std::unique_ptr<DataWindow> MillionRows() {
  std::ostringstream s;
  s << "x,f\n";
  Platform::SeedUniformDraw(7);
  for (int i = 0; i < 1000000; ++i) s << Platform::UniformDraw() * 100 << "," << (i % 3 ? "a" : "b") << "\n";
  return BenchSupport::DataSet(s.str());
}

void BM_SamplingVariability(benchmark::State& state) {
  static std::unique_ptr<DataWindow> data = MillionRows();
  Learn::SamplingSettings settings;
  settings.Response = state.range(0) ? "f" : "x";
  settings.SampleSize = 100;
  for (auto _ : state) {
    Learn::SamplingResult result = Learn::Sampling::Compute(*data, settings);
    benchmark::DoNotOptimize(result.Table.RowCount());
  }
}
// 0: the means of 1000 samples; 1: the proportions of 1000 samples.
BENCHMARK(BM_SamplingVariability)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One press: the sample drawn and its data window made and classified.
template <typename Window>
void PressGenerate(benchmark::State& state, Window& window) {
  for (auto _ : state) {
    window.GenerateButton->Press();
    DataWindow* made = DataWindowShell::Current().FrontData();
    benchmark::DoNotOptimize(made);
    state.PauseTiming();
    while (Platform::Windows::Count() > 1) Platform::Windows::At(0)->Close();
    state.ResumeTiming();
  }
}

void BM_RandomNumbersThousandSumsOfTen(benchmark::State& state) {
  auto window = Platform::Open<RandomWindow>();
  window->DistributionPanel->ClickTab("Uniform");
  window->UpperField->SetText("1");
  window->SumMenu->PickRowByText("10");
  window->SampleMenu->PickRowByText("1000");
  PressGenerate(state, *window);
  window->Close();
}
BENCHMARK(BM_RandomNumbersThousandSumsOfTen)->Unit(benchmark::kMillisecond);

void BM_NoiseThousandNotes(benchmark::State& state) {
  auto window = Platform::Open<NoiseWindow>();
  window->SampleMenu->PickRowByText("1024");
  window->ColourMenu->PickRowByText("Pink");
  PressGenerate(state, *window);
  window->Close();
}
BENCHMARK(BM_NoiseThousandNotes)->Unit(benchmark::kMillisecond);

void BM_PowerPaint(benchmark::State& state) {
  auto window = Platform::Open<PowerWindow>();
  window->ShowX = 0.5;
  for (auto _ : state) benchmark::DoNotOptimize(window->PowerPlot->Picture().Width());
  window->Close();
}
BENCHMARK(BM_PowerPaint)->Unit(benchmark::kMillisecond);

void BM_OutliersDrag(benchmark::State& state) {
  auto window = Platform::Open<OutlierWindow>();
  benchmark::DoNotOptimize(window->ScatterPlot->Picture().Width());
  double y = 100;
  // A drag event moves the point and repaints: the fit and the whole picture.
  for (auto _ : state) {
    window->ScatterPlot_MouseDrag(300, y);
    benchmark::DoNotOptimize(window->ScatterPlot->Picture().Width());
    y = y > 400 ? 100 : y + 1;
  }
  window->Close();
}
BENCHMARK(BM_OutliersDrag)->Unit(benchmark::kMicrosecond);

void BM_SnowflakeDepthFive(benchmark::State& state) {
  auto window = Platform::Open<KochWindow>();
  window->KochSlider->SetValue(5);
  for (auto _ : state) benchmark::DoNotOptimize(window->KochCanvas->Picture().Width());
  window->Close();
}
BENCHMARK(BM_SnowflakeDepthFive)->Unit(benchmark::kMillisecond);

}  // namespace
