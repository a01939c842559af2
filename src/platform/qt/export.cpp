/*
 * Saves a vector drawing or a pixel raster as PNG, JPEG, SVG or PDF, and renders drawings to
 * pixels in memory. Both save functions settle the format, check the size and then meet in
 * SaveWith, which takes two callbacks: one supplies an image for the pixel formats, the other
 * paints onto a document for SVG and PDF. The output is built whole in memory before ReplaceFile
 * is called, so a failed encoding never touches the target file. Callers get false and a sentence
 * in the message.
 */
#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <functional>

#include "platform/export.h"
#include "platform/files.h"
#include "platform/qt/render_vector.h"
#include "platform/text.h"

namespace Platform {

namespace {

String Lower(const String& s) { return ToLower(s); }

// The length test comes first because the unsigned subtraction would wrap for a string shorter
// than the tail. Case matters here, so FormatOfFileName lowers the path beforehand.
bool EndsWith(const String& s, const String& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

String Failure(const String& path, const String& reason) {
  return "Could not save the picture as \"" + path + "\": " + reason;
}

bool WriteBytes(const QByteArray& bytes, const String& path, String& message) {
  String reason;
  // The length is passed along because encoded pictures contain zero bytes, which would end a
  // plain C string early.
  if (ReplaceFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason)) return true;
  message = Failure(path, reason);
  return false;
}

bool EncodeImage(const QImage& image, const char* format, QByteArray& bytes, String& message,
                 const String& path) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (QByteArray(format) == "jpeg") writer.setQuality(95);
  // JPEG has no transparency: flatten onto white first.
  QImage flat = image.convertToFormat(QImage::Format_RGB32);
  if (!writer.write(flat)) {
    message = Failure(path, writer.errorString().toStdString());
    return false;
  }
  return true;
}

// Paints onto an SVG or PDF document of the given size held in bytes.
bool PaintDocument(PictureFormat format, Integer width, Integer height,
                   const std::function<void(QPainter&)>& paint, QByteArray& bytes,
                   String& message, const String& path) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  int w = static_cast<int>(width), h = static_cast<int>(height);
  if (format == PictureFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    // At 96 dots per inch a viewer shows one picture pixel as one CSS pixel.
    svg.setResolution(96);
    QPainter painter;
    if (!painter.begin(&svg)) {
      message = Failure(path, "the SVG document could not be started");
      return false;
    }
    paint(painter);
    // Ending the painter completes the document in the buffer, so it must happen while the
    // generator and buffer still exist.
    painter.end();
    return true;
  }
  QPdfWriter pdf(&buffer);
  // At 72 dots per inch one painter unit is one point, so a 300 by 200 picture fills a page of 300
  // by 200 points.
  pdf.setResolution(72);
  pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&pdf)) {
    message = Failure(path, "the PDF document could not be started");
    return false;
  }
  paint(painter);
  painter.end();
  return true;
}

// An explicit format wins over the file name. FromFileName as the result means failure, with the
// message already set, so callers must test for it.
PictureFormat Resolve(PictureFormat format, const String& path, String& message) {
  if (format == PictureFormat::FromFileName) format = FormatOfFileName(path);
  if (format == PictureFormat::FromFileName) {
    message = Failure(path, "the file name does not end in .png, .jpg, .svg or .pdf");
  }
  return format;
}

// The longest side allowed. Even 32767 by 32767 is 1,073,676,289 pixels, which fits a signed
// 32-bit integer, and each side converts to int without loss.
constexpr Integer kLargest = 32767;

bool DrawableSize(Integer w, Integer h, const String& path, String& message) {
  if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) {
    message = Failure(path, "the picture has no area or is too large");
    return false;
  }
  return true;
}

// Needs Width times Height pixels stored row by row, which SaveRaster checks before calling. In a
// raster 10 wide, the pixel at x 3, y 2 is number 23.
QImage ToImage(const PixelRaster& raster) {
  QImage image(static_cast<int>(raster.Width), static_cast<int>(raster.Height),
               QImage::Format_ARGB32);
  for (Integer y = 0; y < raster.Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
    for (Integer x = 0; x < raster.Width; ++x) {
      const Rgb& c = raster.Pixels[static_cast<std::size_t>(y * raster.Width + x)];
      line[x] = qRgba(c.Red, c.Green, c.Blue, c.Alpha);
    }
  }
  return image;
}

