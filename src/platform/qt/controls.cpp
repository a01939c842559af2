// The ordinary controls on Qt widgets. Qt's own change signals are raised
// for code changes in some widgets and not in others, and also at moments
// the program does not expect (a combo box selects its first item by itself);
// so each control keeps its own state, edits Qt's with signals blocked and
// raises the program's events itself.

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/controls.h"
#include "platform/qt/native.h"
#include "platform/qt/widesttext.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {

// --- ControlBase

QWidget* ContentOf(TopWindow& window) { return window.Native().content; }

void AttachWidget(ControlBase& control, QWidget* widget) {
  control.Native().widget = widget;
  widget->setFont(MakeFont(FontSpec{}));
  control.ApplyGeometry(0, 0);
  control.ApplyShowing();
}

ControlBase::ControlBase(TopWindow& owner, const String& name, PixelRect rect)
    : owner_(owner), name_(name), design_(rect), native_(std::make_unique<ControlNative>()) {}

ControlBase::~ControlBase() = default;

PixelRect ControlBase::Rect() const {
  QWidget* w = native_->widget;
  if (!w) return design_;
  return {double(w->x()), double(w->y()), double(w->width()), double(w->height())};
}

void ControlBase::SetAnchors(const Anchors& anchors) {
  anchors_ = anchors;
  Replace();
}

PixelRect ControlBase::PlacedRect(double dw, double dh) const {
  PixelRect r = design_;
  if (anchors_.Right) {
    if (anchors_.Left) r.Width += dw;
    else r.Left += dw;
  }
  if (anchors_.Bottom) {
    if (anchors_.Top) r.Height += dh;
    else r.Top += dh;
  }
  return r;
}

void ControlBase::ApplyGeometry(double dw, double dh) {
  QWidget* w = native_->widget;
  if (!w) return;
  const PixelRect r = FitPlace(PlacedRect(dw, dh), dw, dh);
  auto px = [](double v) { return static_cast<int>(std::clamp(v, -32000.0, 32000.0)); };
  w->setGeometry(px(r.Left), px(r.Top), std::max(0, px(r.Width)), std::max(0, px(r.Height)));
}

void ControlBase::Replace() {
  WindowNative& wn = owner_.Native();
  if (wn.content) ApplyGeometry(wn.content->width() - wn.designWidth, wn.content->height() - wn.designHeight);
}

bool ControlBase::Showing() const {
  if (!visible_) return false;
  if (page_) return page_->PageShown() == pageIndex_ && page_->Showing();
  return true;
}

void ControlBase::ApplyShowing() {
  if (QWidget* w = native_->widget) w->setVisible(Showing());
  if (auto* host = dynamic_cast<PageHost*>(this)) {
    for (auto& c : owner_.Controls())
      if (c->Page() == host) c->ApplyShowing();
  }
}

void ControlBase::SetVisible(bool visible) {
  visible_ = visible;
  ApplyShowing();
}

void ControlBase::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (QWidget* w = native_->widget) w->setEnabled(enabled);
}

void ControlBase::SetFont(FontRole role, double pixels, bool italic, bool bold) {
  FontSpec spec;
  spec.Family = role == FontRole::SmallSystem ? "SmallSystem" : "System";
  spec.Pixels = role == FontRole::Pixels ? pixels : 0;
  spec.Italic = italic;
  spec.Bold = bold;
  if (QWidget* w = native_->widget) w->setFont(MakeFont(spec));
  OnFontChanged();
}

void ControlBase::SetHelpTag(const String& text) {
  helpTag_ = text;
  if (QWidget* w = native_->widget) w->setToolTip(Q(ReplaceEvery(text, "\r", "\n")));
}

void ControlBase::PlaceOnPage(PageHost& host, Integer page) {
  page_ = &host;
  pageIndex_ = page;
  ApplyShowing();
}

bool ControlBase::Quiet() const { return owner_.IsBuilding(); }

void PageHost::RefreshPages() { ApplyShowing(); }

namespace {

// Sends a typed character to a widget as a key press, as the keyboard does.
void SendKey(QWidget* w, const QString& ch) {
  int key = Qt::Key_unknown;
  QString text = ch;
  if (ch == "\r" || ch == "\n") {
    key = Qt::Key_Return;
    text = "\r";
  } else if (ch == "\b") {
    key = Qt::Key_Backspace;
  } else if (ch == "\t") {
    key = Qt::Key_Tab;
  }
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &release);
}


