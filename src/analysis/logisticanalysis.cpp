/*
 * Fits a logistic regression of one level of a categorical response on the terms of a model table,
 * and turns the fit into result rows, intervals and curves. Compute resolves the rows into a
 * model, has GetData build the design matrix and fills a Result, whose TermRows lead from a term
 * back to its row. ShowCI and ProbabilityCurves then evaluate that fit at the X texts of the rows,
 * so they need the rows the Result was made from. The FitRecord of one Compute can be passed to
 * the next as Settings.Previous, which adds a likelihood ratio between nested models.
 */
#include "analysis/logisticanalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "analysis/onevariable.h"
#include "analysis/resultrows.h"
#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/grouptests.h"
#include "numerics/logistic.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/paintguard.h"
#include "platform/text.h"

namespace LogisticAnalysis {

namespace {

constexpr Double kNaN = std::numeric_limits<Double>::quiet_NaN();

using StringRoutines::EasySigFigs;

// ln(1 + exp(x)) without overflow or loss for large |x|.
Double Softplus(Double x) { return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x)); }

// A term's factors as one text that does not depend on their order or on the
// row that holds the term.
String TermKey(const ModelClass& model, Integer k) {
  std::vector<String> parts;
  const auto& ids = model.Variable[static_cast<std::size_t>(k)].Element;
  const auto& flags = model.Categorical[static_cast<std::size_t>(k)].Element;
  const auto& codes = model.Code[static_cast<std::size_t>(k)].Element;
  for (std::size_t m = 1; m < ids.size(); ++m) {
    // The constant has id 0 and adds no part, so its key is the empty text. A categorical variable
    // 3 at code 2 gives "c3:2"; the c or n keeps it apart from a continuous variable 3.
    if (ids[m] == 0) continue;
    parts.push_back((flags[m] ? "c" : "n") + std::to_string(ids[m]) + ":" + std::to_string(codes[m]));
  }
  // Sorting makes A by B and B by A the same key.
  std::sort(parts.begin(), parts.end());
  String key;
  for (const String& p : parts) key += p + ";";
  return key;
}

// True when the previous model's terms are all in the new one, which has more of them, for the
// same response and success level. The observations must be the same too: a new term with missing
// values drops cases, and log likelihoods over different cases cannot be compared.
bool Nested(const FitRecord& previous, const FitRecord& now) {
  if (!previous.Valid || previous.Response != now.Response || previous.Success != now.Success) return false;
  if (previous.Map != now.Map || previous.Keys.size() >= now.Keys.size()) return false;
  for (const String& key : previous.Keys)
    if (std::find(now.Keys.begin(), now.Keys.end(), key) == now.Keys.end()) return false;
  return true;
}

// The value of one row's X text; false for a text that is not a number in
// full ("abc", "2x"). An empty text stands for 0.
bool RowValue(const ModelList& rows, Integer row, Integer overrideRow, Double overrideValue, Double& v) {
  // The override stands in for the row's own text, which is then not read; ProbabilityCurves moves
  // one X along the axis this way without changing the rows.
  if (row == overrideRow) {
    v = overrideValue;
    return true;
  }
  const Platform::TypedNumber typed = Platform::ReadTypedNumber(rows[static_cast<std::size_t>(row)].CurrentValue);
  v = typed.Value;
  return typed.IsNumber();
}

}  // namespace

String DefaultValue(const std::vector<Double>& values) {
  // Entry 0 of the values is unused, so the count is one less than the size.
  const std::size_t n = values.size() > 0 ? values.size() - 1 : 0;
  if (n == 0) return "0";
  Double mean = Numerics::Mean(values);
  Integer decimals = 0;
  if (n > 1) {
    // Twice the standard error of the mean sets the decimals: an error of 1 has logarithm 0 and
    // gives 3 decimals, 0.02 gives 3 - (-1) = 4, and 50 gives 3 - 2 = 1.
    Double error = 2 * Numerics::StandardDeviation(values) / std::sqrt(static_cast<Double>(n));
    // Equal values have error 0, whose logarithm is minus infinity and cannot be cast to an
    // integer; decimals then stays 0.
    if (error > 0 && std::isfinite(error))
      decimals = 3 - static_cast<Integer>(std::ceil(std::log(error) / std::log(10.0)));
  }
  return Platform::FormatNumber(mean, Numerics::FormatString(decimals));
}

