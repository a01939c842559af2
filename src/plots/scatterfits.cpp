#include "plots/scatterfits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "data/workers.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/linefit.h"
#include "numerics/regression.h"
#include "numerics/sorting.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/largememory.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/random.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Platform::UpperBound;

// The least-squares slope of ln y on ln x over the pairs with both positive,
// the log form of the power law; not a number without two distinct x.
double LogLogSlope(const std::vector<double>& x, const std::vector<double>& y, Integer n) {
  std::vector<double> lx(1), ly(1);
  for (Integer i = 1; i <= n; ++i) {
    if (x[i] > 0 && y[i] > 0) {
      lx.push_back(std::log(x[i]));
      ly.push_back(std::log(y[i]));
    }
  }
  if (UpperBound(lx) < 2) return kNaN;
  std::vector<double> line;
  Numerics::LeastSquaresLine(lx, ly, line);
  return line[1];
}

// The resamples held at once, one for each part that makes them, take at
// most this many bytes (16 a pair) between them, or one part's where a
// single resample needs more.
constexpr Integer kResampleBytes = Integer{640} << 20;
// Below this many pairs the resamples are made on the calling thread, as
// Workers::RunOver does with work this small: the pairs lie in the caches and
// the whole band takes a few tenths of a second at most.
constexpr Integer kResampleInPartsFrom = 65536;

Integer ResampleParts(Integer n) {
  if (n < kResampleInPartsFrom && !Workers::ThreadCountSet()) return 1;
  const Integer held = std::max<Integer>(1, kResampleBytes / (16 * (n + 1)));
  return std::clamp<Integer>(std::min<Integer>(Workers::ThreadCount(), held), 1, ScatterFits::kResamples);
}

// The pairs side by side, on large pages where the system has them: a pick
// then fetches one line of memory, not two, and finds its page among the
// few the processor keeps in mind rather than walking the page tables.
struct Pair {
  double X, Y;
};
using Pairs = std::vector<Pair, Platform::LargeBlockAllocator<Pair>>;

struct ResampledLine {
  bool Kept = false;
  double Intercept = 0;
  double Slope = 0;
};

// One resample of the n pairs and the line fitted to it.
class Resample {
 public:
  explicit Resample(Integer n)
      : n_(n), xs_(static_cast<std::size_t>(n) + 1), ys_(static_cast<std::size_t>(n) + 1) {}

  // The pairs the next n draws pick, in the order drawn; false when stopped
  // says so first. Over many pairs nearly every pick misses the caches, so
  // each is drawn kAhead picks before it is copied and its pair fetched
  // meanwhile: the fetches of the picks in between overlap.
  template <typename Stopped>
  bool Draw(const Pairs& pairs, Platform::UniformStream& draws, const Stopped& stopped) {
    const double count = static_cast<double>(n_);
    const Pair* const p = pairs.data();
    auto pick = [&] {
      const Integer k = std::clamp<Integer>(1 + Platform::TruncToInteger(draws.Draw() * count), 1, n_);
      __builtin_prefetch(p + k);
      return k;
    };
    Integer ahead[kAhead];
    const Integer first = std::min(kAhead, n_);
    for (Integer j = 1; j <= first; ++j) ahead[j & (kAhead - 1)] = pick();
    spread_ = false;
    for (Integer j = 1; j <= n_; ++j) {
      Integer& slot = ahead[j & (kAhead - 1)];
      const Integer k = slot;
      if (j + kAhead <= n_) slot = pick();
      xs_[static_cast<std::size_t>(j)] = p[k].X;
      ys_[static_cast<std::size_t>(j)] = p[k].Y;
      if (xs_[static_cast<std::size_t>(j)] != xs_[1]) spread_ = true;
      if ((j & (kStopCheck - 1)) == 0 && stopped()) return false;
    }
    return !stopped();
  }

  // The line of the pairs drawn. A resample whose x are all equal has none;
  // its NaN or infinite coefficients would otherwise be sorted among the
  // predictions.
  ResampledLine Line() {
    if (!spread_) return {};
    Numerics::LeastSquaresLine(xs_, ys_, line_);
    if (!std::isfinite(line_[0]) || !std::isfinite(line_[1])) return {};
    return {true, line_[0], line_[1]};
  }

 private:
  static constexpr Integer kAhead = 32;          // a power of two
  static constexpr Integer kStopCheck = 1 << 16;  // picks between looks at the stop
  Integer n_;
  std::vector<double> xs_, ys_, line_;
  bool spread_ = false;
};

}  // namespace

