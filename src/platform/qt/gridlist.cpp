// The list box on QTableView over a model of the layer's own. The model
// holds no cells: it reads them from the list's row storage or from the
// external GridSource, only for the cells Qt asks about (those on screen).
// Selection, check boxes, editing and row dragging are handled by the layer,
// not by Qt's selection model, so that per-row calls cost almost nothing and
// events follow the program's rules.

#include <QAbstractTableModel>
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

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/gridlist.h"
#include "platform/input.h"
#include "platform/numtext.h"
#include "platform/qt/native.h"
#include "platform/text.h"
#include "platform/window.h"

namespace Platform {

// --- column widths

std::vector<ColumnWidthEntry> ParseColumnWidths(const String& text) {
  std::vector<ColumnWidthEntry> out;
  if (TrimBlanks(text).empty()) return out;
  // One pass over the text: a table of ten thousand columns has a long one.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == String::npos) end = text.size();
    String f = TrimBlanks(text.substr(start, end - start));
    start = end + 1;
    ColumnWidthEntry e;
    if (!f.empty() && f.back() == '%') {
      e.Kind = ColumnWidthEntry::Unit::Percent;
      e.Amount = TextToNumber(f.substr(0, f.size() - 1));
    } else if (!f.empty() && f.back() == '*') {
      e.Kind = ColumnWidthEntry::Unit::Share;
      String number = TrimBlanks(f.substr(0, f.size() - 1));
      e.Amount = number.empty() ? 1 : TextToNumber(number);
    } else if (!f.empty() && ((f[0] >= '0' && f[0] <= '9') || f[0] == '.')) {
      e.Kind = ColumnWidthEntry::Unit::Pixels;
      e.Amount = TextToNumber(f);
    }
    if (!(e.Amount >= 0) || e.Amount > 1e6) e = ColumnWidthEntry{};
    out.push_back(e);
  }
  return out;
}

std::vector<double> ResolveColumnWidths(const std::vector<ColumnWidthEntry>& entries, Integer columns,
                                        double listWidth) {
  std::vector<double> widths(static_cast<std::size_t>(std::max<Integer>(0, columns)), 0.0);
  double fixed = 0, shares = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    ColumnWidthEntry e = c < entries.size() ? entries[c] : ColumnWidthEntry{};
    if (e.Kind == ColumnWidthEntry::Unit::Pixels) widths[c] = e.Amount;
    else if (e.Kind == ColumnWidthEntry::Unit::Percent) widths[c] = listWidth * e.Amount / 100.0;
    else shares += e.Amount;
    if (e.Kind != ColumnWidthEntry::Unit::Share) fixed += widths[c];
  }
  double left = std::max(0.0, listWidth - fixed);
  for (std::size_t c = 0; c < widths.size(); ++c) {
    ColumnWidthEntry e = c < entries.size() ? entries[c] : ColumnWidthEntry{};
    if (e.Kind == ColumnWidthEntry::Unit::Share) widths[c] = shares > 0 ? left * e.Amount / shares : 0;
  }
  return widths;
}

// --- the Qt side

namespace {

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(GridList& g) : grid_(g) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shownRows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shownColumns; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    Integer r = index.row(), c = index.column();
    switch (role) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Q(grid_.CellText(r, c));
      case Qt::CheckStateRole:
        if (grid_.KindOf(r, c) == CellKind::CheckBox) return grid_.CellChecked(r, c) ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::FontRole: {
        const GridList::CellAttrs* a = grid_.AttrsOf(r, c);
        if (grid_.AllBold() || (a && a->Bold)) {
          QFont f = grid_.Native().widget ? grid_.Native().widget->font() : QApplication::font();
          f.setBold(true);
          return f;
        }
        return {};
      }
      case Qt::ForegroundRole: {
        if (GridSource* s = grid_.Source()) {
          Rgb colour = s->CellTextColour(r, c);
          if (colour == Rgb(0, 0, 0)) return {};
          return QBrush(ToQColor(colour));
        }
        if (grid_.OnCellTextColour) {
          if (auto colour = grid_.OnCellTextColour(r, c)) return QBrush(ToQColor(*colour));
        }
        return {};
      }
      case Qt::TextAlignmentRole:
        switch (grid_.Alignment(c)) {
          case kAlignCentre: return int(Qt::AlignHCenter | Qt::AlignVCenter);
          case kAlignRight: return int(Qt::AlignRight | Qt::AlignVCenter);
          default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return Q(grid_.Heading(section));
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_.KindOf(index.row(), index.column()) == CellKind::Editable) f |= Qt::ItemIsEditable;
    return f;
  }

  void Reset(Integer rows, Integer columns) {
    beginResetModel();
    shownRows = static_cast<int>(std::clamp<Integer>(rows, 0, 2000000000));
    shownColumns = static_cast<int>(std::clamp<Integer>(columns, 0, 100000));
    endResetModel();
  }
  void AppendRows(Integer rows) {
    int target = static_cast<int>(std::clamp<Integer>(rows, 0, 2000000000));
    if (target <= shownRows) return;
    beginInsertRows(QModelIndex(), shownRows, target - 1);
    shownRows = target;
    endInsertRows();
  }
  void CellsChanged(Integer first, Integer last) {
    if (shownRows == 0 || shownColumns == 0) return;
    first = std::clamp<Integer>(first, 0, shownRows - 1);
    last = std::clamp<Integer>(last, first, shownRows - 1);
    emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), shownColumns - 1));
  }
  void HeadingsChanged() {
    if (shownColumns > 0) emit headerDataChanged(Qt::Horizontal, 0, shownColumns - 1);
  }

  int shownRows = 0;
  int shownColumns = 0;

 private:
  GridList& grid_;
};

