/*
 * Runs a tabbed window in which sliders and clicks on bars drive one chart at a time. Each control
 * handler ends in DrawDistribution, which reads the controls through Settings, has
 * DiscreteCharts::Compute build the chart, and stores its plot and bar geometry together. Paint
 * shows the stored plot, and Release maps a click through the stored geometry, flips or clears
 * selection flags and draws again. MakeControls must have run before any of this, since it fills
 * the control pointers and tabs_.
 */
#include "learn/distributionchartswindow.h"

#include <algorithm>

#include "learn/distributionplotmenus.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

// Curve, not the tick box, decides the wording: with the box ticked but no spread to approximate,
// the total is exact and is shown without the addition.
String DiscreteProbWindow::TotalText(const DiscreteCharts::ChartResult& result) {
  String text = "Probability Selected = " + Numerics::PValue(result.Total);
  // The approximation says that it is one, and the exact total stays beside it.
  if (result.Curve) text += " (normal approximation; exact " + Numerics::PValue(result.Exact) + ")";
  return text;
}

DiscreteProbWindow::DiscreteProbWindow() = default;
DiscreteProbWindow::~DiscreteProbWindow() = default;

void DiscreteProbWindow::BuildForm() {
  Platform::WindowStyle style;
  SetStyle(style);
  SetTitle("Discrete Distributions");
  SetSize(450, 410);
  SetMinimumSize(450, 410);
  SetMaximumSize(Platform::kNoSizeLimit, Platform::kNoSizeLimit);
}

