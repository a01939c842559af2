// Top-level windows on plain QWidgets: the frame holds the shared menu bar
// (document windows) above a content widget in which controls sit at their
// window coordinates. The layer keeps its own front-to-back list: Qt keeps no
// z-order, and without a window manager X11 never activates a window.

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMimeData>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/app.h"
#include "platform/control.h"
#include "platform/controls.h"
#include "platform/memory.h"
#include "platform/qt/native.h"
#include "platform/qt/render_vector.h"
#include "platform/text.h"
#include "platform/window.h"

#ifdef PARVEX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace Platform {

namespace {

// Open windows, front first. Each entry keeps its window alive while open.
// Closed windows wait in the second list until control returns to the event
// loop, so that a window closing itself inside its own handler is not
// destroyed under it. Neither list is ever destroyed: a window must go while
// the GUI framework still stands (ReleaseAllWindows), never among the static
// destructors after main.
std::vector<std::shared_ptr<TopWindow>>& openWindows = *new std::vector<std::shared_ptr<TopWindow>>;
std::vector<std::shared_ptr<TopWindow>>& closedWindows = *new std::vector<std::shared_ptr<TopWindow>>;
// Whether a window is closing or closedWindows holds any, for other
// threads to read.
std::atomic<bool> releasing{false};

// How far each new window opens right of and below the front one.
constexpr int kCascadeStep = 24;

// The room the window manager's frame takes around a window, as a window
// already on the screen shows it; a guess while none does.
QMargins Decoration(const QWidget* frame) {
  for (auto& w : openWindows) {
    const QWidget* f = w->Native().frame;
    if (!f || f == frame || !f->isVisible()) continue;
    const QRect outer = f->frameGeometry(), inner = f->geometry();
    if (outer != inner)
      return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
              outer.bottom() - inner.bottom()};
  }
  return IsHeadless() ? QMargins() : QMargins(4, 28, 4, 4);
}

QSize OuterSize(const QWidget* frame) {
  if (frame->isVisible() && frame->frameGeometry() != frame->geometry()) return frame->frameGeometry().size();
  return frame->size().grownBy(Decoration(frame));
}

// The screen a test pretends the program runs on (headless only).
std::optional<QRect>& pretendedScreen = *new std::optional<QRect>;

QRect AvailableArea(const QWidget* frame) {
  if (pretendedScreen) return *pretendedScreen;
  QScreen* s = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, kNoSizeLimit, kNoSizeLimit);
}

// A position at which a window of that outer size lies wholly inside the
// area: moved in from the right and bottom edges, then from the left and top
// ones, so that a window larger than the area shows its top left corner.
QPoint InsideArea(QPoint at, QSize outer, const QRect& area) {
  const int x = std::min(at.x(), area.left() + area.width() - outer.width());
  const int y = std::min(at.y(), area.top() + area.height() - outer.height());
  return {std::max(x, area.left()), std::max(y, area.top())};
}

// The nested loops running now, and whether closed windows wait for their end.
int nestedLoops = 0;
bool releaseWaits = false;

void ReleaseClosedNow() {
  auto doomed = std::move(closedWindows);
  closedWindows.clear();
  if (doomed.empty()) {
    releasing = false;
    return;
  }
  doomed.clear();
  // A closed window's blocks, freed, stay with the heap for reuse; the pages
  // of those the next windows do not take would be held for good, piling up
  // over a day of windows opened and closed. They go back to the system,
  // those the drawing's threads keep for their own reuse among them, which
  // only the threads' end gives back.
  EndIdleDrawingThreads();
  ReturnFreedMemory();
  // A window released may have closed another.
  releasing = !closedWindows.empty();
}

void ReleaseClosed() {
  if (nestedLoops > 0) {
    releaseWaits = true;
    return;
  }
  ReleaseClosedNow();
}

class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(WindowNative& n) : native_(n) { setAcceptDrops(true); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::WindowActivate && native_.owner && !native_.owner->IsClosed()) {
      // Some platforms activate every window they show: one that does not
      // take the focus hands it back to the front window at once.
      if (native_.owner->Style().TakesFocus)
        native_.owner->BringToFront();
      else
        WindowNative::ActivateFront();
    }
    return QWidget::event(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    native_.LayoutFrame();
  }
  void closeEvent(QCloseEvent* e) override {
    if (native_.owner && !native_.owner->IsClosed() && !native_.owner->RequestClose()) {
      e->ignore();
      return;
    }
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override {
    TopWindow* w = native_.owner;
    if (!w) return QWidget::keyPressEvent(e);
    KeyPress k = KeyFromQt(e->key(), e->text(), e->modifiers());
    if (k.Text.empty()) return QWidget::keyPressEvent(e);
    if (w->DeliverKey(k)) e->accept();
    else e->ignore();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    std::vector<String> paths;
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(S(url.toLocalFile()));
    if (!paths.empty() && native_.owner) native_.owner->OnFilesDropped(paths);
    e->acceptProposedAction();
  }

 private:
  WindowNative& native_;
};

