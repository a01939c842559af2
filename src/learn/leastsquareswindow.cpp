/*
 * Connects two sliders, a tick box and a menu to the least-squares computation and paints its
 * result. The constructor hands its base the functions to run: one builds the controls, one makes
 * the starting points, one recomputes and one draws. A control change leads to Recompute, which
 * reads the controls, stores the outcome in result_, sets the gauge and asks for a repaint. The
 * drawing works from result_ and the points, not from the controls. The controls must exist before
 * points are set, because SetPoints reaches through ScatterPlot and ends in Recompute.
 */
#include "learn/leastsquareswindow.h"

#include <algorithm>
#include <cmath>

#include "learn/draws.h"
#include "numerics/descriptive.h"
#include "platform/controlrows.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"

LeastSquaresDemoWindow::LeastSquaresDemoWindow() : PlotDemoWindow({"Least-Squares Demo", 640, 480, 400, 375}) {
  Shows.MakeControls = [this] {
    using Platform::Built;
    using K = Platform::ControlKind;
    const auto right = Platform::TextAlign::Right;
    Platform::AddControls(*this, {
        {"ResidualBar", K::Gauge, "", {153, 14, 391, 12}, {true, true, true, false}},
        {"ScatterPlot", K::Canvas, "", {6, 42, 628, 401}, Platform::kAllEdges, {}, false, {}, false, "",
         MakePlotCanvas},
        {"SlopeSlider", K::Slider, "0|100|50", {276, 455, 100, 20}, Platform::kBottomLeft},
        {"InterceptSlider", K::Slider, "0|100|50", {86, 455, 100, 20}, Platform::kBottomLeft},
        {"StaticText2", K::Label, "Intercept:", {6, 451, 68, 20}, Platform::kBottomLeft, right, true},
        {"StaticText3", K::Label, "Slope:", {196, 451, 68, 20}, Platform::kBottomLeft, right, true},
        {"LSCheck", K::Tick, "LS Line", {548, 10, 86, 20}, Platform::kTopRight},
        {"ObjectiveMenu", K::Menu, "Residual Error|R-Squared", {6, 10, 135, 20}, Platform::kNoEdges},
    });
    ResidualBar = Built<Platform::ProgressGauge>(*this, "ResidualBar");
    ScatterPlot = &PaintedCanvas("ScatterPlot");
    SlopeSlider = Built<Platform::SliderBar>(*this, "SlopeSlider");
    InterceptSlider = Built<Platform::SliderBar>(*this, "InterceptSlider");
    LSCheck = Built<Platform::TickBox>(*this, "LSCheck");
    StaticText2 = Built<Platform::TextLabel>(*this, "StaticText2");
    StaticText3 = Built<Platform::TextLabel>(*this, "StaticText3");
    ObjectiveMenu = Built<Platform::ChoiceMenu>(*this, "ObjectiveMenu");
    // Connected once the pointers are filled, since each handler ends in Settings, which reads all
    // four of these controls.
    SlopeSlider->OnValueChange = [this] { Recompute(); };
    InterceptSlider->OnValueChange = [this] { Recompute(); };
    LSCheck->OnAction = [this] { Recompute(); };
    ObjectiveMenu->OnChange = [this] { Recompute(); };
  };
  Shows.Open = [this] {
    std::vector<double> x, y;
    Learn::PointsAboutLine(kPoints, 0, 1, x, y);
    SetPoints(std::move(x), std::move(y));
  };
  // At a change of a control or of the points: the fit.
  Shows.Recompute = [this] {
    result_ = LeastSquaresDemo::Compute(Settings(), X, Y);
    ResidualBar->SetValue(result_.Bar);
    ScatterPlot->Invalidate();
  };
  Shows.Draw = [this](Platform::Surface& g) {
    PlotClass& plot = *ScatterPlot->Plot;
    const LeastSquaresResult& r = result_;
    plot.Clear();
    plot.SetColour(Platform::Rgb(200, 200, 200));
    if (r.MeanLine) plot.DrawClipLine(plot.Xmin, r.YMean, plot.Xmax, r.YMean);
    for (const LeastSquaresResult::Segment& s : r.Segments) plot.DrawClipLine(s.X, s.Y0, s.X, s.Y1);
    // The second test keeps the loop inside X when SetPoints was given fewer than kPoints points.
    for (Integer i = 1; i <= kPoints && i <= Platform::UpperBound(X); ++i)
      plot.DrawPoint(Platform::At(X, i), Platform::At(Y, i), 0);
    plot.SetColour(Platform::Rgb(0, 0, 255));
    // LineAt0 and LineAt1 are heights at x = 0 and x = 1, so this line is right only while Xmin
    // and Xmax are the 0 and 1 that SetPoints gives them.
    plot.DrawClipLine(plot.Xmin, r.LineAt0, plot.Xmax, r.LineAt1);
    if (r.HasLeastSquares) {
      plot.SetColour(Platform::Rgb(255, 0, 0));
      plot.DrawClipLine(plot.Xmin, r.LSIntercept, plot.Xmax, r.LSIntercept + r.LSSlope);
    }
    plot.Display(g);
  };
}

void LeastSquaresDemoWindow::SetPoints(std::vector<double> x, std::vector<double> y) {
  X = std::move(x);
  Y = std::move(y);
  XMean = Numerics::Mean(X);
  YMean = Numerics::Mean(Y);
  SSQ = Numerics::SquaredDeviations(Y);
  PlotClass& plot = *ScatterPlot->Plot;
  // The vertical range comes from the points alone, so the axis stays put while the sliders move
  // the line.
  plot.Ymin = Numerics::Minimum(Y);
  plot.Ymax = Numerics::Maximum(Y);
  plot.Xmin = 0;
  plot.Xmax = 1;
  Recompute();
}

LeastSquaresSettings LeastSquaresDemoWindow::Settings() const {
  Platform::NotInPaint("LeastSquaresDemoWindow::Settings");
  LeastSquaresSettings s;
  // Slider values 0, 50 and 100 give slopes of -1.25, 0 and 1.25.
  s.Slope = static_cast<double>(SlopeSlider->Value() - 50) / 40;
  // A slider value of 75 gives 1.5, a line passing at one and a half times the mean of y; 50 gives
  // the mean itself.
  s.Height = 1 + static_cast<double>(InterceptSlider->Value() - 50) / 50;
  s.Objective = LeastSquaresDemo::ObjectiveFromText(ObjectiveMenu->Text());
  s.LeastSquaresLine = LSCheck->Value();
  return s;
}

