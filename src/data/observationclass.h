#pragma once
// One persistent record per observation of a data set: the jitter position
// that every jittering plot of the data set shares. The colour levels are
// kept apart (DataWindow::ObservationLevel): colouring ten million rows
// must not write, nor make, a record for each.

#include <cstddef>
#include <vector>

#include "platform/largememory.h"
#include "platform/types.h"

class ObservationClass;
// A data set's records run to tens of megabytes: they live in large blocks.
using ObservationRecords = std::vector<ObservationClass, Platform::LargeBlockAllocator<ObservationClass>>;

class ObservationClass {
 public:
  // Starts at a uniform position and velocity within -1 to 1.
  ObservationClass();
  // count records, each as made by the constructor, in order (the same
  // draws): for a data set's records at once, many times quicker.
  static ObservationRecords MakeRecords(std::size_t count);

  Double PositionX = 0;
  Double PositionY = 0;
  // The velocities only steer the jitter's drift, so single precision will
  // do; it keeps the record small, and a data set has one per observation.
  float VelocityX = 0;
  float VelocityY = 0;

  // Moves the position by dt times the velocity, reflecting at -1 and 1 (as
  // often as it takes to come back inside, each time reversing the velocity),
  // then gives each velocity a small random step.
  void UpdateTrajectory(Double dt);
  // The same with the two uniform draws it takes (for the X velocity, then
  // the Y) taken before: the steps of many records can be drawn in order at
  // once and then taken side by side.
  void UpdateTrajectory(Double dt, const double* draws);

 private:
  // From four uniform draws: the positions, then the velocities.
  explicit ObservationClass(const double* draws);
  void Place(const double* draws);
};
