// The Quantile tab's drawing, as it is made beside the window: a drawing
// whose stop flag is set ends at once instead of drawing every sample out.

#include "plots/univariatequantile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "plot/plotclass.h"
#include "platform/vectorpicture.h"
#include "plots/univariateplots.h"
#include "support/datasets.h"

namespace univariatequantile_test {

using UnivariateOptions::QuantileView;

// The shapes a drawing records, stopped before it begins or not.
Integer ShapesDrawn(const UnivariateQuantileDrawing& made, Integer pointSize, bool stopped) {
  UnivariateQuantileDrawing drawing = made;
  const std::atomic<bool> stop{stopped};
  drawing.Cancelled = &stop;
  FixedPlotTarget target(600, 400);
  PlotClass plot(target);
  plot.PointSize = pointSize;
  drawing.Draw(plot);
  return plot.Vectors ? static_cast<Integer>(plot.Vectors->ShapeCount()) : 0;
}

// Every view, with points and with lines, split into two samples and not:
// unstopped, a shape for every value; stopped, not one of them (the axes
// alone, drawn before the samples).
TEST(UnivariateQuantileDrawingTest, AStoppedDrawingDrawsNoneOfItsSamples) {
  constexpr Integer kValues = 1000;
  String text = "x,g\n";
  for (Integer i = 1; i <= kValues; ++i)
    text += std::to_string(i % 97 + 1) + "." + std::to_string(i % 10) + "," + (i % 3 == 0 ? "p" : "q") + "\n";
  const auto data = TestDriver::DataSetFromText(text);
  for (const QuantileView view : {QuantileView::Empirical, QuantileView::Normal, QuantileView::Weibull,
                                  QuantileView::Tukey})
    for (const char* split : {"", "g"})
      for (const Integer pointSize : {Integer{3}, Integer{0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(view)) + " split " + split + " point size " +
                     std::to_string(pointSize));
        UnivariateSettings settings;
        settings.Variable = "x";
        settings.Split = split;
        settings.Tab = UnivariateOptions::Tab::Quantile;
        settings.Quantile = view;
        const UnivariateResult r = UnivariatePlots::Compute(*data, settings);
        ASSERT_TRUE(r.Quantile.Values);
        const UnivariateQuantileDrawing drawing(r, [](Integer, std::vector<double>&) { return false; });
        const Integer whole = ShapesDrawn(drawing, pointSize, false);
        const Integer stopped = ShapesDrawn(drawing, pointSize, true);
        EXPECT_GE(whole - stopped, kValues - 2);
        EXPECT_LT(stopped, 100);
      }
}

}  // namespace univariatequantile_test