namespace {

String DefaultValueOf(const DataWindow& data, Integer variable) {
  std::vector<Double> values;
  std::vector<Integer> map;
  OneVariable::ValuesInSlice(data, variable, values, map);
  return DefaultValue(values);
}

}  // namespace

ModelList MakeVariableList(const DataWindow& data, const String& response, std::vector<String>* refused,
                           bool withDefaults) {
  // Without defaults the supplier returns empty texts, the state AwaitsDefault looks for, so that
  // FillDefaultValues can work the means out later.
  ModelBuilder::VariableList list = ModelBuilder::MakeVariableList(
      data, response, withDefaults ? ModelBuilder::DefaultValueOf(DefaultValueOf) : [](const DataWindow&, Integer) {
        return String();
      });
  if (refused) *refused = std::move(list.Refused);
  return std::move(list.Rows);
}

// Nested compares the response and the terms by variable number, so a record kept while the
// variables are renumbered must be translated before it is used again. The observation map,
// success level and log likelihood are copied as they are.
FitRecord Renumbered(const FitRecord& record, const ModelBuilder::Renumbering& renumber) {
  FitRecord out = record;
  out.Response = renumber(true, record.Response);
  for (String& key : out.Keys) key = ModelBuilder::RenumberedKey(key, ';', true, renumber);
  return out;
}

bool AwaitsDefault(const DataWindow& data, const ModelBuilder::ModelRow& row) {
  return !row.Categorical && row.CurrentValue.empty() && data.ContinuousID(row.Text) > 0;
}

// Fills only rows whose X text is still empty, so a value already there is kept. Row 0 is passed
// over.
void FillDefaultValues(const DataWindow& data, ModelList& rows) {
  for (std::size_t r = 1; r < rows.size(); ++r)
    if (AwaitsDefault(data, rows[r])) rows[r].CurrentValue = DefaultValueOf(data, data.ContinuousID(rows[r].Text));
}

// Works in two passes: the first collects the observations complete for the response and every
// factor of every term, the second fills the matrix, whose size must be known first. X has a row
// for each term and a column for each case, and Map leads from a case back to its observation.
// HasMatrix stays false when there is no response, no usable case or no term.
Design GetData(const DataWindow& data, const ModelClass& model, Integer response, Integer successRow) {
  Design d;
  if (response <= 0) return d;
  const Integer terms = model.Variables;
  std::vector<Integer> cases;
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.InSlice(i) || data.CodeOf(response, i) <= 0) continue;
    bool usable = true;
    for (Integer k = 1; usable && k <= terms; ++k) {
      const auto& ids = model.Variable[static_cast<std::size_t>(k)].Element;
      const auto& flags = model.Categorical[static_cast<std::size_t>(k)].Element;
      for (std::size_t m = 1; usable && m < ids.size(); ++m) {
        if (ids[m] <= 0) continue;
        usable = flags[m] ? data.CodeOf(ids[m], i) > 0 : data.IsPresent(ids[m], i);
      }
    }
    if (usable) cases.push_back(i);
  }
  if (cases.empty() || terms < 1) return d;
  const Integer n = static_cast<Integer>(cases.size());
  d.HasMatrix = true;
  d.X = Matrix(terms, n);
  d.Y.assign(static_cast<std::size_t>(n) + 1, 0.0);
  d.Map.assign(1, 0);
  for (Integer c = 1; c <= n; ++c) {
    const Integer i = cases[static_cast<std::size_t>(c - 1)];
    d.Map.push_back(i);
    // Codes count from 1 and successRow from 0, so successRow 0 makes the level with code 1 the
    // success.
    d.Y[static_cast<std::size_t>(c)] = data.CodeOf(response, i) - 1 == successRow ? 1.0 : 0.0;
    for (Integer k = 1; k <= terms; ++k) {
      const auto& ids = model.Variable[static_cast<std::size_t>(k)].Element;
      const auto& flags = model.Categorical[static_cast<std::size_t>(k)].Element;
      const auto& codes = model.Code[static_cast<std::size_t>(k)].Element;
      // A term is the product of its factors: a categorical one counts as 1 at its own level and 0
      // at others, a continuous one as its value. A value of 2.5 times a matching level gives 2.5,
      // times another level 0. The constant has no factor with an id and stays 1.
      Double value = 1.0;
      for (std::size_t m = 1; m < ids.size(); ++m) {
        if (ids[m] <= 0) continue;
        if (flags[m]) {
          if (data.CodeOf(ids[m], i) != codes[m]) value = 0;
        } else {
          value *= data.Value(ids[m], i);
        }
      }
      d.X.Cell(k, c) = value;
    }
  }
  return d;
}

