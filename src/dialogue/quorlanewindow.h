#pragma once
// The dialogue window: the user types English sentences about the open data
// sets and reads the answers; every typed question is spoken. Each time the
// window becomes active it builds a new belief base from its Beliefs page
// and the open data windows (their facts and the conjectures drawn from
// them), and every sentence is answered against that base: by refutation
// proof when it holds "=" or "≠", else by the template table or rewriting;
// a statement is asserted.
//
// Several may be open at once, each with its own belief base. The window is
// registered with no data window and never told of data changes: it reads
// them at its next activation.
//
// Work is bounded and never freezes the window: the completion of every
// rebuild, and every answer and assertion, runs as a background job within
// the reasoner's budget and growth bound, on the belief base that the job
// was given; the window reads no base while a job runs. A new sentence, a
// new activation or closing the window cancels the job in progress. A stop
// shows "Possibly unbounded" once, after the job, and a stopped question
// answers "I don't know". The facts of the data windows are collected on
// the main thread, before the job starts: data windows are read only there.

#include <memory>
#include <vector>

#include <functional>
#include <thread>

#include "dialogue/equations.h"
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

  // The belief base of the last activation; null before the first.
  std::shared_ptr<Equations> BasicBeliefs;

  // Rebuilds the belief base (what an activation does after emptying the
  // log): the base is made and filled here, its completion runs as a job.
  void SetBeliefs();
  // The answer to a question given without its final mark.
  String AnswerQuestion(const String& question);
  // Answers by the template table; "I don't understand." when none fits.
  String Process(const String& sentence);
  // "Okay", "I already know that.", "I cannot believe that." or "Sentence has no verb".
  String Assert(const String& statement);
  // Adds a statement without the checks of Assert.
  String AssertSentence(const String& statement);
  // What is known about a function: observations, category words, conjectures.
  String TellMeAbout(const String& word);
  // Puts the theory text of the facts and subset conjectures on the clipboard.
  void CopyData();
  void AddLog(const String& text);
  void SpeakText(const String& text);
  // The index (1-based) of the element of values(1 .. n) nearest to x; ties to the lower.
  static Integer Category(const std::vector<double>& values, double x);
  // Handles one key typed into the input field; Return takes the sentence.
  bool InputKeyDown(const Platform::KeyPress& key);

  static const String& DefaultTemplates();

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnActivated() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnClosing() override;

 private:
  void TabChanged(const String& caption);
  void SupportChanged();
  Integer ChosenSupport() const;
  // The Beliefs page as written by the last rebuild or assertion.
  void WriteBeliefsPage();
  // A copy of the belief base that an assertion may change.
  std::shared_ptr<Equations> Trial() const;
  // A fingerprint of what a rebuild reads (the page, the data windows, the
  // support, the asserted facts).
  String Inputs() const;
  String AnswerProof(const String& question);
  // The normal forms of the term of these words, within one operation's work.
  Terms NormalForms(const String& words);
  // The checks and the addition of Assert, inside its work.
  String Judge(const String& statement);
  // A new belief base from the page, the data windows and the asserted
  // facts, with its conjectures and lexicon; its completion is left to the
  // next job.
  void PrepareBase();
  // Runs the pending completion, then the action, as one job; the end shows
  // the sentence with the action's answer.
  void StartJob(std::function<String()> action, const String& sentence, bool shows);
  // Cancels the job in progress and waits for its work to return. True when
  // that cut off the completion of the base.
  bool StopJob();
  void JobEnded(bool completed, bool shows, const String& sentence, const String& answer, Halt halt);
  // Whether the sentence asserts something (a statement, or a question that
  // an Assert template fits).
  bool Asserts(const String& sentence, bool question) const;

  // Data facts asserted in this window, added again at every rebuild.
  std::vector<String> assertedFacts_;
  // The Beliefs page as the last rebuild read it or an assertion wrote it.
  String pageAtBuild_;
  // What the last rebuild read, and whether the last action stopped.
  String inputsAtBuild_;
  bool halted_ = false;
  std::shared_ptr<Platform::BackgroundJob> job_;
  // The base has not been completed yet (its job was not run to its end).
  bool completionPending_ = false;
  // What the job reads of the controls, taken before it starts, and the
  // page it writes, shown when it ends.
  String templates_;
  String pageOut_;
  bool pageWritten_ = false;
  // Asked for while a job ran; done when it ends.
  bool lexiconWanted_ = false;
  bool supportWanted_ = false;
  const std::thread::id mainThread_ = std::this_thread::get_id();
};
