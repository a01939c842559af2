#include "data/datasetwindow.h"

#include <memory>

#include "platform/app.h"

DataSetWindow::DataSetWindow(DataWindow& data, unsigned serves) : serves_(serves) { DataSet = &data; }

void DataSetWindow::BindMenus() {
  auto bind = [this](const char* item, unsigned command, void (DataSetWindow::*handler)()) {
    if (command != 0 && !(serves_ & command)) return;
    BindMenuHandler(item, [this, handler] {
      (this->*handler)();
      return true;
    });
  };
  bind("FileClose", 0, &DataSetWindow::Close);
  bind("EditCopy", Copy, &DataSetWindow::EditCopy);
  bind("FileSave", Save, &DataSetWindow::FileSave);
  bind("EditSwapAxes", SwapAxes, &DataSetWindow::EditSwapAxes);
  bind("EditResiduals", Residuals, &DataSetWindow::EditResiduals);
}

void DataSetWindow::OnUpdateMenus(Platform::MenuModel& menus) {
  menus.Enable("FileClose");
  if (serves_ & Copy) menus.Enable("EditCopy");
  if (serves_ & Save) menus.Enable("FileSave");
  if (serves_ & SwapAxes) menus.Enable("EditSwapAxes");
  if (serves_ & Residuals) menus.Enable("EditResiduals");
}

void DataSetWindow::OnActivated() {
  if (!DataSet) return;
  const bool changed = ActivateDataSet();
  if (changed) RefillMenus();
  if (!RecomputeAtActivation) {
    if (changed) UpdateWindow();
    return;
  }
  // The changes the data set announces reach the window as they happen;
  // those it only flags are taken in here. With none since the window last
  // took them in, a new run would show what is shown: it stays, and so does
  // the work under way (on a large data set a run would drop it, and blank
  // the tabs till it ends).
  if (DataSet->Flaggings() == flaggingsTaken_) return;
  flaggingsTaken_ = DataSet->Flaggings();
  UpdateWindow();
}

void DataSetWindow::ChangeFlagged() {
  if (!IsFront()) return;
  std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
  Platform::AppShell::PostTask([this, weak] {
    const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
    // Another window in front meanwhile takes the flag at its activation.
    if (alive && !IsClosed() && IsFront()) OnActivated();
  });
}

void DataSetWindow::OnClosing() {
  if (DataSet) OnLeaving();
  LeaveDataSet();
  LetGoOfResults();
}
