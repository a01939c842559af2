/*
 * Turns plotting calls into shapes kept in a vector drawing, beside a raster image that goes to
 * the screen. Clear begins a drawing: it fits both stores to the target, lays a white background
 * and empties the marks. Data coordinates pass through XTransform and YTransform to pixels, then
 * through clipping or a shape maker into the drawing. Marks go into three parallel lists, which
 * CloseObservations searches so that a click can select table rows. DrawingCopy and TakeDrawing
 * let a drawing be made on a second plot and swapped in when done.
 */
#include "plot/plotclass.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/onebased.h"
#include "platform/textmetrics.h"
#include "plot/graphs.h"

using Platform::BoxShape;
using Platform::EllipseShape;
using Platform::LabelShape;
using Platform::PathShape;
using Platform::Rgb;
using Platform::RoundToInteger;
using Platform::SegmentShape;
using Platform::TruncToInteger;

namespace {

// One sink shared by all plots. As a function-local static it is built on first use, so SetLog
// works whatever order other statics are initialised in. It starts empty, and SetObservationColour
// tests it before calling.
std::function<void(const String&)>& LogSink() {
  static std::function<void(const String&)> sink;
  return sink;
}

using Platform::At;
using Platform::UpperBound;

// The upper bound of the complete pairs: an unpaired last element is ignored.
Integer PairedBound(const std::vector<double>& points) {
  // Lists are read from element 1, element 0 being filler. An upper bound of 7 gives 6, which is
  // three complete pairs.
  Integer u = UpperBound(points);
  return u - u % 2;
}

const Rgb kBlack(0, 0, 0);
const Rgb kWhite(255, 255, 255);

}  // namespace

void PlotClass::SetLog(std::function<void(const String&)> log) { LogSink() = std::move(log); }

// --- Construction, Clear and scales ----------------------------------------

PlotClass::PlotClass(const PlotTarget& canvas) : TargetCanvas(&canvas) {
  // Margins in pixels: 45 below leave room for the tick labels and the title, 10 are kept on the
  // other sides. A canvas of 400 by 300 gets Right 390 and Bottom 255.
  Top = 10;
  Bottom = canvas.Height() - 45;
  Right = canvas.Width() - 10;
  Left = 10;
  Vectors = std::make_unique<Platform::VectorDrawing>(canvas.Width(), canvas.Height());
  // Takes its size from the drawing and not from the canvas, so that the two stores agree.
  Buffer = Platform::RasterImage(Vectors->Width(), Vectors->Height());
  PaintBufferWhite();
  AppendBackground();
  Text.clear();
}

// A new, empty plot with the look and the data source of `other`. Bottom and Right come from the
// new target through the constructor, and the data ranges are not carried over, so the caller has
// to set them before drawing.
std::unique_ptr<PlotClass> PlotClass::Like(const PlotClass& other, const PlotTarget& target) {
  auto p = std::make_unique<PlotClass>(target);
  p->Top = other.Top;
  p->Left = other.Left;
  p->ForceLeft = other.ForceLeft;
  p->CurrentColour = other.CurrentColour;
  p->Frame = other.Frame;
  p->Grid = other.Grid;
  p->Opacity = other.Opacity;
  p->Bitmap = other.Bitmap;
  p->ShapeTextFont = other.ShapeTextFont;
  p->PointSize = other.PointSize;
  p->Symbols = other.Symbols;
  p->CurrentThickness = other.CurrentThickness;
  p->MeasureFont = other.MeasureFont;
  p->MeasureTextSize = other.MeasureTextSize;
  p->CurrentObservation = other.CurrentObservation;
  p->DataSet = other.DataSet;
  return p;
}

void PlotClass::PaintBufferWhite() {
  // A canvas without width or height gives an image with nothing to paint.
  if (Buffer.IsEmpty()) return;
  Platform::Surface g = Buffer.OpenSurface();
  g.SetColour(kWhite);
  g.Clear();
}

// In vector mode the shapes are first drawn into Buffer, on a surface told to draw vectors as g
// does, and the image is then copied out. In Bitmap mode Buffer already holds what FillCircle
// painted into it and goes out as it stands.
void PlotClass::Display(Platform::Surface& g) {
  if (!Bitmap && Vectors && !Buffer.IsEmpty()) {
    Platform::Surface b = Buffer.OpenSurface();
    b.DrawVectorsAs(g);
    b.DrawVector(*Vectors, 0, 0);
  }
  g.DrawRaster(Buffer, 0, 0);
}

// Copies margins, ranges, style and the cached group colour, but not the shapes, marks, Text or
// DataSet. Both DrawingCopy and TakeDrawing rely on it, so a new setting that affects drawing has
// to be added here or it is lost on the way out and back.
void PlotClass::CarrySettings(const PlotClass& from, PlotClass& to) {
  to.Top = from.Top;
  to.Bottom = from.Bottom;
  to.Left = from.Left;
  to.Right = from.Right;
  to.Xmin = from.Xmin;
  to.Xmax = from.Xmax;
  to.Ymin = from.Ymin;
  to.Ymax = from.Ymax;
  to.ForceLeft = from.ForceLeft;
  to.CurrentColour = from.CurrentColour;
  to.CurrentObservation = from.CurrentObservation;
  to.Frame = from.Frame;
  to.Grid = from.Grid;
  to.Opacity = from.Opacity;
  to.Bitmap = from.Bitmap;
  to.ShapeTextFont = from.ShapeTextFont;
  to.PointSize = from.PointSize;
  to.Symbols = from.Symbols;
  to.CurrentThickness = from.CurrentThickness;
  to.MeasureFont = from.MeasureFont;
  to.MeasureTextSize = from.MeasureTextSize;
  to.lastGroup_ = from.lastGroup_;
  to.lastGroupHue_ = from.lastGroupHue_;
  to.lastGroupColour_ = from.lastGroupColour_;
}

