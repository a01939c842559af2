// The conjectures that DataRules draws from its facts: subset conjectures
// (one level of a function implies one level of another), function
// conjectures (two functions, or compositions of two, that agree on the
// persons), the predictions these imply, and the theory text.
//
// Values are compared ignoring letter case; persons by their exact text, and
// a person that the other list does not hold exactly by the text ignoring
// letter case. To keep the drawing near linear in the number of persons,
// texts are compared through hashed keys: persons in hashed sets, values as
// small integer codes.

#include <algorithm>
#include <unordered_map>

#include "data/besidework.h"
#include "dialogue/datarules.h"
#include "dialogue/reasonerwork.h"
#include "numerics/stringroutines.h"
#include "platform/coop.h"
#include "platform/text.h"

namespace {

// The key under which texts equal apart from letter case fall together.
String FoldKey(const String& s) {
  bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
  if (!ascii) return Platform::ToLower(s);
  String key = s;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return key;
}

// Text codes: 0 for the empty text, one code per case-folded text.
class Coder {
 public:
  std::int32_t Code(const String& s) {
    if (s.empty()) return 0;
    auto [it, added] = codes_.emplace(FoldKey(s), static_cast<std::int32_t>(codes_.size()) + 1);
    return it->second;
  }

 private:
  std::unordered_map<String, std::int32_t> codes_;
};

// -1 when the two disagree where both are non-zero, else how many places
// both are non-zero.
Integer CodedSupport(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) {
  Integer count = 0;
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 1; i < n; ++i) {
    if (a[i] == 0 || b[i] == 0) continue;
    if (a[i] != b[i]) return -1;
    ++count;
  }
  return count;
}

// Per person, what it stands for in one list: looked up by its exact text,
// else by its text ignoring letter case, so that Ann and ANN are two
// persons while "anna" still finds the one Anna. The folded keys are made
// at the first look-up that the exact texts miss.
template <class T>
class PersonMap {
 public:
  T& Exact(const String& person) { return exact_[person]; }
  const T* Find(const String& person) {
    if (auto it = exact_.find(person); it != exact_.end()) return &it->second;
    if (!folded_) {
      for (const auto& [text, value] : exact_) Merge(byFoldedKey_[FoldKey(text)], value);
      folded_ = true;
    }
    if (auto it = byFoldedKey_.find(FoldKey(person)); it != byFoldedKey_.end()) return &it->second;
    return nullptr;
  }

 private:
  // The levels of every person written so, or the first position.
  static void Merge(std::vector<Integer>& into, const std::vector<Integer>& more) {
    std::vector<Integer> merged;
    std::set_union(into.begin(), into.end(), more.begin(), more.end(), std::back_inserter(merged));
    into.swap(merged);
  }
  static void Merge(Integer& into, Integer first) { into = into == 0 ? first : std::min(into, first); }
  std::unordered_map<String, T> exact_;
  std::unordered_map<String, T> byFoldedKey_;
  bool folded_ = false;

 public:
  Integer Size() const { return static_cast<Integer>(exact_.size() + byFoldedKey_.size()); }
};

// Maps of a million persons take seconds to free, and a stop waits for the
// work to return: a drawing hands its maps to the thread that frees.
template <class T>
Integer SizeOf(const PersonMap<T>& map) {
  return map.Size();
}
template <class T>
Integer SizeOf(const std::vector<T>& maps) {
  Integer size = 0;
  for (const T& map : maps) size += SizeOf(map);
  return size;
}
template <class Held>
void LetGoOf(Held& held) {
  const Integer size = SizeOf(held);
  BesideWork::LetGo(std::move(held), size);
}

}  // namespace

bool DataRules::Step(ReasonerWork* work) {
  if (work != nullptr) return work->Step();
  Platform::YieldNow();
  return true;
}

bool DataRules::Halted(const ReasonerWork* work) { return work != nullptr && work->Halted(); }

bool DataRules::StopAsked(ReasonerWork* work) { return work != nullptr && work->StopAsked(); }

