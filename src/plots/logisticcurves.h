#pragma once
// The fits the Logistic Plot window draws: the probability of one level of a
// categorical response against one continuous predictor, from a logistic
// regression with a constant and that predictor, one per colour level under
// a categorical colouring. The window reads its controls into a
// LogisticPlotSettings; Compute reads the data set and the settings alone.

#include <memory>
#include <vector>

#include "platform/types.h"

class DataWindow;

// One fitted curve: a constant and a slope, and the curve and its band
// every fourth pixel over [xmin, xmax] (lists x1, y1, x2, y2, ... from
// element 1). Fitted is false when the fit has no maximum.
struct LogisticCurve {
  bool Fitted = false;
  Double B0 = 0, B1 = 0;
  Double Var0 = 0, Var1 = 0, Cov01 = 0;
  std::vector<Double> Points = std::vector<Double>(1);
  std::vector<Double> Upper = std::vector<Double>(1);
  std::vector<Double> Lower = std::vector<Double>(1);
};

// What the controls ask of the plot.
struct LogisticPlotSettings {
  String Response;     // "Response:"
  String Predictor;    // "Predictor:"
  String Level;        // "Show:": the level whose probability is drawn
  Integer Event = 1;   // that level's code in the data as they are now
  bool Bands = false;  // "Confidence Bands"
};

// The fits of the settings, before they are sampled at the plot's width.
struct LogisticPlotResult {
  bool Drawable = false;  // the predictor and the response give two observations or more
  String YTitle, XTitle;  // "Probability of ...", the predictor
  Double Xmin = 0, Xmax = 0;
  bool Bands = false;     // each curve with its pointwise band
  Double Z = 0;           // the band's normal quantile; 0 for no band
  // The curves that have a fit (constant and slope, no points yet), each
  // with its colour level (0: the uncoloured curve).
  struct Line {
    Integer Colour = 0;
    LogisticCurve Fit;
  };
  std::vector<Line> Lines;
  String Text;  // what AlphaText shows: the equation, the failure or nothing
};

namespace LogisticCurves {

// The fit of level `event` (a response code) against every other code
// among the observations (x(i), codes(i)), without its points.
LogisticCurve Fit(const std::vector<Double>& x, const std::vector<Integer>& codes, Integer event);
// The fitted curve and its band at z, sampled for a plot `width` pixels wide
// over [xmin, xmax].
void Sample(LogisticCurve& curve, Double xmin, Double xmax, Integer width, Double z);
// The observations of the settings and a fit per curve.
LogisticPlotResult Compute(const DataWindow& data, const LogisticPlotSettings& settings);
// The same with the categorical variable that colours the curves named (""
// for none): data's, which a copy of data, with no colouring, cannot tell.
LogisticPlotResult Compute(const DataWindow& data, const LogisticPlotSettings& settings, const String& levelColour);
// The name of the variable data colours by when it colours by level; ""
// for none (a numeric colour variable draws one curve, as no colouring
// does).
String LevelColour(const DataWindow& data);
// The variables Compute reads for the settings: the predictor, as a
// continuous one; the response and the level colour, as categorical ones.
void NamesRead(const DataWindow& data, const LogisticPlotSettings& settings, std::vector<String>& continuous,
               std::vector<String>& categorical);
// "Ln(odds) = " and the fit with three significant figures.
String Equation(const LogisticCurve& curve, const String& predictor);

}  // namespace LogisticCurves

