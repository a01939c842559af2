#pragma once
// The work of a window on a large data set, done beside the main
// thread so that the program answers meanwhile: a copy of the variables
// the work reads (the data set may be edited or closed while it
// runs), and the job that works on it. While the job runs the pointer over
// the window shows it at work; a new start or closing the window stops it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/datawindow.h"
#include "platform/app.h"
#include "platform/background.h"
#include "platform/types.h"
#include "platform/window.h"

namespace BesideWork {

// Data sets of this many observations and more are worked on beside.
constexpr Integer kFrom = 100000;
// Test seam: the count from which work is done beside.
inline Integer From = kFrom;
inline bool WorkedBeside(const DataWindow& data) { return data.Observations >= From; }

// A data set holding the named continuous variables of data alone, as its
// variables 1, 2, ... in that order (a name that is no continuous variable
// of data is left out): their names, values and presence, with the slice
// and the confidence level of data.
std::unique_ptr<const DataWindow> ContinuousCopy(const DataWindow& data, const std::vector<String>& names);
// The same with the named categorical variables too, as its categorical
// variables 1, 2, ...: their names, levels, codes and cell texts, so that a
// cell missing in data is missing in the copy (DataWindow::CopyOfVariables).
std::unique_ptr<const DataWindow> Copy(const DataWindow& data, const std::vector<String>& continuous,
                                       const std::vector<String>& categorical);

// The copy Copy makes, made a part at each step, on the main thread, so that
// the window answers between the steps: the variables' observations a part
// at each, the categorical variables' as the continuous ones'. A step
// is Stale when the data set's observations, the variables of the names or
// their levels (their number or their names) are no longer those the copy
// began with; the copy then needs a new start.
class PartCopy {
 public:
  PartCopy(const DataWindow& data, const std::vector<String>& continuous, const std::vector<String>& categorical);
  // The cells one step copies (observations times variables):
  // a few thousandths of a second's work, so that the window answers a
  // click at once between the steps.
  static constexpr Integer kCopyStep = Integer{1} << 19;
  // A step copies at most a quarter as many level names and texts as
  // cells (a text takes some four cells' time), and at least this many, so
  // that a few levels never take steps of their own. The levels come
  // before the observations, whose codes mean them.
  static constexpr Integer kFewestLevels = 4096;
  // Test seam: the fewest a step copies.
  static inline Integer FewestLevels = kFewestLevels;
  enum class Step { More, Done, Stale };
  Step CopyStep(const DataWindow& data, Integer cells = kCopyStep);
  // Every step at once.
  Step CopyAll(const DataWindow& data);
  // The copy, whole once a step has said Done.
  const DataWindow& Copied() const { return *copy_; }
  // The data set's number of the copy's continuous variable k, and of its
  // categorical variable k (element 0 unused, 0).
  const std::vector<Integer>& ContinuousFrom() const { return from_; }
  const std::vector<Integer>& CategoricalFrom() const { return groups_; }
  // The copy's number of the data set's continuous or categorical variable
  // v, and the data set's number of the copy's variable k; 0 for none.
  Integer CopiedNumber(bool categorical, Integer v) const;
  Integer DataNumber(bool categorical, Integer k) const;
  // Before the first step: the copy's colour variable becomes the data
  // set's colour variable (which the names must hold), with the
  // observations' colour levels under a numeric colouring, copied a part
  // at each step. A step is then Stale too when the data set's colour
  // variable is no longer the one the copy began with.
  void CarryColour(const DataWindow& data);

