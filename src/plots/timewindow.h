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
//
// On a large data set the series is worked out beside the window from a
// copy of the variables it reads, made a part at each turn of the event
// loop: the plot is empty and the pointer shows
// the work until it comes; a new choice, an edit or closing the window
// stops it. On a larger one the numbers of a view chosen later (a tab, a
// lag) are worked out beside the window too, from the series kept, and the
// picture of the plot's shapes is made beside it: the canvas shows the
// empty plot till the picture comes, and every paint after shows the
// picture kept until something it shows changes.

#include <cstdint>
#include <memory>

#include "data/besidework.h"
#include "platform/controls.h"
#include "platform/playback.h"
#include "platform/ticker.h"
#include "plot/plotwindow.h"
#include "plots/noteplayback.h"
#include "plots/timeplots.h"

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

  // The Play button: starts a playback, or stops the one playing or the
  // notes being read for one.
  void PlayPressed();
  // Whether the notes of a playback are being read beside the window.
  bool TonesComing() const { return tones_.Running(); }
  // Ends a playback at once, releasing its note, and shows "Play".
  void StopMusic();

  TimePlots::Settings Settings() const;
  // A canvas's paint: the shown tab's view.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  void UpdateWindow() override;
  // A new choice of variables or transform: on a large data set the work
  // waits for the next turn of the event loop and the paints due by then,
  // so that the menu closes and shows the choice at once, the pointer
  // showing the window at work until the plot follows.
  void ChoiceChanged();
  // Whether a choice waits to be worked out.
  bool ChoicePending() const { return choicesAsked_ != choicesMade_; }
  // Whether a series or a view's numbers are being worked out beside the
  // window, and whether a picture is being made beside it.
  bool Computing() const { return work_.Running() || view_.Running(); }
  bool Drawing() const { return draw_.Running(); }
  // From this many observations a view's numbers and the picture are made
  // beside: at a million a correlogram or a picture of the series takes a
  // fifth of a second (a test sets fewer).
  static inline Integer DrawnBesideFrom = BesideWork::kFrom;
  // The cells of the copy of the variables taken at each turn (test seam).
  static inline Integer CellsCopiedAtOnce = BesideWork::PartCopy::kCopyStep;
  // From this many observations a choice waits so: at a million the series
  // takes half a second, which the open menu is not to stand for (a test
  // sets fewer).
  static inline Integer ComputedAfterPaintFrom = 100000;
  // An edit or a sort of the data window: the series is read again at once
  // (the music plays on until the notice).
  void DataEdited() override;
  // The spectrum read-out for the pointer at canvas column x.
  void SpectrumPointer(double x);

  // The series of the settings' choice, worked out again only when that
  // choice or the data changed since the last call, and the numbers of the
  // view the settings show.
  TimePlots::Result& ComputedFor(const TimePlots::Settings& settings);

  // The drawing of the view computed last on a plot whose target has the
  // canvas's size.
  static void Draw(PlotClass& plot, const TimePlots::Result& computed, const TimePlots::Settings& settings);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  bool OnKey(const Platform::KeyPress& key) override;
  // What is copied or saved is the plot of the choices shown.
  void EditCopy() override;
  void FileSave() override;
  void OnLeaving() override {
    work_.Stop();
    view_.Stop();
    draw_.Stop();
    tones_.Stop();
  }
  void LetGoOfResults() override;

 private:
  // Works the settings' series out beside the window, the plot empty till
  // it comes; the data's version then is the series'.
  void StartSeries(const TimePlots::Settings& settings, std::uint64_t version);
  // The series worked out beside, shown with the view then chosen.
  void TakeSeries(TimePlots::Result& result);
  // Waits for the series, the view and the picture under way, so that the
  // plot holds the drawing of the view shown.
  void FinishWork();
  PlotCanvas* ShownCanvas() const;
  void InvalidateCanvases();
  bool DrawnBeside() const { return DataSet && DataSet->Observations >= DrawnBesideFrom; }
  // Works the numbers of the settings' view out beside the window from the
  // series kept; the plot is empty till they come.
  void StartView(const TimePlots::Settings& settings);
  // The numbers of the settings' view, beside on a large data set.
  void ComputeShownView(const TimePlots::Settings& settings);
  // A canvas's paint: directly, or on a large data set the picture kept, or
  // the plot's shapes lent to a work beside that makes their picture.
  void PaintCanvas(Platform::Surface& g, PlotCanvas& canvas);
  // The pointer shows work while any work of the window runs.
  void ShowAtWork() { ShowWorking(work_.Running() || view_.Running() || draw_.Running() || tones_.Running()); }
  // Plays the tones, or keeps "Play" when there are none.
  void Launch(std::vector<Tone> tones);
  // The result of the controls, and its lines under the plot.
  void Recompute();
  void ShowLines(const TimePlots::Lines& lines);
  TimePlots::Result computed_;
  Integer choicesAsked_ = 0, choicesMade_ = 0;
  TimePlots::Settings shown_;
  using Work = BesideWork::CopiedWork<TimePlots::Result>;
  BesideWork::PartCopiedJob<Work, TimePlots::Result> work_{*this,
                                                           CellsCopiedAtOnce,
                                                           {[this] { return DataSet; }, [this] { UpdateWindow(); },
                                                            [this](TimePlots::Result& r) { TakeSeries(r); },
                                                            &BesideWork::Job::AtWorkStart}};
  BesideWork::Job view_{*this};
  BesideWork::Job draw_{*this};
  BesideWork::Job tones_{*this};
  // What a picture shows: the canvas, the count of changes to what the
  // views show when it was drawn, and the canvas's size.
  struct PictureKey {
    const PlotCanvas* Canvas = nullptr;
    Integer Changes = -1, Width = 0, Height = 0;
    bool operator==(const PictureKey&) const = default;
  };
  Integer changes_ = 0;
  // A plot like the window's, of its size, on which a view is drawn beside
  // the window.
  struct BesideDrawing {
    explicit BesideDrawing(const PlotClass& like);
    FixedPlotTarget Target;
    std::unique_ptr<PlotClass> Plot;
  };
  // The picture in the plot's buffer, or being made beside for it.
  PictureKey drawn_;
  // The choice and data version of the series under way beside.
  TimePlots::Settings working_;
  std::uint64_t workingVersion_ = 0;
};
