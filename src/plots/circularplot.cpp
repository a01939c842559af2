/*
 * Turns a variable's values into angles on a circle and prepares the numbers that the chosen
 * display needs, leaving the drawing to others. Compute leads: it reads the modulus, fetches the
 * values, replaces them by angles in place, finds each value's colour group, fills the rose or the
 * density, and last sums sines and cosines. The groups have to be known before those steps, which
 * index their arrays by them. The small functions before it hold the geometry and the slider
 * scales, and depend on nothing but their arguments.
 */
#include "plots/circularplot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "numerics/extraction.h"
#include "numerics/kde.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

namespace CircularPlot {

using CategoricalColours::CodeOf;
using CategoricalColours::Colouring;
using Platform::At;
using Platform::Index;
using Platform::UpperBound;

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

double Angle(double x, double m) {
  // Taking the floor brings negative values round as well: x = −6 under m = 24 gives −6 + 24 = 18,
  // three quarters of a turn. With a negative m the angles run the other way.
  const double a = kTwoPi * (x - m * std::floor(x / m)) / m;
  // x a hair below a multiple of m rounds up to a full turn, the direction
  // of 0; -0 is 0 too, and so is a modulus so small that x/m overflows.
  if (!(a > 0 && a < kTwoPi)) return 0;
  return a;
}

std::vector<String> ScaleLabels(double m) {
  return {StringRoutines::SigFigs(0.25 * m, 3), StringRoutines::SigFigs(0.5 * m, 3),
          StringRoutines::SigFigs(0.75 * m, 3)};
}

Integer BinCount(double xSlider) {
  // The slider's 0.2 gives 1 + 5.8 = 6.8, cut to 6 bins; 30 is reached only at the far end.
  return std::clamp<Integer>(Platform::TruncToInteger(1 + 29 * xSlider), 1, 30);
}

Integer BinOf(double angle, Integer bins) {
  // With 6 bins a quarter turn is 1.5 bin widths, so its floor 1 plus 1 puts it in bin 2. The
  // clamp below catches an angle just under a full turn whose product rounds up to bins.
  const Integer j = Platform::TruncToInteger(std::floor(angle * static_cast<double>(bins) / kTwoPi)) + 1;
  return std::clamp<Integer>(j, 1, bins);
}

double Bandwidth(DensityKernel kernel, double xSlider) {
  // The divisor grows from 5 to 100 with the slider, so dragging towards 1 narrows the bandwidth;
  // at 0.2 it is 24.
  return kTwoPi * KernelDensityEstimation::KernelEquivalence(DensityKernels::Name(kernel)) / (5 + 95 * xSlider);
}

std::vector<double> BandFactors(const std::vector<Integer>& counts) {
  const Integer groups = Platform::UpperBound(counts);
  std::vector<double> factor(Platform::Index(groups) + 1, 1.0);
  double sum = 0;
  for (Integer k = 1; k <= groups; ++k) {
    const double c = static_cast<double>(Platform::At(counts, k));
    // Leading empty groups keep the factor 1 and avoid a division by zero; a later empty group
    // multiplies by √1 and adds no band.
    if (sum != 0) {
      const double before = Platform::At(factor, k - 1);
      // Counts 1 and 3 give the factors 1 and 1 + (√4 − 1) · 1 = 2. The first band then ends at
      // half the bar's length, and the square of a half is its share, 1 of 4.
      Platform::At(factor, k) = before + (std::sqrt(1 + c / sum) - 1) * before;
    }
    sum += c;
  }
  return factor;
}

void BarOutline(double cx, double cy, double start, double end, double radius, double inner, double outer,
                std::vector<double>& points) {
  // Element 0 is padding for the 1-based arrays; assigning also drops the previous outline, so a
  // caller can reuse one vector for many bars.
  points.assign(1, 0.0);
  const double ri = (0.05 + 0.9 * inner) * radius;
  const double ro = (0.05 + 0.9 * outer) * radius;
  auto add = [&points, cx, cy](double r, double a) {
    points.push_back(cx + r * std::sin(a));
    points.push_back(cy - r * std::cos(a));
  };
  // Steps per arc, about 40 for a full turn but at least 10, so that a narrow bar still has curved
  // ends.
  const Integer m = std::max<Integer>(10, Platform::RoundToInteger(40 * (end - start)));
  const double md = static_cast<double>(m);
  add(ri, kTwoPi * start);
  // The padding, the two end corners and two arcs of m + 1 points come to 1 + 4 + 4(m + 1) = 4m +
  // 9 numbers.
  points.reserve(Platform::Index(4 * m + 9));
  for (Integer t = 0; t <= m; ++t) add(ro, kTwoPi * (start + (end - start) * static_cast<double>(t) / md));
  // The inner arc runs backwards, so the outline goes round the bar without crossing itself.
  for (Integer t = m; t >= 0; --t) add(ri, kTwoPi * (start + (end - start) * static_cast<double>(t) / md));
  points.push_back(points[1]);
  points.push_back(points[2]);
}

CircularShow ShowFromText(const String& text) {
  using S = CircularShow;
  static constexpr std::pair<const char*, CircularShow> shows[] = {
      {"None", S::None}, {"Direction", S::Direction}, {"Density", S::Density}, {"Histogram", S::Histogram}};
  return Numerics::OptionFromText(text, shows, "display");
}

namespace {

// The level of each value under a categorical colouring, 0 otherwise.
std::vector<Integer> GroupsOf(const DataWindow& d, const CircularResult& c) {
  std::vector<Integer> group(Index(c.N) + 1, 0);
  if (c.Colour.Kind != Colouring::Categorical) return group;
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer k = CodeOf(d, c.Colour.Index, At(c.Observation, i));
    // Codes outside 1 to Levels fall to 0, so a group can index any array of Levels + 1 elements
    // unchecked.
    At(group, i) = k >= 1 && k <= c.Colour.Levels ? k : 0;
  }
  return group;
}

void ComputeRose(const DataWindow& d, CircularResult& c, double xSlider) {
  const Integer bins = BinCount(xSlider);
  c.RoseBins = bins;
  c.Bins = "Bins = " + Platform::NumberText(static_cast<double>(bins));
  const bool categorical = c.Colour.Kind == Colouring::Categorical;
  const bool shaded = c.Colour.Kind == Colouring::Continuous;
  const Integer groups = categorical ? c.Colour.Levels : 0;
  std::vector<Integer>& count = c.Count;
  count.assign(Index(bins) + 1, 0);
  // Groups' counts bin by bin, groups 0 to G (0: no colour value).
  std::vector<std::vector<Integer>>& groupCount = c.GroupCount;
  if (categorical) groupCount.assign(Index(bins) + 1, std::vector<Integer>(Index(groups) + 1, 0));
  std::vector<double>& shade = c.Shade;
  shade.assign(Index(bins) + 1, 0.0);
  std::vector<Integer>& shadedCount = c.ShadedCount;
  shadedCount.assign(Index(bins) + 1, 0);
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer j = BinOf(At(c.Angle, i), bins);
    ++At(count, j);
    // Group 0 is counted too, so a bin's group counts add up to its total, though BandFactors
    // passes over that element.
    if (categorical) ++At(At(groupCount, j), At(c.Group, i));
    if (shaded) {
      const Integer o = At(c.Observation, i);
      // A value without a colour value still lengthens its bar but stays out of the sum and the
      // count behind the mean shade.
      if (CategoricalColours::PresentOf(d, c.Colour.Index, o)) {
        ++At(shadedCount, j);
        At(shade, j) += CategoricalColours::LevelOf(d, o);
      }
    }
    Platform::YieldNow();
  }
  Integer largest = 0;
  for (Integer j = 1; j <= bins; ++j) largest = std::max(largest, At(count, j));
  c.MostInBin = largest;
}

