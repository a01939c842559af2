#include "plots/circularwindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "data/besidework.h"
#include "data/variablemenus.h"
#include "data/workers.h"
#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "platform/textmetrics.h"
#include "plot/graphs.h"
#include "plots/categoricalcolours.h"
#include "plots/circularplot.h"

namespace {

using CategoricalColours::Colouring;
using Platform::At;

constexpr double kTwoPi = 2 * std::numbers::pi;
const Platform::Rgb kBlack{0, 0, 0};

void DrawRose(PlotClass& p, const CircularResult& c, double cx, double cy, double radius) {
  const Integer bins = c.RoseBins;
  const Integer largest = c.MostInBin;
  if (largest < 1) return;
  const bool categorical = c.Colour.Kind == Colouring::Categorical;
  const bool shaded = c.Colour.Kind == Colouring::Continuous;
  const Integer groups = categorical ? c.Colour.Levels : 0;
  const std::vector<Integer>& count = c.Count;

  std::vector<double> points;
  const double b = static_cast<double>(bins);
  p.Opacity = 90;
  if (!categorical && !shaded) p.SetColour(kBlack);
  for (Integer j = 1; j <= bins; ++j) {
    const double f = static_cast<double>(At(count, j)) / static_cast<double>(largest);
    const double start = static_cast<double>(j - 1) / b, end = static_cast<double>(j) / b;
    auto bar = [&](double inner, double outer) {
      CircularPlot::BarOutline(cx, cy, start, end, radius, inner, outer, points);
    };
    if (categorical) {
      if (At(count, j) == 0) continue;
      p.Opacity = 90;
      const std::vector<Integer>& inBin = At(c.GroupCount, j);
      const std::vector<double> factor = CircularPlot::BandFactors(inBin);
      const double whole = At(factor, groups);
      double r = 0;
      for (Integer k = 1; k <= groups; ++k) {
        if (At(inBin, k) <= 0) continue;
        p.SetColour(Numerics::GroupColour(k));
        bar(r / whole * f, At(factor, k) / whole * f);
        p.FillPolygon(points);
        r = At(factor, k);
        Platform::YieldNow();
      }
      p.SetColour(kBlack);
      bar(0, f);
      p.DrawCurve(points);
    } else if (shaded) {
      if (At(count, j) == 0) continue;
      bar(0, f);
      // A bin none of whose values has a colour value takes the shade of
      // the missing level, as its points do.
      const Integer m = At(c.ShadedCount, j);
      p.SetColour(Graphs::ShadeColour(m > 0 ? At(c.Shade, j) / static_cast<double>(m) : -1));
      p.FillPolygon(points);
      p.SetColour(kBlack);
      p.DrawCurve(points);
    } else {
      bar(0, f);
      p.Opacity = 90;
      p.FillPolygon(points);
      p.Opacity = 100;
      p.DrawCurve(points);
    }
    Platform::YieldNow();
  }
}

void DrawDensity(PlotClass& p, const CircularResult& c, double cx, double cy, double radius) {
  const double largest = c.MostDensity;
  // No value in any group: nothing to scale the shapes by.
  if (!(largest > 0)) return;
  const bool categorical = c.Colour.Kind == Colouring::Categorical;
  const Integer columns = categorical ? c.Colour.Levels : 1;
  p.Opacity = 90;
  std::vector<double> corners;
  for (Integer k = 1; k <= columns; ++k) {
    p.SetColour(categorical ? Numerics::GroupColour(k) : kBlack);
    corners.assign(1, 0.0);
    for (Integer j = 1; j <= 128; ++j) {
      const double r = 0.05 * radius + 0.95 * radius * At(At(c.Density, k), j) / largest;
      const double a = kTwoPi * static_cast<double>(j) / 128;
      corners.push_back(cx + r * std::sin(a));
      corners.push_back(cy - r * std::cos(a));
    }
    corners.push_back(corners[1]);
    corners.push_back(corners[2]);
    p.FillPolygon(corners);
  }
}

// The scale texts at 0.9 R inside the circle (0 at the top, then clockwise
// a quarter, a half and three quarters of the modulus), all in the circle's
// grey at one size. They come after a rose or a density, each on a plate of
// the background, so that a bar or a peak under a text never hides it.
void DrawScale(PlotClass& p, const std::vector<String>& scale, double cx, double cy, double radius, bool plated) {
  constexpr double kSize = 12;
  const String& font = p.ShapeTextFont;
  const double ascent = Platform::TextAscent(font, kSize);
  const double descent = Platform::TextHeight(font, kSize) - ascent;
  // The baseline of a text centred on row cy, as the side texts always sat.
  const double side = cy + p.TextHeight() / 2 - p.TextAscent() / 4;
  auto width = [&](const String& s) { return Platform::StringWidth(s, font, kSize); };
  struct Text {
    const String& S;
    Integer X, Baseline;  // the text's centre column and its baseline
  };
  auto whole = [](double v) { return Platform::TruncToInteger(v); };
  const String zero = "0";
  const Text texts[] = {
      {zero, whole(cx), whole(cy - 0.9 * radius) + 14},
      {scale[0], whole(cx + 0.9 * radius - width(scale[0]) / 2), whole(side)},
      {scale[1], whole(cx), whole(cy + 0.9 * radius - p.TextHeight()) + 14},
      {scale[2], whole(cx - 0.9 * radius + width(scale[2]) / 2), whole(side)},
  };
  const Platform::Rgb grey = Graphs::Lighten(kBlack);
  if (plated) {
    p.SetColour(Platform::Rgb(255, 255, 255));
    p.Opacity = 80;
    for (const Text& t : texts) {
      const double w = width(t.S) + 4;
      p.FillRectBorder(static_cast<double>(t.X) - w / 2, static_cast<double>(t.Baseline) - ascent - 1, w,
                       ascent + descent + 2);
    }
  }
  p.SetColour(grey);
  p.Opacity = 80;
  for (const Text& t : texts) {
    p.DrawStringCenter(t.S, t.X, t.Baseline - 14, &grey);
  }
}

void DrawDirection(PlotClass& p, const CircularResult& c, double cx, double cy, double radius) {
  const double n = static_cast<double>(c.N);
  auto line = [&](Integer k) {
    p.DrawLine(cx, cy, cx + radius * At(c.SinSum, k) / n, cy - radius * At(c.CosSum, k) / n);
  };
  if (c.Colour.Kind == Colouring::Categorical) {
    for (Integer k = 1; k <= c.Colour.Levels; ++k) {
      p.SetColour(Numerics::GroupColour(k));
      line(k);
    }
    return;
  }
  p.SetColour(kBlack);
  line(0);
}

// Whether two settings ask for the same result but for its jitter.
bool SameButTheJitter(const CircularSettings& a, const CircularSettings& b) {
  return a.Variable == b.Variable && a.Modulus == b.Modulus && a.Show == b.Show && a.Kernel == b.Kernel &&
         a.XSlider == b.XSlider;
}

// A block of the points' places (the dots' own, a pixel on from the
// marks') and colours, and for each part the dots and the marks it records
// (those at places that are numbers), the first dot's colour and whether
// all are in it.
struct DotBlock {
  DotBlock(Integer block, Integer parts)
      : X(static_cast<std::size_t>(block)), Y(X.size()), Colour(X.size()), Kept(static_cast<std::size_t>(parts)),
        Marked(Kept.size()), First(Kept.size()), OneColour(Kept.size()) {}
  bool DotAt(std::size_t u) const { return std::isfinite(X[u] + 1) && std::isfinite(Y[u] + 1); }
  // A mark at a place that is not a number is not recorded.
  bool MarkAt(std::size_t u) const { return std::isfinite(X[u]) && std::isfinite(Y[u]); }
  // What part w, points from to before to, records. The counts are kept
  // here and stored once: the parts' entries lie side by side, and a part
  // on each core writing its own at every point would keep the cores
  // waiting on one another's caches.
  void Summarise(Integer from, Integer to, std::size_t w) {
    std::size_t kept = 0, marks = 0;
    bool oneColour = true;
    Platform::Rgb first;
    for (Integer k = from; k < to; ++k) {
      const auto u = static_cast<std::size_t>(k);
      marks += MarkAt(u) ? 1 : 0;
      if (!DotAt(u)) continue;
      if (kept++ == 0) first = Colour[u];
      if (Colour[u] != first) oneColour = false;
    }
    Kept[w] = kept;
    Marked[w] = marks;
    First[w] = first;
    OneColour[w] = oneColour ? 1 : 0;
  }
  // The block's dots take their room at once, each part its own stretch
  // (from offset[w]); dot takes the first one's colour.
  Platform::VectorDrawing::OvalRoom OpenRoom(Platform::VectorDrawing& v, Platform::EllipseShape& dot,
                                             std::vector<std::size_t>& offset, std::size_t toCome) const {
    std::size_t kept = 0;
    bool oneColour = true, firstSeen = false;
    for (std::size_t w = 0; w < Kept.size(); ++w) {
      offset[w] = kept;
      kept += Kept[w];
      if (Kept[w] == 0) continue;
      oneColour = oneColour && OneColour[w] && (!firstSeen || First[w] == dot.FillColour);
      if (!firstSeen) dot.FillColour = First[w];
      firstSeen = true;
    }
    return v.OpenOvals(dot, kept, !oneColour, toCome);
  }
  // The dots of points from to before to, from place `put` of the room on.
  void PutDots(Integer from, Integer to, std::size_t put, Platform::VectorDrawing::OvalRoom& room) const {
    for (Integer k = from; k < to; ++k) {
      if (k % 0x4000 == 0) Platform::YieldNow();
      const auto u = static_cast<std::size_t>(k);
      if (DotAt(u)) room.Put(put++, X[u] + 1, Y[u] + 1, Colour[u]);
    }
  }
  // Their marks, from mark `put` on; point k is observation[first + k].
  void PutMarks(Integer from, Integer to, std::size_t put, PlotClass& p, const std::vector<Integer>& observation,
                Integer first) const {
    Integer* const sx = p.SX.data();
    Integer* const sy = p.SY.data();
    Integer* const sObs = p.SObs.data();
    for (Integer k = from; k < to; ++k) {
      const auto u = static_cast<std::size_t>(k);
      if (!MarkAt(u)) continue;
      sx[put] = CircularWindow::MarkPixel(X[u]);
      sy[put] = CircularWindow::MarkPixel(Y[u]);
      sObs[put++] = At(observation, first + k);
    }
  }
  std::vector<double> X, Y;
  std::vector<Platform::Rgb> Colour;
  std::vector<std::size_t> Kept, Marked;
  std::vector<Platform::Rgb> First;
  std::vector<char> OneColour;
};

// The points' dots and marks, as ColourPoint draws them one after the
// other: their places and colours are worked out a block at a time on
// every core, and while a block's dots and marks are recorded, a part of
// each on each core, the next block is worked out beside them and the
// memory its dots and marks will take is touched. The shapes and marks are
// those of one pass, in its order. False once cancelled.
bool DrawDots(PlotClass& p, const CircularPoints& points, double cx, double cy, double radius,
              const std::atomic<bool>* cancelled) {
  const CircularResult& c = points.Result();
  const double q = radius * points.Jitter() / 8;
  const Integer block = std::max<Integer>(1, std::min(c.N, CircularWindow::PlacedAtOnce));
  const Integer parts = Workers::PartsFor(block, CircularWindow::PlacedPerPart);
  const auto partCount = static_cast<std::size_t>(parts);
  // The data set's colours are read on several threads at once; without a
  // data set SetObservationColour says so, on this thread.
  PlotDataSource* const source = p.DataSet;
  DotBlock dots[2] = {DotBlock(block, parts), DotBlock(block, parts)};
  auto countFrom = [&](Integer first) { return std::clamp<Integer>(c.N - first + 1, 0, block); };
  auto from = [&](Integer count, Integer part) { return count * part / parts; };
  // Part `part` of the block from point `first` on.
  auto work = [&](DotBlock& at, Integer first, Integer part) {
    const Integer count = countFrom(first);
    for (Integer k = from(count, part); k < from(count, part + 1); ++k) {
      const Integer i = first + k;
      const auto u = static_cast<std::size_t>(k);
      const double r = radius + q * (q != 0 ? points.Position(i) : 0);
      const double a = At(c.Angle, i);
      at.X[u] = cx + r * std::sin(a);
      at.Y[u] = cy - r * std::cos(a);
      if (source) at.Colour[u] = source->ObservationColour(At(c.Observation, i));
    }
    if (source) at.Summarise(from(count, part), from(count, part + 1), static_cast<std::size_t>(part));
  };
  Workers::RunOver(countFrom(1), parts, [&](Integer part) { work(dots[0], 1, part); });
  // The marks recorded so far; beyond them the lists may hold room made
  // ahead for the next block's, which is let go when the drawing ends.
  std::size_t marked = p.SX.size();
  const std::size_t marks = marked + static_cast<std::size_t>(c.N);
  auto marksTo = [&p](std::size_t n) {
    p.SX.resize(n);
    p.SY.resize(n);
    p.SObs.resize(n);
  };
  p.SX.reserve(marks);
  p.SY.reserve(marks);
  p.SObs.reserve(marks);
  // The dot FillCircle records at a point, in the point's colour.
  Platform::EllipseShape dot;
  dot.Width = dot.Height = 2 * static_cast<double>(p.PointSize);
  dot.Segments = 0;
  dot.FillOpacity = static_cast<double>(p.Opacity);
  dot.BorderOpacity = 100;
  std::vector<std::size_t> offset(partCount), markFrom(partCount);
  for (Integer first = 1, b = 0; first <= c.N; first += block, ++b) {
    if (cancelled && cancelled->load()) {
      marksTo(marked);
      return false;
    }
    const Integer count = countFrom(first), next = first + block;
    DotBlock& at = dots[b % 2];
    if (!source) {
      for (Integer k = 0; k < count; ++k) {
        p.CurrentObservation = At(c.Observation, first + k);
        p.SetObservationColour();
        at.Colour[static_cast<std::size_t>(k)] = p.CurrentColour;
      }
      for (Integer part = 0; part < parts; ++part)
        at.Summarise(from(count, part), from(count, part + 1), static_cast<std::size_t>(part));
    }
    const bool vectors = p.Vectors && !p.Bitmap;
    Platform::VectorDrawing::OvalRoom room;
    if (vectors) room = at.OpenRoom(*p.Vectors, dot, offset, static_cast<std::size_t>(c.N - first + 1 - count));
    // Each part's marks their own stretch, in the parts' order.
    for (std::size_t w = 0; w < partCount; ++w) {
      markFrom[w] = marked;
      marked += at.Marked[w];
    }
    if (p.SX.size() < marked) marksTo(marked);
    const auto ahead = static_cast<std::size_t>(countFrom(next));
    // The memory for the next block is touched first, a task for the marks
    // and one for the dots: the tasks start in order, and those left last
    // would be waited for alone.
    Workers::RunOver(count, 3 * parts + 2, [&](Integer task) {
      if (task == 0) {
        // Within the memory reserved, so that no mark put moves.
        if (ahead > 0) marksTo(marked + ahead);
        return;
      }
      if (task == 1) {
        if (vectors) room.Ahead(ahead);
        return;
      }
      task -= 2;
      const Integer part = task % parts;
      const auto w = static_cast<std::size_t>(part);
      if (task >= 2 * parts) {
        work(dots[(b + 1) % 2], next, part);
      } else if (task >= parts) {
        at.PutMarks(from(count, part), from(count, part + 1), markFrom[w], p, c.Observation, first);
      } else if (vectors) {
        // Each part is put whole, so that the picture never holds room
        // left unfilled; a cancel is seen between blocks.
        at.PutDots(from(count, part), from(count, part + 1), offset[w], room);
      } else if (p.Bitmap && task == 0) {
        for (Integer k = 0; k < count; ++k) {
          if (k % 0x4000 == 0 && cancelled && cancelled->load()) return;
          const auto u = static_cast<std::size_t>(k);
          p.SetColour(at.Colour[u]);
          p.FillCircle(at.X[u], at.Y[u], dot.Width / 2);
        }
      }
    });
    if (vectors) p.Vectors->CloseOvals(room);
  }
  marksTo(marked);
  // As the last point drawn leaves them.
  p.CurrentObservation = At(c.Observation, c.N);
  p.CurrentColour = dots[(c.N - 1) / block % 2].Colour[static_cast<std::size_t>((c.N - 1) % block)];
  return true;
}

}  // namespace

