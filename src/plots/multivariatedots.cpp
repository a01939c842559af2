/*
 * Stamps discs one after another into a premultiplied float image. The constructor builds a mask
 * of pixel opacities for each of the 16 places a centre can have within a pixel, by sampling or,
 * with an outline, by drawing the symbol. Stamp blends the chosen mask in, and Image converts the
 * result to ordinary colours. While the discs share one colour, Stamp also records pixels that
 * have reached exactly that paint, which lets Add pass over discs that could change nothing; the
 * first disc of another colour ends this for good.
 */
#include "plots/multivariatedots.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/checked.h"
#include "platform/pictures.h"
#include "platform/surface.h"

namespace Multivariate {

CellDots::CellDots(Integer width, Integer height, double radius, double opacity, double outline)
    : width_(std::max<Integer>(width, 0)),
      height_(std::max<Integer>(height, 0)),
      radius_(std::isfinite(radius) ? std::max(radius, 0.0) : 0),
      alpha_(std::clamp(opacity, 0.0, 100.0) / 100),
      paint_(static_cast<std::size_t>(width_ * height_)) {
  const double stroke = std::isfinite(outline) ? std::max(outline, 0.0) : 0;
  // Nothing would show: beyondX_ and beyondY_ stay at -1, so Add turns every place away and the
  // masks, still empty, are not looked up.
  if (radius_ <= 0 || (alpha_ <= 0 && stroke <= 0)) return;
  masks_.resize(kSteps * kSteps);
  if (stroke > 0) {
    SymbolMasks(stroke);
  } else {
    DiscMasks();
  }
  // Counted in quarter pixels, as Add compares them: a reach of 3 gives a margin of 16, or four
  // pixels.
  const double margin = static_cast<double>((reach_ + 1) * kSteps);
  lowest_ = -margin;
  beyondX_ = static_cast<double>(width_ * kSteps) + margin;
  beyondY_ = static_cast<double>(height_ * kSteps) + margin;
  whole_.resize(masks_.size());
  for (std::size_t q = 0; q < masks_.size(); ++q) {
    auto wholly = [](const Reach& r) { return r.Opacity >= 1; };
    // Stamp relies on this order: it overwrites the first whole_[q] pixels and blends the rest.
    std::stable_partition(masks_[q].begin(), masks_[q].end(), wholly);
    whole_[q] = static_cast<std::size_t>(std::count_if(masks_[q].begin(), masks_[q].end(), wholly));
  }
}

// How many of a pixel's kSamples x kSamples samples a disc covers.
void CellDots::DiscMasks() {
  reach_ = Platform::CeilToInteger(radius_) + 1;
  for (int q = 0; q < kSteps * kSteps; ++q) {
    // The place is numbered as in Add, row first: q = 6 is half a pixel across and a quarter down.
    const double cx = static_cast<double>(q % kSteps) / kSteps, cy = static_cast<double>(q / kSteps) / kSteps;
    for (Integer dy = -reach_; dy <= reach_; ++dy) {
      for (Integer dx = -reach_; dx <= reach_; ++dx) {
        int inside = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const double px = static_cast<double>(dx) + (sx + 0.5) / kSamples - cx;
            const double py = static_cast<double>(dy) + (sy + 0.5) / kSamples - cy;
            inside += px * px + py * py <= radius_ * radius_ ? 1 : 0;
          }
        }
        // At half opacity, a pixel with 32 of its 64 samples inside gets 0.25. Offset is right
        // only where the whole disc lies in the image; past a side edge it would land in a
        // neighbouring row, so Dx and Dy are kept too.
        if (inside > 0)
          masks_[static_cast<std::size_t>(q)].push_back(Reach{static_cast<std::int32_t>(dy * width_ + dx),
                                                              static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy),
                                                              static_cast<float>(alpha_ * inside / (kSamples * kSamples))});
      }
    }
  }
}

// A symbol's outline is stroked as the painter strokes lines, which no
// count of samples matches: each place's symbol is drawn once, in white
// over black, and how light each pixel came out is how much the symbol
// covers of it.
void CellDots::SymbolMasks(double outline) {
  reach_ = Platform::CeilToInteger(radius_ + outline) + 1;
  const Integer side = 2 * reach_ + 1;
  const Platform::Rgb white(255, 255, 255);
  for (int q = 0; q < kSteps * kSteps; ++q) {
    Platform::VectorDrawing one(side, side);
    auto symbol = std::make_unique<Platform::EllipseShape>();
    // Pixel (reach_, reach_) is the middle of the small picture and stands for the disc's own
    // pixel.
    symbol->X = static_cast<double>(reach_) + static_cast<double>(q % kSteps) / kSteps;
    symbol->Y = static_cast<double>(reach_) + static_cast<double>(q / kSteps) / kSteps;
    symbol->Width = symbol->Height = 2 * radius_;
    symbol->FillColour = white;
    symbol->FillOpacity = 100 * alpha_;
    symbol->BorderColour = white;
    symbol->BorderOpacity = 100;
    symbol->BorderWidth = outline;
    one.Append(std::move(symbol));
    Platform::RasterImage image(side, side);
    {
      Platform::Surface g = image.OpenSurface();
      g.SetColour({0, 0, 0});
      g.Clear();
      g.DrawVector(one, 0, 0);
    }
    for (Integer dy = -reach_; dy <= reach_; ++dy) {
      for (Integer dx = -reach_; dx <= reach_; ++dx) {
        // White on black is grey, so one channel is enough: 51 of 255 means an opacity of 0.2. The
        // fill's opacity is already in it.
        const int light = image.PixelAt(reach_ + dx, reach_ + dy).Red;
        if (light > 0)
          masks_[static_cast<std::size_t>(q)].push_back(Reach{static_cast<std::int32_t>(dy * width_ + dx),
                                                              static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy),
                                                              static_cast<float>(light) / 255});
      }
    }
  }
}

