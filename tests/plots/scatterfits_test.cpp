// The fits behind the Bivariate Plots window's curves, against values
// computed in R (loess, nls, lm, qf) and against exact laws.
#include "plots/scatterfits.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "data/workers.h"
#include "numerics/linefit.h"
#include "platform/checked.h"
#include "platform/random.h"

namespace scatterfits_test {

std::vector<double> OneBased(std::initializer_list<double> v) {
  std::vector<double> out(1, 0.0);
  out.insert(out.end(), v);
  return out;
}

const std::vector<double> kX = OneBased({1.2, 2.5, 3.1, 4.7, 5.0, 6.3, 7.7, 8.1, 9.4, 10.6, 11.2, 12.9});
const std::vector<double> kY = OneBased({2.9, 4.1, 5.6, 6.0, 8.3, 8.1, 9.9, 11.6, 11.2, 13.8, 13.1, 15.9});

// loess(y ~ x, span = , degree = 1, family = "gaussian", surface = "direct")
TEST(LoessFit, MatchesLocalLinearFitOfR) {
  struct Case {
    double span;
    double at[5];
    double expected[5];
  };
  const Case cases[] = {
      {0.55, {0.5, 3.1, 6.0, 12.9, 14}, {2.04820946513612, 5.11347619577767, 8.26580063114103, 15.7974619010463, 17.1368114849292}},
      {0.82, {0.5, 3.1, 6.0, 12.9, 14}, {2.16606496910946, 5.08587304838656, 8.3365005265769, 15.6243615628506, 16.810348314775}},
      {1.0, {0.5, 3.1, 6.0, 12.9, 14}, {2.21827965475889, 5.09538857864838, 8.28701690020361, 15.6330676504937, 16.8028675021449}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(ScatterFits::LoessFit(kX, kY, c.at[i], c.span), c.expected[i], 1e-9)
          << "span " << c.span << " at " << c.at[i];
    }
  }
}

TEST(LoessFit, TwoPairNeighbourhoodHasNoLine) {
  auto x = OneBased({1, 2, 3, 4});
  auto y = OneBased({1, 3, 2, 5});
  // 4 · 0.55 = 2.2: two pairs, the farther of weight 0.
  EXPECT_TRUE(std::isnan(ScatterFits::LoessFit(x, y, 2.2, 0.55)));
  EXPECT_DOUBLE_EQ(ScatterFits::LoessSpan(0.5), 0.55);
}

// The neighbourhood of x0 is the q nearest pairs, grown from the nearest
// one pair at a time, the nearer side first and the right on a tie: the
// local line over them, weighted by the tricube of the distance over the
// largest, is the fit. Checked on sorted x full of ties, at points on, between
// and beyond the pairs.
TEST(LoessFit, NeighbourhoodIsTheNearestPairsGrownOneAtATime) {
  auto reference = [](const std::vector<double>& x, const std::vector<double>& y, double x0, double span) {
    const Integer n = static_cast<Integer>(x.size()) - 1;
    Integer j = 1;
    for (Integer i = 1; i <= n; ++i)
      if (std::fabs(x[static_cast<std::size_t>(i)] - x0) <= std::fabs(x[static_cast<std::size_t>(j)] - x0)) j = i;
    // On equal distance the nearest is the larger x (the last of equal x).
    Integer q = std::clamp<Integer>(static_cast<Integer>(static_cast<double>(n) * span), 1, n);
    Integer lo = j - 1, hi = j + 1;
    for (Integer k = 2; k <= q; ++k) {
      if (lo < 1) ++hi;
      else if (hi > n) --lo;
      else if (x[static_cast<std::size_t>(hi)] - x0 > x0 - x[static_cast<std::size_t>(lo)]) --lo;
      else ++hi;
    }
    const double d = std::max(x[static_cast<std::size_t>(hi - 1)] - x0, x0 - x[static_cast<std::size_t>(lo + 1)]);
    double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (Integer i = lo + 1; i <= hi - 1; ++i) {
      const double xi = x[static_cast<std::size_t>(i)], yi = y[static_cast<std::size_t>(i)];
      const double u = std::fabs(x0 - xi) / d, t = 1 - u * u * u, w = t * t * t;
      sw += w;
      sx += w * xi;
      sy += w * yi;
    }
    const double mx = sx / sw, my = sy / sw;
    for (Integer i = lo + 1; i <= hi - 1; ++i) {
      const double xi = x[static_cast<std::size_t>(i)], yi = y[static_cast<std::size_t>(i)];
      const double u = std::fabs(x0 - xi) / d, t = 1 - u * u * u, w = t * t * t;
      sxx += w * (xi - mx) * (xi - mx);
      sxy += w * (xi - mx) * (yi - my);
    }
    return my + sxy / sxx * (x0 - mx);
  };
  Platform::SeedUniformDraw(5);
  for (Integer n : {Integer{3}, Integer{8}, Integer{41}, Integer{300}}) {
    std::vector<double> x(1, 0.0), y(1, 0.0);
    for (Integer i = 1; i <= n; ++i) x.push_back(std::round(20 * Platform::UniformDraw()) / 2);  // many ties
    std::sort(x.begin() + 1, x.end());
    for (Integer i = 1; i <= n; ++i) y.push_back(x[static_cast<std::size_t>(i)] + 3 * Platform::UniformDraw());
    for (double span : {0.3, 0.55, 0.9, 1.0}) {
      for (double x0 = -1.25; x0 <= 11.5; x0 += 0.25) {
        const double want = reference(x, y, x0, span);
        const double got = ScatterFits::LoessFit(x, y, x0, span);
        if (std::isnan(want)) {
          EXPECT_TRUE(std::isnan(got)) << n << " " << span << " " << x0;
        } else {
          EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << n << " " << span << " " << x0;
        }
      }
    }
  }
}

struct PowerCase {
  const char* name;
  std::vector<double> x, y;
  double a, b;
};

TEST(DirectVariation, RecoversExactPowerLaws) {
  std::vector<PowerCase> cases;
  PowerCase p{"2 x^1.5", {0}, {0}, 2, 1.5}, r{"3 / x", {0}, {0}, 3, -1}, c{"constant", {0}, {0}, 4.5, 0},
      small{"3 x^2 on 0.1..1", {0}, {0}, 3, 2}, large{"2 x^1.5 on 10^4..10^5", {0}, {0}, 2, 1.5},
      mixed{"x <= 0 ignored", {0, -2, 0}, {0, 7, 9}, 2, 1.5};
  for (int k = 1; k <= 10; ++k) {
    p.x.push_back(k), p.y.push_back(2 * std::pow(k, 1.5));
    r.x.push_back(k), r.y.push_back(3.0 / k);
    c.x.push_back(k), c.y.push_back(4.5);
    small.x.push_back(0.1 * k), small.y.push_back(3 * 0.01 * k * k);
    large.x.push_back(1e4 * k), large.y.push_back(2 * std::pow(1e4 * k, 1.5));
    mixed.x.push_back(k), mixed.y.push_back(2 * std::pow(k, 1.5));
  }
  for (const PowerCase& pc : {p, r, c, small, large, mixed}) {
    std::vector<double> est(1, 0.0);
    ScatterFits::DirectVariation(pc.x, pc.y, est);
    ASSERT_EQ(est.size(), 2u) << pc.name;
    EXPECT_NEAR(est[0] / pc.a, 1, 1e-6) << pc.name;
    EXPECT_NEAR(est[1], pc.b, 1e-5) << pc.name;
  }
}

TEST(DirectVariation, DegenerateDataFail) {
  const std::vector<std::vector<double>> xs = {OneBased({3, 3, 3, 3}), OneBased({1, 2, 3, 4}),
                                               OneBased({-1, -2, 0}), {}};
  const std::vector<std::vector<double>> ys = {OneBased({1, 2, 3, 4}), OneBased({0, 0, 0, 0}),
                                               OneBased({1, 2, 3}), {}};
  for (std::size_t i = 0; i < xs.size(); ++i) {
    std::vector<double> est(1, 0.0);
    ScatterFits::DirectVariation(xs[i], ys[i], est);
    EXPECT_EQ(est[0], 0) << "case " << i;
  }
}

TEST(FitExponential, MatchesNonlinearLeastSquares) {
  std::vector<double> est(1, 0.0);
  // nls(y ~ a * exp(b * x)) started from the log-line fit.
  ScatterFits::FitExponential(kX, kY, est);
  EXPECT_NEAR(est[0], 3.98293125327706, 1e-5);
  EXPECT_NEAR(est[1], 0.111171760467984, 1e-6);

  auto ex = OneBased({0, 1, 2, 3, 4});
  std::vector<double> ey(1, 0.0);
  for (int k = 0; k <= 4; ++k) ey.push_back(2 * std::exp(0.5 * k));
  ScatterFits::FitExponential(ex, ey, est);
  EXPECT_NEAR(est[0], 2, 1e-9);
  EXPECT_NEAR(est[1], 0.5, 1e-9);
}

TEST(FitExponential, CalendarYearsDoNotOverflow) {
  std::vector<double> x(1, 0.0);
  for (int year = 2000; year <= 2010; ++year) x.push_back(year);
  auto y = OneBased({5.1, 5.6, 6.0, 6.8, 7.1, 7.9, 8.4, 9.5, 10.0, 11.2, 12.1});
  std::vector<double> est(1, 0.0);
  ScatterFits::FitExponential(x, y, est);
  // R: nls on x − 2005, a taken back to x.
  EXPECT_NEAR(est[1], 0.0862371443173156, 1e-7);
  EXPECT_NEAR(est[0] / 6.35996746464952e-75, 1, 1e-4);
}

TEST(FitExponential, NoPositiveYFails) {
  std::vector<double> est(1, 0.0);
  ScatterFits::FitExponential(OneBased({1, 2, 3}), OneBased({-1, 0, -2}), est);
  EXPECT_EQ(est[0], 0);
  ScatterFits::FitExponential({}, {}, est);
  EXPECT_EQ(est[0], 0);
}

TEST(BinSummary, MeansAndMediansOfSixBins) {
  // The bins of the plot's range 1.2 .. 12.9 at the opening drag setting;
  // R: tapply(y, bin, mean) and tapply(y, bin, median).
  const double means[] = {4.2, 7.15, 8.1, 10.75, 12.5, 14.5};
  const double medians[] = {4.1, 7.15, 8.1, 10.75, 12.5, 14.5};
  Integer k = ScatterFits::BinCount(0.5);
  ASSERT_EQ(k, 6);
  for (Integer i = 1; i <= k; ++i) {
    const double range = 12.9 - 1.2;
    double lo = 1.2 + range * static_cast<double>(i - 1) / 6;
    double hi = i == k ? 12.9 : 1.2 + range * static_cast<double>(i) / 6;
    double m = -1, md = -1;
    ASSERT_TRUE(ScatterFits::BinSummary(kX, kY, lo, hi, i == k, true, m));
    ASSERT_TRUE(ScatterFits::BinSummary(kX, kY, lo, hi, i == k, false, md));
    EXPECT_NEAR(m, means[i - 1], 1e-12) << i;
    EXPECT_NEAR(md, medians[i - 1], 1e-12) << i;
  }
}

TEST(BinSummary, EdgesEmptyBinsAndMissingValues) {
  auto x = OneBased({1, 2, 2, 3, std::nan("")});
  auto y = OneBased({6, 1, 2, 4, 100});
  double v = -7;
  EXPECT_FALSE(ScatterFits::BinSummary(x, y, 1.2, 1.9, false, true, v));
  EXPECT_EQ(v, -7);
  // x = 2 is the upper edge of [1, 2): it belongs to the next bin.
  ASSERT_TRUE(ScatterFits::BinSummary(x, y, 1, 2, false, true, v));
  EXPECT_EQ(v, 6);
  ASSERT_TRUE(ScatterFits::BinSummary(x, y, 2, 3, true, false, v));
  EXPECT_EQ(v, 2);  // 1, 2, 4: the NaN x is in no bin
  EXPECT_EQ(ScatterFits::BinCount(0), 1);
  EXPECT_EQ(ScatterFits::BinCount(1), 10);
}

TEST(Bootstrap, DegenerateResamplesAreDropped) {
  Platform::SeedUniformDraw(7);
  ScatterFits fits;
  // Two pairs: about half of all resamples repeat one pair and have no line.
  fits.BootstrapEstimates(OneBased({1, 2}), OneBased({1, 3}));
  Integer kept = static_cast<Integer>(fits.BootstrapCurves.size()) - 1;
  EXPECT_GT(kept, 50);
  EXPECT_LT(kept, 150);
  for (std::size_t i = 1; i < fits.BootstrapCurves.size(); ++i) {
    EXPECT_DOUBLE_EQ(fits.BootstrapCurves[i].Element[0], -1);
    EXPECT_DOUBLE_EQ(fits.BootstrapCurves[i].Element[1], 2);
  }
  double lo = 0, hi = 0;
  fits.BootstrapLimits(1.5, false, 0.05, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 2);
  EXPECT_DOUBLE_EQ(hi, 2);

  // All x equal: no line at all, so no band point.
  fits.BootstrapEstimates(OneBased({4, 4, 4}), OneBased({1, 2, 3}));
  EXPECT_EQ(fits.BootstrapCurves.size(), 1u);
  fits.BootstrapLimits(4, false, 0.05, lo, hi);
  EXPECT_TRUE(std::isnan(lo));
  EXPECT_TRUE(std::isnan(hi));
}

TEST(Bootstrap, LimitsBracketTheFittedLine) {
  Platform::SeedUniformDraw(11);
  ScatterFits fits;
  fits.BootstrapEstimates(kX, kY);
  ASSERT_EQ(fits.BootstrapCurves.size(), 201u);
  // lm: 1.75929061017639 + 1.08087681593571 x.
  for (double x : {1.2, 6.0, 12.9}) {
    double lo = 0, hi = 0, fit = 1.75929061017639 + 1.08087681593571 * x;
    fits.BootstrapLimits(x, false, 0.05, lo, hi);
    EXPECT_LT(lo, fit);
    EXPECT_GT(hi, fit);
    EXPECT_LT(hi - lo, 3);
  }
  // Positions 5.025 and 195.975 of the 200 sorted predictions.
  std::vector<double> v;
  fits.BootstrapPredict(6.0, false, v);
  ASSERT_EQ(v.size(), 201u);
  double lo = 0, hi = 0;
  fits.BootstrapLimits(6.0, false, 0.05, lo, hi);
  EXPECT_NEAR(lo, v[5] + 0.025 * (v[6] - v[5]), 1e-12);
  EXPECT_NEAR(hi, v[195] + 0.975 * (v[196] - v[195]), 1e-12);
}

// Resampling from a copy of the stream leaves the shared stream where it
// was; a resampling stopped before its first resample fits no line.
TEST(Bootstrap, ACopyOfTheStreamLeavesTheSharedOneAndAStoppedResamplingFitsNothing) {
  Platform::SeedUniformDraw(11);
  const double first = Platform::UniformDraw();
  Platform::SeedUniformDraw(11);
  Platform::UniformStream draws = Platform::CopyOfUniformDraws();
  ScatterFits fits;
  std::atomic<bool> stopped{true};
  fits.BootstrapEstimates(kX, kY, draws, &stopped);
  EXPECT_EQ(fits.BootstrapCurves.size(), 1u);
  stopped = false;
  fits.BootstrapEstimates(kX, kY, draws, &stopped);
  EXPECT_EQ(fits.BootstrapCurves.size(), 201u);
  EXPECT_EQ(Platform::UniformDraw(), first);
}

// The lines the resamples give when each is drawn and fitted in turn: draw
// after draw from the stream, a resample without two distinct x left out.
std::vector<std::pair<double, double>> LinesInTurn(const std::vector<double>& x, const std::vector<double>& y,
                                                   Platform::UniformStream& draws) {
  const Integer n = static_cast<Integer>(x.size()) - 1;
  std::vector<std::pair<double, double>> lines;
  std::vector<double> xs(x.size()), ys(y.size()), line;
  for (Integer i = 1; i <= ScatterFits::kResamples; ++i) {
    bool spread = false;
    for (Integer j = 1; j <= n; ++j) {
      const Integer k =
          std::clamp<Integer>(1 + Platform::TruncToInteger(draws.Draw() * static_cast<double>(n)), 1, n);
      xs[j] = x[k];
      ys[j] = y[k];
      spread = spread || xs[j] != xs[1];
    }
    if (!spread) continue;
    Numerics::LeastSquaresLine(xs, ys, line);
    if (std::isfinite(line[0]) && std::isfinite(line[1])) lines.emplace_back(line[0], line[1]);
  }
  return lines;
}

std::vector<std::pair<double, double>> Kept(const ScatterFits& fits) {
  std::vector<std::pair<double, double>> lines;
  for (std::size_t i = 1; i < fits.BootstrapCurves.size(); ++i)
    lines.emplace_back(fits.BootstrapCurves[i].Element[0], fits.BootstrapCurves[i].Element[1]);
  return lines;
}

// n pairs on a noisy line whose x take `distinct` values only, so that a
// small resample may hold one x alone.
void Pairs(Integer n, Integer distinct, std::vector<double>& x, std::vector<double>& y) {
  x.assign(1, 0.0);
  y.assign(1, 0.0);
  for (Integer i = 1; i <= n; ++i) {
    x.push_back(static_cast<double>(i % distinct) * 0.7 + 1e3);
    y.push_back(3 - 0.25 * x.back() + std::sin(static_cast<double>(i)));
  }
}

// However many threads share the resamples out, every line is the one the
// resample drawn in turn gives, to the last bit, in the same order, and the
// stream goes on after the last draw of the last resample.
TEST(Bootstrap, ResamplesMadeOnThreadsAreTheResamplesMadeInTurn) {
  const struct {
    Integer n, distinct;
  } cases[] = {{1, 1}, {2, 2}, {3, 1}, {5, 2}, {31, 31}, {33, 4}, {1000, 1000}};
  for (const auto& c : cases) {
    std::vector<double> x, y;
    Pairs(c.n, c.distinct, x, y);
    Platform::SeedUniformDraw(29);
    Platform::UniformStream inTurn = Platform::CopyOfUniformDraws();
    const auto expected = LinesInTurn(x, y, inTurn);
    const double after = inTurn.Draw();
    if (c.n == 5) {
      ASSERT_GT(expected.size(), 0u);
      ASSERT_LT(expected.size(), 200u);  // some resamples have one x alone
    }
    for (int threads : {0, 1, 2, 3, 7}) {
      SCOPED_TRACE(testing::Message() << "n " << c.n << ", threads " << threads);
      Workers::SetThreadCount(threads);
      Platform::UniformStream draws = Platform::CopyOfUniformDraws();
      ScatterFits fits;
      fits.BootstrapEstimates(x, y, draws);
      Workers::SetThreadCount(0);
      const auto lines = Kept(fits);
      ASSERT_EQ(lines.size(), expected.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].first, expected[i].first) << "line " << i;
        EXPECT_EQ(lines[i].second, expected[i].second) << "line " << i;
      }
      EXPECT_EQ(draws.Draw(), after);
    }
  }
}

