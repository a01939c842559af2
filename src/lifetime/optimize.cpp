/*
 * Fits a lifetime model by minimising EvaluateFitness, either with a Nelder-Mead simplex or with a
 * genetic algorithm. Both work on the shared 1-based arrays Solution and Value: the simplex keeps
 * its vertices in slots 1 to D + 1 and its trial point in slot 0, the population uses slots 1 to
 * Size. SetMethod comes first and sizes the arrays. The caller then puts a start in slot D + 1 and
 * calls NelderMead, or fills Lower and Upper and calls InitialGeneticAlgorithm followed by
 * Iterate. The answer is the slot numbered Lowest or Best.
 */
#include "lifetime/optimize.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lifetime/reliability.h"
#include "numerics/descriptive.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/onebased.h"

namespace {

constexpr Double kInf = std::numeric_limits<Double>::infinity();

// The simplex has converged when its best and worst values agree to this
// relative tolerance; the floor stops a search whose values are all 0 (an
// exact fit), where no relative agreement is possible.
constexpr Double kRelativeTolerance = 1e-10;
constexpr Double kAbsoluteTolerance = 1e-20;

// The starting simplex scales each parameter by 1.1; a parameter of 0 would
// stay 0 in every vertex and could never move, so it gets a step of its own.
constexpr Double kScale = 1.1;
constexpr Double kZeroStep = 0.1;

// MakeChildren breeds members in pairs, so an even size is needed to fill every child slot.
constexpr Integer kPopulation = 10;

Double Draw() { return Platform::UniformDraw(); }

using Platform::Index;

}  // namespace

Optimize::Optimize(const String& model) : FunctionName(model) {}

// Any name but GeneticAlgorithm selects the simplex. A model of three parameters gets 11 slots of
// 4 elements for the population, or 5 slots of 4 for the simplex; element 0 of each is spare.
void Optimize::SetMethod(const String& method) {
  const Integer c = std::max<Integer>(0, Reliability::WeibullParameterCount(FunctionName));
  if (Platform::SameText(method, "GeneticAlgorithm")) {
    Genes = c;
    Size = kPopulation;
    Solution.resize(Index(Size + 1));
    Children.resize(Index(Size + 1));
    for (Integer j = 1; j <= Size; ++j) {
      Solution[Index(j)].Element.resize(Index(Genes + 1), 0.0);
      Children[Index(j)].Element.resize(Index(Genes + 1), 0.0);
      Platform::YieldNow();
    }
    Upper.resize(Index(Genes + 1), 0.0);
    Lower.resize(Index(Genes + 1), 0.0);
    Value.resize(Index(Size + 1), 0.0);
    Scaled.resize(Index(Size + 1), 0.0);
    Parents.resize(Index(Size + 1), 0);
    // This planned length governs how fast Annealing falls to 0. The number of generations run is
    // the argument of Iterate.
    Generations = 100;
    Generation = 0;
    D = c;
    haveBestSeen_ = false;
    return;
  }
  D = c;
  Solution.resize(Index(D + 2));
  for (Integer i = 0; i <= D + 1; ++i) {
    Solution[Index(i)].Element.resize(Index(D + 1), 0.0);
    Platform::YieldNow();
  }
  Value.resize(Index(D + 2), 0.0);
  Sum.resize(Index(D + 1), 0.0);
}

Double Optimize::EvaluateFitness(Integer i) {
  // Infinity is the worst value in a minimisation, so a slot that does not exist cannot win.
  if (i < 0 || Index(i) >= Solution.size()) return kInf;
  // Both objectives are called with the logit flag on, so for WeibullMixture and
  // WeibullMixtureCommon element 1 is the logit of the mixing weight and may take any real value:
  // 0 means a weight of 0.5. A start must be given, and a result read, on that scale.
  if (MaximumLikelihood)
    return Reliability::EvaluateLogLikelihood(FunctionName, Solution[Index(i)], EX, Censored, true);
  return Reliability::EvaluateSquaredError(FunctionName, Solution[Index(i)], Data, true);
}

// Arrays that a caller resized, or a SetMethod for the other method, must not
// send a search past their ends: these grow them where they are too short.
namespace {
template <typename T>
void AtLeast(std::vector<T>& v, Integer n) {
  if (static_cast<Integer>(v.size()) < n) v.resize(Index(n));
}
}  // namespace

