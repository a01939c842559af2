#pragma once
// Private to the platform layer: the Qt objects behind the public classes.

#include <QAction>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/input.h"
#include "platform/qt/dotblend.h"
#include "platform/surface.h"
#include "platform/types.h"

namespace Platform {

class TopWindow;
class ControlBase;
class MenuNode;

inline QString Q(const String& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline String S(const QString& s) { return s.toStdString(); }
inline QColor ToQColor(const Rgb& c) { return QColor(c.Red, c.Green, c.Blue, c.Alpha); }

// The font of a FontSpec, always sized in pixels.
QFont MakeFont(const FontSpec& spec);
// The family the "System" fonts use (DejaVu Sans when headless).
QString SystemFamily();

// Keys as the program sees them (one character), from a Qt key event.
KeyPress KeyFromQt(int key, const QString& text, Qt::KeyboardModifiers mods);
Modifiers ModifiersFromQt(Qt::KeyboardModifiers mods);

struct ControlNative {
  QPointer<QWidget> widget;
};

struct WindowNative {
  TopWindow* owner = nullptr;
  QPointer<QWidget> frame;
  QPointer<QMenuBar> menuBar;
  QPointer<QWidget> content;
  QTimer* resizeDone = nullptr;
  double designWidth = 0;
  double designHeight = 0;
  double reportedWidth = -1;
  double reportedHeight = -1;
  bool placed = false;  // moved by code, or placed by the layer at its first showing
  int MenuBarHeight() const;
  int MenuBarWidth() const;
  // Widens the window (and its smallest width) to its menu bar's width.
  void WidenToMenuBar();
  void LayoutFrame();
  void ContentResized();
  void Realize();  // applies the style: flags, parent, menu bar
  // Where a window opens that its program did not place: cascaded from the
  // front document window, wholly on the screen.
  void PlaceNew();
  // Puts the frame's top left corner at `at` (screen coordinates).
  void MoveFrameTo(QPoint at);
  // Floating windows are kept above every document window of the program.
  void KeepAboveDocuments();
  static void ActivateFront();
};

struct SurfaceNative {
  QPainter* painter = nullptr;
  std::unique_ptr<QPainter> owned;
  double width = 0;
  double height = 0;
  Rgb colour{0, 0, 0};
  FontSpec font;
  QImage scratch;  // the target of a surface on an empty image
  Shortcuts ways;  // with which vector pictures are drawn
};

// A surface on a painter the caller keeps open while the surface lives.
Surface SurfaceOnPainter(QPainter& painter, double width, double height);

struct RasterNative {
  QImage image;
};
RasterImage RasterFromQImage(const QImage& image);

// Gives a control its widget: geometry, font and visibility.
void AttachWidget(ControlBase& control, QWidget* widget);
QWidget* ContentOf(TopWindow& window);
// The framework's text controls break lines with line feeds, the program's
// texts with character 13 (a text written may hold CR, LF or CR LF).
QString ToLineFeeds(const String& text);
String ToCarriageReturns(QString text);
// Types the text into the widget key by key, as the user does.
void TypeInto(QWidget* w, const String& text);

struct MenuNodeNative {
  // Items and separators; for menus their menu action. An item's is made
  // when a menu first takes it, or when it is given a shortcut: a menu of a
  // million items (Edit > Colour of a wide table) holds none until it opens.
  QAction* action = nullptr;
  std::unique_ptr<QMenu> menu;      // menus
  std::unique_ptr<QAction> ownedAction;
  std::size_t attached = 0;         // menus: the leading entries the QMenu holds
  bool checkable = false;           // items: given a tick state, which the action takes when made
};

// The layer's menu bar set-up of a new window frame (or the application window).
void InstallMenuBar(QMenuBar* bar);
// Every item action that has a shortcut, for windows that have no menu bar
// but take the shortcuts.
std::vector<QAction*> AllItemActions();

// Closes every open window and destroys every closed one (the program's end).
void ReleaseAllWindows();

// Held around every loop the layer runs inside a handler (a pop-up's, a
// message's or a dialog's, a drag's): events go on arriving inside it, and a
// window closed meanwhile is destroyed only once the outermost such loop has
// returned, so that the handler that opened the loop, and the loop's own
// window and parent, are never destroyed under it.
class NestedLoop {
 public:
  NestedLoop();
  ~NestedLoop();
  NestedLoop(const NestedLoop&) = delete;
  NestedLoop& operator=(const NestedLoop&) = delete;
};

// Paints in progress (a message box asked for meanwhile is queued).
extern int paintDepth;

// Whether the test seams answer dialogs and pop-ups.
bool DialogsAnsweredByTests();

}  // namespace Platform
