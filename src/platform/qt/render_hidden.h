#pragma once
// Private to the platform layer's drawing: the shapes at the end of a large
// drawing that leave no trace (every pixel they would draw on ends the same
// without them, under the dots and thin lines drawn after them) found going
// back from the last shape, so that they are left out. It takes a quarter
// off the repaint of a time plot of a million points (about 0.18 against
// 0.24 s on one core); in a thousand colours, where few shapes leave no
// trace, the look ends early and costs little, and on a plot of dots alone
// it saves nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/qt/render_dots.h"
#include "platform/qt/render_pass.h"
#include "platform/qt/render_pixels.h"
#include "platform/vectorpicture.h"

namespace Platform::Render {

// The pieces of a drawing in order: shapes of their own (At null) and runs
// (their style, positions, and for dots each in a colour of its own, their
// colours).
struct Part {
  const ShapeBase* Shape = nullptr;
  const std::vector<double>* At = nullptr;
  const std::vector<std::uint32_t>* Fills = nullptr;
};

// The drawing's pieces from range.From to before range.To.
std::vector<Part> PartsOf(const VectorDrawing& drawing, PieceRange range = {});

// Runs of a dot or two (many thousands of them where a plot's shapes change
// style often) each lie in memory of their own: going through them waits
// on memory at every run
// unless what a run holds is asked for some runs ahead. Two steps: the
// style and the list of positions first, then the positions the list
// names (read from the list fetched in the first step).
constexpr std::size_t kAhead = 16;
inline void FetchAhead(const std::vector<Part>& parts, std::size_t near, std::size_t far) {
#if defined(__GNUC__) || defined(__clang__)
  if (far < parts.size()) {
    __builtin_prefetch(parts[far].Shape);
    __builtin_prefetch(parts[far].At);
  }
  if (near < parts.size() && parts[near].At != nullptr) __builtin_prefetch(parts[near].At->data());
#else
  (void)parts;
  (void)near;
  (void)far;
#endif
}

// From this many shapes on, the shapes at the end of a drawing are looked
// through for those that leave no trace; below it the look costs more than
// it may save.
constexpr std::size_t kShapesWorthLookingBack = 2000;

// What going back found of a piece of a drawing.
struct LookedBack {
  // A run of lines: a flag for each, set where it leaves no trace.
  std::vector<char> Hidden;
  // A run of dots: whether it was gone through, and if so the dots that
  // draw in the clip, those one after another at one place together, from
  // the last back (each Hidden where it leaves no trace): all the drawing
  // needs of it.
  bool Placed = false;
  std::size_t FirstDot = 0, Dots = 0;  // in LookedBackAll::Dots
};

// What going back found of every piece, the dots of all the runs kept
// together: a run of one dot costs no list of its own.
struct LookedBackAll {
  std::vector<LookedBack> Pieces;
  std::vector<DotSprites::Placed> Dots;
};

// Going back from the last piece, through the runs of dots blended straight
// in and of thin lines at the drawing's end, which of their shapes leave no
// trace, for each piece (nothing where it was not gone through): `count`
// grows by the shapes found. The look stops at the first piece whose pixels
// are not known here. With a band, only the shapes that may reach its rows
// are looked at; without one, room for each dot's place is made at once.
LookedBackAll HiddenShapes(const std::vector<Part>& parts, const BlendTarget& target, DotSprites& sprites,
                           const RowBand* band, std::size_t& count);

}  // namespace Platform::Render
