#include "plots/timewindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/sorting.h"
#include "platform/alerts.h"
#include "platform/app.h"
#include "numerics/stringroutines.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/graphs.h"

namespace {

using Platform::At;
using Platform::UpperBound;
using TimeSeries::Series;

const Platform::Rgb kBlack{0, 0, 0};

// One series as points joined in time order, lines under the discs.
void DrawPoints(PlotClass& p, const std::vector<double>& x, const std::vector<double>& y, Integer group) {
  p.SetColour(Graphs::Lighten(Numerics::GroupColour(group)));
  p.DrawClipLines(x, y);
  p.DrawPoints(x, y, group);
}

void DrawTimePlot(PlotClass& p, const TimePlots::Result& c, const String& time) {
  const Series& s = *c.Series;
  p.Ymin = c.ResponseMin;
  p.Ymax = c.ResponseMax;
  p.VerticalAxis(s.Title);
  p.Xmin = c.TimeMin;
  p.Xmax = c.TimeMax;
  p.HorizontalAxis(time);
  p.Opacity = 80;
  if (!s.Split) {
    DrawPoints(p, s.X, s.Y, 0);
    return;
  }
  for (Integer k = 1; k <= s.K; ++k) DrawPoints(p, At(s.GroupX, k), At(s.GroupY, k), k);
}

void DrawLag(PlotClass& p, const TimePlots::Result& c, Integer lag) {
  const Series& s = *c.Series;
  const String lagText = TimePlots::WholeNumber(lag);
  p.Ymin = c.ResponseMin;
  p.Ymax = c.ResponseMax;
  p.VerticalAxis(s.Title + " (n + " + lagText + ")");
  p.Xmin = p.Ymin;
  p.Xmax = p.Ymax;
  p.HorizontalAxis(s.Title + " (n)");
  // In runs: a shape each, made one by one, held a lag plot of a million
  // pairs for a fifth of a second.
  auto pairs = [&](const std::vector<double>& v, Integer group) {
    const Integer n = std::max<Integer>(UpperBound(v) - lag, 0);
    if (n < 1) return;
    const std::vector<double> x(v.begin(), v.begin() + n + 1);
    std::vector<double> later(1, 0.0);
    later.insert(later.end(), v.begin() + 1 + lag, v.begin() + 1 + lag + n);
    p.DrawPoints(x, later, group);
  };
  if (s.Split) {
    for (Integer k = 1; k <= s.K; ++k) pairs(At(s.GroupY, k), k);
    return;
  }
  pairs(s.Y, 0);
}

void DrawCorrelogram(PlotClass& p, const Series& s, const TimeSeries::Correlogram& c) {
  p.Ymin = -1;
  p.Ymax = 1;
  p.VerticalAxis("Correlation");
  const Integer maxLag = c.MaxLag;
  p.Xmin = 0;
  p.Xmax = static_cast<double>(maxLag + 1);
  p.HorizontalAxis("Lag");
  p.SetColour(Graphs::Lighten(kBlack));
  p.DrawClipLine(1, 0, static_cast<double>(maxLag), 0);
  // The line of one series; past its own length it runs along zero.
  auto line = [&](const std::vector<double>& v, const std::vector<double>& r) {
    if (r.empty()) return;
    const Integer last = std::min(maxLag, std::max<Integer>(UpperBound(v), 1));
    for (Integer j = 1; j < last; ++j) {
      p.DrawClipLine(static_cast<double>(j), At(r, j), static_cast<double>(j + 1), At(r, j + 1));
      Platform::YieldNow();
    }
    if (last < maxLag) p.DrawClipLine(static_cast<double>(last), 0, static_cast<double>(maxLag), 0);
  };
  if (!s.Split) {
    p.SetColour(kBlack);
    line(s.Y, c.Lines[0]);
    return;
  }
  for (Integer k = 1; k <= s.K; ++k) {
    p.SetColour(Numerics::GroupColour(k));
    line(At(s.GroupY, k), At(c.Lines, k));
  }
}

// Ymin and Ymax spanning the points and at least the width of the x range.
void VarianceRange(PlotClass& p, double vmin, double vmax) {
  const double mid = (vmax + vmin) / 2, half = (p.Xmax - p.Xmin) / 2;
  p.Ymin = std::min(vmin, mid - half);
  p.Ymax = std::max(vmax, mid + half);
}

void DrawVariance(PlotClass& p, const Series& s, const TimePlots::Result& c) {
  const std::vector<std::vector<double>>& px = c.VarianceX;
  const std::vector<std::vector<double>>& py = c.VarianceY;
  p.Xmin = c.Xmin;
  p.Xmax = c.Xmax;
  VarianceRange(p, c.Vmin, c.Vmax);
  p.VerticalAxis("Log(Variance)");
  p.HorizontalAxis("Log(n)");
  for (std::size_t k = 1; k < px.size(); ++k) {
    const std::vector<double>& x = px[k];
    const std::vector<double>& y = py[k];
    const Integer m = UpperBound(x);
    const Integer group = s.Split ? static_cast<Integer>(k) : 0;
    if (m >= 2 && k < c.VarianceLine.size() && c.VarianceLine[k].size() == 2) {
      const double a = c.VarianceLine[k][0], b = c.VarianceLine[k][1];
      p.SetColour(Graphs::Lighten(Numerics::GroupColour(group)));
      p.DrawClipLine(At(x, 1), a + b * At(x, 1), At(x, m), a + b * At(x, m));
    }
    for (Integer j = 1; j <= m; ++j) p.DrawPoint(At(x, j), At(y, j), group);
  }
}

void DrawSpectrum(PlotClass& p, const TimePlots::Result& c) {
  const Integer m = c.SpectrumLength;
  const std::vector<double>& list = c.Spectrum;
  p.Xmin = 0;
  p.Xmax = 0.5;
  p.Ymin = 0;
  p.Ymax = list.empty() ? 0 : Numerics::Maximum(list);
  p.VerticalAxis("Power");
  p.HorizontalAxis("Frequency");
  const double md = static_cast<double>(m);
  for (Integer i = 2; i < UpperBound(list); ++i) {
    p.DrawClipLine(static_cast<double>(i - 1) / md, At(list, i), static_cast<double>(i) / md, At(list, i + 1));
    Platform::YieldNow();
  }
}

// The notes of the unsplit series of the time plot, in time order.
std::vector<Tone> SeriesTones(const DataWindow& data, const TimePlots::Settings& s, bool standard) {
  const Integer time = data.ContinuousID(s.Time);
  const Integer response = data.ContinuousID(s.Response);
  std::vector<double> x, notes, durations(1);
  const String& transform = TimeSeries::TransformText(s.Transform);
  if (!s.Duration) {
    Numerics::NumericalDataBi(data, time, response, x, notes, 0, 0, "None", transform);
    Numerics::SortXY(x, notes);
  } else {
    Numerics::NumericalDataTri(data, time, response, data.ContinuousID(*s.Duration), x, notes, durations, "None",
                               transform, "None");
    Numerics::SortXYZ(x, notes, durations);
  }
  return PlaybackTones(notes, durations, standard);
}

}  // namespace

