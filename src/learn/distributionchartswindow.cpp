#include "learn/distributionchartswindow.h"

#include <algorithm>
#include <cmath>

#include "learn/distributionplotmenus.h"
#include "numerics/axes.h"
#include "numerics/discrete.h"
#include "numerics/distributions.h"
#include "numerics/exactrank.h"
#include "numerics/stringroutines.h"
#include "platform/checked.h"
#include "platform/controlrows.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"

namespace {

const Platform::Rgb kBlack{0, 0, 0};
const Platform::Rgb kSelected{255, 200, 200};
const Platform::Rgb kCurve{0, 0, 255};

double Trunc(double x) { return static_cast<double>(Platform::TruncToInteger(x)); }

// What differs between the four charts: the probabilities of the bars, the
// value of bar 0, and the approximating normal distribution.
struct Distribution {
  std::vector<double> P;  // by bar index
  double First = 0;       // the value bar 0 stands for
  double Mu = 0;
  double Sigma = 0;
};

Distribution Probabilities(const DiscreteProbWindow::ChartSettings& s) {
  using Chart = DiscreteProbWindow::Chart;
  Distribution d;
  switch (s.Kind) {
    case Chart::Binomial: {
      const Integer n = std::max<Integer>(s.N, 0);
      for (Integer x = 0; x <= n; ++x) d.P.push_back(Numerics::Binomial(x, n, s.P));
      d.Mu = static_cast<double>(n) * s.P;
      d.Sigma = std::sqrt(static_cast<double>(n) * s.P * (1 - s.P));
      break;
    }
    case Chart::Poisson: {
      double p = std::exp(-s.Lambda);
      for (Integer x = 0; x <= 20; ++x) {
        if (x > 0) p *= s.Lambda / static_cast<double>(x);
        d.P.push_back(p);
      }
      d.Mu = s.Lambda;
      d.Sigma = std::sqrt(s.Lambda);
      break;
    }
    case Chart::SignedRank: {
      const Integer n = std::max<Integer>(s.N, 1);
      Numerics::SignedRankDistribution(n, d.P);
      const double dn = static_cast<double>(n);
      d.Mu = dn * (dn + 1) / 4;
      d.Sigma = std::sqrt(dn * (dn + 1) * (2 * dn + 1) / 24);
      break;
    }
    case Chart::Wilcoxon: {
      const Integer na = std::max<Integer>(s.NA, 1), nb = std::max<Integer>(s.NB, 1);
      WilcoxonClass w;
      w.Constructor(na, nb);
      std::vector<double> all;
      w.Distribution(all);
      const Integer low = na * (na + 1) / 2;
      d.P.assign(all.begin() + std::min<Integer>(low, static_cast<Integer>(all.size())), all.end());
      d.First = static_cast<double>(low);
      const double a = static_cast<double>(na), b = static_cast<double>(nb);
      d.Mu = a * (a + b + 1) / 2;
      d.Sigma = std::sqrt(a * b * (a + b + 1) / 12);
      break;
    }
  }
  return d;
}

}  // namespace