double ScatterFits::LoessFit(const std::vector<double>& x, const std::vector<double>& y, double x0,
                             double span) {
  Platform::NotInPaint("ScatterFits::LoessFit");
  Integer n = UpperBound(x);
  if (n < 1 || UpperBound(y) < n) return kNaN;
  // The pair nearest to x0; the larger x on a tie, the last of equal x. A
  // binary search: each grid point costs its neighbourhood, not n.
  Integer j = static_cast<Integer>(std::upper_bound(x.begin() + 1, x.begin() + 1 + n, x0) - x.begin());
  if (j > n) {
    j = n;
  } else if (j > 1 && x[j] - x0 > x0 - x[j - 1]) {
    --j;
  }
  Integer q = Platform::TruncToInteger(static_cast<double>(n) * span);
  q = std::clamp<Integer>(q, 1, n);
  // The q nearest pairs, grown from j one pair at a time, the nearer side
  // first and the right one on a tie. Their distances rise on each side, so
  // how many the left side gives is found by halving: taking a from the
  // left and q - 1 - a from the right is the growth's result exactly when
  // the a-th on the left is nearer than the right's next.
  const Integer leftCount = j - 1, rightCount = n - j;
  auto left = [&](Integer a) { return x0 - x[j - a]; };    // the a-th on the left
  auto right = [&](Integer b) { return x[j + b] - x0; };   // the b-th on the right
  Integer fewest = std::max<Integer>(0, q - 1 - rightCount), most = std::min<Integer>(q - 1, leftCount);
  while (fewest < most) {
    const Integer a = fewest + (most - fewest + 1) / 2;
    if (left(a) < right(q - a)) fewest = a;
    else most = a - 1;
  }
  const Integer lo = j - 1 - fewest, hi = j + (q - 1 - fewest) + 1;
  double d = x[hi - 1] - x0;
  if (!(d > x0 - x[lo + 1])) d = x0 - x[lo + 1];
  // The weighted line over the neighbourhood alone: the pairs outside it
  // have weight 0 and add exactly nothing to any sum, so the sums taken in
  // the same order over lo+1..hi-1 are the ones over all n pairs. The
  // weights are worked out again in the second pass rather than kept: an
  // array of them, as large as the neighbourhood, made afresh at every
  // point of a curve cost more in fresh memory than the sums themselves.
  const Integer first = lo + 1, last = hi - 1;
  auto weight = [&](Integer i) {
    const double u = std::fabs(x0 - x[i]) / d;
    const double t = 1 - u * u * u;
    return t * t * t;
  };
  double sx = 0, sy = 0, total = 0, carry = 0;
  for (Integer i = first; i <= last; ++i) {
    const double wi = weight(i);
    sx += x[i] * wi;
    sy += y[i] * wi;
    // The weights' total is compensated (every weight lies in 0..1).
    const double t = total + wi;
    carry += total >= wi ? (total - t) + wi : (wi - t) + total;
    total = t;
  }
  total += carry;
  double meanX = sx / total, meanY = sy / total;
  double sxy = 0, sxx = 0;
  for (Integer i = first; i <= last; ++i) {
    double wi = weight(i);
    double dx = x[i] - meanX;
    sxy += wi * dx * (y[i] - meanY);
    sxx += wi * dx * dx;
  }
  double slope = sxy / sxx;
  double intercept = meanY - slope * meanX;
  return intercept + slope * x0;
}

