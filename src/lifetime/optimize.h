#pragma once
// The minimiser of one lifetime-model fit: a Nelder-Mead simplex search with
// restarts, or a real-coded genetic algorithm over a box. Both score a
// parameter vector only through EvaluateFitness, which sends it to the
// squared-error objective (MaximumLikelihood False: Data) or to the censored
// negative log-likelihood (True: EX and Censored); see lifetime/reliability.h.
//
// The object is a plain record of public fields that its driver fills and
// reads; arrays are 1-based (element 0 holds no value) unless a line says
// otherwise. The object owns its arrays, the vectors in them and Data.
//
// Nelder-Mead, what a driver does:
//   Optimize o("Weibull");
//   o.SetMethod("NelderMead");            // D, Solution 0..D+1, Value, Sum
//   o.Data = ...;                         // or EX, Censored, MaximumLikelihood
//   o.Solution[o.D + 1].Element[j] = start_j;   // j = 1..D
//   o.NelderMead(3, 200);
//   result: o.Solution[o.Lowest].Element[1..D], value o.Value[o.Lowest];
//   o.Converged says whether the vertex values came to agree before the
//   passes ran out.
// Genetic algorithm:
//   o.SetMethod("GeneticAlgorithm");      // Genes, Size 10, population, bounds
//   o.Lower[j], o.Upper[j] = box of gene j; o.Generations = G;
//   o.InitialGeneticAlgorithm(); o.Iterate(G);
//   result: o.Solution[o.Best].Element[1..Genes] with its value o.Value[o.Best]
//   (= o.BestValue): the best member evaluated during the run.
//
// Failures travel as values: an objective scores a vector it cannot evaluate
// +Inf, which neither search ever prefers to a finite value; a search whose
// every vertex scores +Inf ends where it started, with Converged False.
// Nothing throws. A model without a parameter list has D = 0: the search then
// only evaluates the empty vector. The random draws of the genetic algorithm
// come from Platform::UniformDraw (tests seed it); the simplex draws none.

#include <vector>

#include "numerics/matrix.h"
#include "numerics/vectors.h"
#include "platform/types.h"

class Optimize {
 public:
  // Nelder-Mead: index 0 the trial point, 1..D+1 the vertices; D+1 also takes
  // the starting vector. Genetic algorithm: members 1..Size. Element(1..D)
  // holds one parameter vector in the order of the model's list.
  std::vector<DoubleVector> Solution = std::vector<DoubleVector>(1);
  Integer Genes = 0;  // parameters of a member
  Integer Size = 0;   // members (10)
  std::vector<Double> Upper = std::vector<Double>(1, 0.0);  // box of each gene, set by the caller
  std::vector<Double> Lower = std::vector<Double>(1, 0.0);
  // The probability-plot data of the squared error: row i = (t_i, ln(-ln R_i))
  // of the failures in ascending time.
  Matrix Data;
  Double TotalValue = 0;                                    // sum of the members' values
  std::vector<Integer> Parents = std::vector<Integer>(1, 0);  // chosen parent of each slot
  std::vector<DoubleVector> Children = std::vector<DoubleVector>(1);
  Integer Generations = 0;  // planned generations (the mutation anneals towards it)
  Integer Generation = 0;   // generations run
  Double BestValue = 0;     // lowest value of the evaluated population
  Integer Best = 0;         // its member
  std::vector<Double> Scaled = std::vector<Double>(1, 0.0);  // selection weight of each member
  std::vector<bool> Censored = std::vector<bool>(1, false);  // True = censored, parallel to EX
  std::vector<Double> X = std::vector<Double>(1, 0.0);  // the driver's log-times; read by nothing here
  Integer D = 0;            // parameters searched
  Integer Evaluations = 0;  // since the simplex was last built
  Integer Highest = 0;      // worst vertex
  Integer Lowest = 0;       // best vertex: the result
  Integer NextHighest = 0;  // second-worst vertex
  std::vector<Double> Sum = std::vector<Double>(1, 0.0);    // Sum(j) = Σ over vertices of parameter j
  std::vector<Double> Value = std::vector<Double>(1, 0.0);  // value of each vertex or member
  String FunctionName;
  Boolean MaximumLikelihood = false;
  std::vector<Double> EX = std::vector<Double>(1, 0.0);  // untransformed times of the likelihood
  Boolean GeneticAlgorithm = false;                      // unused
  // True when the last simplex search stopped because its vertex values
  // agreed (relatively to 1e-10), False when its passes ran out first.
  Boolean Converged = false;

  explicit Optimize(const String& model);
  virtual ~Optimize() = default;

  // Sizes the arrays of one method for the model in FunctionName: the text
  // GeneticAlgorithm (any case) prepares the population, any other text the
  // simplex. Values at surviving indices are kept, new ones are 0.
  virtual void SetMethod(const String& method);

  // The objective's value of Solution(i).
  virtual Double EvaluateFitness(Integer i);

  // ---- Nelder-Mead ----
  // restarts searches in all (at least one), each of at most iterations
  // passes, each restart from the best vertex of the one before.
  virtual void NelderMead(Integer restarts, Integer iterations);
  // Builds and evaluates the simplex around Solution(D+1): vertex i is the
  // start with parameter i scaled by 1.1 (moved by 0.1 when it is 0).
  virtual void InitialNelderMead();
  virtual void RestartNelderMead();
  // Up to iterations passes of ranking and one move; ranks once more at the
  // end, so that Lowest is the best vertex of the final simplex.
  virtual void Amoeba(Integer iterations);
  // Moves the worst vertex through the opposite face by factor if that
  // improves it; gives the trial point's value.
  virtual Double AmoebaTry(Double factor);

  // ---- Genetic algorithm ----
  virtual void InitialGeneticAlgorithm();
  virtual void Iterate(Integer generations);
  virtual void CalculateFitness();
  // Sigma-scaled weights 1 + (mean - value) / (2 sd), below 0 raised to 0.1,
  // all 1 when the values hardly differ; a member that scored +Inf (or NaN)
  // gets 0 and the others are scaled up to share every slot.
  virtual void SigmaScale();
  // Stochastic universal sampling with unit spacing; a slot the weights do
  // not reach (rounding) takes the last member.
  virtual void ChooseParents();
  // Pairs of slots: an extrapolating crossover of one gene (probability
  // 0.2), a 1:3 blend of every gene (0.2) or copies; then each gene mutates
  // with probability 0.01, by a step that anneals to 0 at Generations.
  virtual void MakeChildren();
  virtual void Mutate(Integer member, Integer gene);

 private:
  void SizeSimplex();
  void SizePopulation();
  void Rank();
  Double Annealing() const;
  // The best member evaluated since the population was made.
  DoubleVector bestSeen_;
  Double bestSeenValue_ = 0;
  Boolean haveBestSeen_ = false;
};
