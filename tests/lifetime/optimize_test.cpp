// The minimiser: its set-up, the Nelder-Mead simplex search and the genetic
// algorithm. The optima of the lifetime fits are those of a Nelder-Mead
// search run to a relative 1e-15 from the same start (R's optim with
// control = list(reltol = 1e-15)), which agree to every digit quoted.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "lifetime/optimize.h"
#include "lifetime/reliability.h"
#include "lifetime_support.h"
#include "numerics/linefit.h"
#include "platform/random.h"

namespace optimize_test {

using lifetime_test::D16PlotData;
using lifetime_test::kD16Censored;
using lifetime_test::kD16Times;
using lifetime_test::PlotData;

const double kInf = std::numeric_limits<double>::infinity();

// An optimiser that scores its vectors with any function of them.
class FunctionOptimize : public Optimize {
 public:
  // The model name still matters, because SetMethod takes the number of parameters D from it; f
  // replaces only the score.
  FunctionOptimize(const String& model, std::function<double(const std::vector<double>&)> f)
      : Optimize(model), f_(std::move(f)) {}
  // f receives the whole 1-based vector, so p[1] is the first parameter and p[0] is a filler.
  Double EvaluateFitness(Integer i) override { return f_(Solution[static_cast<std::size_t>(i)].Element); }

 private:
  std::function<double(const std::vector<double>&)> f_;
};

// The least-squares line of the probability plot: intercept a, slope b.
std::vector<double> PlotLine(const Matrix& data) {
  // Element 0 is a filler in both vectors, so row i of the data lands at index i.
  std::vector<double> x(1, 0.0), y(1, 0.0), line;
  for (Integer i = 1; i <= data.Rows; ++i) {
    x.push_back(std::log(data.Cell(i, 1)));
    y.push_back(data.Cell(i, 2));
  }
  Numerics::LeastSquaresLine(x, y, line);
  return line;
}

// Writes the start into vertex D + 1, from which InitialNelderMead builds the others. SetMethod
// must have run before, since it sets D and sizes Solution.
void Start(Optimize& o, const std::vector<double>& start) {
  for (std::size_t j = 0; j < start.size(); ++j) o.Solution[static_cast<std::size_t>(o.D + 1)].Element[j + 1] = start[j];
}

// Copies parameters 1 to D of the lowest vertex and drops the filler at index 0, so that the
// result lines up with a plain 0-based list.
std::vector<double> Result(const Optimize& o) {
  const auto& best = o.Solution[static_cast<std::size_t>(o.Lowest)].Element;
  return std::vector<double>(best.begin() + 1, best.begin() + 1 + o.D);
}

// The tolerance scales with the wanted figure, so a wanted 0 would demand an exact match.
void ExpectFigures(const std::vector<double>& got, const std::vector<double>& want, double relative) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t j = 0; j < want.size(); ++j)
    EXPECT_NEAR(got[j], want[j], relative * std::fabs(want[j])) << "parameter " << j + 1;
}

// ---- Set-up ---------------------------------------------------------------

