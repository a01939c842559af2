// Windows (open sequence, activation, the front-to-back list, anchors, the
// application window) and the menu bar (enabling, dispatch by name, the
// contextual copy, shortcut texts).

#include <gtest/gtest.h>

#include "platform/text.h"
#include "support/driver.h"
#include "support/fixture.h"

using namespace Platform;

namespace windows_menus_test {

// Each hook adds one entry that starts with the window's name, so a test can compare the order of
// events across several windows in one shared log. The log is held by reference and closing writes
// to it too, so it must still exist when the window closes.
class RecordingWindow : public TopWindow {
 public:
  explicit RecordingWindow(std::vector<String>& log, String name = "W", bool closeWhenOpened = false)
      : log_(log), name_(std::move(name)), closeWhenOpened_(closeWhenOpened) {}
  void BuildForm() override {
    log_.push_back(name_ + " build");
    SetTitle(name_);
    SetSize(300, 200);
  }
  void MakeControls() override {
    log_.push_back(name_ + " controls");
    auto& label = Add<TextLabel>("Label", {10, 10, 100, 20});
    // The entry is written when the event runs, not when the label is added. Its place after
    // "menus" in the expected log shows that a control's ready event waits until the whole form is
    // built and the menus are bound.
    label.OnReadyHandler = [this] { log_.push_back(name_ + " label ready"); };
  }
  void BindMenus() override { log_.push_back(name_ + " menus"); }
  void OnOpened() override {
    log_.push_back(name_ + " opened");
    // Closes the window from inside its own open event, after "opened" is logged, so the rest of
    // the opening has to cope with a window that is already closed.
    if (closeWhenOpened_) Close();
  }
  void OnActivated() override { log_.push_back(name_ + " activated"); }
  void OnClosing() override { log_.push_back(name_ + " closing"); }

