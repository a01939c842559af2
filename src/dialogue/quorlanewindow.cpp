#include "dialogue/quorlanewindow.h"

#include <cmath>
#include <optional>
#include <thread>

#include "data/datatablewindow.h"
#include "dialogue/collect.h"
#include "dialogue/metaroutines.h"
#include "dialogue/sentences.h"
#include "numerics/stringroutines.h"
#include "platform/alerts.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/menus.h"
#include "platform/numtext.h"
#include "platform/speech.h"
#include "platform/text.h"

namespace {

const String kCR = "\r";

bool Holds(const String& s, const String& what) { return s.find(what) != String::npos; }

// What the status line says while a job runs.
const String kWorking = "Working\xE2\x80\xA6 Escape stops it, and so does a new sentence.";
const String kReading =
    "Reading the beliefs and the data windows\xE2\x80\xA6 Escape stops it, and so does a new sentence.";

// Which column the persons come from, and the data windows that lack it.
String NamesNote(const std::vector<String>& titles) {
  if (titles.empty()) return String();
  String list = titles[0];
  for (std::size_t i = 1; i < titles.size(); ++i) list += (i + 1 == titles.size() ? " and " : ", ") + titles[i];
  return "Persons come from a column of names called \"Name\"; " + list + (titles.size() == 1 ? " has" : " have") +
         " none.";
}

// The data windows open now, front to back; the dialogue windows are not among them.
std::vector<Dialogue::TitledData> OpenDataWindows(const Platform::TopWindow* self) {
  std::vector<Dialogue::TitledData> found;
  for (Integer i = 0; i < Platform::Windows::Count(); ++i) {
    Platform::TopWindow* w = Platform::Windows::At(i);
    if (w == self) continue;
    if (auto* table = dynamic_cast<DataTableWindow*>(w)) found.push_back({&table->Data(), table->Title()});
  }
  return found;
}

}  // namespace

struct QuorlaneWindow::Rebuild {
  String page;
  String inputs;
  std::vector<Dialogue::DataSnapshot> windows;
  std::vector<String> asserted;
  Integer support = 0;
  // The count that the page's beliefs grow from, when a completion cut
  // short wrote them; 0 for their own number.
  Integer growthStart = 0;
  // Made by the job: the log lines, the Conjectures page, the asserted facts
  // still on the page, and the data windows without names.
  std::vector<String> log;
  String conjectures;
  std::vector<String> kept;
  std::vector<String> noNames;
};

void QuorlaneWindow::BuildBase(Equations& beliefs, Rebuild& r) {
  // The page's lines of asserted facts are facts again; the rest beliefs.
  std::vector<String> asserted = r.asserted;
  String lines;
  for (Integer i = 1; i <= Platform::FieldCount(r.page, kCR); ++i) {
    const String line = Platform::FieldAt(r.page, kCR, i);
    auto fact = std::find(asserted.begin(), asserted.end(), line);
    if (line.empty() || fact == asserted.end()) {
      lines += line + kCR;
      continue;
    }
    r.kept.push_back(line);
    asserted.erase(fact);
  }
  for (const String& line : beliefs.FromString(lines))
    r.log.push_back("Skipped a belief without = or \xE2\x89\xA0: " + line);
  ReasonerWork* work = beliefs.Work.get();
  DataRules& data = beliefs.Data;
  const auto log = [&r](const String& line) { r.log.push_back(line); };
  for (const Dialogue::DataSnapshot& w : r.windows) {
    if (work->Halted()) break;
    if (w.NameVariable == 0) r.noNames.push_back(w.Title);
    Dialogue::CollectData(data, w, log, work);
  }
  // The facts asserted here follow the data windows' facts.
  for (const String& fact : r.kept) data.AddFromString(fact);
  data.Support = r.support;
  data.SubsetConjectures(work);
  data.FunctionConjectures(work);
  r.conjectures = Dialogue::ConjectureText(data, true);
  beliefs.Lex.AddWordsFromEquations(beliefs);
  beliefs.Lex.SortWords();
}

// ---- Form

