#pragma once
// The cooperative yield that long loops on the main thread call once per
// element or pass. It never enters the event loop: a paint or menu handler
// run from inside a computation would re-enter it and read half-made state.
// When nothing waits on it (no cooperative thread runnable, no busy cursor
// pending) it costs one atomic load.

#include <atomic>
#include <cstdint>

namespace Platform {

namespace detail {
// Bit 0: a cooperative thread is runnable. Bit 1: a busy-cursor watch is armed.
extern std::atomic<std::uint32_t> yieldWanted;
void YieldSlowPath();
}  // namespace detail

inline void YieldNow() {
  if (detail::yieldWanted.load(std::memory_order_relaxed) != 0) detail::YieldSlowPath();
}

// Held around a command or computation that may run long: once it has run
// half a second (measured at the yields inside it) the busy cursor shows,
// until the outermost guard ends. The menu dispatcher holds one around every
// menu command, so most callers never need their own.
class BusyGuard {
 public:
  BusyGuard();
  ~BusyGuard();
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
};

// Whether the busy cursor is showing (for tests).
bool BusyCursorShowing();

}  // namespace Platform