TimeWindow::BesideDrawing::BesideDrawing(const PlotClass& like)
    : Target(like.TargetCanvas->Width(), like.TargetCanvas->Height()), Plot(PlotClass::Like(like, Target)) {
  // The data set's colours are read on the main thread only.
  Plot->DataSet = nullptr;
}

TimeWindow::TimeWindow(DataWindow& data) : PlotWindow(data) {}

TimeWindow::~TimeWindow() {
  if (Music && ScatterPlayer) Music->Stop(*ScatterPlayer);
  Music.reset();
}

void TimeWindow::LetGoOfResults() {
  PlotWindow::LetGoOfResults();
  BesideWork::LetGo(std::exchange(computed_, TimePlots::Result()), DataSet ? DataSet->Observations : 0);
}

void TimeWindow::BuildForm() {
  SetTitle("Time Plot");
  SetSize(600, 600);
  SetMinimumSize(460, 480);
}

void TimeWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign left = TextAlign::Left, right = TextAlign::Right;
  const Anchors all = kAllEdges;
  const PixelRect plot{20, 102, 562, 386};
  const char* pointSize = "Number keys to change point size";
  AddControls(*this, {
      {"ShowPanel", K::Tabs, "Time Plot|Lag|Correlogram|Variance Plot|Spectrum", {12, 66, 576, 514}, all},
      {"TimePlot", K::Canvas, "", plot, all, {}, false, "Time Plot", false, pointSize, MakePlotCanvas},
      {"PlayButton", K::Toggle, "Play", {20, 500, 60, 20}, kBottomLeft, {}, true, "Time Plot", false,
       "Play the time series as piano notes"},
      {"TempoMenu", K::Menu, "Very Slow|Slow|Moderate|Fast|Very Fast", {472, 497, 108, 20}, kBottomRight, {},
       true, "Time Plot"},
      {"VarianceSlopeText", K::Label, "", {20, 500, 81, 20}, kBottomLeft, left, true, "Variance Plot"},
      {"Correlogram", K::Canvas, "", plot, all, {}, false, "Correlogram", false, "", MakePlotCanvas},
      {"VariancePlot", K::Canvas, "", plot, all, {}, false, "Variance Plot", false, pointSize, MakePlotCanvas},
      {"HurstText", K::Label, "", {20, 532, 199, 20}, kBottomLeft, left, true, "Variance Plot"},
      {"DurationMenu", K::Menu, "Constant", {472, 525, 108, 20}, kBottomRight, {}, true, "Time Plot"},
      {"SpectrumCanvas", K::Canvas, "", plot, all, {}, false, "Spectrum", false,
       "Move cursor to get frequency and period estimates", MakePlotCanvas},
      {"LagCanvas", K::Canvas, "", plot, all, {}, false, "Lag", false, pointSize, MakePlotCanvas},
      {"StaticText7", K::Label, "Lag:", {393, 500, 75, 20}, kBottomRight, right, true, "Lag"},
      {"LagSlider", K::Slider, "1|30|1", {480, 504, 100, 20}, kBottomRight, {}, false, "Lag"},
      {"LagText", K::Label, "", {20, 500, 90, 20}, kBottomLeft, left, true, "Lag"},
      {"StaticText8", K::Label, "Tempo:", {385, 497, 75, 20}, kBottomRight, right, true, "Time Plot"},
      {"StaticText9", K::Label, "Duration:", {385, 525, 75, 20}, kBottomRight, right, true, "Time Plot"},
      {"CorrelationText", K::Label, "", {20, 532, 90, 20}, kBottomLeft, left, true, "Lag", true},
      {"FrequencyText", K::Label, "", {20, 500, 134, 20}, kBottomLeft, left, true, "Spectrum"},
      {"PeriodText", K::Label, "", {20, 530, 134, 20}, kBottomLeft, left, true, "Spectrum"},
      {"ScaleBox", K::Tick, "Standard Notes", {442, 551, 140, 20}, kBottomRight, {}, true, "Time Plot", false,
       "Scale response values into a standard note range"},
      {"ResponseMenu", K::Menu, "", {85, 7, 140, 20}, kTopLeft},
      {"StaticText3", K::Label, "Transform:", {399, 7, 75, 20}, kTopRight, right},
      {"StaticText1", K::Label, "Response:", {4, 7, 75, 20}, kTopLeft, right},
      {"TimeMenu", K::Menu, "", {85, 34, 140, 20}, kTopLeft},
      {"StaticText2", K::Label, "Time:", {4, 34, 75, 20}, kTopLeft, right},
      {"YTransformMenu", K::Menu, "", {480, 7, 108, 20}, kTopRight},
  });
  ShowPanel = Built<TabStrip>(*this, "ShowPanel");
  TimePlot = Built<PlotCanvas>(*this, "TimePlot");
  Correlogram = Built<PlotCanvas>(*this, "Correlogram");
  VariancePlot = Built<PlotCanvas>(*this, "VariancePlot");
  SpectrumCanvas = Built<PlotCanvas>(*this, "SpectrumCanvas");
  LagCanvas = Built<PlotCanvas>(*this, "LagCanvas");
  for (PlotCanvas* c : {TimePlot, Correlogram, VariancePlot, SpectrumCanvas, LagCanvas}) {
    // No canvas of this window selects by clicking.
    c->Click = [](double, double) {};
    c->Paint = [this, c](Platform::Surface& g) { PaintCanvas(g, *c); };
  }
  PlayButton = Built<CommandButton>(*this, "PlayButton");
  LagSlider = Built<SliderBar>(*this, "LagSlider");
  LagSlider->SetSteps(1, 20);
  ScaleBox = Built<TickBox>(*this, "ScaleBox");
  ScaleBox->SetValue(true);
  TempoMenu = Built<ChoiceMenu>(*this, "TempoMenu");
  VarianceSlopeText = Built<TextLabel>(*this, "VarianceSlopeText");
  HurstText = Built<TextLabel>(*this, "HurstText");
  DurationMenu = Built<ChoiceMenu>(*this, "DurationMenu");
  StaticText7 = Built<TextLabel>(*this, "StaticText7");
  LagText = Built<TextLabel>(*this, "LagText");
  StaticText8 = Built<TextLabel>(*this, "StaticText8");
  StaticText9 = Built<TextLabel>(*this, "StaticText9");
  CorrelationText = Built<TextLabel>(*this, "CorrelationText");
  FrequencyText = Built<TextLabel>(*this, "FrequencyText");
  PeriodText = Built<TextLabel>(*this, "PeriodText");
  ResponseMenu = Built<ChoiceMenu>(*this, "ResponseMenu");
  StaticText3 = Built<TextLabel>(*this, "StaticText3");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  TimeMenu = Built<ChoiceMenu>(*this, "TimeMenu");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  YTransformMenu = Built<ChoiceMenu>(*this, "YTransformMenu");
  TempoMenu->SetSelectedIndex(2);
  for (const String& t : TimeSeries::TransformItems()) YTransformMenu->AddRow(t);
  YTransformMenu->SetSelectedIndex(0);

  // A contextual click on the time plot pops up the colour menu; the other
  // canvases have none.
  for (PlotCanvas* c : {LagCanvas, Correlogram, VariancePlot, SpectrumCanvas}) c->ContextMenuName = "";
  for (PlotCanvas* c : {TimePlot, LagCanvas, Correlogram, VariancePlot, SpectrumCanvas}) {
    c->MouseDown = [](const Platform::PointerEvent&) { return false; };
  }
  SpectrumCanvas->SetTracksHover(true);
  SpectrumCanvas->MouseMove = [this](double x, double) { SpectrumPointer(x); };
  SpectrumCanvas->MouseExit = [this] {
    FrequencyText->SetText("");
    PeriodText->SetText("");
  };
  LagSlider->OnValueChange = [this] {
    Recompute();
    LagText->SetText(TimePlots::WholeNumber(LagSlider->Value()));
    LagCanvas->Invalidate();
  };
  ShowPanel->OnChange = [this](const String&) { Recompute(); };
  for (ChoiceMenu* m : {ResponseMenu, TimeMenu, YTransformMenu}) m->OnChange = [this] { ChoiceChanged(); };
  PlayButton->OnAction = [this] { PlayPressed(); };
  TempoMenu->OnChange = [this] {
    if (Music) Music->Tempo = Settings().Tempo;
  };
  ScaleBox->OnAction = [this] {
    if (Music) Music->StandardNotes = Settings().StandardNotes;
  };
  DurationMenu->OnChange = [this] { StopMusic(); };
  Timer1 = std::make_unique<Ticker>(*this, 1000, [this] {
    const bool playing = Music && Music->Thread.IsRunning() && !Music->Finished;
    PlayButton->SetCaption(playing || tones_.Running() ? "Stop" : "Play");
  });
}