void QuorlaneWindow::BuildForm() {
  Platform::WindowStyle style;
  SetStyle(style);
  SetTitle("Quorlane");
  SetSize(450, 300);
  SetMinimumSize(400, 300);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void QuorlaneWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  // The status line keeps the bottom and both sides, under the output field.
  constexpr Anchors kBottomRow{true, false, true, true};
  constexpr Anchors kTopRow{true, true, true, false};
  // The output field leaves room below it for the status line.
  AddControls(*this, {
      {"TabPanel1", K::Tabs, "Dialogue|Beliefs|Conjectures|Lexicon|Log", {20, 14, 410, 266}, kAllEdges},
      {"InputField", K::Field, "", {43, 56, 364, 22}, kTopRow, {}, false, "Dialogue"},
      {"OutputField", K::Panel, "", {43, 90, 364, 142}, kAllEdges, {}, false, "Dialogue"},
      {"BasicBeliefsField", K::Panel, "", {43, 56, 364, 210}, kAllEdges, {}, false, "Beliefs"},
      {"LexiconField", K::Panel, "", {43, 56, 364, 210}, kAllEdges, {}, false, "Lexicon"},
      {"LogField", K::Panel, "", {43, 56, 364, 210}, kAllEdges, {}, false, "Log"},
      {"ConjectureField", K::Panel, "", {43, 56, 364, 175}, kAllEdges, {}, false, "Conjectures"},
      {"TemplatesField", K::Panel, "", {75, 49, 267, 224}, kNoEdges, {}, false, "Log", true},
      {"StaticText1", K::Label, "", {43, 243, 69, 20}, kBottomLeft, {}, false, "Conjectures"},
      {"SupportMenu", K::Menu, "1|2|3|4|5", {124, 243, 80, 20}, kBottomLeft, {}, false, "Conjectures"},
      {"StatusText", K::Label, "", {43, 234, 364, 32}, kBottomRow, {}, false, "Dialogue"},
  });
  TabPanel1 = Built<TabStrip>(*this, "TabPanel1");
  InputField = Built<EntryField>(*this, "InputField");
  OutputField = Built<TextPanel>(*this, "OutputField");
  BasicBeliefsField = Built<TextPanel>(*this, "BasicBeliefsField");
  LexiconField = Built<TextPanel>(*this, "LexiconField");
  LogField = Built<TextPanel>(*this, "LogField");
  ConjectureField = Built<TextPanel>(*this, "ConjectureField");
  TemplatesField = Built<TextPanel>(*this, "TemplatesField");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");
  SupportMenu = Built<ChoiceMenu>(*this, "SupportMenu");
  StatusText = Built<TextLabel>(*this, "StatusText");
  InputField->SetFont(FontRole::System, 12);
  for (TextPanel* panel : {OutputField, BasicBeliefsField, LexiconField, LogField, ConjectureField, TemplatesField})
    panel->SetFont(FontRole::System, 12);
  TemplatesField->SetText(Dialogue::DefaultTemplates());
  StatusText->SetWrapping(true);

  TabPanel1->OnChange = [this](const String& caption) { TabChanged(caption); };
  InputField->OnKeyDown = [this](const Platform::KeyPress& key) { return InputKeyDown(key); };
  SupportMenu->OnChange = [this] { SupportChanged(); };
}

void QuorlaneWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return false;
  });
}

void QuorlaneWindow::OnUpdateMenus(Platform::MenuModel& menus) { menus.Enable("FileClose"); }

// ---- Rebuilding

Integer QuorlaneWindow::ChosenSupport() const {
  return static_cast<Integer>(std::trunc(Platform::TextToNumber(SupportMenu->Text())));
}

void QuorlaneWindow::AddLog(const String& text) { LogField->SetText(LogField->Text() + text + Platform::LineEnd()); }

String QuorlaneWindow::Inputs() const {
  String key = BasicBeliefsField->Text() + kCR + SupportMenu->Text() + kCR;
  for (const String& fact : assertedFacts_) key += fact + kCR;
  for (const Dialogue::TitledData& w : OpenDataWindows(this)) {
    Integer inside = 0;
    for (bool s : w.Data->Sliced) inside += s ? 1 : 0;
    key += w.Title + kCR + std::to_string(reinterpret_cast<std::uintptr_t>(w.Data)) + ":" +
           std::to_string(w.Data->DataBox().Version()) + ":" + std::to_string(w.Data->Observations) + ":" +
           std::to_string(inside) + kCR;
  }
  return key;
}

void QuorlaneWindow::OnActivated() {
  // The box that reported a stop hands the activation back: rebuilding the
  // same inputs would stop again.
  if (!job_ && halted_ && BasicBeliefs && Inputs() == inputsAtBuild_) {
    halted_ = false;
    return;
  }
  SetBeliefs();
}

