// The Matrix tab of the Multivariate Plots window: a scatterplot matrix of
// the usable variables, the names on the diagonal, each off-diagonal cell
// shaded by the chosen correlation of its pairs or showing the coefficient.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/ranks.h"
#include "data/workers.h"
#include "platform/background.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "platform/textmetrics.h"
#include "platform/vectorpicture.h"
#include "plots/multivariatedots.h"
#include "plots/multivariatewindow.h"

namespace {

using Platform::At;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

// A cell of more points than this draws them as one image of their discs.
constexpr Integer kMatrixDiscsAtMost = 20000;

// Where the matrix's shapes go: the plot object, or the raster picture
// painted directly ("Faster").
class MatrixPainter {
 public:
  MatrixPainter(PlotClass& plot, Platform::Surface* raster)
      : plot_(plot), raster_(raster),
        discs_(raster ? Platform::TruncToInteger(raster->Width()) : 0,
               raster ? Platform::TruncToInteger(raster->Height()) : 0) {}
  bool Raster() const { return raster_ != nullptr; }
  void Colour(const Platform::Rgb& c) {
    colour_ = c;
    if (raster_) raster_->SetColour(c);
    else plot_.SetColour(c);
  }
  // The names' text: its size as drawn, and the measures of a text at a
  // size (the raster's own font, the plot's labels' font).
  double NameSize() const { return raster_ ? 10 : 12; }
  double WidthAt(const String& s, double size) const {
    if (raster_) {
      raster_->SetTextSize(size);
      return raster_->WidthOf(s);
    }
    return Platform::StringWidth(s, plot_.ShapeTextFont, size);
  }
  double LineHeightAt(double size) const {
    if (raster_) {
      raster_->SetTextSize(size);
      return raster_->LineHeight();
    }
    return Platform::TextHeight(plot_.ShapeTextFont, size);
  }
  double AscentAt(double size) const {
    if (raster_) {
      raster_->SetTextSize(size);
      return raster_->Ascent();
    }
    return Platform::TextAscent(plot_.ShapeTextFont, size);
  }
  // Where a line of the names at their own size is centred for a name
  // centred at cy, as Text places it.
  double NameMiddle(double cy) const {
    const double size = NameSize();
    if (raster_) return cy - 2 * AscentAt(size) + raster_->WrappedHeight("X", 1000) + LineHeightAt(size) / 2;
    return std::trunc(cy - plot_.TextAscent()) + 14 - AscentAt(size) + LineHeightAt(size) / 2;
  }
  // One line of a name at size, centred at cx, its baseline at y.
  void NameLine(const String& s, double size, double cx, double y) {
    if (raster_) {
      raster_->SetTextSize(size);
      raster_->WriteText(s, cx - raster_->WidthOf(s) / 2, y);
      return;
    }
    auto label = std::make_unique<Platform::LabelShape>();
    label->X = std::trunc(cx);
    label->Y = y;
    label->Text = s;
    label->FontName = plot_.ShapeTextFont;
    label->TextSize = size;
    label->FillColour = colour_;
    plot_.Vectors->Append(std::move(label));
  }
  void Text(const String& s, double cx, double cy) {
    if (raster_) {
      raster_->WriteText(s, cx - raster_->WidthOf(s) / 2,
                         cy - raster_->Ascent() + raster_->WrappedHeight(s, 1000));
    } else {
      plot_.DrawStringCenter(s, Platform::TruncToInteger(cx), Platform::TruncToInteger(cy - plot_.TextAscent()), &colour_);
    }
  }
  void Shade(double x, double y, double w, double h) {
    if (raster_) raster_->FillBox(x, y, w, h);
    else plot_.FillRect(x, y, w, h);
  }
  void Frame(double x, double y, double w, double h) {
    if (raster_) raster_->OutlineBox(x, y, w, h);
    else plot_.DrawRect(x, y, w, h);
  }
  // An opaque disc of radius s centred at (x, y) in the colour c. On the
  // raster the discs are gathered and put down together, each stamped from
  // one image of its colour, size and place within its pixel: rasterising
  // a hundred thousand ellipses one by one is many times slower. The
  // gathered shapes are kept and refilled, at most kBatch at a time, so a
  // million points never hold a million shapes.
  void Disc(double x, double y, double s, const Platform::Rgb& c) {
    if (!raster_) {
      plot_.SetColour(c);
      plot_.Oval(x, y, s, s);
      return;
    }
    if (s <= 0) return;
    if (used_ == discs_.ShapeCount()) discs_.Append(std::make_unique<Platform::EllipseShape>());
    Platform::EllipseShape& disc = *discs_.ShapeAt(used_++).As<Platform::EllipseShape>();
    disc.X = x;
    disc.Y = y;
    disc.Width = disc.Height = 2 * s;
    disc.FillColour = c;
    if (used_ == kBatch) PutDiscs();
  }
  // A cell's discs go down before the next cell's shade, which may cover
  // the edge of a large one, as drawing them one by one would have it.
  void EndCell() {
    if (raster_) PutDiscs();
  }
  // A cell's discs gathered in one image (Multivariate::CellDots).
  void Image(std::unique_ptr<Platform::ImageShape> image) {
    if (!raster_) {
      plot_.Vectors->Append(std::move(image));
      return;
    }
    Platform::VectorDrawing one(Platform::TruncToInteger(raster_->Width()), Platform::TruncToInteger(raster_->Height()));
    one.Append(std::move(image));
    raster_->DrawVector(one, 0, 0);
  }

