#pragma once
// Private to the platform layer's drawing: wide lines (a solid pen of more
// than a pixel, square ends, smoothed) stroked by the program itself on an
// image the painter draws on plainly, pixel for pixel as the painter
// strokes them: the same outline, cut down to the clip the same way, its
// corners on the same 64ths of a pixel, each pixel's share of it worked out
// in the same 16.16 fixed point, and blended with the painter's integer
// arithmetic. The painter takes about 30 microseconds a line across a plot
// whatever the batching (a call and a look at its state for every few
// pixels); a thousand levels' fitted lines took twice as long as the dots.

#include "platform/qt/render_pixels.h"
#include "platform/vectorpicture.h"

namespace Platform::Render {

// The widest pen stroked here, and how far from the picture's corner a line's
// ends may lie: the lines the comparison with the painter went through.
constexpr double kWidestOwnPen = 6;
constexpr double kFarthestOwnEnd = 4096;

// Whether the line is one this stroking is known to draw as the painter
// does (a plain line, not turned, of a pen within those widths, its ends
// within reach): the others are left to the painter.
bool StrokesItself(const SegmentShape& s);

// The line stroked and blended onto the target, where StrokesItself: as the
// painter, translated by the target's offset and clipped to its clip, would
// draw it, outlines half a pixel down and right; and on the pixels at
// `alsoBits`, where given, of an image like the target's, alike.
void StrokeWideLine(const BlendTarget& target, const SegmentShape& s, uchar* alsoBits = nullptr);

}  // namespace Platform::Render
