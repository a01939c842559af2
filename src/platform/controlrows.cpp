/*
 * Builds a window's controls from table rows, then applies each row's anchors, page, font, help
 * tag and hidden flag. AddControls walks the rows in order, Make picks the control class from the
 * kind, and SplitRows cuts the captions of menus, tab strips and sliders. A page is looked up
 * among the strips the window already holds, so a strip's row must come before the rows that sit
 * on its pages.
 */
#include "platform/controlrows.h"

#include <stdexcept>

#include "platform/gridlist.h"
#include "platform/text.h"

namespace Platform {

namespace {

// An empty caption gives no rows, but empty pieces are kept: "A||B" gives "A", "" and "B", and a
// trailing bar adds an empty last row.
std::vector<String> SplitRows(const String& caption) {
  std::vector<String> rows;
  if (caption.empty()) return rows;
  String::size_type start = 0;
  for (;;) {
    const String::size_type bar = caption.find('|', start);
    rows.push_back(caption.substr(start, bar == String::npos ? String::npos : bar - start));
    if (bar == String::npos) return rows;
    start = bar + 1;
  }
}

// A slider's "minimum|maximum|value".
SliderBar& AddSlider(TopWindow& window, const ControlRow& row) {
  // An absent part keeps its default, while an empty one is refused: "|50" throws because its
  // first piece holds no digits.
  Integer parts[3] = {0, 100, 0};
  const std::vector<String> texts = SplitRows(row.Caption ? row.Caption : "");
  for (std::size_t i = 0; i < texts.size() && i < 3; ++i) {
    try {
      parts[i] = std::stoll(texts[i]);
    } catch (const std::exception&) {
      // Caption cannot be null here, since a null one splits into no texts and the loop body never
      // runs.
      throw std::logic_error(String("slider ") + row.Name + " has no number in its caption \"" + row.Caption + "\"");
    }
  }
  return window.Add<SliderBar>(row.Name, row.Place, parts[0], parts[1], parts[2]);
}

// The tab strip a row's page belongs to.
TabStrip& StripOf(TopWindow& window, const ControlRow& row) {
  if (row.Page.Strip) {
    // The cast gives null both for an unknown name and for a control of another kind, so both end
    // in the throw.
    if (auto* strip = dynamic_cast<TabStrip*>(window.FindControl(row.Page.Strip))) return *strip;
    throw std::logic_error(String("control ") + row.Name + " sits on tab strip " + row.Page.Strip +
                           ", which the window does not have");
  }
  TabStrip* only = nullptr;
  for (const auto& c : window.Controls()) {
    auto* strip = dynamic_cast<TabStrip*>(c.get());
    if (!strip) continue;
    // The scan goes on past the first strip because a second one would make an unnamed strip
    // ambiguous.
    if (only)
      throw std::logic_error(String("control ") + row.Name +
                             " names a page but not its strip, and the window has more than one");
    only = strip;
  }
  if (!only)
    throw std::logic_error(String("control ") + row.Name + " sits on page \"" + row.Page.Caption +
                           "\", but the window has no tab strip");
  return *only;
}

void PlaceOnNamedPage(TopWindow& window, ControlBase& control, const ControlRow& row) {
  TabStrip& strip = StripOf(window, row);
  // If two tabs share a caption, the first one takes the control.
  for (Integer i = 0; i < strip.TabCount(); ++i)
    if (strip.TabCaption(i) == row.Page.Caption) return control.PlaceOnPage(strip, i);
  throw std::logic_error(String("control ") + row.Name + " sits on page \"" + row.Page.Caption + "\", which tab strip " +
                         strip.Name() + " does not have");
}

ControlBase& Make(TopWindow& window, const ControlRow& row) {
  const String caption = row.Caption ? row.Caption : "";
  switch (row.Kind) {
    case ControlKind::Label: {
      auto& label = window.Add<TextLabel>(row.Name, row.Place, caption);
      if (row.Align != TextAlign::Default) label.SetAlignment(row.Align);
      return label;
    }
    case ControlKind::Menu: {
      auto& menu = window.Add<ChoiceMenu>(row.Name, row.Place);
      const std::vector<String> items = SplitRows(caption);
      for (const String& item : items) menu.AddRow(item);
      // A menu without rows has no index 0 to select.
      if (!items.empty()) menu.SetSelectedIndex(0);
      return menu;
    }
    case ControlKind::List: return window.Add<GridList>(row.Name, row.Place);
    case ControlKind::Tabs: return window.Add<TabStrip>(row.Name, row.Place, SplitRows(caption));
    case ControlKind::Field: return window.Add<EntryField>(row.Name, row.Place, caption);
    case ControlKind::Panel: return window.Add<TextPanel>(row.Name, row.Place, caption);
    case ControlKind::Button: return window.Add<CommandButton>(row.Name, row.Place, caption);
    case ControlKind::Toggle: return window.Add<CommandButton>(row.Name, row.Place, caption, true);
    case ControlKind::Tick: return window.Add<TickBox>(row.Name, row.Place, caption);
    case ControlKind::Slider: return AddSlider(window, row);
    case ControlKind::Rule: return window.Add<RuleLine>(row.Name, row.Place);
    case ControlKind::Gauge: return window.Add<ProgressGauge>(row.Name, row.Place);
    case ControlKind::Canvas: return row.Make ? row.Make(window, row) : window.Add<DrawArea>(row.Name, row.Place);
  }
  // Every listed kind returns above, so only a value outside the enumeration gets here.
  throw std::logic_error(String("control ") + row.Name + " is of no known kind");
}

}  // namespace

std::vector<ControlBase*> AddControls(TopWindow& window, const std::vector<ControlRow>& rows) {
  std::vector<ControlBase*> made;
  made.reserve(rows.size());
  for (const ControlRow& row : rows) {
    ControlBase& control = Make(window, row);
    control.SetAnchors(row.Anchor);
    if (row.Page.Caption) PlaceOnNamedPage(window, control, row);
    if (row.Small) control.SetFont(FontRole::SmallSystem);
    if (row.Help && *row.Help) control.SetHelpTag(row.Help);
    if (row.Hidden) control.SetVisible(false);
    // The window keeps the controls; the returned pointers are borrowed and must not be deleted.
    made.push_back(&control);
  }
  return made;
}

}  // namespace Platform