bool DataRules::SubsetQ(const StringVector& a, const StringVector& b) {
  if (a.Number() == 0) return true;
  std::unordered_map<String, bool> inB;
  for (Integer i = 1; i <= b.Number(); ++i) inB.emplace(FoldKey(b.Name[i]), true);
  for (Integer i = 1; i <= a.Number(); ++i)
    if (!inB.count(FoldKey(a.Name[i]))) return false;
  return true;
}

void DataRules::SubsetConjectures(ReasonerWork* work) {
  std::vector<PersonMap<std::vector<Integer>>> levelsOfPerson;
  DrawSubsets(levelsOfPerson, work);
  LetGoOf(levelsOfPerson);
}

template <class Maps>
void DataRules::DrawSubsets(Maps& levelsOfPerson, ReasonerWork* work) {
  SConjectures = StringVector();
  const Integer n = NumberOfFunctions();
  const auto levelsOf = [&](Integer f) -> Integer {
    const auto fi = static_cast<std::size_t>(f);
    return fi < Subsets.size() ? static_cast<Integer>(Subsets[fi].Name.size()) - 1 : 0;
  };
  // Per function: each person to the levels whose list holds it, in
  // ascending order.
  levelsOfPerson.resize(static_cast<std::size_t>(n) + 1);
  for (Integer j = 1; j <= n; ++j) {
    auto& map = levelsOfPerson[static_cast<std::size_t>(j)];
    const StringVectors& s = Subsets[static_cast<std::size_t>(j)];
    for (Integer l = 1; l <= levelsOf(j); ++l) {
      const StringVector& persons = s.Vector[static_cast<std::size_t>(l)];
      for (Integer p = 1; p <= persons.Number(); ++p) {
        if (StopAsked(work)) return;
        std::vector<Integer>& levels = map.Exact(persons.Name[p]);
        if (levels.empty() || levels.back() != l) levels.push_back(l);
      }
      if (!Step(work)) return;
    }
  }
  std::vector<Integer> shared, next;
  std::vector<String> premiseKeys;
  for (Integer i = 1; i <= n; ++i) {
    const StringVectors& premise = Subsets[static_cast<std::size_t>(i)];
    for (Integer j = 1; j <= n; ++j) {
      if (j == i) continue;
      auto& map = levelsOfPerson[static_cast<std::size_t>(j)];
      const StringVectors& conclusion = Subsets[static_cast<std::size_t>(j)];
      for (Integer k = 1; k <= levelsOf(i); ++k) {
        const StringVector& persons = premise.Vector[static_cast<std::size_t>(k)];
        if (persons.Number() < Support) continue;
        // The conclusion levels that every premise person holds.
        if (persons.Number() == 0) {
          shared.clear();
          for (Integer l = 1; l <= levelsOf(j); ++l) shared.push_back(l);
        } else {
          const std::vector<Integer>* first = map.Find(persons.Name[1]);
          shared = first == nullptr ? std::vector<Integer>() : *first;
          for (Integer p = 2; p <= persons.Number() && !shared.empty(); ++p) {
            if (StopAsked(work)) return;
            const std::vector<Integer>* levels = map.Find(persons.Name[p]);
            if (levels == nullptr) {
              shared.clear();
              break;
            }
            next.clear();
            std::set_intersection(shared.begin(), shared.end(), levels->begin(), levels->end(),
                                  std::back_inserter(next));
            shared.swap(next);
          }
        }
        for (Integer l : shared)
          SConjectures->Append(Functions[static_cast<std::size_t>(j)] + " (" +
                               Functions[static_cast<std::size_t>(i)] + " " +
                               premise.Name[static_cast<std::size_t>(k)] + ") = " +
                               conclusion.Name[static_cast<std::size_t>(l)]);
        if (!Step(work)) return;
      }
    }
  }
}

