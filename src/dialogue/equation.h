#pragma once
// Equation: one belief, two terms that are equal ("=", Equality True) or
// unequal ("≠", Equality False). Completion orients it so that it rewrites its
// left side into its right side.
//
// Ownership: the sides are shared term objects (they may sit in term lists
// too); Copy gives new, independent sides. An equation read from a text with
// neither sign has no sides: FromString says so with False, and such an
// equation must never reach a belief base (the base refuses the line).

#include <memory>

#include "dialogue/term.h"

class Lexicon;

class Equation {
 public:
  TermRef LHS;
  TermRef RHS;
  bool Equality = false;

  // Splits s at its first "=", or else at its first "≠", into two new sides.
  // False, and nothing changed, when s holds neither sign.
  bool FromString(const String& s);
  String ToString() const;
  // Every term that one rewriting step with this equation makes from t, one
  // per occurrence of the left side (exact comparison), without duplicates;
  // identity words are removed from each. Empty when the left side does not
  // occur.
  Terms Reduce(const Term& t) const;
  // Calls visit with the word list (laid out as Term::Word) of each term of
  // Reduce(t), repeats included; the list is reused between calls.
  template <class Visit>
  void ForEachRewrite(const Term& t, Visit&& visit) const;
  // Swaps the sides unless lex.Ordered(LHS, RHS).
  void Orient(const Lexicon& lex);
  void Copy(const Equation& other);
  bool Equal(const Equation& other) const;
  bool HasSides() const { return LHS != nullptr && RHS != nullptr; }
};

template <class Visit>
void Equation::ForEachRewrite(const Term& t, Visit&& visit) const {
  const Integer n = t.Length();
  const Integer m = LHS->Length();
  std::vector<String> words;
  for (Integer i = 1; i <= n - m + 1; ++i) {
    bool match = true;
    for (Integer k = 1; k <= m && match; ++k) match = LHS->Word[k] == t.Word[i + k - 1];
    if (!match) continue;
    words.assign(t.Word.begin(), t.Word.begin() + i);
    words.insert(words.end(), RHS->Word.begin() + 1, RHS->Word.end());
    words.insert(words.end(), t.Word.begin() + i + m, t.Word.end());
    Term::RemoveIdentity(words);
    visit(words);
  }
}

using EquationRef = std::shared_ptr<Equation>;
// A new equation read from s; nullptr when s holds neither sign.
EquationRef MakeEquation(const String& s);

// The not-equal sign in UTF-8.
extern const char* const kNotEqualSign;
