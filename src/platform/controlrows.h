#pragma once
// A window's controls as a table, one row a control: its name, its kind, its
// caption, where it sits and how it follows the window's edges. Windows list
// their controls this way so that the code reads like the window's layout
// and every window places its controls the same way; AddControls builds the
// rows in order (the order is the order of tabbing and of drawing).
//
// A menu's caption holds its rows separated by '|' (the first is selected);
// a tab strip's caption its tabs; a one-line text field's caption is its
// text. A row with a Page sits on that page of the last tab strip built
// before it.

#include <vector>

#include "platform/control.h"
#include "platform/controls.h"
#include "platform/types.h"
#include "platform/window.h"

namespace Platform {

// Field: a one-line text field (its caption the first text); Button: a push
// button with the caption; Rule: a horizontal separator line.
enum class ControlKind { Label, Menu, List, Tabs, Field, Button, Rule };

// The edges controls usually keep: the top left corner, the top right, the
// bottom left, the bottom right, or all four (the control stretches).
inline constexpr Anchors kTopLeft{true, true, false, false};
inline constexpr Anchors kTopRight{false, true, true, false};
inline constexpr Anchors kBottomLeft{true, false, false, true};
inline constexpr Anchors kBottomRight{false, false, true, true};
inline constexpr Anchors kAllEdges{true, true, true, true};

struct ControlRow {
  const char* Name;
  ControlKind Kind;
  const char* Caption;
  PixelRect Place;
  Anchors Anchor = kTopLeft;
  TextAlign Align = TextAlign::Default;  // labels only
  bool Small = false;                    // the small system font
  Integer Page = -1;                     // a page of the last tab strip
  bool Hidden = false;
};

// Adds the rows' controls to the window in order; returns them in the same order.
std::vector<ControlBase*> AddControls(TopWindow& window, const std::vector<ControlRow>& rows);

// The control of that name and kind among those AddControls made (the caller
// keeps its typed pointers with it).
template <typename T>
T* Built(TopWindow& window, const char* name) {
  return dynamic_cast<T*>(window.FindControl(name));
}

}  // namespace Platform
