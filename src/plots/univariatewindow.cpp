/*
 * Runs a window that shows one variable as dots, histogram, density, boxes or quantiles. Control
 * handlers and drags change fields, Settings() gathers them into one value, and Recompute() turns
 * that into Computed, from which Show() sets the labels and DrawPlot() or RedrawCanvas() makes the
 * picture. On a large data set the values, a dragged tab and the pictures are worked out beside
 * the window by work_, tab_ and picture_, and results come back through TakeBeside() or a handler.
 * Storage that such work still reads is never changed in place: it moves into lent_, which the
 * work shares. So running work is stopped and HandOverDots() called before Computed is replaced.
 */
#include "plots/univariatewindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "numerics/kde.h"
#include "platform/app.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/input.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textroom.h"
#include "plot/graphs.h"

using Platform::UpperBound;

PolygonWindow::PolygonWindow(DataWindow& data) : PlotWindow(data, SwapAxes) {}

// ---------------------------------------------------------------------------
// Frame

void PolygonWindow::BuildForm() {
  SetTitle("Univariate Plots");
  SetSize(600, 600);
  SetMinimumSize(460, 480);
}

// Two tables build the form, the second after the first, so that its canvases and tick boxes come
// above the tab strip. The names in the tables have to match those asked of Built below, and the
// pointers have to be set before BindControls() and BindDrags() use them.
void PolygonWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  // The model menu shows its longest model's name whole: it reaches left
  // from the window's right margin as far as that needs, its label with it.
  const double modelLeft = 588 - std::max(108.0, std::ceil(MenuWidthFor(UnivariateOptions::ModelItems())));
  const TextAlign left = TextAlign::Left, right = TextAlign::Right;
  // Controls above the tabs first; those on the tabs follow their strip.
  AddControls(*this, {
      {"PlotPanel", K::Tabs, "Dot|Histogram|Density|Box|Quantile", {12, 66, 576, 514}, kAllEdges},
      {"KernelText", K::Label, "Kernel:", {404, 481, 55, 20}, kBottomRight, right, true, "Density"},
      {"KernelMenu", K::Menu, "", {472, 481, 108, 20}, kBottomRight, {}, true, "Density"},
      {"DisplayMenu", K::Menu, "", {472, 481, 108, 20}, kBottomRight, {}, true, "Histogram"},
      {"DisplayText", K::Label, "Display:", {405, 483, 55, 20}, kBottomRight, right, true, "Histogram"},
      {"BinsText", K::Label, "Untitled", {20, 481, 61, 20}, kBottomLeft, left, true, "Histogram"},
      {"StaticText14", K::Label, "Display:", {374, 481, 84, 20}, kBottomRight, right, true, "Dot"},
      {"ErrorMenu", K::Menu, "", {472, 481, 108, 20}, kBottomRight, {}, true, "Dot"},
      {"ClusterMenu", K::Menu, "", {472, 511, 108, 20}, kBottomRight, {}, true, "Dot"},
      {"StaticText9", K::Label, "Cluster:", {374, 511, 84, 20}, kBottomRight, right, true, "Dot"},
      {"BandwidthText", K::Label, "Untitled", {20, 478, 174, 34}, kBottomLeft, left, true, "Density"},
      {"QuantileMenu", K::Menu, "", {472, 481, 108, 20}, kBottomRight, {}, true, "Quantile"},
      {"StaticText13", K::Label, "Show:", {403, 481, 55, 20}, kBottomRight, right, true, "Quantile"},
      {"LambdaText", K::Label, "0.15", {20, 481, 108, 15}, kBottomLeft, left, true, "Quantile", true},
      {"TukeyRText", K::Label, "r = 0", {20, 511, 108, 15}, kBottomLeft, left, true, "Quantile", true},
      {"VariableMenu", K::Menu, "", {91, 7, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Variable:", {20, 7, 61, 20}, kTopLeft, right},
      {"StaticText2", K::Label, "Transform:", {392, 7, 78, 20}, kTopRight, right},
      {"TransformMenu", K::Menu, "", {480, 7, 108, 20}, kTopRight},
      {"GroupMenu", K::Menu, "None", {91, 34, 140, 20}, kTopLeft},
      {"SplitText", K::Label, "Split:", {20, 34, 61, 20}, kTopLeft, right},
      {"StaticText3", K::Label, "Model:", {modelLeft - 88, 34, 78, 20}, kTopRight, right},
      {"ModelMenu", K::Menu, "", {modelLeft, 34, 588 - modelLeft, 20}, kTopRight},
  });
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  KernelText = Built<TextLabel>(*this, "KernelText");
  KernelMenu = Built<ChoiceMenu>(*this, "KernelMenu");
  DisplayMenu = Built<ChoiceMenu>(*this, "DisplayMenu");
  DisplayText = Built<TextLabel>(*this, "DisplayText");
  BinsText = Built<TextLabel>(*this, "BinsText");
  StaticText14 = Built<TextLabel>(*this, "StaticText14");
  ErrorMenu = Built<ChoiceMenu>(*this, "ErrorMenu");
  ClusterMenu = Built<ChoiceMenu>(*this, "ClusterMenu");
  StaticText9 = Built<TextLabel>(*this, "StaticText9");
  BandwidthText = Built<TextLabel>(*this, "BandwidthText");
  QuantileMenu = Built<ChoiceMenu>(*this, "QuantileMenu");
  StaticText13 = Built<TextLabel>(*this, "StaticText13");
  LambdaText = Built<TextLabel>(*this, "LambdaText");
  TukeyRText = Built<TextLabel>(*this, "TukeyRText");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  TransformMenu = Built<ChoiceMenu>(*this, "TransformMenu");
  GroupMenu = Built<ChoiceMenu>(*this, "GroupMenu");
  SplitText = Built<TextLabel>(*this, "SplitText");
  StaticText3 = Built<TextLabel>(*this, "StaticText3");
  ModelMenu = Built<ChoiceMenu>(*this, "ModelMenu");
  // The menus' rows are the options' own texts, so that every row reads as its option.
  auto fill = [](ChoiceMenu& menu, const std::vector<String>& items, Integer selected) {
    // The rows go in before the selection, since the selected index counts rows that have to be
    // there.
    for (const String& item : items) menu.AddRow(item);
    menu.SetSelectedIndex(selected);
  };
  fill(*KernelMenu, UnivariateOptions::KernelItems(), 5);  // Gaussian
  fill(*DisplayMenu, UnivariateOptions::DisplayItems(), 1);  // Proportion
  fill(*ErrorMenu, UnivariateOptions::ErrorBarItems(), 0);
  fill(*ClusterMenu, UnivariateOptions::ClusterItems(), 0);
  fill(*QuantileMenu, UnivariateOptions::QuantileViewItems(), 0);
  fill(*TransformMenu, UnivariateOptions::TransformItems(), 0);
  fill(*ModelMenu, UnivariateOptions::ModelItems(), 0);

  // The tick boxes and the canvases lie above the controls of the table before.
  const PixelRect plot{20, 103, 560, 370};
  AddControls(*this, {
      {"OrderBox", K::Tick, "Order by mean", {28, 481, 138, 20}, kBottomLeft, {}, true, "Dot", true,
       "Order groups by mean variable value in group"},
      {"StackBox", K::Tick, "Stack", {472, 511, 100, 20}, kBottomRight, {}, true, "Density", false,
       "Segment density estimate by category rather than showing separate estimates for each category"},
      {"IntegerBox", K::Tick, "Integer Bins", {20, 511, 100, 20}, kBottomLeft, {}, true, "Histogram", false,
       "Make bins have unit width "},
      {"WidthBox", K::Tick, "Variable width", {472, 511, 108, 20}, kBottomRight, {}, true, "Box", true,
       "Make width of boxes proportional to the square root of sample size"},
      {"CumulativeBox", K::Tick, "Cumulative", {332, 541, 100, 20}, kBottomLeft, {}, true, "Histogram", true,
       "Show cumulative frequency"},
      {"NotchBox", K::Tick, "Notched", {472, 481, 108, 20}, kBottomRight, {}, true, "Box", true,
       "Show notches for two-sample comparisons between groups"},
      {"DotCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Dot", false,
       "Drag up/down to change jitter\rNumber keys to change point size", MakePlotCanvas},
      {"HistogramCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Histogram", false,
       "Drag left/right to change bins", MakePlotCanvas},
      {"DensityCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Density", false,
       "Drag left/right to change bandwidth", MakePlotCanvas},
      {"BoxCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Box", false, "", MakePlotCanvas},
      {"NormalCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Quantile", false,
       "Drag left/right to change lambda\rNumber keys to change point size", MakePlotCanvas},
  });
  OrderBox = Built<TickBox>(*this, "OrderBox");
  OrderBox->SetValue(true);
  StackBox = Built<TickBox>(*this, "StackBox");
  IntegerBox = Built<TickBox>(*this, "IntegerBox");
  WidthBox = Built<TickBox>(*this, "WidthBox");
  CumulativeBox = Built<TickBox>(*this, "CumulativeBox");
  NotchBox = Built<TickBox>(*this, "NotchBox");
  DotCanvas = Built<PlotCanvas>(*this, "DotCanvas");
  HistogramCanvas = Built<PlotCanvas>(*this, "HistogramCanvas");
  DensityCanvas = Built<PlotCanvas>(*this, "DensityCanvas");
  BoxCanvas = Built<PlotCanvas>(*this, "BoxCanvas");
  NormalCanvas = Built<PlotCanvas>(*this, "NormalCanvas");
  for (PlotCanvas* c : {DotCanvas, HistogramCanvas, DensityCanvas, BoxCanvas, NormalCanvas}) {
    // Each canvas shows the tab it lies on, drawn when it shows (Redraw).
    c->Draw = [this](Platform::Surface& g) { DrawPlot(g); };
    // A click does nothing by default; BindDrags() runs later and puts selecting clicks on the dot
    // and quantile canvases in its place.
    c->Click = [](double, double) {};
  }

  BindControls();
  BindDrags();
}

// Control events: handlers only set fields and ask for repaints.
void PolygonWindow::BindControls() {
  // The split's menu shows on the tabs that draw groups apart: dots, boxes and quantiles. The tab
  // is itself one of the settings, so a change of tab needs a whole Recompute() rather than a
  // repaint.
  PlotPanel->OnChange = [this](const String& caption) {
    using Tab = UnivariateOptions::Tab;
    const Tab tab = UnivariateOptions::TabFromText(caption);
    bool split = tab == Tab::Dot || tab == Tab::Box || tab == Tab::Quantile;
    GroupMenu->SetVisible(split);
    SplitText->SetVisible(split);
    Recompute();
  };
  // These four menus change the values or the fit, on which each tab rests, so all five canvases
  // are marked for repainting. The handlers after them name just the canvases their option
  // touches, though they recompute as well.
  VariableMenu->OnChange = [this] { UpdateWindow(); };
  TransformMenu->OnChange = [this] { UpdateWindow(); };
  GroupMenu->OnChange = [this] { UpdateWindow(); };
  ModelMenu->OnChange = [this] { UpdateWindow(); };
  KernelMenu->OnChange = [this] { Changed({DensityCanvas}); };
  DisplayMenu->OnChange = [this] { Changed({HistogramCanvas}); };
  ErrorMenu->OnChange = [this] { Changed({DotCanvas}); };
  ClusterMenu->OnChange = [this] { Changed({DotCanvas}); };
  QuantileMenu->OnChange = [this] {
    using View = UnivariateOptions::QuantileView;
    // The view is read from the menu and not from Computed, which still holds the former view
    // until Changed() has run. Visibility is set here, while the texts of the two labels are set
    // by Show() once the values are there.
    const View show = UnivariateOptions::QuantileViewFromText(QuantileMenu->Text());
    bool tukey = show == View::Tukey;
    LambdaText->SetVisible(tukey || show == View::Weibull);
    TukeyRText->SetVisible(tukey);
    Changed({NormalCanvas});
  };
  OrderBox->OnAction = [this] { Changed({DotCanvas, BoxCanvas}); };
  StackBox->OnAction = [this] { Changed({DensityCanvas}); };
  IntegerBox->OnAction = [this] { Changed({HistogramCanvas}); };
  // The cumulative tick is not among the values Settings() gathers, so nothing is recomputed for
  // it: the canvas is drawn again with the counts in hand.
  CumulativeBox->OnAction = [this] { HistogramCanvas->Redraw(); };
  WidthBox->OnAction = [this] { Changed({BoxCanvas}); };
  NotchBox->OnAction = [this] { Changed({BoxCanvas}); };
}

void PolygonWindow::BindDrags() {
  // --- Drags. Every step is worked out from the press point and the value
  // at the press, so steps never accumulate; bounds apply lower then upper.
  DotCanvas->MouseDown = [this](const Platform::PointerEvent& e) {
    // The press point is kept in whole pixels, the same rounding that Moved() uses to tell a drag
    // from a click.
    SX = Platform::RoundToInteger(e.X);
    SY = Platform::RoundToInteger(e.Y);
    OldJitterSlider = JitterSlider;
    return true;
  };
  auto jitter = [this](double y) {
    // Five pixels make one step, and down is more. From 25, a drag of 42 pixels down gives 25 +
    // 8.4 = 33.4, cut to 33; 130 pixels up gives -1, which is held at 0.
    double v = static_cast<double>(OldJitterSlider) + (y - static_cast<double>(SY)) / 5;
    JitterSlider = Platform::TruncToInteger(std::min(std::max(v, 0.0), 50.0));
    // The drawings take the jitter from the result's own settings, so it is written there too.
    // That spares a recomputation: the values do not depend on it.
    Computed.Shown.Jitter = JitterSlider;
  };
  DotCanvas->MouseDrag = [this, jitter](double x, double y) {
    if (!Moved(x, y)) return;
    jitter(y);
    RedrawCanvas(*DotCanvas);
  };
  DotCanvas->MouseUp = [this, jitter](double x, double y) {
    if (Moved(x, y)) {
      jitter(y);
    } else {
      // Released where it was pressed, the gesture was a click: the value at the press comes back,
      // even when the pointer had wandered off and returned.
      JitterSlider = OldJitterSlider;
      Computed.Shown.Jitter = JitterSlider;
    }
    RedrawCanvas(*DotCanvas);
  };
  // A click on the dots selects through the Dot tab's own plot.
  DotCanvas->Click = [this](double x, double y) {
    DotPlot().SelectObservations(&Source(), Platform::RoundToInteger(x), Platform::RoundToInteger(y), 4);
  };
  DragAlongX(*HistogramCanvas, BinSlider, OldBinSlider, false, [this](double x) {
    // The plot allows at most one bin for three pixels of its width: 540 pixels give 180. The
    // limit is worked out at each step, as the window may have been resized since the last one.
    double upper = static_cast<double>(Platform::RoundToInteger(static_cast<double>(Plot->Width()) / 3));
    // Ten pixels make one bin. From 12, a drag of 35 pixels to the right gives 15.5; the slider
    // keeps the fraction, so slow drags are not lost to rounding.
    BinSlider = std::min(std::max(OldBinSlider + (x - static_cast<double>(SX)) / 10, 1.0), upper);
  });
  DragAlongX(*DensityCanvas, Bandwidth, OldBandwidth, false, [this](double x) {
    // Five pixels make one unit. From 10, a drag of 40 pixels to the left gives 10 - 8 = 2, which
    // is held at 4.
    Bandwidth = std::min(std::max(OldBandwidth + (x - static_cast<double>(SX)) / 5, 4.0), 150.0);
  });
  // The true asks for the old value back after a mere click, because a click on this canvas
  // selects points. Without it the part of a pixel lost in rounding the press point could shift
  // the slider: pressed and released at 100.4, SX is 100 and the value would move by 0.08.
  DragAlongX(*NormalCanvas, LambdaSlider, OldLambdaSlider, true, [this](double x) {
    LambdaSlider = std::min(std::max(OldLambdaSlider + (x - static_cast<double>(SX)) / 5, 1.0), 80.0);
  });
  NormalCanvas->Click = [this](double x, double y) { SelectNear(x, y, 4); };
  // The boxes have no value to drag: the press is declined here, and no drag or release handler is
  // set for this canvas.
  BoxCanvas->MouseDown = [](const Platform::PointerEvent&) { return false; };
}

bool PolygonWindow::Moved(double x, double y) const {
  // Compared in whole pixels, so that a tremble within one pixel stays a click: 99.6 and 100.3
  // both round to 100. A drag that comes back to its press point also counts as not moved.
  return Platform::RoundToInteger(x) != SX || Platform::RoundToInteger(y) != SY;
}

// The histogram repaints at once at every step of the drag, the other
// canvases when the events are done.
void PolygonWindow::DragAlongX(PlotCanvas& canvas, double& value, double& old, bool clickRestores,
                               std::function<void(double)> follow) {
  // The handlers hold references to value and old and run long after this method has returned, so
  // both have to be fields of the window and never locals of the caller. The follow function is
  // copied into them.
  canvas.MouseDown = [this, &value, &old](const Platform::PointerEvent& e) {
    Press(e, old, value);
    return true;
  };
  canvas.MouseDrag = [this, &canvas, follow](double x, double y) {
    if (!Moved(x, y)) return;
    follow(x);
    // The new value has to be in its field before this call, since RecomputeTab() reads it back
    // through Settings().
    RecomputeTab(canvas);
    if (&canvas == HistogramCanvas) {
      canvas.RepaintNow();
    } else {
      canvas.Invalidate();
    }
  };
  canvas.MouseUp = [this, &canvas, &value, &old, clickRestores, follow](double x, double y) {
    if (!clickRestores || Moved(x, y)) {
      // The release follows the pointer once more, as the last drag event may have come from an
      // earlier position.
      follow(x);
    } else {
      value = old;
    }
    RecomputeTab(canvas);
  };
}

void PolygonWindow::Press(const Platform::PointerEvent& e, double& old, double value) {
  SX = Platform::RoundToInteger(e.X);
  SY = Platform::RoundToInteger(e.Y);
  // The value was passed as a copy, so old keeps what held at the press however far the drag then
  // moves the field.
  old = value;
}

void PolygonWindow::OnOpened() {
  // Without a plot nothing below is set up, and Recompute() turns back at its own test for Plot.
  if (!MakePlot(*DensityCanvas, "Insufficient memory for univariate plots.")) return;
  if (DotCanvas->Plot) DotPlot().DataSet = &Source();
  JitterSlider = 25;
  // While this is false Recompute() returns at once. Filling the menus and selecting their rows
  // may therefore call the change handlers without a computation starting from a window half set
  // up.
  AllowPlot = false;
  if (DataSet) {
    // The names follow the row "None" that the menu was built with, so index 0 means no split;
    // Settings() relies on that order.
    for (const String& name : DataSet->NonIndexMenuItems()) GroupMenu->AddRow(name);
    GroupMenu->SetSelectedIndex(0);
    VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  }
  // This stands for no count chosen yet: Show() replaces it with the slider of the first histogram
  // computed, from which a drag then starts.
  BinSlider = -1;
  Bandwidth = 10;
  LambdaSlider = 43;
  PlotHorizontal = true;
  Framed = false;
  Gridded = false;
  AllowPlot = true;
  ReverseOrder = false;
  // A small data set is computed at once, and so is one large enough to be worked beside, as that
  // does not hold the window up. What lies between would hold it up noticeably, so there the
  // window is painted first and the computation posted.
  if (!DataSet || DataSet->Observations < ShownBeforeComputingFrom || BesideWork::WorkedBeside(*DataSet)) {
    Recompute();
    return;
  }
  // Marks the posted computation as still due. A Recompute() that runs on this thread clears it,
  // for instance when a menu changes before the task has its turn, and the task then finds nothing
  // left to do.
  firstPending_ = true;
  ShowWorking(true);
  // The task may come after the window is gone, so it holds a weak pointer and touches no field
  // until the lock has succeeded. The locked pointer then keeps the window alive through the
  // computation.
  std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
  Platform::AppShell::PostTask([this, weak] {
    const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
    if (!alive || IsClosed() || !firstPending_) return;
    // The window stands painted, its pointer showing the work, before the
    // work holds it.
    PaintOnceShown(250);
    // Asked again, because the window may have been closed, or the computation done, by the time
    // the painting is over.
    if (IsClosed() || !firstPending_) return;
    Platform::BusyGuard busy;
    Recompute();
  });
}

void PolygonWindow::RefillMenus() {
  if (!Plot || !DataSet) return;
  VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu);
}

