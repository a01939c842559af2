/*
 * Splits text into words and joins them again, cuts and cleans a term's words, and keeps lists of
 * shared terms. Both classes hold a filler in element 0, so loops run from 1 and a length is the
 * vector's size less one. Membership, union and the removal of repeats go by the words alone, so a
 * term and its conjectured twin count as one.
 */
#include "dialogue/term.h"

#include <set>

#include "dialogue/lexicon.h"
#include "platform/text.h"

void Term::FromString(const String& s) {
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(' ', start);
    if (end == String::npos) end = s.size();
    if (end > start) Word.push_back(s.substr(start, end - start));
    start = end + 1;
  }
}

String Term::KeyOf(const std::vector<String>& words) {
  String out;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (i > 1) out += ' ';
    out += words[i];
  }
  return out;
}

String Term::ToString() const { return Conjecture ? Key() + "?" : Key(); }

bool Term::Equal(const Term& other) const { return Word == other.Word; }

bool Term::Erase(const Lexicon& lex) {
  Integer n = Length();
  for (Integer k = 1; k < n; ++k) {
    if (Word[k] != "!") continue;
    // The sizes count the filler. For "a ! b Tom" k is 2: when Tom is ground the size becomes 2
    // and "a" is left, otherwise 3 and "a !" is left.
    if (lex.Ground(Word[n])) {
      Word.resize(k);
    } else {
      Word.resize(k + 1);
    }
    return true;
  }
  return false;
}

void Term::Copy(const Term& other) {
  Word = other.Word;
  Conjecture = other.Conjecture;
}

void Term::RemoveIdentity(std::vector<String>& words) {
  std::size_t k = 1;
  while (k < words.size() && words.size() >= 3) {
    if (words[k].size() == 1 && (words[k][0] == 'i' || words[k][0] == 'I')) {
      // k stays put, as the next word has moved into its place. The limit of 3 counts the filler,
      // so "i i" ends as "i".
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
}

String Term::Tail() const { return Length() > 0 ? Word.back() : String(); }

TermRef MakeTerm(const String& text) {
  auto t = std::make_shared<Term>();
  t->FromString(text);
  return t;
}

void Terms::Join(const Terms& other) {
  for (Integer i = 1; i <= other.Number(); ++i) T.push_back(other.T[i]);
}

String Terms::ToString() const {
  String out;
  for (Integer i = 1; i <= Number(); ++i) out += T[i]->ToString() + Platform::LineEnd();
  return out;
}

void Terms::Union(const Terms& other) {
  for (Integer i = 1; i <= other.Number(); ++i) AddIfNew(other.T[i]);
}

bool Terms::Member(const Term& t) const { return MemberK(t, Number()); }

void Terms::SortDescending(const Lexicon& lex) {
  Integer n = Number();
  for (Integer i = 1; i < n; ++i) {
    Integer choice = i;
    for (Integer j = i + 1; j <= n; ++j)
      if (lex.Ordered(*T[j], *T[choice])) choice = j;
    if (choice != i) std::swap(T[i], T[choice]);
  }
}

void Terms::AddIfNew(const TermRef& t) {
  if (!Member(*t)) T.push_back(t);
}

void Terms::RemoveDuplicates() {
  std::set<std::vector<String>> seen;
  std::vector<TermRef> kept(1);
  for (Integer k = 1; k <= Number(); ++k)
    if (seen.insert(T[k]->Word).second) kept.push_back(T[k]);
  // The list keeps its order and its filler, and a repeated term keeps the conjecture mark of its
  // first holder.
  T = std::move(kept);
}

bool Terms::MemberK(const Term& t, Integer k) const {
  for (Integer i = 1; i <= k && i <= Number(); ++i)
    if (T[i]->Equal(t)) return true;
  return false;
}

void Terms::Remove(Integer k) { T.erase(T.begin() + k); }
