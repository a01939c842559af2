#include "analysis/regressionanalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

#include "analysis/resultrows.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/optiontext.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace RegressionAnalysis {

namespace {

using StringRoutines::EasySigFigs;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Predictors beyond 2^64 or below 2^-64 in size are fitted rescaled.
constexpr int kScaleAbove = 64;

Integer Degree(FitKind fit) {
  switch (fit) {
    case FitKind::Quadratic: return 2;
    case FitKind::Cubic: return 3;
    case FitKind::Quartic: return 4;
    default: return 1;
  }
}

// An exact fit's residual error and standard errors are 0, and so is each
// coefficient whose largest part of the fit over the data lies within the
// rounding of the largest response value (the slope of a constant response,
// the intercept of y = 0.3 x).
void ZeroTheNoise(RegressionSolution& s, const std::vector<double>& x, const std::vector<double>& y, bool origin) {
  s.ResidualError = 0;
  if (s.StandardError)
    for (std::size_t k = 1; k < s.StandardError->Element.size(); ++k) s.StandardError->Element[k] = 0;
  if (!s.Estimate) return;
  double largestY = 0;
  for (std::size_t j = 1; j < y.size(); ++j) largestY = std::max(largestY, std::fabs(y[j]));
  for (std::size_t k = 1; k < s.Estimate->Element.size(); ++k) {
    const double power = static_cast<double>(origin ? k : k - 1);
    double largestTerm = 0;
    for (std::size_t j = 1; j < x.size(); ++j) largestTerm = std::max(largestTerm, std::pow(std::fabs(x[j]), power));
    double& b = s.Estimate->Element[k];
    if (Numerics::ZeroAtScale(b * largestTerm, largestY) == 0) b = 0;
  }
}

String Interval(double low, double high) { return StringRoutines::IntervalText(EasySigFigs(low), EasySigFigs(high)); }

}  // namespace

FitKind FitFromText(const String& text) {
  for (FitKind f : {FitKind::Linear, FitKind::Quadratic, FitKind::Cubic, FitKind::Quartic, FitKind::Origin})
    if (Platform::SameText(text, FitText(f))) return f;
  throw std::invalid_argument("\"" + text + "\" names no fit");
}

String FitText(FitKind fit) {
  switch (fit) {
    case FitKind::Quadratic: return "Quadratic";
    case FitKind::Cubic: return "Cubic";
    case FitKind::Quartic: return "Quartic";
    case FitKind::Origin: return "Linear (0,0)";
    default: return "Linear";
  }
}

Settings SettingsFrom(const DataWindow& data, const String& response, const String& predictor, const String& fit) {
  Settings s;
  s.Response = response;
  s.Predictor = predictor;
  s.Fit = FitFromText(fit);
  s.Alpha = data.ConfidenceAlpha();
  return s;
}

String TermName(const String& predictor, Integer k, bool origin) {
  Integer power = origin ? k : k - 1;
  if (power == 0) return "Constant";
  if (power == 1) return predictor;
  return predictor + "^" + std::to_string(power);
}


bool ParseNumber(const String& text, Double& value) {
  if (Platform::TrimBlanks(text).empty()) return false;
  const Platform::TypedNumber typed = Platform::ReadTypedNumber(text);
  if (!typed.IsNumber()) return false;
  value = typed.Value;
  return true;
}

namespace {

// The pairs of the slice with both values, in x and y (1-based); false, with
// the result's message, when they admit no fit.
bool GatherPairs(const DataWindow& data, const Settings& settings, Result& r, std::vector<double>& x,
                 std::vector<double>& y) {
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.InSlice(i) || !data.IsPresent(r.PredictorId, i) || !data.IsPresent(r.ResponseId, i)) continue;
    x.push_back(data.Value(r.PredictorId, i));
    y.push_back(data.Value(r.ResponseId, i));
  }
  const Integer n = static_cast<Integer>(x.size()) - 1;
  r.N = n;
  if (n == 0) {
    r.Message = "No observation in the slice has values of both " + settings.Response + " and " + settings.Predictor + ".";
    return false;
  }
  bool spread = false;
  for (Integer j = 2; j <= n; ++j) spread = spread || x[static_cast<std::size_t>(j)] != x[1];
  if (!spread) {
    r.Message = settings.Predictor + " has a single value: no fit can be made.";
    return false;
  }

  // A response that varies by less than this has residuals whose squares
  // fall below the smallest normal double before they fall below the noise
  // of the fit: its residual error would read as 0, an exact fit.
  const double leastSpread = std::sqrt(std::numeric_limits<double>::min()) / Numerics::kFitNoise;
  long double ySum = 0, ySquares = 0;
  for (Integer j = 1; j <= n; ++j) ySum += y[static_cast<std::size_t>(j)];
  const long double yMean = ySum / n;
  for (Integer j = 1; j <= n; ++j) {
    const long double d = y[static_cast<std::size_t>(j)] - yMean;
    ySquares += d * d;
  }
  const long double ySpread = std::sqrt(ySquares / n);
  if (ySpread > 0 && ySpread < leastSpread) {
    r.Message = settings.Response + " varies too little for its squares to be held: no fit can be made.";
    return false;
  }
  return true;
}

