// The canvas: a plain widget whose paint event hands the program a Surface.

#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/coop.h"
#include "platform/drawarea.h"
#include "platform/paintguard.h"
#include "platform/qt/native.h"
#include "platform/window.h"

namespace Platform {

namespace {

// Qt events are turned into calls on the area here. Presses, drags and releases go through the
// Deliver methods, which keep the drag state; hover, leave, wheel and key events go straight to
// the On handlers.
class CanvasWidget : public QWidget {
 public:
  CanvasWidget(QWidget* parent, DrawArea& area) : QWidget(parent), area_(area) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
  }
  bool painting = false;
  Shortcuts ways;  // of the canvas's paints

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The background is erased before every paint.
    painter.fillRect(rect(), palette().window());
    Surface g = SurfaceOnPainter(painter, width(), height());
    // Must be set before OnPaint draws; OpenSurfaceFor gives image surfaces the same setting.
    g.Native().ways = ways;
    BusyGuard busy;  // a long drawing shows the busy cursor too
    painting = true;
    // RepaintNow reads this count, shared by all canvases, and only queues an update while it is
    // above zero.
    ++paintDepth;
    PaintScope scope(area_);  // the paint only draws
    area_.OnPaint(g);
    --paintDepth;
    painting = false;
  }
  void mousePressEvent(QMouseEvent* e) override {
    PointerEvent p;
    p.X = e->position().x();
    p.Y = e->position().y();
    p.Held = ModifiersFromQt(e->modifiers());
    // A left press with Control held counts as contextual too; a middle press is delivered as a
    // plain one.
    p.Contextual = e->button() == Qt::RightButton || (e->button() == Qt::LeftButton && p.Held.Control);
    area_.DeliverPress(p);
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Moves with no button down arrive only after SetTracksHover(true), since Qt drops them
    // otherwise.
    if (e->buttons() != Qt::NoButton) area_.DeliverDrag(e->position().x(), e->position().y());
    else area_.OnHover(e->position().x(), e->position().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override { area_.DeliverRelease(e->position().x(), e->position().y()); }
  void leaveEvent(QEvent*) override { area_.OnLeave(); }
  void wheelEvent(QWheelEvent* e) override {
    // Qt counts 120 for a usual wheel notch, positive away from the user, so one such notch gives
    // dy = -1 and a half notch -0.5.
    double dx = -e->angleDelta().x() / 120.0, dy = -e->angleDelta().y() / 120.0;
    if (area_.OnWheel(e->position().x(), e->position().y(), dx, dy)) e->accept();
    else e->ignore();
  }
  void keyPressEvent(QKeyEvent* e) override {
    KeyPress k = KeyFromQt(e->key(), e->text(), e->modifiers());
    // Keys that yield no Text never reach OnKey; an ignored event goes on to the parent widget.
    if (!k.Text.empty() && area_.OnKey(k)) e->accept();
    else e->ignore();
  }

 private:
  DrawArea& area_;
};

// The cast holds because the constructor attaches a CanvasWidget. The result may be null, so
// callers test it.
CanvasWidget* CanvasOf(const DrawArea& a) { return static_cast<CanvasWidget*>(a.Native().widget.data()); }

}  // namespace

DrawArea::DrawArea(TopWindow& owner, const String& name, PixelRect rect) : ControlBase(owner, name, rect) {
  AttachWidget(*this, new CanvasWidget(ContentOf(owner), *this));
}

void DrawArea::Invalidate() {
  if (CanvasWidget* w = CanvasOf(*this)) w->update();
}

void DrawArea::RepaintNow() {
  CanvasWidget* w = CanvasOf(*this);
  if (!w) return;
  // Qt refuses a synchronous repaint while a paint of the window is running.
  if (paintDepth > 0 || !w->isVisible()) w->update();
  else w->repaint();
}

void DrawArea::SetTakesFocus(bool takes) {
  if (CanvasWidget* w = CanvasOf(*this)) w->setFocusPolicy(takes ? Qt::ClickFocus : Qt::NoFocus);
}

void DrawArea::SetTracksHover(bool tracks) {
  if (CanvasWidget* w = CanvasOf(*this)) w->setMouseTracking(tracks);
}

Rgb DrawArea::EraseColour() const {
  const CanvasWidget* w = CanvasOf(*this);
  if (!w) return Rgb(255, 255, 255);
  const QColor c = w->palette().window().color();
  return Rgb(c.red(), c.green(), c.blue());
}

// Grabbing renders the widget through its paint event, so OnPaint runs during this call.
RasterImage DrawArea::Picture() {
  CanvasWidget* w = CanvasOf(*this);
  if (!w || w->width() <= 0 || w->height() <= 0) return RasterImage();
  return RasterFromQImage(w->grab().toImage());
}

Surface DrawArea::OpenSurfaceFor(RasterImage& image) const {
  Surface g = image.OpenSurface();
  if (const CanvasWidget* w = CanvasOf(*this)) g.Native().ways = w->ways;
  return g;
}

void SetCanvasShortcuts(DrawArea& canvas, Shortcuts ways) {
  if (CanvasWidget* w = CanvasOf(canvas)) w->ways = ways;
}

// The old drag is dropped first, so a press on a disabled area cannot leave one going. OnPress
// decides whether drags and the release follow.
void DrawArea::DeliverPress(const PointerEvent& e) {
  dragging_ = false;
  if (!Enabled()) return;
  dragging_ = OnPress(e);
}

void DrawArea::DeliverDrag(double x, double y) {
  if (dragging_) OnDrag(x, y);
}

void DrawArea::DeliverRelease(double x, double y) {
  if (!dragging_) return;
  // Cleared before the handler runs, so a release delivered from within OnRelease is not handled
  // twice.
  dragging_ = false;
  OnRelease(x, y);
}

}  // namespace Platform