 private:
  static constexpr std::size_t kBatch = 65536;
  Platform::Rgb colour_{0, 0, 0};
  void PutDiscs() {
    if (used_ == 0) return;
    // Shapes left over from a fuller batch are not drawn.
    for (std::size_t k = used_; k < discs_.ShapeCount(); ++k)
      discs_.ShapeAt(k).X = std::numeric_limits<double>::quiet_NaN();
    raster_->DrawVector(discs_, 0, 0);
    used_ = 0;
  }

  PlotClass& plot_;
  Platform::Surface* raster_;
  Platform::VectorDrawing discs_;
  std::size_t used_ = 0;
};

using Multivariate::Column;

// A name's lines no wider than room at a size, as the painter measures them.
std::vector<String> NameLines(const MatrixPainter& paint, const String& name, double size, double room) {
  return Multivariate::BrokenAtSpaces(name, room, [&](const String& line) { return paint.WidthAt(line, size); });
}

// The names on the diagonal, each within its cell's rectangle (width by
// height): at their own size, on one line where they fit, else broken at
// their spaces, and at a smaller size when even so one does not fit; all at
// one size. The block of a name's lines is centred where a line of one is.
void DrawNames(MatrixPainter& paint, const std::vector<String>& names, Integer count, double width, double height,
               const std::function<double(Integer)>& centreX, const std::function<double(Integer)>& centreY) {
  constexpr double kSmallest = 6;
  double size = paint.NameSize();
  std::vector<std::vector<String>> lines(static_cast<std::size_t>(count) + 1);
  for (; size >= kSmallest; --size) {
    bool fit = true;
    for (Integer k = 1; k <= count && fit; ++k) {
      std::vector<String>& l = At(lines, k);
      l = NameLines(paint, At(names, k), size, width);
      fit = !l.empty() && static_cast<double>(l.size()) * paint.LineHeightAt(size) <= height;
    }
    if (fit) break;
  }
  // Cells too small for any size: the names whole on one line at the
  // smallest.
  if (size < kSmallest) {
    size = kSmallest;
    for (Integer k = 1; k <= count; ++k) At(lines, k) = {At(names, k)};
  }
  const double lineHeight = paint.LineHeightAt(size), ascent = paint.AscentAt(size);
  for (Integer k = 1; k <= count; ++k) {
    const std::vector<String>& l = At(lines, k);
    double y = paint.NameMiddle(centreY(k)) - static_cast<double>(l.size()) * lineHeight / 2 + ascent;
    for (const String& line : l) {
      paint.NameLine(line, size, centreX(k), y);
      y += lineHeight;
    }
  }
}

// The pairs of the observations two columns share, in order.
void Pairs(const Column& a, const Column& b, std::vector<double>& x, std::vector<double>& y, std::vector<Integer>& map) {
  x.assign(1, 0);
  y.assign(1, 0);
  map.assign(1, 0);
  const std::vector<Integer>& am = *a.Map;
  const std::vector<Integer>& bm = *b.Map;
  Integer j = 1, k = 1;
  while (j <= UpperBound(am) && k <= UpperBound(bm)) {
    const Integer oa = At(am, j), ob = At(bm, k);
    if (oa < ob) {
      ++j;
    } else if (ob < oa) {
      ++k;
    } else {
      x.push_back(At(a.Values, j++));
      y.push_back(At(b.Values, k++));
      map.push_back(oa);
    }
  }
}

// The off-diagonal cells, column by column.
std::vector<std::pair<Integer, Integer>> CellOrder(Integer count) {
  std::vector<std::pair<Integer, Integer>> order;
  for (Integer i = 1; i <= count; ++i)
    for (Integer k = 1; k <= count; ++k)
      if (k != i) order.emplace_back(i, k);
  return order;
}

// Room for this many point records (reserved), or that many of them: the
// three arrays side by side on the threads, since the pages of millions of
// new records take a while to fault in.
void Records(PlotClass& plot, std::size_t count, bool reserve) {
  const std::array<std::vector<Integer>*, 3> records{&plot.SX, &plot.SY, &plot.SObs};
  Workers::Run(static_cast<Integer>(records.size()), [&](Integer k) {
    std::vector<Integer>& r = *records[static_cast<std::size_t>(k)];
    if (reserve) r.reserve(count);
    else r.resize(count);
  });
}

// One off-diagonal cell of the matrix: column I, row K.
struct Cell {
  Integer I = 0, K = 0;
  // The pairs: the variables' kept columns when both have the same
  // observations, else the cell's own arrays.
  const std::vector<double>*X = nullptr, *Y = nullptr;
  const std::vector<Integer>* Map = nullptr;
  std::vector<double> OwnX, OwnY;
  std::vector<Integer> OwnMap;
  double Left = 0, Top = 0, MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  double R = 0;  // the chosen correlation
  // Gathered: the dots' image and the point records from First on.
  std::unique_ptr<Platform::ImageShape> Dots;
  std::size_t First = 0;
};

// The pairs of the cells, from the variables' columns.
class CellReader {
 public:
  explicit CellReader(const std::vector<Column>& columns) : columns_(columns) {}

