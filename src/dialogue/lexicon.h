#pragma once
// Lexicon: the ordered word list of one belief base. A word's position is its
// rank (an unlisted word has rank 0); with the split of words into entities
// (numbers in standard form and words that begin with a capital A to Z) and
// other words, the ranks define the reduction order of the reasoner:
//
// - words: every non-entity is greater than every entity; within a class the
//   higher rank is greater, and words of equal rank (unlisted words, or words
//   that differ only in letter case) are ordered by the exact code-point
//   comparison of their texts, so two different words are never equal;
// - terms: a longer term is greater; terms of equal length compare at their
//   first differing word. The order is strict and total on distinct terms and
//   compatible with putting words before and after, so rewriting with
//   oriented rules always ends.
//
// The list holds no two words equal without regard to letter case; ranks,
// new-word tests and the sorting of words ignore letter case (through
// Platform::SameText and CompareText). The lexicon owns its list; Copy makes
// an independent one. Nothing here fails.

#include <vector>

#include "platform/types.h"

class Term;
class Equation;
class Equations;

class Lexicon {
 public:
  // Words in elements 1 to the upper bound; element 0 is unused.
  std::vector<String> Words = std::vector<String>(1);

  static bool Entity(const String& w);
  // True when t1 is not smaller than t2.
  bool Ordered(const Term& t1, const Term& t2) const;
  // True when w1 is greater than w2.
  bool OrderedWords(const String& w1, const String& w2) const;
  static String Domain(const String& w);
  static bool Ground(const String& w);
  static String Codomain(const String& w);
  static void WordsFromEquations(const Equations& eqs, std::vector<String>& words);
  static void WordsFromEquation(const Equation& eq, std::vector<String>& words);
  static bool NewWord(const std::vector<String>& words, const String& w);
  static void WordsFromTerm(const Term& t, std::vector<String>& words);
  // One line per word: the word, " (", its rank, ")" and a carriage return.
  String ToString() const;
  void SortLocal(Integer first, Integer last);
  // True when a sorts after b: entities first, each class in text order.
  static bool Alphabetic(const String& a, const String& b);
  void SortWords();
  Integer Rank(const String& w) const;
  void AddWordsFromEquations(const Equations& eqs);
  // Moves the words of eq to the highest ranks.
  void HighWordsFromEquation(const Equation& eq);
  void Copy(const Lexicon& other) { Words = other.Words; }
  bool OrderedEquations(const Equation& e1, const Equation& e2) const;
  static String DomainTerm(const Term& t);
  static bool EntityTerm(const Term& t);

  Integer Number() const { return static_cast<Integer>(Words.size()) - 1; }
};
