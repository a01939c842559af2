#pragma once
// The points of the Trivariate Plots window: the complete observations of
// three continuous variables, each under its own transform. The window reads
// its menus and the shown tab into a TrivariateSettings once per change;
// every option travels as a kind from there on, and Compute reads the data
// set and the settings alone.

#include <optional>
#include <vector>

#include "platform/types.h"
#include "plots/axistransforms.h"

class DataWindow;

// The window's tabs.
enum class TrivariateTab { Scatter, Bubble };
// "Fit:", the least-squares surface of z on x and y.
enum class SurfaceFit { None, LSLinear, LSQuadratic };
// "Shape:", the mark of the Bubble tab.
enum class BubbleShape { Bubble, Direction };

// What the window's menus ask the drawings for, read once per change.
struct TrivariateSettings {
  String XVariable, YVariable, ZVariable;
  AxisTransform XTransform = AxisTransform::None, YTransform = AxisTransform::None,
                ZTransform = AxisTransform::None;
  SurfaceFit Fit = SurfaceFit::None;         // "Fit:"
  BubbleShape Shape = BubbleShape::Bubble;  // "Shape:"
  TrivariateTab Tab = TrivariateTab::Scatter;  // the tab on show
  // The x variable is the one named "Observation": a path joins the points
  // in observation order.
  bool XIsObservation = false;
  bool Ticks = false;  // "Tick Marks"
  bool Box = false;    // "Box"
};

// The complete observations of the three variables, transformed, in data
// order (elements from 1), and the observation number of each.
struct TrivariatePoints {
  std::vector<double> X = std::vector<double>(1, 0.0);
  std::vector<double> Y = std::vector<double>(1, 0.0);
  std::vector<double> Z = std::vector<double>(1, 0.0);
  std::vector<Integer> Map = std::vector<Integer>(1, 0);
  Integer Count() const { return static_cast<Integer>(X.size()) - 1; }
};

namespace Trivariate {

// The kind a tab's caption or a menu's text names (in any letter case);
// nothing for a text that names none.
std::optional<TrivariateTab> ParseTab(const String& caption);
std::optional<SurfaceFit> ParseFit(const String& text);
std::optional<BubbleShape> ParseShape(const String& text);

// The points of the three variables the settings name, from the data set and
// the settings alone.
TrivariatePoints Compute(const DataWindow& data, const TrivariateSettings& settings);

}  // namespace Trivariate