 private:
  std::vector<String>& log_;
  String name_;
  bool closeWhenOpened_;
};

// The log outlives the windows, which the fixture closes after each test.
class Windows : public GuiTest {
 protected:
  std::vector<String> log;
};

TEST_F(Windows, OpeningBuildsTheFormThenRunsOpenEventsThenActivates) {
  auto w = Open<RecordingWindow>(log);
  // The whole log is compared, so an extra, missing or repeated event fails as surely as one out
  // of order.
  EXPECT_EQ(log, (std::vector<String>{"W build", "W controls", "W menus", "W label ready", "W opened", "W activated"}));
  EXPECT_TRUE(w->IsVisible());
  // The Platform:: is needed: inside these tests plain Windows names the fixture class, which
  // hides the platform's list.
  EXPECT_EQ(Platform::Windows::Front(), w.get());
  EXPECT_EQ(w->Width(), 300);
  EXPECT_EQ(w->Height(), 200);
  EXPECT_EQ(w->Title(), "W");
}

TEST_F(Windows, AWindowClosedInsideItsOpenEventNeverShows) {
  auto w = Open<RecordingWindow>(log, "W", true);
  EXPECT_TRUE(w->IsClosed());
  EXPECT_FALSE(w->IsVisible());
  EXPECT_EQ(Platform::Windows::Count(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "W closing"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "W activated"), 0);
  w->Close();  // closing again does nothing
  EXPECT_EQ(std::count(log.begin(), log.end(), "W closing"), 1);
}

TEST_F(Windows, TheListRunsFrontToBackAndClosingTheFrontActivatesTheNext) {
  auto a = Open<RecordingWindow>(log, "A");
  auto b = Open<RecordingWindow>(log, "B");
  ASSERT_EQ(Platform::Windows::Count(), 2);
  EXPECT_EQ(Platform::Windows::At(0), b.get());
  EXPECT_EQ(Platform::Windows::At(1), a.get());
  EXPECT_EQ(Platform::Windows::At(2), nullptr);

  log.clear();
  a->BringToFront();
  // The only entry is A's activation. B, which loses the front, records nothing.
  EXPECT_EQ(log, std::vector<String>{"A activated"});
  a->BringToFront();  // already in front: no new activation
  EXPECT_EQ(log.size(), 1u);

  log.clear();
  a->Close();
  // The closing window hears of it before the next one is activated, so A's closing hook runs
  // while B has not yet been told it is in front.
  EXPECT_EQ(log, (std::vector<String>{"A closing", "B activated"}));
  EXPECT_EQ(Platform::Windows::Front(), b.get());
  // A hidden window still counts as open.
  b->Hide();
  EXPECT_EQ(Platform::Windows::Count(), 1);
}

// The keys go to the window the system holds active, which need not be the
// front of the program's list: a window that opens another beside it (the
// data window its colour legend) takes the front back without the keys.
// Whichever way the active window closes, the keys pass to the front one of
// those left, and never to no window (the next Cmd+W would do nothing).
TEST_F(Windows, ClosingTheActiveWindowGivesTheKeysToTheFrontOneLeft) {
  // In the first pass B is both active and in front. In the second A is in front of the list while
  // B still holds the keys, so closing B must move the keys without the front changing.
  for (const bool frontTakenBack : {false, true}) {
    SCOPED_TRACE(frontTakenBack ? "the front taken back by the window beneath" : "the active window in front");
    auto a = Open<RecordingWindow>(log, "A");
    auto b = Open<RecordingWindow>(log, "B");
    TestDriver::Settle();
    ASSERT_EQ(Platform::Windows::Active(), b.get());
    if (frontTakenBack) a->BringToFront();
    TestDriver::Settle();
    // A precondition for the second pass: bringing A to the front of the list must have left B
    // active, or both passes would test the same case.
    ASSERT_EQ(Platform::Windows::Active(), b.get());
    b->Close();
    TestDriver::Settle();
    EXPECT_EQ(Platform::Windows::Front(), a.get());
    EXPECT_EQ(Platform::Windows::Active(), a.get());
    // Leaves none of this pass's windows open, so the next pass starts with only its own two.
    a->Close();
    TestDriver::Settle();
  }
}

TEST_F(Windows, ControlsKeepTheirDistanceToTheEdgesTheyAreAnchoredTo) {
  auto w = Open<RecordingWindow>(log);
  auto& fixed = w->Add<TextLabel>("Fixed", {10, 10, 50, 20});
  auto& right = w->Add<TextLabel>("Right", {240, 10, 50, 20});
  right.SetAnchors({false, true, true, false});
  auto& stretch = w->Add<DrawArea>("Canvas", {21, 78, 260, 45});
  stretch.SetAnchors({true, true, true, true});
  // The window grows from 300 by 200 to 400 by 260. The right-hand label keeps its 10 to the right
  // edge (300 - 240 - 50), so its left becomes 400 - 10 - 50 = 340. The canvas is held on all four
  // sides and takes up the growth: 260 + 100 = 360 wide and 45 + 60 = 105 high.
  w->SetSize(400, 260);
  EXPECT_DOUBLE_EQ(fixed.Rect().Left, 10);
  EXPECT_DOUBLE_EQ(right.Rect().Left, 340);
  EXPECT_DOUBLE_EQ(right.Rect().Width, 50);
  EXPECT_DOUBLE_EQ(stretch.Rect().Left, 21);
  EXPECT_DOUBLE_EQ(stretch.Rect().Width, 360);   // 19 to the right edge, as designed
  EXPECT_DOUBLE_EQ(stretch.Rect().Height, 105);  // 77 to the bottom edge
}

class ResizeCounter : public TopWindow {
 public:
  int steps = 0;
  // Sets a size while the form is being built; the test expects this to raise no step.
  void BuildForm() override { SetSize(300, 200); }
  void OnResizeStep() override { ++steps; }
};

TEST_F(Windows, ResizingRaisesAStepPerSizeChangeButOpeningDoesNot) {
  auto w = Open<ResizeCounter>();
  EXPECT_EQ(w->steps, 0);
  w->SetSize(320, 200);
  w->SetSize(340, 210);
  w->SetSize(340, 210);  // unchanged
  // Three calls but two steps: the second call changes width and height together and counts once,
  // and the third changes nothing.
  EXPECT_EQ(w->steps, 2);
}

TEST_F(Windows, SizesRespectMinimumAndMaximum) {
  auto w = Open<RecordingWindow>(log);
  w->SetMinimumSize(200, 150);
  w->SetMaximumSize(500, 400);
  // Each side is brought to its own limit: 100 by 100 becomes 200 by 150 here, and 900 by 900
  // becomes 500 by 400 below.
  w->SetSize(100, 100);
  EXPECT_EQ(w->Width(), 200);
  EXPECT_EQ(w->Height(), 150);
  w->SetSize(900, 900);
  EXPECT_EQ(w->Width(), 500);
  EXPECT_EQ(w->Height(), 400);
}

class FileShell : public AppShell {
 public:
  FileShell() : AppShell("5.0") {}
  std::vector<String> arrived;
  // Keeps only the file's name, so a path such as /tmp/a.csv is recorded as a.csv.
  void OnDocumentArrived(const FilePath& f) override { arrived.push_back(f.Name()); }
};

TEST_F(Windows, TheApplicationWindowShowsWhileNoOtherIsOpenAndClosingItQuits) {
  FileShell shell;
  shell.Start();
  EXPECT_TRUE(shell.ApplicationWindowShowing());
  auto w = Open<RecordingWindow>(log);
  EXPECT_FALSE(shell.ApplicationWindowShowing());
  w->Close();
  EXPECT_TRUE(shell.ApplicationWindowShowing());
  // Closing this window leaves a request to quit that can be read afterwards; the shell itself is
  // still there to be asked.
  shell.CloseApplicationWindow();
  EXPECT_TRUE(shell.QuitRequested());
}

TEST_F(Windows, DroppedAndDeliveredFilesReachTheDocumentHook) {
  FileShell shell;
  auto w = Open<RecordingWindow>(log);
  // One file is dropped on a window that has no file hook of its own, the other is delivered to
  // the program. Both must reach the shell, in that order, though the shell was never started.
  TestDriver::DropFilesOn(*w, {"/tmp/a.csv"});
  TestDriver::DeliverFiles({"/data/b.txt"});
  EXPECT_EQ(shell.arrived, (std::vector<String>{"a.csv", "b.txt"}));
}

// --- menus

struct MenuSetUp {
  MenuSetUp() {
    // Every test's fixture makes a MenuSetUp, so this keeps a bar that already has TestMenu from
    // getting it twice. Menus() is the platform's function here because the fixture class of that
    // name is declared further down; below that class the call needs Platform:: in front.
    if (Menus().Find("TestMenu")) return;
    MenuNode& menu = Menus().AddMenu("TestMenu", "Test");
    menu.AddItem("TestClose", "Close", "Cmd+W");
    menu.AddItem("TestCopy", "Copy", "Cmd+C");
    menu.AddSeparator();
    MenuNode& colour = menu.AddMenu("TestColour", "Colour");
    colour.AddItem("TestNone", "None").SetTag(0);
    colour.AddItem("TestRed", "Red").SetTag(1);
  }
};

// Stands for the application's side of a command: it counts the copies that reach it apart from
// those a window handles, and enables TestCopy only while enableCopy is set.
class CountingShell : public AppShell {
 public:
  CountingShell() : AppShell("5.0") {
    BindMenuHandler("TestCopy", [this] { ++appCopies; });
  }
  int appCopies = 0;
  bool enableCopy = true;
  void OnUpdateMenus(MenuModel& m) override {
    if (enableCopy) m.Enable("TestCopy");
  }
};

class MenuWindow : public TopWindow {
 public:
  int closes = 0, copies = 0;
  // The answer the copy handler gives: true ends the command at the window, false lets it go on to
  // the application's handler.
  bool copyHandled = true;
  void BuildForm() override { SetSize(200, 100); }
  void BindMenus() override {
    BindMenuHandler("TestClose", [this] {
      ++closes;
      // The window closes while its own handler is still running. The tests hold the window
      // themselves, so its count can be read after it has closed.
      Close();
      return true;
    });
    BindMenuHandler("TestCopy", [this] {
      ++copies;
      return copyHandled;
    });
    BindMenuHandler("FilePrint", [] { return true; });  // an item the bar lacks
  }
  // Enables TestClose alone; whether TestCopy can be chosen while this window is in front is left
  // to the shell.
  void OnUpdateMenus(MenuModel& m) override { m.Enable("TestClose"); }
};

class Menus : public GuiTest {
 protected:
  MenuSetUp setUp;
};

TEST_F(Menus, AChosenItemRunsTheFrontWindowsHandlerAndADisabledOneRunsNothing) {
  CountingShell shell;
  auto w = Open<MenuWindow>();
  // Cleared after the window has opened, so the answers below must come from the flag as it stands
  // now and not from an earlier enabling pass.
  shell.enableCopy = false;
  EXPECT_FALSE(TestDriver::MenuItemEnabled("TestCopy"));
  EXPECT_FALSE(TestDriver::ChooseMenuItem("TestCopy"));
  EXPECT_EQ(w->copies + shell.appCopies, 0);

  EXPECT_TRUE(TestDriver::ChooseMenuItem("testclose"));  // names ignore case
  EXPECT_EQ(w->closes, 1);
  EXPECT_TRUE(w->IsClosed());
  // With no window open, nothing enables Close.
  EXPECT_FALSE(TestDriver::ChooseMenuItem("TestClose"));
  EXPECT_EQ(w->closes, 1);
  EXPECT_FALSE(TestDriver::ChooseMenuItem("NoSuchItem"));
}

TEST_F(Menus, AWindowHandlerReturningFalsePassesTheCommandToTheApplication) {
  CountingShell shell;
  auto w = Open<MenuWindow>();
  ASSERT_TRUE(TestDriver::ChooseMenuItem("TestCopy"));
  EXPECT_EQ(w->copies, 1);
  EXPECT_EQ(shell.appCopies, 0);
  w->copyHandled = false;
  ASSERT_TRUE(TestDriver::ChooseMenuItem("TestCopy"));
  // The window is asked first each time, so its count rises even when it declines. Only the
  // declined command is counted by the application as well.
  EXPECT_EQ(w->copies, 2);
  EXPECT_EQ(shell.appCopies, 1);
}

TEST_F(Menus, AnItemsOwnActionRunsInsteadOfHandlersAndThePopUpCopyRunsIt) {
  CountingShell shell;
  MenuNode* red = Platform::Menus().Find("TestRed");
  ASSERT_NE(red, nullptr);
  Integer chosenTag = -1;
  // The action holds chosenTag by reference while the item belongs to the menu bar, which outlives
  // this test. That is why the action is cleared at the end.
  red->OwnAction = [&](MenuNode& item) {
    chosenTag = item.Tag();
    item.SetChecked(true);
  };
  // Neither CountingShell nor MenuWindow enables TestRed, so the test brings a shell that does.
  struct Enabler : CountingShell {
    void OnUpdateMenus(MenuModel& m) override { m.Enable("TestRed"); }
  } enabler;
  // Has to be set before the pop-up opens, and serves one pop-up only: the second one below is
  // dismissed without a choice.
  TestDriver::ChooseInNextPopUp("TestRed");
  PopUpCopyAtPointer(*Platform::Menus().Find("TestColour"));
  EXPECT_EQ(chosenTag, 1);
  EXPECT_TRUE(red->Checked());
  // The copy lists the submenu's items in their order, including TestNone, which this test does
  // not enable.
  EXPECT_EQ(LastPopUpItems(), (std::vector<String>{"TestNone", "TestRed"}));
  // A pop-up dismissed without a choice runs nothing.
  chosenTag = -1;
  PopUpCopyAtPointer(*Platform::Menus().Find("TestColour"));
  EXPECT_EQ(chosenTag, -1);
  red->OwnAction = nullptr;
}

TEST_F(Menus, ASubmenuEmptiedAndRefilledOffersOnlyItsNewItems) {
  MenuNode& menu = Platform::Menus().Root().AddMenu("RefillMenu", "Refill");
  menu.AddItem("RefillOld", "Old");
  struct Enabler : AppShell {
    Enabler() : AppShell("5.0") {}
    void OnUpdateMenus(MenuModel& m) override { m.Enable("RefillNew"); }
  } shell;
  menu.RemoveAllChildren();
  EXPECT_EQ(Platform::Menus().Find("RefillOld"), nullptr);
  MenuNode& fresh = menu.AddItem("RefillNew", "New");
  fresh.SetTag(7);
  Integer ran = 0;
  fresh.OwnAction = [&](MenuNode& item) { ran = item.Tag(); };
  EXPECT_FALSE(TestDriver::ChooseMenuItem("RefillOld"));
  EXPECT_TRUE(TestDriver::ChooseMenuItem("RefillNew"));
  // The 7 can only come from the new item's tag, so the action was handed the item that was
  // chosen.
  EXPECT_EQ(ran, 7);
  EXPECT_EQ(menu.ChildCount(), 1);
}

// A menu of many items (a wide table's Edit > Colour) takes most of them
// only when it first opens: their ticks and their choosing are the same
// before and after.
TEST_F(Menus, TheItemsOfALongMenuKeepTheirTicksAndRunWhenItFirstOpens) {
  MenuNode& menu = Platform::Menus().Root().AddMenu("LongMenu", "Long");
  for (int k = 0; k < 200; ++k) menu.AddItem("LongItem" + std::to_string(k), "Item " + std::to_string(k)).SetTag(k);
  // Ticks are set before the menu has ever opened. Item 10 is ticked and then cleared, so it must
  // end with none: the last setting counts, not the fact that one was made.
  menu.ChildAt(150).SetChecked(true);
  menu.ChildAt(149).SetChecked(true);
  menu.ChildAt(10).SetChecked(true);
  menu.ChildAt(10).SetChecked(false);
  struct Enabler : AppShell {
    Enabler() : AppShell("5.0") {}
    void OnUpdateMenus(MenuModel& m) override { m.Enable("LongItem150"); }
  } shell;
  Integer ran = -1;
  menu.ChildAt(150).OwnAction = [&](MenuNode& item) { ran = item.Tag(); };
  EXPECT_TRUE(menu.ChildAt(150).ShowsTick());
  EXPECT_FALSE(menu.ChildAt(10).ShowsTick());
  EXPECT_FALSE(menu.ChildAt(151).ShowsTick());
  // Chosen from the open menu with the keys, as the user does.
  ASSERT_TRUE(ChooseMenuItemWithKeys("LongItem150"));
  EXPECT_EQ(ran, 150);
  EXPECT_TRUE(menu.ChildAt(149).ShowsTick());
  EXPECT_FALSE(menu.ChildAt(10).ShowsTick());
  // A tick set after the menu has opened must show as well as those set before.
  menu.ChildAt(199).SetChecked(true);
  EXPECT_TRUE(menu.ChildAt(199).ShowsTick());
}

// Items added to be made later are made only when the menu opens or one
// of their names is looked up, in order after the items made, with the
// ticks and shortcuts they were given, and run as items made at once.
TEST_F(Menus, ItemsMadeLaterComeWhenNeededWithTheirTicksAndShortcuts) {
  MenuNode& menu = Platform::Menus().Root().AddMenu("LaterMenu", "Later");
  menu.AddItem("LaterFirst", "First");
  Integer made = 0, ran = -1;
  // Makes the item for place k, counting from 0. The count shows when items are made, and each
  // item carries k as its tag so that its action can report which one ran. The actions refer to
  // ran, so it must outlive their use.
  auto make = [&](Integer k) {
    ++made;
    auto item = std::make_unique<MenuNode>(MenuNode::Kind::Item, "LaterItem" + std::to_string(k), "Item");
    item->SetTag(k);
    item->OwnAction = [&ran](MenuNode& chosen) { ran = chosen.Tag(); };
    if (k == 150) item->SetChecked(true);
    if (k == 7) item->SetShortcut("Shift+Option+Cmd+J");
    return item;
  };
  // The last argument tells from a name alone whether it could belong to an item not yet made. It
  // compares the first nine characters, the length of "LaterItem", ignoring case: laterItem7
  // passes, while LaterFirst and NoSuchLaterName do not and so make nothing. A name shorter than
  // nine is compared as it is.
  menu.AddItemsLater(200, make, [](const String& name) { return SameText(name.substr(0, 9), "LaterItem"); });
  // Items still to be made are counted: one made at once and 200 later.
  EXPECT_EQ(menu.ChildCount(), 201);
  CountingShell plain;
  auto w = Open<MenuWindow>();
  UpdateMenus();
  EXPECT_NE(Platform::Menus().Find("LaterFirst"), nullptr);
  EXPECT_EQ(Platform::Menus().Find("NoSuchLaterName"), nullptr);
  EXPECT_EQ(made, 0) << "an enabling pass and other names make none";
  EXPECT_FALSE(menu.ChildMade(1));

  MenuNode* seven = Platform::Menus().Find("laterItem7");
  ASSERT_NE(seven, nullptr);
  // Looking up one name makes the whole batch, not just the item asked for.
  EXPECT_EQ(made, 200);
  // LaterFirst holds place 0, so item k stands at place k + 1: item 7 at 8, item 199 at 200, and
  // the ticked item 150 at 151.
  EXPECT_EQ(seven, &menu.ChildAt(8));
  EXPECT_EQ(menu.ChildAt(200).Name(), "LaterItem199");
  EXPECT_EQ(seven->Shortcut(), "Shift+Option+Cmd+J");
  EXPECT_TRUE(menu.ChildAt(151).ShowsTick());
  EXPECT_FALSE(menu.ChildAt(150).ShowsTick());
  // This shell comes only now because its enabling pass names items of the later batch; the checks
  // above need a pass that names none of them.
  struct Enabler : AppShell {
    Enabler() : AppShell("5.0") {}
    void OnUpdateMenus(MenuModel& m) override {
      m.Enable("LaterItem7");
      m.Enable("LaterItem150");
    }
  } shell;
  ASSERT_TRUE(TestDriver::PressShortcut("Shift+Option+Cmd+J"));
  EXPECT_EQ(ran, 7);
  ASSERT_TRUE(ChooseMenuItemWithKeys("LaterItem150"));
  EXPECT_EQ(ran, 150);

  // The next batch is made by the same function and has the same names. With the first batch still
  // in place, LaterItem2 would be found there.
  menu.RemoveAllChildren();
  // Items made when their menu opens; a menu of such items alone opens.
  MenuNode& alone = Platform::Menus().Root().AddMenu("LaterAlone", "Alone");
  made = 0;
  // Answers false for every name, so no look-up can call for these items and only the opening of
  // the menu makes them.
  alone.AddItemsLater(3, make, [](const String&) { return false; });
  EXPECT_TRUE(alone.Opens());
  EXPECT_EQ(made, 0);
  struct AloneEnabler : AppShell {
    AloneEnabler() : AppShell("5.0") {}
    void OnUpdateMenus(MenuModel& m) override { m.Enable("LaterItem2"); }
  } aloneShell;
  TestDriver::ChooseInNextPopUp("LaterItem2");
  PopUpCopyAtPointer(alone);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(LastPopUpItems(), (std::vector<String>{"LaterItem0", "LaterItem1", "LaterItem2"}));
  EXPECT_EQ(ran, 2);
  alone.RemoveAllChildren();
  EXPECT_EQ(Platform::Menus().Find("LaterItem2"), nullptr);
}

// Looked up again and again (as an enabling pass does), names are found
// through the index as by walking the menus: letter case ignored, a name
// given twice finds its first item, an unknown name none.
TEST_F(Menus, RepeatedLookUpsFindWhatAWalkOfTheMenusFinds) {
  MenuNode& menu = Platform::Menus().Root().AddMenu("IndexMenu", "Index");
  std::vector<MenuNode*> items;
  // Found items are compared by address, so the items already added must stay where they are while
  // hundreds more join the menu.
  for (int k = 0; k < 300; ++k) items.push_back(&menu.AddItem("IndexItem" + std::to_string(k), "Item"));
  MenuNode& sub = menu.AddMenu("IndexSub", "Sub");
  // The same name as IndexItem7 but for letter case, and further on in the menus, so a look-up
  // must go on giving the earlier item.
  MenuNode& again = sub.AddItem("indexitem7", "Again");
  // The rounds repeat the same look-ups so that an answer remembered from an earlier one is tested
  // as well as the first.
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 300; ++k) {
      // Odd numbers are asked for in capitals. For 7 the name is INDEXITEM7, which fits two items
      // and must give the first.
      const String name = (k % 2 ? "INDEXITEM" : "IndexItem") + std::to_string(k);
      ASSERT_EQ(Platform::Menus().Find(name), items[static_cast<std::size_t>(k)]) << name;
    }
    EXPECT_EQ(Platform::Menus().Find("indexsub"), &sub);
    EXPECT_EQ(Platform::Menus().Find("IndexItem300"), nullptr);
    // The beginning of many names but the whole of none: only a complete name is found.
    EXPECT_EQ(Platform::Menus().Find("IndexItem"), nullptr);
  }
  EXPECT_NE(&again, items[7]);
  menu.RemoveAllChildren();
  // The names were looked up just before, so an index that kept removed items would still answer
  // here.
  EXPECT_EQ(Platform::Menus().Find("IndexItem3"), nullptr);
}

