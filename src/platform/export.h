#pragma once
// Picture files and plain-pixel images of a vector picture.
//
// A vector picture is saved as PNG or JPEG (drawn on a white image of the
// picture's size) or as SVG or PDF (its shapes written as vector paths and
// text, one pixel to one point). The format comes from the file name's
// extension (".png", ".jpg" or ".jpeg", ".svg", ".pdf", in any letter case)
// unless one is named. Failures (no permission, a full disk, an unknown
// extension, a picture too large to draw) give false and a message for the
// user; a file that could not be written completely is not left behind.

#include <vector>

#include "platform/types.h"
#include "platform/vectorpicture.h"

namespace Platform {

enum class PictureFormat { FromFileName, Png, Jpeg, Svg, Pdf };

// The format a file name's extension names; FromFileName when it names none.
PictureFormat FormatOfFileName(const String& path);

// A rendered picture as plain pixels, row by row from the top left.
struct PixelRaster {
  Integer Width = 0;
  Integer Height = 0;
  std::vector<Rgb> Pixels;
  // Outside the image: transparent black.
  Rgb At(Integer x, Integer y) const;
};

// The picture drawn on a white image of its size; an empty raster when the
// picture has no area or is too large to draw.
PixelRaster RenderPixels(const VectorDrawing& drawing);

bool SaveDrawing(const VectorDrawing& drawing, const String& path, PictureFormat format,
                 String& message);

// A raster picture in a file: PNG and JPEG as they are, SVG and PDF with the
// image embedded.
bool SaveRaster(const PixelRaster& raster, const String& path, PictureFormat format,
                String& message);

}  // namespace Platform