DiscreteProbWindow::ChartResult DiscreteCharts::Compute(const PlotTarget& canvas,
                                                        const DiscreteProbWindow::ChartSettings& s,
                                                        const std::vector<bool>& selected) {
  Platform::NotInPaint("DiscreteCharts::Compute");
  using Chart = DiscreteProbWindow::Chart;
  DiscreteProbWindow::ChartResult r;
  r.Plot = std::make_unique<PlotClass>(canvas);
  PlotClass& plot = *r.Plot;
  plot.Bottom = canvas.Height() - 25;
  const Distribution d = Probabilities(s);
  r.Probabilities = d.P;
  const Integer bars = static_cast<Integer>(d.P.size());
  if (bars == 0) return r;
  double max = 0;
  for (double p : d.P)
    if (p > max) max = p;
  r.BarWidth = static_cast<double>(plot.Width()) / static_cast<double>(bars);
  r.Left = plot.Left;
  r.Right = Platform::TruncToInteger(plot.Left + bars * r.BarWidth);
  const double left = plot.Left, bottom = plot.Bottom, height = plot.Height(), w = r.BarWidth;
  const bool rankChart = s.Kind == Chart::SignedRank || s.Kind == Chart::Wilcoxon;
  const bool approx = s.Approximation && d.Sigma > 0;
  auto barHeight = [&](Integer j) { return max > 0 ? d.P[static_cast<std::size_t>(j)] * height / max : 0.0; };

  // Value labels of the binomial and Poisson charts: every i-th bar, i the
  // smallest step at which a label fits its bars.
  Integer step = 1;
  if (!rankChart) {
    const String widest = s.Kind == Chart::Binomial && s.N < 10 ? "9" : "99";
    const double c = Trunc(plot.StringWidth(widest) + 1);
    while (c / static_cast<double>(step) > w) ++step;
    plot.SetColour(kBlack);
    plot.DrawLine(left, bottom, left + bars * w, bottom);
  }

  double previousTop = bottom - barHeight(0);
  for (Integer j = 0; j < bars; ++j) {
    const double x = left + static_cast<double>(j) * w;
    const double h = barHeight(j);
    if (!rankChart && j % step == 0)
      plot.DrawStringCenter(Platform::NumberText(static_cast<double>(j)), Platform::TruncToInteger(left + (j + 0.5) * w),
                            plot.Bottom + 3);
    if (j < static_cast<Integer>(selected.size()) && selected[static_cast<std::size_t>(j)]) {
      plot.SetColour(kSelected);
      plot.FillRect(x, bottom, w, -h);
      const double v = d.First + static_cast<double>(j);
      r.Total += approx ? Numerics::NormalCumulative((v - 0.5 - d.Mu) / d.Sigma) -
                              Numerics::NormalCumulative((v + 0.5 - d.Mu) / d.Sigma)
                        : d.P[static_cast<std::size_t>(j)];
      plot.SetColour(kBlack);
    }
    if (!rankChart || bars <= 21) {
      plot.DrawRect(x, bottom, w, -h);
    } else {
      // A stepped outline of the bars' tops.
      const double top = bottom - h;
      plot.DrawLine(x, previousTop, x, top);
      plot.DrawLine(x, top, x + w, top);
      previousTop = top;
    }
  }

  if (approx) {
    plot.SetColour(kCurve);
    const double scale = max > 0 ? height / max : 0.0;
    auto y = [&](double o) {
      const double z = (d.First + (o - 0.5 * w) / w - d.Mu) / d.Sigma;
      const double v = scale * std::exp(-z * z / 2) / (d.Sigma * std::sqrt(2 * M_PI));
      return s.Kind == Chart::Poisson ? Trunc(v) : v;
    };
    double previous = y(0);
    // On the bars' scale the density of a small spread peaks above the
    // tallest bar: the curve is cut at the plot's top, not drawn off it.
    for (Integer o = 3; plot.Left + o <= r.Right; o += 3) {
      const double next = y(static_cast<double>(o));
      plot.ClipLine(left + o - 3, bottom - previous, left + o, bottom - next);
      previous = next;
    }
    r.Curve = true;
  }

  if (rankChart) {
    plot.SetColour(kBlack);
    plot.DrawLine(left, bottom, left + bars * w, bottom);
    std::vector<double> ticks;
    std::vector<String> labels;
    const double last = d.First + static_cast<double>(bars - 1);
    Numerics::Axes(d.First, last, ticks, labels, bars - 1);
    for (std::size_t k = 0; k < ticks.size() && k < labels.size(); ++k)
      plot.DrawStringCenter(labels[k], Platform::TruncToInteger(left + (ticks[k] - d.First + 0.5) * w),
                            plot.Bottom + 3);
  }
  return r;
}

