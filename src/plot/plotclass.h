#pragma once
// The plotting object through which every plot is drawn. It holds the plot
// rectangle in canvas pixels, the data ranges mapped onto it, the drawing
// settings that the shape operations read, the retained vector picture
// `Vectors` in which every shape of the current drawing is recorded, the
// plot's text form `Text`, and the pixel position and observation number of
// every observation mark drawn (`SX`, `SY`, `SObs`, from element 1), so that a
// click can select observations.
//
// Drawing cycle: `Clear`; set the data ranges and options; `VerticalAxis`
// before `HorizontalAxis` (the y axis sets `Left`, on which everything placed
// with the x scale depends); draw the shapes and marks; show the picture. The
// picture, the marks and the text form stay valid until the next `Clear`.
//
// Pixel coordinates: x to the right, y downward from the canvas's top left
// corner. Data coordinates map to pixels by x' = Left + Xscale·(x − Xmin) and
// y' = Bottom − Yscale·(y − Ymin), unrounded. Positions rounded to whole
// pixels round halves away from zero, everywhere.
//
// Point arrays hold x1, y1, x2, y2, ... from element 1; element 0 holds no
// value and an unpaired last element is ignored.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/plotdatasource.h"
#include "platform/grid.h"
#include "platform/pictures.h"
#include "platform/surface.h"
#include "platform/types.h"
#include "platform/vectorpicture.h"

// What the plot needs of the canvas it draws on: its size in pixels.
class PlotTarget {
 public:
  virtual ~PlotTarget() = default;
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
};

// A target of a size set in code (pictures drawn off screen, tests).
class FixedPlotTarget : public PlotTarget {
 public:
  FixedPlotTarget(Integer width, Integer height) : width_(width), height_(height) {}
  Integer Width() const override { return width_; }
  Integer Height() const override { return height_; }
  void Resize(Integer width, Integer height) {
    width_ = width;
    height_ = height;
  }

 private:
  Integer width_;
  Integer height_;
};

// The box a text covers on the canvas, unturned, in canvas pixels; boxes
// that only touch do not overlap.
struct TextBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Overlaps(const TextBox& o) const {
    return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
};

class PlotClass {
 public:
  explicit PlotClass(const PlotTarget& canvas);
  // A plot on the target with the drawing settings of another (the plot
  // rectangle's top and left, the colour, opacity, frame and grid, the
  // point size and symbols, the line thickness and the fonts), drawing
  // nothing: one on which a drawing can be made beside the window.
  static std::unique_ptr<PlotClass> Like(const PlotClass& other, const PlotTarget& target);

  // Where the plot writes debug-log entries; the application's debug log
  // sets it. Without one, entries go nowhere.
  static void SetLog(std::function<void(const String&)> log);

  // --- Drawing cycle and scales ---------------------------------------
  void Clear();
  // Shows the current drawing on g at (0, 0): the recorded shapes are drawn
  // into `Buffer` (in raster mode `Buffer` is shown as painted), and
  // `Buffer` onto g. The drawing stays as it is, so Display may be called
  // any number of times.
  void Display(Platform::Surface& g);
  // A plot that draws on target as this one would (its settings, margins,
  // scales, fonts, colour and opacity), with an empty picture of this one's
  // size and no marks, its observations in the colours of `colours`: a
  // drawing made beside the main thread, which reads nothing of this plot.
  std::unique_ptr<PlotClass> DrawingCopy(const PlotTarget& target, PlotDataSource* colours) const;
  // Takes the drawing of such a copy: its shapes, picture, marks, text,
  // settings and scales. This plot keeps its canvas and its data set; the
  // copy is left holding the shapes, picture, marks and text this plot
  // gave up, to be freed where that costs the main thread nothing.
  void TakeDrawing(PlotClass& drawn);
  // The same as Display(g); the canvas is not used.
  void DisplayOnCanvas(Platform::Surface& g, const PlotTarget& canvas);
  Integer Width() const { return Right - Left; }
  Integer Height() const { return Bottom - Top; }
  Integer CenterH() const;
  Integer CenterV() const;
  double Xscale() const;
  double Yscale() const;
  double Xrange() const { return Xmax - Xmin; }
  double Yrange() const { return Ymax - Ymin; }
  double XTransform(double x) const;
  double YTransform(double y) const;
  void XCheck();
  void YCheck();
  // An empty range [a, a] widened as the axes widen it: 10% each side of a,
  // or -0.1 to 0.1 about 0. A range with width is left alone.
  static void Widen(double& lo, double& hi);

