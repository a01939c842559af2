#pragma once
// The application object: the version text, the whole menu bar, the
// commands no window handles (open, paste, the windows opened on the front
// data set), the front data window and the debug log.
//
// There is one, reached through App(). The program starts with no data
// window; the platform's application window carries the menu bar until one
// opens.

#include <functional>
#include <memory>
#include <set>

#include "app/menutable.h"
#include "data/childwindow.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "data/datawindowshell.h"
#include "platform/app.h"
#include "platform/menus.h"
#include "platform/types.h"
#include "platform/window.h"

class LogWindow;

class Parvex : public Platform::AppShell, public DataWindowShell {
 public:
  Parvex();
  ~Parvex() override;

  // ---- The front data window: the one the menu commands act on; null
  // while no data window is open.
  DataWindow* FrontDataWindow = nullptr;
  // A child window's data set became active: makes it the front one when it
  // is not already.
  void CheckFrontDataWindow(DataWindow* w) override;
  // The old front data window hides its legend and Edit > Colour empties;
  // the new one (w, or with null the first other open data window) shows
  // its own.
  void ChangeFrontDataWindow(DataWindow* w) override;
  DataWindow* FrontData() const override { return FrontDataWindow; }

  // Registers a window just opened on the front data set with it (its
  // Children and UpdateChild, and the window's ChildID). Null: the message
  // "Could not create window.". A window that already closed is not registered.
  void CreateWindow(ChildWindow* w);
  // What every menu item that names a window does (MenuTable::Item::Opens):
  // opens it on the front data window ("Could not get front data window."
  // when there is none) and registers it (CreateWindow); a window that needs
  // no data set opens alone and is registered nowhere.
  void OpenDataSetWindowOf(const MenuTable::Item& item);

  // Hue of group colour 1 and offset of the others (the group colours read it).
  Double HueOffset() const;
  void SetHueOffset(Double offset);

  // Appends an entry to the debug log window, opening it on first use.
  void ShowLog(const String& message);

  // ---- Commands
  // Binds an application command to an item of the menu bar. Items with no
  // command bound stay disabled. The items that open a window on the data
  // set are bound from the menu table (its Opens column), not here.
  void Handle(const String& itemName, std::function<void()> command);
  bool Handles(const String& itemName) const;

  // Opens a data file into a new data window (messages for what went wrong),
  // which File > Save writes back to.
  void OpenDataFile(const String& path);
  // Pasted text (tabular or ringtone) into a new data window.
  void PasteText(const String& text);
  // The title, or the first of "title 2", "title 3", ... that no open data
  // set has.
  static String UnusedDataTitle(const String& base);
  // A table read or made elsewhere into a new data window: the creator
  // protocol, then the reader's notes and the non-number cells said once
  // (filled, when given, is called between the two).
  DataWindow* OpenTable(DataFiles::ReadResult result, const std::function<void()>& filled = {});

  // ---- Edit > Colour, filled by the front data window.
  void BuildColourMenu(DataWindow* data) override;
  void ClearColourMenu() override;
  // Moves the tick to the data window's colour variable.
  void TickColourMenu(DataWindow* data) override;

  // ---- The shell's own windows (for tests)
  Platform::TopWindow* AboutWindow() const { return about_.lock().get(); }
  Platform::TopWindow* LicenceWindow() const { return licence_.lock().get(); }
  LogWindow* DebugLog() const;

  void OnDocumentArrived(const Platform::FilePath& file) override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;

  // The menu item counts of the front data set (with none: all zero).
  static MenuTable::Counts CountsOf(const DataWindow* data);

 private:
  void BuildMenuBar();
  void BindCommands();
  void ShowAbout();
  void ShowLicence();
  void CopyLegend();

  std::set<String> handled_;  // lower-case item names with a command
  Integer colourTicked_ = 0;  // the Colour item ticked, also while the items are still to be made
  std::weak_ptr<Platform::TopWindow> about_;
  std::weak_ptr<Platform::TopWindow> licence_;
  std::weak_ptr<Platform::TopWindow> log_;
};

// The application object (made on first use).
Parvex& App();

// The program's entry: starts the platform, the application object and its
// event loop, opening the files named on the command line.
int RunParvex(int argc, char** argv);