void PolygonWindow::UpdateWindow() {
  Changed({DotCanvas, HistogramCanvas, DensityCanvas, BoxCanvas, NormalCanvas});
}

void PolygonWindow::Changed(std::initializer_list<PlotCanvas*> canvases) {
  // The computation comes before the canvases are marked, so that their paints find the new
  // result, or the empty one that stands in while the work runs beside.
  Recompute();
  for (PlotCanvas* c : canvases) {
    if (c) c->Invalidate();
  }
}

void PolygonWindow::Recompute() {
  // Each pointer tested here may still be null, or AllowPlot false, while the window is being
  // built and opened; a call that early is dropped and OnOpened() makes its own.
  if (!DataSet || !AllowPlot || !Plot || !PlotPanel) return;
  // A tab's work delivers into Computed, so it has to end before Computed is replaced; otherwise a
  // histogram of the former variable could land among the new values.
  StopTab();
  // A picture's colours are taken from the data set as it stands, a part
  // at each turn: a change stops them, whether or not a canvas shows.
  StopDrawing();
  const UnivariateSettings settings = Settings();
  // If a drawing or a tab's work has borrowed the values, they leave Computed here, and what is
  // recycled below is merely what the move left behind. If nothing has borrowed them, their
  // storage is free to be used again.
  HandOverDots();
  // Remembered for PrepareDots(), which brings the trajectories up to this number in parts,
  // perhaps over many turns.
  jitterCovers_ = DataSet->Observations;
  // On a large data set the trajectories are started a part at a time,
  // before the dots are drawn.
  if (BesideWork::WorkedBeside(*DataSet)) {
    // The fits kept and the last values go with the work, which gives them
    // back; stopped, the next computation fits afresh.
    auto kept = std::make_shared<UnivariateFits>(std::move(Estimates));
    auto recycled = std::make_shared<UnivariateValues>(std::move(Computed.Values));
    Estimates = UnivariateFits();
    // Till the values come the plots are empty, rather than those of other
    // choices.
    BesideWork::LetGo(std::move(Computed), DataSet->Observations);
    // An empty result takes the place of the one moved away, and keeps the new settings, so that
    // drawing already goes by the new tab. Its kinds of values are not marked as there, which
    // sends RedrawCanvas() down the plain path.
    Computed = UnivariateResult();
    Computed.Shown = settings;
    Redraw();
    // The variable, the split and the colour variable are copied a part at
    // each turn of the event loop, with the colour levels.
    const UnivariatePlots::CopiedNames names = UnivariatePlots::NamesToCopy(*DataSet, settings);
    auto input = std::make_shared<Work>(*DataSet, names.Continuous, names.Categorical,
                                        [settings, kept, recycled](const BesideWork::PartCopy& copy,
                                                                   const std::atomic<bool>*) {
                                          UnivariateResult r = UnivariatePlots::Compute(
                                              copy.Copied(), settings, kept.get(), std::move(*recycled));
                                          return std::make_pair(std::move(r), std::move(*kept));
                                        });
    input->CarryColour(*DataSet);
    // From here the result arrives later: the controls are set from it in TakeBeside(), not by
    // this call.
    work_.Start(input, true);
    return;
  }
  // Work started while the data set was large enough for it may still run; its late result would
  // overwrite the one computed next.
  work_.Stop();
  Jitter.Cover(jitterCovers_);
  // The last values lend their storage to the new ones.
  Computed = UnivariatePlots::Compute(*DataSet, settings, &Estimates, std::move(Computed.Values));
  Show(Computed);
  Redraw();
  if (firstPending_) {
    // This tells the task posted by OnOpened() that the first computation is done, and the pointer
    // goes back to normal.
    firstPending_ = false;
    ShowWorking(false);
  }
}

