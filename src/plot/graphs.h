#pragma once
// Taking plots and tables out of the program, and the colour helpers.

#include <vector>

#include "data/colours.h"
#include "platform/export.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "platform/types.h"

class PlotClass;

namespace Platform {
class ChoiceMenu;
class GridList;
class Surface;
class TextLabel;
class TopWindow;
}  // namespace Platform

namespace Graphs {

// The colour helpers (Lighter, VeryLight, ShadeColour, ...) are in data/colours.h:
// the data table colours its cells and legend with them.

// --- Plot pictures ----------------------------------------------------------
// The complete text form of the plot as last drawn: its primitives in a
// graphics expression sized to the plot's drawing surface.
String PlotTextForm(const PlotClass& plot);
// The plot's picture as plain pixels (what Copy puts on the clipboard).
Platform::PixelRaster PlotPicture(const PlotClass& plot);
// Saves the plot as last drawn; the format from the file name unless given.
// False with a message for the user when it could not be saved.
bool SavePlotPicture(const PlotClass& plot, const String& path, Platform::PictureFormat format,
                     String& message);
// The plot's picture as a raster image of its size (empty when the plot has
// no picture of any area).
Platform::RasterImage PlotImage(const PlotClass& plot);

// Edit > Copy of a plot: its picture on the clipboard, or with Shift held
// its text form. Exactly one of the two is put there.
void CopyPicture(const PlotClass& plot);
// File > Save of a plot: the save dialog offers PNG, JPEG, SVG and PDF; the
// format is the one the file name's extension names, else the file type
// chosen in the dialog, else PNG. A picture that cannot be written says so
// in a message box; Cancel does nothing.
void SavePicture(const PlotClass& plot);
// The file types SavePicture offers.
std::vector<Platform::FileFilter> PictureFileFilters();
// Prints the plot's shapes as vectors on one page, one canvas pixel to one
// page unit, through the printer dialog of the window. Cancel does nothing.
void PrintPicture(const PlotClass& plot, Platform::TopWindow& window);
// The whole window as shown, controls included, on the clipboard.
void CopyWindow(const Platform::TopWindow& window);

// --- Result tables ------------------------------------------------------------
// The texts of a multi-column list: an optional heading row and the rows of
// cells (a row with fewer cells than Columns reads "" for the rest).
struct TableTexts {
  bool HasHeading = false;
  Integer Columns = 0;
  std::vector<String> Headings;
  std::vector<std::vector<String>> Rows;
};

// The table as text: tab-separated lines, or (latex) LaTeX tabular rows
// with cells joined by " & ", each line ended by " \\", and LaTeX's special
// characters in the cells escaped. Every line ends with the line end.
String ListBoxString(const TableTexts& table, bool latex);
// A text with LaTeX's special characters (\ & % $ # _ { } ~ ^) escaped.
String LatexEscaped(const String& s);
// The texts a list box shows: its heading row when shown, every row.
TableTexts TableOf(const Platform::GridList& list);
// The list box as text, in LaTeX form while Shift is held.
String ListBoxString(const Platform::GridList& list);
// Edit > Copy of a result table: ListBoxString(list) on the clipboard.
void CopyListBox(const Platform::GridList& list);
// Edit > Copy of a label: its text, unchanged, on the clipboard.
void CopyStaticText(const Platform::TextLabel& label);

// The widest of strings(1) to strings(upper bound), each truncated to whole
// pixels, in the given font; 0 when there is none.
Integer MaximumWidth(const std::vector<String>& strings, const String& fontName,
                     double pixels);
// The same, measured on a surface in its current font.
Integer MaximumWidth(const Platform::Surface& g, const std::vector<String>& strings);
// The item after the selected one, 0 after the last; -1 (nothing) for a
// menu without items.
Integer NextItem(Integer selected, Integer count);
Integer NextItem(const Platform::ChoiceMenu& menu);

}  // namespace Graphs