Qt::Alignment QtAlign(TextAlign a) {
  switch (a) {
    case TextAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// A pop-up menu's rows, read by the pop-up as it shows them: a menu of
// every column of a table of 10^6 columns would otherwise hold an item
// object of a few hundred bytes for each row. The menu reads its rows here
// too, so that they are held once.
// A menu's rows. A long run of rows added at once is held in a block that
// other menus of the window given the same rows share (every variable, in
// the Variable and By menus of a table of 10^6 columns): the rows before
// it and after it are the menu's own.
constexpr std::size_t kSharedRows = 64;
using RowBlock = std::shared_ptr<const PackedTexts>;

class MenuRows : public QAbstractListModel {
 public:
  explicit MenuRows(QObject* parent) : QAbstractListModel(parent) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(Size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return Q(String(Row(static_cast<std::size_t>(index.row()))));
  }
  std::size_t Size() const { return head_.size() + (block_ ? block_->size() : 0) + tail_.size(); }
  std::string_view Row(std::size_t i) const {
    if (i < head_.size()) return head_[i];
    i -= head_.size();
    if (block_) {
      if (i < block_->size()) return block_->View(i);
      i -= block_->size();
    }
    return tail_[i];
  }
  const RowBlock& Block() const { return block_; }
  // The texts make the menu's block, shared with whoever holds them, when
  // they are its first long run; else they are copied before or after it.
  void Append(const RowBlock& texts) {
    if (texts->empty()) return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts->size()) - 1);
    if (!block_ && texts->size() >= kSharedRows)
      block_ = texts;
    else if (!block_)
      head_.insert(head_.end(), texts->begin(), texts->end());
    else
      tail_.insert(tail_.end(), texts->begin(), texts->end());
    endInsertRows();
  }
  void Clear() {
    beginResetModel();
    std::vector<String>().swap(head_);
    block_.reset();
    std::vector<String>().swap(tail_);
    endResetModel();
  }

 private:
  std::vector<String> head_;
  RowBlock block_;
  std::vector<String> tail_;
};

MenuRows& RowsOf(QComboBox& combo) { return *static_cast<MenuRows*>(combo.model()); }
const MenuRows& RowsOf(const QComboBox& combo) { return *static_cast<const MenuRows*>(combo.model()); }

// A list laid over its menu, with the selected row over the menu's text, is
// first sized to all its rows and each row's text measured: on a menu of
// every column of a table of 10^6 columns that froze the program for
// seconds. A list longer than this drops below the menu (above where the
// screen ends), which lays out only the rows it shows.
constexpr int kRowsLaidOverTheMenu = 2000;

class LongListsDrop : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ComboBox_Popup)
      if (const auto* combo = qobject_cast<const QComboBox*>(widget); combo && combo->count() > kRowsLaidOverTheMenu)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

QStyle* MenuStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new LongListsDrop(QApplication::style()->name());
    style->setParent(qApp);
  }
  return style;
}

// A tip event of a control whose tip follows what it shows: that tip, or
// none while it is empty.
bool ShowTip(QEvent* e, const QString& tip, QWidget* widget) {
  if (tip.isEmpty()) QToolTip::hideText();
  else QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, widget);
  return true;
}

// Pop-ups forward typed keys to the window rather than searching their rows
// (a typed digit must reach the window's key handler, not change the menu).
class ChoiceWidget : public QComboBox {
 public:
  explicit ChoiceWidget(QWidget* parent) : QComboBox(parent) { setStyle(MenuStyle()); }
  // The width at which every row's text shows whole beside the arrow, as
  // the menu measured its rows.
  int rowsWidth = 0;

  // A long list is as wide as its widest row, as a short one is, from the
  // width the rows were measured at rather than by measuring each again.
  // The selected row as the closed menu shows it: cut with an ellipsis
  // where the field beside the arrow is too narrow for it (the framework
  // draws the row a pixel in from each side of the field).
  QString ShownText() const {
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = false;
    option.frame = hasFrame();
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int room = std::max(0, field.width() - 2);
    const QString row = currentText();
    return fontMetrics().horizontalAdvance(row) <= room ? row : fontMetrics().elidedText(row, Qt::ElideRight, room);
  }
  // A row shown cut is read whole in the tip, before the menu's own help.
  QString Tip() const {
    if (ShownText() == currentText()) return toolTip();
    return toolTip().isEmpty() ? currentText() : currentText() + "\n" + toolTip();
  }