  // The pairs of cell c's variables and their ranges.
  void Read(Cell& c) const {
    const Column &a = At(columns_, c.I), &b = At(columns_, c.K);
    if (a.Map == b.Map) {
      c.X = &a.Values, c.Y = &b.Values, c.Map = a.Map.get();
      c.MinX = a.Min, c.MaxX = a.Max, c.MinY = b.Min, c.MaxY = b.Max;
      return;
    }
    Pairs(a, b, c.OwnX, c.OwnY, c.OwnMap);
    c.X = &c.OwnX, c.Y = &c.OwnY, c.Map = &c.OwnMap;
    c.MinX = Numerics::Minimum(c.OwnX);
    c.MaxX = Numerics::Maximum(c.OwnX);
    c.MinY = Numerics::Minimum(c.OwnY);
    c.MaxY = Numerics::Maximum(c.OwnY);
  }

 private:
  const std::vector<Column>& columns_;
};

}  // namespace

std::vector<String> Multivariate::BrokenAtSpaces(const String& name, double room,
                                                 const std::function<double(const String&)>& width) {
  std::vector<String> lines;
  std::size_t from = 0;
  while (from <= name.size()) {
    std::size_t end = name.find(' ', from);
    if (end == String::npos) end = name.size();
    const String word = name.substr(from, end - from);
    if (!lines.empty() && width(lines.back() + " " + word) <= room) {
      lines.back() += " " + word;
    } else {
      if (width(word) > room) return {};
      lines.push_back(word);
    }
    from = end + 1;
  }
  return lines;
}

std::vector<Column> Multivariate::MatrixColumns(const DataWindow& data, const Ranges& r) {
  if (r.Cts < 2 || UpperBound(r.P) < 1) return std::vector<Column>(1);
  // Each variable's values are a pass of their own over the observations:
  // the variables are shared out over the threads.
  std::vector<Column> columns(static_cast<std::size_t>(r.Cts) + 1);
  std::vector<std::vector<Integer>> maps(columns.size());
  Workers::RunOver(data.Observations, r.Cts, [&](Integer task) {
    const Integer k = task + 1;
    Column& column = At(columns, k);
    At(maps, k) = Numerics::NumericalData(data, At(r.VariableID, k), column.Values, "");
    column.Min = Numerics::Minimum(column.Values);
    column.Max = Numerics::Maximum(column.Values);
  });
  for (Integer k = 1; k <= r.Cts; ++k) {
    // Variables without a missing value in the slice share their
    // observations: one array of them serves every such column.
    Column& column = At(columns, k);
    for (Integer j = 1; j < k && !column.Map; ++j)
      if (*At(columns, j).Map == At(maps, k)) column.Map = At(columns, j).Map;
    if (!column.Map) column.Map = std::make_shared<std::vector<Integer>>(std::move(At(maps, k)));
  }
  return columns;
}