TEST(Optimize, SetMethodSizesEachMethod) {
  Optimize o("Weibull");
  EXPECT_EQ(o.FunctionName, "Weibull");
  o.SetMethod("NelderMead");
  EXPECT_EQ(o.D, 2);
  // Two parameters need D + 1 = 3 vertices, and the unused index 0 makes 4.
  ASSERT_EQ(o.Solution.size(), 4u);
  for (const DoubleVector& v : o.Solution) EXPECT_EQ(v.Element, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(o.Value.size(), 4u);
  EXPECT_EQ(o.Sum.size(), 3u);

  Optimize m("Weibull Mixture");
  m.SetMethod("");
  // The value 10 * i + j records where it was stored, so 32 can only be parameter 2 of vertex 3.
  for (std::size_t i = 0; i < m.Solution.size(); ++i)
    for (std::size_t j = 1; j <= 5; ++j) m.Solution[i].Element[j] = static_cast<double>(10 * i + j);
  // Going from five parameters to four cuts the vertices to 4 + 2 = 6 and drops the fifth element
  // of each, while the values that still fit survive the second SetMethod.
  m.FunctionName = "Weibull Mixture Common";
  m.SetMethod("NelderMead");
  ASSERT_EQ(m.Solution.size(), 6u);
  EXPECT_EQ(m.Solution[3].Element, (std::vector<double>{0, 31, 32, 33, 34}));

  Optimize g("Weibull Mixture GA");
  // The lower-case spelling selects the same method as the "GeneticAlgorithm" used by Population.
  g.SetMethod("geneticalgorithm");
  EXPECT_EQ(g.Genes, 5);
  EXPECT_EQ(g.Size, 10);
  EXPECT_EQ(g.Generations, 100);
  EXPECT_EQ(g.Generation, 0);
  ASSERT_EQ(g.Solution.size(), 11u);
  EXPECT_EQ(g.Children[10].Element.size(), 6u);
  EXPECT_EQ(g.Upper.size(), 6u);
  EXPECT_EQ(g.Parents.size(), 11u);
}

TEST(Optimize, EvaluateFitnessPicksTheObjective) {
  Optimize o("Weibull");
  o.SetMethod("NelderMead");
  o.Solution[1].Element = {0, 1.7704, 59.092};
  o.EX = kD16Times;
  o.Censored = kD16Censored;
  o.MaximumLikelihood = true;  // Data is never read
  // These rounded parameters score about 4e-9 above the optimum 39.08652779106111 that the
  // likelihood search below must reach.
  EXPECT_NEAR(o.EvaluateFitness(1), 39.086527794925529, 1e-12);
  o.MaximumLikelihood = false;
  o.Data = D16PlotData();
  // With the times gone, a least-squares score that still read EX would show up here.
  o.EX.clear();
  EXPECT_NEAR(o.EvaluateFitness(1),
              Reliability::EvaluateSquaredError("Weibull", o.Solution[1], o.Data, true), 0);
  // Solution ends at index 3, so an index beyond it must score as infinitely bad instead of being
  // read.
  EXPECT_EQ(o.EvaluateFitness(17), kInf);
}

// ---- Nelder-Mead ----------------------------------------------------------

TEST(NelderMead, AZeroCoordinateMovesToo) {
  // The minimum is 0.5 at (1, 2). Its height above 0 keeps the absolute floor from ending the
  // search early.
  FunctionOptimize o("Weibull", [](const std::vector<double>& p) {
    return (p[1] - 1) * (p[1] - 1) + (p[2] - 2) * (p[2] - 2) + 0.5;
  });
  o.SetMethod("NelderMead");
  // The second coordinate starts at 0, where a purely relative step, such as the one from 2 to
  // 2.2, would leave the simplex flat in that direction.
  Start(o, {3, 0});
  o.NelderMead(1, 500);
  EXPECT_TRUE(o.Converged);
  ExpectFigures(Result(o), {1, 2}, 1e-4);
  EXPECT_NEAR(o.Value[static_cast<std::size_t>(o.Lowest)], 0.5, 1e-9);
}

TEST(NelderMead, ConstantAndPerfectObjectivesStop) {
  FunctionOptimize flat("Weibull Mixture", [](const std::vector<double>&) { return 3.0; });
  flat.SetMethod("NelderMead");
  Start(flat, {1, 2, 3, 4, 5});
  flat.NelderMead(1, 100);
  EXPECT_TRUE(flat.Converged);
  // With all values tied, no later vertex displaces the first picks, which leaves vertex 1 as
  // lowest and next highest and vertex 2 as highest.
  EXPECT_EQ(flat.Lowest, 1);
  EXPECT_EQ(flat.Highest, 2);
  EXPECT_EQ(flat.NextHighest, 1);
  // Five parameters give six vertices, so the search stopped after scoring the starting simplex,
  // before any move.
  EXPECT_EQ(flat.Evaluations, 6);
  // Values of 0 at every vertex (an exact fit): the absolute floor stops it.
  FunctionOptimize zero("Weibull", [](const std::vector<double>&) { return 0.0; });
  zero.SetMethod("NelderMead");
  Start(zero, {1, 2});
  zero.NelderMead(1, 100);
  EXPECT_TRUE(zero.Converged);
  EXPECT_EQ(zero.Evaluations, 3);
}

TEST(NelderMead, OneParameterReflectsThroughTheOtherVertex) {
  std::vector<double> seen;
  // Records the order of the evaluations: the first two entries are the starting vertices and
  // seen[2] is the first trial point.
  FunctionOptimize o("Exponential", [&](const std::vector<double>& p) {
    seen.push_back(p[1]);
    return (p[1] - 4) * (p[1] - 4);
  });
  o.SetMethod("NelderMead");
  Start(o, {2});
  o.InitialNelderMead();  // vertices 2.2 and 2
  // Vertex 2 scores 4 and 2.2 scores 3.24, so 2 is reflected through 2.2 to 2.4. That scores 2.56,
  // better than both, so the move is stretched to 2.6, which scores 1.96 and is kept.
  o.Amoeba(1);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NEAR(seen[2], 2 * 2.2 - 2, 1e-15);
  // The move is ranked again: the best vertex is the new one.
  EXPECT_NEAR(o.Solution[static_cast<std::size_t>(o.Lowest)].Element[1], 2.6, 1e-15);
  const std::vector<double> before = o.Value;
  // A budget of no moves must leave the scores as they are.
  o.Amoeba(0);
  EXPECT_EQ(o.Value, before);
}

TEST(NelderMead, AnUnscorableStartEndsWhereItStarted) {
  FunctionOptimize o("Weibull", [](const std::vector<double>&) { return kInf; });
  o.SetMethod("NelderMead");
  Start(o, {1, 2});
  o.NelderMead(3, 50);
  // The spread of infinite values is inf - inf, which is NaN, and must not pass for convergence.
  EXPECT_FALSE(o.Converged);
  EXPECT_EQ(o.Value[static_cast<std::size_t>(o.Lowest)], kInf);
  // A name without parameters: the empty vector is evaluated and kept.
  Optimize none("Delayed Weibull GA");
  none.SetMethod("NelderMead");
  // With D of 0 the simplex is the single vertex at index D + 1 = 1, which is why Lowest is 1
  // below.
  EXPECT_EQ(none.D, 0);
  none.NelderMead(2, 10);
  EXPECT_EQ(none.Lowest, 1);
  EXPECT_EQ(none.Value[1], 0);
}

TEST(NelderMead, WeibullLeastSquaresIsThePlotLine) {
  Optimize o("Weibull");
  o.SetMethod("NelderMead");
  o.Data = D16PlotData();
  const std::vector<double> line = PlotLine(o.Data);
  Start(o, {1, 50});
  o.NelderMead(3, 200);
  EXPECT_TRUE(o.Converged);
  // A Weibull distribution plots as y = b ln(t) - b ln(scale), so the shape is the slope b and the
  // scale is exp(-a / b). The search must find the same pair that the closed form gives.
  ExpectFigures(Result(o), {line[1], std::exp(-line[0] / line[1])}, 2e-5);
  // Pins the reference line itself, as the check above would also hold for a search and a line
  // fitted to the same wrong points.
  EXPECT_NEAR(line[1], 1.5661213355509063, 1e-13);
}

TEST(NelderMead, DelayedWeibullOnD16) {
  Optimize o("Delayed Weibull");
  o.SetMethod("NelderMead");
  o.Data = D16PlotData();
  const std::vector<double> line = PlotLine(o.Data);
  Start(o, {line[1], std::exp(-line[0] / line[1]), 12.0 / 2});  // the fitting's start
  o.NelderMead(3, 200);
  ExpectFigures(Result(o), {1.262428229805077, 54.59590477931035, 5.341654839325098}, 5e-5);
  // Near a minimum the score changes with the square of the parameter error, so it can be held far
  // more tightly than the parameters.
  EXPECT_NEAR(o.Value[static_cast<std::size_t>(o.Lowest)], 0.024863002414830887, 1e-9);
}

TEST(NelderMead, WeibullMaximumLikelihoodOnD16) {
  Optimize o("Weibull");
  o.SetMethod("NelderMead");
  o.MaximumLikelihood = true;
  o.EX = kD16Times;
  o.Censored = kD16Censored;
  // The start is the least-squares fit; its shape is the slope pinned in
  // WeibullLeastSquaresIsThePlotLine.
  Start(o, {1.5661213355509063, 59.8123282518761});
  o.NelderMead(3, 200);
  EXPECT_TRUE(o.Converged);
  ExpectFigures(Result(o), {1.7703615338245084, 59.09243467597584}, 2e-5);
  EXPECT_NEAR(o.Value[static_cast<std::size_t>(o.Lowest)], 39.08652779106111, 1e-8);
}

TEST(NelderMead, ADelayNeverPassesTheSmallestTime) {
  // 3,000 failures, qweibull(ppoints(1500), 4, s) for s = 1 and s = 50.
  std::vector<double> times(1, 0.0);
  // Each time is the Weibull quantile s * (-ln(1 - p))^(1/4) at p = (i - 0.5) / 1500. For s = 1
  // the smallest has p = 1/3000 and is about 0.135.
  for (const double s : {1.0, 50.0})
    for (int i = 1; i <= 1500; ++i) times.push_back(s * std::pow(-std::log1p(-(i - 0.5) / 1500), 0.25));
  // times[1] must be the smallest time, as the start and the bound on the delay rely on it. The
  // filler at index 0 stays out of the sort.
  std::sort(times.begin() + 1, times.end());
  const std::vector<bool> censored(times.size(), false);
  Optimize o("Delayed Weibull");
  o.SetMethod("NelderMead");
  o.Data = PlotData(times, censored);
  const std::vector<double> line = PlotLine(o.Data);
  Start(o, {line[1], std::exp(-line[0] / line[1]), times[1] / 2});
  o.NelderMead(3, 200);
  const std::vector<double> fit = Result(o);
  EXPECT_LT(std::fabs(fit[2]), times[1]);
  // The optimum is 1307.650, at a delay just below the smallest time.
  const double value = o.Value[static_cast<std::size_t>(o.Lowest)];
  // The window lets the search stop up to about 0.1% above the optimum, but a score below the
  // optimum fails.
  EXPECT_GE(value, 1307.65);
  EXPECT_LT(value, 1309);
}

TEST(NelderMead, ThreeComponentMixtureLeavesItsStart) {
  Optimize o("Weibull Mixture 2 2 2");
  o.SetMethod("NelderMead");
  o.Data = D16PlotData();
  Start(o, {0.3, 1, 1, 1, 1, 0.3, 1, 1});
  o.NelderMead(3, 200);
  // A loose bound: the test asks that the search gets away from a poor start, not that it reaches
  // a particular optimum.
  EXPECT_LT(o.Value[static_cast<std::size_t>(o.Lowest)], 10);
}

// ---- Genetic algorithm ----------------------------------------------------

Optimize Population(const String& model) {
  Optimize o(model);
  o.SetMethod("GeneticAlgorithm");
  return o;
}

// Ten weights of 1 fill a line of length 10, and the ten slots lie 1 apart on it, so each member
// catches exactly one slot wherever the random start falls.
TEST(GeneticAlgorithm, EqualValuesGiveEveryMemberOneSlot) {
  Optimize o = Population("Weibull");
  for (int i = 1; i <= 10; ++i) o.Value[static_cast<std::size_t>(i)] = 2.5;
  Platform::SeedUniformDraw(3);
  o.SigmaScale();
  o.ChooseParents();
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(o.Scaled[static_cast<std::size_t>(k)], 1);
    EXPECT_EQ(o.Parents[static_cast<std::size_t>(k)], k);
  }
}

