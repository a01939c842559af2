#include "plot/graphs.h"

#include <algorithm>

#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/text.h"
#include "platform/textmetrics.h"
#include "plot/plotclass.h"

using Platform::Rgb;
using Platform::TruncToInt;

namespace Graphs {

Rgb Lighter(const Rgb& c, double f) {
  auto channel = [f](int v) { return TruncToInt(v + f * (255 - v)); };
  return Rgb(channel(c.Red), channel(c.Green), channel(c.Blue));
}

Rgb Lighten(const Rgb& c) { return Lighter(c, 0.4); }
Rgb VeryLight(const Rgb& c) { return Lighter(c, 0.6); }

Rgb GreyLevel(double x) {
  int v = Platform::RoundToInt(255 * x);
  return Rgb(v, v, v);
}

Rgb ShadeColour(double x) {
  if (x < 0) return Rgb(0, 0, 255);
  if (x > 0.5) return Rgb(TruncToInt(255 * (x - 0.5) / 0.5), 0, 0);
  return Rgb(0, TruncToInt(255 * (0.5 - x) / 0.5), 0);
}

String PlotTextForm(const PlotClass& plot) {
  String body = plot.Text;
  // The comma and line end after the last primitive.
  body = body.size() >= 2 ? body.substr(0, body.size() - 2) : String();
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

Integer MaximumWidth(const std::vector<String>& strings, const String& fontName, double pixels) {
  Integer widest = 0;
  for (std::size_t i = 1; i < strings.size(); ++i) {
    widest = std::max(widest, Platform::TruncToInteger(Platform::StringWidth(strings[i], fontName, pixels)));
  }
  return widest;
}

Integer NextItem(Integer selected, Integer count) {
  if (count <= 0) return -1;
  if (selected < 0 || selected >= count - 1) return 0;
  return selected + 1;
}

}  // namespace Graphs