void TimeWindow::StopMusic() {
  if (!Music) return;
  if (tones_.Running()) {
    tones_.Stop();
    ShowAtWork();
  }
  if (ScatterPlayer) Music->Stop(*ScatterPlayer);
  PlayButton->SetValue(false);
  PlayButton->SetCaption("Play");
}

void TimeWindow::PlayPressed() {
  if (!DataSet) return;
  const TimePlots::Settings s = Settings();
  if (!Music) {
    Music = std::make_unique<MusicThread>();
    Music->Tempo = s.Tempo;
    Music->StandardNotes = s.StandardNotes;
  }
  if (!Music->Finished || tones_.Running()) {
    StopMusic();
    return;
  }
  if (!ScatterPlayer) ScatterPlayer = Platform::MakeNotePlayer();
  String why;
  if (!ScatterPlayer->Ready(why)) {
    Platform::ShowAlert("The series cannot be played: " + why);
    PlayButton->SetValue(false);
    return;
  }
  const bool standard = Music->StandardNotes;
  if (!DrawnBeside()) return Launch(SeriesTones(*DataSet, s, standard));
  // The notes of a large series are read and put in time order beside the
  // window from a copy of the variables they read; the button says "Stop"
  // meanwhile, and a press stops them.
  std::vector<String> names{s.Time};
  for (const String& name : {s.Response, s.Duration.value_or(s.Time)})
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  std::shared_ptr<const DataWindow> copy = BesideWork::ContinuousCopy(*DataSet, names);
  PlayButton->SetValue(true);
  PlayButton->SetCaption("Stop");
  tones_.Start<std::vector<Tone>>(
      [copy, s, standard](const std::atomic<bool>&) { return SeriesTones(*copy, s, standard); },
      [this](std::vector<Tone>& tones) {
        ShowAtWork();
        Launch(std::move(tones));
      });
}

