// The Dot and Box tabs of the Univariate Plots window.
#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/univariatedots.h"
#include "plots/univariatelayout.h"
#include "plots/univariatewindow.h"

namespace {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

// Draws values as jittered dots or as box plots, one strip or box for the whole sample or one for
// each level of a split. The dot drawing first lists its strips and their order, then StepJitter
// stores one position per dot in that same order, and only then may Draw run, since DrawDots reads
// the positions without checking that they exist. Its strips point into the result's arrays, which
// must outlive it unchanged, whereas the box drawing holds a copy of the boxes. Both pictures
// compute in "across" and "along" directions and leave the plot's swap calls to turn them for
// horizontal display.
const Platform::Rgb kBlack{0, 0, 0};

// Starts at element 1, as level names do, and gives 0 when there are none. Widths are cut to whole
// pixels; callers add their own margin.
Integer WidestText(const PlotClass& plot, const std::vector<String>& texts) {
  Integer widest = 0;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    widest = std::max(widest, Platform::TruncToInteger(plot.StringWidth(texts[i])));
  }
  return widest;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dot tab

UnivariateDotDrawing::UnivariateDotDrawing(const UnivariateResult& result, JitterTrack& jitter, Integer covered)
    : UnivariateDotDrawing(result) {
  // With no practical limit on the number of steps, this one call finishes all strips, so the
  // drawing is ready for Draw.
  StepJitter(jitter, covered, std::numeric_limits<Integer>::max());
}

UnivariateDotDrawing::UnivariateDotDrawing(const UnivariateResult& result) : shown_(result.Shown) {
  const UnivariateDots& r = result.Dots;
  const UnivariateValues& v = result.Values;
  values_ = r.Values;
  split_ = v.GID > 0;
  lo_ = r.Lo;
  hi_ = r.Hi;
  label_ = v.Label;
  levelNames_ = v.LevelNames;
  order_ = r.Order;
  // Leaves strips_ and drawOrder_ empty, which StepJitter reports as finished and Draw accepts.
  if (!values_ || r.Strips.empty()) return;
  // Keeps bare pointers to the start of each array, so element 1 is the first value and the
  // vectors must not be reallocated while the drawing is in use.
  auto strip = [&](const std::vector<double>& values, const std::vector<Integer>& observations, std::size_t k) {
    return Strip{values.data(), observations.data(), UpperBound(values), UpperBound(observations), &r.Strips[k], 0};
  };
  if (!split_) {
    strips_.push_back(strip(v.X, v.XObs, 0));
    drawOrder_.push_back(0);
  } else {
    strips_.resize(r.Strips.size());
    // A level without values or observations in the result keeps a null Summary, which is the mark
    // tested here and in Draw to leave it out.
    for (std::size_t j = 1; j < r.Strips.size(); ++j)
      if (j < v.LevelValues.size() && j < v.LevelObs.size()) strips_[j] = strip(v.LevelValues[j], v.LevelObs[j], j);
    for (Integer i = 1; i < static_cast<Integer>(strips_.size()); ++i) {
      // order_ gives the level shown at each place: with 2, 3, 1 the strip of level 2 is drawn
      // first.
      const auto j = Index(At(order_, i));
      if (strips_[j].Summary) drawOrder_.push_back(j);
    }
  }
  std::size_t dots = 0;
  for (const std::size_t j : drawOrder_) dots += static_cast<std::size_t>(std::max<Integer>(strips_[j].Count, 0));
  positions_.reserve(dots);
}

// Can be called repeatedly, because stepStrip_ and stepDot_ remember the place. With strips of 3
// and 4 dots and most = 5, the first call takes 3 and 2, and the next resumes at dot 3 of the
// second strip.
bool UnivariateDotDrawing::StepJitter(JitterTrack& jitter, Integer covered, Integer most) {
  // Each observation's step once, in the order the dots are drawn.
  while (stepStrip_ < drawOrder_.size() && most > 0) {
    Strip& s = strips_[drawOrder_[stepStrip_]];
    // Noted only at a strip's first dot, so resuming halfway through does not move its start.
    if (stepDot_ == 1) s.FirstPosition = positions_.size();
    for (; stepDot_ <= s.Count && most > 0; ++stepDot_, --most) {
      const Integer row = stepDot_ <= s.ObservationCount ? s.Observations[static_cast<std::size_t>(stepDot_)] : 0;
      // A row past covered still gets an entry, 0 for the centre, because DrawDots finds positions
      // by counting dots.
      positions_.push_back(row <= covered ? jitter.Step(row) : 0);
    }
    if (stepDot_ > s.Count) {
      ++stepStrip_;
      stepDot_ = 1;
    }
  }
  return stepStrip_ >= drawOrder_.size();
}

void UnivariateDotDrawing::Draw(PlotClass& P) const {
  if (!values_) return;
  const bool h = shown_.Horizontal;
  P.Left = 10;
  if (h) {
    P.Xmin = lo_;
    P.Xmax = hi_;
  } else {
    P.Ymin = lo_;
    P.Ymax = hi_;
    P.VerticalAxis(label_);
  }
  const double s = static_cast<double>(P.WidthSwap(h));
  auto jitterOf = [this](Integer w) {
    // A Jitter setting of 50 gives the full width w: with w = 50, a setting of 25 gives 25 pixels
    // and 100 gives 100.
    return Platform::RoundToInteger(static_cast<double>(w) * (static_cast<double>(shown_.Jitter) / 50));
  };
  if (!split_) {
    // Three tenths of the space across, at most 50 pixels: a space of 100 gives 30, a space of 400
    // gives 50.
    Integer w = std::min<Integer>(Platform::TruncToInteger(0.3 * s), 50);
    if (!strips_.empty()) DrawDots(P, strips_.front(), P.CenterHSwap(h), jitterOf(w), 0);
  } else if (!strips_.empty()) {
    const Integer k = static_cast<Integer>(strips_.size()) - 1;
    const std::vector<Integer>& perm = order_;
    const String& title = shown_.Split;
    P.SetColour(kBlack);
    const double L = static_cast<double>(P.LeftSwap(h));
    std::vector<Integer> centre(Index(k) + 1, 0);
    for (Integer i = 1; i <= k; ++i) {
      // Middle of the i-th of k equal slots. With L = 0, s = 400 and k = 4 the centres are 50,
      // 150, 250 and 350. They belong to places, not levels.
      centre[Index(i)] = Platform::TruncToInteger(L + s * static_cast<double>(i) / static_cast<double>(k) -
                                                  s / (2 * static_cast<double>(k)));
    }
    if (h) {
      // Makes room for the turned title and the longest level name. This has to come before the
      // dots and the horizontal axis, which are laid out from Left.
      P.Left = Platform::TruncToInteger(P.TextHeight() + static_cast<double>(WidestText(P, levelNames_) + 15));
      P.DrawVerticalText(title, 2, static_cast<double>(P.Top) + static_cast<double>(P.Height()) / 2);
      for (Integer i = 1; i <= k; ++i) {
        P.DrawStringRight(levelNames_[Index(At(perm, i))], static_cast<double>(P.Left - 10),
                          static_cast<double>(centre[Index(i)]));
      }
    }
    Integer w = std::min<Integer>(Platform::TruncToInteger(0.3 * s / static_cast<double>(k)), 50);
    const Integer jitter = jitterOf(w);
    for (Integer i = 1; i <= k; ++i) {
      if (Cancelled && Cancelled->load()) return;
      const Integer j = At(perm, i);
      // A level left out keeps its slot and its name, so the other levels stay where they are.
      if (strips_[Index(j)].Summary) DrawDots(P, strips_[Index(j)], centre[Index(i)], jitter, 0);
      // DrawDots changes the colour, so black is set again for each name.
      P.SetColour(kBlack);
      if (!h) P.DrawStringCenter(levelNames_[Index(j)], centre[Index(i)], P.Bottom + 2);
    }
    if (!h) {
      P.DrawStringCenter(title, P.CenterH(), Platform::TruncToInteger(P.TextHeight() + static_cast<double>(P.Bottom + 2) + 2));
    }
  }
  // Drawn last because Left may have been moved above.
  if (h) P.HorizontalAxis(label_);
}

// Paints cluster bands, then the dots, then the error bar or small box beside them. The strip must
// have a Summary and all its jitter positions.
void UnivariateDotDrawing::DrawDots(PlotClass& P, const Strip& dots, Integer centre, Integer jitter,
                                    Integer group) const {
  const UnivariateStrip& strip = *dots.Summary;
  const Integer n = dots.Count;
  if (n < 1) return;
  const bool H = shown_.Horizontal;
  const double c = static_cast<double>(centre);
  const double half = static_cast<double>(jitter) / 2;
  if (strip.Clusters > 0 || !strip.ClusterMeans.empty()) {
    const Integer k = strip.Clusters;
    const std::vector<double>& m = strip.ClusterMeans;
    // Boundaries start as NaN, so where the means run short band() draws nothing instead of using
    // a wrong edge.
    std::vector<double> b(Index(k) + 1, std::nan(""));
    for (Integer i = 1; i < k && i + 1 <= UpperBound(m); ++i) {
      // Neighbouring clusters meet halfway between their means: means of 4 and 10 meet at 7,
      // stored here as a pixel position.
      b[Index(i)] = P.YTransformSwap((At(m, i) + At(m, i + 1)) / 2, H);
    }
    P.SetColour(Graphs::Lighter(kBlack, 0.9));
    // The bands mark clusters; they are not observations to select.
    P.CurrentObservation = 0;
    const double a = c - half - 2, B = static_cast<double>(jitter) + 4;
    auto band = [&](double from, double to) {
      if (!std::isfinite(from) || !std::isfinite(to)) return;
      if (H) {
        P.FillRect(from, a, to - from, B);
      } else {
        P.FillRect(a, from, B, to - from);
      }
    };
    // For two to five clusters these three tests shade the odd-numbered ones: the first for 2,
    // first and third for 3 or 4, and first, third and fifth for 5.
    if (k >= 2) {
      if (H) {
        band(static_cast<double>(P.Left), b[1] - 3);
      } else {
        band(static_cast<double>(P.Bottom), b[1]);
      }
    }
    if (k >= 4) band(b[2], b[3]);
    if (k == 3 || k == 5) band(b[Index(k - 1)], static_cast<double>(H ? P.Right : P.Top));
  }
  P.Opacity = 80;
  // Positions count from 0 within the strip while values count from 1, hence the k - 1 below.
  const double* position = positions_.data() + dots.FirstPosition;
  for (Integer j = 1; j <= n; ++j) {
    // A look at the flag every few thousand dots costs nothing beside them.
    if (Cancelled && (j & 0x3fff) == 0 && Cancelled->load()) return;
    const auto k = static_cast<std::size_t>(j);
    P.CurrentObservation = j <= dots.ObservationCount ? dots.Observations[k] : 0;
    // A position of 1 moves the dot by half the jitter width from the centre line.
    const double across = c + position[k - 1] * half;
    const double along = P.YTransformSwap(dots.Values[k], H);
    if (H) {
      P.ColourPoint(along, across);
    } else {
      P.ColourPoint(across, along);
    }
  }
  P.Opacity = 100;
  // A single dot has no spread to show, so no bar or box is drawn for it.
  if (n < 2) return;
  P.SetColour(Graphs::Lighten(Numerics::GroupColour(group)));
  const double M = P.YTransformSwap(strip.Mean, H);
  // The far edge of the jitter area; the bar or box stands 6 pixels or more beyond it, clear of
  // the dots.
  const double e = c + half;
  const UnivariateOptions::ErrorBar item = shown_.Error;
  if (UnivariateOptions::IsMeanBar(item)) {
    // Scaled from data units to a pixel length, then laid off on both sides of the mean.
    const double d = strip.ErrorHalf * P.YScaleSwap(H);
    P.FillCircleSwap(e + 9, M, 3, H);
    P.DrawLineSwap(e + 6, M - d, e + 12, M - d, H);
    P.DrawLineSwap(e + 6, M + d, e + 12, M + d, H);
    P.DrawLineSwap(e + 9, M - d, e + 9, M + d, H);
  } else if (item == UnivariateOptions::ErrorBar::BoxPlot) {
    const UnivariateLayout::BoxSummary& box = strip.Box;
    const double q1 = P.YTransformSwap(box.Q1, H), q2 = P.YTransformSwap(box.Median, H);
    const double q3 = P.YTransformSwap(box.Q3, H), u = P.YTransformSwap(box.Upper, H);
    const double l = P.YTransformSwap(box.Lower, H);
    // The length is a signed pixel difference, so one call serves both directions of the display.
    P.DrawRectSwap(e + 6, q1, 10, q3 - q1, H);
    P.DrawLineSwap(e + 6, l, e + 16, l, H);
    P.DrawLineSwap(e + 6, q2, e + 16, q2, H);
    P.FillCircleSwap(e + 11, M, 3, H);
    P.DrawLineSwap(e + 6, u, e + 16, u, H);
    P.DrawLineSwap(e + 11, u, e + 11, q3, H);
    P.DrawLineSwap(e + 11, l, e + 11, q1, H);
  }
}

void PolygonWindow::DrawDotPlot(Platform::Surface& g) {
  // Trajectories for dots drawn alone: an empty plot of a large data set
  // leaves them to be started a part at a time.
  if (Computed.Dots.Values) Jitter.Cover(jitterCovers_);
  // The temporary takes all its jitter steps before Draw and is gone after this statement, so its
  // pointers into Computed are used only while that result is in place.
  UnivariateDotDrawing(Computed, Jitter, jitterCovers_).Draw(DotPlot());
  DotPlot().Display(g);
}

// ---------------------------------------------------------------------------
// Box tab

void PolygonWindow::DrawBoxPlot(Platform::Surface& g) {
  UnivariateBoxDrawing(Computed).Draw(*Plot);
  Plot->Display(g);
}

// The fit message is taken only when a model is chosen; otherwise it stays empty and Draw writes
// nothing.
UnivariateBoxDrawing::UnivariateBoxDrawing(const UnivariateResult& r)
    : boxes_(r.Boxes),
      horizontal_(r.Shown.Horizontal),
      notched_(r.Shown.Notched),
      split_(r.Values.GID > 0),
      colouredBySplit_(r.ColouredBySplit),
      label_(r.Values.Label),
      splitTitle_(r.Shown.Split),
      levelNames_(r.Values.LevelNames) {
  // The model's failure, written at the top of the plot.
  if (r.Shown.Model != Reliability::Model::None) fitMessage_ = r.FitMessage;
}

void UnivariateBoxDrawing::Draw(PlotClass& P) const {
  const UnivariateBoxes& r = boxes_;
  if (!r.Values) return;
  const bool h = horizontal_;
  const double lo = r.Lo, hi = r.Hi;
  if (h) {
    P.Xmin = lo;
    P.Xmax = hi;
    P.Left = 10;
  } else {
    P.Ymin = lo;
    P.Ymax = hi;
    P.VerticalAxis(label_);
  }
  if (!fitMessage_.empty()) {
    P.SetColour(kBlack);
    P.DrawStringLeft(fitMessage_, static_cast<double>(P.Left), static_cast<double>(P.Top));
  }
  if (!split_) {
    // Half of the space across, capped at 50 pixels so that a lone box does not fill a wide
    // window.
    const double slot = std::min(0.5 * static_cast<double>(P.WidthSwap(h)), 50.0);
    if (!r.Boxes.empty()) DrawBox(P, r.Boxes.front(), P.CenterHSwap(h), Platform::TruncToInteger(slot), 0);
  } else if (!r.Boxes.empty()) {
    const Integer k = static_cast<Integer>(r.Boxes.size()) - 1;
    const std::vector<Integer>& order = r.Order;
    const double W = static_cast<double>(P.WidthSwap(h));
    std::vector<double> pos(Index(k) + 1, 0.0);
    for (Integer j = 1; j <= k; ++j) {
      pos[Index(j)] = static_cast<double>(P.LeftSwap(h)) + (W * static_cast<double>(j)) / static_cast<double>(k) -
                      W / (2 * static_cast<double>(k));
    }
    const String& title = splitTitle_;
    if (h) {
      // Set before any box is drawn, since in horizontal display the boxes' positions along the
      // axis depend on Left.
      P.Left = Platform::TruncToInteger(P.TextHeight() + static_cast<double>(WidestText(P, levelNames_)) + 15);
      P.SetColour(kBlack);
      P.DrawVerticalText(title, 2, static_cast<double>(P.Top) + static_cast<double>(P.Height()) / 2);
      for (Integer j = 1; j <= k; ++j) {
        P.DrawStringRight(levelNames_[Index(At(order, j))], static_cast<double>(P.Left - 10), pos[Index(j)]);
      }
    }
    // Each box may take nine tenths of its slot, which leaves a gap between neighbours; a single
    // level is held to 60 pixels.
    double slot = 0.9 * W / static_cast<double>(k);
    if (k == 1) slot = std::min(slot, 60.0);
    for (Integer j = 1; j <= k; ++j) {
      const Integer level = At(order, j);
      DrawBox(P, r.Boxes[Index(level)], Platform::TruncToInteger(pos[Index(j)]), Platform::TruncToInteger(slot),
              level);
      P.SetColour(kBlack);
      if (!h) P.DrawStringCenter(levelNames_[Index(level)], Platform::TruncToInteger(pos[Index(j)]), P.Bottom + 2);
    }
    if (!h) P.DrawStringCenter(title, P.CenterH(), Platform::TruncToInteger(static_cast<double>(P.Bottom + 4) + P.TextHeight()));
  }
  if (h) P.HorizontalAxis(label_);
}

// Draws, from back to front, the model's quartiles, the notch band, the outside values and
// whiskers, and the box outline with its median line.
void UnivariateBoxDrawing::DrawBox(PlotClass& P, const UnivariateBox& b, Integer centre, Integer width,
                                   Integer group) const {
  if (!b.Drawn) return;
  const bool H = horizontal_;
  const UnivariateLayout::BoxSummary& box = b.Box;
  auto p = [&](double v) { return P.YTransformSwap(v, H); };
  const double c = static_cast<double>(centre);
  // h is a quarter of the box's breadth. A width of 60 with Factor 1 gives 15: the box spans 60
  // pixels, the whisker caps and the model's box 30. The floor of 2 keeps a box with a small
  // Factor at least 8 pixels broad.
  const double h = std::max(static_cast<double>(width) * b.Factor / 4, 2.0);
  const Platform::Rgb colour = Numerics::GroupColour(colouredBySplit_ ? group : 0);
  P.CurrentObservation = 0;
  if (b.Model) {
    P.SetColour(Graphs::Lighten(colour));
    P.FillRectSwap(c - h, p(b.ModelQ1), 2 * h, p(b.ModelQ3) - p(b.ModelQ1), H);
    P.SetColour(colour);
    P.DrawLineSwap(c - h, p(b.ModelMedian), c + h, p(b.ModelMedian), H);
  }
  if (notched_) {
    // The usual notch half-width around a median: a quartile distance of 10 with 100 values gives
    // 1.58. It shrinks as the count grows.
    const double s = 1.58 * (box.Q3 - box.Q1) / std::sqrt(static_cast<double>(b.Count));
    P.Opacity = 50;
    P.SetColour(Graphs::VeryLight(colour));
    P.FillRectSwap(c - 2 * h, p(box.Median - s), 4 * h, p(box.Median + s) - p(box.Median - s), H);
    // Set to a fixed 90, not to the opacity found on entry, so with notches on the rest of this
    // box and what follows use 90.
    P.Opacity = 90;
  }
  P.SetColour(colour);
  // Only values above Q3 are marked in this pass; the later pass takes those below Q1.
  for (double v : box.Outside) {
    if (v > box.Q3) P.CircleSwap(c, p(v), 2, H);
  }
  // Keeps the whisker from running back into the box: with Q3 at 8 and Upper at 7 the cap sits at
  // 8 and the whisker has no length.
  const double top = std::max(box.Upper, box.Q3);
  P.DrawLineSwap(c, p(box.Q3), c, p(top), H);
  P.DrawLineSwap(c - h, p(top), c + h, p(top), H);
  for (double v : box.Outside) {
    if (v < box.Q1) P.CircleSwap(c, p(v), 2, H);
  }
  // The same rule at the lower end, where the smaller of Lower and Q1 is taken.
  const double bottom = std::min(box.Lower, box.Q1);
  P.DrawLineSwap(c, p(box.Q1), c, p(bottom), H);
  P.DrawLineSwap(c - h, p(bottom), c + h, p(bottom), H);
  P.DrawRectSwap(c - 2 * h, p(box.Q1), 4 * h, p(box.Q3) - p(box.Q1), H);
  P.DrawLineSwap(c - 2 * h, p(box.Median), c + 2 * h, p(box.Median), H);
}