 private:
  bool Stale(const DataWindow& data) const;
  // The version of the data set's table when the copy began, and whether a
  // categorical variable copied has a column the table keeps uncoded: the
  // data set numbers such a column's texts in the order the rows give them
  // and numbers them anew at an edit, so that numbers copied after it would
  // mean other texts than those copied before.
  std::uint64_t version_ = 0;
  bool uncoded_ = false;
  // The colour variable carried (its number in the data set), or 0, and
  // whether its colour levels are carried too.
  Integer colourFrom_ = 0;
  String colour_;
  bool colourLevels_ = false;
  std::vector<Double> copiedLevels_;
  std::vector<String> continuous_, categorical_;
  std::vector<Integer> from_, groups_, levels_;
  Integer observations_ = 0;
  // The categorical variable whose levels are being copied, past the last
  // once all are.
  Integer levelsOf_ = 1;
  Integer copied_ = -1;  // observations copied; -1 before the first step
  std::unique_ptr<DataWindow> copy_;
};

// A PartCopy with the work that reads it, as PartCopiedJob takes it.
template <typename Result>
class CopiedWork : public PartCopy {
 public:
  using Work = std::function<Result(const PartCopy& copy, const std::atomic<bool>* cancelled)>;
  CopiedWork(const DataWindow& data, const std::vector<String>& continuous, const std::vector<String>& categorical,
             Work work)
      : PartCopy(data, continuous, categorical), work_(std::move(work)) {}
  Result Compute(const std::atomic<bool>* cancelled) const { return work_(*this, cancelled); }

 private:
  Work work_;
};

// Test seam: runs at the start of every letting go beside (LetGo), on the
// letting go thread, with its cancel flag.
inline std::function<void(const std::atomic<bool>& cancelled)> AtLetGoStart;

// Gives up what held holds, `elements` values or marks or so, beside the
// main thread when they are many: the pages of tens of millions of values
// take the main thread tens of milliseconds to hand back, while handing a
// few over costs more than freeing them at once.
constexpr Integer kLetGoFrom = Integer{1} << 18;
// Test seam: the elements from which they are freed beside.
inline Integer LetGoFrom = kLetGoFrom;
// Hands held to the one thread that frees, in turn, what is handed over; it
// is started when none runs. A thread for each would make the main thread
// wait: a new thread's stack is mapped into the process while the others
// are handing their pages back, which holds the process's memory map.
void HandOver(std::shared_ptr<void> held);
// What was handed over and is not yet freed.
Integer LettingGo();
template <typename T>
void LetGo(T held, Integer elements) {
  if (elements < LetGoFrom) return;
  HandOver(std::make_shared<T>(std::move(held)));
}

// A model fitted beside, with the rows of the model list as the fit was
// given them (their X values worked out with it).
template <typename FitResult, typename ModelRows>
struct FitWithRows {
  FitResult Result;
  ModelRows Rows;
};

// One window's work beside. Its end is shown only while the window is open
// and the work is the last one started.
class Job {
 public:
  explicit Job(Platform::TopWindow& window) : window_(window) {}
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  ~Job() { Drop(); }

  // Runs work on its own thread and then show, on the main thread, with
  // what it gave; the one under way is stopped first.
  template <typename Result>
  void Start(std::function<Result(const std::atomic<bool>& cancelled)> work, std::function<void(Result&)> show) {
    Stop();
    auto result = std::make_shared<Result>();
    std::weak_ptr<Platform::TopWindow> weak = window_.weak_from_this();
    window_.ShowWorking(true);
    job_ = Platform::BackgroundJob::Start(
        [work = std::move(work), result, atStart = AtWorkStart](const std::atomic<bool>& cancelled) {
          if (atStart) atStart(cancelled);
          if (!cancelled.load()) *result = work(cancelled);
        },
        [this, weak, result, show = std::move(show)] {
          const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
          if (!alive || window_.IsClosed()) return;
          job_.reset();
          window_.ShowWorking(false);
          show(*result);
        });
  }
  // Stops the work under way; its end is never shown.
  void Stop() {
    Drop();
    window_.ShowWorking(false);
  }
  // Waits for the work under way and shows its end.
  void Finish() {
    if (!job_) return;
    job_->Wait();
    Platform::Background::DeliverEnds();
  }
  bool Running() const { return job_ != nullptr; }

  // Test seam: runs at the start of every window's work beside, on its
  // thread, with the work's cancel flag.
  static inline std::function<void(const std::atomic<bool>& cancelled)> AtWorkStart;