// Arrays are grown but not cut, so values a caller has already placed, such as the start, survive.
void Optimize::SizeSimplex() {
  D = std::max<Integer>(D, 0);
  AtLeast(Solution, D + 2);
  for (Integer i = 0; i <= D + 1; ++i) AtLeast(Solution[Index(i)].Element, D + 1);
  AtLeast(Value, D + 2);
  AtLeast(Sum, D + 1);
}

void Optimize::SizePopulation() {
  Genes = std::max<Integer>(Genes, 0);
  // Slot 0 is sized along with the members because MakeChildren may clamp a parent number down to
  // it.
  for (auto* members : {&Solution, &Children}) {
    AtLeast(*members, Size + 1);
    for (Integer i = 0; i <= Size; ++i) AtLeast((*members)[Index(i)].Element, Genes + 1);
  }
  AtLeast(Lower, Genes + 1);
  AtLeast(Upper, Genes + 1);
  AtLeast(Value, Size + 1);
  AtLeast(Scaled, Size + 1);
  AtLeast(Parents, Size + 1);
}

// ---- Nelder-Mead -----------------------------------------------------------

void Optimize::NelderMead(Integer restarts, Integer iterations) {
  // The count of restarts includes this first search, so 3 means one search and two restarts, each
  // with its own limit of iterations.
  InitialNelderMead();
  Amoeba(iterations);
  for (Integer r = 2; r <= restarts; ++r) {
    RestartNelderMead();
    Amoeba(iterations);
    Platform::YieldNow();
  }
}

// Slot D + 1 holds the start and stays a vertex; vertex i differs from it in coordinate i alone. A
// start of (100, 0) gives (110, 0), (100, 0.1) and (100, 0).
void Optimize::InitialNelderMead() {
  SizeSimplex();
  const std::vector<Double> start = Solution[Index(D + 1)].Element;
  for (Integer i = 1; i <= D; ++i) {
    std::vector<Double>& vertex = Solution[Index(i)].Element;
    for (Integer j = 1; j <= D; ++j) {
      const Double x = start[Index(j)];
      vertex[Index(j)] = j != i ? x : (x == 0 ? kZeroStep : kScale * x);
    }
    Platform::YieldNow();
  }
  // Sum holds each coordinate added over all D + 1 vertices. AmoebaTry derives the centroid from
  // it, so code that moves a vertex must keep it in step.
  for (Integer j = 1; j <= D; ++j) {
    Sum[Index(j)] = 0;
    for (Integer k = 1; k <= D + 1; ++k) Sum[Index(j)] += Solution[Index(k)].Element[Index(j)];
  }
  for (Integer k = 1; k <= D + 1; ++k) {
    Value[Index(k)] = EvaluateFitness(k);
    Platform::YieldNow();
  }
  Evaluations = D + 1;
}

// Builds a full-sized simplex around the best vertex, which lets a search that has shrunk into a
// small region move again.
void Optimize::RestartNelderMead() {
  if (Lowest >= 1 && Lowest <= D + 1)
    for (Integer j = 1; j <= D; ++j) Solution[Index(D + 1)].Element[Index(j)] = Solution[Index(Lowest)].Element[Index(j)];
  InitialNelderMead();
}

void Optimize::Rank() {
  // A single vertex has no Value[2] to compare with.
  if (D < 1) {
    Lowest = Highest = NextHighest = 1;
    return;
  }
  Lowest = 1;
  if (Value[1] > Value[2]) {
    Highest = 1;
    NextHighest = 2;
  } else {
    Highest = 2;
    NextHighest = 1;
  }
  for (Integer k = 1; k <= D + 1; ++k) {
    const Double v = Value[Index(k)];
    if (v < Value[Index(Lowest)]) Lowest = k;
    // The old worst becomes second worst. The test k != Highest below keeps one vertex from
    // holding both places: values 3, 1, 2 give Highest 1, NextHighest 3 and Lowest 2.
    if (v > Value[Index(Highest)]) {
      NextHighest = Highest;
      Highest = k;
    } else if (v > Value[Index(NextHighest)] && k != Highest) {
      NextHighest = k;
    }
  }
}

