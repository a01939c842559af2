#pragma once
// The one menu bar, built in code and shown by every document window.
//
// Items carry an internal name (FileClose) apart from their caption
// ("Close"). Nothing is enabled by itself: before a menu opens and before a
// shortcut fires, every item is disabled, then the front window's and the
// application's enabling hooks run, and an item is enabled when either
// enabled it. A chosen item runs its own action when it has one; otherwise the
// front window's handler bound to its name, and when that is missing or
// returns false, the application's handler of that name.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace Platform {

struct MenuNodeNative;

// "Cmd+W", "Shift+Cmd+S", "Option+Cmd+X", "Control+K" (case ignored).
// Cmd becomes Ctrl, Option Alt, Control Meta. The portable text that the
// key-sequence parser reads, "Ctrl+W"; "" for an empty or unreadable text.
String ShortcutKeyText(const String& keys);

class MenuNode {
 public:
  enum class Kind { Menu, Item, Separator };

  MenuNode(Kind kind, String name, String caption);
  virtual ~MenuNode();
  MenuNode(const MenuNode&) = delete;
  MenuNode& operator=(const MenuNode&) = delete;

  Kind NodeKind() const { return kind_; }
  const String& Name() const { return name_; }
  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);
  const String& Shortcut() const { return shortcut_; }
  void SetShortcut(const String& keys);
  Integer Tag() const { return tag_; }
  void SetTag(Integer tag) { tag_ = tag; }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // Whether the item shows a tick on screen.
  bool ShowsTick() const;
  // The enabled state of the last enabling pass (set by the hooks).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // An item's own action, which runs in place of the handlers bound by name
  // (the program's Edit > Colour items). Subclasses may override RunOwnAction
  // instead; it returns false when the item has no action of its own.
  std::function<void(MenuNode&)> OwnAction;
  virtual bool RunOwnAction();

  // Children of a menu (a submenu is a menu inside a menu).
  MenuNode& AddMenu(const String& name, const String& caption);
  MenuNode& AddItem(const String& name, const String& caption, const String& shortcut = "");
  // Adds an item object of the program's own class (a MenuNode subclass).
  MenuNode& AddNode(std::unique_ptr<MenuNode> node);
  void AddSeparator();
  // Adds count items after the entries the menu holds, item k made by
  // make(k) only when the items are needed: when the menu opens, when
  // ChildAt reaches one, or when a look-up by name asks for a name that
  // names(name) says may be one of theirs. Till then the menu keeps no
  // record of them (Edit > Colour of a table of 10^6 columns). They are
  // made all together, in order, as AddNode adds them; an entry added
  // meanwhile makes them first. An item's shortcut and tick, given by make,
  // take effect when it is made.
  void AddItemsLater(Integer count, std::function<std::unique_ptr<MenuNode>(Integer)> make,
                     std::function<bool(const String&)> names);
  void RemoveAllChildren();
  // The entries, also those still to be made.
  Integer ChildCount() const { return static_cast<Integer>(children_.size()) + (later_ ? later_->count : 0); }
  MenuNode& ChildAt(Integer i) const;
  // Whether entry i is made: a walk over what the menu holds stops at the
  // first that is not.
  bool ChildMade(Integer i) const { return i >= 0 && i < static_cast<Integer>(children_.size()); }
  MenuNode* Parent() const { return parent_; }
  // Whether a menu can be opened: a menu with no entries cannot (an empty
  // submenu popped up has no size, and on X11 the window made for it then
  // never takes the entries added later).
  bool Opens() const;

  // The item or menu of that name in this subtree (case ignored), or null.
  MenuNode* Find(const String& name);

  MenuNodeNative& Native() const { return *native_; }

 private:
  friend class MenuModel;
  struct RootTag {};
  explicit MenuNode(RootTag);  // the bar itself: no menu of its own
  void Adopt(MenuNode& child);
  // Gives the native menu the entries it does not hold yet.
  void AttachEntries();
  void FollowEmptiness();  // a menu's own action is enabled while it has entries
  // Makes the items added by AddItemsLater.
  void MakeLaterItems();
  struct LaterItems {
    Integer count = 0;
    std::function<std::unique_ptr<MenuNode>(Integer)> make;
    std::function<bool(const String&)> names;
  };
  std::unique_ptr<LaterItems> later_;
  Kind kind_;
  String name_;
  String caption_;
  String shortcut_;
  Integer tag_ = 0;
  bool checked_ = false;
  bool enabled_ = false;
  MenuNode* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuNode>> children_;
  std::unique_ptr<MenuNodeNative> native_;
};

