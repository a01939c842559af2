#include "platform/vectorpicture.h"

#include <cmath>

#include "platform/checked.h"

namespace Platform {

namespace {
bool Finite(double a) { return std::isfinite(a); }
}  // namespace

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
  return ShapeBase::IsFinite() && Finite(Width) && Finite(Height) && Columns >= 0 && Rows >= 0 &&
         Pixels.size() == static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows);
}

VectorDrawing::VectorDrawing(Integer width, Integer height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

bool VectorDrawing::Append(std::unique_ptr<ShapeBase> shape) {
  if (!shape || !shape->IsFinite()) return false;
  shapes_.push_back(std::move(shape));
  return true;
}

int OpacityToAlpha(double percent) {
  if (std::isnan(percent)) return 0;
  if (percent <= 0) return 0;
  if (percent >= 100) return 255;
  return RoundToInt(percent * 2.55);
}

}  // namespace Platform