Grid<double> Multivariate::MatrixCorrelations(const std::vector<Column>& columns, const Ranges& r,
                                              CorrelationKind method) {
  const bool pearson = method == CorrelationKind::Pearson, spearman = method == CorrelationKind::Spearman;
  const Integer cts = r.Cts;
  if (!(pearson || spearman) || cts < 2 || UpperBound(r.P) < 1) return {};
  Grid<double> c(cts, cts, std::numeric_limits<double>::quiet_NaN());
  const CellReader reader(columns);
  Cell cell;
  for (const auto& [i, k] : CellOrder(cts)) {
    cell.I = i;
    cell.K = k;
    reader.Read(cell);
    if (UpperBound(*cell.X) < 1) continue;
    c(i, k) = pearson ? Numerics::Correlation(*cell.X, *cell.Y) : Numerics::CorrelationSpearman(*cell.X, *cell.Y);
  }
  return c;
}

namespace {

using MultivariatePlots::MultivariateResult;

// The matrix on a canvas of W by H pixels: Cts by Cts cells of whole
// pixels, centred.
struct MatrixLayout {
  MatrixLayout(Integer W, Integer H, Integer cts)
      : cw(std::floor(static_cast<double>(W - 6) / static_cast<double>(cts))),
        ch(std::floor(static_cast<double>(H - 6) / static_cast<double>(cts))),
        x0(std::trunc((static_cast<double>(W) - cw * static_cast<double>(cts)) / 2)),
        y0(std::trunc((static_cast<double>(H) - ch * static_cast<double>(cts)) / 2)) {}
  double cw, ch, x0, y0;
  double CentreX(Integer i) const { return x0 + (static_cast<double>(i) - 0.5) * cw; }
  double CentreY(Integer k) const { return y0 + (static_cast<double>(k) - 0.5) * ch; }
  // The top-left corner of the rectangle of column i and row k, which is
  // 0.9 cw by 0.9 ch.
  double Left(Integer i) const { return x0 + (static_cast<double>(i) - 0.95) * cw; }
  double Top(Integer k) const { return y0 + (static_cast<double>(k) - 0.95) * ch; }
  // Where pairs from .. from + count - 1 of cell c are drawn, into x and y
  // (from 0): a variable constant over the cell's pairs puts its points
  // mid-cell. A loop of its own, which the divisions of many pairs at once
  // keep busy.
  void Place(const Cell& c, Integer from, Integer count, double* x, double* y) const {
    const double* vx = c.X->data() + from;
    const double* vy = c.Y->data() + from;
    if (c.MaxX > c.MinX) {
      const double base = x0 + (static_cast<double>(c.I) - 0.9) * cw, scale = 0.8 * cw, range = c.MaxX - c.MinX;
      for (Integer j = 0; j < count; ++j) x[j] = base + scale * (vx[j] - c.MinX) / range;
    } else {
      std::fill(x, x + count, CentreX(c.I));
    }
    if (c.MaxY > c.MinY) {
      const double base = y0 + (static_cast<double>(c.K) - 0.1) * ch, scale = 0.8 * ch, range = c.MaxY - c.MinY;
      for (Integer j = 0; j < count; ++j) y[j] = base - scale * (vy[j] - c.MinY) / range;
    } else {
      std::fill(y, y + count, CentreY(c.K));
    }
  }
};

// How the cells are drawn, as the settings, the plot and the surface have it.
struct MatrixStyle {
  MatrixStyle(const MultivariateResult& result, const PlotClass& plot, bool raster) {
    const Multivariate::CorrelationKind method = result.Settings.Correlation;
    coefficient = method != Multivariate::CorrelationKind::None;
    numbers = result.Settings.Coefficients;
    s = static_cast<double>(plot.PointSize);
    // Many points: each cell's discs are gathered into one image, the cells
    // of a batch on threads of their own. The plot's symbols are discs with
    // an opaque outline, a pixel wide, set a little off as the plot's ovals
    // with a border are.
    many = UpperBound(result.R.P) > kMatrixDiscsAtMost && !numbers;
    symbols = !raster && plot.Symbols;
    opacity = raster ? 100 : 80;
    // The plot's ovals sit a pixel right of and below their point, the
    // raster's discs on it.
    shift = symbols ? 0.85 : raster ? 0 : 1;
    reach = std::ceil(s) + 2;
  }
  bool coefficient, numbers, many, symbols;
  double s, opacity, shift, reach;
};

// The off-diagonal cells of one drawing of the matrix.
class MatrixCells {
 public:
  // Drawn beside the window when cancelled is given: it then stops at the
  // next batch of cells once the flag is set.
  MatrixCells(PlotClass& plot, MatrixPainter& paint, const MultivariateResult& result, const MatrixLayout& layout,
              const std::atomic<bool>* cancelled)
      : plot_(plot), paint_(paint), result_(result), layout_(layout), style_(result, plot, paint.Raster()),
        cancelled_(cancelled) {}