void TimeWindow::Launch(std::vector<Tone> tones) {
  // Nothing to play keeps "Play".
  if (tones.empty()) {
    PlayButton->SetValue(false);
    PlayButton->SetCaption("Play");
    return;
  }
  PlayButton->SetValue(true);
  PlayButton->SetCaption("Stop");
  // A stopped run leaves its wait at once; it is gone before the flag clears.
  Music->Thread.RequestStop();
  Music->Thread.Join();
  Music->Finished = false;
  MusicThread* music = Music.get();
  std::shared_ptr<Platform::NotePlayer> player = ScatterPlayer;
  Music->Thread.Launch([music, player, tones = std::move(tones)](Platform::CoopThread& thread) {
    music->Run(thread, *player, tones);
  });
}

void TimeWindow::OnOpened() {
  if (!DataSet || !MakePlot(*TimePlot, "Insufficient memory for time plot.")) {
    Close();
    return;
  }
  // Every canvas draws through the one plot made on the time plot's canvas.
  for (PlotCanvas* c : {LagCanvas, Correlogram, VariancePlot, SpectrumCanvas}) {
    if (c->Plot) c->Plot->DataSet = &Source();
  }
  VariableMenus::AddContinuousMenu(*DataSet, *ResponseMenu);
  VariableMenus::AddContinuousMenu(*DataSet, *TimeMenu);
  VariableMenus::AddContinuousMenu(*DataSet, *DurationMenu);
  DurationMenu->SetSelectedIndex(0);
  if (TimeMenu->RowCount() > 0) TimeMenu->SetSelectedIndex(Graphs::NextItem(*ResponseMenu));
  const String response = ResponseMenu->Text();
  for (const char* name : {"Observation", "Day", "Year", "Game", "Note"}) {
    if (Platform::SameText(response, name) && ResponseMenu->RowCount() > 1) {
      TimeMenu->SetSelectedIndex(0);
      ResponseMenu->SetSelectedIndex(1);
      break;
    }
  }
  // The choices made above are the one worked out now, not again later.
  choicesMade_ = choicesAsked_;
  AllowDraw = true;
  Recompute();
  ShowWorking(Computing());
}