  // Text measures on the plot's drawing surface (its font `MeasureFont`,
  // size `MeasureTextSize`, 0 for the font's default).
  double TextHeight() const;
  double TextAscent() const;
  double StringWidth(const String& s) const;
  // The text whole if it is no wider than room, else cut about an ellipsis
  // to fit: its first and last characters, as many of each as fit.
  String FittedText(const String& text, double room) const;
  // The same keeping the text's start alone, then `after` whole (a count,
  // say), trailing blanks of the start dropped.
  String FittedStart(const String& text, const String& after, double room) const;
  // The size of the plot's drawing surface: the canvas at the last Clear
  // that saw a size change.
  double SurfaceWidth() const;
  double SurfaceHeight() const;

  // --- Axes --------------------------------------------------------------
  void VerticalAxis(const String& title);
  void HorizontalAxis(const String& title);
  Integer AutoLeft() const;

  // --- Lines ---------------------------------------------------------------
  void ClipLine(double x1, double y1, double x2, double y2);
  void DrawClipLine(double x1, double y1, double x2, double y2);
  void DrawLine(double x1, double y1, double x2, double y2);
  // DrawClipLine from each point (x[i], y[i]) to the next, from element 1
  // (as many points as both hold): the same shapes, made in runs.
  void DrawClipLines(const std::vector<double>& x, const std::vector<double>& y);
  void DrawCurve(const std::vector<double>& points);
  void DrawPolygon(const std::vector<double>& points);
  void DrawCurveTransform(const std::vector<double>& points);
  void DrawCurveShape(const std::vector<double>& points);

  // --- Area shapes -----------------------------------------------------------
  void DrawRect(double x, double y, double w, double h);
  void FillRect(double x, double y, double w, double h);
  void FillRectBorder(double x, double y, double w, double h);
  void DrawRectBorder(double x, double y, double w, double h);
  void DrawRectTransform(double x, double y, double w, double h);
  // A grid of coloured cells spread over the rectangle at (left, top) of
  // width × height canvas pixels, cells(1, 1) at its top left (row r from
  // the top, column c from the left), cut at the plot rectangle and drawn
  // at the current opacity. It is recorded as one image of one image pixel
  // per canvas pixel, so neighbouring cells abut exactly (no seams, no
  // overlaps), and it stays an image in SVG and PDF files.
  void DrawCellImage(double left, double top, double width, double height, const Grid<Platform::Rgb>& cells);
  // The same over the data rectangle from (x0, y0) to (x1, y1).
  void DrawCellImageTransform(double x0, double y0, double x1, double y1, const Grid<Platform::Rgb>& cells);
  void DrawOval(double x, double y, double rx, double ry);
  void FillOval(double x, double y, double rx, double ry);
  void DrawOvalBorder(double x, double y, double rx, double ry);
  void Oval(double x, double y, double rx, double ry);
  void Circle(double x, double y, double r);
  void FillCircle(double x, double y, double r);
  void FillPolygon(const std::vector<double>& points);
  void DrawPolygonBorder(const std::vector<double>& points);
  void DrawHexagonBorder(double x, double y, double w, double h);
  void FillCurveTransform(const std::vector<double>& points);
  void TestShapes();