// Gives the copy this plot's settings and empty stores without a background, so its drawing has to
// begin with Clear. `colours` stands in for DataSet; when it is null, points coloured by
// observation come out black.
std::unique_ptr<PlotClass> PlotClass::DrawingCopy(const PlotTarget& target, PlotDataSource* colours) const {
  auto copy = std::make_unique<PlotClass>(target);
  CarrySettings(*this, *copy);
  // Of this plot's size, so that the drawing's Clear keeps the margins
  // unless the target's size differs.
  const Integer w = Vectors ? Vectors->Width() : 0, h = Vectors ? Vectors->Height() : 0;
  copy->Vectors = std::make_unique<Platform::VectorDrawing>(w, h);
  copy->Buffer = Platform::RasterImage(w, h);
  copy->DataSet = colours;
  return copy;
}

// Takes over the settings the drawing ended with, such as ranges widened by the axes, along with
// its contents. Shapes and marks are swapped together so that clicks match the picture shown.
// `drawn` is left with this plot's former contents, while DataSet and TargetCanvas stay as they
// were.
void PlotClass::TakeDrawing(PlotClass& drawn) {
  CarrySettings(drawn, *this);
  std::swap(Vectors, drawn.Vectors);
  std::swap(Buffer, drawn.Buffer);
  SX.swap(drawn.SX);
  SY.swap(drawn.SY);
  SObs.swap(drawn.SObs);
  Text.swap(drawn.Text);
  runPositions_.swap(drawn.runPositions_);
}

void PlotClass::DisplayOnCanvas(Platform::Surface& g, const PlotTarget&) { Display(g); }

void PlotClass::AppendBackground() {
  auto background = std::make_unique<BoxShape>();
  double w = static_cast<double>(Vectors->Width());
  double h = static_cast<double>(Vectors->Height());
  // Boxes are placed by their centre, hence half the size. The background has to be the first
  // shape, so that later ones lie above it.
  background->X = w / 2;
  background->Y = h / 2;
  background->Width = w;
  background->Height = h;
  background->FillColour = kWhite;
  Vectors->Append(std::move(background));
}

void PlotClass::Clear() {
  Integer w = TargetCanvas->Width(), h = TargetCanvas->Height();
  // Only a changed size remakes the stores and resets Bottom and Right, so margins set by the
  // caller survive a Clear at the same size. A negative target size is compared as 0.
  if (!Vectors || Vectors->Width() != std::max<Integer>(w, 0) ||
      Vectors->Height() != std::max<Integer>(h, 0)) {
    Bottom = h - 45;
    Right = w - 10;
    Vectors = std::make_unique<Platform::VectorDrawing>(w, h);
    Buffer = Platform::RasterImage(Vectors->Width(), Vectors->Height());
  }
  Vectors->ReplaceShapes();
  AppendBackground();
  PaintBufferWhite();
  // Element 0 is filler in all three lists, so marks count from 1.
  SObs.assign(1, 0);
  SX.assign(1, 0);
  SY.assign(1, 0);
  Text.clear();
}

// Dividing by 2.0 keeps the half until the cut: Left 10 and Right 395 give 202.5, then 202.
Integer PlotClass::CenterH() const { return TruncToInteger((Left + Right) / 2.0); }
Integer PlotClass::CenterV() const { return TruncToInteger((Top + Bottom) / 2.0); }

// Pixels per data unit: a width of 380 over a range of 0 to 10 gives 38. The limits must differ,
// which XCheck and YCheck see to. A minimum above its maximum gives a negative scale and so a
// mirrored axis.
double PlotClass::Xscale() const { return static_cast<double>(Width()) / (Xmax - Xmin); }
double PlotClass::Yscale() const { return static_cast<double>(Height()) / (Ymax - Ymin); }

double PlotClass::XTransform(double x) const {
  return static_cast<double>(Left) + Xscale() * (x - Xmin);
}
// Subtracts because pixel rows grow downwards: with Bottom 255, scale 2.45 and Ymin 0, y = 100
// lands on row 10.
double PlotClass::YTransform(double y) const {
  return static_cast<double>(Bottom) - Yscale() * (y - Ymin);
}

// Opens a range of no width by a tenth of its value on both sides: 50 becomes 45 to 55, 0 becomes
// -0.1 to 0.1. For a negative value the factors change places to keep lo below hi, so -50 becomes
// -55 to -45. Limits that are NaN compare unequal and pass unchanged.
void PlotClass::Widen(double& lo, double& hi) {
  if (lo != hi) return;
  double a = lo;
  if (a > 0) {
    lo = 0.9 * a;
    hi = 1.1 * a;
  } else if (a == 0) {
    lo = -0.1;
    hi = 0.1;
  } else {
    lo = 1.1 * a;
    hi = 0.9 * a;
  }
}

void PlotClass::XCheck() { Widen(Xmin, Xmax); }
void PlotClass::YCheck() { Widen(Ymin, Ymax); }

double PlotClass::TextHeight() const { return Platform::TextHeight(MeasureFont, MeasureTextSize); }
double PlotClass::TextAscent() const { return Platform::TextAscent(MeasureFont, MeasureTextSize); }
double PlotClass::StringWidth(const String& s) const {
  return Platform::StringWidth(s, MeasureFont, MeasureTextSize);
}
double PlotClass::SurfaceWidth() const { return static_cast<double>(Vectors->Width()); }
double PlotClass::SurfaceHeight() const { return static_cast<double>(Vectors->Height()); }

// Takes ownership of the shape; without a drawing the shape is dropped.
void PlotClass::AppendShape(std::unique_ptr<Platform::ShapeBase> shape) {
  if (Vectors) Vectors->Append(std::move(shape));
}

