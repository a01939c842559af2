#include "dialogue/quorlanewindow.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "data/besidework.h"
#include "data/datatablewindow.h"
#include "dialogue/collect.h"
#include "dialogue/sentences.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/controlrows.h"
#include "platform/menus.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/speech.h"
#include "platform/text.h"

namespace {

const String kCR = "\r";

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
std::vector<DataTableWindow*> OpenTables(const Platform::TopWindow* self) {
  std::vector<DataTableWindow*> found;
  for (Integer i = 0; i < Platform::Windows::Count(); ++i) {
    Platform::TopWindow* w = Platform::Windows::At(i);
    if (w == self) continue;
    if (auto* table = dynamic_cast<DataTableWindow*>(w)) found.push_back(table);
  }
  return found;
}

std::vector<Dialogue::TitledData> OpenDataWindows(const Platform::TopWindow* self) {
  std::vector<Dialogue::TitledData> found;
  for (DataTableWindow* table : OpenTables(self)) found.push_back({&table->Data(), table->Title()});
  return found;
}

// Every variable of the data set, for its copy.
std::vector<String> Names(const NameList& list) {
  std::vector<String> names;
  for (std::size_t k = 1; k < list.size(); ++k) names.emplace_back(list[k]);
  return names;
}

// The facts of a base, and the cells of the copies of a rebuild: what they
// take to free.
Integer Facts(const std::shared_ptr<Equations>& base) {
  Integer facts = 0;
  if (base)
    for (const StringVector& names : base->Data.Names) facts += names.Number();
  return facts;
}

Integer Cells(const std::optional<Dialogue::RebuildCopy>& copies) {
  Integer cells = 0;
  if (!copies) return cells;
  for (const Dialogue::DataSnapshot& w : copies->Windows)
    cells += w.Observations * static_cast<Integer>(1 + w.Categorical.size() + w.Continuous.size());
  for (const std::shared_ptr<BesideWork::PartCopy>& copy : copies->Copies)
    if (copy) cells += copy->Copied().Observations * static_cast<Integer>(copy->Copied().Variable.size());
  return cells;
}

// The facts of a large data set take the main thread long to free: a base
// replaced is let go beside it.
void LetGoOf(std::shared_ptr<Equations> old) {
  const Integer facts = Facts(old);
  BesideWork::LetGo(std::move(old), facts);
}

// What a stopped job made and copied, which the main thread waits for it to
// free: let go beside, all at once.
struct LeftByAStop {
  Dialogue::DialogueResult Result;
  std::optional<Dialogue::RebuildCopy> Copies;
};
void LetGoOf(LeftByAStop left) {
  const Integer elements = (left.Result.Rebuilt ? Facts(left.Result.Base) : 0) + Cells(left.Copies);
  BesideWork::LetGo(std::move(left), elements);
}

}  // namespace

// ---- Form

