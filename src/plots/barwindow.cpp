#include "plots/barwindow.h"

#include <algorithm>
#include <cmath>

#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/graphs.h"
#include "plots/categoricalcolours.h"
#include "plots/categoricaltally.h"

namespace {

using Platform::At;
using Platform::TruncToInteger;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

double Trunc(double x) { return static_cast<double>(TruncToInteger(x)); }

using CategoricalColours::CodeOf;
using CategoricalColours::Colouring;
using CategoricalColours::LevelOf;
using CategoricalColours::PresentOf;

// Shapes narrower than this many pixels across are not drawn: they cannot
// show, and an identifier-like colour variable would give millions of them.
constexpr double kThinnest = 1.0;

// The bars of the single-colour chart (no colouring, or a numeric one).
void DrawPlainBars(PlotClass& p, const LevelCounts& counts, Integer n, const Colouring& colour,
                   bool horizontal, bool proportions, double& slot) {
  const double scale = proportions ? 1.0 / Trunc(counts.Total) : 1.0;
  const String title = proportions ? "Proportion" : "Count";
  if (horizontal) {
    p.Xmin = 0;
    p.Xmax = counts.Maximum * scale;
    p.HorizontalAxis(title);
    p.Opacity = 90;
  } else {
    p.Ymin = 0;
    p.Ymax = counts.Maximum * scale;
    p.VerticalAxis(title);
    slot = static_cast<double>(p.Width()) / static_cast<double>(n);
  }
  const bool shaded = colour.Kind == Colouring::Continuous;
  // The bar of level i for `count` observations, filled or outlined.
  auto bar = [&](Integer i, double count, void (PlotClass::*draw)(double, double, double, double)) {
    const double k = static_cast<double>(i);
    if (horizontal) {
      const double centre = Trunc(static_cast<double>(p.Bottom) - k * slot + slot / 2);
      (p.*draw)(p.Left, centre - 0.4 * slot, p.Width() * count / counts.Maximum, 0.8 * slot);
    } else {
      const double centre = Trunc(static_cast<double>(p.Left) + k * slot - slot / 2);
      (p.*draw)(centre - 0.4 * slot, p.Bottom, 0.8 * slot, -p.Height() * count / counts.Maximum);
    }
  };
  // With more levels than the axis has pixels, each pixel column (or row)
  // shows the tallest of the bars that fall in it, one pixel across.
  const Integer columns = TruncToInteger(horizontal ? p.Height() : p.Width());
  if (columns > 0 && n > columns) {
    for (Integer c = 0; c < columns; ++c) {
      const Integer first = c * n / columns + 1, last = (c + 1) * n / columns;
      Integer tallest = 0;
      for (Integer i = first; i <= last; ++i)
        if (tallest == 0 || At(counts.Count, i) > At(counts.Count, tallest)) tallest = i;
      const double count = tallest > 0 ? At(counts.Count, tallest) : 0;
      if (count <= 0) continue;
      const Integer coloured = At(counts.Coloured, tallest);
      auto pixel = [&](double length) {
        if (horizontal) {
          p.FillRect(p.Left, static_cast<double>(p.Bottom - c - 1), p.Width() * length / counts.Maximum, 1);
        } else {
          p.FillRect(static_cast<double>(p.Left + c), p.Bottom, 1, -p.Height() * length / counts.Maximum);
        }
      };
      if (coloured > 0) {
        p.SetColour(shaded ? Graphs::ShadeColour(At(counts.Shade, tallest) / static_cast<double>(coloured)) : kBlack);
        pixel(count);
      }
      if (static_cast<double>(coloured) < count) {
        p.SetColour(Graphs::ShadeColour(-1));
        pixel(count - static_cast<double>(coloured));
      }
    }
    return;
  }
  for (Integer i = 1; i <= n; ++i) {
    const double count = At(counts.Count, i);
    if (count <= 0) continue;
    const Integer coloured = At(counts.Coloured, i);
    if (coloured > 0) {
      p.SetColour(shaded ? Graphs::ShadeColour(At(counts.Shade, i) / static_cast<double>(coloured)) : kBlack);
      bar(i, count, &PlotClass::FillRect);
    }
    // The observations without a colour value, at the base.
    if (static_cast<double>(coloured) < count) {
      p.SetColour(Graphs::ShadeColour(-1));
      bar(i, count - static_cast<double>(coloured), &PlotClass::FillRect);
    }
    p.SetColour(kBlack);
    bar(i, count, &PlotClass::DrawRect);
  }
}

// The bars broken down by a categorical colour variable. False when no
// observation has both values (nothing more is drawn).
bool DrawColourBars(PlotClass& p, const ColourTable& t, Integer n, const Colouring& colour, bool horizontal,
                    bool proportions, bool stacked, double& slot) {
  if (t.Total <= 0) return false;
  const Integer m = colour.Levels;
  double countMax = 0, propMax = 0;
  for (Integer i = 1; i <= n; ++i) {
    if (stacked) {
      countMax = std::max(countMax, At(t.RowTotal, i));
      continue;
    }
    for (const LevelTally::Cell& cell : At(t.Rows, i)) {
      const double c = static_cast<double>(cell.Count);
      countMax = std::max(countMax, c);
      if (c / At(t.RowTotal, i) > propMax) propMax = c / At(t.RowTotal, i);
    }
  }
  if (stacked) propMax = 1;
  const double end = proportions ? propMax : countMax;
  const String title = proportions ? "Proportion" : "Count";
  if (horizontal) {
    slot = static_cast<double>(p.Height()) / static_cast<double>(n);
    p.Xmin = 0;
    p.Xmax = end;
    p.HorizontalAxis(title);
    p.Opacity = 90;
  } else {
    p.Ymin = 0;
    p.Ymax = end;
    p.VerticalAxis(title);
    slot = static_cast<double>(p.Width()) / static_cast<double>(n);
  }
  const double extent = horizontal ? p.Width() : p.Height();
  const double left = p.Left, bottom = p.Bottom;
  // With more levels than the axis has pixels, each pixel column (or row)
  // shows the stack of the tallest level that falls in it, one pixel across.
  const Integer columns = TruncToInteger(horizontal ? p.Height() : p.Width());
  if (stacked && columns > 0 && n > columns) {
    for (Integer c = 0; c < columns; ++c) {
      const Integer first = c * n / columns + 1, last = (c + 1) * n / columns;
      Integer tallest = 0;
      for (Integer i = first; i <= last; ++i)
        if (tallest == 0 || At(t.RowTotal, i) > At(t.RowTotal, tallest)) tallest = i;
      if (tallest == 0 || At(t.RowTotal, tallest) <= 0) continue;
      const double r = At(t.RowTotal, tallest);
      double running = 0;
      for (const LevelTally::Cell& cell : At(t.Rows, tallest)) {
        const double ci = static_cast<double>(cell.Count);
        const double sz = proportions ? extent * (ci / r) : extent * (ci / countMax);
        if (sz >= kThinnest) {
          p.SetColour(Numerics::GroupColour(cell.B));
          if (horizontal) {
            p.FillRect(left + running, bottom - static_cast<double>(c) - 1, sz, 1);
          } else {
            p.FillRect(left + static_cast<double>(c), bottom - running, 1, -sz);
          }
        }
        running += sz;
      }
    }
    return true;
  }
  for (Integer i = 1; i <= n; ++i) {
    const double r = At(t.RowTotal, i);
    const auto& cells = At(t.Rows, i);
    if (stacked) {
      const double centre = horizontal ? Trunc(bottom - static_cast<double>(i) * slot + slot / 2)
                                       : Trunc(left + static_cast<double>(i) * slot - slot / 2);
      double running = 0;
      for (const LevelTally::Cell& cell : cells) {
        const double c = static_cast<double>(cell.Count);
        const double s = proportions ? extent * (c / r) : extent * (c / countMax);
        if (s >= kThinnest) {
          p.SetColour(Numerics::GroupColour(cell.B));
          if (horizontal) {
            p.FillRect(left + running, centre - 0.4 * slot, s, 0.8 * slot);
          } else {
            p.FillRect(centre - 0.4 * slot, bottom - running, 0.8 * slot, -s);
          }
        }
        running += s;
      }
      const double length = proportions ? extent : extent * (r / countMax);
      p.SetColour(kBlack);
      if (horizontal) {
        p.DrawRect(left, centre - 0.4 * slot, length, 0.8 * slot);
      } else {
        p.DrawRect(centre - 0.4 * slot, bottom, 0.8 * slot, -length);
      }
      continue;
    }
    // Side by side: m sub-bars of whole pixels; none when they would be
    // thinner than a pixel.
    const Integer thick = TruncToInteger(0.8 * slot / static_cast<double>(m));
    if (static_cast<double>(thick) < kThinnest) continue;
    const double t2 = static_cast<double>(thick) / 2;
    const double edge = horizontal ? Trunc(bottom - static_cast<double>(i) * slot + slot / 2 + 0.4 * slot)
                                   : Trunc(left + static_cast<double>(i) * slot - slot / 2 - 0.4 * slot);
    std::size_t next = 0;
    for (Integer j = 1; j <= m; ++j) {
      double c = 0;
      if (next < cells.size() && cells[next].B == j) c = static_cast<double>(cells[next++].Count);
      double s = 0;
      if (c > 0) s = proportions ? extent * (c / r) / propMax : extent * c / countMax;
      const double tj = static_cast<double>(thick * j);
      const double centre = horizontal ? Trunc(edge - tj + t2) : Trunc(edge + tj - t2);
      auto rect = [&](void (PlotClass::*draw)(double, double, double, double)) {
        if (horizontal) {
          (p.*draw)(left, centre - t2, s, static_cast<double>(thick));
        } else {
          (p.*draw)(centre - t2, bottom, static_cast<double>(thick), -s);
        }
      };
      if (s > 0) {
        p.SetColour(Numerics::GroupColour(j));
        rect(&PlotClass::FillRect);
      }
      // An empty cell keeps its black outline at the base.
      p.SetColour(kBlack);
      rect(&PlotClass::DrawRect);
    }
  }
  return true;
}

// The variable's name under vertical bars, or turned at the left of
// horizontal ones.
void DrawBarTitle(PlotClass& p, const String& name, bool horizontal) {
  if (horizontal) {
    p.DrawVerticalText(name, 2, p.Top + p.Height() / 2.0);
  } else {
    p.DrawStringCenter(name, TruncToInteger(p.Left + p.Width() / 2.0),
                       TruncToInteger(p.Bottom + 8 + p.TextHeight()));
  }
}

// The fill of one area shape (x, y, full length, height), by the colouring.
struct AreaCell {
  double Count = 0;      // observations drawn in the shape
  double Coloured = 0;   // of those, with a numeric colour value
  double Shade = 0;      // sum of their colour values
  const LevelTally::Cell* Segments = nullptr;  // categorical: the colour levels met, in order
  std::size_t SegmentCount = 0;
  double SegmentTotal = 0;  // their total count
  // Which level number of a segment's cell is its colour level: the second
  // of the (level, colour) pairs of the unsplit plot, the third of the
  // (split level, level, colour) triples of the grid.
  Integer LevelTally::Cell::*ColourLevel = &LevelTally::Cell::C;
};

void FillAreaShape(PlotClass& p, const AreaCell& cell, const Colouring& colour, double x, double y,
                   double length, double height, double missingLength) {
  if (colour.Kind == Colouring::Categorical) {
    if (cell.SegmentTotal <= 0) return;
    double sum = 0;
    for (std::size_t k = 0; k < cell.SegmentCount; ++k) {
      const double f = static_cast<double>(cell.Segments[k].Count) / cell.SegmentTotal;
      if (f * length >= kThinnest) {
        p.SetColour(Numerics::GroupColour(cell.Segments[k].*cell.ColourLevel));
        p.FillRect(x + sum * length, y, f * length, height);
      }
      sum += f;
    }
    return;
  }
  if (cell.Coloured > 0) {
    p.SetColour(colour.Kind == Colouring::Continuous ? Graphs::ShadeColour(cell.Shade / cell.Coloured) : kBlack);
    p.FillRect(x, y, length, height);
  }
  if (colour.Kind == Colouring::Continuous && cell.Coloured < cell.Count) {
    p.SetColour(Graphs::ShadeColour(-1));
    p.FillRect(x, y, missingLength, height);
  }
}

// The unsplit area plot: one row of cells.
void DrawAreaRow(PlotClass& p, const CategoricalResult& r) {
  const CategoricalSettings& s = r.Shown;
  const Colouring& colour = r.Colour;
  p.Left = 5;
  const std::vector<String>& names = r.Names;
  const Integer n = r.Levels;
  const double W = p.Width(), H = p.Height();
  if (n > 0 && std::floor(W / static_cast<double>(n)) < 1) {
    // Cells less than a pixel wide would pile up at the left edge, their
    // names on one another: the plot says why it has no cells instead.
    p.SetColour(kBlack);
    p.DrawStringLeftTop(Platform::NumberText(static_cast<double>(n)) + " levels: too many for a cell each (at most " +
                            Platform::NumberText(std::floor(W)) + " here)",
                        p.Left + 5, p.Top + 5);
  } else if (n > 0) {
    const double w = std::floor(W / static_cast<double>(n));
    const double side = std::min(w, H);
    const LevelCounts& counts = r.Counts;
    const ColourTable& table = r.Table;
    p.Opacity = 100;
    Integer c = 1;
    const bool bar = s.Shape == AreaShape::Bar, square = s.Shape == AreaShape::Square;
    for (Integer m = 1; m <= n && counts.Maximum > 0; ++m) {
      const double count = At(counts.Count, m);
      if (count <= 0) continue;
      const double cd = static_cast<double>(c);
      p.SetColour(kBlack);
      p.DrawStringCenter(At(names, m), TruncToInteger(p.Left + (cd - 0.5) * w), p.Bottom + 3);
      const double prop = count / counts.Maximum;
      AreaCell cell;
      cell.Count = count;
      cell.Coloured = static_cast<double>(At(counts.Coloured, m));
      cell.Shade = At(counts.Shade, m);
      if (colour.Kind == Colouring::Categorical) {
        cell.Segments = At(table.Rows, m).data();
        cell.SegmentCount = At(table.Rows, m).size();
        cell.SegmentTotal = At(table.RowTotal, m);
        cell.ColourLevel = &LevelTally::Cell::B;
      }
      const double missing = count - cell.Coloured;
      if (bar) {
        const double x0 = p.Left + (cd - 0.9) * w, y0 = p.Top + 0.3 * H, length = 0.8 * prop * w;
        FillAreaShape(p, cell, colour, x0, y0, length, 0.4 * H, 0.8 * (missing / counts.Maximum) * w);
        p.SetColour(kBlack);
        p.DrawRect(x0, y0, length, 0.4 * H);
      } else if (square) {
        const double q = std::sqrt(prop), full = 0.8 * q * side, half = 0.4 * q * side;
        const double x1 = p.Left + (cd - 0.5) * w - half, y1 = p.Top + 0.5 * H - half;
        FillAreaShape(p, cell, colour, x1, y1, full, full, (missing / count) * full);
        p.SetColour(kBlack);
        p.DrawRect(x1, y1, full, full);
      }
      ++c;
    }
  }
  p.SetColour(kBlack);
  p.DrawStringCenter(s.Variable, p.CenterH(), TruncToInteger(p.Bottom + 8 + p.TextHeight()));
}

// The area plot split by a second variable: a grid of the level pairs met.
void DrawAreaGrid(PlotClass& p, const CategoricalResult& r) {
  const CategoricalSettings& s = r.Shown;
  const Colouring& colour = r.Colour;
  const std::vector<String>& columns = r.Names;
  const std::vector<String>& rows = r.SplitNames;
  const Integer nv = r.Levels, ng = r.SplitLevels;
  const double th = p.TextHeight();
  p.Left = TruncToInteger(Graphs::MaximumWidth(rows, p.MeasureFont, p.MeasureTextSize) + 10 + th);
  const double W = p.Width(), H = p.Height();
  const std::vector<double>& rowTotal = r.RowTotal;
  const std::vector<double>& columnTotal = r.ColumnTotal;
  const double maxSum = r.MostInCell;
  const std::vector<LevelTally::Cell>& cells = r.Cells;
  const std::vector<LevelTally::Cell>& colouredCells = r.ColouredCells;
  const double w = nv > 0 ? std::floor(W / static_cast<double>(nv)) : 0;
  const double h = ng > 0 ? std::floor(H / static_cast<double>(ng)) : 0;
  const double side = std::min(w, h);
  // The slot of each shown row and column, packed in level order.
  std::vector<Integer> rowSlot(rowTotal.size(), 0), columnSlot(columnTotal.size(), 0);
  p.SetColour(kBlack);
  Integer shownRows = 0;
  for (Integer i = 1; i <= ng; ++i) {
    if (At(rowTotal, i) <= 0) continue;
    At(rowSlot, i) = ++shownRows;
    p.DrawStringRight(At(rows, i), p.Left, p.Top + (static_cast<double>(shownRows) - 0.5) * h);
  }
  Integer c = 0;
  for (Integer j = 1; j <= nv; ++j) {
    if (At(columnTotal, j) <= 0) continue;
    At(columnSlot, j) = ++c;
    p.DrawStringCenter(At(columns, j), TruncToInteger(p.Left + (static_cast<double>(c) - 0.5) * w), p.Bottom + 3);
  }
  p.DrawStringCenter(s.Variable, p.CenterH(), TruncToInteger(p.Bottom + 8 + th));
  p.DrawVerticalText(s.Split.value_or(""), 2, p.Top + H / 2);
  p.Opacity = 100;
  const bool bar = s.Shape == AreaShape::Bar, square = s.Shape == AreaShape::Square;
  if (maxSum <= 0 || (!bar && !square)) return;
  // The coloured cells come in the same (row, column) order as the cells.
  std::size_t next = 0;
  for (const LevelTally::Cell& cell : cells) {
    AreaCell area;
    area.Count = static_cast<double>(cell.Count);
    while (next < colouredCells.size() &&
           (colouredCells[next].A < cell.A || (colouredCells[next].A == cell.A && colouredCells[next].B < cell.B))) {
      ++next;
    }
    const std::size_t first = next;
    while (next < colouredCells.size() && colouredCells[next].A == cell.A && colouredCells[next].B == cell.B) {
      area.Coloured += static_cast<double>(colouredCells[next].Count);
      area.Shade += colouredCells[next].Sum;
      ++next;
    }
    if (colour.Kind == Colouring::None) area.Coloured = area.Count;
    if (colour.Kind == Colouring::Categorical) {
      // Only the observations with a colour level size the shape.
      area.Segments = colouredCells.data() + first;
      area.SegmentCount = next - first;
      area.SegmentTotal = area.Coloured;
      area.Count = area.Coloured;
    }
    const double n = area.Count;
    if (n <= 0) continue;
    const double prop = n / maxSum;
    const double rd = static_cast<double>(At(rowSlot, cell.A)), cd = static_cast<double>(At(columnSlot, cell.B));
    const double missing = n - area.Coloured;
    if (bar) {
      FillAreaShape(p, area, colour, p.Left + (cd - 0.9) * w, p.Top + (rd - 0.7) * h, 0.8 * prop * w, 0.4 * h,
                    0.8 * (missing / maxSum) * w);
    } else {
      const double q = std::sqrt(prop), full = 0.8 * q * side;
      FillAreaShape(p, area, colour, p.Left + (cd - 0.5) * w - 0.4 * q * side,
                    p.Top + (rd - 0.5) * h - 0.4 * q * side, full, full, (missing / n) * full);
    }
  }
}

}  // namespace