// --- Lines -------------------------------------------------------------------

SegmentShape PlotClass::SegmentStyle(bool followOpacity) const {
  SegmentShape line;
  line.BorderColour = CurrentColour;
  // Clipped data lines follow Opacity. DrawLine, which the axes and symbols use, keeps the shape's
  // default border opacity.
  if (followOpacity) line.BorderOpacity = static_cast<double>(Opacity);
  line.BorderWidth = CurrentThickness;
  return line;
}

void PlotClass::AddSegment(double x1, double y1, double x2, double y2, bool followOpacity) {
  SegmentShape line = SegmentStyle(followOpacity);
  line.X = x1;
  line.Y = y1;
  line.X2 = x2;
  line.Y2 = y2;
  if (Vectors) Vectors->Append(line);
}

// Cuts a pixel segment to the rows Top to Bottom by linear interpolation; columns are not clipped.
// With Top 10, a segment from (0, 0) to (20, 20) gets x1 = 0 + 10 * 20 / 20 = 10 and starts at
// (10, 10). It returns false when both ends lie beyond the same edge or a row is NaN, and then
// leaves the ends as they were.
bool PlotClass::ClipToRows(double& x1, double& y1, double& x2, double& y2) const {
  const double t = static_cast<double>(Top), b = static_cast<double>(Bottom);
  auto inside = [&](double y) { return t <= y && y <= b; };
  const double ax = x1, ay = y1, bx = x2, by = y2;
  // Past this test, the branches that divide have their ends in different zones, so by - ay cannot
  // be zero there.
  if (inside(ay) && inside(by)) return true;
  if (ay < t && inside(by)) {
    x1 = ax + (t - ay) * (bx - ax) / (by - ay);
    y1 = t;
  } else if (ay > b && inside(by)) {
    x1 = ax + (b - ay) * (bx - ax) / (by - ay);
    y1 = b;
  } else if (inside(ay) && by < t) {
    x2 = ax + (t - ay) * (bx - ax) / (by - ay);
    y2 = t;
  } else if (inside(ay) && by > b) {
    x2 = ax + (b - ay) * (bx - ax) / (by - ay);
    y2 = b;
  } else if ((ay < t && by > b) || (ay > b && by < t)) {
    // Both cuts work from the saved ends, since x1 and y1 have already been overwritten when the
    // second is made. The first end lands on Top and the second on Bottom, so a line rising from
    // below comes out turned round.
    x1 = ax + (t - ay) * (bx - ax) / (by - ay);
    y1 = t;
    x2 = bx + (b - by) * (ax - bx) / (ay - by);
    y2 = b;
  } else {
    return false;
  }
  return true;
}

// Expects pixels; DrawClipLine is the form for data coordinates.
void PlotClass::ClipLine(double x1, double y1, double x2, double y2) {
  if (ClipToRows(x1, y1, x2, y2)) AddSegment(x1, y1, x2, y2, true);
}

void PlotClass::DrawClipLine(double x1, double y1, double x2, double y2) {
  ClipLine(XTransform(x1), YTransform(y1), XTransform(x2), YTransform(y2));
}

void PlotClass::DrawLine(double x1, double y1, double x2, double y2) {
  AddSegment(x1, y1, x2, y2, false);
}

namespace {
// Shapes made in runs are handed over this many at a time, with a yield
// between runs.
constexpr std::size_t kRun = 4096;
}  // namespace

// Draws the line through successive data points in one style, handing the pieces over in runs. The
// shorter list decides the number of points, and fewer than two give no piece. A piece wholly
// above or below the plot leaves a gap.
void PlotClass::DrawClipLines(const std::vector<double>& x, const std::vector<double>& y) {
  const Integer n = std::min(UpperBound(x), UpperBound(y));
  if (!Vectors) return;
  const SegmentShape style = SegmentStyle(true);
  // XTransform and YTransform, their scales worked out once.
  const double xs = Xscale(), ys = Yscale(), left = static_cast<double>(Left), bottom = static_cast<double>(Bottom);
  // A member, so that its memory is reused from one call to the next. DrawPoints uses it too,
  // which is why both clear it at the start and at the end.
  std::vector<double>& at = runPositions_;
  at.clear();
  for (Integer i = 1; i < n; ++i) {
    double x1 = left + xs * (At(x, i) - Xmin), y1 = bottom - ys * (At(y, i) - Ymin);
    double x2 = left + xs * (At(x, i + 1) - Xmin), y2 = bottom - ys * (At(y, i + 1) - Ymin);
    if (ClipToRows(x1, y1, x2, y2)) at.insert(at.end(), {x1, y1, x2, y2});
    // A segment takes four numbers, so a run is 4096 segments or 16384 numbers. The list is handed
    // over and emptied before the yield, so no pending positions are held while other work runs.
    if (at.size() >= 4 * kRun) {
      Vectors->AppendLines(style, at);
      at.clear();
      Platform::YieldNow();
    }
  }
  Vectors->AppendLines(style, at);
  at.clear();
}