  void showPopup() override {
    const bool dropped = count() > kRowsLaidOverTheMenu;
    view()->setMinimumWidth(dropped ? std::max(width(), rowsWidth) : 0);
    QComboBox::showPopup();
    if (dropped) KeepRowsWhole();
  }

 private:
  // A dropped list that meets the screen's edge is cut to the room left,
  // which may cut its last row: it gives up that part, on its side away
  // from the menu, and keeps the selected row in view.
  void KeepRowsWhole() {
    QWidget* list = view()->window();
    const int row = view()->visualRect(model()->index(0, 0)).height();
    const int cut = row > 0 ? view()->viewport()->height() % row : 0;
    if (cut == 0) return;
    QRect place = list->geometry();
    if (place.top() >= mapToGlobal(QPoint(0, height() / 2)).y())
      place.setBottom(place.bottom() - cut);
    else
      place.setTop(place.top() + cut);
    list->setGeometry(place);
    view()->scrollTo(view()->currentIndex());
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Space || e->key() == Qt::Key_F4) return QComboBox::keyPressEvent(e);
    e->ignore();
  }
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = ShownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
  bool event(QEvent* e) override {
    return e->type() == QEvent::ToolTip ? ShowTip(e, Tip(), this) : QComboBox::event(e);
  }
};

class FieldWidget : public QLineEdit {
 public:
  explicit FieldWidget(QWidget* parent, EntryField& field) : QLineEdit(parent), field_(field) {}

 protected:
  // Copy belongs to the field only while it holds a selection; with none,
  // the keys go on to the menu, so that the window's Edit > Copy copies its
  // result rather than nothing.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy) &&
        !hasSelectedText()) {
      e->ignore();
      return true;
    }
    return QLineEdit::event(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (field_.OnKeyDown) {
      KeyPress k = KeyFromQt(e->key(), e->text(), e->modifiers());
      if (!k.Text.empty() && field_.OnKeyDown(k)) return e->accept();
    }
    QLineEdit::keyPressEvent(e);
  }

 private:
  EntryField& field_;
};


// A one-line label too narrow for its text shows it cut with an ellipsis
// rather than clipped in mid-letter, and whole in its tip: a caption beside
// a control (right-aligned) keeps its start and its end, other labels their
// start.
class LabelWidget : public QLabel {
 public:
  explicit LabelWidget(QWidget* parent) : QLabel(parent) {}
  QString ShownText() const {
    const int room = contentsRect().width();
    if (wordWrap() || text().contains('\n') || fontMetrics().horizontalAdvance(text()) <= room) return text();
    return fontMetrics().elidedText(text(), alignment() & Qt::AlignRight ? Qt::ElideMiddle : Qt::ElideRight, room);
  }
  QString Tip() const {
    if (ShownText() == text()) return toolTip();
    return toolTip().isEmpty() ? text() : text() + "\n" + toolTip();
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    const QString shown = ShownText();
    if (shown == text()) return QLabel::paintEvent(e);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
  }
  bool event(QEvent* e) override { return e->type() == QEvent::ToolTip ? ShowTip(e, Tip(), this) : QLabel::event(e); }
};

}  // namespace

void TypeInto(QWidget* w, const String& text) {
  QString q = Q(text);
  for (qsizetype i = 0; i < q.size(); ++i) {
    qsizetype n = q.at(i).isHighSurrogate() && i + 1 < q.size() ? 2 : 1;
    SendKey(w, q.mid(i, n));
    i += n - 1;
  }
}

String ToCarriageReturns(QString text) {
  text.replace(QChar(0x2029), '\n');
  return ReplaceEvery(S(text), "\n", "\r");
}

QString ToLineFeeds(const String& text) {
  return Q(ReplaceEvery(ReplaceEvery(text, "\r\n", "\n"), "\r", "\n"));
}

// --- TextLabel

TextLabel::TextLabel(TopWindow& owner, const String& name, PixelRect rect, const String& text)
    : ControlBase(owner, name, rect), text_(text) {
  auto* label = new LabelWidget(ContentOf(owner));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  label->setAlignment(QtAlign(TextAlign::Left));
  label->setText(ToLineFeeds(text));
  AttachWidget(*this, label);
}

void TextLabel::SetText(const String& text) {
  text_ = text;
  static_cast<QLabel*>(Native().widget.data())->setText(ToLineFeeds(text));
}

