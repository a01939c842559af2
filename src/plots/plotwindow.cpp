/*
 * Gives plot windows their common behaviour: making a plot on a canvas, showing, copying and
 * saving it, and turning keys, drags and clicks into point sizes, slider positions and selections.
 * MakePlot has to succeed before the rest has anything to work on; until then Plot is empty and
 * those methods do nothing. The plot reaches the data window through source_, which also keeps the
 * list of selected rows.
 */
#include "plots/plotwindow.h"

#include <algorithm>

#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/surface.h"
#include "plot/graphs.h"

namespace {
// One hook shared by all plot windows, created on first use so that it exists however early it is
// set.
std::function<void(DataWindow&)>& FrontDataWindowHook() {
  static std::function<void(DataWindow&)> hook;
  return hook;
}
}  // namespace

void PlotWindow::SetFrontDataWindowHook(std::function<void(DataWindow&)> hook) {
  FrontDataWindowHook() = std::move(hook);
}

// Brings the data set forward through the hook, even when nothing needs updating, then reports
// whether this window's update flag was set. Reading the flag clears it, so a second call returns
// false until it is set again.
bool PlotWindow::ActivateDataSet() {
  if (!DataSet) return false;
  if (FrontDataWindowHook()) FrontDataWindowHook()(*DataSet);
  const auto id = static_cast<std::size_t>(ChildID);
  if (ChildID < 1 || id >= DataSet->UpdateChild.size() || !DataSet->UpdateChild[id]) return false;
  DataSet->UpdateChild[id] = false;
  return true;
}

PlotWindow::PlotWindow(DataWindow& data) : source_(std::make_unique<DataSource>(data)) {
  DataSet = &data;
}

// OnClosing calls LeaveDataSet too, so it can run twice for one window.
PlotWindow::~PlotWindow() { LeaveDataSet(); }

Integer PlotWindow::CanvasTarget::Width() const {
  return canvas_ ? Platform::RoundToInteger(canvas_->Width()) : 0;
}

Integer PlotWindow::CanvasTarget::Height() const {
  return canvas_ ? Platform::RoundToInteger(canvas_->Height()) : 0;
}

Platform::Rgb PlotWindow::DataSource::ObservationColour(Integer observation) {
  return data_.ObservationColour(observation);
}

void PlotWindow::DataSource::DeselectTableRow(Integer row) {
  SelectedRows.erase(std::remove(SelectedRows.begin(), SelectedRows.end(), row), SelectedRows.end());
}

void PlotWindow::DataSource::SelectTableRow(Integer row) {
  // Keeps each row in the list once, in the order of selection.
  if (std::find(SelectedRows.begin(), SelectedRows.end(), row) == SelectedRows.end()) {
    SelectedRows.push_back(row);
  }
}

void PlotWindow::DragSettings::Press(double x, double y) {
  SX = x;
  SY = y;
  OldXSlider = XSlider;
  OldYSlider = YSlider;
}

// Works from the position at the press, not from the last move, so steps do not add up and a
// pointer coming back from beyond a limit retraces its path. From 0.5 with divisor 100, 30 pixels
// give 0.8 and 80 give 1. Press must come first, and the divisor must not be 0.
void PlotWindow::DragSettings::Follow(double x, double y, double divisor) {
  XSlider = std::clamp(OldXSlider + (x - SX) / divisor, 0.0, 1.0);
  YSlider = std::clamp(OldYSlider + (y - SY) / divisor, 0.0, 1.0);
}

// A drag that wandered and came back to the exact press point also counts as a click, so the
// sliders return to where they were at the press.
bool PlotWindow::DragSettings::ReleaseIsClick(double x, double y) {
  if (x != SX || y != SY) return false;
  XSlider = OldXSlider;
  YSlider = OldYSlider;
  return true;
}

bool PlotWindow::MakePlot(const Platform::DrawArea& canvas, const String& failureMessage) {
  target_ = std::make_unique<CanvasTarget>(&canvas);
  Plot = std::make_shared<PlotClass>(*target_);
  // A plot without a picture is dropped at once, so later code can test Plot alone.
  if (!Plot->Vectors) {
    Plot.reset();
    Platform::ShowAlert(failureMessage);
    return false;
  }
  Plot->DataSet = source_.get();
  return true;
}

