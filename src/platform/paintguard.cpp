/*
 * Keeps one paint-read handler and one watch for the whole process, and a per-thread pointer to
 * the canvas being painted, which decides whether a guarded read is reported.
 */
#include "platform/paintguard.h"

#include "platform/drawarea.h"
#include "platform/window.h"

#include <mutex>

namespace Platform {

namespace {
PaintReadHandler& Handler() {
  static PaintReadHandler handler;
  return handler;
}
PaintWatch& Watch() {
  static PaintWatch watch;
  return watch;
}
}  // namespace

namespace PaintGuard {

constinit thread_local const DrawArea* painting = nullptr;

void Report(const char* call, const String& what) {
  const DrawArea* canvas = painting;
  if (canvas == nullptr || !Handler()) return;
  // The handler may read what it likes; the tasks of a paint's workers
  // report one at a time.
  static std::mutex reporting;
  std::lock_guard<std::mutex> lock(reporting);
  // Without this, a guarded read made by the handler would re-enter Report on this thread and lock
  // the non-recursive mutex twice.
  PaintGuardOff off;
  String text = call;
  if (!what.empty()) text += " (" + what + ")";
  Handler()(canvas->Owner().Title(), canvas->Name(), text);
}

}  // namespace PaintGuard

PaintScope::PaintScope(const DrawArea& canvas) : outer_(PaintGuard::painting) {
  // Runs before painting is set, so the watch's own reads are not charged to this canvas.
  if (Watch()) Watch()(canvas.Owner().Title(), canvas.Name());
  PaintGuard::painting = &canvas;
}

PaintWatch SetPaintWatch(PaintWatch watch) {
  // Moving leaves the slot's state unspecified until the next line fills it.
  PaintWatch old = std::move(Watch());
  Watch() = std::move(watch);
  return old;
}

PaintReadHandler SetPaintReadHandler(PaintReadHandler handler) {
  PaintReadHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

}  // namespace Platform
