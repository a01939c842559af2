/*
 * Turns test steps given as names, texts and coordinates into the platform layer's input calls,
 * and reads back what the windows then show. An action on a named control looks it up by name and
 * kind first, and a missing one throws. Actions that need a reachable target pass through
 * CheckReachable before any input is delivered, so a refused action leaves the control untouched.
 * Held modifiers and queued answers live in the platform layer between calls: they must be set
 * before the step that uses them. CloseAllWindows ends a test by closing windows, running pending
 * events and dropping the front data set.
 */
#include "driver.h"

#include "app/parvex.h"
#include "data/datawindowshell.h"
#include "platform/reach.h"

namespace TestDriver {

namespace {

// The data set a test made front, while it is the shell's front one.
DataWindow* testFront = nullptr;

}  // namespace

void CheckReachable(const Platform::ControlBase& control, const String& action,
                    std::optional<Platform::PixelPoint> at) {
  // An empty reason means the control can be reached. Any other text ends the exception's message,
  // so action "press" on a control named OK gives "cannot press OK: " and then the reason.
  const String why = Platform::WhyUnreachable(control, at);
  if (!why.empty()) throw Unreachable("cannot " + action + " " + control.Name() + ": " + why);
}

void SetFrontDataSet(DataWindow* data) {
  App().FrontDataWindow = data;
  testFront = data;
}

Platform::TopWindow* OpenWindowFront(const String& itemName, DataWindow* data) {
  // The data set has to be in front before the item is chosen, because choosing runs the enabling
  // pass first and that may depend on it. A null leaves the present front data set as it is.
  if (data) SetFrontDataSet(data);
  Platform::TopWindow* before = Platform::Windows::Front();
  if (!Platform::ChooseMenuItem(itemName)) return nullptr;
  Platform::TopWindow* front = Platform::Windows::Front();
  // The opened window is recognised only by the front window having changed. A command that leaves
  // the same window in front gives null, and OpenWindow turns that into an exception.
  return front != before ? front : nullptr;
}

bool ChooseMenuItem(const String& name) { return Platform::ChooseMenuItem(name); }

bool ChooseMenuItemWithKeys(const String& name) { return Platform::ChooseMenuItemWithKeys(name); }

bool MenuItemEnabled(const String& name) {
  // Enabled states are brought up to date first, so the answer fits the present windows and data
  // and not the last time the menus were updated. An unknown name counts as not enabled.
  Platform::UpdateMenus();
  Platform::MenuNode* item = Platform::Menus().Find(name);
  return item && item->Enabled();
}

void ChooseInNextPopUp(const String& itemName) { Platform::AnswerNextPopUp(itemName); }

void DeliverFiles(const std::vector<String>& paths) {
  // Each path arrives as a document of its own, in the order given, while DropFilesOn hands a
  // window the whole list in one call.
  for (const String& p : paths) Platform::Shell().OnDocumentArrived(Platform::FilePath{p});
}

void DropFilesOn(Platform::TopWindow& window, const std::vector<String>& paths) { window.OnFilesDropped(paths); }

void AnswerNextFileDialog(const String& path) { Platform::AnswerNextFileDialog(path); }
void AnswerNextFileDialog(const String& path, Integer chosenType) { Platform::AnswerNextFileDialog(path, chosenType); }
void CancelNextFileDialog() { Platform::AnswerNextFileDialog(std::nullopt); }

void AnswerNextSaveQuestion(const String& button) {
  using Platform::SaveChoice;
  // A misspelt button throws before any answer is queued. The check also lets the last branch
  // below stand for "Don't Save" alone.
  if (button != "Save" && button != "Don't Save" && button != "Cancel")
    throw std::runtime_error("no such button: " + button);
  Platform::AnswerNextSaveQuestion(button == "Save" ? SaveChoice::Save
                                   : button == "Cancel" ? SaveChoice::Cancel
                                                        : SaveChoice::Discard);
}

void HoldModifiers(bool shift, bool option, bool control, bool command) {
  // All four keys are set from a fresh value, so a call replaces the earlier set and does not add
  // to it: holding shift and then calling with option alone lets shift go.
  Platform::Modifiers m;
  m.Shift = shift;
  m.Option = option;
  m.Control = control;
  m.Command = command;
  Platform::SetModifiersForTesting(m);
}

void ReleaseModifiers() { Platform::SetModifiersForTesting(Platform::Modifiers{}); }

bool PressKey(Platform::TopWindow& window, const String& key) {
  Platform::KeyPress k;
  k.Text = key;
  k.Held = Platform::CurrentModifiers();
  return window.DeliverKey(k);
}

bool PressShortcut(const String& keys) { return Platform::PressShortcutKeys(keys); }

bool PickPopUpRow(Platform::TopWindow& window, const String& menuName, const String& rowText) {
  auto& menu = Control<Platform::ChoiceMenu>(window, menuName);
  CheckReachable(menu, "pick from");
  return menu.PickRowByText(rowText);
}

Platform::ChoiceMenu::ShownRows OpenPopUp(Platform::TopWindow& window, const String& menuName) {
  auto& menu = Control<Platform::ChoiceMenu>(window, menuName);
  CheckReachable(menu, "open");
  menu.OpenRows();
  // Pending events run before the rows are read, so that updates put off by the opening are in
  // what is returned.
  Platform::AppShell::ProcessPendingEvents();
  return menu.RowsShown();
}

void ClosePopUp(Platform::TopWindow& window, const String& menuName) {
  Control<Platform::ChoiceMenu>(window, menuName).CloseRows();
  Platform::AppShell::ProcessPendingEvents();
}

void TypeInto(Platform::TopWindow& window, const String& fieldName, const String& text) {
  Platform::ControlBase* c = window.FindControl(fieldName);
  auto* field = dynamic_cast<Platform::EntryField*>(c);
  auto* panel = dynamic_cast<Platform::TextPanel*>(c);
  // The two casts try the two kinds of control that take text. A name that is not found gives a
  // null control, both casts of it are null too, and so it ends in the same exception as a control
  // of another kind. Past this line c is not null.
  if (!field && !panel) throw std::runtime_error("no text field named " + fieldName);
  CheckReachable(*c, "type into");
  if (field) return field->Type(text);
  panel->Type(text);
}

void ClickIntoField(Platform::TopWindow& window, const String& fieldName) {
  Control<Platform::EntryField>(window, fieldName).Focus();
}

bool ClickTab(Platform::TopWindow& window, const String& panelName, const String& caption) {
  auto& strip = Control<Platform::TabStrip>(window, panelName);
  // A tab that is not there is no click at all: the strip itself is checked.
  CheckReachable(strip, "click a tab of", Platform::TabCentre(strip, caption));
  return strip.ClickTab(caption);
}

void PressButton(Platform::TopWindow& window, const String& buttonName) {
  Platform::ControlBase* c = window.FindControl(buttonName);
  auto* button = dynamic_cast<Platform::CommandButton*>(c);
  auto* box = dynamic_cast<Platform::TickBox*>(c);
  if (!button && !box) throw std::runtime_error("no button named " + buttonName);
  // A control that is neither kind has thrown already, so a null button below means a tick box.
  // The action word only shapes the message of Unreachable.
  CheckReachable(*c, box ? "tick" : "press");
  if (button) return button->Press();
  box->Toggle();
}

void DragSlider(Platform::TopWindow& window, const String& sliderName, Integer value) {
  auto& slider = Control<Platform::SliderBar>(window, sliderName);
  CheckReachable(slider, "drag");
  slider.DragTo(value);
}

void ClickSlider(Platform::TopWindow& window, const String& sliderName, double x) {
  auto& slider = Control<Platform::SliderBar>(window, sliderName);
  const Platform::PixelRect r = slider.Rect();
  // The check wants a point in window content pixels, while ClickAt takes x from the slider's own
  // left edge. With the slider at left 40, top 100 and height 20, an x of 25 is checked at (65,
  // 110) but clicked as 25.
  CheckReachable(slider, "click", Platform::PixelPoint{r.Left + x, r.Top + r.Height / 2});
  slider.ClickAt(x);
}

String LabelText(Platform::TopWindow& window, const String& labelName) {
  return Control<Platform::TextLabel>(window, labelName).Text();
}

// A point of a canvas in its window's content pixels.
static Platform::PixelPoint InWindow(const Platform::DrawArea& canvas, double x, double y) {
  const Platform::PixelRect r = canvas.Rect();
  // A canvas at left 30, top 50 turns its own point (5, 7) into (35, 57). Only the reachability
  // check uses this; the pointer events keep canvas coordinates.
  return {r.Left + x, r.Top + y};
}

void ClickCanvas(Platform::DrawArea& canvas, double x, double y, bool contextual) {
  CheckReachable(canvas, "click", InWindow(canvas, x, y));
  Platform::PointerEvent e;
  e.X = x;
  e.Y = y;
  e.Held = Platform::CurrentModifiers();
  // A click with Control held counts as contextual even when the caller did not ask for it.
  e.Contextual = contextual || e.Held.Control;
  canvas.DeliverPress(e);
  // The release falls on the point of the press with no drag between them, which makes this a
  // click.
  canvas.DeliverRelease(x, y);
}

void PressInCanvas(Platform::DrawArea& canvas, double x, double y) {
  CheckReachable(canvas, "drag in", InWindow(canvas, x, y));
  Platform::PointerEvent e;
  e.X = x;
  e.Y = y;
  e.Held = Platform::CurrentModifiers();
  canvas.DeliverPress(e);
}

// Drag and release points are not checked for reachability, only the press is, so a held drag may
// run past the canvas edge.
void DragHeldInCanvas(Platform::DrawArea& canvas, double x, double y) { canvas.DeliverDrag(x, y); }

void ReleaseInCanvas(Platform::DrawArea& canvas, double x, double y) { canvas.DeliverRelease(x, y); }

void DragInCanvas(Platform::DrawArea& canvas, double x0, double y0, double x1, double y1, int steps) {
  PressInCanvas(canvas, x0, y0);
  // Zero or negative steps become one, which avoids a division by zero and still delivers one drag
  // to the last point.
  if (steps < 1) steps = 1;
  // Counting starts at 1 because the press already stands at the first point. From x 10 to 30 in 4
  // steps the drags come at 15, 20, 25 and 30, and the release follows at the last point.
  for (int i = 1; i <= steps; ++i) DragHeldInCanvas(canvas, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  ReleaseInCanvas(canvas, x1, y1);
}

Platform::RasterImage CanvasPicture(Platform::DrawArea& canvas) { return canvas.Picture(); }

std::vector<std::vector<String>> ListCells(const Platform::GridList& list, Integer maxRows) {
  std::vector<std::vector<String>> out;
  // The cap keeps a long list from being read whole: 1500 rows with maxRows 1000 give the first
  // 1000. A list with no rows gives an empty result.
  Integer rows = std::min(list.RowCount(), maxRows), columns = list.ColumnCount();
  for (Integer r = 0; r < rows; ++r) {
    std::vector<String> row;
    for (Integer c = 0; c < columns; ++c) row.push_back(list.CellText(r, c));
    out.push_back(row);
  }
  return out;
}

void ClickListCell(Platform::GridList& list, Integer row, Integer column, bool onCheckBox) {
  CheckReachable(list, "click a cell of");
  list.ClickCell(row, column, onCheckBox);
}

void ScrollListAcross(Platform::GridList& list, Integer column) {
  CheckReachable(list, "scroll across");
  list.ScrollAcrossTo(column);
}

std::optional<String> DragListRowOut(Platform::GridList& list, Integer row) {
  CheckReachable(list, "drag a row out of");
  return list.DragRowOut(row);
}

String ClipboardText() { return Platform::ClipboardText(); }

// Taking the alerts also empties the record, which is why the test fixture calls this and ignores
// the result between tests.
std::vector<String> AlertsShown() { return Platform::TakeRecordedAlerts(); }

void AnswerNextQuestion(Integer answer) { Platform::QueueChoiceAnswer(answer); }

bool ClickAwayAndBack(Platform::TopWindow& w) {
  if (Platform::Windows::Count() < 2 && !ChooseMenuItem("HelpAbout")) return false;
  // If w is in front, the other window is the next one behind it; otherwise it is whichever window
  // is in front now, such as an About window just opened. The other window must come forward
  // before w does, so that w really loses the front and regains it.
  Platform::TopWindow* other = Platform::Windows::Front() == &w ? Platform::Windows::At(1) : Platform::Windows::Front();
  if (other == nullptr) return false;
  other->BringToFront();
  w.BringToFront();
  return Platform::Windows::Front() == &w;
}

void Settle() { Platform::AppShell::ProcessPendingEvents(); }

// Windows go first, then pending events, and the front data set is dropped last. WindowTest keeps
// its data set alive through this call, since its member is destroyed only after TearDown.
void CloseAllWindows() {
  testFront = nullptr;
  while (Platform::Windows::Count() > 0) Platform::Windows::At(0)->Close();
  Settle();
  // With every window closed, a front data set left is one a test made
  // without a window, which the test is about to destroy: the next test
  // must not find it. (Asked of the installed shell, so that a test without
  // the application never makes one.)
  if (DataWindowShell::Current().FrontData()) App().FrontDataWindow = nullptr;
}

}  // namespace TestDriver
