// The application object, the event loop and the application window that
// carries the menu bar while no other window is open.

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMimeData>
#include <QStyleFactory>
#include <QUrl>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/alerts.h"
#include "platform/app.h"
#include "platform/qt/native.h"
#include "platform/qt/render_vector.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {

namespace {
QApplication* application = nullptr;  // lives as long as the process
bool headlessMode = false;
AppShell* currentShell = nullptr;
char appName[] = "parvex";
int fallbackArgc = 1;
char* fallbackArgv[] = {appName, nullptr};
std::vector<String> frameworkArguments;  // as last handed to StartPlatform
}  // namespace


// One family for the program's "System" fonts everywhere (controls, canvases
// and the text measures of the plots), so that what the plot code measures is
// what is drawn, on every machine.
QString SystemFamily() { return QStringLiteral("DejaVu Sans"); }

QFont MakeFont(const FontSpec& wanted) {
  QFont font = ShapeFont(wanted.Family, wanted.Pixels);
  font.setBold(wanted.Bold);
  font.setItalic(wanted.Italic);
  return font;
}

namespace {
#if defined(__x86_64__)
// Start-up code of the libraries below can leave the upper halves of the
// vector registers in use; until they are cleared every scalar floating-
// point instruction of this thread pays for them, many times over.
__attribute__((target("avx"))) void ClearUpperVectorHalves() { __builtin_ia32_vzeroupper(); }
void ClearVectorState() {
  if (__builtin_cpu_supports("avx")) ClearUpperVectorHalves();
}
#else
void ClearVectorState() {}
#endif
}  // namespace

void StartPlatform(int& argc, char** argv, bool headless) {
  const bool given = argc > 0 && argv != nullptr;
  frameworkArguments.assign(given ? argv : fallbackArgv, given ? argv + argc : fallbackArgv + fallbackArgc);
  if (application) return;
  headlessMode = headless;
  if (headless && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps a reference to its argument count for its lifetime.
  static int keptArgc = 0;
  if (argc <= 0 || argv == nullptr) {
    application = new QApplication(fallbackArgc, fallbackArgv);
  } else {
    keptArgc = argc;
    application = new QApplication(keptArgc, argv);
    argc = keptArgc;  // Qt removes the arguments it understands
  }
  QApplication::setApplicationName("Parvex");
  QApplication::setQuitOnLastWindowClosed(false);
  if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
  QApplication::setFont(MakeFont(FontSpec{}));
  if (headless) {
    SetAlertsRecorded(true);
    SetFileDialogsAnsweredByTests(true);
    SetModifiersForTesting(Modifiers{});
  }
  ClearVectorState();
}

bool IsHeadless() { return headlessMode; }

std::vector<String> FrameworkArguments() { return frameworkArguments; }

// --- the application window

struct AppShell::ShellWindow : QWidget {
  explicit ShellWindow(AppShell& shell) : shell_(shell) {
    setWindowTitle("Parvex");
    setAcceptDrops(true);
    bar_ = new QMenuBar(this);
    bar_->setNativeMenuBar(false);
    InstallMenuBar(bar_);
    label_ = new QLabel("Open a data file with File > Open or by dropping it here, or paste data with Edit > Paste.", this);
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setMargin(12);
    resize(480, bar_->sizeHint().height() + 80);
    setMinimumSize(240, bar_->sizeHint().height() + 40);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    int h = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), h);
    label_->setGeometry(0, h, width(), height() - h);
  }
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    if (Windows::Count() == 0) shell_.Quit();
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) shell_.OnDocumentArrived(FilePath{S(url.toLocalFile())});
    e->acceptProposedAction();
  }
  AppShell& shell_;
  QMenuBar* bar_;
  QLabel* label_;
};

AppShell::AppShell(String version) : version_(std::move(version)) {
  if (!application) StartPlatform(fallbackArgc, fallbackArgv, false);
  currentShell = this;
}

AppShell::~AppShell() {
  if (currentShell == this) currentShell = nullptr;
}

MenuModel& AppShell::MenuBar() { return Menus(); }

void AppShell::BindMenuHandler(const String& name, std::function<void()> handler) {
  handlers_[ToLower(name)] = std::move(handler);
}

bool AppShell::RunMenuHandler(const String& name) {
  auto it = handlers_.find(ToLower(name));
  if (it == handlers_.end() || !it->second) return false;
  it->second();
  return true;
}

void AppShell::Start() {
  started_ = true;
  WindowsChanged();
}

int AppShell::RunEventLoop(const std::vector<String>& files) {
  // The files first: the application window shows only when none of them
  // opened a window, or it would stand on the screen while a large file is
  // read, and go once it is. It is made before them, unseen: what it loads
  // (the fonts, the menu bar's parts) the files' windows need too, and it
  // loads while a file named at launch is still being read.
  if (!shellWindow_ && !files.empty()) shellWindow_ = std::make_unique<ShellWindow>(*this);
  for (const String& f : files) OnDocumentArrived(FilePath{f});
  Start();
  // A message about a file that could not be opened took the keyboard; the
  // application window gets it back (without a window manager nothing else
  // would give it, and File > Quit's shortcut would go nowhere).
  if (shellWindow_ && shellWindow_->isVisible() && !IsHeadless()) shellWindow_->activateWindow();
  const int code = quitRequested_ ? 0 : QApplication::exec();
  EndPlatform();
  return code;
}

void AppShell::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  // Every question first, front to back, and nothing closes until each is
  // answered: a Cancel at the last question still finds every window open.
  std::vector<std::shared_ptr<TopWindow>> agreed;
  for (Integer i = 0; i < Windows::Count(); ++i) agreed.push_back(Windows::At(i)->shared_from_this());
  auto stop = [&] {
    for (const std::shared_ptr<TopWindow>& w : agreed) w->quitAgreed_ = false;
    quitRequested_ = false;
    WindowsChanged();
  };
  for (const std::shared_ptr<TopWindow>& w : agreed)
    if (!w->IsClosed() && !w->OnQuitRequested()) return stop();
  for (const std::shared_ptr<TopWindow>& w : agreed) w->quitAgreed_ = true;
  // A window that opened while the questions were asked is asked as it closes.
  while (Windows::Count() > 0)
    if (!Windows::At(0)->RequestClose()) return stop();
  if (shellWindow_) shellWindow_->hide();
  QApplication::quit();
}

bool AppShell::ApplicationWindowShowing() const { return shellWindow_ && shellWindow_->isVisible(); }

void AppShell::CloseApplicationWindow() {
  if (shellWindow_ && shellWindow_->isVisible()) shellWindow_->close();
}

void AppShell::WindowsChanged() {
  if (!started_ || quitRequested_) return;
  if (Windows::Count() == 0) {
    if (!shellWindow_) shellWindow_ = std::make_unique<ShellWindow>(*this);
    shellWindow_->show();
    if (!IsHeadless()) shellWindow_->raise();
    shellWindow_->activateWindow();
  } else if (shellWindow_) {
    shellWindow_->hide();
  }
}

void AppShell::ProcessPendingEvents() {
  QApplication::sendPostedEvents();
  QApplication::processEvents(QEventLoop::AllEvents);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AppShell::ProcessPaintsOnly() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void AppShell::PostTask(std::function<void()> task) { QTimer::singleShot(0, application, std::move(task)); }

void EndPlatform() {
  if (!application) return;
  ReleaseAllWindows();
  if (currentShell) currentShell->shellWindow_.reset();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

AppShell& Shell() {
  if (currentShell) return *currentShell;
  static AppShell* plain = new AppShell("5.0");  // one for the process, never destroyed
  return *plain;
}

}  // namespace Platform
