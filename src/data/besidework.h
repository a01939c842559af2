#pragma once
// The work of a window on a large data set, done beside the main
// thread so that the program answers meanwhile: a copy of the variables
// the work reads (the data set may be edited or closed while it
// runs), and the job that works on it. While the job runs the pointer over
// the window shows it at work; a new start or closing the window stops it.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/datawindow.h"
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

}  // namespace BesideWork