void Optimize::Amoeba(Integer iterations) {
  // Stays false when the iterations run out before the tolerance is met.
  Converged = false;
  if (iterations < 1) return;
  SizeSimplex();
  if (D < 1) {  // nothing to move: the one vertex is the answer
    Rank();
    Converged = true;
    return;
  }
  for (Integer pass = 1; pass <= iterations; ++pass) {
    Rank();
    const Double fL = Value[Index(Lowest)], fH = Value[Index(Highest)];
    // Without the finite tests an infinite worst value would pass as converged, since infinity <=
    // infinity holds.
    if (std::isfinite(fL) && std::isfinite(fH) &&
        2 * std::fabs(fH - fL) <= kRelativeTolerance * (std::fabs(fL) + std::fabs(fH)) + kAbsoluteTolerance) {
      Converged = true;
      break;
    }
    // Reflects the worst vertex through the centroid of the others: in one dimension, worst 3 and
    // centroid 5 give 7.
    Double y = AmoebaTry(-1);
    if (y < fL) {
      // The reflected point has already replaced the worst, so a factor of 2 goes on in the same
      // direction, from 7 to 9 in that example.
      AmoebaTry(2);
    } else if (y > Value[Index(NextHighest)]) {
      // Read after the reflection, which may have been accepted. The contraction then halves the
      // distance to the centroid from whichever point now fills the slot.
      const Double s = Value[Index(Highest)];
      y = AmoebaTry(0.5);
      if (y >= s) {
        // Contraction did not help, so every vertex but the best moves halfway towards the best.
        // The best keeps its value, which is why D evaluations are counted.
        for (Integer k = 1; k <= D + 1; ++k) {
          if (k == Lowest) continue;
          for (Integer j = 1; j <= D; ++j)
            Solution[Index(k)].Element[Index(j)] =
                (Solution[Index(Lowest)].Element[Index(j)] + Solution[Index(k)].Element[Index(j)]) / 2;
          Value[Index(k)] = EvaluateFitness(k);
          Platform::YieldNow();
        }
        Evaluations += D;
        for (Integer j = 1; j <= D; ++j) {
          Sum[Index(j)] = 0;
          for (Integer k = 1; k <= D + 1; ++k) Sum[Index(j)] += Solution[Index(k)].Element[Index(j)];
        }
      }
    }
    Platform::YieldNow();
  }
  // The last move may have made a better vertex than the one ranked best.
  Rank();
}

// The trial is (1 - factor) times the centroid of the other vertices plus factor times the worst,
// written in terms of Sum. With D = 2 and vertices 0, 4 and 6, reflecting 0 gives fac1 = 1, fac2 =
// 2 and a trial of 10. The trial value is returned even when it is rejected and the simplex is
// left alone.
Double Optimize::AmoebaTry(Double factor) {
  const Double fac1 = (1 - factor) / static_cast<Double>(D);
  const Double fac2 = fac1 - factor;
  std::vector<Double>& trial = Solution[0].Element;
  std::vector<Double>& worst = Solution[Index(Highest)].Element;
  for (Integer j = 1; j <= D; ++j) trial[Index(j)] = Sum[Index(j)] * fac1 - worst[Index(j)] * fac2;
  const Double y = EvaluateFitness(0);
  ++Evaluations;
  if (y < Value[Index(Highest)]) {
    Value[Index(Highest)] = y;
    for (Integer j = 1; j <= D; ++j) {
      // Sum must take the difference before the old coordinate is overwritten on the next line.
      Sum[Index(j)] += trial[Index(j)] - worst[Index(j)];
      worst[Index(j)] = trial[Index(j)];
    }
  }
  return y;
}

// ---- Genetic algorithm -----------------------------------------------------

Double Optimize::Annealing() const {
  // 1 at the start of the run, 0 from the planned last generation on.
  if (Generations <= 0) return 0;
  // Halfway through the plan this gives 0.5^2.5 = 0.177. The floor at 0 matters once Generation
  // passes Generations, as a negative base would yield NaN.
  const Double base = 1 - static_cast<Double>(Generation) / static_cast<Double>(Generations);
  return std::pow(std::max(0.0, base), 2.5);
}

