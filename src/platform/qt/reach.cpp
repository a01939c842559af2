/*
 * Reports what a user could see and reach in a window, read from the live widgets' geometry, fonts
 * and style rather than from what the program asked for. WhyUnreachable gives the first reason a
 * point on a control cannot be hit, and TabCentre supplies such a point for a tab, both in the
 * coordinates of the window's content. CutTexts passes a control's widget to the measuring
 * function for its kind, which appends the texts that do not fit. Controls lead to widgets through
 * their native part, and ControlOfWidget finds the way back from a widget that was hit.
 */
#include "platform/reach.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>

#include <cmath>

#include "platform/controls.h"
#include "platform/numtext.h"
#include "platform/qt/native.h"
#include "platform/text.h"

namespace Platform {

namespace {

// Null once the widget is destroyed, since the native part holds a QPointer; callers test for it.
QWidget* WidgetOf(const ControlBase& c) { return c.Native().widget.data(); }

String PointText(PixelPoint p) { return "(" + NumberText(std::round(p.X)) + ", " + NumberText(std::round(p.Y)) + ")"; }

// The control whose widget is, or holds, the widget.
const ControlBase* ControlOfWidget(const TopWindow& window, QWidget* w) {
  // Climbs from the widget outwards, so an inner part leads to its control, and a control nested
  // in another's widget is found before the outer one.
  for (; w; w = w->parentWidget())
    for (const auto& c : window.Controls())
      if (WidgetOf(*c) == w) return c.get();
  return nullptr;
}

// Needs a control that lies on a page, as the host is used untested. Page indexes start at 0, so
// index 2 reads "page 3" unless the host is a tab strip, whose quoted caption is used instead.
String PageText(const ControlBase& c) {
  const PageHost* host = c.Page();
  String caption = NumberText(static_cast<double>(c.PageIndex() + 1));
  if (const auto* strip = dynamic_cast<const TabStrip*>(host)) caption = "\"" + strip->TabCaption(c.PageIndex()) + "\"";
  return "page " + caption + " of " + host->Name();
}

// The width text needs in a font, with a margin of a few pixels each side as
// the framework's items draw it.
int TextWidth(const QFontMetrics& fm, const QString& text) { return fm.horizontalAdvance(text); }

void CutLabel(const QLabel& label, std::vector<String>& out) {
  if (label.text().isEmpty()) return;
  bool fits;
  // Wrapped text can fail in two ways: a word that cannot be broken is wider than the label, or
  // the wrapped lines need more height than it has.
  if (label.wordWrap()) {
    fits = label.minimumSizeHint().width() <= label.width() && label.heightForWidth(label.width()) <= label.height();
  } else {
    // Only the width: a one-line label's height is the row height the layout
    // gives every label, whatever its font's leading.
    fits = label.sizeHint().width() <= label.width();
  }
  if (!fits) out.push_back("label: " + S(label.text()));
}

void CutField(const QLineEdit& field, std::vector<String>& out) {
  if (field.text().isEmpty()) return;
  QStyleOptionFrame option;
  option.initFrom(&field);
  option.rect = field.rect();
  option.lineWidth = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field) : 0;
  const QRect inside = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  const QMargins m = field.textMargins();
  // With 100 pixels inside and no text margins, 96 are left: a text 96 wide fits and one 97 wide
  // is reported.
  const int room = inside.width() - m.left() - m.right() - 4;  // the framework's own horizontal margin, 2 a side
  if (TextWidth(field.fontMetrics(), field.text()) > room) out.push_back("field: " + S(field.text()));
}

void CutMenu(const QComboBox& menu, std::vector<String>& out) {
  QStyleOptionComboBox option;
  option.initFrom(&menu);
  option.editable = false;
  option.frame = menu.hasFrame();
  const QRect text = menu.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &menu);
  // The framework draws the shown row a pixel in from each side of the field.
  const int room = text.width() - 2;
  // Measures every row, not just the current one, because any of them may come to be shown in the
  // closed field.
  for (int i = 0; i < menu.count(); ++i)
    if (TextWidth(menu.fontMetrics(), menu.itemText(i)) > room) out.push_back("menu row: " + S(menu.itemText(i)));
}

