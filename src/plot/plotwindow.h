#pragma once
// What every plot window adds to a data set's window (DataSetWindow): one
// PlotClass drawn on one of its canvases (and shown by whichever canvas
// paints), the drag settings that a press-drag-release on a canvas changes,
// the point-size keys, the contextual Colour menu, and Edit > Copy and
// File > Save of the plot painted last (served by every plot window).
//
// A plot window derives from PlotWindow, makes its canvases (PlotCanvas) in
// MakeControls, calls MakePlot in its open event with the canvas whose plot
// it draws through (every canvas of the window may draw through that one
// plot), draws in the canvases' paint handlers ending with ShowPlot(g), and
// routes its canvases' presses, drags and releases through Drag. A
// contextual click on a canvas pops up the Edit > Colour menu (PlotCanvas);
// a click selects the observations under the pointer (SelectNear).

#include <functional>
#include <memory>

#include "data/datasetwindow.h"
#include "data/datawindow.h"
#include "platform/drawarea.h"
#include "platform/menus.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"
#include "plot/plotclass.h"

class PlotWindow : public DataSetWindow {
 public:
  // serves: the commands besides Copy and Save (DataSetWindow::Command).
  explicit PlotWindow(DataWindow& data, unsigned serves = 0);
  ~PlotWindow() override;

  // The data window as the plot sees it: observation colours, and the rows
  // that a click on the plot selects in the data table. The selection goes
  // on to the data window's table and is also kept here, in table rows from 0.
  class DataSource : public PlotDataSource {
   public:
    explicit DataSource(DataWindow& data) : data_(data) {}
    Platform::Rgb ObservationColour(Integer observation) override;
    Integer Observations() const override { return data_.Observations; }
    void DeselectTableRow(Integer row) override;
    void SelectTableRow(Integer row) override;
    void ScrollTableTo(Integer row) override;
    std::vector<Integer> SelectedRows;
    Integer ScrolledTo = -1;

   private:
    DataWindow& data_;
  };

  // The two settings a drag changes, 0 to 1: they follow the whole
  // displacement from the press, `divisor` pixels spanning the range.
  struct DragSettings {
    double XSlider = 0.5;
    double YSlider = 0.5;
    double OldXSlider = 0;
    double OldYSlider = 0;
    double SX = 0;
    double SY = 0;
    void Press(double x, double y);
    void Follow(double x, double y, double divisor);
    // A release at the press point: the settings go back to their values at
    // the press.
    bool ReleaseIsClick(double x, double y);
  };

  DataSource& Source() { return *source_; }
  DragSettings Drag;

 protected:
  // Plot becomes the canvas's plot, drawing the observations of the data
  // set; false (with the message shown) when its picture could not be made.
  bool MakePlot(PlotCanvas& canvas, const String& failureMessage);
  // Shows the plot's retained picture on the canvas being painted.
  void ShowPlot(Platform::Surface& g) const;
  // The plot painted last, as a picture on the clipboard or in a file.
  void EditCopy() override;
  void FileSave() override;
  // Digits set the point size, "+" and "-" step it within 0 to 12; true when
  // the key was one of them.
  bool PointSizeKey(const Platform::KeyPress& key);
  // Selects the rows of the observations drawn near (x, y) in the data table.
  void SelectNear(double x, double y, Integer tolerance = 4);
  // An edit flags the window without a notice (the data window's update
  // flag of this window is set); a paint then takes the flag for the notice
  // and computes before it draws.
  bool EditPending() const;
  // The drawings of the window's canvases, their marks and shapes, go
  // beside; the canvases keep empty ones.
  void LetGoOfResults() override;

 private:
  std::unique_ptr<DataSource> source_;
};
