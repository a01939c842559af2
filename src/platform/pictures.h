#pragma once
// Raster pictures: an image of a fixed size in pixels, drawn through a
// Surface, put on the clipboard, drawn on canvases and saved as PNG.

#include <memory>

#include "platform/surface.h"
#include "platform/types.h"

namespace Platform {

struct RasterNative;

class RasterImage {
 public:
  // An image of width × height pixels, filled opaque white. Sizes below 1
  // give an empty image (0 × 0) that draws nothing.
  RasterImage();
  RasterImage(Integer width, Integer height);
  RasterImage(const RasterImage&);
  RasterImage& operator=(const RasterImage&);
  RasterImage(RasterImage&&) noexcept;
  RasterImage& operator=(RasterImage&&) noexcept;
  ~RasterImage();

  Integer Width() const;
  Integer Height() const;
  bool IsEmpty() const { return Width() == 0 || Height() == 0; }

  // A surface drawing onto the image; the drawing is complete when the
  // surface is destroyed. One surface at a time.
  Surface OpenSurface();

  // The colour of one pixel; outside the image, transparent black.
  Rgb PixelAt(Integer x, Integer y) const;
  // How many pixels have exactly this colour (tests look for drawn shapes).
  Integer CountPixels(const Rgb& colour) const;

  bool SavePng(const String& path) const;

  RasterNative& Native() const { return *native_; }
  explicit RasterImage(std::unique_ptr<RasterNative> native);

 private:
  std::unique_ptr<RasterNative> native_;
};

}  // namespace Platform
