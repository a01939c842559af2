#include "dialogue/quorlanewindow.h"

#include <cmath>
#include <optional>
#include <thread>

#include "data/datatablewindow.h"
#include "dialogue/collect.h"
#include "dialogue/metaroutines.h"
#include "numerics/stringroutines.h"
#include "platform/alerts.h"
#include "platform/clipboard.h"
#include "platform/menus.h"
#include "platform/numtext.h"
#include "platform/speech.h"
#include "platform/text.h"

namespace {

const String kCR = "\r";

bool Holds(const String& s, const String& what) { return s.find(what) != String::npos; }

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

// The rest of the first template line (command, argument, prefix) that the
// sentence fits, its slots filled; none when no line fits.
std::optional<String> MatchTemplate(const String& sentence, const String& table) {
  const Integer words = StringRoutines::Words(sentence);
  const Integer lines = Platform::FieldCount(table, kCR);
  for (Integer i = 1; i <= lines; ++i) {
    const String line = Platform::FieldAt(table, kCR, i);
    const String pattern = Platform::FieldAt(line, ",", 1);
    if (StringRoutines::Words(pattern) != words) continue;
    std::vector<String> slots(10);
    bool fits = true;
    for (Integer j = 1; j <= words && fits; ++j) {
      const String w = StringRoutines::Word(sentence, j);
      const String p = StringRoutines::Word(pattern, j);
      if (Platform::SameText(w, p)) continue;
      if (p.empty() || p[0] != '#') {
        fits = false;
        break;
      }
      const std::u32string mark = Platform::ToCodePoints(p);
      String& slot = slots[SlotOf(mark.size() > 1 ? mark[1] : U'\0')];
      if (!slot.empty() && !Platform::SameText(slot, w)) fits = false;
      else slot = w;
    }
    if (!fits) continue;
    const Integer comma = Platform::FindText(line, ",");
    return FillSlots(comma == 0 ? String() : Platform::MidChars(line, comma + 1), slots);
  }
  return std::nullopt;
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
  // Made by the job: the log lines and the Conjectures page.
  std::vector<String> log;
  String conjectures;
};

void QuorlaneWindow::BuildBase(Equations& beliefs, Rebuild& r) {
  for (const String& line : beliefs.FromString(r.page))
    r.log.push_back("Skipped a belief without = or \xE2\x89\xA0: " + line);
  ReasonerWork* work = beliefs.Work.get();
  DataRules& data = beliefs.Data;
  const auto log = [&r](const String& line) { r.log.push_back(line); };
  for (const Dialogue::DataSnapshot& w : r.windows) {
    if (work->Halted()) break;
    Dialogue::CollectData(data, w, log, work);
  }
  // The facts asserted here follow the data windows' facts.
  for (const String& fact : r.asserted) data.AddFromString(fact);
  data.Support = r.support;
  data.SubsetConjectures(work);
  data.FunctionConjectures(work);
  r.conjectures = Dialogue::ConjectureText(data, true);
  beliefs.Lex.AddWordsFromEquations(beliefs);
  beliefs.Lex.SortWords();
}

const String& QuorlaneWindow::DefaultTemplates() {
  static const String text = [] {
    String t;
    for (const char* line : kTemplates) t += (t.empty() ? "" : kCR) + String(line);
    return t;
  }();
  return text;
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
  using Platform::PixelRect;
  Platform::Anchors all{true, true, true, true};
  Platform::Anchors topRow{true, true, true, false};
  Platform::Anchors leftBottom{true, false, false, true};
  TabPanel1 = &Add<Platform::TabStrip>("TabPanel1", PixelRect{20, 14, 410, 266},
                                       std::vector<String>{"Dialogue", "Beliefs", "Conjectures", "Lexicon", "Log"});
  TabPanel1->SetAnchors(all);
  const auto text = [&](const char* name, PixelRect rect, Integer page, const Platform::Anchors& anchors) {
    auto* panel = &Add<Platform::TextPanel>(name, rect);
    panel->SetAnchors(anchors);
    panel->SetFont(Platform::FontRole::System, 12);
    panel->PlaceOnPage(*TabPanel1, page);
    return panel;
  };
  InputField = &Add<Platform::EntryField>("InputField", PixelRect{43, 56, 364, 22});
  InputField->SetAnchors(topRow);
  InputField->SetFont(Platform::FontRole::System, 12);
  InputField->PlaceOnPage(*TabPanel1, 0);
  OutputField = text("OutputField", PixelRect{43, 90, 364, 176}, 0, all);
  BasicBeliefsField = text("BasicBeliefsField", PixelRect{43, 56, 364, 210}, 1, all);
  LexiconField = text("LexiconField", PixelRect{43, 56, 364, 210}, 3, all);
  LogField = text("LogField", PixelRect{43, 56, 364, 210}, 4, all);
  ConjectureField = text("ConjectureField", PixelRect{43, 56, 364, 175}, 2, all);
  TemplatesField = text("TemplatesField", PixelRect{75, 49, 267, 224}, 4, Platform::Anchors{false, false, false, false});
  TemplatesField->SetText(DefaultTemplates());
  TemplatesField->SetVisible(false);
  StaticText1 = &Add<Platform::TextLabel>("StaticText1", PixelRect{43, 243, 69, 20});
  StaticText1->SetAnchors(leftBottom);
  StaticText1->PlaceOnPage(*TabPanel1, 2);
  SupportMenu = &Add<Platform::ChoiceMenu>("SupportMenu", PixelRect{124, 243, 80, 20});
  for (const char* row : {"1", "2", "3", "4", "5"}) SupportMenu->AddRow(row);
  SupportMenu->SetSelectedIndex(0);
  SupportMenu->SetAnchors(leftBottom);
  SupportMenu->PlaceOnPage(*TabPanel1, 2);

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

void QuorlaneWindow::OnClosing() {
  // The job's work returns at its next step; its end is never delivered.
  if (job_) job_->Cancel();
  job_.reset();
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
  return r;
}

bool QuorlaneWindow::StopJob() {
  if (!job_) return false;
  job_->Cancel();
  job_->Wait();
  job_.reset();
  // A cancelled job hands over nothing.
  jobBase_.reset();
  factsOut_.clear();
  pageWritten_ = false;
  const bool cut = rebuilding_;
  rebuilding_ = false;
  return cut;
}

void QuorlaneWindow::StartJob(std::function<String()> action, const String& sentence, bool shows,
                              std::shared_ptr<Rebuild> rebuild) {
  jobBase_ = rebuild ? std::make_shared<Equations>() : BasicBeliefs;
  rebuilding_ = rebuild != nullptr;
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
}

void QuorlaneWindow::JobEnded(const std::shared_ptr<Rebuild>& rebuild, bool shows, const String& sentence,
                              const String& answer, Halt halt) {
  job_.reset();
  BasicBeliefs = std::move(jobBase_);
  assertedFacts_.insert(assertedFacts_.end(), factsOut_.begin(), factsOut_.end());
  factsOut_.clear();
  if (rebuild) {
    rebuilding_ = false;
    // The log shows the lines of the last build only.
    LogField->SetText("");
    for (const String& line : rebuild->log) AddLog(line);
    ConjectureField->SetText(rebuild->conjectures);
    pageAtBuild_ = rebuild->page;
    inputsAtBuild_ = rebuild->inputs;
  }
  if (pageWritten_) {
    BasicBeliefsField->SetText(pageOut_);
    pageAtBuild_ = BasicBeliefsField->Text();
    pageWritten_ = false;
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
  if (key.Code() != 13) return false;
  const String sentence = Platform::TrimBlanks(InputField->Text());
  const bool question = !sentence.empty() && (sentence.back() == '?' || sentence.back() == '.');
  // A rebuild cut off handed over nothing: the sentence's job rebuilds.
  const bool cut = StopJob();
  halted_ = false;
  if (question) SpeakText(sentence);
  // Lines typed on the Beliefs page since it was read are taken in before
  // an assertion, so that the page it writes keeps them.
  std::shared_ptr<Rebuild> rebuild;
  if (!BasicBeliefs || cut || (Asserts(sentence, question) && BasicBeliefsField->Text() != pageAtBuild_))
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
  const std::optional<String> rest = MatchTemplate(asked, TemplatesField->Text());
  return rest && Platform::SameText(Platform::FieldAt(*rest, ",", 1), "Assert");
}

String QuorlaneWindow::AnswerProof(const String& question) {
  Equation query;
  query.FromString(question);
  Equations& beliefs = *Held();
  beliefs.Lex.HighWordsFromEquation(query);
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
  const std::optional<String> rest = MatchTemplate(sentence, templates_);
  if (!rest) return "I don't understand.";
  const String command = Platform::FieldAt(*rest, ",", 1);
  const String argument = Platform::FieldAt(*rest, ",", 2);
  const String prefix = Platform::FieldAt(*rest, ",", 3);
  if (Platform::SameText(command, "Reduce")) {
    const Terms forms = NormalForms(argument);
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

void QuorlaneWindow::WriteBeliefsPage() {
  const Equations& beliefs = *Held();
  String page = beliefs.ToString();
  if (beliefs.DeducedData) page += beliefs.DeducedData->ToString();
  if (!OnWorker()) {
    BasicBeliefsField->SetText(page);
    pageAtBuild_ = BasicBeliefsField->Text();
  } else {
    // A job's page is shown when the job ends.
    pageOut_ = page;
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
  Term right, left;
  {
    Terms r = beliefs.Reduce(*e.RHS);
    Terms l = beliefs.Reduce(*e.LHS);
    right.Copy(r.Number() == 1 ? *r.T[1] : *e.RHS);
    left.Copy(l.Number() == 1 ? *l.T[1] : *e.LHS);
  }
  if (work.Halted()) return "I don't know.";
  // A number said of a clustered function stands for its category word.
  if (right.Length() == 1 && StringRoutines::NumberQ(right.Word[1]) && e.LHS->Length() >= 2) {
    const DataRules& data = beliefs.Data;
    String function = e.LHS->Word[1];
    for (Integer i = 2; i < e.LHS->Length(); ++i) function += " " + e.LHS->Word[i];
    const Integer f = data.FunctionID(function);
    if (f > 0 && !data.Categorical[f] && data.Clusters[f])
      right.Word[1] = DataRules::Category(function, data.Clusters[f]->Category(Platform::TextToNumber(right.Word[1])));
  }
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
