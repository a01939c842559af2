// The event rules every window relies on: code-set pop-up and tab selections
// raise their change handlers at once; every code write of a text field
// raises exactly one text-change; building a window raises nothing; handlers
// raised inside handlers run nested.

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "platform/textroom.h"
#include "support/driver.h"
#include "support/fixture.h"

using namespace Platform;
using TestDriver::Control;

namespace control_events_test {

// A window whose controls count their events; its design-time set-up writes
// every control as a window's form does.
class CountingWindow : public TopWindow {
 public:
  int menuChanges = 0, fieldChanges = 0, panelChanges = 0, tabChanges = 0, sliderChanges = 0;
  std::vector<String> log;

  void BuildForm() override {
    SetTitle("Counting");
    SetSize(400, 300);
  }
  void MakeControls() override {
    auto& menu = Add<ChoiceMenu>("Menu", {10, 10, 150, 24});
    menu.OnChange = [this] { ++menuChanges; };
    menu.AddRow("One");
    menu.AddRow("Two");
    menu.AddRow("Three");
    menu.SetSelectedIndex(1);
    auto& field = Add<EntryField>("Field", {10, 40, 150, 24});
    field.OnTextChange = [this] { ++fieldChanges; };
    field.SetText("start");
    auto& panel = Add<TextPanel>("Panel", {10, 70, 150, 60});
    panel.OnTextChange = [this] { ++panelChanges; };
    panel.SetText("a\rb");
    auto& tabs = Add<TabStrip>("Tabs", {170, 10, 220, 200}, std::vector<String>{"Fit", "Predict", "ANOVA"});
    tabs.OnChange = [this](const String& caption) {
      ++tabChanges;
      log.push_back(caption);
    };
    tabs.SetValue(1);
    auto& slider = Add<SliderBar>("Slider", {10, 140, 150, 20}, 0, 100, 10);
    slider.OnValueChange = [this] { ++sliderChanges; };
    slider.SetValue(20);
  }
};

class ControlEvents : public GuiTest {};

TEST_F(ControlEvents, BuildingTheWindowRaisesNoChangeHandler) {
  auto w = Open<CountingWindow>();
  EXPECT_EQ(w->menuChanges, 0);
  EXPECT_EQ(w->fieldChanges, 0);
  EXPECT_EQ(w->panelChanges, 0);
  EXPECT_EQ(w->tabChanges, 0);
  EXPECT_EQ(w->sliderChanges, 0);
  // The design-time values stand.
  EXPECT_EQ(Control<ChoiceMenu>(*w, "Menu").Text(), "Two");
  EXPECT_EQ(Control<TabStrip>(*w, "Tabs").ShownCaption(), "Predict");
  EXPECT_EQ(Control<SliderBar>(*w, "Slider").Value(), 20);
}

struct PopUpCase {
  const char* what;
  std::function<void(ChoiceMenu&)> act;
  int changes;
  Integer selected;
};

TEST_F(ControlEvents, PopUpChangeRunsWheneverTheSelectionChanges) {
  const std::vector<PopUpCase> cases = {
      {"code selects another row", [](ChoiceMenu& m) { m.SetSelectedIndex(2); }, 1, 2},
      {"code selects the selected row", [](ChoiceMenu& m) { m.SetSelectedIndex(1); }, 0, 1},
      {"code selects nothing", [](ChoiceMenu& m) { m.SetSelectedIndex(-1); }, 1, -1},
      {"an index beyond the rows selects nothing", [](ChoiceMenu& m) { m.SetSelectedIndex(7); }, 1, -1},
      {"appending keeps the selection", [](ChoiceMenu& m) { m.AddRow("Four"); }, 0, 1},
      {"emptying the menu", [](ChoiceMenu& m) { m.RemoveAllRows(); }, 1, -1},
      {"the user picks a row by its text", [](ChoiceMenu& m) { m.PickRowByText("three"); }, 1, 2},
  };
  for (const PopUpCase& c : cases) {
    auto w = Open<CountingWindow>();
    auto& menu = Control<ChoiceMenu>(*w, "Menu");
    c.act(menu);
    EXPECT_EQ(w->menuChanges, c.changes) << c.what;
    EXPECT_EQ(menu.SelectedIndex(), c.selected) << c.what;
    w->Close();
  }
}

TEST_F(ControlEvents, AnEmptyMenuHasNoSelectionAndTheEmptyText) {
  auto w = Open<CountingWindow>();
  auto& menu = Control<ChoiceMenu>(*w, "Menu");
  menu.RemoveAllRows();
  menu.AddRow("Only");
  EXPECT_EQ(menu.SelectedIndex(), -1);
  EXPECT_EQ(menu.Text(), "");
  EXPECT_FALSE(TestDriver::PickPopUpRow(*w, "Menu", "Missing"));
}

TEST_F(ControlEvents, ChangeHandlerSeesTheNewSelectionInsideTheCall) {
  auto w = Open<CountingWindow>();
  auto& menu = Control<ChoiceMenu>(*w, "Menu");
  String seen;
  menu.OnChange = [&] { seen = menu.Text(); };
  menu.SetSelectedIndex(0);
  // Raised inside SetSelectedIndex, before it returned.
  EXPECT_EQ(seen, "One");
}

TEST_F(ControlEvents, EveryCodeWriteOfATextFieldRaisesExactlyOneTextChange) {
  auto w = Open<CountingWindow>();
  auto& field = Control<EntryField>(*w, "Field");
  field.SetText("abc");
  EXPECT_EQ(w->fieldChanges, 1);
  field.SetText("abc");  // the same text again
  EXPECT_EQ(w->fieldChanges, 2);
  field.SetText("");
  EXPECT_EQ(w->fieldChanges, 3);
  EXPECT_EQ(field.Text(), "");
}

// Menus given their rows in turn, each in its font (bold or not): a menu
// takes the measure of a sibling's rows only where its rows and font are the
// sibling's, so that each menu is as wide as it would be alone.
struct MenuOfRows {
  bool bold;
  std::vector<String> rows;
  double pixels = 0;      // the font's size, 0 for its default
  std::size_t chunk = 0;  // rows given this many at a time, 0 for all at once
};
class MenusWindow : public TopWindow {
 public:
  explicit MenusWindow(std::vector<MenuOfRows> menus, double width = 600) : menus_(std::move(menus)), width_(width) {}
  void BuildForm() override { SetSize(width_, 300); }
  void MakeControls() override {
    for (std::size_t k = 0; k < menus_.size(); ++k) {
      auto& menu = Add<ChoiceMenu>("Menu" + std::to_string(k), {10, 10 + 30.0 * static_cast<double>(k), 100, 24});
      const MenuOfRows& m = menus_[k];
      if (m.bold || m.pixels > 0)
        menu.SetFont(m.pixels > 0 ? FontRole::Pixels : FontRole::System, m.pixels, false, m.bold);
      const std::size_t chunk = m.chunk > 0 ? m.chunk : std::max<std::size_t>(m.rows.size(), 1);
      for (std::size_t from = 0; from < m.rows.size(); from += chunk)
        menu.AddRows(std::vector<String>(m.rows.begin() + static_cast<std::ptrdiff_t>(from),
                                         m.rows.begin() + static_cast<std::ptrdiff_t>(std::min(from + chunk, m.rows.size()))));
    }
  }
  std::vector<MenuOfRows> menus_;
  double width_;
};

TEST_F(ControlEvents, AMenuIsAsWideForItsRowsBesideMenusOfOtherRowsOrFontsAsAlone) {
  const std::vector<String> wide = {"v1", "a row much wider than every other", "v3"};
  const std::vector<String> narrow = {"v1", "v2", "v3"};
  const std::vector<MenuOfRows> menus = {
      {false, wide}, {false, narrow}, {true, wide}, {false, wide}, {false, {"None", "v1", "v2", "v3"}}, {true, narrow}};
  std::vector<double> alone;
  for (const MenuOfRows& m : menus) {
    auto w = Open<MenusWindow>(std::vector<MenuOfRows>{m});
    alone.push_back(Control<ChoiceMenu>(*w, "Menu0").RowsWidth());
    w->Close();
  }
  auto w = Open<MenusWindow>(menus);
  for (std::size_t k = 0; k < menus.size(); ++k)
    EXPECT_EQ(Control<ChoiceMenu>(*w, "Menu" + std::to_string(k)).RowsWidth(), alone[k]) << "menu " << k;
  // The rows differ in width, so the measures above tell them apart.
  EXPECT_LT(alone[1], alone[0]);
  EXPECT_LT(alone[0], alone[2]);
  EXPECT_LT(alone[1], alone[5]);
}

// Menus sharing a long run of rows, one with a wider row before it and one
// after it, are each as wide as alone, whichever was measured first.
TEST_F(ControlEvents, MenusSharingALongRunAreEachAsWideAsAlone) {
  std::vector<String> names;
  for (int k = 1; k <= 300; ++k) names.push_back("v" + std::to_string(k));
  std::vector<String> before = names, after = names;
  before.insert(before.begin(), "Wide row before them all");
  after.push_back("A wider row after them all");
  // Given a hundred at a time: the last hundred of one menu are not the
  // first hundred of the other, which the other shares with it.
  std::vector<String> narrowRuns(names.begin(), names.begin() + 200), wideLast = narrowRuns;
  narrowRuns.insert(narrowRuns.end(), names.begin(), names.begin() + 100);
  wideLast.insert(wideLast.end(), names.begin() + 200, names.end());
  wideLast.back() = "The widest row of the last hundred";
  for (const std::vector<MenuOfRows>& menus :
       {std::vector<MenuOfRows>{{false, names}, {false, before}, {false, after}, {false, names, 0, 100}},
        std::vector<MenuOfRows>{{false, after}, {false, before}, {false, names, 0, 100}, {false, names}},
        std::vector<MenuOfRows>{{false, wideLast, 0, 100}, {false, narrowRuns, 0, 100}}}) {
    auto w = Open<MenusWindow>(menus);
    for (std::size_t k = 0; k < menus.size(); ++k) {
      auto alone = Open<MenusWindow>(std::vector<MenuOfRows>{menus[k]});
      EXPECT_EQ(Control<ChoiceMenu>(*w, "Menu" + std::to_string(k)).RowsWidth(),
                Control<ChoiceMenu>(*alone, "Menu0").RowsWidth())
          << "menu " << k;
      alone->Close();
    }
    w->Close();
  }
}

// A menu of many rows rules most of them out of being the widest by sums
// over the pairs of their characters, and measures only the rest: it is as
// wide as the same rows measured one by one (given a few at a time). Each
// long text is the widest row or close to it among short kerned rows, in
// the plain font, in bold and large; then rows all of close widths, a row
// whose pair runs into an accent, and more rows of one width than are kept
// as near the widest.
TEST_F(ControlEvents, AMenuOfManyRowsIsAsWideAsItsRowsMeasuredOneByOne) {
  const std::vector<String> texts = {"WWWWWWWWWWWW",       "Résumé à l'été",   "a  b   c     d  e",
                                     "переменная длинная", "变量名称很长的名字", "AVAVAVAVAV To Ty",
                                     "office affliction",  "12345678901234",   "officeaffliction",
                                     "ijijijijijij",       "fffifflfiffi",     "v1000000",
                                     "Yo, Wa. T.V. LT",    "x\tx\tx",          "iiiiiiiiiiiiiiiiiiiiiii",
                                     "",                   "AW",               "fi"};
  // Short rows over an alphabet of kerned pairs, ligatures and digits.
  const String alphabet = "AVTWYoyaefil., 01";
  std::uint32_t seed = 7;
  auto kerned = [&](std::size_t length) {
    String row;
    for (std::size_t i = 0; i < length; ++i) {
      seed = seed * 1664525u + 1013904223u;
      row += alphabet[(seed >> 16) % alphabet.size()];
    }
    return row;
  };
  std::vector<std::vector<String>> menus;
  for (const String& text : texts) {
    std::vector<String> rows;
    for (int k = 1; k <= 200; ++k) rows.push_back("v" + std::to_string(k));
    for (int k = 0; k < 150; ++k) rows.push_back(kerned(3 + static_cast<std::size_t>(k % 5)));
    rows.insert(rows.begin() + 120, text);
    menus.push_back(std::move(rows));
  }
  std::vector<String> close;
  for (int k = 0; k < 600; ++k) close.push_back(kerned(9 + static_cast<std::size_t>(k % 2)));
  menus.push_back(close);
  // A row whose plain characters run into an accented one, before the
  // widest row, whose pairs no other row holds.
  std::vector<String> accentFirst = {"lé", "WWWWW", "mCmCmCmC"};
  for (int k = 1; k <= 300; ++k) accentFirst.push_back("v" + std::to_string(k));
  menus.push_back(accentFirst);
  // More rows of one width than are kept as near the widest.
  std::vector<String> ties;
  for (int k = 0; k < 4200; ++k) ties.push_back("v" + std::to_string(10000 + k));
  menus.push_back(ties);
  struct Font {
    bool bold;
    double pixels;
  };
  for (const Font font : {Font{false, 0}, Font{true, 0}, Font{false, 23}}) {
    std::vector<MenuOfRows> atOnce, fewAtATime;
    for (const auto& rows : menus) {
      atOnce.push_back({font.bold, rows, font.pixels});
      fewAtATime.push_back({font.bold, rows, font.pixels, 100});
    }
    auto whole = Open<MenusWindow>(atOnce);
    auto inParts = Open<MenusWindow>(fewAtATime);
    for (std::size_t k = 0; k < menus.size(); ++k) {
      const String name = "Menu" + std::to_string(k);
      EXPECT_EQ(Control<ChoiceMenu>(*whole, name).RowsWidth(), Control<ChoiceMenu>(*inParts, name).RowsWidth())
          << (k < texts.size() ? texts[k] : "menu " + std::to_string(k)) << (font.bold ? " bold " : " ") << font.pixels;
    }
    whole->Close();
    inParts->Close();
  }
}

// Menus of one window given the same long run of rows, each with rows of
// its own before or after it, read as each was given its rows, and a change
// to one leaves the others as they are.
TEST_F(ControlEvents, MenusGivenTheSameRowsKeepEachItsOwnRows) {
  std::vector<String> names;
  for (int k = 1; k <= 300; ++k) names.push_back("v" + std::to_string(k));
  auto w = Open<MenusWindow>(std::vector<MenuOfRows>{{false, names}, {false, {}}, {false, names}, {false, {}}});
  auto& plain = Control<ChoiceMenu>(*w, "Menu0");
  auto& byNone = Control<ChoiceMenu>(*w, "Menu1");
  auto& more = Control<ChoiceMenu>(*w, "Menu2");
  auto& part = Control<ChoiceMenu>(*w, "Menu3");
  byNone.AddRow("None");
  byNone.AddRows(names);
  more.AddRow("extra");
  part.AddRows(std::vector<String>(names.begin(), names.begin() + 100));
  std::vector<String> none = names, extra = names;
  none.insert(none.begin(), "None");
  extra.push_back("extra");
  auto rowsOf = [](const ChoiceMenu& menu) {
    std::vector<String> rows;
    for (Integer i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
    return rows;
  };
  EXPECT_EQ(rowsOf(plain), names);
  EXPECT_EQ(rowsOf(byNone), none);
  EXPECT_EQ(rowsOf(more), extra);
  EXPECT_EQ(rowsOf(part), std::vector<String>(names.begin(), names.begin() + 100));
  ASSERT_TRUE(byNone.PickRowByText("V250"));
  EXPECT_EQ(byNone.SelectedIndex(), 250);
  EXPECT_EQ(byNone.Text(), "v250");
  byNone.RemoveAllRows();
  EXPECT_EQ(byNone.RowCount(), 0);
  EXPECT_EQ(rowsOf(plain), names);
  EXPECT_EQ(rowsOf(more), extra);
}

// A click opens a menu's list with the selected row shown and highlighted
// and every shown row whole. A short list lies over the menu; a very long
// one drops beside it (below, or above where the screen ends), since laying
// it over the menu measures every row and froze the program for seconds on
// a menu of 10^6 rows.
TEST_F(ControlEvents, AMenuOpensOnItsSelectedRowWithItsRowsWhole) {
  struct Case {
    std::size_t rows;
    Integer selected;
    bool over;
  };
  for (const Case& c : {Case{3, 1, true}, Case{40, 35, true}, Case{5000, 3000, false}, Case{5000, 4999, false}}) {
    std::vector<String> rows;
    for (std::size_t i = 1; i <= c.rows; ++i) rows.push_back("a variable named at length " + std::to_string(i));
    rows[static_cast<std::size_t>(c.selected)] += " and the widest of all by far";
    // Too narrow a window for the menu to widen to its rows: the list must.
    auto w = Open<MenusWindow>(std::vector<MenuOfRows>{{false, rows}}, 150);
    Control<ChoiceMenu>(*w, "Menu0").SetSelectedIndex(c.selected);
    const ChoiceMenu::ShownRows shown = TestDriver::OpenPopUp(*w, "Menu0");
    SCOPED_TRACE(std::to_string(c.rows) + " rows, row " + std::to_string(c.selected) + " selected");
    ASSERT_TRUE(shown.Open);
    EXPECT_EQ(shown.Current, c.selected);
    EXPECT_LE(shown.First, c.selected);
    EXPECT_GE(shown.Last, c.selected);
    EXPECT_TRUE(shown.Whole);
    if (c.rows <= 30) {
      EXPECT_EQ(shown.Last - shown.First + 1, static_cast<Integer>(c.rows));
    }
    const double middle = shown.Menu.Top + shown.Menu.Height / 2;
    EXPECT_EQ(shown.List.Top < middle && middle < shown.List.Top + shown.List.Height, c.over) << "list top " << shown.List.Top << " height " << shown.List.Height << ", menu top "
                                << shown.Menu.Top << " height " << shown.Menu.Height;
    TestDriver::ClosePopUp(*w, "Menu0");
    EXPECT_FALSE(Control<ChoiceMenu>(*w, "Menu0").RowsShown().Open);
    w->Close();
  }
}

// A text written by code longer than its field shows its first characters
// (a number its sign and leading digits), whatever the field showed before.
TEST_F(ControlEvents, ATextWrittenByCodeShowsFromItsStart) {
  auto w = Open<CountingWindow>();
  auto& field = Control<EntryField>(*w, "Field");
  const char* texts[] = {"+123456789012345678901234567890.125", "0.5", "a long label that runs past the field's edge"};
  for (const char* text : texts) {
    field.SetText(text);
    EXPECT_TRUE(ShowsStart(field)) << text;
  }
  ASSERT_GT(FieldWidthFor(texts[0]), field.Width());
}

TEST_F(ControlEvents, TypingRaisesOneTextChangePerKeystroke) {
  auto w = Open<CountingWindow>();
  auto& field = Control<EntryField>(*w, "Field");
  field.SetText("");
  w->fieldChanges = 0;
  TestDriver::TypeInto(*w, "Field", "0.5");
  EXPECT_EQ(field.Text(), "0.5");
  EXPECT_EQ(w->fieldChanges, 3);
}

TEST_F(ControlEvents, AFieldKeyHandlerSeesReturnAsCharacter13AndMayConsumeKeys) {
  auto w = Open<CountingWindow>();
  auto& field = Control<EntryField>(*w, "Field");
  field.SetText("");
  std::vector<Integer> codes;
  field.OnKeyDown = [&](const KeyPress& k) {
    codes.push_back(k.Code());
    return k.Text == "x";  // swallows x
  };
  TestDriver::TypeInto(*w, "Field", "axb\r");
  EXPECT_EQ(field.Text(), "ab");
  EXPECT_EQ(codes, (std::vector<Integer>{97, 120, 98, 13}));
}

TEST_F(ControlEvents, TextAreaReadsLinesJoinedByCharacter13) {
  auto w = Open<CountingWindow>();
  auto& panel = Control<TextPanel>(*w, "Panel");
  const std::vector<std::pair<String, String>> cases = {
      {"one\rtwo", "one\rtwo"}, {"one\ntwo", "one\rtwo"}, {"one\r\ntwo\r\n", "one\rtwo\r"}, {"", ""}};
  for (auto& [written, read] : cases) {
    int before = w->panelChanges;
    panel.SetText(written);
    EXPECT_EQ(panel.Text(), read);
    EXPECT_EQ(w->panelChanges, before + 1) << "one text-change per write";
  }
  panel.SetText("x");
  panel.SetText("x");
  EXPECT_EQ(w->panelChanges, 6) << "equal texts raise it too";
}

// Numbered lines, each different, so that a line lost, doubled or moved
// shows in the text read back.
String NumberedLines(int lines, const String& lineBreak) {
  String text;
  for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + " \xC3\xA4 x" + lineBreak;
  return text;
}

TEST_F(ControlEvents, ATextMadeOnAnotherThreadShowsAsTheTextWrittenDirectly) {
  auto w = Open<CountingWindow>();
  auto& panel = Control<TextPanel>(*w, "Panel");
  const std::vector<String> cases = {"one\rtwo", "one\r\ntwo\r\n", "", "no break", NumberedLines(40000, "\n"),
                                     NumberedLines(3, "\r\n") + "end"};
  for (const String& written : cases) {
    panel.SetText(written);
    const String direct = panel.Text();
    panel.SetText("something else");
    std::optional<PanelText> made;
    std::thread([&made, &written] { made.emplace(written); }).join();
    const int before = w->panelChanges;
    panel.SetText(std::move(*made));
    EXPECT_EQ(panel.Text(), direct) << written.substr(0, 40);
    EXPECT_EQ(w->panelChanges, before + 1) << "one text-change per write";
  }
  // The panel goes on as a panel: typed at the end, written again.
  panel.Type("z");
  EXPECT_EQ(panel.Text().substr(panel.Text().size() - 5), "\rendz");
  panel.SetText(PanelText("a\rb"));
  panel.SetText("c\nd");
  EXPECT_EQ(panel.Text(), "c\rd");
}

// A text made ready and never shown is let go of on the thread that holds it.
TEST_F(ControlEvents, ATextMadeAndNeverShownIsFreedWhereverItIs) {
  std::optional<PanelText> made(std::in_place, NumberedLines(100, "\n"));
  std::thread([&made] { made.reset(); }).join();
  EXPECT_FALSE(made.has_value());
}

TEST_F(ControlEvents, TabPanelRaisesChangeWithTheShownCaptionAndShowsOnlyItsOwnControls) {
  auto w = Open<CountingWindow>();
  auto& tabs = Control<TabStrip>(*w, "Tabs");
  auto& onFit = w->Add<TextLabel>("OnFit", {180, 40, 100, 20}, "fit");
  auto& onAnova = w->Add<TextLabel>("OnAnova", {180, 40, 100, 20}, "anova");
  onFit.PlaceOnPage(tabs, 0);
  onAnova.PlaceOnPage(tabs, 2);
  EXPECT_FALSE(onFit.Showing());
  EXPECT_FALSE(onAnova.Showing());

  tabs.SetValue(2);
  EXPECT_EQ(w->log, std::vector<String>{"ANOVA"});
  EXPECT_TRUE(onAnova.Showing());
  EXPECT_FALSE(onFit.Showing());
  tabs.SetValue(2);  // already shown: no change
  EXPECT_EQ(w->tabChanges, 1);

  ASSERT_TRUE(TestDriver::ClickTab(*w, "Tabs", "fit"));
  EXPECT_EQ(w->log.back(), "Fit");
  EXPECT_TRUE(onFit.Showing());

  // A control hidden by its own flag stays hidden when its tab shows.
  onAnova.SetVisible(false);
  tabs.SetValue(2);
  EXPECT_FALSE(onAnova.Showing());
  EXPECT_FALSE(onAnova.Visible());
  onAnova.SetVisible(true);
  EXPECT_TRUE(onAnova.Showing());
}

TEST_F(ControlEvents, NestedHandlersRunBeforeTheOuterHandlerContinues) {
  auto w = Open<CountingWindow>();
  auto& menu = Control<ChoiceMenu>(*w, "Menu");
  auto& field = Control<EntryField>(*w, "Field");
  std::vector<String> order;
  field.OnTextChange = [&] { order.push_back("field " + field.Text()); };
  menu.OnChange = [&] {
    order.push_back("menu begins");
    field.SetText(menu.Text());
    order.push_back("menu ends");
  };
  menu.SetSelectedIndex(0);
  EXPECT_EQ(order, (std::vector<String>{"menu begins", "field One", "menu ends"}));
}

TEST_F(ControlEvents, ButtonsRaiseActionForUserPressesOnly) {
  auto w = Open<CountingWindow>();
  auto& bevel = w->Add<CommandButton>("Play", {10, 200, 80, 24}, "Play", true);
  auto& box = w->Add<TickBox>("Stack", {100, 200, 80, 24}, "Stack");
  int actions = 0, ticks = 0;
  bevel.OnAction = [&] { ++actions; };
  box.OnAction = [&] { ++ticks; };
  bevel.SetValue(true);
  bevel.SetCaption("Stop");
  box.SetValue(true);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(ticks, 0);
  TestDriver::PressButton(*w, "Play");
  TestDriver::PressButton(*w, "Stack");
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(box.Value());
  bevel.SetEnabled(false);
  EXPECT_THROW(TestDriver::PressButton(*w, "Play"), TestDriver::Unreachable);
  bevel.Press();  // a press that reaches it anyway, as a shortcut would
  EXPECT_EQ(actions, 1) << "a disabled button does not press";
}

TEST_F(ControlEvents, SliderReportsEveryValueChangeAndKeepsItsValueWithinANewMaximum) {
  auto w = Open<CountingWindow>();
  auto& slider = Control<SliderBar>(*w, "Slider");
  TestDriver::DragSlider(*w, "Slider", 60);
  EXPECT_EQ(w->sliderChanges, 1);
  slider.SetMaximum(40);
  EXPECT_EQ(slider.Value(), 40);
  EXPECT_EQ(w->sliderChanges, 2);
  slider.SetValue(40);
  EXPECT_EQ(w->sliderChanges, 2);
}

TEST_F(ControlEvents, ProgressBarClampsValuesOutsideItsRange) {
  auto w = Open<CountingWindow>();
  auto& bar = w->Add<ProgressGauge>("Bar", {10, 250, 100, 10});
  bar.SetValue(50);
  EXPECT_EQ(bar.Value(), 50);
  bar.SetValue(-5);
  EXPECT_EQ(bar.Value(), 0);
  bar.SetValue(500);
  EXPECT_EQ(bar.Value(), 100);
}

TEST_F(ControlEvents, LabelsShowTextAsPlainText) {
  auto w = Open<CountingWindow>();
  auto& label = w->Add<TextLabel>("PValue", {10, 270, 200, 20});
  label.SetText("<0.0001");
  EXPECT_EQ(TestDriver::LabelText(*w, "PValue"), "<0.0001");
}

}  // namespace
