#include "learn/correlationwindow.h"

#include "numerics/descriptive.h"
#include "numerics/random.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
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
  CorrelationSlider->OnValueChange = [this] { CorrelationCanvas->RepaintNow(); };
}

void CorrelationWindow::OnOpened() {
  if (!CorrelationCanvas->Plot) return Close();
  ServedPlot = CorrelationCanvas->Plot.get();
  X.assign(kPoints + 1, 0);
  Y.assign(kPoints + 1, 0);
  for (Integer i = 1; i <= kPoints; ++i) {
    Platform::At(X, i) = Platform::UniformDraw() - 0.5;
    Platform::At(Y, i) = Numerics::RndNormal(0, 0.18);
    Platform::YieldNow();
  }
}

void CorrelationWindow::GeneratePoints(Platform::Surface& g) {
  PlotClass& plot = *CorrelationCanvas->Plot;
  const double w = CorrelationCanvas->Width(), h = CorrelationCanvas->Height();
  const double s = static_cast<double>(CorrelationSlider->Value()) / 100;
  plot.Clear();
  plot.SetColour(Platform::Rgb(0, 0, 0));
  plot.DrawLine(10, 5, 10, h - 5);
  plot.DrawLine(5, h - 10, w - 5, h - 10);
  const double d = w - 50, f = (1 - s * s) * (h - 50);
  std::vector<double> a(kPoints + 1), b(kPoints + 1);
  for (Integer i = 1; i <= kPoints; ++i) {
    const double x = Platform::At(X, i), y = Platform::At(Y, i);
    const double px = w / 2 + d * x;
    plot.FillCircle(px, h / 2 - d * s * x - f * y, 2);
    Platform::At(a, i) = px;
    Platform::At(b, i) = h / 2 + d * s * x + f * y;
    Platform::YieldNow();
  }
  plot.Display(g);
  CorrelationText->SetText("r = " + Platform::FormatNumber(Numerics::Correlation(a, b), "+0.00;-0.00;0.00"));
}
