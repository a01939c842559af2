#pragma once
// What the Time Plot window computes, apart from any window: the choices of
// its controls read once into settings, and from them the series and the
// numbers of the view shown (the lag correlation, the correlogram, the
// variance-time points and line, the spectrum). The window only draws them.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/datawindow.h"
#include "platform/types.h"
#include "plots/timeseries.h"

// The five views, one a tab.
enum class TimeView { TimePlot, Lag, Correlogram, VariancePlot, Spectrum };

namespace TimePlots {

// The tabs' captions, in the tabs' order.
const std::vector<String>& ViewCaptions();
// The view a tab's caption names (in any letter case); nothing for another
// caption.
std::optional<TimeView> ParseView(const String& caption);
// The Duration menu's choice: its first row is "Constant" (no variable),
// every other row names the variable giving the notes' lengths.
std::optional<String> ParseDuration(Integer row, const String& text);

// A whole number as the labels show it.
String WholeNumber(Integer v);

// What the controls ask of one drawing.
struct Settings {
  String Time, Response;
  TimeSeries::Transform Transform = TimeSeries::Transform::None;
  TimeView Tab = TimeView::TimePlot;
  Integer Lag = 1;
  // What the series plays with: the tempo's row, the standard note range,
  // and the variable giving the notes' durations (none: "Constant").
  Integer Tempo = 2;
  bool StandardNotes = true;
  std::optional<String> Duration;
};

// The result lines a view writes under the plot; a line left unset
// keeps what its label shows.
struct Lines {
  String Lag;
  String Correlation;
  bool CorrelationShown = false;
  String Slope, Hurst;
  bool LagView = false, VarianceView = false;
};

// What the views draw from: the series of one choice of time, response and
// transform, kept until the data or the choice change, its correlogram once
// one was shown, and the numbers of the view shown. A repaint only draws.
// The series is never changed once made: copies of the result share it, so
// that a view's numbers can be worked out on a copy beside the window.
struct Result {
  bool Made = false;
  String Time, Response;
  TimeSeries::Transform Transform = TimeSeries::Transform::None;
  std::uint64_t TableVersion = 0;
  std::shared_ptr<const TimeSeries::Series> Series = std::make_shared<const TimeSeries::Series>();
  // The least and greatest time and response of the series, worked out
  // with it: a repaint of a million points then reads no point twice.
  double TimeMin = 0, TimeMax = 0, ResponseMin = 0, ResponseMax = 0;
  bool Correlated = false;
  TimeSeries::Correlogram Correlogram;
  // The view the numbers below are of, and its lines.
  TimeView Tab = TimeView::TimePlot;
  TimePlots::Lines Lines;
  // "Variance Plot": each series' points (from element 1; the single
  // series is 1), its line a + b·x where it has two points or more, and
  // the ranges of the points.
  Integer Blocks = 0;
  std::vector<std::vector<double>> VarianceX, VarianceY;
  std::vector<std::vector<double>> VarianceLine;  // {a, b}, or empty for none
  double Xmin = 0, Xmax = 0, Vmin = 0, Vmax = 0;
  // "Spectrum": the values at frequencies k/m from element 1.
  std::vector<double> Spectrum;
  Integer SpectrumLength = 0;
};

// The series of the settings' choice and the numbers of the view they show.
Result Compute(const DataWindow& data, const Settings& settings);
// The variables Compute reads of data for the settings: the time and the
// response, and the colour variable when it colours by level (a copy of
// them, with that as its own colour variable, has the series of data).
struct CopiedNames {
  std::vector<String> Continuous, Categorical;
};
CopiedNames NamesToCopy(const DataWindow& data, const Settings& settings);
// The numbers of the settings' view, from the series kept (the correlogram
// is added to it when first shown).
void ComputeView(Result& computed, const Settings& settings);

}  // namespace TimePlots
