#pragma once
// What the Learn demonstrations that need no data set share: a plain
// document window, registered nowhere, that serves File > Close and, when it
// shows a plot, Edit > Copy and File > Save of the plot painted last.

#include <functional>

#include "platform/menus.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"
#include "plot/plotclass.h"

class DemoWindow : public Platform::TopWindow {
 protected:
  // The plot Copy and Save take; while it is null only Close is served.
  PlotClass* ServedPlot = nullptr;

  // A window of a fixed size without a maximise button.
  void FixedForm(const String& title, Integer width, Integer height);
  // A resizable window from its opening size down to its minimum.
  void ResizableForm(const String& title, Integer width, Integer height, Integer minWidth, Integer minHeight,
                     bool maximise = true);

  // The demonstration's canvas, made by the control table as a plot canvas
  // (MakePlotCanvas): a click on it selects nothing and offers no colour
  // menu, and it repaints at every step of a resize.
  PlotCanvas& DemoCanvas(const char* name);
  // At the opening: the demonstration canvas's plot, served to Copy and Save
  // from now on; null, the window closed, when the canvas could make none.
  PlotClass* ServeDemoPlot();

  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnResizeStep() override;
  void OnResizeDone() override;

 private:
  PlotCanvas* canvas_ = nullptr;
};

// A demonstration on one plot canvas, worked out anew at every change of
// its controls or its points, in a resizable window.
class PlotDemoWindow : public DemoWindow {
 protected:
  // The window's title, its opening size and its least size.
  struct Form {
    const char* Title;
    Integer Width, Height, MinWidth, MinHeight;
  };
  // What the demonstration does, each a function the window sets in
  // `Shows` as it is made.
  struct Demo {
    // The controls, the canvas among them (PaintedCanvas).
    std::function<void()> MakeControls;
    // At the opening, once the canvas's plot is served: the first points
    // or scales, and the first working out.
    std::function<void()> Open;
    // Works the demonstration out anew and repaints its canvas.
    std::function<void()> Recompute;
    // The canvas's paint.
    std::function<void(Platform::Surface&)> Draw;
  };
  explicit PlotDemoWindow(const Form& form) : form_(form) {}

  Demo Shows;
  void Recompute() { Shows.Recompute(); }
  // The demonstration's canvas (DemoCanvas), painted by Shows.Draw.
  PlotCanvas& PaintedCanvas(const char* name);

  void BuildForm() final;
  void MakeControls() final;
  void OnOpened() final;

 private:
  Form form_;
};