TEST(GeneticAlgorithm, APoorMemberIsNeverChosen) {
  Optimize o = Population("Weibull");
  for (int i = 1; i <= 9; ++i) o.Value[static_cast<std::size_t>(i)] = 1;
  o.Value[10] = 100;
  o.SigmaScale();
  // The mean is 10.9 and the sample variance (9 * 9.9² + 89.1²) / 9 = 980.1. A weight is 1 + (mean
  // - value) / (2 sd), here about 1.158.
  EXPECT_NEAR(o.Scaled[1], 1 + 9.9 / (2 * std::sqrt(980.1)), 1e-12);
  // The formula gives 1 - 89.1 / 62.6, about -0.42, which is raised to the floor of 0.1.
  EXPECT_EQ(o.Scaled[10], 0.1);
  for (const unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
    Platform::SeedUniformDraw(seed);
    o.ChooseParents();
    // The first nine weights reach 9 * 1.158 = 10.42, while the last slot lies below 10, so member
    // 10 is out of reach for any seed.
    for (int k = 1; k <= 10; ++k) EXPECT_LT(o.Parents[static_cast<std::size_t>(k)], 10);
  }
  // An unscorable member gets no weight; the others share every slot.
  o.Value[10] = kInf;
  o.Value[1] = 0;
  o.SigmaScale();
  EXPECT_EQ(o.Scaled[10], 0);
  double total = 0;
  for (int k = 1; k <= 10; ++k) total += o.Scaled[static_cast<std::size_t>(k)];
  // The nine finite weights average 1 and would add up to 9, so they must be stretched to cover
  // all ten slots.
  EXPECT_NEAR(total, 10, 1e-12);
  Platform::SeedUniformDraw(5);
  o.ChooseParents();
  for (int k = 1; k <= 10; ++k) EXPECT_LT(o.Parents[static_cast<std::size_t>(k)], 10);
}

