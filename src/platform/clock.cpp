/*
 * Measures elapsed microseconds from a start point captured when this unit's static variables are
 * initialised.
 */
#include "platform/clock.h"

#include <chrono>

namespace Platform {
namespace {
const auto startTime = std::chrono::steady_clock::now();
}

double MicrosecondsSinceStart() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - startTime).count();
}

}  // namespace Platform