Result Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("LogisticAnalysis::Compute");
  Result out;
  if (settings.Rows.empty()) return out;
  ModelList rows = settings.Rows;
  // The first row is always part of the model; only the local copy is ticked, not the caller's
  // settings.
  rows[0].Ticked = true;
  // Sized by table row, not by term, so rows that are not in the model keep an empty estimate.
  out.ModelEstimates.assign(rows.size(), "");
  out.Model = ModelBuilder::GetVariables(data, rows);
  if (!out.Model.Message.empty()) {
    out.Message = out.Model.Message;
    return out;
  }
  const ModelClass& model = out.Model.Model;
  for (Integer k = 1; k <= model.Variables; ++k) out.TermRows.push_back(model.Index[static_cast<std::size_t>(k)]);
  const Integer response = data.CategoricalID(settings.Response);
  out.Data = GetData(data, model, response, settings.SuccessRow);
  if (!out.Data.HasMatrix) return out;
  const Design& d = out.Data;
  const Integer n = d.X.Columns;
  const Integer p = d.X.Rows;
  for (Integer c = 1; c <= n; ++c) (d.Y[static_cast<std::size_t>(c)] > 0 ? out.Successes : out.Failures) += 1;
  // With only one outcome present the likelihood has no finite maximum, and the logarithms of both
  // counts further down need them above 0.
  if (out.Successes == 0 || out.Failures == 0) {
    out.Message = kConstantResponse;
    return out;
  }

  auto fit = Numerics::LogisticRegression(d.X, d.Y);
  bool finite = !fit->Diverged;
  for (Integer k = 1; finite && k <= p; ++k) {
    Double b = fit->Estimate->Element[static_cast<std::size_t>(k)];
    Double v = fit->Covariance.Cell(k, k);
    // The variance must be above 0 as well as finite, since its root divides the estimate in the
    // Wald z.
    finite = std::isfinite(b) && std::isfinite(v) && v > 0;
  }
  if (!finite) {
    out.Message = kNoEstimates;
    if (fit->Singular)
      out.Message += Platform::LineEnd() +
                     String("A term of the model is constant over the observations used, or a combination of "
                            "the other terms.");
    return out;
  }

  out.Fitted = true;
  out.Estimate = fit->Estimate->Element;
  out.Covariance = fit->Covariance.Copy();
  for (Integer k = 1; k <= p; ++k) {
    // TermRows counts from 0 and terms from 1, hence k - 1.
    const Integer r = out.TermRows[static_cast<std::size_t>(k - 1)];
    const ModelBuilder::ModelRow& row = rows[static_cast<std::size_t>(r)];
    const Double b = out.Estimate[static_cast<std::size_t>(k)];
    const Double se = std::sqrt(out.Covariance.Cell(k, k));
    const Double z = b / se;
    out.ModelEstimates[static_cast<std::size_t>(r)] = EasySigFigs(b);
    out.WaldRows.push_back(
        {row.Text, EasySigFigs(b), EasySigFigs(se), EasySigFigs(z), Numerics::PValueTable(Numerics::NormalP(z, Numerics::Alternative::NotEqual))});
    out.XRows.push_back({row.Text, EasySigFigs(b), row.CurrentValue});
    const bool editable = k > 1 && !row.Categorical;
    out.XEditable.push_back(editable);
    if (editable) {
      out.PlotItems.push_back(row.Text);
      // The term number kept here, beside its name in PlotItems, is of the kind ProbabilityCurves
      // takes as its term: 1-based and at least 2.
      out.PlotVariable.push_back(k);
    }
  }

  Double L = 0;
  for (Integer c = 1; c <= n; ++c) {
    Double eta = 0;
    for (Integer k = 1; k <= p; ++k) eta += out.Estimate[static_cast<std::size_t>(k)] * d.X.Cell(k, c);
    // A success adds ln(p) = -Softplus(-eta) and a failure ln(1 - p) = -Softplus(eta). At eta 0
    // either adds -0.693; at eta 1000 a failure adds -1000, where exp(eta) itself would overflow.
    L -= d.Y[static_cast<std::size_t>(c)] > 0 ? Softplus(-eta) : Softplus(eta);
  }
  out.LogLikelihood = L;
  out.Likelihood.push_back("Likelihood = " + EasySigFigs(L));

  out.Record.Valid = true;
  out.Record.Response = response;
  out.Record.Success = settings.SuccessRow;
  out.Record.Map = d.Map;
  out.Record.LogLikelihood = L;
  // The keys are in term order, but Nested searches for each one, so the order of the terms does
  // not matter there.
  for (Integer k = 1; k <= p; ++k) out.Record.Keys.push_back(TermKey(model, k));

  const bool constantFirst = model.Variable[1].Element[1] == 0;
  // A model of the constant alone is its own baseline and gets no ratio.
  if (p > 1 || !constantFirst) {
    const Double s = out.Successes, f = out.Failures, total = n;
    // The constant model fits p = s / n to each case, so its log likelihood needs no second fit.
    // With 3 successes and 1 failure it is 3 ln 3 + 0 - 4 ln 4 = -2.249.
    const Double L0 = s * std::log(s) + f * std::log(f) - total * std::log(total);
    const Double G = 2 * (L - L0);
    out.Likelihood.push_back("Likelihood ratio (from constant model) = " + EasySigFigs(G) + ", P" +
                             Numerics::PValueEquals(Numerics::ChiSquareCumulative(G, p - 1)));
    const FitRecord& previous = settings.Previous;
    // The larger model should fit at least as well; when the computed gain is not above 0, the
    // line is left out rather than shown with a zero or negative chi-square.
    if (Nested(previous, out.Record) && L > previous.LogLikelihood) {
      const Double G1 = 2 * (L - previous.LogLikelihood);
      // One degree of freedom for each added term: 4 terms now after 2 before give 2. Nested has
      // made sure that it is at least 1.
      const Integer df = p - static_cast<Integer>(previous.Keys.size());
      out.Likelihood.push_back("Likelihood ratio (from previous model) = " + EasySigFigs(G1) + ", P" +
                               Numerics::PValueEquals(Numerics::ChiSquareCumulative(G1, df)));
    }
  }

  // The score test is given only for the constant plus one term, where it has this closed form.
  if (p == 2 && constantFirst) {
    const Double p0 = static_cast<Double>(out.Successes) / n;
    // U = sum (y - p0) x and V = sum (x - mean)^2 p0 (1 - p0), both from the
    // centred x (the same sums, since the y - p0 add up to 0): the one-pass
    // Sxx - Sx^2 / n loses every figure for a term far from zero.
    Double mean = 0;
    for (Integer c = 1; c <= n; ++c) mean += d.X.Cell(2, c);
    mean /= n;
    Double u = 0, centred = 0;
    for (Integer c = 1; c <= n; ++c) {
      const Double e = d.X.Cell(2, c) - mean;
      u += (d.Y[static_cast<std::size_t>(c)] - p0) * e;
      centred += e * e;
    }
    // T keeps the sign of the association and is referred to the normal distribution on both
    // sides.
    const Double T = u / std::sqrt(centred * p0 * (1 - p0));
    out.Likelihood.push_back("Score = " + EasySigFigs(T) + ", P" +
                             Numerics::PValueEquals(Numerics::NormalP(T, Numerics::Alternative::NotEqual)));
  }
  return out;
}

