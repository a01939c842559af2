/*
 * Runs the Factor Plots window: it builds the controls, has the numbers computed and paints the
 * two tabs. A change of a menu or of the tick box goes through UpdateWindow, where Recompute
 * replaces result_ and Redraw shows it. For a large data set the numbers come later, through work_
 * and ShowComputed, and the Effects picture is drawn through picture_. Painting reads the finished
 * result_ and not the controls; jitter, point size and tab changes therefore redraw without
 * computing. Copying and saving first finish whatever is under way.
 */
#include "plots/factorwindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "data/variablemenus.h"
#include "numerics/axes.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/graphs.h"

namespace {

const Platform::Rgb kBlack{0, 0, 0};

using Platform::CheckedElement;
using Platform::UpperBound;

}  // namespace

EffectsWindow::EffectsWindow(DataWindow& data) : PlotWindow(data) {}

// The results are swapped for empty ones, not for null, since the painting code reads result_
// without testing it. The old ones are handed to BesideWork with the number of observations, taken
// as 0 if the data set is already gone.
void EffectsWindow::LetGoOfResults() {
  PlotWindow::LetGoOfResults();
  const Integer observations = DataSet ? DataSet->Observations : 0;
  BesideWork::LetGo(std::exchange(result_, std::make_shared<const EffectsShown>()), observations);
  BesideWork::LetGo(std::exchange(Jitter, JitterTrack()), observations);
}

// ---------------------------------------------------------------------------
// Frame

void EffectsWindow::BuildForm() {
  SetTitle("Factor Plots");
  SetSize(600, 600);
  SetMinimumSize(460, 400);
  Platform::WindowStyle style;
  style.Resizable = true;
  SetStyle(style);
}

