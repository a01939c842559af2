/*
 * Builds the window's controls, computes whichever field the user did not edit and keeps one plot
 * for all four tabs. A change leads to CalculateStatistic or CalculateProbability, which reads
 * Settings, gets an answer from ContinuousCharts, writes the other field and the message, and
 * calls Redraw if the answer asks for it. Redraw stores a new plot with the canvas it was made for
 * and invalidates that canvas; Paint later shows it. MakeControls must run first, since the
 * control pointers are null until then.
 */
#include "learn/distributionwindow.h"

#include <cmath>

#include "learn/distributionplotmenus.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"

// ---- The window ----------------------------------------------------------------

ProbabilityWindow::ProbabilityWindow() = default;
ProbabilityWindow::~ProbabilityWindow() = default;

void ProbabilityWindow::BuildForm() {
  Platform::WindowStyle style;
  SetStyle(style);
  SetTitle("Continuous Distributions");
  SetSize(640, 480);
  SetMinimumSize(450, 340);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void ProbabilityWindow::MakeControls() {
  using namespace Platform;
  const TextAlign R = TextAlign::Right;
  // The F tab's row, left to right, each label as wide as its text: the
  // numerator's label, value and slider, then the denominator's.
  const double numLabel = std::ceil(LabelWidthFor("DF Numerator:")), numText = 20 + numLabel + 2;
  // Each left edge adds a width and a gap to the one before: a numerator label 90 wide puts its
  // value at 112, the slider at 151 and the denominator's label at 221.
  const double numSlider = numText + 39, denLabel = numSlider + 60 + 10;
  const double denLabelWidth = std::ceil(LabelWidthFor("DF Denominator:")), denText = denLabel + denLabelWidth + 3;
  // The statistic field shows a statistic of ten figures before the point
  // whole; a larger one is written to fit it.
  const double statWidth = ContinuousCharts::StatisticFieldWidth();
  // The names here must match the Built lookups below. Each value label starts with the last
  // figure of its slider's text: "10" for "1|100|10", "2" for "1|20|2".
  AddControls(*this, {
      {"StaticText2", ControlKind::Label, "Probability:", {20, 10, 80, 20}, kTopLeft, R},
      {"PField", ControlKind::Field, "", {104, 9, 60, 22}},
      {"StaticText1", ControlKind::Label, "Statistic:", {199, 10, 86, 20}, kTopLeft, R},
      {"StatField", ControlKind::Field, "", {289, 9, statWidth, 22}},
      {"ProbabilityPanel", ControlKind::Tabs, "Normal|t|Chi-Square|F", {13, 46, 614, 414}, kAllEdges},
      {"StaticText5", ControlKind::Label, "Direction:", {20, 84, 85, 20}, kTopLeft, R, false, "Normal"},
      {"DirectionMenu", ControlKind::Menu, "Left|Interval|Right", {109, 85, 98, 20}, kTopLeft,
       TextAlign::Default, false, "Normal"},
      {"StaticText6", ControlKind::Label, "Degrees of freedom:", {20, 84, 152, 20}, kTopLeft, R, false, "t"},
      {"DFText", ControlKind::Label, "10", {176, 85, 24, 20}, kTopLeft, TextAlign::Default, false, "t"},
      {"StaticText3", ControlKind::Label, "Degrees of freedom:", {20, 84, 152, 20}, kTopLeft, R, false, "Chi-Square"},
      {"ChiDFText", ControlKind::Label, "2", {176, 85, 24, 20}, kTopLeft, TextAlign::Default, false, "Chi-Square"},
      {"StaticText15", ControlKind::Label, "DF Numerator:", {20, 84, numLabel, 20}, kTopLeft, R, false, "F"},
      {"NumDFText", ControlKind::Label, "2", {numText, 84, 36, 20}, kTopLeft, TextAlign::Default, false, "F"},
      {"StaticText4", ControlKind::Label, "DF Denominator:", {denLabel, 84, denLabelWidth, 20}, kTopLeft, R, false, "F"},
      {"DenDFText", ControlKind::Label, "2", {denText, 84, 36, 20}, kTopLeft, TextAlign::Default, false, "F"},
      {"DFSlider", ControlKind::Slider, "1|100|10", {201, 85, 200, 20}, kTopLeft, {}, false, "t"},
      {"ChiDFSlider", ControlKind::Slider, "1|20|2", {201, 85, 100, 20}, kTopLeft, {}, false, "Chi-Square"},
      {"NumDFSlider", ControlKind::Slider, "1|20|2", {numSlider, 84, 60, 20}, kTopLeft, {}, false, "F"},
      {"DenDFSlider", ControlKind::Slider, "2|50|2", {denText + 42, 84, 75, 20}, kTopLeft, {}, false, "F"},
      {"NormalCanvas", ControlKind::Canvas, "", {20, 114, 600, 341}, kAllEdges, {}, false, "Normal", false, "",
       MakePlotCanvas},
      {"tCanvas", ControlKind::Canvas, "", {20, 114, 600, 341}, kAllEdges, {}, false, "t", false, "", MakePlotCanvas},
      {"ChiCanvas", ControlKind::Canvas, "", {20, 114, 600, 341}, kAllEdges, {}, false, "Chi-Square", false, "",
       MakePlotCanvas},
      {"FCanvas", ControlKind::Canvas, "", {20, 114, 600, 341}, kAllEdges, {}, false, "F", false, "", MakePlotCanvas},
  });
  pField_ = Built<EntryField>(*this, "PField");
  statField_ = Built<EntryField>(*this, "StatField");
  panel_ = Built<TabStrip>(*this, "ProbabilityPanel");
  direction_ = Built<ChoiceMenu>(*this, "DirectionMenu");
  dfText_ = Built<TextLabel>(*this, "DFText");
  chiDfText_ = Built<TextLabel>(*this, "ChiDFText");
  numDfText_ = Built<TextLabel>(*this, "NumDFText");
  denDfText_ = Built<TextLabel>(*this, "DenDFText");
  // Set before OnChange is assigned, so this choice cannot start a Recompute while the slider
  // pointers are still null.
  direction_->SetSelectedIndex(2);  // "Right"
  // Says why a typed field gives no answer.
  const double messageLeft = 289 + statWidth + 10;
  message_ = &Add<TextLabel>("MessageText", PixelRect{messageLeft, 10, 627 - messageLeft, 20});
  message_->SetFont(FontRole::SmallSystem);

  df_ = Built<SliderBar>(*this, "DFSlider");
  chiDf_ = Built<SliderBar>(*this, "ChiDFSlider");
  numDf_ = Built<SliderBar>(*this, "NumDFSlider");
  denDf_ = Built<SliderBar>(*this, "DenDFSlider");
  for (SliderBar* s : {df_, chiDf_, numDf_, denDf_}) s->SetSteps(1, 20);

  // The order must be that of the tab captions, because ShownCanvas uses the tab's index to pick
  // from canvases_.
  const char* canvasNames[] = {"NormalCanvas", "tCanvas", "ChiCanvas", "FCanvas"};
  for (Integer i = 0; i < 4; ++i) {
    auto& canvas = *Built<PlotCanvas>(*this, canvasNames[i]);
    canvas.ContextMenuName = "";
    canvas.Click = [](double, double) {};
    canvas.Paint = [this, &canvas](Surface& g) { Paint(canvas, g); };
    canvases_.push_back(&canvas);
  }

  panel_->OnChange = [this](const String&) {
    // Recompute draws only when its answer asks for a repaint. If it did, drawnFor_ already names
    // the shown canvas and the test below avoids drawing it twice.
    Recompute();
    // A tab shown for the first time, or again, shows its own plot.
    if (drawnFor_ != ShownCanvas()) Redraw();
  };
  direction_->OnChange = [this] { Recompute(); };
  // No label is written here: Redraw writes the one for t, while the other three sliders' handlers
  // write their own.
  df_->OnValueChange = [this] { Recompute(); };
  chiDf_->OnValueChange = [this] {
    chiDfText_->SetText(NumberText(static_cast<Double>(chiDf_->Value())));
    Recompute();
  };
  numDf_->OnValueChange = [this] {
    numDfText_->SetText(NumberText(static_cast<Double>(numDf_->Value())));
    Recompute();
  };
  denDf_->OnValueChange = [this] {
    denDfText_->SetText(NumberText(static_cast<Double>(denDf_->Value())));
    Recompute();
  };
  pField_->OnTextChange = [this] {
    // CalculateProbability sets the flag before it writes this field. Without the early return
    // that write would count as typing, flip StatChange and compute the statistic in turn.
    if (IgnoreChange) {
      IgnoreChange = false;
      return;
    }
    StatChange = false;
    CalculateStatistic();
  };
  statField_->OnTextChange = [this] {
    if (IgnoreChange) {
      IgnoreChange = false;
      return;
    }
    // From now on a moved slider or a new tab keeps the statistic and recomputes the probability.
    StatChange = true;
    CalculateProbability();
  };
}

void ProbabilityWindow::BindMenus() { DistributionPlots::BindMenus(*this, Plot); }

void ProbabilityWindow::OnUpdateMenus(Platform::MenuModel& menus) { DistributionPlots::EnableMenus(menus); }


ProbabilityWindow::ProbabilitySettings ProbabilityWindow::Settings() const {
  Platform::NotInPaint("ProbabilityWindow::Settings");
  ProbabilitySettings s;
  s.Tab = ContinuousCharts::DensityFromText(panel_->ShownCaption());
  s.Direction = ContinuousCharts::TailFromText(direction_->Text());
  s.Df = df_->Value();
  s.ChiDf = chiDf_->Value();
  s.NumDf = numDf_->Value();
  s.DenDf = denDf_->Value();
  s.Statistic = statField_->Text();
  s.Probability = pField_->Text();
  return s;
}

PlotCanvas* ProbabilityWindow::ShownCanvas() const {
  // The index counts from 0; outside the list, or while canvases_ is still empty, the result is
  // null and Redraw does nothing.
  const Integer shown = panel_->Value();
  return shown >= 0 && shown < static_cast<Integer>(canvases_.size()) ? canvases_[static_cast<std::size_t>(shown)]
                                                                       : nullptr;
}

void ProbabilityWindow::Recompute() {
  // StatChange starts false, so until a statistic is typed the probability is the field that is
  // kept.
  if (StatChange) {
    CalculateProbability();
  } else {
    CalculateStatistic();
  }
}

void ProbabilityWindow::CalculateStatistic() {
  IgnoreChange = true;
  const ProbabilitySettings settings = Settings();
  const Answer a = ContinuousCharts::StatisticFor(settings.Probability, settings, statField_->Width());
  // The field must be written before Redraw, which reads the statistic back from it: the plot
  // follows the text shown, fitted to the field's width, not an unrounded number.
  statField_->SetText(a.Text);
  message_->SetText(a.Message);
  if (a.Repaint) Redraw();
}

void ProbabilityWindow::CalculateProbability() {
  IgnoreChange = true;
  const ProbabilitySettings settings = Settings();
  const Answer a = ContinuousCharts::ProbabilityFor(settings.Statistic, settings);
  pField_->SetText(a.Text);
  message_->SetText(a.Message);
  if (a.Repaint) Redraw();
}

void ProbabilityWindow::Redraw() {
  PlotCanvas* canvas = ShownCanvas();
  if (!canvas) return;
  const ProbabilitySettings s = Settings();
  Drawing d = ContinuousCharts::Compute(canvas->Target(), s, s.Statistic);
  // With no new plot the old Plot, LastArea and drawnFor_ all stay as they were, so they still
  // belong together.
  if (!d.Plot) return;
  if (s.Tab == ContinuousCharts::Density::T) dfText_->SetText(Platform::NumberText(static_cast<Double>(s.Df)));
  // Plot and drawnFor_ change together, since Paint relies on the pair to tell whose drawing it
  // holds.
  Plot = std::move(d.Plot);
  LastArea = std::move(d.Area);
  drawnFor_ = canvas;
  canvas->Invalidate();
}

void ProbabilityWindow::Paint(PlotCanvas& canvas, Platform::Surface& g) {
  // A canvas other than the one last drawn for shows nothing, rather than another tab's plot at
  // the wrong size. Nothing is computed here, because Settings must not be called during a paint.
  if (Plot && drawnFor_ == &canvas) Plot->Display(g);
}