void ComputeDensity(CircularResult& c, const CircularSettings& s) {
  const double h = Bandwidth(s.Kernel, s.XSlider);
  c.Bins = KernelDensityEstimation::BandwidthText(DensityKernels::Name(s.Kernel), h);
  const bool categorical = c.Colour.Kind == Colouring::Categorical;
  if (c.Colour.Kind == Colouring::Continuous) c.Msg = "Density shading is not available";
  // The angles of each group, gathered in one pass (group 0: all values
  // without categorical colouring, or those without a colour value).
  const Integer columns = categorical ? c.Colour.Levels : 1;
  std::vector<std::vector<double>> values(Index(columns) + 1, std::vector<double>(1));
  for (Integer i = 1; i <= c.N; ++i) {
    const Integer k = categorical ? At(c.Group, i) : 1;
    // Without categorical colouring all values go to column 1; with it, values of group 0 enter no
    // column and so no curve.
    if (k >= 1) At(values, k).push_back(At(c.Angle, i));
  }
  std::vector<std::vector<double>>& density = c.Density;
  density.assign(Index(columns) + 1, {});
  double largest = 0;
  for (Integer k = 1; k <= columns; ++k) {
    Numerics::DensityEstimatesOriginal(DensityKernels::Name(s.Kernel), At(values, k), h, 0, kTwoPi, At(density, k));
    // One maximum over all columns puts the groups' shapes on a common scale. It stays 0 when no
    // column has a positive density.
    for (Integer j = 1; j <= 128; ++j) largest = std::max(largest, At(At(density, k), j));
    Platform::YieldNow();
  }
  c.MostDensity = largest;
}

}  // namespace

