/*
 * Runs the Bivariate Plots window, from its controls to the finished picture of the tab shown. A
 * change of a menu, tab, drag or size leads to Recompute, which takes a snapshot of the controls
 * in Shown and gets the numbers either at once or through a work beside the window, whose results
 * come back in TakeNumbers. Both ways end in ShowComputed and Redraw, which draw from the snapshot
 * and the stored results and read no menu. The three tabs share one Plot, so a drawing starts by
 * laying it out or clearing it. UpdateDensity and ComputedStale mark the kept numbers as outdated,
 * and AllowPlot holds everything off while the menus are being filled.
 */
#include "plots/scatterwindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "numerics/distributions.h"
#include "numerics/regression.h"
#include "data/variablemenus.h"
#include "data/workers.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/random.h"
#include "platform/text.h"
#include "plot/graphs.h"

namespace {

const Platform::Rgb kBlack{0, 0, 0};

using Platform::UpperBound;

using CurveKind = ScatterCurveKind;
using ScatterCurves::IsLeastSquares;

}  // namespace

const std::vector<String>& ScatterWindow::TransformItems() { return AxisTransforms::MenuItems(); }

ScatterWindow::ScatterWindow(DataWindow& data) : PlotWindow(data, SwapAxes) {}

// ---------------------------------------------------------------------------
// Frame

void ScatterWindow::BuildForm() {
  SetTitle("Bivariate Plots");
  SetSize(600, 600);
  SetMinimumSize(460, 460);
}