void TextLabel::SetAlignment(TextAlign align) {
  rightAligned_ = align == TextAlign::Right;
  static_cast<QLabel*>(Native().widget.data())->setAlignment(QtAlign(align));
}

PixelRect TextLabel::FitPlace(PixelRect placed, double dw, double dh) const {
  for (const auto& control : Owner().Controls())
    if (const auto* menu = dynamic_cast<const ChoiceMenu*>(control.get()); menu && menu->Caption(dw, dh) == this) {
      const PixelRect designed = menu->PlacedRect(dw, dh);
      placed.Left += menu->FitPlace(designed, dw, dh).Left - designed.Left;
      break;
    }
  return placed;
}

void TextLabel::SetWrapping(bool wrap) { static_cast<QLabel*>(Native().widget.data())->setWordWrap(wrap); }

String TextLabel::ShownText() const {
  return S(static_cast<const LabelWidget*>(Native().widget.data())->ShownText());
}

String TextLabel::ShownTip() const { return S(static_cast<const LabelWidget*>(Native().widget.data())->Tip()); }

bool TextLabel::TextFits() const {
  const auto* label = static_cast<const QLabel*>(Native().widget.data());
  if (label->wordWrap()) {
    // The longest word must fit the width, and the broken lines the height.
    const QSize longest = label->minimumSizeHint();
    return longest.width() <= label->width() && label->heightForWidth(label->width()) <= label->height();
  }
  const QSize needed = label->sizeHint();
  return needed.width() <= label->width() && needed.height() <= label->height();
}

// --- CommandButton

CommandButton::CommandButton(TopWindow& owner, const String& name, PixelRect rect, const String& caption,
                             bool toggle)
    : ControlBase(owner, name, rect), caption_(caption), toggle_(toggle) {
  auto* b = new QPushButton(Q(caption), ContentOf(owner));
  b->setAutoDefault(false);
  b->setCheckable(toggle);
  b->setFocusPolicy(Qt::TabFocus);
  QObject::connect(b, &QPushButton::clicked, [this] {
    if (OnAction) OnAction();
  });
  AttachWidget(*this, b);
}

void CommandButton::SetCaption(const String& caption) {
  caption_ = caption;
  static_cast<QPushButton*>(Native().widget.data())->setText(Q(caption));
}

void CommandButton::SetRole(Role role) {
  role_ = role;
  static_cast<QPushButton*>(Native().widget.data())->setDefault(role == Role::Default);
}

bool CommandButton::Value() const {
  NotInPaint("CommandButton::Value", Name());
  return static_cast<QPushButton*>(Native().widget.data())->isChecked(); }

void CommandButton::SetValue(bool value) {
  auto* b = static_cast<QPushButton*>(Native().widget.data());
  QSignalBlocker block(b);
  b->setChecked(toggle_ && value);
}

void CommandButton::Press() {
  if (Enabled()) static_cast<QPushButton*>(Native().widget.data())->click();
}

// --- TickBox

TickBox::TickBox(TopWindow& owner, const String& name, PixelRect rect, const String& caption)
    : ControlBase(owner, name, rect) {
  auto* b = new QCheckBox(Q(caption), ContentOf(owner));
  b->setFocusPolicy(Qt::TabFocus);
  QObject::connect(b, &QCheckBox::clicked, [this] {
    if (OnAction) OnAction();
  });
  AttachWidget(*this, b);
}

String TickBox::Caption() const { return S(static_cast<QCheckBox*>(Native().widget.data())->text()); }
void TickBox::SetCaption(const String& caption) { static_cast<QCheckBox*>(Native().widget.data())->setText(Q(caption)); }
bool TickBox::Value() const {
  NotInPaint("TickBox::Value", Name());
  return static_cast<QCheckBox*>(Native().widget.data())->isChecked(); }
void TickBox::SetValue(bool value) {
  auto* b = static_cast<QCheckBox*>(Native().widget.data());
  QSignalBlocker block(b);
  b->setChecked(value);
}
void TickBox::Toggle() {
  if (Enabled()) static_cast<QCheckBox*>(Native().widget.data())->click();
}

// --- ChoiceMenu