void PlotClass::DrawPoints(const std::vector<double>& x, const std::vector<double>& y, Integer type) {
  const Integer n = std::min(UpperBound(x), UpperBound(y));
  // Symbols need shapes of their own and Bitmap paints into the image, so both go point by point.
  // Without a drawing this path still records the marks.
  if (Symbols || Bitmap || !Vectors) {
    for (Integer i = 1; i <= n; ++i) {
      DrawPoint(At(x, i), At(y, i), type);
      Platform::YieldNow();
    }
    return;
  }
  // What Point and FillCircle make of each point: a rim-less disc of the
  // point size a pixel down and right of the point, and a mark at it.
  SetColour(Graphs::Lighter(PointColour(type, -1), 0));
  const double r = static_cast<double>(PointSize);
  const EllipseShape style = OvalStyle(r, r, true, 100, std::nullopt);
  const double xs = Xscale(), ys = Yscale(), left = static_cast<double>(Left), bottom = static_cast<double>(Bottom);
  std::vector<double>& at = runPositions_;
  at.clear();
  for (Integer i = 1; i <= n; ++i) {
    const double px = left + xs * (At(x, i) - Xmin), py = bottom - ys * (At(y, i) - Ymin);
    // The 1 is the shift FillCircle gives AppendOval. The two have to change together, or points
    // drawn in runs would no longer coincide with single ones.
    at.insert(at.end(), {px + 1, py + 1});
    // This loop does not advance CurrentObservation, so the marks of one call carry the same
    // observation number.
    RecordMark(px, py);
    if (at.size() >= 2 * kRun) {
      Vectors->AppendOvals(style, at);
      at.clear();
      Platform::YieldNow();
    }
  }
  Vectors->AppendOvals(style, at);
  at.clear();
}

// Draws pixel pairs as separate clipped segments. Stopping at u - 3 leaves room for a whole second
// point: with u = 6, i takes 1 and 3, giving two segments for three points.
void PlotClass::DrawCurve(const std::vector<double>& points) {
  Integer u = UpperBound(points);
  for (Integer i = 1; i <= u - 3; i += 2) {
    ClipLine(At(points, i), At(points, i + 1), At(points, i + 2), At(points, i + 3));
  }
}

void PlotClass::DrawPolygon(const std::vector<double>& points) {
  // Without a complete point there is nothing to close the outline with.
  Integer u = PairedBound(points);
  if (u < 2) return;
  // Copies elements 0 to u, filler included. Dropping an unpaired last number here keeps the first
  // point, appended next, aligned as a pair.
  std::vector<double> closed(points.begin(), points.begin() + u + 1);
  closed.push_back(At(points, 1));
  closed.push_back(At(points, 2));
  DrawCurve(closed);
}

// Data pairs (x1, y1, x2, y2, ...) taken to pixels.
std::vector<double> PlotClass::TransformedPairs(const std::vector<double>& points) const {
  Integer u = UpperBound(points);
  // Keeps the input's length, so the filler and an unpaired last number come out as 0. The loops
  // that draw the result do not read either of them.
  std::vector<double> mapped(points.size(), 0.0);
  for (Integer i = 1; i <= u - 1; i += 2) {
    mapped[static_cast<std::size_t>(i)] = XTransform(At(points, i));
    mapped[static_cast<std::size_t>(i + 1)] = YTransform(At(points, i + 1));
  }
  return mapped;
}

void PlotClass::DrawCurveTransform(const std::vector<double>& points) {
  DrawCurve(TransformedPairs(points));
}

namespace {

// One outline through pixel pairs (x1, y1, x2, y2, ...), a piece from each
// point to the next.
std::unique_ptr<PathShape> OutlineOf(const std::vector<double>& points) {
  auto figure = std::make_unique<PathShape>();
  Integer u = UpperBound(points);
  for (Integer i = 1; i <= u - 3; i += 2)
    figure->AddLine(At(points, i), At(points, i + 1), At(points, i + 2), At(points, i + 3));
  return figure;
}

}  // namespace

// Makes a single path where DrawCurve makes separate segments, and does not clip it to the plot's
// rows.
void PlotClass::DrawCurveShape(const std::vector<double>& points) {
  auto figure = OutlineOf(points);
  figure->BorderColour = CurrentColour;
  figure->BorderWidth = CurrentThickness;
  figure->FillOpacity = 50;
  AppendShape(std::move(figure));
}

// --- Area shapes -----------------------------------------------------------------

std::unique_ptr<BoxShape> PlotClass::MakeRect(double x, double y, double w, double h) const {
  auto rect = std::make_unique<BoxShape>();
  // Callers give the top left corner but the shape wants its centre: x = 10 and w = 20 give X =
  // 20.
  rect->X = x + w / 2;
  rect->Y = y + h / 2;
  rect->Width = w;
  rect->Height = h;
  return rect;
}

// Takes the full width and height, whereas OvalStyle takes radii.
std::unique_ptr<EllipseShape> PlotClass::MakeOval(double cx, double cy, double w,
                                                  double h) const {
  auto oval = std::make_unique<EllipseShape>();
  oval->X = cx;
  oval->Y = cy;
  oval->Width = w;
  oval->Height = h;
  oval->Segments = 0;
  return oval;
}

void PlotClass::RecordMark(double x, double y) {
  // A mark at a position that is not a number is not drawn either; it must
  // not be found by a click at the canvas's corner.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // The three lists grow together, so one index names the same mark in all of them.
  SX.push_back(RoundToInteger(x));
  SY.push_back(RoundToInteger(y));
  SObs.push_back(CurrentObservation);
}

void PlotClass::RecordMarkIfObservation(double x, double y) {
  // Observations count from 1, so an area shape drawn with none current leaves no mark. RecordMark
  // itself stores the number unchecked.
  if (CurrentObservation > 0) RecordMark(x, y);
}

// The common body of the rectangle calls, with x, y as the top left corner in pixels. Without
// `filled` the fill opacity is 0, so just the border shows.
void PlotClass::AppendRect(double x, double y, double w, double h, bool filled, double borderOpacity,
                           const Rgb& borderColour, bool mark) {
  auto rect = MakeRect(x, y, w, h);
  if (filled) {
    rect->FillOpacity = static_cast<double>(Opacity);
    rect->FillColour = CurrentColour;
  } else {
    rect->FillOpacity = 0;
  }
  rect->BorderOpacity = borderOpacity;
  rect->BorderColour = borderColour;
  AppendShape(std::move(rect));
  // The mark is the rectangle's centre, so a click has to come near the middle to find it; being
  // inside a large rectangle is not enough.
  if (mark) RecordMarkIfObservation(x + w / 2, y + h / 2);
}