bool ReadsValues(const CircularSettings& s) {
  const Platform::TypedNumber typed = Platform::ReadTypedNumber(s.Modulus);
  // Has to agree with the early returns on the modulus in Compute, as the window decides by it
  // whether to work on a copy of the data.
  return typed.IsNumber() && typed.Value != 0;
}

void NamesRead(const DataWindow& d, const CircularSettings& s, std::vector<String>& continuous,
               std::vector<String>& categorical) {
  // The window builds its copy of the data from these two lists, so a variable that Compute comes
  // to read must be named here as well. A colour number outside the variable list adds nothing.
  continuous = {s.Variable};
  categorical.clear();
  const Integer colour = d.ColourVariable;
  if (colour < 1 || colour > UpperBound(d.Variable)) return;
  const String& name = At(d.Variable, colour);
  (d.IsCategorical(name) ? categorical : continuous).push_back(name);
}

CircularResult Compute(const DataWindow& d, const CircularSettings& s) {
  Platform::NotInPaint("CircularPlot::Compute");
  CircularResult c;
  c.Show = s.Show;
  c.Jitter = s.YSlider;
  // An empty modulus or 0 leaves the plot blank without a word; a text
  // that is not a number in full ("24x") is said to be none, never read as
  // its start. Without a modulus the values are not read: the window opens
  // so, at once on ten million rows.
  const Platform::TypedNumber typed = Platform::ReadTypedNumber(s.Modulus);
  if (!typed.IsNumber()) {
    c.Msg = "Modulus: " + typed.Message;
    return c;
  }
  const double m = typed.Value;
  if (m == 0) return c;
  // Angle holds the raw values until the loop below converts them; Observation keeps the data
  // set's number for each, which the colour lookups need.
  c.Observation = Numerics::NumericalData(d, d.ContinuousID(s.Variable), c.Angle, "");
  c.N = UpperBound(c.Angle);
  if (c.N < 1) return c;
  c.Drawable = true;
  c.Scale = ScaleLabels(m);
  for (Integer i = 1; i <= c.N; ++i) {
    At(c.Angle, i) = Angle(At(c.Angle, i), m);
    Platform::YieldNow();
  }
  c.Colour = CategoricalColours::Classify(d);
  // Reads N, Observation and Colour from the result, so it comes after all three are set.
  c.Group = GroupsOf(d, c);

  if (s.Show == CircularShow::Density) {
    ComputeDensity(c, s);
  } else if (s.Show == CircularShow::Histogram) {
    ComputeRose(d, c, s.XSlider);
  }

  const Integer sums = c.Colour.Kind == Colouring::Categorical ? c.Colour.Levels : 0;
  c.SinSum.assign(Index(sums) + 1, 0.0);
  c.CosSum.assign(Index(sums) + 1, 0.0);
  for (Integer i = 1; i <= c.N; ++i) {
    const double a = At(c.Angle, i);
    const Integer k = At(c.Group, i);
    // Without categorical colouring each group is 0, so element 0 sums all values. Angles of a
    // quarter and a half turn give a sine sum of 1 and a cosine sum of −1, which points to three
    // eighths of a turn.
    At(c.SinSum, k) += std::sin(a);
    At(c.CosSum, k) += std::cos(a);
  }
  return c;
}

}  // namespace CircularPlot