// Only the callback the format needs is called, so saving an SVG or PDF never asks for the image.
bool SaveWith(PictureFormat format, const String& path, Integer w, Integer h,
              const std::function<QImage()>& raster,
              const std::function<void(QPainter&)>& paint, String& message) {
  QByteArray bytes;
  switch (format) {
    case PictureFormat::Png:
    case PictureFormat::Jpeg: {
      QImage image = raster();
      // Qt reports a failed image allocation as a null image, not as an exception.
      if (image.isNull()) {
        message = Failure(path, "there is not enough memory for the image");
        return false;
      }
      if (!EncodeImage(image, format == PictureFormat::Png ? "png" : "jpeg", bytes, message, path))
        return false;
      break;
    }
    case PictureFormat::Svg:
    case PictureFormat::Pdf:
      if (!PaintDocument(format, w, h, paint, bytes, message, path)) return false;
      break;
    // Both save functions return before this point when the format is unresolved, so no message is
    // set here.
    case PictureFormat::FromFileName: return false;
  }
  return WriteBytes(bytes, path, message);
}

}  // namespace

// Only the ending counts, in either case: "Plot.PNG" gives Png. FromFileName stands for an ending
// that is not recognised.
PictureFormat FormatOfFileName(const String& path) {
  String p = Lower(path);
  if (EndsWith(p, ".png")) return PictureFormat::Png;
  if (EndsWith(p, ".jpg") || EndsWith(p, ".jpeg")) return PictureFormat::Jpeg;
  if (EndsWith(p, ".svg")) return PictureFormat::Svg;
  if (EndsWith(p, ".pdf")) return PictureFormat::Pdf;
  return PictureFormat::FromFileName;
}

// A position outside the raster reads as fully transparent black, so callers may probe past the
// edges.
Rgb PixelRaster::At(Integer x, Integer y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return Rgb(0, 0, 0, 0);
  return Pixels[static_cast<std::size_t>(y * Width + x)];
}

PixelRaster RenderPixels(const VectorDrawing& drawing) { return RenderPixels(drawing, Shortcuts{}); }

PixelRaster RenderPixels(const VectorDrawing& drawing, Shortcuts ways) {
  PixelRaster raster;
  QImage image = RenderToImage(drawing, ways);
  if (image.isNull()) return raster;
  // This format stores colours not multiplied by alpha, as the QRgb reads below expect. From a
  // premultiplied image, half-transparent pure red would read as about 128 instead of 255.
  image = image.convertToFormat(QImage::Format_ARGB32);
  raster.Width = image.width();
  raster.Height = image.height();
  raster.Pixels.resize(static_cast<std::size_t>(raster.Width * raster.Height));
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      QRgb c = line[x];
      raster.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.Width) +
                    static_cast<std::size_t>(x)] = Rgb(qRed(c), qGreen(c), qBlue(c), qAlpha(c));
    }
  }
  return raster;
}

bool SaveDrawing(const VectorDrawing& drawing, const String& path, PictureFormat format,
                 String& message) {
  message.clear();
  format = Resolve(format, path, message);
  if (format == PictureFormat::FromFileName) return false;
  if (!DrawableSize(drawing.Width(), drawing.Height(), path, message)) return false;
  EnsureGuiApplication();
  // The lambdas hold references to locals and parameters, which is sound because SaveWith calls
  // them before it returns.
  return SaveWith(
      format, path, drawing.Width(), drawing.Height(), [&] { return RenderToImage(drawing); },
      [&](QPainter& painter) { DrawVectorDrawing(painter, drawing, 0, 0); }, message);
}

bool SaveRaster(const PixelRaster& raster, const String& path, PictureFormat format,
                String& message) {
  message.clear();
  format = Resolve(format, path, message);
  if (format == PictureFormat::FromFileName) return false;
  if (!DrawableSize(raster.Width, raster.Height, path, message)) return false;
  // Guards the indexing in ToImage: a 4 by 3 raster must hold exactly 12 pixels. It follows the
  // size check, which has already ruled out negative sides and a product too large.
  if (raster.Pixels.size() != static_cast<std::size_t>(raster.Width * raster.Height)) {
    message = Failure(path, "the image is incomplete");
    return false;
  }
  EnsureGuiApplication();
  // Built once for either callback. In an SVG or PDF the raster is placed as a picture at the
  // origin, one unit to a pixel, not turned into shapes.
  QImage image = ToImage(raster);
  return SaveWith(
      format, path, raster.Width, raster.Height, [&] { return image; },
      [&](QPainter& painter) { painter.drawImage(QPointF(0, 0), image); }, message);
}

}  // namespace Platform
