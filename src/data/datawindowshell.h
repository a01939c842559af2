#pragma once
// What a data window on screen asks of the application: which data set is
// the front one, and the Edit > Colour submenu that the front data set fills.
//
// The data table sits below the application, so it declares what it needs
// here and the application implements it and installs itself when it
// starts. Until one is installed (a data window in a test that never made
// the application) the calls do nothing and no data set is the front one.

class DataWindow;

class DataWindowShell {
 public:
  virtual ~DataWindowShell() = default;

  // The data set the menu commands act on; null when there is none.
  virtual DataWindow* FrontData() const = 0;
  // A window of the data set became active: it becomes the front one.
  virtual void CheckFrontDataWindow(DataWindow* w) = 0;
  // Makes w the front data set (null: the first other open one).
  virtual void ChangeFrontDataWindow(DataWindow* w) = 0;

  // Edit > Colour for the data set: its items, emptied, or the tick moved
  // to its colour variable.
  virtual void BuildColourMenu(DataWindow* data) = 0;
  virtual void ClearColourMenu() = 0;
  virtual void TickColourMenu(DataWindow* data) = 0;

  // The installed shell (a do-nothing one while none is); Install(null)
  // removes it.
  static DataWindowShell& Current();
  static void Install(DataWindowShell* shell);
};
