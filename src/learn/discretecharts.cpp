/*
 * Works out the bar probabilities of a discrete distribution and draws them as a chart into a new
 * PlotClass. Probabilities reduces the four kinds to one Distribution, so Compute branches on the
 * kind for little more than labels, axis and outline. The order inside Compute matters: the
 * vertical axis fixes the left margin, the margin fixes the bar width, and bars, curve and labels
 * are placed from these. The returned edges and bar width describe that same drawing, so a caller
 * can map a click back to a bar.
 */
#include "learn/discretecharts.h"

#include <algorithm>
#include <cmath>

#include "numerics/axes.h"
#include "numerics/discrete.h"
#include "numerics/distributions.h"
#include "numerics/exactrank.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

namespace {

using DiscreteCharts::Chart;
using DiscreteCharts::ChartSettings;

const Platform::Rgb kBlack{0, 0, 0};
const Platform::Rgb kSelected{255, 200, 200};
const Platform::Rgb kCurve{0, 0, 255};

double Trunc(double x) { return static_cast<double>(Platform::TruncToInteger(x)); }

// What differs between the four charts: the probabilities of the bars, the
// value of bar 0, and the approximating normal distribution.
struct Distribution {
  std::vector<double> P;  // by bar index
  double First = 0;       // the value bar 0 stands for
  double Mu = 0;
  double Sigma = 0;
};

// Sample sizes that are too small are raised, to 0 for the binomial and to 1 for the rank charts.
// P and Lambda are used as they come: P must lie within 0 to 1 and Lambda must not be negative, or
// Sigma becomes the root of a negative number.
Distribution Probabilities(const ChartSettings& s) {
  Distribution d;
  switch (s.Kind) {
    case Chart::Binomial: {
      const Integer n = std::max<Integer>(s.N, 0);
      for (Integer x = 0; x <= n; ++x) d.P.push_back(Numerics::Binomial(x, n, s.P));
      d.Mu = static_cast<double>(n) * s.P;
      d.Sigma = std::sqrt(static_cast<double>(n) * s.P * (1 - s.P));
      break;
    }
    case Chart::Poisson: {
      // Each term comes from the one before, P(x) = P(x - 1) * Lambda / x, so no factorial is
      // needed: a Lambda of 5 gives 0.0067, 0.0337, 0.0842 and so on. The bars stop at 20, so for
      // a Lambda above 0 they add up to less than 1.
      double p = std::exp(-s.Lambda);
      for (Integer x = 0; x <= 20; ++x) {
        if (x > 0) p *= s.Lambda / static_cast<double>(x);
        d.P.push_back(p);
      }
      d.Mu = s.Lambda;
      d.Sigma = std::sqrt(s.Lambda);
      break;
    }
    case Chart::SignedRank: {
      const Integer n = std::max<Integer>(s.N, 1);
      Numerics::SignedRankDistribution(n, d.P);
      const double dn = static_cast<double>(n);
      // For n = 10 the mean is 27.5 and the spread the root of 96.25, about 9.81.
      d.Mu = dn * (dn + 1) / 4;
      d.Sigma = std::sqrt(dn * (dn + 1) * (2 * dn + 1) / 24);
      break;
    }
    case Chart::Wilcoxon: {
      const Integer na = std::max<Integer>(s.NA, 1), nb = std::max<Integer>(s.NB, 1);
      WilcoxonClass w;
      w.Constructor(na, nb);
      std::vector<double> all;
      w.Distribution(all);
      // The smallest sum that na ranks can have is 1 + ... + na, so the entries below it are
      // dropped and bar 0 stands for it. With na = nb = 2 it is 3, and Mu is 5. The min below
      // keeps the start of the copy inside the array.
      const Integer low = na * (na + 1) / 2;
      d.P.assign(all.begin() + std::min<Integer>(low, static_cast<Integer>(all.size())), all.end());
      d.First = static_cast<double>(low);
      const double a = static_cast<double>(na), b = static_cast<double>(nb);
      d.Mu = a * (a + b + 1) / 2;
      d.Sigma = std::sqrt(a * b * (a + b + 1) / 12);
      break;
    }
  }
  return d;
}

}  // namespace