// A work stopped while some resamples are made and others not yet keeps no
// line at all, whether one part makes the resamples or several.
TEST(Bootstrap, AResamplingStoppedHalfWayKeepsNoLine) {
  std::vector<double> x, y;
  Pairs(500, 500, x, y);
  for (int threads : {0, 3}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> stopped{false};
    std::atomic<Integer> taken{0};
    ScatterFits::AtResampleTaken = [&](Integer i, const std::atomic<bool>*) {
      taken = std::max<Integer>(taken, i);
      if (i == 100) stopped = true;
    };
    Workers::SetThreadCount(threads);
    Platform::UniformStream draws = Platform::CopyOfUniformDraws();
    ScatterFits fits;
    fits.BootstrapEstimates(x, y, draws, &stopped);
    Workers::SetThreadCount(0);
    ScatterFits::AtResampleTaken = nullptr;
    EXPECT_EQ(fits.BootstrapCurves.size(), 1u);
    // One part begins no resample after the stop.
    if (threads == 0) {
      EXPECT_EQ(taken.load(), 100);
    }
  }
}

TEST(Counting, LargestShareOfOneCode) {
  EXPECT_EQ(ScatterFits::MaximumInteger({0, 3, 9, 2}), 9);
  EXPECT_EQ(ScatterFits::MaximumInteger({99}), 0);  // element 0 is no value
  EXPECT_EQ(ScatterFits::MaxCategories({0, 2, 1, 2, 0, 2, 1}), 3);
  EXPECT_EQ(ScatterFits::MaxCategories({0, 0, 0}), 0);
  EXPECT_EQ(ScatterFits::MaxCategories({}), 0);
}