CircularWindow::CircularWindow(DataWindow& data) : PlotWindow(data) {}

void CircularWindow::BuildForm() {
  SetTitle("Circular Plot");
  SetSize(495, 600);
  SetMinimumSize(415, 470);
}

void CircularWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign left = TextAlign::Left, right = TextAlign::Right;
  AddControls(*this, {
      {"KernelText", K::Label, "Kernel:", {312, 560, 55, 20}, kBottomRight, right, true, {}, true},
      {"KernelMenu", K::Menu, "Uniform|Triangle|Epanechnikov|Biweight|Triweight|Gaussian|Cosine",
       {379, 560, 108, 20}, kBottomRight, {}, true, {}, true},
      {"PlotCanvas", K::Canvas, "", {7, 39, 480, 480}, kAllEdges, {}, false, {}, false,
       "Drag left/right to change bins/bandwidth\rDrag up/down to change jitter\rNumber keys to change point "
       "size",
       MakePlotCanvas},
      {"VariableMenu", K::Menu, "", {80, 7, 140, 20}, kTopLeft},
      {"StaticText1", K::Label, "Variable:", {7, 7, 61, 20}, kTopLeft, right},
      {"StaticText2", K::Label, "Modulus:", {292, 7, 89, 20}, kTopRight, right},
      {"ModulusField", K::Field, "", {393, 7, 80, 20}, kTopRight},
      {"ShowMenu", K::Menu, "None|Direction|Density|Histogram", {379, 532, 108, 20}, kBottomRight, {}, true},
      {"StaticText5", K::Label, "Show:", {306, 532, 61, 20}, kBottomRight, right, true},
      {"BinsText", K::Label, "Untitled", {7, 525, 219, 32}, kBottomLeft, left, true},
      {"MsgText", K::Label, "Untitled", {7, 560, 230, 20}, kBottomLeft, left, true},
  });
  Canvas = Built<PlotCanvas>(*this, "PlotCanvas");
  KernelText = Built<TextLabel>(*this, "KernelText");
  KernelMenu = Built<ChoiceMenu>(*this, "KernelMenu");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  ModulusField = Built<EntryField>(*this, "ModulusField");
  ShowMenu = Built<ChoiceMenu>(*this, "ShowMenu");
  StaticText5 = Built<TextLabel>(*this, "StaticText5");
  BinsText = Built<TextLabel>(*this, "BinsText");
  MsgText = Built<TextLabel>(*this, "MsgText");
  MsgText->SetFont(FontRole::SmallSystem, 0, true);
  KernelMenu->SetSelectedIndex(5);  // Gaussian

  // The canvas shows its picture as last drawn (Canvas->Redraw).
  Canvas->Draw = [this](Platform::Surface& g) { DrawPlot(g); };
  // A contextual click never reaches this: the canvas pops up the colour menu.
  Canvas->MouseDown = [this](const Platform::PointerEvent& e) {
    DropFocus();
    Drag.Press(e.X, e.Y);
    dragging_ = true;
    return true;
  };
  Canvas->MouseDrag = [this](double x, double y) {
    Drag.Follow(x, y, 100);
    Changed();
  };
  // A release where the press was restores the settings; the click that
  // follows selects the observations under the pointer.
  Canvas->MouseUp = [this](double x, double y) {
    // The last settings are drawn at once, whatever is under way.
    dragging_ = false;
    workWanted_ = false;
    if (!Drag.ReleaseIsClick(x, y)) Drag.Follow(x, y, 100);
    Recompute();
    RedrawCanvas();
  };
  VariableMenu->OnChange = [this] { Changed(); };
  ModulusField->OnTextChange = [this] { Changed(); };
  KernelMenu->OnChange = [this] { Changed(); };
  ShowMenu->OnChange = [this] {
    const bool density = Shown() == CircularShow::Density;
    KernelText->SetVisible(density);
    KernelMenu->SetVisible(density);
    Changed();
  };
}

