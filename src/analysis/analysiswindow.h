#pragma once
// What every analysis window shares.
//
// An analysis window is a document window (Platform::TopWindow) and a child
// of one data set (ChildWindow). It is made with Platform::Open<T>(data),
// builds its form and controls, fills its pop-up menus from the data window
// in its open event (OnOpened) and computes; the application then registers
// it with the data window (which sets ChildID and flags it). At every
// activation it makes its data set the front one and, when the data window
// flagged a change, takes the flag (TakeUpdateFlag). It handles File > Close
// and Edit > Copy itself; closing leaves the data window's registry.
//
// The helpers below fill pop-up menus with the data window's variables and
// turn a result list into the text Edit > Copy puts on the clipboard.

#include <functional>
#include <vector>

#include "data/childwindow.h"
#include "data/datawindow.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/menus.h"
#include "platform/window.h"

class AnalysisWindow : public Platform::TopWindow, public ChildWindow {
 public:
  explicit AnalysisWindow(DataWindow* data);

 protected:
  // Edit > Copy; the window copies its table (see CopyListBox).
  virtual void EditCopy() {}

  // Binds File > Close and Edit > Copy; enables both while the window is in front.
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  // Leaves the data window's registry (its UpdateChild element stays).
  void OnClosing() override;
};

namespace AnalysisMenus {

// Appends every variable of the data set, in column order, after the rows
// the menu has, then selects row 0, or row 1 when row 0 reads "Observation"
// (letter case ignored) and the data set has at least two variables. The
// selection raises the menu's change handler when it changes the selection.
void AddVariableMenu(const DataWindow& data, Platform::ChoiceMenu& menu);
// The same with the variables treated as continuous, in the data window's
// order of continuous variables.
void AddContinuousMenu(const DataWindow& data, Platform::ChoiceMenu& menu);
// Refills a menu of continuous variables (keeping a leading "None" row) and
// selects the row it showed before, when that variable is still offered.
void UpdateContinuousMenu(const DataWindow& data, Platform::ChoiceMenu& menu);

}  // namespace AnalysisMenus

namespace AnalysisTables {

// The list's cells as Edit > Copy writes them: the heading row when the list
// shows one, then every row with all its columns; tab-separated lines, or
// LaTeX table rows when latex is set.
String ListBoxString(const Platform::GridList& list, bool latex);
// Puts the list's text on the clipboard, as LaTeX rows while Shift is held.
void CopyListBox(const Platform::GridList& list);

}  // namespace AnalysisTables