BarWindow::BarWindow(DataWindow& data) : PlotWindow(data, SwapAxes) {}

void BarWindow::BuildForm() {
  SetTitle("Categorical Plots");
  SetSize(600, 600);
  SetMinimumSize(440, 400);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void BarWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const PixelRect plot{21, 78, 560, 445};
  AddControls(*this, {
      {"PlotPanel", K::Tabs, "Bar|Area", {12, 39, 576, 541}, kAllEdges},
      {"BarChart", K::Canvas, "", plot, kAllEdges, {}, false, "Bar", false, "", MakePlotCanvas},
      {"ProportionBox", K::Tick, "Proportions", {473, 528, 108, 20}, kBottomRight, {}, true, "Bar"},
      {"AreaCanvas", K::Canvas, "", plot, kAllEdges, {}, false, "Area", false, "", MakePlotCanvas},
      {"AreaMenu", K::Menu, "Bar|Square", {473, 528, 108, 20}, kBottomRight, {}, true, "Area"},
      {"StaticText2", K::Label, "Shape:", {385, 528, 76, 20}, kBottomRight, TextAlign::Right, true, "Area"},
      {"StackBox", K::Tick, "Stack", {473, 553, 108, 20}, kBottomRight, {}, true, "Bar"},
      {"GroupMenu", K::Menu, "None", {473, 552, 108, 20}, kBottomRight, {}, true, "Area"},
      {"StaticText5", K::Label, "Split:", {385, 552, 76, 20}, kBottomRight, TextAlign::Right, true, "Area"},
      {"VariableMenu", K::Menu, "", {83, 14, 140, 20}, kNoEdges},
      {"StaticText1", K::Label, "Variable:", {12, 14, 61, 20}, kNoEdges, TextAlign::Right},
  });
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  BarChart = Built<PlotCanvas>(*this, "BarChart");
  AreaCanvas = Built<PlotCanvas>(*this, "AreaCanvas");
  // A plain click selects nothing; a contextual one pops up Edit > Colour.
  for (PlotCanvas* c : {BarChart, AreaCanvas}) c->Click = [](double, double) {};
  ProportionBox = Built<TickBox>(*this, "ProportionBox");
  StackBox = Built<TickBox>(*this, "StackBox");
  for (TickBox* box : {ProportionBox, StackBox}) box->OnAction = [this] { Changed(); };
  AreaMenu = Built<ChoiceMenu>(*this, "AreaMenu");
  StaticText2 = Built<TextLabel>(*this, "StaticText2");
  GroupMenu = Built<ChoiceMenu>(*this, "GroupMenu");
  StaticText5 = Built<TextLabel>(*this, "StaticText5");
  VariableMenu = Built<ChoiceMenu>(*this, "VariableMenu");
  StaticText1 = Built<TextLabel>(*this, "StaticText1");

  BarChart->Paint = [this](Surface& g) { DrawBarChart(g); };
  AreaCanvas->Paint = [this](Surface& g) { DrawAreaPlot(g); };
  PlotPanel->OnChange = [this](const String&) {
    StackBoxShown();
    DrawPlot();
  };
  for (ChoiceMenu* m : {AreaMenu, GroupMenu, VariableMenu}) m->OnChange = [this] { Changed(); };
}