void DiscreteProbWindow::MakeControls() {
  using namespace Platform;
  // The label texts must match the sliders' starting values, because a label is rewritten only
  // when its slider changes. The upper ends are tied to the selection arrays: n up to 50 needs 51
  // flags, a signed-rank n of 20 needs 20 * 21 / 2 + 1 = 211, and two samples of 15 need 15 * 15 +
  // 1 = 226 of the 501. A bar without a flag could not be selected.
  AddControls(*this, {
      {"ProbabilityPanel", ControlKind::Tabs, "Binomial|Poisson|Signed-Rank|Wilcoxon", {13, 14, 424, 313}, kAllEdges},
      {"PText", ControlKind::Label, "p = 0.50", {41, 77, 68, 20}, kTopLeft, TextAlign::Left, false, "Binomial"},
      {"NText", ControlKind::Label, "n = 10", {41, 50, 54, 20}, kTopLeft, TextAlign::Left, false, "Binomial"},
      {"NaText", ControlKind::Label, "nA = 2", {41, 50, 60, 20}, kTopLeft, TextAlign::Left, false, "Wilcoxon"},
      {"NbText", ControlKind::Label, "nB = 2", {41, 77, 60, 20}, kTopLeft, TextAlign::Left, false, "Wilcoxon"},
      {"λText", ControlKind::Label, "λ = 5.00", {41, 50, 69, 20}, kTopLeft, TextAlign::Left, false, "Poisson"},
      {"SRNText", ControlKind::Label, "n = 10", {42, 50, 54, 20}, kTopLeft, TextAlign::Left, false, "Signed-Rank"},
      {"ProbText", ControlKind::Label, "Probability Selected = ", {20, 339, 410, 20}, kBottomLeft, TextAlign::Left,
       true},
      {"NSlider", ControlKind::Slider, "1|50|10", {209, 52, 200, 20}, kTopLeft, {}, false, "Binomial"},
      {"PSlider", ControlKind::Slider, "0|100|50", {209, 82, 200, 20}, kTopLeft, {}, false, "Binomial"},
      {"NaSlider", ControlKind::Slider, "1|15|2", {209, 53, 200, 20}, kTopLeft, {}, false, "Wilcoxon"},
      {"NbSlider", ControlKind::Slider, "1|15|2", {209, 80, 200, 20}, kTopLeft, {}, false, "Wilcoxon"},
      {"LambdaSlider", ControlKind::Slider, "0|200|100", {209, 53, 200, 20}, kTopLeft, {}, false, "Poisson"},
      {"SRNSlider", ControlKind::Slider, "1|20|10", {210, 52, 200, 20}, kTopLeft, {}, false, "Signed-Rank"},
      {"ApproxBox", ControlKind::Tick, "Normal Approximation", {20, 371, 177, 20}, kBottomLeft, {}, true},
      {"BinomialCanvas", ControlKind::Canvas, "", {20, 109, 410, 200}, kAllEdges, {}, false, "Binomial", false, "",
       MakePlotCanvas},
      {"PoissonCanvas", ControlKind::Canvas, "", {20, 109, 410, 200}, kAllEdges, {}, false, "Poisson", false, "",
       MakePlotCanvas},
      {"SRCanvas", ControlKind::Canvas, "", {20, 109, 410, 200}, kAllEdges, {}, false, "Signed-Rank", false, "",
       MakePlotCanvas},
      {"RankSumCanvas", ControlKind::Canvas, "", {20, 109, 410, 200}, kAllEdges, {}, false, "Wilcoxon", false, "",
       MakePlotCanvas},
  });
  panel_ = Built<TabStrip>(*this, "ProbabilityPanel");
  probText_ = Built<TextLabel>(*this, "ProbText");
  n_ = Built<SliderBar>(*this, "NSlider");
  p_ = Built<SliderBar>(*this, "PSlider");
  na_ = Built<SliderBar>(*this, "NaSlider");
  nb_ = Built<SliderBar>(*this, "NbSlider");
  lambda_ = Built<SliderBar>(*this, "LambdaSlider");
  srn_ = Built<SliderBar>(*this, "SRNSlider");
  for (SliderBar* s : {n_, p_, na_, nb_, lambda_, srn_}) s->SetSteps(1, 20);
  approx_ = Built<TickBox>(*this, "ApproxBox");

  // The order must be that of the captions in ProbabilityPanel, as ShownTab uses the panel's value
  // as an index into tabs_, and selections must follow the same order.
  const std::pair<const char*, Chart> canvases[] = {{"BinomialCanvas", Chart::Binomial},
                                                    {"PoissonCanvas", Chart::Poisson},
                                                    {"SRCanvas", Chart::SignedRank},
                                                    {"RankSumCanvas", Chart::Wilcoxon}};
  std::vector<bool>* selections[] = {&BinomialSelect, &PoissonSelect, &SignedRankSelect, &WilcoxonSelect};
  for (Integer i = 0; i < 4; ++i) {
    auto& canvas = *Built<PlotCanvas>(*this, canvases[i].first);
    canvas.ContextMenuName = "";
    canvas.Click = [](double, double) {};
    tabs_.push_back({canvases[i].second, &canvas, selections[i]});
  }
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    PlotCanvas& canvas = *tabs_[i].Canvas;
    // The handlers keep the index and look the tab up when they run, so they do not depend on
    // where tabs_ stores its elements.
    canvas.Paint = [this, i](Surface& g) { Paint(tabs_[i], g); };
    canvas.MouseDown = [](const PointerEvent&) { return true; };
    canvas.MouseUp = [this, i](double x, double) { Release(tabs_[i], x); };
  }

  auto label = [this](const char* name, const String& text) { Built<TextLabel>(*this, name)->SetText(text); };
  auto whole = [](SliderBar* s) { return NumberText(static_cast<Double>(s->Value())); };
  // The handlers outlive this function, so they hold copies of label and whole; capturing these
  // locals by reference would leave them dangling.
  n_->OnValueChange = [=, this] {
    label("NText", "n = " + whole(n_));
    DrawDistribution();
  };
  p_->OnValueChange = [=, this] {
    label("PText", "p = " + FormatNumber(static_cast<Double>(p_->Value()) / 100, "0.00"));
    DrawDistribution();
  };
  lambda_->OnValueChange = [=, this] {
    // The slider counts twentieths, so 100 reads 5.00 and one step is 0.05. Settings divides by
    // the same 20, and the two must change together or the label would not match the chart; the
    // 100 for p is paired likewise.
    label("λText", "λ = " + FormatNumber(static_cast<Double>(lambda_->Value()) / 20, "0.00"));
    DrawDistribution();
  };
  srn_->OnValueChange = [=, this] {
    label("SRNText", "n = " + whole(srn_));
    DrawDistribution();
  };
  na_->OnValueChange = [=, this] {
    label("NaText", "nA = " + whole(na_));
    DrawDistribution();
  };
  nb_->OnValueChange = [=, this] {
    label("NbText", "nB = " + whole(nb_));
    DrawDistribution();
  };
  approx_->OnAction = [this] { DrawDistribution(); };
  panel_->OnChange = [this](const String&) { DrawDistribution(); };
}