// The table creates the controls, and Built then finds them by name, so a name changed in one
// place must be changed in the other. The handlers are attached after the pointers they use have
// been set.
void EffectsWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  // Both canvases take the same rectangle; the tab named in their rows decides which one is seen.
  const PixelRect plot{20, 74, 560, 475};
  AddControls(*this, {
      {"PlotPanel", K::Tabs, "Factors|Effects", {12, 39, 576, 545}, kAllEdges},
      {"BarMenu", K::Menu, "None|Individual|Pooled|HSD/2", {472, 557, 108, 20}, kBottomRight, {}, true, "Effects"},
      {"BarText", K::Label, "Bars:", {399, 557, 61, 20}, kBottomRight, right, true, "Effects"},
      {"EffectsPlot", K::Canvas, "", plot, kAllEdges, {}, false, "Effects", false,
       "Drag up/down to change jitter\rNumber keys to change point size", MakePlotCanvas},
      {"FactorsCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Factors", false, "", MakePlotCanvas},
      {"OrderBox", K::Tick, "Order by mean", {28, 557, 138, 20}, kBottomLeft, {}, true, "Effects", false,
       "Order main effect groups by mean variable value in group"},
      {"VariableMenu", K::Menu, "", {93, 6, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Response:", {4, 7, 77, 20}, kTopLeft, right},
      {"GroupMenu", K::Menu, "", {448, 7, 140, 20}, kTopRight, {}, false, {}, true},
      {"MainText", K::Label, "Main Effect:", {336, 7, 96, 20}, kTopRight, right, false, {}, true},
  });
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  BarMenu = Built<ChoiceMenu>(*this, "BarMenu");
  EffectsPlot = Built<PlotCanvas>(*this, "EffectsPlot");
  FactorsCanvas = Built<PlotCanvas>(*this, "FactorsCanvas");
  // The Factors canvas takes no presses: no selection, no colour menu.
  FactorsCanvas->ContextMenuName = "";
  FactorsCanvas->Click = [](double, double) {};
  OrderBox = Built<TickBox>(*this, "OrderBox");
  // Agrees with the default of EffectsSettings::OrderByMean.
  OrderBox->SetValue(true);
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  GroupMenu = Built<ChoiceMenu>(*this, "GroupMenu");
  MainText = Built<TextLabel>(*this, "MainText");

  // Each canvas shows its picture as last drawn (Redraw).
  EffectsPlot->Draw = [this](Platform::Surface& g) {
    // Plot is made in OnOpened; a paint that comes without one draws nothing.
    if (Plot) DrawEffectsPlot(g);
  };
  FactorsCanvas->Draw = [this](Platform::Surface& g) {
    if (Plot) DrawFactorsPlot(g);
  };
  EffectsPlot->MouseDown = [this](const Platform::PointerEvent& e) {
    SX = e.X;
    SY = e.Y;
    // A drag is measured from the press, not from the last move, so truncation does not add up
    // along the way.
    OldJitterSlider = JitterSlider;
    return true;
  };
  EffectsPlot->MouseDrag = [this](double x, double y) {
    // A drag event at the press point changes nothing, so the gesture can still end as a click.
    if (x == SX && y == SY) return;
    FollowJitter(y);
    RedrawEffects();
  };
  // A release where the press was is a click: the jitter of the press comes
  // back, and the click that follows selects the observations under it.
  EffectsPlot->MouseUp = [this](double x, double y) {
    if (x == SX && y == SY) {
      JitterSlider = OldJitterSlider;
      return;
    }
    FollowJitter(y);
    RedrawEffects();
  };
  EffectsPlot->Click = [this](double x, double y) { SelectNear(x, y, 4); };
  EffectsPlot->MouseWheel = [this](double, double, double, double dy) { return Wheel(dy); };

  PlotPanel->OnChange = [this](const String& caption) {
    // The main effect's menu and label sit above the tab panel, not on one of its pages, so they
    // are shown and hidden here. The numbers of both tabs are already in result_, hence a redraw
    // is enough.
    const bool effects = FactorPlots::TabFromText(caption) == FactorTab::Effects;
    MainText->SetVisible(effects);
    GroupMenu->SetVisible(effects);
    Redraw();
  };
  BarMenu->OnChange = [this] { UpdateWindow(); };
  OrderBox->OnAction = [this] { UpdateWindow(); };
  VariableMenu->OnChange = [this] { UpdateWindow(); };
  GroupMenu->OnChange = [this] { UpdateWindow(); };
}

void EffectsWindow::OnOpened() {
  // Without a plot there is nothing to draw on, so the window closes before the menus are filled.
  if (!MakePlot(*EffectsPlot, "Insufficient memory for effects plot.")) {
    Close();
    return;
  }
  Plot->Frame = false;
  JitterSlider = 25;
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  for (const String& name : DataSet->NonIndexMenuItems()) GroupMenu->AddRow(name);
  if (GroupMenu->RowCount() > 0) GroupMenu->SetSelectedIndex(0);
  // Set after the menus are filled, so that a Recompute set off by filling them still passes false
  // to work_.Start and waits for the next turn.
  opened_ = true;
  Redraw();
}

void EffectsWindow::Redraw() {
  RedrawEffects();
  if (FactorsCanvas) FactorsCanvas->Redraw();
}

void EffectsWindow::RefillMenus() { VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu); }

bool EffectsWindow::OnKey(const Platform::KeyPress& key) {
  if (!PointSizeKey(key)) return false;
  Redraw();
  return true;
}

void EffectsWindow::UpdateWindow() {
  Recompute();
  Redraw();
}

// Five pixels of drag make one unit of jitter, and dragging down widens it. From 25, a drag of 52
// pixels down gives 25 + 10.4, cut to 35; the result is held within 0 to 50.
void EffectsWindow::FollowJitter(double y) {
  JitterSlider = static_cast<Integer>(std::trunc(std::clamp(static_cast<double>(OldJitterSlider) + (y - SY) / 5, 0.0, 50.0)));
}

bool EffectsWindow::Wheel(double dy) {
  // At 0 or 50 a turn further outwards would change nothing, so the redraw is spared.
  if ((JitterSlider < 50 || dy < 0) && (JitterSlider > 0 || dy > 0)) {
    JitterSlider = static_cast<Integer>(std::clamp(static_cast<double>(JitterSlider) + dy, 0.0, 50.0));
    RedrawEffects();
  }
  return true;
}