  // The cells in drawing order, a batch at a time: each paired in turn,
  // gathered at once, drawn in turn.
  void Draw() {
    const Integer cts = result_.R.Cts, n = UpperBound(result_.R.P);
    const std::vector<std::pair<Integer, Integer>> order = CellOrder(cts);
    const std::size_t batch = style_.many ? static_cast<std::size_t>(Workers::ThreadCount()) : 1;
    const CellReader reader(result_.Columns);
    // Many points take a while even on many threads: the busy sign shows
    // once the wait is long.
    std::optional<Platform::BusyGuard> busy;
    if (style_.many && !cancelled_) busy.emplace();
    if (style_.many) Records(plot_, static_cast<std::size_t>(cts * (cts - 1) * n) + 1, true);
    // A batch's cells keep their arrays for the next batch: a million pairs
    // in fresh arrays cost as much again in faulting their pages in.
    std::vector<Cell> cells(batch);
    for (std::size_t from = 0; from < order.size() && !Cancelled(); from += batch) {
      std::size_t used = 0, recorded = plot_.SX.size();
      for (std::size_t j = from; j < order.size() && j < from + batch; ++j) {
        Cell& c = cells[used];
        c.I = order[j].first;
        c.K = order[j].second;
        reader.Read(c);
        if (UpperBound(*c.X) < 1) continue;
        c.Left = layout_.Left(c.I);
        c.Top = layout_.Top(c.K);
        c.First = recorded;
        if (style_.many) recorded += static_cast<std::size_t>(UpperBound(*c.X));
        ++used;
      }
      if (style_.many) Records(plot_, recorded, false);
      Workers::Run(
          static_cast<Integer>(used), [&](Integer j) { Gather(cells[static_cast<std::size_t>(j)]); },
          [this] {
            if (!cancelled_) Platform::YieldNow();
          });
      for (std::size_t j = 0; j < used; ++j) DrawCell(cells[j]);
    }
  }

 private:
  // What a cell of many points works out before it is drawn, on a thread
  // of its own: the image of its discs and its point records.
  void Gather(Cell& c) const {
    if (!style_.many) return;
    const double imageLeft = std::floor(c.Left - style_.reach), imageTop = std::floor(c.Top - style_.reach);
    Multivariate::CellDots dots(Platform::CeilToInteger(0.9 * layout_.cw + 2 * style_.reach) + 1,
                                Platform::CeilToInteger(0.9 * layout_.ch + 2 * style_.reach) + 1, style_.s,
                                style_.opacity, style_.symbols ? 1 : 0);
    // The places a block of pairs at a time.
    constexpr Integer kBlock = 512;
    std::array<double, kBlock> xs{}, ys{};
    const Integer n = UpperBound(*c.X);
    for (Integer from = 1; from <= n; from += kBlock) {
      // A cell of a million pairs takes a while: a drawing given up stops
      // within a few blocks.
      if ((from & 0xffff) == 1 && Cancelled()) break;
      const Integer count = std::min(kBlock, n - from + 1);
      layout_.Place(c, from, count, xs.data(), ys.data());
      for (Integer j = 0; j < count; ++j) {
        const double px = xs[static_cast<std::size_t>(j)], py = ys[static_cast<std::size_t>(j)];
        const Integer obs = At(*c.Map, from + j);
        dots.Add(px + style_.shift - imageLeft, py + style_.shift - imageTop, result_.Colour(obs));
        const std::size_t record = c.First + static_cast<std::size_t>(from + j - 1);
        plot_.SX[record] = Platform::RoundToInteger(px);
        plot_.SY[record] = Platform::RoundToInteger(py);
        plot_.SObs[record] = obs;
      }
    }
    c.Dots = dots.Image(imageLeft, imageTop);
  }

