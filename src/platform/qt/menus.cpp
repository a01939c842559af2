// The shared menu bar on QMenu and QAction objects that every window's menu
// bar (and every window without one) shares, so captions, ticks and enabling
// stay in step. Qt has no enabling pass: the layer runs its own before a menu
// opens and before a shortcut fires.

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <deque>
#include <functional>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/coop.h"
#include "platform/menus.h"
#include "platform/qt/native.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {

namespace {

std::vector<QPointer<QMenuBar>> menuBars;
// Counts the changes of the menus' entries (added, removed), so that the
// index of their names knows when to be made again.
std::uint64_t menuChanges = 0;
// The menus holding items still to be made (AddItemsLater).
Integer menusWithLaterItems = 0;

bool PlainText(const String& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The hash of an ASCII name in small letters.
std::uint64_t SmallLetterHash(const String& s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    h *= 1099511628211ULL;
  }
  return h;
}

// Where a hash's probes start among mask + 1 slots.
std::size_t FirstSlot(std::uint64_t hash, std::size_t mask) {
  return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}
std::deque<String> popUpAnswers;
std::vector<String> lastPopUpItems;
std::function<void()> whileNextPopUpOpen;

void ChooseNode(MenuNode& item);

// An item's action, made when first needed with the item's caption and tick.
QAction* ActionOf(MenuNode& item) {
  MenuNodeNative& native = item.Native();
  if (native.action || item.NodeKind() != MenuNode::Kind::Item) return native.action;
  native.ownedAction = std::make_unique<QAction>(Q(item.Caption()));
  native.action = native.ownedAction.get();
  native.action->setShortcutContext(Qt::WindowShortcut);
  if (native.checkable) {
    native.action->setCheckable(true);
    native.action->setChecked(item.Checked());
  }
  QObject::connect(native.action, &QAction::triggered, [&item] { ChooseNode(item); });
  return native.action;
}

void DispatchItem(MenuNode& item) {
  BusyGuard busy;
  if (item.RunOwnAction()) return;
  if (TopWindow* front = Windows::Front()) {
    std::optional<bool> handled = front->RunMenuHandler(item.Name());
    if (handled && *handled) return;
  }
  Shell().RunMenuHandler(item.Name());
}

void ChooseNode(MenuNode& item) {
  UpdateMenus();
  if (item.Enabled()) DispatchItem(item);
}

// Items still to be made are disabled when made, as the pass leaves them.
void DisableAll(MenuNode& node) {
  for (Integer i = 0; node.ChildMade(i); ++i) {
    MenuNode& child = node.ChildAt(i);
    if (child.NodeKind() == MenuNode::Kind::Item) child.SetEnabled(false);
    DisableAll(child);
  }
}

void CollectActions(MenuNode& node, std::vector<QAction*>& out) {
  for (Integer i = 0; i < node.ChildCount(); ++i) {
    MenuNode& child = node.ChildAt(i);
    if (child.NodeKind() == MenuNode::Kind::Item) out.push_back(ActionOf(child));
    CollectActions(child, out);
  }
}

// While a menu is open, its items show the enabling pass; outside, every
// action stays enabled so that its shortcut can fire (the trigger runs the
// pass and drops a disabled command).
void ShowEnabling(MenuNode& menu, bool fromPass) {
  for (Integer i = 0; menu.ChildMade(i); ++i) {
    MenuNode& child = menu.ChildAt(i);
    if (child.NodeKind() == MenuNode::Kind::Item && child.Native().action)
      child.Native().action->setEnabled(fromPass ? child.Enabled() : true);
  }
}

// The items that have a shortcut, which a window without a menu bar carries.
void CollectShortcutActions(MenuNode& node, std::vector<QAction*>& out) {
  for (Integer i = 0; node.ChildMade(i); ++i) {
    MenuNode& child = node.ChildAt(i);
    if (child.NodeKind() == MenuNode::Kind::Item && !child.Shortcut().empty()) out.push_back(ActionOf(child));
    CollectShortcutActions(child, out);
  }
}

// Windows without a menu bar carry every item action that has a shortcut,
// so that the shortcut fires there too.
void CarryShortcut(QAction* action) {
  for (Integer i = 0; i < Windows::Count(); ++i) {
    TopWindow* w = Windows::At(i);
    if (w->Native().frame && !w->Native().menuBar) w->Native().frame->addAction(action);
  }
}

void CollectItemNames(MenuNode& node, std::vector<String>& out) {
  for (Integer i = 0; i < node.ChildCount(); ++i) {
    MenuNode& child = node.ChildAt(i);
    if (child.NodeKind() == MenuNode::Kind::Item) out.push_back(child.Name());
    CollectItemNames(child, out);
  }
}

void FillCopy(QMenu& copy, MenuNode& menu) {
  for (Integer i = 0; i < menu.ChildCount(); ++i) {
    MenuNode& child = menu.ChildAt(i);
    switch (child.NodeKind()) {
      case MenuNode::Kind::Item:
        copy.addAction(ActionOf(child));
        break;
      case MenuNode::Kind::Separator:
        copy.addSeparator();
        break;
      case MenuNode::Kind::Menu: {
        QMenu* sub = copy.addMenu(Q(child.Caption()));
        FillCopy(*sub, child);
        break;
      }
    }
  }
}

// Option (Alt) held down while an item is chosen from an open menu selects
// the item's alternative (About with Option opens the dialogue window). Qt
// closes an open menu when Alt goes down, so the key is kept from the menu:
// it can then be held while the item is clicked or chosen with Return.
class KeepsMenuOpenOnOption : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

KeepsMenuOpenOnOption& OptionKeeper() {
  static auto* keeper = new KeepsMenuOpenOnOption();  // lives as long as the menus
  return *keeper;
}

}  // namespace

