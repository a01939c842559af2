#include "numerics/studentized.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "numerics/distributions.h"
#include "platform/coop.h"

namespace Numerics {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInvSqrt2 = 0.70710678118654752440;
constexpr double kLnSqrtTwoPi = 0.918938533204672741780329736406;

// Gauss-Legendre nodes and weights on [-1, 1], found once by Newton's method
// on the Legendre polynomial.
template <int N>
struct GaussLegendre {
  std::array<double, N> node{};
  std::array<double, N> weight{};
  GaussLegendre() {
    for (int i = 0; i < N; ++i) {
      double x = std::cos(3.14159265358979323846 * (i + 0.75) / (N + 0.5));
      double derivative = 1.0;
      for (int step = 0; step < 100; ++step) {
        double p0 = 1.0;
        double p1 = x;
        for (int j = 2; j <= N; ++j) {
          const double p2 = ((2.0 * j - 1.0) * x * p1 - (j - 1.0) * p0) / j;
          p0 = p1;
          p1 = p2;
        }
        derivative = N * (x * p1 - p0) / (x * x - 1.0);
        const double dx = p1 / derivative;
        x -= dx;
        if (std::fabs(dx) < 1e-16) break;
      }
      node[i] = x;
      weight[i] = 2.0 / ((1.0 - x * x) * derivative * derivative);
    }
  }
};

// Panel counts of the composite rules, each panel with the 12-point rule;
// the panels over ln s are then halved where needed.
constexpr int kInnerPanels = 32;  // over the normal variable, on [-9, 9]
constexpr int kOuterPanels = 3;  // over ln s, on each side of the steep stretch
constexpr int kSteepPanels = 6;  // over ln s, where the range tail falls

const GaussLegendre<12>& Rule() {
  static const GaussLegendre<12> rule;
  return rule;
}

double LowerNormal(double z) { return 0.5 * std::erfc(-z * kInvSqrt2); }
double UpperNormal(double z) { return 0.5 * std::erfc(z * kInvSqrt2); }

// P(range of k standard normals > w), integrating over the largest of them:
// k times the integral of phi(z) [Phi(z)^(k-1) - (Phi(z) - Phi(z-w))^(k-1)],
// written so that neither a small nor a large range loses its figures. The
// nodes in z are fixed, so everything that does not depend on w is computed
// once per number of means.
class RangeTailByMax {
 public:
  explicit RangeTailByMax(double k) : k_(k) {
    const auto& rule = Rule();
    constexpr double kLow = -9.0;
    constexpr double kHigh = 9.0;
    constexpr double kWidth = (kHigh - kLow) / kInnerPanels;
    for (int panel = 0; panel < kInnerPanels; ++panel) {
      const double centre = kLow + (panel + 0.5) * kWidth;
      for (size_t i = 0; i < rule.node.size(); ++i) {
        Node node;
        node.z = centre + 0.5 * kWidth * rule.node[i];
        node.lower = LowerNormal(node.z);
        node.upper = UpperNormal(node.z);
        node.power = std::exp((k - 1.0) * std::log(node.lower));
        node.weight = k * rule.weight[i] * 0.5 * kWidth *
                      std::exp(-0.5 * node.z * node.z - kLnSqrtTwoPi);
        if (node.power * node.weight > 0.0) nodes_[count_++] = node;
      }
    }
  }

  double operator()(double w) const {
    if (!(w > 0.0)) return 1.0;
    if (std::isinf(w)) return 0.0;
    double total = 0.0;
    for (int i = 0; i < count_; ++i) {
      const Node& node = nodes_[i];
      const double shifted = node.z - w;
      // Phi(z - w) and 1 - Phi(z - w) from one tail area, the small one.
      double below;
      double above;
      if (shifted < 0.0) {
        below = LowerNormal(shifted);
        above = 1.0 - below;
      } else {
        above = UpperNormal(shifted);
        below = 1.0 - above;
      }
      const double ratio = below / node.lower;
      double logShare;
      if (ratio < 0.5) {
        logShare = std::log1p(-ratio);
      } else {
        // D = Phi(z) - Phi(z - w) from whichever tails are small: the upper
        // ones when the pair lies above 0, the lower ones otherwise.
        const double d = node.z - 0.5 * w > 0.0 ? above - node.upper : node.lower - below;
        logShare = d > 0.0 ? std::log(d / node.lower) : -kInf;
      }
      total += node.weight * node.power * -std::expm1((k_ - 1.0) * logShare);
    }
    return total > 1.0 ? 1.0 : total;
  }