// Builds the controls from tables and then fetches them by name, so a name in a table and the one
// given to Built must agree. The menus are filled before the handlers are attached at the end.
void ScatterWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign left = TextAlign::Left, right = TextAlign::Right;
  AddControls(*this, {
      {"StaticText1", K::Label, "Y Variable:", {4, 7, 75, 20}, kTopLeft, right},
      {"YVariableMenu", K::Menu, "", {85, 7, 140, 20}, kTopLeft},
      {"StaticText2", K::Label, "X Variable:", {4, 34, 75, 20}, kTopLeft, right},
      {"XVariableMenu", K::Menu, "", {85, 34, 140, 20}, kTopLeft},
      {"StaticText3", K::Label, "Y Transform:", {364, 7, 94, 20}, kTopRight, right},
      {"YTransformMenu", K::Menu, "", {464, 7, 108, 20}, kTopRight},
      {"StaticText4", K::Label, "X Transform:", {364, 34, 94, 20}, kTopRight, right},
      {"XTransformMenu", K::Menu, "", {464, 34, 108, 20}, kTopRight},
      {"PlotPanel", K::Tabs, "Scatter|Density|Joint CI", {12, 66, 576, 514}, kAllEdges},
      // Scatter tab
      {"AlphaText", K::Label, "Untitled", {20, 499, 370, 20}, kBottomLeft, left, true, "Scatter"},
      {"StaticText5", K::Label, "Fit Curve:", {397, 499, 63, 20}, kBottomRight, right, true, "Scatter"},
      {"Curve", K::Menu, "", {472, 499, 108, 20}, kBottomRight, {}, true, "Scatter"},
      {"BandwidthText", K::Label, "Bandwidth:", {20, 531, 153, 20}, kBottomLeft, left, true, "Scatter", true},
      {"IntervalsText", K::Label, "Intervals:", {397, 531, 63, 20}, kBottomRight, right, true, "Scatter", true},
      {"IntervalsMenu", K::Menu, "None|Confidence|Prediction|Bootstrap", {472, 531, 108, 20}, kBottomRight, {},
       true, "Scatter", true},
      // Density tab
      {"MsgText", K::Label, "Untitled", {20, 499, 241, 20}, kBottomLeft, left, true, "Density"},
      {"DensityText", K::Label, "Show:", {413, 499, 45, 19}, kBottomRight, right, true, "Density"},
      {"DensityMenu", K::Menu, "Density|Contours|Both", {472, 499, 108, 20}, kBottomRight, {}, true, "Density"},
  });
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  YVariableMenu = Built<ChoiceMenu>(*this, "YVariableMenu");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  XVariableMenu = Built<ChoiceMenu>(*this, "XVariableMenu");
  StaticText3 = Built<TextLabel>(*this, "StaticText3");
  YTransformMenu = Built<ChoiceMenu>(*this, "YTransformMenu");
  StaticText4 = Built<TextLabel>(*this, "StaticText4");
  XTransformMenu = Built<ChoiceMenu>(*this, "XTransformMenu");
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  AlphaText = Built<TextLabel>(*this, "AlphaText");
  StaticText5 = Built<TextLabel>(*this, "StaticText5");
  Curve = Built<ChoiceMenu>(*this, "Curve");
  BandwidthText = Built<TextLabel>(*this, "BandwidthText");
  IntervalsText = Built<TextLabel>(*this, "IntervalsText");
  IntervalsMenu = Built<ChoiceMenu>(*this, "IntervalsMenu");
  MsgText = Built<TextLabel>(*this, "MsgText");
  DensityText = Built<TextLabel>(*this, "DensityText");
  DensityMenu = Built<ChoiceMenu>(*this, "DensityMenu");
  MsgText->SetFont(FontRole::SmallSystem, 0, true);
  for (auto* m : {YTransformMenu, XTransformMenu}) {
    for (const String& t : TransformItems()) m->AddRow(t);
    m->SetSelectedIndex(0);
  }
  // Settings parses the chosen row's text back into its kind, so the rows must stay the texts that
  // ScatterCurves::Parse knows.
  for (const String& c : ScatterCurves::MenuItems()) Curve->AddRow(c);
  Curve->SetSelectedIndex(0);

  // The canvases, one on each tab; the Joint CI region is drawn by the
  // scatter drawing on its own canvas.
  const PixelRect plot{20, 103, 560, 384};
  AddControls(*this, {
      {"ScatterCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Scatter", false,
       "Drag left/right to change bins/loess smoothing\rDrag up/down to change density "
       "bandwidth\rNumber keys to change point size",
       MakePlotCanvas},
      {"DensityCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Density", false,
       "Drag left/right to change bandwidth", MakePlotCanvas},
      {"JointCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Joint CI", false, "", MakePlotCanvas},
  });
  ScatterCanvas = Built<PlotCanvas>(*this, "ScatterCanvas");
  DensityCanvas = Built<PlotCanvas>(*this, "DensityCanvas");
  JointCanvas = Built<PlotCanvas>(*this, "JointCanvas");

  // Handlers. Each canvas shows the picture last drawn (Redraw): a paint
  // only draws.
  for (PlotCanvas* canvas : {ScatterCanvas, JointCanvas, DensityCanvas}) {
    // Once a picture drawn beside the window is complete, rasterised_ names its canvas and the
    // buffer is copied as it is. Until then, and on the other canvases, ShowPlot shows what was
    // last drawn into Plot.
    canvas->Paint = [this, canvas](Platform::Surface& g) {
      if (rasterised_ == canvas && Plot) {
        g.DrawRaster(Plot->Buffer, 0, 0);
      } else {
        ShowPlot(g);
      }
    };
  }
  // A contextual click never reaches these: the canvas pops up the colour menu.
  auto press = [this](const Platform::PointerEvent& e) {
    // Scatter and Density share one Drag, so a slider position set on one tab also holds on the
    // other.
    Drag.Press(e.X, e.Y);
    return true;
  };
  ScatterCanvas->MouseDown = press;
  DensityCanvas->MouseDown = press;
  ScatterCanvas->MouseDrag = [this](double x, double y) {
    Drag.Follow(x, y, 100);
    Recompute();
    ScatterCanvas->RepaintNow();
  };
  // A release where the press was restores the settings; the click that
  // follows it selects the observations under the pointer.
  ScatterCanvas->MouseUp = [this](double x, double y) {
    // A click does not go through Follow here, as the few pixels it may have moved would otherwise
    // count as a new setting.
    if (!Drag.ReleaseIsClick(x, y)) Drag.Follow(x, y, 100);
    Recompute();
  };
  ScatterCanvas->Click = [this](double x, double y) { SelectNear(x, y, 4); };
  DensityCanvas->Click = [](double, double) {};
  JointCanvas->Click = [](double, double) {};
  DensityCanvas->MouseDrag = [this](double x, double y) {
    // Dragging here changes only the bandwidth, so UpdateDensity stays as it is and the
    // transformed grids are used again.
    Drag.Follow(x, y, 150);
    Recompute();
    DensityCanvas->Invalidate();
  };
  DensityCanvas->MouseUp = [this](double x, double y) {
    Drag.Follow(x, y, 150);
    Recompute();
  };
  Curve->OnChange = [this] { CurveChanged(); };
  IntervalsMenu->OnChange = [this] {
    Recompute();
    ScatterCanvas->Invalidate();
  };
  DensityMenu->OnChange = [this] {
    Recompute();
    DensityCanvas->Invalidate();
  };
  // The tabs draw into the same Plot, so a change of tab has to get and draw the new tab's
  // numbers.
  PlotPanel->OnChange = [this](const String&) { Recompute(); };
  for (auto* m : {XVariableMenu, YVariableMenu, XTransformMenu, YTransformMenu}) {
    // A change of variable or transform changes the pairs themselves, so it goes through
    // UpdateWindow, which marks the kept numbers as outdated, and not straight to Recompute.
    m->OnChange = [this] { UpdateWindow(); };
  }
}