void BarWindow::OnOpened() {
  PlotHorizontal = false;
  // Without a picture the window stays open and draws nothing.
  if (!BarChart->Plot || !BarChart->Plot->Vectors) return;
  if (!MakePlot(*BarChart, "")) return;
  for (const String& name : DataSet->NonIndexMenuItems()) {
    VariableMenu->AddRow(name);
    GroupMenu->AddRow(name);
  }
  VariableMenu->SetSelectedIndex(0);
  GroupMenu->SetSelectedIndex(0);
}

void BarWindow::Changed() {
  if (!Plot || !DataSet) return;
  result_ = CategoricalPlots::Compute(*DataSet, Settings());
  VID = result_.Variable;
  KID = 0;
  GID = result_.Split;
  Group = result_.Names;
  Groups = result_.Levels;
  StackBoxShown();
  DrawPlot();
}

// The "Stack" box is shown with the bars a categorical colouring breaks down.
void BarWindow::StackBoxShown() {
  if (result_.StackShown && ShownTab() == CategoricalTab::Bar)
    StackBox->SetVisible(*result_.StackShown);
}

void BarWindow::DrawPlot() {
  if (!Plot || !DataSet) return;
  Plot->Clear();
  switch (ShownTab()) {
    case CategoricalTab::Bar: BarChart->Invalidate(); break;
    case CategoricalTab::Area: AreaCanvas->Invalidate(); break;
  }
}