StringVector DataRules::Compose(const String& function, const StringVector& values, ReasonerWork* work) const {
  StringVector out;
  out.Name.resize(values.Name.size());
  const Integer f = FunctionID(function);
  if (f == 0) return out;
  // The look-ups index the function's persons first, a long work of its own.
  SyncPersons(f, work);
  // Inner values repeat (a level, a category word): each is looked up once.
  std::unordered_map<String, String> found;
  for (Integer i = 1; i <= values.Number(); ++i) {
    if (StopAsked(work)) return out;
    const String& inner = values.Name[static_cast<std::size_t>(i)];
    if (inner.empty()) continue;
    auto it = found.find(inner);
    if (it == found.end()) it = found.emplace(inner, Lookup(f, inner)).first;
    out.Name[static_cast<std::size_t>(i)] = it->second;
  }
  return out;
}

Integer DataRules::ValueSupport(const StringVector& a, const StringVector& b) {
  Integer count = 0;
  for (Integer i = 1; i <= a.Number() && i <= b.Number(); ++i) {
    const String& x = a.Name[static_cast<std::size_t>(i)];
    const String& y = b.Name[static_cast<std::size_t>(i)];
    if (x.empty() || y.empty()) continue;
    if (!Platform::SameText(x, y)) return -1;
    ++count;
  }
  return count;
}

void DataRules::ComposeFunctions(Integer depth, ReasonerWork* work) {
  if (!AllNames) return;
  if (depth <= 1) {
    FValues.assign(1, FunctionValues());
    PersonMap<Integer> position;
    const auto entries = [&] {
      for (Integer k = AllNames->Number(); k >= 1; --k) {
        if (StopAsked(work)) return;
        position.Exact(AllNames->Name[static_cast<std::size_t>(k)]) = k;
      }
      const std::size_t persons = static_cast<std::size_t>(AllNames->Number()) + 1;
      for (Integer i = 1; i <= NumberOfFunctions(); ++i) {
        const auto fi = static_cast<std::size_t>(i);
        if (Names[fi].Number() <= 0) continue;
        FunctionValues entry;
        entry.Name = Functions[fi];
        entry.Values.Name.assign(persons, String());
        for (Integer j = 1; j <= Names[fi].Number(); ++j) {
          if (StopAsked(work)) return;
          const Integer* at = position.Find(Names[fi].Name[static_cast<std::size_t>(j)]);
          if (at != nullptr && static_cast<std::size_t>(j) < Values[fi].Name.size())
            entry.Values.Name[static_cast<std::size_t>(*at)] = Values[fi].Name[static_cast<std::size_t>(j)];
        }
        FValues.push_back(std::move(entry));
        if (!Step(work)) return;
      }
    };
    entries();
    LetGoOf(position);
    return;
  }
  ComposeFunctions(depth - 1, work);
  if (Halted(work)) return;
  const std::size_t inner = FValues.size();
  for (Integer j = 1; j <= NumberOfFunctions(); ++j) {
    const String& outer = Functions[static_cast<std::size_t>(j)];
    for (std::size_t k = 1; k < inner; ++k) {
      StringVector v = Compose(outer, FValues[k].Values, work);
      if (Halted(work)) return;
      if (v.NonEmptyCount() > 0) {
        FunctionValues entry;
        entry.Name = outer + " " + FValues[k].Name;
        entry.Values = std::move(v);
        FValues.push_back(std::move(entry));
      }
      if (!Step(work)) return;
    }
  }
}

void DataRules::FunctionPredictions(const FunctionValues& a, const FunctionValues& b, ReasonerWork* work) {
  if (!Predictions) Predictions = StringVector();
  for (Integer i = 1; i <= a.Values.Number(); ++i) {
    if (StopAsked(work)) return;
    const auto ii = static_cast<std::size_t>(i);
    const String& x = a.Values.Name[ii];
    const String y = ii < b.Values.Name.size() ? b.Values.Name[ii] : String();
    const String& person = AllNames->Name[ii];
    if (!x.empty() && y.empty()) Predictions->Append(b.Name + " " + person + " = " + x);
    else if (x.empty() && !y.empty()) Predictions->Append(a.Name + " " + person + " = " + y);
  }
}

