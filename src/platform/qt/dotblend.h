#pragma once
// Private to the platform layer and its tests (no Qt types): a picture drawn
// on an image of chosen pixels, with the observation dots either blended
// straight into the image or drawn by the painter from their images, so that
// the two ways can be compared pixel for pixel.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/export.h"
#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Platform {

class DrawArea;

struct DotCanvas {
  int Width = 0, Height = 0;
  bool Opaque = false;                 // RGB32 rather than premultiplied ARGB32
  std::vector<std::uint32_t> Pixels;   // premultiplied 0xAARRGGBB, row by row
  double X = 0, Y = 0;                 // where the picture's (0, 0) goes
  std::optional<PixelRect> Clip;       // a whole-pixel clip rectangle
  bool ClipToEllipse = false;          // or the ellipse within that rectangle
  // 0: drawn in one pass right here. 1: drawn as any drawing is, but in one
  // pass; more: in that many bands of even height, one a thread, where the
  // canvas allows bands at all.
  int Bands = 0;
};

// The program's own ways around the painter's work, each of which a test
// may turn off to compare the pixels with those the painter gives.
struct Shortcuts {
  bool DirectDots = true;      // rim-less dots blended straight in, eight pixels at a time where the processor can
  bool LeaveOutHidden = true;  // shapes that leave no trace left out
  bool OwnWideLines = true;    // wide lines stroked by the program, as the painter strokes them
};

// How far the painter's thin lines (a pen of at most a pixel, square ends,
// smoothed) ink pixels from the line itself, across or down, in pixels: a
// line is left out only where every pixel this near it ends the same
// without it. The farthest found, over thousands of lines of every width,
// length and slant, is about 1.65.
constexpr double kThinStrokeReach = 2;

struct DotCanvasResult {
  std::vector<std::uint32_t> Pixels;
  std::size_t DirectDots = 0;  // dots blended straight into the pixels
  int Bands = 0;               // the bands drawn (1: one pass)
};

// The shortcuts the canvas's paints take, and the pictures it keeps to
// show: every one, until a test or a benchmark sets others on it.
void SetCanvasShortcuts(DrawArea& canvas, Shortcuts ways);

// RenderPixels with these shortcuts.
PixelRaster RenderPixels(const VectorDrawing& drawing, Shortcuts ways);

// How many dots have been blended straight into the pixels, how many
// shapes that leave no trace left out, how many wide lines the program
// stroked itself, and how many of their pixels it left alone as the lines
// after them settle those, since the program began.
std::size_t DirectlyBlendedDots();
std::size_t LeftOutShapes();
std::size_t OwnStrokedLines();
std::size_t SettledPixelsLeftAlone();

// The most threads the drawing's pool runs at once set to `most` (as a test
// sets it to draw with no thread of the pool free); returns the most before.
int SetDrawingThreads(int most);

// The canvas's pixels after the picture is drawn on them with these
// shortcuts.
DotCanvasResult DrawOnDotCanvas(const VectorDrawing& drawing, const DotCanvas& canvas, Shortcuts ways);

// The picture painted by a widget inside a window, as a window is painted
// on screen (through the window's backing store, the widget placed within
// it), then painted again over the part `again` only (as when part of a
// window is uncovered); the window's pixels under the widget afterwards.
DotCanvasResult PaintInWindow(const VectorDrawing& drawing, PixelRect again, Shortcuts ways);

}  // namespace Platform