class ContentWidget : public QWidget {
 public:
  ContentWidget(WindowNative& n, QWidget* parent) : QWidget(parent), native_(n) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    native_.ContentResized();
  }

 private:
  WindowNative& native_;
};

}  // namespace

int WindowNative::MenuBarHeight() const {
  return menuBar ? menuBar->sizeHint().height() : 0;
}

int WindowNative::MenuBarWidth() const { return menuBar ? menuBar->sizeHint().width() : 0; }

void WindowNative::WidenToMenuBar() {
  const int need = MenuBarWidth();
  if (!frame || need == 0 || owner->IsBuilding()) return;
  if (!owner->Style().Resizable) {
    if (frame->width() < need) frame->setFixedWidth(need);
  } else {
    if (frame->maximumWidth() < need) frame->setMaximumWidth(need);
    if (frame->minimumWidth() < need) frame->setMinimumWidth(need);
    if (frame->width() < need) frame->resize(need, frame->height());
  }
  LayoutFrame();
}

void WindowNative::LayoutFrame() {
  if (!frame || !content) return;
  int bar = MenuBarHeight();
  if (menuBar) menuBar->setGeometry(0, 0, frame->width(), bar);
  content->setGeometry(0, bar, frame->width(), std::max(0, frame->height() - bar));
}

void WindowNative::ContentResized() {
  if (!content || !owner) return;
  double w = content->width(), h = content->height();
  for (auto& c : owner->Controls()) c->ApplyGeometry(w - designWidth, h - designHeight);
  if (owner->IsBuilding() || !owner->opened_ || owner->IsClosed()) return;
  if (w == reportedWidth && h == reportedHeight) return;
  bool first = reportedWidth < 0;
  reportedWidth = w;
  reportedHeight = h;
  if (first) return;
  owner->OnResizeStep();
  if (resizeDone) resizeDone->start();
}

void WindowNative::Realize() {
  const WindowStyle& style = owner->Style();
  Qt::WindowFlags flags = Qt::Window;
  QWidget* parent = nullptr;
  if (style.Kind == WindowKind::Sheet) {
    flags = Qt::Dialog;
    TopWindow* p = owner->sheetParent_ ? owner->sheetParent_ : Windows::Front();
    if (p && p != owner && p->Native().frame) parent = p->Native().frame;
  } else if (style.Kind == WindowKind::Floating) {
    flags = Qt::Tool;
  }
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style.CloseButton) flags |= Qt::WindowCloseButtonHint;
  if (style.MinimiseButton && style.Kind == WindowKind::Document) flags |= Qt::WindowMinimizeButtonHint;
  if (style.MaximiseButton && style.Kind == WindowKind::Document) flags |= Qt::WindowMaximizeButtonHint;
  if (!style.TakesFocus) flags |= Qt::WindowDoesNotAcceptFocus;
  QSize size(content->width(), content->height());
  frame->setParent(parent, flags);
  frame->setAttribute(Qt::WA_ShowWithoutActivating, !style.TakesFocus);
  if (style.Kind == WindowKind::Sheet) frame->setWindowModality(Qt::WindowModal);
  if (style.Kind == WindowKind::Document) {
    if (!menuBar) {
      menuBar = new QMenuBar(frame);
      menuBar->setNativeMenuBar(false);
      InstallMenuBar(menuBar);
    }
  } else {
    std::vector<QAction*> actions = AllItemActions();
    frame->addActions(QList<QAction*>(actions.begin(), actions.end()));
  }
  owner->SetSize(size.width(), size.height());
  if (!style.Resizable) frame->setFixedSize(frame->size());
}