DiscreteCharts::ChartResult DiscreteCharts::Compute(const PlotTarget& canvas, const ChartSettings& s,
                                                    const std::vector<bool>& selected) {
  Platform::NotInPaint("DiscreteCharts::Compute");
  ChartResult r;
  r.Plot = std::make_unique<PlotClass>(canvas);
  PlotClass& plot = *r.Plot;
  plot.Bottom = canvas.Height() - 25;
  const Distribution d = Probabilities(s);
  r.Probabilities = d.P;
  const Integer bars = static_cast<Integer>(d.P.size());
  // Returns with the geometry still 0, before the bar width is divided by the number of bars.
  if (bars == 0) return r;
  double max = 0;
  for (double p : d.P)
    if (p > max) max = p;
  // The probability scale, drawn as every plot draws its vertical axis; its
  // labels set the left margin, so the bars are placed after it.
  plot.Frame = false;
  plot.Ymin = 0;
  plot.Ymax = max;
  plot.VerticalAxis("Probability");
  r.BarWidth = static_cast<double>(plot.Width()) / static_cast<double>(bars);
  r.Left = plot.Left;
  r.Right = Platform::TruncToInteger(plot.Left + bars * r.BarWidth);
  const double left = plot.Left, bottom = plot.Bottom, height = plot.Height(), w = r.BarWidth;
  const bool rankChart = s.Kind == Chart::SignedRank || s.Kind == Chart::Wilcoxon;
  // Sigma is 0 for a p of 0 or 1 or a Lambda of 0; the curve and the normal areas divide by it, so
  // the total then stays exact.
  const bool approx = s.Approximation && d.Sigma > 0;
  auto barHeight = [&](Integer j) { return max > 0 ? d.P[static_cast<std::size_t>(j)] * height / max : 0.0; };

  // Value labels of the binomial and Poisson charts: every i-th bar, i the
  // smallest step at which a label fits its bars.
  Integer step = 1;
  if (!rankChart) {
    const String widest = s.Kind == Chart::Binomial && s.N < 10 ? "9" : "99";
    // The label's width with a pixel to spare. At c = 15 and w = 6 the step rises to 3, since 15 /
    // 2 is still too wide and 15 / 3 fits.
    const double c = Trunc(plot.StringWidth(widest) + 1);
    while (c / static_cast<double>(step) > w) ++step;
    plot.SetColour(kBlack);
    plot.DrawLine(left, bottom, left + bars * w, bottom);
  }

  double previousTop = bottom - barHeight(0);
  for (Integer j = 0; j < bars; ++j) {
    const double x = left + static_cast<double>(j) * w;
    const double h = barHeight(j);
    if (!rankChart && j % step == 0)
      plot.DrawStringCenter(Platform::NumberText(static_cast<double>(j)), Platform::TruncToInteger(left + (j + 0.5) * w),
                            plot.Bottom + 3);
    if (j < static_cast<Integer>(selected.size()) && selected[static_cast<std::size_t>(j)]) {
      plot.SetColour(kSelected);
      plot.FillRect(x, bottom, w, -h);
      const double v = d.First + static_cast<double>(j);
      // A whole value v takes the normal area from v - 0.5 to v + 0.5. For n = 10 and p = 0.5, bar
      // 5 reaches 0.316 spreads to either side of the mean: about 0.248, against an exact 0.246.
      r.Total += approx ? Numerics::NormalCumulative((v - 0.5 - d.Mu) / d.Sigma) -
                              Numerics::NormalCumulative((v + 0.5 - d.Mu) / d.Sigma)
                        : d.P[static_cast<std::size_t>(j)];
      r.Exact += d.P[static_cast<std::size_t>(j)];
      plot.SetColour(kBlack);
    }
    // A signed-rank chart of n = 5 has 16 bars and gets rectangles; n = 6 has 22 and gets the
    // outline.
    if (!rankChart || bars <= 21) {
      plot.DrawRect(x, bottom, w, -h);
    } else {
      // A stepped outline of the bars' tops.
      const double top = bottom - h;
      plot.DrawLine(x, previousTop, x, top);
      plot.DrawLine(x, top, x + w, top);
      previousTop = top;
    }
  }

  if (approx) {
    plot.SetColour(kCurve);
    const double scale = max > 0 ? height / max : 0.0;
    auto y = [&](double o) {
      // o is a pixel offset from the left edge. Half a bar is taken off so that a bar's centre
      // yields the bar's own value: with w = 20, o = 50 falls on bar 2.
      const double z = (d.First + (o - 0.5 * w) / w - d.Mu) / d.Sigma;
      const double v = scale * std::exp(-z * z / 2) / (d.Sigma * std::sqrt(2 * M_PI));
      return s.Kind == Chart::Poisson ? Trunc(v) : v;
    };
    double previous = y(0);
    // On the bars' scale the density of a small spread peaks above the
    // tallest bar: the curve is cut at the plot's top, not drawn off it.
    for (Integer o = 3; plot.Left + o <= r.Right; o += 3) {
      const double next = y(static_cast<double>(o));
      plot.ClipLine(left + o - 3, bottom - previous, left + o, bottom - next);
      previous = next;
    }
    r.Curve = true;
  }

  if (rankChart) {
    plot.SetColour(kBlack);
    plot.DrawLine(left, bottom, left + bars * w, bottom);
    std::vector<double> ticks;
    std::vector<String> labels;
    const double last = d.First + static_cast<double>(bars - 1);
    Numerics::Axes(d.First, last, ticks, labels, bars - 1);
    for (std::size_t k = 0; k < ticks.size() && k < labels.size(); ++k)
      plot.DrawStringCenter(labels[k], Platform::TruncToInteger(left + (ticks[k] - d.First + 0.5) * w),
                            plot.Bottom + 3);
  }
  return r;
}
