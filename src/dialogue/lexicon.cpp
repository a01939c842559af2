/*
 * Keeps a word list whose positions decide which of two words, terms or equations is greater.
 * Equations are taken apart into terms and terms into words, and a word joins the list only if no
 * spelling of it is there yet. Equation comparison rests on term comparison, and that on word
 * comparison, so adding, moving or sorting words can change the outcome of later comparisons.
 */
#include "dialogue/lexicon.h"

#include "dialogue/equation.h"
#include "dialogue/equations.h"
#include "dialogue/term.h"
#include "numerics/stringroutines.h"
#include "platform/text.h"

namespace {

const String kGround = "Ground";
const String kOther = "\xC3\x9F";  // the letter sharp s

}  // namespace

bool Lexicon::Entity(const String& w) {
  if (w.empty()) return false;
  if (w[0] >= 'A' && w[0] <= 'Z') return true;
  return StringRoutines::NumberQ(w);
}

bool Lexicon::OrderedWords(const String& w1, const String& w2) const {
  bool e1 = Entity(w1), e2 = Entity(w2);
  if (e1 && !e2) return false;
  if (!e1 && e2) return true;
  Integer r1 = Rank(w1), r2 = Rank(w2);
  if (r1 != r2) return r2 < r1;
  // Equal ranks: the exact comparison keeps the order total. Byte order of
  // UTF-8 is the order of the code points.
  return w1 > w2;
}

bool Lexicon::Ordered(const Term& t1, const Term& t2) const {
  Integer n = t1.Length();
  if (n != t2.Length()) return t2.Length() < n;
  for (Integer i = 1; i <= n; ++i)
    if (t1.Word[i] != t2.Word[i]) return OrderedWords(t1.Word[i], t2.Word[i]);
  // Equal terms also give true, so a true result alone does not show that t1 is strictly greater.
  return true;
}

String Lexicon::Domain(const String& w) { return Entity(w) ? kGround : kOther; }

bool Lexicon::Ground(const String& w) { return Entity(w); }

String Lexicon::Codomain(const String& w) { return w == "!" ? kGround : kOther; }

void Lexicon::WordsFromEquations(const Equations& eqs, std::vector<String>& words) {
  for (Integer i = 1; i <= eqs.Number(); ++i) WordsFromEquation(*eqs.Eqn[i], words);
}

void Lexicon::WordsFromEquation(const Equation& eq, std::vector<String>& words) {
  WordsFromTerm(*eq.LHS, words);
  WordsFromTerm(*eq.RHS, words);
}

bool Lexicon::NewWord(const std::vector<String>& words, const String& w) {
  for (std::size_t i = 1; i < words.size(); ++i)
    if (Platform::SameText(words[i], w)) return false;
  return true;
}

void Lexicon::WordsFromTerm(const Term& t, std::vector<String>& words) {
  // Element 0 must exist before the first push_back: a word stored there would be skipped by
  // NewWord and Rank, which search from 1.
  if (words.empty()) words.resize(1);
  for (Integer i = 1; i <= t.Length(); ++i)
    if (NewWord(words, t.Word[i])) words.push_back(t.Word[i]);
}

String Lexicon::ToString() const {
  String out;
  for (Integer i = 1; i <= Number(); ++i)
    out += Words[i] + " (" + std::to_string(Rank(Words[i])) + ")\r";
  return out;
}

bool Lexicon::Alphabetic(const String& a, const String& b) {
  bool ea = Entity(a), eb = Entity(b);
  if (ea != eb) return !ea;
  return Platform::CompareText(a, b) > 0;
}

// Selection sort of the positions first to last only; words outside them keep their ranks.
void Lexicon::SortLocal(Integer first, Integer last) {
  for (Integer a = first; a < last; ++a) {
    Integer choice = a;
    for (Integer j = a + 1; j <= last; ++j)
      if (Alphabetic(Words[choice], Words[j])) choice = j;
    if (choice != a) std::swap(Words[a], Words[choice]);
  }
}

void Lexicon::SortWords() { SortLocal(1, Number()); }

Integer Lexicon::Rank(const String& w) const {
  for (Integer i = 1; i <= Number(); ++i)
    if (Platform::SameText(Words[i], w)) return i;
  return 0;
}

void Lexicon::AddWordsFromEquations(const Equations& eqs) { WordsFromEquations(eqs, Words); }

void Lexicon::HighWordsFromEquation(const Equation& eq) {
  std::vector<String> mine(1);
  WordsFromEquation(eq, mine);
  // Runs backward so that an erase shifts only words already checked. With a, b, c listed and an
  // equation of c, a, d, only b stays, k is 1, and a, c, d get ranks 2 to 4.
  for (Integer i = Number(); i >= 1; --i)
    if (!NewWord(mine, Words[i])) Words.erase(Words.begin() + i);
  Integer k = Number();
  Words.insert(Words.end(), mine.begin() + 1, mine.end());
  SortLocal(k + 1, Number());
}

bool Lexicon::OrderedEquations(const Equation& e1, const Equation& e2) const {
  // Equal left sides leave the decision to the right sides; the sign of either equation plays no
  // part.
  if (e1.LHS->Equal(*e2.LHS)) return Ordered(*e1.RHS, *e2.RHS);
  return Ordered(*e1.LHS, *e2.LHS);
}

String Lexicon::DomainTerm(const Term& t) { return Domain(t.Tail()); }

bool Lexicon::EntityTerm(const Term& t) { return t.Length() == 1 && Entity(t.Word[1]); }
