#pragma once
// The room texts need in the controls that show them, in the platform's
// fonts and style: so that a window can size a control to its texts, and a
// test can tell whether a text shows whole. Widths and heights are pixels.
// Where textmetrics.h measures a bare string, these add what each kind of
// control keeps about its text: frames, margins, a menu's arrow, a check
// box.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/control.h"
#include "platform/types.h"

namespace Platform {

class ChoiceMenu;
class EntryField;
class GridList;

// The width a label needs to show the text on one line.
double LabelWidthFor(const String& text, FontRole role = FontRole::System);
// The width a text field needs to show the text whole.
double FieldWidthFor(const String& text, FontRole role = FontRole::System);
// The width a pop-up menu needs to show each of these rows whole.
double MenuWidthFor(const std::vector<String>& rows, FontRole role = FontRole::System);
// The width a list cell needs to show the text whole: the text and the
// margins the list keeps on either side of it.
double CellWidthFor(const String& text, FontRole role = FontRole::System);
// The same for a list's heading.
double HeadingWidthFor(const String& text, FontRole role = FontRole::System);
// HeadingWidthFor of many texts in turn, in one font made once (the
// headings of every column of a wide table).
class HeadingWidths {
 public:
  explicit HeadingWidths(FontRole role = FontRole::System);
  ~HeadingWidths();
  HeadingWidths(const HeadingWidths&) = delete;
  HeadingWidths& operator=(const HeadingWidths&) = delete;
  double Of(const String& text);

 private:
  struct Measure;
  std::unique_ptr<Measure> measure_;
};
// The height a list needs to show its heading (when it has one) and that
// many rows of the default height without scrolling.
double ListHeightFor(Integer rows, bool heading, FontRole role = FontRole::System);
// The width a list needs to show columns of that width in all without
// scrolling across, with room for its vertical scroll bar when it scrolls
// down.
double ListWidthFor(double columns, bool scrollsDown);

// Whether every row of the menu shows whole in it at its present width.
bool RowsFit(const ChoiceMenu& menu);
// What the cell or the heading needs in its list's own font (bold cells
// and check boxes included), and whether it shows whole at the column's
// present width (a row spanning the columns: its first cell across them).
double CellWidthNeeded(const GridList& list, Integer row, Integer column);
// The most CellWidthNeeded gives over a column's rows. A long list in its
// own storage is not measured row by row (a million rows took seconds):
// its plain cells' texts are summed over the pairs of their characters
// where that holds, so the result may lie up to an eighth of a pixel over
// the exact one, never under it.
double WidestCellWidthNeeded(const GridList& list, Integer column);
// What WidestCellWidthNeeded finds for a long list whose column's cells
// (none bold or of a kind of its own) hold these texts, count of them: so
// that a list about to be filled may be fitted from its texts a part at a
// time, the most of the parts' widths being that of them all.
double WidestPlainCellWidthNeeded(const GridList& list, Integer column, std::size_t count,
                                  const std::function<std::string_view(std::size_t)>& text);
// The most a text of plain characters (Latin letters, digits and ASCII
// punctuation, in a font whose tables shape them pair by pair) may lie,
// either way, from the sum over its characters of what each adds beside the
// next, on which the widest cell of a long list rests.
constexpr double kPairSumMargin = 1.0 / 16;
// That sum for a text in a font (a family or "System"/"SmallSystem", pixels
// 0 for its own size), -1 where the text is not plain, and the font's
// measure of the text: so that a test can hold the sums to the margin.
struct PairSumAndMeasure {
  double Sum, Measure;
};
PairSumAndMeasure PairSumOf(std::string_view text, const String& family, double pixels, bool bold, bool italic);
double HeadingWidthNeeded(const GridList& list, Integer column);
bool CellTextFits(const GridList& list, Integer row, Integer column);
bool HeadingFits(const GridList& list, Integer column);
// Whether the whole column lies inside the list's visible width when the
// list is scrolled to its left edge.
bool ColumnInView(const GridList& list, Integer column);
// How many rows the list shows whole without scrolling.
Integer RowsShown(const GridList& list);
// Whether the field shows its text from the first character (all of it
// when it fits).
bool ShowsStart(const EntryField& field);

// Widens each column of fixed width (a pixel entry of the list's width
// text) to the widest of its heading and its cells, so that none is cut; a
// column whose texts fit keeps its width. For lists of their own cells.
void WidenFixedColumnsToFit(GridList& list);

// The list's columns as the widths text gives them, fixed ones widened as
// WidenFixedColumnsToFit widens them, unless the heading or a cell of the
// first column (rows spanning the columns aside) needs more than that column
// gets: then it takes what it needs, fixed columns keep their pixels, the
// others take what their own texts need and share out what is left as the
// text shares them, and the list scrolls across where together they are
// wider than it. The answer is
// how much wider the list would have to be to show every column whole (0
// when it shows them).
double FitFirstColumn(GridList& list, const String& widths);

}  // namespace Platform
