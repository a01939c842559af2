#pragma once
// The Time Plot window: a continuous response ordered by a time variable,
// shown as a series on five tabs through one plot object:
//
//   "Time Plot"      the pairs joined in time order
//   "Lag"            each value against the value L positions later, with
//                    the correlation of those pairs
//   "Correlogram"    the autocorrelations up to half the series' length
//   "Variance Plot"  log variance of block means against log block size,
//                    with the fitted slope and the Hurst parameter
//   "Spectrum"       the moduli of the Fourier coefficients against
//                    frequency, read off under the pointer
//
// Under a categorical colour variable the series is split: every level its
// own series in its colour (the spectrum takes all pairs together). A
// change of a control or of the data computes the shown view's numbers and
// a paint only draws them; the series and its autocorrelations are worked
// out once for a choice of variables and kept until the data or the choice
// change.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/playback.h"
#include "platform/ticker.h"
#include "plot/plotwindow.h"
#include "plots/noteplayback.h"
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

}  // namespace TimePlots

// What the controls ask of one drawing.
struct TimeSettings {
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
struct TimeLines {
  String Lag;
  String Correlation;
  bool CorrelationShown = false;
  String Slope, Hurst;
  bool LagView = false, VarianceView = false;
};

// What the views draw from: the series of one choice of time, response and
// transform, kept until the data or the choice change, its correlogram once
// one was shown, and the numbers of the view shown. A repaint only draws.
struct TimeComputed {
  bool Made = false;
  String Time, Response;
  TimeSeries::Transform Transform = TimeSeries::Transform::None;
  std::uint64_t TableVersion = 0;
  TimeSeries::Series Series;
  bool Correlated = false;
  TimeSeries::Correlogram Correlogram;
  // The view the numbers below are of, and its lines.
  TimeView Tab = TimeView::TimePlot;
  TimeLines Lines;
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

namespace TimePlots {

// The series of the settings' choice and the numbers of the view they show.
TimeComputed Compute(const DataWindow& data, const TimeSettings& settings);
// The numbers of the settings' view, from the series kept (the correlogram
// is added to it when first shown).
void ComputeView(TimeComputed& computed, const TimeSettings& settings);

}  // namespace TimePlots

class TimeWindow : public PlotWindow {
 public:
  explicit TimeWindow(DataWindow& data);
  // Stops a playback and releases its note; the run is joined.
  ~TimeWindow() override;

  // --- Controls
  Platform::TabStrip* ShowPanel = nullptr;
  PlotCanvas* TimePlot = nullptr;
  PlotCanvas* LagCanvas = nullptr;
  PlotCanvas* Correlogram = nullptr;
  PlotCanvas* VariancePlot = nullptr;
  PlotCanvas* SpectrumCanvas = nullptr;
  Platform::CommandButton* PlayButton = nullptr;
  Platform::ChoiceMenu* TempoMenu = nullptr;
  Platform::TextLabel* VarianceSlopeText = nullptr;
  Platform::TextLabel* HurstText = nullptr;
  Platform::ChoiceMenu* DurationMenu = nullptr;
  Platform::TextLabel* StaticText7 = nullptr;
  Platform::SliderBar* LagSlider = nullptr;
  Platform::TextLabel* LagText = nullptr;
  Platform::TextLabel* StaticText8 = nullptr;
  Platform::TextLabel* StaticText9 = nullptr;
  Platform::TextLabel* CorrelationText = nullptr;
  Platform::TextLabel* FrequencyText = nullptr;
  Platform::TextLabel* PeriodText = nullptr;
  Platform::TickBox* ScaleBox = nullptr;
  Platform::ChoiceMenu* ResponseMenu = nullptr;
  Platform::TextLabel* StaticText3 = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* TimeMenu = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::ChoiceMenu* YTransformMenu = nullptr;

  bool AllowDraw = false;
  // The playback: made at the first press of Play and kept. Window and run
  // share the player.
  std::unique_ptr<MusicThread> Music;
  std::shared_ptr<Platform::NotePlayer> ScatterPlayer;
  std::unique_ptr<Platform::Ticker> Timer1;

  // The Play button: starts a playback, or stops the one playing.
  void PlayPressed();
  // Ends a playback at once, releasing its note, and shows "Play".
  void StopMusic();

  TimeSettings Settings() const;
  // A canvas's paint: the shown tab's view.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  void UpdateWindow() override;
  // An edit or a sort of the data window: the series is read again at once
  // (the music plays on until the notice).
  void DataEdited() override;
  // The spectrum read-out for the pointer at canvas column x.
  void SpectrumPointer(double x);

  // The series of the settings' choice, worked out again only when that
  // choice or the data changed since the last call, and the numbers of the
  // view the settings show.
  TimeComputed& ComputedFor(const TimeSettings& settings);

  // The drawing of the view computed last on a plot whose target has the
  // canvas's size.
  static void Draw(PlotClass& plot, const TimeComputed& computed, const TimeSettings& settings);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  bool OnKey(const Platform::KeyPress& key) override;

 private:
  void InvalidateCanvases();
  // The result of the controls, and its lines under the plot.
  void Recompute();
  void ShowLines(const TimeLines& lines);
  TimeComputed computed_;
  TimeSettings shown_;
};