ChoiceMenu::ChoiceMenu(TopWindow& owner, const String& name, PixelRect rect) : ControlBase(owner, name, rect) {
  auto* combo = new ChoiceWidget(ContentOf(owner));
  combo->setModel(new MenuRows(combo));
  combo->setEditable(false);
  combo->setFocusPolicy(Qt::TabFocus);
  combo->setMaxVisibleItems(30);
  // Every row is one line of text: the pop-up lays its rows out by the
  // first one's size, rather than measuring each, which froze the program
  // for seconds on a menu of every column of a table of 10^6 columns.
  if (auto* list = qobject_cast<QListView*>(combo->view())) list->setUniformItemSizes(true);
  QObject::connect(combo, &QComboBox::activated, [this](int index) { Select(index); });
  AttachWidget(*this, combo);
}

String ChoiceMenu::ShownText() const {
  return S(static_cast<const ChoiceWidget*>(Native().widget.data())->ShownText());
}

String ChoiceMenu::ShownTip() const {
  return S(static_cast<const ChoiceWidget*>(Native().widget.data())->Tip());
}

std::string_view ChoiceMenu::Row(std::size_t i) const {
  return RowsOf(*static_cast<const QComboBox*>(Native().widget.data())).Row(i);
}

Integer ChoiceMenu::RowCount() const {
  return static_cast<Integer>(RowsOf(*static_cast<const QComboBox*>(Native().widget.data())).Size());
}

void ChoiceMenu::AddRow(const String& text) { AddRows({text}); }

int ChoiceMenu::WidestOf(std::size_t from) const {
  const auto* combo = static_cast<const QComboBox*>(Native().widget.data());
  // Menus of one window are often given the same rows (every variable, in
  // the Variable and By menus): a block another menu of the font measured
  // is not measured again. Rows are read from each menu's list, found once.
  const MenuRows& rows = RowsOf(*combo);
  const std::size_t count = rows.Size() - from;
  for (const auto& control : Owner().Controls()) {
    if (count < 2) break;
    const auto* other = dynamic_cast<const ChoiceMenu*>(control.get());
    if (!other || other == this) continue;
    const MenuRows& theirs = RowsOf(*static_cast<const QComboBox*>(other->Native().widget.data()));
    if (theirs.Size() - other->measuredFrom_ != count || other->Native().widget->font() != combo->font()) continue;
    std::size_t k = 0;
    while (k < count && rows.Row(from + k) == theirs.Row(other->measuredFrom_ + k)) ++k;
    if (k == count) return other->blockWidest_;
  }
  return WidestText(combo->font(), count, [&rows, from](std::size_t i) { return rows.Row(from + i); });
}

void ChoiceMenu::MeasureRows(std::size_t from) {
  const auto* combo = static_cast<const QComboBox*>(Native().widget.data());
  if (from == 0) widestRow_ = 0;
  blockWidest_ = WidestOf(from);
  measuredFrom_ = from;
  widestRow_ = std::max(widestRow_, blockWidest_);
  // The frame and the arrow take what the menu's width leaves beside its
  // text field, at any width; the shown row stands a pixel in from each
  // side of the field, and a pixel more keeps its last letter clear.
  QStyleOptionComboBox option;
  option.initFrom(combo);
  option.editable = false;
  option.frame = combo->hasFrame();
  const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
  const double width = widestRow_ > 0 ? widestRow_ + 4 + combo->width() - field.width() : 0;
  if (width == rowsWidth_) return;
  rowsWidth_ = width;
  static_cast<ChoiceWidget*>(Native().widget.data())->rowsWidth = static_cast<int>(std::ceil(width));
  // Its caption may move with it.
  for (const auto& control : Owner().Controls()) control->Replace();
}

const TextLabel* ChoiceMenu::Caption(double dw, double dh) const {
  if (!GetAnchors().Right || GetAnchors().Left) return nullptr;
  const PixelRect menu = PlacedRect(dw, dh);
  if (rowsWidth_ <= menu.Width) return nullptr;
  for (const auto& control : Owner().Controls()) {
    const auto* label = dynamic_cast<const TextLabel*>(control.get());
    if (!label || !label->RightAligned() || label->Page() != Page() || label->PageIndex() != PageIndex()) continue;
    const PixelRect o = label->PlacedRect(dw, dh);
    const double gap = menu.Left - (o.Left + o.Width);
    if (gap >= 0 && gap <= 16 && o.Top < menu.Top + menu.Height && menu.Top < o.Top + o.Height) return label;
  }
  return nullptr;
}