class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(QObject* parent, GridList& g) : QStyledItemDelegate(parent), grid_(g) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    Integer r = index.row(), c = index.column();
    GridList* g = &grid_;
    QObject::connect(edit, &QLineEdit::textEdited, [g, r, c](const QString& text) {
      if (g->OnCellTextChange) g->OnCellTextChange(r, c, S(text));
    });
    openEditor = edit;
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QLineEdit*>(editor)->setText(Q(grid_.CellText(index.row(), index.column())));
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    grid_.CommitEdit(index.row(), index.column(), S(static_cast<QLineEdit*>(editor)->text()));
  }
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (openEditor == editor) openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
  }

  mutable QPointer<QLineEdit> openEditor;

 private:
  GridList& grid_;
};

class GridView : public QTableView {
 public:
  GridView(QWidget* parent, GridList& g) : QTableView(parent), grid_(g) {}

  void keyboardSearch(const QString&) override {}
  // The delegate's editor, once open.
  bool OpenEditorAt(const QModelIndex& index) { return edit(index, QAbstractItemView::AllEditTriggers, nullptr); }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QModelIndex index = indexAt(e->position().toPoint());
    pressRow_ = -1;
    dragging_ = false;
    if (!index.isValid() || e->button() != Qt::LeftButton) return;
    QRect cell = visualRect(index);
    bool onCheck = false;
    if (grid_.KindOf(index.row(), index.column()) == CellKind::CheckBox) {
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = cell;
      option.features |= QStyleOptionViewItem::HasCheckIndicator;
      QRect box = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
      onCheck = box.contains(e->position().toPoint());
    }
    pressRow_ = index.row();
    pressPoint_ = e->position().toPoint();
    grid_.ClickCell(index.row(), index.column(), onCheck, e->position().x() - cell.x(), e->position().y() - cell.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (pressRow_ < 0 || !(e->buttons() & Qt::LeftButton)) return;
    if (grid_.GetRowDragging() == RowDragging::Reorder) {
      dragging_ = true;
      return;
    }
    if (!grid_.OnDragRow ||
        (e->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
      return;
    const int row = pressRow_;
    pressRow_ = -1;
    std::optional<String> text = grid_.DragRowOut(row);
    if (!text) return;
    auto* mime = new QMimeData;
    mime->setText(Q(*text));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Runs until the drop; nothing of this view is touched afterwards, as
    // the drop may have closed its window.
    drag->exec(Qt::CopyAction);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (dragging_ && pressRow_ >= 0) {
      int target = rowAt(static_cast<int>(e->position().y()));
      if (target < 0) target = model()->rowCount() - 1;
      if (target >= 0 && target != pressRow_) grid_.MoveRow(pressRow_, target);
    }
    dragging_ = false;
    pressRow_ = -1;
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void keyPressEvent(QKeyEvent* e) override { e->ignore(); }
  void resizeEvent(QResizeEvent* e) override {
    QTableView::resizeEvent(e);
    grid_.ApplyColumnWidths();
  }

 private:
  GridList& grid_;
  int pressRow_ = -1;
  QPoint pressPoint_;
  bool dragging_ = false;
};

}  // namespace

struct GridListNative {
  GridView* view = nullptr;
  GridModel* model = nullptr;
  GridDelegate* delegate = nullptr;
  bool rowFlushPending = false;
};

// --- GridList

GridList::GridList(TopWindow& owner, const String& name, PixelRect rect)
    : ControlBase(owner, name, rect), grid_(std::make_unique<GridListNative>()) {
  auto* view = new GridView(ContentOf(owner), *this);
  grid_->view = view;
  grid_->model = new GridModel(*this);
  grid_->model->setParent(view);
  grid_->delegate = new GridDelegate(view, *this);
  view->setModel(grid_->model);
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
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, [this](int section) { ClickHeading(section); });
  grid_->model->Reset(0, columns_);
  AttachWidget(*this, view);
}

GridList::~GridList() = default;

void GridList::SetSource(GridSource* source) {
  source_ = source;
  rows_.clear();
  attrs_.clear();
  SourceChanged();
}

void GridList::SourceChanged() {
  Integer rows = RowCount();
  if (static_cast<Integer>(selected_.size()) > rows) {
    selected_.resize(static_cast<std::size_t>(rows));
    selectedCount_ = std::count(selected_.begin(), selected_.end(), char(1));
  }
  grid_->model->Reset(rows, ColumnCount());
  ApplyColumnWidths();
  ScheduleSelectionFlush();
}

void GridList::SourceCellsChanged(Integer firstRow, Integer lastRow) { grid_->model->CellsChanged(firstRow, lastRow); }

Integer GridList::RowCount() const { return source_ ? source_->RowCount() : static_cast<Integer>(rows_.size()); }

Integer GridList::ColumnCount() const { return source_ ? source_->ColumnCount() : columns_; }

void GridList::SetColumnCount(Integer columns) {
  columns_ = std::clamp<Integer>(columns, 0, 100000);
  FlushRowsToView();
  grid_->model->Reset(grid_->model->shownRows, ColumnCount());
  ApplySpans();
  ApplyColumnWidths();
  ScheduleSelectionFlush();
}

void GridList::AddRow(const std::vector<String>& cells) {
  if (source_) return;
  rows_.push_back(cells);
  lastAdded_ = static_cast<Integer>(rows_.size()) - 1;
  // The view learns of appended rows once, when control returns to the
  // event loop (or when something needs the view in step).
  if (!grid_->rowFlushPending) {
    grid_->rowFlushPending = true;
    QTimer::singleShot(0, grid_->view, [this] { FlushRowsToView(); });
  }
}

void GridList::AddTextRow(const String& firstCell) { AddRow(std::vector<String>{firstCell}); }

void GridList::FlushRowsToView() {
  grid_->rowFlushPending = false;
  if (!source_) grid_->model->AppendRows(static_cast<Integer>(rows_.size()));
  ApplySpans();
}

void GridList::SetRowSpansColumns(Integer row) {
  if (source_ || row < 0 || RowSpansColumns(row)) return;
  spannedRows_.push_back(row);
  ApplySpans();
}

bool GridList::RowSpansColumns(Integer row) const {
  return std::find(spannedRows_.begin(), spannedRows_.end(), row) != spannedRows_.end();
}

// The view keeps spans only for the rows it has been told of.
void GridList::ApplySpans() {
  grid_->view->clearSpans();
  const Integer columns = ColumnCount();
  if (columns < 2) return;
  for (Integer row : spannedRows_)
    if (row < grid_->model->shownRows) grid_->view->setSpan(static_cast<int>(row), 0, 1, static_cast<int>(columns));
}

void GridList::RemoveAllRows() {
  if (source_) return;
  bool hadSelection = selectedCount_ > 0;
  rows_.clear();
  attrs_.clear();
  selected_.clear();
  selectedCount_ = 0;
  lastAdded_ = -1;
  spannedRows_.clear();
  grid_->rowFlushPending = false;
  grid_->model->Reset(0, ColumnCount());
  ApplySpans();
  if (hadSelection) RaiseChange();
}

String GridList::CellText(Integer row, Integer column) const {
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
  if (static_cast<Integer>(r.size()) <= column) r.resize(static_cast<std::size_t>(column + 1));
  r[static_cast<std::size_t>(column)] = text;
  if (row < grid_->model->shownRows) grid_->model->CellsChanged(row, row);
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
  if (width <= 0) width = Rect().Width;
  std::vector<double> widths = ResolveColumnWidths(ParseColumnWidths(widthText_), grid_->model->shownColumns, width);
  // Rounded at the column edges, so that widths that fill the list add up
  // to its width exactly and raise no scroll bar.
  double edge = 0;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    double left = std::floor(edge + 0.5);
    edge += std::clamp(widths[c], 0.0, 100000.0);
    header->resizeSection(static_cast<int>(c), static_cast<int>(std::floor(edge + 0.5) - left));
  }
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
  if (attrs_.empty()) return nullptr;
  auto it = attrs_.find({row, column});
  return it == attrs_.end() ? nullptr : &it->second;
}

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
  if (a && a->Kind != CellKind::Default) return a->Kind == CellKind::Plain ? CellKind::Default : a->Kind;
  CellKind k = ColumnKind(column);
  return k == CellKind::Plain ? CellKind::Default : k;
}

