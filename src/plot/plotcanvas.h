#pragma once
// A canvas that carries its own plotting object.
//
// The canvas makes `Plot` on itself when it opens. Its paint runs the
// window's Paint handler, which draws through `Plot` (Clear, settings, axes,
// shapes, Display(g)); without a handler the canvas shows the plot as last
// drawn. The digit keys set the plot's point size, "+" and "-" step it
// within 0 to 12; the key still counts as not handled, and nothing is
// redrawn (the window's own key handler invalidates the canvas).
//
// Mouse: a contextual click pops up a copy of the Edit > Colour menu at the
// pointer. Any other press is followed to its release: the MouseDown,
// MouseDrag and MouseUp handlers run as on any canvas (drags and the release
// only when MouseDown asked for them), and a release where the press was is
// a click, which by default selects in the plot's data window the
// observations drawn within `ClickTolerance` pixels of the pointer.

#include <functional>
#include <memory>

#include "platform/controlrows.h"
#include "platform/drawarea.h"
#include "platform/pictures.h"
#include "plot/plotclass.h"

class PlotCanvas : public Platform::DrawArea {
 public:
  PlotCanvas(Platform::TopWindow& owner, const String& name, Platform::PixelRect rect);
  ~PlotCanvas() override;

  // The canvas's plotting object, made when the canvas opens.
  std::unique_ptr<PlotClass> Plot;
  // The canvas as the plot sees it: its current size in whole pixels.
  const PlotTarget& Target() const { return *target_; }

  // City-block distance in pixels within which a click finds a mark.
  Integer ClickTolerance = 4;
  // The menu whose copy a contextual click pops up.
  String ContextMenuName = "EditColour";
  // A click (press and release at one place); when set it runs in place of
  // the selection of observations.
  std::function<void(double x, double y)> Click;

  // A hook the window calls at the start of each drawing; does nothing.
  virtual void DisplayPlot() {}

  // A canvas whose window keeps its picture: Draw draws it through a plot
  // and shows that plot on the surface it is given, as a paint handler
  // would. Redraw runs it at once, outside any paint, when the canvas
  // shows, keeps the picture it drew at the canvas's size, and asks for a
  // paint; the paint then shows what was kept and draws nothing itself
  // (nothing before the first Redraw). The window redraws when its result,
  // the canvas's size or the tab shown changes.
  std::function<void(Platform::Surface&)> Draw;
  void Redraw();
  // Keeps a picture drawn elsewhere (beside the main thread) as the one
  // the paints show, as Redraw would keep it, and asks for a paint.
  void ShowPicture(Platform::RasterImage picture);

  // The point size a key gives: a digit sets it, "+" and "-" step it within
  // 0 to 12, any other key keeps it.
  static Integer PointSizeAfterKey(Integer size, const String& key);

  void OnReady() override;
  void OnPaint(Platform::Surface& g) override;
  bool OnKey(const Platform::KeyPress& key) override;
  bool OnPress(const Platform::PointerEvent& e) override;
  void OnDrag(double x, double y) override;
  void OnRelease(double x, double y) override;
  virtual void OnClick(double x, double y);

 private:
  std::unique_ptr<PlotTarget> target_;
  double pressX_ = 0;
  double pressY_ = 0;
  bool handlerFollows_ = false;
  // A Redraw has made the picture, and the picture it made.
  bool drawn_ = false;
  Platform::RasterImage kept_;
};

// The maker of a control table's canvas rows that are plot canvases:
//   {"Matrix", K::Canvas, "", {30, 106, 440, 440}, kAllEdges, {}, false, "Q-Q", false, "", MakePlotCanvas}
Platform::DrawArea& MakePlotCanvas(Platform::TopWindow& window, const Platform::ControlRow& row);
