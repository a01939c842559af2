// The tab strip and the page stack: the controls that host pages of other
// controls.

#include <QFrame>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "platform/controls.h"
#include "platform/qt/native.h"
#include "platform/text.h"

namespace Platform {

// --- TabStrip: a tab bar over a framed panel; the page controls are the
// window's own children, so their window coordinates stay exact.

namespace {
// Hosts pages of other controls, one shown at a time, with a tab bar (TabStrip) or without one
// (PageStack). A change of page sets shown_, then refreshes the pages, then calls OnChange unless
// the control is quiet. A user's click comes in through the bar's signal, while ShowTab moves the
// bar with its signals blocked and takes the same steps itself. In a TabStrip, shown_ and the
// bar's current tab must agree.
struct TabWidget : QFrame {
  explicit TabWidget(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    bar = new QTabBar(this);
    bar->setFocusPolicy(Qt::TabFocus);
    bar->setDrawBase(false);
  }
  void resizeEvent(QResizeEvent* e) override {
    QFrame::resizeEvent(e);
    bar->setGeometry(0, 0, width(), bar->sizeHint().height());
  }
  QTabBar* bar;
};
TabWidget* TabsOf(const ControlBase& c) { return static_cast<TabWidget*>(c.Native().widget.data()); }
}  // namespace

TabStrip::TabStrip(TopWindow& owner, const String& name, PixelRect rect, const std::vector<String>& captions)
    : PageHost(owner, name, rect) {
  auto* tabs = new TabWidget(ContentOf(owner));
  // Tabs are added before the signal is connected: the first one becomes current at once, which is
  // no change to report.
  for (const String& c : captions) tabs->bar->addTab(Q(c));
  QObject::connect(tabs->bar, &QTabBar::currentChanged, [this](int index) {
    // The bar gives -1 when it has no current tab.
    if (index < 0 || index == shown_) return;
    shown_ = index;
    RefreshPages();
    if (!Quiet() && OnChange) OnChange(ShownCaption());
  });
  AttachWidget(*this, tabs);
  // The page controls are siblings of this panel, so it goes beneath them or it would cover them.
  tabs->lower();
}

void TabStrip::AddTab(const String& caption) {
  QSignalBlocker block(TabsOf(*this)->bar);
  TabsOf(*this)->bar->addTab(Q(caption));
  // A bar that was empty makes its first tab current by itself; the index is set back to shown_
  // while the signals are still blocked.
  TabsOf(*this)->bar->setCurrentIndex(static_cast<int>(shown_));
}

Integer TabStrip::TabCount() const { return TabsOf(*this)->bar->count(); }

String TabStrip::TabCaption(Integer index) const {
  if (index < 0 || index >= TabCount()) return "";
  return S(TabsOf(*this)->bar->tabText(static_cast<int>(index)));
}

void TabStrip::SetValue(Integer index) { ShowTab(index); }

void TabStrip::ShowTab(Integer index) {
  if (index < 0 || index >= TabCount() || index == shown_) return;
  {
    // Unblocked, the handler would change the page first and OnChange would then be called twice.
    QSignalBlocker block(TabsOf(*this)->bar);
    TabsOf(*this)->bar->setCurrentIndex(static_cast<int>(index));
  }
  shown_ = index;
  RefreshPages();
  if (!Quiet() && OnChange) OnChange(ShownCaption());
}

bool TabStrip::ClickTab(const String& caption) {
  for (Integer i = 0; i < TabCount(); ++i)
    if (SameText(TabCaption(i), caption)) {
      if (!Enabled()) return false;
      // Signals stay on here, so the page changes as by a real click. For the tab already shown
      // nothing changes, yet the answer is true.
      TabsOf(*this)->bar->setCurrentIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

// --- PageStack

PageStack::PageStack(TopWindow& owner, const String& name, PixelRect rect, Integer pages)
    : PageHost(owner, name, rect), pages_(std::max<Integer>(1, pages)) {
  auto* panel = new QFrame(ContentOf(owner));
  panel->setFrameShape(QFrame::NoFrame);
  AttachWidget(*this, panel);
  panel->lower();
}

void PageStack::SetPageCount(Integer pages) {
  pages_ = std::max<Integer>(1, pages);
  // With page 4 of five shown, a cut to three pages moves to page 2.
  if (shown_ >= pages_) SetValue(pages_ - 1);
}

void PageStack::SetValue(Integer index) {
  if (index < 0 || index >= pages_ || index == shown_) return;
  shown_ = index;
  RefreshPages();
  if (!Quiet() && OnChange) OnChange();
}

}  // namespace Platform