bool GridList::CellChecked(Integer row, Integer column) const {
  const CellAttrs* a = AttrsOf(row, column);
  return a && a->Checked;
}

void GridList::SetCellChecked(Integer row, Integer column, bool checked) {
  if (row < 0 || column < 0) return;
  AttrsFor(row, column).Checked = checked;
  grid_->model->CellsChanged(row, row);
}

// --- selection

void GridList::SetSelectionMode(GridSelection mode) {
  selectionMode_ = mode;
  if (mode == GridSelection::None) ClearSelection();
  else if (mode == GridSelection::Single && selectedCount_ > 1) {
    Integer keep = SelectedRow();
    ClearSelection();
    SetRowSelected(keep, true);
  }
}

bool GridList::RowSelected(Integer row) const {
  return row >= 0 && row < static_cast<Integer>(selected_.size()) && selected_[static_cast<std::size_t>(row)];
}

void GridList::SetRowSelected(Integer row, bool selected) {
  if (row < 0 || row >= RowCount()) return;
  if (RowSelected(row) == selected) return;
  if (selected && selectionMode_ == GridSelection::None) return;
  if (selected && selectionMode_ == GridSelection::Single && selectedCount_ > 0) {
    // Selecting a row replaces the previous selection: one change.
    std::fill(selected_.begin(), selected_.end(), char(0));
    selectedCount_ = 0;
  }
  if (static_cast<Integer>(selected_.size()) <= row) selected_.resize(static_cast<std::size_t>(row + 1), 0);
  selected_[static_cast<std::size_t>(row)] = selected ? 1 : 0;
  selectedCount_ += selected ? 1 : -1;
  ScheduleSelectionFlush();
  RaiseChange();
}