void PolygonWindow::TakeBeside(UnivariateResult& r) {
  if (!DataSet) return;
  StopTab();
  // The jitter may have been dragged while the work ran, so the slider's present value replaces
  // the one the work was given.
  r.Shown.Jitter = JitterSlider;
  const UnivariateSettings& s = r.Shown;
  // The work ran on a copy holding just the variables it needed, so its IDs number the copy's
  // variables. A positive ID says no more than that the variable was there; the number for the
  // real data set is looked up by name, and 0 still means none.
  r.Values.VID = r.Values.VID > 0 ? DataSet->ContinuousID(s.Variable) : 0;
  r.Values.GID = r.Values.GID > 0 ? DataSet->CategoricalID(s.Split) : 0;
  // This comes before the assignment, which would otherwise free or overwrite storage that a
  // drawing is reading.
  HandOverDots();
  // The reference s still points into r after this move. From here on it serves just for the tab
  // and the slider numbers, not for the names, which may have been moved out.
  Computed = std::move(r);
  const UnivariateSettings now = Settings();
  using Tab = UnivariateOptions::Tab;
  // What a drag changed meanwhile is worked out here, with the values.
  if (s.Tab == Tab::Histogram && (now.Bins != s.Bins || now.PlotWidth != s.PlotWidth)) {
    // The false has the histogram computed at once on this thread instead of starting a further
    // work. RecomputeTab() shows and redraws by itself, which is why the last branch alone does so
    // here.
    RecomputeTab(*HistogramCanvas, false);
  } else if (s.Tab == Tab::Density && now.Bandwidth != s.Bandwidth) {
    RecomputeTab(*DensityCanvas, false);
  } else if (s.Tab == Tab::Quantile && now.Lambda != s.Lambda) {
    RecomputeTab(*NormalCanvas);
  } else {
    Show(Computed);
    Redraw();
  }
}

