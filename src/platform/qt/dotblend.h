#pragma once
// Private to the platform layer and its tests (no Qt types): a picture drawn
// on an image of chosen pixels, with the observation dots either blended
// straight into the image or drawn by the painter from their images, so that
// the two ways can be compared pixel for pixel.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Platform {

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
  // Whether pixels already settled in a dot's colour (which it leaves as
  // they are at any coverage) are passed over.
  bool PassOver = true;
};

struct DotCanvasResult {
  std::vector<std::uint32_t> Pixels;
  std::size_t DirectDots = 0;  // dots blended straight into the pixels
  int Bands = 0;               // the bands drawn (1: one pass)
  std::size_t PassedOver = 0;  // pixels of dots passed over
};

// Whether rim-less dots may be blended straight into a painter's image
// (always, unless a test turns it off to compare), and how many dots have
// been blended so since the program began.
void SetDirectDotBlending(bool on);
std::size_t DirectlyBlendedDots();

// Whether pixels already settled in a dot's colour are passed over (always,
// unless a test turns it off to compare), and how many pixels of dots have
// been since the program began. Only dots blended four pixels at a time
// pass over pixels.
void SetPassingOverSettledPixels(bool on);
std::size_t PassedOverPixels();

// Whether dots are blended eight pixels at a time where the processor can,
// every pixel blended (always, unless a test turns it off to try blending
// four at a time, which passes over settled pixels).
void SetWideDotBlending(bool on);

// Whether shapes at the end of a large drawing that leave no trace (every
// pixel they would draw on ends the same without them) are left out
// (always, unless a test turns it off to compare), and how many have been
// since the program began.
void SetLeavingOutHiddenShapes(bool on);
std::size_t LeftOutShapes();

// The canvas's pixels after the picture is drawn on them; direct false
// draws every dot by the painter.
DotCanvasResult DrawOnDotCanvas(const VectorDrawing& drawing, const DotCanvas& canvas, bool direct);

// The picture painted by a widget inside a window, as a window is painted
// on screen (through the window's backing store, the widget placed within
// it), then painted again over the part `again` only (as when part of a
// window is uncovered); the window's pixels under the widget afterwards.
DotCanvasResult PaintInWindow(const VectorDrawing& drawing, PixelRect again, bool direct);

}  // namespace Platform