// Exchanges the variables only; the two transform menus stay with their axes. With X on row 2 and
// Y on row 0, X ends on row 0 and Y on row 2.
void ScatterWindow::EditSwapAxes() {
  Integer x = XVariableMenu->SelectedIndex();
  XVariableMenu->SetSelectedIndex(YVariableMenu->SelectedIndex());
  YVariableMenu->SetSelectedIndex(x);
}

void ScatterWindow::LetGoOfResults() {
  PlotWindow::LetGoOfResults();
  // Computed gets a new empty result in the same step, since Recompute, ShowComputed and Redraw
  // dereference it without a check for null.
  BesideWork::LetGo(std::exchange(Computed, std::make_shared<ScatterResult>()), DataSet ? DataSet->Observations : 0);
}

// Without a plot the window stays empty: the early return leaves the menus unfilled, and Recompute
// and Redraw do nothing while Plot is null.
void ScatterWindow::OnOpened() {
  if (!MakePlot(*ScatterCanvas, "Insufficient memory for scatter plot.")) return;
  Drag.XSlider = 0.5;
  Drag.YSlider = 0.5;
  // Recompute and Redraw return at once while this is false, so half-filled menus are not read or
  // drawn.
  AllowPlot = false;
  FillVariableMenu(*XVariableMenu, false);
  FillVariableMenu(*YVariableMenu, false);
  Integer count = XVariableMenu->RowCount();
  // Both variable menus were filled the same way; X moves on from its row so that the first plot
  // need not set a variable against itself. An empty menu has no row to move to.
  if (count > 0) {
    Integer next = Graphs::NextItem(XVariableMenu->SelectedIndex(), count);
    XVariableMenu->SetSelectedIndex(next);
  }
  AllowPlot = true;
  // The density grids have not been made yet, so the first visit to the Density tab must bin the
  // pairs.
  UpdateDensity = true;
  Recompute();
}

void ScatterWindow::FillVariableMenu(Platform::ChoiceMenu& menu, bool keep) {
  if (!DataSet) return;
  if (keep) {
    VariableMenus::UpdateContinuousMenu(*DataSet, menu);
  } else {
    VariableMenus::AddContinuousMenu(*DataSet, menu);
  }
}

// Refills the variable menus by updating them rather than starting anew. It neither recomputes nor
// marks anything as outdated; a caller whose data changed needs UpdateWindow as well.
void ScatterWindow::RefillMenus() {
  if (!Plot) return;
  AllowPlot = false;
  FillVariableMenu(*XVariableMenu, true);
  FillVariableMenu(*YVariableMenu, true);
  AllowPlot = true;
}

bool ScatterWindow::OnKey(const Platform::KeyPress& key) {
  if (TabShown() == ScatterTab::Scatter) {
    // The point size alters the drawing and not the numbers, so Redraw is enough.
    if (!PointSizeKey(key)) return false;
    Redraw();
    return true;
  }
  if (key.Held.Command && (key.Code() == 29 || key.Code() == 28)) {
    Integer tabs = PlotPanel->TabCount();
    // Going back is a step of tabs - 1 under the modulo, which keeps the index from turning
    // negative: with three tabs, from index 0, (0 + 2) % 3 gives 2.
    Integer step = key.Code() == 29 ? 1 : tabs - 1;
    PlotPanel->SetValue((PlotPanel->Value() + step) % tabs);
    return true;
  }
  return false;
}

void ScatterWindow::UpdateWindow() {
  // Both marks are needed whatever tab is shown: the scatter result and the density grids are kept
  // apart, and the hidden tab would otherwise show its old pairs later. The joint region is worked
  // out at each Recompute and needs no mark.
  UpdateDensity = true;
  ComputedStale = true;
  Recompute();
  if (ScatterCanvas) ScatterCanvas->Invalidate();
  if (DensityCanvas) DensityCanvas->Invalidate();
  if (JointCanvas) JointCanvas->Invalidate();
}