void PlotClass::DrawRect(double x, double y, double w, double h) {
  AppendRect(x, y, w, h, false, 100, CurrentColour, false);
}

void PlotClass::FillRect(double x, double y, double w, double h) {
  AppendRect(x, y, w, h, true, static_cast<double>(Opacity), CurrentColour, true);
}

// Fills without a visible border, as the border opacity is 0, and unlike FillRect records no mark.
void PlotClass::FillRectBorder(double x, double y, double w, double h) {
  AppendRect(x, y, w, h, true, 0, CurrentColour, false);
}

// Fills in the current colour inside an opaque black border; DrawRect leaves the inside empty.
void PlotClass::DrawRectBorder(double x, double y, double w, double h) {
  AppendRect(x, y, w, h, true, 100, kBlack, true);
}

// Draws a grid of coloured cells as one image, so the cost follows the visible pixels and not the
// number of cells. Row 1 is at the top and column 1 at the left. What lies outside the plot's
// margins is cut off.
void PlotClass::DrawCellImage(double left, double top, double width, double height,
                              const ::Grid<Platform::Rgb>& cells) {
  const Integer rows = cells.Rows(), columns = cells.Columns();
  // Written as !(width > 0), the test turns away NaN as well as zero and negative sizes.
  if (rows < 1 || columns < 1 || !std::isfinite(left) || !std::isfinite(top) || !(width > 0) ||
      !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return;
  // The visible part, in whole canvas pixels.
  const Integer x0 = Platform::RoundToInteger(std::max(left, static_cast<double>(Left)));
  const Integer x1 = Platform::RoundToInteger(std::min(left + width, static_cast<double>(Right)));
  const Integer y0 = Platform::RoundToInteger(std::max(top, static_cast<double>(Top)));
  const Integer y1 = Platform::RoundToInteger(std::min(top + height, static_cast<double>(Bottom)));
  if (x1 <= x0 || y1 <= y0) return;
  // Each image pixel takes the cell its centre falls in.
  auto cellAt = [](double offset, double extent, Integer count) {
    // Cells count from 1: with an extent of 100 and 4 cells, offset 30.5 gives floor(1.22) + 1 =
    // 2. A centre exactly on the far edge would give 5, which the clamp brings back to 4.
    return std::clamp<Integer>(Platform::FloorToInteger(offset / extent * static_cast<double>(count)) + 1, 1, count);
  };
  // The cell of a pixel column is the same in every row, so it is worked out once before the rows.
  std::vector<Integer> column(static_cast<std::size_t>(x1 - x0));
  for (Integer x = x0; x < x1; ++x)
    column[static_cast<std::size_t>(x - x0)] = cellAt(static_cast<double>(x) + 0.5 - left, width, columns);
  auto image = std::make_unique<Platform::ImageShape>();
  image->Columns = x1 - x0;
  image->Rows = y1 - y0;
  image->Pixels.reserve(static_cast<std::size_t>(image->Columns * image->Rows));
  for (Integer y = y0; y < y1; ++y) {
    const Integer row = cellAt(static_cast<double>(y) + 0.5 - top, height, rows);
    // Pixels are stored row by row from the top, left to right within a row.
    for (Integer c : column) image->Pixels.push_back(cells(row, c));
  }
  image->Width = static_cast<double>(image->Columns);
  image->Height = static_cast<double>(image->Rows);
  image->X = static_cast<double>(x0) + image->Width / 2;
  image->Y = static_cast<double>(y0) + image->Height / 2;
  image->FillOpacity = static_cast<double>(Opacity);
  AppendShape(std::move(image));
}

// The data corners may come in either order. The larger y becomes the top, since rows grow
// downwards. On a mirrored axis the width or height turns negative and DrawCellImage draws
// nothing.
void PlotClass::DrawCellImageTransform(double x0, double y0, double x1, double y1,
                                       const ::Grid<Platform::Rgb>& cells) {
  const double left = XTransform(std::min(x0, x1)), right = XTransform(std::max(x0, x1));
  const double top = YTransform(std::max(y0, y1)), bottom = YTransform(std::min(y0, y1));
  DrawCellImage(left, top, right - left, bottom - top, cells);
}

// The rectangle hangs down from y: on an upright axis, y = 8 and h = 3 cover the data values 8 to
// 5.
void PlotClass::DrawRectTransform(double x, double y, double w, double h) {
  DrawRect(XTransform(x), YTransform(y), Xscale() * w, Yscale() * h);
}

// Leaves the position out, so that DrawPoints can use one style for a whole run.
EllipseShape PlotClass::OvalStyle(double rx, double ry, bool filled, double borderOpacity,
                                  const std::optional<Rgb>& borderColour) const {
  EllipseShape oval;
  oval.Width = 2 * rx;
  oval.Height = 2 * ry;
  oval.Segments = 0;
  if (filled) {
    oval.FillOpacity = static_cast<double>(Opacity);
    oval.FillColour = CurrentColour;
  } else {
    oval.FillOpacity = 0;
  }
  oval.BorderOpacity = borderOpacity;
  oval.BorderColour = borderColour;
  return oval;
}

// The shift moves the drawn oval down and right, while the mark stays at x, y. Clicks are thus
// measured from the position the caller gave.
void PlotClass::AppendOval(double x, double y, double rx, double ry, double shift, bool filled,
                           double borderOpacity, const std::optional<Rgb>& borderColour, bool mark) {
  EllipseShape oval = OvalStyle(rx, ry, filled, borderOpacity, borderColour);
  oval.X = x + shift;
  oval.Y = y + shift;
  if (Vectors) Vectors->Append(oval);
  if (mark) RecordMarkIfObservation(x, y);
}

void PlotClass::DrawOval(double x, double y, double rx, double ry) {
  AppendOval(x, y, rx, ry, 0.85, true, 100, CurrentColour, false);
}

void PlotClass::FillOval(double x, double y, double rx, double ry) {
  AppendOval(x, y, rx, ry, 1, true, 0, CurrentColour, true);
}

void PlotClass::DrawOvalBorder(double x, double y, double rx, double ry) {
  AppendOval(x, y, rx, ry, 0.85, true, 100, kBlack, true);
}

// The branches differ in more than looks: DrawOval has a rim and records no mark, FillOval has
// none and marks the current observation.
void PlotClass::Oval(double x, double y, double rx, double ry) {
  if (Symbols) {
    DrawOval(x, y, rx, ry);
  } else {
    FillOval(x, y, rx, ry);
  }
}

// An unfilled ring that records no mark; Point does that after drawing its symbol.
void PlotClass::Circle(double x, double y, double r) { AppendOval(x, y, r, r, 0.85, false, 90, CurrentColour, false); }

void PlotClass::FillCircle(double x, double y, double r) {
  if (Bitmap) {
    // Straight into the image, without the fill opacity.
    if (Buffer.IsEmpty() || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r)) return;
    Platform::Surface g = Buffer.OpenSurface();
    g.SetColour(CurrentColour);
    // FillEllipse takes a corner and full sizes, hence x - r and 2 * r. The disc exists in Buffer
    // alone and is gone after the next Clear.
    g.FillEllipse(x - r, y - r, 2 * r, 2 * r);
    return;
  }
  AppendOval(x, y, r, r, 1, true, 100, std::nullopt, false);
}

