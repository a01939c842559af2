#pragma once
// Equations: the belief base. An ordered list of beliefs (Eqn, 1-based; each
// an Equation, "=" or "≠"), the Lexicon that orders words and terms, the data
// facts collected or asserted (Data) and those deduced from the equations
// (DeducedData, absent until a completion has come to rest).
//
// What it does:
// - reads beliefs from line text (one per line, lines end with character
//   13) and takes asserted lines one at a time, a fact line going to Data
//   (whose function conjectures are drawn again, as steps of Work); a line
//   with neither "=" nor "≠" makes no belief and is handed back;
// - rewrites a term to all its normal forms (Reduce), looking ground terms
//   (function words and an entity, or a person of the facts however it is
//   written) up among the data facts first;
// - completes itself into a rewriting system (KnuthBendixAll): orientation,
//   inter-reduction (Simplify, Collapse, SimplifyU), deduction from
//   overlapping left sides, self-overlaps included (Deduce), a growth bound,
//   and at rest the deduced data facts (CompleteData) and, on request, the
//   removal of the inequations that the other beliefs prove (ReduceDeduceU);
// - copies itself for a proof (Copy, less the belief numbered SkipEquation,
//   with the count its growth is bounded by).
//
// Ownership: the base owns its equations, lexicon and fact stores; equations
// and their sides are shared objects that deduction and inter-reduction hand
// around without copying, and Copy makes new ones. Work, the budget and stop
// of the running command, is shared with the proofs that a command starts
// (MetaRoutines::Prove).
//
// Failures and stops: a contradiction is no failure but the result
// Inconsistent (set by inter-reduction, never cleared, written as the single
// line "Inconsistent"). A completion that grows past four times its start
// count, runs out of Work's budget or is cancelled halts: it returns the
// reason (and keeps it in Stopped), leaves the beliefs as the last step left
// them and skips the end steps; the outermost operation reports the halt once
// (see ReasonerWork). While completing, rewriting takes values from the
// recorded facts of Data and from the deduced facts that no conjecture took
// part in, never from conjectures or predictions, so a conjectured value
// never makes the beliefs inconsistent.

#include <memory>
#include <unordered_map>
#include <vector>

#include "dialogue/datarules.h"
#include "dialogue/equation.h"
#include "dialogue/lexicon.h"
#include "dialogue/reasonerwork.h"
#include "dialogue/term.h"

class Equations {
 public:
  enum class Added { Belief, Fact, Refused };

  Equations();

  std::vector<EquationRef> Eqn = std::vector<EquationRef>(1);
  Lexicon Lex;
  Integer SkipEquation = 0;
  Terms MatchedTerms;
  std::vector<Boolean> MatchTried = std::vector<Boolean>(1);
  Boolean Inconsistent = false;
  Integer Reductions = 0;
  DataRules Data;
  std::shared_ptr<DataRules> DeducedData;
  // Never null: the constructor makes one; a caller may put its own here.
  std::shared_ptr<ReasonerWork> Work;
  // Why the last completion of this base halted; Halt::None when it came to
  // rest or found a contradiction.
  Halt Stopped = Halt::None;
  // When above 0, the number of beliefs that the growth bound of the next
  // completion counts from, in place of the number it starts with. A
  // completion that halts sets it to the count it measured from, and one
  // that comes to rest clears it: beliefs that a completion left unfinished
  // (and the copies made of them, which add their own beliefs to the count)
  // grow no further than that first completion allowed, however often they
  // are completed again.
  Integer GrowthStart = 0;

  // Appends one belief per non-empty line (lines split at character 13).
  // Returns the non-empty lines that hold neither sign: they make no belief.
  std::vector<String> FromString(const String& text);
  String ToString() const;
  Integer Number() const { return static_cast<Integer>(Eqn.size()) - 1; }
  // The normal forms of t, or its value when the facts or conjectures know
  // it (a single one-word term). Empty when t is already in normal form, and
  // when the work halted. Every path of rewriting is followed, except on the
  // unchanged equations of a completion that came to rest, where all paths
  // lead to one normal form and one path is followed.
  Terms Reduce(const Term& t);
  // Whether a term that ends in w is about a person: w is an entity, or a
  // person that a data fact is about, as the data write it ("dee").
  bool PersonWord(const String& w) const;
  // Orients every belief by Lex, and drops every equation whose two sides
  // are equal (it says nothing and would rewrite a term into itself).
  void Orient();
  bool Simplify();
  bool Collapse();
  // The distinct overlap terms of the equations' left sides, an equation
  // with itself included (all but its full overlap).
  Terms Matches();
  // The overlap terms of t1 followed by t2, shortest overlap first.
  static Terms MatchTerms(const Term& t1, const Term& t2);
  bool Deduce();
  Halt KnuthBendixAll(bool complete);
  bool SimplifyU();
  void Copy(const Equations& other);
  // Removes every inequation that the other beliefs prove; appends nothing.
  void ReduceDeduceU();
  // Adds an asserted line: a fact ("function person = value", ending in an
  // entity) to Data, anything else with a sign as a belief.
  Added AddFromString(const String& s);
  void CompleteData();

  void Append(const EquationRef& e) { Eqn.push_back(e); }
  void Remove(Integer n) { Eqn.erase(Eqn.begin() + n); }

 private:
  struct Overlap {
    TermRef term;
    String first;   // the left sides it came from, as exact keys
    String second;
  };

  Terms ReduceWith(const Term& t, bool factsOnly);
  Terms ReduceOnePath(const Term& t);
  // The units of work of trying every rule on t: a rule of m words is
  // matched at each of the places it fits, up to m words at each.
  Integer TryCost(const Term& t) const;
  // Whether the equations are those of a completion that came to rest: a
  // copy of their sides is kept to compare with.
  struct Sides {
    TermRef LHS;
    TermRef RHS;
  };
  bool SameRulesAsAtRest() const;
  void MarkAtRest();
  bool Confluent() const;
  bool atRest_ = false;
  std::vector<Sides> restRules_;
  bool Clash(const Equation& e) const;
  // Sorts normal forms greatest first, as one step of the work whose size
  // is the cost of the sort; false, unsorted, once the work has halted.
  bool SortNormalForms(Terms& nf);
  bool Halted() const { return Work->Halted(); }
  std::vector<Overlap> FindOverlaps();
  static void AppendOverlaps(const Term& t1, const Term& t2, bool proper, Terms& out);

  // Per matched term (1-based, parallel to MatchedTerms): the left sides it
  // came from, and whether it is no longer an overlap of the current rules.
  std::vector<Overlap> matchSources_ = std::vector<Overlap>(1);
  std::vector<Boolean> orphan_ = std::vector<Boolean>(1);
  std::unordered_map<String, Integer> matchedIndex_;
};
