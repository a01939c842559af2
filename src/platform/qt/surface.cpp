// Drawing surfaces on QPainter, and raster images on QImage.

#include <QFontMetricsF>
#include <QImageWriter>

#include "platform/pictures.h"
#include "platform/qt/native.h"
#include "platform/qt/render_vector.h"
#include "platform/surface.h"

namespace Platform {

// Draws shapes, text and pictures through a QPainter, and keeps raster images that can be drawn on
// the same way. A surface holds its colour, font and size in its native part; drawing calls take
// the colour from there, while the font is also set on the painter, which the text measures read.
// The painter is either borrowed through SurfaceOnPainter or owned by a surface that
// RasterImage::OpenSurface made, and in that case the strokes land in the image's own pixels.
Surface::Surface(std::unique_ptr<SurfaceNative> native) : native_(std::move(native)) {
  if (native_->painter) {
    native_->painter->setRenderHint(QPainter::Antialiasing, true);
    native_->painter->setRenderHint(QPainter::TextAntialiasing, true);
    native_->painter->setFont(MakeFont(native_->font));
  }
}
Surface::Surface(Surface&&) noexcept = default;
Surface& Surface::operator=(Surface&&) noexcept = default;
Surface::~Surface() {
  // A moved-from surface has no native part, hence the first test. Only an owned painter is ended,
  // and before the image it paints on can go; a borrowed one stays active for its owner.
  if (native_ && native_->owned) native_->owned->end();
}

// The painter must outlive the surface. Its render hints and font are changed by the constructor
// and not put back afterwards.
Surface SurfaceOnPainter(QPainter& painter, double width, double height) {
  auto n = std::make_unique<SurfaceNative>();
  n->painter = &painter;
  n->width = width;
  n->height = height;
  return Surface(std::move(n));
}

double Surface::Width() const { return native_->width; }
double Surface::Height() const { return native_->height; }
Rgb Surface::Colour() const { return native_->colour; }
void Surface::SetColour(const Rgb& colour) { native_->colour = colour; }

void Surface::FillBox(double x, double y, double width, double height) {
  if (width <= 0 || height <= 0) return;
  native_->painter->fillRect(QRectF(x, y, width, height), ToQColor(native_->colour));
}

void Surface::OutlineBox(double x, double y, double width, double height) {
  if (width <= 0 || height <= 0) return;
  QPainter& p = *native_->painter;
  p.save();
  // Without antialiasing the one-pixel pen fills whole pixels instead of spreading faintly over
  // two. The save and restore around it keep this from the shapes drawn next.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(ToQColor(native_->colour), 1));
  p.setBrush(Qt::NoBrush);
  // The outline lies inside the box, as a filled box of the same size would.
  p.drawRect(QRectF(x, y, width - 1, height - 1));
  p.restore();
}

void Surface::FillEllipse(double x, double y, double width, double height) {
  if (width <= 0 || height <= 0) return;
  QPainter& p = *native_->painter;
  // Only the pen and the brush are put back, not the whole state by save
  // and restore: observation dots are filled by the hundred thousand.
  const QPen pen = p.pen();
  const QBrush brush = p.brush();
  p.setPen(Qt::NoPen);
  p.setBrush(ToQColor(native_->colour));
  p.drawEllipse(QRectF(x, y, width, height));
  p.setPen(pen);
  p.setBrush(brush);
}

void Surface::OutlineEllipse(double x, double y, double width, double height) {
  if (width <= 0 || height <= 0) return;
  QPainter& p = *native_->painter;
  p.save();
  p.setPen(QPen(ToQColor(native_->colour), 1));
  p.setBrush(Qt::NoBrush);
  // The pen is centred on the path, so the path is moved in by half a pixel: a box from 0 to 10
  // gets a path from 0.5 to 9.5, and the ink reaches just 0 and 10.
  p.drawEllipse(QRectF(x + 0.5, y + 0.5, width - 1, height - 1));
  p.restore();
}

void Surface::DrawLine(double x1, double y1, double x2, double y2) {
  QPainter& p = *native_->painter;
  p.save();
  p.setPen(QPen(ToQColor(native_->colour), 1));
  p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  p.restore();
}

// Clearing uses the current colour, so the background colour must be set first.
void Surface::Clear() { native_->painter->fillRect(QRectF(0, 0, native_->width, native_->height), ToQColor(native_->colour)); }

void Surface::WriteText(const String& text, double x, double y) {
  QPainter& p = *native_->painter;
  p.save();
  p.setPen(ToQColor(native_->colour));
  // y is the baseline, not the top: to put the top of a line at 0, pass Ascent() as y.
  p.drawText(QPointF(x, y), Q(text));
  p.restore();
}

FontSpec Surface::Font() const { return native_->font; }
void Surface::SetFont(const FontSpec& font) {
  native_->font = font;
  native_->painter->setFont(MakeFont(font));
}
void Surface::SetTextSize(double pixels) {
  FontSpec f = native_->font;
  f.Pixels = pixels;
  // Going through SetFont keeps the stored spec and the painter's font the same; the measures
  // below read only the painter's.
  SetFont(f);
}

double Surface::LineHeight() const { return QFontMetricsF(native_->painter->font()).height(); }
double Surface::Ascent() const { return QFontMetricsF(native_->painter->font()).ascent(); }
double Surface::WidthOf(const String& text) const {
  return QFontMetricsF(native_->painter->font()).horizontalAdvance(Q(text));
}
double Surface::WrappedHeight(const String& text, double width) const {
  QFontMetricsF m(native_->painter->font());
  // The height of 1e6 leaves the wrapped lines as good as unbounded, and a width under 1 is
  // measured as 1.
  return m.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, Q(text)).height();
}

