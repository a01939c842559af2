// The copy of the continuous variables that a window's work
// beside the main thread reads.

#include "data/besidework.h"

#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace BesideWork {

using Platform::At;
using Platform::UpperBound;

std::unique_ptr<const DataWindow> ContinuousCopy(const DataWindow& data, const std::vector<String>& names) {
  Platform::NotInPaint("BesideWork::ContinuousCopy");
  std::vector<Integer> variables(1, 0);
  for (const String& name : names)
    if (const Integer v = data.ContinuousID(name); v > 0) variables.push_back(v);
  auto copy = std::make_unique<DataWindow>();
  const Integer count = UpperBound(variables), n = data.Observations;
  copy->Observations = n;
  copy->TreatAsContinuous.assign(static_cast<std::size_t>(count) + 1, true);
  copy->Continuous.Resize(count, n);
  copy->Present.Resize(count, n);
  for (Integer k = 1; k <= count; ++k) {
    const Integer v = At(variables, k);
    copy->ContinuousVariable.push_back(At(data.ContinuousVariable, v));
    for (Integer i = 1; i <= n; ++i) {
      if (!data.PresentCell(v, i)) continue;
      copy->Present.Set(k, i, true);
      copy->Continuous(k, i) = data.ValueCell(v, i);
    }
  }
  copy->Sliced = data.Sliced;
  copy->ConfidenceLevel = data.ConfidenceLevel;
  return copy;
}

}  // namespace BesideWork
