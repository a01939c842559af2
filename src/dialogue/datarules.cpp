/*
 * Stores facts as parallel lists of functions, persons and values, and answers look-ups over them
 * and over the conjecture lines drawn from them. A question runs from a term's words through
 * FunctionOf, which picks the function, to FactPosition, which picks the place that Lookup or
 * NumberOf reads. Both rest on two lazily grown indexes, brought up to date by SyncFunctions and
 * SyncPersons at the time of the look-up. Appending therefore needs no call, while replacing
 * entries, as Copy does, must be followed by Reindex. Positions start at 1, so 0 is free to mean
 * "not found".
 */
#include "dialogue/datarules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dialogue/term.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/text.h"

// One slot more than n, because levels are counted from 1 and slot 0 stays unused.
void StringVectors::Constructor(Integer n) {
  Name.resize(static_cast<std::size_t>(n) + 1);
  Vector.resize(static_cast<std::size_t>(n) + 1);
}

bool DataRules::TextLess::operator()(const String& a, const String& b) const {
  return Platform::CompareText(a, b) < 0;
}

// Const because the index members are mutable: dropping them changes no fact. Both person lists
// keep a slot 0, and the next look-up reads everything again from the first entry.
void DataRules::Reindex() const {
  functionIndex_.clear();
  functionsIndexed_ = 0;
  personIndex_.assign(1, PersonIndex());
  personsIndexed_.assign(1, 0);
}

void DataRules::SyncFunctions() const {
  Integer n = NumberOfFunctions();
  // Fewer functions than were indexed means the stored positions are stale. A change that leaves
  // the count alone goes unnoticed here.
  if (n < functionsIndexed_) Reindex();
  // emplace leaves an existing key alone, so a repeated name keeps its first position.
  for (Integer f = functionsIndexed_ + 1; f <= n; ++f) functionIndex_.emplace(Functions[f], f);
  functionsIndexed_ = n;
  personIndex_.resize(static_cast<std::size_t>(n) + 1);
  personsIndexed_.resize(static_cast<std::size_t>(n) + 1, 0);
}

Integer DataRules::FunctionID(const String& name) const {
  SyncFunctions();
  auto it = functionIndex_.find(name);
  return it == functionIndex_.end() ? 0 : it->second;
}

Integer DataRules::FunctionOf(const String& name, const String& person) const {
  const Integer first = FunctionID(name);
  if (first == 0) return 0;
  // All functions of the name are tried for the exact spelling before case is ignored for any.
  // With "age" at 1 holding Bob and at 3 holding BOB, asking for BOB gives 3; a single pass
  // ignoring case would stop at 1. The scan can start at first because no earlier function has the
  // name.
  for (const bool exact : {true, false})
    for (Integer f = first; f <= NumberOfFunctions(); ++f)
      if ((f == first || Platform::SameText(Functions[static_cast<std::size_t>(f)], name)) &&
          FactPosition(f, person, exact) != 0)
        return f;
  return first;
}

void DataRules::SyncPersons(Integer f, ReasonerWork* work) const {
  const auto fi = static_cast<std::size_t>(f);
  // Must come before the references below are taken, since growing the lists can move their
  // elements.
  if (fi >= personIndex_.size()) SyncFunctions();
  const StringVector& names = Names[fi];
  // A reference to the stored count, so progress survives an early return: the next call resumes
  // at the first entry not yet handled.
  Integer& done = personsIndexed_[fi];
  PersonIndex& index = personIndex_[fi];
  if (names.Number() < done) {
    index.clear();
    done = 0;
  }
  for (; done < names.Number(); ++done) {
    if (StopAsked(work)) return;
    const Integer j = done + 1;
    const String& name = names.Name[j];
    // The key ignores case, so all spellings share one entry. For Ann, ANN, Ann, ann at 1 to 4,
    // First is 1 and Others becomes 2 and 4; position 3 repeats a known spelling and is dropped.
    auto [it, added] = index.emplace(name, PersonPlaces{j, {}});
    if (added || names.Name[it->second.First] == name) continue;
    std::vector<Integer>& others = it->second.Others;
    if (std::none_of(others.begin(), others.end(), [&](Integer k) { return names.Name[k] == name; }))
      others.push_back(j);
  }
}

