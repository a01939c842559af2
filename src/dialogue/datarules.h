#pragma once
// DataRules: the data facts of a belief base, "function person = value", with
// the conjecture lists drawn from them. A function is a variable's name (one
// or more words), a person a row's name, a value a word. Every comparison of
// functions and values ignores letter case (Platform::SameText and
// CompareText). Persons are told apart by their exact text, as the reasoner
// tells its entities apart: rows named Ann and ANN are two persons. A person
// that no fact names exactly is found by its text ignoring letter case
// ("age BOB" is Bob's age when there is no BOB).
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
//
// The drawings take the work that bounds them, if any: each of their steps is
// a step of that work (see ReasonerWork), and once it halts a drawing
// returns, its list as far as it got. Without work a step is the main
// thread's yield.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/stringvector.h"
#include "numerics/kmeans.h"
#include "platform/types.h"

class ReasonerWork;
class Term;

// One function, or a function applied to another's values, laid out by the
// persons of AllNames: Values.Name(k) is its value for person k, "" for none.
class FunctionValues {
 public:
  StringVector Values;
  String Name;
};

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
  // The base functions, then the compositions, each laid out by AllNames
  // (1-based; rebuilt by FunctionConjectures).
  std::vector<FunctionValues> FValues = std::vector<FunctionValues>(1);
  // Per clustered function, parallel to its Names (1-based): the number that
  // each fact was measured or stated as, before it became a category word;
  // NaN for a fact given as a word. A function may have none (categorical
  // functions, and functions filled by a writer that keeps no numbers).
  std::vector<std::vector<double>> Numbers = std::vector<std::vector<double>>(1);
  // Per collected function (1-based, parallel to Functions as far as it
  // goes): the variable's heading as its data set writes it, where the
  // function's name is lower case. Empty for a function first met in a fact.
  std::vector<String> Headings = std::vector<String>(1);

  // The parts of a subset-conjecture line, "conclusion (premise value) =
  // conclusion value". Names and values may hold blanks and brackets
  // ("residuals (savings ratio (%) VeryHigh) = High"), so the line is read
  // by the function names it begins with, the longest first; a function
  // that this object does not hold is read as a word before " (" and a
  // last word of the bracket.
  struct ConjectureParts {
    String Conclusion, Premise, PremiseValue, ConclusionValue;
  };
  std::optional<ConjectureParts> ReadConjecture(const String& line) const;

  // The value of the term read as function words and a person (its last
  // word); "" when none.
  String Reduce(const Term& t) const;
  void Copy(const DataRules& other);
  // Renews SConjectures: a line "conclusion (premise value) = conclusion
  // value" for every level of one function whose persons (at least Support
  // of them) all hold one level of another function. Persons are compared
  // through hashed sets, so the cost is that of reading every level list once
  // per other function.
  void SubsetConjectures(ReasonerWork* work = nullptr);
  // Every text of a is in b (letter case ignored); True for an empty a.
  static bool SubsetQ(const StringVector& a, const StringVector& b);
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
  // The number that the first fact of the function for the person was
  // measured or stated as; none when the function keeps no number for it.
  std::optional<double> NumberOf(const String& function, const String& person) const;
  Integer FunctionID(const String& name) const;
  // The function of this name that holds a fact for the person: the same
  // variable in several data sets is a function of each, and the person's
  // fact is in the one of their data set. A fact for the person written
  // exactly so is taken before one written otherwise; the first function
  // of the name when none holds one, 0 when no function has the name.
  Integer FunctionOf(const String& name, const String& person) const;
  // The heading of function f as written, else its name.
  String Heading(Integer f) const;
  // The value of the first fact of function f for person; "" when none.
  String Lookup(Integer f, const String& person) const;
  // Whether some fact is about person, written exactly so.
  bool HasFacts(const String& person) const;
  // Whether person names a person: one that a fact is about, or a row's
  // name in AllNames, written exactly so.
  bool IsPerson(const String& person) const;
  // Every fact as a line, each followed by the platform line end.
  String ToString() const;
  // The facts and subset conjectures as theory text: one rule per subset
  // conjecture, the person type, a value type, a constant and a definition
  // per function. Without functions the person line is "data person" alone.
  String IsabelleString() const;
  // Renews FValues, FConjectures ("entry = later entry" for every two
  // entries that agree on at least one person and disagree on none) and
  // Predictions ("entry person = value" for every person on whom only one
  // entry of such a pair has a value). Nothing is drawn without AllNames.
  void FunctionConjectures(ReasonerWork* work = nullptr);
  // Builds FValues: the base entries, and at depth 2 or more every function
  // applied to every base entry (compositions giving no value are dropped).
  void ComposeFunctions(Integer depth, ReasonerWork* work = nullptr);
  Integer NameID(const String& person) const;
  // The function's value for each person named by an element of values;
  // with work, cut short (unfinished) once a stop is asked.
  StringVector Compose(const String& function, const StringVector& values, ReasonerWork* work = nullptr) const;
  // -1 when a and b disagree (letter case ignored) where both have a value,
  // else how many persons both have a value for.
  static Integer ValueSupport(const StringVector& a, const StringVector& b);
  // Appends the predictions of a conjectured pair of entries; with work,
  // cut short once a stop is asked.
  void FunctionPredictions(const FunctionValues& a, const FunctionValues& b, ReasonerWork* work = nullptr);

  // One step of collecting or drawing: a step of the work, or without work
  // the main thread's yield. False once the work has halted.
  static bool Step(ReasonerWork* work);
  static bool Halted(const ReasonerWork* work);
  // Inside a step over many persons: whether the work is stopped and is to
  // return now (ReasonerWork::StopAsked); never without work.
  static bool StopAsked(ReasonerWork* work);

  // Forgets the index, for a writer that changed entries in place.
  void Reindex() const;
  Integer NumberOfFunctions() const { return static_cast<Integer>(Functions.size()) - 1; }

 private:
  struct TextLess {
    bool operator()(const String& a, const String& b) const;
  };
  using TextIndex = std::map<String, Integer, TextLess>;
  // Per text ignoring letter case, the first position of a person written
  // so, and the first position of each other way it is written.
  struct PersonPlaces {
    Integer First = 0;
    std::vector<Integer> Others;
  };
  using PersonIndex = std::map<String, PersonPlaces, TextLess>;
  // The first position of each function, and per function of each person.
  mutable TextIndex functionIndex_;
  mutable Integer functionsIndexed_ = 0;
  mutable std::vector<PersonIndex> personIndex_ = std::vector<PersonIndex>(1);
  mutable std::vector<Integer> personsIndexed_ = std::vector<Integer>(1);

  // SubsetConjectures, with the maps of persons it makes held by the caller.
  template <class Maps>
  void DrawSubsets(Maps& levelsOfPerson, ReasonerWork* work);
  void SyncFunctions() const;
  // Takes the facts of function f appended since into its person index;
  // with work, as far as it goes before a stop is asked, the rest left for
  // the next.
  void SyncPersons(Integer f, ReasonerWork* work = nullptr) const;
  // The position of the first fact of function f for person in Names(f),
  // written exactly so, else written so ignoring letter case; 0 when none.
  // With exact, only a person written exactly so.
  Integer FactPosition(Integer f, const String& person, bool exact = false) const;
  // The premise and the values of a conjecture line, read from the text after
  // "conclusion (".
  std::optional<ConjectureParts> ReadPremise(const String& rest) const;
};
