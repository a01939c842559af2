#include "data/observationclass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/random.h"

namespace {

// Reflects a coordinate into -1 to 1, reversing the velocity at each bounce.
// A velocity may grow without bound, so one bounce is not always enough.
void ReflectInside(Double& position, Double& velocity) {
  if (!std::isfinite(position) || !std::isfinite(velocity)) {
    position = 0;
    velocity = 0;
    return;
  }
  if (position >= -1 && position <= 1) return;
  // Bounces come every 2 units, so fold the distance beyond the first wall.
  for (int bounce = 0; bounce < 64; ++bounce) {
    if (position < -1) position = -2 - position;
    else if (position > 1) position = 2 - position;
    else return;
    velocity = -velocity;
  }
  // Far outside: fold in one step; the direction of travel is kept.
  const Double t = std::fmod(position + 1, 4.0);
  const Double u = t < 0 ? t + 4 : t;
  position = u <= 2 ? u - 1 : 3 - u;
}

// A velocity as stored: beyond the range of a float it is the largest one.
float StoredVelocity(Double v) {
  constexpr Double kLargest = std::numeric_limits<float>::max();
  return static_cast<float>(v > kLargest ? kLargest : v < -kLargest ? -kLargest : v);
}

void Reflect(Double& position, float& stored) {
  Double velocity = stored;
  ReflectInside(position, velocity);
  stored = StoredVelocity(velocity);
}

}  // namespace

ObservationClass::ObservationClass() {
  PositionX = 2 * Platform::UniformDraw() - 1;
  PositionY = 2 * Platform::UniformDraw() - 1;
  VelocityX = StoredVelocity(2 * Platform::UniformDraw() - 1);
  VelocityY = StoredVelocity(2 * Platform::UniformDraw() - 1);
}

ObservationClass::ObservationClass(const double* draws) { Place(draws); }

void ObservationClass::Place(const double* draws) {
  PositionX = 2 * draws[0] - 1;
  PositionY = 2 * draws[1] - 1;
  VelocityX = StoredVelocity(2 * draws[2] - 1);
  VelocityY = StoredVelocity(2 * draws[3] - 1);
}

ObservationRecords ObservationClass::MakeRecords(std::size_t count) {
  ObservationRecords records;
  records.reserve(count);
  constexpr std::size_t kBatch = 1024;
  double draws[4 * kBatch];
  while (records.size() < count) {
    const std::size_t m = std::min(kBatch, count - records.size());
    Platform::UniformDraws(draws, 4 * m);
    for (std::size_t k = 0; k < m; ++k) records.push_back(ObservationClass(draws + 4 * k));
  }
  return records;
}

void ObservationClass::UpdateTrajectory(Double dt) {
  double draws[2];
  Platform::UniformDraws(draws, 2);
  UpdateTrajectory(dt, draws);
}

void ObservationClass::UpdateTrajectory(Double dt, const double* draws) {
  PositionX += dt * VelocityX;
  Reflect(PositionX, VelocityX);
  PositionY += dt * VelocityY;
  Reflect(PositionY, VelocityY);
  VelocityX = StoredVelocity(VelocityX + (draws[0] - 0.5) / 10);
  VelocityY = StoredVelocity(VelocityY + (draws[1] - 0.5) / 10);
}
