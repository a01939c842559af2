/*
 * Keeps a picture's shapes in one of two forms and moves between them. While shapes are recorded,
 * pieces_ holds single shapes and packed runs: RunFor picks the run a line or oval joins, and the
 * appending methods write coordinates at its end. The first read of a shape by itself turns all of
 * this into one object per shape in shapes_, and unpacked_ then sends later additions there until
 * ReplaceShapes. Recording a block takes OpenOvals, the puts and CloseOvals, in that order, before
 * the picture is used for anything else.
 */
#include "platform/vectorpicture.h"

#include <algorithm>
#include <cmath>

#include "platform/checked.h"

namespace Platform {

namespace {
bool Finite(double a) { return std::isfinite(a); }
}  // namespace

// Opacities are not tested, so a NaN opacity does not drop a shape; OpacityToAlpha turns it into
// 0.
bool ShapeBase::IsFinite() const {
  return Finite(X) && Finite(Y) && Finite(BorderWidth) && Finite(Rotation) && Finite(Scale);
}

bool BoxShape::IsFinite() const { return ShapeBase::IsFinite() && Finite(Width) && Finite(Height); }

bool EllipseShape::IsFinite() const {
  return ShapeBase::IsFinite() && Finite(Width) && Finite(Height);
}

bool SegmentShape::IsFinite() const { return ShapeBase::IsFinite() && Finite(X2) && Finite(Y2); }

bool PathShape::IsFinite() const {
  if (!ShapeBase::IsFinite()) return false;
  for (const Piece& p : Pieces) {
    if (!Finite(p.X1) || !Finite(p.Y1) || !Finite(p.X2) || !Finite(p.Y2)) return false;
  }
  return true;
}

bool ImageShape::IsFinite() const {
  // The signs are tested before the casts, since a negative count would become a huge unsigned
  // one. An image of 3 columns and 2 rows needs exactly 6 pixels; one of 0 by 0 needs none.
  return ShapeBase::IsFinite() && Finite(Width) && Finite(Height) && Columns >= 0 && Rows >= 0 &&
         Pixels.size() == static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows);
}

