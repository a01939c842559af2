/*
 * Draws a Koch snowflake by recursion: each side is split into four shorter edges until the depth
 * runs out, and only those last edges become segments. The picture starts with its background box,
 * then takes the three sides in turn. The triangle's coordinates are fixed, so the canvas size
 * changes the background alone.
 */
#include "learn/snowflake.h"

#include <cmath>
#include <cstddef>

namespace Learn {

void SnowflakeEdge(Platform::VectorDrawing& picture, double x1, double y1, double x2, double y2, Integer depth) {
  if (depth <= 0) {
    auto segment = std::make_unique<Platform::SegmentShape>();
    segment->X = x1;
    segment->Y = y1;
    segment->X2 = x2;
    segment->Y2 = y2;
    picture.Append(std::move(segment));
    return;
  }
  const double ax = x1 + (x2 - x1) / 3, ay = y1 + (y2 - y1) / 3;
  const double bx = x2 + (x1 - x2) / 3, by = y2 + (y1 - y2) / 3;
  // The apex over the middle third, on the right of the direction of travel.
  const double root3 = std::sqrt(3.0);
  // From (0, 0) to (3, 0) the apex is (1.5, 0.866), which is below the line as y grows downwards.
  // The sides must keep their present direction of travel, or the bumps would point inwards.
  const double tx = x1 + (x2 - x1) / 2 + ((y1 - y2) / 2) / root3;
  const double ty = y1 + (y2 - y1) / 2 + ((x2 - x1) / 2) / root3;
  SnowflakeEdge(picture, bx, by, x2, y2, depth - 1);
  SnowflakeEdge(picture, tx, ty, bx, by, depth - 1);
  SnowflakeEdge(picture, ax, ay, tx, ty, depth - 1);
  SnowflakeEdge(picture, x1, y1, ax, ay, depth - 1);
}

std::unique_ptr<Platform::VectorDrawing> SnowflakePicture(Integer depth, double canvasWidth, double canvasHeight) {
  auto picture = std::make_unique<Platform::VectorDrawing>(300, 340);
  // Three curves of 4^depth segments plus the background: 3073 shapes at depth 5. The depth must
  // not be negative here, since it sets a shift count.
  picture->Reserve(3 * (std::size_t{1} << (2 * depth)) + 1);
  auto background = std::make_unique<Platform::BoxShape>();
  background->X = canvasWidth / 2;
  background->Y = canvasHeight / 2;
  background->Width = canvasWidth;
  background->Height = canvasHeight;
  background->FillColour = Platform::Rgb(255, 255, 255);
  picture->Append(std::move(background));
  SnowflakeEdge(*picture, 275, 258, 150, 42, depth);
  SnowflakeEdge(*picture, 150, 42, 25, 258, depth);
  SnowflakeEdge(*picture, 25, 258, 275, 258, depth);
  return picture;
}

}  // namespace Learn
