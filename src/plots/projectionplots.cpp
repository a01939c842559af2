// The Scatter, Chi and Curve drawings of the Multivariate Plots window.
#include "plots/multivariatewindow.h"

void StarWindow::DrawVectorPlot(Platform::Surface& g) {
  StartDrawing();
  Plot->Display(g);
}

void StarWindow::DrawScatterPlot(Platform::Surface& g) {
  StartDrawing();
  Plot->Display(g);
}

void StarWindow::DrawChiSquarePlot(Platform::Surface& g) {
  StartDrawing();
  Plot->Display(g);
}

void StarWindow::DrawCurvePlot(Platform::Surface& g) {
  StartDrawing();
  Plot->Display(g);
}

void StarWindow::DrawParallelPlot(Platform::Surface& g) {
  StartDrawing();
  Plot->Display(g);
}

void StarWindow::DrawRepeatedPlot(Platform::Surface& g) {
  StartDrawing();
  Plot->Display(g);
}
