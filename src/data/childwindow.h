#pragma once
// What a data window knows of the windows that belong to it: a registered
// child is listed in its data window's Children under its ChildID and gets
// UpdateWindow after every data change announced there. The windows derive
// from DataSetWindow (data/datasetwindow.h), which is also the top window.

#include <functional>
#include <memory>

#include "platform/types.h"

class DataWindow;
class PlotClass;

class ChildWindow {
 public:
  virtual ~ChildWindow();

  // The update notice; empty here.
  virtual void UpdateWindow() {}
  // A cell was edited or the rows sorted in the data window: the change is
  // flagged for the window's next activation, not announced. A window that
  // shows the data as they stand follows it here; empty here.
  virtual void DataEdited() {}
  // A change was flagged for the window's next activation (after every
  // DataEdited of an edit, and for Edit > Types); empty here.
  virtual void ChangeFlagged() {}
  virtual void DrawPlot() {}

  // The window's slot in DataSet->Children; 0 until it is registered.
  Integer ChildID = 0;
  // The data set the window works on (not owned: the data window lives
  // longer than its children, which it closes first).
  DataWindow* DataSet = nullptr;
  std::shared_ptr<PlotClass> Plot;
  bool AllowPlot = false;

  // What a closing child does: clears its slot in its data window's Children
  // (its UpdateChild element stays). Safe to call more than once.
  void LeaveDataSet();

  // What the application does when a child of a data set becomes active:
  // makes that data window the front one (CheckFrontDataWindow). The
  // application sets it once; until then activation changes no front window.
  static void SetFrontDataWindowHook(std::function<void(DataWindow&)> hook);

  // The start of every activation: the hook above for DataSet, then reads
  // and clears the window's UpdateChild flag. True when it was set (the data
  // changed since the window last looked). An unregistered window has no flag.
  bool ActivateDataSet();
};
