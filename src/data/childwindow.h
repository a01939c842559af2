#pragma once
// The base of the windows that belong to one data set: the analysis and plot
// windows and the Edit sheets. A registered child is listed in its data
// window's Children under its ChildID and gets UpdateWindow after every data
// change announced there.

#include <memory>

#include "platform/types.h"

class DataWindow;
class PlotClass;

class ChildWindow {
 public:
  virtual ~ChildWindow();

  // The update notice; empty here.
  virtual void UpdateWindow() {}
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
};