void PolygonWindow::FinishWork() {
  // The values come first, as the picture is made from them: taking them in starts a redraw, and
  // with it perhaps a picture beside.
  if (work_.Running()) {
    work_.Finish();
    // The plots are drawn by their paints, which have not come yet: the
    // picture copied or saved is that of the values shown, drawn now.
    Redraw();
  }
  tab_.Finish();
  if (preparing_) PrepareDots(preparing_, true);
  // This comes last, because the redraw above may have only just started a picture of the boxes or
  // the quantiles.
  picture_.Finish();
}

void PolygonWindow::Redraw() {
  for (PlotCanvas* c : {DotCanvas, HistogramCanvas, DensityCanvas, BoxCanvas, NormalCanvas}) {
    // One canvas shows at a time with its tab, so hidden ones cost nothing here; they are drawn
    // when they show.
    if (c && c->Showing()) RedrawCanvas(*c);
  }
}

void PolygonWindow::RedrawCanvas(PlotCanvas& canvas) {
  // Only the dots and the quantiles are a shape for every value, and the
  // boxes one for every value outside their whiskers.
  using Tab = UnivariateOptions::Tab;
  // These are the conditions for drawing beside at all. Each case below also asks that the canvas,
  // the tab of the result and its values agree, since right after Recompute() the result may be
  // empty, or belong to another tab than the canvas.
  const bool ready = canvas.Showing() && DataSet && AllowPlot && Plot && DotCanvas->Plot &&
                     BesideWork::WorkedBeside(*DataSet);
  const bool quantiles = ready && &canvas == NormalCanvas && Computed.Shown.Tab == Tab::Quantile &&
                         Computed.Quantile.Values;
  if (quantiles) {
    Plot->Clear();
    StopDrawing();
    auto drawing = std::make_shared<UnivariateQuantileDrawing>(QuantileDrawing());
    if (!lent_) lent_ = std::make_shared<UnivariateDotDrawing::DotParts>();
    // The drawing views the samples in Computed, not yet in lent_. Should the window replace them,
    // HandOverDots() moves them into lent_, and moving a vector leaves its elements where they
    // are; as the drawing shares lent_, its view stays good until it ends.
    drawing->Keeps = lent_;
    // The frame and grid are captured as values, because the work must not read the window's
    // fields while this thread may change them.
    picture_.Start(*NormalCanvas, *Plot, *DataSet,
                   [drawing, framed = Framed, gridded = Gridded](PlotClass& plot,
                                                                 const std::atomic<bool>& cancelled) {
                     // The drawing is the work's alone from here.
                     drawing->Cancelled = &cancelled;
                     plot.Clear();
                     plot.Frame = framed;
                     plot.Grid = gridded;
                     drawing->Draw(plot);
                   });
    return;
  }
  if (ready && &canvas == BoxCanvas && Computed.Shown.Tab == Tab::Box && Computed.Boxes.Values) {
    Plot->Clear();
    StopDrawing();
    auto drawing = std::make_shared<const UnivariateBoxDrawing>(Computed);
    // The boxes take no observation's colour: none is read.
    picture_.Start(*BoxCanvas, *Plot, BesidePicture::Black(DataSet->Observations),
                   [drawing](PlotClass& plot, const std::atomic<bool>&) {
                     plot.Clear();
                     plot.Frame = false;
                     plot.Grid = false;
                     drawing->Draw(plot);
                   });
    return;
  }
  if (!(ready && &canvas == DotCanvas && Computed.Shown.Tab == Tab::Dot && Computed.Dots.Values)) {
    StopDrawing();
    // What is left is small or empty, or a shape whose cost does not grow with the observations:
    // the canvas calls DrawPlot() on this thread.
    canvas.Redraw();
    return;
  }
  // As the drawing here does.
  Plot->Clear();
  StopDrawing();
  auto drawing = std::make_shared<UnivariateDotDrawing>(Computed);
  if (!lent_) lent_ = std::make_shared<UnivariateDotDrawing::DotParts>();
  drawing->Keeps = lent_;
  // Marks this drawing as the one being made ready. StopDrawing() and HandOverDots() clear the
  // mark, and a task still posted for the drawing then gives up.
  preparing_ = drawing;
  ShowWorking(true);
  PrepareDots(drawing);
}