void Optimize::InitialGeneticAlgorithm() {
  SizePopulation();
  for (Integer i = 1; i <= Size; ++i) {
    for (Integer j = 1; j <= Genes; ++j)
      Solution[Index(i)].Element[Index(j)] = Lower[Index(j)] + (Upper[Index(j)] - Lower[Index(j)]) * Draw();
    Platform::YieldNow();
  }
  haveBestSeen_ = false;
}

void Optimize::Iterate(Integer generations) {
  if (generations < 1 || Size < 1) return;
  SizePopulation();
  // Scoring sets the weights, the weights choose the parents, and the children replace the
  // population, which leaves Value out of date until the next scoring. With 10 members, 100
  // generations cost 1010 evaluations, the final scoring included.
  for (Integer g = 1; g <= generations; ++g) {
    ++Generation;
    CalculateFitness();
    ChooseParents();
    MakeChildren();
    Platform::YieldNow();
  }
  // The population just made has not been scored; score it, and let the best
  // member of the whole run stand in its slot Best, so that Solution(Best)
  // and Value(Best) belong together and nothing better was seen.
  CalculateFitness();
  if (haveBestSeen_ && bestSeenValue_ < BestValue) {
    Solution[Index(Best)] = bestSeen_;
    Value[Index(Best)] = BestValue = bestSeenValue_;
  }
}

void Optimize::CalculateFitness() {
  if (Size < 1) return;
  SizePopulation();
  Value[1] = EvaluateFitness(1);
  TotalValue = Value[1];
  BestValue = Value[1];
  Best = 1;
  for (Integer i = 2; i <= Size; ++i) {
    Value[Index(i)] = EvaluateFitness(i);
    TotalValue += Value[Index(i)];
    if (Value[Index(i)] < BestValue) {
      BestValue = Value[Index(i)];
      Best = i;
    }
    Platform::YieldNow();
  }
  // The best is copied because MakeChildren overwrites the whole population and may lose it.
  if (!haveBestSeen_ || BestValue < bestSeenValue_) {
    bestSeen_ = Solution[Index(Best)];
    bestSeenValue_ = BestValue;
    haveBestSeen_ = true;
  }
  SigmaScale();
}

void Optimize::SigmaScale() {
  SizePopulation();
  // Weights from the mean and standard deviation of the members that could
  // be scored; a member whose value is infinite or not a number gets none.
  std::vector<Double> finite(1, 0.0);
  for (Integer i = 1; i <= Size; ++i)
    if (std::isfinite(Value[Index(i)])) finite.push_back(Value[Index(i)]);
  const Integer k = static_cast<Integer>(finite.size()) - 1;
  if (k == 0) {
    for (Integer i = 1; i <= Size; ++i) Scaled[Index(i)] = 1;
    return;
  }
  const Double m = Numerics::Mean(finite);
  const Double s = k > 1 ? Numerics::StandardDeviation(finite) : 0.0;
  for (Integer i = 1; i <= Size; ++i) {
    const Double v = Value[Index(i)];
    if (!std::isfinite(v)) {
      Scaled[Index(i)] = 0;
    } else if (2 * s < 1e-5) {
      Scaled[Index(i)] = 1;
    } else {
      // Lower values earn more offspring: with mean 10 and deviation 2, a value of 6 weighs 2 and
      // one of 10 weighs 1, while 16 comes to -0.5 and is raised to 0.1. Before that floor the
      // weights sum to the number of finite members.
      const Double w = 1 + (m - v) / (2 * s);
      Scaled[Index(i)] = w < 0 ? 0.1 : w;
    }
  }
  // The sampling's unit spacing needs weights summing to at least Size.
  if (k < Size)
    for (Integer i = 1; i <= Size; ++i) Scaled[Index(i)] *= static_cast<Double>(Size) / static_cast<Double>(k);
}

// One draw places Size pointers a unit apart along the running sum of weights, so a member is
// picked about as often as its weight. Weights 2, 0.5, 0.5 with a first pointer of 0.3 pick
// members 1, 1 and 2. The picks stay in member order, so a heavy member may be paired with itself.
void Optimize::ChooseParents() {
  SizePopulation();
  Double pointer = Draw();
  Double cumulative = 0;
  Integer k = 1;
  for (Integer j = 1; j <= Size; ++j) {
    cumulative += Scaled[Index(j)];
    while (cumulative > pointer && k <= Size) {
      Parents[Index(k)] = j;
      ++k;
      pointer += 1;
    }
  }
  // Rounding can leave the weights a hair short of the last pointer.
  for (; k <= Size; ++k) Parents[Index(k)] = Size;
}