PixelRect ChoiceMenu::FitPlace(PixelRect placed, double dw, double dh) const {
  if (rowsWidth_ <= placed.Width) return placed;
  const WindowNative& wn = Owner().Native();
  const double margin = 4;
  const bool leftward = GetAnchors().Right && !GetAnchors().Left;
  const TextLabel* caption = leftward ? Caption(dw, dh) : nullptr;
  // What the menu and its caption span, and the farthest edge the span may
  // reach on the menu's free side.
  double left = placed.Left, right = placed.Left + placed.Width;
  if (caption) left = caption->PlacedRect(dw, dh).Left;
  double edge = leftward ? margin : (wn.content ? wn.content->width() : right) - margin;
  const double top = placed.Top, bottom = placed.Top + placed.Height;
  for (const auto& other : Owner().Controls()) {
    if (other.get() == this || other.get() == caption) continue;
    PixelRect o = other->PlacedRect(dw, dh);
    // A menu widening to its right has the room first: one widening to its
    // left keeps clear of where that one ends.
    const auto* menu = dynamic_cast<const ChoiceMenu*>(other.get());
    if (leftward && menu && !(menu->GetAnchors().Right && !menu->GetAnchors().Left)) o = menu->FitPlace(o, dw, dh);
    if (other.get() == Page()) {  // the strip the menu lies on
      edge = leftward ? std::max(edge, o.Left + margin) : std::min(edge, o.Left + o.Width - margin);
      continue;
    }
    if (Page() && other->Page() == Page() && other->PageIndex() != PageIndex()) continue;
    if (o.Top >= bottom || o.Top + o.Height <= top) continue;
    if (!leftward && o.Left >= right) edge = std::min(edge, o.Left - margin);
    if (leftward && o.Left + o.Width <= left) edge = std::max(edge, o.Left + o.Width + margin);
  }
  const double room = leftward ? placed.Width + (left - edge) : edge - placed.Left;
  const double width = std::clamp(room, placed.Width, rowsWidth_);
  if (leftward) placed.Left += placed.Width - width;
  placed.Width = width;
  return placed;
}

void ChoiceMenu::AddRows(const std::vector<String>& texts) { AddRows(std::vector<String>(texts)); }

void ChoiceMenu::AddRows(std::vector<String>&& texts) {
  // Another menu of the window holding these rows in a block shares it.
  for (const auto& control : Owner().Controls()) {
    if (texts.size() < kSharedRows) break;
    const auto* other = dynamic_cast<const ChoiceMenu*>(control.get());
    if (!other || other == this) continue;
    const RowBlock& theirs = RowsOf(*static_cast<const QComboBox*>(other->Native().widget.data())).Block();
    if (theirs && *theirs == texts) return AddRows(theirs);
  }
  AddRows(std::make_shared<const PackedTexts>(texts));
}

void ChoiceMenu::AddRows(std::shared_ptr<const PackedTexts> texts) {
  if (!texts) return;
  auto* combo = static_cast<QComboBox*>(Native().widget.data());
  const std::size_t from = static_cast<std::size_t>(RowCount());
  {
    QSignalBlocker block(combo);
    RowsOf(*combo).Append(texts);
    combo->setCurrentIndex(static_cast<int>(selected_));
  }
  MeasureRows(from);
}

void ChoiceMenu::RemoveAllRows() {
  {
    auto* combo = static_cast<QComboBox*>(Native().widget.data());
    QSignalBlocker block(combo);
    RowsOf(*combo).Clear();
  }
  MeasureRows(0);
  Select(-1);
}

String ChoiceMenu::RowText(Integer index) const {
  NotInPaint("ChoiceMenu::RowText", Name());
  if (index < 0 || index >= RowCount()) return "";
  return String(Row(static_cast<std::size_t>(index)));
}

void ChoiceMenu::SetSelectedIndex(Integer index) { Select(index); }

void ChoiceMenu::Select(Integer index) {
  if (index < 0 || index >= RowCount()) index = -1;
  {
    auto* combo = static_cast<QComboBox*>(Native().widget.data());
    QSignalBlocker block(combo);
    combo->setCurrentIndex(static_cast<int>(index));
  }
  if (index == selected_) return;
  selected_ = index;
  if (!Quiet() && OnChange) OnChange();
}

String ChoiceMenu::Text() const {
  NotInPaint("ChoiceMenu::Text", Name());
  if (selected_ < 0 || selected_ >= RowCount()) return "";
  return String(Row(static_cast<std::size_t>(selected_)));
}