VectorDrawing::VectorDrawing(Integer width, Integer height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

void VectorDrawing::ReplaceShapes() {
  // Spares the last group did not take are freed here, so only the memory of the runs just ended
  // is carried over.
  spare_.clear();
  nextSpare_ = 0;
  spareFills_.clear();
  nextSpareFills_ = 0;
  for (Piece& piece : pieces_) {
    if (!piece.Packed) continue;
    piece.Packed->At.clear();
    spare_.push_back(std::move(piece.Packed->At));
    // A list that never held a colour has no memory to pass on, and would use up a turn in
    // spareFills_ for nothing.
    if (piece.Packed->Fills.capacity() == 0) continue;
    piece.Packed->Fills.clear();
    spareFills_.push_back(std::move(piece.Packed->Fills));
  }
  pieces_.clear();
  shapes_.clear();
  unpacked_ = false;
  count_ = 0;
}

bool VectorDrawing::Append(std::unique_ptr<ShapeBase> shape) {
  if (!shape || !shape->IsFinite()) return false;
  ++count_;
  if (unpacked_) {
    shapes_.push_back(std::move(shape));
  } else {
    pieces_.push_back({std::move(shape), nullptr});
  }
  return true;
}

namespace {

// Everything of the shape but its position, and of an oval its fill
// colour: ovals keep a fill colour each where it differs.
bool SameStyle(const ShapeBase& a, const ShapeBase& b) {
  if (a.Kind() != b.Kind() || (a.FillColour != b.FillColour && a.Kind() != ShapeKind::Ellipse) ||
      a.FillOpacity != b.FillOpacity ||
      a.BorderColour != b.BorderColour || a.BorderOpacity != b.BorderOpacity || a.BorderWidth != b.BorderWidth ||
      a.Rotation != b.Rotation || a.Scale != b.Scale) {
    return false;
  }
  // Lines need no further test: X2 and Y2 are part of their position, which each packed line keeps
  // for itself.
  const auto* x = a.As<EllipseShape>();
  const auto* y = b.As<EllipseShape>();
  return !x || (x->Width == y->Width && x->Height == y->Height && x->Segments == y->Segments);
}

}  // namespace

// The run the shape joins: the last piece's when it is a run in the same
// style, else a new one.
VectorDrawing::Run* VectorDrawing::RunFor(const ShapeBase& shape) {
  // Only the last piece is tried, since joining an earlier run would change the drawing order. The
  // shape must be a line or an oval. The caller adds the coordinates and the count; the returned
  // pointer outlasts growth of pieces_, which owns its runs through pointers.
  if (!pieces_.empty() && pieces_.back().Packed && SameStyle(*pieces_.back().Packed->Style, shape)) {
    return pieces_.back().Packed.get();
  }
  auto run = std::make_unique<Run>();
  if (nextSpare_ < spare_.size()) run->At = std::move(spare_[nextSpare_++]);
  if (const auto* line = shape.As<SegmentShape>()) {
    run->Style = std::make_unique<SegmentShape>(*line);
  } else {
    run->Style = std::make_unique<EllipseShape>(*shape.As<EllipseShape>());
  }
  pieces_.push_back({nullptr, std::move(run)});
  return pieces_.back().Packed.get();
}

bool VectorDrawing::Append(const SegmentShape& line) {
  if (!line.SegmentShape::IsFinite()) return false;
  if (unpacked_) return Append(std::make_unique<SegmentShape>(line));
  std::vector<double>& at = RunFor(line)->At;
  at.insert(at.end(), {line.X, line.Y, line.X2, line.Y2});
  ++count_;
  return true;
}

// Call this after the positions are in run.At, as the number of earlier ovals is worked out from
// it. With three black ovals in a black run and one red added, At holds 8 numbers, so 8 / 2 - 1 =
// 3 black entries are filled in before the red one. From then on each oval gets an entry, even in
// the style's own colour.
void VectorDrawing::AddFills(Run& run, const Rgb& fill, std::size_t added) {
  if (run.Fills.empty()) {
    if (fill == run.Style->FillColour) return;
    if (nextSpareFills_ < spareFills_.size()) run.Fills = std::move(spareFills_[nextSpareFills_++]);
    run.Fills.assign(run.At.size() / 2 - added, PackedColour(run.Style->FillColour));
  }
  run.Fills.insert(run.Fills.end(), added, PackedColour(fill));
}

bool VectorDrawing::Append(const EllipseShape& oval) {
  if (!oval.EllipseShape::IsFinite()) return false;
  if (unpacked_) return Append(std::make_unique<EllipseShape>(oval));
  Run& run = *RunFor(oval);
  run.At.insert(run.At.end(), {oval.X, oval.Y});
  AddFills(run, oval.FillColour, 1);
  ++count_;
  return true;
}

std::size_t VectorDrawing::AppendLines(const SegmentShape& style, const std::vector<double>& positions) {
  std::size_t kept = 0;
  SegmentShape line = style;
  // The style's own position is not tested, because each line replaces it. A style that is not
  // finite takes the slow way, where Append drops each line.
  if (unpacked_ || !(Finite(style.BorderWidth) && Finite(style.Rotation) && Finite(style.Scale))) {
    for (std::size_t i = 0; i + 3 < positions.size(); i += 4) {
      line.X = positions[i];
      line.Y = positions[i + 1];
      line.X2 = positions[i + 2];
      line.Y2 = positions[i + 3];
      kept += Append(line) ? 1 : 0;
    }
    return kept;
  }
  std::vector<double>* at = nullptr;  // the run, made at the first line kept
  for (std::size_t i = 0; i + 3 < positions.size(); i += 4) {
    const double x = positions[i], y = positions[i + 1], x2 = positions[i + 2], y2 = positions[i + 3];
    if (!(Finite(x) && Finite(y) && Finite(x2) && Finite(y2))) continue;
    // Waiting for a line that is kept avoids leaving an empty run behind when all are dropped.
    if (at == nullptr) at = &RunFor(line)->At;
    at->insert(at->end(), {x, y, x2, y2});
    ++kept;
  }
  count_ += kept;
  return kept;
}

std::size_t VectorDrawing::AppendOvals(const EllipseShape& style, const std::vector<double>& positions) {
  std::size_t kept = 0;
  EllipseShape oval = style;
  if (unpacked_ || !(Finite(style.BorderWidth) && Finite(style.Rotation) && Finite(style.Scale) &&
                     Finite(style.Width) && Finite(style.Height))) {
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
      oval.X = positions[i];
      oval.Y = positions[i + 1];
      kept += Append(oval) ? 1 : 0;
    }
    return kept;
  }
  Run* run = nullptr;  // made at the first oval kept
  for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
    const double x = positions[i], y = positions[i + 1];
    if (!(Finite(x) && Finite(y))) continue;
    if (run == nullptr) run = RunFor(oval);
    run->At.insert(run->At.end(), {x, y});
    ++kept;
  }
  // One call covers all the ovals kept, as they share a fill; it relies on their positions being
  // in the run already.
  if (run != nullptr) AddFills(*run, oval.FillColour, kept);
  count_ += kept;
  return kept;
}

