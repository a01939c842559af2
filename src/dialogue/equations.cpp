#include "dialogue/equations.h"

#include <algorithm>
#include <unordered_set>

#include "numerics/stringroutines.h"
#include "platform/text.h"

namespace {

// The units of making a term of n words, per word: copying them, making
// the term's key and looking it up cost about as much as comparing that
// many words again several times over.
constexpr Integer kMadeTermCost = 16;
// The units of looking a word up in the lexicon, per word looked at: the
// two are compared without regard to letter case.
constexpr Integer kLookUpCost = 16;

}  // namespace

Equations::Equations() : Work(std::make_shared<ReasonerWork>()) {}

std::vector<String> Equations::FromString(const String& text) {
  std::vector<String> refused;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\r', start);
    if (end == String::npos) end = text.size();
    if (end > start) {
      String line = text.substr(start, end - start);
      if (auto e = MakeEquation(line)) {
        Append(e);
      } else {
        refused.push_back(line);
      }
    }
    start = end + 1;
  }
  return refused;
}

String Equations::ToString() const {
  if (Inconsistent) return "Inconsistent\r";
  String out;
  for (Integer i = 1; i <= Number(); ++i) out += Eqn[i]->ToString() + "\r";
  return out;
}

Equations::Added Equations::AddFromString(const String& s) {
  // Only an equation can be a fact: an inequation that ends in an entity is
  // a belief like any other. So is an equation whose left side is one word
  // ("p = Tom"): it gives that word a value, not a function of a person a
  // value, and as a belief it rewrites the word and clashes with another
  // entity given to it.
  const std::size_t sign = s.find('=');
  Term left;
  if (sign != String::npos) left.FromString(s.substr(0, sign));
  if (Lexicon::Ground(StringRoutines::LastWord(s)) && sign != String::npos && left.Length() != 1) {
    Data.AddFromString(s);
    // The redraw is work of the operation in hand, bounded and cancelled with it.
    WorkScope scope(*Work);
    Data.FunctionConjectures(Work.get());
    return Added::Fact;
  }
  auto e = MakeEquation(s);
  if (!e) return Added::Refused;
  Append(e);
  return Added::Belief;
}

void Equations::Copy(const Equations& other) {
  Eqn.resize(1);
  for (Integer i = 1; i <= other.Number(); ++i) {
    if (i == other.SkipEquation) continue;
    auto e = std::make_shared<Equation>();
    e->Copy(*other.Eqn[i]);
    Append(e);
  }
  Inconsistent = other.Inconsistent;
  GrowthStart = other.GrowthStart;
  Lex.Copy(other.Lex);
  Data.Copy(other.Data);
}

void Equations::Orient() {
  Integer i = 1;
  while (i <= Number()) {
    Equation& e = *Eqn[i];
    if (e.Equality && e.LHS->Equal(*e.RHS)) {
      Remove(i);
      continue;
    }
    e.Orient(Lex);
    ++i;
  }
}

// ---------------------------------------------------------------------------
// Rewriting

Terms Equations::Reduce(const Term& t) {
  WorkScope scope(*Work);
  return ReduceWith(t, false);
}

bool Equations::PersonWord(const String& w) const { return Lexicon::Ground(w) || Data.HasFacts(w); }

