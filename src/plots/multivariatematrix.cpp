// The Matrix tab of the Multivariate Plots window: a scatterplot matrix of
// the usable variables, the names on the diagonal, each off-diagonal cell
// shaded by the chosen correlation of its pairs or showing the coefficient.
#include <cmath>
#include <limits>
#include <memory>

#include "numerics/descriptive.h"
#include "numerics/extraction.h"
#include "numerics/ranks.h"
#include "platform/checked.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/onebased.h"
#include "platform/text.h"
#include "platform/vectorpicture.h"
#include "plots/multivariatewindow.h"

namespace {

using Platform::At;
using Platform::UpperBound;

const Platform::Rgb kBlack{0, 0, 0};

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
    if (raster_) raster_->SetColour(c);
    else plot_.SetColour(c);
  }
  void Text(const String& s, double cx, double cy) {
    if (raster_) {
      raster_->WriteText(s, cx - raster_->WidthOf(s) / 2,
                         cy - raster_->Ascent() + raster_->WrappedHeight(s, 1000));
    } else {
      plot_.DrawStringCenter(s, Platform::TruncToInteger(cx), Platform::TruncToInteger(cy - plot_.TextAscent()));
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

 private:
  static constexpr std::size_t kBatch = 65536;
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

// The observations of the latest extraction, copied before the next one.
std::vector<Integer> MapOf(const DataWindow& d, Integer n) {
  std::vector<Integer> map(static_cast<std::size_t>(n) + 1, 0);
  for (Integer k = 1; k <= n && k <= UpperBound(d.Map); ++k) At(map, k) = At(d.Map, k);
  return map;
}

}  // namespace

void StarWindow::DrawMatrixPlot(Platform::Surface& g) {
  const bool faster = FastBox->Value();
  const Integer W = MatrixCanvas->Target().Width(), H = MatrixCanvas->Target().Height();
  PlotClass& plot = *Plot;
  std::optional<Platform::Surface> pg;
  if (faster) {
    if (MatrixPicture.IsEmpty() || MatrixPicture.Width() != W || MatrixPicture.Height() != H)
      MatrixPicture = Platform::RasterImage(W, H);
    pg.emplace(MatrixPicture.OpenSurface());
    pg->SetColour({255, 255, 255});
    pg->Clear();
    plot.SX.assign(1, 0);
    plot.SY.assign(1, 0);
    plot.SObs.assign(1, 0);
  } else {
    StartDrawing();
  }
  // The shades are opaque whatever the last drawing of another tab left.
  plot.Opacity = 100;
  MatrixPainter paint(plot, pg ? &*pg : nullptr);
  const Integer cts = R.Cts;
  auto finish = [&] {
    if (pg) {
      pg.reset();
      g.DrawRaster(MatrixPicture, 0, 0);
    } else {
      plot.Display(g);
    }
  };
  if (cts < 2 || UpperBound(R.P) < 1) return finish();

  const double cw = std::floor(static_cast<double>(W - 6) / static_cast<double>(cts));
  const double ch = std::floor(static_cast<double>(H - 6) / static_cast<double>(cts));
  const double x0 = std::trunc((static_cast<double>(W) - cw * static_cast<double>(cts)) / 2);
  const double y0 = std::trunc((static_cast<double>(H) - ch * static_cast<double>(cts)) / 2);
  auto centreX = [&](Integer i) { return x0 + (static_cast<double>(i) - 0.5) * cw; };
  auto centreY = [&](Integer k) { return y0 + (static_cast<double>(k) - 0.5) * ch; };

  paint.Colour(kBlack);
  if (pg) pg->SetTextSize(10);
  else plot.MeasureTextSize = 10;
  for (Integer k = 1; k <= cts; ++k) paint.Text(At(R.VariableName, k), centreX(k), centreY(k));

  const String method = CorrelationMenu->Text();
  const bool pearson = Platform::SameText(method, "Pearson"), spearman = Platform::SameText(method, "Spearman");
  const bool numbers = PlotlessBox->Value();
  const double s = static_cast<double>(plot.PointSize);
  std::vector<double> X, Y;
  for (Integer i = 1; i <= cts; ++i) {
    for (Integer k = 1; k <= cts; ++k) {
      if (k == i) continue;
      Numerics::NumericalDataBi(*DataSet, At(R.VariableID, i), At(R.VariableID, k), X, Y, 0, 0, "", "");
      const Integer pairs = UpperBound(X);
      if (pairs < 1) continue;
      const std::vector<Integer> map = MapOf(*DataSet, pairs);
      const double left = x0 + (static_cast<double>(i) - 0.95) * cw, top = y0 + (static_cast<double>(k) - 0.95) * ch;
      if (pearson || spearman) {
        const double r = pearson ? Numerics::Correlation(X, Y) : Numerics::CorrelationSpearman(X, Y);
        // An undefined coefficient (one pair, a variable without spread)
        // gets no shade and shows as "*".
        const bool defined = pairs >= 2 && std::isfinite(r);
        if (defined) {
          const Integer t = Platform::TruncToInteger(255 * (1 - std::fabs(r)));
          paint.Colour({static_cast<int>(t), static_cast<int>(t), static_cast<int>(t)});
          paint.Shade(left, top, 0.9 * cw, 0.9 * ch);
        }
        if (numbers) {
          paint.Colour(kBlack);
          paint.Text(defined ? Platform::FormatNumber(r, "+0.00;-0.00;0.00") : "*", centreX(i), centreY(k));
        }
      }
      if (numbers) continue;
      const double minX = Numerics::Minimum(X), maxX = Numerics::Maximum(X);
      const double minY = Numerics::Minimum(Y), maxY = Numerics::Maximum(Y);
      if (!paint.Raster()) plot.Opacity = 80;
      paint.Colour({200, 200, 200});
      paint.Frame(left, top, 0.9 * cw, 0.9 * ch);
      for (Integer l = 1; l <= pairs; ++l) {
        const Integer obs = At(map, l);
        // A variable constant over the cell's pairs puts its points mid-cell.
        const double px = maxX > minX ? x0 + (static_cast<double>(i) - 0.9) * cw + 0.8 * cw * (At(X, l) - minX) / (maxX - minX)
                                      : centreX(i);
        const double py = maxY > minY ? y0 + (static_cast<double>(k) - 0.1) * ch - 0.8 * ch * (At(Y, l) - minY) / (maxY - minY)
                                      : centreY(k);
        paint.Disc(px, py, s, DataSet->ObservationColour(obs));
        plot.SX.push_back(Platform::RoundToInteger(px));
        plot.SY.push_back(Platform::RoundToInteger(py));
        plot.SObs.push_back(obs);
      }
      paint.EndCell();
      if (!paint.Raster()) plot.Opacity = 100;
    }
  }
  finish();
}
