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

bool JitterTrack::StepEach(const Integer* observations, Integer count, Integer covers, double* positions,
                           const Alongside& alongside) {
  const Integer last = std::min(covers, static_cast<Integer>(records_.size()) - 1);
  auto steps = [last](Integer o) { return o >= 1 && o <= last; };
  // Each part's observations that step, the first and last of them, and
  // whether they rise within it, counted on every core: a walk over ten
  // million on one thread would cost more than their draws.
  struct Census {
    Integer Steps = 0, First = 0, Last = 0;
    bool Rising = true;
  };
  const Integer parts = Workers::PartsFor(std::max<Integer>(count, 0), StepsPerPart);
  auto from = [&](Integer part) { return count * part / parts; };
  std::vector<Census> census(static_cast<std::size_t>(parts));
  Workers::RunOver(count, parts, [&](Integer part) {
    Census& c = census[static_cast<std::size_t>(part)];
    for (Integer k = from(part); k < from(part + 1); ++k) {
      const Integer o = observations[k];
      if (!steps(o)) continue;
      if (c.Steps++ == 0) c.First = o;
      c.Rising = c.Rising && o > c.Last;
      c.Last = o;
    }
  });
  // The draws of each part's observations from drawAt[part] on, two an
  // observation that steps, in the observations' order.
  std::vector<Integer> drawAt(census.size());
  Integer drawn = 0, before = 0;
  bool rising = true;
  for (std::size_t w = 0; w < census.size(); ++w) {
    drawAt[w] = drawn;
    drawn += 2 * census[w].Steps;
    if (census[w].Steps == 0) continue;
    rising = rising && census[w].Rising && census[w].First > before;
    before = census[w].Last;
  }
  std::vector<double>& draws = draws_;
  draws.resize(static_cast<std::size_t>(drawn));
  // On one core the work alongside would only lengthen the turn.
  const bool besideTheDraws = alongside && Workers::ThreadCount() > 1;
  if (besideTheDraws) {
    const Integer besideParts = Workers::ThreadCount() - 1;
    // The draws are the first task, taken at once by a core of their own.
    Workers::RunOver(count, besideParts + 1, [&](Integer task) {
      if (task == 0) {
        Platform::UniformDraws(draws.data(), draws.size());
      } else {
        alongside(task - 1, besideParts);
      }
    });
  } else {
    Platform::UniformDraws(draws.data(), draws.size());
  }
  auto step = [&](Integer begin, Integer until, Integer at) {
    for (Integer k = begin; k < until; ++k) {
      const Integer o = observations[k];
      if (!steps(o)) {
        positions[k] = 0;
        continue;
      }
      ObservationClass& record = records_[static_cast<std::size_t>(o)];
      record.UpdateTrajectory(0.08, draws.data() + at);
      positions[k] = record.PositionY;
      at += 2;
    }
  };
  // An observation met twice takes its second step after its first.
  if (rising) {
    Workers::RunOver(count, parts, [&](Integer part) {
      step(from(part), from(part + 1), drawAt[static_cast<std::size_t>(part)]);
    });
  } else {
    step(0, count, 0);
  }
  // Kept for the next part, warm; the room of a larger count is let go.
  if (count > kStepsKept) std::vector<double>().swap(draws_);
  return besideTheDraws;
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