void CutButton(const QAbstractButton& button, std::vector<String>& out) {
  if (button.text().isEmpty()) return;
  int need;
  if (qobject_cast<const QCheckBox*>(&button)) {
    // The size hint of a check box already counts its indicator and the gap before the caption.
    need = button.sizeHint().width();
  } else {
    QStyleOptionButton option;
    option.initFrom(&button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    need = TextWidth(button.fontMetrics(), button.text()) + margin;
  }
  if (need > button.width()) out.push_back("caption: " + S(button.text()));
}

void CutTabs(const QTabBar& bar, std::vector<String>& out) {
  for (int i = 0; i < bar.count(); ++i) {
    const QRect tab = bar.tabRect(i);
    // QRect's right edge is the last pixel inside. In a bar 200 wide, a tab at 150 that is 50 wide
    // ends at 199 and fits; at 51 wide it ends at 200 and is reported.
    if (tab.right() >= bar.width() || TextWidth(bar.fontMetrics(), bar.tabText(i)) > tab.width())
      out.push_back("tab: " + S(bar.tabText(i)));
  }
}

void CutList(const QTableView& view, std::vector<String>& out) {
  const QAbstractItemModel* model = view.model();
  if (!model) return;
  const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
  const int columns = model->columnCount();
  const QHeaderView* heading = view.horizontalHeader();
  if (heading && !heading->isHidden()) {
    const int headingMargin = 2 * view.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, heading);
    for (int c = 0; c < columns; ++c) {
      if (view.isColumnHidden(c)) continue;
      const QString text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      if (!text.isEmpty() && TextWidth(heading->fontMetrics(), text) + headingMargin > view.columnWidth(c))
        out.push_back("heading: " + S(text));
    }
  }
  // The rows in view, as a user sees them without scrolling.
  const int first = std::max(0, view.rowAt(0));
  int last = view.rowAt(view.viewport()->height() - 1);
  // rowAt gives -1 when the rows end above the bottom of the view, so the last row is taken. An
  // empty model leaves -1 here and the loop does not run.
  if (last < 0) last = model->rowCount() - 1;
  const QFontMetrics fm(view.font());
  for (int r = first; r <= last && r < model->rowCount(); ++r)
    for (int c = 0; c < columns; ++c) {
      if (view.isColumnHidden(c)) continue;
      const QModelIndex index = model->index(r, c);
      const QString text = model->data(index, Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      // A spanning cell is measured by its whole visual rectangle, since its text may run across
      // the columns it covers.
      int room = view.columnSpan(r, c) > 1 ? view.visualRect(index).width() - margin : view.columnWidth(c) - margin;
      if (model->data(index, Qt::CheckStateRole).isValid())
        room -= view.style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
      if (TextWidth(fm, text) > room) out.push_back("cell: " + S(text));
    }
}

}  // namespace

// An empty result means the point can be reached. The tests run from the control's own state to
// the hit test, so the most direct reason is named. Without a given point the centre is tried:
// left 10 and width 80 give x 50.
String WhyUnreachable(const ControlBase& control, std::optional<PixelPoint> at) {
  const String name = control.Name();
  if (!control.Visible()) return name + " is hidden";
  if (control.Page() && !control.Showing()) {
    if (control.Page()->ShownPage() != control.PageIndex()) return name + " lies on " + PageText(control) + ", which is not shown";
    return name + " lies on a panel that is hidden";
  }
  QWidget* widget = WidgetOf(control);
  // The widget is asked as well because Qt also disables a widget when a parent is disabled.
  if (!control.Enabled() || (widget && !widget->isEnabled())) return name + " is disabled";
  const PixelRect r = control.Rect();
  const PixelPoint p = at ? *at : PixelPoint{r.Left + r.Width / 2, r.Top + r.Height / 2};
  QWidget* content = ContentOf(control.Owner());
  if (!content) return name + "'s window has no content";
  if (r.Width <= 0 || r.Height <= 0) return name + " has no size";
  if (p.X < 0 || p.Y < 0 || p.X >= content->width() || p.Y >= content->height())
    return name + " lies outside its window at " + PointText(p) + " (the window is " + NumberText(content->width()) +
           " by " + NumberText(content->height()) + ")";
  QWidget* hit = content->childAt(QPoint(static_cast<int>(p.X), static_cast<int>(p.Y)));
  // The hit belongs to the innermost control, so a control counts as covered where another one
  // nested in its widget lies. No control at all means that bare content, or a widget belonging to
  // none, is at the point.
  const ControlBase* top = ControlOfWidget(control.Owner(), hit);
  if (top && top != &control) return name + " is covered by " + top->Name() + " at " + PointText(p);
  if (!top) return name + " does not show at " + PointText(p);
  return "";
}

std::optional<PixelPoint> TabCentre(const ControlBase& strip, const String& caption) {
  QWidget* widget = WidgetOf(strip);
  auto* bar = widget ? widget->findChild<QTabBar*>() : nullptr;
  if (!bar) return std::nullopt;
  for (int i = 0; i < bar->count(); ++i)
    if (SameText(S(bar->tabText(i)), caption)) {
      // The tab's rectangle is relative to the bar; mapping it to the content makes the point fit
      // for WhyUnreachable.
      const QPoint c = bar->mapTo(ContentOf(strip.Owner()), bar->tabRect(i).center());
      return PixelPoint{double(c.x()), double(c.y())};
    }
  return std::nullopt;
}

std::vector<String> CutTexts(const ControlBase& control) {
  std::vector<String> out;
  QWidget* w = WidgetOf(control);
  if (!w) return out;
  // The tab bar is looked for last and only among direct children, so a bar deeper inside, such as
  // one on a page, is not reported under this control's name.
  if (auto* label = qobject_cast<QLabel*>(w)) CutLabel(*label, out);
  else if (auto* field = qobject_cast<QLineEdit*>(w)) CutField(*field, out);
  else if (auto* menu = qobject_cast<QComboBox*>(w)) CutMenu(*menu, out);
  else if (auto* button = qobject_cast<QAbstractButton*>(w)) CutButton(*button, out);
  else if (auto* view = qobject_cast<QTableView*>(w)) CutList(*view, out);
  else if (auto* bar = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly)) CutTabs(*bar, out);
  for (String& s : out) s = control.Name() + " " + s;
  return out;
}

PixelRect ScreenPlace(const TopWindow& window) {
  QWidget* frame = window.Native().frame;
  if (!frame) return {};
  // Includes the title bar and borders the window system adds, unlike geometry().
  const QRect g = frame->frameGeometry();
  return {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
}

void PaintWindowNow(TopWindow& window) {
  // repaint draws before it returns, where update would wait for the event loop.
  if (QWidget* frame = window.Native().frame) frame->repaint();
}

}  // namespace Platform