void QuorlaneWindow::OnOpened() {
  std::weak_ptr<Platform::TopWindow> self = weak_from_this();
  speechListener_ = Platform::Speech::OnFailure([self](const String& why) {
    if (auto w = std::dynamic_pointer_cast<QuorlaneWindow>(self.lock())) w->SpeechFailed(why);
  });
}

void QuorlaneWindow::OnClosing() {
  // The job's work returns at its next step; its end is never delivered.
  if (job_) job_->Cancel();
  job_.reset();
  speechListener_.reset();
}

bool QuorlaneWindow::OnKey(const Platform::KeyPress& key) { return key.Code() == 27 && StopByUser(); }

bool QuorlaneWindow::StopByUser() {
  if (!job_) return false;
  const bool rebuild = rebuilding_;
  const bool shows = jobShows_;
  StopJob();
  if (shows) OutputField->SetText(jobSentence_ + Platform::LineEnd() + "Stopped.");
  notice_ = rebuild ? "Stopped before the beliefs and the data windows were read; the next sentence reads them."
                    : "Stopped.";
  ShowStatus();
  return true;
}

void QuorlaneWindow::ShowStatus() {
  if (job_) StatusText->SetText(rebuilding_ ? kReading : kWorking);
  else StatusText->SetText(notice_.empty() ? namesNote_ : notice_);
}

void QuorlaneWindow::SpeechFailed(const String& why) {
  if (speechTold_ || IsClosed()) return;
  speechTold_ = true;
  notice_ = "Questions are not spoken aloud: " + why;
  ShowStatus();
}

void QuorlaneWindow::SetBeliefs() {
  StopJob();
  StartJob(nullptr, String(), false, TakeRebuild());
}

std::shared_ptr<QuorlaneWindow::Rebuild> QuorlaneWindow::TakeRebuild() const {
  auto r = std::make_shared<Rebuild>();
  r->page = BasicBeliefsField->Text();
  r->inputs = Inputs();
  for (const Dialogue::TitledData& w : OpenDataWindows(this))
    r->windows.push_back(Dialogue::TakeSnapshot(*w.Data, w.Title));
  r->asserted = assertedFacts_;
  r->support = ChosenSupport();
  // The page as the last assertion wrote it continues that completion.
  if (r->page == writtenPage_) r->growthStart = writtenGrowthStart_;
  return r;
}

void QuorlaneWindow::StopJob() {
  if (!job_) return;
  job_->Cancel();
  job_->Wait();
  job_.reset();
  // A cancelled job hands over nothing.
  jobBase_.reset();
  factsOut_.clear();
  pageWritten_ = false;
  if (rebuilding_) rebuildOwed_ = true;
  rebuilding_ = false;
  ShowStatus();
}

void QuorlaneWindow::StartJob(std::function<String()> action, const String& sentence, bool shows,
                              std::shared_ptr<Rebuild> rebuild) {
  jobBase_ = rebuild ? std::make_shared<Equations>() : BasicBeliefs;
  rebuilding_ = rebuild != nullptr;
  jobSentence_ = sentence;
  jobShows_ = shows;
  factsOut_.clear();
  templates_ = TemplatesField->Text();
  pageWritten_ = false;
  auto self = std::static_pointer_cast<QuorlaneWindow>(shared_from_this());
  auto answer = std::make_shared<String>();
  auto halt = std::make_shared<Halt>(Halt::None);
  job_ = Platform::BackgroundJob::Start(
      [this, rebuild, action, answer, halt](const std::atomic<bool>& cancelled) {
        // An assertion may put a trial copy in jobBase_; it shares this work.
        ReasonerWork& work = *jobBase_->Work;
        work.CancelFlag = &cancelled;
        work.YieldToScheduler = false;
        work.ReportHalts = false;
        if (rebuild) {
          {
            WorkScope scope(work);
            BuildBase(*jobBase_, *rebuild);
            *halt = work.Reason();
          }
          if (!cancelled.load()) {
            WorkScope scope(work);
            jobBase_->GrowthStart = rebuild->growthStart;
            jobBase_->KnuthBendixAll(false);
            if (*halt == Halt::None) *halt = work.Reason();
          }
        }
        if (action && !cancelled.load()) {
          WorkScope scope(work);
          *answer = action();
          if (*halt == Halt::None) *halt = work.Reason();
        }
        work.CancelFlag = nullptr;
        work.YieldToScheduler = true;
        work.ReportHalts = true;
      },
      [self, rebuild, shows, sentence, answer, halt] { self->JobEnded(rebuild, shows, sentence, *answer, *halt); });
  ShowStatus();
}

