/*
 * Turns a plot, a list, a label or a window into something that can leave the program: clipboard
 * text or image, a picture file or a printed page. Pictures are drawn from the plot's Vectors,
 * which may be null, while the text form wraps its Text. Lists are first copied into a TableTexts
 * and then formatted, so the formatting needs no control. Shift, read at the time of the call,
 * makes a plot copy as text and a list as LaTeX.
 */
#include "plot/graphs.h"

#include <algorithm>

#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/input.h"
#include "platform/printing.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "platform/numtext.h"
#include "platform/text.h"
#include "platform/textmetrics.h"
#include "plot/plotclass.h"

namespace Graphs {

String PlotTextForm(const PlotClass& plot) {
  String body = plot.Text;
  // The comma and line end after the last primitive.
  body = body.size() >= 2 ? body.substr(0, body.size() - 2) : String();
  // The range runs from -h to 0 because the primitives hold negated y. Five units are added on the
  // left and five to the image size, which keeps one unit to a pixel: 400 by 300 gives
  // {{-5,400},{-300,0}} and size 405.
  double w = plot.SurfaceWidth(), h = plot.SurfaceHeight();
  return "Show[Graphics[{" + body + "}], AspectRatio -> Automatic, PlotRange -> {{-5," +
         Platform::NumberText(w) + "},{" + Platform::NumberText(-h) + ",0}},ImageSize->" +
         Platform::NumberText(w + 5) + "]";
}

Platform::PixelRaster PlotPicture(const PlotClass& plot) {
  if (!plot.Vectors) return {};
  return Platform::RenderPixels(*plot.Vectors);
}

bool SavePlotPicture(const PlotClass& plot, const String& path, Platform::PictureFormat format,
                     String& message) {
  if (!plot.Vectors) {
    message = "There is no picture to save.";
    return false;
  }
  return Platform::SaveDrawing(*plot.Vectors, path, format, message);
}

Platform::RasterImage PlotImage(const PlotClass& plot) {
  if (!plot.Vectors) return {};
  Platform::RasterImage image(plot.Vectors->Width(), plot.Vectors->Height());
  if (image.IsEmpty()) return image;
  {
    // The inner block ends the surface's life before the image is returned.
    Platform::Surface g = image.OpenSurface();
    g.DrawVector(*plot.Vectors, 0, 0);
  }
  return image;
}

void CopyPicture(const PlotClass& plot) {
  Platform::ClipboardSession clipboard;
  if (Platform::CurrentModifiers().Shift) {
    clipboard.PutText(PlotTextForm(plot));
    return;
  }
  Platform::RasterImage image = PlotImage(plot);
  // A plot without area has no picture; the clipboard keeps what it held.
  if (!image.IsEmpty()) clipboard.PutImage(image);
}

// The order matters: SavePicture turns the position of the chosen filter into a format through its
// byFilter table, so a change here needs the same change there.
std::vector<Platform::FileFilter> PictureFileFilters() {
  return {{"PNG image", {"png"}},
          {"JPEG image", {"jpg", "jpeg"}},
          {"SVG drawing", {"svg"}},
          {"PDF document", {"pdf"}}};
}

void SavePicture(const PlotClass& plot) {
  std::optional<Platform::FilePath> file = Platform::AskSaveFile(PictureFileFilters());
  if (!file) return;
  Platform::PictureFormat format = Platform::FormatOfFileName(file->Path);
  // The file name decides first; only when it tells no format does the dialog's filter count.
  // Filter 2 gives SVG, and an index outside 0 to 3 falls back to PNG.
  if (format == Platform::PictureFormat::FromFileName) {
    static const Platform::PictureFormat byFilter[] = {
        Platform::PictureFormat::Png, Platform::PictureFormat::Jpeg, Platform::PictureFormat::Svg,
        Platform::PictureFormat::Pdf};
    Integer chosen = Platform::LastDialogChosenFilter();
    format = chosen >= 0 && chosen < 4 ? byFilter[chosen] : Platform::PictureFormat::Png;
  }
  String message;
  if (!SavePlotPicture(plot, file->Path, format, message)) Platform::ShowAlert(message);
}

void PrintPicture(const PlotClass& plot, Platform::TopWindow& window) {
  std::optional<Platform::PrintPage> page = Platform::AskPrintPage(window);
  if (!page) return;
  if (plot.Vectors) page->Page().DrawVector(*plot.Vectors, 0, 0);
}

void CopyWindow(const Platform::TopWindow& window) {
  Platform::RasterImage image = window.Snapshot();
  // Checked before the clipboard session is made, so an empty snapshot leaves the clipboard
  // untouched.
  if (image.IsEmpty()) return;
  Platform::ClipboardSession().PutImage(image);
}

// Works in one pass over the input, so the backslashes and braces it adds are not escaped again.
// Backslash, tilde and caret need a command because a backslash before them means a line break or
// an accent in LaTeX; the other special characters just take a backslash: 50% becomes 50\%.
String LatexEscaped(const String& s) {
  String out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\textbackslash{}"; break;
      case '~': out += "\\textasciitilde{}"; break;
      case '^': out += "\\textasciicircum{}"; break;
      case '&':
      case '%':
      case '$':
      case '#':
      case '_':
      case '{':
      case '}':
        out += '\\';
        out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

String ListBoxString(const TableTexts& table, bool latex) {
  const String separator = latex ? " & " : "\t";
  const String rowEnd = latex ? " \\\\" + Platform::LineEnd() : Platform::LineEnd();
  auto cell = [latex](const String& s) { return latex ? LatexEscaped(s) : s; };
  auto line = [&](const std::vector<String>& cells) {
    String out;
    for (Integer c = 1; c <= table.Columns; ++c) {
      std::size_t i = static_cast<std::size_t>(c - 1);
      // Every row gets exactly Columns cells: a short one is filled with empty cells and extra
      // ones are dropped. With three columns, the cells a and b give a, tab, b, tab, line end. The
      // row end is written after the last column, so a table without columns gives no text at all.
      out += i < cells.size() ? cell(cells[i]) : String();
      out += c < table.Columns ? separator : rowEnd;
    }
    return out;
  };
  String text;
  if (table.HasHeading) text += line(table.Headings);
  for (const auto& row : table.Rows) text += line(row);
  return text;
}

// Reads the list by zero-based row and column. Headings are copied even when the list shows none;
// HasHeading decides later whether they are written.
TableTexts TableOf(const Platform::GridList& list) {
  TableTexts t;
  t.HasHeading = list.HasHeading();
  t.Columns = list.ColumnCount();
  for (Integer c = 0; c < t.Columns; ++c) t.Headings.push_back(list.Heading(c));
  Integer rows = list.RowCount();
  // A negative count cast to size_t would ask for a huge reservation, hence the floor of 0.
  t.Rows.reserve(static_cast<std::size_t>(std::max<Integer>(rows, 0)));
  for (Integer r = 0; r < rows; ++r) {
    std::vector<String> cells;
    cells.reserve(static_cast<std::size_t>(std::max<Integer>(t.Columns, 0)));
    for (Integer c = 0; c < t.Columns; ++c) cells.push_back(list.CellText(r, c));
    t.Rows.push_back(std::move(cells));
  }
  return t;
}

String ListBoxString(const Platform::GridList& list) {
  return ListBoxString(TableOf(list), Platform::CurrentModifiers().Shift);
}

void CopyListBox(const Platform::GridList& list) {
  String text = ListBoxString(list);
  Platform::ClipboardSession().PutText(text);
}

void CopyStaticText(const Platform::TextLabel& label) {
  Platform::ClipboardSession().PutText(label.Text());
}

// Element 0 is not measured: the strings count from 1, as in the overload that takes a font. With
// nothing to measure the result is 0.
Integer MaximumWidth(const Platform::Surface& g, const std::vector<String>& strings) {
  Integer widest = 0;
  for (std::size_t i = 1; i < strings.size(); ++i) {
    widest = std::max(widest, Platform::TruncToInteger(g.WidthOf(strings[i])));
  }
  return widest;
}

Integer NextItem(const Platform::ChoiceMenu& menu) {
  return NextItem(menu.SelectedIndex(), menu.RowCount());
}

Integer MaximumWidth(const std::vector<String>& strings, const String& fontName, double pixels) {
  Integer widest = 0;
  for (std::size_t i = 1; i < strings.size(); ++i) {
    widest = std::max(widest, Platform::TruncToInteger(Platform::StringWidth(strings[i], fontName, pixels)));
  }
  return widest;
}

// Steps through zero-based items and wraps round: with three items, 0 gives 1 and 2 gives 0. No
// selection (-1) or one past the end also starts again at 0, and an empty menu gives -1.
Integer NextItem(Integer selected, Integer count) {
  if (count <= 0) return -1;
  if (selected < 0 || selected >= count - 1) return 0;
  return selected + 1;
}

}  // namespace Graphs
