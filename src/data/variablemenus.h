#pragma once
// The pop-up menus of variables that the windows of a data set offer: every
// variable, or the continuous ones, in the data window's order.

#include "data/datawindow.h"
#include "platform/controls.h"

namespace VariableMenus {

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

}  // namespace VariableMenus