// Reads the controls once for a computation. The values then travel inside the result, and
// painting takes them from there. A bar text outside the menu's list makes BarsFromText throw.
EffectsSettings EffectsWindow::Settings() const {
  Platform::NotInPaint("EffectsWindow::Settings");
  EffectsSettings s;
  s.Response = VariableMenu->Text();
  s.MainEffect = GroupMenu->Text();
  s.Bars = Effects::BarsFromText(BarMenu->Text());
  s.OrderByMean = OrderBox->Value();
  return s;
}

// The middle of column p when the width is cut into k equal columns. With left = 40, width = 500
// and k = 5, column 2 is centred at 40 + 1.5 * 100 = 190. k must be at least 1, since it divides.
double EffectsWindow::ColumnCentre(double left, double width, Integer p, Integer k) {
  return left + (static_cast<double>(p) - 0.5) * width / static_cast<double>(k);
}

// ---------------------------------------------------------------------------
// Effects tab

void EffectsWindow::Recompute() {
  // A control's handler may run before the window is fully built or after the data set has gone.
  if (!DataSet || !VariableMenu) return;
  const EffectsSettings settings = Settings();
  // The points' trajectories are made when a drawing of the points first
  // steps them (DrawPoints): a million of them take a tenth of a second.
  jitterCovers_ = DataSet->Observations;
  if (!BesideWork::WorkedBeside(*DataSet)) {
    // Work started for earlier choices must not deliver its numbers over the newer ones computed
    // here.
    work_.Stop();
    result_ = std::make_shared<const EffectsShown>(FactorPlots::Compute(*DataSet, settings));
    return;
  }
  // The work reads a copy, made a part at each turn of the event loop from
  // the next one on (once for the changes made till then), whose variables
  // are numbered anew; the factors and the colouring are the data set's.
  std::vector<String> continuous, categorical;
  // The names are collected from the data set itself before the copy is made, and the function
  // below captures its settings, factors and colour by value because it runs after this method has
  // returned.
  FactorPlots::NamesRead(*DataSet, settings, continuous, categorical);
  const std::vector<String> factors = DataSet->NonIndexMenuItems();
  const String colour = FactorPlots::LevelColour(*DataSet);
  // Till the numbers come the plots are empty, rather than those of other
  // choices.
  result_ = std::make_shared<const EffectsShown>();
  auto input = std::make_shared<Work>(
      *DataSet, continuous, categorical,
      [settings, factors, colour](const BesideWork::PartCopy& part, const std::atomic<bool>*) {
        EffectsShown r = FactorPlots::Compute(part.Copied(), settings, factors, colour);
        // Compute worked with the copy's variable numbers; they are turned back into the data
        // set's before the result leaves the work. The flag is false for the continuous response
        // and true for the categorical variables.
        r.Response = part.DataNumber(false, r.Response);
        r.Main = part.DataNumber(true, r.Main);
        r.Colour = part.DataNumber(true, r.Colour);
        return r;
      });
  // The choices made while the window opens are copied once, at the next
  // turn; a later choice starts its copy at once.
  work_.Start(std::move(input), opened_);
}

// A new object replaces the old one instead of being written into it, so a drawing that still
// holds the earlier result goes on reading unchanged numbers.
void EffectsWindow::ShowComputed(EffectsShown& r) {
  result_ = std::make_shared<const EffectsShown>(std::move(r));
  Redraw();
}

void EffectsWindow::DataEdited() {
  // A copy under way would hold the data from before the edit in part.
  if (work_.Copying()) UpdateWindow();
}

void EffectsWindow::FinishWork() {
  // With no work running, result_ already matches the last choices.
  if (!work_.Running()) return;
  work_.Finish();
  // The plots are drawn by their paints, which have not come yet: the
  // picture copied or saved is that of the numbers shown, drawn now.
  Redraw();
}

void EffectsWindow::EditCopy() {
  // The order matters: FinishWork may redraw and so start a new drawing beside, which
  // picture_.Finish must then complete before the picture is copied.
  FinishWork();
  picture_.Finish();
  PlotWindow::EditCopy();
}