void WindowNative::PlaceNew() {
  placed = true;
  const QSize outer = OuterSize(frame);
  const QRect area = AvailableArea(frame);
  const TopWindow* front = nullptr;
  for (auto& w : openWindows)
    if (w.get() != owner && w->Style().Kind == WindowKind::Document && w->IsVisible()) {
      front = w.get();
      break;
    }
  // One step on from a place; a window that would reach past the bottom or
  // the right of the screen starts again at its top or left.
  auto stepOn = [&](QPoint from) {
    QPoint at = from + QPoint(kCascadeStep, kCascadeStep);
    if (at.y() + outer.height() > area.top() + area.height()) at.setY(area.top());
    if (at.x() + outer.width() > area.left() + area.width()) at.setX(area.left());
    return InsideArea(at, outer, area);
  };
  // A spot where another window's corner already stands would hide that
  // window wholly (several plots opened from one data window): step on.
  auto taken = [&](QPoint at) {
    for (auto& w : openWindows)
      if (w.get() != owner && w->IsVisible() && w->Native().frame->frameGeometry().topLeft() == at) return true;
    return false;
  };
  QPoint at;
  if (front) {
    at = stepOn(front->Native().frame->frameGeometry().topLeft());
    for (std::size_t tries = 0; tries < openWindows.size() && taken(at); ++tries) at = stepOn(at);
  } else {
    at = InsideArea(QPoint(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2),
                    outer, area);
  }
  MoveFrameTo(InsideArea(at, outer, area));
}

void WindowNative::MoveFrameTo(QPoint at) {
  // A window made on the screen that the window manager has not framed yet
  // is placed by its inside, the frame then put around it: its title bar
  // would stand above the place asked for, off the screen at its top edge,
  // where no one could take hold of it. Its inside goes where the frame's
  // room leaves it. (A window not made yet, or framed, is placed by its
  // frame.)
  const bool framed = frame->isVisible() && frame->frameGeometry() != frame->geometry();
  if (!framed && frame->testAttribute(Qt::WA_WState_Created)) {
    const QMargins room = Decoration(frame);
    at += QPoint(room.left(), room.top());
  }
  frame->move(at);
}

void WindowNative::KeepAboveDocuments() {
#ifdef PARVEX_HAVE_XCB
  // X11 window managers keep a window that is transient for the root window
  // above every window of its group, the program's windows (Qt makes it
  // transient for a hidden leader window, which managers such as Openbox
  // take for no window at all), and one transient for a window above that
  // window alone. Qt writes the property at every showing.
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !frame || !frame->isVisible()) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  const auto window = static_cast<xcb_window_t>(frame->winId());
  xcb_window_t above = XCB_WINDOW_NONE;
  const TopWindow* served = owner ? owner->served_ : nullptr;
  if (served && !served->IsClosed() && served->Native().frame) {
    above = static_cast<xcb_window_t>(served->Native().frame->winId());
  } else {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
    if (!tree) return;
    above = tree->root;
    std::free(tree);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &above);
  xcb_flush(c);
#endif
}

void WindowNative::ActivateFront() {
  if (TopWindow* front = Windows::Front()) {
    if (front->Native().frame && front->IsVisible()) {
      if (!IsHeadless()) front->Native().frame->raise();
      front->Native().frame->activateWindow();
    }
  }
}

// --- TopWindow

TopWindow::TopWindow() : native_(std::make_unique<WindowNative>()) {
  native_->owner = this;
  auto* frame = new FrameWidget(*native_);
  native_->frame = frame;
  native_->content = new ContentWidget(*native_, frame);
  native_->resizeDone = new QTimer(frame);
  native_->resizeDone->setSingleShot(true);
  native_->resizeDone->setInterval(200);
  QObject::connect(native_->resizeDone, &QTimer::timeout, [this] {
    if (!closed_) OnResizeDone();
  });
  frame->resize(300, 200);
}

TopWindow::~TopWindow() {
  // Only a window made without Open<T> can still be listed here.
  openWindows.erase(std::remove_if(openWindows.begin(), openWindows.end(), [this](auto& p) { return p.get() == this; }),
                    openWindows.end());
  native_->owner = nullptr;
  controls_.clear();
  if (QWidget* frame = native_->frame) {
    // Sheets are Qt children of their parent's frame but belong to their own
    // window objects: hand them back before the frame goes.
    for (QObject* child : frame->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w && w->isWindow()) {
        w->hide();
        w->setParent(nullptr, w->windowFlags());
      }
    }
    delete frame;
  }
}

void TopWindow::OnFilesDropped(const std::vector<String>& paths) {
  for (const String& p : paths) Shell().OnDocumentArrived(FilePath{p});
}

