#pragma once
// The clock the busy cursor's half second is measured on, in microseconds:
// a test's own, so that it sets the time rather than waits for it (nullptr
// puts the steady clock back). Set on the main thread, between guards.

namespace Platform {

void SetBusyClock(double (*microseconds)());

}  // namespace Platform
