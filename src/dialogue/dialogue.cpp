#include "dialogue/dialogue.h"

#include <algorithm>

#include "dialogue/metaroutines.h"
#include "numerics/stringroutines.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace Dialogue {

namespace {

const String kCR = "\r";

bool Holds(const String& s, const String& what) { return s.find(what) != String::npos; }

// Fills an empty base from what a rebuild copied: the page's beliefs, the
// data windows' facts, the facts asserted in the window, the conjectures and
// the lexicon. Every step is a step of the base's work; once that halts the
// drawing stops where it is, and the base holds what was reached. The facts
// asserted whose lines are still on the page become r.Facts.
void BuildBase(Equations& beliefs, const DialogueJob& job, const DialogueSettings& settings, DialogueResult& r) {
  // The page's lines of asserted facts are facts again; the rest beliefs.
  std::vector<String> asserted = job.Facts;
  std::vector<String> kept;
  String lines;
  for (Integer i = 1; i <= Platform::FieldCount(settings.Page, kCR); ++i) {
    const String line = Platform::FieldAt(settings.Page, kCR, i);
    auto fact = std::find(asserted.begin(), asserted.end(), line);
    if (line.empty() || fact == asserted.end()) {
      lines += line + kCR;
      continue;
    }
    kept.push_back(line);
    asserted.erase(fact);
  }
  r.Facts = kept;
  for (const String& line : beliefs.FromString(lines))
    r.Log.push_back("Skipped a belief without = or \xE2\x89\xA0: " + line);
  ReasonerWork* work = beliefs.Work.get();
  DataRules& data = beliefs.Data;
  const auto log = [&r](const String& line) { r.Log.push_back(line); };
  const RebuildCopy& read = *job.Rebuild;
  for (std::size_t i = 0; i < read.Windows.size(); ++i) {
    if (work->Halted()) break;
    const bool copied = i < read.Copies.size() && read.Copies[i];
    const DataSnapshot taken = copied ? TakeSnapshot(read.Copies[i]->Copied(), read.Windows[i].Title) : DataSnapshot();
    const DataSnapshot& w = copied ? taken : read.Windows[i];
    if (w.NameVariable == 0) r.NoNames.push_back(w.Title);
    CollectData(data, w, log, work);
  }
  // The facts asserted here follow the data windows' facts.
  for (const String& fact : kept) data.AddFromString(fact);
  data.Support = settings.Support;
  data.SubsetConjectures(work);
  data.FunctionConjectures(work);
  r.Conjectures = ConjectureText(data, true, work);
  beliefs.Lex.AddWordsFromEquations(beliefs);
  beliefs.Lex.SortWords();
}

// The answer to one sentence, on the base of a result, which it may replace
// and whose page and facts it writes.
class Talk {
 public:
  Talk(DialogueResult& r, const DialogueSettings& settings) : r_(r), settings_(settings) {}

  // The answer to a question given without its final mark.
  String AnswerQuestion(const String& question);
  // "Okay", "I already know that.", "I cannot believe that." or "Sentence has no verb".
  String Assert(const String& statement);
  // A sentence typed without a final mark: asserted when it says "=" or
  // "≠"; a sentence of a template form without them lacks only its mark.
  String Statement(const String& sentence);
  // Adds a statement without the checks of Assert.
  String AssertSentence(const String& statement);

