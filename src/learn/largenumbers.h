#pragma once
// The computation of the Law of Large Numbers window: 150 values drawn with
// replacement from one variable of the data set, and the running average of
// the first n draws (a continuous variable) or the share of them whose text
// equals observation 1's (a categorical variable), with the level the curve
// settles at: the mean of the usable values, or the share of all rows whose
// text equals observation 1's.

#include <atomic>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"

// What a run and its plot read of the controls.
struct LargeNumbersSettings {
  String Variable;        // VariableMenu
  bool ShowMean = false;  // MeanBox ("Show Mean")
};

// One run, from the data set and the settings alone.
struct LargeNumbersRun {
  // X(k), k = 1 to 150: the average (or share) of the first k draws; empty
  // when there is nothing to draw from.
  std::vector<double> X;
  double Mean = 0;             // the level the curve settles at
  double Ymin = 0, Ymax = 0;   // the vertical axis's range
  String Title;                // the vertical axis's title
  bool ShowMean = false;
};

// What the draws of a run are made from: the usable values of a continuous
// variable, or for a categorical one 1 for each row whose text is
// observation 1's and 0 for any other (from element 1), with the level and
// range they give.
struct LargeNumbersValues {
  std::vector<double> Values = std::vector<double>(1);
  double Mean = 0, Ymin = 0, Ymax = 0;
  String Title;
  bool ShowMean = false;
};

namespace LargeNumbers {
// The draws of a run.
inline constexpr Integer kDraws = 150;
LargeNumbersRun Compute(const DataWindow& data, const LargeNumbersSettings& settings);
// Compute in two: the pass over the data, which may run beside the main
// thread on a copy, then the draws from the program's shared generator,
// which Draw makes on the main thread.
LargeNumbersValues ValuesOf(const DataWindow& data, const LargeNumbersSettings& settings);
// The pass of a categorical variable over a copy made by BesideWork::Copy
// holding it alone, which keeps its cell texts but not its table; cancelled,
// it stops and gives no values.
LargeNumbersValues SharesOfCopy(const DataWindow& copy, const LargeNumbersSettings& settings,
                                const std::atomic<bool>* cancelled);
// Whether such a copy holds every text the pass over data reads: the copy
// of a variable whose column holds numbers keeps no text for a cell that is
// no number, and it holds the data set's observations, not its table's rows.
bool SharesCopied(const DataWindow& data, const String& variable);
LargeNumbersRun Draw(const LargeNumbersValues& values);
}
