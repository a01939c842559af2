#pragma once
// The dialogue window: the user types English sentences about the open data
// sets and reads the answers; every typed question is spoken. Each time the
// window becomes active it builds a new belief base from its Beliefs page
// and the open data windows (their facts and the conjectures drawn from
// them), and every sentence is answered against that base: by refutation
// proof when it holds "=" or "≠", else by the template table or rewriting;
// a statement is asserted. The reasoning is Dialogue::Compute's: the window
// reads its controls once (Settings), copies the data windows, runs it as a
// job, and shows what it hands back (Show).
//
// Several may be open at once, each with its own belief base. The window is
// registered with no data window and never told of data changes: it reads
// them at its next activation. The Beliefs page is read then too, and before
// a sentence when it was changed since it was read.
//
// Work is bounded and never freezes the window: every rebuild, and every
// answer and assertion, runs as a background job within the reasoner's
// budget and growth bound, on the belief base that the job was given or
// made; the window reads no base while a job runs, and takes the job's base
// when it ends. The status line under the answer says while a job runs, and
// that Escape or a new sentence stops it; Escape, a new sentence, a new
// activation or closing the window cancels the job in progress, which then
// hands over nothing. A stop shows "Possibly unbounded" once, after the job,
// and a stopped question answers "I don't know". Beliefs that a completion
// cut short wrote on the Beliefs page are completed again, at the next
// rebuild, within the bound of that first completion. Data windows are read
// only on the main thread: a rebuild copies there what it reads of them
// (Dialogue::TakeSnapshot) and collects the facts, draws the conjectures and
// completes the base in its job.
//
// The Beliefs page lists the beliefs, then the facts asserted here, then
// the facts deduced; a rebuild takes an asserted fact back as a fact while
// its line stays on the page, so a fact is removed by deleting its line.
// The status line also tells once why questions are not heard when speech
// fails, and which data windows give no persons for want of a "Name"
// column.

#include <optional>
#include <memory>
#include <vector>

#include "data/besidework.h"
#include "dialogue/dialogue.h"
#include "platform/background.h"
#include "platform/controls.h"
#include "platform/window.h"

class QuorlaneWindow : public Platform::TopWindow {
 public:
  Platform::TabStrip* TabPanel1 = nullptr;
  Platform::EntryField* InputField = nullptr;
  Platform::TextPanel* OutputField = nullptr;
  Platform::TextPanel* BasicBeliefsField = nullptr;
  Platform::TextPanel* LexiconField = nullptr;
  Platform::TextPanel* LogField = nullptr;
  Platform::TextPanel* ConjectureField = nullptr;
  Platform::TextPanel* TemplatesField = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::ChoiceMenu* SupportMenu = nullptr;
  // Under the answer: what the window is doing, and its notices.
  Platform::TextLabel* StatusText = nullptr;

  // The belief base of the last activation; null before the first.
  std::shared_ptr<Equations> BasicBeliefs;

  // What the work reads of the controls: the Beliefs page, the template
  // table and the support menu.
  Dialogue::DialogueSettings Settings() const;
  // Rebuilds the belief base (what an activation does): the page and the
  // data windows are copied here; a job makes, fills and completes the new
  // base, which replaces the window's, with its log and Conjectures page,
  // when the job ends.
  void SetBeliefs();
  // Adds a statement without the checks of an assertion, at once, and
  // writes the Beliefs page.
  String AssertSentence(const String& statement);
  // Puts the theory text of the facts and subset conjectures on the clipboard.
  void CopyData();
  void AddLog(const String& text);
  void SpeakText(const String& text);
  // The index (1-based) of the element of values(1 .. n) nearest to x; ties to the lower.
  static Integer Category(const std::vector<double>& values, double x);
  // Handles one key typed into the input field; Return takes the sentence,
  // Escape stops the work in progress.
  bool InputKeyDown(const Platform::KeyPress& key);
  // Test seam: the cells that one step of copying a large data window takes.
  static inline Integer CopyPart = BesideWork::PartCopy::kCopyStep;
  // Whether work is in progress: a large data window being copied, or a job.
  bool Working() const { return job_ != nullptr || copying_ != nullptr; }

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnOpened() override;
  void OnActivated() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnClosing() override;
  bool OnKey(const Platform::KeyPress& key) override;