void TopWindow::SetStyle(const WindowStyle& style) { style_ = style; }

String TopWindow::Title() const { return S(native_->frame->windowTitle()); }
void TopWindow::SetTitle(const String& title) { native_->frame->setWindowTitle(Q(title)); }

Integer TopWindow::Width() const { return native_->content ? native_->content->width() : 0; }
Integer TopWindow::Height() const { return native_->content ? native_->content->height() : 0; }

static int ClampSize(Integer v) { return static_cast<int>(std::clamp<Integer>(v, 0, kNoSizeLimit)); }

void TopWindow::SetSize(Integer width, Integer height) {
  int bar = native_->MenuBarHeight();
  // A window the user cannot resize still takes sizes from code.
  if (!style_.Resizable && opened_) native_->frame->setFixedSize(ClampSize(width), ClampSize(height) + bar);
  else native_->frame->resize(ClampSize(width), ClampSize(height) + bar);
  native_->LayoutFrame();
  if (building_) {
    native_->designWidth = native_->content->width();
    native_->designHeight = native_->content->height();
  }
  native_->WidenToMenuBar();
  // A shown window grown past the screen's edge moves in to stay wholly on
  // it, as it opened.
  QWidget* frame = native_->frame;
  if (frame->isVisible()) {
    const QPoint inside = InsideArea(frame->pos(), OuterSize(frame), AvailableArea(frame));
    if (inside != frame->pos()) frame->move(inside);
  }
}

void TopWindow::SetMinimumSize(Integer width, Integer height) {
  native_->frame->setMinimumSize(ClampSize(width), ClampSize(height) + native_->MenuBarHeight());
  native_->WidenToMenuBar();
}

Integer TopWindow::MenuBarWidth() const { return native_->MenuBarWidth(); }

void TopWindow::SetMaximumSize(Integer width, Integer height) {
  int bar = native_->MenuBarHeight();
  native_->frame->setMaximumSize(ClampSize(width), std::min(ClampSize(height) + bar, QWIDGETSIZE_MAX));
  native_->WidenToMenuBar();
}

Integer TopWindow::Left() const { return native_->frame->x(); }
Integer TopWindow::Top() const { return native_->frame->y(); }
void TopWindow::MoveTo(Integer left, Integer top) {
  QWidget* frame = native_->frame;
  const QPoint at(static_cast<int>(std::clamp<Integer>(left, -kNoSizeLimit, kNoSizeLimit)),
                  static_cast<int>(std::clamp<Integer>(top, -kNoSizeLimit, kNoSizeLimit)));
  // Wherever asked for, a window opens wholly on the screen.
  native_->MoveFrameTo(InsideArea(at, OuterSize(frame), AvailableArea(frame)));
  native_->placed = true;
}

PixelRect TopWindow::Frame() const {
  const QWidget* frame = native_->frame;
  const QSize outer = OuterSize(frame);
  return {double(frame->x()), double(frame->y()), double(outer.width()), double(outer.height())};
}

bool TopWindow::IsVisible() const { return native_->frame && native_->frame->isVisible(); }

void TopWindow::PaintOnceShown(Integer maxMilliseconds) {
  QWidget* frame = native_->frame;
  if (closed_ || !frame || !frame->isVisible()) return;
  QWindow* handle = frame->windowHandle();
  NestedLoop loop;
  QElapsedTimer waited;
  waited.start();
  // The window manager maps the window in its own time: until then a paint
  // reaches nothing on the screen.
  while (handle && !handle->isExposed() && waited.elapsed() < maxMilliseconds) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!handle->isExposed()) QThread::msleep(1);
  }
  if (!handle || !handle->isExposed()) return;
  frame->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TopWindow::Show() {
  if (closed_ || !native_->frame) return;
  if (style_.Kind == WindowKind::Sheet && native_->frame->parentWidget()) {
    QWidget* p = native_->frame->parentWidget();
    QPoint top = p->mapToGlobal(QPoint((p->width() - native_->frame->width()) / 2, 0));
    native_->frame->move(top);
  } else if (!native_->placed) {
    native_->PlaceNew();
  }
  native_->frame->show();
  if (style_.Kind == WindowKind::Floating) native_->KeepAboveDocuments();
}

void TopWindow::KeepAboveOnly(const TopWindow* served) {
  served_ = served;
  if (style_.Kind == WindowKind::Floating) native_->KeepAboveDocuments();
}