void GridList::ClearSelection() {
  if (selectedCount_ == 0) return;
  std::fill(selected_.begin(), selected_.end(), char(0));
  selectedCount_ = 0;
  ScheduleSelectionFlush();
  RaiseChange();
}

Integer GridList::SelectedRow() const {
  if (selectedCount_ == 0) return -1;
  auto it = std::find(selected_.begin(), selected_.end(), char(1));
  return it == selected_.end() ? -1 : static_cast<Integer>(it - selected_.begin());
}

void GridList::RaiseChange() {
  if (!Quiet() && OnChange) OnChange();
}

void GridList::ScheduleSelectionFlush() {
  if (selectionFlushPending_) return;
  selectionFlushPending_ = true;
  QTimer::singleShot(0, grid_->view, [this] { FlushSelectionToView(); });
}

void GridList::FlushSelectionToView() {
  selectionFlushPending_ = false;
  FlushRowsToView();
  QItemSelectionModel* sm = grid_->view->selectionModel();
  if (!sm) return;
  QItemSelection selection;
  int columns = grid_->model->shownColumns;
  int rows = grid_->model->shownRows;
  if (columns > 0) {
    Integer n = std::min<Integer>(static_cast<Integer>(selected_.size()), rows);
    for (Integer r = 0; r < n; ++r) {
      if (!selected_[static_cast<std::size_t>(r)]) continue;
      Integer end = r;
      while (end + 1 < n && selected_[static_cast<std::size_t>(end + 1)]) ++end;
      selection.select(grid_->model->index(static_cast<int>(r), 0), grid_->model->index(static_cast<int>(end), columns - 1));
      r = end;
    }
  }
  sm->select(selection, QItemSelectionModel::ClearAndSelect);
}

Integer GridList::ScrollPosition() const { return grid_->view->verticalScrollBar()->value(); }

void GridList::SetScrollPosition(Integer row) {
  FlushRowsToView();
  Integer rows = grid_->model->shownRows;
  if (rows == 0) return;
  row = std::clamp<Integer>(row, 0, rows - 1);
  grid_->view->scrollTo(grid_->model->index(static_cast<int>(row), 0), QAbstractItemView::PositionAtTop);
  grid_->view->verticalScrollBar()->setValue(static_cast<int>(row));
}

// --- sorting and dragging