 private:
  void Drop() {
    if (!job_) return;
    // Its work stops at its next step.
    job_->Cancel();
    job_.reset();
  }
  Platform::TopWindow& window_;
  std::shared_ptr<Platform::BackgroundJob> job_;
};


// Work beside on an input that the main thread copies from the data set a
// part at each turn of the event loop, so that the window answers between
// the parts, and that is then worked out on a thread of its own. Input has
// Step CopyStep(const DataWindow&, Integer observations), Step CopyAll(const
// DataWindow&) and Result Compute(const std::atomic<bool>*) const, with Step
// one of More, Done and Stale (the data set changed under the copy).
template <typename Input, typename Result>
class PartCopiedJob {
 public:
  struct Calls {
    std::function<DataWindow*()> data;   // the window's data set, or none
    std::function<void()> stale;         // the copy is stale: start anew
    std::function<void(Result&)> show;   // the work's end
    // Test seam: runs at the start of the work, on its thread.
    const std::function<void(const std::atomic<bool>& cancelled)>* atStart = nullptr;
  };
  // part: the observations one copying step takes (read at every step).
  PartCopiedJob(Platform::TopWindow& window, const Integer& part, Calls calls)
      : window_(window), part_(part), calls_(std::move(calls)) {}
  PartCopiedJob(const PartCopiedJob&) = delete;
  PartCopiedJob& operator=(const PartCopiedJob&) = delete;
  ~PartCopiedJob() { Drop(); }

  // Copies input's first part now (at once) or at the next turn of the
  // event loop, the pointer showing the window at work.
  void Start(std::shared_ptr<Input> input, bool atOnce) {
    Stop();
    copying_ = std::move(input);
    window_.ShowWorking(true);
    if (atOnce)
      CopyOn();
    else
      CopyLater();
  }
  // Drops the copy and the work under way; the work's end is never shown.
  void Stop() {
    Drop();
    window_.ShowWorking(false);
  }
  // Copies what is left at once, waits for the work and shows its end;
  // false when there was no work to wait for.
  bool Finish() {
    while (copying_ && calls_.data()) {
      const std::shared_ptr<Input> input = copying_;
      if (input->CopyAll(*calls_.data()) == Input::Step::Stale) {
        calls_.stale();
        continue;
      }
      copying_.reset();
      Compute(input);
    }
    if (!job_) return false;
    job_->Wait();
    Platform::Background::DeliverEnds();
    return true;
  }
  bool Running() const { return copying_ != nullptr || job_ != nullptr; }
  bool Copying() const { return copying_ != nullptr; }

 private:
  void CopyLater() {
    std::weak_ptr<Platform::TopWindow> weak = window_.weak_from_this();
    Platform::AppShell::PostTask([this, weak, input = copying_] {
      const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
      if (alive && !window_.IsClosed() && copying_ == input) CopyOn();
    });
  }
  void CopyOn() {
    const std::shared_ptr<Input> input = copying_;
    DataWindow* data = calls_.data();
    if (!input || !data) return;
    switch (input->CopyStep(*data, part_)) {
      case Input::Step::More:
        // The next part once the events waiting now have been answered.
        CopyLater();
        return;
      case Input::Step::Stale:
        calls_.stale();
        return;
      case Input::Step::Done:
        copying_.reset();
        Compute(input);
        return;
    }
  }
  void Compute(std::shared_ptr<const Input> input) {
    auto result = std::make_shared<Result>();
    std::weak_ptr<Platform::TopWindow> weak = window_.weak_from_this();
    auto atStart = calls_.atStart ? *calls_.atStart : std::function<void(const std::atomic<bool>&)>();
    job_ = Platform::BackgroundJob::Start(
        [input, result, atStart](const std::atomic<bool>& cancelled) {
          if (atStart) atStart(cancelled);
          if (!cancelled.load()) *result = input->Compute(&cancelled);
        },
        [this, weak, result] {
          const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
          if (!alive || window_.IsClosed()) return;
          job_.reset();
          window_.ShowWorking(false);
          calls_.show(*result);
        });
  }
  void Drop() {
    copying_.reset();
    if (!job_) return;
    // Its end is never delivered; its work stops at its next step.
    job_->Cancel();
    job_.reset();
  }
  Platform::TopWindow& window_;
  const Integer& part_;
  Calls calls_;
  std::shared_ptr<Input> copying_;
  std::shared_ptr<Platform::BackgroundJob> job_;
};

}  // namespace BesideWork
