#pragma once
// The picture of the Snowflake window (learn/snowflakewindow.h): a vector
// picture, 300 by 340, of a white background the size of the canvas and the
// 3·4^depth segments of the three Koch curves that replace the sides of the
// triangle (150, 42), (25, 258), (275, 258), each new point outside the
// triangle.

#include <memory>

#include "platform/vectorpicture.h"

namespace Learn {

// The picture for a canvas of the given size.
std::unique_ptr<Platform::VectorDrawing> SnowflakePicture(Integer depth, double canvasWidth, double canvasHeight);
// Appends the segments of one Koch curve from (x1, y1) to (x2, y2).
void SnowflakeEdge(Platform::VectorDrawing& picture, double x1, double y1, double x2, double y2, Integer depth);

}  // namespace Learn