// Returns one value for each term, from index 1, to match Estimate. A term with a factor that
// cannot be read is NaN, which callers can test for.
std::vector<Double> TermValues(const Result& result, const ModelList& rows, Integer overrideRow,
                               Double overrideValue) {
  const ModelBuilder::ReadValue read = [&](Integer at, Double& v) {
    return RowValue(rows, at, overrideRow, overrideValue, v);
  };
  std::vector<Double> x(1, 0.0);
  for (Integer r : result.TermRows) {
    Double value = kNaN;
    Integer failed = -1;
    if (!ModelBuilder::TermValue(rows, r, read, value, failed)) value = kNaN;
    x.push_back(value);
  }
  return x;
}

void UpdateCurrentValues(const Result& result, ModelList& rows) {
  // All values are worked out before a row is rewritten, so no term is computed from a text
  // already rounded here.
  const std::vector<Double> x = TermValues(result, rows);
  for (std::size_t k = 0; k < result.TermRows.size(); ++k) {
    const Integer r = result.TermRows[k];
    std::vector<String> factors;
    String message;
    // Only rows with two or more factors are rewritten; the X text of a single variable is input
    // and must stay as typed.
    if (r < 1 || r >= static_cast<Integer>(rows.size()) || !ModelBuilder::FactorsOf(rows, r, factors, message) ||
        factors.size() < 2)
      continue;
    rows[static_cast<std::size_t>(r)].CurrentValue = StringRoutines::SigFigs(x[k + 1], 4);
  }
}

