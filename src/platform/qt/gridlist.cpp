// The list box's view: a QTableView over the model of platform/qt/gridmodel.h,
// its cell editor, and the list's own calls. Selection, check boxes, editing
// and row dragging are handled by the layer, not by Qt's selection model, so
// that per-row calls cost almost nothing and events follow the program's
// rules.

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/gridlist.h"
#include "platform/input.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/qt/gridmodel.h"
#include "platform/qt/native.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {

// --- column widths

std::vector<ColumnWidthEntry> ParseColumnWidths(const String& text, Integer most) {
  // The result has one entry per comma-separated piece, in column order, for ResolveColumnWidths
  // to turn into pixels. "120, 25%, 2*" gives 120 pixels, 25 percent and 2 shares. A piece that
  // can't be read leaves a default entry in its place, so later entries stay with their columns.
  std::vector<ColumnWidthEntry> out;
  // Blank text means no entries at all; without this test the loop below would make one default
  // entry of it.
  if (text.find_first_not_of(" \t\r\n") == String::npos) return out;
  // One pass over the text: a table of ten thousand columns has a long one.
  std::size_t start = 0;
  // A negative count sets no limit, as npos is the largest size there is.
  const std::size_t entries = most < 0 ? String::npos : static_cast<std::size_t>(most);
  // The start may equal the size: text ending in a comma has one last, empty piece there, which
  // becomes a default entry. The step past that piece then ends the loop.
  while (start <= text.size() && out.size() < entries) {
    std::size_t end = text.find(',', start);
    if (end == String::npos) end = text.size();
    // A whole number of pixels of a few digits, as nearly every entry of a
    // wide table's text is, read as it stands: no copy of it is made.
    if (end > start && end - start <= 9) {
      // Nine digits at most reach this sum, so it can't exceed 999999999. "120" builds up as 1,
      // 12, 120. Any other character, a blank included, stops the scan short of the end and leaves
      // the piece to the slower reading below.
      Integer pixels = 0;
      std::size_t k = start;
      for (; k < end && text[k] >= '0' && text[k] <= '9'; ++k) pixels = pixels * 10 + (text[k] - '0');
      if (k == end) {
        start = end + 1;
        ColumnWidthEntry e;
        // More than a million pixels leaves the entry at its defaults, the same limit the slower
        // reading applies at its end.
        if (pixels <= 1000000) {
          e.Kind = ColumnWidthEntry::Unit::Pixels;
          e.Amount = static_cast<double>(pixels);
        }
        out.push_back(e);
        continue;
      }
    }
    String f = TrimBlanks(text.substr(start, end - start));
    start = end + 1;
    ColumnWidthEntry e;
    if (!f.empty() && f.back() == '%') {
      e.Kind = ColumnWidthEntry::Unit::Percent;
      e.Amount = TextToNumber(f.substr(0, f.size() - 1));
    } else if (!f.empty() && f.back() == '*') {
      e.Kind = ColumnWidthEntry::Unit::Share;
      String number = TrimBlanks(f.substr(0, f.size() - 1));
      // A star with no number before it counts as one share, so "*" and "1*" mean the same.
      e.Amount = number.empty() ? 1 : TextToNumber(number);
    } else if (!f.empty() && ((f[0] >= '0' && f[0] <= '9') || f[0] == '.')) {
      e.Kind = ColumnWidthEntry::Unit::Pixels;
      e.Amount = TextToNumber(f);
    }
    // Written as a negated comparison so that an amount that is not a number is caught along with
    // the negative ones. The whole entry is replaced, unit and amount together.
    if (!(e.Amount >= 0) || e.Amount > 1e6) e = ColumnWidthEntry{};
    out.push_back(e);
  }
  return out;
}

std::vector<double> ResolveColumnWidths(const std::vector<ColumnWidthEntry>& entries, Integer columns,
                                        double listWidth) {
  // Fixed and percent widths are taken first, and what they leave is divided among the shares. In
  // a list 500 wide, "100, 25%, *, 3*" gives 100 and 125, leaving 275 for 4 shares: 68.75 and
  // 206.25. Columns without an entry use a default one, and a negative column count gives an empty
  // result.
  std::vector<double> widths(static_cast<std::size_t>(std::max<Integer>(0, columns)), 0.0);
  double fixed = 0, shares = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    ColumnWidthEntry e = c < entries.size() ? entries[c] : ColumnWidthEntry{};
    if (e.Kind == ColumnWidthEntry::Unit::Pixels) widths[c] = e.Amount;
    else if (e.Kind == ColumnWidthEntry::Unit::Percent) widths[c] = listWidth * e.Amount / 100.0;
    else shares += e.Amount;
    if (e.Kind != ColumnWidthEntry::Unit::Share) fixed += widths[c];
  }
  // Fixed columns wider than the list leave nothing, not a negative width, so share columns then
  // shrink to 0.
  double left = std::max(0.0, listWidth - fixed);
  for (std::size_t c = 0; c < widths.size(); ++c) {
    ColumnWidthEntry e = c < entries.size() ? entries[c] : ColumnWidthEntry{};
    // Shares that add up to 0, as with "0*" alone, would otherwise divide by zero.
    if (e.Kind == ColumnWidthEntry::Unit::Share) widths[c] = shares > 0 ? left * e.Amount / shares : 0;
  }
  return widths;
}

// --- the Qt side