void ScatterWindow::CurveChanged() {
  // Hides the controls that depend on the curve and then shows those that fit the new one:
  // intervals for least-squares curves, the bandwidth text for the density curve. ComputedStale
  // need not be set, because the new curve makes Shown differ from ComputedFor.
  IntervalsMenu->SetVisible(false);
  IntervalsText->SetVisible(false);
  BandwidthText->SetVisible(false);
  const CurveKind item = Settings().Curve;
  if (IsLeastSquares(item)) {
    IntervalsMenu->SetVisible(true);
    IntervalsText->SetVisible(true);
  } else if (item == CurveKind::Density) {
    BandwidthText->SetVisible(true);
  }
  Recompute();
  ScatterCanvas->Invalidate();
}

ScatterTab ScatterWindow::TabShown() const {
  // The tabs are made from their own captions: none is refused.
  return Scatter::ParseTab(PlotPanel->ShownCaption()).value_or(ScatterTab::Scatter);
}

// Gathers the controls into one value that computing and drawing can use without touching the
// window. Columns is not set here; ShowComputed fills it in once the plot has been laid out. It
// must not be called while painting.
ScatterSettings ScatterWindow::Settings() const {
  Platform::NotInPaint("ScatterWindow::Settings");
  ScatterSettings s;
  s.XVariable = XVariableMenu->Text();
  s.YVariable = YVariableMenu->Text();
  // Each option menu is filled from its kinds' own rows: only an empty
  // menu, which has no text, names none, and reads as the first row.
  s.XTransform = AxisTransforms::Parse(XTransformMenu->Text()).value_or(AxisTransform::None);
  s.YTransform = AxisTransforms::Parse(YTransformMenu->Text()).value_or(AxisTransform::None);
  s.Curve = ScatterCurves::Parse(Curve->Text()).value_or(CurveKind::None);
  s.Intervals = Scatter::ParseBand(IntervalsMenu->Text()).value_or(ScatterBand::None);
  s.DensityShow = Scatter::ParseDensityShow(DensityMenu->Text()).value_or(ScatterDensityShow::Density);
  s.Tab = TabShown();
  s.XSlider = Drag.XSlider;
  s.YSlider = Drag.YSlider;
  return s;
}

// ---------------------------------------------------------------------------
// Scatter tab

void ScatterWindow::Recompute() {
  if (!DataSet || !AllowPlot || !Plot || !PlotPanel) return;
  // From here on the numbers and the drawing go by this snapshot, so they agree with each other
  // even if a control changes before the drawing is done.
  Shown = Settings();
  ShownTab = Shown.Tab;
  // The equation of the previous fit goes at once; ShowComputed writes the new one when there are
  // pairs.
  AlphaText->SetText("");
  if (BesideWork::WorkedBeside(*DataSet) && NumbersBeside()) {
    StartWork();
    return;
  }
  // A work still under way was started for earlier settings, and its numbers must not replace
  // those made here.
  work_.Stop();
  if (ShownTab == ScatterTab::Density) {
    ComputeDensityTab();
  } else if (ShownTab == ScatterTab::JointCI) {
    JointShown = ScatterPlots::ComputeJoint(*DataSet, Shown);
  } else {
    ComputeScatterTab();
  }
  ShowComputed();
}

void ScatterWindow::ShowComputed() {
  if (ShownTab != ScatterTab::Scatter) return Redraw();
  // The curves are worked out along the plot's columns: a plot laid out
  // at another width than the one they were worked out for has them worked
  // out again, from the result it has, before it is drawn. Laying it out
  // alone spares drawing every point twice.
  LayOutScatter();
  // Only the width differs at this point, so ComputeScatterTab takes its short way through
  // AlongColumns. Shown.Columns is set first because ComputedFor becomes a copy of Shown;
  // otherwise the same width would look new the next time.
  if (PlotColumns != Shown.Columns) {
    Shown.Columns = PlotColumns;
    ComputeScatterTab();
  }
  Redraw();
  // Without pairs there is no equation, and AlphaText stays as Recompute cleared it.
  if (UpperBound(Computed->X) < 1) return;
  AlphaText->SetText(Computed->Equation);
  if (!Computed->Bandwidth.empty()) BandwidthText->SetText(Computed->Bandwidth);
}