void QuorlaneWindow::JobEnded(const std::shared_ptr<Rebuild>& rebuild, bool shows, const String& sentence,
                              const String& answer, Halt halt) {
  job_.reset();
  BasicBeliefs = std::move(jobBase_);
  if (rebuild) assertedFacts_ = rebuild->kept;
  assertedFacts_.insert(assertedFacts_.end(), factsOut_.begin(), factsOut_.end());
  factsOut_.clear();
  if (rebuild) {
    rebuilding_ = false;
    rebuildOwed_ = false;
    namesNote_ = NamesNote(rebuild->noNames);
    // The log shows the lines of the last build only.
    LogField->SetText("");
    for (const String& line : rebuild->log) AddLog(line);
    ConjectureField->SetText(rebuild->conjectures);
    pageAtBuild_ = rebuild->page;
    inputsAtBuild_ = rebuild->inputs;
  }
  if (pageWritten_) {
    BasicBeliefsField->SetText(pageOut_);
    pageAtBuild_ = writtenPage_ = BasicBeliefsField->Text();
    writtenGrowthStart_ = growthOut_;
    pageWritten_ = false;
    // The base is what the page and the data windows give: the activation
    // that follows a stop's message need not build it again.
    inputsAtBuild_ = Inputs();
  }
  if (shows) OutputField->SetText(sentence + Platform::LineEnd() + answer);
  if (lexiconWanted_) {
    lexiconWanted_ = false;
    TabChanged(TabPanel1->ShownCaption());
  }
  if (supportWanted_) {
    supportWanted_ = false;
    SupportChanged();
  }
  halted_ = halt != Halt::None;
  ShowStatus();
  if (halted_) ReportHalt(halt);
}

void QuorlaneWindow::TabChanged(const String& caption) {
  if (caption != "Lexicon") return;
  if (job_) lexiconWanted_ = true;
  else if (BasicBeliefs) LexiconField->SetText(BasicBeliefs->Lex.ToString());
}

void QuorlaneWindow::SupportChanged() {
  if (job_) {
    supportWanted_ = true;
    return;
  }
  if (!BasicBeliefs) return;
  DataRules& data = BasicBeliefs->Data;
  data.Support = ChosenSupport();
  data.SubsetConjectures();
  ConjectureField->SetText(Dialogue::ConjectureText(data, false));
}

// ---- Sentences

void QuorlaneWindow::SpeakText(const String& text) { Platform::Speech::Say(text); }

bool QuorlaneWindow::InputKeyDown(const Platform::KeyPress& key) {
  if (key.Code() == 27) {
    StopByUser();
    return true;
  }
  if (key.Code() != 13) return false;
  const String sentence = Platform::TrimBlanks(InputField->Text());
  notice_.clear();
  const bool question = !sentence.empty() && (sentence.back() == '?' || sentence.back() == '.');
  // A rebuild cut off handed over nothing: the sentence's job rebuilds.
  StopJob();
  halted_ = false;
  if (question) SpeakText(sentence);
  // Lines typed on the Beliefs page since it was read are taken in before
  // an assertion, so that the page it writes keeps them.
  std::shared_ptr<Rebuild> rebuild;
  if (!BasicBeliefs || rebuildOwed_ || (Asserts(sentence, question) && BasicBeliefsField->Text() != pageAtBuild_))
    rebuild = TakeRebuild();
  OutputField->SetText(sentence);
  if (question) {
    const String asked = Platform::TrimBlanks(sentence.substr(0, sentence.size() - 1));
    StartJob([this, asked] { return AnswerQuestion(asked); }, sentence, true, rebuild);
  } else {
    StartJob([this, sentence] { return Assert(sentence); }, sentence, true, rebuild);
  }
  InputField->SetText("");
  return false;
}

bool QuorlaneWindow::Asserts(const String& sentence, bool question) const {
  if (!question) return true;
  const String asked = Platform::TrimBlanks(sentence.substr(0, sentence.size() - 1));
  if (Holds(asked, "=") || Holds(asked, kNotEqualSign)) return false;
  const std::optional<String> rest = Dialogue::MatchTemplate(asked, TemplatesField->Text());
  return rest && Platform::SameText(Platform::FieldAt(*rest, ",", 1), "Assert");
}

