#include "analysis/correspondencewindow.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "data/colours.h"
#include "numerics/axes.h"
#include "numerics/descriptive.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/paintguard.h"
#include "plot/graphs.h"

namespace {

// The palette groups of the row and of the column categories (a red and a
// blue at the starting hue offset).
constexpr Integer kRowGroup = 40;
constexpr Integer kColumnGroup = 122;

}  // namespace

CorrespondenceWindow::CorrespondenceWindow(DataWindow& data) : DataSetWindow(data, Copy) {}

void CorrespondenceWindow::BuildForm() {
  Platform::WindowStyle style;
  style.MaximiseButton = true;
  SetStyle(style);
  SetTitle("Correspondence");
  SetSize(600, 600);
  SetMinimumSize(430, 400);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void CorrespondenceWindow::MakeControls() {
  using namespace Platform;
  using K = ControlKind;
  const TextAlign right = TextAlign::Right;
  AddControls(*this, {
      {"RowText", K::Label, "Row:", {20, 7, 52, 20}, kTopLeft, right},
      {"RowMenu", K::Menu, "", {79, 7, 140, 20}, kTopLeft},
      {"ColumnText", K::Label, "Column:", {367, 6, 64, 20}, kTopRight, right},
      {"ColumnMenu", K::Menu, "", {440, 6, 140, 20}, kTopRight},
      {"PlotPanel", K::Tabs, "Plot|Scree", {20, 39, 560, 541}, kAllEdges},
      {"PlotCanvas", K::Canvas, "", {26, 75, 548, 499}, kAllEdges, {}, false, "Plot", false,
       "Red discs are the row categories\rBlue squares are the column categories", MakePlotCanvas},
      {"ScreeCanvas", K::Canvas, "", {26, 75, 548, 499}, kAllEdges, {}, false, "Scree", false,
       "Eigenvalues of the decomposition", MakePlotCanvas},
  });
  RowText = Built<TextLabel>(*this, "RowText");
  RowMenu = Built<ChoiceMenu>(*this, "RowMenu");
  ColumnText = Built<TextLabel>(*this, "ColumnText");
  ColumnMenu = Built<ChoiceMenu>(*this, "ColumnMenu");
  PlotPanel = Built<TabStrip>(*this, "PlotPanel");
  PlotCanvas = Built<::PlotCanvas>(*this, "PlotCanvas");
  ScreeCanvas = Built<::PlotCanvas>(*this, "ScreeCanvas");
  for (::PlotCanvas* c : {PlotCanvas, ScreeCanvas}) {
    // The drawings take no clicks and pop up no menu.
    c->Click = [](double, double) {};
    c->ContextMenuName = "";
  }
  RowMenu->OnChange = [this] { UpdateWindow(); };
  ColumnMenu->OnChange = [this] { UpdateWindow(); };
  PlotCanvas->Paint = [this](Platform::Surface& g) { DrawCorrespondence(g); };
  ScreeCanvas->Paint = [this](Platform::Surface& g) { DrawScreePlot(g); };
}

void CorrespondenceWindow::OnOpened() {
  if (!DataSet) return;
  Plot = std::shared_ptr<PlotClass>(PlotCanvas->Plot.get(), [](PlotClass*) {});
  ScreePlot = ScreeCanvas->Plot.get();
  for (Platform::ChoiceMenu* menu : {RowMenu, ColumnMenu}) {
    for (const String& name : DataSet->NonIndexMenuItems()) menu->AddRow(name);
    menu->SetSelectedIndex(0);
  }
  ColumnMenu->SetSelectedIndex(Graphs::NextItem(*RowMenu));
  ready_ = true;
  CorrespondenceAnalysis();
}

void CorrespondenceWindow::UpdateWindow() {
  CorrespondenceAnalysis();
  if (PlotCanvas) PlotCanvas->Invalidate();
  if (ScreeCanvas) ScreeCanvas->Invalidate();
}

void CorrespondenceWindow::EditCopy() {
  const Correspondence::Tab shown = Correspondence::TabFromText(PlotPanel->ShownCaption());
  // What is copied is the picture of the choices shown, drawn from the
  // analysis now rather than at the next paint.
  if (work_.Finish()) (shown == Correspondence::Tab::Scree ? ScreeCanvas : PlotCanvas)->Picture();
  if (shown == Correspondence::Tab::Scree && ScreePlot) {
    Graphs::CopyPicture(*ScreePlot);
  } else if (shown == Correspondence::Tab::Plot && Plot) {
    Graphs::CopyPicture(*Plot);
  }
}

Correspondence::Settings CorrespondenceWindow::Settings() const {
  Platform::NotInPaint("CorrespondenceWindow::Settings");
  return {RowMenu->Text(), ColumnMenu->Text()};
}

void CorrespondenceWindow::CorrespondenceAnalysis() {
  if (!ready_ || !DataSet) return;
  const Correspondence::Settings settings = Settings();
  if (!BesideWork::WorkedBeside(*DataSet)) {
    work_.Stop();
    Last = Correspondence::Compute(*DataSet, settings);
    if (Last.Ok) eigen = Last.Eigen;
    return;
  }
  // Till the analysis comes both plots are empty, rather than those of
  // other choices.
  Last = {};
  work_.Start(std::make_shared<Work>(*DataSet, std::vector<String>{}, std::vector<String>{settings.Row, settings.Column},
                                     [settings](const BesideWork::PartCopy& copy, const std::atomic<bool>*) {
                                       return Correspondence::Compute(copy.Copied(), settings);
                                     }),
              true);
}

void CorrespondenceWindow::ShowAnalysis(Correspondence::Analysis& analysis) {
  Last = std::move(analysis);
  if (Last.Ok) eigen = Last.Eigen;
  if (PlotCanvas) PlotCanvas->Invalidate();
  if (ScreeCanvas) ScreeCanvas->Invalidate();
}

void CorrespondenceWindow::DrawCorrespondence(Platform::Surface& g) {
  if (!Plot) return;
  PlotClass& p = *Plot;
  p.Clear();
  if (!Last.Ok) {
    p.Display(g);
    return;
  }
  std::vector<Double> x1(1), y1(1), x2(1), y2(1);
  for (Integer a = 1; a <= Last.CCTEigen.Rows; ++a) {
    x1.push_back(Last.CCTEigen.Cell(a, 1));
    y1.push_back(Last.CCTEigen.Cell(a, 2));
  }
  for (Integer b = 1; b <= Last.CTCEigen.Rows; ++b) {
    x2.push_back(Last.CTCEigen.Cell(b, 1));
    y2.push_back(Last.CTCEigen.Cell(b, 2));
  }
  p.Xmin = std::min(Numerics::Minimum(x1), Numerics::Minimum(x2));
  p.Xmax = std::max(Numerics::Maximum(x1), Numerics::Maximum(x2));
  const Double wx = 0.1 * p.Xrange();
  p.Xmin -= wx;
  p.Xmax += wx;
  p.Ymin = std::min(Numerics::Minimum(y1), Numerics::Minimum(y2));
  p.Ymax = std::max(Numerics::Maximum(y1), Numerics::Maximum(y2));
  const Double wy = 0.1 * p.Yrange();
  p.Ymin -= wy;
  p.Ymax += wy;
  p.VerticalAxis("Component 2");
  p.HorizontalAxis("Component 1");
  // Each label goes below its point where that is free, else to the nearest
  // free line above or below, so that categories at or near one place keep
  // readable labels; the column categories are squares, the rows discs, so
  // that a row and a column level of one name are told apart without colour.
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> taken;
  const double lineHeight = p.TextHeight(), ascent = p.TextAscent();
  auto label = [&](Double x, Double y, const String& whole) {
    Integer px = Platform::TruncToInteger(p.XTransform(x));
    const Integer py = Platform::TruncToInteger(p.YTransform(y));
    // A label wider than the plot itself keeps its start and its end, cut
    // between them with an ellipsis, rather than run over the axis.
    const String text = p.FittedText(whole, static_cast<double>(p.Right - p.Left));
    const double half = p.StringWidth(text) / 2;
    // A long label of a point near a side moves in to show whole inside the
    // plot rather than run off the picture or over the axis.
    if (const Integer halfWidth = Platform::CeilToInteger(half); 2 * halfWidth <= p.Right - p.Left)
      px = std::clamp(px, p.Left + halfWidth, p.Right - halfWidth);
    // Baselines in lines from the one below the point; the line just above
    // that would cover the point itself.
    constexpr int kLines[] = {0, -2, 1, -3, 2, -4, 3, -5, 4, -6, 5};
    Integer at = py;
    for (int line : kLines) {
      const Integer shifted = py + Platform::RoundToInteger(line * lineHeight);
      const double baseline = static_cast<double>(shifted) + 14;
      const Box box{static_cast<double>(px) - half, baseline - ascent, static_cast<double>(px) + half,
                    baseline - ascent + lineHeight};
      const bool inside = box.top >= p.Top && box.bottom <= p.Bottom;
      const bool clear = std::none_of(taken.begin(), taken.end(), [&](const Box& o) {
        return box.left < o.right && o.left < box.right && box.top < o.bottom && o.top < box.bottom;
      });
      if (inside && clear) {
        at = shifted;
        taken.push_back(box);
        break;
      }
    }
    p.DrawStringCenter(text, px, at);
  };
  for (std::size_t a = 1; a < x1.size(); ++a) {
    p.DrawPoint(x1[a], y1[a], kRowGroup);
    label(x1[a], y1[a], Last.RowLabels[a]);
  }
  const double side = 2 * static_cast<double>(p.PointSize);
  for (std::size_t b = 1; b < x2.size(); ++b) {
    p.SetColour(Numerics::GroupColour(kColumnGroup));
    p.FillRect(p.XTransform(x2[b]) - side / 2, p.YTransform(y2[b]) - side / 2, side, side);
    label(x2[b], y2[b], Last.ColumnLabels[b]);
  }
  p.Display(g);
}

void CorrespondenceWindow::DrawScreePlot(Platform::Surface& g) {
  if (!ScreePlot) return;
  PlotClass& p = *ScreePlot;
  p.Clear();
  const Integer n = static_cast<Integer>(eigen.size()) - 1;
  if (n < 1 || work_.Running()) {
    p.Display(g);
    return;
  }
  p.Xmin = 0;
  p.Xmax = std::max<Double>(n + 1, 4);
  p.Ymin = 0;
  p.Ymax = eigen[1] > 0 ? 1.1 * eigen[1] : 1.1;
  p.VerticalAxis("Eigenvalue");
  p.HorizontalAxis("");
  p.SetColour(Graphs::Lighten({0, 0, 0}));
  for (Integer i = 1; i < n; ++i)
    p.DrawClipLine(i, eigen[static_cast<std::size_t>(i)], i + 1, eigen[static_cast<std::size_t>(i + 1)]);
  for (Integer i = 1; i <= n; ++i) p.DrawPoint(i, eigen[static_cast<std::size_t>(i)], 0);
  p.Display(g);
}