 private:
  Equations& Base() { return *r_.Base; }
  // Answers by the template table; "I don't understand." when none fits.
  String Process(const String& sentence);
  // What is known about a function: observations, category words, conjectures;
  // else about a person: the facts about them.
  String TellMeAbout(const String& word);
  String TellAboutPerson(const String& person);
  // A value as an answer shows it: a person's name as written, any other
  // value in lower-case words ("VeryYoung" as "very young").
  String Shown(const String& value);
  String AnswerProof(const String& question);
  // The normal forms of the term of these words, within the work.
  Terms NormalForms(const String& words);
  // The same, for a term about a person that rewriting left without a value
  // ("mother father Bob" made "grandmother Bob"): the value its functions
  // give, found step by step; where they give none, the forms when
  // keepTerms, else nothing.
  Terms ValueForms(const String& words, bool keepTerms);
  // The checks and the addition of Assert, inside its work.
  String Judge(const String& statement);
  // A copy of the base that an assertion may change; it shares the work.
  std::shared_ptr<Equations> Trial();
  // The Beliefs page: the beliefs, the facts asserted here, the facts deduced.
  void WritePage();

  DialogueResult& r_;
  const DialogueSettings& settings_;
};

String Talk::AnswerProof(const String& question) {
  Equation query;
  query.FromString(question);
  Equations& beliefs = Base();
  LevelsAsWords(beliefs.Data, query);
  beliefs.Lex.HighWordsFromEquation(query);
  // A number said of a measured variable is read as an assertion reads it:
  // against the number the data hold, not the word it became.
  if (!beliefs.Inconsistent)
    if (const std::optional<bool> holds = StatedNumberHolds(beliefs.Data, query))
      return *holds == query.Equality ? "Yes" : "No";
  // Nothing rewrites words that no belief or fact holds: the sides stay as
  // asked, and no completion need run (nor grow without end) to say so.
  if (!beliefs.Inconsistent && KnowsNothingAbout(beliefs, query)) {
    if (!query.LHS->Equal(*query.RHS)) return "I don't know";
    return query.Equality ? "Yes" : "No";
  }
  std::shared_ptr<Equations> result;
  {
    WorkScope scope(*beliefs.Work);
    result = MetaRoutines::Prove(beliefs, query, true, true);
  }
  if (result->Stopped != Halt::None) return "I don't know";
  if (result->Inconsistent) return "Yes";
  if (result->Number() == 0) return "No";
  for (Integer i = 1; i <= result->Number(); ++i) result->Eqn[i]->Equality = !result->Eqn[i]->Equality;
  if (result->Number() == 1) {
    const Equation& left = *result->Eqn[1];
    Equation swapped;
    swapped.Copy(query);
    std::swap(swapped.LHS, swapped.RHS);
    if (left.Equal(query) || left.Equal(swapped)) return "I don't know";
  }
  return "Yes, if " + Platform::LineEnd() + result->ToString();
}

Terms Talk::NormalForms(const String& words) {
  Term t;
  t.FromString(words);
  Equations& beliefs = Base();
  Terms forms;
  {
    WorkScope scope(*beliefs.Work);
    forms = beliefs.Reduce(t);
  }
  return forms;
}

Terms Talk::ValueForms(const String& words, bool keepTerms) {
  Terms forms = NormalForms(words);
  Term asked;
  asked.FromString(words);
  if (asked.Length() < 2 || !Base().PersonWord(asked.Tail())) return forms;
  if (forms.Number() > 0 && forms.T[1]->Length() == 1) return forms;
  std::optional<Term> value;
  {
    WorkScope scope(*Base().Work);
    value = PersonValue(Base(), asked);
  }
  if (!value && keepTerms) return forms;
  forms.Clear();
  if (value) forms.Append(std::make_shared<Term>(*value));
  return forms;
}

String Talk::AnswerQuestion(const String& question) {
  const String named = NamedByHeadings(Base().Data, question);
  if (Holds(question, "=") || Holds(question, kNotEqualSign)) return AnswerProof(named);
  String answer = Process(question);
  if (!Platform::SameText(answer, "I don't understand.")) return answer;
  const Terms forms = ValueForms(named, true);
  if (Base().Work->Halted()) return "I don't know";
  if (forms.Number() == 0) return "Unknown.";
  return forms.ToString();
}

String Talk::Process(const String& sentence) {
  const std::optional<TemplateFit> fit = MatchTemplate(sentence, settings_.Templates, &Base().Data);
  if (!fit) return "I don't understand.";
  const String& command = fit->Command;
  const String& argument = fit->Argument;
  const String& prefix = fit->Prefix;
  if (Platform::SameText(command, "Reduce")) {
    // A template question about a person is answered with a value, never
    // with a term that rewriting left.
    const Terms forms = ValueForms(argument, false);
    if (forms.Number() == 0) return "I don't know.";
    const String all = StringRoutines::PrettyWords(forms.ToString());
    const Integer end = Platform::FindText(all, Platform::LineEnd());
    String f = end == 0 ? all : Platform::LeftChars(all, end - 1);
    // A name keeps its capitals: "Ann", not "ann".
    const Term& first = *forms.T[1];
    if (first.Length() == 1 && Base().Data.IsPerson(first.Word[1])) f = first.ToString();
    if (!f.empty() && f.back() == '?') return "I think that " + prefix + " " + f.substr(0, f.size() - 1) + ".";
    return prefix + " " + f + ".";
  }
  if (Platform::SameText(command, "Assert")) return Assert(argument);
  if (Platform::SameText(command, "TellMeAbout")) return TellMeAbout(argument);
  return "???";
}

std::shared_ptr<Equations> Talk::Trial() {
  const Equations& beliefs = Base();
  auto trial = std::make_shared<Equations>();
  trial->Work = beliefs.Work;
  trial->Copy(beliefs);
  trial->Data = beliefs.Data;
  trial->DeducedData = beliefs.DeducedData;
  return trial;
}

void Talk::WritePage() {
  const Equations& beliefs = Base();
  String page = beliefs.ToString();
  for (const String& fact : r_.Facts) page += fact + kCR;
  if (beliefs.DeducedData) page += beliefs.DeducedData->ToString();
  r_.Page = page;
  r_.PageGrowthStart = beliefs.GrowthStart;
}

String Talk::Assert(const String& statement) {
  if (!Holds(statement, "=") && !Holds(statement, kNotEqualSign)) return "Sentence has no verb";
  ReasonerWork& work = *Base().Work;
  String answer;
  {
    WorkScope scope(work);
    answer = Judge(statement);
  }
  return answer;
}

String Talk::Statement(const String& sentence) {
  if (!Holds(sentence, "=") && !Holds(sentence, kNotEqualSign) &&
      MatchTemplate(sentence, settings_.Templates, &Base().Data))
    return "End the sentence with \".\" or \"?\", or write it with \"=\"";
  return Assert(NamedByHeadings(Base().Data, sentence));
}

String Talk::Judge(const String& statement) {
  Equation e;
  e.FromString(statement);
  Equations& beliefs = Base();
  ReasonerWork& work = *beliefs.Work;
  // A number said of a measured variable holds as stated or not at all: the
  // word its value became stands for a range of numbers.
  if (const std::optional<bool> holds = StatedNumberHolds(beliefs.Data, e))
    return *holds == e.Equality ? "I already know that." : "I cannot believe that.";
  Term right, left;
  {
    Terms r = beliefs.Reduce(*e.RHS);
    Terms l = beliefs.Reduce(*e.LHS);
    right.Copy(r.Number() == 1 ? *r.T[1] : *e.RHS);
    left.Copy(l.Number() == 1 ? *l.T[1] : *e.LHS);
  }
  if (work.Halted()) return "I don't know.";
  const bool same = left.Equal(right);
  // A person of the data is an entity however the data write the name ("dee").
  const auto entity = [&beliefs](const Term& t) { return t.Length() == 1 && beliefs.PersonWord(t.Word[1]); };
  const bool entities = entity(left) && entity(right);
  if (e.Equality) {
    if (same) return "I already know that.";
    if (entities) return "I cannot believe that.";
  } else {
    if (same) return "I cannot believe that.";
    if (entities) return "I already know that.";
  }
  std::shared_ptr<Equations> trial = Trial();
  const Equations::Added added = trial->AddFromString(statement);
  // An added belief counts in the growth of beliefs completed before.
  if (added == Equations::Added::Belief && trial->GrowthStart > 0) ++trial->GrowthStart;
  // A cut-off completion changes nothing; one that reached its bound keeps
  // what it reached.
  if (trial->KnuthBendixAll(false) == Halt::Cancelled) return String();
  if (trial->Inconsistent) return "I cannot believe that.";
  if (added == Equations::Added::Fact) r_.Facts.push_back(statement);
  r_.Base = std::move(trial);
  WritePage();
  return "Okay";
}

String Talk::AssertSentence(const String& statement) {
  if (!Holds(statement, "=") && !Holds(statement, kNotEqualSign)) return "Sentence has no verb";
  Equations& beliefs = Base();
  {
    WorkScope scope(*beliefs.Work);
    if (beliefs.AddFromString(statement) == Equations::Added::Fact) r_.Facts.push_back(statement);
    beliefs.KnuthBendixAll(false);
  }
  WritePage();
  return "Okay";
}

String Talk::Shown(const String& value) {
  if (Base().Data.IsPerson(value)) return value;
  // With a line end after it, a value of capitals alone is lowered too.
  const String shown = StringRoutines::PrettyWords(value + Platform::LineEnd());
  return Platform::LeftChars(shown, Platform::CharCount(shown) - Platform::CharCount(Platform::LineEnd()));
}

String Talk::TellMeAbout(const String& word) {
  // A capitalised word is looked up like any other, so that a variable is
  // found by its heading as the data set writes it ("Height"); a word that
  // names no function is answered, never with an empty text.
  const DataRules& data = Base().Data;
  const Integer f = data.FunctionID(word);
  if (f == 0) return TellAboutPerson(word);
  const String& end = Platform::LineEnd();
  String report = "I have " + std::to_string(data.Names[f].Number()) + " observations about " + word + "." + end;
  if (!data.Categorical[f] && data.Clusters[f]) {
    const Integer m = static_cast<Integer>(data.Clusters[f]->Means.size()) - 1;
    report += "Values are split into ";
    for (Integer j = 1; j <= m - 1; ++j) report += StringRoutines::PrettyWords(DataRules::Category(word, j)) + ", ";
    report += "and " + StringRoutines::PrettyWords(DataRules::Category(word, m)) + "." + end;
  }
  // A name keeps its capitals; a value of capitals alone stays as it is.
  const auto shown = [&data](const String& v) { return data.IsPerson(v) ? v : StringRoutines::PrettyWords(v); };
  if (data.SConjectures) {
    const String head = word + " (";
    const Integer headLength = Platform::CharCount(head);
    for (Integer i = 1; i <= data.SConjectures->Number(); ++i) {
      const String& line = data.SConjectures->Name[i];
      if (!Platform::SameText(Platform::LeftChars(line, headLength), head)) continue;
      // The line may be about a longer function that begins with the word.
      const std::optional<DataRules::ConjectureParts> parts = data.ReadConjecture(line);
      if (!parts || !Platform::SameText(parts->Conclusion, word)) continue;
      const Integer premise = data.FunctionID(parts->Premise);
      report += "I think that " + word + " is " + shown(parts->ConclusionValue) + " when " +
                (premise == 0 ? parts->Premise : data.Heading(premise)) + " is " + shown(parts->PremiseValue) + "." +
                end;
    }
  }
  return report;
}

String Talk::TellAboutPerson(const String& person) {
  const Equations& beliefs = Base();
  const DataRules& data = beliefs.Data;
  const String& end = Platform::LineEnd();
  std::vector<String> lines;
  // A line for each function name that has a value for the person, from
  // the function of that name that the look-ups take it from; a deduced
  // fact only for a function that the facts do not hold.
  const auto tell = [&](const DataRules& facts, bool deduced) {
    for (Integer named = 1; named <= facts.NumberOfFunctions(); ++named) {
      const String& name = facts.Functions[static_cast<std::size_t>(named)];
      if (facts.FunctionID(name) != named || (deduced && data.FunctionID(name) != 0)) continue;
      const Integer f = facts.FunctionOf(name, person);
      String value = facts.Lookup(f, person);
      if (value.empty()) continue;
      // A value deduced from a conjecture carries its mark.
      if (value.back() == '?') value.pop_back();
      lines.push_back((deduced ? "I think that " : "") + person + "'s " + facts.Heading(f) + " is " + Shown(value) +
                      "." + end);
    }
  };
  tell(data, false);
  if (beliefs.DeducedData) tell(*beliefs.DeducedData, true);
  if (lines.empty() && !data.IsPerson(person)) return "I don't know anything about " + person + ".";
  String report = "I have " + std::to_string(lines.size()) + (lines.size() == 1 ? " fact" : " facts") + " about " +
                  person + "." + end;
  for (const String& line : lines) report += line;
  return report;
}

// The sentence of a question without its final mark, blanks trimmed.
String Asked(const String& sentence) { return Platform::TrimBlanks(sentence.substr(0, sentence.size() - 1)); }

// Sets a work object up for a job and puts it back as the main thread's
// when the job ends.
class JobWork {
 public:
  JobWork(ReasonerWork& work, const std::atomic<bool>* cancelled) : work_(work) {
    work_.CancelFlag = cancelled;
    work_.YieldToScheduler = cancelled == nullptr;
    // The caller reports the halt, on the main thread, once the job has ended.
    work_.ReportHalts = false;
  }
  ~JobWork() {
    work_.CancelFlag = nullptr;
    work_.YieldToScheduler = true;
    work_.ReportHalts = true;
  }
  JobWork(const JobWork&) = delete;
  JobWork& operator=(const JobWork&) = delete;

