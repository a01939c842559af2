/*
 * Turns a text into a belief of two terms split at its sign, and prints, rewrites with, orients,
 * copies and compares such beliefs; past the parsing, sides are used without a null check.
 */
#include "dialogue/equation.h"

#include "dialogue/lexicon.h"

const char* const kNotEqualSign = "\xE2\x89\xA0";

bool Equation::FromString(const String& s) {
  std::size_t at = s.find('=');
  std::size_t width = 1;
  bool equality = true;
  if (at == String::npos) {
    at = s.find(kNotEqualSign);
    // The sign is three bytes in UTF-8, so the right side starts at + 3.
    width = 3;
    equality = false;
  }
  if (at == String::npos) return false;
  LHS = MakeTerm(s.substr(0, at));
  // With the sign last, at + width equals the size and substr gives an empty string, not an
  // exception.
  RHS = MakeTerm(s.substr(at + width));
  Equality = equality;
  return true;
}

String Equation::ToString() const {
  return LHS->ToString() + (Equality ? " = " : String(" ") + kNotEqualSign + " ") + RHS->ToString();
}

Terms Equation::Reduce(const Term& t) const {
  Terms result;
  ForEachRewrite(t, [&](const std::vector<String>& words) {
    auto u = std::make_shared<Term>();
    // Copied, because the next rewrite overwrites the list.
    u->Word = words;
    result.AddIfNew(u);
  });
  return result;
}

void Equation::Orient(const Lexicon& lex) {
  if (!lex.Ordered(*LHS, *RHS)) std::swap(LHS, RHS);
}

void Equation::Copy(const Equation& other) {
  LHS = std::make_shared<Term>(*other.LHS);
  RHS = std::make_shared<Term>(*other.RHS);
  Equality = other.Equality;
}

bool Equation::Equal(const Equation& other) const {
  // Sides are compared in order, so "a = b" differs from "b = a".
  return Equality == other.Equality && LHS->Equal(*other.LHS) && RHS->Equal(*other.RHS);
}

EquationRef MakeEquation(const String& s) {
  auto e = std::make_shared<Equation>();
  if (!e->FromString(s)) return nullptr;
  return e;
}