TEST_F(Menus, ShortcutsMapCommandToCtrlOptionToAltAndControlToMeta) {
  // The modifiers come out in a fixed order whatever order they were given in, so Shift+Cmd+S
  // gives Ctrl+Shift+S, and a small letter becomes a capital. A specification with an unknown
  // modifier gives no text at all, rather than the key without it.
  const std::vector<std::pair<String, String>> cases = {
      {"Cmd+W", "Ctrl+W"},          {"cmd+a", "Ctrl+A"},           {"Shift+Cmd+S", "Ctrl+Shift+S"},
      {"Option+Cmd+C", "Ctrl+Alt+C"}, {"Control+K", "Meta+K"},     {"Cmd+0", "Ctrl+0"},
      {"Cmd+Left", "Ctrl+Left"},    {"", ""},                      {"Hyper+W", ""},
  };
  for (auto& [spec, text] : cases) EXPECT_EQ(ShortcutKeyText(spec), text) << spec;
}

TEST_F(Menus, ModifierStateComesFromTheSeamWhileTestsHoldKeys) {
  EXPECT_EQ(CurrentModifiers(), Modifiers{});
  // The arguments are Shift, Option and Control in that order, as the checks below show; Command,
  // not given, stays up.
  TestDriver::HoldModifiers(true, false, true);
  Modifiers held = CurrentModifiers();
  EXPECT_TRUE(held.Shift);
  EXPECT_FALSE(held.Option);
  EXPECT_TRUE(held.Control);
  EXPECT_FALSE(held.Command);
  // A command reads the keys held while it runs.
  CountingShell shell;
  bool shiftSeen = false;
  shell.BindMenuHandler("TestCopy", [&] { shiftSeen = CurrentModifiers().Shift; });
  ASSERT_TRUE(TestDriver::ChooseMenuItem("TestCopy"));
  EXPECT_TRUE(shiftSeen);
  // The keys stay held until released; without this the check below would still see Shift.
  TestDriver::ReleaseModifiers();
  EXPECT_FALSE(CurrentModifiers().Shift);
}