TEST(JointRegion, ExtremesMatchTheExactLimits) {
  // R: coef(m) ± sqrt(2 qf(.95, 2, n − 2)) SE.
  auto r = ScatterFits::JointConfidenceRegion(kX, kY);
  ASSERT_EQ(r.Shape, ScatterFits::JointRegion::Kind::Ellipse);
  ASSERT_EQ(r.Outline.size(), 259u);
  double tol = 0.001 * r.InterceptError;
  EXPECT_NEAR(r.UMin, 0.445342824145756, tol);
  EXPECT_NEAR(r.UMax, 3.07323839620702, tol);
  EXPECT_LE(r.UMin, r.UMax);
  EXPECT_GE(r.UMin, 0.445342824145756);
  EXPECT_LE(r.UMax, 3.07323839620702);
  // First and 65th points are the left and right ends; the 129th is back at
  // the left end on the lower arc.
  EXPECT_EQ(r.Outline[1], r.UMin);
  EXPECT_EQ(r.Outline[129], r.UMax);
  EXPECT_EQ(r.Outline[257], r.UMin);
  double vmin = 1e300, vmax = -1e300;
  for (std::size_t i = 2; i < r.Outline.size(); i += 2) {
    vmin = std::min(vmin, r.Outline[i]);
    vmax = std::max(vmax, r.Outline[i]);
  }
  // The slope extremes lie within the 64-step grid of the exact ones.
  EXPECT_NEAR(vmin, 0.911429179662618, 0.01);
  EXPECT_NEAR(vmax, 1.25032445220881, 0.01);
  EXPECT_GE(vmin, 0.911429179662618 - 1e-9);
  EXPECT_LE(vmax, 1.25032445220881 + 1e-9);
}

