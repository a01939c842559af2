#include "plots/jitter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/datawindow.h"
#include "data/workers.h"
#include "platform/app.h"
#include "platform/random.h"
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

void JitterTrack::StepEach(const Integer* observations, Integer count, Integer covers, double* positions) {
  const Integer last = std::min(covers, static_cast<Integer>(records_.size()) - 1);
  // The draws of the k-th observation from drawAt[k] on, or none (-1).
  std::vector<Integer>& drawAt = drawAt_;
  drawAt.resize(static_cast<std::size_t>(std::max<Integer>(count, 0)));
  Integer drawn = 0, before = 0;
  bool rising = true;
  for (Integer k = 0; k < count; ++k) {
    const Integer o = observations[k];
    const bool steps = o >= 1 && o <= last;
    drawAt[static_cast<std::size_t>(k)] = steps ? drawn : -1;
    if (!steps) continue;
    drawn += 2;
    rising = rising && o > before;
    before = o;
  }
  std::vector<double>& draws = draws_;
  draws.resize(static_cast<std::size_t>(drawn));
  Platform::UniformDraws(draws.data(), draws.size());
  auto step = [&](Integer from, Integer until) {
    for (Integer k = from; k < until; ++k) {
      const Integer at = drawAt[static_cast<std::size_t>(k)];
      if (at < 0) {
        positions[k] = 0;
        continue;
      }
      ObservationClass& o = records_[static_cast<std::size_t>(observations[k])];
      o.UpdateTrajectory(0.08, draws.data() + at);
      positions[k] = o.PositionY;
    }
  };
  // An observation met twice takes its second step after its first.
  const Integer parts = rising ? Workers::PartsFor(count, StepsPerPart) : 1;
  Workers::RunOver(count, parts, [&](Integer part) { step(count * part / parts, count * (part + 1) / parts); });
  // Kept for the next part, warm; the room of a larger count is let go.
  if (count > kStepsKept) {
    std::vector<Integer>().swap(drawAt_);
    std::vector<double>().swap(draws_);
  }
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