void PolygonWindow::PrepareDots(const std::shared_ptr<UnivariateDotDrawing>& drawing, bool whole) {
  // A task posted for a drawing that has since been stopped or replaced ends here, as preparing_
  // no longer names its drawing.
  if (preparing_ != drawing || !DataSet || !DotCanvas->Plot) return;
  // The trajectories and the steps draw on the program's random stream,
  // which is the main thread's alone: they are taken here, a part at a turn.
  const Integer most = whole ? std::numeric_limits<Integer>::max() : JitterStepsAtOnce;
  // The trajectories have to cover the observations before the steps are taken from them, so
  // StepJitter() is not called until CoverPart() reports that it is done. If either has more to
  // do, the next part is posted and the event loop gets its turn in between.
  if (!Jitter.CoverPart(jitterCovers_, most) || !drawing->StepJitter(Jitter, jitterCovers_, most)) {
    std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
    Platform::AppShell::PostTask([this, weak, drawing] {
      const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
      if (alive && !IsClosed()) PrepareDots(drawing);
    });
    return;
  }
  preparing_.reset();
  picture_.Start(*DotCanvas, DotPlot(), *DataSet,
                 [drawing](PlotClass& plot, const std::atomic<bool>& cancelled) {
                   // The drawing is the work's alone from here.
                   drawing->Cancelled = &cancelled;
                   plot.Clear();
                   plot.Frame = false;
                   plot.Grid = false;
                   drawing->Draw(plot);
                 });
}