// Tells whether the numbers are worth a work of their own. Density and Joint CI count as such each
// time; the scatter does only when it is outdated or a setting other than Columns has changed.
// After a mere change of width the answer is false, and the curves are redone on the spot.
bool ScatterWindow::NumbersBeside() const {
  if (ShownTab != ScatterTab::Scatter) return true;
  ScatterSettings widthAside = Shown;
  widthAside.Columns = ComputedFor.Columns;
  return ComputedStale || !(ComputedFor == widthAside);
}

void ScatterWindow::StartWork() {
  // The copy holds the pair and the colour variable, as its own colour
  // variable; its observations are those of the data set, so that the
  // pairs' observations stand as they are. It is made a part at each turn.
  std::vector<String> continuous{Shown.XVariable, Shown.YVariable}, categorical;
  const Integer cv = DataSet->ColourVariable;
  // A numeric colouring shades the density by the observations' colour
  // levels, which the copy carries.
  if (cv >= 1 && cv <= UpperBound(DataSet->Variable)) {
    // ColourVariable is a 1-based index into Variable. The colour variable goes on the list of its
    // own kind, since the copy holds just the variables named in the two lists.
    const String& colour = DataSet->Variable[static_cast<std::size_t>(cv)];
    const bool byLevel = DataSet->IsCategorical(colour);
    (byLevel ? categorical : continuous).push_back(colour);
  }
  // Till the numbers come the tab's plot is empty, rather than that of
  // other choices.
  TabNumbers start;
  // All that the work needs is put in start, by value. The function handed over captures no
  // pointer to the window, so the window's members can change while it runs.
  start.Settings = Shown;
  start.Tab = ShownTab;
  if (ShownTab == ScatterTab::Scatter) {
    Computed = std::make_shared<ScatterResult>();
    // The empty result must not pass for the numbers of these settings. If Recompute runs again
    // before the work is done, this mark makes NumbersBeside answer true and a new work start.
    ComputedStale = true;
    // The bootstrap band's resamples draw from a stream of their own, so
    // that other windows drawing meanwhile, or another band, never draw
    // the same values.
    start.Draws = Platform::UniformStreamOfItsOwn();
  } else if (ShownTab == ScatterTab::Density) {
    DensityShown = ScatterDensity();
    // The grids are copied and not moved: the window keeps its own until TakeNumbers replaces
    // them, so a work that is stopped costs nothing already made.
    start.Pairs = kTransformDensity;
    start.Colours = kTransformColourDensity;
  } else {
    JointShown = ScatterFits::JointRegion();
  }
  Redraw();
  // Read here on the window's side and captured by value. UpdateDensity itself stays true until
  // TakeDensity has a drawable result, so a stopped work leaves the request standing.
  const bool fresh = UpdateDensity;
  auto input = std::make_shared<Work>(
      *DataSet, continuous, categorical,
      [fresh, start = std::move(start)](const BesideWork::PartCopy& part, const std::atomic<bool>* cancelled) {
        const DataWindow& copy = part.Copied();
        // start is constant inside the function, so the results go into a copy that already holds
        // the settings, the tab and the kept grids.
        TabNumbers r = start;
        if (r.Tab == ScatterTab::Scatter) {
          // Of the three computations this one is given the cancel flag and can leave off part
          // way; the other two run to their end.
          r.Scatter = Scatter::Compute(copy, r.Settings, r.Draws, cancelled);
        } else if (r.Tab == ScatterTab::Density) {
          r.Density = ScatterPlots::ComputeDensity(copy, r.Settings, fresh, r.Pairs, r.Colours);
        } else {
          r.Joint = ScatterPlots::ComputeJoint(copy, r.Settings);
        }
        return r;
      });
  // The colour levels have to be on the input before the work starts, as the density shading reads
  // them from the copy.
  input->CarryColour(*DataSet);
  work_.Start(input, true);
}

void ScatterWindow::TakeNumbers(TabNumbers& r) {
  // The settings the numbers were made for come back first: TakeScatter records Shown as
  // ComputedFor, and the drawing takes its axis titles from Shown.
  Shown = r.Settings;
  ShownTab = r.Tab;
  if (r.Tab == ScatterTab::Scatter) {
    TakeScatter(std::move(r.Scatter));
  } else if (r.Tab == ScatterTab::Density) {
    // The grids come back with the numbers, so that the next drag can smooth them again without
    // binning the pairs.
    kTransformDensity = std::move(r.Pairs);
    kTransformColourDensity = std::move(r.Colours);
    TakeDensity(std::move(r.Density));
  } else {
    JointShown = std::move(r.Joint);
  }
  ShowComputed();
}