 private:
  ReasonerWork& work_;
};

}  // namespace

bool IsQuestion(const String& sentence) {
  return !sentence.empty() && (sentence.back() == '?' || sentence.back() == '.');
}

DialogueResult Compute(const DialogueJob& job, const DialogueSettings& settings, const std::atomic<bool>* cancelled) {
  Platform::NotInPaint("Dialogue::Compute");
  DialogueResult r;
  r.Base = job.Rebuild ? std::make_shared<Equations>() : job.Base;
  r.Facts = job.Facts;
  // An assertion may put a trial copy in r.Base; it shares this work.
  ReasonerWork& work = *r.Base->Work;
  JobWork setUp(work, cancelled);
  const auto stopped = [cancelled] { return cancelled != nullptr && cancelled->load(); };
  if (job.Rebuild) {
    r.Rebuilt = true;
    {
      WorkScope scope(work);
      BuildBase(*r.Base, job, settings, r);
      r.Stop = work.Reason();
    }
    if (!stopped()) {
      WorkScope scope(work);
      r.Base->GrowthStart = job.Rebuild->GrowthStart;
      r.Base->KnuthBendixAll(false);
      if (r.Stop == Halt::None) r.Stop = work.Reason();
    }
  }
  if (job.Sentence && !stopped()) {
    const String& sentence = *job.Sentence;
    WorkScope scope(work);
    Talk talk(r, settings);
    if (job.Unchecked) r.Answer = talk.AssertSentence(sentence);
    else if (IsQuestion(sentence)) r.Answer = talk.AnswerQuestion(Asked(sentence));
    else r.Answer = talk.Statement(sentence);
    if (!job.Unchecked) r.Output = sentence + Platform::LineEnd() + r.Answer;
    if (r.Stop == Halt::None) r.Stop = work.Reason();
  }
  return r;
}

String RedrawSubsets(DataRules& data, Integer support) {
  data.Support = support;
  data.SubsetConjectures();
  return ConjectureText(data, false);
}

}  // namespace Dialogue