void Surface::DrawRaster(const RasterImage& image, double x, double y) {
  if (image.IsEmpty()) return;
  native_->painter->drawImage(QPointF(x, y), image.Native().image);
}

void Surface::DrawVector(const VectorDrawing& drawing, double x, double y) {
  DrawVectorDrawing(*native_->painter, drawing, x, y, native_->ways);
}

void Surface::DrawVectorsAs(const Surface& other) { native_->ways = other.native_->ways; }

// --- RasterImage

namespace {
QImage BlankImage(Integer width, Integer height) {
  // A size outside 1 to 32000 gives a null image, which then reports 0 by 0. The check also makes
  // the casts to int below lossless.
  if (width < 1 || height < 1 || width > 32000 || height > 32000) return QImage();
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
  // QImage leaves new pixels uninitialised, so they are filled before anything reads them.
  image.fill(Qt::white);
  return image;
}
}  // namespace

RasterImage::RasterImage() : native_(std::make_unique<RasterNative>()) {}
RasterImage::RasterImage(Integer width, Integer height) : native_(std::make_unique<RasterNative>()) {
  native_->image = BlankImage(width, height);
}
RasterImage::RasterImage(std::unique_ptr<RasterNative> native) : native_(std::move(native)) {}
RasterImage::RasterImage(const RasterImage& other) : native_(std::make_unique<RasterNative>(*other.native_)) {}
RasterImage& RasterImage::operator=(const RasterImage& other) {
  if (this != &other) native_ = std::make_unique<RasterNative>(*other.native_);
  return *this;
}
// The source is left with an empty native part, not a null one, because Width, PixelAt and the
// others use native_ without a check.
RasterImage::RasterImage(RasterImage&& other) noexcept : native_(std::make_unique<RasterNative>()) {
  std::swap(native_, other.native_);
}
RasterImage& RasterImage::operator=(RasterImage&& other) noexcept {
  // The source takes over this image's old pixels, which live on until it is destroyed or assigned
  // to.
  std::swap(native_, other.native_);
  return *this;
}
RasterImage::~RasterImage() = default;

Integer RasterImage::Width() const { return native_->image.isNull() ? 0 : native_->image.width(); }
Integer RasterImage::Height() const { return native_->image.isNull() ? 0 : native_->image.height(); }

// The painter points into this image's native part. Destroying the image or copying another over
// it frees that part, so the surface must be gone first.
Surface RasterImage::OpenSurface() {
  auto n = std::make_unique<SurfaceNative>();
  n->width = static_cast<double>(Width());
  n->height = static_cast<double>(Height());
  if (native_->image.isNull()) {
    // A null image cannot be painted on. The drawing goes to a one-pixel scratch image and is
    // lost, while the surface still gives its size as 0 by 0.
    n->scratch = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    n->owned = std::make_unique<QPainter>(&n->scratch);
  } else {
    n->owned = std::make_unique<QPainter>(&native_->image);
  }
  n->painter = n->owned.get();
  return Surface(std::move(n));
}

Rgb RasterImage::PixelAt(Integer x, Integer y) const {
  // Outside the image the answer is fully transparent black. A null image has width 0, so every
  // position in it ends here too.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Rgb(0, 0, 0, 0);
  QColor c = native_->image.pixelColor(static_cast<int>(x), static_cast<int>(y));
  return Rgb(c.red(), c.green(), c.blue(), c.alpha());
}

// Counts exact matches only, so the blended pixels along an antialiased edge are not among them.
Integer RasterImage::CountPixels(const Rgb& colour) const {
  Integer n = 0;
  for (int y = 0; y < Height(); ++y)
    for (int x = 0; x < Width(); ++x)
      if (PixelAt(x, y) == colour) ++n;
  return n;
}

bool RasterImage::SavePng(const String& path) const {
  if (native_->image.isNull()) return false;
  QImageWriter writer(Q(path), "png");
  return writer.write(native_->image);
}

RasterImage RasterFromQImage(const QImage& image) {
  auto n = std::make_unique<RasterNative>();
  // The same format as BlankImage makes, so that later drawing works alike on both; a null image
  // stays null.
  n->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return RasterImage(std::move(n));
}

}  // namespace Platform
