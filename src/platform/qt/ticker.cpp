#include "platform/ticker.h"

#include <QTimer>

namespace Platform {

struct Ticker::Native {
  QTimer timer;
};

Ticker::Ticker(Integer periodMs, std::function<void()> action)
    : period_(periodMs), action_(std::move(action)), native_(std::make_unique<Native>()) {
  native_->timer.setInterval(static_cast<int>(periodMs));
  native_->timer.setSingleShot(false);
  QObject::connect(&native_->timer, &QTimer::timeout, [this] { Fire(); });
  native_->timer.start();
}

Ticker::~Ticker() = default;

void Ticker::Fire() {
  if (action_) action_();
}

}  // namespace Platform
