// The room texts need, measured with the widgets' own fonts and the style
// that draws them, so that what the measures say is what the screen shows.

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/numtext.h"
#include "platform/qt/native.h"
#include "platform/qt/widesttext.h"
#include "platform/textroom.h"

namespace Platform {

namespace {

// The list rows' height unless a list sets its own (GridList::SetRowHeight).
constexpr double kRowHeight = 20;

// Only the family is chosen here; size and weight stay as a fresh FontSpec has them.
QFont FontOf(FontRole role) {
  FontSpec spec;
  spec.Family = role == FontRole::SmallSystem ? "SmallSystem" : "System";
  return MakeFont(spec);
}

// With no widget to ask, the application's style answers, so measures by role need a QApplication
// to exist.
QStyle* StyleOf(const QWidget* widget) { return widget ? widget->style() : QApplication::style(); }

// The margin a list cell keeps on either side of its text (and of its
// check box).
int CellMargin(const QWidget* widget) {
  return StyleOf(widget)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// With a margin of 3, a text 50 wide needs 56; a check box 16 wide adds 16 and two more margins,
// making 78. An empty text still needs its margins, which WidestPlainCellWidthNeeded relies on.
double CellRoom(const QFont& font, const String& text, bool checkBox, const QWidget* widget) {
  const int margin = CellMargin(widget);
  double width = QFontMetricsF(font).horizontalAdvance(Q(text)) + 2 * margin;
  if (checkBox) width += StyleOf(widget)->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) + 2 * margin;
  return width;
}

QSize HeadingRoom(const QFont& font, const String& text, const QWidget* header) {
  QStyleOptionHeader option;
  if (header) option.initFrom(header);
  // Set after initFrom, which fills in the header's own metrics and would overwrite these.
  option.fontMetrics = QFontMetrics(font);
  option.text = Q(text);
  return StyleOf(header)->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
}

double MenuRoom(const QFont& font, const std::vector<String>& rows) {
  // A combo box that is never shown is filled only for its size hint, so the arrow and frame are
  // counted as the style draws them.
  QComboBox box;
  box.setFont(font);
  for (const String& row : rows) box.addItem(Q(row));
  return box.sizeHint().width();
}

// The text and the margins a field keeps about it: the frame and the
// line edit's own two pixels a side.
double FieldRoom(const QLineEdit& field, const QFont& font, const QString& text) {
  const int frame = StyleOf(&field)->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
  const QMargins m = field.textMargins();
  // With a frame of 2 and no text margins, a text 40 wide needs 40 + 4 + 4 = 48.
  return QFontMetricsF(font).horizontalAdvance(text) + 2 * frame + 4 + m.left() + m.right();
}

// The cast is unchecked: it holds only while a GridList's widget is a QTableView.
const QTableView* ViewOf(const GridList& list) { return static_cast<const QTableView*>(list.Native().widget.data()); }

}  // namespace

double LabelWidthFor(const String& text, FontRole role) {
  // A label guesses its text format, so a text that looks like rich text is measured as rich text.
  QLabel label(Q(text));
  label.setFont(FontOf(role));
  return label.sizeHint().width();
}

double FieldWidthFor(const String& text, FontRole role) {
  QLineEdit field;
  field.setFont(FontOf(role));
  return FieldRoom(field, field.font(), Q(text));
}

double MenuWidthFor(const std::vector<String>& rows, FontRole role) { return MenuRoom(FontOf(role), rows); }

double CellWidthFor(const String& text, FontRole role) { return CellRoom(FontOf(role), text, false, nullptr); }

double HeadingWidthFor(const String& text, FontRole role) {
  return HeadingRoom(FontOf(role), text, nullptr).width();
}

// What HeadingRoom sets up for a heading, kept from one text to the next.
struct HeadingWidths::Measure {
  QStyleOptionHeader option;
};

// The font's metrics are set up once and only the text changes from call to call, which spares the
// set-up when many headings are measured.
HeadingWidths::HeadingWidths(FontRole role) : measure_(std::make_unique<Measure>()) {
  measure_->option.fontMetrics = QFontMetrics(FontOf(role));
}

HeadingWidths::~HeadingWidths() = default;

double HeadingWidths::Of(const String& text) {
  measure_->option.text = Q(text);
  // No header is passed, so the result matches HeadingWidthFor for the same role and not a
  // particular list's header.
  return StyleOf(nullptr)->sizeFromContents(QStyle::CT_HeaderSection, &measure_->option, QSize(), nullptr).width();
}

double ListHeightFor(Integer rows, bool heading, FontRole role) {
  QTableView view;
  view.setFont(FontOf(role));
  const double frame = 2.0 * view.frameWidth();
  // Only the height counts, so any one-line heading will do. With a frame of 1, a heading 24 high
  // and three rows the list needs 2 + 24 + 60 = 86; a negative row count is taken as 0.
  const double head = heading ? HeadingRoom(view.font(), "X", view.horizontalHeader()).height() : 0;
  return frame + head + kRowHeight * static_cast<double>(std::max<Integer>(rows, 0));
}

double ListWidthFor(double columns, bool scrollsDown) {
  QTableView view;
  // Room for the vertical bar is counted only when the caller expects the list to scroll.
  const double bar = scrollsDown ? StyleOf(&view)->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view) : 0;
  return 2.0 * view.frameWidth() + bar + columns;
}

