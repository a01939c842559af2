#include "dialogue/sentences.h"

#include <algorithm>
#include <unordered_set>

#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace Dialogue {

namespace {

const String kCR = "\r";

// The sentence templates: pattern, command, argument and answer prefix.
const char* const kTemplates[] = {
    "What #1 is #2,Reduce,#1 #2,#2 is",
    "What #1 is #2 #3,Reduce,#1 #2#3,#2 #3 is",
    "What is the #1 of #2,Reduce,#1 #2,#2 is",
    "What is the #1 of the #2 of #3,Reduce,#1 #2 #3,#3's #2 is",
    "Who is the #1 of #2,Reduce,#1 #2,#2's #1 is",
    "Who is the #1 of the #2 of #3,Reduce,#1 #2 #3,The #1 of #3's #2 is",
    "The #1 of #2 is #3,Assert,#1 #2 = #3",
    "#1 is the #2 of #3,Assert,#2 #3 = #1",
    "Tell me about #1,TellMeAbout,#1,#1",
    "Tell me about #1 #2,TellMeAbout,#1#2,#1 #2",
    "How #1 is #2,SynonymReduce,#1,#2",
    "The #1 #2 of #3 is #4,Assert,#2 #1 #3 = #4",
    "The #1 #2 of #3 #5 is #4,Assert,#2 #1 #3#5 = #4",
    "The #1 of the #2 of #3 is the #4 of #3,Assert,#1 #2 = #4",
    "The #1 of the #2 of #3 is #4,Assert,#1 #2 #3 = #4",
    "Is #1 #2,CharacteristicReduce,#1,#2",
};

// The slot that a mark's character names: a digit names its slot, anything
// else slot 0.
std::size_t SlotOf(char32_t c) { return (c >= U'0' && c <= U'9') ? static_cast<std::size_t>(c - U'0') : 0; }

// The template text with each "#" and the character after it replaced by
// that slot's word, in one pass: words put in are never read again.
String FillSlots(const String& text, const std::vector<String>& slots) {
  const std::u32string chars = Platform::ToCodePoints(text);
  String out;
  std::u32string plain;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] != U'#') {
      plain += chars[i];
      continue;
    }
    out += Platform::FromCodePoints(plain);
    plain.clear();
    const char32_t named = i + 1 < chars.size() ? chars[i + 1] : U'\0';
    out += slots[SlotOf(named)];
    if (i + 1 < chars.size()) ++i;
  }
  return out + Platform::FromCodePoints(plain);
}

// A one-word result of rewriting or look-up: the value.
TermRef OneWord(const Terms& forms) {
  for (Integer k = 1; k <= forms.Number(); ++k)
    if (forms.T[k]->Length() == 1) return forms.T[k];
  return nullptr;
}

// The term with its last two words (a function applied to a person)
// replaced by the value of that application; none when it has none.
std::optional<Term> StepInnermost(Equations& beliefs, const Term& t, bool& conjecture) {
  const Integer n = t.Length();
  if (n < 2 || !beliefs.PersonWord(t.Tail())) return std::nullopt;
  Term inner;
  inner.Append(t.Word[static_cast<std::size_t>(n) - 1]);
  inner.Append(t.Word[static_cast<std::size_t>(n)]);
  const TermRef value = OneWord(beliefs.Reduce(inner));
  if (!value) return std::nullopt;
  Term next;
  next.Word.assign(t.Word.begin(), t.Word.end() - 2);
  next.Append(value->Word[1]);
  conjecture = conjecture || value->Conjecture;
  return next;
}

// Lower-cased words, for comparisons that ignore letter case.
void AddWords(std::unordered_set<String>& known, const String& text) {
  const Integer n = StringRoutines::Words(text);
  for (Integer i = 1; i <= n; ++i) known.insert(Platform::ToLower(StringRoutines::Word(text, i)));
}

void AddFacts(std::unordered_set<String>& known, const DataRules& facts) {
  for (Integer f = 1; f <= facts.NumberOfFunctions(); ++f) {
    const auto fi = static_cast<std::size_t>(f);
    AddWords(known, facts.Functions[fi]);
    if (fi < facts.Names.size())
      for (Integer j = 1; j <= facts.Names[fi].Number(); ++j) AddWords(known, facts.Names[fi].Name[j]);
    if (fi < facts.Values.size())
      for (Integer j = 1; j <= facts.Values[fi].Number(); ++j) AddWords(known, facts.Values[fi].Name[j]);
  }
}

}  // namespace

const String& DefaultTemplates() {
  static const String text = [] {
    String t;
    for (const char* line : kTemplates) t += (t.empty() ? "" : kCR) + String(line);
    return t;
  }();
  return text;
}

