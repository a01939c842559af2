#pragma once
// One persistent record per observation of a data set: its colour level and
// the jitter position that every jittering plot of the data set shares.

#include "platform/types.h"

class ObservationClass {
 public:
  // Starts at a uniform position and velocity within -1 to 1.
  ObservationClass();

  // Under a numeric colour variable (v - min) / (max - min) of the
  // observation's value, -1 where it is missing; under a categorical one its
  // level code; 0 while colouring is off.
  Double Level = 0;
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
};
