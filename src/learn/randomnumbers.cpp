/*
 * Turns the settings of the window into a one-based sample and supplies the texts that go with it.
 * One table pairs captions with distributions, so reading a caption and writing it back cannot
 * disagree. DrawSample picks the formula by distribution, and SamplePattern chooses the decimals
 * from the spread of the values drawn. The digit table is separate and uses its own generator.
 */
#include "learn/randomnumbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/optiontext.h"
#include "numerics/random.h"
#include "numerics/stringroutines.h"
#include "platform/coop.h"
#include "platform/random.h"
#include "platform/text.h"

namespace Learn {

namespace {

constexpr std::pair<const char*, RandomDistribution> kDistributions[] = {
    {"Normal", RandomDistribution::Normal},
    {"Uniform", RandomDistribution::Uniform},
    {"Exponential", RandomDistribution::Exponential}};

}  // namespace

RandomDistribution RandomDistributionFromText(const String& caption) {
  return Numerics::OptionFromText(caption, kDistributions, "distribution of random numbers");
}

String RandomDistributionText(RandomDistribution distribution) { return Numerics::OptionName(distribution, kDistributions); }

std::vector<double> DrawSample(const RandomSettings& s) {
  std::vector<double> values(1);
  // A negative count is treated as 0, leaving only the unused element 0.
  const Integer n = std::max<Integer>(s.Count, 0);
  values.reserve(static_cast<std::size_t>(n) + 1);
  if (s.Distribution == RandomDistribution::Exponential) {
    // 1 - u lies in (0, 1], so every value is finite.
    for (Integer i = 1; i <= n; ++i) values.push_back(-s.ExponentialMean * std::log(1 - Platform::UniformDraw()));
  } else if (s.Distribution == RandomDistribution::Normal) {
    for (Integer i = 1; i <= n; ++i) values.push_back(Numerics::RndNormal(s.Mean, s.StandardDeviation));
  } else if (s.Distribution == RandomDistribution::Uniform) {
    // Whole-number limits are rounded down, so -1.5 becomes -2. Both limits can be drawn: with 1
    // and 6, u = 0.5 gives 1 + floor(6 * 0.5) = 4.
    const double a = std::floor(s.Lower), b = std::floor(s.Upper);
    for (Integer i = 1; i <= n; ++i) {
      double sum = 0;
      // The lower limit is added at every draw, so two whole-number draws from 1 to 6 give a value
      // from 2 to 12.
      for (Integer k = 1; k <= s.Sum; ++k) {
        const double u = Platform::UniformDraw();
        sum = s.WholeNumbers ? (a + sum) + std::floor((b - a + 1) * u) : (sum + s.Lower) + (s.Upper - s.Lower) * u;
      }
      values.push_back(sum);
      Platform::YieldNow();
    }
  }
  return values;
}

String SamplePattern(double sd) {
  // The logarithm of 0 is infinite, and neither infinity nor NaN can be converted to an Integer,
  // so these cases leave first.
  if (sd == 0 || !std::isfinite(sd)) return "-0";
  // A deviation of 12.3 has floor(log10) = 1 and gets 1 decimal; 0.05 has -2 and gets 4.
  return Numerics::FormatString(2 - static_cast<Integer>(std::floor(std::log(sd) / std::log(10.0))));
}

String RandomDigitTable() {
  MTRand generator;
  generator.MTSeed(19260601);
  String table;
  // A line takes 75 characters: 12 groups of 6 with their spaces, two backslashes and the carriage
  // return.
  table.reserve(35 * 75);
  for (int line = 0; line < 35; ++line) {
    for (int group = 0; group < 12; ++group) {
      for (int digit = 0; digit < 5; ++digit) table += static_cast<char>('0' + generator.MTInteger() % 10);
      table += ' ';
    }
    table += "\\\\";
    table += '\r';
  }
  return table;
}

}  // namespace Learn