// Adds no closing piece and sets no border, unlike DrawPolygonBorder.
void PlotClass::FillPolygon(const std::vector<double>& points) {
  auto figure = OutlineOf(points);
  figure->FillColour = CurrentColour;
  figure->FillOpacity = static_cast<double>(Opacity);
  AppendShape(std::move(figure));
}

void PlotClass::DrawPolygonBorder(const std::vector<double>& points) {
  // The closing piece needs a first and a last point.
  Integer u = PairedBound(points);
  if (u < 2) return;
  auto r = [&](Integer i) { return static_cast<double>(RoundToInteger(At(points, i))); };
  auto figure = std::make_unique<PathShape>();
  for (Integer i = 1; i <= u - 3; i += 2) figure->AddLine(r(i), r(i + 1), r(i + 2), r(i + 3));
  // Joins the last point to the first. With a single point the loop above adds nothing and this
  // piece runs from the point to itself.
  figure->AddLine(r(u - 1), r(u), r(1), r(2));
  figure->FillColour = CurrentColour;
  figure->BorderOpacity = 100;
  figure->BorderColour = kBlack;
  figure->FillOpacity = static_cast<double>(Opacity);
  AppendShape(std::move(figure));
}

void PlotClass::DrawHexagonBorder(double x, double y, double w, double h) {
  // About half the square root of 3, so equal w and h give a regular hexagon. With both 10 around
  // (0, 0), corners lie at (10, 0) and (5, 8.66).
  const double k = 0.866;
  // The leading 0 is the filler element that DrawPolygonBorder skips.
  std::vector<double> p = {0,
                           x + w, y,
                           x + 0.5 * w, y + k * h,
                           x - 0.5 * w, y + k * h,
                           x - w, y,
                           x - 0.5 * w, y - k * h,
                           x + 0.5 * w, y - k * h};
  DrawPolygonBorder(p);
}

void PlotClass::FillCurveTransform(const std::vector<double>& points) {
  FillPolygon(TransformedPairs(points));
}

// A fixed figure, an oval with two lines crossing at (50, 50), which uses neither margins nor
// scales.
void PlotClass::TestShapes() {
  auto oval = MakeOval(50.85, 50.85, 20, 10);
  oval->FillOpacity = 80;
  oval->FillColour = CurrentColour;
  AppendShape(std::move(oval));
  auto across = std::make_unique<SegmentShape>();
  across->X = 10;
  across->Y = 50;
  across->X2 = 100;
  across->Y2 = 50;
  AppendShape(std::move(across));
  auto down = std::make_unique<SegmentShape>();
  down->X = 50;
  down->Y = 10;
  down->X2 = 50;
  down->Y2 = 100;
  AppendShape(std::move(down));
}

// --- Text ------------------------------------------------------------------------

std::unique_ptr<LabelShape> PlotClass::MakeLabel(const String& s, double x, double y, double size,
                                                 const Rgb* colour, double rotation) const {
  auto label = std::make_unique<LabelShape>();
  // X is the middle of the text and Y its baseline, as LabelBox reads them. Callers convert their
  // edges and tops to these.
  label->X = x;
  label->Y = y;
  label->Text = s;
  label->FontName = ShapeTextFont;
  label->TextSize = size;
  // A null colour leaves the shape's own default.
  if (colour) label->FillColour = *colour;
  label->Rotation = rotation;
  return label;
}

void PlotClass::AddLabel(const String& s, double x, double y, double size, const Rgb* colour,
                         double rotation) {
  AppendShape(MakeLabel(s, x, y, size, colour, rotation));
}

// The baseline lies a fixed 14 pixels below y, whatever the measuring font.
std::unique_ptr<LabelShape> PlotClass::CenterLabel(const String& s, Integer x, Integer y, const Rgb* colour) const {
  return MakeLabel(s, static_cast<double>(x), static_cast<double>(y) + 14, 12, colour);
}

