#pragma once
// Taking plots and tables out of the program, and the colour helpers.

#include <vector>

#include "platform/export.h"
#include "platform/types.h"

class PlotClass;

namespace Graphs {

// --- Colours (every result is opaque) -----------------------------------
// Each channel v becomes Truncate(v + f·(255 − v)): f = 0 keeps the colour,
// f = 1 gives white.
Platform::Rgb Lighter(const Platform::Rgb& c, double f);
Platform::Rgb Lighten(const Platform::Rgb& c);
Platform::Rgb VeryLight(const Platform::Rgb& c);
// Grey with every channel Round(255·x).
Platform::Rgb GreyLevel(double x);
// Blue for a missing level (x < 0); green fading to black from 0 to 0.5;
// black to red from 0.5 to 1.
Platform::Rgb ShadeColour(double x);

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

// The widest of strings(1) to strings(upper bound), each truncated to whole
// pixels, in the given font; 0 when there is none.
Integer MaximumWidth(const std::vector<String>& strings, const String& fontName,
                     double pixels);
// The item after the selected one, 0 after the last; -1 (nothing) for a
// menu without items.
Integer NextItem(Integer selected, Integer count);

}  // namespace Graphs