  void DrawCell(Cell& c) {
    if (style_.coefficient) Coefficient(c);
    if (style_.numbers) return;
    if (!paint_.Raster()) plot_.Opacity = 80;
    paint_.Colour({200, 200, 200});
    paint_.Frame(c.Left, c.Top, 0.9 * layout_.cw, 0.9 * layout_.ch);
    if (c.Dots) paint_.Image(std::move(c.Dots));
    if (!style_.many) Points(c);
    paint_.EndCell();
    if (!paint_.Raster()) plot_.Opacity = 100;
  }

  // The cell's shade, and its coefficient written when the coefficients
  // stand for the points.
  void Coefficient(Cell& c) {
    c.R = result_.Correlations(c.I, c.K);
    // An undefined coefficient (one pair, a variable without spread) gets
    // no shade and shows as "*".
    const bool defined = UpperBound(*c.X) >= 2 && std::isfinite(c.R);
    // Under points the shade stops at (153, 153, 153): black points keep a
    // contrast of 7 to 1 on it and pure blue ones 3 to 1, the least a mark
    // needs to be seen, however strong the correlation. Under the
    // coefficients alone it runs from white to black.
    Integer t = 255;
    if (defined) {
      const double a = std::fabs(c.R);
      t = Platform::TruncToInteger(style_.numbers ? 255 * (1 - a) : 255 - 102 * a);
      paint_.Colour({static_cast<int>(t), static_cast<int>(t), static_cast<int>(t)});
      paint_.Shade(c.Left, c.Top, 0.9 * layout_.cw, 0.9 * layout_.ch);
    }
    if (!style_.numbers) return;
    // Black on a shade darker than mid-grey cannot be read: the coefficient
    // of a strong correlation is written in white there.
    paint_.Colour(t < 128 ? Platform::Rgb(255, 255, 255) : kBlack);
    paint_.Text(defined ? Platform::FormatNumber(c.R, "+0.00;-0.00;0.00") : "*", layout_.CentreX(c.I),
                layout_.CentreY(c.K));
  }

  // The cell's points one by one, each recorded.
  void Points(const Cell& c) {
    for (Integer l = 1; l <= UpperBound(*c.X); ++l) {
      const Integer obs = At(*c.Map, l);
      double px = 0, py = 0;
      layout_.Place(c, l, 1, &px, &py);
      paint_.Disc(px, py, style_.s, result_.Colour(obs));
      plot_.SX.push_back(Platform::RoundToInteger(px));
      plot_.SY.push_back(Platform::RoundToInteger(py));
      plot_.SObs.push_back(obs);
    }
  }

  bool Cancelled() const { return cancelled_ && cancelled_->load(); }

  PlotClass& plot_;
  MatrixPainter& paint_;
  const MultivariateResult& result_;
  const MatrixLayout& layout_;
  const MatrixStyle style_;
  const std::atomic<bool>* cancelled_;
};

}  // namespace

void StarWindow::RenderShapes(PlotClass& plot) {
  if (plot.Bitmap || !plot.Vectors || plot.Buffer.IsEmpty()) return;
  Platform::Surface b = plot.Buffer.OpenSurface();
  b.DrawVector(*plot.Vectors, 0, 0);
}

