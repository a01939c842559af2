#include "learn/powerwindow.h"

#include <vector>

#include "data/colours.h"
#include "numerics/distributions.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"

void PowerWindow::BuildForm() { ResizableForm("Power", 400, 375, 400, 375); }

void PowerWindow::MakeControls() {
  using K = Platform::ControlKind;
  const auto right = Platform::TextAlign::Right;
  Platform::AddControls(*this, {
      {"PowerPlot", K::Canvas, "", {6, 14, 388, 296}, Platform::kAllEdges, {}, false, {}, false, "",
       MakePlotCanvas},
      {"nSlider", K::Slider, "2|50|10", {86, 326, 100, 20}, Platform::kBottomLeft},
      {"nText", K::Label, "n = ", {20, 322, 61, 20}, Platform::kBottomLeft, right},
      {"AlphaSlider", K::Slider, "1|10|5", {288, 326, 100, 20}, Platform::kBottomRight},
      {"AlphaText", K::Label, "α =", {212, 322, 71, 20}, Platform::kBottomRight, right},
  });
  PowerPlot = &DemoCanvas("PowerPlot");
  nSlider = Platform::Built<Platform::SliderBar>(*this, "nSlider");
  nText = Platform::Built<Platform::TextLabel>(*this, "nText");
  AlphaSlider = Platform::Built<Platform::SliderBar>(*this, "AlphaSlider");
  AlphaText = Platform::Built<Platform::TextLabel>(*this, "AlphaText");
  PowerPlot->Paint = [this](Platform::Surface& g) { DrawDemo(g); };
  PowerPlot->MouseDown = [this](const Platform::PointerEvent& e) {
    PowerPlot_MouseDown(e.X, e.Y);
    return false;
  };
  nSlider->OnValueChange = [this] { PowerPlot->Invalidate(); };
  AlphaSlider->OnValueChange = [this] { PowerPlot->Invalidate(); };
}

void PowerWindow::OnOpened() {
  if (!PowerPlot->Plot) return Close();
  ServedPlot = PowerPlot->Plot.get();
  PlotClass& plot = Plot();
  plot.Ymin = 0;
  plot.Ymax = 1;
  plot.Xmin = 0;
  plot.Xmax = 2;
}

void PowerWindow::PowerPlot_MouseDown(double x, double y) {
  PlotClass& plot = Plot();
  const auto px = static_cast<Integer>(x), py = static_cast<Integer>(y);
  ShowX = plot.ClickInPlot(px, py) && plot.Width() > 0
              ? static_cast<double>(px - plot.Left) * plot.Xrange() / static_cast<double>(plot.Width())
              : -1;
  PowerPlot->Invalidate();
}

void PowerWindow::DrawDemo(Platform::Surface& g) {
  PlotClass& plot = Plot();
  std::vector<double> curve(1);
  plot.Clear();
  const Integer n = nSlider->Value();
  const double alpha = static_cast<double>(AlphaSlider->Value()) / 100;
  nText->SetText("n = " + std::to_string(n));
  AlphaText->SetText("α = " + Platform::FormatNumber(alpha, "0.00"));
  plot.VerticalAxis("Power");
  plot.HorizontalAxis("ϕ");
  if (ShowX >= 0) {
    plot.SetColour(Graphs::Lighten(Platform::Rgb(0, 0, 0)));
    const double p = Numerics::PowerOneSample(n, alpha, ShowX);
    plot.DrawClipLine(ShowX, 0, ShowX, p);
    plot.DrawClipLine(0, p, ShowX, p);
    const String effect = Platform::FormatNumber(ShowX, "0.00");
    const double px = plot.XTransform(ShowX);
    if (px + 2 + plot.StringWidth(effect) > static_cast<double>(plot.Right)) {
      plot.DrawStringRightBottom(effect, px - 2, plot.YTransform(0));
    } else {
      plot.DrawStringLeftBottom(effect, px + 2, plot.YTransform(0));
    }
    const String power = Platform::FormatNumber(p, "0.00");
    const double py = plot.YTransform(p);
    if (static_cast<double>(plot.Top) > py - 2 - plot.TextHeight()) {
      plot.DrawStringLeftTop(power, plot.XTransform(0), py + 2);
    } else {
      plot.DrawStringLeftBottom(power, plot.XTransform(0), py - 2);
    }
  }
  for (int i = 0; i <= 100; ++i) {
    const double x = i / 50.0;
    curve.push_back(x);
    curve.push_back(Numerics::PowerOneSample(n, alpha, x));
  }
  plot.SetColour(Platform::Rgb(0, 0, 0));
  plot.DrawCurveTransform(curve);
  plot.Display(g);
}