String ShortcutKeyText(const String& keys) {
  String trimmed = TrimBlanks(keys);
  if (trimmed.empty()) return "";
  bool ctrl = false, alt = false, shift = false, meta = false;
  String key;
  Integer n = FieldCount(trimmed, "+");
  for (Integer i = 1; i <= n; ++i) {
    String part = TrimBlanks(FieldAt(trimmed, "+", i));
    if (i == n) {
      // "Cmd++" ends in an empty field followed by another: the plus key.
      key = part.empty() ? String(1, '+') : part;
      break;
    }
    if (part.empty()) {
      if (i == n - 1 && TrimBlanks(FieldAt(trimmed, "+", n)).empty()) {
        key = String(1, '+');
        break;
      }
      return "";
    }
    if (SameText(part, "Cmd") || SameText(part, "Command")) ctrl = true;
    else if (SameText(part, "Option") || SameText(part, "Opt") || SameText(part, "Alt")) alt = true;
    else if (SameText(part, "Control")) meta = true;
    else if (SameText(part, "Shift")) shift = true;
    else return "";
  }
  if (key.empty()) return "";
  if (CharCount(key) == 1) {
    key = S(Q(key).toUpper());
  }
  // Built as a QString: g++ 12 mis-warns on appending literals to std::string.
  QString text;
  if (ctrl) text += "Ctrl+";
  if (alt) text += "Alt+";
  if (shift) text += "Shift+";
  if (meta) text += "Meta+";
  text += Q(key);
  QKeySequence seq = QKeySequence::fromString(text, QKeySequence::PortableText);
  if (seq.isEmpty() || seq[0].key() == Qt::Key_unknown) return "";
  return S(text);
}

// --- MenuNode

MenuNode::MenuNode(Kind kind, String name, String caption)
    : kind_(kind), name_(std::move(name)), caption_(std::move(caption)), native_(std::make_unique<MenuNodeNative>()) {
  switch (kind_) {
    case Kind::Menu:
      native_->menu = std::make_unique<QMenu>(Q(caption_));
      native_->action = native_->menu->menuAction();
      native_->menu->installEventFilter(&OptionKeeper());
      QObject::connect(native_->menu.get(), &QMenu::aboutToShow, [this] {
        MakeLaterItems();
        AttachEntries();
        UpdateMenus();
        ShowEnabling(*this, true);
      });
      QObject::connect(native_->menu.get(), &QMenu::aboutToHide, [this] { ShowEnabling(*this, false); });
      break;
    case Kind::Item:
      break;
    case Kind::Separator:
      native_->ownedAction = std::make_unique<QAction>();
      native_->ownedAction->setSeparator(true);
      native_->action = native_->ownedAction.get();
      break;
  }
}

MenuNode::MenuNode(RootTag) : kind_(Kind::Menu), native_(std::make_unique<MenuNodeNative>()) {}

MenuNode::~MenuNode() {
  ++menuChanges;
  if (later_) --menusWithLaterItems;
  children_.clear();
}

MenuNode& MenuNode::ChildAt(Integer i) const {
  if (!ChildMade(i) && later_) const_cast<MenuNode*>(this)->MakeLaterItems();
  return *children_.at(static_cast<std::size_t>(i));
}

