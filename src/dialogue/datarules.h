#pragma once
// DataRules: the data facts of a belief base, "function person = value", with
// the conjecture lists drawn from them. A function is a variable's name (one
// or more words), a person a row's name, a value a word. Every comparison of
// functions, persons and values ignores letter case (Platform::SameText and
// CompareText).
//
// Layout: Functions(f), Names(f) and Values(f) are parallel, 1-based; element
// j of Names(f).Name and Values(f).Name is one fact. Facts are only
// appended; a function or a fact that repeats is kept, and look-ups find the
// first. The collection of facts from the data windows may append to these
// lists directly; look-ups go through an index of (function, person) that
// takes in appended entries on the next look-up. A writer that changes an
// entry in place calls Reindex().
//
// Ownership: the object owns its lists (value semantics); Copy takes the
// functions and facts of another object and nothing else. Nothing here fails:
// an unknown function or person gives the empty text, and a line that is no
// fact line is refused with False.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/stringvector.h"
#include "numerics/kmeans.h"
#include "platform/types.h"

class Term;

// Per function, one entry per level: the level's text and its persons.
class StringVectors {
 public:
  std::vector<String> Name = std::vector<String>(1);
  std::vector<StringVector> Vector = std::vector<StringVector>(1);

  explicit StringVectors(Integer n = 0) { Constructor(n); }
  void Constructor(Integer n);
};

class DataRules {
 public:
  std::vector<String> Functions = std::vector<String>(1);
  std::vector<StringVector> Values = std::vector<StringVector>(1);
  std::vector<StringVector> Names = std::vector<StringVector>(1);
  std::vector<StringVectors> Subsets = std::vector<StringVectors>(1);
  std::optional<StringVector> SConjectures;
  std::vector<Boolean> Categorical = std::vector<Boolean>(1);
  std::vector<std::shared_ptr<Numerics::Clustering>> Clusters =
      std::vector<std::shared_ptr<Numerics::Clustering>>(1);
  Integer Support = 0;
  std::optional<StringVector> FConjectures;
  std::optional<StringVector> AllNames;
  std::optional<StringVector> Predictions;

  // The value of the term read as function words and a person (its last
  // word); "" when none.
  String Reduce(const Term& t) const;
  void Copy(const DataRules& other);
  // A conjectured value of t from the subset-conjecture lines, then from the
  // prediction lines; "" when none applies.
  String ConjectureReduce(const Term& t) const;
  String StringReduce(const String& function, const String& person) const;
  // Records the fact of a line "function person = value": the line is split
  // at its first "=" and both parts are trimmed; the person is the last word
  // of the left part. False, and nothing stored, for a line without "=".
  bool AddFromString(const String& s);
  // Category word k (1 to 5) of a clustered function of this name.
  static String Category(const String& name, Integer k);
  Integer FunctionID(const String& name) const;
  // Every fact as a line, each followed by the platform line end.
  String ToString() const;
  // Renews the function conjectures and predictions from the facts. They are
  // drawn by the conjecture miner, which is not part of this store; until
  // then the lists stay as they are.
  void FunctionConjectures() {}
  Integer NameID(const String& person) const;

  // Forgets the index, for a writer that changed entries in place.
  void Reindex() const;
  Integer NumberOfFunctions() const { return static_cast<Integer>(Functions.size()) - 1; }

 private:
  struct TextLess {
    bool operator()(const String& a, const String& b) const;
  };
  using TextIndex = std::map<String, Integer, TextLess>;
  // The first position of each function, and per function of each person.
  mutable TextIndex functionIndex_;
  mutable Integer functionsIndexed_ = 0;
  mutable std::vector<TextIndex> personIndex_ = std::vector<TextIndex>(1);
  mutable std::vector<Integer> personsIndexed_ = std::vector<Integer>(1);

  void SyncFunctions() const;
  // The value of the first fact of function f for person; "" when none.
  String Lookup(Integer f, const String& person) const;
};
