#pragma once
// What a person can see and reach of a window. The test driver asks these
// before it clicks, types, picks or ticks, so that a test can only do what a
// user could; the layout checks ask them of every control of every window.

#include <optional>
#include <vector>

#include "platform/control.h"
#include "platform/types.h"
#include "platform/window.h"

namespace Platform {

// Why a user could not click the control at the point (window content
// pixels; by default the control's centre): it is hidden or on a page that
// is not shown, it is disabled, another control lies over the point, or the
// point lies outside the window. Empty when a click there reaches it.
String WhyUnreachable(const ControlBase& control, std::optional<PixelPoint> at = std::nullopt);

// The centre of a tab strip's tab, in window content pixels (nothing when it
// has no tab of that caption).
std::optional<PixelPoint> TabCentre(const ControlBase& strip, const String& caption);

// The texts the control shows that do not fit it in its own font, each said
// as "what: text" (a label's text, a field's text, a menu's rows, a button's,
// a tick box's or a tab's caption, a list's headings and the cells of the
// rows it shows). Empty when everything fits.
std::vector<String> CutTexts(const ControlBase& control);

// Where the whole window (its menu bar too) lies on the screen.
PixelRect ScreenPlace(const TopWindow& window);

// Paints the whole window at once through the framework's own paint path,
// as the screen does (not into a picture).
void PaintWindowNow(TopWindow& window);

}  // namespace Platform
