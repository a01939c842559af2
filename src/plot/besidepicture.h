#pragma once
// A canvas's picture made beside the main thread: on a large data set the
// shapes of the picture are drawn through a plot of their own and
// rasterised there, so that the main thread only shows the finished
// picture. Until it comes the canvas shows the picture it showed and the
// pointer shows the window at work; a new start or closing the window
// stops the drawing, whose picture is then never shown.
//
// The drawing reads only what it holds itself: the window hands it shared
// pieces of its result that it never changes in place, and copies of its
// small settings. The canvas's plot (its marks, shapes, picture) is changed
// only on the main thread, when the picture comes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/datawindow.h"
#include "data/plotdatasource.h"
#include "platform/background.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"

// The observations' colours of a data set as they stand, for a drawing
// beside, taken at once or a part at a time on the main thread, each part
// on every core (ten million of them take a fifth of a second on one):
// every one black without a colour variable or a slice, and then none is
// taken.
class PartColours : public PlotDataSource {
 public:
  explicit PartColours(const DataWindow& data);
  // Every one of the observations black.
  explicit PartColours(Integer observations);
  // Whether the observations have colours of their own to take.
  bool Coloured() const { return coloured_; }
  // Takes at most `most` colours more (at least one); true once every one
  // is taken.
  bool Take(const DataWindow& data, Integer most);
  // The same in steps, for a take beside other work: the colours Take
  // would take, Due of them, are taken in `parts` parts (TakePart, each
  // once, from any thread while the data set stands still), then
  // counted in (Counted, true once every one is taken).
  Integer Due(Integer most) const;
  void TakePart(const DataWindow& data, Integer due, Integer part, Integer parts);
  bool Counted(Integer due);
  // The fewest colours a core takes (a test seam: fewer reach the cores on
  // a small data set).
  static constexpr Integer kColoursPerPart = Integer{1} << 15;
  static inline Integer ColoursPerPart = kColoursPerPart;
  Platform::Rgb ObservationColour(Integer observation) override;
  Integer Observations() const override { return observations_; }
  // A drawing beside selects nothing.
  void DeselectTableRow(Integer) override {}
  void SelectTableRow(Integer) override {}
  void ScrollTableTo(Integer) override {}

 private:
  Integer observations_;
  bool coloured_;
  // Those of observations 1 to taken_ (PackedColour).
  std::unique_ptr<std::uint32_t[]> colours_;
  Integer taken_ = 0;
};

class BesidePicture {
 public:
  // Draws the whole picture through plot (made by PlotClass::DrawingCopy of
  // the canvas's plot, at the canvas's size), from Clear to the last shape,
  // without showing it. It may stop early once cancelled.
  using Drawing = std::function<void(PlotClass& plot, const std::atomic<bool>& cancelled)>;

  // otherWork: whether other work of the window runs, whose busy pointer
  // stays when the picture is done.
  BesidePicture(Platform::TopWindow& window, std::function<bool()> otherWork)
      : window_(window), otherWork_(std::move(otherWork)) {}
  BesidePicture(const BesidePicture&) = delete;
  BesidePicture& operator=(const BesidePicture&) = delete;
  ~BesidePicture() { Drop(); }

  // Starts the drawing of the picture that the canvas shows of plot (the
  // canvas's own plot, or the one plot of a window whose canvases share
  // it), at the size of the plot's canvas; the one under way is stopped.
  // The drawing's observations take their colours from colours (held with
  // it). When the picture comes, plot takes the drawing
  // (PlotClass::TakeDrawing), its `Buffer` holding the picture, and then
  // `shown` runs. A canvas with a Draw handler keeps the picture to show
  // (PlotCanvas::ShowPicture); one with a paint handler is repainted, and
  // its handler shows `Buffer` as it stands (drawing the shapes on it again
  // would double them). A picture of a size the plot's canvas no longer
  // has is dropped (the window's resize draws anew).
  void Start(PlotCanvas& canvas, PlotClass& plot, std::shared_ptr<PlotDataSource> colours, Drawing drawing,
             std::function<void()> shown = {});
  // The same in the observations' colours of data, taken as they stand
  // ColoursAtOnce observations at each turn of the event loop before the
  // drawing starts, so that the window answers meanwhile. data must stay
  // open until the picture comes or is stopped.
  void Start(PlotCanvas& canvas, PlotClass& plot, const DataWindow& data, Drawing drawing,
             std::function<void()> shown = {});
  // Stops the drawing under way; its picture is never shown.
  void Stop();
  // Takes the colours still to take, waits for the drawing under way and
  // shows its picture.
  void Finish();
  bool Running() const { return job_ != nullptr || taking_ != nullptr; }

  // The observations' colours of a data set as they stand, for a drawing
  // beside: every one black without a colour variable or a slice, and then
  // nothing is copied.
  static std::shared_ptr<PlotDataSource> Colours(const DataWindow& data);
  // Every one of the observations black, for a drawing that colours none
  // by its observation.
  static std::shared_ptr<PlotDataSource> Black(Integer observations);

  // Test seam: runs at the start of every drawing, on its thread, with the
  // drawing's cancel flag.
  static inline std::function<void(const std::atomic<bool>& cancelled)> AtDrawingStart;
  // The observations whose colours one turn takes: a few hundredths of a
  // second's work at most (a test seam).
  static constexpr Integer kColoursAtOnce = Integer{1} << 19;
  static inline Integer ColoursAtOnce = kColoursAtOnce;

 private:
  struct Taking;
  // Takes the next part of the colours, at most `most` of them, and starts
  // the drawing once they are all taken.
  void Take(std::shared_ptr<Taking> taking, Integer most);
  void Drop();
  void ShowIdle();
  Platform::TopWindow& window_;
  std::function<bool()> otherWork_;
  std::shared_ptr<Platform::BackgroundJob> job_;
  // The colours being taken before a drawing, or none.
  std::shared_ptr<Taking> taking_;
};