void CircularWindow::OnOpened() {
  if (!DataSet || !MakePlot(*Canvas, "Insufficient memory for circular plot.")) {
    Close();
    return;
  }
  Drag.XSlider = 0.2;
  Drag.YSlider = 0;
  VariableMenus::AddContinuousMenu(*DataSet, *VariableMenu);
  RedrawCanvas();
}

void CircularWindow::RefillMenus() {
  if (Plot && DataSet) VariableMenus::UpdateContinuousMenu(*DataSet, *VariableMenu);
}

void CircularWindow::UpdateWindow() {
  if (!Canvas || !DataSet) return;
  ForgetTheData();
  // A result of the data before is never waited for, drag or not.
  work_.Stop();
  Recompute();
  RedrawCanvas();
}

void CircularWindow::Changed() {
  if (!Canvas || !DataSet) return;
  Recompute();
  RedrawCanvas();
}

void CircularWindow::Recompute() {
  // During a drag the result under way is left to come and the newest
  // settings follow it; the picture under way is left to land too.
  if (dragging_ && work_.Running()) {
    workWanted_ = true;
    return;
  }
  workWanted_ = false;
  const CircularSettings s = Settings();
  // Without a modulus the values are not read: that result is at once.
  const bool beside = BesideWork::WorkedBeside(*DataSet) && DataSet->Observations >= ComputedBesideFrom &&
                      CircularPlot::ReadsValues(s);
  // A new jitter alone leaves every other number of a large result shown as
  // it is; the drawing under way keeps the jitter it began with.
  if (beside && !work_.Running() && shownSeen_ == dataSeen_ && SameButTheJitter(s, shownSettings_)) {
    result_->Jitter = s.YSlider;
    shownSettings_.YSlider = s.YSlider;
    return;
  }
  if (!beside) {
    if (work_.Running()) work_.Stop();
    CircularResult r = CircularPlot::Compute(*DataSet, s);
    ShowResult(r, s, dataSeen_);
    return;
  }
  // Otherwise the picture of the last result gives way to that of the new one.
  if (!dragging_) picture_.Stop();
  std::vector<String> continuous, categorical;
  CircularPlot::NamesRead(*DataSet, s, continuous, categorical);
  // The copy of the same variables of the data as they stand is taken up
  // where it is, whole or in part.
  if (!kept_ || kept_->Seen != dataSeen_ || kept_->Continuous != continuous || kept_->Categorical != categorical) {
    kept_ = std::make_shared<KeptCopy>(*DataSet, std::move(continuous), std::move(categorical));
    kept_->Seen = dataSeen_;
    kept_->Part.CarryColour(*DataSet);
  }
  workSettings_ = s;
  workSeen_ = dataSeen_;
  work_.Start(std::make_shared<Work>(kept_, s), true);
}

