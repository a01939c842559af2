#pragma once
// Private to the platform layer: drawing a vector picture with a QPainter,
// the fonts of text shapes, and raster images of a vector picture.

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/qt/dotblend.h"
#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Platform {

// Makes sure a QGuiApplication exists (fonts need one); headless when the
// program has not made its own yet.
void EnsureGuiApplication();

// The font a text shape of this name and pixel size is drawn and measured
// in: the program's two font names are DejaVu Sans (the same on every
// machine, so plots lay out alike everywhere), any other name that family.
QFont ShapeFont(const String& fontName, double pixels);

// A text shape's text as it is drawn and measured, on one line: a line
// break or a tab in it (a quoted field over two lines) stands as a blank,
// rather than vanishing and running the words together.
QString OneLine(const String& text);

// Draws every shape of the picture, unscaled, with the picture's (0, 0) at
// (x, y) of the painter, with these shortcuts. The painter's state is
// restored afterwards.
void DrawVectorDrawing(QPainter& painter, const VectorDrawing& drawing, double x, double y,
                       Shortcuts ways = {});

// Ends the drawing's threads when none of them is drawing (the next
// drawing that needs them makes them anew); false when one still is after
// a moment's wait.
bool EndIdleDrawingThreads();

// A white image of the picture's size with the picture drawn on it.
QImage RenderToImage(const VectorDrawing& drawing, Shortcuts ways = {});

}  // namespace Platform