 private:
  void TabChanged(const String& caption);
  void SupportChanged();
  // A fingerprint of what a rebuild reads (the page, the data windows, the
  // support, the asserted facts).
  String Inputs(const Dialogue::DialogueSettings& settings) const;
  // A rebuild whose large data windows are copied a part at each turn of
  // the events, so that the window answers meanwhile, before its job starts.
  struct Copying {
    Dialogue::DialogueJob Job;
    Dialogue::DialogueSettings Settings;
    // The data windows of the job's copies, parallel to them.
    std::vector<std::weak_ptr<Platform::TopWindow>> From;
    // The copies before this one are whole.
    std::size_t Next = 0;
  };
  // What a rebuild reads of the data windows: a small one copied now, a
  // large one's copy begun (its window put in from); nothing is reasoned
  // here.
  Dialogue::RebuildCopy TakeRebuild(const Dialogue::DialogueSettings& settings,
                                    std::vector<std::weak_ptr<Platform::TopWindow>>& from) const;
  // Starts the job, once the copies of its rebuild are whole.
  void Begin(Dialogue::DialogueJob job, const Dialogue::DialogueSettings& settings,
             std::vector<std::weak_ptr<Platform::TopWindow>> from);
  // Copies the next part (every part, with all); a data window closed or
  // changed under its copy has the rebuild read again.
  void CopyOn(const std::shared_ptr<Copying>& copying, bool all);
  // The job as the window holds it now: its base and its asserted facts.
  Dialogue::DialogueJob Job() const;
  // Runs Dialogue::Compute as a job; its end shows the result.
  void StartJob(Dialogue::DialogueJob job, const Dialogue::DialogueSettings& settings);
  // Cancels the job in progress and waits for its work to return, which it
  // does at its next step. A rebuild cut off leaves the window's base older
  // than the inputs, until a rebuild ends.
  void StopJob();
  // The only place the work's result reaches the screen: takes its base and
  // facts and writes its pages, the status line and the stop's message.
  // The Conjectures page made ready beside, if it was, else from the result.
  void Show(const Dialogue::DialogueResult& result, std::optional<Platform::PanelText> conjectures = std::nullopt);
  // Escape: stops the job in progress; false when none runs.
  bool StopByUser();
  // The status line: the work in progress, else the notice, else the note
  // on the data windows without names.
  void ShowStatus();
  void SpeechFailed(const String& why);

  // Data facts asserted in this window, added again at every rebuild.
  std::vector<String> assertedFacts_;
  // The Beliefs page as the last rebuild read it or an assertion wrote it.
  String pageAtBuild_;
  // What the last rebuild read, and whether the last action stopped.
  String inputsAtBuild_;
  bool halted_ = false;
  std::shared_ptr<Platform::BackgroundJob> job_;
  std::shared_ptr<Copying> copying_;
  // The job in progress rebuilds the base; a rebuild was stopped and none
  // has ended since, so the base is older than the inputs.
  bool rebuilding_ = false;
  bool rebuildOwed_ = false;
  // The page and the inputs that the rebuild in progress read.
  String jobPage_;
  String jobInputs_;
  // Asked for while a job ran; done when it ends.
  bool lexiconWanted_ = false;
  bool supportWanted_ = false;
  // The sentence of the job in progress; none for a rebuild alone.
  std::optional<String> jobSentence_;
  // The page that the last assertion wrote, and the count its beliefs'
  // growth is bounded by (0: they came to rest).
  String writtenPage_;
  Integer writtenGrowthStart_ = 0;
  // The status line's notice until the next sentence, and the note on the
  // data windows without names from the last rebuild.
  String notice_;
  String namesNote_;
  // Speech failures are told once.
  bool speechTold_ = false;
  std::shared_ptr<void> speechListener_;
};
