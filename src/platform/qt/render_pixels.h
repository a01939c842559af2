#pragma once
// Private to the platform layer's drawing: the pixel arithmetic the program
// shares with the painter (premultiplying and scaling as it rounds), and
// the pixels of an image a painter draws on plainly, where the program may
// write them itself exactly as the painter would.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgba64>

#include <optional>

namespace Platform::Render {

// The image the painter's engine draws on, where it is one the program's
// own blending may write to as the painter would: the painter's own image,
// a pixmap's, or the backing store a window's widgets are painted on, in
// one of the two formats that blending handles, drawn on plainly (source
// over, fully opaque); else nullptr.
QImage* PlainImageOf(QPainter& p);

// A colour premultiplied at 16 bits a channel and then rounded, as the
// painter makes a brush's.
inline QRgb PremultipliedAsPainted(QRgb rgba) { return qPremultiply(QRgba64::fromArgb32(rgba)).toArgb32(); }

// x·a / 255, rounded as the painter's blends round it.
constexpr unsigned TimesCoverage(unsigned x, unsigned a) {
  const unsigned t = x * a;
  return (t + (t >> 8) + 0x80) >> 8;
}


// The pixels of an image a painter draws on plainly (no clip but a
// rectangle, full opacity, source over, a mere whole-pixel translation, one
// image pixel to one device pixel), where the program blends rim-less dots
// and thin lines itself, with the painter's integer arithmetic: a thousand
// colours then cost no images, and no shape reaches beyond its own few
// pixels of memory.
struct BlendTarget {
  uchar* Bits = nullptr;
  qsizetype Stride = 0;
  int Dx = 0, Dy = 0;     // the painter's translation
  QRect Clip;             // in the image's pixels
  int Width = 0, Height = 0;  // the image's
};

std::optional<BlendTarget> BlendTargetOf(QPainter& p);

}  // namespace Platform::Render