void GridList::SortByColumn(Integer column, bool ascending) {
  if (source_ || column < 0) return;
  std::vector<Integer> order(rows_.size());
  std::iota(order.begin(), order.end(), Integer{0});
  auto cell = [this, column](Integer r) -> const String& {
    static const String empty;
    const auto& row = rows_[static_cast<std::size_t>(r)];
    return column < static_cast<Integer>(row.size()) ? row[static_cast<std::size_t>(column)] : empty;
  };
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
  for (std::size_t i = 0; i < order.size(); ++i) newIndex[static_cast<std::size_t>(order[i])] = static_cast<Integer>(i);
  std::vector<std::vector<String>> rows(rows_.size());
  std::vector<char> selected(rows_.size(), 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    rows[i] = std::move(rows_[static_cast<std::size_t>(order[i])]);
    selected[i] = RowSelected(order[i]) ? 1 : 0;
  }
  std::map<std::pair<Integer, Integer>, CellAttrs> attrs;
  for (auto& [key, a] : attrs_) {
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
      if (from < to) std::rotate(f, f + 1, t + 1);
      else std::rotate(t, f, f + 1);
    };
    rotateRange(rows_);
    bool hadSelection = !selected_.empty();
    if (hadSelection) rotateRange(selected_);
    std::map<std::pair<Integer, Integer>, CellAttrs> attrs;
    for (auto& [key, a] : attrs_) {
      Integer r = key.first;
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
  if (OnRowMoved) OnRowMoved(from, to);
}

std::optional<String> GridList::DragRowOut(Integer row) {
  if (!Enabled() || dragging_ == RowDragging::Reorder || !OnDragRow || row < 0 || row >= RowCount())
    return std::nullopt;
  RowDrag drag;
  if (!OnDragRow(drag, row)) return std::nullopt;
  return drag.Text;
}

// --- the user's actions

void GridList::ClickCell(Integer row, Integer column, bool onCheckBox, double x, double y) {
  if (!Enabled() || row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return;
  if (OnCellClick && OnCellClick(row, column, x, y)) return;
  if (selectionMode_ != GridSelection::None) {
    Modifiers held = CurrentModifiers();
    if (selectionMode_ == GridSelection::Multiple && held.Command) {
      SetRowSelected(row, !RowSelected(row));
      anchorRow_ = row;
    } else if (selectionMode_ == GridSelection::Multiple && held.Shift && anchorRow_ >= 0 && anchorRow_ < RowCount()) {
      Integer lo = std::min(anchorRow_, row), hi = std::max(anchorRow_, row);
      std::fill(selected_.begin(), selected_.end(), char(0));
      if (static_cast<Integer>(selected_.size()) <= hi) selected_.resize(static_cast<std::size_t>(hi + 1), 0);
      for (Integer r = lo; r <= hi; ++r) selected_[static_cast<std::size_t>(r)] = 1;
      selectedCount_ = hi - lo + 1;
      ScheduleSelectionFlush();
      RaiseChange();
    } else if (!(selectedCount_ == 1 && RowSelected(row))) {
      if (selectedCount_ > 0) {
        std::fill(selected_.begin(), selected_.end(), char(0));
        selectedCount_ = 0;
      }
      if (static_cast<Integer>(selected_.size()) <= row) selected_.resize(static_cast<std::size_t>(row + 1), 0);
      selected_[static_cast<std::size_t>(row)] = 1;
      selectedCount_ = 1;
      anchorRow_ = row;
      ScheduleSelectionFlush();
      RaiseChange();
    }
  }
  CellKind kind = KindOf(row, column);
  if (kind == CellKind::CheckBox && onCheckBox) {
    SetCellChecked(row, column, !CellChecked(row, column));
    if (OnCellAction) OnCellAction(row, column);
  } else if (kind == CellKind::Editable) {
    FlushRowsToView();
    static_cast<GridView*>(grid_->view)->OpenEditorAt(grid_->model->index(static_cast<int>(row), static_cast<int>(column)));
  }
}

void GridList::ClickHeading(Integer column) {
  if (column < 0 || column >= ColumnCount()) return;
  if (OnHeadingClick && OnHeadingClick(column)) return;
  if (source_) return;
  sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
  sortColumn_ = column;
  SortByColumn(column, sortAscending_);
}

bool GridList::EditCell(Integer row, Integer column, const String& text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return false;
  if (KindOf(row, column) != CellKind::Editable) return false;
  ClickCell(row, column);
  QLineEdit* editor = grid_->delegate->openEditor;
  if (!editor) return false;
  // Typing replaces the selected old text, as it does for the user.
  editor->selectAll();
  QString q = Q(text);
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
    if (!source_->SetCellText(row, column, text)) return;
    SourceCellsChanged(row, row);
  } else {
    SetCellText(row, column, text);
  }
  if (OnCellAction) OnCellAction(row, column);
}

}  // namespace Platform