namespace {

std::vector<String> WordsOf(const String& sentence) {
  std::vector<String> words;
  const Integer n = StringRoutines::Words(sentence);
  for (Integer i = 1; i <= n; ++i) words.push_back(StringRoutines::Word(sentence, i));
  return words;
}

// The longest run of words, from a position of a sentence on, that names a
// variable of the data: its heading as written in any letter case, or its
// heading without a unit in brackets as its last word ("savings ratio" for
// "Savings ratio (%)"), the whole heading winning a tie. The run is written
// as typed when the heading is whole, else as the function's name.
struct HeadingRun {
  std::size_t Words = 0;
  String Text;
};

class Headings {
 public:
  explicit Headings(const DataRules& data) {
    for (Integer f = 1; f <= data.NumberOfFunctions(); ++f) {
      const String& name = data.Functions[static_cast<std::size_t>(f)];
      std::vector<String> words = WordsOf(name);
      // A name with an empty word (two blanks in a row) is never typed so.
      if (words.empty() || std::find(words.begin(), words.end(), String()) != words.end()) continue;
      const String& unit = words.back();
      const bool bracketed = words.size() >= 2 && unit.size() >= 2 && unit.front() == '(' && unit.back() == ')';
      headings_.push_back({std::move(words), name, bracketed});
    }
  }

  HeadingRun Match(const std::vector<String>& words, std::size_t from) const {
    HeadingRun best;
    bool bestWhole = false;
    for (const Heading& h : headings_) {
      const auto fits = [&](std::size_t count) {
        if (count == 0 || from + count > words.size()) return false;
        for (std::size_t i = 0; i < count; ++i)
          if (!Platform::SameText(words[from + i], h.Words[i])) return false;
        return true;
      };
      const std::size_t whole = h.Words.size();
      if (fits(whole)) {
        if (whole > best.Words || (whole == best.Words && !bestWhole)) {
          best.Words = whole;
          best.Text.clear();
          for (std::size_t i = 0; i < whole; ++i) best.Text += (i == 0 ? "" : " ") + words[from + i];
          bestWhole = true;
        }
      } else if (h.Bracketed && whole - 1 > best.Words && fits(whole - 1)) {
        best.Words = whole - 1;
        best.Text = h.Name;
        bestWhole = false;
      }
    }
    return best;
  }

 private:
  struct Heading {
    std::vector<String> Words;
    String Name;
    bool Bracketed = false;
  };
  std::vector<Heading> headings_;
};

// Whether the pattern's words from p on fit the sentence's words from w on,
// binding the slots. A slot takes one word, or the run of words of a
// heading, the longer first; a run is taken back when the rest does not fit.
bool FitFrom(const std::vector<String>& pattern, std::size_t p, const std::vector<String>& words, std::size_t w,
             std::vector<String>& slots, const Headings* headings) {
  if (p == pattern.size()) return w == words.size();
  if (w == words.size()) return false;
  const String& mark = pattern[p];
  if (Platform::SameText(words[w], mark)) return FitFrom(pattern, p + 1, words, w + 1, slots, headings);
  if (mark.empty() || mark[0] != '#') return false;
  const std::u32string chars = Platform::ToCodePoints(mark);
  String& slot = slots[SlotOf(chars.size() > 1 ? chars[1] : U'\0')];
  const auto bind = [&](const String& text, std::size_t count) {
    if (!slot.empty() && !Platform::SameText(slot, text)) return false;
    const String before = slot;
    slot = text;
    if (FitFrom(pattern, p + 1, words, w + count, slots, headings)) return true;
    slot = before;
    return false;
  };
  if (headings != nullptr) {
    const HeadingRun run = headings->Match(words, w);
    if (run.Words > 0 && (run.Words > 1 || run.Text != words[w]) && bind(run.Text, run.Words)) return true;
  }
  return bind(words[w], 1);
}

}  // namespace

std::optional<TemplateFit> MatchTemplate(const String& sentence, const String& table, const DataRules* data) {
  const std::vector<String> words = WordsOf(sentence);
  const std::optional<Headings> headings = data ? std::optional<Headings>(Headings(*data)) : std::nullopt;
  const Integer lines = Platform::FieldCount(table, kCR);
  for (Integer i = 1; i <= lines; ++i) {
    const String line = Platform::FieldAt(table, kCR, i);
    const std::vector<String> pattern = WordsOf(Platform::FieldAt(line, ",", 1));
    // Without headings a slot takes one word, so the counts must agree.
    if (pattern.size() > words.size() || (data == nullptr && pattern.size() != words.size())) continue;
    std::vector<String> slots(10);
    if (!FitFrom(pattern, 0, words, 0, slots, headings ? &*headings : nullptr)) continue;
    const auto field = [&](Integer k) { return FillSlots(Platform::FieldAt(line, ",", k), slots); };
    return TemplateFit{field(2), field(3), field(4)};
  }
  return std::nullopt;
}

