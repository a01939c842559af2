// Window timers on QTimer: the timeout arrives from the event loop on the
// main thread.

#include <QMetaObject>
#include <QTimer>

#include <vector>

#include "platform/ticker.h"
#include "platform/window.h"

namespace Platform {

namespace {
bool stepsByHand = false;
// Every ticker in being, for the held clock (main thread only).
std::vector<Ticker*>& Tickers() {
  static auto* tickers = new std::vector<Ticker*>();  // lives to the end of the run
  return *tickers;
}
}  // namespace

struct Ticker::Clock {
  QTimer timer;
};

Ticker::Ticker(TopWindow& owner, Integer periodMilliseconds, std::function<void()> action)
    : owner_(owner), period_(periodMilliseconds), action_(std::move(action)), clock_(std::make_unique<Clock>()) {
  clock_->timer.setInterval(static_cast<int>(period_));
  QObject::connect(&clock_->timer, &QTimer::timeout, [this] { Step(); });
  Tickers().push_back(this);
  Start();
}

Ticker::~Ticker() {
  clock_->timer.stop();
  std::erase(Tickers(), this);
}

void Ticker::Start() {
  running_ = true;
  heldElapsed_ = 0;
  if (!stepsByHand) clock_->timer.start();
}

void Ticker::Stop() {
  running_ = false;
  clock_->timer.stop();
}

void Ticker::Step() {
  if (!running_) return;
  if (owner_.IsClosed()) {
    Stop();
    return;
  }
  if (action_) action_();
}

void Ticker::StepsByHand(bool byHand) { stepsByHand = byHand; }

void Ticker::AdvanceClock(Integer milliseconds) {
  if (!stepsByHand) return;
  for (Ticker* t : Tickers()) {
    if (!t->running_ || t->period_ <= 0) continue;
    t->heldElapsed_ += milliseconds;
    const Integer due = t->heldElapsed_ / t->period_;
    t->heldElapsed_ %= t->period_;
    // Posted on the timer, so that a step still queued when its ticker is
    // destroyed goes with it.
    for (Integer i = 0; i < due; ++i)
      QMetaObject::invokeMethod(&t->clock_->timer, [t] { t->Step(); }, Qt::QueuedConnection);
  }
}

}  // namespace Platform