bool ChoiceMenu::PickRowByText(const String& text) {
  for (Integer i = 0; i < RowCount(); ++i)
    if (SameText(String(Row(static_cast<std::size_t>(i))), text)) {
      if (!Enabled()) return false;
      Select(i);
      return true;
    }
  return false;
}

void ChoiceMenu::OpenRows() {
  if (Enabled()) static_cast<QComboBox*>(Native().widget.data())->showPopup();
}

void ChoiceMenu::CloseRows() { static_cast<QComboBox*>(Native().widget.data())->hidePopup(); }

ChoiceMenu::ShownRows ChoiceMenu::RowsShown() const {
  const auto* combo = static_cast<const QComboBox*>(Native().widget.data());
  const QAbstractItemView* view = combo->view();
  const QWidget* list = view->window();
  ShownRows shown;
  if (!list->isVisible()) return shown;
  auto onScreen = [](const QWidget& w) {
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    return PixelRect{double(at.x()), double(at.y()), double(w.width()), double(w.height())};
  };
  shown.Open = true;
  shown.List = onScreen(*list);
  shown.Menu = onScreen(*combo);
  shown.Current = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
  // A row shows whole when its text and the check mark's room before it
  // (about a row's height) fit the list's width, and no row shows in part.
  const QRect area = view->viewport()->rect();
  const QFontMetrics metrics = view->fontMetrics();
  shown.Whole = true;
  for (int row = std::max(0, view->indexAt(area.topLeft()).row()); row < combo->count(); ++row) {
    const QRect r = view->visualRect(combo->model()->index(row, 0));
    // A row cut by either edge of the list is not whole.
    if (r.top() <= area.bottom() && r.bottom() >= area.top() && (r.top() < area.top() || r.bottom() > area.bottom()))
      shown.Whole = false;
    if (r.top() < area.top()) continue;
    if (r.bottom() > area.bottom()) break;
    if (shown.First < 0) shown.First = row;
    shown.Last = row;
    shown.Whole = shown.Whole && r.left() >= area.left() && metrics.horizontalAdvance(combo->itemText(row)) + r.height() <= area.width();
  }
  return shown;
}

// --- EntryField

EntryField::EntryField(TopWindow& owner, const String& name, PixelRect rect, const String& text)
    : ControlBase(owner, name, rect) {
  auto* edit = new FieldWidget(ContentOf(owner), *this);
  edit->setText(Q(text));
  QObject::connect(edit, &QLineEdit::textEdited, [this] {
    if (!Quiet() && OnTextChange) OnTextChange();
  });
  AttachWidget(*this, edit);
}

String EntryField::Text() const {
  NotInPaint("EntryField::Text", Name());
  return S(static_cast<QLineEdit*>(Native().widget.data())->text()); }

void EntryField::SetText(const String& text) {
  auto* edit = static_cast<QLineEdit*>(Native().widget.data());
  edit->setText(Q(text));
  // A text written by code shows from its start (a long number its sign and
  // first digits), unless the user is typing in the field.
  if (!edit->hasFocus()) edit->setCursorPosition(0);
  // Once per write, also when the text is unchanged.
  if (!Quiet() && OnTextChange) OnTextChange();
}

void EntryField::SetReadOnly(bool readOnly) { static_cast<QLineEdit*>(Native().widget.data())->setReadOnly(readOnly); }

void EntryField::Focus() { Native().widget->setFocus(Qt::MouseFocusReason); }

void EntryField::Type(const String& text) {
  auto* edit = static_cast<QLineEdit*>(Native().widget.data());
  edit->end(false);
  TypeInto(edit, text);
}

// --- SliderBar

namespace {

// A slider takes the keyboard focus when it is clicked, as a field or a
// list does, so that the arrow keys, Home and End move it at once, not only
// after Tab has brought the focus to it.
class SliderWidget : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (isEnabled()) setFocus(Qt::MouseFocusReason);
    QSlider::mousePressEvent(e);
  }
};

}  // namespace

