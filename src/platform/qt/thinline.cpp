#include "platform/qt/thinline.h"

#include <algorithm>
#include <cmath>

#include "platform/qt/pixelblend.h"

namespace Platform {

namespace {

// How far beyond the image a line's ends may lie and still be drawn here:
// it bounds a row's cells by the image's width.
constexpr double kReach = 4;
// A row of a short line's cells is summed on the stack.
constexpr std::size_t kFewCells = 16;
// The longest line drawn here, in pixels: longer ones cost the painter's
// stroker less, a row at a time, than they cost here.
constexpr double kLongest = 8;

// An edge of the line's rectangle, top to bottom, and whether it ran down
// (+1) or up (−1) around the rectangle. Left without initial values (as is
// Piece): arrays of them are made for every line and every row, and each
// is set before it is read.
struct Edge {
  double X0, Y0, X1, Y1, Slope;  // Slope: x per y
  double Sign;
};

// The part of an edge within one row, its y from the row's top (0 to 1).
struct Piece {
  double Xa, Ya, Xb, Yb, Sign;
};

// Adds a piece's covered area to a row's cells, cell 0 being pixel
// column `base`: within each cell the piece crosses, the area to its right
// goes to that cell, and the whole of its height to every cell further
// right (through the next cell's sum, the sums being added up along the
// row). A piece is straight, so its height splits over the cells as its
// width does, and the area right of it in a cell is its height there
// times the part of the cell beyond its middle.
void AddPiece(double* sums, double base, const Piece& p) {
  const double height = p.Sign * (p.Yb - p.Ya);
  const double left = std::min(p.Xa, p.Xb), right = std::max(p.Xa, p.Xb);
  const double first = std::floor(left);
  if (right <= first + 1) {
    const double middle = (left + right) / 2 - first;
    const auto c = static_cast<std::size_t>(first - base);
    sums[c] += height * (1 - middle);
    sums[c + 1] += height * middle;
    return;
  }
  const double perWidth = height / (right - left);
  for (double cell = first; cell < right; cell += 1) {
    const double from = std::max(left, cell), to = std::min(right, cell + 1);
    if (to <= from) continue;
    const double part = perWidth * (to - from), middle = (from + to) / 2 - cell;
    const auto c = static_cast<std::size_t>(cell - base);
    sums[c] += part * (1 - middle);
    sums[c + 1] += part * middle;
  }
}

}  // namespace

bool ThinLines::Suits(int width, int height, double x1, double y1, double x2, double y2, double w) {
  const double wide = width, high = height;
  auto inside = [](double v, double size) { return v >= -kReach && v <= size + kReach; };
  const double dx = x2 - x1, dy = y2 - y1;
  return w > 0 && w <= 1 && inside(x1, wide) && inside(x2, wide) && inside(y1, high) && inside(y2, high) &&
         dx * dx + dy * dy <= kLongest * kLongest;
}

void ThinLines::Blend(const LinePixels& t, double x1, double y1, double x2, double y2, double w,
                      std::uint32_t premultiplied) {
  if (!(w > 0) || premultiplied == 0) return;
  const double dx = x2 - x1, dy = y2 - y1, length = std::sqrt(dx * dx + dy * dy);
  double ux = 1, uy = 0;
  if (length > 0) {
    ux = dx / length;
    uy = dy / length;
  }
  const double half = w / 2, ax = ux * half, ay = uy * half, nx = -uy * half, ny = ux * half;
  const double cx[4] = {x1 - ax + nx, x2 + ax + nx, x2 + ax - nx, x1 - ax - nx};
  const double cy[4] = {y1 - ay + ny, y2 + ay + ny, y2 + ay - ny, y1 - ay - ny};
  // The sides run along the line and the ends across it: two slopes.
  const double along = uy != 0 ? ux / uy : 0, across = ux != 0 ? -uy / ux : 0;
  Edge edges[4];
  int count = 0;
  double top = cy[0], bottom = cy[0];
  for (int i = 0; i < 4; ++i) {
    top = std::min(top, cy[i]);
    bottom = std::max(bottom, cy[i]);
    const int j = (i + 1) % 4;
    if (cy[i] == cy[j]) continue;  // a level edge covers no height
    Edge& e = edges[count++];
    const bool down = cy[i] < cy[j];
    e.X0 = down ? cx[i] : cx[j];
    e.Y0 = down ? cy[i] : cy[j];
    e.X1 = down ? cx[j] : cx[i];
    e.Y1 = down ? cy[j] : cy[i];
    e.Slope = i % 2 == 0 ? along : across;
    e.Sign = down ? 1 : -1;
  }
  if (count == 0) return;
  const int firstRow = std::max(static_cast<int>(std::floor(top)), t.Top);
  const int lastRow = std::min(static_cast<int>(std::ceil(bottom)) - 1, t.Bottom);
  const std::uint64_t lanes = PixelBlend::Spread(premultiplied);
  for (int row = firstRow; row <= lastRow; ++row) {
    const double above = row, below = row + 1.0;
    Piece pieces[4];
    int n = 0;
    double least = 0, most = 0;
    for (int i = 0; i < count; ++i) {
      const Edge& e = edges[i];
      const double a = std::max(e.Y0, above), b = std::min(e.Y1, below);
      if (a >= b) continue;
      // The edge's own ends where they lie in the row, not worked out again.
      const double xa = a == e.Y0 ? e.X0 : e.X0 + (a - e.Y0) * e.Slope;
      const double xb = b == e.Y1 ? e.X1 : e.X0 + (b - e.Y0) * e.Slope;
      pieces[n++] = Piece{xa, a - above, xb, b - above, e.Sign};
      if (n == 1) least = most = xa;
      least = std::min({least, xa, xb});
      most = std::max({most, xa, xb});
    }
    if (n == 0) continue;
    const double base = std::floor(least);
    const auto cells = static_cast<std::size_t>(std::floor(most) - base) + 2;
    double few[kFewCells];
    double* sums = few;
    if (cells <= kFewCells) {
      for (std::size_t c = 0; c < cells; ++c) few[c] = 0;
    } else {
      many_.assign(cells, 0.0);
      sums = many_.data();
    }
    for (int i = 0; i < n; ++i) AddPiece(sums, base, pieces[i]);
    auto* line = reinterpret_cast<std::uint32_t*>(t.Bits + static_cast<std::ptrdiff_t>(row) * t.Stride);
    const int first = static_cast<int>(base);
    double sum = 0;
    for (std::size_t c = 0; c < cells; ++c) {
      sum += sums[c];
      const int x = first + static_cast<int>(c);
      if (x < t.Left || x > t.Right) continue;
      const double covered = std::abs(sum);
      const unsigned alpha = covered >= 1 ? 255u : static_cast<unsigned>(covered * 255 + 0.5);
      if (alpha != 0) PixelBlend::Over(line[x], lanes, alpha);
    }
  }
}

}  // namespace Platform
