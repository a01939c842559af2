// The clipboard: each put replaces everything it held.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/clipboard.h"
#include "platform/qt/native.h"

namespace Platform {

void ClipboardSession::PutText(const String& text) {
  auto* data = new QMimeData();
  data->setText(Q(text));
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

void ClipboardSession::PutImage(const RasterImage& image) {
  auto* data = new QMimeData();
  data->setImageData(image.Native().image);
  QGuiApplication::clipboard()->setMimeData(data);
}

String ClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // An empty result can mean no text or an empty text; ClipboardHasText tells them apart.
  if (!data || !data->hasText()) return "";
  return S(data->text());
}

bool ClipboardHasText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data && data->hasText();
}

std::optional<RasterImage> ClipboardImage() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasImage()) return std::nullopt;
  QImage image = qvariant_cast<QImage>(data->imageData());
  // hasImage only reports that an image format is offered; if the data does not convert to a
  // QImage, the result is null and counts as no image.
  if (image.isNull()) return std::nullopt;
  return RasterFromQImage(image);
}

}  // namespace Platform
