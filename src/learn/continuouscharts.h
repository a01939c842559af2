#pragma once
// The computations of the Continuous Distributions window, of the texts and
// the settings alone: the statistic of a probability and the probability of
// a statistic in the direction of the shown tab (normal, t, chi-square, F),
// and every tab's drawing as a function of the canvas size, the settings
// and the statistic's text, so that all are testable without a window.

#include <memory>
#include <vector>

#include "platform/types.h"
#include "plot/plotclass.h"

// The window's computations, of the texts and the settings alone.
namespace ContinuousCharts {

// The tabs, each a distribution, by caption: "Normal", "t", "Chi-Square",
// "F".
enum class Density { Normal, T, ChiSquare, F };
// The normal tab's directions, by their menu texts: "Left", "Interval",
// "Right".
enum class Tail { Left, Interval, Right };
// Each read once from its text by one parser, which refuses a text that
// names none with std::invalid_argument, and written back as that text.
Density DensityFromText(const String& caption);
Tail TailFromText(const String& text);
String DensityText(Density density);
String TailText(Tail tail);

// What the computations read of the controls.
struct ProbabilitySettings {
  Density Tab = Density::Normal;  // the shown tab
  Tail Direction = Tail::Right;   // normal tab only
  Integer Df = 10;                // t
  Integer ChiDf = 2;              // chi-square
  Integer NumDf = 2;              // F numerator
  Integer DenDf = 2;              // F denominator
  String Statistic;               // the statistic field's text
  String Probability;             // the probability field's text
};
// A computation's answer: the text for the other field, and whether the
// shown tab's canvas repaints (false for an input that gives no answer).
// Message says why there is no answer to a text typed (empty for an empty
// field, which asks nothing).
struct Answer {
  String Text;
  bool Repaint = false;
  String Message;
};

// One tab's plot, drawn for a canvas of that size: the plot object, and
// the shaded area's point list (from element 1; empty when nothing is
// shaded).
struct Drawing {
  std::unique_ptr<PlotClass> Plot;
  std::vector<double> Area;
};

// The width of the statistic field: room for a statistic of ten figures
// before the point and three after it.
double StatisticFieldWidth();
// The text of a statistic in a field of that width (room), whole: with the
// decimals given ("+1.645"), fewer where the figures before the point need
// the room ("+3183098861.84"), and past that as a number and a power of ten
// ("+3.183e+13"); "Inf", "-Inf" and "*" as every number text.
String StatisticText(double x, Integer decimals, double room);
// The statistic whose probability (in the direction of the tab) is the
// number in pText, as it shows whole in a statistic field of that width:
// "" for an empty field, and with a message for a text that is not a
// number or a probability outside 0 < p <= 1.
Answer StatisticFor(const String& pText, const ProbabilitySettings& settings, double room = StatisticFieldWidth());
// The probability of the statistic in sText, four decimals: "" for an
// empty text, and with a message for a text that is not a number (whose
// plot is repainted without a shaded area).
Answer ProbabilityFor(const String& sText, const ProbabilitySettings& settings);
// The number a statistic's text stands for: the window's own "Inf" and
// "-Inf" read back as the infinities, a number too large for a double as
// its infinity, any other number as it reads; NaN for an empty text or
// one that is not a number.
double StatisticValue(const String& sText);
// One tab's plot (settings.Tab), drawn for a canvas of that size with the
// area of the statistic in sText shaded.
Drawing Compute(const PlotTarget& canvas, const ProbabilitySettings& settings, const String& sText);

}  // namespace ContinuousCharts
