// Where the program may write a painter's pixels itself.
#include "platform/qt/render_pixels.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegion>
#include <QTransform>

#include <cmath>

namespace Platform::Render {

QImage* PlainImageOf(QPainter& p) {
  QPaintEngine* engine = p.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) return nullptr;
  // Shared pixels would be copied on the first write, away from the painter.
  if (image->isNull() || !image->isDetached() || image->devicePixelRatio() != 1) return nullptr;
  if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0) return nullptr;
  return image;
}

std::optional<BlendTarget> BlendTargetOf(QPainter& p) {
  QImage* image = PlainImageOf(p);
  if (image == nullptr) return std::nullopt;
  QPaintEngine* engine = p.paintEngine();
  // From the picture to the image's pixels: the painter's translation and
  // any offset of a widget within its window, in whole pixels.
  const QTransform& world = p.worldTransform();
  const QTransform& toImage = p.deviceTransform();
  if (world.type() > QTransform::TxTranslate || toImage.type() > QTransform::TxTranslate) return std::nullopt;
  if (toImage.dx() != std::floor(toImage.dx()) || toImage.dy() != std::floor(toImage.dy())) return std::nullopt;
  if (std::abs(toImage.dx()) > 1e9 || std::abs(toImage.dy()) > 1e9) return std::nullopt;
  BlendTarget target;
  target.Dx = static_cast<int>(toImage.dx());
  target.Dy = static_cast<int>(toImage.dy());
  target.Clip = image->rect();
  // Only whole-pixel rectangles: any other clip blends through coverage.
  const QRegion system = engine->systemClip();  // in the image's pixels
  if (!system.isEmpty()) {
    if (system.rectCount() != 1) return std::nullopt;
    target.Clip &= system.boundingRect();
  }
  if (p.hasClipping()) {
    const QRegion region = p.clipRegion();  // in the picture's coordinates
    if (region.rectCount() != 1 || QRectF(region.boundingRect()) != p.clipBoundingRect()) return std::nullopt;
    target.Clip &= region.boundingRect().translated(target.Dx, target.Dy);
  }
  target.Bits = image->bits();
  target.Stride = image->bytesPerLine();
  target.Width = image->width();
  target.Height = image->height();
  return target;
}

}  // namespace Platform::Render