void MenuNode::AddItemsLater(Integer count, std::function<std::unique_ptr<MenuNode>(Integer)> make,
                             std::function<bool(const String&)> names) {
  MakeLaterItems();
  if (count <= 0) return;
  ++menuChanges;
  later_ = std::make_unique<LaterItems>(LaterItems{count, std::move(make), std::move(names)});
  ++menusWithLaterItems;
  FollowEmptiness();
}

void MenuNode::MakeLaterItems() {
  if (!later_) return;
  const std::unique_ptr<LaterItems> later = std::move(later_);
  --menusWithLaterItems;
  children_.reserve(children_.size() + static_cast<std::size_t>(later->count));
  for (Integer k = 0; k < later->count; ++k) AddNode(later->make(k));
}

void MenuNode::SetCaption(const String& caption) {
  caption_ = caption;
  if (native_->menu) native_->menu->setTitle(Q(caption));
  else if (native_->action) native_->action->setText(Q(caption));
}

void MenuNode::SetShortcut(const String& keys) {
  shortcut_ = keys;
  if (kind_ != Kind::Item) return;
  String text = ShortcutKeyText(keys);
  ActionOf(*this)->setShortcut(text.empty() ? QKeySequence() : QKeySequence::fromString(Q(text), QKeySequence::PortableText));
  if (parent_ && !keys.empty()) CarryShortcut(native_->action);
}

void MenuNode::SetChecked(bool checked) {
  checked_ = checked;
  if (kind_ != Kind::Item) return;
  native_->checkable = true;
  if (!native_->action) return;
  native_->action->setCheckable(true);
  native_->action->setChecked(checked);
}

bool MenuNode::ShowsTick() const {
  if (kind_ != Kind::Item) return false;
  // A checkable action ticks itself when chosen: it tells once it is made.
  if (!native_->action) return native_->checkable && checked_;
  return native_->action->isCheckable() && native_->action->isChecked();
}

bool MenuNode::RunOwnAction() {
  if (!OwnAction) return false;
  OwnAction(*this);
  return true;
}

// Qt adds an entry to a menu in time that grows with the entries it holds,
// so a long menu (Edit > Colour of a table of 100,000 columns) would take
// minutes to fill: past its first entries, a menu takes the rest when it
// first opens.
constexpr std::size_t kEntriesAtOnce = 64;

void MenuNode::AttachEntries() {
  if (!native_->menu) return;
  for (; native_->attached < children_.size(); ++native_->attached) {
    MenuNode& child = *children_[native_->attached];
    if (child.kind_ == Kind::Menu) native_->menu->addMenu(child.native_->menu.get());
    else native_->menu->addAction(ActionOf(child));
  }
}

void MenuNode::Adopt(MenuNode& child) {
  child.parent_ = this;
  if (native_->menu) {
    if (children_.size() <= kEntriesAtOnce) AttachEntries();
  } else if (kind_ == Kind::Menu && child.kind_ == Kind::Menu) {
    // The root: a new top-level menu joins every menu bar.
    for (auto& bar : menuBars)
      if (bar) bar->addMenu(child.native_->menu.get());
  }
}

MenuNode& MenuNode::AddMenu(const String& name, const String& caption) {
  return AddNode(std::make_unique<MenuNode>(Kind::Menu, name, caption));
}

MenuNode& MenuNode::AddItem(const String& name, const String& caption, const String& shortcut) {
  MenuNode& item = AddNode(std::make_unique<MenuNode>(Kind::Item, name, caption));
  if (!shortcut.empty()) item.SetShortcut(shortcut);
  return item;
}

MenuNode& MenuNode::AddNode(std::unique_ptr<MenuNode> node) {
  MakeLaterItems();
  ++menuChanges;
  MenuNode& ref = *node;
  children_.push_back(std::move(node));
  Adopt(ref);
  FollowEmptiness();
  ref.FollowEmptiness();
  if (ref.kind_ == Kind::Item && !ref.shortcut_.empty()) CarryShortcut(ref.native_->action);
  return ref;
}

void MenuNode::AddSeparator() { AddNode(std::make_unique<MenuNode>(Kind::Separator, "", "")); }

void MenuNode::RemoveAllChildren() {
  if (later_) {
    later_.reset();
    --menusWithLaterItems;
    ++menuChanges;
  }
  if (native_->menu) native_->menu->clear();
  native_->attached = 0;
  children_.clear();
  FollowEmptiness();
}

bool MenuNode::Opens() const { return kind_ == Kind::Menu && native_->action && native_->action->isEnabled(); }

void MenuNode::FollowEmptiness() {
  if (kind_ == Kind::Menu && native_->menu && native_->action) native_->action->setEnabled(ChildCount() > 0);
}

