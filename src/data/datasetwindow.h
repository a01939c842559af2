#pragma once
// The base of every window that belongs to one data set: the analysis and
// plot windows (and the Learn windows that work on a data set). It is both
// the document window (Platform::TopWindow) and the data set's child
// (ChildWindow); no other class derives both.
//
// What it does once for all of them:
//  - Menus. File > Close closes the window. Edit > Copy, File > Save,
//    Edit > Swap Axes and Edit > Residuals call the handler of that name
//    when the window serves the command (the `serves` flags given to the
//    constructor) and are enabled only then, while the window is in front.
//    Every handler answers as the shell expects: handled.
//  - Activation. The data set becomes the front one; when the data changed
//    since the window last looked (its update flag), RefillMenus and then
//    UpdateWindow (recompute or redraw). A window that sets
//    RecomputeAtActivation recomputes at its first activation and then at
//    each one that follows a change the data set flagged (an edited cell, a
//    sort, Edit > Types), whatever its flag says (registration sets it too);
//    at any other it keeps what it shows and the work it has under way.
//  - Closing leaves the data set's registry, once, and gives up the
//    window's large results beside (LetGoOfResults).
//
// The application opens a window from its menu table row (see
// OpenDataSetWindow) on the front data window and registers it there.

#include <cstdint>
#include <memory>
#include <new>

#include "data/childwindow.h"
#include "data/datawindow.h"
#include "platform/menus.h"
#include "platform/window.h"

class DataSetWindow : public Platform::TopWindow, public ChildWindow {
 public:
  // The menu commands a window may serve besides File > Close (flags).
  enum Command : unsigned { Copy = 1, Save = 2, SwapAxes = 4, Residuals = 8 };

  DataSetWindow(DataWindow& data, unsigned serves);

  void OnActivated() final;
  // A change flagged while the window is in front is taken in as at an
  // activation, in a later turn (a cell the data window's editor commits as
  // the click that brought this window forward is handled comes after that
  // activation).
  void ChangeFlagged() final;

 protected:
  // The handlers of the served commands.
  virtual void EditCopy() {}
  virtual void FileSave() {}
  virtual void EditSwapAxes() {}
  virtual void EditResiduals() {}
  // After a data change: the variable menus, or what hangs on the variables' kinds.
  virtual void RefillMenus() {}
  bool RecomputeAtActivation = false;
  // Closing, while the window is still registered: what it must undo in its
  // data set first (a slice window drops its condition).
  virtual void OnLeaving() {}
  // Closing, once the window has left its data set: what it holds that is
  // large (results, marks) is handed to BesideWork::LetGo, so that the
  // window's end, a turn later, frees little on the main thread. A window
  // that overrides it calls its base's.
  virtual void LetGoOfResults() {}

  void BindMenus() final;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnClosing() final;

 private:
  unsigned serves_;
  // The data set's Flaggings when the window last recomputed at activation;
  // none before the first.
  std::uint64_t flaggingsTaken_ = ~std::uint64_t{0};
};

// How a menu table row names the window it opens: OpenDataSetWindow<T>.
// The window is made on the data set and opened; null when it could not be
// made. A window that closed in its open event comes back closed.
using DataSetWindowOpener = std::shared_ptr<DataSetWindow> (*)(DataWindow&);

template <typename T>
std::shared_ptr<DataSetWindow> OpenDataSetWindow(DataWindow& data) {
  try {
    return Platform::Open<T>(data);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