void ScatterFits::DirectVariation(const std::vector<double>& x, const std::vector<double>& y,
                                  std::vector<double>& est) {
  est.resize(2, 0.0);
  Integer n = std::min(UpperBound(x), UpperBound(y));
  // The root of f does not depend on the unit of x: with x = c·x', every sum
  // picks up a power of c that f shares. So the sums are taken over x
  // divided by its geometric mean, which keeps x^(2b) within range for any
  // scale of x; a is then taken back to the unit of x.
  double logSum = 0;
  Integer used = 0;
  for (Integer i = 1; i <= n; ++i) {
    if (x[i] > 0 && std::isfinite(x[i]) && std::isfinite(y[i])) {
      logSum += std::log(x[i]);
      ++used;
    }
  }
  if (used == 0) {
    est[0] = 0;
    return;
  }
  double logCentre = logSum / static_cast<double>(used);
  std::vector<double> lx(static_cast<std::size_t>(n) + 1, 0.0);
  for (Integer i = 1; i <= n; ++i) {
    if (x[i] > 0 && std::isfinite(x[i]) && std::isfinite(y[i])) lx[i] = std::log(x[i]) - logCentre;
  }
  // A fixed start can lead Newton's method to a spurious root far from the
  // data's exponent (where a single point carries all the weight); the slope
  // of the log form is close to the root for any data a power law fits.
  double next = LogLogSlope(x, y, n);
  if (!std::isfinite(next)) next = 1;
  double b = next;
  double q = 0, r = 0;
  Integer j = 0;
  do {
    b = next;
    double R = 0, Rw = 0, Q = 0, Qw = 0, dR = 0, dRw = 0, dQ = 0, dQw = 0;
    for (Integer k = 1; k <= n; ++k) {
      if (!(x[k] > 0 && std::isfinite(x[k]) && std::isfinite(y[k]))) continue;
      double l = lx[k];
      double xk = std::exp(l);
      double p = std::exp(b * l);
      double p2 = p * p;
      R += p2;
      Rw += p2 / xk;
      Q += y[k] * p;
      Qw += y[k] * p / xk;
      dR += l * 2 * p2;
      dRw += l * 2 * p2 / xk;
      dQ += l * y[k] * p;
      dQw += l * y[k] * p / xk;
    }
    double f = Qw * R - Q * Rw;
    double df = Qw * dR + R * dQw - Rw * dQ - Q * dRw;
    next = b - f / df;
    q = Q;
    r = R;
    ++j;
    Platform::YieldNow();
  } while (!(std::fabs(b - next) < 1e-5) && j <= 200);
  double a = q / r * std::exp(-b * logCentre);
  if (j > 200 || !std::isfinite(a) || !std::isfinite(b)) {
    est[0] = 0;
    return;
  }
  est[0] = a;
  est[1] = b;
}

void ScatterFits::FitExponential(const std::vector<double>& x, const std::vector<double>& y,
                                 std::vector<double>& est) {
  est.resize(2, 0.0);
  Integer n = std::min(UpperBound(x), UpperBound(y));
  // The iteration runs on x measured from the middle of its range: a·e^(b·x)
  // = a'·e^(b·(x − c)) with a' = a·e^(b·c), so the same b is found while
  // e^(b·x) stays representable for x far from 0 (calendar years).
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (Integer k = 1; k <= n; ++k) {
    if (std::isfinite(x[k])) {
      lo = std::min(lo, x[k]);
      hi = std::max(hi, x[k]);
    }
  }
  if (!(hi >= lo)) {
    est[0] = 0;
    return;
  }
  double centre = (lo + hi) / 2;
  double range = hi - lo;
  std::vector<double> sx(1), sy(1);
  for (Integer k = 1; k <= n; ++k) {
    if (y[k] > 0 && std::isfinite(x[k])) {
      sx.push_back(x[k] - centre);
      sy.push_back(std::log(y[k]));
    }
  }
  auto start = Numerics::PolynomialRegression(1, sx, sy);
  double a = kNaN, b = kNaN;
  if (start && !start->Singular && start->Estimate) {
    a = std::exp(start->Estimate->Element[1]);
    b = start->Estimate->Element[2];
  }
  // The change of b that matters is the change of b·x across the data.
  double tolerance = 1e-5 / std::max(1.0, range);
  Integer j = 0;
  bool settled = false;
  while (std::isfinite(a) && std::isfinite(b) && j <= 20) {
    double bOld = b;
    double g1 = 0, g2 = 0, h11 = 0, h12 = 0, h22 = 0;
    for (Integer k = 1; k <= n; ++k) {
      double xk = x[k] - centre;
      double e = std::exp(b * xk);
      double f = a * e;
      double r = y[k] - f;
      g1 += 2 * e * r;
      g2 += 2 * a * e * xk * r;
      h11 += 2 * e * e;
      h12 += 2 * e * xk * (2 * f - y[k]);
      h22 += 2 * a * e * xk * xk * (2 * f - y[k]);
    }
    double det = h11 * h22 - h12 * h12;
    double scale = std::fabs(h11 * h22) + h12 * h12;
    if (!(std::fabs(det) > 1e-14 * scale)) break;
    a += (g1 * h22 - h12 * g2) / det;
    b += (h11 * g2 - h12 * g1) / det;
    ++j;
    Platform::YieldNow();
    if (std::fabs(b - bOld) < tolerance) {
      settled = j <= 20;
      break;
    }
  }
  double a0 = a * std::exp(-b * centre);
  if (!settled || !std::isfinite(a0) || !std::isfinite(b)) {
    est[0] = 0;
    return;
  }
  est[0] = a0;
  est[1] = b;
}

