/*
 * Counts the units of nested reasoning against one budget and turns an overrun or a set cancel
 * flag into a halt that lasts until the next outermost scope opens. WorkScope's depth decides who
 * resets and who reports, while the reporter and watchers are shared by the whole process.
 */
#include "dialogue/reasonerwork.h"

#include <algorithm>

#include "platform/alerts.h"
#include "platform/coop.h"

namespace {

HaltReporter& Reporter() {
  static HaltReporter reporter;
  return reporter;
}

StepWatcher stepWatcher;
StepWatcher insideWatcher;

}  // namespace

bool ReasonerWork::Step(Integer units) {
  if (YieldToScheduler) Platform::YieldNow();
  if (stepWatcher) stepWatcher(*this);
  // Tested after the yield and the watcher, since either may have halted the work meanwhile.
  if (reason_ != Halt::None) return false;
  if (CancelFlag != nullptr && CancelFlag->load(std::memory_order_relaxed)) {
    Stop(Halt::Cancelled);
    return false;
  }
  used_ += std::max<Integer>(units, 1);
  // Using exactly the budget is allowed: with Budget 10 and 8 used, two units pass and one more
  // halts.
  if (used_ > Budget) {
    Stop(Halt::OutOfWork);
    return false;
  }
  return true;
}

bool ReasonerWork::StopAsked() {
  if (insideWatcher) insideWatcher(*this);
  // Only the flag counts here: work already out of budget still gets false.
  if (CancelFlag == nullptr || !CancelFlag->load(std::memory_order_relaxed)) return false;
  Stop(Halt::Cancelled);
  return true;
}

void ReasonerWork::Stop(Halt why) {
  if (reason_ == Halt::None) reason_ = why;
}

WorkScope::WorkScope(ReasonerWork& work) : work_(work) {
  // Nested scopes skip the reset, so an inner operation can neither refill the budget nor clear a
  // halt.
  if (work_.depth_++ == 0) {
    work_.used_ = 0;
    work_.reason_ = Halt::None;
  }
}

WorkScope::~WorkScope() {
  if (--work_.depth_ == 0 && work_.reason_ != Halt::None && work_.ReportHalts) ReportHalt(work_.reason_);
}

void ReportHalt(Halt why) {
  if (Reporter()) {
    Reporter()(why);
  } else {
    Platform::ShowAlert(UnboundedMessage());
  }
}

HaltReporter SetHaltReporter(HaltReporter reporter) {
  HaltReporter old = std::move(Reporter());
  Reporter() = std::move(reporter);
  return old;
}

StepWatcher SetStepWatcher(StepWatcher watcher) {
  StepWatcher old = std::move(stepWatcher);
  stepWatcher = std::move(watcher);
  return old;
}

StepWatcher SetInsideWatcher(StepWatcher watcher) {
  StepWatcher old = std::move(insideWatcher);
  insideWatcher = std::move(watcher);
  return old;
}

const String& UnboundedMessage() {
  static const String message = "Possibly unbounded";
  return message;
}