  // --- Text ------------------------------------------------------------------
  // In black, or in the colour given.
  void DrawStringCenter(const String& s, Integer x, Integer y, const Platform::Rgb* colour = nullptr);
  void DrawStringLeft(const String& s, double x, double y);
  void DrawStringRight(const String& s, double x, double y);
  void DrawStringLeftBottom(const String& s, double x, double y);
  void DrawStringLeftTop(const String& s, double x, double y);
  void DrawStringRightBottom(const String& s, double x, double y);
  void DrawVerticalText(const String& s, double x, double y);
  void DrawColourLabels(Integer n, const std::vector<String>& labels,
                        const std::vector<double>& values, const String& title, bool onLeft);
  // The box of a text shape, measured in the shape's own font and size
  // (which may differ from the measuring font above): its width centred on
  // X, from its ascent above the baseline Y to the end of its line.
  static TextBox LabelBox(const Platform::LabelShape& label);
  // The boxes that the texts of DrawStringCenter(s, x, y),
  // DrawStringRight(s, x, y) and DrawStringLeft(s, x, y) would cover.
  TextBox CenterStringBox(const String& s, Integer x, Integer y) const;
  TextBox RightStringBox(const String& s, double x, double y) const;
  TextBox LeftStringBox(const String& s, double x, double y) const;

  // --- Points, colours and selection ----------------------------------------
  void SetColour(const Platform::Rgb& c) { CurrentColour = c; }
  void Point(double x, double y, Integer type, double value, double opacity);
  void DrawPoint(double x, double y, Integer type);
  // DrawPoint(x[i], y[i], type) at each point from element 1 (as many as
  // both hold): the same shapes and marks, made in runs.
  void DrawPoints(const std::vector<double>& x, const std::vector<double>& y, Integer type);
  void ColourPoint(double x, double y);
  void DrawColourPoint(double x, double y);
  void SetObservationColour();
  void CloseObservations(Integer x, Integer y, std::vector<Integer>& list,
                         Integer tolerance) const;
  void SelectObservations(PlotDataSource* data, Integer x, Integer y, Integer tolerance) const;
  bool ClickInPlot(Integer x, Integer y) const;

  // --- Swapped axes ------------------------------------------------------------
  Integer LeftSwap(bool swap) const { return swap ? Top : Left; }
  Integer WidthSwap(bool swap) const { return swap ? Height() : Width(); }
  Integer CenterHSwap(bool swap) const { return swap ? CenterV() : CenterH(); }
  double YTransformSwap(double v, bool swap) const { return swap ? XTransform(v) : YTransform(v); }
  double YScaleSwap(bool swap) const { return swap ? Xscale() : Yscale(); }
  void DrawLineSwap(double x1, double y1, double x2, double y2, bool swap);
  void DrawRectSwap(double x, double y, double w, double h, bool swap);
  void FillRectSwap(double x, double y, double w, double h, bool swap);
  void CircleSwap(double x, double y, double r, bool swap);
  void FillCircleSwap(double x, double y, double r, bool swap);
  void DrawColourPointSwap(double x, double y, bool swap);
  void DrawClipLineSwap(double x1, double y1, double x2, double y2, bool swap);

  // --- Fields ------------------------------------------------------------------
  Integer Top = 10;
  Integer Bottom = 0;
  Integer Left = 10;
  Integer Right = 0;
  double Xmin = 0;
  double Xmax = 0;
  double Ymin = 0;
  double Ymax = 0;
  Integer ForceLeft = 0;
  String Text;
  Platform::Rgb CurrentColour{0, 0, 0};
  std::unique_ptr<Platform::VectorDrawing> Vectors;
  Integer CurrentObservation = 0;
  std::vector<Integer> SX{0};
  std::vector<Integer> SY{0};
  std::vector<Integer> SObs{0};
  bool Frame = true;
  bool Grid = false;
  Integer Opacity = 100;
  // The image Display shows, of the size of `Vectors`; white after Clear.
  Platform::RasterImage Buffer;
  // Raster mode: FillCircle paints into `Buffer` at once instead of
  // recording a shape, and Display shows `Buffer` as it stands. No plot
  // uses it; the shapes are recorded.
  bool Bitmap = false;
  String ShapeTextFont = "System";
  Integer PointSize = 3;
  bool Symbols = false;
  PlotDataSource* DataSet = nullptr;
  double CurrentThickness = 1.0;
  const PlotTarget* TargetCanvas = nullptr;
  // The font of the drawing surface on which text is measured.
  String MeasureFont = "System";
  double MeasureTextSize = 0;

