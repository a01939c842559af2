#pragma once
// Background jobs: work that runs on a worker thread of its own while the
// main thread goes on taking events, and whose end is delivered on the main
// thread, in the event loop. A job can be cancelled: its work reads the
// cancel flag at its own yield points (or waits on it) and returns early,
// and the end of a cancelled job is never delivered.
//
// The work must not touch windows or controls: it gets what it needs before
// it starts and hands its results to the end, which runs on the main thread.
// The end's function is also destroyed there, so it may hold a window alive.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/types.h"

namespace Platform {

class BackgroundJob {
 public:
  using Work = std::function<void(const std::atomic<bool>& cancelled)>;
  using End = std::function<void()>;

  // Starts work on a new worker thread; end runs on the main thread after
  // work has returned, unless the job was cancelled before that.
  static std::shared_ptr<BackgroundJob> Start(Work work, End end);

  // Sets the cancel flag and wakes whoever waits on it; the end will not be
  // delivered.
  void Cancel() {
    cancelled_.store(true);
    cancelled_.notify_all();
  }
  bool Cancelled() const { return cancelled_.load(); }
  const std::atomic<bool>& CancelFlag() const { return cancelled_; }
  // Whether the work is still running.
  bool Running() const { return !workDone_.load(); }
  // Waits until the work has returned (the end is delivered later, in the
  // event loop or by Background::DeliverEnds).
  void Wait();

  ~BackgroundJob();

 private:
  BackgroundJob() = default;
  friend struct BackgroundJobs;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> workDone_{false};
  std::thread thread_;
  End end_;
};

namespace Background {

// Waits for the work of every job started so far, then delivers their ends
// (on the main thread; for the test driver and for the end of the run).
void WaitForAll();
// Delivers the ends of the jobs whose work has returned.
void DeliverEnds();
// How many jobs have work running.
Integer Running();

}  // namespace Background

}  // namespace Platform
