/*
 * Builds each primitive by joining strings and keeps no state between calls. Numbers become text
 * through the Num overloads, P pairs them into a point, and End closes a primitive so that results
 * can be appended one after another into a list. The sign of y changes where a point is written;
 * radii and semi-axes are written as given.
 */
#include "plot/graphicsstrings.h"

#include <limits>
#include <string>

#include "platform/numtext.h"
#include "platform/text.h"

namespace GraphicsStrings {

namespace {

String Num(double v) { return Platform::NumberText(v); }
String Num(Integer v) { return std::to_string(v); }

template <class T>
String P(T a, T b) {
  String out = "{";
  out += Num(a);
  out += ',';
  out += Num(b);
  out += '}';
  return out;
}

String End() { return "," + Platform::LineEnd(); }

// The outline starts and ends at the same corner, since a Line does not close itself: 1, 2, 3, 4
// gives {1,-2},{4,-2},{4,-6},{1,-6},{1,-2}.
String Corners(double x, double y, double w, double h) {
  return P(x, -y) + "," + P(x + w, -y) + "," + P(x + w, -y - h) + "," + P(x, -y - h) + "," +
         P(x, -y);
}

const char kQuote = '"';

// -y and -y - 2 without overflow at the ends of the Integer range.
Integer Neg(Integer y, Integer less = 0) {
  constexpr Integer lo = std::numeric_limits<Integer>::min();
  constexpr Integer hi = std::numeric_limits<Integer>::max();
  // Negating the lowest value would give hi + 1, which does not fit, so hi stands in for it. With
  // less = 2 the exact result, hi - 1, does fit.
  if (y == lo) return less > 0 ? hi - less + 1 : hi;
  return -y - less;
}

}  // namespace

String LineString(double x1, double y1, double x2, double y2) {
  return "Line[{" + P(x1, -y1) + "," + P(x2, -y2) + "}]" + End();
}

String RectangleString(double x, double y, double w, double h) {
  return "Line[{" + Corners(x, y, w, h) + "}]" + End();
}

String FillRectangleString(double x, double y, double w, double h) {
  return "Polygon[{" + Corners(x, y, w, h) + "}]" + End();
}

String CircleString(double x, double y, double r) {
  return "Circle[" + P(x, -y) + "," + Num(r) + "]" + End();
}

String FillCircleString(double x, double y, double r) {
  return "Disk[" + P(x, -y) + "," + Num(r) + "]" + End();
}

String OvalString(double x, double y, double a, double b) {
  return "Circle[" + P(x, -y) + ", " + P(a, b) + "]" + End();
}

String FillOvalString(double x, double y, double a, double b) {
  return "Disk[" + P(x, -y) + ", " + P(a, b) + "]" + End();
}

String DrawPolygonString(const std::vector<double>& points) {
  return "Line[" + PolygonString(points) + "]" + End();
}

String FillPolygonString(const std::vector<double>& points) {
  return "Polygon[" + PolygonString(points) + "]" + End();
}

// Scales channels from 0..255 to 0..1; the divisor is a double, so 51 gives 0.2 and not 0.
String ColourString(const Platform::Rgb& c) {
  return "RGBColor[" + Num(c.Red / 255.0) + "," + Num(c.Green / 255.0) + "," +
         Num(c.Blue / 255.0) + "]" + End();
}

String RightTextString(const String& s, Integer x, Integer y) {
  return "Text[" + String(1, kQuote) + s + String(1, kQuote) + "," + P(x, Neg(y)) + ", {1,0}]" +
         End();
}

// The 2 sets the text two pixels lower on the canvas: y = 10 is written as -12. The offset {0,1}
// centres the text below that point.
String TopTextString(const String& s, Integer x, Integer y) {
  return "Text[" + String(1, kQuote) + s + String(1, kQuote) + "," + P(x, Neg(y, 2)) + ", {0,1}]" +
         End();
}

String VerticalTextString(const String& s, Integer x, Integer y) {
  return "Text[" + String(1, kQuote) + s + String(1, kQuote) + "," + P(x, Neg(y, 2)) +
         ", {0,0},{0,1}]" + End();
}

String PolygonString(const std::vector<double>& points) {
  if (points.size() < 3) return "{}";
  String out = "{";
  // Element 0 is skipped; pairs start at index 1, and a last x without its y is ignored.
  // {0,1,2,3,4} gives {{1,-2},{3,-4},{1,-2}}.
  for (std::size_t i = 1; i + 1 < points.size(); i += 2) {
    out += P(points[i], -points[i + 1]) + ",";
  }
  out += P(points[1], -points[2]) + "}";
  return out;
}

}  // namespace GraphicsStrings
