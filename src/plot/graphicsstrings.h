#pragma once
// The plot's text form: builders of Wolfram Language graphics primitives at
// canvas positions. Every builder but PolygonString returns one primitive
// followed by "," and the platform's line end. Coordinates are canvas
// pixels; y is written negated so that the text is upright in the target
// language's coordinates. Strings are inserted unchanged.

#include <vector>

#include "platform/types.h"

namespace GraphicsStrings {

String LineString(double x1, double y1, double x2, double y2);
String RectangleString(double x, double y, double w, double h);
String FillRectangleString(double x, double y, double w, double h);
String CircleString(double x, double y, double r);
String FillCircleString(double x, double y, double r);
String OvalString(double x, double y, double a, double b);
String FillOvalString(double x, double y, double a, double b);
String DrawPolygonString(const std::vector<double>& points);
String FillPolygonString(const std::vector<double>& points);
String ColourString(const Platform::Rgb& c);
String RightTextString(const String& s, Integer x, Integer y);
String TopTextString(const String& s, Integer x, Integer y);
String VerticalTextString(const String& s, Integer x, Integer y);
// "{P1,P2,...,Pn,P1}": the points and the first again; no comma or line end.
// An array without a complete point gives "{}".
String PolygonString(const std::vector<double>& points);

}  // namespace GraphicsStrings
