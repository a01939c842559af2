#pragma once
// A window's controls as a table, one row a control: its name, its kind, its
// caption, where it sits, how it follows the window's edges and the page it
// sits on. Windows list every control this way, so that the code reads like
// the window's layout and every window places its controls the same way;
// AddControls builds the rows in order (the order is the order of tabbing
// and of drawing: a later row lies above an earlier one).
//
// Captions by kind:
//  - Menu: its rows separated by '|' (the first is selected);
//  - Tabs: its tabs separated by '|';
//  - Field, Panel: the first text; Label, Button, Tick: the caption;
//  - Slider: "minimum|maximum|value" (a missing part keeps 0, 100, 0);
//  - List, Rule, Canvas, Gauge: unused.
//
// A page is named by its tab's caption, never by its position, so that a tab
// added to a strip moves no control onto another page. It names a tab of the
// window's one tab strip, or of the strip named with it. A row whose page no
// strip has is a fault of the table and is refused loudly (std::logic_error),
// whenever and however the strip was built: it is never dropped silently.

#include <vector>

#include "platform/control.h"
#include "platform/controls.h"
#include "platform/drawarea.h"
#include "platform/types.h"
#include "platform/window.h"

namespace Platform {

// Field: a one-line text field; Panel: a multi-line text area; Button: a
// push button; Toggle: a bevel button with a value; Tick: a check box; Rule:
// a horizontal separator line; Gauge: a progress bar; Canvas: a drawing
// area (made by the row's Make when it has one).
enum class ControlKind { Label, Menu, List, Tabs, Field, Panel, Button, Toggle, Tick, Slider, Rule, Gauge, Canvas };

// The edges controls usually keep: the top left corner, the top right, the
// bottom left, the bottom right, or all four (the control stretches).
inline constexpr Anchors kTopLeft{true, true, false, false};
inline constexpr Anchors kTopRight{false, true, true, false};
inline constexpr Anchors kBottomLeft{true, false, false, true};
inline constexpr Anchors kBottomRight{false, false, true, true};
inline constexpr Anchors kAllEdges{true, true, true, true};
// Keeps no edge: the control stays where it was designed.
inline constexpr Anchors kNoEdges{false, false, false, false};

// The page of a tab strip a control sits on: its tab's caption, on the
// window's one strip or on the strip named. No caption: on no page.
struct PageName {
  const char* Caption = nullptr;
  const char* Strip = nullptr;
  constexpr PageName() = default;
  constexpr PageName(const char* caption) : Caption(caption) {}
  constexpr PageName(const char* strip, const char* caption) : Caption(caption), Strip(strip) {}
};

struct ControlRow;
// Makes a canvas row's drawing area (a window's own kind of canvas).
using CanvasMaker = DrawArea& (*)(TopWindow& window, const ControlRow& row);

struct ControlRow {
  const char* Name;
  ControlKind Kind;
  const char* Caption;
  PixelRect Place;
  Anchors Anchor = kTopLeft;
  TextAlign Align = TextAlign::Default;  // labels only
  bool Small = false;                    // the small system font
  PageName Page = {};
  bool Hidden = false;
  const char* Help = nullptr;  // the help tag (lines separated by character 13)
  CanvasMaker Make = nullptr;  // canvases only; none: a plain drawing area
};

// Adds the rows' controls to the window in order; returns them in the same
// order. Throws std::logic_error for a row whose page no tab strip has.
std::vector<ControlBase*> AddControls(TopWindow& window, const std::vector<ControlRow>& rows);

// The control of that name and kind among those AddControls made (the caller
// keeps its typed pointers with it).
template <typename T>
T* Built(TopWindow& window, const char* name) {
  return dynamic_cast<T*>(window.FindControl(name));
}

}  // namespace Platform
