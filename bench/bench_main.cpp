// The benchmarks' main: the GUI framework starts headless first, since the
// list box and canvas benchmarks make windows.
#include <benchmark/benchmark.h>

#include "platform/app.h"

int main(int argc, char** argv) {
  Platform::StartPlatform(argc, argv, true);
  ::benchmark::Initialize(&argc, argv);
  if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  Platform::EndPlatform();
  return 0;
}