 private:
  struct Node {
    double z = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    double power = 0.0;
    double weight = 0.0;
  };
  double k_;
  std::array<Node, kInnerPanels * 12> nodes_{};
  int count_ = 0;
};

// e^u - 1 - u without cancellation for small u.
double ExpM1MinusU(double u) {
  if (std::fabs(u) > 0.5) return std::expm1(u) - u;
  double term = u * u / 2.0;
  double sum = term;
  for (int j = 3; j < 40; ++j) {
    term *= u / j;
    const double next = sum + term;
    if (next == sum) break;
    sum = next;
  }
  return sum;
}

// The t farthest from 0 towards outer (either side) where a (1 + 2t - e^(2t))
// is still above -limit, found by bisection between 0 and outer.
double ChiWindowEdge(double a, double limit, double outer) {
  double inner = 0.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (inner + outer);
    if (mid == inner || mid == outer) break;
    if (-a * ExpM1MinusU(2.0 * mid) > -limit) {
      inner = mid;
    } else {
      outer = mid;
    }
  }
  return outer;
}

// P(Q > q) for k > 2 means: the range tail at q s averaged over the density
// of s = sqrt(chi-square / df), integrated in t = ln s, where that density is
// h(t) = 2 (a e^(2t))^a e^(-a e^(2t)) / Gamma(a) with a = df / 2: unimodal at
// t = 0 with spread 1 / sqrt(2 df) for every df.
double RangeTail(double q, double df, double k) {
  const RangeTailByMax rangeUpper(k);
  if (df > 1e12) return rangeUpper(q);
  const double a = 0.5 * df;
  // ln h(t) = ln 2 + ln a / 2 - ln sqrt(2 pi) - StirlingError(a) + a (1 + 2t - e^(2t)).
  const double logScale =
      std::log(2.0) + 0.5 * std::log(a) - kLnSqrtTwoPi - detail::StirlingError(a);
  constexpr double kCut = 46.0;  // e^-46 of the mode's density is negligible
  const double left = ChiWindowEdge(a, kCut, -(kCut / a + 1.0));
  const double right = ChiWindowEdge(a, kCut, 0.5 * std::log1p(kCut / a) + 1.0);
  // The range tail falls from 1 to 0 over t in [ln(wLow / q), ln(wHigh / q)],
  // steeply when there are many means, so that stretch gets panels of its
  // own. Below wLow the range is less likely than 1e-16 (its density is at
  // most k phi(0)^(k-1) w^(k-2)); above wHigh the tail is below 1e-20.
  const double wLow =
      std::min(1.0, std::pow(1e-16 / k, 1.0 / (k - 1.0)) / 0.3989422804014327);
  const double wHigh = std::sqrt(2.0) * std::sqrt(2.0 * std::log(k * k * 1e20));
  const double steepFrom = std::clamp(std::log(wLow / q), left, right);
  const double steepTo = std::clamp(std::log(wHigh / q), left, right);
  const auto& rule = Rule();
  const auto panel = [&](double from, double to) {
    const double half = 0.5 * (to - from);
    const double centre = from + half;
    double sum = 0.0;
    for (size_t i = 0; i < rule.node.size(); ++i) {
      Platform::YieldNow();
      const double t = centre + half * rule.node[i];
      const double density = std::exp(logScale - a * ExpM1MinusU(2.0 * t));
      if (density == 0.0) continue;
      sum += rule.weight[i] * density * rangeUpper(q * std::exp(t));
    }
    return sum * half;
  };
  // Each panel is halved until the halves agree with the whole; the density
  // has an exponential left tail for few df and a narrow core for many, and
  // the range tail can be steep anywhere in between.
  const auto adaptive = [&](auto& self, double from, double to, double whole, int depth) -> double {
    const double mid = 0.5 * (from + to);
    const double first = panel(from, mid);
    const double second = panel(mid, to);
    const double both = first + second;
    if (depth == 0 || std::fabs(both - whole) <= std::max(1e-16, 1e-12 * std::fabs(both))) return both;
    return self(self, from, mid, first, depth - 1) + self(self, mid, to, second, depth - 1);
  };
  double total = 0.0;
  const auto integrate = [&](double from, double to, int panels) {
    if (!(to > from)) return;
    const double width = (to - from) / panels;
    for (int i = 0; i < panels; ++i) {
      const double start = from + i * width;
      const double end = i + 1 == panels ? to : start + width;
      total += adaptive(adaptive, start, end, panel(start, end), 8);
    }
  };
  integrate(left, steepFrom, kOuterPanels);
  integrate(steepFrom, steepTo, kSteepPanels);
  integrate(steepTo, right, kOuterPanels);
  return total > 1.0 ? 1.0 : total;
}

}  // namespace

