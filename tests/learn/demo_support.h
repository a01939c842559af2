/*
 * Filters a drawn picture by shape type, so that a test can check the lines and labels themselves;
 * the lists hold pointers to shapes, not copies, so read them while the picture lives.
 */
#pragma once
// Reading back what a demonstration drew: the shapes of its plot's picture.

#include <vector>

#include "platform/vectorpicture.h"
#include "plot/plotclass.h"

namespace LearnSupport {

// Only an exact colour match counts; none gives an empty list.
inline std::vector<const Platform::SegmentShape*> SegmentsOf(const Platform::VectorDrawing& picture,
                                                             Platform::Rgb colour) {
  std::vector<const Platform::SegmentShape*> found;
  for (const auto& shape : picture)
    if (const auto* s = shape->As<Platform::SegmentShape>(); s && s->BorderColour == colour) found.push_back(s);
  return found;
}

// Labels of every colour are kept, in drawing order.
inline std::vector<const Platform::LabelShape*> LabelsOf(const Platform::VectorDrawing& picture) {
  std::vector<const Platform::LabelShape*> found;
  for (const auto& shape : picture)
    if (const auto* l = shape->As<Platform::LabelShape>()) found.push_back(l);
  return found;
}

}  // namespace LearnSupport