void DataRules::FunctionConjectures(ReasonerWork* work) {
  FConjectures = StringVector();
  Predictions = StringVector();
  ComposeFunctions(2, work);
  if (!AllNames || Halted(work)) return;
  // Values as codes, so that a pair of entries is compared by integers.
  Coder coder;
  std::vector<std::vector<std::int32_t>> coded(FValues.size());
  for (std::size_t e = 1; e < FValues.size(); ++e) {
    const auto& names = FValues[e].Values.Name;
    coded[e].resize(names.size());
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (StopAsked(work)) return;
      coded[e][i] = coder.Code(names[i]);
    }
    if (!Step(work)) return;
  }
  for (std::size_t i = 1; i + 1 < FValues.size(); ++i) {
    for (std::size_t j = i + 1; j < FValues.size(); ++j) {
      if (StopAsked(work)) return;
      if (CodedSupport(coded[i], coded[j]) > 0) {
        FConjectures->Append(FValues[i].Name + " = " + FValues[j].Name);
        FunctionPredictions(FValues[i], FValues[j], work);
      }
    }
    if (!Step(work)) return;
  }
}

String DataRules::IsabelleString() const {
  const String& end = Platform::LineEnd();
  // Without its last two characters (the separator that followed the last item).
  const auto dropTwo = [](const String& s) { return Platform::LeftChars(s, Platform::CharCount(s) - 2); };
  String out;
  if (SConjectures) {
    for (Integer i = 1; i <= SConjectures->Number(); ++i) {
      const String& line = SConjectures->Name[static_cast<std::size_t>(i)];
      const Integer p = Platform::FindText(line, "(");
      const Integer e = Platform::FindText(line, "=");
      const Integer c = Platform::FindText(line, ")");
      if (p == 0 || e == 0 || c < p) continue;
      const String conclusion = Platform::LeftChars(line, p - 2);
      const String conclusionValue = Platform::MidChars(line, e + 2);
      const String bracket = Platform::MidChars(line, p + 1, c - p - 1);
      const String premiseValue = StringRoutines::LastWord(bracket);
      const String premise =
          Platform::LeftChars(bracket, Platform::CharCount(bracket) - Platform::CharCount(premiseValue) - 1);
      out += premise + premiseValue + conclusion + conclusionValue + "_rule \"(x," + premiseValue + ") : " + premise +
             " ==> (x," + conclusionValue + ") : " + conclusion + "\"" + end;
    }
  }
  const Integer n = NumberOfFunctions();
  String persons = "data person = ";
  if (n >= 1)
    for (Integer j = 1; j <= Names[1].Number(); ++j) persons += Names[1].Name[static_cast<std::size_t>(j)] + " | ";
  out += dropTwo(persons) + end;
  for (Integer k = 1; k <= n; ++k) {
    const auto fk = static_cast<std::size_t>(k);
    String line = "data " + Functions[fk] + "_discrete = ";
    const StringVector distinct = Values[fk].Elements();
    for (Integer j = 1; j <= distinct.Number(); ++j) line += distinct.Name[static_cast<std::size_t>(j)] + " | ";
    out += dropTwo(line) + end;
  }
  for (Integer k = 1; k <= n; ++k) {
    const String& f = Functions[static_cast<std::size_t>(k)];
    out += f + " :: person -> " + f + "_discrete" + end;
  }
  for (Integer k = 1; k <= n; ++k) {
    const auto fk = static_cast<std::size_t>(k);
    String line = Functions[fk] + "_def \"" + Functions[fk] + "== {";
    for (Integer l = 1; l <= Names[fk].Number(); ++l) {
      const auto fl = static_cast<std::size_t>(l);
      line += "(" + Names[fk].Name[fl] + ", " + (fl < Values[fk].Name.size() ? Values[fk].Name[fl] : String()) + "), ";
    }
    out += dropTwo(line) + "}\"" + end;
  }
  return out;
}
