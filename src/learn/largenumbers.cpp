#include "learn/largenumbers.h"

#include <cmath>

#include "learn/draws.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace LargeNumbers {

LargeNumbersRun Compute(const DataWindow& data, const LargeNumbersSettings& settings) {
  Platform::NotInPaint("LargeNumbers::Compute");
  LargeNumbersRun out;
  const String& name = settings.Variable;
  out.ShowMean = settings.ShowMean;
  std::vector<double> run(kDraws + 1);
  if (data.IsCategorical(name)) {
    const Integer rows = data.DataBox().RowCount();
    if (rows == 0) return out;
    const String ref = Numerics::Observation(data, 1, name);
    // The level the shares settle at: the share of all rows whose text is
    // observation 1's, counted as the draws count.
    Integer matches = 0;
    for (Integer r = 1; r <= rows; ++r)
      if (Platform::SameText(Numerics::Observation(data, r, name), ref)) ++matches;
    out.Mean = static_cast<double>(matches) / static_cast<double>(rows);
    out.Ymin = 0;
    out.Ymax = 1;
    Integer count = 0;
    for (Integer k = 1; k <= kDraws; ++k) {
      if (Platform::SameText(Numerics::Observation(data, Learn::RandomPosition(rows), name), ref)) ++count;
      Platform::At(run, k) = static_cast<double>(count) / static_cast<double>(k);
      Platform::YieldNow();
    }
    out.Title = "Proportion " + ref;
    out.X = std::move(run);
    return out;
  }
  return Draw(ValuesOf(data, settings));
}

LargeNumbersValues ValuesOf(const DataWindow& data, const LargeNumbersSettings& settings) {
  Platform::NotInPaint("LargeNumbers::ValuesOf");
  LargeNumbersValues out;
  const String& name = settings.Variable;
  out.ShowMean = settings.ShowMean;
  out.Title = "Average " + name;
  Numerics::NumericalData(data, data.ContinuousID(name), out.Values, "");
  if (Platform::UpperBound(out.Values) == 0) return out;
  double low = Numerics::Minimum(out.Values), high = Numerics::Maximum(out.Values);
  if (!(high > low)) {
    // One value: a flat line in the middle of a range about it.
    const double half = low != 0 ? std::fabs(low) / 10 : 1;
    low -= half;
    high += half;
  }
  out.Ymin = low;
  out.Ymax = high;
  out.Mean = Numerics::Mean(out.Values);
  return out;
}

LargeNumbersRun Draw(const LargeNumbersValues& from) {
  LargeNumbersRun out;
  out.ShowMean = from.ShowMean;
  const std::vector<double>& values = from.Values;
  const Integer m = Platform::UpperBound(values);
  if (m == 0) return out;
  out.Ymin = from.Ymin;
  out.Ymax = from.Ymax;
  out.Mean = from.Mean;
  out.Title = from.Title;
  std::vector<double> run(kDraws + 1);
  double sum = 0;
  for (Integer i = 1; i <= kDraws; ++i) {
    sum += Platform::At(values, Learn::RandomPosition(m));
    Platform::At(run, i) = sum / static_cast<double>(i);
    Platform::YieldNow();
  }
  out.X = std::move(run);
  return out;
}

}  // namespace LargeNumbers