void EffectsWindow::FileSave() {
  // The same order as in EditCopy, for the same reason.
  FinishWork();
  picture_.Finish();
  PlotWindow::FileSave();
}

// Chooses between two ways to the same picture. Ordinarily the canvas repaints and DrawEffectsPlot
// does the whole drawing; a large, visible and drawable result goes to picture_ instead. Both end
// in DrawEffects, so a change there shows in either.
void EffectsWindow::RedrawEffects() {
  if (!EffectsPlot) return;
  // A point a value: only a large plotted result is worth the drawing beside.
  const bool large = DataSet && Plot && EffectsPlot->Showing() && BesideWork::WorkedBeside(*DataSet) &&
                     result_->Effects.Drawable;
  if (!large) {
    // A drawing still under way for an earlier state must not appear over the repaint that
    // follows.
    picture_.Stop();
    EffectsPlot->Redraw();
    return;
  }
  // The points object shares ownership of the result and the slider is captured by value, so a
  // later choice or drag does not alter this drawing.
  picture_.Start(*EffectsPlot, *Plot, *DataSet, Jitter,
                 std::make_shared<EffectsPoints>(result_, jitterCovers_, Plot->PointSize > 0),
                 [jitter = JitterSlider](PlotClass& plot, const EffectsPoints& points, const std::atomic<bool>& cancelled) {
                   DrawEffects(plot, points, jitter, &cancelled);
                 },
                 JitterStepsAtOnce);
}

// The parameter is moved from, so drawn_ tests the member result_, which must therefore be
// declared before it. With drawn_ false, Step finishes at once without making positions.
EffectsPoints::EffectsPoints(std::shared_ptr<const EffectsShown> result, Integer covers, bool drawn)
    : result_(std::move(result)), covers_(covers), drawn_(drawn && result_->Effects.Drawable && result_->Effects.Levels >= 1) {}

// One list for each colour level, or a single list of the responses when there is no level
// colouring.
Integer EffectsPoints::Lists() const { return result_->Colour > 0 ? result_->ColourLevels : 1; }

std::size_t EffectsPoints::ListSize(Integer j) const {
  const EffectsShown& r = *result_;
  if (r.Colour > 0) return r.ByColour[static_cast<std::size_t>(j)].size();
  // The floor at 0 covers a result whose Values has not even its placeholder element.
  return static_cast<std::size_t>(std::max<Integer>(UpperBound(r.Values), 0));
}

// t counts from 0 and the result is an index into Values, which counts from 1: without colouring,
// t = 0 is value 1.
Integer EffectsPoints::Value(Integer j, std::size_t t) const {
  const EffectsShown& r = *result_;
  return r.Colour > 0 ? r.ByColour[static_cast<std::size_t>(j)][t] : static_cast<Integer>(t) + 1;
}

// Step and DrawPoints both ask this, which keeps the positions made and the points drawn in
// agreement. An observation beyond covers_, the count taken at the last Recompute, has no
// trajectory prepared and is left out.
bool EffectsPoints::Plotted(Integer i) const {
  const EffectsShown& r = *result_;
  const Integer obs = CheckedElement(r.Observations, i, Integer{0});
  const Integer level = CheckedElement(r.Groups, i, Integer{0});
  return level >= 1 && level <= r.Effects.Levels && obs >= 1 && obs <= covers_;
}

// Makes the points' positions in portions and returns true when they are complete. list_ and at_
// keep the place between calls. For lists of 3 and 4 points and 5 steps to spend, one call does
// the first list and two points of the second, then returns false; the next call goes on with the
// third point.
bool EffectsPoints::Step(JitterTrack& jitter, Integer most) {
  // A drawing with no list of points makes no trajectory.
  if (!drawn_ || Lists() < 1) return true;
  // The track itself may need several calls to cover the observations; until it does, no point is
  // stepped.
  if (!jitter.CoverPart(covers_, most)) return false;
  for (; list_ <= Lists() && most > 0; ++list_, at_ = 0) {
    const std::size_t size = ListSize(list_);
    for (; at_ < size && most > 0; ++at_, --most) {
      const Integer i = Value(list_, at_);
      // A value that is not plotted still gets a 0, because DrawPoints finds a position by
      // counting the values before it, plotted or not.
      positions_.push_back(Plotted(i) ? jitter.Step(CheckedElement(result_->Observations, i, Integer{0})) : 0);
    }
    if (at_ < size) return false;
  }
  // When the steps run out exactly at the end of a list, list_ has already moved on, so finishing
  // the last list counts as complete.
  return list_ > Lists();
}

