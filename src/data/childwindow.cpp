#include "data/childwindow.h"

#include "data/datawindow.h"

ChildWindow::~ChildWindow() { LeaveDataSet(); }

void ChildWindow::LeaveDataSet() {
  if (ChildID > 0 && DataSet && ChildID < static_cast<Integer>(DataSet->Children.size()) &&
      DataSet->Children[static_cast<std::size_t>(ChildID)] == this)
    DataSet->Children[static_cast<std::size_t>(ChildID)] = nullptr;
  // Once out of the registry the window is never looked up by its ID again.
  ChildID = 0;
}
