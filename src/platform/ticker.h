#pragma once
// A repeating timer owned by a window: every period its action runs on the
// main thread, from the event loop. It stops for good when its window has
// closed (a due step then does nothing) and when it is destroyed.
//
// Tests drive the steps themselves: with StepsByHand the timers never start
// on the clock, and Step runs one step as a due tick does. The clock is then
// held, and moves only when a test advances it: the steps that fell due
// arrive from the event loop, as on the clock.

#include <functional>
#include <memory>

#include "platform/types.h"

namespace Platform {

class TopWindow;

class Ticker {
 public:
  // Made running.
  Ticker(TopWindow& owner, Integer periodMilliseconds, std::function<void()> action);
  ~Ticker();
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

  void Start();
  void Stop();
  bool Running() const { return running_; }
  Integer Period() const { return period_; }

  // One step, as when the period has run out: nothing once the window closed.
  void Step();

  // For tests: no ticker runs on the clock while this is set.
  static void StepsByHand(bool byHand);
  // For tests, while steps are by hand: the held clock moves on, and each
  // running ticker's steps that fall due in that time are posted to the
  // event loop (a period starts when a ticker starts).
  static void AdvanceClock(Integer milliseconds);

 private:
  struct Clock;
  TopWindow& owner_;
  Integer period_;
  std::function<void()> action_;
  bool running_ = false;
  // Time on the held clock since the ticker started or last fell due.
  Integer heldElapsed_ = 0;
  std::unique_ptr<Clock> clock_;
};

}  // namespace Platform