Integer ScatterFits::BinCount(double xSlider) {
  return std::clamp<Integer>(Platform::RoundToInteger(1 + 9 * xSlider, 6), 1, 10);
}

bool ScatterFits::BinSummary(const std::vector<double>& x, const std::vector<double>& y, double lo,
                             double hi, bool last, bool mean, double& value) {
  Integer n = std::min(UpperBound(x), UpperBound(y));
  std::vector<double> in(1);
  for (Integer k = 1; k <= n; ++k) {
    if (lo <= x[k] && (x[k] < hi || (last && x[k] <= hi)) && !std::isnan(y[k])) in.push_back(y[k]);
  }
  if (UpperBound(in) < 1) return false;
  if (mean) {
    value = Numerics::Mean(in);
  } else {
    Numerics::OneSort(in);
    value = Numerics::Median(in);
  }
  return true;
}

void ScatterFits::BootstrapEstimates(const std::vector<double>& x, const std::vector<double>& y) {
  Platform::UniformStream draws = Platform::CopyOfUniformDraws();
  BootstrapEstimates(x, y, draws);
  Platform::ResumeUniformDraws(draws);
}

void ScatterFits::BootstrapEstimates(const std::vector<double>& x, const std::vector<double>& y,
                                     Platform::UniformStream& draws, const std::atomic<bool>* cancelled) {
  // A paint that resampled would draw a different band at every repaint.
  Platform::NotInPaint("ScatterFits::BootstrapEstimates");
  Integer n = std::min(UpperBound(x), UpperBound(y));
  BootstrapCurves.assign(1, DoubleVector());
  if (n < 1) return;
  auto stopped = [cancelled] { return cancelled != nullptr && cancelled->load(std::memory_order_relaxed); };
  // Resample i is made of draws (i - 1)·n + 1 to i·n of the stream, whoever
  // makes it: a part takes the next resample with a copy of the stream where
  // it begins and moves the stream on past it, so the parts' lines are the
  // ones made one resample after another. A single part draws from the
  // stream itself.
  const Integer parts = ResampleParts(n);
  Pairs pairs = Platform::ZeroedRun<Pair>(static_cast<std::size_t>(n) + 1);
  Workers::Run(parts, [&](Integer part) {
    for (Integer k = n * part / parts + 1; k <= n * (part + 1) / parts; ++k)
      pairs[static_cast<std::size_t>(k)] = {x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]};
  });
  std::vector<ResampledLine> lines(static_cast<std::size_t>(kResamples) + 1);
  std::mutex taking;
  Integer taken = 0;
  auto part = [&](Integer) {
    Resample resample(n);
    Platform::UniformStream own;
    Platform::UniformStream& from = parts > 1 ? own : draws;
    for (;;) {
      Integer i = 0;
      {
        const std::lock_guard<std::mutex> lock(taking);
        if (taken >= kResamples || stopped()) return;
        i = ++taken;
        if (parts > 1) {
          own = draws;
          draws.Skip(static_cast<unsigned long long>(n));
        }
      }
      if (AtResampleTaken) AtResampleTaken(i, cancelled);
      if (!resample.Draw(pairs, from, stopped)) return;
      lines[static_cast<std::size_t>(i)] = resample.Line();
      Platform::YieldNow();
    }
  };
  Workers::Run(parts, part, [] { Platform::YieldNow(); });
  // A work stopped keeps no line: a band of some of the resamples would be
  // narrower than the band.
  if (stopped()) return;
  for (Integer i = 1; i <= kResamples; ++i) {
    const ResampledLine& line = lines[static_cast<std::size_t>(i)];
    if (!line.Kept) continue;
    DoubleVector curve;
    curve.Element = {line.Intercept, line.Slope, 0.0};
    BootstrapCurves.push_back(std::move(curve));
  }
}

void ScatterFits::BootstrapPredict(double x, bool power, std::vector<double>& values) const {
  values.assign(1, 0.0);
  for (std::size_t i = 1; i < BootstrapCurves.size(); ++i) {
    double e0 = BootstrapCurves[i].Element[0], e1 = BootstrapCurves[i].Element[1];
    double v = power ? std::exp(e0 + e1 * std::log(x)) : e0 + e1 * x;
    if (!std::isnan(v)) values.push_back(v);
  }
  Numerics::OneSort(values);
}