void StarWindow::DrawMatrix(PlotClass& plot, Platform::RasterImage& picture, const MultivariateResult& result,
                            Integer W, Integer H, const std::atomic<bool>* cancelled) {
  const Multivariate::Ranges& R = result.R;
  // "Faster" paints into the raster picture kept between paints.
  std::optional<Platform::Surface> pg;
  if (result.Settings.Faster) {
    if (picture.IsEmpty() || picture.Width() != W || picture.Height() != H) picture = Platform::RasterImage(W, H);
    pg.emplace(picture.OpenSurface());
    pg->SetColour({255, 255, 255});
    pg->Clear();
    plot.SX.assign(1, 0);
    plot.SY.assign(1, 0);
    plot.SObs.assign(1, 0);
  } else {
    plot.Clear();
    plot.CurrentObservation = 0;
    plot.CurrentThickness = 1;
  }
  // The shades are opaque whatever the last drawing of another tab left.
  plot.Opacity = 100;
  if (R.Cts < 2 || UpperBound(R.P) < 1) return;
  MatrixPainter paint(plot, pg ? &*pg : nullptr);
  const MatrixLayout layout(W, H, R.Cts);
  // The names on the diagonal.
  paint.Colour(kBlack);
  if (pg) pg->SetTextSize(10);
  else plot.MeasureTextSize = 10;
  DrawNames(paint, R.VariableName, R.Cts, 0.9 * layout.cw, 0.9 * layout.ch,
            [&layout](Integer k) { return layout.CentreX(k); }, [&layout](Integer k) { return layout.CentreY(k); });
  if (pg) pg->SetTextSize(10);
  MatrixCells(plot, paint, result, layout, cancelled).Draw();
}

void StarWindow::DrawMatrixPlot(Platform::Surface& g) {
  const MatrixDrawing::For key = MatrixKey();
  if (matrixDrawn_ && matrixDrawn_->Key == key) TakeMatrixDrawing();
  if (!MatrixHeld(key)) {
    DrawMatrix(*Plot, MatrixPicture, Computed, key.Width, key.Height, nullptr);
    if (!key.Faster) RenderShapes(*Plot);
    HoldMatrix(key);
  }
  // The picture as it stands: drawn here or beside the window.
  g.DrawRaster(key.Faster ? MatrixPicture : Plot->Buffer, 0, 0);
}

MatrixDrawing::For StarWindow::MatrixKey() const {
  MatrixDrawing::For key;
  key.Result = results_;
  key.Width = MatrixCanvas->Target().Width();
  key.Height = MatrixCanvas->Target().Height();
  key.PointSize = Plot->PointSize;
  key.Symbols = Plot->Symbols;
  key.Faster = Computed.Settings.Faster;
  return key;
}

bool StarWindow::MatrixHeld(const MatrixDrawing::For& key) const {
  return matrixHeld_ && matrixHeld_->Key == key && matrixHeld_->Vectors == Plot->Vectors.get() &&
         Plot->Vectors && matrixHeld_->Shapes == Plot->Vectors->ShapeCount() && matrixHeld_->Records == Plot->SX.size();
}

void StarWindow::HoldMatrix(const MatrixDrawing::For& key) {
  matrixHeld_ = Held{key, Plot->Vectors.get(), Plot->Vectors ? Plot->Vectors->ShapeCount() : 0, Plot->SX.size()};
}

bool StarWindow::MatrixDrawnBeside() const {
  return Plot && MatrixCanvas->Showing() && Computed.R.Cts >= 2 &&
         UpperBound(Computed.R.P) >= MultivariatePlots::kComputedBesideFrom;
}

void StarWindow::DrawMatrixBeside() {
  const MatrixDrawing::For key = MatrixKey();
  if (MatrixHeld(key) || (matrixDrawn_ && matrixDrawn_->Key == key)) {
    MatrixCanvas->Redraw();
    return;
  }
  if (matrixJob_ && matrixJobKey_ == key) return;
  StopMatrixDrawing();
  // The drawing's own plot, of the window's plot's size and look.
  struct Look {
    Integer Width, Height;
    String ShapeTextFont, MeasureFont;
  } look{Plot->TargetCanvas->Width(), Plot->TargetCanvas->Height(), Plot->ShapeTextFont, Plot->MeasureFont};
  auto drawing = std::make_shared<MatrixDrawing>();
  drawing->Key = key;
  // The plot's records are of the picture drawn before, which this drawing
  // replaces: their arrays take the new records.
  drawing->Records[0].swap(Plot->SX);
  drawing->Records[1].swap(Plot->SY);
  drawing->Records[2].swap(Plot->SObs);
  Plot->SX.assign(1, 0);
  Plot->SY.assign(1, 0);
  Plot->SObs.assign(1, 0);
  const MultivariatePlots::MultivariateResult* result = &Computed;
  std::weak_ptr<Platform::TopWindow> weak = weak_from_this();
  ShowWorking(true);
  matrixJobKey_ = key;
  matrixJobDrawing_ = drawing;
  matrixJob_ = Platform::BackgroundJob::Start(
      [drawing, look, result, atStart = AtMatrixDrawingStart](const std::atomic<bool>& cancelled) {
        if (atStart) atStart(cancelled);
        if (cancelled.load()) return;
        drawing->Target = std::make_unique<FixedPlotTarget>(look.Width, look.Height);
        drawing->Plot = std::make_unique<PlotClass>(*drawing->Target);
        PlotClass& plot = *drawing->Plot;
        plot.SX.swap(drawing->Records[0]);
        plot.SY.swap(drawing->Records[1]);
        plot.SObs.swap(drawing->Records[2]);
        plot.PointSize = drawing->Key.PointSize;
        plot.Symbols = drawing->Key.Symbols;
        plot.ShapeTextFont = look.ShapeTextFont;
        plot.MeasureFont = look.MeasureFont;
        DrawMatrix(plot, drawing->Picture, *result, drawing->Key.Width, drawing->Key.Height, &cancelled);
        if (!drawing->Key.Faster && !cancelled.load()) RenderShapes(plot);
      },
      [this, weak, drawing] {
        const std::shared_ptr<Platform::TopWindow> alive = weak.lock();
        if (!alive || IsClosed()) return;
        matrixJob_.reset();
        matrixJobDrawing_.reset();
        ShowWorking(work_.Running());
        matrixDrawn_ = drawing;
        MatrixCanvas->Redraw();
      });
}

