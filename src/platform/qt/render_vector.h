#pragma once
// Private to the platform layer: drawing a vector picture with a QPainter,
// the fonts of text shapes, and raster images of a vector picture.

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Platform {

// Makes sure a QGuiApplication exists (fonts need one); headless when the
// program has not made its own yet.
void EnsureGuiApplication();

// The font a text of this name and pixel size is drawn and measured in.
QFont MakeFont(const String& fontName, double pixels);

// Draws every shape of the picture, unscaled, with the picture's (0, 0) at
// (x, y) of the painter. The painter's state is restored afterwards.
void DrawVectorDrawing(QPainter& painter, const VectorDrawing& drawing, double x, double y);

// A white image of the picture's size with the picture drawn on it.
QImage RenderToImage(const VectorDrawing& drawing);

}  // namespace Platform