namespace {

// The points of list j of the drawing, from its n-th point in turn on.
void DrawPoints(PlotClass& plot, const EffectsPoints& points, Integer j, std::size_t n, double w,
                const std::atomic<bool>* cancelled) {
  const EffectsShown& r = points.Result();
  const Integer k = r.Effects.Levels;
  const double left = static_cast<double>(plot.Left), width = static_cast<double>(plot.Width());
  const std::size_t size = points.ListSize(j);
  for (std::size_t t = 0; t < size; ++t) {
    // The flag is read once in 16384 points, at t = 0, 16384 and so on, which keeps the cost of
    // the check small while a long list can still be abandoned.
    if (cancelled && (t & 0x3fff) == 0 && cancelled->load()) return;
    const Integer i = points.Value(j, t);
    if (!points.Plotted(i)) continue;
    const auto ii = static_cast<std::size_t>(i);
    const Integer level = CheckedElement(r.Groups, i, Integer{0});
    // n is the number of values in the lists before this one, so n + t follows the order in which
    // Step stored the positions.
    const double position = points.Position(n + t);
    // ColourPoint is given coordinates alone; the observation it stands for is set on the plot
    // beforehand.
    plot.CurrentObservation = CheckedElement(r.Observations, i, Integer{0});
    const double x =
        std::trunc(EffectsWindow::ColumnCentre(left, width, r.Position[static_cast<std::size_t>(level)], k) +
                   position * w / 2);
    plot.ColourPoint(x, plot.YTransform(r.Values[ii]));
  }
}

// Takes the colour levels in turn: faint points first, then the lines between cell means, then the
// means themselves on top. The opacity goes back to 100 before the lines, or they would come out
// as faint as the points.
void DrawColourLevels(PlotClass& plot, const EffectsPoints& points, double w, const std::atomic<bool>* cancelled) {
  const EffectsShown& r = points.Result();
  const Integer k = r.Effects.Levels;
  const double left = static_cast<double>(plot.Left), width = static_cast<double>(plot.Width());
  auto column = [&](Integer p) { return std::trunc(EffectsWindow::ColumnCentre(left, width, p, k)); };
  std::size_t n = 0;
  for (Integer j = 1; j <= r.ColourLevels; ++j) {
    const auto jj = static_cast<std::size_t>(j);
    if (plot.PointSize > 0) {
      plot.Opacity = 40;
      DrawPoints(plot, points, j, n, w, cancelled);
      // Counts the unplotted values too, as Step does: after lists of 3 and 4 values the third
      // list starts at position 7.
      n += points.ListSize(j);
    }
    plot.Opacity = 100;
    plot.SetColour(Numerics::GroupColour(j));
    const std::vector<EffectsShown::CellMean>& chain = r.Cells[jj];
    // Neighbouring columns only: an empty cell breaks the chain on both sides.
    for (std::size_t t = 1; t < chain.size(); ++t) {
      if (chain[t].Column != chain[t - 1].Column + 1) continue;
      plot.SetColour(Numerics::GroupColour(j));
      plot.ClipLine(column(chain[t - 1].Column), plot.YTransform(chain[t - 1].Mean), column(chain[t].Column),
                    plot.YTransform(chain[t].Mean));
    }
    for (const EffectsShown::CellMean& c : chain) plot.Point(column(c.Column), plot.YTransform(c.Mean), j, -1, 1);
    Platform::YieldNow();
  }
}

}  // namespace