void PolygonWindow::StopDrawing() {
  // Noted before the reset, which wipes out the sign that dots were being prepared.
  const bool working = preparing_ != nullptr;
  preparing_.reset();
  picture_.Stop();
  // PrepareDots() had the pointer show the work, and no picture took that over. It keeps showing
  // it if the values are still being computed, and otherwise goes back.
  if (working && !picture_.Running()) ShowWorking(work_.Running());
}

void PolygonWindow::HandOverDots() {
  // A drawing still being prepared is dropped, since it belongs to the values now leaving.
  preparing_.reset();
  // No lent_ means that nothing beside has borrowed from Computed, so the values may stay and be
  // recycled by the caller.
  if (!lent_) return;
  // The storage the drawings read moves with the values and stays put.
  lent_->Values = std::move(Computed.Values);
  lent_->Dots = std::move(Computed.Dots);
  lent_->Quantiles.push_back(std::move(Computed.Quantile));
  // The window gives up its share, while each drawing or work keeps its own, so the storage lives
  // until the last of them ends. The next borrower makes a new holder when it finds none.
  BesideWork::LetGo(std::move(lent_), DataSet ? DataSet->Observations : 0);
}

void PolygonWindow::LetGoOfResults() {
  PlotWindow::LetGoOfResults();
  // Borrowed storage has to leave Computed before the rest is let go in the next lines, or a
  // drawing beside could lose what it reads.
  HandOverDots();
  const Integer observations = DataSet ? DataSet->Observations : 0;
  // The exchange leaves a fresh, empty result in the field, so a paint that comes afterwards finds
  // something it can draw.
  BesideWork::LetGo(std::exchange(Computed, UnivariateResult()), observations);
  BesideWork::LetGo(std::exchange(Jitter, JitterTrack()), observations);
}

void PolygonWindow::RecomputeTab(PlotCanvas& canvas, bool beside) {
  // A computation under way follows the drag when it comes (TakeBeside).
  if (!DataSet || !AllowPlot || !Plot || !PlotPanel || work_.Running()) return;
  // Only the canvas's own tab follows: the values and the fit stay.
  UnivariateSettings& s = Computed.Shown;
  // Just the slider's field is taken over from these settings below. The rest of Shown has to go
  // on describing the values in hand, which are not computed anew.
  const UnivariateSettings now = Settings();
  using Tab = UnivariateOptions::Tab;
  // The canvas and the tab of the result have to agree; a drag on a canvas whose values have been
  // replaced by another tab's falls through to the return.
  if (&canvas == HistogramCanvas && s.Tab == Tab::Histogram) {
    s.Bins = now.Bins;
    s.PlotWidth = now.PlotWidth;
    // When the work was started its handler shows and redraws later, and until then the former
    // histogram stays in view.
    if (beside && RecomputeTabBeside()) return;
    Computed.Histogram = UnivariatePlots::ComputeHistogram(*DataSet, Computed.Values, s);
  } else if (&canvas == DensityCanvas && s.Tab == Tab::Density) {
    s.Bandwidth = now.Bandwidth;
    if (beside && RecomputeTabBeside()) return;
    Computed.Density = UnivariatePlots::ComputeDensity(*DataSet, Computed.Values.X, Computed.Values.XObs, s);
    // The density was replaced as a whole, so the model's curves have to be laid on it again, from
    // the fits kept since the last full computation.
    UnivariatePlots::HoldTheModelCurves(Computed.Density, Computed.Fits, s, Computed.Values.LevelNames, Split());
  } else if (&canvas == NormalCanvas && s.Tab == Tab::Quantile) {
    s.Lambda = now.Lambda;
    // A drawing beside may read the samples still.
    if (lent_) lent_->Quantiles.push_back(std::move(Computed.Quantile));
    Computed.Quantile = UnivariatePlots::ComputeQuantile(*DataSet, Computed.Values, s);
  } else {
    return;
  }
  Show(Computed);
  Redraw();
}