void TimeWindow::InvalidateCanvases() {
  ++changes_;
  for (PlotCanvas* c : {TimePlot, Correlogram, LagCanvas, VariancePlot, SpectrumCanvas}) {
    if (c) c->Invalidate();
  }
}

void TimeWindow::UpdateWindow() {
  StopMusic();
  // A notice can change what the series reads without moving the table's
  // version (the colouring, the slice): the series under way is stale.
  work_.Stop();
  view_.Stop();
  // The data or the choice changed: the series is worked out afresh.
  computed_.Made = false;
  Recompute();
  InvalidateCanvases();
}

void TimeWindow::ChoiceChanged() {
  if (!DataSet || DataSet->Observations < ComputedAfterPaintFrom) {
    UpdateWindow();
    return;
  }
  StopMusic();
  ShowWorking(true);
  const Integer asked = ++choicesAsked_;
  std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
  Platform::AppShell::PostTask([this, weak, asked] {
    const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
    // A later choice is worked out in its own turn.
    if (!alive || IsClosed() || asked != choicesAsked_ || asked <= choicesMade_) return;
    // The menu closed and its new text are painted before the work holds
    // the window.
    Platform::AppShell::ProcessPaintsOnly();
    if (IsClosed() || asked != choicesAsked_) return;
    choicesMade_ = asked;
    UpdateWindow();
    ShowWorking(Computing());
  });
}