namespace {

// The scroll bar counts in ints: past this many top rows its steps stand
// for more than one row each.
constexpr Integer kBarSteps = 1000000000;

class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(QObject* parent, GridList& g, const GridModel& model)
      : QStyledItemDelegate(parent), grid_(g), model_(model) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // Row and column are taken as numbers now, not read from the index later: after a window move
    // the same model row stands for another list row.
    Integer r = model_.ListRow(index.row()), c = index.column();
    GridList* g = &grid_;
    QObject::connect(edit, &QLineEdit::textEdited, [g, r, c](const QString& text) {
      if (g->OnCellTextChange) g->OnCellTextChange(r, c, S(text));
    });
    // Remembered for CommitOpenEditor, setModelData and the list's click handling. The fields are
    // mutable because Qt declares this call const.
    openEditor = edit;
    editRow = r;
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(Q(grid_.CellText(model_.ListRow(index.row()), index.column())));
  }
  // The row the editor was opened on, though a window may have moved since.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    grid_.CommitEdit(editor == openEditor.data() ? editRow : model_.ListRow(index.row()), index.column(),
                     S(static_cast<QLineEdit*>(editor)->text()));
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    // Forgotten before Qt's own handling, which deletes the widget later, from the event loop.
    // Until then the pointer would still name an editor that has been closed.
    if (openEditor == editor) openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }
  // Commits the open editor's text and closes it, as Return does.
  void CommitOpenEditor() {
    // The view answers commitData by calling setModelData, which hands the text to CommitEdit, and
    // closeEditor by destroying the editor. The commit must come first, while the editor still
    // holds its text. Without an open editor nothing happens.
    if (QLineEdit* editor = openEditor) {
      emit commitData(editor);
      emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }

  // Return commits at once, not at the event loop's next turn as Qt's own
  // handling does: the input queued behind it then finds the editor closed.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && object == openEditor.data()) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The key stops here, so neither the line edit nor Qt's delegate handles it a second time.
        // Other keys go on to Qt's own handling.
        CommitOpenEditor();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

  mutable QPointer<QLineEdit> openEditor;
  mutable Integer editRow = -1;

 private:
  GridList& grid_;
  const GridModel& model_;
};

class GridView : public QTableView {
 public:
  GridView(QWidget* parent, GridList& g) : QTableView(parent), grid_(g) {}

  // Qt's search for a row by typed letters would move the view's current cell; an empty override
  // turns it off.
  void keyboardSearch(const QString&) override {}
  // The delegate's editor, once open.
  bool OpenEditorAt(const QModelIndex& index) { return edit(index, QAbstractItemView::AllEditTriggers, nullptr); }

  // The model the view shows, once set: the view's own empty one before.
  void SetGridModel(GridModel* model) {
    // Set before setModel, so that an override Qt calls from there already finds the model.
    gridModel_ = model;
    setModel(model);
  }
  GridModel& Model() const { return *gridModel_; }
  bool Windowed() const { return gridModel_ && gridModel_->windowed; }
  // Whole rows the viewport shows.
  Integer RowsInView() const {
    // A row cut off at the bottom is not counted: 105 pixels of 20-pixel rows make 5. The result
    // is at least 1, so paging and scrolling to a row have a size to work with even while the
    // viewport has no height.
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
  }
  // The highest top row that still fills the view: 1000 rows with 5 in view give 995. A list
  // shorter than the view gives 0, which also keeps the clamps in MoveTop valid.
  Integer LastTop() const { return std::max<Integer>(0, Model().total - RowsInView()); }

  // A windowed list's top row: the window moves there, with the selection,
  // spans and scroll bar; an open editor is committed first, since its
  // row leaves its place.
  void MoveTop(Integer top) {
    if (!Windowed()) return;
    GridModel& model = Model();
    // Callers may pass any row, below zero or past the end; it is brought into range here. When
    // the top stays the same, an open editor is left alone and the scroll bar is merely refreshed.
    top = std::clamp<Integer>(top, 0, LastTop());
    if (top != model.base) {
      // The commit runs the program's handlers, which may add or remove rows. That is why both the
      // windowed state and the range of the top row are checked again after it.
      static_cast<GridDelegate*>(itemDelegate())->CommitOpenEditor();
      if (!model.windowed) return;  // the commit changed the rows
      top = std::clamp<Integer>(top, 0, LastTop());
      model.MoveTo(top);
      // The view's current cell frames a model row, which now shows
      // another list row: it is let go rather than left on the top row.
      if (QItemSelectionModel* sm = selectionModel(); sm && sm->currentIndex().isValid()) sm->clearCurrentIndex();
      grid_.FlushSelectionToView();  // and the row spans
    }
    ShowWindowRange();
  }
  // The window's rows and columns changed: the scroll bar follows.
  void WindowChanged() {
    if (Windowed()) updateGeometries();
  }

