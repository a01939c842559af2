#pragma once
// The multi-column list box. Rows and columns are numbered from 0.
//
// It holds its cells in one of two ways: in its own storage (result tables,
// a few hundred rows; cells written beyond the column count are kept and
// appear when the count grows), or in an external GridSource that the list
// reads only for the cells on screen (the data table: a million rows). Either
// way there is no object per cell, and a list of many rows keeps nothing for
// each row: it may have billions (every pair of a hundred thousand groups).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/control.h"
#include "platform/rowset.h"
#include "platform/types.h"

namespace Platform {

class GridSource {
 public:
  virtual ~GridSource() = default;
  virtual Integer RowCount() const = 0;
  virtual Integer ColumnCount() const = 0;
  virtual String CellText(Integer row, Integer column) const = 0;
  virtual String HeadingText(Integer column) const = 0;
  // The user's edit of an editable cell; false refuses it.
  virtual bool SetCellText(Integer /*row*/, Integer /*column*/, const String& /*text*/) {
    return false;
  }
  virtual Platform::Rgb CellTextColour(Integer /*row*/, Integer /*column*/) const { return {0, 0, 0}; }
};

enum class CellKind { Default, Plain, Editable, CheckBox };
enum class GridSelection { None, Single, Multiple };
enum class RowDragging { None, Reorder };

// The item of a row dragged out of a list: the text it carries.
struct RowDrag {
  String Text;
};

// One entry of a column-width text: fixed pixels, a percentage of the list's
// width, or a share ("2*") of what the others leave.
struct ColumnWidthEntry {
  enum class Unit { Pixels, Percent, Share } Kind = Unit::Share;
  double Amount = 1;
};
// Splits "50%,50%", "120,80", "2*,1*,20" into entries; unreadable entries
// count as "1*". With most given, only the first most entries are read.
std::vector<ColumnWidthEntry> ParseColumnWidths(const String& text, Integer most = -1);
// Pixel widths of columns for a list of the given width; columns without an
// entry share like "1*".
std::vector<double> ResolveColumnWidths(const std::vector<ColumnWidthEntry>& entries,
                                        Integer columns, double listWidth);

// A column's alignment in a GridList.
inline constexpr int kAlignDefault = 0, kAlignLeft = 1, kAlignCentre = 2, kAlignRight = 3;

struct GridListNative;

class GridList : public ControlBase {
 public:
  GridList(TopWindow& owner, const String& name, PixelRect rect);
  ~GridList() override;

  // --- storage
  // Reads cells from the source (not owned; it must outlive its use here).
  // Null returns to the list's own storage.
  void SetSource(GridSource* source);
  GridSource* Source() const { return source_; }
  // The source's rows or columns changed (added, removed, reordered).
  void SourceChanged();
  // Cells of rows first..last changed.
  void SourceCellsChanged(Integer firstRow, Integer lastRow);

  Integer RowCount() const;
  Integer ColumnCount() const;
  void SetColumnCount(Integer columns);
  // Own storage: a row from the texts of its first cells.
  void AddRow(const std::vector<String>& cells);
  // A row from its first cell's text (a distinct name: a braced pair of
  // texts must never be read as one text).
  void AddTextRow(const String& firstCell);
  // A row from each of these first cells' texts, in turn, the texts moved
  // into the list: a million rows in one block.
  void AddTextRows(std::span<String> firstCells);
  Integer LastAddedRow() const { return lastAdded_; }
  void RemoveAllRows();
  String CellText(Integer row, Integer column) const;
  void SetCellText(Integer row, Integer column, const String& text);

  // --- headings and look
  void SetHasHeading(bool has);
  bool HasHeading() const { return hasHeading_; }
  String Heading(Integer column) const;
  void SetHeading(Integer column, const String& text);
  // The width text as set ("" until set).
  const String& ColumnWidths() const { return widthText_; }
  void SetColumnWidths(const String& text);
  // The current pixel width of a column.
  double ColumnWidthPixels(Integer column) const;
  // kAlignDefault, kAlignLeft, kAlignCentre or kAlignRight.
  void SetColumnAlignment(Integer column, int align);
  void SetCellBold(Integer row, Integer column, bool bold);
  bool CellBold(Integer row, Integer column) const;
  // Bold for every cell (the per-cell setting still adds bold).
  void SetAllBold(bool bold);
  void SetHorizontalScrollBar(bool shown);
  // Whether the list was asked to scroll across (a table wider than its
  // list by design, as the data window's).
  bool ScrollsAcross() const { return scrollsAcross_; }
  // Own storage: the row's first cell runs across every column, as a
  // message in a table does, instead of being cut at its column's width.
  // Removing every row ends it.
  void SetRowSpansColumns(Integer row);
  bool RowSpansColumns(Integer row) const;
  void SetRowHeight(Integer pixels);
  // Own storage: the text colour of a cell, asked only for cells on screen.
  std::function<std::optional<Rgb>(Integer row, Integer column)> OnCellTextColour;

  // --- cell kinds
  void SetColumnKind(Integer column, CellKind kind);
  CellKind ColumnKind(Integer column) const;
  void SetCellKind(Integer row, Integer column, CellKind kind);
  // The effective kind: the cell's own, else the column's.
  CellKind KindOf(Integer row, Integer column) const;
  bool CellChecked(Integer row, Integer column) const;
  void SetCellChecked(Integer row, Integer column, bool checked);