Integer DataRules::FactPosition(Integer f, const String& person, bool exact) const {
  const auto fi = static_cast<std::size_t>(f);
  if (fi >= Names.size() || fi >= Values.size()) return 0;
  SyncPersons(f);
  const PersonIndex& index = personIndex_[fi];
  auto it = index.find(person);
  if (it == index.end()) return 0;
  const StringVector& names = Names[fi];
  Integer j = it->second.First;
  // First may be another spelling. With Ann at 1 and ANN at 2, "ANN" moves to 2, while "aNN" stays
  // at 1, or gives 0 when exact is asked.
  if (names.Name[j] != person) {
    const std::vector<Integer>& others = it->second.Others;
    auto other = std::find_if(others.begin(), others.end(), [&](Integer k) { return names.Name[k] == person; });
    if (other != others.end()) j = *other;
    else if (exact) return 0;
  }
  // A name whose value has not been appended counts as no fact, which keeps callers from reading
  // past the end of Values.
  return j > Values[fi].Number() ? 0 : j;
}

bool DataRules::HasFacts(const String& person) const {
  SyncFunctions();
  for (Integer f = 1; f <= NumberOfFunctions(); ++f)
    if (FactPosition(f, person, true) != 0) return true;
  return false;
}

bool DataRules::IsPerson(const String& person) const {
  if (person.empty()) return false;
  // Row names are searched too, because a row may have no fact in any function.
  if (AllNames)
    for (Integer i = 1; i <= AllNames->Number(); ++i)
      if (AllNames->Name[static_cast<std::size_t>(i)] == person) return true;
  return HasFacts(person);
}

String DataRules::Heading(Integer f) const {
  const auto fi = static_cast<std::size_t>(f);
  if (fi < Headings.size() && !Headings[fi].empty()) return Headings[fi];
  return fi < Functions.size() ? Functions[fi] : String();
}

String DataRules::Lookup(Integer f, const String& person) const {
  const Integer j = FactPosition(f, person);
  return j == 0 ? String() : Values[static_cast<std::size_t>(f)].Name[j];
}

std::optional<double> DataRules::NumberOf(const String& function, const String& person) const {
  const Integer f = FunctionOf(function, person);
  if (f == 0) return std::nullopt;
  const Integer j = FactPosition(f, person);
  const auto fi = static_cast<std::size_t>(f);
  // Numbers can be shorter than the facts, or lack the function altogether, so both indexes are
  // checked before reading.
  if (j == 0 || fi >= Numbers.size() || static_cast<std::size_t>(j) >= Numbers[fi].size()) return std::nullopt;
  const double x = Numbers[fi][static_cast<std::size_t>(j)];
  if (std::isnan(x)) return std::nullopt;
  return x;
}

String DataRules::Reduce(const Term& t) const {
  Integer n = t.Length();
  if (n == 0) return String();
  String function = t.Word[1];
  // Everything but the last word is the function: "savings ratio Ann" asks for "savings ratio" of
  // Ann.
  for (Integer i = 2; i <= n - 1; ++i) function += " " + t.Word[i];
  return StringReduce(function, t.Word[n]);
}

String DataRules::StringReduce(const String& function, const String& person) const {
  const Integer f = FunctionOf(function, person);
  if (f == 0) return String();
  return Lookup(f, person);
}

void DataRules::Copy(const DataRules& other) {
  Integer n = other.NumberOfFunctions();
  // The extra 1 takes the unused slot 0 along, so positions stay the same in the copy.
  Functions.assign(other.Functions.begin(), other.Functions.begin() + n + 1);
  Names.resize(static_cast<std::size_t>(n) + 1);
  Values.resize(static_cast<std::size_t>(n) + 1);
  for (Integer f = 1; f <= n; ++f) {
    const auto fi = static_cast<std::size_t>(f);
    Names[fi] = fi < other.Names.size() ? other.Names[fi] : StringVector();
    Values[fi] = fi < other.Values.size() ? other.Values[fi] : StringVector();
  }
  // The entries were replaced in place, possibly by just as many, which the count checks of the
  // index would miss.
  Reindex();
}