void EffectsWindow::DrawEffectsPlot(Platform::Surface& g) {
  if (!DataSet || !Plot) return;
  EffectsPoints points(result_, jitterCovers_, Plot->PointSize > 0);
  // With no limit on the steps, the positions are made in one call before anything is drawn;
  // DrawPoints relies on finding them complete.
  points.Step(Jitter, std::numeric_limits<Integer>::max());
  DrawEffects(*Plot, points, JitterSlider);
  ShowPlot(g);
}

// Draws the Effects tab into the plot given, from its arguments alone, so it serves both a paint
// of the window and a drawing beside it. The pointer cancelled is null for a paint, which then
// runs to the end.
void EffectsWindow::DrawEffects(PlotClass& plot, const EffectsPoints& points, Integer jitterSlider,
                                const std::atomic<bool>* cancelled) {
  plot.Clear();
  const EffectsShown& r = points.Result();
  const EffectsSettings& s = r.Settings;
  const EffectsSummary& e = r.Effects;
  if (!e.Drawable) return;
  const Integer k = e.Levels;
  // The range must be set before the axis is drawn and before YTransform places anything.
  plot.Ymin = e.Ymin;
  plot.Ymax = e.Ymax;
  // The jitter width follows the plot's width before this drawing's axis.
  double w = k > 0 ? 0.3 * static_cast<double>(plot.Width()) / static_cast<double>(k) : 0;
  // The slider takes its share of 0.3 of a column, at most 50 pixels. For a plot 600 wide with 4
  // levels that is 45, and half the slider gives 22.5, rounded to 23.
  w = std::round(static_cast<double>(jitterSlider) / 50 * std::min(w, 50.0));
  plot.VerticalAxis(s.Response);
  plot.SetColour(Graphs::VeryLight(kBlack));
  plot.DrawLine(static_cast<double>(plot.Left) + 2, plot.YTransform(e.GrandMean), static_cast<double>(plot.Right),
                plot.YTransform(e.GrandMean));
  // Ends here with the axis and the grand mean drawn, before k is used as a divisor.
  if (k < 1) return;
  const double left = static_cast<double>(plot.Left), width = static_cast<double>(plot.Width());
  auto column = [&](Integer p) { return std::trunc(ColumnCentre(left, width, p, k)); };
  const Integer labelRow = (plot.TargetCanvas ? plot.TargetCanvas->Height() : 0) - 38;
  // Each label's room: its column, less a few pixels between neighbours. A
  // name too long for it keeps its start and its count, so that
  // neighbouring labels never print over one another (while the count
  // alone fits).
  const double room = width / static_cast<double>(k) - 4;
  for (Integer p = 1; p <= k; ++p) {
    // p is a column and gg the level shown in it; names, counts, means and half-widths are stored
    // by level.
    const auto gg = static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)]);
    plot.DrawStringCenter(plot.FittedStart(e.Names[gg], " (" + std::to_string(e.Counts[gg]) + ")", room), static_cast<Integer>(column(p)), labelRow);
  }
  if (r.Colour > 0) {
    // Under a level colouring the cell means take the place of the overall profile, so neither
    // that profile nor the error bars are drawn.
    DrawColourLevels(plot, points, w, cancelled);
    plot.Opacity = 100;
    return;
  }
  if (plot.PointSize > 0) {
    plot.Opacity = 40;
    DrawPoints(plot, points, 1, 0, w, cancelled);
  }
  plot.Opacity = 100;
  plot.SetColour(kBlack);
  auto meanRow = [&](Integer p) { return plot.YTransform(e.Means[static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)])]); };
  // A level without values has NaN for its mean, so this is asked before a mean is placed.
  auto hasValues = [&](Integer p) { return e.Counts[static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)])] > 0; };
  // The profile breaks at a level without values. It is drawn to stand
  // out of the columns of points, which many rows make solid.
  plot.SetColour(Graphs::OverPoints(kBlack));
  plot.CurrentThickness = Graphs::kOverPointsWidth;
  for (Integer p = 2; p <= k; ++p) {
    if (hasValues(p - 1) && hasValues(p)) plot.ClipLine(column(p - 1), meanRow(p - 1), column(p), meanRow(p));
  }
  // Back to the normal width, or the error bars would be drawn as thick as the profile.
  plot.CurrentThickness = 1;
  plot.SetColour(kBlack);
  for (Integer p = 1; p <= k; ++p) {
    const auto gg = static_cast<std::size_t>(e.Order[static_cast<std::size_t>(p)]);
    const double h = e.HalfWidth[gg];
    // NaN means no bar: none was chosen, or the level has too few values for one.
    if (std::isnan(h)) continue;
    const double x = column(p), y1 = plot.YTransform(e.Means[gg] - h), y2 = plot.YTransform(e.Means[gg] + h);
    plot.DrawLine(x, y1, x, y2);
    plot.DrawLine(x - 2, y1, x + 2, y1);
    plot.DrawLine(x - 2, y2, x + 2, y2);
  }
  // The mean points come last so that they lie over the profile and the bars.
  for (Integer p = 1; p <= k; ++p) {
    if (hasValues(p)) plot.Point(column(p), meanRow(p), 0, -1, 1);
  }
}

