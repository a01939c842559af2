#include "plots/trivariatedrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "numerics/axes.h"
#include "numerics/matrix.h"
#include "platform/checked.h"
#include "plot/graphs.h"
#include "plots/trivariatewindow.h"

namespace {

const Platform::Rgb kBlack{0, 0, 0};
// The box behind each axis title.
const Platform::Rgb kTitleBox{255, 255, 255};
constexpr double kPi = 3.14159265358979323846;
constexpr Integer kPointsWhileTurning = Plot3DWindow::kPointsWhileTurning;
double CubeCoordinate(double v, double min, double max) { return Plot3DWindow::CubeCoordinate(v, min, max); }

// Widens [low, high] so that a mark reaching `below` pixels from its centre
// toward the low end, and `above` toward the high end, still lies inside a
// plot `pixels` long. A range of no width is left to the axis, which widens
// it about its one value; a plot too small to hold the margins is left as
// it is.
void PadRange(double& low, double& high, double below, double above, double pixels) {
  const double room = pixels - below - above;
  if (!(high > low) || !(room > pixels / 2)) return;
  const double perPixel = (high - low) / room;
  low -= below * perPixel;
  high += above * perPixel;
}

// The move, in whole pixels down (up when negative), that takes a title's
// box clear of the boxes of the titles placed before it: none where it is
// clear already, else the smallest move up or down that clears them all and
// keeps the box between rows 0 and `height`. Nothing when no move does.
std::optional<double> TitleShift(const TextBox& box, const std::vector<TextBox>& taken, double height) {
  auto moved = [&](double d) { return TextBox{box.Left, box.Top + d, box.Right, box.Bottom + d}; };
  auto clear = [&](const TextBox& b) {
    return std::none_of(taken.begin(), taken.end(), [&](const TextBox& o) { return o.Overlaps(b); });
  };
  if (clear(box)) return 0.0;
  std::optional<double> best;
  for (const TextBox& o : taken) {
    for (double d : {std::floor(o.Top - box.Bottom), std::ceil(o.Bottom - box.Top)}) {
      const TextBox b = moved(d);
      if (b.Top < 0 || b.Bottom > height || !clear(b)) continue;
      if (!best || std::fabs(d) < std::fabs(*best)) best = d;
    }
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------------------
// Scatter tab

void TrivariateDrawing::Line3D(PlotClass& P, double x1, double y1, double z1, double x2, double y2, double z2) const {
  ScreenPoint a = View.ScreenCoords(x1, y1, z1), b = View.ScreenCoords(x2, y2, z2);
  P.DrawLine(a.Column, a.Row, b.Column, b.Row);
}

void TrivariateDrawing::DrawPoint(PlotClass& P, double x, double y, double z) const {
  ScreenPoint c = View.ScreenCoords(x, y, z);
  P.ColourPoint(std::trunc(c.Column), std::trunc(c.Row));
}

void TrivariateDrawing::FitView(ViewThreeD& view, double width, double height) {
  view.CX = width / 2;
  view.CY = height / 2;
  view.Magnification = 20 * std::min(width, height);
}

bool TrivariateDrawing::Stopped(Integer i) const {
  // A look at the flag every few thousand points costs nothing beside them.
  return Cancelled && (i & 0x3fff) == 0 && Cancelled->load();
}

void TrivariateDrawing::Cube(PlotClass& P) {
  const TrivariateResult& r = *Result;
  const TrivariateSettings& s = Shown;
  P.Clear();
  const double w = P.SurfaceWidth(), hgt = P.SurfaceHeight();
  FitView(View, w, hgt);
  P.SetColour(kBlack);
  const TrivariatePoints& p = r.Points;
  const Integer n = p.Count();
  if (n < 1) return;
  if (s.Box) {
    P.SetColour({200, 200, 200});
    static const double edges[9][6] = {{1, 1, 1, -1, 1, 1},   {-1, 1, 1, -1, 1, -1}, {-1, 1, 1, -1, -1, 1},
                                       {1, 1, 1, 1, -1, 1},   {1, -1, 1, -1, -1, 1}, {1, -1, 1, 1, -1, -1},
                                       {1, 1, 1, 1, 1, -1},   {1, 1, -1, -1, 1, -1}, {1, 1, -1, 1, -1, -1}};
    for (const auto& e : edges) Line3D(P, e[0], e[1], e[2], e[3], e[4], e[5]);
    P.SetColour(kBlack);
  }
  DrawAxes(P, P.TextHeight());

  const double xmin = r.Xmin, xmax = r.Xmax, ymin = r.Ymin, ymax = r.Ymax;
  const double zmin = r.Zmin, zmax = r.Zmax;
  auto at = [&](Integer i) {
    const auto k = static_cast<std::size_t>(i);
    return std::array<double, 3>{CubeCoordinate(p.X[k], xmin, xmax), CubeCoordinate(p.Y[k], ymin, ymax),
                                 CubeCoordinate(p.Z[k], zmin, zmax)};
  };
  const Integer step = Turning && n > kPointsWhileTurning ? (n + kPointsWhileTurning - 1) / kPointsWhileTurning : 1;
  if (s.XIsObservation) {
    P.SetColour(Graphs::Lighten(kBlack));
    for (Integer i = 1; i <= n - 1; i += step) {
      if (Stopped(i)) return;
      auto a = at(i), b = at(std::min(i + step, n));
      Line3D(P, a[0], a[1], a[2], b[0], b[1], b[2]);
    }
  }
  P.Opacity = 80;
  for (Integer i = 1; i <= n; i += step) {
    if (Stopped(i)) return;
    P.CurrentObservation = p.Map[static_cast<std::size_t>(i)];
    auto a = at(i);
    DrawPoint(P, a[0], a[1], a[2]);
  }
  P.Opacity = 100;
  if (r.Fitted) {
    const SurfaceGrid& grid = r.Surface;
    P.SetColour(Graphs::Lighten(kBlack));
    if (grid.Solved) {
      DrawMesh(P, grid, zmin, zmax);
    } else {
      P.DrawStringCenter(Matrix::CouldNotSolveMessage, static_cast<Integer>(w / 2), 0);
    }
  }
  DrawTitles(P, P.TextHeight());
}

void TrivariateDrawing::DrawMesh(PlotClass& P, const SurfaceGrid& grid, double zmin, double zmax) const {
  const Integer rows = grid.Cells.Rows(), columns = grid.Cells.Columns();
  auto c = [&](Integer i, Integer j) { return CubeCoordinate(grid.Cells(i, j), zmin, zmax); };
  auto inside = [](double v) { return std::fabs(v) <= 1; };  // false for NaN
  auto place = [](Integer step, Integer steps) { return 2 * static_cast<double>(step) / static_cast<double>(steps) - 1; };
  for (Integer i = 0; i <= rows; ++i) {
    const double y = place(i, rows);
    for (Integer j = 0; j < columns; ++j) {
      if (inside(c(i, j)) && inside(c(i, j + 1))) Line3D(P, place(j, columns), y, c(i, j), place(j + 1, columns), y, c(i, j + 1));
    }
  }
  for (Integer j = 0; j <= columns; ++j) {
    const double x = place(j, columns);
    for (Integer i = 0; i < rows; ++i) {
      if (inside(c(i, j)) && inside(c(i + 1, j))) Line3D(P, x, place(i, rows), c(i, j), x, place(i + 1, rows), c(i + 1, j));
    }
  }
}

void TrivariateDrawing::DrawAxes(PlotClass& P, double h) const {
  const TrivariateResult& r = *Result;
  const TrivariateSettings& s = Shown;
  // Each axis's range is the result's, worked out once with the points.
  struct Axis {
    double min, max;
    double end[3];
  };
  const Axis axes[3] = {{r.Xmin, r.Xmax, {1, -1, -1}}, {r.Ymin, r.Ymax, {-1, 1, -1}}, {r.Zmin, r.Zmax, {-1, -1, 1}}};
  for (int a = 0; a < 3; ++a) {
    const Axis& axis = axes[a];
    P.SetColour(kBlack);
    ScreenPoint o = View.ScreenCoords(-1, -1, -1), e = View.ScreenCoords(axis.end[0], axis.end[1], axis.end[2]);
    P.DrawLine(o.Column, o.Row, e.Column, e.Row);
    const double min = axis.min, max = axis.max;
    // No tick marks over an empty range: the variable stands at the middle.
    if (!s.Ticks || !(max > min)) continue;
    std::vector<double> ticks;
    std::vector<String> labels;
    Numerics::Axes(min, max, ticks, labels, 100);
    for (std::size_t i = 0; i < ticks.size() && i < labels.size(); ++i) {
      const double u = CubeCoordinate(ticks[i], min, max);
      ScreenPoint foot, tip;
      if (a == 0) {
        foot = View.ScreenCoords(u, -1, -1);
        tip = View.ScreenCoords(u, -1.05, -1);
      } else if (a == 1) {
        foot = View.ScreenCoords(-1, u, -1);
        tip = View.ScreenCoords(-1.05, u, -1);
      } else {
        foot = View.ScreenCoords(-1, -1, u);
        tip = View.ScreenCoords(-1.05, -1.05, u);
      }
      P.DrawLine(foot.Column, foot.Row, tip.Column, tip.Row);
      if (a == 1) {
        P.DrawStringRightBottom(labels[i], tip.Column - 2, tip.Row + h / 2);
      } else {
        P.DrawStringLeftBottom(labels[i], tip.Column + 2, tip.Row + h / 2);
      }
    }
  }
}

void TrivariateDrawing::DrawTitles(PlotClass& P, double h) const {
  const TrivariateSettings& s = Shown;
  // Each title's anchor by its axis's end: the x and z titles centred on a
  // whole pixel, the y title ending at its point. A turn can bring two ends
  // together on the screen; a title that would then cover one placed before
  // it moves up or down until it is clear (TitleShift), or is left out.
  struct Title {
    String text;
    double x = 0, y = 0;
    bool centred = true;
    std::optional<double> shift;  // none: left out
    TextBox box;                  // where it is drawn
  };
  Title titles[3];
  {
    ScreenPoint e = View.ScreenCoords(1, -1, -1);
    titles[0] = {AxisTransforms::Label(s.XVariable, s.XTransform), std::trunc(e.Column), std::trunc(e.Row), true, {}, {}};
    ScreenPoint y = View.ScreenCoords(-1, 1.1, -1.1);
    titles[1] = {AxisTransforms::Label(s.YVariable, s.YTransform), y.Column, y.Row, false, {}, {}};
    ScreenPoint z = View.ScreenCoords(-1, -1, 1.1);
    titles[2] = {AxisTransforms::Label(s.ZVariable, s.ZTransform), std::trunc(z.Column), std::trunc(z.Row - h), true, {}, {}};
  }
  // A title stays on the canvas, its light box too: one wider than the
  // canvas is cut about an ellipsis to fit it, and one its axis end puts
  // past an edge moves in along its row.
  const auto boxOf = [&P](const Title& t) {
    return t.centred ? P.CenterStringBox(t.text, Platform::TruncToInteger(t.x), Platform::TruncToInteger(t.y))
                     : P.RightStringBox(t.text, t.x, t.y);
  };
  const double margin = 3, width = P.SurfaceWidth();
  if (width > 2 * margin) {
    for (Title& t : titles) {
      t.text = P.FittedText(t.text, width - 2 * margin);
      const TextBox box = boxOf(t);
      if (box.Left < margin) {
        t.x += std::ceil(margin - box.Left);
      } else if (box.Right > width - margin) {
        t.x -= std::ceil(box.Right - (width - margin));
      }
    }
  }
  std::vector<TextBox> taken;
  for (Title& t : titles) {
    const TextBox box = boxOf(t);
    t.shift = TitleShift(box, taken, P.SurfaceHeight());
    if (!t.shift) continue;
    t.box = {box.Left, box.Top + *t.shift, box.Right, box.Bottom + *t.shift};
    taken.push_back(t.box);
  }
  // The titles and their boxes are no observation's marks.
  P.CurrentObservation = 0;
  for (const Title& t : titles) {
    if (!t.shift) continue;
    // Over black dots a bare title is hard to read: each stands on a light
    // box a little larger than its text.
    P.Opacity = 100;
    P.SetColour(kTitleBox);
    P.FillRect(t.box.Left - 2, t.box.Top - 1, t.box.Right - t.box.Left + 4, t.box.Bottom - t.box.Top + 2);
    P.SetColour(kBlack);
    if (t.centred) {
      P.DrawStringCenter(t.text, Platform::TruncToInteger(t.x), Platform::TruncToInteger(t.y + *t.shift));
    } else {
      P.DrawStringRight(t.text, t.x, t.y + *t.shift);
    }
  }
}

// ---------------------------------------------------------------------------
// Bubble tab

void TrivariateDrawing::Bubbles(PlotClass& P) const {
  const TrivariateResult& result = *Result;
  const TrivariateSettings& s = Shown;
  const TrivariatePoints& p = result.Points;
  P.Clear();
  const Integer n = p.Count();
  if (n < 1) {
    P.Opacity = 100;
    return;
  }
  const double r = 2 + 20 * MarkSize;
  const bool bubble = s.Shape == BubbleShape::Bubble;
  // The ranges leave room for the largest mark at the scale drawn (the
  // bubble of the largest z; or a needle, which points left, up or right,
  // and below it only the dot), so that no mark at the edge of the data is
  // cut by the canvas or lies over an axis. One pixel more holds the
  // outline and the whole-pixel centre.
  const double margin = std::ceil(bubble ? 2 + r : std::max(2.0, 1.5 * r)) + 1;
  const double belowMargin = bubble ? margin : 3;
  P.Xmin = result.Xmin;
  P.Xmax = result.Xmax;
  P.Ymin = result.Ymin;
  P.Ymax = result.Ymax;
  PadRange(P.Ymin, P.Ymax, belowMargin, margin, static_cast<double>(P.Height()));
  P.VerticalAxis(AxisTransforms::Label(s.YVariable, s.YTransform));
  // The vertical axis has set Left for its labels: the width is known now.
  PadRange(P.Xmin, P.Xmax, margin, margin, static_cast<double>(P.Width()));
  P.HorizontalAxis(AxisTransforms::Label(s.XVariable, s.XTransform));
  const double zmin = result.Zmin, zmax = result.Zmax;
  for (Integer i = 1; i <= n; ++i) {
    if (Stopped(i)) return;
    const auto k = static_cast<std::size_t>(i);
    const double px = std::trunc(P.XTransform(p.X[k]));
    const double py = std::trunc(P.YTransform(p.Y[k]));
    // A constant z gives every mark the middle of the scale.
    const double sz = zmax > zmin ? (p.Z[k] - zmin) / (zmax - zmin) : 0.5;
    P.CurrentObservation = p.Map[k];
    P.SetObservationColour();
    if (bubble) {
      P.Opacity = 20;
      // The radius to an eighth of a pixel, finer than a screen shows: the
      // canvas draws each size of disc once and copies it, and a hundred
      // thousand distinct sizes would each be drawn afresh.
      const double radius = 2 + std::round(8 * r * std::sqrt(sz)) / 8;
      P.DrawOval(px, py, radius, radius);
    } else {
      P.FillCircle(px, py, 2);
      P.DrawLine(px, py, px + 1.5 * r * std::cos(kPi * (1 - sz)), py - 1.5 * r * std::sin(kPi * sz));
    }
    P.SX.push_back(static_cast<Integer>(px));
    P.SY.push_back(static_cast<Integer>(py));
    P.SObs.push_back(p.Map[k]);
  }
  P.Opacity = 100;
}