 protected:
  // The scroll bar of a windowed list stands for the list's rows, not the
  // model's; the view itself keeps its model's first row at the top.
  void updateGeometries() override {
    if (!Windowed()) {
      // The model holds all rows here and Qt's scroll bar counts them one by one, so its value is
      // itself the top section to place.
      QTableView::updateGeometries();
      // The top row the scroll bar says, also when the rows grew fewer
      // under it (the view leaves its rows where they were then).
      verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
      return;
    }
    {
      // Qt sets the scroll bar from the model's few rows here, and the resulting move would be
      // taken for the user's. The guard holds it back until the bar is given the list's own range
      // again.
      Guard guard(*this);
      QTableView::updateGeometries();
    }
    // A taller view or fewer rows can leave the window's first row past the last allowed top.
    // MoveTop ends in ShowWindowRange too, so the bar is put right on either path.
    if (Model().base > LastTop()) MoveTop(LastTop());
    else ShowWindowRange();
  }
  void scrollContentsBy(int dx, int dy) override {
    if (!Windowed()) {
      QTableView::scrollContentsBy(dx, dy);
      if (dx != 0) grid_.ColumnsShown();
      return;
    }
    if (dx != 0) {
      // The vertical part is passed as 0: the model's first row stays at the top of the view, and
      // moving down is done by changing which rows the model shows.
      QTableView::scrollContentsBy(dx, 0);
      grid_.ColumnsShown();
    }
    if (dy != 0 && !guarded_) {
      const int value = verticalScrollBar()->value();
      // In a very long list several rows share one bar step. If the bar already stands at the
      // current top's step there is nothing to move, and converting back could land on a
      // neighbouring row.
      if (value != ToBar(Model().base)) MoveTop(FromBar(value));
    }
  }
  void wheelEvent(QWheelEvent* e) override {
    if (!Windowed() || e->angleDelta().y() == 0) {
      QTableView::wheelEvent(e);
      return;
    }
    // A wheel notch is 120 units, and fine-grained devices send less at a time, so the remainder
    // is kept with its sign. Three events of -50 make -150: one notch down, with -30 carried over.
    // At three lines a notch, the top row then rises by 3.
    wheel_ += e->angleDelta().y();
    const int notches = wheel_ / 120;
    wheel_ -= notches * 120;
    if (notches != 0) MoveTop(Model().base - static_cast<Integer>(notches) * QApplication::wheelScrollLines());
    e->accept();
  }
 public:
  void scrollTo(const QModelIndex& index, ScrollHint hint) override {
    if (!Windowed() || !index.isValid()) {
      QTableView::scrollTo(index, hint);
      return;
    }
    {
      // Across as the view scrolls; down by the window.
      Guard guard(*this);
      // Qt's call is wanted for the sideways move alone. It may also shift the vertical bar within
      // the model's rows, so the value is put back and the header returned to offset 0 before the
      // window itself is moved.
      const int value = verticalScrollBar()->value();
      QTableView::scrollTo(index, hint);
      verticalScrollBar()->setValue(value);
      verticalHeader()->setOffset(0);
    }
    ScrollToRow(Model().ListRow(index.row()), hint);
  }
  // Rows here are list rows, and MoveTop limits the outcome. Without a position hint the list
  // moves as little as possible: with top 100 and 5 rows in view, row 102 moves nothing, row 98
  // becomes the top, and row 107 makes 103 the top.
  void ScrollToRow(Integer row, ScrollHint hint) {
    const Integer top = Model().base, shown = RowsInView();
    switch (hint) {
      case PositionAtTop: MoveTop(row); break;
      case PositionAtBottom: MoveTop(row - shown + 1); break;
      case PositionAtCenter: MoveTop(row - shown / 2); break;
      default:
        if (row < top) MoveTop(row);
        else if (row >= top + shown) MoveTop(row - shown + 1);
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Qt's own handler is not called, so a press changes neither Qt's selection nor its current
    // cell; ClickCell decides what the press does. The press is remembered for the two drag forms,
    // which begin in mouseMoveEvent.
    QModelIndex index = indexAt(e->position().toPoint());
    pressRow_ = -1;
    dragging_ = false;
    if (!index.isValid() || e->button() != Qt::LeftButton) return;
    const Integer row = Model().ListRow(index.row());
    // The count is asked of the list, not the model: a source may have lost rows that the view
    // hasn't been told of yet.
    if (row >= grid_.RowCount()) return;
    QRect cell = visualRect(index);
    bool onCheck = false;
    if (grid_.KindOf(row, index.column()) == CellKind::CheckBox) {
      // The style decides where the check box sits in the cell, so it is asked with the same
      // options the view draws with. A click elsewhere in the cell selects the row but doesn't
      // toggle the box.
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = cell;
      option.features |= QStyleOptionViewItem::HasCheckIndicator;
      QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
      onCheck = box.contains(e->position().toPoint());
    }
    // Noted before the click is passed on, since ClickCell runs the program's handlers and nothing
    // of the view is used after it.
    pressRow_ = row;
    pressPoint_ = e->position().toPoint();
    grid_.ClickCell(row, index.column(), onCheck, e->position().x() - cell.x(), e->position().y() - cell.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (pressRow_ < 0 || !(e->buttons() & Qt::LeftButton)) return;
    // Reordering merely sets a mark while the button is down; the row is moved once, on release.
    if (grid_.GetRowDragging() == RowDragging::Reorder) {
      dragging_ = true;
      return;
    }
    if (!grid_.OnDragRow ||
        (e->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
      return;
    const Integer row = pressRow_;
    // Cleared before the program is asked, so that one press starts at most one drag and the
    // release that follows has no row to move.
    pressRow_ = -1;
    std::optional<String> text = grid_.DragRowOut(row);
    if (!text) return;
    auto* mime = new QMimeData;
    mime->setText(Q(*text));
    auto* drag = new QDrag(this);
    // The drag takes over the mime data, and Qt deletes the drag object itself once it has ended.
    drag->setMimeData(mime);
    // Runs until the drop; nothing of this view is touched afterwards, as
    // the drop may have closed its window.
    NestedLoop loop;
    drag->exec(Qt::CopyAction);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (dragging_ && pressRow_ >= 0) {
      // The row is dropped onto the place of the row under the pointer. Below the last row there
      // is none, and the last place is taken. An emptied list gives -1 as the target, which the
      // next test turns away.
      const int at = rowAt(static_cast<int>(e->position().y()));
      Integer target = at < 0 ? grid_.RowCount() - 1 : std::min(Model().ListRow(at), grid_.RowCount() - 1);
      if (target >= 0 && target != pressRow_) grid_.MoveRow(pressRow_, target);
    }
    dragging_ = false;
    pressRow_ = -1;
  }
  // Qt delivers the second press of a double click here instead of as a press, so a double click
  // reaches ClickCell once.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  // An ignored key goes on to the parent widget, so the list itself doesn't move or select by
  // keyboard.
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
  void resizeEvent(QResizeEvent* e) override {
    QTableView::resizeEvent(e);
    // Percentages and shares depend on the width of the list, so they are worked out again.
    grid_.ApplyColumnWidths();
  }

 private:
  // While set, the scroll bar's moves are the view's own, not the user's.
  struct Guard {
    // The earlier state is kept and restored, so a guard taken inside another doesn't end the
    // outer one's protection early.
    explicit Guard(GridView& v) : view(v), was(v.guarded_) { v.guarded_ = true; }
    ~Guard() { view.guarded_ = was; }
    GridView& view;
    bool was;
  };
  int ToBar(Integer top) const {
    // Up to a thousand million top rows, a bar step is one row. Beyond that the position is
    // scaled: with a last top of 4000000000, row 2000000000 stands at step 500000000. The product
    // is formed in floating point because it could overflow an Integer.
    const Integer last = LastTop();
    if (last <= kBarSteps) return static_cast<int>(top);
    return static_cast<int>(std::llround(static_cast<long double>(top) * kBarSteps / last));
  }
  Integer FromBar(int value) const {
    // The reverse of ToBar. With a last top of 4000000000 a step covers four rows, so step
    // 500000001 gives row 2000000004. Rounding can't lead past the last top, thanks to the clamp.
    const Integer last = LastTop();
    if (last <= kBarSteps) return value;
    return std::clamp<Integer>(std::llround(static_cast<long double>(value) * last / kBarSteps), 0, last);
  }
  void ShowWindowRange() {
    Guard guard(*this);
    QScrollBar* bar = verticalScrollBar();
    const Integer last = LastTop();
    // The range is set before the value, because a scroll bar limits a value to the range it has
    // at that moment.
    bar->setRange(0, ToBar(last));
    bar->setSingleStep(1);
    // In a very long list a page of rows can round to less than one bar step; at least 1 keeps
    // paging by the bar working.
    bar->setPageStep(std::max(1, ToBar(std::min(RowsInView(), last))));
    bar->setValue(ToBar(Model().base));
    verticalHeader()->setOffset(0);
  }

  GridList& grid_;
  GridModel* gridModel_ = nullptr;
  // The list row of the left press being held, or -1 when there is none or its drag has been
  // handed over.
  Integer pressRow_ = -1;
  QPoint pressPoint_;
  bool dragging_ = false;
  bool guarded_ = false;
  // Wheel units not yet amounting to a whole notch, positive for upward.
  int wheel_ = 0;
};

}  // namespace

// The Qt objects behind one list. Model and delegate are children of the view and go with it, so
// these pointers own nothing.
struct GridListNative {
  GridView* view = nullptr;
  GridModel* model = nullptr;
  GridDelegate* delegate = nullptr;
  // Set while a zero timer for FlushRowsToView is outstanding, so that a run of added rows starts
  // one timer.
  bool rowFlushPending = false;
};

// --- GridList

GridList::GridList(TopWindow& owner, const String& name, PixelRect rect)
    : ControlBase(owner, name, rect), grid_(std::make_unique<GridListNative>()) {
  auto* view = new GridView(ContentOf(owner), *this);
  grid_->view = view;
  grid_->model = new GridModel(*this);
  grid_->model->setParent(view);
  grid_->delegate = new GridDelegate(view, *this, *grid_->model);
  view->SetGridModel(grid_->model);
  view->setItemDelegate(grid_->delegate);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->setFocusPolicy(Qt::TabFocus);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(20);
  view->verticalHeader()->setMinimumSectionSize(4);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A column as narrow as its width asks (a 20-pixel mark column), not the
  // style's minimum, which pushed the last column past the list's edge.
  view->horizontalHeader()->setMinimumSectionSize(0);
  view->horizontalHeader()->setSectionsClickable(true);
  view->horizontalHeader()->setHighlightSections(false);
  // With scrolling per item the vertical bar's value is a row number, which ScrollPosition and
  // SetScrollPosition rely on for lists that aren't windowed.
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, [this](int section) { ClickHeading(section); });
  grid_->model->Reset(0, columns_);
  AttachWidget(*this, view);
}

// Defined here, where GridListNative is complete, as its unique_ptr needs to delete it.
GridList::~GridList() = default;

void GridList::SetSource(GridSource* source) {
  // Just the pointer is kept, so the source must outlive its use by the list. Rows and cell
  // attributes of the list's own are dropped; with null the list goes back to its own rows, now
  // none.
  source_ = source;
  rows_.clear();
  attrs_.clear();
  SourceChanged();
}

void GridList::SourceChanged() {
  Integer rows = RowCount();
  // Selected rows past the new end are dropped before the model is reset, and without an OnChange.
  // The flush afterwards gives the view the remaining selection for its new contents.
  selected_.Truncate(rows);
  grid_->model->Reset(rows, ColumnCount());
  ApplyColumnWidths();
  ScheduleSelectionFlush();
}

void GridList::SourceCellsChanged(Integer firstRow, Integer lastRow) { grid_->model->CellsChanged(firstRow, lastRow); }

// A source, while set, decides the counts, cell texts and headings; the list's own rows are not
// consulted.
Integer GridList::RowCount() const { return source_ ? source_->RowCount() : static_cast<Integer>(rows_.size()); }

Integer GridList::ColumnCount() const { return source_ ? source_->ColumnCount() : columns_; }

void GridList::SetColumnCount(Integer columns) {
  columns_ = std::clamp<Integer>(columns, 0, 100000);
  // Rows still waiting are handed over first, since the reset below takes its row count from the
  // model.
  FlushRowsToView();
  grid_->model->Reset(grid_->model->total, ColumnCount());
  ApplySpans();
  ApplyColumnWidths();
  ScheduleSelectionFlush();
}

void GridList::AddRow(const std::vector<String>& cells) {
  if (source_) return;
  rows_.push_back(cells);
  RowsAppended();
}

void GridList::RowsAppended() {
  lastAdded_ = static_cast<Integer>(rows_.size()) - 1;
  // The view learns of appended rows once, when control returns to the
  // event loop (or when something needs the view in step).
  if (!grid_->rowFlushPending) {
    grid_->rowFlushPending = true;
    // The view is the timer's context, so the call is dropped if the view is destroyed before it
    // fires.
    QTimer::singleShot(0, grid_->view, [this] { FlushRowsToView(); });
  }
}

void GridList::AddTextRow(const String& firstCell) { AddRow(std::vector<String>{firstCell}); }

void GridList::AddTextRows(std::span<String> firstCells) {
  if (source_ || firstCells.empty()) return;
  rows_.reserve(rows_.size() + firstCells.size());
  // The texts are moved out of the caller's strings, not copied; the caller should not count on
  // their contents afterwards.
  for (String& cell : firstCells) rows_.emplace_back().push_back(std::move(cell));
  RowsAppended();
}

void GridList::FlushRowsToView() {
  // Callers that need the view in step call this directly. A timer already started still fires
  // later and goes through with the same row count.
  grid_->rowFlushPending = false;
  if (!source_ && !grid_->model->AppendRows(static_cast<Integer>(rows_.size()))) grid_->view->WindowChanged();
  ApplySpans();
}

void GridList::SetRowSpansColumns(Integer row) {
  if (source_ || row < 0 || RowSpansColumns(row)) return;
  // Rows may be marked before they are added or before the view knows them. ApplySpans passes over
  // such rows, and the next flush of rows sets their spans.
  spannedRows_.push_back(row);
  ApplySpans();
}

bool GridList::RowSpansColumns(Integer row) const {
  return std::find(spannedRows_.begin(), spannedRows_.end(), row) != spannedRows_.end();
}

// The view keeps spans only for the rows it has been told of.
void GridList::ApplySpans() {
  // Spans are tied to model rows, so after a window move the old ones would lie on the wrong list
  // rows. They are all rebuilt from the list rows in spannedRows_.
  grid_->view->clearSpans();
  const Integer columns = ColumnCount();
  if (columns < 2) return;
  for (Integer row : spannedRows_)
    if (int at = grid_->model->ModelRow(row); at >= 0) grid_->view->setSpan(at, 0, 1, static_cast<int>(columns));
}

void GridList::RemoveAllRows() {
  if (source_) return;
  // Noted before the clearing and reported after it, so that OnChange is raised just when a
  // selection was lost and its handler finds the list already empty.
  bool hadSelection = !selected_.Empty();
  rows_.clear();
  attrs_.clear();
  selected_.Clear();
  lastAdded_ = -1;
  spannedRows_.clear();
  grid_->rowFlushPending = false;
  grid_->model->Reset(0, ColumnCount());
  ApplySpans();
  if (hadSelection) RaiseChange();
}

String GridList::CellText(Integer row, Integer column) const {
  NotInPaint("GridList::CellText", Name());
  if (row < 0 || column < 0) return "";
  if (source_) {
    if (row >= source_->RowCount() || column >= source_->ColumnCount()) return "";
    return source_->CellText(row, column);
  }
  if (row >= static_cast<Integer>(rows_.size())) return "";
  const auto& r = rows_[static_cast<std::size_t>(row)];
  // Cells beyond the column count are kept but not shown.
  if (column >= columns_ || column >= static_cast<Integer>(r.size())) return "";
  return r[static_cast<std::size_t>(column)];
}

void GridList::SetCellText(Integer row, Integer column, const String& text) {
  if (source_ || row < 0 || column < 0 || row >= static_cast<Integer>(rows_.size()) || column > 100000) return;
  auto& r = rows_[static_cast<std::size_t>(row)];
  // Rows may be shorter than the column count; they grow when a cell further along is written,
  // with the cells between left empty.
  if (static_cast<Integer>(r.size()) <= column) r.resize(static_cast<std::size_t>(column + 1));
  r[static_cast<std::size_t>(column)] = text;
  grid_->model->CellsChanged(row, row);
}

void GridList::SetHasHeading(bool has) {
  hasHeading_ = has;
  grid_->view->horizontalHeader()->setVisible(has);
}

String GridList::Heading(Integer column) const {
  if (source_) return column >= 0 && column < source_->ColumnCount() ? source_->HeadingText(column) : "";
  if (column < 0 || column >= static_cast<Integer>(headings_.size())) return "";
  return headings_[static_cast<std::size_t>(column)];
}

void GridList::SetHeading(Integer column, const String& text) {
  if (column < 0 || column > 100000) return;
  if (static_cast<Integer>(headings_.size()) <= column) headings_.resize(static_cast<std::size_t>(column + 1));
  headings_[static_cast<std::size_t>(column)] = text;
  grid_->model->HeadingsChanged();
}

void GridList::SetColumnWidths(const String& text) {
  widthText_ = text;
  ApplyColumnWidths();
}

void GridList::ApplyColumnWidths() {
  if (widthText_.empty()) return;
  QHeaderView* header = grid_->view->horizontalHeader();
  double width = grid_->view->viewport()->width();
  // Before the view is laid out its viewport may have no width, and the control's own rectangle
  // stands in.
  if (width <= 0) width = Rect().Width;
  // Only the entries of the columns shown matter: a table may have more.
  const Integer shown = grid_->model->shownColumns;
  std::vector<double> widths = ResolveColumnWidths(ParseColumnWidths(widthText_, shown), shown, width);
  // Rounded at the column edges, so that widths that fill the list add up
  // to its width exactly and raise no scroll bar.
  double edge = 0;
  std::vector<int> pixels(widths.size());
  for (std::size_t c = 0; c < widths.size(); ++c) {
    // Both edges of a column are rounded, not its width. Three equal shares of 100 pixels have
    // edges at 33.33, 66.67 and 100, which round to 33, 67 and 100: widths of 33, 34 and 33 that
    // add up to 100.
    double left = std::floor(edge + 0.5);
    edge += std::clamp(widths[c], 0.0, 100000.0);
    pixels[c] = static_cast<int>(std::floor(edge + 0.5) - left);
  }
  // Qt finds a column's place anew at each resize, in time that grows with
  // the columns: the width most columns share is made the default, in one
  // step, and only the others are resized.
  if (pixels.size() > 1) {
    std::vector<int> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    // In the sorted widths equal ones form runs, and the longest run wins. For 20, 50, 50, 80 that
    // is 50, leaving two columns to resize. On a tie the smaller width stays, as a later run must
    // be longer to replace it.
    int common = sorted[0], run = 0, best = 0;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
      run = k > 0 && sorted[k] == sorted[k - 1] ? run + 1 : 1;
      if (run > best) best = run, common = sorted[k];
    }
    if (common > 0 && header->defaultSectionSize() != common) header->setDefaultSectionSize(common);
  }
  for (std::size_t c = 0; c < pixels.size(); ++c)
    if (header->sectionSize(static_cast<int>(c)) != pixels[c]) header->resizeSection(static_cast<int>(c), pixels[c]);
  ColumnsShown();
}

void GridList::ScrollAcrossTo(Integer column) {
  const QHeaderView* header = grid_->view->horizontalHeader();
  if (column < 0 || column >= header->count()) return;
  // The heading's positions are in pixels, like the horizontal bar's values. The bar stops at its
  // end, so one of the last columns may not reach the left edge.
  grid_->view->horizontalScrollBar()->setValue(header->sectionPosition(static_cast<int>(column)));
}

void GridList::ColumnsShown() {
  // The program's handler may set widths or scroll, which leads back here; the flag keeps that
  // from calling the handler again inside itself.
  if (!OnColumnsShown || showingColumns_) return;
  const QHeaderView* header = grid_->view->horizontalHeader();
  const Integer columns = header->count();
  if (columns == 0) return;
  int width = grid_->view->viewport()->width();
  if (width <= 0) width = static_cast<int>(Rect().Width);
  // Positions count from the visible left edge. To the right of the last column there is no index,
  // and the negative answer is then read as the last column.
  const int first = header->logicalIndexAt(0), last = header->logicalIndexAt(std::max(0, width - 1));
  showingColumns_ = true;
  OnColumnsShown(std::max(first, 0), last < 0 ? columns - 1 : last);
  showingColumns_ = false;
}

double GridList::ColumnWidthPixels(Integer column) const {
  if (column < 0 || column >= grid_->model->shownColumns) return 0;
  return grid_->view->horizontalHeader()->sectionSize(static_cast<int>(column));
}

void GridList::SetColumnAlignment(Integer column, int align) {
  if (column < 0 || column > 100000) return;
  if (static_cast<Integer>(align_.size()) <= column) align_.resize(static_cast<std::size_t>(column + 1), 0);
  align_[static_cast<std::size_t>(column)] = align;
  grid_->view->viewport()->update();
}

int GridList::Alignment(Integer column) const {
  return column >= 0 && column < static_cast<Integer>(align_.size()) ? align_[static_cast<std::size_t>(column)] : 0;
}

const GridList::CellAttrs* GridList::AttrsOf(Integer row, Integer column) const {
  // Attributes are kept just for cells that were given some, so null means all defaults. A list
  // without any is answered without a search, which matters as this is asked for cell by cell.
  if (attrs_.empty()) return nullptr;
  auto it = attrs_.find({row, column});
  return it == attrs_.end() ? nullptr : &it->second;
}

// Looks up the attributes for writing and adds default ones when the cell has none. Callers check
// for negative rows and columns first.
GridList::CellAttrs& GridList::AttrsFor(Integer row, Integer column) { return attrs_[{row, column}]; }

void GridList::SetCellBold(Integer row, Integer column, bool bold) {
  if (row < 0 || column < 0) return;
  AttrsFor(row, column).Bold = bold;
  grid_->model->CellsChanged(row, row);
}

bool GridList::CellBold(Integer row, Integer column) const {
  const CellAttrs* a = AttrsOf(row, column);
  return allBold_ || (a && a->Bold);
}

void GridList::SetAllBold(bool bold) {
  allBold_ = bold;
  grid_->view->viewport()->update();
}

void GridList::SetHorizontalScrollBar(bool shown) {
  scrollsAcross_ = shown;
  grid_->view->setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void GridList::SetRowHeight(Integer pixels) {
  grid_->view->verticalHeader()->setDefaultSectionSize(static_cast<int>(std::clamp<Integer>(pixels, 4, 1000)));
}

void GridList::SetColumnKind(Integer column, CellKind kind) {
  if (column < 0 || column > 100000) return;
  if (static_cast<Integer>(columnKinds_.size()) <= column)
    columnKinds_.resize(static_cast<std::size_t>(column + 1), CellKind::Default);
  columnKinds_[static_cast<std::size_t>(column)] = kind;
  grid_->view->viewport()->update();
}

CellKind GridList::ColumnKind(Integer column) const {
  return column >= 0 && column < static_cast<Integer>(columnKinds_.size()) ? columnKinds_[static_cast<std::size_t>(column)]
                                                                           : CellKind::Default;
}

void GridList::SetCellKind(Integer row, Integer column, CellKind kind) {
  if (row < 0 || column < 0) return;
  AttrsFor(row, column).Kind = kind;
  grid_->model->CellsChanged(row, row);
}

CellKind GridList::KindOf(Integer row, Integer column) const {
  const CellAttrs* a = AttrsOf(row, column);
  // Default in a cell means that the column decides, while Plain overrides the column: a Plain
  // cell in a CheckBox column is reported as Default, an ordinary cell. Callers therefore never
  // get Plain from here.
  if (a && a->Kind != CellKind::Default) return a->Kind == CellKind::Plain ? CellKind::Default : a->Kind;
  CellKind k = ColumnKind(column);
  return k == CellKind::Plain ? CellKind::Default : k;
}

bool GridList::CellChecked(Integer row, Integer column) const {
  NotInPaint("GridList::CellChecked", Name());
  const CellAttrs* a = AttrsOf(row, column);
  return a && a->Checked;
}

void GridList::SetCellChecked(Integer row, Integer column, bool checked) {
  if (row < 0 || column < 0) return;
  // Setting the mark from the program raises no OnCellAction; ClickCell raises it for the user's
  // own toggling.
  AttrsFor(row, column).Checked = checked;
  grid_->model->CellsChanged(row, row);
}

// --- selection

void GridList::SetSelectionMode(GridSelection mode) {
  selectionMode_ = mode;
  if (mode == GridSelection::None) ClearSelection();
  else if (mode == GridSelection::Single && selected_.Count() > 1) {
    // The row to keep has to be read before the selection is cleared.
    Integer keep = SelectedRow();
    ClearSelection();
    SetRowSelected(keep, true);
  }
}

bool GridList::RowSelected(Integer row) const { return selected_.Contains(row); }

void GridList::SetRowSelected(Integer row, bool selected) {
  // Deselecting rows that are not selected is the common call (every row,
  // one by one), and costs nothing.
  if (RowSelected(row) == selected || row < 0 || row >= RowCount()) return;
  if (selected && selectionMode_ == GridSelection::None) return;
  // Selecting a row in a single selection replaces the previous one: one change.
  if (selected && selectionMode_ == GridSelection::Single) selected_.Clear();
  selected_.Set(row, selected);
  ScheduleSelectionFlush();
  RaiseChange();
}

void GridList::ClearSelection() {
  if (selected_.Empty()) return;
  selected_.Clear();
  ScheduleSelectionFlush();
  RaiseChange();
}

Integer GridList::SelectedRow() const {
  NotInPaint("GridList::SelectedRow", Name());
  return selected_.First();
}

void GridList::RaiseChange() {
  if (!Quiet() && OnChange) OnChange();
}

void GridList::ScheduleSelectionFlush() {
  if (selectionFlushPending_) return;
  // selected_ is the true selection and changes at once; Qt's copy follows from the event loop.
  // However many calls come before that, one flush carries them all.
  selectionFlushPending_ = true;
  QTimer::singleShot(0, grid_->view, [this] { FlushSelectionToView(); });
}

void GridList::FlushSelectionToView() {
  selectionFlushPending_ = false;
  // Rows first: a selected row that was just added has no model row until the model has been told
  // of it.
  FlushRowsToView();
  QItemSelectionModel* sm = grid_->view->selectionModel();
  if (!sm) return;
  QItemSelection selection;
  const GridModel& model = *grid_->model;
  const int columns = model.shownColumns;
  if (columns > 0 && model.shownRows > 0) {
    // The selection is passed on as runs, so a thousand neighbouring rows make one Qt range. Just
    // the rows the model currently holds are asked for, and list rows are turned into model rows
    // on the way.
    selected_.ForEachRunIn(model.base, model.base + model.shownRows - 1, [&](Integer first, Integer last) {
      selection.select(model.index(model.ModelRow(first), 0), model.index(model.ModelRow(last), columns - 1));
    });
  }
  // Qt's earlier selection is replaced as a whole, so an empty one here clears it.
  sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

Integer GridList::ScrollPosition() const {
  return grid_->model->windowed ? grid_->model->base : grid_->view->verticalScrollBar()->value();
}

void GridList::SetScrollPosition(Integer row) {
  // Makes a row added a moment ago reachable, before its timer has fired.
  FlushRowsToView();
  if (grid_->model->windowed) {
    grid_->view->MoveTop(row);
    return;
  }
  Integer rows = grid_->model->shownRows;
  if (rows == 0) return;
  row = std::clamp<Integer>(row, 0, rows - 1);
  grid_->view->scrollTo(grid_->model->index(static_cast<int>(row), 0), QAbstractItemView::PositionAtTop);
  grid_->view->verticalScrollBar()->setValue(static_cast<int>(row));
}

Integer GridList::RowShownAt(double y) const {
  // Rounded down, not cut off, so that -0.5 becomes -1, above the viewport, where a plain cast
  // would give 0 and a row.
  const int at = grid_->view->rowAt(static_cast<int>(std::floor(y)));
  if (at < 0) return -1;
  const Integer row = grid_->model->ListRow(at);
  return row < RowCount() ? row : -1;
}

// --- sorting and dragging

void GridList::SortByColumn(Integer column, bool ascending) {
  if (source_ || column < 0) return;
  // The sort works on row numbers and leaves the rows in place, so OnCompareRows can be given the
  // numbers the program knows and may read those rows.
  std::vector<Integer> order(rows_.size());
  std::iota(order.begin(), order.end(), Integer{0});
  auto cell = [this, column](Integer r) -> const String& {
    static const String empty;
    const auto& row = rows_[static_cast<std::size_t>(r)];
    return column < static_cast<Integer>(row.size()) ? row[static_cast<std::size_t>(column)] : empty;
  };
  // Equal rows keep their order in both directions, since descending turns the comparison round
  // rather than the result. A handler that returns no value leaves that pair to the text
  // comparison.
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
    int c = 0;
    if (OnCompareRows) {
      if (auto r = OnCompareRows(a, b, column)) c = *r;
      else c = CompareText(cell(a), cell(b));
    } else {
      c = CompareText(cell(a), cell(b));
    }
    return ascending ? c < 0 : c > 0;
  });
  std::vector<Integer> newIndex(order.size());
  // The order says which old row comes to each place; this is the reverse, the new place of each
  // old row. An order of 2, 0, 1 gives 1, 2, 0: old row 0 is now row 1.
  for (std::size_t i = 0; i < order.size(); ++i) newIndex[static_cast<std::size_t>(order[i])] = static_cast<Integer>(i);
  std::vector<std::vector<String>> rows(rows_.size());
  RowSet selected;
  for (std::size_t i = 0; i < order.size(); ++i) {
    rows[i] = std::move(rows_[static_cast<std::size_t>(order[i])]);
    // Reads the old selection, which is why the new one is gathered apart and put in place after
    // the loop.
    if (RowSelected(order[i])) selected.Set(static_cast<Integer>(i), true);
  }
  std::map<std::pair<Integer, Integer>, CellAttrs> attrs;
  for (auto& [key, a] : attrs_) {
    // Attributes move with their row. Those set for rows beyond the end have no new place and are
    // dropped.
    if (key.first < static_cast<Integer>(newIndex.size())) attrs[{newIndex[static_cast<std::size_t>(key.first)], key.second}] = a;
  }
  rows_ = std::move(rows);
  selected_ = std::move(selected);
  attrs_ = std::move(attrs);
  grid_->model->Reset(static_cast<Integer>(rows_.size()), ColumnCount());
  ApplyColumnWidths();
  ScheduleSelectionFlush();
}

void GridList::SetRowDragging(RowDragging mode) { dragging_ = mode; }

void GridList::MoveRow(Integer from, Integer to) {
  Integer n = RowCount();
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  if (!source_) {
    auto rotateRange = [from, to](auto& v) {
      if (static_cast<Integer>(v.size()) <= std::max(from, to)) v.resize(static_cast<std::size_t>(std::max(from, to) + 1));
      auto f = v.begin() + from, t = v.begin() + to;
      // The moved row goes to the far end and those between close up by one. In A B C D E, moving
      // 1 to 3 gives A C D B E, and moving 3 to 1 gives A D B C E.
      if (from < to) std::rotate(f, f + 1, t + 1);
      else std::rotate(t, f, f + 1);
    };
    rotateRange(rows_);
    if (!selected_.Empty()) {
      // The selection is spread out to one flag per row and rotated as the rows were, so that it
      // stays on the same contents.
      std::vector<char> flags(static_cast<std::size_t>(n), 0);
      for (Integer r = 0; r < n; ++r) flags[static_cast<std::size_t>(r)] = RowSelected(r) ? 1 : 0;
      rotateRange(flags);
      selected_.Clear();
      for (Integer r = 0; r < n; ++r)
        if (flags[static_cast<std::size_t>(r)]) selected_.Set(r, true);
    }
    std::map<std::pair<Integer, Integer>, CellAttrs> attrs;
    for (auto& [key, a] : attrs_) {
      Integer r = key.first;
      // The same shift for the attribute keys. Moving 1 to 3 turns row 1 into 3, 2 into 1 and 3
      // into 2.
      if (r == from) r = to;
      else if (from < to && r > from && r <= to) --r;
      else if (to < from && r >= to && r < from) ++r;
      attrs[{r, key.second}] = a;
    }
    attrs_ = std::move(attrs);
    grid_->model->Reset(static_cast<Integer>(rows_.size()), ColumnCount());
    ApplyColumnWidths();
    ScheduleSelectionFlush();
  }
  // With a source nothing is moved here: the call tells the program which row was dragged where,
  // and the order of the source's rows is its own affair.
  if (OnRowMoved) OnRowMoved(from, to);
}

std::optional<String> GridList::DragRowOut(Integer row) {
  // Reordering and dragging out exclude each other, and a handler that returns false cancels the
  // drag.
  if (!Enabled() || dragging_ == RowDragging::Reorder || !OnDragRow || row < 0 || row >= RowCount())
    return std::nullopt;
  RowDrag drag;
  if (!OnDragRow(drag, row)) return std::nullopt;
  return drag.Text;
}

// --- the user's actions

void GridList::ClickCell(Integer row, Integer column, bool onCheckBox, double x, double y) {
  if (!Enabled() || row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
  // A click ends the edit under way, committed, before it acts: Return's
  // own commit waits for the event loop, and the click and the keys after
  // it (all queued while the program was busy) would otherwise land in the
  // old cell's editor, still open.
  if (grid_->delegate->openEditor) {
    grid_->delegate->CommitOpenEditor();
    // The commit may have run the program's OnCellAction, so the cell is checked again before the
    // click acts on it.
    if (!Enabled() || row >= RowCount() || column >= ColumnCount()) return;
  }
  // A handler that returns true has dealt with the click: no selection, check box or editor
  // follows.
  if (OnCellClick && OnCellClick(row, column, x, y)) return;
  if (selectionMode_ != GridSelection::None) {
    Modifiers held = CurrentModifiers();
    if (selectionMode_ == GridSelection::Multiple && held.Command) {
      SetRowSelected(row, !RowSelected(row));
      anchorRow_ = row;
    } else if (selectionMode_ == GridSelection::Multiple && held.Shift && anchorRow_ >= 0 && anchorRow_ < RowCount()) {
      // The anchor stays where it is, so further Shift clicks measure from the same row. With the
      // anchor at 5, a click on 8 selects 5 to 8, and a next one on 3 selects 3 to 5.
      selected_.SetOnly(std::min(anchorRow_, row), std::max(anchorRow_, row));
      ScheduleSelectionFlush();
      RaiseChange();
    } else if (!(selected_.Count() == 1 && RowSelected(row))) {
      // The selection is replaced in one step and raises one change. A plain click on the row that
      // alone is selected doesn't come here and raises none.
      selected_.SetOnly(row, row);
      anchorRow_ = row;
      ScheduleSelectionFlush();
      RaiseChange();
    }
  }
  CellKind kind = KindOf(row, column);
  if (kind == CellKind::CheckBox && onCheckBox) {
    // The mark is changed before the program is told, so its handler reads the new state.
    SetCellChecked(row, column, !CellChecked(row, column));
    if (OnCellAction) OnCellAction(row, column);
  } else if (kind == CellKind::Editable) {
    // The editor needs a model index, which a row still waiting to be handed over doesn't have.
    FlushRowsToView();
    // A windowed list brings the row into its window first.
    if (grid_->model->ModelRow(row) < 0) grid_->view->ScrollToRow(row, QAbstractItemView::EnsureVisible);
    if (const int at = grid_->model->ModelRow(row); at >= 0)
      grid_->view->OpenEditorAt(grid_->model->index(at, static_cast<int>(column)));
  }
}

void GridList::ClickHeading(Integer column) {
  if (column < 0 || column >= ColumnCount()) return;
  if (OnHeadingClick && OnHeadingClick(column)) return;
  if (source_) return;
  // The same heading again turns the order round; another heading starts ascending.
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  SortByColumn(column, sortAscending_);
}

bool GridList::EditCell(Integer row, Integer column, const String& text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return false;
  if (KindOf(row, column) != CellKind::Editable) return false;
  // The click goes the user's way, selection and OnCellClick included, and opens the editor. If
  // the list is disabled or the handler takes the click, no editor opens and false is returned.
  ClickCell(row, column);
  QLineEdit* editor = grid_->delegate->openEditor;
  if (!editor) return false;
  // Typing replaces the selected old text, as it does for the user.
  editor->selectAll();
  QString q = Q(text);
  // The text is sent a character at a time, so the editor's textEdited signal, and through it
  // OnCellTextChange, fires as it would for real typing.
  for (qsizetype i = 0; i < q.size(); ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, q.mid(i, 1));
    QCoreApplication::sendEvent(editor, &press);
  }
  // Return commits, as the user's Return key does.
  emit grid_->delegate->commitData(editor);
  emit grid_->delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void GridList::CommitEdit(Integer row, Integer column, const String& text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
  if (source_) {
    // A source may refuse the text by returning false; then nothing is redrawn and no OnCellAction
    // is raised.
    if (!source_->SetCellText(row, column, text)) return;
    SourceCellsChanged(row, row);
  } else {
    SetCellText(row, column, text);
  }
  if (OnCellAction) OnCellAction(row, column);
}

// Posted to the top window's native window, as the window system's events
// arrive there: it finds the widget under the pointer, and the focus, only
// when each event is delivered.
void GridList::QueueClickOnCell(Integer row, Integer column) {
  FlushRowsToView();
  GridView& view = *grid_->view;
  const int at = grid_->model->ModelRow(row);
  QWindow* window = view.window()->windowHandle();
  // A row outside the window has no place on the screen to click, and before the top window has a
  // native one there is nowhere to post.
  if (at < 0 || !window) return;
  const QPoint point = view.viewport()->mapTo(view.window(), view.visualRect(grid_->model->index(at, static_cast<int>(column))).center());
  const QPointF global = view.window()->mapToGlobal(QPointF(point));
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // The held buttons are those after the event, so the release lists none. Each posted event
    // belongs to Qt, which deletes it after delivery.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(window, new QMouseEvent(type, QPointF(point), QPointF(point), global, Qt::LeftButton, held, Qt::NoModifier));
  }
}

void GridList::QueueTypedKeys(const String& text) {
  QWindow* window = grid_->view->window()->windowHandle();
  if (!window) return;
  const QString q = Q(text);
  for (qsizetype i = 0; i < q.size(); ++i) {
    // A carriage return stands for the Return key. For letters the key code is that of the
    // capital, so "a" is sent as Key_A while the event's text stays "a".
    const int key = q[i] == u'\r' ? static_cast<int>(Qt::Key_Return) : q[i].toUpper().unicode();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QCoreApplication::postEvent(window, new QKeyEvent(type, key, Qt::NoModifier, q.mid(i, 1)));
  }
}

}  // namespace Platform