bool RowsFit(const ChoiceMenu& menu) {
  const QWidget* widget = menu.Native().widget;
  std::vector<String> rows;
  for (Integer i = 0; i < menu.RowCount(); ++i) rows.push_back(menu.RowText(i));
  // Measured with the menu's present font and width, so the answer holds until either changes or a
  // row does.
  return MenuRoom(widget->font(), rows) <= widget->width();
}

double CellWidthNeeded(const GridList& list, Integer row, Integer column) {
  const QTableView* view = ViewOf(list);
  QFont font = view->font();
  // Null when the cell has no attributes of its own. Bold text is wider, so it must be set before
  // measuring, whether it comes from the cell or from the whole list.
  const GridList::CellAttrs* attrs = list.AttrsOf(row, column);
  if (list.AllBold() || (attrs && attrs->Bold)) font.setBold(true);
  return CellRoom(font, list.CellText(row, column), list.KindOf(row, column) == CellKind::CheckBox, view);
}

double WidestCellWidthNeeded(const GridList& list, Integer column) {
  constexpr Integer kMeasuredEach = 1024;
  const Integer rows = list.RowCount();
  double widest = 0;
  // Up to 1024 rows, or with a source at any length, each cell is measured by itself. From 1025
  // rows without a source the cells are split as below.
  if (rows <= kMeasuredEach || list.Source()) {
    for (Integer r = 0; r < rows; ++r) widest = std::max(widest, CellWidthNeeded(list, r, column));
    return widest;
  }
  // Cells bold or of a kind of their own are measured one by one; the
  // others share the column's font and kind.
  std::vector<Integer> plain;
  plain.reserve(static_cast<std::size_t>(rows));
  for (Integer r = 0; r < rows; ++r) {
    const GridList::CellAttrs* attrs = list.AttrsOf(r, column);
    if (attrs && (attrs->Bold || attrs->Kind != CellKind::Default)) widest = std::max(widest, CellWidthNeeded(list, r, column));
    else plain.push_back(r);
  }
  // Kept outside the lambda because the view returned points into it; each view is good only until
  // the next text is asked for.
  String cell;
  return std::max(widest, WidestPlainCellWidthNeeded(list, column, plain.size(), [&](std::size_t i) {
    cell = list.CellText(plain[i], column);
    return std::string_view(cell);
  }));
}

double WidestPlainCellWidthNeeded(const GridList& list, Integer column, std::size_t count,
                                  const std::function<std::string_view(std::size_t)>& text) {
  const QTableView* view = ViewOf(list);
  QFont font = view->font();
  if (list.AllBold()) font.setBold(true);
  const bool checkBox = list.ColumnKind(column) == CellKind::CheckBox;
  // The empty text gives the margins and the check box once, and the widest text is added to them.
  // Bold is taken from the list alone, so a cell that is bold by itself must not be among the
  // texts.
  return CellRoom(font, String(), checkBox, view) + WidestTextAtMost(font, count, text);
}