bool PolygonWindow::RecomputeTabBeside() {
  // False tells the caller to compute on its own thread: the data set is small, or the result
  // brought no copy of the colours that the work could read in place of the live data set.
  if (!BesideWork::WorkedBeside(*DataSet) || !Computed.Colours) return false;
  // The values shown stay put while the work reads them: the window hands
  // them over (HandOverDots) rather than change them, and the work keeps
  // what it is handed.
  if (!lent_) lent_ = std::make_shared<UnivariateDotDrawing::DotParts>();
  const std::vector<double>& x = Computed.Values.X;
  using Tab = UnivariateOptions::Tab;
  const UnivariateSettings s = Computed.Shown;
  using Part = std::pair<UnivariateHistogram, UnivariateDensity>;
  tab_.Start<Part>(
      [values = std::span<const double>(x.data(), x.size()), colours = Computed.Colours, s,
       keep = lent_](const std::atomic<bool>&) {
        // The copy is made inside the work, so that a long sample does not hold up the drag.
        const std::vector<double> X(values.begin(), values.end());
        Part part;
        if (s.Tab == Tab::Histogram) {
          part.first = UnivariatePlots::ComputeHistogram(*colours, X, s);
        } else {
          // The caller lets just the histogram and the density come this far, so whatever is not
          // the one is the other.
          part.second = UnivariatePlots::ComputeDensity(*colours, X, s);
        }
        return part;
      },
      [this](Part& part) {
        // A new computation stops this work: it is of the values shown.
        UnivariateSettings& shown = Computed.Shown;
        if (shown.Tab == Tab::Histogram) {
          Computed.Histogram = std::move(part.first);
        } else {
          Computed.Density = std::move(part.second);
          UnivariatePlots::HoldTheModelCurves(Computed.Density, Computed.Fits, shown, Computed.Values.LevelNames,
                                              Split());
        }
        Show(Computed);
        Redraw();
      });
  return true;
}

void PolygonWindow::StopTab() {
  // Stopping sets the pointer back: only when a work of a tab runs.
  if (tab_.Running()) tab_.Stop();
}

void PolygonWindow::OnResizeStep() {
  // With integer bins the histogram is worked out again, so that it takes the new plot width; the
  // other shapes keep their values and are merely drawn to the new size.
  if (Computed.Shown.IntegerBins) RecomputeTab(*HistogramCanvas);
  Redraw();
}

void PolygonWindow::OnResizeDone() { OnResizeStep(); }

void PolygonWindow::Show(const UnivariateResult& r) {
  // Taken from the result and not from the menu, so the controls match the values shown even when
  // the menu has moved on. Ordering, widths and notches compare groups and are hidden when there
  // is no split.
  const bool split = r.Values.GID > 0;
  OrderBox->SetVisible(split);
  WidthBox->SetVisible(split);
  NotchBox->SetVisible(split);
  if (r.Density.Values) {
    const String& kernel = UnivariateOptions::Text(r.Shown.Kernel);
    BandwidthText->SetText(KernelDensityEstimation::SpreadText(kernel, r.Density.Spread));
    StackBox->SetVisible(r.Density.Mode == UnivariateDensity::Colouring::ByLevel);
  }
  if (r.Histogram.Values) {
    // The bin slider starts at the sample's own count of bins.
    BinSlider = r.Histogram.Slider;
    BinsText->SetText("Bins = " + std::to_string(r.Histogram.Count));
  }
  if (r.Shown.Tab != UnivariateOptions::Tab::Quantile) return;
  const UnivariateQuantile& q = r.Quantile;
  if (q.Shows == UnivariateQuantile::View::Tukey) {
    LambdaText->SetText("λ = " + Platform::FormatNumber(q.Lambda, "-0.00"));
    // One r cannot speak for several groups, so it is left blank under a split, as it is without
    // values. A value that is not finite shows as an asterisk.
    if (!q.Values || split) {
      TukeyRText->SetText("");
    } else {
      TukeyRText->SetText(std::isfinite(q.R) ? "r = " + Platform::FormatNumber(q.R, "-0.0000") : String("r = *"));
    }
  } else if (q.Shows == UnivariateQuantile::View::Weibull) {
    // The Weibull view has no λ: the label shows nothing, not the λ of the
    // last Tukey view or the label's first text.
    LambdaText->SetText("");
  }
}

void PolygonWindow::EditSwapAxes() {
  PlotHorizontal = !PlotHorizontal;
  // The direction is one of the settings, so swapping the axes goes through a full recomputation.
  UpdateWindow();
}

void PolygonWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  PlotWindow::OnUpdateMenus(menus);
  using Tab = UnivariateOptions::Tab;
  // The histogram and the density are always drawn one way round, so the command is off on their
  // tabs.
  const bool spread = PlotPanel && (ShownTab() == Tab::Histogram || ShownTab() == Tab::Density);
  menus.Enable("EditSwapAxes", !spread);
}

void PolygonWindow::EditCopy() {
  FinishWork();
  // With Control held the whole window is copied, controls and all, instead of the plot alone.
  if (Platform::CurrentModifiers().Control) {
    Graphs::CopyWindow(*this);
    return;
  }
  // The dots have a plot of their own, while the other four tabs share Plot; FileSave() makes the
  // same choice.
  if (ShownTab() == UnivariateOptions::Tab::Dot && DotCanvas->Plot) {
    Graphs::CopyPicture(DotPlot());
  } else if (Plot) {
    Graphs::CopyPicture(*Plot);
  }
}

