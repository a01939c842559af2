#pragma once
// The Circular Plot window: one continuous variable as periodic data. Every
// value is reduced by the modulus typed in "Modulus:" and drawn as a point
// on a labelled circle (0 at the top, a quarter of the modulus at the
// right), optionally with the mean direction, a circular kernel density or
// a rose histogram ("Show:").
//
// A drag on the canvas changes two settings from 0 to 1, 100 pixels
// spanning each: left-right the bins of the rose and the bandwidth of the
// density, up-down the radial jitter of the points. A click selects the
// observations drawn under the pointer. A change of a control, a drag or
// the data computes the result once; every paint draws it from an empty
// picture and advances the jitter of every plotted observation by one step.
// The computation is CircularPlot::Compute, in plots/circularplot.h.
//
// On a large data set the picture is drawn beside the main thread
// (BesidePicture), the canvas showing its last picture meanwhile: the
// points' jitter steps draw on the program's random stream, which is the
// main thread's alone, so they are taken first, a part at each turn of the
// event loop, and the drawing beside reads them.

#include <atomic>
#include <memory>
#include <vector>

#include "platform/controls.h"
#include "plot/plotwindow.h"
#include "plots/circularplot.h"
#include "plots/jitter.h"
#include "plots/jitteredpicture.h"

// The points of one drawing with their jitter positions, which it takes
// before it draws.
class CircularPoints {
 public:
  // Observations up to covers drift; the others stay on the circle.
  CircularPoints(std::shared_ptr<const CircularResult> result, Integer covers)
      : result_(std::move(result)), covers_(covers) {}
  // Takes at most `most` of the trajectories still to make, then of the
  // points' steps, one a point in the order they are drawn; true once every
  // point has its position. Without a jitter there is nothing to take.
  bool Step(JitterTrack& jitter, Integer most);
  const CircularResult& Result() const { return *result_; }
  // Point i's radial position, -1 to 1 (0 before its step is taken).
  double Position(Integer i) const {
    return i >= 1 && i < static_cast<Integer>(positions_.size()) ? positions_[static_cast<std::size_t>(i)] : 0;
  }

 private:
  std::shared_ptr<const CircularResult> result_;
  Integer covers_;
  std::vector<double> positions_{0.0};
};

class CircularWindow : public PlotWindow {
 public:
  explicit CircularWindow(DataWindow& data);

  // --- Controls
  Platform::TextLabel* KernelText = nullptr;
  Platform::ChoiceMenu* KernelMenu = nullptr;
  PlotCanvas* Canvas = nullptr;  // "PlotCanvas"
  Platform::ChoiceMenu* VariableMenu = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::TextLabel* StaticText2 = nullptr;
  Platform::EntryField* ModulusField = nullptr;
  Platform::ChoiceMenu* ShowMenu = nullptr;
  Platform::TextLabel* StaticText5 = nullptr;
  Platform::TextLabel* BinsText = nullptr;
  Platform::TextLabel* MsgText = nullptr;

  CircularSettings Settings() const;
  // The result the paint draws.
  const CircularResult& LastResult() const { return *result_; }
  // The canvas's paint: the whole plot from the last result.
  void DrawPlot(Platform::Surface& g);
  // The child window's own redraw hook stays callable beside the paint.
  using PlotWindow::DrawPlot;
  // Computes the result of the controls, shows its lines and asks for a repaint.
  void UpdateWindow() override;
  // The picture is made again at the canvas's new size; the paint shows it.
  void OnResizeStep() override { RedrawCanvas(); }
  void OnResizeDone() override { OnResizeStep(); }
  // The picture copied or saved is that of the result shown.
  void EditCopy() override;
  void FileSave() override;

  // The drawing of points whose steps are taken on a plot whose target has
  // the canvas's size; it stops early once cancelled.
  static void Draw(PlotClass& plot, const CircularPoints& points, const std::atomic<bool>* cancelled = nullptr);

  // The result is worked out on the main thread; HeldPicture waits on this.
  bool Computing() const { return false; }
  // Whether a large picture is being made: its steps taken, or the picture
  // drawn beside the window.
  bool Drawing() const { return picture_.Running(); }
  // The jitter steps (and new trajectories) taken at each turn of the event
  // loop before a large picture is drawn beside; a test seam. A few
  // hundredths of a second's work for each.
  static constexpr Integer kJitterSteps = Integer{1} << 18;
  static inline Integer JitterStepsAtOnce = kJitterSteps;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
  void RefillMenus() override;
  bool OnKey(const Platform::KeyPress& key) override;
  void OnLeaving() override { picture_.Stop(); }

 private:
  // What "Show:" names.
  CircularShow Shown() const;
  // The result of the controls, and the lines under the plot.
  void Recompute();
  // Makes the canvas's picture again: on a large data set beside the
  // window, directly otherwise.
  void RedrawCanvas();
  std::shared_ptr<const CircularResult> result_ = std::make_shared<CircularResult>();
  // The points' drift, and the observations it covered at the last result.
  JitterTrack Jitter;
  Integer jitterCovers_ = 0;
  JitteredPicture<CircularPoints> picture_{*this, {}};
};
