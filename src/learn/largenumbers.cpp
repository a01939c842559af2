#include "learn/largenumbers.h"

#include <cmath>
#include <string_view>

#include "learn/draws.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/groups.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace LargeNumbers {

namespace {

// The values of a categorical variable of rows rows: 1 where same(r) says
// row r's text is ref, observation 1's, else 0; the level the shares settle
// at is the share of all rows whose text is ref, counted as the draws count.
template <typename Same>
LargeNumbersValues Shares(Integer rows, const String& ref, Same same, const std::atomic<bool>* cancelled) {
  LargeNumbersValues out;
  if (rows == 0) return out;
  out.Values.assign(static_cast<std::size_t>(rows) + 1, 0.0);
  Integer matches = 0;
  for (Integer r = 1; r <= rows; ++r) {
    // A stop is seen before the first row and then every 65536.
    if (cancelled && r % 65536 == 1 && cancelled->load()) return LargeNumbersValues();
    if (same(r)) {
      ++matches;
      Platform::At(out.Values, r) = 1;
    }
  }
  out.Mean = static_cast<double>(matches) / static_cast<double>(rows);
  out.Ymin = 0;
  out.Ymax = 1;
  out.Title = "Proportion " + ref;
  return out;
}

}  // namespace

LargeNumbersRun Compute(const DataWindow& data, const LargeNumbersSettings& settings) {
  Platform::NotInPaint("LargeNumbers::Compute");
  return Draw(ValuesOf(data, settings));
}

bool SharesCopied(const DataWindow& data, const String& variable) {
  return data.IsCategorical(variable) && data.CategoricalID(variable) > 0 && data.ContinuousID(variable) == 0 &&
         data.DataBox().RowCount() == data.Observations;
}

LargeNumbersValues SharesOfCopy(const DataWindow& copy, const LargeNumbersSettings& settings,
                                const std::atomic<bool>* cancelled) {
  const Integer v = copy.CategoricalID(settings.Variable);
  LargeNumbersValues out;
  if (v > 0 && copy.Observations > 0) {
    const String ref(copy.CategoricalText(v, 1));
    // The copy holds each distinct text once: a row whose text is the one
    // met before is compared no more.
    std::string_view last;
    bool lastSame = false, met = false;
    out = Shares(copy.Observations, ref, [&](Integer r) {
      const std::string_view text = copy.CategoricalText(v, r);
      if (!met || text.data() != last.data() || text.size() != last.size()) {
        lastSame = Platform::SameText(String(text), ref);
        last = text;
        met = true;
      }
      return lastSame;
    }, cancelled);
  }
  out.ShowMean = settings.ShowMean;
  return out;
}

LargeNumbersValues ValuesOf(const DataWindow& data, const LargeNumbersSettings& settings) {
  Platform::NotInPaint("LargeNumbers::ValuesOf");
  LargeNumbersValues out;
  const String& name = settings.Variable;
  if (data.IsCategorical(name)) {
    const Integer rows = data.DataBox().RowCount();
    const String ref = rows > 0 ? Numerics::Observation(data, 1, name) : String();
    out = Shares(rows, ref, [&](Integer r) { return Platform::SameText(Numerics::Observation(data, r, name), ref); },
                 nullptr);
    out.ShowMean = settings.ShowMean;
    return out;
  }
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
