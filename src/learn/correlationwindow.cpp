/*
 * Draws the random base values once, on opening, and reshapes those same values at every slider
 * move or resize, so the points shift instead of being drawn anew. Recompute stores the finished
 * cloud in result_, and GeneratePoints paints from it without computing anything.
 */
#include "learn/correlationwindow.h"

#include <algorithm>

#include "numerics/descriptive.h"
#include "numerics/random.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/random.h"

void CorrelationWindow::BuildForm() { ResizableForm("Correlation Demo", 480, 480, 340, 380, false); }

void CorrelationWindow::MakeControls() {
  using K = Platform::ControlKind;
  Platform::AddControls(*this, {
      {"CorrelationSlider", K::Slider, "-100|100|0", {103, 20, 201, 20}},
      {"CorrelationCanvas", K::Canvas, "", {20, 60, 440, 400}, Platform::kAllEdges, {}, false, {}, false, "",
       MakePlotCanvas},
      {"CorrelationText", K::Label, "r = ", {20, 14, 71, 20}},
  });
  CorrelationSlider = Platform::Built<Platform::SliderBar>(*this, "CorrelationSlider");
  CorrelationCanvas = &DemoCanvas("CorrelationCanvas");
  CorrelationText = Platform::Built<Platform::TextLabel>(*this, "CorrelationText");
  CorrelationCanvas->Paint = [this](Platform::Surface& g) { GeneratePoints(g); };
  // Recompute comes first because the paint reads result_ and would otherwise show the former
  // strength.
  CorrelationSlider->OnValueChange = [this] {
    Recompute();
    CorrelationCanvas->RepaintNow();
  };
}

void CorrelationWindow::OnOpened() {
  if (!ServeDemoPlot()) return;
  // Elements count from 1, so 80 points need 81 places. Filling X also lets Recompute past its
  // check.
  X.assign(kPoints + 1, 0);
  Y.assign(kPoints + 1, 0);
  for (Integer i = 1; i <= kPoints; ++i) {
    Platform::At(X, i) = Platform::UniformDraw() - 0.5;
    Platform::At(Y, i) = Numerics::RndNormal(0, 0.18);
    Platform::YieldNow();
  }
  Recompute();
}

CorrelationSettings CorrelationWindow::Settings() const {
  Platform::NotInPaint("CorrelationWindow::Settings");
  // The division is done in double, so a slider at 35 gives 0.35.
  return {static_cast<double>(CorrelationSlider->Value()) / 100, CorrelationCanvas->Width(),
          CorrelationCanvas->Height()};
}

void CorrelationWindow::Recompute() {
  // A resize before the canvas exists or before OnOpened has filled X has nothing to reshape.
  if (!CorrelationCanvas || X.empty()) return;
  result_ = CorrelationDemo::Compute(Settings(), X, Y);
  CorrelationText->SetText(result_.Text);
  CorrelationCanvas->Invalidate();
}

void CorrelationWindow::GeneratePoints(Platform::Surface& g) {
  PlotClass& plot = *CorrelationCanvas->Plot;
  const double w = result_.Width, h = result_.Height;
  plot.Clear();
  plot.SetColour(Platform::Rgb(0, 0, 0));
  plot.DrawLine(10, 5, 10, h - 5);
  plot.DrawLine(5, h - 10, w - 5, h - 10);
  // Starts at 1 to skip the unused element 0. The radius 2 must equal kRadius in
  // CorrelationDemo::Compute, which keeps the discs inside the axes.
  for (std::size_t i = 1; i < result_.PointX.size(); ++i) plot.FillCircle(result_.PointX[i], result_.PointY[i], 2);
  plot.Display(g);
}