TEST(GeneticAlgorithm, ASlotTheWeightsDoNotReachTakesTheLastMember) {
  Optimize o = Population("Weibull");
  for (int k = 1; k <= 10; ++k) {
    o.Scaled[static_cast<std::size_t>(k)] = 0.5;
    // Cleared to 0, which is no member, so that a slot left unfilled would be noticed.
    o.Parents[static_cast<std::size_t>(k)] = 0;
  }
  Platform::SeedUniformDraw(9);
  o.ChooseParents();
  // The weights add up to 5, and slot 6 already lies at 5 or beyond, so slots 6 to 10 fall back on
  // member 10.
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(o.Parents[static_cast<std::size_t>(k)], 10);
}

TEST(GeneticAlgorithm, OneParentMakesCopiesAndTheLastGenerationMutatesNothing) {
  Optimize o = Population("Weibull");
  o.Lower = {0, 0, 0};
  o.Upper = {0, 10, 10};
  o.Generations = 5;
  o.Generation = 5;  // annealing factor 0
  Platform::SeedUniformDraw(11);
  o.InitialGeneticAlgorithm();
  // A copy, because MakeChildren overwrites the members.
  const std::vector<double> first = o.Solution[4].Element;
  for (int k = 1; k <= 10; ++k) o.Parents[static_cast<std::size_t>(k)] = 4;
  // Crossing a member with itself changes nothing, so a difference could come only from mutation.
  // Twenty rounds of ten children give it many chances to appear.
  for (int round = 0; round < 20; ++round) o.MakeChildren();
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(o.Solution[static_cast<std::size_t>(k)].Element, first);
}

