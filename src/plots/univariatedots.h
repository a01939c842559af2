#pragma once
// The picture of the Univariate Plots window's Dot tab, drawn through a plot
// from what a drawing holds of its own, so that a drawing of a large data
// set can run beside the window: copies of the small parts of the result
// (settings, names, order, range) and the jitter positions of the dots, and
// views of its large parts (the values, their observations, the strips)
// whose storage the window never changes while a drawing may read it (it
// hands the values over to the drawings instead, DotParts).

#include <atomic>
#include <memory>
#include <vector>

#include "plot/plotclass.h"
#include "plots/jitter.h"
#include "plots/univariateplots.h"

class UnivariateDotDrawing {
 public:
  // The values and dots a window let go of while its drawings might read
  // them: the drawings keep them alive.
  struct DotParts {
    UnivariateValues Values;
    UnivariateDots Dots;
    // The Quantile tab's samples, each let go of in turn.
    std::vector<UnivariateQuantile> Quantiles;
  };

  // The Dot tab of result r, its dots drifting as jitter steps (each dot's
  // step is taken now, in drawing order, on the thread that makes the
  // drawing); observations past `covered` stay on the strip's centre.
  UnivariateDotDrawing(const UnivariateResult& r, JitterTrack& jitter, Integer covered);
  // The same with its dots' steps still to take, StepJitter taking them.
  explicit UnivariateDotDrawing(const UnivariateResult& r);
  // Takes at most `most` more of the dots' steps, in drawing order; true
  // once every dot has its step.
  bool StepJitter(JitterTrack& jitter, Integer covered, Integer most);
  // Set for a drawing beside: it stops early once this is set.
  const std::atomic<bool>* Cancelled = nullptr;
  // Held by the drawing: what keeps the views' storage alive once the
  // window lets go of it.
  std::shared_ptr<const DotParts> Keeps;

  // The whole picture, from where the window left the plot (cleared, no
  // frame or grid); nothing is shown.
  void Draw(PlotClass& plot) const;

 private:
  // A strip as drawn: its values and their observations (from element 1),
  // its summary, and where its dots' jitter positions start.
  struct Strip {
    const double* Values = nullptr;
    const Integer* Observations = nullptr;
    Integer Count = 0, ObservationCount = 0;
    const UnivariateStrip* Summary = nullptr;
    std::size_t FirstPosition = 0;
  };
  void DrawDots(PlotClass& P, const Strip& strip, Integer centre, Integer jitter, Integer group) const;

  UnivariateSettings shown_;
  bool values_ = false, split_ = false;
  double lo_ = 0, hi_ = 0;
  String label_;
  std::vector<String> levelNames_;
  std::vector<Integer> order_;
  // Element 0 unsplit, else one per level (element 0 unused).
  std::vector<Strip> strips_;
  // The strips in the order they are drawn, and the step to take next.
  std::vector<std::size_t> drawOrder_;
  std::size_t stepStrip_ = 0;
  Integer stepDot_ = 1;
  std::vector<double> positions_;
};

// The picture of the Box tab, drawn through a plot from a copy of what it
// shows (the boxes with their outside values, the names and the settings),
// so that a drawing of a large data set, whose outside values may be
// hundreds of thousands of marks, can run beside the window.
class UnivariateBoxDrawing {
 public:
  explicit UnivariateBoxDrawing(const UnivariateResult& r);
  // The whole picture, from where the window left the plot (cleared, no
  // frame or grid); nothing is shown.
  void Draw(PlotClass& plot) const;

 private:
  void DrawBox(PlotClass& P, const UnivariateBox& b, Integer centre, Integer width, Integer group) const;
  UnivariateBoxes boxes_;
  bool horizontal_ = true, notched_ = false, split_ = false, colouredBySplit_ = false;
  String label_, splitTitle_, fitMessage_;
  std::vector<String> levelNames_;
};
