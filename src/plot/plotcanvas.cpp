/*
 * Joins a drawing area to a plot of its own. A paint shows the kept picture when Draw is set, else
 * runs the Paint handler, else displays the plot. Pointer events come as press, drag and release;
 * handlerFollows_ carries MouseDown's answer from the press to the other two.
 */
#include "plot/plotcanvas.h"

#include <algorithm>

#include "platform/checked.h"
#include "platform/menus.h"

namespace {

// Reads the area's size at each call, so the plot notices a resize at its next Clear. It holds a
// reference, so the area must outlive it; the canvas owns its target.
class CanvasTarget : public PlotTarget {
 public:
  explicit CanvasTarget(const Platform::DrawArea& area) : area_(area) {}
  Integer Width() const override { return Platform::TruncToInteger(area_.Width()); }
  Integer Height() const override { return Platform::TruncToInteger(area_.Height()); }

 private:
  const Platform::DrawArea& area_;
};

}  // namespace

PlotCanvas::PlotCanvas(Platform::TopWindow& owner, const String& name, Platform::PixelRect rect)
    : DrawArea(owner, name, rect), target_(std::make_unique<CanvasTarget>(*this)) {}

PlotCanvas::~PlotCanvas() = default;

Platform::DrawArea& MakePlotCanvas(Platform::TopWindow& window, const Platform::ControlRow& row) {
  return window.Add<PlotCanvas>(row.Name, row.Place);
}

void PlotCanvas::OnReady() {
  // Made before the base call, so that Plot exists for anything that call runs.
  Plot = std::make_unique<PlotClass>(*target_);
  DrawArea::OnReady();
}

void PlotCanvas::OnPaint(Platform::Surface& g) {
  if (!Plot) return;
  if (Draw) {
    if (drawn_) g.DrawRaster(kept_, 0, 0);
    return;
  }
  if (Paint) {
    Paint(g);
  } else {
    Plot->Display(g);
  }
}

void PlotCanvas::Redraw() {
  if (Draw && Plot && Showing()) {
    // The drawing draws on a picture of the canvas's size, erased as a
    // paint erases the canvas, which the paint then shows as it stands.
    Platform::RasterImage picture(Platform::TruncToInteger(Width()), Platform::TruncToInteger(Height()));
    {
      // The inner block closes this surface before the picture under it is moved away.
      Platform::Surface g = OpenSurfaceFor(picture);
      g.SetColour(EraseColour());
      g.Clear();
      Draw(g);
    }
    kept_ = std::move(picture);
    drawn_ = true;
  }
  Invalidate();
}

void PlotCanvas::ShowPicture(Platform::RasterImage picture) {
  kept_ = std::move(picture);
  drawn_ = true;
  Invalidate();
}

Integer PlotCanvas::PointSizeAfterKey(Integer size, const String& key) {
  if (key.empty()) return size;
  // 48 is the code of "0", so "7" gives 7. Only the first byte is looked at.
  int d = static_cast<unsigned char>(key[0]) - 48;
  if (d >= 0 && d <= 9) return d;
  if (key == "+") return std::min<Integer>(size + 1, 12);
  if (key == "-") return std::max<Integer>(size - 1, 0);
  return size;
}

bool PlotCanvas::OnKey(const Platform::KeyPress& key) {
  if (Plot) Plot->PointSize = PointSizeAfterKey(Plot->PointSize, key.Text);
  return false;
}

bool PlotCanvas::OnPress(const Platform::PointerEvent& e) {
  // Reset first, so that a contextual press leaves no earlier handler following.
  handlerFollows_ = false;
  if (e.Contextual) {
    if (Platform::MenuNode* menu = Platform::Menus().Find(ContextMenuName)) {
      if (menu->NodeKind() == Platform::MenuNode::Kind::Menu) Platform::PopUpCopyAtPointer(*menu);
    }
    return false;
  }
  pressX_ = e.X;
  pressY_ = e.Y;
  handlerFollows_ = MouseDown ? MouseDown(e) : false;
  // The release is needed to tell a click.
  return true;
}

void PlotCanvas::OnDrag(double x, double y) {
  if (handlerFollows_ && MouseDrag) MouseDrag(x, y);
}

void PlotCanvas::OnRelease(double x, double y) {
  if (handlerFollows_ && MouseUp) MouseUp(x, y);
  handlerFollows_ = false;
  // An exact comparison: moving by one pixel makes it no click. The click comes after MouseUp,
  // whatever MouseDown answered.
  if (x == pressX_ && y == pressY_) OnClick(x, y);
}

void PlotCanvas::OnClick(double x, double y) {
  if (Click) {
    Click(x, y);
    return;
  }
  if (!Plot || !Plot->DataSet) return;
  Plot->SelectObservations(Plot->DataSet, Platform::RoundToInteger(x), Platform::RoundToInteger(y),
                           ClickTolerance);
}