void PlotWindow::ShowPlot(Platform::Surface& g) const {
  if (Plot && Plot->Vectors) g.DrawVector(*Plot->Vectors, 0, 0);
}

// The handlers capture this window, so they must not be called after it is gone.
void PlotWindow::BindPlotMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return false;
  });
  BindMenuHandler("EditCopy", [this] {
    if (!Plot || !Plot->Vectors) return false;
    Platform::ClipboardSession clip;
    // With Shift held the copy is the plot's text form, otherwise a picture in pixels.
    if (Platform::CurrentModifiers().Shift) {
      clip.PutText(Graphs::PlotTextForm(*Plot));
    } else {
      // The inner block closes the surface before the image goes to the clipboard.
      Platform::RasterImage image(Plot->Vectors->Width(), Plot->Vectors->Height());
      {
        Platform::Surface s = image.OpenSurface();
        s.DrawVector(*Plot->Vectors, 0, 0);
      }
      clip.PutImage(image);
    }
    return false;
  });
  BindMenuHandler("FileSave", [this] {
    if (!Plot || !Plot->Vectors) return false;
    auto file = Platform::AskSaveFile({{"PNG picture", {"png"}}, {"JPEG picture", {"jpg", "jpeg"}},
                                       {"SVG picture", {"svg"}}, {"PDF document", {"pdf"}}},
                                      "Plot.png");
    if (!file) return false;
    String message;
    if (!Graphs::SavePlotPicture(*Plot, file->Path, Platform::PictureFormat::FromFileName, message)) {
      Platform::ShowAlert(message);
    }
    return false;
  });
}

void PlotWindow::EnablePlotMenus(Platform::MenuModel& menus) const {
  menus.Enable("FileClose");
  menus.Enable("EditCopy");
  menus.Enable("FileSave");
}

// Digits set the size directly, up to 9; sizes 10 to 12 are reached only with plus. A key at its
// limit still returns true, as handled.
bool PlotWindow::PointSizeKey(const Platform::KeyPress& key) {
  if (!Plot || key.Text.empty()) return false;
  char c = key.Text[0];
  if (c >= '0' && c <= '9') {
    Plot->PointSize = c - '0';
  } else if (c == '+') {
    Plot->PointSize = std::min<Integer>(Plot->PointSize + 1, 12);
  } else if (c == '-') {
    Plot->PointSize = std::max<Integer>(Plot->PointSize - 1, 0);
  } else {
    return false;
  }
  return true;
}

void PlotWindow::PopUpColourMenu() {
  Platform::MenuNode* colour = Platform::Menus().Find("EditColour");
  if (colour && colour->ChildCount() > 0) {
    Platform::PopUpCopyAtPointer(*colour);
    return;
  }
  // No data window has filled the menu bar's submenu (as when the window is
  // used on its own): the same items, made here.
  if (!DataSet) return;
  Platform::MenuNode menu(Platform::MenuNode::Kind::Menu, "EditColour", "Colour");
  std::vector<String> items = DataSet->ColourMenuItems();
  // The actions capture this pointer and not the window, so they do not depend on the plot window.
  DataWindow* data = DataSet;
  for (std::size_t k = 0; k < items.size(); ++k) {
    Platform::MenuNode& item = menu.AddItem(items[k], items[k]);
    item.SetEnabled(true);
    item.SetChecked(static_cast<Integer>(k) == data->ColourVariable);
    // An item's position is its variable number: choosing the third item sets colour variable 2.
    Integer variable = static_cast<Integer>(k);
    item.OwnAction = [data, variable](Platform::MenuNode&) { data->SetColourVariable(variable); };
  }
  Platform::PopUpCopyAtPointer(menu);
}

void PlotWindow::SelectNear(double x, double y, Integer tolerance) {
  if (!Plot) return;
  Plot->SelectObservations(source_.get(), Platform::RoundToInteger(x), Platform::RoundToInteger(y),
                           tolerance);
}

void PlotWindow::OnClosing() { LeaveDataSet(); }
