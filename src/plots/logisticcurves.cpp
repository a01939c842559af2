// The logistic fits of the Logistic Plot window. Nothing here reads a
// control or draws.
#include "plots/logisticcurves.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/datawindow.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/extraction.h"
#include "numerics/logistic.h"
#include "numerics/matrix.h"
#include "numerics/stringroutines.h"
#include "platform/paintguard.h"
#include "platform/text.h"
#include "plot/logisticplotting.h"

using LogisticPlotting::kNoEstimates;
using LogisticPlotting::ProbabilityTitle;

namespace LogisticCurves {

LogisticCurve Fit(const std::vector<Double>& x, const std::vector<Integer>& codes, Integer event) {
  LogisticCurve out;
  const Integer n = static_cast<Integer>(x.size()) - 1;
  if (n < 1) return out;
  Matrix design(2, n);
  std::vector<Double> y(static_cast<std::size_t>(n) + 1, 0.0);
  Integer events = 0;
  for (Integer i = 1; i <= n; ++i) {
    design.Cell(1, i) = 1;
    design.Cell(2, i) = x[static_cast<std::size_t>(i)];
    y[static_cast<std::size_t>(i)] = codes[static_cast<std::size_t>(i)] == event ? 1.0 : 0.0;
    events += codes[static_cast<std::size_t>(i)] == event;
  }
  // With the constant term, a response that never or always has the event
  // has no maximum: the fit could only walk off towards it.
  if (events == 0 || events == n) return out;
  auto fit = Numerics::LogisticRegression(design, y);
  if (fit->Diverged) return out;
  out.B0 = fit->Estimate->Element[1];
  out.B1 = fit->Estimate->Element[2];
  out.Var0 = fit->Covariance.Cell(1, 1);
  out.Var1 = fit->Covariance.Cell(2, 2);
  out.Cov01 = fit->Covariance.Cell(1, 2);
  if (!std::isfinite(out.B0) || !std::isfinite(out.B1) || !(out.Var0 > 0) || !(out.Var1 > 0)) return out;
  out.Fitted = true;
  return out;
}

void Sample(LogisticCurve& out, Double xmin, Double xmax, Integer width, Double z) {
  auto at = [&out](Double x0, Double& eta, Double& se) {
    eta = out.B0 + out.B1 * x0;
    se = std::sqrt(std::max(0.0, out.Var0 + 2 * x0 * out.Cov01 + x0 * x0 * out.Var1));
  };
  LogisticPlotting::Curves curves = LogisticPlotting::Sample(at, xmin, xmax, width, z);
  out.Points = std::move(curves.Curve);
  out.Upper = std::move(curves.Upper);
  out.Lower = std::move(curves.Lower);
}

String LevelColour(const DataWindow& data) {
  // The data set's colour variable when it colours by level; nothing else.
  const Integer colour = data.ColourVariable;
  if (colour < 1 || colour >= static_cast<Integer>(data.Variable.size())) return String();
  String name = data.Variable[static_cast<std::size_t>(colour)];
  return data.IsCategorical(name) ? name : String();
}

LogisticPlotResult Compute(const DataWindow& data, const LogisticPlotSettings& s) {
  return Compute(data, s, LevelColour(data));
}

LogisticPlotResult Compute(const DataWindow& data, const LogisticPlotSettings& s, const String& levelColour) {
  Platform::NotInPaint("LogisticCurves::Compute");
  LogisticPlotResult r;
  const Integer predictor = data.ContinuousID(s.Predictor);
  const Integer response = data.CategoricalID(s.Response);
  std::vector<Double> x, counts;
  std::vector<Integer> codes;
  Numerics::Observations kept;
  if (predictor > 0 && response > 0)
    kept = Numerics::NumericalDataGroup(data, predictor, response, x, codes, counts, "");
  if (x.size() < 2) return r;
  r.Drawable = true;
  r.YTitle = ProbabilityTitle(s.Level, s.Response);
  r.XTitle = s.Predictor;
  r.Xmin = Numerics::Minimum(x);
  r.Xmax = Numerics::Maximum(x);
  r.Bands = s.Bands;
  r.Z = s.Bands ? Numerics::InverseNormal(1 - data.ConfidenceAlpha() / 2) : 0.0;
  // A curve without a fit shows the failure; the uncoloured one's fit its equation.
  auto add = [&r, &s](const std::vector<Double>& xs, const std::vector<Integer>& cs, Integer colour) {
    LogisticCurve curve = Fit(xs, cs, s.Event);
    if (!curve.Fitted) {
      r.Text = kNoEstimates;
      return;
    }
    if (colour == 0) r.Text = Equation(curve, s.Predictor);
    r.Lines.push_back({colour, std::move(curve)});
  };
  if (levelColour.empty()) {
    add(x, codes, 0);
  } else {
    const Integer c = data.CategoricalID(levelColour);
    const Integer levels = c > 0 ? data.LevelCount(c) : 0;
    const Integer event = s.Event;
    // The cases are sorted by their colour's level in one pass, each level's
    // in their order: a pass over every case for each level froze the
    // window for minutes on a colour of many levels. A case whose colour is
    // empty is in no level's group.
    std::vector<std::size_t> first(static_cast<std::size_t>(levels) + 2, 0);
    std::vector<Integer> level(x.size(), 0);
    for (std::size_t k = 1; k < x.size(); ++k) {
      const Integer code = data.CodeOf(c, kept[k]);
      if (code < 1 || code > levels) continue;
      level[k] = code;
      ++first[static_cast<std::size_t>(code) + 1];
    }
    for (std::size_t g = 1; g < first.size(); ++g) first[g] += first[g - 1];
    std::vector<std::size_t> byLevelCases(first.back());
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (std::size_t k = 1; k < x.size(); ++k)
      if (level[k] > 0) byLevelCases[next[static_cast<std::size_t>(level[k])]++] = k;
    for (Integer g = 1; g <= levels; ++g) {
      std::vector<Double> groupX(1, 0.0);
      std::vector<Integer> groupCodes(1, 0);
      // An empty response is missing here as everywhere; the group gets a
      // curve when the chosen level and some other level both occur in it.
      Integer events = 0;
      for (std::size_t j = first[static_cast<std::size_t>(g)]; j < first[static_cast<std::size_t>(g) + 1]; ++j) {
        const std::size_t k = byLevelCases[j];
        groupX.push_back(x[k]);
        groupCodes.push_back(codes[k]);
        if (codes[k] == event) ++events;
      }
      const Integer cases = static_cast<Integer>(groupX.size()) - 1;
      if (events > 0 && events < cases) add(groupX, groupCodes, g);
    }
  }
  return r;
}

void NamesRead(const DataWindow& data, const LogisticPlotSettings& s, std::vector<String>& continuous,
               std::vector<String>& categorical) {
  continuous = {s.Predictor};
  categorical = {s.Response};
  if (String colour = LevelColour(data); !colour.empty()) categorical.push_back(std::move(colour));
}

String Equation(const LogisticCurve& curve, const String& predictor) {
  return "Ln(odds) = " + StringRoutines::SigFigs(curve.B0, 3) + StringRoutines::SigFigsPM(curve.B1, 3) + " " +
         predictor;
}

}  // namespace LogisticCurves

