// Window timers on QTimer: the timeout arrives from the event loop on the
// main thread.

#include <QTimer>

#include "platform/ticker.h"
#include "platform/window.h"

namespace Platform {

namespace {
bool stepsByHand = false;
}

struct Ticker::Clock {
  QTimer timer;
};

Ticker::Ticker(TopWindow& owner, Integer periodMilliseconds, std::function<void()> action)
    : owner_(owner), period_(periodMilliseconds), action_(std::move(action)), clock_(std::make_unique<Clock>()) {
  clock_->timer.setInterval(static_cast<int>(period_));
  QObject::connect(&clock_->timer, &QTimer::timeout, [this] { Step(); });
  Start();
}

Ticker::~Ticker() { clock_->timer.stop(); }

void Ticker::Start() {
  running_ = true;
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

}  // namespace Platform