CircularResult CircularWindow::Work::Compute(const std::atomic<bool>*) const {
  const BesideWork::PartCopy& copy = copy_->Part;
  CircularResult r = CircularPlot::Compute(copy.Copied(), settings_);
  // The colour variable by its number in the data set.
  r.Colour.Index = copy.DataNumber(r.Colour.Kind == CategoricalColours::Colouring::Categorical, r.Colour.Index);
  return r;
}

void CircularWindow::ShowResult(CircularResult& r, const CircularSettings& s, Integer seen) {
  result_ = std::make_shared<CircularResult>(std::move(r));
  shownSettings_ = s;
  shownSeen_ = seen;
  // The trajectories are made when a jitter first shows them (Draw).
  jitterCovers_ = DataSet ? DataSet->Observations : 0;
  BinsText->SetText(result_->Bins);
  MsgText->SetText(result_->Msg);
}

void CircularWindow::FinishWork() {
  // The result's end draws its picture, which is then waited for too.
  if (work_.Running()) work_.Finish();
  picture_.Finish();
}

void CircularWindow::RedrawCanvas() {
  // While a result is worked out the canvas keeps its picture; the
  // result draws anew when it comes.
  if (!Canvas || work_.Running()) return;
  // A point a value: only a large plotted result is worth the drawing beside.
  const bool large = DataSet && Plot && Canvas->Showing() && BesideWork::WorkedBeside(*DataSet) && result_->Drawable;
  if (!large) {
    picture_.Stop();
    Canvas->Redraw();
    return;
  }
  // During a drag the picture under way lands before this one begins.
  const auto begin = dragging_ ? &JitteredPicture<CircularPoints>::Follow : &JitteredPicture<CircularPoints>::Start;
  (picture_.*begin)(*Canvas, *Plot, *DataSet, Jitter, std::make_shared<CircularPoints>(result_, jitterCovers_),
                    [](PlotClass& plot, const CircularPoints& points, const std::atomic<bool>& cancelled) {
                      Draw(plot, points, &cancelled);
                    },
                    JitterStepsAtOnce);
}