void QuorlaneWindow::BuildForm() {
  Platform::WindowStyle style;
  SetStyle(style);
  SetTitle("Quorlane");
  SetSize(450, 300);
  // Narrower, the tab strip no longer shows all five tabs.
  SetMinimumSize(450, 300);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void QuorlaneWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  // The status line keeps the bottom and both sides, under the output field.
  constexpr Anchors kBottomRow{true, false, true, true};
  constexpr Anchors kTopRow{true, true, true, false};
  // The output field leaves room below it for the status line, whose notes
  // take up to three lines.
  AddControls(*this, {
      {"TabPanel1", K::Tabs, "Dialogue|Beliefs|Conjectures|Lexicon|Log", {20, 14, 410, 266}, kAllEdges},
      {"InputField", K::Field, "", {43, 56, 364, 22}, kTopRow, {}, false, "Dialogue"},
      {"OutputField", K::Panel, "", {43, 90, 364, 126}, kAllEdges, {}, false, "Dialogue"},
      {"BasicBeliefsField", K::Panel, "", {43, 56, 364, 210}, kAllEdges, {}, false, "Beliefs"},
      {"LexiconField", K::Panel, "", {43, 56, 364, 210}, kAllEdges, {}, false, "Lexicon"},
      {"LogField", K::Panel, "", {43, 56, 364, 210}, kAllEdges, {}, false, "Log"},
      {"ConjectureField", K::Panel, "", {43, 56, 364, 175}, kAllEdges, {}, false, "Conjectures"},
      {"TemplatesField", K::Panel, "", {75, 49, 267, 224}, kNoEdges, {}, false, "Log", true},
      {"StaticText1", K::Label, "", {43, 243, 69, 20}, kBottomLeft, {}, false, "Conjectures"},
      {"SupportMenu", K::Menu, "1|2|3|4|5", {124, 243, 80, 20}, kBottomLeft, {}, false, "Conjectures"},
      {"StatusText", K::Label, "", {43, 218, 364, 48}, kBottomRow, {}, false, "Dialogue"},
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

Dialogue::DialogueSettings QuorlaneWindow::Settings() const {
  Platform::NotInPaint("QuorlaneWindow::Settings");
  Dialogue::DialogueSettings s;
  s.Page = BasicBeliefsField->Text();
  s.Templates = TemplatesField->Text();
  s.Support = Platform::TruncToInteger(Platform::TextToNumber(SupportMenu->Text()));
  return s;
}

void QuorlaneWindow::AddLog(const String& text) { LogField->SetText(LogField->Text() + text + Platform::LineEnd()); }

String QuorlaneWindow::Inputs(const Dialogue::DialogueSettings& settings) const {
  String key = settings.Page + kCR + std::to_string(settings.Support) + kCR;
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
  if (!Working() && halted_ && BasicBeliefs && Inputs(Settings()) == inputsAtBuild_) {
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
  copying_.reset();
  speechListener_.reset();
}

bool QuorlaneWindow::OnKey(const Platform::KeyPress& key) { return key.Code() == 27 && StopByUser(); }

bool QuorlaneWindow::StopByUser() {
  if (!Working()) return false;
  const bool rebuild = rebuilding_;
  const std::optional<String> sentence = jobSentence_;
  StopJob();
  if (sentence) OutputField->SetText(*sentence + Platform::LineEnd() + "Stopped.");
  notice_ = rebuild ? "Stopped before the beliefs and the data windows were read; the next sentence reads them."
                    : "Stopped.";
  ShowStatus();
  return true;
}

void QuorlaneWindow::ShowStatus() {
  ShowWorking(Working());
  if (Working()) StatusText->SetText(rebuilding_ ? kReading : kWorking);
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
  const Dialogue::DialogueSettings settings = Settings();
  Dialogue::DialogueJob job = Job();
  std::vector<std::weak_ptr<Platform::TopWindow>> from;
  job.Rebuild = TakeRebuild(settings, from);
  Begin(std::move(job), settings, std::move(from));
}

Dialogue::RebuildCopy QuorlaneWindow::TakeRebuild(const Dialogue::DialogueSettings& settings,
                                                  std::vector<std::weak_ptr<Platform::TopWindow>>& from) const {
  Dialogue::RebuildCopy r;
  from.clear();
  for (DataTableWindow* table : OpenTables(this)) {
    const DataWindow& data = table->Data();
    const bool large = BesideWork::WorkedBeside(data) && data.CategoricalID("Name") != 0;
    Dialogue::DataSnapshot snapshot;
    snapshot.Title = table->Title();
    r.Windows.push_back(large ? std::move(snapshot) : Dialogue::TakeSnapshot(data, table->Title()));
    r.Copies.push_back(large ? std::make_shared<BesideWork::PartCopy>(data, Names(data.ContinuousVariable),
                                                                      Names(data.CategoricalVariable))
                             : nullptr);
    from.push_back(table->weak_from_this());
  }
  // The page as the last assertion wrote it continues that completion.
  if (settings.Page == writtenPage_) r.GrowthStart = writtenGrowthStart_;
  return r;
}

void QuorlaneWindow::Begin(Dialogue::DialogueJob job, const Dialogue::DialogueSettings& settings,
                           std::vector<std::weak_ptr<Platform::TopWindow>> from) {
  const bool copies = job.Rebuild && std::any_of(job.Rebuild->Copies.begin(), job.Rebuild->Copies.end(),
                                                 [](const auto& copy) { return copy != nullptr; });
  if (!copies) {
    StartJob(std::move(job), settings);
    return;
  }
  rebuilding_ = true;
  jobSentence_ = job.Sentence;
  copying_ = std::make_shared<Copying>(Copying{std::move(job), settings, std::move(from), 0});
  ShowStatus();
  CopyOn(copying_, false);
}

void QuorlaneWindow::CopyOn(const std::shared_ptr<Copying>& copying, bool all) {
  if (!copying || copying_ != copying || IsClosed()) return;
  Dialogue::RebuildCopy& rebuild = *copying->Job.Rebuild;
  for (std::size_t& i = copying->Next; i < rebuild.Copies.size(); ++i) {
    const std::shared_ptr<BesideWork::PartCopy>& copy = rebuild.Copies[i];
    if (!copy) continue;
    const std::shared_ptr<Platform::TopWindow> window = i < copying->From.size() ? copying->From[i].lock() : nullptr;
    auto* table = dynamic_cast<DataTableWindow*>(window.get());
    BesideWork::PartCopy::Step step = BesideWork::PartCopy::Step::Stale;
    if (table && !table->IsClosed()) step = all ? copy->CopyAll(table->Data()) : copy->CopyStep(table->Data(), CopyPart);
    if (step == BesideWork::PartCopy::Step::Stale) {
      // Read the data windows as they are now, the sentence kept.
      Dialogue::DialogueJob job = copying->Job;
      const Dialogue::DialogueSettings settings = Settings();
      std::vector<std::weak_ptr<Platform::TopWindow>> from;
      job.Rebuild = TakeRebuild(settings, from);
      copying_.reset();
      Begin(std::move(job), settings, std::move(from));
      if (all) CopyOn(copying_, true);
      return;
    }
    if (step == BesideWork::PartCopy::Step::More) {
      // The next part once the events waiting now have been answered.
      std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
      Platform::AppShell::PostTask([weak, copying] {
        if (auto self = std::dynamic_pointer_cast<QuorlaneWindow>(weak.lock())) self->CopyOn(copying, false);
      });
      return;
    }
  }
  const std::shared_ptr<Copying> done = std::move(copying_);
  StartJob(std::move(done->Job), done->Settings);
}

Dialogue::DialogueJob QuorlaneWindow::Job() const {
  Dialogue::DialogueJob job;
  job.Base = BasicBeliefs;
  job.Facts = assertedFacts_;
  return job;
}

void QuorlaneWindow::StopJob() {
  if (!Working()) return;
  copying_.reset();
  if (job_) {
    job_->Cancel();
    job_->Wait();
  }
  // A cancelled job hands over nothing.
  job_.reset();
  if (rebuilding_) rebuildOwed_ = true;
  rebuilding_ = false;
  ShowStatus();
}

void QuorlaneWindow::StartJob(Dialogue::DialogueJob job, const Dialogue::DialogueSettings& settings) {
  rebuilding_ = job.Rebuild.has_value();
  if (rebuilding_) {
    jobPage_ = settings.Page;
    jobInputs_ = Inputs(settings);
  }
  jobSentence_ = job.Sentence;
  auto self = std::static_pointer_cast<QuorlaneWindow>(shared_from_this());
  auto result = std::make_shared<Dialogue::DialogueResult>();
  auto conjectures = std::make_shared<std::optional<Platform::PanelText>>();
  job_ = Platform::BackgroundJob::Start(
      [job = std::move(job), settings, result, conjectures](const std::atomic<bool>& cancelled) mutable {
        *result = Dialogue::Compute(job, settings, &cancelled);
        if (cancelled) {
          // A stopped job hands over nothing, and the main thread waits for
          // it to return: what it made and copied is let go beside.
          LetGoOf(LeftByAStop{std::exchange(*result, Dialogue::DialogueResult()), std::exchange(job.Rebuild, {})});
          return;
        }
        // What the rebuild copied of a large data window is freed here,
        // not on the main thread with the job.
        job.Rebuild.reset();
        // The Conjectures page, long for a large data window, is made ready
        // to show here too.
        if (result->Rebuilt && !cancelled) conjectures->emplace(result->Conjectures);
      },
      [self, result, conjectures] { self->Show(*result, std::move(*conjectures)); });
  ShowStatus();
}

void QuorlaneWindow::Show(const Dialogue::DialogueResult& result, std::optional<Platform::PanelText> conjectures) {
  job_.reset();
  LetGoOf(std::exchange(BasicBeliefs, result.Base));
  assertedFacts_ = result.Facts;
  if (result.Rebuilt) {
    rebuilding_ = false;
    rebuildOwed_ = false;
    namesNote_ = NamesNote(result.NoNames);
    // The log shows the lines of the last build only.
    LogField->SetText("");
    for (const String& line : result.Log) AddLog(line);
    if (conjectures) ConjectureField->SetText(std::move(*conjectures));
    else ConjectureField->SetText(result.Conjectures);
    pageAtBuild_ = jobPage_;
    inputsAtBuild_ = jobInputs_;
  }
  if (result.Page) {
    BasicBeliefsField->SetText(*result.Page);
    pageAtBuild_ = writtenPage_ = BasicBeliefsField->Text();
    writtenGrowthStart_ = result.PageGrowthStart;
    // The base is what the page and the data windows give: the activation
    // that follows a stop's message need not build it again.
    inputsAtBuild_ = Inputs(Settings());
  }
  if (result.Output) OutputField->SetText(*result.Output);
  if (lexiconWanted_) {
    lexiconWanted_ = false;
    TabChanged(TabPanel1->ShownCaption());
  }
  if (supportWanted_) {
    supportWanted_ = false;
    SupportChanged();
  }
  halted_ = result.Stop != Halt::None;
  ShowStatus();
  if (halted_) ReportHalt(result.Stop);
}

void QuorlaneWindow::TabChanged(const String& caption) {
  if (caption != "Lexicon") return;
  if (Working()) lexiconWanted_ = true;
  else if (BasicBeliefs) LexiconField->SetText(BasicBeliefs->Lex.ToString());
}

void QuorlaneWindow::SupportChanged() {
  if (Working()) {
    supportWanted_ = true;
    return;
  }
  if (!BasicBeliefs) return;
  ConjectureField->SetText(Dialogue::RedrawSubsets(BasicBeliefs->Data, Settings().Support));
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
  const bool question = Dialogue::IsQuestion(sentence);
  // A rebuild cut off handed over nothing: the sentence's job rebuilds.
  StopJob();
  halted_ = false;
  if (question) SpeakText(sentence);
  const Dialogue::DialogueSettings settings = Settings();
  Dialogue::DialogueJob job = Job();
  // Lines typed on the Beliefs page since it was read, or taken off it, are
  // taken in before any sentence: a question is answered from the beliefs
  // the page shows, and the page an assertion writes keeps them.
  std::vector<std::weak_ptr<Platform::TopWindow>> from;
  if (!BasicBeliefs || rebuildOwed_ || settings.Page != pageAtBuild_) job.Rebuild = TakeRebuild(settings, from);
  job.Sentence = sentence;
  OutputField->SetText(sentence);
  Begin(std::move(job), settings, std::move(from));
  InputField->SetText("");
  return false;
}

String QuorlaneWindow::AssertSentence(const String& statement) {
  StopJob();
  Dialogue::DialogueJob job = Job();
  job.Sentence = statement;
  job.Unchecked = true;
  const Dialogue::DialogueResult result = Dialogue::Compute(job, Settings());
  Show(result);
  return result.Answer;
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

void QuorlaneWindow::CopyData() {
  if (copying_) CopyOn(copying_, true);
  if (job_) {
    job_->Wait();
    Platform::Background::DeliverEnds();
  }
  if (!BasicBeliefs) return;
  const String text = BasicBeliefs->Data.IsabelleString();
  Platform::ClipboardSession().PutText(text);
}