// Fits the pairs: the solution, its degrees of freedom and sums of squares;
// false, with the result's message, when no fit can be made.
bool FitPairs(const Settings& settings, Result& r, std::vector<double>& x, const std::vector<double>& y) {
  const Integer n = r.N;
  const bool origin = settings.Fit == FitKind::Origin;
  // A predictor far from 1 in size is fitted divided by a power of two (an
  // exact division), so that its powers and their sums of squares neither
  // overflow nor underflow.
  double largest = 0;
  for (Integer j = 1; j <= n; ++j) largest = std::max(largest, std::fabs(x[static_cast<std::size_t>(j)]));
  int exponent = 0;
  std::frexp(largest, &exponent);
  r.PredictorScale = exponent > kScaleAbove || exponent < -kScaleAbove ? exponent : 0;
  if (r.PredictorScale != 0)
    for (Integer j = 1; j <= n; ++j)
      x[static_cast<std::size_t>(j)] = std::ldexp(x[static_cast<std::size_t>(j)], -static_cast<int>(r.PredictorScale));
  r.Solution = origin ? Numerics::OriginRegression(1, x, y) : Numerics::PolynomialRegression(Degree(settings.Fit), x, y);
  RegressionSolution& s = *r.Solution;
  if (s.Singular || !s.Estimate) {
    r.Message = "A " + Platform::ToLower(FitText(settings.Fit)) + " fit of " + settings.Response + " on " +
                settings.Predictor + " cannot be made from these values (too few distinct values of " +
                settings.Predictor + ", or too ill-conditioned).";
    return false;
  }
  r.Fitted = true;
  const Integer p = s.Estimate->Number();
  r.ErrorDf = s.DegreesOfFreedom;
  r.TotalDf = origin ? n : n - 1;
  r.ModelDf = r.TotalDf - r.ErrorDf;
  const bool errorDf = r.ErrorDf > 0;

  bool constantResponse = !origin;
  for (Integer j = 2; j <= n && constantResponse; ++j) constantResponse = y[static_cast<std::size_t>(j)] == y[1];
  // Sums of squares in extended precision; the fit's own residual error
  // carries the residual sum.
  long double mean = 0;
  for (Integer j = 1; j <= n; ++j) mean += y[static_cast<std::size_t>(j)];
  mean /= n;
  long double sst = 0;
  for (Integer j = 1; j <= n; ++j) {
    long double d = y[static_cast<std::size_t>(j)] - (origin ? 0.0L : mean);
    sst += d * d;
  }
  r.SST = constantResponse ? 0.0 : static_cast<double>(sst);
  // An exact fit: a residual error negligible beside the spread of the
  // response, or a response with a single value, which a fit with a constant
  // meets exactly (every other coefficient 0). Its residual error, and so
  // its standard errors and error sums, are rounding noise: 0 at the data's
  // scale, as is every coefficient whose part of the fit is within the
  // rounding of the response's values.
  const double yScale = std::sqrt(r.SST / r.TotalDf);
  r.ExactFit = errorDf && (constantResponse || Numerics::ZeroAtScale(s.ResidualError, yScale, Numerics::kFitNoise) == 0);
  if (r.ExactFit) ZeroTheNoise(s, x, y, origin);
  r.MSE = errorDf ? s.ResidualError * s.ResidualError : kNaN;
  r.SSE = errorDf ? r.MSE * r.ErrorDf : 0;
  // Never below 0: the model's sum is what the fit takes from the total.
  r.SSM = std::max(0.0, Numerics::ZeroAtScale(r.SST - r.SSE, r.SST));
  r.RSquared = r.SST > 0 ? r.SSM / r.SST : kNaN;
  if (!errorDf)
    r.Note = "No degrees of freedom are left for error: " + std::to_string(n) + " pairs determine the " +
             std::to_string(p) + " coefficients exactly, so there are no standard errors, tests or intervals.";
  return true;
}

