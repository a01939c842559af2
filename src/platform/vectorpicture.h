#pragma once
// The retained vector picture: an ordered list of shapes in canvas pixels,
// drawn in the order appended (later shapes over earlier ones). The plot code
// records every shape of a drawing here; the platform draws the list onto a
// canvas, a raster image, a printed page or an SVG or PDF file, unscaled.
//
// Shapes are plain data, so the plot code's tests read back exactly what was
// recorded.
//
// Defaults of a new shape (decided here, once, for the whole program):
//  - X and Y 0, rotation 0 (radians, clockwise on screen, around (X, Y)),
//    scale 1 (around (X, Y)).
//  - Fill colour black, fill opacity 100 (opaque). A text shape whose fill is
//    not set is therefore black, and so is the fill of a figure whose fill
//    colour is not set.
//  - Border opacity 100 (an outline whose opacity is not set is opaque),
//    border width 1 pixel.
//  - Border colour: a line starts with a black outline; a rectangle, oval or
//    figure starts with no border colour and then draws no outline at all
//    until one is set. So a filled dot whose border nobody set has no rim.
//  - Text shapes take their font's default size when their size is 0.
// Opacities are percentages, 0 invisible to 100 opaque; values outside that
// range count as the nearer end.
//
// A shape whose coordinates or sizes are not finite numbers is never kept:
// `Append` drops it (and the renderers skip one made non-finite later).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace Platform {

enum class ShapeKind { Box, Ellipse, Segment, Path, Label, Image };

class ShapeBase {
 public:
  virtual ~ShapeBase() = default;
  ShapeKind Kind() const { return kind_; }

  // Whether every coordinate and size of the shape is a finite number.
  virtual bool IsFinite() const;

  // Typed access: nullptr when the shape is of another kind.
  template <class T>
  const T* As() const {
    return kind_ == T::kKind ? static_cast<const T*>(this) : nullptr;
  }
  template <class T>
  T* As() {
    return kind_ == T::kKind ? static_cast<T*>(this) : nullptr;
  }

  static constexpr Rgb kDefaultFill = Rgb(0, 0, 0);

  double X = 0;
  double Y = 0;
  Rgb FillColour = kDefaultFill;
  double FillOpacity = 100;
  std::optional<Rgb> BorderColour;
  double BorderOpacity = 100;
  double BorderWidth = 1;
  double Rotation = 0;
  double Scale = 1;

 protected:
  explicit ShapeBase(ShapeKind kind) : kind_(kind) {}
  ShapeBase(const ShapeBase&) = default;
  ShapeBase& operator=(const ShapeBase&) = default;

 private:
  ShapeKind kind_;
};

// A rectangle centred at (X, Y).
class BoxShape : public ShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Box;
  BoxShape() : ShapeBase(kKind) {}
  bool IsFinite() const override;
  double Width = 0;
  double Height = 0;
};

// The ellipse inscribed in a Width × Height rectangle centred at (X, Y).
// Segments is kept for the plot code (which sets 0, a smooth outline).
class EllipseShape : public ShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Ellipse;
  EllipseShape() : ShapeBase(kKind) {}
  bool IsFinite() const override;
  double Width = 0;
  double Height = 0;
  Integer Segments = 0;
};

// A straight line from (X, Y) to (X2, Y2). Its outline starts black.
class SegmentShape : public ShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Segment;
  SegmentShape() : ShapeBase(kKind) { BorderColour = Rgb(0, 0, 0); }
  bool IsFinite() const override;
  double X2 = 0;
  double Y2 = 0;
};

// A figure of straight pieces added in order, in single precision. Pieces
// that start where the previous one ended continue one outline; the fill
// closes the figure from its last point back to its first. X and Y are the
// point around which rotation and scale apply.
class PathShape : public ShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Path;
  PathShape() : ShapeBase(kKind) {}
  bool IsFinite() const override;

  struct Piece {
    float X1, Y1, X2, Y2;
  };
  void AddLine(double x1, double y1, double x2, double y2) {
    Pieces.push_back({static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                      static_cast<float>(y2)});
  }
  std::vector<Piece> Pieces;
};

// Text whose baseline's midpoint is at (X, Y), drawn in FillColour.
// TextSize is in pixels; 0 means the font's default size.
class LabelShape : public ShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Label;
  LabelShape() : ShapeBase(kKind) {}
  String Text;
  String FontName = "System";
  double TextSize = 0;
};

// An image of Columns × Rows pixels (Pixels row by row from the top left,
// each with its own alpha) stretched over the Width × Height rectangle
// centred at (X, Y), each pixel a sharp cell (no smoothing between them).
// FillOpacity applies to the whole image. SVG and PDF files keep it as an
// image. An image whose pixels do not number Columns × Rows is not kept.
class ImageShape : public ShapeBase {
 public:
  static constexpr ShapeKind kKind = ShapeKind::Image;
  ImageShape() : ShapeBase(kKind) {}
  bool IsFinite() const override;
  Integer Columns = 0;
  Integer Rows = 0;
  std::vector<Rgb> Pixels;
  double Width = 0;
  double Height = 0;
};

