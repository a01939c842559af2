#pragma once
// A canvas. The program either subclasses it (overriding the On... methods)
// or sets the handler members; the default On... methods call the handlers.
// Positions are the canvas's own pixels, also outside it while a drag runs.

#include <functional>

#include "platform/control.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/surface.h"

namespace Platform {

class DrawArea : public ControlBase {
 public:
  DrawArea(TopWindow& owner, const String& name, PixelRect rect);

  // Repainted (background erased) when the framework next paints; several
  // invalidations before a paint cost one drawing. A canvas on a hidden page
  // paints when its page shows.
  void Invalidate();
  // Repainted at once. Asked for during a paint of the same window, it
  // becomes an Invalidate.
  void RepaintNow();
  // Canvases take no keyboard focus unless asked to.
  void SetTakesFocus(bool takes);
  // Mouse movement without a button (OnHover) is reported only when asked for.
  void SetTracksHover(bool tracks);

  // What the canvas shows now, painted through OnPaint at its current size.
  RasterImage Picture();
  // A surface on the image that draws vector pictures as the canvas's
  // paints do: for a picture the canvas keeps to show.
  Surface OpenSurfaceFor(RasterImage& image) const;
  // The colour the canvas is erased to before each paint.
  Rgb EraseColour() const;

  virtual void OnPaint(Surface& g) {
    if (Paint) Paint(g);
  }
  // True asks for the drag and release events of this press.
  virtual bool OnPress(const PointerEvent& e) { return MouseDown ? MouseDown(e) : false; }
  virtual void OnDrag(double x, double y) {
    if (MouseDrag) MouseDrag(x, y);
  }
  virtual void OnRelease(double x, double y) {
    if (MouseUp) MouseUp(x, y);
  }
  virtual void OnHover(double x, double y) {
    if (MouseMove) MouseMove(x, y);
  }
  virtual void OnLeave() {
    if (MouseExit) MouseExit();
  }
  // Wheel deltas in notches; positive y when the wheel turns toward the user
  // (scrolling down), as dragging down.
  virtual bool OnWheel(double x, double y, double dx, double dy) {
    return MouseWheel ? MouseWheel(x, y, dx, dy) : false;
  }
  virtual bool OnKey(const KeyPress& k) { return KeyDown ? KeyDown(k) : false; }

  std::function<void(Surface&)> Paint;
  std::function<bool(const PointerEvent&)> MouseDown;
  std::function<void(double, double)> MouseDrag;
  std::function<void(double, double)> MouseUp;
  std::function<void(double, double)> MouseMove;
  std::function<void()> MouseExit;
  std::function<bool(double, double, double, double)> MouseWheel;
  std::function<bool(const KeyPress&)> KeyDown;

  // The layer's event entry points (also used by the test driver): a press,
  // a drag and a release as the user makes them.
  void DeliverPress(const PointerEvent& e);
  void DeliverDrag(double x, double y);
  void DeliverRelease(double x, double y);

 private:
  bool dragging_ = false;
};

}  // namespace Platform