// ---------------------------------------------------------------------------
// Factors tab

void EffectsWindow::DrawFactorsPlot(Platform::Surface& g) {
  if (!DataSet || !Plot) return;
  Plot->Clear();
  const String& response = result_->FactorsResponse;
  const FactorsSummary& f = result_->Factors;
  if (!f.Drawable) {
    // Shown even when empty, so that the cleared plot replaces the picture of earlier numbers.
    ShowPlot(g);
    return;
  }
  // Both tabs draw through the same Plot, so the range is set again here and cannot be taken over
  // from the Effects drawing.
  Plot->Ymin = f.Lowest;
  Plot->Ymax = f.Highest;
  Plot->VerticalAxis(response);
  Plot->SetColour(Graphs::VeryLight(kBlack));
  Plot->DrawLine(static_cast<double>(Plot->Left) + 2, Plot->YTransform(f.GrandMean), static_cast<double>(Plot->Right),
                 Plot->YTransform(f.GrandMean));
  const auto factors = static_cast<Integer>(f.Factors.size());
  // Without factors the axis and the grand mean are the whole picture, and the division below must
  // not be reached.
  if (factors < 1) {
    ShowPlot(g);
    return;
  }
  const double left = static_cast<double>(Plot->Left);
  const double c = static_cast<double>(Plot->Width()) / static_cast<double>(factors);
  for (Integer i = 1; i <= factors; ++i) {
    const FactorsSummary::Factor& factor = f.Factors[static_cast<std::size_t>(i - 1)];
    // The pitch is that of all the factor's levels; levels without values
    // are left out of the chain.
    const double pitch = factor.Levels > 0 ? c / static_cast<double>(factor.Levels) : c;
    const auto& means = factor.SortedMeans;
    // Positions count the means from 0 within the factor's share c. With left = 40, c = 200 and 4
    // levels, the pitch is 50; three means of the second factor stand at 265, 315 and 365, and the
    // place of the level without values stays free at the right.
    auto x = [&](std::size_t k) { return left + static_cast<double>(i - 1) * c + (static_cast<double>(k) + 0.5) * pitch; };
    Plot->SetColour(Graphs::Lighten(kBlack));
    // Starts at the second mean, so a factor with a single mean gets its point and no line.
    for (std::size_t k = 1; k < means.size(); ++k) {
      Plot->DrawLine(x(k - 1), Plot->YTransform(means[k - 1]), x(k), Plot->YTransform(means[k]));
    }
    Plot->SetColour(kBlack);
    // Drawn after the lines, in the darker colour, so the means stand out over them.
    for (std::size_t k = 0; k < means.size(); ++k) Plot->Point(x(k), Plot->YTransform(means[k]), 0, -1, 1);
    Plot->DrawStringCenter(factor.Name, static_cast<Integer>(std::trunc(left + (static_cast<double>(i) - 0.5) * c)),
                           Plot->Bottom + 8);
    Platform::YieldNow();
  }
  ShowPlot(g);
}
