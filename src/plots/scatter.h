#pragma once
// The numbers of the Bivariate Plots window's Scatter tab: the pairs of two
// continuous variables read through their transforms, and the curve chosen
// fitted through them (one per level of a categorical colour variable). The
// window reads its menus into a ScatterSettings once per change; every
// option travels as a kind from there on, and Compute reads the data set
// and the settings alone.

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "numerics/regression.h"
#include "platform/random.h"
#include "platform/types.h"
#include "plots/axistransforms.h"
#include "plots/scattercurves.h"
#include "plots/scatterfits.h"

class DataWindow;

// The window's tabs.
enum class ScatterTab { Scatter, Density, JointCI };
// "Intervals:", the band of a least-squares curve.
enum class ScatterBand { None, Confidence, Prediction, Bootstrap };
// The Density tab's "Show:".
enum class ScatterDensityShow { Density, Contours, Both };

// What the window's menus ask the drawing for, read once per change.
struct ScatterSettings {
  String XVariable, YVariable;    // "X Variable:", "Y Variable:"
  AxisTransform XTransform = AxisTransform::None, YTransform = AxisTransform::None;  // their transforms
  ScatterCurveKind Curve = ScatterCurveKind::None;  // "Fit Curve:"
  ScatterBand Intervals = ScatterBand::None;        // the band of a least-squares curve
  ScatterDensityShow DensityShow = ScatterDensityShow::Density;  // the Density tab's "Show:"
  ScatterTab Tab = ScatterTab::Scatter;             // the tab on show
  // The drag settings, 0..1: the horizontal one sets the Loess span and the
  // number of bins, the vertical one the bandwidth of the bins' densities.
  double XSlider = 0.5, YSlider = 0.5;
  // The plot's width in pixels between the ends of its horizontal axis, as
  // the window lays it out at the canvas's size: the curves and bands are
  // worked out along it, a point every 5 pixels (the bootstrap band every
  // 10). 0 before the window has laid the plot out.
  Integer Columns = 0;
  bool operator==(const ScatterSettings&) const = default;
};

// One set of pairs (all of them, or one colour level's) and the curve chosen
// fitted through them. Arrays are 1-based.
struct ScatterCurve {
  Platform::Rgb Colour{0, 0, 0};
  // The pairs; sorted by x for "Loess".
  std::vector<double> X = std::vector<double>(1, 0.0), Y = std::vector<double>(1, 0.0);
  bool Drawn = false;  // there is a curve to draw
  // Least squares: the fit on its scale, and for "LS Power" and
  // "LS Exponential" the pairs on that scale.
  enum class Scale { Linear, LogLog, LogY } FitScale = Scale::Linear;
  std::shared_ptr<RegressionSolution> Fit;
  std::vector<double> FX = std::vector<double>(1, 0.0), FY = std::vector<double>(1, 0.0);
  // "Power" (a·x^b) and "Exponential" (a·e^(b·x)).
  double A = 0, B = 0;
  // "Mean", "Median": each bin's centre and summary, bins without pairs left out.
  std::vector<double> BinX = std::vector<double>(1, 0.0), BinY = std::vector<double>(1, 0.0);
  // "Density": per bin its density curve, alternating x and y from element 1.
  std::vector<std::vector<double>> Densities;
  String Text;  // what this curve puts beside the plot (its equation, span or bins)
  // The "Bootstrap" band of "LS Linear" and "LS Power": the lines fitted to
  // resamples of the pairs the fit was made from, drawn once per result.
  ScatterFits Resampled;
  // Along the plot's columns (ScatterResult::GridX): the curve's values for
  // a least-squares fit, "Loess", "Power" and "Exponential"; the band's
  // upper and lower limits for "Confidence" and "Prediction". For
  // "Bootstrap" the limits are at ScatterResult::BootstrapX.
  std::vector<double> Along, Upper, Lower;
};

// What the Scatter tab shows, from the data set and the settings alone.
struct ScatterResult {
  std::vector<double> X = std::vector<double>(1, 0.0), Y = std::vector<double>(1, 0.0);  // every pair read
  std::vector<Integer> Map = std::vector<Integer>(1, 0);  // the observation of each pair
  String XLabel, YLabel;
  double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;  // of the pairs read
  bool ZeroXVariability = false;  // all x equal: no curve
  std::vector<ScatterCurve> Curves;  // one, or one per level of a categorical colour variable
  String Equation;   // the text beside the plot
  String Bandwidth;  // "Bandwidth = ..." of the last bin density, or empty
  double Alpha = 0.05;  // the data set's confidence level's, for the bands
  // The x of the plot's columns the curves are worked out at: the left end
  // of the axis, then every 5 pixels across (every 10 for the bootstrap
  // band); empty while the plot is not laid out.
  std::vector<double> GridX, BootstrapX;
};

namespace Scatter {

// The kind a tab's caption or a menu's text names (in any letter case);
// nothing for a text that names none.
std::optional<ScatterTab> ParseTab(const String& caption);
std::optional<ScatterBand> ParseBand(const String& text);
std::optional<ScatterDensityShow> ParseDensityShow(const String& text);

// The pairs and the curves fitted through them, from the data set and the
// settings alone (and, for a bootstrap band, the program's random stream).
ScatterResult Compute(const DataWindow& data, const ScatterSettings& settings);
// The same on any thread, the bootstrap band's resamples drawn from a copy
// of the program's random stream (which the caller resumes from draws). A
// work stopped (cancelled set) gives an incomplete result, to be dropped.
ScatterResult Compute(const DataWindow& data, const ScatterSettings& settings, Platform::UniformStream& draws,
                      const std::atomic<bool>* cancelled);
// Whether the settings' result draws on the random stream: the "Bootstrap"
// band of "LS Linear" and "LS Power".
bool Resamples(const ScatterSettings& settings);
// The curves' and bands' values along the plot's columns, from the result
// and settings.Columns alone: Compute ends with it, and a window whose plot
// only changed its width runs it again on the result it has.
void AlongColumns(ScatterResult& result, const ScatterSettings& settings);

}  // namespace Scatter