// The shapes of a picture in drawing order. Lines and ovals appended by
// value that differ from the one before only in position (the many marks
// and pieces of a plot) are kept packed, a position each, with one copy of
// their common style: a million observations then cost no million objects.
// Ovals that differ from the one before in position and fill colour alone
// (the dots of a plot coloured by a variable, whose colour changes at
// nearly every dot) are kept packed too, with a fill colour for each.
// Reading the shapes one by one (ShapeAt, LastShape, begin and end) first
// unpacks every packed shape into an object of its own, which then stays
// in place (and may be changed) until ReplaceShapes; the picture drawn is
// the same either way.
// A colour in 32 bits, 0xAARRGGBB (its channels lie in 0..255), and back.
constexpr std::uint32_t PackedColour(const Rgb& c) {
  return static_cast<std::uint32_t>(c.Alpha) << 24 | static_cast<std::uint32_t>(c.Red) << 16 |
         static_cast<std::uint32_t>(c.Green) << 8 | static_cast<std::uint32_t>(c.Blue);
}
constexpr Rgb UnpackedColour(std::uint32_t c) {
  return Rgb(static_cast<int>(c >> 16 & 0xff), static_cast<int>(c >> 8 & 0xff), static_cast<int>(c & 0xff),
             static_cast<int>(c >> 24));
}

class VectorDrawing {
 public:
  VectorDrawing(Integer width, Integer height);

  Integer Width() const { return width_; }
  Integer Height() const { return height_; }

  // A new, empty group of shapes: every shape is dropped.
  void ReplaceShapes();
  // Adds a shape after the others. Returns false (and keeps nothing) when
  // the shape's coordinates are not all finite numbers.
  bool Append(std::unique_ptr<ShapeBase> shape);
  bool Append(const SegmentShape& line);
  bool Append(const EllipseShape& oval);
  // One line in the style of `style` (its position aside) for each four
  // numbers of `positions` (X, Y, X2, Y2 in turn), in order, and one oval
  // for each two (X, Y): the same as appending each shape in turn, a shape
  // whose numbers are not all finite dropped, but without a copy of the
  // style for each. Return how many shapes were kept.
  std::size_t AppendLines(const SegmentShape& style, const std::vector<double>& positions);
  std::size_t AppendOvals(const EllipseShape& style, const std::vector<double>& positions);
  std::size_t ShapeCount() const { return count_; }
  // The shapes in drawing order, from 0.
  const ShapeBase& ShapeAt(std::size_t i) const { return *Unpacked().at(i); }
  ShapeBase& ShapeAt(std::size_t i) { return *Unpacked().at(i); }
  const ShapeBase& LastShape() const { return *Unpacked().back(); }

  using Shapes = std::vector<std::unique_ptr<ShapeBase>>;
  Shapes::const_iterator begin() const { return Unpacked().begin(); }
  Shapes::const_iterator end() const { return Unpacked().end(); }

  void Reserve(std::size_t n) { pieces_.reserve(n); }

  // Ovals recorded a block at a time, each block put in parts that may run
  // on threads of their own. OpenOvals makes room after the other shapes
  // for `count` ovals in the style of `style` (the first oval's, its fill
  // colour included), all in that fill or, with eachFill, each in a fill
  // colour of its own, and keeps room for `toCome` more in that style in
  // later blocks, so that the list grows once; each oval is put at its
  // place in the room (Put, from any thread, each place once); CloseOvals
  // keeps them. The shapes are those of appending each oval in turn. Every
  // position put must be finite: the caller leaves out those that are not.
  // Fresh memory costs its first touch: Ahead touches that of the next
  // block's room, on a thread of its own while the ovals are put, so that
  // the next OpenOvals finds it at hand.
  class OvalRoom {
   public:
    OvalRoom() = default;
    OvalRoom(OvalRoom&&) = default;
    OvalRoom& operator=(OvalRoom&&) = default;
    void Put(std::size_t i, double x, double y, const Rgb& fill) {
      at_[2 * i] = x;
      at_[2 * i + 1] = y;
      if (fills_ != nullptr) fills_[i] = PackedColour(fill);
    }
    // Touches the memory kept for up to `count` ovals after the room (no
    // more than OpenOvals kept for those to come), from one thread at most
    // while others put ovals; CloseOvals lets that room go again, its
    // memory kept. Nothing else of the picture may be touched meanwhile.
    void Ahead(std::size_t count);

   private:
    friend class VectorDrawing;
    EllipseShape style_;
    std::size_t count_ = 0;
    double* at_ = nullptr;
    std::uint32_t* fills_ = nullptr;
    // The run the room lies at the end of (none where the ovals are put
    // aside), and the ovals it holds with the room.
    std::vector<double>* runAt_ = nullptr;
    std::vector<std::uint32_t>* runFills_ = nullptr;
    std::size_t end_ = 0;
    // Where the ovals cannot join a run (the picture read shape by shape,
    // or a style that is not finite), they are put here first.
    std::vector<double> asideAt_;
    std::vector<std::uint32_t> asideFills_;
  };
  OvalRoom OpenOvals(const EllipseShape& style, std::size_t count, bool eachFill, std::size_t toCome = 0);
  void CloseOvals(OvalRoom& room);