PairSumAndMeasure PairSumOf(std::string_view text, const String& family, double pixels, bool bold, bool italic) {
  FontSpec spec;
  spec.Family = family;
  spec.Pixels = pixels;
  spec.Bold = bold;
  spec.Italic = italic;
  const QFont font = MakeFont(spec);
  // Both widths come from the same font and text, so a caller can hold one against the other.
  return {PairSumWidth(font, text),
          QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))};
}

double HeadingWidthNeeded(const GridList& list, Integer column) {
  const QHeaderView* header = ViewOf(list)->horizontalHeader();
  return HeadingRoom(header->font(), list.Heading(column), header).width();
}

bool CellTextFits(const GridList& list, Integer row, Integer column) {
  if (!list.RowSpansColumns(row)) return CellWidthNeeded(list, row, column) <= list.ColumnWidthPixels(column);
  // A row spanning the columns shows its first cell across all of them.
  if (column > 0) return true;
  double room = 0;
  // Columns of 50, 70 and 80 pixels give a spanning row 200 for its first cell.
  for (Integer c = 0; c < list.ColumnCount(); ++c) room += list.ColumnWidthPixels(c);
  return CellWidthNeeded(list, row, 0) <= room;
}

bool HeadingFits(const GridList& list, Integer column) {
  return HeadingWidthNeeded(list, column) <= list.ColumnWidthPixels(column);
}

bool ColumnInView(const GridList& list, Integer column) {
  const QTableView* view = ViewOf(list);
  const QHeaderView* header = view->horizontalHeader();
  const int c = static_cast<int>(column);
  // Positions count from the header's start, not from where it is scrolled to, so this tells
  // whether the column's right edge fits in the view when scrolled fully left.
  return header->sectionPosition(c) + header->sectionSize(c) <= view->viewport()->width();
}

Integer RowsShown(const GridList& list) {
  const QTableView* view = ViewOf(list);
  const int row = view->verticalHeader()->defaultSectionSize();
  // Counts whole rows only: a viewport 105 high with rows of 20 shows 5. A row height of 0 would
  // divide by zero, so it gives 0.
  return row > 0 ? view->viewport()->height() / row : 0;
}

bool ShowsStart(const EntryField& field) {
  const auto* edit = static_cast<const QLineEdit*>(field.Native().widget.data());
  // With the cursor at 0 the field is scrolled to its start; elsewhere the start is sure to show
  // only if the whole text fits.
  return edit->cursorPosition() == 0 || FieldRoom(*edit, edit->font(), edit->text()) <= edit->width();
}

void WidenFixedColumnsToFit(GridList& list) {
  std::vector<ColumnWidthEntry> entries = ParseColumnWidths(list.ColumnWidths());
  bool widened = false;
  // The widths text may name more or fewer columns than the list has, so both ends are checked.
  for (std::size_t c = 0; c < entries.size() && static_cast<Integer>(c) < list.ColumnCount(); ++c) {
    if (entries[c].Kind != ColumnWidthEntry::Unit::Pixels) continue;
    const auto column = static_cast<Integer>(c);
    double need = list.HasHeading() ? HeadingWidthNeeded(list, column) : 0;
    for (Integer r = 0; r < list.RowCount(); ++r) need = std::max(need, CellWidthNeeded(list, r, column));
    // Rounded up so that no part of a pixel is cut: a need of 61.2 turns a width of 61 into 62. A
    // column is never made narrower.
    if (std::ceil(need) > entries[c].Amount) {
      entries[c].Amount = std::ceil(need);
      widened = true;
    }
  }
  // When nothing grew, the list's widths are left untouched rather than set again.
  if (!widened) return;
  String text;
  for (std::size_t c = 0; c < entries.size(); ++c) {
    const ColumnWidthEntry& e = entries[c];
    if (c > 0) text += ",";
    // The whole text is written anew, since it is set as one. Percent and share entries get their
    // signs back; a bare number means pixels.
    text += NumberText(e.Amount);
    if (e.Kind == ColumnWidthEntry::Unit::Percent) text += "%";
    if (e.Kind == ColumnWidthEntry::Unit::Share) text += "*";
  }
  list.SetColumnWidths(text);
}