MenuNode* MenuNode::Find(const String& name) {
  if (later_ && later_->names(name)) MakeLaterItems();
  for (auto& child : children_) {
    if (child->kind_ != Kind::Separator && SameText(child->name_, name)) return child.get();
    if (MenuNode* found = child->Find(name)) return found;
  }
  return nullptr;
}

// --- MenuModel

// The root has no QMenu of its own: its menus go straight onto the bars.
MenuModel::MenuModel() : root_(MenuNode::RootTag{}) {}

void MenuModel::IndexNames() {
  plainNames_ = true;
  std::vector<MenuNode*> named;  // in Find's order
  std::function<void(MenuNode&)> walk = [&](MenuNode& node) {
    for (Integer i = 0; node.ChildMade(i); ++i) {
      MenuNode& child = node.ChildAt(i);
      if (child.NodeKind() != MenuNode::Kind::Separator) {
        plainNames_ = plainNames_ && PlainText(child.Name());
        named.push_back(&child);
      }
      walk(child);
    }
  };
  walk(root_);
  // At most half full, which keeps the probes short.
  const std::size_t room = std::max<std::size_t>(16, std::bit_ceil(named.size() * 2)), mask = room - 1;
  byName_.assign(room, {0, nullptr});
  for (MenuNode* node : named) {
    const std::uint64_t hash = SmallLetterHash(node->Name());
    for (std::size_t pos = FirstSlot(hash, mask);; pos = (pos + 1) & mask) {
      auto& [key, held] = byName_[pos];
      if (!held) {
        key = hash;
        held = node;
        break;
      }
      if (key == hash && SameText(held->Name(), node->Name())) break;  // the first keeps the name
    }
  }
  indexed_ = menuChanges;
}

MenuNode* MenuModel::Find(const String& name) {
  if (!PlainText(name)) return root_.Find(name);
  if (indexed_ != menuChanges) {
    // A few look-ups between changes (the Colour items ticked after each
    // fill) walk the menus; an enabling pass, which looks up dozens, makes
    // the index.
    if (seen_ != menuChanges) {
      seen_ = menuChanges;
      walks_ = 0;
    }
    if (++walks_ <= kWalksBeforeIndex) return root_.Find(name);
    IndexNames();
  }
  if (!plainNames_) return root_.Find(name);
  const std::uint64_t hash = SmallLetterHash(name);
  const std::size_t mask = byName_.size() - 1;
  for (std::size_t pos = FirstSlot(hash, mask); byName_[pos].second; pos = (pos + 1) & mask)
    if (byName_[pos].first == hash && SameText(byName_[pos].second->Name(), name)) return byName_[pos].second;
  // The index holds the items made: one still to be made is found by a walk
  // that makes its menu's items.
  return menusWithLaterItems > 0 ? root_.Find(name) : nullptr;
}

void MenuModel::Enable(const String& name, bool enabled) {
  if (MenuNode* node = Find(name)) node->SetEnabled(enabled);
}

MenuModel& Menus() {
  static MenuModel* model = new MenuModel();  // lives as long as the process
  return *model;
}

void InstallMenuBar(QMenuBar* bar) {
  menuBars.erase(std::remove_if(menuBars.begin(), menuBars.end(), [](const QPointer<QMenuBar>& b) { return b.isNull(); }),
                 menuBars.end());
  menuBars.push_back(bar);
  MenuNode& root = Menus().Root();
  for (Integer i = 0; i < root.ChildCount(); ++i) {
    MenuNode& menu = root.ChildAt(i);
    if (menu.NodeKind() == MenuNode::Kind::Menu) bar->addMenu(menu.Native().menu.get());
  }
}

std::vector<QAction*> AllItemActions() {
  std::vector<QAction*> out;
  CollectShortcutActions(Menus().Root(), out);
  return out;
}

void UpdateMenus() {
  MenuModel& model = Menus();
  DisableAll(model.Root());
  if (TopWindow* front = Windows::Front()) front->OnUpdateMenus(model);
  Shell().OnUpdateMenus(model);
}

}  // namespace Platform

// Qt's own way into its shortcut map, as its test library uses it: the keys
// are offered to the receiver as a shortcut override, then to the shortcuts.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace Platform {