void PolygonWindow::FileSave() {
  FinishWork();
  if (ShownTab() == UnivariateOptions::Tab::Dot && DotCanvas->Plot) {
    Graphs::SavePicture(DotPlot());
  } else if (Plot) {
    Graphs::SavePicture(*Plot);
  }
}

bool PolygonWindow::OnKey(const Platform::KeyPress& key) {
  if (key.Code() == 96) {
    double hue = Numerics::HueOffset() + 0.05;
    // The hue goes round in a circle: 0.98 becomes 1.03 and then 0.03. The offset is shared beyond
    // this window, so the data view and the data set's other windows are told to update as well.
    if (hue > 1) hue -= 1;
    Numerics::SetHueOffset(hue);
    if (DataSet) {
      if (DataSet->View) DataSet->View->DataChanged();
      DataSet->UpdateChildren();
    }
    return true;
  }
  if (PointSizeKey(key)) {
    // The key changes the size held by the shared plot; the dots' own plot has to be given it
    // separately, or the Dot tab would keep the old size.
    if (DotCanvas->Plot) DotPlot().PointSize = Plot->PointSize;
    // The picture shown takes the new size at once.
    Redraw();
    return true;
  }
  if (key.Text == "o" || key.Text == "O") {
    ReverseOrder = !ReverseOrder;
    UpdateWindow();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Extraction and dispatch

UnivariateSettings PolygonWindow::Settings() const {
  // The controls are read here and not while painting; drawing goes by Computed.Shown, which
  // describes the values actually in hand.
  Platform::NotInPaint("PolygonWindow::Settings");
  UnivariateSettings s;
  s.Variable = VariableMenu->Text();
  s.Transform = UnivariateOptions::TransformFromText(TransformMenu->Text());
  // The split's first row is the form's "None"; the others name variables.
  if (GroupMenu->SelectedIndex() > 0) s.Split = GroupMenu->Text();
  s.Model = UnivariateOptions::ModelFromText(ModelMenu->Text());
  s.Tab = ShownTab();
  s.Kernel = UnivariateOptions::KernelFromText(KernelMenu->Text());
  s.Display = UnivariateOptions::DisplayFromText(DisplayMenu->Text());
  s.Error = UnivariateOptions::ErrorBarFromText(ErrorMenu->Text());
  s.Cluster = UnivariateOptions::ClustersFromText(ClusterMenu->Text());
  s.Quantile = UnivariateOptions::QuantileViewFromText(QuantileMenu->Text());
  s.OrderByMean = OrderBox->Value();
  s.Stack = StackBox->Value();
  s.IntegerBins = IntegerBox->Value();
  s.VariableWidth = WidthBox->Value();
  s.Notched = NotchBox->Value();
  s.Bandwidth = Bandwidth;
  s.Bins = BinSlider;
  s.Lambda = LambdaSlider;
  // The plot as the next paint finds it: its right edge 10 pixels inside
  // the canvas, its left where the last paint put it.
  if (Plot) s.PlotWidth = DensityCanvas->Width() - 10 - Plot->Left;
  s.Jitter = JitterSlider;
  s.Horizontal = PlotHorizontal;
  s.ReverseOrder = ReverseOrder;
  return s;
}

UnivariateOptions::Tab PolygonWindow::ShownTab() const {
  return UnivariateOptions::TabFromText(PlotPanel->ShownCaption());
}

// Asks for the model the result was computed with, which may differ from the menu's while new
// values are on their way.
bool PolygonWindow::NoModel() const { return Computed.Shown.Model == Reliability::Model::None; }

void PolygonWindow::DrawPlot(Platform::Surface& g) {
  if (!DataSet || !AllowPlot || !Plot) return;
  using Tab = UnivariateOptions::Tab;
  // The tab comes from the result and not from the strip, so that the drawing chosen fits the
  // values there are.
  const Tab tab = Computed.Shown.Tab;
  Plot->Clear();
  if (tab == Tab::Dot) {
    if (!DotCanvas->Plot) return;
    DotPlot().DataSet = &Source();
    DotPlot().Clear();
    DotPlot().Frame = false;
    DotPlot().Grid = false;
    DrawDotPlot(g);
  } else if (tab == Tab::Histogram) {
    Plot->Frame = Framed;
    Plot->Grid = false;
    DrawPolygonPlot(g);
  } else if (tab == Tab::Density) {
    Plot->Frame = Framed;
    Plot->Grid = false;
    DrawKernelPlot(g);
  } else if (tab == Tab::Box) {
    Plot->Frame = false;
    Plot->Grid = false;
    DrawBoxPlot(g);
  } else if (tab == Tab::Quantile) {
    Plot->Frame = Framed;
    Plot->Grid = Gridded;
    // The same drawing class serves here and beside the window. Here it has no flag to stop it and
    // needs no holder for its samples, as it is used up before Computed can change.
    QuantileDrawing().Draw(*Plot);
    ShowPlot(g);
  }
}

UnivariateQuantileDrawing PolygonWindow::QuantileDrawing() const {
  // The constructor calls the function for each sample and stores the parameters, so the captured
  // window is not needed afterwards and the finished drawing can go to another thread.
  return UnivariateQuantileDrawing(
      Computed, [this](Integer group, std::vector<double>& params) { return GetEstimates(group, params); });
}

bool PolygonWindow::GetEstimates(Integer group, std::vector<double>& params) const {
  return UnivariatePlots::FitParameters(Computed.Fits, ModelName(), Computed.Values.LevelNames, group, params);
}

void PolygonWindow::ShowFitMessage(PlotClass& plot) {
  // A message is drawn just when there is one and the result has a model; it stands in black at
  // the plot's upper left corner.
  if (Computed.FitMessage.empty() || NoModel()) return;
  plot.SetColour(Platform::Rgb{0, 0, 0});
  plot.DrawStringLeft(Computed.FitMessage, static_cast<double>(plot.Left), static_cast<double>(plot.Top));
}