Terms Equations::ReduceWith(const Term& t, bool factsOnly) {
  ++Reductions;
  Terms result;
  if (t.Length() > 1 && PersonWord(t.Tail())) {
    auto value = [&](const String& v, bool conjecture) {
      auto u = std::make_shared<Term>();
      u->Append(v);
      u->Conjecture = conjecture;
      result.Append(u);
    };
    String v = Data.Reduce(t);
    if (!v.empty()) {
      value(v, false);
      return result;
    }
    if (factsOnly && DeducedData) {
      // A deduced fact follows from the equations and the recorded facts,
      // unless a conjecture took part (its value then ends in "?").
      v = DeducedData->Reduce(t);
      if (!v.empty() && v.back() != '?') {
        value(v, false);
        return result;
      }
    }
    if (!factsOnly) {
      v = Data.ConjectureReduce(t);
      if (v.empty() && DeducedData) v = DeducedData->Reduce(t);
      if (!v.empty()) {
        value(v, true);
        return result;
      }
    }
  }
  if (Confluent()) return ReduceOnePath(t);
  result.Append(std::make_shared<Term>(t));
  // The keys of every term that has stood in the result, and of those in the
  // step list. A term rewritten once is not taken up again: its rewrites are
  // in the list already, so the normal forms found are the same.
  std::unordered_set<String> seen{t.Key()};
  std::unordered_set<String> inStep;
  std::vector<TermRef> step;
  bool changed = false;
  bool passChanged = true;
  while (passChanged) {
    passChanged = false;
    // A pass tries every term of the list once: a term that no rule rewrites
    // keeps its place, one that is rewritten leaves it, and its rewrites
    // follow the terms kept, in the order found, to be tried in the next pass.
    std::vector<TermRef> kept(1);
    std::vector<TermRef> found;
    for (Integer k = 1; k <= result.Number(); ++k) {
      const TermRef current = result.T[k];
      if (!Work->Step(TryCost(*current))) return Terms();
      bool rewritten = false;
      Integer rewrites = 0;
      for (Integer l = 1; l <= Number(); ++l) {
        const Equation& e = *Eqn[l];
        // A rule whose sides are equal would rewrite the term into itself.
        if (!e.Equality || l == SkipEquation || e.LHS->Length() > current->Length() || e.LHS->Equal(*e.RHS))
          continue;
        e.ForEachRewrite(*current, [&](const std::vector<String>& words) {
          rewritten = true;
          ++rewrites;
          String key = Term::KeyOf(words);
          if (seen.count(key) != 0 || !inStep.insert(key).second) return;
          auto u = std::make_shared<Term>();
          u->Word = words;
          step.push_back(std::move(u));
        });
      }
      // Each rewrite made a term of about this length: its words copied,
      // its key made and looked up.
      if (rewrites > 0 && !Work->Step(rewrites * current->Length() * kMadeTermCost)) return Terms();
      if (rewritten) {
        for (const TermRef& u : step)
          if (seen.insert(u->Key()).second) found.push_back(u);
        step.clear();
        inStep.clear();
        passChanged = changed = true;
      } else {
        kept.push_back(current);
      }
    }
    kept.insert(kept.end(), found.begin(), found.end());
    result.T = std::move(kept);
  }
  for (Integer i = 1; i <= result.Number(); ++i)
    if (result.T[i]->Erase(Lex)) changed = true;
  result.RemoveDuplicates();
  if (!changed) result.Clear();
  return result;
}

Integer Equations::TryCost(const Term& t) const {
  const Integer n = t.Length();
  Integer cost = 0;
  for (Integer l = 1; l <= Number(); ++l) {
    const Integer m = Eqn[l]->LHS->Length();
    // A rule that cannot fit is passed over at a glance.
    cost += m <= n ? (n - m + 1) * std::max<Integer>(m, 1) : 1;
  }
  return cost;
}

Terms Equations::ReduceOnePath(const Term& t) {
  // On confluent rules every path ends in the same normal form: follow one.
  auto u = std::make_shared<Term>(t);
  bool changed = false;
  bool rewrote = true;
  while (rewrote) {
    if (!Work->Step(TryCost(*u))) return Terms();
    rewrote = false;
    for (Integer l = 1; l <= Number() && !rewrote; ++l) {
      const Equation& e = *Eqn[l];
      if (!e.Equality || e.LHS->Length() > u->Length() || e.LHS->Equal(*e.RHS)) continue;
      TermRef next;
      e.ForEachRewrite(*u, [&](const std::vector<String>& words) {
        if (next) return;
        next = std::make_shared<Term>();
        next->Word = words;
      });
      if (next) {
        u = next;
        rewrote = changed = true;
      }
    }
  }
  if (u->Erase(Lex)) changed = true;
  Terms result;
  if (changed) result.Append(u);
  return result;
}

// ---------------------------------------------------------------------------
// Inter-reduction