// The whole menu bar: its top-level menus are the children of Root().
class MenuModel {
 public:
  MenuModel();
  MenuModel(const MenuModel&) = delete;
  MenuModel& operator=(const MenuModel&) = delete;
  MenuNode& Root() { return root_; }
  MenuNode& AddMenu(const String& name, const String& caption) { return root_.AddMenu(name, caption); }
  // As Root().Find, through an index of the names kept while the menus
  // stay as they are: the enabling pass looks up every item it enables, and
  // the menus may hold a million items (Edit > Colour of a wide table).
  MenuNode* Find(const String& name);

  // Enables the item of that name (for the enabling hooks); unknown names are
  // ignored, so a window may enable items the bar does not carry.
  void Enable(const String& name, bool enabled = true);

 private:
  void IndexNames();
  MenuNode root_;
  // By the hash of the name in small letters, open addressed (a null node:
  // an empty slot); of a name, the first in Find's order. No name is copied,
  // which a million items would make a million small blocks of.
  std::vector<std::pair<std::uint64_t, MenuNode*>> byName_;
  std::uint64_t indexed_ = ~std::uint64_t{0};     // the menus' change count the index was made at
  bool plainNames_ = true;                        // every name is ASCII, which the index can tell apart
  std::uint64_t seen_ = ~std::uint64_t{0};        // the change count the walks below were made at
  int walks_ = 0;                                 // look-ups made by walking since then
  static constexpr int kWalksBeforeIndex = 8;
};

// The shared menu bar of the running program.
MenuModel& Menus();

// Runs the enabling pass for the front window.
void UpdateMenus();
// Chooses the item of that name as the user would: runs the enabling pass,
// then, if the item came out enabled, dispatches it. True when it ran.
bool ChooseMenuItem(const String& name);
// Chooses the item of that name from the keyboard (for tests): its menu
// opens with the item highlighted, the modifier keys held now go down,
// Return is pressed, and the keys come up again. True when the item ran.
bool ChooseMenuItemWithKeys(const String& name);

// Presses keys written as for SetShortcut ("Cmd+C", "Cmd+A") as the
// keyboard does, in the front window: the control with the keyboard focus
// may take them first (a text field copies its selection, selects all), else
// the menu item whose shortcut they are runs. True when either took them.
bool PressShortcutKeys(const String& keys);

// A copy of a menu (with its submenus) popped up at the pointer; choosing an
// item of the copy runs the item exactly as from the menu bar. Returns when
// the pop-up closes. Tests answer it through SetPopUpChoiceForTesting.
void PopUpCopyAtPointer(MenuNode& menu);
// Test seam: the next pop-ups are not shown; each chooses the item of the
// queued name ("" chooses nothing). With no queued answer in test mode a
// pop-up chooses nothing.
void AnswerNextPopUp(const String& itemName);
// The names of the items the last pop-up offered (for tests).
std::vector<String> LastPopUpItems();
// Test seam: the next pop-up is shown and its loop runs; `act` runs inside
// that loop, as an event that comes while the pop-up is open (another window
// brought to the front, a window closed), and then the pop-up closes with
// nothing chosen.
void WhileNextPopUpIsOpen(std::function<void()> act);

}  // namespace Platform
