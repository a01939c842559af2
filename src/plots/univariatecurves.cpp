// The Histogram, Density and Quantile tabs of the Univariate Plots window.
#include <cmath>

#include "plots/univariatewindow.h"

void PolygonWindow::DrawPolygonPlot(Platform::Surface& g) { Plot->Display(g); }
void PolygonWindow::ShowDensity(const std::vector<double>&, Integer, double) {}
void PolygonWindow::DrawKernelPlot(Platform::Surface& g) { Plot->Display(g); }
void PolygonWindow::DrawNormalPlot() {}
void PolygonWindow::DrawNormal(const std::vector<double>&, const std::vector<Integer>&, Integer) {}
void PolygonWindow::DrawQuantilePlot() {}
void PolygonWindow::DrawTukeysLambda() {}
double PolygonWindow::TukeysLambda(double lambda, double p) {
  return (std::pow(p, lambda) - std::pow(1 - p, lambda)) / lambda;
}
void PolygonWindow::DrawWeibullPP() {}
