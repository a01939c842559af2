#pragma once
// Private to the platform layer's drawing: the wide lines at the end of a
// drawing (the fitted line of each of a thousand levels, over the dots)
// that leave no trace, because the lines drawn after them settle every
// pixel they would draw on, so that they are left out.
//
// A blend of a colour over a pixel, at any coverage, is a rising function of
// each of the pixel's channels, and so is any run of blends. The lines after
// a given one are drawn by the painter itself on two images, one of pixels
// all 0 and one of pixels all 255: where the two agree, those lines send
// every pixel that may lie under them to that one value, whatever it is, and
// the pixel is settled. A line none of whose pixels (those its outline,
// widened by the antialiasing's reach, may touch) can show is left out, and
// the picture is the same to the last bit. The painter's own drawing of the
// later lines is the judge, so nothing here needs to know how it covers
// pixels, only how far from its outline it can reach.

#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/render_hidden.h"
#include "platform/qt/render_pixels.h"
#include "platform/qt/render_widelines.h"

namespace Platform::Render {

// How far beyond a wide line's outline (its rectangle, square ends
// included) the painter may change a pixel, in pixels. The painter moves
// the outline's corners down and left by less than a sixty-fourth of a
// pixel either way; over twenty thousand lines of every width, length,
// slant and place, none changed a pixel farther than a hundredth of a
// pixel beyond it.
constexpr double kWideStrokeReach = 1.0 / 32;

// What going back through the wide lines at the drawing's end found.
struct CoveredLines {
  // The parts from First on were gone through; before it, none was.
  std::size_t First = 0;
  // For each part from First on, a flag for each of its lines, set where it
  // leaves no trace.
  std::vector<std::vector<char>> Hidden;

  // The pixels the lines after each line settle, for the lines that show:
  // for each pixel of the target's clip, row by row, the look from which on
  // it was settled (none: the largest number), and for each line, the look
  // it was judged at, for a target of that clip and translation.
  std::shared_ptr<const std::vector<std::uint32_t>> SettledFrom;
  // For (x, y) from (0, 0) to the clip's size, row by row (a column more
  // than the clip's width): how many pixels of its first y rows and x
  // columns no line settles.
  std::shared_ptr<const std::vector<std::int32_t>> OpenBefore;
  std::vector<std::vector<std::uint32_t>> Look;
  QRect Clip;
  int Dx = 0, Dy = 0;

  const std::vector<char>* Of(std::size_t part) const {
    return part >= First && part - First < Hidden.size() ? &Hidden[part - First] : nullptr;
  }
  // The pixels the line may be left off, on that target.
  std::optional<SettledPixelsOf> SettledFor(std::size_t part, std::size_t index, const BlendTarget& target) const {
    if (SettledFrom == nullptr || part < First || part - First >= Look.size() || target.Clip != Clip ||
        target.Dx != Dx || target.Dy != Dy) {
      return std::nullopt;
    }
    const std::vector<std::uint32_t>& looks = Look[part - First];
    if (index >= looks.size()) return std::nullopt;
    return SettledPixelsOf{SettledFrom->data(), Clip, looks[index]};
  }
};

// The pixels the wide lines gone through settle for whatever lies under
// them all (the dots under a hundred thousand levels' lines): a pixel
// settled at any look ends as those lines leave it whatever was drawn on
// it before them, so that a dot all of whose pixels are settled leaves no
// trace. From the counts over rectangles from the clip's corner that the
// look kept, so that any rectangle is judged in four looks.
class SettledUnder {
 public:
  // Nothing is settled where the lines were not gone through on a target
  // of this clip and translation.
  SettledUnder(const CoveredLines& lines, const BlendTarget& target);
  bool Any() const { return open_ != nullptr; }
  // Whether every pixel from (left, top) to (right, bottom), in the image's
  // pixels, that lies within the clip is settled.
  bool Settled(int left, int top, int right, int bottom) const;

 private:
  QRect clip_;
  std::shared_ptr<const std::vector<std::int32_t>> open_;  // CoveredLines::OpenBefore, where any is settled
};

// Where the wide lines at the drawing's end begin, those that one pass
// over them may go through for lines that leave no trace: the first of
// their parts (the number of parts where the drawing ends in none).
std::size_t WideLinesFrom(const std::vector<Part>& parts);

// The wide lines (of more than a pixel) at the drawing's end, plain (not
// turned), found going back from its last part, and which of them leave no
// trace on the painter's image; `count` grows by those found. The painter
// draws on `target` with no clip but its rectangle. With `ownStroke`, the
// lines tried are stroked as the picture strokes them where it strokes them
// itself.
CoveredLines CoveredWideLines(QPainter& painter, const std::vector<Part>& parts, const BlendTarget& target,
                              std::size_t& count, bool ownStroke);
// The same for a painter that draws on `image` (of which only the size and
// format are read, so that others may draw on its pixels meanwhile).
CoveredLines CoveredWideLines(const QImage& image, const std::vector<Part>& parts, const BlendTarget& target,
                              std::size_t& count, bool ownStroke);

// The covered wide lines of the pieces a pass draws, found before the pass
// (while the pieces before them are drawn), and how many.
struct CoveredAhead {
  CoveredLines Lines;
  std::size_t Count = 0;
};

}  // namespace Platform::Render