// The table of coefficients: each term's estimate, standard error, test and
// interval.
void TableCoefficients(const Settings& settings, Result& r) {
  const RegressionSolution& s = *r.Solution;
  const bool origin = settings.Fit == FitKind::Origin;
  const bool errorDf = r.ErrorDf > 0;
  const Integer p = s.Estimate->Number();
  const double t = errorDf ? Numerics::StudentsInverse(settings.Alpha / 2, r.ErrorDf) : kNaN;
  r.FitRows.push_back({"", "Estimate", "SE", "T", "P", "CI"});
  for (Integer k = 1; k <= p; ++k) {
    double b = s.Estimate->Element[static_cast<std::size_t>(k)];
    double se = s.StandardError->Element[static_cast<std::size_t>(k)];
    TableRow row{TermName(settings.Predictor, k, origin), EasySigFigs(r.Coefficient(k)),
                 errorDf ? EasySigFigs(r.Unscaled(se, k)) : "", "", "", ""};
    if (errorDf && !r.ExactFit && se > 0) {
      double tk = b / se;
      row[3] = StringRoutines::TValue(tk);
      row[4] = Numerics::PValueTable(2 * Numerics::StudentsCumulative(std::fabs(tk), r.ErrorDf));
      row[5] = Interval(r.Unscaled(b - t * se, k), r.Unscaled(b + t * se, k));
    }
    r.FitRows.push_back(row);
  }
}

// The fitted equation and the residual error's line.
void WriteEquation(const Settings& settings, Result& r) {
  const RegressionSolution& s = *r.Solution;
  const bool origin = settings.Fit == FitKind::Origin;
  const Integer p = s.Estimate->Number();
  // A fit whose every term but the constant is zero (a constant response)
  // reads as the constant alone, not as "3.000 0x".
  bool flat = true;
  for (Integer k = origin ? 1 : 2; k <= p; ++k) flat = flat && r.Coefficient(k) == 0;
  if (flat) {
    r.Equation = settings.Response + " = " + EasySigFigs(origin ? 0.0 : r.Coefficient(1));
  } else {
    r.Equation = settings.Response + " = " + EasySigFigs(r.Coefficient(1)) + (origin ? " " + settings.Predictor : "");
    for (Integer k = 2; k <= p; ++k)
      r.Equation += StringRoutines::EquationTerm(r.Coefficient(k), 4, TermName(settings.Predictor, k, origin));
  }
  r.ResidualLine = "Residual error = " + (r.ErrorDf > 0 ? EasySigFigs(s.ResidualError)
                                                        : String("* (no degrees of freedom left for error)"));
}

// The analysis of variance's table, its F test and the R-squared line.
void TableAnova(const Settings& settings, Result& r) {
  const bool errorDf = r.ErrorDf > 0;
  const double msm = r.SSM / r.ModelDf;
  r.AnovaRows.push_back({"Source", "df", "SS", "MS", "F", "P"});
  r.AnovaRows.push_back({settings.Predictor, std::to_string(r.ModelDf), EasySigFigs(r.SSM), EasySigFigs(msm), "", ""});
  r.AnovaRows.push_back(
      {"Error", std::to_string(r.ErrorDf), EasySigFigs(r.SSE), errorDf ? EasySigFigs(r.MSE) : "", "", ""});
  r.AnovaRows.push_back({"Total", std::to_string(r.TotalDf), EasySigFigs(r.SST), "", "", ""});
  r.RSquaredLine = "R-squared = " + Platform::FormatNumber(r.RSquared, "0.0000");
  if (errorDf && !r.ExactFit && r.MSE > 0) {
    r.F = msm / r.MSE;
    r.P = Numerics::FCumulative(r.F, r.ModelDf, r.ErrorDf);
    r.AnovaRows[1][4] = EasySigFigs(r.F);
    r.AnovaRows[1][5] = Numerics::PValueTable(r.P);
  }
}

}  // namespace

Result Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("RegressionAnalysis::Compute");
  Result r;
  r.Response = settings.Response;
  r.Predictor = settings.Predictor;
  r.Fit = settings.Fit;
  r.Alpha = settings.Alpha;
  if (settings.Response.empty() || settings.Predictor.empty()) {
    r.Message = "Choose a response and a predictor.";
    return r;
  }
  r.Caption = "Predict " + settings.Response + " for " + settings.Predictor + ":";
  r.ResponseId = data.ContinuousID(settings.Response);
  r.PredictorId = data.ContinuousID(settings.Predictor);
  std::vector<double> x(1, 0.0), y(1, 0.0);
  if (!GatherPairs(data, settings, r, x, y) || !FitPairs(settings, r, x, y)) return r;
  TableCoefficients(settings, r);
  WriteEquation(settings, r);
  TableAnova(settings, r);
  return r;
}

