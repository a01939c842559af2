#pragma once
// Top-level windows: document windows (with the menu bar), sheets (modal to
// one window) and floating windows (above the document windows, no menu bar
// of their own but the menu shortcuts still reach them).
//
// A window is made with Open<T>(args...), which constructs it and then runs,
// in order: BuildForm (style, title, size), MakeControls (controls, their
// design-time properties, then their handlers), BindMenus (menu handlers by
// item name), every control's OnReady, the window's OnOpened; then the window
// shows (unless created hidden or closed meanwhile) and becomes the front
// window, which raises its first OnActivated. While BuildForm, MakeControls
// and BindMenus run, no control raises a change event.

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/pictures.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace Platform {

class ControlBase;
class MenuModel;
struct WindowNative;

enum class WindowKind { Document, Sheet, Floating };

struct WindowStyle {
  WindowKind Kind = WindowKind::Document;
  bool Resizable = true;
  bool CloseButton = true;
  bool MinimiseButton = true;
  bool MaximiseButton = true;
  bool VisibleWhenCreated = true;
  bool LiveResize = true;  // X11 window managers always resize live
  // False: the window shows behind the front window and never takes the
  // keyboard focus from it, so that what the user types while it shows (a
  // progress bar) reaches the window they work in.
  bool TakesFocus = true;
};

// "No limit" for a maximum size.
constexpr Integer kNoSizeLimit = 32000;

class TopWindow : public std::enable_shared_from_this<TopWindow> {
 public:
  TopWindow();
  virtual ~TopWindow();
  TopWindow(const TopWindow&) = delete;
  TopWindow& operator=(const TopWindow&) = delete;

  // --- life cycle (overridden by the program's windows)
  virtual void BuildForm() {}
  virtual void MakeControls() {}
  virtual void BindMenus() {}
  virtual void OnOpened() {}
  virtual void OnActivated() {}
  virtual void OnClosing() {}
  // The user asked to close the window (close box, File > Close, Quit):
  // false keeps it open (a document with unsaved changes whose user chose
  // Cancel).
  virtual bool OnCloseRequested() { return true; }
  // Quit asks every open window this before it closes any of them: a
  // window that would ask the user something on closing (unsaved changes)
  // asks it here, and false (Cancel, or a save that did not happen) stops
  // the quit with every window still open. Nothing else happens here; the
  // closing that follows goes through OnCloseRequested with QuitAgreed().
  virtual bool OnQuitRequested() { return true; }
  // The window is being closed by a Quit that it agreed to in
  // OnQuitRequested: OnCloseRequested asks nothing again.
  bool QuitAgreed() const { return quitAgreed_; }
  virtual void OnUpdateMenus(MenuModel&) {}
  // Keys that no control used; true when the window used the key.
  virtual bool OnKey(const KeyPress&) { return false; }
  virtual void OnResizeStep() {}
  virtual void OnResizeDone() {}
  // Files dropped on the window; by default they go to the application's
  // document-arrived hook.
  virtual void OnFilesDropped(const std::vector<String>& paths);

  // --- style and geometry (sizes are of the content area, below the menu bar)
  void SetStyle(const WindowStyle& style);
  const WindowStyle& Style() const { return style_; }
  // A sheet attaches to this window; without one it attaches to the window in
  // front when it opens.
  void SetSheetParent(TopWindow* parent) { sheetParent_ = parent; }
  // A floating window that serves one window stays above only that one,
  // not above every document window; null: above them all again. The
  // window it serves must outlive it or close it first.
  void KeepAboveOnly(const TopWindow* served);
  // Whether this window stays above the other one when the other is in
  // front: a floating window above every document window, or only above
  // the window it serves.
  bool StaysAbove(const TopWindow& other) const;
  String Title() const;
  void SetTitle(const String& title);
  Integer Width() const;
  Integer Height() const;
  void SetSize(Integer width, Integer height);
  void SetMinimumSize(Integer width, Integer height);
  void SetMaximumSize(Integer width, Integer height);
  // The width a document window's menu bar needs to show every menu (0 for
  // a window without one). A document window is never narrower.
  Integer MenuBarWidth() const;
  // The left and top of the window on the screen, its frame included.
  Integer Left() const;
  Integer Top() const;
  // Where the window asked for: a window opens wholly on the screen, moved
  // in from the screen's edges where it would reach past them.
  void MoveTo(Integer left, Integer top);
  // The whole window on the screen: the menu bar and, under a window
  // manager, its frame included.
  PixelRect Frame() const;

  bool IsVisible() const;
  void Show();
  void Hide();
  // For a window shown just before long work: handles the paints due until
  // the window is on the screen and painted, or maxMilliseconds have passed,
  // so that it never stands there unpainted while the work runs.
  void PaintOnceShown(Integer maxMilliseconds);
  // Closes the window however asked (close box, File > Close, code); runs
  // OnClosing once. Closing inside OnOpened keeps the window from showing.
  void Close();
  // Closes the window as the user asks it to: OnCloseRequested first, and
  // only when that agrees, Close. True when the window closed.
  bool RequestClose();
  bool IsClosed() const { return closed_; }
  bool IsFront() const;
  // Makes the window the front one (raising OnActivated when it was not).
  void BringToFront();

  // Menu handlers by item name; true when handled (false passes the command
  // on to the application). Names that the menu bar lacks are accepted.
  void BindMenuHandler(const String& name, std::function<bool()> handler);
  // Runs the handler bound to that name; nullopt when none is bound.
  std::optional<bool> RunMenuHandler(const String& name);

  // A key that no control took, as the window receives it: Return presses
  // the default button and Escape the cancel button (when shown and
  // enabled); any other key goes to OnKey. True when something used it.
  bool DeliverKey(const KeyPress& key);

  // Takes the keyboard focus from whatever control holds it.
  void DropFocus();
  // While set, the pointer over the window shows that the window is at work
  // (the program still answers: the work runs beside it).
  void ShowWorking(bool working);
  bool ShowsWorking() const;
  // The whole window content as shown (all controls).
  RasterImage Snapshot() const;
  // The window content as the window system shows it: the window is shown,
  // painted at once through its own paint path (its backing store, as an
  // exposure paints it, not an offscreen rendering) and read back from the
  // screen. Empty for a closed window.
  RasterImage ScreenPicture();
  // Draws the whole content onto a surface at (0, 0).
  void DrawInto(Surface& g) const;

  // --- controls
  template <typename T, typename... Args>
  T& Add(const String& name, PixelRect rect, Args&&... args) {
    auto control = std::make_unique<T>(*this, name, rect, std::forward<Args>(args)...);
    T& ref = *control;
    AdoptControl(std::move(control));
    return ref;
  }
  ControlBase* FindControl(const String& name) const;
  const std::vector<std::unique_ptr<ControlBase>>& Controls() const { return controls_; }
  // True while BuildForm, MakeControls and BindMenus run.
  bool IsBuilding() const { return building_; }

  WindowNative& Native() const { return *native_; }

  // The steps of Open; the program calls Open<T>, not these.
  void RunOpenSequence();

 private:
  void AdoptControl(std::unique_ptr<ControlBase> control);
  std::unique_ptr<WindowNative> native_;
  WindowStyle style_;
  TopWindow* sheetParent_ = nullptr;
  const TopWindow* served_ = nullptr;
  std::vector<std::unique_ptr<ControlBase>> controls_;
  std::map<String, std::function<bool()>> menuHandlers_;  // keys lower case
  bool building_ = false;
  bool closed_ = false;
  bool opened_ = false;
  bool quitAgreed_ = false;
  friend struct WindowNative;
  friend class AppShell;
};

// Makes, builds and opens a window (see the top of this file). The window
// stays alive while it is open and while anyone holds the returned pointer.
template <typename T, typename... Args>
std::shared_ptr<T> Open(Args&&... args) {
  auto window = std::make_shared<T>(std::forward<Args>(args)...);
  window->RunOpenSequence();
  return window;
}

// The open windows, front to back (position 0 is the front). Hidden windows
// count as open. The application's own window is not among them.
namespace Windows {
Integer Count();
TopWindow* At(Integer position);
TopWindow* Front();
// The window that takes the keys (the one the system holds active); nullptr
// when none of the program's windows has them.
TopWindow* Active();
// Whether windows closed and not yet released wait for the next turn of
// the event loop, whose release hands what they freed back to the system;
// asked from any thread.
bool Releasing();
}  // namespace Windows

struct ScreenInfo {
  PixelRect Frame;
  PixelRect Available;
  int Depth = 32;
};
ScreenInfo MainScreen();
// Headless only: a screen of that frame (all of it available) in place of
// the offscreen one, for MainScreen and for keeping windows on the screen,
// so that a test places windows as a user's screen of that size would.
// Nothing: the offscreen screen again.
void PretendScreen(std::optional<PixelRect> frame);

}  // namespace Platform
