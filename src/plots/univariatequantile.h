#pragma once
// The picture of the Univariate Plots window's Quantile tab, drawn through a
// plot from what a drawing holds of its own, so that a drawing of a large
// data set can run beside the window: copies of the small parts of the
// result (the view's ranges, names, the model and its parameters for every
// sample) and a view of its samples, whose storage the window never changes
// while a drawing may read it (it hands them over instead, as it does the
// Dot tab's values).

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "lifetime/reliability.h"
#include "plot/plotclass.h"
#include "plots/univariateplots.h"

class UnivariateQuantileDrawing {
 public:
  // The Quantile tab of result r; estimates gives a sample's model
  // parameters (false when it has no fit), read now.
  template <typename Estimates>
  UnivariateQuantileDrawing(const UnivariateResult& r, Estimates estimates) : UnivariateQuantileDrawing(r) {
    for (const UnivariateSeries& s : series_) {
      Fit fit{s.Group, false, {}};
      fit.Fitted = !noModel_ && estimates(s.Group, fit.Params);
      fits_.push_back(std::move(fit));
    }
  }
  // Held by the drawing: what keeps the samples' storage alive once the
  // window lets go of it.
  std::shared_ptr<const void> Keeps;
  // Set for a drawing beside: it stops early once this is set.
  const std::atomic<bool>* Cancelled = nullptr;

  // The whole picture, from where the window left the plot (cleared, its
  // frame and grid set); nothing is shown.
  void Draw(PlotClass& plot) const;

 private:
  explicit UnivariateQuantileDrawing(const UnivariateResult& r);
  struct Header {
    UnivariateQuantile::View Shows = UnivariateQuantile::View::Empirical;
    bool Values = false;
    double DataLo = 0, DataHi = 0, ProbLo = 0, ProbHi = 0;
  };
  struct Fit {
    Integer Group = 0;
    bool Fitted = false;
    std::vector<double> Params;
  };
  bool Estimates(Integer group, std::vector<double>& params) const;
  // Whether the drawing is to stop at the i-th point of a sample: the flag
  // is looked at before the first point and every few thousand after it.
  bool Stopped(Integer i = 1) const { return Cancelled && (i & 0x3fff) == 1 && Cancelled->load(); }
  void DrawNormalPlot(PlotClass& P) const;
  void DrawQuantilePlot(PlotClass& P) const;
  void DrawTukeysLambda(PlotClass& P) const;
  void DrawWeibullPP(PlotClass& P) const;

  Header header_;
  std::span<const UnivariateSeries> series_;
  std::vector<Fit> fits_;
  bool coloured_ = false, noModel_ = true, horizontal_ = true, anyValues_ = false;
  Reliability::Model model_ = Reliability::Model::None;
  String label_, variable_, fitMessage_;
};
