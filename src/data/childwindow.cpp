/*
 * Ties a window to its data window through ChildID, which indexes both Children and UpdateChild
 * there: activation consumes the change flag, and closing or destruction gives up the slot.
 */
#include "data/childwindow.h"

#include "data/datawindow.h"

#include <utility>

namespace {

std::function<void(DataWindow&)>& FrontDataWindowHook() {
  static std::function<void(DataWindow&)> hook;
  return hook;
}

}  // namespace

ChildWindow::~ChildWindow() { LeaveDataSet(); }

void ChildWindow::LeaveDataSet() {
  // The comparison with this spares a slot that has since come to hold another window.
  if (ChildID > 0 && DataSet && ChildID < static_cast<Integer>(DataSet->Children.size()) &&
      DataSet->Children[static_cast<std::size_t>(ChildID)] == this)
    DataSet->Children[static_cast<std::size_t>(ChildID)] = nullptr;
  // Once out of the registry the window is never looked up by its ID again.
  ChildID = 0;
}

void ChildWindow::SetFrontDataWindowHook(std::function<void(DataWindow&)> hook) {
  FrontDataWindowHook() = std::move(hook);
}

bool ChildWindow::ActivateDataSet() {
  if (!DataSet) return false;
  if (FrontDataWindowHook()) FrontDataWindowHook()(*DataSet);
  const auto id = static_cast<std::size_t>(ChildID);
  // The hook has already run by here, so a window without a flag still reports its data window.
  if (ChildID < 1 || id >= DataSet->UpdateChild.size() || !DataSet->UpdateChild[id]) return false;
  DataSet->UpdateChild[id] = false;
  return true;
}
