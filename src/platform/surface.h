#pragma once
// A drawing surface: a canvas being painted, a raster image or (later) a
// printed page. Coordinates are pixels, x to the right and y downward from
// the top left corner. Text sizes are pixels too.

#include <memory>

#include "platform/textmetrics.h"
#include "platform/types.h"

namespace Platform {

class RasterImage;
class VectorDrawing;
struct SurfaceNative;

// A font: the program's "System" (13 pixels) or "SmallSystem" (11 pixels)
// family, or a named family, at a size in pixels (0 = the font's default).
struct FontSpec {
  String Family = "System";
  double Pixels = 0;
  bool Bold = false;
  bool Italic = false;
};

// The default pixel sizes of the two system fonts.
constexpr double kSystemFontPixels = kSystemTextPixels;
constexpr double kSmallSystemFontPixels = kSmallSystemTextPixels;

class Surface {
 public:
  explicit Surface(std::unique_ptr<SurfaceNative> native);
  Surface(Surface&&) noexcept;
  Surface& operator=(Surface&&) noexcept;
  ~Surface();

  double Width() const;
  double Height() const;

  // The colour that the fill, outline, line and text calls use.
  Rgb Colour() const;
  void SetColour(const Rgb& colour);

  void FillBox(double x, double y, double width, double height);
  void OutlineBox(double x, double y, double width, double height);
  // The ellipse inscribed in the rectangle.
  void FillEllipse(double x, double y, double width, double height);
  void OutlineEllipse(double x, double y, double width, double height);
  void DrawLine(double x1, double y1, double x2, double y2);
  // Fills the surface with the current colour.
  void Clear();

  // Text with its left edge at x and its baseline at y.
  void WriteText(const String& text, double x, double y);
  FontSpec Font() const;
  void SetFont(const FontSpec& font);
  void SetTextSize(double pixels);
  // Measures for the current font, from the real font.
  double LineHeight() const;
  double Ascent() const;
  double WidthOf(const String& text) const;
  // Height of the text wrapped at the given width.
  double WrappedHeight(const String& text, double width) const;

  // The image whole and unscaled with its top left corner at (x, y).
  void DrawRaster(const RasterImage& image, double x, double y);
  // The picture's shapes, unscaled, with its (0, 0) at (x, y); clipped only
  // by the surface.
  void DrawVector(const VectorDrawing& drawing, double x, double y);
  // Vector pictures drawn from now on are drawn as the other surface draws
  // them (a picture drawn for a canvas's paint on an image of its own).
  void DrawVectorsAs(const Surface& other);

  // For the layer's own renderers (vector pictures, printing).
  SurfaceNative& Native() { return *native_; }

 private:
  std::unique_ptr<SurfaceNative> native_;
};

}  // namespace Platform
