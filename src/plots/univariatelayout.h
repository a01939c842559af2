#pragma once
// Small rules the tabs of the Univariate Plots window share: the value
// range of a sample, the order of the levels, and a box plot's summary.

#include <cmath>
#include <vector>

#include "platform/types.h"
#include "plots/univariateoptions.h"

namespace UnivariateLayout {

// The range of the values (elements 1..n), widened around a value that is
// both the smallest and the largest: to 0.9a .. 1.1a above 0, 1.1a .. 0.9a
// below it, -0.1 .. 0.1 at 0, so that it is never empty and always rising.
void ValueRange(const std::vector<double>& values, double& lo, double& hi);

// The levels 1..k by ascending key (descending when reverse), equal keys in
// level order; levels whose key is not a number come last in either order.
std::vector<Integer> OrderByKey(const std::vector<double>& keys, bool reverse);

// The numeric value a level text stands for (0 for a text that is none).
double LevelNumber(const String& text);

// A box plot of sorted values (elements 1..n, n >= 1): quartiles at the
// positions (n + 1)p, whiskers to the most extreme values within 1.5
// interquartile ranges of the box, the values beyond them.
struct BoxSummary {
  double Q1 = 0, Median = 0, Q3 = 0;
  double Lower = 0, Upper = 0;         // whisker ends
  std::vector<double> Outside;         // the values beyond the whiskers, from 0
};
BoxSummary Summarise(const std::vector<double>& sorted);

// Half the length of the dot plot's error bar in data units, for the
// "Display:" bar ("Mean ± SD", "± SE", "± CI", "± PI") at level alpha; NaN
// for any other bar or fewer than two values.
double ErrorHalfLength(UnivariateOptions::ErrorBar bar, const std::vector<double>& values, double alpha);

// The bin (1..bins) of x among bins of width w from lo: bins closed on the
// right (the lowest value in bin 1), x compared with the edges lo + j·w
// raised by 1e-7 of the width, so that the rounding of (x − lo) / w never
// moves a value lying on an edge.
Integer BinOf(double x, double lo, double w, Integer bins);

// BinOf for the many values of one histogram. The edges lo + j·w raised by
// the fuzz are worked out once, exactly as BinOf works each out; a first
// guess from the width's reciprocal is settled by comparing with them, and
// as the edges rise with j the bin found is the one BinOf finds from any
// guess. Each bin keeps the edge below it and the edge above it, NaN where
// there is none (below bin 1, above the last), so that no comparison stops
// at the ends and the steps are taken only where the guess was off.
class Binning {
 public:
  Binning(double lo, double w, Integer bins);
  Integer operator()(double x) const {
    // The guess: x's place among the bins, held inside them.
    double t = (x - lo_) * inverse_;
    t = t >= 0 ? (t < last_ ? t : last_) : 0;  // below the span, or no number: bin 1, as BinOf
    std::size_t j = static_cast<std::size_t>(t) + 1;
    while (x <= below_[j]) --j;
    while (x > above_[j]) ++j;
    return static_cast<Integer>(j);
  }
  // Adds the values x (elements 1..n) to the counts of their bins (counts
  // 1..bins, which the caller sized).
  void Count(const std::vector<double>& x, std::vector<Integer>& counts) const;

 private:
  double lo_, inverse_, last_;
  Integer bins_;
  // below_[j] = lo + (j − 1)·w + 1e-7·w and above_[j] = lo + j·w + 1e-7·w
  // for the bins j = 1..bins, NaN beyond the ends.
  std::vector<double> below_, above_;
};

}  // namespace UnivariateLayout