Prediction Predict(const Result& result, const String& text) {
  Prediction out;
  if (Platform::TrimBlanks(text).empty()) return out;
  if (!result.Fitted || !result.Solution) {
    out.Message = result.Message.empty() ? String("There is no fit to predict from.") : result.Message;
    return out;
  }
  const Platform::TypedNumber typed = Platform::ReadTypedNumber(text);
  if (!typed.IsNumber()) {
    out.Message = typed.Message;
    return out;
  }
  double x0 = typed.Value;
  const RegressionSolution& s = *result.Solution;
  x0 = std::ldexp(x0, -static_cast<int>(result.PredictorScale));
  out.Mean = Numerics::Predicted(x0, s);
  out.Lines.push_back(result.Response + " = " + EasySigFigs(out.Mean));
  if (result.ErrorDf <= 0) {
    out.Message = result.Note;
    return out;
  }
  double h = Numerics::PredictedError(x0, s);
  out.SEMean = s.ResidualError * std::sqrt(h);
  out.SEPrediction = s.ResidualError * std::sqrt(1 + h);
  out.T = Numerics::StudentsInverse(result.Alpha / 2, result.ErrorDf);
  out.Lines.push_back("SE Mean: " + EasySigFigs(out.SEMean));
  out.Lines.push_back("SE Prediction: " + EasySigFigs(out.SEPrediction));
  const String level = ConfidenceText(result.Alpha);
  out.Lines.push_back(level + " CI: " +
                      Interval(out.Mean - out.T * out.SEMean, out.Mean + out.T * out.SEMean));
  out.Lines.push_back(level + " PI: " +
                      Interval(out.Mean - out.T * out.SEPrediction, out.Mean + out.T * out.SEPrediction));
  return out;
}

ResidualColumns ResidualsFor(const DataWindow& data, const Result& result) {
  ResidualColumns c;
  const bool same = result.Fitted && result.Solution && result.ResponseId > 0 && result.PredictorId > 0 &&
                    data.ContinuousID(result.Response) == result.ResponseId &&
                    data.ContinuousID(result.Predictor) == result.PredictorId;
  if (!same) {
    c.Message = "There is no fit of " + (result.Response.empty() ? String("the response") : result.Response) +
                " on " + (result.Predictor.empty() ? String("the predictor") : result.Predictor) +
                " to take residuals from.";
    return c;
  }
  const auto size = static_cast<std::size_t>(data.Observations) + 1;
  c.Fits.assign(size, 0.0);
  c.Residuals.assign(size, 0.0);
  c.Present.assign(size, false);
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.IsPresent(result.ResponseId, i) || !data.IsPresent(result.PredictorId, i)) continue;
    auto at = static_cast<std::size_t>(i);
    c.Fits[at] = Numerics::Predicted(
        std::ldexp(data.Value(result.PredictorId, i), -static_cast<int>(result.PredictorScale)), *result.Solution);
    c.Residuals[at] = data.Value(result.ResponseId, i) - c.Fits[at];
    c.Present[at] = true;
  }
  c.StandardDeviation = result.Solution->ResidualError;
  return c;
}

Double Result::Unscaled(Double value, Integer k) const {
  const Integer power = Solution && Solution->Origin ? k : k - 1;
  return std::ldexp(value, -static_cast<int>(PredictorScale * power));
}

Double Result::Coefficient(Integer k) const {
  return Solution && Solution->Estimate ? Unscaled(Solution->Estimate->Element[static_cast<std::size_t>(k)], k) : 0;
}

ResidualSeries SeriesOf(const ResidualColumns& columns) {
  ResidualSeries s;
  s.Present = columns.Present;
  s.Fits = columns.Fits;
  s.Residuals = columns.Residuals;
  s.HasFits = true;
  s.HasLeverage = columns.Leverage.size() == columns.Present.size() && columns.Present.size() > 1;
  s.Leverage = s.HasLeverage ? columns.Leverage : std::vector<Double>(columns.Present.size(), 0.0);
  s.ResidualStandardDeviation = columns.StandardDeviation;
  return s;
}

ResidualColumns ResidualsNow(const DataWindow& data, const Settings& settings) {
  return ResidualsFor(data, Compute(data, settings));
}

Tab TabFromText(const String& caption) {
  static constexpr std::pair<const char*, Tab> options[] = {{"Fit", Tab::Fit}, {"Predict", Tab::Predict}, {"ANOVA", Tab::Anova}};
  return Numerics::OptionFromText(caption, options, "tab of the regression");
}

}  // namespace RegressionAnalysis