bool TopWindow::StaysAbove(const TopWindow& other) const {
  if (style_.Kind != WindowKind::Floating || &other == this || other.Style().Kind == WindowKind::Floating) return false;
  return served_ ? &other == served_ : other.Style().Kind == WindowKind::Document;
}

void TopWindow::Hide() {
  if (native_->frame) native_->frame->hide();
}

bool TopWindow::IsFront() const { return Windows::Front() == this; }

void TopWindow::BringToFront() {
  if (closed_) return;
  auto it = std::find_if(openWindows.begin(), openWindows.end(), [this](auto& p) { return p.get() == this; });
  if (it == openWindows.end()) return;
  if (it == openWindows.begin()) return;
  std::rotate(openWindows.begin(), it, it + 1);
  OnActivated();
}

void TopWindow::Close() {
  if (closed_) return;
  closed_ = true;
  // What its closing gives up waits for its release.
  releasing = true;
  OnClosing();
  // Sheets attached to this window close with it.
  std::vector<TopWindow*> sheets;
  for (auto& w : openWindows)
    if (w.get() != this && w->Style().Kind == WindowKind::Sheet && w->Native().frame &&
        w->Native().frame->parentWidget() == native_->frame)
      sheets.push_back(w.get());
  for (TopWindow* sheet : sheets) sheet->Close();
  // The window the system holds active need not be the front of the list
  // (a data window takes the front back from the legend it opens, and the
  // legend keeps the keys): when it closes, no window of the program would
  // take the keys, and a window manager may leave them nowhere.
  // (Asked of the application: a tool window counts itself active whenever
  // a window is.)
  const bool hadTheKeys = native_->frame && QApplication::activeWindow() == native_->frame;
  if (native_->frame) native_->frame->hide();
  auto it = std::find_if(openWindows.begin(), openWindows.end(), [this](auto& p) { return p.get() == this; });
  bool wasFront = it == openWindows.begin();
  if (it != openWindows.end()) {
    closedWindows.push_back(*it);
    openWindows.erase(it);
    QTimer::singleShot(0, [] { ReleaseClosed(); });
  }
  releasing = !closedWindows.empty();
  if (wasFront && !openWindows.empty()) {
    // The next window becomes the front one: that is an activation.
    TopWindow* next = openWindows.front().get();
    WindowNative::ActivateFront();
    next->OnActivated();
  } else if (hadTheKeys) {
    WindowNative::ActivateFront();
  }
  Shell().WindowsChanged();
}

bool TopWindow::RequestClose() {
  if (closed_) return true;
  // Keep the window alive through a question whose answer may close it.
  std::shared_ptr<TopWindow> self = weak_from_this().lock();
  if (!OnCloseRequested()) return false;
  Close();
  return true;
}

void TopWindow::BindMenuHandler(const String& name, std::function<bool()> handler) {
  menuHandlers_[ToLower(name)] = std::move(handler);
}

std::optional<bool> TopWindow::RunMenuHandler(const String& name) {
  auto it = menuHandlers_.find(ToLower(name));
  if (it == menuHandlers_.end() || !it->second) return std::nullopt;
  return it->second();
}

void TopWindow::ShowWorking(bool working) {
  QWidget* frame = native_->frame;
  if (!frame) return;
  if (working) frame->setCursor(Qt::BusyCursor);
  else frame->unsetCursor();
}

bool TopWindow::ShowsWorking() const {
  const QWidget* frame = native_->frame;
  return frame && frame->testAttribute(Qt::WA_SetCursor) && frame->cursor().shape() == Qt::BusyCursor;
}

void TopWindow::DropFocus() {
  if (QWidget* f = native_->frame->focusWidget()) f->clearFocus();
}

RasterImage TopWindow::Snapshot() const {
  return RasterFromQImage(native_->content->grab().toImage());
}

RasterImage TopWindow::ScreenPicture() {
  QWidget* frame = native_->frame;
  // Inside a paint the window cannot be painted again at once.
  if (closed_ || !frame || !native_->content || paintDepth > 0) return RasterImage();
  if (!frame->isVisible()) frame->show();
  NestedLoop loop;
  // Exposed first, so that the paint below reaches the backing store.
  QCoreApplication::processEvents();
  frame->repaint();
  QCoreApplication::processEvents();
  QScreen* screen = frame->screen();
  if (!screen) return RasterImage();
  const QRect content = native_->content->geometry();
  return RasterFromQImage(
      screen->grabWindow(frame->winId(), content.x(), content.y(), content.width(), content.height()).toImage());
}