// The numbers under way are waited for, and drawn when they come.
void ScatterWindow::EditCopy() {
  // The order matters: taking the numbers ends in Redraw, which may start a picture, and the
  // second wait then covers that picture too.
  work_.Finish();
  picture_.Finish();
  PlotWindow::EditCopy();
}

void ScatterWindow::FileSave() {
  // As in EditCopy, the numbers are waited for before the picture that they may start.
  work_.Finish();
  picture_.Finish();
  PlotWindow::FileSave();
}

// Does as little as the change asks for: nothing when the settings are the same, the curves along
// the columns when only the width differs, and the whole computation otherwise. For a result made
// at 400 columns and a plot now 500 wide, the pairs and the fit are kept and AlongColumns runs
// alone.
void ScatterWindow::ComputeScatterTab() {
  if (!ComputedStale && ComputedFor == Shown) return;
  ScatterSettings widthAside = Shown;
  widthAside.Columns = ComputedFor.Columns;
  if (!ComputedStale && ComputedFor == widthAside) {
    Scatter::AlongColumns(*Computed, Shown);
    ComputedFor = Shown;
  } else {
    TakeScatter(Scatter::Compute(*DataSet, Shown));
  }
}

// Stores a result made for the settings in Shown, which must therefore be set before the call.
// When x does not vary, the curve and interval menus are disabled until a result with varying x
// arrives.
void ScatterWindow::TakeScatter(ScatterResult result) {
  Computed = std::make_shared<ScatterResult>(std::move(result));
  ComputedFor = Shown;
  ComputedStale = false;
  ZeroXVariability = Computed->ZeroXVariability;
  Curve->SetEnabled(!ZeroXVariability);
  IntervalsMenu->SetEnabled(!ZeroXVariability);
}

void ScatterWindow::Redraw() {
  if (!DataSet || !AllowPlot || !Plot) return;
  // The buffer no longer matches what is to be shown. Cleared here, the mark makes a paint use
  // ShowPlot until a new picture is complete.
  rasterised_ = nullptr;
  // Only the scatter draws a shape for every pair.
  if (ShownTab == ScatterTab::Scatter && BesideWork::WorkedBeside(*DataSet) && UpperBound(Computed->X) >= 1) {
    // Till the picture comes the canvas shows the plot laid out, its axes.
    LayOutScatter();
    ScatterCanvas->Invalidate();
    // MakeDrawing runs here, before the start, and the function owns the drawing it returns. The
    // last function marks the canvas, after which a paint copies the finished buffer.
    picture_.Start(
        *ScatterCanvas, *Plot, *DataSet,
        [drawing = MakeDrawing()](PlotClass& plot, const std::atomic<bool>& cancelled) mutable {
          drawing.Cancelled = &cancelled;
          drawing.Draw(plot);
        },
        [this] { rasterised_ = ScatterCanvas; });
    return;
  }
  // A picture under way belongs to an earlier state and is stopped before Plot is drawn into
  // directly.
  picture_.Stop();
  switch (ShownTab) {
    case ScatterTab::Scatter:
      DrawScatterPlot();
      ScatterCanvas->Invalidate();
      break;
    case ScatterTab::Density:
      DrawDensityPlot();
      DensityCanvas->Invalidate();
      break;
    case ScatterTab::JointCI:
      DrawJointCI();
      JointCanvas->Invalidate();
      break;
  }
}

// With unchanged settings the scatter tab redoes only its curves, and the density tab smooths the
// grids it has kept.
void ScatterWindow::OnResizeStep() { Recompute(); }
void ScatterWindow::OnResizeDone() { Recompute(); }

// Lays out the plot without drawing the points and notes its width in columns. A negative count
// means there was nothing to lay out; PlotColumns then keeps its last value.
bool ScatterWindow::LayOutScatter() {
  rasterised_ = nullptr;
  const Integer columns = ScatterDrawing::LayOut(*Plot, *Computed);
  if (columns < 0) return false;
  PlotColumns = columns;
  return true;
}

void ScatterWindow::DrawScatterPlot() {
  rasterised_ = nullptr;
  const Integer columns = MakeDrawing().Draw(*Plot);
  if (columns >= 0) PlotColumns = columns;
}

// ---------------------------------------------------------------------------
// Joint CI tab