std::optional<DataRules::ConjectureParts> DataRules::ReadPremise(const String& rest) const {
  // The longest function that begins the bracket and leaves a value in it.
  Integer best = 0;
  Integer bestLength = 0;
  for (Integer f = 1; f <= NumberOfFunctions(); ++f) {
    const String& name = Functions[static_cast<std::size_t>(f)];
    const Integer length = Platform::CharCount(name);
    // Only a strictly longer name replaces the best, so the first of equally long names stays.
    if (length <= bestLength) continue;
    if (!Platform::SameText(Platform::LeftChars(rest, length + 1), name + " ")) continue;
    // A name that leaves no closing ") = " behind it is passed over, so a shorter one can still
    // match.
    if (Platform::FindText(Platform::MidChars(rest, length + 2), ") = ") == 0) continue;
    best = f;
    bestLength = length;
  }
  ConjectureParts parts;
  if (best != 0) {
    // Skips the name and the blank after it. For "savings ratio (%) VeryHigh) = High" the name has
    // 17 characters, so after starts at 19; close is then 9, the premise value its first 8
    // characters, and the conclusion value starts at 13.
    const String after = Platform::MidChars(rest, bestLength + 2);
    const Integer close = Platform::FindText(after, ") = ");
    parts.Premise = Platform::LeftChars(rest, bestLength);
    parts.PremiseValue = Platform::LeftChars(after, close - 1);
    parts.ConclusionValue = Platform::MidChars(after, close + 4);
    return parts;
  }
  // A premise function this object does not hold: the bracket's last word
  // is its value.
  const Integer close = Platform::FindText(rest, ")");
  // For "colour red) = Tall", close is 11 and eq 13: the bracket is "colour red", the premise its
  // first 10 - 3 - 1 = 6 characters, and the conclusion value starts at 15.
  const Integer eq = Platform::FindText(rest, "=");
  if (close == 0 || eq == 0) return std::nullopt;
  const String bracket = Platform::LeftChars(rest, close - 1);
  parts.PremiseValue = StringRoutines::LastWord(bracket);
  parts.Premise = Platform::LeftChars(bracket, Platform::CharCount(bracket) - Platform::CharCount(parts.PremiseValue) - 1);
  parts.ConclusionValue = Platform::MidChars(rest, eq + 2);
  return parts;
}

std::optional<DataRules::ConjectureParts> DataRules::ReadConjecture(const String& line) const {
  Integer bestLength = 0;
  for (Integer f = 1; f <= NumberOfFunctions(); ++f) {
    const String& name = Functions[static_cast<std::size_t>(f)];
    const Integer length = Platform::CharCount(name);
    if (length > bestLength && Platform::SameText(Platform::LeftChars(line, length + 2), name + " (")) bestLength = length;
  }
  if (bestLength == 0) {
    const Integer open = Platform::FindText(line, " (");
    if (open == 0) return std::nullopt;
    bestLength = open - 1;
  }
  // Skips the blank and the bracket after the conclusion: in "height (age Old) = Tall" the name
  // has 6 characters and the premise starts at 9.
  std::optional<ConjectureParts> parts = ReadPremise(Platform::MidChars(line, bestLength + 3));
  if (parts) parts->Conclusion = Platform::LeftChars(line, bestLength);
  return parts;
}

String DataRules::ConjectureReduce(const Term& t) const {
  Integer n = t.Length();
  if (n == 0) return String();
  const String person = t.Word[n];
  String function = t.Word[1];
  for (Integer i = 2; i <= n - 1; ++i) function += " " + t.Word[i];
  const String prefix = function + " (";
  const Integer prefixLength = Platform::CharCount(prefix);
  if (SConjectures) {
    for (Integer i = 1; i <= SConjectures->Number(); ++i) {
      const String& line = SConjectures->Name[i];
      if (!Platform::SameText(Platform::LeftChars(line, prefixLength), prefix)) continue;
      // The line may be about a longer function that begins with this one.
      const std::optional<ConjectureParts> parts = ReadConjecture(line);
      if (!parts || !Platform::SameText(parts->Conclusion, function)) continue;
      // The premise is checked against stored facts, not other conjectures, so conjectures are not
      // chained. "height (age Old) = Tall" answers "height Ann" with Tall if Ann's age is Old. The
      // first line that applies wins.
      if (Platform::SameText(StringReduce(parts->Premise, person), parts->PremiseValue)) return parts->ConclusionValue;
    }
  }
  if (Predictions) {
    const String text = t.ToString();
    for (Integer i = 1; i <= Predictions->Number(); ++i) {
      const String& line = Predictions->Name[i];
      Integer at = Platform::FindText(line, " = ");
      if (at == 0) continue;
      // A prediction names function and person together, so the whole term is compared with the
      // text before " = ".
      if (Platform::SameText(Platform::LeftChars(line, at - 1), text)) return Platform::MidChars(line, at + 3);
    }
  }
  return String();
}

