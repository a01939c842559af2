/*
 * Shows a power curve that follows two sliders and a clicked mark. A slider change or a click
 * leads to Recompute, which reads the controls through Settings, updates the labels, stores the
 * computed curve in result_ and invalidates the canvas. Draw then paints from result_ alone,
 * because both Settings and PowerDemo::Compute are guarded against being called during painting.
 */
#include "learn/powerwindow.h"

#include <vector>

#include "data/colours.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

PowerWindow::PowerWindow() : PlotDemoWindow({"Power", 400, 375, 400, 375}) {
  Shows.MakeControls = [this] {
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
    PowerPlot = &PaintedCanvas("PowerPlot");
    nSlider = Platform::Built<Platform::SliderBar>(*this, "nSlider");
    nText = Platform::Built<Platform::TextLabel>(*this, "nText");
    AlphaSlider = Platform::Built<Platform::SliderBar>(*this, "AlphaSlider");
    AlphaText = Platform::Built<Platform::TextLabel>(*this, "AlphaText");
    PowerPlot->MouseDown = [this](const Platform::PointerEvent& e) {
      PowerPlot_MouseDown(e.X, e.Y);
      return false;
    };
    nSlider->OnValueChange = [this] { Recompute(); };
    AlphaSlider->OnValueChange = [this] { Recompute(); };
  };
  Shows.Open = [this] {
    PlotClass& plot = Plot();
    // The axis ranges are fixed before the first Recompute; Draw's transforms and the click
    // conversion both depend on them.
    plot.Ymin = 0;
    plot.Ymax = 1;
    plot.Xmin = 0;
    plot.Xmax = 2;
    Recompute();
  };
  // At a change of a slider or of the mark: the curve.
  Shows.Recompute = [this] {
    const PowerSettings settings = Settings();
    nText->SetText("n = " + std::to_string(settings.N));
    AlphaText->SetText("α = " + Platform::FormatNumber(settings.Alpha, "0.00"));
    result_ = PowerDemo::Compute(settings);
    PowerPlot->Invalidate();
  };
  Shows.Draw = [this](Platform::Surface& g) {
    PlotClass& plot = Plot();
    plot.Clear();
    plot.VerticalAxis("Power");
    plot.HorizontalAxis("ϕ");
    if (result_.Effect >= 0) {
      const double x = result_.Effect, p = result_.Power;
      // The guides are drawn before the curve, so the black curve lies over the grey lines where
      // they meet at (x, p).
      plot.SetColour(Graphs::Lighten(Platform::Rgb(0, 0, 0)));
      plot.DrawClipLine(x, 0, x, p);
      plot.DrawClipLine(0, p, x, p);
      const String effect = Platform::FormatNumber(x, "0.00");
      const double px = plot.XTransform(x);
      // The effect label stands right of its guide unless it would cross the plot's right edge.
      // With Right 380, px 360 and a text 25 wide, 387 exceeds 380, so the text ends at 358
      // instead.
      if (px + 2 + plot.StringWidth(effect) > static_cast<double>(plot.Right)) {
        plot.DrawStringRightBottom(effect, px - 2, plot.YTransform(0));
      } else {
        plot.DrawStringLeftBottom(effect, px + 2, plot.YTransform(0));
      }
      const String power = Platform::FormatNumber(p, "0.00");
      const double py = plot.YTransform(p);
      // The power label sits above its guide unless it would rise past the top. With Top 20, py 30
      // and a text height of 12, 16 lies above the edge, so the label goes below the guide, at 32.
      if (static_cast<double>(plot.Top) > py - 2 - plot.TextHeight()) {
        plot.DrawStringLeftTop(power, plot.XTransform(0), py + 2);
      } else {
        plot.DrawStringLeftBottom(power, plot.XTransform(0), py - 2);
      }
    }
    plot.SetColour(Platform::Rgb(0, 0, 0));
    plot.DrawCurveTransform(result_.Curve);
    plot.Display(g);
  };
}

void PowerWindow::PowerPlot_MouseDown(double x, double y) {
  PlotClass& plot = Plot();
  const auto px = static_cast<Integer>(x), py = static_cast<Integer>(y);
  // The pixel offset is scaled to the axis: 75 pixels into a plot 300 wide with a range of 2 gives
  // 0.5. No Xmin is added because the axis starts at 0. The width test guards the division, and -1
  // clears the mark.
  MarkEffect(plot.ClickInPlot(px, py) && plot.Width() > 0
                 ? static_cast<double>(px - plot.Left) * plot.Xrange() / static_cast<double>(plot.Width())
                 : -1);
}

void PowerWindow::MarkEffect(double effect) {
  // ShowX must be set before Recompute, which picks it up through Settings.
  ShowX = effect;
  Recompute();
}

PowerSettings PowerWindow::Settings() const {
  Platform::NotInPaint("PowerWindow::Settings");
  // The alpha slider counts in hundredths, so position 5 means 0.05. The cast avoids a
  // whole-number division, which would give 0.
  return {nSlider->Value(), static_cast<double>(AlphaSlider->Value()) / 100, ShowX};
}