String QuorlaneWindow::AnswerProof(const String& question) {
  Equation query;
  query.FromString(question);
  Equations& beliefs = *Held();
  beliefs.Lex.HighWordsFromEquation(query);
  // Nothing rewrites words that no belief or fact holds: the sides stay as
  // asked, and no completion need run (nor grow without end) to say so.
  if (!beliefs.Inconsistent && Dialogue::KnowsNothingAbout(beliefs, query)) {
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

Terms QuorlaneWindow::NormalForms(const String& words) {
  Term t;
  t.FromString(words);
  Equations& beliefs = *Held();
  Terms forms;
  {
    WorkScope scope(*beliefs.Work);
    forms = beliefs.Reduce(t);
  }
  return forms;
}

String QuorlaneWindow::AnswerQuestion(const String& question) {
  if (Holds(question, "=") || Holds(question, kNotEqualSign)) return AnswerProof(question);
  String answer = Process(question);
  if (!Platform::SameText(answer, "I don't understand.")) return answer;
  const Terms forms = NormalForms(question);
  if (Held()->Work->Halted()) return "I don't know";
  if (forms.Number() == 0) return "Unknown.";
  return forms.ToString();
}

String QuorlaneWindow::Process(const String& sentence) {
  const std::optional<String> rest = Dialogue::MatchTemplate(sentence, templates_);
  if (!rest) return "I don't understand.";
  const String command = Platform::FieldAt(*rest, ",", 1);
  const String argument = Platform::FieldAt(*rest, ",", 2);
  const String prefix = Platform::FieldAt(*rest, ",", 3);
  if (Platform::SameText(command, "Reduce")) {
    Terms forms = NormalForms(argument);
    Term asked;
    asked.FromString(argument);
    // A question about a person is answered with a value, never with a
    // term that rewriting left.
    if (asked.Length() >= 2 && Lexicon::Ground(asked.Tail()) &&
        (forms.Number() == 0 || forms.T[1]->Length() != 1)) {
      std::optional<Term> value;
      {
        WorkScope scope(*Held()->Work);
        value = Dialogue::PersonValue(*Held(), asked);
      }
      forms.Clear();
      if (value) forms.Append(std::make_shared<Term>(*value));
    }
    if (forms.Number() == 0) return "I don't know.";
    const String all = StringRoutines::PrettyWords(forms.ToString());
    const Integer end = Platform::FindText(all, Platform::LineEnd());
    const String f = end == 0 ? all : Platform::LeftChars(all, end - 1);
    if (!f.empty() && f.back() == '?') return "I think that " + prefix + " " + f.substr(0, f.size() - 1) + ".";
    return prefix + " " + f + ".";
  }
  if (Platform::SameText(command, "Assert")) return Assert(argument);
  if (Platform::SameText(command, "TellMeAbout")) return TellMeAbout(argument);
  return "???";
}

// ---- Assertions

std::shared_ptr<Equations>& QuorlaneWindow::Held() { return OnWorker() ? jobBase_ : BasicBeliefs; }

void QuorlaneWindow::RecordFact(const String& statement) {
  (OnWorker() ? factsOut_ : assertedFacts_).push_back(statement);
}

std::shared_ptr<Equations> QuorlaneWindow::Trial() {
  const Equations& beliefs = *Held();
  auto trial = std::make_shared<Equations>();
  trial->Work = beliefs.Work;
  trial->Copy(beliefs);
  trial->Data = beliefs.Data;
  trial->DeducedData = beliefs.DeducedData;
  return trial;
}

String QuorlaneWindow::FactLines() const {
  String lines;
  for (const String& fact : assertedFacts_) lines += fact + kCR;
  if (OnWorker())
    for (const String& fact : factsOut_) lines += fact + kCR;
  return lines;
}

void QuorlaneWindow::WriteBeliefsPage() {
  const Equations& beliefs = *Held();
  String page = beliefs.ToString() + FactLines();
  if (beliefs.DeducedData) page += beliefs.DeducedData->ToString();
  if (!OnWorker()) {
    BasicBeliefsField->SetText(page);
    pageAtBuild_ = writtenPage_ = BasicBeliefsField->Text();
    writtenGrowthStart_ = beliefs.GrowthStart;
  } else {
    // A job's page is shown when the job ends.
    pageOut_ = page;
    growthOut_ = beliefs.GrowthStart;
    pageWritten_ = true;
  }
}

String QuorlaneWindow::Assert(const String& statement) {
  if (!Holds(statement, "=") && !Holds(statement, kNotEqualSign)) return "Sentence has no verb";
  ReasonerWork& work = *Held()->Work;
  String answer;
  {
    WorkScope scope(work);
    answer = Judge(statement);
  }
  return answer;
}

String QuorlaneWindow::Judge(const String& statement) {
  Equation e;
  e.FromString(statement);
  Equations& beliefs = *Held();
  ReasonerWork& work = *beliefs.Work;
  // A number said of a measured variable holds as stated or not at all: the
  // word its value became stands for a range of numbers.
  if (const std::optional<bool> holds = Dialogue::StatedNumberHolds(beliefs.Data, e))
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
  const bool entities = Lexicon::EntityTerm(left) && Lexicon::EntityTerm(right);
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
  if (added == Equations::Added::Fact) RecordFact(statement);
  Held() = std::move(trial);
  WriteBeliefsPage();
  return "Okay";
}

String QuorlaneWindow::AssertSentence(const String& statement) {
  if (!Holds(statement, "=") && !Holds(statement, kNotEqualSign)) return "Sentence has no verb";
  Equations& beliefs = *Held();
  {
    WorkScope scope(*beliefs.Work);
    if (beliefs.AddFromString(statement) == Equations::Added::Fact) RecordFact(statement);
    beliefs.KnuthBendixAll(false);
  }
  WriteBeliefsPage();
  return "Okay";
}

Integer QuorlaneWindow::Category(const std::vector<double>& values, double x) {
  if (values.size() < 2) return 0;
  double best = (x - values[1]) * (x - values[1]);
  Integer result = 1;
  for (std::size_t i = 2; i < values.size(); ++i) {
    const double d = (x - values[i]) * (x - values[i]);
    if (best > d) {
      best = d;
      result = static_cast<Integer>(i);
    }
  }
  return result;
}

// ---- Reports

String QuorlaneWindow::TellMeAbout(const String& word) {
  if (Lexicon::Entity(word)) return String();
  const DataRules& data = Held()->Data;
  const Integer f = data.FunctionID(word);
  if (f == 0) return "I don't know anything about " + word + ".";
  const String& end = Platform::LineEnd();
  String report = "I have " + std::to_string(data.Names[f].Number()) + " observations about " + word + "." + end;
  if (!data.Categorical[f] && data.Clusters[f]) {
    const Integer m = static_cast<Integer>(data.Clusters[f]->Means.size()) - 1;
    report += "Values are split into ";
    for (Integer j = 1; j <= m - 1; ++j) report += StringRoutines::PrettyWords(DataRules::Category(word, j)) + ", ";
    report += "and " + StringRoutines::PrettyWords(DataRules::Category(word, m)) + "." + end;
  }
  if (data.SConjectures) {
    const String head = word + " (";
    const Integer headLength = Platform::CharCount(head);
    for (Integer i = 1; i <= data.SConjectures->Number(); ++i) {
      const String& line = data.SConjectures->Name[i];
      if (!Platform::SameText(Platform::LeftChars(line, headLength), head)) continue;
      const Integer eq = Platform::FindText(line, "=");
      const Integer open = Platform::FindText(line, "(");
      const Integer close = Platform::FindText(line, ")");
      if (eq == 0 || close < open) continue;
      const String value = Platform::MidChars(line, eq + 2);
      const String premise = Platform::MidChars(line, open + 1, close - open - 1);
      const String premiseValue = StringRoutines::Word(premise, StringRoutines::Words(premise));
      const String premiseFunction =
          Platform::LeftChars(premise, Platform::CharCount(premise) - Platform::CharCount(premiseValue) - 1);
      report += "I think that " + word + " is " + StringRoutines::PrettyWords(value) + " when " + premiseFunction +
                " is " + StringRoutines::PrettyWords(premiseValue) + "." + end;
    }
  }
  return report;
}

void QuorlaneWindow::CopyData() {
  if (job_) {
    job_->Wait();
    Platform::Background::DeliverEnds();
  }
  if (!BasicBeliefs) return;
  const String text = BasicBeliefs->Data.IsabelleString();
  Platform::ClipboardSession().PutText(text);
}