void ScatterFits::BootstrapLimits(double x, bool power, double alpha, double& lower,
                                  double& upper) const {
  Platform::NotInPaint("ScatterFits::BootstrapLimits");
  std::vector<double> values;
  BootstrapPredict(x, power, values);
  if (UpperBound(values) < 1) {
    lower = upper = kNaN;
    return;
  }
  lower = Numerics::Percentile(values, 100 * alpha / 2);
  upper = Numerics::Percentile(values, 100 * (1 - alpha / 2));
}

Integer ScatterFits::MaximumInteger(const std::vector<Integer>& values) {
  if (values.size() < 2) return 0;
  return *std::max_element(values.begin() + 1, values.end());
}

Integer ScatterFits::MaxCategories(const std::vector<Integer>& codes) {
  Integer top = MaximumInteger(codes);
  if (top < 1) return 0;
  std::vector<Integer> tally(static_cast<std::size_t>(top) + 1, 0);
  for (std::size_t i = 1; i < codes.size(); ++i) {
    if (codes[i] >= 1) ++tally[static_cast<std::size_t>(codes[i])];
    Platform::YieldNow();
  }
  return MaximumInteger(tally);
}

ScatterFits::JointRegion ScatterFits::JointConfidenceRegion(const std::vector<double>& x,
                                                            const std::vector<double>& y) {
  JointRegion region;
  Integer n = std::min(UpperBound(x), UpperBound(y));
  if (n < 3) return region;
  auto fit = Numerics::PolynomialRegression(1, x, y);
  if (!fit || fit->Singular || !fit->Estimate || !fit->StandardError) return region;
  double b0 = fit->Estimate->Element[1];
  double b1 = fit->Estimate->Element[2];
  double se0 = fit->StandardError->Element[1];
  double s = fit->ResidualError;
  region.Intercept = b0;
  region.Slope = b1;
  region.InterceptError = se0;
  region.SlopeError = fit->StandardError->Element[2];
  if (!std::isfinite(b0) || !std::isfinite(b1) || !std::isfinite(se0)) return region;
  // Pairs on a line: the region shrinks to the point. The test is relative
  // to the size of the y values, so it means the same in any unit.
  double ySize = 0;
  for (Integer k = 1; k <= n; ++k) ySize = std::max(ySize, std::fabs(y[k]));
  if (!(s > 1e-12 * ySize) || !(se0 > 0)) {
    region.Shape = JointRegion::Kind::Point;
    return region;
  }
  double F = Numerics::FInverse(0.05, 2, n - 2);
  region.F = F;
  // With C the unscaled covariance, the boundary at intercept u is
  // v = β̂1 + (C12/C11)(u − β̂0) ± sqrt((2Fs² − (u − β̂0)²/C11) / Σx²), which
  // is the quadratic of the region solved for v; C11 = SE0²/s², and
  // C12/C11 = −Σx/Σx². These forms take no difference of large sums.
  double sx = 0, sxx = 0;
  for (Integer k = 1; k <= n; ++k) {
    sx += x[k];
    sxx += x[k] * x[k];
  }
  double c11 = (se0 / s) * (se0 / s);
  double tilt = -sx / sxx;
  double radius2 = 2 * F * s * s;
  auto room = [&](double u) { return radius2 - (u - b0) * (u - b0) / c11; };
  auto half = [&](double u) { return std::sqrt(std::max(0.0, room(u)) / sxx); };
  // Ends of the intercepts: outward steps of SE0, then bisection to a width
  // of a thousandth of SE0. The region is bounded (two distinct x), and its
  // half-width is sqrt(2F)·SE0, so the steps are bounded too.
  auto end = [&](double direction) {
    double inside = b0, outside = b0 + direction * se0;
    for (int steps = 0; room(outside) >= 0 && steps < 100000; ++steps) {
      inside = outside;
      outside += direction * se0;
    }
    while (std::fabs(inside - outside) > 0.001 * se0) {
      double mid = (inside + outside) / 2;
      if (mid == inside || mid == outside) break;
      (room(mid) >= 0 ? inside : outside) = mid;
    }
    return inside;
  };
  double umin = end(-1), umax = end(+1);
  region.UMin = umin;
  region.UMax = umax;
  std::vector<double>& out = region.Outline;
  out.assign(1, 0.0);
  for (int j = 0; j <= 64; ++j) {
    double u = umin + (umax - umin) * j / 64.0;
    out.push_back(u);
    out.push_back(b1 + tilt * (u - b0) + half(u));
  }
  for (int j = 63; j >= 0; --j) {
    double u = umin + (umax - umin) * j / 64.0;
    out.push_back(u);
    out.push_back(b1 + tilt * (u - b0) - half(u));
  }
  region.Shape = JointRegion::Kind::Ellipse;
  return region;
}
