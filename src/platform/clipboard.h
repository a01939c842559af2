#pragma once
// The clipboard. Each put replaces everything the clipboard held, so a copy
// leaves exactly one kind of data there: a text or a picture.

#include <optional>

#include "platform/pictures.h"
#include "platform/types.h"

namespace Platform {

// The clipboard as an object that is created, given a text or a picture, and
// closed (destroyed); opening and closing do nothing of their own.
class ClipboardSession {
 public:
  void PutText(const String& text);
  void PutImage(const RasterImage& image);
};

// The clipboard's plain text ("" when it holds none), handed over unchanged.
String ClipboardText();
bool ClipboardHasText();
// The clipboard's picture, if it holds one.
std::optional<RasterImage> ClipboardImage();

}  // namespace Platform
