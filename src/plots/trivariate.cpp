// The points of three continuous variables, each under its own transform.
// Nothing here reads a control or draws.
#include "plots/trivariate.h"

#include "data/datawindow.h"
#include "numerics/extraction.h"
#include "platform/paintguard.h"
#include "plots/menurows.h"

namespace Trivariate {

namespace {

// Ties each option's kind to its menu text in one fixed table per option, which the parsers
// search, and separately gathers the plotted points from the data set by variable name.
const MenuRows<TrivariateTab, 2>& Tabs() {
  static const MenuRows<TrivariateTab, 2> rows({{{TrivariateTab::Scatter, "Scatter"}, {TrivariateTab::Bubble, "Bubble"}}});
  return rows;
}

const MenuRows<SurfaceFit, 3>& Fits() {
  static const MenuRows<SurfaceFit, 3> rows(
      {{{SurfaceFit::None, "None"}, {SurfaceFit::LSLinear, "LS Linear"}, {SurfaceFit::LSQuadratic, "LS Quadratic"}}});
  return rows;
}

const MenuRows<BubbleShape, 2>& Shapes() {
  static const MenuRows<BubbleShape, 2> rows({{{BubbleShape::Bubble, "Bubble"}, {BubbleShape::Direction, "Direction"}}});
  return rows;
}

}  // namespace

std::optional<TrivariateTab> ParseTab(const String& caption) { return Tabs().Parse(caption); }
std::optional<SurfaceFit> ParseFit(const String& text) { return Fits().Parse(text); }
std::optional<BubbleShape> ParseShape(const String& text) { return Shapes().Parse(text); }

}  // namespace Trivariate

TrivariatePoints Trivariate::Compute(const DataWindow& data, const TrivariateSettings& s) {
  Platform::NotInPaint("Trivariate::Compute");
  TrivariatePoints p;
  // The settings carry names, not column numbers, so each call looks the variables up anew in the
  // data set it is given.
  Integer xVar = data.ContinuousID(s.XVariable);
  Integer yVar = data.ContinuousID(s.YVariable);
  Integer zVar = data.ContinuousID(s.ZVariable);
  // Fills X, Y and Z through the arguments and returns the observation numbers. The four must stay
  // in step: the drawings colour the point at X[i], Y[i], Z[i] as observation Map[i].
  p.Map = Numerics::NumericalDataTri(data, xVar, yVar, zVar, p.X, p.Y, p.Z, AxisTransforms::Text(s.XTransform),
                                       AxisTransforms::Text(s.YTransform), AxisTransforms::Text(s.ZTransform));
  return p;
}