void CircularWindow::EditCopy() {
  FinishWork();
  PlotWindow::EditCopy();
}

void CircularWindow::FileSave() {
  FinishWork();
  PlotWindow::FileSave();
}

bool CircularWindow::OnKey(const Platform::KeyPress& key) {
  if (!PointSizeKey(key)) return false;
  RedrawCanvas();
  return true;
}

CircularSettings CircularWindow::Settings() const {
  Platform::NotInPaint("CircularWindow::Settings");
  CircularSettings s;
  s.Variable = VariableMenu->Text();
  s.Modulus = ModulusField->Text();
  s.Show = Shown();
  s.Kernel = DensityKernels::FromText(KernelMenu->Text());
  s.XSlider = Drag.XSlider;
  s.YSlider = Drag.YSlider;
  return s;
}

CircularShow CircularWindow::Shown() const { return CircularPlot::ShowFromText(ShowMenu->Text()); }

void CircularWindow::DrawPlot(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  CircularPoints points(result_, jitterCovers_);
  points.Step(Jitter, std::numeric_limits<Integer>::max());
  Draw(*Plot, points, nullptr);
  ShowPlot(g);
}

bool CircularPoints::Step(JitterTrack& jitter, Integer most, const JitterTrack::Alongside& alongside, bool& ran) {
  ran = false;
  const CircularResult& c = *result_;
  // Without a jitter every point lies on the circle: a trajectory per
  // observation (a million of them take a tenth of a second to make) is
  // made and moved only once a jitter shows it.
  if (!c.Drawable || jitter_ == 0) return true;
  if (!jitter.CoverPart(covers_, most)) return false;
  if (!positions_) positions_ = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(c.N) + 1);
  const Integer from = stepped_;
  const Integer count = std::clamp<Integer>(c.N + 1 - from, 0, std::max<Integer>(most, 0));
  ran = jitter.StepEach(c.Observation.data() + from, count, covers_, positions_.get() + from, alongside);
  stepped_ = from + count;
  return stepped_ > c.N;
}

