#pragma once
// The drifting jitter of a plot's points: one position within -1 to 1 an
// observation, kept by the window that draws them as its animation state.
// Each drawing of a point moves its position one step along its trajectory,
// so the points drift from one repaint to the next. The window sizes it to
// its data set when it computes; the paint only steps it.

#include <functional>
#include <vector>

#include "data/observationclass.h"
#include "platform/types.h"

class DataWindow;

namespace Platform {
class TopWindow;
}

class JitterTrack {
 public:
  // Keeps a trajectory for observations 1 to n: those kept stay, new ones
  // start at random positions.
  void Cover(Integer n);
  // The same a part at a time: at most `most` new trajectories, started as
  // Cover starts them (the same draws in the same order); true once 1 to n
  // are covered.
  bool CoverPart(Integer n, Integer most);
  // Observation i's position after one more step; 0 for an observation it
  // does not cover.
  double Step(Integer i);
  // Step for each of observations[0] to observations[count - 1] in turn,
  // its position into positions[k], but only for those up to `covers`
  // (any other's is 0, and takes no step): the same draws in the same
  // order. The draws are taken at once, and the steps of observations that
  // rise throughout on every core; which do is worked out on every core too.
  //
  // With `alongside` and more than one core, alongside(part, parts) runs
  // for part 0 to parts - 1 on the other cores while the draws are taken
  // (on one core, with this thread waiting, so that the stream is still
  // drawn from by one thread at a time), and StepEach returns true;
  // otherwise it returns false and alongside is not run.
  using Alongside = std::function<void(Integer part, Integer parts)>;
  bool StepEach(const Integer* observations, Integer count, Integer covers, double* positions,
                const Alongside& alongside = {});
  // The fewest steps StepEach shares out to a core (a test seam: fewer
  // reach the parts on a small data set).
  static constexpr Integer kStepsPerPart = Integer{1} << 14;
  static inline Integer StepsPerPart = kStepsPerPart;

 private:
  ObservationRecords records_;
  // StepEach's room for the draws, kept from one call to the next up to
  // kStepsKept observations: a large picture's steps come a part at each
  // turn, and fresh room for each part would cost its first touch again.
  static constexpr Integer kStepsKept = Integer{1} << 18;
  std::vector<double> draws_;
};


// The trajectories and steps of a large drawing draw on the program's random
// stream, which is the main thread's alone: a window takes them a part at
// each turn of the event loop. Runs `next` at the next turn, unless the
// window has closed by then.
void AtTheNextTurn(Platform::TopWindow& window, std::function<void()> next);
