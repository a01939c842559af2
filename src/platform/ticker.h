#pragma once
// A repeating timer on the main thread: the action runs every `period`
// milliseconds from the timer's creation until it is destroyed (a window
// keeps its tickers as members, so they end with it).

#include <functional>
#include <memory>

#include "platform/types.h"

namespace Platform {

class Ticker {
 public:
  Ticker(Integer periodMs, std::function<void()> action);
  ~Ticker();
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

  Integer PeriodMs() const { return period_; }
  // Runs the action now, as a tick would (tests).
  void Fire();

 private:
  struct Native;
  Integer period_;
  std::function<void()> action_;
  std::unique_ptr<Native> native_;
};

}  // namespace Platform