// Passes the owning pointer itself, not the plot it holds now, since DrawDistribution puts a new
// plot there at each drawing.
void DiscreteProbWindow::BindMenus() { DistributionPlots::BindMenus(*this, Plot); }

void DiscreteProbWindow::OnUpdateMenus(Platform::MenuModel& menus) { DistributionPlots::EnableMenus(menus); }


// Fills in the parameters of every kind, whichever tab is shown; Compute reads those its Kind
// needs. N alone has two sources, as the binomial and the signed-rank tab each have their own n
// slider.
DiscreteProbWindow::ChartSettings DiscreteProbWindow::Settings() const {
  Platform::NotInPaint("DiscreteProbWindow::Settings");
  ChartSettings s;
  const Tab* tab = ShownTab();
  const Chart kind = tab ? tab->Kind : Chart::Binomial;
  s.Kind = kind;
  s.N = kind == Chart::SignedRank ? srn_->Value() : n_->Value();
  s.P = static_cast<double>(p_->Value()) / 100;
  s.Lambda = static_cast<double>(lambda_->Value()) / 20;
  s.NA = na_->Value();
  s.NB = nb_->Value();
  s.Approximation = approx_->Value();
  return s;
}

// The pointer goes into tabs_, which is not changed after MakeControls. It is null when the
// panel's value is no index into tabs_, and callers must check for that.
const DiscreteProbWindow::Tab* DiscreteProbWindow::ShownTab() const {
  const Integer shown = panel_->Value();
  return shown >= 0 && shown < static_cast<Integer>(tabs_.size()) ? &tabs_[static_cast<std::size_t>(shown)] : nullptr;
}

void DiscreteProbWindow::DrawDistribution() {
  const Tab* tab = ShownTab();
  if (!tab) return;
  // The chart is computed before any member changes, so if Compute throws, the old plot and its
  // geometry still belong together.
  ChartResult r = DiscreteCharts::Compute(tab->Canvas->Target(), Settings(), *tab->Select);
  BarWidth = r.BarWidth;
  BinomialLeft = r.Left;
  BinomialRight = r.Right;
  // Frees the plot drawn before. The total and the other values in r stay usable for the label
  // below.
  Plot = std::move(r.Plot);
  drawnFor_ = tab->Canvas;
  probText_->SetText(TotalText(r));
  tab->Canvas->Invalidate();
}

void DiscreteProbWindow::Paint(const Tab& tab, Platform::Surface& g) {
  // There is one Plot for four canvases. A canvas asked to paint before a chart has been drawn for
  // it shows nothing, not another tab's chart.
  if (Plot && drawnFor_ == tab.Canvas) Plot->Display(g);
}

void DiscreteProbWindow::Release(const Tab& tab, double x) {
  std::vector<bool>& select = *tab.Select;
  // The left edge counts as inside and the right edge as outside. Before the first chart BarWidth
  // is 0, which leads to the clearing branch and keeps the division below from running.
  if (BarWidth > 0 && x >= static_cast<double>(BinomialLeft) && x < static_cast<double>(BinomialRight)) {
    // With the left edge at 40 and bars 20 wide, a release at 95 gives 55 / 20 = 2.75, which
    // truncates to bar 2.
    const Integer j = Platform::TruncToInteger((x - static_cast<double>(BinomialLeft)) / BarWidth);
    if (j >= 0 && j < static_cast<Integer>(select.size())) select[static_cast<std::size_t>(j)] = !select[static_cast<std::size_t>(j)];
  } else {
    // Clears the whole array of this tab, including flags of bars beyond those now drawn; the
    // other tabs keep theirs.
    std::fill(select.begin(), select.end(), false);
  }
  DrawDistribution();
}
