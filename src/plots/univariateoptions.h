#pragma once
// The choices of the Univariate Plots window's menus and tabs, as the
// computation and the drawing take them. Each menu's texts are read into
// its option in one place (the FromText functions, letters compared without
// regard to case), which refuses a text that names no option with
// std::invalid_argument; everything after that compares options. The item
// lists fill the menus, so that every row a user can pick is one the reading
// knows.

#include <vector>

#include "lifetime/reliability.h"
#include "platform/types.h"

namespace UnivariateOptions {

// The tabs, in the tab strip's order.
enum class Tab { Dot, Histogram, Density, Box, Quantile };
// "Transform:" (the values as the extraction transforms them).
enum class Transform { None, Ln, Log10, Exp, Exp10, Reciprocal, SquareRoot, Square, CubeRoot, Cube };
// The Density tab's "Kernel:".
enum class Kernel { Uniform, Triangle, Epanechnikov, Biweight, Triweight, Gaussian, Cosine };
// The Histogram tab's "Display:": what a bar's height is.
enum class Display { Count, Proportion, Density };
// The Dot tab's "Display:": a bar about each strip's mean, or its box.
enum class ErrorBar { None, MeanSD, MeanSE, MeanCI, MeanPI, BoxPlot };
// The Quantile tab's "Show:".
enum class QuantileView { Empirical, Normal, Weibull, Tukey };

Tab TabFromText(const String& caption);
Transform TransformFromText(const String& text);
Kernel KernelFromText(const String& text);
Display DisplayFromText(const String& text);
ErrorBar ErrorBarFromText(const String& text);
QuantileView QuantileViewFromText(const String& text);
// "Model:": "None" is Reliability::Model::None, every other row its model.
Reliability::Model ModelFromText(const String& text);
// "Cluster:": the number of means ("2-means" is 2), 0 for "None".
Integer ClustersFromText(const String& text);

// The menus' rows, in the menus' order.
const std::vector<String>& TransformItems();
const std::vector<String>& KernelItems();
const std::vector<String>& DisplayItems();
const std::vector<String>& ErrorBarItems();
const std::vector<String>& QuantileViewItems();
const std::vector<String>& ModelItems();
const std::vector<String>& ClusterItems();

// The menu text of an option: the name the extraction, the kernel
// estimates and the model fitting take, and the histogram's axis title.
const String& Text(Transform option);
const String& Text(Kernel option);
const String& Text(Display option);
const String& Text(Reliability::Model option);

// The error bars about the mean ("Mean ± ...").
inline bool IsMeanBar(ErrorBar bar) { return bar != ErrorBar::None && bar != ErrorBar::BoxPlot; }

}  // namespace UnivariateOptions