// Returns how many pixels the columns lack, or 0 when they fit. The given widths are set and the
// fixed columns widened first, because the comparison below reads the widths the list then has.
double FitFirstColumn(GridList& list, const String& widths) {
  list.SetHorizontalScrollBar(false);
  list.SetColumnWidths(widths);
  WidenFixedColumnsToFit(list);
  const Integer columns = list.ColumnCount();
  if (columns < 1) return 0;
  const auto needOf = [&list](Integer c) {
    const double heading = list.HasHeading() ? HeadingWidthNeeded(list, c) : 0;
    return std::ceil(std::max(heading, WidestCellWidthNeeded(list, c)));
  };
  // A message row reads across every column: the first column need not
  // hold it alone. (A long list is measured as a whole, as it holds none.)
  const auto firstNeed = [&list, &needOf] {
    if (list.RowCount() > 1024) return needOf(0);
    double need = list.HasHeading() ? HeadingWidthNeeded(list, 0) : 0;
    for (Integer r = 0; r < list.RowCount(); ++r)
      if (!list.RowSpansColumns(r)) need = std::max(need, CellWidthNeeded(list, r, 0));
    return std::ceil(need);
  };
  const double first = firstNeed();
  // The given widths already hold the first column, so they stand, without a horizontal scroll
  // bar.
  if (first <= list.ColumnWidthPixels(0)) return 0;
  // The first column takes what it needs, fixed columns keep their pixels,
  // and the others what their own texts need and a share, as the widths
  // text shares them, of the width that is left.
  std::vector<ColumnWidthEntry> entries = ParseColumnWidths(list.ColumnWidths(), columns);
  // Makes one entry per column, so the indexing below stays in range whatever the widths text
  // held.
  entries.resize(static_cast<std::size_t>(columns));
  std::vector<double> width(static_cast<std::size_t>(columns), 0.0);
  std::vector<ColumnWidthEntry> shared;  // of the columns after the first
  // Room for a vertical scroll bar is taken off whether or not one shows. A list 300 wide with 20
  // for frame and bar, a first column of 100, a fixed one of 60 and a third needing 50 has 70 left
  // to share.
  double left = list.Width() - ListWidthFor(0, true) - first;
  width[0] = first;
  for (Integer c = 1; c < columns; ++c) {
    const ColumnWidthEntry& e = entries[static_cast<std::size_t>(c)];
    const bool fixed = e.Kind == ColumnWidthEntry::Unit::Pixels;
    width[static_cast<std::size_t>(c)] = fixed ? e.Amount : needOf(c);
    left -= width[static_cast<std::size_t>(c)];
    // A fixed column gets a share of 0 instead of being left out, so that extra[k - 1] still
    // belongs to column k.
    shared.push_back({ColumnWidthEntry::Unit::Share, fixed ? 0 : e.Amount});
  }
  if (left > 0 && !shared.empty()) {
    const std::vector<double> extra = ResolveColumnWidths(shared, columns - 1, left);
    // Rounded down, so the shares together cannot pass the width that is left.
    for (std::size_t k = 1; k < width.size(); ++k) width[k] += std::floor(extra[k - 1]);
  }
  String text;
  // Every column is now written in pixels: percentages and shares are gone from the list, so a
  // later resize needs this called again with the original widths.
  for (std::size_t k = 0; k < width.size(); ++k) text += (k ? "," : "") + NumberText(width[k]);
  list.SetHorizontalScrollBar(left < 0);
  list.SetColumnWidths(text);
  // If the third column in the example above needed 150, left would be -30: the scroll bar is
  // turned on and 30 is returned.
  return std::max(-left, 0.0);
}

}  // namespace Platform
