#pragma once
// The fits behind the curves of the Bivariate Plots window: the local line,
// the iterative power and exponential laws, bin summaries, the bootstrap
// resamples of a straight line and the joint confidence region of a line's
// two coefficients. They read no control: what the window's menus and drag
// settings decide is passed in.
//
// Data arrays are 1-based (element 0 unused, n = upper bound); coefficient
// arrays are 0-based as the callers use them.

#include <atomic>
#include <functional>
#include <vector>

#include "numerics/vectors.h"
#include "platform/random.h"
#include "platform/types.h"

class ScatterFits {
 public:
  // --- Local line ("Loess") ----------------------------------------------
  // The span for a horizontal drag setting in 0..1.
  static double LoessSpan(double xSlider) { return 0.1 + 0.9 * xSlider; }
  // The tricube-weighted line through the Trunc(n·span) pairs nearest to x0,
  // evaluated at x0. x must be sorted ascending (y carried along). Not a
  // number when the weighted pairs do not hold two distinct x values.
  static double LoessFit(const std::vector<double>& x, const std::vector<double>& y, double x0,
                         double span);

  // --- Iterative laws ----------------------------------------------------------
  // y = a·x^b over the pairs with x > 0: b is where the least-squares
  // multiplier of y on x^b equals the one weighted by 1/x. est(0) = a,
  // est(1) = b; est(0) = 0 when the iteration fails.
  static void DirectVariation(const std::vector<double>& x, const std::vector<double>& y,
                              std::vector<double>& est);
  // y = a·e^(b·x) by least squares on the scale of y; est as above.
  static void FitExponential(const std::vector<double>& x, const std::vector<double>& y,
                             std::vector<double>& est);

  // --- Bins ----------------------------------------------------------------------
  // The number of bins of the binned curves for a drag setting: 1 to 10.
  static Integer BinCount(double xSlider);
  // The mean (or median) of the y whose x lies in [lo, hi), or [lo, hi] for
  // the last bin; false, leaving value alone, for an empty bin.
  static bool BinSummary(const std::vector<double>& x, const std::vector<double>& y, double lo,
                         double hi, bool last, bool mean, double& value);

  // --- Bootstrap of a straight line -------------------------------------------------
  static constexpr Integer kResamples = 200;
  // Fits the line to kResamples resamples of the pairs and keeps the lines
  // whose fit is a line (a resample whose x are all equal has none), element
  // 0 the intercept, element 1 the slope, in BootstrapCurves(1..). For the
  // power curve the pairs are the logarithms.
  void BootstrapEstimates(const std::vector<double>& x, const std::vector<double>& y);
  // The same from a copy of the shared stream, on any thread: n draws for
  // every resample, whether its line is kept or not. Over many pairs the
  // resamples are made in parts on several threads, each line the one made
  // in turn. A work stopped (cancelled set) leaves off within a fraction of
  // a second and keeps no line.
  void BootstrapEstimates(const std::vector<double>& x, const std::vector<double>& y, Platform::UniformStream& draws,
                          const std::atomic<bool>* cancelled = nullptr);
  // Test seam: called as a part takes resample i, on its thread, with the
  // work's cancel flag (null when it has none).
  static inline std::function<void(Integer i, const std::atomic<bool>* cancelled)> AtResampleTaken;
  // The kept lines evaluated at x (back on the scale of y for the power
  // curve), the values that are numbers sorted ascending in values(1..).
  void BootstrapPredict(double x, bool power, std::vector<double>& values) const;
  // Lower and upper percentile of the predictions at x for the level alpha;
  // both not a number when no kept line predicts a number there.
  void BootstrapLimits(double x, bool power, double alpha, double& lower, double& upper) const;
  std::vector<DoubleVector> BootstrapCurves = std::vector<DoubleVector>(1);

  // --- Counting ------------------------------------------------------------------
  // The largest of values(1..); 0 when there is none.
  static Integer MaximumInteger(const std::vector<Integer>& values);
  // The largest number of codes(1..) that share one code above 0; codes
  // below 1 are not counted.
  static Integer MaxCategories(const std::vector<Integer>& codes);

  // --- Joint confidence region of a line's intercept and slope -------------------
  struct JointRegion {
    enum class Kind { NoRegion, Point, Ellipse };
    Kind Shape = Kind::NoRegion;
    double Intercept = 0;
    double Slope = 0;
    double InterceptError = 0;  // SE of the intercept
    double SlopeError = 0;
    double F = 0;               // FInverse(0.05, 2, n − 2)
    double UMin = 0;
    double UMax = 0;
    // 129 points (u, v), u the intercept, from element 1: the upper arc left to
    // right, then the lower arc back.
    std::vector<double> Outline = std::vector<double>(1);
  };
  // The 95% region (β − β̂)ᵀ XᵀX (β − β̂) ≤ 2 s² F. NoRegion with fewer than
  // three pairs or fewer than two distinct x; Point when the pairs lie on a
  // line.
  static JointRegion JointConfidenceRegion(const std::vector<double>& x,
                                           const std::vector<double>& y);
};
