#include "dialogue/metaroutines.h"

namespace MetaRoutines {

std::shared_ptr<Equations> Prove(const Equations& beliefs, const Equation& query, bool complete, bool prune) {
  auto result = std::make_shared<Equations>();
  result->Work = beliefs.Work;
  ReasonerWork& work = *result->Work;
  WorkScope scope(work);
  result->Copy(beliefs);
  // What the beliefs were found to give for the data (their deduced facts)
  // they give in the proof too.
  result->DeducedData = beliefs.DeducedData;
  // The copy of beliefs whose completion was cut short continues that
  // completion, with the negated query as one belief more.
  if (result->GrowthStart > 0) ++result->GrowthStart;
  auto negated = std::make_shared<Equation>();
  negated->Copy(query);
  negated->Equality = !negated->Equality;
  result->Append(negated);
  if (result->KnuthBendixAll(complete) != Halt::None) return result;
  if (result->Inconsistent || !prune) return result;

  for (Integer n = result->Number(); n >= 1; --n) {
    auto follows = Prove(beliefs, *result->Eqn[n], false, false);
    if (follows->Stopped != Halt::None) {
      result->Stopped = follows->Stopped;
      return result;
    }
    if (follows->Inconsistent) result->Remove(n);
    if (!work.Step()) {
      result->Stopped = work.Reason();
      return result;
    }
  }
  if (result->Number() > 1) {
    for (Integer n = result->Number(); n >= 1; --n) {
      if (result->Eqn[n]->Equal(*negated)) result->Remove(n);
      if (!work.Step()) {
        result->Stopped = work.Reason();
        return result;
      }
    }
  }
  return result;
}

}  // namespace MetaRoutines

void Equations::ReduceDeduceU() {
  WorkScope scope(*Work);
  for (Integer n = Number(); n >= 1; --n) {
    if (!Eqn[n]->Equality) {
      SkipEquation = n;
      // Only the verdict is read, so the proof is not pruned; the conditions
      // such a proof leaves do not follow from the beliefs and are not added.
      auto r = MetaRoutines::Prove(*this, *Eqn[n], false, false);
      SkipEquation = 0;
      if (r->Stopped != Halt::None) return;
      if (r->Inconsistent) Remove(n);
    }
    if (!Work->Step()) return;
  }
  SkipEquation = 0;
}
