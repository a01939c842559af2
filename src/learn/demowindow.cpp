/*
 * Gives the demonstration windows their form, their canvas and their menu handlers. DemoCanvas
 * keeps a pointer to the canvas it sets up, ServeDemoPlot takes that canvas's plot, and the copy
 * and save handlers do nothing until it has. PlotDemoWindow hands the making of controls, the
 * opening and the painting to the functions in Shows, so each must be set before the window
 * reaches that stage: calling an empty std::function throws.
 */
#include "learn/demowindow.h"

#include "platform/controlrows.h"
#include "plot/graphs.h"

void DemoWindow::FixedForm(const String& title, Integer width, Integer height) {
  Platform::WindowStyle style;
  style.Resizable = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle(title);
  SetSize(width, height);
  SetMinimumSize(width, height);
}

void DemoWindow::ResizableForm(const String& title, Integer width, Integer height, Integer minWidth,
                               Integer minHeight, bool maximise) {
  Platform::WindowStyle style;
  style.MaximiseButton = maximise;
  SetStyle(style);
  SetTitle(title);
  SetSize(width, height);
  SetMinimumSize(minWidth, minHeight);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

PlotCanvas& DemoWindow::DemoCanvas(const char* name) {
  PlotCanvas& canvas = *Platform::Built<PlotCanvas>(*this, name);
  canvas.Click = [](double, double) {};
  canvas.ContextMenuName = "";
  canvas_ = &canvas;
  return canvas;
}

PlotCanvas& PlotDemoWindow::PaintedCanvas(const char* name) {
  PlotCanvas& canvas = DemoCanvas(name);
  // Shows.Draw is looked up at each paint, so it may be set after this call but must be there
  // before the first paint.
  canvas.Paint = [this](Platform::Surface& g) { Shows.Draw(g); };
  return canvas;
}

void PlotDemoWindow::BuildForm() {
  ResizableForm(form_.Title, form_.Width, form_.Height, form_.MinWidth, form_.MinHeight);
}

void PlotDemoWindow::MakeControls() { Shows.MakeControls(); }

void PlotDemoWindow::OnOpened() {
  if (ServeDemoPlot()) Shows.Open();
}

PlotClass* DemoWindow::ServeDemoPlot() {
  if (!canvas_ || !canvas_->Plot) {
    Close();
    return nullptr;
  }
  // The canvas keeps the plot; this bare pointer is valid only as long as the canvas holds the
  // same one.
  ServedPlot = canvas_->Plot.get();
  return ServedPlot;
}

void DemoWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return true;
  });
  BindMenuHandler("EditCopy", [this] {
    if (ServedPlot) Graphs::CopyPicture(*ServedPlot);
    return true;
  });
  BindMenuHandler("FileSave", [this] {
    if (ServedPlot) Graphs::SavePicture(*ServedPlot);
    return true;
  });
}

void DemoWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  menus.Enable("FileClose");
  if (ServedPlot) {
    menus.Enable("EditCopy");
    menus.Enable("FileSave");
  }
}

void DemoWindow::OnResizeStep() {
  if (canvas_) canvas_->Invalidate();
}

void DemoWindow::OnResizeDone() {
  if (canvas_) canvas_->Invalidate();
}
