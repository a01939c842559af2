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

#include <QRect>

#include <cstdint>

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

// The pixels a line need not be blended on, as the lines after it send each
// of them to one value whatever lies under them: for each pixel of Clip
// (in the image's pixels, row by row), the look from which on it was known
// to be settled, and the look the line was judged at. A pixel settled at
// that look or before stays as the lines after would leave it, drawn or not.
struct SettledPixelsOf {
  const std::uint32_t* From = nullptr;
  QRect Clip;
  std::uint32_t Look = 0;

  bool Settled(int x, int y) const {
    const auto across = static_cast<unsigned>(x - Clip.left()), down = static_cast<unsigned>(y - Clip.top());
    const auto width = static_cast<unsigned>(Clip.width()), height = static_cast<unsigned>(Clip.height());
    if (across >= width || down >= height) return false;
    return From[static_cast<std::size_t>(down) * width + across] <= Look;
  }
};

// The line stroked and blended onto the target, where StrokesItself: as the
// painter, translated by the target's offset and clipped to its clip, would
// draw it, outlines half a pixel down and right; and on the pixels at
// `alsoBits`, where given, of an image like the target's, alike. With
// `settled`, the pixels it holds settled are left as they are.
void StrokeWideLine(const BlendTarget& target, const SegmentShape& s, uchar* alsoBits = nullptr,
                    const SettledPixelsOf* settled = nullptr);

}  // namespace Platform::Render
