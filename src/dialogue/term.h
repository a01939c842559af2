#pragma once
// Term: a sequence of words, the unit the reasoner rewrites, compares and
// orders; a term of two or more words reads as function words applied to its
// last word. Terms: an ordered list of terms used as a set of alternatives
// (the results of a rewriting, the normal forms of a term, overlap terms).
//
// Ownership: terms are shared objects (TermRef). A list holds references, and
// Union, Join, AddIfNew and Append put the very objects they are given into
// it, so one term can sit in several lists and in an equation at once; an
// operation that changes a term in place (FromString, Copy, Erase, Identity)
// is seen by every holder. Copy is the way to an independent term.
//
// Words are compared exactly (letter case counts); no operation fails. The
// text form is the words joined by single spaces, with "?" after the last
// word of a conjecture (a value that came from a data conjecture).

#include <memory>
#include <vector>

#include "platform/types.h"

class Lexicon;

class Term {
 public:
  // Words in elements 1 to Length(); element 0 is the empty text.
  std::vector<String> Word = std::vector<String>(1);
  bool Conjecture = false;

  Integer Length() const { return static_cast<Integer>(Word.size()) - 1; }
  // Appends the words of s: its fields at single spaces, empty fields
  // skipped. Only the space separates words.
  void FromString(const String& s);
  String ToString() const;
  // Same words at the same places, exactly; Conjecture is not compared.
  bool Equal(const Term& other) const;
  // Cuts the term at its first "!" before the last word: when the last word
  // is an entity the "!" goes too. True when it cut.
  bool Erase(const Lexicon& lex);
  void Copy(const Term& other);
  // Removes the identity words ("i", letter case ignored) while the term has
  // two or more words.
  void Identity() { RemoveIdentity(Word); }
  // Identity on a word list laid out as Word is.
  static void RemoveIdentity(std::vector<String>& words);
  // The last word; "" for a term without words.
  String Tail() const;
  void Append(const String& word) { Word.push_back(word); }
  // The words joined by single spaces, without the conjecture mark: the
  // exact key of the term.
  String Key() const { return KeyOf(Word); }
  static String KeyOf(const std::vector<String>& words);
};

using TermRef = std::shared_ptr<Term>;
// A new term holding the words of text.
TermRef MakeTerm(const String& text = String());

class Terms {
 public:
  // Terms in elements 1 to Number(); element 0 is empty.
  std::vector<TermRef> T = std::vector<TermRef>(1);

  Integer Number() const { return static_cast<Integer>(T.size()) - 1; }
  void Join(const Terms& other);
  // Each term's text followed by the platform line end (Platform::LineEnd):
  // the first term of such a text is what stands before its first line end.
  String ToString() const;
  // Appends each term of other that is not yet a member.
  void Union(const Terms& other);
  bool Member(const Term& t) const;
  // Greatest first under lex.Ordered (a selection sort: its cost is the
  // square of the list's length).
  void SortDescending(const Lexicon& lex);
  void AddIfNew(const TermRef& t);
  // Removes every term Equal to an earlier one; the first of each stays.
  // The cost grows with the length of the list, not its square.
  void RemoveDuplicates();
  // One of the first k terms is Equal to t (k from 0 to Number()).
  bool MemberK(const Term& t, Integer k) const;
  void Append(const TermRef& t) { T.push_back(t); }
  // Removes term k; the later terms move down one place.
  void Remove(Integer k);
  void Clear() { T.resize(1); }
};
