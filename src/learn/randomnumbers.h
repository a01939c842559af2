#pragma once
// Random samples as new data sets (Learn > "Random Numbers"): normal,
// uniform (whole numbers or real, each value a sum of 1 to 10 draws) or
// exponential values from the parameters typed, written in one column of a
// new data window with as many decimals as three figures of the sample's
// standard deviation need.

#include <vector>

#include "platform/types.h"

namespace Learn {

// The tabs, by their captions "Normal", "Uniform" and "Exponential".
enum class RandomDistribution { Normal, Uniform, Exponential };
// The distribution a caption names; a caption that names none is refused
// with std::invalid_argument.
RandomDistribution RandomDistributionFromText(const String& caption);
// Its caption, which titles the data set of its sample.
String RandomDistributionText(RandomDistribution distribution);

struct RandomSettings {
  RandomDistribution Distribution = RandomDistribution::Normal;  // the tab shown
  Integer Count = 5;
  double Mean = 0;                  // normal
  double StandardDeviation = 0;     // normal
  double Lower = 0, Upper = 0;      // uniform
  bool WholeNumbers = false;        // uniform whole numbers; every tab then writes whole numbers
  Integer Sum = 1;                  // uniform: draws added per value
  double ExponentialMean = 0;
  String Heading;                   // "Variable:": the new column's name
  String Message;                   // why a field of the shown tab is no number; empty when none
};

// values(1 .. Count), element 0 unused, in the order drawn.
std::vector<double> DrawSample(const RandomSettings& settings);

// The number pattern of a sample's cells from its standard deviation: "-0"
// for 0, else the decimals 2 - floor(log10 sd) as Numerics::FormatString gives.
String SamplePattern(double sd);

// 35 lines of 12 groups of five pseudo-random digits, each group followed
// by a space, each line ended by "\\" and a carriage return: always the same
// table, from MT19937 seeded 19260601 (the last decimal digit of each output).
String RandomDigitTable();

}  // namespace Learn