String NamedByHeadings(const DataRules& data, const String& sentence) {
  const std::vector<String> words = WordsOf(sentence);
  const Headings headings(data);
  String out;
  bool renamed = false;
  for (std::size_t w = 0; w < words.size();) {
    const HeadingRun run = headings.Match(words, w);
    String word = words[w];
    std::size_t count = 1;
    if (run.Words > 0) {
      count = run.Words;
      word = run.Text;
      String typed;
      for (std::size_t i = 0; i < count; ++i) typed += (i == 0 ? "" : " ") + words[w + i];
      renamed = renamed || word != typed;
    }
    out += (w == 0 ? "" : " ") + word;
    w += count;
  }
  return renamed ? out : sentence;
}

void LevelsAsWords(const DataRules& data, Equation& question) {
  const auto isLevel = [&data](const String& text) {
    for (Integer f = 1; f <= data.NumberOfFunctions(); ++f) {
      const auto fi = static_cast<std::size_t>(f);
      if (fi >= data.Subsets.size() || fi >= data.Categorical.size() || !data.Categorical[fi]) continue;
      const std::vector<String>& levels = data.Subsets[fi].Name;
      if (std::find(levels.begin() + 1, levels.end(), text) != levels.end()) return true;
    }
    return false;
  };
  for (TermRef* side : {&question.LHS, &question.RHS}) {
    if (!*side || (*side)->Length() < 2) continue;
    const String joined = (*side)->ToString();
    if (!isLevel(joined)) continue;
    auto word = std::make_shared<Term>();
    word->Append(joined);
    *side = word;
  }
}

std::optional<Term> PersonValue(Equations& beliefs, const Term& t) {
  Term current;
  current.Copy(t);
  current.Conjecture = false;
  bool conjecture = false;
  // A step takes one function off a term; rewriting may make a term longer
  // again, so the rounds are counted as well.
  for (Integer round = 0; round < 2 * t.Length() + 8; ++round) {
    if (current.Length() == 1) {
      current.Conjecture = conjecture;
      return current;
    }
    const Terms forms = beliefs.Reduce(current);
    if (beliefs.Work->Halted()) return std::nullopt;
    if (const TermRef value = OneWord(forms)) {
      Term found;
      found.Copy(*value);
      found.Conjecture = conjecture || value->Conjecture;
      return found;
    }
    // The innermost function of the term as asked, else of a form that
    // rewriting made of it ("mother father Bob" read as "grandmother Bob").
    std::optional<Term> next = StepInnermost(beliefs, current, conjecture);
    for (Integer k = 1; !next && k <= forms.Number(); ++k) next = StepInnermost(beliefs, *forms.T[k], conjecture);
    if (!next || beliefs.Work->Halted()) return std::nullopt;
    current = *next;
  }
  return std::nullopt;
}

bool KnowsNothingAbout(const Equations& beliefs, const Equation& question) {
  if (!question.LHS || !question.RHS) return false;
  std::unordered_set<String> known{"i", "!"};
  for (Integer i = 1; i <= beliefs.Number(); ++i) {
    const Equation& e = *beliefs.Eqn[i];
    for (const TermRef& side : {e.LHS, e.RHS})
      for (Integer k = 1; k <= side->Length(); ++k) known.insert(Platform::ToLower(side->Word[k]));
  }
  AddFacts(known, beliefs.Data);
  if (beliefs.DeducedData) AddFacts(known, *beliefs.DeducedData);
  Integer words = 0;
  for (const TermRef& side : {question.LHS, question.RHS}) {
    for (Integer k = 1; k <= side->Length(); ++k) {
      const String& w = side->Word[k];
      if (Lexicon::Entity(w) || known.count(Platform::ToLower(w)) != 0) return false;
      ++words;
    }
  }
  return words > 0;
}

std::optional<bool> StatedNumberHolds(const DataRules& data, const Equation& statement) {
  if (!statement.LHS || !statement.RHS) return std::nullopt;
  const auto judge = [&data](const Term& said, const Term& number) -> std::optional<bool> {
    if (number.Length() != 1) return std::nullopt;
    // Any form of the number: 36.0 and 3.6e1 are 36.
    const Platform::TypedNumber stated = Platform::ReadTypedNumber(number.Word[1]);
    if (!stated.IsNumber()) return std::nullopt;
    const Integer n = said.Length();
    if (n < 2 || !(Lexicon::Ground(said.Tail()) || data.HasFacts(said.Tail()))) return std::nullopt;
    String function = said.Word[1];
    for (Integer i = 2; i < n; ++i) function += " " + said.Word[static_cast<std::size_t>(i)];
    const std::optional<double> recorded = data.NumberOf(function, said.Tail());
    if (!recorded) return std::nullopt;
    // Compared as numbers: the standard text of 35.123456 is that of 35.12346.
    return *recorded == stated.Value;
  };
  if (auto holds = judge(*statement.LHS, *statement.RHS)) return holds;
  return judge(*statement.RHS, *statement.LHS);
}

}  // namespace Dialogue
