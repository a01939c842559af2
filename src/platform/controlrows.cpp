#include "platform/controlrows.h"

#include "platform/gridlist.h"

namespace Platform {

namespace {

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

}  // namespace

std::vector<ControlBase*> AddControls(TopWindow& window, const std::vector<ControlRow>& rows) {
  std::vector<ControlBase*> made;
  made.reserve(rows.size());
  TabStrip* tabs = nullptr;
  for (const ControlRow& row : rows) {
    ControlBase* control = nullptr;
    switch (row.Kind) {
      case ControlKind::Label: {
        auto& label = window.Add<TextLabel>(row.Name, row.Place, row.Caption);
        if (row.Align != TextAlign::Default) label.SetAlignment(row.Align);
        control = &label;
        break;
      }
      case ControlKind::Menu: {
        auto& menu = window.Add<ChoiceMenu>(row.Name, row.Place);
        const std::vector<String> items = SplitRows(row.Caption);
        for (const String& item : items) menu.AddRow(item);
        if (!items.empty()) menu.SetSelectedIndex(0);
        control = &menu;
        break;
      }
      case ControlKind::List: control = &window.Add<GridList>(row.Name, row.Place); break;
      case ControlKind::Field: control = &window.Add<EntryField>(row.Name, row.Place, row.Caption); break;
      case ControlKind::Rule: control = &window.Add<RuleLine>(row.Name, row.Place); break;
      case ControlKind::Button: control = &window.Add<CommandButton>(row.Name, row.Place, row.Caption); break;
      case ControlKind::Tabs:
        tabs = &window.Add<TabStrip>(row.Name, row.Place, SplitRows(row.Caption));
        control = tabs;
        break;
    }
    control->SetAnchors(row.Anchor);
    if (row.Page >= 0 && tabs) control->PlaceOnPage(*tabs, row.Page);
    if (row.Small) control->SetFont(FontRole::SmallSystem);
    if (row.Hidden) control->SetVisible(false);
    made.push_back(control);
  }
  return made;
}

}  // namespace Platform
