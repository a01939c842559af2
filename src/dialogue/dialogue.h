#pragma once
// The work of the dialogue window, apart from the window: a rebuild of the
// belief base from the Beliefs page and the copied data windows, and the
// answer to a sentence or the addition of a statement, on a base given.
//
// The window reads its controls once into DialogueSettings and copies what
// it reads of the data windows (TakeSnapshot) on the main thread, then runs
// Compute in a background job; the job's end shows the DialogueResult.
// Nothing here touches a control or writes into a data set, so the work runs
// in a test without a window.
//
// The work is bounded by the base's ReasonerWork: every step is a step of
// that work, and once it halts (its budget spent, its growth bound reached or
// its cancel flag set) the work returns what it reached, with the halt in
// DialogueResult::Stop for the caller to report. A question stopped so
// answers "I don't know", and a rebuild cut off by the cancel flag is not to
// be taken: the caller drops its result.
//
// The base of a job that does not rebuild is the caller's own, shared: a
// question may change its lexicon order in place, and an assertion that is
// checked works on a trial copy that becomes the result's base once it
// holds.

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "data/besidework.h"
#include "dialogue/collect.h"
#include "dialogue/equations.h"
#include "dialogue/sentences.h"
#include "platform/types.h"

namespace Dialogue {

// What the work reads of the window's controls, taken once before it starts.
struct DialogueSettings {
  // The Beliefs page: a belief or an asserted fact a line, lines ended by character 13.
  String Page;
  // The sentence template table of the hidden Templates page.
  String Templates = DefaultTemplates();
  // The minimum support of subset conjectures, from the support menu.
  Integer Support = 1;
};

// What a rebuild copied of the data windows and the window's last assertion.
struct RebuildCopy {
  // The open data windows, front to back.
  std::vector<DataSnapshot> Windows;
  // The count that the page's beliefs grow from, when a completion cut
  // short wrote them; 0 for their own number.
  Integer GrowthStart = 0;
  // Parallel to Windows, or empty: for a large data window, the copy of
  // its variables, made a part at each turn of the main thread's events,
  // which the job reads in place of a snapshot (that of Windows then holds
  // its title alone); null for a window read into its snapshot at once.
  std::vector<std::shared_ptr<BesideWork::PartCopy>> Copies;
};

// One job of the window's work.
struct DialogueJob {
  // The belief base to work on; a rebuild makes a new one instead.
  std::shared_ptr<Equations> Base;
  // The facts asserted in the window, in the order asserted.
  std::vector<String> Facts;
  // What a rebuild copied; none to work on Base as it is.
  std::optional<RebuildCopy> Rebuild;
  // The sentence as typed, blanks trimmed; none for a rebuild alone.
  std::optional<String> Sentence;
  // The sentence is a statement added without the checks of an assertion,
  // and its answer shows nowhere.
  bool Unchecked = false;
};

// What a job hands the window.
struct DialogueResult {
  // The belief base after the job, and the facts asserted in the window.
  std::shared_ptr<Equations> Base;
  std::vector<String> Facts;
  // The answer to the sentence.
  String Answer;
  // The Dialogue page: the sentence, a line end and its answer.
  std::optional<String> Output;
  // The Beliefs page as an assertion wrote it, and the count its beliefs'
  // growth is bounded by (0: they came to rest).
  std::optional<String> Page;
  Integer PageGrowthStart = 0;
  // Whether the job rebuilt the base; then the Log page's lines, the
  // Conjectures page, and the data windows that give no persons.
  bool Rebuilt = false;
  std::vector<String> Log;
  String Conjectures;
  std::vector<String> NoNames;
  // Why the work stopped; Halt::None when it did not.
  Halt Stop = Halt::None;
};

// Runs the job: the rebuild when it has one, then the sentence. With a
// cancel flag the work runs as a worker's (it reads the flag at every step
// and never yields to the main thread's scheduler); without one, as the
// main thread's. It never reports its halt itself.
DialogueResult Compute(const DialogueJob& job, const DialogueSettings& settings,
                       const std::atomic<bool>* cancelled = nullptr);

// Whether a sentence is a question: it ends with "?" or ".".
bool IsQuestion(const String& sentence);

// Draws the subset conjectures again with the support given; returns the
// text of the Conjectures page, the subset-conjecture lines alone.
String RedrawSubsets(DataRules& data, Integer support);

}  // namespace Dialogue