class SheetWindow : public TopWindow {
 public:
  // The parent is a plain pointer that the sheet does not own. It is used only while the form is
  // built, so the parent must exist when the sheet opens but may be gone later.
  explicit SheetWindow(TopWindow* parent) : parent_(parent) {}
  void BuildForm() override {
    WindowStyle style;
    style.Kind = WindowKind::Sheet;
    SetStyle(style);
    SetSheetParent(parent_);
    SetSize(200, 100);
  }
  void MakeControls() override {
    auto& ok = Add<CommandButton>("OK", {110, 60, 80, 24}, "OK");
    ok.SetRole(CommandButton::Role::Default);
    ok.OnAction = [this] { Close(); };
  }

 private:
  TopWindow* parent_;
};

class PlainWindow : public TopWindow {
  void BuildForm() override { SetSize(300, 200); }
};

// Records the code of each key that reaches the window and takes only "7", so the result of a key
// press shows whether the window accepted it.
class KeyWindow : public SheetWindow {
 public:
  using SheetWindow::SheetWindow;
  std::vector<Integer> keys;
  bool OnKey(const KeyPress& k) override {
    keys.push_back(k.Code());
    return k.Text == "7";
  }
};

TEST_F(Windows, ReturnPressesTheDefaultButtonAndOtherKeysReachTheWindow) {
  auto parent = Open<PlainWindow>();
  auto sheet = Open<KeyWindow>(parent.get());
  EXPECT_TRUE(TestDriver::PressKey(*sheet, "7"));
  EXPECT_FALSE(TestDriver::PressKey(*sheet, "x"));
  EXPECT_FALSE(TestDriver::PressKey(*sheet, "\x1b")) << "no cancel button: Escape reaches the window";
  // The codes are those of the characters 7, x and Escape. Keys the window refuses are recorded
  // too, since OnKey notes the code before it answers.
  EXPECT_EQ(sheet->keys, (std::vector<Integer>{55, 120, 27}));
  EXPECT_FALSE(sheet->IsClosed());
  EXPECT_TRUE(TestDriver::PressKey(*sheet, "\r"));
  EXPECT_TRUE(sheet->IsClosed()) << "the default button OK closes the sheet";
}

TEST_F(Windows, ASheetIsFrontWhileOpenAndClosesWithItsParent) {
  auto parent = Open<PlainWindow>();
  auto sheet = Open<SheetWindow>(parent.get());
  EXPECT_EQ(Platform::Windows::Front(), sheet.get());
  TestDriver::PressButton(*sheet, "OK");
  EXPECT_TRUE(sheet->IsClosed());
  EXPECT_EQ(Platform::Windows::Front(), parent.get());

  auto second = Open<SheetWindow>(parent.get());
  // The sheet is not closed by the test itself: closing the parent must do it, leaving no window
  // in the list.
  parent->Close();
  EXPECT_TRUE(second->IsClosed());
  EXPECT_EQ(Platform::Windows::Count(), 0);
  // Lets go of the parent while the test still holds the sheet, then runs the event loop so that
  // anything put off until then happens before the sheet is used again.
  parent.reset();
  TestDriver::Settle();
  // The sheet outlives its parent's frame safely.
  EXPECT_EQ(second->Title(), "");
}


}  // namespace
