/*
 * Gives plot windows their shared behaviour around one PlotClass. MakePlot comes first: it points
 * Plot at a canvas's plot and hands that plot the data source; until then showing, copying,
 * saving, point-size keys and selecting do nothing. SelectNear passes the same source to the plot,
 * and DataSource records each row reported to it before telling the data window's table.
 * LetGoOfResults later exchanges the drawings for empty ones.
 */
#include "plot/plotwindow.h"

#include <algorithm>
#include <vector>

#include "data/besidework.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "plot/graphs.h"

PlotWindow::PlotWindow(DataWindow& data, unsigned serves)
    : DataSetWindow(data, serves | Copy | Save), source_(std::make_unique<DataSource>(data)) {}

PlotWindow::~PlotWindow() = default;

Platform::Rgb PlotWindow::DataSource::ObservationColour(Integer observation) {
  return data_.ObservationColour(observation);
}

void PlotWindow::DataSource::DeselectTableRow(Integer row) {
  SelectedRows.erase(std::remove(SelectedRows.begin(), SelectedRows.end(), row), SelectedRows.end());
  data_.PlotSource().DeselectTableRow(row);
}

void PlotWindow::DataSource::SelectTableRow(Integer row) {
  // Keeps each row once, in the order selected; the table is told even about a repeat.
  if (std::find(SelectedRows.begin(), SelectedRows.end(), row) == SelectedRows.end()) {
    SelectedRows.push_back(row);
  }
  data_.PlotSource().SelectTableRow(row);
}

void PlotWindow::DataSource::ScrollTableTo(Integer row) {
  ScrolledTo = row;
  data_.PlotSource().ScrollTableTo(row);
}

void PlotWindow::DragSettings::Press(double x, double y) {
  SX = x;
  SY = y;
  OldXSlider = XSlider;
  OldYSlider = YSlider;
}

void PlotWindow::DragSettings::Follow(double x, double y, double divisor) {
  // Measured from the press, not the last move, so overshoot is not lost: from 0.5 with divisor
  // 200, 50 pixels give 0.75, and 150 give 1.25, held at 1. The divisor must not be zero.
  XSlider = std::clamp(OldXSlider + (x - SX) / divisor, 0.0, 1.0);
  YSlider = std::clamp(OldYSlider + (y - SY) / divisor, 0.0, 1.0);
}

bool PlotWindow::DragSettings::ReleaseIsClick(double x, double y) {
  // Exact comparison: a release even one pixel away keeps the dragged settings.
  if (x != SX || y != SY) return false;
  XSlider = OldXSlider;
  YSlider = OldYSlider;
  return true;
}

bool PlotWindow::MakePlot(PlotCanvas& canvas, const String& failureMessage) {
  if (!canvas.Plot || !canvas.Plot->Vectors) {
    Platform::ShowAlert(failureMessage);
    return false;
  }
  // The canvas owns the plot; the window's handle shares it without owning.
  Plot = std::shared_ptr<PlotClass>(canvas.Plot.get(), [](PlotClass*) {});
  // A bare pointer: source_ stays owned by the window.
  Plot->DataSet = source_.get();
  return true;
}

void PlotWindow::ShowPlot(Platform::Surface& g) const {
  if (Plot) Plot->Display(g);
}

void PlotWindow::EditCopy() {
  if (Plot) Graphs::CopyPicture(*Plot);
}

void PlotWindow::FileSave() {
  if (Plot) Graphs::SavePicture(*Plot);
}

bool PlotWindow::PointSizeKey(const Platform::KeyPress& key) {
  if (!Plot || key.Text.empty()) return false;
  char c = key.Text[0];
  // The first character alone decides whether the key counts, but the whole text is passed on.
  if (!((c >= '0' && c <= '9') || c == '+' || c == '-')) return false;
  Plot->PointSize = PlotCanvas::PointSizeAfterKey(Plot->PointSize, key.Text);
  return true;
}

bool PlotWindow::EditPending() const {
  // The range test must precede the indexing; a ChildID of 0 or less means nothing is pending.
  return DataSet && ChildID > 0 && ChildID < static_cast<Integer>(DataSet->UpdateChild.size()) &&
         DataSet->UpdateChild[static_cast<std::size_t>(ChildID)];
}

void PlotWindow::SelectNear(double x, double y, Integer tolerance) {
  if (!Plot) return;
  Plot->SelectObservations(source_.get(), Platform::RoundToInteger(x), Platform::RoundToInteger(y),
                           tolerance);
}

void PlotWindow::LetGoOfResults() {
  DataSetWindow::LetGoOfResults();
  // The window's plot is mostly one of its canvases', shared.
  std::vector<std::pair<PlotClass*, const PlotTarget*>> plots;
  for (const auto& control : Controls())
    if (auto* canvas = dynamic_cast<PlotCanvas*>(control.get()); canvas && canvas->Plot)
      plots.emplace_back(canvas->Plot.get(), &canvas->Target());
  // Added only when no canvas holds it, so that one plot is not emptied twice.
  if (Plot && Plot->TargetCanvas &&
      std::none_of(plots.begin(), plots.end(), [this](const auto& p) { return p.first == Plot.get(); }))
    plots.emplace_back(Plot.get(), Plot->TargetCanvas);
  for (const auto& [plot, target] : plots) {
    if (!plot->Vectors) continue;
    // The plot takes an empty drawing of its size; the marks of ten million
    // observations take the main thread tens of milliseconds to hand back.
    std::unique_ptr<PlotClass> gone = plot->DrawingCopy(*target, nullptr);
    plot->TakeDrawing(*gone);
    // Counted after the exchange, when gone holds the old drawing, and before the move below
    // empties the pointer.
    const auto elements = std::max(static_cast<Integer>(gone->SObs.capacity()),
                                   static_cast<Integer>(gone->Vectors ? gone->Vectors->ShapeCount() : 0));
    BesideWork::LetGo(std::move(gone), elements);
  }
}