double StudentizedRangeCumulative(double q, Integer df, Integer groups) {
  if (std::isnan(q) || df < 1 || groups < 2) return kNaN;
  if (q <= 0.0) return 1.0;
  if (groups == 2) return 2.0 * StudentsCumulative(q * kInvSqrt2, df);
  return RangeTail(q, static_cast<double>(df), static_cast<double>(groups));
}

double QTRNG(double p, Integer df, Integer groups) {
  const double v = static_cast<double>(df);
  const double r = static_cast<double>(groups);
  double t = InverseNormal(0.5 + 0.5 * p);
  if (v < 120.0) t += (t * t * t + t) / v / 4.0;
  double q = 0.8843 - 0.2368 * t;
  if (v < 120.0) q += -1.214 / v + 1.208 * t / v;
  return t * (q * std::log(r - 1.0) + 1.4142);
}

double StudentizedRangeInverse(double p, Integer df, Integer groups) {
  if (std::isnan(p) || df < 1 || groups < 2) return kNaN;
  if (p <= 0.0) return kInf;
  if (p >= 1.0) return 0.0;
  if (groups == 2) return std::sqrt(2.0) * StudentsInverse(0.5 * p, df);

  // Bracket the root from the published starting value, widening by a factor
  // that squares at every step, then close in on ln P(Q > q) = ln p as a
  // function of ln q (nearly straight in the tails) by regula falsi in its
  // Illinois form, with bisection as the safeguard.
  const auto gap = [&](double x) {
    return std::log(StudentizedRangeCumulative(std::exp(x), df, groups)) - std::log(p);
  };
  double start = QTRNG(1.0 - p, df, groups);
  if (!(start > 0.0) || std::isinf(start)) start = 3.0;
  double lo = std::log(start);
  double fLo = gap(lo);
  double hi = lo;
  double fHi = fLo;
  double step = std::log(1.1);
  if (fLo > 0.0) {
    // The start is below the root: move up.
    for (int i = 0; i < 12 && fHi > 0.0; ++i, step *= 2.0) {
      lo = hi;
      fLo = fHi;
      hi = lo + step;
      fHi = gap(hi);
    }
    if (fHi > 0.0) return kInf;
  } else if (fLo < 0.0) {
    for (int i = 0; i < 12 && fLo < 0.0; ++i, step *= 2.0) {
      hi = lo;
      fHi = fLo;
      lo = hi - step;
      fLo = gap(lo);
    }
    if (fLo < 0.0) return 0.0;
  } else {
    return start;
  }
  int side = 0;
  for (int i = 0; i < 100; ++i) {
    if (hi - lo <= 1e-12) break;
    double mid;
    if (std::isfinite(fLo) && std::isfinite(fHi) && fLo != fHi) {
      mid = hi - fHi * (hi - lo) / (fHi - fLo);
      if (!(mid > lo && mid < hi)) mid = 0.5 * (lo + hi);
    } else {
      mid = 0.5 * (lo + hi);
    }
    const double fMid = gap(mid);
    if (fMid == 0.0) return std::exp(mid);
    if (std::fabs(fMid) < 1e-13) return std::exp(mid);
    if (fMid > 0.0) {
      lo = mid;
      fLo = fMid;
      if (side == -1) fHi *= 0.5;
      side = -1;
    } else {
      hi = mid;
      fHi = fMid;
      if (side == 1) fLo *= 0.5;
      side = 1;
    }
  }
  return std::exp(0.5 * (lo + hi));
}

}  // namespace Numerics