VectorDrawing::OvalRoom VectorDrawing::OpenOvals(const EllipseShape& style, std::size_t count, bool eachFill,
                                                  std::size_t toCome) {
  OvalRoom room;
  room.style_ = style;
  room.count_ = count;
  if (count == 0) return room;
  if (unpacked_ || !style.EllipseShape::IsFinite()) {
    // Put writes through at_ in either case; here it points into the room's own list, which
    // CloseOvals appends oval by oval.
    room.asideAt_.resize(2 * count);
    room.asideFills_.resize(count, PackedColour(style.FillColour));
    room.at_ = room.asideAt_.data();
    if (eachFill) room.fills_ = room.asideFills_.data();
    return room;
  }
  Run& run = *RunFor(style);
  const std::size_t before = run.At.size() / 2;
  // Reserving for the later blocks too lets them, and Ahead, extend the list without moving it.
  if (run.At.capacity() < 2 * (before + count + toCome)) run.At.reserve(2 * (before + count + toCome));
  run.At.resize(2 * (before + count));
  room.at_ = run.At.data() + 2 * before;
  if (eachFill || !run.Fills.empty() || style.FillColour != run.Style->FillColour) {
    if (run.Fills.empty() && nextSpareFills_ < spareFills_.size()) run.Fills = std::move(spareFills_[nextSpareFills_++]);
    if (run.Fills.capacity() < before + count + toCome) run.Fills.reserve(before + count + toCome);
    // The first resize gives earlier ovals the run's colour if none were listed, and changes
    // nothing if they were. With 3 ovals before and 2 in the room, the second then adds 2 entries
    // in this style's fill.
    run.Fills.resize(before, PackedColour(run.Style->FillColour));
    run.Fills.resize(before + count, PackedColour(style.FillColour));
    if (eachFill) room.fills_ = run.Fills.data() + before;
  }
  room.runAt_ = &run.At;
  room.runFills_ = &run.Fills;
  room.end_ = before + count;
  // Counted on opening, so CloseOvals adds nothing for these; ovals put aside are counted by
  // Append instead.
  count_ += count;
  return room;
}

void VectorDrawing::OvalRoom::Ahead(std::size_t count) {
  // Ovals put aside have no run to extend.
  if (runAt_ == nullptr) return;
  // Within the memory kept, so that the room's ovals stay where they are
  // put; the fill colours only where the run keeps them.
  const std::size_t ovals = std::min(end_ + count, runAt_->capacity() / 2);
  // Growing the list writes zeros, which is what touches the memory. Staying within capacity keeps
  // at_ valid for the threads still putting ovals.
  if (runAt_->size() < 2 * ovals) runAt_->resize(2 * ovals);
  if (runFills_->size() < end_) return;
  const std::size_t fills = std::min(end_ + count, runFills_->capacity());
  if (runFills_->size() < fills) runFills_->resize(fills);
}

void VectorDrawing::CloseOvals(OvalRoom& room) {
  // Cuts off what Ahead added; left in place, those zeros would count as ovals at (0, 0).
  if (room.runAt_ != nullptr) {
    if (room.runAt_->size() > 2 * room.end_) room.runAt_->resize(2 * room.end_);
    if (room.runFills_->size() > room.end_) room.runFills_->resize(room.end_);
  }
  // An empty room is tested by its count, as its null at_ may equal the data pointer of an empty
  // list.
  if (room.at_ != room.asideAt_.data() || room.count_ == 0) return;
  EllipseShape oval = room.style_;
  for (std::size_t i = 0; i < room.count_; ++i) {
    oval.X = room.asideAt_[2 * i];
    oval.Y = room.asideAt_[2 * i + 1];
    oval.FillColour = UnpackedColour(room.asideFills_[i]);
    Append(oval);
  }
}

// Const, yet it rebuilds the mutable members: pieces_ is emptied, so pointers to runs, such as
// those an open OvalRoom holds, do not outlive the first call.
const VectorDrawing::Shapes& VectorDrawing::Unpacked() const {
  if (unpacked_) return shapes_;
  shapes_.reserve(count_);
  for (Piece& piece : pieces_) {
    if (piece.Single) {
      shapes_.push_back(std::move(piece.Single));
      continue;
    }
    const Run& run = *piece.Packed;
    const std::vector<double>& at = run.At;
    if (const auto* style = run.Style->As<SegmentShape>()) {
      for (std::size_t i = 0; i + 3 < at.size(); i += 4) {
        auto line = std::make_unique<SegmentShape>(*style);
        line->X = at[i];
        line->Y = at[i + 1];
        line->X2 = at[i + 2];
        line->Y2 = at[i + 3];
        shapes_.push_back(std::move(line));
      }
    } else if (const auto* style = run.Style->As<EllipseShape>()) {
      for (std::size_t i = 0; i + 1 < at.size(); i += 2) {
        auto oval = std::make_unique<EllipseShape>(*style);
        oval->X = at[i];
        oval->Y = at[i + 1];
        // Two coordinates go with one colour: i = 6 is the fourth oval, with colour 3.
        if (!run.Fills.empty()) oval->FillColour = UnpackedColour(run.Fills[i / 2]);
        shapes_.push_back(std::move(oval));
      }
    }
  }
  pieces_.clear();
  unpacked_ = true;
  return shapes_;
}

VectorDrawing::Shapes& VectorDrawing::Unpacked() {
  // The cast picks the const overload, which does the work; without it this would call itself.
  static_cast<const VectorDrawing&>(*this).Unpacked();
  return shapes_;
}

int OpacityToAlpha(double percent) {
  // NaN fails both comparisons below, so it has to be caught first. Between the limits, 40 percent
  // gives 40 * 2.55 = 102.
  if (std::isnan(percent)) return 0;
  if (percent <= 0) return 0;
  if (percent >= 100) return 255;
  return RoundToInt(percent * 2.55);
}

}  // namespace Platform