void StarWindow::StopMatrixDrawing() {
  if (matrixDrawn_) KeepRecordArrays(matrixDrawn_->Plot->SX, matrixDrawn_->Plot->SY, matrixDrawn_->Plot->SObs);
  matrixDrawn_.reset();
  if (!matrixJob_) return;
  matrixJob_->Cancel();
  matrixJob_->Wait();
  matrixJob_.reset();
  // Given up after its plot was made, or before.
  MatrixDrawing& given = *matrixJobDrawing_;
  if (given.Plot) KeepRecordArrays(given.Plot->SX, given.Plot->SY, given.Plot->SObs);
  else KeepRecordArrays(given.Records[0], given.Records[1], given.Records[2]);
  matrixJobDrawing_.reset();
  ShowWorking(work_.Running());
}

void StarWindow::KeepRecordArrays(std::vector<Integer>& sx, std::vector<Integer>& sy, std::vector<Integer>& obs) {
  PlotClass& to = *Plot;
  if (to.SX.size() > 1 || to.SY.size() > 1 || to.SObs.size() > 1) return;
  to.SX.swap(sx);
  to.SY.swap(sy);
  to.SObs.swap(obs);
  to.SX.assign(1, 0);
  to.SY.assign(1, 0);
  to.SObs.assign(1, 0);
}

void StarWindow::FinishMatrixDrawing() {
  if (!matrixJob_) return;
  matrixJob_->Wait();
  Platform::Background::DeliverEnds();
}

void StarWindow::TakeMatrixDrawing() {
  const std::shared_ptr<MatrixDrawing> drawing = std::move(matrixDrawn_);
  PlotClass &from = *drawing->Plot, &to = *Plot;
  std::swap(to.SX, from.SX);
  std::swap(to.SY, from.SY);
  std::swap(to.SObs, from.SObs);
  if (drawing->Key.Faster) {
    MatrixPicture = std::move(drawing->Picture);
  } else {
    // As a clear of the plot at a new size sets them.
    if (!to.Vectors || to.Vectors->Width() != from.Vectors->Width() || to.Vectors->Height() != from.Vectors->Height()) {
      to.Bottom = from.Bottom;
      to.Right = from.Right;
    }
    std::swap(to.Vectors, from.Vectors);
    std::swap(to.Buffer, from.Buffer);
    to.Text.swap(from.Text);
    to.CurrentObservation = 0;
    to.CurrentThickness = 1;
    to.MeasureTextSize = from.MeasureTextSize;
  }
  to.Opacity = 100;
  HoldMatrix(drawing->Key);
  // The point records given up are freed beside: the pages of tens of
  // millions of them take a while to give back.
  auto records = std::make_shared<std::array<std::vector<Integer>, 3>>();
  (*records)[0].swap(from.SX);
  (*records)[1].swap(from.SY);
  (*records)[2].swap(from.SObs);
  Platform::BackgroundJob::Start(
      [records](const std::atomic<bool>&) {
        for (std::vector<Integer>& r : *records) std::vector<Integer>().swap(r);
      },
      [] {});
}
