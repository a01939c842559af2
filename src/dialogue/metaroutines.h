#pragma once
// MetaRoutines::Prove: proof of one equation or inequation from a belief base
// by refutation. The negated query is appended to a private copy of the
// beliefs and the copy is completed; a contradiction (Inconsistent in the
// result) proves the query. Otherwise, when prune is asked for, every belief
// of the completed copy that the beliefs prove alone is removed, and then,
// when more than one is left, the negated query itself: what remains is what
// the negated query adds to the beliefs.
//
// Ownership: the result is a new base owned by the caller; neither the
// beliefs nor the query change. The result shares the beliefs' Work, so the
// proofs nested in it (the pruning proofs, those of ReduceDeduceU when
// complete is True) draw on one budget and stop together.
//
// Stops: when the work halts (growth bound, budget, cancel) anywhere in the
// proof, the result's Stopped holds the reason and the result is no answer:
// it is neither pruned nor to be read as proved or refuted. The outermost
// operation reports the halt (ReasonerWork).

#include <memory>

#include "dialogue/equations.h"

namespace MetaRoutines {

std::shared_ptr<Equations> Prove(const Equations& beliefs, const Equation& query, bool complete, bool prune);

}  // namespace MetaRoutines
