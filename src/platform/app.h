#pragma once
// The application object and the event loop.
//
// The program starts with no window. A Linux desktop has no global menu bar,
// so whenever none of the program's windows is open the layer shows a small
// application window holding the menu bar, a line on how to open or paste
// data, and accepting dropped files; closing it then quits.

#include <functional>
#include <map>
#include <vector>

#include "platform/files.h"
#include "platform/menus.h"
#include "platform/types.h"

namespace Platform {

// Creates the GUI framework once per process. Headless (tests, benchmarks):
// the offscreen platform, a fixed font (DejaVu Sans), message boxes recorded,
// dialogs and pop-ups answered by tests, modifier keys fixed to none.
void StartPlatform(int& argc, char** argv, bool headless);
bool IsHeadless();
// The arguments StartPlatform was last handed, as the framework would see
// them (for tests).
std::vector<String> FrameworkArguments();
// Closes and destroys every window, the application window among them, while
// the GUI framework still stands. RunEventLoop does this before it returns;
// a main that never runs it (tests, benchmarks) calls this before it returns.
void EndPlatform();

class AppShell {
 public:
  explicit AppShell(String version);
  virtual ~AppShell();
  AppShell(const AppShell&) = delete;
  AppShell& operator=(const AppShell&) = delete;

  const String& Version() const { return version_; }
  MenuModel& MenuBar();

  // Handlers of the items no window handles, bound by item name.
  void BindMenuHandler(const String& name, std::function<void()> handler);
  bool RunMenuHandler(const String& name);

  // A file dropped on a window or named on the command line.
  virtual void OnDocumentArrived(const FilePath&) {}
  // The application's enabling rules (after the front window's).
  virtual void OnUpdateMenus(MenuModel&) {}

  // Delivers command-line file names to OnDocumentArrived, then shows the
  // application window when no other is open and runs the event loop until
  // Quit. Returns the exit code.
  int RunEventLoop(const std::vector<String>& files = {});
  // Shows the application window when no other window is open (RunEventLoop
  // does this; tests may call it alone).
  void Start();
  void Quit();
  bool QuitRequested() const { return quitRequested_; }

  // The application window (shown while no other window is open).
  bool ApplicationWindowShowing() const;
  // Closes the application window as its close box does.
  void CloseApplicationWindow();
  // The layer calls this when the set of open windows changes.
  void WindowsChanged();
  // Runs what the event loop has pending and returns (tests and benchmarks).
  static void ProcessPendingEvents();
  // Lets windows repaint during a long computation without taking the
  // user's input (no menu command can start inside it).
  static void ProcessPaintsOnly();
  // Runs the task once the event loop next has control (a test quits
  // through the real loop with it).
  static void PostTask(std::function<void()> task);

 private:
  String version_;
  std::map<String, std::function<void()>> handlers_;  // keys lower case
  bool started_ = false;
  bool quitRequested_ = false;
  struct ShellWindow;
  std::unique_ptr<ShellWindow> shellWindow_;
  friend void EndPlatform();
};

// The running application object. When the program has made none, a plain
// one is made on first use.
AppShell& Shell();

}  // namespace Platform
