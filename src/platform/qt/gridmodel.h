#pragma once
// The Qt table model behind the list box: it holds no cells, and answers
// Qt's questions about the cells on screen from the list's row storage or
// its external GridSource. A list of very many rows is shown through a
// window of model rows that the view moves as it scrolls. Private to the
// list box (platform/qt/gridlist.cpp).

#include <QAbstractTableModel>
#include <QApplication>
#include <QBrush>
#include <QFont>

#include <algorithm>

#include "platform/gridlist.h"
#include "platform/qt/native.h"

namespace Platform {

// A list of more rows than this shows them through a window of model rows
// that moves as it scrolls: the view keeps eight bytes for each row its
// model has (for a data set of a million rows about a fifth of its file
// again), and counts them in an int.
constexpr Integer kWindowedRows = Integer{1} << 16;
// The model rows of a window: more than a screen shows.
constexpr int kWindowRows = 512;

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(GridList& g) : grid_(g) {}

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shownRows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shownColumns; }

  // The list row of a model row, and the model row of a list row (-1 when
  // it is not in the window).
  Integer ListRow(int row) const { return base + row; }
  int ModelRow(Integer row) const {
    const Integer m = row - base;
    return m >= 0 && m < shownRows ? static_cast<int>(m) : -1;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    Integer r = ListRow(index.row()), c = index.column();
    if (r >= total) return {};  // a window's rows past the last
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
    if (!index.isValid() || ListRow(index.row()) >= total) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid_.KindOf(ListRow(index.row()), index.column()) == CellKind::Editable) f |= Qt::ItemIsEditable;
    return f;
  }

  // A windowed list keeps its top row; the view brings it within range.
  void Reset(Integer rows, Integer columns) {
    beginResetModel();
    total = std::max<Integer>(rows, 0);
    windowed = total > kWindowedRows;
    shownRows = windowed ? kWindowRows : static_cast<int>(total);
    base = windowed ? std::min(base, total - 1) : 0;
    shownColumns = static_cast<int>(std::clamp<Integer>(columns, 0, 100000));
    endResetModel();
  }
  // False when the rows came into a window that was there already: only
  // the view's range changes.
  bool AppendRows(Integer rows) {
    if (rows <= total) return true;
    if (windowed || rows > kWindowedRows) {
      if (!windowed) Reset(rows, shownColumns);
      total = rows;
      return false;
    }
    beginInsertRows(QModelIndex(), shownRows, static_cast<int>(rows) - 1);
    shownRows = static_cast<int>(rows);
    total = rows;
    endInsertRows();
    return true;
  }
  // The window moved: every row shows another list row.
  void MoveTo(Integer top) {
    base = top;
    if (shownRows > 0 && shownColumns > 0) emit dataChanged(index(0, 0), index(shownRows - 1, shownColumns - 1));
  }
  // List rows first..last changed.
  void CellsChanged(Integer first, Integer last) {
    if (shownRows == 0 || shownColumns == 0) return;
    first = std::max<Integer>(first - base, 0);
    last = std::min<Integer>(last - base, shownRows - 1);
    if (first > last) return;
    emit dataChanged(index(static_cast<int>(first), 0), index(static_cast<int>(last), shownColumns - 1));
  }
  void HeadingsChanged() {
    if (shownColumns > 0) emit headerDataChanged(Qt::Horizontal, 0, shownColumns - 1);
  }

  int shownRows = 0;
  int shownColumns = 0;
  Integer total = 0;   // the list's rows
  bool windowed = false;
  Integer base = 0;    // the list row of model row 0

 private:
  GridList& grid_;
};

}  // namespace Platform