// Blending a paint with itself can still shift a float by rounding, so each opacity in the masks
// is tried; one that shifts it rules out passing discs over.
bool CellDots::Keeps(const Paint& paint) const {
  for (const std::vector<Reach>& mask : masks_)
    for (const Reach& r : mask)
      if (!Same(Blend(paint, paint, r.Opacity), paint)) return false;
  return true;
}

bool CellDots::Settled(const std::vector<Reach>& mask, std::size_t centre) const {
  const std::uint8_t* at = settled_.data() + centre;
  for (const Reach& r : mask)
    if (!at[r.Offset]) return false;
  return true;
}

void CellDots::Stamp(Integer px, Integer py, unsigned place, const Platform::Rgb& colour) {
  const std::vector<Reach>& mask = masks_[place];
  const Paint paint{static_cast<float>(colour.Red), static_cast<float>(colour.Green), static_cast<float>(colour.Blue), 1};
  // Decided once, at the first disc. The two tables are filled only for One, and Add tests for One
  // before it reads them.
  if (settling_ == Settling::First) {
    settling_ = Keeps(paint) ? Settling::One : Settling::Never;
    settledColour_ = colour;
    settledPaint_ = paint;
    if (settling_ == Settling::One) {
      settled_.assign(paint_.size(), 0);
      settledPlaces_.assign(paint_.size(), 0);
    }
  } else if (settling_ == Settling::One && !Same(paint, settledPaint_)) {
    // Another colour: a settled pixel may be blended away from the first.
    settling_ = Settling::Never;
    settled_ = {};
    settledPlaces_ = {};
  }
  const bool settling = settling_ == Settling::One;
  if (Inside(px, py)) {
    // All of the disc within the image: no pixel to leave out.
    const auto at = static_cast<std::size_t>(py * width_ + px);
    // Holds for good because later discs either have this same paint, which Keeps has shown to
    // change nothing, or end the settling. Place 5 sets bit 5, the one Add tests.
    if (settling && Settled(mask, at)) {
      // Settled pixels stay so: a disc at this place within this pixel
      // is passed over from now on without a look at its pixels.
      settledPlaces_[at] = static_cast<std::uint16_t>(settledPlaces_[at] | 1u << place);
      return;
    }
    Paint* centre = paint_.data() + at;
    const std::size_t whole = whole_[place];
    // At opacity 1 a blend yields the paint itself, so a plain store gives the same pixel.
    for (std::size_t k = 0; k < whole; ++k) *(centre + mask[k].Offset) = paint;
    for (std::size_t k = whole; k < mask.size(); ++k) {
      Paint& p = *(centre + mask[k].Offset);
      p = Blend(p, paint, mask[k].Opacity);
    }
    if (settling) {
      std::uint8_t* marks = settled_.data() + at;
      for (const Reach& r : mask) marks[r.Offset] = Same(*(centre + r.Offset), paint) ? 1 : 0;
    }
    return;
  }
  // Near an edge each pixel is checked by its own column and row. Pixels settled here count for
  // discs further in, whose masks may reach them.
  for (const Reach& r : mask) {
    const Integer x1 = px + r.Dx, y1 = py + r.Dy;
    if (x1 < 0 || y1 < 0 || x1 >= width_ || y1 >= height_) continue;
    const auto at = static_cast<std::size_t>(y1 * width_ + x1);
    Paint& p = paint_[at];
    p = Blend(p, paint, r.Opacity);
    if (settling) settled_[at] = Same(p, paint) ? 1 : 0;
  }
}

std::unique_ptr<Platform::ImageShape> CellDots::Image(double left, double top) const {
  auto image = std::make_unique<Platform::ImageShape>();
  image->Columns = width_;
  image->Rows = height_;
  image->Width = static_cast<double>(width_);
  image->Height = static_cast<double>(height_);
  // X and Y are the image's centre: left 100 and width 50 give 125.
  image->X = left + image->Width / 2;
  image->Y = top + image->Height / 2;
  image->Pixels.reserve(paint_.size());
  for (const Paint& p : paint_) {
    // An untouched pixel has no opacity to divide by. Red 200 stamped twice at opacity 0.5 is held
    // as 150 with 0.75, and comes out as 200 with alpha 191.
    const float alpha = p[3];
    if (alpha <= 0) {
      image->Pixels.emplace_back(0, 0, 0, 0);
      continue;
    }
    image->Pixels.emplace_back(Platform::RoundToInt(p[0] / alpha), Platform::RoundToInt(p[1] / alpha),
                               Platform::RoundToInt(p[2] / alpha), Platform::RoundToInt(255 * alpha));
  }
  return image;
}

}  // namespace Multivariate