void ScatterWindow::DrawJointCI() {
  rasterised_ = nullptr;
  // Cleared before the test for a region, so that a tab without one shows an empty plot and not
  // the previous picture.
  Plot->Clear();
  Plot->Bottom = Plot->Vectors->Height() - 45;
  const ScatterFits::JointRegion& region = JointShown;
  String slopeTitle = Shown.XVariable;
  if (region.Shape == ScatterFits::JointRegion::Kind::NoRegion) return;
  if (region.Shape == ScatterFits::JointRegion::Kind::Point) {
    // A single point has no extent to scale the axes by, so a fixed margin is used: intercept 2
    // and slope 0.5 give axes from 1.9 to 2.1 and from 0.4 to 0.6.
    Plot->Xmin = region.Intercept - 0.1;
    Plot->Xmax = region.Intercept + 0.1;
    Plot->Ymin = region.Slope - 0.1;
    Plot->Ymax = region.Slope + 0.1;
    Plot->VerticalAxis(slopeTitle);
    Plot->HorizontalAxis("Constant");
    Plot->SetColour(kBlack);
    Plot->DrawPoint(region.Intercept, region.Slope, 0);
    return;
  }
  const std::vector<double>& out = region.Outline;
  double vmin = std::numeric_limits<double>::infinity(), vmax = -vmin;
  // The outline holds u, v, u, v from element 1, so the slopes are the even elements: with 129
  // points, 2 to 258. The range of u needs no search, as the region carries UMin and UMax.
  for (std::size_t i = 2; i < out.size(); i += 2) {
    vmin = std::min(vmin, out[i]);
    vmax = std::max(vmax, out[i]);
  }
  // A tenth of the extent is left free on each side: intercepts from 2 to 4 give an axis from 1.8
  // to 4.2.
  double du = region.UMax - region.UMin, dv = vmax - vmin;
  Plot->Xmin = region.UMin - 0.1 * du;
  Plot->Xmax = region.UMax + 0.1 * du;
  Plot->Ymin = vmin - 0.1 * dv;
  Plot->Ymax = vmax + 0.1 * dv;
  Plot->VerticalAxis(slopeTitle);
  Plot->HorizontalAxis("Constant");
  Plot->SetColour(Platform::Rgb{240, 240, 240});
  // The fill goes first, so that the black outline lies on top of it.
  Plot->FillCurveTransform(out);
  Plot->SetColour(kBlack);
  Plot->DrawCurveTransform(out);
}

// ---------------------------------------------------------------------------
// Density tab

void ScatterWindow::ComputeDensityTab() {
  // The two grids are passed by reference and filled in place, which is how they last until the
  // next change of bandwidth.
  TakeDensity(
      ScatterPlots::ComputeDensity(*DataSet, Shown, UpdateDensity, kTransformDensity, kTransformColourDensity));
}

void ScatterWindow::TakeDensity(ScatterDensity result) {
  DensityShown = std::move(result);
  // Without pairs Msg holds no value, so this return must stand before the dereference.
  // UpdateDensity also stays true, and the grids are made when pairs turn up.
  if (!DensityShown.Drawable) return;
  MsgText->SetText(*DensityShown.Msg);
  UpdateDensity = false;
}