  // --- selection (the list's own set; applied to the view once control
  // returns to the event loop, so per-row calls are cheap)
  void SetSelectionMode(GridSelection mode);
  bool RowSelected(Integer row) const;
  void SetRowSelected(Integer row, bool selected);
  void ClearSelection();
  // The first selected row, -1 for none.
  Integer SelectedRow() const;
  Integer SelectedCount() const { return selected_.Count(); }
  // The top visible row, set as far as the table allows.
  Integer ScrollPosition() const;
  void SetScrollPosition(Integer row);
  // The row drawn y pixels below the top of the rows (under the heading),
  // -1 for none.
  Integer RowShownAt(double y) const;

  // --- sorting and dragging
  // Own storage: sorts the rows by a column (case-ignoring text order, or
  // OnCompareRows when set), stably.
  void SortByColumn(Integer column, bool ascending = true);
  void SetRowDragging(RowDragging mode);
  RowDragging GetRowDragging() const { return dragging_; }
  // Moves a row to another place (as a drag does).
  void MoveRow(Integer from, Integer to);

  // --- events
  // Before the list's own handling of a click; true consumes it (no
  // selection, no toggle, no editing).
  std::function<bool(Integer row, Integer column, double x, double y)> OnCellClick;
  // After the user finished editing a cell, or toggled a check box.
  std::function<void(Integer row, Integer column)> OnCellAction;
  // Each change the user makes to a cell open for editing, with the text
  // being edited; never for texts set by code.
  std::function<void(Integer row, Integer column, const String& text)> OnCellTextChange;
  // The selection changed, by the user or by code.
  std::function<void()> OnChange;
  // A heading was clicked; false lets the list sort its own storage.
  std::function<bool(Integer column)> OnHeadingClick;
  std::function<std::optional<int>(Integer row1, Integer row2, Integer column)> OnCompareRows;
  // Columns first to last came into view: the list was given its widths,
  // resized or scrolled across. The handler may widen them (SetColumnWidths)
  // before they are drawn.
  std::function<void(Integer first, Integer last)> OnColumnsShown;
  // A row was dragged to a new place.
  std::function<void(Integer from, Integer to)> OnRowMoved;
  // A row is being dragged out of a list that does not reorder its rows:
  // the handler fills the drag item and returns true to let it go; false,
  // or no handler, refuses the drag. Dragging out never changes the rows.
  std::function<bool(RowDrag& drag, Integer row)> OnDragRow;

  // --- the user's actions (the view and the test driver enter here)
  // A click on a cell; onCheckBox when it falls on the cell's check box;
  // (x, y) within the cell.
  void ClickCell(Integer row, Integer column, bool onCheckBox = false, double x = 0, double y = 0);
  void ClickHeading(Integer column);
  // Drags the scroll bar across until the column stands at the list's left
  // edge, or as far as the bar goes.
  void ScrollAcrossTo(Integer column);
  // Opens an editable cell, types the text in it key by key and commits.
  bool EditCell(Integer row, Integer column, const String& text);
  // The user's commit of an edited cell.
  void CommitEdit(Integer row, Integer column, const String& text);
  // Input as the window system hands it over after a busy spell: a click on
  // a cell, then keys typed ("\r" is Return), queued behind whatever waits
  // and delivered in order once control returns to the event loop; the keys
  // reach whatever has the keyboard focus by then.
  void QueueClickOnCell(Integer row, Integer column);
  void QueueTypedKeys(const String& text);
  // The user starts dragging a row out of the list: the text the drag
  // carries, or nothing when it is refused. The view hands the text to the
  // system's drag and drop.
  std::optional<String> DragRowOut(Integer row);

  GridListNative& GridNative() const { return *grid_; }

  // For the layer's model.
  struct CellAttrs {
    CellKind Kind = CellKind::Default;
    bool Checked = false;
    bool Bold = false;
  };
  const CellAttrs* AttrsOf(Integer row, Integer column) const;
  bool AllBold() const { return allBold_; }
  int Alignment(Integer column) const;
  void ApplyColumnWidths();
  // Tells OnColumnsShown the columns in view.
  void ColumnsShown();
  void FlushSelectionToView();

 private:
  CellAttrs& AttrsFor(Integer row, Integer column);
  void ScheduleSelectionFlush();
  void RaiseChange();
  void FlushRowsToView();
  void ApplySpans();

  GridSource* source_ = nullptr;
  std::vector<Integer> spannedRows_;
  std::vector<std::vector<String>> rows_;
  // Rows were appended to rows_: the view learns of them once control
  // returns to the event loop.
  void RowsAppended();
  Integer columns_ = 1;
  Integer lastAdded_ = -1;
  bool hasHeading_ = true;
  std::vector<String> headings_;
  String widthText_;
  std::vector<int> align_;
  std::vector<CellKind> columnKinds_;
  std::map<std::pair<Integer, Integer>, CellAttrs> attrs_;
  bool allBold_ = false;
  bool scrollsAcross_ = false;
  bool showingColumns_ = false;  // OnColumnsShown runs
  GridSelection selectionMode_ = GridSelection::Single;
  RowSet selected_;
  bool selectionFlushPending_ = false;
  Integer anchorRow_ = -1;
  Integer sortColumn_ = -1;
  bool sortAscending_ = true;
  RowDragging dragging_ = RowDragging::None;
  std::unique_ptr<GridListNative> grid_;
  friend struct GridListNative;
};

}  // namespace Platform