// x is the right end of the text, so its middle goes half a width to the left. The baseline is set
// so that the text stands roughly centred on y: height 16 and ascent 12 put it at y + 8 - 3 = y +
// 5.
std::unique_ptr<LabelShape> PlotClass::RightLabel(const String& s, double x, double y) const {
  return MakeLabel(s, x - StringWidth(s) / 2, y + TextHeight() / 2 - TextAscent() / 4, 0, &CurrentColour);
}

std::unique_ptr<LabelShape> PlotClass::LeftLabel(const String& s, double x, double y) const {
  return MakeLabel(s, x + StringWidth(s) / 2, y + TextHeight() / 2 - TextAscent() / 4, 12, &CurrentColour);
}

// Measures in the label's own font and size, not in MeasureFont. A baseline at 114 with ascent 11
// and height 15 gives a box from 103 to 118.
TextBox PlotClass::LabelBox(const LabelShape& label) {
  const double half = Platform::StringWidth(label.Text, label.FontName, label.TextSize) / 2;
  const double top = label.Y - Platform::TextAscent(label.FontName, label.TextSize);
  return {label.X - half, top, label.X + half, top + Platform::TextHeight(label.FontName, label.TextSize)};
}

// Uses the same maker as DrawStringCenter, so the box matches the label that would be drawn, yet
// adds nothing to the drawing. The horizontal axis relies on this to keep its labels apart.
TextBox PlotClass::CenterStringBox(const String& s, Integer x, Integer y) const {
  return LabelBox(*CenterLabel(s, x, y, nullptr));
}

TextBox PlotClass::RightStringBox(const String& s, double x, double y) const { return LabelBox(*RightLabel(s, x, y)); }
TextBox PlotClass::LeftStringBox(const String& s, double x, double y) const { return LabelBox(*LeftLabel(s, x, y)); }

void PlotClass::DrawStringCenter(const String& s, Integer x, Integer y, const Platform::Rgb* colour) {
  AppendShape(CenterLabel(s, x, y, colour));
}

void PlotClass::DrawStringLeft(const String& s, double x, double y) { AppendShape(LeftLabel(s, x, y)); }

void PlotClass::DrawStringRight(const String& s, double x, double y) { AppendShape(RightLabel(s, x, y)); }

// Here y is the baseline itself; DrawStringLeftTop instead places the text below y.
void PlotClass::DrawStringLeftBottom(const String& s, double x, double y) {
  AddLabel(s, x + StringWidth(s) / 2, y, 12, &CurrentColour);
}

void PlotClass::DrawStringLeftTop(const String& s, double x, double y) {
  AddLabel(s, x + StringWidth(s) / 2, y + TextHeight() - TextAscent() / 4, 12, &CurrentColour);
}

void PlotClass::DrawStringRightBottom(const String& s, double x, double y) {
  AddLabel(s, x - StringWidth(s) / 2, y, 12, &CurrentColour);
}

void PlotClass::DrawVerticalText(const String& s, double x, double y) {
  // The rotation is minus half pi, a quarter turn in radians. The text's height then runs along x,
  // so the baseline offset goes there and y is the middle of its length.
  AddLabel(s, x + TextHeight() / 2 + TextAscent() / 4, y, 12, nullptr, -1.5707963267948966);
}

void PlotClass::DrawColourLabels(Integer n, const std::vector<String>& labels,
                                 const std::vector<double>&, const String&, bool onLeft) {
  // n merely switches the legend on or off; the length of `labels` decides how many names are
  // considered.
  if (n <= 0) return;
  ShapeTextFont = "SmallSystem";
  double h = static_cast<double>(TruncToInteger(TextHeight()));
  Integer line = 1;
  for (std::size_t i = 1; i < labels.size(); ++i) {
    // The index is the group number and picks the colour, while `line` counts names drawn. An
    // empty name therefore leaves neither a blank line nor shifted colours.
    if (labels[i].empty()) continue;
    // With h = 14 the first line lies at 0.75 * 16 - 2 = 10 and the second at 26.
    double y = (static_cast<double>(line) - 0.25) * (h + 2) - 2;
    CurrentColour = Numerics::GroupColour(static_cast<Integer>(i));
    if (onLeft) {
      DrawStringLeft(labels[i], static_cast<double>(Left) + 2, y);
    } else {
      DrawStringRight(labels[i], static_cast<double>(Right) - 2, y);
    }
    ++line;
  }
  // The font ends as "System" whatever it was before, and CurrentColour stays that of the last
  // name drawn.
  ShapeTextFont = "System";
}

// --- Points, colours and selection -------------------------------------------------

Rgb PlotClass::PointColour(Integer type, double value) {
  // With Symbols on, the shape of the mark tells the group, so group colours apply only without
  // them.
  if (type > 0 && !Symbols) {
    // The group's colour, worked out again only for another group or hue
    // offset: a million points of a few groups then cost a few.
    const double hue = Numerics::HueOffset();
    if (type != lastGroup_ || !(hue == lastGroupHue_)) {
      lastGroup_ = type;
      lastGroupHue_ = hue;
      lastGroupColour_ = Numerics::GroupColour(type, hue);
    }
    return lastGroupColour_;
  }
  // Rgb keeps channels within 0 to 255.
  if (value > -1) return Rgb(Platform::TruncToInt(255 * value), 0, 0);
  // Reached for a value of -1, which DrawPoint passes, or less. Larger values give a red, 0.5 a
  // channel of 127.
  return kBlack;
}