void ScatterWindow::DrawDensityPlot() {
  rasterised_ = nullptr;
  Plot->Clear();
  const ScatterDensity& r = DensityShown;
  if (!r.Drawable) return;
  Plot->Bottom = Plot->Vectors->Height() - 45;
  ScatterDrawing::Axes(*Plot, r.Xmin, r.Xmax, Shown.XVariable, r.Ymin, r.Ymax, Shown.YVariable);
  const double W = static_cast<double>(Plot->Width()), H = static_cast<double>(Plot->Height());
  const Grid<double>& d = r.Density;
  const Grid<double>& c = r.Colour;
  const bool colourShading = r.ColourShading;
  const double m = r.Most;
  // A maximum of 0 (every point outside the inner cells, or a constant x or
  // y, whose points fall in no cell) leaves nothing to shade or trace: the
  // axes alone are shown.
  const ScatterDensityShow show = Shown.DensityShow;
  // The number of grid cells across the plot: the 64 cells span 1.5 times its width and height,
  // and 64 / 1.5 is 42.6667. The grid thus reaches a quarter of the plot beyond each edge, and the
  // part in view runs from 10.67 to 53.33 in cell units, which cells 11 to 54 cover.
  const double cell = 42.6667;
  if (m > 0) {
    // Cells 11 and 54 are not part of the search for m and can exceed it, which would make 1 - d /
    // m negative.
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    if (show != ScatterDensityShow::Contours) {
      // The 44 × 44 inner cells as one image over their place in the plot
      // rectangle (cut at its edges), so neighbouring cells meet exactly.
      const double left = static_cast<double>(Plot->Left), top = static_cast<double>(Plot->Top);
      Grid<Platform::Rgb> shades(44, 44);
      for (Integer i = 11; i <= 54; ++i) {
        for (Integer j = 11; j <= 54; ++j) {
          const double shade = unit(1 - d(i, j) / m);
          // Row 1 of the image is its top while i grows upwards, so i = 54 goes to row 1 and i =
          // 11 to row 44. The shade runs from 1 where there is no density to 0 at the maximum; a
          // density of m / 4 gives 0.75.
          shades(55 - i, j - 10) = colourShading ? Graphs::Lighter(Graphs::ShadeColour(c(i, j)), shade)
                                                 : Graphs::GreyLevel(shade);
        }
      }
      // Cell 11 begins at 10 cell units. For a plot 512 wide a cell is about 12 pixels, so the
      // image starts at 120 - 128 = -8 from the left edge and is 528 wide, 8 too many on either
      // side.
      const double tw = static_cast<double>(Platform::TruncToInteger(W));
      Plot->DrawCellImage(left + tw * 10 / cell - W / 4, top + H - H * 54 / cell + H / 4, 44 * W / cell,
                          44 * H / cell, shades);
    }
    if (show != ScatterDensityShow::Density) {
      const bool both = show == ScatterDensityShow::Both;
      // Grid units to plot positions, with the same quarter shift as the image so that lines and
      // shading coincide. The vertical one subtracts because positions grow downwards.
      auto px = [&](double gx) { return static_cast<double>(Plot->Left) + gx * W / cell - W / 4; };
      auto py = [&](double gy) { return static_cast<double>(Plot->Bottom) - gy * H / cell + H / 4; };
      std::vector<double> pts;
      for (int l = 1; l <= 6; ++l) {
        // Six levels evenly spaced below the maximum: for m = 0.7 they are 0.1 to 0.6.
        double L = l * m / 7;
        // Over the grey shading a line in its own level's grey would match the cells around it and
        // vanish, so with Both the lines take one fixed grey.
        Plot->SetColour(both ? Graphs::GreyLevel(0) : Graphs::GreyLevel(unit(1 - L / m)));
        // The loops end at 53 because a square reads its neighbours at i + 1 and j + 1, and 54 is
        // the last cell shown.
        for (Integer i = 11; i <= 53; ++i) {
          for (Integer j = 11; j <= 53; ++j) {
            pts.clear();
            auto edge = [&](double a, double b, double ex, double ey, bool alongX) {
              // A crossing needs one corner above L and the other below. A corner equal to L gives
              // a product of 0 and no crossing, and the strict test also keeps b - a from being 0
              // in the division.
              if ((a - L) * (b - L) < 0) {
                // Linear interpolation along the side: with a = 2, b = 6 and L = 3 the crossing
                // lies a quarter of the way from a to b.
                double f = (L - a) / (b - a);
                pts.push_back(alongX ? ex + f : ex);
                pts.push_back(alongX ? ey : ey + f);
              }
            };
            double di = static_cast<double>(i), dj = static_cast<double>(j);
            // The corners are cell centres, hence the halves. Crossings are collected in the order
            // left, bottom, top, right, and the pairings below rely on that order when all four
            // sides are crossed.
            edge(d(i, j), d(i + 1, j), dj - 0.5, di - 0.5, false);
            edge(d(i, j), d(i, j + 1), dj - 0.5, di - 0.5, true);
            edge(d(i + 1, j), d(i + 1, j + 1), dj - 0.5, di + 0.5, true);
            edge(d(i, j + 1), d(i + 1, j + 1), dj + 0.5, di - 0.5, false);
            auto segment = [&](std::size_t p, std::size_t q) {
              Plot->DrawLine(px(pts[2 * p]), py(pts[2 * p + 1]), px(pts[2 * q]), py(pts[2 * q + 1]));
            };
            // A crossing takes two numbers, so 4 means one line through the square and 8 means all
            // four sides are crossed.
            if (pts.size() == 4) {
              segment(0, 1);
            } else if (pts.size() == 8) {
              double p1 = (d(i, j) - L) * (d(i + 1, j + 1) - L);
              double p2 = (d(i + 1, j) - L) * (d(i, j + 1) - L);
              if (p2 > p1) {
                segment(0, 2);
                segment(1, 3);
              } else {
                segment(0, 1);
                segment(2, 3);
              }
            }
          }
        }
      }
    }
  }
}
