#pragma once
// How many kinds a window's Settings() reads the rows of one option menu, or
// the tabs of its tab panel, as: as many as there are rows (or tabs) when
// each names its own, fewer when a row is read as another's kind.

#include <cstddef>
#include <set>

#include "platform/controls.h"
#include "support/driver.h"

template <typename Window, typename Field>
std::size_t KindsOfRows(Window& window, Platform::ChoiceMenu& menu, Field field) {
  std::set<int> seen;
  for (Integer r = 0; r < menu.RowCount(); ++r) {
    menu.SetSelectedIndex(r);
    seen.insert(static_cast<int>(field(window.Settings())));
  }
  return seen.size();
}

// Each tab is clicked as a user would; a tab that cannot be clicked counts none.
template <typename Window>
std::size_t KindsOfTabs(Window& window, const String& panelName, Platform::TabStrip& panel) {
  std::set<int> seen;
  for (Integer t = 0; t < panel.TabCount(); ++t) {
    if (TestDriver::ClickTab(window, panelName, panel.TabCaption(t))) seen.insert(static_cast<int>(window.Settings().Tab));
  }
  return seen.size();
}