bool DataRules::AddFromString(const String& s) {
  std::size_t at = s.find('=');
  if (at == String::npos) return false;
  String value = Platform::TrimBlanks(s.substr(at + 1));
  String left = Platform::TrimBlanks(s.substr(0, at));
  String person = StringRoutines::LastWord(left);
  // The 1 is the blank before the person: "savings ratio Ann" gives 17 - 3 - 1 = 13. A left part
  // of one word gives an empty function name.
  Integer functionLength = Platform::CharCount(left) - Platform::CharCount(person) - 1;
  String function = functionLength > 0 ? Platform::LeftChars(left, functionLength) : String();
  Integer f = FunctionID(function);
  if (f == 0) {
    // A copy holds functions without their per-function entries; keep the
    // lists parallel before one more function is added.
    const std::size_t n = Functions.size();
    Categorical.resize(n, true);
    Subsets.resize(n);
    Clusters.resize(n);
    Functions.push_back(function);
    // A function first met in a fact has no clustering, so later numbers stated for it are kept as
    // text.
    Categorical.push_back(true);
    StringVector names, values;
    names.Append(person);
    values.Append(value);
    Names.push_back(std::move(names));
    Values.push_back(std::move(values));
    Subsets.emplace_back(0);
    Clusters.push_back(nullptr);
    return true;
  }
  const auto fi = static_cast<std::size_t>(f);
  Names[fi].Append(person);
  // The bounds are checked because a function taken over by Copy may have no entry in these lists.
  bool clustered = fi < Categorical.size() && !Categorical[fi] && fi < Clusters.size() && Clusters[fi];
  double number = std::numeric_limits<double>::quiet_NaN();
  // A value that is no number is stored as the word given, and its number stays NaN.
  if (clustered && StringRoutines::NumberQ(value)) {
    number = Platform::TextToNumber(value);
    Integer k = Clusters[fi]->Category(number);
    value = Category(function, k);
  }
  Values[fi].Append(value);
  if (clustered) {
    // The number stands beside its fact, so that a later statement is
    // judged by what was said, not by the word it became.
    if (Numbers.size() <= fi) Numbers.resize(fi + 1);
    std::vector<double>& numbers = Numbers[fi];
    // Relies on the name having been appended above: the size becomes the fact count plus slot 0,
    // so back() belongs to this fact. Earlier facts without a number are filled with NaN.
    numbers.resize(static_cast<std::size_t>(Names[fi].Number()) + 1, std::numeric_limits<double>::quiet_NaN());
    numbers.back() = number;
  }
  return true;
}

// The beginning of the name chooses the scale, ignoring case, so "Height of father" uses the
// height words. For k = 4 that gives Tall, an age gives Old, and a name matching no scale gives
// High.
String DataRules::Category(const String& name, Integer k) {
  if (k < 1 || k > 5) return String();
  const char* list = "VeryLow,Low,Moderate,High,VeryHigh";
  if (Platform::SameText(Platform::LeftChars(name, 3), "age") && Platform::CharCount(name) >= 3) {
    list = "VeryYoung,Young,Average,Old,VeryOld";
  } else if (Platform::SameText(Platform::LeftChars(name, 6), "height") && Platform::CharCount(name) >= 6) {
    list = "VeryShort,Short,Average,Tall,VeryTall";
  } else if (Platform::SameText(Platform::LeftChars(name, 4), "rate") && Platform::CharCount(name) >= 4) {
    list = "VerySlow,Slow,Average,Fast,VeryFast";
  }
  return Platform::FieldAt(list, ",", k);
}

String DataRules::ToString() const {
  String out;
  for (Integer f = 1; f <= NumberOfFunctions(); ++f) {
    const auto fi = static_cast<std::size_t>(f);
    // Lines come out by function, then in the order the facts were added, repeats included.
    for (Integer j = 1; j <= Names[fi].Number(); ++j)
      out += Functions[fi] + " " + Names[fi].Name[j] + " = " + Values[fi].Name[j] + Platform::LineEnd();
  }
  return out;
}

Integer DataRules::NameID(const String& person) const {
  if (!AllNames) return 0;
  Integer folded = 0;
  for (Integer i = 1; i <= AllNames->Number(); ++i) {
    const String& name = AllNames->Name[static_cast<std::size_t>(i)];
    if (name == person) return i;
    // Remembers the first match ignoring case but keeps looking, since an exact one may follow:
    // with rows Ann and ANN, "ANN" gives 2 and "aNN" gives 1.
    if (folded == 0 && Platform::SameText(name, person)) folded = i;
  }
  return folded;
}