void Optimize::MakeChildren() {
  SizePopulation();
  const Double f = Annealing();
  for (Integer i = 1; i + 1 <= Size; i += 2) {
    auto parent = [&](Integer slot) -> const std::vector<Double>& {
      return Solution[Index(std::clamp<Integer>(Parents[Index(slot)], 0, Size))].Element;
    };
    const std::vector<Double>& first = parent(i);
    const std::vector<Double>& second = parent(i + 1);
    std::vector<Double>& child1 = Children[Index(i)].Element;
    std::vector<Double>& child2 = Children[Index(i + 1)].Element;
    for (Integer j = 1; j <= Genes; ++j) {
      child1[Index(j)] = first[Index(j)];
      child2[Index(j)] = second[Index(j)];
    }
    // A fifth of the pairs cross one gene, a fifth are blended three to one, and the rest pass on
    // as copies.
    const Double kind = Draw();
    if (kind < 0.2) {
      // Extrapolating crossover of one gene, the weight drawn from the
      // interval that keeps both children inside the gene's box.
      const Integer g = std::clamp<Integer>(Platform::CeilToInteger(static_cast<Double>(Genes) * Draw()), 0, Genes);
      const Double lower = Lower[Index(g)], upper = Upper[Index(g)];
      const Double p = first[Index(g)], q = second[Index(g)];
      // Equal genes keep both limits at 0, which avoids a division by zero and leaves the children
      // as copies.
      Double lo = 0, hi = 0;
      if (p > q) {
        // For a box of 0 to 10 with p = 6 and q = 4 the children are 6 - 2a and 4 + 2a, and both
        // limits work out to a between -2 and 3.
        lo = std::max((lower - q) / (p - q), (upper - p) / (q - p));
        hi = std::min((lower - p) / (q - p), (upper - q) / (p - q));
      } else if (p < q) {
        lo = std::max((lower - p) / (q - p), (upper - q) / (p - q));
        hi = std::min((lower - q) / (p - q), (upper - p) / (q - p));
      }
      Double a = (hi - lo) * Draw() + lo;
      // Weights from 0 to 1 stay between the parents. The part beyond shrinks with annealing: a =
      // 3 at f = 0.177 becomes 1.354.
      if (a > 1)
        a = 1 + (a - 1) * f;
      else if (a < 0)
        a *= f;
      child1[Index(g)] = a * q + (1 - a) * p;
      child2[Index(g)] = a * p + (1 - a) * q;
    } else if (kind < 0.4) {
      for (Integer j = 1; j <= Genes; ++j) {
        child1[Index(j)] = 0.25 * first[Index(j)] + 0.75 * second[Index(j)];
        child2[Index(j)] = 0.25 * second[Index(j)] + 0.75 * first[Index(j)];
      }
    }
  }
  // Copied back only after all pairs are bred, since a parent may serve several pairs.
  for (Integer j = 1; j <= Size; ++j) {
    for (Integer k = 1; k <= Genes; ++k) {
      Solution[Index(j)].Element[Index(k)] = Children[Index(j)].Element[Index(k)];
      if (Draw() < 0.01) Mutate(j, k);
    }
    Platform::YieldNow();
  }
}

void Optimize::Mutate(Integer member, Integer gene) {
  if (member < 1 || member > Size || gene < 0 || gene > Genes) return;
  // Growing the arrays could move their storage, so this comes before the reference is taken.
  SizePopulation();
  Double& x = Solution[Index(member)].Element[Index(gene)];
  // The gene heads for one of its bounds by the fraction 1 - u^f. From 4 towards 10 with u = 0.5
  // and f = 0.177 it reaches about 4.69; once annealing is 0 the fraction is 0 and mutation has no
  // effect.
  const Double d = Draw() < 0.5 ? Upper[Index(gene)] - x : Lower[Index(gene)] - x;
  x += (1 - std::pow(Draw(), Annealing())) * d;
}
