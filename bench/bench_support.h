#pragma once
// A data set as the plot benchmarks see it: observations in two colours.

#include "plot/plotclass.h"

class TwoColourData : public PlotDataSource {
 public:
  Platform::Rgb ObservationColour(Integer observation) override {
    return observation % 2 ? Platform::Rgb(200, 0, 0) : Platform::Rgb(0, 0, 200);
  }
  Integer Observations() const override { return 0; }
  void DeselectTableRow(Integer) override {}
  void SelectTableRow(Integer) override {}
  void ScrollTableTo(Integer) override {}
};
