// The Dot and Box tabs of the Univariate Plots window.
#include <algorithm>
#include <cmath>

#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/univariatelayout.h"
#include "plots/univariatewindow.h"

namespace {

using Platform::At;
using Platform::Index;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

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

void PolygonWindow::DrawDotPlot(Platform::Surface& g) {
  PlotClass& P = DotPlot();
  const UnivariateDots& r = Computed.Dots;
  const UnivariateValues& v = Values();
  if (!r.Values) return;
  const bool h = Computed.Shown.Horizontal;
  const double lo = r.Lo, hi = r.Hi;
  P.Left = 10;
  if (h) {
    P.Xmin = lo;
    P.Xmax = hi;
  } else {
    P.Ymin = lo;
    P.Ymax = hi;
    P.VerticalAxis(v.Label);
  }
  const double s = static_cast<double>(P.WidthSwap(h));
  auto jitterOf = [this](Integer w) {
    return Platform::RoundToInteger(static_cast<double>(w) * (static_cast<double>(Computed.Shown.Jitter) / 50));
  };
  if (!Split()) {
    Integer w = std::min<Integer>(Platform::TruncToInteger(0.3 * s), 50);
    if (!r.Strips.empty()) DrawDots(v.X, v.XObs, r.Strips.front(), P.CenterHSwap(h), jitterOf(w), 0);
  } else if (!r.Strips.empty()) {
    const Integer k = static_cast<Integer>(r.Strips.size()) - 1;
    const std::vector<Integer>& perm = r.Order;
    const String& title = Computed.Shown.Split;
    P.SetColour(kBlack);
    const double L = static_cast<double>(P.LeftSwap(h));
    std::vector<Integer> centre(Index(k) + 1, 0);
    for (Integer i = 1; i <= k; ++i) {
      centre[Index(i)] = Platform::TruncToInteger(L + s * static_cast<double>(i) / static_cast<double>(k) -
                                                  s / (2 * static_cast<double>(k)));
    }
    if (h) {
      P.Left = Platform::TruncToInteger(P.TextHeight() + static_cast<double>(WidestText(P, v.LevelNames) + 15));
      P.DrawVerticalText(title, 2, static_cast<double>(P.Top) + static_cast<double>(P.Height()) / 2);
      for (Integer i = 1; i <= k; ++i) {
        P.DrawStringRight(v.LevelNames[Index(At(perm, i))], static_cast<double>(P.Left - 10),
                          static_cast<double>(centre[Index(i)]));
      }
    }
    Integer w = std::min<Integer>(Platform::TruncToInteger(0.3 * s / static_cast<double>(k)), 50);
    const Integer jitter = jitterOf(w);
    for (Integer i = 1; i <= k; ++i) {
      const Integer j = At(perm, i);
      DrawDots(v.LevelValues[Index(j)], v.LevelObs[Index(j)], r.Strips[Index(j)], centre[Index(i)], jitter, 0);
      P.SetColour(kBlack);
      if (!h) P.DrawStringCenter(v.LevelNames[Index(j)], centre[Index(i)], P.Bottom + 2);
    }
    if (!h) {
      P.DrawStringCenter(title, P.CenterH(), Platform::TruncToInteger(P.TextHeight() + static_cast<double>(P.Bottom + 2) + 2));
    }
  }
  if (h) P.HorizontalAxis(v.Label);
  P.Display(g);
}

void PolygonWindow::DrawDots(const std::vector<double>& values, const std::vector<Integer>& observations,
                             const UnivariateStrip& strip, Integer centre, Integer jitter, Integer group) {
  PlotClass& P = DotPlot();
  const Integer n = UpperBound(values);
  if (n < 1) return;
  const bool H = Computed.Shown.Horizontal;
  const double c = static_cast<double>(centre);
  const double half = static_cast<double>(jitter) / 2;
  if (strip.Clusters > 0 || !strip.ClusterMeans.empty()) {
    const Integer k = strip.Clusters;
    const std::vector<double>& m = strip.ClusterMeans;
    std::vector<double> b(Index(k) + 1, std::nan(""));
    for (Integer i = 1; i < k && i + 1 <= UpperBound(m); ++i) {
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
  for (Integer j = 1; j <= n; ++j) {
    const Integer row = Platform::CheckedElement(observations, j, Integer{0});
    P.CurrentObservation = row;
    const double position = row <= jitterCovers_ ? Jitter.Step(row) : 0;
    const double across = c + position * half;
    const double along = P.YTransformSwap(At(values, j), H);
    if (H) {
      P.ColourPoint(along, across);
    } else {
      P.ColourPoint(across, along);
    }
  }
  P.Opacity = 100;
  if (n < 2) return;
  P.SetColour(Graphs::Lighten(Numerics::GroupColour(group)));
  const double M = P.YTransformSwap(strip.Mean, H);
  const double e = c + half;
  const UnivariateOptions::ErrorBar item = Computed.Shown.Error;
  if (UnivariateOptions::IsMeanBar(item)) {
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
    P.DrawRectSwap(e + 6, q1, 10, q3 - q1, H);
    P.DrawLineSwap(e + 6, l, e + 16, l, H);
    P.DrawLineSwap(e + 6, q2, e + 16, q2, H);
    P.FillCircleSwap(e + 11, M, 3, H);
    P.DrawLineSwap(e + 6, u, e + 16, u, H);
    P.DrawLineSwap(e + 11, u, e + 11, q3, H);
    P.DrawLineSwap(e + 11, l, e + 11, q1, H);
  }
}

// ---------------------------------------------------------------------------
// Box tab

void PolygonWindow::DrawBoxPlot(Platform::Surface& g) {
  PlotClass& P = *Plot;
  const UnivariateBoxes& r = Computed.Boxes;
  const UnivariateValues& v = Values();
  if (!r.Values) {
    P.Display(g);
    return;
  }
  const bool h = Computed.Shown.Horizontal;
  const double lo = r.Lo, hi = r.Hi;
  if (h) {
    P.Xmin = lo;
    P.Xmax = hi;
    P.Left = 10;
  } else {
    P.Ymin = lo;
    P.Ymax = hi;
    P.VerticalAxis(v.Label);
  }
  ShowFitMessage(P);
  if (!Split()) {
    const double slot = std::min(0.5 * static_cast<double>(P.WidthSwap(h)), 50.0);
    if (!r.Boxes.empty()) DrawBox(r.Boxes.front(), P.CenterHSwap(h), Platform::TruncToInteger(slot), 0);
  } else if (!r.Boxes.empty()) {
    const Integer k = static_cast<Integer>(r.Boxes.size()) - 1;
    const std::vector<Integer>& order = r.Order;
    const double W = static_cast<double>(P.WidthSwap(h));
    std::vector<double> pos(Index(k) + 1, 0.0);
    for (Integer j = 1; j <= k; ++j) {
      pos[Index(j)] = static_cast<double>(P.LeftSwap(h)) + (W * static_cast<double>(j)) / static_cast<double>(k) -
                      W / (2 * static_cast<double>(k));
    }
    const String& title = Computed.Shown.Split;
    if (h) {
      P.Left = Platform::TruncToInteger(P.TextHeight() + static_cast<double>(WidestText(P, v.LevelNames)) + 15);
      P.SetColour(kBlack);
      P.DrawVerticalText(title, 2, static_cast<double>(P.Top) + static_cast<double>(P.Height()) / 2);
      for (Integer j = 1; j <= k; ++j) {
        P.DrawStringRight(v.LevelNames[Index(At(order, j))], static_cast<double>(P.Left - 10), pos[Index(j)]);
      }
    }
    double slot = 0.9 * W / static_cast<double>(k);
    if (k == 1) slot = std::min(slot, 60.0);
    for (Integer j = 1; j <= k; ++j) {
      const Integer level = At(order, j);
      DrawBox(r.Boxes[Index(level)], Platform::TruncToInteger(pos[Index(j)]), Platform::TruncToInteger(slot), level);
      P.SetColour(kBlack);
      if (!h) P.DrawStringCenter(v.LevelNames[Index(level)], Platform::TruncToInteger(pos[Index(j)]), P.Bottom + 2);
    }
    if (!h) P.DrawStringCenter(title, P.CenterH(), Platform::TruncToInteger(static_cast<double>(P.Bottom + 4) + P.TextHeight()));
  }
  if (h) P.HorizontalAxis(v.Label);
  P.Display(g);
}

void PolygonWindow::DrawBox(const UnivariateBox& b, Integer centre, Integer width, Integer group) {
  PlotClass& P = *Plot;
  if (!b.Drawn) return;
  const bool H = Computed.Shown.Horizontal;
  const UnivariateLayout::BoxSummary& box = b.Box;
  auto p = [&](double v) { return P.YTransformSwap(v, H); };
  const double c = static_cast<double>(centre);
  const double h = std::max(static_cast<double>(width) * b.Factor / 4, 2.0);
  const Platform::Rgb colour = Numerics::GroupColour(Computed.ColouredBySplit ? group : 0);
  P.CurrentObservation = 0;
  if (b.Model) {
    P.SetColour(Graphs::Lighten(colour));
    P.FillRectSwap(c - h, p(b.ModelQ1), 2 * h, p(b.ModelQ3) - p(b.ModelQ1), H);
    P.SetColour(colour);
    P.DrawLineSwap(c - h, p(b.ModelMedian), c + h, p(b.ModelMedian), H);
  }
  if (Computed.Shown.Notched) {
    const double s = 1.58 * (box.Q3 - box.Q1) / std::sqrt(static_cast<double>(b.Count));
    P.Opacity = 50;
    P.SetColour(Graphs::VeryLight(colour));
    P.FillRectSwap(c - 2 * h, p(box.Median - s), 4 * h, p(box.Median + s) - p(box.Median - s), H);
    P.Opacity = 90;
  }
  P.SetColour(colour);
  for (double v : box.Outside) {
    if (v > box.Q3) P.CircleSwap(c, p(v), 2, H);
  }
  const double top = std::max(box.Upper, box.Q3);
  P.DrawLineSwap(c, p(box.Q3), c, p(top), H);
  P.DrawLineSwap(c - h, p(top), c + h, p(top), H);
  for (double v : box.Outside) {
    if (v < box.Q1) P.CircleSwap(c, p(v), 2, H);
  }
  const double bottom = std::min(box.Lower, box.Q1);
  P.DrawLineSwap(c, p(box.Q1), c, p(bottom), H);
  P.DrawLineSwap(c - h, p(bottom), c + h, p(bottom), H);
  P.DrawRectSwap(c - 2 * h, p(box.Q1), 4 * h, p(box.Q3) - p(box.Q1), H);
  P.DrawLineSwap(c - 2 * h, p(box.Median), c + 2 * h, p(box.Median), H);
}
