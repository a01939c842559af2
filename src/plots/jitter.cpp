#include "plots/jitter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/datawindow.h"
#include "platform/app.h"
#include "platform/window.h"

void JitterTrack::Cover(Integer n) {
  const auto wanted = static_cast<std::size_t>(n < 0 ? 0 : n) + 1;
  if (records_.empty()) records_ = ObservationClass::MakeRecords(wanted);
  else if (records_.size() < wanted) records_.resize(wanted);
}

double JitterTrack::Step(Integer i) {
  if (i < 1 || i >= static_cast<Integer>(records_.size())) return 0;
  ObservationClass& o = records_[static_cast<std::size_t>(i)];
  o.UpdateTrajectory(0.08);
  return o.PositionY;
}

bool JitterTrack::CoverPart(Integer n, Integer most) {
  const auto wanted = static_cast<std::size_t>(n < 0 ? 0 : n) + 1;
  if (records_.size() >= wanted) return true;
  const std::size_t count = std::min(wanted - records_.size(), static_cast<std::size_t>(most < 1 ? 1 : most));
  ObservationRecords more = ObservationClass::MakeRecords(count);
  if (records_.empty()) {
    records_ = std::move(more);
    records_.reserve(wanted);
  } else {
    records_.insert(records_.end(), more.begin(), more.end());
  }
  return records_.size() >= wanted;
}

void AtTheNextTurn(Platform::TopWindow& window, std::function<void()> next) {
  std::weak_ptr<Platform::TopWindow> weak = window.weak_from_this();
  Platform::AppShell::PostTask([&window, weak, next = std::move(next)] {
    const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
    if (alive && !window.IsClosed()) next();
  });
}