bool Equations::SortNormalForms(Terms& nf) {
  const Integer n = nf.Number();
  // The sort compares every pair, and orders two words by their places in
  // the lexicon, each found by looking through it word by word.
  if (n > 1 && !Work->Step(n * n * (1 + Lex.Number() * kLookUpCost))) return false;
  nf.SortDescending(Lex);
  return true;
}

bool Equations::Clash(const Equation& e) const {
  // A side without words has no first word and so no entity to clash.
  if (e.LHS->Length() == 0 || e.RHS->Length() == 0) return false;
  const String& a = e.LHS->Word[1];
  const String& b = e.RHS->Word[1];
  return Lexicon::Entity(a) && Lexicon::Entity(b) && a != b;
}

bool Equations::Simplify() {
  WorkScope scope(*Work);
  bool result = false;
  for (Integer i = 1; i <= Number(); ++i) {
    Equation& e = *Eqn[i];
    if (e.Equality) {
      Terms nf = ReduceWith(*e.RHS, true);
      if (Halted()) return result;
      if (nf.Number() > 0) {
        result = true;
        if (!SortNormalForms(nf)) return result;
        e.RHS = nf.T[nf.Number()];
      }
      if (Clash(e)) {
        Inconsistent = true;
        return result;
      }
    }
    if (!Work->Step()) return result;
  }
  return result;
}

bool Equations::Collapse() {
  WorkScope scope(*Work);
  bool result = false;
  for (Integer n = Number(); n >= 1; --n) {
    Equation& e = *Eqn[n];
    if (e.Equality) {
      SkipEquation = n;
      Terms nf = ReduceWith(*e.LHS, true);
      SkipEquation = 0;
      if (Halted()) return result;
      if (nf.Number() > 0) {
        result = true;
        if (nf.Member(*e.RHS)) {
          Remove(n);
          return true;
        }
        if (!SortNormalForms(nf)) return result;
        e.LHS = nf.T[1];
        e.Orient(Lex);
        if (Clash(e)) {
          Inconsistent = true;
          return true;
        }
      }
    }
    if (!Work->Step()) return result;
  }
  return result;
}