void TimeWindow::DataEdited() {
  Recompute();
  InvalidateCanvases();
}

bool TimeWindow::OnKey(const Platform::KeyPress& key) {
  if (PointSizeKey(key)) InvalidateCanvases();
  return false;
}

TimePlots::Settings TimeWindow::Settings() const {
  Platform::NotInPaint("TimeWindow::Settings");
  TimePlots::Settings s;
  s.Time = TimeMenu->Text();
  s.Response = ResponseMenu->Text();
  // Both lists are filled from the parsers' own rows: only an empty menu or
  // no tab names none.
  s.Transform = TimeSeries::ParseTransform(YTransformMenu->Text()).value_or(TimeSeries::Transform::None);
  s.Tab = TimePlots::ParseView(ShowPanel->ShownCaption()).value_or(TimeView::TimePlot);
  s.Lag = LagSlider->Value();
  s.Tempo = TempoMenu->SelectedIndex();
  s.StandardNotes = ScaleBox->Value();
  s.Duration = TimePlots::ParseDuration(DurationMenu->SelectedIndex(), DurationMenu->Text());
  return s;
}

void TimeWindow::Recompute() {
  if (!AllowDraw || !DataSet || !ShowPanel) return;
  ++changes_;
  shown_ = Settings();
  ShowLines(ComputedFor(shown_).Lines);
}

void TimeWindow::ShowLines(const TimePlots::Lines& lines) {
  if (lines.LagView) {
    LagText->SetText(lines.Lag);
    if (lines.CorrelationShown) CorrelationText->SetText(lines.Correlation);
    CorrelationText->SetVisible(lines.CorrelationShown);
  }
  if (lines.VarianceView) {
    VarianceSlopeText->SetText(lines.Slope);
    HurstText->SetText(lines.Hurst);
  }
}

void TimeWindow::DrawPlot(Platform::Surface& g) {
  if (PlotCanvas* canvas = ShownCanvas()) PaintCanvas(g, *canvas);
}