TEST(GeneticAlgorithm, SeededRunFindsTheWeibullLikelihoodOptimum) {
  auto run = [](unsigned long long seed) {
    Optimize o = Population("Weibull");
    o.MaximumLikelihood = true;
    o.EX = kD16Times;
    o.Censored = kD16Censored;
    o.Lower = {0, 0.5, 10};
    o.Upper = {0, 5, 150};
    o.Generations = 400;
    // The seed must be set before InitialGeneticAlgorithm, which draws the first population.
    Platform::SeedUniformDraw(seed);
    o.InitialGeneticAlgorithm();
    o.Iterate(150);
    o.Iterate(250);  // continues the first call
    return o;
  };
  Optimize o = run(2024);
  EXPECT_EQ(o.Generation, 400);
  const auto best = static_cast<std::size_t>(o.Best);
  // The result is a member with its own value, the best seen in the run.
  EXPECT_EQ(o.Value[best], o.EvaluateFitness(o.Best));
  EXPECT_EQ(o.BestValue, o.Value[best]);
  // Lower is better, so no surviving member may beat the recorded best.
  for (int k = 1; k <= 10; ++k) EXPECT_GE(o.Value[static_cast<std::size_t>(k)], o.BestValue);
  // The tolerances are much wider than for the simplex, as a random search comes near the optimum
  // without settling on it.
  EXPECT_NEAR(o.BestValue, 39.08652779106111, 0.01);
  EXPECT_NEAR(o.Solution[best].Element[1], 1.77036, 0.1);
  EXPECT_NEAR(o.Solution[best].Element[2], 59.0924, 3);
  for (int k = 1; k <= 10; ++k) {
    const auto& genes = o.Solution[static_cast<std::size_t>(k)].Element;
    EXPECT_TRUE(genes[1] >= 0.5 && genes[1] <= 5 && genes[2] >= 10 && genes[2] <= 150) << k;
  }
  // The same seed gives the same run.
  const Optimize again = run(2024);
  EXPECT_EQ(again.Solution[best].Element, o.Solution[best].Element);
  // Iterate(0) changes nothing.
  const std::vector<double> values = o.Value;
  o.Iterate(0);
  EXPECT_EQ(o.Value, values);
  EXPECT_EQ(o.Generation, 400);
}

TEST(GeneticAlgorithm, RunningPastThePlanStaysInTheBox) {
  Optimize o = Population("Weibull");
  o.Data = D16PlotData();
  o.Lower = {0, 0.5, 10};
  o.Upper = {0, 5, 150};
  o.Generations = 10;
  Platform::SeedUniformDraw(7);
  o.InitialGeneticAlgorithm();
  // Generations 11 to 30 lie past the planned 10, at which the annealing factor has already come
  // down to 0; genes must still respect Lower and Upper there.
  o.Iterate(30);
  for (int k = 1; k <= 10; ++k) {
    const auto& genes = o.Solution[static_cast<std::size_t>(k)].Element;
    EXPECT_TRUE(genes[1] >= 0.5 && genes[1] <= 5 && genes[2] >= 10 && genes[2] <= 150) << k;
  }
  EXPECT_TRUE(std::isfinite(o.BestValue));
}

}  // namespace
