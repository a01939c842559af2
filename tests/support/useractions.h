#pragma once
// Steps a user takes on the way to an action, made of the driver's own calls:
// typing over what a field holds, going to the tab a control lies on before
// typing into, picking from, pressing, ticking or dragging it, ticking a box
// only when it is not ticked yet, and editing a list's cell or clicking its
// heading.

#include "support/driver.h"

namespace TestDriver {

// Types over what the field holds: one backspace for each character, then
// the new text, key by key (each key raises its own text change, as it does
// on the screen).
inline void TypeOver(Platform::TopWindow& window, const String& fieldName, const String& text) {
  const auto* field = dynamic_cast<const Platform::EntryField*>(window.FindControl(fieldName));
  if (!field) throw std::runtime_error("no text field named " + fieldName);
  String keys;
  for (unsigned char c : field->Text())
    if ((c & 0xC0) != 0x80) keys += '\b';  // one key per character, not per byte
  TypeInto(window, fieldName, keys + text);
}

// Clicks the tab of the page the control lies on, when that page is not
// shown (and first the tab of the strip's own page, for a strip on a page).
inline void ShowPageOf(const Platform::ControlBase& control) {
  const auto* strip = dynamic_cast<const Platform::TabStrip*>(control.Page());
  if (!strip) return;
  ShowPageOf(*strip);
  if (strip->ShownPage() != control.PageIndex())
    ClickTab(control.Owner(), strip->Name(), strip->TabCaption(control.PageIndex()));
}

// Picks the row from the menu on the tab it lies on.
inline bool PickOnItsPage(Platform::TopWindow& window, const String& menuName, const String& rowText) {
  if (const Platform::ControlBase* menu = window.FindControl(menuName)) ShowPageOf(*menu);
  return PickPopUpRow(window, menuName, rowText);
}

// Types the text into the field, on the tab the field lies on.
inline void TypeOnItsPage(Platform::TopWindow& window, const String& fieldName, const String& text) {
  if (const Platform::ControlBase* field = window.FindControl(fieldName)) ShowPageOf(*field);
  TypeInto(window, fieldName, text);
}

// Opens a cell of a list, types the text into it and commits, as a user
// does: only in a list the user can reach. False when the cell is not open
// to editing.
inline bool EditListCell(Platform::GridList& list, Integer row, Integer column, const String& text) {
  CheckReachable(list, "edit a cell of");
  return list.EditCell(row, column, text);
}

// A click on a cell of a list the user can reach and keys typed after it
// ("\r" for Return), as they wait for a busy program: they are delivered in
// order at the next turn of the event loop, behind what waits already.
inline void TypeAheadIntoListCell(Platform::GridList& list, Integer row, Integer column, const String& keys) {
  CheckReachable(list, "click a cell of");
  list.QueueClickOnCell(row, column);
  list.QueueTypedKeys(keys);
}

// Clicks a heading of a list the user can reach.
inline void ClickListHeading(Platform::GridList& list, Integer column) {
  CheckReachable(list, "click a heading of");
  list.ClickHeading(column);
}

// Presses the button, or toggles the tick box, on the tab it lies on.
inline void PressOnItsPage(Platform::TopWindow& window, const String& buttonName) {
  if (const Platform::ControlBase* button = window.FindControl(buttonName)) ShowPageOf(*button);
  PressButton(window, buttonName);
}

// Drags the slider's thumb to the value, on the tab the slider lies on.
inline void DragOnItsPage(Platform::TopWindow& window, const String& sliderName, Integer value) {
  if (const Platform::ControlBase* slider = window.FindControl(sliderName)) ShowPageOf(*slider);
  DragSlider(window, sliderName, value);
}

// Leaves the tick box ticked or clear with a click where it is not so
// already (on the tab it lies on).
inline void MakeTicked(Platform::TopWindow& window, const String& boxName, bool ticked) {
  const auto* box = dynamic_cast<const Platform::TickBox*>(window.FindControl(boxName));
  if (!box) throw std::runtime_error("no tick box named " + boxName);
  if (box->Value() != ticked) PressOnItsPage(window, boxName);
}

}  // namespace TestDriver