  // For the renderers: visit(shape) for every shape in drawing order,
  // without unpacking. A packed shape is handed over as one object whose
  // position is set anew for each of them, valid only during the call.
  // With keep, only the shapes for which keep(shape) holds are visited
  // (a cheap test, made before the far costlier visit).
  template <class Visit>
  void ForEachShape(Visit&& visit) const {
    ForEachShape(visit, [](const ShapeBase&) { return true; });
  }
  template <class Visit, class Keep>
  void ForEachShape(Visit&& visit, Keep&& keep) const;
  // For the renderers' planning, in drawing order: single(shape) for each
  // shape of its own, and packed(style, positions, stride, fills) for each
  // run of packed shapes: their common style (the first of them), their
  // positions, stride numbers each (X, Y, and X2, Y2 for lines), and for a
  // run of ovals in fill colours of their own, each one's (PackedColour),
  // else nothing (every one in the style's).
  // visit(shape) for each shape of a run handed to packed, as ForEachShape
  // hands them over.
  template <class Visit>
  static void ForEachInRun(const ShapeBase& style, const std::vector<double>& positions,
                           const std::vector<std::uint32_t>& fills, Visit&& visit);
  template <class Single, class Packed>
  void ForEachPiece(Single&& single, Packed&& packed) const {
    if (unpacked_) {
      for (const auto& shape : shapes_) single(static_cast<const ShapeBase&>(*shape));
      return;
    }
    for (const Piece& piece : pieces_) {
      if (piece.Single) {
        single(static_cast<const ShapeBase&>(*piece.Single));
      } else {
        const ShapeBase& style = *piece.Packed->Style;
        packed(style, piece.Packed->At, style.Kind() == ShapeKind::Segment ? std::size_t{4} : std::size_t{2},
               piece.Packed->Fills);
      }
    }
  }

 private:
  // A run of packed shapes: the style (the first of them) and each one's
  // coordinates, X, Y (and X2, Y2 for lines) in turn; for ovals in fill
  // colours of their own, each one's, else nothing.
  struct Run {
    std::unique_ptr<ShapeBase> Style;
    std::vector<double> At;
    std::vector<std::uint32_t> Fills;
  };
  // One shape of its own, or a run.
  struct Piece {
    std::unique_ptr<ShapeBase> Single;
    std::unique_ptr<Run> Packed;
  };
  Run* RunFor(const ShapeBase& shape);
  // The run of ovals in fill colours of their own that `added` more in
  // `fill` join: their fill colours kept, each one's.
  void AddFills(Run& run, const Rgb& fill, std::size_t added);
  const Shapes& Unpacked() const;
  Shapes& Unpacked();

  Integer width_;
  Integer height_;
  std::size_t count_ = 0;
  // Before unpacking, the pieces hold the shapes; after, shapes_ does.
  mutable std::vector<Piece> pieces_;
  // The coordinate lists of the last group's runs, emptied, in the order
  // the runs were made: the next group's runs take them in turn, so that a
  // picture drawn again and again reuses its memory.
  std::vector<std::vector<double>> spare_;
  std::size_t nextSpare_ = 0;
  std::vector<std::vector<std::uint32_t>> spareFills_;  // and of their fill colours
  std::size_t nextSpareFills_ = 0;
  mutable Shapes shapes_;
  mutable bool unpacked_ = false;
};

template <class Visit, class Keep>
void VectorDrawing::ForEachShape(Visit&& visit, Keep&& keep) const {
  auto offer = [&](const ShapeBase& shape) {
    if (keep(shape)) visit(shape);
  };
  if (unpacked_) {
    for (const auto& shape : shapes_) offer(*shape);
    return;
  }
  for (const Piece& piece : pieces_) {
    if (piece.Single) {
      offer(*piece.Single);
      continue;
    }
    ForEachInRun(*piece.Packed->Style, piece.Packed->At, piece.Packed->Fills, offer);
  }
}

template <class Visit>
void VectorDrawing::ForEachInRun(const ShapeBase& style, const std::vector<double>& at,
                                 const std::vector<std::uint32_t>& fills, Visit&& visit) {
  if (const auto* first = style.As<SegmentShape>()) {
    SegmentShape line = *first;
    for (std::size_t i = 0; i + 3 < at.size(); i += 4) {
      line.X = at[i];
      line.Y = at[i + 1];
      line.X2 = at[i + 2];
      line.Y2 = at[i + 3];
      visit(static_cast<const ShapeBase&>(line));
    }
  } else if (const auto* oval = style.As<EllipseShape>()) {
    EllipseShape dot = *oval;
    for (std::size_t i = 0; i + 1 < at.size(); i += 2) {
      dot.X = at[i];
      dot.Y = at[i + 1];
      if (!fills.empty()) dot.FillColour = UnpackedColour(fills[i / 2]);
      visit(static_cast<const ShapeBase&>(dot));
    }
  }
}

// An opacity percentage as an alpha channel 0..255.
int OpacityToAlpha(double percent);

}  // namespace Platform