 private:
  std::vector<double> TransformedPairs(const std::vector<double>& points) const;
  void AppendShape(std::unique_ptr<Platform::ShapeBase> shape);
  void AppendBackground();
  void PaintBufferWhite();
  void RecordMark(double x, double y);
  void RecordMarkIfObservation(double x, double y);
  void AddSegment(double x1, double y1, double x2, double y2, bool followOpacity);
  // A line's look in the current colour and thickness (at the current
  // opacity when it follows it), placed nowhere yet.
  Platform::SegmentShape SegmentStyle(bool followOpacity) const;
  std::unique_ptr<Platform::BoxShape> MakeRect(double x, double y, double w, double h) const;
  // A rectangle filled in the current colour at the current opacity (or left
  // empty), its border of the given opacity and colour; one that marks an
  // observation is found by a click at its centre.
  void AppendRect(double x, double y, double w, double h, bool filled, double borderOpacity,
                  const Platform::Rgb& borderColour, bool mark);
  std::unique_ptr<Platform::EllipseShape> MakeOval(double cx, double cy, double w, double h) const;
  // An oval of radii rx and ry about (x, y), drawn shift pixels right and
  // down, filled in the current colour at the current opacity (or left
  // empty), its border of the given opacity and colour (none: the default);
  // one that marks an observation is found by a click at (x, y).
  void AppendOval(double x, double y, double rx, double ry, double shift, bool filled, double borderOpacity,
                  const std::optional<Platform::Rgb>& borderColour, bool mark);
  // The look of such an oval, placed nowhere yet.
  Platform::EllipseShape OvalStyle(double rx, double ry, bool filled, double borderOpacity,
                                   const std::optional<Platform::Rgb>& borderColour) const;
  void AddLabel(const String& s, double x, double y, double size, const Platform::Rgb* colour,
                double rotation = 0);
  std::unique_ptr<Platform::LabelShape> MakeLabel(const String& s, double x, double y, double size,
                                                  const Platform::Rgb* colour, double rotation = 0) const;
  std::unique_ptr<Platform::LabelShape> CenterLabel(const String& s, Integer x, Integer y,
                                                    const Platform::Rgb* colour) const;
  std::unique_ptr<Platform::LabelShape> RightLabel(const String& s, double x, double y) const;
  std::unique_ptr<Platform::LabelShape> LeftLabel(const String& s, double x, double y) const;
  Integer MeasuredLeft(const std::vector<String>& labels) const;
  // The part of a line within the rows Top to Bottom, or false where none is.
  bool ClipToRows(double& x1, double& y1, double& x2, double& y2) const;
  // The base colour Point draws a point of this type and value in.
  Platform::Rgb PointColour(Integer type, double value);
  // The positions of shapes made in runs, kept for the next run.
  std::vector<double> runPositions_;
  // The group colour of the last point drawn in a group colour.
  Integer lastGroup_ = 0;
  double lastGroupHue_ = 0;
  Platform::Rgb lastGroupColour_;
  Integer VerticalTickLimit() const;
  // The settings, margins, scales and caches that DrawingCopy and
  // TakeDrawing carry from one plot to the other.
  static void CarrySettings(const PlotClass& from, PlotClass& to);
};