namespace {

// eta and its standard error at the term values x.
void LinearPredictor(const Result& result, const std::vector<Double>& x, Double& eta, Double& se) {
  const std::size_t p = result.Estimate.size() - 1;
  eta = 0;
  Double v = 0;
  for (std::size_t i = 1; i <= p; ++i) {
    // Sums the variance x'Vx over all pairs of terms. For a constant and one term at x that is V11
    // + 2x V12 + x^2 V22.
    eta += x[i] * result.Estimate[i];
    for (std::size_t j = 1; j <= p; ++j)
      v += x[i] * x[j] * result.Covariance.Cell(static_cast<Integer>(i), static_cast<Integer>(j));
  }
  // Rounding can leave a variance near 0 slightly negative, whose root would be NaN.
  se = std::sqrt(std::max(v, 0.0));
}

// Infinite odds, from an exponential that overflowed, would give infinity over infinity, which is
// NaN; the limit is 1.
Double OddsToProb(Double o) { return std::isinf(o) ? 1.0 : o / (1 + o); }

}  // namespace

Intervals ShowCI(const Result& result, const ModelList& rows, Double alpha) {
  Intervals out;
  out.Heading = ConfidenceText(alpha) + " CI";
  if (!result.Fitted) return out;
  // An X value that is not a number gives no interval, only the reason.
  const ModelBuilder::ReadValue read = [&](Integer at, Double& v) { return RowValue(rows, at, -1, 0, v); };
  // This first pass exists for the message: TermValues would only return NaN, without telling
  // which row failed. The first failure ends it, with Rows still empty.
  for (Integer r : result.TermRows) {
    Double value = 0;
    Integer failed = -1;
    if (!ModelBuilder::TermValue(rows, r, read, value, failed)) {
      out.Message = ModelBuilder::NoTermValue(rows, r, failed);
      return out;
    }
  }
  const std::vector<Double> x = TermValues(result, rows);
  LinearPredictor(result, x, out.Eta, out.SE);
  // An alpha of 0.05 gives the 0.975 quantile, about 1.96.
  const Double z = Numerics::InverseNormal(1 - alpha / 2);
  out.Lower = out.Eta - z * out.SE;
  out.Upper = out.Eta + z * out.SE;
  const auto pair = StringRoutines::IntervalText;
  // The limits are made on the log odds scale and then transformed, which keeps their order
  // because both steps increase. Eta 0 with standard error 0.5 gives -0.98 to 0.98, so odds of
  // 0.375 to 2.66 and P from 0.27 to 0.73.
  const Double lo = std::exp(out.Lower), hi = std::exp(out.Upper), o = std::exp(out.Eta);
  out.Rows.push_back({"Ln(Odds)", EasySigFigs(out.Eta), EasySigFigs(out.SE),
                      pair(EasySigFigs(out.Lower), EasySigFigs(out.Upper))});
  out.Rows.push_back({"Odds", EasySigFigs(o), "", pair(EasySigFigs(lo), EasySigFigs(hi))});
  out.Rows.push_back({"P", Numerics::PValue(OddsToProb(o)), "",
                      pair(Numerics::PValue(OddsToProb(lo)), Numerics::PValue(OddsToProb(hi)))});
  return out;
}

Curves ProbabilityCurves(const Result& result, const ModelList& rows, Integer term, Double xmin, Double xmax,
                         Integer width, Double alpha) {
  // Term 1 is refused, as it is never offered in PlotItems either.
  if (!result.Fitted || term < 2 || term > static_cast<Integer>(result.TermRows.size())) return {};
  const Integer row = result.TermRows[static_cast<std::size_t>(term - 1)];
  // No curve through an X value of another term that is not a number.
  for (Double v : TermValues(result, rows, row, xmin))
    if (std::isnan(v)) return {};
  // Each term is evaluated again at each u, so that products containing the moving variable change
  // along with it.
  auto at = [&](Double u, Double& eta, Double& se) {
    LinearPredictor(result, TermValues(result, rows, row, u), eta, se);
  };
  return LogisticPlotting::Sample(at, xmin, xmax, width, Numerics::InverseNormal(1 - alpha / 2));
}

}  // namespace LogisticAnalysis