Integer CircularWindow::MarkPixel(double x) {
  if (!(std::abs(x) < 0x1p52)) return Platform::RoundToInteger(x);
  // Toward zero, then a half or more of what is left away from zero: x
  // less its whole part is exact below 2^52.
  const auto whole = static_cast<Integer>(x);
  const double rest = x - static_cast<double>(whole);
  return whole + (rest >= 0.5 ? 1 : 0) - (rest <= -0.5 ? 1 : 0);
}

void CircularWindow::Draw(PlotClass& p, const CircularPoints& points, const std::atomic<bool>* cancelled) {
  const CircularResult& c = points.Result();
  p.Clear();
  if (p.TargetCanvas) p.Bottom = p.TargetCanvas->Height() - 10;
  if (!c.Drawable) return;

  const double cx = p.CenterH(), cy = p.CenterV();
  const double radius = 0.45 * static_cast<double>(std::min(p.Width(), p.Height()));
  p.SetColour(Graphs::Lighten(kBlack));
  p.Opacity = 0;
  p.DrawOval(cx, cy, radius, radius);
  p.DrawOval(cx, cy, 0.05 * radius, 0.05 * radius);
  p.Opacity = 80;

  const bool density = c.Show == CircularShow::Density;
  const bool rose = c.Show == CircularShow::Histogram;
  if (density) {
    DrawDensity(p, c, cx, cy, radius);
  } else if (rose) {
    DrawRose(p, c, cx, cy, radius);
  }
  DrawScale(p, c.Scale, cx, cy, radius, density || rose);

  p.Opacity = 80;
  if (!DrawDots(p, points, cx, cy, radius, cancelled)) return;
  p.Opacity = 100;
  if (c.Show == CircularShow::Direction) DrawDirection(p, c, cx, cy, radius);
}