void PlotClass::Point(double x, double y, Integer type, double value, double opacity) {
  // A nearly transparent point is neither drawn nor recorded, so a click cannot find it. The
  // negated test drops a NaN opacity too.
  if (!(opacity > 0.05)) return;
  // Opacity is shown by a lighter colour and not by transparency: 0.7 asks Lighter for 0.3.
  SetColour(Graphs::Lighter(PointColour(type, value), 1 - opacity));
  if (!Symbols) {
    FillCircle(x, y, static_cast<double>(PointSize));
  } else {
    switch (type) {
      case 0:
      case 1: Circle(x, y, 3); break;
      case 2:
        DrawLine(x - 2, y - 2, x + 2, y + 2);
        DrawLine(x - 2, y + 2, x + 2, y - 2);
        break;
      case 3:
        DrawLine(x, y - 2, x, y + 2);
        DrawLine(x - 2, y, x + 2, y);
        break;
      case 4: DrawRect(x - 2, y - 2, 2, 2); break;
      case 5:
        DrawLine(x - 2, y - 2, x, y + 2);
        DrawLine(x, y + 2, x + 2, y - 2);
        break;
      case 6:
        DrawLine(x - 2, y + 2, x, y - 2);
        DrawLine(x, y - 2, x + 2, y + 2);
        break;
      // Types above 6 and negative ones share this smaller ring.
      default: Circle(x, y, 2); break;
    }
  }
  RecordMark(x, y);
}

void PlotClass::DrawPoint(double x, double y, Integer type) {
  Point(XTransform(x), YTransform(y), type, -1, 1);
}

// The caller sets CurrentObservation before the call: it picks the colour and is stored with the
// mark, so that a click leads back to the same row.
void PlotClass::ColourPoint(double x, double y) {
  SetObservationColour();
  FillCircle(x, y, static_cast<double>(PointSize));
  RecordMark(x, y);
}

void PlotClass::DrawColourPoint(double x, double y) { ColourPoint(XTransform(x), YTransform(y)); }

void PlotClass::SetObservationColour() {
  if (DataSet) {
    CurrentColour = DataSet->ObservationColour(CurrentObservation);
    return;
  }
  if (LogSink()) LogSink()("Data not specified for point");
  CurrentColour = kBlack;
}

// Searches the marks in drawing order by city-block distance: one 3 pixels across and 1 down is at
// distance 4 and just within a tolerance of 4. Results start at element 1, and an observation with
// several marks nearby is listed more than once.
void PlotClass::CloseObservations(Integer x, Integer y, std::vector<Integer>& list,
                                  Integer tolerance) const {
  list.assign(1, 0);
  std::size_t n = std::min({SObs.size(), SX.size(), SY.size()});
  // Distances in floating point: a mark far off the canvas cannot overflow.
  const double px = static_cast<double>(x), py = static_cast<double>(y);
  const double tol = static_cast<double>(tolerance);
  for (std::size_t i = 1; i < n; ++i) {
    double d = std::fabs(px - static_cast<double>(SX[i])) + std::fabs(py - static_cast<double>(SY[i]));
    if (d <= tol) list.push_back(SObs[i]);
  }
}

void PlotClass::SelectObservations(PlotDataSource* data, Integer x, Integer y,
                                   Integer tolerance) const {
  if (data == nullptr) return;
  std::vector<Integer> list;
  CloseObservations(x, y, list, tolerance);
  Integer rows = data->Observations();
  // The old selection goes even when no mark was near, so a click on empty space clears it.
  for (Integer row = 0; row < rows; ++row) data->DeselectTableRow(row);
  for (std::size_t k = 1; k < list.size(); ++k) {
    // A mark drawn without an observation, or of a row that no longer
    // exists after the data changed, selects nothing.
    Integer obs = list[k];
    if (obs < 1 || obs > rows) continue;
    // Observations count from 1 and table rows from 0, so observation 5 is row 4. With several
    // hits the last one is scrolled to last.
    data->SelectTableRow(obs - 1);
    data->ScrollTableTo(obs - 1);
  }
}

bool PlotClass::ClickInPlot(Integer x, Integer y) const {
  // The margins themselves count as inside.
  return Left <= x && x <= Right && Top <= y && y <= Bottom;
}

// --- Swapped axes ------------------------------------------------------------------

void PlotClass::DrawLineSwap(double x1, double y1, double x2, double y2, bool swap) {
  // Exchanging the coordinates of both points lets one drawing routine serve upright and sideways
  // plots.
  if (swap) DrawLine(y1, x1, y2, x2); else DrawLine(x1, y1, x2, y2);
}

void PlotClass::DrawRectSwap(double x, double y, double w, double h, bool swap) {
  // Width and height change places with the corner: (10, 20, 30, 5) becomes (20, 10, 5, 30).
  if (swap) DrawRect(y, x, h, w); else DrawRect(x, y, w, h);
}

void PlotClass::FillRectSwap(double x, double y, double w, double h, bool swap) {
  if (swap) FillRect(y, x, h, w); else FillRect(x, y, w, h);
}

void PlotClass::CircleSwap(double x, double y, double r, bool swap) {
  if (swap) Circle(y, x, r); else Circle(x, y, r);
}

void PlotClass::FillCircleSwap(double x, double y, double r, bool swap) {
  if (swap) FillCircle(y, x, r); else FillCircle(x, y, r);
}

void PlotClass::DrawColourPointSwap(double x, double y, bool swap) {
  if (swap) DrawColourPoint(y, x); else DrawColourPoint(x, y);
}

// Takes data coordinates and swaps them before scaling, so a swapped x is measured on the vertical
// range. Clipping still acts on pixel rows after the swap.
void PlotClass::DrawClipLineSwap(double x1, double y1, double x2, double y2, bool swap) {
  const double l = static_cast<double>(Left), b = static_cast<double>(Bottom);
  const double xs = Xscale(), ys = Yscale();
  if (swap) {
    ClipLine(l + xs * (y1 - Xmin), b - ys * (x1 - Ymin), l + xs * (y2 - Xmin), b - ys * (x2 - Ymin));
  } else {
    ClipLine(l + xs * (x1 - Xmin), b - ys * (y1 - Ymin), l + xs * (x2 - Xmin), b - ys * (y2 - Ymin));
  }
}