TEST(JointRegion, ScaleOfTheDataDoesNotMatter) {
  // The same data in a unit 10^6 times smaller: the bisection stops
  // relative to the standard error, so the ends keep their precision.
  std::vector<double> x(1, 0.0), y(1, 0.0);
  for (std::size_t i = 1; i < kX.size(); ++i) {
    x.push_back(kX[i]);
    y.push_back(kY[i] * 1e-6);
  }
  auto r = ScatterFits::JointConfidenceRegion(x, y);
  ASSERT_EQ(r.Shape, ScatterFits::JointRegion::Kind::Ellipse);
  EXPECT_NEAR(r.UMin / 0.445342824145756e-6, 1, 0.002);
  EXPECT_NEAR(r.UMax / 3.07323839620702e-6, 1, 0.002);
}

TEST(JointRegion, DegenerateData) {
  auto line = ScatterFits::JointConfidenceRegion(OneBased({1, 2, 3, 4}), OneBased({3, 5, 7, 9}));
  EXPECT_EQ(line.Shape, ScatterFits::JointRegion::Kind::Point);
  EXPECT_NEAR(line.Intercept, 1, 1e-12);
  EXPECT_NEAR(line.Slope, 2, 1e-12);
  // One distinct x: unbounded in the intercept; two pairs: no residual df.
  EXPECT_EQ(ScatterFits::JointConfidenceRegion(OneBased({2, 2, 2, 2}), OneBased({1, 5, 2, 7})).Shape,
            ScatterFits::JointRegion::Kind::NoRegion);
  EXPECT_EQ(ScatterFits::JointConfidenceRegion(OneBased({1, 2}), OneBased({1, 5})).Shape,
            ScatterFits::JointRegion::Kind::NoRegion);
  EXPECT_EQ(ScatterFits::JointConfidenceRegion({}, {}).Shape, ScatterFits::JointRegion::Kind::NoRegion);
}

}  // namespace