void TimeWindow::PaintCanvas(Platform::Surface& g, PlotCanvas& canvas) {
  if (!AllowDraw || !Plot || !DataSet) return;
  // The lag's label shows the bare number while the slider moves, and the
  // lines of the view once it is drawn.
  ShowLines(computed_.Lines);
  if (!DrawnBeside()) {
    Draw(*Plot, computed_, shown_);
    return ShowPlot(g);
  }
  const PictureKey key{&canvas, changes_, Plot->TargetCanvas->Width(), Plot->TargetCanvas->Height()};
  if (key == drawn_) {
    // The picture made for the plot as it is, or the empty plot till it comes.
    g.DrawRaster(Plot->Buffer, 0, 0);
    return;
  }
  draw_.Stop();
  drawn_ = key;
  // Till a view's numbers and the picture come the plot is empty, rather
  // than another view.
  Plot->Clear();
  g.DrawRaster(Plot->Buffer, 0, 0);
  if (view_.Running() || computed_.Series->N < 1) return ShowAtWork();
  // The shapes and their picture are made beside on a plot like the
  // window's, from a copy of the result (which shares its series), and
  // the plot then takes the drawing's place.
  auto drawing = std::make_shared<BesideDrawing>(*Plot);
  auto result = std::make_shared<const TimePlots::Result>(computed_);
  draw_.Start<std::shared_ptr<BesideDrawing>>(
      [drawing, result, s = shown_](const std::atomic<bool>&) {
        PlotClass& p = *drawing->Plot;
        Draw(p, *result, s);
        {
          Platform::Surface surface = p.Buffer.OpenSurface();
          surface.DrawVector(*p.Vectors, 0, 0);
        }
        return drawing;
      },
      [this, key, &canvas](std::shared_ptr<BesideDrawing>& done) {
        ShowAtWork();
        if (key != drawn_ || !Plot || !done) return;
        // The canvas and the data the window's plot was made for stay its own.
        const PlotTarget* target = Plot->TargetCanvas;
        PlotDataSource* source = Plot->DataSet;
        *Plot = std::move(*done->Plot);
        Plot->TargetCanvas = target;
        Plot->DataSet = source;
        canvas.Invalidate();
      });
}

TimePlots::Result& TimeWindow::ComputedFor(const TimePlots::Settings& s) {
  TimePlots::Result& c = computed_;
  // A cell written since (the table's version moves) is caught even before
  // the data window's notice arrives.
  const std::uint64_t version = DataSet->DataBox().Version();
  auto same = [&](const String& time, const String& response, TimeSeries::Transform transform, std::uint64_t v) {
    return time == s.Time && response == s.Response && transform == s.Transform && v == version;
  };
  if (c.Made && same(c.Time, c.Response, c.Transform, c.TableVersion)) {
    ComputeShownView(s);
  } else if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    view_.Stop();
    c = TimePlots::Compute(*DataSet, s);
  } else if (!(work_.Running() && same(working_.Time, working_.Response, working_.Transform, workingVersion_))) {
    // The series under way is the one asked: its end shows the view then shown.
    StartSeries(s, version);
  }
  return c;
}

void TimeWindow::StartSeries(const TimePlots::Settings& s, std::uint64_t version) {
  view_.Stop();
  working_ = s;
  workingVersion_ = version;
  // Till the series comes the plot and its lines show none, rather than
  // those of other choices.
  computed_ = TimePlots::Result();
  CorrelationText->SetText("");
  VarianceSlopeText->SetText("");
  HurstText->SetText("");
  InvalidateCanvases();
  // The variables are copied a part at each turn of the event loop; an
  // edit meanwhile moves the table's version, which starts the copy anew.
  const TimePlots::CopiedNames names = TimePlots::NamesToCopy(*DataSet, s);
  auto input = std::make_shared<Work>(
      *DataSet, names.Continuous, names.Categorical,
      [s](const BesideWork::PartCopy& copy, const std::atomic<bool>*) { return TimePlots::Compute(copy.Copied(), s); });
  if (!names.Categorical.empty()) input->CarryColour(*DataSet);
  work_.Start(input, true);
}

void TimeWindow::TakeSeries(TimePlots::Result& r) {
  computed_ = std::move(r);
  computed_.TableVersion = workingVersion_;
  if (shown_.Tab != working_.Tab || shown_.Lag != working_.Lag) ComputeShownView(shown_);
  ShowLines(computed_.Lines);
  InvalidateCanvases();
  ShowAtWork();
}