bool PressShortcutKeys(const String& keys) {
  const String text = ShortcutKeyText(keys);
  TopWindow* front = Windows::Front();
  if (text.empty() || !front || !front->Native().frame) return false;
  const QKeyCombination combination = QKeySequence::fromString(Q(text), QKeySequence::PortableText)[0];
  // Keys reach the active window only.
  QWidget* frame = front->Native().frame;
  NestedLoop loop;
  if (QApplication::activeWindow() != frame) {
    frame->activateWindow();
    QCoreApplication::processEvents();
  }
  QWidget* target = front->Native().frame->focusWidget();
  if (!target) target = front->Native().frame;
  const int key = combination.key();
  const Qt::KeyboardModifiers held = combination.keyboardModifiers();
  if (qt_sendShortcutOverrideEvent(target, 0, key, held, QString(), false, 1)) return true;
  QKeyEvent press(QEvent::KeyPress, key, held, QString());
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, held, QString());
  QCoreApplication::sendEvent(target, &release);
  return press.isAccepted();
}

bool ChooseMenuItem(const String& name) {
  MenuNode* item = Menus().Find(name);
  if (!item || item->NodeKind() != MenuNode::Kind::Item) return false;
  UpdateMenus();
  if (!item->Enabled()) return false;
  DispatchItem(*item);
  return true;
}

bool ChooseMenuItemWithKeys(const String& name) {
  MenuNode* item = Menus().Find(name);
  if (!item || item->NodeKind() != MenuNode::Kind::Item || !item->Parent()) return false;
  QMenu* menu = item->Parent()->Native().menu.get();
  if (!menu) return false;
  QAction* action = ActionOf(*item);
  bool ran = false;
  const QMetaObject::Connection seen = QObject::connect(action, &QAction::triggered, [&ran] { ran = true; });
  menu->popup(QPoint(0, 0));
  menu->setActiveAction(action);
  const Modifiers held = CurrentModifiers();
  Qt::KeyboardModifiers mods;
  if (held.Shift) mods |= Qt::ShiftModifier;
  if (held.Option) mods |= Qt::AltModifier;
  if (held.Control) mods |= Qt::MetaModifier;
  if (held.Command) mods |= Qt::ControlModifier;
  const auto send = [&](QEvent::Type type, int key) {
    QKeyEvent e(type, key, mods);
    QCoreApplication::sendEvent(menu, &e);
  };
  if (held.Option) send(QEvent::KeyPress, Qt::Key_Alt);
  send(QEvent::KeyPress, Qt::Key_Return);
  send(QEvent::KeyRelease, Qt::Key_Return);
  if (held.Option) send(QEvent::KeyRelease, Qt::Key_Alt);
  QObject::disconnect(seen);
  if (menu->isVisible()) menu->hide();
  return ran;
}

void PopUpCopyAtPointer(MenuNode& menu) {
  lastPopUpItems.clear();
  CollectItemNames(menu, lastPopUpItems);
  std::function<void()> whileOpen = std::move(whileNextPopUpOpen);
  whileNextPopUpOpen = nullptr;
  if (!whileOpen && (!popUpAnswers.empty() || DialogsAnsweredByTests())) {
    String answer;
    if (!popUpAnswers.empty()) {
      answer = popUpAnswers.front();
      popUpAnswers.pop_front();
    }
    if (answer.empty()) return;
    MenuNode* item = menu.Find(answer);
    if (item && item->NodeKind() == MenuNode::Kind::Item) ChooseNode(*item);
    return;
  }
  UpdateMenus();
  QMenu copy;
  FillCopy(copy, menu);
  // The copy shares the items' actions, so choosing one runs the item's own
  // trigger; while it is open it shows the enabling of the pass.
  std::vector<QAction*> shared;
  CollectActions(menu, shared);
  std::function<void(MenuNode&)> showPass = [&](MenuNode& m) {
    ShowEnabling(m, true);
    for (Integer i = 0; i < m.ChildCount(); ++i) showPass(m.ChildAt(i));
  };
  showPass(menu);
  // While the copy is open another data set may come to the front, and the
  // menu's items, actions and all, are made again: only the actions that
  // outlive the copy's loop are given their enabling back, and neither the
  // menu nor its items are looked at once the loop has run.
  std::vector<QPointer<QAction>> actions(shared.begin(), shared.end());
  if (whileOpen)
    QTimer::singleShot(0, &copy, [&copy, &whileOpen] {
      whileOpen();
      QTimer::singleShot(0, &copy, [&copy] { copy.close(); });
    });
  {
    NestedLoop loop;
    copy.exec(QCursor::pos());
  }
  for (const QPointer<QAction>& a : actions)
    if (a) a->setEnabled(true);
}

void AnswerNextPopUp(const String& itemName) { popUpAnswers.push_back(itemName); }

void WhileNextPopUpIsOpen(std::function<void()> act) { whileNextPopUpOpen = std::move(act); }

std::vector<String> LastPopUpItems() { return lastPopUpItems; }

}  // namespace Platform