bool TopWindow::DeliverKey(const KeyPress& k) {
  if (closed_) return false;
  if (k.Code() == 13 || k.Code() == 27) {
    auto role = k.Code() == 13 ? CommandButton::Role::Default : CommandButton::Role::Cancel;
    for (auto& c : controls_) {
      auto* b = dynamic_cast<CommandButton*>(c.get());
      if (b && b->GetRole() == role && b->Enabled() && b->Showing()) {
        b->Press();
        return true;
      }
    }
  }
  return OnKey(k);
}

void TopWindow::DrawInto(Surface& g) const { g.DrawRaster(Snapshot(), 0, 0); }

ControlBase* TopWindow::FindControl(const String& name) const {
  for (auto& c : controls_)
    if (SameText(c->Name(), name)) return c.get();
  return nullptr;
}

void TopWindow::AdoptControl(std::unique_ptr<ControlBase> control) {
  controls_.push_back(std::move(control));
}

void TopWindow::RunOpenSequence() {
  if (opened_) return;
  std::shared_ptr<TopWindow> self = weak_from_this().lock();
  if (!self) self = std::shared_ptr<TopWindow>(this, [](TopWindow*) {});
  building_ = true;
  native_->designWidth = native_->content->width();
  native_->designHeight = native_->content->height();
  BuildForm();
  native_->Realize();
  native_->designWidth = native_->content->width();
  native_->designHeight = native_->content->height();
  MakeControls();
  BindMenus();
  building_ = false;
  // Laid out at their design size, the controls follow their anchors into
  // the width the menu bar needs.
  native_->WidenToMenuBar();
  for (auto& c : controls_) c->ApplyShowing();
  openWindows.insert(openWindows.begin() + (style_.TakesFocus || openWindows.empty() ? 0 : 1), self);
  opened_ = true;
  for (std::size_t i = 0; i < controls_.size() && !closed_; ++i) controls_[i]->OnReady();
  if (!closed_) OnOpened();
  if (closed_) return;
  Shell().WindowsChanged();
  if (style_.VisibleWhenCreated) {
    Show();
    if (!IsHeadless()) native_->frame->raise();
    native_->frame->activateWindow();
  }
  native_->reportedWidth = native_->content->width();
  native_->reportedHeight = native_->content->height();
  // The first activation, raised by the layer itself.
  if (!closed_ && openWindows.front().get() == this) OnActivated();
}

void ReleaseAllWindows() {
  while (!openWindows.empty()) openWindows.front()->Close();
  // Releasing a window may close others (a legend, a sheet): until none is left.
  while (!closedWindows.empty() || !openWindows.empty()) {
    while (!openWindows.empty()) openWindows.front()->Close();
    ReleaseClosedNow();
  }
}

NestedLoop::NestedLoop() { ++nestedLoops; }

NestedLoop::~NestedLoop() {
  if (--nestedLoops > 0 || !releaseWaits) return;
  releaseWaits = false;
  QTimer::singleShot(0, [] { ReleaseClosed(); });
}

// --- the window list

namespace Windows {
Integer Count() { return static_cast<Integer>(openWindows.size()); }
bool Releasing() { return releasing.load(); }
TopWindow* At(Integer position) {
  if (position < 0 || position >= Count()) return nullptr;
  return openWindows[static_cast<std::size_t>(position)].get();
}
TopWindow* Front() { return openWindows.empty() ? nullptr : openWindows.front().get(); }
TopWindow* Active() {
  const QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  for (const auto& w : openWindows)
    if (w->Native().frame == active) return w.get();
  return nullptr;
}
}  // namespace Windows

ScreenInfo MainScreen() {
  ScreenInfo info;
  if (pretendedScreen) {
    const QRect& g = *pretendedScreen;
    info.Frame = info.Available = {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
    return info;
  }
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect g = s->geometry(), a = s->availableGeometry();
    info.Frame = {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
    info.Available = {double(a.x()), double(a.y()), double(a.width()), double(a.height())};
    info.Depth = s->depth();
  }
  return info;
}

void PretendScreen(std::optional<PixelRect> frame) {
  if (!IsHeadless()) return;
  if (!frame) {
    pretendedScreen.reset();
    return;
  }
  pretendedScreen = QRect(static_cast<int>(frame->Left), static_cast<int>(frame->Top), static_cast<int>(frame->Width),
                          static_cast<int>(frame->Height));
}

}  // namespace Platform