void TimeWindow::ComputeShownView(const TimePlots::Settings& s) {
  const TimePlots::Result& c = computed_;
  // A correlogram is worked out once for a series; the time plot has no
  // numbers of its own.
  const bool costly = s.Tab == TimeView::Lag || s.Tab == TimeView::VariancePlot || s.Tab == TimeView::Spectrum ||
                      (s.Tab == TimeView::Correlogram && !c.Correlated);
  if (DrawnBeside() && costly && c.Series->N >= 1) return StartView(s);
  view_.Stop();
  TimePlots::ComputeView(computed_, s);
  ShowAtWork();
}

void TimeWindow::StartView(const TimePlots::Settings& s) {
  // A copy of the result shares its series, which is never changed: the
  // window may replace its result meanwhile.
  auto base = std::make_shared<TimePlots::Result>(computed_);
  CorrelationText->SetText("");
  VarianceSlopeText->SetText("");
  HurstText->SetText("");
  computed_.Lines = TimePlots::Lines();
  view_.Start<TimePlots::Result>(
      [base, s](const std::atomic<bool>&) {
        TimePlots::ComputeView(*base, s);
        return std::move(*base);
      },
      [this](TimePlots::Result& r) {
        // Of the series shown: a new series stops the view's work.
        computed_ = std::move(r);
        ShowLines(computed_.Lines);
        InvalidateCanvases();
        ShowAtWork();
      });
  InvalidateCanvases();
}

PlotCanvas* TimeWindow::ShownCanvas() const {
  switch (shown_.Tab) {
    case TimeView::TimePlot: return TimePlot;
    case TimeView::Lag: return LagCanvas;
    case TimeView::Correlogram: return Correlogram;
    case TimeView::VariancePlot: return VariancePlot;
    case TimeView::Spectrum: return SpectrumCanvas;
  }
  return TimePlot;
}

void TimeWindow::FinishWork() {
  const bool working = Computing();
  if (!working && !DrawnBeside()) return;
  work_.Finish();
  // The series's end may start the numbers of the view shown.
  view_.Finish();
  // The plot is drawn by the canvas's paint, which has not come yet: the
  // picture copied or saved is that of the view shown, drawn now, its
  // shapes back from the work that makes their picture.
  if (PlotCanvas* canvas = ShownCanvas()) canvas->Picture();
  draw_.Finish();
}

void TimeWindow::EditCopy() {
  FinishWork();
  PlotWindow::EditCopy();
}

void TimeWindow::FileSave() {
  FinishWork();
  PlotWindow::FileSave();
}

void TimeWindow::Draw(PlotClass& p, const TimePlots::Result& c, const TimePlots::Settings& s) {
  p.Clear();
  const Series& series = *c.Series;
  if (series.N < 1) return;
  switch (c.Tab) {
    case TimeView::TimePlot: DrawTimePlot(p, c, s.Time); break;
    case TimeView::Lag: DrawLag(p, c, s.Lag); break;
    case TimeView::Correlogram: DrawCorrelogram(p, series, c.Correlogram); break;
    case TimeView::VariancePlot: DrawVariance(p, series, c); break;
    case TimeView::Spectrum: DrawSpectrum(p, c); break;
  }
}

void TimeWindow::SpectrumPointer(double x) {
  if (!Plot) return;
  const PlotClass& p = *Plot;
  if (x < static_cast<double>(p.Left) || x > static_cast<double>(p.Right)) {
    FrequencyText->SetText("");
    PeriodText->SetText("");
    return;
  }
  const double f = (x - static_cast<double>(p.Left)) * p.Xrange() / static_cast<double>(p.Width());
  FrequencyText->SetText("Frequency = " + StringRoutines::EasySigFigs(f));
  PeriodText->SetText("Period = " + StringRoutines::EasySigFigs(1 / f));
}
