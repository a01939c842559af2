// The cooperative yield and the busy cursor.
//
// The cursor is changed through the override cursor, which the window system
// connection sends at once; the event loop is never entered from here.

#include <QApplication>
#include <QCursor>

#include <thread>

#include "platform/busyclock.h"
#include "platform/clock.h"
#include "platform/coop.h"

namespace Platform {

namespace detail {
std::atomic<std::uint32_t> yieldWanted{0};
}

namespace {
constexpr std::uint32_t kBusyWatch = 2;
constexpr double kBusyAfterMicroseconds = 500000;
// The busy cursor belongs to the main thread; a cooperative thread's yields
// leave it alone.
const std::thread::id mainThread = std::this_thread::get_id();
int guardDepth = 0;
double guardStart = 0;
int countdown = 0;
bool busyShowing = false;
double (*busyClock)() = &MicrosecondsSinceStart;

void ShowBusy() {
  busyShowing = true;
  if (qApp) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}
}  // namespace

void detail::YieldSlowPath() {
  if ((yieldWanted.load(std::memory_order_relaxed) & kBusyWatch) && std::this_thread::get_id() == mainThread) {
    // The clock is read every 1024 yields only.
    if (--countdown > 0) return;
    countdown = 1024;
    if (busyClock() - guardStart >= kBusyAfterMicroseconds) {
      yieldWanted.fetch_and(~kBusyWatch, std::memory_order_relaxed);
      ShowBusy();
    }
  }
  // Bit 0 (a runnable cooperative thread) is served by the cooperative
  // scheduler, which comes with the note playback.
}

BusyGuard::BusyGuard() {
  if (std::this_thread::get_id() != mainThread) return;
  if (guardDepth++ == 0) {
    guardStart = busyClock();
    countdown = 1024;
    detail::yieldWanted.fetch_or(kBusyWatch, std::memory_order_relaxed);
  }
}

BusyGuard::~BusyGuard() {
  if (std::this_thread::get_id() != mainThread) return;
  if (--guardDepth == 0) {
    detail::yieldWanted.fetch_and(~kBusyWatch, std::memory_order_relaxed);
    if (busyShowing) {
      busyShowing = false;
      if (qApp) QApplication::restoreOverrideCursor();
    }
  }
}

bool BusyCursorShowing() { return busyShowing; }

void SetBusyClock(double (*microseconds)()) { busyClock = microseconds ? microseconds : &MicrosecondsSinceStart; }

}  // namespace Platform
