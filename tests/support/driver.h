#pragma once
// The test driver: does what a user does, by names and texts, and reads back
// what the windows show. Every GUI test goes through it.
//
// It acts only as a user could: clicking, typing into, picking from, ticking
// or dragging a control that is hidden, lies on a page that is not shown, is
// disabled, is covered by another control or lies outside its window throws
// Unreachable, which fails the test with the reason.

#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/drawarea.h"
#include "platform/files.h"
#include "platform/gridlist.h"
#include "platform/input.h"
#include "platform/menus.h"
#include "platform/pictures.h"
#include "platform/window.h"

class DataWindow;

namespace TestDriver {

// A control a user could not reach; what() says why.
struct Unreachable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws Unreachable unless a user could click the control (at the point, in
// window content pixels; by default its centre).
void CheckReachable(const Platform::ControlBase& control, const String& action,
                    std::optional<Platform::PixelPoint> at = std::nullopt);

// --- finding controls by name
template <typename T>
T& Control(Platform::TopWindow& window, const String& name) {
  auto* c = dynamic_cast<T*>(window.FindControl(name));
  if (!c) throw std::runtime_error("no control of that kind named " + name);
  return *c;
}

// --- menus
// Chooses the item as the user would (enabling pass first); false when the
// item is missing or came out disabled.
bool ChooseMenuItem(const String& name);
// Chooses the item from the keyboard: its menu opens on it, the modifier
// keys held (HoldModifiers) go down, then Return. True when the item ran.
bool ChooseMenuItemWithKeys(const String& name);
// Whether the enabling pass, run now, enables the item.
bool MenuItemEnabled(const String& name);
// The item the next contextual pop-up will choose ("" for none).
void ChooseInNextPopUp(const String& itemName);

// --- windows on a data set
// Chooses the item of that internal name through the application's shell,
// as the user does, and returns the window that came to the front. With a
// data set (one a test made, with no table window) it becomes the shell's
// front data set first. Throws when no window of kind T opened.
Platform::TopWindow* OpenWindowFront(const String& itemName, DataWindow* data);
template <typename T = Platform::TopWindow>
T& OpenWindow(const String& itemName, DataWindow* data = nullptr) {
  auto* window = dynamic_cast<T*>(OpenWindowFront(itemName, data));
  if (!window) throw std::runtime_error("no window of that kind opened by " + itemName);
  return *window;
}
// Makes a test's data set the shell's front data set (null: none).
void SetFrontDataSet(DataWindow* data);

// --- files and dialogs
// Files arriving as if dropped on the application or named on the command line.
void DeliverFiles(const std::vector<String>& paths);
void DropFilesOn(Platform::TopWindow& window, const std::vector<String>& paths);
void AnswerNextFileDialog(const String& path);
// Answers a save dialog with a name and the file type chosen in it (its
// position among the dialog's types).
void AnswerNextFileDialog(const String& path, Integer chosenType);
void CancelNextFileDialog();

// The next question whether to save changes is answered with this button:
// "Save", "Don't Save" or "Cancel".
void AnswerNextSaveQuestion(const String& button);

// --- keyboard
void HoldModifiers(bool shift, bool option = false, bool control = false, bool command = false);
void ReleaseModifiers();
// A key typed with no control taking it: Return and Escape press the default
// and cancel buttons, other keys reach the window's key handler.
bool PressKey(Platform::TopWindow& window, const String& key);
// Keys pressed together ("Cmd+C") in the front window, as the keyboard does:
// the control with the focus may take them, else a menu shortcut.
bool PressShortcut(const String& keys);

// --- controls
bool PickPopUpRow(Platform::TopWindow& window, const String& menuName, const String& rowText);
// Clicks a pop-up menu open: what its list shows. ClosePopUp closes it.
Platform::ChoiceMenu::ShownRows OpenPopUp(Platform::TopWindow& window, const String& menuName);
void ClosePopUp(Platform::TopWindow& window, const String& menuName);
void TypeInto(Platform::TopWindow& window, const String& fieldName, const String& text);
// Clicks into a text field: it takes the keyboard focus.
void ClickIntoField(Platform::TopWindow& window, const String& fieldName);
bool ClickTab(Platform::TopWindow& window, const String& panelName, const String& caption);
// Presses a button, or toggles a tick box, as a click does.
void PressButton(Platform::TopWindow& window, const String& buttonName);
// Drags a slider's thumb to the value.
void DragSlider(Platform::TopWindow& window, const String& sliderName, Integer value);
// Clicks a slider's bar x pixels from its left edge.
void ClickSlider(Platform::TopWindow& window, const String& sliderName, double x);
String LabelText(Platform::TopWindow& window, const String& labelName);

// --- canvases
void ClickCanvas(Platform::DrawArea& canvas, double x, double y, bool contextual = false);
// A drag a step at a time: the press, each point the pointer is dragged to
// while held, and the release.
void PressInCanvas(Platform::DrawArea& canvas, double x, double y);
void DragHeldInCanvas(Platform::DrawArea& canvas, double x, double y);
void ReleaseInCanvas(Platform::DrawArea& canvas, double x, double y);
// Press at the first point, drag through `steps` points to the last, release.
void DragInCanvas(Platform::DrawArea& canvas, double x0, double y0, double x1, double y1, int steps = 4);
Platform::RasterImage CanvasPicture(Platform::DrawArea& canvas);

// --- list boxes
std::vector<std::vector<String>> ListCells(const Platform::GridList& list, Integer maxRows = 1000);
void ClickListCell(Platform::GridList& list, Integer row, Integer column, bool onCheckBox = false);
// Drags the list's scroll bar across until the column stands at its left edge.
void ScrollListAcross(Platform::GridList& list, Integer column);
// Starts dragging a row out of the list: the text the drag would carry, or
// nothing when the list refuses it (no drag and drop is run).
std::optional<String> DragListRowOut(Platform::GridList& list, Integer row);

// --- what the program showed
String ClipboardText();
// The message boxes shown since the last call, in order.
std::vector<String> AlertsShown();
// The answer (index of its buttons) the next question is given.
void AnswerNextQuestion(Integer answer);

// A user's click on another window and on w again: the window behind w
// comes to the front (About, opened for it when w is alone), then w. False
// when no other window came forward or w did not end in front.
bool ClickAwayAndBack(Platform::TopWindow& w);

// --- housekeeping
// Lets pending events (deferred view updates, timers due now) run.
void Settle();
// Closes every open window (for the end of a test). A data set a test made
// front stops being the front one first: the test owns it and may have
// dropped it already.
void CloseAllWindows();

}  // namespace TestDriver
