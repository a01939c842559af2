#pragma once
// Private to the platform layer's drawing: a large drawing on an image split
// into bands of rows, each drawn on its own thread of the pool, the bands
// together the very picture drawn in one pass.

#include <QPainter>
#include <QThreadPool>

#include <cstddef>
#include <functional>

#include "platform/qt/render_pass.h"
#include "platform/vectorpicture.h"

namespace Platform::Render {

// Runs each job on a thread of the pool and waits for them all; the first
// failure is thrown again here.
void RunOnPool(QThreadPool& pool, std::size_t count, const std::function<void(std::size_t)>& job);

// Draws the drawing in bands, each on a thread of the pool, and returns how
// many; 0 (having drawn nothing) where the painter's image cannot be drawn
// so or the drawing is not worth it. The wide lines at its end are drawn
// after the bands, in one pass (which leaves out those covered).
// forced: 0 lets the drawing's size choose the bands, more draws that many
// of even height wherever bands may be.
int DrawInBands(QPainter& painter, const VectorDrawing& drawing, double x, double y, Shortcuts ways,
                QThreadPool& pool, int forced);

}  // namespace Platform::Render