SliderBar::SliderBar(TopWindow& owner, const String& name, PixelRect rect, Integer minimum, Integer maximum,
                     Integer value)
    : ControlBase(owner, name, rect) {
  auto* s = new SliderWidget(Qt::Horizontal, ContentOf(owner));
  s->setFocusPolicy(Qt::StrongFocus);
  s->setTracking(true);
  s->setSingleStep(1);
  s->setPageStep(20);
  s->setTickPosition(QSlider::NoTicks);
  auto clampInt = [](Integer v) { return static_cast<int>(std::clamp<Integer>(v, -2000000000, 2000000000)); };
  s->setRange(clampInt(minimum), clampInt(maximum));
  s->setValue(clampInt(value));
  QObject::connect(s, &QSlider::valueChanged, [this] {
    if (!Quiet() && OnValueChange) OnValueChange();
  });
  AttachWidget(*this, s);
}

namespace {
int ClampToInt(Integer v) { return static_cast<int>(std::clamp<Integer>(v, -2000000000, 2000000000)); }
QSlider* SliderOf(const ControlBase& c) { return static_cast<QSlider*>(c.Native().widget.data()); }
}  // namespace

Integer SliderBar::Minimum() const {
  NotInPaint("SliderBar::Minimum", Name());
  return SliderOf(*this)->minimum(); }
Integer SliderBar::Maximum() const {
  NotInPaint("SliderBar::Maximum", Name());
  return SliderOf(*this)->maximum(); }
Integer SliderBar::Value() const {
  NotInPaint("SliderBar::Value", Name());
  return SliderOf(*this)->value(); }
void SliderBar::SetMinimum(Integer v) { SliderOf(*this)->setMinimum(ClampToInt(v)); }
void SliderBar::SetMaximum(Integer v) { SliderOf(*this)->setMaximum(ClampToInt(v)); }
void SliderBar::SetValue(Integer v) { SliderOf(*this)->setValue(ClampToInt(v)); }
void SliderBar::SetSteps(Integer line, Integer page) {
  SliderOf(*this)->setSingleStep(ClampToInt(line));
  SliderOf(*this)->setPageStep(ClampToInt(page));
}
void SliderBar::ClickAt(double x) {
  if (!Enabled()) return;
  QSlider* s = SliderOf(*this);
  const QPointF at(x, s->height() / 2.0);
  const QPointF global = s->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(s, &release);
}
void SliderBar::DragTo(Integer value) {
  if (!Enabled()) return;
  QSlider* s = SliderOf(*this);
  s->setSliderDown(true);
  s->setSliderPosition(ClampToInt(value));
  s->setSliderDown(false);
}

// --- ProgressGauge

ProgressGauge::ProgressGauge(TopWindow& owner, const String& name, PixelRect rect) : ControlBase(owner, name, rect) {
  auto* bar = new QProgressBar(ContentOf(owner));
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  AttachWidget(*this, bar);
}

void ProgressGauge::SetRange(Integer minimum, Integer maximum) {
  static_cast<QProgressBar*>(Native().widget.data())->setRange(ClampToInt(minimum), ClampToInt(std::max(minimum, maximum)));
}
Integer ProgressGauge::Value() const { return static_cast<QProgressBar*>(Native().widget.data())->value(); }
void ProgressGauge::SetValue(Integer v) {
  auto* bar = static_cast<QProgressBar*>(Native().widget.data());
  // Qt ignores a value outside the range; the bar shows the nearest end.
  const int value = std::clamp(ClampToInt(v), bar->minimum(), bar->maximum());
  // A progress bar repaints itself at once on a new value. Set inside a
  // paint (a canvas's drawing may set a gauge), that would start a second
  // paint of the window under the painter still active on it, and the first
  // paint would go on drawing into a backing store that ended its paint (a
  // crash); there the new value shows with the next ordinary update.
  if (paintDepth > 0 && bar->updatesEnabled()) {
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);  // schedules that update
    return;
  }
  bar->setValue(value);
}

// --- RuleLine

RuleLine::RuleLine(TopWindow& owner, const String& name, PixelRect rect) : ControlBase(owner, name, rect) {
  auto* line = new QFrame(ContentOf(owner));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  AttachWidget(*this, line);
}

// --- PictureBox

PictureBox::PictureBox(TopWindow& owner, const String& name, PixelRect rect) : ControlBase(owner, name, rect) {
  auto* label = new QLabel(ContentOf(owner));
  label->setAlignment(Qt::AlignCenter);
  AttachWidget(*this, label);
}

void PictureBox::SetImage(const RasterImage& image) {
  image_ = image;
  static_cast<QLabel*>(Native().widget.data())->setPixmap(QPixmap::fromImage(image.Native().image));
}

}  // namespace Platform