String DiscreteProbWindow::TotalText(double total) { return "Probability Selected = " + Numerics::PValue(total); }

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
  AddControls(*this, {
      {"ProbabilityPanel", ControlKind::Tabs, "Binomial|Poisson|Signed-Rank|Wilcoxon", {13, 14, 424, 313}, kAllEdges},
      {"PText", ControlKind::Label, "p = 0.50", {41, 77, 68, 20}, kTopLeft, TextAlign::Left, false, "Binomial"},
      {"NText", ControlKind::Label, "n = 10", {41, 50, 54, 20}, kTopLeft, TextAlign::Left, false, "Binomial"},
      {"NaText", ControlKind::Label, "nA = 2", {41, 50, 60, 20}, kTopLeft, TextAlign::Left, false, "Wilcoxon"},
      {"NbText", ControlKind::Label, "nB = 2", {41, 77, 60, 20}, kTopLeft, TextAlign::Left, false, "Wilcoxon"},
      {"λText", ControlKind::Label, "λ = 5.00", {41, 50, 69, 20}, kTopLeft, TextAlign::Left, false, "Poisson"},
      {"SRNText", ControlKind::Label, "n = 10", {42, 50, 54, 20}, kTopLeft, TextAlign::Left, false, "Signed-Rank"},
      {"ProbText", ControlKind::Label, "Probability Selected = ", {20, 339, 202, 20}, kBottomLeft, TextAlign::Left,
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
    canvas.Paint = [this, i](Surface& g) { Paint(tabs_[i], g); };
    canvas.MouseDown = [](const PointerEvent&) { return true; };
    canvas.MouseUp = [this, i](double x, double) { Release(tabs_[i], x); };
  }

  auto label = [this](const char* name, const String& text) { Built<TextLabel>(*this, name)->SetText(text); };
  auto whole = [](SliderBar* s) { return NumberText(static_cast<Double>(s->Value())); };
  n_->OnValueChange = [=, this] {
    label("NText", "n = " + whole(n_));
    DrawDistribution();
  };
  p_->OnValueChange = [=, this] {
    label("PText", "p = " + FormatNumber(static_cast<Double>(p_->Value()) / 100, "0.00"));
    DrawDistribution();
  };
  lambda_->OnValueChange = [=, this] {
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

void DiscreteProbWindow::BindMenus() { DistributionPlots::BindMenus(*this, Plot); }

void DiscreteProbWindow::OnUpdateMenus(Platform::MenuModel& menus) { DistributionPlots::EnableMenus(menus); }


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

const DiscreteProbWindow::Tab* DiscreteProbWindow::ShownTab() const {
  const Integer shown = panel_->Value();
  return shown >= 0 && shown < static_cast<Integer>(tabs_.size()) ? &tabs_[static_cast<std::size_t>(shown)] : nullptr;
}

void DiscreteProbWindow::DrawDistribution() {
  const Tab* tab = ShownTab();
  if (!tab) return;
  ChartResult r = DiscreteCharts::Compute(tab->Canvas->Target(), Settings(), *tab->Select);
  BarWidth = r.BarWidth;
  BinomialLeft = r.Left;
  BinomialRight = r.Right;
  Plot = std::move(r.Plot);
  drawnFor_ = tab->Canvas;
  probText_->SetText(TotalText(r.Total));
  tab->Canvas->Invalidate();
}

void DiscreteProbWindow::Paint(const Tab& tab, Platform::Surface& g) {
  if (Plot && drawnFor_ == tab.Canvas) Plot->Display(g);
}

void DiscreteProbWindow::Release(const Tab& tab, double x) {
  std::vector<bool>& select = *tab.Select;
  if (BarWidth > 0 && x >= static_cast<double>(BinomialLeft) && x < static_cast<double>(BinomialRight)) {
    const Integer j = Platform::TruncToInteger((x - static_cast<double>(BinomialLeft)) / BarWidth);
    if (j >= 0 && j < static_cast<Integer>(select.size())) select[static_cast<std::size_t>(j)] = !select[static_cast<std::size_t>(j)];
  } else {
    std::fill(select.begin(), select.end(), false);
  }
  DrawDistribution();
}
