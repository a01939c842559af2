#pragma once
// Paint only draws. A canvas's paint runs inside a paint scope; the reads a
// paint must not make (a control's value, a window's settings, the data
// set's records, an extraction, a computation) call NotInPaint first. Inside
// a paint that call reports to the handler set by SetPaintReadHandler (the
// tests set one that fails the running test); with no handler, as in the
// program, nothing happens. Outside a paint it costs one flag test.

#include <functional>

#include "platform/types.h"

namespace Platform {

class DrawArea;

namespace PaintGuard {
// The canvas whose paint is running (the innermost one); null outside paints.
// Constant-initialized, so that the test of it costs one load and no call:
// the readers of every cell of a data set make it.
extern constinit thread_local const DrawArea* painting;
void Report(const char* call, const String& what);
}  // namespace PaintGuard

// Called with the window's title, the canvas's name and the call made.
using PaintReadHandler = std::function<void(const String& window, const String& canvas, const String& call)>;
// Returns the handler it replaces.
PaintReadHandler SetPaintReadHandler(PaintReadHandler handler);
// Called at the start of every paint with the window's title and the
// canvas's name (the tests list what painted); returns the one it replaces.
using PaintWatch = std::function<void(const String& window, const String& canvas)>;
PaintWatch SetPaintWatch(PaintWatch watch);

// Set by the canvas's paint dispatch around the window's paint handler.
class PaintScope {
 public:
  explicit PaintScope(const DrawArea& canvas);
  ~PaintScope() { PaintGuard::painting = outer_; }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

 private:
  const DrawArea* outer_;
};

// Lifts the guard for a while inside a paint: the handler that hears of a
// read runs under it, and so may code that looks at a window as a test does.
class PaintGuardOff {
 public:
  PaintGuardOff() : outer_(PaintGuard::painting) { PaintGuard::painting = nullptr; }
  ~PaintGuardOff() { PaintGuard::painting = outer_; }
  PaintGuardOff(const PaintGuardOff&) = delete;
  PaintGuardOff& operator=(const PaintGuardOff&) = delete;

 private:
  const DrawArea* outer_;
};

inline bool InPaint() { return PaintGuard::painting != nullptr; }

// Work handed to other threads inside a paint is part of the paint: a task
// runs under a PaintCarried of the canvas its starter painted (null when it
// started outside any paint), and so reports its reads as the paint would.
inline const DrawArea* PaintingCanvas() { return PaintGuard::painting; }
class PaintCarried {
 public:
  explicit PaintCarried(const DrawArea* canvas) : outer_(PaintGuard::painting) { PaintGuard::painting = canvas; }
  ~PaintCarried() { PaintGuard::painting = outer_; }
  PaintCarried(const PaintCarried&) = delete;
  PaintCarried& operator=(const PaintCarried&) = delete;

 private:
  const DrawArea* outer_;
};

// call names the read ("SliderBar::Value"); what the control or window read.
inline void NotInPaint(const char* call, const String& what = String()) {
  if (PaintGuard::painting != nullptr) PaintGuard::Report(call, what);
}

}  // namespace Platform