void BarWindow::UpdateWindow() { Changed(); }

void BarWindow::EditSwapAxes() {
  if (ShownTab() == CategoricalTab::Bar) PlotHorizontal = !PlotHorizontal;
  Changed();
}

CategoricalSettings BarWindow::Settings() const {
  Platform::NotInPaint("BarWindow::Settings");
  CategoricalSettings s;
  s.Variable = VariableMenu->Text();
  // Row 0 is "None": no split variable (a variable named "None" below it
  // is still one).
  if (GroupMenu->SelectedIndex() > 0) s.Split = GroupMenu->Text();
  s.Shape = CategoricalPlots::ShapeFromText(AreaMenu->Text());
  s.Proportions = ProportionBox->Value();
  s.Stack = StackBox->Value();
  s.Horizontal = PlotHorizontal;
  return s;
}

CategoricalTab BarWindow::ShownTab() const { return CategoricalPlots::TabFromText(PlotPanel->ShownCaption()); }

void BarWindow::DrawBarChart(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  DrawBars(*Plot, result_);
  ShowPlot(g);
}

void BarWindow::DrawAreaPlot(Platform::Surface& g) {
  if (!Plot || !DataSet) return;
  DrawArea(*Plot, result_);
  ShowPlot(g);
}

void BarWindow::DrawBars(PlotClass& p, const CategoricalResult& r) {
  const CategoricalSettings& s = r.Shown;
  // Every drawing starts from an empty picture, also a paint that the
  // platform raised by itself.
  p.Clear();
  p.Top = 10;
  p.Right = p.TargetCanvas->Width() - 10;
  p.Bottom = p.TargetCanvas->Height() - 45;
  p.Frame = false;
  p.Opacity = 100;
  p.SetColour(kBlack);
  if (r.Unread) return;
  const std::vector<String>& names = r.Names;
  const Integer n = r.Levels;
  const bool horizontal = s.Horizontal;
  if (n < 1) {
    DrawBarTitle(p, s.Variable, horizontal);
    return;
  }
  // More levels than the axis has pixels (across the vertical axis's labels
  // too, which take some 40 pixels): the bars are drawn a pixel column at a
  // time, as the axis drawn finds, and a line above the plot says so where
  // the bars are single or stacked (bars side by side are drawn as they are).
  const double along = horizontal ? p.Height() : static_cast<double>(p.Right - 10 - 40);
  const bool thinned = r.Colour.Kind != Colouring::Categorical || s.Stack;
  if (thinned && static_cast<double>(n) > along) {
    p.Top = TruncToInteger(10 + p.TextHeight() + 4);
    // Centred: the line is about as wide as the smallest window's canvas.
    p.DrawStringCenter(Platform::NumberText(static_cast<double>(n)) + " levels: each " +
                           (horizontal ? "row" : "column") + " of pixels shows the tallest of its bars",
                       p.TargetCanvas->Width() / 2, 6);
  }
  double slot = 0;
  if (horizontal) {
    slot = static_cast<double>(p.Height()) / static_cast<double>(n);
    p.Left = TruncToInteger(Graphs::MaximumWidth(names, p.MeasureFont, p.MeasureTextSize) + 15 + p.TextHeight());
    p.DrawLine(p.Left, p.Bottom, p.Left, p.Top);
    DrawBarTitle(p, s.Variable, true);
    // Labels a line apart at least; those that would print over the one
    // below are left out.
    double lastCentre = 0;
    bool any = false;
    for (Integer i = 1; i <= n; ++i) {
      const double centre = Trunc(p.Bottom - static_cast<double>(i) * slot + slot / 2);
      if (any && lastCentre - centre < p.TextHeight()) continue;
      p.DrawStringRight(At(names, i), p.Left - 5, centre);
      lastCentre = centre;
      any = true;
    }
  }
  const Colouring& colour = r.Colour;
  if (colour.Kind == Colouring::Categorical) {
    if (!DrawColourBars(p, r.Table, n, colour, horizontal, s.Proportions, s.Stack, slot)) return;
  } else {
    if (Trunc(r.Counts.Total) <= 0) return;
    DrawPlainBars(p, r.Counts, n, colour, horizontal, s.Proportions, slot);
  }
  if (!horizontal) {
    p.SetColour(kBlack);
    p.DrawLine(p.Left - 5, p.Bottom + 5, p.Right, p.Bottom + 5);
    DrawBarTitle(p, s.Variable, false);
    // Labels a few pixels apart at least; those that would print over the
    // one before are left out (measured only where one could fit).
    constexpr double kGap = 4;
    double lastRight = -1e300;
    for (Integer j = 1; j <= n; ++j) {
      const Integer centre = TruncToInteger(p.Left + static_cast<double>(j) * slot - slot / 2);
      if (static_cast<double>(centre) < lastRight + kGap) continue;
      const double half = p.StringWidth(At(names, j)) / 2;
      if (static_cast<double>(centre) - half < lastRight + kGap) continue;
      p.DrawStringCenter(At(names, j), centre, p.Bottom + 8);
      lastRight = static_cast<double>(centre) + half;
    }
  }
}

void BarWindow::DrawArea(PlotClass& p, const CategoricalResult& r) {
  p.Clear();
  p.Top = 5;
  p.Bottom = p.TargetCanvas->Height() - 45;
  p.Right = p.TargetCanvas->Width() - 5;
  p.Opacity = 0;
  p.Frame = false;
  p.SetColour(kBlack);
  if (!r.Shown.Split) {
    DrawAreaRow(p, r);
  } else {
    DrawAreaGrid(p, r);
  }
  p.Opacity = 100;
}