bool Equations::SimplifyU() {
  WorkScope scope(*Work);
  bool result = false;
  auto least = [&](TermRef& side) {
    Terms nf = ReduceWith(*side, true);
    if (nf.Number() == 0) return;
    result = true;
    if (!SortNormalForms(nf)) return;
    side = nf.T[nf.Number()];
  };
  for (Integer i = 1; i <= Number(); ++i) {
    Equation& e = *Eqn[i];
    if (!e.Equality) {
      least(e.LHS);
      if (Halted()) return result;
      least(e.RHS);
      if (Halted()) return result;
      if (e.LHS->Equal(*e.RHS)) {
        Inconsistent = true;
        return result;
      }
    }
    if (!Work->Step()) return result;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Overlaps and deduction

void Equations::AppendOverlaps(const Term& t1, const Term& t2, bool proper, Terms& out) {
  const Integer n1 = t1.Length(), n2 = t2.Length();
  Integer most = std::min(n1, n2);
  if (proper) most = std::min(most, std::max(n1, n2) - 1);
  for (Integer k = 1; k <= most; ++k) {
    bool match = true;
    for (Integer m = 1; m <= k && match; ++m) match = t1.Word[n1 - k + m] == t2.Word[m];
    if (!match) continue;
    auto u = std::make_shared<Term>(t1);
    u->Conjecture = false;
    u->Word.insert(u->Word.end(), t2.Word.begin() + k + 1, t2.Word.end());
    out.Append(u);
  }
}

Terms Equations::MatchTerms(const Term& t1, const Term& t2) {
  Terms out;
  AppendOverlaps(t1, t2, false, out);
  return out;
}

std::vector<Equations::Overlap> Equations::FindOverlaps() {
  std::vector<Overlap> found;
  std::unordered_set<String> seen;
  for (Integer i = 1; i <= Number(); ++i) {
    const Equation& a = *Eqn[i];
    if (!a.Equality || Lexicon::Ground(a.LHS->Tail())) {
      if (!Work->Step()) return found;
      continue;
    }
    for (Integer j = 1; j <= Number(); ++j) {
      const Equation& b = *Eqn[j];
      Integer units = 1;
      if (b.Equality) {
        Terms terms;
        // An equation overlaps itself too, short of the whole left side.
        AppendOverlaps(*a.LHS, *b.LHS, i == j, terms);
        for (Integer k = 1; k <= terms.Number(); ++k)
          if (seen.insert(terms.T[k]->Key()).second)
            found.push_back({terms.T[k], a.LHS->Key(), b.LHS->Key()});
        // The sides were matched at every overlap of up to all their words,
        // and each overlap found made a term of both.
        const Integer n1 = a.LHS->Length(), n2 = b.LHS->Length();
        units = n1 * n2 + terms.Number() * (n1 + n2) * kMadeTermCost;
      }
      if (!Work->Step(units)) return found;
    }
  }
  return found;
}

Terms Equations::Matches() {
  WorkScope scope(*Work);
  Terms out;
  for (const Overlap& o : FindOverlaps()) out.Append(o.term);
  return out;
}

bool Equations::Deduce() {
  WorkScope scope(*Work);
  std::vector<Overlap> found = FindOverlaps();
  if (Halted()) return false;

  std::unordered_set<String> leftSides;
  for (Integer i = 1; i <= Number(); ++i)
    if (Eqn[i]->Equality) leftSides.insert(Eqn[i]->LHS->Key());
  auto stale = [&](Integer k) {
    return leftSides.count(matchSources_[k].first) == 0 || leftSides.count(matchSources_[k].second) == 0;
  };

  // Take over the overlaps: new ones unsettled; a settled one is tried again
  // once a left side it came from has changed.
  std::vector<Integer> current;
  std::vector<Boolean> refound(static_cast<std::size_t>(MatchedTerms.Number()) + 1, false);
  for (const Overlap& o : found) {
    auto [it, isNew] = matchedIndex_.emplace(o.term->Key(), MatchedTerms.Number() + 1);
    Integer k = it->second;
    if (isNew) {
      MatchedTerms.Append(o.term);
      MatchTried.push_back(false);
      matchSources_.push_back(o);
      orphan_.push_back(false);
    } else {
      refound[static_cast<std::size_t>(k)] = true;
      if (MatchTried[k] && (orphan_[k] || stale(k))) MatchTried[k] = false;
      matchSources_[k] = o;
      orphan_[k] = false;
    }
    current.push_back(k);
  }
  for (Integer k = 1; k < static_cast<Integer>(refound.size()); ++k) {
    if (refound[static_cast<std::size_t>(k)] || orphan_[k]) continue;
    if (MatchTried[k] && stale(k)) MatchTried[k] = false;
    orphan_[k] = true;
  }

  bool result = false;
  auto settle = [&](Integer k) {
    Terms nf = ReduceWith(*MatchedTerms.T[k], true);
    if (Halted()) return;
    Integer n = nf.Number();
    if (n >= 2) {
      if (!SortNormalForms(nf)) return;
      result = true;
      auto e = std::make_shared<Equation>();
      e->LHS = nf.T[n - 1];
      e->RHS = nf.T[n];
      e->Equality = true;
      Append(e);
    }
    MatchTried[k] = n <= 2;
  };
  for (Integer k = 1; k <= MatchedTerms.Number(); ++k) {
    if (!MatchTried[k]) settle(k);
    if (Halted() || !Work->Step()) return result;
  }
  // At rest every overlap of the present rules must join: a settled term
  // whose rules were rewritten since may no longer do so.
  if (!result) {
    for (Integer k : current) {
      settle(k);
      if (Halted() || !Work->Step()) return result;
    }
  }
  return result;
}

// ---------------------------------------------------------------------------
// Deduced data facts

void Equations::CompleteData() {
  WorkScope scope(*Work);
  DeducedData = std::make_shared<DataRules>();
  auto rewrite = [&](Term& t) {
    Terms r = ReduceWith(t, false);
    if (r.Number() > 0) t.Copy(*r.T[1]);
  };
  for (Integer i = 1; i <= Number(); ++i) {
    const EquationRef e = Eqn[i];
    if (e->Equality) {
      for (Integer f = 1; f <= Data.NumberOfFunctions(); ++f) {
        const auto fi = static_cast<std::size_t>(f);
        if (Platform::SameText(e->LHS->Tail(), Data.Functions[fi]) && e->LHS->Length() > 0) {
          const StringVector& names = Data.Names[fi];
          const StringVector& values = Data.Values[fi];
          for (Integer k = 1; k <= names.Number() && k <= values.Number(); ++k) {
            Term left;
            left.Copy(*e->LHS);
            left.Word.back() = values.Name[k];
            rewrite(left);
            if (Halted()) return;
            Term right;
            right.Copy(*e->RHS);
            right.Append(names.Name[k]);
            rewrite(right);
            if (Halted()) return;
            if (!left.Equal(right)) {
              if (left.Length() == 2 && right.Length() == 1) {
                DeducedData->AddFromString(left.ToString() + " = " + right.ToString());
              } else if (left.Length() == 1 && right.Length() == 2) {
                DeducedData->AddFromString(right.ToString() + " = " + left.ToString());
              }
            }
            if (!Work->Step()) return;
          }
        }
        if (!Work->Step()) return;
      }
    }
    if (!Work->Step()) return;
  }
}

// ---------------------------------------------------------------------------
// Completion

bool Equations::SameRulesAsAtRest() const {
  // By content, not by address: an equation made where a removed one stood
  // must not pass for it.
  std::size_t n = 0;
  for (Integer i = 1; i <= Number(); ++i) {
    const Equation& e = *Eqn[i];
    if (!e.Equality) continue;
    if (n >= restRules_.size() || !e.LHS->Equal(*restRules_[n].LHS) || !e.RHS->Equal(*restRules_[n].RHS)) return false;
    ++n;
  }
  return n == restRules_.size();
}

void Equations::MarkAtRest() {
  // Every overlap of the rules joins, so the rules are confluent, unless a
  // rule takes no part in the overlaps (a left side that ends in an entity),
  // or matches identity words that rewriting removes.
  atRest_ = true;
  for (Integer i = 1; i <= Number() && atRest_; ++i) {
    const Equation& e = *Eqn[i];
    if (!e.Equality) continue;
    if (e.LHS->Length() == 0 || Lexicon::Ground(e.LHS->Tail())) atRest_ = false;
    for (Integer k = 1; k <= e.LHS->Length(); ++k)
      if (Platform::SameText(e.LHS->Word[k], "i")) atRest_ = false;
  }
  restRules_.clear();
  for (Integer i = 1; i <= Number(); ++i)
    if (Eqn[i]->Equality) restRules_.push_back({std::make_shared<Term>(*Eqn[i]->LHS), std::make_shared<Term>(*Eqn[i]->RHS)});
}

bool Equations::Confluent() const { return atRest_ && SkipEquation == 0 && SameRulesAsAtRest(); }

Halt Equations::KnuthBendixAll(bool complete) {
  WorkScope scope(*Work);
  atRest_ = false;
  Reductions = 0;
  const Integer start = GrowthStart > 0 ? GrowthStart : Number();
  Orient();
  auto stopped = [&] { return Inconsistent || Halted(); };
  while (true) {
    bool changed = Simplify();
    if (stopped()) break;
    changed = Collapse() || changed;
    if (stopped()) break;
    changed = SimplifyU() || changed;
    if (stopped()) break;
    if (!changed) {
      changed = Deduce();
      if (Halted()) break;
    }
    if (Number() > 4 * start) {
      Work->Stop(Halt::GrowthBound);
      break;
    }
    if (!Work->Step()) break;
    if (!changed) {
      MarkAtRest();
      // Come to rest, the beliefs are no longer a completion cut short.
      GrowthStart = 0;
      if (complete) ReduceDeduceU();
      if (!Halted()) CompleteData();
      break;
    }
  }
  Stopped = Work->Reason();
  // Beliefs left by a completion cut short grow, when completed again, no
  // further than that completion allowed them to.
  if (Stopped != Halt::None && Stopped != Halt::Cancelled) GrowthStart = start;
  return Stopped;
}
